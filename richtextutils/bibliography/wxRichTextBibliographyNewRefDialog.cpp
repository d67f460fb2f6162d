/*
 * Builds a dialog that yields a set of citation fields, either from a typed short name or from a
 * row picked out of the settings' databases. Create lays out the controls, and
 * TransferDataToWindow fills them, so the settings must be supplied before the dialog is shown.
 * The entry list stores no text: it asks the attached database for every cell, which makes list
 * row, database index and column number interchangeable throughout. OK passes through GetRefusal
 * before the dialog may close. Afterwards GetProperties reads the controls directly, so it has to
 * be called while the dialog still exists.
 */
#include "richtextutils/bibliography/wxRichTextBibliographyNewRefDialog.h"

#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "richtextutils/bibliography/wxRichTextBibRefDB.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Shared by all instances and not deleted here. CreateControls consults it once through
// ShowToolTips, so a customization set after a dialog is built no longer affects that dialog's
// tooltips.
wxUICustomization* wxRichTextBibliographyNewRefDialog::sm_uiCustomization = nullptr;
// -1 means no help topic is set; OnUpdateHelp then greys out the Help button.
int wxRichTextBibliographyNewRefDialog::sm_helpId = -1;

// Creation by class name goes through the default constructor, which leaves the control pointers
// null until Create runs.
wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextBibliographyNewRefDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextBibliographyNewRefDialog, wxDialog)
    EVT_BUTTON(wxID_OK, wxRichTextBibliographyNewRefDialog::OnOK)
    EVT_BUTTON(wxID_HELP, wxRichTextBibliographyNewRefDialog::OnHelp)
    EVT_CHOICE(wxRichTextBibliographyNewRefDialog::ID_DATABASES, wxRichTextBibliographyNewRefDialog::OnDatabaseChosen)
    EVT_UPDATE_UI(wxRichTextBibliographyNewRefDialog::ID_SHORT_NAME, wxRichTextBibliographyNewRefDialog::OnUpdateShortName)
    EVT_UPDATE_UI(wxRichTextBibliographyNewRefDialog::ID_FROM_DATABASE, wxRichTextBibliographyNewRefDialog::OnUpdateFromDatabase)
    EVT_UPDATE_UI(wxRichTextBibliographyNewRefDialog::ID_DATABASES, wxRichTextBibliographyNewRefDialog::OnUpdateDatabaseControls)
    EVT_UPDATE_UI(wxRichTextBibliographyNewRefDialog::ID_ENTRIES, wxRichTextBibliographyNewRefDialog::OnUpdateDatabaseControls)
    EVT_UPDATE_UI(wxID_HELP, wxRichTextBibliographyNewRefDialog::OnUpdateHelp)
wxEND_EVENT_TABLE()
// clang-format on

wxRichTextBibliographyEditorCtrl::wxRichTextBibliographyEditorCtrl(wxWindow* parent, wxWindowID id,
                                                                   const wxPoint& pos, const wxSize& size,
                                                                   long style, const wxValidator& validator,
                                                                   const wxString& name)
    : wxListCtrl(parent, id, pos, size, style, validator, name)
{
}

wxString wxRichTextBibliographyEditorCtrl::OnGetItemText(long item, long column) const
{
    // The sign tests come before the casts because a negative number cast to size_t becomes huge.
    // An unattached database, or a row or column past the end, gives an empty cell.
    if (!m_database || item < 0 || column < 0 || size_t(item) >= m_database->GetCount() ||
        size_t(column) >= m_database->GetTemplate().GetFieldCount())
        return wxString();
    return m_database->GetItem(size_t(item))->GetFieldString(m_database->GetTemplate().GetField(size_t(column))->GetName());
}

wxRichTextBibliographyNewRefDialog::wxRichTextBibliographyNewRefDialog(wxWindow* parent, wxWindowID id,
                                                                       const wxString& caption, const wxPoint& pos,
                                                                       const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool wxRichTextBibliographyNewRefDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                const wxPoint& pos, const wxSize& size, long style)
{
    // The extra style has to be set before the window is created for the context-help button to
    // appear. Blocking events keeps the dialog's command events from travelling on to its parent
    // window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, "dialog");
    CreateControls();
    // Fits the window to its contents and makes that the smallest size allowed, so it must follow
    // CreateControls.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    // Most citations are new ones: the short name can be typed at once.
    m_shortName->SetFocus();
    return true;
}

