/*
 * Brings a picture file into the project as an image document with a thumbnail. The file is
 * checked for refusal, type and size, read into an image block and decoded on trial; only then is
 * a document created, filled, saved and unloaded. A picture that fails one of these checks adds a
 * message and gives null, with no document made.
 */
#include "import/ImageDocumentImport.h"

#include "foundation/PictureHeaders.h"
#include "foundation/wxImageBlock.h"
#include "framework/tsImageDocument.h"
#include "framework/tsProjectManager.h"
#include "framework/tsThumbnailBundle.h"
#include "project/qbProject.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wfstream.h>

namespace {

wxString UnreadableImage(const wxString& path)
{
    return wxString::Format(_("Unfortunately the image %s could not be read.\nIt may be corrupt, or of an "
                              "unrecognised type."),
                            wxFileName(path).GetFullName());
}

// The kind the file's content is, checked against its extension.
int DetectFileImageType(const wxString& path, wxString& messages)
{
    // An extension that names no known type gives 0 before the file is opened, so the caller
    // refuses the picture whatever it holds. Otherwise the content decides: a PNG file named
    // "photo.jpg" comes in as PNG, with a note.
    const int named = GetImageTypeFromExtension(path);
    if (named < 0)
        return 0;
    wxLogNull quiet;
    wxFileInputStream stream(path);
    if (!stream.IsOk())
        return 0;
    const int found = DetectImageType(stream, wxBITMAP_TYPE_ANY);
    if (found > 0 && found != named)
        messages << wxString::Format(_("For your information only: %s was actually of type %s."),
                                     wxFileName(path).GetFullName(), GetExtensionForImageType(found))
                 << "\n";
    return found;
}

tsImageDocument* CreateImageDocument(qbProject& project, tsDocument* parent, const wxString& title)
{
    // With a program running, its manager creates the document from the template; a missing
    // template gives null.
    if (tsProjectManager* manager = tsProjectManager::Get()) {
        tsDocumentTemplate* imageTemplate =
            manager->FindDocumentTemplateByTypeName("image-document", &project);
        // 18: not shown, and made for an import.
        return imageTemplate ? wxDynamicCast(manager->AddDocument(title, imageTemplate, parent, nullptr,
                                                                  nullptr, nullptr, 18),
                                             tsImageDocument)
                             : nullptr;
    }
    // No program around it (a batch tool or a test): the document is placed directly.
    auto* document = wxDynamicCast(project.CreateDocumentOfType("image-document"), tsImageDocument);
    if (!document)
        return nullptr;
    document->SetTitle(title);
    document->SetProject(&project);
    document->SetId(project.TakeNextId());
    parent->AddChild(document, nullptr);
    return document;
}

} // namespace

tsImageDocument* ImportImageDocument(const wxString& path, tsDocument* parent, wxString& messages)
{
    // The project is taken from the parent, so a null parent, or one in another kind of project,
    // ends the import without a message.
    auto* project = parent ? wxDynamicCast(parent->GetProject(), qbProject) : nullptr;
    if (!project || !wxFileName::FileExists(path))
        return nullptr;
    const wxString refusal = PictureFileRefusal(path, wxBITMAP_TYPE_ANY);
    if (!refusal.empty()) {
        messages << refusal << "\n";
        return nullptr;
    }
    // The note about a differing type is held back and passed on only at the end, so a picture
    // that fails a later check gives just the reason.
    wxString notes;
    const int type = DetectFileImageType(path, notes);
    if (type <= 0) {
        messages << UnreadableImage(path) << "\n";
        return nullptr;
    }
    const wxULongLong size = wxFileName::GetSize(path);
    // The limit is tested before the file is read, which bounds the memory the read may take.
    if (size == wxInvalidSize || size > wxULongLong(kMaxImportedPictureBytes)) {
        messages << wxString::Format(_("Sorry, %s is larger than %d MiB."), path,
                                     int(kMaxImportedPictureBytes / (1024 * 1024)))
                 << "\n";
        return nullptr;
    }
    wxImageBlock block;
    std::optional<std::vector<unsigned char>> bytes =
        wxImageBlock::ReadBlockFromFile(path, static_cast<size_t>(size.GetValue()));
    if (!bytes || bytes->empty()) {
        messages << UnreadableImage(path) << "\n";
        return nullptr;
    }
    block.SetData(bytes->data(), bytes->size());
    block.SetImageType(type);
    bytes.reset();

    // The picture is decoded before any document exists, so that a file that only looks like one
    // leaves nothing behind.
    tsImageDocument probe;
    if (!probe.SetImageBlock(block)) {
        messages << UnreadableImage(path) << "\n";
        return nullptr;
    }
    tsImageDocument* document = CreateImageDocument(*project, parent, wxFileName(path).GetFullName());
    if (!document)
        return nullptr;
    document->SetImageBlock(block);
    document->SetCreated(wxDateTime::Now());
    document->SetLoaded(true);
    document->SetModified(true);
    document->Save(tsSAVE_NO_PROMPT);
    tsThumbnailBundle thumbnails;
    // The thumbnail is made from the trial object, which already holds the decoded picture.
    // Unloading the document's content comes last, after the save.
    document->MakeThumbnailFromImage(probe.GetImage(), thumbnails);
    document->UnloadContent();
    messages << notes;
    return document;
}
