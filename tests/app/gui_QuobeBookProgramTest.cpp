// The book pages of a compiled book in the real program: a word made bold in the editor is bold in
// the Epub's page.
#include "QuobeProgramDriver.h"

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

using namespace quobe::test::program;

namespace {

// The bytes of one entry of the zip file; empty when it is missing or the file cannot be read.
std::string ZipEntry(const wxString& path, const wxString& name)
{
    wxFileInputStream file(path);
    if (!file.IsOk())
        return std::string();
    wxZipInputStream zip(file);
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) {
        if (entry->GetName(wxPATH_UNIX) != name)
            continue;
        std::string bytes;
        char buffer[4096];
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
            bytes.append(buffer, zip.LastRead());
        return bytes;
    }
    return std::string();
}

// Typed, made bold with Ctrl+B, saved with Ctrl+S, compiled with F7: the page holds the bold word as
// bold and the plain words as plain (the section is stored and read back between, as a build does).
TEST_F(QuobeUserPath, AWordMadeBoldInTheEditorIsBoldInTheCompiledBook)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Walks.quobe");
    const wxString book = folder.File("work/Walks.epub");
    // Kindle books are left out here: the program makes the Epub only.
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartOnSection(path, {wxT("Arrival")}, wxT("Arrival"), [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Walks"));
    });
    ASSERT_TRUE(program);
    auto keys = [](const std::string& key) { return PressKeys({"key", "--delay", "60", key}); };
    auto type = [](const std::string& text) { return PressKeys({"type", "--delay", "30", text}); };
    ASSERT_TRUE(TypeInProgram(*program, ""));
    type("The path was wide and green");
    const std::string typed = "text=\"The path was wide and green\"";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, typed), typed));
    keys("End");
    keys("ctrl+Left");
    keys("ctrl+Left");
    keys("ctrl+Left");
    keys("shift+ctrl+Right");
    keys("ctrl+b");
    keys("ctrl+s");
    Screenshot("book-bold-typed.png");
    ASSERT_EQ(wxT("The path was wide and green"),
              WaitForStoredText(path, wxT("Arrival"), wxT("The path was wide and green")));

    Xdo({"key", "F7"});
    for (int i = 0; i < 480 && program->IsRunning() && !wxFileName::FileExists(book); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(wxFileName::FileExists(book)) << WindowTree(*program) << program->Output();
    Screenshot("book-bold-compiled.png");
    const std::string page = ZipEntry(book, "OPS/section-0001.xhtml");
    EXPECT_NE(std::string::npos, page.find("The path was <b>wide </b>and green")) << page;
    EXPECT_EQ(std::string::npos, page.find("font-weight: normal")) << page;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
