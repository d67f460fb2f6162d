// The text road from a project: its book sections compiled through the format dispatcher into plain
// text or Markdown, as one file, a file per section, a zip or a text bundle, compared with checked-in
// fixtures and read back by cmark-gfm.

#include "BuildTestSupport.h"
#include "EpubTestBook.h"
#include "formats/MarkdownReadBack.h"
#include "project/InMemoryProject.h"
#include "richtextutils/BookContentFixtures.h"
#include "project/ProjectStandardStyles.h"
#include "richtextutils/GeneratedBookSection.h"
#include "support/TestSupport.h"
#include "support/ZipFiles.h"

#include "build/TextBookGenerator.h"
#include "build/qbBookBuilder.h"
#include "documents/DocumentOutputServices.h"
#include "documents/qbSectionProperties.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/AppFolders.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSectionSourceMap.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/templates/wxRichTextIndexObjectTemplate.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/wxProgressNotifier.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace quobe::test;

class StoppingNotifier : public wxProgressNotifier
{
public:
    explicit StoppingNotifier(int stopAt) : m_stopAt(stopAt) {}
    bool DoStart(wxWindow*, int) override { return true; }
    bool End() override { return true; }
    bool DoStartTask(int) override { return true; }
    bool Update(int, const wxString&, bool*) override { return ++m_reports < m_stopAt; }
    bool Pulse(const wxString&, bool*) override { return ++m_reports < m_stopAt; }
    bool UpdateDetail(const wxString&, bool*) override { return true; }

private:
    int m_stopAt;
    int m_reports = 0;
};

// Words as a reader sees them: runs of letters, digits and apostrophes that hold a letter, so that
// note numbers and list marks, which the project holds as numbering rather than text, are not
// counted.
std::vector<std::string> WordsOf(const std::string& text)
{
    std::vector<std::string> words;
    const wxString all = wxString::FromUTF8(text);
    wxString word;
    bool letter = false;
    auto end = [&] {
        if (letter)
            words.push_back(word.utf8_string());
        word.clear();
        letter = false;
    };
    for (wxUniChar c : all) {
        if (wxIsalnum(c) || c == '\'') {
            word += c;
            letter = letter || wxIsalpha(c);
        } else {
            end();
        }
    }
    end();
    return words;
}

