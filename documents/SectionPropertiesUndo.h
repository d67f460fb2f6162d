#pragma once

// How project undo keeps and puts back the properties of book sections: the project model cannot
// see the section kinds, so the application's undo services start from these answers.

#include "project/ProjectUndoServices.h"

// The kind of section property a project undo step records around the link styles dialog: the
// section's default link style.
enum
{
    qbSECTION_PROPERTY_DEFAULT_LINK_STYLE = 2
};

class qbSectionPropertiesUndo : public qbProjectUndoServices
{
public:
    wxObject* CloneSectionProperties(tsDocument* document) override;
    bool SectionPropertiesEqual(const wxObject& first, const wxObject& second) override;
    void RestoreSectionProperties(tsDocument* document, int kind, const wxObject& properties) override;
};
