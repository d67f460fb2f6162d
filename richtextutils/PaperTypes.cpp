#include "richtextutils/PaperTypes.h"

#include <wx/cmndata.h>
#include <wx/paper.h>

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

wxPrintPaperDatabase* GetPaperDatabase()
{
    return ApplicationDatabase();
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
