// A read document put in at the caret: its text goes in as one undo step, styles the project's
// default sheet lacks are added there while a style of the same name keeps the project's
// definition, and links to its own bookmarks lead to them in the document.
#include "documents/InsertDocument.h"

#include "documents/qbRichTextScrap.h"

#include "project/qbProject.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "support/GuiTestSupport.h"

#include <wx/cmdproc.h>
#include <wx/frame.h>
#include <wx/richtext/richtextstyles.h>

#include <gtest/gtest.h>

namespace {

using quobe::test::WaitFor;

// The frame is the ancestor of the container and the editor control, so destroying it takes both
// along. The style sheet is separate: the control merely points at it, and the fixture has to
// delete it. The project is a plain member, built new for each test because the fixture is.
class InsertDocumentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The services are static and so shared by the whole process. Setting default ones here
        // keeps a test from running with what an earlier one installed.
        wxRichTextCtrlEx::SetServices(wxRichTextCtrlExServices());
        m_frame = new wxFrame(nullptr, wxID_ANY, "Editor");
        m_frame->SetClientSize(600, 400);
        m_container = new wxRichTextEditorContainerWindow(wxS("Format Bar"), nullptr, m_frame);
        m_ctrl = new wxRichTextCtrlEx(m_container, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(100, 100),
                                      wxRE_MULTILINE | wxBORDER_NONE);
        m_sheet = new wxRichTextStyleSheet;
        auto* normal = new wxRichTextParagraphStyleDefinition("Normal");
        m_sheet->AddParagraphStyle(normal);
        m_ctrl->SetStyleSheet(m_sheet);
        m_container->SetRichTextCtrl(m_ctrl);
        m_frame->Show();
        ASSERT_TRUE(WaitFor([&] { return m_ctrl->IsShownOnScreen(); }));
        m_ctrl->WriteText("Before");
        m_ctrl->Newline();
        m_ctrl->WriteText("After");
        // WriteText and Newline record undo commands of their own. They are dropped so that
        // CanUndo starts out false and whatever can be undone later comes from the insertion under
        // test.
        m_ctrl->GetCommandProcessor()->ClearCommands();
        m_project.Initialise();
        m_project.FindStyleSheet(wxString());
    }
    void TearDown() override
    {
        // The control outlives the sheet, because the frame is destroyed after the delete. It must
        // let go of the pointer first or it would be left holding a freed sheet.
        m_ctrl->SetStyleSheet(nullptr);
        delete m_sheet;
        m_frame->Destroy();
        // Destroy on a top-level window puts off the real deletion until idle time, so the
        // application gets an idle pass here instead of leaving the frame to the next test.
        wxTheApp->ProcessIdle();
    }

    wxFrame* m_frame = nullptr;
    wxRichTextEditorContainerWindow* m_container = nullptr;
    wxRichTextCtrlEx* m_ctrl = nullptr;
    wxRichTextStyleSheet* m_sheet = nullptr;
    qbProject m_project;
};

