#pragma once

// What the book builder checks once the section pages exist: the copied style sheet's custom CSS
// and class names, and the fonts the text uses. Each finding is a build message of the program's
// own; none stops the build.

#include <wx/arrstr.h>
#include <wx/string.h>

class qbBuildConfiguration;
class qbProject;
class wxRichTextHTMLAdvHandler;
class wxRichTextStyleSheet;

// A build message whose source is the program itself.
void AddProgramBuildMessage(qbProject& project, int severity, const wxString& text,
                            const wxString& untranslated, const wxString& hint, const wxArrayString& links);

// A box style whose custom CSS (after the last "|" of its description) or "Custom properties" sets a
// width or height, a maximum or a minimum size loses its own values of that kind, so that the two
// never fight in the written style sheet.
void ClearBoxSizesSetByCustomCSS(wxRichTextStyleSheet& sheet);

// The class-name mode of the writer for this build (abbreviated names, bit 0x1, when the configuration
// asks for them or a style name of the sheet has accents, which are not valid in CSS; only the styles
// the pages use, bit 0x2, with "Optimize style sheet"); accented names also give a tip, unless names
// are abbreviated anyway.
int ChooseClassNameMode(qbProject& project, const qbBuildConfiguration& configuration,
                        wxRichTextStyleSheet& sheet);

// Custom CSS whose class selector is not the one the writer generates for its style: one warning
// naming every such style. Only with "CSS syntax warning" on and style names not abbreviated.
void CheckCustomCSSClassNames(qbProject& project, const qbBuildConfiguration& configuration,
                              wxRichTextStyleSheet& sheet, const wxRichTextHTMLAdvHandler& writer);

// An automatic style whose class name is a named style's: an error for each, unless style names
// are abbreviated.
void CheckAutomaticStyleClashes(qbProject& project, const qbBuildConfiguration& configuration,
                                wxRichTextStyleSheet& sheet, const wxRichTextHTMLAdvHandler& writer);

// Fonts the text uses that the configuration will not write (a warning for each), and monospace
// fonts in a Kindle book that Kindle typesetting may ignore (one warning).
void CheckBookFonts(qbProject& project, const qbBuildConfiguration& configuration,
                    const wxRichTextHTMLAdvHandler& writer);
