/*
 * Shows a project's speech profiles in the general profile editor and ties the list to the project
 * behind it. The project is reached through the owner of the profile collection, so without one
 * the labels stay plain and choosing a profile does nothing. A double-click submits an undo step
 * first, then writes the profile's name into the current build configuration and refreshes the
 * list, which moves the mark.
 */
#include "documents/qbProfileEditorPanel.h"

#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoScope.h"
#include "project/qbSpeechProfiles.h"

#include <wx/listbox.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbProfileEditorPanel, wxProfileEditorPanel);

wxBEGIN_EVENT_TABLE(qbProfileEditorPanel, wxProfileEditorPanel)
    EVT_LISTBOX_DCLICK(wxProfileEditorPanel::ID_PROFILE_LIST, qbProfileEditorPanel::OnDoubleClick)
wxEND_EVENT_TABLE()

void qbProfileEditorPanel::InitSpeech()
{
    SetListHeight(60);
    SetUseBitmapMoreButton(true);
}

qbSpeechProfiles* qbProfileEditorPanel::SpeechProfiles() const
{
    // Null when the panel has no profiles or holds a collection of another type, which the callers
    // test for.
    return dynamic_cast<qbSpeechProfiles*>(GetProfiles());
}

wxString qbProfileEditorPanel::GetProfileLabel(int row) const
{
    const wxString name = wxProfileEditorPanel::GetProfileLabel(row);
    const qbSpeechProfiles* profiles = SpeechProfiles();
    const qbProject* project = profiles ? profiles->GetOwner() : nullptr;
    const qbBuildConfiguration* configuration = project ? project->GetCurrentConfiguration() : nullptr;
    if (configuration && configuration->GetSpeechProfile() == name)
        return name + " *";
    return name;
}

void qbProfileEditorPanel::OnBeforeChange()
{
    if (qbSpeechProfiles* profiles = SpeechProfiles())
        profiles->RecordChange();
}

void qbProfileEditorPanel::UseProfileForConfiguration(int row)
{
    qbSpeechProfiles* profiles = SpeechProfiles();
    const wxProfileDocument* profile = profiles ? profiles->GetProfile(row) : nullptr;
    qbProject* project = profiles ? profiles->GetOwner() : nullptr;
    qbBuildConfiguration* configuration = project ? project->GetCurrentConfiguration() : nullptr;
    // A double-click without a selected row gives -1 and ends here, as does choosing the profile
    // already in use, which would make an undo step without a change.
    if (row < 0 || !profile || !configuration || configuration->GetSpeechProfile() == profile->GetName())
        return;
    // The names are copied now because the step submitted below may replace the configurations;
    // the configuration is then found again by its name.
    const wxString name = profile->GetName();
    const wxString configurationName = configuration->GetName();
    qbQuobeProjectData snapshot;
    snapshot.m_configurations = project->GetProjectData().m_configurations;
    qbProjectUndoScope scope;
    scope.SetFlag(qbPROJECT_CHANGE_CONFIGURATIONS);
    project->SubmitPropertiesCommand(snapshot, scope, _("Configurations"), true, nullptr, nullptr);
    // The step may have put a copy of the configurations in place.
    configuration = project->GetProjectData().m_configurations.FindConfiguration(configurationName);
    if (!configuration)
        return;
    configuration->SetSpeechProfile(name);
    project->SetModified(true, true);
    RefreshProfileList(nullptr);
}

void qbProfileEditorPanel::OnDoubleClick(wxCommandEvent&)
{
    UseProfileForConfiguration(GetProfileListBox()->GetSelection());
}
