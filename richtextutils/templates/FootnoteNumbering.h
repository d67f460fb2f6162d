#pragma once

// The text of one collected note as it is placed at the end of a section or on the endnotes page.

#include "richtextutils/tlProperties.h"

#include <wx/richtext/richtextbuffer.h>

class wxRichTextFootnote;
class wxRichTextFootnotesInfo;

// Appends the note's paragraphs to the target, styled by the settings, the first one led by a mark that
// links back to the citation; with Epub markup the paragraphs are marked as one "footnote" element.
// The link styles map link roles to style names ("Footnote backlink" is read). Always true.
bool AppendFootnoteBody(wxRichTextParagraphLayoutBox* target, const wxRichTextFootnotesInfo& settings,
                        const tlProperties& linkStyles, const wxRichTextFootnote& footnote);
