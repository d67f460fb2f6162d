// A book section's properties in the real program: Document Properties on the open section, every
// page of the dialog looked at (it fits a screen of 1024 by 768), the title changed and OK; the
// navigator shows the new title, and the editor's Ctrl+Z and Ctrl+Y take it back and bring it again
// as one step.
#include "QuobeProgramDriver.h"

#include "documents/qbSectionProperties.h"
#include "documents/qbTextSectionScrap.h"
#include "project/qbModule.h"
#include "project/qbQuobeProjectData.h"
#include "project/wxSMILFile.h"
#include "richtextutils/wxRichTextPageLayoutStyle.h"

#include <wx/datstrm.h>
#include <wx/mstream.h>

#include <fstream>
#include <sstream>

using namespace quobe::test::program;

namespace {

// Cuts the tree down to what follows the first match, so a search for a control skips the lines of
// windows listed before the dialog. The cut has no end: whatever is listed after the dialog stays
// in. No match gives an empty string.
std::string From(const std::string& tree, const std::string& prefix)
{
    const size_t at = tree.find(prefix);
    return at == std::string::npos ? std::string() : tree.substr(at);
}

// On a loaded machine a key held down a little long repeats ("Openiing"): the test's own display
// repeats no keys.
void KeysWithoutRepeat()
{
    // Key repeat is a setting of the display server, not of this connection, so it stays off after
    // XCloseDisplay, which also sends the request on its way. When no display opens, nothing is
    // changed and the test goes on.
    if (Display* display = XOpenDisplay(nullptr)) {
        XAutoRepeatOff(display);
        XCloseDisplay(display);
    }
}

// Clicks at the point that ClickPoint reads from a line of the window tree. The assertion leaves
// this function and not the test that called it: the failure is recorded, and the caller's next
// step still runs.
void Click(const std::string& line)
{
    const auto [x, y] = ClickPoint(line);
    ASSERT_FALSE(x.empty()) << line;
    // With --sync the pointer has arrived before the button is pressed; otherwise the click could
    // land where the pointer stood before.
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "1"});
}

} // namespace

TEST_F(QuobeUserPath, SectionPropertiesRenameTheSectionAsOneStepOfItsEditorsUndo)
{
    const wxString path = folder.File("work/Harbour.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    KeysWithoutRepeat();
    ASSERT_TRUE(ProbeRequest(*program, "command", std::to_string(qbID_DOCUMENT_PROPERTIES)));
    std::string tree = WaitForTreeLine(*program, "top qbTextSectionPropertiesDialog");
    ASSERT_TRUE(Contains(tree, "top qbTextSectionPropertiesDialog")) << tree << program->Output();
    ASSERT_TRUE(WaitForWindowTitled(*program, "Book Section Properties")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "tip=\"The section title.\"");
    std::string dialog = From(tree, "top qbTextSectionPropertiesDialog");
    // "geometry " is nine characters long, so the stream starts at the numbers. From "640x480" it
    // takes 640, then the letter x into by, then 480.
    std::istringstream geometry(dialog.substr(dialog.find("geometry ") + 9));
    int width = 0;
    int height = 0;
    char by = 0;
    geometry >> width >> by >> height;
    EXPECT_LE(width, 1024) << dialog;
    EXPECT_LE(height, 768) << dialog;
    Screenshot("section-properties-General.png");

    // Every page in turn, with the arrow keys on the tab strip, whose first tab is clicked for the
    // keyboard.
    const std::string notebook = LineWithAll(dialog, {"window wxNotebook"});
    // Size gives numbers and ClickPoint gives text, hence the std::stoi below. An empty point has
    // to stop the test first, since std::stoi throws on empty text.
    const auto [size, centre] = std::make_pair(Size(notebook), ClickPoint(notebook));
    ASSERT_FALSE(centre.first.empty()) << notebook;
    // Half the size taken from the centre gives the notebook's top left corner, and the fixed
    // offsets reach into the first tab. With a centre of 500,400 and a size of 600x500 the click
    // goes to 500 - 300 + 25 = 225 and 400 - 250 + 12 = 162.
    const std::string tabX = std::to_string(std::stoi(centre.first) - size.first / 2 + 25);
    const std::string tabY = std::to_string(std::stoi(centre.second) - size.second / 2 + 12);
    Xdo({"mousemove", "--sync", tabX, tabY});
    Xdo({"click", "1"});
    // The names serve the screenshots' file names; the page itself is turned by the Right key, so
    // the list must keep the order of the tabs after General.
    for (const char* page : {"Notes", "CSS", "JavaScript", "Media", "Page", "Advanced"}) {
        Xdo({"key", "--clearmodifiers", "Right"});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Screenshot(std::string("section-properties-") + page + ".png");
    }
    tree = WindowTree(*program);
    EXPECT_TRUE(Contains(tree, "tip=\"Searches for a property.\"")) << tree;
    // Six steps back for the six pages gone through, which ends on General. The wait for
    // onscreen=1 below makes sure its title field can be clicked.
    for (int i = 0; i < 6; ++i)
        Xdo({"key", "--clearmodifiers", "Left"});
    tree = WaitForTreeLine(*program, "tip=\"The section title.\" shown=1 onscreen=1");
    dialog = From(tree, "top qbTextSectionPropertiesDialog");
    Click(LineWithAll(dialog, {"wxTextCtrl", "tip=\"The section title.\""}));
    // The old title is selected first so that the typing replaces it; without this the new words
    // would be put into "Chapter One".
    Xdo({"key", "--clearmodifiers", "ctrl+a"});
    Xdo({"type", "--delay", "30", "Opening Chapter"});
    // The button's place comes from the tree read before the typing, so the dialog must not move
    // or change its size in between.
    Click(OKButtonLine(dialog));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Opening Chapter\""), "item \"Opening Chapter\""))
        << WindowTree(*program);

    // The editor has the keyboard again; its undo takes the whole change back.
    ASSERT_FALSE(Contains(WaitForEditor(*program), "top ")) << "the editor has the keyboard";
    // Xdo's keys go to whichever window has the keyboard, which is why the editor's focus is
    // checked first. One press has to bring the old title back.
    Xdo({"key", "--clearmodifiers", "ctrl+z"});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Chapter One\""), "item \"Chapter One\""))
        << WindowTree(*program);
    // Redo needs the undone step still waiting, so nothing may be typed between the two keys.
    Xdo({"key", "--clearmodifiers", "ctrl+y"});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Opening Chapter\""), "item \"Opening Chapter\""))
        << WindowTree(*program);
    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// The section's page style and an included section of another project, chosen by keys; OK is one
