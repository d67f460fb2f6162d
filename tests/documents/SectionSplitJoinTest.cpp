// Splitting a section at a position and joining it with the next: where the paragraphs go, where
// links to bookmarks point afterwards, one undo step for each, and what the saved project holds.
#include "DocumentTestSupport.h"

#include "documents/SectionSplitJoin.h"
#include "framework/tsFolderDocument.h"
#include "project/qbProject.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/cmdproc.h>
#include <wx/richtext/richtextbuffer.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using quobe::test::DocumentProjectTest;

struct Para
{
    wxString text;
    wxString bookmark; // the paragraph's "Id"
    wxString link;     // the URL of its text
};

// One line for each paragraph of the stored section, as the function shows it.
std::vector<wxString> EachParagraph(qbTextSectionScrap* section,
                                    const std::function<wxString(wxRichTextParagraph*)>& show)
{
    std::vector<wxString> out;
    // A section found again in a reopened project may not have read its content yet, so it is
    // loaded first. The paragraphs are then looked at in a buffer of their own, apart from the
    // section.
    if (!section->IsLoaded())
        section->LoadContent();
    wxRichTextBuffer buffer;
    EXPECT_TRUE(section->LoadIntoBuffer(buffer, nullptr));
    for (wxRichTextObject* child : buffer.GetChildren())
        if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph))
            out.push_back(show(paragraph));
    return out;
}

// Gives a test one project on disk and the means to fill sections and to describe them as short
// lines of text. SetContent and Content are each other's reverse: one stores paragraphs with
// bookmarks and links, the other reads them back as a line each, so a whole section can be
// compared in one assertion.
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

    // Builds the paragraphs in a temporary buffer, stores them in the section and saves it at
    // once. The bookmark is a property of the paragraph, while the link is an attribute of the
    // text run inside it; Content reads them from the same two places.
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
        // Positions are computed from the finished paragraphs, so this has to come after the last
        // one is added and before the buffer is stored.
        buffer.UpdateRanges();
        // Marks the content as present, so that EachParagraph does not load the section again over
        // it.
        section->SetLoaded(true);
        EXPECT_TRUE(section->StoreFromBuffer(buffer));
        section->SetModified(true);
        EXPECT_TRUE(section->Save(tsSAVE_NO_PROMPT));
    }

    // Each paragraph as "text" or "text#bookmark" or "text->link".
    static std::vector<wxString> Content(qbTextSectionScrap* section)
    {
        return EachParagraph(section, [](wxRichTextParagraph* paragraph) {
            wxString line = paragraph->GetTextForRange(paragraph->GetRange());
            line.Replace("\n", "");
            if (paragraph->GetProperties().HasProperty("Id"))
                line << "#" << paragraph->GetProperties().GetPropertyString("Id");
            // The link is taken from the first text run alone, which is enough because SetContent
            // makes one run for each paragraph.
            if (paragraph->GetChildCount() > 0 && paragraph->GetChild(0)->GetAttributes().HasURL())
                line << "->" << wxRichTextLinkSpec(paragraph->GetChild(0)->GetAttributes().GetURL()).GetTarget();
            return line;
        });
    }

    // A link target is doc: and the id, then a comma and the bookmark if there is one: id 7 with
    // the bookmark later gives doc:7,later. Expected links are built from the actual ids, so no
    // test depends on how ids are handed out.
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
    // The selection wins over the paragraph text, and tabs, line ends and the rich text line
    // break, character 0x1d, become blanks. Text made of blanks alone falls back to Untitled. The
    // literal holding that character is in two pieces because the f of field is a hex digit and
    // would be read as part of the escape.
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
    // The caret is at 7 + 1 + 6 = 14. The second paragraph begins at 8, so the caret is inside it
    // and the cut falls at the start of the next one, 21.
    qbTextSectionScrap* added = SplitSectionAt(*m_project, *one, caret, "Part Two", true);
    ASSERT_NE(nullptr, added);
    EXPECT_EQ((Lines{"One", "Part Two", "Two"}), Titles());
    EXPECT_EQ((Lines{"Opening#start", "Middle words"}), Content(one));
    EXPECT_EQ((Lines{"Second part#later", "End"}), Content(added));
    EXPECT_EQ("(none)", added->GetProperties().m_guideType);
    EXPECT_TRUE(added->GetProperties().m_fileName.empty());
    // The link to start keeps its target because that bookmark stays, the one to later now names
    // the new section, and a link to the whole document stays with the section that kept the id.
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
    // Closing the project ends the life of its documents, so the section pointers from above are
    // not used past this point and the sections are found again by title.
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
    // "First\n" has 6 characters, and 6 is exactly where Second begins, so that paragraph moves.
    // With the caret further inside, as in the test before, the paragraph would stay behind.
    qbTextSectionScrap* added = SplitSectionAt(*m_project, *one, wxString("First\n").length(), "New", false);
    ASSERT_NE(nullptr, added);
    EXPECT_EQ((Lines{"First"}), Content(one));
    EXPECT_EQ((Lines{"Second"}), Content(added));
    EXPECT_FALSE(m_project->GetCommandProcessor()->CanUndo()) << "without advanced undo nothing is recorded";
}

