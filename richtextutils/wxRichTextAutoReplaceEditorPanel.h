#pragma once

// The editor of an auto-replace database in place: the list of items, each switched on or off, with its
// typed text and replacement, and the characters that replace typed quotes. List changes reach the
// database at once; the switches and typed quote characters when the window's data is transferred.

#include <wx/panel.h>

class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxRichTextAutoReplaceDatabase;
class wxTextCtrl;

class wxRichTextAutoReplaceEditorPanel : public wxPanel
{
public:
    wxRichTextAutoReplaceEditorPanel() = default;
    wxRichTextAutoReplaceEditorPanel(wxRichTextAutoReplaceDatabase* database, wxWindow* parent,
                                     wxWindowID id = 10000, const wxPoint& pos = wxDefaultPosition,
                                     const wxSize& size = wxSize(267, 185), long style = wxTAB_TRAVERSAL);

    bool Create(wxRichTextAutoReplaceDatabase* database, wxWindow* parent, wxWindowID id = 10000,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxTAB_TRAVERSAL);
    void CreateControls();

    bool TransferDataFromWindow() override;
    void UpdateItemList();
    // -1 empties both fields.
    void ShowItem(int index);

    wxCheckListBox* GetItemList() const { return m_itemList; }
    wxTextCtrl* GetTargetField() const { return m_targetField; }
    wxTextCtrl* GetReplacementField() const { return m_replacementField; }
    wxTextCtrl* GetQuoteField(int index) const { return m_quoteFields[index]; }

    void OnAdd(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnSelect(wxCommandEvent& event);
    void OnToggle(wxCommandEvent& event);
    void OnTargetChanged(wxCommandEvent& event);
    void OnReplacementChanged(wxCommandEvent& event);
    void OnReplacementSymbol(wxCommandEvent& event);
    void OnQuoteSymbol(wxCommandEvent& event);
    void OnResetSingle(wxCommandEvent& event);
    void OnResetDouble(wxCommandEvent& event);
    void OnUpdateNeedsSelection(wxUpdateUIEvent& event);

private:
    wxString ItemLine(size_t index) const;
    void RewriteSelectedLine();

    wxRichTextAutoReplaceDatabase* m_database = nullptr;
    // Set while the panel writes into its own fields, so that their change events are not edits.
    bool m_updating = false;
    wxCheckListBox* m_itemList = nullptr;
    wxTextCtrl* m_targetField = nullptr;
    wxTextCtrl* m_replacementField = nullptr;
    // Single start, single end, double start, double end.
    wxTextCtrl* m_quoteFields[4] = {};

    wxDECLARE_DYNAMIC_CLASS(wxRichTextAutoReplaceEditorPanel);
    wxDECLARE_EVENT_TABLE();
};
