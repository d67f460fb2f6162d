/*
 * Lays out a small book on disk, fills an Epub generator so that it can build it, and checks the
 * finished output with expat and EpubCheck. PrepareTestBook writes the sources first and then the
 * generator's file list and maps, whose targets must match the ids in those sources. The caller
 * runs Generate itself, with a ScopedBuildEpoch alive around it to hold the build time still. The
 * two checkers work on files alone and need nothing from the generator.
 */
#include "EpubTestBook.h"

#include "build/EpubText.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <expat.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <fstream>
#include <iterator>

namespace quobe::test {

// Falls on the same day as the publication date that PrepareTestBook sets. The header's extern
// declaration gives this const pointer external linkage; without it the name would be private to
// this file.
const char* const kTestBookEpoch = "1797494400";

namespace {

// Serves both as the book's unique identifier and as the font key. The two must agree, because a
// reading system derives the key from the identifier in the package.
const char* const kUid = "urn:uuid:6c5c3f2e-1d2a-4b7e-9a0f-0123456789ab";

// Returns void because ASSERT_TRUE needs that. A failed ASSERT leaves only this helper: the test
// is marked as failed, but the caller carries on with its next line.
void WriteText(const wxString& path, const wxString& text)
{
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ASSERT_TRUE(WriteEpubTextFile(path, text, "UTF-8")) << path;
}

void CopyData(const wxString& relative, const wxString& target)
{
    wxFileName::Mkdir(wxFileName(target).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ASSERT_TRUE(wxCopyFile(DataPath("epub/book/" + relative), target, true)) << relative;
}

// The head is written from the options, so they must be set before the first call. The font link
// is put in by replacing the closing head tag; if the head did not contain exactly that text, the
// link would silently be missing. It lands after the link to styles.css, so at equal specificity
// the rules of fonts.css win.
wxString Section(const ebEpubOptions& options, const wxString& title, const wxString& body)
{
    wxString text;
    WriteXHTMLHead(text, title, "styles.css", 0, &options, nullptr, nullptr);
    text << "<body>\n" << body << "</body>\n</html>\n";
    // A second sheet carries the font, since the default sheet is rewritten by the build.
    text.Replace("</head>", "<link rel=\"stylesheet\" type=\"text/css\" href=\"fonts.css\" />\n</head>");
    return text;
}

ebHtmlFile BookFile(const wxString& name, const wxString& title, int level,
                    const wxString& guideType = "(none)")
{
    ebHtmlFile file(name);
    file.m_title = title;
    file.m_level = level;
    file.m_guideType = guideType;
    return file;
}

} // namespace

// The variable belongs to the whole process, so objects of this class must be nested, not
// overlapped or used from several threads.
ScopedBuildEpoch::ScopedBuildEpoch(const char* seconds)
{
    // The return value tells an unset variable from one set to an empty text, and the destructor
    // needs that difference to restore the former state.
    m_had = wxGetEnv("SOURCE_DATE_EPOCH", &m_previous);
    if (seconds && *seconds)
        wxSetEnv("SOURCE_DATE_EPOCH", seconds);
    else
        wxUnsetEnv("SOURCE_DATE_EPOCH");
}

ScopedBuildEpoch::~ScopedBuildEpoch()
{
    if (m_had)
        wxSetEnv("SOURCE_DATE_EPOCH", m_previous);
    else
        wxUnsetEnv("SOURCE_DATE_EPOCH");
}

// The options come first because Section reads them. The caller may still change options between
// this call and Generate, as long as they do not affect the sections already written.
void PrepareTestBook(const wxString& root, int epubVersion, ebEpubGenerator& generator)
{
    const wxString project = root + "/project";
    ebEpubOptions& options = generator.m_options;
    options.m_epubVersion = wxString::Format("%d", epubVersion);
    options.m_xmlLanguage = "en";
    options.m_generateTitlePage = true;
    options.m_generateCSS = true;
    options.m_generateDisplayOptions = true;
    options.m_iBooksSpecifiedFonts = true;
    options.m_generatePageList = true;
    // Must stay on for the Epub 2 comparison, since FixedTextFiles expects OPS/pageMap.xml there.
    options.m_generateAdobePageMap = true;
    options.m_fontObfuscation = "IDPF";
    options.m_metadataNamespaces = "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                                   "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                   "xmlns:opf=\"http://www.idpf.org/2007/opf\"";
    options.m_extraMetadata = "<meta name=\"quobe:test-book\" content=\"true\"/>";
    options.m_extraMetadataComment = "Created by Quobe 3.13.5\nfor the writer's tests";

    ebBasicInfo& info = generator.m_basicInfo;
    // The ampersand exercises escaping: left raw in an XML file, it would make CheckXmlFile report
    // an error.
    info.SetTitle("A Garden & Its Paths");
    // Cleared first, so that the two people added below are the only authors. The identifiers are
    // handled the same way.
    info.m_author.m_instances.Clear();
    EpProperties first;
    first.SetValue("Value", "Ann Lee");
    first.SetValue("opf:role", "aut");
    first.SetValue("opf:file-as", "Lee, Ann");
    info.m_author.m_instances.Add(first);
    EpProperties second;
    second.SetValue("Value", "Bo Chen");
    second.SetValue("opf:role", "ill");
    second.SetValue("opf:file-as", "Chen, Bo");
    info.m_author.m_instances.Add(second);
    info.m_identifier.m_instances.Clear();
    EpProperties uid;
    uid.SetValue("Value", kUid);
    uid.SetValue("id", "BookId");
    uid.SetValue("opf:scheme", "UUID");
    info.m_identifier.m_instances.Add(uid);
    EpProperties isbn;
    // The check digit is valid: the other twelve digits, weighted 1 and 3 in turn, sum to 93, and
    // 7 makes that 100, a multiple of ten.
    isbn.SetValue("Value", "9780306406157");
    isbn.SetValue("opf:scheme", "ISBN");
    info.m_identifier.m_instances.Add(isbn);
    info.SetLanguage("en");
    info.SetPublisher("Quobe Press");
    info.SetDate("2026-12-17");
    info.SetSubject("Gardens");
    info.SetDescription("Three short walks through a small garden.");
    info.SetRights("Public domain");
    info.SetSeries("Small Gardens");
    info.SetSeriesIndex("2");

    // The ids in the three bodies are the link targets of the navigation map and the page map
    // below. Renaming one here means renaming it there too.
    const wxString body1 = "<h1 class=\"chapter_heading\">Arrival</h1>\n"
                           "<p class=\"p_first\"><a id=\"page1\"></a>The gate was open.</p>\n"
                           "<h2 id=\"part-a\">First Steps</h2>\n"
                           "<p class=\"p_normal\">We walked in.</p>\n";
    const wxString body2 =
        "<h1 class=\"chapter_heading\">The Garden</h1>\n"
        "<p class=\"p_first\"><a id=\"page2\"></a>Beds of roses.</p>\n"
        "<h2 id=\"paths\">Paths</h2>\n"
        "<p class=\"p_normal\"><img src=\"images/figure.png\" alt=\"A red square\" /></p>\n"
        "<h3 id=\"stones\">Stones</h3>\n"
        "<p class=\"p_normal\">Grey and smooth.</p>\n";
    const wxString body3 = "<h1 class=\"chapter_heading\">Notes</h1>\n"
                           "<p class=\"p_first\"><a id=\"page3\"></a>Written in spring.</p>\n";
    WriteText(project + "/chapter1.xhtml", Section(options, "Arrival", body1));
    WriteText(project + "/chapter2.xhtml", Section(options, "The Garden", body2));
    WriteText(project + "/chapter3.xhtml", Section(options, "Notes", body3));
    WriteText(project + "/fonts.css",
              "@font-face { font-family: \"Test Serif\"; src: url(fonts/Serif.otf); }\n"
              "body { font-family: \"Test Serif\", serif; }\n");
    CopyData("images/cover.png", project + "/images/cover.png");
    CopyData("images/figure.png", project + "/images/figure.png");
    // The book build obfuscates fonts before the writer runs; the key is the unique identifier.
    wxFileName::Mkdir(project + "/fonts", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The masked copy goes into the project folder, and the checked-in font is only the source. A
    // failure returns from the whole function at this point, with the file list and both maps
    // still unfilled.
    ASSERT_TRUE(ObfuscateFontFile(DataPath("epub/book/fonts/Serif.otf"), project + "/fonts/Serif.otf",
                                  StripIdentifierWhitespace(kUid)));

    ebFileLocations& locations = generator.m_fileLocations;
    locations.m_projectFolder = project;
    locations.m_workingFolder = root + "/build";
    locations.m_epubFilename = root + "/book.epub";
    locations.m_cssFilename = "styles.css";
    // The cover is named only here and is not in the file list, unlike the figure.
    locations.m_coverImageFilename = "images/cover.png";
    locations.AddHtmlFile(BookFile("chapter1.xhtml", "Arrival", 1, "text"));
    locations.AddHtmlFile(BookFile("chapter2.xhtml", "The Garden", 1));
    ebHtmlFile notes = BookFile("chapter3.xhtml", "Notes", 1);
    // Notes is flagged as outside the spine while both maps still point into it, so the build
    // covers that combination.
    notes.m_includeInSpine = false;
    locations.AddHtmlFile(notes);
    locations.AddHtmlFile(BookFile("images/figure.png", "", 1));
    ebHtmlFile font = BookFile("fonts/Serif.otf", "", 1);
    // The bytes were already masked above. An Epub has to name such a font in
    // META-INF/encryption.xml, which is one of the files FixedTextFiles returns.
    font.m_obfuscateFont = true;
    locations.AddHtmlFile(font);
    locations.AddHtmlFile(BookFile("fonts.css", "", 1));

    // Items carry a level and no parent, so their order makes the tree: "Stones" at level 3
    // belongs to "Paths" at level 2, which belongs to "The Garden" before it.
    ebNavMap& map = generator.m_navMap;
    map.AddItem(ebNavMapItem(1, "Arrival", "chapter1.xhtml"));
    map.AddItem(ebNavMapItem(2, "First Steps", "chapter1.xhtml#part-a"));
    map.AddItem(ebNavMapItem(1, "The Garden", "chapter2.xhtml"));
    map.AddItem(ebNavMapItem(2, "Paths", "chapter2.xhtml#paths"));
    map.AddItem(ebNavMapItem(3, "Stones", "chapter2.xhtml#stones"));
    map.AddItem(ebNavMapItem(1, "Notes", "chapter3.xhtml"));

    generator.m_pageMap.AddPage("1", "chapter1.xhtml#page1");
    generator.m_pageMap.AddPage("2", "chapter2.xhtml#page2");
    generator.m_pageMap.AddPage("3", "chapter3.xhtml#page3");
}

std::vector<wxString> FixedTextFiles(int epubVersion)
{
    std::vector<wxString> files = {"mimetype",
                                   "META-INF/container.xml",
                                   "META-INF/com.apple.ibooks.display-options.xml",
                                   "META-INF/encryption.xml",
                                   "OPS/content.opf",
                                   "OPS/toc.ncx",
                                   "OPS/CoverPage.xhtml",
                                   "OPS/TitlePage.xhtml",
                                   "OPS/TableOfContents.xhtml",
                                   "OPS/styles.css"};
    // Each version has eleven files: ten in common, the NCX among them, plus the navigation
    // document for Epub 3 or the page map for Epub 2.
    files.push_back(epubVersion >= 3 ? "OPS/navtoc.xhtml" : "OPS/pageMap.xml");
    return files;
}

std::string CheckXmlFile(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    if (!in)
        return "cannot read " + path.ToStdString();
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With namespace processing, so an unbound prefix counts as a fault too.
    XML_Parser parser = XML_ParserCreateNS(nullptr, '\n');
    std::string error;
    // The whole text goes in as one final chunk, so an empty or cut-off document counts as an
    // error too. The message and line number are read from the parser and must be taken before it
    // is freed.
    if (XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) == XML_STATUS_ERROR)
        error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser));
    XML_ParserFree(parser);
    return error;
}

bool RunEpubCheck(const wxString& epubPath, int& exitCode, wxString& output)
{
    const wxString jar = "/usr/share/java/epubcheck.jar";
    // False means that there is no result, and exitCode and output are then left as the caller set
    // them. Faults found in the book still return true and show up in the exit code and the
    // report.
    if (!wxFileName::FileExists(jar) || !wxFileName::FileExists("/usr/bin/java"))
        return false;
    ChildOptions options;
    // The report is kept next to the book, so it disappears with the test's temporary directory.
    options.output = (epubPath + ".epubcheck.txt").ToStdString();
    options.noInput = true;
    ChildProcess check("/usr/bin/java", {"-jar", jar.ToStdString(), epubPath.ToStdString()}, options);
    if (!check.WaitForExit(600))
        return false;
    exitCode = check.Status();
    // FromUTF8 gives an empty string for invalid UTF-8, in which case a caller looking for the
    // summary line will not find it.
    output = wxString::FromUTF8(check.Output().c_str());
    return true;
}

} // namespace quobe::test