// The read buffer is built by hand with one style that clashes, one that is new, a bookmark and a
// link to it. After the insertion the test checks text, styles and link, then undoes the project's
// history and the editor's history one after the other.
TEST_F(InsertDocumentTest, TextGoesInAtTheCaretWithItsStylesAsOneUndoStep)
{
    wxRichTextStyleSheet* projectSheet = m_project.FindStyleSheet("Default Style Sheet");
    ASSERT_NE(nullptr, projectSheet);
    // If the project had this style from the start, finding it after the insertion would prove
    // nothing.
    ASSERT_EQ(nullptr, projectSheet->FindParagraphStyle("Verse"));
    // The attributes are copied by value before the insertion, so they still hold the old
    // definition if the sheet's own one is changed. A sheet without the style gives empty
    // attributes, and the comparison further down is then skipped.
    const wxRichTextAttr projectNormal = projectSheet->FindParagraphStyle("Normal")
                                             ? projectSheet->FindParagraphStyle("Normal")->GetStyle()
                                             : wxRichTextAttr();

    wxRichTextStyleSheet readSheet;
    auto* clashing = new wxRichTextParagraphStyleDefinition("Normal");
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    // Bold makes the read definition differ from a plain one in font weight, which is the
    // attribute compared afterwards.
    clashing->SetStyle(bold);
    readSheet.AddParagraphStyle(clashing);
    auto* verse = new wxRichTextParagraphStyleDefinition("Verse");
    wxRichTextAttr italic;
    italic.SetFontStyle(wxFONTSTYLE_ITALIC);
    verse->SetStyle(italic);
    readSheet.AddParagraphStyle(verse);
    wxRichTextBuffer read;
    read.SetStyleSheet(&readSheet);
    auto* paragraph = new wxRichTextParagraph(&read);
    paragraph->GetAttributes().SetParagraphStyleName("Verse");
    auto* bookmarked = new wxRichTextPlainText("Imported verse", paragraph);
    // The bookmark is a property on the text run, not on its paragraph. Its value is the name that
    // the link's fragment refers to.
    bookmarked->GetProperties().SetProperty("Id", wxString("stanza"));
    paragraph->AppendChild(bookmarked);
    read.AppendChild(paragraph);
    auto* linking = new wxRichTextParagraph(&read);
    wxRichTextAttr link;
    // A bare fragment names a place within the file read. With the document's id of 12 it has to
    // come out as "doc:12,stanza".
    link.SetURL("#stanza");
    linking->AppendChild(new wxRichTextPlainText("see the stanza", linking, &link));
    read.AppendChild(linking);

    // "Before" and its line end make 7 positions, so the caret stands at the start of "After" and
    // the new paragraphs go between the two lines.
    m_ctrl->SetInsertionPoint(wxString("Before\n").length());
    qbRichTextScrap document("Poems");
    document.SetId(12);
    ASSERT_TRUE(InsertReadDocument(*m_ctrl, &document, m_project, read, "poem.html"));
    // The buffer borrows readSheet, a local of this test, so the tie is cut once the insertion no
    // longer needs it.
    read.SetStyleSheet(nullptr);

    EXPECT_EQ("Before\nImported verse\nsee the stanza\nAfter", m_ctrl->GetValue());
    ASSERT_NE(nullptr, projectSheet->FindParagraphStyle("Verse")) << "a style the project lacked is added";
    if (projectSheet->FindParagraphStyle("Normal"))
        EXPECT_EQ(projectNormal.GetFontWeight(), projectSheet->FindParagraphStyle("Normal")->GetStyle().GetFontWeight())
            << "the project's own definition stays";
    EXPECT_NE(nullptr, m_ctrl->GetStyleSheet()->FindParagraphStyle("Verse")) << "the editor's sheet has it too";
    EXPECT_TRUE(m_project.IsModified());

    EXPECT_TRUE(document.IsModified());
    // The link to the stanza leads to it, in this document.
    wxRichTextObject* linked = nullptr;
    // The runs are searched for a URL because the insertion hands back no pointer to them. The
    // last match would win, but just one run was given a link.
    for (wxRichTextObject* child : m_ctrl->GetBuffer().GetChildren())
        for (wxRichTextObject* run : wxDynamicCast(child, wxRichTextParagraph)->GetChildren())
            if (run->GetAttributes().HasURL())
                linked = run;
    ASSERT_NE(nullptr, linked);
    EXPECT_EQ("doc:12,stanza", wxRichTextLinkSpec(linked->GetAttributes().GetURL()).GetTarget());

    // The project's sheet is a project undo step of its own.
    {
        wxCommandProcessor* processor = m_project.GetCommandProcessor();
        ASSERT_NE(nullptr, processor);
        ASSERT_TRUE(processor->CanUndo());
        ASSERT_TRUE(processor->Undo());
        // The sheet is looked up again rather than read through the earlier pointer, since undoing
        // may have put another sheet object in its place.
        projectSheet = m_project.FindStyleSheet("Default Style Sheet");
        ASSERT_NE(nullptr, projectSheet);
        EXPECT_EQ(nullptr, projectSheet->FindParagraphStyle("Verse"));
    }

    // The editor keeps a history apart from the project's. Undoing the style change above left the
    // text in place, so its step is still there to be undone.
    ASSERT_TRUE(m_ctrl->CanUndo());
    m_ctrl->Undo();
    EXPECT_EQ("Before\nAfter", m_ctrl->GetValue());
    EXPECT_FALSE(m_ctrl->CanUndo()) << "one step";
}

// The buffer never gets a paragraph and no scrap is passed. The call has to report false and leave
// both the text and the empty undo history as SetUp made them.
TEST_F(InsertDocumentTest, AnEmptyReadInsertsNothing)
{
    wxRichTextBuffer read;
    EXPECT_FALSE(InsertReadDocument(*m_ctrl, nullptr, m_project, read, "empty.html"));
    EXPECT_EQ("Before\nAfter", m_ctrl->GetValue());
    EXPECT_FALSE(m_ctrl->CanUndo());
}

} // namespace
