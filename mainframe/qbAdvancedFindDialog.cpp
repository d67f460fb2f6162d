/*
 * Runs the find and replace window for a project: single steps, Replace All and a listed Find All,
 * over a selection, a section, the whole project or chosen documents. ShowFor makes or reuses the
 * one dialog, and closing it normally just hides it. A single step goes through PrepareCriteria,
 * then PrepareSearchScope, which writes the scope into the shared ProjectSearchState before the
 * project search continues its run. Find All and Replace All gather matches themselves instead.
 * Setting the state's documentId to -1 ends a run, so the next search starts at the caret; code
 * that changes text or scope relies on this.
 */
#include "mainframe/qbAdvancedFindDialog.h"

#include "documents/PresetApplication.h"
#include "documents/RichTextReplacement.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbRichTextScrapView.h"
#include "framework/DocumentSnapshots.h"
#include "framework/tsMultipleDocumentSelectionDialog.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "mainframe/FindPresetCommands.h"
#include "mainframe/ProjectSearchState.h"
#include "mainframe/qbFurtherFindOptionsDialog.h"
#include "mainframe/qbMainFrame.h"
#include "project/ProjectAppServices.h"
#include "project/qbAdvancedFindPresetCollectionSource.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextAdvancedFindPresetDialog.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLists.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/progdlg.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// Numbered from above wxID_HIGHEST, so that they cannot clash with the stock wxWidgets ids.
enum
{
    ID_FIND_ALL = wxID_HIGHEST + 1,
    ID_RESULTS,
    ID_CHOOSE_DOCUMENTS
};

// Set by the constructor and cleared by the destructor. Closing normally hides the dialog, so this
// usually stays set between uses.
qbAdvancedFindDialog* g_dialog = nullptr;
// Kept outside the dialog, so it can be set before a dialog exists and outlives any one of them.
qbFindResultsListener g_resultsListener;

// A search that takes longer than this shows its progress with a way to stop it.
const long kProgressAfterMs = 200;

// Null for a null document, for one without a view and for one whose view is of another kind.
// Callers take null to mean that the document has no editor to work in.
wxRichTextCtrl* EditorOf(tsDocument* document)
{
    auto* view = document ? wxDynamicCast(document->GetView(), qbRichTextScrapView) : nullptr;
    return view ? view->GetEditorCtrl() : nullptr;
}

// Fails when the editor is null or no longer has a text box of the match's index.
bool SelectInEditor(wxRichTextCtrl* ctrl, const qbFindMatch& match, bool mayFocus = true)
{
    wxRichTextParagraphLayoutBox* box = ctrl ? TextBoxAt(&ctrl->GetBuffer(), match.box) : nullptr;
    if (!box)
        return false;
    // The match's positions count within its own text box, so that box must be the focus object
    // before anything is selected or scrolled to.
    ctrl->SetFocusObject(box, false);
    // The end is exclusive: a match at 10 of length 4 gives SetSelection(10, 14), which selects
    // positions 10 to 13.
    ctrl->SetSelection(match.start, match.start + match.length);
    ctrl->ShowPosition(match.start);
    ctrl->Refresh();
    // Off unless the setting is on, so the keyboard normally stays in the dialog while the user
    // steps through matches.
    if (mayFocus && qbProjectAppServices::Get().GetAdvancedSettingBool(wxS("Focus the editor after find"), false)) {
        if (wxWindow* top = wxGetTopLevelParent(ctrl))
            top->Raise();
        ctrl->SetFocus();
    }
    return true;
}

} // namespace

wxIMPLEMENT_CLASS(qbAdvancedFindDialog, wxRichTextAdvancedFindDialog);

qbAdvancedFindDialog::qbAdvancedFindDialog(wxWindow* parent)
{
    ProjectSearchState& state = ProjectSearchState::Get();
    // An editor that an earlier search left frozen would not repaint, so it is released before
    // anything else.
    state.ThawFrozenControl();
    state.replacing = state.replacingAll = state.noMorePrompts = false;
    if (state.dialogGuard <= 0)
        state.Reset();
    g_dialog = this;
    SetPresetCollectionSource(new qbAdvancedFindPresetCollectionSource());
    m_criteria.SetPromptNextDocument(qbProjectAppServices::Get().GetFindPromptForNextDocument());
    const wxString historyFile = qbProjectAppServices::Get().GetSearchHistoryFile();
    if (!historyFile.empty())
        m_criteria.LoadHistory(historyFile);
    // The find field and the scope box exist only after this call, the scope box being made in
    // CreateExtraControls. The focus and the bindings to them must therefore come later.
    Create(parent, wxID_ANY, _("Find and Replace"), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    ShowOptionsButton(true);
    m_findText->SetFocus();

    // Selecting a line and double-clicking it share one handler, so moving through the list
    // already shows each match.
    Bind(wxEVT_LISTBOX_DCLICK, &qbAdvancedFindDialog::OnResultChosen, this, ID_RESULTS);
    Bind(wxEVT_LISTBOX, &qbAdvancedFindDialog::OnResultChosen, this, ID_RESULTS);
    Bind(wxEVT_CLOSE_WINDOW, &qbAdvancedFindDialog::OnCloseWindow, this);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { FindAll(); }, ID_FIND_ALL);
    // Replace All lets user input through between sections while it is busy. Without this, Find
    // All could be started in the middle of that loop.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!IsBusy()); }, ID_FIND_ALL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseDocuments(); }, ID_CHOOSE_DOCUMENTS);
    // Choosing that scope with nothing chosen yet asks which documents at once.
    m_scope->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent& event) {
        // Cancelling the choice leaves this scope set with no documents; the next search then
        // stops with a message asking for them.
        if (event.GetSelection() == ScopeChosen && m_chosen.empty())
            ChooseDocuments();
    });
}

