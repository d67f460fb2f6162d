#include "richtextutils/PaperTypes.h"

#include <wx/cmndata.h>
#include <wx/paper.h>

#include <cstdlib>

namespace {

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
    ApplicationDatabase() = database;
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
        if (std::abs(paper->GetWidth() - width) < tolerance &&
            std::abs(paper->GetHeight() - height) < tolerance)
            return paper;
    }
    return nullptr;
}

void GetPaperSizeNames(wxArrayString& names, wxArrayInt& ids, bool includeStandard)
{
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
    for (size_t i = names.size(); i-- > 0;) {
        if (names[i].Contains("envelope") || names[i].Contains("postcard")) {
            names.RemoveAt(i);
            if (i < ids.size())
                ids.RemoveAt(i);
        }
    }
}

wxPrintPaperType* FindPaperTypeBySize(int width, int height)
{
    for (wxPrintPaperDatabase* database : {ApplicationDatabase(), StandardDatabase()}) {
        for (size_t i = 0; database && i < database->GetCount(); ++i) {
            wxPrintPaperType* paper = database->Item(i);
            if (paper->GetWidth() == width && paper->GetHeight() == height)
                return paper;
        }
    }
    return nullptr;
}
