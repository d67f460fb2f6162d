// The Epub road from a project: its book sections compiled through the format dispatcher into an
// Epub 2 or Epub 3 file beside the project, checked by the real validator where it is installed.

#include "BuildTestSupport.h"
#include "build/qbBookBuilder.h"
#include "project/InMemoryProject.h"
#include "support/ZipFiles.h"

#include "EpubTestBook.h"
#include "PreparationTestSupport.h"
#include "RecordedSections.h"
#include "richtextutils/RichTextFixtures.h"
#include "richtextutils/BookContentFixtures.h"
#include "support/DecimalCommaLocale.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include "build/EpubBookBuilder.h"
#include "documents/fields/qbRichTextFieldTemplates.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/AppFolders.h"
#include "foundation/OutsidePrograms.h"
#include "framework/tsProjectManager.h"
#include "project/qbBookmarkRegistry.h"
#include "project/qbBuildConfiguration.h"
#include "project/wxSMILFile.h"
#include "richtextutils/RichTextAttributeRecord.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/tables/RichTextTableEditing.h"
#include "richtextutils/templates/wxRichTextDrawingInfo.h"
#include "richtextutils/templates/wxRichTextDrawingObjectTemplate.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/wxProgressNotifier.h"
#include "ui/wxStringTable.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <regex>

#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using namespace quobe::test;

bool ValidatorInstalled()
{
    return wxFileName::FileExists("/usr/share/java/epubcheck.jar") && !FindProgramInPath("java").empty();
}

// The entries of a zip file in their order, with their bytes.
std::vector<std::pair<wxString, std::string>> ReadZip(const wxString& path, bool* firstStored = nullptr)
{
    std::vector<std::pair<wxString, std::string>> entries;
    for (ZipMember& member : ReadZipMembers(path)) {
        if (entries.empty() && firstStored)
            *firstStored = member.method == wxZIP_METHOD_STORE;
        entries.emplace_back(member.name, std::move(member.bytes));
    }
    return entries;
}

std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

// Every local link of every page leads to a file of the book and, when it has a fragment, to an
// element with that id there; the problems found, one per line.
std::string BrokenLinks(const std::map<wxString, std::string>& entries)
{
    std::string problems;
    const std::regex href("href=\"([^\"]*)\"");
    const std::regex id("id=\"([^\"]*)\"");
    for (const auto& [name, bytes] : entries) {
        if (!name.EndsWith(".xhtml"))
            continue;
        for (std::sregex_iterator it(bytes.begin(), bytes.end(), href), end; it != end; ++it) {
            const std::string target = (*it)[1];
            if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0)
                continue;
            const size_t hash = target.find('#');
            const std::string file = target.substr(0, hash);
            const wxString folder = name.BeforeLast('/');
            const wxString path = file.empty() ? name : folder + "/" + wxString::FromUTF8(file);
            const auto found = entries.find(path);
            if (found == entries.end()) {
                problems += Utf8(name) + ": no file " + target + "\n";
                continue;
            }
            if (hash == std::string::npos)
                continue;
            const std::string fragment = target.substr(hash + 1);
            bool defined = false;
            for (std::sregex_iterator at(found->second.begin(), found->second.end(), id);
                 at != end && !defined; ++at)
                defined = (*at)[1] == fragment;
            if (!defined)
                problems += Utf8(name) + ": no element " + target + "\n";
        }
    }
    return problems;
}

class EpubBookBuildTest : public InMemoryProjectTest
{
protected:
    EpubBookBuildTest() : m_configuration("Book", "")
    {
        m_project.EnsureRootFolders();
        m_project.SetFilename(m_folder + "/Garden Walks.quobe");
        SetGardenWalksMetadata(m_project);
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("epub", true);
        m_host.m_kindleMode = 2;
        qbBuildHost::Set(&m_host);
        InstallEpubBookGenerator();
        tsProjectManager::SetMessageFunction(&Answer);
        m_boxes.clear();
        m_templates.Add(new wxRichTextFootnoteObjectTemplate);
        m_templates.Add(new wxRichTextBookmarkObjectTemplate);
        m_templates.BuildIndex();
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_templates);
    }
    ~EpubBookBuildTest() override
    {
        tsProjectManager::SetMessageFunction(nullptr);
        RemoveEpubBookGenerator();
        qbBuildHost::Set(nullptr);
    }

    static int Answer(const wxString& message, const wxString&, long, wxWindow*)
    {
        m_boxes.push_back(message);
        return wxOK;
    }

    // A book section holding what fill puts into its text, after a heading of its title unless
    // asked not to.
    qbTextSectionScrap* Store(const wxString& title, const std::function<void(wxRichTextBuffer&)>& fill,
                              bool heading = true)
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        if (heading) {
            wxRichTextAttr style;
            style.SetParagraphStyleName("Heading 1");
            buffer.AddParagraph(title, &style);
        }
        fill(buffer);
        buffer.UpdateRanges();
        StyleBareParagraphs(buffer);
        section->StoreFromBuffer(buffer);
        return section;
    }

    qbTextSectionScrap* Section(const wxString& title, const std::vector<wxString>& paragraphs)
    {
        return Store(title, [&](wxRichTextBuffer& buffer) {
            for (const wxString& text : paragraphs)
                buffer.AddParagraph(text);
        });
    }

    // The small book of the byte-exact checks: headings, emphasis, a list, a table, two footnotes, a
    // picture, a link to a bookmark in the same section and one to it from another section, and
    // metadata with a title, two authors, a language and an identifier.
    void SmallBook()
    {
        ebBasicInfo& info = m_project.GetProjectData().m_basicInfo;
        info.m_author.m_instances.Clear();
        for (const char* name : {"Ann Lee", "Bo Chen"}) {
            EpProperties author;
            author.SetValue("Value", name);
            author.SetValue("opf:role", "aut");
            info.m_author.m_instances.Add(author);
        }
        auto store = [this](const wxString& title, const std::function<void(wxRichTextBuffer&)>& fill) {
            Store(title, fill);
        };
        qbTextSectionScrap* arrival = Store("Arrival", [](wxRichTextBuffer& buffer) {
            wxRichTextParagraph* paragraph = AppendRuns(buffer, {{RunStyle::plain, "The gate was "},
                                                                 {RunStyle::italic, "open"},
                                                                 {RunStyle::plain, " and the path "},
                                                                 {RunStyle::bold, "wide"},
                                                                 {RunStyle::plain, "."}});
            AppendNote(paragraph, "It had been locked for years.");
            wxRichTextParagraph* mark = Append(buffer, "Where the roses grow.");
            mark->GetProperties().SetProperty("Id", wxString("roses"));
            wxRichTextParagraph* link = Append(buffer, "See ");
            wxRichTextAttr url;
            url.SetURL("#roses");
            link->AppendChild(new wxRichTextPlainText("the roses", link, &url));
        });
        store("The Garden", [](wxRichTextBuffer& buffer) {
            buffer.AddParagraph("What grows there:");
            AppendBullets(buffer, {"Roses", "Lilies & tulips", "Box hedges"});
            AppendTable(buffer, 2, 2, {"Bed", "Flowers", "North", "Roses"});
            wxRichTextParagraph* after = Append(buffer, "After the table.");
            AppendNote(after, "The hedges are older than the house.");
            AppendPicture(Append(buffer, "The north bed: "), "Roses in the north bed");
        });
        const long arrivalId = arrival->GetId();
        store("Notes", [arrivalId](wxRichTextBuffer& buffer) {
            buffer.AddParagraph("Written in spring, 2026.");
            AppendLinkBack(buffer, arrivalId, "roses");
        });
    }

    void ThreeSections()
    {
        Section("Arrival", {"The gate was open.", "We walked in."});
        Section("The Garden", {"Beds of roses & lilies.", "Paths <of> stone."});
        Section("Notes", {"Written in spring."});
    }

    bool Compile(bool check = false)
    {
        return qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), check, nullptr,
                                 nullptr);
    }

    wxString BookPath() const { return m_folder + "/Garden Walks.epub"; }

    // The book of that Epub version, built with the validator (where installed) run by the build,
    // which must report no error; its entries by name.
    std::map<wxString, std::string> CompileValidBook(const char* version)
    {
        m_project.GetAllBuildMessages().Clear();
        m_configuration.SetString("Epub version", version);
        EXPECT_TRUE(Compile(ValidatorInstalled())) << version << ": " << ::testing::PrintToString(Messages());
        for (const wxString& text : Messages())
            EXPECT_FALSE(text.StartsWith("ERROR")) << version << ": " << text;
        std::map<wxString, std::string> entries;
        for (const auto& entry : ReadZip(BookPath()))
            entries.insert(entry);
        return entries;
    }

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
    static std::vector<wxString> m_boxes;
};

std::vector<wxString> EpubBookBuildTest::m_boxes;

struct VersionCase
{
    const char* version;
    const char* navigation;
};

class EpubBookVersionTest : public EpubBookBuildTest, public testing::WithParamInterface<VersionCase>
{
};

