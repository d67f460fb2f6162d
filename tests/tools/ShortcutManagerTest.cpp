/*
 * Exercises a shortcut manager from the outside: its list is filled with records and then written
 * to memory, read back, or turned into accelerators, favourites and key texts. Stored bytes come
 * out through Written and go back through ReadInto, so a test can cut or edit them in between. The
 * fixture gives its manager an editor shortcut before each test, and tests that need a manager
 * without those values make a local one.
 */
#include "tools/ShortcutRecordBytes.h"
#include "tools/qbShortcutManager.h"

#include <gtest/gtest.h>

#include <wx/convauto.h>
#include <wx/datstrm.h>
#include <wx/filename.h>
#include <wx/mstream.h>

#include <string>

namespace {

using namespace quobe::test::shortcuts;

// The string gets its full size before the copy because CopyTo fills a buffer that must already
// exist. A failed write is reported without stopping the test, so callers still get the bytes
// written so far.
Bytes Written(wxShortcutManager& manager)
{
    wxMemoryOutputStream stream;
    wxDataOutputStream data(stream, wxConvAuto());
    EXPECT_TRUE(manager.Write(stream, data));
    Bytes bytes(stream.GetSize(), '\0');
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Expects success even for damaged bytes: the cut stores go through here too, so Read has to
// answer true when the data runs out early.
void ReadInto(wxShortcutManager& manager, const Bytes& bytes)
{
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxDataInputStream data(stream, wxConvAuto());
    EXPECT_TRUE(manager.Read(stream, data));
}

// GoogleTest makes a new object for each test, so records added in one test are gone in the next.
// The name and the '.' key set here let a test tell this editor shortcut from one taken out of a
// store.
class ShortcutManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxShortcut& editor = m_manager.GetEditorShortcut();
        editor.m_commandId = 1278;
        editor.m_name = "Edit Shortcuts";
        editor.m_primary.SetFlags(wxSHORTCUT_CTRL);
        editor.m_primary.m_keyCode = '.';
    }

    qbShortcutManager m_manager;
};

TEST_F(ShortcutManagerTest, StoreBeginsWithItsHeaderAndEndsWithTheEditorShortcut)
{
    m_manager.GetShortcuts().Add(Record("Commands/File", "Open", 5000));
    const Bytes bytes = Written(m_manager);
    // Only the start of the store is compared with this, so what follows the first end marker may
    // change without failing the check.
    const Bytes header = BoolValue("shortcut-manager-has-editor-shortcut", true) +
                         StringValue("shortcut-manager-category-for-symbols", "Symbols") + kEnd;
    ASSERT_GE(bytes.size(), header.size());
    EXPECT_EQ(header, bytes.substr(0, header.size()));
    EXPECT_NE(Bytes::npos, bytes.find(Str("shortcuts-count")));
    EXPECT_NE(Bytes::npos, bytes.rfind(Str("Edit Shortcuts")));
    // rfind answers npos for missing text, and npos is greater than any real position, so this
    // order check proves something only together with the check for the same text just before it.
    EXPECT_GT(bytes.rfind(Str("Edit Shortcuts")), bytes.find(Str("Open")));
}

TEST_F(ShortcutManagerTest, RoundTripKeepsTheListAndGivesSymbolsFreshIds)
{
    wxShortcut open = Record("Commands/File", "Open", 5000);
    open.m_primary = Key(wxSHORTCUT_CTRL, 'O');
    open.m_secondary = Key(0, 'O');
    open.m_favourite = true;
    // Records in the symbols category get new command ids when read, so the 31000 and 31001 given
    // here are not expected back. That is why the arrow is compared by EqualsExceptCommand, while
    // Open must match in full.
    wxShortcut arrow = Record("Symbols", "Right Arrow", 31000);
    arrow.m_stringValue = wxString(wxUniChar(0x2192));
    wxShortcut dash = Record("Symbols", "Em Dash", 31001);
    m_manager.GetShortcuts().Add(open);
    m_manager.GetShortcuts().Add(arrow);
    m_manager.GetShortcuts().Add(dash);
    m_manager.GetEditorShortcut().m_primary.m_enabled = true;
    const Bytes bytes = Written(m_manager);

    qbShortcutManager read;
    ReadInto(read, bytes);
    ASSERT_EQ(3u, read.GetShortcuts().GetCount());
    EXPECT_TRUE(read.GetShortcuts().Item(0) == open);
    EXPECT_TRUE(read.GetShortcuts().Item(1).EqualsExceptCommand(arrow));
    EXPECT_EQ("Symbols", read.GetSymbolsCategory());
    EXPECT_TRUE(read.GetEditorShortcut() == m_manager.GetEditorShortcut());
    const int first = read.GetShortcuts().Item(1).m_commandId;
    const int second = read.GetShortcuts().Item(2).m_commandId;
    // Fresh ids are negative and differ from each other, so the two symbols cannot be taken for
    // one command.
    EXPECT_LT(first, 0);
    EXPECT_LT(second, 0);
    EXPECT_NE(first, second);
    EXPECT_NE(31000, first);
}