void qbAdvancedFindDialog::CreateExtraControls(wxBoxSizer* column)
{
    // Dialog units follow the font, so the margins grow with the text.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* scopeRow = new wxBoxSizer(wxHORIZONTAL);
    // The order must match the Scope values, because the selected index is used directly as a
    // Scope throughout the dialog.
    const wxString scopes[] = {_("Selection"), _("Section"), _("Whole pro&ject"), _("C&hosen documents")};
    m_scope = new wxRadioBox(this, wxID_ANY, _("Search in"), wxDefaultPosition, wxDefaultSize, 4, scopes, 4,
                             wxRA_SPECIFY_COLS);
    m_scope->SetSelection(ScopeSection);
    scopeRow->Add(m_scope, 1, wxEXPAND);
    scopeRow->Add(new wxButton(this, ID_CHOOSE_DOCUMENTS, _("Choo&se..."), wxDefaultPosition, wxDefaultSize,
                               wxBU_EXACTFIT),
                  0, wxLEFT | wxALIGN_CENTER_VERTICAL, border);
    // Alt+L is Replace's; Find All goes by Alt+I.
    scopeRow->Add(new wxButton(this, ID_FIND_ALL, _("F&ind All")), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, border);
    column->Add(scopeRow, 0, wxEXPAND | wxALL, border);
    m_results = new wxListBox(this, ID_RESULTS, wxDefaultPosition, wxSize(-1, 140));
    column->Add(m_results, 1, wxEXPAND | wxALL, border);
}

qbAdvancedFindDialog::~qbAdvancedFindDialog()
{
    SaveHistory();
    // The constructor overwrites the pointer without a check, so a dialog that has been replaced
    // must not clear the pointer to its successor.
    if (g_dialog == this)
        g_dialog = nullptr;
    ProjectSearchState::Get().ThawFrozenControl();
}

qbAdvancedFindDialog* qbAdvancedFindDialog::Get()
{
    return g_dialog;
}

// Sets the dialog up to look for one style across the project. Kind 2 is a character style, 3 a
// list style, 4 a box style, and any other value a paragraph style. An empty replacement means
// finding only: kind 2 with "Strong" and "" sets just FindCharacterStyle, while a replacement name
// adds ReplaceCharacterStyle.
qbAdvancedFindDialog* qbAdvancedFindDialog::ShowForStyle(wxWindow* frame, bool fromStart, int kind,
                                                         const wxString& find, const wxString& replace)
{
    qbAdvancedFindDialog* dialog = ShowFor(frame, fromStart);
    if (!dialog)
        return nullptr;
    // ShowFor may have just put the selected word here; it has to go, or the search would look for
    // that word as well as the style.
    dialog->SetFindText(wxString());
    dialog->SetReplaceText(wxString());
    dialog->SetScope(ScopeProject);
    wxRichTextAdvancedFindPreset& criteria = dialog->GetCriteria();
    // Drops what the last search asked for, so that no old condition is combined with the new
    // style.
    criteria.ClearCriteria();
    const bool replacing = !replace.empty();
    using Preset = wxRichTextAdvancedFindPreset;
    switch (kind) {
    case 2:
        criteria.SetSearchCharacterStyle(find);
        criteria.SetReplaceCharacterStyle(replace);
        criteria.SetFlags(Preset::FindCharacterStyle | (replacing ? Preset::ReplaceCharacterStyle : 0));
        break;
    case 3:
        criteria.SetSearchListStyle(find);
        criteria.SetReplaceListStyle(replace);
        criteria.SetFlags(Preset::FindListStyle | (replacing ? Preset::ReplaceListStyle : 0));
        break;
    case 4:
        criteria.SetSearchBoxStyle(find);
        criteria.SetReplaceBoxStyle(replace);
        criteria.SetFlags(Preset::FindBoxStyle | (replacing ? Preset::ReplaceBoxStyle : 0));
        break;
    default:
        criteria.SetSearchParagraphStyle(find);
        criteria.SetReplaceParagraphStyle(replace);
        criteria.SetFlags(Preset::FindParagraphStyle | (replacing ? Preset::ReplaceParagraphStyle : 0));
        break;
    }
    // The criteria were changed directly and not through the controls, so what the dialog says
    // about them is brought up to date here.
    dialog->GetCriteriaHelper().UpdateCriteriaDescriptions();
    return dialog;
}

// Looks through the project for text that carries the attributes named by flags, in paragraphs or
// in characters. Returns null without showing a dialog when no flag is given.
qbAdvancedFindDialog* qbAdvancedFindDialog::ShowForAttributes(wxWindow* frame, bool paragraph, long flags)
{
    if (flags <= 0)
        return nullptr;
    qbAdvancedFindDialog* dialog = ShowFor(frame, true);
    if (!dialog)
        return nullptr;
    dialog->SetFindText(wxString());
    dialog->SetScope(ScopeProject);
    wxRichTextAdvancedFindPreset& criteria = dialog->GetCriteria();
    criteria.ClearCriteria();
    criteria.SetSearchText(wxString());
    if (!dialog->IsExpanded())
        dialog->Expand(true);
    // Only the flags are filled in, to say which attributes matter; their values stay at the
    // defaults and are marked as "any" by the preset's flags below.
    wxRichTextAttr attributes;
    attributes.SetFlags(flags);
    using Preset = wxRichTextAdvancedFindPreset;
    if (paragraph) {
        criteria.GetSearchParagraphAttributes() = attributes;
        criteria.SetFlags(Preset::FindAnyParagraphAttributes);
    } else {
        criteria.GetSearchCharacterAttributes() = attributes;
        criteria.SetFlags(Preset::FindAnyCharacterAttributes);
    }
    // The criteria were written behind the controls' back; without this the dialog would go on
    // showing the earlier ones.
    dialog->UpdateControlsFromCriteria();
    dialog->Refresh();
    return dialog;
}

