/*
 * Holds the editor's styles, languages and common options and moves them to and from a
 * wxConfigBase. InitDefaults fills the lists with default styles and the built-in languages asked
 * for; Read then lays stored values over those entries, and Write stores them under the same keys.
 * A language describes its styles by position, which is the lexer's style number, and each
 * description names a style that FindStyle looks up. File names are matched against the languages
 * in list order, with "Default" as the answer when none fits.
 */
#include "ui/wxCodeEditorSettings.h"
#include "foundation/StringHelpers.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/settings.h>
#include <wx/stc/stc.h>

namespace {

// The number of keyword lists a language starts with and that Read pads back to. It is a floor,
// not a limit, since SetKeywords adds lists when given a higher index.
const size_t kKeywordLists = 10;

// Words are separated by spaces, the form SetKeyWords takes. The space that ends each literal
// matters: without it "double" and "dynamic_cast" on the following line would join into one word.
const char* const kCppWords =
    "asm auto bool break case catch char class const const_cast continue default delete do double "
    "dynamic_cast else enum explicit export extern false float for friend goto if inline int long "
    "mutable namespace new operator private protected public register reinterpret_cast return short "
    "signed sizeof static static_cast struct switch template this throw true try typedef typeid "
    "typename union unsigned using virtual void volatile wchar_t while";
const char* const kDocCommands =
    "a addindex addtogroup anchor arg attention author b brief bug c class code date def defgroup "
    "deprecated dontinclude e em endcode endhtmlonly endif endlatexonly endlink endverbatim enum "
    "example exception f$ f[ f] file fn hideinitializer htmlinclude htmlonly if image include "
    "ingroup internal invariant interface latexonly li line link mainpage n name namespace nosubgrouping "
    "note overload p page par param post pre ref relates remarks return retval sa section see "
    "showinitializer since skip skipline struct subsection test throw todo typedef union until var "
    "verbatim verbinclude version warning weakgroup $ @ \\ & < > # { }";
// Elements and attributes are separate lists because MakeMarkup ties them to different styles, 1
// and 3, which ApplySettings turns into keyword sets 0 and 1.
const char* const kHtmlElements =
    "a abbr acronym address applet area b base basefont bdo big blockquote body br button caption "
    "center cite code col colgroup dd del dfn dir div dl dt em fieldset font form frame frameset h1 "
    "h2 h3 h4 h5 h6 head hr html i iframe img input ins isindex kbd label legend li link map menu "
    "meta noframes noscript object ol optgroup option p param pre q s samp script select small span "
    "strike strong style sub sup table tbody td textarea tfoot th thead title tr tt u ul var xml xmlns";
// The end of the list also holds values of an input's type, such as "checkbox" and "radio", so it
// is not made of attribute names alone.
const char* const kHtmlAttributes =
    "abbr accept-charset accept accesskey action align alink alt archive axis background bgcolor "
    "border cellpadding cellspacing char charoff charset checked cite class classid clear codebase "
    "codetype color cols colspan compact content coords data datetime declare defer dir disabled "
    "enctype face for frame frameborder headers height href hreflang hspace http-equiv id ismap label "
    "lang language link longdesc marginwidth marginheight maxlength media method multiple name "
    "nohref noresize noshade nowrap object onblur onchange onclick ondblclick onfocus onkeydown "
    "onkeypress onkeyup onload onmousedown onmousemove onmouseover onmouseout onmouseup onreset "
    "onselect onsubmit onunload profile prompt readonly rel rev rows rowspan rules scheme scope "
    "selected shape size span src standby start style summary tabindex target text title type "
    "usemap valign value valuetype version vlink vspace width text password checkbox radio submit "
    "reset file hidden image";
// These words go into the language's own list 0, not onto a style description, so a stored
// "Keywords" value replaces them.
const char* const kCssProperties =
    "left right top bottom position font-family font-style font-variant font-weight font-size font "
    "color background-color background-image background-repeat background-attachment "
    "background-position background word-spacing letter-spacing text-decoration vertical-align "
    "text-transform text-align text-indent line-height margin-top margin-right margin-bottom "
    "margin-left margin padding-top padding-right padding-bottom padding-left padding border-top-width "
    "border-right-width border-bottom-width border-left-width border-width border-top border-right "
    "border-bottom border-left border border-color border-style width height float clear display "
    "white-space list-style-type list-style-image list-style-position list-style";
// Shell words and the names of common programs share one list, so the two kinds look alike.
// MakePerlLike uses it when its bash flag is set.
const char* const kShellCommands =
    "alias ar asa awk banner basename bash bc bdiff break bunzip2 bzip2 cal calendar case cat cc cd "
    "chmod chown cksum clear cmp col comm compress continue cp cpio crypt csplit ctags cut date dc dd "
    "declare deroff dev df diff diff3 dircmp dirname do done du echo ed egrep elif else env esac eval "
    "ex exec exit expand export expr false fc fgrep fi file find fmt fold for function functions getconf "
    "getopt getopts grep gres hash head help history iconv id if in integer jobs join kill local lc let "
    "line ln logname look ls m4 mail mailx make man mkdir more mt mv newgrp nl nm nohup ntps od pack "
    "paste patch pathchk pax pcat perl pg pr print printf ps pwd read readonly red return rev rm rmdir "
    "sed select set sh shift size sleep sort spell split start stop strings strip stty sum suspend sync "
    "tail tar tee test then time times touch tr trap true tsort tty type typeset ulimit umask unalias "
    "uname uncompress unexpand uniq unpack unset until uudecode uuencode vi vim vpax wait wc whence "
    "which while who wpaste wstart xargs zcat";
const char* const kJavaWords =
    "abstract assert boolean break byte case catch char class const continue default do double else "
    "extends final finally float for future generic goto if implements import inner instanceof int "
    "interface long native new null outer package private protected public rest return short static "
    "super switch synchronized this throw throws transient try var void volatile while";
const char* const kJavaScriptWords =
    "abstract boolean break byte case catch char class const continue debugger default delete do "
    "double else enum export extends false final finally float for function goto if implements import "
    "in instanceof int interface long native new null package private protected public return short "
    "static super switch synchronized this throw throws transient true try typeof var void volatile "
    "while with";
const char* const kPerlWords =
    "NULL __FILE__ __LINE__ __PACKAGE__ __DATA__ __END__ AUTOLOAD BEGIN CORE DESTROY END EQ GE GT "
    "INIT LE LT NE CHECK abs accept alarm and atan2 bind binmode bless caller chdir chmod chomp chop "
    "chown chr chroot close closedir cmp connect continue cos crypt dbmclose dbmopen defined delete die "
    "do dump each else elsif endgrent endhostent endnetent endprotoent endpwent endservent eof eq eval "
    "exec exists exit exp fcntl fileno flock for foreach fork format formline ge getc getgrent getgrgid "
    "getgrnam gethostbyaddr gethostbyname getlogin getpgrp getppid getpriority glob gmtime goto grep gt "
    "hex if index int ioctl join keys kill last lc lcfirst le length link listen local localtime log "
    "lstat lt map mkdir msgctl msgget msgrcv msgsnd my ne next no not oct open opendir or ord our pack "
    "package pipe pop pos print printf prototype push quotemeta rand read readdir readline readlink "
    "readpipe recv redo ref rename require reset return reverse rewinddir rindex rmdir scalar seek "
    "seekdir select semctl semget semop send setpgrp shift shmctl shmget shmread shmwrite shutdown sin "
    "sleep socket socketpair sort splice split sprintf sqrt srand stat study sub substr symlink syscall "
    "sysopen sysread sysseek system syswrite tell telldir tie tied time times truncate uc ucfirst umask "
    "undef unless unlink unpack unshift untie until use utime values vec wait waitpid wantarray warn "
    "while write x xor y";
const char* const kPythonWords =
    "and assert break class continue def del elif else except exec finally for from global if import "
    "in is lambda None not or pass print raise return try while yield";
const char* const kBatchWords =
    "rem set if exist errorlevel for in do break call chcp cd chdir choice cls country ctty date del "
    "erase dir echo exit goto loadfix loadhigh mkdir md move path pause prompt rename ren rmdir rd "
    "shift time type ver verify vol com con lpt nul";
const char* const kResourceWords =
    "ACCELERATORS ALT AUTO3STATE AUTOCHECKBOX AUTORADIOBUTTON BEGIN BITMAP BLOCK BUTTON CAPTION CHARACTERISTICS "
    "CHECKBOX CLASS COMBOBOX CONTROL CTEXT CURSOR DEFPUSHBUTTON DIALOG DIALOGEX DISCARDABLE EDITTEXT END "
    "EXSTYLE FONT GROUPBOX ICON LANGUAGE LISTBOX LTEXT MENU MENUEX MENUITEM MESSAGETABLE POPUP PUSHBUTTON "
    "RADIOBUTTON RCDATA RTEXT SCROLLBAR SEPARATOR SHIFT STATE3 STRINGTABLE STYLE TEXTINCLUDE VALUE VERSION "
    "VERSIONINFO VIRTKEY";

void Fill(wxCodeEditorLanguage& language, const std::vector<const char*>& names)
{
    // Order carries meaning: the first name describes lexer style 0, the next style 1, and so on.
    // Inserting a name in the middle of a caller's list shifts the later ones, and the indexes
    // passed to SetKeywordsAt must shift with them.
    for (const char* name : names)
        language.AddStyleInfo(name);
}

// Style numbers without a name of their own are drawn in "Default".
void FillTo(wxCodeEditorLanguage& language, size_t count)
{
    // The count is a total, not an amount to add: after 20 names, a count of 32 adds 12 and fills
    // indexes 20 to 31. A language that is already long enough is left alone.
    while (language.GetStyleInfoCount() < count)
        language.AddStyleInfo(wxS("Default"));
}

void SetKeywordsAt(wxCodeEditorLanguage& language, size_t index, const char* words)
{
    // An index beyond the descriptions is ignored, so the names must be filled in before their
    // keywords are attached.
    if (index < language.m_styleInfos.size())
        language.m_styleInfos[index].m_keywords = words;
}

wxCodeEditorLanguage MakeCpp()
{
    wxCodeEditorLanguage language(wxS("C++"), wxSTC_LEX_CPP, wxS("*.c;*.cc;*.cpp;*.cxx;*.cs;*.h;*.hh;*.hpp;*.hxx;*.sma"));
    Fill(language, {"Default", "Comment", "Comment line", "Comment (doc)", "Number", "Keyword1", "String",
                    "Character", "UUID", "Preprocessor", "Operator", "Identifier", "String (EOL)", "Script",
                    "Regular expression", "Special comment", "Keyword2", "Keyword3", "Error", "Default"});
    // Index 5 is "Keyword1" and index 17 "Keyword3". The first keeps the set number -1, which
    // ApplySettings resolves to set 0 because no earlier description has words.
    SetKeywordsAt(language, 5, kCppWords);
    SetKeywordsAt(language, 17, kDocCommands);
    // The C++ lexer reads documentation-comment words from its third set, not its second, which
    // would colour ordinary names such as "a" as keywords.
    language.m_styleInfos[17].m_keywordSet = 2;
    return language;
}

wxCodeEditorLanguage MakeMarkup(const wxString& name, int lexer, const wxString& patterns, bool keywords)
{
    wxCodeEditorLanguage language(name, lexer, patterns);
    // The twenty names cover styles 0 to 19, and FillTo extends them to 31. Stopping there keeps
    // the descriptions below wxSTC_STYLE_DEFAULT, which is 32, so the loop in ApplySettings does
    // not overwrite the control's own styles such as line numbers and braces.
    Fill(language, {"Default", "Keyword1", "Parameter", "Keyword2", "Identifier", "Number", "String",
                    "Character", "Value", "Comment", "Label", "Default", "Identifier", "Identifier", "Script",
                    "Script", "Script", "Parameter", "UUID", "Value"});
    FillTo(language, 32);
    // Index 1 is "Keyword1" and index 3 "Keyword2". Languages created without keywords keep the
    // same style names, but their descriptions supply no words to the lexer.
    if (keywords) {
        SetKeywordsAt(language, 1, kHtmlElements);
        SetKeywordsAt(language, 3, kHtmlAttributes);
    }
    return language;
}

wxCodeEditorLanguage MakeCss()
{
    wxCodeEditorLanguage language(wxS("CSS"), wxSTC_LEX_CSS, wxS("*.css"));
    Fill(language, {"Default", "Selector", "Class selector", "Pseudoclass", "Unknown pseudoclass", "Operator",
                    "CSS1 property", "Unknown property identifier", "Value", "Comment", "ID Selector",
                    "Important", "Directive", "Double-quoted string", "Single-quoted string", "Identifier",
                    "CSS2 property"});
    // No CSS description carries words, so ApplySettings begins with set 0 when it reaches the
    // language's own lists: the properties take set 0 and the words for pseudo-classes set 1.
    language.SetKeywords(0, kCssProperties);
    language.SetKeywords(1, "first-letter first-line active link visited");
    return language;
}

wxCodeEditorLanguage MakePerlLike(const wxString& name, const wxString& patterns, bool bash)
{
    wxCodeEditorLanguage language(name, wxSTC_LEX_PERL, patterns);
    // The twelve names fill indexes 0 to 11. The one difference between the two languages is index
    // 7, which is drawn as "String" for the shell and as "Character" for Perl.
    Fill(language, {"Default", "Error", "Comment line", "Comment", "Number", "Keyword1", "String",
                    bash ? "String" : "Character", "Punctuation", "Preprocessor", "Operator", "Identifier"});
    FillTo(language, 17);
    // FillTo has just brought the count to 17, so this name lands at index 17, the Perl lexer's
    // style for regular expressions. Changing the names above is harmless to it as long as they
    // number 17 or fewer.
    language.AddStyleInfo(wxS("Regular expression"));
    FillTo(language, 32);
    SetKeywordsAt(language, 5, bash ? kShellCommands : kPerlWords);
    return language;
}

wxCodeEditorLanguage MakeCLike(const wxString& name, const wxString& patterns, const char* words)
{
    wxCodeEditorLanguage language(name, wxSTC_LEX_CPP, patterns);
    // Without words, index 5 is named "Default" so that nothing is drawn as a keyword, and the
    // test below keeps a null pointer from being turned into a string. The "RC" language is made
    // this way.
    Fill(language, {"Default", "Comment", "Comment line", "Comment (doc)", "Number", words ? "Keyword1" : "Default",
                    "String", "Character", "UUID", "Preprocessor", "Operator", "Identifier", "String (EOL)",
                    "Default", "Regular expression", "Special comment", "Keyword2", "Keyword3", "Error"});
    if (words)
        SetKeywordsAt(language, 5, words);
    return language;
}

wxCodeEditorLanguage MakeBatch()
{
    wxCodeEditorLanguage language(wxS("Batch"), wxSTC_LEX_BATCH, wxS("*.bat;*.cmd;*.nt"));
    // Here "Keyword1" stands at index 2, not 5 as in the C-like languages, because the batch lexer
    // numbers its styles differently. The index given to SetKeywordsAt follows it.
    Fill(language, {"Default", "Comment", "Keyword1", "Label", "Default", "Command", "Identifier", "Operator"});
    SetKeywordsAt(language, 2, kBatchWords);
    return language;
}

wxCodeEditorLanguage MakeMake()
{
    wxCodeEditorLanguage language(wxS("Make"), wxSTC_LEX_MAKEFILE,
                                  wxS("Makefile;Makefile.in;makefile.*;configure.*;*.mak"));
    Fill(language, {"Default", "Comment", "Preprocessor", "Identifier", "Operator", "String", "String (EOL)"});
    return language;
}

wxCodeEditorLanguage MakePython()
{
    wxCodeEditorLanguage language(wxS("Python"), wxSTC_LEX_PYTHON, wxS("*.py;*.pyw"));
    Fill(language, {"Default", "Comment line", "Number", "String", "Character", "Keyword1", "Default", "Default",
                    "Default", "Default", "Operator", "Identifier", "Default", "String (EOL)"});
    // ApplySettings gives out sets in the order of the descriptions, so the words at index 5 take
    // set 0 and those at index 9 take set 1.
    SetKeywordsAt(language, 5, kPythonWords);
    // The resource-script words ride on a style description of this language's, as the built-in
    // data has always had them; the resource-script language itself carries none.
    SetKeywordsAt(language, 9, kResourceWords);
    return language;
}

wxCodeEditorLanguage MakePlain(const wxString& name, const wxString& patterns, size_t styles)
{
    wxCodeEditorLanguage language(name, wxSTC_LEX_NULL, patterns);
    // With the null lexer there is nothing to tell apart, so each description is "Default".
    FillTo(language, styles);
    return language;
}

// Everything the application may ask for, in the order the languages are considered; "Default"
// is not among them.
std::vector<wxCodeEditorLanguage> BuiltinLanguages()
{
    // The order matters where patterns overlap. Both "XRC" and "XML" list "*.xml", and "XRC" comes
    // first, so "a.xml" goes to "XRC" when both are loaded and to "XML" when only that one is.
    std::vector<wxCodeEditorLanguage> languages;
    languages.push_back(MakeCpp());
    languages.push_back(MakeMarkup(wxS("HTML"), wxSTC_LEX_HTML,
                                   wxS("*.html;*.htm;*.shtml;*.htd;*.htt;*.cfm;*.tpl;*.dtd;*.hta"), true));
    languages.push_back(MakeCss());
    languages.push_back(MakeMarkup(wxS("XRC"), wxSTC_LEX_HTML, wxS("*.xrc;*.xml"), false));
    languages.push_back(MakeMarkup(wxS("XML"), wxSTC_LEX_XML, wxS("*.xml;*.svg;*.smil;*.pls"), false));
    languages.push_back(MakePerlLike(wxS("Bash"), wxS("*.sh;*.bsh"), true));
    languages.push_back(MakeBatch());
    languages.push_back(MakeCLike(wxS("Java"), wxS("*.java"), kJavaWords));
    languages.push_back(MakeCLike(wxS("JavaScript"), wxS("*.js"), kJavaScriptWords));
    languages.push_back(MakeMake());
    languages.push_back(MakePerlLike(wxS("Perl"), wxS("*.pl;*.pm;*.cgi;*.pod"), false));
    languages.push_back(MakePython());
    languages.push_back(MakeCLike(wxS("RC"), wxS("*.rc;*.rc2;*.dlg"), nullptr));
    languages.push_back(MakePlain(wxS("Text"), wxS("*.txt;*.log;*.lst;*.doc"), 5));
    // It has no file patterns, so no file name leads to it and it is found by name alone. With
    // highlighting off, ApplySettings draws its styles in the "Default" colours.
    wxCodeEditorLanguage output = MakePlain(wxS("Output"), wxString(), 5);
    output.m_wordWrap = true;
    output.m_syntaxHighlighting = false;
    output.m_autoIndent = false;
    languages.push_back(output);
    return languages;
}

bool PatternMatches(const wxString& pattern, const wxString& fileName)
{
    // An exact name is tried before wildcards, which is how "Makefile" matches itself. Comparisons
    // are case-sensitive.
    if (pattern.empty())
        return false;
    if (pattern == fileName)
        return true;
    // The last dot divides the name: "main.cpp" gives "main" and "cpp" and so fits "main.*" and
    // "*.cpp", while "a.tar.gz" fits "*.gz". Without a dot both parts are the whole name, so
    // "makefile" fits "makefile.*". No other use of "*" is understood.
    const int dot = fileName.Find('.', true);
    const wxString stem = dot == wxNOT_FOUND ? fileName : fileName.Left(static_cast<size_t>(dot));
    const wxString extension = dot == wxNOT_FOUND ? fileName : fileName.Mid(static_cast<size_t>(dot) + 1);
    return pattern == stem + wxS(".*") || pattern == wxS("*.") + extension;
}

} // namespace

