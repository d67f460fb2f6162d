/*
 * Looks for settings, metadata and content that would spoil the finished book, and adds a message
 * to the project for each finding, mostly with links to the place to change it. One entry point
 * runs before generation and also tells whether any format is enabled; the other runs afterwards,
 * because it reads the build state and adds the contents entries to the bookmark registry. Both
 * sum up the configuration's formats in a small struct that the checks share. The configuration
 * may be null, and checks that depend on it are then skipped.
 */
#include "build/ConfigurationChecks.h"
#include "build/prepare/LocatedMessage.h"

#include "build/BookSections.h"
#include "build/prepare/SpecialSectionSupport.h"
#include "build/qbBookGeneration.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/AccentFolding.h"
#include "foundation/PathUtils.h"
#include "foundation/StringHelpers.h"
#include "foundation/qbTagFilter.h"
#include "framework/tsImageDocument.h"
#include "project/MessageLinks.h"
#include "project/cdCoverDesign.h"
#include "project/ebEpubError.h"
#include "project/ebNavMap.h"
#include "project/qbBookmarkRegistry.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbBuildState.h"
#include "project/qbExportFormats.h"
#include "project/qbProject.h"
#include "richtextutils/ImageObjectPasses.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxStyleSheetDatabase.h"

#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>

#include <vector>

namespace {

const int kBuildContentsCommand = 1260;
const int kContentsTopic = 1008;
const int kFootnotesTopic = 1010;

wxString FootnotesHelp()
{
    return MakeHelpTopicLink(_("Working with footnotes and endnotes"), kFootnotesTopic);
}

wxString ContentsHelp()
{
    return MakeHelpTopicLink(_("Building a table of contents"), kContentsTopic);
}

wxString BuildContentsLink()
{
    return MakeCommandLink(kBuildContentsCommand, "Build Table of Contents");
}

// The setting names are the same strings that go to MakeAdvancedSettingLink, so a message can lead
// to the switch that silences it. Change both places together.
bool Warns(const char* setting)
{
    return qbBuildHost::Get().GetAdvancedSettingBool(setting);
}

// The formats of one configuration, as the checks name them.
struct Formats
{
    // A null configuration leaves every flag false, so checks that depend on a format stay quiet
    // without a null test of their own.
    explicit Formats(const qbBuildConfiguration* configuration)
    {
        if (!configuration)
            return;
        epub = configuration->GetGenerateEpub();
        kindle = configuration->GetGenerateKindle();
        odt = configuration->GetGenerateODT();
        text = configuration->GetGenerateText();
        html = configuration->GetGenerateHTML();
        htb = configuration->GetGenerateHTB();
        chm = configuration->GetGenerateCHM();
        kindleTarget = configuration->IsKindleTarget();
    }
    // ODT and plain text are left out, so checks on CSS names and on bookmarks in the contents do
    // not run for them alone.
    bool HtmlBased() const { return epub || kindle || html || htb || chm; }

    bool epub = false, kindle = false, odt = false, text = false, html = false, htb = false, chm = false;
    // Asked of the configuration separately and not derived from the Kindle flag, so the two can
    // differ.
    bool kindleTarget = false;
};

// Walks depth first and adds a document before its children, so the result follows the order of
// the tree. The start document itself is not tested. The class must be exactly the given one:
// unlike with wxDynamicCast, a derived class does not match.
void CollectOfExactClass(const tsDocument* parent, wxClassInfo* kind, std::vector<const tsDocument*>& found)
{
    for (const tsDocument* child : parent->GetChildren()) {
        if (child->GetClassInfo() == kind)
            found.push_back(child);
        CollectOfExactClass(child, kind, found);
    }
}

// Gives the match that comes first in the tree, or null when there is none or the project has no
// Content folder.
const tsDocument* FirstOfExactClass(const qbProject& project, wxClassInfo* kind)
{
    std::vector<const tsDocument*> found;
    if (const tsDocument* content = project.GetContentFolder())
        CollectOfExactClass(content, kind, found);
    return found.empty() ? nullptr : found.front();
}

// Drops the depths, which no check here needs. The list is built anew on each call.
tsDocumentList BookSections(qbProject& project, bool fixedLayoutOnly = false)
{
    tsDocumentList sections;
    std::vector<int> depths;
    project.GetBookSections(sections, depths, fixedLayoutOnly);
    return sections;
}

// The comparison is exact and respects case. Sections that are not rich text, or that have no
// properties, are passed over.
bool AnySectionHasGuideType(qbProject& project, const wxString& guideType)
{
    for (tsDocument* section : BookSections(project)) {
        auto* text = wxDynamicCast(section, qbRichTextScrap);
        qbSectionProperties* properties = text ? text->GetSectionProperties() : nullptr;
        if (properties && properties->m_guideType == guideType)
            return true;
    }
    return false;
}

// A style is reported when neither it, nor the styles it is based on, nor the sheet's defaults
// give a font size or a face name. With a default size in the sheet, a style without a size
// passes.
void CheckStyleFonts(qbProject& project, const qbBuildConfiguration& configuration)
{
    wxRichTextStyleSheet* sheet =
        project.GetProjectData().m_styleSheets.FindSheet(configuration.GetString("Style sheet"));
    // An unknown sheet name ends the check without a message.
    if (!sheet)
        return;
    wxRichTextAttr defaults;
    ApplySheetDefaultAttributes(sheet, defaults);
    // Each entry is matched against the whole style name, and the star stands for any ending:
    // "HTML Code" is exempt, while "Comment 2" is not.
    const wxArrayString exempt = wxSplit("HTML*|Comment|Headers|Footers", '|');
    for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i) {
        wxRichTextParagraphStyleDefinition* style = sheet->GetParagraphStyle(i);
        bool isExempt = false;
        for (const wxString& pattern : exempt)
            isExempt = isExempt || style->GetName().Matches(pattern);
        if (isExempt)
            continue;
        // Merging brings in what the style inherits, so a size set in the base style counts as
        // present.
        const wxRichTextAttr merged = style->GetStyleMergedWithBase(sheet);
        wxArrayString lacking;
        // Kept in step with the translated list, so that the message also has an English key.
        wxArrayString lackingKey;
        if (!merged.HasFontSize() && !defaults.HasFontSize()) {
            lacking.Add(_("missing font size"));
            lackingKey.Add("missing font size");
        }
        if (!merged.HasFontFaceName() && !defaults.HasFontFaceName()) {
            lacking.Add(_("missing font face name"));
            lackingKey.Add("missing font face name");
        }
        if (lacking.empty())
            continue;
        const wxString where = wxString::Format(_("in style %s, style sheet %s."), style->GetName(), sheet->GetName());
        // One message covers both gaps, as in "missing font size, missing font face name in style
        // Body, style sheet Default."
        AddProgramMessage(project, ebEpubError::Warning, JoinStrings(lacking, ", ") + " " + where,
                          JoinStrings(lackingKey, ", "), wxString(), {MakeEditStyleLink(style->GetName(), "P")});
    }
}