TEST_P(EpubBookVersionTest, ThreeSectionsMakeAZippedBookBesideTheProject)
{
    m_configuration.SetString("Epub version", GetParam().version);
    ThreeSections();
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    bool firstStored = false;
    const auto entries = ReadZip(BookPath(), &firstStored);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ("mimetype", entries[0].first);
    EXPECT_EQ("application/epub+zip", entries[0].second);
    EXPECT_TRUE(firstStored);
    std::map<wxString, std::string> byName(entries.begin(), entries.end());
    EXPECT_TRUE(byName.count("META-INF/container.xml"));
    EXPECT_TRUE(byName.count("OPS/content.opf"));
    EXPECT_TRUE(byName.count(wxString("OPS/") + GetParam().navigation)) << GetParam().navigation;
    EXPECT_TRUE(byName.count("OPS/styles.css"));
    int pages = 0;
    for (const auto& [name, bytes] : entries)
        if (name.StartsWith("OPS/section-")) {
            ++pages;
            EXPECT_NE(std::string::npos, bytes.find("styles.css")) << name;
        }
    EXPECT_EQ(3, pages);
    const std::string opf = byName["OPS/content.opf"];
    EXPECT_NE(std::string::npos, opf.find("Garden Walks"));
    // The text, escaped, reaches its page.
    bool found = false;
    for (const auto& [name, bytes] : entries)
        found = found || bytes.find("Beds of roses &amp; lilies.") != std::string::npos;
    EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(Versions, EpubBookVersionTest,
                         testing::Values(VersionCase{"2", "toc.ncx"}, VersionCase{"3", "navtoc.xhtml"}));

// A personalised book: the configuration's string table fills its keys in the body text.
TEST_F(EpubBookBuildTest, TheConfigurationsStringTableFillsItsKeysInTheText)
{
    wxStringTable names("Readers");
    names.SetString("READER", "Ann Reed");
    m_project.GetProjectData().m_stringTables.AddTable(names);
    m_configuration.SetString("Project string table", "Readers");
    Section("Arrival", {"Dear %READER%, the gate was open."});
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    std::string page;
    for (const auto& [name, bytes] : ReadZip(BookPath()))
        if (bytes.find("the gate was open") != std::string::npos)
            page = bytes;
    EXPECT_NE(std::string::npos, page.find("Dear Ann Reed, the gate was open.")) << page;

    m_configuration.SetBool("Replace strings in content", false);
    ASSERT_TRUE(Compile());
    page.clear();
    for (const auto& [name, bytes] : ReadZip(BookPath()))
        if (bytes.find("the gate was open") != std::string::npos)
            page = bytes;
    EXPECT_NE(std::string::npos, page.find("Dear %READER%, the gate was open.")) << page;
}

TEST_F(EpubBookBuildTest, WorkingFoldersAreRemovedAfterTheBuild)
{
    ThreeSections();
    wxArrayString before;
    wxDir::GetAllFiles(GetTemporaryFolder(), &before, "Build-*", wxDIR_DIRS);
    ASSERT_TRUE(Compile());
    wxArrayString after;
    wxDir::GetAllFiles(GetTemporaryFolder(), &after, "Build-*", wxDIR_DIRS);
    EXPECT_EQ(before.GetCount(), after.GetCount());
}

TEST_F(EpubBookBuildTest, NoEpubAndNoKindleSaysSoAndMakesNothing)
{
    ThreeSections();
    m_configuration.SetFormatEnabled("epub", false);
    m_configuration.SetFormatEnabled("html", true);
    wxString path = BookPath();
    wxString summary;
    EXPECT_FALSE(qbBookBuilder(m_project).GenerateEpubAndKindle(wxArrayInt(), &m_configuration, nullptr, path, summary,
                                                 nullptr, 0, nullptr, "epub"));
    ASSERT_EQ(1u, m_boxes.size());
    EXPECT_EQ("Please enable either Epub or Kindle generation in the current configuration.", m_boxes[0]);
    EXPECT_FALSE(wxFileName::FileExists(BookPath()));
}

TEST_F(EpubBookBuildTest, TheValidatorFindsNoErrorInEitherVersion)
{
    if (!ValidatorInstalled())
        GTEST_SKIP() << "EpubCheck or Java is not installed";
    ThreeSections();
    for (const char* version : {"2", "3"}) {
        m_configuration.SetString("Epub version", version);
        EXPECT_TRUE(Compile(true)) << version << ": " << ::testing::PrintToString(Messages());
        for (const wxString& text : Messages())
            EXPECT_FALSE(text.Contains("ERROR")) << version << ": " << text;
    }
}

// Every entry of the book equals its checked-in fixture (QUOBE_WRITE_FIXTURES=1 rewrites them),
// two builds are byte-identical, and a decimal-comma locale changes nothing.
TEST_F(EpubBookBuildTest, SmallBookGivesTheCheckedInBytes)
{
    ScopedBuildEpoch epoch;
    SmallBook();
    for (const char* version : {"2", "3"}) {
        m_configuration.SetString("Epub version", version);
        ASSERT_TRUE(Compile()) << version << ": " << ::testing::PrintToString(Messages());
        const std::vector<unsigned char> first = ReadBytes(BookPath());
        const auto entries = ReadZip(BookPath());
        wxString names;
        for (const auto& [name, bytes] : entries) {
            names << name << "\n";
            const wxString fixture = DataPath(wxString("epub/compiled/epub") + version + "/" + name);
            const std::vector<unsigned char> data(bytes.begin(), bytes.end());
            if (std::getenv("QUOBE_WRITE_FIXTURES")) {
                wxFileName::Mkdir(wxFileName(fixture).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
                ASSERT_TRUE(WriteBytes(fixture, data));
            }
            EXPECT_EQ(ReadBytes(fixture), data) << "entry " << name << " of the Epub " << version << " book";
        }
        const wxString list = DataPath(wxString("epub/compiled/epub") + version + ".entries");
        const wxScopedCharBuffer listed = names.utf8_str();
        const std::vector<unsigned char> listBytes(listed.data(), listed.data() + listed.length());
        if (std::getenv("QUOBE_WRITE_FIXTURES")) {
            ASSERT_TRUE(WriteBytes(list, listBytes));
        }
        EXPECT_EQ(ReadBytes(list), listBytes) << "entries of the Epub " << version << " book";

        ASSERT_TRUE(Compile());
        EXPECT_EQ(first, ReadBytes(BookPath())) << "a second build of Epub " << version;
        DecimalCommaLocale locale;
        if (!locale.IsActive()) {
            ADD_FAILURE() << DecimalCommaLocale::MissingMessage();
            continue;
        }
        ASSERT_TRUE(Compile());
        EXPECT_EQ(first, ReadBytes(BookPath())) << "Epub " << version << " under a decimal comma";
    }
}

// The update before the build reads every section's text; the pages use what it read for the
// sections it left alone, so each of those is decoded once per compile and gives the page a fresh
// reading would. A section the update renumbered is stored anew and read again for its page.
TEST_F(EpubBookBuildTest, EachSectionTheUpdateLeavesIsDecodedOncePerCompile)
{
    ScopedBuildEpoch epoch;
    SmallBook();
    m_configuration.SetString("Epub version", "3");
    wxRichTextOutlineStyleList& styles = m_project.GetProjectData().m_outlineStyles;
    AddDefaultOutlineStyle(styles);
    const struct
    {
        const char* name;
        bool update;
        bool numbering;
        unsigned long decodes;
    } cases[] = {
        {"no update", false, false, 3},
        {"update changing nothing", true, false, 3},
        {"update numbering every heading", true, true, 6},
    };
    std::vector<unsigned char> withoutUpdate;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        styles.m_autoUpdate = each.update;
        styles.m_autoNumbering = each.numbering;
        styles.GetItem(0).GetItem(0).m_numberingStyle =
            each.numbering ? wxTEXT_ATTR_BULLET_STYLE_ARABIC : wxTEXT_ATTR_BULLET_STYLE_NONE;
        const unsigned long before = wxRichTextBinaryStorage::GetRestoreCount();
        ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
        EXPECT_EQ(each.decodes, wxRichTextBinaryStorage::GetRestoreCount() - before);
        if (!each.update) {
            withoutUpdate = ReadBytes(BookPath());
        } else if (!each.numbering) {
            EXPECT_EQ(withoutUpdate, ReadBytes(BookPath()));
        }
    }
}

// The small book's notes, picture and links arrive in both versions, every link leads somewhere,
// and the validator, run by the build itself, finds no error.
TEST_F(EpubBookBuildTest, SmallBookKeepsItsNotesPictureAndLinksAndIsValid)
{
    SmallBook();
    for (const char* version : {"2", "3"}) {
        std::map<wxString, std::string> entries = CompileValidBook(version);
        EXPECT_EQ("", BrokenLinks(entries)) << version;
        const std::string& arrival = entries["OPS/section-0001.xhtml"];
        const std::string& garden = entries["OPS/section-0002.xhtml"];
        const std::string& notes = entries["OPS/section-0003.xhtml"];
        EXPECT_NE(std::string::npos, arrival.find("It had been locked for years.")) << arrival;
        EXPECT_NE(std::string::npos, garden.find("The hedges are older than the house.")) << garden;
        // Each citation links to its note, and the note back to the citation.
        EXPECT_NE(std::string::npos, arrival.find("href=\"#ref_footnotebookmark_end_")) << arrival;
        EXPECT_NE(std::string::npos, arrival.find("href=\"#ref_footnotebookmark_start_")) << arrival;
        EXPECT_NE(std::string::npos, notes.find("href=\"section-0001.xhtml#roses\"")) << notes;
        // The picture: in the book, in the manifest with its type, shown by the page with its text.
        std::smatch image;
        ASSERT_TRUE(std::regex_search(garden, image,
                                      std::regex("<img alt=\"Roses in the north bed\" src=\"([^\"]+)\"")))
            << version << garden;
        const std::string picture = image[1];
        const std::string bytes = entries["OPS/" + wxString::FromUTF8(picture)];
        const bool jpeg = bytes.rfind("\xff\xd8\xff", 0) == 0;
        const bool png = bytes.rfind("\x89PNG", 0) == 0;
        EXPECT_TRUE(jpeg || png) << picture;
        EXPECT_NE(std::string::npos,
                  entries["OPS/content.opf"].find("href=\"" + picture + "\" media-type=\"image/" +
                                                  (png ? "png" : "jpeg") + "\""))
            << entries["OPS/content.opf"];
    }
}

// A table reshaped as the editor does it, with a header row, a caption, borders and merged cells,
// reaches both versions, with the configuration's table headers, as a valid table with its header cells as th and its spans.
TEST_F(EpubBookBuildTest, AMergedTableWithAHeaderRowAndCaptionIsAValidTableOfTheBook)
{
    Store("Prices", [](wxRichTextBuffer& buffer) {
        buffer.AddParagraph("Prices:");
        wxRichTextTable* table =
            AppendTable(buffer, 3, 3, {"Drink", "Small", "Large", "Tea", "1", "2", "Coffee", "", "3"});
        table->GetProperties().SetProperty("HeaderRows", 1L);
        // Epub 2 pages mark header cells one by one.
        for (int column = 0; column < 3; ++column)
            table->GetCell(0, column)->GetProperties().SetProperty("CellHeader", true);
        table->GetProperties().SetProperty("TableTitle", wxString("What we sell"));
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                wxTextAttrBorders& borders =
                    table->GetCell(row, column)->GetAttributes().GetTextBoxAttr().GetBorder();
                borders.SetWidth(1, wxTEXT_ATTR_UNITS_PIXELS);
                borders.SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
                borders.SetColour(*wxBLACK);
            }
        ASSERT_TRUE(MergeTableBlock(table, wxRichTextTableBlock(1, 2, 2, 2)));
        ASSERT_TRUE(MergeTableBlock(table, wxRichTextTableBlock(0, 0, 1, 2)));
        // Overlapping the merged cells is refused and changes nothing.
        EXPECT_FALSE(MergeTableBlock(table, wxRichTextTableBlock(0, 1, 1, 1)));
        buffer.AddParagraph("After the table.");
    });
    m_configuration.SetBool("Table headers and footers", true);
    for (const char* version : {"2", "3"}) {
        std::map<wxString, std::string> entries = CompileValidBook(version);
        const std::string& page = entries["OPS/section-0001.xhtml"];
        // The book's writer gives the caption as the table's title.
        EXPECT_NE(std::string::npos, page.find("title=\"What we sell\"")) << page;
        EXPECT_NE(std::string::npos, page.find(">Drink</")) << page;
        EXPECT_TRUE(std::regex_search(page, std::regex("<th[^>]*>(<p[^>]*>)?Drink"))) << page;
        EXPECT_TRUE(std::regex_search(page, std::regex("<td[^>]*rowspan=\"2\"[^>]*>(<p[^>]*>)?Tea"))) << page;
        EXPECT_TRUE(std::regex_search(page, std::regex("<td[^>]*colspan=\"2\"[^>]*>(<p[^>]*>)?3"))) << page;
        // The covered cells are not written: three header cells, three cells, then the merged one.
        const auto count = [&page](const char* pattern) {
            const std::regex expression(pattern);
            return std::distance(std::sregex_iterator(page.begin(), page.end(), expression),
                                 std::sregex_iterator());
        };
        EXPECT_EQ(3, count("<th[ >]")) << page;
        EXPECT_EQ(4, count("<td[ >]")) << page;
    }
}

