/*
 * Edits an outline style through one working item, m_currentItem, which holds the level on
 * display. Most controls are tied to that item by validators, so changing level means writing the
 * item back to m_outlineStyle, moving m_currentLevel and loading the next item, in that order. The
 * numbering choice has no validator and is translated by hand through two parallel lists of names
 * and bullet styles. In read-only mode the editing controls are disabled, while the level can
 * still be changed to look around.
 */
#include "richtextutils/wxRichTextOutlineStyleDialog.h"

#include "richtextutils/SortedStyleNames.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/valgen.h>

// Shared by the dialogs of this class. While it is null, tool tips are shown and Help does
// nothing.
wxUICustomization* wxRichTextOutlineStyleDialog::sm_uiCustomization = nullptr;
// -1 means that no help topic was set, which keeps the Help button disabled.
int wxRichTextOutlineStyleDialog::sm_helpId = -1;

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextOutlineStyleDialog, wxDialog);

// A name and its bullet style share one position in this list and in GetNumberingCodes, so the two
// must be changed together: "i,ii,iii" is at 2 here, and wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER is
// at 2 there. The list is built on the first call and kept.
const wxArrayString& wxRichTextOutlineStyleDialog::GetNumberingNames()
{
    static const wxArrayString names = [] {
        wxArrayString items;
        wxStringTokenizer tokens(wxS("(none)|1,2,3|i,ii,iii|I,II,III|a,b,c|A,B,C"), wxS("|"));
        // Splitting is at the bars alone; the commas inside a name such as "1,2,3" stay part of
        // it.
        while (tokens.HasMoreTokens())
            items.Add(tokens.GetNextToken().Trim(true).Trim(false));
        return items;
    }();
    return names;
}

// The selection of the numbering choice is used directly as an index into this list, and the
// search for a stored style runs the other way.
const std::vector<int>& wxRichTextOutlineStyleDialog::GetNumberingCodes()
{
    static const std::vector<int> codes = {
        wxTEXT_ATTR_BULLET_STYLE_NONE,          wxTEXT_ATTR_BULLET_STYLE_ARABIC,
        wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER,   wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER,
        wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER, wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER};
    return codes;
}

wxRichTextOutlineStyleDialog::wxRichTextOutlineStyleDialog() = default;

