#pragma once

// The project metadata kept beside the book metadata, and the field keys through which fields in
// the text read and write both kinds.

#include <wx/arrstr.h>
#include <wx/string.h>

class qbProject;
class wxRichTextProperties;

// Labels of the standard project metadata entries.
extern const char* const qbMETADATA_TITLE;
extern const char* const qbMETADATA_SUBJECT;
extern const char* const qbMETADATA_CREATOR;
extern const char* const qbMETADATA_ORIGINAL_CREATOR;
extern const char* const qbMETADATA_CREATION_DATE;

// Appends the field keys of a category: "metadata" (the book's), "project-metadata" (the standard
// keys, then the custom entries of the current project); any other category adds nothing.
void GetMetadataKeys(const wxString& category, wxArrayString& keys);
// False when the key is not known in the category.
bool GetMetadataValue(qbProject* project, const wxString& key, const wxString& category, wxString& value);
// False, changing nothing, for a custom key the project does not define. Marks the project
// modified after a write.
bool SetMetadataValue(qbProject* project, const wxString& key, const wxString& text);

// The text of the entry with that label; date entries in their stored text form. Empty when
// absent.
wxString GetMetadataEntryText(const wxRichTextProperties& properties, const wxString& label);

// Without the dot; an index below zero selects the one there is.
wxString GetProjectFileExtension(int formatIndex = -1);
