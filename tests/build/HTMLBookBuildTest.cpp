// The web book and the help book compiled from a small project through the format dispatcher:
// every file equals its checked-in copy (QUOBE_WRITE_FIXTURES=1 rewrites them; read them before
// committing), two builds are identical, pages are well-formed and their links stay in the book,
// the CHM lists its pages, and neither a hostile title nor a failed build writes where it must not.

#include "BuildTestSupport.h"
#include "ProjectWords.h"
#include "EpubBookFiles.h"
#include "EpubTestBook.h"
#include "build/HTMLBookGenerator.h"
#include "build/qbBookBuilder.h"
#include "build/qbBookGeneration.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/OutsidePrograms.h"
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/BookContentFixtures.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/templates/wxRichTextIndexObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"
#include "testbook/TestBook.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <regex>

namespace {

using namespace quobe::test;

bool Rewriting()
{
    return std::getenv("QUOBE_WRITE_FIXTURES") != nullptr;
}

// Every file below the folder by its path relative to it, with its bytes.
std::map<wxString, std::string> FilesUnder(const wxString& folder)
{
    std::map<wxString, std::string> files;
    wxArrayString paths;
    if (wxFileName::DirExists(folder))
        wxDir::GetAllFiles(folder, &paths, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    for (const wxString& path : paths)
    {
        const std::vector<unsigned char> bytes = ReadBytes(path);
        files[path.Mid(folder.length() + 1)] = std::string(bytes.begin(), bytes.end());
    }
    return files;
}

// Each file equals its copy under the fixture folder, and the list of names equals the listed one.
void ExpectFixtures(const std::map<wxString, std::string>& files, const wxString& fixtures)
{
    wxString names;
    for (const auto& [name, text] : files) {
        names << name << "\n";
        const std::vector<unsigned char> bytes(text.begin(), text.end());
        const wxString fixture = DataPath(fixtures + "/" + name);
        if (Rewriting()) {
            wxFileName::Mkdir(wxFileName(fixture).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            ASSERT_TRUE(WriteBytes(fixture, bytes));
        }
        EXPECT_EQ(ReadBytes(fixture), bytes) << name << " differs from " << fixtures;
    }
    const wxScopedCharBuffer listed = names.utf8_str();
    const std::vector<unsigned char> list(listed.data(), listed.data() + listed.length());
    if (Rewriting()) {
        ASSERT_TRUE(WriteBytes(DataPath(fixtures + ".files"), list));
    }
    EXPECT_EQ(ReadBytes(DataPath(fixtures + ".files")), list) << "the files of " << fixtures;
}

// xmllint's complaint about the file; empty when it is well-formed.
wxString XmlLintProblems(const wxString& path)
{
    wxArrayString arguments;
    arguments.Add("xmllint");
    arguments.Add("--noout");
    arguments.Add("--nonet");
    arguments.Add(path);
    wxArrayString output;
    wxArrayString errors;
    const int status = RunArgumentsCaptured(arguments, output, errors);
    return status == 0 ? wxString() : wxString::Format("status %d: ", status) + wxJoin(errors, '\n', 0);
}

// Every href and src of the page that is not a remote address names a file of the book folder
// once its fragment is taken off, and never leads outside it.
std::string LinksLeavingTheBook(const wxString& folder, const wxString& page, const std::string& text)
{
    std::string problems;
    const std::regex reference("(href|src)=\"([^\"]*)\"");
    const wxString pageFolder = wxFileName(folder + "/" + page).GetPath();
    for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it) {
        const std::string target = (*it)[2];
        if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0 ||
            target.rfind("data:", 0) == 0)
            continue;
        const std::string file = target.substr(0, target.find('#'));
        if (file.empty())
            continue;
        wxFileName resolved(pageFolder + "/" + wxString::FromUTF8(file));
        resolved.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        if (!resolved.GetFullPath().StartsWith(folder + "/") || !resolved.FileExists())
            problems += page.ToStdString() + ": " + target + "\n";
    }
    return problems;
}

// The names in the folder itself, hidden ones too, sorted and joined by commas.
wxString TopEntries(const wxString& folder)
{
    wxArrayString names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        names.Add(name);
    names.Sort();
    return wxJoin(names, ',');
}

class HTMLBookBuildTest : public InMemoryProjectTest
{
protected:
    HTMLBookBuildTest() : m_configuration("Book", "")
    {
        m_project.EnsureRootFolders();
        m_project.SetFilename(m_folder + "/Garden Walks.quobe");
        SetGardenWalksMetadata(m_project);
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetBool("Generate table of contents", true);
        m_host.m_kindleMode = 2;
        qbBuildHost::Set(&m_host);
        InstallHTMLBookGenerators();
        tsProjectManager::SetMessageFunction(&Answer);
        m_index = new wxRichTextIndexObjectTemplate;
        m_templates.Add(new wxRichTextFootnoteObjectTemplate);
        m_templates.Add(new wxRichTextBookmarkObjectTemplate);
        m_templates.Add(m_index);
        m_templates.BuildIndex();
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_templates);
        qbHtmlHelpSettings& help = m_project.GetProjectData().m_htmlHelpSettings;
        help.m_addHeadingsToIndex = true;
        help.m_addIndexEntriesToIndex = true;
    }
    ~HTMLBookBuildTest() override
    {
        tsProjectManager::SetMessageFunction(nullptr);
        RemoveHTMLBookGenerators();
        qbBuildHost::Set(nullptr);
    }

