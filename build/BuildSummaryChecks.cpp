/*
 * Turns the counts a build has gathered, together with the configuration, into tips and warnings
 * that carry a hint and links to the place to change. The three reports are independent of each
 * other and send their messages through one helper. The formatting and font reports read the
 * project's build state, so they give useful results only once the content has been counted there.
 * The fixed layout report looks at configuration options alone. Advanced settings supply
 * thresholds or switch single checks off.
 */
#include "build/BuildSummaryChecks.h"
#include "build/prepare/LocatedMessage.h"

#include "build/qbBookGeneration.h"
#include "documents/qbFontDocument.h"
#include "framework/tsRootDocument.h"
#include "foundation/StringHelpers.h"
#include "project/MessageLinks.h"
#include "project/ebEpubError.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbBuildState.h"
#include "project/qbProject.h"
#include "richtextutils/AttributeRecords.h"

#include <wx/intl.h>
#include <wx/richtext/richtextbuffer.h>

#include <utility>
#include <vector>

namespace {

// These numbers go unchanged into the message links, so they have to agree with the program's own
// command and help topic ids.
const int kFormattingCleanupCommand = 1266;
const int kStyleSheetsTopic = 1005;
const int kEmbeddedFontsTopic = 1033;
const int kFixedLayoutTopic = 1045;

wxString StyleSheetsHelp()
{
    return MakeHelpTopicLink(_("All about style sheets"), kStyleSheetsTopic);
}

wxString CleanupLink()
{
    return MakeCommandLink(kFormattingCleanupCommand, "Formatting Cleanup");
}

wxString FixedLayoutHelp()
{
    return MakeHelpTopicLink(_("Creating fixed layout ebooks"), kFixedLayoutTopic);
}

// The text is what the user reads, translated and with its values filled in. The key text is the
// untranslated wording without values, so it stays the same whatever the language or the numbers.
// A document id of -1 ties the message to no document.
void Add(qbProject& project, int severity, const wxString& text, const wxString& keyText, const wxString& hint,
         std::initializer_list<wxString> links, int documentId = -1)
{
    AddProgramMessage(project, severity, text, keyText, hint, links, documentId);
}

// Shared by the paragraph tip and the three text span tips, which all use the same threshold
// setting. Their tests ask for a percentage strictly above it, so a paragraph share, which cannot
// pass 100, is silenced by a threshold of 100 already.
wxString DirectFormattingAdvice()
{
    return WithSeeAlso(
        _("It is better to apply named styles to paragraphs and spans of text, rather than apply formatting (such as "
          "alignment, font, and so on) to each individual paragraph or span of text. You can recognise direct "
          "formatting by the plus ('+') symbol in the style name. \nSome direct formatting (fonts, text size and "
          "colour) can be cleaned up for the whole project using the Formatting Cleanup command on the Format | "
          "Book menu. \nYou can turn this warning off by setting 'Direct formatting warning threshold' to greater "
          "than 100 percent in advanced settings."),
        "KB0246");
}

// Takes a copy, so the caller's name is unchanged. Only space characters go; upper and lower case
// still count in a later comparison.
wxString WithoutSpaces(wxString text)
{
    text.Replace(" ", wxString());
    return text;
}

} // namespace

