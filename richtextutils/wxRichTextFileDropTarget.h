#pragma once

// Files dropped on a rich-text control: the pictures among them are inserted by the container window
// that installed the target, in the order dropped; other files are ignored. The target also takes the
// control's own drags of rich text, which the toolkit's target for the control would otherwise handle.

#include <wx/dnd.h>

class wxRichTextBufferDataObject;
class wxRichTextEditorContainerWindow;

class wxRichTextFileDropTarget : public wxFileDropTarget
{
public:
    // The container is not owned; the target belongs to the control it is set on.
    explicit wxRichTextFileDropTarget(wxWindow* container);

    // False for an empty list, else true.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& filenames) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

    // Null when the window given is not an editor container window.
    wxRichTextEditorContainerWindow* GetContainer() const;

private:
    wxWindow* m_container;
    // Parts of the composite data object, owned by it.
    wxFileDataObject* m_files;
    wxRichTextBufferDataObject* m_richText;
};

// Hands each picture file of the list (by its extension, letter case ignored) to the container's picture
// insertion; answers how many were handed over.
int InsertDroppedImageFiles(wxWindow* container, const wxArrayString& filenames);
