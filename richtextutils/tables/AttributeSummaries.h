#pragma once

// Short lists of what a formatting sets ("Arial, 12pt, Bold", "All Borders, Top Padding"), as the table
// template editor shows a template's table, cell and paragraph formatting.

#include <wx/richtext/richtextbuffer.h>

// The character and paragraph attributes present, joined by ", "; empty when there are none.
wxString wxRichTextDescribeTextAttributes(const wxRichTextAttr& attributes);
// The box attributes present, joined by ", "; empty when there are none.
wxString wxRichTextDescribeBoxAttributes(const wxRichTextAttr& attributes);