// Each check stands alone, so one book can get several of these messages. A percentage is worked
// out only after its divisor has been tested to be at least 1, which keeps an empty project from
// dividing by zero.
void ReportFormattingStatistics(qbProject& project, const qbBuildConfiguration& configuration, bool fixedLayout)
{
    qbBuildHost& host = qbBuildHost::Get();
    const qbBuildState& state = project.GetBuildState();

    // This threshold is a number of paragraphs, not a percentage, and reaching it is enough: at
    // 20, a book with 20 blank paragraphs gets the tip and one with 19 does not.
    const long blankThreshold = host.GetAdvancedSettingLong("Blank paragraphs warning threshold", 20);
    if (state.m_blankParagraphs >= blankThreshold) {
        // wxTRANSLATE only marks the text for the translation catalogue and leaves it in English;
        // wxGetTranslation looks it up when the message is made. That way the same literal can
        // serve as the key text.
        const char* format = wxTRANSLATE("this project has %d blank paragraphs.");
        Add(project, ebEpubError::Tip, wxString::Format(wxGetTranslation(format), state.m_blankParagraphs), format,
            WithSeeAlso(_("Blank paragraphs are not reliable for specifying space; it is better to specify "
                      "after-paragraph and before-paragraph spacing in your styles. You can turn this warning off by "
                      "specifying a large number in the advanced setting 'Blank paragraphs warning threshold', or "
                      "you can see where all the blank paragraphs are by setting the value to 1. You can use "
                      "Formatting Cleanup to remove blank paragraphs or replace them with appropriate styles."),
                    "KB0239"),
            {CleanupLink(), MakeAdvancedSettingLink("Blank paragraphs warning threshold"), StyleSheetsHelp()});
    }

    const long directThreshold = host.GetAdvancedSettingLong("Direct formatting warning threshold", 50);
    // The total is the sum of two separate counts, so a directly formatted paragraph must not be
    // counted as styled too. With 30 direct and 20 styled the total is 50 and the share 60.0
    // percent, which is above a threshold of 50.
    const int paragraphs = state.m_directlyFormattedParagraphs + state.m_styledParagraphs;
    if (state.m_directlyFormattedParagraphs >= 1 && paragraphs >= 1) {
        const double percent = 100.0 * state.m_directlyFormattedParagraphs / paragraphs;
        if (percent > directThreshold) {
            const char* format = wxTRANSLATE("%d (%.1f%%) of the paragraphs in this project were directly formatted.");
            Add(project, ebEpubError::Tip,
                wxString::Format(wxGetTranslation(format), state.m_directlyFormattedParagraphs, percent), format,
                DirectFormattingAdvice(),
                {MakeFindParagraphStyleLink("* + *"), MakeAdvancedSettingLink("Direct formatting warning threshold"),
                 StyleSheetsHelp()});
        }
    }
    const int spans = state.m_textSpans;
    // The format must take a whole number and then a percentage, in that order. With a threshold
    // of 50, 120 of 200 spans give 60.0 percent and a tip, while 100 of 200 give exactly 50 and
    // none. The first link differs from tip to tip because it searches for the kind of formatting
    // that was counted.
    auto spanTip = [&](int counted, const char* format, const wxString& firstLink) {
        if (counted < 1 || spans < 1)
            return;
        const double percent = 100.0 * counted / spans;
        if (percent <= directThreshold)
            return;
        Add(project, ebEpubError::Tip, wxString::Format(wxGetTranslation(format), counted, percent), format,
            DirectFormattingAdvice(),
            {firstLink, CleanupLink(), MakeAdvancedSettingLink("Direct formatting warning threshold"),
             StyleSheetsHelp()});
    };
    // Direct formatting shows as a plus sign in the style name, so this search pattern finds the
    // spans by name. The next two tips search by attribute instead, since a plus sign does not
    // tell font from size.
    spanTip(state.m_directlyFormattedSpans,
            wxTRANSLATE("%d (%.1f%%) of the text spans in this project were directly formatted."),
            MakeFindCharacterStyleLink("* + *"));
    spanTip(state.m_spansWithDirectFont,
            wxTRANSLATE("%d (%.1f%%) of the text spans in this project had a directly applied font name."),
            MakeFindParagraphAttributesLink(wxTEXT_ATTR_FONT_FACE));
    spanTip(state.m_spansWithDirectSize,
            wxTRANSLATE("%d (%.1f%%) of the text spans in this project had a directly applied text size."),
            MakeFindParagraphAttributesLink(wxTEXT_ATTR_FONT_SIZE));

    // No threshold applies here: a single span sized in points is enough for the warning. With 5
    // spans in points and 195 in pixels out of 200, it reads 5 (2.5%) and 195 (97.5%). Spans
    // counted as neither are in the total only, so the two shares need not add up to 100.
    if (fixedLayout) {
        if (state.m_spansSizedInPoints >= 1 && spans >= 1) {
            const double points = 100.0 * state.m_spansSizedInPoints / spans;
            const double pixels = 100.0 * state.m_spansSizedInPixels / spans;
            const char* format = wxTRANSLATE("%d (%.1f%%) of the text spans in this fixed layout project had a text "
                                             "size expressed in points, %d (%.1f%%) in pixels.");
            Add(project, ebEpubError::Warning,
                wxString::Format(wxGetTranslation(format), state.m_spansSizedInPoints, points,
                                 state.m_spansSizedInPixels, pixels),
                format,
                WithSeeAlso(_("In a fixed layout project, you must specify text size in pixels, not points, so that the "
                          "text is proportional to the page size. Check your paragraph styles as well as any direct "
                          "formatting."),
                        "KB0357"),
                {MakeFindParagraphAttributesLink(wxTEXT_ATTR_FONT_SIZE), CleanupLink(), FixedLayoutHelp()});
        }
    } else if (spans >= 1) {
        // This check is left out for fixed layout, where sizes belong in pixels.
        const long sizeThreshold = host.GetAdvancedSettingLong("Non-standard text size warning threshold", 50);
        // The build state counts the spans that do have the standard size, so the share reported
        // is what remains. With 80 standard spans out of 200, it is 100 - 40 = 60 percent, and the
        // message names 200 - 80 = 120 spans.
        const double percent = 100.0 - 100.0 * state.m_spansOfStandardSize / spans;
        if (percent > sizeThreshold) {
            const char* format = wxTRANSLATE("%d (%.1f%%) of the text spans in this project had a non-standard text size.");
            Add(project, ebEpubError::Tip,
                wxString::Format(wxGetTranslation(format), spans - state.m_spansOfStandardSize, percent), format,
                WithSeeAlso(_("Quobe takes 12pt to be the normal body text size. For the best reading experience, use "
                          "12pt for the bulk of your book. Adjust when this tip is shown using the advanced setting "
                          "'Non-standard text size warning threshold'."),
                        "KB0248"),
                {MakeFindParagraphAttributesLink(wxTEXT_ATTR_FONT_SIZE), CleanupLink(),
                 MakeAdvancedSettingLink("Non-standard text size warning threshold"), StyleSheetsHelp()});
        }
    }

    // Line spacing matters for these outputs only, so a build that makes none of them gets no tip.
    const bool htmlFamily = configuration.GetGenerateEpub() || configuration.GetGenerateKindle() ||
                            configuration.GetGenerateHTML() || configuration.IsFormatEnabled("chm");
    // The configuration must also be set to write line spacing, because the tip's quick solution
    // is to turn that option off. There is no percentage threshold: one paragraph with line
    // spacing is enough, and the advanced setting is a plain switch.
    if (host.GetAdvancedSettingBool("Line spacing warning") && state.m_lineSpacedParagraphs >= 1 && htmlFamily &&
        configuration.GetBool("Generate line spacing") && paragraphs >= 1) {
        const double percent = 100.0 * state.m_lineSpacedParagraphs / paragraphs;
        const char* format = wxTRANSLATE("%d (%.1f%%) of the paragraphs in this project had line spacing.");
        // When no style was recorded for the line spacing, an empty string stands in for the first
        // link, so the links handed to Add can include empty ones.
        Add(project, ebEpubError::Tip,
            wxString::Format(wxGetTranslation(format), state.m_lineSpacedParagraphs, percent), format,
            WithSeeAlso(_("Line spacing is best avoided, to allow book viewer software and your customers to choose the "
                      "best spacing. You can turn this tip off via the advanced setting 'Line spacing warning'.") +
                        " " +
                        _("A quick solution is to turn line spacing off via the configuration option 'Generate line "
                          "spacing'."),
                    "KB0245"),
            {state.m_lineSpacingStyle.empty() ? wxString() : MakeEditStyleLink(state.m_lineSpacingStyle, "P"),
             MakeFindParagraphAttributesLink(wxTEXT_ATTR_LINE_SPACING),
             MakeConfigurationOptionLink("Generate line spacing"), MakeAdvancedSettingLink("Line spacing warning"),
             StyleSheetsHelp()});
    }
}

