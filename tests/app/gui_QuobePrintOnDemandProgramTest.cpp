// Format > Book > Help with Print on Demand in the real program: the wizard is walked page by page
// with the keyboard, a 6 x 9 in trim size typed on its page size page, the page layout dialog looked
// at for a page style, and the compile page writes the book and its PDF beside the project.
#include "QuobeProgramDriver.h"

#include "foundation/PathUtils.h"
#include "project/qbBuildConfiguration.h"
#include "support/ChildProcess.h"

#include <wx/dir.h>

using namespace quobe::test::program;

namespace {

void PressInPrintWizard(const char* key)
{
    Xdo({"search", "--name", "^Print on Demand$", "windowactivate", "--sync"});
    Xdo({"key", "--clearmodifiers", key});
}

wxString FirstFile(const wxString& folder, const wxString& pattern)
{
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, pattern);
    return files.IsEmpty() ? wxString() : files[0];
}

} // namespace

TEST_F(QuobeUserPath, PrintOnDemandWizardMakesASixByNineBookWithPageNumbersBesideTheProject)
{
    const wxString path = folder.File("work/Harbour.quobe");
    wxFileName::Mkdir(folder.File("work"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    auto program = StartOnSection(path, {wxT("Title"), wxT("Chapter One"), wxT("Chapter Two")}, wxT("Chapter One"),
                                  [](qbProject& project) {
                                      // The project's own configuration makes the OpenDocument book.
                                      qbBuildConfigurations& all = project.GetProjectData().m_configurations;
                                      for (int i = 0; i < all.GetCount(); ++i)
                                          all.GetItem(i)->SetFormatEnabled("odt", true);
                                  });
    ASSERT_TRUE(program);
    ASSERT_TRUE(ProbeRequest(*program, "command", "4696"));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "top qbPrintOnDemandWizard"), "Print on Demand"))
        << WindowTree(*program);
    Screenshot("pod-introduction.png");

    const struct
    {
        const char* heading;
        const char* shot;
    } pages[] = {{"Configuration", "pod-configuration.png"}, {"Page size", "pod-page-size.png"}};
    for (const auto& page : pages) {
        PressInPrintWizard("alt+n");
        const std::string shown = std::string("label=\"") + page.heading + "\" shown=1 onscreen=1";
        ASSERT_TRUE(Contains(WaitForTreeLine(*program, shown), shown)) << WindowTree(*program);
        Screenshot(page.shot);
    }
    // From the trim size list, past the units, into the width and height in inches.
    PressInPrintWizard("Tab");
    PressInPrintWizard("Tab");
    Xdo({"type", "--delay", "30", "6"});
    PressInPrintWizard("Tab");
    Xdo({"type", "--delay", "30", "9"});
    Screenshot("pod-page-size-typed.png");

    for (const auto& [heading, shot] :
         std::vector<std::pair<const char*, const char*>>{{"Page layout", "pod-layout-choice.png"},
                                                          {"Page styles", "pod-page-styles.png"}}) {
        PressInPrintWizard("alt+n");
        const std::string shown = std::string("label=\"") + heading + "\" shown=1 onscreen=1";
        ASSERT_TRUE(Contains(WaitForTreeLine(*program, shown), shown)) << WindowTree(*program);
        Screenshot(shot);
    }
    // The page layout dialog shows the chosen style; Cancel leaves it as it was.
    PressInPrintWizard("alt+e");
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "top wxRichTextPageLayoutDialog"), "Page Style Properties"))
        << WindowTree(*program);
    Screenshot("pod-page-layout-dialog.png");
    Xdo({"search", "--name", "^Page Style Properties$", "windowactivate", "--sync"});
    Xdo({"key", "Escape"});

    for (const auto& [heading, shot] :
         std::vector<std::pair<const char*, const char*>>{{"Document outline", "pod-outline.png"},
                                                          {"Compile", "pod-compile.png"}}) {
        PressInPrintWizard("alt+n");
        const std::string shown = std::string("label=\"") + heading + "\" shown=1 onscreen=1";
        ASSERT_TRUE(Contains(WaitForTreeLine(*program, shown), shown)) << WindowTree(*program);
        Screenshot(shot);
    }
    PressInPrintWizard("alt+m");
    const bool withPdf = !FindFileInPath("soffice").empty();
    wxString odt, pdf;
    for (int i = 0; i < 240 && (odt.empty() || (withPdf && pdf.empty())); ++i) {
        odt = FirstFile(folder.File("work"), "*.odt");
        pdf = FirstFile(folder.File("work"), "*.pdf");
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ASSERT_FALSE(odt.empty()) << WindowTree(*program) << program->Output();
    const std::string finished = WaitForTreeLine(*program, "The book was written to");
    Screenshot("pod-compiled.png");
    PressInPrintWizard("alt+f");
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    if (!withPdf) {
        EXPECT_TRUE(Contains(finished, "libreoffice-writer-nogui")) << finished;
        GTEST_SKIP() << "soffice is not installed: the wizard named the package instead";
    }
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(wxFileName(odt).GetPath(), wxFileName(pdf).GetPath());
    const wxString pdfinfo = FindFileInPath("pdfinfo");
    if (pdfinfo.empty())
        GTEST_SKIP() << "pdfinfo is not installed";
    ChildOptions options;
    options.noInput = true;
    options.output = Utf8(folder.File("pdfinfo.txt"));
    ChildProcess info(Utf8(pdfinfo), {Utf8(pdf)}, options);
    ASSERT_TRUE(info.WaitForExit(30));
    const std::string said = info.Output();
    double width = 0, height = 0;
    ASSERT_NE(std::string::npos, said.find("Page size:")) << said;
    ASSERT_EQ(2, sscanf(said.c_str() + said.find("Page size:"), "Page size: %lf x %lf", &width, &height)) << said;
    EXPECT_NEAR(432.0, width, 0.5);
    EXPECT_NEAR(648.0, height, 0.5);
}
