/*
 * Takes a snapshot of a document for the search results, so later title changes do not show in
 * rows.
 */
#include "framework/tsSearchData.h"

#include "framework/tsDocument.h"

#include <wx/listimpl.cpp>
WX_DEFINE_LIST(tsSearchDataList);

wxIMPLEMENT_DYNAMIC_CLASS(tsSearchData, wxObject);

tsSearchData tsSearchData::FromDocument(tsDocument* document)
{
    // Null gives an empty row.
    if (!document)
        return tsSearchData();
    const wxDateTime& created = document->GetCreated();
    const wxString date = created.IsValid() ? created.Format(wxT("%x")) : wxString(wxT("??"));
    return tsSearchData(document->GetTitle(), date, document->GetPath(), document->GetIconName(), document);
}
