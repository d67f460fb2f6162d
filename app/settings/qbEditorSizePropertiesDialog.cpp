/*
 * Edits how wide the editor's inner window may become and what fills the space around it. Controls
 * are tied to fields of the settings through a bindings object, which fills them when the dialog
 * opens and writes them back on OK; Cancel skips the write. The editors reach the dialog through a
 * customisation object that has to be installed once, after which their appearance command ends up
 * in ShowEditorSizePropertiesDialog.
 */
#include "app/settings/qbEditorSizePropertiesDialog.h"

#include "app/qbQuobeApp.h"
#include "app/settings/qbSettings.h"
#include "framework/tsProjectManager.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "richtextutils/wxRichTextEditorCustomisations.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace {

const int Border = 5;
const wxColour DefaultFill(129, 129, 129);

// Only the window appearance command: the editors' other questions keep the plain answers.
class AppearanceCustomisations : public wxRichTextEditorCustomisations
{
public:
    // The result says whether the dialog could be shown, not whether the user accepted it.
    bool ShowAppearanceDialog(wxWindow* window) override { return ShowEditorSizePropertiesDialog(window); }
};

// Editors are given the address of this object, so it has static lifetime and must not become a
// local.
AppearanceCustomisations g_customisations;

} // namespace

// The settings are used for as long as the dialog exists and must outlive it.
qbEditorSizePropertiesDialog::qbEditorSizePropertiesDialog(wxWindow* parent, qbSettings& settings, wxWindowID id,
                                                           const wxString& caption, const wxPoint& pos,
                                                           const wxSize& size, long style)
    : m_settings(settings)
{
    // Has to precede Create, since context help is decided when the window is made.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxScrollingDialog::Create(parent, id, caption, pos, size, style);
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    // OnOK does not skip the event, so the standard OK handling does not run as well and OnOK must
    // close the dialog itself.
    Bind(wxEVT_BUTTON, &qbEditorSizePropertiesDialog::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &qbEditorSizePropertiesDialog::OnHelp, this, wxID_HELP);
}

// The help text is set in either case, so context help works with tips turned off. The switch is
// read while the controls are made; changing it later does not affect an open dialog.
void qbEditorSizePropertiesDialog::SetHelp(wxWindow* control, const wxString& help)
{
    control->SetHelpText(help);
    if (m_settings.m_showToolTips)
        control->SetToolTip(help);
}

void qbEditorSizePropertiesDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* column = new wxBoxSizer(wxVERTICAL);
    top->Add(column, 1, wxEXPAND | wxALL, Border);

    auto* headingRow = new wxBoxSizer(wxHORIZONTAL);
    auto* heading = new wxStaticText(this, wxID_ANY, _("Window appearance preferences"));
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    heading->SetFont(bold);
    headingRow->Add(heading, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, Border);
    headingRow->Add(new wxStaticLine(this), 1, wxALIGN_CENTER_VERTICAL);
    column->Add(headingRow, 0, wxEXPAND | wxALL, Border);
    // Given in dialog units and converted, so the line length follows the dialog's font instead of
    // being a fixed number of pixels.
    const int wrap = ConvertDialogToPixels(wxSize(220, -1)).x;
    auto* widthText = new wxStaticText(this, wxID_ANY,
                                       _("Set a maximum width for the inner window, or clear the checkbox to have "
                                         "it expand to fit the available space."));
    widthText->Wrap(wrap);
    column->Add(widthText, 0, wxALL, Border);

    auto* widthRow = new wxBoxSizer(wxHORIZONTAL);
    auto* restrict = new wxCheckBox(this, wxID_ANY, _("&Restrict window to at most"));
    SetHelp(restrict, _("Check to restrict the width of other windows."));
    m_bindings.Check(restrict, m_settings.m_restrictEditorWidth);
    widthRow->Add(restrict, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    // The control limits entries to 0 to 10000 and starts at 800 until the bindings fill it.
    auto* width = new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                                 10000, 800);
    SetHelp(width, _("The maximum width in pixels."));
    m_bindings.Number(width, m_settings.m_maxEditorWidth, 800);
    widthRow->Add(width, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    widthRow->Add(new wxStaticText(this, wxID_ANY, _("pixels wide")), 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    column->Add(widthRow, 0, wxALL, Border);

    auto* fillText = new wxStaticText(this, wxID_ANY, _("Specify how the remaining space will be filled."));
    fillText->Wrap(wrap);
    column->Add(fillText, 0, wxALL, Border);
    auto* fillRow = new wxBoxSizer(wxHORIZONTAL);
    fillRow->Add(new wxStaticText(this, wxID_ANY, _("Fill remaining &space with:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, Border);
    const wxString kinds[] = {_("Colour"), _("Bitmap")};
    auto* kind = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, kinds);
    kind->SetSelection(0);
    SetHelp(kind, _("Choose between a plain colour and a tile bitmap for the window background."));
    // The settings keep these untranslated words, so a stored choice survives a change of
    // interface language. They must stay in the same order as the translated labels in kinds: the
    // second label goes with "Bitmap".
    wxArrayString stored;
    stored.Add(wxS("Colour"));
    stored.Add(wxS("Bitmap"));
    m_bindings.Choice(kind, m_settings.m_editorBackgroundStyle, stored, 0);
    fillRow->Add(kind, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    auto* colour = new wxColourPickerCtrl(this, wxID_ANY);
    SetHelp(colour, _("Click on this to choose a new background colour or tile bitmap."));
    m_bindings.Colour(colour, m_settings.m_editorBackgroundColour, DefaultFill);
    fillRow->Add(colour, 1, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    column->Add(fillRow, 0, wxEXPAND | wxALL, Border);
    column->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, Border);

    // The buttons get their help through SetHelp, so they obey the same tooltip switch as the
    // other controls.
    top->Add(wxMakeOkCancelHelpRow(this, _("Click to cancel your changes."),
                                   [this](wxWindow* button, const wxString& help) { SetHelp(button, help); }),
             0, wxEXPAND | wxALL, Border);
}

// Called by wxWidgets when the dialog is first shown, which is why the constructor does not fill
// the controls.
bool qbEditorSizePropertiesDialog::TransferDataToWindow()
{
    m_bindings.ToWindow();
    return true;
}

bool qbEditorSizePropertiesDialog::TransferDataFromWindow()
{
    m_bindings.FromWindow();
    return true;
}

void qbEditorSizePropertiesDialog::OnOK(wxCommandEvent&)
{
    // The settings must be written before any window is updated; otherwise the views would be laid
    // out and painted with the old width and fill.
    TransferDataFromWindow();
    // Every open window is redrawn, changed or not, and the editors laid out at the new width.
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->UpdateAllViews();
    for (wxWindow* window : wxTopLevelWindows)
        window->Refresh();
    // Valid only for a dialog run with ShowModal, as ShowEditorSizePropertiesDialog does.
    EndModal(wxID_OK);
}

void qbEditorSizePropertiesDialog::OnHelp(wxCommandEvent&)
{
    // The numeric topic is passed as decimal text, with the dialog as the window the help belongs
    // to. Without an application object the button does nothing.
    if (qbQuobeApp* app = qbGetQuobeApp())
        app->ShowHelp(wxString::Format(wxS("%d"), HelpId), this);
}

// False means that there was no application or no settings and nothing was shown; Cancel still
// gives true. Callers have no redrawing to do, because OnOK has already refreshed the windows by
// the time this returns.
bool ShowEditorSizePropertiesDialog(wxWindow* window)
{
    qbQuobeApp* app = qbGetQuobeApp();
    if (!app || !app->GetSettings())
        return false;
    // The top-level window is used as parent so that the dialog belongs to the whole frame and not
    // to an inner editor window. A null window gives a dialog without a given parent.
    qbEditorSizePropertiesDialog dialog(window ? wxGetTopLevelParent(window) : nullptr, *app->GetSettings());
    dialog.ShowModal();
    return true;
}

// Must run before the editors' appearance command can lead here. Running it again hands over the
// same address.
void InstallEditorAppearanceDialog()
{
    wxRichTextEditorContainerWindow::SetEditorCustomisations(&g_customisations);
}
