#pragma once

// The text form of a link as objects keep it in their "URL" property: an optional target, then
// ";"-separated parts "bookmark:", "epubtype:", "linkstyle:" and "charstyle:" each followed by its value.
// A link into another document has the target "doc:" + document id + "," + bookmark name.

#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/string.h>

class wxRichTextObject;
class wxRichTextParagraph;
class wxRichTextParagraphLayoutBox;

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
// A special object whose kind keeps its link itself.
bool ObjectHasURL(wxRichTextObject* object);
// The object's link text holds "bookmark:".
bool IsBookmarkLink(wxRichTextObject* object);
// The object's "Id", else the bookmark its link carries, else empty.
wxString GetObjectIdOrBookmark(wxRichTextObject* object);
// The object's own "Id", then the "Id" or bookmark of each direct child, in order (empty ones left out).
wxArrayString CollectObjectIds(wxRichTextObject* object);
bool HasObjectId(wxRichTextObject* object, const wxString& id);
// The first of those names in the first paragraph that has any, text boxes and tables included.
wxString GetFirstObjectId(wxRichTextParagraphLayoutBox* container);
// Some object below the container links to a target (a bookmark alone is no target).
bool ContainerHasLinkTarget(wxRichTextParagraphLayoutBox* container);

// The walkers below see every inline object, in text boxes, tables and the content of notes alike.
// URL attributes whose file part (before "#") the map names now name its new file; the anchor stays.
// Answers the number of links changed.
int RenameLinkTargets(wxRichTextParagraphLayoutBox* container, const wxStringToStringHashMap& names);
// Appends every "Id" and every bookmark a link names, once each.
void CollectLinkIds(wxRichTextParagraphLayoutBox* container, wxArrayString& ids);
// Links to "#name" where no id is spelt so, but one differs only in case, take that spelling. Answers the
// number changed.
int FixLinkIdCase(wxRichTextParagraphLayoutBox* container, const wxArrayString& ids);
// The same against the container's own ids: imported documents often link with another case.
int FixLinkCase(wxRichTextParagraphLayoutBox* container);

// The paragraph's "Id", else the first bookmark one of its children carries (its "Id", else the bookmark
// of its link); empty when none.
wxString GetParagraphAnchor(wxRichTextParagraph* paragraph);
// The name is the paragraph's "Id", or a child's "Id" or bookmark.
bool ParagraphHasBookmark(wxRichTextParagraph* paragraph, const wxString& name);
