#pragma once

// The application's project manager: the framework's manager with the
// application's answers to the questions the framework leaves to its host.

#include "framework/tsProjectManager.h"

class qbProjectManager : public tsProjectManager
{
public:
    qbProjectManager() = default;

    // Whether an edited temporary copy is copied back on auto-save and on
    // saving the project ("General/EditInTempFolderSyncOnAutoSave" and
    // "General/EditInTempFolderSyncOnSaveProject").
    bool SyncTempEditOnAutoSave() override;
    bool SyncTempEditOnSave() override;

    // A project whose folder matches "General/EditInTempFolderPattern" while
    // "General/EditInTempFolder" is on is edited from a numbered copy in the
    // temporary folder (the system's when the chosen one is unusable or itself
    // matches a pattern).
    bool GetTempEditLocation(const wxString& path, wxString& workingCopy) override;

    // Resource paths under "Resources/"; "ArtShortcut" and unknown ids give
    // "Resources/none.gif".
    wxString GetArtFileName(const wxString& artName) const override;

    // Folder pages show each child with the picture GetArtFileName names: those
    // names are served from memory, drawn by the art provider at the given side,
    // and become the resource location ("memory:").
    void ServeArtFiles(int side);

    // Book sections go into the Content folder unless the choice already lies
    // in it; font documents into the Resources folder, made when missing.
    // Without one, *missingName receives "Resources" and the answer is none.
    tsDocument* GetInsertionParent(wxClassInfo* documentClass, bool includeSelf,
                                   wxString* missingName = nullptr) override;

    // The start-up window is hidden first, so that no message waits behind it.
    int ShowMessage(const wxString& message, const wxString& caption, long style = wxOK | wxCENTRE,
                    wxWindow* parent = nullptr, int x = wxDefaultCoord, int y = wxDefaultCoord) override;

    // File > New Project runs the New Project wizard; a script's or batch run's new project still
    // asks only for the file.
    bool NewProjectWithDialog(bool unused = false) override;
    // File > Import > Reimport Project: the wizard on the open project; a batch run reads the
    // project's source again without asking.
    static bool ReimportCurrentProject();

    // The documents folder of the settings, which the program makes at its start.
    wxString GetProjectFolder() const override;

    // Shows the dialog's help page; "New document" has a page of its own.
    bool ShowHelp(const wxString& topic, wxWindow* parent) override;

    // The framework's title with " [Read-Only]" for a project opened read-only.
    wxString GetFrameTitle(tsDocument* document) const override;

    // A document title as shown: the character 29 becomes a space.
    static wxString GetDisplayTitle(const wxString& title);

    // The folder part of a path (before the last "\" or "/").
    static wxString FolderOfPath(const wxString& path);
    // The first "<folder>/<name><n>.quobe" that does not exist, counting n from 0.
    static wxString NumberedCopyPath(const wxString& folder, const wxString& name);
    // The folder temporary copies go to before the patterns are checked.
    static wxString GetTempEditFolder();

private:
    wxDECLARE_DYNAMIC_CLASS(qbProjectManager);
};
