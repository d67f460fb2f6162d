/*
 * Works on the marker objects and notes inside book text while a book is built: it checks tag
 * pairs, removes content the configuration leaves out, writes comments into the text and hands
 * paragraph attributes to elements. The two removal passes share one recursion into table cells,
 * text boxes and note contents, and answer how many objects they removed. Tag checking and
 * condition handling both keep a stack per container, so a pair opened in a note or cell does not
 * close outside it. Code that deletes or inserts children must refresh the ranges before positions
 * are read again.
 */
#include "build/prepare/TagObjects.h"
#include "build/qbBookBuilder.h"

#include "build/prepare/LocatedMessage.h"
#include "foundation/qbTagFilter.h"
#include "framework/tsDocument.h"
#include "project/MessageLinks.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextHTMLTagDescription.h"
#include "richtextutils/wxRichTextNoteInfo.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/intl.h>

#include <functional>
#include <vector>

namespace {

// The object must not be null. A property that is not set reads as an empty string, so comparisons
// with it simply fail.
wxString PropertyOf(const wxRichTextObject* object, const wxString& name)
{
    return object->GetProperties().GetPropertyString(name);
}

// A start tag still waiting for its end. The object is borrowed from the container being walked,
// so an entry must not outlive that container's content.
struct OpenTag
{
    wxString name;
    wxRichTextObject* object;
};

// Pairs start and end tags with a stack: a start tag is pushed, an end tag pops the innermost one
// and the names are compared. Whatever is left at the end of a container is reported as
// unterminated.
class TagPairChecker
{
public:
    TagPairChecker(qbProject& project, const qbMessagePlace& place) : m_project(project), m_place(place) {}

    // Each container has a stack of its own, so a note's tags pair only among themselves.
    void Check(wxRichTextParagraphLayoutBox* container, wxRichTextObject* enclosing)
    {
        std::vector<OpenTag> open;
        wxRichTextObjectIterator walk;
        walk.Init(container, wxRichTextObjectIterator::Descend);
        for (bool on = walk.FirstObject(); on; on = walk.NextObject()) {
            wxRichTextObject* object = walk.GetObject();
            // Objects that are not fields get an empty kind, so they fall through to the test for
            // nested content.
            const wxString kind =
                wxDynamicCast(object, wxRichTextField) ? PropertyOf(object, wxS("object-name")) : wxString();
            if (kind == wxS("element") || kind == wxS("ref"))
                CheckTag(object, kind, enclosing, open);
            else if (SpecialObjectHasContent(object)) {
                // The content object lives just for this block. The nested call reports its own
                // leftover tags before it returns, so no pointer into the content remains on a
                // stack afterwards.
                wxRichTextBufferObjectInfo content(object);
                Check(&content.GetContent(), object);
            }
        }
        // Walked from the top of the stack, so the innermost unterminated tag is reported first.
        for (auto tag = open.rbegin(); tag != open.rend(); ++tag)
            Report(tag->object, enclosing, wxString::Format(_("unterminated tag %s."), tag->name),
                   wxString::Format("unterminated tag %s.", tag->name));
    }

private:
    void CheckTag(wxRichTextObject* object, const wxString& kind, wxRichTextObject* enclosing,
                  std::vector<OpenTag>& open)
    {
        // Pairs are matched by the Tag property, while the HTML description is looked up by
        // ActualTag. A ref has one fixed name for both.
        const wxString name = kind == "ref" ? kind : PropertyOf(object, "Tag");
        const wxString described = kind == "ref" ? kind : PropertyOf(object, "ActualTag");
        // Tags described as having no end tag are left out of the pairing, since on the stack they
        // would be reported as unterminated. Without a registry, or for a tag it does not know,
        // pairing is checked as usual.
        if (auto* registry = wxRichTextHTMLTagDescriptionRegistry::GetCurrent()) {
            const wxRichTextHTMLTagDescription* description = registry->FindTag(described);
            if (description && !description->HasEndTag())
                return;
        }
        // Anything but "yes" counts as an end tag, including a tag that lacks the property.
        if (PropertyOf(object, "StartTag") == "yes") {
            open.push_back({name, object});
            return;
        }
        if (open.empty()) {
            Report(object, enclosing,
                   wxString::Format(_("terminating %s tag without a corresponding start tag."), name),
                   wxString::Format("terminating %s tag without a corresponding start tag.", name));
            return;
        }
        // The innermost start is consumed even when the names differ, so one crossing gives two
        // messages. With b, i, /b, /i the /b pops i and is reported, then /i pops b and is
        // reported, and nothing is left over as unterminated.
        const OpenTag innermost = open.back();
        open.pop_back();
        if (innermost.name != name)
            Report(object, enclosing,
                   wxString::Format(_("expected terminating %s tag but found %s."), innermost.name, name),
                   wxString::Format("expected terminating %s tag but found %s.", innermost.name, name));
    }

