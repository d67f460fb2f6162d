// Splitting a section at a position and joining it with the next: where the paragraphs go, where
// links to bookmarks point afterwards, one undo step for each, and what the saved project holds.
#include "DocumentTestSupport.h"

#include "documents/SectionSplitJoin.h"
#include "framework/tsFolderDocument.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextLinkSpec.h"

#include <wx/cmdproc.h>
#include <wx/richtext/richtextbuffer.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using quobe::test::DocumentProjectTest;

struct Para
{
    wxString text;
    wxString bookmark; // the paragraph's "Id"
    wxString link;     // the URL of its text
};

class SectionSplitJoinTest : public DocumentProjectTest
{
protected:
    void SetUp() override
    {
        m_path = m_dir.File("Book.quobe");
        m_project = Create(m_path);
    }
    void TearDown() override
    {
        if (m_project)
            Close(m_project);
    }

    qbTextSectionScrap* Section(const wxString& title, const std::vector<Para>& paragraphs,
                                tsDocument* parent = nullptr)
    {
        auto* section = wxDynamicCast(
            Add(*m_project, parent ? parent : m_project->GetContentFolder(), "text-section-document", title),
            qbTextSectionScrap);
        EXPECT_NE(nullptr, section);
        SetContent(section, paragraphs);
        return section;
    }

    static void SetContent(qbTextSectionScrap* section, const std::vector<Para>& paragraphs)
    {
        wxRichTextBuffer buffer;
        for (const Para& each : paragraphs) {
            auto* paragraph = new wxRichTextParagraph(&buffer);
            buffer.AppendChild(paragraph);
            if (!each.bookmark.empty())
                paragraph->GetProperties().SetProperty("Id", each.bookmark);
            wxRichTextAttr attributes;
            if (!each.link.empty())
                attributes.SetURL(each.link);
            paragraph->AppendChild(new wxRichTextPlainText(each.text, paragraph, &attributes));
        }
        buffer.UpdateRanges();
        section->SetLoaded(true);
        EXPECT_TRUE(section->StoreFromBuffer(buffer));
        section->SetModified(true);
        EXPECT_TRUE(section->Save(tsSAVE_NO_PROMPT));
    }

    // Each paragraph as "text" or "text#bookmark" or "text->link".
    static std::vector<wxString> Content(qbTextSectionScrap* section)
    {
        std::vector<wxString> out;
        if (!section->IsLoaded())
            section->LoadContent();
        wxRichTextBuffer buffer;
        EXPECT_TRUE(section->LoadIntoBuffer(buffer, nullptr));
        for (wxRichTextObject* child : buffer.GetChildren()) {
            auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
            if (!paragraph)
                continue;
            wxString line = paragraph->GetTextForRange(paragraph->GetRange());
            line.Replace("\n", "");
            if (paragraph->GetProperties().HasProperty("Id"))
                line << "#" << paragraph->GetProperties().GetPropertyString("Id");
            if (paragraph->GetChildCount() > 0 && paragraph->GetChild(0)->GetAttributes().HasURL())
                line << "->" << wxRichTextLinkSpec(paragraph->GetChild(0)->GetAttributes().GetURL()).GetTarget();
            out.push_back(line);
        }
        return out;
    }

    static wxString Doc(tsDocument* document, const wxString& bookmark = wxString())
    {
        wxString target = wxString::Format("doc:%d", document->GetId());
        if (!bookmark.empty())
            target << "," << bookmark;
        return target;
    }

    std::vector<wxString> Titles()
    {
        std::vector<wxString> titles;
        for (tsDocument* child : m_project->GetContentFolder()->GetChildren())
            titles.push_back(child->GetTitle());
        return titles;
    }

    wxString m_path;
    std::unique_ptr<qbProject> m_project;
};

using Lines = std::vector<wxString>;

TEST(ProposedSplitTitleTest, SelectionElseParagraphWithBlanksForBreaks)
{
    const struct
    {
        const char* selected;
        const char* paragraph;
        const char* expected;
    } cases[] = {
        {"", "Chapter Two", "Chapter Two"},
        {"Chosen\twords\nhere", "Chapter Two", "Chosen words here"},
        {"", "With\x1d" "field", "With field"},
        {"", "", "Untitled"},
        {"", " \t\n", "Untitled"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.selected);
        EXPECT_EQ(each.expected, ProposedSplitTitle(each.selected, each.paragraph));
    }
}

