// Format > Paragraph and Format > Character in the real program, by keys: with the caret in a paragraph
// (or a word selected) the dialog ends with the Advanced page of that paragraph's (or word's) HTML
// attributes; a class typed there is in the saved project, and opened again (under a dark theme) the
// paragraph's page shows it.
#include "QuobeProgramDriver.h"

using namespace quobe::test::program;

namespace {

// Drives the formatting dialog of a running program by synthetic keys and clicks, and judges the
// result twice: by the textual window tree for what is on the screen, and by the project file for
// what was stored. A test types a line into a fresh section, opens the dialog, and either enters a
// class on the Advanced page and presses OK or looks through the pages. The stored-section readers
// open the file at path while the program may still be saving it, so the tests call them in a loop
// until the expected text appears or the tries run out.
class ParagraphFormattingProgramTest : public QuobeUserPath
{
protected:
    static void Keys(const std::vector<std::string>& keys)
    {
        // Modifiers still held down are released for the time of the keys, so that a leftover Ctrl
        // cannot turn Home into Ctrl+Home; the keystrokes are spaced by 80 milliseconds.
        std::vector<std::string> command{"key", "--clearmodifiers", "--delay", "80"};
        command.insert(command.end(), keys.begin(), keys.end());
        Xdo(command);
    }

    // The formatting dialog of the menu item, then Ctrl+Page Down until the Advanced page is in front;
    // the tree then.
    std::string OpenAdvancedPage(ChildProcess& program, const std::string& item = "Format > Paragraph...")
    {
        // An ASSERT cannot stand in a function that returns a value, so a failure is recorded here
        // and an empty tree returned; the callers' own ASSERT on the Advanced page then ends the
        // test.
        if (!ChooseMenuItem(program, item, 100)) {
            ADD_FAILURE() << "no " << item << "\n" << WindowTree(program);
            return std::string();
        }
        if (!WaitForFocusedWindowTitled(program, "Formatting")) {
            ADD_FAILURE() << "no Formatting dialog\n" << WindowTree(program);
            return std::string();
        }
        std::string tree = WindowTree(program);
        // The tree is looked at before a key is pressed, so a dialog already on the Advanced page
        // is left there. After twelve presses without success the last tree is returned as it is,
        // and the caller has to check for onscreen=1.
        for (int i = 0; i < 12 && !Contains(LineStarting(tree, "window wxRichTextObjectPropertiesPage"), "onscreen=1");
             ++i) {
            Keys({"ctrl+Page_Down"});
            // Read too early, the tree could still show the former page and bring one press too
            // many.
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            tree = WindowTree(program);
        }
        return tree;
    }

    // The class the stored section's first paragraph carries.
    wxString StoredClass() const
    {
        // Stays empty when the section has no paragraph or the paragraph no class, which the
        // polling test takes as not saved yet.
        wxString found;
        WithStoredSection(path, wxT("Chapter"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
            if (buffer.GetChildCount() > 0)
                found = buffer.GetChild(0)->GetProperties().GetPropertyString(wxT("Class"));
        });
        return found;
    }

    // The stored section's first paragraph as its runs, each with "=" and its class when it has one.
    wxString StoredRunClasses() const
    {
        wxString runs;
        WithStoredSection(path, wxT("Chapter"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
            // With an empty buffer, or a first child that is no paragraph, the pointer is null,
            // the loop has nothing to walk and the answer is empty.
            auto* paragraph = buffer.GetChildCount() > 0 ? wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph) : nullptr;
            for (auto node = paragraph ? paragraph->GetChildren().GetFirst() : nullptr; node; node = node->GetNext()) {
                auto* run = wxDynamicCast(node->GetData(), wxRichTextPlainText);
                // Children that are not plain text, such as pictures, leave no trace in the
                // answer.
                if (!run)
                    continue;
                // Runs are joined by "|": the runs "The ", "opening" with the class term, and "
                // line." become "The |opening=term| line.".
                runs += (runs.empty() ? wxString() : wxString(wxT("|"))) + run->GetText();
                // Find tells a missing class from an empty one: a run whose class is the empty
                // text would show a bare "=" after it.
                if (run->GetProperties().Find(wxT("Class")) != wxNOT_FOUND)
                    runs += wxT("=") + run->GetProperties().GetPropertyString(wxT("Class"));
            }
        });
        return runs;
    }

    // Into the page, Ctrl+F to its search field, the row found by its label, and its value typed; the
    // tree once the row shows it.
    std::string TypeIntoRow(ChildProcess& program, const char* label, const char* value)
    {
        Keys({"Tab", "ctrl+f"});
        Xdo({"type", "--delay", "60", label});
        // Keys go to whatever has the keyboard at that moment. The pauses let the search find the
        // row before Return, and the row open for typing before the value is sent.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Keys({"Return"});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Xdo({"type", "--delay", "60", value});
        return WaitForTreeLine(program, std::string("field=\"") + value + "\"");
    }

