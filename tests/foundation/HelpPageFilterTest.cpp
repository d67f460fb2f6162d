/*
 * Checks the stored form of help pages, a four-byte signature followed by a zlib stream of UTF-8
 * text, and the HTML filter that reads it. Pages are encoded to a byte vector and decoded again
 * through a memory stream, so no disk file is involved. Damaged variants are made by altering the
 * bytes of a good page. The filter is tested separately for the locations it claims and the text
 * it returns.
 */
#include "foundation/HelpPageFilter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filesys.h>
#include <wx/mstream.h>
#include <wx/zstream.h>

#include <string>
#include <vector>

using quobe::test::Ascii;
using quobe::test::operator+;

namespace {

bool Decode(const std::vector<unsigned char>& bytes, wxString& html)
{
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    return DecodeHelpPage(stream, html);
}

// The accented letter takes two bytes in UTF-8, so a mix-up of encodings would show in the round
// trip.
const wxString kPage =
    wxString::FromUTF8("<html><body><h1>Caf\xC3\xA9</h1><p>Fonts &amp; styles</p></body></html>");

TEST(HelpPageFilterTest, PagesSurviveTheRoundTrip)
{
    // An empty page must decode successfully, not count as broken. The long run of one letter
    // expands to far more text than its compressed bytes.
    const wxString pages[] = {kPage, wxString(), wxString('x', 200000)};
    for (const wxString& page : pages) {
        const std::vector<unsigned char> bytes = EncodeHelpPage(page);
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "QHTE");
        // The old text must be replaced, not added to, even when the page is empty.
        wxString decoded = "stale";
        ASSERT_TRUE(Decode(bytes, decoded)) << page.length();
        EXPECT_EQ(decoded, page);
    }
}

TEST(HelpPageFilterTest, BrokenPagesAreRefused)
{
    const std::vector<unsigned char> good = EncodeHelpPage(kPage);
    // A zlib stream ends in a four-byte checksum, so losing six bytes also cuts into the
    // compressed data.
    std::vector<unsigned char> truncated(good.begin(), good.end() - 6);
    std::vector<unsigned char> damaged = good;
    // Bytes 0 to 3 are the signature and 4 and 5 the zlib header, so these changes fall in the
    // compressed data.
    damaged[8] ^= 0xFF;
    damaged[9] ^= 0x55;
    std::vector<unsigned char> notUtf8 = EncodeHelpPage(wxString());
    {
        // A valid zlib stream whose text is not UTF-8.
        wxMemoryOutputStream memory;
        memory.Write("QHTE", 4);
        {
            // The inner block matters: destroying the zlib stream writes its last bytes into
            // memory, and the size taken below is complete only after that.
            wxZlibOutputStream zlib(memory, wxZ_DEFAULT_COMPRESSION, wxZLIB_ZLIB);
            // The byte 0xFF cannot occur anywhere in UTF-8, so the text fails although it
            // decompresses well.
            zlib.Write("\xFF\xFE bad", 6);
        }
        notUtf8.resize(memory.GetSize());
        memory.CopyTo(notUtf8.data(), notUtf8.size());
    }
    const struct
    {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty file", {}},
        {"signature only", Ascii("QHTE")},
        {"plain HTML", Ascii("<html><body>plain</body></html>")},
        {"wrong signature", Ascii("QHTX") + std::vector<unsigned char>(good.begin() + 4, good.end())},
        {"truncated stream", truncated},
        {"damaged stream", damaged},
        {"text not UTF-8", notUtf8},
    };
    for (const auto& c : cases) {
        // A refusal must also clear the output, so the caller cannot show text from an earlier
        // page.
        wxString html = "stale";
        EXPECT_FALSE(Decode(c.bytes, html)) << c.name;
        EXPECT_TRUE(html.empty()) << c.name;
    }
}

TEST(HelpPageFilterTest, ClaimsOnlyHteFilesInAnyCase)
{
    wxHtmlFilterHelpPage filter;
    const struct
    {
        const char* location;
        bool claimed;
    } cases[] = {{"help/page.hte", true},
                 {"help/PAGE.HTE", true},
                 {"help/page.htm", false},
                 {"help/hte", false},
                 {"help/page.hte.htm", false}};
    for (const auto& c : cases) {
        // The stream is empty, so the answer can come only from the location. The file object owns
        // the stream and deletes it.
        wxFSFile file(new wxMemoryInputStream("", 0), c.location, "", "", wxDateTime());
        EXPECT_EQ(filter.CanRead(file), c.claimed) << c.location;
    }
}

TEST(HelpPageFilterTest, ReadsAPageFromItsFile)
{
    const std::vector<unsigned char> bytes = EncodeHelpPage(kPage);
    wxHtmlFilterHelpPage filter;
    wxFSFile file(new wxMemoryInputStream(bytes.data(), bytes.size()), "page.hte", "", "", wxDateTime());
    EXPECT_EQ(filter.ReadFile(file), kPage);
    wxFSFile broken(new wxMemoryInputStream("QHTE", 4), "broken.hte", "", "", wxDateTime());
    // ReadFile has no separate error result: a page that cannot be decoded comes back as empty
    // text.
    EXPECT_EQ(filter.ReadFile(broken), "");
}

} // namespace
