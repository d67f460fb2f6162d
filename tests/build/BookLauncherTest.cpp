// Launching and previewing books: which book files each configuration offers to the viewers, and
// under which file-type label; the page of a web book and the file of a text book to open; a
// section built alone and handed to the preview command the settings name; documents written
// to one page for the browser.

#include "BookLauncherTestSupport.h"
#include "build/qbBookBuilder.h"
#include "build/qbBookLauncher.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/OutsidePrograms.h"
#include "foundation/PathUtils.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "project/InMemoryProject.h"
#include "project/qbBuildConfiguration.h"
#include "support/TestSupport.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

using namespace quobe::test;


// Each format offers its own file under its file-type label, only once the file is there.
TEST_F(BookLauncherTest, EachFormatOffersItsBookFileUnderItsLabel)
{
    Store("Intro", "Once.");
    Store("Middle", "Then.");
    const struct
    {
        const char* name;
        std::function<void(qbBuildConfiguration&)> set;
        const char* extension;
        const char* label;
        int kindleMode;
    } cases[] = {
        {"Epub", [](qbBuildConfiguration& c) { c.SetFormatEnabled("epub", true); }, "epub", "Epub files", 0},
        {"Kindle-ready Epub", [](qbBuildConfiguration& c) { c.SetFormatEnabled("mobi", true); }, "epub",
         "Epub files", 2},
        {"OpenDocument", [](qbBuildConfiguration& c) { c.SetFormatEnabled("odt", true); }, "odt",
         "OpenDocument text files", 0},
        {"Text", [](qbBuildConfiguration& c) { c.SetFormatEnabled("txt", true); }, "txt", "Text files", 0},
        {"Markdown",
         [](qbBuildConfiguration& c) {
             c.SetFormatEnabled("txt", true);
             c.SetString("Text syntax", "Markdown");
         },
         "txt", "Markdown files", 0},
        {"Zip with Markdown",
         [](qbBuildConfiguration& c) {
             c.SetFormatEnabled("txt", true);
             c.SetString("Text packaging", "Zip");
             c.SetString("Text syntax", "Markdown");
         },
         "zip", "Zip files", 0},
        {"TextPack",
         [](qbBuildConfiguration& c) {
             c.SetFormatEnabled("txt", true);
             c.SetString("Text packaging", "TextPack");
         },
         "textpack", "TextPack files", 0},
        {"Single HTML page",
         [](qbBuildConfiguration& c) {
             c.SetFormatEnabled("html", true);
             c.SetBool("Single HTML page", true);
         },
         "html", "HTML files", 0},
        {"MP3", [](qbBuildConfiguration& c) { c.SetFormatEnabled("mp3", true); }, "mp3", "MP3 files", 0},
        {"CBZ", [](qbBuildConfiguration& c) { c.SetFormatEnabled("cbz", true); }, "cbz", "CBZ files", 0},
        {"DAISY", [](qbBuildConfiguration& c) { c.SetFormatEnabled("dtb", true); }, "zip", "DAISY 3 files", 0},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetString("Text packaging", "Single file");
        m_configuration.SetString("Text syntax", "Plain text");
        item.set(m_configuration);
        m_host.m_kindleMode = item.kindleMode;
        g_boxes.clear();
        m_host.m_paths.clear();

        // Not built yet: nothing is offered and the user is asked to build.
        const wxString extension =
            wxString(item.extension) == "html" ? m_project.GetHTMLFileExtension(&m_configuration) : wxString(item.extension);
        const wxString path = Book(extension);
        wxRemoveFile(path);
        EXPECT_FALSE(qbBookLauncher(m_project).LaunchBook(nullptr, &m_configuration));
        ASSERT_EQ(1u, g_boxes.size());
        EXPECT_EQ("Launch Book: Please generate the ebook first.", g_boxes[0]);
        EXPECT_TRUE(m_host.m_paths.IsEmpty());

        Touch(path);
        EXPECT_TRUE(qbBookLauncher(m_project).LaunchBook(nullptr, &m_configuration));
        ASSERT_EQ(1u, m_host.m_paths.GetCount());
        EXPECT_EQ(path, m_host.m_paths[0]);
        EXPECT_EQ(item.label, m_host.m_labels[0]);
        EXPECT_EQ(nullptr, m_project.GetBuildConfiguration()) << "the configuration is in use only meanwhile";
        wxRemoveFile(path);
    }
}

