// The project properties edit: the dialog works on a copy of the project's settings, and what it
// changed comes back as one undoable command.

#include "framework/tsProjectManager.h"
#include "project/ProjectAppServices.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoScope.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <memory>

namespace {

// A null configuration yields an empty name, so the result can be compared with the dialog's
// choice without a null check.
wxString ConfigurationName(const qbBuildConfiguration* configuration)
{
    return configuration ? configuration->GetName() : wxString();
}

// Clears the mark of the open edit however the edit ends.
class PropertiesEditMark
{
public:
    // Holds a reference to the pointer itself, so the destructor resets the shared mark on each
    // return path, early ones included.
    PropertiesEditMark(qbQuobeProjectData*& mark, qbQuobeProjectData* data) : m_mark(mark) { m_mark = data; }
    ~PropertiesEditMark() { m_mark = nullptr; }
    PropertiesEditMark(const PropertiesEditMark&) = delete;
    PropertiesEditMark& operator=(const PropertiesEditMark&) = delete;

private:
    qbQuobeProjectData*& m_mark;
};

// The working record of the properties edit that is open; one at a time in the program.
qbQuobeProjectData* g_propertiesUnderEdit = nullptr;

} // namespace

// Returns true once the dialog is accepted, even if nothing differed or the resave was declined;
// false means it was refused or not accepted.
bool qbProject::ShowPropertiesDialog(wxWindow* parent, qbBuildConfiguration* configuration,
                                     const wxString& page, const wxString& option)
{
    const wxString appName = tsProjectManager::AppDisplayName();
    // The mark is shared by all projects, so an open edit of one project also blocks the edit of
    // another.
    if (g_propertiesUnderEdit) {
        tsProjectManager::Prompt(_("Sorry, this operation is currently unavailable."), appName,
                                 wxOK | wxICON_INFORMATION, parent);
        return false;
    }

    qbQuobeProjectData working;
    working.SetDefaults();
    working.Copy(m_data);
    // Declared after the working record and so destroyed before it; swapping the two would leave
    // the mark briefly pointing at a dead object. It stays set through the resave prompts below.
    const PropertiesEditMark mark(g_propertiesUnderEdit, &working);

    // Read before the dialog runs, and from the project's current configuration, which may differ
    // from the one passed in as the argument.
    const wxString notedConfiguration = ConfigurationName(GetCurrentConfiguration());
    qbProjectUndoScope pageChanges;
    qbProjectPropertiesEdit edit;
    edit.project = this;
    edit.parent = parent;
    edit.data = &working;
    edit.readOnly = IsReadOnly();
    edit.configuration = configuration;
    edit.page = page;
    edit.option = option;
    edit.scope = &pageChanges;
    if (!qbProjectAppServices::Get().ShowProjectPropertiesDialog(edit))
        return false;

    // Only a configuration the user went to and left chosen counts; the one the edit began with
    // does not.
    wxString chosen = edit.chosenConfiguration;
    // With "Debug" current, choosing "Debug" clears the name and no switch follows, while choosing
    // "Release" keeps it.
    if (chosen == notedConfiguration)
        chosen.clear();
    // Must be compared before the command is submitted, since applying the command can make both
    // records equal.
    const bool compressionChanged = working.m_compressProject != m_data.m_compressProject;

    if (working != m_data) {
        qbProjectUndoScope scope = pageChanges;
        scope.m_configurationName = chosen;
        scope.DetectChanges(m_data, working);
        // A configuration switch made along with setting changes travels in the same command, so
        // one undo covers both.
        if (scope.HasFlags() || !scope.m_configurationName.empty())
            SubmitPropertiesCommand(working, scope, wxEmptyString, false, nullptr, nullptr);
    } else if (!chosen.empty()) {
        // With no setting changed, the switch is made directly and this function submits no
        // command for it.
        SetCurrentConfiguration(chosen);
    }

    // The question appears only for a changed setting in a writable project, because the
    // conditions short-circuit in this order.
    if (compressionChanged && !IsReadOnly() &&
        tsProjectManager::Prompt(_("Resave the project to reflect the new compression setting?"), appName,
                                 wxYES_NO | wxICON_QUESTION, parent) == wxYES) {
        {
            // The busy cursor needs a display; batch runs have none.
            std::unique_ptr<wxBusyCursor> busy;
            if (wxDynamicCast(wxApp::GetInstance(), wxApp))
                busy = std::make_unique<wxBusyCursor>();
            // Runs inside its own block so that the busy cursor is gone before the closing message
            // appears.
            ResaveAll();
            wxUint64 before = 0;
            wxUint64 after = 0;
            Compact(before, after);
        }
        // Counting starts again here because a compaction has just been done.
        m_savesSinceCompaction = 0;
        tsProjectManager::Prompt(_("Project resaved and compacted."), appName, wxOK | wxICON_INFORMATION,
                                 parent);
    }
    return true;
}

bool qbProject::RunTableOfContentsWizard(wxWindow* parent, wxTableOfContents* table, qbQuobeProjectData* data)
{
    return qbProjectAppServices::Get().RunTableOfContentsWizard(*this, parent, table, data);
}

bool qbProject::ShowProjectInfo(wxWindow* parent)
{
    // The dialog's result is dropped, so callers get true even after a cancelled edit.
    ShowPropertiesDialog(parent, GetCurrentConfiguration(), wxEmptyString, wxEmptyString);
    return true;
}

namespace {

bool ShowCurrentProjectProperties(const wxString& page)
{
    tsProjectManager* manager = tsProjectManager::Get();
    // The cast gives null both when no project is open and when the current one is of another
    // class; either way the caller gets false.
    auto* project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
    if (!project)
        return false;
    return project->ShowPropertiesDialog(manager->GetMainFrame(), project->GetCurrentConfiguration(), page,
                                         wxEmptyString);
}

} // namespace

bool qbProject::ShowCoverProperties()
{
    return ShowCurrentProjectProperties("Cover");
}

bool qbProject::ShowConfigurationProperties()
{
    return ShowCurrentProjectProperties("Configurations");
}
