/*
 * Checks byte for byte how a shortcut document stores its location, text and tags, and how a
 * target path is read out of a shell link. U32 and Record spell out the expected bytes by hand, so
 * the tests don't lean on the writer they check, while Written and ReadInto pass a document
 * through memory streams. ShellLink and UnicodeShellLink assemble link data the same way, and the
 * damaged links are cut or patched from a valid one at fixed offsets, so a change to the layout
 * there must be carried into those patches.
 */
#include "framework/ShellLinks.h"
#include "framework/tsShortcutDocument.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <string>

using namespace quobe::test;

namespace {

using Bytes = std::string;

// Puts the least significant byte first whatever the machine's own byte order: 0x4C becomes 4C 00
// 00 00.
Bytes U32(wxUint32 value)
{
    Bytes bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A compact string record: name, code 3, value.
Bytes Record(const std::string& name, const std::string& value)
{
    // Both lengths count bytes of UTF-8, not characters, so "Caf\xc3\xa9 notes" is stored with
    // length 11 for its 10 characters. Record("text", "kept") comes to 20 bytes: 4 + 4 for the
    // name, 4 for the code, 4 + 4 for the value.
    return U32(static_cast<wxUint32>(name.size())) + name + U32(3) +
           U32(static_cast<wxUint32>(value.size())) + value;
}

const Bytes kEnd = Record("END", "END");

Bytes Written(tsShortcutDocument& document)
{
    wxMemoryOutputStream out;
    // EXPECT and not ASSERT, because a fatal assertion needs a function returning void. After a
    // failed write the bytes produced so far are still returned and compared.
    EXPECT_TRUE(document.WriteContent(out));
    Bytes bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

bool ReadInto(tsShortcutDocument& document, const Bytes& bytes)
{
    // The stream reads straight from the caller's bytes without copying them, so they have to
    // outlive it.
    wxMemoryInputStream in(bytes.data(), bytes.size());
    return document.ReadContent(in);
}

TEST(ShortcutDocument, ContentIsLocationTextAndTagsInThatOrder)
{
    tsShortcutDocument document(wxT("Tools"));
    EXPECT_EQ(wxT("shortcut-document"), document.GetTypeName());
    EXPECT_EQ(wxT("shortcut"), document.GetIconName());
    EXPECT_TRUE(document.SupportsTags());
    EXPECT_TRUE(document.HasStoredContent());

    document.SetLocation(wxT("bin/tool.exe"));
    document.SetText(wxT("Caf\u00e9 notes"));
    EXPECT_EQ(Record("location", "bin/tool.exe") + Record("text", "Caf\xc3\xa9 notes") +
                  Record("document-tags", "") + kEnd,
              Written(document))
        << "no tags: an empty tag record";

    wxArrayString tags;
    tags.Add(wxT("alpha"));
    tags.Add(wxT("beta"));
    document.SetTags(tags);
    const Bytes withTags = Written(document);
    EXPECT_EQ(Record("location", "bin/tool.exe") + Record("text", "Caf\xc3\xa9 notes") +
                  Record("document-tags", "alpha|beta") + kEnd,
              withTags);

    // Writing the copy out again compares location, text and tags, and their order, in a single
    // check.
    tsShortcutDocument copy;
    ASSERT_TRUE(ReadInto(copy, withTags));
    EXPECT_EQ(withTags, Written(copy));
}

TEST(ShortcutDocument, ReadingTrimsTagsPassesOverStrangersAndStopsAtDamage)
{
    // Each case gives the stored bytes and the state expected afterwards. Names match by exact
    // case, so "Location" leaves the location empty, and the "text" record behind the two
    // strangers is still read. The blank piece in "two ||three" makes no tag, hence 3. Of the
    // truncated length field only three of four bytes are there.
    const struct
    {
        const char* name;
        Bytes bytes;
        const wxChar* location;
        const wxChar* text;
        size_t tags;
    } cases[] = {
        {"tags with spaces", Record("document-tags", " one | two ||three ") + kEnd, wxT(""), wxT(""), 3},
        {"empty tags", Record("document-tags", "") + kEnd, wxT(""), wxT(""), 0},
        {"unknown and differently cased names",
         Record("Location", "x") + Record("colour", "red") + Record("text", "kept") + kEnd, wxT(""),
         wxT("kept"), 0},
        {"truncated after the location", Record("location", "a.txt") + Bytes("\x08\0\0", 3), wxT("a.txt"),
         wxT(""), 0},
        {"a length beyond the data", Record("location", "b.txt") + U32(0x7FFFFFFF) + "text", wxT("b.txt"),
         wxT(""), 0},
        {"empty stream", Bytes(), wxT(""), wxT(""), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tsShortcutDocument document;
        // Damage is no failure: reading still reports success, and what came before the broken
        // record, such as "a.txt", is kept.
        EXPECT_TRUE(ReadInto(document, c.bytes));
        EXPECT_EQ(c.location, document.GetLocation());
        EXPECT_EQ(c.text, document.GetText());
        EXPECT_EQ(c.tags, document.GetTagArray().GetCount());
    }
    tsShortcutDocument trimmed;
    ASSERT_TRUE(ReadInto(trimmed, Record("document-tags", " one | two ") + kEnd));
    EXPECT_EQ(wxT("one"), trimmed.GetTagArray()[0]);
    EXPECT_EQ(wxT("two"), trimmed.GetTagArray()[1]);
}

TEST(ShortcutDocument, FindsInTheLocationFirstThenInTheDescription)
{
    tsShortcutDocument document;
    document.SetLocation(wxT("docs/Manual.pdf"));
    document.SetText(wxT("Read the manual before launching"));
    // Flag 1 ignores case, 0 does not. A result is an offset within the field where the match was
    // found, not a running total: exact "manual" misses "Manual" in the location and is found at 9
    // in the description, with the location's 15 characters not added.
    const struct
    {
        const wxChar* pattern;
        int flags;
        int expected;
    } cases[] = {
        {wxT("MANUAL"), 1, 5},  {wxT("Manual"), 0, 5},  {wxT("manual"), 0, 9},
        {wxT("LAUNCH"), 1, 23}, {wxT("LAUNCH"), 0, -1}, {wxT("nowhere"), 1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, document.FindText(c.pattern, 0, c.flags)) << c.pattern << " " << c.flags;
}

TEST(ShortcutDocument, HtmlLinksTheLocationAndWritesTheDescription)
{
    tsShortcutDocument document(wxT("Site"));
    document.SetLocation(wxT("https://example.org/a?b=1&c=2"));
    document.SetText(wxT("One\nTwo"));
    wxString html;
    {
        wxStringOutputStream out(&html);
        wxTextOutputStream text(out);
        ASSERT_TRUE(document.WriteHtmlBody(text, nullptr, 0));
    }
    EXPECT_TRUE(html.StartsWith(wxT("<h3>Site</h3>"))) << html;
    EXPECT_TRUE(html.Contains(wxT("<a href=\"https://example.org/a?b=1&c=2\" target=\"_new\">"
                                  "https://example.org/a?b=1&c=2</a>\r\n<BR>\r\n")))
        << html;
    EXPECT_TRUE(html.EndsWith(wxT("<P>\r\n"))) << html;

    wxString bare;
    {
        wxStringOutputStream out(&bare);
        wxTextOutputStream text(out);
        document.SetText(wxString());
        // Flag 4 drops the heading, and an empty description leaves out the <BR> line after the
        // link.
        ASSERT_TRUE(document.WriteHtmlBody(text, nullptr, 4));
    }
    EXPECT_EQ(
        wxT("<a href=\"https://example.org/a?b=1&c=2\" target=\"_new\">https://example.org/a?b=1&c=2</a>\r\n"
            "<P>\r\n"),
        bare);
}

TEST(ShortcutDocument, ProgramCreationAsksNothingAndCancellingTheChooserCancels)
{
    // An empty path from the chooser stands for a cancelled dialog. Flag 2 succeeds even with this
    // chooser in place, while flag 0 reports the cancellation and leaves the location empty.
    tsShortcutDocument::SetFileChooser([](wxWindow*, const wxString&, const wxString&, const wxString&,
                                          const wxString&, long) { return wxString(); });
    tsShortcutDocument document;
    EXPECT_TRUE(document.OnNewDocument(nullptr, 2, nullptr));
    EXPECT_FALSE(document.OnNewDocument(nullptr, 0, nullptr));
    EXPECT_TRUE(document.GetLocation().empty());

    tsShortcutDocument::SetFileChooser([](wxWindow*, const wxString& message, const wxString&,
                                          const wxString&, const wxString& wildcard, long) {
        EXPECT_EQ(wxT("Choose an existing file"), message);
        EXPECT_EQ(wxT("All Files (*)|*"), wildcard);
        return wxString(wxT("/elsewhere/tool"));
    });
    ASSERT_TRUE(document.OnNewDocument(nullptr, 0, nullptr));
    EXPECT_EQ(wxT("/elsewhere/tool"), document.GetLocation()) << "no project: kept as chosen";
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(document.IsLoaded());
    // The chooser belongs to the class, so it would otherwise stay in force for tests that run
    // later.
    tsShortcutDocument::SetFileChooser(nullptr);
}

// A shell link made by hand: header, link info with a local base path and a common path suffix.
Bytes ShellLink(const std::string& base, const std::string& suffix, wxUint32 flags = 0x02)
{
    static const unsigned char classId[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                              0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    Bytes header = U32(0x4C) + Bytes(reinterpret_cast<const char*>(classId), 16) + U32(flags);
    header.resize(0x4C, '\0');
    const Bytes volume = U32(0x10) + U32(3) + U32(0) + U32(0x10);
    // Offsets in the link info count from its own start. For base "C:\a.exe" and an empty suffix
    // the volume is at 28, the base at 28 + 16 = 44, the suffix at 44 + 8 + 1 = 53, and the total
    // is 54, with both end zeros counted.
    const wxUint32 headerSize = 0x1C;
    const wxUint32 volumeOffset = headerSize;
    const wxUint32 baseOffset = volumeOffset + static_cast<wxUint32>(volume.size());
    const wxUint32 suffixOffset = baseOffset + static_cast<wxUint32>(base.size()) + 1;
    const wxUint32 total = suffixOffset + static_cast<wxUint32>(suffix.size()) + 1;
    Bytes info = U32(total) + U32(headerSize) + U32(1) + U32(volumeOffset) + U32(baseOffset) + U32(0) +
                 U32(suffixOffset) + volume + base + Bytes(1, '\0') + suffix + Bytes(1, '\0');
    // The list sits between header and info, so with this flag the info starts at 0x50 and not at
    // 0x4C.
    if (flags & 0x01)
        header += Bytes("\x02\0\0\0", 4); // an item id list of two bytes
    return header + info;
}

// The same with the Unicode forms of both paths after the single-byte ones.
Bytes UnicodeShellLink(const std::u16string& base, const std::u16string& suffix)
{
    // The end zero is part of the result, so the sizes taken from it below already include it.
    auto utf16 = [](const std::u16string& text) {
        Bytes bytes;
        for (char16_t unit : text + u'\0')
            bytes += Bytes{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        return bytes;
    };
    Bytes link = ShellLink("?", "?");
    Bytes info = link.substr(0x4C);
    const wxUint32 grownHeader = 0x24;
    // The single-byte part moves back by the two new offsets.
    Bytes rest = info.substr(0x1C);
    // The 20 bytes kept in rest are the volume (16) and two "?" strings of 2 bytes each: base at
    // 36 + 16 = 52, suffix at 54, first Unicode path at 56.
    const wxUint32 baseOffset = grownHeader + 0x10;
    const wxUint32 suffixOffset = baseOffset + 2;
    const wxUint32 unicodeBase = suffixOffset + 2;
    const wxUint32 unicodeSuffix = unicodeBase + static_cast<wxUint32>(utf16(base).size());
    const wxUint32 total = unicodeSuffix + static_cast<wxUint32>(utf16(suffix).size());
    Bytes grown = U32(total) + U32(grownHeader) + U32(1) + U32(grownHeader) + U32(baseOffset) + U32(0) +
                  U32(suffixOffset) + U32(unicodeBase) + U32(unicodeSuffix) + rest + utf16(base) +
                  utf16(suffix);
    return link.substr(0, 0x4C) + grown;
}

TEST(ShellLinks, TheTargetIsTheLocalBasePathAndSuffix)
{
    EXPECT_EQ(wxT("C:\\Tools\\app.exe"), ResolveShellLinkBytes(ShellLink("C:\\Tools\\app.exe", "")));
    EXPECT_EQ(wxT("C:\\Tools\\app.exe"), ResolveShellLinkBytes(ShellLink("C:\\Tools\\", "app.exe")));
    EXPECT_EQ(wxT("D:\\x.txt"), ResolveShellLinkBytes(ShellLink("D:\\x.txt", "", 0x03)))
        << "after an id list";
    EXPECT_EQ(wxString::FromUTF8("C:\\Caf\xC3\xA9\\\xF0\x9F\x93\x96.txt"),
              ResolveShellLinkBytes(UnicodeShellLink(u"C:\\Caf\u00E9\\", u"\U0001F4D6.txt")))
        << "Unicode paths, a character outside the basic plane among them";

    const Bytes good = ShellLink("C:\\a.exe", "");
    Bytes wrongClass = good;
    // The class id starts at byte 4, so this spoils its second byte.
    wrongClass[5] = 'X';
    Bytes hugeInfo = good;
    hugeInfo.replace(0x4C, 4, U32(0x7FFFFFF0));
    // With an empty suffix the last two bytes are the end zeros of suffix and base, so the base
    // path now runs up to the end of the data.
    Bytes unterminated = good.substr(0, good.size() - 2);
    Bytes baseOutside = good;
    // Byte 16 of the info holds the base path's offset, after total, header size, flags and volume
    // offset.
    baseOutside.replace(0x4C + 16, 4, U32(0xFFFFFFF0));
    Bytes longIdList = ShellLink("C:\\a.exe", "", 0x03);
    // Works only on a link built with flag 0x01, where the list's two-byte length follows the
    // header; it now claims 65535 bytes.
    longIdList.replace(0x4C, 2, Bytes("\xFF\xFF", 2));
    const struct
    {
        const char* name;
        Bytes bytes;
    } broken[] = {{"empty", Bytes()},
                  {"header only", good.substr(0, 0x4C)},
                  {"truncated header", good.substr(0, 30)},
                  {"another class", wrongClass},
                  {"no link info", ShellLink("C:\\a.exe", "", 0x00)},
                  {"info larger than the file", hugeInfo},
                  {"path without its end", unterminated},
                  {"base path outside the info", baseOutside},
                  {"id list longer than the file", longIdList}};
    for (const auto& c : broken)
        EXPECT_TRUE(ResolveShellLinkBytes(c.bytes).empty()) << c.name;

    TempDir folder;
    const Bytes link = ShellLink("C:\\Tools\\app.exe", "");
    WriteBytes(folder.File("Tool.LNK"), std::vector<unsigned char>(link.begin(), link.end()));
    EXPECT_EQ(wxT("C:\\Tools\\app.exe"), ResolveShellLink(folder.File("Tool.LNK")));
    EXPECT_TRUE(ResolveShellLink(folder.File("missing.lnk")).empty());
}

} // namespace
