/*
 * Walks rich-text buffers object by object and files the places that text can refer to, counting
 * style and font use on the way. AddBuffer starts ScanBuffer, which calls itself for content held
 * inside special objects and appends items in walk order. The heading counters belong to the
 * caller and are changed in place, so the order of the scans decides the numbers. Items can be
 * looked up by name only once Reindex has turned them into string keys, and AddBaseStyles needs
 * the finished usage counts to start from.
 */
#include "richtextutils/wxRichTextConcordance.h"

#include "richtextutils/ContainerText.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextOutlineStyle.h"

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <algorithm>
#include <functional>

namespace {

// Asked of every object of every section: the names are made once.
const wxString kIdProperty(wxS("Id"));
const wxString kFieldNameProperty(wxS("Field-Name"));

// A null object reads like a missing property, as an empty string, so callers need only test for
// emptiness.
wxString Property(wxRichTextObject* object, const wxString& name)
{
    return object ? object->GetProperties().GetPropertyString(name) : wxString();
}

// Tells a property that is set but empty from one that is absent, which Property cannot do.
bool HasProperty(wxRichTextObject* object, const wxString& name)
{
    return object && object->GetProperties().Find(name) != wxNOT_FOUND;
}

// An automatic style counts as the named style it is made from.
wxString ReducedStyleName(const wxString& name)
{
    // For an automatic name the part before the first plus sign is kept and its trailing blank
    // trimmed, so "Body +x" counts as "Body". Other names pass unchanged, even when they contain a
    // plus sign.
    if (!IsAutomaticStyleName(name))
        return name;
    wxString reduced = name.BeforeFirst('+');
    reduced.Trim(true);
    return reduced;
}

// The child indices from the root down to the object, each followed by ".".
wxString IndexPath(wxRichTextObject* object, wxRichTextObject* root)
{
    // Climbs from the object and puts each index in front of the path, so the outermost index ends
    // up first: the object at index 2 of the root's child at index 4 gives "4.2.". With a null
    // root the climb goes on to the topmost composite, and the root itself gives an empty path.
    wxString path;
    for (wxRichTextObject* at = object; at && at != root; at = at->GetParent()) {
        auto* parent = wxDynamicCast(at->GetParent(), wxRichTextCompositeObject);
        if (!parent)
            break;
        path = wxString::Format("%d.", parent->GetChildren().IndexOf(at)) + path;
    }
    return path;
}

} // namespace

// Needs a copy because the caller's counters go on rising with every later heading.
void wxRichTextConcordanceItem::SetNumbering(const std::vector<int>& counters, int level)
{
    m_numbering = counters;
    m_level = level;
}

// Destroys the items, so item references and indices handed out earlier are no longer valid. The
// string table is only forgotten, since it belongs to someone else.
void wxRichTextConcordance::Clear()
{
    m_items.clear();
    m_index.clear();
    m_sectionOrder.clear();
    for (wxRichTextConcordanceMap& usage : m_usage)
        usage.clear();
    m_pass = 0;
    m_stringTable = nullptr;
}

// Starts at the top level, without an outer object, so each entry made directly from this buffer
// points at its own object and takes its position from the buffer's children.
void wxRichTextConcordance::AddBuffer(wxRichTextParagraphLayoutBox* buffer, int section, int bufferNumber,
                                      const wxRichTextOutlineStyle* outline, std::vector<int>& counters,
                                      int flags)
{
    ScanBuffer(buffer, nullptr, section, bufferNumber, outline, counters, false, 0, flags);
}

// Appending does not index: the item can be found by name only after Reindex or IndexItem.
void wxRichTextConcordance::Append(std::unique_ptr<wxRichTextConcordanceItem> item)
{
    m_items.push_back(std::move(item));
}

// A missing name is created with 0 and raised at once, so the first use counts 1.
void wxRichTextConcordance::Count(UsageMap which, const wxString& name)
{
    ++m_usage[which][name];
}

