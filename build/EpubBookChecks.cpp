/*
 * Looks over the style sheet and the fonts of a book and reports what may go wrong in the written
 * pages, as messages added to the project. The style checks ask the HTML writer for the class name
 * it gives a style and compare that with the custom CSS or with the other styles. They share one
 * piece of state, the writer's class-name mode: ChooseClassNameMode works it out but does not set
 * it, so the caller has to put it in force before the two class-name checks, which give up when it
 * abbreviates names. The font check reads the names recorded in the build state instead, and
 * ClearBoxSizesSetByCustomCSS changes the sheet itself.
 */
#include "build/EpubBookChecks.h"

#include "foundation/AccentFolding.h"
#include "formats/wxAutomaticStylesHelperHTML.h"

#include "project/MessageLinks.h"
#include "project/ProjectStandardStyles.h"
#include "project/ebEpubError.h"
#include "build/qbBookGeneration.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbBuildState.h"
#include "project/qbProject.h"
#include "richtextutils/StyleReferences.h"
#include "formats/wxRichTextHTMLAdvHandler.h"

#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

const char* const kProgramSource = "Quobe";
const int kEmbeddedFontWizardCommand = 4706;

// The article code stays outside the translated text. The hint has to bring its own full stop,
// since only a blank goes between the two: "... prevent this." becomes "... prevent this. See also
// KB0376."
wxString WithArticle(const wxString& hint, const char* article)
{
    return hint + " " + _("See also") + " " + article + ".";
}

// The custom CSS a style keeps in its description, after the first "|" (or the last, for the box
// sizes); empty when there is none.
wxString CustomCSS(const wxRichTextStyleDefinition& style, bool last)
{
    const wxString& description = style.GetDescription();
    // The flag becomes the search direction: for "note|a|b" a false value gives "a|b" and a true
    // one gives "b". A description that ends in its bar gives an empty string too, which callers
    // treat like no custom CSS.
    const int bar = description.Find('|', last);
    return bar == wxNOT_FOUND ? wxString() : description.Mid(bar + 1);
}

// The lower-case property names of the declarations in the text, whether it is a bare list of
// declarations or rules with braces.
std::set<wxString> DeclaredProperties(const wxString& css)
{
    // Turning braces into semicolons puts a selector and its declarations into separate pieces.
    // ".a { width: 5em }" gives ".a ", which has no colon and is passed over, and " width: 5em ",
    // which yields "width".
    std::set<wxString> names;
    wxString text = css;
    text.Replace("{", ";");
    text.Replace("}", ";");
    // The 0 switches off the escape character of wxSplit, a backslash by default; with it a
    // backslash before a semicolon in the CSS would join two declarations into one.
    for (const wxString& declaration : wxSplit(text, ';', 0)) {
        const int colon = declaration.Find(':');
        if (colon == wxNOT_FOUND)
            continue;
        wxString name = declaration.Left(colon);
        name.Trim().Trim(false);
        names.insert(name.Lower());
    }
    return names;
}

// A backslash counts because CSS escapes special characters in a name with it, and everything
// above 127 because CSS allows such characters unescaped.
bool IsClassNameCharacter(wxUniChar c)
{
    return wxIsalnum(c) || c == '_' || c == '-' || c == '\\' || c.GetValue() > 127;
}

// The first class selector of the CSS, with its ".", or empty.
wxString FirstClassSelector(const wxString& css)
{
    // Cutting at the brace keeps the dot of a value inside the rule, such as "1.5em", from passing
    // for a selector. "p.P_Body:first-child { margin: 1.5em }" gives ".P_Body", since the colon is
    // no class-name character and ends the name.
    const size_t braceAt = css.find('{');
    const wxString selectors = braceAt == wxString::npos ? css : css.Left(braceAt);
    const int dot = selectors.Find('.');
    if (dot == wxNOT_FOUND)
        return wxString();
    size_t end = static_cast<size_t>(dot) + 1;
    while (end < selectors.length() && IsClassNameCharacter(selectors[end]))
        ++end;
    return selectors.Mid(dot, end - static_cast<size_t>(dot));
}

