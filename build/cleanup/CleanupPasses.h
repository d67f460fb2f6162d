#pragma once

// Passes of the formatting clean-up engine that need more than a few lines: style substitution and
// repair, direct and redundant formatting, first words, tables, pictures and notes imported as
// bookmarks. Each works on one container, nested boxes, tables and cells included unless said
// otherwise, and answers its number of changes. The engine decides when each runs.

#include <wx/string.h>

#include <vector>

class wxRichTextObject;
class wxRichTextParagraph;
class wxRichTextParagraphLayoutBox;
class wxRichTextStyleSheet;
class wxRichTextTable;

namespace qbCleanupPasses {

// Every object of the container, those inside boxes, tables and other objects among them, in
// reading order; collected first, so that a pass may change the objects as it goes.
std::vector<wxRichTextObject*> DeepObjects(wxRichTextParagraphLayoutBox* container);

// One entry of a substitution list: a wildcard pattern and what a missing style of a matching name
// becomes ("(auto)", "(none)", another name, or nothing).
struct StyleSubstitution
{
    wxString pattern;
    wxString replacement;
};
// Entries separated by ";", "," or "|", pattern and replacement joined by the first ":", both
// trimmed; an entry without ":" has an empty replacement.
std::vector<StyleSubstitution> ParseStyleSubstitutions(const wxString& list);
// The replacement of the first entry whose pattern matches the name; empty when none does.
wxString FindStyleSubstitution(const std::vector<StyleSubstitution>& list, const wxString& name);

int SubstituteMissingCharacterStyles(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet,
                                     const wxString& list, wxString& report);
int SubstituteMissingParagraphStyles(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet,
                                     const wxString& list, wxString& report);
// Styles re-created here are copied into the document sheet when it lacks them.
int RepairCharacterStyleNames(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet,
                              wxRichTextStyleSheet* documentSheet);
int RepairParagraphStyleNames(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet,
                              wxRichTextStyleSheet* documentSheet);
int MoveCharacterFormattingOutOfParagraphStyles(wxRichTextParagraphLayoutBox* container,
                                                wxRichTextStyleSheet* sheet);
int RemoveRedundantCharacterFormatting(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet);
// "Apply character style": the first words or letters of the paragraph after each matching heading.
int StyleFirstWords(wxRichTextParagraphLayoutBox* container);

// Table passes.
int CleanUpTables(wxRichTextParagraphLayoutBox* container);
int SplitLargeTables(wxRichTextParagraphLayoutBox* container, long maximumRows);
// "Apply table template": the application's template of the option's name formats every table whose
// "Id" is empty or matches the option's "Match"; paragraph styles come from the sheet. One change per
// table formatted; none when there is no such template.
int ApplyTableTemplate(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet);
// The columns in which every cell spans the same number (2 or more) of columns, and likewise rows,
// counted as span - 1 each; true when either count is above 0.
bool FindRedundantTableSpans(wxRichTextTable* table, int& rows, int& columns);
// The table's cells without the redundant rows and columns, spans reset to what remains; false when
// nothing is redundant or nothing would remain.
bool CopyTableWithoutRedundantSpans(wxRichTextTable* table, wxRichTextTable* copy);

// Pictures: white borders cropped from PNG, TIFF and GIF images (a cropped GIF becomes PNG).
int CropImages(wxRichTextParagraphLayoutBox* container);

// Notes that an HTML export of another program left as bookmarked paragraphs become footnotes.
int ConvertBookmarksToFootnotes(wxRichTextParagraphLayoutBox* container);

} // namespace qbCleanupPasses
