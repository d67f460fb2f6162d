#pragma once

// Word numbers headings through a list attached to its heading styles; the program numbers them
// with an outline style instead, which the book's contents and its updates know about. Shared by
// the document readers that meet such headings.

#include <functional>

class wxRichTextAttr;
class wxRichTextExtraStyles;
class wxRichTextParagraphLayoutBox;
class wxRichTextStyleSheet;

// Takes every "Heading *" paragraph of the container (and of its special objects' content) off its
// list, and gives the first outline style of the extra styles (made when there is none) the style
// name and the list level's numbering of the first heading of each level. True, with automatic
// numbering switched on in the list, when such headings were found and one of them was at the top
// level: the caller numbers the headings with that outline style. The level of a paragraph, from 0
// (-1 for none), is the reader's to say: the sheet may hold a style of the same name that is not the
// document's, with levels counted otherwise.
bool ConvertHeadingNumbering(wxRichTextStyleSheet* sheet, wxRichTextParagraphLayoutBox& container,
                             wxRichTextExtraStyles& extraStyles,
                             const std::function<int(const wxRichTextAttr& paragraph)>& levelOf);
