/*
 * Builds the drop capitals page and moves its settings between the dialog's attribute record and
 * the controls. On the way in, the record is read into m_values and validators copy those into the
 * controls; on the way out the path is reversed and the custom CSS is checked. Between the two,
 * update events enable controls from their live state and the dialog's read-only flag. The free
 * functions at the end hold the word count and style list rules shared with the stand-alone
 * dialog.
 */
#include "richtextutils/wxRichTextDropCapsPage.h"

#include "richtextutils/DropCapsConversion.h"
#include "richtextutils/wxRichTextFormattingDialogEx.h"
#include "ui/wxUICustomization.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include <algorithm>

// Lets wxWidgets make the page by class name through the default constructor; Create must then be
// called before the page is used, as the control pointers are still null.
wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextDropCapsPage, wxRichTextDialogPage);

IMPLEMENT_HELP_PROVISION(wxRichTextDropCapsPage)

wxArrayString wxRichTextDropCapsPage::sm_characterStyleNames;

wxRichTextDropCapsPage::wxRichTextDropCapsPage(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                               const wxSize& size, long style)
{
    m_values.Init();
    Create(parent, id, pos, size, style);
}

bool wxRichTextDropCapsPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                    long style)
{
    // When the base window cannot be made there is no parent for the controls, so none are created
    // and their pointers stay null.
    if (!wxRichTextDialogPage::Create(parent, id, pos, size, style, wxS("panel")))
        return false;
    CreateControls();
    return true;
}