// Brings up the single dialog, making it if needed, and ties it to the project worked on now. The
// constructor stores the new dialog in g_dialog itself, so the result of new is not needed.
qbAdvancedFindDialog* qbAdvancedFindDialog::ShowFor(wxWindow* frame, bool fromStart)
{
    if (!g_dialog)
        new qbAdvancedFindDialog(frame);
    // Only noted here. The next PrepareSearchScope moves to the start and clears the flag, so
    // later steps continue from the match.
    g_dialog->m_fromStart = fromStart;
    // The style menus offer the styles of the project worked on now.
    qbProject* project = g_dialog->CurrentProject();
    if (project)
        g_dialog->SetStyleSheet(project->GetCurrentStyleSheet());
    g_dialog->SetReadOnly(project && project->IsReadOnly());
    ProjectSearchState::Get().searchedProject = project;
    if (fromStart)
        g_dialog->m_scope->SetSelection(ScopeProject);
    // A hidden dialog comes back with the criteria of its last search; a shown one keeps what it shows.
    if (!g_dialog->IsShown())
        g_dialog->Show();
    // The selected word is what a writer most often wants to find.
    wxRichTextCtrl* ctrl = nullptr;
    g_dialog->CurrentDocument(&ctrl);
    // A selection with a line break in the part taken is left out, and long ones are cut to 1000
    // characters. Selecting "chapter" fills the field; selecting two paragraphs leaves it as it
    // was.
    if (ctrl && ctrl->HasSelection() && g_dialog->m_criteria.GetTakeFindTextFromSelection()) {
        const wxString selected = ctrl->GetStringSelection().Left(1000);
        if (!selected.empty() && !selected.Contains(wxS("\n")))
            g_dialog->m_findText->SetValue(selected);
    }
    // The libraries may have changed, and the project with them.
    g_dialog->RefreshPresetList();
    g_dialog->Raise();
    g_dialog->m_findText->SetFocus();
    g_dialog->m_findText->SelectAll();
    return g_dialog;
}

void qbAdvancedFindDialog::SetResultsListener(const qbFindResultsListener& listener)
{
    g_resultsListener = listener;
}

// Setting the radio box from code sends no event, so choosing ScopeChosen here does not open the
// document selection.
void qbAdvancedFindDialog::SetScope(Scope scope)
{
    m_scope->SetSelection(scope);
}

void qbAdvancedFindDialog::SetMatchCase(bool on)
{
    m_matchCase->SetValue(on);
}

void qbAdvancedFindDialog::SetWholeWord(bool on)
{
    m_wholeWords->SetValue(on);
}

void qbAdvancedFindDialog::SetRegularExpression(bool on)
{
    m_regEx->SetValue(on);
}

// Null when there is no project manager, no open project, or a project of another class.
qbProject* qbAdvancedFindDialog::CurrentProject()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
}

// Gives the document that commands apply to, with its editor in ctrl when asked. The document can
// be there while ctrl is null, so callers that need an editor must test ctrl itself.
qbRichTextScrap* qbAdvancedFindDialog::CurrentDocument(wxRichTextCtrl** ctrl) const
{
    tsDocument* document = nullptr;
    if (auto* frame = wxDynamicCast(GetParent(), qbMainFrame))
        document = frame->GetCommandDocument();
    else if (tsProjectManager* manager = tsProjectManager::Get())
        document = manager->GetCurrentDocument();
    auto* scrap = wxDynamicCast(document, qbRichTextScrap);
    if (ctrl)
        *ctrl = scrap ? EditorOf(scrap) : nullptr;
    return scrap;
}

// Reads the controls into m_criteria and, when another preset is passed, copies the result there.
// On false the reason is already in the status line, and callers must not search.
bool qbAdvancedFindDialog::PrepareCriteria(wxRichTextAdvancedFindPreset& preset, bool forReplacing)
{
    if (!CanFind()) {
        SetStatus(_("Type what to find."));
        return false;
    }
    // The block ends the life of wxLogNull right after the criteria are read, so that later
    // messages are logged as usual.
    bool prepared = false;
    {
        // The dialog says what went wrong itself; a message box on top would only repeat it.
        wxLogNull quiet;
        prepared = UpdateCriteriaFromControls(forReplacing);
        // FindAll passes its own preset. It is emptied before the copy, and its flags are then
        // worked out afresh for finding or replacing.
        if (prepared && &preset != &m_criteria) {
            preset.ClearCriteria();
            preset.CopyCriteria(m_criteria);
            prepared = preset.UpdateFlags(forReplacing);
        }
    }
    if (!prepared) {
        SetStatus(_("Sorry, this is not a regular expression that can be used: please correct it."));
        return false;
    }
    return true;
}

bool qbAdvancedFindDialog::FindNext()
{
    return PrepareCriteria(m_criteria, false) && DoFind(m_criteria);
}

bool qbAdvancedFindDialog::Replace()
{
    return PrepareCriteria(m_criteria, true) && DoReplace(m_criteria);
}

bool qbAdvancedFindDialog::ReplaceAll()
{
    // Reset before the criteria are checked, so that a refused expression reports no replacements
    // and not those of the run before.
    m_replacementCount = 0;
    return PrepareCriteria(m_criteria, true) && DoReplaceAll(m_criteria);
}

