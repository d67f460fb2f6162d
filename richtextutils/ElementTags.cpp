/*
 * Finds, copies, removes and adds the element tags and markers that lie as objects between the
 * text of a document. CopyElementContent and DeleteElementWithContent work on the stretch between
 * two tags, after SharedContainer has checked that both lie in the same container and in order.
 * AddMarkerSpans puts a numbered marker pair around each sentence, and RemoveMarkers takes markers
 * out again. Each tag takes up one position, so both keep the caret and the selection on the same
 * text by counting the tags before them. Objects are gathered before the tree is changed.
 */
#include "richtextutils/ElementTags.h"

#include "richtextutils/ContainerText.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/intl.h>

#include <wx/richtext/richtextctrl.h>

#include <vector>

namespace {

const wxChar* const kYes = wxS("yes");

// A tag is a field with three matching properties. A missing property reads as an empty string and
// so fails the comparison, and the tag name must match in upper and lower case.
bool IsElementTagOf(wxRichTextObject* object, const wxString& tag, bool start)
{
    if (!wxDynamicCast(object, wxRichTextField))
        return false;
    const wxRichTextProperties& properties = object->GetProperties();
    return properties.GetPropertyString(wxS("object-name")) == wxS("element") &&
           properties.GetPropertyString(wxS("ActualTag")) == tag &&
           properties.GetPropertyString(start ? wxS("StartTag") : wxS("EndTag")) == kYes;
}

// The container both objects' paragraphs belong to; null when they are not suited to the operations.
wxRichTextParagraphLayoutBox* SharedContainer(wxRichTextObject* from, wxRichTextObject* to)
{
    // A field is a container of its own: the one it lies in is its parent's.
    if (!from || !to || !from->GetParent() || !to->GetParent() ||
        from->GetParent()->GetContainer() != to->GetParent()->GetContainer())
        return nullptr;
    // Both tags must lie directly in paragraphs, and both paragraphs directly in one container,
    // because the callers step through that container's children from one to the other.
    auto* first = wxDynamicCast(from->GetParent(), wxRichTextParagraph);
    auto* last = wxDynamicCast(to->GetParent(), wxRichTextParagraph);
    auto* container = first ? wxDynamicCast(first->GetParent(), wxRichTextParagraphLayoutBox) : nullptr;
    if (!container || !last || last->GetParent() != container)
        return nullptr;
    // An end before its start would take the walk on to the container's end.
    const int firstIndex = container->GetChildren().IndexOf(first);
    const int lastIndex = container->GetChildren().IndexOf(last);
    if (firstIndex > lastIndex)
        return nullptr;
    // Inside one paragraph the order of the two tags themselves decides.
    if (first == last && first->GetChildren().IndexOf(from) > first->GetChildren().IndexOf(to))
        return nullptr;
    return container;
}

} // namespace

// Looks at the paragraph's direct children only, not into boxes or tables inside it.
bool ParagraphHasElementTag(wxRichTextParagraph* paragraph, const wxString& tag, bool start)
{
    if (!paragraph)
        return false;
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        if (IsElementTagOf(child, tag, start))
            return true;
    }
    return false;
}

// The 0 leaves out the Descend flag that the other walks in this code pass, so objects in nested
// containers are not asked for.
bool ContainerHasElementTag(wxRichTextParagraphLayoutBox* container, const wxString& tag, bool start)
{
    wxRichTextObjectIterator it;
    if (!it.Init(container, 0))
        return false;
    for (bool more = it.FirstObject(); more; more = it.NextObject()) {
        if (IsElementTagOf(it.GetObject(), tag, start))
            return true;
    }
    return false;
}

