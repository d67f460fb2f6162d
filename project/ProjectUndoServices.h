#pragma once

// What project undo asks of the parts of the program above the project model: two advanced
// settings, the key of a command and the document kinds that carry section properties. The
// application installs its implementation at start-up; until it does (and in tests that install
// nothing) each call answers as a program without settings would.

#include "foundation/InstalledServices.h"

#include <wx/string.h>

class tsDocument;
class tsProject;
class wxObject;

class qbProjectUndoServices : public qbInstalledServices<qbProjectUndoServices>
{
public:
    virtual ~qbProjectUndoServices() = default;

    // The advanced settings "Unlimited project properties undo" and "Advanced undo"; both on
    // without an application.
    virtual bool UnlimitedPropertiesUndo() { return true; }
    virtual bool AdvancedUndo() { return true; }
    // The display text of the key bound to a command ("Shift+Ctrl+Z"); empty when none is.
    virtual wxString GetCommandKeyText(int commandId);

    // A copy of a document's section properties, its content loaded for the duration; null for a
    // document that has none. The caller owns the copy.
    virtual wxObject* CloneSectionProperties(tsDocument* document);
    virtual bool SectionPropertiesEqual(const wxObject& first, const wxObject& second);
    // Puts back the part of the saved properties that the kind names, then saves the document
    // without prompting. A document without section properties is left alone.
    virtual void RestoreSectionProperties(tsDocument* document, int kind, const wxObject& properties);
};
