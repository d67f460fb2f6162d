/*
 * Builds the page's controls and links them to one set of property data. LoadFromObject fills that
 * data, TransferDataToWindow hands it to the grid, and the grid's events come back to refresh the
 * help text and the choice lists of other rows. The search runs in two steps: FindMatches stores
 * the matching labels and a current index, then SelectMatch shows one of them. Typing, Enter, the
 * two buttons and the timer all work on that stored pair. Controls must exist before data is
 * transferred, and the heading style must be chosen before the page is created.
 */
#include "richtextutils/wxRichTextObjectPropertiesPage.h"

#include "foundation/ArtBitmapSet.h"
#include "richtextutils/NavigationArrows.h"
#include "richtextutils/wxPropertyEditorCtrl.h"
#include "richtextutils/wxRichTextHTMLPropertyDescription.h"
#include "ui/wxFixedSearchCtrl.h"

#include <wx/accel.h>
#include <wx/bookctrl.h>
#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextObjectPropertiesPage, wxRichTextDialogPage);
IMPLEMENT_HELP_PROVISION(wxRichTextObjectPropertiesPage)

bool wxRichTextObjectPropertiesPage::sm_boldHeading = false;

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextObjectPropertiesPage, wxRichTextDialogPage)
    EVT_MENU(wxRichTextObjectPropertiesPage::ID_FIND, wxRichTextObjectPropertiesPage::OnFind)
    EVT_TEXT(wxRichTextObjectPropertiesPage::ID_SEARCH, wxRichTextObjectPropertiesPage::OnSearchText)
    EVT_TEXT_ENTER(wxRichTextObjectPropertiesPage::ID_SEARCH, wxRichTextObjectPropertiesPage::OnSearchEnter)
    // The native search field reports Enter as a search.
    EVT_SEARCH(wxRichTextObjectPropertiesPage::ID_SEARCH, wxRichTextObjectPropertiesPage::OnSearchEnter)
    EVT_BUTTON(wxRichTextObjectPropertiesPage::ID_PREVIOUS, wxRichTextObjectPropertiesPage::OnPrevious)
    EVT_BUTTON(wxRichTextObjectPropertiesPage::ID_NEXT, wxRichTextObjectPropertiesPage::OnNext)
    EVT_UPDATE_UI(wxRichTextObjectPropertiesPage::ID_PREVIOUS, wxRichTextObjectPropertiesPage::OnUpdatePrevious)
    EVT_UPDATE_UI(wxRichTextObjectPropertiesPage::ID_NEXT, wxRichTextObjectPropertiesPage::OnUpdateNext)
wxEND_EVENT_TABLE()
// clang-format on

wxRichTextObjectPropertiesPage::wxRichTextObjectPropertiesPage(wxWindow* parent, wxWindowID id,
                                                               const wxPoint& pos, const wxSize& size, long style)
{
    // The result of Create is dropped here; code that needs to know about a failure uses the
    // default constructor and calls Create itself.
    Create(parent, id, pos, size, style);
}

