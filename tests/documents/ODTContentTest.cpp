// A document's part of an OpenDocument book: its page break, the page style its section starts and
// keeps repeating, the page number it restarts at, and the warnings for page styles that cannot work.

#include "../project/InMemoryProject.h"

#include "documents/fields/qbRichTextFieldTemplates.h"
#include "documents/qbODTExportState.h"
#include "documents/qbSectionProperties.h"
#include "documents/qbTextSectionScrap.h"
#include "formats/wxRichTextODTHandler.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/wxTableOfContents.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/txtstrm.h>

#include <string>

namespace {

using namespace quobe::test;

// Only the name is set, since the tests tell page styles apart by name.
wxRichTextMasterPageStyle MasterPage(const wxString& name)
{
    wxRichTextMasterPageStyle style;
    style.m_name = name;
    return style;
}

// CopyTo copies from the start and leaves the stream as it was, so a test can look at the body, go
// on writing to it and look again.
std::string Written(const wxMemoryOutputStream& stream)
{
    std::string bytes(stream.GetLength(), '\0');
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Holds one export run in memory: project, build configuration, style sheet, ODT handler and
// export state. gtest builds a new fixture for each test, but within a test the sections share
// m_state, so the order in which they are laid out or written affects the result.
class ODTContentTest : public InMemoryProjectTest
{
protected:
    ODTContentTest() : m_configuration("Print", "")
    {
        m_project.EnsureRootFolders();
        m_configuration.SetBool("Use page styles", true);
        m_project.SetBuildConfiguration(&m_configuration);
        // The page styles that exist in these tests. "Gone" and "Missing", used further down, are
        // absent from this list on purpose.
        m_state.m_masterPageStyles = {MasterPage("Chapter"), MasterPage("Plain")};
    }
    // The project is in the base class and outlives m_configuration, so its pointer to that member
    // is removed first.
    ~ODTContentTest() override { m_project.SetBuildConfiguration(nullptr); }

    // Adds a section to the content folder and marks it as loaded by hand, since its text comes
    // from memory. With an empty text nothing is stored, which gives the empty document some tests
    // need.
    qbTextSectionScrap* Section(const wxString& title, const wxString& text)
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        section->SetLoaded(true);
        if (!text.empty()) {
            wxRichTextBuffer buffer;
            buffer.DeleteChildren();
            buffer.AddParagraph(text);
            buffer.UpdateRanges();
            section->StoreFromBuffer(buffer);
        }
        return section;
    }

    // The first paragraph of the section's text after the layout step, with its outline level.
    wxRichTextParagraph* Layout(qbTextSectionScrap& section, wxRichTextBuffer& buffer, int outlineLevel = 0)
    {
        // Clears what an earlier call left, so one buffer can serve several calls. The paragraph
        // returned belongs to the buffer and is gone after the next call, so tests read it at
        // once.
        buffer.DeleteChildren();
        buffer.AddParagraph("Words");
        auto* paragraph = wxDynamicCast(buffer.GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
        // Level 0 means that no outline level is set at all, as for ordinary text.
        if (outlineLevel > 0)
            paragraph->GetAttributes().SetOutlineLevel(outlineLevel);
        // The same m_state goes into each call, which is how a repeating page style passes from
        // one section to the next. An EXPECT, because a gtest ASSERT cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(section.ApplyODTPageLayout(m_handler, buffer, m_sheet, section.GetSectionProperties(), m_state,
                                               m_project, m_configuration, true, section.GetId()));
        return paragraph;
    }

    // Returns "(none)" when the property is missing, so that this case differs from a property
    // holding an empty name.
    static wxString MasterOf(wxRichTextParagraph* paragraph)
    {
        return paragraph->GetProperties().HasProperty("MasterPageStyle")
                   ? paragraph->GetProperties().GetPropertyString("MasterPageStyle")
                   : wxString("(none)");
    }

    qbBuildConfiguration m_configuration;
    wxRichTextStyleSheet m_sheet;
    wxRichTextODTHandler m_handler;
    qbODTExportState m_state;
};

