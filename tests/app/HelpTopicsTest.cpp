// The manual against the program: every help topic the program can ask for opens a page of the
// built help books with a title and text, and the books hold no page or link that leads nowhere.
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpdata.h>
#include <wx/regex.h>
#include <wx/sstream.h>
#include <wx/txtstrm.h>

#include <map>
#include <set>

namespace {

wxString BookFolder()
{
    return wxPathOnly(wxString::FromUTF8(quobe::test::BuiltProgramPath("app", "quobe"))) + wxT("/en_GB");
}

wxString ReadAll(const wxString& path)
{
    wxFFile file(path, wxT("rb"));
    wxString text;
    if (file.IsOpened())
        file.ReadAll(&text, wxConvUTF8);
    return text;
}

wxString ReadUrl(const wxString& url)
{
    wxFileSystem fs;
    // A local book is opened through its file URL, as the viewer does.
    const wxString location = url.StartsWith(wxT("/"))
                                  ? wxFileSystem::FileNameToURL(wxFileName(url.BeforeFirst(wxT('#')))) +
                                        wxT("#") + url.AfterFirst(wxT('#'))
                                  : url;
    std::unique_ptr<wxFSFile> file(fs.OpenFile(location));
    if (!file)
        return wxString();
    wxStringOutputStream out;
    file->GetStream()->Read(out);
    return out.GetString();
}

void EnsureArchiveHandler()
{
    static bool added = false;
    if (!added) {
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
        added = true;
    }
}

struct Books
{
    wxHtmlHelpData data;
    bool loaded = false;
};

Books& LoadedBooks()
{
    static Books books;
    if (!books.loaded) {
        EnsureArchiveHandler();
        books.loaded = books.data.AddBook(BookFolder() + wxT("/quobe.htb")) &&
                       books.data.AddBook(BookFolder() + wxT("/kb.htb"));
    }
    return books;
}

// Where the program asks for a topic: the patterns of its help calls, with the topic captured.
// Each names one way a window, dialog or message hands a topic to the help system.
const char* const HelpCallPatterns[] = {
    R"re(MakeHelpTopicLink\([^;]*,[[:space:]]*([0-9]+)\))re",
    R"re(SetHelpTip\([^;]*,[[:space:]]*([0-9]+)\);)re",
    R"re(\.AddTopic\(([0-9]+)\))re",
    R"re(SetHelpId\(([0-9]+)\))re",
    R"re([Hh]elpTopic[[:space:]]*=[[:space:]]*([0-9]+);)re",
    R"re(m_helpTopics\.Add\(([0-9]+)\))re",
    R"re(\{wxTRANSLATE\("[^"]*"\),[[:space:]]*([0-9]{4}),)re",
    R"re(ShowHelpTopic\((wxT\()?"([^"]+)")re",
};

// The topics of the program's code, read from its sources as they are.
std::set<wxString> TopicsAskedForByTheCode(std::map<wxString, wxString>& where)
{
    std::set<wxString> topics;
    wxArrayString files;
    for (const char* folder : {"app", "mainframe", "build", "tools", "import", "documents", "project",
                               "richtextutils", "framework", "ui", "formats"})
        wxDir::GetAllFiles(quobe::test::SourceDir() + wxT("/") + folder, &files, wxT("*.cpp"));
    for (const char* pattern : HelpCallPatterns) {
        wxRegEx regex(wxString::FromUTF8(pattern), wxRE_ADVANCED);
        EXPECT_TRUE(regex.IsValid()) << pattern;
        for (const wxString& file : files) {
            wxString text = ReadAll(file);
            while (regex.Matches(text)) {
                size_t start = 0, length = 0;
                regex.GetMatch(&start, &length, 0);
                const wxString topic = regex.GetMatch(text, regex.GetMatchCount() - 1);
                if (!topic.empty()) {
                    topics.insert(topic);
                    where[topic] = wxFileName(file).GetFullName();
                }
                text = text.Mid(start + length);
            }
        }
    }
    return topics;
}

// The topics the program gives its dialogs, pages and messages when it starts and as it runs,
// beyond those the scan above finds: the formatting pages, the tables, the finder, the rich-text
// dialogs and the knowledge base.
const char* const GivenTopics[] = {
    "1000", "1002", "1003", "1005", "1007", "1008", "1010", "1012", "1017", "1026", "1031", "1033",
    "1037", "1038", "1043", "1045", "1046", "1058", "1060", "1061", "1063", "1064", "1068", "1071",
    "1072", "1074", "1075", "1082", "1093", "1104", "1108", "1126", "1127", "1130", "1135", "1136",
    "1157", "1158", "1162", "1163", "1164", "1165", "1167", "1181", "1182", "1183", "1184", "1185", "1186", "1187", "1188", "1189", "1190",
    "1191", "1192", "1193", "1194", "1195", "1196", "1197", "1198", "1199", "1200", "1201", "1203",
    "1204", "1205", "1211", "1214", "1215", "1217", "1218", "1219", "1220", "1222", "1224", "1226",
    "1227", "1228", "1229", "1230", "1239", "1241", "1242", "1243", "1244", "1245", "1247", "1248", "1252", "1253", "1254", "1256", "1282", "5028", "5052",
    "KB0029", "KB0267", "New document dialog",
};

wxString PageOf(const wxString& topic)
{
    Books& books = LoadedBooks();
    long number = 0;
    if (topic.ToLong(&number))
        return books.data.FindPageById(static_cast<int>(number));
    return books.data.FindPageByName(topic);
}

wxString TextOf(const wxString& html)
{
    wxString text = html;
    wxRegEx tags(wxT("<[^>]*>"), wxRE_ADVANCED);
    tags.ReplaceAll(&text, wxT(" "));
    return text;
}

} // namespace

