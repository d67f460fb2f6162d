/*
 * Edits the HTML Help options and the keyword index on two notebook tabs. The page works on
 * m_settings, its own copy, which CreateControls loads from the dialog's project data and
 * TransferDataFromWindow copies back, so keyword edits reach the dialog only on that transfer.
 * List rows are used directly as positions in the index: a keyword row selects a definition, and a
 * target row selects an entry in that definition's parallel title and target arrays. Handlers
 * therefore change the index and the list together, and the Selected methods check a row before it
 * is used.
 */
#include "tools/qbProjectPropertiesHTMLHelpPage.h"

#include "documents/qbBookmarkSelectorDialog.h"
#include "documents/qbRichTextScrap.h"
#include "foundation/StringHelpers.h"
#include "framework/tsProjectManager.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/wxEncodingEnumeratorModule.h"
#include "tools/ebElementEditorDialog.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbProjectPropertiesFieldsPage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbProjectPropertiesHTMLHelpPage, wxPanel);

// The buttons fall into three groups by update handler. Adding or clearing keywords needs only an
// editable dialog, while renaming, deleting and adding a URL need a selected keyword, and deleting
// or editing a URL needs a selected target. The target list has no selection event here, because
// its selection is read whenever it is needed.
wxBEGIN_EVENT_TABLE(qbProjectPropertiesHTMLHelpPage,
                    wxPanel) EVT_BUTTON(ID_ADD_KEYWORD, qbProjectPropertiesHTMLHelpPage::OnAddKeywordClick)
    EVT_BUTTON(ID_RENAME_KEYWORD, qbProjectPropertiesHTMLHelpPage::OnRenameKeywordClick) EVT_BUTTON(
        ID_DELETE_KEYWORD, qbProjectPropertiesHTMLHelpPage::OnDeleteKeywordClick)
        EVT_BUTTON(ID_CLEAR_KEYWORDS, qbProjectPropertiesHTMLHelpPage::OnClearAllKeywordsClick) EVT_BUTTON(
            ID_ADD_URL, qbProjectPropertiesHTMLHelpPage::OnAddURLClick)
            EVT_BUTTON(ID_DELETE_URL, qbProjectPropertiesHTMLHelpPage::OnDeleteURLClick) EVT_BUTTON(
                ID_EDIT_URL, qbProjectPropertiesHTMLHelpPage::OnEditURLClick)
                EVT_LISTBOX(ID_KEYWORDS, qbProjectPropertiesHTMLHelpPage::OnKeywordSelected) EVT_UPDATE_UI(
                    ID_ENCODING, qbProjectPropertiesHTMLHelpPage::OnUpdateEditable)
                    EVT_UPDATE_UI(ID_LANGUAGE, qbProjectPropertiesHTMLHelpPage::OnUpdateEditable)
                        EVT_UPDATE_UI(ID_TOPIC_ID_START, qbProjectPropertiesHTMLHelpPage::OnUpdateEditable)
                            EVT_UPDATE_UI(ID_ADD_EDITABLE_KEYWORDS,
                                          qbProjectPropertiesHTMLHelpPage::OnUpdateEditable)
                                EVT_UPDATE_UI(ID_ADD_HEADINGS,
                                              qbProjectPropertiesHTMLHelpPage::OnUpdateEditable)
                                    EVT_UPDATE_UI(ID_ADD_INDEX_ENTRIES,
                                                  qbProjectPropertiesHTMLHelpPage::OnUpdateEditable)
                                        EVT_UPDATE_UI(ID_REMOVE_WORKING_FOLDER,
                                                      qbProjectPropertiesHTMLHelpPage::OnUpdateEditable)
                                            EVT_UPDATE_UI(ID_COPY_HEADER_FILES,
                                                          qbProjectPropertiesHTMLHelpPage::OnUpdateEditable)
                                                EVT_UPDATE_UI(
                                                    ID_ADD_KEYWORD,
                                                    qbProjectPropertiesHTMLHelpPage::OnUpdateEditable)
                                                    EVT_UPDATE_UI(
                                                        ID_CLEAR_KEYWORDS,
                                                        qbProjectPropertiesHTMLHelpPage::OnUpdateEditable)
                                                        EVT_UPDATE_UI(ID_RENAME_KEYWORD,
                                                                      qbProjectPropertiesHTMLHelpPage::
                                                                          OnUpdateKeywordSelected)
                                                            EVT_UPDATE_UI(ID_DELETE_KEYWORD,
                                                                          qbProjectPropertiesHTMLHelpPage::
                                                                              OnUpdateKeywordSelected)
                                                                EVT_UPDATE_UI(
                                                                    ID_ADD_URL,
                                                                    qbProjectPropertiesHTMLHelpPage::
                                                                        OnUpdateKeywordSelected)
                                                                    EVT_UPDATE_UI(
                                                                        ID_DELETE_URL,
                                                                        qbProjectPropertiesHTMLHelpPage::
                                                                            OnUpdateTargetSelected)
                                                                        EVT_UPDATE_UI(
                                                                            ID_EDIT_URL,
                                                                            qbProjectPropertiesHTMLHelpPage::
                                                                                OnUpdateTargetSelected)
                                                                            wxEND_EVENT_TABLE()

                                                                                namespace
{

