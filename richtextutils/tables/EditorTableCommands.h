#pragma once

// The editor container's table commands: inserting a table, rows and columns, deleting them, merging
// and splitting cells, row heights and column widths, and selecting a row, a column or the table.
// Bound by the container itself; each change is one undo step of the section.

class wxRichTextEditorContainerWindow;

void BindEditorTableCommands(wxRichTextEditorContainerWindow* container);
