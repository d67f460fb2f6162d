// Launching and previewing in the real program: a book compiled with F7 is opened with F5 in the
// viewer the file-type tool names for text files, and Alt+/ builds the section alone and hands its
// page to the preview command of the settings. Both are a small program that records its
// arguments.
#include "FakeViewer.h"
#include "QuobeProgramDriver.h"

#include "documents/qbTextSectionScrap.h"
#include "framework/tsRootDocument.h"
#include "project/qbBuildConfiguration.h"

#include <wx/ffile.h>
#include <wx/richtext/richtextbuffer.h>

using namespace quobe::test::program;

namespace {

class LaunchProgramTest : public QuobeUserPath
{
};

} // namespace

TEST_F(LaunchProgramTest, F5OpensTheBookInItsViewerAndAltSlashPreviewsTheSection)
{
    const FakeViewer viewer(folder.File("work"));
    // The writer's file-type table: text files open in the fake viewer only.
    ASSERT_TRUE(viewer.SaveFileTypeTable(folder.File("home/.Quobe 3/commands.dat"), "Text files", "--book"));
    // As the settings store writes a value that starts with a quote: quoted, its quotes escaped.
    WriteUserConfig("[AdvancedSettings]\nHTML preview command=\"\\\"" + Utf8(viewer.Program()) + "\\\" --preview\"\n");

    const wxString path = folder.File("work/Letters.quobe");
    auto program = StartOnSection(path, {wxT("Opening")}, wxT("Opening"), [](qbProject& project) {
        qbBuildConfiguration* configuration = project.GetProjectData().m_configurations.GetItem(0);
        configuration->SetAllFormatsEnabled(false);
        configuration->SetFormatEnabled("txt", true);
        configuration->SetString("Text packaging", "Single file");
        configuration->SetString("Book file name", "%FILENAME%-book");
        auto* section = wxDynamicCast(project.GetContentFolder()->GetChildren()[0], qbTextSectionScrap);
        if (section) {
            section->SetLoaded(true);
            wxRichTextBuffer buffer;
            wxRichTextAttr normal;
            normal.SetParagraphStyleName("Normal");
            buffer.AddParagraph("The heron stood in the reeds at dawn.", &normal);
            buffer.UpdateRanges();
            section->StoreFromBuffer(buffer);
            section->SetModified(true);
        }
    });
    ASSERT_TRUE(program);
    const wxString book = folder.File("work/Letters-book.txt");

    // Before a build there is nothing to launch.
    Xdo({"key", "F5"});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "Please generate the ebook first."),
                         "Please generate the ebook first."))
        << WindowTree(*program);
    Screenshot("launch-nothing-built.png");
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Launch Book"));
    Xdo({"key", "Return"});
    for (int i = 0; i < 100 && Contains(WindowTree(*program), "Please generate the ebook first."); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_FALSE(Contains(WindowTree(*program), "Please generate the ebook first.")) << WindowTree(*program);
    EXPECT_EQ("", viewer.Recorded()) << "nothing was launched";

    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 60)) << WindowTree(*program) << program->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("launch-compiled.png");

    Xdo({"key", "F5"});
    ASSERT_TRUE(viewer.WaitForRecorded("--book\n" + Utf8(book) + "\n")) << viewer.Recorded() << program->Output();
    Screenshot("launch-book-launched.png");

    Xdo({"key", "alt+slash"});
    ASSERT_TRUE(viewer.WaitForRecorded("--preview\n", 60)) << viewer.Recorded() << program->Output() << WindowTree(*program);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string recorded = viewer.Recorded();
    const size_t at = recorded.find("--preview\n");
    const std::string page = recorded.substr(at + 10, recorded.find('\n', at + 10) - at - 10);
    EXPECT_TRUE(Contains(page, "htm")) << recorded;
    wxString text;
    ASSERT_TRUE(wxFFile(wxString::FromUTF8(page), "rb").ReadAll(&text, wxConvUTF8)) << page;
    EXPECT_TRUE(text.Contains("The heron stood in the reeds at dawn.")) << text;
    Screenshot("launch-section-previewed.png");

    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
