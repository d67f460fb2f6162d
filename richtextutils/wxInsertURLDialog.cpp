/*
 * Builds a link dialog whose layout depends on state set before Create: the extra-style bits and
 * the style sheet. The address field has no validator and is read directly through GetURL, while
 * the style combo and the check box reach their members through validators. OK and Cancel are left
 * to wxDialog, which runs the transfer on OK. Remove and Open end the modal loop with their own
 * ids and do no transfer, so after them only GetURL reflects what was edited.
 */
#include "richtextutils/wxInsertURLDialog.h"

#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxInsertURLDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxInsertURLDialog, wxDialog)
    EVT_BUTTON(ID_INSERT_URL_BROWSE, wxInsertURLDialog::OnBrowse)
    EVT_BUTTON(ID_INSERT_URL_REMOVE, wxInsertURLDialog::OnRemove)
    EVT_BUTTON(ID_INSERT_URL_OPEN, wxInsertURLDialog::OnOpen)
    EVT_UPDATE_UI(ID_INSERT_URL_REMOVE, wxInsertURLDialog::OnUpdatePassOn)
    EVT_UPDATE_UI(ID_INSERT_URL_OPEN, wxInsertURLDialog::OnUpdatePassOn)
wxEND_EVENT_TABLE()
    // clang-format on

    wxInsertURLDialog::wxInsertURLDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                         const wxPoint& pos, const wxSize& size, long style)
{
    // Create reads m_styleSheet, a plain pointer, so it must be set first. This constructor gives
    // the caller no chance to set the style bits, so the optional controls stay hidden.
    Init();
    Create(parent, id, caption, pos, size, style);
}

void wxInsertURLDialog::Init()
{
    m_styleSheet = nullptr;
    m_styleName = wxS("URL");
    m_alwaysUse = false;
    m_addressCtrl = nullptr;
    m_styleCtrl = nullptr;
    m_alwaysUseCtrl = nullptr;
    m_styleRow = nullptr;
    m_removeButton = nullptr;
    m_openButton = nullptr;
}

