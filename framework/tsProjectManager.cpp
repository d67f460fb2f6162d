/*
 * Holds what the application shares: the open projects under one root document, the templates, the
 * settings, the navigator, the images and the search results. The latest manager constructed is
 * the one Get returns. Init prepares the templates and modules and then the root document, while
 * Shutdown cleans up the modules and flushes the configuration, and the destructor frees what is
 * owned. Settings are read from the configuration or, when there is none, from a fallback.
 * Searches walk the document tree with NextInTree and keep their results in a list that the report
 * control mirrors. tsProjectContext objects form a stack that can put another project in front of
 * the selected one.
 */
#include "framework/tsProjectManager.h"

#include "framework/FrameworkText.h"
#include "framework/tsDocument.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFrame.h"
#include "framework/tsModule.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProject.h"
#include "framework/tsProjectNavigator.h"
#include "framework/tsProjectStorage.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"
#include "framework/tsTreeCtrl.h"
#include "framework/tsView.h"
#include "framework/tsWorkspace.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/html/htmprint.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>

#include <wx/listimpl.cpp>
// The definition needs wx/listimpl.cpp to be included just before it. The list stores plain
// pointers and does not delete them, which is why DeleteTemplates does.
WX_DEFINE_LIST(tsProjectTemplateList);

wxIMPLEMENT_DYNAMIC_CLASS(tsProjectManager, wxObject);

namespace {

// Set by the constructor and cleared by the destructor, so it is null before the first manager
// exists and Get can return null.
tsProjectManager* g_manager = nullptr;
// When set, it replaces wxMessageBox for the whole process, whether or not a manager exists.
tsProjectManager::MessageFunction g_messageFunction = nullptr;
// The top of a stack of contexts, linked through their m_previous pointers; null when no context
// is active.
tsProjectContext* g_innermostContext = nullptr;

// Settings that came from the fallback as variants: text is parsed strictly so that a
// malformed value counts as missing rather than as 0.
bool VariantToLong(const wxVariant& variant, long& value)
{
    if (variant.IsNull())
        return false;
    const wxString type = variant.GetType();
    // Blanks at both ends are dropped and the rest must be a number as a whole: " 42 " gives 42,
    // while "42px" is reported as missing.
    if (type == wxT("string"))
        return variant.GetString().Trim().Trim(false).ToLong(&value);
    if (type == wxT("bool")) {
        value = variant.GetBool() ? 1 : 0;
        return true;
    }
    return variant.Convert(&value);
}

bool VariantToBool(const wxVariant& variant, bool& value)
{
    if (variant.IsNull())
        return false;
    if (variant.GetType() == wxT("string")) {
        // Case and outer blanks do not matter, so " Yes " is true. Another word, such as "on",
        // counts as a missing setting and not as false.
        const wxString text = variant.GetString().Trim().Trim(false).Lower();
        if (text == wxT("1") || text == wxT("true") || text == wxT("yes")) {
            value = true;
            return true;
        }
        if (text == wxT("0") || text == wxT("false") || text == wxT("no")) {
            value = false;
            return true;
        }
        return false;
    }
    return variant.Convert(&value);
}

// The settings LoadConfig reads come from the given configuration, or from the manager's
// fallback when it is given none.
class SettingsSource
{
public:
    // Keeps only a reference and a pointer, so it is meant for use within one call. A null config
    // selects the fallback.
    SettingsSource(const tsProjectManager& manager, wxConfigBase* config)
        : m_manager(manager), m_config(config)
    {
    }

    // A false result means that the setting is missing or unreadable, and callers then keep their
    // own value. The other overloads follow the same rule.
    bool Read(const wxString& key, long& value) const
    {
        if (m_config)
            return m_config->Read(key, &value);
        wxVariant variant;
        return m_manager.ReadSettingFallback(key, variant) && VariantToLong(variant, value);
    }

    bool Read(const wxString& key, int& value) const
    {
        // Reading into a local first leaves value untouched when the read fails, so LoadConfig can
        // pass its members directly and keep their present contents.
        long number = 0;
        if (!Read(key, number))
            return false;
        value = static_cast<int>(number);
        return true;
    }

    bool Read(const wxString& key, bool& value) const
    {
        if (m_config)
            return m_config->Read(key, &value);
        wxVariant variant;
        return m_manager.ReadSettingFallback(key, variant) && VariantToBool(variant, value);
    }

    bool Read(const wxString& key, wxString& value) const
    {
        if (m_config)
            return m_config->Read(key, &value);
        wxVariant variant;
        if (!m_manager.ReadSettingFallback(key, variant) || variant.IsNull())
            return false;
        // A value of another type is turned into text, so a stored number 5 is read as "5".
        value = variant.MakeString();
        return true;
    }

private:
    const tsProjectManager& m_manager;
    wxConfigBase* m_config;
};

// Caption "Save" and message "Done" give "Save: Done"; with no caption the message stands alone.
wxString LogText(const wxString& caption, const wxString& message)
{
    return caption.empty() ? message : caption + wxT(": ") + message;
}

} // namespace

// The nine entries of the file history match the standard ids wxID_FILE1 to wxID_FILE9.
tsProjectManager::tsProjectManager() : m_fileHistory(9, wxID_FILE1)
{
    m_findReplaceData.SetFlags(0);
    m_dockingManager.SetFlags(wxAUI_MGR_DEFAULT | wxAUI_MGR_LIVE_RESIZE);
    g_manager = this;
}

// The order matters: search results can point at documents, so they go first, and the root
// document goes before the templates because it was given one of them. The search report control
// must be null or still alive, as ClearSearchResults empties it.
tsProjectManager::~tsProjectManager()
{
    ClearSearchResults();
    ClearClipboardDocument();
    // Projects still open own their trees; deleting the root only detaches them.
    delete m_rootDocument;
    m_rootDocument = nullptr;
    DeleteTemplates();
    // A configuration that was lent stays with its owner.
    if (m_ownsConfig)
        delete m_config;
    m_config = nullptr;
    SetNavigator(nullptr);
    delete m_tabMenu;
    SetHtmlPrinting(nullptr);
    m_tabMenu = nullptr;
    // If another manager has been constructed since, it stays the current one.
    if (g_manager == this)
        g_manager = nullptr;
}

tsProjectManager* tsProjectManager::Get()
{
    return g_manager;
}

// Reads from m_config if it is set and otherwise from the fallback. The result says whether the
// setting was found, and value is meaningful only then.
bool tsProjectManager::ReadConfig(const wxString& key, bool& value) const
{
    return SettingsSource(*this, m_config).Read(key, value);
}

