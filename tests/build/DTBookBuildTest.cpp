// The DAISY DTBook format from a project: the book's sections compiled through the format
// dispatcher into one DTBook document with its pictures in a folder beside the project, compared
// byte for byte with the checked-in copy (set QUOBE_WRITE_FIXTURES=1 to rewrite it after a
// deliberate change, then read it before committing) and read back by xmllint.

#include "BuildTestSupport.h"
#include "ProjectWords.h"
#include "RecordedSections.h"
#include "EpubTestBook.h"
#include "build/DTBookGenerator.h"
#include "build/qbBookBuilder.h"
#include "documents/qbTextSectionScrap.h"
#include "formats/SafeXmlDocument.h"
#include "foundation/OutsidePrograms.h"
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/qbBuildConfiguration.h"
#include "project/wxSMILFile.h"
#include "richtextutils/BookContentFixtures.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "support/TestSupport.h"
#include "testbook/TestBook.h"
#include "support/ZipFiles.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

using namespace quobe::test;

class DTBookBuildTest : public InMemoryProjectTest
{
protected:
    DTBookBuildTest() : m_configuration("Book", "")
    {
        m_project.EnsureRootFolders();
        m_project.SetFilename(m_folder + "/Garden Walks.quobe");
        ebBasicInfo& info = m_project.GetProjectData().m_basicInfo;
        info.SetTitle("Garden Walks & Paths");
        info.SetAuthor("Ann Lee");
        info.SetLanguage("en");
        info.SetPublisher("Hill \"Press\"");
        info.SetIdentifier("urn:uuid:6c5c3f2e-1d2a-4b7e-9a0f-0123456789ab");
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("dtb", true);
        qbBuildHost::Set(&m_host);
        InstallDTBookGenerator();
        tsProjectManager::SetMessageFunction(&Answer);
        m_templates.Add(new wxRichTextFootnoteObjectTemplate);
        m_templates.Add(new wxRichTextBookmarkObjectTemplate);
        m_templates.BuildIndex();
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_templates);
    }
    ~DTBookBuildTest() override
    {
        wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
        tsProjectManager::SetMessageFunction(nullptr);
        RemoveDTBookGenerator();
        qbBuildHost::Set(nullptr);
    }

    static int Answer(const wxString&, const wxString&, long, wxWindow*) { return wxOK; }

    qbTextSectionScrap* Store(const wxString& title, const wxString& guideType,
                              const std::function<void(wxRichTextBuffer&)>& fill)
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        section->SetLoaded(true);
        section->GetProperties().m_guideType = guideType;
        wxRichTextBuffer buffer;
        wxRichTextAttr heading;
        heading.SetParagraphStyleName("Heading 1");
        buffer.AddParagraph(title, &heading);
        fill(buffer);
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
        return section;
    }

    // Headings, emphasis, a two-level list, a table, two footnotes, a picture and a link to a
    // bookmark in another section; a title page before the text and an appendix after it.
    void SmallBook()
    {
        Store("Title Page", "title-page",
              [](wxRichTextBuffer& buffer) { Append(buffer, "A book of walks."); });
        qbTextSectionScrap* arrival = Store("Arrival", "text", [](wxRichTextBuffer& buffer) {
            wxRichTextParagraph* paragraph = AppendRuns(buffer, {{RunStyle::plain, "The gate was "},
                                                                 {RunStyle::italic, "open"},
                                                                 {RunStyle::plain, " and the path "},
                                                                 {RunStyle::bold, "wide"},
                                                                 {RunStyle::plain, " <here> & there."}});
            AppendNote(paragraph, "It had been locked for years.");
            Append(buffer, "The Roses", "Heading 2");
            wxRichTextParagraph* mark = Append(buffer, "Where the roses grow.");
            mark->GetProperties().SetProperty("Id", wxString("roses"));
        });
        Store("The Garden", "", [](wxRichTextBuffer& buffer) {
            buffer.AddParagraph("What grows there:");
            AppendBullets(buffer, {"Roses", "Lilies"});
            AppendInnerBullet(buffer, "White lilies");
            AppendBullets(buffer, {"Box hedges"});
            AppendTable(buffer, 2, 2, {"Bed", "Flowers", "North", "Roses"});
            wxRichTextParagraph* after = Append(buffer, "After the table.");
            AppendNote(after, "The hedges are older than the house.");
            AppendPicture(Append(buffer, "The north bed: "), "Roses in the north bed");
        });
        const long arrivalId = arrival->GetId();
        Store("Notes", "appendix", [arrivalId](wxRichTextBuffer& buffer) {
            AppendLinkBack(buffer, arrivalId, "roses");
        });
    }

    bool Compile()
    {
        return qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), false,
                                                nullptr, nullptr);
    }

    wxString BookFolder() const { return m_folder + "/DTB-Garden Walks"; }
    wxString DocumentPath() const { return BookFolder() + "/Garden Walks.xml"; }

    std::vector<wxString> Messages()
    {
        std::vector<wxString> texts;
        ebEpubErrors& messages = m_project.GetAllBuildMessages();
        for (size_t i = 0; i < messages.GetCount(); ++i)
            texts.push_back(messages.Item(i).GetText());
        return texts;
    }

    TempDir m_tempFolder;
    const wxString m_folder = m_tempFolder.Path();
    qbBuildConfiguration m_configuration;
    RecordingHost m_host;
    wxRichTextSpecialObjectTemplates m_templates;
};