    // Looked up on each call instead of being stored, so callers have to handle a null result when
    // no dialog is current.
    qbProjectPropertiesDialog* PropertiesDialog()
    {
        return qbProjectPropertiesDialog::GetCurrentDialog();
    }

    // Writes a target in the form that the page later hands to ParseTarget: document 42 with the
    // anchor "intro" becomes "42,intro", and without an anchor just "42".
    wxString FormatTarget(long id, const wxString& anchor)
    {
        return anchor.empty() ? wxString::Format("%ld", id) : wxString::Format("%ld,%s", id, anchor);
    }

} // namespace

qbProjectPropertiesHTMLHelpPage::qbProjectPropertiesHTMLHelpPage(wxWindow* parent, wxWindowID id,
                                                                 const wxPoint& pos, const wxSize& size,
                                                                 long style)
{
    // Has to come before Create, which fills the control pointers and indexes that Init resets.
    Init();
    Create(parent, id, pos, size, style);
}

// Sets the state that holds when no dialog supplies any. A language index of -1 means no row, and
// TransferDataFromWindow then leaves the language number alone.
void qbProjectPropertiesHTMLHelpPage::Init()
{
    m_notebook = nullptr;
    m_encodingCtrl = nullptr;
    m_languageCtrl = nullptr;
    m_topicIdStartCtrl = nullptr;
    m_keywordList = nullptr;
    m_targetList = nullptr;
    m_encodingIndex = 0;
    m_languageIndex = -1;
    m_updating = false;
}

// The controls are made only once the window exists. The sizer then fits the page and sets its
// minimum size.
bool qbProjectPropertiesHTMLHelpPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                             const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    return true;
}

bool qbProjectPropertiesHTMLHelpPage::ShowToolTips()
{
    return ebShowToolTips();
}

