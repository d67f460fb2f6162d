/*
 * Walks a rich text tree in document order, parents before their children, and adds helpers for
 * siblings, paragraphs and cloning. FindNextNode makes the single step; the searches for objects,
 * paragraphs and boxes repeat it until a node fits. Init sets the root, a First call starts a walk
 * and the matching Next calls continue it. The kinds of walk share m_current, m_next and m_path,
 * so one iterator serves one walk at a time.
 */
#include "richtextutils/wxRichTextObjectIterator.h"

#include "richtextutils/wxRichTextCtrlEx.h"

#include <wx/richtext/richtextctrl.h>

#include <algorithm>
#include <vector>

namespace {

// The node is empty for null, for an object without a composite parent and for one missing from
// its parent's list, so callers test it before use.
wxRichTextObjectList::compatibility_iterator NodeInParent(wxRichTextObject* object)
{
    auto* parent = object ? wxDynamicCast(object->GetParent(), wxRichTextCompositeObject) : nullptr;
    if (!parent)
        return wxRichTextObjectList::compatibility_iterator();
    return parent->GetChildren().Find(object);
}

bool IsInside(wxRichTextObject* object, wxRichTextObject* ancestor)
{
    for (wxRichTextObject* parent = object ? object->GetParent() : nullptr; parent;
         parent = parent->GetParent())
        if (parent == ancestor)
            return true;
    return false;
}

} // namespace

bool wxRichTextObjectIterator::Init(wxRichTextObject* root, int flags)
{
    m_root = root;
    m_flags = flags;
    m_current = m_next = nullptr;
    m_path.clear();
    return root != nullptr;
}

bool wxRichTextObjectIterator::Reset(int flags)
{
    if (!m_root)
        return false;
    m_flags = flags;
    m_current = m_next = nullptr;
    m_path.clear();
    return true;
}

namespace {

size_t ChildCount(wxRichTextObject* object)
{
    auto* composite = wxDynamicCast(object, wxRichTextCompositeObject);
    return composite ? composite->GetChildren().GetCount() : 0;
}

} // namespace

// Rebuilds m_path, the chain of places from the root's child down to the object. It is gathered
// from the object upwards, hence the reversal, and leaves out the root itself. Each place records
// the sibling count, by which RefreshPath notices a changed list.
void wxRichTextObjectIterator::LocatePath(wxRichTextObject* object) const
{
    m_path.clear();
    for (wxRichTextObject* up = object; up && up != m_root; up = up->GetParent())
        m_path.push_back({up, NodeInParent(up), ChildCount(up->GetParent())});
    std::reverse(m_path.begin(), m_path.end());
}

// Tells whether m_path still leads to the object, mending it where siblings were added or removed.
// On false, FindNextNode builds the path anew.
bool wxRichTextObjectIterator::RefreshPath(wxRichTextObject* object) const
{
    if (m_path.empty() || m_path.back().object != object)
        return false;
    // From the object outwards, so that only objects still holding a live object are read: a container
    // the object left may be gone.
    for (size_t level = m_path.size(); level-- > 0;) {
        wxRichTextObject* parent = level ? m_path[level - 1].object : m_root;
        if (m_path[level].object->GetParent() != parent)
            return false;
    }
    wxRichTextObject* parent = m_root;
    for (Place& place : m_path) {
        const size_t siblings = ChildCount(parent);
        // With a different count the stored node may be gone, so it is looked up again before
        // anything reads it.
        if (siblings != place.siblings) {
            place.node = NodeInParent(place.object);
            place.siblings = siblings;
        }
        if (!place.node || place.node->GetData() != place.object)
            return false;
        parent = place.object;
    }
    return true;
}

wxRichTextObject* wxRichTextObjectIterator::FindNextNode(wxRichTextObject* object) const
{
    if (!object)
        return nullptr;
    // Looking an object up in its parent's list costs the length of the list: done once per walk, not
    // once per step, or a walk of a long flat section would take the square of its length.
    if (object == m_root)
        m_path.clear();
    else if (!RefreshPath(object))
        LocatePath(object);
    // Without Descend, a top-level object such as a text box is still returned but not entered.
    // The root is entered regardless, or no walk could start.
    if ((m_flags & Descend) || object == m_root || !object->IsTopLevel()) {
        auto* composite = wxDynamicCast(object, wxRichTextCompositeObject);
        if (composite && !composite->GetChildren().IsEmpty()) {
            auto first = composite->GetChildren().GetFirst();
            m_path.push_back({first->GetData(), first, composite->GetChildren().GetCount()});
            return first->GetData();
        }
    }
    // No children to enter: take the next sibling, or climb until an ancestor has one. After the
    // last child of a paragraph, its place is dropped and the following paragraph comes next. An
    // empty path means the walk is over.
    while (!m_path.empty()) {
        Place& place = m_path.back();
        if (place.node && place.node->GetNext()) {
            place.node = place.node->GetNext();
            place.object = place.node->GetData();
            return place.object;
        }
        m_path.pop_back();
    }
    return nullptr;
}