bool wxRichTextBibliographyNewRefDialog::ShowToolTips()
{
    // Tooltips are on unless an installed customization turns them off.
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

void wxRichTextBibliographyNewRefDialog::CreateControls()
{
    const int border = 5;
    const auto help = MakeHelpTextSetter(ShowToolTips());
    auto* inner = MakeDialogColumn(this, border);

    inner->Add(new wxStaticText(this, wxID_STATIC, _("Create a new citation, or use an existing one.")), 0,
               wxALIGN_LEFT | wxALL, border);

    // wxRB_GROUP starts a radio group. The database button below is created without it and so
    // joins this group, which makes the two choices exclude each other.
    m_newCitation = new wxRadioButton(this, ID_NEW_CITATION, _("&New citation"), wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP);
    m_newCitation->SetValue(true);
    help(m_newCitation, _("Select to create a new citation."));
    inner->Add(m_newCitation, 0, wxALIGN_LEFT | wxALL, border);

    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    // Indents the row under its radio button: 4 * 5 = 20 pixels, plus the 5 pixel border of each
    // control inside.
    inner->Add(nameRow, 0, wxALIGN_LEFT | wxLEFT, 4 * border);
    nameRow->Add(new wxStaticText(this, wxID_STATIC, _("Short &name:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 border);
    // The width is in dialog units, which follow the font: 100 units are 150 pixels when the
    // average character is 6 pixels wide. Only x is taken from the conversion; the height stays at
    // the control's default.
    m_shortName = new wxTextCtrl(this, ID_SHORT_NAME, wxString(), wxDefaultPosition,
                                 wxSize(ConvertDialogToPixels(wxSize(100, -1)).x, -1));
    help(m_shortName, _("The mandatory short name for this item, such as Harbour2014."));
    nameRow->Add(m_shortName, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_fromDatabase = new wxRadioButton(this, ID_FROM_DATABASE, _("From a &database of entries"));
    help(m_fromDatabase, _("Select to choose an existing item from a database."));
    inner->Add(m_fromDatabase, 0, wxALIGN_LEFT | wxALL, border);

    m_databases = new wxChoice(this, ID_DATABASES, wxDefaultPosition,
                               wxSize(ConvertDialogToPixels(wxSize(147, -1)).x, -1));
    help(m_databases, _("A list of databases available in this project."));
    inner->Add(m_databases, 0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxBOTTOM, border);

    m_entriesLabel = new wxStaticText(this, wxID_STATIC, _("&Entries:"));
    inner->Add(m_entriesLabel, 0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, border);
    // wxLC_VIRTUAL makes the control call OnGetItemText for what it draws, and wxLC_SINGLE_SEL
    // lets GetRefusal and GetProperties stop at the first selected row.
    m_entries = new wxRichTextBibliographyEditorCtrl(this, ID_ENTRIES, wxDefaultPosition,
                                                     ConvertDialogToPixels(wxSize(300, 122)),
                                                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL);
    // The only item with a non-zero proportion, so the list takes the extra height when the dialog
    // is enlarged.
    inner->Add(m_entries, 1, wxGROW | wxALL, border);
    m_entries->Bind(wxEVT_LIST_COL_CLICK, &wxRichTextBibliographyNewRefDialog::OnColumnClicked, this);

    auto* buttons = new wxStdDialogButtonSizerEx;
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    help(cancel, _("Cancels this operation."));
    auto* helpButton = new wxButton(this, wxID_HELP, _("&Help"));
    help(helpButton, _("Shows help for this dialog."));
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    help(ok, _("Confirms your changes."));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(cancel);
    buttons->AddButton(helpButton);
    buttons->Realize();
    inner->Add(buttons, 0, wxGROW | wxALL, border);
}

// wxWidgets calls this while initialising the dialog for display. SetBibInfo only stores a
// pointer, so this is where the databases reach the controls.
bool wxRichTextBibliographyNewRefDialog::TransferDataToWindow()
{
    wxDialog::TransferDataToWindow();
    PopulateDatabases();
    return true;
}

// Nothing is copied into members here; the result stays in the controls until GetProperties reads
// it.
bool wxRichTextBibliographyNewRefDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    return true;
}

void wxRichTextBibliographyNewRefDialog::PopulateDatabases()
{
    // While this is set, OnDatabaseChosen ignores choice events, so refilling the choice does not
    // reload the entry list.
    m_populating = true;
    m_databases->Clear();
    if (m_settings) {
        m_databases->Freeze();
        // Names are appended in settings order, so a position in the choice is also the index for
        // GetDatabase.
        for (size_t i = 0; i < m_settings->GetDatabaseCount(); ++i)
            m_databases->Append(m_settings->GetDatabase(i)->GetName());
        m_databases->Thaw();
        if (m_settings->GetDatabaseCount() > 0) {
            // SetSelection sends no event, so the entries of the first database have to be loaded
            // explicitly.
            m_databases->SetSelection(0);
            PopulateEntryList(0);
        }
    }
    m_populating = false;
}

void wxRichTextBibliographyNewRefDialog::PopulateEntryList(int databaseIndex)
{
    // The list is emptied before the database is detached, and the new database is attached before
    // the row count is set, so the control never has rows to draw without their source.
    m_entries->DeleteAllItems();
    m_entries->SetItemCount(0);
    m_entries->DeleteAllColumns();
    m_entries->SetDatabase(nullptr);
    // An index out of range, including wxNOT_FOUND, leaves the list empty and without columns.
    if (!m_settings || databaseIndex < 0 || size_t(databaseIndex) >= m_settings->GetDatabaseCount())
        return;
    wxRichTextBibRefDB* database = m_settings->GetDatabase(size_t(databaseIndex));
    const wxRichTextBibDBTemplate& fields = database->GetTemplate();
    // Column i shows template field i; OnGetItemText and SortByColumn rely on this match.
    for (size_t i = 0; i < fields.GetFieldCount(); ++i)
        m_entries->InsertColumn(long(i), fields.GetField(i)->GetName(), wxLIST_FORMAT_LEFT, 100);
    m_entries->SetDatabase(database);
    m_entries->SetItemCount(long(database->GetCount()));
    // The last index is inclusive: 3 entries refresh rows 0 to 2. With no entries it would be -1,
    // hence the test.
    if (database->GetCount() > 0)
        m_entries->RefreshItems(0, long(database->GetCount()) - 1);
}

wxString wxRichTextBibliographyNewRefDialog::GetRefusal() const
{
    // Only the selected radio button's side is examined, so a row left selected in the list does
    // not matter for a new citation.
    if (m_newCitation->GetValue())
        return m_shortName->GetValue().empty() ? _("Please enter a short, unique name.") : wxString();
    // Starting at -1 searches from the first row; a result of -1 means that no row is selected.
    return m_entries->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) == -1 ? _("Please select an item.") : wxString();
}

void wxRichTextBibliographyNewRefDialog::OnOK(wxCommandEvent& event)
{
    const wxString refusal = GetRefusal();
    if (refusal.empty()) {
        // Skipping passes the event on to wxDialog, whose own OK handling validates and closes.
        // Without the skip the dialog stays open, which is how a refusal works.
        event.Skip();
        return;
    }
    wxMessageBox(refusal, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_INFORMATION, this);
}

wxRichTextProperties* wxRichTextBibliographyNewRefDialog::GetProperties() const
{
    auto* properties = new wxRichTextProperties;
    // A default that survives for a new citation or when no entry can be found. For a chosen
    // entry, the assignment below replaces the whole set, this value included.
    properties->SetProperty("Type", wxString("Article"));
    if (m_newCitation->GetValue()) {
        properties->SetProperty("Short name", m_shortName->GetValue());
        return properties;
    }
    const int chosen = m_databases->GetSelection();
    // The row number is used directly as the database index. That holds after a sort too, because
    // sorting reorders the database itself and the list merely shows it.
    const long row = m_entries->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (m_settings && m_databases->GetCount() > 0 && chosen != wxNOT_FOUND && row != -1) {
        const wxRichTextBibRefDB* database = m_settings->GetDatabase(size_t(chosen));
        if (const wxRichTextBibRef* entry = database ? database->GetItem(size_t(row)) : nullptr)
            *properties = entry->GetFields();
    }
    return properties;
}

void wxRichTextBibliographyNewRefDialog::OnDatabaseChosen(wxCommandEvent& event)
{
    if (!m_populating)
        PopulateEntryList(event.GetSelection());
}

void wxRichTextBibliographyNewRefDialog::OnHelp(wxCommandEvent&)
{
    // Without an installed customization the click has no effect.
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

void wxRichTextBibliographyNewRefDialog::OnUpdateShortName(wxUpdateUIEvent& event)
{
    event.Enable(m_newCitation->GetValue());
}

void wxRichTextBibliographyNewRefDialog::OnUpdateFromDatabase(wxUpdateUIEvent& event)
{
    // With no databases this button is disabled, which leaves the new citation, selected at
    // creation, as the choice.
    event.Enable(m_settings && m_settings->GetDatabaseCount() > 0);
}

// Serves both the database choice and the entry list. The label has the shared wxID_STATIC and no
// update handler of its own, so it is switched here along with them.
void wxRichTextBibliographyNewRefDialog::OnUpdateDatabaseControls(wxUpdateUIEvent& event)
{
    const bool enable = m_settings && m_settings->GetDatabaseCount() > 0 && m_fromDatabase->GetValue();
    event.Enable(enable);
    if (m_entriesLabel)
        m_entriesLabel->Enable(enable);
}

void wxRichTextBibliographyNewRefDialog::OnUpdateHelp(wxUpdateUIEvent& event)
{
    event.Enable(sm_helpId != -1);
}

void wxRichTextBibliographyNewRefDialog::OnColumnClicked(wxListEvent& event)
{
    SortByColumn(event.GetColumn());
}

void wxRichTextBibliographyNewRefDialog::SortByColumn(int column)
{
    const int chosen = m_databases->GetSelection();
    wxRichTextBibRefDB* database =
        m_settings && chosen != wxNOT_FOUND ? m_settings->GetDatabase(size_t(chosen)) : nullptr;
    // A negative column is rejected before the cast to size_t, and nothing is sorted when no
    // database is chosen.
    if (!database || column < 0 || size_t(column) >= database->GetTemplate().GetFieldCount())
        return;
    // The project's own database is sorted: the order stays after the dialog closes.
    database->SortEntries(database->GetTemplate().GetField(size_t(column))->GetName());
    // The control holds no text, so redrawing the rows is enough to show the new order.
    m_entries->SetItemCount(long(database->GetCount()));
    if (database->GetCount() > 0)
        m_entries->RefreshItems(0, long(database->GetCount()) - 1);
}
