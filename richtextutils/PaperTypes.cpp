/*
 * Looks up paper sizes in two databases: one the program may supply through SetPaperDatabase, and
 * the toolkit's standard one. Lookups that use both ask the program's first, so its entry hides a
 * standard one with the same name, id or size. The returned paper types belong to their database
 * and must not be deleted by the caller. Widths and heights are in tenths of a millimetre.
 */
#include "richtextutils/PaperTypes.h"

#include <wx/cmndata.h>
#include <wx/paper.h>

#include <cstdlib>

namespace {

// Returned by reference so that SetPaperDatabase can assign to it. Null until then, which the
// lookups take as having no such database.
wxPrintPaperDatabase*& ApplicationDatabase()
{
    static wxPrintPaperDatabase* database = nullptr;
    return database;
}

wxPrintPaperDatabase* StandardDatabase()
{
    // Made by the toolkit's printing module; programs without it still get the standard list.
    if (!wxThePrintPaperDatabase) {
        static wxPrintPaperDatabase fallback;
        static bool created = false;
        // Fills the fallback on first use only; a second CreateDatabase would run on a list
        // already filled. The toolkit's pointer is tested at each call, so its database takes over
        // once it exists.
        if (!created) {
            fallback.CreateDatabase();
            created = true;
        }
        return &fallback;
    }
    return wxThePrintPaperDatabase;
}

} // namespace

void SetPaperDatabase(wxPrintPaperDatabase* database)
{
    // Keeps only the pointer: the caller has to keep the database alive as long as it is set. Null
    // takes it out of use.
    ApplicationDatabase() = database;
}

void AddBookTrimSizes(wxPrintPaperDatabase& database)
{
    // Sizes in tenths of a millimetre, rounded from the inches or millimetres printers state.
    static const struct
    {
        int width;
        int height;
        const char* name;
    } sizes[] = {
        {1080, 1745, wxTRANSLATE("Mass Market, 4.25 x 6.87 in")},
        {1100, 1780, wxTRANSLATE("A-format, 110 x 178 mm")},
        {1290, 1980, wxTRANSLATE("B-format, 129 x 198 mm")},
        {1270, 2032, wxTRANSLATE("Novella, 5 x 8 in")},
        {1334, 2032, wxTRANSLATE("Trade, 5.25 x 8 in")},
        {1380, 2160, wxTRANSLATE("Demy, 138 x 216 mm")},
        {1397, 2159, wxTRANSLATE("Digest, 5.5 x 8.5 in")},
        {1524, 2286, wxTRANSLATE("US Trade, 6 x 9 in")},
        {1560, 2339, wxTRANSLATE("Royal, 6.14 x 9.21 in")},
        {1778, 2540, wxTRANSLATE("Executive, 7 x 10 in")},
        {1890, 2461, wxTRANSLATE("Crown Quarto, 7.44 x 9.69 in")},
    };
    // Ids follow the table order, so US Trade, at index 7, gets kFirstBookTrimSizeId + 7. An entry
    // put in the middle would shift the ids after it; new sizes belong at the end.
    int id = kFirstBookTrimSizeId;
    for (const auto& size : sizes)
        database.AddPaperType(static_cast<wxPaperSize>(id++), size.name, size.width, size.height);
}

wxPrintPaperType* LookupNamedEntry(const wxString& name, bool includeStandard)
{
    if (wxPrintPaperDatabase* own = ApplicationDatabase()) {
        if (wxPrintPaperType* paper = own->FindPaperType(name))
            return paper;
    }
    return includeStandard ? StandardDatabase()->FindPaperType(name) : nullptr;
}

wxPrintPaperType* FindPaperTypeById(int id, bool includeStandard)
{
    if (wxPrintPaperDatabase* own = ApplicationDatabase()) {
        if (wxPrintPaperType* paper = own->FindPaperType(static_cast<wxPaperSize>(id)))
            return paper;
    }
    return includeStandard ? StandardDatabase()->FindPaperType(static_cast<wxPaperSize>(id)) : nullptr;
}

wxPrintPaperType* FindStandardPaperTypeById(int id)
{
    return StandardDatabase()->FindPaperType(static_cast<wxPaperSize>(id));
}

wxPrintPaperType* FindStandardPaperTypeBySize(int width, int height, int tolerance)
{
    wxPrintPaperDatabase* database = StandardDatabase();
    for (size_t i = 0; i < database->GetCount(); ++i) {
        wxPrintPaperType* paper = database->Item(i);
        // The difference must be below the tolerance: with 10, a width of 2109 matches 2100 but
        // 2110 does not, and with 0 nothing matches. The first match is returned, not the closest,
        // and width and height are not tried swapped.
        if (std::abs(paper->GetWidth() - width) < tolerance &&
            std::abs(paper->GetHeight() - height) < tolerance)
            return paper;
    }
    return nullptr;
}

void GetPaperSizeNames(wxArrayString& names, wxArrayInt& ids, bool includeStandard)
{
    // Adds to both arrays in step, so that a name and its id share an index. Standard entries
    // whose name is already listed are skipped.
    auto append = [&](wxPrintPaperDatabase* database, bool skipKnown) {
        for (size_t i = 0; database && i < database->GetCount(); ++i) {
            const wxPrintPaperType* paper = database->Item(i);
            if (skipKnown && names.Index(paper->GetName()) != wxNOT_FOUND)
                continue;
            names.Add(paper->GetName());
            ids.Add(static_cast<int>(paper->GetId()));
        }
    };
    append(ApplicationDatabase(), false);
    if (includeStandard)
        append(StandardDatabase(), true);
}

void RemoveEnvelopeAndPostcardSizes(wxArrayString& names, wxArrayInt& ids)
{
    // Runs backwards, so a removal shifts only entries already visited. The test comes before the
    // decrement, which lets the unsigned index end at 0 and copes with an empty array.
    for (size_t i = names.size(); i-- > 0;) {
        const wxString name = names[i].Lower();
        if (name.Contains("envelope") || name.Contains("postcard")) {
            names.RemoveAt(i);
            if (i < ids.size())
                ids.RemoveAt(i);
        }
    }
}

wxPrintPaperType* FindPaperTypeBySize(int width, int height)
{
    // The order of the two gives the program's sizes precedence. Both sides must match exactly,
    // unlike in FindStandardPaperTypeBySize.
    for (wxPrintPaperDatabase* database : {ApplicationDatabase(), StandardDatabase()}) {
        for (size_t i = 0; database && i < database->GetCount(); ++i) {
            wxPrintPaperType* paper = database->Item(i);
            if (paper->GetWidth() == width && paper->GetHeight() == height)
                return paper;
        }
    }
    return nullptr;
}