// The walk over objects collects headings, named paragraphs, fields, anchors, character styles,
// box styles and fonts; a second walk over paragraphs counts paragraph and list styles. Nested
// calls receive the same counters by reference, so a heading inside a special object takes its
// number in line with those around it.
void wxRichTextConcordance::ScanBuffer(wxRichTextParagraphLayoutBox* buffer, wxRichTextObject* outer,
                                       int section, int bufferNumber, const wxRichTextOutlineStyle* outline,
                                       std::vector<int>& counters, bool nested, int position, int flags)
{
    if (!buffer)
        return;
    // The objects of one paragraph follow each other in the walk, so remembering the last
    // paragraph is enough to file it once however many runs it has.
    wxRichTextObject* lastParagraph = nullptr;
    wxRichTextObject* lastNamedParagraph = nullptr;
    wxString lastAnchor;
    // Fills what entries of every kind share. While nested, the entry points at the outer object
    // and takes the position handed in, but its location still starts from the object's own path,
    // so two places in the same special object can be told apart.
    auto place = [&](wxRichTextConcordanceItem& item, wxRichTextObject* own) {
        item.m_object = nested && outer ? outer : own;
        item.m_section = section;
        item.m_position = nested ? position : GetTopLevelIndex(buffer, own);
        item.m_nested = nested;
        item.m_location = GetObjectLocation(own, buffer, outer, section, bufferNumber);
    };

    wxRichTextObjectIterator walk;
    walk.Init(buffer, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject()) {
        wxRichTextObject* object = walk.GetObject();
        auto* paragraph = wxDynamicCast(object->GetParent(), wxRichTextParagraph);

        if ((flags & wxRICHTEXT_CONCORDANCE_HEADINGS) && paragraph && paragraph != lastParagraph &&
            !counters.empty()) {
            lastParagraph = paragraph;
            // Without an outline the level is -1. A level beyond the counters is passed over as
            // well: such a paragraph is neither counted nor listed as a heading.
            const int level =
                outline ? outline->FindLevelForStyle(paragraph->GetAttributes().GetParagraphStyleName()) : -1;
            if (level >= 0 && level < static_cast<int>(counters.size())) {
                // Counting a heading restarts the deeper levels: counters 2, 3, 1 become 2, 4, 0
                // after a heading of level 1, levels counting from 0.
                ++counters[level];
                std::fill(counters.begin() + level + 1, counters.end(), 0);
                auto item = std::make_unique<wxRichTextConcordanceItem>();
                item->m_kind = wxRICHTEXT_CONCORDANCE_HEADING;
                place(*item, paragraph);
                item->m_value = GetFieldsText(paragraph);
                item->SetNumbering(counters, level);
                // Also sets m_isReference, through the reference parameter, when the name comes
                // from a reference object in the paragraph.
                item->m_name = GetHeadingAnchorName(paragraph, item->m_isReference);
                Append(std::move(item));
            }
        }

        // A paragraph named by its own identifier is a place as the cross-reference dialog offers
        // it; a heading already goes by that name.
        if ((flags & wxRICHTEXT_CONCORDANCE_ANCHORS) && paragraph && paragraph != lastNamedParagraph) {
            lastNamedParagraph = paragraph;
            const wxString id = Property(paragraph, kIdProperty);
            // Judged by the outline alone, so a heading paragraph is left out here even when this
            // scan does not collect headings.
            const bool heading =
                outline && outline->FindLevelForStyle(paragraph->GetAttributes().GetParagraphStyleName()) >= 0;
            if (!id.empty() && !heading && id != lastAnchor) {
                auto item = std::make_unique<wxRichTextConcordanceItem>();
                item->m_kind = wxRICHTEXT_CONCORDANCE_BOOKMARK;
                item->m_name = id;
                place(*item, paragraph);
                Append(std::move(item));
                // The anchor step below shares this variable, so a run that repeats the
                // paragraph's identifier right after it adds no second entry.
                lastAnchor = id;
            }
        }

        // A field filed under its "Field-Name" is passed over by the anchor step. When fields are
        // not collected this stays false, and the same object may still be filed by its identifier
        // or bookmark.
        bool named = false;
        if ((flags & wxRICHTEXT_CONCORDANCE_FIELDS) && HasProperty(object, kFieldNameProperty)) {
            named = true;
            auto item = std::make_unique<wxRichTextConcordanceItem>();
            // A sequence takes the text of the paragraph around it as its value and stays without
            // one outside a paragraph; other fields bring theirs in "Field-Value".
            if (Property(object, "object-name") == "sequence") {
                item->m_kind = wxRICHTEXT_CONCORDANCE_SEQUENCE;
                item->m_category = Property(object, "Field-Category");
                if (paragraph)
                    item->m_value = GetFieldsText(paragraph);
            } else {
                item->m_kind = wxRICHTEXT_CONCORDANCE_FIELD;
                item->m_value = Property(object, "Field-Value");
            }
            item->m_name = Property(object, "Field-Name");
            place(*item, object);
            Append(std::move(item));
        }

        if (!named && (flags & wxRICHTEXT_CONCORDANCE_ANCHORS)) {
            const wxString name = GetObjectIdOrBookmark(object);
            // A bookmark spread over several runs is one place.
            if (!name.empty() && name != lastAnchor) {
                auto item = std::make_unique<wxRichTextConcordanceItem>();
                item->m_kind = Property(object, "object-name") == "ref" ? wxRICHTEXT_CONCORDANCE_REFERENCE
                                                                        : wxRICHTEXT_CONCORDANCE_BOOKMARK;
                item->m_name = name;
                place(*item, object);
                Append(std::move(item));
                // Only the name filed last is compared: A, A, B, A gives three entries, while
                // objects without a name in between do not break a bookmark up.
                lastAnchor = name;
            }
        }

        const wxRichTextAttr& attributes = object->GetAttributes();
        // Counted for each object, so two runs of one style in the same paragraph count 2.
        if ((flags & wxRICHTEXT_CONCORDANCE_CHARACTER_STYLES) && !attributes.GetCharacterStyleName().empty())
            Count(CharacterStyles, ReducedStyleName(attributes.GetCharacterStyleName()));
        if ((flags & wxRICHTEXT_CONCORDANCE_BOX_STYLES) &&
            !attributes.GetTextBoxAttr().GetBoxStyleName().empty())
            Count(BoxStyles, ReducedStyleName(attributes.GetTextBoxAttr().GetBoxStyleName()));
        // The paragraph's font is counted again for each of its objects: three runs in a paragraph
        // that sets a font add 3 to that font. The figures tell that a font is used, not in how
        // many paragraphs.
        if (flags & wxRICHTEXT_CONCORDANCE_FONTS) {
            if (attributes.HasFontFaceName())
                Count(FontFaces, attributes.GetFontFaceName());
            if (paragraph && paragraph->GetAttributes().HasFontFaceName())
                Count(FontFaces, paragraph->GetAttributes().GetFontFaceName());
        }

        if (SpecialObjectHasContent(object)) {
            // Handed down unchanged once set, so content two levels deep still names the special
            // object that lies in the scanned buffer.
            wxRichTextObject* holder = outer ? outer : object;
            VisitSpecialObjectContent(object, [&](wxRichTextParagraphLayoutBox& content) {
                ScanBuffer(&content, holder, section, bufferNumber, outline, counters, true, position, flags);
                return false;
            });
        }
    }

    if (!(flags & (wxRICHTEXT_CONCORDANCE_PARAGRAPH_STYLES | wxRICHTEXT_CONCORDANCE_LIST_STYLES)))
        return;
    // Walking paragraphs instead of objects counts a paragraph's style once, whatever the number
    // of its runs.
    for (bool on = walk.FirstParagraph(); on; on = walk.NextParagraph()) {
        const wxRichTextAttr& attributes = walk.GetParagraph()->GetAttributes();
        if ((flags & wxRICHTEXT_CONCORDANCE_PARAGRAPH_STYLES) && !attributes.GetParagraphStyleName().empty())
            Count(ParagraphStyles, ReducedStyleName(attributes.GetParagraphStyleName()));
        if ((flags & wxRICHTEXT_CONCORDANCE_LIST_STYLES) &&
            (attributes.HasListStyleName() || !attributes.GetListStyleName().empty()) &&
            !attributes.GetListStyleName().empty())
            Count(ListStyles, ReducedStyleName(attributes.GetListStyleName()));
    }
}

