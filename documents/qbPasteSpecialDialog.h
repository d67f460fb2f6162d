#pragma once

// Lets the writer choose in which of the formats now on the clipboard it is pasted.

#include "documents/qbPasteSpecialFormats.h"

#include <wx/dialog.h>

class wxListBox;
class wxUICustomization;

class qbPasteSpecialDialog : public wxDialog
{
public:
    enum
    {
        ID_PASTE_SPECIAL_DIALOG = 10000
    };

    qbPasteSpecialDialog() = default;
    qbPasteSpecialDialog(wxWindow* parent, wxWindowID id = ID_PASTE_SPECIAL_DIALOG,
                         const wxString& caption = _("Paste Special"), const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxSize(267, 185),
                         long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    bool Create(wxWindow* parent, wxWindowID id = ID_PASTE_SPECIAL_DIALOG,
                const wxString& caption = _("Paste Special"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185), long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // Lists the formats the clipboard offers now and selects the first; whether there is any.
    bool FillFormats(const qbPasteSpecialFormats& formats);
    // The untranslated name of the selected format; empty with none selected.
    wxString GetSelectedFormat() const;

    wxListBox* GetFormatList() const { return m_formatList; }
    const qbPasteSpecialFormats& GetAvailableFormats() const { return m_available; }

    // The application's help and tool-tip preference.
    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }

private:
    void CreateControls();
    void OnDoubleClick(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);

    wxListBox* m_formatList = nullptr;
    qbPasteSpecialFormats m_available;

    static wxUICustomization* sm_uiCustomization;

    wxDECLARE_DYNAMIC_CLASS(qbPasteSpecialDialog);
    wxDECLARE_NO_COPY_CLASS(qbPasteSpecialDialog);
};
