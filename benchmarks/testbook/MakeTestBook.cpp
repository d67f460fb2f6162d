// Writes the test book: make_test_book FOLDER [CHAPTERS], 200 chapters by default. The project is
// FOLDER/"Test Book.quobe", made through the project manager as the program makes one; its HTML
// twin, for comparing with other tools, is FOLDER/html/index.html and the chapters beside it.

#include "testbook/TestBook.h"

#include "documents/qbTextSectionScrap.h"
#include "project/qbProject.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool WriteTestBookProject(const wxString& path, int chapters)
{
    return quobe::bench::WriteNewProject(path, [chapters](qbProject& project) {
        auto makeSection = [&project](const wxString& title) {
            return wxDynamicCast(quobe::bench::AddNewDocument(project, wxT("text-section-document"),
                                                              project.GetContentFolder(), title),
                                 qbTextSectionScrap);
        };
        const quobe::bench::TestBookCounts counts = quobe::bench::MakeTestBook(project, chapters, 1, makeSection);
        std::printf("%d chapters, %ld words, %d footnotes, %d tables, %d lists, %d pictures\n", counts.chapters,
                    counts.words, counts.footnotes, counts.tables, counts.lists, counts.pictures);
        return counts.chapters == chapters;
    });
}

} // namespace

int main(int argc, char** argv)
{
    // Opening a project takes the toolkit's windowing side, which needs a display.
    wxApp::SetInstance(new wxApp);
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk() || argc < 2) {
        std::fprintf(stderr, "usage: make_test_book FOLDER [CHAPTERS]\n");
        return 2;
    }
    wxInitAllImageHandlers();
    const int chapters = argc > 2 ? std::atoi(argv[2]) : 200;
    const wxString folder = wxString::FromUTF8(argv[1]);
    if (chapters < 1 || !wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL)) {
        std::fprintf(stderr, "make_test_book: no chapters or no folder\n");
        return 2;
    }
    if (!quobe::bench::WriteTestBookHtml(folder + "/html", chapters)) {
        std::fprintf(stderr, "make_test_book: could not write the HTML book\n");
        return 1;
    }
    if (!WriteTestBookProject(folder + "/Test Book.quobe", chapters)) {
        std::fprintf(stderr, "make_test_book: could not write the project\n");
        return 1;
    }
    return 0;
}
