/*
 * Checks how text files are examined, loaded, converted and searched for a doctype, using real
 * files with exact bytes. Each test writes its cases one after another to the same name in a
 * temporary folder, calls the function and compares the result. Encoding detection reads the
 * declared name, whereas guessing and the UTF-8 checks look at marks and content. Where a log is
 * captured, it begins after the file is written, so it holds messages from the function under test
 * alone.
 */
#include "foundation/TextFiles.h"
#include "support/TestSupport.h"
#include "tests/foundation/StreamTestSupport.h"

#include <gtest/gtest.h>
#include <wx/dir.h>

using quobe::test::Ascii;
using quobe::test::CapturedLog;
using quobe::test::operator+;
using quobe::test::ReadBytes;
using quobe::test::TempDir;
using quobe::test::WriteBytes;
using Bytes = std::vector<unsigned char>;

namespace {

// Widens each character to two bytes with the low byte first. This is correct for ASCII input
// only; Utf16BE is the same with the bytes swapped.
Bytes Utf16LE(const std::string& ascii)
{
    Bytes bytes;
    for (char c : ascii) {
        bytes.push_back(static_cast<unsigned char>(c));
        bytes.push_back(0);
    }
    return bytes;
}

Bytes Utf16BE(const std::string& ascii)
{
    Bytes bytes;
    for (char c : ascii) {
        bytes.push_back(0);
        bytes.push_back(static_cast<unsigned char>(c));
    }
    return bytes;
}

const Bytes kUtf8Bom = {0xEF, 0xBB, 0xBF};
const Bytes kUtf16LEBom = {0xFF, 0xFE};
const Bytes kUtf16BEBom = {0xFE, 0xFF};

// A file per case in a folder of its own.
struct FileCase
{
    const char* name;
    Bytes content;
};

// Needed for expected text beyond ASCII, because a plain literal would be converted with the
// encoding of the current locale.
wxString U(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

} // namespace

TEST(TextFiles, DetectEncodingFromTheDeclaration)
{
    struct Case
    {
        const char* name;
        Bytes content;
        wxString encoding;
    };
    // The bytes after the declaration are UTF-8 although it names Latin-1. The expected answer is
    // the declared name, so content does not overrule it.
    const Bytes xmlLatin1 = Ascii("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<p>caf\xC3\xA9</p>");
    // "encoding=" is looked for before "charset=", with no space allowed before the equals sign.
    // Leading quotes and spaces are skipped and the value then runs to the next quote, semicolon,
    // line end or similar. That is why an empty quoted value picks up "charset=x". Nothing beyond
    // the first 1000 bytes counts.
    const Case cases[] = {
        {"utf-8 bytes, declaration decides", xmlLatin1, "ISO-8859-1"},
        {"html meta charset",
         Ascii("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"),
         "utf-8"},
        {"quoted value keeps its case", Ascii("<?xml version='1.0' encoding='UTF-8'?>"), "UTF-8"},
        {"windows code page", Ascii("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n\x93x\x94"),
         "windows-1252"},
        {"spaces around the equals sign", Ascii("<meta charset = \"utf-8\">"), ""},
        {"encoding wins over an earlier charset", Ascii("charset=latin1 ... encoding=koi8-r"), "koi8-r"},
        {"first occurrence, even in a comment", Ascii("<!-- encoding=\"big5\" -->\n<?xml encoding=\"x\"?>"),
         "big5"},
        {"value ends at a semicolon", Ascii("content=\"text/plain;charset=us-ascii;format=flowed\""),
         "us-ascii"},
        {"value ends at a line end", Ascii("charset=koi8-u\nnext line"), "koi8-u"},
        {"value at the end of the file", Ascii("charset=utf-8"), "utf-8"},
        {"leading quotes and spaces skipped", Ascii("encoding= \"' latin2'"), "latin2"},
        {"empty value", Ascii("charset=;encoding"), ""},
        {"an empty quoted value takes what follows", Ascii("encoding=\"\" charset=x"), "charset=x"},
        {"beyond the first 1000 bytes", Bytes(1000, ' ') + Ascii("encoding=\"utf-8\""), ""},
        {"no declaration", Ascii("just some text\r\n"), ""},
        {"empty file", {}, ""},
        {"utf-8 byte-order mark", kUtf8Bom + Ascii("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), "utf-8"},
        {"utf-16 little-endian with mark",
         kUtf16LEBom + Utf16LE("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"), "UTF-16"},
        {"utf-16 little-endian without mark", Utf16LE("<?xml version=\"1.0\" encoding=\"utf-16le\"?>"),
         "utf-16le"},
        {"utf-16 little-endian, odd length", Utf16LE("<x charset=abc") + Bytes{'d'}, "abcd"},
        // "UTF-16" is the platform's byte order: big-endian text decodes as nonsense.
        {"utf-16 big-endian with mark", kUtf16BEBom + Utf16BE("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"),
         ""},
        {"utf-16 big-endian without mark", Utf16BE("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"), ""},
        {"binary", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0xC3, 0x28, 0xED, 0xA0, 0x80, 0, 0, 0x80}, ""},
        {"invalid utf-8 before the declaration", Ascii("\xC3\x28\xFF charset=\"x-mac\""), "x-mac"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString file = dir.File("detect.txt");
        // Stops if the file could not be written, as the function would otherwise read the
        // previous case's content.
        ASSERT_TRUE(WriteBytes(file, c.content));
        CapturedLog log;
        EXPECT_EQ(DetectTextFileEncoding(file), c.encoding);
        EXPECT_TRUE(log.Entries().empty());
    }
    // A missing file gives the same empty answer as a file without a declaration, so callers can't
    // tell the two apart.
    EXPECT_EQ(DetectTextFileEncoding(dir.File("missing.txt")), "");
}

TEST(TextFiles, GuessEncodingFromMarksAndContent)
{
    struct Case
    {
        const char* name;
        Bytes content;
        wxString encoding;
    };
    // A mark decides at once, even if invalid bytes follow. Otherwise valid UTF-8 gives "UTF-8"
    // and other content gives "ISO8859-2", whatever code page it came from. UTF-16 without a mark
    // passes as UTF-8, because its NUL bytes are valid there.
    const Case cases[] = {
        {"utf-8 mark", kUtf8Bom + Ascii("\xFF\xFF not really utf-8 after it"), "UTF-8"},
        {"utf-16 little-endian mark", kUtf16LEBom + Utf16LE("text"), "UTF-16"},
        {"utf-16 big-endian mark", kUtf16BEBom + Utf16BE("text"), "UTF-16"},
        {"ascii", Ascii("plain text\nsecond line\n"), "UTF-8"},
        {"utf-8 without mark", Ascii("na\xC3\xAFve caf\xC3\xA9\n"), "UTF-8"},
        {"latin-1 accented letters", Ascii("na\xEFve caf\xE9\n"), "ISO8859-2"},
        {"windows-1252 quotes", Ascii("\x93quoted\x94 and \x80 sign\n"), "ISO8859-2"},
        {"utf-16 without mark reads as utf-8", Utf16LE("text"), "UTF-8"},
        {"short invalid utf-8", Ascii("\xC3\x28"), "UTF-8"},
        {"empty", {}, "UTF-8"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString file = dir.File("guess.txt");
        ASSERT_TRUE(WriteBytes(file, c.content));
        CapturedLog log;
        EXPECT_EQ(GuessTextFileEncoding(file), c.encoding);
        EXPECT_TRUE(log.Entries().empty());
    }
    // Here empty text means that the file could not be read; an empty file gives "UTF-8".
    EXPECT_EQ(GuessTextFileEncoding(dir.File("missing.txt")), "");
}

TEST(TextFiles, Utf8Checks)
{
    struct Case
    {
        const char* name;
        Bytes content;
        bool utf8;
        bool mark;
    };
    // Files shorter than five bytes count as UTF-8 whatever they hold: four FF bytes pass, while
    // the five bytes "ab", C3, 28, "z" fail. A mark is accepted only in full and at the very
    // start.
    const Case cases[] = {
        {"mark then invalid bytes", kUtf8Bom + Ascii("\xFF\xFE\xFD\xFC\xFB"), true, true},
        {"mark alone", kUtf8Bom, true, true},
        {"valid multi-byte", Ascii("\xE2\x82\xAC 5, caf\xC3\xA9"), true, false},
        {"three invalid bytes", Ascii("\xC3\x28\xFF"), true, false},
        {"four invalid bytes", Ascii("\xFF\xFF\xFF\xFF"), true, false},
        {"five bytes, invalid", Ascii("ab\xC3\x28z"), false, false},
        {"latin-1", Ascii("caf\xE9 au lait"), false, false},
        {"truncated sequence at the end", Ascii("abcdef\xE2\x82"), false, false},
        {"first two bytes of the mark", Ascii("\xEF\xBB"), true, false},
        {"mark later in the file", Ascii("x") + kUtf8Bom, true, false},
        {"empty", {}, true, false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString file = dir.File("check.txt");
        ASSERT_TRUE(WriteBytes(file, c.content));
        CapturedLog log;
        EXPECT_EQ(IsUtf8TextFile(file), c.utf8);
        EXPECT_EQ(HasUtf8ByteOrderMark(file), c.mark);
        EXPECT_TRUE(log.Entries().empty());
    }
    // Missing files answer false to both questions and must not log anything, so asking about a
    // file that may not exist stays silent.
    CapturedLog log;
    EXPECT_FALSE(IsUtf8TextFile(dir.File("missing.txt")));
    EXPECT_FALSE(HasUtf8ByteOrderMark(dir.File("missing.txt")));
    EXPECT_TRUE(log.Entries().empty());
}

TEST(TextFiles, LoadLinesInAnEncoding)
{
    // The cases hold references to these converters, so they are declared first and outlive the
    // table.
    wxCSConv windows1252("windows-1252");
    wxCSConv latin1("ISO8859-1");
    wxMBConvUTF16LE utf16le;
    wxMBConvUTF16BE utf16be;
    // Each automatic converter remembers the first mark it sees.
    wxConvAuto automatic1, automatic2, automatic3;
    struct Case
    {
        const char* name;
        Bytes content;
        const wxMBConv& conv;
        wxString text;
    };
    // CR, LF and CRLF all become "\n", and a last line without an end gains one. An empty file has
    // no lines and stays empty.
    const Case cases[] = {
        {"every kind of line end", Ascii("a\rb\r\nc"), wxConvUTF8, "a\nb\nc\n"},
        {"final line end", Ascii("a\n\nb\n"), wxConvUTF8, "a\n\nb\n"},
        {"empty", {}, wxConvUTF8, ""},
        {"utf-8", Ascii("caf\xC3\xA9\n"), wxConvUTF8, U("caf\xC3\xA9\n")},
        {"latin-1", Ascii("caf\xE9\r\n"), latin1, U("caf\xC3\xA9\n")},
        {"windows-1252", Ascii("\x93q\x94 \x80"), windows1252, U("\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x82\xAC\n")},
        {"utf-16 little-endian", Utf16LE("ab\r\ncd"), utf16le, "ab\ncd\n"},
        {"utf-16 big-endian", Utf16BE("ab\ncd"), utf16be, "ab\ncd\n"},
        {"utf-16 little-endian, mark read automatically", kUtf16LEBom + Utf16LE("ab\ncd"), automatic1,
         "ab\ncd\n"},
        {"utf-16 big-endian, mark read automatically", kUtf16BEBom + Utf16BE("ab\ncd"), automatic2,
         "ab\ncd\n"},
        {"utf-8, mark read automatically", kUtf8Bom + Ascii("x\xC3\xA9"), automatic3, U("x\xC3\xA9\n")},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString file = dir.File("lines.txt");
        ASSERT_TRUE(WriteBytes(file, c.content));
        EXPECT_EQ(LoadTextFileLines(file, c.conv), c.text);
    }
}

TEST(TextFiles, LoadLinesFailuresAreLogged)
{
    TempDir dir;
    const wxString file = dir.File("bad.txt");
    // E9 opens a three-byte sequence in UTF-8, but a space follows, so the conversion has to fail.
    ASSERT_TRUE(WriteBytes(file, Ascii("caf\xE9 au lait")));
    {
        // The inner scope ends this capture before the missing file is tried, which keeps the
        // messages of the two failures apart.
        CapturedLog log;
        EXPECT_EQ(LoadTextFileLines(file, wxConvUTF8), "");
        // Must stop here if nothing was logged, because the next check reads the first entry.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].text, wxString::Format("Failed to convert file \"%s\" to Unicode.", file));
    }
    CapturedLog log;
    EXPECT_EQ(LoadTextFileLines(dir.File("missing.txt"), wxConvUTF8), "");
    // Only the presence of a message is checked here, not its wording.
    EXPECT_FALSE(log.Entries().empty());
}

TEST(TextFiles, ConvertEncodingRewritesWithCrLf)
{
    wxCSConv latin1("ISO8859-1");
    wxMBConvUTF16LE utf16;
    struct Case
    {
        const char* name;
        Bytes content;
        const wxMBConv& from;
        const wxMBConv& to;
        Bytes result;
    };
    // Line ends are written as CRLF whatever they were before. In the second row "\r\n\r" holds
    // two ends, CRLF and a lone CR, so an empty line stands before the "x". The added line end is
    // also encoded, as the UTF-16 row shows.
    const Case cases[] = {
        {"latin-1 to utf-8", Ascii("caf\xE9\nna\xEFve"), latin1, wxConvUTF8,
         Ascii("caf\xC3\xA9\r\nna\xC3\xAFve\r\n")},
        {"utf-8 to latin-1", Ascii("caf\xC3\xA9\r\n\rx"), wxConvUTF8, latin1, Ascii("caf\xE9\r\n\r\nx\r\n")},
        {"utf-8 to utf-16", Ascii("ab\ncd"), wxConvUTF8, utf16, Utf16LE("ab\r\ncd\r\n")},
        {"empty stays empty", {}, wxConvUTF8, latin1, {}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString file = dir.File("convert.txt");
        ASSERT_TRUE(WriteBytes(file, c.content));
        EXPECT_TRUE(ConvertTextFileEncoding(file, c.from, c.to));
        EXPECT_EQ(ReadBytes(file), c.result);
    }
    // One file left in the folder means that the conversions removed any helper files they may
    // have made.
    wxArrayString left;
    wxDir::GetAllFiles(dir.Path(), &left);
    EXPECT_EQ(left.size(), 1u);
}

TEST(TextFiles, ConvertEncodingFailuresLeaveTheFileAlone)
{
    wxCSConv latin1("ISO8859-1");
    struct Case
    {
        const char* name;
        Bytes content;
        const wxMBConv& from;
        const wxMBConv& to;
    };
    // The two rows fail at different stages: the first while reading the source, the second while
    // encoding the euro sign, which Latin-1 does not have.
    const Case cases[] = {
        {"source does not convert", Ascii("caf\xE9 au lait"), wxConvUTF8, latin1},
        {"target can't hold a character", Ascii("5 \xE2\x82\xAC\n"), wxConvUTF8, latin1},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString file = dir.File("convert.txt");
        ASSERT_TRUE(WriteBytes(file, c.content));
        // Keeps the expected error messages out of the test output for as long as this object
        // lives.
        wxLogNull quiet;
        EXPECT_FALSE(ConvertTextFileEncoding(file, c.from, c.to));
        // Compares the raw bytes, so even a changed line end would count as damage to the
        // original.
        EXPECT_EQ(ReadBytes(file), c.content);
    }
    wxLogNull quiet;
    EXPECT_FALSE(ConvertTextFileEncoding(dir.File("missing.txt"), wxConvUTF8, latin1));
    // A failed conversion must not leave a new, empty file under the missing name.
    EXPECT_FALSE(wxFileExists(dir.File("missing.txt")));
}

TEST(TextFiles, ReadDoctype)
{
    struct Case
    {
        const char* name;
        Bytes content;
        wxString doctype;
    };
    // Serves both as input and as the expected result, so the declaration has to come back
    // character for character.
    const char* xhtml = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
                        "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">";
    // The text runs from "<!DOCTYPE", in capitals, to the first ">", even when that belongs to an
    // internal subset. If there is none, one is added: "<!DOCTYPE html" becomes "<!DOCTYPE html>".
    // Bytes that are not valid UTF-8 are read as Latin-1, so E9 gives an accented e.
    const Case cases[] = {
        {"xhtml", Ascii(std::string("<?xml version=\"1.0\"?>\n") + xhtml + "\n<html/>"), xhtml},
        {"internal subset stops at the first >",
         Ascii("<?xml version=\"1.0\"?>\n<!DOCTYPE note [<!ELEMENT note (#PCDATA)>]>\n<note/>"),
         "<!DOCTYPE note [<!ELEMENT note (#PCDATA)>"},
        {"no closing >", Ascii("<!DOCTYPE html"), "<!DOCTYPE html>"},
        {"case matters", Ascii("<!doctype html>\n<html/>"), ""},
        {"none", Ascii("<?xml version=\"1.0\"?>\n<root/>"), ""},
        {"beyond the first 1000 bytes", Bytes(1000, '\n') + Ascii("<!DOCTYPE html>"), ""},
        {"utf-16 little-endian",
         kUtf16LEBom + Utf16LE("<?xml version=\"1.0\"?><!DOCTYPE book SYSTEM \"b.dtd\"><b/>"),
         "<!DOCTYPE book SYSTEM \"b.dtd\">"},
        {"latin-1 in the declaration", Ascii("<!DOCTYPE x SYSTEM \"caf\xE9.dtd\">"),
         U("<!DOCTYPE x SYSTEM \"caf\xC3\xA9.dtd\">")},
        {"binary", Bytes{0x00, 0xFF, 0x3C, 0x21}, ""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString file = dir.File("doc.xml");
        ASSERT_TRUE(WriteBytes(file, c.content));
        EXPECT_EQ(ReadDoctypeDeclaration(file), c.doctype);
    }
    EXPECT_EQ(ReadDoctypeDeclaration(dir.File("missing.xml")), "");
}
