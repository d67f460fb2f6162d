#pragma once

// Drop capitals and small capitals as the generated books show them: the letters a paragraph's
// setting covers get a character style (HTML-based books) or small-capital formatting (OpenDocument).
// The editor never shows them, so only a build's working copy is changed.

#include "richtextutils/RichTextAttributeRecord.h"

#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

#include <utility>
#include <vector>

class wxRichTextHTMLAdvHandler;

// Ordered (name, value) pairs: placeholder values, or the declarations of a CSS rule.
using DropCapsNamedValues = std::vector<std::pair<wxString, wxString>>;

// The inclusive character range the setting covers; its start is -1 when the paragraph has no
// visible character. Pictures and other embedded objects count for nothing.
wxRichTextRange GetDropCapsRange(wxRichTextParagraph* paragraph, const RichTextAttributeRecord& record);

// A paragraph's own CSS goes inside a rule of its own, so a class name or braces would break the
// book's style sheet. False, with the reason, when it holds one.
bool ValidateDropCapsCSS(const wxString& css, wxString& error);

// Appends the "$NAME$" placeholder values for the setting; the Kindle target of the handler
// (when given) picks the values older Kindle readers need.
void MakeDropCapsPlaceholderValues(const RichTextAttributeRecord& record,
                                   const wxRichTextHTMLAdvHandler* handler, DropCapsNamedValues& values);

// Resolves the placeholders of each declaration; a value left with a "$" becomes empty.
void SubstituteDropCapsPlaceholders(DropCapsNamedValues& properties, const DropCapsNamedValues& values);

// Gives the covered letters a "Char Drop Caps" automatic character style whose custom CSS is the
// generated rule (or the named character style when that has custom CSS of its own). True when a
// style was applied.
bool PrepareDropCapsForHTML(wxRichTextBuffer& buffer, wxRichTextParagraph* paragraph,
                            wxRichTextStyleSheet* styleSheet, const RichTextAttributeRecord& record,
                            const wxString& configurationCSS, wxRichTextHTMLAdvHandler& handler);

// Small capitals get bold small-capital formatting (or the named character style); drop capitals
// themselves the OpenDocument writer writes natively, so they are left alone (true).
bool PrepareDropCapsForODT(wxRichTextBuffer& buffer, wxRichTextParagraph* paragraph,
                           wxRichTextStyleSheet* styleSheet, const RichTextAttributeRecord& record);