    static int Answer(const wxString&, const wxString&, long, wxWindow*) { return wxOK; }

    qbTextSectionScrap* Store(const wxString& title, const std::function<void(wxRichTextBuffer&)>& fill,
                              const wxString& topic = wxString())
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        section->SetLoaded(true);
        if (!topic.empty())
            section->GetSectionProperties()->m_advancedProperties.SetProperty("Id", topic);
        wxRichTextBuffer buffer;
        Append(buffer, title, "Heading 1");
        fill(buffer);
        buffer.UpdateRanges();
        StyleBareParagraphs(buffer);
        section->StoreFromBuffer(buffer);
        return section;
    }

    // Headings, styles, emphasis, a two-level list, a table, two footnotes, a picture, a link to a
    // bookmark in another section and an index entry.
    void SmallBook()
    {
        qbTextSectionScrap* arrival = Store(
            "Arrival",
            [this](wxRichTextBuffer& buffer) {
                wxRichTextParagraph* paragraph = AppendRuns(buffer, {{RunStyle::plain, "The gate was "},
                                                                     {RunStyle::italic, "open"},
                                                                     {RunStyle::plain, " and the path "},
                                                                     {RunStyle::bold, "wide"},
                                                                     {RunStyle::plain, "."}});
                AppendNote(paragraph, "It had been locked for years.");
                Append(buffer, "The roses", "Heading 2");
                wxRichTextParagraph* mark = Append(buffer, "Where the roses grow.");
                mark->GetProperties().SetProperty("Id", wxString("roses"));
                wxRichTextSpecialObject entry(m_index);
                entry.SetProperty("Entry", wxString("roses"));
                m_index->AppendObject(mark, entry, wxRichTextAttr());
            },
            "arrival-page");
        Store("The Garden", [](wxRichTextBuffer& buffer) {
            Append(buffer, "What grows there:", "Normal");
            AppendBullets(buffer, {"Roses", "Lilies & tulips"});
            AppendInnerBullet(buffer, "Tulips in spring");
            AppendBullets(buffer, {"Box hedges"});
            AppendTable(buffer, 2, 2, {"Bed", "Flowers", "North", "Roses"});
            wxRichTextParagraph* after = Append(buffer, "After the table.");
            AppendNote(after, "The hedges are older than the house.");
            AppendPicture(Append(buffer, "The north bed: "), "Roses in the north bed");
        });
        const long arrivalId = arrival->GetId();
        Store("Notes", [arrivalId](wxRichTextBuffer& buffer) {
            AppendLinkBack(buffer, arrivalId, "roses");
        });
        wxRichTextIndexEntry entry;
        entry.m_text = "roses";
        entry.m_key1 = "Flowers";
        entry.m_bookmark = wxString::Format("doc:%ld,roses", arrivalId);
        m_project.GetProjectData().m_indexEntries.GetEntries().Add(entry);
    }

    bool Compile(const char* format)
    {
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled(format, true);
        m_project.GetAllBuildMessages().Clear();
        return qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), false, nullptr,
                                                nullptr);
    }

    std::string Messages()
    {
        std::string texts;
        ebEpubErrors& messages = m_project.GetAllBuildMessages();
        for (size_t i = 0; i < messages.GetCount(); ++i)
            texts += messages.Item(i).GetText().ToStdString() + "\n";
        return texts;
    }

    // Unpacks the compiled book into out with extract_chmLib; its errors, or empty when it succeeded.
    wxString ExtractCHM(const wxString& out, wxArrayString& output) const
    {
        wxArrayString arguments;
        arguments.Add("extract_chmLib");
        arguments.Add(HelpPath("chm"));
        arguments.Add(out);
        wxArrayString errors;
        const int code = RunArgumentsCaptured(arguments, output, errors);
        return code == 0 ? wxString() : wxString::Format("exit %d: ", code) + wxJoin(errors, '\n', 0);
    }

    wxString WebFolder() const { return m_folder + "/Garden Walks"; }
    wxString HelpPath(const char* form) const { return m_folder + "/Garden Walks." + form; }

    TempDir m_tempFolder;
    const wxString m_folder = m_tempFolder.Path();
    qbBuildConfiguration m_configuration;
    RecordingHost m_host;
    wxRichTextSpecialObjectTemplates m_templates;
    wxRichTextIndexObjectTemplate* m_index = nullptr;
};

