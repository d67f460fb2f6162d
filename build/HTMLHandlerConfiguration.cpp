/*
 * Translates a build configuration and its project into the settings of an HTML writer, so that
 * one handler class can serve different kinds of output. ConfigureHTMLHandler does most of the
 * work and accepts a null project or configuration, falling back to fixed defaults. The builder's
 * ConfigureHTMLWriter calls it first, then adds font lists and the image registry, and finally
 * updates state outside the writer that object templates read later. That outer state belongs to
 * no single writer, so the configuration applied last is the one in force while pages are written.
 */
#include "build/HTMLHandlerConfiguration.h"
#include "documents/ProjectFontNames.h"
#include "build/qbBookBuilder.h"

#include "build/qbBookGeneration.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "richtextutils/templates/wxRichTextHTMLObjectTemplate.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/tokenzr.h>

namespace {

// Takes its argument by value because Trim changes the string in place. The whole trimmed text
// must be a number: " 12 " gives 12, while "12px" and an empty string both give 0, so callers
// cannot tell a bad entry from a real zero.
int ToInt(wxString text)
{
    long value = 0;
    return text.Trim(true).Trim(false).ToLong(&value) ? static_cast<int>(value) : 0;
}

// With a separator such as a comma the tokenizer also returns empty tokens, and these are dropped
// after trimming: "a, ,b" gives two items, "a" and "b". An item's position in the result can
// therefore differ from its position in the text.
wxArrayString SplitTrimmed(const wxString& text, const wxString& separators)
{
    wxArrayString items;
    wxStringTokenizer tokens(text, separators);
    while (tokens.HasMoreTokens()) {
        const wxString item = tokens.GetNextToken().Trim(true).Trim(false);
        if (!item.empty())
            items.Add(item);
    }
    return items;
}

// "Default" -1, "None" 0, else the number.
int WidowOrphan(const wxString& value)
{
    if (value.empty() || value == "Default")
        return -1;
    if (value == "None")
        return 0;
    // Text that is neither a keyword nor a number ends up as 0, the same result as "None".
    return ToInt(value);
}

} // namespace