TEST_F(SectionSplitJoinTest, SplitMovesLaterParagraphsAndRepointsLinksToMovedBookmarks)
{
    qbTextSectionScrap* one = Section("One", {{"Opening", "start", ""}, {"Middle words", "", ""},
                                              {"Second part", "later", ""}, {"End", "", ""}});
    // Links from another section to both halves, and a link inside the split section itself.
    qbTextSectionScrap* two = Section("Two", {});
    SetContent(two, {{"to start", "", Doc(one, "start")}, {"to later", "", Doc(one, "later")},
                     {"to whole", "", Doc(one)}});

    // The caret inside "Middle words": that paragraph stays, the new section starts with the next.
    const long caret = wxString("Opening\nMiddle").length();
    qbTextSectionScrap* added = SplitSectionAt(*m_project, *one, caret, "Part Two", true);
    ASSERT_NE(nullptr, added);
    EXPECT_EQ((Lines{"One", "Part Two", "Two"}), Titles());
    EXPECT_EQ((Lines{"Opening#start", "Middle words"}), Content(one));
    EXPECT_EQ((Lines{"Second part#later", "End"}), Content(added));
    EXPECT_EQ("(none)", added->GetProperties().m_guideType);
    EXPECT_TRUE(added->GetProperties().m_fileName.empty());
    EXPECT_EQ((Lines{"to start->" + Doc(one, "start"), "to later->" + Doc(added, "later"), "to whole->" + Doc(one)}),
              Content(two));

    // One undo puts the section back whole and takes the new one away.
    wxCommandProcessor* processor = m_project->GetCommandProcessor();
    ASSERT_NE(nullptr, processor);
    ASSERT_TRUE(processor->CanUndo());
    EXPECT_EQ("Split Document", processor->GetCurrentCommand()->GetName());
    ASSERT_TRUE(processor->Undo());
    EXPECT_EQ((Lines{"One", "Two"}), Titles());
    EXPECT_EQ((Lines{"Opening#start", "Middle words", "Second part#later", "End"}), Content(one));
    ASSERT_TRUE(processor->Redo());
    EXPECT_EQ((Lines{"One", "Part Two", "Two"}), Titles());

    // The saved project holds both halves.
    ASSERT_TRUE(m_project->Save(0));
    Close(m_project);
    m_project = Open(m_path);
    ASSERT_NE(nullptr, m_project);
    auto* reopened = wxDynamicCast(Find(m_project->GetProjectRoot(), "Part Two"), qbTextSectionScrap);
    ASSERT_NE(nullptr, reopened);
    EXPECT_EQ((Lines{"Second part#later", "End"}), Content(reopened));
    EXPECT_EQ((Lines{"Opening#start", "Middle words"}),
              Content(wxDynamicCast(Find(m_project->GetProjectRoot(), "One"), qbTextSectionScrap)));
}

TEST_F(SectionSplitJoinTest, SplitAtAParagraphStartMovesThatParagraph)
{
    qbTextSectionScrap* one = Section("One", {{"First", "", ""}, {"Second", "", ""}});
    qbTextSectionScrap* added = SplitSectionAt(*m_project, *one, wxString("First\n").length(), "New", false);
    ASSERT_NE(nullptr, added);
    EXPECT_EQ((Lines{"First"}), Content(one));
    EXPECT_EQ((Lines{"Second"}), Content(added));
    EXPECT_FALSE(m_project->GetCommandProcessor()->CanUndo()) << "without advanced undo nothing is recorded";
}

TEST_F(SectionSplitJoinTest, SplitAtTheVeryStartDoesNothing)
{
    qbTextSectionScrap* one = Section("One", {{"First", "", ""}, {"Second", "", ""}});
    EXPECT_EQ(nullptr, SplitSectionAt(*m_project, *one, 0, "New", true));
    EXPECT_EQ((Lines{"One"}), Titles());
    EXPECT_EQ((Lines{"First", "Second"}), Content(one));
}

