#pragma once

class tsProjectManager;

// Installs the factories of the rich-text and book-section document kinds, so that the project
// type's registration makes them in their places. The application calls it before the project
// manager is initialised.
void InstallTextDocumentTypes();

// Installs the factories and adds the two kinds to a "quobe-project" type registered before them.
// Answers false when that type is not registered; registering twice adds nothing.
bool RegisterTextDocumentTypes(tsProjectManager* manager);
