#pragma once

#include <wx/dnd.h>

// Files dropped on an editor: the picture files among them are inserted by the editor container window that
// made the target (through the control's container services); other files are ignored.
class wxRichTextFileDropTarget : public wxFileDropTarget
{
public:
    explicit wxRichTextFileDropTarget(wxWindow* container) : m_container(container) {}

    // False for an empty list, else true.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& filenames) override;

    wxWindow* GetContainer() const { return m_container; }

private:
    // Not owned.
    wxWindow* m_container = nullptr;
};

// Hands each picture file of the list (by its extension, letter case ignored) to the container's picture
// insertion; answers how many were handed over.
int InsertDroppedImageFiles(wxWindow* container, const wxArrayString& filenames);