TEST_F(HTMLBookBuildTest, TheWebBookGivesTheCheckedInFilesAndIsTheSameTwice)
{
    ScopedBuildEpoch epoch;
    SmallBook();
    ASSERT_TRUE(Compile("html")) << Messages();
    const auto first = FilesUnder(WebFolder());
    ASSERT_FALSE(first.empty());
    ExpectFixtures(first, "htmlbook/web");
    ASSERT_TRUE(Compile("html")) << Messages();
    EXPECT_EQ(first, FilesUnder(WebFolder()));
    // Nothing but the web book beside the project: no staging or old folder is left.
    EXPECT_EQ("Garden Walks", TopEntries(m_folder));
}

TEST_F(HTMLBookBuildTest, EveryWebPageIsWellFormedAndItsLinksAndPicturesStayInTheBook)
{
    if (FindProgramInPath("xmllint").empty())
        GTEST_SKIP() << "xmllint (Debian package libxml2-utils) is not installed";
    SmallBook();
    for (const char* version : {"2", "3"}) {
        SCOPED_TRACE(version);
        m_configuration.SetString("Epub version", version);
        ASSERT_TRUE(Compile("html")) << Messages();
        int pages = 0;
        bool picture = false;
        bool crossLink = false;
        for (const auto& [name, bytes] : FilesUnder(WebFolder())) {
            if (!name.EndsWith(".xhtml") && !name.EndsWith(".html"))
                continue;
            ++pages;
            EXPECT_EQ("", XmlLintProblems(WebFolder() + "/" + name)) << name;
            const std::string& text = bytes;
            EXPECT_EQ("", LinksLeavingTheBook(WebFolder(), name, text));
            picture = picture || text.find("<img") != std::string::npos;
            crossLink = crossLink || std::regex_search(text, std::regex("href=\"[^\"#]+#roses\""));
        }
        EXPECT_GE(pages, 3);
        EXPECT_TRUE(picture);
        EXPECT_TRUE(crossLink);
    }
}

// The large test book: the words of the pages, read in the order of the sections, are the words
// of the project, each page's notes after its text; nothing is lost, doubled or added.
TEST_F(HTMLBookBuildTest, EveryWordOfTheTestBookArrivesOnceInOrder)
{
    quobe::bench::MakeTestBook(m_project, 200);
    m_configuration.SetBool("Generate table of contents", false);
    ASSERT_TRUE(Compile("html")) << Messages();
    std::vector<wxString> expected;
    std::vector<wxString> actual;
    size_t sections = 0;
    for (tsDocument* document : m_project.GetContentFolder()->GetChildren()) {
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        ASSERT_TRUE(section);
        ++sections;
        const std::vector<wxString> words = SectionWords(*section);
        expected.insert(expected.end(), words.begin(), words.end());
        const std::vector<unsigned char> bytes = ReadBytes(WebFolder() + "/" + section->GetSafeFileName());
        ASSERT_FALSE(bytes.empty()) << section->GetSafeFileName();
        const std::vector<wxString> page = MarkupWords(std::string(bytes.begin(), bytes.end()), "<body",
                                                       "<span style=\"font-size: 0.75em; vertical-align: super;\">",
                                                       "</span>");
        actual.insert(actual.end(), page.begin(), page.end());
    }
    ASSERT_GT(expected.size(), 100000u);
    ExpectSameWords(expected, actual);
    wxArrayString pages;
    wxDir::GetAllFiles(WebFolder(), &pages, "*.xhtml", wxDIR_FILES);
    EXPECT_EQ(sections, pages.size()) << "no page beside the sections' own";
}

