#pragma once

// The rows of the Insert menu and of Format > Text and Table, one table for the main window's menus and
// for the text editor's context menu, which offers the same commands (without their keys, which are the main
// menu's).

#include "foundation/MenuRowTable.h"

#include <cstddef>

namespace qbEditorMenuRows {

struct Table
{
    const qbMenuRows::Row* rows;
    size_t count;
};

// The Insert menu's submenus, then its own items (pictures and objects).
Table InsertLinks();
Table InsertSymbols();
Table InsertFields();
Table InsertSpeech();
Table InsertObjects();
// Format > Text: the default style, the character formatting and the case changes.
Table Text();
// Format > Table: inserting and restyling tables, their properties and their cells, rows and columns.
Table TableCommands();

} // namespace qbEditorMenuRows
