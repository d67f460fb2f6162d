#pragma once

// Edits an HTML object: its markup, the configurations it applies to, and whether it always keeps its
// paragraph tag. The dialog opens where it was last closed, never smaller than its natural size.
// The markup is edited as plain text in a fixed-width font.

#include "richtextutils/templates/wxRichTextHTMLObjectTemplate.h"

#include <wx/dialog.h>

class wxBoxSizer;
class wxStaticText;
class wxTextCtrl;
class wxUICustomization;

class wxRichTextHTMLPropertiesDialog : public wxDialog
{
public:
    enum
    {
        ID_HTML_DIALOG = 10004,
        ID_HTML_FORCE_PARAGRAPH = 10030,
        ID_HTML_CONFIGURATIONS = 10032,
        ID_HTML_CODE = 10047
    };

    wxRichTextHTMLPropertiesDialog() = default;
    wxRichTextHTMLPropertiesDialog(wxWindow* parent, wxWindowID id = ID_HTML_DIALOG,
                                   const wxString& caption = _("HTML Object Properties"),
                                   const wxPoint& pos = wxDefaultPosition,
                                   const wxSize& size = wxSize(267, 185),
                                   long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                                wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = ID_HTML_DIALOG,
                const wxString& caption = _("HTML Object Properties"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool TransferDataToWindow() override;
    // In read-only mode the code is not read back.
    bool TransferDataFromWindow() override;
    // Remembers where the dialog was for the next opening.
    void EndModal(int returnCode) override;

    wxTextCtrl* GetConfigurationsCtrl() const { return m_configurationsCtrl; }
    wxTextCtrl* GetCodeCtrl() const { return m_htmlCodeCtrl; }

    // Where the last dialog was closed; -1 parts mean none remembered.
    static wxRect GetRememberedRect() { return sm_rect; }
    static void SetRememberedRect(const wxRect& rect) { sm_rect = rect; }

    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static void SetHelpId(int id) { sm_helpId = id; }
    static bool ShowToolTips();

    // The record edited; filled by the opener before showing, read after OK.
    wxRichTextHTMLInfo m_htmlInfo;
    bool m_readOnly = false;

private:
    void CreateControls();

    wxBoxSizer* m_itemSizer = nullptr;
    wxTextCtrl* m_configurationsCtrl = nullptr;
    wxStaticText* m_htmlCodeLabel = nullptr;
    wxTextCtrl* m_htmlCodeCtrl = nullptr;

    static wxRect sm_rect;
    static wxUICustomization* sm_uiCustomization;
    static int sm_helpId;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextHTMLPropertiesDialog);
    wxDECLARE_NO_COPY_CLASS(wxRichTextHTMLPropertiesDialog);
};
