#pragma once

// How project undo keeps and puts back the properties of book sections: the project model cannot
// see the section kinds, so these answers are handed to it at start-up.

#include "project/ProjectUndoLinks.h"

// Fills the section-properties answers of the services; the other answers are left as they are.
void AddSectionPropertiesUndoServices(qbProjectUndoLink::Services& services);
