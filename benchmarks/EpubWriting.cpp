// Writing and zipping a prepared book folder of 200 XHTML pages of about 5,000 words each and 20
// pictures: the generated pages, navigation files, package document, copies and the zip. This is
// the floor under a whole Epub build's time.
#include "build/EpubText.h"
#include "build/ebEpubGenerator.h"

#include <benchmark/benchmark.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <vector>

namespace {

const int kPages = 200;
const int kWordsPerPage = 5000;
const int kPictures = 20;

// Writes the project folder that the generator later reads and returns its root, which the caller
// has to delete. The fixed seed makes the text and picture bytes the same in every run.
wxString MakeFolder()
{
    const wxString root = wxFileName::CreateTempFileName("quobe-bench-");
    // CreateTempFileName leaves an empty file under the name it picked, which has to go before a
    // folder can take that name.
    wxRemoveFile(root);
    wxFileName::Mkdir(root + "/project/images", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    static const char* const kWords[] = {"garden", "path", "stone", "rose", "walked", "the", "and", "quiet"};
    ebEpubOptions options;
    options.m_epubVersion = "3";
    unsigned seed = 1;
    for (int page = 1; page <= kPages; ++page) {
        wxString text;
        WriteXHTMLHead(text, wxString::Format("Chapter %d", page), "styles.css", 0, &options, nullptr,
                       nullptr);
        text << "<body>\n<h1>Chapter " << page << "</h1>\n<p>";
        for (int word = 0; word < kWordsPerPage; ++word) {
            // The unsigned product is meant to wrap. The low bits of such a generator repeat after
            // short cycles, so the word is picked from bit 16 upwards.
            seed = seed * 1103515245u + 12345u;
            // Words 99, 199 and so on close a paragraph and open the next. The last, 4999, does so
            // too, and the "end." after the loop fills the paragraph it opened.
            text << kWords[(seed >> 16) % 8] << (word % 100 == 99 ? ".</p>\n<p>" : " ");
        }
        text << "end.</p>\n</body>\n</html>\n";
        WriteEpubTextFile(root + wxString::Format("/project/chapter%d.xhtml", page), text, "UTF-8");
    }
    for (int picture = 1; picture <= kPictures; ++picture) {
        // Already compressed data, as pictures are: the zip cannot shrink it.
        std::string bytes(100 * 1024, '\0');
        for (char& byte : bytes) {
            seed = seed * 1103515245u + 12345u;
            byte = static_cast<char>(seed >> 16);
        }
        WriteEpubBytes(root + wxString::Format("/project/images/picture%d.jpg", picture), bytes);
    }
    return root;
}

void BM_WriteAndZipPreparedBook(benchmark::State& state)
{
    // BENCHMARK_MAIN does not start wxWidgets, so it is started here and stays up until the folder
    // has been removed.
    wxInitializer initializer;
    const wxString root = MakeFolder();
    // The folder is made once, outside the timing. Each pass times filling in the options and file
    // list as well as Generate.
    for (auto _ : state) {
        ebEpubGenerator generator;
        generator.m_options.m_epubVersion = "3";
        generator.m_options.m_generateCSS = true;
        ebFileLocations& locations = generator.m_fileLocations;
        locations.m_projectFolder = root + "/project";
        locations.m_workingFolder = root + "/build";
        locations.m_epubFilename = root + "/book.epub";
        locations.m_cssFilename = "styles.css";
        locations.m_coverImageFilename = "images/picture1.jpg";
        for (int page = 1; page <= kPages; ++page) {
            ebHtmlFile file(wxString::Format("chapter%d.xhtml", page));
            file.m_title = wxString::Format("Chapter %d", page);
            locations.AddHtmlFile(file);
        }
        // Picture 1 is already given as the cover, so the list starts at 2 and adds 19 pictures.
        for (int picture = 2; picture <= kPictures; ++picture)
            locations.AddHtmlFile(ebHtmlFile(wxString::Format("images/picture%d.jpg", picture)));
        if (!generator.Generate())
            state.SkipWithError(generator.GetMessages().utf8_str());
    }
    state.counters["pages"] = kPages;
    wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK(BM_WriteAndZipPreparedBook)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
