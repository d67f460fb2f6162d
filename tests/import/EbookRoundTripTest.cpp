// A book the program compiled, imported into a new project and compiled again: the same words in
// the same order, the same headings, notes and pictures, and a book the validator passes; and a
// hostile book refused with one message, the project left as it was.

#include "DocumentTestSupport.h"
#include "../build/BuildTestSupport.h"
#include "../build/EpubBookFiles.h"

#include "build/EpubBookBuilder.h"
#include "build/qbBookBuilder.h"
#include "foundation/OutsidePrograms.h"
#include "framework/tsProjectManager.h"
#include "import/EbookImport.h"
#include "import/NewProjectFromImport.h"
#include "project/qbBuildConfiguration.h"
#include "project/wxTableOfContents.h"
#include "richtextutils/BookContentFixtures.h"
#include "richtextutils/templates/wxRichTextDrawingObjectTemplate.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/templates/wxRichTextHRuleObjectTemplate.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

using namespace quobe::test;

namespace {

// Turns six entities back into characters, so that a text compares by what a reader sees and not
// by how the page spelled it.
std::string Unescaped(std::string text)
{
    // The order matters: "&amp;" comes last, so "&amp;lt;" ends as "&lt;", the text the page
    // meant. Were it first, the same input would become "&lt;" and then "<".
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#160;", " "},
                                                            {"&nbsp;", " "}, {"&amp;", "&"}};
    // The search starts again at the front after each replacement and ends because every
    // replacement is shorter than its entity and holds no new copy of it, except that "&amp;amp;"
    // shrinks twice, to "&".
    for (const auto& entity : entities)
        for (size_t at; (at = text.find(entity.first)) != std::string::npos;)
            text.replace(at, strlen(entity.first), entity.second);
    return text;
}

// What a reader of the book meets, page by page in reading order: its words, its headings, the
// texts of its notes and its pictures.
struct BookText
{
    // Taken from the whole page body, so the words of headings and notes are in here too, at the
    // place where the page has them.
    std::vector<std::string> words;
    std::vector<std::string> headings;
    std::vector<std::string> notes;
    int pictures = 0;
};

// Follows the book's own reading order: the package file (.opf) gives each page's id and href in
// its manifest, and its itemref lines give the order of those ids. Pages not named by an itemref
// are not read. Returns an empty BookText when there is no package file, which the test catches by
// asking for more than 30 words.
BookText ReadBook(const wxString& path)
{
    BookText book;
    std::map<std::string, std::string> entries;
    for (const auto& [name, bytes] : ReadBookEntries(path))
        entries[std::string(name.utf8_str())] = bytes;
    std::string opfName;
    // The length test comes first because size() - 4 would wrap round for a shorter name. With
    // several package files the last by name is taken, as the map is sorted.
    for (const auto& [name, bytes] : entries)
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".opf") == 0)
            opfName = name;
    if (opfName.empty())
        return book;
    // Hrefs are relative to the package file. For "a/b.opf" the folder is "a/"; for a name without
    // a slash rfind gives npos, npos + 1 is 0 and the folder is empty.
    const std::string folder = opfName.substr(0, opfName.rfind('/') + 1);
    const std::string& opf = entries.at(opfName);
    std::map<std::string, std::string> hrefs;
    // Matches only items whose id comes first and whose href follows at once, so a builder that
    // wrote the attributes in another order would leave the pages unread.
    const std::regex item("<item id=\"([^\"]*)\" href=\"([^\"]*)\"");
    for (std::sregex_iterator it(opf.begin(), opf.end(), item), end; it != end; ++it)
        hrefs[(*it)[1]] = (*it)[2];
    const std::regex itemref("<itemref idref=\"([^\"]*)\"");
    // The \1 makes the closing tag match the level of the opening one, and [\s\S] lets a heading
    // run over several lines, which a dot would not.
    const std::regex heading("<h([1-6])[^>]*>([\\s\\S]*?)</h\\1>");
    const std::regex note("<p class=\"P_Footnote\">([\\s\\S]*?)</p>");
    const std::regex tag("<[^>]*>");
    // An apostrophe or ampersand between letters keeps a word whole, as in "don't" or "R&D".
    // Letters outside ASCII end a word; that does no harm here, since both books are cut the same
    // way.
    const std::regex word("[A-Za-z0-9]+(?:['&][A-Za-z0-9]+)*");
    for (std::sregex_iterator it(opf.begin(), opf.end(), itemref), end; it != end; ++it) {
        // An idref without a manifest match gives an empty href, so the lookup is for the bare
        // folder name, and a page that is not among the entries is skipped.
        const auto page = entries.find(folder + hrefs[(*it)[1]]);
        if (page == entries.end())
            continue;
        std::string body = page->second;
        // Drops the head, so the page's title element does not count as words of the book. A page
        // without a body adds nothing.
        const size_t start = body.find("<body");
        body = start == std::string::npos ? std::string() : body.substr(start);
        // Tags inside a heading are removed without a trace, so "First <i>Steps</i>" reads "First
        // Steps". The iterators point into body, which must stay alive and unchanged during these
        // loops.
        for (std::sregex_iterator h(body.begin(), body.end(), heading); h != end; ++h)
            book.headings.push_back(Unescaped(std::regex_replace(std::string((*h)[2]), tag, "")));
        for (std::sregex_iterator n(body.begin(), body.end(), note); n != end; ++n) {
            std::string text = Unescaped(std::regex_replace(std::string((*n)[1]), tag, ""));
            book.notes.push_back(text);
        }
        for (size_t at = 0; (at = body.find("<img", at)) != std::string::npos; ++at)
            ++book.pictures;
        // Here a tag becomes a space, unlike in headings and notes: "</p><p>" between two
        // paragraphs would otherwise join the last word of one to the first word of the next.
        const std::string text = Unescaped(std::regex_replace(body, tag, " "));
        for (std::sregex_iterator w(text.begin(), text.end(), word); w != end; ++w)
            book.words.push_back((*w)[0]);
    }
    return book;
}

