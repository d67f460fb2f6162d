/*
 * Lets the user tick which custom messages of a compilation should become exceptions, and pick the
 * preset library and the matching options for them. SetMessages filters and copies the messages,
 * the transfer to the window builds the check list and the library box from them, and
 * GetCheckedIndices gives the ticked rows afterwards. SetMessages has to come before that
 * transfer, since nothing else fills the list. The dialog itself adds no exception; it only holds
 * the choices.
 */
#include "project/wxRichTextAdvancedFindBulkExceptionDialog.h"

#include "foundation/SystemColours.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "ui/wxHtmlCheckListBox.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

// Shared by all instances. While the pointer is null, tooltips are on and help is off; a help id
// of -1 also turns help off.
wxUICustomization* wxRichTextAdvancedFindBulkExceptionDialog::sm_uiCustomization = nullptr;
int wxRichTextAdvancedFindBulkExceptionDialog::sm_helpId = -1;

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextAdvancedFindBulkExceptionDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextAdvancedFindBulkExceptionDialog, wxDialog)
    EVT_COMBOBOX(ID_BULK_EXCEPTION_LIBRARY, wxRichTextAdvancedFindBulkExceptionDialog::OnLibrary)
    EVT_BUTTON(ID_BULK_EXCEPTION_CHECK_ALL, wxRichTextAdvancedFindBulkExceptionDialog::OnCheckAll)
    EVT_BUTTON(ID_BULK_EXCEPTION_CLEAR_ALL, wxRichTextAdvancedFindBulkExceptionDialog::OnClearAll)
    EVT_BUTTON(wxID_HELP, wxRichTextAdvancedFindBulkExceptionDialog::OnHelp)
    EVT_UPDATE_UI(wxID_HELP, wxRichTextAdvancedFindBulkExceptionDialog::OnUpdateHelp)
wxEND_EVENT_TABLE()
// clang-format on

