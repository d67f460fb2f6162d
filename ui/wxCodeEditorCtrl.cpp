/*
 * Sets up a styled text control along two separate paths. SetFileName can choose one of a few
 * fixed colour schemes from a file name, while SetLanguage stores a language name that
 * ApplySettings looks up in a wxCodeEditorSettings for lexer, fonts, colours and keywords. Both
 * paths reset the styles with StyleClearAll before colouring, so the one that runs last decides
 * the look. The constructor and destructor keep a shared set of live editors, through which
 * ApplySettingsToAll reaches those using a given settings object.
 */
#include "ui/wxCodeEditorCtrl.h"
#include "ui/wxCodeEditorSettings.h"

#include <wx/filename.h>
#include <wx/settings.h>

#include <algorithm>
#include <set>

namespace {

// The set owns nothing: the constructor inserts and the destructor erases, so it holds live
// editors only. No lock guards it, so editors must be created and destroyed on one thread.
std::set<wxCodeEditorCtrl*>& OpenEditors()
{
    static std::set<wxCodeEditorCtrl*> editors;
    return editors;
}

} // namespace

wxCodeEditorCtrl::wxCodeEditorCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style)
    : wxStyledTextCtrl(parent, id, pos, size, style)
{
    SetMarginType(0, wxSTC_MARGIN_NUMBER);
    // Measured in the line-number style, this leaves room for four digits and a little space.
    SetMarginWidth(0, TextWidth(wxSTC_STYLE_LINENUMBER, wxS("_9999")));
    SetTabWidth(4);
    SetUseHorizontalScrollBar(true);
    OpenEditors().insert(this);
}

wxCodeEditorCtrl::~wxCodeEditorCtrl()
{
    OpenEditors().erase(this);
}

void wxCodeEditorCtrl::ApplySettingsToAll(const wxCodeEditorSettings& settings)
{
    // Settings are matched by address, not by value, so passing an equal copy reaches no editor.
    // ApplySettings must not create or destroy editors, as that would change the set during the
    // loop.
    for (wxCodeEditorCtrl* editor : OpenEditors())
        if (editor->GetEditorSettings() == &settings)
            editor->ApplySettings(settings);
}

void wxCodeEditorCtrl::SetFileName(const wxString& fileName, bool applySettings)
{
    m_fileName = fileName;
    if (applySettings)
        ApplyLanguage();
}

void wxCodeEditorCtrl::ApplyLanguage()
{
    // The extension decides, so "page.HTM" gives "htm". A bare "HTML" has no extension, and the
    // whole name is lower-cased to "html" instead. A name that fits no branch below gets the null
    // lexer and plain text.
    wxString language = wxFileName(m_fileName).GetExt().Lower();
    if (language.empty())
        language = m_fileName.Lower();
    const wxFont font(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE));
    StyleSetFont(wxSTC_STYLE_DEFAULT, font);
    // Copies the default style over the others, which also wipes the colours of the previous
    // language. It must follow the font and precede the colours below, or they would be lost.
    StyleClearAll();
    if (language == wxS("html") || language == wxS("htm") || language == wxS("xhtml") ||
        language == wxS("xml") || language == wxS("svg") || language == wxS("opf") ||
        language == wxS("ncx")) {
        // Both lexers use the wxSTC_H_ styles, so one set of colours serves them: "htm" takes the
        // HTML lexer, "svg" and "xhtml" the XML one. Known and unknown tags share a colour, so the
        // look does not depend on a keyword list.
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
    // SetText is itself an undoable change, so the undo buffer is emptied after it; the save point
    // then marks the new text as unmodified. A read-only control refuses the text, so that state
    // must be off here.
    SetText(text);
    EmptyUndoBuffer();
    SetSavePoint();
    GotoPos(0);
}

void wxCodeEditorCtrl::UpdateScrollWidth(int minimum)
{
    // Starting from the minimum makes it the floor: with 800, a longest line of 600 pixels gives
    // 800 and one of 1200 gives 1200. Each line is measured, so the cost grows with the text.
    int widest = minimum;
    for (int line = 0; line < GetLineCount(); ++line)
        widest = std::max(widest, TextWidth(wxSTC_STYLE_DEFAULT, GetLine(line)));
    SetScrollWidth(widest);
}

bool wxCodeEditorCtrl::SetLanguage(const wxString& language, bool apply)
{
    // Stored before ApplySettings, which finds the language by this member. The result is true
    // even when the settings lack the language.
    m_language = language;
    UpdateScrollWidth();
    if (apply)
        if (wxCodeEditorSettings* settings = GetEditorSettings())
            ApplySettings(*settings);
    return true;
}

