#include "foundation/wxVariantStream.h"
#include "tools/wxShortcuts.h"

#include <gtest/gtest.h>

#include <wx/datstrm.h>
#include <wx/mstream.h>

#include <string>

namespace {

using Bytes = std::string;

Bytes Le32(wxUint32 value)
{
    Bytes bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

Bytes Str(const std::string& text)
{
    return Le32(static_cast<wxUint32>(text.size())) + text;
}

Bytes StringValue(const std::string& name, const std::string& value)
{
    return Str("string") + Str(name) + Str(value);
}

Bytes LongValue(const std::string& name, wxInt64 value)
{
    Bytes bytes = Str("long") + Str(name);
    for (int i = 0; i < 8; ++i)
        bytes += static_cast<char>((static_cast<wxUint64>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

Bytes BoolValue(const std::string& name, bool value)
{
    return Str("bool") + Str(name) + Bytes(1, value ? '\1' : '\0');
}

Bytes KeyValues(const std::string& prefix, int flags, int code, bool enabled)
{
    return LongValue(prefix + "-shortcut-flags", flags) + LongValue(prefix + "-shortcut-key", code) +
           BoolValue(prefix + "-shortcut-enabled", enabled);
}

const Bytes kEnd = StringValue("*END*", "*END*");

wxShortcut Bold()
{
    wxShortcut shortcut;
    shortcut.m_name = "Bold";
    shortcut.m_category = "Format";
    shortcut.m_commandId = 5001;
    shortcut.m_isMenuItem = true;
    shortcut.m_description = "Makes text bold";
    shortcut.m_primary = {wxSHORTCUT_CTRL, 'B', true};
    shortcut.m_secondary = {0, 'B', true};
    shortcut.m_default = {wxSHORTCUT_CTRL, 'B', true};
    return shortcut;
}

const Bytes kBoldRecord =
    StringValue("shortcut-name", "Bold") + StringValue("shortcut-type", "") +
    StringValue("shortcut-category", "Format") + LongValue("shortcut-cmd", 5001) +
    BoolValue("shortcut-favourite", false) + BoolValue("shortcut-is-menu-item", true) +
    LongValue("shortcut-item-kind", 0) + StringValue("shortcut-menu-label", "") +
    StringValue("shortcut-description", "Makes text bold") + StringValue("shortcut-string-value", "") +
    StringValue("shortcut-dynamic-menu-group", "") + KeyValues("primary", 2, 'B', true) +
    KeyValues("secondary", 0, 'B', true) + KeyValues("default", 2, 'B', true) + kEnd;

Bytes Written(const wxShortcuts& list)
{
    wxMemoryOutputStream out;
    wxDataOutputStream data(out, wxConvUTF8);
    wxVariantStream writer(&out, &data);
    EXPECT_TRUE(list.Write(writer));
    Bytes bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

bool ReadList(wxShortcuts& list, const Bytes& bytes)
{
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxDataInputStream data(in, wxConvUTF8);
    wxVariantStream reader(&in, &data);
    return list.Read(reader);
}

TEST(ShortcutRecordsTest, ListsGoThroughKeyedStreamsByteForByte)
{
    wxShortcuts list;
    list.Add(Bold());
    wxShortcut symbol;
    symbol.m_name = "Dash";
    symbol.m_type = "symbol";
    symbol.m_category = "Symbols";
    symbol.m_stringValue = wxString::FromUTF8("\xe2\x80\x94");
    symbol.m_fontName = "Serif";
    list.Add(symbol);
    const Bytes bytes = Written(list);
    EXPECT_EQ(0u, bytes.find(LongValue("shortcuts-count", 2) + kEnd + kBoldRecord));
    // The font name is written only when there is one.
    EXPECT_NE(Bytes::npos, bytes.find(StringValue("shortcut-font-name", "Serif")));

    wxShortcuts read;
    ASSERT_TRUE(ReadList(read, bytes));
    EXPECT_TRUE(read == list);
    EXPECT_FALSE(read.HasIndex());

    // Values in another order, and unknown ones, read the same.
    wxShortcuts reordered;
    ASSERT_TRUE(ReadList(
        reordered,
        LongValue("shortcuts-count", 1) + kEnd + KeyValues("default", 2, 'B', true) +
            StringValue("unknown", "x") + KeyValues("secondary", 0, 'B', true) +
            KeyValues("primary", 2, 'B', true) + StringValue("shortcut-description", "Makes text bold") +
            BoolValue("shortcut-is-menu-item", true) + LongValue("shortcut-cmd", 5001) +
            StringValue("shortcut-category", "Format") + StringValue("shortcut-name", "Bold") + kEnd));
    ASSERT_EQ(1u, reordered.GetCount());
    EXPECT_TRUE(reordered.Item(0) == Bold());

    // A count beyond the data makes no records from nothing.
    wxShortcuts damaged;
    EXPECT_FALSE(ReadList(damaged, LongValue("shortcuts-count", 0x7FFFFFFF) + kEnd + kBoldRecord));
    EXPECT_EQ(1u, damaged.GetCount());
}

TEST(ShortcutRecordsTest, TheIndexFollowsAddsAndIsDroppedByRemovals)
{
    wxShortcuts list;
    list.Add(Bold());
    wxShortcut other = Bold();
    other.m_name = "Italic";
    list.Add(other);
    list.BuildIndex();
    list.Add(Bold());
    EXPECT_EQ(2, list.FindShortcut("Format", "Bold"));
    list.RemoveAt(2);
    EXPECT_FALSE(list.HasIndex());
    EXPECT_EQ(0, list.FindShortcut("Format", "Bold"));
    EXPECT_EQ(1, list.FindShortcut("Format", "Italic"));
    EXPECT_EQ(-1, list.FindShortcut("format", "Italic"));
    EXPECT_EQ(0, list.FindKey('B', wxSHORTCUT_CTRL, true));
    EXPECT_EQ(-1, list.FindKey('B', wxSHORTCUT_CTRL, false));
}

TEST(ShortcutKeyNamesTest, KeysReadAsTheirTexts)
{
    wxShortcutKeyNames names;
    EXPECT_EQ(91u, names.GetCount());
    const struct
    {
        int flags;
        int code;
        const char* text;
    } cases[] = {
        {wxSHORTCUT_CTRL | wxSHORTCUT_SHIFT, 84, "Shift+Ctrl+T"},
        {wxSHORTCUT_ALT, 344, "Alt+F5"},
        {0, 326, "KP_2"},
        {0, 195, "SPECIAL3"},
        {0, 13, "Return"},
        {wxSHORTCUT_CTRL, 0, "Ctrl+"},
        {wxSHORTCUT_CTRL, 96, "Ctrl+"},
        {0, 337, "Subtract"},
        {0, 366, "PgUp"},
        {wxSHORTCUT_CTRL, '.', "Ctrl+."},
        {0, '\\', "\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, names.GetShortcutText({c.flags, c.code, true})) << c.text;

    wxShortcut shortcut = Bold();
    const wxShortcutKey prefix{wxSHORTCUT_CTRL, '.', true};
    EXPECT_EQ("Ctrl+B, or Ctrl+. B", names.GetKeysDescription(shortcut, prefix));
    shortcut.m_primary.m_enabled = false;
    EXPECT_EQ("Ctrl+. B", names.GetKeysDescription(shortcut, prefix));
    shortcut.m_secondary.m_enabled = false;
    EXPECT_EQ("", names.GetKeysDescription(shortcut, prefix));

    const wxArrayString parts = SplitCategoryPath("Styles / Paragraph Styles/");
    ASSERT_EQ(2u, parts.size());
    EXPECT_EQ("Styles", parts[0]);
    EXPECT_EQ("Paragraph Styles", parts[1]);
}

} // namespace