bool tsProjectManager::ReadConfigStringOut(const wxString& key, wxString& value) const
{
    return SettingsSource(*this, m_config).Read(key, value);
}

bool tsProjectManager::ReadConfigLongOut(const wxString& key, long& value) const
{
    return SettingsSource(*this, m_config).Read(key, value);
}

bool tsProjectManager::ReadConfigIntOut(const wxString& key, int& value) const
{
    return SettingsSource(*this, m_config).Read(key, value);
}

bool tsProjectManager::ReadConfigBool(const wxString& key, bool defaultValue) const
{
    bool value = defaultValue;
    // The default is returned explicitly on failure, so it does not matter what an unsuccessful
    // read left in value. The string, long and int versions work the same way.
    return ReadConfig(key, value) ? value : defaultValue;
}

wxString tsProjectManager::ReadConfigString(const wxString& key, const wxString& defaultValue) const
{
    wxString value;
    return ReadConfigStringOut(key, value) ? value : defaultValue;
}

long tsProjectManager::ReadConfigLong(const wxString& key, long defaultValue) const
{
    long value = defaultValue;
    return ReadConfigLongOut(key, value) ? value : defaultValue;
}

int tsProjectManager::ReadConfigInt(const wxString& key, int defaultValue) const
{
    int value = defaultValue;
    return ReadConfigIntOut(key, value) ? value : defaultValue;
}

// Writes need a configuration: without one this returns false and nothing is stored, as the
// fallback is only read. The other write methods behave alike.
bool tsProjectManager::WriteConfigBool(const wxString& key, bool value)
{
    return m_config && m_config->Write(key, value);
}

bool tsProjectManager::WriteConfigString(const wxString& key, const wxString& value)
{
    return m_config && m_config->Write(key, value);
}

bool tsProjectManager::WriteConfigLong(const wxString& key, long value)
{
    return m_config && m_config->Write(key, value);
}

bool tsProjectManager::WriteConfigInt(const wxString& key, int value)
{
    return m_config && m_config->Write(key, value);
}

// Asks the fallback directly, even when a configuration is set, so a value written with the write
// methods is not looked for here.
wxVariant tsProjectManager::ReadSettingVariant(const wxString& key, const wxVariant& defaultValue) const
{
    wxVariant value;
    return ReadSettingFallback(key, value) ? value : defaultValue;
}

bool tsProjectManager::HasConfigEntry(const wxString& key) const
{
    return m_config && m_config->HasEntry(key);
}

// An owned configuration is deleted when a different one replaces it. Passing the same pointer
// again only changes who owns it.
void tsProjectManager::SetConfig(wxConfigBase* config, bool owns)
{
    if (m_config != config && m_ownsConfig)
        delete m_config;
    m_config = config;
    m_ownsConfig = owns;
}

// Adding a path twice keeps one entry, so that DeleteTemporaryFiles handles it once.
void tsProjectManager::AddTemporaryFile(const wxString& path)
{
    if (m_temporaryFiles.Index(path) == wxNOT_FOUND)
        m_temporaryFiles.Add(path);
}

void tsProjectManager::DeleteTemporaryFiles()
{
    for (const wxString& path : m_temporaryFiles) {
        if (wxFileName::FileExists(path) && !wxRemoveFile(path))
            wxLogDebug("Could not delete the temporary file %s.", path);
    }
    // The list is emptied even if a file could not be deleted, so a failed deletion is logged and
    // not tried again.
    m_temporaryFiles.Clear();
}

// Appends to the caller's array and returns its full size: with two entries already there and
// three open projects, the result is 5.
size_t tsProjectManager::GetOpenProjects(tsProjectArray& projects) const
{
    projects.insert(projects.end(), m_projects.begin(), m_projects.end());
    return projects.size();
}

void tsProjectManager::AddGlobalDocumentTemplate(tsDocumentTemplate* documentTemplate)
{
    if (!documentTemplate)
        return;
    // Created on first use, so templates can be added before Init, which keeps a global template
    // it finds.
    if (!m_globalTemplate) {
        m_globalTemplate = new tsProjectTemplate;
        m_globalTemplate->SetString(wxT("Global"), 0);
    }
    m_globalTemplate->AddDocumentTemplate(documentTemplate);
}

// Each call uses up a number, whether or not the name is then used: after "project3" comes
// "project4".
wxString tsProjectManager::NextProjectName()
{
    return wxString::Format(wxT("project%d"), m_projectCounter++);
}

// Stores the mode for SaveConfig and applies it at once to the main frame's container, if there is
// one. Containers in other frames are not touched.
void tsProjectManager::SetMultiDocumentMode(bool multiDocument)
{
    m_multiDocumentMode = multiDocument;
    if (tsMultiDocumentContainerWindow* top = GetFrameContainer(GetMainFrame()))
        top->SetTabbedMode(multiDocument);
}

// Takes ownership of the menu. The test keeps a repeated call with the same pointer from deleting
// the menu that is about to be stored.
void tsProjectManager::SetTabMenu(wxMenu* menu)
{
    if (m_tabMenu != menu)
        delete m_tabMenu;
    m_tabMenu = menu;
}

// Ownership works as for SetTabMenu, and null deletes the present navigator.
void tsProjectManager::SetNavigator(tsProjectNavigatorTree* navigator)
{
    if (m_navigator != navigator)
        delete m_navigator;
    m_navigator = navigator;
}

// Adds the document first and then its children, whose entries are placed under it. Afterwards an
// open view of the parent is refreshed to show the new child.
void tsProjectManager::AddToNavigator(tsDocument* document, tsDocument* parent)
{
    if (!m_navigator || !document)
        return;
    m_navigator->AddDocument(document, parent);
    for (tsDocument* child : document->GetChildren())
        AddToNavigator(child, document);
    if (tsView* view = parent ? parent->GetView() : nullptr)
        view->UpdateFromDocument(parent);
}

void tsProjectManager::ExpandNavigatorItem(tsDocument* document, int depth)
{
    if (m_navigator)
        m_navigator->ExpandDocument(document, depth);
}

namespace {
// The document's own entry: a link a copy of the document shares is not the copy's.
tsNavigatorItemTree* OwnNavigatorItem(const tsDocument* document)
{
    tsNavigatorItemTree* item = GetDocumentNavigatorItem(document);
    return item && item->GetDocument() == document ? item : nullptr;
}

// Clears the link in the whole subtree, including links that a copied document merely shares with
// its original.
void ClearNavigatorData(tsDocument* document)
{
    document->SetNavigatorData(nullptr);
    for (tsDocument* child : document->GetChildren())
        ClearNavigatorData(child);
}
} // namespace

