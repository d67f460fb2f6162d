/*
 * Edits one lexicon entry in a dialog: its spellings, pronunciations and "sounds like" aliases on
 * one page, its role, identifier, example and comments on another. m_entry is the state that all
 * methods share. Add, edit and delete change it at once and then refill the list box concerned,
 * while the text fields reach it when the dialog transfers its data. Pronunciations and aliases
 * both go through the phoneme dialog, where an alias travels as an item of the "sounds-like"
 * alphabet. Every prompt, question and phoneme dialog first looks for a replaceable hook, so the
 * editing logic can run without modal windows.
 */
#include "documents/qbLexiconEntryDialog.h"

#include "documents/qbPhonemeDialog.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/valgen.h>

namespace {

// Returns a reference to a function-local static, so SetTextPrompt and AskText work on the same
// object. It is created on the first call, and every dialog in the process shares it, as with the
// two hooks below.
qbLexiconEntryDialog::TextPrompt& TextPromptHook()
{
    static qbLexiconEntryDialog::TextPrompt prompt;
    return prompt;
}

qbLexiconEntryDialog::Question& QuestionHook()
{
    static qbLexiconEntryDialog::Question question;
    return question;
}

qbLexiconEntryDialog::PronunciationEditor& PronunciationEditorHook()
{
    static qbLexiconEntryDialog::PronunciationEditor editor;
    return editor;
}

wxTTSLexiconEntryData TextItem(const wxString& text)
{
    wxTTSLexiconEntryData item;
    item.m_text = text;
    return item;
}

wxArrayString Texts(const std::vector<wxTTSLexiconEntryData>& items)
{
    wxArrayString rows;
    for (const wxTTSLexiconEntryData& item : items)
        rows.Add(item.m_text);
    return rows;
}

// Tests the sign before the cast, so wxNOT_FOUND (-1) is rejected. With a count of 2, rows 0 and 1
// pass and row 2 fails. The edit and delete methods rely on this before they index or erase.
bool IsRow(int row, size_t count)
{
    return row >= 0 && size_t(row) < count;
}

// An emptied field takes the attribute away instead of leaving one with an empty value in the
// entry.
void SetOrRemoveAttribute(wxTTSLexiconAttributes& attributes, const wxString& name, const wxString& value)
{
    if (value.empty())
        RemoveAttribute(attributes, name);
    else
        SetAttribute(attributes, name, value);
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(qbLexiconEntryDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(qbLexiconEntryDialog, wxDialog)
    EVT_BUTTON(wxID_ANY, qbLexiconEntryDialog::OnCommand)
    EVT_LISTBOX_DCLICK(wxID_ANY, qbLexiconEntryDialog::OnCommand)
    EVT_UPDATE_UI(qbLexiconEntryDialog::ID_ADD_SPELLING, qbLexiconEntryDialog::OnUpdateAdd)
    EVT_UPDATE_UI(qbLexiconEntryDialog::ID_ADD_PRONUNCIATION, qbLexiconEntryDialog::OnUpdateAdd)
    EVT_UPDATE_UI(qbLexiconEntryDialog::ID_ADD_ALIAS, qbLexiconEntryDialog::OnUpdateAdd)
    EVT_UPDATE_UI(qbLexiconEntryDialog::ID_EDIT_SPELLING, qbLexiconEntryDialog::OnUpdateSelected)
    EVT_UPDATE_UI(qbLexiconEntryDialog::ID_DELETE_SPELLING, qbLexiconEntryDialog::OnUpdateSelected)
    EVT_UPDATE_UI(qbLexiconEntryDialog::ID_EDIT_PRONUNCIATION, qbLexiconEntryDialog::OnUpdateSelected)
    EVT_UPDATE_UI(qbLexiconEntryDialog::ID_DELETE_PRONUNCIATION, qbLexiconEntryDialog::OnUpdateSelected)
    EVT_UPDATE_UI(qbLexiconEntryDialog::ID_EDIT_ALIAS, qbLexiconEntryDialog::OnUpdateSelected)
    EVT_UPDATE_UI(qbLexiconEntryDialog::ID_DELETE_ALIAS, qbLexiconEntryDialog::OnUpdateSelected)
wxEND_EVENT_TABLE()
// clang-format on

void qbLexiconEntryDialog::SetTextPrompt(TextPrompt prompt)
{
    // Storing an empty function brings back the standard text prompt, because AskText tests the
    // hook before calling it. The other two setters work the same way.
    TextPromptHook() = std::move(prompt);
}

void qbLexiconEntryDialog::SetQuestion(Question question)
{
    QuestionHook() = std::move(question);
}

void qbLexiconEntryDialog::SetPronunciationEditor(PronunciationEditor editor)
{
    PronunciationEditorHook() = std::move(editor);
}

qbLexiconEntryDialog::qbLexiconEntryDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                           const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

// Builds the window in two steps: the native dialog first, then its controls, which need it as
// their parent. Returns false with no controls made when the first step fails.
bool qbLexiconEntryDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                  const wxSize& size, long style)
{
    // Extra styles are set before wxDialog::Create because the context help button has to be asked
    // for before the window exists. The recursive flag matters because the text fields sit on a
    // notebook page, not directly in the dialog.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    // Runs after CreateControls, which installs the sizer. It fits the dialog to its contents and
    // makes that the minimum size, so Centre then works with the final size.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

// The validators made here keep pointers to m_role, m_identifier and two strings inside m_entry.
// Those members must therefore stay at the same address while the controls live; assigning new
// text to them is fine.
void qbLexiconEntryDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* notebook = new wxNotebook(this, wxID_ANY);
    top->Add(notebook, 1, wxGROW | wxALL, 5);

    auto* lexeme = new wxPanel(notebook, wxID_ANY);
    auto* lexemeSizer = new wxBoxSizer(wxVERTICAL);
    lexeme->SetSizer(lexemeSizer);
    // Builds one labelled list with its Add, Edit and Delete buttons beside it and returns the
    // list. The three calls below differ only in label and ids, and the ids are what OnCommand
    // later uses to pick the action.
    const auto section = [&](const wxString& label, int listId, int addId, int editId, int deleteId) {
        lexemeSizer->Add(new wxStaticText(lexeme, wxID_STATIC, label), 0, wxLEFT | wxRIGHT | wxTOP, 5);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        lexemeSizer->Add(row, 1, wxGROW);
        auto* list = new wxListBox(lexeme, listId, wxDefaultPosition, lexeme->ConvertDialogToPixels(wxSize(187, 49)),
                                   wxArrayString(), wxLB_SINGLE);
        row->Add(list, 1, wxGROW | wxALL, 5);
        auto* buttons = new wxBoxSizer(wxVERTICAL);
        row->Add(buttons, 0, wxTOP | wxRIGHT, 5);
        const struct
        {
            int id;
            const wxString label;
            const wxString tip;
        } commands[] = {{addId, _("Add"), _("Adds a new item.")},
                        {editId, _("Edit"), _("Edits the selected item.")},
                        {deleteId, _("Delete"), _("Deletes the selected item.")}};
        for (const auto& command : commands) {
            auto* button = new wxButton(lexeme, command.id, command.label);
            button->SetToolTip(command.tip);
            button->SetHelpText(command.tip);
            buttons->Add(button, 0, wxGROW | wxBOTTOM, 3);
        }
        return list;
    };
    m_spellingsList = section(_("&Spellings:"), ID_SPELLINGS, ID_ADD_SPELLING, ID_EDIT_SPELLING, ID_DELETE_SPELLING);
    m_pronunciationsList = section(_("&Pronunciations:"), ID_PRONUNCIATIONS, ID_ADD_PRONUNCIATION,
                                   ID_EDIT_PRONUNCIATION, ID_DELETE_PRONUNCIATION);
    m_aliasesList = section(_("&Sounds like:"), ID_ALIASES, ID_ADD_ALIAS, ID_EDIT_ALIAS, ID_DELETE_ALIAS);
    notebook->AddPage(lexeme, _("Lexeme"));

    auto* properties = new wxPanel(notebook, wxID_ANY);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    // Rows count from zero and each field fills one row of two cells, so rows 2 and 3 are the
    // multi-line Example and Comments. They share the spare height, while Role and Identifier keep
    // theirs. Moving a field means changing these numbers too.
    grid->AddGrowableRow(2);
    grid->AddGrowableRow(3);
    properties->SetSizer(grid);
    const auto field = [&](const wxString& label, wxString* value, const wxString& tip, bool multiLine) {
        grid->Add(new wxStaticText(properties, wxID_STATIC, label), 0, wxALIGN_TOP | wxALL, 5);
        const wxSize size = multiLine ? properties->ConvertDialogToPixels(wxSize(-1, 62))
                                      : properties->ConvertDialogToPixels(wxSize(80, -1));
        auto* text = new wxTextCtrl(properties, wxID_ANY, wxString(), wxDefaultPosition, size,
                                    multiLine ? wxTE_MULTILINE : 0, wxGenericValidator(value));
        text->SetToolTip(tip);
        text->SetHelpText(tip);
        grid->Add(text, 1, wxGROW | wxALL, 5);
    };
    field(_("&Role:"), &m_role, _("Optional role attribute to help disambiguate pronunciation in PLS lexicons."),
          false);
    field(_("&Identifier:"), &m_identifier, _("An optional identifier for the lexeme."), false);
    // Example and comments are plain strings of the entry, so their validators write straight into
    // it. Role and identifier are attributes and need the intermediate strings that the two
    // transfer methods copy.
    field(_("&Example:"), &m_entry.m_example, _("An optional example of how this word is used, written to the PLS file."),
          true);
    field(_("C&omments:"), &m_entry.m_comments, _("Optional comments to be written to the PLS file."), true);
    notebook->AddPage(properties, _("Properties"));

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxLEFT | wxRIGHT, 5);
    wxStdDialogButtonSizerEx* buttons = wxCreateStdDialogButtonSizerEx(this, wxOK | wxCANCEL);
    // The lookup by id works only after the button sizer has created the OK and Cancel buttons as
    // children of this dialog.
    FindWindow(wxID_OK)->SetToolTip(_("Confirms your choices."));
    FindWindow(wxID_CANCEL)->SetToolTip(_("Cancels this operation."));
    top->Add(buttons, 0, wxGROW | wxALL, 5);
}

// The attributes are copied into m_role and m_identifier before the base call, because that call
// runs the validators that show those strings. The lists have no validators, so they are filled
// separately.
bool qbLexiconEntryDialog::TransferDataToWindow()
{
    m_role = GetAttribute(m_entry.m_attributes, "role");
    m_identifier = GetAttribute(m_entry.m_attributes, "xml:id");
    const bool done = wxDialog::TransferDataToWindow();
    RefreshLists();
    return done;
}

// Reverse order of TransferDataToWindow: the base call first brings the typed text into the
// strings, and only then are they stored as attributes. List edits are not handled here, since
// they are already in m_entry.
bool qbLexiconEntryDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    SetOrRemoveAttribute(m_entry.m_attributes, "role", m_role);
    SetOrRemoveAttribute(m_entry.m_attributes, "xml:id", m_identifier);
    return true;
}