TEST(HelpTopics, BothBooksAreBuiltAndLoad)
{
    ASSERT_TRUE(wxFileName::FileExists(BookFolder() + wxT("/quobe.htb"))) << BookFolder();
    ASSERT_TRUE(LoadedBooks().loaded);
    EXPECT_EQ(2u, LoadedBooks().data.GetBookRecArray().size());
}

TEST(HelpTopics, EveryTopicTheProgramAsksForOpensAPageWithTitleAndText)
{
    ASSERT_TRUE(LoadedBooks().loaded);
    std::map<wxString, wxString> where;
    std::set<wxString> topics = TopicsAskedForByTheCode(where);
    // The scan must see the program's calls; an empty set would pass for the wrong reason.
    ASSERT_TRUE(topics.count(wxT("1008"))) << "MakeHelpTopicLink calls not found";
    ASSERT_TRUE(topics.count(wxT("1224"))) << "dialog help topics not found";
    ASSERT_TRUE(topics.count(wxT("KB0029"))) << "named topics not found";
    for (const char* given : GivenTopics)
        topics.insert(wxString::FromUTF8(given));

    for (const wxString& topic : topics) {
        SCOPED_TRACE(std::string(topic.utf8_str()) + " (" + std::string(where[topic].utf8_str()) + ")");
        const wxString url = PageOf(topic);
        EXPECT_FALSE(url.empty()) << "no page for the topic";
        if (url.empty())
            continue;
        // The page inside the book, without the place on it.
        const wxString page = url.BeforeFirst(wxT('#')) + wxT("#") + url.AfterFirst(wxT('#')).BeforeFirst(wxT('#'));
        const wxString anchor = url.AfterFirst(wxT('#')).AfterFirst(wxT('#'));
        const wxString html = ReadUrl(page);
        ASSERT_FALSE(html.empty()) << url;
        wxRegEx title(wxT("<title>([^<]+)</title>"), wxRE_ADVANCED | wxRE_ICASE);
        ASSERT_TRUE(title.Matches(html)) << url;
        EXPECT_FALSE(title.GetMatch(html, 1).Trim().empty()) << url;
        EXPECT_GT(TextOf(html).Trim().Trim(false).length(), 200u) << url;
        if (!anchor.empty()) {
            EXPECT_TRUE(html.Contains(wxT("<a name=\"") + anchor + wxT("\"></a>"))) << url;
        }
    }
}

TEST(HelpTopics, NoTopicNumberLeadsToTwoPlaces)
{
    ASSERT_TRUE(LoadedBooks().loaded);
    std::map<int, wxString> seen;
    const wxHtmlHelpDataItems& contents = LoadedBooks().data.GetContentsArray();
    for (size_t i = 0; i < contents.size(); ++i) {
        const wxHtmlHelpDataItem& item = contents[i];
        if (item.id <= 0)
            continue;
        const wxString target = item.GetFullPath();
        auto found = seen.find(item.id);
        if (found != seen.end())
            EXPECT_EQ(found->second, target) << item.id;
        else
            seen[item.id] = target;
    }
    EXPECT_GT(seen.size(), 50u);
}

// A link between pages of a book that names a page or an anchor the book lacks is a dead end for
// the reader.
TEST(HelpTopics, EveryLinkInTheManualsLeadsToAPageAndPlaceThatExist)
{
    ASSERT_TRUE(LoadedBooks().loaded);
    for (const char* book : {"quobe", "kb"}) {
        const wxString source = quobe::test::SourceDir() + wxT("/help/en_GB/") + book;
        wxArrayString pages;
        wxDir::GetAllFiles(source, &pages, wxT("*.htm"));
        ASSERT_FALSE(pages.empty()) << source;
        for (const wxString& page : pages) {
            wxString html = ReadAll(page);
            wxRegEx link(wxT("<a href=\"([^\"#]*)(#[^\"]*)?\""), wxRE_ADVANCED);
            while (link.Matches(html)) {
                size_t start = 0, length = 0;
                link.GetMatch(&start, &length, 0);
                const wxString file = link.GetMatch(html, 1);
                const wxString anchor = link.GetMatch(html, 2);
                const wxString target = source + wxT("/") + (file.empty() ? wxFileName(page).GetFullName() : file);
                EXPECT_TRUE(wxFileName::FileExists(target)) << page << " -> " << file;
                if (!anchor.empty() && wxFileName::FileExists(target))
                    EXPECT_TRUE(ReadAll(target).Contains(wxT("<a name=\"") + anchor.Mid(1) + wxT("\"")))
                        << page << " -> " << file << anchor;
                html = html.Mid(start + length);
            }
        }
    }
}

// The index finds a page by a word a writer would look for.
TEST(HelpTopics, IndexAndContentsFindPagesByName)
{
    ASSERT_TRUE(LoadedBooks().loaded);
    const struct
    {
        const char* name;
        const char* page;
    } cases[] = {
        {"footnote", "footnotes.htm"},
        {"Working with footnotes and endnotes", "footnotes.htm"},
        {"bookmark", "bookmarks.htm"},
        {"Keyboard shortcuts", "shortcuts.htm"},
        {"cloud", "KB0029.htm"},
        {"New document dialog", "newdocument.htm"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(LoadedBooks().data.FindPageByName(wxString::FromUTF8(c.name)).Contains(c.page)) << c.name;
}