    // The message comes in two forms: text is translated for the reader, keyText is the same
    // wording untranslated, so it does not vary with the language. Refs get a longer hint and two
    // more help links.
    void Report(wxRichTextObject* object, wxRichTextObject* enclosing, const wxString& text,
                const wxString& keyText)
    {
        const bool isRef = PropertyOf(object, "object-name") == "ref";
        wxString hint = _("There was a problem with this tag.") + " " +
                        _("If the tag does not have a matching start or end tag, you can try deleting it and "
                          "adding the tag pair again from the Objects tab in the Formatting Palette.");
        if (isRef)
            hint +=
                " " + _("A bad 'ref' tag might be an artefact from importing and may not be necessary. If "
                        "you decide to delete it, you may need to rebuild your advanced TOC in case the TOC "
                        "relied on the ref bookmark.");
        wxArrayString links;
        links.Add(MakeHelpTopicLink(_("Working with tag objects"), 1037));
        if (isRef) {
            links.Add(MakeHelpTopicLink(_("Working with bookmarks"), 1031));
            links.Add(MakeHelpTopicLink(_("Working with fields"), 1038));
        }
        AddLocatedMessage(m_project, m_place, object, enclosing, ebEpubError::Error, text, keyText, hint,
                          links);
    }

    qbProject& m_project;
    // Held by reference, so the place must outlive the checker.
    const qbMessagePlace& m_place;
};

using ContainerPass = std::function<int(wxRichTextParagraphLayoutBox* container)>;

// Runs the pass on the cells of a table, on a text box, or on the content of a note (stored back
// only when the pass removed something). The pass's count.
int PassIntoChild(wxRichTextObject* child, const ContainerPass& pass)
{
    // Tables are tested first because a table is itself a paragraph layout box. Taken as a plain
    // box, its children would be cells rather than paragraphs, and the passes would skip them all.
    if (auto* table = wxDynamicCast(child, wxRichTextTable)) {
        int count = 0;
        for (wxRichTextObject* cell : table->GetChildren())
            if (auto* box = wxDynamicCast(cell, wxRichTextParagraphLayoutBox))
                count += pass(box);
        return count;
    }
    if (SpecialObjectHasContent(child)) {
        int count = 0;
        VisitSpecialObjectContent(child, [&](wxRichTextParagraphLayoutBox& content) {
            count = pass(&content);
            return count > 0;
        });
        return count;
    }
    // Fields also derive from the layout box class, so they are excluded here by name; a tag
    // marker is not a container to filter.
    if (auto* box = wxDynamicCast(child, wxRichTextParagraphLayoutBox);
        box && !wxDynamicCast(child, wxRichTextField))
        return pass(box);
    return 0;
}

// Deletes the paragraphs whose style the configuration does not keep, in this container and in
// those nested in kept paragraphs. A removed paragraph counts as one, whatever it held, and its
// nested content goes with it uncounted.
int FilterParagraphStyles(wxRichTextParagraphLayoutBox* container, const qbBuildConfiguration& configuration)
{
    int count = 0;
    bool changed = false;
    for (wxRichTextObjectList::compatibility_iterator node = container->GetChildren().GetFirst(); node;) {
        // Read before the paragraph can be removed, because removal also frees its list node.
        wxRichTextObjectList::compatibility_iterator next = node->GetNext();
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (paragraph) {
            const wxString style = paragraph->GetAttributes().GetParagraphStyleName();
            // Paragraphs without a style name are kept without asking the configuration.
            if (!style.empty() && !configuration.KeepsParagraph(style)) {
                container->RemoveChild(paragraph, true);
                ++count;
                changed = true;
            } else {
                const size_t before = paragraph->GetChildCount();
                // The pass changes what is inside the children, not this child list, so iterating
                // over it directly is fine.
                for (wxRichTextObject* child : paragraph->GetChildren())
                    count += PassIntoChild(child, [&configuration](wxRichTextParagraphLayoutBox* box) {
                        return FilterParagraphStyles(box, configuration);
                    });
                if (paragraph->GetChildCount() < before && paragraph->GetChildCount() == 0) {
                    container->RemoveChild(paragraph, true);
                    changed = true;
                }
            }
        }
        node = next;
    }
    // Reflects changes to this container's own paragraphs; nested containers refresh their ranges
    // in their own call.
    if (changed)
        container->UpdateRanges();
    return count;
}

// The state of one container's walk: a nested condition decides for its own content, and its end
// brings back the state that held where it started.
class ConditionWalk
{
public:
    explicit ConditionWalk(qbTagFilter& filter) : m_filter(filter) {}

