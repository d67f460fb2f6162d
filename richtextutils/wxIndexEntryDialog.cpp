/*
 * Builds a dialog whose controls are tied to public members by validators, so a caller sets the
 * members, shows the dialog and reads them back after OK. Create makes the window, then the
 * controls, then binds the handlers; the default constructor leaves that call to the caller. OnOK
 * replaces the standard OK handling: it transfers the values, strips separators, checks the result
 * and only then closes. All instances share one customization pointer for help.
 */
#include "richtextutils/wxIndexEntryDialog.h"

#include "foundation/StringHelpers.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/statline.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

namespace {
const int kHelpTopic = 1210;
} // namespace

wxUICustomization* wxIndexEntryDialog::sm_uiCustomization = nullptr;

wxIMPLEMENT_DYNAMIC_CLASS(wxIndexEntryDialog, wxDialog);

wxIndexEntryDialog::wxIndexEntryDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                       const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool wxIndexEntryDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                const wxSize& size, long style)
{
    // Set before the window is created because the context-help style takes effect only then.
    // Blocking events keeps the dialog's command events from reaching the parent window.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog"))
        return false;
    CreateControls();
    Bind(wxEVT_BUTTON, &wxIndexEntryDialog::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &wxIndexEntryDialog::OnHelp, this, wxID_HELP);
    Bind(wxEVT_UPDATE_UI, &wxIndexEntryDialog::OnUpdateSee, this, ID_INDEX_ENTRY_SEE);
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void wxIndexEntryDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const auto help = MakeHelpTextSetter(sm_uiCustomization);
    wxBoxSizer* column = MakeDialogColumn(this, border);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    column->Add(grid, 1, wxGROW);
    // Fills the left cell of a row, so the next item added to the two-column grid must be the
    // control it names.
    auto label = [this, grid, border](const wxString& text) {
        grid->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    };

    label(_("&Type:"));
    wxArrayString types;
    types.Add(_("Normal"));
    types.Add(_("See"));
    types.Add(_("See also"));
    // The validator stores the selected index in m_type, so the order of the three strings above
    // defines its values.
    m_typeCtrl = new wxChoice(this, ID_INDEX_ENTRY_TYPE, wxDefaultPosition, wxDefaultSize, types, 0,
                              wxGenericValidator(&m_type));
    // Only a starting state: showing the dialog makes the validator select m_type instead.
    m_typeCtrl->SetSelection(0);
    help(m_typeCtrl, _("The type of index entry."));
    grid->Add(m_typeCtrl, 0, wxGROW | wxALL, border);

    const int width = ConvertDialogToPixels(wxSize(253, 0)).x;
    auto addText = [&](const wxString& text, int id, wxString* value, const wxString& helpText) {
        label(text);
        auto* box = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxSize(width, -1), 0,
                                   wxTextValidator(wxFILTER_NONE, value));
        help(box, helpText);
        grid->Add(box, 1, wxGROW | wxALL, border);
        return box;
    };
    m_entryCtrl = addText(_("&Entry:"), ID_INDEX_ENTRY_TEXT, &m_entry, _("The entry that will appear in the index."));
    addText(_("&1st Key:"), ID_INDEX_ENTRY_KEY1, &m_key1,
            _("The optional first-level key under which the entry will appear."));
    addText(_("&2nd Key:"), ID_INDEX_ENTRY_KEY2, &m_key2,
            _("The optional second-level key under which the entry will appear."));
    addText(_("&3rd Key:"), ID_INDEX_ENTRY_KEY3, &m_key3,
            _("The optional third-level key under which the entry will appear."));
    addText(_("&See:"), ID_INDEX_ENTRY_SEE, &m_see, _("The see or see also text, if any."));

    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);
    column->Add(wxMakeOkCancelHelpRow(this, _("Cancels your changes."),
                                      [&](wxWindow* button, const wxString& text) {
                                          help(button,
                                               button->GetId() == wxID_OK ? _("Confirms your changes.") : text);
                                      }),
                0, wxGROW | wxALL, border);
    m_entryCtrl->SetFocus();
}

void wxIndexEntryDialog::ShowRefusal(const wxString& message)
{
    wxMessageBox(message, _("Index Entry"), wxOK | wxICON_INFORMATION, this);
}

void wxIndexEntryDialog::OnOK(wxCommandEvent& WXUNUSED(event))
{
    // The event is not skipped, so wxDialog's own OK handler does not run and validation and
    // transfer have to happen here.
    if (!Validate() || !TransferDataFromWindow())
        return;
    for (wxString* text : {&m_entry, &m_key1, &m_key2, &m_key3})
        RemoveGroupSeparators(*text);
    // Tested after the separators are gone, so text made of nothing else counts as empty.
    if (m_entry.empty()) {
        ShowRefusal(_("Please enter text for the Entry field."));
        return;
    }
    // An empty 1st key with "Trees" as the 2nd is refused; "Plants" with an empty 2nd key passes.
    if (m_key1.empty() && !m_key2.empty()) {
        ShowRefusal(_("Please enter text for the 1st Key field, or clear the 2nd Key field."));
        return;
    }
    // EndModal is valid only under ShowModal; a modeless dialog is hidden, not destroyed, so its
    // members can still be read.
    if (IsModal())
        EndModal(wxID_OK);
    else {
        SetReturnCode(wxID_OK);
        Hide();
    }
}

void wxIndexEntryDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(kHelpTopic, this);
}

void wxIndexEntryDialog::OnUpdateSee(wxUpdateUIEvent& event)
{
    // Normal is selection 0 and no selection is -1, so both disable the box; 1 and 2 enable it.
    event.Enable(m_typeCtrl && m_typeCtrl->GetSelection() > 0);
}