class TextBookBuildTest : public InMemoryProjectTest
{
protected:
    TextBookBuildTest() : m_configuration("Text", "")
    {
        m_project.EnsureRootFolders();
        m_project.SetFilename(m_folder + "/Garden Walks.quobe");
        SetGardenWalksMetadata(m_project);
        wxRichTextStyleSheet sheet;
        sheet.SetName("Garden");
        auto* heading = new wxRichTextParagraphStyleDefinition("Heading 1");
        wxRichTextAttr bold;
        bold.SetFontWeight(wxFONTWEIGHT_BOLD);
        heading->SetStyle(bold);
        sheet.AddParagraphStyle(heading);
        sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Heading 2"));
        sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Normal"));
        // The note, contents and index styles every project the program makes has.
        AddNoteStyles(&sheet);
        AddTableOfContentsStyles(&sheet);
        AddIndexStyles(&sheet);
        m_project.GetProjectData().m_styleSheets.AddSheet(sheet);
        m_configuration.SetString("Style sheet", "Garden");
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("txt", true);
        qbBuildHost::Set(&m_host);
        InstallTextBookGenerator();
        qbDocumentOutputServices::Install(&m_output);
        tsProjectManager::SetMessageFunction(&Answer);
        m_index = new wxRichTextIndexObjectTemplate;
        m_templates.Add(new wxRichTextFootnoteObjectTemplate);
        m_templates.Add(new wxRichTextBookmarkObjectTemplate);
        m_templates.Add(m_index);
        m_templates.BuildIndex();
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_templates);
    }
    ~TextBookBuildTest() override
    {
        wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
        tsProjectManager::SetMessageFunction(nullptr);
        qbDocumentOutputServices::Install(nullptr);
        RemoveTextBookGenerator();
        qbBuildHost::Set(nullptr);
    }

    static int Answer(const wxString&, const wxString&, long, wxWindow*) { return wxOK; }

    // A book section holding a heading of its title and what fill puts into its text; the words of
    // the text, and after them the words of its notes, join the project's words.
    qbTextSectionScrap* Store(const wxString& title, const std::function<void(wxRichTextBuffer&)>& fill)
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        buffer.DeleteChildren();
        Append(buffer, title, "Heading 1");
        fill(buffer);
        buffer.UpdateRanges();
        StyleBareParagraphs(buffer);
        section->StoreFromBuffer(buffer);
        std::string notes;
        wxRichTextObjectIterator walk;
        walk.Init(&buffer, wxRichTextObjectIterator::Descend);
        for (bool on = walk.FirstParagraph(); on; on = walk.NextParagraph())
            for (auto node = walk.GetParagraph()->GetChildren().GetFirst(); node; node = node->GetNext()) {
                if (auto* run = wxDynamicCast(node->GetData(), wxRichTextPlainText)) {
                    m_projectText += run->GetText().utf8_string() + " ";
                    m_bodyText += run->GetText().utf8_string() + " ";
                }
                if (IsFootnoteObject(node->GetData())) {
                    wxRichTextFootnote note = ReadFootnote(node->GetData());
                    wxRichTextObjectIterator inNote;
                    inNote.Init(&note.GetContent(), wxRichTextObjectIterator::Descend);
                    for (bool more = inNote.FirstParagraph(); more; more = inNote.NextParagraph())
                        notes += inNote.GetParagraph()
                                     ->GetTextForRange(inNote.GetParagraph()->GetRange())
                                     .utf8_string() +
                                 " ";
                }
            }
        m_projectText += notes;
        m_noteText += notes;
        return section;
    }

    static wxRichTextParagraph* Item(wxRichTextBuffer& buffer, const wxString& text, int level)
    {
        wxRichTextAttr item;
        item.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_STANDARD);
        item.SetLeftIndent(60 + 60 * level, 60);
        item.SetOutlineLevel(level);
        item.SetListStyleName("Bullet List");
        buffer.AddParagraph(text, &item);
        return wxDynamicCast(buffer.GetChildren().GetLast()->GetData(), wxRichTextParagraph);
    }

    // Headings and styles, emphasis, a two-level list, a table, two footnotes, a picture, a link to
    // a bookmark in another section and an index entry, with the project's metadata.
    void SmallBook()
    {
        // The title page brings the metadata.
        m_configuration.SetBool("Generate title page", true);
        m_project.GetProjectData().m_basicInfo.SetDate("2026-12-17");
        for (std::string* text : {&m_projectText, &m_bodyText})
            *text += "Garden Walks Ann Lee 2026-12-17 ";
        qbTextSectionScrap* arrival = Store("Arrival", [this](wxRichTextBuffer& buffer) {
            wxRichTextParagraph* paragraph = AppendRuns(buffer, {{RunStyle::plain, "The gate was "},
                                                                 {RunStyle::italic, "open"},
                                                                 {RunStyle::plain, " and the path "},
                                                                 {RunStyle::bold, "wide"},
                                                                 {RunStyle::plain, "."}});
            AppendNote(paragraph, "It had been locked for years.");
            wxRichTextParagraph* mark = Append(buffer, "Where the roses grow.");
            mark->GetProperties().SetProperty("Id", wxString("roses"));
            wxRichTextParagraph* entry = Append(buffer, "Old walls ");
            wxRichTextSpecialObject indexEntry(m_index);
            indexEntry.SetProperty("Entry", "walls");
            m_index->AppendObject(entry, indexEntry, wxRichTextAttr());
            entry->AppendChild(new wxRichTextPlainText("stand here.", entry));
        });
        Store("The Garden", [](wxRichTextBuffer& buffer) {
            Append(buffer, "Beds", "Heading 2");
            buffer.AddParagraph("What grows there:");
            Item(buffer, "Roses", 0);
            Item(buffer, "Red ones", 1);
            Item(buffer, "White ones", 1);
            Item(buffer, "Lilies", 0);
            AppendTable(buffer, 2, 2, {"Bed", "Flowers", "North", "Roses"});
            wxRichTextParagraph* after = Append(buffer, "After the table.");
            AppendNote(after, "The hedges are older than the house.");
            AppendPicture(Append(buffer, "The north bed: "), "Roses in the north bed");
        });
        const long arrivalId = arrival->GetId();
        Store("Notes", [arrivalId](wxRichTextBuffer& buffer) {
            buffer.AddParagraph("Written in spring, 2026.");
            AppendLinkBack(buffer, arrivalId, "roses");
        });
    }

    void Configure(const wxString& syntax, const wxString& packaging, const wxString& extension)
    {
        m_configuration.SetString("Text syntax", syntax);
        m_configuration.SetString("Text packaging", packaging);
        m_configuration.SetString("Text file extension", extension);
    }

    bool Compile(wxProgressNotifier* progress = nullptr)
    {
        return qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), false,
                                                nullptr, progress);
    }

    // What the build wrote beside the project: every file below its folder by its relative name,
    // and the entries of an archive as files of their own.
    std::map<wxString, std::string> Output()
    {
        std::map<wxString, std::string> files;
        wxArrayString paths;
        wxDir::GetAllFiles(m_folder, &paths, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        for (const wxString& path : paths) {
            wxString name = path.Mid(m_folder.length() + 1);
            if (path.EndsWith(".zip") || path.EndsWith(".textpack")) {
                for (ZipMember& member : ReadZipMembers(path))
                    files[name + "!" + member.name] = std::move(member.bytes);
            }
            files[name] = ReadFileText(path);
        }
        return files;
    }

    void ClearOutput()
    {
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
        wxMkdir(m_folder);
    }

    TempDir m_tempFolder;
    const wxString m_folder = m_tempFolder.Path();
    qbBuildConfiguration m_configuration;
    RecordingHost m_host;
    PreparingOutput m_output;
    wxRichTextSpecialObjectTemplates m_templates;
    wxRichTextIndexObjectTemplate* m_index = nullptr;
    // The words in the order of the sections with each section's notes after it, as plain text
    // has them; and the text alone and the notes alone, as a reader of Markdown sees them (its
    // notes gathered at the end).
    std::string m_projectText;
    std::string m_bodyText;
    std::string m_noteText;
};

