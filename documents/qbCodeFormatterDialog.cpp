/*
 * Builds the dialog, moves data between its controls and the settings, and turns the editor's text
 * into styled paragraphs of a rich-text control. A caller sets the data and the target once the
 * dialog is constructed, and showing it fills the controls through validators bound to the
 * settings. OK reads the controls back and formats while the editor still exists, since ending the
 * dialog destroys it. Formatting goes line by line with two counters, one in the editor's bytes
 * and one in the target's positions, so that highlighting read from the first lands on the right
 * characters in the second.
 */
#include "documents/qbCodeFormatterDialog.h"

#include "richtextutils/wxAutomaticStylesHelper.h"
#include "ui/wxCodeEditorSettings.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbCodeFormatterDialog, wxDialog);

// One pointer serves the editors of this class, and nothing here deletes it, so the settings must
// outlive them. While it is null the language list stays empty and highlighting adds no
// formatting.
wxCodeEditorSettings* qbCodeFormatterCodeEditorCtrl::sm_settings = nullptr;
wxUICustomization* qbCodeFormatterDialog::sm_uiCustomization = nullptr;

namespace {

const int kHelpTopic = 1262;
const wxUniChar kNoBreakSpace(0x00A0);

bool IsWanted(const wxString& name)
{
    return !name.empty() && name != wxS("(none)");
}

// The false argument keeps the search out of sheets linked to this one, so a style defined only in
// a linked sheet counts as not found. A null sheet holds no style at all.
bool IsFound(const wxRichTextStyleSheet* sheet, const wxString& name)
{
    return sheet && sheet->FindParagraphStyle(name, false);
}

// No attribute flag and default box attributes.
bool IsEmptyAttributes(const wxRichTextAttr& attributes)
{
    return attributes.GetFlags() == 0 && attributes.GetTextBoxAttr().IsDefault();
}

wxColour CodeTextColour()
{
    return wxColour(50, 50, 50);
}

// A character's bytes in the code editor's text.
int Utf8Length(wxUniChar c)
{
    // The editor's positions count UTF-8 bytes, not characters, so FormatCode moves its offset by
    // this much per character: "a" (U+0061) gives 1, "é" (U+00E9) gives 2 and "€" (U+20AC) gives
    // 3.
    const wxUint32 value = c.GetValue();
    if (value < 0x80)
        return 1;
    if (value < 0x800)
        return 2;
    if (value < 0x10000)
        return 3;
    return 4;
}

// The character formatting for a lexical style of the editor's language; empty when the settings,
// the language, its style name or the style is missing.
wxRichTextAttr HighlightAttributes(const wxCodeEditorSettings* settings, const wxString& languageName, int number)
{
    wxRichTextAttr attributes;
    // Null settings or a negative number leave the language null, the name empty and the style
    // null in turn, so the one test below covers the missing cases. The settings are used for the
    // style lookup only once a name was found, which proves them non-null.
    const wxCodeEditorLanguage* language = settings && number >= 0 ? settings->FindLanguage(languageName) : nullptr;
    const wxString styleName = language ? language->GetStyleName(number) : wxString();
    const wxCodeEditorStyle* style = styleName.empty() ? nullptr : settings->FindStyle(styleName);
    if (!style)
        return attributes;
    if (style->m_fontStyle & wxCodeEditorStyle::Bold)
        attributes.SetFontWeight(wxFONTWEIGHT_BOLD);
    if (style->m_fontStyle & wxCodeEditorStyle::Italic)
        attributes.SetFontStyle(wxFONTSTYLE_ITALIC);
    if (style->m_fontStyle & wxCodeEditorStyle::Underline)
        attributes.SetFontUnderlined(true);
    if (!style->m_foregroundColour.empty()) {
        const wxColour colour = wxCodeEditorStyle::ParseColour(style->m_foregroundColour);
        // Black text, and a white background below, are left out of the result so that the colours
        // of the paragraph style show through. A style with only these colours and no font flags
        // gives empty attributes, which FormatCode does not apply.
        if (colour.IsOk() && colour != *wxBLACK)
            attributes.SetTextColour(colour);
    }
    if (!style->m_backgroundColour.empty()) {
        const wxColour colour = wxCodeEditorStyle::ParseColour(style->m_backgroundColour);
        if (colour.IsOk() && colour != *wxWHITE)
            attributes.SetBackgroundColour(colour);
    }
    return attributes;
}

// The paragraph of the container holding the position; the last one for a position past the end.
int ParagraphIndexAt(wxRichTextParagraphLayoutBox* container, long position)
{
    // A container without paragraphs gives -1, so a caller has to check for children before using
    // the result as an index.
    const int count = static_cast<int>(container->GetChildCount());
    for (int i = 0; i < count; ++i) {
        const wxRichTextObject* child = container->GetChild(static_cast<size_t>(i));
        if (child->GetRange().Contains(position))
            return i;
    }
    return count - 1;
}

} // namespace