// step of the editor's undo, and each of Ctrl+Z, Ctrl+Y and Ctrl+S leaves the saved project with
// what the section then holds.
TEST_F(QuobeUserPath, SectionPageStyleAndIncludeAreOneUndoStepAndSaved)
{
    const wxString source = folder.File("work/Harbour Notes.quobe");
    ASSERT_TRUE(MakeProjectWithSections(source, {wxT("Borrowed Pages")}));
    long borrowedId = -1;
    // The id is read back from the saved file, because the include is later expected to store the
    // same number in m_includeSectionId.
    ASSERT_TRUE(WithStoredProject(source, [&](qbProject& project) {
        tsDocument* borrowed = FindTitled(project.GetProjectRoot(), wxT("Borrowed Pages"));
        borrowedId = borrowed ? borrowed->GetId() : -1;
        return borrowed != nullptr;
    }));

    const wxString path = folder.File("work/Harbour.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One"), wxT("Chapter Two")}, wxT("Chapter One"),
                                  [](qbProject& project) {
                                      // The style gets its name before it is moved into the
                                      // project's list, which owns it from then on; style is null
                                      // after the push_back.
                                      auto style = std::make_unique<wxRichTextMasterPageStyle>();
                                      style->m_name = wxT("Chapter Opening");
                                      project.GetProjectData().m_pageStyles.push_back(std::move(style));
                                      // The list is changed directly, so the project is marked as
                                      // modified by hand for the new style to be saved with it.
                                      project.SetModified(true);
                                  });
    ASSERT_TRUE(program);
    KeysWithoutRepeat();
    ASSERT_TRUE(ChooseMenuItem(*program, "Document > Document Properties..."));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Book Section Properties")) << WindowTree(*program);
    std::string tree = WaitForTreeLine(*program, "tip=\"The section title.\" shown=1 onscreen=1");
    std::string dialog = From(tree, "top qbTextSectionPropertiesDialog");

    // The include box asks for the other project, whose only book section is taken at once.
    Click(LineWithAll(dialog, {"wxCheckBox", "label=\"&Include:\""}));
    ChooseFile(*program, "Quobe project file", Utf8(source));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Book Section Properties")) << WindowTree(*program);
    // The dialog shows an include as the section's title in quotes, a colon and the full path of
    // its project.
    const std::string included = "\"Borrowed Pages\": " + Utf8(source);
    tree = WaitForTreeLine(*program, included);
    ASSERT_TRUE(Contains(tree, included)) << tree;
    Screenshot("section-include-chosen.png");

    // The Page page: its properties on, the project's style chosen from the list by keys.
    const std::string notebook = LineWithAll(dialog, {"window wxNotebook"});
    const auto [size, centre] = std::make_pair(Size(notebook), ClickPoint(notebook));
    ASSERT_FALSE(centre.first.empty()) << notebook;
    Xdo({"mousemove", "--sync", std::to_string(std::stoi(centre.first) - size.first / 2 + 25),
         std::to_string(std::stoi(centre.second) - size.second / 2 + 12)});
    Xdo({"click", "1"});
    // General, Notes, CSS, JavaScript, Media, then Page.
    for (int i = 0; i < 5; ++i)
        Xdo({"key", "--clearmodifiers", "Right"});
    // The five keys are sent without pauses; the Enable box being on screen is the sign that the
    // Page page has been reached.
    tree = WaitForTreeLine(*program, "label=\"&Enable\" shown=1 onscreen=1");
    // Read again, since the earlier text describes the dialog while General was in front.
    dialog = From(tree, "top qbTextSectionPropertiesDialog");
    Click(LineWithAll(dialog, {"wxCheckBox", "label=\"&Enable\""}));
    Xdo({"key", "--clearmodifiers", "Tab"});
    // The list of styles is waited for with enabled=1, as it has to accept a click after the box
    // is ticked.
    tree = WaitForTreeLine(*program, "tip=\"The page style for this section.\" shown=1 onscreen=1 enabled=1");
    Click(LineWithAll(From(tree, "top qbTextSectionPropertiesDialog"),
                      {"wxChoice", "tip=\"The page style for this section.\""}));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // Down goes one entry on from the current one and Return takes it. That this entry is "Chapter
    // Opening" is proved later, by what the project file holds.
    Xdo({"key", "--clearmodifiers", "Down"});
    Xdo({"key", "--clearmodifiers", "Return"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Screenshot("section-page-style-chosen.png");
    tree = WindowTree(*program);
    dialog = From(tree, "top qbTextSectionPropertiesDialog");
    Click(OKButtonLine(dialog));
    ASSERT_FALSE(Contains(WaitForEditor(*program), "top ")) << "the editor has the keyboard";

    // Saves, then reads the project file until it agrees with what is expected, up to 50 times
    // with 200 ms before each look, because the program writes it in its own process and time.
    // With expectChosen both the style and the include must be there, without it neither.
    const auto stored = [&](const char* what, bool expectChosen) {
        SCOPED_TRACE(what);
        Xdo({"key", "--clearmodifiers", "ctrl+s"});
        bool matched = false;
        // Declared outside the loop so that the messages and the checks after it can use the
        // values last read.
        qbSectionProperties properties;
        for (int i = 0; i < 50 && !matched; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            WithStoredProject(path, [&](qbProject& project) {
                // The cast gives null both for a missing section and for a document of another
                // class. The content is loaded before the properties are asked for.
                auto* section =
                    wxDynamicCast(FindTitled(project.GetProjectRoot(), wxT("Chapter One")), qbTextSectionScrap);
                if (!section || !section->LoadContent())
                    return false;
                // Copied out, because the project is at hand just inside this callback.
                properties = section->GetProperties();
                return true;
            });
            // Both halves have to agree. When chosen, the name matches (true == true) and the
            // include is not empty (false != true); when undone, the name differs (false == false)
            // and the include is empty (true != false). A change taken back by half matches
            // neither.
            matched = (properties.m_pageLayout.m_pageStyleName == wxT("Chapter Opening")) == expectChosen &&
                      properties.m_includeFileName.empty() != expectChosen;
        }
        EXPECT_TRUE(matched) << Utf8(properties.m_pageLayout.m_pageStyleName) << " "
                             << Utf8(properties.m_includeFileName);
        if (!expectChosen)
            return;
        EXPECT_TRUE(properties.m_pageLayout.m_enabled);
        EXPECT_EQ(Utf8(source), Utf8(properties.m_includeFileName));
        // Both projects lie in the same work folder, so the path relative to the book is the bare
        // file name.
        EXPECT_EQ("Harbour Notes.quobe", Utf8(properties.m_includeFileNameRelative));
        EXPECT_EQ(borrowedId, properties.m_includeSectionId);
        EXPECT_EQ("Borrowed Pages", Utf8(properties.m_includeSectionTitle));
    };
    // The order matters: each call saves what the key before it left. The save after the undo must
    // also keep the redo step, or the third call would not find the choices again.
    stored("after OK", true);
    Xdo({"key", "--clearmodifiers", "ctrl+z"});
    stored("undone", false);
    Xdo({"key", "--clearmodifiers", "ctrl+y"});
    stored("redone", true);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// Timing sets for narration on the section's Media page: a timing set added with its Audacity label
// file, whose lines become the listed timings, is kept with the saved section.
TEST_F(QuobeUserPath, ATimingSetAddedOnTheMediaPageIsSavedWithItsLabelFilesTimings)
{
    const wxString path = folder.File("work/Harbour.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    KeysWithoutRepeat();
    const wxString labels = folder.File("work/labels.txt");
    // Each line holds a start, an end and a label, parted by tabs; the first end is written with a
    // decimal comma. The unnamed stream closes at the end of the statement, so the file is
    // complete before the program reads it.
    std::ofstream(Utf8(labels)) << "0.5\t2,25\tp001\n2.25\t3725.5\tp002\n";
    ASSERT_TRUE(ProbeRequest(*program, "command", std::to_string(qbID_DOCUMENT_PROPERTIES)));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Book Section Properties")) << WindowTree(*program);
    std::string tree = WaitForTreeLine(*program, "tip=\"The section title.\"");
    std::string dialog = From(tree, "top qbTextSectionPropertiesDialog");
    const std::string notebook = LineWithAll(dialog, {"window wxNotebook"});
    const auto [size, centre] = std::make_pair(Size(notebook), ClickPoint(notebook));
    ASSERT_FALSE(centre.first.empty()) << notebook;
    Xdo({"mousemove", "--sync", std::to_string(std::stoi(centre.first) - size.first / 2 + 25),
         std::to_string(std::stoi(centre.second) - size.second / 2 + 12)});
    Xdo({"click", "1"});
    // General, Notes, CSS, JavaScript, then Media.
    for (int i = 0; i < 4; ++i) {
        Xdo({"key", "--clearmodifiers", "Right"});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // Up to 120 looks, 250 ms apart, for one line that has both the tip and onscreen=1. Running
    // out is not checked here: the click below then finds no line and records the failure.
    for (int i = 0; i < 120 && LineWithAll(tree, {"tip=\"Adds a new timing set.\"", "onscreen=1"}).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    Screenshot("section-media-page.png");
    Click(LineWithAll(From(tree, "top qbTextSectionPropertiesDialog"), {"tip=\"Adds a new timing set.\""}));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Timing Set")) << WindowTree(*program);
    // The name field has the keyboard.
    Xdo({"type", "--delay", "30", "Narration"});
    tree = WindowTree(*program);
    const std::string setDialog = From(tree, "top qbTimingSetDialog");
    // The quote after tip= is left open on purpose of matching the beginning of a longer tip. Both
    // fields are found in the one tree read before, so the dialog has to stay where it is.
    Click(LineWithAll(setDialog, {"tip=\"A resource in the project"}));
    Xdo({"type", "--delay", "30", "media/voice.mp3"});
    Click(LineWithAll(setDialog, {"tip=\"The full path of an Audacity label file"}));
    Xdo({"type", "--delay", "10", Utf8(labels)});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("timing-set-dialog.png");
    Xdo({"key", "Return"});
    // The second label ends at 3725.5 seconds: 3600 make 1 hour, 120 make 2 minutes and 5.5
    // seconds remain, listed as 1:02:05.500.
    tree = WaitForTreeLine(*program, "1:02:05.500");
    EXPECT_TRUE(Contains(tree, "p002")) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("section-media-timings.png");
    Click(OKButtonLine(From(WindowTree(*program), "top qbTextSectionPropertiesDialog")));
    // Waits up to about 15 seconds for the dialog to go, so that Ctrl+S reaches the editor and not
    // the dialog.
    for (int i = 0; i < 60 && Contains(WindowTree(*program), "top qbTextSectionPropertiesDialog"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    // Lives outside the callback, as the checks come after the stored section is gone. The file is
    // read after the program has ended, when its save is complete.
    wxSMILFileBundle timings;
    ASSERT_TRUE(WithStoredSection(path, wxT("Chapter One"), [&](wxRichTextBuffer&, qbTextSectionScrap& section) {
        const std::string& bytes = section.GetProperties().m_timings;
        // The memory stream reads the section's own bytes without copying them, so loading has to
        // finish inside the callback. The data stream wraps the same stream and reads its text as
        // UTF-8; Load is given both.
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        wxDataInputStream data(stream, wxConvUTF8);
        timings.Load(stream, data);
    }));
    // The counts are asserted, not just expected, because the lines after them index into the
    // lists. Two timings also mean that the label with the decimal comma was taken in.
    ASSERT_EQ(1u, timings.m_files.GetCount());
    EXPECT_EQ("Narration", timings.m_files[0].m_name);
    EXPECT_EQ("media/voice.mp3", timings.m_files[0].m_mediaFileName);
    ASSERT_EQ(2u, timings.m_files[0].m_root.m_children.GetCount());
    EXPECT_EQ("p002", timings.m_files[0].m_root.m_children[1].m_targetId);
    EXPECT_DOUBLE_EQ(3725.5, timings.m_files[0].m_root.m_children[1].m_clipEnd);
}
