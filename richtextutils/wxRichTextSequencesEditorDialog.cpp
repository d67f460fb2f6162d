/*
 * Lets the user add, delete and edit the sequence definitions in m_sequences, with a list on top,
 * two pages of fields below and a sample line. SelectSequence is the hub: it stores the fields
 * into the definition at m_currentIndex, then loads another one or clears the fields. The
 * numbering, text and level handlers also store at once, because UpdateSample reads the definition
 * and not the controls; the remaining fields wait for the next SelectSequence.
 * TransferDataFromWindow therefore ends with SelectSequence(-1), which brings in the last edits.
 */
#include "richtextutils/wxRichTextSequencesEditorDialog.h"

#include "foundation/TextConversions.h"
#include "framework/tsProjectManager.h"
#include "richtextutils/wxRichTextOutlineStyleDialog.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

// The customization and the help topic are shared by all dialogs of this class. A topic of -1
// means there is none, and OnUpdateHelp then disables the Help button.
wxUICustomization* wxRichTextSequencesEditorDialog::sm_uiCustomization = nullptr;
int wxRichTextSequencesEditorDialog::sm_helpId = -1;

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextSequencesEditorDialog, wxDialog);

using Dialog = wxRichTextSequencesEditorDialog;

namespace {

// The number one in a bullet style's numbering, for the sample.
wxString NumberOne(int numberingStyle)
{
    // The calls rely on RomanNumeral giving capitals and ListLetter giving small letters, so just
    // the opposite case is converted. Any other style gives an empty text, and the sample then
    // shows no number.
    switch (numberingStyle) {
    case wxTEXT_ATTR_BULLET_STYLE_ARABIC:
        return wxS("1");
    case wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER:
        return RomanNumeral(1).Lower();
    case wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER:
        return RomanNumeral(1);
    case wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER:
        return ListLetter(1);
    case wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER:
        return ListLetter(1).Upper();
    default:
        return wxString();
    }
}

// "(none)" stands for no style; anything else is kept as typed.
wxString StyleFromCombo(const wxComboBox* combo)
{
    // The entry is written untranslated here, in WithNone and in ShowStyleInCombo. The three must
    // stay the same text, or "(none)" would be stored as the name of a style.
    const wxString text = combo->GetValue();
    return text == wxS("(none)") ? wxString() : text;
}

void ShowStyleInCombo(wxComboBox* combo, const wxString& name)
{
    if (name.empty()) {
        // Entry 0 is "(none)" once WithNone has filled the list. With an empty list there is
        // nothing to select, and setting the text alone still shows it.
        if (combo->GetCount() > 0)
            combo->SetSelection(0);
        combo->SetValue(wxS("(none)"));
        return;
    }
    // The search minds letter case, so a style whose name differs just in case is not mistaken for
    // this one.
    const int found = combo->FindString(name, true);
    if (found != wxNOT_FOUND)
        combo->SetSelection(found);
    // A style the sheet lacks is shown, and kept, as it is.
    combo->SetValue(name);
}

void ResetCombo(wxComboBox* combo)
{
    // With an empty list the text becomes empty, which StyleFromCombo reads as no style, the same
    // as "(none)".
    if (combo->GetCount() > 0)
        combo->SetSelection(0);
    else
        combo->SetValue(wxString());
}

wxArrayString WithNone(const wxArrayString& names)
{
    // "(none)" has to come first, since ShowStyleInCombo and ResetCombo select entry 0 to mean no
    // style.
    wxArrayString items;
    items.Add(wxS("(none)"));
    for (const wxString& name : names)
        items.Add(name);
    return items;
}

} // namespace