    // Walks the paragraphs in order with one running state, so a condition that starts in one
    // paragraph can end in a later one. Without an end it holds to the end of the container,
    // unless another condition takes over. Answers the number of objects removed, condition
    // markers included.
    int Apply(wxRichTextParagraphLayoutBox* container)
    {
        int count = 0;
        bool changed = false;
        for (wxRichTextObjectList::compatibility_iterator node = container->GetChildren().GetFirst(); node;) {
            wxRichTextObjectList::compatibility_iterator nextParagraph = node->GetNext();
            if (auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph)) {
                const size_t before = paragraph->GetChildCount();
                for (wxRichTextObjectList::compatibility_iterator child = paragraph->GetChildren().GetFirst();
                     child;) {
                    // Read before HandleChild, which may delete the child together with its node.
                    wxRichTextObjectList::compatibility_iterator next = child->GetNext();
                    count += HandleChild(paragraph, child->GetData());
                    child = next;
                }
                // A paragraph is dropped when this walk emptied it; one that was empty to begin
                // with has nothing to lose and stays, even inside an excluded stretch.
                if (paragraph->GetChildCount() < before) {
                    changed = true;
                    if (paragraph->GetChildCount() == 0)
                        container->RemoveChild(paragraph, true);
                }
            }
            node = nextParagraph;
        }
        if (changed)
            container->UpdateRanges();
        return count;
    }

private:
    // Updates the state if the child is a condition marker, then removes or enters the child. With
    // A, start, B, end, C and tags that do not match, A stays, start switches to excluding, B
    // goes, end restores the earlier state and C stays: three objects removed.
    int HandleChild(wxRichTextParagraph* paragraph, wxRichTextObject* child)
    {
        const bool isCondition = IsSpecialObject(child) && PropertyOf(child, "object-name") == "condition";
        if (isCondition && PropertyOf(child, "StartTag") == "yes") {
            m_filter.AddItemTags(PropertyOf(child, "CondTags"));
            m_outer.push_back(m_excluding);
            // Replaces the outer state instead of combining with it, so a matching condition
            // inside an excluded one keeps its content.
            m_excluding = !m_filter.Matches();
        } else if (isCondition && !m_outer.empty()) {
            m_excluding = m_outer.back();
            m_outer.pop_back();
        }
        // Markers are removed whether or not their condition matched, also an end marker without a
        // start, which leaves the state as it was.
        if (m_excluding || isCondition) {
            paragraph->RemoveChild(child, true);
            return 1;
        }
        // Nested containers start with nothing excluded and a stack of their own.
        return PassIntoChild(child, [this](wxRichTextParagraphLayoutBox* box) {
            // The filter is shared with the nested walk, but the outer decision is already held in
            // m_excluding, so nested conditions cannot change it.
            ConditionWalk nested(m_filter);
            return nested.Apply(box);
        });
    }

    qbTagFilter& m_filter;
    // One entry per open condition: the excluding state that held before it started.
    std::vector<bool> m_outer;
    bool m_excluding = false;
};

