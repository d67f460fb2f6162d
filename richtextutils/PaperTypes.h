#pragma once

// Page sizes for printing and print-on-demand: the application's own paper database of book trim
// sizes first, then the toolkit's standard papers.

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

class wxPrintPaperDatabase;
class wxPrintPaperType;

// The application's database; null (the default) leaves only the standard papers.
void SetPaperDatabase(wxPrintPaperDatabase* database);
// The book trim sizes printers offer ("US Trade, 6 x 9 in" and the like), for the application's
// database; their ids lie above the toolkit's papers.
void AddBookTrimSizes(wxPrintPaperDatabase& database);
constexpr int kFirstBookTrimSizeId = 1000;

// The application's paper of that name, else (when asked to) the standard one; null when absent.
wxPrintPaperType* LookupNamedEntry(const wxString& name, bool includeStandard = true);
// The same by paper identifier.
wxPrintPaperType* FindPaperTypeById(int id, bool includeStandard = true);
// The standard paper of that identifier only; null when absent.
wxPrintPaperType* FindStandardPaperTypeById(int id);
// The first standard paper, in the toolkit's order, whose width and height (tenths of a millimetre)
// each lie within less than the tolerance of those given; null when none does. A landscape size
// finds the toolkit's rotated paper of that size.
wxPrintPaperType* FindStandardPaperTypeBySize(int width, int height, int tolerance = 10);

// Appends the names and ids of the application's papers, then (when asked) those of the standard
// papers whose names are not yet in the list.
void GetPaperSizeNames(wxArrayString& names, wxArrayInt& ids, bool includeStandard = true);
// Drops every entry whose name contains "envelope" or "postcard" in any letter case, keeping the
// two lists parallel.
void RemoveEnvelopeAndPostcardSizes(wxArrayString& names, wxArrayInt& ids);
// The application's paper of exactly that width and height (tenths of a millimetre), else the
// standard one; null when none has them.
wxPrintPaperType* FindPaperTypeBySize(int width, int height);
