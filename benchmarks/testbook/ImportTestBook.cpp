// Imports a book into a new project the way the program does, for measuring the whole process:
// import_test_book PROJECT FILE... An Epub (alone) is unpacked and becomes a new project through the
// new-project road (metadata, table of contents, one section a page); HTML, Word and OpenDocument
// text files (the HTML twin of the test book is its chapter files) come in through the Import
// command's own road into a new empty project, a section each. The kind follows the extension. The project is saved and
// closed; the sections it got are printed with the seconds the import and save took. With
// QUOBE_BENCH_COUNT set the words are counted too, after that time: the count loads every section
// again, which no import does, so measured runs leave it out.

#include "documents/qbTextSectionScrap.h"
#include "foundation/PathUtils.h"
#include "framework/tsProjectManager.h"
#include "import/EbookImport.h"
#include "import/ImportDocuments.h"
#include "import/ImportFileTypes.h"
#include "import/NewProjectFromImport.h"
#include "project/qbProject.h"
#include "richtextutils/templates/wxRichTextDrawingObjectTemplate.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/templates/wxRichTextHRuleObjectTemplate.h"
#include "richtextutils/templates/wxRichTextHTMLObjectTemplate.h"
#include "richtextutils/templates/wxRichTextImageObjectTemplate.h"
#include "richtextutils/templates/wxRichTextIndexObjectTemplate.h"
#include "richtextutils/templates/wxRichTextNonBreakingHyphenObjectTemplate.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "testbook/TestBook.h"

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const auto g_start = std::chrono::steady_clock::now();

double Seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

// Nothing may ask: questions are answered as a quiet run answers them.
int Answer(const wxString& message, const wxString&, long, wxWindow*)
{
    std::fprintf(stderr, "%s\n", static_cast<const char*>(message.utf8_str()));
    return wxOK;
}

// The Epub is unpacked before the project is made, as File > Quick Convert does once its questions
// are answered; the windows that road opens afterwards are left out.
bool ReadEpub(const wxString& book, const wxString& projectPath, qbNewProjectSettings& settings)
{
    settings.m_projectFileName = wxFileName(projectPath).GetName();
    settings.m_projectFolder = wxFileName(projectPath).GetPath();
    settings.m_contentSource = qbNewProjectSettings::UnpackedBook;
    settings.m_quiet = true;
    wxArrayString messages;
    const wxString folder = MakeEbookImportFolder(book, messages);
    const bool read = !folder.empty() && ReadEbookForImport(book, folder, settings.m_book, messages);
    for (const wxString& message : messages)
        std::fprintf(stderr, "%s\n", static_cast<const char*>(message.utf8_str()));
    return read;
}

void CollectSections(tsDocument* document, std::vector<tsRichTextDocument*>& sections)
{
    for (tsDocument* child : document->GetChildren()) {
        if (auto* section = wxDynamicCast(child, qbTextSectionScrap))
            sections.push_back(section);
        CollectSections(child, sections);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Making a project takes the toolkit's windowing side, which needs a display.
    wxApp::SetInstance(new wxApp);
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk() || argc < 3) {
        std::fprintf(stderr, "usage: import_test_book PROJECT FILE...\n");
        return 2;
    }
    wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    wxFileName projectName(wxFileName(wxString::FromUTF8(argv[1])).GetAbsolutePath());
    projectName.SetExt("quobe");
    const wxString projectPath = projectName.GetFullPath();
    wxArrayString files;
    for (int i = 2; i < argc; ++i) {
        const wxString file = wxFileName(wxString::FromUTF8(argv[i])).GetAbsolutePath();
        const qbImportKind kind = GetImportKind(file);
        if (kind != qbImportKind::Ebook && kind != qbImportKind::HTML && kind != qbImportKind::WordProcessor) {
            std::fprintf(stderr, "import_test_book: %s is no Epub, HTML, Word or OpenDocument file\n", argv[i]);
            return 2;
        }
        if (kind == qbImportKind::Ebook && argc > 3) {
            std::fprintf(stderr, "import_test_book: an Epub makes a project by itself\n");
            return 2;
        }
        files.Add(file);
    }
    const bool fromEpub = GetImportKind(files[0]) == qbImportKind::Ebook;

    wxRichTextSpecialObjectTemplates templates;
    templates.Add(new wxRichTextIndexObjectTemplate);
    templates.Add(new wxRichTextFootnoteObjectTemplate);
    templates.Add(new wxRichTextImageObjectTemplate);
    templates.Add(new wxRichTextHTMLObjectTemplate);
    templates.Add(new wxRichTextDrawingObjectTemplate);
    templates.Add(new wxRichTextBookmarkObjectTemplate);
    templates.Add(new wxRichTextHRuleObjectTemplate);
    templates.Add(new wxRichTextNonBreakingHyphenObjectTemplate);
    templates.Add(new wxRichTextHTMLElementTemplate);
    templates.BuildIndex();
    tsProjectManager::SetMessageFunction(&Answer);

    qbNewProjectSettings settings;
    if (fromEpub && !ReadEpub(files[0], projectPath, settings)) {
        std::fprintf(stderr, "import_test_book: could not read %s\n", argv[2]);
        return 1;
    }
    const bool made = quobe::bench::WriteNewProject(projectPath, [&](qbProject& project) {
        if (fromEpub) {
            FillProjectFromSettings(project, settings, nullptr);
        } else {
            project.EnsureInitialConfigurations();
            qbImportRun run;
            if (!ImportFilesIntoProject(project, files, nullptr, run) || run.refused > 0)
                return false;
        }
        if (!project.Save(tsSAVE_NO_PROMPT))
            return false;
        const double imported = Seconds();
        std::vector<tsRichTextDocument*> sections;
        CollectSections(project.GetContentFolder(), sections);
        std::printf("imported %zu sections in %.3f s", sections.size(), imported);
        if (std::getenv("QUOBE_BENCH_COUNT")) {
            long long words = 0;
            for (tsRichTextDocument* section : sections)
                words += section->GetWordCount(section->GetWordCountExcludedStyles(), nullptr, false, false,
                                               section->IncludeFootnotesInWordCount());
            std::printf(", %lld words", words);
        }
        std::printf("\n");
        return true;
    });
    // A book that was unpacked and not taken in leaves nothing behind.
    if (fromEpub && wxDir::Exists(settings.m_book.m_fileLocations.m_projectFolder))
        DeleteDirectoryTree(settings.m_book.m_fileLocations.m_projectFolder);
    if (!made)
        std::fprintf(stderr, "import_test_book: could not import %s\n", argv[2]);
    tsProjectManager::SetMessageFunction(nullptr);
    return made ? 0 : 1;
}