TEST_F(SectionSplitJoinTest, SplitAtTheVeryStartDoesNothing)
{
    qbTextSectionScrap* one = Section("One", {{"First", "", ""}, {"Second", "", ""}});
    // A split at 0 would leave the first section without paragraphs, so the answer is null and
    // neither the tree nor the text changes.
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
    // Taken before the join, because the join deletes this section and the pointer must not be
    // used afterwards.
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
    // The section has to come back under its old id. Links name their target by id, so a new one
    // would leave them pointing nowhere.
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
    // With false the join is carried out directly and leaves the processor nothing to undo.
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
    // The next section is the next in tree order, where a first child comes before a sibling. The
    // join removes Child, so Grandchild has to move up to One rather than disappear with its
    // parent, and undo has to restore both levels.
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
    // The first refusal has nothing to join, and the second finds a folder instead of a section.
    // Both have to leave the tree and the text as they were.
    EXPECT_FALSE(JoinNextSection(*m_project, *one, true)) << "no next document";
    Add(*m_project, m_project->GetContentFolder(), "thumbnail-folder-document", "Pictures");
    EXPECT_FALSE(JoinNextSection(*m_project, *one, true)) << "the next document is a folder";
    EXPECT_EQ((Lines{"One", "Pictures"}), Titles());
    EXPECT_EQ((Lines{"Alpha"}), Content(one));
}

} // namespace

namespace {

// Paragraphs of plain text, each that names one holding a note at its end whose text has that
// bookmark: {"text", "note text", "note bookmark"}.
struct NotedPara
{
    wxString text;
    wxString note;
    wxString noteBookmark;
};

// Works like SetContent but can put a note into a paragraph. The note's text passes through three
// holders: info has it as paragraphs, StoreSpecialObjectContent puts it into special, and
// StoreInObject puts special into the field that sits in the paragraph. The order matters, since
// each step takes its data from the one before.
void SetNotedContent(qbTextSectionScrap* section, const std::vector<NotedPara>& paragraphs)
{
    wxRichTextBuffer buffer;
    for (const NotedPara& each : paragraphs) {
        auto* paragraph = new wxRichTextParagraph(&buffer);
        buffer.AppendChild(paragraph);
        paragraph->AppendChild(new wxRichTextPlainText(each.text, paragraph));
        if (each.note.empty())
            continue;
        auto* note = new wxRichTextField(wxS("footnote"), paragraph);
        paragraph->AppendChild(note);
        wxRichTextSpecialObject special;
        special.SetTemplateName(wxS("footnote"));
        wxRichTextBufferObjectInfo info;
        // The note's text becomes a paragraph of its own, and the bookmark is set on that one, not
        // on the paragraph citing the note. Links to it therefore test whether bookmarks inside
        // notes are found.
        info.GetContent().AddParagraph(each.note);
        if (!each.noteBookmark.empty())
            info.GetContent().GetChild(0)->GetProperties().SetProperty("Id", each.noteBookmark);
        info.GetContent().UpdateRanges();
        StoreSpecialObjectContent(info, special);
        special.StoreInObject(note, true);
    }
    buffer.UpdateRanges();
    section->SetLoaded(true);
    EXPECT_TRUE(section->StoreFromBuffer(buffer));
    section->SetModified(true);
    EXPECT_TRUE(section->Save(tsSAVE_NO_PROMPT));
}

// Each paragraph as "text" or "text [note text#bookmark]".
std::vector<wxString> NotedContent(qbTextSectionScrap* section)
{
    // The reverse of SetNotedContent: the field is read into special, its content into info, and
    // the bookmark comes from the first paragraph there. Inline objects that are neither plain
    // text nor footnotes are left out of the line.
    return EachParagraph(section, [](wxRichTextParagraph* paragraph) {
        wxString line;
        for (wxRichTextObject* inline_ : paragraph->GetChildren()) {
            if (auto* text = wxDynamicCast(inline_, wxRichTextPlainText)) {
                line << text->GetText();
                continue;
            }
            if (!IsSpecialObject(inline_, "footnote"))
                continue;
            wxRichTextSpecialObject special;
            special.ReadFromObject(inline_);
            wxRichTextBufferObjectInfo info;
            LoadSpecialObjectContent(info, special);
            wxRichTextParagraphLayoutBox& content = info.GetContent();
            wxString note = content.GetText();
            note.Trim();
            if (content.GetChildCount() > 0 && content.GetChild(0)->GetProperties().HasProperty("Id"))
                note << "#" << content.GetChild(0)->GetProperties().GetPropertyString("Id");
            line << " [" << note << "]";
        }
        return line;
    });
}

// The program's note kind, current for one test.
class NoteKind
{
public:
    // Remembers the registry in force before and makes its own the current one. The destructor
    // body puts the old one back before m_registry is destroyed, so the current pointer does not
    // outlast the registry it names.
    NoteKind() : m_previous(wxRichTextSpecialObjectTemplates::GetCurrent())
    {
        m_registry.Add(new wxRichTextFootnoteObjectTemplate);
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_registry);
    }
    ~NoteKind() { wxRichTextSpecialObjectTemplates::SetCurrent(m_previous); }

private:
    wxRichTextSpecialObjectTemplates m_registry;
    wxRichTextSpecialObjectTemplates* m_previous;
};

} // namespace

