/*
 * Pins down how a project's settings become bytes and are read back: keyed records closed by kEnd,
 * then the blocks they announce, packed or plain. Written and Read pass a qbProject through
 * memory; Configure fills one with recognisable values and ExpectConfigured looks for them. Other
 * helpers spell out the bytes a new project writes, or build damaged and foreign records. The
 * blocks have a fixed order, so one that cannot be read affects those behind it, which is why
 * tests check values, warnings and kept bytes together. The ProjectFileTest cases repeat the
 * essentials through a project file.
 */
#include "ProjectFileSupport.h"

#include "framework/tsDocumentLoadGuard.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsProjectSQLStorage.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"
#include "project/qbProject.h"
#include "project/qbSpeechProfiles.h"
#include "richtextutils/OutlineStyleStream.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
// The wrapper must come before the plain library, whose names it would otherwise clash with.
#include <wx/wxsqlite3.h>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/zstream.h>

#include <memory>
#include <string>
#include <vector>

using namespace quobe::test;

namespace {

// Takes the project by plain reference because writing is not free of effects: it also brings the
// project's file format version up to the one it writes, as the first test below shows by starting
// from 1 and ending at 2.
Bytes Written(qbProject& project)
{
    return WrittenBy([&project](wxOutputStream& out) { return project.WriteProperties(out); });
}

// Expects success from ReadProperties even for damaged bytes. Damage is reported through logged
// warnings, not through the result, so a test that feeds broken data must hold a LogCapture and
// look at its warnings.
void Read(qbProject& project, const Bytes& bytes)
{
    EXPECT_TRUE(ReadBy(bytes, [&project](wxInputStream& in) { return project.ReadProperties(in); }));
}

// The definition is allocated here and passed straight to AddParagraphStyle; the style sheet owns
// it from then on, so callers must not delete it or add the same one to two sheets.
wxRichTextParagraphStyleDefinition* Style(const wxString& name, int pointSize)
{
    auto* def = new wxRichTextParagraphStyleDefinition(name);
    def->GetStyle().SetFontSize(pointSize);
    return def;
}

// Every value the record carries, set away from its initial value.
// One option of every type away from its default.
qbBuildConfigurations ConfiguredList()
{
    // Has to give the same list on every call, because ExpectConfigured builds it again to
    // compare. That is why the identifiers are fixed texts and not newly assigned ones. They must
    // also be acceptable to the reader: "urn:uuid:0f8e-11AB" has nothing but hexadecimal digits
    // and hyphens after its prefix, and "isbn:1234" is of another scheme, so neither is replaced
    // while reading.
    qbBuildConfigurations list;
    qbBuildConfiguration* epub = list.AddConfiguration(qbBuildConfiguration("Epub", "Reader"));
    epub->SetString("Identifier", "urn:uuid:0f8e-11AB");
    epub->SetString("Epub version", "3");
    epub->SetDouble("Font pixel scale", 1.25);
    qbBuildConfiguration* kindle = list.AddConfiguration(qbBuildConfiguration("Kindle", ""));
    kindle->SetString("Identifier", "isbn:1234");
    kindle->SetFormatEnabled("mobi", true);
    kindle->SetString("Body CSS", "body { color: black }");
    kindle->SetLong("Image quality", 55);
    kindle->SetBool("Generate NCX", false);
    return list;
}

// Two tables: the first with a three-level navigation map, the second an illustration index.
wxTablesOfContent ConfiguredTables()
{
    // Covers what could get lost in a navigation map: three depths, a title with characters that
    // are special in markup, a type, an identifier on one item alone and an item hidden from the
    // contents. The references into the first table are finished with before the second is added,
    // and this order should stay, as adding to a container may move its elements.
    wxTablesOfContent tables;
    tables.EnsureOne();
    wxTableOfContents& contents = tables.GetItem(0);
    contents.GetTOCInfo().SetTitle(wxString::FromUTF8("Inhalt \xc3\xbc"));
    contents.GetTOCInfo().m_contentsPageId = 42;
    contents.GetTOCInfo().GetLevel(1).m_groupHeadings = true;
    ebNavMap& map = contents.GetNavMap();
    map.m_type = "toc";
    map.AddItem(ebNavMapItem(1, "Part One", "part1.xhtml", "np1"));
    map.AddItem(ebNavMapItem(2, "Chapter <1> & more", "ch1.xhtml#start"));
    ebNavMapItem hidden(3, "Scene", "ch1.xhtml#s1");
    hidden.m_showInToc = false;
    map.AddItem(hidden);
    wxTableOfContents figures;
    figures.GetTOCInfo().m_name = "Illustration Index";
    figures.GetTOCInfo().m_indexType = "illustration-index";
    figures.GetTOCInfo().ResetLevels();
    figures.GetNavMap().AddItem(ebNavMapItem(1, "Figure 1", "ch1.xhtml#fig1"));
    tables.Add(figures);
    return tables;
}

// Blue standard link styles, one assigned to the contents entries.
wxRichTextLinkStyles ConfiguredLinkStyles()
{
    wxRichTextLinkStyles styles;
    styles.CreateStandardLinkStyles();
    styles.SetCategoryLinkStyle("Table of contents", "Internal link");
    styles.GetLinkStyle(1).GetSelector(2).m_bold = true;
    styles.GetLinkStyle(1).GetSelector(2).ApplyToAttributes();
    return styles;
}

// The default sequences and a "Listing" one.
wxRichTextSequenceDefinitionList ConfiguredSequences()
{
    wxRichTextSequenceDefinitionList sequences;
    SetDefaultSequenceDefinitions(sequences);
    // Goes behind the default sequences, so the comparison in ExpectConfigured covers both a list
    // that lost its own entry and one that had defaults added twice.
    wxRichTextSequenceDefinition listing("Listing");
    listing.m_showChapterNumbering = true;
    listing.m_paragraphStyle = "Listing Caption";
    sequences.Append(listing);
    return sequences;
}

// The counterpart of ExpectConfigured: a value changed here has to be changed there too. Tests for
// damaged and foreign records also lean on single values as signs of what was read, among them the
// grid size 25, the index title "Register", the string "Ann" and the excluded font "Symbol", so
// these must stay different from what a new project holds.
void Configure(qbProject& project, bool compress)
{
    qbQuobeProjectData& data = project.GetProjectData();
    data.m_compressProject = compress;
    data.m_spellCheckIgnoreStyles = "Code*";
    data.m_spellCheckIgnoreDocuments = "Notes|Drafts";
    data.m_missingParagraphStyleSubstitutions = "Heading*:Heading 1";
    data.m_missingCharacterStyleSubstitutions = "";
    data.m_restoreStandardStyles = false;
    data.m_resolveClashingStylesOnImport = false;
    data.m_scrapsStyleSheet = "Other Sheet";
    data.m_snapToGrid = true;
    data.m_showGrid = true;
    data.m_gridSize = 25;
    data.m_metadataProperties.SetProperty("Title", wxString::FromUTF8("A B\xc3\xb6ok"));
    // An empty property is set on purpose. It is not written at all, as the test for optional
    // records shows, so it must neither disturb the round trip nor change the bytes of the second
    // writing.
    data.m_metadataProperties.SetProperty("Subject", wxString());
    data.m_customMetadataProperties.SetProperty("Edition", 2L);
    data.m_mergeOptions.SetValue("covers", 1);
    data.m_mergeOptions.SetValue("linkstyles", 1);
    data.m_htmlHelpSettings.m_contentsLanguage = 1031;
    data.m_htmlHelpSettings.m_addHeadingsToIndex = true;
    data.m_htmlHelpSettings.m_copyHeaderFiles = false;
    data.m_pageLayoutSettings.m_numberingStartId = 1234567;
    data.m_pageLayoutSettings.m_autoFooterStyle = 3;
    data.m_visiblePageNumberSettings.m_formatString = wxString::FromUTF8("\xe2\x80\x94 %PAGE% \xe2\x80\x94");
    data.m_visiblePageNumberSettings.m_boxStyle = "Margin Box";
    data.m_accessibilitySettings.m_useCaptions = true;
    data.m_accessibilitySettings.m_narrationHighlightCharacterStyle = "Highlight";
    // Takes one of the default mappings away; eighteen are expected after reading. If the reader
    // added stored mappings to the defaults instead of replacing them, the count would show it.
    data.m_accessibilitySettings.m_styleMappings.pop_back();
    data.m_accessibilitySettings.m_styleMappings[0]->m_epubType = "part";
    data.m_accessibilitySettings.m_lexicons.push_back(std::make_unique<qbEpubLexicon>());
    data.m_accessibilitySettings.m_lexicons[0]->m_language = "fr";
    data.m_fixedLayoutSettings.m_fixedLayout = true;
    // Page sizes are held as text, so a fraction comes back exactly as typed. The height is left
    // alone and must still read "800" afterwards.
    data.m_fixedLayoutSettings.m_pageWidth = "1024.5";
    data.m_fixedLayoutSettings.m_initialPageCount = 12;
    data.m_fixedLayoutSettings.m_useBackgroundImage = true;
    // Nine characters without the closing null. They are no real picture, so the bytes have to be
    // carried through unseen; any decoding on the way would fail.
    data.m_fixedLayoutSettings.m_backgroundImage.SetData("PNG bytes", 9);
    wxStringTable names("Names");
    names.SetString("hero", "Ann");
    data.m_stringTables.AddTable(names);
    data.m_projectStyleSheet.AddParagraphStyle(Style("Normal", 11));
    data.m_codeFormatterSettings.m_language = "C++";
    data.m_codeFormatterSettings.m_spacesPerTab = 2;
    wxRichTextStyleSheet sheet;
    sheet.SetName("Print");
    sheet.SetDescription("For paper");
    sheet.AddParagraphStyle(Style("Body", 10));
    data.m_styleSheets.AddSheet(sheet);
    // The same object is renamed and added again. That works because AddSheet takes a copy: the
    // first sheet is still called "Print" afterwards, and the second one also holds the "Body"
    // style.
    sheet.SetName("Screen");
    sheet.SetDescription("");
    data.m_styleSheets.AddSheet(sheet);
    data.m_countFootnotes = false;
    data.m_charactersPerPage = 1800;
    data.m_paragraphsToExclude = "Note*";
    data.m_documentsToExclude = "Drafts";
    data.m_drawingObjectSettings.m_folder = "drawings";
    data.m_drawingObjectSettings.m_imageType = 17;
    data.m_drawingObjectSettings.m_quality = 65;
    data.m_drawingObjectSettings.m_saveBitmapToExternalFile = true;
    data.m_drawingObjectSettings.m_removeBitmapsIfSVGPresent = true;
    data.m_indexInfo.m_title = "Register";
    data.m_indexInfo.m_showAllPermutations = true;
    data.m_indexInfo.m_entryStyles.Add("Index Entry 5");
    data.m_footnotesInfo.m_footnoteTitle = "Notes";
    data.m_footnotesInfo.m_endnotesMode = true;
    data.m_footnotesInfo.m_footnotesNumberingFormat = 3;
    data.m_bulletInfo.SetFontName("DejaVu Sans");
    // Index 2 is the third standard bullet, which ExpectConfigured looks up by its name
    // "standard/square". The count stays at five, since a value is changed and no symbol added.
    data.m_bulletInfo.SetSymbolValue(2, "#");
    // Both entries are alike except for their text, so the check that the second one is "pear" is
    // what proves that their order is kept.
    for (const char* text : {"apple", "pear"}) {
        wxRichTextIndexEntry entry;
        entry.m_text = text;
        entry.m_key1 = "fruit";
        entry.m_bookmark = "doc:12,b1";
        entry.m_type = wxRichTextIndexEntry::TypeSeeAlso;
        data.m_indexEntries.GetEntries().Add(entry);
    }
    data.m_configurations = ConfiguredList();
    data.m_tablesOfContents = ConfiguredTables();
    data.m_linkStyles = ConfiguredLinkStyles();
    data.m_sequenceDefinitions = ConfiguredSequences();
    data.m_lineNumberingSettings.m_enabled = true;
    data.m_lineNumberingSettings.m_interval = 5;
    data.m_lineNumberingSettings.m_stylesToExclude = "Heading*,Title";
    data.m_lineNumberingSettings.m_stylesThatRestartNumbering = "Chapter*";
    wxRichTextBibInfo& bibliography = data.m_bibInfo;
    bibliography.m_title = wxString::FromUTF8("Quellen \xc3\xbc");
    bibliography.m_citationFormat = "%NUMBER%";
    bibliography.m_autoBuild = true;
    bibliography.m_documentId = 77;
    // Creates the database that GetDatabase(0) returns below; a bibliography starts with none, so
    // the entry would have no place to go without this call.
    bibliography.EnsureInternalDatabase();
    wxRichTextBibRef entry;
    entry.SetFieldString("Short name", "Harlow1998");
    entry.SetFieldString("Title", "The Gardens of the North");
    bibliography.GetDatabase(0)->Append(entry);
    bibliography.GetFormattingTemplates().Append(
        wxRichTextBibFormattingTemplate("Plain", "Only the title", "<xi><text>x</text></xi>"));
    project.SetFontsExcludedFromEmbedding("Symbol");
    // Comes after the configurations were assigned, as index 1 needs two of them. Reading puts an
    // index beyond the list back to 0, so a lost configuration would show up in this value too.
    project.SetCurrentConfigurationIndex(1);
}

// Compares with fixed values instead of with a second configured project, so a fault in
// Configure's own assignments would also be noticed. A failed ASSERT leaves just this function;
// the calling test goes on, and may report follow-up failures.
void ExpectConfigured(const qbProject& project, bool compress)
{
    const qbQuobeProjectData& data = project.GetProjectData();
    EXPECT_EQ(compress, data.m_compressProject);
    EXPECT_EQ("Code*", data.m_spellCheckIgnoreStyles);
    EXPECT_EQ("Notes|Drafts", data.m_spellCheckIgnoreDocuments);
    EXPECT_EQ("Heading*:Heading 1", data.m_missingParagraphStyleSubstitutions);
    EXPECT_EQ("", data.m_missingCharacterStyleSubstitutions);
    EXPECT_FALSE(data.m_restoreStandardStyles);
    EXPECT_FALSE(data.m_resolveClashingStylesOnImport);
    EXPECT_EQ("Other Sheet", data.m_scrapsStyleSheet);
    EXPECT_TRUE(data.m_snapToGrid);
    EXPECT_TRUE(data.m_showGrid);
    EXPECT_EQ(25, data.m_gridSize);
    EXPECT_EQ(wxString::FromUTF8("A B\xc3\xb6ok"), data.m_metadataProperties.GetPropertyString("Title"));
    EXPECT_EQ(2L, data.m_customMetadataProperties.GetPropertyLong("Edition"));
    EXPECT_EQ(1, data.m_mergeOptions.GetValue("covers"));
    // Not touched by Configure. Beside the two options that were set, the others must still hold
    // their defaults after reading, here 2 for the metadata and 0 for the bibliography.
    EXPECT_EQ(2, data.m_mergeOptions.GetValue("metadata"));
    EXPECT_EQ(1, data.m_mergeOptions.m_linkstyles);
    EXPECT_EQ(0, data.m_mergeOptions.m_bibliography);
    EXPECT_EQ(1031, data.m_htmlHelpSettings.m_contentsLanguage);
    EXPECT_TRUE(data.m_htmlHelpSettings.m_addHeadingsToIndex);
    EXPECT_FALSE(data.m_htmlHelpSettings.m_copyHeaderFiles);
    EXPECT_EQ(100, data.m_htmlHelpSettings.m_topicIdStart);
    EXPECT_EQ(1234567, data.m_pageLayoutSettings.m_numberingStartId);
    EXPECT_EQ(3, data.m_pageLayoutSettings.m_autoFooterStyle);
    EXPECT_EQ(wxString::FromUTF8("\xe2\x80\x94 %PAGE% \xe2\x80\x94"),
              data.m_visiblePageNumberSettings.m_formatString);
    EXPECT_EQ("Normal", data.m_visiblePageNumberSettings.m_paragraphStyle);
    EXPECT_EQ("Margin Box", data.m_visiblePageNumberSettings.m_boxStyle);
    EXPECT_TRUE(data.m_accessibilitySettings.m_useCaptions);
    EXPECT_EQ("Highlight", data.m_accessibilitySettings.m_narrationHighlightCharacterStyle);
    ASSERT_EQ(18u, data.m_accessibilitySettings.m_styleMappings.size());
    EXPECT_EQ("part", data.m_accessibilitySettings.m_styleMappings[0]->m_epubType);
    ASSERT_EQ(1u, data.m_accessibilitySettings.m_lexicons.size());
    EXPECT_EQ("fr", data.m_accessibilitySettings.m_lexicons[0]->m_language);
    EXPECT_TRUE(data.m_fixedLayoutSettings.m_fixedLayout);
    EXPECT_EQ("1024.5", data.m_fixedLayoutSettings.m_pageWidth);
    EXPECT_EQ("800", data.m_fixedLayoutSettings.m_pageHeight);
    EXPECT_EQ(12, data.m_fixedLayoutSettings.m_initialPageCount);
    EXPECT_TRUE(data.m_fixedLayoutSettings.m_useBackgroundImage);
    ASSERT_EQ(9u, data.m_fixedLayoutSettings.m_backgroundImage.GetDataSize());
    EXPECT_EQ(0, memcmp("PNG bytes", data.m_fixedLayoutSettings.m_backgroundImage.GetData(), 9));
    ASSERT_EQ(1u, data.m_stringTables.GetCount());
    EXPECT_EQ("Ann", data.m_stringTables.GetTable(0)->GetString("hero"));
    ASSERT_EQ(1u, data.m_projectStyleSheet.GetParagraphStyleCount());
    EXPECT_EQ(11, data.m_projectStyleSheet.FindParagraphStyle("Normal")->GetStyle().GetFontSize());
    EXPECT_EQ("C++", data.m_codeFormatterSettings.m_language);
    EXPECT_EQ(2, data.m_codeFormatterSettings.m_spacesPerTab);
    ASSERT_EQ(2u, data.m_styleSheets.GetCount());
    EXPECT_EQ("Print", data.m_styleSheets.GetSheet(0)->GetName());
    EXPECT_EQ("For paper", data.m_styleSheets.GetSheet(0)->GetDescription());
    EXPECT_EQ(10, data.m_styleSheets.GetSheet(0)->FindParagraphStyle("Body")->GetStyle().GetFontSize());
    EXPECT_EQ("Screen", data.m_styleSheets.GetSheet(1)->GetName());
    EXPECT_FALSE(data.m_countFootnotes);
    EXPECT_EQ(1800, data.m_charactersPerPage);
    EXPECT_EQ("Note*", data.m_paragraphsToExclude);
    EXPECT_EQ("Drafts", data.m_documentsToExclude);
    // Builds the expected settings from a fresh object and compares the whole. The fields not
    // named here are covered as well: they have to come back at their defaults.
    wxImageFieldProperties drawing;
    drawing.m_folder = "drawings";
    drawing.m_imageType = 17;
    drawing.m_quality = 65;
    drawing.m_saveBitmapToExternalFile = true;
    drawing.m_removeBitmapsIfSVGPresent = true;
    EXPECT_EQ(drawing, data.m_drawingObjectSettings);
    EXPECT_EQ("Register", data.m_indexInfo.m_title);
    EXPECT_TRUE(data.m_indexInfo.m_showAllPermutations);
    EXPECT_EQ("Index Entry 5", data.m_indexInfo.m_entryStyles.Last());
    EXPECT_EQ("Notes", data.m_footnotesInfo.m_footnoteTitle);
    EXPECT_TRUE(data.m_footnotesInfo.m_endnotesMode);
    EXPECT_EQ(3, data.m_footnotesInfo.m_footnotesNumberingFormat);
    EXPECT_EQ("DejaVu Sans", data.m_bulletInfo.GetFontName());
    EXPECT_EQ("#", data.m_bulletInfo.GetSymbol("standard/square"));
    EXPECT_EQ(5u, data.m_bulletInfo.GetCount());
    const wxRichTextIndexEntryArray& entries = data.m_indexEntries.GetEntries();
    ASSERT_EQ(2u, entries.GetCount());
    EXPECT_EQ("pear", entries[1].m_text);
    EXPECT_EQ("fruit", entries[1].m_key1);
    EXPECT_EQ("doc:12,b1", entries[0].m_bookmark);
    EXPECT_EQ(wxRichTextIndexEntry::TypeSeeAlso, entries[0].m_type);
    ASSERT_EQ(2, data.m_configurations.GetCount());
    // The next four comparisons rebuild what Configure assigned, so they cover fields that no line
    // here names, such as the image quality or the hidden navigation item.
    EXPECT_TRUE(data.m_configurations.IsEqual(ConfiguredList()));
    EXPECT_TRUE(data.m_tablesOfContents == ConfiguredTables());
    EXPECT_TRUE(data.m_linkStyles == ConfiguredLinkStyles());
    EXPECT_TRUE(data.m_sequenceDefinitions == ConfiguredSequences());
    EXPECT_TRUE(data.m_lineNumberingSettings.m_enabled);
    EXPECT_EQ(5, data.m_lineNumberingSettings.m_interval);
    EXPECT_EQ("Heading*,Title", data.m_lineNumberingSettings.m_stylesToExclude);
    EXPECT_EQ("Chapter*", data.m_lineNumberingSettings.m_stylesThatRestartNumbering)
        << "kept in a record of its own beside the block";
    const qbBuildConfiguration* epub = data.m_configurations.GetItem(0);
    EXPECT_EQ("Epub", epub->GetName());
    EXPECT_EQ("Reader", epub->GetDescription());
    EXPECT_EQ("urn:uuid:0f8e-11AB", epub->GetString("Identifier"));
    EXPECT_EQ(3, epub->GetEpubVersionNumber());
    const qbBuildConfiguration* kindle = data.m_configurations.GetItem(1);
    EXPECT_EQ("isbn:1234", kindle->GetString("Identifier"));
    EXPECT_TRUE(kindle->GetGenerateKindle());
    EXPECT_EQ("body { color: black }", kindle->GetString("Body CSS"));
    const wxRichTextBibInfo& bibliography = data.m_bibInfo;
    EXPECT_EQ(wxString::FromUTF8("Quellen \xc3\xbc"), bibliography.m_title);
    EXPECT_EQ("%NUMBER%", bibliography.m_citationFormat);
    EXPECT_TRUE(bibliography.m_autoBuild);
    EXPECT_EQ(77, bibliography.m_documentId);
    ASSERT_EQ(1u, bibliography.GetDatabaseCount());
    ASSERT_EQ(1u, bibliography.GetDatabase(0)->GetCount());
    EXPECT_EQ("The Gardens of the North", bibliography.GetDatabase(0)->GetItem(0)->GetFieldString("Title"));
    // A project read with only its own template keeps it as it is: the default one is added only
    // when there is none.
    ASSERT_EQ(1u, bibliography.GetFormattingTemplates().GetCount());
    EXPECT_EQ("Plain", bibliography.GetFormattingTemplates().GetItem(0)->GetName());
    EXPECT_EQ("Symbol", project.GetFontsExcludedFromEmbedding());
    EXPECT_EQ(1, project.GetCurrentConfigurationIndex());
    EXPECT_EQ(2, project.GetFileFormatVersion());
    // Writing stamps the project with the running program's version. The number also stands in the
    // expected bytes of the two tests that compare complete records, so a new version has to be
    // entered in all of these places.
    EXPECT_EQ("3.13.5", project.GetVersionText());
    EXPECT_EQ(qbProject::GetPlatformDescription(), project.GetPlatformText());
    EXPECT_EQ(qbProject::GetPlatformExtraDescription(), project.GetPlatformExtraText());
}

// The compiled-help, page-layout and page-number records of a new project.
Bytes HelpAndPageRecords()
{
    // The order is that of the file, not of the fields, and the expected bytes are compared as a
    // whole; a new setting has to be inserted exactly where the writer puts it. The numbering
    // start of -1 is a real stored value and not left out as absent.
    return LongRecord("properties-chm-contents-encoding", 0) +
           LongRecord("properties-chm-contents-language", 2057) +
           LongRecord("properties-htmlhelp-topic-id-start", 100) +
           BoolRecord("properties-htmlhelp-add-editable-keywords-hhk", true) +
           BoolRecord("properties-htmlhelp-add-headings-hhk", false) +
           BoolRecord("properties-htmlhelp-add-index-entries-hhk", false) +
           BoolRecord("properties-htmlhelp-remove-working-folder", true) +
           BoolRecord("properties-htmlhelp-copy-header-files", true) +
           LongRecord("properties-page-layout-mode", 2) +
           LongRecord("properties-page-layout-numbering-start-mode", 0) +
           LongRecord("properties-page-layout-auto-header-style", 0) +
           LongRecord("properties-page-layout-auto-footer-style", 1) +
           LongRecord("properties-page-layout-numbering-start-id", -1) +
           StringRecord("visible-page-numbers-format-string", "%PAGE%") +
           StringRecord("visible-page-numbers-paragraph-style", "Normal") +
           StringRecord("visible-page-numbers-box-style", "");
}

// The counting and drawing-object records of a new project.
Bytes CountAndDrawingRecords()
{
    // These stand in the middle of the keyed records, between the announcements and the index of
    // the current configuration. They are written even at their defaults, unlike the spelling and
    // font exclusions around them, which appear just when they hold something.
    return BoolRecord("count-footnotes", true) + LongRecord("characters-per-page", 1500) +
           StringRecord("drawing-object-external-image-folder", "") +
           BoolRecord("drawing-object-load-from-external-svg", false) +
           BoolRecord("drawing-object-save-to-external-svg", false) +
           BoolRecord("drawing-object-load-from-external-bitmap", false) +
           BoolRecord("drawing-object-save-to-external-bitmap", false) +
           BoolRecord("drawing-object-dynamically-convert", false) +
           BoolRecord("drawing-object-remove-bitmap", false) + LongRecord("drawing-object-bitmap-type", 15) +
           LongRecord("drawing-object-bitmap-quality", 80);
}

// The book metadata and Epub options blocks of a new project.
Bytes DefaultBookBlocks()
{
    // Uses the writers of fresh objects instead of spelling out the bytes. The tests built on it
    // therefore fix where the two blocks stand and that a new project holds their defaults, but
    // not what their own format looks like.
    return WrittenBy([](wxOutputStream& out) { return ebBasicInfo().SaveToStream(out); }) +
           WrittenBy([](wxOutputStream& out) { return ebEpubOptions().Write(out); });
}

// No page styles, and the outline styles of a new project: none, numbering off, update on.
Bytes EmptyPageAndOutlineBlocks()
{
    // Two blocks under one announcement, "use-page-styles"; there is no flag for the outline
    // styles. The page styles end with their own kEnd, so dropping it would make a reader take the
    // outline records for part of the page block.
    return LongRecord("page-style-count", 0) + kEnd + LongRecord("outline-style-count", 0) +
           BoolRecord("outline-enable-auto-numbering", false) +
           BoolRecord("outline-enable-auto-update-numbering", true) +
           BoolRecord("outline-enable-odt", false) + kEnd;
}

// The bibliography settings of a record made without a project: every setting at its default, no
// database and no formatting template.
Bytes DefaultBibliographyBlock()
{
    // Three counts and names belong together here. "bib-count" closes the group of settings and is
    // followed by kEnd, while "template-count" forms a group of its own with another kEnd. The
    // current database is named "Internal Database" even though the count is 0: the name is just a
    // setting, and a project adds the database itself when it reads such a block.
    return StringRecord("bibliography-title", "Bibliography") +
           StringRecord("bibliography-title-style", "Bibliography Heading") +
           StringRecord("bibliography-group-style", "Bibliography Group") +
           StringRecord("bibliography-citation-style", "Citation") +
           StringRecord("bibliography-citation-format", "%SHORT NAME%") +
           StringRecord("bibliography-citation-postfix", "]") + StringRecord("bibliography-citation-prefix", "[") +
           StringRecord("bibliography-citation-person-separator", "; ") +
           StringRecord("bibliography-citation-sep", "; ") + BoolRecord("bibliography-merge-citations", false) +
           StringRecord("bibliography-entry-style", "Bibliography Entry") +
           StringRecord("bibliography-entry-list-style", "Numbered List 1") +
           BoolRecord("bibliography-use-list", false) +
           StringRecord("bibliography-sort-fields", "Author|Corporate author|Writer,Year,Short name,Title") +
           BoolRecord("bibliography-sort-items", false) + BoolRecord("bibliography-include-all-items", false) +
           BoolRecord("bibliography-use-custom-citations", true) + BoolRecord("bibliography-show-citations", true) +
           StringRecord("bibliography-entry-id-format", "%NUMBER%: ") + BoolRecord("auto-build-bibliographys", false) +
           LongRecord("bibliography-numbering-style", 0) + LongRecord("bibliography-doc-id", -1) +
           BoolRecord("epub-markup-for-bibliography", false) + StringRecord("current-db", "Internal Database") +
           StringRecord("current-project-formatting-template", "(none)") + LongRecord("bib-count", 0) + kEnd +
           LongRecord("template-count", 0) + kEnd;
}

// Every project holds its default speech profile; the list's own bytes are pinned by its fixture.
Bytes DefaultSpeechProfilesBlock()
{
    qbSpeechProfiles profiles;
    profiles.AddDefaultProfiles();
    return WrittenBy([&profiles](wxOutputStream& out) { return profiles.Write(out); });
}

// The magnification regions of a new project: the text region's records, then the picture's.
Bytes DefaultRegionRecords()
{
    // One layout of fourteen records serves both regions, told apart by the prefix: "text-" gives
    // keys such as "text-region-properties-zoom-factor". The flag picks the values: the text
    // region has a background, a solid border of width 2, corners of radius 8, padding 15 and zoom
    // 150, while the image region has no background, border or corners, padding 0 and zoom 200.
    const auto region = [](const std::string& prefix, bool text) {
        const std::string p = prefix + "region-properties-";
        return BoolRecord(p + "inherit", true) + BoolRecord(p + "show-popup", true) +
               BoolRecord(p + "prerender", false) + BoolRecord(p + "has-background-colour", text) +
               StringRecord(p + "background-colour", "#FFFFFF") + BoolRecord(p + "has-border", text) +
               LongRecord(p + "border-width", text ? 2 : 0) + StringRecord(p + "border-colour", "#000000") +
               StringRecord(p + "border-style", text ? "solid" : "none") + BoolRecord(p + "has-corner", text) +
               LongRecord(p + "corner-radius", text ? 8 : 0) + LongRecord(p + "margin-width", 0) +
               LongRecord(p + "padding-width", text ? 15 : 0) + LongRecord(p + "zoom-factor", text ? 150 : 200);
    };
    return region("text-", true) + region("image-", false);
}

// The keyed records of a new project whose compression is off.
Bytes DefaultRecords(const wxString& mergeOptions)
{
    // Spelled out in the exact order of the file, up to and including the closing kEnd. The extra
    // platform text is machine-dependent and its record is left out when the text is empty, so the
    // expected bytes have to follow the same rule. The merge options come in as text because they
    // are the last record before the end.
    const wxString extra = qbProject::GetPlatformExtraDescription();
    return StringRecord("quobe-version", "3.13.5") +
           StringRecord("platform", Utf8(qbProject::GetPlatformDescription())) +
           (extra.empty() ? Bytes() : StringRecord("platform-extra", Utf8(extra))) +
           LongRecord("project-file-version", 2) + BoolRecord("use-book-basic-info", true) +
           BoolRecord("use-book-options", true) + BoolRecord("use-build-configurations", true) +
           BoolRecord("use-style-sheets", true) + BoolRecord("use-string-tables", true) +
           BoolRecord("use-toc-info", true) + BoolRecord("use-nav-map", true) +
           BoolRecord("use-indexing", true) + BoolRecord("use-index-entries", true) +
           BoolRecord("use-footnotes", true) + BoolRecord("use-import-data", true) +
           BoolRecord("use-shortcut-data", true) + BoolRecord("use-bullet-info", true) +
           BoolRecord("use-assets", true) +
           LongRecord("toc-count", 1) +
           BoolRecord("use-accessibility", true) + BoolRecord("use-page-styles", true) +
           BoolRecord("use-bibliography-info", true) +
           BoolRecord("use-sequence-definitions", true) + BoolRecord("use-speech-profiles", true) +
           BoolRecord("use-fixed-layout-page-data", true) + CountAndDrawingRecords() + LongRecord("current-build-configurations", 0) +
           BoolRecord("project-compression", false) +
           StringRecord("missing-paragraph-style-substitutions", "") +
           StringRecord("missing-character-style-substitutions", "T*:(auto)") +
           BoolRecord("restore-standard-styles", true) +
           BoolRecord("resolve-clashing-styles-on-import", true) +
           StringRecord("scraps-style-sheet", "Scraps Style Sheet") + DefaultRegionRecords() +
           BoolRecord("properties-snap-to-grid", false) + BoolRecord("properties-show-grid", false) +
           LongRecord("properties-grid-size", 10) + HelpAndPageRecords() +
           LongRecord("current-project-compression", 0) + StringRecord("merge-options", Utf8(mergeOptions)) +
           kEnd;
}

TEST(ProjectPropertiesTest, NewProjectWritesTheKeyedRecordsInFileOrderAndAnEmptyStringTableBlock)
{
    qbProject project;
    project.GetProjectData().m_compressProject = false;
    // An older format version is set to show that the writer does not keep it: the expected
    // records hold 2, and the project itself says 2 after the writing.
    project.SetFileFormatVersion(1);
    // No configurations, style sheets or string tables.
    const Bytes expected = DefaultRecords(qbProjectImportOptions().ToText()) + DefaultBookBlocks() + U32(0) +
                           U32(0) + U32(0) + DefaultContentsBlocks() + DefaultIndexAndNoteBlocks() +
                           DefaultAccessibilityBlock() + EmptyPageAndOutlineBlocks() + DefaultBibliographyBlock() +
                           DefaultSequencesBlock() + DefaultSpeechProfilesBlock() + DefaultFixedLayoutGroup();
    EXPECT_EQ(expected, Written(project));
    EXPECT_EQ(2, project.GetFileFormatVersion());
}

TEST(ProjectPropertiesTest, OptionalRecordsAndBlocksAppearOnlyWhenTheyHoldSomething)
{
    // Compared with the records of a new project, five more are expected: the announcement of the
    // code formatter settings, the styles ignored by the spelling check, the excluded fonts and
    // one property of each metadata kind. The empty "Subject" leaves no trace. A single formatter
    // setting away from its default is enough to bring in the announcement and the complete block,
    // defaults included, which stands between the sequences and the speech profiles.
    qbProject project;
    qbQuobeProjectData& data = project.GetProjectData();
    data.m_compressProject = false;
    data.m_spellCheckIgnoreStyles = "Code*";
    project.SetFontsExcludedFromEmbedding("Symbol");
    data.m_metadataProperties.SetProperty("Title", wxString("Book"));
    data.m_metadataProperties.SetProperty("Subject", wxString());
    data.m_customMetadataProperties.SetProperty("Edition", 2L);
    data.m_codeFormatterSettings.m_spacesPerTab = 2;

    const wxString extra = qbProject::GetPlatformExtraDescription();
    const Bytes expected =
        StringRecord("quobe-version", "3.13.5") +
        StringRecord("platform", Utf8(qbProject::GetPlatformDescription())) +
        (extra.empty() ? Bytes() : StringRecord("platform-extra", Utf8(extra))) +
        LongRecord("project-file-version", 2) + BoolRecord("use-book-basic-info", true) +
        BoolRecord("use-book-options", true) + BoolRecord("use-build-configurations", true) +
        BoolRecord("use-style-sheets", true) + BoolRecord("use-string-tables", true) +
        BoolRecord("use-toc-info", true) + BoolRecord("use-nav-map", true) +
        BoolRecord("use-indexing", true) + BoolRecord("use-index-entries", true) +
        BoolRecord("use-footnotes", true) + BoolRecord("use-import-data", true) +
           BoolRecord("use-shortcut-data", true) + BoolRecord("use-bullet-info", true) +
           BoolRecord("use-assets", true) +
           LongRecord("toc-count", 1) +
        BoolRecord("use-accessibility", true) + BoolRecord("use-page-styles", true) +
           BoolRecord("use-bibliography-info", true) +
        BoolRecord("use-sequence-definitions", true) + BoolRecord("use-code-formatter-settings", true) +
        BoolRecord("use-speech-profiles", true) + BoolRecord("use-fixed-layout-page-data", true) +
        StringRecord("ignore-styles-in-spellcheck", "Code*") + CountAndDrawingRecords() +
        StringRecord("ignore-fonts-for-embedding", "Symbol") + LongRecord("current-build-configurations", 0) +
        BoolRecord("project-compression", false) + StringRecord("missing-paragraph-style-substitutions", "") +
        StringRecord("missing-character-style-substitutions", "T*:(auto)") +
        BoolRecord("restore-standard-styles", true) + BoolRecord("resolve-clashing-styles-on-import", true) +
        StringRecord("scraps-style-sheet", "Scraps Style Sheet") + DefaultRegionRecords() +
        BoolRecord("properties-snap-to-grid", false) + BoolRecord("properties-show-grid", false) +
        LongRecord("properties-grid-size", 10) + HelpAndPageRecords() +
        LongRecord("current-project-compression", 0) +
        StringRecord("standard-metadata-property:Title", "Book") +
        LongRecord("custom-metadata-property:Edition", 2) +
        StringRecord("merge-options", Utf8(qbProjectImportOptions().ToText())) + kEnd +
        // The book metadata and Epub options, the string tables, index and note settings, then the
        // code formatter's own records.
        DefaultBookBlocks() + U32(0) + U32(0) + U32(0) + DefaultContentsBlocks() +
        DefaultIndexAndNoteBlocks() + DefaultAccessibilityBlock() + EmptyPageAndOutlineBlocks() + DefaultBibliographyBlock() +
        DefaultSequencesBlock() + StringRecord("first-line-style", "Code First Line") +
        StringRecord("last-line-style", "Code Last Line") +
        StringRecord("single-line-style", "Code Single Line") + StringRecord("other-lines-style", "Code") +
        StringRecord("language", "Default") + BoolRecord("replace-indentation", true) +
        BoolRecord("replace-tabs", true) + BoolRecord("replace-spaces", false) +
        LongRecord("spaces-per-tab", 2) + BoolRecord("apply-styled-formatting", true) + kEnd +
        DefaultSpeechProfilesBlock() + DefaultFixedLayoutGroup();
    EXPECT_EQ(expected, Written(project));
}

TEST(ProjectPropertiesTest, EveryCarriedValueSurvivesARoundTrip)
{
    // Both forms are run because compression changes how the blocks are read while the keyed
    // records stay the same. The trace tells in a failure message which of the two passes it
    // belongs to.
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress);
        qbProject written;
        Configure(written, compress);
        // A project in use has its own shortcuts, made as it is opened; a read project makes them.
        written.RebuildObjectShortcuts();
        const Bytes bytes = Written(written);

