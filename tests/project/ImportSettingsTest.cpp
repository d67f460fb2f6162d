/*
 * Checks the import settings as a group of named records, alone and inside a project's properties.
 * The settings are written to bytes, compared with records built by hand, and read back with
 * IsEqual as the judge. Reading is lenient: absent records leave the defaults, unknown ones are
 * skipped, and a cut group keeps what came before the cut. Page settings from older files are
 * still read into a legacy member, which is neither written nor compared nor copied with the rest,
 * and a project takes them over into its own page settings.
 */
#include "ProjectFileSupport.h"

#include "project/qbImportSettings.h"
#include "project/qbProject.h"

#include <gtest/gtest.h>

using namespace quobe::test;

namespace {

// Reads on top of the settings passed in, by default a fresh object, so fields without a record
// keep their starting value. It expects Read to succeed even for damaged input, and the parameter
// is a copy, so the caller's object stays as it was.
qbImportSettings ReadSettings(const Bytes& bytes, qbImportSettings settings = qbImportSettings())
{
    EXPECT_TRUE(ReadBy(bytes, [&settings](wxInputStream& in) { return settings.Read(in); }));
    return settings;
}

Bytes WrittenSettings(const qbImportSettings& settings)
{
    return WrittenBy([&settings](wxOutputStream& out) { return settings.Write(out); });
}

// Differs from each default that the first test checks, so a record that is lost on writing or
// reading cannot hide behind an equal default.
qbImportSettings Changed()
{
    qbImportSettings settings;
    settings.m_importMethod = qbImportSettings::ImportFromFile;
    settings.m_splitMethod = qbImportSettings::SplitAtPageBreaks;
    settings.m_folder = "/books/in";
    settings.m_file = wxString::FromUTF8("/books/in/\xC3\x9Cnter.docx");
    settings.m_projectTemplate = "t.quobe";
    settings.m_splitStyle = "Heading 1|Chapter*";
    settings.m_splitText = "Part *";
    settings.m_styleSheetTemplate = "s.qss";
    settings.m_coverImageFile = "cover.png";
    settings.m_firstParagraphStyle = "First";
    settings.m_subsequentParagraphStyle = "Next";
    settings.m_chapterHeadingStyle = "Chapter";
    settings.m_discardEmptyParagraphs = true;
    settings.m_discardOriginalStyles = true;
    settings.m_overrideDefaultStyles = false;
    settings.m_mergeStyleSheet = true;
    settings.m_parseCSS = false;
    settings.m_useOriginalCoverDesign = true;
    settings.m_preserveDocumentHierarchy = true;
    settings.m_tabsToSpaces = 4;
    settings.m_quickConvertSplitMode = 2;
    return settings;
}

} // namespace

TEST(ImportSettingsTest, DefaultsAreThoseOfAFreshImport)
{
    const qbImportSettings settings;
    EXPECT_EQ(qbImportSettings::ImportNothing, settings.m_importMethod);
    EXPECT_EQ(qbImportSettings::SplitByStyle, settings.m_splitMethod);
    EXPECT_EQ("(none)", settings.m_splitStyle);
    EXPECT_EQ("Chapter *", settings.m_splitText);
    EXPECT_EQ("Body Text", settings.m_firstParagraphStyle);
    EXPECT_EQ("Body Text First Indent", settings.m_subsequentParagraphStyle);
    EXPECT_EQ("Heading 1", settings.m_chapterHeadingStyle);
    EXPECT_TRUE(settings.m_overrideDefaultStyles);
    EXPECT_TRUE(settings.m_parseCSS);
    EXPECT_FALSE(settings.m_discardOriginalStyles);
    EXPECT_EQ(0, settings.m_tabsToSpaces);
    EXPECT_EQ("512", settings.m_legacyFixedLayoutSettings.m_pageWidth);

    // SetDefaults leaves where the import came from alone.
    qbImportSettings changed = Changed();
    // The folder and the cover image outlive the reset, while the import method and the styles go
    // back to their defaults.
    changed.SetDefaults();
    EXPECT_EQ("/books/in", changed.m_folder);
    EXPECT_EQ("cover.png", changed.m_coverImageFile);
    EXPECT_EQ("Heading 1", changed.m_chapterHeadingStyle);
    EXPECT_EQ(qbImportSettings::ImportNothing, changed.m_importMethod);
}

TEST(ImportSettingsTest, GroupHoldsTheRecordsInFileOrderAndReadsBack)
{
    const qbImportSettings settings = Changed();
    // The group has to keep this order, which is not the order of the assignments above: the
    // project template, for one, comes after the cover image. The methods are stored as numbers,
    // so ImportFromFile is 1 and SplitAtPageBreaks is 2, and changing the values of the
    // enumerators would change the meaning of saved files.
    const Bytes expected =
        LongRecord("import-method", 1) + LongRecord("split-method", 2) + StringRecord("import-folder", "/books/in") +
        StringRecord("import-filename", "/books/in/\xC3\x9Cnter.docx") +
        StringRecord("import-split-style", "Heading 1|Chapter*") + StringRecord("import-split-text", "Part *") +
        StringRecord("import-stylesheet-template", "s.qss") + StringRecord("import-cover-image-filename", "cover.png") +
        StringRecord("import-project-template", "t.quobe") + BoolRecord("import-discard-empty-paragraphs", true) +
        BoolRecord("import-discard-original-styles", true) + BoolRecord("import-override-default-styles", false) +
        BoolRecord("import-merge-stylesheet", true) + BoolRecord("import-parse-css", false) +
        BoolRecord("import-use-original-cover-design", true) +
        BoolRecord("import-preserve-document-hierarchy", true) + LongRecord("import-tabs-to-spaces", 4) +
        LongRecord("import-quick-convert-split-mode", 2) + StringRecord("import-style-for-first-paragraphs", "First") +
        StringRecord("import-style-for-subsequent-paragraphs", "Next") +
        StringRecord("import-style-for-chapter-headings", "Chapter") + kEnd;
    EXPECT_EQ(expected, WrittenSettings(settings));

    const qbImportSettings back = ReadSettings(expected);
    EXPECT_TRUE(back.IsEqual(settings));
    // The written group has no page settings, so the legacy member is still at its defaults after
    // reading.
    EXPECT_EQ(qbFixedLayoutSettings(), back.m_legacyFixedLayoutSettings);
    // A group made of the end record alone is valid and leaves a fresh object.
    EXPECT_TRUE(ReadSettings(kEnd).IsEqual(qbImportSettings()));
}

