/*
 * Sorts a drop on a rich-text control by the format that arrived. The constructor offers file
 * names and a rich text buffer in one composite; OnData fetches the data and sends file names
 * through OnDropFiles to the container's picture insertion, and anything else to the control's own
 * drop handling. GetData has to come first, since it fills the parts and sets the received format.
 */
#include "richtextutils/wxRichTextFileDropTarget.h"

#include "foundation/wxImageBlock.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"

#include <wx/richtext/richtextbuffer.h>

int InsertDroppedImageFiles(wxWindow* container, const wxArrayString& filenames)
{
    // The installed call is never empty: the control fills in one that serves the program's own containers.
    const auto insert = wxRichTextCtrlEx::GetServices().containerInsertImageFile;
    if (!container || !insert)
        return 0;
    int count = 0;
    for (const wxString& path : filenames) {
        if (GetImageTypeFromExtension(path) == -1)
            continue;
        insert(container, path);
        ++count;
    }
    return count;
}

wxRichTextFileDropTarget::wxRichTextFileDropTarget(wxWindow* container)
    : m_container(container), m_files(new wxFileDataObject),
      m_richText(new wxRichTextBufferDataObject(new wxRichTextBuffer))
{
    auto* composite = new wxDataObjectComposite;
    composite->Add(m_files, true);
    composite->Add(m_richText);
    // This replaces the data object the base class made, so the base OnData, which expects a plain
    // file list, no longer fits.
    SetDataObject(composite);
}

wxRichTextEditorContainerWindow* wxRichTextFileDropTarget::GetContainer() const
{
    return wxDynamicCast(m_container, wxRichTextEditorContainerWindow);
}

bool wxRichTextFileDropTarget::OnDropFiles(wxCoord WXUNUSED(x), wxCoord WXUNUSED(y),
                                           const wxArrayString& filenames)
{
    if (filenames.IsEmpty())
        return false;
    // The count is not looked at: a drop of text files alone still counts as accepted.
    InsertDroppedImageFiles(m_container, filenames);
    return true;
}

wxDragResult wxRichTextFileDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def)
{
    if (!GetData())
        return wxDragNone;
    auto* composite = static_cast<wxDataObjectComposite*>(GetDataObject());
    if (composite->GetReceivedFormat() == m_files->GetFormat())
        return OnDropFiles(x, y, m_files->GetFilenames()) ? def : wxDragNone;
    wxRichTextEditorContainerWindow* container = GetContainer();
    wxRichTextCtrl* ctrl = container ? container->GetRichTextCtrl() : nullptr;
    if (!ctrl)
        return wxDragNone;
    ctrl->OnDrop(x, y, def, m_richText);
    return def;
}
