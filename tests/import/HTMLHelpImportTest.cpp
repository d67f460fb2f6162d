/*
 * Checks the import of HTML Help projects, first the small readers of the project file (options,
 * sections, topic paths, aliases) and then whole imports. Each whole import writes a help project
 * into a temporary "help" folder, runs it through ImportFilesIntoProject and looks at the outcome:
 * the tree of sections, the navigation map, the keyword index and the logged warnings. Refused and
 * cancelled imports are also compared with the state before, including the project's modified
 * flag. A page outside the "help" folder serves to show that the import does not reach beyond it.
 */
#include "DocumentTestSupport.h"
#include "HTMLReaderFixture.h"
#include "ImportTestFiles.h"

#include "build/BookSections.h"
#include "documents/qbTextSectionScrap.h"
#include "import/HTMLHelpImport.h"
#include "import/ImportDocuments.h"
#include "project/ebNavMap.h"
#include "project/qbHtmlHelpIndex.h"
#include "project/qbLinkResolutionContext.h"
#include "project/qbQuobeProjectData.h"
#include "project/wxTableOfContents.h"
#include "ui/wxProgressNotifier.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

#include <unistd.h>

using namespace quobe::test;

namespace {

// Stops at the first topic whose report names the text.
class StoppingNotifier : public wxProgressNotifier
{
public:
    // Returning false from UpdateDetail is how this notifier asks the import to stop; its other
    // reports answer true, so the stop comes at a chosen topic and not at some count.
    explicit StoppingNotifier(const wxString& stopAt) : m_stopAt(stopAt) {}
    bool DoStart(wxWindow*, int) override { return true; }
    bool End() override { return true; }
    bool DoStartTask(int) override { return true; }
    bool Update(int, const wxString&, bool*) override { return true; }
    bool Pulse(const wxString&, bool*) override { return true; }
    bool UpdateDetail(const wxString& detail, bool*) override { return !detail.Contains(m_stopAt); }

private:
    wxString m_stopAt;
};

// Makes a vector of the array, so that it compares with a braced list and a failure prints the
// strings.
std::vector<wxString> Strings(const wxArrayString& array)
{
    return std::vector<wxString>(array.begin(), array.end());
}

std::string Page(const std::string& title, const std::string& body)
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

// A contents entry as help workshops write them.
std::string Entry(const std::string& name, const std::string& local)
{
    // Name and local go in as they are, so a caller writes "&amp;" for an ampersand and may pass
    // broken bytes on purpose. An empty local leaves the Local parameter out, which makes the
    // entry a heading without a topic.
    std::string entry =
        "<LI> <OBJECT type=\"text/sitemap\">\n\t<param name=\"Name\" value=\"" + name + "\">\n";
    if (!local.empty())
        entry += "\t<param name=\"Local\" value=\"" + local + "\">\n";
    return entry + "\t</OBJECT>\n";
}

// Wraps the lists as a contents file. The site properties object in front is not an entry, and the
// tests expect neither a section nor a map item for it.
std::string Contents(const std::string& lists)
{
    return "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<HTML><HEAD></HEAD><BODY>\n"
           "<OBJECT type=\"text/site properties\"><param name=\"ImageType\" value=\"Folder\"></OBJECT>\n" +
           lists + "</BODY></HTML>\n";
}

// The document must be a text section, as the cast is not checked.
wxString TextOf(tsDocument* document)
{
    wxRichTextBuffer buffer;
    static_cast<qbTextSectionScrap*>(document)->LoadIntoBuffer(buffer, nullptr);
    return buffer.GetText();
}

class HTMLHelpImportTest : public DocumentProjectTest
{
protected:
    // Creates the project inside m_folder, which therefore has to be declared before m_project.
    // The help folder lies one level below the project file, so "../" from a topic leads to
    // secret.htm.
    HTMLHelpImportTest() : m_project(Create(m_folder.File("book.quobe")))
    {
        wxFileName::Mkdir(m_folder.File("help/topics"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        WriteText(m_folder.File("secret.htm"), Page("Secret", "<p>Words from outside the help project.</p>"));
    }

    // In("") gives the help folder itself with a slash at the end, the form handed to
    // ReadHHPAliases.
    wxString In(const wxString& name) { return m_folder.File("help/" + name); }

    // Imports the help project through the Import command's own path.
    qbImportRun Import(const wxString& name = "guide.hhp")
    {
        wxArrayString paths;
        paths.Add(In(name));
        qbImportRun run;
        EXPECT_TRUE(ImportFilesIntoProject(*m_project, paths, nullptr, run));
        return run;
    }

    // Adds an empty table of contents when the project has none, so a test can ask for the count
    // after a refused import too. The reference points into the current project and must be
    // fetched again after the project is reopened.
    const ebNavMap& NavMap()
    {
        wxTablesOfContent& tables = m_project->GetProjectData().m_tablesOfContents;
        if (tables.GetCount() == 0)
            tables.Add(wxTableOfContents());
        return tables.GetItem(0).GetNavMap();
    }

    // Searches the text of the book's sections, so words are found wherever in the tree the import
    // put them.
    bool ProjectHolds(const wxString& words)
    {
        tsDocumentList sections;
        std::vector<int> depths;
        m_project->GetBookSections(sections, depths);
        for (tsDocument* section : sections)
            if (TextOf(section).Contains(words))
                return true;
        return false;
    }

    ReaderTemplates m_templates;
    TempDir m_folder;
    std::unique_ptr<qbProject> m_project;
};

} // namespace

TEST(HTMLHelpProjectFileTest, OptionsSectionsAndTopicPaths)
{
    // The '\0' switches off wxSplit's escape character, which is a backslash by default and would
    // be lost from "topics\ch1.htm". The odd spaces and letter cases are there on purpose: names
    // match without regard to case, and keys and values are trimmed.
    const wxArrayString lines = wxSplit("[OPTIONS]\nCompatibility=1.1\n Contents file = guide.hhc \n"
                                        "[files]\nintro.htm\n\ntopics\\ch1.htm\n[ALIAS]\nIDH_X=intro.htm",
                                        '\n', '\0');
    struct OptionCase
    {
        const char* section;
        const char* key;
        bool found;
        // For an option that is not found this is "unchanged", the text put in before the call: a
        // failed lookup must leave the caller's value alone.
        const char* value;
    };
    for (const OptionCase& c : {OptionCase{"OPTIONS", "contents FILE", true, "guide.hhc"},
                                OptionCase{"options", "Compatibility", true, "1.1"},
                                OptionCase{"OPTIONS", "Index file", false, "unchanged"},
                                // A key of another section is not an option of this one.
                                OptionCase{"OPTIONS", "IDH_X", false, "unchanged"},
                                OptionCase{"WINDOWS", "Contents file", false, "unchanged"}}) {
        SCOPED_TRACE(wxString(c.section) + "/" + c.key);
        wxString value = "unchanged";
        EXPECT_EQ(c.found, GetHHPOption(lines, c.section, c.key, value));
        EXPECT_EQ(c.value, value);
    }
    wxArrayString files;
    ASSERT_TRUE(GetHHPSection(lines, "FILES", files));
    // The blank line between the files is dropped, the backslash stays as written, and the list
    // ends at the next section header.
    EXPECT_EQ((std::vector<wxString>{"intro.htm", "topics\\ch1.htm"}), Strings(files));
    EXPECT_FALSE(GetHHPSection(lines, "TEXT POPUPS", files));

    struct LocalCase
    {
        const char* local;
        const char* path;
    };
    // The second path loses everything up to "::/" and its %20 becomes a space. In
    // "per%25cent.htm" the %25 becomes a percent sign and decoding stops there: a second pass
    // would take the "%ce" of "per%cent.htm" for another escape.
    for (const LocalCase& c :
         {LocalCase{"intro.htm", "intro.htm"},
          LocalCase{"mk:@MSITStore:help.chm::/Topics/a%20b.htm", "Topics/a b.htm"},
          // Only the last anchor goes: the import splits the first off before.
          LocalCase{"/top.htm#part#two", "top.htm#part"}, LocalCase{"a&amp;b%5Fc%2Dd%2Ehtm", "a&b_c-d.htm"},
          LocalCase{"per%25cent.htm", "per%cent.htm"}}) {
        SCOPED_TRACE(c.local);
        wxString path = c.local;
        NormaliseHHCLocal(path);
        EXPECT_EQ(c.path, path);
    }
}

TEST_F(HTMLHelpImportTest, AliasesComeFromTheSectionOrItsIncludeFileInsideTheFolder)
{
    // The text after "#" is a remark and not part of the topic, and "novalue=" gives no alias
    // because it names no topic.
    WriteText(In("aliases.h"), "IDH_START = topics\\start.htm # the first page\n2002=end.htm\nnovalue=\n");
    WriteText(m_folder.File("outside.h"), "IDH_OUT=x.htm\n");
    struct Case
    {
        const char* alias;
        std::vector<wxString> ids;
        std::vector<wxString> topics;
    };
    // A number gets "ID_" in front, so 1001 becomes ID_1001, a line without a name is dropped, and
    // backslashes turn into slashes. Once the section includes a file, the section's own lines no
    // longer count, so IDH_IGNORED is absent. An include that is missing or lies outside the
    // folder gives no aliases.
    for (const Case& c :
         {Case{"1001=topics\\start.htm\n =x.htm\nIDH_B = b.htm\n",
               {"ID_1001", "IDH_B"},
               {"topics/start.htm", "b.htm"}},
          Case{"#include \"aliases.h\"\nIDH_IGNORED=x.htm\n",
               {"IDH_START", "ID_2002"},
               {"topics/start.htm", "end.htm"}},
          Case{"#include \"missing.h\"\n", {}, {}}, Case{"#include \"../outside.h\"\n", {}, {}}}) {
        SCOPED_TRACE(c.alias);
        const wxArrayString lines = wxSplit(wxString("[FILES]\na.htm\n[ALIAS]\n") + c.alias, '\n', '\0');
        wxArrayString ids, topics;
        ReadHHPAliases(lines, In(""), ids, topics);
        EXPECT_EQ(c.ids, Strings(ids));
        EXPECT_EQ(c.topics, Strings(topics));
    }
}

// Follows one help project through the whole import: sections and their nesting, the map, links,
// index and alias ids, and then the same again after saving and reopening the project.
TEST_F(HTMLHelpImportTest, TopicsBecomeSectionsNestedAsTheContentsAndTheContentsTheNavigationMap)
{
    WriteText(In("guide.hhp"),
              "[OPTIONS]\r\nContents file=guide.hhc\r\nTitle=Guide\r\n\r\n[FILES]\r\nintro.htm\r\n"
              "topics\\ch1.htm\r\n\r\n[ALIAS]\r\n1001=topics\\ch1.htm\r\n");
    WriteText(In("intro.htm"),
              Page("Intro page", "<h1>Welcome</h1><p id=\"start\">Start here.</p>"
                                 "<p id=\"more\">More to read in <a href=\"topics/ch1.htm\">one</a>.</p>"));
    WriteText(In("topics/ch1.htm"), Page("Ch1", "<h1>Chapter one</h1><p>First <b>words</b>.</p>"));
    WriteText(In("topics/deep.htm"), Page("Deep", "<p>Deep words.</p>"));
    WriteText(In("contents.htm"), Page("Contents", "<p>Listed words.</p>"));
    // The entries cover the special cases: intro.htm named twice with different anchors, five
    // lists opened at once with no entries between them, an address into a compiled help file, and
    // headings without a topic. Neither deep.htm nor contents.htm is in [FILES], so listing a page
    // here is enough to bring it in.
    WriteText(In("guide.hhc"),
              Contents("<UL>\n" + Entry("Introduction &amp; more", "intro.htm#start") + "<UL>\n" +
                       Entry("Chapter One", "topics/ch1.htm") + "<UL><UL><UL><UL><UL>\n" +
                       Entry("Very deep", "mk:@MSITStore:guide.chm::/topics/deep.htm") +
                       "</UL></UL></UL></UL></UL>\n" + "</UL>\n" + Entry("Read more", "intro.htm#more") +
                       Entry("A heading only", "") + "<UL>" + Entry("Listed", "contents.htm") + "</UL>\n" +
                       Entry("Heading again", "") + "</UL>\n"));
    // The second target reaches ch1.htm by way of "topics%20/..", so it matches only after
    // decoding and folding the path. The third names a page that is not imported.
    WriteText(In("guide.hhk"),
              "<HTML><BODY><UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Welcome\">"
              "<param name=\"Local\" value=\"intro.htm#start\"></OBJECT>"
              "<LI><OBJECT><param name=\"Name\" value=\"Chapter\"><param name=\"Local\" "
              "value=\"topics%20/../topics/ch1.htm\">"
              "</OBJECT><LI><OBJECT><param name=\"Name\" value=\"Elsewhere\"><param name=\"Local\" "
              "value=\"other.htm\"></OBJECT></UL></BODY></HTML>");
    LogCapture log;
    const qbImportRun run = Import();
    // Counts the help project as one file, not its topics.
    EXPECT_EQ(1, run.imported);
    EXPECT_EQ(0, run.refused);

    tsDocument* content = FindContentFolder(*m_project);
    // Two top sections from four top entries: "Read more" leads to a page that is already a
    // section, and "Heading again" does not get a section of its own.
    ASSERT_EQ(2u, content->GetChildren().size());
    tsDocument* intro = content->GetChildren()[0];
    tsDocument* heading = content->GetChildren()[1];
    EXPECT_EQ("Introduction & more", intro->GetTitle());
    EXPECT_EQ("A heading only", heading->GetTitle());
    ASSERT_EQ(1u, intro->GetChildren().size());
    tsDocument* chapter = intro->GetChildren()[0];
    EXPECT_EQ("Chapter One", chapter->GetTitle());
    // The empty lists in between add no level to the tree: the deep topic sits directly under the
    // chapter.
    ASSERT_EQ(1u, chapter->GetChildren().size());
    tsDocument* deep = chapter->GetChildren()[0];
    EXPECT_EQ("Very deep", deep->GetTitle());
    ASSERT_EQ(1u, heading->GetChildren().size());
    EXPECT_EQ("Listed", heading->GetChildren()[0]->GetTitle());
    EXPECT_TRUE(TextOf(intro).Contains("Start here."));
    EXPECT_TRUE(TextOf(chapter).Contains("First words."));
    EXPECT_TRUE(TextOf(heading).Trim().empty());
    EXPECT_EQ("ch1.htm", static_cast<qbTextSectionScrap*>(chapter)->GetProperties().m_fileName);
    // The alias 1001=topics\ch1.htm from the project file has become the section's Id.
    EXPECT_EQ(
        "ID_1001",
        static_cast<qbTextSectionScrap*>(chapter)->GetProperties().m_advancedProperties.GetPropertyString(
            "Id"));

    struct Item
    {
        int level;
        wxString label;
        wxString target;
    };
    // Map labels keep the entity "&amp;" while the section's title has a plain "&". A target is
    // the section's id, followed by a comma and the anchor when the entry had one.
    const std::vector<Item> expected = {
        {1, "Introduction &amp; more", wxString::Format("%d,start", intro->GetId())},
        {2, "Chapter One", wxString::Format("%d", chapter->GetId())},
        // Seven lists deep; the map has six levels.
        {6, "Very deep", wxString::Format("%d", deep->GetId())},
        {1, "Read more", wxString::Format("%d,more", intro->GetId())},
        {1, "A heading only", wxString::Format("%d", heading->GetId())},
        {2, "Listed", wxString::Format("%d", heading->GetChildren()[0]->GetId())},
        {1, "Heading again", wxString::Format("%d", heading->GetId())},
    };
    ASSERT_EQ(expected.size(), NavMap().GetCount());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(expected[i].level, NavMap().GetItem(i).m_level);
        EXPECT_EQ(expected[i].label, NavMap().GetItem(i).m_title);
        EXPECT_EQ(expected[i].target, NavMap().GetItem(i).m_source);
    }

