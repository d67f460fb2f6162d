#pragma once

// How project undo keeps and puts back the properties of book sections: the project model cannot
// see the section kinds, so the application's undo services start from these answers.

#include "project/ProjectUndoServices.h"

class qbSectionPropertiesUndo : public qbProjectUndoServices
{
public:
    wxObject* CloneSectionProperties(tsDocument* document) override;
    bool SectionPropertiesEqual(const wxObject& first, const wxObject& second) override;
    void RestoreSectionProperties(tsDocument* document, int kind, const wxObject& properties) override;
};
