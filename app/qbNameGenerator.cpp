/*
 * Makes up character names from lists of male, female and family names, and keeps the ones the
 * user likes. The name data reads its lists through a loader callback the first time a name or
 * list is wanted, and the panel draws from it into the title, forename and surname fields. Those
 * three fields are the current name: copying and adding join them into one string, and selecting a
 * candidate splits a string back into them. The candidate list is written to the project manager's
 * configuration after each change and read again when a panel is built. The dialog only hosts the
 * panel and hands it the name data, which the panel does without until a name is asked for.
 */
#include "app/qbNameGenerator.h"

#include "app/qbQuobeApp.h"
#include "framework/tsProjectManager.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choicdlg.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <cstdlib>

wxIMPLEMENT_CLASS(qbNameGeneratorDialog, wxDialog);

namespace {

const int Border = 5;
// Loading and saving share this key, so a changed value would leave names saved earlier unread.
const char* const SavedNamesKey = "Names/UserNames";

} // namespace

// Returns false only when there is no loader. A resource that cannot be read still gives true, so
// a caller that needs names has to check the lists themselves, as PrepareData does with the
// surnames.
bool qbNameGeneratorData::Load()
{
    if (!m_loader)
        return false;
    const struct
    {
        const char* entry;
        wxArrayString* list;
    } lists[] = {
        {"Resources/malenames.txt", &m_maleNames},
        {"Resources/femalenames.txt", &m_femaleNames},
        {"Resources/surnames.txt", &m_surnames},
    };
    for (const auto& item : lists) {
        wxString text;
        // A failed read skips this list alone and leaves its contents as they were; the others are
        // still tried.
        if (m_loader(text, item.entry))
            ReadNameList(text, *item.list);
    }
    return true;
}

// Replaces the list with one entry per line that is not blank. Each entry is put in lower case
// with a capital first letter, so "MARY" becomes "Mary" and "ANN MARIE" becomes "Ann marie".
// Spaces within or around a name are kept.
void qbNameGeneratorData::ReadNameList(const wxString& text, wxArrayString& names)
{
    names.clear();
    wxString line;
    const auto take = [&names, &line] {
        // Blank lines add nothing, and the test also guards name[0], which needs at least one
        // character.
        if (!line.empty()) {
            wxString name = line.Lower();
            name[0] = wxString(name[0]).Upper()[0];
            names.Add(name);
        }
        line.clear();
    };
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c == '\r') {
            take();
            // A "\r\n" pair counts as one line end, while a lone "\r" or "\n" also ends a line.
            if (i + 1 < text.length() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            take();
        } else {
            line += c;
        }
    }
    // The last name may have no line end after it, so what has been gathered is taken here.
    take();
}

// Returns one name at random, or an empty string for an empty list, where the remainder below
// would divide by zero.
wxString qbNameGeneratorData::PickFrom(const wxArrayString& names)
{
    if (names.empty())
        return wxString();
    // RAND_MAX is at least 32767, so the draw covers 0 to 32767 on every platform. The second
    // remainder brings it into the list: a draw of 1000 with 300 names gives index 100.
    const int drawn = std::rand() % 32768;
    return names[static_cast<size_t>(drawn) % names.size()];
}

wxString qbNameGeneratorData::GetRandomForename(bool male)
{
    // Loading waits until the first request. The state is asked again afterwards because Load can
    // fail, and the result is then an empty string.
    if (!IsLoaded())
        Load();
    return IsLoaded() ? PickFrom(male ? m_maleNames : m_femaleNames) : wxString();
}

wxString qbNameGeneratorData::GetRandomSurname()
{
    if (!IsLoaded())
        Load();
    return IsLoaded() ? PickFrom(m_surnames) : wxString();
}

qbNameGeneratorWindow::qbNameGeneratorWindow(wxWindow* parent, wxWindowID id, bool showToolTips)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel"))
{
    // The controls have to exist first: Fit needs the sizer made there, and LoadSavedNames fills
    // the list box made there.
    CreateControls(showToolTips);
    GetSizer()->Fit(this);
    LoadSavedNames();
}

