/*
 * Tests shortcut lists, key names and key texts directly, without a manager. The first half
 * compares stored lists with hand-made bytes and checks the index and the wording of keys; the
 * second half covers searching, sorting, merging, style shortcuts and menu labels. Bold and
 * kBoldRecord are the same record as an object and as bytes and have to change together. Names and
 * Ints turn results into vectors that can be compared whole, order included.
 */
#include "foundation/wxVariantStream.h"
#include "tools/ShortcutRecordBytes.h"
#include "richtextutils/wxShortcuts.h"

#include <gtest/gtest.h>

#include <wx/datstrm.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>

#include <string>
#include <vector>

namespace {

using namespace quobe::test::shortcuts;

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

// The writer must give the values in exactly this order, empty strings included. The flags value 2
// is the stored form of wxSHORTCUT_CTRL, and the three keys come last, before the end marker.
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

// Returns the answer of Read instead of checking it, because a damaged list is expected to fail.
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
    // Position 0 means that the store opens with the count as a run of its own, closed by an end
    // marker, and that the first record follows at once.
    EXPECT_EQ(0u, bytes.find(LongValue("shortcuts-count", 2) + kEnd + kBoldRecord));
    // The font name is written only when there is one.
    EXPECT_NE(Bytes::npos, bytes.find(StringValue("shortcut-font-name", "Serif")));

    wxShortcuts read;
    ASSERT_TRUE(ReadList(read, bytes));
    EXPECT_TRUE(read == list);
    EXPECT_FALSE(read.HasIndex());

    // Values in another order, and unknown ones, read the same.
    wxShortcuts reordered;
    // The type, favourite flag, item kind and other values left out here keep their defaults,
    // which are also what Bold has, so the records still compare equal.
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
    // The count promises 2,147,483,647 records but the bytes hold one. Reading fails at the
    // second, and the complete first record stays in the list.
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
    // Format/Bold now stands at 0 and at 2, and the index answers with the one added last.
    EXPECT_EQ(2, list.FindShortcut("Format", "Bold"));
    list.RemoveAt(2);
    EXPECT_FALSE(list.HasIndex());
    // Without an index the search still works, and position 0 holds the only Bold left.
    EXPECT_EQ(0, list.FindShortcut("Format", "Bold"));
    EXPECT_EQ(1, list.FindShortcut("Format", "Italic"));
    // Lookup by category and name respects case, although sorting does not.
    EXPECT_EQ(-1, list.FindShortcut("format", "Italic"));
    EXPECT_EQ(0, list.FindKey('B', wxSHORTCUT_CTRL, true));
    // The last argument chooses between primary and secondary keys. Bold's secondary key is a
    // plain B without Ctrl, so nothing matches.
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
    // Shift is written before Ctrl here, while AcceleratorToText puts Ctrl first. A code without a
    // name, such as 0 or 96, leaves only the modifier part, "Ctrl+".
    for (const auto& c : cases)
        EXPECT_EQ(c.text, names.GetShortcutText({c.flags, c.code, true})) << c.text;

    wxShortcut shortcut = Bold();
    // The secondary key is pressed after this prefix, so B reads as "Ctrl+. B". Only enabled keys
    // are described: with both on they are joined by ", or ", and with both off the text is empty.
    const wxShortcutKey prefix{wxSHORTCUT_CTRL, '.', true};
    EXPECT_EQ("Ctrl+B, or Ctrl+. B", names.GetKeysDescription(shortcut, prefix));
    shortcut.m_primary.m_enabled = false;
    EXPECT_EQ("Ctrl+. B", names.GetKeysDescription(shortcut, prefix));
    shortcut.m_secondary.m_enabled = false;
    EXPECT_EQ("", names.GetKeysDescription(shortcut, prefix));

    // Spaces around a part are trimmed, and the slash at the end adds no empty third part.
    const wxArrayString parts = SplitCategoryPath("Styles / Paragraph Styles/");
    ASSERT_EQ(2u, parts.size());
    EXPECT_EQ("Styles", parts[0]);
    EXPECT_EQ("Paragraph Styles", parts[1]);
}

} // namespace