void tsProjectManager::RemoveFromNavigator(tsDocument* document)
{
    if (!document)
        return;
    // The entry is looked up through the document, so it has to be removed before the links are
    // cleared.
    ReleaseNavigatorItem(document);
    ClearNavigatorData(document);
}

// Removes an entry only if it belongs to this very document, so deleting a copy leaves the
// original's entry in place. The document's own links stay as they are.
void tsProjectManager::ReleaseNavigatorItem(tsDocument* document)
{
    tsNavigatorItemTree* item = OwnNavigatorItem(document);
    if (item && m_navigator)
        m_navigator->RemoveItem(item);
}

void tsProjectManager::SelectInNavigator(tsDocument* document)
{
    tsTreeCtrl* tree = m_navigator ? m_navigator->GetTreeCtrl() : nullptr;
    if (!tree || !document)
        return;
    // The previous state is saved and put back, so a caller that had already suppressed selection
    // handling still has it suppressed afterwards. The suppression itself keeps this selection
    // from being handled like a click by the user.
    const bool suppressed = tree->IsSelectionHandlingSuppressed();
    tree->SetSelectionHandlingSuppressed(true);
    m_navigator->SelectDocument(document);
    tree->SetSelectionHandlingSuppressed(suppressed);
}

bool tsProjectManager::IsNavigatorWindow(wxWindow* window) const
{
    return window && m_navigator && m_navigator->GetControl() == window;
}

void tsProjectManager::SetNavigatorMoving(bool moving)
{
    if (tsTreeCtrl* tree = m_navigator ? m_navigator->GetTreeCtrl() : nullptr)
        tree->SetMovingDocument(moving);
}

// Modules are told before the field changes, with the old and the new project as arguments.
// Setting the same project again tells them nothing.
void tsProjectManager::SetCurrentProject(tsProject* project)
{
    if (project == m_currentProject)
        return;
    for (tsModule* module : tsModule::GetModules())
        module->OnCurrentProjectChanged(m_currentProject, project);
    m_currentProject = project;
}

// Drops the pointer without telling the modules, so that the field does not outlive its project.
// Another project as argument changes nothing.
void tsProjectManager::ForgetCurrentProject(tsProject* project)
{
    if (project && project == m_currentProject)
        m_currentProject = nullptr;
}

// Climbs from the focused window to the nearest enclosing frame, and settles for the main frame
// when nothing has the focus or no frame is found on the way.
wxFrame* tsProjectManager::GetFocusFrame() const
{
    for (wxWindow* window = wxWindow::FindFocus(); window; window = window->GetParent()) {
        if (wxFrame* frame = wxDynamicCast(window, wxFrame))
            return frame;
    }
    return GetMainFrame();
}

tsMultiDocumentContainerWindow* tsProjectManager::GetFrameWorkspace() const
{
    return GetFrameContainer(GetFocusFrame());
}

tsContainerWindow* tsProjectManager::GetActiveContainer() const
{
    tsMultiDocumentContainerWindow* top = GetFrameWorkspace();
    return top ? top->GetActiveContainer() : nullptr;
}

// Gives null for a null frame and for one that is not a tsFrame, so callers have to test the
// result.
tsMultiDocumentContainerWindow* tsProjectManager::GetFrameContainer(wxFrame* frame) const
{
    auto* frameworkFrame = frame ? wxDynamicCast(frame, tsFrame) : nullptr;
    return frameworkFrame ? frameworkFrame->GetActiveContainerWindow() : nullptr;
}

// Mode 1 swaps the selected document for the root of its project, or for null if it has no
// project. Other modes return the selection itself.
tsDocument* tsProjectManager::GetNavigatorSelection(int mode) const
{
    tsDocument* selected = m_navigator ? m_navigator->GetSelectedDocument(2) : nullptr;
    if (mode != 1 || !selected)
        return selected;
    tsProject* project = selected->GetProject();
    return project ? project->GetProjectRoot() : nullptr;
}

// The document in the active view comes first; the navigator's selection is used when no view is
// active or the view has no document.
tsDocument* tsProjectManager::GetActiveDocument() const
{
    tsContainerWindow* container = GetActiveContainer();
    tsView* view = container ? container->GetView() : nullptr;
    if (tsDocument* document = view ? view->GetDocument() : nullptr)
        return document;
    return GetNavigatorSelection(2);
}

// The override wins when no project is asked for or when it belongs to the one asked for. The
// project argument decides nothing else: the navigator's selection is returned as it is.
tsDocument* tsProjectManager::GetCurrentDocument(tsProject* project, int mode) const
{
    if (m_documentOverride && (!project || m_documentOverride->GetProject() == project))
        return m_documentOverride;
    return GetNavigatorSelection(mode);
}

// Works from the override and the navigator's selection and does not look at m_currentProject. If
// neither yields a project, a single open one is taken, while with two open the answer is null.
tsProject* tsProjectManager::GetCurrentProject() const
{
    if (tsDocument* document = GetCurrentDocument(nullptr, 2)) {
        if (document->GetProject())
            return document->GetProject();
    }
    return m_projects.size() == 1 ? m_projects.front() : nullptr;
}

// The innermost tsProjectContext goes first. A context created with a null project does not hide
// the current project, as the search then goes on here.
tsProject* tsProjectManager::GetContextProject() const
{
    if (tsProject* project = tsProjectContext::GetProject())
        return project;
    return GetCurrentProject();
}

// Calling it again replaces the tab menu but keeps an existing global template and root document.
// The global template is made before the modules run, so it is there for them.
bool tsProjectManager::Init(const wxString& programFolder)
{
    m_appFolder = programFolder;

    auto* tabMenu = new wxMenu;
    tabMenu->Append(756, _("New &Tab"));
    tabMenu->AppendCheckItem(760, _("&Sticky"));
    tabMenu->Append(757, _("&Close Tab"));
    tabMenu->Append(758, _("Close &Other Tabs"));
    tabMenu->Append(759, _("Close &Document Only"));
    SetTabMenu(tabMenu);

    if (!m_globalTemplate) {
        m_globalTemplate = new tsProjectTemplate;
        m_globalTemplate->SetString(wxT("Global"), 0);
    }

    // A module that fails has already said so; the others still run.
    tsModule::RegisterModules();
    tsModule::InitialiseModules();

    // Comes after the modules because CreateRootDocument looks up a document template, and those
    // registered by then can be found.
    if (!m_rootDocument)
        m_rootDocument = CreateRootDocument();
    return true;
}

