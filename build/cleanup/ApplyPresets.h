#pragma once

// Find-and-replace presets applied to a whole project: the enabled presets of every library whose
// "collection/library" path the "|"-separated pattern matches, run as Replace All over each
// document's text, its boxes, cells and notes, skipping the libraries' exceptions.

#include "framework/tsDocument.h"

#include <wx/string.h>

class qbProject;
class wxGauge;
class wxWindow;

// Each rich-text document of the list in turn; the gauge, when given, ranges over the documents
// and shows the one worked on, from 1. Changed documents are stored and saved; with recordUndo and
// the advanced setting "Advanced undo" on, the run is one undoable "Apply Presets" command. The
// number of replacements; 0 for a read-only project, "(none)" or an empty pattern.
int ApplyFindReplacePresets(qbProject& project, const tsDocumentList& documents, const wxString& pattern,
                            wxGauge* progress, bool recordUndo);

// The Apply Find and Replace Presets command: the dialog over the project's content documents,
// with the pattern and the choice kept in the configuration. False when it did not open.
bool ApplyFindReplacePresetsCommand(qbProject& project, wxWindow* parent);
