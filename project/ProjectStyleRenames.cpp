// Style renames carried through the book when a settings command that renamed styles is undone
// or redone.

#include "project/qbProjectUndoScope.h"

int qbProjectUndoScope::ApplyStyleRenames(qbProject* project) const
{
    // The renames reach the text through the formatting clean-up's style replacements and the
    // shortcuts through the project's shortcut list; neither is part of the project yet, so the
    // style sheets exchanged by the command are all that follows a rename for now.
    wxUnusedVar(project);
    return 0;
}
