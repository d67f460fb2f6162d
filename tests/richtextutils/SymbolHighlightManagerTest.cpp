/*
 * Checks symbol highlight definitions and the manager that keeps them in a list: equality,
 * lookups, registration as the current manager, and the binary form they are saved in. Lookups by
 * symbol or name answer from indexes, so the tests that use them add definitions first, then call
 * RebuildIndexes, then ask. The format tests go through SaveBytes and LoadBytes in memory; the
 * expected bytes are put together record by record with AttributeRun and FirstGroupBody, and the
 * damaged inputs are made by cutting or extending a good save at offsets computed from those same
 * pieces.
 */
#include "richtextutils/wxRichTextSymbolHighlightManager.h"

#include "richtextutils/AttributeRecords.h"
#include "richtextutils/wxRichTextBinaryStorage.h"

#include "RichTextRecordBytes.h"

#include <wx/mstream.h>

#include <gtest/gtest.h>

using namespace quobe::test;

namespace {

using Definition = wxRichTextSymbolHighlightDefinition;
using Manager = wxRichTextSymbolHighlightManager;

// Sets the background colour and nothing else, so the result carries flags, unlike a default
// wxRichTextAttr whose GetFlags() is 0. Tests rely on that to tell attributes that were set from
// ones that were left empty.
wxRichTextAttr Coloured(const wxColour& colour)
{
    wxRichTextAttr attributes;
    attributes.SetBackgroundColour(colour);
    return attributes;
}

// Leaves the description, lock, replacement symbol and content attributes at what the constructor
// gives them. Two calls with the same arguments therefore compare equal, which lets a test rebuild
// an expected definition instead of keeping the first one.
Definition Named(const wxString& name, const wxString& symbol, bool enabled = true)
{
    Definition definition(name, symbol, Coloured(*wxRED));
    definition.SetEnabled(enabled);
    return definition;
}

// Uses EXPECT_TRUE because ASSERT_TRUE returns without a value and does not compile in a function
// returning Bytes. A failed save is reported and the bytes written so far are still returned.
Bytes SaveBytes(Manager& manager)
{
    wxMemoryOutputStream stream;
    EXPECT_TRUE(manager.SaveStream(stream));
    Bytes bytes(stream.GetSize());
    if (!bytes.empty())
        stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The stream reads the vector's memory in place, so the bytes have to outlive the load, which they
// do as a parameter. The result is handed back unchecked, leaving each test to say what it
// expects.
bool LoadBytes(Manager& manager, const Bytes& bytes)
{
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    return manager.LoadStream(stream);
}

// The plain attribute records come first and the box records (margins, padding, borders) second,
// written through the one stream. Swapping the two calls would change the expected bytes and fail
// the exact comparison.
Bytes AttributeRun(const wxRichTextAttr& attributes)
{
    return Written([&](wxOutputStream& stream, wxDataOutputStream& data) {
        WriteAttributeRecords(attributes, stream, data, true);
        WriteBoxAttributeRecords(attributes, stream, data, true);
    });
}

// Everything of the first definition of the file but its end record.
Bytes FirstGroupBody(const Definition& definition)
{
    // The order of these records is the order in the file. The attribute run follows the
    // "def-type-attr" record and is closed by an end record of its own, the last one here. The end
    // of the definition is left to the caller because a content attribute record may have to go in
    // before it, as in SavedFormIsByteExact, where this serves for both definitions.
    return TypedString("def-type-name", definition.GetName().ToStdString(wxConvUTF8)) +
           TypedString("def-type-symbol", definition.GetSymbol().ToStdString(wxConvUTF8)) +
           TypedString("def-type-replacement-symbol",
                       definition.GetReplacementSymbol().ToStdString(wxConvUTF8)) +
           TypedString("def-type-description", definition.GetDescription().ToStdString(wxConvUTF8)) +
           TypedBool("def-type-locked", definition.GetLocked()) +
           TypedBool("def-type-enabled", definition.GetEnabled()) +
           TypedBool("def-type-replacement-symbol-enabled", definition.GetReplacementSymbolEnabled()) +
           TypedBool("def-type-can-modify-virtual-attributes", definition.GetCanModifyVirtualAttributes()) +
           TypedBool("def-type-content-attr-enabled", definition.GetContentAttributesEnabled()) +
           TypedString("def-type-attr", "") + AttributeRun(definition.GetAttributes()) + TypedEnd();
}

// The fifth argument is the lock, passed as true so it cannot be mistaken for a default. The flags
// not passed start out true, except the one for content attributes, which starts false with an
// empty attribute set.
TEST(SymbolHighlightDefinition, ConstructionGivesTheOtherFieldsTheirDefaults)
{
    const Definition definition(wxT("Space"), wxT(" "), Coloured(*wxBLUE), wxT("Spaces"), true);
    EXPECT_EQ(wxT("Space"), definition.GetName());
    EXPECT_EQ(wxT(" "), definition.GetSymbol());
    EXPECT_EQ(wxT("Spaces"), definition.GetDescription());
    EXPECT_TRUE(definition.GetLocked());
    EXPECT_TRUE(definition.GetEnabled());
    EXPECT_TRUE(definition.GetReplacementSymbolEnabled());
    EXPECT_TRUE(definition.GetCanModifyVirtualAttributes());
    EXPECT_FALSE(definition.GetContentAttributesEnabled());
    EXPECT_TRUE(definition.GetReplacementSymbol().empty());
    EXPECT_EQ(0, definition.GetContentAttributes().GetFlags());
}

// The round trip tests compare whole definitions with ==, so a field the operator overlooked could
// be lost in saving without a test noticing. A field added to the definition needs an entry in
// this list.
TEST(SymbolHighlightDefinition, EqualityLooksAtEveryField)
{
    const Definition base = Named(wxT("Tab"), wxT("\t"));
    // Each new value differs from what Named gives: the base is enabled and unlocked with a red
    // background, so the changes disable, lock and turn it green. The margin entry edits the
    // attributes in place through the reference GetAttributes returns, which shows that box
    // attributes count in the comparison too.
    const std::vector<std::function<void(Definition&)>> changes = {
        [](Definition& d) { d.SetName(wxT("x")); },
        [](Definition& d) { d.SetSymbol(wxT("x")); },
        [](Definition& d) { d.SetReplacementSymbol(wxT("x")); },
        [](Definition& d) { d.SetDescription(wxT("x")); },
        [](Definition& d) { d.SetLocked(true); },
        [](Definition& d) { d.SetEnabled(false); },
        [](Definition& d) { d.SetReplacementSymbolEnabled(false); },
        [](Definition& d) { d.SetCanModifyVirtualAttributes(false); },
        [](Definition& d) { d.SetAttributes(Coloured(*wxGREEN)); },
        [](Definition& d) { d.GetAttributes().GetTextBoxAttr().GetMargins().GetLeft().SetValue(2); },
        [](Definition& d) { d.SetContentAttributes(Coloured(*wxGREEN)); },
        [](Definition& d) { d.SetContentAttributesEnabled(true); },
    };
    // A fresh copy each time round keeps one change from hiding the next. The check before the
    // change shows that a copy equals its source, without which the inequality after it would
    // prove nothing. A failure prints the position in the list: change 4 is the lock.
    for (size_t i = 0; i < changes.size(); ++i) {
        Definition changed(base);
        EXPECT_TRUE(changed == base);
        changes[i](changed);
        EXPECT_FALSE(changed == base) << "change " << i;
    }
}

// The names are picked so that case matters: by character code "Line break" would come first, its
// capital L sorting before any small letter. Without case the order is "guidelines", "Line break",
// "link", the last two decided at the fourth letter, e before k.
TEST(SymbolHighlightManager, SortOrdersByNameWithoutCaseAndMovesBothIndexes)
{
    Manager manager;
    manager.AddDefinition(Named(wxT("link"), wxT("link")));
    manager.AddDefinition(Named(wxT("Line break"), wxT("line-break")));
    manager.AddDefinition(Named(wxT("guidelines"), wxT("guidelines")));
    manager.RebuildIndexes();
    EXPECT_EQ(wxT("link"), manager.FindEnabledBySymbol(wxT("link"))->GetName());

    // RebuildIndexes is not called after this. Sorting moves "link" from position 0 to 2, and the
    // lookups below must already give the definition at its new place, so Sort has to bring the
    // indexes along itself.
    manager.Sort();
    ASSERT_EQ(3u, manager.GetCount());
    EXPECT_EQ(wxT("guidelines"), manager.GetDefinition(0)->GetName());
    EXPECT_EQ(wxT("Line break"), manager.GetDefinition(1)->GetName());
    EXPECT_EQ(wxT("link"), manager.GetDefinition(2)->GetName());
    EXPECT_EQ(manager.GetDefinition(2), manager.FindEnabledBySymbol(wxT("link")));
    EXPECT_EQ(manager.GetDefinition(0), manager.FindEnabledByName(wxT("guidelines")));
    EXPECT_EQ(1, manager.FindIndexByName(wxT("Line break")));
    // Sorting ignores case but finding by name does not: "Line break" is at 1, while "line break"
    // is not found and gives -1.
    EXPECT_EQ(-1, manager.FindIndexByName(wxT("line break")));
}

// The disabled definition has a symbol of its own, so the null for "~" comes from its flag and not
// from another definition taking its place in the index.
TEST(SymbolHighlightManager, LookupsSkipDisabledAndTakeTheLaterOfTwoSharingASymbol)
{
    Manager manager;
    manager.AddDefinition(Named(wxT("Off"), wxT("~"), false));
    manager.AddDefinition(Named(wxT("First"), wxT(" ")));
    manager.AddDefinition(Named(wxT("Second"), wxT(" ")));
    manager.RebuildIndexes();

    EXPECT_EQ(nullptr, manager.FindEnabledBySymbol(wxT("~")));
    EXPECT_EQ(nullptr, manager.FindEnabledByName(wxT("Off")));
    ASSERT_NE(nullptr, manager.FindEnabledBySymbol(wxT(" ")));
    EXPECT_EQ(wxT("Second"), manager.FindEnabledBySymbol(wxT(" "))->GetName());
    EXPECT_EQ(nullptr, manager.FindEnabledBySymbol(wxT("missing")));

    // A deleted definition must not be reached through an index that was not rebuilt.
    manager.DeleteDefinitionAt(2);
    // Two definitions are left at this point, so 7 is past the end. Such a position is ignored,
    // and "First" is still there to be found after the rebuild.
    manager.DeleteDefinitionAt(7);
    // The stale index answers null and does not fall back to "First", although that one has the
    // same symbol. The earlier definition comes forward when the indexes are rebuilt.
    EXPECT_EQ(nullptr, manager.FindEnabledBySymbol(wxT(" ")));
    manager.RebuildIndexes();
    EXPECT_EQ(wxT("First"), manager.FindEnabledBySymbol(wxT(" "))->GetName());
}

// The lookup by character answers as the lookup by its one-character string, as of the last rebuild of
// the indexes and with the enabled flag read at the time of asking.
TEST(SymbolHighlightManager, LookupByCharacterAnswersAsByItsString)
{
    Manager manager;
    manager.AddDefinition(Named(wxT("Tab"), wxT("\t")));
    manager.AddDefinition(Named(wxT("Off"), wxT("~"), false));
    manager.AddDefinition(Named(wxT("Arrow"), wxString(wxUniChar(0x2192))));
    // These four bytes are U+1F642. Where wxString holds 16-bit units it takes two of them, so a
    // lookup that judged a one-character symbol by counting units would miss it.
    manager.AddDefinition(Named(wxT("Emoji"), wxString::FromUTF8("\xF0\x9F\x99\x82")));
    manager.AddDefinition(Named(wxT("Link"), wxT("link")));
    manager.AddDefinition(Named(wxT("Two"), wxT("ab")));
    manager.RebuildIndexes();

    // One character for each kind of answer: a control character, a disabled symbol, one beyond
    // Latin-1, one beyond 16 bits, the first letters of the longer symbols "link" and "ab", and
    // one that no definition has.
    const wxUniChar characters[] = {wxUniChar('\t'), wxUniChar('~'), wxUniChar(0x2192), wxUniChar(0x1F642),
                                    wxUniChar('l'),   wxUniChar('a'), wxUniChar('x')};
    for (const wxUniChar c : characters)
        EXPECT_EQ(manager.FindEnabledBySymbol(wxString(c)), manager.FindEnabledByCharacter(c)) << c.GetValue();
    // The loop would also pass if both lookups gave null throughout, so one hit is pinned here,
    // and below it one miss: "l" must not match the symbol "link" by its first letter.
    ASSERT_NE(nullptr, manager.FindEnabledByCharacter(wxUniChar(0x2192)));
    EXPECT_EQ(nullptr, manager.FindEnabledByCharacter(wxUniChar('l')));

    // Enabling is seen at once; a symbol changed waits for the indexes to be rebuilt, as by string.
    manager.GetDefinition(1)->SetEnabled(true);
    EXPECT_NE(nullptr, manager.FindEnabledByCharacter(wxUniChar('~')));
    manager.GetDefinition(0)->SetSymbol(wxT("x"));
    // Before the rebuild this asks just for agreement between the two lookups. After it the new
    // symbol has to be found and the old one, the tab, has to be gone.
    EXPECT_EQ(manager.FindEnabledBySymbol(wxT("x")), manager.FindEnabledByCharacter(wxUniChar('x')));
    manager.RebuildIndexes();
    EXPECT_EQ(wxT("Tab"), manager.FindEnabledByCharacter(wxUniChar('x'))->GetName());
    EXPECT_EQ(nullptr, manager.FindEnabledByCharacter(wxUniChar('\t')));
}

// The manager is made with new so that the test can end its life in the middle and see the
// registration cleared by its destructor. Registering does not hand over ownership; the delete
// stays with the test. The flag is set beforehand so that finding it false shows SetAsCurrent
// reset it.
TEST(SymbolHighlightManager, CurrentManagerRegistration)
{
    auto* first = new Manager;
    first->SetModified();
    first->SetAsCurrent();
    EXPECT_EQ(first, Manager::GetCurrent());
    EXPECT_FALSE(first->IsModified());
    {
        // A working copy that comes and goes leaves the registered manager in place.
        Manager copy;
    }
    EXPECT_EQ(first, Manager::GetCurrent());
    delete first;
    EXPECT_EQ(nullptr, Manager::GetCurrent());
}

// Two definitions cover both endings a definition can have: the first goes straight to its end
// record, the second has a content attribute record before it. The second is also disabled, which
// shows that disabled definitions are saved like the others.
TEST(SymbolHighlightManager, SavedFormIsByteExact)
{
    Manager manager;
    Definition plain(wxT("Space"), wxT(" "), Coloured(wxColour(1, 2, 3)), wxT("Spaces"), true);
    plain.SetReplacementSymbol(wxString::FromUTF8("\xC2\xB7"));
    manager.AddDefinition(plain);
    Definition withContent = Named(wxT("Comment"), wxT("comment"), false);
    withContent.SetContentAttributes(Coloured(*wxGREEN));
    withContent.SetContentAttributesEnabled(true);
    manager.AddDefinition(withContent);

    // The count stands in a group of its own, closed by an end record before the first definition.
    // Content attributes are stored as one string holding their binary form, unlike the main
    // attributes, which are written as a run of records.
    const Bytes expected = TypedLong("def-types-count", 2) + TypedEnd() + FirstGroupBody(plain) + TypedEnd() +
                           FirstGroupBody(withContent) +
                           TypedString("def-type-content-attr",
                                       AttributesToBinaryString(Coloured(*wxGREEN)).ToStdString(wxConvUTF8)) +
                           TypedEnd();
    EXPECT_TRUE(SameBytes(expected, SaveBytes(manager)));
}

// The flags are set against their defaults (locked and content on, the others off), so a record
// that was skipped in loading would leave a default behind and break the comparison. Border and
// padding are there to take the box attributes through both ways of storing attributes.
TEST(SymbolHighlightManager, RoundTripKeepsEveryField)
{
    Manager manager;
    Definition full(wxT("Comment"), wxT("comment"), Coloured(*wxRED), wxT("Commented text"), true);
    full.GetAttributes().GetTextBoxAttr().GetBorder().SetWidth(2, wxTEXT_ATTR_UNITS_PIXELS);
    full.GetAttributes().GetTextBoxAttr().GetBorder().SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    full.SetReplacementSymbol(wxT("#"));
    full.SetEnabled(false);
    full.SetReplacementSymbolEnabled(false);
    full.SetCanModifyVirtualAttributes(false);
    wxRichTextAttr content;
    content.SetFontUnderlined(true);
    content.GetTextBoxAttr().GetPadding().GetTop().SetValue(5, wxTEXT_ATTR_UNITS_PIXELS);
    full.SetContentAttributes(content);
    full.SetContentAttributesEnabled(true);
    manager.AddDefinition(full);
    manager.AddDefinition(Named(wxT("Plain"), wxT(" ")));

    Manager loaded;
    // Loading replaces the list. If it added to it, the count would be 3 and "stale" would be the
    // first definition.
    loaded.AddDefinition(Named(wxT("stale"), wxT("s")));
    ASSERT_TRUE(LoadBytes(loaded, SaveBytes(manager)));
    ASSERT_EQ(2u, loaded.GetCount());
    EXPECT_TRUE(*loaded.GetDefinition(0) == full);
    EXPECT_TRUE(*loaded.GetDefinition(1) == Named(wxT("Plain"), wxT(" ")));
    EXPECT_EQ(0, loaded.GetDefinition(1)->GetContentAttributes().GetFlags());
}

// A round trip still passes when the writer and the reader change together. A stored file does
// not, so this is the test that fails when files saved earlier can no longer be read.
TEST(SymbolHighlightManager, LoadsTheStoredFixture)
{
    Manager manager;
    ASSERT_TRUE(manager.LoadFile(DataPath(wxT("highlighting/two-definitions.dat"))));
    ASSERT_EQ(2u, manager.GetCount());

    const Definition* tab = manager.GetDefinition(0);
    EXPECT_EQ(wxT("Tab"), tab->GetName());
    EXPECT_EQ(wxT("\t"), tab->GetSymbol());
    EXPECT_EQ(wxString::FromUTF8("\xE2\x86\x92"), tab->GetReplacementSymbol());
    EXPECT_EQ(wxT("Tabs"), tab->GetDescription());
    EXPECT_TRUE(tab->GetLocked());
    EXPECT_FALSE(tab->GetEnabled());
    EXPECT_EQ(wxFONTSTYLE_ITALIC, tab->GetAttributes().GetFontStyle());

    // Starts from a default definition and sets two fields, so the comparison also requires
    // everything else in the stored definition to match the defaults of the constructor without
    // arguments.
    Definition bookmark;
    bookmark.SetName(wxT("Bookmark"));
    bookmark.SetSymbol(wxT("bookmark"));
    EXPECT_TRUE(*manager.GetDefinition(1) == bookmark);
}

// Three ways to say "nothing": no bytes, a count of 0 with its end record, and an end record
// without a count. Each is a successful load that clears the old definition, and so is a file of
// length zero through LoadFile.
TEST(SymbolHighlightManager, EmptyListsLoadAsEmpty)
{
    for (const Bytes& bytes : {Bytes{}, TypedLong("def-types-count", 0) + TypedEnd(), TypedEnd()}) {
        Manager manager;
        manager.AddDefinition(Named(wxT("old"), wxT("o")));
        EXPECT_TRUE(LoadBytes(manager, bytes));
        EXPECT_EQ(0u, manager.GetCount());
    }
    TempDir dir;
    ASSERT_TRUE(WriteBytes(dir.File(wxT("empty.dat")), Bytes{}));
    Manager manager;
    EXPECT_TRUE(manager.LoadFile(dir.File(wxT("empty.dat"))));
    EXPECT_EQ(0u, manager.GetCount());
}

// LoadStream returns true for all these inputs, so the number of definitions is what shows where
// reading stopped. A definition counts once its end record has been read; a partly read one is
// dropped.
TEST(SymbolHighlightManager, DamagedDataKeepsTheWholeDefinitionsReadBefore)
{
    Manager source;
    source.AddDefinition(Named(wxT("One"), wxT("1")));
    source.AddDefinition(Named(wxT("Two"), wxT("2")));
    const Bytes good = SaveBytes(source);
    const Bytes header = TypedLong("def-types-count", 2) + TypedEnd();
    // The offset just past the first definition's end record. It is computed from the expected
    // pieces, so the cuts below follow the format if a record is added.
    const size_t firstEnd =
        header.size() + FirstGroupBody(Named(wxT("One"), wxT("1"))).size() + TypedEnd().size();

    struct Case
    {
        const char* name;
        Bytes bytes;
        size_t expectedCount;
    };
    // A second definition that opens with a string record: 6 is the length of the type name
    // "string", and the next length claims 0x7FFFFFF0 bytes, about 2 GB, of which three follow.
    // The reader has to stop there and keep "One".
    Bytes hugeString = Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(firstEnd)) + U32(6) +
                       Ascii("string") + U32(0x7FFFFFF0) + Ascii("def");
    Bytes unknownType = Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(firstEnd)) +
                        Str("no-such-type") + Str("def-type-name") + Str("x") + TypedEnd();
    // The cut three bytes before firstEnd damages the end record alone, and the definition is lost
    // although its fields were all there. The huge count gives 2 because reading ends with the
    // data, not with the number; a negative count or one stored as a string gives none.
    const std::vector<Case> cases = {
        {"cut inside the count group", Bytes(good.begin(), good.begin() + 10), 0},
        {"cut inside the first definition", Bytes(good.begin(), good.begin() + 60), 0},
        {"cut before the first definition's end record", Bytes(good.begin(), good.begin() + firstEnd - 3), 0},
        {"cut after the first definition", Bytes(good.begin(), good.begin() + firstEnd), 1},
        {"cut one byte short of the end", Bytes(good.begin(), good.end() - 1), 1},
        {"string length beyond the data", hugeString, 1},
        {"record of an unknown type", unknownType, 1},
        {"hostile count",
         TypedLong("def-types-count", 0x7FFFFFFF) + TypedEnd() +
             Bytes(good.begin() + static_cast<std::ptrdiff_t>(header.size()), good.end()),
         2},
        {"negative count", TypedLong("def-types-count", -5) + TypedEnd(), 0},
        {"count of another type", TypedString("def-types-count", "many") + TypedEnd(), 0},
    };
    for (const Case& item : cases) {
        Manager manager;
        EXPECT_TRUE(LoadBytes(manager, item.bytes)) << item.name;
        EXPECT_EQ(item.expectedCount, manager.GetCount()) << item.name;
        if (manager.GetCount() > 0) {
            EXPECT_EQ(wxT("One"), manager.GetDefinition(0)->GetName()) << item.name;
        }
    }
}

