/*
 * Gathers the names of the sheet's styles of the requested kind by walking them by index, then
 * sorts the list before returning it.
 */
#include "richtextutils/SortedStyleNames.h"

#include <wx/richtext/richtextstyles.h>

wxArrayString SortedStyleNames(const wxRichTextStyleSheet* sheet, qbSheetStyleKind kind)
{
    wxArrayString names;
    if (!sheet)
        return names;
    switch (kind) {
    case qbSheetStyleKind::Paragraph:
        for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i)
            names.Add(sheet->GetParagraphStyle(i)->GetName());
        break;
    case qbSheetStyleKind::Character:
        for (size_t i = 0; i < sheet->GetCharacterStyleCount(); ++i)
            names.Add(sheet->GetCharacterStyle(i)->GetName());
        break;
    case qbSheetStyleKind::Box:
        for (size_t i = 0; i < sheet->GetBoxStyleCount(); ++i)
            names.Add(sheet->GetBoxStyle(i)->GetName());
        break;
    }
    // The sort is case-sensitive, so "Zebra" comes before "apple".
    names.Sort();
    return names;
}