// Joins all alphabets of one pronunciation into a single row. Items "abc" in alphabet "x" and
// "def" in alphabet "y" give "x: abc,y: def". Each item adds at least ": ", so an empty label
// reliably marks the first one.
wxString qbLexiconEntryDialog::PronunciationLabel(const wxTTSLexiconEntryPhoneme& pronunciation)
{
    wxString label;
    for (const wxTTSLexiconEntryData& item : pronunciation.m_texts) {
        if (!label.empty())
            label += ",";
        label += GetAttribute(item.m_attributes, "alphabet") + ": " + item.m_text;
    }
    return label;
}

// Refilling a list box drops its selection, so the row number is read first and restored
// afterwards. It is the number that is kept, not the text: after deleting row 0 of 3, row 0 is
// selected again and shows the former row 1. With no earlier selection the first row is taken, and
// a number now past the end selects nothing.
void qbLexiconEntryDialog::RefreshList(wxListBox* list, const wxArrayString& rows)
{
    if (!list)
        return;
    const int selected = list->GetSelection();
    list->Freeze();
    list->Set(rows);
    list->Thaw();
    if (selected == wxNOT_FOUND && !rows.empty())
        list->SetSelection(0);
    else if (IsRow(selected, rows.size()))
        list->SetSelection(selected);
}