bool wxCodeEditorStyle::operator==(const wxCodeEditorStyle& other) const
{
    // Colours are compared as text, so "BLACK" and "#000000" count as different although they look
    // the same.
    return m_name == other.m_name && m_backgroundColour == other.m_backgroundColour &&
           m_foregroundColour == other.m_foregroundColour && m_faceName == other.m_faceName &&
           m_fontSize == other.m_fontSize && m_fontStyle == other.m_fontStyle;
}

wxColour wxCodeEditorStyle::ParseColour(const wxString& text)
{
    // The digits are read as one hexadecimal number and split into bytes: "#ECE9D8" gives red 236,
    // green 233 and blue 216. Spaces after the "#" are skipped and reading stops at the first
    // character that is not a digit. With no digits, or a number too large to convert, the result
    // is an invalid colour.
    if (text.StartsWith(wxS("#"))) {
        wxString digits = text.Mid(1);
        digits.Trim(false);
        size_t used = 0;
        while (used < digits.length() && wxIsxdigit(digits[used]))
            ++used;
        unsigned long value = 0;
        if (used == 0 || !digits.Left(used).ToULong(&value, 16))
            return wxColour();
        return wxColour(static_cast<unsigned char>((value >> 16) & 0xFF),
                        static_cast<unsigned char>((value >> 8) & 0xFF), static_cast<unsigned char>(value & 0xFF));
    }
    // Anything else is taken as a colour name, such as "FOREST GREEN". An empty text, an unknown
    // name or a call before the colour database exists gives an invalid colour, so callers test
    // IsOk before using it.
    if (text.empty() || !wxTheColourDatabase)
        return wxColour();
    return wxTheColourDatabase->Find(text);
}

