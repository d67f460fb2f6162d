#pragma once

// Page sizes for printing and print-on-demand: the application's own paper database of book trim
// sizes first, then the toolkit's standard papers.

#include <wx/string.h>

class wxPrintPaperDatabase;
class wxPrintPaperType;

// The application's database; null (the default) leaves only the standard papers.
void SetPaperDatabase(wxPrintPaperDatabase* database);
wxPrintPaperDatabase* GetPaperDatabase();

// The application's paper of that name, else (when asked to) the standard one; null when absent.
wxPrintPaperType* LookupNamedEntry(const wxString& name, bool includeStandard = true);
// The same by paper identifier.
wxPrintPaperType* FindPaperTypeById(int id, bool includeStandard = true);