wxRichTextObject* wxRichTextObjectIterator::FindNextObject(wxRichTextObject* object) const
{
    if (m_flags & AllObjects) {
        wxRichTextObject* next = FindNextNode(object);
        return next && next->GetParent() ? next : nullptr;
    }
    wxRichTextObject* next = FindNextNode(object);
    // Without AllObjects just the direct children of paragraphs count; paragraphs, cells and the
    // like are passed over, though the walk still goes through them.
    while (next && !wxDynamicCast(next->GetParent(), wxRichTextParagraph))
        next = FindNextNode(next);
    return next;
}

wxRichTextObject* wxRichTextObjectIterator::FindNextParagraph(wxRichTextObject* object) const
{
    wxRichTextObject* next = FindNextNode(object);
    while (next && !wxDynamicCast(next, wxRichTextParagraph))
        next = FindNextNode(next);
    return next;
}

wxRichTextObject* wxRichTextObjectIterator::FindNextBox(wxRichTextObject* object) const
{
    wxRichTextObject* next = FindNextNode(object);
    while (next && !(wxDynamicCast(next, wxRichTextParagraphLayoutBox) && next->AcceptsFocus()))
        next = FindNextNode(next);
    return next;
}

// Makes the object current and looks up its successor at once, so that the caller may remove the
// current one and still go on: in A, B, C, landing on A already stores B. False means the walk has
// ended.
bool wxRichTextObjectIterator::MoveTo(wxRichTextObject* object,
                                      wxRichTextObject* (wxRichTextObjectIterator::*step)(wxRichTextObject*)
                                          const)
{
    m_current = object;
    m_next = object ? (this->*step)(object) : nullptr;
    return m_current != nullptr;
}

bool wxRichTextObjectIterator::FirstParagraph()
{
    if (!m_root)
        return false;
    return MoveTo(FindNextParagraph(m_root), &wxRichTextObjectIterator::FindNextParagraph);
}

bool wxRichTextObjectIterator::NextParagraph()
{
    return MoveTo(m_next, &wxRichTextObjectIterator::FindNextParagraph);
}

bool wxRichTextObjectIterator::FirstObject(wxRichTextObject* start)
{
    if (!start && !m_root)
        return false;
    // Whatever happened to the document since the last walk, its positions are not trusted.
    m_path.clear();
    // A given start is taken as it is, without the test FindNextObject applies to later ones.
    return MoveTo(start ? start : FindNextObject(m_root), &wxRichTextObjectIterator::FindNextObject);
}

bool wxRichTextObjectIterator::NextObject()
{
    return MoveTo(m_next, &wxRichTextObjectIterator::FindNextObject);
}

bool wxRichTextObjectIterator::FirstBox()
{
    // The root itself is the first box, and it is not asked whether it accepts focus.
    return MoveTo(m_root, &wxRichTextObjectIterator::FindNextBox);
}

bool wxRichTextObjectIterator::NextBox()
{
    return MoveTo(m_next, &wxRichTextObjectIterator::FindNextBox);
}

wxRichTextParagraph* wxRichTextObjectIterator::GetParagraph() const
{
    return wxDynamicCast(m_current, wxRichTextParagraph);
}

wxRichTextParagraphLayoutBox* wxRichTextObjectIterator::GetParagraphLayoutBox() const
{
    return wxDynamicCast(m_current, wxRichTextParagraphLayoutBox);
}

wxRichTextParagraph* wxRichTextObjectIterator::GetNextParagraph() const
{
    return wxDynamicCast(m_next, wxRichTextParagraph);
}

bool wxRichTextObjectIterator::IsParagraph() const
{
    return GetParagraph() != nullptr;
}