void qbNameGeneratorWindow::CreateControls(bool showToolTips)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    // Help text is set on every control passed in, the tooltip only when the caller wants
    // tooltips.
    const auto describe = [showToolTips](wxWindow* control, const wxString& help) {
        control->SetHelpText(help);
        if (showToolTips)
            control->SetToolTip(help);
    };
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    auto* headingRow = new wxBoxSizer(wxHORIZONTAL);
    auto* heading = new wxStaticText(this, wxID_STATIC, _("Names"));
    heading->SetFont(wxFont(wxFontInfo(16).Family(wxFONTFAMILY_SWISS).Bold()));
    headingRow->Add(heading, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    headingRow->AddStretchSpacer();
    // wxRB_GROUP starts the group that the female button joins, so exactly one is on. Only this
    // button is kept as a member, since its being off means female.
    m_male = new wxRadioButton(this, ID_MALE, _("Male name"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_male->SetValue(true);
    describe(m_male, _("Check to generate male names."));
    headingRow->Add(m_male, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    auto* female = new wxRadioButton(this, ID_FEMALE, _("Female name"));
    describe(female, _("Check to generate female names."));
    headingRow->Add(female, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    top->Add(headingRow, 0, wxEXPAND | wxALL, Border);

    // Three columns filled row by row, so the order of the Add calls sets the layout: first the
    // label and two check boxes, then the text field belonging to each. The forename and surname
    // columns share any extra width.
    auto* fields = new wxFlexGridSizer(3, 0, 0);
    fields->AddGrowableCol(1);
    fields->AddGrowableCol(2);
    fields->Add(new wxStaticText(this, wxID_STATIC, _("Name Title")), 0, wxALIGN_BOTTOM | wxLEFT | wxRIGHT, Border);
    m_useForename = new wxCheckBox(this, ID_USE_FORENAME, _("Forename"));
    m_useForename->SetValue(true);
    describe(m_useForename, _("Check to replace the first name."));
    fields->Add(m_useForename, 0, wxLEFT | wxRIGHT, Border);
    m_useSurname = new wxCheckBox(this, ID_USE_SURNAME, _("Surname"));
    m_useSurname->SetValue(true);
    describe(m_useSurname, _("Check to replace the last name."));
    fields->Add(m_useSurname, 0, wxLEFT | wxRIGHT, Border);
    m_title = new wxTextCtrl(this, ID_TITLE, wxString(), wxDefaultPosition,
                             wxSize(ConvertDialogToPixels(wxSize(53, 0)).x, -1));
    describe(m_title, _("An optional title."));
    fields->Add(m_title, 0, wxALL, Border);
    const int nameWidth = ConvertDialogToPixels(wxSize(120, 0)).x;
    m_forename = new wxTextCtrl(this, ID_FORENAME, wxString(), wxDefaultPosition, wxSize(nameWidth, -1));
    describe(m_forename, _("The character's first name."));
    fields->Add(m_forename, 1, wxEXPAND | wxALL, Border);
    m_surname = new wxTextCtrl(this, ID_SURNAME, wxString(), wxDefaultPosition, wxSize(nameWidth, -1));
    describe(m_surname, _("The character's last name."));
    fields->Add(m_surname, 1, wxEXPAND | wxALL, Border);
    top->Add(fields, 0, wxEXPAND | wxLEFT | wxRIGHT, Border);

    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    // wxTRANSLATE only marks the strings for the translation catalogue; the loop below looks up
    // the translation when it makes each button.
    const struct
    {
        int id;
        const char* label;
        const char* help;
        void (qbNameGeneratorWindow::*handler)(wxCommandEvent&);
    } actionButtons[] = {
        {ID_GENERATE, wxTRANSLATE("Generate"), wxTRANSLATE("Generates a new name."), &qbNameGeneratorWindow::OnGenerate},
        {ID_COPY, wxTRANSLATE("Copy to Clipboard"), wxTRANSLATE("Copies the name to the clipboard."),
         &qbNameGeneratorWindow::OnCopy},
        {ID_FORENAMES, wxTRANSLATE("Forenames..."), wxTRANSLATE("Click to choose a first name from a list."),
         &qbNameGeneratorWindow::OnForenames},
        {ID_SURNAMES, wxTRANSLATE("Surnames..."), wxTRANSLATE("Click to choose a last name from a list."),
         &qbNameGeneratorWindow::OnSurnames},
    };
    for (const auto& item : actionButtons) {
        auto* button = new wxButton(this, item.id, wxGetTranslation(item.label));
        describe(button, wxGetTranslation(item.help));
        button->Bind(wxEVT_BUTTON, item.handler, this);
        actions->Add(button, 0, wxALL, Border);
    }
    // FindWindow finds the button by its id, so this must stay after the loop that creates it. The
    // button is enabled only while the fields make up some name.
    FindWindow(ID_COPY)->Bind(wxEVT_UPDATE_UI,
                              [this](wxUpdateUIEvent& event) { event.Enable(!GetFullName().empty()); });
    top->Add(actions, 0, wxLEFT | wxRIGHT, Border);

    top->Add(new wxStaticText(this, wxID_STATIC, _("Candidate Names:")), 0, wxLEFT | wxRIGHT | wxTOP, Border * 2);
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    m_names = new wxListBox(this, ID_NAMES, wxDefaultPosition,
                            wxSize(-1, ConvertDialogToPixels(wxSize(0, 62)).y), 0, nullptr, wxLB_SINGLE);
    describe(m_names, _("A list of saved names."));
    m_names->Bind(wxEVT_LISTBOX, &qbNameGeneratorWindow::OnNameSelected, this);
    listRow->Add(m_names, 1, wxEXPAND | wxALL, Border);
    auto* listButtons = new wxBoxSizer(wxVERTICAL);
    const struct
    {
        int id;
        const char* label;
        const char* help;
        void (qbNameGeneratorWindow::*handler)(wxCommandEvent&);
    } candidateButtons[] = {
        {ID_ADD, wxTRANSLATE("Add"), wxTRANSLATE("Adds the generated name to the list."), &qbNameGeneratorWindow::OnAdd},
        {ID_DELETE, wxTRANSLATE("Delete"), wxTRANSLATE("Deletes the selected item."), &qbNameGeneratorWindow::OnDelete},
        {ID_CLEAR_ALL, wxTRANSLATE("Clear All"), wxTRANSLATE("Clears all items."), &qbNameGeneratorWindow::OnClearAll},
    };
    for (const auto& item : candidateButtons) {
        auto* button = new wxButton(this, item.id, wxGetTranslation(item.label));
        describe(button, wxGetTranslation(item.help));
        button->Bind(wxEVT_BUTTON, item.handler, this);
        listButtons->Add(button, 0, wxEXPAND | wxBOTTOM, Border);
    }
    FindWindow(ID_ADD)->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!GetFullName().empty()); });
    // These two follow the number of rows, not the selection, so Delete can be pressed with
    // nothing selected and OnDelete checks for that.
    for (int id : {ID_DELETE, ID_CLEAR_ALL})
        FindWindow(id)->Bind(wxEVT_UPDATE_UI,
                             [this](wxUpdateUIEvent& event) { event.Enable(m_names->GetCount() > 0); });
    listButtons->AddStretchSpacer();
    auto* help = new wxButton(this, wxID_HELP, _("Help"));
    describe(help, _("Shows help for this dialog."));
    help->Bind(wxEVT_BUTTON, &qbNameGeneratorWindow::OnHelp, this);
    listButtons->Add(help, 0, wxEXPAND | wxBOTTOM, Border);
    // No handler is bound here: wxDialog itself closes on wxID_CANCEL.
    listButtons->Add(new wxButton(this, wxID_CANCEL, _("Close")), 0, wxEXPAND);
    listRow->Add(listButtons, 0, wxEXPAND | wxALL, Border);
    top->Add(listRow, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, Border);
}

wxString qbNameGeneratorWindow::GenerateForename(bool male)
{
    return m_data ? m_data->GetRandomForename(male) : wxString();
}

wxString qbNameGeneratorWindow::GenerateSurname()
{
    return m_data ? m_data->GetRandomSurname() : wxString();
}

// Joins title, forename and surname with single spaces and skips empty parts, so "Dr", "" and
// "Smith" give "Dr Smith" with no double space. The result is empty when all three fields are.
wxString qbNameGeneratorWindow::GetFullName() const
{
    wxString name = m_title->GetValue();
    for (const wxTextCtrl* field : {m_forename, m_surname}) {
        const wxString part = field->GetValue();
        if (part.empty())
            continue;
        if (!name.empty())
            name += wxS(" ");
        name += part;
    }
    return name;
}

// Rebuilds the list from one string with "|" between names, so "Ann Lee|Bob Ray" gives two rows.
// Without a project manager the list is left empty.
void qbNameGeneratorWindow::LoadSavedNames()
{
    m_names->Clear();
    tsProjectManager* manager = tsProjectManager::Get();
    const wxString saved = manager ? manager->ReadConfigString(SavedNamesKey, wxString()) : wxString();
    wxArrayString names = wxStringTokenize(saved, wxS("|"), wxTOKEN_RET_EMPTY);
    if (!names.empty() && names.Last().empty())
        names.RemoveAt(names.size() - 1);
    // Trim(true) strips the right end and Trim(false) the left.
    for (wxString& name : names)
        m_names->Append(name.Trim(true).Trim(false));
}

// Writes the whole list each time, with "|" between names and none at the end, the form
// LoadSavedNames splits. An empty list writes an empty string, which is how clearing or deleting
// the last name lasts. Without a project manager nothing is stored.
void qbNameGeneratorWindow::SaveSavedNames() const
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager)
        return;
    wxString joined;
    for (unsigned i = 0; i < m_names->GetCount(); ++i)
        joined += (i ? wxS("|") : wxString()) + m_names->GetString(i);
    manager->WriteConfigString(SavedNamesKey, joined);
}

