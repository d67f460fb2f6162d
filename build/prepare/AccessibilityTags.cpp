/*
 * Puts paired start and end fields for HTML elements into rich text, guided by the project's style
 * mappings. AddPhraseTags wraps runs of mapped character styles inside a paragraph, while
 * AddSectionTags wraps the stretches of paragraphs that mapped headings begin. Both keep a stack
 * of open elements, close the innermost first and give the two fields of a pair the same tag id.
 * Both get their fields from the "element" template of the current special object templates and
 * insert nothing when it is absent. Insertions shift text positions, so the ranges are updated
 * after a change.
 */
#include "build/prepare/LocatedMessage.h"
#include "build/qbBookBuilder.h"

#include "framework/tsDocument.h"
#include "project/MessageLinks.h"
#include "project/ebEpubError.h"
#include "project/qbProject.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "formats/wxRichTextHTMLStyleMappingItem.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/intl.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <vector>

namespace {

// Null when no template set is current, or when its "element" entry is missing or of another
// class; both public methods then leave the text untouched.
wxRichTextHTMLElementTemplate* ElementTemplate()
{
    wxRichTextSpecialObjectTemplates* templates = wxRichTextSpecialObjectTemplates::GetCurrent();
    return templates ? wxDynamicCast(templates->FindTemplate("element"), wxRichTextHTMLElementTemplate)
                     : nullptr;
}

// The marker is "StartTag" or "EndTag". The element name is compared case-sensitively, and a null
// object counts as no match.
bool IsElementField(const wxRichTextObject* object, const wxString& element, const char* marker)
{
    if (!object)
        return false;
    const wxRichTextProperties& properties = object->GetProperties();
    return properties.GetPropertyString("ActualTag") == element &&
           properties.GetPropertyString(marker) == "yes";
}

// The phrase mappings the writer has opened in one paragraph, innermost last, each with the pairing
// id its end field repeats.
struct OpenPhrase
{
    // Borrowed from the settings' lookup and not freed here, so the mappings must stay in place
    // while a paragraph is being tagged.
    wxRichTextHTMLStyleMappingItem* mapping;
    wxString tagId;
};

// Tags one container and, through TagContent, the containers nested in its children, which come
// back into Run. It holds references to the settings and the template, so it must not outlive
// either.
class PhraseTagger
{
public:
    PhraseTagger(qbAccessibilitySettings& settings, wxRichTextHTMLElementTemplate& elements)
        : m_settings(settings), m_elements(elements)
    {
    }