// Copies what lies between the tags but not the tags. With paragraphs [a, from, b], [c] and [d,
// to, e] the destination gets [b], [c] and [d]. False means that the tags do not suit or that
// there is no destination; nothing has been added then.
bool CopyElementContent(wxRichTextObject* from, wxRichTextObject* to, wxRichTextParagraphLayoutBox* destination)
{
    wxRichTextParagraphLayoutBox* container = SharedContainer(from, to);
    if (!container || !destination)
        return false;
    wxRichTextObjectList::compatibility_iterator node = container->GetChildren().Find(from->GetParent());
    for (bool done = false; node && !done; node = node->GetNext()) {
        auto* source = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!source)
            continue;
        // The copy takes over the source's paragraph formatting, even when only a part of its
        // content is copied.
        auto* paragraph = new wxRichTextParagraph(destination, &source->GetAttributes());
        // In the first paragraph copying starts after the start object; in the last it stops before the
        // end object.
        bool copying = from->GetParent() != source;
        for (wxRichTextObject* child : source->GetChildren()) {
            if (child == from) {
                copying = true;
                continue;
            }
            if (child == to)
                break;
            // Cloning leaves the source as it was and gives the new paragraph objects of its own.
            if (copying)
                paragraph->AppendChild(child->Clone());
        }
        // Set after the children are copied, so the paragraph with the end tag is still handled
        // before the loop stops.
        done = to->GetParent() == source;
        // Paragraphs that end up empty or blank are not added. Such a one has to be deleted here,
        // because the destination has not taken it over.
        if (!paragraph->GetChildren().IsEmpty() && !IsBlankParagraph(paragraph))
            destination->AppendChild(paragraph);
        else
            delete paragraph;
    }
    // Appending does not number the positions, so the ranges are worked out once at the end.
    destination->UpdateRanges();
    return true;
}

// Unlike the copy, this takes the tags themselves too: [a, from, b], [c] and [d, to, e] leave [a]
// and [e] as two paragraphs, which are not joined.
bool DeleteElementWithContent(wxRichTextObject* from, wxRichTextObject* to, bool removeBlank)
{
    wxRichTextParagraphLayoutBox* container = SharedContainer(from, to);
    if (!container)
        return false;
    // Both objects go on the way: their paragraphs are noted first.
    wxRichTextObject* const fromParagraph = from->GetParent();
    wxRichTextObject* const toParagraph = to->GetParent();
    wxRichTextObjectList::compatibility_iterator node = container->GetChildren().Find(fromParagraph);
    for (bool done = false; node && !done;) {
        // The next node is fetched first, since removing the paragraph below also removes the node
        // it hangs on.
        wxRichTextObjectList::compatibility_iterator next = node->GetNext();
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph) {
            node = next;
            continue;
        }
        // From the start object on in its paragraph, up to the end object in the end's.
        bool deleting = fromParagraph != paragraph;
        // Children are collected first, because removing one while stepping through the list would
        // break the loop.
        std::vector<wxRichTextObject*> doomed;
        for (wxRichTextObject* child : paragraph->GetChildren()) {
            if (child == from)
                deleting = true;
            if (deleting)
                doomed.push_back(child);
            if (child == to)
                break;
        }
        // Compares noted addresses only. Asking the end tag for its parent would fail after the
        // removal below.
        done = toParagraph == paragraph;
        for (wxRichTextObject* child : doomed)
            paragraph->RemoveChild(child, true);
        // An emptied paragraph goes in any case. One left with just blank content goes only when
        // the caller asks for it.
        if (paragraph->GetChildren().IsEmpty() || (removeBlank && IsBlankParagraph(paragraph)))
            container->RemoveChild(paragraph, true);
        node = next;
    }
    container->UpdateRanges();
    container->Invalidate(wxRICHTEXT_ALL);
    return true;
}

// Replaces the destination's content with a copy in which each tag that needs a partner has one.
// The document itself is not changed.
bool CopySelectionWithBalancedTags(wxRichTextCtrl* control, wxRichTextParagraphLayoutBox* destination)
{
    if (!control || !destination)
        return false;
    wxRichTextParagraphLayoutBox* source = control->GetFocusObject() ? control->GetFocusObject() : &control->GetBuffer();
    // Internal ranges: the last position is part of the range.
    wxRichTextRange range(control->GetInsertionPoint(), source->GetOwnRange().GetEnd());
    // Without a selection in this container the copy runs from the caret to the container's end.
    // GetRange gives the internal form, as the line above uses; GetSelectionRange would end one
    // position further.
    if (control->HasSelection() && control->GetSelection().GetContainer() == source)
        range = control->GetSelection().GetRange();
    destination->DeleteChildren();
    if (range.GetStart() <= range.GetEnd())
        source->CopyFragment(range, *destination);
    destination->UpdateRanges();

    // A selection may cut an element in two. The tags are collected first, so that each search for
    // a partner sees the complete copy and the walk is not disturbed by a removal.
    std::vector<wxRichTextObject*> unmatched;
    wxRichTextObjectIterator it;
    if (it.Init(destination, wxRichTextObjectIterator::Descend)) {
        for (bool more = it.FirstObject(); more; more = it.NextObject()) {
            wxRichTextObject* object = it.GetObject();
            if (!wxDynamicCast(object, wxRichTextField))
                continue;
            // An end tag needs its start, while a start tag needs its end only when its element
            // has one at all; a start tag without an end tag by nature is kept.
            if (IsElementEnd(object) && !FindStartTagById(object))
                unmatched.push_back(object);
            else if (IsElementStart(object) && ElementHasEndTag(object) && !FindEndTagById(object))
                unmatched.push_back(object);
        }
    }
    for (wxRichTextObject* object : unmatched) {
        if (auto* parent = wxDynamicCast(object->GetParent(), wxRichTextCompositeObject))
            parent->RemoveChild(object, true);
    }
    destination->UpdateRanges();
    return true;
}

