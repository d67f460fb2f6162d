#pragma once

// The font names a build may count on: the families of the project's embedded fonts and the fonts
// substituted onto them. The font documents are this library's, so their names are found here.

#include <wx/arrstr.h>

class qbBuildConfiguration;
class qbProject;

// The families of the font documents whose embedding is on, each once, in tree order; documents
// not yet loaded are loaded.
wxArrayString GetEmbeddedFontNames(qbProject& project);
// With "Embed fonts" on: the embedded families, then every font "Font substitutions" maps onto one
// of them. Empty with it off.
wxArrayString GetAvailableFontNames(qbProject& project, const qbBuildConfiguration& configuration);
