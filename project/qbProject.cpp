/*
 * Keeps a book project's root folders, save count, time stamps and undo history in step with its
 * document tree. Each root folder is held as a cached pointer plus an id: a project read from file
 * has just the id, EnsureRootFolder turns it into the pointer when needed, and OnDocumentDestroyed
 * clears both. Callbacks for tree changes stamp the change time, WriteIndex counts saves, and
 * OnSaved hands over to AutoCompact.
 */
#include "project/qbProject.h"

#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "project/ProjectAppServices.h"
#include "project/qbCommandProcessor.h"
#include "project/qbNavigationHistory.h"
#include "richtextutils/tsRichTextDocument.h"
#include "richtextutils/tsRichTextDocumentView.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/time.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbProject, tsRichTextProject);

namespace {

// Flags of a new document: made by the program without prompts, and not shown.
const int kRootFolderCreationFlags = 0x02 | 0x10;

// Keeps structural edits out of the undo history for as long as it lives.
class RecordingSuspension
{
public:
    // Suspensions overlap: EnsureRootFolders holds one while EnsureResourcesFolder opens another,
    // and they end innermost first.
    RecordingSuspension() { tsProjectCommand::SuspendRecording(); }
    ~RecordingSuspension() { tsProjectCommand::ResumeRecording(); }
    // A copy would resume recording a second time for a single suspension.
    RecordingSuspension(const RecordingSuspension&) = delete;
    RecordingSuspension& operator=(const RecordingSuspension&) = delete;
};

} // namespace

qbProject::qbProject()
    : m_contentFolder(nullptr), m_scrapsFolder(nullptr), m_resourcesFolder(nullptr), m_contentFolderId(-1),
      m_scrapsFolderId(-1), m_resourcesFolderId(-1), m_currentConfigurationIndex(0), m_buildMessageDepth(0),
      m_fileFormatVersion(2), m_lastOpenedDocumentId(-1), m_savesSinceCompaction(0), m_convertImages(true),
      m_imageQuality(80), m_changeTimeMs(0), m_refreshTimeMs(0)
{
    // The history is kept outside the object under this project's address, so the destructor has
    // to remove it again.
    qbNavigationHistory::MakeFor(this);
    m_data.m_speechProfiles.SetOwner(this);
}

qbProject::~qbProject()
{
    qbNavigationHistory::DeleteFor(this);
}

wxCommandProcessor* qbProject::CreateCommandProcessor()
{
    // wxCommandProcessor takes -1 as no limit on the number of stored commands.
    return new qbCommandProcessor(this, qbProjectAppServices::Get().GetAdvancedSettingBool(
                                            wxS("Unlimited project properties undo"), true)
                                            ? -1
                                            : 1);
}

qbCommandProcessor* qbProject::GetProjectCommandProcessor() const
{
    return wxDynamicCast(GetCommandProcessor(), qbCommandProcessor);
}

void qbProject::ClearCommandHistory()
{
    if (wxCommandProcessor* processor = GetCommandProcessor()) {
        processor->ClearCommands();
        // Clearing alone would leave the Undo and Redo menu items naming commands that are gone.
        processor->SetMenuStrings();
    }
}

wxString qbProject::GetEpubLexiconFileName(int index) const
{
    // Tested before the cast, since -1 as size_t would become a huge index.
    if (index < 0)
        return wxString();
    return m_data.m_accessibilitySettings.GetLexiconFileName(static_cast<size_t>(index));
}

void qbProject::OnDocumentDestroyed(tsDocument* document)
{
    if (document) {
        if (document == m_contentFolder) {
            // The id goes with the pointer; otherwise EnsureRootFolder would go on searching for a
            // document that no longer exists.
            m_contentFolder = nullptr;
            m_contentFolderId = -1;
        } else if (document == m_scrapsFolder) {
            m_scrapsFolder = nullptr;
            m_scrapsFolderId = -1;
        } else if (document == m_resourcesFolder) {
            m_resourcesFolder = nullptr;
            m_resourcesFolderId = -1;
        }
    }
    SetChangeTime();
}

void qbProject::OnDocumentsChanged()
{
    SetChangeTime();
}

void qbProject::OnSaved()
{
    AutoCompact();
}

bool qbProject::WriteIndex(wxDataOutputStream& stream)
{
    const bool written = tsRichTextProject::WriteIndex(stream);
    NoteSaved();
    return written;
}

void qbProject::NoteSaved()
{
    SetSavedTime(LocalSecondsNow());
    ++m_savesSinceCompaction;
}

bool qbProject::PrepareStyleSheetUpdate(const wxArrayString&, bool, wxObject*)
{
    qbProjectAppServices::Get().UpdateProjectCustomisations(this);
    return true;
}