void qbLexiconEntryDialog::RefreshSpellings()
{
    RefreshList(m_spellingsList, Texts(m_entry.m_spellings));
}

void qbLexiconEntryDialog::RefreshPronunciations()
{
    wxArrayString rows;
    for (const wxTTSLexiconEntryPhoneme& pronunciation : m_entry.m_pronunciations)
        rows.Add(PronunciationLabel(pronunciation));
    RefreshList(m_pronunciationsList, rows);
}

void qbLexiconEntryDialog::RefreshAliases()
{
    RefreshList(m_aliasesList, Texts(m_entry.m_aliases));
}

void qbLexiconEntryDialog::RefreshLists()
{
    RefreshSpellings();
    RefreshPronunciations();
    RefreshAliases();
}

// Gives wxNOT_FOUND for a list not yet created, which IsRow rejects, so the edit and delete
// methods then do nothing.
int qbLexiconEntryDialog::Selected(const wxListBox* list) const
{
    return list ? list->GetSelection() : wxNOT_FOUND;
}

// wxGetTextFromUser returns an empty string on Cancel, so callers treat empty text as "change
// nothing". A hook must follow the same convention.
wxString qbLexiconEntryDialog::AskText(const wxString& message, const wxString& caption, const wxString& value)
{
    if (TextPromptHook())
        return TextPromptHook()(this, message, caption, value);
    return wxGetTextFromUser(message, caption, value, this);
}