std::string Text(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// xmllint's verdict on the file's well-formedness, without the network: empty when it has nothing
// to say.
std::string Lint(const wxString& path)
{
    wxArrayString output, errors;
    wxArrayString command;
    command.Add("xmllint");
    command.Add("--noout");
    command.Add("--nonet");
    command.Add(path);
    const int code = RunArgumentsCaptured(command, output, errors);
    std::string text = code == 0 ? std::string() : "exit " + std::to_string(code) + "\n";
    for (const wxString& line : errors)
        text += line.ToStdString() + "\n";
    return text;
}

} // namespace

// The large test book: every word of the project reaches the document once, in reading order,
// each section's notes after its text; and the large document is well-formed.
TEST_F(DTBookBuildTest, EveryWordOfTheTestBookArrivesOnceInOrder)
{
    quobe::bench::MakeTestBook(m_project, 200);
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    std::vector<wxString> expected;
    for (tsDocument* document : m_project.GetContentFolder()->GetChildren()) {
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        ASSERT_TRUE(section);
        const std::vector<wxString> words = SectionWords(*section);
        expected.insert(expected.end(), words.begin(), words.end());
    }
    const std::vector<wxString> actual = MarkupWords(Text(ReadBytes(DocumentPath())), "<book", "<sup>", "</sup>");
    ASSERT_GT(expected.size(), 100000u);
    ExpectSameWords(expected, actual);
    if (FindProgramInPath("xmllint").empty())
        GTEST_SKIP() << "xmllint is not installed (Debian package libxml2-utils)";
    EXPECT_EQ("", Lint(DocumentPath()));
}

TEST_F(DTBookBuildTest, SmallBookGivesTheCheckedInDocumentTwiceAndXmllintReadsIt)
{
    ScopedBuildEpoch epoch;
    SmallBook();
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages()) << ::testing::PrintToString(m_host.m_log);
    const std::vector<unsigned char> first = ReadBytes(DocumentPath());
    ASSERT_FALSE(first.empty());
    const wxString fixture = DataPath("dtbook/Garden Walks.xml");
    if (std::getenv("QUOBE_WRITE_FIXTURES")) {
        wxFileName::Mkdir(wxFileName(fixture).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(WriteBytes(fixture, first));
    }
    EXPECT_EQ(Text(ReadBytes(fixture)), Text(first));

    ASSERT_TRUE(Compile());
    EXPECT_EQ(Text(first), Text(ReadBytes(DocumentPath()))) << "a second build";

    if (FindProgramInPath("xmllint").empty())
        GTEST_SKIP() << "xmllint is not installed (Debian package libxml2-utils)";
    EXPECT_EQ("", Lint(DocumentPath()));
}