struct OutputCase
{
    const char* fixture;
    const char* syntax;
    const char* packaging;
    const char* extension;
};

const OutputCase kOutputCases[] = {
    {"plain-single", "Plain text", "Single file", "txt"},
    {"markdown-single", "Markdown", "Single file", "md"},
    {"markdown-multiple", "Markdown", "Multiple files", "md"},
    {"markdown-zip", "Markdown", "Zip", "md"},
    {"markdown-textpack", "Markdown", "TextPack", "md"},
};

// Every file written (and every entry of an archive) equals its checked-in fixture
// (QUOBE_WRITE_FIXTURES=1 rewrites them), and a second build writes the same bytes.
TEST_F(TextBookBuildTest, SmallBookGivesTheCheckedInFilesInEveryPackaging)
{
    ScopedBuildEpoch epoch;
    SmallBook();
    for (const OutputCase& c : kOutputCases) {
        ClearOutput();
        Configure(c.syntax, c.packaging, c.extension);
        ASSERT_TRUE(Compile()) << c.fixture << ": " << ::testing::PrintToString(m_host.m_log);
        const std::map<wxString, std::string> first = Output();
        wxString names;
        for (const auto& [name, bytes] : first) {
            names << name << "\n";
            // Archives are compared entry by entry, and as a whole by the second build below.
            if (name.EndsWith(".zip") || name.EndsWith(".textpack"))
                continue;
            // An archive's entries are kept in a folder named after it.
            wxString fixtureName = name;
            fixtureName.Replace("!", ".entries/");
            const wxString fixture = DataPath(wxString("text/compiled/") + c.fixture + "/" + fixtureName);
            const std::vector<unsigned char> data(bytes.begin(), bytes.end());
            if (std::getenv("QUOBE_WRITE_FIXTURES")) {
                wxFileName::Mkdir(wxFileName(fixture).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
                ASSERT_TRUE(WriteBytes(fixture, data));
            }
            EXPECT_EQ(ReadBytes(fixture), data) << c.fixture << ": " << name;
        }
        const wxString list = DataPath(wxString("text/compiled/") + c.fixture + ".files");
        const std::string listed = names.utf8_string();
        const std::vector<unsigned char> listBytes(listed.begin(), listed.end());
        if (std::getenv("QUOBE_WRITE_FIXTURES")) {
            ASSERT_TRUE(WriteBytes(list, listBytes));
        }
        EXPECT_EQ(ReadBytes(list), listBytes) << c.fixture;

        ASSERT_TRUE(Compile()) << c.fixture;
        EXPECT_EQ(first, Output()) << "a second build of " << c.fixture;
    }
}

TEST_F(TextBookBuildTest, MarkdownReadsBackWithTheHeadingsListsEmphasisLinksAndNotesOfTheProject)
{
    SmallBook();
    Configure("Markdown", "Single file", "md");
    ASSERT_TRUE(Compile());
    const MarkdownReading reading = ReadMarkdown(ReadFileText(m_folder + "/Garden Walks.md"));
    const std::vector<std::string> expected = {
        "h1 Garden Walks",
        "h2 Ann Lee",
        "h3 2026-12-17",
        "h1 Arrival",
        "em open",
        "strong wide",
        "noteref",
        "html <a name=\"roses\">",
        "html </a>",
        "h1 The Garden",
        "h2 Beds",
        "item 1 Roses Red ones White ones",
        "item 2 Red ones",
        "item 2 White ones",
        "item 1 Lilies",
        "table",
        "table_cell Bed",
        "table_cell Flowers",
        "table_cell North",
        "table_cell Roses",
        "noteref",
        "image assets/image1.jpg",
        "h1 Notes",
        "link #roses where the roses grow",
        "note It had been locked for years.",
        "note The hedges are older than the house.",
    };
    EXPECT_EQ(expected, reading.structure);

    // With a file per section the link leads into the file of the other section.
    ClearOutput();
    Configure("Markdown", "Multiple files", "md");
    ASSERT_TRUE(Compile());
    wxArrayString sections;
    wxDir::GetAllFiles(m_folder, &sections, "*.md", wxDIR_FILES);
    sections.Sort();
    ASSERT_EQ(4u, sections.GetCount());
    const std::string arrival = wxFileName(sections[1]).GetFullName().utf8_string();
    const MarkdownReading notes = ReadMarkdown(ReadFileText(sections[3]));
    EXPECT_NE(notes.structure.end(), std::find(notes.structure.begin(), notes.structure.end(),
                                               "link " + arrival + "#roses where the roses grow"))
        << ::testing::PrintToString(notes.structure);
    EXPECT_TRUE(wxFileName::FileExists(m_folder + "/assets/image1.jpg"));
}

TEST_F(TextBookBuildTest, TheWordsOfTheProjectAreTheWordsOfTheTextAndOfTheMarkdownInOrder)
{
    SmallBook();
    const std::vector<std::string> project = WordsOf(m_projectText);
    ASSERT_FALSE(project.empty());
    Configure("Plain text", "Single file", "txt");
    ASSERT_TRUE(Compile());
    EXPECT_EQ(project, WordsOf(ReadFileText(m_folder + "/Garden Walks.txt")));
    Configure("Markdown", "Single file", "md");
    ASSERT_TRUE(Compile());
    EXPECT_EQ(WordsOf(m_bodyText + m_noteText),
              WordsOf(ReadMarkdown(ReadFileText(m_folder + "/Garden Walks.md")).text));
}

// A build that stops part of the way leaves the output of the build before byte for byte, and no
// working files beside it.
TEST_F(TextBookBuildTest, AStoppedBuildKeepsThePreviousOutput)
{
    SmallBook();
    for (const OutputCase& c : kOutputCases) {
        ClearOutput();
        Configure(c.syntax, c.packaging, c.extension);
        ASSERT_TRUE(Compile()) << c.fixture;
        const std::map<wxString, std::string> before = Output();
        // Stopped at each step in turn, until a build gets through all of them.
        int stopped = 0;
        for (int stopAt = 1; stopAt < 12; ++stopAt) {
            StoppingNotifier progress(stopAt);
            if (Compile(&progress))
                break;
            ++stopped;
            EXPECT_EQ(before, Output()) << c.fixture << " stopped at " << stopAt;
        }
        EXPECT_GE(stopped, 3) << c.fixture;
    }
    EXPECT_FALSE(
        wxFileName::DirExists(GetTemporaryFolder() + wxString::Format("/temptext-%lu", wxGetProcessId())));
}

TEST_F(TextBookBuildTest, SeparatorsStandBetweenSectionsAndExcludedSectionsAreLeftOut)
{
    Store("One", [](wxRichTextBuffer& buffer) { buffer.AddParagraph("First."); });
    Store("Two", [](wxRichTextBuffer& buffer) { buffer.AddParagraph("Second."); });
    qbTextSectionScrap* last =
        Store("Three", [](wxRichTextBuffer& buffer) { buffer.AddParagraph("Third."); });
    m_configuration.SetBool("Add chapter separators", true);
    m_configuration.SetString("Chapter separator text", "* * *");
    Configure("Plain text", "Single file", "txt");
    ASSERT_TRUE(Compile());
    EXPECT_EQ("One\nFirst.\n* * *\nTwo\nSecond.\n* * *\nThree\nThird.\n",
              ReadFileText(m_folder + "/Garden Walks.txt"));

    // The last section of the Content folder left out: the one written before it keeps its separator.
    last->GetProperties().m_excludedFormats.Add("TXT");
    ASSERT_TRUE(Compile());
    EXPECT_EQ("One\nFirst.\n* * *\nTwo\nSecond.\n* * *\n", ReadFileText(m_folder + "/Garden Walks.txt"));

    // No separators between files, and no file for the section left out.
    ClearOutput();
    Configure("Plain text", "Zip", "txt");
    ASSERT_TRUE(Compile());
    const std::map<wxString, std::string> output = Output();
    wxArrayString names;
    for (const auto& [name, bytes] : output)
        names.Add(name);
    EXPECT_EQ(3u, names.GetCount()) << ::testing::PrintToString(names);
    for (const auto& [name, bytes] : output)
        if (name.Contains("!")) {
            EXPECT_EQ(std::string::npos, bytes.find("* * *")) << name;
        }
}

// File names come from the section titles through the same safe-name routine as the Epub build's:
// whatever the titles hold, every file lands in the book's folder and every entry at the top of
// the archive or in its picture folder.
TEST_F(TextBookBuildTest, HostileSectionTitlesGiveFilesInsideTheBooksFolder)
{
    const char* const titles[] = {"../../escape", "a/b\\c", "..", "con:x?*", " .hidden", "\xC3\xA9t\xC3\xA9"};
    for (const char* title : titles)
        Store(wxString::FromUTF8(title), [](wxRichTextBuffer& buffer) { buffer.AddParagraph("Text."); });
    m_configuration.SetString("Section file name", "%SECTIONNAME%");
    // The book goes two folders down, so that a name leading out of its folder would show here.
    m_project.SetFilename(m_folder + "/one/two/Garden Walks.quobe");
    for (const char* packaging : {"Multiple files", "Zip"}) {
        ClearOutput();
        Configure("Markdown", packaging, "md");
        ASSERT_TRUE(Compile()) << packaging;
        const std::map<wxString, std::string> output = Output();
        int texts = 0;
        for (const auto& [name, bytes] : output) {
            EXPECT_TRUE(name.StartsWith("one/two/")) << packaging << ": " << name;
            const wxString inside = name.Contains("!") ? name.AfterFirst('!') : name.Mid(8);
            EXPECT_FALSE(inside.Contains("/") || inside.Contains("\\") || inside.StartsWith("."))
                << packaging << ": " << inside;
            texts += inside.EndsWith(".md") ? 1 : 0;
        }
        EXPECT_EQ(6, texts) << packaging << ": " << ::testing::PrintToString(output);
    }
}

// The configuration's encoding is the text's; Markdown and plain text alike.
TEST_F(TextBookBuildTest, TheTextIsWrittenInTheContentEncoding)
{
    Store(wxString::FromUTF8("Caf\xC3\xA9"), [](wxRichTextBuffer& buffer) {
        buffer.AddParagraph(wxString::FromUTF8("Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                                               "e."));
    });
    Configure("Plain text", "Single file", "txt");
    for (const char* encoding : {"UTF-8", "ISO-8859-1"}) {
        m_configuration.SetString("Content encoding", encoding);
        ASSERT_TRUE(Compile()) << encoding;
        const std::string expected = std::string(encoding) == "UTF-8"
                                         ? "Caf\xC3\xA9\nCr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                                           "e.\n"
                                         : "Caf\xE9\nCr\xE8me br\xFBl\xE9"
                                           "e.\n";
        EXPECT_EQ(expected, ReadFileText(m_folder + "/Garden Walks.txt")) << encoding;
    }
    // A character the encoding cannot hold becomes a question mark; the rest of its text stays.
    Store("Price", [](wxRichTextBuffer& buffer) {
        buffer.AddParagraph(wxString::FromUTF8("Caf\xC3\xA9 \xE2\x82\xAC"
                                               "5"));
    });
    ASSERT_TRUE(Compile());
    EXPECT_EQ("Caf\xE9\nCr\xE8me br\xFBl\xE9"
              "e.\nPrice\nCaf\xE9 ?5\n",
              ReadFileText(m_folder + "/Garden Walks.txt"));
}

// A link to a section that is not in the book keeps its text and loses its target.
TEST_F(TextBookBuildTest, ALinkToASectionLeftOutOfTheBookKeepsOnlyItsText)
{
    qbTextSectionScrap* hidden =
        Store("Hidden", [](wxRichTextBuffer& buffer) { buffer.AddParagraph("Secret."); });
    hidden->GetProperties().m_excludedFormats.Add("TXT");
    const long hiddenId = hidden->GetId();
    Store("Shown", [hiddenId](wxRichTextBuffer& buffer) {
        wxRichTextParagraph* link = Append(buffer, "See ");
        wxRichTextAttr url;
        url.SetURL(wxString::Format("doc:%ld,gone", hiddenId));
        link->AppendChild(new wxRichTextPlainText("the secret", link, &url));
    });
    Configure("Markdown", "Multiple files", "md");
    ASSERT_TRUE(Compile());
    wxArrayString files;
    wxDir::GetAllFiles(m_folder, &files, "*.md", wxDIR_FILES);
    ASSERT_EQ(1u, files.GetCount());
    EXPECT_EQ("# Shown\n\nSee the secret\n\n", ReadFileText(files[0]));
}

// A long book of generated chapters (headings, lists, quotes, emphasis, character styles, notes and
// pictures): nothing of its text is lost or doubled in either syntax.
TEST_F(TextBookBuildTest, EveryWordOfALongGeneratedBookArrivesOnceAndInOrder)
{
    wxRichTextStyleSheet sheet;
    FillBookSectionSheet(sheet);
    m_project.GetProjectData().m_styleSheets.AddSheet(sheet);
    m_configuration.SetString("Style sheet", sheet.GetName());
    for (int chapter = 1; chapter <= 200; ++chapter)
        Store(wxString::Format("Chapter %d", chapter), [&sheet](wxRichTextBuffer& buffer) {
            wxRichTextBuffer generated;
            BuildBookSection(generated, sheet, 150);
            for (auto node = generated.GetChildren().GetFirst(); node; node = node->GetNext())
                buffer.AppendChild(node->GetData()->Clone());
            generated.SetStyleSheet(nullptr);
        });
    const std::vector<std::string> project = WordsOf(m_projectText);
    EXPECT_GT(project.size(), 200u * 150u);
    Configure("Plain text", "Single file", "txt");
    ASSERT_TRUE(Compile());
    EXPECT_TRUE(project == WordsOf(ReadFileText(m_folder + "/Garden Walks.txt")));
    Configure("Markdown", "Single file", "md");
    ASSERT_TRUE(Compile());
    EXPECT_TRUE(WordsOf(m_bodyText + m_noteText) ==
                WordsOf(ReadMarkdown(ReadFileText(m_folder + "/Garden Walks.md")).text));
}

TEST(TextBundleInfoTest, TheDescriptionIsVersionTwoMarkdownAndTransient)
{
    EXPECT_EQ("{\n  \"version\": 2,\n  \"type\": \"net.daringfireball.markdown\",\n  \"transient\": true,\n"
              "  \"creatorURL\": \"\",\n  \"creatorIdentifier\": \"\",\n  \"sourceURL\": \"a\\\"b\"\n}\n",
              MakeTextBundleInfo(2, "net.daringfireball.markdown", true, "", "", "a\"b"));
}

} // namespace

// The compile rebuilds the contents and index pages before it writes the text: a contents page
// that still lists an old heading, and an index page that still lists an old entry, come out
// listing what the book holds now, in every syntax.
TEST_F(TextBookBuildTest, TheContentsAndIndexPagesAreRebuiltForTheText)
{
    qbTextSectionScrap* stale =
        Store("Contents", [](wxRichTextBuffer& buffer) { buffer.AddParagraph("Old Heading"); });
    RebuildSpecialPagesOnCompile(m_project, *stale, true);
    // The title style a new project's table of contents has.
    m_project.GetProjectData().m_tablesOfContents.GetItem(0).GetTOCInfo().m_titleStyle = "TOC Heading";
    SmallBook();

    struct Case
    {
        const char* syntax;
        const char* extension;
    };
    for (const Case& c : {Case{"Plain text", "txt"}, Case{"Markdown", "md"}}) {
        SCOPED_TRACE(c.syntax);
        Configure(c.syntax, "Single file", c.extension);
        ASSERT_TRUE(Compile());
        const std::string text = ReadFileText(m_folder + "/Garden Walks." + c.extension);
        EXPECT_EQ(std::string::npos, text.find("Old Heading")) << text;
        const size_t page = text.find("Contents");
        ASSERT_NE(std::string::npos, page) << text;
        // Each heading of the book is listed on the page, in book order, before the text itself.
        size_t at = page;
        for (const char* heading : {"Arrival", "The Garden", "Beds", "Notes"}) {
            const size_t listed = text.find(heading, at);
            ASSERT_NE(std::string::npos, listed) << heading << "\n" << text;
            at = listed;
        }
        EXPECT_NE(std::string::npos, text.find("Arrival", at)) << "the text follows the page\n" << text;
        const size_t index = text.rfind("Index");
        ASSERT_NE(std::string::npos, index) << text;
        EXPECT_NE(std::string::npos, text.find("walls", index)) << text;
        // In Markdown every entry of both pages leads to an anchor of the file.
        for (size_t link = text.find("](#"); link != std::string::npos; link = text.find("](#", link + 1)) {
            const size_t start = link + 3;
            const std::string anchor = text.substr(start, text.find(')', start) - start);
            EXPECT_NE(std::string::npos, text.find("<a name=\"" + anchor + "\">")) << anchor;
        }
    }
}
