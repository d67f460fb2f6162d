#pragma once

// The editor of an auto-replace database in place: the list of items, each switched on or off, with its
// typed text and replacement, and the characters that replace typed quotes. List changes reach the
// database at once; the switches and typed quote characters when the window's data is transferred.

#include "richtextutils/AutoReplaceEditorControls.h"

#include <wx/panel.h>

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
    void UpdateItemList() { m_controls.UpdateItemList(); }
    // -1 empties both fields.
    void ShowItem(int index) { m_controls.ShowItem(index); }

    wxCheckListBox* GetItemList() const { return m_controls.GetItemList(); }
    wxTextCtrl* GetTargetField() const { return m_controls.GetTargetField(); }
    wxTextCtrl* GetReplacementField() const { return m_controls.GetReplacementField(); }
    wxTextCtrl* GetQuoteField(int index) const { return m_controls.GetQuoteField(index); }

private:
    wxRichTextAutoReplaceEditorControls m_controls;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextAutoReplaceEditorPanel);
};