    // The link between topics leads to the section its page became.
    wxRichTextBuffer buffer;
    static_cast<qbTextSectionScrap*>(intro)->LoadIntoBuffer(buffer, nullptr);
    wxString url;
    // The casts hold because this page has only a heading and a plain paragraph. It has one link,
    // so the last address found is the one wanted.
    for (wxRichTextObject* paragraph : buffer.GetChildren())
        for (wxRichTextObject* child : static_cast<wxRichTextParagraph*>(paragraph)->GetChildren())
            if (child->GetAttributes().HasURL())
                url = child->GetAttributes().GetURL();
    EXPECT_EQ(wxString::Format("doc:%d", chapter->GetId()), url.BeforeFirst(','));

    // The keyword index leads to the sections; a link to nothing imported stays as it was.
    const auto indexTargets = [this]() {
        std::vector<wxString> targets;
        const qbHtmlHelpIndex& index = m_project->GetProjectData().m_htmlHelpSettings.m_keywordIndex;
        for (size_t i = 0; i < index.GetCount(); ++i)
            for (const wxString& target : index.GetKeyword(i).GetTargets())
                targets.push_back(index.GetKeyword(i).GetName() + "=" + target);
        return targets;
    };
    const std::vector<wxString> keywords = {wxString::Format("Welcome=%d,start", intro->GetId()),
                                            wxString::Format("Chapter=%d", chapter->GetId()),
                                            "Elsewhere=other.htm"};
    EXPECT_EQ(keywords, indexTargets());

