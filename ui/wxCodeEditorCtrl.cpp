#include "ui/wxCodeEditorCtrl.h"

#include <wx/filename.h>
#include <wx/settings.h>

#include <algorithm>

wxCodeEditorCtrl::wxCodeEditorCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style)
    : wxStyledTextCtrl(parent, id, pos, size, style)
{
    SetMarginType(0, wxSTC_MARGIN_NUMBER);
    SetMarginWidth(0, TextWidth(wxSTC_STYLE_LINENUMBER, wxS("_9999")));
    SetTabWidth(4);
    SetUseHorizontalScrollBar(true);
}

void wxCodeEditorCtrl::SetFileName(const wxString& fileName, bool applySettings)
{
    m_fileName = fileName;
    if (applySettings)
        ApplyLanguage();
}

void wxCodeEditorCtrl::ApplyLanguage()
{
    wxString language = wxFileName(m_fileName).GetExt().Lower();
    if (language.empty())
        language = m_fileName.Lower();
    const wxFont font(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE));
    StyleSetFont(wxSTC_STYLE_DEFAULT, font);
    StyleClearAll();
    if (language == wxS("html") || language == wxS("htm") || language == wxS("xhtml") ||
        language == wxS("xml") || language == wxS("svg") || language == wxS("opf") ||
        language == wxS("ncx")) {
        SetLexer(language == wxS("html") || language == wxS("htm") ? wxSTC_LEX_HTML : wxSTC_LEX_XML);
        StyleSetForeground(wxSTC_H_TAG, wxColour(0, 0, 160));
        StyleSetForeground(wxSTC_H_TAGUNKNOWN, wxColour(0, 0, 160));
        StyleSetForeground(wxSTC_H_ATTRIBUTE, wxColour(128, 0, 128));
        StyleSetForeground(wxSTC_H_ATTRIBUTEUNKNOWN, wxColour(128, 0, 128));
        StyleSetForeground(wxSTC_H_DOUBLESTRING, wxColour(0, 128, 0));
        StyleSetForeground(wxSTC_H_SINGLESTRING, wxColour(0, 128, 0));
        StyleSetForeground(wxSTC_H_COMMENT, wxColour(128, 128, 128));
        StyleSetForeground(wxSTC_H_ENTITY, wxColour(160, 80, 0));
    } else if (language == wxS("css")) {
        SetLexer(wxSTC_LEX_CSS);
        StyleSetForeground(wxSTC_CSS_TAG, wxColour(0, 0, 160));
        StyleSetForeground(wxSTC_CSS_IDENTIFIER, wxColour(128, 0, 128));
        StyleSetForeground(wxSTC_CSS_COMMENT, wxColour(128, 128, 128));
    } else if (language == wxS("js") || language == wxS("javascript")) {
        SetLexer(wxSTC_LEX_CPP);
        StyleSetForeground(wxSTC_C_WORD, wxColour(0, 0, 160));
        StyleSetForeground(wxSTC_C_STRING, wxColour(0, 128, 0));
        StyleSetForeground(wxSTC_C_COMMENT, wxColour(128, 128, 128));
        StyleSetForeground(wxSTC_C_COMMENTLINE, wxColour(128, 128, 128));
    } else {
        SetLexer(wxSTC_LEX_NULL);
    }
    Colourise(0, -1);
}

void wxCodeEditorCtrl::LoadText(const wxString& text)
{
    SetText(text);
    EmptyUndoBuffer();
    SetSavePoint();
    GotoPos(0);
}

void wxCodeEditorCtrl::UpdateScrollWidth(int minimum)
{
    int widest = minimum;
    for (int line = 0; line < GetLineCount(); ++line)
        widest = std::max(widest, TextWidth(wxSTC_STYLE_DEFAULT, GetLine(line)));
    SetScrollWidth(widest);
}