// A drawing holds only SVG; a configuration that converts drawings gives an Epub 2 book its PNG
// picture, at the size the SVG declares, listed in the manifest and shown by the page.
// Pictures go into the book as the configuration says. By default ("Convert images to JPEG" "All",
// "Image quality" 80, "Flatten images" "White") every picture becomes a JPEG, a transparent one drawn
// onto white first. Without flattening, a picture with transparency, which JPEG cannot hold, stays a
// PNG and keeps it; with "None" every picture keeps its format.
TEST_F(EpubBookBuildTest, PicturesTakeTheFormatTheConfigurationSaysAndTransparencyIsNeverLost)
{
    Store("Pictures", [](wxRichTextBuffer& buffer) {
        AppendPicture(Append(buffer, "Opaque: "), "Opaque");
        wxImage clear(24, 16);
        clear.SetRGB(wxRect(0, 0, 24, 16), 200, 30, 30);
        clear.InitAlpha();
        for (int x = 0; x < 24; ++x)
            for (int y = 0; y < 16; ++y)
                clear.SetAlpha(x, y, x < 12 ? 0 : 255);
        wxRichTextImageBlock block;
        block.MakeImageBlock(clear, wxBITMAP_TYPE_PNG, 80);
        wxRichTextParagraph* paragraph = Append(buffer, "Clear: ");
        auto* image = new wxRichTextImage(block, paragraph);
        image->GetProperties().SetProperty("Alt", wxString("Clear"));
        paragraph->AppendChild(image);
    });
    const struct
    {
        const char* convert;
        const char* flatten;
        const char* opaque;
        const char* clear;
        bool alpha;
    } cases[] = {
        {"All", "White", ".jpg", ".jpg", false},
        {"All", "(none)", ".jpg", ".png", true},
        {"None", "(none)", ".png", ".png", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.convert) + " " + c.flatten);
        m_configuration.SetString("Convert images to JPEG", c.convert);
        m_configuration.SetString("Flatten images", c.flatten);
        std::map<wxString, std::string> entries = CompileValidBook("3");
        const std::string& page = entries["OPS/section-0001.xhtml"];
        std::smatch opaque;
        std::smatch clear;
        ASSERT_TRUE(std::regex_search(page, opaque, std::regex("alt=\"Opaque\" src=\"([^\"]+)\""))) << page;
        ASSERT_TRUE(std::regex_search(page, clear, std::regex("alt=\"Clear\" src=\"([^\"]+)\""))) << page;
        EXPECT_TRUE(wxString(opaque[1].str()).EndsWith(c.opaque)) << opaque[1].str();
        ASSERT_TRUE(wxString(clear[1].str()).EndsWith(c.clear)) << clear[1].str();
        const std::string& bytes = entries["OPS/" + wxString(clear[1].str())];
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        wxImage read(stream, wxBITMAP_TYPE_ANY);
        ASSERT_TRUE(read.IsOk());
        ASSERT_EQ(c.alpha, read.HasAlpha());
        if (c.alpha) {
            EXPECT_EQ(0, read.GetAlpha(2, 2));
            EXPECT_EQ(255, read.GetAlpha(20, 2));
        } else {
            // Drawn onto white where it was clear.
            EXPECT_GT(read.GetRed(2, 2) + read.GetGreen(2, 2) + read.GetBlue(2, 2), 3 * 240);
        }
    }
}

TEST_F(EpubBookBuildTest, ADrawingReachesAnEpub2BookAsAPNGPicture)
{
    auto* drawings = new wxRichTextDrawingObjectTemplate;
    m_templates.Add(drawings);
    m_templates.BuildIndex();
    Store("Maps", [drawings](wxRichTextBuffer& buffer) {
        wxRichTextParagraph* paragraph = Append(buffer, "The garden from above: ");
        wxRichTextSpecialObject special(drawings);
        wxRichTextObject* field = drawings->CreateObject(special, wxRichTextAttr());
        paragraph->AppendChild(field);
        wxRichTextDrawingInfo info;
        info.ReadFromField(field);
        info.m_svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"32\">"
                     "<circle cx=\"24\" cy=\"16\" r=\"12\" fill=\"#2a7\"/></svg>";
        info.m_name = "Garden plan.svg";
        info.m_alt = "Plan of the garden";
        info.StoreInField(field);
    });
    m_configuration.SetString("SVG conversion", "Always");
    std::map<wxString, std::string> entries = CompileValidBook("2");
    const std::string& page = entries["OPS/section-0001.xhtml"];
    std::smatch image;
    ASSERT_TRUE(std::regex_search(page, image, std::regex("<img [^>]*src=\"([^\"]+)\"")))
        << page << ::testing::PrintToString(Messages());
    EXPECT_NE(std::string::npos, image.str(0).find("alt=\"Plan of the garden\"")) << image.str(0);
    // The picture made from the SVG, in whichever form the configuration's image rules give it.
    const std::string picture = image[1];
    const std::string& bytes = entries["OPS/" + wxString::FromUTF8(picture)];
    const bool png = bytes.rfind("\x89PNG", 0) == 0;
    const bool jpeg = bytes.rfind("\xff\xd8\xff", 0) == 0;
    ASSERT_TRUE(png || jpeg) << picture;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxImage decoded(stream, png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG);
    ASSERT_TRUE(decoded.IsOk());
    EXPECT_EQ(wxSize(48, 32), decoded.GetSize());
    // The circle's colour in the middle; around it the transparent ground, which a JPEG cannot
    // keep, must not turn black.
    EXPECT_NEAR(0x22, decoded.GetRed(24, 16), 24);
    EXPECT_NEAR(0x77, decoded.GetBlue(24, 16), 24);
    if (jpeg) {
        EXPECT_GT(decoded.GetRed(1, 1), 200) << "corner " << int(decoded.GetRed(1, 1));
    }
    EXPECT_NE(std::string::npos, entries["OPS/content.opf"].find("href=\"" + picture + "\" media-type=\"image/" +
                                                                  (png ? "png" : "jpeg") + "\""))
        << entries["OPS/content.opf"];
    EXPECT_EQ(std::string::npos, page.find("<svg")) << "Epub 2 pages carry the picture, not the SVG";
}

// The places sections hold and the places their links ask for are noted while the pages are written;
// a link to a place no section holds is reported after the build, from where the link sits.
TEST_F(EpubBookBuildTest, LinksToMissingBookmarksAreReportedFromTheirPlace)
{
    SmallBook();
    const long arrival = m_project.GetContentFolder()->GetChildren()[0]->GetId();
    qbTextSectionScrap* asides = Store("Asides", [&](wxRichTextBuffer& buffer) {
        buffer.AddParagraph("Nothing here.");
        for (const char* bookmark : {"nowhere", "roses"}) {
            wxRichTextParagraph* link = Append(buffer, "See ");
            wxRichTextAttr url;
            url.SetURL(wxString::Format("doc:%ld,%s", arrival, bookmark));
            link->AppendChild(new wxRichTextPlainText("there", link, &url));
        }
    });
    // The section also links to a place of its own that it does not hold.
    {
        wxRichTextBuffer buffer;
        ASSERT_TRUE(asides->LoadIntoBuffer(buffer, nullptr));
        wxRichTextParagraph* link = Append(buffer, "See ");
        wxRichTextAttr url;
        url.SetURL(wxString::Format("doc:%d,gone", asides->GetId()));
        link->AppendChild(new wxRichTextPlainText("here", link, &url));
        buffer.UpdateRanges();
        StyleBareParagraphs(buffer);
        asides->StoreFromBuffer(buffer);
    }
    m_configuration.SetString("Epub version", "3");
    // The book is made; the missing places are errors, which the compile's result counts.
    EXPECT_FALSE(Compile());
    EXPECT_TRUE(wxFileExists(BookPath()));

    const qbBookmarkRegistry& registry = m_project.GetBookmarkRegistry();
    EXPECT_TRUE(registry.HasBookmark(arrival, "roses"));
    std::vector<std::tuple<int, int, int, wxString>> references;
    for (const qbBookmarkReference& reference : registry.GetReferences())
        if (reference.sourceId == asides->GetId())
            references.emplace_back(reference.sourceId, reference.targetId, reference.location,
                                    reference.bookmark);
    // Paragraph 0 is the heading, 1 "Nothing here.", then the three links.
    const std::vector<std::tuple<int, int, int, wxString>> expected = {
        {asides->GetId(), static_cast<int>(arrival), 2, "nowhere"},
        {asides->GetId(), static_cast<int>(arrival), 3, "roses"},
        {asides->GetId(), asides->GetId(), 4, "gone"},
    };
    EXPECT_EQ(expected, references);
    const std::vector<wxString> messages = Messages();
    const auto reported = [&](const wxString& bookmark) {
        return std::count_if(messages.begin(), messages.end(), [&](const wxString& text) {
            return text.StartsWith("ERROR (Quobe): bookmark " + bookmark + " was not found.");
        });
    };
    EXPECT_EQ(1, reported("nowhere")) << ::testing::PrintToString(messages);
    EXPECT_EQ(1, reported("gone")) << ::testing::PrintToString(messages);
    EXPECT_EQ(0, reported("roses")) << ::testing::PrintToString(messages);
}