TEST_F(ShortcutManagerTest, StoreWithoutTheEditorFlagKeepsTheApplicationsEditorShortcut)
{
    qbShortcutManager other;
    // The editor record stays in the bytes and only its flag is removed, so this name would turn
    // up in the fixture's manager if the reader took the record anyway.
    other.GetEditorShortcut().m_name = "Changed";
    other.GetShortcuts().Add(Record("Commands/File", "Open", 5000));
    Bytes bytes = Written(other);
    const Bytes flag = BoolValue("shortcut-manager-has-editor-shortcut", true);
    // The erase cuts by length from the front, so the flag has to be the very first value in the
    // store.
    ASSERT_EQ(0u, bytes.find(flag));
    bytes.erase(0, flag.size());

    ReadInto(m_manager, bytes);
    EXPECT_EQ(1u, m_manager.GetShortcuts().GetCount());
    EXPECT_EQ("Edit Shortcuts", m_manager.GetEditorShortcut().m_name);
    EXPECT_EQ('.', m_manager.GetEditorShortcut().m_primary.m_keyCode);
}

TEST_F(ShortcutManagerTest, DamagedStoresGiveWhatCouldBeReadAndNoCrash)
{
    qbShortcutManager other;
    for (int i = 0; i < 3; ++i)
        other.GetShortcuts().Add(Record("Commands/File", wxString::Format("Item %d", i), 5000 + i));
    const Bytes whole = Written(other);
    // The cuts leave nothing, three of the four bytes of the first string length, half the store,
    // and all but the last byte.
    for (size_t cut : {size_t(0), size_t(3), whole.size() / 2, whole.size() - 1}) {
        qbShortcutManager read;
        ReadInto(read, whole.substr(0, cut));
        EXPECT_LE(read.GetShortcuts().GetCount(), 3u) << cut;
        EXPECT_EQ("Symbols", read.GetSymbolsCategory()) << cut;
    }
    // A count far beyond the data makes no records from nothing.
    Bytes huge = BoolValue("shortcut-manager-has-editor-shortcut", false) + kEnd + Str("long") +
                 Str("shortcuts-count") + Bytes("\xff\xff\xff\x0f\0\0\0\0", 8) + kEnd;
    // The count bytes, low byte first, make 0x0FFFFFFF, or 268,435,455 records. They are given
    // with the length 8 because a plain C string would end at the first zero byte.
    qbShortcutManager read;
    ReadInto(read, huge);
    EXPECT_EQ(0u, read.GetShortcuts().GetCount());
}

TEST_F(ShortcutManagerTest, MissingOrUnwritableFilesAnswerFalse)
{
    // CreateTempFileName creates the file it names, so a suffix is added to get a path with no
    // file behind it.
    EXPECT_FALSE(m_manager.LoadFile(wxFileName::CreateTempFileName("qbsm") + "-missing.dat"));
    EXPECT_FALSE(m_manager.SaveFile("/nonexistent-folder/shortcuts.dat"));
}

TEST_F(ShortcutManagerTest, PrimaryAcceleratorsSkipMenuItemsWhenAsked)
{
    // Asked to skip menu items, the manager drops Open for that reason and Outline for want of a
    // key, leaving F1 and Ctrl+Shift+Home. Both belong to command 15604, so a command may have
    // several primary entries. Without skipping, Ctrl+O makes it three.
    wxShortcut menu = Record("Commands/File", "Open", 5000);
    menu.m_isMenuItem = true;
    menu.m_primary = Key(wxSHORTCUT_CTRL, 'O');
    wxShortcut keyOnly = Record("Keyboard Only", "Show Help", 15604);
    keyOnly.m_primary = Key(0, WXK_F1);
    wxShortcut noKey = Record("Keyboard Only", "Outline", 4530);
    wxShortcut sameCommand = Record("Keyboard Only", "Show Desktop", 15604);
    sameCommand.m_primary = Key(wxSHORTCUT_CTRL | wxSHORTCUT_SHIFT, WXK_HOME);
    for (const wxShortcut& record : {menu, keyOnly, noKey, sameCommand})
        m_manager.GetShortcuts().Add(record);

    const auto skipped = m_manager.GetAcceleratorEntries(true);
    ASSERT_EQ(2u, skipped.size());
    EXPECT_EQ(WXK_F1, skipped[0].GetKeyCode());
    EXPECT_EQ(15604, skipped[1].GetCommand());
    EXPECT_EQ(wxACCEL_CTRL | wxACCEL_SHIFT, skipped[1].GetFlags());
    EXPECT_EQ(3u, m_manager.GetAcceleratorEntries(false).size());
    EXPECT_TRUE(m_manager.MakeAccelerators(true));

    qbShortcutManager empty;
    EXPECT_FALSE(empty.MakeAccelerators(true));
    EXPECT_FALSE(empty.MakeSecondaryAccelerators());
}