// Writes the chosen scope into the shared state before a single step, and may move to the start of
// it. On false nothing must be searched: no documents are chosen, no section is open, or there is
// no project.
bool qbAdvancedFindDialog::PrepareSearchScope()
{
    ProjectSearchState& state = ProjectSearchState::Get();
    state.searchedProject = CurrentProject();
    const int scope = m_scope->GetSelection();
    wxRichTextCtrl* ctrl = nullptr;
    qbRichTextScrap* current = CurrentDocument(&ctrl);
    // For the whole project the set stays empty, which the search reads as every document.
    state.scopeDocuments.clear();
    state.startDocumentOnly = false;
    if (scope == ScopeProject || scope == ScopeChosen) {
        if (scope == ScopeChosen) {
            const std::vector<qbRichTextScrap*> documents = DocumentsInScope();
            if (documents.empty()) {
                SetStatus(_("Choose the documents to search."));
                return false;
            }
            for (qbRichTextScrap* document : documents)
                state.scopeDocuments.insert(document->GetId());
        }
    } else {
        if (!ctrl) {
            SetStatus(_("Open a section to search it."));
            return false;
        }
        // Single steps treat Selection and Section alike: both keep the run in the current
        // document. The selection's limits apply only in FindAll and DoReplaceAll.
        state.scopeDocuments.insert(current->GetId());
        state.startDocumentOnly = true;
    }
    // Another scope is another search: it starts at the caret.
    if (scope != m_searchedScope) {
        state.startDocumentId = -1;
        state.documentId = -1;
        m_searchedScope = scope;
    }
    // Cleared before moving, so it works once; otherwise every Find Next would jump back to the
    // first document.
    if (m_fromStart) {
        m_fromStart = false;
        GoToStart();
    }
    return state.searchedProject != nullptr;
}

// Opens the first document of the scope with the caret at its top and ends the run, so that the
// search begins there.
bool qbAdvancedFindDialog::GoToStart()
{
    qbProject* project = CurrentProject();
    tsProjectManager* manager = tsProjectManager::Get();
    if (!project || !manager)
        return false;
    std::vector<qbRichTextScrap*> documents = DocumentsInScope();
    // Also the case for Selection and Section, for which DocumentsInScope gives no documents; the
    // project's book document is shown instead.
    if (documents.empty()) {
        if (!project->ShowBookDocument(true))
            return false;
    } else {
        if (!manager->OpenDocument(documents.front(), true))
            return false;
        if (wxRichTextCtrl* editor = EditorOf(documents.front())) {
            // Position 0 counts within the focus object, so a caret left in a table cell or
            // another box must first return to the main text.
            editor->SetFocusObject(&editor->GetBuffer(), true);
            editor->SelectNone();
            editor->SetInsertionPoint(0);
        }
    }
    ProjectSearchState& state = ProjectSearchState::Get();
    state.startDocumentId = -1;
    state.documentId = -1;
    return true;
}

bool qbAdvancedFindDialog::DoFind(wxRichTextAdvancedFindPreset& criteria)
{
    if (!PrepareSearchScope())
        return false;
    bool cancelled = false;
    if (FindInProject(criteria, this, this, cancelled)) {
        SetStatus(wxEmptyString);
        return true;
    }
    // After a cancel the line stays blank, because the user has just answered the question and
    // needs no message.
    SetStatus(cancelled ? wxString() : wxString(_("No more matches.")));
    return false;
}

// Replaces the selection if it is a match, then finds the next one. With no match selected, it
// only finds. The result tells whether a further match was found, so replacing the last one still
// returns false.
bool qbAdvancedFindDialog::DoReplace(wxRichTextAdvancedFindPreset& criteria)
{
    ProjectSearchState& state = ProjectSearchState::Get();
    if (!PrepareSearchScope())
        return false;
    state.replacing = true;
    state.replacingAll = false;
    state.noMorePrompts = false;
    wxRichTextCtrl* ctrl = nullptr;
    qbRichTextScrap* document = CurrentDocument(&ctrl);
    // A match in a note is shown in the dialog's own pane, not in the main editor, so the
    // replacement has to work on that pane.
    const bool inNote = state.documentId != -1 && state.objectIndex != -1 && IsObjectEditorShown();
    wxRichTextCtrl* target = inNote ? GetObjectEditorCtrl() : ctrl;
    // Only a selection that is itself the match is replaced; otherwise this finds the first one.
    if (target && target->HasSelection()) {
        // The search is repeated from the selection's start and must give the same box, start and
        // end. With "cat" at 10, the selection ends at 13 and 10 + 3 fits; with only "ca" selected
        // it ends at 12 and nothing is replaced.
        const wxRichTextRange selection = target->GetSelectionRange();
        qbFindMatch match;
        const int box = FocusBoxIndex(target);
        if (FindNextInContainer(&target->GetBuffer(), criteria, box, selection.GetStart(), match, false) &&
            match.box == box && match.start == selection.GetStart() &&
            match.start + match.length == selection.GetEnd() && !ReplacementWouldRemoveObjects(match.text, criteria)) {
            // Handed over before replacing, so that the criteria hold the groups of this very
            // match.
            criteria.SetCaptures(match.captures);
            long newPosition = 0;
            if (inNote) {
                // The pane is editable only during the change. Its text is a loaded copy, so it is
                // then written back to the note in the main editor's document by object index.
                target->SetEditable(true);
                ReplaceInControl(nullptr, target, criteria, newPosition);
                target->SetEditable(false);
                if (wxRichTextCtrl* main = wxDynamicCast(GetObjectContext(), wxRichTextCtrl))
                    document->StoreObjectContent(target, main, state.objectIndex);
            } else {
                ReplaceInControl(document, target, criteria, newPosition);
                target->SetSelection(newPosition, newPosition);
                target->SetInsertionPoint(newPosition);
            }
            // On after the inserted text, so that "a" replaced by "aa" does not come round again.
            state.documentId = document ? document->GetId() : -1;
            state.boxIndex = box;
            // The state keeps the position of the last match, here the last inserted character. If
            // "a" at 5 becomes "aa" and newPosition is 7, the position is 6. When only formatting
            // changes or the new text is empty, the match's start is kept.
            state.position = criteria.IsReplacingText() && newPosition > match.start ? newPosition - 1 : match.start;
            // A bare "$" matches an end and not a character, so one step more is needed to get
            // past it.
            if (criteria.GetMatchRegEx() && criteria.GetSearchText() == wxS("$"))
                state.position += 1;
            // A replacement can begin a run without a Find before it, so the starting document is
            // recorded here.
            if (state.startDocumentId == -1 && document)
                state.startDocumentId = document->GetId();
            state.lastCriteria.AssignCriteria(criteria);
        }
    }
    bool cancelled = false;
    const bool found = FindNextInProject(criteria, this, this, cancelled);
    if (!found) {
        // Ends the run: the next search starts at the caret again.
        state.documentId = -1;
        SetStatus(cancelled ? wxString() : wxString(_("No more matches.")));
    } else {
        SetStatus(wxEmptyString);
    }
    return found;
}