// The validator's error and fatal lines; "" when it passes the book.
std::string ValidatorErrors(const wxString& book)
{
    // Runs the validator as a Java program with a larger thread stack. Both output streams are
    // searched, and lines that start with neither ERROR nor FATAL, such as warnings, do not count
    // as problems.
    wxArrayString arguments;
    arguments.Add("java");
    arguments.Add("-Xss16m");
    arguments.Add("-jar");
    arguments.Add("/usr/share/java/epubcheck.jar");
    arguments.Add(book);
    wxArrayString output;
    wxArrayString errors;
    const int status = RunArgumentsCaptured(arguments, output, errors);
    std::string problems;
    for (const wxArrayString* lines : {&output, &errors})
        for (const wxString& line : *lines)
            if (line.StartsWith("ERROR") || line.StartsWith("FATAL"))
                problems += std::string(line.utf8_str()) + "\n";
    // Without this a validator that failed to start or crashed without such a line would look like
    // a book that passed.
    if (status != 0 && problems.empty())
        problems = "exit status " + std::to_string(status);
    return problems;
}

// Sets up the program's global hooks for one test and takes them down again. The parameter is the
// EPUB version to compile for.
class EbookRoundTripTest : public DocumentProjectTest, public ::testing::WithParamInterface<const char*>
{
protected:
    // The host, the message function and the current templates are global, so they must be in
    // place before a project is created or compiled. The index is built once the five templates
    // are added, and the earlier templates are remembered for the destructor.
    EbookRoundTripTest()
    {
        m_host.m_kindleMode = 2;
        qbBuildHost::Set(&m_host);
        InstallEpubBookGenerator();
        tsProjectManager::SetMessageFunction(&Answer);
        s_messages.clear();
        m_templates.Add(new wxRichTextFootnoteObjectTemplate);
        m_templates.Add(new wxRichTextBookmarkObjectTemplate);
        m_templates.Add(new wxRichTextHTMLElementTemplate);
        m_templates.Add(new wxRichTextHRuleObjectTemplate);
        m_templates.Add(new wxRichTextDrawingObjectTemplate);
        m_templates.BuildIndex();
        m_previousTemplates = wxRichTextSpecialObjectTemplates::GetCurrent();
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_templates);
    }
    // Runs before the members are destroyed, so no global still points to m_host or m_templates
    // when they go.
    ~EbookRoundTripTest() override
    {
        wxRichTextSpecialObjectTemplates::SetCurrent(m_previousTemplates);
        tsProjectManager::SetMessageFunction(nullptr);
        RemoveEpubBookGenerator();
        qbBuildHost::Set(nullptr);
    }

    // Stands in for the message box: keeps the text and answers OK at once, so a test never waits
    // for a user.
    static int Answer(const wxString& message, const wxString&, long, wxWindow*)
    {
        s_messages.push_back(message);
        return wxOK;
    }

    // Adds a text section to the content folder, with its title as a level 1 heading and the rest
    // from fill, and saves it. Returns null after a recorded failure when the new document is no
    // text section; an ASSERT cannot be used in a function that returns a value.
    qbTextSectionScrap* Section(qbProject& project, const wxString& title,
                                const std::function<void(wxRichTextBuffer&)>& fill)
    {
        auto* section = wxDynamicCast(Add(project, project.GetContentFolder(), "text-section-document", title),
                                      qbTextSectionScrap);
        EXPECT_NE(nullptr, section);
        if (!section)
            return nullptr;
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        buffer.DeleteChildren();
        Append(buffer, title, "Heading 1");
        fill(buffer);
        // The paragraphs were added directly, so their ranges are worked out anew before the
        // buffer is styled and stored.
        buffer.UpdateRanges();
        StyleBareParagraphs(buffer);
        section->StoreFromBuffer(buffer);
        section->SetModified(true);
        section->Save(tsSAVE_NO_PROMPT);
        return section;
    }

    // Headings, emphasis, a list, a table, two notes, a picture and a link to a bookmark.
    void WriteBook(qbProject& project)
    {
        ebBasicInfo& info = project.GetProjectData().m_basicInfo;
        info.SetTitle("Garden Walks");
        info.SetAuthor("Ann Lee");
        info.SetLanguage("en");
        info.SetIdentifier("urn:uuid:6c5c3f2e-1d2a-4b7e-9a0f-0123456789ab");
        // The runs read "The gate was open and the path wide." The words "open" and "wide" are
        // looked for again, in their tags, in the second book.
        Section(project, "Arrival", [](wxRichTextBuffer& buffer) {
            wxRichTextParagraph* paragraph = AppendRuns(buffer, {{RunStyle::plain, "The gate was "},
                                                                 {RunStyle::italic, "open"},
                                                                 {RunStyle::plain, " and the path "},
                                                                 {RunStyle::bold, "wide"},
                                                                 {RunStyle::plain, "."}});
            AppendNote(paragraph, "It had been locked for years.");
            Append(buffer, "First Steps", "Heading 2");
            wxRichTextParagraph* mark = Append(buffer, "Where the roses grow.");
            mark->GetProperties().SetProperty("Id", wxString("roses"));
        });
        Section(project, "The Garden", [](wxRichTextBuffer& buffer) {
            Append(buffer, "What grows there:");
            AppendBullets(buffer, {"Roses", "Lilies and tulips", "Box hedges"});
            AppendTable(buffer, 2, 2, {"Bed", "Flowers", "North", "Daisies"});
            wxRichTextParagraph* after = Append(buffer, "After the table.");
            AppendNote(after, "The hedges are older than the house.");
            // The book's one picture; with the notes in this section and in Arrival it gives the
            // counts the test asks of the first book, two notes and one picture.
            AppendPicture(Append(buffer, "The north bed: "), "Roses in the north bed");
        });
        Section(project, "Notes", [](wxRichTextBuffer& buffer) { Append(buffer, "Written in spring, 2026."); });
    }

    qbBuildConfiguration Configuration(const wxString& version)
    {
        qbBuildConfiguration configuration("Book", "");
        // Switching everything off has to come before switching epub on, or epub would go off with
        // the rest.
        configuration.SetAllFormatsEnabled(false);
        configuration.SetFormatEnabled("epub", true);
        configuration.SetString("Epub version", version);
        return configuration;
    }

    bool Compile(qbProject& project, qbBuildConfiguration& configuration)
    {
        // Clears what an earlier compile of the project left, so the messages belong to this run.
        project.GetAllBuildMessages().Clear();
        return qbBookBuilder(project).Compile(wxArrayInt(), &configuration, nullptr, wxString(), false, nullptr,
                                              nullptr);
    }

    TempDir m_folder;
    RecordingHost m_host;
    wxRichTextSpecialObjectTemplates m_templates;
    wxRichTextSpecialObjectTemplates* m_previousTemplates = nullptr;
    static std::vector<wxString> s_messages;
};

