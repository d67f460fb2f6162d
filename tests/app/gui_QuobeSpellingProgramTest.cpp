// Spelling in the real program: with "Check Spelling Automatically" on, a misspelt word the writer types
// shows red and underlined once they pause, a correct one does not, and the marks never reach the
// saved section. Words of the project's "Spelling" list are accepted, and the writer adds to it from
// the word's menu.
#include "QuobeProgramDriver.h"

#include "mainframe/qbMainFrame.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"

#include <wx/image.h>

#include <sstream>

using namespace quobe::test::program;

namespace {

// Pixels of the misspelt-word red in a screenshot; -1 when it cannot be read.
int MisspeltRedPixels(const std::string& name)
{
    wxImage image;
    const wxString file =
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxT("/screenshots/") + name;
    if (!image.LoadFile(file, wxBITMAP_TYPE_PNG))
        return -1;
    int red = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x)
            red += image.GetRed(x, y) >= 150 && image.GetGreen(x, y) <= 60 && image.GetBlue(x, y) <= 60;
    }
    return red;
}

// Where the first misspelt word shows on the screen: inside its leftmost red pixels.
wxPoint FirstMisspeltWord(const std::string& name)
{
    wxImage image;
    const wxString file =
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxT("/screenshots/") + name;
    if (!image.LoadFile(file, wxBITMAP_TYPE_PNG))
        return wxDefaultPosition;
    wxPoint first = wxDefaultPosition;
    for (int x = 0; x < image.GetWidth() && first == wxDefaultPosition; ++x) {
        for (int y = 0; y < image.GetHeight(); ++y) {
            if (image.GetRed(x, y) >= 150 && image.GetGreen(x, y) <= 60 && image.GetBlue(x, y) <= 60) {
                first = wxPoint(x + 6, y);
                break;
            }
        }
    }
    return first;
}

// The red pixels of misspelt words once the check has run: the check waits for the writer to pause,
// so the screen is read again until the count passes (or, with rising false, falls below) the mark.
int WaitForMisspeltPixels(const std::string& name, int mark, bool rising)
{
    int count = rising ? 0 : mark;
    for (int i = 0; i < 40 && (rising ? count < mark : count >= mark); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        PressKeys({"mousemove", "--sync", "5", "5"});
        Screenshot(name);
        count = MisspeltRedPixels(name);
    }
    return count;
}

} // namespace

TEST_F(QuobeUserPath, MisspeltWordsAreMarkedAsTheWriterTypesAndNeverSaved)
{
    if (!wxFileName::FileExists(wxT("/usr/share/hunspell/en_US.dic")))
        GTEST_SKIP() << "no en_US dictionary";
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Spelling.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, ""));
    PressKeys({"type", "--delay", "30", "A quiet house by the sea"});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"A quiet house by the sea\""), "sea"));
    Screenshot("spelling-off.png");
    const int before = MisspeltRedPixels("spelling-off.png");

    // The writer switches checking on, as from the Book menu, and goes on typing.
    ASSERT_TRUE(ProbeRequest(*program, "command", std::to_string(qbID_AUTOMATIC_SPELLING)));
    ASSERT_TRUE(TypeInProgram(*program, ""));
    PressKeys({"key", "--delay", "60", "End"});
    PressKeys({"type", "--delay", "30", " wiht a gardn and a porch. "});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "gardn and a porch. \""), "porch"));
    // The check runs once the writer has paused for a second.
    const int marked = WaitForMisspeltPixels("spelling-marked.png", before + 40, true);
    EXPECT_GE(marked, before + 40) << program->Output();

    // A right click on the word offers its suggestions (the dictionary's order: "whit", "with", ...);
    // the writer picks "with".
    const wxPoint word = FirstMisspeltWord("spelling-marked.png");
    ASSERT_NE(wxDefaultPosition, word);
    PressKeys({"mousemove", "--sync", std::to_string(word.x), std::to_string(word.y)});
    PressKeys({"click", "3"});
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    Screenshot("spelling-menu.png");
    PressKeys({"key", "--delay", "200", "Down", "Down", "Return"});
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, "sea with a gardn"), "with a gardn")) << program->Output();

    // Saved, the section holds the text and no marks.
    PressKeys({"key", "--delay", "60", "ctrl+s"});
    bool stored = false;
    bool marks = true;
    for (int i = 0; i < 100 && !stored; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        WithStoredSection(path, wxT("Chapter"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
            stored = buffer.GetText().Contains(wxT("gardn"));
            marks = false;
            for (wxRichTextObjectList::compatibility_iterator p = buffer.GetChildren().GetFirst(); p;
                 p = p->GetNext()) {
                auto* paragraph = wxDynamicCast(p->GetData(), wxRichTextParagraph);
                for (wxRichTextObjectList::compatibility_iterator c =
                         paragraph ? paragraph->GetChildren().GetFirst() : nullptr;
                     c; c = c->GetNext())
                    marks = marks || c->GetData()->GetProperties().HasProperty(wxT("_spell-markup"));
            }
        });
    }
    EXPECT_TRUE(stored) << program->Output();
    EXPECT_FALSE(marks);

    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