// One page holds the whole book: its style sheet inside, its pictures as data, its links as
// places in the page; nothing else is written.
TEST_F(HTMLBookBuildTest, TheSingleWebPageHoldsTheWholeBookAndGivesTheCheckedInBytes)
{
    ScopedBuildEpoch epoch;
    SmallBook();
    m_configuration.SetBool("Single HTML page", true);
    for (const char* version : {"2", "3"}) {
        SCOPED_TRACE(version);
        m_configuration.SetString("Epub version", version);
        ASSERT_TRUE(Compile("html")) << Messages();
        const wxString page = m_folder + "/Garden Walks.xhtml";
        EXPECT_EQ("Garden Walks.xhtml", TopEntries(m_folder));
        const std::vector<unsigned char> first = ReadBytes(page);
        const wxString fixture = DataPath(wxString("htmlbook/single-epub") + version + ".xhtml");
        if (Rewriting()) {
            ASSERT_TRUE(WriteBytes(fixture, first));
        }
        EXPECT_EQ(ReadBytes(fixture), first);
        ASSERT_TRUE(Compile("html")) << Messages();
        EXPECT_EQ(first, ReadBytes(page));
        if (!FindProgramInPath("xmllint").empty()) {
            EXPECT_EQ("", XmlLintProblems(page));
        }
        const std::string text(first.begin(), first.end());
        EXPECT_NE(std::string::npos, text.find("src=\"data:image/jpeg;base64,"));
        EXPECT_NE(std::string::npos, text.find("<style type=\"text/css\">"));
        EXPECT_NE(std::string::npos, text.find(version[0] == '3' ? "<meta charset=\"UTF-8\" />"
                                                                 : "<meta http-equiv=\"Content-Type\""));
        // Every link within the book leads to a place the page has.
        const std::regex href("href=\"([^\"]*)\"");
        for (std::sregex_iterator it(text.begin(), text.end(), href), end; it != end; ++it) {
            const std::string target = (*it)[1];
            if (target == "styles.css")
                continue;
            ASSERT_EQ('#', target[0]) << target;
            EXPECT_NE(std::string::npos, text.find("id=\"" + target.substr(1) + "\"")) << target;
        }
        EXPECT_NE(std::string::npos, text.find("href=\"#roses\""));
    }
}

// One compile with the Epub, the web book and both help books on makes each of them beside the
// project and logs each one's finish.
TEST_F(HTMLBookBuildTest, OneCompileMakesEveryFormatItAsksFor)
{
    InstallBookBuild();
    SmallBook();
    const bool compiler = !FindProgramInPath("chmcmd").empty();
    m_configuration.SetAllFormatsEnabled(false);
    for (const char* format : {"epub", "html", "htb"})
        m_configuration.SetFormatEnabled(format, true);
    m_configuration.SetFormatEnabled("chm", compiler);
    const bool made =
        qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), false, nullptr, nullptr);
    RemoveBookBuild();
    ASSERT_TRUE(made) << Messages();
    EXPECT_TRUE(wxFileName::FileExists(m_folder + "/Garden Walks.epub"));
    EXPECT_FALSE(ReadBookEntries(HelpPath("htb")).empty());
    // With a help book on, every page is named ".html".
    EXPECT_TRUE(wxFileName::FileExists(WebFolder() + "/section-0001.html"));
    size_t finished = 0;
    for (const wxString& line : m_host.m_log)
        finished += line.StartsWith("Finished building");
    EXPECT_EQ(compiler ? 4u : 3u, finished) << ::testing::PrintToString(m_host.m_log);
    if (compiler) {
        EXPECT_TRUE(wxFileName::FileExists(HelpPath("chm")));
    }
}

