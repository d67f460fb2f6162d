// What a compile tells the writer about the book's content: one project holding one known fault of
// each kind the checks look for gives exactly their messages, each pointing to its section and
// paragraph; the same book without the faults gives none.

#include "BuildTestSupport.h"
#include "build/BuildSummaryChecks.h"
#include "build/qbBookBuilder.h"
#include "project/ProjectAppServices.h"
#include "project/InMemoryProject.h"
#include "support/TestSupport.h"

#include "build/EpubBookBuilder.h"
#include "build/prepare/ContentChecks.h"
#include "documents/qbFontDocument.h"
#include "project/cdCoverDesign.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbQuobeProjectData.h"
#include "project/qbSectionSourceMap.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"
#include "richtextutils/wxRichTextLineNumbers.h"
#include "richtextutils/wxRichTextAdvancedFindPreset.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/richtext/richtextstyles.h>

#include <functional>
#include <map>
#include <vector>

namespace {

using namespace quobe::test;

// The advanced settings as a new installation has them, with a few a test changes.
class DefaultSettingsHost : public RecordingHost
{
public:
    // A value placed in bools wins. Without one, each setting reads true except "Text to speech".
    bool GetAdvancedSettingBool(const wxString& name) const override
    {
        const auto found = bools.find(name);
        return found == bools.end() ? name != "Text to speech" : found->second;
    }
    // Without an entry in longs the caller's own fallback is returned, so the build works with its
    // built-in default.
    long GetAdvancedSettingLong(const wxString& name, long fallback) const override
    {
        const auto found = longs.find(name);
        return found == longs.end() ? fallback : found->second;
    }
    double GetAdvancedSettingDouble(const wxString&, double fallback) const override { return fallback; }
    bool IsCustomCheckingInCompile() const override { return customInCompile; }

    // Keyed by the exact setting name; a misspelt key would have no effect, and the default would
    // be used.
    std::map<wxString, bool> bools;
    std::map<wxString, long> longs;
    // Stands for the user's choice to run custom checks during a compile; turning it off must
    // silence them whatever library is selected.
    bool customInCompile = true;
};

// The user's global choice of custom-checking libraries, as the application's setting gives it.
class GlobalCustomChecking : public qbProjectAppServices
{
public:
    // Installs itself as the global services object, so its lifetime has to cover the checks that
    // ask for the setting.
    GlobalCustomChecking() { qbProjectAppServices::Install(this); }
    ~GlobalCustomChecking() override { qbProjectAppServices::Install(nullptr); }
    // Copying is ruled out because the destructor of a copy would uninstall the services while the
    // original is still in use.
    GlobalCustomChecking(const GlobalCustomChecking&) = delete;
    GlobalCustomChecking& operator=(const GlobalCustomChecking&) = delete;

    // Reads the field at each call, so a test can change the choice between two runs. An empty
    // value leaves the configuration's own selection in force.
    wxString GetCustomCheckingLibraries() override { return libraries; }

    wxString libraries;
};

// One message as the tests compare it: its untranslated text with prefix, the section it names and
// the paragraph it points to.
struct Seen
{
    // Untranslated texts may still contain placeholders such as %s, so a comparison of them does
    // not cover the values filled in later.
    wxString text;
    // The title of the section, or "-" when the message belongs to no document that can be found.
    wxString section;
    // Counted from 0, where 0 is the heading that Store() puts first; -1 for a message about the
    // whole project.
    int paragraph;
    bool operator==(const Seen& other) const
    {
        return text == other.text && section == other.section && paragraph == other.paragraph;
    }
};

// Has to be in the same namespace as Seen, where GoogleTest looks it up to print a mismatch.
void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << "{" << seen.text.utf8_string() << " | " << seen.section.utf8_string() << " | " << seen.paragraph
         << "}";
}

