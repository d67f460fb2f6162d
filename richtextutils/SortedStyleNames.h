#pragma once

// The names of one kind of style in a sheet, sorted, as the style dialogs offer them.

#include <wx/arrstr.h>

class wxRichTextStyleSheet;

enum class qbSheetStyleKind
{
    Paragraph,
    Character,
    Box
};

// Empty without a sheet; the sheet's own styles only, not those of sheets chained to it.
wxArrayString SortedStyleNames(const wxRichTextStyleSheet* sheet, qbSheetStyleKind kind);
