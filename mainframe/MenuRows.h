#pragma once

// How the frame's menus are built from their rows: each command item is appended through the
// build's menu command helper, so that it is also a named command of the shortcut system.

#include "foundation/MenuRowTable.h"
#include "mainframe/qbMenuCommandHelper.h"

#include <wx/menu.h>
#include <wx/string.h>

namespace qbMenuRows {

// Appends the rows that apply to the frame kind. A separator goes in only after an item, so rows
// left out never double one.
void AppendRows(wxMenu* menu, qbMenuCommandHelper& helper, const Row* rows, size_t count,
                const wxString& category, bool mainWindow, const wxString& subcategory = wxString());

template <size_t N>
void AppendRows(wxMenu* menu, qbMenuCommandHelper& helper, const Row (&rows)[N], const wxString& category,
                bool mainWindow, const wxString& subcategory = wxString())
{
    AppendRows(menu, helper, rows, N, category, mainWindow, subcategory);
}

// The label as the menu shows it, translated as the row's flags say.
wxString TranslatedLabel(const Row& row);

void AppendSeparator(wxMenu* menu);
void DropTrailingSeparator(wxMenu* menu);

} // namespace qbMenuRows