// The names of one kind of style in a sheet.
wxArrayString StyleNames(const wxRichTextStyleSheet& sheet, char kind)
{
    wxArrayString names;
    // The accessors of the four kinds return different types, so the getter is a generic parameter
    // and one loop serves them all.
    const auto add = [&](size_t count, auto get) {
        for (size_t i = 0; i < count; ++i)
            names.Add(get(i)->GetName());
    };
    switch (kind) {
    case 'P':
        add(sheet.GetParagraphStyleCount(), [&](size_t i) { return sheet.GetParagraphStyle(i); });
        break;
    case 'C':
        add(sheet.GetCharacterStyleCount(), [&](size_t i) { return sheet.GetCharacterStyle(i); });
        break;
    case 'L':
        add(sheet.GetListStyleCount(), [&](size_t i) { return sheet.GetListStyle(i); });
        break;
    default:
        // Any letter other than P, C and L ends up here; the callers pass 'B' for box styles.
        add(sheet.GetBoxStyleCount(), [&](size_t i) { return sheet.GetBoxStyle(i); });
        break;
    }
    return names;
}

// CSS classes are the style names with a kind prefix ("P_Body"), so a style already named with
// the prefix meets the style named by the rest. Accented names are written another way, which
// this comparison cannot foresee.
void CheckNamesMeetingInCss(qbProject& project, const qbBuildConfiguration& configuration, const Formats& formats)
{
    if (!formats.HtmlBased() || configuration.GetBool("Abbreviate style names"))
        return;
    const wxRichTextStyleSheet* sheet =
        project.GetProjectData().m_styleSheets.FindSheet(configuration.GetString("Style sheet"));
    if (!sheet)
        return;
    // One accented name in any of the four kinds ends the whole check, even a list style, which
    // the comparison below does not cover.
    for (const char kind : {'P', 'L', 'C', 'B'})
        for (const wxString& name : StyleNames(*sheet, kind))
            if (StripAccents(name) != name)
                return;
    // List styles have no row here, so their names are not compared.
    const struct
    {
        char kind;
        const char* prefix;
    } kinds[] = {{'P', "P_"}, {'C', "C_"}, {'B', "B_"}};
    for (const auto& each : kinds) {
        const wxArrayString names = StyleNames(*sheet, each.kind);
        for (const wxString& name : names) {
            wxString rest;
            // With paragraph styles "Body" and "P_Body", the second leaves the rest "Body", which
            // is in the list, so the pair is reported. "Body" itself lacks the prefix, so the pair
            // gives one message and not two. A style named just "P_" has no rest and is skipped.
            // Case matters.
            if (!name.StartsWith(each.prefix, &rest) || rest.empty() || names.Index(rest, true) == wxNOT_FOUND)
                continue;
            // wxTRANSLATE marks the text for the translators but returns it unchanged. The literal
            // serves as the untranslated key, and wxGetTranslation looks up the wording at run
            // time. The checks below follow the same pattern, so the literal must be the one that
            // is looked up.
            const char* text = wxTRANSLATE("style names '%s' and '%s' will be written to CSS with the same name.");
            AddProgramMessage(project, ebEpubError::Warning, wxString::Format(wxGetTranslation(text), name, rest),
                              text, wxString(), {});
        }
    }
}

} // namespace