// Builds both tabs and finally loads the settings. The validators are given addresses inside this
// object before those fields are filled, which works because they read the values only during a
// transfer.
void qbProjectPropertiesHTMLHelpPage::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_notebook = new wxNotebook(this, ID_NOTEBOOK);
    top->Add(m_notebook, 1, wxEXPAND | wxALL, 5);

    // Options.
    auto* options = new wxPanel(m_notebook, wxID_ANY);
    auto* optionsSizer = new wxBoxSizer(wxVERTICAL);
    options->SetSizer(optionsSizer);
    qbAddPropertiesHeading(options, optionsSizer, _("HTML Help options"));
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    optionsSizer->Add(grid, 0, wxALL, 5);
    // Puts a text in the left column of the two-column grid; the control added next lands beside
    // it.
    const auto label = [&](const wxString& text) {
        grid->Add(new wxStaticText(options, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL);
    };
    // Adds a check box bound to one flag of m_settings. It starts cleared, and the real value
    // arrives through the validator on the first transfer.
    const auto check = [&](int id, const wxString& text, const wxString& help, bool* value) {
        auto* box =
            new wxCheckBox(options, id, text, wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(value));
        box->SetValue(false);
        ebSetControlHelp(box, help);
        grid->Add(box, 0, wxALIGN_CENTER_VERTICAL);
    };

    // Done first because the entries of both combos, and the index lookups at the end of this
    // method, are taken from this module.
    wxEncodingEnumeratorModule::InitEncodingTables();
    const int comboWidth = ConvertDialogToPixels(wxSize(147, 0)).x;
    label(_("CHM contents file &encoding:"));
    m_encodingCtrl =
        new wxComboBox(options, ID_ENCODING, wxString(), wxDefaultPosition, wxSize(comboWidth, -1),
                       wxEncodingEnumeratorModule::GetCharsetDescriptions(), wxCB_DROPDOWN,
                       wxGenericValidator(&m_encodingIndex));
    ebSetControlHelp(m_encodingCtrl, _("The encoding for CHM contents files."));
    grid->Add(m_encodingCtrl, 0, wxALIGN_CENTER_VERTICAL);
    label(_("CHM contents file &language:"));
    m_languageCtrl = new wxComboBox(options, ID_LANGUAGE, wxString(), wxDefaultPosition,
                                    wxSize(comboWidth, -1), wxEncodingEnumeratorModule::GetLanguageNames(),
                                    wxCB_DROPDOWN, wxGenericValidator(&m_languageIndex));
    ebSetControlHelp(m_languageCtrl, _("The CHM contents file language as specified in the HHP file."));
    grid->Add(m_languageCtrl, 0, wxALIGN_CENTER_VERTICAL);
    label(_("Topic id &start:"));
    m_topicIdStartCtrl = new wxTextCtrl(options, ID_TOPIC_ID_START, wxString(), wxDefaultPosition,
                                        wxSize(ConvertDialogToPixels(wxSize(53, 0)).x, -1), 0,
                                        wxGenericValidator(&m_settings.m_topicIdStart));
    ebSetControlHelp(m_topicIdStartCtrl, _("The start number for automatically assigned topic identifiers."));
    grid->Add(m_topicIdStartCtrl, 0, wxALIGN_CENTER_VERTICAL);

    label(_("&Keywords:"));
    check(ID_ADD_EDITABLE_KEYWORDS, _("Add editable &keywords"),
          _("Check to include keywords from the Keywords tab in the HHK file."),
          &m_settings.m_addEditableKeywordsToIndex);
    // The grid fills its cells from left to right, so an empty cell is needed in the label column
    // to keep the next check box under the one above it.
    grid->AddSpacer(0);
    check(ID_ADD_HEADINGS, _("Add document &headings"),
          _("Check to include document headings in the HHK file."), &m_settings.m_addHeadingsToIndex);
    grid->AddSpacer(0);
    check(ID_ADD_INDEX_ENTRIES, _("Add inde&x entries"),
          _("Check to include Quobe index entries in the HHK file."), &m_settings.m_addIndexEntriesToIndex);
    label(_("&File options:"));
    check(ID_REMOVE_WORKING_FOLDER, _("Remove &working folder after compilation"),
          _("Clear to keep the folder of generated files under the project folder."),
          &m_settings.m_removeWorkingFolder);
    grid->AddSpacer(0);
    check(ID_COPY_HEADER_FILES, _("Copy &map and alias files to project folder"),
          _("Check to copy the .h files to the project folder to include in your source code."),
          &m_settings.m_copyHeaderFiles);
    m_notebook->AddPage(options, _("Options"));

    // Keywords.
    auto* keywords = new wxPanel(m_notebook, wxID_ANY);
    auto* keywordsSizer = new wxBoxSizer(wxVERTICAL);
    keywords->SetSizer(keywordsSizer);
    qbAddPropertiesHeading(keywords, keywordsSizer, _("Keywords"));
    // The cells are filled in the order keyword list, its buttons, target list, its buttons. That
    // gives two rows, and the order of the Add calls below must be kept.
    auto* lists = new wxFlexGridSizer(2, 5, 5);
    lists->AddGrowableCol(0);
    // Only the first row grows, so extra height goes to the keyword list.
    lists->AddGrowableRow(0);
    keywordsSizer->Add(lists, 1, wxEXPAND | wxALL, 5);
    // Takes pairs of an id and its label and help text, stacks the buttons, and adds them as the
    // next grid cell. It has to be called right after its list has been added.
    const auto buttonColumn =
        [&](std::initializer_list<std::pair<int, std::pair<wxString, wxString>>> buttons) {
            auto* column = new wxBoxSizer(wxVERTICAL);
            for (const auto& [id, text] : buttons) {
                auto* button = new wxButton(keywords, id, text.first);
                ebSetControlHelp(button, text.second);
                column->Add(button, 0, wxEXPAND | wxBOTTOM, 5);
            }
            lists->Add(column, 0);
        };
    m_keywordList = new wxListBoxNoBestSize(keywords, ID_KEYWORDS, wxDefaultPosition, wxDefaultSize, 0,
                                            nullptr, wxLB_SINGLE);
    ebSetControlHelp(m_keywordList, _("Keywords imported from an HHK file or added manually."));
    lists->Add(m_keywordList, 1, wxEXPAND);
    buttonColumn({{ID_ADD_KEYWORD, {_("Add"), _("Add a new keyword.")}},
                  {ID_RENAME_KEYWORD, {_("Rename"), _("Rename the selected keyword.")}},
                  {ID_DELETE_KEYWORD, {_("Delete"), _("Delete the selected keyword.")}},
                  {ID_CLEAR_KEYWORDS, {_("Clear All"), _("Clear all keywords.")}}});
    m_targetList = new wxListBoxNoBestSize(keywords, ID_TARGETS, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                           wxLB_SINGLE);
    lists->Add(m_targetList, 1, wxEXPAND);
    buttonColumn(
        {{ID_ADD_URL, {_("Add URL"), _("Add a URL to the list of targets for the current keyword.")}},
         {ID_DELETE_URL,
          {_("Delete URL"), _("Delete a URL from the list of targets for the current keyword.")}},
         {ID_EDIT_URL, {_("Edit URL"), _("Edit the selected URL.")}}});
    m_notebook->AddPage(keywords, _("Keywords"));

    // Loads the private copy. If there is no dialog, the indexes keep their values from Init and
    // the settings keep their initial state.
    if (qbProjectPropertiesDialog* dialog = PropertiesDialog()) {
        const qbHtmlHelpSettings& stored = dialog->GetProjectData().m_htmlHelpSettings;
        // Both numbers become rows of the combos here. TransferDataFromWindow does the opposite
        // conversion.
        m_encodingIndex = wxEncodingEnumeratorModule::GetCharsetIndexByValue(stored.m_contentsEncoding);
        m_languageIndex = wxEncodingEnumeratorModule::GetLanguageIndexById(stored.m_contentsLanguage);
        m_settings.Copy(stored);
    }
}