    // Titles, nesting, ids, the map and the index survive the project file.
    const wxString path = m_project->GetFilename();
    ASSERT_TRUE(m_project->Save(0));
    Close(m_project);
    m_project = Open(path);
    ASSERT_NE(nullptr, m_project);
    tsDocument* again = Find(m_project->GetProjectRoot(), "Chapter One");
    ASSERT_NE(nullptr, again);
    EXPECT_EQ("Introduction & more", again->GetParent()->GetTitle());
    ASSERT_TRUE(again->LoadContent());
    EXPECT_EQ("ID_1001",
              static_cast<qbTextSectionScrap*>(again)->GetProperties().m_advancedProperties.GetPropertyString(
                  "Id"));
    ASSERT_EQ(expected.size(), NavMap().GetCount());
    EXPECT_EQ(expected[2].target, NavMap().GetItem(2).m_source);
    EXPECT_EQ(keywords, indexTargets());
}

TEST_F(HTMLHelpImportTest, AProjectWithoutOptionsTakesTheContentsFileOfItsFileList)
{
    // With no [OPTIONS] to name it, the contents file is found by its extension in [FILES], here
    // in capitals. It must not become a section itself, so the project ends up with one.
    WriteText(In("plain.hhp"), "[FILES]\nfirst.htm\nMAP.HHC\n");
    WriteText(In("MAP.HHC"), Contents("<ul>" + Entry("First", "first.htm") + "</ul>"));
    WriteText(In("first.htm"), Page("First", "<p>Only words.</p>"));
    LogCapture log;
    EXPECT_EQ(1, Import("plain.hhp").imported);
    ASSERT_EQ(1u, FindContentFolder(*m_project)->GetChildren().size());
    EXPECT_EQ("First", FindContentFolder(*m_project)->GetChildren()[0]->GetTitle());
}

TEST_F(HTMLHelpImportTest, AProjectFileInAWindowsCodePageNamesItsFilesInThatCodePage)
{
    // "Caf\xE9" is no UTF-8: the help workshop wrote the file in the Windows code page.
    WriteText(In("old.hhp"), "[OPTIONS]\r\nContents file=Caf\xE9.hhc\r\n[FILES]\r\nCaf\xE9.htm\r\n");
    // On disk the names are in UTF-8, so the files are found only if the byte E9 of the project
    // file was read as "é".
    WriteText(In(wxString::FromUTF8("Caf\xC3\xA9.hhc")),
              Contents("<UL>" + Entry("Menu", "Caf\xC3\xA9.htm") + "</UL>"));
    WriteText(In(wxString::FromUTF8("Caf\xC3\xA9.htm")), Page("Menu", "<p>Menu words.</p>"));
    LogCapture log;
    EXPECT_EQ(1, Import("old.hhp").imported);
    ASSERT_EQ(1u, FindContentFolder(*m_project)->GetChildren().size());
    EXPECT_TRUE(ProjectHolds("Menu words."));
}

TEST_F(HTMLHelpImportTest, RefusedHelpProjectsChangeNothingAndSayWhy)
{
    WriteText(In("first.htm"), Page("First", "<p>Only words.</p>"));
    // A good contents file that lists an existing topic, so its place outside the help folder is
    // the one reason to refuse it.
    WriteText(m_folder.File("outside.hhc"), Contents("<ul>" + Entry("First", "help/first.htm") + "</ul>"));
    struct Case
    {
        const char* name;
        std::string project;
        std::string contents;
        const char* reason;
    };
    // A contents file the tag reader stops in: more records than any help project holds.
    std::string endless = "<UL>";
    for (int i = 0; i < 1100000; ++i)
        endless += "<i>";
    // An empty contents text means that no .hhc is written for the case. Where there is one, it
    // takes the project's name, which is why endless.hhp lists endless.hhc.
    for (const Case& c :
         {Case{"nofiles.hhp", "[OPTIONS]\nContents file=c.hhc\n", "", "Could not find the [FILES] section."},
          Case{"nocontents.hhp", "[FILES]\nfirst.htm\n", "", "Could not find the HHC file."},
          Case{"outside.hhp", "[OPTIONS]\nContents file=..\\outside.hhc\n[FILES]\nfirst.htm\n", "",
               "leads outside"},
          Case{"absolute.hhp", "[OPTIONS]\nContents file=/etc/passwd\n[FILES]\nfirst.htm\n", "",
               "absolute path"},
          Case{"endless.hhp", "[FILES]\nendless.hhc\n", endless, "Could not load the HHC file."}}) {
        SCOPED_TRACE(c.name);
        WriteText(In(c.name), c.project);
        if (!c.contents.empty())
            WriteText(In(wxFileName(c.name).GetName() + ".hhc"), c.contents);
        // The cases share one project, so each refusal has to leave it clean for the next one; the
        // log is new in each round and must end with a single warning.
        const bool modified = m_project->IsModified();
        LogCapture log;
        wxArrayString paths;
        paths.Add(In(c.name));
        qbImportRun run;
        // A refusal is not a failure of the call: it returns true and counts the file in
        // run.refused.
        ASSERT_TRUE(ImportFilesIntoProject(*m_project, paths, nullptr, run));
        EXPECT_EQ(1, run.refused);
        EXPECT_TRUE(FindContentFolder(*m_project)->GetChildren().empty());
        EXPECT_EQ(0u, NavMap().GetCount());
        EXPECT_EQ(modified, m_project->IsModified());
        ASSERT_EQ(1u, log.m_warnings.size());
        EXPECT_TRUE(log.m_warnings[0].Contains(": Sorry, Quobe could not import " + In(c.name)))
            << log.m_warnings[0];
        EXPECT_TRUE(log.m_warnings[0].Contains(c.reason)) << log.m_warnings[0];
    }
}

TEST_F(HTMLHelpImportTest, TopicsOutsideTheFolderAreRefusedAndTheOthersStillComeIn)
{
    WriteText(In("guide.hhp"), "[FILES]\nguide.hhc\n");
    WriteText(In("inside.htm"), Page("Inside", "<p>Inside words.</p>"));
    // The link's name lies inside the folder but the page behind it does not, so comparing path
    // names alone would let it through.
    ASSERT_EQ(0, symlink(m_folder.File("secret.htm").utf8_str(), In("link.htm").utf8_str()));
    // Ways out of the folder: plain and encoded "..", a path that goes down before it climbs,
    // absolute and drive paths, a file address and the link. The last one is simply missing and is
    // reported in the same way.
    const char* outside[] = {"../secret.htm", "%2E%2E/escaped.htm", "topics/../../secret.htm",
                             "//secret.htm",  "file:///etc/passwd", "C:\\windows.htm",
                             "link.htm",      "missing.htm"};
    std::string entries;
    for (const char* local : outside)
        entries += Entry(local, local);
    // Named again, a refused topic is not reported again.
    for (const char* local : outside)
        entries += Entry(local, local);
    WriteText(In("guide.hhc"), Contents("<UL>" + entries + Entry("Inside", "inside.htm") + "</UL>"));
    LogCapture log;
    const qbImportRun run = Import();
    EXPECT_EQ(1, run.imported);
    tsDocument* content = FindContentFolder(*m_project);
    ASSERT_EQ(1u, content->GetChildren().size());
    EXPECT_EQ("Inside", content->GetChildren()[0]->GetTitle());
    EXPECT_FALSE(ProjectHolds("outside the help project"));
    // Sixteen refused entries but eight warnings, one for each distinct topic.
    ASSERT_EQ(std::size(outside), log.m_warnings.size());
    for (const wxString& warning : log.m_warnings)
        EXPECT_TRUE(warning.Contains(": Sorry, Quobe could not import ")) << warning;
    // Refused topics leave no entry in the map either, so the one item is "Inside", which came
    // last in the contents.
    EXPECT_EQ(1u, NavMap().GetCount());
}

TEST_F(HTMLHelpImportTest, DeepNestingAndBrokenEncodingsComeInWithoutHarm)
{
    // Lists nested 100,000 deep, each level naming a topic already imported.
    std::string lists = "<UL>" + Entry("Top", "top.htm");
    // A reader that called itself once per list could run out of stack here. The lists are never
    // closed, and the inner entries have no Name.
    for (int i = 0; i < 100000; ++i)
        lists += "<UL><LI><OBJECT><param name=\"Local\" value=\"top.htm\"></OBJECT>";
    WriteText(In("deep.hhp"), "[OPTIONS]\nCharset=no-such-charset\n[FILES]\ndeep.hhc\n");
    WriteText(In("deep.hhc"), Contents(lists));
    // Neither pair of bytes is valid UTF-8: C3 must be followed by a continuation byte and 28 is
    // "(", while FF and FE never occur in it.
    WriteText(In("top.htm"), Page("Top", "<p>Top words \xC3\x28 and \xFF\xFE more.</p>"));
    // Entries in UTF-16 as its byte-order mark says, and a label that is no UTF-8 at all.
    const std::string utf16 = Contents("<UL>" + Entry("Wide", "wide.htm") + "</UL>");
    std::string wide = "\xFF\xFE";
    // Puts a zero after each byte, so "U" becomes 55 00. That is UTF-16 with the low byte first,
    // as the mark FF FE announces, and it holds because the contents are plain ASCII.
    for (char c : utf16)
        wide += std::string{c, '\0'};
    WriteText(In("wide.hhp"), "[FILES]\nwide.hhc\n");
    WriteText(In("wide.hhc"), wide);
    WriteText(In("wide.htm"), Page("Wide", "<p>Wide words.</p>"));
    WriteText(In("bad.hhp"), "[FILES]\nbad.hhc\n");
    WriteText(In("bad.hhc"), Contents("<UL>" + Entry("Caf\xE9 \xC0\xAF", "bad.htm") + "</UL>"));
    WriteText(In("bad.htm"), Page("Bad", "<p>Bad words.</p>"));

    wxArrayString paths;
    for (const char* name : {"deep.hhp", "wide.hhp", "bad.hhp"})
        paths.Add(In(name));
    LogCapture log;
    qbImportRun run;
    ASSERT_TRUE(ImportFilesIntoProject(*m_project, paths, nullptr, run));
    EXPECT_EQ(3, run.imported);
    tsDocument* content = FindContentFolder(*m_project);
    ASSERT_EQ(3u, content->GetChildren().size());
    EXPECT_EQ("Top", content->GetChildren()[0]->GetTitle());
    // The nested entries name the page that is already a section, so they add no sections below
    // it.
    EXPECT_TRUE(content->GetChildren()[0]->GetChildren().empty());
    EXPECT_EQ("Wide", content->GetChildren()[1]->GetTitle());
    EXPECT_TRUE(ProjectHolds("Wide words."));
    // One replacement character for the stray E9 and one for each of C0 and AF; the rest of the
    // label is kept.
    EXPECT_EQ(wxString::FromUTF8("Caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD"),
              content->GetChildren()[2]->GetTitle());
    // The last project's contents are the map; the deep one's entries all had level 6 at most.
    EXPECT_EQ(1u, NavMap().GetCount());
}

TEST_F(HTMLHelpImportTest, DeepContentsNestTheProjectNoDeeperThanTheLimit)
{
    // One topic per level, past the deepest the project tree takes.
    std::string lists;
    // Five levels more than the limit, so the last topics have to go somewhere other than one
    // level further down.
    const int levels = kMaxHelpContentsDepth + 5;
    for (int i = 0; i < levels; ++i) {
        const std::string name = "t" + std::to_string(i) + ".htm";
        WriteText(In(name), "<p>w</p>");
        lists += "<UL>" + Entry(name, name);
    }
    WriteText(In("guide.hhp"), "[FILES]\nguide.hhc\n");
    WriteText(In("guide.hhc"), Contents(lists));
    LogCapture log;
    EXPECT_EQ(1, Import().imported);
    int depth = 0;
    int sections = 0;
    // Walks down through the first child and adds up the children met on each level. Levels with
    // one section each and a last level with six would give kMaxHelpContentsDepth - 1 + 6, which
    // is levels: the topics past the limit are kept as siblings, not dropped.
    for (tsDocument* document = FindContentFolder(*m_project); !document->GetChildren().empty();) {
        ++depth;
        sections += int(document->GetChildren().size());
        document = document->GetChildren().front();
    }
    EXPECT_EQ(kMaxHelpContentsDepth, depth);
    EXPECT_EQ(levels, sections);
}

TEST_F(HTMLHelpImportTest, CancelInTheTopicsLeavesTheProjectAsItWas)
{
    WriteText(In("guide.hhp"), "[FILES]\nguide.hhc\n");
    WriteText(In("a.htm"), Page("A", "<p>A words.</p>"));
    WriteText(In("b.htm"), Page("B", "<p>B words.</p>"));
    WriteText(In("guide.hhc"), Contents("<UL>" + Entry("A", "a.htm") + Entry("B", "b.htm") + "</UL>"));
    wxTablesOfContent& tables = m_project->GetProjectData().m_tablesOfContents;
    if (tables.GetCount() == 0)
        tables.Add(wxTableOfContents());
    // Something for the import to lose: a finished import replaces the map, so "Kept" must still
    // be there after a cancelled one. It is added through the project's data because NavMap()
    // returns a const map. The modified flag is read only after this.
    tables.GetItem(0).GetNavMap().AddItem(ebNavMapItem(1, "Kept", "1"));
    const bool modified = m_project->IsModified();

    // Stops at the second topic of the contents, when the first has had its turn, so the test also
    // shows that nothing of "A" stays behind.
    StoppingNotifier notifier("b.htm");
    wxArrayString paths;
    paths.Add(In("guide.hhp"));
    qbImportRun run;
    LogCapture log;
    // Unlike a refusal, a cancel makes the call itself return false.
    EXPECT_FALSE(ImportFilesIntoProject(*m_project, paths, &notifier, run));
    EXPECT_TRUE(run.cancelled);
    EXPECT_TRUE(FindContentFolder(*m_project)->GetChildren().empty());
    ASSERT_EQ(1u, NavMap().GetCount());
    EXPECT_EQ("Kept", NavMap().GetItem(0).m_title);
    EXPECT_EQ(modified, m_project->IsModified());
}
