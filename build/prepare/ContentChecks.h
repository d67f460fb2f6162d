#pragma once

// The checks every paragraph and every object of a section's working copy goes through while it is
// prepared for a writer: styles the sheet lacks, colours and sizes the readers will not honour,
// broken pictures and links, and the writer's own custom checks. Each finding is a build message
// that locates its place; the formatting counts go to the project's build state for the compile's
// summary tips.

#include "build/prepare/LocatedMessage.h"

#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <set>

class qbBuildConfiguration;
class qbProject;
class qbSectionSourceMap;
class tsDocument;
class wxRichTextFastStyleSheet;
class wxRichTextLineNumbers;
class wxRichTextObject;
class wxRichTextParagraph;
class wxRichTextParagraphLayoutBox;
class wxRichTextStyleSheet;
class wxStringTable;

class qbCustomChecking;

class qbContentChecks
{
public:
    qbContentChecks(qbProject& project, const qbSectionSourceMap& sourceMap, const wxRichTextLineNumbers& numbers,
                    const qbBuildConfiguration& configuration, wxRichTextFastStyleSheet& styleSheet,
                    tsDocument* document, const wxString& format);
    ~qbContentChecks();
    qbContentChecks(const qbContentChecks&) = delete;
    qbContentChecks& operator=(const qbContentChecks&) = delete;

    // One paragraph; enclosing is the note or object whose content holds it (null for section
    // text). The number of adjustments made, or -1 when the paragraph is to leave the book.
    int CheckParagraph(wxRichTextParagraph* paragraph, wxRichTextObject* enclosing);
    // One object of a paragraph. The object may be replaced and destroyed: take the next sibling
    // first. The number of adjustments made.
    int CheckContentObject(wxRichTextObject* object, wxRichTextParagraph* paragraph, wxRichTextObject* enclosing,
                           bool inNote);
    // Reports each match of the selected presets in the paragraph that no exception accepts.
    void RunCustomChecking(wxRichTextParagraph* paragraph, wxRichTextObject* enclosing);

    // The document's title (joined with the source's name for a joined buffer), as messages name it.
    const wxString& GetLabel() const { return m_label; }

private:
    void Report(wxRichTextObject* object, wxRichTextObject* enclosing, int severity, const wxString& text,
                const wxString& keyText, const wxString& hint, const wxArrayString& links, bool wholeParagraph);
    void CheckParagraphColours(wxRichTextParagraph* paragraph, wxRichTextObject* enclosing);
    void CheckListNumbering(wxRichTextParagraph* paragraph, wxRichTextObject* enclosing);
    void CheckSpan(wxRichTextObject* span, wxRichTextParagraph* paragraph, wxRichTextObject* enclosing,
                   bool inNote);
    void CheckGeometry(wxRichTextObject* object, wxRichTextObject* enclosing, bool inNote);
    int CheckObjectContent(wxRichTextObject* object, wxRichTextParagraph* paragraph,
                           wxRichTextObject* enclosing, bool inNote);
    int CheckNoteContent(wxRichTextObject* object, wxRichTextObject* enclosing);
    // Whether a box of this paragraph is one of a fixed-layout page's own, as its ODT output holds them.
    bool IsFixedLayoutPageBox(wxRichTextParagraph* paragraph) const;
    int CheckLink(wxRichTextObject* object, wxRichTextObject* enclosing, bool nested);
    int ExpandStringKeys(wxRichTextParagraph* paragraph);
    // The text size a paragraph style gives, looked up once per style.
    const wxRichTextAttr& StyleSize(const wxString& styleName);

    qbProject& m_project;
    const qbSectionSourceMap& m_sourceMap;
    const wxRichTextLineNumbers& m_numbers;
    const qbBuildConfiguration& m_configuration;
    wxRichTextFastStyleSheet& m_styleSheet;
    tsDocument* m_document;
    wxString m_format;
    wxString m_label;
    qbMessagePlace m_place;
    std::unique_ptr<qbCustomChecking> m_custom;
    // The identifiers and bookmarks met in this buffer, to find those used twice.
    std::set<wxString> m_names;
    std::map<wxString, wxRichTextAttr> m_styleSizes;
    // Options read once per buffer.
    bool m_htmlFamily = false;
    bool m_colourChecks = false;
    bool m_lineSpacing = false;
    bool m_epub = false;
    bool m_kindleTarget = false;
    bool m_mp3 = false;
    // The project's style sheet for this build, which tells named styles from direct formatting.
    wxRichTextStyleSheet* m_currentSheet = nullptr;
    // The build's string table when the configuration replaces its keys in the text, else null.
    const wxStringTable* m_stringTable = nullptr;
};
