#pragma once

// A large, deterministic book for measuring the build: chapters of varied English prose with
// accented names, curly quotes, dashes and ellipses, emphasis, footnotes, tables, lists and
// pictures, made through the program's own project classes; and the same text as plain HTML
// files, for comparing with other tools.

#include <wx/string.h>

#include <functional>

class qbProject;
class qbTextSectionScrap;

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

// Writes the book as HTML into the folder: "chapter-0001.html", ..., an "index.html" that links
// them in order, and the six pictures. False when a file cannot be written.
bool WriteTestBookHtml(const wxString& folder, int chapters, unsigned seed = 1);

} // namespace quobe::bench