TEST_F(ODTContentTest, AnEmptyDocumentIsOneEmptyParagraphAndLaterSectionsStartAPage)
{
    qbTextSectionScrap* empty = Section("Blank", wxString());
    qbTextSectionScrap* first = Section("One", "First words.");
    qbTextSectionScrap* second = Section("Two", "Second words.");

    wxMemoryOutputStream body;
    wxTextOutputStream text(body, wxEOL_UNIX, wxConvUTF8);
    // The text stream writes into body, and both are passed to the writer. The three sections go
    // into the same body with the same state, as in a real run.
    ASSERT_TRUE(empty->WriteODTContent(m_handler, body, text, m_sheet, m_state));
    EXPECT_EQ("<text:p></text:p>", Written(body));
    // The blank document comes first but is not counted, so section One still counts as the first
    // page and gets no break.
    EXPECT_EQ(0, m_state.m_pageCount) << "an empty document is no page of its own";

    ASSERT_TRUE(first->WriteODTContent(m_handler, body, text, m_sheet, m_state));
    const std::string afterFirst = Written(body);
    EXPECT_NE(std::string::npos, afterFirst.find("First words."));
    EXPECT_EQ(std::string::npos, afterFirst.find("break-before")) << "the first section starts no page";
    ASSERT_TRUE(second->WriteODTContent(m_handler, body, text, m_sheet, m_state));
    // The paragraph only refers to an automatic style by name. The page break itself is in that
    // style's definition, which is why the head is searched for it below.
    EXPECT_NE(std::string::npos, Written(body).find("<text:p text:style-name=\"P1\">Second words."));
    // The automatic styles the body used are declared in the head, written after it.
    wxMemoryOutputStream head;
    m_handler.WriteNumberStyles(head, &m_sheet, "UTF-8");
    EXPECT_NE(std::string::npos, Written(head).find("fo:break-before=\"page\"")) << Written(head);
    EXPECT_EQ(2, m_state.m_pageCount);
}

TEST_F(ODTContentTest, ADocumentOutsideABuildConfigurationWritesNothing)
{
    qbTextSectionScrap* section = Section("One", "Words.");
    // Both the configuration set on the project and the current index are cleared, so that neither
    // can supply a configuration.
    m_project.SetBuildConfiguration(nullptr);
    m_project.SetCurrentConfigurationIndex(-1);
    wxMemoryOutputStream body;
    wxTextOutputStream text(body);
    EXPECT_FALSE(section->WriteODTContent(m_handler, body, text, m_sheet, m_state));
    // The refusal comes before any output, so the caller's stream is left as it was.
    EXPECT_EQ(0u, body.GetLength());
}

// One section in a row of them: the middle three fields before master go into its page layout,
// while master and warns say what the layout step must give. A step's result depends on the steps
// before it.
struct NamedStyleStep
{
    const char* what;
    bool enabled;
    const char* name;
    bool repeat;
    const char* master;
    bool warns;
};

TEST_F(ODTContentTest, SectionsThatNameNoPageStyleKeepTheOneThatRepeats)
{
    m_project.GetProjectData().m_pageLayoutSettings.m_layoutMode = 1;
    // Step one starts repeating Chapter, and step two inherits it. Step three names Plain, but its
    // layout is off, so Chapter goes on. The missing style leaves its own section without a master
    // page and warns, yet does not end the repetition, as step five shows. Plain without repeating
    // ends it, so the last section gets nothing.
    const NamedStyleStep steps[] = {
        {"names a repeating style", true, "Chapter", true, "Chapter", false},
        {"names none", true, "", false, "Chapter", false},
        {"layout off", false, "Plain", false, "Chapter", false},
        {"names a style that is gone", true, "Gone", false, "(none)", true},
        {"names none after the missing one", true, "", false, "Chapter", false},
        {"names a style without repeating", true, "Plain", false, "Plain", false},
        {"names none once repetition stopped", true, "", false, "(none)", false},
    };
    for (const NamedStyleStep& step : steps) {
        qbTextSectionScrap* section = Section(step.what, wxString());
        qbSectionPageLayout& layout = section->GetProperties().m_pageLayout;
        layout.m_enabled = step.enabled;
        layout.m_pageStyleName = step.name;
        layout.m_repeatPageStyle = step.repeat;
        // Messages pile up over the steps, so each step counts only its own. The old count is also
        // the index of the new message.
        const size_t messagesBefore = m_project.GetBuildMessages().GetCount();
        wxRichTextBuffer buffer;
        EXPECT_EQ(step.master, MasterOf(Layout(*section, buffer))) << step.what;
        const size_t added = m_project.GetBuildMessages().GetCount() - messagesBefore;
        ASSERT_EQ(step.warns ? 1u : 0u, added) << step.what;
        if (step.warns) {
            const ebEpubError& message = m_project.GetBuildMessages().Item(messagesBefore);
            EXPECT_EQ(ebEpubError::Warning, message.GetSeverity());
            EXPECT_NE(wxNOT_FOUND, message.GetText().Find("(Gone) that no longer exists"));
            EXPECT_EQ(3u, message.GetLinks().GetCount());
        }
    }
}