// The controls are created at once, while m_styleSheet is still empty. A caller that wants style
// names in the two combo boxes uses the default constructor, sets the sheet and then calls Create.
wxRichTextOutlineStyleDialog::wxRichTextOutlineStyleDialog(wxWindow* parent, wxWindowID id,
                                                           const wxString& caption, const wxPoint& pos,
                                                           const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool wxRichTextOutlineStyleDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                          const wxPoint& pos, const wxSize& size, long style)
{
    // Set before the window exists, because the context help button has to be known when the
    // window is created. Blocking events keeps this dialog's command events from travelling on to
    // its parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    // Fits the dialog to its controls and makes that its smallest size, so it has to follow
    // CreateControls. Centring comes last because it needs the final size.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

bool wxRichTextOutlineStyleDialog::ShowToolTips()
{
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

void wxRichTextOutlineStyleDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    // Widths are given in dialog units so that they grow with the font; the height of -1 leaves
    // the control its default height.
    auto width = [this](int units) { return wxSize(ConvertDialogToPixels(wxSize(units, 0)).x, -1); };
    const auto help = MakeHelpTextSetter(ShowToolTips());

    auto* inner = MakeDialogColumn(this, border);

    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableCol(1);
    inner->Add(grid, 1, wxGROW | wxALL, border);
    // Adds one line of the grid: the label on the left, the control on the right, stretched across
    // the growable column when grow is true, and the help text on the control.
    auto row = [&](const wxString& label, wxWindow* control, const wxString& text, bool grow) {
        grid->Add(new wxStaticText(this, wxID_STATIC, label), 0,
                  wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);
        grid->Add(control, 0, (grow ? wxGROW : wxALIGN_LEFT) | wxALIGN_CENTER_VERTICAL | wxALL, border);
        help(control, text);
    };

    m_nameCtrl =
        new wxTextCtrl(this, ID_OUTLINE_STYLE_NAME, wxString(), wxDefaultPosition, width(133), wxTE_READONLY);
    row(_("&Style name:"), m_nameCtrl, _("The style name. This is always Outline."), true);

    // Spin controls keep their natural size: GTK complains when one is squeezed below it.
    const wxSize spinSize = wxDefaultSize;
    // The range fits the ten default items. For a style with fewer items, the two transfer methods
    // check the level against the item count and leave the style alone beyond it.
    m_levelCtrl = new wxSpinCtrl(this, ID_OUTLINE_LEVEL, wxS("1"), wxDefaultPosition, spinSize,
                                 wxSP_ARROW_KEYS, 1, 10, 1);
    row(_("&Level:"), m_levelCtrl, _("The outline level to edit."), false);

    m_numberingCtrl =
        new wxChoice(this, ID_OUTLINE_NUMBERING, wxDefaultPosition, wxDefaultSize, GetNumberingNames());
    row(_("&Numbering style:"), m_numberingCtrl, _("The numbering style."), false);

    m_paragraphStyleCtrl =
        new wxComboBox(this, ID_OUTLINE_PARAGRAPH_STYLE, wxString(), wxDefaultPosition, wxDefaultSize,
                       SortedStyleNames(&m_styleSheet, qbSheetStyleKind::Paragraph), wxCB_DROPDOWN);
    row(_("&Paragraph style:"), m_paragraphStyleCtrl, _("The paragraph style for this level."), true);

    m_characterStyleCtrl =
        new wxComboBox(this, ID_OUTLINE_CHARACTER_STYLE, wxString(), wxDefaultPosition, wxDefaultSize,
                       SortedStyleNames(&m_styleSheet, qbSheetStyleKind::Character), wxCB_DROPDOWN);
    row(_("C&haracter style:"), m_characterStyleCtrl, _("The character style for the number."), true);

    // Up to 10, not 9: the default tenth level shows ten levels, and merely looking at it must not
    // change the style.
    m_showSublevelsCtrl = new wxSpinCtrl(this, ID_OUTLINE_SHOW_SUBLEVELS, wxS("0"), wxDefaultPosition,
                                         spinSize, wxSP_ARROW_KEYS, 0, 10, 0);
    row(_("Show s&ublevels:"), m_showSublevelsCtrl,
        _("The number of sublevels to include in the chapter numbering."), false);

    m_separatorBeforeCtrl =
        new wxTextCtrl(this, ID_OUTLINE_SEPARATOR_BEFORE, wxString(), wxDefaultPosition, width(67));
    row(_("Separator &before:"), m_separatorBeforeCtrl,
        _("The text to add in front of the chapter number, for example Chapter."), false);

    m_separatorAfterCtrl =
        new wxTextCtrl(this, ID_OUTLINE_SEPARATOR_AFTER, wxString(), wxDefaultPosition, width(67));
    row(_("Separator &after:"), m_separatorAfterCtrl,
        _("The text to add after the chapter number, for example a space."), false);

    m_startAtCtrl = new wxSpinCtrl(this, ID_OUTLINE_START_AT, wxS("1"), wxDefaultPosition, spinSize,
                                   wxSP_ARROW_KEYS, 1, 10000, 1);
    row(_("Start a&t:"), m_startAtCtrl, _("The number at which to restart chapter numbering."), false);

    inner->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);
    auto* buttons = wxMakeOkCancelHelpRow(this, _("Cancels any changes."), help);
    inner->Add(buttons, 0, wxGROW | wxALL, border);
    if (wxWindow* ok = FindWindow(wxID_OK))
        help(ok, _("Applies any changes."));

    // The validators keep the addresses of these members. m_currentItem must therefore stay the
    // same object for the life of the controls and change by assignment, as TransferDataToWindow
    // does. The numbering choice is left out because a validator would store its position, such as
    // 3, where the item needs the bullet style.
    m_nameCtrl->SetValidator(wxGenericValidator(&m_outlineStyle.m_name));
    m_paragraphStyleCtrl->SetValidator(wxGenericValidator(&m_currentItem.m_paragraphStyle));
    m_characterStyleCtrl->SetValidator(wxGenericValidator(&m_currentItem.m_characterStyle));
    m_showSublevelsCtrl->SetValidator(wxGenericValidator(&m_currentItem.m_showSublevels));
    m_separatorBeforeCtrl->SetValidator(wxGenericValidator(&m_currentItem.m_separatorBefore));
    m_separatorAfterCtrl->SetValidator(wxGenericValidator(&m_currentItem.m_separatorAfter));
    m_startAtCtrl->SetValidator(wxGenericValidator(&m_currentItem.m_startAt));
    m_nameCtrl->SetFocus();
}

