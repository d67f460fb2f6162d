#pragma once

// The DAISY DTBook writer: a whole book, held as one buffer whose sections its caller marks, as one
// DTBook 2005-3 document. The body is the book HTML writer's own, in its DTBook markup; this writer
// adds the document frame, the Dublin Core head and the front, body and rear matter divisions.

#include "formats/wxRichTextHTMLAdvHandler.h"

// What the head and the front matter say about the book, copied in by the caller. The writer sits
// below the project model, so it keeps plain texts rather than the project's metadata record.
struct wxRichTextDTBMetadata
{
    wxString m_title;
    wxString m_author;
    wxString m_subject;
    wxString m_publisher;
    wxString m_date;
    wxString m_identifier;
};

// Paragraph properties the caller puts on the buffer to mark its sections.
#define wxRICHTEXT_DTB_START_SECTION_ID "START_SECTION_ID"
#define wxRICHTEXT_DTB_END_SECTION_ID "END_SECTION_ID"
#define wxRICHTEXT_DTB_START_SECTION_GUIDE_TYPE "START_SECTION_GUIDE_TYPE"
#define wxRICHTEXT_DTB_START_SECTION_TAGS "START_SECTION_TAGS"

class wxRichTextDTBHandler : public wxRichTextHTMLAdvHandler
{
public:
    wxRichTextDTBHandler(const wxString& name = "SSML", const wxString& extension = "ssml", int type = 100);

    wxRichTextDTBMetadata& GetMetadata() { return m_metadata; }
    // The CSS files the document names for its display, relative to it, in order.
    void SetLinkedStyleSheets(const wxArrayString& names) { m_linkedStyleSheets = names; }
    const wxArrayString& GetLinkedStyleSheets() const { return m_linkedStyleSheets; }

    bool CanHandle(const wxString& filename) const override;
    bool CanSave() const override { return true; }
    bool CanLoad() const override { return false; }
    // Numeric references only: the DTD declares no named entities.
    bool CanUseNamedEntities() const override { return false; }

    bool WriteDocument(wxRichTextBuffer* buffer, wxUTF8TextSink& stream) override;
    wxString WriteHeader() const;
    wxString WriteFooter() const;
    bool WriteBuffer(wxRichTextBuffer* buffer, wxUTF8TextSink& stream);
    void WriteText(wxRichTextObject* textObject, wxString& text) override;

    // Sets the section ids where the front, body and rear matter open and close; -1 for none.
    void FindMatterSections(wxRichTextBuffer* buffer);
    int GetFrontStart() const { return m_frontStart; }
    int GetFrontEnd() const { return m_frontEnd; }
    int GetBodyStart() const { return m_bodyStart; }
    int GetBodyEnd() const { return m_bodyEnd; }
    int GetRearStart() const { return m_rearStart; }
    int GetRearEnd() const { return m_rearEnd; }

protected:
    // DTBook has no style attribute: character formatting becomes its structural elements (strong,
    // em, sup, sub, code), and whatever has none of them is written as plain text.
    void BeginCharacterFormatting(wxRichTextObject* object, const wxRichTextAttr& combinedAttrs,
                                  const wxRichTextAttr& ownAttrs, const wxRichTextAttr& paragraphAttrs,
                                  wxUTF8TextSink& stream, bool& spanOpened) override;
    void EndCharacterFormatting(wxRichTextObject* object, const wxRichTextAttr& combinedAttrs,
                                const wxRichTextAttr& ownAttrs, wxUTF8TextSink& stream,
                                bool spanOpened) override;
    void BeforeParagraph(wxRichTextParagraph* paragraph, wxUTF8TextSink& stream) override;
    void AfterParagraph(wxRichTextParagraph* paragraph, wxUTF8TextSink& stream) override;
    bool HookClosesLists(wxRichTextParagraph* paragraph, bool before) const override;

private:
    void Init();
    // The elements a run's own formatting is written as, outermost first.
    wxArrayString FormattingElements(const wxRichTextAttr& ownAttrs) const;

    wxRichTextDTBMetadata m_metadata;
    wxArrayString m_linkedStyleSheets;
    int m_frontStart = -1;
    int m_frontEnd = -1;
    int m_bodyStart = -1;
    int m_bodyEnd = -1;
    int m_rearStart = -1;
    int m_rearEnd = -1;
    // The heading level of a paragraph of the book's own text that starts a level; 0 for others.
    int LevelStartedBy(wxRichTextParagraph* paragraph) const;
    void CloseLevels(int downTo, wxUTF8TextSink& stream);

    // Between the opening and the closing of a division while writing.
    bool m_inDivision = false;
    // The level elements open in the current section (level1 to levelN).
    int m_openLevels = 0;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextDTBHandler);
};
