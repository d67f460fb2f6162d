/*
 * Answers the questions the project framework leaves to its host: where an inserted document goes,
 * which picture stands for it, whether a project is edited from a temporary copy, and which wizard
 * creates or reimports a project. The answers come from the configuration, from the running
 * application object and its settings, or from the base class where those have nothing to add.
 * GetArtFileName and ServeArtFiles belong together: one names the pictures, the other stores
 * bitmaps in memory under exactly those names.
 */
#include "app/qbProjectManager.h"

#include "app/VantelleApp.h"
#include "app/qbQuobeApp.h"
#include "foundation/PathUtils.h"
#include "foundation/wxStringMatch.h"
#include "framework/tsDocument.h"
#include "framework/tsProject.h"
#include "app/settings/qbSettings.h"
#include "import/QuickConvert.h"
#include "import/qbNewProjectWizard.h"
#include "project/qbProject.h"

#include <memory>

#include <wx/artprov.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/intl.h>
#include <wx/log.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbProjectManager, tsProjectManager);

namespace {

// Kinds of document known only by name: they belong to libraries above the
// project model.
bool IsOfClass(wxClassInfo* documentClass, const wxChar* className)
{
    // The lookup goes through the wxWidgets class table by name, so this file needs no header of
    // the class. A name that is not registered gives a null class info, and the answer is then
    // false.
    wxClassInfo* info = wxClassInfo::FindClass(className);
    return documentClass && info && documentClass->IsKindOf(info);
}

bool IsWithin(tsDocument* document, tsDocument* folder)
{
    // Climbs the chain of parents, starting with the document itself, so a folder counts as lying
    // within itself. A null document ends the loop at once with false.
    for (; document; document = document->GetParent()) {
        if (document == folder)
            return true;
    }
    return false;
}

} // namespace

bool qbProjectManager::SyncTempEditOnAutoSave()
{
    return ReadConfigBool(wxT("General/EditInTempFolderSyncOnAutoSave"), false);
}

bool qbProjectManager::SyncTempEditOnSave()
{
    return ReadConfigBool(wxT("General/EditInTempFolderSyncOnSaveProject"), false);
}

wxString qbProjectManager::FolderOfPath(const wxString& path)
{
    // Both separators count, whichever comes last. "/books/a.quobe" gives "/books"; "/a.quobe" has
    // its separator at position 0 and gives an empty text, as does a bare file name.
    const size_t last = path.find_last_of(wxT("\\/"));
    return last == wxString::npos ? wxString() : path.Left(last);
}

wxString qbProjectManager::NumberedCopyPath(const wxString& folder, const wxString& name)
{
    // There is no upper bound: the loop ends at the first free number. With Book0.quobe on disk
    // and no Book1.quobe, "Book" gives Book1.quobe. Nothing is created here, so asking twice
    // before the file is written gives the same path twice.
    for (unsigned long n = 0;; ++n) {
        const wxString candidate =
            folder + wxFILE_SEP_PATH + name + wxString::Format(wxT("%lu"), n) + wxT(".quobe");
        if (!wxFileName::Exists(candidate))
            return candidate;
    }
}

wxString qbProjectManager::GetTempEditFolder()
{
    return GetTempFolder();
}