// Splits a saved name at spaces into the fields: "Ann" fills the forename, "Ann Lee" forename and
// surname, "Dr Ann Lee" all three. A name with no words leaves the fields untouched.
void qbNameGeneratorWindow::ShowCandidate(const wxString& name)
{
    const wxArrayString words = wxStringTokenize(name, wxS(" "), wxTOKEN_STRTOK);
    if (words.empty())
        return;
    // All three are cleared first so that a shorter name does not keep the title or surname of the
    // one shown before. ChangeValue sets the text without sending a text event.
    m_title->ChangeValue(wxString());
    m_forename->ChangeValue(wxString());
    m_surname->ChangeValue(wxString());
    if (words.size() >= 3) {
        m_title->ChangeValue(words[0]);
        m_forename->ChangeValue(words[1]);
        m_surname->ChangeValue(words[2]);
    } else {
        m_forename->ChangeValue(words[0]);
        if (words.size() == 2)
            m_surname->ChangeValue(words[1]);
    }
}

// Call this before using m_data: true means that it is set and has surnames. Otherwise the user
// has already been told, and the caller just stops.
bool qbNameGeneratorWindow::PrepareData()
{
    if (m_data && !m_data->IsLoaded()) {
        // The busy cursor lasts for this block only, so it is gone before the message box can
        // appear.
        wxBusyCursor busy;
        m_data->Load();
    }
    // Load's own result says too little, as it is true even when a resource was missing, so the
    // list is checked instead.
    if (!m_data || m_data->GetSurnames().empty()) {
        wxMessageBoxEx(_("Sorry, the name data could not be loaded."), _("Name Generator"), wxOK | wxICON_INFORMATION,
                       wxGetTopLevelParent(this));
        return false;
    }
    return true;
}