wxString wxCodeEditorStyle::ColourToString(const wxColour& colour)
{
    // Two upper-case digits for each part, so 236, 233, 216 becomes "#ECE9D8", which ParseColour
    // reads back to the same colour. Transparency is not kept.
    return wxString::Format(wxS("#%02X%02X%02X"), colour.Red(), colour.Green(), colour.Blue());
}

wxFont wxCodeEditorStyle::GetFont(const wxCodeEditorGlobalEditorSettings& global) const
{
    // The style's own face and size come first, then the common settings, then a fixed-width font
    // of 10 points. A style without a size under a common size of 12 therefore gets 12. Italic and
    // bold come from the style alone.
    const wxString face = m_faceName.empty() ? global.m_faceName : m_faceName;
    wxFontInfo info(m_fontSize > 0 ? m_fontSize : (global.m_pointSize > 0 ? global.m_pointSize : 10));
    if (face.empty())
        info.Family(wxFONTFAMILY_TELETYPE);
    else
        info.FaceName(face);
    info.Italic((m_fontStyle & Italic) != 0).Bold((m_fontStyle & Bold) != 0);
    return wxFont(info);
}

bool wxCodeEditorStyle::SetFromFont(const wxFont& font, const wxCodeEditorGlobalEditorSettings& global)
{
    if (!font.IsOk())
        return false;
    // This is the font the style yields now, its own overrides included. Only what differs from it
    // is written, so untouched parts go on following the common settings: picking the same face at
    // 14 points instead of 10 stores the size and leaves an empty face name empty.
    const wxFont inherited = GetFont(global);
    bool changed = false;
    if (font.GetPointSize() != inherited.GetPointSize()) {
        m_fontSize = font.GetPointSize();
        changed = true;
    }
    if (font.GetStyle() != inherited.GetStyle()) {
        m_fontStyle = font.GetStyle() == wxFONTSTYLE_ITALIC ? (m_fontStyle | Italic) : (m_fontStyle & ~Italic);
        changed = true;
    }
    if (font.GetWeight() != inherited.GetWeight()) {
        // Weights from bold upwards set the flag and lighter ones clear it; the other flags in
        // m_fontStyle are untouched.
        m_fontStyle = font.GetWeight() >= wxFONTWEIGHT_BOLD ? (m_fontStyle | Bold) : (m_fontStyle & ~Bold);
        changed = true;
    }
    if (font.GetFaceName() != inherited.GetFaceName()) {
        m_faceName = font.GetFaceName();
        changed = true;
    }
    return changed;
}