// Returns whether at least one export format is enabled. Without a configuration the result is
// false and no message about formats is given, but the search of the Content folder still takes
// place.
bool ReportConfigurationChecksBeforeGeneration(qbProject& project, const qbBuildConfiguration* configuration)
{
    const Formats formats(configuration);
    bool anyFormat = false;
    if (configuration) {
        CheckStyleFonts(project, *configuration);
        CheckNamesMeetingInCss(project, *configuration, formats);
        // The two tests inside are independent, so a configuration with endnotes mode, the iBooks
        // option and Epub 2 gets both warnings.
        if (formats.epub && configuration->GetBool("Popup footnotes")) {
            if (configuration->GetBool("Optimize for iBooks") &&
                project.GetProjectData().m_footnotesInfo.m_endnotesMode) {
                const char* text = wxTRANSLATE("popup footnotes do not work on Apple Books if endnotes mode is chosen.");
                AddProgramMessage(project, ebEpubError::Warning, wxGetTranslation(text), text, wxString(),
                                  {MakeConfigurationOptionLink("Popup footnotes"),
                                   MakeConfigurationOptionLink("Optimize for iBooks"), MakeProjectPropertiesLink("Indexes"),
                                   FootnotesHelp()});
            }
            if (configuration->GetEpubVersionNumber() < 3) {
                const char* text = wxTRANSLATE("popup footnotes mode needs the Epub version to be 3.");
                AddProgramMessage(project, ebEpubError::Warning, wxGetTranslation(text), text, wxString(),
                                  {MakeConfigurationOptionLink("Epub version"),
                                   MakeConfigurationOptionLink("Popup footnotes"), FootnotesHelp()});
            }
        }
        // Goes through the full list of export formats and not the flags in Formats, so a format
        // without a flag there still counts.
        for (size_t i = 0; i < qbExportFormats::Get().GetCount(); ++i)
            anyFormat = anyFormat || configuration->IsFormatEnabled(qbExportFormats::Get()[i].GetId());
        if (!anyFormat) {
            const char* text = wxTRANSLATE("no format was checked in configuration %s.");
            AddProgramMessage(project, ebEpubError::Error,
                              wxString::Format(wxGetTranslation(text), configuration->GetName()), text, wxString(),
                              {MakeConfigurationOptionLink("Generate Epub")});
        }
    }
    // One message is given however many images there are. It carries the id of the first in tree
    // order.
    if (const tsDocument* image = FirstOfExactClass(project, wxCLASSINFO(tsImageDocument))) {
        const char* text = wxTRANSLATE("image documents were found under Content.");
        AddProgramMessage(project, ebEpubError::Warning, wxGetTranslation(text), text,
                          _("Image documents are intended to be used under Scraps, and will not appear in your book. "
                            "To include images in your book, add them to text section documents."),
                          {}, image->GetId());
    }
    // The exact class matters here. Book sections are also reached as qbRichTextScrap through
    // wxDynamicCast in this file, so a test that accepts derived classes would report proper
    // sections as well.
    if (const tsDocument* plain = FirstOfExactClass(project, wxCLASSINFO(qbRichTextScrap))) {
        const char* text = wxTRANSLATE("text documents were found under Content.");
        const wxString advice =
            project.IsFixedLayoutProject()
                ? _("This is a fixed layout project, so you can only add fixed layout pages under Content.")
                : _("Create book section documents, copy the content from the text documents, and then delete the "
                    "text documents.");
        AddProgramMessage(project, ebEpubError::Warning, wxGetTranslation(text), text,
                          _("Ordinary text documents are intended to be used under Scraps, and will not appear in "
                            "your book.") +
                              " " + advice,
                          {}, plain->GetId());
    }
    return anyFormat;
}