// False means that the control or the "element" template is missing, with nothing changed. A
// document without sentences still gives true.
bool AddMarkerSpans(wxRichTextCtrl* control, const wxString& prefix)
{
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    auto* element =
        registry ? wxDynamicCast(registry->FindTemplate(wxS("element")), wxRichTextHTMLElementTemplate) : nullptr;
    if (!control || !element)
        return false;
    // Focus, caret and selection are noted now, because inserting moves the focus from box to box.
    wxRichTextParagraphLayoutBox* focus = control->GetFocusObject() ? control->GetFocusObject() : &control->GetBuffer();
    long caret = control->GetInsertionPoint();
    const bool hadSelection = control->HasSelection();
    wxRichTextRange selection = hadSelection ? control->GetSelectionRange() : wxRichTextRange(-1, -1);
    if (control->GetCaret())
        control->GetCaret()->Hide();
    // Nothing returns between here and Thaw, which a new early exit would have to respect, or the
    // control would stay frozen.
    control->Freeze();

    // The boxes are listed before the first insertion, since each inserted tag alters the tree
    // being walked.
    std::vector<wxRichTextParagraphLayoutBox*> boxes;
    wxRichTextObjectIterator walk;
    walk.Init(&control->GetBuffer(), wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstBox(); on; on = walk.NextBox())
        if (auto* box = wxDynamicCast(walk.GetObject(), wxRichTextParagraphLayoutBox))
            boxes.push_back(box);
    // Runs on over all boxes, so the ids are the prefix followed by 1, 2, 3 and so on, without a
    // repeat within one call.
    long number = 0;
    for (wxRichTextParagraphLayoutBox* box : boxes) {
        int inBox = 0;
        for (size_t i = 0; i < box->GetChildCount(); ++i) {
            auto* paragraph = wxDynamicCast(box->GetChild(i), wxRichTextParagraph);
            if (!paragraph)
                continue;
            std::vector<wxRichTextRange> sentences;
            // Read once per paragraph, before it has new tags, so the later sentences must be
            // shifted below.
            GetParagraphTextRanges(sentences, paragraph, false, wxRichTextRange(-1, -1));
            int inParagraph = 0;
            for (const wxRichTextRange& sentence : sentences) {
                wxRichTextProperties properties;
                // The value "marker" under "object-name" is what RemoveMarkers looks for.
                for (const wxChar* name : {wxS("object-name"), wxS("Tag"), wxS("FieldObjectNameOverride"), wxS("ActualTag")})
                    properties.SetProperty(name, wxString(wxS("marker")));
                properties.SetProperty(wxS("Id"), prefix + wxString::Format(wxS("%ld"), ++number));
                // The positions count within this box, while the insertion is given only the
                // control, so the control has to be focused on the box.
                control->SetFocusObject(box, true);
                // The undo step opens with the first sentence, so a box without sentences leaves
                // none. Each box gets a step of its own.
                if (inBox++ == 0)
                    control->BeginBatchUndo(_("Add Spans"));
                // Each span already added in the paragraph put two tags before this sentence.
                const long start = sentence.GetStart() + 2 * inParagraph;
                const long end = sentence.GetEnd() + 1 + 2 * inParagraph;
                element->InsertElement(control, wxRichTextRange(start, end), properties, wxRichTextAttr());
                ++inParagraph;
                if (box == focus) {
                    // The start tag went in at start, then the end tag behind the sentence; a tag at the
                    // caret goes before it, one at the selection's end stays outside the selection.
                    for (const long tag : {start, end + 1}) {
                        // With tags at 0 and 11, a caret at 5 moves to 6 and stays there, because
                        // 11 lies behind it.
                        if (tag <= caret)
                            ++caret;
                        if (hadSelection) {
                            // A selection of 0 to 10 over the first sentence becomes 1 to 11 with
                            // the tag at 0. The tag at 11 then changes neither end, so the same
                            // words stay selected.
                            const long from = selection.GetStart() + (tag <= selection.GetStart() ? 1 : 0);
                            const long to = selection.GetEnd() + (tag < selection.GetEnd() ? 1 : 0);
                            selection.SetRange(from, to);
                        }
                    }
                }
            }
        }
        // Matches the opening test above, so that a step is closed only when one was opened.
        if (inBox > 0)
            control->EndBatchUndo();
    }
    control->Thaw();
    if (control->GetCaret())
        control->GetCaret()->Show();
    // The focus goes back first, because the caret and selection positions count within the
    // focused container.
    wxRichTextParagraphLayoutBox* now = control->GetFocusObject() ? control->GetFocusObject() : &control->GetBuffer();
    if (now != focus)
        control->SetFocusObject(focus, true);
    control->SetInsertionPoint(caret);
    // Last of the three, because setting the insertion point drops the selection.
    if (hadSelection)
        control->SetSelectionRange(selection);
    return true;
}

