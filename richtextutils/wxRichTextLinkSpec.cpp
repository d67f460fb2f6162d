#include "richtextutils/wxRichTextLinkSpec.h"

#include <wx/tokenzr.h>

namespace {

const char* const kBookmarkKey = "bookmark:";
const char* const kEpubTypeKey = "epubtype:";
const char* const kLinkStyleKey = "linkstyle:";
const char* const kCharacterStyleKey = "charstyle:";

void AppendPart(wxString& text, const char* key, const wxString& value)
{
    if (value.empty())
        return;
    if (!text.empty())
        text += ";";
    text += key;
    text += value;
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
    wxStringTokenizer pieces(text, ";", wxTOKEN_RET_EMPTY_ALL);
    while (pieces.HasMoreTokens()) {
        const wxString piece = pieces.GetNextToken();
        const wxString value = piece.AfterFirst(':');
        if (piece.Contains(kBookmarkKey))
            m_bookmark = value;
        else if (piece.Contains(kEpubTypeKey))
            m_epubType = value;
        else if (piece.Contains(kLinkStyleKey))
            m_linkStyle = value;
        else if (piece.Contains(kCharacterStyleKey))
            m_characterStyle = value;
        else if (!piece.empty()) {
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
    AppendPart(text, kBookmarkKey, m_bookmark);
    AppendPart(text, kEpubTypeKey, m_epubType);
    AppendPart(text, kLinkStyleKey, m_linkStyle);
    AppendPart(text, kCharacterStyleKey, m_characterStyle);
    return text;
}

void wxRichTextLinkSpec::SetBookmarkFromURL(const wxString& text)
{
    const int at = text.Find(kBookmarkKey);
    m_bookmark = at == wxNOT_FOUND ? text : text.Mid(at + wxStrlen(kBookmarkKey));
}
