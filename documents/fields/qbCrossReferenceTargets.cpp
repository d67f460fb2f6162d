#include "documents/fields/qbCrossReferenceTargets.h"

#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/richtext/richtextbuffer.h>

#include <set>
#include <utility>

namespace {

// The paragraph of the container itself that holds the object, however deep it lies.
int TopLevelIndex(wxRichTextParagraphLayoutBox& container, wxRichTextObject* object)
{
    while (object && object->GetParent() != &container)
        object = object->GetParent();
    if (!object)
        return -1;
    const int index = container.GetChildren().IndexOf(object);
    return index == wxNOT_FOUND ? -1 : index;
}

wxString PlainParagraphText(wxRichTextParagraph* paragraph)
{
    return paragraph ? paragraph->GetTextForRange(paragraph->GetRange()) : wxString();
}

// The names a reader can be sent to at the object, with their kinds: the bookmark part of its link
// (bookmark objects and bookmarked runs of text), its "Id" (paragraphs and objects named as targets),
// and a reference mark's name on its start object.
std::vector<std::pair<wxString, int>> AnchorNames(wxRichTextObject* object)
{
    std::vector<std::pair<wxString, int>> names;
    if (IsSpecialObject(object, "ref")) {
        const wxString id = object->GetProperties().GetPropertyString("Id");
        if (!IsElementEnd(object) && !id.empty())
            names.emplace_back(id, qbCrossReferenceTarget::ReferenceMark);
        return names;
    }
    // Fields that link (sequences, cross-references) name their own target, not a place of theirs.
    const bool linkingField = wxDynamicCast(object, wxRichTextField) && !IsSpecialObject(object, "bookmark");
    const wxString url = linkingField ? wxString() : GetObjectURL(object);
    const wxString bookmark = url.empty() ? wxString() : wxRichTextLinkSpec(url).GetBookmark();
    if (!bookmark.empty())
        names.emplace_back(bookmark, qbCrossReferenceTarget::Bookmark);
    const wxString id = object->GetProperties().GetPropertyString("Id");
    if (!id.empty() && id != bookmark)
        names.emplace_back(id, qbCrossReferenceTarget::Bookmark);
    return names;
}

} // namespace

void qbCrossReferenceTargets::Clear()
{
    m_items.clear();
    m_documentIds.clear();
}

void qbCrossReferenceTargets::ScanText(wxRichTextParagraphLayoutBox& container, int documentId,
                                     const wxRichTextOutlineStyle* outline, int kinds)
{
    wxRichTextParagraph* headingParagraph = nullptr;
    size_t headingItem = 0;
    // A bookmark over text split into runs of different formatting is one target.
    std::set<std::pair<wxString, int>> listed;
    auto addAnchors = [&](wxRichTextObject* object, wxRichTextParagraph* paragraph) {
        for (const auto& [name, kind] : AnchorNames(object)) {
            // The first anchor inside a heading is what a reference to the heading names.
            if (headingParagraph && paragraph == headingParagraph && m_items[headingItem].m_name.empty())
                m_items[headingItem].m_name = name;
            if (!(kinds & ScanBookmarks) || !listed.emplace(name, kind).second)
                continue;
            qbCrossReferenceTarget anchor;
            anchor.m_kind = kind;
            anchor.m_name = name;
            anchor.m_text = PlainParagraphText(paragraph);
            anchor.m_documentId = documentId;
            anchor.m_paragraph = TopLevelIndex(container, object);
            if (headingParagraph && paragraph == headingParagraph) {
                anchor.m_level = m_items[headingItem].m_level;
                anchor.m_number = m_items[headingItem].m_number;
            }
            m_items.push_back(anchor);
        }
    };
    wxRichTextObjectIterator walk;
    walk.Init(&container, wxRichTextObjectIterator::Descend | wxRichTextObjectIterator::AllObjects);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject()) {
        wxRichTextObject* object = walk.GetObject();
        if (auto* paragraph = wxDynamicCast(object, wxRichTextParagraph)) {
            headingParagraph = nullptr;
            const int level =
                outline ? outline->FindLevelForStyle(paragraph->GetAttributes().GetParagraphStyleName()) : -1;
            const wxString text = PlainParagraphText(paragraph);
            if (level >= 0 && (kinds & ScanHeadings) && !wxString(text).Strip(wxString::both).empty()) {
                qbCrossReferenceTarget heading;
                heading.m_kind = qbCrossReferenceTarget::NumberedHeading;
                heading.m_text = text;
                heading.m_number = paragraph->GetAttributes().GetBulletText();
                heading.m_documentId = documentId;
                heading.m_paragraph = TopLevelIndex(container, paragraph);
                heading.m_level = level;
                headingParagraph = paragraph;
                headingItem = m_items.size();
                m_items.push_back(heading);
            }
            addAnchors(paragraph, paragraph);
            continue;
        }
        auto* paragraph = wxDynamicCast(object->GetParent(), wxRichTextParagraph);
        if (!AnchorNames(object).empty()) {
            addAnchors(object, paragraph);
            continue;
        }
        auto* field = wxDynamicCast(object, wxRichTextField);
        if (!field || !(kinds & ScanFields))
            continue;
        const wxRichTextProperties& properties = field->GetProperties();
        const bool sequence = field->GetFieldType() == "sequence";
        const wxString fieldName = properties.GetPropertyString("Field-Name");
        if (!sequence && fieldName.empty())
            continue;
        qbCrossReferenceTarget item;
        item.m_kind = sequence ? qbCrossReferenceTarget::SequenceField : qbCrossReferenceTarget::NamedField;
        item.m_name = fieldName;
        item.m_documentId = documentId;
        item.m_paragraph = TopLevelIndex(container, object);
        if (sequence) {
            item.m_category = properties.GetPropertyString("Field-Category");
            item.m_number = properties.GetPropertyString("Field-Value");
            item.m_text = PlainParagraphText(paragraph).Strip(wxString::both);
        } else {
            item.m_text = properties.GetPropertyString("Field-Value");
        }
        m_items.push_back(item);
    }
}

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
