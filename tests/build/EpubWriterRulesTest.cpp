// The writer's small rules (ids, anchors, semantic types, clock values, names), the folder
// checks, font obfuscation and the metadata markup.

#include "EpubTestBook.h"

#include "build/EpubText.h"
#include "project/wxSMILFile.h"
#include "support/TestSupport.h"

#include <wx/filename.h>

#include <gtest/gtest.h>

using namespace quobe::test;

TEST(EpubRulesTest, ManifestIds)
{
    // Each row holds a path, a type and the expected id. With no type, the id is built from the
    // last part of the path: "images/2nd cover (big).JPG" loses its folder, blanks and brackets,
    // its dot becomes an underscore, and "id_" goes in front because an XML name cannot begin with
    // a digit. A type that is given wins over the path, as in "other.back-cover", which drops
    // "other." and the hyphen.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"chapter1.xhtml", "", "chapter1_xhtml"},
        {"toc.ncx", "", "toc_ncx"},
        {"2.jpg", "", "id_2_jpg"},
        {"images/2nd cover (big).JPG", "", "id_2ndcoverbig_JPG"},
        {"a.b+c.xhtml", "", "a_b_c_xhtml"},
        {"anything.xhtml", "toc", "toc"},
        {"back.xhtml", "other.back-cover", "backcover"},
        {"caf\xc3\xa9.xhtml", "", "caf_xhtml"},
        // Whatever a file name holds, the id is an XML name.
        {"bell\x7f\xc2\x80.xhtml", "", "bell_xhtml"},
        {"a*b|c@d`e.x*html", "", "abcde_xhtml"},
    };
    // The names are decoded as UTF-8 explicitly, so the accented row does not depend on the locale
    // the tests run in.
    for (const auto& c : cases)
        EXPECT_EQ(std::get<2>(c), MakeManifestId(wxString::FromUTF8(std::get<0>(c)), std::get<1>(c)))
            << std::get<0>(c);
    // A name of removed characters only: the sum of the whole path's character codes.
    EXPECT_EQ(wxString::Format("id_%d_css", '(' + '!' + ')' + '.' + 'c' + 's' + 's'),
              MakeManifestId("(!).css", ""));
}