bool wxRichTextObjectIterator::IsInlineObject() const
{
    // Under AllObjects paragraphs count here as well, in step with what FindNextObject then
    // returns.
    return m_current && ((m_flags & AllObjects) || !wxDynamicCast(m_current, wxRichTextParagraph));
}

bool wxRichTextObjectIterator::IsTopLevel() const
{
    return m_current && m_current->IsTopLevel();
}

// Leaves m_next as found earlier, so that object must not lie inside the one deleted. Afterwards
// there is no current object until the next move.
bool wxRichTextObjectIterator::DeleteCurrent()
{
    if (!m_current)
        return false;
    // Objects are reference counted: dereferencing deletes the object unless someone else holds it.
    if (auto* parent = wxDynamicCast(m_current->GetParent(), wxRichTextCompositeObject))
        parent->RemoveChild(m_current, true);
    else
        m_current->Dereference();
    m_current = nullptr;
    return true;
}

bool wxRichTextObjectIterator::DeleteCurrentParagraph()
{
    // With Descend, the paragraph found in advance may sit in a text box inside the one being
    // deleted and would go with it, so the search moves on to the first paragraph outside. This
    // has to happen while the current paragraph still exists, as the search starts from it.
    if ((m_flags & Descend) && m_current) {
        wxRichTextObject* next = FindNextParagraph(m_current);
        while (next && IsInside(next, m_current))
            next = FindNextParagraph(next);
        m_next = next;
    }
    return DeleteCurrent();
}

wxRichTextParagraph* GetFirstParagraph(wxRichTextCompositeObject* container)
{
    if (!container || container->GetChildren().IsEmpty())
        return nullptr;
    // Only the first child is looked at: when it is something else, the answer is null even if a
    // paragraph follows.
    return wxDynamicCast(container->GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
}

wxRichTextParagraph* GetLastParagraph(wxRichTextCompositeObject* container)
{
    if (!container || container->GetChildren().IsEmpty())
        return nullptr;
    return wxDynamicCast(container->GetChildren().GetLast()->GetData(), wxRichTextParagraph);
}

wxRichTextParagraph* GetControlParagraphAtPosition(wxRichTextCtrl* control, long position, bool caretPosition)
{
    return wxRichTextCtrlEx::GetParagraphAtPosition(control, position, caretPosition);
}

wxRichTextObject* GetNextSiblingObject(wxRichTextObject* object)
{
    auto node = NodeInParent(object);
    return node && node->GetNext() ? node->GetNext()->GetData() : nullptr;
}

wxRichTextObject* GetPreviousSiblingObject(wxRichTextObject* object)
{
    auto node = NodeInParent(object);
    return node && node->GetPrevious() ? node->GetPrevious()->GetData() : nullptr;
}

wxRichTextParagraph* GetTopLevelParagraph(wxRichTextObject* object)
{
    for (; object; object = object->GetParent()) {
        auto* paragraph = wxDynamicCast(object, wxRichTextParagraph);
        // The paragraph's container must have no parent itself. From text in a text box, the box's
        // own paragraph fails this test and the climb goes on to the paragraph holding the box.
        if (paragraph && paragraph->GetParent() && !paragraph->GetParent()->GetParent())
            return paragraph;
    }
    return nullptr;
}

bool AppendClonedChildren(wxRichTextCompositeObject* source, wxRichTextCompositeObject* destination)
{
    return InsertClonedChildren(source, destination, nullptr);
}

bool InsertClonedChildren(wxRichTextCompositeObject* source, wxRichTextCompositeObject* destination,
                          wxRichTextObject* before)
{
    if (!source || !destination)
        return false;
    // A sibling that is not a direct child of the destination is ignored, and the clones go to the
    // end.
    if (before && !destination->GetChildren().Find(before))
        before = nullptr;
    // Cloned before inserting, so that copying a composite into itself copies each child once.
    std::vector<wxRichTextObject*> clones;
    clones.reserve(source->GetChildCount());
    for (auto node = source->GetChildren().GetFirst(); node; node = node->GetNext())
        clones.push_back(node->GetData()->Clone());
    // Inserting each clone before the same sibling keeps their order: a and b put before x give a,
    // b, x.
    for (wxRichTextObject* clone : clones) {
        if (before)
            destination->InsertChild(clone, before);
        else
            destination->AppendChild(clone);
    }
    return true;
}
