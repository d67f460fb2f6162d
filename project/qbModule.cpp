/*
 * Connects the application to the project framework through the hooks the framework calls on a
 * module. RegisterDocumentTypes runs from OnInit and looks up the templates that later steps, such
 * as ApplyDesktopAppearance, work on. Opening a project passes through the synchronising-folder
 * check first, and afterwards through showing the Content folder and the cloud note. Saved
 * properties go out through WriteModuleProperties and come back one at a time through
 * ReadModuleProperty. Work that belongs to the main frame or the application is reached through
 * one process-wide set of function pointers, each tested before it is called. The manager is asked
 * for afresh at each use, and its absence is handled.
 */
#include "project/qbModule.h"

#include "foundation/PromptSettings.h"
#include "foundation/SystemColours.h"
#include "foundation/wxStringMatch.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsFrame.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"
#include "framework/tsThumbnailFolderTemplate.h"
#include "framework/tsView.h"
#include "project/ProjectAppServices.h"
#include "project/ProjectDocumentTypes.h"
#include "project/qbProject.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/menu.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbModule, tsModule);

namespace {

// One set for the process, not one per module object, so the static functions can use it without
// an instance. Entries are null until SetServices has run.
qbModule::Services g_services;

// The setting names under which the user's "show this next time" answers are stored. Changing one
// would lose the stored answer, and the question would be asked again.
const wxChar kSyncFolderPrompt[] = wxT("SyncFolderWarning");
const wxChar kCloudFolderPrompt[] = wxT("EditingInCloudFolderWarning");

tsProjectManager* Manager()
{
    return tsProjectManager::Get();
}

wxFrame* MainFrame()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetMainFrame() : nullptr;
}

// Without a manager this answers false, so callers take the interactive path.
bool IsBatchMode()
{
    return Manager() && Manager()->IsBatchMode();
}

// The application's store of one-time notes, else one over the manager's settings.
PromptSettings& Prompts()
{
    // An installed service may still answer null; that falls through to the local store, so the
    // reference returned is always to a real object.
    if (g_services.getPromptSettings) {
        if (PromptSettings* settings = g_services.getPromptSettings())
            return *settings;
    }
    static PromptSettings fallback;
    // Set on each call, not just when the static is made: the manager may have been missing at the
    // first use or have gone since, and the store would otherwise hold an outdated settings
    // pointer.
    fallback.SetConfig(Manager() ? Manager()->GetConfig() : nullptr);
    return fallback;
}

} // namespace

PromptSettings& qbModule::GetPromptSettings()
{
    return Prompts();
}

namespace {

wxString AppName()
{
    const wxString name = Manager() ? Manager()->GetAppName() : wxString();
    return name.empty() ? wxString(wxT("Quobe")) : name;
}

// Null for a missing owner, an unknown type name, or a template of another class. Callers keep
// that null and test it before use.
tsThumbnailFolderTemplate* FolderTemplateOf(tsProjectTemplate* owner, const wxString& typeName)
{
    return owner ? wxDynamicCast(owner->FindDocumentTemplateByType(typeName), tsThumbnailFolderTemplate)
                 : nullptr;
}

// True for places that take new documents directly; for any other selection the callers use the
// parent instead.
bool IsRootOrFolder(const tsDocument* document)
{
    return document &&
           (document->IsProjectRootNode() || wxDynamicCast(document, tsFolderDocument) != nullptr);
}

} // namespace

qbProject* qbGetCurrentProject()
{
    return Manager() ? wxDynamicCast(Manager()->GetCurrentProject(), qbProject) : nullptr;
}

qbModule::qbModule()
{
    SetPriority(DefaultPriority);
}

// OnExit already deletes the menu and sets the pointer to null, so this deletes something only
// when OnExit did not run after the last build.
qbModule::~qbModule()
{
    delete m_addDocumentMenu;
}

void qbModule::SetServices(const Services& services)
{
    // The whole structure is copied, so the caller's may go away, but the functions it points to
    // must stay callable. Entries left null in the new set drop the earlier ones.
    g_services = services;
}