// A style together with the two strings that go with its type: the prefix is what MakeCSSClassName
// wants, the kind is what MakeEditStyleLink wants. The pointer is borrowed from the sheet, so an
// entry must not be used after the sheet or the style has gone.
struct StyleOfKind
{
    wxRichTextStyleDefinition* style;
    const char* prefix;
    const char* kind;
};

// The result keeps the order of the sheet, paragraph styles first, and the messages list their
// findings in that order. Nothing is filtered out, so automatic styles are included despite the
// name; list styles are not, and a caller that needs them has to add them.
std::vector<StyleOfKind> NamedStyles(wxRichTextStyleSheet& sheet, bool boxes)
{
    std::vector<StyleOfKind> styles;
    for (size_t i = 0; i < sheet.GetParagraphStyleCount(); ++i)
        styles.push_back({sheet.GetParagraphStyle(i), "P_", "P"});
    for (size_t i = 0; i < sheet.GetCharacterStyleCount(); ++i)
        styles.push_back({sheet.GetCharacterStyle(i), "C_", "C"});
    if (boxes)
        for (size_t i = 0; i < sheet.GetBoxStyleCount(); ++i)
            styles.push_back({sheet.GetBoxStyle(i), "B_", "B"});
    return styles;
}

// The separator goes in front of each part except the first, so a single part comes back unchanged
// and an empty array gives an empty string.
wxString Join(const wxArrayString& parts, const wxString& separator)
{
    wxString text;
    for (size_t i = 0; i < parts.GetCount(); ++i)
        text << (i ? separator : wxString()) << parts[i];
    return text;
}

// Both the key that CheckBookFonts reads and the target of the link in its messages.
// TurnOffSentence spells the same name out in its text, so a new name has to be entered there as
// well.
const wxString kSpecialFontsSetting = "Special fonts warning";

wxString TurnOffSentence()
{
    return _("You can turn this warning off by disabling 'Special fonts warning' in the advanced settings.");
}

} // namespace

// Callers pass the finished, translated sentence as the text, and the English format with its
// placeholders still unfilled as the untranslated one. When the wording of one changes, the other
// has to follow.
void AddProgramBuildMessage(qbProject& project, int severity, const wxString& text,
                            const wxString& untranslated, const wxString& hint, const wxArrayString& links)
{
    ebEpubError message(severity, wxString());
    message.SetSource(ebEpubError::SourceProgram);
    message.SetText(text, untranslated);
    message.FormatPrefix(kProgramSource);
    message.SetTip(hint);
    for (const wxString& link : links)
        message.AddLink(link);
    project.AddBuildMessage(message);
}

// The sizes are reset in the sheet that is passed, so it should be the copy made for the build,
// and the call has to come before that sheet is written out.
void ClearBoxSizesSetByCustomCSS(wxRichTextStyleSheet& sheet)
{
    for (size_t i = 0; i < sheet.GetBoxStyleCount(); ++i) {
        wxRichTextBoxStyleDefinition* style = sheet.GetBoxStyle(i);
        const wxString custom = CustomCSS(*style, true);
        const wxString properties = style->GetProperties().GetPropertyString("Custom properties");
        if (custom.empty() && properties.empty())
            continue;
        std::set<wxString> names = DeclaredProperties(custom);
        // A property named in both places stays in the set once, so it does not matter which of
        // the two sources sets it.
        names.merge(DeclaredProperties(properties));
        wxTextBoxAttr& box = style->GetStyle().GetTextBoxAttr();
        // Either name clears both values of the pair: custom CSS with nothing but "width: 50%"
        // drops the style's own height as well. Whole names are compared, so "max-width" does not
        // count as "width" here and is left to the next test.
        if (names.count("width") || names.count("height")) {
            box.GetWidth().Reset();
            box.GetHeight().Reset();
        }
        if (names.count("max-width") || names.count("max-height")) {
            box.GetMaxSize().GetWidth().Reset();
            box.GetMaxSize().GetHeight().Reset();
        }
        if (names.count("min-width") || names.count("min-height")) {
            box.GetMinSize().GetWidth().Reset();
            box.GetMinSize().GetHeight().Reset();
        }
    }
}

