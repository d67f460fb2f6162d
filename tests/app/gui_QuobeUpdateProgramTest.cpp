/*
 * Drives the running program through its Update Special Book Sections dialog and checks the
 * outcome twice, in the window tree while the program runs and in the project file after saving.
 * The tests first write a project to disk, its chapters filled through a callback, then start the
 * program on it and wait for the title and a navigator item before pressing F9. Ctrl+S has to come
 * before the stored text is compared, because that text is read from the file and not from the
 * editor. The last test makes no new project between its three openings of the dialog, so what one
 * opening leaves behind is what the next one is checked for.
 */
#include "QuobeProgramDriver.h"

#include "project/wxTableOfContents.h"
#include "richtextutils/wxRichTextOutlineStyle.h"

using namespace quobe::test::program;

namespace {

// A chapter whose first paragraph is a heading, the rest body text.
void StoreChapter(qbProject& project, const wxString& title, const wxString& heading, const wxString& text)
{
    // The two styles let the tests tell headings from body text: the expected contents pages hold
    // "The Storm" but not "It rained.", so a page built from whole chapters would fail.
    StoreStyledParagraphs(project, title, {{"Heading 1", heading}, {"Normal", text}});
}

TEST_F(QuobeUserPath, UpdateBookSectionsMakesTheContentsPageFromTheHeadings)
{
    const wxString path = folder.File("work/Book.quobe");
    ASSERT_TRUE(
        MakeProjectWithSections(path, {wxT("Chapter One"), wxT("Chapter Two")}, [](qbProject& project) {
            StoreChapter(project, wxT("Chapter One"), wxT("The Storm"), wxT("It rained."));
            StoreChapter(project, wxT("Chapter Two"), wxT("The Calm"), wxT("It cleared."));
        }));
    auto program = StartProbed({"Book.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Book - Quobe"), "Book - Quobe") << program->Output();
    // Chapter Two is the last section stored, so its item is a sign that the navigator has been
    // filled before F9 is sent.
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Chapter Two\""), "item \"Chapter Two\""));

    // A first run starts with the contents cleared; ticked, Update builds its page without asking.
    Xdo({"key", "F9"});
    const std::string dialog = WaitForTreeLine(*program, "top qbUpdateDocumentDialog");
    ASSERT_TRUE(Contains(dialog, "title=\"Update Special Book Sections\"")) << dialog;
    Screenshot("update-contents-dialog.png");
    UpdateBookSectionsWith(*program, {"Table of Contents"});
    const std::string page = WaitForTreeLine(*program, "item \"Table of Contents\"");
    ASSERT_TRUE(Contains(page, "item \"Table of Contents\"")) << WindowTree(*program) << program->Output();
    Screenshot("update-contents-navigator.png");

    Xdo({"key", "ctrl+s"});
    // The page's own title comes first, then one line for the heading of each chapter in book
    // order; the section titles "Chapter One" and "Chapter Two" do not appear.
    const wxString expected = wxT("Table of Contents\nThe Storm\nThe Calm");
    EXPECT_EQ(expected, WaitForStoredText(path, wxT("Table of Contents"), expected)) << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    // The table remembers its page, and its map the page and the headings' places (the Content
    // folder itself is no entry).
    qbQuobeProjectData data;
    // Read after the program has exited, so nothing is still writing the project file.
    ASSERT_TRUE(StoredProjectData(path, data));
    const wxTableOfContents& table = data.m_tablesOfContents.GetItem(0);
    EXPECT_NE(-1, table.GetTOCInfo().m_contentsPageId);
    // Collected so that a wrong count below prints the whole map as title=source pairs.
    wxString entries;
    for (size_t i = 0; i < table.GetNavMap().GetCount(); ++i)
        entries << table.GetNavMap().GetItem(i).m_title << "=" << table.GetNavMap().GetItem(i).m_source
                << " ";
    // Three is the contents page plus two headings. The check is fatal because items 1 and 2 are
    // read right after it and would not exist in a shorter map.
    ASSERT_EQ(3u, table.GetNavMap().GetCount()) << entries;
    EXPECT_EQ("The Storm", table.GetNavMap().GetItem(1).m_title);
    EXPECT_EQ("The Calm", table.GetNavMap().GetItem(2).m_title);
}

