#include "richtextutils/wxRichTextLinkSpec.h"

#include <wx/tokenzr.h>

namespace {

const wxString kBookmark = "bookmark:";
const wxString kEpubType = "epubtype:";
const wxString kLinkStyle = "linkstyle:";
const wxString kCharacterStyle = "charstyle:";

void AppendPart(wxString& text, const wxString& key, const wxString& value)
{
    if (value.empty())
        return;
    if (!text.empty())
        text += ";";
    text += key + value;
}

} // namespace

void wxRichTextLinkSpec::Clear()
{
    m_target.clear();
    m_bookmark.clear();
    m_epubType.clear();
    m_linkStyle.clear();
    m_characterStyle.clear();
}

bool wxRichTextLinkSpec::Parse(const wxString& text)
{
    Clear();
    wxStringTokenizer tokens(text, ";", wxTOKEN_RET_EMPTY_ALL);
    while (tokens.HasMoreTokens()) {
        const wxString piece = tokens.GetNextToken();
        wxString* field = nullptr;
        if (piece.Contains(kBookmark))
            field = &m_bookmark;
        else if (piece.Contains(kEpubType))
            field = &m_epubType;
        else if (piece.Contains(kLinkStyle))
            field = &m_linkStyle;
        else if (piece.Contains(kCharacterStyle))
            field = &m_characterStyle;
        if (field) {
            *field = piece.AfterFirst(':');
        } else if (!piece.empty()) {
            if (!m_target.empty())
                m_target += ";";
            m_target += piece;
        }
    }
    return !m_bookmark.empty() || !m_target.empty();
}

wxString wxRichTextLinkSpec::Format() const
{
    wxString text = m_target;
    AppendPart(text, kBookmark, m_bookmark);
    AppendPart(text, kEpubType, m_epubType);
    AppendPart(text, kLinkStyle, m_linkStyle);
    AppendPart(text, kCharacterStyle, m_characterStyle);
    return text;
}

void wxRichTextLinkSpec::SetBookmarkFromURL(const wxString& text)
{
    const int pos = text.Find(kBookmark);
    m_bookmark = pos == wxNOT_FOUND ? text : text.Mid(pos + kBookmark.length());
}