TEST_F(HTMLBookBuildTest, BooksGoIntoTheFolderTheConfigurationNamesEvenWhenItIsMissing)
{
    SmallBook();
    m_configuration.SetString("Book folder", "%FOLDER%/books/new");
    for (const char* format : {"html", "htb"})
        EXPECT_TRUE(Compile(format)) << format << ": " << Messages();
    EXPECT_TRUE(wxFileName::FileExists(m_folder + "/books/new/Garden Walks/section-0001.xhtml"));
    EXPECT_FALSE(ReadBookEntries(m_folder + "/books/new/Garden Walks.htb").empty());
    m_configuration.SetBool("Single HTML page", true);
    EXPECT_TRUE(Compile("html")) << Messages();
    EXPECT_TRUE(wxFileName::FileExists(m_folder + "/books/new/Garden Walks.xhtml"));
}

// A folder in the book's place that holds anything a web book does not write is never replaced.
TEST_F(HTMLBookBuildTest, AFolderHoldingOtherFilesIsNotReplacedByTheWebBook)
{
    SmallBook();
    wxMkdir(WebFolder());
    ASSERT_TRUE(WriteBytes(WebFolder() + "/letter.odt", Ascii("mine")));
    EXPECT_FALSE(Compile("html"));
    EXPECT_NE(std::string::npos, Messages().find("cannot be written to")) << Messages();
    EXPECT_EQ(Ascii("mine"), ReadBytes(WebFolder() + "/letter.odt"));
    EXPECT_EQ("letter.odt", TopEntries(WebFolder()));
}

TEST_F(HTMLBookBuildTest, TheHTBHoldsTheHelpFilesAndPagesAndGivesTheCheckedInEntries)
{
    ScopedBuildEpoch epoch;
    SmallBook();
    ASSERT_TRUE(Compile("htb")) << Messages();
    const std::vector<unsigned char> first = ReadBytes(HelpPath("htb"));
    const auto entries = ReadBookEntries(HelpPath("htb"));
    for (const char* name : {"Garden Walks.hhp", "Garden Walks.hhc", "Garden Walks.hhk", "Garden Walks_alias.h",
                             "Garden Walks_ids.h"})
        EXPECT_EQ(1u, entries.count(name)) << name;
    int pages = 0;
    for (const auto& [name, bytes] : entries)
        pages += name.EndsWith(".html") || name.EndsWith(".xhtml");
    EXPECT_GE(pages, 3);
    ExpectFixtures(entries, "htmlbook/htb");
    // The topic of the section with an id reaches the map files and the contents.
    EXPECT_NE(std::string::npos, (entries.at("Garden Walks_ids.h")).find("#define arrival_page 100\n"));
    EXPECT_NE(std::string::npos, (entries.at("Garden Walks.hhc")).find("<param name=\"ID\" value=100>"));
    EXPECT_NE(std::string::npos, (entries.at("Garden Walks.hhk")).find("Flowers, roses"));
    ASSERT_TRUE(Compile("htb")) << Messages();
    EXPECT_EQ(first, ReadBytes(HelpPath("htb")));
    // The working folder goes, and the header files stay beside the project, as the settings say.
    EXPECT_FALSE(wxFileName::DirExists(HelpWorkingFolder(m_project.GetFilename(), "htb")));
    EXPECT_TRUE(wxFileName::FileExists(m_folder + "/Garden Walks_ids.h"));
}

// The book Read Book reads: a help book at the path given, whatever formats the configuration
// makes, with pages the reader opens ("htm" for an extension it does not know), and the
// configuration as it was afterwards.
TEST_F(HTMLBookBuildTest, TheReadingBookIsAnHTBAtThePathWithPagesTheReaderOpens)
{
    SmallBook();
    const struct
    {
        const char* extension;
        const char* pages;
    } cases[] = {{"xhtml", ".htm"}, {"", ".htm"}, {"html", ".html"}, {"htm", ".htm"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.extension);
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("epub", true);
        m_configuration.SetString("HTML file extension", each.extension);
        const wxString path = m_folder + "/reading/Garden Walks.htb";
        wxRemoveFile(path);
        ASSERT_TRUE(GenerateReadingBook(m_project, m_configuration, nullptr, path, nullptr)) << Messages();
        int pages = 0;
        int others = 0;
        for (const auto& [name, bytes] : ReadBookEntries(path)) {
            if (name.EndsWith(each.pages))
                ++pages;
            else if (name.Contains(".htm") || name.EndsWith(".xhtml"))
                ++others;
        }
        EXPECT_GE(pages, 3);
        EXPECT_EQ(0, others);
        EXPECT_EQ(each.extension, m_configuration.GetString("HTML file extension"));
        EXPECT_EQ(nullptr, m_project.GetBuildConfiguration());
        EXPECT_EQ(nullptr, m_project.GetStringTableInForce());
        EXPECT_FALSE(wxFileName::FileExists(HelpPath("htb")));
    }
}