// DTBook has no style or class attributes, and every link inside the document leads to an id in it.
TEST_F(DTBookBuildTest, TheDocumentHasNoPresentationAttributesAndItsLinksResolve)
{
    SmallBook();
    // Pictures are files beside the document even where the configuration embeds them in pages.
    m_configuration.SetBool("Inline images", true);
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    const std::string text = Text(ReadBytes(DocumentPath()));
    EXPECT_EQ(std::string::npos, text.find(" style=")) << text;
    EXPECT_EQ(std::string::npos, text.find(" class=")) << text;
    size_t links = 0;
    // Links inside the text; the style sheet named in the prolog is looked at with the book's files.
    for (size_t at = text.find("href=\"", text.find("<book")); at != std::string::npos;
         at = text.find("href=\"", at + 1)) {
        const size_t start = at + 6;
        const std::string target = text.substr(start, text.find('"', start) - start);
        ASSERT_EQ('#', target[0]) << target;
        EXPECT_NE(std::string::npos, text.find("id=\"" + target.substr(1) + "\"")) << target;
        ++links;
    }
    EXPECT_EQ(5u, links);
    // The picture lies beside the document.
    const size_t source = text.find("src=\"");
    ASSERT_NE(std::string::npos, source);
    const std::string picture = text.substr(source + 5, text.find('"', source + 5) - source - 5);
    EXPECT_EQ(std::string::npos, picture.find('/')) << picture;
    EXPECT_TRUE(wxFileName::FileExists(BookFolder() + "/" + picture)) << picture;
}

// Sections whose properties leave out the format, or whose tags the configuration filters out,
// are not in the book.
TEST_F(DTBookBuildTest, SectionsLeftOutOfTheFormatOrByTagAreNotInTheBook)
{
    Store("Kept", "text", [](wxRichTextBuffer& buffer) { Append(buffer, "Stays in."); });
    Store("Not for talking books", "text", [](wxRichTextBuffer& buffer) { Append(buffer, "Gone one."); })
        ->GetProperties()
        .m_excludedFormats.Add("DAISY");
    Store("Draft", "text", [](wxRichTextBuffer& buffer) { Append(buffer, "Gone two."); })
        ->GetProperties()
        .m_sectionTags = "draft";
    m_configuration.SetString("Exclude sections matching tags", "draft");
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    const std::string text = Text(ReadBytes(DocumentPath()));
    EXPECT_NE(std::string::npos, text.find("Stays in.")) << text;
    EXPECT_EQ(std::string::npos, text.find("Gone")) << text;
}

// A cancelled build leaves the folder of the build before exactly as it was, and no staging folder.
TEST_F(DTBookBuildTest, ACancelledBuildKeepsThePreviousBook)
{
    SmallBook();
    ASSERT_TRUE(Compile());
    wxArrayString files;
    wxDir::GetAllFiles(BookFolder(), &files);
    files.Sort();
    std::vector<std::vector<unsigned char>> before;
    for (const wxString& file : files)
        before.push_back(ReadBytes(file));
    for (int cancelAt : {3, 5, 6}) {
        SCOPED_TRACE(cancelAt);
        CancellingNotifier progress(cancelAt);
        m_host.m_log.clear();
        EXPECT_FALSE(qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(),
                                                      false, nullptr, &progress));
        // The build got as far as the format and stopped there.
        ASSERT_LE(3u, m_host.m_log.size());
        EXPECT_EQ((std::vector<wxString>{"Building DTB file at " + m_folder + "/Garden Walks.dtb...",
                                         "*** Cancelled by the user.", "*** Build failed. [raised]"}),
                  std::vector<wxString>(m_host.m_log.end() - 3, m_host.m_log.end()));
        wxArrayString after;
        wxDir::GetAllFiles(BookFolder(), &after);
        after.Sort();
        ASSERT_EQ(files, after);
        for (size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(before[i], ReadBytes(files[i])) << files[i];
        wxArrayString left;
        wxDir::GetAllFiles(m_folder, &left, ".DTB-*", wxDIR_DIRS | wxDIR_HIDDEN);
        EXPECT_TRUE(left.IsEmpty()) << left[0];
    }
}