wxCodeEditorLanguage::wxCodeEditorLanguage(const wxString& name, int lexer, const wxString& filePatterns, int folds)
    : m_name(name), m_filePatterns(filePatterns), m_lexer(lexer), m_folds(folds)
{
    // Adds that many empty lists at once, so SetKeywords can fill any of the first ten without
    // growing the array.
    m_keywords.Add(wxString(), kKeywordLists);
}

bool wxCodeEditorLanguage::operator==(const wxCodeEditorLanguage& other) const
{
    // The style descriptions are not part of the comparison, so two languages that differ only in
    // them count as equal. They are not stored in the configuration either.
    return m_name == other.m_name && m_filePatterns == other.m_filePatterns && m_lexer == other.m_lexer &&
           m_folds == other.m_folds && m_indentSize == other.m_indentSize && m_tabSize == other.m_tabSize &&
           m_wordWrap == other.m_wordWrap && m_syntaxHighlighting == other.m_syntaxHighlighting &&
           m_showLineNumbers == other.m_showLineNumbers && m_showLineEndings == other.m_showLineEndings &&
           m_showWhiteSpace == other.m_showWhiteSpace && m_autoIndent == other.m_autoIndent &&
           m_readOnly == other.m_readOnly && m_useTabs == other.m_useTabs && m_fontName == other.m_fontName &&
           m_fontSize == other.m_fontSize && m_keywords == other.m_keywords;
}