        qbProject read;
        LogCapture log;
        Read(read, bytes);
        ExpectConfigured(read, compress);
        EXPECT_TRUE(log.m_warnings.empty());
        // What was read writes the same bytes again.
        EXPECT_EQ(bytes, Written(read));
    }
}

TEST(ProjectPropertiesTest, CompressionCoversEverythingAfterTheEndRecordUnlessTheContainerIsCompressed)
{
    qbProject project;
    Configure(project, true);
    const Bytes compressed = Written(project);
    // The first kEnd closes the keyed records. They stay readable even in a compressed project,
    // and have to, since the record that tells whether the blocks are packed is among them; from
    // the byte after kEnd on, the data is one zlib stream.
    const size_t end = compressed.find(kEnd);
    ASSERT_NE(Bytes::npos, end);
    const Bytes records = compressed.substr(0, end + kEnd.size());
    EXPECT_NE(Bytes::npos, records.find(LongRecord("current-project-compression", 1)));
    // A zlib header of the fastest level.
    EXPECT_EQ("\x78\x01", compressed.substr(records.size(), 2));

    // Inside a compressed container the settings are not packed a second time. Two records must be
    // told apart here: "current-project-compression" describes these very bytes and becomes 0,
    // while "project-compression" is the user's setting and stays true. The scope has to be ended
    // right after the writing, because it would otherwise affect later writes as well.
    tsDocumentWriteScope::Begin(tsWRITE_MODE_COMPRESSED_CONTAINER);
    const Bytes plain = Written(project);
    tsDocumentWriteScope::End();
    EXPECT_NE(Bytes::npos, plain.find(LongRecord("current-project-compression", 0)));
    EXPECT_NE(Bytes::npos, plain.find(BoolRecord("project-compression", true)));

    // The blocks inflate to exactly what the uncompressed form holds.
    const Bytes plainBlocks = plain.substr(plain.find(kEnd) + kEnd.size());
    const Bytes packed = compressed.substr(records.size());
    wxMemoryInputStream packedIn(packed.data(), packed.size());
    wxZlibInputStream inflate(packedIn, wxZLIB_ZLIB);
    // Sixteen bytes more than expected. With a buffer of exactly the right size, surplus data at
    // the end of the stream would go unnoticed; this way it makes the inflated text longer than
    // the plain one. LastRead then cuts the buffer to what really came.
    Bytes inflated(plainBlocks.size() + 16, '\0');
    inflate.Read(inflated.data(), inflated.size());
    inflated.resize(inflate.LastRead());
    EXPECT_EQ(plainBlocks, inflated);
}