void wxRichTextDropCapsPage::CreateControls()
{
    // Sizes are given in dialog units and converted, so the layout follows the dialog's font.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto width = [this](int x) { return wxSize(ConvertDialogToPixels(wxSize(x, 0)).x, -1); };
    const auto help = MakeHelpTextSetter(wxRichTextFormattingDialog::ShowToolTips());
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    m_displayCtrl = new wxCheckBox(this, ID_DISPLAY, _("&Display drop caps"));
    help(m_displayCtrl, _("Check to enable drop caps for this paragraph."));
    outer->Add(m_displayCtrl, 0, wxALIGN_LEFT | wxALL, border);
    outer->AddSpacer(border);

    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableCol(1);
    // Rows count from zero, and row 6 is the custom CSS box, which takes the spare height. Adding
    // or removing a row above it means changing this index.
    grid->AddGrowableRow(6);
    outer->Add(grid, 1, wxGROW | wxALL, 0);
    auto label = [&](const wxString& text) {
        grid->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL,
                  border);
    };
    auto add = [&](wxWindow* window) { grid->Add(window, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border); };
    // The native spin control needs room for its entry and both buttons.
    auto spin = [&](int id, int low, int high, int initial) {
        auto* ctrl = new wxSpinCtrl(this, id, wxString::Format(wxS("%d"), initial), wxDefaultPosition, wxDefaultSize,
                                    wxSP_ARROW_KEYS, low, high, initial);
        ctrl->SetMinSize(wxSize(std::max(ctrl->GetBestSize().x, width(40).x), -1));
        return ctrl;
    };

    label(_("Display &mode:"));
    // The position in this list is the stored mode: 0 for Drop Caps, 1 for Small Caps. OnUpdate
    // also tests for 0, so the order must not change.
    const wxString modes[] = {_("Drop Caps"), _("Small Caps")};
    m_modeCtrl = new wxChoice(this, ID_MODE, wxDefaultPosition, wxDefaultSize, WXSIZEOF(modes), modes);
    m_modeCtrl->SetSelection(0);
    help(m_modeCtrl, _("Specify Drop Caps to show drop caps, or Small Caps to show the first letters or words "
                       "in small caps and bold."));
    add(m_modeCtrl);

    label(_("Number of &lines:"));
    m_linesCtrl = spin(ID_LINES, 2, 10, 2);
    help(m_linesCtrl, _("The number of lines the letter should take up vertically."));
    add(m_linesCtrl);

    label(_("&Number of characters:"));
    m_charactersCtrl = spin(ID_CHARACTERS, 1, 100, 1);
    help(m_charactersCtrl, _("The number of characters that should be dropped."));
    add(m_charactersCtrl);

    // The check box stands in the label column, so it and the number beside it fill one grid row.
    m_wordsCheckCtrl = new wxCheckBox(this, ID_WORDS_CHECK, _("Number of &words:"));
    help(m_wordsCheckCtrl, _("Check to make the whole word drop caps."));
    add(m_wordsCheckCtrl);
    // Zero is allowed here because it stands for words not being used.
    m_wordsCtrl = spin(ID_WORDS, 0, 100, 0);
    help(m_wordsCtrl, _("The number of words that should be formatted."));
    add(m_wordsCtrl);

    label(_("&Space to text:"));
    m_spaceCtrl = new wxTextCtrl(this, ID_SPACE, wxString(), wxDefaultPosition, width(40));
    help(m_spaceCtrl, _("The distance from the drop caps to the following text. Examples: 1em, 0.5cm, 6pt"));
    add(m_spaceCtrl);

    label(_("C&haracter style:"));
    m_characterStyleCtrl = new wxComboBox(this, ID_CHARACTER_STYLE, wxString(), wxDefaultPosition, width(167), 0,
                                          nullptr, wxCB_DROPDOWN);
    help(m_characterStyleCtrl, _("An optional character style. The style may have custom CSS."));
    add(m_characterStyleCtrl);

    auto* cssLabel = new wxBoxSizer(wxVERTICAL);
    grid->Add(cssLabel, 0, wxALIGN_LEFT | wxALIGN_TOP | wxALL, 0);
    cssLabel->Add(new wxStaticText(this, wxID_STATIC, _("Custom CSS &properties:")), 0, wxALIGN_LEFT | wxALL, border);
    auto* defaults = new wxButton(this, ID_INSERT_DEFAULTS, _("Insert Defaults"));
    help(defaults, _("Sets the custom CSS to relevant properties."));
    cssLabel->Add(defaults, 0, wxALIGN_LEFT | wxALL, border);
    m_cssCtrl = new wxTextCtrl(this, ID_CSS, wxString(), wxDefaultPosition, ConvertDialogToPixels(wxSize(167, 43)),
                               wxTE_MULTILINE);
    help(m_cssCtrl, _("Optional CSS properties to use instead of the defaults."));
    grid->Add(m_cssCtrl, 1, wxGROW | wxALL, border);

    auto* note = new wxStaticText(this, wxID_STATIC,
                                  _("Note that drop caps will be shown in the generated document, not in the editor."));
    note->Wrap(ConvertDialogToPixels(wxSize(307, 0)).x);
    outer->Add(note, 0, wxALIGN_LEFT | wxALL, border);

    // The validators keep pointers into m_values, and the base class's transfer methods copy
    // through them. The words check box has none, because its state is derived from the word count
    // in the two transfer methods.
    m_displayCtrl->SetValidator(wxGenericValidator(&m_values.m_enabled));
    m_modeCtrl->SetValidator(wxGenericValidator(&m_values.m_mode));
    m_linesCtrl->SetValidator(wxGenericValidator(&m_values.m_lineCount));
    m_charactersCtrl->SetValidator(wxGenericValidator(&m_values.m_charCount));
    m_wordsCtrl->SetValidator(wxGenericValidator(&m_values.m_wordCount));
    m_spaceCtrl->SetValidator(wxGenericValidator(&m_values.m_spaceToText));
    m_characterStyleCtrl->SetValidator(wxGenericValidator(&m_values.m_charStyle));
    m_cssCtrl->SetValidator(wxGenericValidator(&m_values.m_customCSS));

    Bind(wxEVT_CHECKBOX, &wxRichTextDropCapsPage::OnWordsCheck, this, ID_WORDS_CHECK);
    Bind(wxEVT_BUTTON, &wxRichTextDropCapsPage::OnInsertDefaults, this, ID_INSERT_DEFAULTS);
    // One handler serves the whole id range, so ID_DISPLAY and ID_CSS must remain the first and
    // last ids of the enum. The labels use wxID_STATIC and are not affected.
    Bind(wxEVT_UPDATE_UI, &wxRichTextDropCapsPage::OnUpdate, this, ID_DISPLAY, ID_CSS);

    if (wxRichTextFormattingDialogEx* dialog = wxRichTextFormattingDialogEx::GetDialog(this))
        m_locked = dialog->GetReadOnly();
}