// Initials (else author), tags and text, as the comment appears in the book; empty when the note
// says nothing.
wxString ComposeCommentText(const wxRichTextNoteInfo& note)
{
    wxString text = note.initials.empty() ? note.author : note.initials;
    if (!note.tags.empty()) {
        if (!text.empty())
            text += " ";
        text += note.tags;
    }
    if (!note.text.empty()) {
        if (!text.empty())
            text += ": ";
        text += note.text;
    }
    return text;
}

} // namespace

void qbBookBuilder::CheckTagPairs(const qbSectionSourceMap& sourceMap, const qbBuildConfiguration*,
                              wxRichTextBuffer*, const wxRichTextLineNumbers& numbers,
                              wxRichTextParagraphLayoutBox* container, wxRichTextObject* enclosing,
                              wxRichTextStyleSheet*, tsDocument* document, const wxString&)
{
    if (!container)
        return;
    // Messages carry the section's id, or -1 when there is no document.
    const qbMessagePlace place{sourceMap, numbers, document ? document->GetId() : -1};
    TagPairChecker(m_project, place).Check(container, enclosing);
}

int ApplyConditionalContent(wxRichTextBuffer*, wxRichTextParagraphLayoutBox* container,
                            const qbBuildConfiguration& configuration)
{
    // With neither setting filled in, nothing is walked, so the condition markers stay in the
    // content too.
    const wxString include = configuration.GetString("Include content matching tags");
    const wxString exclude = configuration.GetString("Exclude content matching tags");
    if (!container || (include.empty() && exclude.empty()))
        return 0;
    qbTagFilter filter;
    filter.AddIncludeTags(include);
    filter.AddExcludeTags(exclude);
    return ConditionWalk(filter).Apply(container);
}

int ApplyParagraphStyleFilter(wxRichTextBuffer*, wxRichTextParagraphLayoutBox* container,
                              const qbBuildConfiguration& configuration)
{
    // Without either list of styles the walk is skipped and zero is answered.
    if (!container || (configuration.GetString("Paragraphs to include").empty() &&
                       configuration.GetString("Paragraphs to exclude").empty()))
        return 0;
    return FilterParagraphStyles(container, configuration);
}