TEST(ImportSettingsTest, OlderRecordsAndDamageAreReadLeniently)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        int splitMethod;
    };
    // The older split-by-style flag maps true to SplitByStyle and false to SplitByText. Where a
    // split-method record follows it, the later one decides: false and then 2 gives
    // SplitAtPageBreaks. In the cut case the value 1 has already been taken when two stray bytes
    // end the stream, so it stays.
    const Case cases[] = {
        {"split by style", BoolRecord("split-by-style", true) + kEnd, qbImportSettings::SplitByStyle},
        {"split by text", BoolRecord("split-by-style", false) + kEnd, qbImportSettings::SplitByText},
        {"later record wins", BoolRecord("split-by-style", false) + LongRecord("split-method", 2) + kEnd,
         qbImportSettings::SplitAtPageBreaks},
        {"cut short keeps what came first", LongRecord("split-method", 1) + Bytes("\x04\x00", 2),
         qbImportSettings::SplitByText},
        {"unknown records skipped", StringRecord("import-something-new", "x") + LongRecord("split-method", 1) + kEnd,
         qbImportSettings::SplitByText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.splitMethod, ReadSettings(c.bytes).m_splitMethod);
    }

    // The legacy page settings, with the picture's bytes straight after its record.
    const Bytes picture = U32(15) + U32(5) + "PIXEL";
    // The image record is followed by raw bytes that are no record themselves. The second number,
    // 5, is the length of PIXEL and the size expected below. The split text behind the picture
    // proves that the reader went past exactly these bytes: one too many or too few and "Act *"
    // would be lost.
    const qbImportSettings legacy =
        ReadSettings(StringRecord("import-fixed-layout-page-width", "600") + BoolRecord("import-fixed-layout", true) +
                     LongRecord("import-fixed-layout-initial-page-count", 5) +
                     BoolRecord("import-fixed-layout-use-background-image", true) +
                     StringRecord("import-fixed-layout-background-image", "") + picture +
                     StringRecord("import-split-text", "Act *") + kEnd);
    EXPECT_EQ("600", legacy.m_legacyFixedLayoutSettings.m_pageWidth);
    EXPECT_TRUE(legacy.m_legacyFixedLayoutSettings.m_fixedLayout);
    EXPECT_EQ(5, legacy.m_legacyFixedLayoutSettings.m_initialPageCount);
    EXPECT_EQ(5u, legacy.m_legacyFixedLayoutSettings.m_backgroundImage.GetDataSize());
    EXPECT_EQ("Act *", legacy.m_splitText);
    // The legacy member counts for neither comparison nor copying.
    EXPECT_TRUE(legacy.IsEqual([] {
        // A fresh object with only the split text changed. It equals the one just read although
        // their page widths are 512 and 600, so the comparison leaves out the legacy member.
        qbImportSettings s;
        s.m_splitText = "Act *";
        return s;
    }()));
    qbImportSettings target;
    target.Copy(legacy);
    // Copy brought the split text over but not the legacy width of 600; the target keeps its own
    // default.
    EXPECT_EQ("512", target.m_legacyFixedLayoutSettings.m_pageWidth);
    EXPECT_EQ("Act *", target.m_splitText);
}

TEST(ImportSettingsTest, ProjectPropertiesKeepTheSettingsAndTakeOlderPageSettings)
{
    qbProject project;
    // Goes through the complete properties record this time, so the settings group must be both
    // announced and found again among the project's other blocks.
    project.GetProjectData().m_importSettings.Copy(Changed());
    const Bytes written = WrittenBy([&project](wxOutputStream& out) { return project.WriteProperties(out); });
    qbProject again;
    EXPECT_TRUE(ReadBy(written, [&again](wxInputStream& in) { return again.ReadProperties(in); }));
    EXPECT_TRUE(again.GetProjectData().m_importSettings.IsEqual(Changed()));

    // A file of an older version: page settings only inside the import group.
    qbProject older;
    // The flag in the first group announces the import group that follows its end record. That
    // second group holds nothing but legacy page settings.
    const Bytes record = BoolRecord("use-import-data", true) + kEnd +
                         StringRecord("import-fixed-layout-page-height", "1024") +
                         BoolRecord("import-fixed-layout", true) + kEnd;
    EXPECT_TRUE(ReadBy(record, [&older](wxInputStream& in) { return older.ReadProperties(in); }));
    // The values arrive in the project's own page settings and not just in the legacy member of
    // the import settings.
    EXPECT_EQ("1024", older.GetProjectData().m_fixedLayoutSettings.m_pageHeight);
    EXPECT_TRUE(older.GetProjectData().m_fixedLayoutSettings.m_fixedLayout);
}