TEST_F(ODTContentTest, PageNumbersRestartAtTheDocumentTheRunNamesElseWhereTheSectionAsks)
{
    m_project.GetProjectData().m_pageLayoutSettings.m_layoutMode = 1;
    qbTextSectionScrap* restart = Section("Restart", wxString());
    qbTextSectionScrap* asks = Section("Asks", wxString());
    // Both sections get the same layout and ask for page 5, so only the id set in the state below
    // can make their results differ.
    for (qbTextSectionScrap* section : {restart, asks}) {
        qbSectionPageLayout& layout = section->GetProperties().m_pageLayout;
        layout.m_enabled = true;
        layout.m_pageStyleName = "Chapter";
        layout.m_usePageStartNumber = true;
        layout.m_pageStartNumber = 5;
    }
    m_state.m_restartNumberingId = restart->GetId();
    wxRichTextBuffer buffer;
    // The document named by the run restarts at 1, although its own layout asks for 5.
    EXPECT_EQ(1, Layout(*restart, buffer)->GetProperties().GetPropertyLong("PageStartNumber"));
    EXPECT_EQ(5, Layout(*asks, buffer)->GetProperties().GetPropertyLong("PageStartNumber"));
}

TEST_F(ODTContentTest, StylesTheRunAssignsRepeatAndAnUnknownOneOnlyChangesTheRepetition)
{
    m_state.m_repeatPageStyle = true;
    qbTextSectionScrap* assigned = Section("Assigned", wxString());
    qbTextSectionScrap* follows = Section("Follows", wxString());
    qbTextSectionScrap* unknown = Section("Unknown", wxString());
    qbTextSectionScrap* after = Section("After", wxString());
    // The ids and names are matched by position: the first id gets "Chapter", the second
    // "Missing". The two lists must therefore be filled in the same order.
    m_state.m_pageStyleDocumentIds = {assigned->GetId(), unknown->GetId()};
    m_state.m_pageStyleNames.Add("Chapter");
    m_state.m_pageStyleNames.Add("Missing");
    wxRichTextBuffer buffer;
    EXPECT_EQ("Chapter", MasterOf(Layout(*assigned, buffer)));
    EXPECT_EQ("Chapter", MasterOf(Layout(*follows, buffer)));
    EXPECT_EQ("(none)", MasterOf(Layout(*unknown, buffer)));
    // The unknown name replaces Chapter as the repeating style although it cannot be used, so the
    // section after it gets no master page either. This differs from a missing style named by a
    // section itself, which leaves the repetition alone and warns.
    EXPECT_EQ("Missing", m_state.m_repeatingPageStyle);
    EXPECT_EQ("(none)", MasterOf(Layout(*after, buffer)));
    EXPECT_EQ(0u, m_project.GetBuildMessages().GetCount());
}

TEST_F(ODTContentTest, APageStyleOnADeeperHeadingKeepsItsMasterPageAndWarns)
{
    m_project.GetProjectData().m_pageLayoutSettings.m_layoutMode = 1;
    qbTextSectionScrap* section = Section("Deep", wxString());
    section->GetProperties().m_pageLayout.m_enabled = true;
    section->GetProperties().m_pageLayout.m_pageStyleName = "Chapter";
    wxRichTextBuffer buffer;
    // Level 1 is tried first, while the message list is still empty. The second call, at level 2,
    // must then add exactly one message and still set the master page.
    EXPECT_EQ("Chapter", MasterOf(Layout(*section, buffer, 1)));
    EXPECT_EQ(0u, m_project.GetBuildMessages().GetCount()) << "a chapter heading is where page styles belong";
    EXPECT_EQ("Chapter", MasterOf(Layout(*section, buffer, 2)));
    ASSERT_EQ(1u, m_project.GetBuildMessages().GetCount());
    EXPECT_NE(wxNOT_FOUND, m_project.GetBuildMessages().Item(0).GetText().Find("outline level other than 1"));
}

TEST_F(ODTContentTest, WithoutPageStylesNoSectionGetsAMasterPage)
{
    // The section is set up as in the tests where Chapter is applied, so only this switch can
    // account for the missing master page.
    m_configuration.SetBool("Use page styles", false);
    m_project.GetProjectData().m_pageLayoutSettings.m_layoutMode = 1;
    qbTextSectionScrap* section = Section("Off", wxString());
    section->GetProperties().m_pageLayout.m_enabled = true;
    section->GetProperties().m_pageLayout.m_pageStyleName = "Chapter";
    wxRichTextBuffer buffer;
    EXPECT_EQ("(none)", MasterOf(Layout(*section, buffer)));
}

} // namespace