// A link to a bookmark that no section has would leave the book with an undefined fragment, which
// readers cannot follow and the validator counts as an error: the link keeps its text and loses its
// target, and the missing-bookmark report's error is the one message about it, whether the link
// crosses pages or stays within one. A link to a place of the page that is no section's bookmark
// has no report to name it: the page check warns. Links to places that exist stay, whether the
// sections have pages of their own or share one.
TEST_F(EpubBookBuildTest, ALinkToABookmarkNoSectionHasKeepsItsTextAndLosesItsTarget)
{
    qbTextSectionScrap* arrival = Store("Arrival", [](wxRichTextBuffer& buffer) {
        Append(buffer, "Where the roses grow.")->GetProperties().SetProperty("Id", wxString("roses"));
    });
    const long arrivalId = arrival->GetId();
    Store("Notes", [arrivalId](wxRichTextBuffer& buffer) {
        for (const char* bookmark : {"roses", "tulips", "roses"}) {
            wxRichTextParagraph* link = Append(buffer, "Back to ");
            wxRichTextAttr url;
            url.SetURL(wxString::Format("doc:%ld,%s", arrivalId, bookmark));
            link->AppendChild(new wxRichTextPlainText(wxString("the ") + bookmark, link, &url));
        }
        wxRichTextParagraph* local = Append(buffer, "See ");
        wxRichTextAttr url;
        url.SetURL("#lilies");
        local->AppendChild(new wxRichTextPlainText("the lilies", local, &url));
    });
    struct Case
    {
        const char* name;
        const char* suppressBreaks;
        const char* page;
        const char* link;
    };
    const Case cases[] = {
        {"own pages", "", "OPS/section-0002.xhtml", "href=\"section-0001.xhtml#roses\""},
        {"one page", "styles: Heading 1", "OPS/section-0001.xhtml", "href=\"#roses\""},
    };
    for (const Case& c : cases)
        for (const char* version : {"2", "3"}) {
            SCOPED_TRACE(std::string(c.name) + ", Epub " + version);
            m_configuration.SetString("Suppress section breaks", c.suppressBreaks);
            m_project.GetAllBuildMessages().Clear();
            m_configuration.SetString("Epub version", version);
            // The missing bookmark is an error of the missing-bookmark report, so the compile's result
            // is false; the book is still made, and the validator finds nothing in it.
            EXPECT_FALSE(Compile(ValidatorInstalled()));
            std::map<wxString, std::string> entries;
            for (const auto& entry : ReadZip(BookPath()))
                entries.insert(entry);
            EXPECT_EQ("", BrokenLinks(entries));
            const std::string& page = entries[c.page];
            EXPECT_NE(std::string::npos, page.find("the tulips")) << page;
            EXPECT_EQ(std::string::npos, page.find("tulips\"")) << page;
            EXPECT_NE(std::string::npos, page.find(c.link)) << page;
            EXPECT_NE(std::string::npos, page.find("the lilies")) << page;
            EXPECT_EQ(std::string::npos, page.find("#lilies")) << page;
            int reports = 0;
            int warnings = 0;
            int localWarnings = 0;
            for (const wxString& text : Messages()) {
                const bool report = text.StartsWith("ERROR (Quobe): bookmark tulips was not found.");
                EXPECT_FALSE(text.StartsWith("ERROR") && !report) << text;
                reports += report;
                warnings += text.Contains("'tulips'");
                localWarnings += text.StartsWith("WARNING") && text.Contains("'lilies'") &&
                                 text.Contains("document Notes");
            }
            EXPECT_EQ(1, reports) << ::testing::PrintToString(Messages());
            EXPECT_EQ(0, warnings) << ::testing::PrintToString(Messages());
            EXPECT_EQ(1, localWarnings) << ::testing::PrintToString(Messages());
        }
}

// The project's own navigation map, once it has entries, is the book's: its entries lead to the
// pages and bookmarks of this build; "Force simple NavMap" goes back to one entry per section.
TEST_F(EpubBookBuildTest, TheProjectsNavigationMapLeadsToThePagesOfTheBuild)
{
    SmallBook();
    wxTablesOfContent& tables = m_project.GetProjectData().m_tablesOfContents;
    tables.EnsureOne();
    ebNavMap& map = tables.GetItem(0).GetNavMap();
    tsDocument* arrival = m_project.GetContentFolder()->GetChildren()[0];
    tsDocument* notes = m_project.GetContentFolder()->GetChildren()[2];
    map.AddItem(ebNavMapItem(1, "The Arrival", wxString::Format("%d", arrival->GetId())));
    map.AddItem(ebNavMapItem(2, "Where roses grow", wxString::Format("%d,roses", arrival->GetId())));
    map.AddItem(ebNavMapItem(1, "Afterword", wxString::Format("%d", notes->GetId())));
    for (const char* version : {"2", "3"}) {
        m_configuration.SetString("Epub version", version);
        m_configuration.SetBool("Force simple NavMap", false);
        EXPECT_TRUE(Compile(ValidatorInstalled())) << version << ": " << ::testing::PrintToString(Messages());
        std::map<wxString, std::string> entries;
        for (const auto& entry : ReadZip(BookPath()))
            entries.insert(entry);
        const std::string& navigation =
            entries[std::string(version) == "2" ? "OPS/toc.ncx" : "OPS/navtoc.xhtml"];
        EXPECT_NE(std::string::npos, navigation.find("Where roses grow")) << navigation;
        EXPECT_NE(std::string::npos, navigation.find("section-0001.xhtml#roses")) << navigation;
        EXPECT_NE(std::string::npos, navigation.find("Afterword")) << navigation;
        EXPECT_EQ(std::string::npos, navigation.find("The Garden")) << navigation;
        for (const wxString& text : Messages())
            EXPECT_FALSE(text.StartsWith("ERROR")) << version << ": " << text;

        m_configuration.SetBool("Force simple NavMap", true);
        ASSERT_TRUE(Compile());
        entries.clear();
        for (const auto& entry : ReadZip(BookPath()))
            entries.insert(entry);
        const std::string& simple = entries[std::string(version) == "2" ? "OPS/toc.ncx" : "OPS/navtoc.xhtml"];
        EXPECT_NE(std::string::npos, simple.find("The Garden")) << simple;
        EXPECT_EQ(std::string::npos, simple.find("Afterword")) << simple;
    }
}

// Spoken text asked for: every page of an Epub 3 book gets its media overlay, listed in the package
// and linked from the page's manifest entry, and the validator accepts them.
TEST_F(EpubBookBuildTest, Epub3PagesGetTheirMediaOverlays)
{
    SmallBook();
    m_project.GetProjectData().m_accessibilitySettings.m_generateSmilForTts = true;
    m_configuration.SetString("Epub version", "3");
    EXPECT_TRUE(Compile(ValidatorInstalled())) << ::testing::PrintToString(Messages());
    for (const wxString& text : Messages())
        EXPECT_FALSE(text.StartsWith("ERROR")) << text;
    std::map<wxString, std::string> entries;
    for (const auto& entry : ReadZip(BookPath()))
        entries.insert(entry);
    const std::string& opf = entries["OPS/content.opf"];
    int overlays = 0;
    for (const auto& [name, bytes] : entries)
        if (name.EndsWith(".smil")) {
            ++overlays;
            EXPECT_NE(std::string::npos, bytes.find("section-000")) << name << bytes;
            const std::string file = Utf8(name.AfterFirst('/'));
            EXPECT_NE(std::string::npos,
                      opf.find("href=\"" + file + "\" media-type=\"application/smil+xml\""))
                << opf;
        }
    EXPECT_EQ(3, overlays) << opf;
    size_t linked = 0;
    for (size_t at = opf.find("media-overlay=\""); at != std::string::npos;
         at = opf.find("media-overlay=\"", at + 1))
        ++linked;
    EXPECT_EQ(3u, linked) << opf;
}

// A narrated section in an Epub 3 book: its overlay plays the clips of the recording, which the book
// carries and lists; the package gives each overlay's length and the book's, the sums of the clips;
// the validator accepts the book.
TEST_F(EpubBookBuildTest, Epub3OverlaysPlayTheRecordingsOfNarratedSections)
{
    wxFileName::Mkdir(m_folder + "/narration");
    if (!MakeToneRecording(m_folder + "/narration/arrival.mp3", 4.0))
        GTEST_SKIP() << "lame is not installed (Debian package lame)";
    SmallBook();
    for (tsDocument* document : m_project.GetContentFolder()->GetChildren())
        if (auto* section = wxDynamicCast(document, qbTextSectionScrap))
            if (section->GetTitle() == "Arrival")
                section->GetProperties().m_timings =
                    TimingSetRecords("narration/arrival.mp3", {{"roses", 0.5, 2.0}, {"unused", 2.0, 3.0}});
    m_configuration.SetString("Epub version", "3");
    EXPECT_TRUE(Compile(ValidatorInstalled())) << ::testing::PrintToString(Messages());
    bool unusedReported = false;
    for (const wxString& text : Messages()) {
        EXPECT_FALSE(text.StartsWith("ERROR")) << text;
        unusedReported |= text.Contains("'unused'");
    }
    EXPECT_TRUE(unusedReported) << ::testing::PrintToString(Messages());
    std::map<wxString, std::string> entries;
    for (const auto& entry : ReadZip(BookPath()))
        entries.insert(entry);
    ASSERT_TRUE(entries.count("OPS/arrival.mp3")) << ::testing::PrintToString(Messages());
    const std::string& opf = entries["OPS/content.opf"];
    EXPECT_NE(std::string::npos, opf.find("href=\"arrival.mp3\" media-type=\"audio/mpeg\"")) << opf;
    std::string overlay;
    for (const auto& [name, bytes] : entries)
        if (name.EndsWith(".smil"))
            overlay = bytes;
    EXPECT_NE(std::string::npos,
              overlay.find("<audio src=\"arrival.mp3\" clipBegin=\"0:00:00.500\" clipEnd=\"0:00:02.000\"/>"))
        << overlay;
    EXPECT_EQ(std::string::npos, overlay.find("unused")) << overlay;
    EXPECT_NE(std::string::npos, opf.find("\">0:00:01.500</meta>")) << opf;
    EXPECT_NE(std::string::npos, opf.find("<meta property=\"media:duration\">0:00:01.500</meta>")) << opf;
}

