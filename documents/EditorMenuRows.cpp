/*
 * Holds the command rows of the Insert menu and of the Format menu's Text and Table parts as
 * constant arrays, and hands each out as a pointer with a count. A row carries a command id, a
 * label, a help text, a plain name and either Check or 0; Separator stands between groups. The
 * functions copy nothing: the returned Table points straight into the array, which lives as long
 * as the program, so a caller must not free it. wxTRANSLATE only marks labels and help texts for
 * the message catalogue, so whoever shows them has to look the translation up.
 */
#include "documents/EditorMenuRows.h"

#include <wx/intl.h>

#include <iterator>

namespace qbEditorMenuRows {

using namespace qbMenuRows;

namespace {

// clang-format off
const Row InsertRows[] = {
    {7020, wxTRANSLATE("&Picture...\tShift+Ctrl+C"), wxTRANSLATE("Inserts a picture"), "Insert Picture", 0},
    {4692, wxTRANSLATE("&Drawing...\tCtrl+Alt+D"), wxTRANSLATE("Inserts a multi-format drawing object"), "Insert Drawing", 0},
    {7028, wxTRANSLATE("&Media Object...\tShift+Ctrl+M"), wxTRANSLATE("Inserts an audio or video object"), "Insert Media Object", 0},
    {15607, wxTRANSLATE("C&aption...\tShift+Alt+N"), wxTRANSLATE("Inserts a caption"), "Insert Caption", 0},
    Separator,
    {7024, wxTRANSLATE("Page Br&eak\tShift+Ctrl+E"), wxTRANSLATE("Inserts or removes a page break at this paragraph"), "Insert Page Break", 0},
    {4689, wxTRANSLATE("&Comment...\tCtrl+;"), wxTRANSLATE("Inserts a comment"), "Insert Comment", 0},
    {4695, wxTRANSLATE("C&ondition...\tShift+Ctrl+U"), wxTRANSLATE("Inserts a conditional content object"), "Insert Conditional Content", 0},
    {7027, wxTRANSLATE("&Horizontal Rule...\tShift+Ctrl+B"), wxTRANSLATE("Inserts a horizontal rule"), "Insert Horizontal Rule", 0},
    {7032, wxTRANSLATE("H&TML Object...\tShift+Ctrl+L"), wxTRANSLATE("Inserts an HTML object"), "Insert HTML Object", 0},
    {4686, wxTRANSLATE("Text Fi&le...\tShift+Ctrl+D"), wxTRANSLATE("Inserts a text file"), "Insert Text File", 0},
    {7059, wxTRANSLATE("Text B&ox...\tShift+Ctrl+J"), wxTRANSLATE("Inserts a text box"), "Insert Text Box", 0},
    {7060, wxTRANSLATE("&Table...\tShift+Ctrl+A"), wxTRANSLATE("Inserts a table"), "Insert Table", 0},
    {4687, wxTRANSLATE("&Object...\tShift+Ctrl+P"), wxTRANSLATE("Inserts an object"), "Insert Object", 0},
    {4708, wxTRANSLATE("&Code...\tShift+Alt+J"), wxTRANSLATE("Inserts and formats new or selected source code"), "Insert Formatted Code", 0},
};

// A label holds two parts split by the tab: the text, whose ampersand marks the mnemonic letter,
// and the key. "&URL...\tCtrl+K" is thus the item URL... with mnemonic U and key Ctrl+K. Across
// all the tables here no command id and no key is used twice, which a new row has to respect.
const Row LinkRows[] = {
    {7021, wxTRANSLATE("&URL...\tCtrl+K"), wxTRANSLATE("Inserts a web location"), "Insert URL", 0},
    {7022, wxTRANSLATE("Link to Pa&ge...\tShift+Ctrl+G"), wxTRANSLATE("Inserts a link to a book page"), "Insert Link to Page", 0},
    {15610, wxTRANSLATE("&Cross-Reference...\tShift+Alt+X"), wxTRANSLATE("Inserts a cross-reference field"), "Insert Cross-reference", 0},
    {7023, wxTRANSLATE("Bookmar&k...\tShift+Ctrl+K"), wxTRANSLATE("Inserts a named bookmark"), "Insert Bookmark", 0},
    {15608, wxTRANSLATE("Reference &Mark...\tShift+Alt+R"), wxTRANSLATE("Inserts reference mark start/end objects"), "Insert Reference Mark", 0},
    {7034, wxTRANSLATE("&Citation...\tShift+Alt+C"), wxTRANSLATE("Inserts a citation"), "Insert Citation", 0},
    {7025, wxTRANSLATE("&Index Entry...\tShift+Ctrl+I"), wxTRANSLATE("Inserts an index entry"), "Insert Index Entry", 0},
    {7026, wxTRANSLATE("&Footnote...\tShift+Ctrl+N"), wxTRANSLATE("Inserts a footnote"), "Insert Footnote", 0},
};

// Soft Hyphen is the one row here without a tab part, so its label gives it no key. The ampersand
// may sit inside a word, as in "Symb&ol...", to pick a letter that the other rows of the same
// table leave free.
const Row SymbolRows[] = {
    {7018, wxTRANSLATE("Symb&ol...\tShift+Ctrl+T"), wxTRANSLATE("Inserts a symbol"), "Insert Symbol", 0},
    {7029, wxTRANSLATE("Non-Breaking Sp&ace\tShift+Ctrl+Space"), wxTRANSLATE("Inserts a non-breaking space"), "Insert Non-Breaking Space", 0},
    {7030, wxTRANSLATE("No&n-Breaking Hyphen\tShift+Ctrl+-"), wxTRANSLATE("Inserts a non-breaking hyphen"), "Insert Non-Breaking Hyphen", 0},
    {7031, wxTRANSLATE("Sof&t Hyphen"), wxTRANSLATE("Inserts a soft hyphen"), "Insert Soft Hyphen", 0},
    {7033, wxTRANSLATE("&Word Break\tShift+Alt+W"), wxTRANSLATE("Inserts a word break"), "Insert Word Break", 0},
};

// The general field command comes first, set apart by the separator from the rows for particular
// kinds of field. The separator is an element of the array like the others, so this table counts 7
// rows for 6 commands.
const Row FieldRows[] = {
    {4691, wxTRANSLATE("&Field...\tShift+Alt+F"), wxTRANSLATE("Inserts a field"), "Insert Field", 0},
    Separator,
    {15609, wxTRANSLATE("&Date...\tShift+Alt+D"), wxTRANSLATE("Inserts a date"), "Insert Date", 0},
    {15613, wxTRANSLATE("&Sequence...\tShift+Alt+Q"), wxTRANSLATE("Inserts a sequence"), "Insert Sequence", 0},
    {15611, wxTRANSLATE("&Set Variable...\tShift+Alt+S"), wxTRANSLATE("Inserts a set variable field"), "Insert Set Variable", 0},
    {15612, wxTRANSLATE("&Get Variable...\tShift+Alt+T"), wxTRANSLATE("Inserts a get variable field"), "Insert Get Variable", 0},
    {15614, wxTRANSLATE("&Print Book Page Number...\tShift+Alt+U"), wxTRANSLATE("Inserts a print book number field"), "Insert Print Book Page Number", 0},
};

// The ids 14100 to 14102 follow the order of the rows, but that is not a rule of these tables:
// elsewhere the ids jump about, so a row's command must be taken from its id and not from its
// position.
const Row InsertSpeechRows[] = {
    {14100, wxTRANSLATE("&Speech Object...\tShift+Alt+A"), wxTRANSLATE("Inserts a speech object"), "Insert Speech Object", 0},
    {14101, wxTRANSLATE("&Pause Object...\tShift+Alt+H"), wxTRANSLATE("Inserts a pause object"), "Insert Pause Object", 0},
    {14102, wxTRANSLATE("Pr&onunciation...\tShift+Alt+I"), wxTRANSLATE("Inserts a pronunciation into a lexicon"), "Insert Pronunciation", 0},
};

// Rows with Check are the formats that are on or off for the text, from Bold to Drop Caps. Default
// Style, Colour and the four case changes carry 0. Only Bold, Italic and Underline name a key. The
// array holds 15 commands and 6 separators, 21 rows in all.
const Row TextRows[] = {
    {7049, wxTRANSLATE("&Default Style"), wxTRANSLATE("Resets text formatting"), "Default Style", 0},
    Separator,
    {7012, wxTRANSLATE("&Bold\tCtrl+B"), wxTRANSLATE("Applies bold"), "Bold", Check},
    {7013, wxTRANSLATE("&Italic\tCtrl+I"), wxTRANSLATE("Applies italic"), "Italic", Check},
    {7014, wxTRANSLATE("&Underline\tCtrl+U"), wxTRANSLATE("Applies underlining"), "Underline", Check},
    Separator,
    {7046, wxTRANSLATE("&Superscript"), wxTRANSLATE("Applies superscript"), "Superscript", Check},
    {7047, wxTRANSLATE("S&ubscript"), wxTRANSLATE("Applies subscript"), "Subscript", Check},
    Separator,
    {7063, wxTRANSLATE("C&apitals"), wxTRANSLATE("Applies capitals"), "Capitals", Check},
    {7064, wxTRANSLATE("S&mall Capitals"), wxTRANSLATE("Applies small capitals"), "Small Capitals", Check},
    {7048, wxTRANSLATE("Strike&through"), wxTRANSLATE("Applies strikethrough"), "Strikethrough", Check},
    Separator,
    {15615, wxTRANSLATE("&Drop Caps..."), wxTRANSLATE("Applies drop caps"), "Drop Caps", Check},
    Separator,
    {7007, wxTRANSLATE("&Colour"), wxTRANSLATE("Applies text colour"), "Text colour", 0},
    Separator,
    {14050, wxTRANSLATE("&Lower Case"), wxTRANSLATE("Applies lower case"), "Lower Case", 0},
    {14051, wxTRANSLATE("&Upper Case"), wxTRANSLATE("Applies upper case"), "Upper Case", 0},
    {14052, wxTRANSLATE("&Title Case"), wxTRANSLATE("Applies title case"), "Title Case", 0},
    {14053, wxTRANSLATE("&Sentence Case"), wxTRANSLATE("Applies sentence case"), "Sentence Case", 0},
};

// Insert Table stands here under id 7061 and in the Insert rows under 7060. The plain name "Insert
// Table (Format menu)" keeps the two apart wherever commands are told apart by name. Only the
// three cell alignments carry Check, and no label here names a key. The order on screen is the
// order of the array, not of the ids: 7076 and 7080 come before 7073.
const Row TableRows[] = {
    {7061, wxTRANSLATE("Insert &Table..."), wxTRANSLATE("Inserts a table"), "Insert Table (Format menu)", 0},
    {7065, wxTRANSLATE("Appl&y Template..."), wxTRANSLATE("Shows the gallery of templates"), "Apply Template", 0},
    {7081, wxTRANSLATE("S&elect Table"), wxTRANSLATE("Selects the table"), "Select Table", 0},
    {7082, wxTRANSLATE("S&plit Table"), wxTRANSLATE("Splits the table"), "Split Table", 0},
    Separator,
    {7066, wxTRANSLATE("Ta&ble Properties"), wxTRANSLATE("Shows the table properties"), "Table Properties", 0},
    {7067, wxTRANSLATE("Cell Pr&operties"), wxTRANSLATE("Shows cell properties"), "Cell Properties", 0},
    Separator,
    {7068, wxTRANSLATE("&Top Align"), wxTRANSLATE("Top alignment"), "Cell Align Top", Check},
    {7069, wxTRANSLATE("&Centre Align"), wxTRANSLATE("Centre alignment"), "Cell Align Centre", Check},
    {7070, wxTRANSLATE("&Bottom Align"), wxTRANSLATE("Bottom alignment"), "Cell Align Bottom", Check},
    Separator,
    {7071, wxTRANSLATE("&Merge Cells"), wxTRANSLATE("Merges cells"), "Cell Merge", 0},
    {7072, wxTRANSLATE("S&plit Cells"), wxTRANSLATE("Splits cells"), "Cell Split", 0},
    Separator,
    {7076, wxTRANSLATE("Row &Height..."), wxTRANSLATE("Changes the row height"), "Row Height", 0},
    {7080, wxTRANSLATE("Column &Width..."), wxTRANSLATE("Changes the column width"), "Column Width", 0},
    Separator,
    {7073, wxTRANSLATE("&Insert Rows..."), wxTRANSLATE("Inserts rows"), "Insert Rows", 0},
    {7074, wxTRANSLATE("&Delete Rows"), wxTRANSLATE("Deletes rows"), "Delete Rows", 0},
    {7075, wxTRANSLATE("Select &Row"), wxTRANSLATE("Selects this row"), "Select Row", 0},
    Separator,
    {7077, wxTRANSLATE("I&nsert Columns..."), wxTRANSLATE("Inserts columns"), "Insert Columns", 0},
    {7078, wxTRANSLATE("Delete Col&umns"), wxTRANSLATE("Deletes columns"), "Delete Columns", 0},
    {7079, wxTRANSLATE("&Select Column"), wxTRANSLATE("Selects this column"), "Select Column", 0},
};

// clang-format on

} // namespace

Table InsertLinks()
{
    // std::size takes the count from the array's type, so a row added or removed above needs no
    // change here. It compiles only for a real array, not for a pointer to one.
    return {LinkRows, std::size(LinkRows)};
}

Table InsertSymbols()
{
    // The count is of rows and not of commands; here the two agree at 5, because this table has no
    // separator.
    return {SymbolRows, std::size(SymbolRows)};
}

Table InsertFields()
{
    // Gives 7, the separator included, so a loop over the table has to tell separators from
    // commands.
    return {FieldRows, std::size(FieldRows)};
}

Table InsertSpeech()
{
    // The pair has to name the same array twice; a count taken from a longer table would let the
    // caller read past the end of this one.
    return {InsertSpeechRows, std::size(InsertSpeechRows)};
}

Table InsertObjects()
{
    // Gives 15 rows: four commands, a separator and ten more commands.
    return {InsertRows, std::size(InsertRows)};
}

Table Text()
{
    return {TextRows, std::size(TextRows)};
}

Table TableCommands()
{
    // Gives 25 rows: 19 commands in seven groups with 6 separators between them. The table neither
    // starts nor ends with a separator.
    return {TableRows, std::size(TableRows)};
}

} // namespace qbEditorMenuRows