namespace {

wxFont CodeFont(const wxString& face, int size)
{
    // A size of zero or less becomes 10 points, and an empty face asks for any fixed-width font.
    wxFontInfo info(size > 0 ? size : 10);
    if (face.empty())
        info.Family(wxFONTFAMILY_TELETYPE);
    else
        info.FaceName(face);
    return wxFont(info);
}

void SetColours(wxStyledTextCtrl& ctrl, int number, const wxCodeEditorStyle& style)
{
    // An empty or unreadable colour stays invalid, and the style then keeps the colour it already
    // has.
    const wxColour background = style.m_backgroundColour.empty() ? wxColour()
                                                                  : wxCodeEditorStyle::ParseColour(style.m_backgroundColour);
    const wxColour foreground = style.m_foregroundColour.empty() ? wxColour()
                                                                  : wxCodeEditorStyle::ParseColour(style.m_foregroundColour);
    if (background.IsOk())
        ctrl.StyleSetBackground(number, background);
    if (foreground.IsOk())
        ctrl.StyleSetForeground(number, foreground);
}

} // namespace

bool wxCodeEditorCtrl::ApplySettings(const wxCodeEditorSettings& settings)
{
    const wxCodeEditorGlobalEditorSettings& global = settings.m_global;
    // May be null. The choices below then fall back to the common settings; a language that is
    // found overrides them.
    const wxCodeEditorLanguage* language = settings.FindLanguage(m_language);

    SetViewEOL(global.m_displayEOL);
    SetIndentationGuides(global.m_enableIndentGuide ? wxSTC_IV_LOOKBOTH : wxSTC_IV_NONE);
    SetMarginType(0, wxSTC_MARGIN_NUMBER);
    SetOvertype(global.m_initialOverType);
    SetEdgeMode(global.m_enableLongLineMarkers ? wxSTC_EDGE_LINE : wxSTC_EDGE_NONE);

    const bool whiteSpace = language ? language->m_showWhiteSpace : global.m_showWhiteSpace;
    SetViewWhiteSpace(whiteSpace ? wxSTC_WS_VISIBLEALWAYS : wxSTC_WS_INVISIBLE);
    SetReadOnly(language ? language->m_readOnly : false);
    const bool wrap = language ? language->m_wordWrap : global.m_initialWrapMode;
    SetWrapMode(wrap ? wxSTC_WRAP_WORD : wxSTC_WRAP_NONE);
    const wxString face = language ? language->m_fontName : global.m_faceName;
    const int size = language ? language->m_fontSize : global.m_pointSize;

    const wxFont font = CodeFont(face, size);
    StyleSetFont(wxSTC_STYLE_DEFAULT, font);
    StyleSetForeground(wxSTC_STYLE_DEFAULT, *wxBLACK);
    StyleSetBackground(wxSTC_STYLE_DEFAULT, *wxWHITE);
    // Spreads the font and black on white to the other styles, so the particular styles have to be
    // set after this point.
    StyleClearAll();

    const bool lineNumbers = language ? language->m_showLineNumbers : global.m_showLineNumbers;
    SetMarginWidth(0, lineNumbers ? global.m_marginWidth : 0);
    SetMarginWidth(1, 0);
    SetMarginType(2, wxSTC_MARGIN_SYMBOL);
    SetMarginWidth(2, 4);
    SetMarginSensitive(2, false);
    StyleSetForeground(wxSTC_STYLE_LINENUMBER, wxTheColourDatabase->Find(wxS("GREY")));
    StyleSetForeground(wxSTC_STYLE_INDENTGUIDE, wxTheColourDatabase->Find(wxS("GREY")));
    if (!lineNumbers)
        StyleSetBackground(wxSTC_STYLE_LINENUMBER, *wxWHITE);
    SetVisiblePolicy(wxSTC_VISIBLE_STRICT | wxSTC_VISIBLE_SLOP, 1);
    SetXCaretPolicy(wxSTC_CARET_SLOP | wxSTC_CARET_STRICT | wxSTC_CARET_EVEN, 1);
    SetYCaretPolicy(wxSTC_CARET_SLOP | wxSTC_CARET_STRICT | wxSTC_CARET_EVEN, 1);
    SetLayoutCache(wxSTC_CACHE_PAGE);
    SetBufferedDraw(true);
    // Modification events outside this mask are not sent, so a handler for another kind needs its
    // bit added here.
    SetModEventMask(wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT | wxSTC_MOD_CHANGESTYLE |
                    wxSTC_PERFORMED_USER | wxSTC_PERFORMED_UNDO | wxSTC_PERFORMED_REDO | wxSTC_MOD_BEFOREDELETE);
    if (!language)
        return false;

    // Keyword lists belong to the current lexer, so it is chosen before SetKeyWords is called.
    SetLexer(language->m_lexer);
    if (const wxCodeEditorStyle* style = settings.FindStyle(wxS("Default"))) {
        SetColours(*this, wxSTC_STYLE_DEFAULT, *style);
        const wxColour caret = wxCodeEditorStyle::ParseColour(style->m_foregroundColour);
        if (caret.IsOk())
            SetCaretForeground(caret);
    }
    if (language->m_syntaxHighlighting) {
        if (const wxCodeEditorStyle* style = settings.FindStyle(wxS("Selection"))) {
            const wxColour foreground = wxCodeEditorStyle::ParseColour(style->m_foregroundColour);
            const wxColour background = wxCodeEditorStyle::ParseColour(style->m_backgroundColour);
            if (foreground.IsOk())
                SetSelForeground(true, foreground);
            if (background.IsOk())
                SetSelBackground(true, background);
        }
        if (const wxCodeEditorStyle* style = settings.FindStyle(wxS("Brace highlight")))
            SetColours(*this, wxSTC_STYLE_BRACELIGHT, *style);
        if (const wxCodeEditorStyle* style = settings.FindStyle(wxS("Brace mismatch")))
            SetColours(*this, wxSTC_STYLE_BRACEBAD, *style);
        if (const wxCodeEditorStyle* style = settings.FindStyle(wxS("Margin"))) {
            SetColours(*this, wxSTC_STYLE_LINENUMBER, *style);
            if (!lineNumbers)
                StyleSetBackground(wxSTC_STYLE_LINENUMBER, *wxWHITE);
        }
        int keywordSet = 0;
        // The position of a description is the lexer's style number, while its name picks the
        // colours and font. A name without a matching style leaves that number as StyleClearAll
        // made it.
        for (size_t i = 0; i < language->m_styleInfos.size(); ++i) {
            const wxCodeEditorStyleInfo& info = language->m_styleInfos[i];
            const int number = static_cast<int>(i);
            if (const wxCodeEditorStyle* style = settings.FindStyle(info.m_name)) {
                if (style->m_faceName.empty() && style->m_fontSize < 1)
                    StyleSetFont(number, font);
                else
                    StyleSetFont(number, CodeFont(style->m_faceName.empty() ? language->m_fontName : style->m_faceName,
                                                  style->m_fontSize >= 1 ? style->m_fontSize : language->m_fontSize));
                SetColours(*this, number, *style);
                StyleSetBold(number, (style->m_fontStyle & wxCodeEditorStyle::Bold) != 0);
                StyleSetItalic(number, (style->m_fontStyle & wxCodeEditorStyle::Italic) != 0);
                StyleSetUnderline(number, (style->m_fontStyle & wxCodeEditorStyle::Underline) != 0);
                StyleSetVisible(number, (style->m_fontStyle & wxCodeEditorStyle::Hidden) == 0);
                StyleSetCase(number, (style->m_fontStyle & wxCodeEditorStyle::UpperCase)   ? wxSTC_CASE_UPPER
                                     : (style->m_fontStyle & wxCodeEditorStyle::LowerCase) ? wxSTC_CASE_LOWER
                                                                                            : wxSTC_CASE_MIXED);
            }
            if (!info.m_keywords.empty()) {
                // A set of -1 means the next free one. In the C++ language the first words take
                // set 0, the documentation words ask for set 2, and the count moves on to 3.
                // Scintilla numbers its sets 0 to 8, hence the limit.
                const int set = info.m_keywordSet >= 0 ? info.m_keywordSet : keywordSet;
                if (set <= 8)
                    SetKeyWords(set, info.m_keywords);
                keywordSet = std::max(keywordSet, set + 1);
            }
        }
        // The language's own lists add to those of its descriptions, after them, so that neither
        // source takes the other's keywords away.
        for (size_t i = 0; i < language->m_keywords.size() && keywordSet < 9; ++i)
            if (!language->m_keywords[i].empty())
                SetKeyWords(keywordSet++, language->m_keywords[i]);
    } else if (const wxCodeEditorStyle* style = settings.FindStyle(wxS("Default"))) {
        // With highlighting off the lexer still runs, but the styles it assigns are all given the
        // colours of "Default".
        for (size_t i = 0; i < language->m_styleInfos.size(); ++i)
            SetColours(*this, static_cast<int>(i), *style);
    }
    SetTabWidth(language->m_tabSize);
    SetUseTabs(language->m_useTabs);
    SetTabIndents(true);
    SetBackSpaceUnIndents(true);
    // Zero makes Scintilla use the tab width as the indent, so with tabs of 8 and no automatic
    // indent a step is 8 columns.
    SetIndent(language->m_autoIndent ? language->m_indentSize : 0);
    Colourise(0, -1);
    return true;
}