// Several formats are offered together, in the formats' order.
TEST_F(BookLauncherTest, SeveralBooksAreOfferedInTheFormatsOrder)
{
    Store("Intro", "Once.");
    m_configuration.SetFormatEnabled("mp3", true);
    m_configuration.SetFormatEnabled("txt", true);
    m_configuration.SetFormatEnabled("epub", true);
    for (const char* extension : {"mp3", "txt", "epub"})
        Touch(Book(extension));
    ASSERT_TRUE(qbBookLauncher(m_project).LaunchBook(nullptr, &m_configuration));
    EXPECT_EQ("Epub files|Text files|MP3 files", wxJoin(m_host.m_labels, '|'));
}

// A text book of several files opens at its first file: the generated title page, else the first
// section; the names follow the configuration's pattern and numbering.
TEST_F(BookLauncherTest, ATextBookOfSeveralFilesOpensAtItsFirstFile)
{
    Store("Intro", "Once.");
    Store("Middle", "Then.");
    m_configuration.SetFormatEnabled("txt", true);
    m_configuration.SetString("Text packaging", "Multiple files");
    m_configuration.SetString("Text syntax", "Markdown");
    m_configuration.SetString("Section file name", "%SECTIONNUMBER%-%SECTIONNAME%");
    qbBookLauncher launcher(m_project);
    const wxString book = Book("txt");
    const wxString folder = wxFileName(book).GetPath();

    m_configuration.SetBool("Generate title page", false);
    wxArrayString names = launcher.GetTextOutputFiles(m_configuration);
    ASSERT_EQ(2u, names.GetCount());
    EXPECT_EQ(folder + "/" + names[0], launcher.GetFirstTextFilePath(book, m_configuration));

    m_configuration.SetBool("Generate title page", true);
    names = launcher.GetTextOutputFiles(m_configuration);
    ASSERT_EQ(3u, names.GetCount()) << wxJoin(names, ' ');
    EXPECT_TRUE(names[0].StartsWith("0001-")) << names[0];
    EXPECT_TRUE(names[1].StartsWith("0002-Intro")) << names[1];
    EXPECT_TRUE(names[2].StartsWith("0003-Middle")) << names[2];

    Touch(folder + "/" + names[0]);
    ASSERT_TRUE(launcher.LaunchBook(nullptr, &m_configuration));
    EXPECT_EQ(folder + "/" + names[0], m_host.m_paths[0]);
    EXPECT_EQ("Markdown files", m_host.m_labels[0]);

    // Any other packaging: one file, the book itself.
    m_configuration.SetString("Text packaging", "Single file");
    EXPECT_TRUE(launcher.GetTextOutputFiles(m_configuration).IsEmpty());
    EXPECT_EQ(book, launcher.GetFirstTextFilePath(book, m_configuration));
}