const qbModule::Services& qbModule::GetServices()
{
    return g_services;
}

void qbModule::ShowUnavailable(const wxString& feature, wxWindow* parent)
{
    tsProjectManager::Prompt(
        wxString::Format(_("%s is not available in this version of Quobe yet."), feature), AppName(),
        wxOK | wxICON_INFORMATION, parent ? parent : MainFrame());
}

void qbModule::ShowHelpTopic(const wxString& topic, wxWindow* parent)
{
    // The variant that knows the window comes first because help asked for from a modal dialog has
    // to open over that dialog. The plain variant loses the parent.
    if (g_services.showHelpTopicFor)
        g_services.showHelpTopicFor(topic, parent);
    else if (g_services.showHelpTopic)
        g_services.showHelpTopic(topic);
    else
        ShowUnavailable(_("Help"), parent);
}

bool qbModule::OpenInBookViewer(const wxString& path)
{
    if (!g_services.openInBookViewer) {
        ShowUnavailable(_("The book viewer"));
        return false;
    }
    g_services.openInBookViewer(path);
    return true;
}

bool qbModule::OnInit()
{
    RegisterDocumentTypes();
    return true;
}

void qbModule::OnExit()
{
    delete m_addDocumentMenu;
    m_addDocumentMenu = nullptr;
}

void qbModule::RegisterDocumentTypes()
{
    tsProjectManager* manager = Manager();
    if (!manager)
        return;
    // Must come before the lookups below, which find the templates by name among what is
    // registered. The module only borrows the templates it finds and never deletes them.
    RegisterProjectDocumentTypes(manager);
    tsProjectTemplate* global = manager->GetGlobalProjectTemplate();
    m_rootTemplate = FolderTemplateOf(global, wxT("root-document"));
    m_desktopTemplate = global ? global->FindDocumentTemplateByType(wxT("desktop-document")) : nullptr;
    m_projectType = manager->FindProjectTemplateByName(wxT("quobe-project"));
    m_projectRootTemplate = FolderTemplateOf(m_projectType, wxT("project-root-document"));
    m_folderTemplate = FolderTemplateOf(m_projectType, wxT("thumbnail-folder-document"));

    // The process keeps its working folder: paths given on the command line are relative to it,
    // and resources are found by absolute paths.
    const wxString archiveUrl = g_services.resourceArchiveUrl ? g_services.resourceArchiveUrl() : wxString();
    // The templates are read into this table when it is built, so it has to stay below the
    // assignments above. Rows whose template was not found are skipped.
    const struct
    {
        tsThumbnailFolderTemplate* folderTemplate;
        const wxChar* page;
    } pages[] = {{m_rootTemplate, wxT("Resources/root.htm")},
                 {m_projectRootTemplate, wxT("Resources/project.htm")},
                 {m_folderTemplate, wxT("Resources/folder.htm")}};
    for (const auto& page : pages) {
        if (!page.folderTemplate)
            continue;
        wxString text;
        // A failed load may have left part of a text behind. It is cleared, so the folder kind
        // gets an empty page instead of a broken one.
        if (!g_services.loadResourceText || !g_services.loadResourceText(text, page.page))
            text.clear();
        page.folderTemplate->SetHTMLTemplate(PrepareFolderPage(text, archiveUrl));
    }
}

wxString qbModule::PrepareFolderPage(const wxString& page, const wxString& archiveUrl)
{
    wxString text = page;
    // The opening quote is part of the search, so only names that begin a quoted value change.
    // With the archive URL "file:/app/quobe.bin", the text "quobe.bin#zip:a.png" in quotes becomes
    // "file:/app/quobe.bin#zip:a.png"; what follows the name is kept. With no URL the links stay
    // relative.
    if (!archiveUrl.empty())
        text.Replace(wxT("\"quobe.bin"), wxT("\"") + archiveUrl);
    // Colours are read at the time of the call and become fixed text, so a later change of the
    // system colours shows only after the page is prepared again.
    text.Replace(wxT("$TEXTCOLOR$"), GetWindowTextColourHtml());
    text.Replace(wxT("$BGCOLOR$"), GetWindowColourHtml());
    return text;
}

