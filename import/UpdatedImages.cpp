#include "import/UpdatedImages.h"

#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/PictureHeaders.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"
#include "project/qbProject.h"
#include "richtextutils/templates/wxRichTextDrawingInfo.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// An SVG or MathML source beside a picture is text a drawing keeps whole; a larger file is not one.
constexpr wxFileOffset kMostSourceBytes = 16 * 1024 * 1024;

struct CandidateType
{
    const char* extension;
    wxBitmapType type;
};

// The order in which a folder's files are tried for one picture name.
const CandidateType kCandidates[] = {
    {"png", wxBITMAP_TYPE_PNG},   {"gif", wxBITMAP_TYPE_GIF},  {"tif", wxBITMAP_TYPE_TIFF},
    {"tiff", wxBITMAP_TYPE_TIFF}, {"jpg", wxBITMAP_TYPE_JPEG}, {"jpeg", wxBITMAP_TYPE_JPEG},
};

bool IsPictureExtension(const wxString& extension)
{
    const wxString lower = extension.Lower();
    for (const CandidateType& candidate : kCandidates)
        if (lower == candidate.extension)
            return true;
    return lower == "bmp" || lower == "svg" || lower == "webp";
}

// The base of the candidate files for a picture name: its file name part alone, so that a name
// written elsewhere ("C:\pictures\a.jpg", "../a.jpg") can only ever name a file of the folder.
wxString CandidateBase(const wxString& name)
{
    wxString file = name;
    file.Replace("\\", "/");
    file = file.AfterLast('/');
    const wxString extension = file.AfterLast('.');
    if (file.Contains(".") && IsPictureExtension(extension))
        file = file.BeforeLast('.');
    if (file.empty() || file == "." || file == ".." || file.Find(wxUniChar(0)) != wxNOT_FOUND)
        return wxString();
    return file;
}

wxString RealPath(const wxString& path)
{
    char* real = ::realpath(path.fn_str(), nullptr);
    if (!real)
        return wxString();
    wxString resolved(real, *wxConvFileName);
    std::free(real);
    return resolved;
}

// The file itself, when it exists and its real place (links followed) is directly in the folder.
bool LiesInFolder(const wxString& path, const wxString& realFolder)
{
    if (realFolder.empty() || !wxFileName::FileExists(path))
        return false;
    const wxString real = RealPath(path);
    return !real.empty() && wxFileName(real).GetPath() == realFolder;
}

void AddRefusal(wxString* refusals, const wxString& text)
{
    if (refusals && !text.empty())
        *refusals << (refusals->empty() ? "" : "\n") << text;
}

// A source file beside a picture, whole, as UTF-8 text; false when there is none in the folder.
bool ReadSourceText(const wxString& path, const wxString& realFolder, wxString& text, wxString* refusals)
{
    if (!LiesInFolder(path, realFolder))
        return false;
    wxFFile file(path, "rb");
    const wxFileOffset length = file.IsOpened() ? file.Length() : -1;
    if (length < 0 || length > kMostSourceBytes) {
        AddRefusal(refusals, wxString::Format(_("Sorry, %s could not be read or is too large."), path));
        return false;
    }
    std::string bytes(static_cast<size_t>(length), '\0');
    if (!bytes.empty() && file.Read(&bytes[0], bytes.size()) != bytes.size()) {
        AddRefusal(refusals, wxString::Format(_("Sorry, %s could not be read."), path));
        return false;
    }
    const wxString decoded = wxString::FromUTF8(bytes.data(), bytes.size());
    if (decoded.empty() && !bytes.empty()) {
        AddRefusal(refusals, wxString::Format(_("Sorry, %s is not UTF-8 text."), path));
        return false;
    }
    text = decoded;
    return true;
}

wxString FolderOf(const wxString& folder)
{
    return wxFileName::DirExists(folder) ? RealPath(folder) : wxString();
}