// Sections keep timing records even without a timing set (those stored by any writer of the project
// do): with nothing to follow, no overlay is made, since an empty one is an error of the validator.
TEST_F(EpubBookBuildTest, TimingRecordsWithoutATimingSetMakeNoOverlay)
{
    SmallBook();
    wxMemoryOutputStream empty;
    wxDataOutputStream data(empty, wxConvUTF8);
    ASSERT_TRUE(wxSMILFileBundle().Save(empty, data));
    std::string bytes(empty.GetSize(), '\0');
    empty.CopyTo(bytes.data(), bytes.size());
    for (tsDocument* document : m_project.GetContentFolder()->GetChildren())
        if (auto* section = wxDynamicCast(document, qbTextSectionScrap))
            section->GetProperties().m_timings = bytes;
    m_configuration.SetString("Epub version", "3");
    EXPECT_TRUE(Compile(ValidatorInstalled())) << ::testing::PrintToString(Messages());
    for (const wxString& text : Messages())
        EXPECT_FALSE(text.StartsWith("ERROR")) << text;
    for (const auto& [name, content] : ReadZip(BookPath())) {
        EXPECT_FALSE(name.EndsWith(".smil")) << name;
        if (name == "OPS/content.opf") {
            EXPECT_EQ(std::string::npos, content.find("media-overlay=")) << content;
        }
    }
}

// "Suppress section breaks": a section that starts with a style the option names goes on in the page
// of the section before it; links to it, or into it, lead there, and the book stays valid.
TEST_F(EpubBookBuildTest, SuppressedSectionBreaksJoinSectionsIntoOnePage)
{
    auto section = [this](const wxString& title, const wxString& style, const std::vector<wxString>& lines) {
        return Store(
            title,
            [&](wxRichTextBuffer& buffer) {
                wxRichTextAttr heading;
                heading.SetParagraphStyleName(style);
                buffer.AddParagraph(title, &heading);
                for (const wxString& line : lines)
                    buffer.AddParagraph(line);
            },
            false);
    };
    section("Part One", "Heading 1", {"The first part."});
    qbTextSectionScrap* joining = section("A Chapter", "Heading 2", {"Inside the first part."});
    Store(
        "Part Two",
        [&](wxRichTextBuffer& buffer) {
            wxRichTextAttr heading;
            heading.SetParagraphStyleName("Heading 1");
            buffer.AddParagraph("Part Two", &heading);
            wxRichTextParagraph* link = Append(buffer, "Back to ");
            wxRichTextAttr url;
            url.SetURL(wxString::Format("doc:%d", joining->GetId()));
            link->AppendChild(new wxRichTextPlainText("the chapter", link, &url));
        },
        false);
    m_configuration.SetString("Suppress section breaks", "styles: Heading 2*");
    for (const char* version : {"2", "3"}) {
        std::map<wxString, std::string> entries = CompileValidBook(version);
        std::vector<wxString> pages;
        for (const auto& [name, bytes] : entries)
            if (name.StartsWith("OPS/section-"))
                pages.push_back(name);
        ASSERT_EQ(2u, pages.size()) << version;
        const std::string& first = entries[pages[0]];
        EXPECT_NE(std::string::npos, first.find("The first part.")) << first;
        EXPECT_NE(std::string::npos, first.find("Inside the first part.")) << first;
        const wxString anchor = wxString::Format("section_%d", joining->GetId());
        EXPECT_NE(std::string::npos, first.find(Utf8("id=\"" + anchor + "\""))) << first;
        EXPECT_NE(std::string::npos,
                  entries[pages[1]].find(Utf8("href=\"" + pages[0].AfterFirst('/') + "#" + anchor + "\"")))
            << entries[pages[1]];
        EXPECT_EQ("", BrokenLinks(entries)) << version;
        EXPECT_EQ(std::string::npos, entries["OPS/content.opf"].find(Utf8(joining->GetSafeFileName())))
            << entries["OPS/content.opf"];
    }
}

// A Kindle-optimised Epub, the converter's input, is checked as well and the checker finds no error
// in it either.
TEST_F(EpubBookBuildTest, AKindleOptimisedEpubIsValidToo)
{
    SmallBook();
    m_configuration.SetBool("Optimize for Kindle", true);
    ASSERT_TRUE(m_configuration.IsKindleTarget());
    // The user agrees to check a book meant for Kindle.
    m_host.m_answerYes = true;
    for (const char* version : {"2", "3"}) {
        const std::map<wxString, std::string> entries = CompileValidBook(version);
        EXPECT_EQ("", BrokenLinks(entries)) << version;
        EXPECT_EQ(1u, entries.count("OPS/content.opf")) << version;
        if (ValidatorInstalled()) {
            EXPECT_EQ(1u, m_host.m_asked.size()) << ::testing::PrintToString(m_host.m_asked);
        }
        m_host.m_asked.clear();
    }
}