// Prepares a sound project and configuration, lets a test add sections with Store(), and runs a
// real compile with Compile(), which returns the messages in comparable form. Paragraph numbers in
// the expected results depend on Store() and Paragraph() adding exactly one paragraph at a time.
class ContentChecksTest : public InMemoryProjectTest
{
protected:
    ContentChecksTest() : m_configuration("Book", "")
    {
        m_project.EnsureRootFolders();
        m_project.SetFilename(m_folder + "/Garden Walks.quobe");
        SetGardenWalksMetadata(m_project);
        // The configuration and the project are sound, so that only the content gives messages.
        m_project.GetProjectData().m_basicInfo.SetPublisher("Garden Press");
        // The configuration must name a design that exists and holds an object; otherwise the
        // cover checks would add their own messages.
        cdCoverDesign cover;
        cover.SetName("Front");
        cover.AddObject(cdGraphicObject("Title", 0));
        m_project.GetProjectData().m_coverDesigns.AddDesign(cover);
        m_configuration.SetString("Cover design", "Front");
        // No section here is marked as a contents page, so the warning about it is switched off.
        m_host.bools["Missing toc guide type warning"] = false;
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("epub", true);
        m_configuration.SetString("Epub version", "3");
        m_configuration.SetString("Style sheet", "Book");
        m_host.m_kindleMode = 2;
        qbBuildHost::Set(&m_host);
        // Must be installed before a test compiles. The destructor removes the generator and then
        // the host, in the reverse of the order used here.
        InstallEpubBookGenerator();

        wxRichTextStyleSheet sheet;
        sheet.SetName("Book");
        // These are the styles the tests may use without a fault. "TOC Entry 1" is among them so
        // that its use in an ordinary section gives the tip about its place and not an error about
        // a missing style. "Quote" is left out on purpose.
        for (const char* name : {"Normal", "Heading 1", "TOC Entry 1"}) {
            auto* style = new wxRichTextParagraphStyleDefinition(name);
            wxRichTextAttr twelve;
            // A style without a size or a face is reported by the configuration checks, so both
            // are set.
            twelve.SetFontPointSize(12);
            twelve.SetFontFaceName("Georgia");
            style->SetStyle(twelve);
            sheet.AddParagraphStyle(style);
        }
        m_project.GetProjectData().m_styleSheets.AddSheet(sheet);
    }
    ~ContentChecksTest() override
    {
        RemoveEpubBookGenerator();
        qbBuildHost::Set(nullptr);
    }

    // A paragraph of the style as the editor applies it: the style's formatting and its name.
    static wxRichTextParagraph* Paragraph(wxRichTextBuffer& buffer, const wxString& text,
                                          const wxString& style = "Normal")
    {
        wxRichTextAttr attributes;
        attributes.SetFontPointSize(12);
        // An empty style name leaves the paragraph without one, instead of giving it a name that
        // is empty.
        if (!style.empty())
            attributes.SetParagraphStyleName(style);
        auto* paragraph = new wxRichTextParagraph(text, &buffer, &attributes);
        // The paragraph's constructor always creates one text child, even for empty text, so child
        // 0 exists here.
        paragraph->GetChild(0)->GetAttributes().SetFontPointSize(12);
        // The buffer owns the paragraph from here on; the returned pointer lets a test add runs or
        // properties while the buffer lives.
        buffer.AppendChild(paragraph);
        return paragraph;
    }

