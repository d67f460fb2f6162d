#pragma once

// Values that live outside the settings record but that its load and save read
// and write: some are held by the application object, the others are
// application-wide switches read by the editor, the renderer and dialogs. One
// instance for the process; the application object fills the first group at
// start-up.

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

struct qbAppValues
{
    // Held by the application object.
    int m_language = 0;
    wxString m_externalDrive;
    wxString m_dictionaryLanguage;
    bool m_previousRunEndedAbnormally = false;
    bool m_automaticLoadingDisabled = false;
    // The folder of the user's data files; the settings take their default
    // dictionary folder, background image and search history from it.
    wxString m_userDataFolder;
    // The formatting sample project, first entry of a new recent-projects list.
    wxString m_sampleProjectPath;

    // Application-wide switches and values.
    int m_fieldDisplayMode = 2;
    bool m_showToolTips = true;
    bool m_showEditorHighlighting = false;
    bool m_previewFloatingObjects = true;
    int m_preferredImageType = -1;
    wxPoint m_findDialogPosition{-1, -1};
    wxRect m_richTextEditorDialogRect{-1, -1, -1, -1};
    // Extra special characters offered by find and replace, by name.
    wxArrayString m_extraFindSymbolNames;
    wxArrayString m_extraFindSymbols;
};

qbAppValues& qbGetAppValues();

// The folder of the user's data files: the one set in the values, else the
// system's per-user data folder of the program.
wxString qbGetUserDataFolder();