TEST_F(SectionSplitJoinTest, JoinAppendsTheNextSectionRepointsItsLinksAndOneUndoBringsItBack)
{
    qbTextSectionScrap* one = Section("One", {{"Alpha", "a", ""}});
    qbTextSectionScrap* two = Section("Two", {{"Beta", "b", ""}, {"Gamma", "", ""}});
    qbTextSectionScrap* three = Section("Three", {});
    SetContent(three, {{"see b", "", Doc(two, "b")}});
    const int twoId = two->GetId();

    ASSERT_TRUE(JoinNextSection(*m_project, *one, true));
    EXPECT_EQ((Lines{"One", "Three"}), Titles());
    EXPECT_EQ((Lines{"Alpha#a", "Beta#b", "Gamma"}), Content(one));
    EXPECT_EQ((Lines{"see b->" + Doc(one, "b")}), Content(three));

    wxCommandProcessor* processor = m_project->GetCommandProcessor();
    ASSERT_TRUE(processor->CanUndo());
    EXPECT_EQ("Join Document", processor->GetCurrentCommand()->GetName());
    ASSERT_TRUE(processor->Undo());
    EXPECT_EQ((Lines{"One", "Two", "Three"}), Titles());
    EXPECT_EQ((Lines{"Alpha#a"}), Content(one));
    auto* back = wxDynamicCast(Find(m_project->GetProjectRoot(), "Two"), qbTextSectionScrap);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(twoId, back->GetId());
    EXPECT_EQ((Lines{"Beta#b", "Gamma"}), Content(back));
    ASSERT_TRUE(processor->Redo());
    EXPECT_EQ((Lines{"One", "Three"}), Titles());

    ASSERT_TRUE(m_project->Save(0));
    Close(m_project);
    m_project = Open(m_path);
    ASSERT_NE(nullptr, m_project);
    EXPECT_EQ(nullptr, Find(m_project->GetProjectRoot(), "Two"));
    EXPECT_EQ((Lines{"Alpha#a", "Beta#b", "Gamma"}),
              Content(wxDynamicCast(Find(m_project->GetProjectRoot(), "One"), qbTextSectionScrap)));
}

TEST_F(SectionSplitJoinTest, JoinWithoutAdvancedUndoStillDeletesTheNextSection)
{
    qbTextSectionScrap* one = Section("One", {{"Alpha", "", ""}});
    Section("Two", {{"Beta", "", ""}});
    ASSERT_TRUE(JoinNextSection(*m_project, *one, false));
    EXPECT_EQ((Lines{"One"}), Titles());
    EXPECT_EQ((Lines{"Alpha", "Beta"}), Content(one));
    EXPECT_FALSE(m_project->GetCommandProcessor()->CanUndo());
}

TEST_F(SectionSplitJoinTest, JoinTakesAFirstChildAndMovesItsChildrenUp)
{
    qbTextSectionScrap* one = Section("One", {{"Alpha", "", ""}});
    qbTextSectionScrap* child = Section("Child", {{"Beta", "", ""}}, one);
    Section("Grandchild", {{"Gamma", "", ""}}, child);
    ASSERT_EQ(child, NextDocumentInTree(one));
    ASSERT_TRUE(JoinNextSection(*m_project, *one, true));
    EXPECT_EQ((Lines{"Alpha", "Beta"}), Content(one));
    ASSERT_EQ(1u, one->GetChildren().size());
    EXPECT_EQ("Grandchild", one->GetChildren().front()->GetTitle());
    ASSERT_TRUE(m_project->GetCommandProcessor()->Undo());
    ASSERT_EQ(1u, one->GetChildren().size());
    EXPECT_EQ("Child", one->GetChildren().front()->GetTitle());
    ASSERT_EQ(1u, one->GetChildren().front()->GetChildren().size());
    EXPECT_EQ("Grandchild", one->GetChildren().front()->GetChildren().front()->GetTitle());
}

TEST_F(SectionSplitJoinTest, JoinBeforeAFolderOrAtTheEndDoesNothing)
{
    qbTextSectionScrap* one = Section("One", {{"Alpha", "", ""}});
    EXPECT_FALSE(JoinNextSection(*m_project, *one, true)) << "no next document";
    Add(*m_project, m_project->GetContentFolder(), "thumbnail-folder-document", "Pictures");
    EXPECT_FALSE(JoinNextSection(*m_project, *one, true)) << "the next document is a folder";
    EXPECT_EQ((Lines{"One", "Pictures"}), Titles());
    EXPECT_EQ((Lines{"Alpha"}), Content(one));
}

} // namespace
