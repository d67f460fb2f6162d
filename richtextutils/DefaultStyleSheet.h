#pragma once

#include <wx/richtext/richtextstyles.h>

// Adds the small general-purpose set of paragraph styles ("Normal", "Title", three headings, ...) and three
// list styles to the sheet. Nothing is removed first, so a second call adds every style again. With a font
// size of -1 "Normal" has no size of its own. Descriptions are translated, names are not.
void CreateDefaultStyles(wxRichTextStyleSheet* sheet, int fontSize);