// Replaces only the ticked parts. An unticked forename or surname keeps its text, as does the
// title, so a user can hold a surname and draw new forenames for it.
bool qbNameGeneratorWindow::Generate()
{
    if (!PrepareData())
        return false;
    if (m_useSurname->GetValue())
        m_surname->ChangeValue(GenerateSurname());
    if (m_useForename->GetValue())
        m_forename->ChangeValue(GenerateForename(m_male->GetValue()));
    return true;
}

// Lets the user pick a name from the full list; forenames follow the male or female button.
// Cancelling leaves the field as it was.
void qbNameGeneratorWindow::ChooseFromList(bool forenames)
{
    if (!PrepareData())
        return;
    const wxArrayString& names = forenames ? (m_male->GetValue() ? m_data->GetMaleNames() : m_data->GetFemaleNames())
                                           : m_data->GetSurnames();
    const wxString title = forenames ? _("Forenames") : _("Surnames");
    wxSingleChoiceDialog dialog(wxGetTopLevelParent(this), title, title, names);
    // Sets the width to 400 pixels and keeps the height the dialog chose for itself.
    dialog.SetSize(wxSize(400, dialog.GetSize().y));
    if (dialog.ShowModal() == wxID_OK && !dialog.GetStringSelection().empty())
        (forenames ? m_forename : m_surname)->ChangeValue(dialog.GetStringSelection());
}