    // Works from the tree the caller already read, so the dialog must not have moved since. The
    // ASSERT leaves this helper and not the test; the callers wait for the main window next, which
    // shows whether the dialog went away.
    void PressOK(const std::string& tree)
    {
        // The tree is cut at the dialog's own line, so that an OK button listed before it is not
        // taken.
        const auto [okX, okY] = ClickPoint(OKButtonLine(TreeFrom(tree, "top wxRichTextFormattingDialog")));
        ASSERT_FALSE(okX.empty()) << tree;
        // With --sync the command returns after the pointer has moved, so the click lands on the
        // button.
        Xdo({"mousemove", "--sync", okX, okY});
        Xdo({"click", "1"});
    }

    // Built anew with the fixture for each test, from the folder of the base class, which is
    // constructed before it.
    const wxString path = folder.File("work/Paragraphs.quobe");
};

// Two runs of the program on one file: the first sets the class, saves and closes, the second
// reads it back through the dialog, so that both the storing and the loading are covered.
TEST_F(ParagraphFormattingProgramTest, AClassGivenOnTheAdvancedPageOfAParagraphIsSaved)
{
    // Held in a local declared before the program, so that it lives to the end of the test and is
    // destroyed after the program.
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "The opening line."));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"The opening line.\""), "The opening line."));
    // Home leaves the caret in the line with nothing selected. It is the section's first
    // paragraph, the one StoredClass reads.
    Keys({"Home"});

    std::string tree = OpenAdvancedPage(*program);
    ASSERT_TRUE(Contains(LineStarting(tree, "window wxRichTextObjectPropertiesPage"), "onscreen=1")) << tree;
    const std::string dialog = TreeFrom(tree, "top wxRichTextFormattingDialog");
    // The page titles stand in one quoted list, parted by "|". The closing quote in the text
    // looked for pins Advanced as the last page, right after Drop Caps.
    EXPECT_TRUE(Contains(dialog, "|Drop Caps|Advanced\"")) << dialog;

    tree = TypeIntoRow(*program, "Class", "opening");
    ASSERT_TRUE(Contains(tree, "field=\"opening\"")) << tree;
    Screenshot("paragraph-advanced-page.png");
    PressOK(tree);
    // The main window is active again once the dialog has closed; Ctrl+S sent before that would go
    // to the dialog.
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);

    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    wxString stored;
    // The save happens in another process, so the file is read again and again, up to 100 times
    // with 100 milliseconds between, about ten seconds. The loop just ends when time is up; the
    // EXPECT after it reports what was found.
    for (int i = 0; i < 100 && stored != wxT("opening"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredClass();
    }
    EXPECT_EQ("opening", Utf8(stored)) << program->Output();
    // The first program has to be gone before the second opens the same project.
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    // Opened again under a dark theme, the paragraph's page shows its class.
    program = StartProbed({Utf8(path)}, {{"GTK_THEME", "Adwaita:dark"}});
    // The title names the project but no section yet, hence the select request before the text is
    // looked for.
    ASSERT_EQ(WaitForTitle(*program, "Paragraphs - Quobe"), "Paragraphs - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Chapter\""), "item \"Chapter\""));
    ASSERT_TRUE(ProbeRequest(*program, "select", "Chapter"));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"The opening line.\""), "The opening line."));
    // An empty typing puts the keyboard into the editor.
    ASSERT_TRUE(TypeInProgram(*program, ""));
    // Ctrl+Home goes to the start of the whole text, so the caret is in the first paragraph
    // wherever the program put it on opening.
    Keys({"ctrl+Home"});
    tree = OpenAdvancedPage(*program);
    ASSERT_TRUE(Contains(LineStarting(tree, "window wxRichTextObjectPropertiesPage"), "onscreen=1")) << tree;
    // The steps of TypeIntoRow without a value: the row has to show what came from the file, so
    // nothing is typed into it.
    Keys({"Tab", "ctrl+f"});
    Xdo({"type", "--delay", "60", "Class"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Keys({"Return"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    tree = WindowTree(*program);
    // Looks at the row's own value, not at field=, which TypeIntoRow uses for the text being
    // typed.
    EXPECT_TRUE(Contains(tree, "gridrow \"Class\" value=\"opening\"")) << tree;
    Screenshot("paragraph-advanced-page-dark.png");
    Keys({"Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// The same path through the Character dialog, where the class belongs to the selected run and
// splits the stored paragraph into three.
TEST_F(ParagraphFormattingProgramTest, AClassGivenOnTheAdvancedPageOfAWordIsSavedOnThatWordOnly)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "The opening line."));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"The opening line.\""), "The opening line."));
    // "opening" selected.
    Keys({"Home", "ctrl+Right"});
    // Ctrl+Right has passed "The " and stands at offset 4; seven single steps reach offset 11, the
    // end of "opening", so the space after the word stays outside the selection.
    Keys({"shift+Right", "shift+Right", "shift+Right", "shift+Right", "shift+Right", "shift+Right", "shift+Right"});

    std::string tree = OpenAdvancedPage(*program, "Format > Character...");
    ASSERT_TRUE(Contains(LineStarting(tree, "window wxRichTextObjectPropertiesPage"), "onscreen=1")) << tree;
    const std::string dialog = TreeFrom(tree, "top wxRichTextFormattingDialog");
    EXPECT_TRUE(Contains(dialog, "|Advanced\"")) << dialog;
    // Drop Caps is a page of the paragraph dialog, so its absence shows that the character dialog
    // was opened.
    EXPECT_FALSE(Contains(dialog, "Drop Caps")) << dialog;
    tree = TypeIntoRow(*program, "Class", "term");
    ASSERT_TRUE(Contains(tree, "field=\"term\"")) << tree;
    Screenshot("character-advanced-page.png");
    PressOK(tree);
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);

    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    wxString stored;
    // The whole text is compared, so a class that spread to a neighbour fails too: put on the full
    // line it would read "The opening line.=term", a single run.
    for (int i = 0; i < 100 && stored != wxT("The |opening=term| line."); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredRunClasses();
    }
    EXPECT_EQ("The |opening=term| line.", Utf8(stored)) << program->Output();
    Screenshot("character-advanced-saved.png");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// Every page of Format > Paragraph shown in turn, each on the screenshots: the labels are in the