// Clearing first matters because IndexItem leaves an existing key alone: a renamed or moved item
// would otherwise still be found under its old keys.
void wxRichTextConcordance::Reindex()
{
    m_index.clear();
    for (size_t i = 0; i < m_items.size(); ++i)
        IndexItem(static_cast<int>(i));
}

void wxRichTextConcordance::IndexItem(int index)
{
    // An index out of range and an item without a name are passed over in silence.
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    const wxRichTextConcordanceItem& item = *m_items[index];
    if (item.m_name.empty())
        return;
    // An item "fig1" of kind 4 in section 2 gets the keys "fig1", "2|fig1", "2|fig1/4" and
    // "fig1/4". FindItem builds its keys in the same forms, so both must change together.
    const wxString keys[] = {
        item.m_name,
        wxString::Format("%d|%s", item.m_section, item.m_name),
        wxString::Format("%d|%s/%d", item.m_section, item.m_name, item.m_kind),
        wxString::Format("%s/%d", item.m_name, item.m_kind),
    };
    // The first item in scan order keeps a key.
    for (const wxString& key : keys)
        if (m_index.find(key) == m_index.end())
            m_index[key] = index;
}

// Goes from the narrowest key to the widest: section and kind, section, kind, name alone. A
// section or kind is therefore a preference and not a filter: the item found may belong to another
// one, and a caller that minds must check it.
int wxRichTextConcordance::FindItem(const wxString& name, int section, int kind) const
{
    auto lookup = [this](const wxString& key) {
        const auto found = m_index.find(key);
        return found == m_index.end() ? -1 : found->second;
    };
    int found = -1;
    if (section != -1 && kind != -1)
        found = lookup(wxString::Format("%d|%s/%d", section, name, kind));
    if (found == -1 && section != -1)
        found = lookup(wxString::Format("%d|%s", section, name));
    if (found == -1 && kind != -1)
        found = lookup(wxString::Format("%s/%d", name, kind));
    if (found == -1)
        found = lookup(name);
    return found;
}

