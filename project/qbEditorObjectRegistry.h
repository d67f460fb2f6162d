#pragma once

// A project's list of what the author can insert: the program's standard objects, the field kinds
// and HTML tags it knows, and the author's own custom tags (the only part stored with the project).

#include "richtextutils/wxRichTextEditorObjectRegistry.h"

class tsProject;

class qbEditorObjectRegistry : public wxRichTextEditorObjectRegistry
{
public:
    qbEditorObjectRegistry() = default;

    // Adds what is missing of the standard entries: the editor's insertion commands, then the tags
    // of the tag registry whose template exists; then sorts by name. Items already present by name,
    // custom ones among them, are kept as they are.
    void AddStandardObjects();

    // The project's own list, kept with the project's client data and made empty on first use.
    static qbEditorObjectRegistry& ForProject(tsProject& project);

    wxDECLARE_DYNAMIC_CLASS(qbEditorObjectRegistry);
};