// The configuration is flushed after the modules and storage handlers have cleaned up, so that
// settings they write while doing so are included. It does not call SaveConfig itself, and the
// projects and the root document are left alone.
bool tsProjectManager::Shutdown()
{
    tsModule::CleanUpModules();
    tsProjectStorageHandler::CleanUpHandlers();
    if (m_config)
        m_config->Flush();
    SetTabMenu(nullptr);
    DeleteTemporaryFiles();
    return true;
}

// Writes to the configuration it is given, which need not be m_config. The modules and templates
// then add their own settings to the same one.
bool tsProjectManager::SaveConfig(wxConfigBase* config)
{
    if (!config)
        return false;
    config->Write(wxT("Windows/MainWindowX"), m_mainWindowRect.x);
    config->Write(wxT("Windows/MainWindowY"), m_mainWindowRect.y);
    config->Write(wxT("Windows/MainWindowWidth"), m_mainWindowRect.width);
    config->Write(wxT("Windows/MainWindowHeight"), m_mainWindowRect.height);
    config->Write(wxT("Windows/MainWindowStatus"), m_mainWindowState);
    config->Write(wxT("Windows/WorkspaceSplitterSize"), m_workspaceSplitterSize);
    config->Write(wxT("Windows/TopLevelSplitterSize"), m_topLevelSplitterSize);
    config->Write(wxT("View/MultiDocumentMode"), m_multiDocumentMode);
    config->Write(wxT("FindReplace/FindText"), m_findReplaceData.GetFindString());
    config->Write(wxT("FindReplace/ReplaceText"), m_findReplaceData.GetReplaceString());
    config->Write(wxT("FindReplace/FindReplaceFlags"), static_cast<long>(m_findReplaceData.GetFlags()));
    for (tsModule* module : tsModule::GetModules())
        module->SaveSettings(config);
    SaveTemplateConfig(config);
    return true;
}

// A client area up to 600 high is used whole. A larger one is reduced to 94 percent and centred:
// 1920 by 1040 gives 1804 by 977 at position 58, 31, the fractions being cut off.
wxRect tsProjectManager::DefaultMainWindowRect(const wxRect& clientArea)
{
    if (clientArea.height <= 600)
        return clientArea;
    const int width = static_cast<int>(clientArea.width * 0.94);
    const int height = static_cast<int>(clientArea.height * 0.94);
    return wxRect((clientArea.width - width) / 2, (clientArea.height - height) / 2, width, height);
}

// Settings that are missing leave the window and view fields as they were. With a null config the
// values come from the fallback, and the modules, the templates and the auto-save registry are
// handed that null too.
bool tsProjectManager::LoadConfig(wxConfigBase* config)
{
    const SettingsSource settings(*this, config);

    // A missing X is taken to mean that no window position was saved, so the whole rectangle gets
    // a default. Y, width and height can still be replaced one by one below.
    if (!settings.Read(wxT("Windows/MainWindowX"), m_mainWindowRect.x)) {
        const wxRect& fallback = m_defaultMainWindowRect;
        // Four values of -1 stand for no preset default. The rectangle is then worked out from the
        // first display, if there is one.
        if (fallback.x != -1 || fallback.y != -1 || fallback.width != -1 || fallback.height != -1)
            m_mainWindowRect = fallback;
        else if (wxDisplay::GetCount() > 0)
            m_mainWindowRect = DefaultMainWindowRect(wxDisplay(0u).GetClientArea());
    }
    settings.Read(wxT("Windows/MainWindowY"), m_mainWindowRect.y);
    // Negative coordinates are raised to 0, so a saved X of -8 puts the window at the left edge.
    // This has to follow the reading of both values.
    m_mainWindowRect.x = std::max(m_mainWindowRect.x, 0);
    m_mainWindowRect.y = std::max(m_mainWindowRect.y, 0);

    settings.Read(wxT("Windows/MainWindowWidth"), m_mainWindowRect.width);
    settings.Read(wxT("Windows/MainWindowHeight"), m_mainWindowRect.height);
    settings.Read(wxT("Windows/MainWindowStatus"), m_mainWindowState);
    settings.Read(wxT("Windows/WorkspaceSplitterSize"), m_workspaceSplitterSize);
    settings.Read(wxT("Windows/TopLevelSplitterSize"), m_topLevelSplitterSize);
    settings.Read(wxT("View/MultiDocumentMode"), m_multiDocumentMode);

    wxString findText;
    wxString replaceText;
    // Starts from searching downwards, so that is what applies if no flags were saved. Unlike the
    // window fields, missing find texts become empty and do not keep their old contents.
    int flags = wxFR_DOWN;
    settings.Read(wxT("FindReplace/FindText"), findText);
    settings.Read(wxT("FindReplace/ReplaceText"), replaceText);
    settings.Read(wxT("FindReplace/FindReplaceFlags"), flags);
    m_findReplaceData.SetFindString(findText);
    m_findReplaceData.SetReplaceString(replaceText);
    m_findReplaceData.SetFlags(static_cast<wxUint32>(flags));

    bool wrapFind = false;
    // Only the presence of the key matters here, not its value. A configuration without it gets
    // three starting values; the fallback has nowhere to write them.
    if (!settings.Read(wxT("FindReplace/WrapFind"), wrapFind) && config) {
        config->Write(wxT("FindReplace/WrapFind"), true);
        config->Write(wxT("FindReplace/DocWrapFind"), false);
        config->Write(wxT("FindReplace/DocWrapReplace"), false);
    }

    for (tsModule* module : tsModule::GetModules())
        module->LoadSettings(config);
    LoadTemplateConfig(config);
    m_autoSaveRegistry.Load(config);
    return true;
}

bool tsProjectManager::LoadTemplateConfig(wxConfigBase* config)
{
    for (tsProjectTemplate* projectTemplate : m_projectTemplates)
        projectTemplate->LoadDocumentTemplateSettings(config);
    if (m_globalTemplate)
        m_globalTemplate->LoadDocumentTemplateSettings(config);
    return true;
}

bool tsProjectManager::SaveTemplateConfig(wxConfigBase* config)
{
    for (const tsProjectTemplate* projectTemplate : m_projectTemplates)
        projectTemplate->SaveDocumentTemplateSettings(config);
    if (m_globalTemplate)
        m_globalTemplate->SaveDocumentTemplateSettings(config);
    return true;
}

