// The Epub reader: the writer's own test book read back (Epub 2 and 3), the package and navigation
// rules on small hand-written documents, and hostile books, each refused with one message that
// names the file and with nothing written outside the import folder.

#include "EpubTestBook.h"
#include "../foundation/ZipBytes.h"

#include "build/EpubBookReader.h"
#include "formats/SafeXmlDocument.h"
#include "support/TestSupport.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/mstream.h>

#include <gtest/gtest.h>

#include <chrono>

using namespace quobe::test;

namespace {

const char* const kContainer = "<?xml version=\"1.0\"?>\n"
                               "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
                               "<rootfiles><rootfile full-path=\"OEBPS/content.opf\" "
                               "media-type=\"application/oebps-package+xml\"/></rootfiles></container>";

// The title "One" and the heading "Chapter One" differ, so a test can tell which of them the
// reader took.
const char* const kChapter = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>One</title></head>"
                             "<body><h1>Chapter One</h1><p>Words.</p></body></html>";

std::string Package(const std::string& manifest, const std::string& spine, const std::string& metadata = "")
{
    return "<?xml version=\"1.0\"?>\n<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\">"
           "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>T</dc:title>" +
           metadata + "</metadata><manifest>" + manifest + "</manifest><spine>" + spine + "</spine></package>";
}

// The hostile cases replace entries by position, so the order here is fixed: 0 is the mimetype, 1
// the container, 2 the package and 3 the chapter.
std::vector<ZipBytesEntry> GoodBook()
{
    return {{"mimetype", "application/epub+zip"},
            {"META-INF/container.xml", kContainer, true},
            {"OEBPS/content.opf",
             Package("<item id=\"c1\" href=\"c1.xhtml\" media-type=\"application/xhtml+xml\"/>",
                     "<itemref idref=\"c1\"/>"),
             true},
            {"OEBPS/c1.xhtml", kChapter, true}};
}

bool ReadPackageText(const std::string& text, ebEpubGenerator& generator, wxString& cover)
{
    // The stream reads the caller's bytes in place without a copy, which is enough since they
    // outlive this call. No zip or folder is involved, so the package rules are tested by
    // themselves.
    wxMemoryInputStream stream(text.data(), text.size());
    return ReadPackageDocument(stream, generator, cover);
}

wxArrayString FilesBelow(const wxString& folder)
{
    wxArrayString files;
    // wxDIR_DIRS makes the search go into subfolders; the folders themselves are not listed, so an
    // empty one adds nothing. wxDIR_HIDDEN brings in dot files an import might leave behind. The
    // list is sorted because the system gives names in no set order.
    wxDir::GetAllFiles(folder, &files, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    files.Sort();
    return files;
}

class EpubReadBack : public ::testing::TestWithParam<int>
{
};

} // namespace

TEST_P(EpubReadBack, TheWritersOwnBookComesBackWithItsMetadataFilesAndContents)
{
    const int version = GetParam();
    TempDir dir;
    {
        // The writer lives in its own block, so it is gone before the reader starts and what is
        // checked below has come through the file on disk.
        ScopedBuildEpoch epoch;
        ebEpubGenerator writer;
        PrepareTestBook(dir.Path(), version, writer);
        ASSERT_TRUE(writer.Generate()) << writer.GetMessages();
    }
    const wxString importFolder = dir.Path() + "/import";
    ASSERT_TRUE(wxFileName::Mkdir(importFolder));
    ebEpubGenerator reader;
    reader.m_fileLocations.m_projectFolder = importFolder;
    wxArrayString messages;
    ASSERT_TRUE(reader.ImportEbook(dir.Path() + "/book.epub", wxString(), messages)) << wxJoin(messages, '\n');
    EXPECT_TRUE(messages.empty()) << wxJoin(messages, '\n');

    const ebBasicInfo& info = reader.m_basicInfo;
    EXPECT_EQ("A Garden & Its Paths", info.GetTitle());
    ASSERT_EQ(2u, info.m_author.m_instances.GetCount());
    EXPECT_EQ("Ann Lee", info.m_author.m_instances[0].GetString("Value"));
    EXPECT_EQ("aut", info.m_author.m_instances[0].GetString("opf:role"));
    EXPECT_EQ("Chen, Bo", info.m_author.m_instances[1].GetString("opf:file-as"));
    EXPECT_EQ("en", info.GetLanguage());
    EXPECT_EQ("Quobe Press", info.GetPublisher());
    EXPECT_EQ("Three short walks through a small garden.", info.GetDescription());
    EXPECT_EQ(version >= 3 ? "3.0" : "2.0", reader.m_options.m_epubVersion);
    EXPECT_EQ("images/cover.png", reader.m_fileLocations.m_coverImageFilename);

    // The content pages in reading order, the generated pages among them, then the resources kept.
    wxArrayString names;
    const ebHtmlFileArray& files = reader.m_fileLocations.m_htmlFiles;
    for (size_t i = 0; i < files.GetCount(); ++i)
        names.Add(files[i].m_filename);
    const wxString listed = wxJoin(names, ' ');
    // Index gives wxNOT_FOUND, which is -1, for a missing name. That would pass as smaller than
    // any position, so chapter1 is checked for presence first; a missing chapter2 or chapter3
    // makes its own comparison fail.
    EXPECT_NE(wxNOT_FOUND, names.Index("chapter1.xhtml")) << listed;
    EXPECT_LT(names.Index("chapter1.xhtml"), names.Index("chapter2.xhtml")) << listed;
    EXPECT_LT(names.Index("chapter2.xhtml"), names.Index("chapter3.xhtml")) << listed;
    EXPECT_NE(wxNOT_FOUND, names.Index("fonts/Serif.otf")) << listed;
    // The contents file and the style sheet stay out of the content list, though styles.css is
    // still unpacked, as the file check below shows.
    EXPECT_EQ(wxNOT_FOUND, names.Index("toc.ncx")) << listed;
    EXPECT_EQ(wxNOT_FOUND, names.Index("styles.css")) << listed;
    const int chapter2 = names.Index("chapter2.xhtml");
    EXPECT_EQ("The Garden", files[size_t(chapter2)].m_title);
    EXPECT_EQ(1, files[size_t(chapter2)].m_level);

    // The table of contents keeps its three levels and anchors.
    ASSERT_GE(reader.m_navMap.GetCount(), 6u);
    // Levels count from 1, so 3 is two steps below the top. The source keeps its anchor, which
    // leads to a place inside chapter 2 instead of its start.
    EXPECT_EQ("Stones", reader.m_navMap.GetItem(4).m_title);
    EXPECT_EQ(3, reader.m_navMap.GetItem(4).m_level);
    EXPECT_EQ("chapter2.xhtml#stones", reader.m_navMap.GetItem(4).m_source);
    if (version >= 3) {
        EXPECT_GE(reader.m_navMaps.GetCount(), 1u);
    }

    // Every file is below the import folder and the unpacked book is gone.
    for (const char* name : {"chapter1.xhtml", "chapter2.xhtml", "images/figure.png", "images/cover.png",
                                 "fonts.css", "styles.css"})
        EXPECT_TRUE(wxFileExists(importFolder + "/" + name)) << name;
    EXPECT_FALSE(wxDir::Exists(importFolder + "/tempoeb"));
    const auto chapter = ReadBytes(importFolder + "/chapter1.xhtml");
    // With position 0, rfind can only match at the start, so the result is 0 exactly when the file
    // begins with the XML declaration, with no byte order mark or blank before it.
    EXPECT_EQ(0, std::string(chapter.begin(), chapter.end()).rfind("<?xml", 0));
}

INSTANTIATE_TEST_SUITE_P(Versions, EpubReadBack, ::testing::Values(2, 3));

TEST(EpubPackageReader, CoverComesFromTheCoverMetaAnHrefOrTheCoverImageProperty)
{
    struct Case
    {
        const char* what;
        std::string manifest;
        std::string metadata;
        const char* cover;
    };
    // The cases settle which source wins. A cover-image property beats an href with "cover" in it,
    // even one listed earlier. A cover meta whose id matches no item ends the search with no
    // cover, though cover.jpg is there. The properties value is compared whole, so "cover-image
    // svg" does not count.
    const Case cases[] = {
        {"cover meta after other metas",
         "<item id=\"pic\" href=\"images/front.jpg\" media-type=\"image/jpeg\"/>",
         "<meta property=\"dcterms:modified\">2026</meta><meta name=\"cover\" content=\"pic\"/>", "images/front.jpg"},
        {"no cover meta: an href holding cover, any case",
         "<item id=\"a\" href=\"a.jpg\" media-type=\"image/jpeg\"/><item id=\"b\" href=\"Img/COVER.jpg\" "
         "media-type=\"image/jpeg\"/>",
         "", "Img/COVER.jpg"},
        {"a cover id naming nothing gives no cover from the href",
         "<item id=\"b\" href=\"cover.jpg\" media-type=\"image/jpeg\"/>", "<meta name=\"cover\" content=\"zzz\"/>",
         ""},
        {"the cover-image property wins",
         "<item id=\"a\" href=\"cover.jpg\" media-type=\"image/jpeg\"/><item id=\"b\" href=\"real.png\" "
         "properties=\"cover-image\" media-type=\"image/png\"/>",
         "", "real.png"},
        {"cover-image with another word is not the property",
         "<item id=\"b\" href=\"real.png\" properties=\"cover-image svg\" media-type=\"image/png\"/>", "", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ebEpubGenerator generator;
        wxString cover;
        ASSERT_TRUE(ReadPackageText(Package(test.manifest, "", test.metadata), generator, cover));
        EXPECT_EQ(test.cover, cover);
    }
}

// Four itemrefs and three items come down to three files. The second "a" adds nothing, "missing"
// has no item and is dropped, and pic.png, which the spine does not name, goes last although the
// manifest lists it first.
TEST(EpubPackageReader, SpineOrderFirstThenTheOtherItemsAndUnfilledItemrefsGo)
{
    ebEpubGenerator generator;
    wxString cover;
    ASSERT_TRUE(ReadPackageText(
        Package("<item id=\"pic\" href=\"pic.png\" media-type=\"image/png\"/>"
                "<item id=\"b.xhtml\" href=\"b%20b.xhtml\" media-type=\"application/xhtml+xml\"/>"
                "<item id=\"a\" href=\"a.xhtml\" properties=\"scripted\" media-type=\"application/xhtml+xml\"/>",
                "<itemref idref=\"a\" properties=\"page-spread-left\"/><itemref idref=\"b.xhtml\"/>"
                "<itemref idref=\"a\"/><itemref idref=\"missing\"/>"),
        generator, cover));
    const ebHtmlFileArray& files = generator.m_fileLocations.m_htmlFiles;
    ASSERT_EQ(3u, files.GetCount());
    EXPECT_EQ("a.xhtml", files[0].m_filename);
    EXPECT_EQ("page-spread-left", files[0].m_spineProperties);
    EXPECT_EQ("scripted", files[0].m_properties);
    // The href is percent-decoded, "b%20b" to "b b". The title below is the id "b.xhtml" without
    // its extension; the file name would have given "b b".
    EXPECT_EQ("b b.xhtml", files[1].m_filename);
    EXPECT_EQ("b", files[1].m_title);
    EXPECT_EQ("pic.png", files[2].m_filename);
    EXPECT_FALSE(files[2].m_includeInSpine);
    EXPECT_TRUE(files[0].m_includeInSpine);
}

// A refining meta is tied to its element by id: "#c1" puts the role aut on Ann, while "#nobody"
// matches nothing and adds no author.
TEST(EpubPackageReader, LayoutMetasAndRefinements)
{
    ebEpubGenerator generator;
    wxString cover;
    ASSERT_TRUE(ReadPackageText(
        Package("", "",
                "<dc:creator id=\"c1\">Ann</dc:creator><meta refines=\"#c1\" property=\"role\">aut</meta>"
                "<meta refines=\"#nobody\" property=\"role\">edt</meta>"
                "<meta property=\"rendition:layout\">pre-paginated</meta>"
                "<meta property=\"rendition:orientation\">landscape</meta>"
                "<meta property=\"rendition:spread\">Both</meta>"
                "<meta name=\"original-resolution\" content=\"1072x1448\"/>"
                "<meta name=\"book-type\" content=\"comic\"/>"),
        generator, cover));
    const ebEpubOptions& options = generator.m_options;
    EXPECT_TRUE(options.m_fixedLayout);
    EXPECT_EQ("Landscape", options.m_orientationLock);
    EXPECT_NE("Both", options.m_synthesizeSpreads) << "the comparison is case-sensitive";
    // The resolution is split at the "x": 1072x1448 gives a width of 1072 and a height of 1448.
    // With no "x", as in "800" below, the whole value is the width and the height stays empty.
    EXPECT_EQ("1072", options.m_fixedWidth);
    EXPECT_EQ("1448", options.m_fixedHeight);
    EXPECT_EQ("comic", options.m_bookType);
    ASSERT_EQ(1u, generator.m_basicInfo.m_author.m_instances.GetCount());
    EXPECT_EQ("aut", generator.m_basicInfo.m_author.m_instances[0].GetString("opf:role"));

    ebEpubGenerator noX;
    ASSERT_TRUE(ReadPackageText(Package("", "", "<meta name=\"original-resolution\" content=\"800\"/>"), noX, cover));
    EXPECT_EQ("800", noX.m_options.m_fixedWidth);
    EXPECT_EQ("", noX.m_options.m_fixedHeight);
}

TEST(EpubPackageReader, EntitiesAndBrokenXmlAreRefused)
{
    // The first two texts are well formed, so it is their entities that get them refused: one
    // expands inside the document, the other names a local file. The last two are a package cut
    // off after its first tags and no text at all.
    for (const std::string& text :
         {std::string("<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                      "<package version=\"3.0\"><metadata><dc:title>&b;</dc:title></metadata></package>"),
          std::string("<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                      "<package version=\"3.0\"><metadata><dc:title>&x;</dc:title></metadata></package>"),
          std::string("<package version=\"3.0\"><metadata>"), std::string()}) {
        ebEpubGenerator generator;
        wxString cover;
        EXPECT_FALSE(ReadPackageText(text, generator, cover)) << text;
    }
}

TEST(EpubNavigationReader, NcxLabelsLevelsAndRelativeTargets)
{
    TempDir dir;
    ASSERT_TRUE(wxFileName::Mkdir(dir.Path() + "/OEBPS/nav", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // The doubled backslashes put a real backslash and a letter into the label, not a tab or line
    // break; the reader still turns them into blanks and trims, giving "One Two". The second outer
    // navPoint has no label and makes no entry, but it counts as a level, so "Deep" comes out at
    // level 2.
    const std::string ncx =
        "<?xml version=\"1.0\"?><ncx><navMap>"
        "<navPoint><navLabel><text>\\tOne\\nTwo </text></navLabel><content src=\"../text/c1.xhtml#a\"/>"
        "<navPoint><navLabel><text>Inner</text></navLabel><content src=\"../text/c2.xhtml\"/></navPoint>"
        "</navPoint><navPoint><navPoint><navLabel><text>Deep</text></navLabel><content src=\"x.xhtml\"/></navPoint>"
        "</navPoint></navMap></ncx>";
    ASSERT_TRUE(WriteBytes(dir.Path() + "/OEBPS/nav/toc.ncx", Ascii(ncx)));
    ebNavMap map;
    EXPECT_TRUE(ReadNCXFile(dir.Path() + "/OEBPS/nav/toc.ncx", dir.Path() + "/OEBPS/content.opf", map));
    ASSERT_EQ(3u, map.GetCount());
    EXPECT_EQ("One Two", map.GetItem(0).m_title);
    // Targets are written relative to the ncx file and come back relative to the package. From
    // OEBPS/nav, "../text/c1.xhtml#a" becomes "text/c1.xhtml#a", and "x.xhtml" becomes
    // "nav/x.xhtml".
    EXPECT_EQ("text/c1.xhtml#a", map.GetItem(0).m_source);
    EXPECT_EQ(1, map.GetItem(0).m_level);
    EXPECT_EQ(2, map.GetItem(1).m_level);
    EXPECT_EQ("Deep", map.GetItem(2).m_title);
    EXPECT_EQ(2, map.GetItem(2).m_level);
    EXPECT_EQ("nav/x.xhtml", map.GetItem(2).m_source);

    ebNavMap unchanged;
    // A missing ncx file is no error: the call succeeds and the map stays empty.
    EXPECT_TRUE(ReadNCXFile(dir.Path() + "/missing.ncx", dir.Path() + "/OEBPS/content.opf", unchanged));
    EXPECT_EQ(0u, unchanged.GetCount());
}

TEST(EpubNavigationReader, NavElementsHeadingsAndHeadingEntries)
{
    // The h1 gives the map its title although an h2 comes before it, and the blanks around it are
    // trimmed. The five entries in document order are One, One A, Part Two, Web and Three: a span
    // makes an entry with no target, and a full web address is kept as it is.
    const std::string nav =
        "<html xmlns:epub=\"http://www.idpf.org/2007/ops\"><body>"
        "<nav epub:type=\"toc\" id=\"toc\"><h2>Second</h2><h1> Contents </h1><ol>"
        "<li><a href=\"c1.xhtml\">One</a><ol><li><a href=\"c1.xhtml#s\" id=\"n2\">One <b>A</b></a></li></ol></li>"
        "<li><span>Part Two</span><ol><li><a href=\"http://example.com/x\">Web</a></li></ol></li>"
        "<li>Loose text<ol><li><a href=\"c3.xhtml\">Three</a></li></ol></li>"
        "</ol></nav><nav epub:type=\"page-list\"><ol><li><a href=\"c1.xhtml#p7\">7</a></li></ol></nav>"
        "</body></html>";
    SafeXmlDocument document;
    ASSERT_TRUE(document.Load(nav.data(), nav.size(), "nav.xhtml"));
    ebNavMapArray maps;
    EXPECT_TRUE(ReadNavigationDocument("/book/OEBPS/nav.xhtml", "/book/OEBPS/content.opf", *document.GetRoot(), maps));
    ASSERT_EQ(2u, maps.GetCount());
    const ebNavMap& toc = maps[0];
    EXPECT_EQ("toc", toc.m_type);
    EXPECT_EQ("Contents", toc.m_title);
    ASSERT_EQ(5u, toc.GetCount());
    EXPECT_EQ("One A", toc.GetItem(1).m_title);
    EXPECT_EQ("n2", toc.GetItem(1).m_id);
    EXPECT_EQ(2, toc.GetItem(1).m_level);
    EXPECT_EQ("Part Two", toc.GetItem(2).m_title);
    EXPECT_EQ("", toc.GetItem(2).m_source);
    EXPECT_EQ("http://example.com/x", toc.GetItem(3).m_source);
    EXPECT_EQ("Three", toc.GetItem(4).m_title) << "loose text above a list makes no heading entry";
    EXPECT_EQ("page-list", maps[1].m_type);

    ebFileLocations locations;
    locations.AddHtmlFile(ebHtmlFile("c1.xhtml"));
    locations.AddHtmlFile(ebHtmlFile("c9.xhtml"));
    ebHtmlFile cover("cover.png");
    cover.m_properties = "cover-image";
    locations.AddHtmlFile(cover);
    ebNavMap pages;
    pages.AddItem(ebNavMapItem(1, "7", "c9.xhtml#p7"));
    // c1.xhtml has two entries in the contents and gets the title of the first, "One". c9.xhtml is
    // only in the page list, where its entry matches despite the anchor, so "7" becomes "Page 7".
    // The picture is in neither and gets "Cover", with cover-image as its property.
    AssignTitlesFromNavigation(locations, toc, &pages);
    EXPECT_EQ("One", locations.m_htmlFiles[0].m_title);
    EXPECT_EQ("Page 7", locations.m_htmlFiles[1].m_title);
    EXPECT_EQ("Cover", locations.m_htmlFiles[2].m_title);
}

TEST(EpubBookReader, TitlesFromHeadingsFirst)
{
    struct Case
    {
        const char* html;
        const char* title;
    };
    // A heading beats the title element, an h2 as well as an H1 in capitals. Inner tags are
    // dropped, entities decoded, and runs of blanks, the no-break space &#160; among them, shrink
    // to one. A page without a heading falls back to its title, and with neither the result is
    // empty.
    const Case cases[] = {
        {"<html><head><title>Chapter 3</title></head><body><h2>The  Real&#160;Name</h2></body></html>",
         "The Real Name"},
        {"<html><head><title>$title</title></head><body><p>x</p></body></html>", "$title"},
        {"<html><head><title>Only &amp; title</title></head><body></body></html>", "Only & title"},
        {"<html><body><H1 class=\"x\">A&amp;B <i>c</i></H1></body></html>", "A&B c"},
        {"<html><body><p>none</p></body></html>", ""},
    };
    TempDir dir;
    for (const Case& test : cases) {
        ASSERT_TRUE(WriteBytes(dir.File("page.xhtml"), Ascii(test.html)));
        EXPECT_EQ(test.title, GetHtmlFileTitle(dir.File("page.xhtml"), true)) << test.html;
    }
    EXPECT_EQ("", GetHtmlFileTitle(dir.File("missing.xhtml"), true));
}

TEST(EpubBookReader, ComicPicturesComeInNumberOrderWhateverTheirFolder)
{
    TempDir dir;
    // Each easier order would give a different result: the zip has 2, 10, 1, sorting by folder
    // gives 10, 2, 1, and sorting the names as text gives 1, 10, 2. Comparing the names by their
    // numbers gives 1, 2, 10.
    ZipBytesEntry b("b/2.jpg", "two");
    ZipBytesEntry a("a/10.jpg", "ten");
    ZipBytesEntry c("c/1.jpg", "one");
    const std::string archive = ZipBytes({b, a, c});
    ASSERT_TRUE(WriteBytes(dir.File("comic.cbz"), Ascii(archive)));
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("import")));
    ebEpubGenerator reader;
    reader.m_fileLocations.m_projectFolder = dir.File("import");
    wxArrayString messages;
    ASSERT_TRUE(reader.ImportEbook(dir.File("comic.cbz"), wxString(), messages));
    const ebHtmlFileArray& files = reader.m_fileLocations.m_htmlFiles;
    ASSERT_EQ(3u, files.GetCount());
    EXPECT_EQ("1.jpg", files[0].m_filename);
    EXPECT_EQ("2.jpg", files[1].m_filename);
    EXPECT_EQ("10.jpg", files[2].m_filename);
    EXPECT_TRUE(reader.m_options.m_fixedLayout);
    EXPECT_TRUE(wxFileExists(dir.File("import/10.jpg")));
    EXPECT_FALSE(wxDir::Exists(dir.File("import/tempcbz")));
}

TEST(EpubBookReader, HostileBooksAreRefusedWithOneMessageAndNothingOutsideTheImportFolder)
{
    struct Case
    {
        const char* what;
        std::vector<ZipBytesEntry> entries;
    };
    auto with = [](std::vector<ZipBytesEntry> entries, ZipBytesEntry extra) {
        entries.push_back(std::move(extra));
        return entries;
    };
    auto replaced = [](std::vector<ZipBytesEntry> entries, size_t index, ZipBytesEntry entry) {
        entries[index] = std::move(entry);
        return entries;
    };
    auto withoutFirst = [](std::vector<ZipBytesEntry> entries) {
        entries.erase(entries.begin());
        return entries;
    };
    // The high byte of madeBy, 3, marks the entry as made on Unix, so the upper 16 bits of the
    // external attributes are a Unix file mode. Octal 0120000 in that mode means a symbolic link,
    // and the entry's bytes are then the link's target.
    ZipBytesEntry symlink("OEBPS/link.xhtml", "/etc/passwd");
    symlink.madeBy = 0x0314;
    symlink.externalAttributes = uint32_t(0120777) << 16;
    ZipBytesEntry lyingSize("OEBPS/c1.xhtml", kChapter, true);
    // The entry states 10 bytes while the chapter is longer, so the stated size and the real one
    // disagree.
    lyingSize.size = 10;
    // A run of 8 MiB of zeros is something deflate shrinks to a tiny part. The size stated for it
    // is 0xFFFFFFF0, 16 bytes short of 4 GiB.
    ZipBytesEntry bomb("OEBPS/zeros.xhtml", std::string(size_t(8) * 1024 * 1024, '\0'), true);
    bomb.size = 0xFFFFFFF0u;
    // Fully expanded this is small: a is 2 characters, b is 8 times a and c is 8 times b, 128
    // characters in all. The refusal therefore cannot wait for the text to grow huge.
    const std::string billionLaughs =
        "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"ha\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><package version=\"3.0\"><metadata>&c;</metadata></package>";
    const std::string xxe = "<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY x SYSTEM \"/etc/passwd\">]>"
                            "<package version=\"3.0\"><metadata><dc:title>&x;</dc:title></metadata></package>";
    std::string deep;
    // The loop gives 300,000 bytes of opening tags. None is closed, so the text is not well formed
    // either; what counts is that the reader reaches a refusal instead of running out of stack.
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    // The entries added by "with" are not named in the manifest, and still one of them is enough
    // to refuse the whole book. The other cases swap one entry by its position in GoodBook or
    // leave out the first.
    const std::vector<Case> cases = {
        {"zip slip by ..", with(GoodBook(), {"OEBPS/../../evil.xhtml", "x"})},
        {"absolute name", with(GoodBook(), {"/tmp/evil.xhtml", "x"})},
        {"backslash", with(GoodBook(), {"OEBPS\\..\\..\\evil.xhtml", "x"})},
        {"percent-encoded ..", with(GoodBook(), {"OEBPS/%2e%2e/%2e%2e/evil.xhtml", "x"})},
        {"symbolic link", with(GoodBook(), symlink)},
        {"size that lies", replaced(GoodBook(), 3, lyingSize)},
        {"bomb by ratio", with(GoodBook(), bomb)},
        {"missing mimetype", withoutFirst(GoodBook())},
        {"wrong mimetype", replaced(GoodBook(), 0, {"mimetype", "application/zip"})},
        {"missing container", replaced(GoodBook(), 1, {"META-INF/other.xml", kContainer})},
        {"container naming a package outside the book",
         replaced(GoodBook(), 1,
                  {"META-INF/container.xml",
                   "<container><rootfiles><rootfile full-path=\"../../etc/content.opf\"/></rootfiles></container>"})},
        {"container naming a missing package",
         replaced(GoodBook(), 1,
                  {"META-INF/container.xml",
                   "<container><rootfiles><rootfile full-path=\"OPS/none.opf\"/></rootfiles></container>"})},
        {"billion laughs", replaced(GoodBook(), 2, {"OEBPS/content.opf", billionLaughs})},
        {"external entity", replaced(GoodBook(), 2, {"OEBPS/content.opf", xxe})},
        {"100,000 nested elements", replaced(GoodBook(), 2, {"OEBPS/content.opf", deep, true})},
    };

    TempDir dir;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The reference leads into the vector, whose elements lie side by side, so the pointer
        // difference is the case's index. Each case gets its own folder, so files left by one
        // cannot affect the check of another.
        const wxString root = dir.File(wxString::Format("case%zu", size_t(&test - &cases[0])));
        ASSERT_TRUE(wxFileName::Mkdir(root + "/import", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        const wxString book = root + "/hostile book.epub";
        const std::string bytes = ZipBytes(test.entries);
        ASSERT_TRUE(WriteBytes(book, Ascii(bytes)));

        // The clock starts after the zip is built and written, so the ten seconds bound the import
        // alone.
        const auto start = std::chrono::steady_clock::now();
        ebEpubGenerator reader;
        reader.m_fileLocations.m_projectFolder = root + "/import";
        wxArrayString messages;
        EXPECT_FALSE(reader.ImportEbook(book, wxString(), messages));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        ASSERT_EQ(1u, messages.size()) << wxJoin(messages, '\n');
        EXPECT_TRUE(messages[0].StartsWith("Sorry,")) << messages[0];
        EXPECT_TRUE(messages[0].Contains("hostile book.epub")) << messages[0];
        EXPECT_EQ(0u, reader.m_fileLocations.m_htmlFiles.GetCount());
        // Only the book and the (empty) import folder remain.
        const wxArrayString left = FilesBelow(root);
        ASSERT_EQ(1u, left.size()) << wxJoin(left, '\n');
        EXPECT_EQ(book, left[0]);
        // FilesBelow looked only inside this case's folder; this looks one level up, in the folder
        // that holds all the cases.
        EXPECT_FALSE(wxFileExists(dir.File("evil.xhtml")));
    }
}

TEST(EpubBookReader, TruncatedAndNotZipFilesAreRefused)
{
    TempDir dir;
    const std::string good = ZipBytes(GoodBook());
    // Five bytes off the end cut into the zip's end record, which takes 22 bytes when it has no
    // comment. The entries before it are whole, but a reader that starts from that record cannot
    // rely on it to find them.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"cut in half", good.substr(0, good.size() / 2)},
        {"cut before the end record", good.substr(0, good.size() - 5)},
        {"not a zip", "This is plain text, not an archive at all."},
        {"empty", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.first);
        ASSERT_TRUE(WriteBytes(dir.File("bad.epub"), Ascii(test.second)));
        // The folder is already there from the second case on. With wxPATH_MKDIR_FULL that still
        // counts as success, so the same line serves each pass.
        ASSERT_TRUE(wxFileName::Mkdir(dir.File("import"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        ebEpubGenerator reader;
        reader.m_fileLocations.m_projectFolder = dir.File("import");
        wxArrayString messages;
        EXPECT_FALSE(reader.ImportEbook(dir.File("bad.epub"), wxString(), messages));
        ASSERT_EQ(1u, messages.size()) << wxJoin(messages, '\n');
        EXPECT_TRUE(messages[0].StartsWith("Sorry,"));
        EXPECT_TRUE(messages[0].Contains("bad.epub")) << messages[0];
        EXPECT_EQ(0u, FilesBelow(dir.File("import")).size());
    }
}

TEST(EpubBookReader, ManifestHrefsLeavingTheBookAreDroppedWithAMessage)
{
    TempDir dir;
    std::vector<ZipBytesEntry> entries = GoodBook();
    // Position 2 is the package. Each of the three added hrefs leads out of the book, but
    // "%2e%2e/%2e%2e/x.css" does so only once it is decoded to "../../x.css", so the test of a
    // path has to come after the decoding.
    entries[2] = {"OEBPS/content.opf",
                  Package("<item id=\"c1\" href=\"c1.xhtml\" media-type=\"application/xhtml+xml\"/>"
                          "<item id=\"up\" href=\"../../../outside.xhtml\" media-type=\"application/xhtml+xml\"/>"
                          "<item id=\"abs\" href=\"file:///etc/passwd\" media-type=\"text/plain\"/>"
                          "<item id=\"esc\" href=\"%2e%2e/%2e%2e/x.css\" media-type=\"text/css\"/>",
                          "<itemref idref=\"c1\"/><itemref idref=\"up\"/>")};
    ASSERT_TRUE(WriteBytes(dir.File("book.epub"), Ascii(ZipBytes(entries))));
    ASSERT_TRUE(WriteBytes(dir.File("outside.xhtml"), Ascii(kChapter)));
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("work/import"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ebEpubGenerator reader;
    reader.m_fileLocations.m_projectFolder = dir.File("work/import");
    wxArrayString messages;
    // A bad href costs only its own item, unlike a bad zip entry, which refuses the whole book.
    // The import succeeds with three messages, one for each dropped item; the itemref to "up" then
    // has no item and adds no fourth.
    ASSERT_TRUE(reader.ImportEbook(dir.File("book.epub"), wxString(), messages));
    ASSERT_EQ(1u, reader.m_fileLocations.m_htmlFiles.GetCount());
    EXPECT_EQ("c1.xhtml", reader.m_fileLocations.m_htmlFiles[0].m_filename);
    EXPECT_EQ("Chapter One", reader.m_fileLocations.m_htmlFiles[0].m_title);
    EXPECT_EQ(3u, messages.size()) << wxJoin(messages, '\n');
    for (const wxString& message : messages)
        EXPECT_TRUE(message.StartsWith("Sorry,") && message.Contains("book.epub")) << message;
    const wxArrayString made = FilesBelow(dir.File("work"));
    ASSERT_EQ(1u, made.size()) << wxJoin(made, '\n');
    // The chapter lies directly in the import folder: its path is kept relative to the package, so
    // OEBPS drops out. The mimetype, container and package files are not left behind.
    EXPECT_EQ(dir.File("work/import/c1.xhtml"), made[0]);
}