// The checks below ask for the class of every style of the sheet; with "Optimize style sheet" that
// must not count a style as used by the pages. Names are abbreviated in neither (they give up then).
class UnrecordedClassNames
{
public:
    // Bit 0x2 is off for as long as the object lives, and the destructor restores the full earlier
    // mode on an early return too. The object needs a name in the checking function: an unnamed
    // temporary would end with its own statement and restore the mode before the first class name
    // is asked for.
    UnrecordedClassNames() : m_mode(GetCSSClassNameOptions()) { SetCSSClassNameOptions(m_mode & ~0x2); }
    ~UnrecordedClassNames() { SetCSSClassNameOptions(m_mode); }
    // A copy would restore the mode a second time when it ends, and could so undo a mode set in
    // between.
    UnrecordedClassNames(const UnrecordedClassNames&) = delete;
    UnrecordedClassNames& operator=(const UnrecordedClassNames&) = delete;

private:
    int m_mode;
};

// The option alone is not enough: ChooseClassNameMode also switches abbreviation on for accented
// style names while the option is off, and then just the mode in force shows it.
bool Abbreviated(const qbBuildConfiguration& configuration)
{
    return configuration.GetBool("Abbreviate style names") || (GetCSSClassNameOptions() & 0x1);
}

int ChooseClassNameMode(qbProject& project, const qbBuildConfiguration& configuration,
                        wxRichTextStyleSheet& sheet)
{
    const bool abbreviate = configuration.GetBool("Abbreviate style names");
    // Both options on give 0x3 and "Optimize style sheet" alone gives 0x2, which accented names
    // raise to 0x3 at the end. When the option already asks for abbreviation the search for
    // accents is pointless, hence the early return.
    int mode = (abbreviate ? 0x1 : 0) | (configuration.GetBool("Optimize style sheet") ? 0x2 : 0);
    if (abbreviate)
        return mode;
    wxArrayString accented;
    std::vector<wxRichTextStyleDefinition*> styles;
    for (const StyleOfKind& entry : NamedStyles(sheet, true))
        styles.push_back(entry.style);
    // NamedStyles leaves list styles out, yet an accent in one of their names matters just as
    // much.
    for (size_t i = 0; i < sheet.GetListStyleCount(); ++i)
        styles.push_back(sheet.GetListStyle(i));
    // A name has accents when stripping them changes it: "Café" differs from "Cafe" and is
    // collected, "Body" stays the same and is not. A name shared by a paragraph and a character
    // style is collected twice, so the tip counts styles and not different names.
    for (wxRichTextStyleDefinition* style : styles)
        if (style && style->GetName() != StripAccents(style->GetName()))
            accented.Add(style->GetName());
    if (accented.IsEmpty())
        return mode;
    // The tip quotes the first name and counts the rest: three accented styles give " (and 2
    // others)" after the quoted one, a single style gives nothing.
    const wxString others =
        accented.GetCount() == 1
            ? wxString()
            : " (" + wxString::Format(_("and %d others"), static_cast<int>(accented.GetCount()) - 1) + ")";
    AddProgramBuildMessage(
        project, ebEpubError::Tip,
        wxString::Format(_("the style name \"%s\"%s contains accents, which may cause formatting to be lost."),
                         accented[0], others),
        "the style name \"%s\"%s contains accents, which may cause formatting to be lost.",
        _("Accented style names are not valid CSS. Remove the accents from the style names and also the "
          "content, or switch on 'Abbreviate style names' in your configuration.") +
            " " +
            _("Quobe has automatically abbreviated the style names, so you only need to take action if you "
              "want to stop this tip from showing."),
        wxArrayString(1, MakeConfigurationOptionLink("Abbreviate style names")));
    return mode | 0x1;
}

