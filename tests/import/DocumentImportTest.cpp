/*
 * Imports HTML, Markdown, plain text, Word and OpenDocument files into a new project on disk and
 * checks the sections, styles, links, citation databases and metadata that come of it. A test
 * writes its source into the "in" folder, has pandoc or LibreOffice turn it into a package where
 * one is needed, calls the import function and reads the section back from its document, often
 * through ContentOf. The fixture's project, content folder and message string last for a whole
 * test, so later steps see what earlier ones left. Tests that need an outside program skip
 * themselves when it is not in the path.
 */
#include "DocumentImportFixture.h"
#include "DocumentTestSupport.h"
#include "HTMLReaderFixture.h"
#include "ImportTestFiles.h"
#include "ProducerRun.h"

#include "build/BookSections.h"
#include "foundation/PathUtils.h"
#include "import/DocumentImport.h"
#include "import/MarkdownFiles.h"
#include "import/NewProjectWizardData.h"
#include "project/ProjectMetadata.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbLinkResolutionContext.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/PageStyleStream.h"
#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

using namespace quobe::test;

namespace {

// Writes a small PNG of one colour, which needs the PNG image handler to be registered. A failed
// assertion returns from this function only, so the test is marked as failed but its caller goes
// on.
void WritePicture(const wxString& path)
{
    wxImage image(4, 3);
    image.SetRGB(wxRect(0, 0, 4, 3), 200, 40, 40);
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
}

// What one walk over a section gathers. The styles and links stand in document order, with one
// style for each paragraph, empty ones included. The two flags tell that at least one run is
// italic or bold, not that all are.
struct Content
{
    wxString text;
    std::vector<wxString> paragraphStyles;
    int pictures = 0;
    int specialObjects = 0;
    bool italic = false;
    bool bold = false;
    std::vector<wxString> links;
};

// Loads the section into a buffer of its own and walks the paragraphs and the objects directly
// inside them, so objects nested deeper are not counted. The cast is unchecked: the caller must
// pass a qbTextSectionScrap.
Content ContentOf(tsDocument* document)
{
    Content content;
    wxRichTextBuffer buffer;
    static_cast<qbTextSectionScrap*>(document)->LoadIntoBuffer(buffer, nullptr);
    content.text = buffer.GetText();
    for (wxRichTextObject* child : buffer.GetChildren()) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        if (!paragraph)
            continue;
        content.paragraphStyles.push_back(paragraph->GetAttributes().GetParagraphStyleName());
        for (wxRichTextObject* object : paragraph->GetChildren()) {
            if (wxDynamicCast(object, wxRichTextImage))
                ++content.pictures;
            if (IsSpecialObject(object))
                ++content.specialObjects;
            // A copy, because the character style may be merged into it below and the object in
            // the buffer should keep its own attributes.
            wxRichTextAttr attributes = object->GetAttributes();
            if (attributes.HasURL())
                content.links.push_back(attributes.GetURL());
            // A run's formatting may come from its character style.
            if (buffer.GetStyleSheet() && !attributes.GetCharacterStyleName().empty())
                if (wxRichTextCharacterStyleDefinition* style =
                        buffer.GetStyleSheet()->FindCharacterStyle(attributes.GetCharacterStyleName()))
                    attributes.Apply(style->GetStyleMergedWithBase(buffer.GetStyleSheet()), &attributes);
            // Joined with the earlier result, so one italic run is enough and later plain runs
            // don't undo it. Bold works the same way.
            content.italic = content.italic || (attributes.HasFontItalic() && attributes.GetFontStyle() == wxFONTSTYLE_ITALIC);
            // Weights are stored in the toolkit's older form (92 for bold) as well as numerically.
            content.bold = content.bold || (attributes.HasFontWeight() && (attributes.GetFontWeight() == 92 ||
                                                                           attributes.GetFontWeight() >= 600));
        }
    }
    // The buffer ends with this function, so the result holds only copied strings, counts and
    // flags and no pointer into it.
    return content;
}

using DocumentImportTest = DocumentImportFixture;

} // namespace

TEST_F(DocumentImportTest, HTMLFileBecomesASectionWithItsPictureAndReferencesOutsideAreDropped)
{
    // Both files exist, one beside the chapter and one a folder above it. The second is therefore
    // left out because of where it lies and not because it is missing.
    WritePicture(In("red.png"));
    WritePicture(m_folder.File("outside.png"));
    WriteText(In("chapter.html"),
              "<html><head><title>The Chapter</title></head><body><h1>Arrival</h1>"
              "<p>She came <em>late</em> and <strong>tired</strong>.</p><p><img src=\"red.png\" alt=\"red\"/></p>"
              "<p><img src=\"../outside.png\"/><img src=\"file:///etc/passwd\"/></p></body></html>");
    // Of the three pictures the page names, only red.png lies in the page's own folder, which is
    // why one picture is expected below.
    qbTextSectionScrap* section = ImportHTMLDocument(In("chapter.html"), m_content, m_data, nullptr, nullptr,
                                                     nullptr, nullptr, false, m_messages);
    ASSERT_NE(nullptr, section);
    // The title comes from the title element, although the page also has a heading, "Arrival",
    // that could have served.
    EXPECT_EQ("The Chapter", section->GetTitle());
    // Only the name of the source file is recorded, without its folder.
    EXPECT_EQ("chapter.html", section->GetProperties().m_fileName);
    // The section comes back with no changes waiting to be saved.
    EXPECT_FALSE(section->IsModified());
    const Content content = ContentOf(section);
    EXPECT_TRUE(content.text.Contains("Arrival"));
    EXPECT_TRUE(content.text.Contains("She came late and tired."));
    // The reader may give the file's own form of the heading a name of its own beside the project's.
    EXPECT_TRUE(content.paragraphStyles.front().StartsWith("Heading 1")) << content.paragraphStyles.front();
    EXPECT_TRUE(content.italic);
    EXPECT_TRUE(content.bold);
    EXPECT_EQ(1, content.pictures);
    EXPECT_TRUE(m_messages.Contains("Sorry,")) << m_messages;
    EXPECT_TRUE(m_messages.Contains("../outside.png")) << m_messages;
}