int UpdateDrawing(wxRichTextObject* field, const wxString& folder, const wxString& realFolder,
                  wxString* refusals)
{
    wxRichTextDrawingInfo info;
    info.ReadFromField(field);
    if (info.m_name.empty())
        return 0;
    int taken = 0;
    wxRichTextImageBlock block;
    if (FindUpdatedImageFile(info.m_name, folder, block, refusals)) {
        info.m_imageBlock = block;
        ++taken;
    }
    const wxString base = CandidateBase(info.m_name);
    if (!base.empty()) {
        wxString text;
        if (ReadSourceText(folder + "/" + base + ".svg", realFolder, text, refusals)) {
            info.m_svg = text;
            ++taken;
        }
        if (ReadSourceText(folder + "/" + base + ".mathml", realFolder, text, refusals)) {
            info.m_mathML = text;
            ++taken;
        }
    }
    if (taken > 0)
        info.StoreInField(field);
    return taken;
}

int UpdateImage(wxRichTextImage* image, const wxString& folder, wxString* refusals)
{
    const wxString name = image->GetProperties().GetPropertyString("Name");
    if (CandidateBase(name).empty())
        return 0;
    wxRichTextImageBlock block;
    if (!FindUpdatedImageFile(name, folder, block, refusals))
        return 0;
    image->GetImageBlock() = block;
    image->ResetImageCache();
    return 1;
}

// An open view's unsaved edits are handed over first, so that what is changed is what the user
// sees; a change that took anything in is stored, shown in the view and saved; a document loaded
// only for this is let go again.
int UpdateDocument(qbRichTextScrap& document, const std::function<int()>& update)
{
    tsView* view = document.GetView();
    if (view && document.IsModified()) {
        view->TransferToDocument(&document);
        document.Save(tsSAVE_NO_PROMPT);
    }
    const bool wasLoaded = document.IsLoaded();
    if (!wasLoaded)
        document.LoadContent();
    const int taken = document.IsLoaded() ? update() : 0;
    if (taken > 0) {
        // The view is told it no longer holds the document, so that it reads the new text rather
        // than only laying its own out again.
        if (view && view->ResetContent())
            view->UpdateFromDocument(&document);
        document.SetModified(true);
        document.Save(tsSAVE_NO_PROMPT);
    }
    if (!wasLoaded && !document.GetView())
        document.UnloadContent();
    return taken;
}

int UpdateImagesInSection(qbTextSectionScrap& section, const wxString& folder, wxString* refusals)
{
    return UpdateDocument(section, [&]() {
        wxRichTextBuffer buffer;
        if (!section.LoadIntoBuffer(buffer, nullptr))
            return 0;
        const int taken = UpdateImagesInBuffer(buffer, folder, refusals);
        if (taken > 0)
            section.StoreFromBuffer(buffer);
        return taken;
    });
}

} // namespace

bool FindUpdatedImageFile(const wxString& name, const wxString& folder, wxRichTextImageBlock& block,
                          wxString* refusals)
{
    const wxString base = CandidateBase(name);
    const wxString realFolder = FolderOf(folder);
    if (base.empty() || realFolder.empty())
        return false;
    for (const CandidateType& candidate : kCandidates) {
        const wxString path = folder + "/" + base + "." + candidate.extension;
        if (!wxImage::FindHandler(candidate.type) || !LiesInFolder(path, realFolder))
            continue;
        const wxString refusal = PictureFileRefusal(path, candidate.type);
        if (!refusal.empty()) {
            AddRefusal(refusals, refusal);
            continue;
        }
        // A damaged file is reported once here, not by the toolkit's own log as well.
        wxLogNull quiet;
        wxImage picture;
        wxRichTextImageBlock loaded;
        // The block keeps the file's bytes without decoding them, so the picture is decoded once
        // here to know it is one.
        if (!picture.LoadFile(path, candidate.type) || !picture.IsOk() ||
            !loaded.MakeImageBlock(path, candidate.type, picture, false)) {
            AddRefusal(refusals, UnreadablePictureMessage(path));
            continue;
        }
        block = loaded;
        return true;
    }
    return false;
}

