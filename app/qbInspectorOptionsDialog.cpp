/*
 * Builds the options dialog in code and carries values between its controls and a qbSettings
 * object it does not own. Five values travel through wxGenericValidator objects bound directly to
 * members of the settings. The citation format and the large text flag are advanced settings found
 * by a string key, so the two transfer overrides move them by hand. ShowFor is the ready-made way
 * in: it finds the application's settings, runs the dialog modally and reports whether OK closed
 * it.
 */
#include "app/qbInspectorOptionsDialog.h"

#include "ui/ControlHelp.h"
#include "app/qbQuobeApp.h"
#include "app/settings/qbSettings.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

namespace {

// The numbers start just after 10000, the default id of the dialog itself, so no control shares
// its id.
enum
{
    ID_SHOW_DOCUMENT_TITLES = 10001,
    ID_CITATION_FORMAT = 10002,
    ID_LARGE_TEXT = 10003,
    ID_USE_NAVIGATOR = 10004,
    ID_FRICTION = 10005,
    ID_SPEED = 10006,
    ID_REVERSE_WHEEL = 10007,
    ID_NOTEBOOK = 10008,
    ID_INSPECTOR_PAGE = 10009,
    ID_NAVIGATOR_PAGE = 10010
};

const int kHelpTopic = 1283;

} // namespace

// Creation by class name uses the default constructor, which leaves m_settings and the control
// pointers null; Create must follow before the dialog is used.
wxIMPLEMENT_DYNAMIC_CLASS(qbInspectorOptionsDialog, wxDialog);

wxBEGIN_EVENT_TABLE(qbInspectorOptionsDialog, wxDialog)
    EVT_BUTTON(wxID_HELP, qbInspectorOptionsDialog::OnHelp)
wxEND_EVENT_TABLE()

qbInspectorOptionsDialog::qbInspectorOptionsDialog(wxWindow* parent, qbSettings& settings, wxWindowID id,
                                                   const wxString& caption, const wxPoint& pos, const wxSize& size,
                                                   long style)
{
    Create(parent, settings, id, caption, pos, size, style);
}

