/*
 * Builds the clean-up options dialog and keeps its parts in step around one shared, process-wide
 * option table. A row chosen by a click arrives in OnOptionSelected and one found by the search
 * arrives in SelectOption; both then bring up that operation's options and help text. The property
 * editor holds the data of one operation at a time, so a half-typed value is committed before the
 * editor is given other data and before OK checks the table. The table has to be created before
 * the controls, and the list must have it before a search can find anything. OK closes the dialog
 * through the default handler, which runs when OnOK skips the event. A small report dialog is
 * built at the end.
 */
#include "build/cleanup/qbAdvancedDocumentCleanupDialog.h"

#include "build/cleanup/CleanupOptions.h"
#include "build/cleanup/qbDocumentCleanupListBox.h"
#include "framework/tsProjectManager.h"
#include "project/qbModule.h"
#include "richtextutils/wxPropertyEditorCtrl.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wupdlock.h>

wxIMPLEMENT_CLASS(qbAdvancedDocumentCleanupDialog, wxDialog);
wxIMPLEMENT_CLASS(qbDiagnosticsDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(qbAdvancedDocumentCleanupDialog, wxDialog)
    EVT_LISTBOX(qbID_CLEANUP_LIST, qbAdvancedDocumentCleanupDialog::OnOptionSelected)
    EVT_TEXT(qbID_CLEANUP_SEARCH, qbAdvancedDocumentCleanupDialog::OnSearchText)
    EVT_TEXT_ENTER(qbID_CLEANUP_SEARCH, qbAdvancedDocumentCleanupDialog::OnSearchEnter)
    EVT_BUTTON(qbID_CLEANUP_PREVIOUS_MATCH, qbAdvancedDocumentCleanupDialog::OnPrevious)
    EVT_UPDATE_UI(qbID_CLEANUP_PREVIOUS_MATCH, qbAdvancedDocumentCleanupDialog::OnUpdatePrevious)
    EVT_BUTTON(qbID_CLEANUP_NEXT_MATCH, qbAdvancedDocumentCleanupDialog::OnNext)
    EVT_UPDATE_UI(qbID_CLEANUP_NEXT_MATCH, qbAdvancedDocumentCleanupDialog::OnUpdateNext)
    EVT_BUTTON(wxID_HELP, qbAdvancedDocumentCleanupDialog::OnHelp)
    EVT_BUTTON(wxID_OK, qbAdvancedDocumentCleanupDialog::OnOK)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

const int kCleanupHelpTopic = 1221;

} // namespace

// Matches travel through the base helper as decimal row numbers, so row 12 is stored as "12" and
// ShowMatch turns it back into 12. Rows are used rather than titles, so two operations with the
// same title stay distinct. With another kind of target, or a list that has no table yet, an empty
// set is handed on, which replaces the earlier matches.
void qbDocumentCleanupListSearchHelper::FindMatches(wxWindow* target, const wxString& text)
{
    auto* dialog = wxDynamicCast(target, qbAdvancedDocumentCleanupDialog);
    wxArrayString matches;
    if (dialog && dialog->GetList() && dialog->GetList()->GetOptionTable())
        for (int row : qbAdvancedDocumentCleanupDialog::FindMatches(text))
            matches.Add(wxString::Format("%d", row));
    SetMatches(matches, true);
}

// Text that is not a number leaves the selection as it is, and SelectOption drops a row outside
// the table.
void qbDocumentCleanupListSearchHelper::ShowMatch(wxWindow* target, const wxString& item)
{
    long row = -1;
    if (auto* dialog = wxDynamicCast(target, qbAdvancedDocumentCleanupDialog))
        if (item.ToLong(&row))
            dialog->SelectOption(static_cast<int>(row));
}

