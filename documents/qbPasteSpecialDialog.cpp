/*
 * Builds the Paste Special dialog and turns the chosen row back into a format name. Create makes
 * the controls, then FillFormats fills both the list box and m_available in the same order, so a
 * row number indexes either one. GetSelectedFormat relies on that match, which is why FillFormats
 * must come after Create and before the selection is read.
 */
#include "documents/qbPasteSpecialDialog.h"

#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbPasteSpecialDialog, wxDialog);

wxUICustomization* qbPasteSpecialDialog::sm_uiCustomization = nullptr;

namespace {

const int kHelpTopic = 1282;

} // namespace

qbPasteSpecialDialog::qbPasteSpecialDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                           const wxPoint& pos, const wxSize& size, long style)
{
    // A new qbPasteSpecialFormats starts with the full list of names, but here it must hold just
    // what the clipboard offers, so it is emptied first.
    m_available.Clear();
    Create(parent, id, caption, pos, size, style);
}

bool qbPasteSpecialDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                  const wxPoint& pos, const wxSize& size, long style)
{
    m_available.Clear();
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void qbPasteSpecialDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    // Without a customization object the tool tips are shown; the help text is set in either case.
    const bool tips = !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
    auto help = [tips](wxWindow* window, const wxString& text) {
        window->SetHelpText(text);
        if (tips)
            window->SetToolTip(text);
    };
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxGROW | wxALL, border);
    inner->Add(new wxStaticText(this, wxID_STATIC, _("&Format:")), 0, wxALIGN_LEFT | wxALL, border);
    // The list has no sort style: sorting the translated labels would break the match between rows
    // and m_available.
    m_formatList = new wxListBox(this, wxID_ANY, wxDefaultPosition, ConvertDialogToPixels(wxSize(140, 90)), 0,
                                 nullptr, wxLB_SINGLE);
    inner->Add(m_formatList, 1, wxGROW | wxALL, border);
    m_formatList->Bind(wxEVT_LISTBOX_DCLICK, &qbPasteSpecialDialog::OnDoubleClick, this);
    inner->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);

    auto* buttons = wxMakeOkCancelHelpRow(this, _("Closes this dialog."), help);
    inner->Add(buttons, 0, wxGROW | wxALL, border);
    Bind(wxEVT_BUTTON, &qbPasteSpecialDialog::OnHelp, this, wxID_HELP);
}

bool qbPasteSpecialDialog::FillFormats(const qbPasteSpecialFormats& formats)
{
    m_available.Clear();
    formats.GetAvailableFormats(m_available);
    m_formatList->Clear();
    wxArrayString names;
    m_available.GetDisplayNames(names, true);
    if (!names.IsEmpty())
        m_formatList->Append(names);
    // The preference order is that of formats, not of the labels. With HTML and plain text on the
    // clipboard, HTML is row 0 and gets selected.
    const int preferred = m_available.IndexOf(formats.FindFirstAvailable(m_available));
    if (preferred != wxNOT_FOUND)
        m_formatList->SetSelection(preferred);
    return m_available.GetCount() > 0;
}

wxString qbPasteSpecialDialog::GetSelectedFormat() const
{
    const int selected = m_formatList ? m_formatList->GetSelection() : wxNOT_FOUND;
    // The range check covers a row with no name behind it in m_available.
    if (selected == wxNOT_FOUND || selected >= static_cast<int>(m_available.GetCount()))
        return wxString();
    return m_available[static_cast<size_t>(selected)];
}

void qbPasteSpecialDialog::OnDoubleClick(wxCommandEvent& WXUNUSED(event))
{
    // Does by hand what the OK button does, so a double-click also passes validation.
    if (Validate() && TransferDataFromWindow())
        EndModal(wxID_OK);
}

void qbPasteSpecialDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(kHelpTopic, this);
}
