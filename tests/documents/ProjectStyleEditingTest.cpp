// The outline style and the caption sequences edited through an asker standing in for their
// dialogs: nothing changes on Cancel, on OK without a change or in a read-only project; a change is
// one undo step that Undo and Redo take back and forth, and it is saved with the project.
#include "DocumentTestSupport.h"

#include "documents/ProjectStyleEditing.h"
#include "documents/SectionPropertiesUndo.h"
#include "documents/qbSectionProperties.h"
#include "documents/qbTextSectionScrap.h"
#include "project/ProjectUndoServices.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/wxRichTextOutlineStyle.h"

#include <gtest/gtest.h>

#include <wx/cmdproc.h>
#include <wx/richtext/richtextstyles.h>

namespace {

using quobe::test::DocumentProjectTest;

class ProjectStyleEditingTest : public DocumentProjectTest
{
protected:
    // Each test starts with a saved project that has a style sheet, "Main", so there is a current
    // sheet to offer and a file for Reopen to read again.
    void SetUp() override
    {
        m_path = m_dir.File("Styles.quobe");
        m_project = Create(m_path);
        ASSERT_NE(nullptr, m_project);
        wxRichTextStyleSheet sheet;
        sheet.SetName("Main");
        m_project->GetProjectData().m_styleSheets.AddSheet(sheet);
        ASSERT_TRUE(m_project->Save(0));
    }

    // These accessors fetch the data from m_project on each call, so they stay right after Reopen
    // has put another project there. A reference kept from before Reopen would point into the
    // project that was destroyed.
    wxRichTextOutlineStyleList& Outlines() { return m_project->GetProjectData().m_outlineStyles; }
    wxRichTextSequenceDefinitionList& Sequences()
    {
        return m_project->GetProjectData().m_sequenceDefinitions;
    }
    wxCommandProcessor& Processor() { return *m_project->GetCommandProcessor(); }

    void Reopen()
    {
        ASSERT_TRUE(m_project->Save(0));
        // The old project is closed before the file is opened again, so what the test then sees
        // comes from the file and not from objects still in memory.
        m_project.reset();
        m_project = Open(m_path);
        ASSERT_NE(nullptr, m_project);
    }