// The validators fill the options tab. The lists have none, so they are refilled by hand, with the
// first keyword selected.
bool qbProjectPropertiesHTMLHelpPage::TransferDataToWindow()
{
    if (!wxPanel::TransferDataToWindow())
        return false;
    RefreshKeywordList(0);
    return true;
}

// Collects the options into m_settings and hands the whole copy, keyword index included, to the
// dialog's data. Until this has run, changes on either tab exist only in this page.
bool qbProjectPropertiesHTMLHelpPage::TransferDataFromWindow()
{
    if (!wxPanel::TransferDataFromWindow())
        return false;
    // A row the tables do not hold (a number this version does not know, or typed text) keeps the
    // number that was stored.
    if (m_encodingIndex >= 0 && m_encodingIndex < wxEncodingEnumeratorModule::GetCharsetCount())
        m_settings.m_contentsEncoding = wxEncodingEnumeratorModule::GetCharsetValue(m_encodingIndex);
    if (m_languageIndex >= 0 && m_languageIndex < wxEncodingEnumeratorModule::GetLanguageCount())
        m_settings.m_contentsLanguage = wxEncodingEnumeratorModule::GetLanguageId(m_languageIndex);
    // Copied last, so that the encoding and language converted above are included.
    if (qbProjectPropertiesDialog* dialog = PropertiesDialog())
        dialog->GetProjectData().m_htmlHelpSettings.Copy(m_settings);
    return true;
}