wxMenu* qbModule::CreateAddDocumentMenu()
{
    const struct
    {
        int id;
        const char* label;
        const char* help;
    } items[] = {
        {qbID_ADD_BOOK_SECTION, "&Book Section", "Adds a new book section to the project"},
        {qbID_ADD_FIXED_LAYOUT_PAGE, "Fixed &Layout Page", "Adds a new fixed layout page to the project"},
        {qbID_ADD_STORYBOARD, "&Storyboard", "Adds a new storyboard document to the project"},
        {wxID_SEPARATOR, nullptr, nullptr},
        {qbID_ADD_FONT_DOCUMENT, "&Font", "Adds a new embedded font document to the project"},
        {qbID_ADD_MEDIA_DOCUMENT, "&Media", "Adds a new media document to the project"},
        {qbID_ADD_CODE_DOCUMENT, "Source &Code", "Adds a new source code document to the project"},
        {qbID_ADD_LEXICON_DOCUMENT, "&Lexicon", "Adds a new lexicon document to the project"},
        {wxID_SEPARATOR, nullptr, nullptr},
        {qbID_ADD_TEXT_DOCUMENT, "&Text", "Adds a new text document to the project"},
        {qbID_ADD_IMAGE_DOCUMENT, "&Image", "Adds a new image document to the project"},
        {qbID_ADD_URL_DOCUMENT, "&Web Link", "Adds a new web link document to the project"},
        {qbID_ADD_SHORTCUT_DOCUMENT, "&Shortcut", "Adds a new shortcut document to the project"},
        {wxID_SEPARATOR, nullptr, nullptr},
        {qbID_ADD_FOLDER_DOCUMENT, "&Folder", "Adds a new folder document to the project"},
    };
    auto* menu = new wxMenu;
    for (const auto& item : items) {
        // Separator rows carry null texts and must be caught before the translation below. Labels
        // are translated here, at each creation, so a new menu follows the language then in force.
        if (item.id == wxID_SEPARATOR)
            menu->AppendSeparator();
        else
            menu->Append(item.id, wxGetTranslation(item.label), wxGetTranslation(item.help));
    }
    return menu;
}

void qbModule::BuildAddDocumentMenu()
{
    // Any pointer taken earlier from GetAddDocumentMenu is invalid after this; ask for the menu
    // again after a rebuild.
    delete m_addDocumentMenu;
    m_addDocumentMenu = CreateAddDocumentMenu();
}

bool qbModule::OnMenuBarCreated(wxMenuBar* menuBar, bool)
{
    BuildAddDocumentMenu();
    // The menu bar owns its submenus, so it gets a copy of its own: the module's menu is the tool
    // bar's pop-up and must outlive any menu bar.
    const int index = menuBar ? menuBar->FindMenu(_("&Document")) : wxNOT_FOUND;
    if (index != wxNOT_FOUND) {
        wxMenu* documentMenu = menuBar->GetMenu(index);
        // The submenu's id shows whether it is already there, so a second call for the same menu
        // bar does not insert it twice.
        if (!documentMenu->FindItem(qbID_NEW_SUBMENU))
            documentMenu->Insert(0, qbID_NEW_SUBMENU, _("&New"), CreateAddDocumentMenu());
    }
    return true;
}