TEST(ProjectPropertiesTest, ReadingStartsFromTheResetValues)
{
    // Only the version: no format version, no compression, blocks absent.
    qbProject project;
    // Starts from a configured project to show which values are reset by reading and which are
    // not. The format version goes to 0 and compression to off because their records are missing,
    // whatever was there before. The grid size has no such rule and keeps its 25, so a caller that
    // wants a clean state has to read into a new project.
    Configure(project, true);
    LogCapture log;
    Read(project, StringRecord("quobe-version", "2.50.1") + kEnd);
    EXPECT_EQ(0, project.GetFileFormatVersion());
    EXPECT_FALSE(project.GetProjectData().m_compressProject);
    EXPECT_EQ("2.50.1", project.GetVersionText());
    // What the record does not mention keeps its value.
    EXPECT_EQ(25, project.GetProjectData().m_gridSize);
    EXPECT_TRUE(log.m_warnings.empty());
}

TEST(ProjectPropertiesTest, BibliographySettingsAreReadWhenStoredAndDefaultOtherwise)
{
    // An older project stored without them: whatever the project held before, the defaults.
    qbProject older;
    // Starts from a project with a bibliography of its own, so leftovers would be seen. Without
    // the announcement the settings go back to their defaults and no internal database is added,
    // hence the count of 0; that is different from a stored block without databases, which is
    // completed after reading.
    Configure(older, false);
    Read(older, BoolRecord("use-sequence-definitions", true) + kEnd + DefaultSequencesBlock());
    EXPECT_TRUE(older.GetProjectData().m_bibInfo == wxRichTextBibInfo());
    EXPECT_EQ(0u, older.GetProjectData().m_bibInfo.GetDatabaseCount());

    // Stored without databases or templates: the internal database and the default formatting
    // template are there after reading.
    wxRichTextBibInfo stored;
    stored.m_title = "Works Cited";
    // Names a database that is not in the block. As the list is empty, reading creates the
    // internal database and has to correct this name as well, or the settings would point to a
    // database that does not exist.
    stored.m_currentDatabases = "Elsewhere";
    const Bytes block = WrittenBy([&stored](wxOutputStream& out) { return stored.Write(out); });
    qbProject project;
    LogCapture log;
    Read(project, BoolRecord("use-bibliography-info", true) + kEnd + block);
    const wxRichTextBibInfo& read = project.GetProjectData().m_bibInfo;
    EXPECT_EQ("Works Cited", read.m_title);
    ASSERT_EQ(1u, read.GetDatabaseCount());
    EXPECT_EQ("Internal Database", read.GetDatabase(0)->GetName());
    EXPECT_EQ("Internal Database", read.m_currentDatabases);
    ASSERT_EQ(1u, read.GetFormattingTemplates().GetCount());
    EXPECT_EQ("Default Formatting Template", read.m_currentFormattingTemplate);
    EXPECT_FALSE(read.GetFormattingTemplates().GetItem(0)->GetProgram().empty());
    EXPECT_TRUE(log.m_warnings.empty());

    // Cut inside the block: the defaults stay, the blocks behind it are not looked for, and the
    // writer learns which settings were lost.
    qbProject cut;
    LogCapture cutLog;
    // Two blocks are announced but the bytes end halfway through the first. The reader must not
    // look for the sequences in what is left, and a half-read title or style must not reach the
    // project: the settings have to equal a fresh object.
    Read(cut, BoolRecord("use-bibliography-info", true) + BoolRecord("use-sequence-definitions", true) + kEnd +
                  block.substr(0, block.size() / 2));
    EXPECT_TRUE(cut.GetProjectData().m_bibInfo == wxRichTextBibInfo());
    ASSERT_FALSE(cutLog.m_warnings.empty());
    EXPECT_NE(wxNOT_FOUND, cutLog.m_warnings[0].Find("bibliography settings"));
}