// The compile rebuilds the contents page before the DTBook is written: the page that still listed
// an old heading lists the headings of the book, in order, each a link to its place in the book.
TEST_F(DTBookBuildTest, TheContentsPageOfTheBookIsTheRebuiltOne)
{
    qbTextSectionScrap* stale =
        Store("Contents", "toc", [](wxRichTextBuffer& buffer) { Append(buffer, "Old Heading"); });
    RebuildSpecialPagesOnCompile(m_project, *stale, false);
    SmallBook();
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    const std::string text = Text(ReadBytes(DocumentPath()));
    EXPECT_EQ(std::string::npos, text.find("Old Heading")) << text;
    size_t at = text.find(">Contents<");
    ASSERT_NE(std::string::npos, at) << text;
    for (const char* heading : {">Arrival</a>", ">The Roses</a>", ">The Garden</a>", ">Notes</a>"}) {
        at = text.find(heading, at);
        ASSERT_NE(std::string::npos, at) << heading << "\n" << text;
    }
    for (size_t link = text.find("href=\"", text.find("<book")); link != std::string::npos;
         link = text.find("href=\"", link + 1)) {
        const size_t start = link + 6;
        const std::string target = text.substr(start, text.find('"', start) - start);
        ASSERT_EQ('#', target[0]) << target;
        EXPECT_NE(std::string::npos, text.find("id=\"" + target.substr(1) + "\"")) << target;
    }
}

namespace {

// A reference inside a file of the talking book: the file's name, the element and its value.
struct BookReference
{
    wxString file;
    SafeXmlNode* element;
    wxString value;
};

// The talking book's XML files read once, with the ids each one defines.
class TalkingBook
{
public:
    explicit TalkingBook(const wxString& folder) : m_folder(folder)
    {
        wxArrayString files;
        wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES);
        for (const wxString& path : files) {
            const wxString name = wxFileName(path).GetFullName();
            m_files.insert(name);
            const wxString extension = wxFileName(path).GetExt();
            if (extension != "xml" && extension != "smil" && extension != "ncx" && extension != "opf")
                continue;
            auto document = std::make_unique<SafeXmlDocument>();
            if (!document->LoadFile(path)) {
                m_unreadable.push_back(name);
                continue;
            }
            Visit(document->GetRoot(), [&](SafeXmlNode* node) {
                if (node->HasAttribute("id"))
                    m_ids[name].insert(node->GetAttribute("id"));
            });
            m_documents[name] = std::move(document);
        }
    }

    static void Visit(SafeXmlNode* node, const std::function<void(SafeXmlNode*)>& visit)
    {
        for (; node; node = node->GetNext()) {
            if (!node->IsElement())
                continue;
            visit(node);
            Visit(node->GetFirstChild(), visit);
        }
    }

    // Every value of the attribute on elements of that name ("*": any) in the files of that extension.
    std::vector<BookReference> References(const wxString& extension, const wxString& element,
                                          const wxString& attribute) const
    {
        std::vector<BookReference> found;
        for (const auto& [name, document] : m_documents) {
            if (wxFileName(name).GetExt() != extension)
                continue;
            Visit(document->GetRoot(), [&](SafeXmlNode* node) {
                if ((element == "*" || node->GetName() == element) && node->HasAttribute(attribute))
                    found.push_back({name, node, node->GetAttribute(attribute)});
            });
        }
        return found;
    }

    bool HasFile(const wxString& name) const { return m_files.count(name) > 0; }
    bool HasId(const wxString& file, const wxString& id) const
    {
        const auto ids = m_ids.find(file);
        return ids != m_ids.end() && ids->second.count(id) > 0;
    }
    SafeXmlNode* Root(const wxString& file) const
    {
        const auto document = m_documents.find(file);
        return document == m_documents.end() ? nullptr : document->second->GetRoot();
    }

    wxString m_folder;
    std::set<wxString> m_files;
    std::vector<wxString> m_unreadable;
    std::map<wxString, std::unique_ptr<SafeXmlDocument>> m_documents;
    std::map<wxString, std::set<wxString>> m_ids;
};

// A relative URI as the file name it names.
wxString Unescaped(wxString uri)
{
    uri.Replace("%20", " ");
    uri.Replace("%25", "%");
    return uri;
}

double ClockSeconds(const wxString& clock)
{
    const wxArrayString parts = wxSplit(clock, ':');
    double seconds = 0.0;
    for (const wxString& part : parts) {
        double value = 0.0;
        part.ToCDouble(&value);
        seconds = seconds * 60.0 + value;
    }
    return seconds;
}

// The length of an audio file as ffprobe reads it; negative without ffprobe.
double AudioSeconds(const wxString& path)
{
    wxArrayString command, output, errors;
    for (const char* word : {"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0"})
        command.Add(word);
    command.Add(path);
    if (RunArgumentsCaptured(command, output, errors) != 0 || output.IsEmpty())
        return -1.0;
    double seconds = -1.0;
    output[0].Trim().ToCDouble(&seconds);
    return seconds;
}