// Rebuilds the keyword list from the index, selects a row near the one asked for and shows its
// targets. Used after a load or a deletion, when the old rows are no longer valid.
void qbProjectPropertiesHTMLHelpPage::RefreshKeywordList(int row)
{
    // Makes OnKeywordSelected ignore events raised while the list is being rebuilt.
    m_updating = true;
    const qbHtmlHelpIndex& index = m_settings.m_keywordIndex;
    m_keywordList->Freeze();
    m_keywordList->Clear();
    // Row i shows keyword i. The other methods rely on this, so the list must not be sorted or
    // filtered.
    for (size_t i = 0; i < index.GetCount(); ++i)
        m_keywordList->Append(index.GetKeyword(i).GetName());
    m_keywordList->Thaw();
    if (m_keywordList->GetCount() > 0) {
        // Limits the row to the existing ones: with three keywords, a request for row 5 selects
        // row 2, and a request for -1 selects row 0.
        const int shown = wxMin(wxMax(row, 0), static_cast<int>(m_keywordList->GetCount()) - 1);
        m_keywordList->SetSelection(shown);
        // Called directly, since setting a selection from code does not send a list box event.
        ShowKeywordTargets(shown);
    } else {
        // An empty index has no keyword to show, so targets left from the previous one must be
        // removed.
        m_targetList->Clear();
    }
    m_updating = false;
}

// Fills the target list for one keyword. A number outside the index, such as wxNOT_FOUND, just
// leaves the list empty.
void qbProjectPropertiesHTMLHelpPage::ShowKeywordTargets(int keyword)
{
    m_targetList->Freeze();
    m_targetList->Clear();
    const qbHtmlHelpIndex& index = m_settings.m_keywordIndex;
    qbProjectPropertiesDialog* dialog = PropertiesDialog();
    qbProject* project = dialog ? dialog->GetProject() : nullptr;
    if (keyword >= 0 && keyword < static_cast<int>(index.GetCount())) {
        const qbKeywordDef& definition = index.GetKeyword(static_cast<size_t>(keyword));
        // Titles and targets are parallel arrays. Taking the shorter length keeps both accesses in
        // range if their lengths differ.
        const size_t count = wxMin(definition.GetTitles().GetCount(), definition.GetTargets().GetCount());
        for (size_t i = 0; i < count; ++i) {
            // The row starts with the title stored in the index. If the document now has another
            // title, that is added, followed by the anchor: a stored "Intro" for a document now
            // called "Basics", with the anchor "top", reads "Intro - Basics #top".
            wxString row = definition.GetTitles()[i];
            long id = -1;
            wxString anchor;
            if (qbHtmlHelpIndex::ParseTarget(definition.GetTargets()[i], id, anchor)) {
                // The document can be missing, for instance when no project is open; the row then
                // shows only the stored title and the anchor.
                tsDocument* document = project ? project->FindDocumentById(static_cast<int>(id)) : nullptr;
                if (document && document->GetTitle() != definition.GetTitles()[i])
                    row << wxS(" - ") << document->GetTitle();
                if (!anchor.empty())
                    row << wxS(" #") << anchor;
            }
            // A row is added even when the target cannot be parsed, so that row numbers still
            // match the array positions.
            m_targetList->Append(row);
        }
    }
    m_targetList->Thaw();
}

