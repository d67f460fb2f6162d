// Find Next through the program's find dialog: a repeated search goes on from the last match (one
// position on for text, past the match for an expression), a moved caret or new criteria start
// again at the caret, the walk ends with the project's tree instead of coming round to the top, a
// match in a note is shown and replaced in the dialog's own editor, and Replace All reaches notes
// in the same undo step as the text.
#include "MainFrameProjectTest.h"

#include "documents/qbRichTextScrap.h"
#include "mainframe/ProjectSearchState.h"
#include "mainframe/qbAdvancedFindDialog.h"
#include "mainframe/qbMainFrame.h"
#include "project/qbModule.h"
#include "richtextutils/SpecialObjectFixtures.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLists.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextctrl.h>

#include <vector>

namespace quobe::test {
namespace {

using Preset = wxRichTextAdvancedFindPreset;

// A kind whose objects hold text, as notes do.
class NoteTemplate : public TestObjectTemplate
{
public:
    NoteTemplate() : TestObjectTemplate(wxS("footnote"), false) {}
    bool HasContent(wxRichTextObject*) const override { return true; }
    wxRichTextSpecialObjectTemplate* Clone() const override { return new NoteTemplate(*this); }
};

// Goes through the objects of the editor's buffer and returns the text of a note. Each note with
// content overwrites the one before, so with several the last one visited comes back; the result
// is empty when there is none.
wxString NoteText(wxRichTextCtrl* ctrl)
{
    wxString text;
    wxRichTextObjectIterator iterator;
    if (!iterator.Init(&ctrl->GetBuffer()))
        return text;
    for (bool more = iterator.FirstObject(); more; more = iterator.NextObject()) {
        if (!SpecialObjectHasContent(iterator.GetObject()))
            continue;
        VisitSpecialObjectContent(iterator.GetObject(), [&](wxRichTextParagraphLayoutBox& content) {
            text = content.GetText();
            return true;
        });
    }
    return text;
}

// Runs each test in a project whose special objects include the note kind. The template list in
// use is swapped for the test's own and put back at the end.
class ProjectSearchStateTest : public MainFrameProjectTest
{
protected:
    void SetUp() override
    {
        MainFrameProjectTest::SetUp();
        m_previousTemplates = wxRichTextSpecialObjectTemplates::GetCurrent();
        m_templates.Add(new NoteTemplate);
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_templates);
        CreateCurrentProject("Search.quobe");
    }

    void TearDown() override
    {
        // The dialog goes before the frame it was shown for. It is still null when a test stops
        // before opening one.
        if (m_dialog)
            m_dialog->Destroy();
        MainFrameProjectTest::TearDown();
        // Put back last: m_templates dies with the fixture, so the current pointer must not stay
        // on it, and while the project closes its notes still have their template.
        wxRichTextSpecialObjectTemplates::SetCurrent(m_previousTemplates);
    }

    // A section of one paragraph, with a note holding noteText at its end when one is given.
    tsDocument* Section(const wxString& title, const wxString& text, const wxString& noteText = wxString())
    {
        auto* section =
            wxDynamicCast(Add(*m_project, m_project->GetContentFolder(), "text-section-document", title),
                          qbTextSectionScrap);
        EXPECT_NE(nullptr, section);
        // The text is built in a buffer of its own and then stored in the section, so no editor is
        // involved and the one opened later starts without undo steps from it.
        wxRichTextBuffer buffer;
        buffer.AddParagraph(text);
        if (!noteText.empty()) {
            quobe::test::AppendStoredNote(wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph), noteText);
            // The note was appended straight to the paragraph, after AddParagraph had set the
            // ranges, so they are worked out again.
            buffer.UpdateRanges();
        }
        section->SetLoaded(true);
        section->StoreFromBuffer(buffer);
        section->SetModified(true);
        return section;
    }

    // The section open with the caret at the start, and the dialog searching it for the text.
    void OpenAndSearch(tsDocument* document, const wxString& find, qbAdvancedFindDialog::Scope scope)
    {
        ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(document, true));
        ASSERT_NE(nullptr, Editor(document));
        Editor(document)->SetInsertionPoint(0);
        m_dialog = qbAdvancedFindDialog::ShowFor(m_frame, false);
        ASSERT_NE(nullptr, m_dialog);
        m_dialog->GetCriteria().SetPromptNextDocument(false);
        m_dialog->SetFindText(find);
        m_dialog->SetScope(scope);
    }

    wxRichTextSpecialObjectTemplates m_templates;
    wxRichTextSpecialObjectTemplates* m_previousTemplates = nullptr;
    qbAdvancedFindDialog* m_dialog = nullptr;
};