// The failures of the cross references of the book: every reference of the table leads to a file of
// the book, or to an element of one; a clip lies inside its recording; a document element an
// overlay speaks points back at the node that speaks it. Empty when all hold.
std::vector<std::string> CrossReferenceFaults(const TalkingBook& book)
{
    enum Target { AFile, AnElement };
    struct Row
    {
        const char* extension;
        const char* element;
        const char* attribute;
        Target target;
        const char* targetExtension;
    };
    static const Row kRows[] = {
        {"smil", "text", "src", AnElement, "xml"},   // the overlay speaks this text
        {"smil", "audio", "src", AFile, nullptr},     // with this recording
        {"xml", "*", "smilref", AnElement, "smil"},   // the text resumes the audio there
        {"ncx", "content", "src", AnElement, "smil"}, // a contents entry starts the audio there
        {"opf", "item", "href", AFile, nullptr},      // the package lists the book's files
        {"xml", "img", "src", AFile, nullptr},        // pictures lie beside the document
    };
    std::vector<std::string> faults;
    std::map<wxString, double> lengths;
    for (const Row& row : kRows) {
        for (const BookReference& reference : book.References(row.extension, row.element, row.attribute)) {
            const std::string where = (reference.file + ": " + reference.element->GetName() + " " +
                                       row.attribute + "=\"" + reference.value + "\"")
                                          .ToStdString();
            const wxString file = Unescaped(reference.value.BeforeFirst('#'));
            if (!book.HasFile(file)) {
                faults.push_back(where + " names no file of the book");
                continue;
            }
            if (row.target == AnElement) {
                if (wxFileName(file).GetExt() != row.targetExtension)
                    faults.push_back(where + " leads to the wrong kind of file");
                else if (!book.HasId(file, reference.value.AfterFirst('#')))
                    faults.push_back(where + " names no element of " + file.ToStdString());
            }
            if (wxString(row.element) == "audio") {
                if (!lengths.count(file))
                    lengths[file] = AudioSeconds(book.m_folder + "/" + file);
                const double begin = ClockSeconds(reference.element->GetAttribute("clipBegin"));
                const double end = ClockSeconds(reference.element->GetAttribute("clipEnd"));
                if (!(begin >= 0.0 && begin < end))
                    faults.push_back(where + " has an empty or reversed clip");
                if (lengths[file] >= 0.0 && end > lengths[file] + 0.001)
                    faults.push_back(where + " ends after its recording (" + std::to_string(lengths[file]) + " s)");
            }
        }
    }
    // Round trip: text element -> overlay node -> the same text element.
    for (const BookReference& reference : book.References("xml", "*", "smilref")) {
        const wxString overlay = reference.value.BeforeFirst('#');
        const wxString node = reference.value.AfterFirst('#');
        const wxString id = reference.element->GetAttribute("id");
        bool back = false;
        TalkingBook::Visit(book.Root(overlay), [&](SafeXmlNode* element) {
            if (element->GetAttribute("id") != node)
                return;
            if (SafeXmlNode* text = element->FindChild("text"))
                back = Unescaped(text->GetAttribute("src")).AfterFirst('#') == id;
            else
                back = true; // a sequence: a table or a box, which has no text of its own
        });
        if (!back)
            faults.push_back((reference.file + ": element " + id + " points at " + reference.value +
                              ", which does not speak it")
                                 .ToStdString());
    }
    return faults;
}

std::set<wxString> ZipEntries(const wxString& path)
{
    const std::vector<wxString> names = ZipMemberNames(path);
    return std::set<wxString>(names.begin(), names.end());
}

// xmllint's verdict on the file against a document type kept apart from it.
std::string ValidateAgainst(const wxString& path, const wxString& dtd)
{
    wxArrayString command, output, errors;
    for (const wxString& word : {wxString("xmllint"), wxString("--noout"), wxString("--nonet"),
                                 wxString("--dtdvalid"), dtd, path})
        command.Add(word);
    const int code = RunArgumentsCaptured(command, output, errors);
    if (code == 0)
        return std::string();
    std::string text = "exit " + std::to_string(code) + "\n";
    for (const wxString& line : errors)
        text += line.ToStdString() + "\n";
    return text;
}

} // namespace

