#pragma once

// Markdown files for import: recognised by extension and rendered to HTML (GitHub-flavoured, with
// tables, strike-through, autolinks, task lists and footnotes), which the HTML reader then reads.
// ==highlight==, ^superscript^ and "quotes" get their HTML elements in a small pass of our own.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>

const wxArrayString& GetMarkdownExtensions();
// The extension without its dot, in any case.
bool IsMarkdownFile(const wxString& extension);
// "*.md;*.markdown;..."
wxString GetMarkdownWildcard();
// "Description(wildcards)|wildcards".
wxString MakeFileFilter(const wxString& extensions, const wxString& description);

// The first ATX heading's text (without closing hashes), else the line above the first "==="
// or "---" underline; "" when there is none.
wxString GetMarkdownTitle(const wxString& markdown);

// A whole HTML page (UTF-8) from the Markdown text (UTF-8).
std::string RenderMarkdownToHTML(const std::string& markdown);
