/*
 * Turns a table of menu rows into menu items. AppendRows skips the rows that don't suit the window
 * kind, makes a separator of a row with no label, and gives the others their translated label and
 * help. Rows flagged Plain go straight into the menu, the others through the command helper.
 * AppendRows can leave a separator last, which DropTrailingSeparator takes off.
 */
#include "mainframe/MenuRows.h"

#include "foundation/MenuLabels.h"

#include <wx/intl.h>

namespace qbMenuRows {

namespace {

bool RowApplies(const Row& row, bool mainWindow)
{
    // A row with neither flag applies to both window kinds, a row with both flags to none.
    if ((row.flags & MainOnly) && !mainWindow)
        return false;
    return !((row.flags & UndockedOnly) && mainWindow);
}

} // namespace

wxString TranslatedLabel(const Row& row)
{
    const wxString label = wxString::FromUTF8(row.label);
    if (row.flags & Untranslated)
        return label;
    // "Save\tCtrl+S" gives the text "Save" and the key "Ctrl+S"; without a tab the key is empty.
    const wxString text = label.BeforeFirst(wxT('\t'));
    const wxString key = label.Find(wxT('\t')) == wxNOT_FOUND ? wxString() : label.AfterFirst(wxT('\t'));
    if (row.flags & TwoKeys)
        return MakeMenuLabel(wxGetTranslation(text), key.empty() ? wxString() : wxGetTranslation(key));
    if (row.flags & KeyFallback)
        return GetTranslatedMenuLabel(label, text);
    return wxGetTranslation(label);
}

void AppendSeparator(wxMenu* menu)
{
    const size_t count = menu->GetMenuItemCount();
    if (count > 0 && !menu->FindItemByPosition(count - 1)->IsSeparator())
        menu->AppendSeparator();
}

void DropTrailingSeparator(wxMenu* menu)
{
    // The count test keeps count - 1 from wrapping round on an empty menu. Destroy also deletes
    // the item, where Remove would leave it to the caller.
    const size_t count = menu->GetMenuItemCount();
    if (count > 0 && menu->FindItemByPosition(count - 1)->IsSeparator())
        menu->Destroy(menu->FindItemByPosition(count - 1));
}

void AppendRows(wxMenu* menu, qbMenuCommandHelper& helper, const Row* rows, size_t count,
                const wxString& category, bool mainWindow, const wxString& subcategory)
{
    for (size_t i = 0; i < count; ++i) {
        const Row& row = rows[i];
        if (!RowApplies(row, mainWindow))
            continue;
        if (!row.label) {
            AppendSeparator(menu);
            continue;
        }
        const wxString help = row.help && *row.help ? wxGetTranslation(row.help) : wxString();
        if (row.flags & Plain) {
            menu->Append(row.id, TranslatedLabel(row), help,
                         (row.flags & Check) ? wxITEM_CHECK : wxITEM_NORMAL);
            continue;
        }
        helper.AppendCommand(menu, (row.flags & Dynamic) ? wxString(wxT("DynamicMenu")) : wxString(), row.id,
                             TranslatedLabel(row), help, wxString::FromUTF8(row.command), category,
                             subcategory, (row.flags & Check) != 0);
    }
}

} // namespace qbMenuRows
