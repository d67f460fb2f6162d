/*
 * Builds the drop capitals window in code and moves its settings between the controls and
 * m_values. Create lays out the controls and binds most of them to a field of m_values through
 * validators, so the two transfer methods mainly add what validators cannot do: the style choices,
 * the words box and the remove button. Which controls are enabled is worked out again by the
 * update handlers from m_locked, the mode and the words box, not set when something changes. The
 * window ends either in the usual dialog way or with ID_REMOVE_DROP_CAPS, which tells the caller
 * to take the formatting away.
 */
#include "richtextutils/wxRichTextInsertDropCapsDialog.h"
#include "richtextutils/wxRichTextDropCapsPage.h"

#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

// These three are shared by all instances. The names are read each time values go to the window,
// so a new list shows at the next opening.
wxArrayString wxRichTextInsertDropCapsDialog::sm_characterStyleNames;
wxUICustomization* wxRichTextInsertDropCapsDialog::sm_uiCustomization = nullptr;
// -1 means there is no help topic, and OnUpdateHelp then greys the Help button.
int wxRichTextInsertDropCapsDialog::sm_helpId = -1;

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextInsertDropCapsDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextInsertDropCapsDialog, wxDialog)
    EVT_CHECKBOX(ID_DROP_CAPS_WORDS_CHECK, wxRichTextInsertDropCapsDialog::OnWordsCheck)
    EVT_BUTTON(ID_DROP_CAPS_INSERT_DEFAULTS, wxRichTextInsertDropCapsDialog::OnInsertDefaults)
    EVT_BUTTON(ID_REMOVE_DROP_CAPS, wxRichTextInsertDropCapsDialog::OnRemoveDropCaps)
    EVT_BUTTON(wxID_HELP, wxRichTextInsertDropCapsDialog::OnHelp)
    EVT_UPDATE_UI(wxID_HELP, wxRichTextInsertDropCapsDialog::OnUpdateHelp)
    EVT_UPDATE_UI(ID_DROP_CAPS_MODE, wxRichTextInsertDropCapsDialog::OnUpdateEditable)
    EVT_UPDATE_UI(ID_DROP_CAPS_WORDS_CHECK, wxRichTextInsertDropCapsDialog::OnUpdateEditable)
    EVT_UPDATE_UI(ID_DROP_CAPS_SPACE, wxRichTextInsertDropCapsDialog::OnUpdateEditable)
    EVT_UPDATE_UI(ID_DROP_CAPS_CHARACTER_STYLE, wxRichTextInsertDropCapsDialog::OnUpdateEditable)
    EVT_UPDATE_UI(ID_DROP_CAPS_INSERT_DEFAULTS, wxRichTextInsertDropCapsDialog::OnUpdateEditable)
    EVT_UPDATE_UI(ID_DROP_CAPS_CSS, wxRichTextInsertDropCapsDialog::OnUpdateEditable)
    EVT_UPDATE_UI(ID_REMOVE_DROP_CAPS, wxRichTextInsertDropCapsDialog::OnUpdateEditable)
    EVT_UPDATE_UI(ID_DROP_CAPS_LINES, wxRichTextInsertDropCapsDialog::OnUpdateLines)
    EVT_UPDATE_UI(ID_DROP_CAPS_CHARACTERS, wxRichTextInsertDropCapsDialog::OnUpdateCharacters)
    EVT_UPDATE_UI(ID_DROP_CAPS_WORDS, wxRichTextInsertDropCapsDialog::OnUpdateWords)
wxEND_EVENT_TABLE()
    // clang-format on

    wxRichTextInsertDropCapsDialog::wxRichTextInsertDropCapsDialog(wxWindow* parent, wxWindowID id,
                                                                   const wxString& caption,
                                                                   const wxPoint& pos, const wxSize& size,
                                                                   long style)
{
    Create(parent, id, caption, pos, size, style);
}