bool qbLexiconEntryDialog::Confirm(const wxString& message)
{
    if (QuestionHook())
        return QuestionHook()(this, message);
    return wxMessageBox(message, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                        wxYES_NO | wxICON_QUESTION, this) != wxNO;
}

// Both arguments go in and come out. With the real dialog they are overwritten only after OK, so a
// false return leaves the caller's values as they were.
bool qbLexiconEntryDialog::EditInPhonemeDialog(wxString& spelling, wxTTSLexiconEntryPhoneme& pronunciation)
{
    if (PronunciationEditorHook())
        return PronunciationEditorHook()(*this, spelling, pronunciation);
    qbPhonemeDialog dialog;
    dialog.SetSpeech(m_speech);
    dialog.SetAlphabets(m_alphabets);
    dialog.SetAlphabetList(m_alphabetList);
    dialog.SetSpelling(spelling);
    dialog.GetPronunciation() = pronunciation;
    dialog.Create(this, 10000, _("Pronunciation"));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    spelling = dialog.GetSpelling();
    pronunciation = dialog.GetPronunciation();
    return true;
}

// Stores a spelling changed in the phoneme dialog as the entry's first spelling, or adds it when
// the entry has none. Further spellings are not touched.
void qbLexiconEntryDialog::WriteBackSpelling(const wxString& given, const wxString& edited)
{
    if (edited == given)
        return;
    if (!m_entry.m_spellings.empty())
        m_entry.m_spellings[0].m_text = edited;
    else if (!edited.empty())
        m_entry.m_spellings.push_back(TextItem(edited));
    RefreshSpellings();
}

void qbLexiconEntryDialog::AddSpelling()
{
    if (m_readOnly)
        return;
    const wxString text = AskText(_("Spelling"), _("Spelling") + ":", wxString());
    if (text.empty())
        return;
    // Appending leaves the first spelling in place, which is the one shown and replaced when a
    // pronunciation is edited.
    m_entry.m_spellings.push_back(TextItem(text));
    RefreshSpellings();
}

