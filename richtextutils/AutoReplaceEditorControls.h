#pragma once

// The controls that edit an auto-replace database, built into a window and its sizer: the list of
// items, each switched on or off, with its typed text and replacement, and the characters that replace
// typed quotes. The editor panel and the stand-alone editor dialog both hold one. List changes reach
// the database at once; the switches through the window's validators, the typed quote characters when
// the owner transfers its data.

#include <wx/string.h>

class wxCheckListBox;
class wxCommandEvent;
class wxRichTextAutoReplaceDatabase;
class wxSizer;
class wxTextCtrl;
class wxUICustomization;
class wxUpdateUIEvent;
class wxWindow;

// The editor dialogs' row of Close (the affirmative button) and Help, with their help texts and, when
// the customisation lets them, tool tips.
wxSizer* MakeAutoReplaceCloseHelpRow(wxWindow* dialog, wxUICustomization* customization);

class wxRichTextAutoReplaceEditorControls
{
public:
    explicit wxRichTextAutoReplaceEditorControls(wxRichTextAutoReplaceDatabase* database = nullptr)
        : m_database(database)
    {
    }

    void SetDatabase(wxRichTextAutoReplaceDatabase* database) { m_database = database; }
    // The notebook goes into the sizer; the handlers are bound on the owner, which outlives them.
    void Build(wxWindow* owner, wxSizer* sizer);
    // The typed quote characters into the database's properties.
    void TransferQuotesFromWindow();
    void UpdateItemList();
    // -1 empties both fields.
    void ShowItem(int index);

    wxCheckListBox* GetItemList() const { return m_itemList; }
    wxTextCtrl* GetTargetField() const { return m_targetField; }
    wxTextCtrl* GetReplacementField() const { return m_replacementField; }
    wxTextCtrl* GetQuoteField(int index) const { return m_quoteFields[index]; }

private:
    void BindHandlers();
    wxString ItemLine(size_t index) const;
    void RewriteSelectedLine();

    void OnAdd();
    void OnDelete();
    void OnSelect();
    void OnToggle(wxCommandEvent& event);
    void OnTargetChanged();
    void OnReplacementChanged();
    void OnReplacementSymbol();
    void OnQuoteSymbol(wxCommandEvent& event);
    void OnResetSingle();
    void OnResetDouble();
    void OnUpdateNeedsSelection(wxUpdateUIEvent& event);

    wxRichTextAutoReplaceDatabase* m_database = nullptr;
    wxWindow* m_owner = nullptr;
    // Set while the controls write into their own fields, so that their change events are not edits.
    bool m_updating = false;
    wxCheckListBox* m_itemList = nullptr;
    wxTextCtrl* m_targetField = nullptr;
    wxTextCtrl* m_replacementField = nullptr;
    // Single start, single end, double start, double end.
    wxTextCtrl* m_quoteFields[4] = {};
};
