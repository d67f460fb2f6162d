#pragma once

// What project undo asks of the parts of the program above the project model: two advanced
// settings, the key of a command, the document kinds that carry section properties, and the
// windows that show project settings and must follow an undo or redo. The application hands in
// its answers at start-up; until it does (and in tests) each call answers as a program without
// settings or windows would.

#include <wx/string.h>

class tsDocument;
class tsProject;
class wxObject;

namespace qbProjectUndoLink {

struct Services
{
    // The advanced settings "Unlimited project properties undo" and "Advanced undo".
    bool (*unlimitedPropertiesUndo)() = nullptr;
    bool (*advancedUndo)() = nullptr;
    // The display text of the key bound to a command ("Shift+Ctrl+Z"); empty when none is.
    wxString (*getCommandKeyText)(int commandId) = nullptr;

    // A copy of a document's section properties, its content loaded for the duration; null for a
    // document that has none. The caller owns the copy.
    wxObject* (*cloneSectionProperties)(tsDocument* document) = nullptr;
    bool (*sectionPropertiesEqual)(const wxObject& first, const wxObject& second) = nullptr;
    // Puts back the part of the saved properties that the kind names, then saves the document
    // without prompting. A document without section properties is left alone.
    void (*restoreSectionProperties)(tsDocument* document, int kind, const wxObject& properties) = nullptr;

    // The editor palette's inspector starts again for the project.
    void (*resetInspector)(tsProject* project) = nullptr;
    // The palette's favourites and current panel follow changed styles and shortcuts.
    void (*refreshEditorPalette)(tsProject* project) = nullptr;
    // The book files panel shows the project again: mode 1 after covers or metadata changed, 3
    // after configurations changed.
    void (*showBookFiles)(tsProject* project, int mode) = nullptr;
    // The entries of the book files panel's configuration list, and selecting one of them (which
    // makes that configuration current).
    int (*getBookFilesConfigurationCount)() = nullptr;
    void (*selectBookFilesConfiguration)(int index) = nullptr;
    // The advanced find dialog lists the project's presets again.
    void (*refreshFindPresets)(tsProject* project) = nullptr;
};

// Replaces every answer at once; a default-made Services restores the answers without settings.
void SetServices(const Services& services);

// Both on without an application.
bool UnlimitedPropertiesUndo();
bool AdvancedUndo();
// Empty without an application.
wxString GetCommandKeyText(int commandId);

// Null, false and nothing without an application.
wxObject* CloneSectionProperties(tsDocument* document);
bool SectionPropertiesEqual(const wxObject& first, const wxObject& second);
void RestoreSectionProperties(tsDocument* document, int kind, const wxObject& properties);

// Nothing without an application.
void ResetInspector(tsProject* project);
void RefreshEditorPalette(tsProject* project);
void ShowBookFiles(tsProject* project, int mode);
// 0 without an application.
int GetBookFilesConfigurationCount();
void SelectBookFilesConfiguration(int index);
void RefreshFindPresets(tsProject* project);

} // namespace qbProjectUndoLink
