// Text files turned into XHTML chapters, their titles, and the head every generated page starts
// with.

#include "EpubTestBook.h"

#include "build/EpubText.h"
#include "support/TestSupport.h"

#include <wx/strconv.h>

#include <gtest/gtest.h>

using namespace quobe::test;

namespace {

// The range constructor copies each byte, zero bytes and carriage returns included, so the
// searches below see the page exactly as it was written.
std::string Text(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST(EpubTextConversionTest, TitlesComeFromTheFirstNonEmptyLine)
{
    TempDir dir;
    // The sample opens with a byte order mark, then an empty line and one holding two blanks.
    // Getting "The Title" therefore needs the mark dropped, both blank lines skipped and the
    // blanks around the words trimmed.
    ASSERT_TRUE(WriteBytes(dir.File("a.txt"), Ascii("\xef\xbb\xbf\n  \n  The Title  \nBody\n")));
    wxString title;
    EXPECT_TRUE(GetTitleFromTextFile(dir.File("a.txt"), title, wxConvUTF8));
    EXPECT_EQ("The Title", title);
    ASSERT_TRUE(WriteBytes(dir.File("empty.txt"), Ascii("\n \n")));
    // By now title holds a value from the first call, so these checks rest on the return value
    // alone.
    EXPECT_FALSE(GetTitleFromTextFile(dir.File("empty.txt"), title, wxConvUTF8));
    EXPECT_FALSE(GetTitleFromTextFile(dir.File("absent.txt"), title, wxConvUTF8));
    // Bytes that are not UTF-8 cannot be read with the UTF-8 converter.
    ASSERT_TRUE(WriteBytes(dir.File("latin.txt"), Ascii("caf\xe9\n")));
    // The byte E9 announces a three-byte sequence in UTF-8, but a newline follows it where a
    // continuation byte is required.
    EXPECT_FALSE(GetTitleFromTextFile(dir.File("latin.txt"), title, wxConvUTF8));
}

TEST(EpubTextConversionTest, ParagraphsTakeTheirClasses)
{
    TempDir dir;
    // The lines after the title are a finished paragraph with its own class, two plain lines and a
    // paragraph that is never closed, one for each treatment checked below.
    ASSERT_TRUE(
        WriteBytes(dir.File("c.txt"), Ascii("Title\n<p class=\"Center\">Hi</p>\nNext\nThen\n<p>Open\n")));
    ebEpubOptions options;
    wxString title;
    ASSERT_TRUE(ConvertTextFileToXHTML(dir.File("c.txt"), dir.File("c.xhtml"), title, "styles.css", options,
                                       ebTEXT_TITLE_FROM_FIRST_LINE | ebTEXT_KEEP_MARKUP, wxConvUTF8));
    EXPECT_EQ("Title", title);
    const std::string page = Text(ReadBytes(dir.File("c.xhtml")));
    EXPECT_NE(std::string::npos, page.find("<h1 class=\"chapter_heading\">Title</h1>\r\n\r\n"));
    // The line break in front of the tag shows that the paragraph was kept as it stood and not
    // wrapped in another one.
    EXPECT_NE(std::string::npos, page.find("\r\n<p class=\"Center\">Hi</p>\r\n"));
    // The first plain line gets p_first although a marked-up paragraph comes before it; the plain
    // line after it gets p_normal.
    EXPECT_NE(std::string::npos, page.find("<p class=\"p_first\">Next</p>"));
    EXPECT_NE(std::string::npos, page.find("<p class=\"p_normal\">Then</p>"));
    // The missing end tag is supplied. Without it the page would not be well-formed XML, which the
    // check after this one looks at.
    EXPECT_NE(std::string::npos, page.find("<p>Open</p>"));
    EXPECT_EQ("", CheckXmlFile(dir.File("c.xhtml")));
}

TEST(EpubTextConversionTest, EscapedTextAndTheFileNameAsTitle)
{
    TempDir dir;
    ASSERT_TRUE(WriteBytes(dir.File("story one.txt"), Ascii("\nA < B & \"C\"\n\n")));
    ebEpubOptions options;
    options.m_epubVersion = "3";
    wxString title;
    // Neither the title flag nor the markup flag is given, so the title is the file name without
    // its extension, and the signs in the text are escaped instead of being read as tags.
    ASSERT_TRUE(ConvertTextFileToXHTML(dir.File("story one.txt"), dir.File("s.xhtml"), title, "", options,
                                       ebTEXT_RTL, wxConvUTF8));
    EXPECT_EQ("story one", title);
    const std::string page = Text(ReadBytes(dir.File("s.xhtml")));
    EXPECT_NE(std::string::npos,
              page.find("<p class=\"p_first\" dir=\"rtl\">A &lt; B &amp; &quot;C&quot;</p>"));
    // The epub namespace goes with version "3", and the direction comes from the ebTEXT_RTL flag,
    // which marks the root element as well as the paragraph.
    EXPECT_NE(std::string::npos, page.find("<html xmlns=\"http://www.w3.org/1999/xhtml\" "
                                           "xmlns:epub=\"http://www.idpf.org/2007/ops\" dir=\"rtl\">"));
    EXPECT_EQ("", CheckXmlFile(dir.File("s.xhtml")));
    EXPECT_FALSE(ConvertTextFileToXHTML(dir.File("absent.txt"), dir.File("x.xhtml"), title, "", options, 0,
                                        wxConvUTF8));
}

TEST(EpubTextConversionTest, TheGeneratorConvertsTheBooksTextFiles)
{
    TempDir dir;
    ASSERT_TRUE(wxFileName::Mkdir(dir.Path() + "/project"));
    ASSERT_TRUE(WriteBytes(dir.Path() + "/project/one.txt", Ascii("One\nFirst line\n")));
    ASSERT_TRUE(WriteBytes(dir.Path() + "/project/bad.txt", Ascii("caf\xe9\n")));
    ebEpubGenerator generator;
    generator.m_fileLocations.m_projectFolder = dir.Path() + "/project";
    generator.m_fileLocations.AddHtmlFile(ebHtmlFile("one.txt"));
    generator.m_fileLocations.AddHtmlFile(ebHtmlFile("bad.txt"));
    // One unreadable file makes the whole call return false, yet the page of one.txt, which stands
    // earlier in the list, is still left beside its source.
    EXPECT_FALSE(generator.ConvertTextFiles(ebTEXT_TITLE_FROM_FIRST_LINE, wxConvUTF8));
    EXPECT_TRUE(wxFileName::FileExists(dir.Path() + "/project/one.xhtml"));
    EXPECT_TRUE(generator.GetMessages().Contains("bad.txt to HTML. This is probably an encoding problem."))
        << generator.GetMessages();
}

TEST(EpubTextConversionTest, HeadVariants)
{
    ebEpubOptions options;
    wxString head;
    // Null options give the XHTML 1.1 head. The comparison takes in the whole text, so a change of
    // order or line break in the head shows up here.
    WriteXHTMLHead(head, "T", "", 0, nullptr, nullptr, nullptr);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
              "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
              "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
              "<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=UTF-8\" />\n"
              "<title>T</title>\n</head>\n",
              head);

    options.m_useXHTML = false;
    options.m_htmlVersion = 0;
    options.m_namespace = "xmlns=\"custom\"";
    const wxString style = "p {}\n";
    head.clear();
    // A stylesheet and a style text are both passed, but the expected head has neither of them,
    // nor an XML declaration or doctype.
    WriteXHTMLHead(head, "T", "/abs/s.css", 0, &options, &style, nullptr);
    EXPECT_EQ("<html xmlns=\"custom\">\n<head>\n"
              "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n"
              "<title>T</title>\n</head>\n",
              head);

    ebEpubOptions fixed;
    fixed.m_epubVersion = "3";
    fixed.m_fixedLayout = true;
    fixed.m_viewportContent = "width=100,height=200";
    head.clear();
    const wxString empty;
    WriteXHTMLHead(head, "T", "/abs/s.css", 0, &fixed, &style, &empty);
    EXPECT_NE(wxString::npos, head.find("<meta name=\"viewport\" content=\"width=100,height=200\" />\n"));
    // Only the last part of the stylesheet's absolute path is linked.
    EXPECT_NE(wxString::npos, head.find("href=\"s.css\""));
    EXPECT_NE(wxString::npos, head.find("<style type=\"text/css\">\np {}\n</style>\n"));
    // The viewport line needs a fixed layout that is not also reflowable; setting this second flag
    // takes it away again.
    fixed.m_fixedAndReflowableLayout = true;
    head.clear();
    WriteXHTMLHead(head, "T", "", 0, &fixed, nullptr, nullptr);
    EXPECT_EQ(wxString::npos, head.find("viewport"));
}
