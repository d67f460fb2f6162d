#include "import/NewProjectFromImport.h"

#include "documents/qbTextSectionScrap.h"
#include "foundation/PathUtils.h"
#include "foundation/PictureHeaders.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectSQLStorage.h"
#include "framework/tsRootDocument.h"
#include "import/DocumentImport.h"
#include "import/ImportedSections.h"
#include "import/qbImportEpubOptionsDialog.h"
#include "project/cdCoverDesign.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbLinkResolutionContext.h"
#include "project/qbProject.h"

#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

bool ReadSetting(const char* key, bool fallback)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->ReadConfigBool(key, fallback) : fallback;
}

// "3.0" and "3" give "3"; anything below 3 gives "2".
wxString EpubVersionOption(const wxString& version)
{
    long major = 0;
    version.BeforeFirst('.').ToLong(&major);
    return major >= 3 ? "3" : "2";
}

// The book sections at every depth below the folder.
void CollectSections(tsDocument* folder, tsDocumentList& sections)
{
    std::vector<tsDocument*> pending{folder};
    while (!pending.empty()) {
        tsDocument* document = pending.back();
        pending.pop_back();
        const tsDocumentList& children = document->GetChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back(*it);
        if (document != folder && wxDynamicCast(document, qbTextSectionScrap))
            sections.push_back(document);
    }
}

} // namespace

wxString NewProjectPath(const qbNewProjectSettings& settings)
{
    wxString name = wxFileName(settings.m_projectFileName).GetName();
    name = MakeSafeFilename(name, true, true);
    if (name.empty())
        name = "Book";
    return AppendPathComponent(settings.m_projectFolder, name + ".quobe");
}

bool FillProjectFromSettings(qbProject& project, qbNewProjectSettings& settings, wxProgressNotifier* notifier)
{
    qbQuobeProjectData& data = project.GetProjectData();
    qbImportedBook& book = settings.m_book;
    const bool fromBook = settings.m_contentSource == qbNewProjectSettings::UnpackedBook;
    project.EnsureRootFolders();
    data.m_importSettings = settings.m_data.m_importSettings;
    if (fromBook) {
        data.m_basicInfo = book.m_basicInfo;
        data.m_epubOptions.m_fixedLayout = book.m_epubOptions.m_fixedLayout;
    }

    // The configurations: a new project has its default one; it writes Epub of the book's version.
    project.EnsureInitialConfigurations();
    qbBuildConfigurations& configurations = data.m_configurations;
    for (int i = 0; i < configurations.GetCount(); ++i) {
        qbBuildConfiguration* configuration = configurations.GetItem(i);
        configuration->SetFormatEnabled("epub", true);
        configuration->SetString("Chapter heading paragraph style", "Heading 1");
        if (fromBook && !book.m_epubOptions.m_epubVersion.empty())
            configuration->SetString("Epub version", EpubVersionOption(book.m_epubOptions.m_epubVersion));
    }
    if (wxRichTextStyleSheet* sheet = data.m_styleSheets.GetCount() > 0 ? data.m_styleSheets.GetSheet(0) : nullptr)
        for (int i = 0; i < configurations.GetCount(); ++i)
            if (!data.m_styleSheets.FindSheet(configurations.GetItem(i)->GetString("Style sheet")))
                configurations.GetItem(i)->SetString("Style sheet", sheet->GetName());

    // The book's own cover image becomes the first cover design.
    wxString coverName;
    if (fromBook && settings.m_importExistingCoverImage && !book.m_fileLocations.m_coverImageFilename.empty()) {
        const wxString path = book.m_fileLocations.MakeAbsolute(book.m_fileLocations.m_coverImageFilename);
        cdCoverDesigns& designs = data.m_coverDesigns;
        const wxString refusal = wxFileName::FileExists(path) ? PictureFileRefusal(path, wxBITMAP_TYPE_ANY) : wxString();
        if (!refusal.empty())
            wxLogWarning("%s", refusal);
        if (wxFileName::FileExists(path) && refusal.empty()) {
            cdCoverDesign design;
            if (!design.CreateFromImageFile(path, "Background")) {
                wxLogError(_("Sorry, could not load cover image %s."), path);
            } else {
                coverName = designs.GetCount() > 0 ? designs.GetItem(0)->GetName() : wxString(_("Imported Cover"));
                design.SetName(coverName);
                if (designs.GetCount() > 0)
                    designs.GetItem(0)->Copy(design);
                else
                    designs.AddDesign(design);
            }
        }
        for (int i = 0; i < configurations.GetCount() && !coverName.empty(); ++i)
            if (configurations.GetItem(i)->GetString("Cover design") != "(none)")
                configurations.GetItem(i)->SetString("Cover design", coverName);
    }
    book.m_fileLocations.m_coverImageFilename.clear();

    if (fromBook) {
        qbLinkResolutionContext context;
        context.SetCollecting(true);
        if (book.m_epubOptions.m_fixedLayout)
            data.m_fixedLayoutSettings.m_fixedLayout = true;
        qbImportedNotes notes;
        // The book's sections are written to the project file in one transaction, synced once.
        tsProjectWriteRun writes(&project);
        ImportEbookContent(project, notifier, settings.m_data, book, &notes, context, project.GetContentFolder());
        FinishEbookImport(project, settings.m_data, book, &notes);
        tsDocumentList sections;
        CollectSections(project.GetContentFolder(), sections);
        ResolveImportedReferences(context, sections, notifier);
        writes.Finish();

        // Building the new project must not overwrite the book it came from.
        if (wxFileName(book.m_path).GetName() == wxFileName(NewProjectPath(settings)).GetName())
            for (int i = 0; i < configurations.GetCount(); ++i) {
                qbBuildConfiguration* configuration = configurations.GetItem(i);
                if (configuration->GetString("Book file name") == "%FILENAME%" && configuration->GetGenerateEpub() &&
                    wxFileName(book.m_path).GetExt().Lower() == "epub")
                    configuration->SetString("Book file name", "%FILENAME%_Epub");
            }
        if (book.m_deleteWorkingFolder && wxDir::Exists(book.m_fileLocations.m_projectFolder))
            DeleteDirectoryTree(book.m_fileLocations.m_projectFolder);
    }
    project.SetModified(true);
    return true;
}