// True means carry on, which is also the answer when the question is switched off. Yes and Yes to
// All have the same effect here; any other answer stops the search.
bool qbAdvancedFindDialog::AskToSearchNextDocument()
{
    if (!m_criteria.GetPromptNextDocument())
        return true;
    wxMessageDialogEx question(this, _("No more matches found in this document. Search in the next document?"),
                               _("Find"), wxYES_NO | wxMSGDLG_YES_TO_ALL);
    const int answer = question.ShowModal();
    Raise();
    return answer == wxID_YES || answer == wxID_YESTOALL;
}

// Replaces every match in the scope and returns whether there was any. For a project or chosen
// documents, a first pass finds the sections with matches and a second replaces in each one's
// editor; otherwise only the current editor is changed.
bool qbAdvancedFindDialog::DoReplaceAll(wxRichTextAdvancedFindPreset& preset)
{
    ProjectSearchState& state = ProjectSearchState::Get();
    state.replacing = state.replacingAll = true;
    state.noMorePrompts = false;
    wxRichTextCtrl* ctrl = nullptr;
    qbRichTextScrap* current = CurrentDocument(&ctrl);
    int total = 0;
    int documentsChanged = 0;
    const int scope = m_scope->GetSelection();
    if ((scope == ScopeProject || scope == ScopeChosen) && CurrentProject()) {
        std::vector<qbFindMatch> matches;
        const std::vector<qbRichTextScrap*> documents = DocumentsInScope();
        if (documents.empty()) {
            SetStatus(scope == ScopeChosen ? _("Choose the documents to search.") : _("No matches."));
            return false;
        }
        FindAllInDocuments(documents, preset, matches);
        // Matches of one document come one after another, so comparing with the last id is enough
        // to list each once: 7, 7, 9 gives 7, 9.
        std::vector<int> withMatches;
        for (const qbFindMatch& match : matches) {
            if (withMatches.empty() || withMatches.back() != match.documentId)
                withMatches.push_back(match.documentId);
        }
        // The document worked in goes first; leaving it is asked about once, as Find Next does.
        const int currentId = current ? current->GetId() : -1;
        const auto inCurrent = std::find(withMatches.begin(), withMatches.end(), currentId);
        // Moves the current document to the front and keeps the others in order: 4, 7, 9 with 9
        // current becomes 9, 4, 7.
        if (inCurrent != withMatches.end())
            std::rotate(withMatches.begin(), inCurrent, inCurrent + 1);
        // There is a question only when the current document is one of several in scope; started
        // from elsewhere, the run leaves no document it was working in.
        bool ask = documents.size() > 1 && std::find(documents.begin(), documents.end(), current) != documents.end();
        // With project-wide undo the run is one step of the project's undo as well: each changed
        // section's stored text before the run is kept in it.
        qbProject* project = CurrentProject();
        tsProjectCommand* command = nullptr;
        // No command is made for a read-only project, without a command processor, while recording
        // is suspended, or with the setting off. The run then goes on without a project undo step.
        if (!project->IsReadOnly() && project->GetCommandProcessor() && !tsProjectCommand::IsRecordingSuspended() &&
            qbProjectAppServices::Get().GetAdvancedSettingBool(wxS("Advanced undo"), true))
            command = new tsProjectCommand(_("Replace All"), true);
        // While busy, Find All is disabled and closing the window asks for a stop. The loop lets
        // only interface and input events through after each section, which is how such a request
        // arrives.
        BeginBusy();
        for (int id : withMatches) {
            // Tested before each section, so a stop never leaves one half recorded: the sections
            // already done stay replaced and go into the undo step.
            if (IsStopRequested())
                break;
            if (id != currentId && ask) {
                ask = false;
                if (!AskToSearchNextDocument())
                    break;
            }
            tsDocument* document = CurrentProject()->FindDocumentById(id);
            tsProjectManager* manager = tsProjectManager::Get();
            if (!document || !manager)
                continue;
            // Each section's replacements are undone in its own editor.
            if (!EditorOf(document))
                manager->OpenDocument(document, false);
            // Must be taken before the replacement, or undo would bring back the changed text. An
            // empty name means there is no snapshot to keep.
            const wxString before = command ? GetDocumentUndoData(project, document) : wxString();
            const int done = ReplaceAllInControl(wxDynamicCast(document, qbRichTextScrap), EditorOf(document), preset);
            if (done > 0) {
                total += done;
                ++documentsChanged;
            }
            if (!before.empty()) {
                // A changed section hands its snapshot to the undo state. For an unchanged one the
                // file is deleted at once, since nothing would refer to it.
                if (done > 0) {
                    auto* state = new tsProjectCommandState(tsSTATE_CONTENT, project, document);
                    state->SetSnapshotFile(before);
                    command->AddState(state);
                } else {
                    wxRemoveFile(before);
                }
            }
            // Stop can be pressed between sections.
            if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
                loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
        }
        EndBusy();
        // A command without states would be an undo step that does nothing, so it is deleted
        // instead of submitted; deleting null is harmless when none was made.
        if (command && !command->GetStates().empty())
            tsProjectCommand::Submit(project, command);
        else
            delete command;
    } else {
        if (!ctrl) {
            SetStatus(_("Open a section to search it."));
            return false;
        }
        const wxRichTextRange selection = ctrl->GetSelectionRange();
        // With the Selection scope but nothing selected, the whole section is worked on.
        const bool inSelection = scope == ScopeSelection && ctrl->HasSelection();
        total = ReplaceAllInControl(current, ctrl, preset, inSelection ? &selection : nullptr);
        // A negative result counts as no replacement, so it cannot reach the total shown.
        if (total < 0)
            total = 0;
        documentsChanged = total > 0 ? 1 : 0;
    }
    // The text has changed under any run in progress: the next Find starts at the caret.
    state.documentId = -1;
    state.replacing = state.replacingAll = false;
    m_replacementCount = total;
    if (total == 0)
        SetStatus(_("No matches."));
    else if (documentsChanged > 1)
        SetStatus(wxString::Format(wxPLURAL("%d replacement in %d sections.", "%d replacements in %d sections.", total),
                                   total, documentsChanged));
    else
        SetStatus(wxString::Format(wxPLURAL("%d replacement.", "%d replacements.", total), total));
    return total > 0;
}

