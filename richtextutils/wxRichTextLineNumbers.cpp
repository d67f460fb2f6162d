/*
 * Numbers the direct children of a container and finds an object's number by walking up its
 * parents; separately, it describes an object's place as a dotted path of child indexes. The
 * numbering is keyed by object address, so Build must run again after children are added, removed
 * or replaced.
 */
#include "richtextutils/wxRichTextLineNumbers.h"

void wxRichTextLineNumbers::Build(wxRichTextCompositeObject* container)
{
    m_numbers.clear();
    m_count = 0;
    // Set before the null check: after Build with null, GetNumber answers -1 rather than the 0 of
    // a numbering never built.
    m_built = true;
    if (!container)
        return;
    m_numbers.reserve(container->GetChildCount());
    for (wxRichTextObject* child : container->GetChildren())
        m_numbers[child] = m_count++;
}

int wxRichTextLineNumbers::GetNumber(const wxRichTextObject* object) const
{
    if (!m_built)
        return 0;
    for (; object; object = object->GetParent()) {
        auto found = m_numbers.find(object);
        if (found != m_numbers.end())
            return found->second;
    }
    return -1;
}

wxString GetObjectPathText(const wxRichTextObject* container, const wxRichTextObject* object)
{
    wxString path;
    if (!container || !object || object == container)
        return path;
    for (const wxRichTextObject* current = object; current != container;) {
        auto* parent = wxDynamicCast(current->GetParent(), wxRichTextCompositeObject);
        if (!parent)
            return wxString();
        const int index = parent->GetChildren().IndexOf(const_cast<wxRichTextObject*>(current));
        if (index == wxNOT_FOUND)
            return wxString();
        // The walk goes upwards, so each index is put in front: index 2, then 0, then 4 gives
        // "4.0.2".
        path = path.empty() ? wxString::Format("%d", index) : wxString::Format("%d.", index) + path;
        current = parent;
    }
    return path;
}

wxString GetObjectLocationPath(const wxRichTextObject* object)
{
    // Messages point at paragraphs: an object stands for the paragraph that holds it.
    const wxRichTextObject* paragraph = object;
    // Goes up one step only; an object whose direct parent is no paragraph gets an empty path.
    if (paragraph && !wxDynamicCast(paragraph, wxRichTextParagraph))
        paragraph = paragraph->GetParent();
    if (!paragraph || !wxDynamicCast(paragraph, wxRichTextParagraph))
        return wxString();
    for (const wxRichTextObject* current = paragraph; current;) {
        // A top-level paragraph is one of the buffer, which itself has no parent.
        if (wxDynamicCast(current, wxRichTextParagraph) && current->GetParent() &&
            !current->GetParent()->GetParent())
            return current == paragraph ? wxString() : GetObjectPathText(current, paragraph);
        current = current->GetParent();
        if (!wxDynamicCast(current, wxRichTextCompositeObject))
            return wxString();
    }
    return wxString();
}
