#include "richtextutils/wxRichTextFileDropTarget.h"

#include "foundation/wxImageBlock.h"
#include "richtextutils/wxRichTextCtrlEx.h"

int InsertDroppedImageFiles(wxWindow* container, const wxArrayString& filenames)
{
    const wxRichTextCtrlExServices& services = wxRichTextCtrlEx::GetServices();
    if (!container || !services.containerInsertImageFile)
        return 0;
    int count = 0;
    for (const wxString& path : filenames)
        if (GetImageTypeFromExtension(path) != -1) {
            services.containerInsertImageFile(container, path);
            ++count;
        }
    return count;
}

bool wxRichTextFileDropTarget::OnDropFiles(wxCoord WXUNUSED(x), wxCoord WXUNUSED(y),
                                           const wxArrayString& filenames)
{
    if (filenames.empty())
        return false;
    InsertDroppedImageFiles(m_container, filenames);
    return true;
}