TEST(ProjectPropertiesTest, ReadOnlyKeysAndUnknownRecordsAreHandled)
{
    qbProject project;
    LogCapture log;
    // Covers three kinds of leniency. Keys that a new project does not write are still taken, and
    // an unknown key of a known type is passed over so that the grid size behind it is found. In
    // the merge options, split at "|" and ":", blanks around "covers" do not matter, the unknown
    // name is dropped, and "x" is no number, so "styles" becomes 0. None of this is worth a
    // warning.
    Read(project, BoolRecord("convert-images-to-jpeg", false) + LongRecord("jpeg-image-quality", 55) +
                      StringRecord("some-later-key", "x") + LongRecord("properties-grid-size", 7) +
                      StringRecord("merge-options", " covers:1 | nonsense:4 |styles:x| options : 3") + kEnd);
    EXPECT_FALSE(project.GetConvertImages());
    EXPECT_EQ(55, project.GetImageQuality());
    EXPECT_EQ(7, project.GetProjectData().m_gridSize);
    EXPECT_EQ(1, project.GetProjectData().m_mergeOptions.GetValue("covers"));
    EXPECT_EQ(0, project.GetProjectData().m_mergeOptions.GetValue("styles"));
    EXPECT_TRUE(log.m_warnings.empty());
}

TEST(ProjectPropertiesTest, BlocksBehindOneThatCannotBeReadYetAreLeftAloneButRecordsAreTaken)
{
    // A file whose damaged asset fragments hide where the accessibility settings start.
    qbProject project;
    // The records are complete, so the grid size is read, but the asset block is not understood
    // and nothing tells where it ends. The accessibility settings behind it keep their defaults
    // instead of being read from a wrong place. The start of the kept bytes is given as the number
    // of the block, here 15 for the assets; the bullets, one block earlier, have 14.
    Read(project, BoolRecord("use-assets", true) + BoolRecord("use-accessibility", true) +
                      LongRecord("properties-grid-size", 12) + kEnd + "opaque asset fragments" + U32(1));
    EXPECT_EQ(12, project.GetProjectData().m_gridSize);
    EXPECT_EQ(qbAccessibilitySettings(), project.GetProjectData().m_accessibilitySettings);
    EXPECT_EQ(15, project.GetKeptSettingsBlocks().tailStart);

    // "toc-count" above one announces tables between the string tables and the sheet; a damaged
    // one hides where the sheet starts.
    qbProject tables;
    LogCapture log;
    // The zero is an empty string tables block; the second table of contents should follow and is
    // unreadable. After that the start of the project style sheet is unknown, so the sheet stays
    // empty although it was announced. The project is left with its single table and a warning.
    Read(tables, BoolRecord("use-string-tables", true) + LongRecord("toc-count", 2) +
                     BoolRecord("use-project-style-sheet", true) + kEnd + U32(0) + "opaque table");
    EXPECT_EQ(0u, tables.GetProjectData().m_projectStyleSheet.GetParagraphStyleCount());
    EXPECT_EQ(1u, tables.GetProjectData().m_tablesOfContents.GetCount());
    EXPECT_FALSE(log.m_warnings.empty());
}