// The page of a web book: the preview file when it exists, else the contents page the build
// writes, else the first section; none without the book's folder.
TEST_F(BookLauncherTest, AWebBookOpensAtThePageItsRulesChoose)
{
    Store("Intro", "Once.");
    Store("Middle", "Then.");
    m_configuration.SetFormatEnabled("html", true);
    m_configuration.SetBool("Single HTML page", false);
    m_configuration.SetString("Section file name", "%SECTIONNUMBER%");
    qbBookLauncher launcher(m_project);
    const wxString book = Book(m_project.GetHTMLFileExtension(&m_configuration));
    wxString folder = book;
    RemoveFileExtension(folder);
    const wxString extension = m_project.GetHTMLFileExtension(&m_configuration);

    EXPECT_EQ("", launcher.GetPreviewPagePath(book, m_configuration)) << "no folder yet";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);

    m_configuration.SetBool("Generate table of contents", false);
    EXPECT_EQ(folder + "/0001." + extension, launcher.GetPreviewPagePath(book, m_configuration));
    // The generated contents page is chosen whether or not it was written; Launch then offers
    // nothing while it is missing.
    m_configuration.SetBool("Generate table of contents", true);
    const wxString contents = folder + "/TableOfContents." + extension;
    EXPECT_EQ(contents, launcher.GetPreviewPagePath(book, m_configuration));
    EXPECT_FALSE(launcher.LaunchBook(nullptr, &m_configuration));
    Touch(contents);
    ASSERT_TRUE(launcher.LaunchBook(nullptr, &m_configuration));
    EXPECT_EQ(contents, m_host.m_paths[0]);
    EXPECT_EQ("HTML files", m_host.m_labels[0]);

    // A preview file that is missing is passed over; once there, it is the page.
    m_configuration.SetString("Preview file name", "start.html");
    EXPECT_EQ(contents, launcher.GetPreviewPagePath(book, m_configuration));
    Touch(folder + "/start.html");
    EXPECT_EQ(folder + "/start.html", launcher.GetPreviewPagePath(book, m_configuration));
    // An absolute name is taken as it stands.
    const wxString elsewhere = m_folder + "/elsewhere.html";
    Touch(elsewhere);
    m_configuration.SetString("Preview file name", elsewhere);
    EXPECT_EQ(elsewhere, launcher.GetPreviewPagePath(book, m_configuration));

    // The book's own contents section is the page when the build names it.
    m_configuration.SetString("Preview file name", "");
    qbTextSectionScrap* toc = Store("Contents", "Intro\nMiddle");
    toc->SetLoaded(true);
    toc->GetSectionProperties()->m_guideType = "toc";
    EXPECT_EQ(folder + "/0003." + extension, launcher.GetPreviewPagePath(book, m_configuration));
}