    // Adds a section whose first paragraph is its title as a heading. What fill adds therefore
    // starts at paragraph 1, and the numbers in the expected messages count from there.
    qbTextSectionScrap* Store(const wxString& title, const std::function<void(wxRichTextBuffer&)>& fill)
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        Paragraph(buffer, title, "Heading 1");
        fill(buffer);
        // The ranges are recalculated after fill has finished, since each object it adds makes the
        // earlier positions out of date.
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
        return section;
    }

    // The writer's custom check: a project library whose preset finds the word "colour", with an
    // exception for one whole paragraph.
    void AddColourCheck()
    {
        wxRichTextAdvancedFindPresetLibrary library("Checks");
        wxRichTextAdvancedFindPreset preset;
        preset.SetName("British spelling");
        preset.SetSearchText("colour");
        preset.SetFlags(wxRichTextAdvancedFindPreset::FindText);
        // Level 1 is what makes the expected message begin with "WARNING (Custom)".
        preset.SetErrorLevel(1);
        preset.SetMessage("Use the house spelling.");
        library.GetPresets().Add(preset);
        // The exception is tied to the preset by its name. The false lets it ignore case.
        library.GetExceptions().Add(
            wxRichTextAdvancedFindException("British spelling", "A colour we keep.", false, true));
        m_project.GetProjectData().m_findPresetCollection.Add(library);
        // The selection is written in lower case while the library is called "Checks", so this
        // also relies on names being matched without regard to case.
        m_configuration.SetString("Custom checking", "project/checks");
    }

    // Runs the whole build and not just the content checks, so a fault in the project setup would
    // show up in the result as well.
    std::vector<Seen> Compile()
    {
        m_project.GetAllBuildMessages().Clear();
        qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), false, nullptr,
                                         nullptr);
        std::vector<Seen> seen;
        const ebEpubErrors& messages = m_project.GetAllBuildMessages();
        for (size_t i = 0; i < messages.GetCount(); ++i) {
            const ebEpubError& message = messages.Item(i);
            // A project-wide message has no document to find, and the null result is turned into
            // "-" below.
            tsDocument* document = m_project.FindDocumentById(message.GetDocumentId());
            seen.push_back({message.GetUntranslatedText(), document ? document->GetTitle() : wxString("-"),
                            message.GetPosition()});
        }
        return seen;
    }

    // The compile makes the project the manager's current one, which gives its own presets.
    tsProjectManager m_manager;
    TempDir m_tempFolder;
    // Initialised from m_tempFolder, so it must stay declared after it.
    const wxString m_folder = m_tempFolder.Path();
    // Handed to the compile directly and not added to the project's own configurations.
    qbBuildConfiguration m_configuration;
    DefaultSettingsHost m_host;
};

TEST_F(ContentChecksTest, EachFaultGivesItsMessageAtItsLevelPointingToItsPlace)
{
    // Lowered so that the three blank paragraphs below are enough to reach the threshold.
    m_host.longs["Blank paragraphs warning threshold"] = 3;
    AddColourCheck();
    Store("Styles", [](wxRichTextBuffer& buffer) {
        Paragraph(buffer, "Fine.");
        // The sheet has no style of this name, which gives the error at paragraph 2.
        Paragraph(buffer, "A lost style.", "Quote");
        Paragraph(buffer, "An entry out of place.", "TOC Entry 1");
        wxRichTextParagraph* bullet = Paragraph(buffer, "A bullet.");
        // Only the bullet is set and no list style is named, which is the fault reported at
        // paragraph 4.
        bullet->GetAttributes().SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_STANDARD);
        Paragraph(buffer, "Tab\there.");
        // These become paragraphs 6 to 8. They are counted over the whole project, so the message
        // points to no section.
        for (int i = 0; i < 3; ++i)
            Paragraph(buffer, wxString());
        Paragraph(buffer, "After the gap.");
    });
    Store("Pictures", [](wxRichTextBuffer& buffer) {
        wxRichTextParagraph* holder = Paragraph(buffer, "A view: ");
        // 2100 by 2000 pixels make 4.2 megapixels, large enough for the tip about image size.
        wxImage picture(2100, 2000);
        wxRichTextImageBlock block;
        block.MakeImageBlock(picture, wxBITMAP_TYPE_PNG, 80);
        auto* image = new wxRichTextImage(block, holder);
        image->GetProperties().SetProperty("Name", wxString("view"));
        holder->AppendChild(image);
        wxRichTextTable* table = AppendTable(buffer, 2, 3, {"a", "b", "c", "d", "e", "f"});
        StyleBareParagraphs(buffer);
        // Cleared after StyleBareParagraphs has run, so that the last cell is left without a
        // style. The message points to paragraph 2, the place of the table after the heading and
        // the picture's paragraph.
        table->GetCell(1, 2)->GetChild(0)->GetAttributes().SetParagraphStyleName(wxString());
    });
    qbTextSectionScrap* links = Store("Links", [](wxRichTextBuffer& buffer) {
        wxRichTextParagraph* paragraph = Paragraph(buffer, "See ");
        wxRichTextAttr url;
        // The address has no protocol in front, which is the fault; the other test uses the same
        // address with one.
        url.SetURL("example.com/garden");
        paragraph->AppendChild(new wxRichTextPlainText("the garden", paragraph, &url));
        Paragraph(buffer, "Here.")->GetProperties().SetProperty("Id", wxString("here"));
        // Repeats the bookmark of the paragraph before. The message points to this second use, at
        // paragraph 3.
        Paragraph(buffer, "Here again.")->GetProperties().SetProperty("Id", wxString("here"));
    });
    // The link in "Custom" needs this id, so "Links" has to be stored first.
    const long linksId = links->GetId();
    Store("Custom", [linksId](wxRichTextBuffer& buffer) {
        Paragraph(buffer, "The colour of the sky.");
        // Contains the searched word but is the excepted paragraph, so no message for paragraph 2
        // is expected.
        Paragraph(buffer, "A colour we keep.");
        wxRichTextParagraph* paragraph = Paragraph(buffer, "Back to ");
        wxRichTextAttr url;
        // The document exists and the bookmark does not, so the error is about the bookmark alone.
        url.SetURL(wxString::Format("doc:%ld,nowhere", linksId));
        paragraph->AppendChild(new wxRichTextPlainText("the links", paragraph, &url));
    });

    // The order is part of the test. Messages on single paragraphs come first, section by section,
    // then the bookmark error, which needs all sections to be known, and last the count of blank
    // paragraphs.
    const std::vector<Seen> expected = {
        {"ERROR (Quobe): paragraph style was not found in document", "Styles", 2},
        {"TIP (Quobe): the paragraph style '%s' was used outside of the table of contents in document '%s'.",
         "Styles", 3},
        {"WARNING (Quobe): '%s' paragraph with bullet but no list style in document %s.", "Styles", 4},
        {"WARNING (Quobe): tabs are not supported in HTML-based ebooks. Please use indents instead.", "Styles", 5},
        {"TIP (Quobe): large image found (%.1f megapixels) in document %s.", "Pictures", 1},
        {"ERROR (Quobe): paragraph without a style in document", "Pictures", 2},
        {"WARNING (Quobe): the URL example.com/garden has a missing protocol in document Links.", "Links", 1},
        {"WARNING (Quobe): the bookmark here was used more than once in document Links.", "Links", 3},
        {"WARNING (Custom): match in document %s.", "Custom", 1},
        {"ERROR (Quobe): bookmark nowhere was not found. The source document was Custom, and the target "
         "document was Links.",
         "Custom", 3},
        {"TIP (Quobe): this project has %d blank paragraphs.", "-", -1},
    };
    EXPECT_EQ(expected, Compile());
}

