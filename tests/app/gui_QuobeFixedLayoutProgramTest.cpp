// A fixed-layout book in the real program: Ctrl+Alt+L adds a page to the book, and F7 compiles the
// book as a pre-paginated Epub whose page has the size the project gives new pages.
#include "QuobeProgramDriver.h"

using namespace quobe::test::program;

namespace {

TEST_F(QuobeUserPath, AddPageKeyAddsAFixedLayoutPageAndCompileKeyMakesAPrePaginatedBook)
{
    const wxString path = folder.File("work/Picture Book.quobe");
    const wxString book = folder.File("work/Picture Book.epub");
    ASSERT_TRUE(MakeProjectWithSections(path, {}, [](qbProject& project) {
        qbQuobeProjectData& data = project.GetProjectData();
        data.m_basicInfo.SetTitle(wxT("Picture Book"));
        for (int i = 0; i < data.m_configurations.GetCount(); ++i) {
            data.m_configurations.GetItem(i)->SetString(wxT("Epub version"), wxT("3"));
            data.m_configurations.GetItem(i)->SetString(wxT("Page width"), wxT("512"));
            data.m_configurations.GetItem(i)->SetString(wxT("Page height"), wxT("800"));
        }
        project.SetModified(true);
    }));
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartProbed({"Picture Book.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Picture Book - Quobe"), "Picture Book - Quobe") << program->Output();

    // The program asks for the new page's title, as it does for every new document.
    Xdo({"key", "ctrl+alt+l"});
    const std::string dialog = WaitForTreeLine(*program, "top wxTextEntryDialog");
    ASSERT_TRUE(Contains(dialog, "top wxTextEntryDialog")) << dialog;
    Xdo({"type", "--delay", "20", "Cover"});
    Xdo({"key", "Return"});
    std::string tree = WaitForTreeLine(*program, "item \"Cover\"");
    Screenshot("fixed-layout-page-added.png");
    ASSERT_TRUE(Contains(tree, "item \"Cover\"")) << tree << program->Output();

    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    Screenshot("fixed-layout-compiled.png");
    std::map<std::string, std::string> entries = ZipEntries(book);
    const std::string opf = entries["OPS/content.opf"];
    EXPECT_TRUE(Contains(opf, "<meta property=\"rendition:layout\">pre-paginated</meta>")) << opf;
    const std::string page = entries["OPS/section-0001.xhtml"];
    // New pages take the project's default page size, 512 by 800.
    EXPECT_TRUE(Contains(page, "div.PageBox { position: relative; width: 512px; height: 800px; }")) << page;
    EXPECT_TRUE(Contains(opf, "properties=\"rendition:spread-none page-spread-left\"")) << opf;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