// The talking book: the document, one overlay per section, the navigation file, the package and the
// picture, all beside each other and all zipped; every reference between them resolves.
TEST_F(DTBookBuildTest, TheTalkingBookFilesReferToEachOther)
{
    SmallBook();
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    const TalkingBook book(BookFolder());
    EXPECT_TRUE(book.m_unreadable.empty()) << book.m_unreadable[0];
    EXPECT_EQ((std::set<wxString>{"Garden Walks.xml", "Garden Walks.opf", "toc.ncx", "image1.jpg",
                                  "styles.css", "Garden_Walks_1_overlay.smil", "Garden_Walks_2_overlay.smil",
                                  "Garden_Walks_3_overlay.smil", "Garden_Walks_4_overlay.smil"}),
              book.m_files);
    EXPECT_EQ(book.m_files, ZipEntries(m_folder + "/Garden Walks.zip"));
    for (const std::string& fault : CrossReferenceFaults(book))
        ADD_FAILURE() << fault;

    // Each paragraph with text is spoken by exactly one overlay node.
    EXPECT_EQ(book.References("xml", "*", "smilref").size(), book.References("smil", "text", "src").size());
    // Every file is in the package, and only the overlays are read in order, in the book's order.
    std::set<wxString> listed;
    std::map<wxString, wxString> itemFiles;
    for (const BookReference& item : book.References("opf", "item", "href")) {
        listed.insert(Unescaped(item.value));
        itemFiles[item.element->GetAttribute("id")] = item.value;
    }
    EXPECT_EQ(book.m_files, listed);
    // The document's display comes from the style sheet its prolog names, listed as CSS.
    const std::string document = Text(ReadBytes(DocumentPath()));
    EXPECT_NE(std::string::npos,
              document.find("?>\n<?xml-stylesheet type=\"text/css\" href=\"styles.css\"?>\n"
                            "<!DOCTYPE dtbook"));
    for (const BookReference& item : book.References("opf", "item", "href"))
        if (item.value == "styles.css")
            EXPECT_EQ("text/css", item.element->GetAttribute("media-type"));
    const std::string css = Text(ReadBytes(BookFolder() + "/styles.css"));
    for (const char* element : {"level1,", "p {", "pagenum {", "imggroup", "sidebar"})
        EXPECT_NE(std::string::npos, css.find(element)) << element;
    std::vector<wxString> spine;
    for (const BookReference& entry : book.References("opf", "itemref", "idref"))
        spine.push_back(itemFiles[entry.value]);
    EXPECT_EQ((std::vector<wxString>{"Garden_Walks_1_overlay.smil", "Garden_Walks_2_overlay.smil",
                                     "Garden_Walks_3_overlay.smil", "Garden_Walks_4_overlay.smil"}),
              spine);
    // The contents lead to each section's start in its overlay.
    std::vector<wxString> contents;
    for (const BookReference& point : book.References("ncx", "content", "src"))
        contents.push_back(point.value.BeforeFirst('#'));
    EXPECT_EQ(spine, contents);
    // The overlays know the book they belong to.
    for (const BookReference& meta : book.References("smil", "meta", "name"))
        if (meta.value == "dtb:uid")
            EXPECT_EQ("urn:uuid:6c5c3f2e-1d2a-4b7e-9a0f-0123456789ab", meta.element->GetAttribute("content"));
    EXPECT_EQ(4u, book.References("smil", "meta", "name").size() / 2);
}