void CheckCustomCSSClassNames(qbProject& project, const qbBuildConfiguration& configuration,
                              wxRichTextStyleSheet& sheet, const wxRichTextHTMLAdvHandler& writer)
{
    if (!qbBuildHost::Get().GetAdvancedSettingBool("CSS syntax warning") || Abbreviated(configuration))
        return;
    const UnrecordedClassNames unrecorded;
    wxArrayString problems;
    wxArrayString links;
    for (const StyleOfKind& entry : NamedStyles(sheet, true)) {
        wxString custom = CustomCSS(*entry.style, false);
        custom.Trim(false);
        // In a media rule the first brace follows the condition and not a selector, so
        // FirstClassSelector would look in the wrong place; such CSS is passed over.
        if (custom.empty() || custom.StartsWith("@media"))
            continue;
        const wxString found = FirstClassSelector(custom);
        const wxString expected = "." + writer.MakeCSSClassName(entry.style->GetName(), entry.prefix);
        // CSS without a class selector passes. The comparison heeds case: where the writer would
        // give ".P_Body", a rule for ".P_body" is listed as a problem. Just the first class
        // selector is looked at, not those of later rules.
        if (found.empty() || found == expected)
            continue;
        problems.Add(wxString::Format(_("the CSS name for %s should be %s, not %s"), entry.style->GetName(),
                                      expected, found));
        links.Add(MakeEditStyleLink(entry.style->GetName(), entry.kind));
    }
    if (problems.IsEmpty())
        return;
    links.Add(MakeAdvancedSettingLink("CSS syntax warning"));
    AddProgramBuildMessage(
        project, ebEpubError::Warning,
        wxString::Format(_("invalid CSS style names found in custom CSS: %s."), Join(problems, "; ")),
        "invalid CSS style names found in custom CSS: %s.",
        _("Your CSS is badly formed - the CSS name does not match the CSS that Quobe will generate. "
          "Determine "
          "the correct naming convention by making a copy of your custom CSS, turning off Custom CSS, "
          "closing "
          "the style dialog, and editing the style again."),
        links);
}

void CheckAutomaticStyleClashes(qbProject& project, const qbBuildConfiguration& configuration,
                                wxRichTextStyleSheet& sheet, const wxRichTextHTMLAdvHandler& writer)
{
    if (Abbreviated(configuration))
        return;
    const UnrecordedClassNames unrecorded;
    // The two kinds are compared apart because their prefixes differ: a class that starts with
    // "P_" cannot meet one that starts with "C_".
    for (const bool paragraphs : {true, false}) {
        const char* prefix = paragraphs ? "P_" : "C_";
        const size_t count = paragraphs ? sheet.GetParagraphStyleCount() : sheet.GetCharacterStyleCount();
        // Without the casts the two branches would have different pointer types, neither of which
        // converts to the other, and the conditional would not compile.
        auto styleAt = [&](size_t i) -> wxRichTextStyleDefinition* {
            return paragraphs ? static_cast<wxRichTextStyleDefinition*>(sheet.GetParagraphStyle(i))
                              : static_cast<wxRichTextStyleDefinition*>(sheet.GetCharacterStyle(i));
        };
        // All named styles have to be in the map before the second pass, since an automatic style
        // may stand ahead of the named one it clashes with. When two named styles share a class,
        // emplace keeps the first, and that is the one a message quotes.
        std::map<wxString, wxString> named;
        for (size_t i = 0; i < count; ++i)
            if (!IsAutomaticStyleName(styleAt(i)->GetName()))
                named.emplace(writer.MakeCSSClassName(styleAt(i)->GetName(), prefix), styleAt(i)->GetName());
        for (size_t i = 0; i < count; ++i) {
            const wxString name = styleAt(i)->GetName();
            if (!IsAutomaticStyleName(name))
                continue;
            const wxString className = writer.MakeCSSClassName(name, prefix);
            const auto clash = named.find(className);
            if (clash == named.end())
                continue;
            wxArrayString links;
            links.Add(MakeConfigurationOptionLink("Abbreviate style names"));
            AddProgramBuildMessage(
                project, ebEpubError::Error,
                wxString::Format(
                    _("the automatic style '%s' clashes with the named style '%s' because they are "
                      "both converted to the HTML style name '%s'."),
                    name, clash->second, className),
                "the automatic style '%s' clashes with the named style '%s' because they are both converted "
                "to "
                "the HTML style name '%s'.",
                WithArticle(
                    _("Because an Epub or HTML file was imported into Quobe, an automatic style clashed "
                      "with a named style when converted to the HTML name format. You can fix this by "
                      "enabling 'Abbreviate style names' in your configurations. Also, reducing direct "
                      "formatting and cleaning up your styles in Quobe can help prevent this."),
                    "KB0376"),
                links);
        }
    }
}