// The help contents follow the project's navigation map: its levels nest the lists, each page's
// first entry leads to the page itself and later ones keep their places.
TEST_F(HTMLBookBuildTest, TheHelpContentsFollowTheProjectsNavigationMap)
{
    SmallBook();
    wxTablesOfContent& tables = m_project.GetProjectData().m_tablesOfContents;
    tables.EnsureOne();
    ebNavMap& map = tables.GetItem(0).GetNavMap();
    const int arrival = m_project.GetContentFolder()->GetChildren()[0]->GetId();
    const int garden = m_project.GetContentFolder()->GetChildren()[1]->GetId();
    map.AddItem(ebNavMapItem(2, "Where roses grow", wxString::Format("%d,roses", arrival)));
    map.AddItem(ebNavMapItem(3, "The arrival again", wxString::Format("%d,roses", arrival)));
    map.AddItem(ebNavMapItem(1, "Garden", wxString::Format("%d", garden)));
    m_configuration.SetBool("Force simple NavMap", false);
    ASSERT_TRUE(Compile("htb")) << Messages();
    const std::string contents = ReadBookEntries(HelpPath("htb"))["Garden Walks.hhc"];
    const std::string body = contents.substr(contents.find("</OBJECT>\n") + 10);
    const auto item = [](const char* target, const char* label, const char* id = "") {
        return std::string("<LI><OBJECT type=\"text/sitemap\">\n<param name=\"Local\" value=\"") + target +
               "\">\n<param name=\"Name\" value=\"" + label + "\">\n" + id + "</OBJECT>\n";
    };
    EXPECT_EQ("<UL>\n" + item("section-0001.html", "Where roses grow", "<param name=\"ID\" value=100>\n") +
                  "<UL>\n" + item("section-0001.html#roses", "The arrival again") + "</UL>\n</UL>\n<UL>\n" +
                  item("section-0002.html", "Garden") + "</UL>\n</BODY></HTML>",
              body);
}

TEST_F(HTMLBookBuildTest, TheCHMListsItsPages)
{
    if (FindProgramInPath("chmcmd").empty() || FindProgramInPath("extract_chmLib").empty())
        GTEST_SKIP() << "chmcmd (Debian package fp-utils) or extract_chmLib (libchm-bin) is not installed";
    SmallBook();
    ASSERT_TRUE(Compile("chm")) << Messages();
    const wxString out = m_folder + "/extracted";
    wxArrayString output;
    ASSERT_EQ("", ExtractCHM(out, output));
    const auto extracted = FilesUnder(out);
    int pages = 0;
    for (const auto& [name, bytes] : extracted)
        if (name.EndsWith(".html")) {
            ++pages;
            EXPECT_NE(std::string::npos, bytes.find("</html>")) << name;
        }
    EXPECT_GE(pages, 3) << ::testing::PrintToString(output);
    EXPECT_EQ(1u, extracted.count("Garden Walks.hhc"));
}

// The project file's language line carries the identifier and the table's name after it; the help
// compiler reads the identifier into the file's header, where readers take the language from.
TEST_F(HTMLBookBuildTest, TheCHMCarriesTheProjectsLanguage)
{
    if (FindProgramInPath("chmcmd").empty())
        GTEST_SKIP() << "chmcmd (Debian package fp-utils) is not installed";
    SmallBook();
    for (const int language : {2057, 1031, 2066}) {
        SCOPED_TRACE(language);
        m_project.GetProjectData().m_htmlHelpSettings.m_contentsLanguage = language;
        ASSERT_TRUE(Compile("chm")) << Messages();
        const std::vector<unsigned char> bytes = ReadBytes(HelpPath("chm"));
        ASSERT_GT(bytes.size(), 24u);
        ASSERT_EQ("ITSF", std::string(bytes.begin(), bytes.begin() + 4));
        EXPECT_EQ(language, bytes[20] | bytes[21] << 8 | bytes[22] << 16 | bytes[23] << 24);
    }
}