namespace {

// Hides the three-argument Record of the byte helpers, since name lookup inside this namespace
// stops here. With key 0 the primary key is left at its defaults and flags is ignored.
wxShortcut Record(const wxString& category, const wxString& name, int commandId, int key = 0, int flags = 0)
{
    wxShortcut record;
    record.m_category = category;
    record.m_name = name;
    record.m_commandId = commandId;
    if (key) {
        record.m_primary.m_keyCode = key;
        record.m_primary.SetFlags(flags);
        record.m_primary.m_enabled = true;
    }
    return record;
}

std::vector<wxString> Names(const wxShortcuts& list)
{
    std::vector<wxString> names;
    for (size_t i = 0; i < list.GetCount(); ++i)
        names.push_back(list.Item(i).m_category + "/" + list.Item(i).m_name);
    return names;
}

std::vector<int> Ints(const wxArrayInt& values)
{
    return std::vector<int>(values.begin(), values.end());
}

TEST(ShortcutListOperationsTest, KeyUsersSortingAndCategories)
{
    wxShortcuts list;
    list.Add(Record("Styles/Paragraph Styles", "body", 11, 'B', wxSHORTCUT_CTRL));
    list.Add(Record("Edit", "bold", 12, 'B', wxSHORTCUT_CTRL));
    list.Add(Record("edit", "Alpha", 13, 'B', wxSHORTCUT_ALT));
    // Sits at position 3 with the same key as positions 0 and 1, but switched off. Its category
    // begins with "Styles" without being below it, which tells whole matches from prefix matches
    // further down.
    wxShortcut disabled = Record("Stylesheet", "x", 14, 'B', wxSHORTCUT_CTRL);
    disabled.m_primary.m_enabled = false;
    disabled.m_stringValue = "§";
    list.Add(disabled);

    wxArrayInt found;
    list.FindKeyUsers(found, 'B', wxSHORTCUT_CTRL, true);
    EXPECT_EQ((std::vector<int>{0, 1, 3}), Ints(found)) << "the enabled flag takes no part";
    // Gives the command ids of the records found above: positions 0, 1 and 3 become 11, 12 and 14.
    // Each search also replaces the old content of the array, as the empty result below shows.
    list.FindKeyCommands(found, 'B', wxSHORTCUT_CTRL, true);
    EXPECT_EQ((std::vector<int>{11, 12, 14}), Ints(found));
    list.FindKeyUsers(found, 'B', wxSHORTCUT_CTRL, false);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(3, list.FindStringValue("§", "Stylesheet"));
    // The whole category has to match here, so "Styles" does not find a record in "Stylesheet".
    EXPECT_EQ(-1, list.FindStringValue("§", "Styles"));

    list.BuildIndex();
    list.Sort();
    EXPECT_EQ((std::vector<wxString>{"edit/Alpha", "Edit/bold", "Styles/Paragraph Styles/body", "Stylesheet/x"}),
              Names(list))
        << "category and name compared without case";
    ASSERT_TRUE(list.HasIndex()) << "sorting rebuilds an index";
    // The body record moved from position 0 to 2, so an index kept from before the sort would give
    // the wrong answer.
    EXPECT_EQ(2, list.FindShortcut("Styles/Paragraph Styles", "body"));

    // Works on a copy, because the sorted list is needed whole for the category removal below.
    wxShortcuts used(list);
    used.Item(1).m_primary.m_enabled = false;
    used.Item(1).m_favourite = true;
    used.Add(Record("Edit", "plain", 15));
    // Categories are compared with case here: edit/Alpha has an enabled key and still goes, since
    // "edit" is not "Edit".
    used.KeepUsed("Edit");
    EXPECT_EQ((std::vector<wxString>{"Edit/bold"}), Names(used))
        << "a favourite without keys is kept; a record without either goes, and so do other categories";

    // Takes a plain prefix rather than a path, so Stylesheet/x goes along with Styles/Paragraph
    // Styles/body.
    list.RemoveCategory("Styles");
    EXPECT_EQ((std::vector<wxString>{"edit/Alpha", "Edit/bold"}), Names(list))
        << "every category beginning with the prefix goes";
    EXPECT_FALSE(list.HasIndex());
}

TEST(ShortcutListOperationsTest, MergeReplacesJoinsAndResetsCommandIds)
{
    wxShortcuts list;
    list.Add(Record("Styles/Paragraph Styles", "Body", 21, 'B', wxSHORTCUT_CTRL));
    list.Add(Record("Styles/Paragraph Styles", "Quote", 22));
    list.BuildIndex();
    EXPECT_FALSE(list.Merge(wxShortcuts()));
    EXPECT_TRUE(list.HasIndex()) << "merging nothing keeps the index";

    wxShortcuts same;
    same.Add(Record("Styles/Paragraph Styles", "Body", 99, 'B', wxSHORTCUT_CTRL));
    EXPECT_FALSE(list.Merge(same));
    EXPECT_EQ(21, list.Item(0).m_commandId) << "a record differing only in its command id changes nothing";

    // Quote is already in the list without a key and gets replaced; Emphasis is new and joins. The
    // merged list comes out sorted, which puts Emphasis first.
    wxShortcuts other;
    other.Add(Record("Styles/Paragraph Styles", "Quote", 98, 'Q', wxSHORTCUT_CTRL));
    other.Add(Record("Styles/Character Styles", "Emphasis", 97, 'E', wxSHORTCUT_CTRL));
    EXPECT_TRUE(list.Merge(other));
    EXPECT_EQ((std::vector<wxString>{"Styles/Character Styles/Emphasis", "Styles/Paragraph Styles/Body",
                             "Styles/Paragraph Styles/Quote"}),
              Names(list));
    // Records taken from the other list lose their ids, so 97 and 98 become 0, while the untouched
    // Body keeps 21.
    EXPECT_EQ(0, list.Item(0).m_commandId);
    EXPECT_EQ(21, list.Item(1).m_commandId);
    EXPECT_EQ(0, list.Item(2).m_commandId);
    EXPECT_EQ('Q', list.Item(2).m_primary.m_keyCode);
}

TEST(ShortcutListOperationsTest, StyleShortcutsKeepWhatTheUserSet)
{
    wxRichTextStyleSheet sheet;
    for (const char* name : {"Body", "Heading 1", "Body+Bold"}) {
        // The sheet takes ownership of the definitions added to it and deletes them, so the test
        // does not.
        auto* style = new wxRichTextParagraphStyleDefinition(name);
        // Only the part before the bar reaches the shortcut's description, so "Body
        // text|generated" becomes "Body text".
        style->SetDescription(wxString(name) + " text|generated");
        sheet.AddParagraphStyle(style);
    }
    sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Emphasis"));
    sheet.AddListStyle(new wxRichTextListStyleDefinition("Bullets"));
    sheet.AddBoxStyle(new wxRichTextBoxStyleDefinition("Aside"));

    wxShortcuts previous;
    // The id 0 counts as none and is replaced by a fresh negative one, whereas the 4242 of
    // Emphasis below is kept.
    wxShortcut body = Record("Styles/Paragraph Styles", "Body", 0, 'B', wxSHORTCUT_CTRL | wxSHORTCUT_SHIFT);
    body.m_secondary.m_keyCode = '1';
    body.m_secondary.m_enabled = false;
    body.m_favourite = true;
    previous.Add(body);
    previous.Add(Record("Styles/Character Styles", "Emphasis", 4242));

    wxShortcuts list;
    // Records are added by kind of style, in the order paragraph, character, list and box, and are
    // not sorted afterwards.
    ASSERT_TRUE(list.AddStyleShortcuts(previous, {&sheet}));
    EXPECT_EQ((std::vector<wxString>{"Styles/Paragraph Styles/Body", "Styles/Paragraph Styles/Heading 1",
                             "Styles/Character Styles/Emphasis", "Styles/List Styles/Bullets",
                             "Styles/Box Styles/Aside"}),
              Names(list))
        << "generated styles (with \"+\") get no record";
    const wxShortcut& kept = list.Item(0);
    EXPECT_EQ("Body text", kept.m_description);
    EXPECT_EQ('B', kept.m_primary.m_keyCode);
    EXPECT_TRUE(kept.m_primary.m_enabled);
    EXPECT_FALSE(kept.m_secondary.m_enabled);
    EXPECT_EQ(0, kept.m_secondary.m_keyCode) << "a disabled key of the previous record is not taken";
    EXPECT_TRUE(kept.m_favourite);
    EXPECT_LT(kept.m_commandId, 0) << "a previous id of 0 gets a fresh one";
    EXPECT_EQ(4242, list.Item(2).m_commandId);
    EXPECT_NE(list.Item(1).m_commandId, list.Item(3).m_commandId);
    EXPECT_FALSE(list.Item(1).m_isMenuItem);

    EXPECT_FALSE(list.AddStyleShortcuts(previous, {&sheet})) << "every style has its record already";
    EXPECT_EQ(5u, list.GetCount());

    EXPECT_EQ("Styles/Paragraph Styles", GetStyleShortcutCategory(sheet.GetParagraphStyle(0)));
    EXPECT_EQ("Styles/Character Styles", GetStyleShortcutCategory(sheet.GetCharacterStyle(0)));
    EXPECT_EQ("Styles/List Styles", GetStyleShortcutCategory(sheet.GetListStyle(0)));
    EXPECT_EQ("Styles/Box Styles", GetStyleShortcutCategory(sheet.GetBoxStyle(0)));
    EXPECT_EQ("", GetStyleShortcutCategory(nullptr));
}

TEST(ShortcutListOperationsTest, ShortcutTextsAndMenuLabels)
{
    struct Case
    {
        const char* text;
        bool parsed;
        int flags;
        int code;
    };
    const Case cases[] = {
        {"Ctrl+Shift+K", true, 6, 75},
        {"Alt+F4", true, wxSHORTCUT_ALT, WXK_F4},
        {"Ctrl+-", true, wxSHORTCUT_CTRL, '-'},
        {"", false, 0, 0},
        {"Ctrl+NoSuchKey", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Starts enabled, so that a text that cannot be parsed is seen to switch the key off. For
        // those rows the flags and code are not compared.
        wxShortcutKey key;
        key.m_enabled = true;
        EXPECT_EQ(c.parsed, ParseShortcutText(c.text, key)) << c.text;
        EXPECT_EQ(c.parsed, key.m_enabled) << c.text;
        if (c.parsed) {
            EXPECT_EQ(c.flags, key.m_flags) << c.text;
            EXPECT_EQ(c.code, key.m_keyCode) << c.text;
        }
    }
    wxShortcutKey minus;
    minus.m_keyCode = '-';
    minus.SetFlags(wxSHORTCUT_CTRL);
    EXPECT_EQ("Ctrl++", AcceleratorToText(minus));
    wxShortcutKey k;
    ASSERT_TRUE(ParseShortcutText("Ctrl+Shift+K", k));
    EXPECT_EQ("Ctrl+Shift+K", AcceleratorToText(k));

    wxShortcuts list;
    list.Add(Record("Edit", "Bold", 100, 'B', wxSHORTCUT_CTRL));
    wxShortcut off = Record("Edit", "Italic", 101, 'I', wxSHORTCUT_CTRL);
    off.m_primary.m_enabled = false;
    list.Add(off);
    const wxShortcutKeyNames names;
    // The key text follows a tab, where wxWidgets menus expect the accelerator. A disabled key, as
    // on 101, or an unknown command, as 102, leaves the label unchanged.
    EXPECT_EQ("&Bold\tCtrl+B", list.GetMenuLabel(names, 100, "&Bold"));
    EXPECT_EQ("&Italic", list.GetMenuLabel(names, 101, "&Italic"));
    EXPECT_EQ("&Other", list.GetMenuLabel(names, 102, "&Other"));
}

} // namespace