qbCodeFormatterDialog::qbCodeFormatterDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                             const wxPoint& pos, const wxSize& size, long style)
{
    // Must come before Create: it clears the control pointers that CreateControls fills in, and
    // run later it would lose them.
    Init();
    Create(parent, id, caption, pos, size, style);
}

void qbCodeFormatterDialog::Init()
{
    m_target = nullptr;
    m_languageChoice = nullptr;
    m_codeEditor = nullptr;
    m_firstLineStyle = m_lastLineStyle = m_singleLineStyle = m_otherLinesStyle = nullptr;
    m_replaceTabs = nullptr;
    m_spacesPerTab = nullptr;
    m_data = qbCodeFormatterData();
}

bool qbCodeFormatterDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                   const wxSize& size, long style)
{
    // Set before the window is created because the context help button depends on it at creation.
    // The call replaces the extra styles, so the event blocking that dialogs have by default is
    // listed again.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    // Fits the dialog to its contents and makes that its minimum size, so a smaller size passed by
    // the caller gives way.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void qbCodeFormatterDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const bool tips = !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
    auto help = [tips](wxWindow* window, const wxString& text) {
        window->SetHelpText(text);
        if (tips)
            window->SetToolTip(text);
    };
    // The validators below keep the addresses of these fields. SetData assigns into the same
    // m_data object, so they stay valid when the data is set after the controls were made.
    qbCodeFormatterSettings& settings = m_data.m_settings;

    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxGROW | wxALL, border);

    auto* languageRow = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(languageRow, 0, wxGROW);
    languageRow->Add(new wxStaticText(this, wxID_STATIC, _("&Language:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                     border);
    m_languageChoice = new wxChoice(this, ID_LANGUAGE);
    help(m_languageChoice, _("The code language."));
    m_languageChoice->SetValidator(wxGenericValidator(&settings.m_language));
    languageRow->Add(m_languageChoice, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_codeEditor = new qbCodeFormatterCodeEditorCtrl(this, ID_CODE_EDITOR, wxDefaultPosition,
                                                     ConvertDialogToPixels(wxSize(200, 160)), wxBORDER_THEME);
    // Applies to lines typed from now on; it does not convert text that is loaded, so FormatCode
    // still handles carriage returns.
    m_codeEditor->SetEOLMode(wxSTC_EOL_LF);
    inner->Add(m_codeEditor, 1, wxGROW | wxALL, border);

    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(lower, 0, wxGROW);

    auto* options = new wxBoxSizer(wxVERTICAL);
    lower->Add(options, 0, wxALIGN_TOP);
    auto* indentation = new wxCheckBox(this, ID_REPLACE_INDENTATION, _("&Replace indentation with hard spaces"));
    help(indentation, _("Use non-breaking spaces for indentation."));
    indentation->SetValidator(wxGenericValidator(&settings.m_replaceIndentation));
    options->Add(indentation, 0, wxALIGN_LEFT | wxALL, border);

    auto* tabsRow = new wxBoxSizer(wxHORIZONTAL);
    options->Add(tabsRow, 0, wxALIGN_LEFT);
    m_replaceTabs = new wxCheckBox(this, ID_REPLACE_TABS, _("Replace &tabs with"));
    help(m_replaceTabs, _("Replace tabs with spaces."));
    m_replaceTabs->SetValidator(wxGenericValidator(&settings.m_replaceTabs));
    tabsRow->Add(m_replaceTabs, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    // The toolkit's own width: GTK's spin buttons do not fit in a narrower field.
    m_spacesPerTab = new wxSpinCtrl(this, ID_SPACES_PER_TAB, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxSP_ARROW_KEYS, 1, 10, 4);
    m_spacesPerTab->SetValidator(wxGenericValidator(&settings.m_spacesPerTab));
    tabsRow->Add(m_spacesPerTab, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, border);
    tabsRow->Add(new wxStaticText(this, wxID_STATIC, _("spaces")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    auto* spaces = new wxCheckBox(this, ID_REPLACE_SPACES, _("Rep&lace all spaces"));
    help(spaces, _("Replaces all spaces with hard spaces."));
    spaces->SetValidator(wxGenericValidator(&settings.m_replaceSpaces));
    options->Add(spaces, 0, wxALIGN_LEFT | wxALL, border);

    auto* highlighting = new wxCheckBox(this, ID_APPLY_HIGHLIGHTING, _("Apply &syntax highlighting"));
    help(highlighting, _("Format the code according to the highlighting in the code editor."));
    highlighting->SetValidator(wxGenericValidator(&settings.m_applyStyledFormatting));
    options->Add(highlighting, 0, wxALIGN_LEFT | wxALL, border);

    auto* styles = new wxFlexGridSizer(0, 2, 0, 0);
    styles->AddGrowableCol(1);
    lower->Add(styles, 1, wxALIGN_TOP);
    const wxSize comboSize(ConvertDialogToPixels(wxSize(133, -1)).x, -1);
    // Each list is editable, so a name that no sheet knows can be typed. FormatCode then finds no
    // definition and gives the paragraph no named style. The value pointer must refer to a field
    // of m_data, which lives as long as the control.
    auto addStyle = [&](int id, const wxString& label, const wxString& tip, wxString* value) {
        styles->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL,
                    border);
        auto* combo = new wxComboBox(this, id, wxEmptyString, wxDefaultPosition, comboSize, 0, nullptr, wxCB_DROPDOWN);
        help(combo, tip);
        combo->SetValidator(wxGenericValidator(value));
        styles->Add(combo, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);
        return combo;
    };
    m_firstLineStyle = addStyle(ID_FIRST_LINE_STYLE, _("&First line:"), _("Style for the first line of code."),
                                &settings.m_firstLineStyle);
    m_lastLineStyle = addStyle(ID_LAST_LINE_STYLE, _("L&ast line:"), _("Style for the last line of code."),
                               &settings.m_lastLineStyle);
    m_singleLineStyle = addStyle(ID_SINGLE_LINE_STYLE, _("S&ingle line:"), _("Style for a single line of code."),
                                 &settings.m_singleLineStyle);
    m_otherLinesStyle = addStyle(ID_OTHER_LINES_STYLE, _("&Other lines:"), _("Style for middle lines of code."),
                                 &settings.m_otherLinesStyle);

    inner->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);
    auto* buttons = new wxStdDialogButtonSizerEx;
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetDefault();
    help(ok, _("Confirms your choices."));
    buttons->AddButton(ok);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    help(cancel, _("Cancels this operation."));
    buttons->AddButton(cancel);
    auto* helpButton = new wxButton(this, wxID_HELP, _("&Help"));
    help(helpButton, _("Shows help on this dialog."));
    buttons->AddButton(helpButton);
    buttons->Realize();
    inner->Add(buttons, 0, wxGROW | wxALL, border);
}

// Needs the controls made by Create. wxWidgets calls it as the dialog is shown, so data set after
// that does not reach the controls by itself.
bool qbCodeFormatterDialog::TransferDataToWindow()
{
    for (wxComboBox* combo : {m_firstLineStyle, m_lastLineStyle, m_otherLinesStyle}) {
        combo->Freeze();
        combo->Clear();
        if (!m_data.m_names.IsEmpty())
            combo->Append(m_data.m_names);
        combo->Thaw();
    }
    m_languageChoice->Freeze();
    m_languageChoice->Clear();
    if (const wxCodeEditorSettings* settings = m_codeEditor ? m_codeEditor->GetEditorSettings() : nullptr)
        for (size_t i = 0; i < settings->GetLanguageCount(); ++i)
            m_languageChoice->Append(settings->GetLanguage(i).m_name);
    m_languageChoice->Thaw();
    // Comes after the lists are filled, because a validator can select a language only when the
    // choice already holds it.
    wxDialog::TransferDataToWindow();
    SetUpCodeEditor();
    if (m_codeEditor)
        m_codeEditor->SetFocus();
    return true;
}

bool qbCodeFormatterDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    // Without an editor the code read earlier is kept, so GetData still gives it after EndModal
    // has destroyed the editor.
    if (m_codeEditor)
        m_data.m_code = m_codeEditor->GetAllText();
    return true;
}

void qbCodeFormatterDialog::SetUpCodeEditor()
{
    if (!m_codeEditor)
        return;
    m_codeEditor->SetWrapMode(wxSTC_WRAP_WORD);
    // The language goes in before the text, because loading the text is what highlights it.
    m_codeEditor->SetLanguage(m_data.m_settings.m_language, true);
    m_codeEditor->LoadText(m_data.m_code);
    m_codeEditor->UpdateScrollWidth();
    m_codeEditor->Refresh();
}

void qbCodeFormatterDialog::ApplyLanguage()
{
    if (!m_codeEditor)
        return;
    m_codeEditor->SetLanguage(m_data.m_settings.m_language, true);
    // Loaded again, the text is highlighted anew.
    m_codeEditor->LoadText(m_codeEditor->GetAllText());
}

void qbCodeFormatterDialog::OnLanguageSelected(wxCommandEvent& WXUNUSED(event))
{
    // Stored at once instead of waiting for the validators, since ApplyLanguage reads the language
    // from the settings. The other settings keep their old values until the controls are read
    // back.
    m_data.m_settings.m_language = m_languageChoice->GetStringSelection();
    ApplyLanguage();
}

void qbCodeFormatterDialog::OnSpacesPerTabUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_replaceTabs && m_replaceTabs->GetValue());
}

void qbCodeFormatterDialog::Confirm()
{
    TransferDataFromWindow();
    if (m_target)
        FormatCode(m_target);
}

void qbCodeFormatterDialog::OnOK(wxCommandEvent& event)
{
    // Must run before the event goes on: skipping it lets the standard dialog handler validate,
    // transfer the data once more and end the dialog, and EndModal destroys the editor that
    // FormatCode reads.
    Confirm();
    event.Skip();
}

void qbCodeFormatterDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(kHelpTopic, this);
}