TEST(ProjectPropertiesTest, BulletsAreReadFromTheirBlockAndKeepTheStandardOnes)
{
    auto block = [](const wxBulletInfo& bullets) {
        return WrittenBy([&bullets](wxOutputStream& out) { return bullets.Write(out); });
    };
    // Two bullet lists for the cases below: this one has a font and one symbol but no standard
    // bullets, the other has the standard ones with the first changed to "o". The first shows that
    // missing bullets are added, the second that stored values win over the standard ones.
    wxBulletInfo own;
    own.SetFontName("Symbol");
    own.AddSymbol("mine", "+");
    wxBulletInfo changed;
    changed.AddStandardSymbols();
    changed.SetSymbolValue(0, "o");
    const Bytes flags = BoolRecord("use-bullet-info", true) + BoolRecord("use-accessibility", true) + kEnd;
    qbAccessibilitySettings accessibility;
    accessibility.m_useCaptions = true;
    const Bytes behind = WrittenBy([&accessibility](wxOutputStream& out) { return accessibility.Write(out); });

    // Expected are the names in their order, the font and the text of the first standard bullet.
    // When the block is absent or damaged, the five standard bullets in the default font are left;
    // when the file has its own, the missing standard ones follow behind. The two damaged cases
    // fail in different ways: one announces three groups and has one, the other simply stops after
    // 40 bytes.
    struct Case
    {
        const char* name;
        Bytes bytes;
        std::vector<const char*> names;
        const char* font;
        const char* circle;
        bool warns;
    };
    const Case cases[] = {
        {"no block", BoolRecord("use-accessibility", true) + kEnd + behind,
         {"standard/circle", "standard/circle-outline", "standard/square", "standard/diamond", "standard/triangle"},
         "Times New Roman", "\xE2\x80\xA2", false},
        {"a changed circle", flags + block(changed) + behind,
         {"standard/circle", "standard/circle-outline", "standard/square", "standard/diamond", "standard/triangle"},
         "Times New Roman", "o", false},
        // The standard ones follow what the file held, in the font it names.
        {"no standard bullets", flags + block(own) + behind,
         {"mine", "standard/circle", "standard/circle-outline", "standard/square", "standard/diamond",
          "standard/triangle"},
         "Symbol", "\xE2\x80\xA2", false},
        // A count beyond the groups present: the block is cut short, and nothing of it is taken.
        {"groups missing",
         flags + LongRecord("symbol-count", 3) + kEnd + StringRecord("symbol-name", "a") + kEnd,
         {"standard/circle", "standard/circle-outline", "standard/square", "standard/diamond", "standard/triangle"},
         "Times New Roman", "\xE2\x80\xA2", true},
        {"cut inside", flags + block(changed).substr(0, 40),
         {"standard/circle", "standard/circle-outline", "standard/square", "standard/diamond", "standard/triangle"},
         "Times New Roman", "\xE2\x80\xA2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbProject project;
        // This symbol is in none of the expected lists. Reading has to start from a clean list
        // even when the file has no bullets block, or symbols of an earlier state would mix with
        // the stored ones.
        project.GetProjectData().m_bulletInfo.AddSymbol("from before", "x");
        LogCapture log;
        Read(project, c.bytes);
        const wxBulletInfo& read = project.GetProjectData().m_bulletInfo;
        ASSERT_EQ(c.names.size(), read.GetCount());
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(c.names[i], read.GetSymbolNames()[i]);
        EXPECT_EQ(c.font, read.GetFontName());
        EXPECT_EQ(wxString::FromUTF8(c.circle), read.GetSymbol("standard/circle"));
        EXPECT_EQ(c.warns, !log.m_warnings.empty());
        // The settings behind the bullets are found only when the bullets were whole.
        EXPECT_EQ(!c.warns, project.GetProjectData().m_accessibilitySettings.m_useCaptions);
    }

    // Saved, the block sits behind the index entries and comes back equal.
    qbProject source;
    source.GetProjectData().m_compressProject = false;
    // Now holds six symbols, the five standard ones and "mine". After reading, the standard
    // bullets must not be added a second time, which the comparison of the names would reveal.
    changed.AddSymbol("mine", "+");
    source.GetProjectData().m_bulletInfo = changed;
    const Bytes written = Written(source);
    EXPECT_NE(Bytes::npos, written.find(BoolRecord("use-bullet-info", true)));
    const size_t at = written.find(block(changed));
    ASSERT_NE(Bytes::npos, at);
    // The record with the count of index entries marks the block in front. A project without
    // entries still writes it, so the position can be checked without adding any.
    EXPECT_LT(written.find(LongRecord("entries-count", 0)), at);
    qbProject again;
    Read(again, written);
    EXPECT_EQ(changed, again.GetProjectData().m_bulletInfo);
    EXPECT_EQ(changed.GetSymbolNames(), again.GetProjectData().m_bulletInfo.GetSymbolNames());
}

// A bullets block that cannot be read hides the blocks behind it: they all go back as they came.
TEST(ProjectPropertiesTest, DamagedBulletsAreKeptWithTheBlocksBehindThem)
{
    // A record is a type, a key and a value, and the type tells how long the value is. That is why
    // an unknown key can be skipped, while the type "mystery" in the first case leaves the reader
    // with no way to find the next record. The accessibility settings behind are intact, with
    // captions switched on, but must not be taken, since their start can no longer be known.
    const Bytes flags = BoolRecord("use-bullet-info", true) + BoolRecord("use-accessibility", true) + kEnd;
    qbAccessibilitySettings accessibility;
    accessibility.m_useCaptions = true;
    const Bytes behind = WrittenBy([&accessibility](wxOutputStream& out) { return accessibility.Write(out); });
    const struct
    {
        const char* name;
        Bytes block;
    } cases[] = {
        {"a record of no known type",
         LongRecord("symbol-count", 1) + kEnd + Text("mystery") + Text("symbol-name") + Text("a") + kEnd},
        {"a group cut short", LongRecord("symbol-count", 2) + kEnd + StringRecord("symbol-name", "a") + kEnd +
                                  Text("string") + Text("symbol-value")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = flags + c.block + behind;
        qbProject project;
        project.GetProjectData().m_compressProject = false;
        LogCapture log;
        Read(project, bytes);
        EXPECT_FALSE(log.m_warnings.empty());
        EXPECT_FALSE(project.GetProjectData().m_accessibilitySettings.m_useCaptions);
        const qbKeptSettingsBlocks& kept = project.GetKeptSettingsBlocks();
        EXPECT_EQ(14, kept.tailStart);
        // What is kept begins at the first byte of the damaged block, not at the damage inside it.
        // Otherwise the part already consumed would be missing when the bytes are written back,
        // and the next reading would start in the middle of a block.
        const Bytes tail = c.block + behind;
        EXPECT_EQ(tail, kept.tail);
        const Bytes written = Written(project);
        ASSERT_LE(tail.size(), written.size());
        // The kept bytes go to the very end, behind the blocks the project writes itself, and must
        // be there byte for byte.
        EXPECT_EQ(tail, written.substr(written.size() - tail.size()));
        EXPECT_NE(Bytes::npos, written.find(BoolRecord("use-bullet-info", true)));
        EXPECT_NE(Bytes::npos, written.find(BoolRecord("use-accessibility", true)));
        // Saved again, the same bytes come back.
        qbProject again;
        again.GetProjectData().m_compressProject = false;
        LogCapture quiet;
        Read(again, written);
        EXPECT_EQ(tail, again.GetKeptSettingsBlocks().tail);
    }
}

// An image is stored as two 32-bit numbers, the second being the count of bytes that follow. The
// bytes need not be a real picture.
Bytes ImageBytes(const std::string& bytes)
{
    return U32(15) + U32(static_cast<wxUint32>(bytes.size())) + bytes;
}

Bytes CoverDesignsBlock()
{
    // The block starts with the number of designs, here 1. "design-count" inside the design is,
    // despite its name, the number of its objects: the reader finds exactly one, called "Title".
    // The object's background image has 3000 bytes so that the block is large enough for a cut
    // 3000 bytes behind its start to fall inside it, which the test for damaged blocks relies on.
    const Bytes design = StringRecord("design-name", "Cover") + LongRecord("design-count", 1) +
                         StringRecord("design-thumbnail-image", "") + ImageBytes("thumbnail bytes") + kEnd;
    const Bytes object = StringRecord("object-name", "Title") + LongRecord("object-type", 1) + kEnd +
                         StringRecord("background-image", "") + ImageBytes(std::string(3000, '\x7f')) +
                         LongRecord("background-style", 2) + kEnd + StringRecord("border-colour", "FF0000") +
                         kEnd + LongRecord("border-size", 2) + kEnd;
    return U32(1) + design + object;
}

// A record as a fuller writer puts it out: the settings of the configured project with the cover
// designs above between its book information and options and its configurations, and a writing
// goals block (whose form is not known here) behind its find presets.
struct FullerRecord
{
    // The complete record, packed if asked for. The other members are plain pieces of it, kept so
    // that tests can look for them in what a project writes back.
    Bytes bytes;
    Bytes bookBlocks;
    Bytes ownBlocksBeforeKept;
    // What a reader cannot interpret and has to keep: the unknown block together with the line
    // numbering settings behind it, which are readable in themselves but cannot be found any more.
    Bytes keptRest;
};

// Gets its bytes by taking a normal record apart: keyed records, book blocks, the blocks in
// between and the line numbering at the end. The covers are then inserted behind the book blocks
// and the unknown block in front of the line numbering. The source is written uncompressed even
// when a compressed result is wanted, because a packed stream could not be cut; the packing is
// done here at the end.
FullerRecord FullerWriterRecord(bool compress)
{
    qbProject source;
    Configure(source, false);
    const Bytes written = Written(source);
    const size_t recordsEnd = written.find(kEnd) + kEnd.size();
    qbQuobeProjectData& data = source.GetProjectData();
    const Bytes book = WrittenBy([&data](wxOutputStream& out) {
        return data.m_basicInfo.SaveToStream(out) && data.m_epubOptions.Write(out);
    });
    // The line numbering block is the last one written; the writing goals would stand before it.
    const Bytes lineNumbering = WrittenBy([&data](wxOutputStream& out) {
        wxDataOutputStream stream(out, wxConvUTF8);
        return data.m_lineNumberingSettings.WriteToStream(out, stream);
    });
    const size_t ownStart = recordsEnd + book.size();
    EXPECT_EQ(lineNumbering, written.substr(written.size() - lineNumbering.size()));
    // Depends on the book blocks standing directly behind the records and the line numbering at
    // the very end. Both are checked around this line, so a block newly added at either end fails
    // here and not in some later comparison.
    const Bytes early = written.substr(ownStart, written.size() - ownStart - lineNumbering.size());
    EXPECT_EQ(book, written.substr(recordsEnd, book.size()));
    FullerRecord record;
    record.bookBlocks = book;
    record.ownBlocksBeforeKept = early;
    record.keptRest = "opaque writing goals block" + lineNumbering;
    const Bytes blocks = book + CoverDesignsBlock() + early + record.keptRest;
    Bytes records = written.substr(0, recordsEnd - kEnd.size());
    // The source was written plain, so its records say 0. They have to be changed to 1 when the
    // blocks are packed, or a reader would take the zlib stream for blocks.
    const Bytes off = LongRecord("current-project-compression", 0);
    if (compress)
        records.replace(records.find(off), off.size(), LongRecord("current-project-compression", 1));
    records += BoolRecord("use-cover-designs", true) + BoolRecord("use-writing-goals", true) + kEnd;
    if (!compress) {
        record.bytes = records + blocks;
    } else {
        wxMemoryOutputStream out;
        {
            // The inner braces matter: the zlib stream writes its last bytes when it is destroyed.
            // Taking the output before that would give a stream without its end.
            wxZlibOutputStream zlib(out, 1, wxZLIB_ZLIB);
            zlib.Write(blocks.data(), blocks.size());
        }
        Bytes packed(out.GetLength(), '\0');
        out.CopyTo(packed.data(), packed.size());
        record.bytes = records + packed;
    }
    return record;
}

// What follows the keyed records of a written record, inflated when compressed.
Bytes BlocksOf(const Bytes& record)
{
    const size_t recordsEnd = record.find(kEnd) + kEnd.size();
    const Bytes blocks = record.substr(recordsEnd);
    // The flag counts just when it stands within the keyed records, as the same bytes could occur
    // by chance in a block. If it is not found at all, find gives the largest possible value,
    // which is beyond the records as well, so the blocks are returned as they are.
    if (record.find(LongRecord("current-project-compression", 1)) >= recordsEnd)
        return blocks;
    wxMemoryInputStream packed(blocks.data(), blocks.size());
    wxZlibInputStream zlib(packed, wxZLIB_ZLIB);
    wxMemoryOutputStream out;
    zlib.Read(out);
    Bytes bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Looks at blocks that lie behind the cover designs. They come out right only if the reader has
// consumed the covers to the exact byte, so these checks also prove that the step over them has
// the right length. The grid size is that of Configure; call this before changing it.
void ExpectFullerSettingsRead(const qbProject& project)
{
    const qbQuobeProjectData& data = project.GetProjectData();
    ASSERT_EQ(2, data.m_configurations.GetCount());
    EXPECT_EQ("Kindle", data.m_configurations.GetItem(1)->GetName());
    ASSERT_EQ(2u, data.m_styleSheets.GetCount());
    EXPECT_EQ("Print", data.m_styleSheets.GetSheet(0)->GetName());
    ASSERT_EQ(1u, data.m_stringTables.GetCount());
    EXPECT_EQ("Ann", data.m_stringTables.GetTable(0)->GetString("hero"));
    EXPECT_EQ(25, data.m_gridSize);
}

TEST(ProjectPropertiesTest, BlocksNotInterpretedYetAreSteppedOverAndWrittenBackUnchanged)
{
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress);
        const FullerRecord fuller = FullerWriterRecord(compress);
        qbProject project;
        LogCapture log;
        Read(project, fuller.bytes);
        EXPECT_TRUE(log.m_warnings.empty());
        // What lies behind the book information, options and covers is read.
        ExpectFullerSettingsRead(project);
        // This and the next are references into the project, compared with the second project
        // further down. They still have to hold the same content after the writing, so writing
        // must not use up the kept bytes.
        const qbKeptSettingsBlocks& kept = project.GetKeptSettingsBlocks();
        const cdCoverDesigns& designs = project.GetProjectData().m_coverDesigns;
        ASSERT_EQ(1u, designs.GetCount());
        EXPECT_EQ("Cover", designs.GetItem(0)->GetName());
        ASSERT_EQ(1u, designs.GetItem(0)->GetObjectCount());
        EXPECT_EQ("Title", designs.GetItem(0)->GetObject(0)->m_name);
        EXPECT_EQ(3000u, designs.GetItem(0)->GetObject(0)->m_style.m_backgroundImage.GetDataSize());
        // The number of the writing goals block. It is the first one not understood, so the bytes
        // from there on are kept, line numbering included; the covers have the number 3 and are
        // read.
        EXPECT_EQ(30, kept.tailStart);
        EXPECT_EQ(fuller.keptRest, kept.tail);

        // A change to what was read is saved; the rest goes back as it came, announced as before.
        project.GetProjectData().m_gridSize = 30;
        project.GetProjectData().m_stringTables.GetTable(0)->SetString("hero", "Bea");
        const Bytes written = Written(project);
        const size_t recordsEnd = written.find(kEnd) + kEnd.size();
        // Blocks that were read and blocks that were kept must both be announced again. A kept
        // block without its flag would be lost to the next reader, which would take its bytes for
        // those of another block.
        for (const char* flag : {"use-book-basic-info", "use-book-options", "use-cover-designs",
                                 "use-toc-info", "use-nav-map", "use-indexing", "use-footnotes",
                                 "use-import-data", "use-bullet-info", "use-assets", "use-accessibility",
                                 "use-fixed-layout-page-data", "use-writing-goals"})
            EXPECT_LT(written.find(BoolRecord(flag, true)), recordsEnd) << flag;
        const Bytes blocks = BlocksOf(written);
        const Bytes front = fuller.bookBlocks + CoverDesignsBlock();
        // In the middle the record may differ, as the string was changed from "Ann" to "Bea". The
        // beginning and the end are compared byte for byte, since nothing there was touched.
        EXPECT_EQ(front, blocks.substr(0, front.size()));
        ASSERT_GE(blocks.size(), fuller.keptRest.size());
        EXPECT_EQ(fuller.keptRest, blocks.substr(blocks.size() - fuller.keptRest.size()));

        qbProject again;
        Read(again, written);
        EXPECT_EQ(30, again.GetProjectData().m_gridSize);
        EXPECT_EQ("Bea", again.GetProjectData().m_stringTables.GetTable(0)->GetString("hero"));
        EXPECT_TRUE(designs == again.GetProjectData().m_coverDesigns);
        EXPECT_EQ(kept.tail, again.GetKeptSettingsBlocks().tail);
        // Written again unchanged, the record is the same.
        EXPECT_EQ(written, Written(again));
    }
}

TEST(ProjectPropertiesTest, DamagedBlocksAreReadUpToTheDamage)
{
    const FullerRecord fuller = FullerWriterRecord(false);
    const size_t blocksStart = fuller.bytes.find(kEnd) + kEnd.size();
    // Cut inside the book information: nothing behind the cut is read or kept, and saving writes a
    // sound record of what was read. Cut inside the cover designs: they cannot be read, so they
    // are kept as they came, to be written back unchanged.
    struct Case
    {
        size_t length;
        bool kept;
    };
    // Lengths counted from the end of the keyed records. Half of the book blocks lies inside the
    // first kind of damage. Five bytes behind them is past the four-byte number of designs and one
    // byte into the first design, and 3000 bytes behind them is inside the design's large content.
    // Both of these must give the same result, however much of the covers was there.
    const Case cases[] = {{fuller.bookBlocks.size() / 2, false},
                          {fuller.bookBlocks.size() + 5, true},
                          {fuller.bookBlocks.size() + 3000, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.length);
        const Bytes cut = fuller.bytes.substr(0, blocksStart + test.length);
        qbProject project;
        LogCapture log;
        Read(project, cut);
        EXPECT_FALSE(log.m_warnings.empty());
        EXPECT_EQ(25, project.GetProjectData().m_gridSize);
        EXPECT_EQ(0u, project.GetProjectData().m_stringTables.GetCount());
        EXPECT_EQ(0u, project.GetProjectData().m_coverDesigns.GetCount());
        const qbKeptSettingsBlocks& kept = project.GetKeptSettingsBlocks();
        if (test.kept) {
            // The covers are block 3, and the kept bytes start with the number of designs, right
            // behind the book blocks. The announced blocks after them are missing from the cut
            // data, so there is nothing more to keep.
            EXPECT_EQ(3, kept.tailStart);
            EXPECT_EQ(cut.substr(blocksStart + fuller.bookBlocks.size()), kept.tail);
            const Bytes written = Written(project);
            EXPECT_EQ(kept.tail, written.substr(written.size() - kept.tail.size()));
            continue;
        }
        // This value stands for nothing kept. The project then writes a complete record from what
        // it holds, and reading that one must not give a warning.
        EXPECT_EQ(qbKeptSettingsBlocks::kAfterLastBlock, kept.tailStart);
        EXPECT_TRUE(kept.tail.empty());
        qbProject again;
        LogCapture quiet;
        Read(again, Written(project));
        EXPECT_TRUE(quiet.m_warnings.empty());
    }
}

TEST(ProjectPropertiesTest, DamagedStreamsKeepWhatWasReadAndWarn)
{
    qbProject source;
    Configure(source, false);
    const Bytes good = Written(source);
    const size_t recordsEnd = good.find(kEnd) + kEnd.size();

    // The flag tells whether the keyed records are intact up to their end. If so, the grid size
    // and the font exclusion must arrive whatever happened to the blocks. If not, no values are
    // promised for them, and the test asks for a warning and for no partly read block. An empty
    // stream counts as damaged as well.
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool recordsRead;
    };
    // A length of more than four thousand million in front of a single byte. The reader must
    // compare it with the data that is left instead of trying to allocate or read so much.
    Bytes hugeLength = good.substr(0, 40) + U32(0xFFFFFFF0u) + "x";
    Bytes brokenBlocks = good.substr(0, recordsEnd) + U32(1) + Text("string") + U32(0x7FFFFFFF);
    qbProject compressedSource;
    Configure(compressedSource, true);
    const Bytes compressed = Written(compressedSource);
    const size_t compressedEnd = compressed.find(kEnd) + kEnd.size();
    // Keeps the two valid header bytes, so that inflating starts and then fails on the content.
    // This is a different path from a stream that is not recognised or that ends too early.
    Bytes badZlib = compressed.substr(0, compressedEnd) + "\x78\x01garbage that is no deflate data";
    const Case cases[] = {
        {"empty", Bytes(), false},
        {"cut inside the records", good.substr(0, recordsEnd / 2), false},
        {"string length beyond the data", hugeLength, false},
        {"cut before the end record", good.substr(0, recordsEnd - 3), false},
        {"string tables cut short", brokenBlocks, true},
        {"blocks cut in the middle", good.substr(0, good.size() - 5), true},
        {"compressed blocks that do not inflate", badZlib, true},
        {"compressed blocks cut short", compressed.substr(0, compressed.size() - 12), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbProject project;
        LogCapture log;
        Read(project, c.bytes);
        EXPECT_FALSE(log.m_warnings.empty());
        const qbQuobeProjectData& data = project.GetProjectData();
        if (c.recordsRead) {
            EXPECT_EQ(25, data.m_gridSize);
            EXPECT_EQ("Symbol", project.GetFontsExcludedFromEmbedding());
        }
        // A damaged block is never taken in part.
        if (data.m_stringTables.GetCount() == 1) {
            EXPECT_EQ("Ann", data.m_stringTables.GetTable(0)->GetString("hero"));
        }
        EXPECT_LE(data.m_projectStyleSheet.GetParagraphStyleCount(), 1u);
    }

    // Shorter prefixes read without harm: every one through the keyed records and the start of the
    // blocks, then every thirteenth, since the configurations' hundreds of options make reading all
    // of them quadratic in the record's size.
    for (size_t length = 0; length < good.size(); length += length < recordsEnd + 512 ? 1 : 13) {
        qbProject project;
        LogCapture log;
        Read(project, good.substr(0, length));
        EXPECT_FALSE(log.m_warnings.empty()) << length;
    }
}

TEST(ProjectPropertiesTest, IndexAndNoteBlocksAreTakenOnlyWhenAnnouncedReadableAndWhole)
{
    qbProject source;
    Configure(source, false);
    const Bytes good = Written(source);
    const size_t blocksStart = good.find(kEnd) + kEnd.size();
    const Bytes records = good.substr(0, blocksStart);
    // The string tables block of the configured project: its count and one table.
    const Bytes afterTables = good.substr(blocksStart);
    // The block is written separately so that its place in the record can be found by its content.
    // From that place the cases are cut together: what comes before it, the block itself and what
    // follows. It is found because the configured title makes it unlike any other part.
    const Bytes indexInfo =
        WrittenBy([&source](wxOutputStream& out) { return source.GetProjectData().m_indexInfo.Write(out); });
    const size_t indexAt = afterTables.find(indexInfo);
    ASSERT_NE(Bytes::npos, indexAt);
    const Bytes tables = afterTables.substr(0, indexAt);

    // Switches an announcement from true to false without removing it, so the record stays in
    // place. If the flag is missing, the failure is recorded and the records come back unedited;
    // replacing at a position that was not found would throw and end the test without naming the
    // flag.
    auto without = [&records](const char* flag) {
        Bytes edited = records;
        const Bytes on = BoolRecord(flag, true);
        const size_t at = edited.find(on);
        EXPECT_NE(Bytes::npos, at) << flag;
        if (at != Bytes::npos)
            edited.replace(at, on.size(), BoolRecord(flag, false));
        return edited;
    };

    // The three flags follow the order of the blocks: index settings, footnotes, entries. A block
    // that is cut takes those behind it along, so damage in the index settings costs all three,
    // while damage in the entries leaves the first two. A block that is not announced costs just
    // itself, provided its bytes are absent too. One case puts a record in front of the version,
    // so the order of the records does not matter.
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool indexTaken;
        bool footnotesTaken;
        bool entriesTaken;
        bool warns;
    };
    const Case cases[] = {
        {"all three announced", good, true, true, true, false},
        // The footnote block then starts where the index block would have.
        {"index settings not announced",
         without("use-indexing") + afterTables.substr(0, indexAt) +
             afterTables.substr(indexAt + indexInfo.size()),
         false, true, true, false},
        // A block not understood yet behind the entries leaves them alone.
        {"writing goals announced behind the entries", BoolRecord("use-writing-goals", true) + good, true,
         true, true, false},
        {"index settings cut short", records + tables + indexInfo.substr(0, indexInfo.size() - 4), false,
         false, false, true},
        {"entries cut short",
         records + afterTables.substr(0, afterTables.find(LongRecord("entries-count", 2)) + 30), true, true,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbProject project;
        LogCapture log;
        Read(project, c.bytes);
        const qbQuobeProjectData& data = project.GetProjectData();
        EXPECT_EQ(c.indexTaken, data.m_indexInfo.m_title == "Register");
        // Compares the complete settings, not just the title, so a block taken in part would fail.
        // When nothing was taken, the check below asks for plain defaults for the same reason.
        EXPECT_EQ(c.indexTaken, data.m_indexInfo == source.GetProjectData().m_indexInfo);
        if (!c.indexTaken) {
            EXPECT_EQ(wxRichTextIndexInfo(), data.m_indexInfo);
        }
        EXPECT_EQ(c.footnotesTaken, data.m_footnotesInfo.m_footnoteTitle == "Notes");
        EXPECT_EQ(c.entriesTaken ? 2u : 0u, data.m_indexEntries.GetEntries().GetCount());
        EXPECT_EQ(c.warns, !log.m_warnings.empty());
        // Settings always arrive, whatever became of the blocks.
        EXPECT_EQ(25, data.m_gridSize);
    }
}

TEST(ProjectPropertiesTest, StyleSheetCollectionIsNeverLeftEmptyAfterItsBlock)
{
    auto sheetsBlock = [](const wxStyleSheetDatabase& sheets) {
        return WrittenBy([&sheets](wxOutputStream& out) { return sheets.Write(out); });
    };
    wxStyleSheetDatabase unnamed;
    // A sheet whose name is empty. Reading gives it the name "Unnamed style sheet", and as the
    // collection is then not empty, the two usual sheets are not added.
    unnamed.AddSheet(wxRichTextStyleSheet());
    const Bytes records = BoolRecord("use-style-sheets", true) + kEnd;
    struct Case
    {
        const char* name;
        Bytes bytes;
        std::vector<const char*> sheets;
        bool warns;
    };
    // Three things lead to the default and the scraps sheet: a stored count of 0, a block that
    // cannot be read, and no block at all while standard styles are to be restored. Just the
    // second is worth a warning. The counts 10001 and 0xFFFFFFFF, which is -1 as a signed number,
    // are refused before any sheet is read. With restoring switched off and no block there is no
    // need for a sheet, and the list stays empty.
    const Case cases[] = {
        {"no sheets stored", records + U32(0), {"Default Style Sheet", "Scraps Style Sheet"}, false},
        {"a sheet without a name", records + sheetsBlock(unnamed), {"Unnamed style sheet"}, false},
        {"a count beyond any collection",
         records + U32(10001),
         {"Default Style Sheet", "Scraps Style Sheet"},
         true},
        {"a negative count", records + U32(0xFFFFFFFFu), {"Default Style Sheet", "Scraps Style Sheet"}, true},
        {"a sheet cut short",
         records + sheetsBlock(unnamed).substr(0, 30),
         {"Default Style Sheet", "Scraps Style Sheet"},
         true},
        // Shortcuts cannot be read yet, so what follows them cannot be found.
        {"sheets with shortcuts",
         records + U32(1) + StringRecord("dummy", "string") + BoolRecord("have-shortcuts", true) + kEnd,
         {"Default Style Sheet", "Scraps Style Sheet"},
         true},
        // Without the block the standard caption styles still need a sheet.
        {"block not announced", kEnd, {"Default Style Sheet", "Scraps Style Sheet"}, false},
        {"block not announced, standard styles not restored",
         BoolRecord("restore-standard-styles", false) + kEnd,
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbProject project;
        LogCapture log;
        Read(project, c.bytes);
        const wxStyleSheetDatabase& sheets = project.GetProjectData().m_styleSheets;
        ASSERT_EQ(c.sheets.size(), sheets.GetCount());
        for (size_t i = 0; i < c.sheets.size(); ++i)
            EXPECT_EQ(c.sheets[i], sheets.GetSheet(i)->GetName());
        EXPECT_EQ(c.warns, !log.m_warnings.empty());
    }
}

TEST(ProjectPropertiesTest, StandardStylesAreRestoredForTheBlocksThatWereRead)
{
    const Bytes indexBlock = DefaultIndexInfoBlock();
    const Bytes notesBlock = DefaultFootnotesBlock();
    // The default sheet is put second on purpose. The standard styles have to go to the sheet with
    // that name; a reader that simply took the first one would change "Print" and fail.
    wxStyleSheetDatabase print;
    wxRichTextStyleSheet sheet;
    sheet.SetName("Print");
    print.AddSheet(sheet);
    sheet.SetName("Default Style Sheet");
    print.AddSheet(sheet);
    const Bytes sheets = WrittenBy([&print](wxOutputStream& out) { return print.Write(out); });
    // One typical style stands for each group: "Index Entry 1", "Endnotes Heading" and "Picture
    // Caption". Index and note styles are restored when their own block was read, so the second
    // case, without footnotes, gets no note styles. Captions have no block of their own and depend
    // on the restoring alone. Switching it off suppresses the index styles even though their block
    // is there.
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool index;
        bool notes;
        bool captions;
    };
    const Case cases[] = {
        {"index and notes",
         BoolRecord("use-style-sheets", true) + BoolRecord("use-indexing", true) +
             BoolRecord("use-footnotes", true) + kEnd + sheets + indexBlock + notesBlock,
         true, true, true},
        {"index only",
         BoolRecord("use-style-sheets", true) + BoolRecord("use-indexing", true) + kEnd + sheets + indexBlock,
         true, false, true},
        {"not restored",
         BoolRecord("restore-standard-styles", false) + BoolRecord("use-style-sheets", true) +
             BoolRecord("use-indexing", true) + kEnd + sheets + indexBlock,
         false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbProject project;
        Read(project, c.bytes);
        const wxStyleSheetDatabase& read = project.GetProjectData().m_styleSheets;
        ASSERT_EQ(2u, read.GetCount());
        // Only the default sheet gains styles.
        EXPECT_EQ(0u, read.GetSheet(0)->GetParagraphStyleCount());
        const wxRichTextStyleSheet* target = read.GetSheet(1);
        EXPECT_EQ(c.index, target->FindParagraphStyle("Index Entry 1") != nullptr);
        EXPECT_EQ(c.captions, target->FindParagraphStyle("Picture Caption") != nullptr);
        EXPECT_EQ(c.notes, target->FindParagraphStyle("Endnotes Heading") != nullptr);
    }
}

// A properties record holding only the given configurations and header records.
Bytes ConfigurationsRecord(const qbBuildConfigurations& list, const Bytes& records)
{
    // The caller's records go in front and must not end with kEnd, because the announcement and
    // the end are added here. A kEnd in them would close the records early and leave the
    // configurations unannounced.
    return records + BoolRecord("use-build-configurations", true) + kEnd +
           WrittenBy([&list](wxOutputStream& out) { return list.Save(out); });
}

TEST(ProjectPropertiesTest, ReadConfigurationsGetValidIdentifiersAndTheCurrentIndexStaysInRange)
{
    struct Case
    {
        const char* name;
        const char* identifier;
        bool replaced;
    };
    // After "urn:uuid:" just hexadecimal digits and hyphens are accepted, so braces or an inner
    // blank lead to a new identifier, as does an empty one. Blanks around it are tolerated and
    // left as they are. The rule holds for this scheme alone: the last case has a blank and braces
    // too, but is an "isbn:" identifier and stays.
    const Case cases[] = {
        {"missing", "", true},
        {"braced uuid", "urn:uuid:{0f8e11ab-1234}", true},
        {"uuid with a blank inside", "urn:uuid:0f8e 11ab", true},
        {"well-formed uuid", "urn:uuid:0f8e11ab-1234-ABCD", false},
        {"well-formed uuid with blanks around", "  urn:uuid:0f8e11ab  ", false},
        {"another scheme", "isbn:978-3-16-148410-0 {x}", false},
    };
    for (const Case& c : cases) {
        for (bool readOnly : {false, true}) {
            SCOPED_TRACE(wxString::Format("%s%s", c.name, readOnly ? ", read-only" : ""));
            qbBuildConfigurations list;
            list.AddConfiguration(qbBuildConfiguration("Epub", ""))->SetString("Identifier", c.identifier);
            qbProject project;
            // Has to be set before reading, as the identifiers are replaced during it. A read-only
            // project keeps even an unusable identifier and is not marked as modified.
            project.SetReadOnly(readOnly);
            Read(project, ConfigurationsRecord(list, LongRecord("current-build-configurations", 0)));
            const wxString identifier =
                project.GetProjectData().m_configurations.GetItem(0)->GetString("Identifier");
            const bool replaced = c.replaced && !readOnly;
            EXPECT_EQ(replaced, identifier != c.identifier);
            if (replaced) {
                EXPECT_TRUE(identifier.StartsWith("urn:uuid:"));
                // Nine characters for "urn:uuid:" and 36 for a UUID with its four hyphens.
                EXPECT_EQ(45u, identifier.length());
            }
            // A replaced identifier marks the project as modified, so that it can be saved;
            // without that, a different one would be made at each opening.
            EXPECT_EQ(replaced, project.IsModified());
        }
    }

    // Valid identifiers are assigned beforehand, because replacing them would set the modified
    // flag, and the loop below requires that correcting the index does not.
    qbBuildConfigurations three;
    for (const char* name : {"A", "B", "C"})
        three.AddConfiguration(qbBuildConfiguration(name, ""))->AssignNewIdentifier();
    // With three configurations the places are 0 to 2. The stored 3, just beyond the last, and 5
    // both fall back to the first one, and 2 is still accepted. A stored -1 is not corrected: it
    // comes back as -1, so code that uses the current index has to expect it.
    const struct
    {
        long stored;
        int current;
    } indexes[] = {{5, 0}, {3, 0}, {2, 2}, {0, 0}, {-1, -1}};
    for (const auto& c : indexes) {
        qbProject project;
        Read(project, ConfigurationsRecord(three, LongRecord("current-build-configurations", c.stored)));
        EXPECT_EQ(c.current, project.GetCurrentConfigurationIndex()) << c.stored;
        EXPECT_FALSE(project.IsModified());
    }
    // Without the block the list is empty, and so the index is 0.
    qbProject project;
    Read(project, LongRecord("current-build-configurations", 2) + kEnd);
    EXPECT_EQ(0, project.GetCurrentConfigurationIndex());
}

TEST(ProjectPropertiesTest, ConfigurationsOfOldFilesGetTheNewerAudioAndHtmlDefaults)
{
    const wxString sectionNames = "%PROJECTFILENAME%-%SECTIONNUMBER%-%SECTIONNAME%";
    struct Case
    {
        const char* version;
        bool old;
    };
    // The comparison uses the first two parts of the version and counts 2.81 itself as old,
    // whatever the name of the function suggests: "2.81.3" gives true and "2.82.0" false. A comma
    // is accepted as the decimal sign, so "2,80.0" is old too. An empty version also counts as
    // old, which means that a file without this information gets the newer defaults.
    const Case versions[] = {{"2.81.3", true}, {"2.50.1", true},  {"2,80.0", true},
                             {"", true},       {"2.82.0", false}, {"3.13.5", false}};
    for (const Case& c : versions) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(c.old, qbProject::IsWrittenBeforeVersion(c.version, 2.81));
        qbBuildConfigurations list;
        // Three configurations for the two changes. The audio one gets the longer section file
        // name in place of "%SECTIONNUMBER%". The site gets a folder of its own, "%FOLDER%/My
        // Novel", because it consists of several files. The third makes one single page and keeps
        // "%FOLDER%", so the format alone does not decide.
        qbBuildConfiguration* audio = list.AddConfiguration(qbBuildConfiguration("Audio", ""));
        audio->SetFormatEnabled("mp3", true);
        audio->SetString("Section file name", "%SECTIONNUMBER%");
        qbBuildConfiguration* html = list.AddConfiguration(qbBuildConfiguration("Site", ""));
        html->SetFormatEnabled("html", true);
        qbBuildConfiguration* single = list.AddConfiguration(qbBuildConfiguration("Page", ""));
        single->SetFormatEnabled("html", true);
        single->SetBool("Single HTML page", true);
        // Without this the missing identifiers would be replaced while reading and mark the
        // project as modified, and the last check could not tell which change was to blame.
        for (int i = 0; i < list.GetCount(); ++i)
            list.GetItem(i)->AssignNewIdentifier();

        qbProject project;
        // Must come before the reading, since the folder name is taken from it at that time: the
        // path and the extension are dropped and "My Novel" remains.
        project.SetFilename("/books/My Novel.quobe");
        Read(project, ConfigurationsRecord(list, StringRecord("quobe-version", c.version)));
        const qbBuildConfigurations& read = project.GetProjectData().m_configurations;
        EXPECT_EQ(c.old ? sectionNames : wxString("%SECTIONNUMBER%"),
                  read.GetItem(0)->GetString("Section file name"));
        EXPECT_EQ(c.old ? wxString("%FOLDER%/My Novel") : wxString("%FOLDER%"),
                  read.GetItem(1)->GetString("Book folder"));
        EXPECT_EQ("%FOLDER%", read.GetItem(2)->GetString("Book folder"));
        // These changes alone leave the project unmodified.
        EXPECT_FALSE(project.IsModified());
    }
}

// The other tests call the reader and writer directly. This one goes through saving and opening,
// so it also covers that the settings record is put into the project file at all and found again,
// with the blocks packed and plain.
TEST_F(ProjectFileTest, SettingsSavedInTheProjectFileComeBackWithTheProject)
{
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress);
        const wxString path = SaveNew([compress](qbProject& project) { Configure(project, compress); });
        int result = 0;
        std::unique_ptr<qbProject> project = Open(path, result);
        ASSERT_TRUE(project) << result;
        ExpectConfigured(*project, compress);
        // The metadata set by Configure has a title with an umlaut. The project's own title is a
        // different value and must not be replaced by it.
        EXPECT_EQ("A Book", project->GetTitle());
        Close(project);
        wxRemoveFile(path);
    }
}