void wxCodeEditorLanguage::AddStyleInfo(const wxString& name, const wxString& keywords)
{
    // The -1 leaves the keyword set open, and ApplySettings then takes the next free one. A
    // language that needs a fixed set writes m_keywordSet afterwards, as MakeCpp does.
    m_styleInfos.push_back({name, keywords, -1});
}

wxString wxCodeEditorLanguage::GetStyleName(int styleNumber) const
{
    // The sign is tested before the cast, since a negative number would turn into a huge index.
    // Numbers without a description give an empty name.
    if (styleNumber < 0 || static_cast<size_t>(styleNumber) >= m_styleInfos.size())
        return wxString();
    return m_styleInfos[static_cast<size_t>(styleNumber)].m_name;
}

void wxCodeEditorLanguage::SetKeywords(size_t index, const wxString& keywords)
{
    // Lists up to the index are added empty, so none is skipped: with 10 lists, index 11 adds two
    // and then sets the last.
    while (m_keywords.size() <= index)
        m_keywords.Add(wxString());
    m_keywords[index] = keywords;
}

bool wxCodeEditorGlobalEditorSettings::operator==(const wxCodeEditorGlobalEditorSettings& other) const
{
    // A new option has to be added here as well as to Read and Write, or a change to it goes
    // unnoticed by this comparison.
    return m_enableSyntaxHighlighting == other.m_enableSyntaxHighlighting &&
           m_enableFolding == other.m_enableFolding && m_enableIndent == other.m_enableIndent &&
           m_initialReadOnly == other.m_initialReadOnly && m_initialOverType == other.m_initialOverType &&
           m_initialWrapMode == other.m_initialWrapMode && m_displayEOL == other.m_displayEOL &&
           m_enableIndentGuide == other.m_enableIndentGuide && m_showLineNumbers == other.m_showLineNumbers &&
           m_enableLongLineMarkers == other.m_enableLongLineMarkers && m_showWhiteSpace == other.m_showWhiteSpace &&
           m_matchWholeWords == other.m_matchWholeWords && m_matchCase == other.m_matchCase &&
           m_matchRegex == other.m_matchRegex && m_pointSize == other.m_pointSize &&
           m_faceName == other.m_faceName && m_marginWidth == other.m_marginWidth;
}