// The frame that was set explicitly comes first, then the application's top window if that is a
// wxFrame. The result can be null, for instance when there is no application object.
wxFrame* tsProjectManager::GetMainFrame() const
{
    if (m_mainFrame)
        return m_mainFrame;
    return wxTheApp ? wxDynamicCast(wxTheApp->GetTopWindow(), wxFrame) : nullptr;
}

// Document templates go into the first project template, so one has to be added beforehand.
// Otherwise an error is logged and the template is not taken over.
void tsProjectManager::AddDocumentTemplate(tsDocumentTemplate* documentTemplate)
{
    if (!documentTemplate)
        return;
    if (m_projectTemplates.empty()) {
        wxLogError(wxT("You need to add at least one project template."));
        return;
    }
    m_projectTemplates.front()->AddDocumentTemplate(documentTemplate);
}

// The query is tried on one template set after another, and the first hit wins. If a type is
// defined both globally and in a project's template, asking with that project gives the project's
// version and asking without one gives the global version.
tsDocumentTemplate* tsProjectManager::LookUpDocumentTemplate(tsProject* project,
                                                             const TemplateQuery& query) const
{
    if (tsProjectTemplate* projectTemplate = project ? project->GetProjectTemplate() : nullptr) {
        if (tsDocumentTemplate* found = query(*projectTemplate))
            return found;
        // A project with a template of its own is never answered from the templates of other
        // project types.
        return m_globalTemplate ? query(*m_globalTemplate) : nullptr;
    }
    if (m_globalTemplate) {
        if (tsDocumentTemplate* found = query(*m_globalTemplate))
            return found;
    }
    // Reached without a project, or with one that has no template; list order then decides between
    // equal matches.
    for (const tsProjectTemplate* projectTemplate : m_projectTemplates) {
        if (tsDocumentTemplate* found = query(*projectTemplate))
            return found;
    }
    return nullptr;
}

tsDocumentTemplate* tsProjectManager::FindDocumentTemplate(wxClassInfo* documentClass,
                                                           tsProject* project) const
{
    if (!documentClass)
        return nullptr;
    return LookUpDocumentTemplate(project, [documentClass](const tsProjectTemplate& projectTemplate) {
        return projectTemplate.FindDocumentTemplateByClass(documentClass);
    });
}

tsDocumentTemplate* tsProjectManager::FindDocumentTemplateByTypeName(const wxString& typeName,
                                                                     tsProject* project) const
{
    return LookUpDocumentTemplate(project, [&typeName](const tsProjectTemplate& projectTemplate) {
        return projectTemplate.FindDocumentTemplateByType(typeName);
    });
}

tsDocumentTemplate* tsProjectManager::FindDocumentTemplateByExtension(const wxString& extension,
                                                                      tsProject* project) const
{
    return LookUpDocumentTemplate(project, [&extension](const tsProjectTemplate& projectTemplate) {
        return projectTemplate.FindDocumentTemplateByExtension(extension);
    });
}

tsDocumentTemplate* tsProjectManager::FindDocumentTemplateByDescription(const wxString& description,
                                                                        tsProject* project) const
{
    return LookUpDocumentTemplate(project, [&description](const tsProjectTemplate& projectTemplate) {
        return projectTemplate.FindDocumentTemplateByDescription(description);
    });
}

// The manager takes ownership. Add a template once only, as DeleteTemplates deletes one object for
// each list entry.
void tsProjectManager::AddProjectTemplate(tsProjectTemplate* projectTemplate)
{
    if (projectTemplate)
        m_projectTemplates.Append(projectTemplate);
}

tsProjectTemplate* tsProjectManager::FindProjectTemplate(wxClassInfo* projectClass) const
{
    for (tsProjectTemplate* projectTemplate : m_projectTemplates) {
        // The test for null keeps a null class from matching a template that has no class set.
        if (projectClass && projectTemplate->GetProjectClass() == projectClass)
            return projectTemplate;
    }
    return nullptr;
}

tsProjectTemplate* tsProjectManager::FindProjectTemplateByName(const wxString& name) const
{
    for (tsProjectTemplate* projectTemplate : m_projectTemplates) {
        if (projectTemplate->GetName() == name)
            return projectTemplate;
    }
    return nullptr;
}

tsProjectTemplate* tsProjectManager::FindProjectTemplateForExtension(const wxString& extension) const
{
    for (tsProjectTemplate* projectTemplate : m_projectTemplates) {
        if (projectTemplate->HasExtension(extension))
            return projectTemplate;
    }
    return nullptr;
}

tsProjectTemplate* tsProjectManager::FindProjectTemplateByDescription(const wxString& description) const
{
    for (tsProjectTemplate* projectTemplate : m_projectTemplates) {
        if (projectTemplate->GetDescription(0) == description)
            return projectTemplate;
    }
    return nullptr;
}

// The list does not own its elements, so they are deleted one by one before it is cleared.
// Clearing the list and the pointer lets this run again without harm.
void tsProjectManager::DeleteTemplates()
{
    for (tsProjectTemplate* projectTemplate : m_projectTemplates)
        delete projectTemplate;
    m_projectTemplates.Clear();
    delete m_globalTemplate;
    m_globalTemplate = nullptr;
}

// Reports that there is no location and leaves the output argument alone.
bool tsProjectManager::GetTempEditLocation(const wxString&, wxString&)
{
    return false;
}

bool tsProjectManager::ShowHelp(const wxString&, wxWindow*)
{
    return false;
}

bool tsProjectManager::HandleCustomLink(const wxString&)
{
    return false;
}

// Names are matched exactly, including case, and an unknown one gets "none.gif", so the result is
// never empty.
wxString tsProjectManager::GetArtFileName(const wxString& artName) const
{
    static const struct
    {
        const wxChar* art;
        const wxChar* file;
    } files[] = {
        {wxT("ArtFolder"), wxT("folder.gif")},   {wxT("ArtImage"), wxT("image.gif")},
        {wxT("ArtText"), wxT("text.gif")},       {wxT("ArtURL"), wxT("url.gif")},
        {wxT("ArtProject"), wxT("project.gif")}, {wxT("ArtShortcut"), wxT("shortcut.gif")},
    };
    for (const auto& entry : files) {
        if (artName == entry.art)
            return entry.file;
    }
    return wxT("none.gif");
}