// Checks the output formats first, then whether each embedded family is used by the book, and last
// whether the families are installed on this computer. Turning off either font embedding or the
// advanced setting silences all of it.
void ReportEmbeddedFonts(qbProject& project, const qbBuildConfiguration& configuration)
{
    qbBuildHost& host = qbBuildHost::Get();
    if (!configuration.GetBool("Embed fonts") || !host.GetAdvancedSettingBool("Embedded fonts warning"))
        return;
    const wxString help = MakeHelpTopicLink(_("Working with embedded fonts"), kEmbeddedFontsTopic);
    const wxString setting = MakeAdvancedSettingLink("Embedded fonts warning");
    if (configuration.IsFormatEnabled("odt"))
        Add(project, ebEpubError::Warning, _("font embedding specified for an OpenDocument file."),
            "font embedding specified for an OpenDocument file.",
            WithSeeAlso(_("Unfortunately, fonts cannot be embedded in an ODT file. You need to install the font in your "
                      "operating system before using it within a word processor. However, when exporting to PDF "
                      "from your word processor, the fonts will be embedded."),
                    "KB0353"),
            {setting, help});
    // The OpenDocument warning comes before this return so that a build making only that format
    // still gets it. The checks below are for outputs that can carry the fonts.
    if (!configuration.GetGenerateEpub() && !configuration.GetGenerateKindle() && !configuration.GetGenerateHTML())
        return;
    if (configuration.GetString("Obfuscate fonts") != "(none)" && configuration.IsKindleTarget())
        Add(project, ebEpubError::Warning, _("font obfuscation was used when generating a Kindle file."),
            "font obfuscation was used when generating a Kindle file.",
            WithSeeAlso(_("Kindle does not currently support obfuscated embedded fonts, so they will not be used. Kindle "
                      "books purchased from Amazon are encrypted anyway."),
                    "KB0352"),
            {setting, help});

    // Only the keys, the font names used in the content, matter here. They are tested with count,
    // because the map's index operator would add each name that is asked for.
    wxStringToStringHashMap& faces = project.GetBuildState().m_contentFontNames;
    std::vector<std::pair<wxString, wxString>> substitutions;
    // Flattens the option into pairs of one source and one target. For example, "A: B, C; D: E"
    // gives A with B, A with C, and D with E.
    for (const wxString& item : TokenizeTrimmed(configuration.GetString("Font substitutions"), ";")) {
        // The first colon separates the source from its targets. An item without one names no
        // target and is skipped.
        const int colon = item.Find(':');
        if (colon == wxNOT_FOUND)
            continue;
        wxString source = item.Left(colon);
        source.Trim(true).Trim(false);
        for (const wxString& target : TokenizeTrimmed(item.Mid(colon + 1), ","))
            substitutions.emplace_back(source, target);
    }
    tsDocumentList documents;
    project.FindDocumentsOfClass(documents, wxCLASSINFO(qbFontDocument), project.GetProjectRoot());
    wxArrayString handled;
    for (tsDocument* document : documents) {
        // The cast relies on the search above having asked for this class only.
        auto* font = static_cast<qbFontDocument*>(document);
        const qbFontDocumentProperties& properties = font->GetProperties();
        const wxString family = properties.GetFamily();
        // A family is judged once, by its first embedded document, so separate files for bold and
        // italic do not repeat the message. Documents that are not embedded are passed over and do
        // not use up the family's turn.
        if (!properties.GetEmbed() || handled.Index(family, true) != wxNOT_FOUND)
            continue;
        // Added before the test for use, so the installation check at the end covers the used
        // families as well as the unused ones.
        handled.Add(family);
        bool referenced = !family.empty() && faces.count(family) > 0;
        wxString unusedSource;
        // A family also counts as used when a substitution leads to it from a font the content
        // uses. If A is replaced by B and the content uses A, then B is referenced. If the content
        // does not use A, A is kept for the hint; with several such sources, the last one is
        // named.
        for (const auto& [source, target] : substitutions) {
            if (referenced || target != family)
                continue;
            if (faces.count(source))
                referenced = true;
            else
                unusedSource = source;
        }
        if (referenced)
            continue;
        wxString hint = _("You may need to edit the 'Font substitutions' configuration option to translate font names "
                          "used in your project into the names of your embedded fonts. Ignore this message if you "
                          "have used the font name in custom CSS.");
        // No unused source was found to blame, so look for names that differ only in their spaces.
        // "My Font" and "MyFont" both become "MyFont" and match, whether the other name comes from
        // the content or is the target of a substitution.
        if (unusedSource.empty()) {
            const wxString squeezed = WithoutSpaces(family);
            bool onlySpaces = false;
            for (const auto& entry : faces)
                onlySpaces = onlySpaces || WithoutSpaces(entry.first) == squeezed;
            for (const auto& pair : substitutions)
                onlySpaces = onlySpaces || WithoutSpaces(pair.second) == squeezed;
            if (onlySpaces)
                hint += " " + _("Please note that only spaces differentiate this font name from fonts used in the "
                                "content or font substitutions. Spaces are significant.");
        } else {
            hint += " " + wxString::Format(_("The font name '%s' in your font substitutions was not used by styles in "
                                             "your project - please check the spelling."),
                                           unusedSource);
        }
        // The font document's id goes along with the message, and the first link opens that
        // document; for a family with several files it is the first embedded one.
        const char* format = wxTRANSLATE("the embedded font %s was not referenced in your book.");
        Add(project, ebEpubError::Warning, wxString::Format(wxGetTranslation(format), family), format,
            WithSeeAlso(hint, "KB0084"),
            {MakeShowDocumentLink(&project, font->GetId()), MakeConfigurationOptionLink("Font substitutions"),
             setting, help},
            font->GetId());
    }
    // Without any embedded family the list of installed fonts is not needed.
    if (handled.empty())
        return;
    const wxArrayString& installed = GetInstalledFontNames();
    wxArrayString missing;
    // Names are compared exactly, including case. All missing families are gathered first so that
    // they share one tip.
    for (const wxString& family : handled)
        if (installed.Index(family, true) == wxNOT_FOUND)
            missing.Add(family);
    if (missing.empty())
        return;
    const char* format = wxTRANSLATE("the following embedded fonts were not installed in your operating system and "
                                     "may not appear in the Quobe editor: %s");
    Add(project, ebEpubError::Tip, wxString::Format(wxGetTranslation(format), JoinStrings(missing, ", ")), format,
        WithSeeAlso(_("If the Quobe editor does not show an embedded font, it may be because you have not installed it "
                  "in your operating system, or because the embedded font family name does not match the font name "
                  "used in the editor. It will not affect your ebook, but you might like to make the names match by "
                  "editing your font documents."),
                "KB0266"),
        {setting, help});
}

