/*
 * Shows one highlight definition for editing and redraws a small sample of it as the user works.
 * The dialog keeps its own copy of the definition, and three strings bound to the text fields by
 * validators carry name, symbol and replacement between that copy and the window.
 * TransferDataToWindow fills the fields, while TransferDataFromWindow reads them back, both on OK
 * and at the start of each preview. Typing, choosing a symbol and setting or resetting a style all
 * end in UpdatePreview, which works from the copy. The copy therefore follows the fields before OK
 * is pressed, so a caller must not take it over after Cancel.
 */
#include "richtextutils/wxRichTextSymbolHighlightPropertiesDialog.h"

#include "ui/wxMessageDialogEx.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextsymboldlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

// Until SetHelpInfo is called there is no provider and no topic, which leaves tooltips on and the
// Help button disabled.
wxUICustomization* wxRichTextSymbolHighlightPropertiesDialog::sm_helpProvider = nullptr;
int wxRichTextSymbolHighlightPropertiesDialog::sm_helpTopic = -1;

// The name field has no text event here because the preview does not show the name; its text is
// picked up by the next transfer.
wxBEGIN_EVENT_TABLE(wxRichTextSymbolHighlightPropertiesDialog, wxDialog)
    EVT_TEXT(ID_HIGHLIGHT_SYMBOL, wxRichTextSymbolHighlightPropertiesDialog::OnTextChanged)
        EVT_TEXT(ID_HIGHLIGHT_REPLACEMENT, wxRichTextSymbolHighlightPropertiesDialog::OnTextChanged)
            EVT_BUTTON(ID_HIGHLIGHT_CHOOSE_SYMBOL, wxRichTextSymbolHighlightPropertiesDialog::OnChooseSymbol)
                EVT_BUTTON(ID_HIGHLIGHT_CHOOSE_REPLACEMENT,
                           wxRichTextSymbolHighlightPropertiesDialog::OnChooseReplacement)
                    EVT_BUTTON(ID_HIGHLIGHT_SET_STYLE, wxRichTextSymbolHighlightPropertiesDialog::OnSetStyle)
                        EVT_BUTTON(ID_HIGHLIGHT_RESET_STYLE,
                                   wxRichTextSymbolHighlightPropertiesDialog::OnResetStyle)
                            EVT_BUTTON(ID_HIGHLIGHT_SET_CONTENT_STYLE,
                                       wxRichTextSymbolHighlightPropertiesDialog::OnSetContentStyle)
                                EVT_BUTTON(ID_HIGHLIGHT_RESET_CONTENT_STYLE,
                                           wxRichTextSymbolHighlightPropertiesDialog::OnResetContentStyle)
                                    EVT_BUTTON(wxID_OK, wxRichTextSymbolHighlightPropertiesDialog::OnOK)
                                        EVT_BUTTON(wxID_HELP,
                                                   wxRichTextSymbolHighlightPropertiesDialog::OnHelp)
                                            wxEND_EVENT_TABLE()

                                                namespace
{

    // Centred, with the spacing around the paragraph given in tenths of a millimetre.
    wxRichTextAttr CentredParagraph(int spaceBefore, int spaceAfter)
    {
        // Only the attributes set here are flagged as present, so applying the result over styled
        // text changes alignment and paragraph spacing and leaves font and colours alone.
        wxRichTextAttr paragraph;
        paragraph.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
        paragraph.SetParagraphSpacingBefore(spaceBefore);
        paragraph.SetParagraphSpacingAfter(spaceAfter);
        return paragraph;
    }

} // namespace

wxRichTextSymbolHighlightPropertiesDialog::wxRichTextSymbolHighlightPropertiesDialog(
    const wxRichTextSymbolHighlightDefinition& definition, wxWindow* parent, wxWindowID id,
    const wxString& caption, const wxPoint& pos, const wxSize& size, long style)
    : m_definition(definition)
{
    // The context help style has to be in place before the window is created, hence the separate
    // Create call. SetExtraStyle replaces the whole set, so the event-blocking style that dialogs
    // normally have is named again.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, wxT("dialog"));
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    m_nameCtrl->SetFocus();
}

// The help text is set in every case; the tooltip depends on the provider and is also shown when
// there is none.
void wxRichTextSymbolHighlightPropertiesDialog::AddTooltip(wxWindow* window, const wxString& text)
{
    window->SetHelpText(text);
    if (!sm_helpProvider || sm_helpProvider->ShowToolTips())
        window->SetToolTip(text);
}

