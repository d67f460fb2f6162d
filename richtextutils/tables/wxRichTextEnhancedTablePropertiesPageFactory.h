#pragma once

// The table properties dialog's "Advanced" page: the table's HTML attributes, CSS and speech
// properties, as the object and cell dialogs show them for other objects.

#include "richtextutils/tables/wxRichTextTablePropertiesDialog.h"
#include "richtextutils/wxRichTextHTMLPropertyData.h"

class wxRichTextEnhancedTablePropertiesPageFactory : public wxRichTextTablePropertiesPageFactory
{
public:
    bool CreatePages(wxRichTextTablePropertiesDialog* dialog, wxNotebook* notebook) override;
    bool InitPages(wxRichTextTablePropertiesDialog* dialog, wxRichTextTable* table,
                   const wxRichTextTableBlock& block) override;
    bool ApplyToTable(wxRichTextTablePropertiesDialog* dialog, wxRichTextTable* table) override;
    bool HasChanged(wxRichTextTablePropertiesDialog* dialog, wxRichTextTable* table) override;

    // What the table held when the dialog opened.
    const wxRichTextHTMLPropertyData& GetPropertyData() const { return m_propertyData; }
    const wxArrayString& GetCategories() const { return m_categories; }

private:
    wxRichTextHTMLPropertyData m_propertyData;
    wxArrayString m_categories;
};
