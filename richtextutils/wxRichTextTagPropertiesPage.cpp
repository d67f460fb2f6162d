/*
 * Puts one object record on a dialog page: m_item is the page's own copy, the controls are filled
 * from it and read back into it. Create builds the controls; SetPageFlags, the record and the
 * style sheet have to follow before TransferDataToWindow fills the page. The appearance has no
 * field to read back, so the Set and Reset buttons write it straight into m_item and redraw the
 * sample. The update-UI handlers work out from the read-only flag, the page flags and the record
 * what is enabled, so a change to these needs no refresh call.
 */
#include "richtextutils/wxRichTextTagPropertiesPage.h"

#include "richtextutils/wxRichTextHTMLElementTemplate.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextTagPropertiesPage, wxRichTextDialogPage);
IMPLEMENT_HELP_PROVISION(wxRichTextTagPropertiesPage)

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextTagPropertiesPage, wxRichTextDialogPage)
    EVT_BUTTON(wxRichTextTagPropertiesPage::ID_SET_ATTRIBUTES, wxRichTextTagPropertiesPage::OnSetAttributes)
    EVT_BUTTON(wxRichTextTagPropertiesPage::ID_RESET_ATTRIBUTES, wxRichTextTagPropertiesPage::OnResetAttributes)
    EVT_BUTTON(wxRichTextTagPropertiesPage::ID_DELETE_OBJECT, wxRichTextTagPropertiesPage::OnDeleteObject)
    EVT_UPDATE_UI(wxRichTextTagPropertiesPage::ID_DESCRIPTION, wxRichTextTagPropertiesPage::OnUpdateDescription)
    EVT_UPDATE_UI(wxRichTextTagPropertiesPage::ID_STYLE, wxRichTextTagPropertiesPage::OnUpdateStyle)
    EVT_UPDATE_UI(wxRichTextTagPropertiesPage::ID_DISPLAY_MODE, wxRichTextTagPropertiesPage::OnUpdateDisplayMode)
    EVT_UPDATE_UI(wxRichTextTagPropertiesPage::ID_SET_ATTRIBUTES, wxRichTextTagPropertiesPage::OnUpdateSetAttributes)
    EVT_UPDATE_UI(wxRichTextTagPropertiesPage::ID_RESET_ATTRIBUTES, wxRichTextTagPropertiesPage::OnUpdateResetAttributes)
    EVT_UPDATE_UI(wxRichTextTagPropertiesPage::ID_DELETE_OBJECT, wxRichTextTagPropertiesPage::OnUpdateDeleteObject)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// Choice entries, in order, and the display modes they stand for.
const int kDisplayModeOfEntry[] = {wxRichTextTagPropertiesPage::DisplayAuto,
                                   wxRichTextTagPropertiesPage::DisplayTagNameOnly,
                                   wxRichTextTagPropertiesPage::DisplayAllProperties};

// Character and paragraph settings are marked in the flags, while borders and other box settings
// sit in a separate box attribute, so both are tested before the look counts as empty.
bool HasAnyAttributes(const wxRichTextAttr& attributes)
{
    return attributes.GetFlags() != 0 || !attributes.GetTextBoxAttr().IsDefault();
}

void SetHelp(wxWindow* window, const wxString& help)
{
    window->SetHelpText(help);
    if (wxRichTextFormattingDialog::ShowToolTips())
        window->SetToolTip(help);
}

} // namespace

