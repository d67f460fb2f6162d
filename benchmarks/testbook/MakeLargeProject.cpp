// Writes a large project of short sections: make_large_project PATH [SECTIONS] [counts], 20,000
// sections in folders of 100 by default. With "counts" every section's record carries its counts, as
// the editor saves them; without, none does, as after an import.

#include "testbook/TestBook.h"

#include "project/qbProject.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool WriteLargeProject(const wxString& path, int sections, bool storeCounts)
{
    return quobe::bench::WriteNewProject(path, [sections, storeCounts](qbProject& project) {
        auto make = [&project](const wxString& type, tsDocument* parent, const wxString& title) {
            return quobe::bench::AddNewDocument(project, type, parent, title);
        };
        const int made = quobe::bench::MakeManySections(project, sections, 100, storeCounts, make);
        std::printf("%d sections%s\n", made, storeCounts ? ", counts stored" : "");
        return made == sections;
    });
}

} // namespace

int main(int argc, char** argv)
{
    // Opening a project takes the toolkit's windowing side, which needs a display.
    wxApp::SetInstance(new wxApp);
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk() || argc < 2) {
        std::fprintf(stderr, "usage: make_large_project PATH [SECTIONS] [counts]\n");
        return 2;
    }
    wxInitAllImageHandlers();
    const int sections = argc > 2 ? std::atoi(argv[2]) : 20000;
    const bool storeCounts = argc > 3 && std::strcmp(argv[3], "counts") == 0;
    const wxString path = wxString::FromUTF8(argv[1]);
    if (sections < 1) {
        std::fprintf(stderr, "make_large_project: no sections\n");
        return 2;
    }
    if (!wxFileName::Mkdir(wxFileName(path).GetPath(), 0755, wxPATH_MKDIR_FULL) ||
        !WriteLargeProject(path, sections, storeCounts)) {
        std::fprintf(stderr, "make_large_project: could not write the project\n");
        return 1;
    }
    return 0;
}