// Returns the number of markers taken out. The control may be null; then only the container is
// changed and no caret or selection is followed.
int RemoveMarkers(wxRichTextParagraphLayoutBox* container, wxRichTextCtrl* control)
{
    wxRichTextParagraphLayoutBox* focus = nullptr;
    long caret = 0;
    // A start of -2 stands for no selection in the tests below.
    wxRichTextRange selection(-2, -2);
    if (control) {
        focus = control->GetFocusObject() ? control->GetFocusObject() : &control->GetBuffer();
        caret = control->GetInsertionPoint();
        if (control->HasSelection())
            selection = control->GetSelectionRange();
    }
    // Positions are those before any removal: the objects are gathered first.
    std::vector<wxRichTextObject*> markers;
    wxRichTextObjectIterator it;
    if (it.Init(container, wxRichTextObjectIterator::Descend)) {
        for (bool more = it.FirstObject(); more; more = it.NextObject()) {
            if (it.GetObject()->GetProperties().GetPropertyString(wxS("object-name")) == wxS("marker"))
                markers.push_back(it.GetObject());
        }
    }
    // These stay fixed while caret and selection are counted down, so that each marker is compared
    // with the place they had at the beginning.
    const long noted = caret;
    const wxRichTextRange notedSelection = selection;
    int count = 0;
    for (wxRichTextObject* marker : markers) {
        // Only a marker in a paragraph of the focused container shifts the caret. One inside a
        // nested box counts in that box's own positions.
        if (control && marker->GetParent() && marker->GetParent()->GetContainer() == focus) {
            // Compared with where the caret and selection were: the positions are the old ones too.
            const long position = marker->GetRange().GetStart();
            // With markers at 0 and 11, a caret at 6 goes back to 5, the reverse of what
            // AddMarkerSpans does.
            if (position < noted)
                --caret;
            if (selection.GetStart() != -2) {
                // A marker before the selection moves both ends, and one inside it only the end. A
                // selection of 1 to 11 with markers at 0 and 11 becomes 0 to 10.
                if (position < notedSelection.GetStart())
                    selection.SetRange(selection.GetStart() - 1, selection.GetEnd() - 1);
                else if (position < notedSelection.GetEnd())
                    selection.SetEnd(selection.GetEnd() - 1);
            }
        }
        auto* parent = wxDynamicCast(marker->GetParent(), wxRichTextCompositeObject);
        if (!parent)
            continue;
        parent->RemoveChild(marker, true);
        ++count;
    }
    // Done once after the loop. Updating after each removal would renumber the remaining markers,
    // and their positions would no longer fit the noted ones.
    if (container) {
        container->UpdateRanges();
        container->Invalidate(wxRICHTEXT_ALL);
    }
    if (control) {
        // The caret is placed by the layout: it must know the objects are gone.
        control->LayoutContent();
        wxRichTextParagraphLayoutBox* now = control->GetFocusObject() ? control->GetFocusObject() : &control->GetBuffer();
        if (now != focus)
            control->SetFocusObject(focus, true);
        // Follows the same order as in AddMarkerSpans: focus, caret, then selection.
        control->SetInsertionPoint(caret);
        if (selection.GetStart() != -2)
            control->SetSelectionRange(selection);
    }
    return count;
}