// The second step of two-step creation; the other constructor calls it too. The order matters: the
// controls need the window, the size hints need the sizer that CreateControls sets, and centring
// needs the final size.
bool wxRichTextInsertDropCapsDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                            const wxPoint& pos, const wxSize& size, long style)
{
    // Set before the window is made, because the context help style has no effect on a window that
    // already exists. Blocking events keeps the command events of these controls from travelling
    // on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxWS_EX_VALIDATE_RECURSIVELY | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    // Fits the window to its controls and makes that its smallest size, so the size passed in is
    // only a starting value.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

// Tips are on unless a customization object turns them off. CreateControls asks once, so a later
// change does not reach a window already built.
bool wxRichTextInsertDropCapsDialog::ShowToolTips()
{
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

// Fills a two-column grid cell by cell, left to right, so each label must be added directly before
// its control. Measures are given in dialog units and converted to pixels, which lets the layout
// follow the font.
void wxRichTextInsertDropCapsDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto width = [this](int x) { return wxSize(ConvertDialogToPixels(wxSize(x, 0)).x, -1); };
    const auto help = MakeHelpTextSetter(ShowToolTips());
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableCol(1);
    // Rows count from 0: mode, lines, characters, words, space, style, then CSS as row 6. Adding
    // or removing a row above the CSS box means changing this index, or another row will take the
    // extra height.
    grid->AddGrowableRow(6);
    outer->Add(grid, 1, wxGROW | wxALL, border);
    auto label = [&](const wxString& text) {
        grid->Add(new wxStaticText(this, wxID_STATIC, text), 0,
                  wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);
    };
    auto add = [&](wxWindow* window) {
        grid->Add(window, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);
    };

    label(_("Display &mode:"));
    const wxString modes[] = {_("Drop Caps"), _("Small Caps")};
    m_modeCtrl =
        new wxChoice(this, ID_DROP_CAPS_MODE, wxDefaultPosition, wxDefaultSize, WXSIZEOF(modes), modes);
    // The selection index is the value stored in m_values.m_mode: 0 for Drop Caps, 1 for Small
    // Caps. OnUpdateLines relies on this order.
    m_modeCtrl->SetSelection(0);
    help(m_modeCtrl,
         _("Specify Drop Caps to show drop caps, or Small Caps to show the first letters or words "
           "in small caps and bold."));
    add(m_modeCtrl);

    label(_("Number of &lines:"));
    // The range is 2 to 10 lines, since a letter one line high would not be dropped.
    m_linesCtrl = new wxSpinCtrl(this, ID_DROP_CAPS_LINES, wxS("2"), wxDefaultPosition, wxDefaultSize,
                                 wxSP_ARROW_KEYS, 2, 10, 2);
    help(m_linesCtrl, _("The number of lines the letter should take up vertically."));
    add(m_linesCtrl);

    label(_("&Number of characters:"));
    m_charactersCtrl = new wxSpinCtrl(this, ID_DROP_CAPS_CHARACTERS, wxS("1"), wxDefaultPosition,
                                      wxDefaultSize, wxSP_ARROW_KEYS, 1, 100, 1);
    help(m_charactersCtrl, _("The number of characters that should be dropped."));
    add(m_charactersCtrl);

    // The check box takes the label's cell in this row, and its state decides whether words or
    // characters are counted.
    m_wordsCheckCtrl = new wxCheckBox(this, ID_DROP_CAPS_WORDS_CHECK, _("Number of &words:"));
    help(m_wordsCheckCtrl, _("Check to make the whole word drop caps."));
    add(m_wordsCheckCtrl);
    // Unlike the character count, this may be 0, which stands for not counting words.
    m_wordsCtrl = new wxSpinCtrl(this, ID_DROP_CAPS_WORDS, wxS("0"), wxDefaultPosition, wxDefaultSize,
                                 wxSP_ARROW_KEYS, 0, 100, 0);
    help(m_wordsCtrl, _("The number of words that should be formatted."));
    add(m_wordsCtrl);

    label(_("&Space to text:"));
    m_spaceCtrl = new wxTextCtrl(this, ID_DROP_CAPS_SPACE, wxString(), wxDefaultPosition, width(40));
    help(m_spaceCtrl, _("The distance from the drop caps to the following text. Examples: 1em, 0.5cm, 6pt"));
    add(m_spaceCtrl);

    label(_("C&haracter style:"));
    m_characterStyleCtrl = new wxComboBox(this, ID_DROP_CAPS_CHARACTER_STYLE, wxString(), wxDefaultPosition,
                                          width(167), 0, nullptr, wxCB_DROPDOWN);
    help(m_characterStyleCtrl, _("An optional character style. The style may have custom CSS."));
    add(m_characterStyleCtrl);

    auto* cssLabel = new wxBoxSizer(wxVERTICAL);
    // No border here, because the label and the button inside bring their own; a second one would
    // push them out of line with the other rows.
    grid->Add(cssLabel, 0, wxALIGN_LEFT | wxALIGN_TOP | wxALL, 0);
    cssLabel->Add(new wxStaticText(this, wxID_STATIC, _("Custom CSS &properties:")), 0, wxALIGN_LEFT | wxALL,
                  border);
    auto* defaults = new wxButton(this, ID_DROP_CAPS_INSERT_DEFAULTS, _("Insert Defaults"));
    help(defaults, _("Sets the custom CSS to relevant properties."));
    cssLabel->Add(defaults, 0, wxALIGN_LEFT | wxALL, border);
    m_cssCtrl = new wxTextCtrl(this, ID_DROP_CAPS_CSS, wxString(), wxDefaultPosition,
                               ConvertDialogToPixels(wxSize(167, 43)), wxTE_MULTILINE);
    help(m_cssCtrl, _("Optional CSS properties to use instead of the defaults."));
    grid->Add(m_cssCtrl, 1, wxGROW | wxALL, border);

    auto* note = new wxStaticText(
        this, wxID_STATIC,
        _("Note that drop caps will be shown in the generated document, not in the editor."));
    // Static text does not wrap by itself; left as one line, the note would set the width of the
    // whole window.
    note->Wrap(ConvertDialogToPixels(wxSize(307, 0)).x);
    outer->Add(note, 0, wxALIGN_LEFT | wxALL, border);
    outer->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(bottom, 0, wxGROW | wxALL, border);
    m_removeButton = new wxButton(this, ID_REMOVE_DROP_CAPS, _("&Remove Drop Caps"));
    help(m_removeButton, _("Click to remove the drop caps formatting."));
    bottom->Add(m_removeButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    bottom->AddStretchSpacer();
    bottom->Add(wxMakeOkCancelHelpRow(this, _("Cancels your changes."), help), 0, wxALIGN_CENTER_VERTICAL);
    m_removeButton->Show(m_hasDropCaps);

    // Each validator keeps the address of a field of m_values, so the fields must live as long as
    // the controls. The words check box has none: its state is derived from the word count in the
    // transfer methods.
    m_modeCtrl->SetValidator(wxGenericValidator(&m_values.m_mode));
    m_linesCtrl->SetValidator(wxGenericValidator(&m_values.m_lineCount));
    m_charactersCtrl->SetValidator(wxGenericValidator(&m_values.m_charCount));
    m_wordsCtrl->SetValidator(wxGenericValidator(&m_values.m_wordCount));
    m_spaceCtrl->SetValidator(wxGenericValidator(&m_values.m_spaceToText));
    m_characterStyleCtrl->SetValidator(wxGenericValidator(&m_values.m_charStyle));
    m_cssCtrl->SetValidator(wxGenericValidator(&m_values.m_customCSS));
    // The button comes from the shared button row, so it is looked up by its id.
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->SetFocus();
}

// Runs when the dialog is initialised for showing, so the caller must have set m_values,
// m_hasDropCaps and the style names by then. The style list is filled first, so that the validator
// puts the current style into a box that already has its choices.
bool wxRichTextInsertDropCapsDialog::TransferDataToWindow()
{
    FillDropCapsCharacterStyles(m_characterStyleCtrl, sm_characterStyleNames);
    // The remove button follows the flag the command set after the controls were made.
    if (m_removeButton->IsShown() != m_hasDropCaps) {
        m_removeButton->Show(m_hasDropCaps);
        Layout();
    }
    wxDialog::TransferDataToWindow();
    // A word count of 3 ticks the box, 0 clears it. This comes after the validators, which have no
    // part in the box.
    m_wordsCheckCtrl->SetValue(m_values.m_wordCount > 0);
    return true;
}

// The validators first copy the raw number from the words control, then the count is worked out
// again together with the check box. In the other order the raw number would overwrite the result.
bool wxRichTextInsertDropCapsDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    m_values.m_wordCount = DropCapsWordCount(m_wordsCheckCtrl->GetValue(), m_wordsCtrl->GetValue());
    return true;
}

void wxRichTextInsertDropCapsDialog::OnWordsCheck(wxCommandEvent& WXUNUSED(event))
{
    FollowDropCapsWordsBox(m_wordsCheckCtrl, m_wordsCtrl);
}

void wxRichTextInsertDropCapsDialog::OnInsertDefaults(wxCommandEvent& WXUNUSED(event))
{
    // Replaces whatever the box holds; nothing is merged with CSS already typed.
    m_cssCtrl->SetValue(GetDropCapsCSSTemplate());
}

// With a style name set, the writer gets a message and the dialog stays open with its values
// unchanged.
void wxRichTextInsertDropCapsDialog::OnRemoveDropCaps(wxCommandEvent& WXUNUSED(event))
{
    if (!m_styleName.empty()) {
        wxMessageBox(
            wxString::Format(_("Sorry, you need to edit the style '%s' to remove drop caps formatting "
                               "from this paragraph."),
                             m_styleName),
            wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    // EndModal does not collect the values as the OK button does, so they are fetched here first.
    TransferDataFromWindow();
    EndModal(ID_REMOVE_DROP_CAPS);
}

void wxRichTextInsertDropCapsDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

void wxRichTextInsertDropCapsDialog::OnUpdateHelp(wxUpdateUIEvent& event)
{
    event.Enable(sm_uiCustomization && sm_helpId != -1);
}

// Serves the controls whose state depends on the lock alone. OK and Cancel are not in the event
// table, so a locked dialog can still be closed.
void wxRichTextInsertDropCapsDialog::OnUpdateEditable(wxUpdateUIEvent& event)
{
    event.Enable(!m_locked);
}

// Only Drop Caps, selection 0, has a height in lines; in Small Caps mode the number is greyed but
// kept.
void wxRichTextInsertDropCapsDialog::OnUpdateLines(wxUpdateUIEvent& event)
{
    event.Enable(!m_locked && m_modeCtrl->GetSelection() == 0);
}

// Characters and words exclude each other: with the words box ticked this control is greyed and
// OnUpdateWords enables the other.
void wxRichTextInsertDropCapsDialog::OnUpdateCharacters(wxUpdateUIEvent& event)
{
    event.Enable(!m_locked && !m_wordsCheckCtrl->GetValue());
}

void wxRichTextInsertDropCapsDialog::OnUpdateWords(wxUpdateUIEvent& event)
{
    event.Enable(!m_locked && m_wordsCheckCtrl->GetValue());
}