TEST_F(QuobeUserPath, TheProjectsSpellingListAcceptsItsWordsAndTakesNewOnesFromTheWordsMenu)
{
    if (!wxFileName::FileExists(wxT("/usr/share/hunspell/en_US.dic")))
        GTEST_SKIP() << "no en_US dictionary";
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Names.quobe");
    // The book's own names are on its list already.
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"), [](qbProject& project) {
        wxRichTextAdvancedFindPresetLibrary list(wxT("Spelling"));
        list.GetExceptions().Add(wxRichTextAdvancedFindException(wxT("spelling"), wxT("Ardwen"), true, false));
        project.GetProjectData().m_findPresetCollection.Add(list);
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, ""));
    Screenshot("spelling-list-empty.png");
    const int before = MisspeltRedPixels("spelling-list-empty.png");

    ASSERT_TRUE(ProbeRequest(*program, "command", std::to_string(qbID_AUTOMATIC_SPELLING)));
    ASSERT_TRUE(TypeInProgram(*program, ""));
    PressKeys({"type", "--delay", "30", "The Ardwen hills and Belmoor woods. "});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "Belmoor woods. \""), "woods")) << program->Output();
    // One word is marked once the writer pauses: Belmoor, not Ardwen.
    const int marked = WaitForMisspeltPixels("spelling-list-marked.png", before + 40, true);
    ASSERT_GE(marked, before + 40) << program->Output();

    // The writer adds Belmoor from its menu, to the project's list.
    const wxPoint word = FirstMisspeltWord("spelling-list-marked.png");
    ASSERT_NE(wxDefaultPosition, word);
    PressKeys({"mousemove", "--sync", std::to_string(word.x), std::to_string(word.y)});
    PressKeys({"click", "3"});
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    Screenshot("spelling-list-menu.png");
    PressKeys({"key", "a"});
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    Screenshot("spelling-list-choice.png");
    PressKeys({"key", "--delay", "200", "Down", "Return"});

    const int left = WaitForMisspeltPixels("spelling-list-added.png", before + 20, false);
    EXPECT_LT(left, before + 20) << "Belmoor is still marked\n" << program->Output();

    // The list is saved with the project.
    PressKeys({"key", "--delay", "60", "ctrl+s"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(path, data));
    const int index = FindLibraryByName(data.m_findPresetCollection, wxT("Spelling"));
    ASSERT_NE(-1, index);
    const wxRichTextAdvancedFindPresetLibrary& list = *data.m_findPresetCollection[static_cast<size_t>(index)];
    ASSERT_EQ(2u, list.GetExceptions().GetCount());
    EXPECT_TRUE(*list.GetExceptions()[1] ==
                wxRichTextAdvancedFindException(wxT("spelling"), wxT("Belmoor"), true, false));
}