wxRichTextSequencesEditorDialog::wxRichTextSequencesEditorDialog(wxWindow* parent, wxWindowID id,
                                                                 const wxString& caption, const wxPoint& pos,
                                                                 const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool wxRichTextSequencesEditorDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                             const wxPoint& pos, const wxSize& size, long style)
{
    // Set before the window exists, as the context help style has no effect later. The event style
    // keeps command events inside the dialog.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

bool wxRichTextSequencesEditorDialog::ShowToolTips()
{
    // Without a customization object the tooltips are shown; with one, it decides.
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

void wxRichTextSequencesEditorDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto units = [this](int x, int y) { return ConvertDialogToPixels(wxSize(x, y)); };
    const auto help = MakeHelpTextSetter(ShowToolTips());

    auto* inner = MakeDialogColumn(this, border);

    inner->Add(new wxStaticText(this, wxID_STATIC, _("&Sequences:")), 0, wxALIGN_LEFT | wxALL, border);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(top, 1, wxGROW | wxALL, 0);
    // The list box is not a sorted one, so row i stays definition i of m_sequences. The selection
    // handling uses one number for both.
    m_listCtrl =
        new wxListBox(this, ID_SEQUENCES_LIST, wxDefaultPosition, units(160, 74), 0, nullptr, wxLB_SINGLE);
    help(m_listCtrl, _("The available sequence definitions."));
    top->Add(m_listCtrl, 1, wxGROW | wxALL, border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    top->Add(buttons, 0, wxALIGN_TOP | wxALL, 0);
    m_addCtrl = new wxButton(this, ID_SEQUENCES_ADD, _("&Add"));
    help(m_addCtrl, _("Adds a new item."));
    buttons->Add(m_addCtrl, 0, wxGROW | wxALL, border);
    m_deleteCtrl = new wxButton(this, ID_SEQUENCES_DELETE, _("&Delete"));
    help(m_deleteCtrl, _("Deletes the selected item."));
    buttons->Add(m_deleteCtrl, 0, wxGROW | wxALL, border);

    auto* notebook = new wxNotebook(this, wxID_ANY);
    inner->Add(notebook, 0, wxGROW | wxALL, border);

    // Makes one notebook page with a grid of two columns, the second of which grows. A row needs
    // exactly two cells, normally a label and a control, or the cells after it shift.
    auto page = [&](const wxString& title) {
        auto* panel = new wxPanel(notebook, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        panel->SetSizer(sizer);
        auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
        grid->AddGrowableCol(1);
        sizer->Add(grid, 1, wxGROW | wxALL, border);
        notebook->AddPage(panel, title);
        return std::make_pair(panel, grid);
    };
    auto label = [&](wxWindow* parent, wxFlexGridSizer* grid, const wxString& text) {
        grid->Add(new wxStaticText(parent, wxID_STATIC, text), 0,
                  wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);
    };

    auto [format, formatGrid] = page(_("Format"));
    label(format, formatGrid, _("&Numbering style:"));
    // The names come from the outline style dialog in the order of its GetNumberingCodes, so the
    // chosen index leads directly to the code that is stored.
    m_numberingCtrl = new wxChoice(format, ID_SEQUENCES_NUMBERING, wxDefaultPosition, wxDefaultSize,
                                   wxRichTextOutlineStyleDialog::GetNumberingNames());
    help(m_numberingCtrl, _("The numbering style."));
    formatGrid->Add(m_numberingCtrl, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);

    wxArrayString restartItems;
    // With "(none)" in front, the entry for level n has index n. The definition holds one less:
    // "(none)" is stored as -1, "1" as 0 and "10" as 9.
    restartItems.Add(wxS("(none)"));
    for (int level = 1; level <= 10; ++level)
        restartItems.Add(wxString::Format(wxS("%d"), level));
    label(format, formatGrid, _("&Restart at level:"));
    m_restartCtrl =
        new wxChoice(format, ID_SEQUENCES_RESTART, wxDefaultPosition, wxDefaultSize, restartItems);
    help(m_restartCtrl, _("The heading level at which the sequence should restart."));
    formatGrid->Add(m_restartCtrl, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);

    label(format, formatGrid, _("&Label separator:"));
    m_labelSeparatorCtrl = new wxTextCtrl(format, ID_SEQUENCES_LABEL_SEPARATOR, wxString(), wxDefaultPosition,
                                          wxSize(units(53, 0).x, -1));
    help(m_labelSeparatorCtrl, _("A separator between the label and the number."));
    formatGrid->Add(m_labelSeparatorCtrl, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);

    label(format, formatGrid, _("L&evel separator:"));
    auto* levelRow = new wxBoxSizer(wxHORIZONTAL);
    formatGrid->Add(levelRow, 0, wxGROW | wxALL, 0);
    m_levelSeparatorCtrl = new wxTextCtrl(format, ID_SEQUENCES_LEVEL_SEPARATOR, wxString(), wxDefaultPosition,
                                          wxSize(units(53, 0).x, -1));
    help(m_levelSeparatorCtrl, _("A separator between the level number and the sequence number."));
    levelRow->Add(m_levelSeparatorCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_showLevelCtrl = new wxCheckBox(format, ID_SEQUENCES_SHOW_LEVEL, _("Show &level"));
    help(m_showLevelCtrl, _("Prepend the section number to the sequence number."));
    levelRow->Add(m_showLevelCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    label(format, formatGrid, _("&Label:"));
    m_labelCtrl = new wxTextCtrl(format, ID_SEQUENCES_LABEL);
    help(m_labelCtrl, _("A label to be placed next to the number, such as Illustration or Figure."));
    formatGrid->Add(m_labelCtrl, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);

    auto* formatSizer = format->GetSizer();
    formatSizer->Add(new wxStaticText(format, wxID_STATIC, _("Preview")), 0, wxALIGN_LEFT | wxALL, border);
    // The control keeps the size its sizer gives it and does not resize itself to each new sample.
    m_sampleCtrl = new wxStaticText(format, ID_SEQUENCES_SAMPLE, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxST_NO_AUTORESIZE);
    formatSizer->Add(m_sampleCtrl, 0, wxGROW | wxALL, border);

    auto [styles, stylesGrid] = page(_("Styles"));
    // The index is stored as it is in the definition's m_position: 0 for above, 1 for below.
    const wxString positions[] = {_("Above"), _("Below")};
    label(styles, stylesGrid, _("Caption &position:"));
    m_positionCtrl =
        new wxChoice(styles, ID_SEQUENCES_POSITION, wxDefaultPosition, wxDefaultSize, 2, positions);
    m_positionCtrl->SetSelection(1);
    help(m_positionCtrl, _("The position of the caption."));
    stylesGrid->Add(m_positionCtrl, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);

    auto combo = [&](wxWindowID id, const wxString& text, const wxString& helpText) {
        // An empty text adds no label. The box style row uses this, because its check box already
        // fills the first cell.
        if (!text.empty())
            label(styles, stylesGrid, text);
        // The field stays editable, so a style name that is not in the list can be typed. The
        // lists themselves are filled in TransferDataToWindow.
        auto* control = new wxComboBox(styles, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                       wxCB_DROPDOWN);
        help(control, helpText);
        stylesGrid->Add(control, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, border);
        return control;
    };
    m_captionStyleCtrl = combo(ID_SEQUENCES_CAPTION_STYLE, _("Caption paragraph &style:"),
                               _("A paragraph style for captions."));
    m_figureStyleCtrl = combo(ID_SEQUENCES_FIGURE_STYLE, _("Figure paragraph s&tyle:"),
                              _("A paragraph style for the figure (such as an image or table)."));
    m_figureBoxStyleCtrl =
        combo(ID_SEQUENCES_FIGURE_BOX_STYLE, _("&Figure box style:"),
              _("An optional box style to apply to the figure object, such as an image or table."));
    // Two spacers fill both cells of one row; a single one would push the check box into the
    // second column.
    stylesGrid->AddSpacer(border);
    stylesGrid->AddSpacer(border);
    m_insertBoxCtrl = new wxCheckBox(styles, ID_SEQUENCES_INSERT_BOX, _("Insert text &box container:"));
    help(m_insertBoxCtrl, _("Check to wrap the illustration and caption in a text box."));
    stylesGrid->Add(m_insertBoxCtrl, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_boxStyleCtrl = combo(ID_SEQUENCES_BOX_STYLE, wxString(),
                           _("An optional style for the box surrounding the figure and caption."));
    m_boxParagraphStyleCtrl =
        combo(ID_SEQUENCES_BOX_PARAGRAPH_STYLE, _("C&ontainer paragraph style:"),
              _("The paragraph style for the text box inserted around the figure and caption."));

    inner->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);
    inner->Add(wxMakeOkCancelHelpRow(this, _("Cancels this operation."), help), 0, wxGROW | wxALL, border);

    m_numberingCtrl->SetSelection(0);
    m_restartCtrl->SetSelection(0);
}

void wxRichTextSequencesEditorDialog::SelectSequence(int index)
{
    // The handlers that store values return at once while this is set, so an event raised by
    // filling a control cannot write a half-loaded state into a definition.
    m_ignoreChanges = true;
    // Stores the definition that is leaving before anything is loaded. With -1, as at the start or
    // after a deletion, there is nothing to store. Restart level, position, styles and box
    // settings reach the definition here and nowhere else, so leaving one by another way than this
    // method would lose them.
    if (m_currentIndex >= 0 && m_currentIndex < static_cast<int>(m_sequences.GetCount())) {
        wxRichTextSequenceDefinition& shown = m_sequences.Item(m_currentIndex);
        const int numbering = m_numberingCtrl->GetSelection();
        if (numbering != wxNOT_FOUND)
            shown.m_numberingStyle = wxRichTextOutlineStyleDialog::GetNumberingCodes()[numbering];
        const int restart = m_restartCtrl->GetSelection();
        // Undoes the shift of the choice: entry 0, "(none)", becomes -1 and entry 3, level "3",
        // becomes 2.
        if (restart != wxNOT_FOUND)
            shown.m_restartAtLevel = restart - 1;
        shown.m_separator = m_labelSeparatorCtrl->GetValue();
        shown.m_chapterSeparator = m_levelSeparatorCtrl->GetValue();
        shown.m_label = m_labelCtrl->GetValue();
        shown.m_showChapterNumbering = m_showLevelCtrl->GetValue();
        shown.m_position = m_positionCtrl->GetSelection();
        shown.m_paragraphStyle = StyleFromCombo(m_captionStyleCtrl);
        shown.m_figureParagraphStyle = StyleFromCombo(m_figureStyleCtrl);
        shown.m_imageStyle = StyleFromCombo(m_figureBoxStyleCtrl);
        shown.m_insertBox = m_insertBoxCtrl->GetValue();
        // Without the box its two styles are stored empty, so clearing the check box and moving to
        // another sequence drops them for good.
        shown.m_boxStyle = shown.m_insertBox ? StyleFromCombo(m_boxStyleCtrl) : wxString();
        shown.m_boxParagraphStyle = shown.m_insertBox ? StyleFromCombo(m_boxParagraphStyleCtrl) : wxString();
    }
    m_currentIndex = index;
    // Any index outside the list means that no sequence is shown. m_currentIndex must become -1
    // here, or the next call would store the cleared fields into a definition.
    if (index < 0 || index >= static_cast<int>(m_sequences.GetCount())) {
        m_currentIndex = -1;
        m_numberingCtrl->SetSelection(0);
        m_restartCtrl->SetSelection(0);
        m_positionCtrl->SetSelection(0);
        // ChangeValue sets the text without raising a text event, which SetValue would do.
        m_labelSeparatorCtrl->ChangeValue(wxString());
        m_levelSeparatorCtrl->ChangeValue(wxString());
        m_labelCtrl->ChangeValue(wxString());
        m_showLevelCtrl->SetValue(false);
        m_insertBoxCtrl->SetValue(false);
        for (wxComboBox* combo : {m_captionStyleCtrl, m_figureStyleCtrl, m_figureBoxStyleCtrl, m_boxStyleCtrl,
                                  m_boxParagraphStyleCtrl})
            ResetCombo(combo);
    } else {
        const wxRichTextSequenceDefinition& shown = m_sequences.Item(index);
        // Needed when the program makes the choice; after a click the row is already selected.
        if (m_listCtrl->GetSelection() != index)
            m_listCtrl->SetSelection(index);
        const std::vector<int>& codes = wxRichTextOutlineStyleDialog::GetNumberingCodes();
        for (size_t i = 0; i < codes.size(); ++i)
            if (codes[i] == shown.m_numberingStyle) {
                m_numberingCtrl->SetSelection(static_cast<int>(i));
                break;
            }
        // The stored level plus one is the entry: -1 selects "(none)" and 9 selects "10", the
        // last. The test keeps SetSelection from getting an index the choice does not have.
        if (shown.m_restartAtLevel + 1 >= 0 &&
            shown.m_restartAtLevel + 1 < static_cast<int>(m_restartCtrl->GetCount()))
            m_restartCtrl->SetSelection(shown.m_restartAtLevel + 1);
        m_labelSeparatorCtrl->ChangeValue(shown.m_separator);
        m_levelSeparatorCtrl->ChangeValue(shown.m_chapterSeparator);
        m_labelCtrl->ChangeValue(shown.m_label);
        m_showLevelCtrl->SetValue(shown.m_showChapterNumbering);
        if (shown.m_position >= 0 && shown.m_position < static_cast<int>(m_positionCtrl->GetCount()))
            m_positionCtrl->SetSelection(shown.m_position);
        m_insertBoxCtrl->SetValue(shown.m_insertBox);
        ShowStyleInCombo(m_captionStyleCtrl, shown.m_paragraphStyle);
        ShowStyleInCombo(m_figureStyleCtrl, shown.m_figureParagraphStyle);
        ShowStyleInCombo(m_figureBoxStyleCtrl, shown.m_imageStyle);
        ShowStyleInCombo(m_boxStyleCtrl, shown.m_boxStyle);
        ShowStyleInCombo(m_boxParagraphStyleCtrl, shown.m_boxParagraphStyle);
    }
    // Comes after the loading and uses m_currentIndex instead of the argument, so an index outside
    // the list clears the sample as -1 does.
    UpdateSample(m_currentIndex);
    m_ignoreChanges = false;
}

void wxRichTextSequencesEditorDialog::UpdateSample(int index)
{
    // Only -1 clears the sample; any other index outside the list leaves the text as it is.
    if (index == -1) {
        m_sampleCtrl->SetLabel(wxString());
        return;
    }
    if (index < 0 || index >= static_cast<int>(m_sequences.GetCount()))
        return;
    const wxRichTextSequenceDefinition& shown = m_sequences.Item(index);
    // Builds the caption from left to right. With the label "Figure", the level shown, "." between
    // level and number, Arabic numbering and the separator ":", it grows from "Figure " to "Figure
    // 1." and "Figure 1.1:", and ends as "Figure 1.1: Sample Caption".
    wxString sample = shown.m_label;
    if (!sample.empty())
        sample += wxS(" ");
    // The section number is a fixed 1, as the sample belongs to no real heading.
    if (shown.m_showChapterNumbering)
        sample += wxS("1") + shown.m_chapterSeparator;
    sample += NumberOne(shown.m_numberingStyle);
    sample += shown.m_separator;
    // A separator that already ends in a space gets no second one.
    if (sample.empty() || !sample.EndsWith(wxS(" ")))
        sample += wxS(" ");
    sample += _("Sample Caption");
    m_sampleCtrl->SetLabel(sample);
}

void wxRichTextSequencesEditorDialog::RefreshSequenceList(int selection)
{
    // Stores the shown definition and lets go of it while m_currentIndex still points at the right
    // one. The rows can then be rebuilt without any stale index.
    SelectSequence(-1);
    // Has to be set again, because SelectSequence clears the flag on its way out. It keeps
    // OnSequenceSelected quiet while the rows go and come back.
    m_ignoreChanges = true;
    m_listCtrl->Clear();
    for (size_t i = 0; i < m_sequences.GetCount(); ++i)
        m_listCtrl->Append(m_sequences.Item(i).m_name);
    m_ignoreChanges = false;
    // With -1 nothing is shown afterwards, whatever the list holds.
    if (selection != -1)
        SelectSequence(selection);
}

bool wxRichTextSequencesEditorDialog::TransferDataToWindow()
{
    // The style lists must be in place before a sequence is shown, since Set replaces a combo's
    // entries and would disturb a style already displayed. Without paragraph style names those
    // three combos are left alone, while the box style combos get at least "(none)".
    if (!m_paragraphStyleNames.IsEmpty())
        for (wxComboBox* combo : {m_captionStyleCtrl, m_figureStyleCtrl, m_boxParagraphStyleCtrl})
            combo->Set(WithNone(m_paragraphStyleNames));
    for (wxComboBox* combo : {m_figureBoxStyleCtrl, m_boxStyleCtrl})
        combo->Set(WithNone(m_boxStyleNames));
    RefreshSequenceList(m_sequences.GetCount() > 0 ? 0 : -1);
    // A name given beforehand overrides the first row. Letter case is ignored and the first match
    // is taken; without a match the first sequence stays shown.
    if (!m_sequenceName.empty())
        for (size_t i = 0; i < m_sequences.GetCount(); ++i)
            if (m_sequences.Item(i).m_name.IsSameAs(m_sequenceName, false)) {
                SelectSequence(static_cast<int>(i));
                break;
            }
    wxDialog::TransferDataToWindow();
    return true;
}

bool wxRichTextSequencesEditorDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    // The name has to be read before the next call, which sets m_currentIndex to -1. With no
    // sequence shown, m_sequenceName keeps its former value.
    if (m_currentIndex != -1)
        m_sequenceName = m_listCtrl->GetString(m_currentIndex);
    // Selecting nothing is how the fields of the last shown sequence get stored.
    SelectSequence(-1);
    return true;
}

wxString wxRichTextSequencesEditorDialog::AddSequence(const wxString& name)
{
    // The result is a message for the user, and an empty one means no complaint. An empty name,
    // which is also what the name prompt gives on Cancel, adds nothing and is not reported.
    if (name.empty())
        return wxString();
    // Letter case counts here: "figure" can be added beside "Figure".
    for (size_t i = 0; i < m_sequences.GetCount(); ++i)
        if (m_sequences.Item(i).m_name == name)
            return _("Sorry, this name was already taken. Please choose another.");
    m_sequences.Append(wxRichTextSequenceDefinition(name));
    // The new definition is the last one, so the older indexes still hold and the refresh can
    // first store the sequence that was being edited.
    RefreshSequenceList(static_cast<int>(m_sequences.GetCount()) - 1);
    return wxString();
}

bool wxRichTextSequencesEditorDialog::DeleteShownSequence()
{
    const int index = m_currentIndex;
    if (index < 0 || index >= static_cast<int>(m_sequences.GetCount()))
        return false;
    // Nothing is stored into the definition that goes.
    m_currentIndex = -1;
    // With m_currentIndex at -1 the refresh below stores nothing; otherwise the old fields would
    // land in the definition that moves up into the free place.
    m_sequences.RemoveAt(index);
    // Shows the one before: after deleting index 2, index 1 is shown. Deleting index 0 gives -1,
    // and no sequence is shown until the user picks one.
    RefreshSequenceList(index - 1);
    return true;
}

void wxRichTextSequencesEditorDialog::OnSequenceSelected(wxCommandEvent& WXUNUSED(event))
{
    if (m_ignoreChanges)
        return;
    const int selection = m_listCtrl->GetSelection();
    // Choosing the shown row again needs no reloading. A list without a selection gives -1, which
    // clears the fields.
    if (selection != m_currentIndex)
        SelectSequence(selection);
}

void wxRichTextSequencesEditorDialog::OnAddSequence(wxCommandEvent& WXUNUSED(event))
{
    const wxString name = wxGetTextFromUser(_("New sequence name:"), _("Sequence"), wxString(), this);
    const wxString problem = AddSequence(name);
    if (!problem.empty())
        tsProjectManager::Prompt(problem, tsProjectManager::AppDisplayName(), wxOK | wxICON_INFORMATION,
                                 this);
}

void wxRichTextSequencesEditorDialog::OnDeleteSequence(wxCommandEvent& WXUNUSED(event))
{
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_sequences.GetCount()))
        return;
    const wxString question = wxString::Format(_("Delete %s?"), m_sequences.Item(m_currentIndex).m_name);
    // Asks first, as the removal takes effect in m_sequences at once. Any answer but Yes keeps the
    // sequence.
    if (tsProjectManager::Prompt(question, tsProjectManager::AppDisplayName(), wxYES_NO | wxICON_QUESTION,
                                 this) != wxYES)
        return;
    DeleteShownSequence();
}

void wxRichTextSequencesEditorDialog::OnNumberingStyleSelected(wxCommandEvent& WXUNUSED(event))
{
    if (m_ignoreChanges || m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_sequences.GetCount()))
        return;
    const int selection = m_numberingCtrl->GetSelection();
    // The definition has to be changed before UpdateSample, which would otherwise show the old
    // numbering.
    if (selection != wxNOT_FOUND)
        m_sequences.Item(m_currentIndex).m_numberingStyle =
            wxRichTextOutlineStyleDialog::GetNumberingCodes()[selection];
    UpdateSample(m_currentIndex);
}

void wxRichTextSequencesEditorDialog::OnTextChanged(wxCommandEvent& event)
{
    if (m_ignoreChanges || m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_sequences.GetCount()))
        return;
    wxRichTextSequenceDefinition& shown = m_sequences.Item(m_currentIndex);
    // One handler serves three fields, told apart by id. The last branch takes whatever is left,
    // so another text field tied to this handler needs a branch of its own or it would overwrite
    // the label.
    if (event.GetId() == ID_SEQUENCES_LABEL_SEPARATOR)
        shown.m_separator = m_labelSeparatorCtrl->GetValue();
    else if (event.GetId() == ID_SEQUENCES_LEVEL_SEPARATOR)
        shown.m_chapterSeparator = m_levelSeparatorCtrl->GetValue();
    else
        shown.m_label = m_labelCtrl->GetValue();
    UpdateSample(m_currentIndex);
}

