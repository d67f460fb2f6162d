#pragma once

// The text form of a link as objects keep it in their "URL" property: an optional target, then
// ";"-separated parts "bookmark:", "epubtype:", "linkstyle:" and "charstyle:" each followed by its value.
// A link into another document has the target "doc:" + document id + "," + bookmark name.

#include <wx/string.h>

class wxRichTextObject;
class wxRichTextParagraph;

class wxRichTextLinkSpec
{
public:
    wxRichTextLinkSpec() = default;
    explicit wxRichTextLinkSpec(const wxString& text) { Parse(text); }

    // Clears every part first. True when a target or a bookmark resulted.
    bool Parse(const wxString& text);
    // The target, then each non-empty part in the order bookmark, Epub type, link style, character style.
    wxString Format() const;
    // The text after the first "bookmark:", or the whole text when there is none.
    void SetBookmarkFromURL(const wxString& text);
    void Clear();

    const wxString& GetTarget() const { return m_target; }
    void SetTarget(const wxString& target) { m_target = target; }
    const wxString& GetBookmark() const { return m_bookmark; }
    void SetBookmark(const wxString& bookmark) { m_bookmark = bookmark; }
    const wxString& GetEpubType() const { return m_epubType; }
    void SetEpubType(const wxString& epubType) { m_epubType = epubType; }
    const wxString& GetLinkStyle() const { return m_linkStyle; }
    void SetLinkStyle(const wxString& style) { m_linkStyle = style; }
    const wxString& GetCharacterStyle() const { return m_characterStyle; }
    void SetCharacterStyle(const wxString& style) { m_characterStyle = style; }

private:
    wxString m_target;
    wxString m_bookmark;
    wxString m_epubType;
    wxString m_linkStyle;
    wxString m_characterStyle;
};

// Everything after the first "bookmark:" of the text, or the whole text when it holds none.
wxString GetBookmarkFromURL(const wxString& url);

// The link text an object holds, wherever it keeps it: its template's for special objects whose kind keeps
// links itself, else its "URL" property, else its URL attribute (the "URL" key of an older "object:" text).
wxString GetObjectURL(wxRichTextObject* object);
// Writes the link text back to the same place GetObjectURL reads it from.
void SetObjectURL(wxRichTextObject* object, const wxString& url);
wxRichTextLinkSpec MakeLinkSpecFromObject(wxRichTextObject* object);
// The object's link text holds "bookmark:".
bool ObjectHasBookmarkLink(wxRichTextObject* object);

// The paragraph's "Id", else the first bookmark one of its children carries (its "Id", else the bookmark
// of its link); empty when none.
wxString GetParagraphAnchor(wxRichTextParagraph* paragraph);
// The name is the paragraph's "Id", or a child's "Id" or bookmark.
bool ParagraphHasBookmark(wxRichTextParagraph* paragraph, const wxString& name);