// With the headings numbered by the project's outline style, F9 numbers them and the contents page
// lists each entry with its heading's number in front.
TEST_F(QuobeUserPath, UpdateBookSectionsPutsTheHeadingNumbersIntoTheContentsEntries)
{
    const wxString path = folder.File("work/Numbered.quobe");
    ASSERT_TRUE(
        MakeProjectWithSections(path, {wxT("Chapter One"), wxT("Chapter Two")}, [](qbProject& project) {
            // A reference, so the changes below land in the project being made and not in a copy.
            wxRichTextOutlineStyleList& outlines = project.GetProjectData().m_outlineStyles;
            wxRichTextOutlineStyle outline;
            outline.m_name = wxT("Outline");
            // Item 0 numbers the first level, the one "Heading 1" is expected to use; Arabic with
            // a period gives the "1. " seen in the expected page.
            outline.GetItem(0).m_numberingStyle = wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD;
            // Emptied first, so the style added next is the sole one in the list.
            outlines.Clear();
            outlines.AddOutlineStyle(outline);
            outlines.m_autoNumbering = true;
            StoreChapter(project, wxT("Chapter One"), wxT("The Storm"), wxT("It rained."));
            StoreChapter(project, wxT("Chapter Two"), wxT("The Calm"), wxT("It cleared."));
        }));
    auto program = StartProbed({"Numbered.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Numbered - Quobe"), "Numbered - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Chapter Two\""), "item \"Chapter Two\""));

    Xdo({"key", "F9"});
    const std::string dialog = WaitForTreeLine(*program, "top qbUpdateDocumentDialog");
    ASSERT_TRUE(Contains(dialog, "title=\"Update Special Book Sections\"")) << dialog;
    UpdateBookSectionsWith(*program, {"Table of Contents"});
    const std::string page = WaitForTreeLine(*program, "item \"Table of Contents\"");
    ASSERT_TRUE(Contains(page, "item \"Table of Contents\"")) << WindowTree(*program) << program->Output();
    Screenshot("update-numbered-contents.png");

    Xdo({"key", "ctrl+s"});
    // The headings sit in different sections, yet the second gets 2: the numbering must run on
    // through the book and not restart at 1 in Chapter Two.
    const wxString expected = wxT("Table of Contents\n1. The Storm\n2. The Calm");
    EXPECT_EQ(expected, WaitForStoredText(path, wxT("Table of Contents"), expected)) << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// The choices are kept: the contents and Drawing objects ticked, Fields and Numbering cleared,