void qbProject::GetStyleSheets(std::vector<wxRichTextStyleSheet*>& sheets)
{
    for (size_t i = 0; i < m_data.m_styleSheets.GetCount(); ++i)
        sheets.push_back(m_data.m_styleSheets.GetSheet(i));
}

void qbProject::EndBuildMessages()
{
    // With two nested scopes the first end takes the depth from 2 to 1 and leaves the flag alone;
    // the second reaches 0 and sets it.
    if (m_buildMessageDepth > 0)
        --m_buildMessageDepth;
    if (m_buildMessageDepth == 0)
        m_buildMessagesComplete = true;
}

void qbProject::SetChangeTime(wxLongLong time)
{
    // Since 0 stands for now, in UTC milliseconds, a stored 0 can come only from the constructor.
    m_changeTimeMs = time == 0 ? wxGetUTCTimeMillis() : time;
}

void qbProject::SetRefreshTime(wxLongLong time)
{
    m_refreshTimeMs = time == 0 ? wxGetUTCTimeMillis() : time;
}

bool qbProject::EnsureRootFolders()
{
    RecordingSuspension suspension;
    EnsureRootFolder(m_contentFolder, m_contentFolderId, _("Content"), true);
    // Resources is only looked up here, so a project without that folder stays without it.
    EnsureResourcesFolder(false);
    EnsureRootFolder(m_scrapsFolder, m_scrapsFolderId, _("Scraps"), true);
    return true;
}

bool qbProject::EnsureResourcesFolder(bool create)
{
    RecordingSuspension suspension;
    EnsureRootFolder(m_resourcesFolder, m_resourcesFolderId, _("Resources"), create);
    return true;
}

// Works on the caller's pointer and id in place. When nothing is found or made it returns null and
// leaves the id as it was.
tsDocument* qbProject::EnsureRootFolder(tsDocument*& folder, int& folderId, const wxString& title,
                                        bool create)
{
    if (!folder && folderId != -1)
        folder = FindDocumentById(folderId);
    if (!folder && create)
        folder = CreateRootFolder(title);
    if (!folder)
        return nullptr;
    // A folder just made has an id the caller does not know yet.
    folderId = folder->GetId();
    // Titles differ when the project was last titled in another language; the project is marked
    // modified only on a real rename.
    if (folder->GetTitle() != title) {
        folder->SetTitle(title);
        SetModified(true);
    }
    return folder;
}

tsDocument* qbProject::CreateRootFolder(const wxString& title)
{
    tsDocument* root = GetProjectRoot();
    if (!root)
        return nullptr;
    tsDocumentTemplate* docTemplate = FindTemplateOfClass(CLASSINFO(tsThumbnailFolderDocument));
    tsDocument* folder = docTemplate ? docTemplate->CreateDocument() : nullptr;
    // Covers both a missing template and a template that produced no document.
    if (!folder)
        folder = new tsThumbnailFolderDocument;
    folder->SetTitle(title);
    folder->SetProject(this);
    folder->AddToParent(root, nullptr);
    folder->AttachToProject(this, 0);
    // Initialisation comes after the folder has its title, project and parent. On failure those
    // links are undone before the folder is deleted, and the null result keeps it out of the
    // caller's cache.
    if (!folder->InitialiseNew(kRootFolderCreationFlags, nullptr)) {
        wxLogDebug("The folder \"%s\" could not be made.", title);
        folder->RemoveFromParent();
        folder->SetProject(nullptr);
        folder->DeleteDocument(0);
        return nullptr;
    }
    SetModified(true);
    return folder;
}

bool qbProject::ShowBookDocument(bool focus)
{
    tsProjectManager* manager = tsProjectManager::Get();
    // A project read from its file knows only the folder's id until someone asks for the folder.
    tsDocument* content = EnsureRootFolder(m_contentFolder, m_contentFolderId, _("Content"), false);
    tsDocument* first = manager && content ? manager->FirstChild(content) : nullptr;
    // The cast also fails for a null document, which covers a missing manager, a missing Content
    // folder and an empty one. The view is fetched only after opening has succeeded.
    if (!wxDynamicCast(first, tsRichTextDocument) || !manager->OpenDocument(first, true))
        return false;
    auto* view = wxDynamicCast(first->GetView(), tsRichTextDocumentView);
    wxRichTextCtrl* editor = view ? view->GetEditorCtrl() : nullptr;
    if (!editor || !editor->IsShown())
        return false;
    editor->Refresh();
    // Insertion positions count within the focus object, so focus returns to the main buffer
    // first; otherwise position 0 could mean the start of a text box or table cell.
    editor->SetFocusObject(&editor->GetBuffer(), true);
    if (focus)
        editor->SetFocus();
    editor->SetInsertionPoint(0);
    return true;
}
