#pragma once

// What every code editor looks like and how it behaves: named styles (colours and font bits), the
// languages that map a lexer's style numbers to those names, and the settings shared by all
// languages. The application keeps one set for all its code editors.

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

#include <vector>

// One style number of a language: the name of the style it is drawn in, and the keywords it
// carries (usually none).
struct wxCodeEditorStyleInfo
{
    wxString m_name;
    wxString m_keywords;
    // The lexer's keyword set the list goes to; below 0, the next one after the lists before it.
    int m_keywordSet = -1;
};

class wxCodeEditorStyle
{
public:
    // Font-style bits.
    enum
    {
        Bold = 1,
        Italic = 2,
        UpperCase = 4,
        LowerCase = 8,
        Underline = 16,
        Hidden = 32
    };

    wxCodeEditorStyle() = default;
    wxCodeEditorStyle(const wxString& name, const wxString& foreground, const wxString& background,
                      int fontStyle = 0, const wxString& faceName = wxString(), int fontSize = -1)
        : m_name(name), m_backgroundColour(background), m_foregroundColour(foreground), m_faceName(faceName),
          m_fontSize(fontSize), m_fontStyle(fontStyle)
    {
    }

    bool operator==(const wxCodeEditorStyle& other) const;
    bool operator!=(const wxCodeEditorStyle& other) const { return !(*this == other); }

    // "#" and a hexadecimal red-green-blue number, else a name of the toolkit's colour database;
    // anything else gives an invalid colour.
    static wxColour ParseColour(const wxString& text);
    static wxString ColourToString(const wxColour& colour);

    // The font the style is drawn in: its own face and size, else those of the common settings.
    wxFont GetFont(const struct wxCodeEditorGlobalEditorSettings& global) const;
    // Takes from the font only what differs from the inherited font, so a style given the font it
    // already inherits keeps inheriting. True when anything changed.
    bool SetFromFont(const wxFont& font, const struct wxCodeEditorGlobalEditorSettings& global);

    wxString m_name;
    wxString m_backgroundColour;
    wxString m_foregroundColour;
    // Empty, and a size below 1, inherit the language's or the common font.
    wxString m_faceName;
    int m_fontSize = -1;
    int m_fontStyle = 0;
};

class wxCodeEditorLanguage
{
public:
    wxCodeEditorLanguage() = default;
    wxCodeEditorLanguage(const wxString& name, int lexer, const wxString& filePatterns, int folds = 0);

    // Compares everything but the style descriptions, which come with the built-in definition and
    // are never edited.
    bool operator==(const wxCodeEditorLanguage& other) const;

    void AddStyleInfo(const wxString& name, const wxString& keywords = wxString());
    size_t GetStyleInfoCount() const { return m_styleInfos.size(); }
    // The style name drawn for a lexical style number; empty when the language has none for it.
    wxString GetStyleName(int styleNumber) const;
    void SetKeywords(size_t index, const wxString& keywords);

    wxString m_name;
    wxString m_filePatterns;
    int m_lexer = 1;
    int m_folds = 0;
    int m_indentSize = 4;
    int m_tabSize = 4;
    std::vector<wxCodeEditorStyleInfo> m_styleInfos;
    bool m_wordWrap = false;
    bool m_syntaxHighlighting = true;
    bool m_showLineNumbers = false;
    bool m_showLineEndings = false;
    bool m_showWhiteSpace = false;
    bool m_autoIndent = true;
    bool m_readOnly = false;
    bool m_useTabs = false;
    wxString m_fontName;
    int m_fontSize = 10;
    wxArrayString m_keywords;
};

struct wxCodeEditorGlobalEditorSettings
{
    bool operator==(const wxCodeEditorGlobalEditorSettings& other) const;

    bool m_enableSyntaxHighlighting = true;
    bool m_enableFolding = false;
    bool m_enableIndent = true;
    bool m_initialReadOnly = false;
    bool m_initialOverType = false;
    bool m_initialWrapMode = false;
    bool m_displayEOL = false;
    bool m_enableIndentGuide = false;
    bool m_showLineNumbers = false;
    bool m_enableLongLineMarkers = false;
    bool m_showWhiteSpace = false;
    bool m_matchWholeWords = false;
    bool m_matchCase = false;
    bool m_matchRegex = false;
    int m_pointSize = 10;
    wxString m_faceName;
    int m_marginWidth = 36;
};

class wxConfigBase;

class wxCodeEditorSettings
{
public:
    // The common settings, then every style and language already in the lists, under `path`; keys
    // of other names are left alone and a missing key keeps its member. Both answer true.
    bool Read(const wxString& path, wxConfigBase& config);
    bool Write(const wxString& path, wxConfigBase& config) const;

    // The default styles, then the built-in languages of those names ("Default" always comes last).
    void InitDefaults(const wxArrayString& languageNames);
    void AddDefaultStyles();
    void AddBuiltinLanguages(const wxArrayString& names);

    // First match by exact name, or null.
    const wxCodeEditorStyle* FindStyle(const wxString& name) const;
    const wxCodeEditorLanguage* FindLanguage(const wxString& name) const;
    // The first language one of whose patterns matches the file name, or null.
    const wxCodeEditorLanguage* FindLanguageForFileName(const wxString& fileName) const;
    wxString GetLanguageNameForFileName(const wxString& fileName) const;

    size_t GetLanguageCount() const { return m_languages.size(); }
    const wxCodeEditorLanguage& GetLanguage(size_t index) const { return m_languages[index]; }

    // The twelve languages the application asks for.
    static wxArrayString ApplicationLanguageNames();

    wxCodeEditorGlobalEditorSettings m_global;
    std::vector<wxCodeEditorStyle> m_styles;
    std::vector<wxCodeEditorLanguage> m_languages;
};