// Update; the next F9
// shows them so; Close after another change keeps nothing, and the next F9 shows the kept choices.
TEST_F(QuobeUserPath, UpdateBookSectionsKeepsTheChoicesOfUpdateAndNotOfClose)
{
    // This test waits for windows to be focused or active, which the two above do not. Declared
    // before the program, the handle is also destroyed after it.
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Choices.quobe");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Chapter One")}, [](qbProject& project) {
        StoreChapter(project, wxT("Chapter One"), wxT("The Storm"), wxT("It rained."));
    }));
    auto program = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*program, "Choices - Quobe"), "Choices - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Chapter One\""), "item \"Chapter One\""));

    // Returns a text snapshot of the dialog as it was just after opening. The check inside is an
    // EXPECT because a fatal assertion cannot be used in a lambda that returns a value.
    const auto open = [&] {
        Xdo({"key", "--clearmodifiers", "F9"});
        EXPECT_TRUE(WaitForFocusedWindowTitled(*program, "Update Special Book Sections")) << WindowTree(*program);
        return TreeFrom(WindowTree(*program), "top qbUpdateDocumentDialog");
    };
    // Searches the snapshot passed in, so the state it shows does not follow later clicks; the
    // line still serves to aim a click.
    const auto box = [](const std::string& dialog, const std::string& label) {
        return LineWithAll(dialog, {"window wxCheckBox", "label=\"" + label + "\""});
    };
    // Polls the live state up to 40 times, 250 ms apart, so about ten seconds plus the lookups,
    // and gives up early if the program ends. On a timeout it returns the last line read, so
    // callers must check the result themselves.
    const auto waitChecked = [&](const std::string& label, int checked) {
        std::string line;
        for (int i = 0; i < 40 && program->IsRunning(); ++i) {
            line = UpdateChoiceLine(*program, label);
            if (Contains(line, "checked=" + std::to_string(checked)))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return line;
    };

    std::string dialog = open();
    // The starting states are fatal checks because a click toggles: a box that began the other way
    // round would end up opposite to what the test wants.
    ASSERT_TRUE(Contains(box(dialog, "Fields and Numbering"), "checked=1")) << dialog;
    ASSERT_TRUE(Contains(box(dialog, "Drawing objects"), "checked=0")) << dialog;
    EXPECT_TRUE(Contains(dialog, "Quobe will update the PNG bitmaps")) << dialog;
    ASSERT_TRUE(Contains(box(dialog, "Table of Contents"), "checked=0")) << dialog;
    ClickAt(box(dialog, "Table of Contents"));
    ASSERT_TRUE(Contains(waitChecked("Table of Contents", 1), "checked=1"));
    ClickAt(box(dialog, "Fields and Numbering"));
    ASSERT_TRUE(Contains(waitChecked("Fields and Numbering", 0), "checked=0"));
    ClickAt(box(dialog, "Drawing objects"));
    ASSERT_TRUE(Contains(waitChecked("Drawing objects", 1), "checked=1"));
    Screenshot("update-choices.png");
    ClickAt(LineWithAll(dialog, {"window wxButton", "label=\"&Update\""}));
    // The drawings' question comes first: existing pictures are kept.
    std::string messages;
    const std::string tree = AnswerUntil(*program, "item \"Table of Contents\"", "no", messages);
    ASSERT_TRUE(Contains(tree, "item \"Table of Contents\"")) << tree << program->Output();
    EXPECT_TRUE(Contains(messages, "Override existing PNG images?")) << messages;
    // The next F9 must reach the main window, so the dialog and its questions have to be gone
    // first.
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);

    // A fresh snapshot, since the old one still holds the states from before the clicks.
    dialog = open();
    EXPECT_TRUE(Contains(box(dialog, "Table of Contents"), "checked=1")) << dialog;
    EXPECT_TRUE(Contains(box(dialog, "Fields and Numbering"), "checked=0")) << dialog;
    EXPECT_TRUE(Contains(box(dialog, "Drawing objects"), "checked=1")) << dialog;
    // Goes from 1 to 0 and is then dropped by Close, so the next opening must show 1 again; a 0
    // there would mean Close had stored it.
    ClickAt(box(dialog, "Drawing objects"));
    ASSERT_TRUE(Contains(waitChecked("Drawing objects", 0), "checked=0"));
    ClickAt(LineWithAll(dialog, {"window wxButton", "label=\"Close\""}));
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);

    dialog = open();
    EXPECT_TRUE(Contains(box(dialog, "Drawing objects"), "checked=1")) << dialog;
    Screenshot("update-choices-kept.png");
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    // One chapter gives one entry. The page was built with Fields and Numbering cleared, and the
    // later Close and Escape must leave it as it was.
    const wxString expected = wxT("Table of Contents\nThe Storm");
    EXPECT_EQ(expected, WaitForStoredText(path, wxT("Table of Contents"), expected)) << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
