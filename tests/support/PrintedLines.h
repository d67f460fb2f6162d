#pragma once

// The upright lines a printed page shows, from a picture of it (pdftoppm's PNG): for tests that
// check a frame was printed with its height, where pdftotext only says where its words are.

#include <wx/image.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace quobe::test {

// The length in pixels of every run of dark pixels down one column that is at least `least` long,
// longest first. A frame's border gives two, its left and right sides; letters give none that long.
inline std::vector<int> UprightLineLengths(const wxImage& page, int least)
{
    std::vector<int> lengths;
    if (!page.IsOk())
        return lengths;
    const auto dark = [&page](int x, int y) {
        return page.GetRed(x, y) + page.GetGreen(x, y) + page.GetBlue(x, y) < 3 * 160;
    };
    for (int x = 0; x < page.GetWidth(); ++x) {
        int run = 0;
        for (int y = 0; y <= page.GetHeight(); ++y) {
            if (y < page.GetHeight() && dark(x, y)) {
                ++run;
                continue;
            }
            if (run >= least)
                lengths.push_back(run);
            run = 0;
        }
    }
    std::sort(lengths.begin(), lengths.end(), std::greater<int>());
    return lengths;
}

} // namespace quobe::test