// The font names come from what the build has recorded so far, so the section pages must exist
// before this runs; called earlier, it would miss fonts without a sign.
void CheckBookFonts(qbProject& project, const qbBuildConfiguration& configuration,
                    const wxRichTextHTMLAdvHandler& writer)
{
    if (!qbBuildHost::Get().GetAdvancedSettingBool(kSpecialFontsSetting))
        return;
    // Sorted, so that the messages come in the same order in every build.
    std::map<wxString, wxString> fonts;
    for (const auto& entry : project.GetBuildState().m_contentFontNames)
        fonts.emplace(entry.first, writer.GetGenericFontFamily(entry.first));
    std::vector<wxString> monospace;
    for (const auto& [name, generic] : fonts)
        if (generic == "monospace")
            monospace.push_back(name);
    // With embedding on, the faces found in m_usedFontNames leave the list, so the Kindle warning
    // names just the monospace faces that remain. A face that is not in the list makes remove
    // return the end, and erase then does nothing.
    if (configuration.GetBool("Embed fonts"))
        for (const auto& entry : project.GetBuildState().m_usedFontNames)
            monospace.erase(std::remove(monospace.begin(), monospace.end(), entry.first), monospace.end());

    const bool genericNames = configuration.GetBool("Generate generic font names");
    const bool fontNames = configuration.GetBool("Generate font names");
    const bool stylesWithNames = !configuration.GetString("Styles with font names").empty();
    const bool stylesWithGeneric = !configuration.GetString("Styles with generic font names").empty();
    // One of the five settings is enough to silence this warning for all fonts; a list of styles
    // counts as set as soon as it is not empty.
    if (!configuration.GetBool("Embed fonts") && !genericNames && !fontNames && !stylesWithNames &&
        !stylesWithGeneric) {
        for (const auto& [name, generic] : fonts) {
            if (generic == "monospace" || name == kStandardBodyFontFace)
                continue;
            wxArrayString links;
            for (const char* option : {"Generate font names", "Generate generic font names",
                                       "Styles with font names", "Styles with generic font names"})
                links.Add(MakeConfigurationOptionLink(option));
            const wxString wizard = MakeCommandLink(kEmbeddedFontWizardCommand, "Embed Fonts");
            if (!wizard.empty())
                links.Add(wizard);
            links.Add(MakeAdvancedSettingLink(kSpecialFontsSetting));
            // A face the writer cannot place in a family is still a special font.
            const wxString family = generic.empty() ? wxString(_("special")) : generic;
            AddProgramBuildMessage(
                project, ebEpubError::Warning,
                wxString::Format(_("a %s font (%s) has been used but will not be shown in the ebook."),
                                 family, name),
                "a %s font (%s) has been used but will not be shown in the ebook.",
                WithArticle(
                    _("Your configuration has no options for specifying that font names should be "
                      "output to your ebook, so no content will be formatted with this font. If most of "
                      "your book is written with this font, then it is better if you leave the project "
                      "settings as they are so that the user will be able to choose their favourite "
                      "font. But for specific purposes, such as code listings or letters, you may want "
                      "to consider ways to output this font.") +
                        " " + TurnOffSentence(),
                    "KB0082"),
                links);
        }
    }
    // At least one of the four font-name settings must be on here, while the warnings above need
    // all of them off, so a build gets one kind of warning or the other but not both.
    if (configuration.IsKindleTarget() &&
        (genericNames || fontNames || stylesWithNames || stylesWithGeneric) && !monospace.empty()) {
        wxArrayString names;
        for (const wxString& name : monospace)
            names.Add(name);
        wxArrayString links;
        links.Add(MakeAdvancedSettingLink(kSpecialFontsSetting));
        AddProgramBuildMessage(
            project, ebEpubError::Warning,
            wxString::Format(
                _("monospace fonts (%s) may not work with Kindle enhanced typesetting without font "
                  "embedding."),
                Join(names, ", ")),
            "monospace fonts (%s) may not work with Kindle enhanced typesetting without font embedding.",
            WithArticle(
                _("Kindle enhanced typesetting may not choose a built-in monospace font even when the "
                  "generic font name 'monospace' is used. Consider embedding a monospace font to work "
                  "around this problem.") +
                    " " + TurnOffSentence(),
                "KB0368"),
            links);
    }
}
