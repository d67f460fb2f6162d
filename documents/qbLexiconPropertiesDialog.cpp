/*
 * Builds a two-page dialog whose fields are tied by validators to the strings inside m_properties,
 * and accepts it only when the required ones are filled. Create sets the styles and then calls
 * CreateControls to lay out the pages. The toolkit copies m_properties into the fields as the
 * dialog is shown, so the caller has to set the properties before that. On OK the fields are
 * copied back and checked by CheckFields, and a refusal restores the earlier values. The read-only
 * flag takes effect through update events.
 */
#include "documents/qbLexiconPropertiesDialog.h"

#include "framework/tsProjectManager.h"
#include "project/ProjectAppServices.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/valgen.h>

// clang-format off
wxBEGIN_EVENT_TABLE(qbLexiconPropertiesDialog, wxDialog)
    EVT_BUTTON(wxID_OK, qbLexiconPropertiesDialog::OnOK)
    EVT_UPDATE_UI(wxID_ANY, qbLexiconPropertiesDialog::OnUpdateEditable)
wxEND_EVENT_TABLE()
// clang-format on

wxIMPLEMENT_DYNAMIC_CLASS(qbLexiconPropertiesDialog, wxDialog);

qbLexiconPropertiesDialog::qbLexiconPropertiesDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                     const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool qbLexiconPropertiesDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                       const wxSize& size, long style)
{
    // The extra styles are set before the window exists because the context-help button is only
    // honoured at creation. The fields sit inside notebook pages, so validation and transfer have
    // to go deeper than the dialog's direct children.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    // This fits the dialog to its contents and makes that its minimum, so the size passed in gives
    // way to the fitted one. Centring follows because it depends on the final size.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void qbLexiconPropertiesDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* notebook = new wxNotebook(this, wxID_ANY);
    top->Add(notebook, 1, wxGROW | wxALL, 5);
    wxTTSLexiconInfo& info = m_properties.m_info;

    auto* page = new wxPanel(notebook, wxID_ANY);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    // The grid fills in label and field pairs, so row 1 is the description, the page's one
    // multi-line field, which takes the spare height.
    grid->AddGrowableRow(1);
    page->SetSizer(grid);
    const auto label = [&](wxWindow* parent, wxFlexGridSizer* sizer, const wxString& text) {
        sizer->Add(new wxStaticText(parent, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    // The validator keeps a pointer to the string, so the value must live as long as the control;
    // here each one is a member of m_properties. Width and height are in dialog units, and -1
    // leaves that dimension to the control's default.
    const auto field = [&](wxWindow* parent, wxFlexGridSizer* sizer, wxString& value, const wxString& tip,
                           long style, int width, int height) {
        auto* text = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition,
                                    ConvertDialogToPixels(wxSize(width, height)), style, wxGenericValidator(&value));
        text->SetHelpText(tip);
        text->SetToolTip(tip);
        sizer->Add(text, 1, wxGROW | wxALL, 5);
        return text;
    };
    label(page, grid, _("&Name:"));
    m_nameCtrl = field(page, grid, info.m_name, _("The document title."), 0, 200, -1);
    label(page, grid, _("&Description:"));
    field(page, grid, info.m_description, _("A description of the data for your own reference."), wxTE_MULTILINE,
          -1, 37);
    label(page, grid, _("&Alphabet:"));
    wxArrayString alphabets;
    // Blank items are dropped, so a setting of "a, b,," offers just "a" and "b".
    wxStringTokenizer tokens(qbProjectAppServices::Get().GetAdvancedSettingString("Lexicon alphabets", wxString()),
                             ",");
    while (tokens.HasMoreTokens()) {
        wxString item = tokens.GetNextToken();
        item.Trim(true).Trim(false);
        if (!item.empty())
            alphabets.Add(item);
    }
    // The list only suggests: the box is editable, so an alphabet missing from the setting can
    // still be shown and typed.
    auto* alphabet = new wxComboBox(page, wxID_ANY, wxString(), wxDefaultPosition,
                                    ConvertDialogToPixels(wxSize(133, -1)), alphabets, wxCB_DROPDOWN,
                                    wxGenericValidator(&info.m_alphabet));
    alphabet->SetToolTip(_("The primary alphabet for this lexicon."));
    grid->Add(alphabet, 0, wxALL, 5);
    label(page, grid, _("&Language:"));
    auto* language = new wxComboBox(page, wxID_ANY, wxString(), wxDefaultPosition,
                                    ConvertDialogToPixels(wxSize(133, -1)), wxArrayString(), wxCB_DROPDOWN,
                                    wxGenericValidator(&info.m_language));
    language->SetToolTip(_("The language used in this lexicon."));
    grid->Add(language, 0, wxALL, 5);
    label(page, grid, _("&File name:"));
    field(page, grid, info.m_filename, _("The file name written to the ebook."), 0, -1, -1);
    label(page, grid, _("&Tags:"));
    field(page, grid, m_properties.m_tags, _("Optional tags."), 0, -1, -1);
    notebook->AddPage(page, _("Properties"));

    auto* details = new wxPanel(notebook, wxID_ANY);
    auto* detailGrid = new wxFlexGridSizer(2, 0, 0);
    detailGrid->AddGrowableCol(1);
    for (int row = 0; row < 3; ++row)
        detailGrid->AddGrowableRow(row);
    details->SetSizer(detailGrid);
    label(details, detailGrid, _("&Namespaces:"));
    field(details, detailGrid, info.m_namespaces, _("Namespaces to be written to the PLS file."), wxTE_MULTILINE,
          -1, 49);
    label(details, detailGrid, _("&Meta section:"));
    field(details, detailGrid, info.m_meta, _("Meta sections to be written to the PLS file."), wxTE_MULTILINE, -1,
          49);
    label(details, detailGrid, _("Meta&data section:"));
    field(details, detailGrid, info.m_metadata, _("Metadata sections to be written to the PLS file."),
          wxTE_MULTILINE, -1, 49);
    notebook->AddPage(details, _("Details"));

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxLEFT | wxRIGHT, 5);
    wxStdDialogButtonSizerEx* buttons = wxCreateStdDialogButtonSizerEx(this, wxOK | wxCANCEL);
    // Both lookups rely on the button sizer having just created the buttons as children of this
    // dialog.
    FindWindow(wxID_OK)->SetToolTip(_("Confirms your choices."));
    FindWindow(wxID_CANCEL)->SetToolTip(_("Cancels this operation."));
    top->Add(buttons, 0, wxGROW | wxALL, 5);
    m_nameCtrl->SetFocus();
}

wxString qbLexiconPropertiesDialog::CheckFields() const
{
    // These tests read m_properties and not the controls, so the fields must be transferred first,
    // as OnOK does.
    if (m_properties.m_info.m_name.empty())
        return _("Please specify a name.");
    if (m_properties.m_info.m_filename.empty())
        return _("Please specify a file name.");
    if (m_properties.m_info.m_alphabet.empty())
        return _("Please specify an alphabet.");
    return wxString();
}

void qbLexiconPropertiesDialog::OnOK(wxCommandEvent& event)
{
    // The fields are checked as typed, on a copy, so that a refusal changes nothing.
    const qbLexiconDocumentProperties before = m_properties;
    TransferDataFromWindow();
    const wxString message = CheckFields();
    // Suppose the file name was cleared: the message appears, m_properties gets its old name back,
    // and the field stays blank for the user to correct. Cancelling afterwards therefore leaves
    // the caller's values as they were.
    if (!message.empty()) {
        m_properties = before;
        tsProjectManager::ShowMessageBox(message, tsProjectManager::AppDisplayName(), wxOK | wxICON_INFORMATION, this);
        return;
    }
    // Skipping passes the click on to the dialog's standard OK handling, which transfers the
    // fields and closes. The refusal above returns without it, which is what keeps the dialog
    // open.
    event.Skip();
}

// Update events travel up from the controls on the pages and recur while the program is idle, so a
// change of the read-only flag also reaches controls that already exist. Labels and the notebook
// are left alone, so both pages can still be viewed.
void qbLexiconPropertiesDialog::OnUpdateEditable(wxUpdateUIEvent& event)
{
    if (event.GetId() == wxID_OK || event.GetId() == wxID_CANCEL)
        return;
    if (wxDynamicCast(event.GetEventObject(), wxTextCtrl) || wxDynamicCast(event.GetEventObject(), wxComboBox))
        event.Enable(!m_readOnly);
}
