#pragma once

// The small dialog in which a new style or style sheet is named and given what the formatting
// dialogs do not cover: a description, an optional custom CSS definition for XHTML-based output, the
// style (or sheet) to start from and, for sheets, the default formatting. It works on its own copy of
// the caller's record; after OK the caller reads the results from GetData. The name is not trimmed:
// callers do that, and test it for clashes, themselves.

#include "documents/StylePropertiesDialogServices.h"
#include "documents/qbStylePropertiesData.h"

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;

class qbStylePropertiesDialog : public wxDialog
{
public:
    enum
    {
        ID_USE_CUSTOM_CSS = 26951,
        ID_CUSTOM_CSS = 26952,
        ID_DEFAULT_FORMATTING = 26954,
        ID_SET_FORMATTING = 26955,
        ID_CLEAR_FORMATTING = 26956
    };

    qbStylePropertiesDialog() = default;
    qbStylePropertiesDialog(const qbStylePropertiesData& data, wxWindow* parent, wxWindowID id = wxID_ANY,
                            const wxString& title = _("Style Properties"), const wxPoint& pos = wxDefaultPosition,
                            const wxSize& size = wxDefaultSize,
                            long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL)
    {
        Create(data, parent, id, title, pos, size, style);
    }
    bool Create(const qbStylePropertiesData& data, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxString& title = _("Style Properties"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    qbStylePropertiesData& GetData() { return m_data; }
    wxTextCtrl* GetNameCtrl() const { return m_nameText; }
    wxTextCtrl* GetDescriptionCtrl() const { return m_descriptionText; }
    wxCheckBox* GetUseCustomCssCtrl() const { return m_useCustomCss; }
    wxTextCtrl* GetCustomCssCtrl() const { return m_customCssText; }
    // Null when the record has no choices.
    wxComboBox* GetCopyFromCtrl() const { return m_copyFromCombo; }
    // Null unless the record shows the default formatting.
    wxTextCtrl* GetDefaultFormattingCtrl() const { return m_defaultFormattingText; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The default formatting as its paragraph and then character attributes, joined with ",".
    static wxString DescribeDefaultFormatting(const wxRichTextAttr& attributes);

private:
    void CreateControls();
    void RefreshDefaultFormatting();
    void OnOK(wxCommandEvent& event);
    void OnSetFormatting(wxCommandEvent& event);
    void OnClearFormatting(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateCustomCss(wxUpdateUIEvent& event);

    qbStylePropertiesData m_data;
    wxTextCtrl* m_nameText = nullptr;
    wxTextCtrl* m_descriptionText = nullptr;
    wxCheckBox* m_useCustomCss = nullptr;
    wxTextCtrl* m_customCssText = nullptr;
    wxTextCtrl* m_defaultFormattingText = nullptr;
    wxComboBox* m_copyFromCombo = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbStylePropertiesDialog);
    wxDECLARE_NO_COPY_CLASS(qbStylePropertiesDialog);
};

// The dialog as the text documents ask for it when a new style is named; installed by the
// application at start-up.
class qbStylePropertiesDialogOpener : public qbStylePropertiesDialogServices
{
public:
    bool AskStyleProperties(qbStylePropertiesData& data, const wxString& title, wxWindow* parent) override;
};