    // Returns the number of phrases opened, nested content included. Only direct children that are
    // paragraphs are visited here.
    int Run(wxRichTextParagraphLayoutBox& container)
    {
        int count = 0;
        for (wxRichTextObjectList::compatibility_iterator node = container.GetChildren().GetFirst(); node;
             node = node->GetNext()) {
            if (auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph))
                count += TagParagraph(*paragraph);
        }
        if (count > 0)
            container.UpdateRanges();
        return count;
    }

private:
    // With children a, b, c, d where b and c have a style mapped to "em", the start field goes in
    // before b, c finds "em" still open and adds nothing, and d closes it: a, start, b, c, end, d.
    // The stack is local, so a phrase never runs on into the next paragraph.
    int TagParagraph(wxRichTextParagraph& paragraph)
    {
        int count = 0;
        std::vector<OpenPhrase> open;
        // Children are inserted before the one being looked at, so the walk goes by position.
        for (size_t i = 0; i < paragraph.GetChildCount(); ++i) {
            wxRichTextObject* child = paragraph.GetChild(i);
            const wxString style = child->GetAttributes().GetCharacterStyleName();
            wxRichTextHTMLStyleMappingItem* mapping =
                style.empty()
                    ? nullptr
                    : m_settings.FindStyleMapping(style, wxRichTextHTMLStyleMappingItem::CharacterMapping);
            // Closes phrases until the top one also covers this child: it has the same element, or
            // its mapping matches the child's style too. In the second case the child's own
            // element may then open nested inside it. A child without a mapping closes everything.
            while (!open.empty()) {
                wxRichTextHTMLStyleMappingItem* top = open.back().mapping;
                if (mapping && (top->m_tag == mapping->m_tag || top->MatchesStyleName(style)))
                    break;
                // The end field takes the child's position and the child moves one on; advancing
                // the index keeps it on the same child.
                InsertField(paragraph, i++, top->m_tag, false, open.back().tagId, wxString());
                open.pop_back();
            }
            // No start field is added if the element is open at any depth, or if the child just
            // before is already a start field for it.
            if (mapping && !IsOpen(open, mapping->m_tag) &&
                !(i > 0 && IsElementField(paragraph.GetChild(i - 1), mapping->m_tag, "StartTag"))) {
                const wxString tagId = wxRichTextHTMLElementTemplate::MakeTagId();
                // The mapping's heading type wins over its general type when both are set.
                const wxString epubType =
                    mapping->m_headingEpubType.empty() ? mapping->m_epubType : mapping->m_headingEpubType;
                InsertField(paragraph, i++, mapping->m_tag, true, tagId, epubType);
                open.push_back({mapping, tagId});
                ++count;
            }
            count += TagContent(child);
        }
        // What is still open at the paragraph's end is closed there, innermost first, so the pairs
        // stay properly nested.
        while (!open.empty()) {
            InsertField(paragraph, paragraph.GetChildCount(), open.back().mapping->m_tag, false,
                        open.back().tagId, wxString());
            open.pop_back();
        }
        return count;
    }

    // Notes and other objects that carry text of their own get their phrases too.
    int TagContent(wxRichTextObject* child)
    {
        // The hook is optional; without it, nested text is skipped and adds nothing to the count.
        const NestedStyleContentHooks& hooks = GetNestedStyleContentHooks();
        if (!hooks.visitSpecialObjectContent)
            return 0;
        int count = 0;
        hooks.visitSpecialObjectContent(child, [&](wxRichTextParagraphLayoutBox& content) {
            const int inserted = Run(content);
            count += inserted;
            // Tells the visitor whether this content gained fields.
            return inserted > 0;
        });
        return count;
    }

    // Looks through the whole stack and not just its top: a phrase kept open by its style match
    // can lie above the element being sought.
    static bool IsOpen(const std::vector<OpenPhrase>& open, const wxString& element)
    {
        return std::any_of(open.begin(), open.end(),
                           [&](const OpenPhrase& phrase) { return phrase.mapping->m_tag == element; });
    }

    // A position at or past the child count appends. The paragraph takes ownership of the field.
    // Only a start field carries the epub type; its end field is tied to it by the tag id.
    void InsertField(wxRichTextParagraph& paragraph, size_t position, const wxString& element, bool start,
                     const wxString& tagId, const wxString& epubType)
    {
        wxRichTextField* field = m_elements.CreateElementField(element, start, tagId);
        if (!field)
            return;
        if (start)
            field->GetProperties().SetProperty("Epub type", epubType);
        field->SetParent(&paragraph);
        if (position < paragraph.GetChildCount())
            paragraph.InsertChild(field, paragraph.GetChild(position));
        else
            paragraph.AppendChild(field);
    }

    qbAccessibilitySettings& m_settings;
    wxRichTextHTMLElementTemplate& m_elements;
};

struct SectionHeading
{
    wxRichTextHTMLStyleMappingItem* mapping;
    wxRichTextParagraph* paragraph;
    // Set when a start field was found near the heading. Such a heading still counts in the level
    // check and still closes earlier sections, but opens none of its own.
    bool alreadyTagged;
};