TEST_F(ContentChecksTest, TheSameBookWithoutItsFaultsGivesNoMessage)
{
    // The custom check stays active here; silence shows that the exception works, not that the
    // check is off.
    AddColourCheck();
    Store("Styles", [](wxRichTextBuffer& buffer) {
        Paragraph(buffer, "Fine.");
        Paragraph(buffer, "Also fine.");
    });
    qbTextSectionScrap* links = Store("Links", [](wxRichTextBuffer& buffer) {
        wxRichTextParagraph* paragraph = Paragraph(buffer, "See ");
        wxRichTextAttr url;
        url.SetURL("https://example.com/garden");
        paragraph->AppendChild(new wxRichTextPlainText("the garden", paragraph, &url));
        Paragraph(buffer, "Here.")->GetProperties().SetProperty("Id", wxString("here"));
    });
    const long linksId = links->GetId();
    Store("Custom", [linksId](wxRichTextBuffer& buffer) {
        Paragraph(buffer, "A colour we keep.");
        wxRichTextParagraph* paragraph = Paragraph(buffer, "Back to ");
        wxRichTextAttr url;
        // Points to the one bookmark that "Links" defines, the counterpart of the missing one in
        // the test above.
        url.SetURL(wxString::Format("doc:%ld,here", linksId));
        paragraph->AppendChild(new wxRichTextPlainText("the links", paragraph, &url));
    });
    EXPECT_EQ(std::vector<Seen>{}, Compile());
}