// Contrast with EmptyListsLoadAsEmpty: a file that exists but is empty clears the list, while one
// that cannot be opened returns false and keeps it.
TEST(SymbolHighlightManager, FilesThatCannotBeOpenedLeaveTheListAlone)
{
    TempDir dir;
    Manager manager;
    manager.AddDefinition(Named(wxT("Keep"), wxT("k")));
    {
        // Keeps wxWidgets from logging the two expected failures; logging comes back at the end of
        // the block, before the calls that should succeed.
        wxLogNull quiet;
        EXPECT_FALSE(manager.LoadFile(dir.File(wxT("missing.dat"))));
        EXPECT_FALSE(manager.SaveFile(dir.File(wxT("no-folder/highlighting.dat"))));
    }
    EXPECT_EQ(1u, manager.GetCount());

    const wxString path = dir.File(wxT("highlighting.dat"));
    ASSERT_TRUE(manager.SaveFile(path));
    Manager loaded;
    ASSERT_TRUE(loaded.LoadFile(path));
    ASSERT_EQ(1u, loaded.GetCount());
    EXPECT_TRUE(*loaded.GetDefinition(0) == *manager.GetDefinition(0));
    // The file holds just what the stream form holds, with nothing added around it, so the byte
    // tests above speak for files too.
    EXPECT_TRUE(SameBytes(SaveBytes(manager), ReadBytes(path)));
}

} // namespace
