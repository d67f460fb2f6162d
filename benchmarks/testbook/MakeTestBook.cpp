// Writes the test book as HTML: make_test_book FOLDER [CHAPTERS], 200 chapters by default.

#include "testbook/TestBook.h"

#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (!initializer.IsOk() || argc < 2) {
        std::fprintf(stderr, "usage: make_test_book FOLDER [CHAPTERS]\n");
        return 2;
    }
    wxInitAllImageHandlers();
    const int chapters = argc > 2 ? std::atoi(argv[2]) : 200;
    if (chapters < 1 || !quobe::bench::WriteTestBookHtml(wxString::FromUTF8(argv[1]), chapters)) {
        std::fprintf(stderr, "make_test_book: could not write the book\n");
        return 1;
    }
    return 0;
}