// The writer's custom checks on single paragraphs: what a selection, an exception and the settings
// let through.
TEST_F(ContentChecksTest, CustomChecksReportEachMatchThatNoExceptionAccepts)
{
    struct Case
    {
        const char* name;
        wxString text;
        // Empty means that no exception is added.
        wxString exception;
        bool matchCase;
        wxString selection;
        // The user's global choice; when it is not empty, it takes the place of the selection.
        wxString override;
        bool inCompile;
        int messages;
    };
    // "a  b  c" holds two double spaces and gives two messages, and "  a  b" shows that a match at
    // position 0 does not end the search. "BIG  TOP" accepts "Big  Top" only while case is
    // ignored. In the last row "project/SPACES" finds the library "Spaces" although the
    // configuration selects none.
    const Case cases[] = {
        {"two separate matches", "a  b  c", "", false, "Project/*", "", true, 2},
        {"a match at the start and one after it", "  a  b", "", false, "Project/*", "", true, 2},
        {"an exception in another case", "Big  Top", "BIG  TOP", false, "Project/*", "", true, 0},
        {"an exception that wants the case", "Big  Top", "BIG  TOP", true, "Project/*", "", true, 1},
        {"no library selected", "a  b", "", false, "(none)", "", true, 0},
        {"checking switched off", "a  b", "", false, "Project/*", "", false, 0},
        {"the setting overrides the configuration", "a  b", "", false, "(none)", "project/SPACES", true, 1},
    };
    // Lives outside the loop and is uninstalled by its destructor, also when an assertion ends the
    // test early.
    GlobalCustomChecking global;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdvancedFindPresetLibraryArray& collection = m_project.GetProjectData().m_findPresetCollection;
        // Removes the library of the round before, whose preset would otherwise match a second
        // time.
        collection.Clear();
        wxRichTextAdvancedFindPresetLibrary library("Spaces");
        wxRichTextAdvancedFindPreset preset;
        preset.SetName("Double space");
        preset.SetSearchText("  ");
        preset.SetFlags(wxRichTextAdvancedFindPreset::FindText);
        library.GetPresets().Add(preset);
        if (!c.exception.empty())
            library.GetExceptions().Add(wxRichTextAdvancedFindException("Double space", c.exception, c.matchCase, true));
        collection.Add(library);
        m_configuration.SetString("Custom checking", c.selection);
        global.libraries = c.override;
        m_host.customInCompile = c.inCompile;

        wxRichTextBuffer buffer;
        // The sheet is borrowed from the project, so it is detached again before the buffer is
        // destroyed.
        buffer.SetStyleSheet(m_project.GetCurrentStyleSheet());
        Paragraph(buffer, c.text);
        buffer.UpdateRanges();
        wxRichTextLineNumbers numbers;
        // Built after the ranges are up to date, because the numbers are taken from the finished
        // buffer.
        numbers.Build(&buffer);
        // The title given here is the document name that appears in the message text.
        qbSectionSourceMap sourceMap("Chapter");
        wxRichTextFastStyleSheet sheet(m_project.GetCurrentStyleSheet());
        m_project.GetAllBuildMessages().Clear();
        {
            // Calls the check on one paragraph directly, without a build. The inner block ends the
            // checks object before its messages are read and before the style sheet is detached.
            qbContentChecks checks(m_project, sourceMap, numbers, m_configuration, sheet, nullptr, "epub");
            checks.RunCustomChecking(wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph), nullptr);
        }
        buffer.SetStyleSheet(nullptr);
        const ebEpubErrors& messages = m_project.GetAllBuildMessages();
        // An assertion and not an expectation, because the lines below read item 0 and need it to
        // exist.
        ASSERT_EQ(size_t(c.messages), messages.GetCount());
        if (c.messages > 0) {
            // A new preset's level is a notice, shown with its own word.
            EXPECT_EQ("NOTICE (Custom): match in document Chapter.", messages.Item(0).GetText());
            EXPECT_EQ(ebEpubError::SourceCustom, messages.Item(0).GetSource());
            // The tip names the library with its "Project/" prefix, in the same form a selection
            // uses.
            EXPECT_TRUE(messages.Item(0).GetTip().Contains("using preset 'Double space' in library 'Project/Spaces'."))
                << messages.Item(0).GetTip();
        }
    }
}

} // namespace
