#pragma once

// Where a PDF prints its words, as pdftotext -bbox reports them: for tests that check a
// document's things were put where they were placed, not only that they are there.

#include <map>
#include <regex>
#include <string>

namespace quobe::test {

struct PdfWordBox
{
    int page = 0;
    // Points from the page's top left corner.
    double left = 0;
    double top = 0;
};

// The first place each word is printed, from the XHTML that pdftotext -bbox writes.
inline std::map<std::string, PdfWordBox> PdfWordBoxes(const std::string& bboxHtml)
{
    std::map<std::string, PdfWordBox> words;
    static const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
    // Pages count from 1; nothing comes before the first.
    int pageNumber = 0;
    size_t start = 0;
    for (;;) {
        const size_t next = bboxHtml.find("<page ", start);
        const std::string part = bboxHtml.substr(start, (next == std::string::npos ? bboxHtml.size() : next) - start);
        for (std::sregex_iterator it(part.begin(), part.end(), word), done; it != done; ++it)
            words.emplace((*it)[3].str(), PdfWordBox{pageNumber, std::stod((*it)[1].str()), std::stod((*it)[2].str())});
        if (next == std::string::npos)
            break;
        ++pageNumber;
        start = next + 6;
    }
    return words;
}

} // namespace quobe::test
