#pragma once

// The book HTML writer: the settings and per-document state that object templates read and extend while
// they produce their fragments of a document (levels, identifiers already written, phoneme alphabets).

#include <wx/arrstr.h>
#include <wx/richtext/richtextbuffer.h>

#include <vector>

class wxRichTextHTMLAdvHandler;

// Writes a whole element of its own (form controls and the like) in place of an element object's tags.
class wxRichTextHTMLObjectHandler : public wxObject
{
public:
    virtual bool CanHandle(const wxString& tag) const = 0;
    // Appends the element's text to the result; the field is null for objects that are not fields.
    virtual wxString Write(const wxString& result, wxRichTextField* field, int flags,
                           wxRichTextParagraphLayoutBox* buffer, wxRichTextHTMLAdvHandler* writer) = 0;
};

class wxRichTextHTMLAdvHandler : public wxRichTextFileHandler
{
public:
    wxRichTextHTMLAdvHandler(const wxString& name = "HTML", const wxString& extension = "html",
                             int type = wxRICHTEXT_TYPE_HTML);

    // 4 by default, 5 for HTML5.
    int GetHTMLLevel() const { return m_htmlLevel; }
    void SetHTMLLevel(int level) { m_htmlLevel = level; }
    // Above 0 while a DTBook document is written.
    int GetDTBookLevel() const { return m_dtbookLevel; }
    void SetDTBookLevel(int level) { m_dtbookLevel = level; }
    int GetSecondaryLevel() const { return m_secondaryLevel; }
    void SetSecondaryLevel(int level) { m_secondaryLevel = level; }

    // Identifiers already written in the current document; each is written once. Case-sensitive.
    bool HasWrittenId(const wxString& id) const { return m_writtenIds.Index(id) != wxNOT_FOUND; }
    // False when it was there already.
    bool AddWrittenId(const wxString& id);
    const wxSortedArrayString& GetWrittenIds() const { return m_writtenIds; }
    // Before each document.
    void ClearDocumentState() { m_writtenIds.Clear(); }

    // Bits of the CSS the writer emits; all by default.
    enum
    {
        CSSCharacter = 0x01,
        CSSParagraph = 0x02,
        CSSBox = 0x04,
        CSSProperties = 0x08,
        CSSAlignment = 0x80
    };
    int GetCSSOutputMask() const { return m_cssOutputMask; }
    void SetCSSOutputMask(int mask) { m_cssOutputMask = mask; }

    // Elements opened and not yet closed, with the text that closes each.
    void PushOpenElement(const wxString& name, const wxString& closingText);
    // The last name; "" when none is open.
    wxString PopOpenElement();
    const wxArrayString& GetOpenElements() const { return m_openElements; }

    // The attributes of an element object's properties, each with its leading space: " xml:lang" and
    // " lang" from "Language" (HTML level 4 or more), the described HTML attributes the level reaches
    // (in a DTBook only an "epub:type" value, written as class), then the raw "Custom attributes".
    virtual wxString WriteAttributeText(const wxRichTextProperties& properties);
    // The class written for a style.
    virtual wxString MakeCSSClassName(const wxString& styleName, const wxString& prefix) const;
    virtual wxString MakeValidHTMLId(const wxString& text) const;
    // CSS declarations for a style attribute, as "name: value;" separated by single spaces.
    virtual wxString PropertiesCSS(const wxRichTextProperties& properties);
    virtual wxString CharacterCSS(const wxRichTextAttr& attributes);
    virtual wxString ParagraphCSS(const wxRichTextAttr& attributes);
    virtual wxString BoxCSS(const wxRichTextAttr& attributes);

    // Form-control writers; the registry owns them.
    static void AddObjectHandler(wxRichTextHTMLObjectHandler* handler);
    static void ClearObjectHandlers();
    // The first handler that accepts the tag, or null.
    static wxRichTextHTMLObjectHandler* FindHTMLObjectHandler(const wxString& tag);

    // The phoneme alphabets the reader of the output accepts: comma-separated names, wildcards allowed;
    // empty accepts every alphabet.
    const wxString& GetPhonemeAlphabets() const { return m_phonemeAlphabets; }
    void SetPhonemeAlphabets(const wxString& alphabets) { m_phonemeAlphabets = alphabets; }
    // Pairs up the comma-separated phonemes and alphabets and keeps the pairs whose alphabet is accepted.
    // One phoneme without alphabet is kept with an empty alphabet; fewer alphabets than phonemes keeps
    // nothing. True when a pair was kept.
    virtual bool ChoosePhonemes(const wxString& phonemes, const wxString& alphabets,
                                wxArrayString& chosenPhonemes, wxArrayString& chosenAlphabets) const;

protected:
    // Whole documents are written by the book builders on top of this state.
    bool DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream) override;
    bool DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream) override;

private:
    int m_htmlLevel = 4;
    int m_dtbookLevel = 0;
    int m_secondaryLevel = 0;
    wxSortedArrayString m_writtenIds;
    wxString m_phonemeAlphabets;
    int m_cssOutputMask = ~0;
    wxArrayString m_openElements;
    wxArrayString m_closingTexts;

    wxDECLARE_CLASS(wxRichTextHTMLAdvHandler);
};