// The standard's document types accept the document, the navigation file and the package. They are
// taken from the Epub validator's archive, which carries them (without the overlays' own, so the
// overlays are only checked for form and references above).
TEST_F(DTBookBuildTest, TheStandardsDocumentTypesAcceptTheTalkingBook)
{
    const wxString archive = "/usr/share/java/epubcheck-4.2.6.jar";
    if (FindProgramInPath("xmllint").empty() || FindProgramInPath("unzip").empty() ||
        !wxFileName::FileExists(archive))
        GTEST_SKIP() << "needs xmllint, unzip and EpubCheck's archive (Debian packages libxml2-utils, unzip, "
                        "epubcheck)";
    const wxString types = m_folder + "/types";
    wxArrayString command, output, errors;
    for (const wxString& word : {wxString("unzip"), wxString("-q"), wxString("-j"), wxString("-d"), types, archive,
                                 wxString("com/adobe/epubcheck/schema/20/dtd/*")})
        command.Add(word);
    ASSERT_EQ(0, RunArgumentsCaptured(command, output, errors)) << ::testing::PrintToString(errors);

    SmallBook();
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    EXPECT_EQ("", ValidateAgainst(BookFolder() + "/toc.ncx", types + "/ncx-2005-1.dtd"));
    EXPECT_EQ("", ValidateAgainst(BookFolder() + "/Garden Walks.opf", types + "/oebpkg12.dtd"));
    // The validator carries the DTBook type of 2005-2; the document is of 2005-3, which only adds to
    // it, so it is checked under the older version's number.
    std::string document = Text(ReadBytes(DocumentPath()));
    const size_t version = document.find("version=\"2005-3\"");
    ASSERT_NE(std::string::npos, version);
    document.replace(version, 16, "version=\"2005-2\"");
    const wxString older = m_folder + "/older.xml";
    ASSERT_TRUE(WriteBytes(older, std::vector<unsigned char>(document.begin(), document.end())));
    EXPECT_EQ("", ValidateAgainst(older, types + "/dtbook-2005-2.dtd"));
    for (int overlay = 1; overlay <= 4; ++overlay)
        EXPECT_EQ("", Lint(wxString::Format("%s/Garden_Walks_%d_overlay.smil", BookFolder(), overlay)));
}

// A section with a recording and its timing set: its overlay plays the clips from the copy of the
// recording in the book, each clip inside the recording; the package calls the book one with audio
// and gives its length, and the next overlay starts at that time.
TEST_F(DTBookBuildTest, ARecordedSectionPlaysItsClipsFromTheBook)
{
    wxFileName::Mkdir(m_folder + "/narration");
    if (!MakeToneRecording(m_folder + "/narration/arrival.mp3", 4.0))
        GTEST_SKIP() << "lame is not installed (Debian package lame)";
    qbTextSectionScrap* recorded = Store("Arrival", "text", [](wxRichTextBuffer& buffer) {
        Append(buffer, "The gate was open.")->GetProperties().SetProperty("Id", wxString("gate"));
        Append(buffer, "The path was wide.")->GetProperties().SetProperty("Id", wxString("path"));
    });
    Store("After", "", [](wxRichTextBuffer& buffer) { Append(buffer, "Not recorded."); });
    recorded->GetProperties().m_timings =
        TimingSetRecords("narration/arrival.mp3", {{"gate", 0.0, 1.5}, {"path", 1.5, 3.5}});

    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    for (const wxString& text : Messages())
        EXPECT_FALSE(text.StartsWith("ERROR")) << text;
    const TalkingBook book(BookFolder());
    ASSERT_TRUE(book.HasFile("arrival.mp3"));
    for (const std::string& fault : CrossReferenceFaults(book))
        ADD_FAILURE() << fault;
    const std::vector<BookReference> clips = book.References("smil", "audio", "src");
    ASSERT_EQ(2u, clips.size());
    EXPECT_EQ("0:00:01.500", clips[0].element->GetAttribute("clipEnd"));
    EXPECT_EQ("0:00:03.500", clips[1].element->GetAttribute("clipEnd"));
    EXPECT_TRUE(ZipEntries(m_folder + "/Garden Walks.zip").count("arrival.mp3"));

    std::map<wxString, wxString> meta;
    for (const BookReference& entry : book.References("opf", "meta", "name"))
        meta[entry.value] = entry.element->GetAttribute("content");
    EXPECT_EQ("audioFullText", meta["dtb:multimediaType"]);
    EXPECT_EQ("audio,text,image", meta["dtb:multimediaContent"]);
    EXPECT_EQ("0:00:03.500", meta["dtb:totalTime"]);
    bool audioListed = false;
    for (const BookReference& item : book.References("opf", "item", "href"))
        audioListed |= item.value == "arrival.mp3" && item.element->GetAttribute("media-type") == "audio/mpeg";
    EXPECT_TRUE(audioListed);
    std::map<wxString, wxString> elapsed;
    for (const BookReference& entry : book.References("smil", "meta", "name"))
        if (entry.value == "dtb:totalElapsedTime")
            elapsed[entry.file] = entry.element->GetAttribute("content");
    EXPECT_EQ("0:00:00.000", elapsed["Garden_Walks_1_overlay.smil"]);
    EXPECT_EQ("0:00:03.500", elapsed["Garden_Walks_2_overlay.smil"]);
}
