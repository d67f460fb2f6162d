/*
 * Exercises the project data record as a value: its initial state, what a reset restores, copying,
 * comparison, and copying limited to named groups. FillEveryMember moves a record away from its
 * initial values, and the reset and copy tests then check which of those values survive or travel.
 * Whole-record comparisons rest on the record's own equality, which is itself tested by altering
 * one member at a time. The working buffer takes no part in that equality, so its text and its
 * style sheet pointer are checked directly. The only state shared beyond a test's own objects is
 * the installed application services pointer, which must be cleared again by the test that sets
 * it.
 */
#include "project/ProjectAppServices.h"
#include "project/qbQuobeProjectData.h"
#include "project/qbProjectUndoScope.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextstyles.h>

namespace {

// Returns a new definition that carries a font size and nothing else. The callers hand it straight
// to a style sheet, which takes ownership and deletes it, so one definition must never be added to
// two sheets. Two calls with the same arguments give equal but distinct objects, which the
// equality test depends on.
wxRichTextParagraphStyleDefinition* MakeParagraphStyle(const wxString& name, int fontSize)
{
    auto* style = new wxRichTextParagraphStyleDefinition(name);
    wxRichTextAttr attr;
    attr.SetFontSize(fontSize);
    style->SetStyle(attr);
    return style;
}

// Gives every member a value other than its initial one.
void FillEveryMember(qbQuobeProjectData& data)
{
    data.m_projectName = "Book";
    data.m_projectFolder = "/books/Book";
    data.m_bulletInfo.SetFontName("Symbol");
    data.m_wizardFlag1 = true;
    data.m_wizardFlag2 = true;
    // This flag starts out true, so false is the value that tells a filled record from a fresh
    // one. The same holds for the other members set to false here.
    data.m_wizardFlag3 = false;
    data.m_wizardValue = 7;
    data.m_metadataProperties.SetProperty("Title", wxString("A Title"));
    data.m_customMetadataProperties.SetProperty("Edition", wxString("Second"));
    data.m_stringTables.AddTable(wxStringTable("Names"));
    data.m_coverWizardFlag = true;
    data.m_spellCheckIgnoreStyles = "Code*";
    data.m_spellCheckIgnoreDocuments = "Notes";
    data.m_workingFlag = false;
    data.m_importStyleSheetFiles.Add("book.css");
    data.m_importImageFiles.Add("cover.png");
    data.m_globalStringTableNames.Add("Global");
    data.m_importFlag = true;
    data.m_importValue = 3;
    data.m_importKind = 2;
    data.m_importFlag2 = true;
    // Equality skips this buffer, so a test that wants to know whether the text was copied has to
    // read it back itself.
    data.m_buffer.AddParagraph("working text");
    data.m_wizardCheckFlag = true;
    data.m_missingParagraphStyleSubstitutions = "Heading*:Heading 1";
    // An empty string is a real change here, because the initial value is "T*:(auto)".
    data.m_missingCharacterStyleSubstitutions = "";
    data.m_restoreStandardStyles = false;
    data.m_resolveClashingStylesOnImport = false;
    data.m_compressProject = false;
    data.m_scrapsStyleSheet = "Other Sheet";
    data.m_snapToGrid = true;
    data.m_showGrid = true;
    data.m_gridSize = 25;
    data.m_codeFormatterSettings.m_language = "C++";
    data.m_codeFormatterSettings.m_spacesPerTab = 2;
    // The sheet becomes the owner of the definition, so nothing here deletes it.
    data.m_projectStyleSheet.AddParagraphStyle(MakeParagraphStyle("Normal", 12));
    data.m_importLog = "1 file imported";
    data.m_mergeOptions.SetValue("covers", 1);
    data.m_htmlHelpSettings.m_topicIdStart = 500;
    data.m_pageLayoutSettings.m_numberingStartId = 42;
    data.m_visiblePageNumberSettings.m_boxStyle = "Page Box";
    data.m_configurations.AddConfiguration(qbBuildConfiguration("Kindle", "For readers"));
    data.m_indexInfo.m_title = "Register";
    wxRichTextIndexEntry entry;
    entry.m_text = "apple";
    data.m_indexEntries.GetEntries().Add(entry);
    data.m_footnotesInfo.m_footnoteTitle = "Notes";
    data.m_styleSheets.AddSheet(wxRichTextStyleSheet());
    data.m_countFootnotes = false;
    data.m_charactersPerPage = 1000;
    data.m_paragraphsToExclude = "Note*";
    data.m_documentsToExclude = "Drafts";
    data.m_drawingObjectSettings.m_quality = 50;
    data.m_fixedLayoutSettings.m_fixedLayout = true;
    // The length is passed explicitly, so the picture data is the three bytes of "img" without the
    // terminating zero.
    data.m_fixedLayoutSettings.m_backgroundImage.SetData("img", 3);
    // Relies on a new record already having at least three style mappings. If the initial mappings
    // are ever cut below that, this index goes out of range.
    data.m_accessibilitySettings.m_styleMappings[2]->m_level = 5;
    data.m_accessibilitySettings.m_lexicons.push_back(std::make_unique<qbEpubLexicon>());
    data.m_bibInfo.m_citationPrefix = "(";
    // Gives the bibliography a database of its own, so that the group copy has one to duplicate
    // and the test can compare the two pointers.
    data.m_bibInfo.EnsureInternalDatabase();
}

// Pins the values a record has straight after construction. No application services are installed
// here, so the compression flag and the global string table names show their fallback values. A
// new initial value has to be changed here and, if it now equals the one used in FillEveryMember,
// there as well.
TEST(ProjectDataTest, FreshRecordHoldsTheInitialValues)
{
    qbQuobeProjectData data;
    EXPECT_TRUE(data.m_projectName.empty());
    EXPECT_TRUE(data.m_projectFolder.empty());
    EXPECT_FALSE(data.m_wizardFlag1);
    EXPECT_FALSE(data.m_wizardFlag2);
    EXPECT_TRUE(data.m_wizardFlag3);
    EXPECT_EQ(0, data.m_wizardValue);
    EXPECT_EQ(0u, data.m_metadataProperties.GetCount());
    EXPECT_EQ(0u, data.m_customMetadataProperties.GetCount());
    EXPECT_EQ(0u, data.m_stringTables.GetCount());
    EXPECT_FALSE(data.m_coverWizardFlag);
    EXPECT_TRUE(data.m_spellCheckIgnoreStyles.empty());
    EXPECT_TRUE(data.m_spellCheckIgnoreDocuments.empty());
    EXPECT_TRUE(data.m_workingFlag);
    EXPECT_TRUE(data.m_importStyleSheetFiles.empty());
    EXPECT_TRUE(data.m_importImageFiles.empty());
    EXPECT_TRUE(data.m_globalStringTableNames.empty());
    EXPECT_FALSE(data.m_importFlag);
    EXPECT_EQ(0, data.m_importValue);
    EXPECT_EQ(0, data.m_importKind);
    EXPECT_FALSE(data.m_importFlag2);
    // The buffer refers to a style sheet by pointer, and a new record has none to refer to.
    EXPECT_EQ(nullptr, data.m_buffer.GetStyleSheet());
    EXPECT_FALSE(data.m_wizardCheckFlag);
    EXPECT_EQ("", data.m_missingParagraphStyleSubstitutions);
    // Only the character substitutions start with a rule; the paragraph substitutions start empty.
    EXPECT_EQ("T*:(auto)", data.m_missingCharacterStyleSubstitutions);
    EXPECT_TRUE(data.m_restoreStandardStyles);
    EXPECT_TRUE(data.m_resolveClashingStylesOnImport);
    EXPECT_TRUE(data.m_compressProject);
    EXPECT_EQ("Scraps Style Sheet", data.m_scrapsStyleSheet);
    EXPECT_FALSE(data.m_snapToGrid);
    EXPECT_FALSE(data.m_showGrid);
    EXPECT_EQ(10, data.m_gridSize);
    EXPECT_EQ(0u, data.m_projectStyleSheet.GetParagraphStyleCount());
    EXPECT_TRUE(data.m_importLog.empty());

    const qbCodeFormatterSettings& code = data.m_codeFormatterSettings;
    EXPECT_EQ("Code First Line", code.m_firstLineStyle);
    EXPECT_EQ("Code Last Line", code.m_lastLineStyle);
    EXPECT_EQ("Code Single Line", code.m_singleLineStyle);
    EXPECT_EQ("Code", code.m_otherLinesStyle);
    EXPECT_EQ("Default", code.m_language);
    EXPECT_TRUE(code.m_replaceIndentation);
    EXPECT_TRUE(code.m_replaceTabs);
    EXPECT_FALSE(code.m_replaceSpaces);
    EXPECT_EQ(4, code.m_spacesPerTab);
    EXPECT_TRUE(code.m_applyStyledFormatting);
}

// A reset is not the same as a new record. Working values and options return to their initial
// state, for example the grid size goes from 25 back to 10, while names, tables, styles and
// formatter settings stay, so the code language remains "C++". Code that needs an empty record has
// to construct one.
TEST(ProjectDataTest, ResetRestoresWorkingValuesAndOptionsButKeepsContent)
{
    qbQuobeProjectData data;
    FillEveryMember(data);
    data.SetDefaults();

    // Supplies the expected flag values, which run in opposite directions: the first goes from
    // true back to false, the third from false back to true.
    qbQuobeProjectData fresh;
    EXPECT_EQ(fresh.m_wizardFlag1, data.m_wizardFlag1);
    EXPECT_EQ(fresh.m_wizardFlag3, data.m_wizardFlag3);
    EXPECT_EQ(0, data.m_wizardValue);
    EXPECT_FALSE(data.m_coverWizardFlag);
    EXPECT_TRUE(data.m_workingFlag);
    EXPECT_EQ(0, data.m_importKind);
    EXPECT_FALSE(data.m_importFlag2);
    EXPECT_FALSE(data.m_wizardCheckFlag);
    EXPECT_EQ("T*:(auto)", data.m_missingCharacterStyleSubstitutions);
    EXPECT_EQ("", data.m_missingParagraphStyleSubstitutions);
    EXPECT_TRUE(data.m_restoreStandardStyles);
    EXPECT_EQ("Scraps Style Sheet", data.m_scrapsStyleSheet);
    EXPECT_EQ(10, data.m_gridSize);
    EXPECT_FALSE(data.m_showGrid);

    // What the writer made stays.
    EXPECT_EQ("Book", data.m_projectName);
    // The reset and the options group do not cover the same members. This pattern survives a reset
    // yet is copied with the options, while m_importFlag2 is reset but does not travel with them.
    EXPECT_EQ("Code*", data.m_spellCheckIgnoreStyles);
    EXPECT_EQ(1u, data.m_stringTables.GetCount());
    EXPECT_EQ(1u, data.m_projectStyleSheet.GetParagraphStyleCount());
    EXPECT_EQ("C++", data.m_codeFormatterSettings.m_language);
    EXPECT_EQ(1, data.m_mergeOptions.GetValue("covers"));
}

// Shows that construction asks the installed services for two values, and that a later reset asks
// again instead of keeping the earlier answers.
TEST(ProjectDataTest, ResetTakesCompressionAndStringTableNamesFromTheApplication)
{
    // An unnamed local type is enough, since a single object is needed. It overrides just the two
    // queries whose results are checked below.
    struct : qbProjectAppServices
    {
        // The opposite of the fallback value, so a false flag in the record can only have come
        // from this object.
        bool CompressProjects() override { return false; }
        void GetGlobalStringTableNames(wxArrayString& names) override
        {
            names.Add("Global");
            names.Add("Author");
            names.Add("Second");
        }
    } services;
    // Must come before the record is constructed, because that is when the values are fetched.
    qbProjectAppServices::Install(&services);
    qbQuobeProjectData data;
    // The installed pointer refers to a local object. Clearing it keeps later tests from reaching
    // an object that no longer exists, and sets up the reset below to run without services. The
    // values already fetched stay in the record.
    qbProjectAppServices::Install(nullptr);

    EXPECT_FALSE(data.m_compressProject);
    // Stops the test on a wrong count, so that index 2 below is not read from a shorter list.
    ASSERT_EQ(3u, data.m_globalStringTableNames.size());
    EXPECT_EQ("Global", data.m_globalStringTableNames[0]);
    EXPECT_EQ("Second", data.m_globalStringTableNames[2]);

    // A second reset rebuilds the list rather than appending to it.
    data.SetDefaults();
    // With no services installed the reset falls back to compression switched on and an empty
    // list, so the three names fetched earlier become none.
    EXPECT_TRUE(data.m_compressProject);
    EXPECT_TRUE(data.m_globalStringTableNames.empty());
}

// Covers assignment and copy construction separately, since a member can be forgotten in one and
// present in the other. A new member needs a line in FillEveryMember and a place in the equality
// operator before this test can notice that it was not copied.
TEST(ProjectDataTest, CopyCarriesEveryMember)
{
    qbQuobeProjectData source;
    FillEveryMember(source);
    qbQuobeProjectData target;
    // Without this difference the comparison after the assignment would pass even if nothing had
    // been copied.
    ASSERT_NE(source, target);
    target = source;
    EXPECT_EQ(source, target);
    EXPECT_EQ(7, target.m_wizardValue);
    // Read directly because equality leaves the buffer out; a lost text would not show in the
    // comparison above.
    EXPECT_EQ("working text", target.m_buffer.GetText());

    qbQuobeProjectData constructed(source);
    EXPECT_EQ(source, constructed);
    // The fallback is true, so false shows that the copy constructor kept the source's value
    // rather than the one a new record would fetch.
    EXPECT_FALSE(constructed.m_compressProject);
}

// The buffer only borrows its style sheet. A copy may live longer than the sheet its source was
// using, so both ways of copying must leave the pointer null, and the source must keep its own.
TEST(ProjectDataTest, CopyOfWorkingBufferHasNoStyleSheet)
{
    wxRichTextStyleSheet sheet;
    qbQuobeProjectData source;
    source.m_buffer.SetStyleSheet(&sheet);

    qbQuobeProjectData assigned;
    assigned = source;
    qbQuobeProjectData constructed(source);
    EXPECT_EQ(nullptr, assigned.m_buffer.GetStyleSheet());
    EXPECT_EQ(nullptr, constructed.m_buffer.GetStyleSheet());
    EXPECT_EQ(&sheet, source.m_buffer.GetStyleSheet());
    // Detaches the borrowed local sheet before the record and the sheet go out of scope.
    source.m_buffer.SetStyleSheet(nullptr);
}

// Starts from two fresh records that differ in the buffer text alone and must be equal. Then it
// takes each change in the table, applies it to a new record and requires a difference from the
// untouched one.
TEST(ProjectDataTest, EqualityIgnoresOnlyTheWorkingBuffer)
{
    qbQuobeProjectData first;
    qbQuobeProjectData second;
    second.m_buffer.AddParagraph("different working text");
    EXPECT_EQ(first, second);

    // Pairs a label for the failure message with a change to apply. The function pointer accepts
    // the lambdas below because they capture nothing; one that captured a variable would not
    // convert.
    struct Change
    {
        const char* what;
        void (*apply)(qbQuobeProjectData&);
    };
    // Each row alters a single member, so a failure points at the member that the comparison
    // overlooks. Rows for nested settings reach inside the member and check that its own equality
    // is used as well.
    const Change changes[] = {
        {"working integer", [](qbQuobeProjectData& d) { d.m_wizardValue = 1; }},
        {"import log", [](qbQuobeProjectData& d) { d.m_importLog = "x"; }},
        {"import kind", [](qbQuobeProjectData& d) { d.m_importKind = 1; }},
        {"grid size", [](qbQuobeProjectData& d) { d.m_gridSize = 11; }},
        {"code language", [](qbQuobeProjectData& d) { d.m_codeFormatterSettings.m_language = "Perl"; }},
        {"merge option", [](qbQuobeProjectData& d) { d.m_mergeOptions.SetValue("customtags", 1); }},
        {"help contents language",
         [](qbQuobeProjectData& d) { d.m_htmlHelpSettings.m_contentsLanguage = 1033; }},
        {"style mapping",
         [](qbQuobeProjectData& d) { d.m_accessibilitySettings.m_styleMappings.pop_back(); }},
        {"fixed layout picture",
         [](qbQuobeProjectData& d) { d.m_fixedLayoutSettings.m_backgroundImage.SetData("img", 3); }},
        {"page layout mode", [](qbQuobeProjectData& d) { d.m_pageLayoutSettings.m_layoutMode = 0; }},
        {"page number style",
         [](qbQuobeProjectData& d) { d.m_visiblePageNumberSettings.m_paragraphStyle = "normal"; }},
        {"custom metadata", [](qbQuobeProjectData& d) { d.m_customMetadataProperties.SetProperty("a", 1L); }},
        {"project style sheet",
         [](qbQuobeProjectData& d) {
             d.m_projectStyleSheet.AddParagraphStyle(MakeParagraphStyle("Normal", 12));
         }},
        {"configuration option",
         [](qbQuobeProjectData& d) {
             d.m_configurations.AddConfiguration(qbBuildConfiguration("Default", ""));
             d.m_configurations.GetItem(0)->SetBool("Generate Kindle", true);
         }},
        {"style sheet", [](qbQuobeProjectData& d) { d.m_styleSheets.AddSheet(wxRichTextStyleSheet()); }},
        {"characters per page", [](qbQuobeProjectData& d) { d.m_charactersPerPage = 1; }},
        {"documents left out of counts", [](qbQuobeProjectData& d) { d.m_documentsToExclude = "x"; }},
        {"drawing bitmap type", [](qbQuobeProjectData& d) { d.m_drawingObjectSettings.m_imageType = -1; }},
        {"index title", [](qbQuobeProjectData& d) { d.m_indexInfo.m_title = "Register"; }},
        {"index entry",
         [](qbQuobeProjectData& d) { d.m_indexEntries.GetEntries().Add(wxRichTextIndexEntry()); }},
        {"footnote numbering",
         [](qbQuobeProjectData& d) { d.m_footnotesInfo.m_footnotesNumberingFormat = 2; }},
        {"bullet font", [](qbQuobeProjectData& d) { d.m_bulletInfo.SetFontName("Symbol"); }},
        {"bullet symbol", [](qbQuobeProjectData& d) { d.m_bulletInfo.SetSymbolValue(1, "o"); }},
        {"style substitutions",
         [](qbQuobeProjectData& d) { d.m_missingCharacterStyleSubstitutions.clear(); }},
        {"citation format", [](qbQuobeProjectData& d) { d.m_bibInfo.m_citationFormat = "%NUMBER%"; }},
        {"citation database", [](qbQuobeProjectData& d) { d.m_bibInfo.EnsureInternalDatabase(); }},
    };
    for (const Change& change : changes) {
        // Built anew in each round. If the changes piled up in one record, the first would hide
        // any later one that the comparison missed.
        qbQuobeProjectData changed;
        change.apply(changed);
        EXPECT_NE(first, changed) << change.what;
    }

    // Sheets with the same styles are equal although they are different objects.
    qbQuobeProjectData withSheet;
    // The two definitions come from separate calls, so a comparison of pointers would report a
    // difference where the contents are the same.
    withSheet.m_projectStyleSheet.AddParagraphStyle(MakeParagraphStyle("Normal", 12));
    qbQuobeProjectData sameSheet;
    sameSheet.m_projectStyleSheet.AddParagraphStyle(MakeParagraphStyle("Normal", 12));
    EXPECT_EQ(withSheet, sameSheet);
    qbQuobeProjectData otherSize;
    // The name matches and only the size differs, 14 against 12, which shows that the attributes
    // of a style are compared and not just its name.
    otherSize.m_projectStyleSheet.AddParagraphStyle(MakeParagraphStyle("Normal", 14));
    EXPECT_NE(withSheet, otherSize);
}

// Each block copies from the same filled source into a fresh target, then checks both what arrived
// and what stayed at its initial value. The second half matters as much as the first, because it
// fixes the borders between groups that lie close together, such as styles and options.
TEST(ProjectDataTest, SelectiveCopyTakesOnlyTheNamedGroups)
{
    qbQuobeProjectData source;
    FillEveryMember(source);

    {
        // Covers are not among what this record holds yet, so nothing else may move.
        qbQuobeProjectData target;
        qbProjectChangeFlags flags;
        flags.Set(qbPROJECT_CHANGE_COVERS);
        target.CopyFrom(source, flags);
        EXPECT_EQ(qbQuobeProjectData(), target);
    }
    {
        qbQuobeProjectData target;
        qbProjectChangeFlags flags;
        flags.Set(qbPROJECT_CHANGE_BULLETS);
        target.CopyFrom(source, flags);
        EXPECT_EQ("Symbol", target.m_bulletInfo.GetFontName());
        // Puts the initial bullets back, so that comparing the whole record with a fresh one
        // reveals any other member that moved.
        target.m_bulletInfo = qbQuobeProjectData().m_bulletInfo;
        EXPECT_EQ(qbQuobeProjectData(), target) << "only the bullets move";
        // Asks about the same group from the comparing side: the source has the font "Symbol" and
        // the fresh record does not.
        EXPECT_TRUE(ProjectAspectDiffers(qbPROJECT_CHANGE_BULLETS, source, qbQuobeProjectData()));
    }
    {
        qbQuobeProjectData target;
        qbProjectChangeFlags flags;
        flags.Set(qbPROJECT_CHANGE_STYLES);
        // Flags add up, so one call copies both groups. The metadata flag covers the standard and
        // the custom properties together.
        flags.Set(qbPROJECT_CHANGE_METADATA);
        target.CopyFrom(source, flags);
        EXPECT_EQ(1u, target.m_projectStyleSheet.GetParagraphStyleCount());
        EXPECT_EQ(1u, target.m_metadataProperties.GetCount());
        EXPECT_EQ(1u, target.m_customMetadataProperties.GetCount());
        EXPECT_EQ(0u, target.m_stringTables.GetCount());
        // The name of the scraps sheet belongs to the options, so it stays behind although the
        // styles are copied.
        EXPECT_EQ("Scraps Style Sheet", target.m_scrapsStyleSheet);
    }
    {
        qbQuobeProjectData target;
        qbProjectChangeFlags flags;
        flags.Set(qbPROJECT_CHANGE_OPTIONS);
        target.CopyFrom(source, flags);
        EXPECT_EQ("Book", target.m_projectName);
        EXPECT_EQ("/books/Book", target.m_projectFolder);
        EXPECT_FALSE(target.m_wizardFlag3);
        EXPECT_TRUE(target.m_coverWizardFlag);
        EXPECT_EQ("Code*", target.m_spellCheckIgnoreStyles);
        EXPECT_FALSE(target.m_workingFlag);
        EXPECT_EQ(2, target.m_importKind);
        EXPECT_TRUE(target.m_wizardCheckFlag);
        EXPECT_EQ("Other Sheet", target.m_scrapsStyleSheet);
        EXPECT_EQ(25, target.m_gridSize);
        EXPECT_FALSE(target.m_compressProject);
        // The drawing settings travel with the options; the styles copy further down leaves them
        // at 80.
        EXPECT_EQ(50, target.m_drawingObjectSettings.m_quality);
        // The working integer, the last import value and the rest of the record are no options.
        EXPECT_EQ(0, target.m_wizardValue);
        EXPECT_FALSE(target.m_importFlag2);
        EXPECT_EQ(0u, target.m_projectStyleSheet.GetParagraphStyleCount());
        EXPECT_EQ("Default", target.m_codeFormatterSettings.m_language);
        EXPECT_EQ(qbHtmlHelpSettings(), target.m_htmlHelpSettings);
    }
    {
        // Runs two copies into one target with different groups. The checks between them show that
        // fixed layout, accessibility and page numbers are still at their initial values after the
        // page layout has been copied.
        qbQuobeProjectData target;
        qbProjectChangeFlags flags;
        flags.Set(qbPROJECT_CHANGE_PAGE_LAYOUT);
        flags.Set(qbPROJECT_CHANGE_HTML_HELP);
        target.CopyFrom(source, flags);
        EXPECT_EQ(qbFixedLayoutSettings(), target.m_fixedLayoutSettings);
        EXPECT_EQ(qbAccessibilitySettings(), target.m_accessibilitySettings);
        EXPECT_EQ(42, target.m_pageLayoutSettings.m_numberingStartId);
        EXPECT_EQ(500, target.m_htmlHelpSettings.m_topicIdStart);
        EXPECT_EQ(qbVisiblePageNumberSettings(), target.m_visiblePageNumberSettings);
        EXPECT_EQ(0, target.m_configurations.GetCount());
        EXPECT_EQ(wxRichTextIndexInfo(), target.m_indexInfo);
        // The initial value; the source holds 1000, which moves only with the writing goals.
        EXPECT_EQ(1500, target.m_charactersPerPage);
        // The flags object is reused, and without clearing it the second copy would take the first
        // two groups again.
        flags.Clear();
        flags.Set(qbPROJECT_CHANGE_PAGE_NUMBERS);
        flags.Set(qbPROJECT_CHANGE_FIXED_LAYOUT);
        flags.Set(qbPROJECT_CHANGE_ACCESSIBILITY);
        target.CopyFrom(source, flags);
        EXPECT_EQ(source.m_accessibilitySettings, target.m_accessibilitySettings);
        EXPECT_EQ(1u, target.m_accessibilitySettings.m_lexicons.size());
        EXPECT_EQ(source.m_fixedLayoutSettings, target.m_fixedLayoutSettings);
        EXPECT_EQ("Page Box", target.m_visiblePageNumberSettings.m_boxStyle);
        EXPECT_EQ("Scraps Style Sheet", target.m_scrapsStyleSheet);
    }
    {
        // The bibliography group carries its databases; nothing else moves with it.
        qbQuobeProjectData target;
        qbProjectChangeFlags flags;
        flags.Set(qbPROJECT_CHANGE_BIBLIOGRAPHY);
        target.CopyFrom(source, flags);
        EXPECT_TRUE(source.m_bibInfo == target.m_bibInfo);
        EXPECT_EQ(1u, target.m_bibInfo.GetDatabaseCount());
        // Different pointers show that the target received a database of its own and does not
        // share the source's, while the comparison above shows that the contents match.
        EXPECT_NE(source.m_bibInfo.GetDatabase(0), target.m_bibInfo.GetDatabase(0));
        target.m_bibInfo = source.m_bibInfo;
        EXPECT_EQ(qbQuobeProjectData().m_indexInfo, target.m_indexInfo);
        EXPECT_EQ(0u, target.m_stringTables.GetCount());
    }
    {
        // The index group carries the settings with the entries; notes and configurations go alone.
        qbQuobeProjectData target;
        qbProjectChangeFlags flags;
        flags.Set(qbPROJECT_CHANGE_INDEX);
        target.CopyFrom(source, flags);
        EXPECT_EQ("Register", target.m_indexInfo.m_title);
        EXPECT_EQ(1u, target.m_indexEntries.GetEntries().GetCount());
        EXPECT_EQ(wxRichTextFootnotesInfo(), target.m_footnotesInfo);
        EXPECT_EQ(0, target.m_configurations.GetCount());
        flags.Clear();
        flags.Set(qbPROJECT_CHANGE_FOOTNOTES);
        flags.Set(qbPROJECT_CHANGE_CONFIGURATIONS);
        target.CopyFrom(source, flags);
        EXPECT_EQ("Notes", target.m_footnotesInfo.m_footnoteTitle);
        // Stops here if the configuration did not arrive, since the next line follows the pointer
        // to the first item.
        ASSERT_EQ(1, target.m_configurations.GetCount());
        EXPECT_EQ("Kindle", target.m_configurations.GetItem(0)->GetName());
        // Whether footnotes are counted belongs to the writing goals and not to the footnotes
        // group, so it keeps its initial true until the next copy.
        EXPECT_TRUE(target.m_countFootnotes);
        flags.Clear();
        flags.Set(qbPROJECT_CHANGE_WRITING_GOALS);
        flags.Set(qbPROJECT_CHANGE_STYLES);
        target.CopyFrom(source, flags);
        EXPECT_FALSE(target.m_countFootnotes);
        EXPECT_EQ(1000, target.m_charactersPerPage);
        EXPECT_EQ("Drafts", target.m_documentsToExclude);
        // The styles flag brings the list of style sheets along with the project's own sheet.
        EXPECT_EQ(1u, target.m_styleSheets.GetCount());
        EXPECT_EQ(80, target.m_drawingObjectSettings.m_quality);
    }
    // An empty set of flags means everything, the same as the all flag. A caller whose selection
    // is empty must therefore skip the call instead of expecting it to do nothing.
    for (bool withAllFlag : {false, true}) {
        qbQuobeProjectData target;
        qbProjectChangeFlags flags;
        if (withAllFlag) {
            flags.Set(qbPROJECT_CHANGE_ALL);
            // Covers alone copied nothing in the first block, so adding it here shows that the all
            // flag still brings the whole record when a group flag is set beside it.
            flags.Set(qbPROJECT_CHANGE_COVERS);
        }
        target.CopyFrom(source, flags);
        EXPECT_EQ(source, target) << (withAllFlag ? "all flag" : "no flag");
    }
}

} // namespace