TEST_F(ProjectFileTest, ADamagedSettingsRecordOpensWithDefaultsAndKeepsTheDocuments)
{
    const wxString path = SaveNew([](qbProject& project) { Configure(project, false); });
    // The row holds the document tree first and the settings record behind it. The record is found
    // by its first entry, the version. Half of the distance from there to the first kEnd is kept:
    // with a start at 1000 and an end at 5000 the row would be cut at 3000, so the end record and
    // the blocks are gone.
    const Bytes row = IndexRow(path);
    const size_t end = row.find(kEnd);
    ASSERT_NE(Bytes::npos, end);
    // Cut in the middle of the settings record, well behind the document tree.
    const size_t recordsStart = row.find(Text("string") + Text("quobe-version"));
    ASSERT_NE(Bytes::npos, recordsStart);
    SetIndexRow(path, row.substr(0, recordsStart + (end - recordsStart) / 2));

    LogCapture log;
    int result = 0;
    std::unique_ptr<qbProject> project = Open(path, result);
    ASSERT_TRUE(project) << result;
    EXPECT_FALSE(log.m_warnings.empty());
    EXPECT_EQ("A Book", project->GetTitle());
    // The documents are read from the part of the row in front of the cut, so damage in the
    // settings must not cost any of them.
    EXPECT_EQ(2u, project->GetProjectRoot()->GetChildren().size());
    // The string tables lie behind the cut and keep a new project's value.
    EXPECT_EQ(0u, project->GetProjectData().m_stringTables.GetCount());
    Close(project);
}

