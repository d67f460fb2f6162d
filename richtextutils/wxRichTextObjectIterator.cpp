#include "richtextutils/wxRichTextObjectIterator.h"

#include "richtextutils/wxRichTextCtrlEx.h"

#include <wx/richtext/richtextctrl.h>

#include <vector>

namespace {

wxRichTextObject* FirstChild(wxRichTextObject* object)
{
    auto* composite = wxDynamicCast(object, wxRichTextCompositeObject);
    if (!composite || composite->GetChildren().IsEmpty())
        return nullptr;
    return composite->GetChildren().GetFirst()->GetData();
}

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
    return root != nullptr;
}

bool wxRichTextObjectIterator::Reset(int flags)
{
    if (!m_root)
        return false;
    m_flags = flags;
    m_current = m_next = nullptr;
    return true;
}

wxRichTextObject* wxRichTextObjectIterator::FindNextNode(wxRichTextObject* object) const
{
    if (!object)
        return nullptr;
    if ((m_flags & Descend) || object == m_root || !object->IsTopLevel())
        if (wxRichTextObject* child = FirstChild(object))
            return child;
    for (wxRichTextObject* up = object; up; up = up->GetParent()) {
        if (up == m_root)
            return nullptr;
        if (auto node = NodeInParent(up); node && node->GetNext())
            return node->GetNext()->GetData();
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
    return MoveTo(start ? start : FindNextObject(m_root), &wxRichTextObjectIterator::FindNextObject);
}

bool wxRichTextObjectIterator::NextObject()
{
    return MoveTo(m_next, &wxRichTextObjectIterator::FindNextObject);
}

bool wxRichTextObjectIterator::FirstBox()
{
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
    return m_current && ((m_flags & AllObjects) || !wxDynamicCast(m_current, wxRichTextParagraph));
}

bool wxRichTextObjectIterator::IsTopLevel() const
{
    return m_current && m_current->IsTopLevel();
}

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
    if (before && !destination->GetChildren().Find(before))
        before = nullptr;
    // Cloned before inserting, so that copying a composite into itself copies each child once.
    std::vector<wxRichTextObject*> clones;
    clones.reserve(source->GetChildCount());
    for (auto node = source->GetChildren().GetFirst(); node; node = node->GetNext())
        clones.push_back(node->GetData()->Clone());
    for (wxRichTextObject* clone : clones) {
        if (before)
            destination->InsertChild(clone, before);
        else
            destination->AppendChild(clone);
    }
    return true;
}
