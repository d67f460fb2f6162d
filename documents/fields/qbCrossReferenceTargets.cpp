/*
 * Walks a rich text container and appends the places a cross-reference could point to, each tagged
 * with the caller's document id. ScanText has a concordance collect bookmarks, marks, fields and
 * headings, then turns its items into targets while merging in paragraphs that carry an "Id"
 * property, which it gathers itself. Results from several texts pile up in one list until Clear is
 * called, and Find looks a target up in that list by name, kind and document.
 */
#include "documents/fields/qbCrossReferenceTargets.h"

#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextConcordance.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/richtext/richtextbuffer.h>

#include <set>
#include <utility>

namespace {

// A null paragraph gives an empty string, so the result of a failed cast can be passed straight
// in.
wxString PlainParagraphText(wxRichTextParagraph* paragraph)
{
    return paragraph ? paragraph->GetTextForRange(paragraph->GetRange()) : wxString();
}

} // namespace

// ScanText only appends, and it drops repeats only within a single call, so scanning a text again
// without clearing lists its targets twice. Indexes returned by Find mean nothing after this.
void qbCrossReferenceTargets::Clear()
{
    m_items.clear();
    m_documentIds.clear();
}

void qbCrossReferenceTargets::ScanText(wxRichTextParagraphLayoutBox& container, int documentId,
                                       const wxRichTextOutlineStyle* outline, int kinds)
{
    // The book's own index of its places; anchors are always read, as a heading is named by the
    // first anchor in it. The numbers the scan gives headings are not used: a heading shows the
    // number its paragraph was last given.
    wxRichTextConcordance concordance;
    std::vector<int> counters;
    if (outline && (kinds & ScanHeadings))
        counters.assign(10, 0);
    int flags = wxRICHTEXT_CONCORDANCE_ANCHORS;
    if (kinds & ScanFields)
        flags |= wxRICHTEXT_CONCORDANCE_FIELDS;
    if (kinds & ScanHeadings)
        flags |= wxRICHTEXT_CONCORDANCE_HEADINGS;
    concordance.AddBuffer(&container, documentId, 0, outline, counters, flags);

    // A paragraph named as a target is listed where its text begins, before what lies in it.
    struct NamedParagraph
    {
        wxRichTextParagraph* paragraph;
        int index;
        wxString id;
    };
    std::vector<NamedParagraph> namedParagraphs;
    int index = 0;
    for (wxRichTextObject* child : container.GetChildren()) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        const wxString id = paragraph ? paragraph->GetProperties().GetPropertyString("Id") : wxString();
        if (!id.empty())
            namedParagraphs.push_back({paragraph, index, id});
        // The index counts children of every class, not just paragraphs, because it is later
        // compared with results of GetTopLevelIndex.
        ++index;
    }
    size_t nextNamed = 0;

    wxRichTextParagraph* headingParagraph = nullptr;
    size_t headingItem = 0;
    // A bookmark over text split into runs of different formatting is one target.
    std::set<std::pair<wxString, int>> listed;
    // A name is listed once per kind: a bookmark and a reference mark both called "intro" give two
    // targets, while two bookmarks of that name give one, the first met.
    const auto addAnchor = [&](const wxString& name, int kind, wxRichTextObject* object,
                               wxRichTextParagraph* paragraph) {
        if (!(kinds & ScanBookmarks) || name.empty() || !listed.emplace(name, kind).second)
            return;
        qbCrossReferenceTarget anchor;
        anchor.m_kind = kind;
        anchor.m_name = name;
        anchor.m_text = PlainParagraphText(paragraph);
        anchor.m_documentId = documentId;
        anchor.m_paragraph = GetTopLevelIndex(&container, object);
        // An anchor inside the latest listed heading takes over its level and number. The heading
        // is reached by index because push_back may move the items and leave a pointer dangling.
        if (headingParagraph && paragraph == headingParagraph) {
            anchor.m_level = m_items[headingItem].m_level;
            anchor.m_number = m_items[headingItem].m_number;
        }
        m_items.push_back(anchor);
    };
    // The named paragraphs up to and including this one, in text order.
    const auto addNamedParagraphsUpTo = [&](int position) {
        // nextNamed only moves forward, so a named paragraph is offered once over all the calls.
        // With Ids on children 2 and 6, position 4 offers the first and leaves the second for a
        // later call.
        for (; nextNamed < namedParagraphs.size() && namedParagraphs[nextNamed].index <= position; ++nextNamed) {
            wxRichTextParagraph* paragraph = namedParagraphs[nextNamed].paragraph;
            addAnchor(namedParagraphs[nextNamed].id, qbCrossReferenceTarget::Bookmark, paragraph, paragraph);
        }
    };

    for (size_t i = 0; i < concordance.GetCount(); ++i) {
        const wxRichTextConcordanceItem& item = concordance.GetItem(i);
        // What lies in a note or another object's own text is no place of the page.
        if (item.m_nested || !item.m_object)
            continue;
        wxRichTextObject* object = item.m_object;
        if (item.m_kind == wxRICHTEXT_CONCORDANCE_HEADING) {
            auto* paragraph = wxDynamicCast(object, wxRichTextParagraph);
            const wxString text = PlainParagraphText(paragraph);
            // An empty heading is nothing a reader could be sent to.
            if (!paragraph || wxString(text).Strip(wxString::both).empty())
                continue;
            qbCrossReferenceTarget heading;
            heading.m_kind = qbCrossReferenceTarget::NumberedHeading;
            heading.m_name = item.m_name;
            heading.m_text = text;
            heading.m_number = paragraph->GetAttributes().GetBulletText();
            heading.m_documentId = documentId;
            heading.m_paragraph = GetTopLevelIndex(&container, paragraph);
            heading.m_level = item.m_level;
            // Remembered before the named paragraphs are handled below, so that an Id on the
            // heading's own paragraph picks up the heading's level and number.
            headingParagraph = paragraph;
            headingItem = m_items.size();
            m_items.push_back(heading);
            addNamedParagraphsUpTo(heading.m_paragraph);
            continue;
        }
        auto* paragraph = wxDynamicCast(object->GetParent(), wxRichTextParagraph);
        addNamedParagraphsUpTo(GetTopLevelIndex(&container, object));
        if (item.m_kind == wxRICHTEXT_CONCORDANCE_BOOKMARK || item.m_kind == wxRICHTEXT_CONCORDANCE_REFERENCE) {
            // A mark is found at its start; fields that link (cross-references) name their target,
            // not a place of theirs.
            if (IsElementEnd(object))
                continue;
            // A field counts as linking when it is neither a "bookmark" nor a "ref" object and has
            // no Id of its own; an Id makes it a place that can be named, so it stays.
            const bool linkingField = wxDynamicCast(object, wxRichTextField) && !IsSpecialObject(object, "bookmark") &&
                                      !IsSpecialObject(object, "ref") &&
                                      object->GetProperties().GetPropertyString("Id").empty();
            if (linkingField)
                continue;
            addAnchor(item.m_name,
                      item.m_kind == wxRICHTEXT_CONCORDANCE_REFERENCE ? qbCrossReferenceTarget::ReferenceMark
                                                                      : qbCrossReferenceTarget::Bookmark,
                      object, paragraph);
            continue;
        }
        const wxRichTextProperties& properties = object->GetProperties();
        qbCrossReferenceTarget field;
        field.m_kind = item.m_kind == wxRICHTEXT_CONCORDANCE_SEQUENCE ? qbCrossReferenceTarget::SequenceField
                                                                       : qbCrossReferenceTarget::NamedField;
        field.m_name = item.m_name;
        field.m_documentId = documentId;
        field.m_paragraph = GetTopLevelIndex(&container, object);
        if (field.m_kind == qbCrossReferenceTarget::SequenceField) {
            field.m_category = item.m_category;
            field.m_number = properties.GetPropertyString("Field-Value");
            field.m_text = PlainParagraphText(paragraph).Strip(wxString::both);
        } else {
            if (field.m_name.empty())
                continue;
            field.m_text = properties.GetPropertyString("Field-Value");
        }
        m_items.push_back(field);
    }
    // The child count is one past the last index, so this lists the named paragraphs left after
    // the last item: with 4 children, position 4 covers indexes 0 to 3.
    addNamedParagraphsUpTo(static_cast<int>(container.GetChildCount()));
}

// A match in the requested document ends the search at once, while the first match elsewhere is
// kept as a fallback. If "intro" is item 0 in document 7 and item 3 in document 2, asking for
// document 2 gives 3 and asking for document 9 gives 0. An empty name matches unnamed targets of
// that kind.
int qbCrossReferenceTargets::Find(const wxString& name, int documentId, int kind) const
{
    int anywhere = -1;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const qbCrossReferenceTarget& item = m_items[i];
        if (item.m_kind != kind || item.m_name != name)
            continue;
        if (item.m_documentId == documentId)
            return static_cast<int>(i);
        if (anywhere < 0)
            anywhere = static_cast<int>(i);
    }
    return anywhere;
}
