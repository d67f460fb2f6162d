/*
 * Adds one page of object properties to the table properties dialog and carries its values to and
 * from the table. The page is not stored here: after CreatePages has put it in the notebook, the
 * other methods find it again through the dialog. InitPages must run before ApplyToTable and
 * HasChanged, because it records in m_propertyData the values that both of them compare the page
 * against.
 */
#include "richtextutils/tables/wxRichTextEnhancedTablePropertiesPageFactory.h"

#include "richtextutils/wxRichTextObjectPropertiesPage.h"

#include <wx/intl.h>
#include <wx/notebook.h>

namespace {

// Looks the page up by its class and gives null for a null dialog or when no such page is found,
// so each caller has to test the result.
wxRichTextObjectPropertiesPage* AdvancedPage(wxRichTextTablePropertiesDialog* dialog)
{
    return dialog ? wxDynamicCast(dialog->FindPage(CLASSINFO(wxRichTextObjectPropertiesPage)),
                                  wxRichTextObjectPropertiesPage)
                  : nullptr;
}

} // namespace

bool wxRichTextEnhancedTablePropertiesPageFactory::CreatePages(wxRichTextTablePropertiesDialog* dialog,
                                                              wxNotebook* notebook)
{
    if (!dialog || !notebook)
        return false;
    // The notebook is the page's parent and destroys it, so nothing here deletes it.
    auto* page = new wxRichTextObjectPropertiesPage(notebook, 10900, wxDefaultPosition, wxSize(267, 185),
                                                    wxTAB_TRAVERSAL);
    notebook->AddPage(page, _("Advanced"), false);
    return true;
}

bool wxRichTextEnhancedTablePropertiesPageFactory::InitPages(wxRichTextTablePropertiesDialog* dialog,
                                                            wxRichTextTable* table, const wxRichTextTableBlock&)
{
    wxRichTextObjectPropertiesPage* page = AdvancedPage(dialog);
    if (!page)
        return false;
    m_categories = GetObjectAttributeCategories();
    m_propertyData = wxRichTextHTMLPropertyData();
    m_propertyData.SetGroupPatterns(m_categories);
    // A null table is shown as an object without properties.
    m_propertyData.FillFromProperties(table ? table->GetProperties() : wxRichTextProperties(),
                                      wxRichTextHTMLPropertyData::AllKinds);
    // The page edits its own property data, which leaves m_propertyData as the state to compare
    // with.
    page->GetPropertyData() = m_propertyData;
    page->SetObjectProperties(table ? table->GetProperties() : wxRichTextProperties());
    page->SetReadOnly(!dialog->m_editable);
    return true;
}

bool wxRichTextEnhancedTablePropertiesPageFactory::ApplyToTable(wxRichTextTablePropertiesDialog* dialog,
                                                               wxRichTextTable* table)
{
    wxRichTextObjectPropertiesPage* page = AdvancedPage(dialog);
    if (!page)
        return false;
    // Only the rows the writer changed: the Description page writes some of the same properties.
    if (table)
        page->GetPropertyData().ApplyChangesToObject(table, m_propertyData);
    return true;
}

bool wxRichTextEnhancedTablePropertiesPageFactory::HasChanged(wxRichTextTablePropertiesDialog* dialog,
                                                             wxRichTextTable*)
{
    // Without a page there is nothing to have changed, so the answer is false.
    wxRichTextObjectPropertiesPage* page = AdvancedPage(dialog);
    return page && page->GetPropertyData() != m_propertyData;
}
