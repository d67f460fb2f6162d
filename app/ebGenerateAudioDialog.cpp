/*
 * Shows a list of names with tick boxes and turns the ticks into an array of 1s and 0s when OK is
 * pressed. Create stores the names and builds the controls with every row ticked; the buttons
 * change the ticks, and OnOK copies them out before ending the modal loop. Row i of the list is
 * always entry i of m_names, which every loop here relies on. The settings and help callbacks and
 * the tooltip switch are static, so one installation serves all dialogs of this class.
 */
#include "app/ebGenerateAudioDialog.h"

#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/cshelp.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(ebGenerateAudioDialog, wxScrollingDialog);

wxBEGIN_EVENT_TABLE(ebGenerateAudioDialog, wxScrollingDialog)
    EVT_BUTTON(ebGenerateAudioDialog::ID_SETTINGS, ebGenerateAudioDialog::OnSettings)
    EVT_BUTTON(ebGenerateAudioDialog::ID_CHECK_ALL, ebGenerateAudioDialog::OnCheckAll)
    EVT_BUTTON(ebGenerateAudioDialog::ID_CLEAR_ALL, ebGenerateAudioDialog::OnClearAll)
    EVT_BUTTON(wxID_OK, ebGenerateAudioDialog::OnOK)
    EVT_BUTTON(wxID_HELP, ebGenerateAudioDialog::OnHelp)
wxEND_EVENT_TABLE()

namespace {

// A local static is made on first use, so installing a callback does not depend on the
// initialisation order of source files. The returned reference serves both the setter and the
// button handler.
std::function<void(wxWindow*)>& SettingsOpener()
{
    static std::function<void(wxWindow*)> opener;
    return opener;
}

std::function<void(int, wxWindow*)>& HelpShower()
{
    static std::function<void(int, wxWindow*)> shower;
    return shower;
}

// Describe reads this while the buttons are being made, so a change affects only dialogs created
// afterwards.
bool& ToolTipsShown()
{
    static bool shown = true;
    return shown;
}

constexpr int HelpTopic = 1224;

} // namespace

void ebGenerateAudioDialog::SetSettingsOpener(std::function<void(wxWindow*)> opener)
{
    SettingsOpener() = std::move(opener);
}

void ebGenerateAudioDialog::SetHelpShower(std::function<void(int, wxWindow*)> shower)
{
    HelpShower() = std::move(shower);
}

void ebGenerateAudioDialog::SetShowToolTips(bool show)
{
    ToolTipsShown() = show;
}

bool ebGenerateAudioDialog::Create(const wxArrayString& names, wxWindow* parent, wxWindowID id, const wxString& title,
                                   const wxPoint& pos, const wxSize& size, long style)
{
    // Stored before CreateControls, which fills the list from it.
    m_names = names;
    // Keeps command events of the dialog's controls from travelling on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxScrollingDialog::Create(parent, id, title, pos, size, style);
    CreateControls();
    // Fits the dialog to its contents and makes that the smallest size; centring follows because
    // it needs the final size.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void ebGenerateAudioDialog::Describe(wxWindow* button, const wxString& help)
{
    // Set even with tooltips off, so that context help still has its text.
    button->SetHelpText(help);
    if (ToolTipsShown())
        button->SetToolTip(help);
}

void ebGenerateAudioDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* column = new wxBoxSizer(wxVERTICAL);
    top->Add(column, 1, wxEXPAND | wxALL, 5);

    auto* intro = new wxStaticText(this, wxID_STATIC,
                                   _("Generate WAV or MP3 audio files for your book using the currently configured "
                                     "speech engine. When you press OK, the files will be generated in the "
                                     "background and will eventually appear in your project folder."));
    // Wrapped to the width the list asks for, so the long text does not widen the dialog; dialog
    // units make both follow the font.
    intro->Wrap(ConvertDialogToPixels(wxSize(233, -1)).x);
    column->Add(intro, 0, wxALIGN_LEFT | wxALL, 3);
    column->Add(new wxStaticText(this, wxID_STATIC, _("&Files to include:")), 0, wxALIGN_LEFT | wxALL, 3);
    m_files = new wxCheckListBox(this, ID_FILES, wxDefaultPosition, ConvertDialogToPixels(wxSize(233, 111)));
    // The proportion of 1 gives the list the extra height when the dialog is enlarged.
    column->Add(m_files, 1, wxEXPAND | wxALL, 3);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    column->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 0);
    // Not static, so the labels are translated anew for each dialog, in the language then in use.
    const struct
    {
        int id;
        wxString label;
        wxString help;
    } buttons[] = {
        {ID_SETTINGS, _("&Speech and MP3 Settings"), _("Shows further text-to-speech settings.")},
        {ID_CHECK_ALL, _("C&heck All"), _("Click to select all items.")},
        {ID_CLEAR_ALL, _("C&lear All"), _("Click to clear all selections.")},
    };
    for (const auto& entry : buttons)
    {
        auto* button = new wxButton(this, entry.id, entry.label);
        Describe(button, entry.help);
        row->Add(button, 0, wxALL, 3);
    }
    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 3);

    auto* buttonRow = new wxStdDialogButtonSizerEx;
    const struct
    {
        int id;
        wxString label;
        wxString help;
    } standard[] = {
        {wxID_OK, _("OK"), _("Confirms your choices.")},
        {wxID_CANCEL, _("Cancel"), _("Cancels this operation.")},
        {wxID_HELP, _("&Help"), _("Shows help on this dialog.")},
    };
    for (const auto& entry : standard)
    {
        auto* button = new wxButton(this, entry.id, entry.label);
        Describe(button, entry.help);
        buttonRow->AddButton(button);
        if (entry.id == wxID_OK)
            button->SetDefault();
    }
    buttonRow->Realize();
    column->Add(buttonRow, 0, wxEXPAND | wxALL, 3);

    for (size_t i = 0; i < m_names.size(); ++i)
    {
        m_files->Append(m_names[i]);
        // A newly appended row is unticked, so each is ticked explicitly.
        m_files->Check(static_cast<unsigned int>(i), true);
    }
}

void ebGenerateAudioDialog::OnSettings(wxCommandEvent&)
{
    // Calling an empty std::function would throw, so without an installed opener the button does
    // nothing.
    if (SettingsOpener())
        SettingsOpener()(this);
}

void ebGenerateAudioDialog::OnCheckAll(wxCommandEvent&)
{
    for (size_t i = 0; i < m_names.size(); ++i)
        m_files->Check(static_cast<unsigned int>(i), true);
}

void ebGenerateAudioDialog::OnClearAll(wxCommandEvent&)
{
    for (size_t i = 0; i < m_names.size(); ++i)
        m_files->Check(static_cast<unsigned int>(i), false);
}

void ebGenerateAudioDialog::OnOK(wxCommandEvent&)
{
    TransferDataFromWindow();
    // Cleared first so that a second OK on the same dialog does not append to the earlier result.
    // With three names and the second unticked, the array becomes 1, 0, 1.
    m_selections.clear();
    for (size_t i = 0; i < m_names.size(); ++i)
        m_selections.Add(m_files->IsChecked(static_cast<unsigned int>(i)) ? 1 : 0);
    EndModal(wxID_OK);
}

void ebGenerateAudioDialog::OnHelp(wxCommandEvent&)
{
    if (HelpShower())
        HelpShower()(HelpTopic, this);
}
