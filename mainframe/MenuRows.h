#pragma once

// The rows from which the frame's menus are built: each command item's id, label (with the default
// key after a tab), help text, command name and flags, appended through the build's menu command
// helper so that every item is also a named command of the shortcut system.

#include "mainframe/qbMenuCommandHelper.h"

#include <wx/menu.h>
#include <wx/string.h>

namespace qbMenuRows {

enum RowFlags
{
    MainOnly = 1,
    UndockedOnly = 2,
    // Text and key translated apart.
    TwoKeys = 4,
    // The key is dropped when the whole label has no translation in a language other than English.
    KeyFallback = 8,
    Check = 16,
    // The label is shown as written.
    Untranslated = 32,
    // A plain item: no command name, never a customised key.
    Plain = 64,
    // A command of a menu that comes and goes with the kind of the active document.
    Dynamic = 128
};

struct Row
{
    int id;
    const char* label;
    const char* help;
    const char* command;
    int flags;
};

const Row Separator = {wxID_SEPARATOR, nullptr, nullptr, nullptr, 0};
const Row MainSeparator = {wxID_SEPARATOR, nullptr, nullptr, nullptr, MainOnly};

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