// Fills the handler from top to bottom, collecting option bits in a local variable that is handed
// over once near the end. A null configuration gives Epub 2 style XHTML at HTML level 4 with
// images saved to files; a null project skips the scale factors, section mappings, embedded fonts
// and book language.
void ConfigureHTMLHandler(qbProject* project, const qbBuildConfiguration* configuration,
                          wxRichTextHTMLAdvHandler& handler, const wxString& fontSizeMapping)
{
    const bool epubOrKindle =
        !configuration || configuration->GetGenerateEpub() || configuration->GetGenerateKindle();
    // The version is stored times one hundred, so version 3 becomes 300, which is the value the
    // section mapping test further down compares against. Output that is neither Epub nor Kindle
    // gets 0 and so fails that test too.
    handler.m_epubVersion =
        !configuration ? 200 : (epubOrKindle ? configuration->GetEpubVersionNumber() * 100 : 0);
    if (configuration)
        handler.SetEncoding(configuration->GetContentEncoding());

    const wxArrayString sizes = SplitTrimmed(fontSizeMapping, ",");
    // The mapping is replaced only by a list of exactly seven entries. Any other count leaves the
    // handler's own mapping in place, and since blank entries are dropped before counting, "8,,10"
    // counts as two.
    if (sizes.GetCount() == 7) {
        wxArrayInt mapping;
        for (const wxString& size : sizes)
            mapping.Add(ToInt(size));
        handler.SetFontSizeMapping(mapping);
    }

    int flags = wxRICHTEXT_HANDLER_NO_HEADER_FOOTER | wxRICHTEXT_HANDLER_HTML_BOOK_BUILD;
    const wxString htmlVersion = configuration ? configuration->GetEffectiveHTMLVersion() : wxString("4");
    if (htmlVersion == "Simple") {
        handler.SetHTMLLevel(0);
    } else {
        // A version that is not a positive number falls back to 4, so "5" gives level 5 and an
        // empty string gives level 4. Only the "Simple" branch above leaves out strict markup and
        // CSS.
        handler.SetHTMLLevel(ToInt(htmlVersion) > 0 ? ToInt(htmlVersion) : 4);
        flags |= wxRICHTEXT_HANDLER_HTML_STRICT | wxRICHTEXT_HANDLER_USE_CSS;
    }
    handler.m_xhtml = !configuration || configuration->GetEffectiveUseXHTML() == "yes";
    handler.m_markSelectorUse = true;
    handler.SetSpecialObjectTemplates(wxRichTextSpecialObjectTemplates::GetCurrent());
    handler.m_lineEnding = 1;
    if (project) {
        const ebEpubOptions& epubOptions = project->GetProjectData().m_epubOptions;
        handler.m_emsPerMM = epubOptions.m_emMMScaleFactor;
        handler.m_pointsPerEm = epubOptions.m_emPointScaleFactor;
        // Without the custom setting the handler keeps the resolution it already had.
        if (epubOptions.m_useCustomPPI)
            handler.m_pixelsPerInch = epubOptions.m_customPPI;
    }

    if (configuration) {
        const qbBuildConfiguration& options = *configuration;
        handler.m_relaxedHTMLLevel = options.GetBool("Relaxed HTML") ? 4 : -1;
        // Exactly one of the two image storage bits is set here; the branch for a missing
        // configuration sets the file one itself.
        flags |= options.GetBool("Inline images") ? wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_BASE64
                                                  : wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_FILES;
        if (options.GetGenerateMP3())
            flags |= wxRICHTEXT_HANDLER_HTML_SPEECH;
        if (options.IsFormatEnabled("dtb"))
            flags |= wxRICHTEXT_HANDLER_HTML_DAISY;
        handler.m_emulateSmallCaps = options.GetBool("Emulate small caps");
        handler.m_superscriptCSS = options.GetString("Superscript CSS");
        handler.m_subscriptCSS = options.GetString("Subscript CSS");
        handler.m_bodyCSS = options.GetString("Body CSS");
        handler.SetFontSizeAdjustment(ToInt(options.GetString("Font size adjustment")));
        handler.SetConvertHorizontalBar(options.GetBool("Convert horizontal bar to em dash"));
        handler.SetConvertNonBreakingHyphen(options.GetBool("Convert non-breaking hyphen to hyphen"));
        handler.SetUseDivTag(options.GetBool("Use div tag"));
        handler.SetAddThinSpaces(options.GetBool("Add thin spaces around punctuation"));
        // An empty entity is not passed on, so the handler's existing one stays in use.
        if (!options.GetString("Thin space entity").empty())
            handler.SetThinSpaceEntity(options.GetString("Thin space entity"));
        handler.m_tableHeadersAndFooters = options.GetBool("Table headers and footers");
        // The FindOption tests in this block separate an option that is absent from one that is
        // set to zero or off. When it is absent the handler's own default must survive, so the
        // member is not touched at all.
        if (options.FindOption("Maximum box words for inline-block"))
            handler.m_maxBoxWordsForInlineBlock =
                static_cast<int>(options.GetLong("Maximum box words for inline-block"));
        handler.m_avoidBreaksInTables = options.GetBool("Avoid breaks in tables");
        handler.m_emulateBoxesUsingTables = options.GetBool("Emulate boxes using tables");
        if (options.FindOption("Use minimum size for cells"))
            handler.m_useMinimumSizeForCells = options.GetBool("Use minimum size for cells");
        handler.m_rtl = options.GetRTLDirection();
        handler.SetUseSVGImages(options.GetBool("Use SVG images"));
        handler.SetUseDefaultListIndentation(options.GetBool("Use default list indentation"));
        if (!options.GetString("Heading style prefix").empty())
            handler.SetHeadingStylePrefix(options.GetString("Heading style prefix"));
        const int bulletWidth = options.GetBulletWidthValue();
        // Zero or a negative width counts as unset and becomes 50.
        handler.SetBulletWidth(bulletWidth > 0 ? bulletWidth : 50);
        if (options.FindOption("Generate generic font names"))
            handler.m_generateGenericFontNames = options.GetBool("Generate generic font names");
        handler.m_fontNameStyles = options.GetString("Styles with font names");
        handler.m_genericFontNameStyles = options.GetString("Styles with generic font names");
        handler.SetNoHyphenationStyles(options.GetString("Styles suppressing hyphenation"));
        handler.SetNoPageBreakAfterStyles(options.GetString("Styles suppressing page break after"));
        handler.SetNoPageBreakBeforeStyles(options.GetString("Styles suppressing page break before"));
        // The defaults go in first and are replaced only if the configuration holds the option. An
        // option that is present but empty still replaces them, which lets a configuration turn
        // verbatim styles off.
        handler.SetVerbatimParagraphStyles("HTML*");
        handler.SetVerbatimCharacterStyles("HTML Text*");
        if (options.FindOption("Verbatim paragraph styles"))
            handler.SetVerbatimParagraphStyles(options.GetString("Verbatim paragraph styles"));
        if (options.FindOption("Verbatim character styles"))
            handler.SetVerbatimCharacterStyles(options.GetString("Verbatim character styles"));
        if (options.FindOption("Preformatted paragraph styles"))
            handler.SetPreformattedParagraphStyles(options.GetString("Preformatted paragraph styles"));
        handler.SetBlockquoteParagraphStyles(options.GetString("Blockquote paragraph styles"));
        if (options.FindOption("Code character styles"))
            handler.SetCodeCharacterStyles(options.GetString("Code character styles"));

        // Sections from paragraph styles exist only in Epub 3 markup.
        handler.m_headingMappingPatterns.Clear();
        // Patterns and levels are parallel arrays: entry n of one belongs to entry n of the other.
        // Both are cleared even when no sections are wanted, so mappings from an earlier call
        // cannot linger.
        handler.m_headingMappingLevels.Clear();
        if (project && handler.m_epubVersion >= 300 &&
            project->GetProjectData().m_accessibilitySettings.m_generateSections) {
            qbAccessibilitySettings& accessibility = project->GetProjectData().m_accessibilitySettings;
            accessibility.ClearMappingMatchers();
            for (const auto& mapping : accessibility.m_styleMappings) {
                // Mappings of other kinds are skipped before either Add, which keeps the two
                // arrays the same length.
                if (mapping->m_kind != wxRichTextHTMLStyleMappingItem::ParagraphMapping)
                    continue;
                handler.m_headingMappingPatterns.Add(mapping->m_styleName);
                handler.m_headingMappingLevels.Add(mapping->m_level);
            }
        }

        const bool kindle = options.IsKindleTarget();
        // This bit depends only on the two options, not on whether the target is Kindle.
        if (options.GetBool("Optimize for Kindle") && options.GetBool("Kindle anchor optimization"))
            flags |= wxRICHTEXT_HANDLER_HTML_KINDLE_ANCHORS;
        handler.m_kf7CompatibilityElements = SplitTrimmed(options.GetString("KF7 compatibility"), ",");
        // A Kindle target fixes the row limit at 0 and ignores the configured maximum. Other
        // targets take the maximum only if the configuration holds it.
        if (kindle) {
            flags |= wxRICHTEXT_HANDLER_HTML_KINDLE | wxRICHTEXT_HANDLER_HTML_NO_INDENT_FIX;
            handler.m_indentFixStyles = options.GetString("Styles for indent fix");
            handler.m_maxTableRowsForInlineBlock = 0;
        } else if (options.FindOption("Maximum table rows for inline-block")) {
            handler.m_maxTableRowsForInlineBlock =
                static_cast<int>(options.GetLong("Maximum table rows for inline-block"));
        }
        // The bit is negative, so it is set only when the option is present and off; a
        // configuration without the option keeps heading text sizes.
        if (options.FindOption("Use heading text size") && !options.GetBool("Use heading text size"))
            flags |= wxRICHTEXT_HANDLER_HTML_NO_HEADING_TEXT_SIZE;
        handler.m_preserveSpacingAfterPageBreak =
            options.GetBool("Preserve spacing after page break") ? 1 : 0;
        handler.m_widowControl = WidowOrphan(options.GetString("Widow control"));
        handler.m_orphanControl = WidowOrphan(options.GetString("Orphan control"));

        // Takes the member by reference so that an empty value or "Default" can leave the
        // handler's current unit untouched.
        const auto unitMode = [&](const char* option, int& member) {
            const wxString value = options.GetString(option);
            if (!value.empty() && value != "Default")
                member = wxRichTextHTMLAdvHandler::UnitNameToMode(value);
        };
        unitMode("Font size units", handler.m_fontSizeUnits);
        unitMode("Dimension units", handler.m_dimensionUnits);
        unitMode("Paragraph dimension units", handler.m_paragraphDimensionUnits);

        // Pairs of decimal character codes "from:to", separated by ";" or "|".
        wxArrayString from;
        wxArrayString to;
        // For example, "8209:45; 0:65; abc" yields one pair, replacing character 8209 with
        // character 45. The second entry is dropped for its zero code and the third because it has
        // no colon.
        for (const wxString& entry : SplitTrimmed(options.GetString("Character substitutions"), ";|")) {
            const wxString left = entry.BeforeFirst(':').Trim(true).Trim(false);
            const wxString right = entry.AfterFirst(':').Trim(true).Trim(false);
            unsigned long fromCode = 0;
            unsigned long toCode = 0;
            // Both codes are checked before either is added, so the two lists stay in step.
            // 0x10FFFF is the last Unicode code point.
            if (entry.Find(':') == wxNOT_FOUND || !left.ToULong(&fromCode) || !right.ToULong(&toCode) ||
                fromCode == 0 || toCode == 0 || fromCode > 0x10FFFF || toCode > 0x10FFFF)
                continue;
            from.Add(wxString(wxUniChar(static_cast<wxUniChar::value_type>(fromCode))));
            to.Add(wxString(wxUniChar(static_cast<wxUniChar::value_type>(toCode))));
        }
        // With no valid pair the handler keeps the substitutions it already has.
        if (!from.IsEmpty()) {
            handler.m_substituteFrom = from;
            handler.m_substituteTo = to;
        }

        handler.SetImageQuality(static_cast<int>(options.GetLong("Image quality")));
        const wxString convert = options.GetString("Convert images to JPEG");
        if (convert == "All, converting GIF to PNG")
            handler.SetConvertGIFToPNG(true);
        // A prefix test, so "All except GIF, recompressing JPEG" turns on this member as well as
        // the recompression one below, which needs the exact text.
        handler.m_convertImagesToJPEG = convert.StartsWith("All except GIF");
        handler.m_recompressJPEG = convert == "All except GIF, recompressing JPEG";
        handler.m_useSpecifiedImageFileNames = options.GetBool("Use specified image file names");
        const wxString flatten = options.GetString("Flatten images");
        // Worked out before the conversion flags because the choice to keep transparent images
        // depends on it.
        const bool flattening = !flatten.empty() && flatten != "(none)";
        if (!convert.empty() && convert != "None") {
            flags |= wxRICHTEXT_HANDLER_HTML_CONVERT_IMAGES;
            // JPEG has no transparency: a picture that has some keeps its own format, unless the
            // configuration asks for it to be drawn onto a colour first.
            if (!flattening)
                flags |= wxRICHTEXT_HANDLER_HTML_KEEP_TRANSPARENT_IMAGES;
        }
        handler.SetMargins(options.GetString("HTML left margin"), options.GetString("HTML right margin"),
                           options.GetString("HTML top margin"), options.GetString("HTML bottom margin"));
        handler.SetFlattenImages(flattening, flatten);

        // Both masks start with all 31 lower bits on, and each switched-off option clears its own.
        // With font names and line spacing off, the paragraph mask becomes 0x7FFFDFFB and the
        // character mask 0x7FFFFFFB, since line spacing is cleared for paragraphs only.
        int paragraphMask = 0x7FFFFFFF;
        int characterMask = 0x7FFFFFFF;
        if (!options.GetBool("Generate font names")) {
            paragraphMask &= ~0x4;
            characterMask &= ~0x4;
        }
        // An option the configuration does not hold yet keeps its default: on.
        const auto isOff = [&](const char* option) {
            return options.FindOption(option) && !options.GetBool(option);
        };
        if (isOff("Generate line spacing"))
            paragraphMask &= ~0x2000;
        if (isOff("Generate colour")) {
            paragraphMask &= ~0x3;
            characterMask &= ~0x3;
        }
        if (options.GetBool("Optimize for iBooks")) {
            if (!options.GetBool("Generate font names") && !options.GetBool("Embed fonts")) {
                paragraphMask &= ~0x4;
                characterMask &= ~0x4;
            }
            flags |= wxRICHTEXT_HANDLER_HTML_OPTIMIZE_FOR_IBOOKS;
        }
        handler.SetParagraphAttributeMask(paragraphMask);
        handler.SetCharacterAttributeMask(characterMask);

        handler.SetMaxImageWidth(static_cast<int>(options.GetLong("Maximum image width")));
        handler.SetMaxImageHeight(static_cast<int>(options.GetLong("Maximum image height")));
        // Only the exact text "Percentage" makes the width relative; any other unit, or none, does
        // not.
        handler.SetMaxImageWidthIsPercentage(options.GetString("Maximum image width units") == "Percentage");
        handler.SetMaxImageOptimizationWidth(
            static_cast<int>(options.GetLong("Maximum image optimization width")));
        handler.SetFontSubstitutions(options.GetString("Font substitutions"));
        // Cleared first so that a handler configured again without embedding does not keep the
        // earlier names.
        handler.m_embeddedFontFaceNames.Clear();
        if (project && options.GetBool("Embed fonts"))
            handler.m_embeddedFontFaceNames = GetEmbeddedFontNames(*project);
    } else {
        // Without a configuration there are no options to consult, so the image storage bit and
        // the two verbatim style defaults are repeated here.
        flags |= wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_FILES;
        handler.SetVerbatimParagraphStyles("HTML*");
        handler.SetVerbatimCharacterStyles("HTML Text*");
    }
    // Must come after both branches, because bits are added to the local value right up to this
    // point.
    handler.SetFlags(flags);
    wxString language;
    if (project) {
        // The language in the project's basic information wins, then the project's book language,
        // and "en" is used when both are empty or there is no project.
        language = project->GetProjectData().m_basicInfo.GetLanguage();
        if (language.empty())
            language = project->GetBookLanguage();
    }
    handler.m_language = language.empty() ? wxString("en") : language;
}

