// An information page of the resource archive made ready for its dialog: the colours, the links
// into the archive and the extra text a caller adds.
#include "app/AppHelp.h"

#include <gtest/gtest.h>

namespace {

TEST(InfoPage, ColoursArchiveLinksAndExtraTextGoInPlace)
{
    const struct
    {
        const wxChar* page;
        const wxChar* extra;
        const wxChar* expected;
    } rows[] = {
        {wxS("<body bgcolor=\"$BGCOLOR$\" text=\"$TEXTCOLOR$\"><font color=\"$TEXTCOLOR$\">x</font></body>"),
         wxS(""), wxS("<body bgcolor=\"#FFFFFF\" text=\"#000000\"><font color=\"#000000\">x</font></body>")},
        // Only a quoted reference is a link into the archive.
        {wxS("<img src=\"quobe.bin#zip:Resources/a.png\"> quobe.bin#zip:plain"), wxS(""),
         wxS("<img src=\"file:///app/quobe.bin#zip:Resources/a.png\"> quobe.bin#zip:plain")},
        {wxS("<html><body><p>Done.</p></body></html>"), wxS("<p>3 files.</p>"),
         wxS("<html><body><p>Done.</p><p>3 files.</p></body></html>")},
        {wxS("<HTML><BODY><P>Done.</P></BODY></HTML>"), wxS("<p>more</p>"),
         wxS("<HTML><BODY><P>Done.</P><p>more</p></BODY></HTML>")},
        {wxS("<p>No body at all.</p>"), wxS("<p>more</p>"), wxS("<p>No body at all.</p><p>more</p>")},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(qbPrepareInfoPage(row.page, wxS("#FFFFFF"), wxS("#000000"), wxS("file:///app/quobe.bin"), row.extra),
                  row.expected);
    }
}

} // namespace
