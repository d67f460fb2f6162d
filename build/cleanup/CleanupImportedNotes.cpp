// Notes of an HTML export from a layout program arrive as paragraphs anchored "footnote-N" at the end
// of the text, each linking back to a "…footnote…backlink…" anchor at its reference. The pass
// gathers those paragraphs as notes and puts a real footnote where each reference was.

#include "build/cleanup/CleanupPasses.h"
#include "foundation/wxStringMatch.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/richtext/richtextbuffer.h>

namespace qbCleanupPasses {

namespace {

// Turns linked note paragraphs into footnote objects in two stages. The first scans the
// container's direct children, takes each recognised note out of the text into a local array of
// records, and stores with it the name of its anchor and of the anchor it links back to. The
// second goes through the paragraphs that are left, nested ones included, and looks up back-link
// names in that array. The order matters, since a reference is replaced only when its record
// already exists. The result counts the references replaced.
wxString BookmarkOf(wxRichTextObject* object)
{
    if (!object || !IsBookmarkLink(object))
        return wxString();
    return MakeLinkSpecFromObject(object).GetBookmark();
}

// Empty plain-text runs are discounted so that an anchor padded with them still counts as alone in
// its paragraph.
bool IsEmptyChild(wxRichTextObject* object)
{
    auto* text = wxDynamicCast(object, wxRichTextPlainText);
    return text && text->GetText().empty();
}

// A footnote object made from the record, carrying the attributes of the text it replaces.
wxRichTextObject* MakeFootnote(const wxRichTextFootnote& record, const wxRichTextAttr& attributes)
{
    wxRichTextSpecialObject special;
    special.SetTemplateName("footnote");
    record.WriteToObject(special);
    // The registered template gets the first chance to build the object. With no current registry,
    // no such template or no object created, a plain field carries the record's data instead, so
    // the caller gets an object in each case.
    if (wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent())
        if (wxRichTextSpecialObjectTemplate* footnote = registry->FindTemplate("footnote"))
            if (wxRichTextObject* object = footnote->CreateObject(special, attributes))
                return object;
    auto* field = new wxRichTextField("footnote");
    field->SetAttributes(attributes);
    special.StoreInObject(field, true);
    return field;
}

// Puts the new object where the old one was; the old one is deleted.
void ReplaceChild(wxRichTextCompositeObject* parent, wxRichTextObject* old, wxRichTextObject* replacement)
{
    replacement->SetParent(parent);
    parent->InsertChild(replacement, old);
    parent->RemoveChild(old, true);
}

// A paragraph with the model's formatting holding copies of the children after `after`.
wxRichTextParagraph* CopyTail(wxRichTextParagraph* paragraph, wxRichTextObject* after, wxRichTextParagraphLayoutBox* into)
{
    auto* copy = new wxRichTextParagraph(into, &paragraph->GetAttributes());
    // With a null `after` every child is copied; otherwise copying starts one past it. For
    // children anchor, link, text and `after` set to the link, the copy holds just the text.
    bool copying = after == nullptr;
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        if (copying) {
            wxRichTextObject* clone = child->Clone();
            clone->SetParent(copy);
            copy->AppendChild(clone);
        }
        if (child == after)
            copying = true;
    }
    return copy;
}

} // namespace