bool wxInsertURLDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style)
{
    // Adds to the existing extra style, since replacing it would drop the wxINSERT_URL_EX_ bits
    // that the caller set and CreateControls reads.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS |
                  wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void wxInsertURLDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto describe = [](wxWindow* window, const wxString& text) { window->SetHelpText(text); };
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxGROW | wxALL, border);

    auto* title = new wxStaticText(this, wxID_STATIC, _("Insert Link"));
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    title->SetFont(bold);
    inner->Add(title, 0, wxALIGN_LEFT | wxALL, border);
    inner->Add(
        new wxStaticText(this, wxID_STATIC, _("Type a web address or browse for a file on a local disk.")), 0,
        wxALIGN_LEFT | wxALL, border);

    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableCol(1);
    inner->Add(grid, 0, wxGROW | wxALL, 0);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Address:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
              border);
    m_addressCtrl = new wxTextCtrl(this, ID_INSERT_URL_ADDRESS, _("http://"), wxDefaultPosition,
                                   wxSize(ConvertDialogToPixels(wxSize(267, 0)).x, -1));
    describe(m_addressCtrl, _("The web address or file name."));
    grid->Add(m_addressCtrl, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);

    auto* styleLabel = new wxStaticText(this, wxID_STATIC, _("&Style to apply:"));
    grid->Add(styleLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    // The grid has two columns, so the combo and the check box share one cell through this row.
    auto* styleRow = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(styleRow, 0, wxGROW, 0);
    m_styleCtrl = new wxComboBox(this, ID_INSERT_URL_STYLE, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                 nullptr, wxCB_READONLY);
    describe(m_styleCtrl, _("The style to apply to the link."));
    styleRow->Add(m_styleCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_alwaysUseCtrl = new wxCheckBox(this, ID_INSERT_URL_ALWAYS_USE, _("Always &use"));
    describe(m_alwaysUseCtrl, _("Check to always use this style."));
    styleRow->Add(m_alwaysUseCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    inner->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(buttons, 0, wxGROW | wxALL, 0);
    auto* browse = new wxButton(this, ID_INSERT_URL_BROWSE, _("&Browse for File..."));
    describe(browse, _("Click to browse for a local file."));
    buttons->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_removeButton = new wxButton(this, ID_INSERT_URL_REMOVE, _("&Remove"));
    describe(m_removeButton, _("Removes the URL."));
    buttons->Add(m_removeButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_openButton = new wxButton(this, ID_INSERT_URL_OPEN, _("&Open"));
    describe(m_openButton, _("Opens the URL."));
    buttons->Add(m_openButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    buttons->AddStretchSpacer();
    wxStdDialogButtonSizerEx* row = wxCreateStdDialogButtonSizerEx(this, wxOK | wxCANCEL);
    if (wxButton* ok = row->GetAffirmativeButton())
        describe(ok, _("Confirms your changes."));
    if (wxButton* cancel = row->GetCancelButton())
        describe(cancel, _("Cancels your changes."));
    buttons->Add(row, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    // SetValidator keeps a clone, so a temporary will do. The clone points at the member and fills
    // the control when the dialog is initialised for showing, after the list below is complete.
    m_styleCtrl->SetValidator(wxGenericValidator(&m_styleName));
    m_alwaysUseCtrl->SetValidator(wxGenericValidator(&m_alwaysUse));
    if (!m_url.empty())
        m_addressCtrl->SetValue(m_url);
    // Each bit shows one part: 0x50000000 is 0x10000000 plus 0x40000000, so Remove and the style
    // controls appear and Open does not. Create sizes the dialog afterwards, and hidden items take
    // no room.
    const long extra = GetExtraStyle();
    m_removeButton->Show((extra & wxINSERT_URL_EX_SHOW_REMOVE) != 0);
    m_openButton->Show((extra & wxINSERT_URL_EX_SHOW_OPEN) != 0);
    const bool style = (extra & wxINSERT_URL_EX_SHOW_STYLE) != 0;
    styleLabel->Show(style);
    m_styleCtrl->Show(style);
    m_alwaysUseCtrl->Show(style);
    // Without a style sheet the combo stays empty even when shown. "(none)" must match the text
    // SetStyleName substitutes for an empty name, so neither is translated.
    if (style && m_styleSheet) {
        m_styleCtrl->Freeze();
        m_styleCtrl->Append(wxS("(none)"));
        m_styleCtrl->Append(wxS("(existing)"));
        for (size_t i = 0; i < m_styleSheet->GetCharacterStyleCount(); ++i)
            m_styleCtrl->Append(m_styleSheet->GetCharacterStyle(i)->GetName());
        m_styleCtrl->Thaw();
    }
    m_addressCtrl->SetFocus();
}

// Before Create only the member is kept and CreateControls copies it. Later calls write the field
// directly, so an empty URL then clears it instead of leaving the prefix.
void wxInsertURLDialog::SetURL(const wxString& url)
{
    m_url = url;
    if (m_addressCtrl)
        m_addressCtrl->SetValue(url);
}

wxString wxInsertURLDialog::GetURL() const
{
    // Typing does not update m_url, so once the controls exist the result has to come from the
    // field.
    return m_addressCtrl ? m_addressCtrl->GetValue() : m_url;
}

void wxInsertURLDialog::OnBrowse(wxCommandEvent& WXUNUSED(event))
{
    wxString start = m_addressCtrl->GetValue();
    // A web address gives the file dialog no starting place, so it is dropped. On Windows
    // "C:\docs\a.txt" splits into folder "C:\docs" and name "a.txt".
    if (start.StartsWith(wxS("http")) || start.StartsWith(wxS("www")))
        start.clear();
    wxString folder;
    wxString name;
    if (!start.empty()) {
        const wxFileName file(start);
        folder = file.GetPath();
        name = file.GetFullName();
    }
    wxFileDialog dialog(this, _("Choose File"), folder, name, wxS("All Files (*.*)|*.*"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() == wxID_OK)
        m_addressCtrl->SetValue(dialog.GetPath());
}

void wxInsertURLDialog::OnRemove(wxCommandEvent& WXUNUSED(event))
{
    // EndModal needs a running ShowModal, and the button's id becomes its result.
    EndModal(ID_INSERT_URL_REMOVE);
}

void wxInsertURLDialog::OnOpen(wxCommandEvent& WXUNUSED(event))
{
    EndModal(ID_INSERT_URL_OPEN);
}

void wxInsertURLDialog::OnUpdatePassOn(wxUpdateUIEvent& event)
{
    // Sets no state of its own; skipping lets the event go on to other handlers, and without one
    // the buttons stay as they are.
    event.Skip();
}