    wxString m_path;
    std::unique_ptr<qbProject> m_project;
};

// An asker that answers OK after the change.
qbOutlineStyleAsker Outline(std::function<void(wxRichTextOutlineStyle&)> change, bool answer = true)
{
    // The change and the answer are captured by value, since the asker is used after this function
    // has returned. With answer false it edits the style and then cancels, which shows whether the
    // edit was made on a copy.
    return [change, answer](wxRichTextOutlineStyle& style, const wxRichTextStyleSheet*, bool) {
        change(style);
        return answer;
    };
}

TEST_F(ProjectStyleEditingTest, AProjectWithoutOutlineGetsOneOnlyWhenALevelChanged)
{
    Outlines().Clear();
    const size_t commandsBefore = Processor().GetCommands().GetCount();
    wxString offeredName;
    size_t offeredLevels = 0;
    // With no outline in the project the asker still gets a style to work on, a default named
    // "Outline" with ten levels. The captures are by reference because the callback runs before
    // this call returns.
    EXPECT_FALSE(EditProjectOutlineStyle(
        *m_project, [&](wxRichTextOutlineStyle& style, const wxRichTextStyleSheet*, bool readOnly) {
            offeredName = style.m_name;
            offeredLevels = style.GetCount();
            EXPECT_FALSE(readOnly);
            return true;
        }));
    EXPECT_EQ("Outline", offeredName);
    EXPECT_EQ(10u, offeredLevels);
    EXPECT_EQ(0u, Outlines().GetCount()) << "OK without a change stores nothing";
    EXPECT_EQ(commandsBefore, Processor().GetCommands().GetCount()) << "and records no undo step";

    EXPECT_FALSE(EditProjectOutlineStyle(
        *m_project,
        Outline([](wxRichTextOutlineStyle& style) { style.GetItem(1).m_numberingStyle = 1; }, false)));
    EXPECT_EQ(0u, Outlines().GetCount()) << "Cancel stores nothing";

    // Index 1 is the second level. Changing it turns the offered default into a stored outline,
    // and the two edits together make one command.
    EXPECT_TRUE(EditProjectOutlineStyle(*m_project, Outline([](wxRichTextOutlineStyle& style) {
        style.GetItem(1).m_numberingStyle = wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER;
        style.GetItem(1).m_separatorBefore = "Part ";
    })));
    ASSERT_EQ(1u, Outlines().GetCount());
    EXPECT_EQ("Outline", Outlines().GetItem(0).m_name);
    EXPECT_EQ(wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER, Outlines().GetItem(0).GetItem(1).m_numberingStyle);
    EXPECT_EQ(commandsBefore + 1, Processor().GetCommands().GetCount());
    EXPECT_TRUE(m_project->IsModified());

    // Undo takes away the whole outline and not just the level's values, since there was none
    // before the edit.
    ASSERT_TRUE(Processor().Undo());
    EXPECT_EQ(0u, Outlines().GetCount());
    ASSERT_TRUE(Processor().Redo());
    ASSERT_EQ(1u, Outlines().GetCount());
    EXPECT_EQ("Part ", Outlines().GetItem(0).GetItem(1).m_separatorBefore);

    Reopen();
    ASSERT_EQ(1u, Outlines().GetCount());
    EXPECT_EQ(wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER, Outlines().GetItem(0).GetItem(1).m_numberingStyle);
    EXPECT_EQ("Part ", Outlines().GetItem(0).GetItem(1).m_separatorBefore);
}

TEST_F(ProjectStyleEditingTest, AnExistingOutlineIsChangedInPlaceAndTheCurrentSheetOffered)
{
    Outlines().Clear();
    wxRichTextOutlineStyle own;
    own.m_name = "Outline";
    own.GetItem(0).m_paragraphStyle = "Chapter Title";
    Outlines().AddOutlineStyle(own);
    // A second outline shows that only the first in the list is offered and changed, and that the
    // other stays where it is.
    wxRichTextOutlineStyle second;
    second.m_name = "Other";
    Outlines().AddOutlineStyle(second);
    wxRichTextStyleSheet* sheet = m_project->GetCurrentStyleSheet();
    ASSERT_NE(nullptr, sheet);

    const wxRichTextStyleSheet* offered = nullptr;
    wxString firstLevelStyle;
    EXPECT_TRUE(EditProjectOutlineStyle(
        *m_project, [&](wxRichTextOutlineStyle& style, const wxRichTextStyleSheet* given, bool) {
            offered = given;
            firstLevelStyle = style.GetItem(0).m_paragraphStyle;
            style.GetItem(0).m_startAt = 3;
            return true;
        }));
    EXPECT_EQ(sheet, offered);
    EXPECT_EQ("Chapter Title", firstLevelStyle) << "the dialog starts from the project's own outline";
    ASSERT_EQ(2u, Outlines().GetCount()) << "nothing is added beside it";
    EXPECT_EQ(3, Outlines().GetItem(0).GetItem(0).m_startAt);
    EXPECT_EQ("Chapter Title", Outlines().GetItem(0).GetItem(0).m_paragraphStyle);
    EXPECT_EQ("Other", Outlines().GetItem(1).m_name);

    ASSERT_TRUE(Processor().Undo());
    // The outline itself stays, and the level goes back to 1, the start it had before the edit to
    // 3.
    EXPECT_EQ(1, Outlines().GetItem(0).GetItem(0).m_startAt);
}

TEST_F(ProjectStyleEditingTest, AReadOnlyProjectAsksNothing)
{
    // Here the asker must not run at all. That is a rule of the project functions;
    // EditOutlineStyleList, in the last test, does ask for a read-only list and tells the asker
    // so.
    m_project->SetReadOnly(true);
    bool asked = false;
    EXPECT_FALSE(
        EditProjectOutlineStyle(*m_project, [&](wxRichTextOutlineStyle&, const wxRichTextStyleSheet*, bool) {
            asked = true;
            return true;
        }));
    EXPECT_FALSE(EditProjectSequences(
        *m_project, [&](wxRichTextSequenceDefinitionList&, const wxArrayString&, const wxArrayString&, bool) {
            asked = true;
            return true;
        }));
    EXPECT_FALSE(asked);
    m_project->SetReadOnly(false);
}

TEST_F(ProjectStyleEditingTest, SequencesAreReplacedAfterAChangeWithSortedStyleNamesOffered)
{
    wxRichTextStyleSheet* sheet = m_project->GetCurrentStyleSheet();
    ASSERT_NE(nullptr, sheet);
    // Added in reverse alphabetical order, so that a list passed on in the order of adding would
    // fail the checks below.
    sheet->AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Zebra Caption"));
    sheet->AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Alpha Caption"));
    sheet->AddBoxStyle(new wxRichTextBoxStyleDefinition("Wide Box"));
    sheet->AddBoxStyle(new wxRichTextBoxStyleDefinition("Narrow Box"));
    Sequences().Clear();
    SetDefaultSequenceDefinitions(Sequences());
    // A copy and not a reference, as the list itself is about to change and Undo is checked
    // against this.
    const wxRichTextSequenceDefinitionList before = Sequences();

    wxArrayString paragraphs, boxes;
    EXPECT_FALSE(EditProjectSequences(*m_project, [&](wxRichTextSequenceDefinitionList&,
                                                      const wxArrayString& p, const wxArrayString& b, bool) {
        paragraphs = p;
        boxes = b;
        return true;
    })) << "OK without a change";
    EXPECT_TRUE(std::is_sorted(paragraphs.begin(), paragraphs.end()));
    // Index gives -1 for a name that is missing, and -1 would pass the comparison on the next
    // line, so the name's presence is checked first.
    EXPECT_NE(wxNOT_FOUND, paragraphs.Index("Alpha Caption"));
    EXPECT_LT(paragraphs.Index("Alpha Caption"), paragraphs.Index("Zebra Caption"));
    ASSERT_GE(boxes.GetCount(), 2u);
    EXPECT_LT(boxes.Index("Narrow Box"), boxes.Index("Wide Box"));

    EXPECT_TRUE(EditProjectSequences(*m_project, [](wxRichTextSequenceDefinitionList& list,
                                                    const wxArrayString&, const wxArrayString&, bool) {
        // The asker both appends a definition and relabels the first one. It edits the list as a
        // whole, so a single Undo has to bring back the count and the label together.
        wxRichTextSequenceDefinition plate("Plate");
        plate.m_numberingStyle = wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER;
        plate.m_restartAtLevel = 0;
        list.Append(plate);
        list.Item(0).m_label = "Ill.";
        return true;
    }));
    ASSERT_EQ(before.GetCount() + 1, Sequences().GetCount());
    EXPECT_EQ("Ill.", Sequences().Item(0).m_label);

    ASSERT_TRUE(Processor().Undo());
    EXPECT_TRUE(before == Sequences());
    ASSERT_TRUE(Processor().Redo());
    Reopen();
    // Looked up by name, with -1 for not found, so that the test does not depend on the place the
    // list gives it after loading.
    const int plate = FindSequenceDefinition(Sequences(), "Plate");
    ASSERT_NE(-1, plate);
    EXPECT_EQ(wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER, Sequences().Item(plate).m_numberingStyle);
    EXPECT_EQ(0, Sequences().Item(plate).m_restartAtLevel);
    EXPECT_EQ("Ill.", Sequences().Item(0).m_label);
}

// An asker that adds a link style and, when offered one, sets the section's default to it.
qbLinkStylesAsker AddLinkStyle(const wxString& name, wxString* offeredTitle = nullptr)
{
    // The pointer is kept and written to when the asker runs, so the string it points to must
    // still exist then; null means the title is not wanted. An empty title means there is no
    // section, and the section's style is then left alone.
    return [name, offeredTitle](wxRichTextLinkStyles& styles, const wxRichTextStyleSheet*,
                                const wxString& title, wxString& sectionStyle, bool) {
        if (offeredTitle)
            *offeredTitle = title;
        wxRichTextLinkStyle style;
        style.m_name = name;
        style.GetSelector(2).m_underliningMode = wxRichTextLinkStyleSelector::ModeSpecified;
        styles.AddLinkStyle(style);
        styles.SetCategoryLinkStyle("Cross-reference", name);
        if (!title.empty())
            sectionStyle = name;
        return true;
    };
}

TEST_F(ProjectStyleEditingTest, LinkStylesWithoutASectionAreStoredAndUndoneAsOneStep)
{
    wxRichTextLinkStyles& styles = m_project->GetProjectData().m_linkStyles;
    const size_t before = styles.GetCount();
    // Starts with a text the asker would not write here, so that the empty title below proves it
    // was called and given none.
    wxString title = "unset";
    ASSERT_TRUE(EditProjectLinkStyles(*m_project, nullptr, AddLinkStyle("Quiet", &title)));
    EXPECT_EQ("", title) << "no section to offer";
    ASSERT_EQ(before + 1, styles.GetCount());
    EXPECT_EQ("Quiet", styles.GetCategoryLinkStyle("Cross-reference"));

    ASSERT_TRUE(Processor().Undo());
    // The data is fetched again through the project. Both parts of the edit are gone, the added
    // style and the category that pointed to it, in one step.
    EXPECT_EQ(before, m_project->GetProjectData().m_linkStyles.GetCount());
    EXPECT_EQ("", m_project->GetProjectData().m_linkStyles.GetCategoryLinkStyle("Cross-reference"));
    ASSERT_TRUE(Processor().Redo());
    Reopen();
    const wxRichTextLinkStyles& stored = m_project->GetProjectData().m_linkStyles;
    const int quiet = stored.FindLinkStyle("Quiet");
    ASSERT_NE(-1, quiet);
    EXPECT_EQ(wxRichTextLinkStyleSelector::ModeSpecified,
              stored.GetLinkStyle(quiet).GetSelector(2).m_underliningMode);
    EXPECT_EQ("Quiet", stored.GetCategoryLinkStyle("Cross-reference"));

    // OK without a change, or Cancel, records nothing.
    const size_t commands = Processor().GetCommands().GetCount();
    auto unchanged = [](wxRichTextLinkStyles&, const wxRichTextStyleSheet*, const wxString&, wxString&,
                        bool) { return true; };
    EXPECT_FALSE(EditProjectLinkStyles(*m_project, nullptr, unchanged));
    // The asker empties the styles and then cancels. "Quiet" is still found afterwards, so the
    // asker works on a copy that is dropped unless it answers true.
    EXPECT_FALSE(EditProjectLinkStyles(
        *m_project, nullptr,
        [](wxRichTextLinkStyles& styles, const wxRichTextStyleSheet*, const wxString&, wxString&, bool) {
            styles.Clear();
            return false;
        }));
    EXPECT_EQ(commands, Processor().GetCommands().GetCount());
    EXPECT_NE(-1, m_project->GetProjectData().m_linkStyles.FindLinkStyle("Quiet"));
}

TEST_F(ProjectStyleEditingTest, ASectionTakesItsDefaultLinkStyleInTheSameUndoStep)
{
    // The application's undo services, which keep and put back section properties.
    struct InstalledUndo
    {
        qbSectionPropertiesUndo services;
        InstalledUndo() { qbProjectUndoServices::Install(&services); }
        // The body runs before the member services is destroyed, so the installed pointer does not
        // outlast the object. Being a destructor, it also runs when an ASSERT leaves the test
        // early.
        ~InstalledUndo() { qbProjectUndoServices::Install(nullptr); }
    } installed;
    auto* section = wxDynamicCast(
        Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Harbour & Sea"),
        qbTextSectionScrap);
    ASSERT_NE(nullptr, section);
    // Cleared so that the modified mark checked below can come only from the edit.
    section->SetModified(false);
    wxString title;
    ASSERT_TRUE(EditProjectLinkStyles(*m_project, section, AddLinkStyle("Loud", &title)));
    EXPECT_EQ("Harbour & Sea", title);
    EXPECT_EQ("Loud", section->GetProperties().m_defaultLinkStyle);
    EXPECT_TRUE(section->IsModified());

    // The style belongs to the project and the default to the section, yet both were changed by
    // one command, so a single Undo and a single Redo must move both.
    ASSERT_TRUE(Processor().Undo());
    EXPECT_EQ("", section->GetProperties().m_defaultLinkStyle)
        << "one undo takes the section's choice back too";
    EXPECT_EQ(-1, m_project->GetProjectData().m_linkStyles.FindLinkStyle("Loud"));
    ASSERT_TRUE(Processor().Redo());
    EXPECT_EQ("Loud", section->GetProperties().m_defaultLinkStyle);
    EXPECT_NE(-1, m_project->GetProjectData().m_linkStyles.FindLinkStyle("Loud"));
}

// The same editing on a list of its own (the section properties' working copy): a table of what
// the dialog's user does and what the list then holds.
TEST(OutlineStyleListEditing, TheFirstStyleChangesOrIsAddedOnlyWhenEdited)
{
    // The first flags set the scene and the last three columns are the outcome: the return value,
    // the number of styles and the name of the first. In the read-only row the user renames and
    // confirms, and still nothing changes.
    const struct
    {
        const char* what;
        bool startWithOne;
        bool confirm;
        bool readOnly;
        bool changeName;
        bool changed;
        size_t count;
        const char* firstName;
    } cases[] = {
        {"default offered, OK unchanged", false, true, false, false, false, 0, ""},
        {"default offered and renamed", false, true, false, true, true, 1, "Renamed"},
        {"default renamed, then Cancel", false, false, false, true, false, 0, ""},
        {"existing renamed", true, true, false, true, true, 1, "Renamed"},
        {"existing, read only", true, true, true, true, false, 1, "Chapters"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        wxRichTextOutlineStyleList styles;
        if (test.startWithOne) {
            wxRichTextOutlineStyle chapters;
            chapters.m_name = "Chapters";
            styles.AddOutlineStyle(chapters);
        }
        wxString offered;
        bool askedReadOnly = false;
        const bool changed = EditOutlineStyleList(
            styles, nullptr, test.readOnly, [&](wxRichTextOutlineStyle& style, const wxRichTextStyleSheet*, bool readOnly) {
                offered = style.m_name;
                askedReadOnly = readOnly;
                if (test.changeName)
                    style.m_name = "Renamed";
                return test.confirm;
            });
        EXPECT_EQ(test.changed, changed);
        // An empty list offers the default, "Outline"; otherwise the list's first style is
        // offered.
        EXPECT_EQ(test.startWithOne ? "Chapters" : "Outline", offered);
        EXPECT_EQ(test.readOnly, askedReadOnly);
        ASSERT_EQ(test.count, styles.GetCount());
        if (test.count > 0)
            EXPECT_EQ(test.firstName, styles.GetItem(0).m_name);
    }
}

} // namespace