wxRichTextAdvancedFindBulkExceptionDialog::wxRichTextAdvancedFindBulkExceptionDialog(
    wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool wxRichTextAdvancedFindBulkExceptionDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                       const wxPoint& pos, const wxSize& size, long style)
{
    // The extra styles go in before the window exists because the context help button has to be
    // known at creation. Recursive validation lets the transfers reach controls nested in child
    // windows, and blocking events keeps the dialog's command events from travelling on to its
    // parent.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    // Fits the dialog to its contents and makes that the smallest size, so centring comes after
    // it, once the final size is known.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

bool wxRichTextAdvancedFindBulkExceptionDialog::ShowToolTips()
{
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

// Replaces the earlier messages with the dialog's own copies, leaving out null pointers and those
// custom neither by severity nor by source. Row numbers count the kept messages: from custom,
// other, custom, the third one becomes row 1.
void wxRichTextAdvancedFindBulkExceptionDialog::SetMessages(const std::vector<const ebEpubError*>& messages)
{
    m_messages.clear();
    for (const ebEpubError* message : messages) {
        // A check may report at any level: its source says what it is.
        if (message && (message->GetSeverity() == ebEpubError::Custom ||
                        message->GetSource() == ebEpubError::SourceCustom))
            m_messages.push_back(std::make_unique<ebEpubError>(*message));
    }
}

void wxRichTextAdvancedFindBulkExceptionDialog::CreateControls()
{
    // Dialog units follow the font: a horizontal unit is a quarter of the average character width,
    // so 3 units are 6 pixels when that width is 8.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto dialogUnits = [this](int x, int y) { return ConvertDialogToPixels(wxSize(x, y)); };
    const auto help = MakeHelpTextSetter(ShowToolTips());
    auto* column = MakeDialogColumn(this, border);

    auto* intro = new wxStaticText(
        this, wxID_STATIC,
        _("This adds exceptions so that these matches will not be shown again during compilation.\n\nPlease "
          "ensure that you have not made significant edits since the last time you compiled, so that the text is "
          "in sync with the errors. Otherwise the wrong exception text may be used. If in doubt, compile again "
          "before using this feature.\n\nThe exceptions will be added to the preset library that you specify. If "
          "you wish to add to a project or global preset that is not shown, please close the dialog and create a "
          "new preset library via Project Properties/Find && Replace or Preferences/Find && Replace."));
    // Without wrapping, the long paragraphs would stretch the dialog to their full width; 300
    // units are about 75 average characters.
    intro->Wrap(dialogUnits(300, 0).x);
    column->Add(intro, 0, wxALIGN_LEFT | wxALL, border);

    column->Add(new wxStaticText(this, wxID_STATIC, _("&Preset library:")), 0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP,
                border);
    m_libraryCtrl = new wxComboBox(this, ID_BULK_EXCEPTION_LIBRARY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                   nullptr, wxCB_READONLY);
    help(m_libraryCtrl, _("The preset library to use."));
    column->Add(m_libraryCtrl, 0, wxGROW | wxALL, border);

    column->Add(new wxStaticText(this, wxID_STATIC, _("&Matches:")), 0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP,
                border);
    auto* matchRow = new wxBoxSizer(wxHORIZONTAL);
    // Proportion 1 gives this row the spare height when the dialog is enlarged; the other rows
    // added here keep theirs.
    column->Add(matchRow, 1, wxGROW, 0);
    m_matchList = new wxHtmlCheckListBox(this, ID_BULK_EXCEPTION_MATCHES, wxDefaultPosition, dialogUnits(180, 160),
                                         GetDefaultBorderStyle());
    matchRow->Add(m_matchList, 1, wxGROW | wxALL, border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    matchRow->Add(buttons, 0, wxALIGN_TOP, 0);
    auto* checkAll = new wxButton(this, ID_BULK_EXCEPTION_CHECK_ALL, _("Check &All"));
    help(checkAll, _("Click to check all selections."));
    buttons->Add(checkAll, 0, wxGROW | wxALL, border);
    auto* clearAll = new wxButton(this, ID_BULK_EXCEPTION_CLEAR_ALL, _("C&lear All"));
    help(clearAll, _("Click to clear all selections."));
    buttons->Add(clearAll, 0, wxGROW | wxALL, border);

    m_matchCaseCtrl = new wxCheckBox(this, ID_BULK_EXCEPTION_MATCH_CASE, _("&Match case"));
    help(m_matchCaseCtrl, _("Check to match case."));
    column->Add(m_matchCaseCtrl, 0, wxALIGN_LEFT | wxALL, border);
    m_wholeParagraphCtrl =
        new wxCheckBox(this, ID_BULK_EXCEPTION_WHOLE_PARAGRAPH, _("&Exception text is whole paragraph"));
    help(m_wholeParagraphCtrl, _("Check to match against the whole paragraph."));
    column->Add(m_wholeParagraphCtrl, 0, wxALIGN_LEFT | wxALL, border);

    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, border);
    column->Add(wxMakeOkCancelHelpRow(this, _("Cancels this operation."), help), 0, wxGROW | wxALL, border);

    // The validators hold the addresses of the two members and copy values on each transfer. The
    // members therefore change only when data is transferred out of the window, not at each click.
    m_matchCaseCtrl->SetValidator(wxGenericValidator(&m_matchCase));
    m_wholeParagraphCtrl->SetValidator(wxGenericValidator(&m_wholeParagraph));
}

// The base call loads the two check boxes through their validators. The match list is then rebuilt
// from m_messages in the same order, so that a row number is also an index into m_messages;
// another transfer drops the ticks the user made.
bool wxRichTextAdvancedFindBulkExceptionDialog::TransferDataToWindow()
{
    wxDialog::TransferDataToWindow();
    m_matchList->Freeze();
    m_matchList->Clear();
    // Where the match was found, on the second line, tells two matches of one text apart.
    for (const auto& message : m_messages)
        m_matchList->AddItem(message->GetText(), wxString(), message->GetExtraText(), true);
    m_matchList->Thaw();

    // The flag makes OnLibrary ignore selection events that arrive while the box is being filled,
    // so they can't overwrite m_library. The source gets the previous library and its answer
    // replaces it; without a source the library becomes null.
    m_updating = true;
    m_library = m_source ? m_source->FillLibraryControl(m_libraryCtrl, m_library) : nullptr;
    m_updating = false;
    return true;
}

// Only the check boxes are moved here. The library is already kept up to date by OnLibrary, and
// the ticks are read from the list itself when asked for.
bool wxRichTextAdvancedFindBulkExceptionDialog::TransferDataFromWindow()
{
    return wxDialog::TransferDataFromWindow();
}

// Gives row numbers in the order the list control reports them, or nothing when the controls have
// not been created. With rows 0 and 2 ticked the result holds 0 and 2, which index the filtered
// messages, not those passed to SetMessages.
std::vector<size_t> wxRichTextAdvancedFindBulkExceptionDialog::GetCheckedIndices() const
{
    std::vector<size_t> checked;
    if (!m_matchList)
        return checked;
    wxArrayInt indexes;
    m_matchList->GetCheckedItems(indexes);
    for (int index : indexes)
        checked.push_back(static_cast<size_t>(index));
    return checked;
}

void wxRichTextAdvancedFindBulkExceptionDialog::CheckEvery(bool check)
{
    if (check)
        m_matchList->CheckAll();
    else
        m_matchList->UncheckAll();
}

void wxRichTextAdvancedFindBulkExceptionDialog::OnLibrary(wxCommandEvent& WXUNUSED(event))
{
    // The position goes back to the source that filled the box, so the box has to keep the order
    // it was given. With no selection the earlier library stays.
    const int selection = m_libraryCtrl->GetSelection();
    if (!m_updating && m_source && selection != wxNOT_FOUND)
        m_library = m_source->GetLibraryAtFlatIndex(selection);
}

void wxRichTextAdvancedFindBulkExceptionDialog::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    if (sm_uiCustomization && sm_helpId != -1)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

void wxRichTextAdvancedFindBulkExceptionDialog::OnUpdateHelp(wxUpdateUIEvent& event)
{
    // Uses the same condition as OnHelp, so the button is enabled exactly when a click would call
    // ShowHelp.
    event.Enable(sm_uiCustomization && sm_helpId != -1);
}