bool qbModule::CheckSynchronisingFolder(const wxString& path, wxWindow* parent)
{
    tsProjectManager* manager = Manager();
    if (!manager)
        return true;
    const bool editInTemp = manager->ReadConfigBool(wxT("General/EditInTempFolder"), false);
    PromptSettings& prompts = Prompts();
    const bool prompt = prompts.ShouldPrompt(kSyncFolderPrompt);
    const wxString patterns = manager->ReadConfigString(wxT("General/EditInTempFolderPattern")).Lower();
    // Nothing to ask when projects are already edited in a temporary folder, or when the user has
    // silenced the question. True means the opening goes on.
    if (editInTemp || !prompt)
        return true;
    wxStringMatch match(patterns, wxT("|"));
    // Only the folder part of the path is compared, not the file name. Both it and the patterns
    // were put in lower case, so letter case does not matter; the patterns are separated by "|".
    if (!match.Matches(wxPathOnly(path).Lower()))
        return true;

    const wxString message = _(
        "This synchronising folder may be unsafe for directly editing Quobe files. Do you wish to switch on "
        "the "
        "'Edit in temporary folder' option? This option is in Preferences/Projects.\n\nThe project file will "
        "then be copied to a temporary location and copied back to the original location when the project is "
        "closed.\n\nFor more information, search for Dropbox in Quobe help.");
    if (IsBatchMode()) {
        // No one to ask: the opening goes on as it would without the check.
        manager->ShowMessage(message, AppName(), wxOK, parent);
        return true;
    }
    wxMessageDialogEx dialog;
    dialog.SetDisplayNextTime(true);
    dialog.Create(parent, message, AppName(), wxYES_NO | wxCANCEL | wxMSGDLG_DISPLAY_NEXT_TIME);
    const int result = dialog.ShowModal();
    // Cancelling, or closing the dialog in another way, stops the opening before anything is
    // stored, so the question comes back next time whatever the check box said.
    if (result != wxID_YES && result != wxID_NO)
        return false;
    if (result == wxID_YES)
        manager->WriteConfigBool(wxT("General/EditInTempFolder"), true);
    const bool displayNextTime = dialog.GetDisplayNextTime();
    // Stored for No as well as Yes. After No with the box cleared, the next opening leaves at the
    // earlier test without asking, and the temporary-folder option stays off.
    prompts.SetPrompt(kSyncFolderPrompt, displayNextTime);
    return true;
}

void qbModule::ShowCloudFolderNote(tsProject* project, wxWindow* parent)
{
    // The note names the temporary file, so there must be a working copy. A read-only project has
    // no edits to copy back, and in batch mode nobody would answer the dialog.
    if (!project || project->GetWorkingCopyPath().empty() || project->IsReadOnly() || IsBatchMode())
        return;
    wxFrame* frame = MainFrame();
    if (!frame || !frame->IsShown())
        return;
    const wxString folder = wxPathOnly(project->GetFilename());
    // Projects in folders matching this samples pattern are opened without the note.
    if (wxStringMatch(wxT("*Quobe * Samples*")).Matches(folder))
        return;
    PromptSettings& prompts = Prompts();
    if (!prompts.ShouldPrompt(kCloudFolderPrompt))
        return;
    const wxString message = wxString::Format(_("Your project is saved in a cloud folder (%s), which can "
                                                "cause conflicts when editing the project. Quobe "
                                                "is therefore editing the project in a temporary file. Your "
                                                "edits will be copied to the original file "
                                                "when you close the project.\n\nTemporary file: \n%s\n\nThis "
                                                "note is for information only, and you can "
                                                "carry on using Quobe as normal."),
                                              folder, project->GetWorkingCopyPath());
    wxMessageDialogEx dialog;
    dialog.SetDisplayNextTime(true);
    dialog.SetMoreInfoLabel(_("&More Information"));
    dialog.Create(parent, message, AppName(), wxOK | wxMORE | wxMSGDLG_DISPLAY_NEXT_TIME);
    const int result = dialog.ShowModal();
    // Stored whichever button closed the dialog, so asking for more information also keeps the
    // check box's answer. The help topic opens only after the modal dialog has ended.
    prompts.SetPrompt(kCloudFolderPrompt, dialog.GetDisplayNextTime());
    if (result == wxID_MORE)
        ShowHelpTopic(wxT("KB0029"), parent);
}