namespace {

// Where a contents entry points. Entries the program makes name a document ("<id>[,<bookmark>]");
// entries brought in with an imported book may still name its file ("<file>#<anchor>"), which is
// read as the Content document writing that file, the anchor being its bookmark.
struct EntryTarget
{
    // Stays false when the source names no document that could be found. The id is then -1, but
    // the bookmark may still be set if the source had an anchor.
    bool parsed = false;
    long documentId = -1;
    wxString bookmark;
};

// Tries the program's own form first and the file form second. For "chapter1.xhtml#sec2" the
// document writing chapter1.xhtml is looked up and "sec2" becomes the bookmark.
EntryTarget ReadEntryTarget(qbProject& project, const wxString& source)
{
    EntryTarget target;
    if (ParseDocumentLinkTarget(source, target.documentId, target.bookmark)) {
        target.parsed = true;
        return target;
    }
    // Clears whatever the failed parse may have written into the two results.
    target.documentId = -1;
    target.bookmark.clear();
    // Web and mail addresses lead out of the book, so they must not be looked up as files.
    if (source.StartsWith("http://") || source.StartsWith("https://") || source.StartsWith("mailto:"))
        return target;
    if (source.Contains("#"))
        target.bookmark = source.AfterFirst('#');
    const wxString file = source.BeforeFirst('#');
    // A source such as "#sec2" has no file part and stays unparsed, though its bookmark is kept.
    if (!file.empty())
        if (qbRichTextScrap* document = FindContentDocumentByFileName(project, file)) {
            target.parsed = true;
            target.documentId = document->GetId();
        }
    return target;
}

// A section without properties carries no tags to test and counts as included.
bool ExcludedByTags(const qbBuildConfiguration& configuration, qbRichTextScrap& section)
{
    const qbSectionProperties* properties = section.GetSectionProperties();
    if (!properties)
        return false;
    qbTagFilter filter;
    filter.AddIncludeTags(configuration.GetString("Include sections matching tags"));
    filter.AddExcludeTags(configuration.GetString("Exclude sections matching tags"));
    filter.AddItemTags(properties->m_sectionTags);
    return !filter.Matches();
}

// Entries are read from the first table of contents alone; the later tables matter just for the
// count at the end. When the first table has no entries, the function returns at once and that
// count is not made either.
void CheckNavigation(qbProject& project, const qbBuildConfiguration* configuration, const Formats& formats)
{
    const wxTablesOfContent& tables = project.GetProjectData().m_tablesOfContents;
    if (tables.GetCount() == 0 || tables.GetItem(0).GetNavMap().GetCount() == 0)
        return;
    const wxTableOfContents& first = tables.GetItem(0);
    const ebNavMap& map = first.GetNavMap();
    // Has one target for each entry at the same index, including unparsed ones, because the loops
    // below use the index for both lists.
    std::vector<EntryTarget> targets;
    for (size_t i = 0; i < map.GetCount(); ++i)
        targets.push_back(ReadEntryTarget(project, map.GetItem(i).m_source));

    if (formats.HtmlBased()) {
        // The bookmarks the entries name are verified with the links' once the book is written.
        qbBookmarkRegistry& registry = project.GetBookmarkRegistry();
        for (size_t i = 0; i < map.GetCount(); ++i) {
            if (!targets[i].parsed)
                continue;
            auto* text = wxDynamicCast(project.FindDocumentById(static_cast<int>(targets[i].documentId)),
                                       qbRichTextScrap);
            // A section that the tags keep out of this build has no bookmarks to find, so its
            // entry is not registered. An entry whose document is missing or is not rich text goes
            // on to be registered, and the later verification deals with it.
            if (text && configuration && ExcludedByTags(*configuration, *text))
                continue;
            // Adds to the registry and does not check here. The entry title goes along with the
            // reference.
            registry.AddReference(-1, static_cast<int>(targets[i].documentId), -1, targets[i].bookmark,
                                  map.GetItem(i).m_title);
        }
        // May be null when the project has no contents page, and the check below is then skipped.
        const qbRichTextScrap* page = FindTableOfContentsDocument(project, &first.GetTOCInfo(), true);
        if (page && configuration && configuration->GetBool("Generate table of contents")) {
            for (size_t i = 0; i < map.GetCount(); ++i) {
                const EntryTarget& target = targets[i];
                // An entry for the page as a whole, or for its "tableofcontents" bookmark, is
                // accepted. Any other bookmark on that page is reported, since generating the
                // table may replace the text that holds it.
                if (!target.parsed || target.documentId != page->GetId() || target.bookmark.empty() ||
                    target.bookmark == "tableofcontents")
                    continue;
                const char* text = wxTRANSLATE("the navmap points to \"%s\" inside the table of contents which "
                                               "may be overwritten.");
                AddProgramMessage(project, ebEpubError::Warning,
                                  wxString::Format(wxGetTranslation(text), map.GetItem(i).m_title), text, wxString(),
                                  {BuildContentsLink(), ContentsHelp()});
            }
        }
    }
    // Taking the first target is valid because an empty map has already returned above. An entry
    // that leads to a web address has no bookmark either and is reported too.
    if (formats.kindleTarget && targets.front().bookmark.empty()) {
        const char* text = wxTRANSLATE("the first navmap entry, for \"%s\", has no bookmark. This can cause "
                                       "incorrect navigation in Kindle ereaders.");
        AddProgramMessage(project, ebEpubError::Warning,
                          wxString::Format(wxGetTranslation(text), map.GetItem(0).m_title), text, wxString(),
                          {MakeProjectPropertiesLink("Indexes"), BuildContentsLink(), ContentsHelp()});
    }
    // Counts the tables that cover the whole book, meaning those with no start and no end of
    // range. Of these, a table counts if it has no contents page, or if it is not the first and is
    // generated automatically. If table 0 has a contents page, table 1 has none and table 2 is
    // automatic, the count is 2 and the error appears; without table 2 it is 1 and nothing is
    // said.
    int wholeBook = 0;
    for (size_t i = 0; i < tables.GetCount(); ++i) {
        const wxTOCInfo& info = tables.GetItem(i).GetTOCInfo();
        if (info.m_rangeStartId != -1 || info.m_rangeEndId != -1)
            continue;
        if (info.m_contentsPageId == -1 || (i > 0 && info.m_autoGenerateTable))
            ++wholeBook;
    }
    if (wholeBook >= 2) {
        const char* text = wxTRANSLATE("you have several tables of content defined for the overall book.");
        AddProgramMessage(project, ebEpubError::Error, wxGetTranslation(text), text, wxString(),
                          {MakeProjectPropertiesLink("Indexes"), ContentsHelp()});
    }
}

// Takes the configuration by reference, so the caller must leave it out when there is none.
void CheckContents(qbProject& project, const qbBuildConfiguration& configuration, const Formats& formats)
{
    // Either a generated table or a section with the guide type "toc" is enough to keep this
    // quiet. The search through the sections stands last, so it runs when the cheaper tests have
    // not settled the matter.
    if ((formats.epub || formats.kindle) && Warns("Missing toc guide type warning") &&
        !configuration.GetBool("Generate table of contents") && !AnySectionHasGuideType(project, "toc")) {
        const char* text = wxTRANSLATE("no table of contents will be generated and no 'toc' guide type was found.");
        AddProgramMessage(project, ebEpubError::Warning, wxGetTranslation(text), text, wxString(),
                          {BuildContentsLink(), MakeConfigurationOptionLink("Generate table of contents"),
                           MakeAdvancedSettingLink("Missing toc guide type warning"), ContentsHelp()});
    }
    // Applies to version 2 exactly. Fixed layout projects are exempt.
    if (formats.epub && configuration.GetEpubVersionNumber() == 2 && !configuration.GetBool("Generate NCX") &&
        !project.IsFixedLayoutProject()) {
        const char* text = wxTRANSLATE("you must check 'Generate NCX' for Epub 2.");
        AddProgramMessage(project, ebEpubError::Error, wxGetTranslation(text), text, wxString(),
                          {MakeConfigurationOptionLink("Generate NCX")});
    }
    const ebBasicInfo& info = project.GetProjectData().m_basicInfo;
    // Elements beyond the fixed count are the ones the user added.
    if (formats.epub && info.GetElementCount() > ebBasicInfo::kFixedElementCount) {
        const wxString text = _("you have custom metadata, which may cause book rejection.");
        AddProgramMessage(project, ebEpubError::Warning, text, text,
                          _("EpubCheck may fail, and some distributors may reject custom metadata. Edit your project "
                            "properties and click Edit Custom Metadata to remove it."),
                          {MakeProjectPropertiesLink("Metadata")});
    }
}

// The first character below 32 other than a tab or a line feed; 0 when there is none.
wxChar FirstInvalidCharacter(const wxString& value)
{
    // Stops at the first match, so later characters of other kinds are not seen. A carriage return
    // counts as invalid: "My", character 13, "Book" gives 13.
    for (const wxUniChar c : value)
        if (c < 32 && c != '\t' && c != '\n')
            return static_cast<wxChar>(c.GetValue());
    return 0;
}

void CheckMetadata(qbProject& project, const Formats& formats)
{
    const ebBasicInfo& info = project.GetProjectData().m_basicInfo;
    wxArrayString missing;
    if (info.GetAuthor().empty())
        missing.Add("author");
    if (info.GetTitle().empty())
        missing.Add("title");
    // With CHM or HTB enabled the publisher is not asked for, even if Epub or Kindle is enabled as
    // well.
    if (info.GetPublisher().empty() && !formats.chm && !formats.htb)
        missing.Add("publisher");
    // The missing fields share one message, such as "author, publisher". The setting silences this
    // message but not the title warning below.
    if (!missing.empty() && Warns("Missing metadata warning")) {
        const char* key = wxTRANSLATE("important metadata fields were not filled in");
        AddProgramMessage(project, ebEpubError::Warning,
                          wxString::Format(_("important metadata fields were not filled in: %s"),
                                           JoinStrings(missing, ", ")),
                          key, wxString(),
                          {MakeProjectPropertiesLink("Metadata"), MakeAdvancedSettingLink("Missing metadata warning")});
    }
    // Stands apart from the list above because it tells of a failure and not of a gap. An Epub
    // build without a title can therefore give two messages.
    if (info.GetTitle().empty() && (formats.kindle || formats.epub)) {
        const char* text = wxTRANSLATE("a missing title will cause EpubCheck and Kindle file creation to fail.");
        AddProgramMessage(project, ebEpubError::Warning, wxGetTranslation(text), text, wxString(),
                          {MakeProjectPropertiesLink("Metadata")});
    }
    const wxString identifier = info.GetIdentifier();
    // Tabs and newlines pass the character test used for title and description, so the identifier
    // has a test of its own.
    if (!identifier.empty() && (identifier.Contains("\n") || identifier.Contains("\t"))) {
        const char* text = wxTRANSLATE("the book identifier contains tabs or newlines.");
        AddProgramMessage(project, ebEpubError::Warning, wxGetTranslation(text), text, wxString(),
                          {MakeProjectPropertiesLink("Metadata")});
    }
    // The labels are marked for translation here and looked up when the message is built.
    const struct
    {
        const char* label;
        wxString value;
    } fields[] = {{wxTRANSLATE("Title"), info.GetTitle()}, {wxTRANSLATE("Description"), info.GetDescription()}};
    for (const auto& field : fields) {
        const wxChar invalid = FirstInvalidCharacter(field.value);
        if (!invalid)
            continue;
        wxString shown = field.value;
        // Replaces each occurrence of the character that was found, but not other invalid ones.
        // With character 1 twice and character 2 once, the message names 1 (hex 0x1) and shows two
        // asterisks; character 2 is reported once 1 has been corrected.
        shown.Replace(wxString(invalid), "*");
        const char* text = wxTRANSLATE("the invalid character %d (hex 0x%X) was found in the metadata %s.");
        AddProgramMessage(project, ebEpubError::Error,
                          wxString::Format(wxGetTranslation(text), int(invalid), int(invalid),
                                           wxGetTranslation(field.label)),
                          text,
                          _("Please correct the metadata. The characters may be invisible or show as spaces. The "
                            "value is shown below, with the invalid character replaced by asterisks.") +
                              "\n\n" + shown,
                          {MakeProjectPropertiesLink("Metadata")});
    }
}

void CheckFileNameAndSections(qbProject& project, const qbBuildConfiguration* configuration)
{
    // Tests the option as it is written, before any marker in it is filled in.
    if (configuration && HasForbiddenFilenameChars(configuration->GetString("Book file name"))) {
        const char* text = wxTRANSLATE("the configuration option 'Book file name' contains invalid characters.");
        AddProgramMessage(project, ebEpubError::Warning, wxGetTranslation(text), text, wxString(),
                          {MakeConfigurationOptionLink("Book file name")});
    }
    const tsDocumentList sections = BookSections(project);
    // Applies to exactly one section. A project without sections gets no tip.
    if (Warns("Single section warning") && sections.size() == 1) {
        const char* text = wxTRANSLATE("the project only has one book section.");
        AddProgramMessage(project, ebEpubError::Tip, wxGetTranslation(text), text, wxString(),
                          {MakeAdvancedSettingLink("Single section warning")});
    }
    // The checks above work without a configuration; those below read its options.
    if (!configuration)
        return;
    if (project.IsFixedLayoutProject() && !configuration->GetBool("Enable fixed layout")) {
        const char* text = wxTRANSLATE("for a fixed layout project, check the configuration option 'Enable fixed "
                                       "layout'.");
        AddProgramMessage(project, ebEpubError::Warning, wxGetTranslation(text), text,
                          _("Please edit your configuration."), {MakeConfigurationOptionLink("Enable fixed layout")});
    }
    // Mixed means that some sections are fixed layout but not all: with 10 sections, 3 fixed pages
    // are reported, while 0 or 10 are not.
    const size_t fixedPages = BookSections(project, true).size();
    if (!configuration->GetBool("Allow reflowable and fixed layout") && fixedPages != 0 &&
        fixedPages != sections.size()) {
        const char* text = wxTRANSLATE("a project cannot have both fixed layout and reflowable sections.");
        AddProgramMessage(project, ebEpubError::Warning, wxGetTranslation(text), text, wxString(),
                          {MakeConfigurationOptionLink("Allow reflowable and fixed layout")});
    }
}

// A first section that only holds a large picture, and is named like a cover or like the book, is
// most likely a cover of its own beside the one the design makes.
void CheckCoverPageInBook(qbProject& project)
{
    // Looks at the first book section and no further. If it is not a text section, nothing is
    // checked.
    const tsDocumentList sections = BookSections(project);
    auto* first = sections.empty() ? nullptr : wxDynamicCast(sections.front(), qbTextSectionScrap);
    if (!first)
        return;
    // Both titles are put in lower case, so "Front Cover" and "COVER" match. A first section
    // titled exactly like the book passes as well.
    const wxString title = first->GetTitle().Lower();
    const wxString bookTitle = project.GetProjectData().m_basicInfo.GetTitle().Lower();
    if (!title.Contains("cover") && title != bookTitle)
        return;
    // Reading the text is left until the title has matched, so most builds are spared it. A
    // document that cannot be read ends the check without a message.
    DocumentText text(first);
    if (!text.IsRead())
        return;
    wxString plain = text.GetBuffer().GetText();
    // Any text other than white space means that the page is more than a cover.
    if (!plain.Trim(true).Trim(false).empty())
        return;
    wxRichTextImage* image = FindFirstImage(&text.GetBuffer());
    // The width alone decides: a stored width of 199 ends the check and 200 goes on to the tip.
    if (!image || StoredPictureSize(image).x < 200)
        return;
    const char* pattern = wxTRANSLATE("the cover image in document '%s' may duplicate the cover that Quobe "
                                      "generates.");
    AddProgramMessage(project, ebEpubError::Tip, wxString::Format(wxGetTranslation(pattern), first->GetTitle()),
                      pattern, WithSeeAlso(_("To avoid duplicate covers, consider deleting this page."), "KB0190"),
                      {MakeConfigurationOptionLink("Cover design"), MakeProjectPropertiesLink("Cover")},
                      first->GetId());
}

// Falls into three steps, each needing the one before: a design is named, the design exists, the
// design has content. The first two return when they fail, because the rest would have nothing to
// look at.
void CheckCover(qbProject& project, const qbBuildConfiguration* configuration, const Formats& formats)
{
    const wxString design = configuration ? configuration->GetString("Cover design") : wxString();
    const bool specified = configuration && configuration->HasCoverDesign();
    if (!specified) {
        // A section with the guide type "cover" stands in for a design, and formats other than
        // Epub and Kindle are not asked for one.
        if ((formats.kindle || formats.epub) && !AnySectionHasGuideType(project, "cover")) {
            const char* text = wxTRANSLATE("no cover design was specified in your configuration.");
            AddProgramMessage(project, ebEpubError::Warning, wxGetTranslation(text), text, wxString(),
                              {MakeConfigurationOptionLink("Cover design"), MakeProjectPropertiesLink("Cover")});
        }
        return;
    }
    const cdCoverDesign* found = project.GetProjectData().m_coverDesigns.FindDesign(design);
    if (!found) {
        const char* key = wxTRANSLATE("the cover design specified in your configuration does not exist");
        AddProgramMessage(
            project, ebEpubError::Warning,
            wxString::Format(_("the cover design %s specified in your configuration does not exist."), design), key,
            wxString(), {MakeConfigurationOptionLink("Cover design"), MakeProjectPropertiesLink("Cover")});
        return;
    }
    // An empty design is a warning and does not end the function. CHM and HTB builds are not told
    // about it.
    if (found->GetObjectCount() == 0 && !formats.chm && !formats.htb) {
        const char* text = wxTRANSLATE("the cover design '%s' is empty.");
        AddProgramMessage(project, ebEpubError::Warning, wxString::Format(wxGetTranslation(text), design), text,
                          WithSeeAlso(_("Please choose a cover design template or create the cover from an existing "
                                        "image file."),
                                      "KB0190"),
                          {MakeProjectPropertiesLink("Cover"), MakeConfigurationOptionLink("Cover design")});
    }
    // Reached when a design was found, since without one the program makes no cover that the page
    // could duplicate.
    CheckCoverPageInBook(project);
}

// Compares the output paths of this configuration with those of each other one, file kind by file
// kind, and gives one message per clash. Two configurations that share both the Epub and the Mobi
// path give two messages.
void CheckSameBookFiles(qbProject& project, const qbBuildConfiguration& configuration, int kindleMode)
{
    // Each row pairs a file extension with the member function that tells whether a configuration
    // makes such a file in the given Kindle mode. A further file kind needs just a row.
    const struct
    {
        const char* label;
        const char* extension;
        bool (qbBuildConfiguration::*produces)(int) const;
    } kinds[] = {{"Epub", "epub", &qbBuildConfiguration::ProducesEpubFile},
                 {"Mobi", "mobi", &qbBuildConfiguration::UsesKindleGen}};
    qbBuildConfigurations& all = project.GetProjectData().m_configurations;
    for (int i = 0; i < all.GetCount(); ++i) {
        const qbBuildConfiguration* other = all.GetItem(i);
        // Leaves out the configuration under test. The name is compared as well as the address, so
        // a copy of it is passed over too.
        if (!other || other == &configuration || other->GetName() == configuration.GetName())
            continue;
        for (const auto& kind : kinds) {
            // A clash needs both configurations to make the file; the same path is harmless when
            // one of them does not write it.
            if (!(configuration.*kind.produces)(kindleMode) || !(other->*kind.produces)(kindleMode))
                continue;
            const wxString mine = project.GetBookFilePath(&configuration, kind.extension);
            if (mine.empty() || mine != project.GetBookFilePath(other, kind.extension))
                continue;
            wxString advice = _("Clear duplicate formats in configurations, or change 'Book file name' in your "
                                "configurations, to avoid overwriting files when compiling with different "
                                "configurations.");
            // The advice text ties mode 2 to Kindle file generation being switched off in the
            // preferences. A Kindle configuration then makes an Epub without 'Generate Epub' being
            // checked, so the usual example of unchecking it would not help.
            if (kindleMode != 2)
                advice += " " + _("For example, if your Kindle configuration has 'Generate Epub' checked, you might "
                                  "want to turn it off.");
            else if (configuration.GetGenerateKindle() && !configuration.GetGenerateEpub())
                advice += " " + _("A Kindle-optimized Epub file is implicitly generated by this configuration "
                                  "because you have switched off Kindle file generation in Preferences/Helpers.");
            // Filled in for a Kindle configuration that still uses the plain "%FILENAME%"
            // template, where one click can change it to "%FILENAME%_Kindle". In other cases it
            // stays empty and is still passed on as the first link.
            wxString fix;
            if (configuration.GetString("Book file name") == "%FILENAME%" && configuration.GetGenerateKindle())
                fix = MakeSetConfigurationOptionLink(
                    configuration.GetName(), "Book file name", "%FILENAME%_Kindle",
                    _("This will make the Epub file name unique for this configuration and resolve the conflict."));
            AddProgramMessage(
                project, ebEpubError::Warning,
                wxString::Format(_("the %s file in another configuration (%s) has the same file name as this one."),
                                 kind.label, other->GetName()),
                "has the same file name as this one", WithSeeAlso(advice, "KB0405"),
                {fix, MakeConfigurationOptionLink("Book file name")});
        }
    }
}

void CheckFormatCombinations(qbProject& project, const qbBuildConfiguration* configuration, const Formats& formats,
                             bool fixedLayoutBuild)
{
    // Asked once, so that all the tests below work from the same mode.
    const int kindleMode = qbBuildHost::Get().GetKindleGenerationMode();
    // The clash and the two format messages concern Epub and Mobi files, so a configuration that
    // makes neither skips them.
    if (configuration && (configuration->ProducesEpubFile(kindleMode) || configuration->UsesKindleGen(kindleMode))) {
        CheckSameBookFiles(project, *configuration, kindleMode);
        const wxString switchOff = _("You can switch this warning off in Advanced Settings.");
        // Needs one of Epub or Kindle together with one of ODT or text; HTML, HTB and CHM do not
        // set it off. Formats that are not enabled leave an empty string in the list of links.
        if (Warns("Multiple formats warning") && (formats.epub || formats.kindle) && (formats.odt || formats.text)) {
            const char* text = wxTRANSLATE("multiple formats are enabled in configuration %s.");
            AddProgramMessage(
                project, ebEpubError::Warning, wxString::Format(wxGetTranslation(text), configuration->GetName()),
                text,
                _("You may generate Kindle and Kindle-optimized Epub in the same configuration, but you should not "
                  "generate other formats as well, such as ODT. Please use separate configurations for different "
                  "formats.") +
                    " " + switchOff,
                {formats.epub ? MakeConfigurationOptionLink("Generate Epub") : wxString(),
                 formats.kindle ? MakeConfigurationOptionLink("Generate Kindle") : wxString(),
                 formats.odt ? MakeConfigurationOptionLink("Generate ODT") : wxString(),
                 formats.text ? MakeConfigurationOptionLink("Generate Text") : wxString(),
                 MakeAdvancedSettingLink("Multiple formats warning")});
        }
        // Independent of the message above, so Epub, Kindle and ODT together can give both. In
        // mode 2 it is left out.
        if (Warns("Multiple formats warning") && kindleMode != 2 && formats.epub && formats.kindle) {
            const char* text = wxTRANSLATE("the Epub file for the configuration %s should be used for Kindle only.");
            AddProgramMessage(
                project, ebEpubError::Tip, wxString::Format(wxGetTranslation(text), configuration->GetName()), text,
                WithSeeAlso(_("You have checked both 'Generate Epub' and 'Generate Kindle' in your configuration.\n\n"
                              "You can upload the Epub file generated with this configuration to Amazon KDP and "
                              "view it with Kindle Previewer, but you should not upload it to other distributors "
                              "since it contains Kindle optimizations. Use a separate configuration for generating "
                              "Epub for non-Kindle purposes.") +
                                " " + switchOff,
                            "KB0147"),
                {MakeConfigurationOptionLink("Generate Epub"), MakeConfigurationOptionLink("Generate Kindle"),
                 MakeAdvancedSettingLink("Multiple formats warning"), MakePreferencesLink("Helpers")});
        }
    }
    // What follows concerns Kindle alone. A null configuration ends here too, because its Kindle
    // target flag is false.
    if (!formats.kindleTarget)
        return;
    // The count is part of the build state, which is why this check has to come after generation.
    if (project.GetBuildState().m_listParagraphs > 0 &&
        (!configuration || !configuration->GetBool("Use default list indentation"))) {
        const char* text = wxTRANSLATE("there are lists in your project, and the configuration option 'Use default "
                                       "list indentation' is not enabled. Enable for better Kindle compatibility.");
        AddProgramMessage(project, ebEpubError::Warning, wxGetTranslation(text), text,
                          WithSeeAlso(_("Kindle enhanced typesetting shows too much list indentation. To make lists "
                                        "more consistent across Kindle devices, Quobe can use the reader defaults "
                                        "instead of the indentation specified in your style sheet."),
                                      "KB0372"),
                          {MakeConfigurationOptionLink("Use default list indentation")});
    }
    // The unit must be exactly "Em". Fixed layout builds are exempt.
    if (configuration && !fixedLayoutBuild && configuration->GetString("Paragraph dimension units") != "Em" &&
        Warns("Relative dimensions warning")) {
        const char* text = wxTRANSLATE("the configuration option 'Paragraph dimension units' is not set to Em. Set "
                                       "to Em for Amazon Look Inside compatibility.");
        AddProgramMessage(project, ebEpubError::Warning, wxGetTranslation(text), text, wxString(),
                          {MakeConfigurationOptionLink("Paragraph dimension units")});
    }
}

} // namespace

// Call this after the sections have been prepared, since the list count must be ready, but before
// the registered bookmarks are verified, because CheckNavigation adds the contents entries to
// them. The checks do not depend on one another, and their order here sets the order of the
// messages.
void ReportConfigurationChecksAfterGeneration(qbProject& project, const qbBuildConfiguration* configuration,
                                              bool fixedLayoutBuild)
{
    const Formats formats(configuration);
    CheckNavigation(project, configuration, formats);
    // CheckContents is the one check that cannot take a null configuration; the others test for it
    // themselves or do not use it.
    if (configuration)
        CheckContents(project, *configuration, formats);
    CheckMetadata(project, formats);
    CheckFileNameAndSections(project, configuration);
    CheckCover(project, configuration, formats);
    CheckFormatCombinations(project, configuration, formats, fixedLayoutBuild);
}