TEST_F(ProjectFileTest, SettingsBlocksOfAFullerWriterSurviveOpeningChangingAndSaving)
{
    const wxString path = SaveNew([](qbProject& project) { Configure(project, false); });
    const Bytes row = IndexRow(path);
    const size_t recordsStart = row.find(Text("string") + Text("quobe-version"));
    ASSERT_NE(Bytes::npos, recordsStart);
    const FullerRecord fuller = FullerWriterRecord(false);
    // Leaves the document tree as it was saved and replaces the settings, which reach to the end
    // of the row. The project then opens as if another program had saved it with blocks unknown
    // here.
    SetIndexRow(path, row.substr(0, recordsStart) + fuller.bytes);

    int result = 0;
    std::unique_ptr<qbProject> project = Open(path, result);
    ASSERT_TRUE(project) << result;
    ExpectFullerSettingsRead(*project);
    project->GetProjectData().m_gridSize = 40;
    // The grid size was written straight into the data, which does not tell the project about it,
    // so the flag is set by hand before saving.
    project->SetModified(true);
    ASSERT_TRUE(project->Save(0));
    Close(project);

    const Bytes saved = IndexRow(path);
    const Bytes front = fuller.bookBlocks + CoverDesignsBlock();
    EXPECT_NE(Bytes::npos, saved.find(front));
    // The settings are the last thing in the row, so the kept bytes have to be its end. A shorter
    // or longer row would shift them and fail.
    EXPECT_EQ(fuller.keptRest, saved.substr(saved.size() - fuller.keptRest.size()));
    project = Open(path, result);
    ASSERT_TRUE(project) << result;
    EXPECT_EQ(40, project->GetProjectData().m_gridSize);
    EXPECT_EQ("Kindle", project->GetProjectData().m_configurations.GetItem(1)->GetName());
    EXPECT_EQ("Ann", project->GetProjectData().m_stringTables.GetTable(0)->GetString("hero"));
    Close(project);
}

} // namespace

