#pragma once

// Find Next across the project: one position kept for the whole program, so that a repeated Find
// Next goes on from the last match (in the section, in the next sections in the project's tree,
// in notes), the walk from the current caret through the tree without coming round to the top,
// the question before a search leaves the document it started in, and the selection of a match
// in its editor.

#include "richtextutils/wxRichTextAdvancedFindPreset.h"

#include <wx/weakref.h>

#include <set>

class qbAdvancedFindDialog;
class tsDocument;
class tsProject;
class wxRichTextCtrl;
class wxWindow;

struct ProjectSearchState
{
    // Set by the find dialog before each search from the project worked on; none stops a search.
    tsProject* searchedProject = nullptr;
    wxRichTextAdvancedFindPreset lastCriteria;
    int startDocumentId = -1;
    // -1 when no run is in progress.
    int documentId = -1;
    int unitIndex = -1;
    int objectIndex = -1;
    int boxIndex = 0;
    // The last match's first and last (inclusive) positions in its text box.
    long position = 0;
    long endPosition = 0;
    bool replacing = false;
    bool replacingAll = false;
    bool noMorePrompts = false;
    wxWeakRef<wxRichTextCtrl> frozenControl;
    // Positive while the search itself opens the find dialog, which then leaves this state alone.
    int dialogGuard = 0;
    // Where the program's dialog lets a run go: only these documents (none listed: every one), and
    // with startDocumentOnly never beyond the document it started in.
    std::set<int> scopeDocuments;
    bool startDocumentOnly = false;

    static ProjectSearchState& Get();
    // What a newly made find dialog starts from: no run, no project.
    void Reset();
    // The frozen editor thawed and forgotten.
    void ThawFrozenControl();
};

// Continues the run, or starts one at the caret of the current document, and selects the next
// match. False when there is none before the end of the project's tree (or of the scope); cancelled
// says the user stopped it at the next-document question.
bool FindNextInProject(wxRichTextAdvancedFindPreset& criteria, qbAdvancedFindDialog* dialog, wxWindow* parent,
                       bool& cancelled);
// From the state's place in the first document on through the tree.
bool FindInDocuments(tsDocument* first, wxRichTextAdvancedFindPreset& criteria, qbAdvancedFindDialog* dialog,
                     wxWindow* parent, bool& cancelled);
// Shows the document and selects start..end (inclusive) in the text box of that index.
bool SelectFoundMatch(tsDocument* document, wxRichTextAdvancedFindPreset& criteria, int unit, int object, int box,
                      long start, long end, qbAdvancedFindDialog* dialog);
// The Find command: false when nothing more was found (the next one starts again from the caret).
bool FindInProject(wxRichTextAdvancedFindPreset& criteria, qbAdvancedFindDialog* dialog, wxWindow* parent,
                   bool& cancelled);

// The text box of the container whose index the control's focus object has (0 for the main text).
int FocusBoxIndex(wxRichTextCtrl* ctrl);
