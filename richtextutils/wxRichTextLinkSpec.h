#pragma once

// The text form of a link: a target followed by ";"-separated parts "bookmark:", "epubtype:",
// "linkstyle:" and "charstyle:". Links into another document of the project have the target
// "doc:" + document id + "," + bookmark name.

#include <wx/string.h>

class wxRichTextLinkSpec
{
public:
    wxRichTextLinkSpec() = default;
    explicit wxRichTextLinkSpec(const wxString& text) { Parse(text); }

    void Clear();
    // True when the text gives a bookmark or a target.
    bool Parse(const wxString& text);
    wxString Format() const;
    // The text after the first "bookmark:", or the whole text when it has none.
    void SetBookmarkFromURL(const wxString& text);

    wxString m_target;
    wxString m_bookmark;
    wxString m_epubType;
    wxString m_linkStyle;
    wxString m_characterStyle;
};