// A note goes where the paragraph that cites it goes, its text and the bookmark inside it intact, and
// a link to that bookmark follows it; undo brings every note back to its section.
TEST_F(SectionSplitJoinTest, NotesTravelWithTheirParagraphsAndLinksToBookmarksInThemFollow)
{
    // Declared first, so that the footnote template is registered before a note is stored and
    // stays so until the last one has been read.
    NoteKind notes;
    qbTextSectionScrap* one = Section("One", {});
    SetNotedContent(one, {{"Opening", "first note", "n1"}, {"Second part", "second note", "n2"}, {"End", "", ""}});
    qbTextSectionScrap* two = Section("Two", {});
    SetContent(two, {{"to n1", "", Doc(one, "n1")}, {"to n2", "", Doc(one, "n2")}});

    // The note takes up one position like a character, and the paragraph end another: Opening
    // covers 0 to 6, the note is at 7 and the end at 8. So 7 + 2 = 9 is where Second part begins,
    // and that paragraph moves.
    qbTextSectionScrap* added = SplitSectionAt(*m_project, *one, wxString("Opening").length() + 2, "Part Two", true);
    ASSERT_NE(nullptr, added);
    EXPECT_EQ((Lines{"Opening [first note#n1]"}), NotedContent(one));
    EXPECT_EQ((Lines{"Second part [second note#n2]", "End"}), NotedContent(added));
    EXPECT_EQ((Lines{"to n1->" + Doc(one, "n1"), "to n2->" + Doc(added, "n2")}), Content(two));
    ASSERT_TRUE(m_project->GetCommandProcessor()->Undo());
    EXPECT_EQ((Lines{"Opening [first note#n1]", "Second part [second note#n2]", "End"}), NotedContent(one));
    EXPECT_EQ((Lines{"to n1->" + Doc(one, "n1"), "to n2->" + Doc(one, "n2")}), Content(two));

    // Joined with a section that has a note of its own: the note comes along, links follow it.
    qbTextSectionScrap* three = Section("Three", {});
    SetNotedContent(three, {{"Later", "third note", "n3"}});
    qbTextSectionScrap* four = Section("Four", {});
    SetContent(four, {{"to n3", "", Doc(three, "n3")}});
    // Once the split is undone, Three directly follows Two, so it is the section joined here, and
    // the link to n3 must now name Two.
    ASSERT_TRUE(JoinNextSection(*m_project, *two, true));
    EXPECT_EQ((Lines{"to n1", "to n2", "Later [third note#n3]"}), NotedContent(two));
    EXPECT_EQ((Lines{"to n3->" + Doc(two, "n3")}), Content(four));
    ASSERT_TRUE(m_project->GetCommandProcessor()->Undo());
    auto* back = wxDynamicCast(Find(m_project->GetProjectRoot(), "Three"), qbTextSectionScrap);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ((Lines{"Later [third note#n3]"}), NotedContent(back));
}
