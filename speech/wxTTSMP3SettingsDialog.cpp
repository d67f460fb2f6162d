/*
 * Builds the window in which the user sets up MP3 encoding with LAME: a panel with the controls,
 * and a dialog that frames it with a heading, an explanation and the buttons. The panel works on
 * its own settings object. The check box and program path are tied to it by validators, while the
 * bit rate is moved by the panel's two transfer methods. The dialog creates the panel first and
 * then gives it the caller's settings, before wxWidgets fills the controls on showing.
 */
#include "speech/wxTTSMP3SettingsDialog.h"

#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

// Both classes can be created by name at run time, which needs a default constructor beside the
// ones below.
wxIMPLEMENT_DYNAMIC_CLASS(wxTTSMP3SettingsPanel, wxPanel);
wxIMPLEMENT_DYNAMIC_CLASS(wxTTSMP3SettingsDialog, wxDialog);

bool wxTTSMP3SettingsPanel::sm_showToolTips = true;

namespace {

// In dialog units, which follow the font size; each Create or control builder converts it to
// pixels for its own window.
const int kBorder = 3;

void Describe(wxWindow* control, const wxString& help)
{
    control->SetHelpText(help);
    // Asked while the control is being built, so a later change of the flag does not touch panels
    // that already exist.
    if (wxTTSMP3SettingsPanel::ShowToolTips())
        control->SetToolTip(help);
}

} // namespace

// Leaves the work to Create, so construction in one step or in two runs the same code.
wxTTSMP3SettingsPanel::wxTTSMP3SettingsPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                             const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

bool wxTTSMP3SettingsPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style)
{
    // The window has to exist before it can be a parent of controls or convert dialog units.
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    Centre();
    return true;
}

