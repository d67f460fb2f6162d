// Compiling a book in the real program: F7 makes the configuration's Epub beside the project, with
// its progress window and the build messages; F8 then checks the book with the validator.
#include "QuobeProgramDriver.h"

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

using namespace quobe::test::program;

namespace {

// Gives the titled section a heading and a paragraph of text.
void StoreHeadingAndText(qbProject& project, const wxString& title, const wxString& text)
{
    auto* section = wxDynamicCast(FindTitled(project.GetProjectRoot(), title), qbTextSectionScrap);
    if (!section)
        return;
    wxRichTextBuffer buffer;
    buffer.AddParagraph(title);
    buffer.AddParagraph(text);
    buffer.UpdateRanges();
    section->SetLoaded(true);
    section->StoreFromBuffer(buffer);
    section->SetModified(true);
}

// The names of the zip file's entries in their order; empty when it cannot be read.
std::vector<std::string> ZipNames(const wxString& path)
{
    std::vector<std::string> names;
    wxFileInputStream file(path);
    if (!file.IsOk())
        return names;
    wxZipInputStream zip(file);
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry)
        names.push_back(Utf8(entry->GetName(wxPATH_UNIX)));
    return names;
}

bool WaitForFile(ChildProcess& program, const wxString& path, int seconds)
{
    for (int i = 0; i < seconds * 4 && program.IsRunning(); ++i) {
        if (wxFileName::FileExists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return wxFileName::FileExists(path);
}

TEST_F(QuobeUserPath, CompileKeyMakesTheEpubBesideTheProjectAndCheckKeyChecksIt)
{
    const wxString path = folder.File("work/Garden Walks.quobe");
    const wxString book = folder.File("work/Garden Walks.epub");
    ASSERT_TRUE(MakeProjectWithSections(
        path, {wxT("Arrival"), wxT("The Garden"), wxT("Notes")}, [](qbProject& project) {
            project.GetProjectData().m_basicInfo.SetTitle(wxT("Garden Walks"));
            StoreHeadingAndText(project, wxT("Arrival"), wxT("The gate was open."));
            StoreHeadingAndText(project, wxT("The Garden"), wxT("Beds of roses."));
            StoreHeadingAndText(project, wxT("Notes"), wxT("Written in spring."));
        }));
    // Kindle books are left out here: the program makes the Epub only.
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartProbed({"Garden Walks.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Garden Walks - Quobe"), "Garden Walks - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Notes\""), "item \"Notes\""));

    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    std::string tree = WindowTree(*program);
    Screenshot("compile-finished.png");
    const std::vector<std::string> names = ZipNames(book);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ("mimetype", names[0]);
    int pages = 0;
    for (const std::string& name : names)
        pages += name.rfind("OPS/section-", 0) == 0;
    EXPECT_EQ(3, pages) << ::testing::PrintToString(names);

    Xdo({"key", "F8"});
    tree = WaitForTreeLine(*program, "Checking Ebook", 60);
    Screenshot("check-running.png");
    for (int i = 0; i < 240 && Contains(WindowTree(*program), "Checking Ebook"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    tree = WindowTree(*program);
    Screenshot("check-finished.png");
    EXPECT_FALSE(Contains(tree, "Checking Ebook")) << tree;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