TEST_F(ShortcutManagerTest, TheFirstRecordOfACommandGivesItsSecondaryKey)
{
    // Two records share command 7001 but differ in their secondary key. Only 'B' from the earlier
    // record reaches the table; 'C' finds nothing and gives -1. Primary keys are not limited in
    // this way.
    wxShortcut first = Record("A", "One", 7001);
    first.m_secondary = Key(0, 'B');
    wxShortcut second = Record("B", "One again", 7001);
    second.m_secondary = Key(0, 'C');
    m_manager.GetShortcuts().Add(first);
    m_manager.GetShortcuts().Add(second);
    ASSERT_TRUE(m_manager.MakeSecondaryAccelerators());
    const wxAcceleratorTable& table = m_manager.GetSecondaryAcceleratorTable();
    ASSERT_TRUE(table.IsOk());
    wxKeyEvent b(wxEVT_KEY_DOWN);
    b.m_keyCode = 'B';
    wxKeyEvent c(wxEVT_KEY_DOWN);
    c.m_keyCode = 'C';
    EXPECT_EQ(7001, table.GetCommand(b));
    EXPECT_EQ(-1, table.GetCommand(c));
}

TEST_F(ShortcutManagerTest, FavouritesComeInListOrderWithSeparatorsBetweenCategories)
{
    wxArrayString names, primary, secondary;
    wxArrayInt ids;
    EXPECT_FALSE(m_manager.GetFavourites(names, primary, secondary, ids, true, wxString()));
    EXPECT_TRUE(names.empty());

    wxShortcut one = Record("A", "One", 1);
    one.m_favourite = true;
    one.m_primary = Key(wxSHORTCUT_CTRL, '1');
    one.m_secondary = Key(0, 'B');
    wxShortcut two = Record("A", "Two", 2);
    two.m_favourite = true;
    wxShortcut notFavourite = Record("B", "Skipped", 9);
    wxShortcut three = Record("B", "Three", 3);
    three.m_favourite = true;
    for (const wxShortcut& record : {one, two, notFavourite, three})
        m_manager.GetShortcuts().Add(record);

    // The four arrays run in step. The result is One, Two, a separator with an empty name and id
    // -1, then Three; the record that is no favourite leaves no trace.
    ASSERT_TRUE(m_manager.GetFavourites(names, primary, secondary, ids, true, wxString()));
    ASSERT_EQ(4u, names.size());
    EXPECT_EQ("One", names[0]);
    EXPECT_EQ("Ctrl+1", primary[0]);
    EXPECT_EQ("B", secondary[0]);
    EXPECT_EQ("", names[2]);
    EXPECT_EQ(-1, ids[2]);
    EXPECT_EQ(3, ids[3]);

    // Emptied first, so that the count below covers this call alone.
    names.clear(), primary.clear(), secondary.clear(), ids.clear();
    ASSERT_TRUE(m_manager.GetFavourites(names, primary, secondary, ids, false, "B"));
    ASSERT_EQ(1u, names.size());
    EXPECT_EQ("Three", names[0]);
}

TEST_F(ShortcutManagerTest, ResetCountsOnlyRecordsThatChanged)
{
    wxShortcut same = Record("A", "Same", 1);
    same.m_primary = same.m_default = Key(wxSHORTCUT_CTRL, 'S');
    m_manager.GetShortcuts().Add(same);
    EXPECT_EQ(0, m_manager.ResetToDefaults());
    EXPECT_TRUE(m_manager.GetShortcuts().Item(0) == same);

    // Differs from its default in two ways: Alt+M instead of Ctrl+M, and an enabled secondary key.
    // Resetting restores the first and disables the second, yet counts the record once.
    wxShortcut moved = Record("A", "Moved", 2);
    moved.m_default = Key(wxSHORTCUT_CTRL, 'M');
    moved.m_primary = Key(wxSHORTCUT_ALT, 'M');
    moved.m_secondary = Key(0, 'X');
    m_manager.GetShortcuts().Add(moved);
    EXPECT_EQ(1, m_manager.ResetToDefaults());
    const wxShortcut& reset = m_manager.GetShortcuts().Item(1);
    EXPECT_TRUE(reset.m_primary == moved.m_default);
    EXPECT_FALSE(reset.m_secondary.m_enabled);
    EXPECT_EQ("Ctrl+M", m_manager.GetShortcutString(2));
    EXPECT_EQ("", m_manager.GetShortcutString(99));
}

TEST_F(ShortcutManagerTest, ThePublishedManagerIsForgottenWhenItGoes)
{
    {
        qbShortcutManager published;
        wxShortcutManager::Set(&published);
        EXPECT_EQ(&published, wxShortcutManager::Get());
    }
    // The inner block has destroyed the manager by now, so its destructor must have cleared the
    // published pointer; otherwise Get would return a dangling one.
    EXPECT_EQ(nullptr, wxShortcutManager::Get());
}

} // namespace