// The names written here are the keys ReadModuleProperty compares; change both together, or saved
// values are no longer recognised. Projects of another class get nothing added.
bool qbModule::WriteModuleProperties(tsProject* project, wxVariantArray& properties)
{
    auto* book = wxDynamicCast(project, qbProject);
    if (!book)
        return false;
    properties.Add(wxVariant(book->GetUserName(), wxT("user_name")));
    properties.Add(wxVariant(book->GetCopyrightString(), wxT("copyright_string")));
    const struct
    {
        tsDocument* folder;
        int id;
        const wxChar* name;
    } roots[] = {{book->GetContentFolder(), book->GetContentFolderId(), wxT("section_root_document")},
                 {book->GetResourcesFolder(), book->GetResourcesFolderId(), wxT("resource_root_document")},
                 {book->GetScrapsFolder(), book->GetScrapsFolderId(), wxT("scrap_root_document")}};
    for (const auto& root : roots) {
        // A folder read from the file is known by its id until a command first looks it up; it is
        // written all the same, or the next opening would make a second one.
        const tsDocument* folder = root.folder;
        // The id -1 stands for no folder. When an id is known but no document has it, the property
        // is left out, so a dead id is not carried into the next save.
        if (!folder && root.id != -1)
            folder = book->FindDocumentById(root.id);
        if (folder)
            properties.Add(wxVariant(static_cast<long>(folder->GetId()), root.name));
    }
    return true;
}

bool qbModule::ReadModuleProperty(tsProject* project, const wxVariant& property)
{
    auto* book = wxDynamicCast(project, qbProject);
    if (!book || property.IsNull())
        return false;
    const wxString name = property.GetName();
    // Accepts a number or its text form. The text "12" and the number 12 both give 12, while the
    // text "abc" or a value that cannot be converted gives -1, which WriteModuleProperties treats
    // as no folder.
    const auto asId = [&property]() {
        long id = -1;
        if (property.GetType() == wxT("string"))
            property.GetString().ToLong(&id);
        else if (!property.Convert(&id))
            id = -1;
        return static_cast<int>(id);
    };
    const auto asText = [&property]() {
        return property.GetType() == wxT("string") ? property.GetString() : property.MakeString();
    };
    // Only the folder ids are stored here; the documents are looked up later, when a folder is
    // needed. A name not in this chain answers false and changes nothing.
    if (name == wxT("user_name"))
        book->SetUserName(asText());
    else if (name == wxT("copyright_string"))
        book->SetCopyrightString(asText());
    else if (name == wxT("section_root_document"))
        book->SetContentFolderId(asId());
    else if (name == wxT("resource_root_document"))
        book->SetResourcesFolderId(asId());
    else if (name == wxT("scrap_root_document"))
        book->SetScrapsFolderId(asId());
    else
        return false;
    return true;
}

bool qbModule::SaveProjectProperties(tsProject* project, wxVariantArray& properties)
{
    return WriteModuleProperties(project, properties);
}

bool qbModule::ReadProjectProperty(tsProject* project, const wxVariant& property)
{
    return ReadModuleProperty(project, property);
}

bool qbModule::OnAfterNewProject(tsProject* project, const wxString&)
{
    return wxDynamicCast(project, qbProject) != nullptr;
}

bool qbModule::OnBeforeOpenProject(tsProject*, const wxString& path)
{
    return CheckSynchronisingFolder(path, MainFrame());
}

bool qbModule::OnAfterOpenProject(tsProject* project, const wxString&)
{
    // Only an existing Content folder is shown opened: making the roots belongs to the project's
    // preparation, which marks the project changed.
    if (auto* book = wxDynamicCast(project, qbProject)) {
        tsDocument* content = book->GetContentFolder();
        // The folder pointer may still be unset just after loading although the id was read from
        // the file. Looking the document up by id creates nothing, so opening does not mark the
        // project changed.
        if (!content && book->GetContentFolderId() >= 0 && book->GetProjectRoot())
            content = book->FindDocumentById(book->GetContentFolderId());
        if (content)
            if (tsProjectManager* manager = tsProjectManager::Get())
                manager->ExpandNavigatorItem(content, 1);
    }
    ShowCloudFolderNote(project, MainFrame());
    return true;
}