bool wxRichTextDropCapsPage::TransferDataToWindow()
{
    // The list is filled before the base transfer, since clearing the box afterwards would wipe
    // the style just put into it.
    FillDropCapsCharacterStyles(m_characterStyleCtrl, sm_characterStyleNames);
    if (wxRichTextFormattingDialogEx* dialog = wxRichTextFormattingDialogEx::GetDialog(this)) {
        m_values.FromStyleApplyInfo(dialog->GetAdvancedAttributes());
        // The dialog's flag may be set after the pages were made.
        m_locked = dialog->GetReadOnly();
    }
    // Runs after m_values has been read from the record; the other way round the controls would
    // show the earlier values.
    wxRichTextDialogPage::TransferDataToWindow();
    m_wordsCheckCtrl->SetValue(m_values.m_wordCount > 0);
    return true;
}

bool wxRichTextDropCapsPage::TransferDataFromWindow()
{
    wxRichTextDialogPage::TransferDataFromWindow();
    // Replaces the number the validator has just copied, so that the check box has its say: with 3
    // in the number and the box clear, the stored count is 0. It must come before the values are
    // written to the record.
    m_values.m_wordCount = DropCapsWordCount(m_wordsCheckCtrl->GetValue(), m_wordsCtrl->GetValue());
    if (wxRichTextFormattingDialogEx* dialog = wxRichTextFormattingDialogEx::GetDialog(this))
        m_values.ToStyleApplyInfo(dialog->GetAdvancedAttributes());
    wxString error;
    if (!ValidateDropCapsCSS(m_values.m_customCSS, error)) {
        // The application pointer is tested because wxTheApp can be null; the title is then empty.
        wxMessageBox(error, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_INFORMATION,
                     wxGetTopLevelParent(this));
        return false;
    }
    return true;
}

bool wxRichTextDropCapsPage::Displayed() const
{
    // Reads the check box itself and not m_values, which changes only on a transfer, so ticking
    // the box enables the other controls at once.
    return !m_locked && m_displayCtrl->GetValue();
}

void wxRichTextDropCapsPage::OnWordsCheck(wxCommandEvent&)
{
    if (!m_locked)
        FollowDropCapsWordsBox(m_wordsCheckCtrl, m_wordsCtrl);
}

void wxRichTextDropCapsPage::OnInsertDefaults(wxCommandEvent&)
{
    // Replaces whatever is in the box, typed text included.
    m_cssCtrl->SetValue(GetDropCapsCSSTemplate());
}

// The line count applies only to mode 0. Characters and words exclude each other through the words
// check box, so at most one of the two numbers is enabled. The default case covers the remaining
// controls in the range.
void wxRichTextDropCapsPage::OnUpdate(wxUpdateUIEvent& event)
{
    switch (event.GetId()) {
    case ID_DISPLAY:
        event.Enable(!m_locked);
        break;
    case ID_LINES:
        event.Enable(Displayed() && m_modeCtrl->GetSelection() == 0);
        break;
    case ID_CHARACTERS:
        event.Enable(Displayed() && !m_wordsCheckCtrl->GetValue());
        break;
    case ID_WORDS:
        event.Enable(Displayed() && m_wordsCheckCtrl->GetValue());
        break;
    default:
        event.Enable(Displayed());
        break;
    }
}

void FillDropCapsCharacterStyles(wxComboBox* box, const wxArrayString& names)
{
    box->Freeze();
    box->Clear();
    // Must match kNoStyle in the values code, which is compared literally when saving; translating
    // it here would store it as a style name.
    box->Append(wxS("(none)"));
    // A copy is sorted, so the caller's list keeps its order.
    wxArrayString sorted = names;
    sorted.Sort();
    for (const wxString& name : sorted)
        box->Append(name);
    box->Thaw();
}

int DropCapsWordCount(bool wordsChecked, int wordsValue)
{
    // Zero means that characters are counted instead. Ticked with 3 gives 3; ticked with 0, or
    // clear with 3, gives 0.
    return wordsChecked && wordsValue > 0 ? std::max(1, wordsValue) : 0;
}

void FollowDropCapsWordsBox(wxCheckBox* wordsCheck, wxSpinCtrl* words)
{
    // Ticking the box turns 0 into 1, and clearing it turns 3 into 0. A number that already agrees
    // with the box is left alone, so 5 stays 5 on ticking.
    if (wordsCheck->GetValue() && words->GetValue() == 0)
        words->SetValue(1);
    else if (!wordsCheck->GetValue() && words->GetValue() > 0)
        words->SetValue(0);
}