namespace {
// Children are walked by position: stepping to each next sibling searches the parent's list for
// the current one, which made one lookup grow with the square of a folder's size.
tsDocument* FindFirstInTree(tsDocument* document, int id)
{
    // The document is tested before its children, and the children in order, so if an id occurs
    // twice the first one in tree order is returned.
    if (document->GetId() == id)
        return document;
    for (tsDocument* child : document->GetChildren())
        if (tsDocument* found = FindFirstInTree(child, id))
            return found;
    return nullptr;
}
} // namespace

// Without a root the search covers the trees of all projects attached to the root document. Ids
// are compared on their own, so pass a project's root when the same id may occur in several
// projects.
tsDocument* tsProjectManager::FindDocumentById(int id, tsDocument* root) const
{
    if (!root)
        root = m_rootDocument;
    return root ? FindFirstInTree(root, id) : nullptr;
}

bool tsProjectManager::AddImage(const wxString& name, const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return false;
    // The list is created for the size of the first valid bitmap, so the order in which images are
    // added decides the icon size.
    if (!m_images.GetImageList())
        m_images.Create(bitmap.GetSize());
    return m_images.AddBitmap(name, bitmap);
}

bool tsProjectManager::AddImageFromPicture(const wxString& name, const wxImage& image)
{
    // The check comes first because a wxBitmap must not be built from an invalid image.
    return image.IsOk() && AddImage(name, wxBitmap(image));
}

wxIcon tsProjectManager::GetIcon(const wxString& name) const
{
    return m_images.GetIcon(name);
}

wxBitmap tsProjectManager::GetBitmap(const wxString& name) const
{
    return m_images.GetBitmap(name);
}

int tsProjectManager::ShowMessage(const wxString& message, const wxString& caption, long style,
                                  wxWindow* parent, int x, int y)
{
    // Outside batch mode the user is asked. In batch mode the style decides: with wxOK in it the
    // answer is wxOK, even if wxCANCEL is offered too; wxYES_NO with wxCANCEL gives wxCANCEL, and
    // wxYES_NO alone gives wxNO.
    if (!m_batchMode)
        return ShowMessageBox(message, caption, style, parent, x, y);
    // The text is passed as an argument and not as the format, so a percent sign in a message is
    // printed as it is.
    wxLogMessage("%s", LogText(caption, message));
    if (style & wxOK)
        return wxOK;
    // Nothing to ask in a batch run: the reply that changes nothing, so that no retry loops.
    if (style & wxCANCEL)
        return wxCANCEL;
    return wxNO;
}

// Does not wait for the program: true means that it was started, not that it succeeded.
bool tsProjectManager::ExecuteCommand(const wxString& commandLine)
{
    return !commandLine.empty() && wxExecute(commandLine, wxEXEC_ASYNC) != 0;
}

// The caller owns the result. The template may be null if no registered one matches the class.
tsDocument* tsProjectManager::CreateRootDocument()
{
    auto* root = new tsRootDocument;
    root->SetDocumentTemplate(FindDocumentTemplate(wxCLASSINFO(tsRootDocument)));
    return root;
}

// Supplies nothing, so with no configuration set each read through SettingsSource fails and
// callers such as ReadConfigInt return their defaults.
bool tsProjectManager::ReadSettingFallback(const wxString&, wxVariant&) const
{
    return false;
}

wxFont tsProjectManager::GetDefaultFont() const
{
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

// A kind not handled here gives an invalid colour, which callers can detect with IsOk.
wxColour tsProjectManager::GetColour(int kind) const
{
    if (kind == 3)
        return m_colour;
    if (kind == 4)
        return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return wxColour();
}

wxString tsProjectManager::GetTypeName(int kind, bool capitalise) const
{
    wxString text;
    switch (kind) {
    case 5:
        text = _("projects");
        break;
    case 6:
        text = _("project");
        break;
    case 7:
        text = _("documents");
        break;
    case 8:
        text = _("document");
        break;
    default:
        break;
    }
    // Only the first letter changes, so "documents" becomes "Documents". An unknown kind leaves
    // the text empty, and an empty string has no first character to change.
    if (capitalise && !text.empty())
        text[0] = wxToupper(text[0]);
    return text;
}

// Steps through a subtree with each parent before its children. If the root holds First and
// Second, and First holds Inner, the order is root, First, Inner, Second and then null.
tsDocument* tsProjectManager::NextInTree(tsDocument* document, tsDocument* root) const
{
    if (!document)
        return nullptr;
    if (tsDocument* child = FirstChild(document))
        return child;
    // With no child to go to, it climbs until some ancestor has a next sibling: from Inner up to
    // First, whose sibling is Second. Stopping at the root keeps the walk inside its subtree; a
    // null root lets it climb to the top.
    for (tsDocument* walk = document; walk && walk != root; walk = walk->GetParent()) {
        if (tsDocument* next = NextSibling(walk))
            return next;
    }
    return nullptr;
}

tsDocument* tsProjectManager::NextSibling(tsDocument* document) const
{
    return document ? document->GetNextSibling() : nullptr;
}

tsDocument* tsProjectManager::FirstChild(tsDocument* document) const
{
    return document && !document->GetChildren().empty() ? document->GetChildren().front() : nullptr;
}

// Goes through the order of NextInTree backwards, but never returns the root: from the first child
// of the root the answer is null.
tsDocument* tsProjectManager::PreviousInTree(tsDocument* document, tsDocument* root) const
{
    if (!document || document == root)
        return nullptr;
    if (tsDocument* previous = PreviousSibling(document))
        return LastDescendant(previous);
    tsDocument* parent = document->GetParent();
    return parent == root ? nullptr : parent;
}

tsDocument* tsProjectManager::PreviousSibling(tsDocument* document) const
{
    return document ? document->GetPreviousSibling() : nullptr;
}

// Follows the last child at each level down to a document without children, which may be the one
// passed in. Null gives null.
tsDocument* tsProjectManager::LastDescendant(tsDocument* document) const
{
    while (document && !document->GetChildren().empty())
        document = document->GetChildren().back();
    return document;
}

// Returns -1, 0 or 1 by title, creation date or path. A null document or an unknown column gives
// 0, which a sort reads as equal.
int tsProjectManager::CompareDocuments(tsDocument* first, tsDocument* second, int column) const
{
    if (!first || !second)
        return 0;
    auto sign = [](int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); };
    switch (column) {
    case 0:
        return sign(first->GetTitle().compare(second->GetTitle()));
    case 1: {
        const wxDateTime& a = first->GetCreated();
        const wxDateTime& b = second->GetCreated();
        // Invalid dates cannot be compared, so undated documents are put before dated ones and two
        // undated ones are equal.
        if (!a.IsValid() || !b.IsValid())
            return sign(int(a.IsValid()) - int(b.IsValid()));
        return a.IsEarlierThan(b) ? -1 : (a.IsLaterThan(b) ? 1 : 0);
    }
    case 2:
        return sign(first->GetPath().compare(second->GetPath()));
    default:
        return 0;
    }
}

