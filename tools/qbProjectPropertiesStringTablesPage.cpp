/*
 * Builds the page that hosts the string table editor panel. Create makes the window, then
 * CreateControls fills it and takes the read-only state from the current properties dialog, if
 * there is one. The remembered table name is kept outside the page objects, so it outlasts a page
 * and is shared by later ones for as long as the program runs.
 */
#include "tools/qbProjectPropertiesStringTablesPage.h"

#include "tools/qbMultipleStringTablePanel.h"
#include "tools/qbProjectPropertiesDialog.h"

#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbProjectPropertiesStringTablesPage, wxPanel);

namespace {

wxString& RememberedTableName()
{
    // Built on first use and empty until SetRememberedTableName stores a name.
    static wxString name;
    return name;
}

} // namespace

const wxString& qbProjectPropertiesStringTablesPage::GetRememberedTableName()
{
    return RememberedTableName();
}

void qbProjectPropertiesStringTablesPage::SetRememberedTableName(const wxString& name)
{
    RememberedTableName() = name;
}

bool qbProjectPropertiesStringTablesPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                 const wxSize& size, long style)
{
    // Cleared first, so GetStringTablePanel gives null if the window cannot be made.
    m_panel = nullptr;
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

void qbProjectPropertiesStringTablesPage::CreateControls()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    m_panel = new qbMultipleStringTablePanel(this, ID_STRING_TABLES_PANEL, wxDefaultPosition,
                                             ConvertDialogToPixels(wxSize(67, 62)), wxTAB_TRAVERSAL | wxNO_BORDER);
    column->Add(m_panel, 1, wxEXPAND | wxALL, ConvertDialogToPixels(wxSize(3, 0)).x);
    if (qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog())
        m_panel->SetReadOnly(dialog->IsReadOnly());
}