// Returns the selected row only if the index has a keyword there, otherwise -1. The update
// handlers and the click handlers both use it, so a button is enabled under the same test its
// handler makes.
int qbProjectPropertiesHTMLHelpPage::SelectedKeyword() const
{
    const int row = m_keywordList ? m_keywordList->GetSelection() : wxNOT_FOUND;
    return row >= 0 && row < static_cast<int>(m_settings.m_keywordIndex.GetCount()) ? row : -1;
}

// Returns the selected target row, or -1 if there is none. A result of zero or more also means
// that SelectedKeyword is valid, so callers test only the target.
int qbProjectPropertiesHTMLHelpPage::SelectedTarget() const
{
    const int keyword = SelectedKeyword();
    if (keyword < 0)
        return -1;
    const int row = m_targetList->GetSelection();
    const qbKeywordDef& definition = m_settings.m_keywordIndex.GetKeyword(static_cast<size_t>(keyword));
    // The row must exist in both arrays, because the delete and edit handlers use it in each of
    // them.
    return row >= 0 && row < static_cast<int>(definition.GetTargets().GetCount()) &&
                   row < static_cast<int>(definition.GetTitles().GetCount())
               ? row
               : -1;
}

// Without a current dialog the page counts as editable.
bool qbProjectPropertiesHTMLHelpPage::IsReadOnly() const
{
    qbProjectPropertiesDialog* dialog = PropertiesDialog();
    return dialog && dialog->IsReadOnly();
}

// Callers compare the answer with wxYES, so every other answer leaves the index unchanged.
int qbProjectPropertiesHTMLHelpPage::Ask(const wxString& question)
{
    return tsProjectManager::Prompt(question, tsProjectManager::AppDisplayName(), wxYES_NO | wxICON_QUESTION,
                                    wxGetTopLevelParent(this));
}

