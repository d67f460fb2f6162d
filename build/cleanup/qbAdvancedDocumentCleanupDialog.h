#pragma once

// The choice of clean-up operations: the operations of the clean-up option table with their
// switches, the options of the selected one, its help text and a search over the titles. The
// dialog works on the table itself, so what the user switched and typed is what the run reads.

#include <wx/dialog.h>

#include <vector>

class wxCheckListBox;
class wxCommandEvent;
class wxPanel;
class wxRichTextStyleSheet;
class wxStaticText;
class wxTextCtrl;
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

class qbAdvancedDocumentCleanupDialog : public wxDialog
{
public:
    // advancedUndo: the run can be undone, so the dialog says nothing about the opposite.
    qbAdvancedDocumentCleanupDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                    wxRichTextStyleSheet* styleSheet, bool advancedUndo,
                                    const wxPoint& position = wxDefaultPosition,
                                    const wxSize& size = wxSize(267, 185),
                                    long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // The operations whose titles contain the text, without regard to case, in table order.
    static std::vector<int> FindMatches(const wxString& text);

    // Shows the operation's options and help text and selects it in the list.
    void ShowOperation(int index);
    wxCheckListBox* GetList() const { return m_list; }

private:
    void OnSelect(wxCommandEvent& event);
    void OnToggle(wxCommandEvent& event);
    void OnSearch(wxCommandEvent& event);
    void OnSearchText(wxCommandEvent& event);
    void OnPreviousMatch(wxCommandEvent& event);
    void OnNextMatch(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void ShowMatch(int step);
    void ShowOptionProperties(int index);
    void ShowOptionHelp(int index);

    wxRichTextStyleSheet* m_styleSheet;
    bool m_advancedUndo;
    wxCheckListBox* m_list = nullptr;
    wxPanel* m_options = nullptr;
    wxTextCtrl* m_description = nullptr;
    wxTextCtrl* m_search = nullptr;
    std::vector<int> m_matches;
    int m_match = -1;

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