void qbCodeFormatterDialog::EndModal(int returnCode)
{
    if (m_codeEditor) {
        // Detached first so that the sizer keeps no item for a destroyed window. The null pointer
        // set afterwards makes a later FormatCode or data transfer pass over the editor.
        if (m_codeEditor->GetContainingSizer())
            m_codeEditor->GetContainingSizer()->Detach(m_codeEditor);
        m_codeEditor->Destroy();
        m_codeEditor = nullptr;
    }
    wxDialog::EndModal(returnCode);
}

wxString qbCodeFormatterDialog::GetSelectedCode(wxRichTextCtrl* ctrl)
{
    wxString code;
    if (!ctrl || !ctrl->HasSelection())
        return code;
    wxRichTextParagraphLayoutBox* container = ctrl->GetFocusObject();
    if (!container || container->GetChildCount() == 0)
        return code;
    long start = 0;
    long end = 0;
    // The end is one past the last selected position. With "ab" at 0 to 2, break included, and
    // "cd" at 3 to 5, selecting the first paragraph gives 0 and 3.
    ctrl->GetSelection(&start, &end);
    const int first = ParagraphIndexAt(container, start);
    int last = ParagraphIndexAt(container, end);
    // A selection that ends where a paragraph with text begins does not take that paragraph.
    const wxRichTextObject* atEnd = container->GetChild(static_cast<size_t>(last));
    // In that example position 3 lies in the second paragraph, which starts there and has length
    // 3, so last drops back to the first. An empty paragraph has length 1, just its break, and is
    // kept, which adds a closing "\n" to the code.
    if (last > first && atEnd->GetRange().GetStart() == end && atEnd->GetRange().GetLength() > 1)
        --last;
    for (int i = first; i <= last; ++i) {
        code += container->GetParagraphText(i);
        if (i != last)
            code += wxS("\n");
    }
    return code;
}