void qbLexiconEntryDialog::EditSpelling()
{
    const int row = Selected(m_spellingsList);
    if (m_readOnly || !IsRow(row, m_entry.m_spellings.size()))
        return;
    // A reference into the vector, held while the prompt is open; it stays valid only as long as
    // no spelling is added or removed meanwhile.
    wxString& value = m_entry.m_spellings[size_t(row)].m_text;
    const wxString text = AskText(_("Spelling"), _("Spelling") + ":", value);
    if (text.empty() || text == value)
        return;
    value = text;
    RefreshSpellings();
}

void qbLexiconEntryDialog::DeleteSpelling()
{
    const int row = Selected(m_spellingsList);
    if (m_readOnly || !IsRow(row, m_entry.m_spellings.size()))
        return;
    if (!Confirm(wxString::Format(_("Are you sure you want to delete %s?"), m_entry.m_spellings[size_t(row)].m_text)))
        return;
    m_entry.m_spellings.erase(m_entry.m_spellings.begin() + row);
    RefreshSpellings();
}

// Adds a pronunciation for -1, otherwise edits that row, which the caller must have checked. The
// work is done on copies, so cancelling leaves the entry unchanged.
void qbLexiconEntryDialog::EditPronunciationAt(int index)
{
    wxTTSLexiconEntryPhoneme start;
    if (index >= 0)
        start = m_entry.m_pronunciations[size_t(index)];
    // The alias is put into start before the copy for the dialog is made. The comparison with
    // start further down then sees only what the user changed, not the alias added here.
    m_entry.CopySoundsLikeToPronunciation(start);
    const wxString given = m_entry.GetFirstSpelling();
    wxString spelling = given;
    wxTTSLexiconEntryPhoneme pronunciation = start;
    if (!EditInPhonemeDialog(spelling, pronunciation))
        return;
    // A new pronunciation left empty adds nothing, not even the spelling typed beside it.
    if (index < 0 && pronunciation.m_texts.empty())
        return;
    // Comes before the comparison, so a changed spelling is kept even when the pronunciation
    // stayed the same.
    WriteBackSpelling(given, spelling);
    if (pronunciation == start)
        return;
    // Hands the "sounds-like" text back to the aliases; -1 names no particular alias row. This has
    // to precede the tests below, because what is left in pronunciation decides the outcome: a new
    // one is appended, an existing one replaced, and an existing one with no texts left is erased.
    m_entry.CopySoundsLikeFromPronunciation(pronunciation, -1);
    RefreshAliases();
    if (index < 0) {
        if (!pronunciation.m_texts.empty())
            m_entry.m_pronunciations.push_back(pronunciation);
    } else if (!pronunciation.m_texts.empty()) {
        m_entry.m_pronunciations[size_t(index)] = pronunciation;
    } else {
        m_entry.m_pronunciations.erase(m_entry.m_pronunciations.begin() + index);
    }
    RefreshPronunciations();
}

void qbLexiconEntryDialog::AddPronunciation()
{
    if (!m_readOnly)
        EditPronunciationAt(-1);
}

void qbLexiconEntryDialog::EditPronunciation()
{
    const int row = Selected(m_pronunciationsList);
    if (!m_readOnly && IsRow(row, m_entry.m_pronunciations.size()))
        EditPronunciationAt(row);
}

void qbLexiconEntryDialog::DeletePronunciation()
{
    const int row = Selected(m_pronunciationsList);
    if (m_readOnly || !IsRow(row, m_entry.m_pronunciations.size()))
        return;
    const wxTTSLexiconEntryPhoneme& pronunciation = m_entry.m_pronunciations[size_t(row)];
    // The question names only the first alphabet's text, with a fixed word when there is none,
    // since indexing an empty vector would be undefined.
    const wxString name = pronunciation.m_texts.empty() ? wxString("phoneme") : pronunciation.m_texts[0].m_text;
    if (!Confirm(wxString::Format(_("Are you sure you want to delete %s?"), name)))
        return;
    m_entry.m_pronunciations.erase(m_entry.m_pronunciations.begin() + row);
    RefreshPronunciations();
}

