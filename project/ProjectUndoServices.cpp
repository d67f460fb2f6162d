/*
 * Supplies the answers that hold until an implementation is installed: no copy, no match, nothing
 * restored.
 */
#include "project/ProjectUndoServices.h"

wxObject* qbProjectUndoServices::CloneSectionProperties(tsDocument*)
{
    return nullptr;
}

bool qbProjectUndoServices::SectionPropertiesEqual(const wxObject&, const wxObject&)
{
    return false;
}

void qbProjectUndoServices::RestoreSectionProperties(tsDocument*, int, const wxObject&) {}