bool qbCodeFormatterDialog::StylesMissing(const wxRichTextStyleSheet* sheet, const qbCodeFormatterSettings& settings)
{
    // With a null sheet any wanted name counts as missing.
    for (const wxString* name : {&settings.m_firstLineStyle, &settings.m_lastLineStyle, &settings.m_singleLineStyle,
                                 &settings.m_otherLinesStyle})
        if (IsWanted(*name) && !IsFound(sheet, *name))
            return true;
    return false;
}

bool qbCodeFormatterDialog::AddDefaultStyles(wxRichTextStyleSheet* sheet, const qbCodeFormatterSettings& settings)
{
    if (!sheet)
        return false;
    wxRichTextAttr base;
    int created = 0;
    // The style for the other lines is settled first because the remaining three may be based on
    // it.
    const wxString& otherName = settings.m_otherLinesStyle;
    if (IsWanted(otherName)) {
        if (wxRichTextParagraphStyleDefinition* other = sheet->FindParagraphStyle(otherName, false)) {
            // An existing style is left as it is; its attributes only decide what the new styles
            // can inherit and what they must set themselves.
            base = other->GetStyle();
        } else {
            wxRichTextAttr attributes;
            attributes.SetFontFaceName(wxS("Courier New"));
            attributes.SetFontPointSize(10);
            attributes.SetParagraphSpacingAfter(0);
            attributes.SetParagraphSpacingBefore(0);
            attributes.SetTextColour(CodeTextColour());
            auto* definition = new wxRichTextParagraphStyleDefinition(otherName);
            definition->SetStyle(attributes);
            // The sheet takes ownership of the definition, here and in the loop below.
            sheet->AddParagraphStyle(definition);
            base = attributes;
            ++created;
        }
    }
    // Spacing is in tenths of a millimetre, so 25 leaves 2.5 mm after the block. It belongs to the
    // styles that can end a block, the last line and the single line; the first line runs on into
    // the next without a gap.
    const struct
    {
        const wxString* name;
        int spacingAfter;
    } others[] = {{&settings.m_firstLineStyle, 0}, {&settings.m_lastLineStyle, 25}, {&settings.m_singleLineStyle, 25}};
    for (const auto& line : others) {
        // The sheet is searched again for each name, so two settings that share a name make one
        // style: the second finds what the first added.
        if (!IsWanted(*line.name) || IsFound(sheet, *line.name))
            continue;
        auto* definition = new wxRichTextParagraphStyleDefinition(*line.name);
        // The base stays empty when the other-lines name is unwanted or its style sets nothing. No
        // base style is named then, and the tests below fill in font, size and colour.
        if (!IsEmptyAttributes(base))
            definition->SetBaseStyle(otherName);
        wxRichTextAttr attributes;
        attributes.SetParagraphSpacingBefore(0);
        attributes.SetParagraphSpacingAfter(line.spacingAfter);
        // Only what the base lacks is set. If it gives a face but neither size nor colour, the new
        // style inherits the face and gets size 10 and the code colour.
        if (!base.HasFontFaceName())
            attributes.SetFontFaceName(wxS("Courier New"));
        if (!base.HasFontPointSize() && !base.HasFontPixelSize())
            attributes.SetFontPointSize(10);
        if (!base.HasTextColour() || !base.GetTextColour().IsOk())
            attributes.SetTextColour(CodeTextColour());
        definition->SetStyle(attributes);
        sheet->AddParagraphStyle(definition);
        ++created;
    }
    return created > 0;
}