void wxRichTextSequencesEditorDialog::OnShowLevelClicked(wxCommandEvent& WXUNUSED(event))
{
    if (m_ignoreChanges || m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_sequences.GetCount()))
        return;
    m_sequences.Item(m_currentIndex).m_showChapterNumbering = m_showLevelCtrl->GetValue();
    UpdateSample(m_currentIndex);
}

void wxRichTextSequencesEditorDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

void wxRichTextSequencesEditorDialog::OnUpdateHelp(wxUpdateUIEvent& event)
{
    // Both a customization object and a help topic are needed for the button to work.
    event.Enable(sm_uiCustomization && sm_helpId != -1);
}

void wxRichTextSequencesEditorDialog::OnUpdateAdd(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly);
}

void wxRichTextSequencesEditorDialog::OnUpdateShown(wxUpdateUIEvent& event)
{
    // Serves the Delete button and two ranges of ids in the event table, numbering to label and
    // position to insert box. A control whose id lies within those ranges is enabled by this rule,
    // so the order of the ids matters.
    event.Enable(!m_readOnly && m_currentIndex != -1);
}

void wxRichTextSequencesEditorDialog::OnUpdateBoxStyles(wxUpdateUIEvent& event)
{
    // Reads the check box afresh at every update event, so ticking or clearing it switches the two
    // box style fields without a click handler.
    event.Enable(!m_readOnly && m_currentIndex != -1 && m_insertBoxCtrl->GetValue());
}

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextSequencesEditorDialog, wxDialog)
    EVT_LISTBOX(Dialog::ID_SEQUENCES_LIST, Dialog::OnSequenceSelected)
    EVT_BUTTON(Dialog::ID_SEQUENCES_ADD, Dialog::OnAddSequence)
    EVT_BUTTON(Dialog::ID_SEQUENCES_DELETE, Dialog::OnDeleteSequence)
    EVT_CHOICE(Dialog::ID_SEQUENCES_NUMBERING, Dialog::OnNumberingStyleSelected)
    EVT_TEXT(Dialog::ID_SEQUENCES_LABEL_SEPARATOR, Dialog::OnTextChanged)
    EVT_TEXT(Dialog::ID_SEQUENCES_LEVEL_SEPARATOR, Dialog::OnTextChanged)
    EVT_TEXT(Dialog::ID_SEQUENCES_LABEL, Dialog::OnTextChanged)
    EVT_CHECKBOX(Dialog::ID_SEQUENCES_SHOW_LEVEL, Dialog::OnShowLevelClicked)
    EVT_BUTTON(wxID_HELP, Dialog::OnHelp)
    EVT_UPDATE_UI(wxID_HELP, Dialog::OnUpdateHelp)
    EVT_UPDATE_UI(Dialog::ID_SEQUENCES_ADD, Dialog::OnUpdateAdd)
    EVT_UPDATE_UI(Dialog::ID_SEQUENCES_DELETE, Dialog::OnUpdateShown)
    EVT_UPDATE_UI_RANGE(Dialog::ID_SEQUENCES_NUMBERING, Dialog::ID_SEQUENCES_LABEL, Dialog::OnUpdateShown)
    EVT_UPDATE_UI_RANGE(Dialog::ID_SEQUENCES_POSITION, Dialog::ID_SEQUENCES_INSERT_BOX, Dialog::OnUpdateShown)
    EVT_UPDATE_UI_RANGE(Dialog::ID_SEQUENCES_BOX_STYLE, Dialog::ID_SEQUENCES_BOX_PARAGRAPH_STYLE, Dialog::OnUpdateBoxStyles)
wxEND_EVENT_TABLE()
    // clang-format on
