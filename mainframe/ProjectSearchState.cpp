/*
 * Searches the documents of a project in tree order and shows each match in its editor.
 * FindInProject starts a run and FindNextInProject continues one; both lead to FindInDocuments,
 * which walks documents, their text units and the objects in each, and hands a hit to
 * SelectFoundMatch. The place reached is kept between calls in the single ProjectSearchState,
 * where a documentId or startDocumentId of -1 means there is no place to go on from.
 * searchedProject has to be set before a search, or nothing is found.
 */
#include "mainframe/ProjectSearchState.h"

#include "documents/ProjectSearch.h"
#include "documents/SectionSplitJoin.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbRichTextScrapView.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "mainframe/qbAdvancedFindDialog.h"
#include "mainframe/qbMainFrame.h"
#include "project/ProjectAppServices.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/app.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

wxRichTextCtrl* EditorOf(tsDocument* document)
{
    auto* view = document ? wxDynamicCast(document->GetView(), qbRichTextScrapView) : nullptr;
    return view ? view->GetEditorCtrl() : nullptr;
}

// The document the writer works in: the main window's, else the project manager's.
tsDocument* CurrentSearchDocument(wxWindow* parent)
{
    // Climbs from the given window, so a dialog searches the document of the frame it belongs to
    // rather than that of whichever frame is the application's top window.
    for (wxWindow* window = parent; window; window = window->GetParent()) {
        if (auto* frame = wxDynamicCast(window, qbMainFrame))
            return frame->GetCommandDocument();
    }
    if (auto* frame = wxDynamicCast(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, qbMainFrame))
        return frame->GetCommandDocument();
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetCurrentDocument() : nullptr;
}

bool InScope(const ProjectSearchState& state, tsDocument* document)
{
    // A null document fails the cast and is out of scope. An empty scopeDocuments sets no limit:
    // every document of this type is searched.
    if (!wxDynamicCast(document, qbRichTextScrap))
        return false;
    return state.scopeDocuments.empty() || state.scopeDocuments.count(document->GetId()) > 0;
}

// This document or the first after it in the tree that a run may search.
qbRichTextScrap* SearchableFrom(const ProjectSearchState& state, tsDocument* document)
{
    while (document && !InScope(state, document))
        document = NextDocumentInTree(document);
    return wxDynamicCast(document, qbRichTextScrap);
}

// A busy cursor that can be let go of completely while a question is asked, and taken again.
class BusyCursorLevels
{
public:
    BusyCursorLevels() { wxBeginBusyCursor(); }
    ~BusyCursorLevels() { End(); }
    void End()
    {
        if (m_on) {
            wxEndBusyCursor();
            m_on = false;
        }
    }
    // Busy cursors nest, so every level is ended, callers' levels included, and counted for
    // Resume. With one level from a caller and this object's own, m_suspended becomes 2 and Resume
    // begins two again.
    void Suspend()
    {
        while (wxIsBusy()) {
            wxEndBusyCursor();
            ++m_suspended;
        }
        // While suspended this object owns no level, so the destructor must not end one.
        m_on = false;
    }
    void Resume()
    {
        for (; m_suspended > 0; --m_suspended)
            wxBeginBusyCursor();
        // One of them was this object's own.
        m_on = true;
    }

private:
    bool m_on = true;
    int m_suspended = 0;
};

bool AskToSearchNextDocument(wxWindow* parent, qbAdvancedFindDialog* dialog, bool& cancelled)
{
    ProjectSearchState& state = ProjectSearchState::Get();
    // "Yes to all" is offered only while replacing everything. That answer sets noMorePrompts,
    // which holds until FindInProject clears it.
    const bool yesToAll = state.replacing && state.replacingAll;
    wxMessageDialogEx question(parent, _("No more matches found in this document. Search in the next document?"),
                               _("Find"), wxYES_NO | (yesToAll ? wxMSGDLG_YES_TO_ALL : 0));
    const int answer = question.ShowModal();
    if (dialog)
        dialog->Raise();
    // Any answer but the two kinds of yes, closing the box included, counts as cancelling.
    if (answer != wxID_YES && answer != wxID_YESTOALL) {
        cancelled = true;
        return false;
    }
    if (answer == wxID_YESTOALL)
        state.noMorePrompts = true;
    return true;
}

} // namespace

ProjectSearchState& ProjectSearchState::Get()
{
    static ProjectSearchState state;
    return state;
}

