#pragma once

// The commands that open the find preset libraries from the program's windows and message links,
// and that change one preset or add one exception where a build message or the inspector points.

#include <wx/string.h>

#include <functional>

class qbAdvancedFindPresetCollectionSource;
class qbProject;
class wxRichTextCtrl;
class wxWindow;

// A change to a library of the collection, made and kept: for the project's collection as one
// undoable step of the project, for the global one by writing the global presets file.
void StoreFindPresetLibraryChange(qbProject* project, qbAdvancedFindPresetCollectionSource& source,
                                  const wxString& collection, const std::function<void()>& change);

// The preset manager over the global and, with a project open, the project's libraries; what it
// changed is stored when it closes.
void EditFindPresetLibraries(wxWindow* parent);

// The preset of the library ("Global" or "Project") in its properties dialog, found by its name or
// its display label; true when it was changed and stored (a project change is one undo step).
bool EditFindPreset(qbProject* project, const wxString& collection, const wxString& library,
                    const wxString& preset);

// An exception for the found text, or its whole paragraph, added to the library the writer
// chooses, and that library offered to the custom checking setting; true when one was added. The
// editor, when given, is where the writer stands now: its text is compared with what was found.
bool AddFindPresetException(qbProject* project, const wxString& collection, const wxString& library,
                            const wxString& preset, wxRichTextCtrl* editor, const wxString& foundText,
                            const wxString& paragraphText);
