// Format > Book > Help with Print on Demand in the real program: the wizard is walked page by page
// with the keyboard, the 6 x 9 in trim size chosen from the papers on its page size page with
// mirrored margins, its own page styles guessed for the sections, the page layout dialog looked at
// for one, and the compile page writes the book and its PDF beside the project. And a
// section's own page style, made from its properties, reaches the OpenDocument book's master page.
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

// A click on the tab of that title in the notebook the tree shows.
bool ClickNotebookTab(const std::string& tree, const std::string& title)
{
    const std::string tabs = LineWithAll(tree, {"window wxNotebook", "notebook-tab-at="});
    const size_t tab = tabs.find("\"" + title + ":") != std::string::npos ? tabs.find("\"" + title + ":") + 1
                                                                          : tabs.find("|" + title + ":") + 1;
    if (tab == 0)
        return false;
    const size_t from = tab + title.size() + 1;
    const std::string point = tabs.substr(from, tabs.find('|', from) - from);
    Xdo({"mousemove", "--sync", point.substr(0, point.find(',')), point.substr(point.find(',') + 1)});
    Xdo({"click", "1"});
    return true;
}

// The value in centimetres of the attribute in the element, -1 when it has none.
double CmAttribute(const std::string& element, const std::string& name)
{
    const size_t at = element.find(name + "=\"");
    return at == std::string::npos ? -1.0 : std::atof(element.c_str() + at + name.size() + 2);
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
                                      // Page numbers start at the first chapter, where the wizard
                                      // starts the chapter styles.
                                      tsDocumentList sections;
                                      std::vector<int> depths;
                                      project.GetBookSections(sections, depths);
                                      for (tsDocument* section : sections)
                                          if (section->GetTitle() == wxT("Chapter One"))
                                              project.GetProjectData().m_pageLayoutSettings.m_numberingStartId =
                                                  section->GetId();
                                  });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "The harbour was quiet."));
    ASSERT_TRUE(ProbeRequest(*program, "command", "4696"));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "top qbPrintOnDemandWizard"), "Print on Demand"))
        << WindowTree(*program);
    Screenshot("pod-introduction.png");

    const auto next = [&](const char* heading, const char* shot) {
        PressInPrintWizard("alt+n");
        const std::string shown = std::string("label=\"") + heading + "\" shown=1 onscreen=1";
        const std::string tree = WaitForTreeLine(*program, shown);
        Screenshot(shot);
        return tree;
    };
    ASSERT_TRUE(Contains(next("Configuration", "pod-configuration.png"), "Configuration")) << WindowTree(*program);
    ASSERT_TRUE(Contains(next("Page Size and Margins", "pod-page-size.png"), "Page Size and Margins"))
        << WindowTree(*program);
    // The trim size from the list of papers (the first entry is "(custom)", then the book sizes in
    // the order of the application's paper table), and mirrored margins.
    PressInPrintWizard("alt+s");
    PressInPrintWizard("Home");
    for (int i = 0; i < 8; ++i)
        PressInPrintWizard("Down");
    std::string tree = WaitForTreeLine(*program, "field=\"15.24\"");
    ASSERT_TRUE(Contains(tree, "chosen=\"US Trade, 6 x 9 in\"")) << tree;
    ASSERT_TRUE(Contains(tree, "field=\"22.86\"")) << tree;
    PressInPrintWizard("alt+m");
    for (int i = 0; i < 120 && LineWithAll(tree, {"&Mirror margins", "checked=1"}).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_FALSE(LineWithAll(tree, {"&Mirror margins", "checked=1"}).empty()) << tree;
    Screenshot("pod-page-size-chosen.png");

    // The wizard's own page styles, guessed for the sections.
    ASSERT_TRUE(Contains(next("About Page Styles", "pod-layout-choice.png"), "About Page Styles"))
        << WindowTree(*program);
    PressInPrintWizard("alt+g");
    tree = next("Page Styles", "pod-page-styles.png");
    ASSERT_TRUE(Contains(tree, "chosen=\"Title Page\"")) << tree;
    // The page layout dialog shows the title page's style; Cancel leaves it as it was.
    ClickAt(LineWithAll(TreeFrom(tree, "top qbPrintOnDemandWizard"), {"wxButton", "label=\"Edit\"", " at="}));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Page Style Properties")) << WindowTree(*program);
    Screenshot("pod-page-layout-dialog.png");
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Print on Demand")) << WindowTree(*program);

    // Leaving the page asks before the guessed styles go into the project.
    PressInPrintWizard("alt+n");
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Quobe")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "Apply style changes to your project?");
    Screenshot("pod-apply-question.png");
    ASSERT_TRUE(Contains(tree, "Apply style changes to your project?")) << tree;
    Xdo({"key", "--clearmodifiers", "Return"});
    const std::string outline = "label=\"Document Outline Style\" shown=1 onscreen=1";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, outline), outline)) << WindowTree(*program);
    Screenshot("pod-outline.png");
    ASSERT_TRUE(Contains(next("Compile", "pod-compile.png"), "Compile")) << WindowTree(*program);
    PressInPrintWizard("alt+o");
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
    // The guessed styles number the chapters' pages in their footers, and the first chapter opens
    // on a right-hand page.
    const wxString pdftotext = FindFileInPath("pdftotext");
    if (pdftotext.empty())
        return;
    options.output = Utf8(folder.File("pdftotext.txt"));
    ChildProcess text(Utf8(pdftotext), {Utf8(pdf), "-"}, options);
    ASSERT_TRUE(text.WaitForExit(30));
    const std::string words = text.Output();
    EXPECT_NE(std::string::npos, words.find("The harbour was quiet.\n\n1\n")) << words;
}