// Lists every match in the scope without changing text or moving the caret. False means only that
// the user stopped it; refused criteria return true with an empty list.
bool qbAdvancedFindDialog::FindAll()
{
    wxRichTextAdvancedFindPreset preset;
    // Emptied before the criteria are checked, so that a refused search does not leave old matches
    // behind the cleared list.
    m_matches.clear();
    if (!PrepareCriteria(preset, false)) {
        ListMatches();
        return true;
    }
    wxRichTextCtrl* ctrl = nullptr;
    qbRichTextScrap* current = CurrentDocument(&ctrl);
    const int scope = m_scope->GetSelection();
    bool finished = true;
    if ((scope == ScopeProject || scope == ScopeChosen) && CurrentProject()) {
        const std::vector<qbRichTextScrap*> documents = DocumentsInScope();
        wxStopWatch watch;
        std::unique_ptr<wxProgressDialog> progress;
        // The progress window is made on the first call after the time limit with work still left,
        // so quick searches show none. Cancel makes Update return false, which ends the search.
        // When all is done, the value is one short of the total, for instance 11 of 12, because
        // wxPD_AUTO_HIDE hides the window at its maximum.
        finished = FindAllInDocuments(documents, preset, m_matches, [&](size_t done, size_t total) {
            if (!progress && watch.Time() > kProgressAfterMs && done < total)
                progress = std::make_unique<wxProgressDialog>(
                    _("Find All"), _("Searching the project..."), static_cast<int>(total), this,
                    wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
            return !progress || progress->Update(static_cast<int>(std::min(done, total - (done < total ? 0 : 1))));
        });
    } else if (current) {
        const wxRichTextRange selection = ctrl ? ctrl->GetSelectionRange() : wxRichTextRange();
        const bool inSelection = scope == ScopeSelection && ctrl && ctrl->HasSelection();
        wxRichTextBuffer buffer;
        // A section without an editor can be searched too: its text is loaded into the local
        // buffer, which must live until the matches are collected.
        CollectMatches(ctrl ? &ctrl->GetBuffer() : current->GetTextUnit(buffer, 0, -1, false), preset, m_matches,
                       inSelection ? &selection : nullptr);
        // The matches come from a bare buffer, so the document's id and title are added here; the
        // list and OpenMatch need them.
        for (qbFindMatch& match : m_matches) {
            match.documentId = current->GetId();
            match.documentTitle = current->GetTitle();
        }
    }
    ListMatches();
    if (!finished)
        SetStatus(wxString::Format(_("Stopped: %d matches so far."), static_cast<int>(m_matches.size())));
    else if (m_matches.empty())
        SetStatus(_("No matches."));
    else
        SetStatus(wxString::Format(wxPLURAL("%d match.", "%d matches.", static_cast<int>(m_matches.size())),
                                   static_cast<int>(m_matches.size())));
    return finished;
}

// The listener gets the matches first, and if it returns true the dialog's own list stays empty.
// Otherwise line i stands for m_matches[i], an order that OnResultChosen depends on.
void qbAdvancedFindDialog::ListMatches()
{
    m_results->Clear();
    if (g_resultsListener && g_resultsListener(m_matches))
        return;
    wxArrayString lines;
    for (const qbFindMatch& match : m_matches)
        lines.push_back(match.documentTitle + wxS(": ") + match.snippet);
    m_results->Append(lines);
}

// The document is looked up by id, so one removed since the search gives false. It is opened
// before its editor is asked for, as a closed section may have none.
bool qbAdvancedFindDialog::OpenMatch(const qbFindMatch& match, bool mayFocus)
{
    qbProject* project = CurrentProject();
    tsDocument* document = project ? project->FindDocumentById(match.documentId) : nullptr;
    tsProjectManager* manager = tsProjectManager::Get();
    if (!document || !manager)
        return false;
    manager->OpenDocument(document, true);
    wxRichTextCtrl* ctrl = EditorOf(document);
    if (!ctrl)
        return false;
    // A match in a note opens its section; the note is edited in its own dialog.
    if (match.InNote())
        return true;
    return SelectInEditor(ctrl, match, mayFocus);
}

void qbAdvancedFindDialog::OnResultChosen(wxCommandEvent& event)
{
    const int index = event.GetSelection();
    // The index is negative when no line is selected, and it is checked against the matches before
    // it is used.
    if (index >= 0 && index < static_cast<int>(m_matches.size()))
        OpenMatch(m_matches[static_cast<size_t>(index)]);
}

void qbAdvancedFindDialog::OnCloseWindow(wxCloseEvent& event)
{
    // A Replace All running is stopped, not left behind.
    if (IsBusy()) {
        // Replace All sees the request before its next section. The window stays open meanwhile
        // and has to be closed again afterwards.
        RequestStop();
        if (event.CanVeto())
            event.Veto();
        return;
    }
    TransferDataFromWindow();
    SaveHistory();
    ShowObjectEditor(false);
    // Taken after the note pane is hidden. Only the width is new: at 700 by 520 with 600 by 400
    // remembered, 700 by 400 is kept.
    SetRememberedSize(wxSize(GetSize().x, GetRememberedSize().y));
    Hide();
    if (GetParent())
        GetParent()->Raise();
    // The writer goes on where they were writing.
    wxRichTextCtrl* ctrl = nullptr;
    CurrentDocument(&ctrl);
    if (ctrl)
        ctrl->SetFocus();
}

// The options are edited in a copy, so Cancel changes nothing. Only two of them are taken back,
// and the next-document question is also stored in the settings, where a new dialog reads it.
void qbAdvancedFindDialog::ShowFurtherOptions(wxRichTextAdvancedFindPreset& criteria)
{
    qbFurtherFindOptionsDialog options(this);
    options.GetCriteria().AssignCriteria(criteria);
    if (options.ShowModal() != wxID_OK)
        return;
    criteria.SetPromptNextDocument(options.GetCriteria().GetPromptNextDocument());
    criteria.SetTakeFindTextFromSelection(options.GetCriteria().GetTakeFindTextFromSelection());
    qbProjectAppServices::Get().SetFindPromptForNextDocument(criteria.GetPromptNextDocument());
}

wxWindow* qbAdvancedFindDialog::CreateObjectEditor()
{
    wxWindow* editor = wxRichTextAdvancedFindDialog::CreateObjectEditor();
    editor->SetMinSize(FromDIP(wxSize(100, 130)));
    return editor;
}

// Shows a note's text in the dialog's pane and marks the note in the main editor. Null means that
// there is nothing to search in the pane.
wxRichTextCtrl* qbAdvancedFindDialog::ShowObjectContent(wxRichTextCtrl* mainCtrl, qbRichTextScrap* document, int unit,
                                                         int object)
{
    wxRichTextCtrlEx* pane = GetObjectEditorCtrl();
    if (!mainCtrl || !document || !pane)
        return nullptr;
    ShowObjectEditor(true);
    SetObjectContext(mainCtrl);
    const ProjectSearchState& state = ProjectSearchState::Get();
    // Names the note as document-unit-object, for instance "12-0-3". The document part comes from
    // the shared state, which must already point at this document. The same key again returns the
    // pane as it is, without reloading it.
    const wxString key = wxString::Format(wxS("%d-%d-%d"), state.documentId, unit, object);
    if (key == GetObjectKey())
        return pane;
    SetObjectKey(key);
    if (!document->LoadObjectContent(mainCtrl, object, pane)) {
        SetObjectEditorLabel(_("Could not load this object."));
        return nullptr;
    }
    // The main editor shows which note the pane holds.
    if (wxRichTextObject* found = document->GetContentObject(&mainCtrl->GetBuffer(), object)) {
        // The note's position counts within the box that holds it, so that box gets the focus
        // first. The note takes up one position, hence the selection from at to at + 1.
        if (wxRichTextParagraphLayoutBox* box = found->GetParentContainer())
            mainCtrl->SetFocusObject(box, false);
        const long at = found->GetRange().GetStart();
        mainCtrl->ShowPosition(at);
        mainCtrl->SetSelection(at, at + 1);
    }
    // Objects count from 0 but readers count from 1, so object 0 is shown as Footnote 1.
    SetObjectEditorLabel(wxString::Format(_("Footnote %d:"), object + 1));
    return pane;
}

// Lets the user tick documents and switches to that scope. Cancel leaves both the earlier choice
// and the scope alone.
bool qbAdvancedFindDialog::ChooseDocuments()
{
    qbProject* project = CurrentProject();
    if (!project)
        return false;
    tsMultipleDocumentSelectionDialog dialog(project->GetProjectRoot(), this);
    dialog.SetCheckParents(false);
    dialog.SetMessage(_("Select the documents to search."));
    // What was chosen before stays ticked.
    const tsDocumentList& listed = dialog.GetListedDocuments();
    // The rows of the check list have the same order as the listed documents, so one index serves
    // both.
    for (size_t i = 0; i < listed.size(); ++i) {
        if (std::find(m_chosen.begin(), m_chosen.end(), listed[i]->GetId()) != m_chosen.end())
            dialog.GetDocumentList()->Check(static_cast<unsigned int>(i));
    }
    if (dialog.ShowModal() != wxID_OK)
        return false;
    tsDocumentList chosen;
    dialog.GetSelectedDocuments(chosen);
    // Ids are kept and not pointers, so a document deleted later is simply not found by
    // DocumentsInScope.
    m_chosen.clear();
    for (tsDocument* document : chosen)
        m_chosen.push_back(document->GetId());
    m_scope->SetSelection(ScopeChosen);
    return true;
}

// Empty for Selection and Section, which work on the current document instead. Chosen ids that the
// project no longer has are skipped.
std::vector<qbRichTextScrap*> qbAdvancedFindDialog::DocumentsInScope() const
{
    qbProject* project = CurrentProject();
    if (!project)
        return {};
    const int scope = m_scope->GetSelection();
    if (scope == ScopeProject)
        return RichTextDocumentsUnder({project->GetProjectRoot()});
    if (scope != ScopeChosen)
        return {};
    std::vector<tsDocument*> roots;
    for (int id : m_chosen) {
        if (tsDocument* document = project->FindDocumentById(id))
            roots.push_back(document);
    }
    return RichTextDocumentsUnder(roots);
}

// Adds what the dialog shows now to the selected library as a new preset. Nothing is stored if no
// library is chosen, its collection is read-only or the user cancels.
bool qbAdvancedFindDialog::SaveToPreset()
{
    if (!m_presetsShown)
        ShowPresets(true);
    wxRichTextAdvancedFindPresetLibrary* library = m_presetList->GetLibrary();
    if (!library) {
        tsProjectManager::Prompt(_("Please choose a preset library first."), tsProjectManager::AppDisplayName(),
                                 wxOK | wxICON_INFORMATION, this);
        return false;
    }
    int collection = -1;
    int index = -1;
    if (!m_source->FindLibraryIndexes(m_presetList->GetCollectionName(), m_presetList->GetLibraryName(), collection,
                                      index) ||
        m_source->IsReadOnly(collection))
        return false;
    // What the dialog shows now, with no name yet: the preset dialog asks for it.
    wxRichTextAdvancedFindPreset criteria;
    criteria.CopyCriteria(m_criteria);
    // The fields may hold changes that no search has yet read into m_criteria, so their present
    // values are laid over the copy.
    criteria.SetSearchText(m_findText->GetValue());
    criteria.SetReplaceText(m_replaceText->GetValue());
    criteria.SetMatchCase(m_matchCase->GetValue());
    criteria.SetMatchWholeWord(m_wholeWords->GetValue());
    criteria.SetMatchRegEx(m_regEx->GetValue());
    criteria.SetMatchAccents(m_accents->GetValue());
    wxRichTextAdvancedFindPreset fresh;
    // Oldest first, so that each lands where it was.
    const wxArrayString& searched = m_criteria.GetSearchHistory();
    // Counts down with an unsigned index: the test comes before the decrease, so a size of 3
    // visits 2, 1, 0 and an empty history visits nothing.
    for (size_t i = searched.size(); i-- > 0;)
        fresh.AddToSearchHistory(searched[i]);
    const wxArrayString& replaced = m_criteria.GetReplaceHistory();
    for (size_t i = replaced.size(); i-- > 0;)
        fresh.AddToReplaceHistory(replaced[i]);
    fresh.CopyCriteria(criteria);
    wxRichTextAdvancedFindPresetDialog properties;
    properties.GetPreset().Copy(fresh);
    properties.GetHelper().SetStyleSheet(m_source->GetStyleSheet());
    properties.Create(this, wxRichTextAdvancedFindPresetDialog::ID_FIND_PRESET_DIALOG,
                      _("Find and Replace Preset Properties"), wxDefaultPosition, wxSize(267, 185));
    if (properties.ShowModal() != wxID_OK)
        return false;
    // The change is passed as a function, so that the helper can do its work around it. It
    // captures locals by reference and must therefore run before the call returns.
    StoreFindPresetLibraryChange(CurrentProject(), *static_cast<qbAdvancedFindPresetCollectionSource*>(m_source), m_presetList->GetCollectionName(),
                                 [&] { library->GetPresets().Add(properties.GetPreset()); });
    m_presetList->RefreshList();
    // A new preset is added at the end: with 5 presets it is at row 4.
    m_presetList->SetSelection(static_cast<int>(library->GetPresets().GetCount()) - 1);
    return true;
}

bool qbAdvancedFindDialog::EditPreset()
{
    wxRichTextAdvancedFindPreset* selected = SelectedPreset();
    if (!selected)
        return false;
    const int position = m_presetList->GetSelection();
    wxRichTextAdvancedFindPresetDialog properties;
    // Edited in a copy, so Cancel leaves the stored preset as it was.
    properties.GetPreset().Copy(*selected);
    properties.GetHelper().SetStyleSheet(m_source->GetStyleSheet());
    properties.Create(this, wxRichTextAdvancedFindPresetDialog::ID_FIND_PRESET_DIALOG,
                      _("Find and Replace Preset Properties"), wxDefaultPosition, wxSize(267, 185));
    // An OK without any change stores nothing, so the library is not written for no reason.
    if (properties.ShowModal() != wxID_OK || properties.GetPreset() == *selected)
        return false;
    StoreFindPresetLibraryChange(CurrentProject(), *static_cast<qbAdvancedFindPresetCollectionSource*>(m_source), m_presetList->GetCollectionName(),
                                 [&] { selected->Copy(properties.GetPreset()); });
    m_presetList->RefreshList();
    // The list is filled anew, so the row noted before the edit is selected again.
    m_presetList->SetSelection(position);
    return true;
}

void qbAdvancedFindDialog::SaveHistory() const
{
    // An empty file name means that the history is not kept between sessions.
    const wxString historyFile = qbProjectAppServices::Get().GetSearchHistoryFile();
    if (!historyFile.empty())
        m_criteria.SaveHistory(historyFile);
}

// Saves at once, so that the cleared entries do not come back from the file with the next dialog.
void qbAdvancedFindDialog::ClearHistory()
{
    m_criteria.ClearHistory();
    SaveHistory();
    for (wxComboBox* field : {m_findText, m_replaceText}) {
        if (!field)
            continue;
        // Clear empties the field's text along with its list, so the text is kept and put back.
        // ChangeValue does this without sending a text event.
        const wxString shown = field->GetValue();
        field->Clear();
        field->ChangeValue(shown);
    }
}