TEST_F(DocumentImportTest, AnHTMLLinkToAnAnchorInAnotherCaseLeadsToIt)
{
    // The anchor is "Intro" and the first link asks for "#intro", so they differ in case only. The
    // second link has no anchor at all in the file.
    WriteText(In("cased.html"), "<html><body><p><a id=\"Intro\"></a>Start</p><p><a href=\"#intro\">back</a> "
                                "<a href=\"#Elsewhere\">away</a></p></body></html>");
    qbTextSectionScrap* section = ImportHTMLDocument(In("cased.html"), m_content, m_data, nullptr, nullptr,
                                                     nullptr, nullptr, false, m_messages);
    ASSERT_NE(nullptr, section);
    wxRichTextBuffer buffer;
    section->LoadIntoBuffer(buffer, nullptr);
    wxArrayString targets;
    for (wxRichTextObject* child : buffer.GetChildren())
        for (wxRichTextObject* object : static_cast<wxRichTextParagraph*>(child)->GetChildren()) {
            // Objects without a link give an empty target and are passed over, so the list holds
            // link targets alone.
            const wxString target = wxRichTextLinkSpec(GetObjectURL(object)).GetTarget();
            if (!target.empty())
                targets.Add(target);
        }
    // The link takes on the spelling of the anchor, "#Intro", and the old spelling is gone.
    // "#Elsewhere" matches nothing and stays as it was written.
    EXPECT_NE(wxNOT_FOUND, targets.Index("#Intro")) << wxJoin(targets, ' ');
    EXPECT_EQ(wxNOT_FOUND, targets.Index("#intro")) << wxJoin(targets, ' ');
    EXPECT_NE(wxNOT_FOUND, targets.Index("#Elsewhere")) << wxJoin(targets, ' ');
}

TEST_F(DocumentImportTest, MarkdownIsRenderedWithItsExtensionsAndNotes)
{
    // The heading is not the first line, so a title taken simply from the start of the file would
    // be "Intro line". The closing hash sign must not end up in the title either.
    WriteText(In("notes.md"), "Intro line\n\n# The Title #\n\nSome *soft* and **hard** words, ==marked== and x^2^.\n\n"
                              "- one\n- two\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\nA claim.[^n]\n\n[^n]: The evidence.\n");
    qbTextSectionScrap* section = ImportHTMLDocument(In("notes.md"), m_content, m_data, nullptr, nullptr, nullptr,
                                                     nullptr, false, m_messages);
    ASSERT_NE(nullptr, section);
    EXPECT_EQ("The Title", section->GetTitle());
    const Content content = ContentOf(section);
    // The marks around the words are gone and "x^2^" reads as "x2", because raising the figure is
    // formatting and not text.
    EXPECT_TRUE(content.text.Contains("Some soft and hard words, marked and x2.")) << content.text;
    EXPECT_TRUE(content.italic);
    EXPECT_TRUE(content.bold);
    EXPECT_TRUE(content.text.Contains("one"));
    EXPECT_GE(content.specialObjects, 1) << "the note";
    EXPECT_FALSE(content.text.Contains("The evidence")) << "the note's text lives in the note";
    // The import renders Markdown to HTML on the way, and no such file may stay behind beside the
    // source.
    EXPECT_FALSE(wxFileName::FileExists(In("notes.html")));

    // The same two equals signs are a highlight in running text and plain characters inside a code
    // span, so both are put into one line.
    const std::string html = RenderMarkdownToHTML("==hi== `==code==` 2^10^");
    EXPECT_NE(std::string::npos, html.find("<mark>hi</mark>"));
    EXPECT_NE(std::string::npos, html.find("<code>==code==</code>"));
    EXPECT_NE(std::string::npos, html.find("2<sup>10</sup>"));
    // A title underlined with equals signs counts as a heading, and it wins over the hash heading
    // because it comes first.
    EXPECT_EQ("Setext", GetMarkdownTitle("\nSetext\n======\n# Later"));
    // The function takes an extension without its dot, in either case.
    EXPECT_TRUE(IsMarkdownFile("MD"));
    EXPECT_FALSE(IsMarkdownFile("txt"));
}

TEST_F(DocumentImportTest, TextLinesTakeTheImportStyles)
{
    // The file begins with the three bytes of a UTF-8 byte order mark, which must not become part
    // of the title. The line break at the end makes no fifth paragraph.
    WriteText(In("story.txt"), "\xEF\xBB\xBFTitle\n\nFirst\nSecond\n");
    qbTextSectionScrap* section = ImportTextDocument(In("story.txt"), m_content, m_data, m_messages);
    ASSERT_NE(nullptr, section);
    // The first line serves twice: it gives the section its title and stays in the text as a
    // "Heading 1" paragraph.
    EXPECT_EQ("Title", section->GetTitle());
    const Content content = ContentOf(section);
    // The empty line comes before the first paragraph of text and so takes the later paragraphs' style.
    EXPECT_EQ((std::vector<wxString>{"Heading 1", "Body Text First Indent", "Body Text", "Body Text First Indent"}),
              content.paragraphStyles);
    EXPECT_EQ("Title\n\nFirst\nSecond", content.text);
}