void wxCodeEditorSettings::InitDefaults(const wxArrayString& languageNames)
{
    // Both steps append to the lists, so this is meant to run once for each object, and before
    // Read, which fills in entries that already exist.
    AddDefaultStyles();
    AddBuiltinLanguages(languageNames);
}

void wxCodeEditorSettings::AddDefaultStyles()
{
    // Colours are kept as text and parsed when they are applied. The names are the link to the
    // languages: a description such as "Comment line" finds its colours by exactly this spelling.
    // A null foreground marks an entry that takes its colours from the system.
    const struct
    {
        const char* name;
        const char* foreground;
        const char* background;
        int fontStyle;
    } defaults[] = {
        {"Default", "BLACK", "WHITE", 0},
        {"Keyword1", "BLUE", "WHITE", 1},
        {"Keyword2", "NAVY", "WHITE", 0},
        {"Keyword3", "CORNFLOWER BLUE", "WHITE", 0},
        {"Keyword4", "CYAN", "WHITE", 0},
        {"Keyword5", "DARK GREY", "WHITE", 0},
        {"Keyword6", "GREY", "WHITE", 0},
        {"Comment", "FOREST GREEN", "WHITE", 0},
        {"Comment (doc)", "FOREST GREEN", "WHITE", 0},
        {"Comment line", "FOREST GREEN", "WHITE", 0},
        {"Special comment", "FOREST GREEN", "WHITE", 2},
        {"Character", "KHAKI", "WHITE", 0},
        {"Character (EOL)", "KHAKI", "WHITE", 0},
        {"String", "BROWN", "WHITE", 0},
        {"String (EOL)", "BROWN", "WHITE", 0},
        {"Delimiter", "ORANGE", "WHITE", 0},
        {"Punctuation", "ORANGE", "WHITE", 0},
        {"Operator", "BLACK", "WHITE", 1},
        {"Brace", "VIOLET", "WHITE", 0},
        {"Command", "BLUE", "WHITE", 0},
        {"Identifier", "BLACK", "WHITE", 0},
        {"Label", "VIOLET", "WHITE", 0},
        {"Number", "SIENNA", "WHITE", 0},
        {"Parameter", "VIOLET", "WHITE", 2},
        {"Regular expression", "ORCHID", "WHITE", 0},
        {"UUID", "ORCHID", "WHITE", 0},
        {"Value", "STEEL BLUE", "WHITE", 2},
        {"Preprocessor", "GREY", "WHITE", 0},
        {"Script", "DARK GREY", "WHITE", 0},
        {"Error", "RED", "WHITE", 0},
        {"Undefined", "ORANGE", "WHITE", 0},
        {"Selection", nullptr, nullptr, 0},
        {"Brace highlight", "DARK GREY", "WHITE", 0},
        {"Brace mismatch", "RED", "WHITE", 0},
        {"Margin", "GREY", "#ECE9D8", 0},
        {"Selector", "BLACK", "WHITE", 1},
        {"Class selector", "BLACK", "WHITE", 1},
        {"Pseudoclass", "BLACK", "WHITE", 1},
        {"Unknown pseudoclass", "BLACK", "WHITE", 1},
        {"CSS1 property", "BLACK", "WHITE", 0},
        {"Unknown property identifier", "BLACK", "WHITE", 0},
        {"ID Selector", "BLACK", "WHITE", 0},
        {"Important", "GREY", "WHITE", 0},
        {"Directive", "GREY", "WHITE", 0},
        {"Double-quoted string", "ORANGE", "WHITE", 0},
        {"Single-quoted string", "ORANGE", "WHITE", 0},
        {"Identifier", "BLACK", "WHITE", 0},
        {"CSS2 property", "BLACK", "WHITE", 0},
    };
    for (const auto& style : defaults) {
        if (!style.foreground) {
            // The system's selection colours as they are now.
            m_styles.emplace_back(style.name,
                                  wxCodeEditorStyle::ColourToString(
                                      wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)),
                                  wxCodeEditorStyle::ColourToString(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)),
                                  style.fontStyle);
            continue;
        }
        m_styles.emplace_back(style.name, style.foreground, style.background, style.fontStyle);
    }
}

void wxCodeEditorSettings::AddBuiltinLanguages(const wxArrayString& names)
{
    // The built-in order is kept, whatever the order of the names, and a name has to match in case
    // too: "css" would not bring in "CSS". Names that fit no built-in language are ignored.
    for (const wxCodeEditorLanguage& language : BuiltinLanguages())
        if (names.Index(language.m_name, true) != wxNOT_FOUND)
            m_languages.push_back(language);
    // Added whatever names were asked for, so FindLanguage can find the name that
    // GetLanguageNameForFileName falls back to. Its "*.*" is not a catch-all in PatternMatches:
    // "notes.abc" is compared with "notes.*" and "*.abc" only.
    m_languages.push_back(MakePlain(wxS("Default"), wxS("*.*"), 1));
}