// Nothing here tests whether the book has a fixed layout, so the caller must use it for such books
// only. The lock is put into lower case before it is compared, while the pages per spread must
// match exactly.
void ReportFixedLayoutSettings(qbProject& project, const qbBuildConfiguration& configuration)
{
    const wxString perSpread = configuration.GetString("Pages per spread");
    const wxString lock = configuration.GetString("Orientation lock").Lower();
    const wxString widthText = configuration.GetString("Page width");
    const wxString heightText = configuration.GetString("Page height");
    long width = 0;
    long height = 0;
    // Text that is not a whole number, such as "600px", counts as 0, whatever ToLong may have left
    // in the variable.
    if (!widthText.ToLong(&width))
        width = 0;
    if (!heightText.ToLong(&height))
        height = 0;
    // Both sizes must be filled in, and only a width smaller than the height counts as portrait. A
    // page of 600 by 800 is reported; with the width doubled to 1200 it is not, and neither is a
    // square page.
    if (perSpread == "One" && lock == "landscape" && !widthText.empty() && !heightText.empty() && width < height) {
        const char* format = wxTRANSLATE(
            "you specified landscape orientation and one page per spread in this configuration, but the page width "
            "and height specified in the configuration has a portrait orientation (%dx%d). You may need to double "
            "the 'Page width' setting in your configuration.");
        // The values are long but the format uses %d, so they are passed as int to match it.
        Add(project, ebEpubError::Warning, wxString::Format(wxGetTranslation(format), int(width), int(height)),
            format, wxString(),
            {MakeConfigurationOptionLink("Page width"), MakeConfigurationOptionLink("Orientation lock"),
             MakeConfigurationOptionLink("Pages per spread"), FixedLayoutHelp()});
    }
    const bool kindle = configuration.IsKindleTarget();
    // This needs "Two" where the check above needs "One", so a configuration can get only one of
    // these two messages.
    if (kindle && perSpread == "Two" && lock == "landscape") {
        const char* text =
            wxTRANSLATE("you specified landscape orientation and two pages per spread in this configuration, but "
                        "Kindle needs a landscape-locked book to have a single page per double-page spread. Set "
                        "'Orientation lock' to (none) or 'Pages per spread' to One.");
        Add(project, ebEpubError::Warning, wxGetTranslation(text), text, wxString(),
            {MakeConfigurationOptionLink("Orientation lock"), MakeConfigurationOptionLink("Pages per spread"),
             FixedLayoutHelp()});
    }
    // A Kindle target is exempt from the version advice even when the configuration also generates
    // an Epub.
    if (configuration.GetGenerateEpub() && !kindle && configuration.GetEpubVersionNumber() < 3) {
        const char* text =
            wxTRANSLATE("for fixed layout books, set Epub version to 3 in your configuration for maximum compatibility.");
        Add(project, ebEpubError::Warning, wxGetTranslation(text), text, wxString(),
            {MakeConfigurationOptionLink("Epub version"), FixedLayoutHelp()});
    }
}