// Writes each matching comment as text in braces in front of its start tag and applies the
// configured styles. Answers true in all cases, also when there is nothing to do.
bool qbBookBuilder::InsertCommentTexts(wxRichTextBuffer* buffer, wxAutomaticStylesHelper& styles,
                                   const qbBuildConfiguration* configuration)
{
    if (!buffer || !configuration)
        return true;
    const wxString filter = configuration->GetString("Comments to include");
    const wxString commentStyle = configuration->GetString("Comment style");
    const wxString contentStyle = configuration->GetString("Comment content style");

    // Collected first: inserting text while walking would hand the walk objects it has not seen.
    std::vector<wxRichTextObject*> comments;
    wxRichTextObjectIterator walk;
    walk.Init(buffer, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject()) {
        wxRichTextObject* object = walk.GetObject();
        if (wxDynamicCast(object, wxRichTextField) &&
            PropertyOf(object, wxS("ActualTag")) == wxS("comment") &&
            PropertyOf(object, wxS("StartTag")) == wxS("yes") &&
            wxDynamicCast(object->GetParent(), wxRichTextParagraph))
            comments.push_back(object);
    }

    for (wxRichTextObject* comment : comments) {
        wxRichTextNoteInfo note;
        note.ReadFromProperties(comment->GetProperties());
        if (!MatchesCommentFilter(note, filter))
            continue;
        wxString text = ComposeCommentText(note);
        if (text.empty())
            continue;
        auto* paragraph = wxDynamicCast(comment->GetParent(), wxRichTextParagraph);
        text = "{" + text + "} ";
        // A separating space is put in front unless the comment is the first thing in its
        // paragraph.
        if (paragraph->GetChildren().IndexOf(comment) > 0)
            text = " " + text;
        text.Replace("\n", " ");
        // The paragraph takes ownership of the new text object once it is inserted.
        auto* inserted = new wxRichTextPlainText(text, paragraph);
        paragraph->InsertChild(inserted, comment);
        // Needed inside the loop: the insertion shifts everything behind it, and the positions
        // read below, as well as those of later comments, must be current.
        buffer->UpdateRanges();

        // The helper styles ranges of the buffer's own paragraphs; inside boxes and tables ranges
        // count from the box, so a comment there gets its style name directly and no content style.
        const bool topLevel = paragraph->GetParent() == buffer;
        // The start tag now sits right behind the inserted text, which therefore ends at position
        // - 1. If the tag was at 10 and "{AB: Check} " has 12 characters, the tag moves to 22 and
        // the text covers 10 to 21.
        const long position = comment->GetRange().GetStart();
        if (!commentStyle.empty()) {
            wxRichTextAttr attributes;
            attributes.SetCharacterStyleName(commentStyle);
            if (topLevel)
                styles.ApplyStyleToRange(
                    wxRichTextRange(position - static_cast<long>(text.length()), position - 1), attributes,
                    wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
            else
                inserted->GetAttributes().SetCharacterStyleName(commentStyle);
        }
        wxRichTextStyleSheet* sheet = buffer->GetStyleSheet();
        // Unlike the comment style, which is applied by name, this one needs its definition; a
        // style the sheet does not have is skipped.
        wxRichTextCharacterStyleDefinition* definition =
            !contentStyle.empty() && sheet ? sheet->FindCharacterStyle(contentStyle) : nullptr;
        if (definition && topLevel) {
            if (wxRichTextField* end = FindMatchingEndTag(comment)) {
                // Attributes inherited from base styles are merged in and the name is cleared, so
                // the commented text takes on the look without referring to the style.
                wxRichTextAttr attributes = definition->GetStyleMergedWithBase(sheet);
                attributes.SetCharacterStyleName(wxString());
                styles.ApplyStyleToRange(wxRichTextRange(position + 1, end->GetRange().GetStart()),
                                         attributes, wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
            }
        }
    }
    return true;
}

// Copies a top-level paragraph's properties, style name and URL to the first element in it that
// qualifies. Paragraphs in tables, boxes and notes are not reached. The ranges must be current,
// since objects of zero length are passed over.
void qbBookBuilder::PassParagraphToElements(wxRichTextBuffer* buffer)
{
    if (!buffer)
        return;
    wxRichTextSpecialObjectTemplates* templates = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextSpecialObjectTemplate* elementTemplate =
        templates ? templates->FindTemplate("element") : nullptr;
    if (!elementTemplate)
        return;
    for (wxRichTextObject* child : buffer->GetChildren()) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        if (!paragraph)
            continue;
        for (wxRichTextObject* object : paragraph->GetChildren()) {
            if (object->GetRange().GetLength() <= 0)
                continue;
            const wxRichTextProperties& own = object->GetProperties();
            if (!IsSpecialObject(object, "element") || !own.HasProperty("ActualTag") ||
                !own.HasProperty("StartTag"))
                continue;
            const wxRichTextSpecialObject special(object, "element");
            // Elements qualify only if their template reports this flag for HTML export.
            if (!(elementTemplate->GetExportFlags(special, object,
                                                  wxRichTextSpecialObjectTemplate::FormatHTML) &
                  wxRichTextSpecialObjectTemplate::ExportParagraphNotEmpty))
                continue;
            wxRichTextProperties& properties = object->GetProperties();
            const wxRichTextProperties& paragraphProperties = paragraph->GetProperties();
            // A paragraph property replaces one of the same name on the element.
            for (size_t i = 0; i < paragraphProperties.GetCount(); ++i)
                properties.SetProperty(paragraphProperties[i]);
            // Set after the copying, so the real style name wins over a paragraph property that
            // happens to be called Style.
            properties.SetProperty("Style", paragraph->GetAttributes().GetParagraphStyleName());
            if (paragraphProperties.HasProperty("Id"))
                properties.SetProperty("Id", paragraphProperties.GetPropertyString("Id"));
            if (paragraph->GetAttributes().HasURL())
                object->GetAttributes().SetURL(paragraph->GetAttributes().GetURL());
            // One element per paragraph takes the attributes; further ones keep their own.
            break;
        }
    }
}