// Prepares a writer for this builder's project. The font size mapping and the font lists come from
// the host's advanced settings, not from the configuration, so they are the same for each
// configuration built under that host. The result is true on every path.
bool qbBookBuilder::ConfigureHTMLWriter(const qbBuildConfiguration& configuration,
                                    wxRichTextHTMLAdvHandler& writer, wxImageFileRegistry* writtenImages)
{
    const qbBuildHost& host = qbBuildHost::Get();
    ConfigureHTMLHandler(&m_project, &configuration, writer, host.GetAdvancedSettingString("Font size mapping"));

    // Names are split at commas and only their outer spaces are trimmed, so a font name containing
    // spaces stays whole.
    writer.m_serifFonts = SplitTrimmed(host.GetAdvancedSettingString("Serif fonts"), ",");
    writer.m_sansSerifFonts = SplitTrimmed(host.GetAdvancedSettingString("Sans-serif fonts"), ",");
    writer.m_decorativeFonts = SplitTrimmed(host.GetAdvancedSettingString("Decorative fonts"), ",");
    writer.m_cursiveFonts = SplitTrimmed(host.GetAdvancedSettingString("Cursive fonts"), ",");
    writer.m_monospaceFonts = SplitTrimmed(host.GetAdvancedSettingString("Monospace fonts"), ",");
    writer.SetImageFileRegistry(writtenImages);

    // These stay in force after the call: the object templates read them while any page is written.
    wxRichTextHTMLAdvHandler::SetGenerateMediaObjects(configuration.GetGenerateMediaObjects());
    // HTML objects name the configurations they are written for.
    wxRichTextHTMLObjectTemplate::SetCurrentConfiguration(configuration.GetName());
    SetDrawingTemplateOptions(configuration);
    return true;
}

// Copies three options into the "drawing-object" template of the current template set. The
// template is shared, so a later call with another configuration overwrites these values, and the
// call has to precede the writing of pages that depend on them.
void SetDrawingTemplateOptions(const qbBuildConfiguration& configuration)
{
    wxRichTextSpecialObjectTemplates* templates = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextSpecialObjectTemplate* drawing = templates ? templates->FindTemplate("drawing-object") : nullptr;
    // Covers both a missing template set and a set without this template; either way nothing is
    // changed.
    if (!drawing)
        return;
    // Held by reference so that the values land in the template's own options and not in a copy.
    tlProperties& options = drawing->GetOptions();
    options.SetString("Formats", configuration.GetString("Drawing object formats"));
    options.SetString("SVGMethod", configuration.GetString("SVG drawing method"));
    options.SetBool("StripMathMLNamespacePrefixes", configuration.GetBool("Strip MathML namespace prefixes"));
}
