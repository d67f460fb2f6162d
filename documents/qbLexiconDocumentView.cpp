/*
 * Shows a lexicon document as a list of entries with buttons, a search field and a count, and lets
 * the user edit, import and export it. The view owns the link between document and window: it
 * loads the entries, hands the document to the panel and takes it away again before the window
 * goes. The panel checks each request, asks the user what it needs, and passes changes of the
 * entries to the document as undoable commands. Row n of the list is entry n of the lexicon, so
 * every change of the entries has to be followed by UpdateList(). Messages go through a
 * replaceable handler shared by all panels.
 */
#include "documents/qbLexiconDocumentView.h"

#include "documents/qbLexiconDocument.h"
#include "documents/qbLexiconPropertiesDialog.h"
#include "documents/qbLexiconEntryDialog.h"
#include "documents/qbPhonemeDialog.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsViewContainerWindow.h"
#include "project/ProjectAppServices.h"
#include "richtextutils/ReadingAloud.h"
#include "speech/wxTTSAlphabets.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <algorithm>

namespace {

enum
{
    ID_LIST = wxID_HIGHEST + 1,
    ID_NEW,
    ID_EDIT,
    ID_DELETE,
    ID_CLEAR_ALL,
    ID_IMPORT,
    ID_EXPORT,
    ID_PROPERTIES,
    ID_SEARCH,
    ID_PREVIOUS,
    ID_NEXT
};

qbLexiconDocumentPanel::Question& QuestionHandler()
{
    // One handler for the whole program, empty at first. While it is set, it receives the panel's
    // questions and messages in place of the message boxes.
    static qbLexiconDocumentPanel::Question question;
    return question;
}

wxString EscapedJoin(const wxArrayString& items)
{
    // The 0 turns off wxJoin's escape character, so a comma inside an item is not marked with a
    // backslash.
    wxString text = wxJoin(items, ',', 0);
    // The ampersand must go first. Replaced last, it would also change the ampersands of the
    // entities just made for angle brackets, and the row would show the entity's code instead of
    // the character.
    text.Replace("&", "&amp;");
    text.Replace("<", "&lt;");
    text.Replace(">", "&gt;");
    return text;
}

// The alphabet descriptions the speech tools share; empty until a folder of them is installed.
wxTTSAlphabets& SpeechAlphabets()
{
    // Kept for the life of the program, so the dialogs can be given its address and the
    // descriptions are shared between them. Callers run EnsureLoaded() before they pass it on.
    static wxTTSAlphabets alphabets;
    return alphabets;
}

wxString AlphabetList()
{
    // The long list is the default for when the advanced setting does not exist.
    return qbProjectAppServices::Get().GetAdvancedSettingString(
        "Lexicon alphabets", "ipa,x-sampa,x-microsoft-sapi,x-microsoft-ups,apple,cerevoice-rp,cerevoice-sc,cepstral,espeak");
}

// The file messages of import and export stand alone, not over the panel.
void ReportFileError(const wxString& message)
{
    // The handler's answer is ignored here, as there is nothing to decide.
    if (QuestionHandler())
        QuestionHandler()(message);
    else
        tsProjectManager::ShowMessageBox(message, _("Message"), wxOK, nullptr);
}

wxString AppName()
{
    return tsProjectManager::AppDisplayName();
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(qbLexiconListBox, wxHtmlListBox);

qbLexiconListBox::qbLexiconListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    // The themed border is added to whatever style the caller asks for.
    Create(parent, id, pos, size, style | wxBORDER_THEME);
}

wxString qbLexiconListBox::GetSelectedEntryName() const
{
    const int selection = GetSelection();
    // The selection can be out of step with the entries while they are being changed, so it is
    // checked against the present size.
    if (!m_lexicon || selection == wxNOT_FOUND || size_t(selection) >= m_lexicon->m_entries.size())
        return wxString();
    const wxString name = m_lexicon->m_entries[size_t(selection)].GetFirstSpelling();
    // An entry without a spelling still needs a name for the question before deleting.
    return name.empty() ? wxString(_("Unnamed")) : name;
}

wxString qbLexiconListBox::OnGetItem(size_t n) const
{
    // The list may ask for a row when the lexicon has been taken away or has become shorter; such
    // a row is drawn empty.
    if (!m_lexicon || n >= m_lexicon->m_entries.size())
        return wxString();
    const wxTTSLexiconEntry& entry = m_lexicon->m_entries[n];
    wxArrayString spellings;
    for (const wxTTSLexiconEntryData& spelling : entry.m_spellings)
        spellings.Add(spelling.m_text);
    // The second column lists the texts of all pronunciations first and the aliases after them. An
    // entry with two pronunciation texts and one alias shows three items, separated by commas.
    wxArrayString sounds;
    for (const wxTTSLexiconEntryPhoneme& pronunciation : entry.m_pronunciations)
        for (const wxTTSLexiconEntryData& text : pronunciation.m_texts)
            sounds.Add(text.m_text);
    for (const wxTTSLexiconEntryData& alias : entry.m_aliases)
        sounds.Add(alias.m_text);
    // The fixed width of the first column lines the second one up from row to row, as each row is
    // a page and a table of its own.
    return "<html><head><meta charset=\"UTF-8\"></head><body leftmargin=5 topmargin=5 rightmargin=5 "
           "bottommargin=5><p><font><table cellpadding=0 cellspacing=0><tr><td width=200>" +
           EscapedJoin(spellings) + "</td><td>" + EscapedJoin(sounds) + "</td></tr></table></font></p></body></html>";
}

wxIMPLEMENT_DYNAMIC_CLASS(qbLexiconDocumentView, tsView);

qbLexiconDocumentView::qbLexiconDocumentView() : tsView(wxT("Lexicon")) {}

qbLexiconDocumentView::~qbLexiconDocumentView()
{
    // Needed for a view deleted while its window still exists; after an earlier DestroyWindow()
    // the pointers are null and nothing more happens.
    DestroyWindow();
}

qbLexiconDocument* qbLexiconDocumentView::GetLexiconDocument() const
{
    return wxDynamicCast(GetDocument(), qbLexiconDocument);
}

bool qbLexiconDocumentView::CreateWindow(wxWindow* parent)
{
    // A second call keeps the window that is already there.
    if (m_containerWindow)
        return true;
    m_containerWindow = new tsViewContainerWindow(parent, wxID_ANY, wxPoint(0, 0), wxDefaultSize,
                                                  wxCLIP_CHILDREN | wxTAB_TRAVERSAL);
    // The panel is a child of the container, so destroying the container destroys the panel too.
    m_panel = new qbLexiconDocumentPanel(m_containerWindow, wxID_ANY);
    m_containerWindow->SetContent(m_panel);
    m_containerWindow->SetView(this);
    m_panel->SetView(this);
    SetWindow(m_containerWindow);
    SetContentWindow(m_panel);
    return true;
}

bool qbLexiconDocumentView::DestroyWindow()
{
    wxWindow* window = m_containerWindow;
    // The panel lets go of the document and the view forgets both windows before the container is
    // destroyed, so that nothing run by the destruction can reach the document or a dying window
    // through them.
    if (m_panel)
        m_panel->SetDocument(nullptr);
    m_containerWindow = nullptr;
    m_panel = nullptr;
    SetWindow(nullptr);
    SetContentWindow(nullptr);
    if (window)
        window->Destroy();
    return true;
}

bool qbLexiconDocumentView::Activate()
{
    qbLexiconDocument* document = GetLexiconDocument();
    if (!m_containerWindow || !document)
        return true;
    m_containerWindow->SetHeaderTitle(document->GetTitle());
    // The content gives the properties, with the data id under which UpdateFromDocument() then
    // finds the entries.
    if (!document->IsLoaded())
        document->LoadContent();
    UpdateFromDocument(document);
    document->SetModified(false);
    m_containerWindow->Show();
    // Disabling the container takes the list and all the buttons with it.
    if (document->GetProject() && document->GetProject()->IsReadOnly())
        m_containerWindow->Enable(false);
    return true;
}

bool qbLexiconDocumentView::UpdateFromDocument(tsDocument*)
{
    qbLexiconDocument* document = GetLexiconDocument();
    if (!m_panel || !document)
        return true;
    // The result is not needed: false can also mean a new, empty lexicon, and the panel itself
    // checks whether there is one. Loading must come before SetDocument(), which passes the
    // lexicon's address to the list.
    document->LoadLexicon();
    m_panel->SetDocument(document);
    m_panel->UpdateList(-1);
    m_panel->TransferDataToWindow();
    return true;
}

bool qbLexiconDocumentView::TransferToDocument(tsDocument*)
{
    // The entries themselves do not wait for this call; they are changed in the document as soon
    // as an edit is accepted.
    if (m_panel)
        m_panel->TransferDataFromWindow();
    return true;
}

bool qbLexiconDocumentView::Close(int flags)
{
    // The base class can refuse to close, and then the panel must keep its document.
    if (!tsView::Close(flags))
        return false;
    if (m_panel)
        m_panel->SetDocument(nullptr);
    return true;
}

bool qbLexiconDocumentView::SetFocus()
{
    if (m_panel && m_panel->GetList())
        m_panel->GetList()->SetFocus();
    return true;
}

bool qbLexiconDocumentView::ShowProperties(wxWindow* parent)
{
    qbLexiconDocument* document = GetLexiconDocument();
    if (!document || !document->GetLexicon())
        return false;
    const bool readOnly = document->GetProject() && document->GetProject()->IsReadOnly();
    qbLexiconPropertiesDialog dialog(parent, wxID_ANY, _("Lexicon Properties"));
    // The dialog works on a copy, so cancelling leaves the document as it was. The header comes
    // from the loaded lexicon and the name from the document's title, which can have been changed
    // elsewhere.
    qbLexiconDocumentProperties properties = document->GetProperties();
    properties.m_info = document->GetLexicon()->m_info;
    properties.m_info.m_name = document->GetTitle();
    dialog.SetProperties(properties);
    dialog.SetReadOnly(readOnly);
    // Read-only properties can be looked at, but nothing is taken from the dialog. Cancelling also
    // returns true, since false means only that there was no lexicon to show.
    if (dialog.ShowModal() != wxID_OK || readOnly)
        return true;
    // The header is held by both the properties and the lexicon, and each is stored by its own
    // path, so both are set.
    document->GetProperties().CopyLexicon(dialog.GetProperties());
    document->GetLexicon()->m_info = dialog.GetProperties().m_info;
    // An empty name does not clear the title.
    if (!dialog.GetProperties().m_info.m_name.empty() && dialog.GetProperties().m_info.m_name != document->GetTitle()) {
        document->SetTitle(dialog.GetProperties().m_info.m_name);
        if (m_containerWindow)
            m_containerWindow->SetHeaderTitle(document->GetTitle());
        OnTitleChanged();
    }
    // Marks the entries' object for saving as well, since the lexicon's header changed, and counts
    // the entries again after CopyLexicon() brought in the dialog's count. This change does not
    // pass through the command processor, so it cannot be undone.
    document->MarkLexiconChanged();
    return true;
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbLexiconDocumentPanel, wxPanel)
    EVT_BUTTON(ID_NEW, qbLexiconDocumentPanel::OnNew)
    EVT_BUTTON(ID_EDIT, qbLexiconDocumentPanel::OnEdit)
    EVT_LISTBOX_DCLICK(ID_LIST, qbLexiconDocumentPanel::OnEdit)
    EVT_BUTTON(ID_DELETE, qbLexiconDocumentPanel::OnDelete)
    EVT_BUTTON(ID_CLEAR_ALL, qbLexiconDocumentPanel::OnClearAll)
    EVT_BUTTON(ID_IMPORT, qbLexiconDocumentPanel::OnImport)
    EVT_BUTTON(ID_EXPORT, qbLexiconDocumentPanel::OnExport)
    EVT_BUTTON(ID_PROPERTIES, qbLexiconDocumentPanel::OnProperties)
    EVT_TEXT(ID_SEARCH, qbLexiconDocumentPanel::OnSearchText)
    EVT_BUTTON(ID_PREVIOUS, qbLexiconDocumentPanel::OnPrevious)
    EVT_BUTTON(ID_NEXT, qbLexiconDocumentPanel::OnNext)
    EVT_UPDATE_UI(ID_NEW, qbLexiconDocumentPanel::OnUpdateWritable)
    EVT_UPDATE_UI(ID_EDIT, qbLexiconDocumentPanel::OnUpdateNeedsEntry)
    EVT_UPDATE_UI(ID_DELETE, qbLexiconDocumentPanel::OnUpdateNeedsEntry)
    EVT_UPDATE_UI(ID_CLEAR_ALL, qbLexiconDocumentPanel::OnUpdateWritable)
    EVT_UPDATE_UI(ID_IMPORT, qbLexiconDocumentPanel::OnUpdateWritable)
    EVT_UPDATE_UI(ID_EXPORT, qbLexiconDocumentPanel::OnUpdateWritable)
    EVT_UPDATE_UI(ID_PROPERTIES, qbLexiconDocumentPanel::OnUpdateAlways)
    EVT_UPDATE_UI(ID_PREVIOUS, qbLexiconDocumentPanel::OnUpdatePrevious)
    EVT_UPDATE_UI(ID_NEXT, qbLexiconDocumentPanel::OnUpdateNext)
wxEND_EVENT_TABLE()
// clang-format on

wxIMPLEMENT_DYNAMIC_CLASS(qbLexiconDocumentPanel, wxPanel);

qbLexiconDocumentPanel::qbLexiconDocumentPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                               const wxSize& size, long style)
{
    // Runs this class's Create(), which also builds the controls. A panel made with the default
    // constructor needs a call of Create() before use.
    Create(parent, id, pos, size, style);
}