int ConvertBookmarksToFootnotes(wxRichTextParagraphLayoutBox* container)
{
    wxRichTextFootnoteArray notes;
    const wxStringMatch noteName("footnote-*");

    // The notes: paragraphs anchored "footnote-…" and the paragraphs of the same style that follow.
    wxRichTextObjectList& children = container->GetChildren();
    for (auto node = children.GetFirst(); node;) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph) {
            node = node->GetNext();
            continue;
        }
        std::vector<wxRichTextObject*> filled;
        for (wxRichTextObject* child : paragraph->GetChildren())
            if (!IsEmptyChild(child))
                filled.push_back(child);
        // An anchor alone in its paragraph belongs to the paragraph after it.
        if (filled.size() == 1 && IsSpecialObject(filled[0]) && noteName.Matches(BookmarkOf(filled[0])) &&
            node->GetNext()) {
            auto* next = wxDynamicCast(node->GetNext()->GetData(), wxRichTextParagraph);
            if (next) {
                wxRichTextObject* anchor = filled[0];
                paragraph->RemoveChild(anchor, false);
                anchor->SetParent(next);
                if (next->GetChildCount() > 0)
                    next->InsertChild(anchor, next->GetChild(0));
                else
                    next->AppendChild(anchor);
                // The successor is read before the removal frees this node. The loop then resumes
                // at the paragraph that now starts with the anchor, and the tests below can
                // recognise it as a note.
                auto following = node->GetNext();
                container->RemoveChild(paragraph, true);
                node = following;
                continue;
            }
        }

        wxRichTextObject* first = paragraph->GetChildCount() > 0 ? paragraph->GetChild(0) : nullptr;
        const wxString id = paragraph->GetProperties().GetPropertyString("Id");
        const bool fromId = noteName.Matches(id);
        // The name may come from the paragraph's own Id or from an anchor as its first child. This
        // decides where the link back is expected: first child in the former case, second in the
        // latter.
        const wxString name = fromId ? id : BookmarkOf(first);
        if (name.empty() || !noteName.Matches(name)) {
            node = node->GetNext();
            continue;
        }
        wxRichTextObject* reference = first;
        if (!fromId && paragraph->GetChildCount() > 1)
            reference = paragraph->GetChild(1);
        wxString backLink;
        if (reference) {
            const wxString target = MakeLinkSpecFromObject(reference).GetTarget();
            const int at = target.Find("footnote");
            // A target such as "text.html#footnote-3-backlink" is cut to "footnote-3-backlink",
            // the bare form that references are looked up by below. When the pattern does not
            // match, the record keeps an empty back link.
            if (!target.empty() && MatchesWildcard("*footnote*backlink*", target) && at != wxNOT_FOUND)
                backLink = target.Mid(static_cast<size_t>(at));
        }
        wxRichTextFootnote record;
        record.m_bookmark1 = backLink;
        record.m_bookmark2 = name;
        wxRichTextParagraphLayoutBox& content = record.GetContent();
        content.AppendChild(CopyTail(paragraph, reference, &content));

        const wxString style = paragraph->GetAttributes().GetParagraphStyleName();
        auto next = node->GetNext();
        container->RemoveChild(paragraph, true);
        while (next) {
            auto* more = wxDynamicCast(next->GetData(), wxRichTextParagraph);
            // A note runs on until a paragraph has another style, a footnote Id of its own or an
            // anchor as first child. That paragraph is not absorbed, and the outer loop resumes at
            // it, so a note directly after this one is still found.
            if (!more || more->GetAttributes().GetParagraphStyleName() != style ||
                MatchesWildcard("footnote*", more->GetProperties().GetPropertyString("Id")) ||
                (more->GetChildCount() > 0 && !BookmarkOf(more->GetChild(0)).empty()))
                break;
            content.AppendChild(CopyTail(more, nullptr, &content));
            auto after = next->GetNext();
            container->RemoveChild(more, true);
            next = after;
        }
        content.UpdateRanges();
        notes.Add(record);
        node = next;
    }
    if (notes.IsEmpty())
        return 0;

    // The references: a back-link span around the reference link, or a back-link anchor before it.
    int changes = 0;
    // The paragraphs are listed before any edit, so the iterator does not have to walk over
    // children that are being replaced.
    std::vector<wxRichTextParagraph*> paragraphs;
    wxRichTextObjectIterator walk;
    walk.Init(container, wxRichTextObjectIterator::Descend);
    for (walk.FirstParagraph(); walk.IsParagraph(); walk.NextParagraph())
        paragraphs.push_back(walk.GetParagraph());
    for (wxRichTextParagraph* paragraph : paragraphs) {
        for (auto node = paragraph->GetChildren().GetFirst(); node;) {
            wxRichTextObject* child = node->GetData();
            auto nextNode = node->GetNext();
            wxRichTextObject* sibling = nextNode ? nextNode->GetData() : nullptr;
            const wxRichTextProperties& properties = child->GetProperties();
            if (wxDynamicCast(child, wxRichTextField) && properties.GetPropertyString("ActualTag") == "span" &&
                properties.GetPropertyString("StartTag") == "yes" &&
                MatchesWildcard("footnote*backlink*", properties.GetPropertyString("Id")) && sibling) {
                // The closing tag is located while the opening one is still in place, since the
                // search starts from it. A closing tag directly after the opening one means the
                // span holds nothing to replace.
                wxRichTextField* end = FindMatchingEndTag(child);
                const int index = notes.FindByBookmark(properties.GetPropertyString("Id"));
                if (end && end != sibling && sibling->GetAttributes().HasURL() && index >= 0) {
                    auto* parent = wxDynamicCast(end->GetParent(), wxRichTextCompositeObject);
                    if (parent)
                        parent->RemoveChild(end, true);
                    paragraph->RemoveChild(child, true);
                    // The footnote must be built before the link is replaced, because it takes its
                    // attributes from the link that `ReplaceChild` deletes.
                    wxRichTextObject* footnote = MakeFootnote(notes[index], sibling->GetAttributes());
                    ReplaceChild(paragraph, sibling, footnote);
                    ++changes;
                    // Go on after the new footnote.
                    node = paragraph->GetChildren().Find(footnote);
                    node = node ? node->GetNext() : nullptr;
                    continue;
                }
            } else if (MatchesWildcard("footnote*backlink*", BookmarkOf(child))) {
                const int index = notes.FindByBookmark(BookmarkOf(child));
                if (index >= 0 && sibling) {
                    // Here the anchor stands before the reference and has no closing tag to
                    // remove; the object after it is replaced whatever its kind. With no object
                    // after it, the anchor stays.
                    paragraph->RemoveChild(child, true);
                    wxRichTextObject* footnote = MakeFootnote(notes[index], sibling->GetAttributes());
                    ReplaceChild(paragraph, sibling, footnote);
                    ++changes;
                    node = paragraph->GetChildren().Find(footnote);
                    node = node ? node->GetNext() : nullptr;
                    continue;
                }
            }
            node = nextNode;
        }
    }
    container->UpdateRanges();
    return changes;
}

} // namespace qbCleanupPasses