// The result of Create is dropped here. A caller that must know about a failure uses the default
// constructor and calls Create itself.
wxRichTextTagPropertiesPage::wxRichTextTagPropertiesPage(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                         const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

bool wxRichTextTagPropertiesPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                         long style)
{
    // The controls need an existing parent window, so none are built when the base class fails.
    // m_grid then stays null, which SetPageFlags tests for.
    if (!wxRichTextDialogPage::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    // The page is fitted while every row is still showing. SetPageFlags lays the page out again
    // but does not refit it, so hiding rows does not shrink it.
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

// To be run once for a page. The controls are children of the page and the sizers hang from the
// one passed to SetSizer, so the page destroys them and the members are plain pointers that own
// nothing.
void wxRichTextTagPropertiesPage::CreateControls()
{
    // Dialog units follow the font of the page, so the spacing and field widths grow with larger
    // text.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const int width = ConvertDialogToPixels(wxSize(167, 0)).x;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    auto* heading = new wxBoxSizer(wxHORIZONTAL);
    top->Add(heading, 0, wxEXPAND);
    auto* headingText = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    wxFont bold = headingText->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    headingText->SetFont(bold);
    // Sized for the bold face: the toolkit may still measure the face it was made with.
    headingText->SetLabel(_("Object properties"));
    headingText->SetMinSize(headingText->GetTextExtent(headingText->GetLabel()));
    heading->Add(headingText, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    heading->Add(new wxStaticLine(this, wxID_STATIC), 1, wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_grid = new wxFlexGridSizer(2, 0, 0);
    // The second column holds the controls and takes the spare width; labels keep their natural
    // width.
    m_grid->AddGrowableCol(1);
    top->Add(m_grid, 1, wxEXPAND | wxALL, border);
    // Returns the label so that SetPageFlags can hide it together with its control. The name row
    // has no flag, so its label is not kept.
    auto addRow = [this, border](const wxString& label, wxWindow* control) {
        auto* text = new wxStaticText(this, wxID_STATIC, label);
        m_grid->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        m_grid->Add(control, 1, wxEXPAND | wxALL, border);
        return text;
    };

    m_nameText = new wxTextCtrl(this, ID_NAME, wxEmptyString, wxDefaultPosition, wxSize(width, -1), wxTE_READONLY);
    SetHelp(m_nameText, _("The object name."));
    addRow(_("&Name:"), m_nameText);

    m_tagText = new wxTextCtrl(this, ID_NAME, wxEmptyString, wxDefaultPosition, wxSize(width, -1), wxTE_READONLY);
    SetHelp(m_tagText, _("The HTML tag for this object."));
    m_tagLabel = addRow(_("&Tag name:"), m_tagText);

    m_descriptionText = new wxTextCtrl(this, ID_DESCRIPTION, wxEmptyString, wxDefaultPosition,
                                       ConvertDialogToPixels(wxSize(167, 37)), wxTE_MULTILINE);
    SetHelp(m_descriptionText, _("A description of this kind of object."));
    m_descriptionLabel = addRow(_("&Description:"), m_descriptionText);

    // Without wxCB_READONLY the field can be typed in, so a style name that the list lacks can
    // still be shown and kept.
    m_styleCombo = new wxComboBox(this, ID_STYLE, wxEmptyString, wxDefaultPosition, wxSize(width, -1), 0,
                                  nullptr, wxCB_DROPDOWN);
    SetHelp(m_styleCombo, _("An optional style."));
    m_styleLabel = addRow(_("&Style:"), m_styleCombo);

    // The order has to match kDisplayModeOfEntry and the positions 0, 1 and 2 that
    // TransferDataToWindow picks. A new mode needs a change in all three places.
    const wxString modes[] = {_("(auto)"), _("Display tag name only"), _("Show all valid properties")};
    m_displayModeChoice = new wxChoice(this, ID_DISPLAY_MODE, wxDefaultPosition, wxDefaultSize, WXSIZEOF(modes),
                                       modes);
    m_displayModeChoice->SetSelection(0);
    SetHelp(m_displayModeChoice, _("How the tag will be shown."));
    m_displayModeLabel = addRow(_("Display &mode:"), m_displayModeChoice);

    m_appearanceLabel = new wxStaticText(this, wxID_STATIC, _("&Appearance:"));
    m_grid->Add(m_appearanceLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_appearanceRow = new wxBoxSizer(wxHORIZONTAL);
    m_grid->Add(m_appearanceRow, 1, wxEXPAND);
    m_sample = new wxRichTextCtrl(this, ID_SAMPLE, wxEmptyString, wxDefaultPosition,
                                  ConvertDialogToPixels(wxSize(80, 18)), wxRE_READONLY | wxBORDER_THEME);
    m_appearanceRow->Add(m_sample, 1, wxEXPAND | wxALL, border);
    auto* setButton = new wxButton(this, ID_SET_ATTRIBUTES, _("&Set"));
    SetHelp(setButton, _("Changes the tag appearance."));
    m_appearanceRow->Add(setButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* resetButton = new wxButton(this, ID_RESET_ATTRIBUTES, _("&Reset"));
    SetHelp(resetButton, _("Resets the tag attributes to its defaults."));
    m_appearanceRow->Add(resetButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_deleteButton = new wxButton(this, ID_DELETE_OBJECT, _("&Delete Object"));
    SetHelp(m_deleteButton, _("Deletes the start and end tags."));
    top->Add(m_deleteButton, 0, wxALIGN_LEFT | wxALL, border);
}

// Label and control go together because the flex grid closes up a row when nothing in it is shown.
// With show true nothing happens: a hidden row is not brought back.
void wxRichTextTagPropertiesPage::ShowRow(wxWindow* label, wxWindow* control, bool show)
{
    if (show)
        return;
    label->Hide();
    control->Hide();
}

void wxRichTextTagPropertiesPage::SetPageFlags(int flags)
{
    m_pageFlags = flags;
    // Before Create there are no rows to hide. The value is kept, but CreateControls does not read
    // it, so the call has to come after Create to have an effect on the rows.
    if (!m_grid)
        return;
    ShowRow(m_tagLabel, m_tagText, HasPageFlag(ShowTagName));
    // HasPageFlag is true when one of the bits is set. With 0x04 alone the description is shown,
    // but OnUpdateDescription wants 0x02 and keeps it disabled.
    ShowRow(m_descriptionLabel, m_descriptionText, HasPageFlag(EditDescription | ShowDescription));
    ShowRow(m_styleLabel, m_styleCombo, HasPageFlag(EditStyle));
    // The appearance cell is a sizer, not a window, so ShowRow cannot take it. The grid hides it,
    // and the last argument makes the search go into nested sizers.
    if (!HasPageFlag(EditAppearance)) {
        m_appearanceLabel->Hide();
        m_grid->Show(m_appearanceRow, false, true);
    }
    ShowRow(m_displayModeLabel, m_displayModeChoice, HasPageFlag(ShowDisplayMode));
    if (!HasPageFlag(ShowDeleteButton))
        m_deleteButton->Hide();
    Layout();
}

bool wxRichTextTagPropertiesPage::TransferDataToWindow()
{
    // Character, paragraph and box style names are merged into one list and sorted together; list
    // styles are not offered. Without a style sheet the list stays empty, but the record's style
    // name is still shown.
    if (m_styleSheet && HasPageFlag(EditStyle)) {
        wxArrayString names;
        for (size_t i = 0; i < m_styleSheet->GetCharacterStyleCount(); ++i)
            names.Add(m_styleSheet->GetCharacterStyle(i)->GetName());
        for (size_t i = 0; i < m_styleSheet->GetParagraphStyleCount(); ++i)
            names.Add(m_styleSheet->GetParagraphStyle(i)->GetName());
        for (size_t i = 0; i < m_styleSheet->GetBoxStyleCount(); ++i)
            names.Add(m_styleSheet->GetBoxStyle(i)->GetName());
        names.Sort();
        m_styleCombo->Freeze();
        m_styleCombo->Append(names);
        m_styleCombo->Thaw();
    }
    const int mode = m_item.GetDisplayMode();
    // The reverse of kDisplayModeOfEntry: stored mode 1 selects entry 2, mode 2 selects entry 1,
    // and any other value selects the automatic entry.
    m_displayModeChoice->SetSelection(mode == DisplayAllProperties ? 2 : mode == DisplayTagNameOnly ? 1 : 0);
    wxRichTextDialogPage::TransferDataToWindow();
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    m_nameText->ChangeValue(m_item.GetName());
    m_tagText->ChangeValue(m_item.GetTagName());
    m_descriptionText->ChangeValue(m_item.GetDescription());
    m_styleCombo->SetValue(m_item.GetStyleName());
    // Has to come after the fields are filled: UpdatePreview first reads the controls back into
    // m_item, so empty controls would wipe the record.
    if (HasPageFlag(EditAppearance))
        UpdatePreview();
    return true;
}

bool wxRichTextTagPropertiesPage::TransferDataFromWindow()
{
    wxRichTextDialogPage::TransferDataFromWindow();
    m_item.SetName(m_nameText->GetValue());
    m_item.SetTagName(m_tagText->GetValue());
    m_item.SetDescription(m_descriptionText->GetValue());
    m_item.SetStyleName(m_styleCombo->GetValue());
    // GetSelection gives -1 when nothing is selected, so the range test keeps the array lookup in
    // bounds and stores DisplayAuto instead.
    const int entry = m_displayModeChoice->GetSelection();
    m_item.SetDisplayMode(entry >= 0 && entry < static_cast<int>(WXSIZEOF(kDisplayModeOfEntry))
                              ? kDisplayModeOfEntry[entry]
                              : DisplayAuto);
    return true;
}

// Reads the fields into m_item first, so the sample shows what is on the page now. The sample is
// then rebuilt from nothing.
void wxRichTextTagPropertiesPage::UpdatePreview()
{
    TransferDataFromWindow();
    // The focus object decides where text is written. An earlier preview may have used a box
    // inside the buffer, so the buffer is chosen again before it is cleared.
    m_sample->SetFocusObject(&m_sample->GetBuffer());
    m_sample->Clear();
    const wxString text = m_item.GetName().empty() ? wxString("ABCdef") : m_item.GetName();
    wxRichTextAttr attributes = m_item.GetAttributes();
    // Borders and other box settings need a real text box to be drawn. The box becomes the focus
    // object, so that the sample text below goes inside it.
    if (!attributes.GetTextBoxAttr().IsDefault()) {
        wxRichTextBox* box = m_sample->WriteTextBox(attributes);
        if (box) {
            if (wxRichTextParagraph* first = box->GetParagraphAtLine(0)) {
                wxRichTextAttr centred = first->GetAttributes();
                centred.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
                first->SetAttributes(centred);
            }
            m_sample->SetFocusObject(box);
        }
    }
    attributes.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    attributes.SetParagraphSpacingBefore(0);
    attributes.SetParagraphSpacingAfter(0);
    const long start = m_sample->GetInsertionPoint();
    m_sample->WriteText(text);
    wxRichTextAttr textAttributes = attributes;
    // The box already carries the box settings; left in the text attributes they would be applied
    // a second time to its contents.
    textAttributes.GetTextBoxAttr().Reset();
    // The end of a control range lies one past the last position. For "ABCdef" written at 0 the
    // range is 0 to 7, which takes in six characters and the paragraph's end, so that the centring
    // reaches the paragraph too.
    m_sample->SetStyle(wxRichTextRange(start, start + static_cast<long>(text.length()) + 1), textAttributes);
    m_sample->SetFocusObject(&m_sample->GetBuffer());
}

void wxRichTextTagPropertiesPage::OnSetAttributes(wxCommandEvent&)
{
    wxRichTextFormattingDialog dialog(wxRICHTEXT_FORMAT_FONT | wxRICHTEXT_FORMAT_BORDERS, wxGetTopLevelParent(this),
                                      _("Attributes"));
    dialog.SetAttributes(m_item.GetAttributes());
    // The dialog works on its own attributes, so cancelling leaves the record and the sample as
    // they were.
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_item.SetAttributes(dialog.GetAttributes());
    UpdatePreview();
}

void wxRichTextTagPropertiesPage::OnResetAttributes(wxCommandEvent&)
{
    wxRichTextAttr attributes;
    m_item.SetAttributes(MakeDefaultTagDisplayAttributes(attributes));
    UpdatePreview();
}

// Removes nothing itself: the modal loop ends with ID_DELETE_OBJECT as its result, and the code
// that showed the dialog has to act on it. Fields are not read back here. If the top-level window
// is not a dialog, the click does nothing.
void wxRichTextTagPropertiesPage::OnDeleteObject(wxCommandEvent&)
{
    if (auto* dialog = wxDynamicCast(wxGetTopLevelParent(this), wxDialog))
        dialog->EndModal(ID_DELETE_OBJECT);
}

void wxRichTextTagPropertiesPage::OnUpdateDescription(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly && HasPageFlag(EditDescription));
}

void wxRichTextTagPropertiesPage::OnUpdateStyle(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly && HasPageFlag(EditStyle));
}

// No page flag is tested, because the row is hidden altogether when ShowDisplayMode is clear.
void wxRichTextTagPropertiesPage::OnUpdateDisplayMode(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly);
}

void wxRichTextTagPropertiesPage::OnUpdateSetAttributes(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly && HasPageFlag(EditAppearance));
}

void wxRichTextTagPropertiesPage::OnUpdateResetAttributes(wxUpdateUIEvent& event)
{
    // Reset also needs something to reset, so it is disabled while the record has neither text nor
    // box attributes.
    event.Enable(!m_readOnly && HasPageFlag(EditAppearance) && HasAnyAttributes(m_item.GetAttributes()));
}

void wxRichTextTagPropertiesPage::OnUpdateDeleteObject(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly);
}