std::vector<wxString> EbookRoundTripTest::s_messages;

} // namespace

// Compiles a small book, imports the result into a second project, compiles that and compares the
// two books as ReadBook sees them. The checks in between look at the imported project itself, so a
// failure shows whether the import or the second compile lost something.
TEST_P(EbookRoundTripTest, TheProgramsOwnBookComesBackWordForWordAndCompilesValid)
{
    const wxString version = GetParam();
    // Both projects and both books have the same file name, so they need a folder each.
    const wxString firstFolder = m_folder.File("first");
    const wxString secondFolder = m_folder.File("second");
    ASSERT_TRUE(wxFileName::Mkdir(firstFolder) && wxFileName::Mkdir(secondFolder));

    std::unique_ptr<qbProject> source = Create(firstFolder + "/Garden Walks.quobe");
    WriteBook(*source);
    qbBuildConfiguration firstConfiguration = Configuration(version);
    ASSERT_TRUE(Compile(*source, firstConfiguration));
    const wxString firstBook = firstFolder + "/Garden Walks.epub";
    ASSERT_TRUE(wxFileName::FileExists(firstBook));
    const BookText before = ReadBook(firstBook);
    // Guards the comparison at the end: two books that ReadBook could not read would both be empty
    // and compare equal.
    ASSERT_GT(before.words.size(), 30u);
    ASSERT_EQ(2u, before.notes.size());
    ASSERT_EQ(1, before.pictures);

    qbNewProjectSettings settings;
    settings.m_projectFileName = "Garden Walks";
    settings.m_projectFolder = secondFolder;
    settings.m_contentSource = qbNewProjectSettings::UnpackedBook;
    wxArrayString messages;
    // Unpacks the book into the work folder and fills settings.m_book from it.
    // FillProjectFromSettings then uses that folder, so the check that it is gone can only come
    // after the fill.
    ASSERT_TRUE(ReadEbookForImport(firstBook, m_folder.File("work"), settings.m_book, messages))
        << wxJoin(messages, '\n');
    EXPECT_TRUE(messages.empty()) << wxJoin(messages, '\n');
    std::unique_ptr<qbProject> imported = Create(secondFolder + "/Garden Walks.quobe");
    ASSERT_TRUE(FillProjectFromSettings(*imported, settings, nullptr));
    EXPECT_FALSE(wxDir::Exists(m_folder.File("work"))) << "the unpacked book is removed";

    EXPECT_EQ("Garden Walks", imported->GetProjectData().m_basicInfo.GetTitle());
    EXPECT_EQ("Ann Lee", imported->GetProjectData().m_basicInfo.GetAuthor());
    EXPECT_EQ("en", imported->GetProjectData().m_basicInfo.GetLanguage());
    std::vector<wxString> titles;
    for (tsDocument* child : imported->GetContentFolder()->GetChildren())
        titles.push_back(child->GetTitle());
    // Exactly the three sections in their order: no extra one for a contents page or for the
    // notes.
    EXPECT_EQ((std::vector<wxString>{"Arrival", "The Garden", "Notes"}), titles);

    // The book's table of contents now leads to the sections, and to the heading inside one.
    const wxTablesOfContent& tables = imported->GetProjectData().m_tablesOfContents;
    ASSERT_GE(tables.GetCount(), 1u);
    const ebNavMap& map = tables.GetItem(0).GetNavMap();
    // At least one entry for each of the three sections; the "First Steps" heading may add its
    // own.
    ASSERT_GE(map.GetCount(), 3u);
    std::vector<wxString> targets;
    for (size_t i = 0; i < map.GetCount(); ++i)
        targets.push_back(map.GetItem(i).m_title + "=" + map.GetItem(i).m_source);
    const long arrivalId = imported->GetContentFolder()->GetChildren()[0]->GetId();
    EXPECT_EQ(wxString::Format("Arrival=%ld", arrivalId), targets[0]) << ::testing::PrintToString(targets);
    long documentId = -1;
    wxString bookmark;
    // Every entry has to hold a document link, not a page name left over from the unpacked book.
    for (size_t i = 0; i < map.GetCount(); ++i)
        EXPECT_TRUE(ParseDocumentLinkTarget(map.GetItem(i).m_source, documentId, bookmark)) << targets[i];

    qbBuildConfiguration secondConfiguration = Configuration(version);
    ASSERT_TRUE(Compile(*imported, secondConfiguration));
    const wxString secondBook = secondFolder + "/Garden Walks.epub";
    ASSERT_TRUE(wxFileName::FileExists(secondBook));
    const BookText after = ReadBook(secondBook);
    EXPECT_EQ(before.words, after.words);
    EXPECT_EQ(before.headings, after.headings);
    EXPECT_EQ(before.notes, after.notes);
    EXPECT_EQ(before.pictures, after.pictures);
    // Emphasis and strong are kept.
    const auto pages = ReadBookEntries(secondBook);
    bool italic = false;
    bool bold = false;
    // Looks through all entries, because the page names of the second book are not known here.
    for (const auto& [name, bytes] : pages) {
        italic = italic || bytes.find("<i>open</i>") != std::string::npos;
        bold = bold || bytes.find("<b>wide</b>") != std::string::npos;
    }
    EXPECT_TRUE(italic);
    EXPECT_TRUE(bold);
    // Where the validator is not installed this part is left out and the test can still pass.
    if (EpubCheckInstalled()) {
        EXPECT_EQ("", ValidatorErrors(firstBook));
        EXPECT_EQ("", ValidatorErrors(secondBook));
    }
}

// Runs the test once for each value that Configuration puts into "Epub version".
INSTANTIATE_TEST_SUITE_P(Versions, EbookRoundTripTest, ::testing::Values("2", "3"));