bool tsProjectManager::LaunchUrl(const wxString& url)
{
    return !url.empty() && wxLaunchDefaultBrowser(url);
}

// A web address goes to the browser, an executable file is run, and another existing path, which
// can be a folder, is opened with its default application. True means that the launch was begun.
// An empty location fails silently, while other failures show a message.
bool tsProjectManager::LaunchDocument(const wxString& location, wxWindow* parent)
{
    if (location.empty())
        return false;
    bool launched = false;
    if (IsWebAddress(location)) {
        launched = wxLaunchDefaultBrowser(location);
    } else {
        // Made absolute, the path is the file checked here: a bare name is not looked up on the
        // search path, and a leading "-" cannot read as an option to the opener.
        const wxString path = wxFileName(location).GetAbsolutePath();
        if (wxFileName::FileExists(path) && wxFileName::IsFileExecutable(path)) {
            // The path goes as one argument, so that spaces or quotes in it cannot add others.
            const wchar_t* arguments[] = {path.wc_str(), nullptr};
            launched = wxExecute(arguments, wxEXEC_ASYNC) != 0;
        } else if (wxFileName::Exists(path)) {
            launched = wxLaunchDefaultApplication(path);
        }
    }
    if (!launched)
        ShowMessage(wxString::Format(_("Sorry, could not launch %s."), location), GetAppName(),
                    wxOK | wxICON_EXCLAMATION, parent);
    return launched;
}

// The pointer leads into the project object and is valid only as long as the project is.
wxTagManager* tsProjectManager::GetTagManager(tsProject* project) const
{
    return project ? &project->GetTagManager() : nullptr;
}

void tsProjectManager::UpdateProjects()
{
    for (tsProject* project : m_projects)
        project->RefreshProjectDisplay();
}

// Needs the report control, as AddSearchResult stores nothing without it. Old results are cleared
// first, and the return value says whether there are new ones.
bool tsProjectManager::SearchDocuments(const wxString& query)
{
    if (!m_searchReportCtrl)
        return false;
    wxBusyCursor busy;
    ClearSearchResults();

    const bool underSelection = ReadConfigBool(wxT("Search/SearchUnderSelection"), false);
    const bool ignoreCase = ReadConfigBool(wxT("Search/SearchIgnoreCase"), true);
    const bool titlesOnly = ReadConfigBool(wxT("Search/SearchTitlesOnly"), true);
    // With both options at their default of true the flags are 2 | 1 | 16 = 19. FindText and the
    // modules receive this same value.
    const int flags = 2 | (ignoreCase ? 1 : 0) | (titlesOnly ? 16 : 0);

    // The search starts at the selected document only if that option is on and there is one;
    // otherwise it covers everything below the root document.
    tsDocument* start = m_rootDocument;
    if (underSelection) {
        if (tsDocument* current = GetCurrentDocument())
            start = current;
    }

    const bool everything = query == wxT("*");
    // The query is lowered once here and each title below, which makes the comparison ignore case.
    // A lone "*" matches every document and needs no comparison.
    const wxString wanted = ignoreCase && !everything ? query.Lower() : query;
    // Passing start as the limit keeps the walk within its subtree. The start document itself is
    // tested too.
    for (tsDocument* document = start; document; document = NextInTree(document, start)) {
        // These nodes only hold the tree together and are not reported, but the walk still goes on
        // to their children.
        if (document == m_rootDocument || wxDynamicCast(document, tsProjectRootNode))
            continue;
        bool matches = everything;
        if (!matches) {
            const wxString title = ignoreCase ? document->GetTitle().Lower() : document->GetTitle();
            matches = title.find(wanted) != wxString::npos;
            // The contents are searched only if the title did not match and the search is not
            // limited to titles, which spares the slower test.
            if (!matches && !titlesOnly)
                matches = document->FindText(wanted, 0, flags) != -1;
        }
        if (matches)
            AddSearchResult(tsSearchData::FromDocument(document));
    }

    // Modules get their turn before the results are counted, so those they add through
    // AddSearchResult appear in the total.
    for (tsModule* module : tsModule::GetModules())
        module->OnSearch(query, flags, this);

    const size_t found = m_searchResults.GetCount();
    wxString status;
    if (found == 0)
        status = _("No documents found.");
    else if (found == 1)
        status = _("1 document found.");
    else
        status = wxString::Format(_("%d documents found."), static_cast<int>(found));
    if (found > 0)
        ShowFirstSearchResult();
    if (auto* frame = wxDynamicCast(GetMainFrame(), tsFrame))
        frame->GetStatusBarHelper().ShowMessage(status);

    OnSearchFinished();
    return found > 0;
}

bool tsProjectManager::ShowCurrentSearchResult()
{
    if (!m_currentSearchResult)
        return false;
    tsSearchData* result = wxDynamicCast(m_currentSearchResult->GetData(), tsSearchData);
    return result && ShowSearchResult(result);
}

// Shows the first result and makes it the current one, from which stepping forwards and backwards
// continues. With no results the position is null and the answer is false.
bool tsProjectManager::ShowFirstSearchResult()
{
    m_currentSearchResult = m_searchResults.GetFirst();
    return ShowCurrentSearchResult();
}

bool tsProjectManager::ShowLastSearchResult()
{
    m_currentSearchResult = m_searchResults.GetLast();
    return ShowCurrentSearchResult();
}

bool tsProjectManager::ShowNextSearchResult()
{
    // At the last result the position stays put, so that result is shown again; there is no
    // wrapping round. ShowPreviousSearchResult does the same at the first.
    if (m_currentSearchResult && m_currentSearchResult->GetNext())
        m_currentSearchResult = m_currentSearchResult->GetNext();
    return ShowCurrentSearchResult();
}

bool tsProjectManager::ShowPreviousSearchResult()
{
    if (m_currentSearchResult && m_currentSearchResult->GetPrevious())
        m_currentSearchResult = m_currentSearchResult->GetPrevious();
    return ShowCurrentSearchResult();
}