// Looks at the paragraph's direct children only, which is where MakeSectionParagraph puts its
// field.
bool HoldsElementField(const wxRichTextParagraph* paragraph, const wxString& element, const char* marker)
{
    for (size_t i = 0; i < paragraph->GetChildCount(); ++i)
        if (IsElementField(paragraph->GetChild(i), element, marker))
            return true;
    return false;
}

// A paragraph of its own, styled "Normal", holding one start or end field of a section element.
wxRichTextParagraph* MakeSectionParagraph(wxRichTextHTMLElementTemplate& elements, wxRichTextBuffer& buffer,
                                          const wxString& element, bool start, const wxString& tagId,
                                          const wxString& epubType, int level)
{
    // Returns null when the template makes no field; InsertBefore accepts that and does nothing.
    // Otherwise the new paragraph belongs to nobody until InsertBefore hands it to the buffer.
    wxRichTextField* field = elements.CreateElementField(element, start, tagId);
    if (!field)
        return nullptr;
    if (start && !epubType.empty())
        field->GetProperties().SetProperty("Epub type", epubType);
    field->GetProperties().SetProperty("Level", static_cast<long>(level));
    wxRichTextAttr attributes;
    attributes.SetParagraphStyleName("Normal");
    auto* paragraph = new wxRichTextParagraph(&buffer, &attributes);
    field->SetParent(paragraph);
    paragraph->AppendChild(field);
    return paragraph;
}

void InsertBefore(wxRichTextBuffer& buffer, wxRichTextParagraph* paragraph, wxRichTextObject* before)
{
    if (!paragraph)
        return;
    // A target that is null or not a direct child of the buffer means the paragraph goes to the
    // end.
    if (before && buffer.GetChildren().Find(before))
        buffer.InsertChild(paragraph, before);
    else
        buffer.AppendChild(paragraph);
}

struct OpenSection
{
    int level;
    wxString element;
    wxString tagId;
};

} // namespace

// Returns the number of phrases opened, and 0 without a container or element template. The owner
// isn't used for tagging; it marks a call for nested content.
int qbBookBuilder::AddPhraseTags(wxRichTextParagraphLayoutBox* container, wxRichTextObject* owner)
{
    qbAccessibilitySettings& settings = m_project.GetProjectData().m_accessibilitySettings;
    if (!container)
        return 0;
    // Only a call without an owner resets the matchers, so calls made for owned content go on
    // using what the outer call built up.
    if (!owner)
        settings.ClearMappingMatchers();
    wxRichTextHTMLElementTemplate* elements = ElementTemplate();
    if (!elements)
        return 0;
    return PhraseTagger(settings, *elements).Run(*container);
}