// The contents file inside a compiled book is written in the character set the settings choose for
// it, declares that set and names it as the contents' font set; the default is UTF-8.
TEST_F(HTMLBookBuildTest, TheCHMContentsAreWrittenInTheChosenCharacterSet)
{
    if (FindProgramInPath("chmcmd").empty() || FindProgramInPath("extract_chmLib").empty())
        GTEST_SKIP() << "chmcmd (Debian package fp-utils) or extract_chmLib (libchm-bin) is not installed";
    Store(wxString::FromUTF8("Прогулка"), [](wxRichTextBuffer& buffer) { Append(buffer, "A walk."); });
    const struct
    {
        int charset;
        const char* encoding;
        std::string title;
    } cases[] = {
        {0, "utf-8", "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x83\xD0\xBB\xD0\xBA\xD0\xB0"},
        {204, "windows-1251", "\xCF\xF0\xEE\xE3\xF3\xEB\xEA\xE0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset);
        m_host.m_chmContentsCharset = c.charset;
        ASSERT_TRUE(Compile("chm")) << Messages();
        const wxString out = m_folder + wxString::Format("/extracted-%d", c.charset);
        wxArrayString output;
        ASSERT_EQ("", ExtractCHM(out, output));
        const std::vector<unsigned char> bytes = ReadBytes(out + "/Garden Walks.hhc");
        const std::string contents(bytes.begin(), bytes.end());
        EXPECT_NE(std::string::npos, contents.find(std::string("charset=") + c.encoding + "\"")) << contents;
        EXPECT_NE(std::string::npos,
                  contents.find("<param name=\"Font\" value=\"MS Sans Serif,8," + std::to_string(c.charset) + "\">"))
            << contents;
        EXPECT_NE(std::string::npos, contents.find("value=\"" + c.title + "\"")) << contents;
    }
}

TEST_F(HTMLBookBuildTest, WithoutTheHelpCompilerTheCHMSaysWhatIsMissingAndTheHTBIsWritten)
{
    SmallBook();
    wxString path;
    wxGetEnv("PATH", &path);
    wxSetEnv("PATH", m_folder);
    const bool made = Compile("chm");
    wxSetEnv("PATH", path);
    EXPECT_FALSE(made);
    EXPECT_FALSE(wxFileName::FileExists(HelpPath("chm")));
    EXPECT_NE(std::string::npos, Messages().find("chmcmd")) << Messages();
    EXPECT_NE(std::string::npos, Messages().find("fp-utils")) << Messages();
    EXPECT_FALSE(ReadBookEntries(HelpPath("htb")).empty());
}

TEST_F(HTMLBookBuildTest, HostileSectionTitlesWriteNothingOutsideTheBookFolder)
{
    const wxString titles[] = {"../../escaped", "/tmp/escaped", "..", "a/../../b", "\\..\\escaped", "~", ".hidden"};
    for (const wxString& title : titles)
        Store(title, [](wxRichTextBuffer& buffer) { Append(buffer, "Text."); });
    for (const char* pattern : {"section-%SECTIONNUMBER%", "%SECTIONNAME%", "%SECTIONFILENAME%-%SECTIONNAME%"}) {
        SCOPED_TRACE(pattern);
        m_configuration.SetString("Section file name", pattern);
        for (const char* format : {"html", "htb"}) {
            ASSERT_TRUE(Compile(format)) << format << ": " << Messages();
            wxArrayString beside;
            wxDir::GetAllFiles(wxFileName(m_folder).GetPath(), &beside, "*escaped*");
            for (const wxString& path : beside)
                EXPECT_TRUE(path.StartsWith(WebFolder() + "/")) << path;
        }
        EXPECT_EQ("Garden Walks,Garden Walks.htb,Garden Walks_alias.h,Garden Walks_ids.h", TopEntries(m_folder));
        size_t pages = 0;
        for (const auto& [page, bytes] : FilesUnder(WebFolder())) {
            EXPECT_FALSE(page.Contains("..")) << page;
            pages += page.EndsWith(".xhtml");
        }
        EXPECT_GE(pages, std::size(titles));
        for (const auto& [entry, bytes] : ReadBookEntries(HelpPath("htb")))
            EXPECT_FALSE(entry.Contains("..") || entry.StartsWith("/")) << entry;
    }
}

// Cancel in the progress window leaves the web book, the single page and the help book of the build
// before as they were.
TEST_F(HTMLBookBuildTest, CancelKeepsThePreviousBooks)
{
    SmallBook();
    struct Case
    {
        const char* format;
        bool singlePage;
        wxString path;
    };
    const Case cases[] = {{"html", false, WebFolder()},
                          {"html", true, m_folder + "/Garden Walks.xhtml"},
                          {"htb", false, HelpPath("htb")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.ToStdString());
        m_configuration.SetBool("Single HTML page", c.singlePage);
        ASSERT_TRUE(Compile(c.format)) << Messages();
        const auto before = wxFileName::DirExists(c.path) ? FilesUnder(c.path) : FilesUnder(m_folder);
        for (int cancelAt : {1, 2, 4}) {
            CancellingNotifier progress(cancelAt);
            wxString path;
            wxString summary;
            m_configuration.SetAllFormatsEnabled(false);
            m_configuration.SetFormatEnabled(c.format, true);
            EXPECT_FALSE(qbBookBuilder(m_project).GenerateBook(wxArrayInt(), &m_configuration, &progress, path,
                                                               summary, nullptr, 0, nullptr))
                << cancelAt;
            EXPECT_EQ(before, wxFileName::DirExists(c.path) ? FilesUnder(c.path) : FilesUnder(m_folder)) << cancelAt;
        }
    }
}

// A build that fails on a full disk leaves the web book and the help book of the build before as
// they were.
TEST_F(HTMLBookBuildTest, AFailedBuildKeepsThePreviousBooks)
{
    SmallDisk disk(2 * 1024 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << "no small file system could be mounted here";
    m_project.SetFilename(disk.File("Garden Walks.quobe"));
    SmallBook();
    ASSERT_TRUE(Compile("html")) << Messages();
    ASSERT_TRUE(Compile("htb")) << Messages();
    const wxString web = disk.File("Garden Walks");
    const auto webBefore = FilesUnder(web);
    const std::vector<unsigned char> htbBefore = ReadBytes(disk.File("Garden Walks.htb"));
    ASSERT_FALSE(webBefore.empty());
    ASSERT_FALSE(htbBefore.empty());
    // Room for the working files but not for a second copy of the book.
    disk.Fill();
    EXPECT_FALSE(Compile("html"));
    EXPECT_FALSE(Compile("htb"));
    disk.Free();
    EXPECT_EQ(webBefore, FilesUnder(web));
    EXPECT_EQ(htbBefore, ReadBytes(disk.File("Garden Walks.htb")));
    wxArrayString left;
    wxDir::GetAllFiles(disk.File(""), &left, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_EQ(webBefore.size() + 3, left.GetCount()) << ::testing::PrintToString(left);
}

} // namespace

// The compile rebuilds the contents and index pages before the web book is written: the page
// that still listed an old heading lists the headings of the book, each a link that stays in the
// book, and the index page lists the entries the sections hold.
TEST_F(HTMLBookBuildTest, TheContentsAndIndexPagesOfTheWebBookAreTheRebuiltOnes)
{
    // Only the project's own page lists headings below a section's title.
    m_configuration.SetBool("Generate table of contents", false);
    qbTextSectionScrap* stale =
        Store("Contents", [](wxRichTextBuffer& buffer) { Append(buffer, "Old Heading"); });
    RebuildSpecialPagesOnCompile(m_project, *stale, true);
    // The title style a new project's table of contents has.
    m_project.GetProjectData().m_tablesOfContents.GetItem(0).GetTOCInfo().m_titleStyle = "TOC Heading";
    SmallBook();
    ASSERT_TRUE(Compile("html")) << Messages();

    wxString contentsPage, indexPage;
    const std::map<wxString, std::string> files = FilesUnder(WebFolder());
    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(std::string::npos, bytes.find("Old Heading")) << name;
        if (bytes.find(">The roses</a>") != std::string::npos)
            contentsPage = name;
        if (bytes.find(">Index<") != std::string::npos && bytes.find("roses") != std::string::npos &&
            !name.EndsWith(".css"))
            indexPage = name;
    }
    ASSERT_FALSE(contentsPage.empty());
    const std::string& text = files.at(contentsPage);
    size_t at = 0;
    for (const char* heading : {">Arrival</a>", ">The roses</a>", ">The Garden</a>", ">Notes</a>"}) {
        at = text.find(heading, at);
        ASSERT_NE(std::string::npos, at) << heading << "\n" << text;
    }
    EXPECT_EQ("", LinksLeavingTheBook(WebFolder(), contentsPage, text));
    EXPECT_FALSE(indexPage.empty());
}
