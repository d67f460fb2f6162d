/*
 * Builds the dialog, moves an HTML object's record in and out of its controls, and carries the
 * window's place from one modal run to the next. Create makes the window, has CreateControls fill
 * it, then sizes and places it from sm_rect, which EndModal writes and all instances share. Two
 * validators move the configurations and the paragraph flag, while the two Transfer methods move
 * the code by hand after the base call. m_htmlInfo and m_readOnly must be set before the dialog is
 * shown, because the controls are loaded when it initialises.
 */
#include "richtextutils/wxRichTextHTMLPropertiesDialog.h"

#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include <algorithm>

wxRect wxRichTextHTMLPropertiesDialog::sm_rect(-1, -1, -1, -1);
wxUICustomization* wxRichTextHTMLPropertiesDialog::sm_uiCustomization = nullptr;
int wxRichTextHTMLPropertiesDialog::sm_helpId = -1;

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextHTMLPropertiesDialog, wxDialog);

wxRichTextHTMLPropertiesDialog::wxRichTextHTMLPropertiesDialog(wxWindow* parent, wxWindowID id,
                                                               const wxString& caption, const wxPoint& pos,
                                                               const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool wxRichTextHTMLPropertiesDialog::ShowToolTips()
{
    // With no customization set, tooltips are on.
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

bool wxRichTextHTMLPropertiesDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                            const wxPoint& pos, const wxSize& size, long style)
{
    // The extra style goes in before the window exists, because the context-help button is decided
    // at creation. SetExtraStyle replaces the whole set, so the event-blocking flag that dialogs
    // have by default is repeated here.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, "dialog");
    CreateControls();
    // Fits the window to its controls and makes that its minimum size, so this has to follow
    // CreateControls.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    if (sm_rect.x == -1 && sm_rect.y == -1)
        Centre(wxBOTH);
    else
        Move(sm_rect.GetPosition());
    // The window has its natural size by now, and each side takes the larger figure: a remembered
    // 300 by 900 against a natural 500 by 400 gives 500 by 900. A side of -1 falls back to the
    // natural one.
    if (sm_rect.width != -1 || sm_rect.height != -1) {
        const wxSize natural = GetSize();
        SetSize(wxSize(std::max(sm_rect.width, natural.x), std::max(sm_rect.height, natural.y)));
    }
    return true;
}

void wxRichTextHTMLPropertiesDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto help = [](wxWindow* window, const wxString& text, bool tip) {
        window->SetHelpText(text);
        if (tip && ShowToolTips())
            window->SetToolTip(text);
    };

    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    m_itemSizer = new wxBoxSizer(wxVERTICAL);
    outer->Add(m_itemSizer, 1, wxGROW | wxALL, border);

    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableCol(1);
    m_itemSizer->Add(grid, 0, wxGROW, 0);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("C&onfigurations:")), 0,
              wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_configurationsCtrl = new wxTextCtrl(this, ID_HTML_CONFIGURATIONS, wxString());
    help(
        m_configurationsCtrl,
        _("A comma-separated list of applicable configurations. Leave empty to apply to all configurations."),
        true);
    grid->Add(m_configurationsCtrl, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);
    // Fills the label cell of the second row; without it the check box would land in the label
    // column instead of under the text field.
    grid->Add(3, 3, 0, wxALL, border);
    auto* checkRow = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(checkRow, 0, wxGROW, 0);
    auto* force = new wxCheckBox(this, ID_HTML_FORCE_PARAGRAPH, _("&Always wrap with paragraph tag"));
    help(force, _("Normally an HTML object on its own will not be wrapped in a paragraph or div tag."), true);
    checkRow->Add(force, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_itemSizer->Add(3, 3, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);
    m_htmlCodeLabel = new wxStaticText(this, wxID_STATIC, _("&HTML code:"));
    m_htmlCodeLabel->Wrap(ConvertDialogToPixels(wxSize(233, 0)).x);
    m_itemSizer->Add(m_htmlCodeLabel, 0, wxGROW | wxLEFT | wxTOP | wxBOTTOM, border);
    m_htmlCodeCtrl = new wxTextCtrl(this, ID_HTML_CODE, wxString(), wxDefaultPosition,
                                    ConvertDialogToPixels(wxSize(267, 154)), wxTE_MULTILINE | wxHSCROLL);
    m_htmlCodeCtrl->SetFont(wxSystemSettings::GetFont(wxSYS_ANSI_FIXED_FONT));
    help(m_htmlCodeCtrl, _("Type HTML here, to be placed in the ebook for appropriate formats."), false);
    m_itemSizer->Add(m_htmlCodeCtrl, 1, wxGROW | wxALL, border);

    m_itemSizer->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);
    auto* buttons = new wxStdDialogButtonSizerEx;
    m_itemSizer->Add(buttons, 0, wxGROW | wxALL, border);
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetDefault();
    help(ok, _("Confirms your changes."), true);
    buttons->AddButton(ok);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    help(cancel, _("Cancels your changes."), true);
    buttons->AddButton(cancel);
    auto* helpButton = new wxButton(this, wxID_HELP, _("&Help"));
    help(helpButton, _("Shows help on this dialog."), true);
    buttons->AddButton(helpButton);
    buttons->Realize();

    helpButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (sm_uiCustomization)
            sm_uiCustomization->ShowHelp(sm_helpId, this);
    });
    // Evaluated at each UI update, so a help id set while the dialog is open still enables the
    // button.
    helpButton->Bind(wxEVT_UPDATE_UI,
                     [](wxUpdateUIEvent& event) { event.Enable(sm_uiCustomization && sm_helpId != -1); });
    // The code box is left out: TransferDataToWindow makes it non-editable instead, so a read-only
    // dialog still lets the markup be scrolled and selected.
    for (wxWindow* editable : std::initializer_list<wxWindow*>{m_configurationsCtrl, force})
        editable->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!m_readOnly); });

    // The validators keep the addresses of these fields, so m_htmlInfo can be assigned as a whole
    // after this point and the controls still load the new values.
    m_configurationsCtrl->SetValidator(wxGenericValidator(&m_htmlInfo.m_configurations));
    force->SetValidator(wxGenericValidator(&m_htmlInfo.m_forceParagraphTag));
    m_htmlCodeCtrl->SetFocus();
}

bool wxRichTextHTMLPropertiesDialog::TransferDataToWindow()
{
    wxDialog::TransferDataToWindow();
    // ChangeValue sends no text event, so loading does not look like typing.
    m_htmlCodeCtrl->ChangeValue(m_htmlInfo.m_code);
    m_htmlCodeCtrl->SetFocus();
    m_htmlCodeCtrl->SetEditable(!m_readOnly);
    return true;
}

bool wxRichTextHTMLPropertiesDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    if (!m_readOnly)
        m_htmlInfo.m_code = m_htmlCodeCtrl->GetValue();
    return true;
}

void wxRichTextHTMLPropertiesDialog::EndModal(int returnCode)
{
    // Taken before the base call, while the window is still up, and for any return code, so
    // cancelling also remembers the place.
    sm_rect = wxRect(GetPosition(), GetSize());
    wxDialog::EndModal(returnCode);
}
