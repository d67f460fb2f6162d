#include "project/ProjectUndoServices.h"

wxString qbProjectUndoServices::GetCommandKeyText(int)
{
    return wxString();
}

wxObject* qbProjectUndoServices::CloneSectionProperties(tsDocument*)
{
    return nullptr;
}

bool qbProjectUndoServices::SectionPropertiesEqual(const wxObject&, const wxObject&)
{
    return false;
}

void qbProjectUndoServices::RestoreSectionProperties(tsDocument*, int, const wxObject&) {}