// Lets the user pick a document and a bookmark, and returns the title and the encoded target. The
// two outputs are written only on success, so a false result leaves them as they were. Passing a
// current document preselects it for editing; adding passes null.
bool qbProjectPropertiesHTMLHelpPage::ChooseTarget(tsDocument* current, const wxString& currentBookmark,
                                                   wxString& title, wxString& url)
{
    qbProjectPropertiesDialog* dialog = PropertiesDialog();
    qbProject* project = dialog ? dialog->GetProject() : nullptr;
    if (!project)
        return false;
    tsDocument* chosen = nullptr;
    wxString anchor;
    {
        qbBookmarkSelectorDialog2 selector(qbBookmarkSelectorRoot(project), wxGetTopLevelParent(this),
                                           wxID_ANY, _("Add Keyword"), wxDefaultPosition,
                                           FromDIP(wxSize(333, 185)),
                                           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
        if (current)
            selector.SelectDocument(current, currentBookmark);
        const int result = selector.ShowModal();
        // The selector can end with its own open command as well as with OK, and both count as a
        // choice.
        if (result != wxID_OK && result != qbBookmarkSelectorDialog2::ID_OPEN)
            return false;
        chosen = selector.GetDocument();
        anchor = selector.GetBookmark();
    }
    if (!chosen)
        return false;
    RemoveGroupSeparators(anchor);
    // Only a qbRichTextScrap can be a target. Any other kind of document is refused with a
    // message, and nothing is stored.
    if (!wxDynamicCast(chosen, qbRichTextScrap)) {
        tsProjectManager::Prompt(_("Sorry, you must specify a valid section document."),
                                 tsProjectManager::AppDisplayName(), wxOK | wxICON_EXCLAMATION,
                                 wxGetTopLevelParent(this));
        return false;
    }
    url = FormatTarget(chosen->GetId(), anchor);
    title = chosen->GetTitle();
    return true;
}

// Creates a keyword named after the chosen document, with that document as its first target. The
// name can be changed afterwards with Rename.
void qbProjectPropertiesHTMLHelpPage::OnAddKeywordClick(wxCommandEvent&)
{
    if (IsReadOnly())
        return;
    wxString title;
    wxString url;
    if (!ChooseTarget(nullptr, wxString(), title, url))
        return;
    qbKeywordDef keyword(title);
    // Appended directly: a keyword may lead to two places of the same title.
    keyword.GetTargets().Add(url);
    keyword.GetTitles().Add(title);
    // The list below gets its new row at the end, so this call has to put the keyword last in the
    // index as well.
    m_settings.m_keywordIndex.AddKeyword(keyword);
    m_updating = true;
    m_keywordList->Append(title);
    m_keywordList->SetSelection(static_cast<int>(m_keywordList->GetCount()) - 1);
    // Shows the targets of the row just selected; the selection made in code does not do so by
    // itself.
    ShowKeywordTargets(static_cast<int>(m_keywordList->GetCount()) - 1);
    m_updating = false;
}

// Changes only the name. The keyword keeps its position and its targets, so updating the one row's
// text is enough and the target list can stay as it is.
void qbProjectPropertiesHTMLHelpPage::OnRenameKeywordClick(wxCommandEvent&)
{
    const int keyword = SelectedKeyword();
    if (keyword < 0 || IsReadOnly())
        return;
    qbKeywordDef& definition = m_settings.m_keywordIndex.GetKeyword(static_cast<size_t>(keyword));
    const wxString name = wxGetTextFromUser(_("New title:"), tsProjectManager::AppDisplayName(),
                                            definition.GetName(), wxGetTopLevelParent(this));
    // Cancel returns an empty string, so an empty name is never stored.
    if (name.empty() || name == definition.GetName())
        return;
    definition.SetName(name);
    m_keywordList->SetString(static_cast<unsigned int>(keyword), name);
}

// Removes the keyword together with its targets after a confirmation, then rebuilds the list
// because the rows behind it have moved up.
void qbProjectPropertiesHTMLHelpPage::OnDeleteKeywordClick(wxCommandEvent&)
{
    const int keyword = SelectedKeyword();
    if (keyword < 0 || IsReadOnly() || Ask(_("Delete the selected keyword?")) != wxYES)
        return;
    // Taken before the removal, so the comparison below uses the old count.
    const int count = static_cast<int>(m_settings.m_keywordIndex.GetCount());
    m_settings.m_keywordIndex.RemoveKeyword(static_cast<size_t>(keyword));
    // With five keywords, deleting row 2 selects row 2 again, which is now the following keyword,
    // while deleting row 3 selects row 2 and deleting row 4 selects row 3. Deleting the only
    // keyword gives 0, and the refresh then finds an empty list.
    RefreshKeywordList(wxMax(0, keyword < count - 2 ? keyword : keyword - 1));
}

// Empties the page's copy of the index and both lists after a confirmation. The dialog's data
// still holds the keywords until the next transfer.
void qbProjectPropertiesHTMLHelpPage::OnClearAllKeywordsClick(wxCommandEvent&)
{
    if (IsReadOnly() || Ask(_("Delete all keywords?")) != wxYES)
        return;
    m_updating = true;
    m_settings.m_keywordIndex.Clear();
    m_keywordList->Clear();
    m_targetList->Clear();
    m_updating = false;
}

// Adds another target to the selected keyword, whose name stays the same whatever document is
// chosen.
void qbProjectPropertiesHTMLHelpPage::OnAddURLClick(wxCommandEvent&)
{
    const int keyword = SelectedKeyword();
    if (keyword < 0 || IsReadOnly())
        return;
    wxString title;
    wxString url;
    if (!ChooseTarget(nullptr, wxString(), title, url))
        return;
    qbKeywordDef& definition = m_settings.m_keywordIndex.GetKeyword(static_cast<size_t>(keyword));
    // Target and title are added as a pair, since they belong together only by position.
    definition.GetTargets().Add(url);
    definition.GetTitles().Add(title);
    m_updating = true;
    // Rebuilds the rows so that the new target appears last. The rebuild also drops any target
    // selection.
    ShowKeywordTargets(keyword);
    m_updating = false;
}

// Removes one target; the keyword stays, even if this was its last one.
void qbProjectPropertiesHTMLHelpPage::OnDeleteURLClick(wxCommandEvent&)
{
    const int keyword = SelectedKeyword();
    const int target = SelectedTarget();
    if (target < 0 || IsReadOnly() || Ask(_("Remove this URL?")) != wxYES)
        return;
    qbKeywordDef& definition = m_settings.m_keywordIndex.GetKeyword(static_cast<size_t>(keyword));
    // The same position has to go from both arrays. Removing it from one only would pair the later
    // titles with the wrong targets.
    definition.GetTargets().RemoveAt(static_cast<size_t>(target));
    definition.GetTitles().RemoveAt(static_cast<size_t>(target));
    ShowKeywordTargets(keyword);
}

// Replaces a target with a newly chosen one, opening the selector at the place the old target
// leads to.
void qbProjectPropertiesHTMLHelpPage::OnEditURLClick(wxCommandEvent&)
{
    const int keyword = SelectedKeyword();
    const int target = SelectedTarget();
    if (target < 0 || IsReadOnly())
        return;
    qbKeywordDef& definition = m_settings.m_keywordIndex.GetKeyword(static_cast<size_t>(keyword));
    long id = -1;
    wxString anchor;
    // A target that cannot be parsed gives the selector nothing to start from, so it is left
    // unchanged.
    if (!qbHtmlHelpIndex::ParseTarget(definition.GetTargets()[static_cast<size_t>(target)], id, anchor))
        return;
    qbProjectPropertiesDialog* dialog = PropertiesDialog();
    qbProject* project = dialog ? dialog->GetProject() : nullptr;
    // Null if the document is no longer in the project. The selector then opens without a
    // preselection, and a new document can still be chosen.
    tsDocument* current = project ? project->FindDocumentById(static_cast<int>(id)) : nullptr;
    wxString title;
    wxString url;
    if (!ChooseTarget(current, anchor, title, url))
        return;
    // Written over the old pair in place, so the target keeps its position in the list.
    definition.GetTargets()[static_cast<size_t>(target)] = url;
    definition.GetTitles()[static_cast<size_t>(target)] = title;
    ShowKeywordTargets(keyword);
}

// Follows the user's selection. If the selection has been cleared, the row is wxNOT_FOUND and the
// target list becomes empty.
void qbProjectPropertiesHTMLHelpPage::OnKeywordSelected(wxCommandEvent&)
{
    if (m_updating)
        return;
    ShowKeywordTargets(m_keywordList->GetSelection());
}

void qbProjectPropertiesHTMLHelpPage::OnUpdateEditable(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly());
}

// Adding a URL is in this group too, because it needs a keyword to attach to but no selected
// target.
void qbProjectPropertiesHTMLHelpPage::OnUpdateKeywordSelected(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly() && SelectedKeyword() >= 0);
}

// The target list loses its selection each time it is rebuilt, so these buttons turn off until a
// row is picked again.
void qbProjectPropertiesHTMLHelpPage::OnUpdateTargetSelected(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly() && SelectedTarget() >= 0);
}