// The option definitions come first because CreateControls fills in their choices and hands the
// table to the list. SetSizeHints then fits the window to its contents and makes that the smallest
// size, so the size passed in does not decide the opening size.
qbAdvancedDocumentCleanupDialog::qbAdvancedDocumentCleanupDialog(wxWindow* parent, wxWindowID id,
                                                                 const wxString& title,
                                                                 wxRichTextStyleSheet* styleSheet,
                                                                 bool advancedUndo, const wxPoint& position,
                                                                 const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style), m_styleSheet(styleSheet),
      m_advancedUndo(advancedUndo)
{
    CreateCleanupOptionDefinitions();
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

// Tips are on unless a customization object exists and turns them off.
bool qbAdvancedDocumentCleanupDialog::ShowToolTips()
{
    wxUICustomization* customization = wxMessageDialogEx::GetUICustomization();
    return !customization || customization->ShowToolTips();
}

void qbAdvancedDocumentCleanupDialog::CreateControls()
{
    const bool tips = ShowToolTips();
    // Help text always; the tip only as the setting says.
    const auto describe = [tips](wxWindow* window, const wxString& help) {
        window->SetHelpText(help);
        if (tips)
            window->SetToolTip(help);
    };
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const int wrap = ConvertDialogToPixels(wxSize(327, 0)).x;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    // The outer sizer gives only the margin. The inner one is kept as a member because
    // ShowOptionProperties shows and hides the editor through it.
    m_innerSizer = new wxBoxSizer(wxVERTICAL);
    outer->Add(m_innerSizer, 1, wxEXPAND | wxALL, border);

    auto* heading = new wxStaticText(this, wxID_STATIC, _("Formatting Cleanup"));
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    heading->SetFont(bold);
    m_innerSizer->Add(heading, 0, wxALL, border);
    auto* intro = new wxStaticText(this, wxID_STATIC, _("Choose the kinds of formatting that Quobe will clean up."));
    intro->Wrap(wrap);
    m_innerSizer->Add(intro, 0, wxLEFT | wxRIGHT | wxTOP, border);
    auto* note = new wxStaticText(this, wxID_STATIC,
                                  _("Note that this operation cannot be undone, so you are advised to make a copy "
                                    "of your Quobe project first, or enable 'Advanced Undo' in "
                                    "Preferences/Advanced."));
    note->Wrap(wrap);
    m_innerSizer->Add(note, 0, wxALL, border);
    // A sizer skips hidden windows when it lays out, so with advanced undo on the note leaves no
    // gap.
    note->Show(!m_advancedUndo);
    auto* more = new wxStaticText(
        this, wxID_STATIC, _("Click on Help for more information about each of the following options."));
    more->Wrap(wrap);
    m_innerSizer->Add(more, 0, wxLEFT | wxRIGHT | wxTOP, border);

    m_list = new qbDocumentCleanupListBox(this, qbID_CLEANUP_LIST, wxDefaultPosition,
                                          ConvertDialogToPixels(wxSize(333, 150)));
    m_innerSizer->Add(m_list, 1, wxEXPAND | wxALL, border);

    m_properties = new wxPropertyEditorCtrl(this, qbID_CLEANUP_OPTIONS, wxDefaultPosition,
                                            ConvertDialogToPixels(wxSize(267, 60)));
    if (tips)
        m_properties->SetToolTip(_("Properties for the selected item."));
    m_innerSizer->Add(m_properties, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);
    // Hidden until an operation with options is selected, so the opening size is worked out
    // without it. When it appears, the list, the one item here with a stretch factor, gives up the
    // height.
    m_properties->Hide();
    m_properties->Bind(wxEVT_COMMAND_PROPERTY_EDITOR_CHANGED, &qbAdvancedDocumentCleanupDialog::OnPropertyChanged,
                       this);
    m_properties->Bind(wxEVT_COMMAND_PROPERTY_EDITOR_SELECTED,
                       &qbAdvancedDocumentCleanupDialog::OnPropertySelected, this);

    // Shared by three kinds of text: the opening hint, the help of the selected operation and the
    // help of the selected property. Each replaces the one before.
    m_description = new wxTextCtrl(this, qbID_CLEANUP_DESCRIPTION, wxString(), wxDefaultPosition,
                                   wxSize(-1, ConvertDialogToPixels(wxSize(0, 32)).y),
                                   wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxTE_WORDWRAP);
    m_description->SetValue(_("Select the cleanup operations to perform. Type to search, and press Enter to "
                              "cycle through matches."));
    if (tips)
        m_description->SetToolTip(_("Describes the selected item or property."));
    m_innerSizer->Add(m_description, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);

    auto* searchRow = new wxBoxSizer(wxHORIZONTAL);
    m_innerSizer->Add(searchRow, 0, wxEXPAND);
    // wxTE_PROCESS_ENTER makes Enter arrive as a text event for OnSearchEnter; without it Enter
    // could press the default button instead of moving to the next match.
    m_search = new wxTextCtrl(this, qbID_CLEANUP_SEARCH, wxString(), wxDefaultPosition,
                              wxSize(ConvertDialogToPixels(wxSize(133, 0)).x, -1), wxTE_PROCESS_ENTER);
    describe(m_search, _("Searches for an item."));
    searchRow->Add(m_search, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    const wxSize arrow = FromDIP(wxSize(16, 16));
    auto* previous = new wxBitmapButton(this, qbID_CLEANUP_PREVIOUS_MATCH,
                                        wxArtProvider::GetBitmapBundle(wxART_GO_BACK, wxART_BUTTON, arrow));
    describe(previous, _("Shows the previous search result."));
    searchRow->Add(previous, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* next = new wxBitmapButton(this, qbID_CLEANUP_NEXT_MATCH,
                                    wxArtProvider::GetBitmapBundle(wxART_GO_FORWARD, wxART_BUTTON, arrow));
    describe(next, _("Shows the next search result."));
    searchRow->Add(next, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    wxStdDialogButtonSizerEx* buttons = wxCreateStdDialogButtonSizerEx(this, wxOK | wxCANCEL | wxHELP);
    m_innerSizer->Add(buttons, 0, wxEXPAND | wxALL, border);
    // The buttons are made by the sizer helper, so they are looked up by their standard ids, and
    // one that is not there is passed over.
    if (wxWindow* cancel = FindWindow(wxID_CANCEL))
        describe(cancel, _("Cancels the cleanup operation."));
    if (wxWindow* help = FindWindow(wxID_HELP))
        describe(help, _("Shows help on this dialog."));
    if (wxWindow* ok = FindWindow(wxID_OK)) {
        describe(ok, _("Apply cleanup to the whole book."));
        ok->SetFocus();
    }

    // Whatever caption the caller gave, the window is called after what it does.
    SetTitle(_("Formatting Cleanup"));
    // The choices are set up from the style sheet before the list and the editor present the
    // options.
    InitCleanupOptionChoices(m_styleSheet);
    m_list->SetOptionTable(&CleanupOptionTable());
    m_list->RefreshOptions();
    // The helper casts its target back to this dialog class in FindMatches and ShowMatch, so the
    // target has to be the dialog itself and not the list.
    m_searchHelper.SetTarget(this);
    m_searchHelper.SetSearchCtrl(m_search);
    // This later call wins over the focus given to OK above, so the user can type a search
    // straight away.
    m_search->SetFocus();
}

// Both sides are lowered before the comparison: "TAB" becomes "tab" and finds a title such as
// "Remove Tabs"; if that is row 4, the result holds 4. Empty text returns early because an empty
// string is contained in every title and would match the whole table.
std::vector<int> qbAdvancedDocumentCleanupDialog::FindMatches(const wxString& text)
{
    std::vector<int> matches;
    if (text.empty())
        return matches;
    const wxString wanted = text.Lower();
    const qbDocumentCleanupOptionTable& table = CleanupOptionTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].GetTitle().Lower().Contains(wanted))
            matches.push_back(static_cast<int>(i));
    return matches;
}

// Shows the options and the help itself, so a selection made by the search does not depend on the
// list sending an event to OnOptionSelected.
void qbAdvancedDocumentCleanupDialog::SelectOption(int index)
{
    if (index < 0 || index >= static_cast<int>(CleanupOptionTable().size()))
        return;
    m_list->SetSelection(index);
    ShowOptionProperties(index);
    ShowOptionDescription(index);
}

// The row is read from the list rather than from the event. When nothing is selected, the editor
// and the description keep what they last showed.
void qbAdvancedDocumentCleanupDialog::OnOptionSelected(wxCommandEvent&)
{
    const int index = m_list->GetSelection();
    if (index < 0 || index >= static_cast<int>(CleanupOptionTable().size()))
        return;
    ShowOptionProperties(index);
    ShowOptionDescription(index);
}

void qbAdvancedDocumentCleanupDialog::OnSearchText(wxCommandEvent&)
{
    m_searchHelper.Search();
}

// Enter uses the wrapping step, while the arrow buttons use the plain Next and Previous and are
// updated by the helper through the update events.
void qbAdvancedDocumentCleanupDialog::OnSearchEnter(wxCommandEvent&)
{
    m_searchHelper.NextWrapping();
}

void qbAdvancedDocumentCleanupDialog::OnPrevious(wxCommandEvent&)
{
    m_searchHelper.Previous();
}

void qbAdvancedDocumentCleanupDialog::OnUpdatePrevious(wxUpdateUIEvent& event)
{
    m_searchHelper.UpdatePreviousUI(event);
}

void qbAdvancedDocumentCleanupDialog::OnNext(wxCommandEvent&)
{
    m_searchHelper.Next();
}

void qbAdvancedDocumentCleanupDialog::OnUpdateNext(wxUpdateUIEvent& event)
{
    m_searchHelper.UpdateNextUI(event);
}

void qbAdvancedDocumentCleanupDialog::OnHelp(wxCommandEvent&)
{
    qbModule::ShowHelpTopic(wxString::Format("%d", kCleanupHelpTopic), this);
}

void qbAdvancedDocumentCleanupDialog::OnPropertyChanged(wxPropertyEditorCtrlEvent&)
{
    // A switched-on operation shows its options under its title.
    if (m_list->GetSelection() >= 0 && m_list->GetSelection() < static_cast<int>(m_list->GetItemCount()))
        m_list->RefreshAll();
}

// The property's help takes the place of the operation's help until an operation is selected
// again. An event without a property changes nothing.
void qbAdvancedDocumentCleanupDialog::OnPropertySelected(wxPropertyEditorCtrlEvent& event)
{
    if (tlProperty* property = event.GetProperty())
        m_description->SetValue(property->GetHelp());
}

// A negative index or an unknown operation clears the text.
void qbAdvancedDocumentCleanupDialog::ShowOptionDescription(int index)
{
    const qbDocumentCleanupOptionDefinition* option = index < 0 ? nullptr : GetCleanupOption(index);
    m_description->SetValue(option ? option->GetHelpText() : wxString());
}

// Moves the editor from one operation's data to another's. From an operation with options to
// another with options, the data is swapped; to one without, the editor is emptied and hidden;
// between two without, nothing changes and the layout is skipped. Whether the editor holds data
// also tells whether it is in use, so the data and the visibility must change together.
void qbAdvancedDocumentCleanupDialog::ShowOptionProperties(int index)
{
    qbDocumentCleanupOptionDefinition* option = index < 0 ? nullptr : GetCleanupOption(index);
    // No window is drawn at an in-between size while the editor changes.
    wxWindowUpdateLocker frozen(this);
    if (option && option->HasProperties()) {
        // The pending edit belongs to the operation being left, so it is committed while the
        // editor still points at that operation's data.
        if (m_properties->GetData())
            m_properties->CommitPendingEdit();
        m_properties->SetData(&option->GetData());
        m_innerSizer->Show(m_properties, true);
    } else if (m_properties->GetData()) {
        // Committed before the data is taken away, as afterwards there would be nothing to write
        // the typed value to.
        m_properties->CommitPendingEdit();
        m_properties->SetData(nullptr);
        m_innerSizer->Show(m_properties, false);
    } else {
        return;
    }
    // Showing or hiding an item in a sizer does not move the others; the space is shared out again
    // here, while drawing is still held back.
    Layout();
}

// Skipping the event lets wxDialog's own OK handling close the dialog; returning without skipping
// keeps it open with the user's choices in place.
void qbAdvancedDocumentCleanupDialog::OnOK(wxCommandEvent& event)
{
    // Validation and the run read the table and not the editor, so a value still being typed has
    // to reach the table first.
    if (m_properties->GetData())
        m_properties->CommitPendingEdit();
    // With nothing switched on there is nothing to validate or confirm, so the dialog closes
    // without a question.
    if (NoCleanupOperationEnabled()) {
        event.Skip();
        return;
    }
    wxString message;
    // The temporary dialog object is used just for its validation, which supplies the message
    // shown when the options are refused.
    if (!qbDocumentCleanupDialog().ValidateOptions(message)) {
        tsProjectManager::Prompt(message, wxTheApp->GetAppDisplayName(), wxOK | wxICON_INFORMATION, this);
        return;
    }
    wxString question = _("Are you sure you want to clean up the book?");
    if (!m_advancedUndo)
        question += "\n" + _("You cannot undo this operation.");
    // Any answer other than Yes leaves the dialog open.
    if (tsProjectManager::Prompt(question, _("Confirm Cleanup"), wxYES_NO | wxICON_QUESTION, this) == wxYES)
        event.Skip();
}

// SetSizerAndFit sizes the window to its contents at the end, so the text field's 460 by 240
// minimum, not the size argument, decides how large the dialog opens.
qbDiagnosticsDialog::qbDiagnosticsDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxString& label, const wxString& text, const wxSize& size)
    : wxDialog(parent, id, title, wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, label), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    // Lines are not wrapped, so each line of the report stays on one line and long ones are
    // scrolled.
    auto* report = new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, FromDIP(wxSize(460, 240)),
                                  wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    column->Add(report, 1, wxEXPAND | wxALL, 8);
    column->Add(CreateSeparatedButtonSizer(wxOK), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(column);
}