bool qbProjectManager::GetTempEditLocation(const wxString& path, wxString& workingCopy)
{
    if (!ReadConfigBool(wxT("General/EditInTempFolder"), false))
        return false;
    // Pattern and folder are both lower-cased, which makes the match independent of case; the same
    // holds for the check of the temporary folder below.
    const wxStringMatch match(ReadConfigString(wxT("General/EditInTempFolderPattern")).Lower());
    if (!match.Matches(FolderOfPath(path).Lower()))
        return false;

    wxString folder = GetTempEditFolder();
    if (!wxDirExists(folder)) {
        wxLogNull quiet;
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    // A copy inside a synchronised folder would defeat the purpose.
    if (!wxDirExists(folder) || match.Matches(folder.Lower()))
        folder = wxFileName::GetTempDir();
    workingCopy = NumberedCopyPath(folder, wxFileName(path).GetName());
    return true;
}

wxString qbProjectManager::GetArtFileName(const wxString& artName) const
{
    const wxString file = tsProjectManager::GetArtFileName(artName);
    return wxT("Resources/") + (file == wxT("shortcut.gif") ? wxString(wxT("none.gif")) : file);
}

void qbProjectManager::ServeArtFiles(int side)
{
    static const struct
    {
        const wxChar* art;
        const char* artId;
    } pictures[] = {
        {wxT("ArtFolder"), "qbART_DOCUMENT_CLOSED_FOLDER"},
        {wxT("ArtImage"), "wxART_RICHTEXT_INSERT_PICTURE"},
        {wxT("ArtText"), "qbART_DOCUMENT_TEXT"},
        {wxT("ArtURL"), "wxART_RICHTEXT_INSERT_URL"},
        {wxT("ArtProject"), "wxART_HELP_BOOK"},
        {wxT("ArtNone"), "qbART_DOCUMENT_TEXT"},
    };
    if (!wxFileSystem::HasHandlerForPath(wxT("memory:x")))
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
    wxFileSystem files;
    for (const auto& picture : pictures) {
        // Asking GetArtFileName rather than repeating its rule keeps the stored name equal to the
        // one a folder page will request.
        const wxString name = GetArtFileName(picture.art);
        // The memory file system refuses a second file of one name.
        if (std::unique_ptr<wxFSFile>(files.OpenFile(wxT("memory:") + name)))
            continue;
        const wxBitmap bitmap = wxArtProvider::GetBitmap(picture.artId, wxART_OTHER, wxSize(side, side));
        if (bitmap.IsOk())
            wxMemoryFSHandler::AddFile(name, bitmap, wxBITMAP_TYPE_PNG);
    }
    SetResourceLocation(wxT("memory:"));
}

tsDocument* qbProjectManager::GetInsertionParent(wxClassInfo* documentClass, bool includeSelf,
                                                 wxString* missingName)
{
    auto* project = wxDynamicCast(GetCurrentProject(), qbProject);
    if (project && IsOfClass(documentClass, wxT("qbFontDocument"))) {
        // The folder is looked up again after the attempt to make it, because that attempt can
        // leave the project without one.
        if (!project->GetResourcesFolder())
            project->EnsureResourcesFolder(true);
        if (!project->GetResourcesFolder() && missingName)
            *missingName = _("Resources");
        return project->GetResourcesFolder();
    }
    tsDocument* parent = tsProjectManager::GetInsertionParent(documentClass, includeSelf, missingName);
    // The framework's choice stands when it already lies in the Content folder; otherwise the
    // Content folder itself is the parent.
    if (project && IsOfClass(documentClass, wxT("qbTextSectionScrap"))) {
        tsDocument* content = project->GetContentFolder();
        if (content && !IsWithin(parent, content))
            return content;
    }
    return parent;
}

int qbProjectManager::ShowMessage(const wxString& message, const wxString& caption, long style,
                                  wxWindow* parent, int x, int y)
{
    if (auto* app = wxDynamicCast(wxTheApp, qbQuobeApp))
        app->ShowSplash(false);
    return tsProjectManager::ShowMessage(message, caption, style, parent, x, y);
}

bool qbProjectManager::NewProjectWithDialog(bool unused)
{
    auto* app = wxDynamicCast(wxTheApp, qbQuobeApp);
    qbSettings* settings = app ? app->GetSettings() : nullptr;
    if (!settings || IsBatchMode())
        return tsProjectManager::NewProjectWithDialog(unused);
    // The next wizard and the next new book start from what this one was given.
    const auto remember = [settings](const ebBasicInfo& details) {
        // Written straight into the live settings object, so the values reach the configuration
        // with the next save of the settings.
        settings->m_projectUserName = details.m_author.GetFirstValue();
        settings->m_projectPublisher = details.m_publisher.GetFirstValue();
        settings->m_projectPublisherSite = details.m_url.GetFirstValue();
    };
    return RunNewProjectWizard(GetMainFrame(), qbSettings::GetInstalledTemplatesFolder(),
                               qbSettings::GetUserTemplatesFolder(), settings->m_globalUserName,
                               &settings->m_savedFolders, remember);
}

bool qbProjectManager::ReimportCurrentProject()
{
    auto* app = wxDynamicCast(wxTheApp, qbQuobeApp);
    qbSettings* settings = app ? app->GetSettings() : nullptr;
    tsProjectManager* manager = tsProjectManager::Get();
    auto* project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
    if (!settings || !manager || manager->IsBatchMode() || !project)
        return RunReimportProjectCommand();
    if (project->IsReadOnly())
        return false;
    return RunReimportProjectWizard(manager->GetMainFrame(), *project, qbSettings::GetInstalledTemplatesFolder(),
                                    qbSettings::GetUserTemplatesFolder(), &settings->m_savedFolders);
}

wxString qbProjectManager::GetProjectFolder() const
{
    const auto* app = wxDynamicCast(wxTheApp, qbQuobeApp);
    return app ? app->GetDocumentFolder() : wxString();
}

bool qbProjectManager::ShowHelp(const wxString& topic, wxWindow* parent)
{
    // The topic is compared in translated form, so the match also works when the interface is not
    // English.
    const wxString page = topic == _("New document") ? _("New document dialog") : topic;
    if (auto* app = wxDynamicCast(wxTheApp, qbQuobeApp))
        app->ShowHelp(page, parent);
    return true;
}

wxString qbProjectManager::GetFrameTitle(tsDocument* document) const
{
    wxString title = tsProjectManager::GetFrameTitle(document);
    tsProject* project = document ? document->GetProject() : nullptr;
    if (project && project->IsReadOnly())
        title << wxT(" ") << _("[Read-Only]");
    return title;
}

wxString qbProjectManager::GetDisplayTitle(const wxString& title)
{
    wxString shown(title);
    shown.Replace(wxString(wxUniChar(29)), wxT(" "));
    return shown;
}
