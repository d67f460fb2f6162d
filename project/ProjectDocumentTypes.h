#pragma once

// The project type of the program and its document kinds, registered in one fixed order. Kinds
// whose classes live in libraries above the project model are made by factories those libraries
// install before registration; a kind without its factory is left out until its classes exist.

#include <wx/arrstr.h>
#include <wx/string.h>

class tsDocumentTemplate;
class tsProjectManager;

// Makes the template of one document kind.
using qbDocumentTemplateFactory = tsDocumentTemplate* (*)();

// Installs (or, with null, removes) the factory of a kind made above this library: "desktop-document",
// "text-section-document", "fixed-layout-section-document", "storyboard-section-document",
// "url-document", "text-document", "image-document", "font-document", "media-document",
// "codeeditor-document" or "lexicon-document".
void SetDocumentTemplateFactory(const wxString& typeName, qbDocumentTemplateFactory factory);
qbDocumentTemplateFactory GetDocumentTemplateFactory(const wxString& typeName);

// Registers the root and desktop kinds with the manager for every project type, the
// "quobe-project" type (projects of class qbProject, files ".quobe") and its own kinds, followed by
// the kinds older project files name. Does nothing when the manager knows "quobe-project" already;
// false without a manager.
bool RegisterProjectDocumentTypes(tsProjectManager* manager);

// Adds the kinds whose factories were installed after the project type was registered; true when
// the project type exists.
bool RegisterMissingDocumentTypes(tsProjectManager* manager);