bool qbInspectorOptionsDialog::Create(wxWindow* parent, qbSettings& settings, wxWindowID id,
                                      const wxString& caption, const wxPoint& pos, const wxSize& size, long style)
{
    // Stored before CreateControls runs, because the validators made there take the addresses of
    // members of this object. The settings must outlive the dialog.
    m_settings = &settings;
    // The validators sit on controls inside the notebook's pages; the transfers must reach them.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    // The extra styles are set ahead of this call because the context help button has to be asked
    // for before the window exists.
    wxDialog::Create(parent, id, caption, pos, size, style, wxT("dialog"));
    CreateControls();
    // Fits the window to its contents and makes that the smallest size, so the default of 267 by
    // 185 is only a starting value. Centring comes afterwards because it depends on the final
    // size, and it replaces the position passed in.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void qbInspectorOptionsDialog::CreateControls()
{
    // Dialog units follow the dialog's font, so the spacing grows with the text instead of staying
    // a fixed number of pixels.
    const int border = ConvertDialogToPixels(wxSize(5, 0)).x;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* column = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, border);
    auto* notebook = new wxNotebook(this, ID_NOTEBOOK);
    column->Add(notebook, 1, wxEXPAND | wxALL, border);

    // Makes an empty page with its sizer already in place, since the code below adds controls
    // through GetSizer() without testing it. The caller still has to add the page to the notebook.
    auto makePage = [&](wxWindowID pageId) {
        auto* page = new wxPanel(notebook, pageId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
        page->SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
        page->SetSizer(new wxBoxSizer(wxVERTICAL));
        return page;
    };

    wxPanel* inspector = makePage(ID_INSPECTOR_PAGE);
    notebook->AddPage(inspector, _("Inspector"));
    auto* titles = new wxCheckBox(inspector, ID_SHOW_DOCUMENT_TITLES, _("&Show document titles"));
    SetControlHelpAndTip(titles, _("Check to show the document titles."));
    inspector->GetSizer()->Add(titles, 0, wxALL, border);
    m_largeText = new wxCheckBox(inspector, ID_LARGE_TEXT, _("&Large text"));
    SetControlHelpAndTip(m_largeText, _("Check to show larger text for lists such as the Inspector."));
    inspector->GetSizer()->Add(m_largeText, 0, wxLEFT | wxRIGHT | wxBOTTOM, border);
    // The grid has two columns and fills row by row, so the order of the Add calls decides where
    // each item lands.
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    inspector->GetSizer()->Add(grid, 0, wxALL, border);
    grid->Add(new wxStaticText(inspector, wxID_STATIC, _("&Citation format:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
              border);
    m_citationFormat = new wxTextCtrl(inspector, ID_CITATION_FORMAT, wxString(), wxDefaultPosition,
                                      wxSize(ConvertDialogToPixels(wxSize(160, 0)).x, -1));
    grid->Add(m_citationFormat, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    // Takes up the label column of the second row, so that the explanation falls under the text
    // field and not under its label.
    grid->AddSpacer(0);
    auto* explanation = new wxStaticText(
        inspector, wxID_STATIC,
        _("A format string containing variables, such as %SHORT NAME% and %TITLE%, for citation display in the "
          "Inspector. Leave blank to use the current citation format; use %VALUE% to show the original citation "
          "text."));
    // A static text does not break long lines by itself; without this the sentence would set the
    // width of the whole dialog.
    explanation->Wrap(ConvertDialogToPixels(wxSize(180, 0)).x);
    grid->Add(explanation, 0, wxALL, border);

    wxPanel* navigator = makePage(ID_NAVIGATOR_PAGE);
    notebook->AddPage(navigator, _("Navigator"));
    auto* useNavigator = new wxCheckBox(navigator, ID_USE_NAVIGATOR, _("Show &navigation controls"));
    SetControlHelpAndTip(useNavigator, _("Check to show a thumbwheel and gauge for navigating the project."));
    navigator->GetSizer()->Add(useNavigator, 0, wxALL, border);
    auto* wheel = new wxFlexGridSizer(2, 0, 0);
    navigator->GetSizer()->Add(wheel, 0, wxLEFT, 4 * border);
    // Adds one grid row: the label in the first column, and in the second the slider between the
    // captions of its two ends. Each slider runs from 0 to 10. The slider is returned so that a
    // validator can be attached to it later.
    auto sliderRow = [&](const wxString& label, wxWindowID sliderId, int value, int width, const wxString& low,
                         const wxString& high, const wxString& help) {
        wheel->Add(new wxStaticText(navigator, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        wheel->Add(row, 0, wxALIGN_CENTER_VERTICAL);
        row->Add(new wxStaticText(navigator, wxID_STATIC, low), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        auto* slider = new wxSlider(navigator, sliderId, value, 0, 10, wxDefaultPosition,
                                    wxSize(ConvertDialogToPixels(wxSize(width, 0)).x, -1),
                                    wxSL_HORIZONTAL | wxSL_AUTOTICKS);
        SetControlHelpAndTip(slider, help);
        row->Add(slider, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        row->Add(new wxStaticText(navigator, wxID_STATIC, high), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        return slider;
    };
    // The starting values, 10 here and 0 for the speed, last only until the validators put the
    // stored settings into the sliders.
    wxSlider* friction = sliderRow(_("&Thumbwheel friction:"), ID_FRICTION, 10, 90, _("None"), _("Full"),
                                   _("Determines how the wheel will spin after releasing it."));
    wxSlider* speed = sliderRow(_("Thumbwheel &speed:"), ID_SPEED, 0, 100, _("Normal"), _("Fast"),
                                _("Determines how fast the thumbwheel scrolls through the project."));
    wheel->AddSpacer(0);
    auto* reverse = new wxCheckBox(navigator, ID_REVERSE_WHEEL, _("&Reverse mouse wheel direction"));
    SetControlHelpAndTip(reverse, _("Check to override the system mouse wheel direction."));
    wheel->Add(reverse, 0, wxALL, border);

    auto* buttons = new wxStdDialogButtonSizerEx;
    column->Add(buttons, 0, wxEXPAND | wxALL, border);
    // The order of the rows is the order of creation, and so the tab order; the button sizer
    // places the buttons by their ids.
    const struct
    {
        wxWindowID id;
        wxString label;
        wxString help;
    } rows[] = {{wxID_OK, _("OK"), _("Confirms your changes.")},
                {wxID_CANCEL, _("Cancel"), _("Closes this dialog.")},
                {wxID_HELP, _("&Help"), _("Shows help on this dialog.")}};
    for (const auto& row : rows) {
        auto* button = new wxButton(this, row.id, row.label);
        SetControlHelpAndTip(button, row.help);
        buttons->AddButton(button);
        if (row.id == wxID_OK)
            button->SetDefault();
    }
    // Lays out the buttons added so far, so it has to come after the last AddButton.
    buttons->Realize();

    // Each validator keeps a pointer into the settings and writes through it only when data is
    // transferred from the window. Cancel therefore leaves these members as they were.
    titles->SetValidator(wxGenericValidator(&m_settings->m_inspectorShowDocumentTitles));
    useNavigator->SetValidator(wxGenericValidator(&m_settings->m_useNavigatorControls));
    reverse->SetValidator(wxGenericValidator(&m_settings->m_navigatorReverseWheelDirection));
    friction->SetValidator(wxGenericValidator(&m_settings->m_navigatorThumbwheelFriction));
    speed->SetValidator(wxGenericValidator(&m_settings->m_navigatorThumbwheelLineSpeed));
}

bool qbInspectorOptionsDialog::TransferDataToWindow()
{
    wxDialog::TransferDataToWindow();
    // ChangeValue sets the text without sending the text event that SetValue would send.
    m_citationFormat->ChangeValue(m_settings->GetAdvancedSettingString(wxT("Inspector citation format")));
    m_largeText->SetValue(m_settings->GetAdvancedSettingBool(wxT("Large list text")));
    return true;
}

// The standard OK handling calls this before the dialog closes, so the settings already hold the
// new values when ShowModal returns wxID_OK.
bool qbInspectorOptionsDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    // The two key strings must stay the same as those read in TransferDataToWindow, or a saved
    // value would not come back.
    m_settings->SetAdvancedSettingString(wxT("Inspector citation format"), m_citationFormat->GetValue());
    m_settings->SetAdvancedSettingBool(wxT("Large list text"), m_largeText->GetValue());
    // The flag also goes to the list box class through a static call, which needs no particular
    // list to exist.
    wxRichTextStyleListBoxEnh::SetLargeListText(m_largeText->GetValue());
    return true;
}

void qbInspectorOptionsDialog::OnHelp(wxCommandEvent&)
{
    if (qbQuobeApp* app = qbGetQuobeApp())
        app->ShowHelpTopic(kHelpTopic, this, false);
}

// With no application object or no settings nothing is shown and the result is false, the same as
// when the user cancels. The dialog lives on the stack, which suits it because ShowModal returns
// only after it has closed.
bool qbInspectorOptionsDialog::ShowFor(wxWindow* parent)
{
    qbQuobeApp* app = qbGetQuobeApp();
    if (!app || !app->GetSettings())
        return false;
    qbInspectorOptionsDialog dialog(wxGetTopLevelParent(parent), *app->GetSettings());
    return dialog.ShowModal() == wxID_OK;
}