// The book's style sheet holds a rule for every style of the sheet, named after the style, unless the
// configuration asks otherwise: "Optimize style sheet" leaves out the styles no page uses, "Abbreviate
// style names" gives short numbered names; a style name with accents, not valid in CSS, has the names
// abbreviated with a tip. Every class a page names has its rule either way.
TEST_F(EpubBookBuildTest, TheStyleSheetHoldsTheRulesTheConfigurationAsksFor)
{
    Section("Arrival", {"The gate was open."});
    const struct
    {
        const char* name;
        bool optimize;
        bool abbreviate;
        bool accented;
    } cases[] = {
        {"every style by its name", false, false, false},
        {"only the styles used", true, false, false},
        {"abbreviated", false, true, false},
        {"accented", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_configuration.SetBool("Optimize style sheet", c.optimize);
        m_configuration.SetBool("Abbreviate style names", c.abbreviate);
        if (c.accented) {
            auto* accented = new wxRichTextParagraphStyleDefinition(wxString::FromUTF8("Caf\xc3\xa9"));
            m_project.FindStyleSheet(wxString())->AddParagraphStyle(accented);
        }
        m_project.GetAllBuildMessages().Clear();
        std::map<wxString, std::string> entries = CompileValidBook("3");
        const std::string& page = entries["OPS/section-0001.xhtml"];
        const std::string& css = entries["OPS/styles.css"];
        std::smatch used;
        ASSERT_TRUE(std::regex_search(page, used, std::regex("<h1 class=\"([^\"]+)\">Arrival"))) << page;
        EXPECT_NE(std::string::npos, css.find("h1." + used[1].str() + ",")) << css;
        const bool abbreviated = c.abbreviate || c.accented;
        EXPECT_TRUE(std::regex_match(used[1].str(), std::regex(abbreviated ? "P[0-9]+" : "P_Heading_1")))
            << used[1].str();
        EXPECT_EQ(!c.optimize && !abbreviated, css.find("P_Index_Entry_4") != std::string::npos) << css;
        EXPECT_EQ(!c.optimize, std::regex_search(css, std::regex("Index_Entry_4|P[0-9]+ \\{[^}]*\n}\n\n[^}]*P[0-9]+ \\{")))
            << css;
        bool tip = false;
        for (const wxString& text : Messages())
            tip = tip || text.Contains("contains accents");
        EXPECT_EQ(c.accented, tip) << ::testing::PrintToString(Messages());
    }
}

// Kindle rejects a book with several titles: for a Kindle target only the first title is kept (and a
// tip says so); any other book keeps its other titles and loses only repeats of the first.
TEST_F(EpubBookBuildTest, AKindleBookKeepsOnlyItsFirstTitle)
{
    Section("Arrival", {"The gate was open."});
    ebMetaDataElement& titles = m_project.GetProjectData().m_basicInfo.m_title;
    for (const char* more : {"Walks in the Garden", "Garden Walks"}) {
        titles.AddInstance();
        titles.m_instances.Last().SetValue("Value", more);
    }
    for (bool kindle : {false, true}) {
        SCOPED_TRACE(kindle ? "Kindle" : "Epub");
        m_configuration.SetBool("Optimize for Kindle", kindle);
        m_host.m_answerYes = true;
        std::map<wxString, std::string> entries = CompileValidBook("3");
        const std::string& package = entries["OPS/content.opf"];
        std::vector<std::string> found;
        std::smatch title;
        for (auto at = package.cbegin(); std::regex_search(at, package.cend(), title, std::regex("<dc:title[^>]*>([^<]*)<"));
             at = title.suffix().first)
            found.push_back(title[1].str());
        const std::vector<std::string> kept =
            kindle ? std::vector<std::string>{"Garden Walks"}
                   : std::vector<std::string>{"Garden Walks", "Walks in the Garden"};
        EXPECT_EQ(kept, found);
        bool tip = false;
        for (const wxString& text : Messages())
            tip = tip || text.Contains("removed redundant title elements");
        EXPECT_EQ(kindle, tip) << ::testing::PrintToString(Messages());
    }
}

// Drop capitals and small capitals reach the book as a span with a generated class whose rule is in
// the book's style sheet; the validator accepts both, for Kindle too.
TEST_F(EpubBookBuildTest, DropCapitalsMakeAValidBookWithTheirRuleInTheStyleSheet)
{
    Store("Opening", [](wxRichTextBuffer& buffer) {
        for (int mode : {0, 1}) {
            wxRichTextParagraph* paragraph =
                Append(buffer, mode == 0 ? "Once upon a time." : "Small capitals start this one.");
            WriteAdvancedAttributes(DropCapsRecord(mode, 3, 1, mode), paragraph->GetProperties());
        }
        Append(buffer, "  ");
    }, false);
    for (bool kindle : {false, true}) {
        m_configuration.SetBool("Optimize for Kindle", kindle);
        m_host.m_answerYes = true;
        for (const char* version : {"2", "3"}) {
            SCOPED_TRACE(std::string(version) + (kindle ? " Kindle" : ""));
            std::map<wxString, std::string> entries = CompileValidBook(version);
            const std::string& page = entries["OPS/section-0001.xhtml"];
            std::smatch drop;
            ASSERT_TRUE(std::regex_search(page, drop, std::regex("<span class=\"([^\"]+)\">O</span>nce upon")))
                << page;
            EXPECT_TRUE(std::regex_search(page, std::regex("<span class=\"[^\"]+\">(Small|SMALL)</span> capitals")))
                << page;
            const std::string& css = entries["OPS/styles.css"];
            EXPECT_NE(std::string::npos, css.find("." + drop[1].str() + " { font-size: " +
                                                  (kindle ? "580%; font-weight: normal; float: left;"
                                                          : "460%; float: left; margin-right: 0.1em;")))
                << css;
            if (kindle) {
                EXPECT_NE(std::string::npos, css.find("@media amzn-mobi\n{\n." + drop[1].str())) << css;
            }
        }
    }
}

// The configuration's hyphenation tables reach the pages: every word the table knows gets its soft
// hyphens, capitalised as the text has it, and words it does not know are left alone.
TEST_F(EpubBookBuildTest, TheHyphenationTablesOfTheConfigurationHyphenateThePages)
{
    wxStringTable words("Words");
    words.SetString("garden", "gar-den");
    words.SetString("roses", "ros-es");
    m_project.GetProjectData().m_stringTables.AddTable(words);
    Section("Arrival", {"Garden of roses and lilies."});
    std::map<wxString, std::string> entries = CompileValidBook("3");
    EXPECT_NE(std::string::npos, entries["OPS/section-0001.xhtml"].find("Garden of roses"));

    m_configuration.SetString("Project hyphenation table", "Words");
    entries = CompileValidBook("3");
    const std::string& page = entries["OPS/section-0001.xhtml"];
    EXPECT_NE(std::string::npos, page.find("Gar&#173;den of ros&#173;es and lilies.")) << page;
}

// Section titles of every kind, with each file-name pattern the configuration offers: every page's
// file name is a plain, short name inside the book, every manifest id an XML name, and the validator
// finds no error in the book. (A title with a line break is refused by the build with an error of its
// own.)
TEST_F(EpubBookBuildTest, HostileSectionTitlesGiveValidFileNamesAndIdsForEveryPattern)
{
    const wxString titles[] = {
        wxString::FromUTF8("Bell\x7f and \xc2\x80 C1"),
        wxString::FromUTF8("Right \xe2\x80\xae to left"),
        wxString::FromUTF8("Family \xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7"),
        wxString::FromUTF8("\xef\xbb\xbf\xe2\x80\x8b"),
        wxString(10000, 'a'),
        wxString("../"),
        wxString("/etc/passwd"),
        wxString("a*b|c@d`e=f"),
    };
    for (const wxString& title : titles)
        Store(title, [](wxRichTextBuffer& buffer) { buffer.AddParagraph("Text."); }, false);
    const std::regex xmlName("[A-Za-z_][A-Za-z0-9_.-]*");
    for (const char* pattern : {"section-%SECTIONNUMBER%", "%PROJECTFILENAME%-%SECTIONNUMBER%-%SECTIONNAME%",
                                "%SECTIONFILENAME%-%SECTIONNUMBER%", "%SECTIONNAME%"}) {
        SCOPED_TRACE(pattern);
        m_configuration.SetString("Section file name", pattern);
        std::map<wxString, std::string> entries = CompileValidBook("3");
        size_t pages = 0;
        const std::string& package = entries["OPS/content.opf"];
        for (const auto& [name, bytes] : entries) {
            SCOPED_TRACE(name.ToStdString(wxConvUTF8));
            pages += name.EndsWith(".xhtml") && !name.EndsWith("nav.xhtml");
            EXPECT_TRUE(name.StartsWith("OPS/") || name == "mimetype" || name.StartsWith("META-INF/"));
            EXPECT_FALSE(name.Contains(".."));
            EXPECT_LE(name.AfterLast('/').utf8_str().length(), 255u);
            for (wxUniChar c : name)
                EXPECT_TRUE(c.GetValue() >= 32 && c.GetValue() < 127) << static_cast<unsigned>(c.GetValue());
        }
        // Every section has its page, beside the generated ones.
        EXPECT_GE(pages, std::size(titles));
        std::smatch id;
        for (auto at = package.cbegin(); std::regex_search(at, package.cend(), id, std::regex(" id(ref)?=\"([^\"]*)\""));
             at = id.suffix().first)
            EXPECT_TRUE(std::regex_match(id[2].str(), xmlName)) << id[2].str();
    }
}

// Odd and hostile content never stops the build: the book is written, the validator finds no error
// in it, every problem is a message naming its section, and nothing is written beside the book.
TEST_F(EpubBookBuildTest, HostileContentStillMakesAValidBook)
{
    auto section = [this](const wxString& title, const std::function<void(wxRichTextBuffer&)>& fill) {
        return Store(title, fill, false);
    };
    section("Empty", [](wxRichTextBuffer&) {});
    section("", [](wxRichTextBuffer& buffer) { buffer.AddParagraph("A section without a title."); });
    for (const char* title : {"/", "..", "a/b\\c", "Caf\xc3\xa9 \xf0\x9f\x8c\xb9 <&>"})
        section(wxString::FromUTF8(title),
                [](wxRichTextBuffer& buffer) { buffer.AddParagraph("Odd title."); });
    section("Controls", [](wxRichTextBuffer& buffer) {
        buffer.AddParagraph(wxString("Bell ") + wxUniChar(7) + " and form feed " + wxUniChar(12) + ".");
    });
    section("Styles", [](wxRichTextBuffer& buffer) {
        for (const wxString& name : {wxString("My \"quoted\" <style> & /more/"), wxString(300, 'x'),
                                     wxString::FromUTF8("R\xc3\xa9sum\xc3\xa9 \xf0\x9f\x98\x80")}) {
            wxRichTextAttr attributes;
            attributes.SetParagraphStyleName(name);
            buffer.AddParagraph("Styled by " + name.Left(20), &attributes);
        }
    });
    section("Dangling", [](wxRichTextBuffer& buffer) {
        wxRichTextParagraph* paragraph = Append(buffer, "Go ");
        wxRichTextAttr url;
        url.SetURL("#nowhere");
        paragraph->AppendChild(new wxRichTextPlainText("nowhere", paragraph, &url));
    });
    section("Broken table", [](wxRichTextBuffer& buffer) {
        wxRichTextTable* table = AppendTable(buffer, 2, 2, {});
        table->GetCell(0, 0)->GetProperties().SetProperty("colspan", 5L);
        table->GetCell(1, 1)->GetProperties().SetProperty("rowspan", -3L);
    });
    section("Broken picture", [](wxRichTextBuffer& buffer) {
        wxRichTextParagraph* paragraph = Append(buffer, "Picture: ");
        paragraph->AppendChild(new wxRichTextImage(paragraph));
    });
    section("Long paragraph",
            [](wxRichTextBuffer& buffer) { buffer.AddParagraph(wxString(5 * 1024 * 1024, 'w')); });
    section("Many paragraphs", [](wxRichTextBuffer& buffer) {
        for (int i = 0; i < 20000; ++i)
            buffer.AddParagraph(wxString::Format("Paragraph %d.", i));
    });
    qbTextSectionScrap* first =
        section("Text one", [](wxRichTextBuffer& buffer) { buffer.AddParagraph("One."); });
    qbTextSectionScrap* second =
        section("Text two", [](wxRichTextBuffer& buffer) { buffer.AddParagraph("Two."); });
    first->GetProperties().m_guideType = "text";
    second->GetProperties().m_guideType = "text";
    qbTextSectionScrap* excluded =
        section("Left out", [](wxRichTextBuffer& buffer) { buffer.AddParagraph("Not in the book."); });
    excluded->GetProperties().m_sectionTags = "draft";
    m_configuration.SetString("Exclude sections matching tags", "draft");

    wxArrayString before;
    wxDir::GetAllFiles(m_folder, &before);
    for (const char* version : {"2", "3"}) {
        m_configuration.SetString("Epub version", version);
        Compile(ValidatorInstalled());
        ASSERT_TRUE(wxFileName::FileExists(BookPath())) << version;
        for (const wxString& text : Messages())
            EXPECT_FALSE(text.Contains("EpubCheck") && !text.StartsWith("WARNING"))
                << version << ": " << text;
        std::map<wxString, std::string> byName;
        for (const auto& entry : ReadZip(BookPath()))
            byName.insert(entry);
        bool leftOut = true;
        for (const auto& [name, bytes] : byName)
            leftOut = leftOut && bytes.find("Not in the book.") == std::string::npos;
        EXPECT_TRUE(leftOut);
    }
    bool duplicate = false;
    for (const wxString& text : Messages())
        duplicate = duplicate || text.Contains("duplicate guide type 'text' in document Text two");
    EXPECT_TRUE(duplicate) << ::testing::PrintToString(Messages());
    wxArrayString after;
    wxDir::GetAllFiles(m_folder, &after);
    EXPECT_EQ(before.GetCount() + 1, after.GetCount()) << "only the book is added beside the project";
}

// The converter suite's folder a test chooses; empty for none.
class CalibreHost : public RecordingHost
{
public:
    wxString FindCalibreFolder() override { return m_calibreFolder; }
    void ShowPreferences(const wxString& page, wxWindow*) override { m_preferencesPages.Add(page); }
    wxArrayString m_preferencesPages;
    wxString GetKindleConverterPath() const override { return m_kindleGen; }
    wxString m_calibreFolder;
    wxString m_kindleGen;
};

class KindleBookTest : public EpubBookBuildTest
{
protected:
    KindleBookTest()
    {
        m_calibre.m_kindleMode = 1;
        qbBuildHost::Set(&m_calibre);
        m_configuration.SetFormatEnabled("mobi", true);
        ThreeSections();
    }
    wxString KindlePath() const { return m_folder + "/Garden Walks.mobi"; }
    // A converter that fails after writing half a book.
    wxString FailingConverter()
    {
        const wxString folder = m_folder + "/fake";
        wxMkdir(folder);
        wxFFile script(folder + "/ebook-convert", "w");
        script.Write("#!/bin/sh\necho half > \"$2\"\necho 'Conversion error' >&2\nexit 1\n");
        script.Close();
        chmod((folder + "/ebook-convert").fn_str(), 0700);
        return folder;
    }

    CalibreHost m_calibre;
};

TEST_F(KindleBookTest, TheConverterMakesTheKindleBookBesideTheEpub)
{
    if (FindProgramInPath("ebook-convert").empty())
        GTEST_SKIP() << "calibre's ebook-convert is not installed";
    m_calibre.m_calibreFolder = wxFileName(FindProgramInPath("ebook-convert")).GetPath();
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(wxFileName::FileExists(BookPath()));
    const std::vector<unsigned char> kindle = ReadBytes(KindlePath());
    ASSERT_GT(kindle.size(), 68u);
    EXPECT_EQ("BOOKMOBI", std::string(kindle.begin() + 60, kindle.begin() + 68));
}

TEST_F(KindleBookTest, WithoutTheConverterTheBuildStopsAndSaysWhere)
{
    const wxString path = m_folder + "/nowhere";
    m_calibre.m_calibreFolder = path;
    EXPECT_FALSE(Compile());
    ASSERT_EQ(1u, m_boxes.size()) << ::testing::PrintToString(m_boxes);
    // The box names the page it then opens, not a settings key.
    EXPECT_TRUE(m_boxes[0].Contains("Helpers page of the preferences")) << m_boxes[0];
    EXPECT_FALSE(m_boxes[0].Contains("Files/")) << m_boxes[0];
    EXPECT_TRUE(m_boxes[0].Contains("Debian package calibre")) << m_boxes[0];
    ASSERT_EQ(1u, m_calibre.m_preferencesPages.size());
    EXPECT_EQ(wxS("Helpers"), m_calibre.m_preferencesPages[0]);
    EXPECT_FALSE(wxFileName::FileExists(KindlePath()));
}

TEST_F(KindleBookTest, AFailedConversionKeepsThePreviousKindleBook)
{
    const std::vector<unsigned char> previous = {'o', 'l', 'd'};
    ASSERT_TRUE(WriteBytes(KindlePath(), previous));
    m_calibre.m_calibreFolder = FailingConverter();
    EXPECT_FALSE(Compile());
    EXPECT_EQ(previous, ReadBytes(KindlePath()));
    EXPECT_FALSE(wxFileName::FileExists(KindlePath() + ".bak"));
    bool reported = false;
    for (const wxString& text : Messages())
        reported = reported || text.Contains("ebook-convert execution failed.");
    EXPECT_TRUE(reported) << ::testing::PrintToString(Messages());
}

// A KindleGen set by the user (a fake here: there is none for this system) makes the Kindle book
// from the package document; its warnings and errors become build messages and its sizes reach
// the summary.
TEST_F(KindleBookTest, KindleGenLinesBecomeBuildMessagesAndSizes)
{
    m_calibre.m_kindleMode = 0;
    const wxString folder = m_folder + "/kindle gen";
    wxMkdir(folder);
    {
        wxFFile script(folder + "/kindlegen", "w");
        script.Write(
            "#!/bin/sh\n"
            "for opf; do :; done\n"
            "echo 'Info(prcgen):I1047: Added metadata dc:Title'\n"
            "echo 'Warning(prcgen):W14016: Cover not specified'\n"
            "echo 'Error(prcgen):E23006: Could not find file :'\n"
            "echo 'Info(prcgen):I1036: Approximate Standard Mobi Deliverable file size :   0000377KB'\n"
            "echo 'Info(prcgen):I1037: Approximate KF8 Deliverable file size :   0000512KB'\n"
            "echo 'kindle book' > \"${opf%.*}.mobi\"\n");
    }
    chmod((folder + "/kindlegen").fn_str(), 0700);
    m_calibre.m_kindleGen = "\"" + folder + "/kindlegen\"";
    wxString path = BookPath();
    wxString summary;
    EXPECT_TRUE(qbBookBuilder(m_project).GenerateEpubAndKindle(wxArrayInt(), &m_configuration, nullptr, path, summary,
                                                nullptr, 0, nullptr, "epub"))
        << ::testing::PrintToString(Messages());
    const std::vector<unsigned char> kindle = ReadBytes(KindlePath());
    EXPECT_EQ("kindle book\n", std::string(kindle.begin(), kindle.end()));
    EXPECT_TRUE(summary.EndsWith("| KF7 size: 377KB | KF8 size: 512KB")) << summary;
    int warnings = 0;
    int errors = 0;
    for (const wxString& text : Messages()) {
        warnings += text.StartsWith("WARNING") && text.Contains("W14016");
        errors += text.StartsWith("ERROR") && text.Contains("E23006");
    }
    EXPECT_EQ(1, warnings) << ::testing::PrintToString(Messages());
    EXPECT_EQ(1, errors) << ::testing::PrintToString(Messages());
}

// Two processes compiling, at the same moment, two projects whose books have the same file name:
// each book holds its own project's text only, and no working folder is left behind.
TEST_F(EpubBookBuildTest, TwoProcessesCompilingAtOnceKeepTheirWorkingFoldersApart)
{
    const wxString folders[] = {m_folder + "/one", m_folder + "/two"};
    for (const wxString& folder : folders)
        wxMkdir(folder);
    wxArrayString before;
    wxDir::GetAllFiles(GetTemporaryFolder(), &before, "Build-*", wxDIR_DIRS);
    int go[2];
    ASSERT_EQ(0, pipe(go));
    std::vector<pid_t> children;
    for (int i = 0; i < 2; ++i) {
        const pid_t child = fork();
        ASSERT_NE(-1, child);
        if (child == 0) {
            close(go[1]);
            m_project.SetFilename(folders[i] + "/Garden Walks.quobe");
            const wxString mark = i == 0 ? "First project" : "Second project";
            for (int s = 0; s < 6; ++s)
                Store(wxString::Format("Part %d", s), [&](wxRichTextBuffer& buffer) {
                    for (int p = 0; p < 3000; ++p)
                        buffer.AddParagraph(wxString::Format("%s, paragraph %d.", mark, p));
                });
            char byte = 0;
            // Both start once both are ready.
            const bool started = read(go[0], &byte, 1) == 0;
            _exit(started && Compile() ? 0 : 1);
        }
        children.push_back(child);
    }
    close(go[0]);
    close(go[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    for (int i = 0; i < 2; ++i) {
        const std::string own = i == 0 ? "First project" : "Second project";
        const std::string other = i == 0 ? "Second project" : "First project";
        int pages = 0;
        for (const auto& [name, bytes] : ReadZip(folders[i] + "/Garden Walks.epub")) {
            if (!name.StartsWith("OPS/section-"))
                continue;
            ++pages;
            EXPECT_NE(std::string::npos, bytes.find(own + ", paragraph 2999.")) << name;
            EXPECT_EQ(std::string::npos, bytes.find(other)) << name;
        }
        EXPECT_EQ(6, pages) << i;
    }
    wxArrayString after;
    wxDir::GetAllFiles(GetTemporaryFolder(), &after, "Build-*", wxDIR_DIRS);
    EXPECT_EQ(before.GetCount(), after.GetCount());
}

// Cancel in the progress window, on separate or joined pages: the build stops, the book of the
// build before stays as it was, and no working folder is left.
TEST_F(EpubBookBuildTest, CancelInTheProgressWindowKeepsThePreviousBook)
{
    ThreeSections();
    ASSERT_TRUE(Compile());
    const std::vector<unsigned char> before = ReadBytes(BookPath());
    ASSERT_FALSE(before.empty());
    wxArrayString folders;
    wxDir::GetAllFiles(GetTemporaryFolder(), &folders, "Build-*", wxDIR_DIRS);
    for (const char* joining : {"(none)", "document-depth: 2"}) {
        m_configuration.SetString("Suppress section breaks", joining);
        for (int cancelAt : {1, 2}) {
            CancellingNotifier progress(cancelAt);
            wxString path = BookPath();
            wxString summary;
            EXPECT_FALSE(qbBookBuilder(m_project).GenerateEpubAndKindle(wxArrayInt(), &m_configuration, &progress, path,
                                                         summary, nullptr, 0, nullptr, "epub"))
                << joining << " " << cancelAt;
            EXPECT_EQ(before, ReadBytes(BookPath())) << joining << " " << cancelAt;
            EXPECT_NE(m_host.m_log.end(),
                      std::find(m_host.m_log.begin(), m_host.m_log.end(), "*** Cancelled by the user."));
            m_host.m_log.clear();
            wxArrayString after;
            wxDir::GetAllFiles(GetTemporaryFolder(), &after, "Build-*", wxDIR_DIRS);
            EXPECT_EQ(folders.GetCount(), after.GetCount());
        }
    }
}

// A build that fails on a full disk leaves the book of the build before as it was.
TEST_F(EpubBookBuildTest, AFailedBuildKeepsThePreviousBook)
{
    SmallDisk disk(1024 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << "no small file system could be mounted here";
    m_project.SetFilename(disk.File("Garden Walks.quobe"));
    ThreeSections();
    ASSERT_TRUE(Compile());
    const wxString book = disk.File("Garden Walks.epub");
    const std::vector<unsigned char> before = ReadBytes(book);
    ASSERT_FALSE(before.empty());
    disk.Fill();
    EXPECT_FALSE(Compile());
    disk.Free();
    EXPECT_EQ(before, ReadBytes(book));
    wxArrayString left;
    wxDir::GetAllFiles(disk.File(""), &left);
    EXPECT_EQ(1u, left.GetCount()) << ::testing::PrintToString(left);
}

} // namespace

namespace {

// Content the page cannot hold is left out and the build says so, naming the section; the state the
// writer clears after each page once swallowed both counts.
TEST_F(EpubBookBuildTest, ContentLeftOutOfAPageIsReportedWithItsSection)
{
    Store("Controls", [](wxRichTextBuffer& buffer) {
        buffer.AddParagraph(wxString("Bell ") + wxUniChar(7) + " and form feed " + wxUniChar(12) + ".");
    });
    Store("Broken picture", [](wxRichTextBuffer& buffer) {
        wxRichTextParagraph* paragraph = Append(buffer, "Picture: ");
        // The bytes of a PNG cut after its signature: nothing can decode them.
        auto* damaged = new wxRichTextImage(paragraph);
        const wxString hex = "89504E470D0A1A0A000000";
        wxStringInputStream bytes(hex);
        damaged->GetImageBlock().ReadHex(bytes, static_cast<int>(hex.length()), wxBITMAP_TYPE_PNG);
        paragraph->AppendChild(damaged);
    });
    // The bell is a fault of the text, which the content checks name as an error: the book is still
    // made, but the compile is not a success.
    EXPECT_FALSE(Compile()) << ::testing::PrintToString(Messages());
    ASSERT_TRUE(wxFileName::FileExists(BookPath()));
    const std::vector<wxString> expected = {
        "ERROR (Quobe): the invalid character 7 (hex 0x7) was found.",
        "WARNING (Quobe): 2 characters that XHTML does not allow were left out of document Controls.",
        "WARNING (Quobe): a picture that could not be read was left out of document Broken picture."};
    for (const wxString& message : expected) {
        const std::vector<wxString> messages = Messages();
        EXPECT_EQ(1, std::count(messages.begin(), messages.end(), message))
            << message << "\n" << ::testing::PrintToString(messages);
    }
    for (const auto& [name, bytes] : ReadZip(BookPath()))
        EXPECT_EQ(std::string::npos, bytes.find("<img")) << name;
}

} // namespace

// A cross-reference takes its target's text at the book's field update and becomes a link to the
// target's page in the book; once the target is deleted, the build says so and the book keeps the
// text without a link that leads nowhere.
TEST_F(EpubBookBuildTest, ACrossReferenceBecomesALinkToItsTargetAndALostTargetIsReported)
{
    RegisterFieldTemplates(m_templates);
    m_templates.BuildIndex();
    auto arrivalText = [](bool withBookmark) {
        return [withBookmark](wxRichTextBuffer& buffer) {
            wxRichTextParagraph* paragraph = Append(buffer, "Where the roses grow.");
            if (withBookmark)
                AppendBookmarkObject(wxRichTextSpecialObjectTemplates::GetCurrent(), paragraph, "roses");
        };
    };
    qbTextSectionScrap* arrival = Store("Arrival", arrivalText(true));
    const wxString link = wxString::Format("%d,roses", arrival->GetId());
    qbTextSectionScrap* notes = Store("Notes", [&](wxRichTextBuffer& buffer) {
        wxRichTextParagraph* paragraph = Append(buffer, "See ");
        AppendCrossReference(m_templates, paragraph, "Text", link);
        paragraph->AppendChild(new wxRichTextPlainText(", told ", paragraph));
        AppendCrossReference(m_templates, paragraph, "Above/below", link);
        paragraph->AppendChild(new wxRichTextPlainText(".", paragraph));
    });
    ASSERT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    EXPECT_EQ((std::vector<wxString>{"Where the roses grow.", "above"}), StoredFieldValues(notes));

    const std::map<wxString, std::string> entries = CompileValidBook("3");
    EXPECT_EQ("", BrokenLinks(entries));
    const std::string& page = entries.at("OPS/section-0002.xhtml");
    EXPECT_NE(std::string::npos, page.find("<a href=\"section-0001.xhtml#roses\">Where the roses grow.</a>"))
        << page;
    EXPECT_NE(std::string::npos, page.find("<a href=\"section-0001.xhtml#roses\">above</a>")) << page;

    // The bookmark goes; the fields keep their last text and the build names the lost target.
    {
        wxRichTextBuffer buffer;
        wxRichTextAttr style;
        style.SetParagraphStyleName("Heading 1");
        buffer.AddParagraph("Arrival", &style);
        arrivalText(false)(buffer);
        buffer.UpdateRanges();
        arrival->StoreFromBuffer(buffer);
    }
    ASSERT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    m_project.GetAllBuildMessages().Clear();
    EXPECT_FALSE(Compile());
    std::map<wxString, std::string> after;
    for (const auto& entry : ReadZip(BookPath()))
        after.insert(entry);
    EXPECT_EQ("", BrokenLinks(after));
    const std::string& lost = after["OPS/section-0002.xhtml"];
    EXPECT_NE(std::string::npos, lost.find("Where the roses grow.")) << lost;
    EXPECT_EQ(std::string::npos, lost.find("#roses")) << lost;
    const std::vector<wxString> messages = Messages();
    // One error for each field that leads there, from its place.
    EXPECT_EQ(2, std::count_if(messages.begin(), messages.end(), [](const wxString& text) {
                  return text.StartsWith("ERROR (Quobe): bookmark roses was not found.");
              })) << ::testing::PrintToString(messages);
}

// What the metadata page lets a writer set reaches the package document in the form of each
// version, and the validator still finds nothing wrong.
TEST_F(EpubBookBuildTest, EveryMetadataFieldTheWriterSetsReachesThePackageDocument)
{
    ebBasicInfo& info = m_project.GetProjectData().m_basicInfo;
    info.SetTitle("Garden Walks");
    EpProperties subtitle;
    subtitle.SetValue("Value", "A Year Among Roses");
    info.m_title.m_instances.Add(subtitle);
    info.m_author.m_instances.Clear();
    const std::pair<const char*, const char*> authors[] = {{"Ann Lee", "aut"}, {"Bo Chen", "ill"}};
    for (const auto& [name, role] : authors) {
        EpProperties author;
        author.SetValue("Value", name);
        author.SetValue("opf:role", role);
        author.SetValue("opf:file-as", wxString(name).AfterLast(' ') + ", " + wxString(name).BeforeLast(' '));
        info.m_author.m_instances.Add(author);
    }
    info.m_contributors.m_instances.Clear();
    EpProperties editor;
    editor.SetValue("Value", "Cy Dorn");
    editor.SetValue("opf:role", "edt");
    info.m_contributors.m_instances.Add(editor);
    info.SetLanguage("en-GB");
    info.m_identifier.m_instances.Clear();
    EpProperties isbn;
    isbn.SetValue("Value", "9780306406157");
    isbn.SetValue("opf:scheme", "ISBN");
    isbn.SetValue("id", "BookId");
    info.m_identifier.m_instances.Add(isbn);
    info.SetDate("2026-03-14");
    info.SetPublisher("Hedge Press");
    info.SetRights("Copyright 2026 Ann Lee");
    info.m_subject.m_instances.Clear();
    for (const char* subject : {"Gardening", "Roses"}) {
        EpProperties entry;
        entry.SetValue("Value", subject);
        info.m_subject.m_instances.Add(entry);
    }
    info.SetDescription("Walks & talks in a walled garden.");
    info.SetSeries("Walled Gardens");
    info.SetSeriesIndex("2");
    ebMetaDataElement source("dc:source", "Source");
    source.AddInstance();
    source.SetFirstValue("urn:isbn:9780306406164");
    info.m_customMetaData.Add(source);
    ebMetaDataElement unused("dc:relation", "Relation");
    unused.AddInstance();
    unused.SetFirstValue("not written: switched off");
    unused.m_enabled = false;
    info.m_customMetaData.Add(unused);
    ThreeSections();

    const std::map<wxString, std::string> epub2 = CompileValidBook("2");
    ASSERT_EQ(1u, epub2.count("OPS/content.opf")) << ::testing::PrintToString(Messages());
    const std::string& opf2 = epub2.at("OPS/content.opf");
    for (const char* expected :
         {"<dc:title>Garden Walks</dc:title>", "<dc:title>A Year Among Roses</dc:title>",
          "<dc:creator opf:role=\"aut\" opf:file-as=\"Lee, Ann\">Ann Lee</dc:creator>",
          "<dc:creator opf:role=\"ill\" opf:file-as=\"Chen, Bo\">Bo Chen</dc:creator>",
          "<dc:contributor opf:role=\"edt\">Cy Dorn</dc:contributor>", "<dc:language>en-GB</dc:language>",
          "<dc:identifier opf:scheme=\"ISBN\" id=\"BookId\">9780306406157</dc:identifier>",
          "<dc:subject>Gardening</dc:subject>", "<dc:subject>Roses</dc:subject>",
          "<dc:description>Walks &amp; talks in a walled garden.</dc:description>",
          "<dc:publisher>Hedge Press</dc:publisher>", "<dc:rights>Copyright 2026 Ann Lee</dc:rights>",
          "<meta name=\"calibre:series\" content=\"Walled Gardens\"/>",
          "<meta name=\"calibre:series_index\" content=\"2\"/>", "<dc:source>urn:isbn:9780306406164</dc:source>"})
        EXPECT_NE(std::string::npos, opf2.find(expected)) << expected << "\n" << opf2;
    EXPECT_NE(std::string::npos, opf2.find(">2026-03-14</dc:date>")) << opf2;
    EXPECT_EQ(std::string::npos, opf2.find("switched off")) << "a custom element that is off stays out";

    // A custom meta of the Epub 3 kind carries its property itself, and the validator accepts it.
    ebMetaDataElement accessMode("meta", "Meta");
    accessMode.AddInstance();
    accessMode.m_instances[0].SetValue("property", "schema:accessMode");
    accessMode.m_instances[0].SetValue("Value", "textual");
    info.m_customMetaData.Add(accessMode);
    const std::map<wxString, std::string> epub3 = CompileValidBook("3");
    ASSERT_EQ(1u, epub3.count("OPS/content.opf"));
    const std::string& opf3 = epub3.at("OPS/content.opf");
    EXPECT_NE(std::string::npos, opf3.find("<meta property=\"schema:accessMode\">textual</meta>")) << opf3;
    for (const char* expected :
         {"<dc:creator id=\"creator1\">Ann Lee</dc:creator>",
          "<meta refines=\"#creator1\" property=\"role\">aut</meta>",
          "<meta refines=\"#creator1\" property=\"file-as\">Lee, Ann</meta>",
          "<dc:creator id=\"creator2\">Bo Chen</dc:creator>",
          "<meta refines=\"#creator2\" property=\"role\">ill</meta>", "<dc:title id=\"title2\">A Year Among Roses</dc:title>", "<meta refines=\"#contributor1\" property=\"role\">edt</meta>",
          "<dc:identifier id=\"BookId\">urn:isbn:9780306406157</dc:identifier>", "Walled Gardens"})
        EXPECT_NE(std::string::npos, opf3.find(expected)) << expected << "\n" << opf3;
    EXPECT_EQ(std::string::npos, opf3.find("switched off"));
}

// What the footnotes page sets changes the notes the book holds: the marker at the citation and
// before the note, the numbers and the note's paragraph style.
TEST_F(EpubBookBuildTest, TheFootnoteSettingsShapeTheNotesOfTheBook)
{
    struct NoteCase
    {
        const char* name;
        std::function<void(wxRichTextFootnotesInfo&)> set;
        std::vector<const char*> expected;
    };
    const NoteCase cases[] = {
        {"defaults",
         [](wxRichTextFootnotesInfo&) {},
         {"vertical-align: super;\"><a href=\"#ref_footnotebookmark_end_6_1_1\">1</a></span></p>",
          "<p class=\"P_Footnote\">"}},
        {"bracketed roman citation",
         [](wxRichTextFootnotesInfo& notes) {
             notes.m_referenceStyleCitation = 1;
             notes.m_footnotesNumberingFormat = 16;
         },
         {"<span class=\"C_Citation\"><a href=\"#ref_footnotebookmark_end_6_1_1\">[i]</a></span>",
          "href=\"#ref_footnotebookmark_start_6_1_1\">i</a></span> It had been locked for years."}},
        {"own note style, plain note marker",
         [](wxRichTextFootnotesInfo& notes) {
             notes.m_footnoteStyle = "Endnote Text";
             notes.m_referenceStyleReference = 2;
         },
         {"<p class=\"P_Endnote_Text\"><span class=\"C_Citation\"><a id=\"ref_footnotebookmark_end_6_1_1\""}},
    };
    SmallBook();
    // The note style the writer chooses is one of the sheet's, as the footnotes page offers them.
    m_project.FindStyleSheet(wxString())->AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Endnote Text"));
    const wxRichTextFootnotesInfo defaults = m_project.GetProjectData().m_footnotesInfo;
    for (const NoteCase& test : cases) {
        SCOPED_TRACE(test.name);
        wxRichTextFootnotesInfo& notes = m_project.GetProjectData().m_footnotesInfo;
        notes = defaults;
        test.set(notes);
        std::map<wxString, std::string> entries = CompileValidBook("3");
        const std::string& arrival = entries["OPS/section-0001.xhtml"];
        for (const char* part : test.expected)
            EXPECT_NE(std::string::npos, arrival.find(part)) << part << "\n" << arrival;
    }
}