// Locations have no keys, so this searches the items one by one and takes the first match.
int wxRichTextConcordance::FindItemByLocation(const wxString& location) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->m_location == location)
            return static_cast<int>(i);
    return -1;
}

// Sections are compared by where they first appear, as a number may be in the list once per
// buffer: with the order 5, 5, 2, section 5 has place 0 and section 2 has place 2, so comparing 5
// with 2 gives -2. A section not in the list has place -1 and comes before those listed; two such
// compare equal.
int wxRichTextConcordance::CompareSectionOrder(int a, int b) const
{
    auto first = [this](int section) {
        const auto found = std::find(m_sectionOrder.begin(), m_sectionOrder.end(), section);
        return found == m_sectionOrder.end() ? -1 : static_cast<int>(found - m_sectionOrder.begin());
    };
    return first(a) - first(b);
}

void wxRichTextConcordance::AppendSectionOrder(int section)
{
    m_sectionOrder.push_back(section);
}

// Each used name adds 1 to each of its ancestors, however often it is used itself. With A based on
// B and B on C, using only A adds one to B and one to C; if B is used directly too, C gets 2.
bool wxRichTextConcordance::AddBaseStyles(wxRichTextStyleSheet* sheet, int flags)
{
    if (!sheet)
        return true;
    struct Kind
    {
        int flag;
        UsageMap map;
        std::function<wxRichTextStyleDefinition*(const wxString&)> find;
    };
    // The second argument lets the search go on into the sheets linked to this one.
    const Kind kinds[] = {
        {wxRICHTEXT_CONCORDANCE_PARAGRAPH_STYLES, ParagraphStyles,
         [sheet](const wxString& name) { return sheet->FindParagraphStyle(name, true); }},
        {wxRICHTEXT_CONCORDANCE_LIST_STYLES, ListStyles,
         [sheet](const wxString& name) { return sheet->FindListStyle(name, true); }},
        {wxRICHTEXT_CONCORDANCE_CHARACTER_STYLES, CharacterStyles,
         [sheet](const wxString& name) { return sheet->FindCharacterStyle(name, true); }},
        {wxRICHTEXT_CONCORDANCE_BOX_STYLES, BoxStyles,
         [sheet](const wxString& name) { return sheet->FindBoxStyle(name, true); }},
    };
    for (const Kind& kind : kinds) {
        if (!(flags & kind.flag))
            continue;
        // The names are copied out first, because Count adds entries to the very map they come
        // from.
        for (const wxString& used : GetUsedNames(kind.map)) {
            // Holds the starting name as well, so a style based on itself adds nothing.
            wxArrayString visited;
            visited.Add(used);
            wxRichTextStyleDefinition* definition = kind.find(used);
            // A cycle of base styles ends the walk.
            while (definition && !definition->GetBaseStyle().empty() &&
                   visited.Index(definition->GetBaseStyle()) == wxNOT_FOUND) {
                const wxString base = definition->GetBaseStyle();
                visited.Add(base);
                Count(kind.map, base);
                // A base that the sheet does not define has already been counted; the walk merely
                // ends there.
                definition = kind.find(base);
            }
        }
    }
    return true;
}

