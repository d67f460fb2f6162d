#pragma once

// What the project model asks of the book build when a style is renamed: the style's new name
// carried through the text of every book section by the formatting clean-up. The clean-up lies
// above this library, so the book build installs its implementation at start-up; until it does
// (and in tests that install nothing) the text keeps its names.

#include "foundation/InstalledServices.h"

#include <wx/string.h>

class qbProject;

class qbStyleReplacementServices : public qbInstalledServices<qbStyleReplacementServices>
{
public:
    virtual ~qbStyleReplacementServices() = default;

    // Replaces every use of the style of that kind (the class name of its definition, such as
    // "wxRichTextParagraphStyleDefinition") in the book's text; the number of changes. Nothing
    // changes in a read-only project.
    virtual int ReplaceStyleThroughBook(qbProject&, const wxString& /*kind*/, const wxString& /*oldName*/,
                                        const wxString& /*newName*/)
    {
        return 0;
    }
};