qbProject* CreateProjectFromSettings(qbNewProjectSettings& settings, qbProject* existing, wxProgressNotifier* notifier)
{
    if (existing)
        return nullptr;
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager)
        return nullptr;
    if (!manager->ReadConfigBool("General/ViewMultipleProjects", false) && !manager->CloseAllProjects())
        return nullptr;
    const wxString path = NewProjectPath(settings);
    if (wxFileName::FileExists(path) && !settings.m_quiet &&
        tsProjectManager::Prompt(wxString::Format(_("Overwrite file %s?"), path), _("New Project"), wxYES_NO,
                                 manager->GetMainFrame()) != wxYES)
        return nullptr;
    if (wxFileName::FileExists(path) && !wxRemoveFile(path)) {
        tsProjectManager::Prompt(_("Sorry, could not create this project, it may be in use."), _("New Project"),
                                 wxOK | wxICON_INFORMATION, manager->GetMainFrame());
        return nullptr;
    }
    auto* project = wxDynamicCast(manager->CreateNewProject(path, false), qbProject);
    if (!project) {
        tsProjectManager::Prompt(_("Sorry, could not create this project, it may be in use."), _("New Project"),
                                 wxOK | wxICON_INFORMATION, manager->GetMainFrame());
        return nullptr;
    }
    FillProjectFromSettings(*project, settings, notifier);
    project->Save(tsSAVE_NO_PROMPT);
    manager->UpdateProjects();
    // The navigator shows the book's sections, and the first opens in its editor.
    // The folders and sections were made before the project's item had its children: the item is
    // made again with them.
    if (tsDocument* root = project->GetProjectRoot())
        manager->RemoveFromNavigator(root);
    project->ShowInWorkspace();
    if (tsDocument* content = project->GetContentFolder())
        manager->ExpandNavigatorItem(content, 1);
    project->ShowBookDocument(true);
    return project;
}

qbProject* NewProjectFromEbookWithDialogs(wxWindow* parent)
{
    wxFileDialog chooser(parent, _("Choose a book for the new project"), wxString(), wxString(),
                         _("Epub books (*.epub)|*.epub|Comic archives (*.cbz)|*.cbz|Text bundles (*.textpack)|*.textpack"),
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (chooser.ShowModal() != wxID_OK)
        return nullptr;
    const wxString bookPath = chooser.GetPath();
    if (!EpubFileNamesOf(wxArrayString(1, &bookPath)).empty()) {
        qbImportEpubOptionsDialog options(wxFileName(bookPath).GetFullName(), parent);
        if (options.ShowModal() != wxID_OK)
            return nullptr;
    }
    wxDirDialog folders(parent, _("Choose the folder for the new project"), wxFileName(bookPath).GetPath(),
                        wxDD_DEFAULT_STYLE);
    if (folders.ShowModal() != wxID_OK)
        return nullptr;

    qbNewProjectSettings settings;
    settings.m_projectFileName = wxFileName(bookPath).GetName();
    settings.m_projectFolder = folders.GetPath();
    settings.m_contentSource = qbNewProjectSettings::UnpackedBook;
    settings.m_importExistingCoverImage = ReadSetting(qbImportEpubOptionsDialog::kImportCover, true) ||
                                          ReadSetting(qbImportEpubOptionsDialog::kMakeCoverDefault, false);
    wxArrayString messages;
    if (!ReadEbookForImport(bookPath, GetEbookImportFolder(), settings.m_book, messages)) {
        tsProjectManager::Prompt(wxString::Format(_("Sorry, could not import from this book.\n\n%s"),
                                                  wxJoin(messages, '\n', '\0')),
                                 _("Ebook Import"), wxOK | wxICON_WARNING, parent);
        return nullptr;
    }
    for (const wxString& message : messages)
        wxLogWarning("%s", message);
    qbProject* project = CreateProjectFromSettings(settings, nullptr, nullptr);
    // A project that was not made leaves nothing of the unpacked book behind.
    if (!project && wxDir::Exists(settings.m_book.m_fileLocations.m_projectFolder))
        DeleteDirectoryTree(settings.m_book.m_fileLocations.m_projectFolder);
    if (project && ReadSetting(qbImportEpubOptionsDialog::kNoteMetadata, true)) {
        AddEbookMetadataNote(*project, settings.m_book, settings.m_data);
        project->Save(tsSAVE_NO_PROMPT);
    }
    return project;
}
