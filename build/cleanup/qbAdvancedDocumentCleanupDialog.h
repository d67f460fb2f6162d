#pragma once

// The choice of clean-up operations: the operations of the clean-up option table with their
// switches, the options of the selected one, its help text and a search over the titles. The
// dialog works on the table itself, so what the user switched and typed is what the run reads.

#include "ui/wxListSearchHelper.h"

#include <wx/dialog.h>

#include <vector>

class qbDocumentCleanupListBox;
class wxCommandEvent;
class wxPropertyEditorCtrl;
class wxPropertyEditorCtrlEvent;
class wxRichTextStyleSheet;
class wxTextCtrl;
class wxUpdateUIEvent;
class wxWindow;

enum
{
    qbID_CLEANUP_LIST = 10001,
    qbID_CLEANUP_OPTIONS = 10002,
    qbID_CLEANUP_DESCRIPTION = 10003,
    qbID_CLEANUP_SEARCH = 10004,
    qbID_CLEANUP_PREVIOUS_MATCH = 10005,
    qbID_CLEANUP_NEXT_MATCH = 10006
};

class qbAdvancedDocumentCleanupDialog;

// Typing in the dialog's search field steps through the operations whose titles hold the text.
class qbDocumentCleanupListSearchHelper : public wxListSearchHelper
{
public:
    void FindMatches(wxWindow* target, const wxString& text) override;
    void ShowMatch(wxWindow* target, const wxString& item) override;
};

class qbAdvancedDocumentCleanupDialog : public wxDialog
{
public:
    // advancedUndo: the run can be undone, so the dialog says nothing about the opposite.
    qbAdvancedDocumentCleanupDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                    wxRichTextStyleSheet* styleSheet, bool advancedUndo,
                                    const wxPoint& position = wxDefaultPosition,
                                    const wxSize& size = wxDefaultSize,
                                    long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // The operations whose titles contain the text, without regard to case, in table order.
    static std::vector<int> FindMatches(const wxString& text);

    // Selects the operation in the list and shows its options and help text; -1 and rows outside
    // the table are ignored.
    void SelectOption(int index);
    qbDocumentCleanupListBox* GetList() const { return m_list; }
    wxPropertyEditorCtrl* GetPropertyEditor() const { return m_properties; }
    wxTextCtrl* GetDescription() const { return m_description; }
    wxTextCtrl* GetSearchCtrl() const { return m_search; }
    qbDocumentCleanupListSearchHelper& GetSearchHelper() { return m_searchHelper; }

    // The operation's options in the property editor, which is hidden for one without options.
    void ShowOptionProperties(int index);
    void ShowOptionDescription(int index);

    static bool ShowToolTips();

private:
    void CreateControls();
    void OnOptionSelected(wxCommandEvent& event);
    void OnSearchText(wxCommandEvent& event);
    void OnSearchEnter(wxCommandEvent& event);
    void OnPrevious(wxCommandEvent& event);
    void OnUpdatePrevious(wxUpdateUIEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnUpdateNext(wxUpdateUIEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnPropertyChanged(wxPropertyEditorCtrlEvent& event);
    void OnPropertySelected(wxPropertyEditorCtrlEvent& event);

    wxRichTextStyleSheet* m_styleSheet;
    bool m_advancedUndo;
    wxSizer* m_innerSizer = nullptr;
    qbDocumentCleanupListBox* m_list = nullptr;
    wxPropertyEditorCtrl* m_properties = nullptr;
    wxTextCtrl* m_description = nullptr;
    wxTextCtrl* m_search = nullptr;
    qbDocumentCleanupListSearchHelper m_searchHelper;

    wxDECLARE_CLASS(qbAdvancedDocumentCleanupDialog);
    wxDECLARE_EVENT_TABLE();
};

// A report in a modal dialog: a label over a read-only text.
class qbDiagnosticsDialog : public wxDialog
{
public:
    qbDiagnosticsDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxString& label,
                        const wxString& text, const wxSize& size = wxSize(267, 185));

private:
    wxDECLARE_CLASS(qbDiagnosticsDialog);
};
