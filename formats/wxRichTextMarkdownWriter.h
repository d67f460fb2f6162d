#pragma once

// Rich text as Markdown in the CommonMark form, with the GitHub extensions for tables,
// strikethrough and footnotes. Pictures and drawings are written as files into an asset folder
// below the output folder and referred to by image syntax; notes become numbered footnote
// references whose definitions follow the document.
//
// The image counter, the footnote counter and the list of asset files written are shared by all
// the documents of one text build (ResetMarkdownExportState starts them again), so names and note
// numbers stay unique over the whole book.

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

class wxRichTextStyleSheet;

// How pictures are converted when they are written out as files.
struct wxRichTextImageExportOptions
{
    bool m_flattenImages = false;
    // The "Flatten images" text: a colour name or "#rrggbb"; white when it names no colour.
    wxString m_flattenBackground;
    bool m_convertToJPEG = false;
    // Not above 0: no limit.
    int m_maxWidth = -1;
    int m_maxHeight = -1;
    int m_maxOptimizationWidth = -1;
    bool m_widthInPercent = false;
    bool m_unusedFirst = false;
    bool m_convertGIFToPNG = false;
    bool m_unusedSecond = false;
    bool m_useSVGImages = false;
    int m_imageQuality = 80;

    // The type the picture is written in.
    wxBitmapType GetOutputType(const wxRichTextImageBlock& block) const;
    // The base path with the extension of the output type; empty for a block without data.
    wxString GetOutputFileName(const wxRichTextImageBlock& block, const wxString& basePath) const;
    // Converts and scales as the options say and writes the file. False when the picture cannot be
    // decoded or the file cannot be written.
    bool WriteImage(const wxRichTextImageBlock& block, const wxString& path) const;
};

// The list state of one container being written: the open list levels, innermost last.
struct MarkdownListState
{
    wxArrayInt m_indents;
    wxArrayInt m_levels;
    // Columns the content of each open level's items starts at, relative to the level's own
    // marker: what a nested item must be indented by to stay inside its parent item.
    wxArrayInt m_markerWidths;
    wxString m_lastListStyle;
    int m_inPreformattedBlock = 0;

    // Removes the open levels deeper than the level; a blank line ends a list that closes entirely.
    void CloseLevels(int level, wxString& output, bool addBlankLine);
};

class wxRichTextMarkdownWriter
{
public:
    wxRichTextMarkdownWriter();

    // The buffer as Markdown, footnote definitions last, appended to output. False, with nothing
    // written, when the buffer has no style sheet or the output folder is empty.
    bool WriteDocument(wxRichTextBuffer* buffer, wxString& output);

    bool WriteContainer(wxRichTextParagraphLayoutBox* container, MarkdownListState& state, wxString& output);
    void WriteParagraphPrefix(const wxRichTextAttr& attributes, bool heading, int headingLevel,
                              MarkdownListState& state, wxString& output);
    void EndParagraph(MarkdownListState& state, wxString& output);
    bool GetHeadingLevel(const wxRichTextAttr& attributes, int& level) const;
    void WriteTable(wxRichTextTable* table, wxString& output);
    void WriteImage(wxRichTextImage* image, wxString& output);
    bool WriteImageBlock(const wxRichTextImageBlock& block, const wxString& name, const wxString& alt,
                         const wxString& title, wxString& output);
    void WriteDrawing(wxRichTextObject* drawing, wxString& output);
    void WriteDrawingFile(const wxString& text, const wxString& extension, const wxString& name,
                          const wxString& alt, const wxString& title, wxString& output);

    bool IsPreformattedStyle(const wxString& name) const { return Matches(m_preformattedPatterns, name); }
    bool IsBlockquoteStyle(const wxString& name) const { return Matches(m_blockquotePatterns, name); }
    bool IsCodeStyle(const wxString& name) const { return Matches(m_codePatterns, name); }

    wxRichTextImageExportOptions m_imageOptions;
    wxRichTextStyleSheet* m_styleSheet = nullptr;
    wxString m_headingPrefixes;
    wxString m_preformattedPatterns;
    wxString m_blockquotePatterns;
    wxString m_verbatimParagraphPatterns;
    wxString m_verbatimCharacterPatterns;
    wxString m_codePatterns;
    wxString m_outputFolder;
    wxString m_imageNamePrefix;
    wxString m_assetFolder;
    wxString m_footnoteText;
    int m_tableDepth = 0;
    bool m_useObjectNames = true;

private:
    static bool Matches(const wxString& patterns, const wxString& name);
    // The style sheet's paragraph style under the paragraph's own attributes.
    wxRichTextAttr ParagraphAttributes(wxRichTextParagraph* paragraph) const;
    // The object's attributes with its character style and the paragraph's resolved beneath.
    wxRichTextAttr ObjectAttributes(wxRichTextObject* object, const wxRichTextAttr& paragraph) const;
    void WriteFootnote(wxRichTextObject* object, wxString& output);
    wxString NextGeneratedName();
    // The image reference and the record of the written file.
    void WriteReference(const wxString& path, const wxString& alt, const wxString& title, wxString& output);
};

// Backslashes before the characters Markdown would read as markup; "%%%ESCAPE%%%" becomes one
// backslash.
void EscapeMarkdown(wxString& text);
// Guards the start of a paragraph that would begin a list item ("- ", "3.") and keeps a leading
// space by making it a no-break space.
void EscapeMarkdownLineStart(wxString& text);

// Both counters to 1, and no asset file written yet.
void ResetMarkdownExportState();
// The asset files written since the reset: their full paths and their names inside the book.
const wxArrayString& GetMarkdownExportedFiles();
const wxArrayString& GetMarkdownExportedNames();
