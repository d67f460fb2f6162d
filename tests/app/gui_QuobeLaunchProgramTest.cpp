// Launching and previewing in the real program: a book compiled with F7 is opened with F5 in the
// viewer the file-type tool names for text files, and Alt+/ builds the section alone and hands its
// page to the preview command of the settings. Both are a small program that records its
// arguments.
#include "QuobeProgramDriver.h"

#include "documents/qbTextSectionScrap.h"
#include "framework/tsRootDocument.h"
#include "project/qbBuildConfiguration.h"
#include "tools/qbEditorCommandManager.h"

#include <wx/ffile.h>
#include <wx/richtext/richtextbuffer.h>

using namespace quobe::test::program;

namespace {

class LaunchProgramTest : public QuobeUserPath
{
protected:
    // A viewer that appends each argument it gets, one a line, to the record.
    wxString MakeFakeViewer()
    {
        const wxString viewer = folder.File("work/fake viewer");
        wxFileName::Mkdir(folder.File("work"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFFile(viewer, "wb").Write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"" + Record() +
                                    "\"\n");
        wxExecute(wxString("chmod +x '") + viewer + "'", wxEXEC_SYNC);
        return viewer;
    }
    wxString Record() const { return folder.File("work/viewer-arguments.txt"); }
    std::string Recorded() const
    {
        wxString text;
        if (wxFileName::FileExists(Record()))
            wxFFile(Record(), "rb").ReadAll(&text, wxConvUTF8);
        return Utf8(text);
    }
    // Waits for the record to hold the text.
    bool WaitForRecorded(const std::string& text, int seconds = 30) const
    {
        for (int i = 0; i < seconds * 10 && !Contains(Recorded(), text); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return Contains(Recorded(), text);
    }
};

} // namespace

TEST_F(LaunchProgramTest, F5OpensTheBookInItsViewerAndAltSlashPreviewsTheSection)
{
    const wxString viewer = MakeFakeViewer();
    // The writer's file-type table: text files open in the fake viewer only.
    {
        qbEditorCommandManager commands;
        commands.AddBuiltInFileTypes();
        wxEditorCommands* text = commands.FindFileType("Text files");
        ASSERT_NE(nullptr, text);
        for (const auto& command : text->GetViewers())
            command->SetEnabled(false);
        text->AddViewer(wxEditorCommand("Fake viewer", "\"" + viewer + "\" --book", true, wxEDITOR_COMMAND_TYPE_PROGRAM));
        text->SetDefaultViewerName("Fake viewer");
        wxFileName::Mkdir(folder.File("home/.Quobe 3"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(commands.SaveFile(folder.File("home/.Quobe 3/commands.dat")));
    }
    // As the settings store writes a value that starts with a quote: quoted, its quotes escaped.
    WriteUserConfig("[AdvancedSettings]\nHTML preview command=\"\\\"" + Utf8(viewer) + "\\\" --preview\"\n");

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
    EXPECT_EQ("", Recorded()) << "nothing was launched";

    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 60)) << WindowTree(*program) << program->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("launch-compiled.png");

    Xdo({"key", "F5"});
    ASSERT_TRUE(WaitForRecorded("--book\n" + Utf8(book) + "\n")) << Recorded() << program->Output();
    Screenshot("launch-book-launched.png");

    Xdo({"key", "alt+slash"});
    ASSERT_TRUE(WaitForRecorded("--preview\n", 60)) << Recorded() << program->Output() << WindowTree(*program);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string recorded = Recorded();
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
