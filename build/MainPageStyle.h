#pragma once

// The page style an OpenDocument book gets by itself when the project leaves page styles to the
// program: "Main Page Style", on the first section whose pages are numbered, with the running
// header and footer the project asks for.

class qbBuildConfiguration;
class qbODTExportState;
class qbProject;
class tsDocument;

// The section where the numbered pages start: the one the project names when its numbering starts
// at a chosen section, else the section of guide type "text", the rich-text document after the
// contents page or after the title page in its folder, or the first document of Content. None when
// that is no rich-text document.
tsDocument* FindFirstNumberedDocument(qbProject& project);

// Only in the automatic page layout mode: adds "Main Page Style" (the configuration's page size and
// margins, the project's header and footer content) to the run's master pages and gives it to the
// first numbered section, whose page numbers start again there. With a header, that section gets
// "Main Page Style First Page" instead, without the header, followed by the main style. True.
bool CreateMainPageStyle(qbODTExportState& state, qbProject& project, const qbBuildConfiguration& configuration);