const wxCodeEditorStyle* wxCodeEditorSettings::FindStyle(const wxString& name) const
{
    // The result points into m_styles, so it must not be kept once that list changes or the
    // settings are gone. Where a name occurs more than once, the first entry is returned.
    for (const wxCodeEditorStyle& style : m_styles)
        if (style.m_name == name)
            return &style;
    return nullptr;
}

const wxCodeEditorLanguage* wxCodeEditorSettings::FindLanguage(const wxString& name) const
{
    for (const wxCodeEditorLanguage& language : m_languages)
        if (language.m_name == name)
            return &language;
    return nullptr;
}

const wxCodeEditorLanguage* wxCodeEditorSettings::FindLanguageForFileName(const wxString& fileName) const
{
    for (const wxCodeEditorLanguage& language : m_languages) {
        // A language may list several patterns: "*.py;*.pyw" is tried as two. The first language
        // with a fitting pattern wins, and an empty list of patterns fits nothing.
        const wxArrayString patterns = wxSplit(language.m_filePatterns, ';', '\0');
        for (const wxString& pattern : patterns)
            if (PatternMatches(pattern, fileName))
                return &language;
    }
    return nullptr;
}

wxString wxCodeEditorSettings::GetLanguageNameForFileName(const wxString& fileName) const
{
    const wxCodeEditorLanguage* language = FindLanguageForFileName(fileName);
    // Falls back to a name, not a null, so the result can go straight to SetLanguage.
    return language ? language->m_name : wxString(wxS("Default"));
}

wxArrayString wxCodeEditorSettings::ApplicationLanguageNames()
{
    // Only a selection for AddBuiltinLanguages; the order here has no effect on matching. "XRC",
    // "RC" and "Output" are built in too but not asked for by this list.
    wxArrayString names;
    for (const char* name :
         {"Bash", "Batch", "CSS", "C++", "HTML", "Java", "JavaScript", "Make", "Perl", "Python", "Text", "XML"})
        names.Add(name);
    return names;
}

namespace {

// A stored number outside what an editor can use (a hand-edited or damaged file) keeps the member.
void ReadInt(wxConfigBase& config, const wxString& key, int& value, long low, long high)
{
    // Both bounds are allowed values. With bounds of 1 and 100 a stored 100 is taken, while 0 or
    // 500 leaves the value as it was. Checking the long before the cast also keeps a huge number
    // from being cut down to a plausible one.
    long stored = 0;
    if (config.Read(key, &stored) && stored >= low && stored <= high)
        value = static_cast<int>(stored);
}

void ReadBool(wxConfigBase& config, const wxString& key, bool& value)
{
    // Reading into a local keeps the built-in value when the key is absent.
    bool stored = false;
    if (config.Read(key, &stored))
        value = stored;
}

void ReadString(wxConfigBase& config, const wxString& key, wxString& value)
{
    wxString stored;
    if (config.Read(key, &stored))
        value = stored;
}

// One table for both directions, so that reading and writing never disagree on a key.
template <class Global, class Visit> void VisitGlobal(Global& global, Visit visit)
{
    // The visitor gets each key with a reference to its member. Read passes changeable settings
    // and assigns through the reference, while Write passes constant ones, which is why the type
    // is a template parameter. Renaming a key here makes values stored under the old one unread.
    visit(wxS("EnableSyntaxHighlighting"), global.m_enableSyntaxHighlighting);
    visit(wxS("EnableFolding"), global.m_enableFolding);
    visit(wxS("EnableIndent"), global.m_enableIndent);
    visit(wxS("InitialReadOnly"), global.m_initialReadOnly);
    visit(wxS("InitialOverType"), global.m_initialOverType);
    visit(wxS("InitialWrapMode"), global.m_initialWrapMode);
    visit(wxS("DisplayEOL"), global.m_displayEOL);
    visit(wxS("EnableIndentGuide"), global.m_enableIndentGuide);
    visit(wxS("ShowLineNumbers"), global.m_showLineNumbers);
    visit(wxS("EnableLongLineMarkers"), global.m_enableLongLineMarkers);
    visit(wxS("ShowWhiteSpace"), global.m_showWhiteSpace);
    visit(wxS("MatchWholeWords"), global.m_matchWholeWords);
    visit(wxS("MatchCase"), global.m_matchCase);
    visit(wxS("MatchRegex"), global.m_matchRegex);
}

template <class Language, class Visit> void VisitLanguageFlags(Language& language, Visit visit)
{
    // Keys are relative to the language, so "ShowLineNumbers" here does not clash with the common
    // option of the same name, which is stored directly under the base path.
    visit(wxS("WordWrap"), language.m_wordWrap);
    visit(wxS("SyntaxHighlighting"), language.m_syntaxHighlighting);
    visit(wxS("ShowLineNumbers"), language.m_showLineNumbers);
    visit(wxS("ShowLineEndings"), language.m_showLineEndings);
    visit(wxS("ShowWhiteSpace"), language.m_showWhiteSpace);
    visit(wxS("AutoIndent"), language.m_autoIndent);
    visit(wxS("ReadOnly"), language.m_readOnly);
    visit(wxS("UseTabs"), language.m_useTabs);
}

// Upper bounds for what Read accepts: the first for font sizes, the second for tab and indent
// widths.
const long kMaxFontSize = 400;
const long kMaxColumns = 100;

} // namespace

