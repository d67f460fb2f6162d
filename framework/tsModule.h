#pragma once

#include <wx/event.h>
#include <wx/list.h>
#include <wx/string.h>

class tsDocument;
class tsModule;
class tsProject;
class tsProjectManager;
class tsSearchData;
class tsView;
class wxConfigBase;
class wxMenuBar;
class wxToolBar;
class wxVariant;
class wxVariantArray;

// The process-wide list of registered modules. It does not own its modules
// except while clean-up deletes them.
WX_DECLARE_LIST(tsModule, tsModuleList);

// A plug-in point of the framework. One instance of every class derived from
// tsModule that the toolkit can create by class name is made at start-up,
// ordered by priority (higher first), and then consulted around settings,
// projects, views, searches, menus and tool bars.
//
// Hooks whose answer decides something are asked in list order and the caller
// stops at the first deciding answer (a false for the before/after hooks of
// new, open, save and close and for CanCloseFrame; a true for the hooks that
// take work over: ReadProjectProperty, HandleItemActivation, MakeFileWritable).
// The others are notifications given to every module.
//
// Several hooks are also known by a second name (CanOpenProject,
// OnProjectSaving, ...); those are plain forwarders: override the virtual
// hook they call, never the forwarder.
class tsModule : public wxEvtHandler
{
public:
    enum
    {
        DefaultPriority = 50
    };

    tsModule() = default;
    ~tsModule() override = default;

    int GetPriority() const { return m_priority; }
    // Takes effect for the list order only when set before the module is added.
    void SetPriority(int priority) { m_priority = priority; }

    virtual bool OnInit() = 0;
    // At clean-up, and for the modules already initialised when a later one fails.
    virtual void OnExit() = 0;

    virtual bool LoadSettings(wxConfigBase* config);
    virtual bool SaveSettings(wxConfigBase* config);

    virtual bool OnMenuBarCreated(wxMenuBar* menuBar, bool undocked);
    virtual bool OnToolBarCreated(wxToolBar* toolBar, bool undocked);

    // Appends the module's own project properties after the project's.
    virtual bool SaveProjectProperties(tsProject* project, wxVariantArray& properties);
    // A stored property the project does not know itself; true when taken.
    virtual bool ReadProjectProperty(tsProject* project, const wxVariant& property);

    // First, for every module, when a project is about to be opened or created.
    virtual bool OnPrepareProject(tsProject* project);
    virtual bool OnBeforeNewProject(tsProject* project, const wxString& path);
    virtual bool OnAfterNewProject(tsProject* project, const wxString& path);
    virtual bool OnBeforeOpenProject(tsProject* project, const wxString& path);
    // Right after the storage has read the file.
    virtual bool OnProjectOpened(tsProject* project, const wxString& path);
    // After the project has been set up and shown.
    virtual bool OnAfterOpenProject(tsProject* project, const wxString& path);
    virtual bool OnBeforeSaveProject(tsProject* project, const wxString& path);
    virtual bool OnAfterSaveProject(tsProject* project, const wxString& path);
    virtual bool OnAfterSaveProjectAs(tsProject* project, const wxString& path);
    virtual bool OnBeforeCloseProject(tsProject* project);
    virtual void OnProjectClosing(tsProject* project);
    virtual bool OnAfterCloseProject(tsProject* project);
    // The project object is being destroyed.
    virtual bool OnProjectDeleted(tsProject* project);

    virtual bool OnViewShown(tsView* view);
    virtual bool CanCloseFrame();
    // Adds the module's own results to the manager's search results.
    virtual bool OnSearch(const wxString& text, int matchFlags, tsProjectManager* manager);
    // A view became the active one.
    virtual bool OnViewChanged(tsView* view);
    // Showing a search result; true when the module has shown it.
    virtual bool HandleItemActivation(tsSearchData* item);
    // True when the module made the read-only file writable.
    virtual bool MakeFileWritable(tsProject* project, const wxString& path);
    virtual bool OnCurrentDocumentChanged(tsDocument* previous, tsDocument* current);
    virtual bool OnCurrentProjectChanged(tsProject* previous, tsProject* current);
    virtual bool OnReadOnlyChanged(tsProject* project, bool readOnly);

    bool LoadProjectProperty(tsProject* project, const wxVariant& property)
    {
        return ReadProjectProperty(project, property);
    }
    bool OnProjectOpening(tsProject* project) { return OnPrepareProject(project); }
    bool OnProjectCreated(tsProject* project, const wxString& path)
    {
        return OnBeforeNewProject(project, path);
    }
    bool OnProjectCreatedShown(tsProject* project, const wxString& path)
    {
        return OnAfterNewProject(project, path);
    }
    bool CanOpenProject(tsProject* project, const wxString& path)
    {
        return OnBeforeOpenProject(project, path);
    }
    bool OnProjectShown(tsProject* project, const wxString& path)
    {
        return OnAfterOpenProject(project, path);
    }
    bool OnProjectSaving(tsProject* project, const wxString& path)
    {
        return OnBeforeSaveProject(project, path);
    }
    bool OnProjectSaved(tsProject* project, const wxString& path)
    {
        return OnAfterSaveProject(project, path);
    }
    bool OnProjectSavedAs(tsProject* project, const wxString& path)
    {
        return OnAfterSaveProjectAs(project, path);
    }
    bool CanCloseProject(tsProject* project) { return OnBeforeCloseProject(project); }
    bool OnProjectClosed(tsProject* project) { return OnAfterCloseProject(project); }

    // The global module list, highest priority first.
    static tsModuleList& GetModules();

    // Makes one module of every creatable class derived from tsModule (classes
    // that already have a module of their own are passed over) and adds it.
    static void RegisterModules();
    // Inserts before the first module whose priority is not above the new one's.
    static void AddModule(tsModule* module);
    // Unlinks without deleting; true when the module was listed.
    static bool RemoveModule(tsModule* module);
    // OnInit in list order; on the first failure the modules before it get
    // OnExit, nearest first, and the answer is false.
    static bool InitialiseModules();
    // OnExit in list order, then deletes every module and empties the list.
    static void CleanUpModules();
    // The first module of the class or of a class derived from it.
    static tsModule* FindModule(wxClassInfo* classInfo);

private:
    int m_priority = DefaultPriority;

    wxDECLARE_ABSTRACT_CLASS(tsModule);
    wxDECLARE_NO_COPY_CLASS(tsModule);
};
