#pragma once

// The find dialog's further options: whether a project search asks before it moves on to the next
// document, whether the dialog starts with the selected text, whether the editor takes the keyboard
// focus after a find, and the extra symbols the criteria menus offer.

#include "richtextutils/wxRichTextAdvancedFindPreset.h"

#include <wx/dialog.h>

class wxCheckBox;
class wxTextCtrl;

class qbFurtherFindOptionsDialog : public wxDialog
{
public:
    enum
    {
        ID_FURTHER_FIND_OPTIONS = 10000,
        ID_PROMPT_NEXT_DOCUMENT = 10001,
        ID_TEXT_FROM_SELECTION = 10002,
        ID_FOCUS_EDITOR = 10003,
        ID_EXTRA_SYMBOLS = 10004
    };

    qbFurtherFindOptionsDialog(wxWindow* parent, wxWindowID id = ID_FURTHER_FIND_OPTIONS,
                               const wxString& caption = _("Further Find Options"),
                               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                               long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                                            wxTAB_TRAVERSAL);

    // The caller's criteria go in before ShowModal and come back after OK.
    wxRichTextAdvancedFindPreset& GetCriteria() { return m_criteria; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    void CreateControls();
    void OnHelp(wxCommandEvent& event);

    wxRichTextAdvancedFindPreset m_criteria;
    wxCheckBox* m_promptNextDocument = nullptr;
    wxCheckBox* m_textFromSelection = nullptr;
    wxCheckBox* m_focusEditor = nullptr;
    wxTextCtrl* m_extraSymbols = nullptr;
};
