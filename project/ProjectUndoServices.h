#pragma once

// What project undo asks of the document kinds above the project model: the section properties
// some of them carry. The application installs the documents' implementation at start-up; until it
// does (and in tests that install nothing) no document has section properties.

#include "foundation/InstalledServices.h"

#include <wx/string.h>

class tsDocument;
class tsProject;
class wxObject;

class qbProjectUndoServices : public qbInstalledServices<qbProjectUndoServices>
{
public:
    virtual ~qbProjectUndoServices() = default;

    // A copy of a document's section properties, its content loaded for the duration; null for a
    // document that has none. The caller owns the copy.
    virtual wxObject* CloneSectionProperties(tsDocument* document);
    virtual bool SectionPropertiesEqual(const wxObject& first, const wxObject& second);
    // Puts back the part of the saved properties that the kind names, then saves the document
    // without prompting. A document without section properties is left alone.
    virtual void RestoreSectionProperties(tsDocument* document, int kind, const wxObject& properties);
};
