/*
 * Supplies the default answers of the module hooks and runs the life cycle of the process-wide
 * module list. RegisterModules finds creatable classes through wxWidgets' run-time class
 * information and passes new instances to AddModule, which keeps the list sorted.
 * InitialiseModules and CleanUpModules then walk that same list. A priority must therefore be set
 * before a module is added, and registration must come before initialisation.
 */
#include "framework/tsModule.h"

#include <wx/log.h>

#include <wx/listimpl.cpp>
WX_DEFINE_LIST(tsModuleList);

wxIMPLEMENT_ABSTRACT_CLASS(tsModule, wxEvtHandler);

bool tsModule::LoadSettings(wxConfigBase*)
{
    return true;
}

bool tsModule::SaveSettings(wxConfigBase*)
{
    return true;
}

bool tsModule::OnMenuBarCreated(wxMenuBar*, bool)
{
    return true;
}

bool tsModule::OnToolBarCreated(wxToolBar*, bool)
{
    return true;
}

bool tsModule::SaveProjectProperties(tsProject*, wxVariantArray&)
{
    return true;
}

bool tsModule::ReadProjectProperty(tsProject*, const wxVariant&)
{
    // False means not taken, so a module that ignores stored properties does not claim another
    // module's.
    return false;
}

bool tsModule::OnPrepareProject(tsProject*)
{
    return true;
}

bool tsModule::OnBeforeNewProject(tsProject*, const wxString&)
{
    return true;
}

bool tsModule::OnAfterNewProject(tsProject*, const wxString&)
{
    return true;
}

bool tsModule::OnBeforeOpenProject(tsProject*, const wxString&)
{
    return true;
}

bool tsModule::OnProjectOpened(tsProject*, const wxString&)
{
    return true;
}

bool tsModule::OnAfterOpenProject(tsProject*, const wxString&)
{
    return true;
}

bool tsModule::OnBeforeSaveProject(tsProject*, const wxString&)
{
    return true;
}

bool tsModule::OnAfterSaveProject(tsProject*, const wxString&)
{
    return true;
}

bool tsModule::OnAfterSaveProjectAs(tsProject*, const wxString&)
{
    return true;
}

bool tsModule::OnBeforeCloseProject(tsProject*)
{
    return true;
}

void tsModule::OnProjectClosing(tsProject*) {}

bool tsModule::OnAfterCloseProject(tsProject*)
{
    return true;
}

bool tsModule::OnProjectDeleted(tsProject*)
{
    return true;
}

bool tsModule::OnViewShown(tsView*)
{
    return true;
}

bool tsModule::CanCloseFrame()
{
    return true;
}

bool tsModule::OnSearch(const wxString&, int, tsProjectManager*)
{
    return false;
}

bool tsModule::OnViewChanged(tsView*)
{
    return true;
}

bool tsModule::HandleItemActivation(tsSearchData*)
{
    return false;
}

bool tsModule::MakeFileWritable(tsProject*, const wxString&)
{
    return false;
}

bool tsModule::OnCurrentDocumentChanged(tsDocument*, tsDocument*)
{
    return false;
}

bool tsModule::OnCurrentProjectChanged(tsProject*, tsProject*)
{
    return false;
}

bool tsModule::OnReadOnlyChanged(tsProject*, bool)
{
    return true;
}

tsModuleList& tsModule::GetModules()
{
    // Built on the first call, so modules can be added from any point of start-up without
    // depending on the order of static initialisation.
    static tsModuleList modules;
    return modules;
}

void tsModule::RegisterModules()
{
    wxClassInfo* moduleClass = wxCLASSINFO(tsModule);
    for (const wxClassInfo* info = wxClassInfo::GetFirst(); info; info = info->GetNext()) {
        // Classes without dynamic creation are passed over, as CreateObject could not make one.
        if (info == moduleClass || !info->IsKindOf(moduleClass) || !info->IsDynamic())
            continue;
        bool present = false;
        for (tsModule* module : GetModules()) {
            // Compares the exact class: a module of a derived class does not stop its base class
            // from getting a module too.
            if (module->GetClassInfo() == info) {
                present = true;
                break;
            }
        }
        if (present)
            continue;
        wxObject* object = info->CreateObject();
        tsModule* module = wxDynamicCast(object, tsModule);
        if (module)
            AddModule(module);
        else
            delete object;
    }
}

void tsModule::AddModule(tsModule* module)
{
    if (!module)
        return;
    tsModuleList& modules = GetModules();
    for (tsModuleList::compatibility_iterator node = modules.GetFirst(); node; node = node->GetNext()) {
        // Equal priorities put the newcomer first: adding a 50 to 80, 50, 20 places it between the
        // 80 and the older 50.
        if (node->GetData()->GetPriority() <= module->GetPriority()) {
            modules.Insert(node, module);
            return;
        }
    }
    modules.Append(module);
}

bool tsModule::RemoveModule(tsModule* module)
{
    // DeleteObject unlinks the node and frees the module only while DeleteContents is on, so here
    // the caller keeps the module.
    return module && GetModules().DeleteObject(module);
}

bool tsModule::InitialiseModules()
{
    tsModuleList& modules = GetModules();
    for (tsModuleList::compatibility_iterator node = modules.GetFirst(); node; node = node->GetNext()) {
        tsModule* module = node->GetData();
        if (module->OnInit())
            continue;
        wxLogError("The module %s could not be initialised.", module->GetClassInfo()->GetClassName());
        // Starts at the predecessor: the module that failed does not get OnExit itself.
        for (tsModuleList::compatibility_iterator done = node->GetPrevious(); done;
             done = done->GetPrevious())
            done->GetData()->OnExit();
        return false;
    }
    return true;
}

void tsModule::CleanUpModules()
{
    tsModuleList& modules = GetModules();
    // Every OnExit runs before the first deletion, so a module may still reach the others through
    // the list while it exits.
    for (tsModule* module : modules)
        module->OnExit();
    modules.DeleteContents(true);
    modules.Clear();
    // Switched off again so that a later RemoveModule does not delete what it unlinks.
    modules.DeleteContents(false);
}

tsModule* tsModule::FindModule(wxClassInfo* classInfo)
{
    if (!classInfo)
        return nullptr;
    for (tsModule* module : GetModules()) {
        if (module->IsKindOf(classInfo))
            return module;
    }
    return nullptr;
}