TEST_F(DocumentImportTest, HostileFilesComeInReadableOrNotAtAll)
{
    // Taken before the first import, so that the end of the test can tell how many sections were
    // added in all.
    const size_t before = m_content->GetChildren().size();
    // Bytes that are no UTF-8 under a declaration that lies.
    WriteText(In("lying.html"), std::string("<html><head><meta charset=\"utf-8\"></head><body><p>caf\xE9 \xFF\xFE ok</p>"
                                            "</body></html>"));
    qbTextSectionScrap* lying = ImportHTMLDocument(In("lying.html"), m_content, m_data, nullptr, nullptr, nullptr,
                                                   nullptr, false, m_messages);
    ASSERT_NE(nullptr, lying);
    // How the bad bytes are shown is left open; the readable text after them has to survive.
    EXPECT_TRUE(ContentOf(lying).text.Contains("ok"));
    WriteText(In("bad.txt"), std::string("line \xC3\x28 end\n", 13));
    qbTextSectionScrap* text = ImportTextDocument(In("bad.txt"), m_content, m_data, m_messages);
    ASSERT_NE(nullptr, text);
    // The byte C3 opens a two-byte UTF-8 character, but the 28 after it can't continue one, so a
    // replacement character stands in the text.
    EXPECT_TRUE(ContentOf(text).text.Contains(wxUniChar(0xFFFD)));

    // A picture claiming 60,000 pixels a side is left out with a message naming it.
    WriteText(In("bomb.png"), std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\xEA\x60\0\0\xEA\x60\x08\x02\0\0\0\0\0\0\0", 33));
    // The picture file is only 33 bytes long: the 8 of the PNG signature and the 25 of its header
    // chunk, with no pixels. At three bytes a pixel, 60,000 by 60,000 would unpack to about 10.8
    // billion bytes.
    WriteText(In("bomb.html"), "<p>text</p><p><img src=\"bomb.png\"/></p>");
    // Emptied so that the name found below can only come from this import.
    m_messages.clear();
    qbTextSectionScrap* bomb = ImportHTMLDocument(In("bomb.html"), m_content, m_data, nullptr, nullptr, nullptr,
                                                  nullptr, false, m_messages);
    ASSERT_NE(nullptr, bomb);
    // The section is still made and only the picture is missing from it.
    EXPECT_EQ(0, ContentOf(bomb).pictures);
    EXPECT_TRUE(m_messages.Contains("bomb.png")) << m_messages;

    // Nesting far deeper than any book is read without recursing once per level.
    std::string deep;
    // None of these elements is closed, so the paragraph after them lies 100,000 levels deep.
    for (int i = 0; i < 100000; ++i)
        deep += "<div>";
    deep += "<p>deep text</p>";
    WriteText(In("deep.html"), deep);
    qbTextSectionScrap* nested = ImportHTMLDocument(In("deep.html"), m_content, m_data, nullptr, nullptr, nullptr,
                                                    nullptr, false, m_messages);
    // A refusal is accepted too. If a section was made, it is taken out again, so the count at the
    // end is the same either way. It leaves its parent before it is deleted, so the content folder
    // keeps no pointer to it.
    if (nested) {
        EXPECT_TRUE(ContentOf(nested).text.Contains("deep text"));
        nested->RemoveFromParent();
        nested->DeleteDocument(3);
    }
    // Markdown that is no UTF-8 reads in the project's import encoding, with replacements.
    WriteText(In("latin.md"), std::string("# Caf\xE9\n\nna\xEFve \xFF text\n"));
    qbTextSectionScrap* latin = ImportHTMLDocument(In("latin.md"), m_content, m_data, nullptr, nullptr, nullptr,
                                                   nullptr, false, m_messages);
    ASSERT_NE(nullptr, latin);
    EXPECT_TRUE(ContentOf(latin).text.Contains("text"));
    // The message says that UTF-8 was the fallback. This step has to come before the import
    // encoding is changed below.
    EXPECT_TRUE(m_messages.Contains("did not specify an encoding; using fallback UTF-8")) << m_messages;

    // Undeclared bytes of another set read in the project's import encoding.
    m_project->GetProjectData().m_epubOptions.m_importEncoding = "ISO-8859-1";
    // E9 and E8 are the accented letters of the two words in ISO-8859-1 and are not valid UTF-8
    // here. Nothing in the file names its encoding, so the setting changed above has to decide.
    WriteText(In("latin.html"), std::string("<p>caf\xE9 cr\xE8me</p>"));
    qbTextSectionScrap* french = ImportHTMLDocument(In("latin.html"), m_content, m_data, nullptr, nullptr, nullptr,
                                                    nullptr, false, m_messages);
    ASSERT_NE(nullptr, french);
    EXPECT_TRUE(ContentOf(french).text.Contains(wxString::FromUTF8("caf\xC3\xA9 cr\xC3\xA8me")));

    // A file that is not there makes no document.
    const size_t made = m_content->GetChildren().size();
    // The five are lying.html, bad.txt, bomb.html, latin.md and latin.html; the deeply nested one
    // was removed or never made.
    EXPECT_EQ(before + 5, made);
    EXPECT_EQ(nullptr, ImportHTMLDocument(In("missing.html"), m_content, m_data, nullptr, nullptr, nullptr, nullptr,
                                          false, m_messages));
    EXPECT_EQ(nullptr, ImportTextDocument(In("missing.txt"), m_content, m_data, m_messages));
    // Neither missing file may leave an empty section behind.
    EXPECT_EQ(made, m_content->GetChildren().size());
}

TEST_F(DocumentImportTest, WordDocumentBecomesASectionAndADamagedOneChangesNothing)
{
    // The skip returns from the test, so nothing below runs without the program.
    if (FindFileInPath("pandoc").empty())
        GTEST_SKIP() << "pandoc is not installed (scripts/setup-deps.sh installs it)";
    WriteText(In("story.md"), "# Arrival\n\nShe came *late* and **tired**.\n\n- a list item\n");
    std::string said;
    // The arguments are relative to the project's folder, which is passed as the folder to work
    // in. What the program said is kept for the failure message.
    ASSERT_TRUE(Produce(FindFileInPath("pandoc").ToStdString(), {"in/story.md", "-o", "in/story.docx"},
                        m_folder.Path(), In("story.docx"), said))
        << said;
    qbTextSectionScrap* section =
        ImportWordDocument(In("story.docx"), m_content, m_data, nullptr, nullptr, false, m_messages);
    ASSERT_NE(nullptr, section) << m_messages;
    // The source names no title apart from its heading, so the first heading supplies it.
    EXPECT_EQ("Arrival", section->GetTitle());
    EXPECT_EQ("story.docx", section->GetProperties().m_fileName);
    const Content content = ContentOf(section);
    EXPECT_TRUE(content.text.Contains("She came late and tired.")) << content.text;
    EXPECT_TRUE(content.text.Contains("a list item"));
    EXPECT_TRUE(content.paragraphStyles.front().StartsWith("Heading 1")) << content.paragraphStyles.front();
    EXPECT_TRUE(content.italic);
    EXPECT_TRUE(content.bold);

    // Cut short, or no package at all: one reason naming the file, and no section.
    ExpectDamagedCopiesRefused("story", "docx");
}

// LibreOffice writes citations but no source list: the list a Word document would carry is put into
// the package beside them.
TEST_F(DocumentImportTest, AWordDocumentsSourceListBecomesACitationDatabaseOfTheProject)
{
    if (FindFileInPath("soffice").empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    // The citation carries the identifier "Okafor2011", the same as the tag in the source list
    // below, as a Word document would have it.
    WriteText(In("cited.fodt"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
              "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
              "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.3\" "
              "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:body><office:text>"
              "<text:p>As shown <text:bibliography-mark text:identifier=\"Okafor2011\" text:bibliography-type=\"book\" "
              "text:author=\"Okafor, Ada\" text:title=\"Rivers of Home\" text:year=\"2011\">[Okafor2011]"
              "</text:bibliography-mark> before.</text:p></office:text></office:body></office:document>");
    std::string said;
    ASSERT_TRUE(ConvertToWord("cited", said)) << said;
    const std::string sources =
        "<?xml version=\"1.0\"?><b:Sources xmlns:b=\"http://schemas.openxmlformats.org/officeDocument/2006/bibliography\">"
        "<b:Source><b:Tag>Okafor2011</b:Tag><b:SourceType>Book</b:SourceType><b:Author><b:Author><b:NameList>"
        "<b:Person><b:Last>Okafor</b:Last><b:First>Ada</b:First></b:Person></b:NameList></b:Author></b:Author>"
        "<b:Title>Rivers of Home</b:Title><b:Year>2011</b:Year></b:Source></b:Sources>";
    // Makes two copies of the converted file, each with the source list added. Their names differ
    // only by a digit, which matters for the numbering checked later.
    for (const char* name : {"sources.docx", "sources2.docx"}) {
        wxFFileInputStream original(In("cited.docx"));
        wxZipInputStream zipped(original);
        wxFFileOutputStream out(In(name));
        wxZipOutputStream zip(out);
        // CopyEntry takes over the entry that GetNextEntry allocated, so nothing is deleted here.
        // It copies the compressed data as it is.
        while (wxZipEntry* entry = zipped.GetNextEntry())
            ASSERT_TRUE(zip.CopyEntry(entry, zipped));
        zip.PutNextEntry("customXml/item1.xml");
        zip.Write(sources.data(), sources.size());
        // Closing writes the directory at the end of the archive, without which the file can't be
        // opened as a package.
        ASSERT_TRUE(zip.Close());
    }

    // A reference to the project's own data, so the counts below follow each import.
    const wxRichTextBibInfo& bibliography = m_project->GetProjectData().m_bibInfo;
    // The same name again gets a number.
    for (const char* name : {"sources.docx", "sources2.docx", "sources.docx"})
        ASSERT_NE(nullptr, ImportWordDocument(In(name), m_content, m_data, nullptr, nullptr, false, m_messages))
            << m_messages;
    // The internal database keeps the first place, and with the three imported lists that makes
    // the four counted below.
    EXPECT_EQ(0, bibliography.FindDatabase("Internal Database"));
    // Importing sources.docx a second time gives "sources 2" with a blank, which is not the
    // "sources2" that comes from the second file's own name.
    for (const char* name : {"sources", "sources2", "sources 2"}) {
        SCOPED_TRACE(name);
        const int index = bibliography.FindDatabase(name);
        // A name that isn't found gives -1, so the index is checked before it is converted to an
        // unsigned number.
        ASSERT_GE(index, 0);
        const wxRichTextBibRefDB* database = bibliography.GetDatabase(size_t(index));
        ASSERT_EQ(1u, database->GetCount());
        // The list stores the last name ahead of the first, and the field gives them in reading
        // order.
        EXPECT_EQ("Ada Okafor", database->GetItem(0)->GetFieldString("Author"));
        EXPECT_EQ("Rivers of Home", database->GetItem(0)->GetFieldString("Title"));
        // Each imported list is also switched on as one of the databases in use.
        EXPECT_TRUE(bibliography.m_currentDatabases.Contains(name)) << bibliography.m_currentDatabases;
    }
    EXPECT_EQ(4u, bibliography.GetDatabaseCount());

    // Without a list nothing is added.
    ASSERT_NE(nullptr, ImportWordDocument(In("cited.docx"), m_content, m_data, nullptr, nullptr, false, m_messages));
    // This document has the citation but no source list, so the count stays at four.
    EXPECT_EQ(4u, bibliography.GetDatabaseCount());
    EXPECT_EQ(-1, bibliography.FindDatabase("cited"));
}

namespace {

// Two page styles, the second starting at page 5, and a link from the first into the second.
std::string PartsSource()
{
    // The paragraph style PL inherits from the heading style and brings in the landscape page
    // style "Wide" with page number 5, and that is what starts the second part. The first part
    // holds a footnote and the link "#wide", whose bookmark sits in the second heading, so the
    // link crosses the border between the parts.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" office:version=\"1.3\" "
           "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:styles>"
           "<style:style style:name=\"H1\" style:display-name=\"Heading 1\" style:family=\"paragraph\" "
           "style:default-outline-level=\"1\"/></office:styles><office:automatic-styles>"
           "<style:style style:name=\"PL\" style:family=\"paragraph\" style:parent-style-name=\"H1\" "
           "style:master-page-name=\"Wide\"><style:paragraph-properties "
           "style:page-number=\"5\"/></style:style>"
           "<style:page-layout style:name=\"pm2\"><style:page-layout-properties fo:page-width=\"29.7cm\" "
           "fo:page-height=\"21cm\"/></style:page-layout></office:automatic-styles><office:master-styles>"
           "<style:master-page style:name=\"Standard\"/><style:master-page style:name=\"Wide\" "
           "style:page-layout-name=\"pm2\"/></office:master-styles><office:body><office:text>"
           "<text:h text:outline-level=\"1\" text:style-name=\"H1\">Opening</text:h><text:p>First "
           "words<text:note "
           "text:id=\"n1\" "
           "text:note-class=\"footnote\"><text:note-citation>1</text:note-citation><text:note-body>"
           "<text:p>A note.</text:p></text:note-body></text:note> here, <text:a xlink:type=\"simple\" "
           "xlink:href=\"#wide\">see later</text:a>.</text:p><text:h text:outline-level=\"1\" "
           "text:style-name=\"PL\"><text:bookmark text:name=\"wide\"/>Second Part</text:h><text:p>Later "
           "words.</text:p>"
           "</office:text></office:body></office:document>";
}

} // namespace

// The same document as LibreOffice writes it for Word and as its own file: the page styles make the
// sections, in order, and a damaged copy is refused with one reason and makes none.
TEST_F(DocumentImportTest, WordAndOpenDocumentSectionsBecomeBookSectionsInOrder)
{
    if (FindFileInPath("soffice").empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    // Two page styles, the second starting at page 5: Word gets two sections.
    WriteText(In("parts.fodt"), PartsSource());
    // Both formats are imported into the same content folder, so each pass counts its sections
    // from its own starting point.
    for (const std::string extension : {"docx", "odt"}) {
        SCOPED_TRACE(extension);
        std::string said;
        ASSERT_TRUE(ConvertTo("parts", extension, said)) << said;
        const wxString file = "parts." + extension;
        const size_t before = m_content->GetChildren().size();
        // The import returns the first of the sections it made.
        qbTextSectionScrap* first =
            ImportWordDocument(In(file), m_content, m_data, nullptr, nullptr, false, m_messages);
        ASSERT_NE(nullptr, first) << m_messages;
        ASSERT_EQ(before + 2, m_content->GetChildren().size());
        // The second section is found as the last child of the content folder, since new sections
        // are added at its end.
        auto* second = wxDynamicCast(m_content->GetChildren().back(), qbTextSectionScrap);
        ASSERT_NE(nullptr, second);
        EXPECT_EQ("Opening", first->GetTitle());
        EXPECT_EQ("Second Part", second->GetTitle());
        EXPECT_EQ(file, first->GetProperties().m_fileName);
        const Content opening = ContentOf(first);
        const Content later = ContentOf(second);
        EXPECT_TRUE(opening.text.StartsWith("Opening")) << opening.text;
        EXPECT_TRUE(opening.text.Contains("First words")) << opening.text;
        // Each part must hold its own text only; a split that left the whole text in the first
        // section would fail here.
        EXPECT_FALSE(opening.text.Contains("Later words")) << opening.text;
        EXPECT_TRUE(opening.paragraphStyles.front().StartsWith("Heading 1"))
            << opening.paragraphStyles.front();
        EXPECT_TRUE(later.text.StartsWith("Second Part")) << later.text;
        EXPECT_TRUE(later.text.Contains("Later words.")) << later.text;
        // Only the second page style sets a number, so the first section must not start counting
        // at one of its own.
        EXPECT_FALSE(first->GetProperties().m_pageLayout.m_usePageStartNumber);
        EXPECT_TRUE(second->GetProperties().m_pageLayout.m_usePageStartNumber);
        EXPECT_EQ(5, second->GetProperties().m_pageLayout.m_pageStartNumber);
        // The link into the second part leads to that section now.
        ASSERT_EQ(1u, opening.links.size());
        // The target is written as "doc:", the section's id, a comma and the bookmark, so a
        // section with id 12 would give "doc:12,wide". A plain "#wide" would look for the bookmark
        // in the first section, where it no longer is.
        EXPECT_EQ(wxString("doc:") << second->GetId() << ",wide", opening.links[0]);
    }
    // Uses the parts.odt that the last pass of the loop left in the folder. The Word form of this
    // check belongs to the test that uses pandoc.
    ExpectDamagedCopiesRefused("parts", "odt");
}

// LibreOffice's page styles come in as the project's: a landscape style with a running head and a
// page number in its footer, under the name the writer gave it, and the section it starts names it.
TEST_F(DocumentImportTest, OpenDocumentPageStylesWithHeadersAndFootersBecomeTheProjectsPageStyles)
{
    if (FindFileInPath("soffice").empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    // The style is called "Wide_20_Page" inside the file, where "_20_" stands for a blank, and
    // "Wide Page" for the reader. The project has to take the second form. The Standard style has
    // a footer only, so its text can't be confused with that of the wide style.
    WriteText(In("styled.fodt"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
              "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
              "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
              "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
              "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.3\" "
              "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:styles>"
              "<style:style style:name=\"H1\" style:display-name=\"Heading 1\" style:family=\"paragraph\" "
              "style:default-outline-level=\"1\"/></office:styles><office:automatic-styles>"
              "<style:style style:name=\"PL\" style:family=\"paragraph\" style:parent-style-name=\"H1\" "
              "style:master-page-name=\"Wide_20_Page\"/>"
              "<style:page-layout style:name=\"pm1\"><style:page-layout-properties fo:page-width=\"21cm\" "
              "fo:page-height=\"29.7cm\"/><style:footer-style/></style:page-layout>"
              "<style:page-layout style:name=\"pm2\"><style:page-layout-properties fo:page-width=\"29.7cm\" "
              "fo:page-height=\"21cm\" style:print-orientation=\"landscape\"/><style:header-style/>"
              "<style:footer-style/></style:page-layout></office:automatic-styles><office:master-styles>"
              "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"><style:footer>"
              "<text:p>Plain footer</text:p></style:footer></style:master-page>"
              "<style:master-page style:name=\"Wide_20_Page\" style:display-name=\"Wide Page\" "
              "style:page-layout-name=\"pm2\"><style:header><text:p>Running head</text:p></style:header>"
              "<style:footer><text:p>Page <text:page-number text:select-page=\"current\">1</text:page-number>"
              "</text:p></style:footer></style:master-page></office:master-styles><office:body><office:text>"
              "<text:h text:outline-level=\"1\" text:style-name=\"H1\">Opening</text:h><text:p>First words.</text:p>"
              "<text:h text:outline-level=\"1\" text:style-name=\"PL\">Wide Part</text:h><text:p>Later words.</text:p>"
              "</office:text></office:body></office:document>");
    std::string said;
    ASSERT_TRUE(ConvertTo("styled", "odt", said)) << said;
    qbTextSectionScrap* first = ImportWordDocument(In("styled.odt"), m_content, m_data, nullptr, nullptr, false,
                                                   m_messages);
    ASSERT_NE(nullptr, first) << m_messages;
    auto* second = wxDynamicCast(m_content->GetChildren().back(), qbTextSectionScrap);
    ASSERT_NE(nullptr, second);
    // If the document had not been split, the last child would be the first section again and the
    // checks below would say little.
    ASSERT_NE(first, second);

    // Refers to the live list, so its size can be compared after the second import. The two style
    // pointers are not used after that import, which replaces the styles.
    const wxRichTextMasterPageStyleList& styles = m_project->GetProjectData().m_pageStyles;
    const wxRichTextMasterPageStyle* wide = styles.Find("Wide Page");
    const wxRichTextMasterPageStyle* standard = styles.Find("Standard");
    ASSERT_NE(nullptr, wide);
    ASSERT_NE(nullptr, standard);
    // The trimming drops white space at the end of the text, so only the words are compared.
    EXPECT_EQ("Running head", wide->m_header.GetText().Trim());
    // Only the start is compared, because a page number field follows the word.
    EXPECT_TRUE(wide->m_footer.GetText().StartsWith("Page")) << wide->m_footer.GetText();
    EXPECT_EQ("Plain footer", standard->m_footer.GetText().Trim());
    EXPECT_TRUE(wide->m_specifyPageSize);
    float width = 0, height = 0;
    // The size is asked for through a cast because the style was found in a constant list. Width
    // and height must come back as 29.7 and 21, the centimetres in the source, with a little room
    // for rounding.
    const_cast<wxRichTextMasterPageStyle*>(wide)->m_pageLayout.GetPageSize(width, height);
    EXPECT_NEAR(29.7, width, 0.01);
    EXPECT_NEAR(21.0, height, 0.01);

    EXPECT_FALSE(first->GetProperties().m_pageLayout.m_enabled) << "the Standard pages need no name";
    // The section that starts with the wide style switches its page layout on and names the style.
    EXPECT_TRUE(second->GetProperties().m_pageLayout.m_enabled);
    EXPECT_EQ("Wide Page", second->GetProperties().m_pageLayout.m_pageStyleName);

    // The same document again replaces the styles, it does not add them twice.
    const size_t count = styles.size();
    ASSERT_NE(nullptr, ImportWordDocument(In("styled.odt"), m_content, m_data, nullptr, nullptr, false, m_messages));
    EXPECT_EQ(count, styles.size());
}

// What LibreOffice writes about a document (its people, dates and fields of its own) fills what the
// project leaves empty, from Word's properties as from OpenDocument's; a book section brought in does
// not re-date the book, a new project made from the document takes its date.
TEST_F(DocumentImportTest, ADocumentsMetadataFillsTheProjectsEmptyFields)
{
    if (FindFileInPath("soffice").empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    // The document names two people, the one who began it and the one who changed it last, so the
    // checks below show which of them becomes the author.
    WriteText(In("described.fodt"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
              "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
              "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
              "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
              "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" office:version=\"1.3\" "
              "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:meta>"
              "<dc:title>Harbour Lights</dc:title><meta:initial-creator>Ben Okafor</meta:initial-creator>"
              "<dc:creator>Ada Okafor</dc:creator><dc:subject>Boats</dc:subject>"
              "<dc:description>A book of boats.</dc:description>"
              "<meta:creation-date>2024-03-05T10:20:30</meta:creation-date>"
              "<meta:keyword>boats</meta:keyword>"
              "<meta:user-defined meta:name=\"Client\">Harbour Press</meta:user-defined></office:meta>"
              "<office:body><office:text><text:p>Some words.</text:p></office:text></office:body></office:document>");
    for (const std::string extension : {"odt", "docx"}) {
        SCOPED_TRACE(extension);
        std::string said;
        ASSERT_TRUE(ConvertTo("described", extension, said)) << said;
        const wxString file = In("described." + extension);

        qbQuobeProjectData& data = m_project->GetProjectData();
        // Author, subject and custom fields are emptied again in each pass, since the pass before
        // filled them. The title and the date get values of their own, which the import must leave
        // alone.
        data.m_basicInfo.SetAuthor(wxString());
        data.m_basicInfo.SetTitle("My Own Title");
        data.m_basicInfo.SetDate("2001-01-01");
        data.m_metadataProperties.SetProperty("Subject", wxString());
        data.m_customMetadataProperties.Clear();
        // Cleared right before the import, so the flag checked afterwards shows that filling in
        // the metadata marks the project as changed.
        m_project->SetModified(false);
        ASSERT_NE(nullptr, ImportWordDocument(file, m_content, m_data, nullptr, nullptr, false, m_messages))
            << m_messages;
        EXPECT_TRUE(m_project->IsModified());
        EXPECT_EQ("Ada Okafor", data.m_basicInfo.GetAuthor()) << "the last to change it";
        EXPECT_EQ("My Own Title", data.m_basicInfo.GetTitle());
        EXPECT_EQ("2001-01-01", data.m_basicInfo.GetDate());
        EXPECT_EQ("Boats", GetMetadataEntryText(data.m_metadataProperties, "Subject"));
        EXPECT_EQ("Harbour Press", GetMetadataEntryText(data.m_customMetadataProperties, "Client"));

        // An empty record stands for a new project, so here the document's title and date are
        // taken where the existing project kept its own.
        qbQuobeProjectData record;
        wxRichTextStyleSheet sheet;
        wxRichTextBuffer buffer;
        // The buffer only points at this local sheet, which receives the styles while the document
        // is read. It is taken off again once the reading is done.
        buffer.SetStyleSheet(&sheet);
        std::vector<wxRichTextParagraph*> breaks;
        wxString title;
        wxString messages;
        ASSERT_TRUE(ReadDocumentForNewProject(file, record, buffer, breaks, title, messages)) << messages;
        buffer.SetStyleSheet(nullptr);
        EXPECT_EQ("Harbour Lights", record.m_basicInfo.GetTitle());
        EXPECT_EQ("Ada Okafor", record.m_basicInfo.GetAuthor());
        EXPECT_EQ("A book of boats.", record.m_basicInfo.GetDescription());
        // The document stores a date with a time, 2024-03-05T10:20:30, and only the day is kept.
        EXPECT_EQ("2024-03-05", record.m_basicInfo.GetDate());
        EXPECT_EQ("boats", GetMetadataEntryText(record.m_metadataProperties, "Keywords"));
        EXPECT_EQ("Harbour Press", GetMetadataEntryText(record.m_customMetadataProperties, "Client"));
    }
}

namespace {

// LibreOffice's own headings: numbered through the outline style when it numbers a level.
std::string HeadingsSource(bool numbered)
{
    // An empty number format means that the level exists in the outline but carries no number.
    // When numbered, the second level shows two levels, which gives "1.1." for the inner heading.
    const std::string format = numbered ? "style:num-format=\"1\" style:num-suffix=\".\"" : "style:num-format=\"\"";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.3\" "
           "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:styles>"
           "<style:style style:name=\"H1\" style:display-name=\"Heading 1\" style:family=\"paragraph\" "
           "style:default-outline-level=\"1\"/><style:style style:name=\"H2\" style:display-name=\"Heading 2\" "
           "style:family=\"paragraph\" style:default-outline-level=\"2\"/><text:outline-style style:name=\"Outline\">"
           "<text:outline-level-style text:level=\"1\" " + format + "/>"
           "<text:outline-level-style text:level=\"2\" " + format + " text:display-levels=\"2\"/>"
           "</text:outline-style></office:styles><office:body><office:text>"
           "<text:h text:outline-level=\"1\" text:style-name=\"H1\">Opening</text:h><text:p>First words.</text:p>"
           "<text:h text:outline-level=\"2\" text:style-name=\"H2\">Inner</text:h>"
           "<text:h text:outline-level=\"1\" text:style-name=\"H1\">Closing</text:h>"
           "</office:text></office:body></office:document>";
}

} // namespace

TEST_F(DocumentImportTest, NumberedHeadingsOfWordAndOpenDocumentBecomeTheProjectsOutlineStyle)
{
    if (FindFileInPath("soffice").empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    WriteText(In("numbered.fodt"), HeadingsSource(true));
    for (const std::string extension : {"docx", "odt"}) {
        SCOPED_TRACE(extension);
        // Emptied in each pass, so the second format can't succeed on the outline style that the
        // first one left.
        m_project->GetProjectData().m_outlineStyles = wxRichTextOutlineStyleList();
        std::string said;
        ASSERT_TRUE(ConvertTo("numbered", extension, said)) << said;
        const wxString file = In("numbered." + extension);
        qbTextSectionScrap* section = ImportWordDocument(file, m_content, m_data, nullptr, nullptr, false, m_messages);
        ASSERT_NE(nullptr, section) << m_messages;
        const wxRichTextOutlineStyleList& outlines = m_project->GetProjectData().m_outlineStyles;
        // Stops the test if no outline style came in, because the next lines read the first one.
        ASSERT_GE(outlines.GetCount(), 1u);
        EXPECT_TRUE(outlines.m_autoNumbering);
        // Item 0 of the outline style is the top level and item 1 the one below it, each tied to
        // the paragraph style of its headings.
        EXPECT_EQ(outlines.GetItem(0).GetItem(0).m_paragraphStyle, "Heading 1");
        EXPECT_EQ(outlines.GetItem(0).GetItem(1).m_paragraphStyle, "Heading 2");
        // Word's number decoration is the numbering's; OpenDocument's the separator after it.
        const bool word = extension == std::string("docx");
        EXPECT_EQ(outlines.GetItem(0).GetItem(1).m_numberingStyle,
                  wxTEXT_ATTR_BULLET_STYLE_ARABIC | (word ? wxTEXT_ATTR_BULLET_STYLE_PERIOD : 0));
        // The full stop is stored in one of two places, so exactly one of the two formats has it
        // as the separator. The numbers checked below look the same for both.
        EXPECT_EQ(outlines.GetItem(0).GetItem(1).m_separatorAfter, word ? "" : ".");

        // The headings keep their levels and carry the numbers the outline style gives, and no list.
        wxRichTextBuffer buffer;
        section->LoadIntoBuffer(buffer, nullptr);
        std::vector<wxString> numbers;
        std::vector<int> levels;
        for (wxRichTextObject* child : buffer.GetChildren()) {
            auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
            // Ordinary text such as "First words." has no number and is passed over, so only the
            // headings are gathered.
            if (!paragraph || paragraph->GetAttributes().GetBulletText().empty())
                continue;
            numbers.push_back(paragraph->GetAttributes().GetBulletText());
            levels.push_back(paragraph->GetAttributes().GetOutlineLevel());
            EXPECT_TRUE(paragraph->GetAttributes().GetListStyleName().empty());
        }
        // "Opening" is 1., "Inner" below it shows both levels as 1.1., and "Closing" goes on at
        // the top level with 2.
        EXPECT_EQ(numbers, (std::vector<wxString>{"1.", "1.1.", "2."}));
        ASSERT_EQ(3u, levels.size());
        // The levels are compared with each other, so the test doesn't depend on the number at
        // which the top level starts.
        EXPECT_EQ(levels[1], levels[0] + 1);
        EXPECT_EQ(levels[2], levels[0]);
        // The outline is no list style of the project or of the section.
        for (wxRichTextStyleSheet* sheet :
             {section->GetOwnStyleSheet(), m_project->FindStyleSheet("Default Style Sheet")})
            for (size_t i = 0; sheet && i < sheet->GetListStyleCount(); ++i) {
                const wxString name = sheet->GetListStyle(i)->GetName();
                EXPECT_FALSE(name == "Outline" || name.Matches("Outline [0-9]*")) << name;
            }

        // A new project made from the same document (Quick Convert, the new project wizard) gets the
        // same outline style through its record.
        qbQuobeProjectData record;
        wxRichTextStyleSheet sheet;
        wxRichTextBuffer whole;
        whole.SetStyleSheet(&sheet);
        std::vector<wxRichTextParagraph*> breaks;
        wxString title;
        wxString messages;
        // Reads the same file without adding a section to the project; the outline style has to
        // arrive in the record.
        ASSERT_TRUE(ReadDocumentForNewProject(file, record, whole, breaks, title, messages)) << messages;
        whole.SetStyleSheet(nullptr);
        ASSERT_GE(record.m_outlineStyles.GetCount(), 1u);
        EXPECT_EQ(record.m_outlineStyles.GetItem(0).GetItem(1).m_paragraphStyle, "Heading 2");
        EXPECT_EQ(record.m_outlineStyles.GetItem(0).GetItem(1).m_numberingStyle,
                  wxTEXT_ATTR_BULLET_STYLE_ARABIC | (word ? wxTEXT_ATTR_BULLET_STYLE_PERIOD : 0));
        // The two levels shown come from the display setting of the second outline level in the
        // source.
        EXPECT_EQ(record.m_outlineStyles.GetItem(0).GetItem(1).m_showSublevels, 2);
    }

    // A document that numbers no heading leaves the numbering the project has.
    const wxRichTextOutlineStyleList before = m_project->GetProjectData().m_outlineStyles;
    WriteText(In("plain.fodt"), HeadingsSource(false));
    std::string said;
    ASSERT_TRUE(ConvertTo("plain", "odt", said)) << said;
    // The headings and their styles are the same as before; only the number formats are empty, so
    // the outline must stay as it was.
    ASSERT_NE(nullptr, ImportWordDocument(In("plain.odt"), m_content, m_data, nullptr, nullptr, false, m_messages))
        << m_messages;
    EXPECT_TRUE(before == m_project->GetProjectData().m_outlineStyles);
}

TEST_F(DocumentImportTest, ASectionAroundTheWholeFileIsTheSectionItself)
{
    // The section element encloses the whole body and carries both an id and a type, and neither
    // may be lost when the element is dropped.
    WriteText(In("ch1.xhtml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?><html xmlns=\"http://www.w3.org/1999/xhtml\" "
                               "xmlns:epub=\"http://www.idpf.org/2007/ops\"><head><title>One</title></head><body>"
                               "<section id=\"ch1\" epub:type=\"chapter\"><h1>One</h1><p>Text.</p></section></body></html>");
    qbTextSectionScrap* section = ImportHTMLDocument(In("ch1.xhtml"), m_content, m_data, nullptr, nullptr, nullptr,
                                                     nullptr, false, m_messages);
    ASSERT_NE(nullptr, section);
    // The type of the dropped element lives on as a property of the section.
    EXPECT_EQ("chapter", section->GetProperties().m_advancedProperties.GetPropertyString("Epub type"));
    wxRichTextBuffer buffer;
    section->LoadIntoBuffer(buffer, nullptr);
    wxArrayString elements;
    wxString firstBookmark;
    for (wxRichTextObject* child : buffer.GetChildren())
        for (wxRichTextObject* object : static_cast<wxRichTextParagraph*>(child)->GetChildren()) {
            // Elements the editor has no form of its own for are kept as special objects that
            // remember their tag, so a surviving section element would be listed here.
            if (IsSpecialObject(object, "element"))
                elements.Add(object->GetProperties().GetPropertyString("ActualTag"));
            if (IsSpecialObject(object, "bookmark") && firstBookmark.empty())
                firstBookmark = GetObjectIdOrBookmark(object);
        }
    EXPECT_EQ(wxNOT_FOUND, elements.Index("section")) << wxJoin(elements, ',');
    // The id of the dropped element becomes a bookmark ahead of any other, so a link to "ch1"
    // still has a place to lead to.
    EXPECT_EQ("ch1", firstBookmark);
    EXPECT_TRUE(buffer.GetText().StartsWith("One")) << buffer.GetText();

    // Two sections one after the other are left as they are.
    WriteText(In("two.xhtml"), "<html><body><section id=\"a\"><p>A.</p></section><section id=\"b\"><p>B.</p>"
                               "</section></body></html>");
    qbTextSectionScrap* two = ImportHTMLDocument(In("two.xhtml"), m_content, m_data, nullptr, nullptr, nullptr,
                                                 nullptr, false, m_messages);
    ASSERT_NE(nullptr, two);
    EXPECT_TRUE(two->GetProperties().m_advancedProperties.GetPropertyString("Epub type").empty());
}

namespace {

// Whether the face is named anywhere the section's text can take it from: its runs and paragraphs,
// its own automatic styles, the project's sheet.
bool NamesFace(qbProject& project, qbTextSectionScrap& section, const wxString& face)
{
    // The style sheets come first because a run that takes its face from a named style need not
    // carry the face itself. The section may have no sheet of its own, which is why each pointer
    // is checked.
    std::vector<wxRichTextStyleSheet*> sheets{section.GetOwnStyleSheet(), project.FindStyleSheet("Default Style Sheet")};
    for (wxRichTextStyleSheet* sheet : sheets) {
        if (!sheet)
            continue;
        for (size_t i = 0; i < sheet->GetCharacterStyleCount(); ++i)
            if (sheet->GetCharacterStyle(i)->GetStyle().GetFontFaceName() == face)
                return true;
        for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i)
            if (sheet->GetParagraphStyle(i)->GetStyle().GetFontFaceName() == face)
                return true;
    }
    // Now the text itself: a face may be set on a paragraph or directly on one of its runs. The
    // search ends at the first match, so a true result does not tell where the face was found.
    wxRichTextBuffer buffer;
    section.LoadIntoBuffer(buffer, nullptr);
    for (wxRichTextObject* child : buffer.GetChildren()) {
        if (child->GetAttributes().GetFontFaceName() == face)
            return true;
        if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph))
            for (wxRichTextObject* run : paragraph->GetChildren())
                if (run->GetAttributes().GetFontFaceName() == face)
                    return true;
    }
    return false;
}

} // namespace

// A book built for Apple's reader without font names or embedded fonts takes no font faces from
// what is imported; any other configuration keeps them.
TEST_F(DocumentImportTest, TheConfigurationDecidesWhetherFontFacesComeIn)
{
    // The face is named in two ways, by a style attribute and by the older font element, and both
    // have to follow the configuration.
    WriteText(In("faces.html"), "<html><body><p><span style=\"font-family: 'DejaVu Sans'\">Styled</span> and "
                                "<font face=\"DejaVu Sans\">tagged</font> words.</p></body></html>");
    // The last field is the expected result. It is false only where iBooks is set and both
    // fontNames and embed are not, which is the second row; either of the two brings the faces
    // back.
    struct Case
    {
        const char* name;
        bool iBooks;
        bool fontNames;
        bool embed;
        bool faces;
    };
    const Case cases[] = {
        {"plain configuration", false, false, false, true},
        {"for Apple's reader, its own faces", true, false, false, false},
        {"for Apple's reader with font names", true, true, false, true},
        {"for Apple's reader with embedded fonts", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new project for each case, because a face that an earlier import left in the project's
        // sheet would be found again. The distance of the case from the start of the table numbers
        // the files, faces-0 to faces-3.
        const std::unique_ptr<qbProject> fresh = Create(m_folder.File(wxString::Format("faces-%d.quobe", int(&c - cases))));
        qbBuildConfiguration* configuration = fresh->GetCurrentConfiguration();
        ASSERT_NE(nullptr, configuration);
        // The three settings have to be in place before the import, which reads them while it
        // builds the section.
        configuration->SetBool("Optimize for iBooks", c.iBooks);
        configuration->SetBool("Generate font names", c.fontNames);
        configuration->SetBool("Embed fonts", c.embed);
        qbTextSectionScrap* section = ImportHTMLDocument(In("faces.html"), FindContentFolder(*fresh), m_data, nullptr,
                                                         nullptr, nullptr, nullptr, false, m_messages);
        ASSERT_NE(nullptr, section);
        // The words come in under every configuration; the settings decide about the faces only.
        EXPECT_TRUE(ContentOf(section).text.Contains("Styled and tagged words."));
        EXPECT_EQ(c.faces, NamesFace(*fresh, *section, "DejaVu Sans"));
    }
}

// The New Project wizard's text page reads a text file as the import reads it: the same lines, byte
// for byte, whatever its byte order mark, line breaks, bad bytes or chosen encoding.
TEST_F(DocumentImportTest, TheWizardsTextPageReadsTheLinesTheImportReads)
{
    const struct
    {
        // Names the case in a failure message. The bytes are a std::string because the UTF-16 case
        // contains zero bytes and needs its length of 8 given; read as a plain C string it would
        // end after the third byte.
        const char* name;
        std::string bytes;
        const char* encoding;
        // The lines expected from both readers. A blank line counts as a line of its own, while a
        // line break at the end of the file adds none.
        std::vector<wxString> lines;
    } cases[] = {
        {"line breaks of Windows", "One\r\nTwo\r\n", "", {"One", "Two"}},
        {"a UTF-8 byte order mark", "\xEF\xBB\xBF" "Caf\xC3\xA9\nTwo", "", {wxString::FromUTF8("Caf\xC3\xA9"), "Two"}},
        {"a UTF-16 byte order mark", std::string("\xFF\xFE" "A\0\n\0B\0", 8), "", {"A", "B"}},
        {"a byte that is no UTF-8", "Bad \xFF byte\nNext\n", "", {wxString::FromUTF8("Bad \xEF\xBF\xBD byte"), "Next"}},
        {"the encoding chosen", "Caf\xE9\n", "windows-1252", {wxString::FromUTF8("Caf\xC3\xA9")}},
        {"a byte order mark over the encoding chosen", "\xEF\xBB\xBF" "Caf\xC3\xA9\n", "ISO-8859-1",
         {wxString::FromUTF8("Caf\xC3\xA9")}},
        {"no final line break", "First\n\nLast", "", {"First", "", "Last"}},
    };
    // Each case is read twice from the same file, first by the wizard and then by the import, and
    // both results are held against the same list. Where a byte order mark and a chosen encoding
    // disagree, the mark wins: read as ISO-8859-1, the bytes C3 A9 would give two characters and
    // not one.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const wxString path = In("text.txt");
        WriteText(path, test.bytes);
        wxArrayString lines;
        wxString error;
        ASSERT_TRUE(ReadWizardTextFile(path, test.encoding, lines, error)) << error;
        EXPECT_EQ(test.lines, std::vector<wxString>(lines.begin(), lines.end()));

        qbQuobeProjectData record;
        // The wizard gets the encoding as an argument and the import gets it through the record,
        // so both have to be given the same one.
        record.m_epubOptions.m_importEncoding = test.encoding;
        // Switched off so that the first line is treated like the others and the paragraphs can be
        // compared one for one with the wizard's lines.
        record.m_epubOptions.m_takeTitleFromFirstLine = false;
        wxRichTextBuffer buffer;
        std::vector<wxRichTextParagraph*> breaks;
        wxString title;
        wxString messages;
        ASSERT_TRUE(ReadDocumentForNewProject(path, record, buffer, breaks, title, messages)) << messages;
        std::vector<wxString> paragraphs;
        // Each top-level object in the buffer stands for one line, so the texts line up with the
        // expected list, blank lines included.
        for (wxRichTextObject* child : buffer.GetChildren())
            paragraphs.push_back(child->GetTextForRange(child->GetRange().FromInternal()));
        EXPECT_EQ(test.lines, paragraphs);
    }
    wxArrayString lines;
    wxString error;
    // A missing file gives false and a sentence for the user that contains the whole path and not
    // just the file name.
    EXPECT_FALSE(ReadWizardTextFile(In("gone.txt"), "", lines, error));
    EXPECT_EQ("Sorry, " + In("gone.txt") + " could not be opened.", error);
}
