#pragma once

#include <wx/list.h>
#include <wx/object.h>
#include <wx/string.h>

class tsDocument;

// One row of the document search results: what the document looked like when it was found, and
// the document itself (not owned).
class tsSearchData : public wxObject
{
public:
    tsSearchData() = default;
    tsSearchData(const wxString& title, const wxString& date, const wxString& location,
                 const wxString& imageName, tsDocument* document)
        : m_title(title), m_date(date), m_location(location), m_imageName(imageName), m_document(document)
    {
    }
    tsSearchData(const tsSearchData& other) = default;
    tsSearchData& operator=(const tsSearchData& other) = default;

    // The document's values as a result: its title, its creation date in the locale's form ("??"
    // without a valid one), the titles of its ancestors and its icon name.
    static tsSearchData FromDocument(tsDocument* document);

    const wxString& GetTitle() const { return m_title; }
    const wxString& GetDate() const { return m_date; }
    const wxString& GetLocation() const { return m_location; }
    const wxString& GetImageName() const { return m_imageName; }
    tsDocument* GetDocument() const { return m_document; }

private:
    wxString m_title;
    wxString m_date;
    wxString m_location;
    wxString m_imageName;
    tsDocument* m_document = nullptr;

    wxDECLARE_DYNAMIC_CLASS(tsSearchData);
};

WX_DECLARE_LIST(tsSearchData, tsSearchDataList);