// Each module may claim the result before the default handling, and the first to do so ends the
// search. A result without a document can be shown only by a module.
bool tsProjectManager::ShowSearchResult(tsSearchData* result)
{
    if (!result)
        return false;
    for (tsModule* module : tsModule::GetModules()) {
        if (module->HandleItemActivation(result))
            return true;
    }
    tsDocument* document = result->GetDocument();
    if (!document)
        return false;
    ShowDocumentInMainFrame(document, true);
    return true;
}

void tsProjectManager::CanSearch(wxUpdateUIEvent& event)
{
    event.Enable(GetCurrentProject() != nullptr);
}

void tsProjectManager::CanShowFirstSearchResult(wxUpdateUIEvent& event)
{
    event.Enable(!m_searchResults.empty());
}

void tsProjectManager::CanShowLastSearchResult(wxUpdateUIEvent& event)
{
    event.Enable(!m_searchResults.empty());
}

void tsProjectManager::HasNextSearchResult(wxUpdateUIEvent& event)
{
    event.Enable(m_currentSearchResult && m_currentSearchResult->GetNext());
}

void tsProjectManager::HasPreviousSearchResult(wxUpdateUIEvent& event)
{
    event.Enable(m_currentSearchResult && m_currentSearchResult->GetPrevious());
}

void tsProjectManager::RemoveSearchResultsFor(tsDocument* document)
{
    if (!document)
        return;
    // Every result of the document goes, even without a report to show them, so that none is
    // left pointing at it.
    tsSearchDataList::compatibility_iterator node = m_searchResults.GetFirst();
    while (node) {
        // The next node is fetched before this one may be erased, since an erased node can no
        // longer be followed.
        tsSearchDataList::compatibility_iterator next = node->GetNext();
        tsSearchData* result = node->GetData();
        if (result->GetDocument() == document) {
            // The current position moves on to the following result, or becomes null if the last
            // one was removed.
            if (node == m_currentSearchResult)
                m_currentSearchResult = next;
            m_searchResults.Erase(node);
            // The report row is found by the address of the result, so the object is deleted only
            // after that.
            const long row = m_searchReportCtrl ? m_searchReportCtrl->FindRow(result) : -1;
            if (row >= 0)
                m_searchReportCtrl->DeleteItem(row);
            delete result;
        }
        node = next;
    }
}

// The report rows go first because they refer to the result objects. The position is reset last,
// as its node no longer exists once the list is cleared.
void tsProjectManager::ClearSearchResults()
{
    if (m_searchReportCtrl)
        m_searchReportCtrl->DeleteAllItems();
    for (tsSearchData* result : m_searchResults)
        delete result;
    m_searchResults.Clear();
    m_currentSearchResult = tsSearchDataList::compatibility_iterator();
}

bool tsProjectManager::AddSearchResult(const tsSearchData& result)
{
    if (!m_searchReportCtrl)
        return false;
    // The list owns this copy, and the report row holds the same pointer, which is how
    // RemoveSearchResultsFor finds the row again. The caller's object can be discarded.
    auto* copy = new tsSearchData(result);
    m_searchReportCtrl->AppendRow(copy->GetTitle(), copy->GetImageName(), copy->GetDate(),
                                  copy->GetLocation(), copy);
    m_searchResults.Append(copy);
    return true;
}

// Passing null brings back the normal message box. In batch mode ShowMessage answers before it
// gets as far as this function.
void tsProjectManager::SetMessageFunction(MessageFunction function)
{
    g_messageFunction = function;
}

// Can be called before a manager exists. Batch mode applies only through a manager, so without one
// the message box is really shown.
int tsProjectManager::Prompt(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    if (tsProjectManager* manager = Get())
        return manager->ShowMessage(message, caption, style, parent);
    return ShowMessageBox(message, caption, style, parent);
}

wxString tsProjectManager::AppDisplayName()
{
    if (tsProjectManager* manager = Get())
        return manager->GetAppName();
    return wxAppConsole::GetInstance() ? wxAppConsole::GetInstance()->GetAppDisplayName() : wxString();
}

int tsProjectManager::ShowMessageBox(const wxString& message, const wxString& caption, long style,
                                     wxWindow* parent, int x, int y)
{
    // The replacement gets no position: x and y matter only to wxMessageBox.
    if (g_messageFunction)
        return g_messageFunction(message, caption, style, parent);
    return wxMessageBox(message, caption, style, parent, x, y);
}

bool tsProjectManager::IsProjectListed(tsProject* project) const
{
    return project && std::find(m_projects.begin(), m_projects.end(), project) != m_projects.end();
}

// Adding a project twice has no effect. Its root node is hung under the root document so that
// searches and id lookups reach it; if there is no root document yet, the project is only listed.
void tsProjectManager::AddProject(tsProject* project)
{
    if (!project || IsProjectListed(project))
        return;
    if (tsDocument* rootNode = project->GetProjectRoot()) {
        if (m_rootDocument)
            m_rootDocument->AddChild(rootNode, nullptr);
    }
    m_projects.push_back(project);
}

// Detaches the project's tree from the root document and takes the project off the list, but does
// not delete it. The result says whether it was listed. The current project is left alone;
// ForgetCurrentProject deals with that.
bool tsProjectManager::RemoveProject(tsProject* project)
{
    tsDocument* rootNode = project ? project->GetProjectRoot() : nullptr;
    if (rootNode && m_rootDocument)
        m_rootDocument->RemoveChild(rootNode);
    const auto position = std::find(m_projects.begin(), m_projects.end(), project);
    if (!project || position == m_projects.end())
        return false;
    m_projects.erase(position);
    return true;
}

// Puts this context on top of the stack and remembers the one below. The manager is notified
// afterwards, so it already sees the new project.
tsProjectContext::tsProjectContext(tsProject* project) : m_previous(g_innermostContext), m_project(project)
{
    g_innermostContext = this;
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->OnContextProjectChanged();
}

tsProjectContext::~tsProjectContext()
{
    // Restores the context that was on top before, so contexts must end in the reverse order of
    // their creation, as local variables in nested blocks do.
    g_innermostContext = m_previous;
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->OnContextProjectChanged();
}

tsProject* tsProjectContext::GetProject()
{
    return g_innermostContext ? g_innermostContext->m_project : nullptr;
}

// True also for a context whose project is null, a case that GetProject alone cannot tell from
// having no context.
bool tsProjectContext::IsActive()
{
    return g_innermostContext != nullptr;
}