// dialog's font whatever face the page was laid out with (the Indents and Spacing page's heading
// "Alignment" is as tall as its "Left:"), and the last page reached is the Advanced one.
TEST_F(ParagraphFormattingProgramTest, EveryPageShowsItsLabelsInTheDialogsFont)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "A paragraph to format."));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"A paragraph to format.\""), "A paragraph"));
    // The dialog is opened here without OpenAdvancedPage, which would turn past the pages this
    // test wants to look at.
    ASSERT_TRUE(ChooseMenuItem(*program, "Format > Paragraph...", 100)) << WindowTree(*program);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Formatting")) << WindowTree(*program);
    std::string tree = WindowTree(*program);
    const std::string dialog = TreeFrom(tree, "top wxRichTextFormattingDialog");
    const size_t listed = dialog.find(" pages=\"");
    ASSERT_NE(std::string::npos, listed) << dialog;
    // The opening mark, from the space to the quote, is 8 characters long. With the mark found at
    // 100 and the closing quote at 111, the titles start at 108 and are 3 characters long.
    const std::string pages = dialog.substr(listed + 8, dialog.find('"', listed + 8) - listed - 8);
    std::vector<std::string> titles;
    // Splitting keeps the order of the list, so an index into titles is also the number of page
    // turns from the first page.
    std::istringstream split(pages);
    for (std::string title; std::getline(split, title, '|');)
        titles.push_back(title);
    // Guards against a list that was misread: with few or no titles the loop below would check
    // next to nothing.
    ASSERT_GE(titles.size(), 5u) << pages;

    // The height is the number after the "x" of the size: " size=85x34" gives 34, as atoi stops at
    // the first character that is no digit. The "x" is searched from the size on, because class
    // names such as wxStaticText hold one too. A line without a size gives -1.
    const auto heightOf = [](const std::string& line) {
        const size_t at = line.find(" size=");
        return at == std::string::npos ? -1 : std::atoi(line.c_str() + line.find('x', at) + 1);
    };
    // Remembers that the one page with a comparison came up; if its title were missing from the
    // list, the loop would skip it silently.
    bool sawIndents = false;
    for (size_t page = 0; page < titles.size(); ++page) {
        SCOPED_TRACE(titles[page]);
        // The first page is in front when the dialog opens, so it needs no key.
        if (page > 0) {
            Keys({"ctrl+Page_Down"});
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        std::string name = titles[page];
        // Makes the title fit for a file name: "Indents & Spacing" becomes "Indents---Spacing",
        // one dash for each of the space, the ampersand and the space. The cast matters because
        // isalnum is undefined for negative values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '-';
        Screenshot("formatting-page-" + std::to_string(page) + "-" + name + ".png");
        if (titles[page] != "Indents & Spacing")
            continue;
        tree = WindowTree(*program);
        const std::string alignment = LineStarting(tree, "window wxStaticText name=\"staticText\" label=\"&Alignment\"");
        const std::string left = LineStarting(tree, "window wxStaticText name=\"staticText\" label=\"&Left:\"");
        // The heading must be on the screen, which also proves that the page turns have kept step
        // with the titles.
        ASSERT_TRUE(Contains(alignment, "onscreen=1")) << tree;
        ASSERT_FALSE(left.empty()) << tree;
        // Two one-line labels in the same font are equally tall; a heading left in another size
        // would differ.
        EXPECT_EQ(heightOf(left), heightOf(alignment)) << alignment << "\n" << left;
        sawIndents = true;
    }
    EXPECT_TRUE(sawIndents) << pages;
    // Reached by one press fewer than there are titles, so a lost key shows here as another page
    // in front.
    EXPECT_TRUE(Contains(LineStarting(WindowTree(*program), "window wxRichTextObjectPropertiesPage"), "onscreen=1"));
    Keys({"Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    const std::string saved = "Paragraphs - Quobe - [Chapter]";
    // The whole title is compared, with the open section in brackets, before the program is asked
    // to close.
    ASSERT_EQ(saved, WaitForTitle(*program, saved)) << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
