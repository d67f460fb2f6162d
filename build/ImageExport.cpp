/*
 * Walks the book's sections in order and writes the data of each picture found in them to a
 * folder. Each section is read into a temporary rich-text buffer, its pictures are gathered from
 * the object tree, and each one's file name comes from its stored name or a running number. The
 * command wraps this with a folder prompt and a progress dialog whose cancel button stops the
 * export through the progress callback. Sections that were not loaded beforehand are unloaded
 * again, so exporting does not keep the whole book in memory.
 */
#include "build/ImageExport.h"

#include "documents/qbRichTextScrap.h"
#include "foundation/PathUtils.h"
#include "framework/tsProjectManager.h"
#include "project/qbProject.h"
#include "richtextutils/templates/wxRichTextImageInfo.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/progdlg.h>
#include <wx/richtext/richtextbuffer.h>

#include <vector>

namespace {

// Depth first, so the pictures come out in reading order, including those inside boxes and table
// cells. The pointers belong to the object tree and are valid only while that tree lives.
void CollectImages(wxRichTextObject* object, std::vector<wxRichTextImage*>& images)
{
    if (auto* image = wxDynamicCast(object, wxRichTextImage)) {
        images.push_back(image);
        return;
    }
    if (auto* composite = wxDynamicCast(object, wxRichTextCompositeObject))
        for (wxRichTextObject* child : composite->GetChildren())
            CollectImages(child, images);
}

// The name a picture was given in the document, made safe to stand as a file name in the folder.
wxString PictureName(wxRichTextImage* image)
{
    // Pictures carry their properties on themselves; older documents kept them as a special object.
    wxRichTextImageInfo info;
    info.ReadFromProperties(image->GetProperties());
    wxRichTextSpecialObject special;
    if (info.m_name.empty() && special.ReadFromObject(image))
        info.ReadFromObject(special);
    // AfterLast gives the whole string when there is no backslash, so Windows paths lose their
    // folders on every platform: "C:\pics\cat.png" becomes "cat.png", then "cat". An empty result
    // makes the caller number the picture.
    const wxString base = wxFileName(info.m_name.AfterLast('\\')).GetName();
    return base.empty() ? wxString() : MakeSafeFilename(base, true, true, true);
}

wxString ExtensionOf(wxBitmapType type)
{
    if (wxImageHandler* handler = wxImage::FindHandler(type))
        return handler->GetExtension().Lower();
    // Reached only when no image handler is registered for the type; a type not named here is
    // written as "png".
    switch (type) {
    case wxBITMAP_TYPE_JPEG:
        return "jpg";
    case wxBITMAP_TYPE_GIF:
        return "gif";
    case wxBITMAP_TYPE_BMP:
        return "bmp";
    default:
        return "png";
    }
}

} // namespace

int ExportBookImages(qbProject& project, const wxString& folder,
                     const std::function<bool(const wxString& title, int index)>& progress)
{
    tsDocumentList sections;
    std::vector<int> depths;
    project.GetBookSections(sections, depths, false, 9999, false, false);
    int written = 0;
    int index = 0;
    for (tsDocument* document : sections) {
        // Called before the index moves on, so the first section is number 0. Documents skipped
        // below are counted too, which keeps the number in step with the section list. Files
        // already written stay when the answer is false.
        if (progress && !progress(document->GetTitle(), index))
            return -1;
        ++index;
        auto* section = wxDynamicCast(document, qbRichTextScrap);
        if (!section)
            continue;
        // Remembered so that only content loaded here is unloaded again; a section that was
        // already loaded, or has changes, keeps its content.
        const bool wasLoaded = section->IsLoaded();
        if (!wasLoaded && (!section->LoadContent() || !section->IsLoaded()))
            continue;
        wxRichTextBuffer buffer;
        const bool read = section->LoadIntoBuffer(buffer, nullptr);
        if (!wasLoaded && !section->IsModified())
            section->UnloadContent();
        if (!read)
            continue;
        std::vector<wxRichTextImage*> images;
        CollectImages(&buffer, images);
        for (wxRichTextImage* image : images) {
            wxRichTextImageBlock& block = image->GetImageBlock();
            // A picture without data is not counted, so it leaves no gap in the numbering.
            if (!block.IsOk() || block.GetDataSize() == 0)
                continue;
            const wxString name = PictureName(image);
            const wxString extension = ExtensionOf(block.GetImageType());
            // The number counts named pictures too: after one named picture, the first unnamed one
            // is image001, not image000.
            const wxString path = name.empty()
                                      ? wxString::Format("%s/image%03d.%s", folder, written, extension)
                                      : wxString::Format("%s/%s.%s", folder, name, extension);
            // Writes the stored bytes without converting them, which is why the extension has to
            // follow the block's own type.
            block.Write(path);
            ++written;
        }
        buffer.SetStyleSheet(nullptr);
    }
    return written;
}

void RunExportImagesCommand(qbProject& project, wxWindow* parent)
{
    wxDirDialog chooser(parent, _("Image destination folder"), wxString(), wxDD_DEFAULT_STYLE);
    if (chooser.ShowModal() != wxID_OK || !wxFileName::DirExists(chooser.GetPath()))
        return;
    const wxString folder = chooser.GetPath();

    // Needed only for the dialog's range. The arguments must match those in ExportBookImages, or
    // the section numbers could run past that range.
    tsDocumentList sections;
    std::vector<int> depths;
    project.GetBookSections(sections, depths, false, 9999, false, false);
    if (sections.empty())
        return;
    int written = 0;
    {
        // The trailing spaces make the dialog wide enough for titles. The enclosing block destroys
        // it before the message box opens.
        wxProgressDialog dialog(_("Writing Images"), _("Writing images") + wxString(' ', 60),
                                static_cast<int>(sections.size()), parent,
                                wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE);
        written = ExportBookImages(project, folder, [&](const wxString& title, int index) {
            return dialog.Update(index, wxString::Format(_("Writing images for %s"), title));
        });
    }
    if (written < 0)
        return;
    tsProjectManager::ShowMessageBox(wxString::Format(_("Wrote %d images."), written), _("Image Export"),
                                     wxOK | wxICON_INFORMATION, parent);
}