// Forgets the place and the project but keeps the start document, the scope and the last criteria.
// The unit index of -1 is not searched from: with documentId at -1 the next search counts as new
// and sets the unit to 0.
void ProjectSearchState::Reset()
{
    position = 0;
    endPosition = 0;
    documentId = -1;
    unitIndex = -1;
    objectIndex = -1;
    boxIndex = 0;
    searchedProject = nullptr;
}

void ProjectSearchState::ThawFrozenControl()
{
    // Thaw may be called only on a frozen window, hence the test. The pointer is dropped either
    // way, so the same control isn't thawed twice.
    if (frozenControl && frozenControl->IsFrozen())
        frozenControl->Thaw();
    frozenControl = nullptr;
}

// Counts through the boxes in TextBoxAt's order until it meets the one with the focus. A null
// control, or a focus object that isn't among the boxes, gives 0.
int FocusBoxIndex(wxRichTextCtrl* ctrl)
{
    if (!ctrl)
        return 0;
    for (int b = 0;; ++b) {
        wxRichTextParagraphLayoutBox* box = TextBoxAt(&ctrl->GetBuffer(), b);
        if (!box)
            return 0;
        if (box == ctrl->GetFocusObject())
            return b;
    }
}

// Decides where to go on from, then leaves the search to FindInDocuments. Unchanged criteria and
// an unmoved caret continue one position after the last match; anything else starts again from the
// caret.
bool FindNextInProject(wxRichTextAdvancedFindPreset& criteria, qbAdvancedFindDialog* dialog, wxWindow* parent,
                       bool& cancelled)
{
    ProjectSearchState& state = ProjectSearchState::Get();
    cancelled = false;
    if (dialog)
        dialog->SetSecondStatusLine(wxEmptyString);
    if (!state.searchedProject)
        return false;
    bool changed = !criteria.CriteriaEqual(state.lastCriteria);

    // The writer may have moved the caret since the last match: the search then starts there.
    tsDocument* current = CurrentSearchDocument(parent);
    // The caret is compared only for a plain repeat of a search whose last match was in the
    // section's own text. After a match in a note (objectIndex not -1) the section's caret says
    // nothing about the place reached.
    if (!changed && state.startDocumentId != -1 && !state.replacing && state.objectIndex == -1) {
        wxRichTextCtrl* ctrl = wxDynamicCast(current, qbRichTextScrap) ? EditorOf(current) : nullptr;
        // SelectFoundMatch leaves a match selected, so a selection is not taken as a sign that the
        // writer moved.
        if (ctrl && !ctrl->HasSelection()) {
            const long caret = ctrl->GetInsertionPoint();
            const int box = FocusBoxIndex(ctrl);
            const bool same = current->GetId() == state.documentId && caret == state.position &&
                              box == state.boxIndex && state.unitIndex == 0;
            // With find text, any difference starts the search afresh. In a search by formatting
            // alone, a caret one before the stored position is still accepted: with position 14, a
            // caret at 13 changes nothing.
            if (!same) {
                if (criteria.HasFindText())
                    changed = true;
                else if (caret != state.position - 1)
                    changed = true;
            }
        }
    }
    // startDocumentId is -1 before the first search and after a run has reached the end of the
    // tree. Setting documentId to -1 here is what makes isNew true below.
    if (changed || state.startDocumentId == -1) {
        if (current) {
            state.startDocumentId = current->GetId();
            state.position = state.endPosition = 0;
            state.boxIndex = state.unitIndex = 0;
            state.objectIndex = -1;
            state.documentId = -1;
        }
    }
    if (state.startDocumentId == -1)
        return false;
    // Kept for the comparison at the top of the next call, so it must come after that comparison.
    state.lastCriteria.AssignCriteria(criteria);

    const bool isNew = state.documentId == -1;
    tsDocument* document = nullptr;
    if (isNew) {
        // The start document may be out of scope or of another type; the search then begins at the
        // next one that qualifies.
        document = SearchableFrom(state, state.searchedProject->FindDocumentById(state.startDocumentId));
        if (!document)
            return false;
        state.documentId = document->GetId();
        state.unitIndex = 0;
        state.objectIndex = -1;
        state.position = state.endPosition = 0;
        state.boxIndex = 0;
    } else {
        document = state.searchedProject->FindDocumentById(state.documentId);
        if (!document)
            return false;
    }
    // Without this step the same match would be found again. A text match at 10 is followed by a
    // search from 11, so overlapping matches are found too.
    if (!isNew && !changed)
        state.position += 1;
    if (isNew || changed) {
        state.position = 0;
        state.boxIndex = state.unitIndex = 0;
        state.objectIndex = -1;
        wxRichTextCtrl* ctrl = wxDynamicCast(current, qbRichTextScrap) ? EditorOf(current) : nullptr;
        // The caret counts only if the current document may be searched; otherwise the search
        // begins at the top of the document chosen above.
        if (ctrl && InScope(state, current)) {
            state.boxIndex = FocusBoxIndex(ctrl);
            state.position = ctrl->GetInsertionPoint();
            state.documentId = current->GetId();
            document = current;
        }
        if (dialog)
            dialog->ShowObjectEditor(false);
    }
    if (FindInDocuments(document, criteria, dialog, parent, cancelled))
        return true;
    if (dialog)
        dialog->ShowObjectEditor(false);
    return false;
}