bool qbCodeFormatterDialog::FormatCode(wxRichTextCtrl* ctrl)
{
    if (!ctrl || !m_codeEditor)
        return true;
    const qbCodeFormatterSettings& settings = m_data.m_settings;
    qbCodeFormatterCodeEditorCtrl& editor = *m_codeEditor;
    // The editor highlights text lazily, mostly what has been displayed, so the whole text is
    // styled here before GetStyleAt reads it.
    editor.Colourise(0, editor.GetLineEndPosition(std::max(0, editor.GetLineCount() - 1)));

    // Everything up to EndBatchUndo forms the step, so a return added in between would leave the
    // batch open.
    ctrl->BeginBatchUndo(_("Format Code"));
    // The selection goes inside the same step, so one undo takes the whole insertion back.
    const bool hadSelection = ctrl->HasSelection();
    if (hadSelection)
        ctrl->DeleteSelection();
    // Clears the style for newly typed text, so that formatting in force at the caret does not
    // carry over into the code.
    ctrl->SetDefaultStyle(wxRichTextAttr());
    wxAutomaticStylesHelper helper(ctrl);
    wxRichTextStyleSheet* sheet = ctrl->GetStyleSheet() ? ctrl->GetStyleSheet() : ctrl->GetBuffer().GetStyleSheet();
    const wxCodeEditorSettings* highlighting = editor.GetEditorSettings();

    // The target position of the next code character. It is read after the selection is deleted,
    // since that moves the caret.
    long p = ctrl->GetInsertionPoint();
    const wxString tab = settings.m_replaceTabs ? wxString(wxS(' '), static_cast<size_t>(std::max(1, settings.m_spacesPerTab)))
                                                : wxString();
    // The byte offset in the editor's text. It runs on across lines and is not reset, so line ends
    // have to be counted too.
    int e = 0;
    // A final line end opens one more, empty line: "a\n" counts as two lines, so "a" gets the
    // first-line style and the empty line the last-line style.
    const int n = editor.GetLineCount();
    for (int i = 0; i < n; ++i) {
        const wxString line = editor.GetLine(i);
        wxString written = line;
        // One paragraph break per line end, whichever convention the code came with.
        written.Replace(wxS("\r\n"), wxS("\n"));
        written.Replace(wxS("\r"), wxS("\n"));
        // Tabs go before spaces, so the spaces they turn into can become hard spaces as well. With
        // 4 spaces per tab and indentation replaced, "\tx" is written as four hard spaces and "x".
        // When tabs are kept, a leading tab ends the indentation loop at once.
        if (settings.m_replaceTabs)
            written.Replace(wxS("\t"), tab);
        if (settings.m_replaceSpaces) {
            written.Replace(wxS(" "), wxString(kNoBreakSpace));
        } else if (settings.m_replaceIndentation) {
            for (size_t k = 0; k < written.length() && written[k] == wxS(' '); ++k)
                written[k] = kNoBreakSpace;
        }

        const long a = ctrl->GetInsertionPoint();
        if (!written.empty())
            ctrl->WriteText(written);
        const long b = ctrl->GetInsertionPoint();
        // With no selection replaced, the last line gets its own paragraph break, so that text
        // after the caret does not join the code. It is written after b was read and so stays
        // outside the range styled below.
        if (!hadSelection && i == n - 1 && (written.empty() || !written.EndsWith(wxS("\n"))))
            ctrl->WriteText(wxS("\n"));

        wxString styleName;
        if (i == 0)
            styleName = n == 1 ? settings.m_singleLineStyle : settings.m_firstLineStyle;
        else
            styleName = i == n - 1 ? settings.m_lastLineStyle : settings.m_otherLinesStyle;
        wxRichTextAttr paragraph;
        if (wxRichTextParagraphStyleDefinition* definition =
                IsWanted(styleName) && sheet ? sheet->FindParagraphStyle(styleName, false) : nullptr) {
            // The merge brings in attributes inherited from a base style, and the name is set as
            // well so that the paragraph stays tied to its style.
            paragraph = definition->GetStyleMergedWithBase(sheet);
            paragraph.SetParagraphStyleName(styleName);
        }
        // Toolkit ranges include their last position: the line's paragraph ends before b.
        helper.ApplyStyleToRange(wxRichTextRange(a, b > a ? b - 1 : a), paragraph,
                                 wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);

        if (!settings.m_applyStyledFormatting) {
            // Without highlighting the character loop is skipped, so the position is taken from
            // the caret. The byte offset can stay behind, because the setting is the same for the
            // remaining lines.
            p = ctrl->GetInsertionPoint();
            continue;
        }
        // Runs of characters highlighted alike are formatted together.
        wxRichTextAttr runAttributes;
        long runStart = -1;
        long runEnd = -1;
        // Applies the pending run and marks it closed with -1. A run without formatting is
        // dropped, which saves empty steps in the undo batch.
        auto flush = [&]() {
            if (runStart >= 0 && !IsEmptyAttributes(runAttributes))
                helper.ApplyStyleToRange(wxRichTextRange(runStart, runEnd), runAttributes,
                                         wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
            runStart = -1;
        };
        // Walks the original line, not the written one, because the editor's offsets belong to it.
        // The position must therefore follow the changes in length made above; hard spaces replace
        // spaces one for one and need no care.
        for (size_t k = 0; k < line.length(); ++k) {
            const wxUniChar c = line[k];
            const int lexical = editor.GetStyleAt(e);
            e += Utf8Length(c);
            const bool lineEnd = c == wxS('\n') || c == wxS('\r');
            if (!lineEnd) {
                const wxRichTextAttr attributes = HighlightAttributes(highlighting, editor.GetLanguage(), lexical);
                // A replaced tab covers several target positions. With 4 spaces per tab and p at
                // 10, a tab takes 10 to 13 and the next character is at 14.
                const long width = settings.m_replaceTabs && c == wxS('\t') ? static_cast<long>(tab.length()) : 1;
                // The run grows only if the formatting is equal and the character directly follows
                // it. In "if" at 14 and 15, highlighted alike, the second letter extends the run
                // to 14 to 15 and one call formats both.
                if (runStart >= 0 && attributes == runAttributes && runEnd + 1 == p) {
                    runEnd = p + width - 1;
                } else {
                    flush();
                    runAttributes = attributes;
                    runStart = p;
                    runEnd = p + width - 1;
                }
            } else {
                // A line end closes the run, so character formatting does not reach the paragraph
                // break.
                flush();
            }
            // A carriage return and the line feed after it make one paragraph break.
            if (c != wxS('\r') || k + 1 >= line.length() || line[k + 1] != wxS('\n'))
                p += 1;
            // One position was added above, so the rest of the tab's width follows here: 4 spaces
            // add 3 more.
            if (settings.m_replaceTabs && c == wxS('\t'))
                p += static_cast<long>(tab.length()) - 1;
        }
        // A last line without a line end still has its run open here.
        flush();
    }
    ctrl->EndBatchUndo();
    return true;
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbCodeFormatterDialog, wxDialog)
    EVT_CHOICE(ID_LANGUAGE, qbCodeFormatterDialog::OnLanguageSelected)
    EVT_UPDATE_UI(ID_SPACES_PER_TAB, qbCodeFormatterDialog::OnSpacesPerTabUpdate)
    EVT_BUTTON(wxID_OK, qbCodeFormatterDialog::OnOK)
    EVT_BUTTON(wxID_HELP, qbCodeFormatterDialog::OnHelp)
wxEND_EVENT_TABLE()
// clang-format on