bool qbModule::OnAfterSaveProject(tsProject* project, const wxString& path)
{
    return NoteProjectSaved(project, path);
}

bool qbModule::OnAfterSaveProjectAs(tsProject* project, const wxString& path)
{
    return NoteProjectSavedAs(project, path);
}

void qbModule::OnProjectClosing(tsProject* project)
{
    if (auto* book = wxDynamicCast(project, qbProject))
        book->AutoCompact();
}

bool qbModule::OnAfterCloseProject(tsProject* project)
{
    return ClearProjectPanes(project);
}

// A view newly shown in a container counts as activated there, as a tab brought forward does.
bool qbModule::OnViewShown(tsView* view)
{
    return SyncViewWithFrame(view);
}

bool qbModule::OnViewChanged(tsView* view)
{
    return SyncViewWithFrame(view);
}

bool qbModule::OnSearch(const wxString&, int, tsProjectManager*)
{
    return true;
}

bool qbModule::OnCurrentProjectChanged(tsProject* previous, tsProject* current)
{
    return OnProjectActivated(previous, current);
}

bool qbModule::NoteProjectSaved(tsProject* project, const wxString& path)
{
    // The project counts its own saves towards compaction when it writes its index.
    if (g_services.projectSaved)
        g_services.projectSaved(project, path);
    return true;
}

bool qbModule::NoteProjectSavedAs(tsProject* project, const wxString&)
{
    if (!wxDynamicCast(project, qbProject))
        return false;
    // Saving under another name can move the project into a cloud folder or out of one, so the
    // conditions for the note are tested again. The path comes from the project itself, not from
    // the argument.
    ShowCloudFolderNote(project, MainFrame());
    return true;
}

bool qbModule::ClearProjectPanes(tsProject* closed)
{
    if (g_services.clearProjectPanes)
        g_services.clearProjectPanes(closed);
    wxFrame* frame = MainFrame();
    // The helper belongs to the framework's own frame class, hence the cast. An empty message
    // wipes text left over from the closed project; a hidden status bar is left alone.
    if (frame && frame->GetStatusBar() && frame->GetStatusBar()->IsShown())
        if (auto* frameworkFrame = wxDynamicCast(frame, tsFrame))
            frameworkFrame->GetStatusBarHelper().ShowMessage(wxString());
    return true;
}

bool qbModule::SyncViewWithFrame(tsView* view)
{
    if (view && g_services.syncViewWithFrame)
        g_services.syncViewWithFrame(view);
    return true;
}

bool qbModule::OnProjectActivated(tsProject*, tsProject* current)
{
    // After the last project closes there may be no current one; the customisations then stay as
    // they are. The answer is false either way.
    if (current)
        qbProjectAppServices::Get().UpdateProjectCustomisations(current);
    return false;
}

void qbModule::ApplyDesktopAppearance()
{
    wxColour colour;
    wxBitmap bitmap;
    bool useBitmap = false;
    // These starting values apply when no service is installed, and also where the service leaves
    // one of its reference arguments untouched.
    int maxWidth = 10000;
    if (g_services.getDesktopAppearance)
        g_services.getDesktopAppearance(colour, bitmap, useBitmap, maxWidth);
    // The ordinary folder kind is not in this list and keeps its own look. Both pointers are null
    // until RegisterDocumentTypes has run, so calling this earlier has no effect.
    for (tsThumbnailFolderTemplate* folderTemplate : {m_rootTemplate, m_projectRootTemplate}) {
        if (!folderTemplate)
            continue;
        folderTemplate->SetBackgroundColour(colour);
        folderTemplate->SetBackgroundBitmap(bitmap);
        folderTemplate->SetUseBackgroundBitmap(useBitmap);
        folderTemplate->SetMaxPageSize(wxSize(maxWidth, 10000));
        folderTemplate->SetMargin(4);
    }
}