// CreateControls installs the sizer, so it has to run before the size hints are taken from it.
// When the base class fails, no controls are made and the member pointers stay null.
bool wxRichTextObjectPropertiesPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                            const wxSize& size, long style)
{
    if (!wxRichTextDialogPage::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

// A function-local static handed out by reference: FindMatches writes through it and
// TransferDataToWindow reads it back, which is how a page opened later starts with the previous
// search.
wxString& wxRichTextObjectPropertiesPage::LastSearchText()
{
    static wxString text;
    return text;
}

void wxRichTextObjectPropertiesPage::CreateControls()
{
    // Sizes are given in dialog units and converted to pixels, so borders and control heights
    // follow the dialog's font.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    // Both heading rows are built, and one of them is hidden at the end of this method. Changing
    // sm_boldHeading later has no effect on a page that already exists.
    m_plainHeading = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_plainHeading, 0, wxEXPAND);
    m_plainHeading->Add(new wxStaticText(this, wxID_STATIC, _("Advanced properties")), 0,
                        wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_boldHeading = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_boldHeading, 0, wxEXPAND);
    auto* boldLabel = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    boldLabel->SetFont(bold);
    // Sized for the bold face: the toolkit may still measure the face it was made with.
    boldLabel->SetLabel(_("Advanced properties"));
    boldLabel->SetMinSize(boldLabel->GetTextExtent(boldLabel->GetLabel()));
    m_boldHeading->Add(boldLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_boldHeading->Add(new wxStaticLine(this, wxID_STATIC), 1, wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_editor = new wxPropertyEditorCtrl(this, ID_PROPERTY_EDITOR, wxDefaultPosition,
                                        ConvertDialogToPixels(wxSize(213, 123)),
                                        wxBORDER_NONE | wxTAB_TRAVERSAL | wxPROPERTY_EDITOR_CATEGORISED |
                                            wxPROPERTY_EDITOR_COMPACT);
    top->Add(m_editor, 1, wxEXPAND);
    // The handlers are bound on the grid itself but run on this page, so the grid's events need no
    // entry in the event table.
    m_editor->Bind(wxEVT_COMMAND_PROPERTY_EDITOR_SELECTED, &wxRichTextObjectPropertiesPage::OnPropertySelected,
                   this);
    m_editor->Bind(wxEVT_COMMAND_PROPERTY_EDITOR_CHANGED, &wxRichTextObjectPropertiesPage::OnPropertyChanged,
                   this);

    m_helpText = new wxTextCtrl(this, ID_HELP_TEXT, wxEmptyString, wxDefaultPosition,
                                wxSize(-1, ConvertDialogToPixels(wxSize(0, 31)).y),
                                wxTE_READONLY | wxTE_MULTILINE | wxTE_RICH);
    top->Add(m_helpText, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);

    auto* searchRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(searchRow, 0, wxEXPAND);
    // wxTE_PROCESS_ENTER makes a text field report Enter as an event instead of leaving the key to
    // the dialog's default button.
    m_searchCtrl = new wxFixedSearchCtrl(this, ID_SEARCH, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                         wxTE_PROCESS_ENTER);
    m_searchCtrl->SetToolTip(_("Searches for a property."));
    searchRow->Add(m_searchCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_previousButton = new wxBitmapButtonEx(this, ID_PREVIOUS, NavigationBitmap(false));
    m_previousButton->SetToolTip(_("Shows the previous search result."));
    searchRow->Add(m_previousButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, border);
    m_nextButton = new wxBitmapButtonEx(this, ID_NEXT, NavigationBitmap(true));
    m_nextButton->SetToolTip(_("Shows the next search result."));
    searchRow->Add(m_nextButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, border);

    top->Show(sm_boldHeading ? m_plainHeading : m_boldHeading, false);

    // SetOwner settles the timer's id, so it must come before GetId; the binding is then limited
    // to this timer. The handler reads m_currentMatch when the timer fires, not when it was
    // started, and a value of -1 makes SelectMatch do nothing.
    m_selectTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { SelectMatch(m_currentMatch, false); },
         m_selectTimer.GetId());

    wxAcceleratorEntry find(wxACCEL_CTRL, 'F', ID_FIND);
    // Ctrl+F arrives as a menu command with ID_FIND and ends in OnFind. The table copies its
    // entries, so a local entry is enough.
    SetAcceleratorTable(wxAcceleratorTable(1, &find));
}

// Fills a temporary set first and then replaces the contents of m_propertyData, which stays the
// same object throughout. The grid is not updated here: TransferDataToWindow must follow for the
// new rows and the read-only state to reach it.
void wxRichTextObjectPropertiesPage::LoadFromObject(const wxRichTextObject* object,
                                                    const wxArrayString& groupPatterns,
                                                    const wxRichTextCtrl* control)
{
    wxRichTextHTMLPropertyData filled;
    filled.SetGroupPatterns(groupPatterns);
    // A new object has every row, empty.
    filled.FillFromProperties(object ? object->GetProperties() : wxRichTextProperties(),
                              wxRichTextHTMLPropertyData::AllKinds);
    m_propertyData.GetProperties().Clear();
    m_propertyData.GetProperties().Copy(filled.GetProperties());
    m_propertyData.SetGroupPatterns(groupPatterns);
    m_objectProperties = object ? object->GetProperties() : wxRichTextProperties();
    m_readOnly = control && !control->IsEditable();
}

// The read-only state and the context are set before the grid gets the data. Outside a formatting
// dialog the context is null.
bool wxRichTextObjectPropertiesPage::TransferDataToWindow()
{
    m_editor->SetReadOnly(m_readOnly);
    wxRichTextFormattingDialog* dialog = wxRichTextFormattingDialog::GetDialog(this);
    m_propertyData.SetContext(dialog ? dialog->GetObject() : nullptr);
    m_editor->SetData(&m_propertyData);
    wxRichTextDialogPage::TransferDataToWindow();

    if (!LastSearchText().empty()) {
        // ChangeValue sends no text event, so OnSearchText does not run and the search is started
        // directly, without the typing delay.
        m_searchCtrl->ChangeValue(LastSearchText());
        Search();
    }
    // The grid takes the focus only when this page is the one showing in its book; a page in the
    // background must not pull the focus away from the visible one. A parent that is not a book
    // control gives null and skips this step.
    auto* book = wxDynamicCast(GetParent(), wxBookCtrlBase);
    if (book && book->GetCurrentPage() == this && !m_matches.IsEmpty())
        SelectMatch(0, true);
    return true;
}

bool wxRichTextObjectPropertiesPage::TransferDataFromWindow()
{
    wxRichTextDialogPage::TransferDataFromWindow();
    // Asks the grid to commit an edit still in progress, so that the dialog reads it from
    // m_propertyData. Nothing is written to the edited object here.
    m_editor->CommitPendingEdit();
    return true;
}

void wxRichTextObjectPropertiesPage::Search()
{
    FindMatches();
    if (!m_matches.IsEmpty())
        SelectMatch(0, false);
}

// Leaves m_currentMatch at -1 when nothing matches and at 0 otherwise; the handlers below rely on
// this. Matches are kept as labels in the order of the property list.
void wxRichTextObjectPropertiesPage::FindMatches()
{
    m_matches.Clear();
    m_currentMatch = -1;
    const wxString text = m_searchCtrl->GetValue().Lower();
    // Stored before the test for empty text, so clearing the field also clears the remembered
    // search.
    LastSearchText() = text;
    // An empty text is contained in any label, so without this return clearing the field would
    // match all rows.
    if (text.empty())
        return;
    const wxList& properties = m_propertyData.GetProperties().GetList();
    for (wxList::compatibility_iterator node = properties.GetFirst(); node; node = node->GetNext()) {
        const auto* property = static_cast<const tlProperty*>(node->GetData());
        const wxString label = property->GetDisplayName();
        // Both sides are in lower case, so "COL" finds "Background color". The second test lets a
        // label with a wildcard match a concrete name: typing "data-id" would find a label
        // "data-*".
        const wxString lowered = label.Lower();
        // The label is the pattern: wildcards typed into the field are taken literally.
        if (lowered.Contains(text) || text.Matches(lowered))
            m_matches.Add(label);
    }
    if (!m_matches.IsEmpty())
        m_currentMatch = 0;
}

// An index outside the list is ignored and leaves the current match alone: with three matches 0 to
// 2 are accepted. Callers may therefore pass the -1 of an empty search.
void wxRichTextObjectPropertiesPage::SelectMatch(int index, bool focus)
{
    if (index < 0 || index >= static_cast<int>(m_matches.GetCount()))
        return;
    m_currentMatch = index;
    m_editor->SelectProperty(m_matches[static_cast<size_t>(index)], focus);
    // The grid tells only of the user's own selections.
    ShowHelpFor(m_matches[static_cast<size_t>(index)]);
}

// The lookup goes by label, the same text that the matches hold. A row without help clears the
// field, so the help of the previous row does not stay behind.
void wxRichTextObjectPropertiesPage::ShowHelpFor(const wxString& displayName)
{
    const tlProperty* property = m_propertyData.GetProperties().FindByDisplayName(displayName);
    if (property && !property->GetHelp().empty())
        m_helpText->SetValue(wxGetTranslation(property->GetHelp()));
    else
        m_helpText->Clear();
}

// Runs after a value changed and asks the registry again for the choices of the other rows, given
// the page's current values and the object's own properties. Without a current registry or a
// changed property nothing happens.
void wxRichTextObjectPropertiesPage::RefreshDependentChoices(tlProperty* changed)
{
    wxRichTextHTMLPropertyDescriptionRegistry* registry = wxRichTextHTMLPropertyDescriptionRegistry::GetCurrent();
    if (!registry || !changed)
        return;
    const wxList& properties = m_propertyData.GetProperties().GetList();
    for (wxList::compatibility_iterator node = properties.GetFirst(); node; node = node->GetNext()) {
        auto* property = static_cast<tlProperty*>(node->GetData());
        if (property->GetName() == changed->GetName())
            continue;
        wxArrayString choices;
        // A false answer means no dynamic choices for this row, which then keeps the list it has.
        if (!registry->GetDynamicChoices(m_propertyData.GetProperties(), &m_objectProperties,
                                         property->GetName(), choices))
            continue;
        // The new choices must be in the property before its row is refreshed.
        property->SetChoices(choices);
        m_editor->RefreshProperty(property);
    }
}

void wxRichTextObjectPropertiesPage::OnPropertySelected(wxPropertyEditorCtrlEvent& event)
{
    ShowHelpFor(event.GetPropertyName());
}

void wxRichTextObjectPropertiesPage::OnPropertyChanged(wxPropertyEditorCtrlEvent& event)
{
    RefreshDependentChoices(event.GetProperty());
}

void wxRichTextObjectPropertiesPage::OnFind(wxCommandEvent&)
{
    m_searchCtrl->SetFocus();
}

void wxRichTextObjectPropertiesPage::OnSearchText(wxCommandEvent&)
{
    // The first letter typed gives the native search field its clear icon, which the toolkit places
    // at its next layout; selecting a row repaints the page at once (the grid insists on it), and
    // done from here it would draw the icon before it has a place. The matches are known at once;
    // the row follows when the typing pauses.
    FindMatches();
    // Starting a running timer restarts it, so each keystroke puts the selection off by another
    // 150 ms and only the last one leads to it.
    m_selectTimer.StartOnce(150);
}

void wxRichTextObjectPropertiesPage::OnSearchEnter(wxCommandEvent&)
{
    // Enter selects at once; a selection still waiting on the timer would otherwise repeat it
    // afterwards without the focus.
    m_selectTimer.Stop();
    m_editor->SetFocus();
    if (m_currentMatch != -1)
        SelectMatch(m_currentMatch, true);
}

void wxRichTextObjectPropertiesPage::OnPrevious(wxCommandEvent&)
{
    if (m_currentMatch > 0)
        SelectMatch(m_currentMatch - 1, true);
}

void wxRichTextObjectPropertiesPage::OnNext(wxCommandEvent&)
{
    // The count is cast before 1 is subtracted: for an empty list this gives -1 < -1, which is
    // false, while the unsigned count would wrap round to a huge number. The last match is the
    // end; stepping does not go back to the first.
    if (m_currentMatch < static_cast<int>(m_matches.GetCount()) - 1)
        SelectMatch(m_currentMatch + 1, true);
}

// Uses the same condition as OnPrevious, as OnUpdateNext does with OnNext; each pair must be
// changed together, or a button would be enabled and do nothing.
void wxRichTextObjectPropertiesPage::OnUpdatePrevious(wxUpdateUIEvent& event)
{
    event.Enable(m_currentMatch > 0);
}

void wxRichTextObjectPropertiesPage::OnUpdateNext(wxUpdateUIEvent& event)
{
    event.Enable(m_currentMatch < static_cast<int>(m_matches.GetCount()) - 1);
}