bool qbLexiconDocumentPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                    long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style))
        return false;
    CreateControls();
    return true;
}

void qbLexiconDocumentPanel::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(titleRow, 0, wxGROW | wxALL, 5);
    auto* title = new wxStaticText(this, wxID_STATIC, _("Lexicon"));
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    title->SetFont(bold);
    titleRow->Add(title, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    titleRow->AddStretchSpacer();
    m_countCtrl = new wxStaticText(this, wxID_STATIC, wxString::Format(_("%d entries"), 0), wxDefaultPosition,
                                   wxDefaultSize, wxALIGN_RIGHT);
    titleRow->Add(m_countCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxLEFT | wxRIGHT, 5);

    top->Add(new wxStaticText(this, wxID_STATIC, _("&Entries:")), 0, wxLEFT | wxTOP, 10);
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(listRow, 1, wxGROW | wxALL, 5);
    m_list = new qbLexiconListBox(this, ID_LIST, wxDefaultPosition, ConvertDialogToPixels(wxSize(67, -1)));
    listRow->Add(m_list, 1, wxGROW | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    listRow->Add(buttons, 0, wxALL, 5);
    // wxTRANSLATE only marks the texts for the message catalogue; the translation happens in the
    // loop, when the buttons are made.
    const struct
    {
        int id;
        const char* label;
        const char* help;
    } rows[] = {
        {ID_NEW, wxTRANSLATE("New"), wxTRANSLATE("Creates a new lexicon entry.")},
        {ID_EDIT, wxTRANSLATE("Edit"), wxTRANSLATE("Edits the selected item.")},
        {ID_DELETE, wxTRANSLATE("Delete"), wxTRANSLATE("Deletes the selected item.")},
        {ID_CLEAR_ALL, wxTRANSLATE("Clear All"), ""},
        {ID_IMPORT, wxTRANSLATE("Import"), wxTRANSLATE("Imports from a lexicon file.")},
        {ID_EXPORT, wxTRANSLATE("Export"), wxTRANSLATE("Exports to a lexicon file.")},
        {ID_PROPERTIES, wxTRANSLATE("Properties"), wxTRANSLATE("Shows properties for this document.")},
    };
    for (const auto& row : rows) {
        auto* button = new wxButton(this, row.id, wxGetTranslation(row.label));
        // A row with an empty help text, such as "Clear All", gets neither help nor a tooltip.
        if (*row.help) {
            button->SetHelpText(wxGetTranslation(row.help));
            button->SetToolTip(wxGetTranslation(row.help));
        }
        buttons->Add(button, 0, wxGROW | wxBOTTOM, 5);
    }

    auto* searchRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(searchRow, 0, wxGROW | wxALL, 5);
    m_searchCtrl = new wxTextCtrl(this, ID_SEARCH, wxString(), wxDefaultPosition, ConvertDialogToPixels(wxSize(187, -1)));
    searchRow->Add(m_searchCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    const auto arrow = [this](int id, const wxArtID& art, const wxString& help) {
        wxBitmap bitmap = wxArtProvider::GetBitmap(art, wxART_BUTTON);
        // An art provider may have no such picture; a small button with an arrow sign as text
        // takes its place.
        wxButton* button = bitmap.IsOk() ? static_cast<wxButton*>(new wxBitmapButton(this, id, bitmap))
                                         : new wxButton(this, id, id == ID_PREVIOUS ? "<" : ">", wxDefaultPosition,
                                                        wxDefaultSize, wxBU_EXACTFIT);
        button->SetToolTip(help);
        return button;
    };
    searchRow->Add(arrow(ID_PREVIOUS, wxART_GO_BACK, _("Shows the previous search result.")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 2);
    searchRow->Add(arrow(ID_NEXT, wxART_GO_FORWARD, _("Shows the next search result.")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_resultCtrl = new wxStaticText(this, wxID_STATIC, wxString());
    searchRow->Add(m_resultCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void qbLexiconDocumentPanel::SetQuestionHandler(Question question)
{
    // Replaces the handler for all panels at once; an empty one brings the message boxes back.
    QuestionHandler() = std::move(question);
}

bool qbLexiconDocumentPanel::Ask(const wxString& message)
{
    // The handler's result stands for the answer, true meaning yes.
    if (QuestionHandler())
        return QuestionHandler()(message);
    return tsProjectManager::Prompt(message, AppName(), wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this)) ==
           wxYES;
}

void qbLexiconDocumentPanel::Tell(const wxString& message)
{
    if (QuestionHandler()) {
        QuestionHandler()(message);
        return;
    }
    tsProjectManager::Prompt(message, AppName(), wxOK | wxICON_INFORMATION, wxGetTopLevelParent(this));
}

bool qbLexiconDocumentPanel::TransferDataToWindow()
{
    // While the flag is set OnSearchText() does nothing, so filling the controls does not start a
    // search.
    m_updating = true;
    const bool done = wxPanel::TransferDataToWindow();
    if (HasLoadedLexicon())
        UpdateList(-1);
    // Called even without a loaded lexicon: the count then comes from the document's stored
    // properties.
    UpdateEntryCount();
    m_updating = false;
    return done;
}

void qbLexiconDocumentPanel::SetDocument(qbLexiconDocument* document)
{
    m_document = document;
    // The list keeps a bare pointer to the document's lexicon, so SetDocument(nullptr) has to be
    // called before the document goes away.
    m_list->SetLexicon(document ? document->GetLexicon() : nullptr);
    if (!document) {
        // Without a document there must be no rows left to draw, and the results would refer to
        // entries that are gone.
        m_list->SetItemCount(0);
        m_searchResults.clear();
        m_currentResult = -1;
    }
}

bool qbLexiconDocumentPanel::HasLoadedLexicon() const
{
    return m_document && m_document->GetLexicon();
}

bool qbLexiconDocumentPanel::IsWritable() const
{
    // A document outside any project counts as writable; no document at all does not.
    return m_document && !(m_document->GetProject() && m_document->GetProject()->IsReadOnly());
}

void qbLexiconDocumentPanel::UpdateEntryCount()
{
    if (m_document)
        m_countCtrl->SetLabel(wxString::Format(_("%d entries"), m_document->GetProperties().m_entryCount));
}

void qbLexiconDocumentPanel::UpdateList(int index)
{
    if (!HasLoadedLexicon())
        return;
    const wxTTSLexicon& lexicon = *m_document->GetLexicon();
    // Set again each time, as the document may have loaded its lexicon after SetDocument() was
    // called.
    m_list->SetLexicon(&lexicon);
    m_document->GetProperties().m_entryCount = int(lexicon.m_entries.size());
    UpdateEntryCount();
    // -1 is also the value of wxNOT_FOUND and means "keep the selection". It is read before the
    // item count is changed, because a shorter list may not keep it.
    if (index == -1)
        index = m_list->GetSelection();
    m_list->SetItemCount(lexicon.m_entries.size());
    m_list->RefreshAll();
    // With nothing selected the first entry is taken, unless the list is empty.
    if (index == wxNOT_FOUND) {
        if (lexicon.m_entries.empty())
            return;
        index = 0;
    }
    // After the last of three entries is deleted, index 2 meets a size of 2 and becomes 1, the new
    // last row. An empty list gives -1, and no row is selected.
    if (size_t(index) >= lexicon.m_entries.size())
        index = int(lexicon.m_entries.size()) - 1;
    if (index >= 0) {
        m_list->SetSelection(index);
        m_list->ScrollToRow(size_t(index));
    }
}

bool qbLexiconDocumentPanel::AddEntry(const wxString& defaultSpelling)
{
    if (!HasLoadedLexicon() || !IsWritable())
        return false;
    // Over the program's window, so that the window manager keeps it in front of it.
    const wxString spelling =
        wxGetTextFromUser(_("Enter word spelling"), AppName(), defaultSpelling, wxGetTopLevelParent(this));
    // Cancel and an empty text look the same here, and both end the command.
    if (spelling.empty())
        return false;
    // Checked before the pronunciation is asked for, so that the user does not work on an entry
    // which would be refused.
    if (m_document->GetLexicon()->FindEntryBySpelling(spelling) != wxNOT_FOUND) {
        Tell(_("Sorry, that spelling has already been used."));
        return false;
    }
    // The alphabet descriptions have to be loaded before the dialog is given them.
    SpeechAlphabets().EnsureLoaded();
    qbPhonemeDialog dialog(wxGetTopLevelParent(this), wxID_ANY, _("Pronunciation"));
    dialog.SetSpeech(GetReadingAloudFacade());
    dialog.SetAlphabets(&SpeechAlphabets());
    dialog.SetAlphabetList(AlphabetList());
    dialog.SetSpelling(spelling);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    wxTTSLexiconEntryPhoneme pronunciation = dialog.GetPronunciation();
    // The spelling is taken from the dialog, where it may differ from the one entered first. That
    // is why AddNewEntry() checks for a duplicate again.
    return AddNewEntry(dialog.GetSpelling(), pronunciation);
}

bool qbLexiconDocumentPanel::AddNewEntry(const wxString& spelling, const wxTTSLexiconEntryPhoneme& pronunciation)
{
    if (!HasLoadedLexicon() || !IsWritable() || spelling.empty())
        return false;
    wxTTSLexicon& lexicon = *m_document->GetLexicon();
    // The duplicate check looks spellings up through the index, which a new, empty lexicon may not
    // have yet.
    if (!lexicon.HasIndex())
        lexicon.BuildIndex();
    if (lexicon.FindEntryBySpelling(spelling) != wxNOT_FOUND) {
        Tell(_("Sorry, that spelling has already been used."));
        return false;
    }
    wxTTSLexiconEntry entry;
    wxTTSLexiconEntryData text;
    text.m_text = spelling;
    entry.m_spellings.push_back(text);
    // The parameter is constant, so the next call gets a copy that it may change, and the texts
    // are tested only after it.
    wxTTSLexiconEntryPhoneme phonemes = pronunciation;
    entry.CopySoundsLikeFromPronunciation(phonemes, -1);
    // Without any phoneme text the entry gets no pronunciation, rather than an empty one.
    if (!phonemes.m_texts.empty())
        entry.m_pronunciations.push_back(phonemes);
    if (!m_document->AddEntry(entry))
        return false;
    lexicon.BuildIndex();
    // The document adds the entry at the end, and looking it up by spelling gives the row to
    // select. With five entries before, that is row 5.
    UpdateList(lexicon.FindEntryBySpelling(spelling));
    return true;
}

bool qbLexiconDocumentPanel::EditEntry()
{
    const int selection = m_list->GetSelection();
    if (!HasLoadedLexicon() || !IsWritable() || selection == wxNOT_FOUND ||
        size_t(selection) >= m_document->GetLexicon()->m_entries.size())
        return false;
    SpeechAlphabets().EnsureLoaded();
    qbLexiconEntryDialog dialog;
    dialog.SetSpeech(GetReadingAloudFacade());
    dialog.SetAlphabets(&SpeechAlphabets());
    dialog.SetAlphabetList(AlphabetList());
    // The dialog is made in two steps: its data is filled in first, and Create() then builds the
    // window. It edits a copy, so cancelling changes nothing.
    dialog.GetEntry() = m_document->GetLexicon()->m_entries[size_t(selection)];
    dialog.Create(wxGetTopLevelParent(this), 10000, _("Lexicon Entry Properties"));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxTTSLexiconEntry edited = dialog.GetEntry();
    return ReplaceSelectedEntry(edited);
}

bool qbLexiconDocumentPanel::ReplaceSelectedEntry(const wxTTSLexiconEntry& entry)
{
    const int selection = m_list->GetSelection();
    if (!HasLoadedLexicon() || !IsWritable() || selection == wxNOT_FOUND ||
        size_t(selection) >= m_document->GetLexicon()->m_entries.size())
        return false;
    // An entry closed without a change makes no undo step and does not mark the document modified.
    if (m_document->GetLexicon()->m_entries[size_t(selection)] == entry)
        return false;
    if (!m_document->ReplaceEntry(size_t(selection), entry))
        return false;
    m_document->GetLexicon()->BuildIndex();
    // Replacing leaves the order alone, so the same row stays selected.
    UpdateList(selection);
    return true;
}

bool qbLexiconDocumentPanel::DeleteEntry()
{
    // The row is remembered before the command runs, since the command already refreshes the list
    // and can move the selection.
    const int selection = m_list->GetSelection();
    if (!HasLoadedLexicon() || !IsWritable() || selection == wxNOT_FOUND ||
        size_t(selection) >= m_document->GetLexicon()->m_entries.size())
        return false;
    if (!Ask(wxString::Format(_("Really delete %s?"), m_list->GetSelectedEntryName())))
        return false;
    if (!m_document->DeleteEntry(size_t(selection)))
        return false;
    m_document->GetLexicon()->BuildIndex();
    if (m_document->GetLexicon()->m_entries.empty())
        m_list->SetSelection(wxNOT_FOUND);
    // The old row number now belongs to the following entry. Deleting row 1 of three selects the
    // former row 2; deleting row 2 lets UpdateList() step back to row 1.
    UpdateList(m_document->GetLexicon()->m_entries.empty() ? wxNOT_FOUND : selection);
    return true;
}

bool qbLexiconDocumentPanel::ClearAll()
{
    if (!HasLoadedLexicon() || !IsWritable() || !Ask(_("Clear all items?")))
        return false;
    // An empty list replaces the entries in one command, so a single undo brings all of them back.
    if (!m_document->ReplaceEntries({}, _("Clear All")))
        return false;
    // The search text and its message refer to the entries that were just replaced.
    ClearSearch();
    m_list->SetSelection(wxNOT_FOUND);
    UpdateList(-1);
    return true;
}

bool qbLexiconDocumentPanel::ImportLexicon()
{
    if (!m_document || !IsWritable() || !m_document->EnsureLexiconLoaded())
        return false;
    wxTTSLexicon::InitFileTypes();
    const wxArrayString& names = wxTTSLexicon::GetFileTypeNames();
    if (names.IsEmpty())
        return false;
    // The chosen index is used for the names and for the file filters alike, so the two arrays
    // must have the same order. A negative index means that the user cancelled.
    const int type = wxGetSingleChoiceIndex(_("File type"), _("File Import"), names, nullptr, -1, -1, true, 200, 150);
    if (type < 0)
        return false;
    // Two of the file types ask the user for the alphabet of their phonemes; for the others it is
    // passed on empty.
    wxString alphabet;
    if (names[size_t(type)] == "CereVoice Lexicon" || names[size_t(type)] == "CereVoice Abbreviations") {
        alphabet = wxGetTextFromUser(_("Alphabet:"), _("Lexicon"), "cereproc-rp", this);
        if (alphabet.empty())
            return false;
    }
    // Import starts in the folder of the project file, export in the project's data folder.
    const wxString folder =
        m_document->GetProject() ? wxFileName(m_document->GetProject()->GetFilename()).GetPath() : wxString();
    tsProjectManager* manager = tsProjectManager::Get();
    wxFileDialog dialog(manager ? static_cast<wxWindow*>(manager->GetMainFrame()) : wxGetTopLevelParent(this),
                        _("Choose a file"), folder, wxString(),
                        wxTTSLexicon::GetFileTypeFilters()[size_t(type)] + "|All Files (*.*)|*.*", wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // The question is asked only when there are entries to lose. Answering no does not cancel the
    // import; it goes ahead without clearing.
    const bool clear = !m_document->GetLexicon()->m_entries.empty() && Ask(_("Clear all items?"));
    return ImportLexiconFile(dialog.GetPath(), names[size_t(type)], alphabet, clear);
}

bool qbLexiconDocumentPanel::ImportLexiconFile(const wxString& path, const wxString& typeName,
                                               const wxString& alphabet, bool clear)
{
    if (!HasLoadedLexicon() || !IsWritable())
        return false;
    // The import works on a copy so that a file refused half way leaves the entries as they were,
    // and the whole import is then one undoable step.
    wxTTSLexicon imported(*m_document->GetLexicon());
    if (!imported.ImportFile(path, typeName, alphabet, clear)) {
        ReportFileError(_("Sorry, could not load this file."));
        return false;
    }
    // Sorted while still a copy, so that the rows appear in order and the sorting belongs to the
    // same undo step.
    imported.SortEntries();
    // Only the entries are taken over; the header of the copy is dropped with it.
    if (!m_document->ReplaceEntries(imported.m_entries, _("Import")))
        return false;
    ClearSearch();
    m_list->SetSelection(wxNOT_FOUND);
    UpdateList(-1);
    return true;
}

bool qbLexiconDocumentPanel::ExportLexicon()
{
    // Writing is not required here, because an export leaves the document as it is.
    if (!m_document || !m_document->EnsureLexiconLoaded())
        return false;
    wxTTSLexicon::InitFileTypes();
    const wxArrayString& names = wxTTSLexicon::GetFileTypeNames();
    if (names.IsEmpty())
        return false;
    const int type = wxGetSingleChoiceIndex(_("File type"), _("File Export"), names, nullptr, -1, -1, true, 200, 150);
    if (type < 0)
        return false;
    // One file type is exported without a choice of alphabets, and the list is then passed on
    // empty.
    wxString alphabets;
    if (names[size_t(type)] != "CereVoice Abbreviations") {
        alphabets = wxGetTextFromUser(
            _("Comma-separated list of alphabets to export, with optional wildcards.\nSpecify '*' to export all."),
            _("Alphabets"), "*", wxGetTopLevelParent(this));
        if (alphabets.empty())
            return false;
    }
    const wxString folder = m_document->GetProject() ? m_document->GetProject()->GetDataFolder() : wxString();
    tsProjectManager* manager = tsProjectManager::Get();
    wxFileDialog dialog(manager ? static_cast<wxWindow*>(manager->GetMainFrame()) : wxGetTopLevelParent(this),
                        _("Choose a file"), folder, wxString(),
                        wxTTSLexicon::GetFileTypeFilters()[size_t(type)] + "|All Files (*.*)|*.*",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // The entries in memory are exported, including edits not saved yet.
    if (!m_document->GetLexicon()->ExportFile(dialog.GetPath(), names[size_t(type)], alphabets)) {
        ReportFileError(_("Sorry, could not save this file."));
        return false;
    }
    return true;
}

void qbLexiconDocumentPanel::Search()
{
    // Old results are dropped first, so that an empty search text also turns off the arrow
    // buttons.
    m_searchResults.clear();
    m_currentResult = -1;
    if (HasLoadedLexicon()) {
        const wxString text = m_searchCtrl->GetValue().Lower();
        if (text.empty()) {
            m_resultCtrl->SetLabel(wxString());
            return;
        }
        const wxTTSLexicon& lexicon = *m_document->GetLexicon();
        // Matches are parts of words, and both sides are in lower case: "CAT" finds "concatenate".
        // Pronunciations and aliases are not searched. The results hold row numbers in list order.
        for (size_t i = 0; i < lexicon.m_entries.size(); ++i)
            for (const wxTTSLexiconEntryData& spelling : lexicon.m_entries[i].m_spellings)
                if (spelling.m_text.Lower().Contains(text))
                    m_searchResults.push_back(i);
        // The first match is selected at once; with no match the selection stays where it was.
        if (!m_searchResults.empty())
            ShowSearchResult(0);
    }
    m_resultCtrl->SetLabel(m_searchResults.size() == 1
                               ? wxString(_("1 result found."))
                               : wxString::Format(_("%d results found."), int(m_searchResults.size())));
}

void qbLexiconDocumentPanel::ShowSearchResult(int n)
{
    // Callers pass the current result plus or minus one without a check, and steps past either end
    // are ignored here.
    if (n < 0 || size_t(n) >= m_searchResults.size())
        return;
    m_currentResult = n;
    const size_t entry = m_searchResults[size_t(n)];
    // A result is a row number from the time of the search, and entries may have been deleted
    // since, so it is checked against the present size.
    if (HasLoadedLexicon() && entry < m_document->GetLexicon()->m_entries.size()) {
        m_list->SetSelection(int(entry));
        m_list->ScrollToRow(entry);
    }
}

void qbLexiconDocumentPanel::ClearSearch()
{
    m_updating = true;
    // ChangeValue() sends no text event, unlike SetValue(), and the flag guards against a search
    // as well.
    m_searchCtrl->ChangeValue(wxString());
    m_resultCtrl->SetLabel(wxString());
    m_updating = false;
}

void qbLexiconDocumentPanel::OnNew(wxCommandEvent&)
{
    AddEntry(wxString());
}

void qbLexiconDocumentPanel::OnEdit(wxCommandEvent&)
{
    EditEntry();
}

void qbLexiconDocumentPanel::OnDelete(wxCommandEvent&)
{
    DeleteEntry();
}

void qbLexiconDocumentPanel::OnClearAll(wxCommandEvent&)
{
    ClearAll();
}

void qbLexiconDocumentPanel::OnImport(wxCommandEvent&)
{
    ImportLexicon();
}

void qbLexiconDocumentPanel::OnExport(wxCommandEvent&)
{
    ExportLexicon();
}

void qbLexiconDocumentPanel::OnProperties(wxCommandEvent&)
{
    // The view shows the dialog because it also has to update the header title and the title shown
    // elsewhere.
    if (m_view)
        m_view->ShowProperties(wxGetTopLevelParent(this));
}

void qbLexiconDocumentPanel::OnSearchText(wxCommandEvent&)
{
    // Searches at each change of the text, except while the panel itself is filling or clearing
    // its controls.
    if (!m_updating)
        Search();
}

void qbLexiconDocumentPanel::OnPrevious(wxCommandEvent&)
{
    ShowSearchResult(m_currentResult - 1);
}

void qbLexiconDocumentPanel::OnNext(wxCommandEvent&)
{
    ShowSearchResult(m_currentResult + 1);
}

void qbLexiconDocumentPanel::OnUpdateNeedsEntry(wxUpdateUIEvent& event)
{
    event.Enable(HasLoadedLexicon() && IsWritable() && m_list->GetSelection() != wxNOT_FOUND);
}

void qbLexiconDocumentPanel::OnUpdateWritable(wxUpdateUIEvent& event)
{
    // Shared by four buttons. Export needs just a document, the others a writable project, and New
    // also a loaded lexicon. Import does without that last condition because it loads the lexicon
    // itself.
    const bool exporting = event.GetId() == ID_EXPORT;
    event.Enable(m_document && (exporting || IsWritable()) && (event.GetId() != ID_NEW || HasLoadedLexicon()));
}

// Answered here, so that no command of the main frame with the same number decides it.
void qbLexiconDocumentPanel::OnUpdateAlways(wxUpdateUIEvent& event)
{
    event.Enable(true);
}

void qbLexiconDocumentPanel::OnUpdatePrevious(wxUpdateUIEvent& event)
{
    // Off at the first result (0) and before any search (-1).
    event.Enable(!m_searchResults.empty() && m_currentResult > 0);
}

void qbLexiconDocumentPanel::OnUpdateNext(wxUpdateUIEvent& event)
{
    // With three results the button works at 0 and 1 and is off at 2. The size is cast to int so
    // that a current result of -1 is compared as a signed number.
    event.Enable(!m_searchResults.empty() && m_currentResult + 1 < int(m_searchResults.size()));
}