TEST_F(QuobeUserPath, TheSpellingDialogChangesAWordAndAddsAnotherToTheProjectsList)
{
    if (!wxFileName::FileExists(wxT("/usr/share/hunspell/en_US.dic")))
        GTEST_SKIP() << "no en_US dictionary";
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Check.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "The gardn was wiht flowrs."));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "flowrs.\""), "flowrs")) << program->Output();

    // From the menu's command, the dialog stops at the first word with its suggestions.
    ASSERT_TRUE(ProbeRequest(*program, "command", std::to_string(qbID_CHECK_SPELLING)));
    std::string tree = WaitForTreeLine(*program, "top qbQuobeSpellingCheckDialog");
    ASSERT_TRUE(Contains(tree, "top qbQuobeSpellingCheckDialog")) << tree << program->Output();
    tree = WaitForTreeLine(*program, "label=\"gardn\"");
    ASSERT_TRUE(Contains(tree, "label=\"gardn\"")) << tree;
    // The dictionary's first suggestion is "grand"; the writer picks "garden" from the list.
    const std::string listLine = LineStarting(tree.substr(tree.find("top qbQuobeSpellingCheckDialog")),
                                          "window wxListBox");
    ASSERT_TRUE(Contains(listLine, "items=\"grand|garden\"")) << listLine;
    const size_t second = listLine.find("1:", listLine.find("item-at=\""));
    ASSERT_NE(second, std::string::npos) << listLine;
    const std::string at = listLine.substr(second + 2, listLine.find_first_of("|\"", second) - second - 2);
    PressKeys({"mousemove", "--sync", at.substr(0, at.find(',')), at.substr(at.find(',') + 1)});
    PressKeys({"click", "1"});
    tree = WaitForTreeLine(*program, "field=\"garden\"");
    EXPECT_TRUE(Contains(tree, "field=\"garden\"")) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("spelling-dialog-change.png");

    // Change: the chosen suggestion replaces the word; the dialog goes on to the next one.
    PressKeys({"key", "--delay", "100", "alt+l"});
    tree = WaitForTreeLine(*program, "label=\"wiht\"");
    ASSERT_TRUE(Contains(tree, "label=\"wiht\"")) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("spelling-dialog-add.png");

    // Add, to the project's list from the little menu that asks where.
    const auto add = ClickPoint(LineStarting(tree, "window wxButton name=\"button\" label=\"&Add Word\""));
    ASSERT_FALSE(add.first.empty()) << tree;
    PressKeys({"mousemove", "--sync", add.first, add.second});
    PressKeys({"click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    Screenshot("spelling-dialog-add-menu.png");
    PressKeys({"key", "--delay", "200", "Down", "Return"});
    tree = WaitForTreeLine(*program, "label=\"flowrs\"");
    ASSERT_TRUE(Contains(tree, "label=\"flowrs\"")) << tree;

    // Close ends the whole check; what was changed stays.
    PressKeys({"key", "--delay", "100", "Escape"});
    tree = WaitForTreeLine(*program, "text=\"The garden was wiht flowrs.\"");
    EXPECT_TRUE(Contains(tree, "text=\"The garden was wiht flowrs.\"")) << tree;
    EXPECT_FALSE(Contains(tree, "top qbQuobeSpellingCheckDialog")) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("spelling-dialog-done.png");

    PressKeys({"key", "--delay", "60", "ctrl+s"});
    const wxString checked = wxT("The garden was wiht flowrs.");
    EXPECT_EQ(WaitForStoredText(path, wxT("Chapter"), checked), checked);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(path, data));
    const int index = FindLibraryByName(data.m_findPresetCollection, wxT("Spelling"));
    ASSERT_NE(-1, index);
    const wxRichTextAdvancedFindPresetLibrary& list = *data.m_findPresetCollection[static_cast<size_t>(index)];
    ASSERT_EQ(1u, list.GetExceptions().GetCount());
    EXPECT_TRUE(*list.GetExceptions()[0] ==
                wxRichTextAdvancedFindException(wxT("spelling"), wxT("wiht"), false, false));
}

