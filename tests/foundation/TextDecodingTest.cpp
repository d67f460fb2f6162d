/*
 * Checks that bytes of unknown quality turn into text without failing, and that a charset name can
 * be found in markup. Damaged parts become U+FFFD while the readable text around them survives.
 * For named charsets, a byte-order mark takes precedence over the label, and an unknown or empty
 * label is read as UTF-8.
 */
#include "foundation/TextDecoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

wxString Decode(const std::string& bytes, const wxString& charset = wxString())
{
    // Passing the size lets the input contain NUL bytes, which the UTF-16 cases need.
    return DecodeTextBytes(bytes.data(), bytes.size(), charset);
}

const wxUniChar kBad(0xFFFD);

TEST(TextDecodingTest, ReplacesEachMalformedPartOfUTF8)
{
    struct Case
    {
        std::string bytes;
        wxString text;
    };
    const wxString bad(kBad);
    // The number of marks follows the bytes. A cut-off but valid start such as E2 82 gives one; an
    // overlong form, a surrogate or a value above U+10FFFF gives one for each byte. NUL is
    // replaced too. Some literals are split because a hex escape would otherwise swallow a
    // following "b".
    for (const Case& c : {Case{"plain", "plain"}, Case{"caf\xC3\xA9", wxString::FromUTF8("caf\xC3\xA9")},
                          Case{"a\x80" "b", "a" + bad + "b"}, Case{"\xC3", bad},
                          Case{"\xE2\x82", bad}, Case{"\xE2\x82" "x", bad + "x"},
                          Case{"\xC0\xAF", bad + bad}, Case{"\xED\xA0\x80", bad + bad + bad},
                          Case{"\xF4\x90\x80\x80", bad + bad + bad + bad}, Case{"\xFF\xFE", bad + bad},
                          Case{std::string("a\0b", 3), "a" + bad + "b"},
                          Case{"\xF0\x9F\x98\x80", wxString(wxUniChar(0x1F600))}}) {
        EXPECT_EQ(DecodeUTF8Lenient(c.bytes.data(), c.bytes.size()), c.text) << c.bytes;
    }
}

TEST(TextDecodingTest, NamedCharsetsAndByteOrderMarks)
{
    EXPECT_EQ(Decode("caf\xE9", "ISO-8859-1"), wxString::FromUTF8("caf\xC3\xA9"));
    // Browsers read the Latin-1 label as Windows-1252: 0x93 and 0x94 are quotation marks.
    EXPECT_EQ(Decode("\x93q\x94", "iso-8859-1"), wxString::FromUTF8("\xE2\x80\x9Cq\xE2\x80\x9D"));
    EXPECT_EQ(Decode("\xEF\xBB\xBFhi", "ISO-8859-1"), "hi");
    EXPECT_EQ(Decode(std::string("\xFF\xFEh\0i\0", 6)), "hi");
    EXPECT_EQ(Decode(std::string("\xFE\xFF\0h\0i", 6), "UTF-8"), "hi");
    // The third byte has no partner, so the incomplete unit becomes one mark after the "h".
    EXPECT_EQ(Decode(std::string("h\0i", 3), "UTF-16LE"), wxString("h") + kBad);
    // The bytes 00 D8 form the unit 0xD800, half of a surrogate pair. Without its other half it is
    // replaced, and decoding goes on with the "x".
    EXPECT_EQ(Decode(std::string("\0\xD8x\0", 4), "UTF-16LE"), wxString(kBad) + "x");
    EXPECT_EQ(Decode("caf\xE9", "no-such-charset"), "caf" + wxString(kBad));
    EXPECT_EQ(Decode("caf\xC3\xA9", ""), wxString::FromUTF8("caf\xC3\xA9"));
}

TEST(TextDecodingTest, FindsTheDeclaredCharset)
{
    struct Case
    {
        std::string text;
        const char* charset;
    };
    // Declared names come back in lower case, while a byte-order mark yields "UTF-8". The last row
    // shows that a declaration behind 2000 spaces is not found.
    for (const Case& c : {Case{"<meta charset=\"utf-8\">", "utf-8"},
                          Case{"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">",
                               "windows-1252"},
                          Case{"<?xml version=\"1.0\" encoding='ISO-8859-1'?>", "iso-8859-1"},
                          Case{"\xEF\xBB\xBF<html>", "UTF-8"}, Case{"<html><p>charset is a word</p>", ""},
                          Case{std::string(2000, ' ') + "<meta charset=utf-8>", ""}}) {
        EXPECT_EQ(FindDeclaredCharset(c.text.data(), c.text.size()), c.charset) << c.text;
    }
}

} // namespace