void wxTTSMP3SettingsPanel::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(kBorder, 0)).x;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    // The validator keeps the address of the field, so new settings have to be assigned into
    // m_settings rather than put in its place.
    auto* generate = new wxCheckBox(this, ID_GENERATE_MP3, _("&Generate MP3"), wxDefaultPosition, wxDefaultSize, 0,
                                    wxGenericValidator(&m_settings.m_useMP3));
    Describe(generate, _("Check to generate MP3 files."));
    top->Add(generate, 0, wxALL, border);

    auto* indented = new wxBoxSizer(wxVERTICAL);
    top->Add(indented, 1, wxEXPAND | wxLEFT, border * 4);
    m_link = new wxHyperlinkCtrl(this, ID_LAME_LINK, _("Get LAME"), "https://lame.sourceforge.io/",
                                 wxDefaultPosition, wxDefaultSize,
                                 wxHL_ALIGN_LEFT | wxHL_CONTEXTMENU | wxNO_BORDER);
    indented->Add(m_link, 0, wxALL, border);
    // On Windows the mnemonic moves the focus to the control created after the label, so the text
    // field has to come next.
    indented->Add(new wxStaticText(this, wxID_STATIC, _("&LAME program location:")), 0, wxLEFT | wxRIGHT | wxTOP,
                  border);
    auto* locationRow = new wxBoxSizer(wxHORIZONTAL);
    m_location = new wxTextCtrl(this, ID_LAME_LOCATION, wxString(), wxDefaultPosition,
                                wxSize(ConvertDialogToPixels(wxSize(187, 0)).x, -1), 0,
                                wxGenericValidator(&m_settings.m_lamePath));
    Describe(m_location, _("The LAME full executable path."));
    locationRow->Add(m_location, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* browse = new wxButton(this, ID_BROWSE, _("Browse"));
    Describe(browse, _("Click to browse for the LAME executable."));
    browse->Bind(wxEVT_BUTTON, &wxTTSMP3SettingsPanel::OnBrowse, this);
    locationRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    indented->Add(locationRow, 0, wxEXPAND);

    indented->Add(new wxStaticText(this, wxID_STATIC, _("&Bit rate:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    auto* rateRow = new wxBoxSizer(wxHORIZONTAL);
    wxArrayString rates;
    // The shown text is also the data: it is compared with the formatted rate and parsed back to a
    // number, so a translation has to keep the digits.
    for (const char* rate : {"16", "24", "48", "96", "128", "144", "160", "192", "240", "256"})
        rates.Add(wxGetTranslation(rate));
    // Has no validator, because a generic validator would store the position of the choice, such
    // as 4, and not the rate 128.
    m_bitRate = new wxChoice(this, ID_BIT_RATE, wxDefaultPosition,
                             wxSize(ConvertDialogToPixels(wxSize(60, 0)).x, -1), rates);
    Describe(m_bitRate, _("Choose larger numbers for for higher quality."));
    rateRow->Add(m_bitRate, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    rateRow->Add(new wxStaticText(this, wxID_STATIC, _("kbs")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_note = new wxStaticText(this, wxID_STATIC,
                              _("128kbs is the default bit rate, but for speech audio you can reduce it to 48kbs "
                                "without significant loss of quality and your files will be smaller."));
    // Without wrapping, the note would be one long line and make the dialog as wide.
    m_note->Wrap(ConvertDialogToPixels(wxSize(167, 0)).x);
    rateRow->Add(m_note, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    indented->Add(rateRow, 0, wxEXPAND);
}

bool wxTTSMP3SettingsPanel::TransferDataToWindow()
{
    // The base class runs the validators for the check box and the path; the bit rate follows by
    // hand.
    wxPanel::TransferDataToWindow();
    // Looks for the rate as text, so 128 finds "128" at position 4. A rate that is not in the list
    // leaves the selection as it was.
    const int item = m_bitRate->FindString(wxString::Format("%d", m_settings.m_bitRate), true);
    if (item != wxNOT_FOUND)
        m_bitRate->SetSelection(item);
    return true;
}

bool wxTTSMP3SettingsPanel::TransferDataFromWindow()
{
    wxPanel::TransferDataFromWindow();
    long rate = 0;
    // Stores 0 when nothing is selected or the text is not a number.
    if (m_bitRate->GetSelection() == wxNOT_FOUND || !m_bitRate->GetStringSelection().ToLong(&rate))
        rate = 0;
    m_settings.m_bitRate = static_cast<int>(rate);
    return true;
}

void wxTTSMP3SettingsPanel::OnBrowse(wxCommandEvent&)
{
    const wxFileName current(m_location->GetValue());
    // Opens at the folder and file now in the text field, and belongs to the top-level window, so
    // that the whole dialog is blocked and not just the panel.
    wxFileDialog dialog(wxGetTopLevelParent(this), _("Choose a command"), current.GetPath(),
                        current.GetFullName(), "*.*", wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() == wxID_OK)
        m_location->SetValue(dialog.GetPath());
}

wxTTSMP3SettingsDialog::wxTTSMP3SettingsDialog(const wxMP3EncoderSettings& settings, wxWindow* parent,
                                               wxWindowID id, const wxString& caption, const wxPoint& pos,
                                               const wxSize& size, long style)
{
    Create(settings, parent, id, caption, pos, size, style);
}

bool wxTTSMP3SettingsDialog::Create(const wxMP3EncoderSettings& settings, wxWindow* parent, wxWindowID id,
                                    const wxString& caption, const wxPoint& pos, const wxSize& size, long style)
{
    // The controls are children of the panel, so the dialog's transfer has to go down recursively
    // to reach them. Setting extra styles replaces the whole set, so the blocking of events, which
    // keeps command events from passing to the parent window, is named again.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog"))
        return false;
    const int border = ConvertDialogToPixels(wxSize(kBorder, 0)).x;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* heading = new wxStaticText(this, wxID_STATIC, _("MP3 settings"));
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    heading->SetFont(bold);
    top->Add(heading, 0, wxALL, border);
    auto* description = new wxStaticText(
        this, wxID_STATIC,
        _("Configure MP3 creation settings here, for converting WAV files into MP3 files using the LAME "
          "converter.\n\nPlease note that MP3 encoding is patented and you should be aware of licensing issues "
          "before using LAME."));
    description->Wrap(ConvertDialogToPixels(wxSize(267, 0)).x);
    top->Add(description, 0, wxALL, border);
    m_panel = new wxTTSMP3SettingsPanel(this);
    top->Add(m_panel, 1, wxEXPAND | wxALL, border);
    top->Add(wxCreateStdDialogButtonSizerEx(this, wxOK | wxCANCEL), 0, wxEXPAND | wxALL, border);
    // Fits and centres only after the buttons are added, so that the size takes in the whole
    // content.
    GetSizer()->Fit(this);
    Centre(wxBOTH);
    // Has to come before the dialog is shown, since that is when the controls are filled from the
    // settings.
    m_panel->SetSettings(settings);
    return true;
}