void qbLexiconEntryDialog::AddAlias()
{
    if (m_readOnly)
        return;
    const wxString text = AskText(_("Alias") + ":", _("Alias"), wxString());
    if (text.empty())
        return;
    m_entry.m_aliases.push_back(TextItem(text));
    RefreshAliases();
}

// Wraps the alias in a temporary pronunciation with a single "sounds-like" item, so that the
// phoneme dialog can edit it like any other.
void qbLexiconEntryDialog::EditAlias()
{
    const int row = Selected(m_aliasesList);
    if (m_readOnly || !IsRow(row, m_entry.m_aliases.size()))
        return;
    wxTTSLexiconEntryPhoneme start;
    // start is empty, so the call adds the item and returns its index. It runs before operator[]
    // looks into m_texts, so the new item is already there.
    start.m_texts[size_t(start.FindOrAddAlphabet("sounds-like"))].m_text = m_entry.m_aliases[size_t(row)].m_text;
    wxString spelling = m_entry.GetFirstSpelling();
    wxTTSLexiconEntryPhoneme pronunciation = start;
    if (!EditInPhonemeDialog(spelling, pronunciation) || pronunciation == start)
        return;
    // Passing the row ties the edited text to the alias that was selected, unlike the -1 used when
    // editing a pronunciation.
    m_entry.CopySoundsLikeFromPronunciation(pronunciation, row);
    RefreshAliases();
    // Pronunciations typed in real alphabets beside the alias become a pronunciation of their own.
    if (!pronunciation.m_texts.empty())
        m_entry.m_pronunciations.push_back(pronunciation);
    RefreshPronunciations();
}

void qbLexiconEntryDialog::DeleteAlias()
{
    const int row = Selected(m_aliasesList);
    if (m_readOnly || !IsRow(row, m_entry.m_aliases.size()))
        return;
    if (!Confirm(wxString::Format(_("Are you sure you want to delete %s?"), m_entry.m_aliases[size_t(row)].m_text)))
        return;
    m_entry.m_aliases.erase(m_entry.m_aliases.begin() + row);
    RefreshAliases();
}

// Receives every button click and list double-click in the dialog, because the event table binds
// both to wxID_ANY. A double-click carries the list's id and so shares the case of its Edit
// button. Skipping other ids is essential: OK and Cancel arrive here too and must pass on to
// wxDialog to close it.
void qbLexiconEntryDialog::OnCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_ADD_SPELLING: AddSpelling(); break;
    case ID_SPELLINGS:
    case ID_EDIT_SPELLING: EditSpelling(); break;
    case ID_DELETE_SPELLING: DeleteSpelling(); break;
    case ID_ADD_PRONUNCIATION: AddPronunciation(); break;
    case ID_PRONUNCIATIONS:
    case ID_EDIT_PRONUNCIATION: EditPronunciation(); break;
    case ID_DELETE_PRONUNCIATION: DeletePronunciation(); break;
    case ID_ADD_ALIAS: AddAlias(); break;
    case ID_ALIASES:
    case ID_EDIT_ALIAS: EditAlias(); break;
    case ID_DELETE_ALIAS: DeleteAlias(); break;
    default: event.Skip();
    }
}

// Disabling buttons is not the only guard: a double-click on a list does not pass through a
// button, so the editing methods test m_readOnly themselves.
void qbLexiconEntryDialog::OnUpdateAdd(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly);
}

// Finds the list from the order of the ids, so all spelling ids must come before the pronunciation
// ids, and those before the alias ids. ID_EDIT_PRONUNCIATION, for example, lies above
// ID_DELETE_SPELLING but not above ID_DELETE_PRONUNCIATION, which gives the pronunciations list. A
// new command id must keep this order.
void qbLexiconEntryDialog::OnUpdateSelected(wxUpdateUIEvent& event)
{
    const int id = event.GetId();
    const wxListBox* list = id <= ID_DELETE_SPELLING      ? m_spellingsList
                            : id <= ID_DELETE_PRONUNCIATION ? m_pronunciationsList
                                                            : m_aliasesList;
    event.Enable(!m_readOnly && Selected(list) != wxNOT_FOUND);
}
