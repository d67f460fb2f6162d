#pragma once

// The project's settings for footnotes and endnotes: how notes are numbered, marked, styled and placed.
// Saved as one keyed section of the project's properties.

#include "richtextutils/templates/wxRichTextHRuleInfo.h"

#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/stream.h>
#include <wx/string.h>

class wxRichTextFootnoteArray;

class wxRichTextFootnotesInfo : public wxObject
{
public:
    // Numbering runs.
    enum
    {
        NumberingGlobal = 0,
        NumberingByChapter = 1
    };
    // How the marks at the citation and before the note are written.
    enum
    {
        MarkSuperscript = 0,
        MarkBrackets = 1,
        MarkPlain = 2,
        MarkCustom = 3
    };
    // Which notes a numbering pass takes.
    enum
    {
        NumberAllAsFootnotes = 0,
        NumberOnlyFootnotes = 1,
        NumberAsEndnotes = 2
    };

    wxRichTextFootnotesInfo() { Init(); }
    wxRichTextFootnotesInfo(const wxRichTextFootnotesInfo& other) : wxObject() { Copy(other); }
    wxRichTextFootnotesInfo& operator=(const wxRichTextFootnotesInfo& other)
    {
        Copy(other);
        return *this;
    }

    void Init();
    void Copy(const wxRichTextFootnotesInfo& other);
    // Every setting but the endnotes document id.
    bool IsEqual(const wxRichTextFootnotesInfo& other) const;
    bool operator==(const wxRichTextFootnotesInfo& other) const { return IsEqual(other); }

    // One section of typed records ended by the end record; always true.
    bool Write(wxOutputStream& stream) const;
    // Records up to the end record (or until the stream fails); unknown names are skipped and settings
    // without a record keep their values. Always true.
    bool Read(wxInputStream& stream);

    // Numbers the footnote objects of the container, stores what changed back into them and appends a copy
    // of each note's record to the list; answers how many objects were rewritten, nested ones included.
    int NumberFootnotes(int& counter, wxRichTextParagraphLayoutBox* container, int sectionNumber,
                        const wxString& sectionTitle, wxRichTextFootnoteArray& notes, int citingDocId,
                        int noteDocId, wxRichTextStyleSheet* targetSheet, int mode, bool inNote,
                        bool updating) const;

    wxString m_footnoteTitle;
    wxString m_footnoteTitleStyle;
    wxString m_footnoteStyle;
    wxString m_endnotesGroupStyle;
    wxString m_footnoteCitationStyle;
    bool m_autoBuildFootnotes = false;
    bool m_endnotesMode = false;
    bool m_alwaysApplyFootnoteStyle = true;
    bool m_onlyApplyFootnoteAttributes = false;
    bool m_epubTypeFootnoteMarkup = false;
    bool m_asideMarkup = false;
    bool m_epubMarkupForEndnotes = false;
    bool m_epubKindlePopupOptimized = false;
    int m_endnotesNumberingStyle = NumberingGlobal;
    int m_footnotesNumberingStyle = NumberingByChapter;
    int m_footnotesNumberingFormat = 1;
    int m_endnotesNumberingFormat = 1;
    int m_referenceStyleCitation = MarkSuperscript;
    int m_referenceStyleReference = MarkSuperscript;
    wxString m_endnotesCustomTextCitation;
    wxString m_endnotesCustomTextReference;
    long m_endnotesDocId = -1;
    // The rule before the footnotes of a section.
    wxRichTextHRuleInfo m_rule;

private:
    wxDECLARE_DYNAMIC_CLASS(wxRichTextFootnotesInfo);
};