TEST(EpubRulesTest, LinkAnchorsAndIndents)
{
    // Only the part after the # changes. In the fourth row "&amp;" is first turned back into a
    // single sign and then replaced, giving "R_D"; the blank and the quote after the "s" give one
    // underscore each, hence the double one. An anchor that is empty or starts with a digit gets
    // "a_" in front.
    const std::pair<const char*, const char*> cases[] = {
        {"ch1.xhtml", "ch1.xhtml"},
        {"ch1.xhtml#1 intro", "ch1.xhtml#a_1_intro"},
        {"ch1.xhtml#", "ch1.xhtml#a_"},
        {"ch1.xhtml#R&amp;D's \"x\"", "ch1.xhtml#R_D_s__x_"},
        {"ch1.xhtml#a.b/c", "ch1.xhtml#a_b_c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, FixLinkAnchor(c.first)) << c.first;
    // The indent is the level times the width, here 2 * 4 = 8 blanks.
    EXPECT_EQ("        x", IndentText("x", 2, 4));
    EXPECT_EQ("x", IndentText("x", 0, 4));
    // A level below the headings falls back to a plain paragraph element.
    EXPECT_EQ("p", HeadingElementName(-1));
    EXPECT_EQ("h2", HeadingElementName(2));
}

TEST(EpubRulesTest, SemanticTypes)
{
    // The number is the Epub version to convert to. The first two rows are the same pair in both
    // directions: "text" becomes "bodymatter" for version 3 and goes back for version 2. An empty
    // result means that the type has no counterpart there.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"text", 3, "bodymatter"},
        {"bodymatter", 2, "text"},
        {"cover", 2, "cover"},
        {"cover", 3, "cover"},
        {"toc", 3, "toc"},
        {"index", 2, "index"},
        {"notes", 3, ""},
        {"chapter", 2, ""},
        {"(none)", 2, ""},
        {"(none)", 3, ""},
        {"", 3, ""},
        {"title-page", 3, "titlepage"},
        {"other.intro", 3, "introduction"},
    };
    // The second call checks that filling the tables again does no harm to the lookups below.
    InitSemanticTypeTables();
    InitSemanticTypeTables();
    for (const auto& c : cases)
        EXPECT_EQ(std::get<2>(c), ConvertSemanticType(std::get<0>(c), std::get<1>(c))) << std::get<0>(c);
}

TEST(EpubRulesTest, ClockValuesAndSortingNames)
{
    // 3725.5 seconds are 3600 + 120 + 5.5, that is one hour, two minutes and 5.5 seconds.
    EXPECT_EQ("1:02:05.500", FormatClockValue(3725.5));
    EXPECT_EQ("0:00:00.000", FormatClockValue(0));
    // Rounded to milliseconds this is 60.000, which has to carry into the minutes. Rounding the
    // seconds field by itself would give the invalid 0:00:60.000.
    EXPECT_EQ("0:01:00.000", FormatClockValue(59.9999));
    // The last word moves to the front once the outer blanks are gone. A name of one word has
    // nothing to turn round and gives an empty string.
    EXPECT_EQ("Last, First Middle", MakeFileAsName(" First Middle Last "));
    EXPECT_EQ("", MakeFileAsName("Plato"));
    EXPECT_EQ("a/b", ebEpubGenerator::JoinPath("a", "b"));
    // A slash is put in only where the first part lacks one, and an empty part on either side adds
    // none.
    EXPECT_EQ("a/b", ebEpubGenerator::JoinPath("a/", "b"));
    EXPECT_EQ("b", ebEpubGenerator::JoinPath("", "b"));
    EXPECT_EQ("a", ebEpubGenerator::JoinPath("a", ""));
}

TEST(EpubRulesTest, GeneratedPageNamesFollowTheExtension)
{
    // The extension is put into lower case, and an empty one becomes "html". The page map keeps
    // its .xml name whatever the pages take.
    const std::tuple<const char*, const char*> cases[] = {{"XHTML", "xhtml"}, {"", "html"}, {"htm", "htm"}};
    for (const auto& c : cases) {
        ebEpubOptions options;
        options.m_htmlFileExtension = std::get<0>(c);
        const ebGeneratedContentInfo names(options);
        const wxString extension = std::get<1>(c);
        EXPECT_EQ("TableOfContents." + extension, names.m_tocFileName);
        EXPECT_EQ("CoverPage." + extension, names.m_coverFileName);
        EXPECT_EQ("TitlePage." + extension, names.m_titlePageFileName);
        EXPECT_EQ("pageMap.xml", names.m_pageMapFileName);
    }
}

TEST(EpubDriverTest, FolderChecksGiveTheirMessages)
{
    TempDir dir;
    ASSERT_TRUE(wxFileName::Mkdir(dir.Path() + "/project"));
    ASSERT_TRUE(WriteBytes(dir.Path() + "/project/file", Ascii("x")));
    ASSERT_TRUE(wxFileName::Mkdir(dir.Path() + "/project/blocked"));
    // A plain file named OPS takes the place where the content folder has to go, so "blocked"
    // passes the working folder step and fails at the next one.
    ASSERT_TRUE(WriteBytes(dir.Path() + "/project/blocked/OPS", Ascii("x")));
    struct Case
    {
        wxString project;
        wxString working;
        bool withFiles;
        const char* message;
    };
    // The rows follow the checks from the project folder down to the content files. "." does
    // exist, so it can fail only for being relative, and "two/levels" fails because its parent
    // "two" was never made.
    const Case cases[] = {
        {"", "build", true, "Missing project folder."},
        {dir.Path() + "/absent", "build", true, "Missing project folder."},
        {".", "build", true, "Project folder must be an absolute path."},
        {dir.Path() + "/project", "", true, "Missing working folder."},
        {dir.Path() + "/project", "two/levels", true, "Could not create working folder."},
        {dir.Path() + "/project", "file", true, "Could not create working folder."},
        {dir.Path() + "/project", "blocked", true, "Could not create content folder."},
        {dir.Path() + "/project", "build", false, "There are no content XHTML files."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ebEpubGenerator generator;
        generator.m_fileLocations.m_projectFolder = c.project;
        generator.m_fileLocations.m_workingFolder = c.working;
        if (c.withFiles)
            generator.m_fileLocations.AddHtmlFile(ebHtmlFile("chapter.xhtml"));
        EXPECT_FALSE(generator.Generate());
        // The messages are compared as a whole, so a run that went on after its first failure and
        // reported a second one would not pass.
        EXPECT_EQ(wxString(c.message) + "\n", generator.GetMessages());
        EXPECT_TRUE(generator.GetArchiveNames().empty());
    }
    // The relative working folder lies under the project folder, and both folders are made.
    EXPECT_TRUE(wxFileName::DirExists(dir.Path() + "/project/build/OPS"));
}

TEST(EpubDriverTest, KindleRequestsWithoutAConverterAreRefusedPlainly)
{
    TempDir dir;
    ebEpubGenerator generator;
    {
        // The epoch object lives only while the book is prepared; this block ends its life before
        // Generate is called.
        ScopedBuildEpoch epoch;
        PrepareTestBook(dir.Path(), 2, generator);
    }
    generator.m_options.m_generateMobipocket = true;
    EXPECT_FALSE(generator.Generate());
    // No converter was run, so the conversion did not fail: the status stays where the build set it.
    EXPECT_EQ(1, generator.GetConversionStatus());
    EXPECT_TRUE(
        generator.GetMessages().Contains("The kindlegen command was empty. MobiPocket file not generated."))
        << generator.GetMessages();
    EXPECT_FALSE(wxFileName::FileExists(dir.Path() + "/book.mobi"));
}

TEST(EpubFontTest, DigestKeyAndObfuscation)
{
    unsigned char digest[20];
    // SHA-1 gives 20 bytes, and "abc" is one of its well-known sample messages.
    ComputeSHA1(reinterpret_cast<const unsigned char*>("abc"), 3, digest);
    const unsigned char abc[20] = {0xa9, 0x99, 0x3e, 0x36, 0x47, 0x06, 0x81, 0x6a, 0xba, 0x3e,
                                   0x25, 0x71, 0x78, 0x50, 0xc2, 0x6c, 0x9c, 0xd0, 0xd8, 0x9d};
    EXPECT_EQ(0, memcmp(abc, digest, 20));
    // A million bytes fill exactly 15625 blocks of 64, so the padding needs a block of its own,
    // and the state must carry correctly through all of them.
    const std::string million(1000000, 'a');
    ComputeSHA1(reinterpret_cast<const unsigned char*>(million.data()), million.size(), digest);
    const unsigned char many[20] = {0x34, 0xaa, 0x97, 0x3c, 0xd4, 0xc4, 0xda, 0xa4, 0xf6, 0x1e,
                                    0xeb, 0x2b, 0xdb, 0xad, 0x27, 0x31, 0x65, 0x34, 0x01, 0x6f};
    EXPECT_EQ(0, memcmp(many, digest, 20));

    // Whitespace goes from inside the identifier as well as from its ends.
    EXPECT_EQ("urn:uuid:1234", StripIdentifierWhitespace(" urn:uuid:\n12\t34\r "));

    TempDir dir;
    // The sizes cover an empty font, one shorter than the changed part, both sides of the 1040
    // byte limit and one well past it.
    for (size_t size : {size_t(0), size_t(100), size_t(1039), size_t(1040), size_t(5000)}) {
        SCOPED_TRACE(size);
        std::vector<unsigned char> font(size);
        for (size_t i = 0; i < size; ++i)
            font[i] = static_cast<unsigned char>(i * 31 + 7);
        ASSERT_TRUE(WriteBytes(dir.File("font.otf"), font));
        ASSERT_TRUE(ObfuscateFontFile(dir.File("font.otf"), dir.File("once.otf"), "urn:uuid:1234"));
        ASSERT_TRUE(ObfuscateFontFile(dir.File("once.otf"), dir.File("twice.otf"), "urn:uuid:1234"));
        const auto once = ReadBytes(dir.File("once.otf"));
        ASSERT_EQ(size, once.size());
        EXPECT_EQ(font, ReadBytes(dir.File("twice.otf")));
        // The expected key is the SHA-1 digest of the identifier's 13 characters. Its 20 bytes are
        // used 52 times over, so the last changed byte, number 1039, meets digest[19].
        ComputeSHA1(reinterpret_cast<const unsigned char*>("urn:uuid:1234"), 13, digest);
        // The first 1040 bytes change by the key; the rest is copied unchanged.
        for (size_t i = 0; i < size; ++i)
            ASSERT_EQ(i < 1040 ? (font[i] ^ digest[i % 20]) : font[i], once[i]) << i;
    }
    EXPECT_FALSE(ObfuscateFontFile(dir.File("absent.otf"), dir.File("out.otf"), "key"));
}

TEST(EpubMetadataTest, Epub2AndEpub3FormsOfAnElement)
{
    ebMetaDataElement creator("dc:creator", "Author");
    creator.AddInstance();
    creator.m_instances[0].SetValue("Value", "First Last");
    creator.m_instances[0].SetValue("opf:role", "aut");
    creator.m_instances[0].SetValue("opf:file-as", "Last, First");
    ebEpubOptions options;
    // In the Epub 2 form the role and the sorting name are attributes of the element itself.
    EXPECT_EQ("  <dc:creator opf:role=\"aut\" opf:file-as=\"Last, First\">First Last</dc:creator>\n",
              WriteMetaDataElement(creator, "  ", "", nullptr, &options));
    options.m_epubVersion = "3";
    // Epub 3 moves them into separate meta elements, tied to the element by an id made of its name
    // and the instance's number, counted from 1.
    EXPECT_EQ("<dc:creator id=\"creator1\">First Last</dc:creator>\n"
              "<meta refines=\"#creator1\" property=\"role\">aut</meta>\n"
              "<meta refines=\"#creator1\" property=\"file-as\">Last, First</meta>\n",
              WriteMetaDataElement(creator, "", "", nullptr, &options));
    options.m_dtbVersion = "3";
    options.m_epubVersion = "2";
    // With the DTB version set to "3" the element name takes a capital, "dc:Creator", while the
    // attributes stay as in Epub 2.
    EXPECT_EQ("<dc:Creator opf:role=\"aut\" opf:file-as=\"Last, First\">First Last</dc:Creator>\n",
              WriteMetaDataElement(creator, "", "", nullptr, &options));

    // Empty values take the fallback, and without one only "meta" elements are written.
    ebMetaDataElement title("dc:title", "Title");
    title.AddInstance();
    title.AddInstance();
    ebEpubOptions epub3;
    epub3.m_epubVersion = "3";
    // Both instances are without a value, so each takes the fallback "T", and their ids are still
    // numbered apart.
    EXPECT_EQ("<dc:title id=\"title1\">T</dc:title>\n<dc:title id=\"title2\">T</dc:title>\n",
              WriteMetaDataElement(title, "", "T", nullptr, &epub3));
    EXPECT_EQ("", WriteMetaDataElement(title, "", "", nullptr, &epub3));
    ebMetaDataElement meta("meta", "Meta");
    meta.AddInstance();
    meta.m_instances[0].SetValue("name", "x");
    EXPECT_EQ("<meta name=\"x\"></meta>\n", WriteMetaDataElement(meta, "", "", nullptr, nullptr));
    // In Epub 3 a custom meta keeps its property on itself rather than refining an id of its own.
    ebMetaDataElement version("meta", "Meta");
    version.AddInstance();
    version.m_instances[0].SetValue("property", "ibooks:version");
    version.m_instances[0].SetValue("Value", "3.0");
    EXPECT_EQ("<meta property=\"ibooks:version\">3.0</meta>\n",
              WriteMetaDataElement(version, "", "", nullptr, &epub3));
    EXPECT_EQ("<meta name=\"x\"></meta>\n", WriteMetaDataElement(meta, "", "", nullptr, &epub3));
}

TEST(EpubMetadataTest, IdentifiersForEpub3)
{
    ebMetaDataElement identifier("dc:identifier", "Identifier");
    // Each row holds a value, a scheme, and the value and identifier type expected from them. The
    // scheme is matched without regard to case, a prefix already present is not doubled, outer
    // blanks are trimmed, and the URI row keeps its value as it is.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"9780306406157", "ISBN", "urn:isbn:9780306406157", "15|onix:codelist5"},
        {"urn:isbn:9780306406157", "isbn", "urn:isbn:9780306406157", "15|onix:codelist5"},
        {"4006381333931", "EAN", "urn:ean:4006381333931", "15|onix:codelist5"},
        {" 6c5c3f2e ", "UUID", "urn:uuid:6c5c3f2e", "uuid|xsd:string"},
        {"http://example.com/b", "URI", "http://example.com/b", ""},
    };
    for (const auto& c : cases) {
        EpProperties instance;
        instance.SetValue("Value", std::get<0>(c));
        instance.SetValue("opf:scheme", std::get<1>(c));
        identifier.m_instances.Add(instance);
    }
    EXPECT_TRUE(ConvertIdentifiersForEpub3(identifier));
    // Results are matched to the rows by position, so the conversion must keep the order of the
    // instances.
    for (size_t i = 0; i < identifier.m_instances.GetCount(); ++i) {
        const EpProperties& instance = identifier.m_instances[i];
        EXPECT_EQ(std::get<2>(cases[i]), instance.GetString("Value")) << i;
        EXPECT_EQ(std::get<3>(cases[i]), instance.GetString("identifier-type")) << i;
        // The scheme has to be removed, not just emptied.
        EXPECT_EQ(nullptr, instance.FindProperty("opf:scheme")) << i;
    }
}