namespace {

// A list with two styles whose every field differs from its default somewhere.
wxRichTextOutlineStyleList ChangedOutlineStyles()
{
    // Builds the same list on each call, as the tests use it both to fill a project and to check
    // the result. The three switches are the opposite of a new list's, which has numbering off,
    // updating on and the document option off, so a switch that was not stored would be noticed.
    wxRichTextOutlineStyleList list;
    list.m_autoNumbering = true;
    list.m_autoUpdate = false;
    list.m_openDocument = true;
    wxRichTextOutlineStyle chapters;
    chapters.m_name = "Chapters";
    chapters.GetItem(0).m_paragraphStyle = "Heading 1|Chapter*";
    chapters.GetItem(0).m_numberingStyle =
        wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER | wxTEXT_ATTR_BULLET_STYLE_PERIOD;
    chapters.GetItem(0).m_separatorBefore = "Chapter ";
    chapters.GetItem(0).m_separatorAfter = " ";
    chapters.GetItem(1).m_characterStyle = "Number";
    chapters.GetItem(1).m_startAt = 3;
    chapters.GetItem(1).m_showSublevels = 2;
    chapters.GetItem(1).m_numberingStyle = wxTEXT_ATTR_BULLET_STYLE_ARABIC;
    list.AddOutlineStyle(chapters);
    wxRichTextOutlineStyle shortStyle;
    shortStyle.m_name = "Short";
    // A new style comes with its ten levels already in place. They are removed first, so this one
    // ends up with a single item and shows that the number of items is stored and not assumed.
    shortStyle.ClearItems();
    wxRichTextOutlineStyleItem only;
    only.m_paragraphStyle = "Part";
    only.m_level = 1;
    shortStyle.AddItem(only);
    list.AddOutlineStyle(shortStyle);
    return list;
}

} // namespace

TEST(ProjectPropertiesTest, OutlineStylesAreSavedWithTheProject)
{
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress);
        qbProject written;
        written.GetProjectData().m_compressProject = compress;
        written.GetProjectData().m_outlineStyles = ChangedOutlineStyles();
        const Bytes bytes = Written(written);

        qbProject read;
        LogCapture log;
        Read(read, bytes);
        EXPECT_TRUE(log.m_warnings.empty());
        const wxRichTextOutlineStyleList& list = read.GetProjectData().m_outlineStyles;
        EXPECT_TRUE(list == ChangedOutlineStyles());
        ASSERT_EQ(2u, list.GetCount());
        // Levels are not stored: they follow the items' places.
        EXPECT_EQ(2, list.GetItem(0).GetItem(1).m_level);
        EXPECT_EQ(10u, list.GetItem(0).GetCount());
        EXPECT_EQ(1u, list.GetItem(1).GetCount());
        qbProject again;
        Read(again, Written(read));
        EXPECT_TRUE(again.GetProjectData().m_outlineStyles == ChangedOutlineStyles());
    }
}

TEST(ProjectPropertiesTest, OutlineStyleBlocksHaveTheirRecordsInOrder)
{
    wxRichTextOutlineStyleList list;
    wxRichTextOutlineStyle style;
    style.m_name = "One";
    style.ClearItems();
    wxRichTextOutlineStyleItem item;
    item.m_paragraphStyle = "Title";
    item.m_numberingStyle = wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER;
    style.AddItem(item);
    list.AddOutlineStyle(style);
    // Three nested groups, each closed by kEnd: the list with its count and switches, the style
    // with its name and number of items, then the item. The lower-case letter style appears as its
    // numeric value 4. The level is missing because it follows from the place. Values still at
    // their defaults, such as the start at 1 and the empty separators, are written all the same.
    const Bytes expected =
        LongRecord("outline-style-count", 1) + BoolRecord("outline-enable-auto-numbering", false) +
        BoolRecord("outline-enable-auto-update-numbering", true) + BoolRecord("outline-enable-odt", false) +
        kEnd + StringRecord("outline-style-name", "One") + LongRecord("outline-style-item-count", 1) + kEnd +
        StringRecord("outline-item-paragraph-style", "Title") +
        StringRecord("outline-item-character-style", "") + LongRecord("outline-item-start-at", 1) +
        LongRecord("outline-item-show-sublevels", 0) + LongRecord("outline-item-numbering-style", 4) +
        StringRecord("outline-item-separator-before", "") + StringRecord("outline-item-separator-after", "") +
        kEnd;
    EXPECT_EQ(expected, WrittenBy([&list](wxOutputStream& out) {
                  wxDataOutputStream data(out, wxConvUTF8);
                  return WriteOutlineStyleList(list, out, data);
              }));
}

// Readers take what they know in any order, pass over what they do not, and keep defaults for
// what is absent; a block cut short is reported and leaves the project's styles as they were.
TEST(ProjectPropertiesTest, OutlineStylesReadLenientlyAndACutBlockIsReported)
{
    // There is one announcement for both blocks, so the page styles must be stepped over
    // correctly, unknown record included, before the outline styles can be found.
    const Bytes records = BoolRecord("use-page-styles", true) + kEnd;
    const Bytes pages = StringRecord("later-page-record", "x") + LongRecord("page-style-count", 0) + kEnd;
    const Bytes list = BoolRecord("outline-enable-odt", true) + StringRecord("later-list-record", "y") +
                       LongRecord("outline-style-count", 1) + kEnd;
    // The count of items comes before the name, unlike in what the project writes. The first item
    // gives just its start, 5, and keeps "Heading 1", the default paragraph style of its level.
    // The second gives just the style, where "Heading 3" replaces the default. Its level is 2 by
    // its place, although the style name might suggest 3.
    const Bytes style = LongRecord("outline-style-item-count", 2) + StringRecord("outline-style-name", "S") +
                        kEnd + LongRecord("outline-item-start-at", 5) + kEnd +
                        StringRecord("outline-item-paragraph-style", "Heading 3") + kEnd;
    {
        qbProject project;
        LogCapture log;
        Read(project, records + pages + list + style);
        EXPECT_TRUE(log.m_warnings.empty());
        const wxRichTextOutlineStyleList& read = project.GetProjectData().m_outlineStyles;
        EXPECT_TRUE(read.m_openDocument);
        EXPECT_TRUE(read.m_autoUpdate);
        ASSERT_EQ(1u, read.GetCount());
        ASSERT_EQ(2u, read.GetItem(0).GetCount());
        EXPECT_EQ("Heading 1", read.GetItem(0).GetItem(0).m_paragraphStyle);
        EXPECT_EQ(5, read.GetItem(0).GetItem(0).m_startAt);
        EXPECT_EQ("Heading 3", read.GetItem(0).GetItem(1).m_paragraphStyle);
        EXPECT_EQ(2, read.GetItem(0).GetItem(1).m_level);
    }
    {
        qbProject project;
        LogCapture log;
        // Drops the last kEnd and three more bytes, so the data ends inside the text of the last
        // item. The first item was complete, but the list must be taken whole or not at all, hence
        // the count of 0.
        Read(project, records + pages + list + style.substr(0, style.size() - kEnd.size() - 3));
        EXPECT_FALSE(log.m_warnings.empty());
        EXPECT_EQ(0u, project.GetProjectData().m_outlineStyles.GetCount());
    }
}

// Page styles are read and written in their block, the outline styles behind them.
TEST(ProjectPropertiesTest, PageStylesAreReadAndWrittenBeforeTheOutlineStyles)
{
    qbProject source;
    source.GetProjectData().m_compressProject = false;
    source.GetProjectData().m_outlineStyles = ChangedOutlineStyles();
    const Bytes written = Written(source);
    const Bytes emptyPages = LongRecord("page-style-count", 0) + kEnd;
    // The place of the empty page block serves as the seam: it is replaced by a block with one
    // named style whose footer is on, and the outline styles behind move along. If the reader took
    // a byte too few or too many for the page style, the outline styles would not compare equal.
    const size_t at = written.find(emptyPages);
    ASSERT_NE(Bytes::npos, at);
    Bytes fuller = written;
    fuller.replace(at, emptyPages.size(),
                   LongRecord("page-style-count", 1) + kEnd + StringRecord("page-style-name", "Body") +
                       BoolRecord("page-style-footer-enabled", true) + kEnd);

    qbProject project;
    LogCapture log;
    Read(project, fuller);
    EXPECT_TRUE(log.m_warnings.empty());
    // Nothing was kept as unreadable, which proves that the page styles were understood and not
    // merely carried along.
    EXPECT_TRUE(project.GetKeptSettingsBlocks().tail.empty());
    const qbQuobeProjectData& data = project.GetProjectData();
    ASSERT_EQ(1u, data.m_pageStyles.size());
    EXPECT_EQ("Body", data.m_pageStyles[0]->m_name);
    EXPECT_TRUE(data.m_pageStyles[0]->m_pageLayout.m_footer.m_enabled);
    EXPECT_EQ(source.GetProjectData().m_outlineStyles, data.m_outlineStyles);

    const Bytes rewritten = Written(project);
    qbProject again;
    Read(again, rewritten);
    EXPECT_TRUE(again.GetProjectData().m_pageStyles == data.m_pageStyles);
    // The spliced record need not match the writer's form, as it names just two of a page style's
    // records. From the first rewriting on, though, the bytes must not change any more.
    EXPECT_EQ(rewritten, Written(again));

    // A page style block cut short is reported and leaves the list empty.
    const Bytes damaged =
        written.substr(0, at) + LongRecord("page-style-count", 2) + kEnd + StringRecord("page-style-name", "Cut");
    // Two styles are announced, but the data ends behind the name of the first, before its kEnd.
    // Even the part that could be read must not show up in the list.
    qbProject broken;
    LogCapture brokenLog;
    Read(broken, damaged);
    EXPECT_FALSE(brokenLog.m_warnings.empty());
    EXPECT_TRUE(broken.GetProjectData().m_pageStyles.empty());
}
