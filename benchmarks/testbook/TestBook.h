#pragma once

// A large, deterministic book for measuring the build: chapters of varied English prose with
// accented names, curly quotes, dashes and ellipses, emphasis, footnotes, tables, lists and
// pictures, made through the program's own project classes; and the same text as plain HTML
// files, for comparing with other tools.

#include <wx/string.h>

#include <functional>

class qbProject;
class qbTextSectionScrap;
class tsDocument;

namespace quobe::bench {

struct TestBookCounts
{
    long words = 0;
    int chapters = 0;
    int subheadings = 0;
    int paragraphs = 0;
    int footnotes = 0;
    int tables = 0;
    int lists = 0;
    int pictures = 0;
};

// Adds the chapters as book sections of the project's Content folder (made when missing), and
// the book's metadata. The same chapter count and seed always give the same book.
// A project with storage makes its sections through makeSection (given the title, it answers a new
// section of the Content folder, or null to stop); without it they are made in memory.
TestBookCounts MakeTestBook(qbProject& project, int chapters, unsigned seed = 1,
                            const std::function<qbTextSectionScrap*(const wxString&)>& makeSection = nullptr);

// A project of many short sections (a heading and a few paragraphs each), in folders of
// sectionsPerFolder under the Content folder, as a large project that is mostly left closed. With
// storeCounts each section's record carries its word and character counts, as one the editor
// saved does; without, the record has none, as after an import. makeDocument, given the type name
// ("text-section-document" or "html-folder-document"), the parent and the title, answers a new
// document of the project, or null to stop. The number of sections made is returned.
int MakeManySections(qbProject& project, int sections, int sectionsPerFolder, bool storeCounts,
                     const std::function<tsDocument*(const wxString&, tsDocument*, const wxString&)>& makeDocument);

// Writes a new project file at the path (replacing one there) through the project manager, as the
// program makes one: fill adds the documents, then the project is saved and closed. False when a
// step fails or fill answers false.
bool WriteNewProject(const wxString& path, const std::function<bool(qbProject&)>& fill);

// A new document of the type under the parent, stored once as the program stores a new one; null
// when it cannot be made.
tsDocument* AddNewDocument(qbProject& project, const wxString& type, tsDocument* parent, const wxString& title);

// Writes the book as HTML into the folder: "chapter-0001.html", ..., an "index.html" that links
// them in order, and the six pictures. False when a file cannot be written.
bool WriteTestBookHtml(const wxString& folder, int chapters, unsigned seed = 1);

} // namespace quobe::bench