// Adds what contents and index sections need: the two field templates, installed as the current
// set, and the two build options that ask for special formatting.
class ODTIndexSectionTest : public ODTContentTest
{
protected:
    ODTIndexSectionTest()
    {
        m_templates.Add(new qbRichTextTOCFieldTemplate);
        m_templates.Add(new qbRichTextAlphabeticalIndexFieldTemplate);
        // Built once both templates are in and before the set is installed for use.
        m_templates.BuildIndex();
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_templates);
        m_configuration.SetBool("Special table of contents formatting", true);
        m_configuration.SetBool("Special index formatting", true);
    }
    // The current set is a global pointer to m_templates. It is cleared here, in the destructor's
    // body, because the member is destroyed right after.
    ~ODTIndexSectionTest() override { wxRichTextSpecialObjectTemplates::SetCurrent(nullptr); }

    // A table can be tied to a section in two ways: by guide type, or by the id of the document it
    // belongs to. An empty guide type or an id of -1 leaves that way unused.
    void AddTable(const wxString& name, const wxString& guideType, int documentId)
    {
        wxTableOfContents table;
        table.GetTOCInfo().m_name = name;
        table.GetTOCInfo().SetGuideType(guideType);
        table.GetTOCInfo().m_contentsPageId = documentId;
        m_project.GetProjectData().m_tablesOfContents.Add(table);
    }

    // The templates and the "TOC name" of the objects the preparation put in place, one per paragraph.
    wxString Prepared(qbTextSectionScrap& section, const wxString& guideType, bool& replaced)
    {
        // This changes the section itself, so a later call on the same section starts from the
        // guide type it passes, not from the earlier one.
        section.GetProperties().m_guideType = guideType;
        wxRichTextBuffer source;
        source.DeleteChildren();
        source.AddParagraph("Own words");
        wxRichTextBuffer target;
        target.DeleteChildren();
        // The result says whether the section's text was replaced by objects. When it was not, the
        // target still receives the source's own paragraphs.
        replaced = section.PrepareODTBuffer(target, source, m_sheet, section.GetSectionProperties(), m_state,
                                            m_project, m_configuration);
        wxString found;
        for (wxRichTextObjectList::compatibility_iterator node = target.GetChildren().GetFirst(); node;
             node = node->GetNext()) {
            auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
            // Looks only at the first child, so each paragraph must have at least one.
            wxRichTextObject* child = paragraph->GetChildren().GetFirst()->GetData();
            const wxRichTextSpecialObject special(&m_templates, child);
            // An object without a template name is ordinary text and is listed as its words, such
            // as "Own words;". Others are listed as template, colon and table name, such as
            // "table-of-contents:Main;". The index object has no table name, which gives
            // "alphabetical-index:;".
            found += special.GetTemplateName().empty()
                         ? paragraph->GetTextForRange(paragraph->GetRange()) + ";"
                         : special.GetTemplateName() + ":" + child->GetProperties().GetPropertyString("TOC name") +
                               ";";
        }
        return found;
    }

    wxRichTextSpecialObjectTemplates m_templates;
};

TEST_F(ODTIndexSectionTest, ContentsAndIndexSectionsBecomeTheirNativeObjects)
{
    qbTextSectionScrap* contents = Section("Contents", wxString());
    qbTextSectionScrap* index = Section("Index", wxString());
    qbTextSectionScrap* chapter = Section("Chapter", wxString());
    // Starts from an empty list, so that only the three tables added here can be found.
    m_project.GetProjectData().m_tablesOfContents.Clear();
    AddTable("Own", "", contents->GetId());
    AddTable("Main", "toc", -1);
    AddTable("Index's", "", index->GetId());

    bool replaced = false;
    // Two tables fit this section: Own by its document id and Main by the guide type "toc". The
    // guide type wins and only one object is made. The next call passes no guide type, so Own is
    // found through the id.
    EXPECT_EQ("table-of-contents:Main;", Prepared(*contents, "toc", replaced)) << "the guide type comes first";
    EXPECT_TRUE(replaced);
    EXPECT_EQ("table-of-contents:Own;", Prepared(*contents, "", replaced)) << "else the table it belongs to";
    // This section matches twice: its id belongs to the table "Index's" and its guide type is
    // "index". Both objects are put in, the table first.
    EXPECT_EQ("table-of-contents:Index's;alphabetical-index:;", Prepared(*index, "index", replaced))
        << "each test that applies adds its own object";
    EXPECT_EQ("Own words;", Prepared(*chapter, "", replaced));
    EXPECT_FALSE(replaced);

    // With both options off, the index section that gave two objects above must keep its own
    // words.
    m_configuration.SetBool("Special index formatting", false);
    m_configuration.SetBool("Special table of contents formatting", false);
    EXPECT_EQ("Own words;", Prepared(*index, "index", replaced));
    EXPECT_FALSE(replaced);
}