TEST_F(ProjectSearchStateTest, RepeatedFindNextGoesOnFromTheLastMatchAndStopsAtTheEnd)
{
    struct Case
    {
        const char* text;
        const char* find;
        bool expression;
        std::vector<long> starts;
    };
    // In "aaa" the match at 0 is followed by a search from 1, which finds 1 to 2; from 2 one
    // letter is left, too few. In "aaaa" the expression matches 0 to 1, goes on from 2, matches 2
    // to 3 and has nothing left. In the last row \m and \M ask for a word's beginning and end, so
    // the cat inside concat, at 7, doesn't count.
    const Case cases[] = {
        // One position on after a text match: an overlapping one is found.
        {"aaa", "aa", false, {0, 1}},
        // Past the match for an expression.
        {"aaaa", "aa", true, {0, 2}},
        {"cat cat cat", "cat", false, {0, 4, 8}},
        {"cat concat", "\\mcat\\M", true, {0}},
    };
    int n = 0;
    for (const Case& c : cases) {
        tsDocument* section = Section(wxString::Format("S%d", n++), c.text);
        OpenAndSearch(section, c.find, qbAdvancedFindDialog::ScopeSection);
        m_dialog->SetRegularExpression(c.expression);
        std::vector<long> found;
        // The limit of 8 is above the longest expected list, which has three entries, so a search
        // that came round to the top would end the loop with a wrong list instead of running on.
        while (found.size() < 8 && m_dialog->FindNext())
            found.push_back(Editor(section)->GetSelectionRange().GetStart());
        EXPECT_EQ(c.starts, found) << c.text << " / " << c.find;
        EXPECT_EQ("No more matches.", m_dialog->GetStatus()) << "no coming round to the top";
    }
}

TEST_F(ProjectSearchStateTest, AMovedCaretOrNewCriteriaStartTheSearchAtTheCaret)
{
    // The words start at 0, 4, 8, 12, 16 and 20, with cat at 4, 12 and 20 and dog at 0 and 8.
    tsDocument* section = Section("One", "dog cat dog cat one cat");
    OpenAndSearch(section, "cat", qbAdvancedFindDialog::ScopeSection);
    wxRichTextCtrl* editor = Editor(section);
    ASSERT_TRUE(m_dialog->FindNext());
    EXPECT_EQ(4, editor->GetSelectionRange().GetStart());

    // Elsewhere in the text, nothing selected: from there.
    editor->SelectNone();
    // Position 16 lies beyond the cat at 12. Going on from the match at 4 would give 12, so 20
    // shows that the caret decided.
    editor->SetInsertionPoint(16);
    ASSERT_TRUE(m_dialog->FindNext());
    EXPECT_EQ(20, editor->GetSelectionRange().GetStart());

    // Other criteria: from the caret, not from the last match nor from the top.
    editor->SetSelection(4, 7);
    // With the caret at 7 the next dog is at 8. From the top it would be the one at 0, and from
    // the last match at 20 there would be none.
    editor->SetInsertionPoint(7);
    m_dialog->SetFindText("dog");
    ASSERT_TRUE(m_dialog->FindNext());
    EXPECT_EQ(8, editor->GetSelectionRange().GetStart());
}

TEST_F(ProjectSearchStateTest, TheWholeProjectIsWalkedInTreeOrderOnceAndGoToStartBeginsAgain)
{
    tsDocument* one = Section("One", "A lark.");
    Section("Two", "No birds.");
    tsDocument* three = Section("Three", "lark, lark");
    OpenAndSearch(one, "lark", qbAdvancedFindDialog::ScopeProject);
    std::vector<std::pair<wxString, long>> found;
    // The command document is the section the search has brought up, so its title is recorded with
    // the start of the match. Two has no lark and is passed over.
    while (found.size() < 6 && m_dialog->FindNext()) {
        tsDocument* shown = m_frame->GetCommandDocument();
        found.emplace_back(shown ? shown->GetTitle() : wxString(), Editor(shown)->GetSelectionRange().GetStart());
    }
    const std::vector<std::pair<wxString, long>> expected = {{"One", 2}, {"Three", 0}, {"Three", 6}};
    EXPECT_EQ(expected, found);
    EXPECT_EQ("No more matches.", m_dialog->GetStatus());
    EXPECT_EQ(three, m_frame->GetCommandDocument());

    ASSERT_TRUE(m_dialog->GoToStart());
    ASSERT_TRUE(m_dialog->FindNext());
    EXPECT_EQ(one, m_frame->GetCommandDocument());
    EXPECT_EQ(2, Editor(one)->GetSelectionRange().GetStart());
}

TEST_F(ProjectSearchStateTest, TheSectionScopeNeverLeavesTheSection)
{
    tsDocument* one = Section("One", "A lark.");
    Section("Two", "lark");
    OpenAndSearch(one, "lark", qbAdvancedFindDialog::ScopeSection);
    // Turned on again after OpenAndSearch switched it off, and Two holds the same word, so a
    // search that left the section would either ask or find it.
    m_dialog->GetCriteria().SetPromptNextDocument(true);
    ASSERT_TRUE(m_dialog->FindNext());
    // No question (the test hook would fail on one) and no other section.
    EXPECT_FALSE(m_dialog->FindNext());
    EXPECT_EQ(one, m_frame->GetCommandDocument());
}