int UpdateImagesInBuffer(wxRichTextParagraphLayoutBox& buffer, const wxString& folder, wxString* refusals)
{
    const wxString realFolder = FolderOf(folder);
    if (realFolder.empty())
        return 0;
    // The objects are gathered first: a drawing stored back changes its field's children.
    std::vector<wxRichTextObject*> objects;
    wxRichTextObjectIterator walk;
    walk.Init(&buffer, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject())
        objects.push_back(walk.GetObject());

    int taken = 0;
    for (wxRichTextObject* object : objects) {
        if (IsSpecialObject(object) &&
            object->GetProperties().GetPropertyString("object-name") == "drawing-object")
            taken += UpdateDrawing(object, folder, realFolder, refusals);
        else if (auto* image = wxDynamicCast(object, wxRichTextImage))
            taken += UpdateImage(image, folder, refusals);
        else if (SpecialObjectHasContent(object))
            // Notes and text boxes keep their text inside the object; it is stored back only when
            // a picture in it changed.
            VisitSpecialObjectContent(object, [&](wxRichTextParagraphLayoutBox& content) {
                const int inside = UpdateImagesInBuffer(content, folder, refusals);
                taken += inside;
                return inside > 0;
            });
    }
    if (taken > 0)
        buffer.Invalidate(wxRICHTEXT_ALL);
    return taken;
}

int UpdateImagesInPinboardDocument(qbFixedLayoutDocument& document, const wxString& folder, wxString* refusals)
{
    return UpdateDocument(document, [&]() {
        int taken = 0;
        for (size_t i = 0; i < document.GetShapeCount(); ++i) {
            qbFixedLayoutRichTextShape* shape = document.GetTextShape(i);
            wxRichTextBuffer copy;
            copy.Copy(shape->m_buffer);
            const int shapeTaken = UpdateImagesInBuffer(copy, folder, refusals);
            if (shapeTaken > 0) {
                shape->m_buffer.Copy(copy);
                shape->m_buffer.Invalidate(wxRICHTEXT_ALL);
                taken += shapeTaken;
            }
        }
        return taken;
    });
}

int ImportUpdatedImages(qbProject& project, const wxString& folder, wxString* refusals)
{
    if (project.IsReadOnly() || !wxFileName::DirExists(folder))
        return -1;
    tsDocumentList sections;
    std::vector<int> depths;
    project.GetBookSections(sections, depths);
    wxBusyCursor busy;
    int taken = 0;
    for (tsDocument* document : sections) {
        if (auto* page = wxDynamicCast(document, qbFixedLayoutDocument))
            taken += UpdateImagesInPinboardDocument(*page, folder, refusals);
        else if (auto* section = wxDynamicCast(document, qbTextSectionScrap))
            taken += UpdateImagesInSection(*section, folder, refusals);
    }
    return taken;
}

bool RunImportUpdatedImagesCommand()
{
    tsProjectManager* manager = tsProjectManager::Get();
    auto* project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
    if (!project)
        return false;
    // The folder chosen last while the program runs; at first the project file's own.
    static wxString lastFolder;
    const wxString start = lastFolder.empty() ? wxFileName(project->GetFilename()).GetPath() : lastFolder;
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    wxDirDialog dialog(top, _("Image import folder"), start, wxDD_DEFAULT_STYLE | wxRESIZE_BORDER,
                       wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    lastFolder = dialog.GetPath();
    if (!wxFileName::DirExists(lastFolder) || project->IsReadOnly())
        return false;
    wxString refusals;
    const int taken = ImportUpdatedImages(*project, lastFolder, &refusals);
    if (!refusals.empty())
        wxLogWarning("%s", refusals);
    tsProjectManager::ShowMessageBox(wxString::Format(_("Quobe imported %d files."), taken < 0 ? 0 : taken),
                                     tsProjectManager::AppDisplayName(), wxOK, top);
    return true;
}