// Loads the item of the current level into the working copy before the base class runs the
// validators, which read that copy. Level 3 is item 2.
bool wxRichTextOutlineStyleDialog::TransferDataToWindow()
{
    if (m_currentLevel >= 1 && m_currentLevel <= static_cast<int>(m_outlineStyle.GetCount()))
        m_currentItem = m_outlineStyle.GetItem(m_currentLevel - 1);
    const std::vector<int>& codes = GetNumberingCodes();
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == m_currentItem.m_numberingStyle) {
            m_numberingCtrl->SetSelection(static_cast<int>(i));
            break;
        }
    wxDialog::TransferDataToWindow();
    return true;
}

// Works in the opposite direction: the validators fill the working copy first, then the numbering
// choice is translated, and the finished copy goes into the style last.
bool wxRichTextOutlineStyleDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    const int selection = m_numberingCtrl->GetSelection();
    if (selection != wxNOT_FOUND)
        m_currentItem.m_numberingStyle = GetNumberingCodes()[selection];
    if (m_currentLevel >= 1 && m_currentLevel <= static_cast<int>(m_outlineStyle.GetCount())) {
        // The item's level is its place in the style, whatever the working copy says.
        const int level = m_outlineStyle.GetItem(m_currentLevel - 1).m_level;
        // Assigning the whole item also overwrites its m_level, and a working copy that was never
        // loaded has level 0 there; hence the level is read before and put back after.
        m_outlineStyle.GetItem(m_currentLevel - 1) = m_currentItem;
        m_outlineStyle.GetItem(m_currentLevel - 1).m_level = level;
    }
    return true;
}

// The order matters: the controls still show the old level, so they are stored while
// m_currentLevel names it. Going from 2 to 3 with the number changed first would write the texts
// of level 2 into level 3.
void wxRichTextOutlineStyleDialog::ShowLevel(int level)
{
    TransferDataFromWindow();
    m_currentLevel = level;
    // When the spin control itself asked for the change it already shows the level; a call from
    // elsewhere has to move it.
    if (m_levelCtrl->GetValue() != level)
        m_levelCtrl->SetValue(level);
    TransferDataToWindow();
}

void wxRichTextOutlineStyleDialog::OnLevelChanged(wxSpinEvent& event)
{
    ShowLevel(event.GetPosition());
}

void wxRichTextOutlineStyleDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

// Help needs both someone to show it and a topic to show.
void wxRichTextOutlineStyleDialog::OnUpdateHelp(wxUpdateUIEvent& event)
{
    event.Enable(sm_uiCustomization && sm_helpId != -1);
}

void wxRichTextOutlineStyleDialog::OnUpdateEditable(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly);
}

// The top level has no level above it to include in its number, so the field is usable from level
// 2 on.
void wxRichTextOutlineStyleDialog::OnUpdateShowSublevels(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly && m_currentLevel >= 2);
}

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextOutlineStyleDialog, wxDialog)
    EVT_SPINCTRL(wxRichTextOutlineStyleDialog::ID_OUTLINE_LEVEL, wxRichTextOutlineStyleDialog::OnLevelChanged)
    EVT_BUTTON(wxID_HELP, wxRichTextOutlineStyleDialog::OnHelp)
    EVT_UPDATE_UI(wxID_HELP, wxRichTextOutlineStyleDialog::OnUpdateHelp)
    EVT_UPDATE_UI(wxRichTextOutlineStyleDialog::ID_OUTLINE_NUMBERING, wxRichTextOutlineStyleDialog::OnUpdateEditable)
    EVT_UPDATE_UI(wxRichTextOutlineStyleDialog::ID_OUTLINE_PARAGRAPH_STYLE, wxRichTextOutlineStyleDialog::OnUpdateEditable)
    EVT_UPDATE_UI(wxRichTextOutlineStyleDialog::ID_OUTLINE_CHARACTER_STYLE, wxRichTextOutlineStyleDialog::OnUpdateEditable)
    EVT_UPDATE_UI(wxRichTextOutlineStyleDialog::ID_OUTLINE_SEPARATOR_BEFORE, wxRichTextOutlineStyleDialog::OnUpdateEditable)
    EVT_UPDATE_UI(wxRichTextOutlineStyleDialog::ID_OUTLINE_SEPARATOR_AFTER, wxRichTextOutlineStyleDialog::OnUpdateEditable)
    EVT_UPDATE_UI(wxRichTextOutlineStyleDialog::ID_OUTLINE_START_AT, wxRichTextOutlineStyleDialog::OnUpdateEditable)
    EVT_UPDATE_UI(wxRichTextOutlineStyleDialog::ID_OUTLINE_SHOW_SUBLEVELS, wxRichTextOutlineStyleDialog::OnUpdateShowSublevels)
wxEND_EVENT_TABLE()
    // clang-format on
