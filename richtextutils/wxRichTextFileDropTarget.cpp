#include "richtextutils/wxRichTextFileDropTarget.h"

#include "foundation/wxImageBlock.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"

#include <wx/richtext/richtextbuffer.h>

wxRichTextFileDropTarget::wxRichTextFileDropTarget(wxRichTextEditorContainerWindow* container)
    : m_container(container), m_files(new wxFileDataObject),
      m_richText(new wxRichTextBufferDataObject(new wxRichTextBuffer))
{
    auto* composite = new wxDataObjectComposite;
    composite->Add(m_files, true);
    composite->Add(m_richText);
    SetDataObject(composite);
}

bool wxRichTextFileDropTarget::OnDropFiles(wxCoord WXUNUSED(x), wxCoord WXUNUSED(y),
                                           const wxArrayString& filenames)
{
    if (filenames.IsEmpty())
        return false;
    for (const wxString& filename : filenames)
        if (m_container && GetImageTypeFromExtension(filename) != -1)
            m_container->InsertImageFile(filename);
    return true;
}

wxDragResult wxRichTextFileDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def)
{
    if (!GetData())
        return wxDragNone;
    auto* composite = static_cast<wxDataObjectComposite*>(GetDataObject());
    if (composite->GetReceivedFormat() == m_files->GetFormat())
        return OnDropFiles(x, y, m_files->GetFilenames()) ? def : wxDragNone;
    wxRichTextCtrl* ctrl = m_container ? m_container->GetRichTextCtrl() : nullptr;
    if (!ctrl)
        return wxDragNone;
    ctrl->OnDrop(x, y, def, m_richText);
    return def;
}
