#pragma once

// An undoable change of a document's title, kept in the document's own undo history. Doing and
// undoing are the same swap of the document's title with the one the command holds.

#include <wx/cmdproc.h>
#include <wx/string.h>

class tsDocument;

class tsTitleChangeCommand : public wxCommand
{
public:
    tsTitleChangeCommand(tsDocument* document, const wxString& title);

    bool Do() override;
    bool Undo() override;

    const wxString& GetOtherTitle() const { return m_otherTitle; }

private:
    bool Swap();

    wxString m_otherTitle;
    tsDocument* m_document;
};
