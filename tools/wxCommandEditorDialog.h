#pragma once

// The editor of one command list of one file type: its viewers or its editors. The dialog works on
// its own copy of the list; the opener takes GetCommands back only after OK, so Cancel leaves the
// file type as it was. Default and Internal commands can only be shown or hidden; program commands
// can also be renamed, deleted and given a command line.

#include "tools/wxEditorCommands.h"
#include "ui/wxScrollingDialog.h"

class wxCheckBox;
class wxListBox;
class wxStaticText;
class wxTextCtrl;
class wxUICustomization;

class wxCommandEditorDialog : public wxScrollingDialog
{
public:
    enum
    {
        ID_COMMAND_EDITOR = 21500,
        ID_COMMAND_LIST = 21501,
        ID_ADD = 21502,
        ID_DELETE = 21503,
        ID_RENAME = 21504,
        ID_NAME = 21505,
        ID_COMMAND = 21506,
        ID_BROWSE = 21507,
        ID_SHOW = 21508
    };

    wxCommandEditorDialog() { Init(); }
    wxCommandEditorDialog(const wxEditorCommandArray& commands, const wxString& label, wxWindow* parent,
                          wxWindowID id = ID_COMMAND_EDITOR, const wxString& caption = _("Command Editor"),
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                          long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                       wxTAB_TRAVERSAL)
    {
        Init();
        Create(commands, label, parent, id, caption, pos, size, style);
    }

    bool Create(const wxEditorCommandArray& commands, const wxString& label, wxWindow* parent,
                wxWindowID id = ID_COMMAND_EDITOR, const wxString& caption = _("Command Editor"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    void Init();
    void CreateControls();

    // The working list, read by the opener after OK.
    wxEditorCommandArray& GetCommands() { return m_commands; }
    const wxEditorCommandArray& GetCommands() const { return m_commands; }

    // Binds the editing controls to the command at the index, after handing the edits of the one
    // shown so far back to it; -1 binds them to nothing.
    void ShowCommand(int index);
    void FillList();
    // OK keeps the edits of the command shown.
    bool TransferDataFromWindow() override;

    // What Add and Rename do with the name the user gave; false (with the reason, empty when
    // nothing was asked of the list) when nothing changed.
    bool AddCommand(const wxString& title, wxString& problem);
    bool RenameSelected(const wxString& title, wxString& problem);
    void DeleteSelected();

    static bool ShowToolTips();
    static void SetShowToolTips(bool show) { sm_showToolTips = show; }
    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static wxUICustomization* GetUICustomization() { return sm_uiCustomization; }
    static void SetHelpId(int id) { sm_helpId = id; }
    static int GetHelpId() { return sm_helpId; }

    wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
    wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

private:
    void OnCommandSelected(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnRename(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateProgramCommand(wxUpdateUIEvent& event);
    void OnUpdateShow(wxUpdateUIEvent& event);
    void OnUpdateHelp(wxUpdateUIEvent& event);

    void SetHelp(wxWindow* control, const wxString& help);
    wxEditorCommand* SelectedCommand() const;
    void StoreShownCommand();

    wxStaticText* m_labelCtrl;
    wxListBox* m_commandListCtrl;
    wxTextCtrl* m_nameCtrl;
    wxTextCtrl* m_commandCtrl;
    wxCheckBox* m_showCtrl;
    wxEditorCommandArray m_commands;
    wxString m_label;
    // The command the editing controls show, -1 for none.
    int m_shownIndex = -1;

    static int sm_helpId;
    static wxUICustomization* sm_uiCustomization;
    static bool sm_showToolTips;

    wxDECLARE_DYNAMIC_CLASS(wxCommandEditorDialog);
    wxDECLARE_EVENT_TABLE();
};