bool wxCodeEditorSettings::Read(const wxString& path, wxConfigBase& config)
{
    // Each key starts with the caller's path: with "Editor", the tab size of C++ is at
    // "Editor/Languages/C++/TabSize". Missing or refused values leave the members alone, so an
    // empty configuration changes nothing and the result is still true.
    const wxString base = path + wxS("/");
    VisitGlobal(m_global, [&](const wxString& key, bool& value) { ReadBool(config, base + key, value); });
    ReadInt(config, base + wxS("PointSize"), m_global.m_pointSize, 1, kMaxFontSize);
    ReadString(config, base + wxS("FaceName"), m_global.m_faceName);
    ReadInt(config, base + wxS("MarginWidth"), m_global.m_marginWidth, 0, 1000);

    // The loops go over entries already in memory, not over those in the configuration, so
    // InitDefaults has to run first. A stored style or language without an entry here is passed
    // over.
    for (wxCodeEditorStyle& style : m_styles) {
        const wxString key = base + wxS("Styles/") + style.m_name + wxS("/");
        ReadString(config, key + wxS("BackgroundColour"), style.m_backgroundColour);
        ReadString(config, key + wxS("ForegroundColour"), style.m_foregroundColour);
        ReadString(config, key + wxS("FaceName"), style.m_faceName);
        // Unlike the other font sizes this may be below 1, which means that the style has no size
        // of its own: ApplySettings then uses the language's size and GetFont the common one.
        ReadInt(config, key + wxS("FontSize"), style.m_fontSize, -1, kMaxFontSize);
        ReadInt(config, key + wxS("FontStyle"), style.m_fontStyle, 0, 63);
    }
    for (wxCodeEditorLanguage& language : m_languages) {
        const wxString key = base + wxS("Languages/") + language.m_name + wxS("/");
        ReadInt(config, key + wxS("Folds"), language.m_folds, 0, 0xFFFF);
        ReadInt(config, key + wxS("IndentSize"), language.m_indentSize, 1, kMaxColumns);
        ReadInt(config, key + wxS("TabSize"), language.m_tabSize, 1, kMaxColumns);
        VisitLanguageFlags(language, [&](const wxString& name, bool& value) { ReadBool(config, key + name, value); });
        ReadString(config, key + wxS("FontName"), language.m_fontName);
        ReadInt(config, key + wxS("FontSize"), language.m_fontSize, 1, kMaxFontSize);
        // A language the configuration names no keywords for keeps its own (the CSS properties).
        wxString keywords;
        if (config.Read(key + wxS("Keywords"), &keywords)) {
            // Stored lists replace the language's own as a whole; they are not merged. Padding
            // with empty lists restores the starting count of ten, and a longer stored row is not
            // cut. Words attached to style descriptions are not affected.
            language.m_keywords = TokenizeTrimmed(keywords, wxS("|"));
            while (language.m_keywords.size() < kKeywordLists)
                language.m_keywords.Add(wxString());
        }
    }
    return true;
}

bool wxCodeEditorSettings::Write(const wxString& path, wxConfigBase& config) const
{
    // Keys are built exactly as in Read, and a change to one of the keys spelled out here has to
    // be made there too. Values equal to the defaults are written as well, so a later change of a
    // default does not reach a configuration saved before it.
    const wxString base = path + wxS("/");
    VisitGlobal(m_global, [&](const wxString& key, const bool& value) { config.Write(base + key, value); });
    config.Write(base + wxS("PointSize"), static_cast<long>(m_global.m_pointSize));
    config.Write(base + wxS("FaceName"), m_global.m_faceName);
    config.Write(base + wxS("MarginWidth"), static_cast<long>(m_global.m_marginWidth));

    for (const wxCodeEditorStyle& style : m_styles) {
        const wxString key = base + wxS("Styles/") + style.m_name + wxS("/");
        // Colours go out as the text they are held in, a name or "#RRGGBB". The "Selection"
        // colours, taken from the system by InitDefaults, are thereby fixed in the configuration,
        // and Read brings them back in place of the system's current ones.
        config.Write(key + wxS("BackgroundColour"), style.m_backgroundColour);
        config.Write(key + wxS("ForegroundColour"), style.m_foregroundColour);
        config.Write(key + wxS("FaceName"), style.m_faceName);
        config.Write(key + wxS("FontSize"), static_cast<long>(style.m_fontSize));
        config.Write(key + wxS("FontStyle"), static_cast<long>(style.m_fontStyle));
    }
    for (const wxCodeEditorLanguage& language : m_languages) {
        const wxString key = base + wxS("Languages/") + language.m_name + wxS("/");
        // Numbers are written as long, the type ReadInt reads them back with.
        config.Write(key + wxS("Folds"), static_cast<long>(language.m_folds));
        config.Write(key + wxS("IndentSize"), static_cast<long>(language.m_indentSize));
        config.Write(key + wxS("TabSize"), static_cast<long>(language.m_tabSize));
        VisitLanguageFlags(language, [&](const wxString& name, const bool& value) { config.Write(key + name, value); });
        config.Write(key + wxS("FontName"), language.m_fontName);
        config.Write(key + wxS("FontSize"), static_cast<long>(language.m_fontSize));
        // Every list keeps its place, empty ones too: the lexer's keyword sets are numbered.
        config.Write(key + wxS("Keywords"), wxJoin(language.m_keywords, wxS('|'), wxS('\0')));
    }
    return true;
}