TEST_F(ProjectSearchStateTest, AMatchInANoteIsShownAndReplacedInTheDialogsOwnEditor)
{
    // "See " fills positions 0 to 3 and the note takes the single position 4, so with the note
    // selected the section's range is 4 to 5, the end not included.
    tsDocument* section = Section("Notes", "See ", "the cat in a note");
    OpenAndSearch(section, "cat", qbAdvancedFindDialog::ScopeSection);
    ASSERT_TRUE(m_dialog->FindNext());
    ASSERT_TRUE(m_dialog->IsObjectEditorShown());
    wxRichTextCtrl* pane = m_dialog->GetObjectEditorCtrl();
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ("the cat in a note", pane->GetValue());
    EXPECT_EQ("cat", pane->GetStringSelection());
    // The section's editor shows which note it is.
    EXPECT_EQ(wxRichTextRange(4, 5), Editor(section)->GetSelectionRange());

    m_dialog->SetReplaceText("dog");
    // FindNext has already selected the match, so this call replaces it. False tells that no
    // further match was found, not that the replacement failed.
    EXPECT_FALSE(m_dialog->Replace()) << "the only match";
    EXPECT_EQ("the dog in a note", NoteText(Editor(section)));
    EXPECT_EQ("See ", Editor(section)->GetValue()) << "the text around the note stays";
    Editor(section)->Undo();
    EXPECT_EQ("the cat in a note", NoteText(Editor(section)));
}

TEST_F(ProjectSearchStateTest, ReplaceAllReachesNotesInTheSameUndoStepAsTheText)
{
    tsDocument* section = Section("Notes", "A cat here ", "cat in the note, cat");
    OpenAndSearch(section, "cat", qbAdvancedFindDialog::ScopeSection);
    m_dialog->SetReplaceText("dog");
    ASSERT_TRUE(m_dialog->ReplaceAll());
    EXPECT_EQ(3, m_dialog->GetReplacementCount());
    wxRichTextCtrl* editor = Editor(section);
    EXPECT_TRUE(editor->GetValue().StartsWith("A dog here "));
    EXPECT_EQ("dog in the note, dog", NoteText(editor));
    editor->Undo();
    EXPECT_TRUE(editor->GetValue().StartsWith("A cat here "));
    EXPECT_EQ("cat in the note, cat", NoteText(editor));
    EXPECT_FALSE(editor->CanUndo()) << "one step";
}

TEST_F(ProjectSearchStateTest, ReplaceGoesOnAfterALongerReplacement)
{
    tsDocument* section = Section("One", "a a");
    OpenAndSearch(section, "a", qbAdvancedFindDialog::ScopeSection);
    m_dialog->SetReplaceText("aa");
    // With whole words the inserted "aa" is no match for "a". The text goes from "a a" to "aa a",
    // where the second word now starts at 3, and then to "aa aa".
    m_dialog->SetWholeWord(true);
    // The first Replace only finds; each one after replaces and finds the next.
    EXPECT_TRUE(m_dialog->Replace());
    EXPECT_TRUE(m_dialog->Replace());
    EXPECT_FALSE(m_dialog->Replace());
    EXPECT_EQ("aa aa", Editor(section)->GetValue());
    EXPECT_EQ("No more matches.", m_dialog->GetStatus());
}

TEST_F(ProjectSearchStateTest, TheFindAttributesLinkSearchesTheProjectForAnyOfThoseAttributes)
{
    EXPECT_EQ(nullptr, qbAdvancedFindDialog::ShowForAttributes(m_frame, false, 0));
    tsDocument* section = Section("One", "plain red plain");
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(section, true));
    wxRichTextAttr red;
    red.SetTextColour(*wxRED);
    Editor(section)->SetStyle(wxRichTextRange(6, 9), red);

    m_dialog = qbAdvancedFindDialog::ShowForAttributes(m_frame, false, wxTEXT_ATTR_TEXT_COLOUR);
    ASSERT_NE(nullptr, m_dialog);
    const Preset& criteria = m_dialog->GetCriteria();
    // The flags are compared whole, so a further criterion left set would fail here.
    EXPECT_EQ(wxUint32(Preset::FindAnyCharacterAttributes), criteria.GetFlags());
    EXPECT_EQ(long(wxTEXT_ATTR_TEXT_COLOUR), criteria.GetSearchCharacterAttributes().GetFlags());
    EXPECT_TRUE(m_dialog->IsExpanded());
    EXPECT_EQ("", m_dialog->GetFindText());
    EXPECT_FALSE(m_dialog->GetFindDescriptionCtrl()->GetValue().empty()) << "the criterion is described";
    ASSERT_TRUE(m_dialog->FindAll());
    ASSERT_EQ(1u, m_dialog->GetMatches().size());
    EXPECT_EQ("red", m_dialog->GetMatches()[0].text);

    // True asks for paragraph attributes. The criteria are replaced, not added to: the character
    // flag of the first call is gone.
    m_dialog = qbAdvancedFindDialog::ShowForAttributes(m_frame, true, wxTEXT_ATTR_ALIGNMENT);
    EXPECT_EQ(wxUint32(Preset::FindAnyParagraphAttributes), m_dialog->GetCriteria().GetFlags());
    EXPECT_EQ(long(wxTEXT_ATTR_ALIGNMENT), m_dialog->GetCriteria().GetSearchParagraphAttributes().GetFlags());
}

} // namespace
} // namespace quobe::test
