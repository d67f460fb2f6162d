#pragma once

// Where find criteria match inside rich text, and the application of stored presets to a container:
// every enabled preset of the selected libraries run over every paragraph, matches replaced unless a
// library's exception keeps them.

#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

class qbProject;
class wxRichTextAdvancedFindPreset;
class wxRichTextAdvancedFindPresetCollectionSource;
class wxRichTextStyleSheet;

// The paragraph's text as the matcher sees it: an object that is not plain text stands for one
// character per position of its range, so that offsets in the text are offsets in the paragraph.
wxString ParagraphText(wxRichTextParagraph* paragraph);

// True when putting text or content in place of the matched text (as ParagraphText gives it) would
// take an embedded object with it (a picture, note, field, table or text box) while the criteria
// search for text rather than for objects: such a match is left as it is.
bool ReplacementWouldRemoveObjects(const wxString& matchedText, const wxRichTextAdvancedFindPreset& preset);

// One paragraph's matcher text, and the same text folded as the criteria compare it, made once for
// every search from successive offsets of that paragraph rather than once per match. Valid while the
// paragraph is unchanged.
struct qbParagraphMatchText
{
    explicit qbParagraphMatchText(wxRichTextParagraph* paragraph);

    wxString text;
    // Folded on first use, for the case and accent settings it was folded with.
    wxString folded;
    bool hasFolded = false;
    bool foldedCase = false;
    bool foldedAccents = false;
    // With accents aside, the text an expression searches: stripped on first use.
    wxString stripped;
    bool hasStripped = false;
    // The subject of the last expression search, kept so that its room serves the next offset.
    wxString subject;
};

// The next match in the paragraph from the offset (from the paragraph's start): its offset and its
// length, or -1. A text match of an expression leaves its sub-matches in the preset's captures.
long MatchInParagraph(wxRichTextParagraph* paragraph, long offset, wxRichTextAdvancedFindPreset& preset,
                      long& length);
// The same with the paragraph's text made beforehand (for this paragraph, as it is now).
long MatchInParagraph(wxRichTextParagraph* paragraph, long offset, wxRichTextAdvancedFindPreset& preset,
                      long& length, qbParagraphMatchText& prepared);

// The next match in the container's own paragraphs (not those of its boxes and cells) from the
// absolute position: its absolute position and length, or -1.
long FindInContainer(wxRichTextParagraphLayoutBox* container, long start,
                     wxRichTextAdvancedFindPreset& preset, long& length);

// Runs the enabled presets of the libraries whose "collection/library" paths the "|"-separated
// selection matches, case aside ("(none)" or empty: none), over the container, its boxes and cells,
// and the content of its notes and other objects with content. Answers the number of replacements. The presets
// themselves are not changed: copies are prepared for matching.
int ApplyPresetsToContainer(const wxRichTextAdvancedFindPresetCollectionSource& source,
                            wxRichTextParagraphLayoutBox* container, const wxString& selection,
                            wxRichTextStyleSheet* targetStyleSheet, wxRichTextStyleSheet* styleSheet);
// The program's collections: "Global" and, with a current project, the project's.
int ApplyPresetsToContainer(qbProject* project, wxRichTextParagraphLayoutBox* container,
                            const wxString& selection, wxRichTextStyleSheet* targetStyleSheet,
                            wxRichTextStyleSheet* styleSheet);