// Works in passes: find the base level, collect the headings, check their levels, then insert.
// Nothing is inserted before the check has passed, so child indexes stay valid during collection,
// and a document with a skipped level gets no section fields at all.
void qbBookBuilder::AddSectionTags(const qbSectionSourceMap& sourceMap, const wxRichTextLineNumbers& numbers,
                               wxRichTextBuffer* buffer, tsDocument* document,
                               const wxString& documentEpubType, bool daisy, wxRichTextParagraph* endMatter)
{
    qbAccessibilitySettings& settings = m_project.GetProjectData().m_accessibilitySettings;
    wxRichTextHTMLElementTemplate* elements = ElementTemplate();
    if (!buffer || !elements || settings.m_styleMappings.empty())
        return;
    settings.ClearMappingMatchers();
    // For DAISY output, mappings to "nav" are passed over as if the style had no mapping.
    const auto ignored = [daisy](const wxRichTextHTMLStyleMappingItem* mapping) {
        return daisy && mapping->m_tag == "nav";
    };

    // A section whose own type is, say, a chapter is already the chapter's element: its
    // headings of that level open nothing more.
    int baseLevel = -1;
    if (!daisy && !documentEpubType.empty() && documentEpubType != "(none)" &&
        documentEpubType != _("(none)")) {
        // Types are lists of words, and one shared word is enough. With the type "bodymatter
        // chapter" and a section mapping "chapter" at level 1, the base level becomes 1, so level
        // 1 headings open nothing and level 2 headings do. If several mappings match, the last one
        // decides.
        const wxArrayString words = wxStringTokenize(documentEpubType, " ");
        for (const auto& mapping : settings.m_styleMappings) {
            if (mapping->m_kind != wxRichTextHTMLStyleMappingItem::ParagraphMapping ||
                mapping->m_tag != "section")
                continue;
            for (const wxString& word : wxStringTokenize(mapping->m_epubType, " "))
                if (words.Index(word) != wxNOT_FOUND)
                    baseLevel = mapping->m_level;
        }
    }

    // Records whether anything was altered, since both ways out below update the ranges only then.
    bool changed = false;
    std::vector<SectionHeading> headings;
    int previousIndex = -1;
    const int count = static_cast<int>(buffer->GetChildCount());
    for (int index = 0; index < count; ++index) {
        auto* paragraph = wxDynamicCast(buffer->GetChild(index), wxRichTextParagraph);
        if (!paragraph)
            continue;
        const wxString style = paragraph->GetAttributes().GetParagraphStyleName();
        wxRichTextHTMLStyleMappingItem* mapping =
            style.empty()
                ? nullptr
                : settings.FindStyleMapping(style, wxRichTextHTMLStyleMappingItem::ParagraphMapping);
        if (!mapping || ignored(mapping))
            continue;
        wxRichTextProperties& properties = paragraph->GetProperties();
        // A type already on the paragraph is kept. This comes before the level test, so headings
        // that open no section receive their type as well.
        if (properties.GetPropertyString("Epub type").empty() && !mapping->m_headingEpubType.empty()) {
            properties.SetProperty("Epub type", mapping->m_headingEpubType);
            changed = true;
        }
        // A subtitle belongs to the heading it accompanies, so it neither opens nor closes a
        // section.
        if (mapping->m_level <= baseLevel || properties.GetPropertyString("Epub type") == "subtitle")
            continue;
        bool alreadyTagged = false;
        // Behaviour 0 puts the start field before the heading and 1 puts it after; 2 opens no
        // element, so there is nothing to look for.
        if (mapping->m_insertBehaviour != 2) {
            const int step = mapping->m_insertBehaviour == 0 ? -1 : 1;
            // Searches on the side where the field would go, at most three children with the
            // heading itself as the first: for a heading at 5 with behaviour 0, these are 5, 4 and
            // 3. Children that aren't paragraphs use up a step too.
            for (int look = index, seen = 0; seen < 3 && look >= 0 && look < count; look += step, ++seen) {
                // A start field beyond the previous heading belongs to that heading, so the search
                // must not cross it.
                if (look != index && look == previousIndex)
                    break;
                auto* near = wxDynamicCast(buffer->GetChild(look), wxRichTextParagraph);
                if (!near)
                    continue;
                // An end field here closes an earlier section; a start field further on would be
                // that section's and says nothing about this heading.
                if (HoldsElementField(near, mapping->m_tag, "EndTag"))
                    break;
                if (HoldsElementField(near, mapping->m_tag, "StartTag")) {
                    alreadyTagged = true;
                    break;
                }
            }
        }
        headings.push_back({mapping, paragraph, alreadyTagged});
        previousIndex = index;
    }

    // A level may rise by one at most but fall by any amount: 1, 2, 3, 1 passes, while 1, 3 fails
    // because 3 is more than 1 + 1. The first heading may have any level. The first failure is
    // reported and ends the method.
    for (size_t i = 1; i < headings.size(); ++i) {
        if (headings[i].mapping->m_level <= headings[i - 1].mapping->m_level + 1)
            continue;
        // wxTRANSLATE only marks the text for the catalogue, so the same format can be filled in
        // twice below, once translated and once in English.
        const char* text =
            wxTRANSLATE("when applying accessibility transformations, the style name \"%s\" has a "
                        "level greater than one plus the previous level (for style \"%s\"). Check "
                        "the document \"%s\" or the project accessibility settings.");
        const wxString title = document ? document->GetTitle() : wxString(_("(unknown)"));
        const wxString heading = headings[i].paragraph->GetAttributes().GetParagraphStyleName();
        const wxString previous = headings[i - 1].paragraph->GetAttributes().GetParagraphStyleName();
        const qbMessagePlace place{sourceMap, numbers, document ? document->GetId() : -1};
        const wxString settingsLink = MakeProjectPropertiesLink("Accessibility");
        ebEpubError message =
            MakeLocatedMessage(place, headings[i].paragraph, nullptr, ebEpubError::Warning,
                               wxString::Format(wxGetTranslation(text), heading, previous, title),
                               wxString::Format(text, heading, previous,
                                                document ? document->GetTitle() : wxString("(unknown)")),
                               wxString(), wxArrayString(1, &settingsLink));
        message.SetLocation(wxString());
        message.SetStartAndLength(-1, -1);
        m_project.AddBuildMessage(message);
        // Epub types may already have been set on headings, so this early way out needs the update
        // too.
        if (changed)
            buffer->UpdateRanges();
        return;
    }

    // Levels 1, 2, 2, 1 with behaviour 0 give: start 1, heading, start 2, heading, end 2, start 2,
    // heading, end 2, end 1, start 1, heading. The last section is closed after the loop.
    std::vector<OpenSection> open;
    for (const SectionHeading& heading : headings) {
        const int level = heading.mapping->m_level;
        // A heading ends the open sections of its own level and deeper, innermost first, and their
        // end fields go right before it. This happens ahead of the test below, so headings that
        // open nothing still close what came before.
        while (!open.empty() && open.back().level >= level) {
            InsertBefore(*buffer,
                         MakeSectionParagraph(*elements, *buffer, open.back().element, false,
                                              open.back().tagId, wxString(), open.back().level),
                         heading.paragraph);
            open.pop_back();
            changed = true;
        }
        if (heading.alreadyTagged || heading.mapping->m_insertBehaviour == 2)
            continue;
        const wxString tagId = wxRichTextHTMLElementTemplate::MakeTagId();
        wxRichTextParagraph* start = MakeSectionParagraph(*elements, *buffer, heading.mapping->m_tag, true,
                                                          tagId, heading.mapping->m_epubType, level);
        wxRichTextObject* before = heading.paragraph;
        if (heading.mapping->m_insertBehaviour == 1) {
            // The following child is looked up now, after the end fields went in. If the heading
            // is the last child, null makes InsertBefore append.
            wxRichTextObjectList::compatibility_iterator node = buffer->GetChildren().Find(heading.paragraph);
            before = node && node->GetNext() ? node->GetNext()->GetData() : nullptr;
        }
        InsertBefore(*buffer, start, before);
        open.push_back({level, heading.mapping->m_tag, tagId});
        changed = true;
    }

    // The level of the outermost section: the document's own when its type gave one, otherwise
    // that of the first heading.
    const int reference = baseLevel != -1    ? baseLevel
                          : headings.empty() ? -1
                                             : headings.front().mapping->m_level;
    while (!open.empty()) {
        // This refers into the stack, so the pop must come after its last use.
        const OpenSection& section = open.back();
        wxRichTextParagraph* end = MakeSectionParagraph(*elements, *buffer, section.element, false,
                                                        section.tagId, wxString(), section.level);
        // Deeper sections close before the end matter, while one at the reference level closes at
        // the buffer's end and so encloses it. With a first heading of level 1 and sections 1 and
        // 2 open, end 2 goes before the end matter and end 1 after it. Without end matter, both
        // are appended in that order.
        InsertBefore(*buffer, end, section.level > reference ? endMatter : nullptr);
        open.pop_back();
        changed = true;
    }
    if (changed)
        buffer->UpdateRanges();
}