void qbModule::EnsureRootFoldersListed(qbProject* project, bool withResources)
{
    if (!project)
        return;
    // Has to precede the getters below, which would otherwise give null for folders not made yet.
    project->EnsureRootFolders();
    if (withResources)
        project->EnsureResourcesFolder(true);
    tsDocument* root = project->GetProjectRoot();
    // A root that is not in the navigator gives the folders no item to be listed under. The
    // folders have been made by then all the same.
    if (!root || !root->GetNavigatorData())
        return;
    for (tsDocument* folder :
         {project->GetContentFolder(), project->GetScrapsFolder(), project->GetResourcesFolder()}) {
        // A folder that has navigator data is already listed and would appear twice. One that has
        // been moved elsewhere in the tree is not listed under the root.
        if (folder && !folder->GetNavigatorData() && folder->GetParent() == root)
            if (tsProjectManager* manager = tsProjectManager::Get())
                manager->AddToNavigator(folder, root);
    }
}

bool qbModule::CanCreateDocumentHere()
{
    qbProject* project = qbGetCurrentProject();
    tsProjectManager* manager = Manager();
    tsDocument* selected = manager ? manager->GetCurrentDocument() : nullptr;
    if (!project || !selected)
        return true;
    // A new document goes into a selected folder, or beside any other selected document. With a
    // section directly under Content selected, the place is Content and creation is refused; with
    // a text document in Scraps selected, the place is Scraps and it is allowed.
    tsDocument* place = IsRootOrFolder(selected) ? selected : selected->GetParent();
    tsDocument* content = project->GetContentFolder();
    // The test covers Content itself and everything below it, so a section nested in another
    // section is also caught. A project without a Content folder has nothing to protect.
    if (!place || !content || !place->IsSelfOrDescendantOf(content))
        return true;
    manager->ShowMessage(
        _("Sorry, only Book Section documents can be created under the Content folder.\n\nTo "
          "create a document of this type, select the Scraps folder and try again."),
        _("New Document"), wxOK | wxICON_INFORMATION, MainFrame());
    return false;
}

bool qbModule::FindNewDocumentLocation(tsDocument*& parent, tsDocument*& before, bool contentAllowed,
                                       bool scrapsAllowed)
{
    parent = nullptr;
    before = nullptr;
    tsProjectManager* manager = Manager();
    tsDocument* selected = manager ? manager->GetCurrentDocument() : nullptr;
    if (!selected || !selected->GetProject())
        return true;
    // The selection's own project decides here, not the manager's current project.
    auto* project = wxDynamicCast(selected->GetProject(), qbProject);
    if (!project)
        return false;
    // Done before the place is chosen so that the fallback below has folders to offer. This can
    // add folders to the project even when the selection's own place is used in the end.
    EnsureRootFoldersListed(project);
    tsDocument* place = nullptr;
    tsDocument* next = nullptr;
    if (IsRootOrFolder(selected)) {
        place = selected;
    } else {
        place = selected->GetParent();
        // The new document is to follow the selection: among A, B and C with B selected, before
        // becomes C. With C selected there is no next sibling and before stays null, as it does
        // when a folder itself is selected.
        next = selected->GetNextSibling();
    }
    tsDocument* content = project->GetContentFolder();
    tsDocument* scraps = project->GetScrapsFolder();
    // The selection's place counts only inside a tree the caller allows. The project root lies in
    // neither, so selecting it leads to the fallback.
    if (place && ((contentAllowed && content && place->IsSelfOrDescendantOf(content)) ||
                  (scrapsAllowed && scraps && place->IsSelfOrDescendantOf(scraps)))) {
        parent = place;
        before = next;
        return true;
    }
    // Content is preferred when both trees are allowed. For a document allowed only in Scraps, a
    // selection under Content ends here with Scraps as the parent. When neither tree is allowed,
    // or the preferred folder is missing, the parent is null and the answer false.
    parent = contentAllowed ? content : scrapsAllowed ? scraps : nullptr;
    before = nullptr;
    return parent != nullptr;
}