// Expects the unit, object, box and position in the state to be set by the caller and searches on
// from there. Returns true with the state on a match that has been shown; false means the end, a
// stop or a refused question, the last two with cancelled set.
bool FindInDocuments(tsDocument* first, wxRichTextAdvancedFindPreset& criteria, qbAdvancedFindDialog* dialog,
                     wxWindow* parent, bool& cancelled)
{
    ProjectSearchState& state = ProjectSearchState::Get();
    if (dialog)
        dialog->ShowObjectEditor(false);
    cancelled = false;
    BusyCursorLevels busy;
    tsDocument* start = first;
    const auto stopped = [&] {
        cancelled = true;
        state.position = 0;
        state.boxIndex = state.unitIndex = 0;
        state.objectIndex = -1;
        state.ThawFrozenControl();
        return false;
    };
    for (tsDocument* at = first; at;) {
        qbRichTextScrap* document = SearchableFrom(state, at);
        if (!document)
            break;
        const bool isStart = document == start;
        // Remembered so that only content loaded for this search is unloaded again.
        const bool wasLoaded = document->IsLoaded();
        if (!wasLoaded)
            document->LoadContent();
        state.documentId = document->GetId();
        const int units = document->GetTextUnitCount();
        // Neither loop has a starting value: both go on from the state, which is how a later call
        // resumes in mid-document. Each step forward resets the inner indexes, so the next unit
        // starts at its own text.
        for (; state.unitIndex < units; ++state.unitIndex, state.objectIndex = -1) {
            const int objects = document->GetContentObjectCount(state.unitIndex);
            // Object -1 is the unit's own text and the others follow: with two objects the indexes
            // are -1, 0 and 1.
            for (; state.objectIndex < objects; ++state.objectIndex, state.position = 0, state.boxIndex = 0) {
                if (dialog && dialog->IsBusy()) {
                    // Lets the dialog take a click on its stop button in mid-search, while the
                    // other windows stay disabled and can't change the documents being searched.
                    wxTheApp->SafeYieldFor(dialog, wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
                    dialog->Update();
                    if (dialog->IsStopRequested())
                        return stopped();
                }
                long length = 0;
                int box = state.boxIndex;
                const long found =
                    document->FindNext(state.unitIndex, state.objectIndex, state.position, criteria, box, length);
                // Moves on to the next object. The boxes aren't stepped through here: FindNext
                // gets the box to start in and returns the one it found.
                if (found == -1)
                    continue;
                state.boxIndex = box;
                state.position = found;
                // The end is inclusive: a match of length 5 at 10 ends at 14. An empty match at 10
                // ends at 9, before its start, and SelectFoundMatch relies on that to tell it
                // apart.
                state.endPosition = found + length - 1;
                if (SelectFoundMatch(document, criteria, state.unitIndex, state.objectIndex, box, state.position,
                                     state.endPosition, dialog)) {
                    // An expression or a search by formatting alone goes on after the match, never inside it.
                    if ((criteria.GetFlags() != 0 && !criteria.HasFindText()) || criteria.GetMatchRegEx())
                        state.position = state.endPosition = std::max(state.position, state.endPosition);
                    // The next call adds 1 to the position. An expression that matched 10 to 14
                    // has left it at 14 and so goes on at 15; an empty match at 10 goes on at 11.
                    return true;
                }
            }
        }
        // Content stays loaded if it has a view or unsaved changes by now, since unloading would
        // take it from under them.
        if (!wasLoaded && document->IsLoaded() && !document->GetView() && !document->IsModified())
            document->UnloadContent();
        state.position = 0;
        state.boxIndex = state.unitIndex = 0;
        state.objectIndex = -1;
        state.ThawFrozenControl();
        if (state.startDocumentOnly && isStart)
            break;
        at = NextDocumentInTree(document);
        // Tested before the question below, so the writer isn't asked about a next document when
        // there is none to search.
        if (!SearchableFrom(state, at))
            break;
        // Asked only on leaving the first document of this call; later ones are passed without a
        // question.
        if (isStart && criteria.GetPromptNextDocument() && !state.noMorePrompts) {
            busy.Suspend();
            const bool goOn = AskToSearchNextDocument(parent, dialog, cancelled);
            busy.Resume();
            if (!goOn)
                return false;
        }
    }
    // The end of the tree: the next search starts afresh from the caret.
    state.startDocumentId = -1;
    return false;
}

bool SelectFoundMatch(tsDocument* document, wxRichTextAdvancedFindPreset&, int unit, int object, int box, long start,
                      long end, qbAdvancedFindDialog* dialog)
{
    ProjectSearchState& state = ProjectSearchState::Get();
    tsProjectManager* manager = tsProjectManager::Get();
    // A document that has a view but isn't the current one is still opened, to bring it to the
    // front.
    const bool shown = document->GetView() && CurrentSearchDocument(dialog) == document;
    if (!shown && (!manager || !manager->OpenDocument(document, true)))
        return false;
    wxRichTextCtrl* ctrl = EditorOf(document);
    if (!ctrl)
        return false;
    // A match in a note is shown in the dialog's own editor, its note selected in the section.
    if (object != -1) {
        ctrl = dialog ? dialog->ShowObjectContent(ctrl, wxDynamicCast(document, qbRichTextScrap), unit, object)
                      : nullptr;
        if (!ctrl)
            return false;
    }
    // Another control left frozen by an earlier match would stay without redrawing, so it is
    // thawed once the search moves to a different one.
    if (state.frozenControl && state.frozenControl != ctrl)
        state.ThawFrozenControl();
    if (!shown)
        ctrl->LayoutContent();
    wxRichTextParagraphLayoutBox* container = TextBoxAt(&ctrl->GetBuffer(), box);
    if (!container) {
        // Fewer boxes than the index: the last one.
        for (int b = 0; TextBoxAt(&ctrl->GetBuffer(), b); ++b)
            container = TextBoxAt(&ctrl->GetBuffer(), b);
    }
    if (!container)
        return false;
    // Positions are relative to the box with the focus, so this has to come before ShowPosition
    // and the selection calls.
    ctrl->SetFocusObject(container, false);
    if (!ctrl->IsFrozen())
        ctrl->ShowPosition(start);
    wxRichTextParagraph* paragraph = container->GetParagraphAtPosition(start);
    // A match at the paragraph's end position has no text to select, so the caret is put there
    // instead.
    if (paragraph && start >= paragraph->GetRange().GetEnd()) {
        ctrl->SelectNone();
        ctrl->SetInsertionPoint(start);
    } else if (paragraph && end == paragraph->GetRange().GetEnd()) {
        ctrl->SetSelection(start, end);
    } else if (end < start) {
        ctrl->SelectNone();
        ctrl->SetInsertionPoint(start);
    } else {
        // SetSelection takes the position after the last character, while end is the last one
        // itself: a match from 10 to 14 is selected with 10 and 15.
        ctrl->SetSelection(start, end + 1);
    }
    ctrl->Refresh();
    // Matches in a note are left out: they are shown in the dialog's editor, and raising a window
    // here would take the focus from it.
    if (object == -1 && qbProjectAppServices::Get().GetAdvancedSettingBool(wxS("Focus the editor after find"), false)) {
        if (wxWindow* top = wxGetTopLevelParent(ctrl))
            top->Raise();
        ctrl->SetFocus();
    }
    return true;
}

bool FindInProject(wxRichTextAdvancedFindPreset& criteria, qbAdvancedFindDialog* dialog, wxWindow* parent,
                   bool& cancelled)
{
    ProjectSearchState& state = ProjectSearchState::Get();
    // Cleared before the search, because FindNextInProject skips its caret check while replacing,
    // and an earlier "yes to all" would silence the question.
    state.replacing = state.replacingAll = state.noMorePrompts = false;
    if (FindNextInProject(criteria, dialog, parent, cancelled))
        return true;
    if (dialog)
        dialog->Raise();
    // Makes the next search count as new, so it starts from the caret and not from where this one
    // ended.
    state.documentId = -1;
    return false;
}