void qbNameGeneratorWindow::OnGenerate(wxCommandEvent&)
{
    Generate();
}

void qbNameGeneratorWindow::OnCopy(wxCommandEvent&)
{
    const wxString name = GetFullName();
    // An empty name returns before Open is tried, so neither way out here leaves the clipboard
    // open. Past this point Close must be reached.
    if (name.empty() || !wxTheClipboard->Open())
        return;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    if (!wxTheClipboard->SetData(new wxTextDataObject(name)))
        wxMessageBoxEx(wxS("Sorry, could not add the name to the clipboard."), wxS("Message"), wxOK);
    wxTheClipboard->Close();
}

void qbNameGeneratorWindow::OnForenames(wxCommandEvent&)
{
    ChooseFromList(true);
}

void qbNameGeneratorWindow::OnSurnames(wxCommandEvent&)
{
    ChooseFromList(false);
}

void qbNameGeneratorWindow::OnNameSelected(wxCommandEvent&)
{
    if (m_names->GetSelection() != wxNOT_FOUND)
        ShowCandidate(m_names->GetStringSelection());
}

void qbNameGeneratorWindow::OnAdd(wxCommandEvent&)
{
    const wxString name = GetFullName();
    if (name.empty())
        return;
    // Added at the end without looking for duplicates, then saved at once.
    m_names->Append(name);
    SaveSavedNames();
}

void qbNameGeneratorWindow::OnDelete(wxCommandEvent&)
{
    const int selection = m_names->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    m_names->Delete(static_cast<unsigned>(selection));
    SaveSavedNames();
}

void qbNameGeneratorWindow::OnClearAll(wxCommandEvent&)
{
    m_names->Clear();
    SaveSavedNames();
}

void qbNameGeneratorWindow::OnHelp(wxCommandEvent&)
{
    // The help topic is passed as text, with the panel's parent as the window; without an
    // application object the button does nothing.
    if (qbQuobeApp* app = qbGetQuobeApp())
        app->ShowHelp(wxString::Format(wxS("%d"), HelpId), GetParent());
}

qbNameGeneratorDialog::qbNameGeneratorDialog(wxWindow* parent, qbNameGeneratorData* data, bool showToolTips,
                                             wxWindowID id, const wxString& caption)
{
    // The extra style is set before Create because the context help button must be asked for
    // before the window exists. That is why the dialog is built in two steps.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, wxDefaultPosition, wxDefaultSize,
                     wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL, wxS("dialog"));
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_window = new qbNameGeneratorWindow(this, 10001, showToolTips);
    // The data can follow construction because the panel's constructor does not use it.
    m_window->SetNameData(data);
    top->Add(m_window, 1, wxEXPAND);
    // Sizes the dialog to its contents and makes that the minimum, so the panel has to be in the
    // sizer by now. Centring comes last because it depends on the final size.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}