// The text fields are made before the preview, so a text event raised in between finds
// m_previewCtrl still null and OnTextChanged ignores it.
void wxRichTextSymbolHighlightPropertiesDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 3)).x;
    auto* topSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    topSizer->Add(sizer, 1, wxEXPAND | wxALL, border);

    sizer->Add(new wxStaticText(this, wxID_STATIC, _("&Highlight name:")), 0, wxALIGN_LEFT | wxALL, border);
    // The validator keeps a pointer to the member string, not a copy, so the string must live as
    // long as the control. The other two text fields work the same way.
    m_nameCtrl = new wxTextCtrl(this, ID_HIGHLIGHT_NAME, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                wxGenericValidator(&m_name), wxT("text"));
    AddTooltip(m_nameCtrl, _("The name of the highlight item."));
    sizer->Add(m_nameCtrl, 0, wxEXPAND | wxALL, border);

    auto* symbolRow = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(symbolRow, 0, wxEXPAND, 0);
    symbolRow->Add(new wxStaticText(this, wxID_STATIC, _("&Symbol to highlight:")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_symbolCtrl = new wxTextCtrl(this, ID_HIGHLIGHT_SYMBOL, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  0, wxGenericValidator(&m_symbol), wxT("text"));
    AddTooltip(m_symbolCtrl, _("The symbol to highlight."));
    symbolRow->Add(m_symbolCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_symbolButton = new wxButton(this, ID_HIGHLIGHT_CHOOSE_SYMBOL, wxT("..."), wxDefaultPosition,
                                  wxDefaultSize, wxBU_EXACTFIT);
    AddTooltip(m_symbolButton, _("Choose a symbol."));
    symbolRow->Add(m_symbolButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    symbolRow->Add(new wxStaticText(this, wxID_STATIC, _("&Replacement symbol:")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_replacementCtrl = new wxTextCtrl(this, ID_HIGHLIGHT_REPLACEMENT, wxEmptyString, wxDefaultPosition,
                                       wxDefaultSize, 0, wxGenericValidator(&m_replacement), wxT("text"));
    AddTooltip(m_replacementCtrl, _("An optional symbol to replace the highlighted symbol."));
    symbolRow->Add(m_replacementCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_replacementButton = new wxButton(this, ID_HIGHLIGHT_CHOOSE_REPLACEMENT, wxT("..."), wxDefaultPosition,
                                       wxDefaultSize, wxBU_EXACTFIT);
    AddTooltip(m_replacementButton, _("Choose a symbol."));
    symbolRow->Add(m_replacementButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    auto* styleRow = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(styleRow, 0, wxEXPAND, 0);
    // Takes the member pointer by reference, so that the new button is stored in the member that
    // UpdateEnabling later uses.
    auto addButton = [&](wxButton*& button, int id, const wxString& label, const wxString& tip) {
        button = new wxButton(this, id, label);
        AddTooltip(button, tip);
        styleRow->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    };
    addButton(m_setStyleButton, ID_HIGHLIGHT_SET_STYLE, _("&Set Style"),
              _("Changes the highlighting style."));
    addButton(m_resetStyleButton, ID_HIGHLIGHT_RESET_STYLE, _("&Reset Style"),
              _("Resets the highlighting style."));
    addButton(m_setContentStyleButton, ID_HIGHLIGHT_SET_CONTENT_STYLE, _("Set C&ontent Style"),
              _("Changes the style for associated content, such as commented text."));
    addButton(m_resetContentStyleButton, ID_HIGHLIGHT_RESET_CONTENT_STYLE, _("Rese&t Content Style"),
              _("Resets the style for associated content, such as commented text."));

    sizer->Add(new wxStaticText(this, ID_HIGHLIGHT_PREVIEW_LABEL, _("&Preview:")), 0, wxALIGN_LEFT | wxALL,
               border);
    // Read-only stops the user's typing but not the writing done by UpdatePreview. The size is in
    // dialog units, so it grows with the dialog's font.
    m_previewCtrl = new wxRichTextCtrl(this, ID_HIGHLIGHT_PREVIEW, wxEmptyString, wxDefaultPosition,
                                       ConvertDialogToPixels(wxSize(67, 37)), wxRE_READONLY | wxBORDER_THEME);
    sizer->Add(m_previewCtrl, 1, wxEXPAND | wxALL, border);
    sizer->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, border);

    wxStdDialogButtonSizerEx* buttons = wxCreateStdDialogButtonSizerEx(this, wxOK | wxCANCEL | wxHELP);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, border);
    AddTooltip(FindWindow(wxID_OK), _("Confirms your changes."));
    AddTooltip(FindWindow(wxID_CANCEL), _("Cancels your changes."));
    AddTooltip(FindWindow(wxID_HELP), _("Shows help on this dialog."));

    // Must come after all the controls exist, as it uses their pointers unchecked.
    UpdateEnabling();
}

// A locked definition closes the name and symbol, while the replacement and content style each
// follow their own flag. The two buttons for the symbol's own style are not touched, so even a
// locked definition can be restyled.
void wxRichTextSymbolHighlightPropertiesDialog::UpdateEnabling()
{
    const bool unlocked = !m_definition.GetLocked();
    m_nameCtrl->Enable(unlocked);
    m_symbolCtrl->Enable(unlocked);
    m_symbolButton->Enable(unlocked);
    m_replacementCtrl->Enable(m_definition.GetReplacementSymbolEnabled());
    m_replacementButton->Enable(m_definition.GetReplacementSymbolEnabled());
    m_setContentStyleButton->Enable(m_definition.GetContentAttributesEnabled());
    m_resetContentStyleButton->Enable(m_definition.GetContentAttributesEnabled());
    if (wxWindow* help = FindWindow(wxID_HELP))
        help->Enable(sm_helpProvider && sm_helpTopic != -1);
}

bool wxRichTextSymbolHighlightPropertiesDialog::TransferDataToWindow()
{
    m_name = m_definition.GetName();
    m_symbol = m_definition.GetSymbol();
    m_replacement = m_definition.GetReplacementSymbol();
    // Setting a field's value raises a text event. With symbol "a" and replacement "b", filling
    // the symbol field would otherwise run UpdatePreview, which reads the still empty replacement
    // field back into the definition and loses "b".
    m_updating = true;
    const bool transferred = wxDialog::TransferDataToWindow();
    m_updating = false;
    UpdateEnabling();
    UpdatePreview();
    return transferred;
}

bool wxRichTextSymbolHighlightPropertiesDialog::TransferDataFromWindow()
{
    // On failure the definition keeps its former values, because the strings are copied only after
    // the base class has read all the fields.
    if (!wxDialog::TransferDataFromWindow())
        return false;
    m_definition.SetName(m_name);
    m_definition.SetSymbol(m_symbol);
    m_definition.SetReplacementSymbol(m_replacement);
    return true;
}

void wxRichTextSymbolHighlightPropertiesDialog::UpdatePreview()
{
    TransferDataFromWindow();
    wxRichTextCtrl* preview = m_previewCtrl;
    // An earlier run may have left the focus in a text box that Clear is about to delete, so it
    // goes back to the buffer first.
    preview->SetFocusObject(&preview->GetBuffer(), false);
    preview->Clear();

    const wxRichTextAttr& style = m_definition.GetAttributes();
    // Box attributes belong to the surrounding text box, so the text itself gets the style without
    // them.
    wxRichTextAttr textStyle(style);
    textStyle.GetTextBoxAttr().Reset();
    const wxString shown = m_definition.GetReplacementSymbol().empty() ? m_definition.GetSymbol()
                                                                       : m_definition.GetReplacementSymbol();
    const bool hasBox = !style.GetTextBoxAttr().IsDefault();
    // Without a symbol, or with a box style, the sample stands alone; otherwise it is set between
    // plain words to show the contrast.
    if (shown.empty() || hasBox) {
        if (hasBox) {
            wxRichTextBox* box = preview->WriteTextBox(style);
            if (box) {
                box->SetStyle(box->GetOwnRange(), CentredParagraph(0, 0),
                              wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
                // Text is written into the focus object, and a box counts its positions from 0. If
                // no box was made, the text goes into the buffer instead.
                preview->SetFocusObject(box, false);
                preview->SetInsertionPoint(0);
            }
        }
        const wxString text = shown.empty() ? wxString(wxT("ABCdef")) : shown;
        const long start = preview->GetInsertionPoint();
        preview->WriteText(text);
        const long end = start + static_cast<long>(text.length());
        // The control's SetStyle takes an end one past the last character: "ABCdef" written at 0
        // gives the range 0 to 6.
        preview->SetStyle(wxRichTextRange(start, end), textStyle);
        preview->SetStyle(wxRichTextRange(start, end), CentredParagraph(0, 0));
    } else {
        preview->WriteText(wxT("abcd ") + shown + wxT(" efgh"));
        // "abcd " and " efgh" are 5 characters each. A one-character symbol is styled over 5 to 6,
        // and the whole line centred over 0 to 11.
        const long end = 5 + static_cast<long>(shown.length());
        preview->SetStyle(wxRichTextRange(5, end), textStyle);
        preview->SetStyle(wxRichTextRange(0, end + 5), CentredParagraph(0, 0));
    }

    if (m_definition.GetContentAttributesEnabled()) {
        // Leaves the box, if there was one, so that the content line goes below it and not inside.
        preview->SetFocusObject(&preview->GetBuffer(), false);
        preview->MoveEnd();
        // Clears the default style so the new line does not take on the symbol's look.
        preview->SetDefaultStyle(wxRichTextAttr());
        preview->Newline();
        const long start = preview->GetInsertionPoint();
        const wxString text = _("Content style");
        preview->WriteText(text);
        // Measured from the translated text, so the range fits in any language.
        const long end = start + static_cast<long>(text.length());
        // The buffer's own SetStyle takes ranges in the form paragraphs report them, with the last
        // position included, so this one is passed on unchanged. The reset drops paragraph
        // settings carried over from the line above, and 10 puts one millimetre before the line.
        if (wxRichTextParagraph* paragraph = preview->GetBuffer().GetParagraphAtPosition(start))
            preview->GetBuffer().SetStyle(paragraph->GetRange(), CentredParagraph(10, 0),
                                          wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY | wxRICHTEXT_SETSTYLE_RESET);
        preview->SetStyle(wxRichTextRange(start, end), m_definition.GetContentAttributes());
    }
    preview->Refresh();
}

void wxRichTextSymbolHighlightPropertiesDialog::OnTextChanged(wxCommandEvent& WXUNUSED(event))
{
    if (!m_updating && m_previewCtrl)
        UpdatePreview();
}

void wxRichTextSymbolHighlightPropertiesDialog::ChooseSymbol(wxTextCtrl* text)
{
    wxSymbolPickerDialog picker(text->GetValue(), wxEmptyString, GetFont().GetFaceName(), this, wxID_ANY,
                                _("Symbols"), wxDefaultPosition, wxSize(400, 300),
                                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    // Cancel, or OK with nothing selected, leaves the field as it was. A chosen symbol replaces
    // the field's whole text.
    if (picker.ShowModal() == wxID_OK && picker.HasSelection()) {
        text->SetValue(picker.GetSymbol());
        UpdatePreview();
    }
}

void wxRichTextSymbolHighlightPropertiesDialog::OnChooseSymbol(wxCommandEvent& WXUNUSED(event))
{
    ChooseSymbol(m_symbolCtrl);
}

void wxRichTextSymbolHighlightPropertiesDialog::OnChooseReplacement(wxCommandEvent& WXUNUSED(event))
{
    ChooseSymbol(m_replacementCtrl);
}

// The formatting dialog works on its own copy, and the attributes passed in are overwritten only
// on OK. Callers pass a reference into the working definition, so a true result means it has
// already changed and the preview is due.
bool wxRichTextSymbolHighlightPropertiesDialog::EditStyle(wxRichTextAttr& attributes, long pages)
{
    wxRichTextFormattingDialog formatting(pages, GetParent(), GetTitle());
    formatting.SetStyle(attributes);
    if (formatting.ShowModal() != wxID_OK)
        return false;
    attributes = formatting.GetAttributes();
    return true;
}

void wxRichTextSymbolHighlightPropertiesDialog::OnSetStyle(wxCommandEvent& WXUNUSED(event))
{
    if (EditStyle(m_definition.GetAttributes(), HighlightStylePages))
        UpdatePreview();
}

void wxRichTextSymbolHighlightPropertiesDialog::OnResetStyle(wxCommandEvent& WXUNUSED(event))
{
    // A default attribute object has nothing set, box included, so a non-empty symbol is then
    // previewed unstyled between the plain words.
    m_definition.SetAttributes(wxRichTextAttr());
    UpdatePreview();
}

void wxRichTextSymbolHighlightPropertiesDialog::OnSetContentStyle(wxCommandEvent& WXUNUSED(event))
{
    if (EditStyle(m_definition.GetContentAttributes(), ContentStylePages))
        UpdatePreview();
}

void wxRichTextSymbolHighlightPropertiesDialog::OnResetContentStyle(wxCommandEvent& WXUNUSED(event))
{
    // The enabled flag stays as it is, so the content line remains in the preview, without a
    // style.
    m_definition.SetContentAttributes(wxRichTextAttr());
    UpdatePreview();
}

void wxRichTextSymbolHighlightPropertiesDialog::OnOK(wxCommandEvent& event)
{
    // Reads the control and not m_name, which may be out of date because typing a name triggers no
    // transfer. An empty symbol is accepted.
    if (m_nameCtrl->GetValue().empty()) {
        wxMessageBoxEx(_("Please enter a name for this item."), _("Highlight Properties"),
                       wxOK | wxICON_INFORMATION, this);
        return;
    }
    // Skipping hands the event to the dialog's standard OK handling, which validates, transfers
    // the fields and closes. The return above withholds it, so the dialog stays open.
    event.Skip();
}

void wxRichTextSymbolHighlightPropertiesDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    // The same condition that enables the Help button in UpdateEnabling.
    if (sm_helpProvider && sm_helpTopic != -1)
        sm_helpProvider->ShowHelp(sm_helpTopic, this);
}
