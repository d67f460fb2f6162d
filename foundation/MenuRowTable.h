#pragma once

// The rows of the program's menu tables: each command item's id, label (with the default key after a
// tab), help text, command name and flags. The main window builds its menus from them and the text
// editor's context menu shares the rows of the commands it offers too.

#include <wx/defs.h>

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

// A null label is a separator.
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

} // namespace qbMenuRows