// Document > Document Properties on a section, the Page page: page properties switched on, a new
// page style added with its own 6 x 9 in size and margins in the page layout dialog, OK in both; Ctrl+S and F7 write
// an OpenDocument book whose master page of that name has the margins typed, and whose chapter
// starts on it.
TEST_F(QuobeUserPath, APageStyleAddedInTheSectionPropertiesGivesTheBooksMasterPageItsMargins)
{
    const wxString path = folder.File("work/Harbour.quobe");
    wxFileName::Mkdir(folder.File("work"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"), [](qbProject& project) {
        qbBuildConfigurations& all = project.GetProjectData().m_configurations;
        for (int i = 0; i < all.GetCount(); ++i) {
            all.GetItem(i)->SetAllFormatsEnabled(false);
            all.GetItem(i)->SetFormatEnabled("odt", true);
        }
        // Page styles named by each section's properties.
        project.GetProjectData().m_pageLayoutSettings.m_layoutMode = 1;
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "The harbour was quiet."));

    Xdo({"key", "--clearmodifiers", "shift+alt+Return"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Book Section Properties")) << WindowTree(*program);
    std::string tree = WaitForTreeLine(*program, "notebook-tab-at=");
    ASSERT_TRUE(ClickNotebookTab(tree, "Page")) << tree;
    tree = WaitForTreeLine(*program, "label=\"&Enable\" shown=1 onscreen=1");
    ClickAt(LineWithAll(tree, {"wxCheckBox", "label=\"&Enable\" shown=1 onscreen=1", " at="}));
    for (int i = 0; i < 120 && LineWithAll(tree, {"label=\"&Enable\" shown=1 onscreen=1", "checked=1"}).empty();
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_FALSE(LineWithAll(tree, {"label=\"&Enable\" shown=1 onscreen=1", "checked=1"}).empty()) << tree;
    Screenshot("section-page-properties.png");
    ClickAt(LineWithAll(tree, {"wxButton", "label=\"&Add\"", " at="}));

    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Page Style Properties")) << WindowTree(*program);
    Xdo({"key", "--clearmodifiers", "alt+n"});
    Xdo({"type", "--delay", "30", "Opening"});
    // The style's own page size and margins rather than the configuration's.
    Xdo({"key", "--clearmodifiers", "alt+p"});
    // The margin fields are enabled once the box is ticked and the dialog has updated itself; a
    // mnemonic pressed before then reaches a disabled field, which GTK complains about.
    tree = WindowTree(*program);
    for (int i = 0; i < 120 && LineWithAll(tree, {"&Page size and margins", "checked=1"}).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_FALSE(LineWithAll(tree, {"&Page size and margins", "checked=1"}).empty()) << tree;
    // One more look goes through the dialog's events, after which it has updated its fields.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    WindowTree(*program);
    // A 6 x 9 in page of its own: from the box to the paper list, whose book sizes follow "(custom)".
    Xdo({"key", "--clearmodifiers", "Tab", "Home"});
    for (int i = 0; i < 8; ++i)
        Xdo({"key", "--clearmodifiers", "Down"});
    tree = WaitForTreeLine(*program, "chosen=\"US Trade, 6 x 9 in\"");
    ASSERT_TRUE(Contains(tree, "chosen=\"US Trade, 6 x 9 in\"")) << tree;
    Xdo({"key", "--clearmodifiers", "alt+b", "ctrl+a"});
    Xdo({"type", "--delay", "30", "3.5"});
    Xdo({"key", "--clearmodifiers", "shift+Tab", "ctrl+a"});
    Xdo({"type", "--delay", "30", "2.75"});
    tree = WaitForTreeLine(*program, "field=\"2.75\"");
    Screenshot("section-page-style-margins.png");
    ASSERT_TRUE(Contains(tree, "field=\"3.5\"")) << tree;
    ASSERT_TRUE(Contains(tree, "field=\"15.24\"")) << tree;
    ASSERT_TRUE(Contains(tree, "field=\"22.86\"")) << tree;
    Xdo({"key", "--clearmodifiers", "Return"});

    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Book Section Properties")) << WindowTree(*program);
    // The new style is the section's, and can be edited from here on.
    tree = WaitForTreeLine(*program, "chosen=\"Opening\"");
    Screenshot("section-page-style-chosen.png");
    ASSERT_TRUE(Contains(tree, "chosen=\"Opening\"")) << tree;
    ClickAt(LineWithAll(tree, {"wxButton", "label=\"OK\"", " at="}));
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);

    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    Xdo({"key", "--clearmodifiers", "F7"});
    const wxString odt = folder.File("work/Harbour.odt");
    ASSERT_TRUE(WaitForFile(*program, odt, 120)) << WindowTree(*program) << program->Output();
    tree = WaitForTreeLine(*program, "Finished building " + Utf8(odt), 60);
    EXPECT_TRUE(Contains(tree, "Finished building " + Utf8(odt))) << tree;
    Screenshot("section-page-style-compiled.png");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    const auto entries = ZipEntries(odt);
    ASSERT_TRUE(entries.count("styles.xml") && entries.count("content.xml"));
    const std::string& styles = entries.at("styles.xml");
    const size_t master = styles.find("<style:master-page style:name=\"Opening\"");
    ASSERT_NE(std::string::npos, master) << styles;
    const size_t named = styles.find("style:page-layout-name=\"", master) + 24;
    const std::string layoutName = styles.substr(named, styles.find('"', named) - named);
    const size_t layout = styles.find("<style:page-layout style:name=\"" + layoutName + "\"");
    ASSERT_NE(std::string::npos, layout) << layoutName << "\n" << styles;
    const std::string properties =
        styles.substr(layout, styles.find("/>", styles.find("<style:page-layout-properties", layout)) - layout);
    EXPECT_DOUBLE_EQ(3.5, CmAttribute(properties, "fo:margin-bottom")) << properties;
    EXPECT_DOUBLE_EQ(2.75, CmAttribute(properties, "fo:margin-top")) << properties;
    EXPECT_NEAR(15.24, CmAttribute(properties, "fo:page-width"), 0.01) << properties;
    EXPECT_NEAR(22.86, CmAttribute(properties, "fo:page-height"), 0.01) << properties;
    EXPECT_TRUE(Contains(entries.at("content.xml"), "style:master-page-name=\"Opening\"")) << entries.at("content.xml");
}

// A page number typed into a page style's footer by hand: the footer switched on in the page layout
// dialog, its editor opened, the field chosen with the editor's Shift+Alt+F in the field dialog, OK
// down to the section; the OpenDocument book's master page numbers its pages in the footer, and the
// PDF LibreOffice makes from it prints the number under the text.
TEST_F(QuobeUserPath, APageNumberInsertedInAFooterByHandReachesTheBookAndItsPDF)
{
    const wxString path = folder.File("work/Harbour.quobe");
    wxFileName::Mkdir(folder.File("work"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"), [](qbProject& project) {
        qbBuildConfigurations& all = project.GetProjectData().m_configurations;
        for (int i = 0; i < all.GetCount(); ++i) {
            all.GetItem(i)->SetAllFormatsEnabled(false);
            all.GetItem(i)->SetFormatEnabled("odt", true);
        }
        project.GetProjectData().m_pageLayoutSettings.m_layoutMode = 1;
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "The harbour was quiet."));

    Xdo({"key", "--clearmodifiers", "shift+alt+Return"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Book Section Properties")) << WindowTree(*program);
    std::string tree = WaitForTreeLine(*program, "notebook-tab-at=");
    ASSERT_TRUE(ClickNotebookTab(tree, "Page")) << tree;
    tree = WaitForTreeLine(*program, "label=\"&Enable\" shown=1 onscreen=1");
    ClickAt(LineWithAll(tree, {"wxCheckBox", "label=\"&Enable\" shown=1 onscreen=1", " at="}));
    for (int i = 0; i < 120 && LineWithAll(tree, {"label=\"&Enable\" shown=1 onscreen=1", "checked=1"}).empty();
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ClickAt(LineWithAll(tree, {"wxButton", "label=\"&Add\"", " at="}));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Page Style Properties")) << WindowTree(*program);
    // Typed again when a key came twice under load.
    for (int attempt = 0; attempt < 3 && !Contains(tree, "field=\"Numbered\""); ++attempt) {
        Xdo({"key", "--clearmodifiers", "alt+n", "ctrl+a"});
        Xdo({"type", "--delay", "60", "Numbered"});
        tree = WaitForTreeLine(*program, "field=\"Numbered\"", 5);
    }
    ASSERT_TRUE(Contains(tree, "field=\"Numbered\"")) << tree;
    ASSERT_TRUE(ClickNotebookTab(TreeFrom(tree, "top wxRichTextPageLayoutDialog"), "Footer")) << tree;
    tree = WaitForTreeLine(*program, "label=\"Footer\" shown=1 onscreen=1");
    ClickAt(LineWithAll(tree, {"wxCheckBox", "label=\"Footer\"", " at="}));
    for (int i = 0; i < 120 && LineWithAll(tree, {"label=\"Footer\"", "checked=1"}).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_FALSE(LineWithAll(tree, {"label=\"Footer\"", "checked=1"}).empty()) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tree = WindowTree(*program);
    Screenshot("footer-page.png");
    ClickAt(LineWithAll(tree, {"wxButton", "label=\"&Edit Footer\"", " at="}));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Edit Footer")) << WindowTree(*program);
    // The footer's own editor: the program's editor window with its format bar.
    tree = WaitForTreeLine(*program, "window qbDocumentlessContainerWindow name=\"Text Scrap\"");
    ASSERT_FALSE(LineWithAll(tree, {"qbRichTextEditorCtrl", "focus=1"}).empty()) << tree;
    Xdo({"type", "--delay", "60", "Page "});
    tree = WaitForTreeLine(*program, "text=\"Page \"");
    ASSERT_TRUE(Contains(tree, "text=\"Page \"")) << tree;
    Xdo({"key", "--clearmodifiers", "shift+alt+f"});
    tree = WaitForTreeLine(*program, "window wxRichTextMultiPurposeFieldDialog");
    ASSERT_TRUE(Contains(tree, "window wxRichTextMultiPurposeFieldDialog")) << tree;
    // The kind list has the keyboard; the page number is the kind after the date.
    Xdo({"key", "Down"});
    tree = WaitForTreeLine(*program, "chosen=\"Page number\"", 5);
    ASSERT_TRUE(Contains(tree, "chosen=\"Page number\"")) << tree;
    Screenshot("footer-field-dialog.png");
    ClickAt(OKButtonLine(TreeFrom(tree, "top wxRichTextMultiPurposeFieldDialog")));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Edit Footer")) << WindowTree(*program);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    tree = WindowTree(*program);
    Screenshot("footer-editor-with-field.png");
    ClickAt(LineWithAll(TreeFrom(tree, "top wxRichTextEditorDialog"), {"wxButton", "label=\"&OK\"", " at="}));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Page Style Properties")) << WindowTree(*program);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    tree = WindowTree(*program);
    Screenshot("footer-preview.png");
    ClickAt(OKButtonLine(TreeFrom(tree, "top wxRichTextPageLayoutDialog")));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Book Section Properties")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "chosen=\"Numbered\"");
    ASSERT_TRUE(Contains(tree, "chosen=\"Numbered\"")) << tree;
    ClickAt(OKButtonLine(TreeFrom(tree, "title=\"Book Section Properties\"")));
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);

    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    Xdo({"key", "--clearmodifiers", "F7"});
    const wxString odt = folder.File("work/Harbour.odt");
    ASSERT_TRUE(WaitForFile(*program, odt, 120)) << WindowTree(*program) << program->Output();
    tree = WaitForTreeLine(*program, "Finished building " + Utf8(odt), 60);
    EXPECT_TRUE(Contains(tree, "Finished building " + Utf8(odt))) << tree;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    // The master page's footer holds the typed word and the page number.
    const auto entries = ZipEntries(odt);
    ASSERT_TRUE(entries.count("styles.xml"));
    const std::string& styles = entries.at("styles.xml");
    const size_t master = styles.find("<style:master-page style:name=\"Numbered\"");
    ASSERT_NE(std::string::npos, master) << styles;
    const std::string masterPage = styles.substr(master, styles.find("</style:master-page>", master) - master);
    const size_t footer = masterPage.find("<style:footer");
    ASSERT_NE(std::string::npos, footer) << masterPage;
    const std::string footerXml = masterPage.substr(footer);
    EXPECT_TRUE(Contains(footerXml, "Page ")) << footerXml;
    EXPECT_TRUE(Contains(footerXml, "<text:page-number")) << footerXml;

    const wxString soffice = FindFileInPath("soffice");
    const wxString pdftotext = FindFileInPath("pdftotext");
    if (soffice.empty() || pdftotext.empty())
        GTEST_SKIP() << "soffice or pdftotext is not installed";
    ChildOptions options;
    options.noInput = true;
    options.output = Utf8(folder.File("soffice.txt"));
    ChildProcess convert(Utf8(soffice),
                         {"-env:UserInstallation=file://" + Utf8(folder.File("lo-profile")), "--headless",
                          "--convert-to", "pdf", "--outdir", Utf8(folder.File("pdf")), Utf8(odt)},
                         options);
    ASSERT_TRUE(convert.WaitForExit(180)) << convert.Output();
    const wxString pdf = folder.File("pdf/Harbour.pdf");
    ASSERT_TRUE(wxFileExists(pdf)) << convert.Output();
    options.output = Utf8(folder.File("pdftotext.txt"));
    ChildProcess text(Utf8(pdftotext), {Utf8(pdf), "-"}, options);
    ASSERT_TRUE(text.WaitForExit(30));
    const std::string words = text.Output();
    EXPECT_NE(std::string::npos, words.find("The harbour was quiet.")) << words;
    EXPECT_NE(std::string::npos, words.find("Page 1")) << words;
}