// The names come in the hash map's order, which is unspecified.
wxArrayString wxRichTextConcordance::GetUsedNames(UsageMap which) const
{
    wxArrayString names;
    for (const auto& entry : m_usage[which])
        names.Add(entry.first);
    return names;
}

// Looks the name up without creating an entry, so asking about an unused style does not add it to
// the used names.
int wxRichTextConcordance::GetUsageCount(UsageMap which, const wxString& name) const
{
    const auto found = m_usage[which].find(name);
    return found == m_usage[which].end() ? 0 : found->second;
}

// The presence of "Field-Name" decides: a field whose name is empty gives an empty name and does
// not fall back on its identifier.
wxString GetConcordanceName(wxRichTextObject* object)
{
    if (HasProperty(object, "Field-Name"))
        return Property(object, "Field-Name");
    return GetObjectIdOrBookmark(object);
}

wxString GetObjectLocation(wxRichTextObject* object, wxRichTextParagraphLayoutBox* buffer,
                           wxRichTextObject* outer, int section, int bufferNumber)
{
    wxString location = IndexPath(object, buffer) + wxString::Format("%d.%d", section, bufferNumber);
    if (outer) {
        wxString outerPath = IndexPath(outer, nullptr);
        if (outerPath.EndsWith("."))
            outerPath.RemoveLast();
        location << "." << outerPath;
    }
    return location;
}

// Climbs until the parent is the buffer. The buffer itself is not inside itself and gives -1.
int GetTopLevelIndex(wxRichTextParagraphLayoutBox* buffer, wxRichTextObject* object)
{
    if (!buffer)
        return -1;
    for (wxRichTextObject* at = object; at; at = at->GetParent())
        if (at->GetParent() == buffer)
            return buffer->GetChildren().IndexOf(at);
    return -1;
}

// The flag is cleared on entry, so a value left from an earlier call cannot survive a paragraph
// that has its own "Id".
wxString GetHeadingAnchorName(wxRichTextObject* paragraph, bool& isReference)
{
    isReference = false;
    wxString name = Property(paragraph, "Id");
    if (!name.empty())
        return name;
    auto* composite = wxDynamicCast(paragraph, wxRichTextCompositeObject);
    if (!composite)
        return wxString();
    for (wxRichTextObject* child : composite->GetChildren()) {
        name = GetObjectIdOrBookmark(child);
        if (!name.empty()) {
            isReference = Property(child, "object-name") == "ref";
            return name;
        }
    }
    return wxString();
}