TEST_F(QuobeUserPath, TheSpellingCheckGoesOnToTheNextSectionWhenTheWriterSaysSo)
{
    if (!wxFileName::FileExists(wxT("/usr/share/hunspell/en_US.dic")))
        GTEST_SKIP() << "no en_US dictionary";
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One"), wxT("Chapter Two")}, wxT("Chapter One"),
                                  [](qbProject& project) {
                                      StoreHeadingAndText(project, wxT("Chapter One"), wxT("A gardn."));
                                      StoreHeadingAndText(project, wxT("Chapter Two"), wxT("A hous."));
                                  });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "A gardn."), "A gardn.")) << program->Output();

    ASSERT_TRUE(ProbeRequest(*program, "command", std::to_string(qbID_CHECK_SPELLING)));
    std::string tree = WaitForTreeLine(*program, "label=\"gardn\"");
    ASSERT_TRUE(Contains(tree, "label=\"gardn\"")) << tree << program->Output();
    PressKeys({"key", "--delay", "100", "alt+i"});

    // The first section is done; the writer goes on, and the second one is shown and checked.
    std::string messages;
    tree = AnswerUntil(*program, "label=\"hous\"", "yes", messages);
    EXPECT_TRUE(Contains(messages, "Finished spell-checking this document. Check the next document?")) << messages;
    ASSERT_TRUE(Contains(tree, "label=\"hous\"")) << tree;
    // The editor on screen is the second section's.
    std::string shownEditor;
    {
        std::istringstream lines(tree);
        for (std::string line; std::getline(lines, line);)
            if (Contains(line, "window qbRichTextEditorCtrl") && Contains(line, "onscreen=1"))
                shownEditor = line;
    }
    EXPECT_TRUE(Contains(shownEditor, "A hous.")) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("spelling-next-section.png");
    const auto replace = ClickPoint(LineStarting(tree, "window wxButton name=\"button\" label=\"Rep&lace\""));
    ASSERT_FALSE(replace.first.empty()) << tree;
    tree = WindowTree(*program);
    const std::string field = LineStarting(tree.substr(tree.find("top qbQuobeSpellingCheckDialog")),
                                           "window wxTextCtrl name=\"text\"");
    const size_t at = field.find("field=\"");
    ASSERT_NE(at, std::string::npos) << field;
    const std::string suggestion = field.substr(at + 7, field.find('"', at + 7) - at - 7);
    PressKeys({"mousemove", "--sync", replace.first, replace.second});
    PressKeys({"click", "1"});

    // The last section ends the check without asking.
    tree = WaitForTreeLine(*program, "A " + suggestion + ".");
    EXPECT_TRUE(Contains(tree, "A " + suggestion + ".")) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    tree = WindowTree(*program);
    EXPECT_FALSE(Contains(tree, "top qbQuobeSpellingCheckDialog")) << tree;
    EXPECT_FALSE(Contains(tree, "message title=")) << tree;

    // The project's undo takes the whole check back in one step: the replaced word is misspelt again.
    ClickAt(LineWithAll(tree, {"window qbRichTextEditorCtrl", "onscreen=1", "A " + suggestion + "."}));
    ASSERT_TRUE(Contains(WaitForEditor(*program, ""), "focus=1")) << WindowTree(*program);
    Xdo({"key", "--clearmodifiers", "shift+ctrl+z"});
    tree = WaitForTreeLine(*program, "A hous.");
    EXPECT_TRUE(Contains(LineWithAll(tree, {"window qbRichTextEditorCtrl", "onscreen=1"}), "A hous.")) << tree;
    Screenshot("spelling-undone.png");
    program->Kill();
}