// A section built alone and opened: by the default viewer, a named viewer of the file-type tool
// (falling back to the default for one that does not exist), or a program given by its command
// line, which receives the page as its last argument. Documents that are neither sections nor
// fixed-layout pages are not previewed.
TEST_F(BookLauncherTest, ASectionPreviewIsBuiltAndHandedToThePreviewCommand)
{
    qbTextSectionScrap* section = Store("Intro", "The heron stood in the reeds.");
    Store("Middle", "Then.");
    m_configuration.SetFormatEnabled("epub", true);
    qbBookLauncher launcher(m_project);

    ASSERT_TRUE(launcher.PreviewSection(*section, &m_configuration, nullptr));
    const wxString page = launcher.GetPreviewPage();
    ASSERT_FALSE(page.empty());
    ASSERT_TRUE(wxFileName::FileExists(page)) << page;
    wxString text;
    ASSERT_TRUE(wxFFile(page, "rb").ReadAll(&text, wxConvUTF8));
    EXPECT_TRUE(text.Contains("The heron stood in the reeds.")) << text;
    EXPECT_FALSE(text.Contains("Then.")) << "only the section is built";
    ASSERT_EQ(1u, m_host.m_browsed.size());
    EXPECT_EQ(page, m_host.m_browsed[0]);
    EXPECT_EQ(nullptr, m_project.GetBuildConfiguration());
    EXPECT_EQ(nullptr, m_project.GetStringTableInForce());

    m_host.m_browsed.clear();
    m_host.m_previewCommand = "viewer:HTML files/Fake";
    ASSERT_TRUE(launcher.PreviewSection(*section, &m_configuration, nullptr));
    ASSERT_EQ(1u, m_host.m_viewed.size());
    EXPECT_EQ("HTML files/Fake: " + launcher.GetPreviewPage(), m_host.m_viewed[0]);
    EXPECT_TRUE(m_host.m_browsed.empty());

    for (const char* fallback : {"viewer:HTML files/Missing", "viewer:HTML files"}) {
        SCOPED_TRACE(fallback);
        m_host.m_browsed.clear();
        m_host.m_previewCommand = fallback;
        ASSERT_TRUE(launcher.PreviewSection(*section, &m_configuration, nullptr));
        EXPECT_EQ(1u, m_host.m_browsed.size());
    }

    // A program by its command line: the page is its one last argument, never read by a shell.
    const wxString record = m_folder + "/arguments.txt";
    const wxString script = m_folder + "/fake viewer.sh";
    wxFFile(script, "wb").Write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + record + "\"\n");
    wxExecute(wxString("chmod +x '") + script + "'", wxEXEC_SYNC);
    m_host.m_previewCommand = "\"" + script + "\" --preview";
    ASSERT_TRUE(launcher.PreviewSection(*section, &m_configuration, nullptr));
    for (int i = 0; i < 100 && !wxFileName::FileExists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    wxString arguments;
    ASSERT_TRUE(wxFFile(record, "rb").ReadAll(&arguments, wxConvUTF8));
    EXPECT_EQ("--preview\n" + launcher.GetPreviewPage() + "\n", arguments);

    m_host.m_previewCommand = m_folder + "/no such program";
    EXPECT_FALSE(launcher.PreviewSection(*section, &m_configuration, nullptr));

    qbRichTextScrap plain("Plain");
    plain.SetProject(&m_project);
    EXPECT_FALSE(launcher.PreviewSection(plain, &m_configuration, nullptr));

    // The preview's working folder, with the page in its content folder, stays for the browser.
    const wxString buildFolder = wxFileName(wxFileName(page).GetPath()).GetPath();
    EXPECT_TRUE(wxFileName(buildFolder).GetFullName().StartsWith("Build-")) << buildFolder;
    wxFileName::Rmdir(buildFolder, wxPATH_RMDIR_RECURSIVE);
}

// Show Documents in Browser: a section alone, or the whole book for the Content folder, as one
// page in the temporary folder, opened in the browser.
TEST_F(BookLauncherTest, DocumentsAreShownInTheBrowserAsOnePage)
{
    qbTextSectionScrap* first = Store("Intro", "The heron stood in the reeds.");
    Store("Middle", "The river ran on.");
    m_configuration.SetFormatEnabled("epub", true);
    qbBookLauncher launcher(m_project);
    const wxString path = launcher.GetBrowserExportPath(&m_configuration);
    EXPECT_EQ("Tales.html", wxFileName(path).GetFullName());
    m_configuration.SetString("Use XHTML", "yes");
    EXPECT_EQ("Tales.xhtml", wxFileName(launcher.GetBrowserExportPath(&m_configuration)).GetFullName());
    m_configuration.SetString("Use XHTML", "(auto)");

    const struct
    {
        tsDocument* selected;
        bool second;
    } cases[] = {{first, false}, {m_project.GetContentFolder(), true}};
    for (const auto& item : cases) {
        m_host.m_browsed.clear();
        wxRemoveFile(path);
        ASSERT_TRUE(launcher.ShowDocumentsInBrowser(item.selected, &m_configuration, nullptr));
        ASSERT_EQ(1u, m_host.m_browsed.size());
        EXPECT_EQ(path, m_host.m_browsed[0]);
        wxString text;
        ASSERT_TRUE(wxFFile(path, "rb").ReadAll(&text, wxConvUTF8));
        EXPECT_TRUE(text.Contains("The heron stood in the reeds.")) << text;
        EXPECT_EQ(item.second, text.Contains("The river ran on.")) << text;
        EXPECT_EQ(path, m_project.GetHtmlPath());
    }

    wxRemoveFile(path);
    EXPECT_FALSE(launcher.ShowDocumentsInBrowser(nullptr, &m_configuration, nullptr));
}
