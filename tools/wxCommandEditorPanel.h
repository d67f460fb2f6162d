#pragma once

// The file types of a command manager, edited in place: add, delete and edit a type, and open the
// command editor on its viewers or editors. The owner gives the panel a working copy of the
// application's manager and copies it back when its changes are confirmed; every change the panel
// makes goes into that copy at once.

#include "tools/wxEditorCommands.h"

#include <wx/dialog.h>
#include <wx/panel.h>

class wxChoice;
class wxComboBox;

class wxCommandEditorPanel : public wxPanel
{
public:
    enum
    {
        ID_FILE_TYPES = 21001,
        ID_ADD = 21002,
        ID_DELETE = 21003,
        ID_CONFIGURE_VIEWERS = 21005,
        ID_CONFIGURE_EDITORS = 21007,
        ID_EDIT = 21008
    };

    wxCommandEditorPanel() = default;
    wxCommandEditorPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER)
    {
        Create(parent, id, pos, size, style);
    }

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER);
    void CreateControls();

    void SetCommandManager(wxEditorCommandManager* manager) { m_commandManager = manager; }
    wxEditorCommandManager* GetCommandManager() const { return m_commandManager; }
    // Refills the list and selects the entry at the index, the first for -1.
    void PopulateFileTypes(int selection);
    int GetSelection() const;

    // What Add and Edit do with the type the type dialog gave back; false (with the reason, empty
    // when the type was dropped silently) when the table did not change.
    bool AddFileType(wxEditorCommands type, wxString& problem);
    bool EditSelectedFileType(wxEditorCommands edited, wxString& problem);
    void DeleteSelectedFileType();
    // "Viewers for %s:" or "Editors for %s:" with the selected type's translated name.
    wxString MakeCommandListLabel(bool editors) const;

    // The user's tooltip setting, which the owner hands on; the command editor follows it too.
    static bool ShowToolTips() { return sm_showToolTips; }
    static void SetShowToolTips(bool show) { sm_showToolTips = show; }
    static bool GetShowToolTipsFlag() { return sm_showToolTips; }

    wxBitmap GetBitmapResource(const wxString& name);
    wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

private:
    void OnFileTypeSelected(wxCommandEvent& event);
    void OnAddFileType(wxCommandEvent& event);
    void OnDeleteFileType(wxCommandEvent& event);
    void OnEditFileType(wxCommandEvent& event);
    void OnConfigureViewers(wxCommandEvent& event);
    void OnConfigureEditors(wxCommandEvent& event);
    void OnUpdateNeedsSelection(wxUpdateUIEvent& event);
    void ConfigureCommands(bool editors);
    wxEditorCommands* SelectedType() const;
    void SetHelp(wxWindow* control, const wxString& help);

    wxComboBox* m_fileTypeList = nullptr;
    wxEditorCommandManager* m_commandManager = nullptr;

    static bool sm_showToolTips;

    wxDECLARE_DYNAMIC_CLASS(wxCommandEditorPanel);
    wxDECLARE_EVENT_TABLE();
};

// The properties of one file type: its name, media type, extensions and the two extensions that
// decide the desktop's programs for it. The dialog edits its own copy; the lists of commands and
// the other fields pass through unchanged.
class wxCommandEditorTypeDialog : public wxDialog
{
public:
    enum
    {
        ID_TYPE_DIALOG = 21600,
        ID_NAME = 21601,
        ID_EXTENSIONS = 21602,
        ID_VIEWING_EXTENSION = 21603,
        ID_EDITING_EXTENSION = 21604,
        ID_MEDIA_TYPE = 21605
    };

    wxCommandEditorTypeDialog() = default;
    wxCommandEditorTypeDialog(const wxEditorCommands& fileType, wxWindow* parent, wxWindowID id = ID_TYPE_DIALOG,
                              const wxString& caption = _("Type Properties"),
                              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                           wxTAB_TRAVERSAL)
    {
        Create(fileType, parent, id, caption, pos, size, style);
    }

    bool Create(const wxEditorCommands& fileType, wxWindow* parent, wxWindowID id = ID_TYPE_DIALOG,
                const wxString& caption = _("Type Properties"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    void CreateControls();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxEditorCommands& GetFileType() { return m_fileType; }

    static bool ShowToolTips() { return sm_showToolTips; }
    static void SetShowToolTips(bool show) { sm_showToolTips = show; }

    wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
    wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

private:
    wxChoice* m_mediaType = nullptr;
    wxEditorCommands m_fileType;

    static bool sm_showToolTips;

    wxDECLARE_DYNAMIC_CLASS(wxCommandEditorTypeDialog);
};
