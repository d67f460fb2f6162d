/*
 * Tests HTML tag descriptions, the array and registry that hold them, and the stream in which a
 * registry saves display modes and text attributes. A counting customisation shows that copies
 * clone what they own. A saved stream is a count closed by an end record, then one group per tag
 * closed in the same way; helpers build such bytes by hand, to compare with saved output or to
 * damage. Loading finds the named tags in a registry that already holds them and changes them in
 * place, so the tests fill a registry before they load.
 */
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextHTMLTagDescription.h"

#include "RichTextRecordBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <memory>

namespace {

using quobe::test::Bytes;
using quobe::test::operator+;
using quobe::test::DataPath;
using quobe::test::ReadBytes;
using quobe::test::TempDir;
using quobe::test::TypedEnd;
using quobe::test::TypedLong;
using quobe::test::TypedString;
using quobe::test::WriteBytes;

// Counts live instances so that tests see clones made and deleted.
class CountingCustomisation : public wxRichTextHTMLTagCustomisation
{
public:
    CountingCustomisation() { ++s_live; }
    // Written out because an implicit copy constructor would not raise the count, and Clone relies
    // on copying.
    CountingCustomisation(const CountingCustomisation&) : wxRichTextHTMLTagCustomisation() { ++s_live; }
    ~CountingCustomisation() override { --s_live; }

    wxRichTextHTMLTagCustomisation* Clone() const override { return new CountingCustomisation(*this); }
    bool HasCustomEditor() const override { return true; }
    bool EditProperties(wxRichTextSpecialObjectTemplate*, wxRichTextCtrl*, wxRichTextSpecialObject&,
                        const wxRichTextRange&, wxRichTextObject*) override
    {
        return true;
    }

    static int s_live;
};

int CountingCustomisation::s_live = 0;

// A registry holding span, div and p as the built-in table would, with fields the settings never touch.
std::unique_ptr<wxRichTextHTMLTagDescriptionRegistry> MakeRegistry()
{
    auto registry = std::make_unique<wxRichTextHTMLTagDescriptionRegistry>();
    for (const char* tag : {"span", "div", "p"}) {
        wxRichTextHTMLTagDescription description(tag, tag, "A tag");
        description.SetFallbackTag("x-" + wxString(tag));
        registry->AddTag(description);
    }
    return registry;
}

Bytes Saved(wxRichTextHTMLTagDescriptionRegistry& registry)
{
    wxMemoryOutputStream stream;
    EXPECT_TRUE(registry.SaveSettingsToStream(stream));
    Bytes bytes(stream.GetSize());
    // The data pointer of an empty vector may be null, so nothing is copied in that case.
    if (!bytes.empty())
        stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

bool Load(wxRichTextHTMLTagDescriptionRegistry& registry, const Bytes& bytes)
{
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    return registry.LoadSettingsFromStream(stream);
}

// The records of one tag in the order in which the registry saves them. The end record closes the
// group, and the byte comparison with saved output depends on this order.
Bytes Group(const std::string& tag, const std::string& attributes, long mode)
{
    return TypedString("item-name", tag) + TypedString("item-attributes", attributes) +
           TypedLong("item-display-mode", mode) + TypedEnd();
}

Bytes Header(long count)
{
    return TypedLong("item-count", count) + TypedEnd();
}

// The reference look for the tests. It sets three attributes, so a comparison after loading
// notices if one of them is lost.
wxRichTextAttr UnderlinedRed()
{
    wxRichTextAttr attributes;
    attributes.SetFontUnderlined(true);
    attributes.SetTextColour(*wxRED);
    attributes.SetBackgroundColour(wxColour(253, 251, 204));
    return attributes;
}

TEST(HTMLTagDescriptionTest, NewDescriptionsHaveTheDocumentedDefaults)
{
    // Later tests rely on these defaults: a display mode of 4 and attribute flags of 0 are how
    // they recognise a tag that loading did not touch.
    const wxRichTextHTMLTagDescription plain;
    EXPECT_FALSE(plain.IsHidden());
    EXPECT_TRUE(plain.GetOtherTagsAreContent());
    EXPECT_TRUE(plain.GetWriteParagraphStyle());
    EXPECT_FALSE(plain.GetOmitDefaultAlignment());
    EXPECT_EQ(4, plain.GetDisplayMode());
    EXPECT_EQ(5, plain.GetMinHTMLLevel());
    EXPECT_EQ(-1, plain.GetMinSecondaryLevel());
    EXPECT_EQ(0, plain.GetBlockFlags());
    EXPECT_TRUE(plain.HasEndTag());
    EXPECT_FALSE(plain.IsSelfClosing());
    EXPECT_FALSE(plain.GetNewlineAfter());
    EXPECT_EQ(0, plain.GetDialogPages());
    EXPECT_EQ("element", plain.GetTemplateName());
    EXPECT_EQ(nullptr, plain.GetHandler());
    EXPECT_EQ(0, plain.GetAttributes().GetFlags());
    EXPECT_FALSE(plain.HasCustomEditor());

    const wxRichTextHTMLTagDescription named("Aside", "aside", "Tangential content");
    EXPECT_EQ("Aside", named.GetName());
    EXPECT_EQ("aside", named.GetTag());
    EXPECT_EQ("Tangential content", named.GetDescription());
    EXPECT_EQ(4, named.GetDisplayMode());
}

TEST(HTMLTagDescriptionTest, CopiesOwnTheirCustomisation)
{
    ASSERT_EQ(0, CountingCustomisation::s_live);
    {
        // Held by pointer so that the original can be destroyed while the copy lives on. A shared
        // customisation would then be gone and the copy's HasCustomEditor would use a dead object.
        auto original = std::make_unique<wxRichTextHTMLTagDescription>("Speech", "speech", "Speech");
        // The description owns the customisation from here on and deletes it with itself.
        original->SetHandler(new CountingCustomisation);
        original->GetPropertyGroups().Add("speech*");
        original->SetAttributes(UnderlinedRed());
        original->SetBlockFlags(3);

        wxRichTextHTMLTagDescription copy(*original);
        EXPECT_EQ(2, CountingCustomisation::s_live);
        EXPECT_NE(original->GetHandler(), copy.GetHandler());
        EXPECT_TRUE(copy.GetAttributes() == UnderlinedRed());
        EXPECT_EQ(3, copy.GetBlockFlags());
        ASSERT_EQ(1u, copy.GetPropertyGroups().GetCount());

        original.reset();
        EXPECT_EQ(1, CountingCustomisation::s_live);
        EXPECT_TRUE(copy.HasCustomEditor());

        // Assigning a description without customisation drops the copy's.
        copy = wxRichTextHTMLTagDescription("Span", "span", "");
        EXPECT_EQ(0, CountingCustomisation::s_live);
        EXPECT_FALSE(copy.HasCustomEditor());
    }
    EXPECT_EQ(0, CountingCustomisation::s_live);
}

TEST(HTMLTagDescriptionTest, ArrayOwnsItsEntriesAndServesAsAStack)
{
    ASSERT_EQ(0, CountingCustomisation::s_live);
    {
        wxRichTextHTMLTagDescription description("Div", "div", "");
        description.SetHandler(new CountingCustomisation);
        wxRichTextHTMLTagDescriptionArray stack;
        // Each of the three entries gets its own clone, which with the customisation of the local
        // description makes 4.
        stack.Add(description, 3);
        EXPECT_EQ(3u, stack.GetCount());
        EXPECT_EQ(4, CountingCustomisation::s_live);
        stack.RemoveAt(stack.GetCount() - 1);
        EXPECT_EQ(2u, stack.GetCount());
        EXPECT_EQ(3, CountingCustomisation::s_live);
        // A count that runs past the end is cut to what is there: of the two entries, index 1 goes
        // and index 0 stays. A start index past the end, as in the next removal, changes nothing.
        stack.RemoveAt(1, 100);
        EXPECT_EQ(1u, stack.GetCount());
        stack.RemoveAt(5);
        EXPECT_EQ(1u, stack.GetCount());
        // Copying the array copies the entries, not the pointers. The live objects are the
        // description's, the one left in the stack and the one in the copy, so 3.
        wxRichTextHTMLTagDescriptionArray copy(stack);
        EXPECT_NE(copy.Item(0), stack.Item(0));
        EXPECT_EQ(3, CountingCustomisation::s_live);
    }
    EXPECT_EQ(0, CountingCustomisation::s_live);
}

TEST(HTMLTagDescriptionTest, LookupIsExactAndTakesTheFirstMatch)
{
    auto registry = MakeRegistry();
    wxRichTextHTMLTagDescription second("Second span", "span", "");
    // The same tag is now at index 0 and index 3. Lookup goes by tag and stops at the first, so
    // the later entry can be reached by index but not by FindTag.
    registry->AddTag(second);

    EXPECT_EQ(0, registry->FindTagIndex("span"));
    EXPECT_EQ("span", registry->FindTag("span")->GetName());
    EXPECT_EQ(nullptr, registry->FindTag("SPAN"));
    EXPECT_EQ(-1, registry->FindTagIndex("Span"));
    EXPECT_EQ(-1, registry->FindTagIndex("spa"));
    EXPECT_EQ(2, registry->FindTagIndex("p"));
    EXPECT_EQ(4u, registry->GetCount());
}

TEST(HTMLTagDescriptionTest, OneRegistryIsCurrentWhileItLives)
{
    // Needs earlier tests in the same process to have destroyed their registries, as a live one
    // could still be current here.
    EXPECT_EQ(nullptr, wxRichTextHTMLTagDescriptionRegistry::GetCurrent());
    {
        wxRichTextHTMLTagDescriptionRegistry registry;
        EXPECT_EQ(&registry, wxRichTextHTMLTagDescriptionRegistry::GetCurrent());
    }
    EXPECT_EQ(nullptr, wxRichTextHTMLTagDescriptionRegistry::GetCurrent());
}

TEST(HTMLTagSettingsTest, SavedSettingsMatchTheFixtureByteForByte)
{
    auto registry = MakeRegistry();
    registry->FindTag("span")->SetDisplayMode(2);
    registry->FindTag("div")->SetDisplayMode(1);
    // Removes "p", because saving writes a group for each description and the fixture holds just
    // two.
    registry->GetDescriptions().RemoveAt(2);

    const Bytes expected = ReadBytes(DataPath("tags/tagsettings.dat"));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected, Saved(*registry));
    // Ties the helpers to the fixture: the hand-made streams below are good tests only while the
    // helpers write the same bytes as the registry.
    EXPECT_EQ(expected, Header(2) + Group("span", "", 2) + Group("div", "", 1));

    TempDir folder;
    const wxString path = folder.File("tagsettings.dat");
    // Set first so that the test can see a successful save clear the flag.
    registry->SetModified(true);
    ASSERT_TRUE(registry->SaveSettings(path));
    EXPECT_FALSE(registry->IsModified());
    EXPECT_EQ(expected, ReadBytes(path));
}

TEST(HTMLTagSettingsTest, FixtureLoadsIntoTheTagsItNames)
{
    auto registry = MakeRegistry();
    registry->SetModified(true);
    ASSERT_TRUE(registry->LoadSettings(DataPath("tags/tagsettings.dat")));
    EXPECT_FALSE(registry->IsModified());
    EXPECT_EQ(2, registry->FindTag("span")->GetDisplayMode());
    EXPECT_EQ(1, registry->FindTag("div")->GetDisplayMode());
    // Not in the file: the built-in value stays.
    EXPECT_EQ(4, registry->FindTag("p")->GetDisplayMode());
    EXPECT_EQ("x-span", registry->FindTag("span")->GetFallbackTag());
}

TEST(HTMLTagSettingsTest, SavingThenLoadingRestoresLooksAndModes)
{
    auto edited = MakeRegistry();
    edited->FindTag("span")->SetAttributes(UnderlinedRed());
    edited->FindTag("span")->SetDisplayMode(1);
    edited->FindTag("p")->SetDisplayMode(2);
    edited->FindTag("p")->SetFallbackTag("changed");

    TempDir folder;
    const wxString path = folder.File("tagsettings.dat");
    ASSERT_TRUE(edited->SaveSettings(path));
    // The edited registry is destroyed before loading, so the values checked below can come only
    // from the file and the fresh table.
    edited.reset();

    auto fresh = MakeRegistry();
    ASSERT_TRUE(fresh->LoadSettings(path));
    EXPECT_TRUE(fresh->FindTag("span")->GetAttributes() == UnderlinedRed());
    EXPECT_EQ(1, fresh->FindTag("span")->GetDisplayMode());
    EXPECT_EQ(2, fresh->FindTag("p")->GetDisplayMode());
    EXPECT_EQ(4, fresh->FindTag("div")->GetDisplayMode());
    // An empty look was saved for this tag, and reading it back must leave the attributes without
    // flags.
    EXPECT_EQ(0, fresh->FindTag("div")->GetAttributes().GetFlags());
    // Only looks and modes travel: everything else comes from the built-in table.
    EXPECT_EQ("x-p", fresh->FindTag("p")->GetFallbackTag());
}

// Hand-made settings streams, good and broken; each names what the three tags end with.
struct SettingsCase
{
    const char* name;
    Bytes bytes;
    // The modes are those expected after loading. A 4 means the tag kept its default, and a 0
    // means its group was read without a usable mode.
    int spanMode;
    int divMode;
    int pMode;
    bool spanStyled;
};

TEST(HTMLTagSettingsTest, HandMadeAndDamagedStreamsLoadWhatTheyHold)
{
    // The look is stored in the stream as text, so the same conversion is used here to make valid
    // attribute records.
    const std::string look = AttributesToBinaryString(UnderlinedRed()).ToStdString();
    const Bytes twoGroups = Header(2) + Group("span", look, 1) + Group("div", "", 2);
    // The count limits the groups: with 1, "div" is not reached and stays at 4, and a negative
    // count reads none. A count stored as text does not stop the group after it from loading. A
    // group cut off by a bad string length still applies, so "span" gets mode 0. A record of
    // unknown type ends the reading, and the good groups after it are lost. Unreadable attributes
    // do not prevent the mode of the same group from being set.
    const std::vector<SettingsCase> cases = {
        {"count smaller than the groups", Header(1) + Group("span", look, 1) + Group("div", "", 2), 1, 4, 4,
         true},
        {"unknown tag skipped", Header(2) + Group("blink", "", 1) + Group("div", "", 2), 4, 2, 4, false},
        {"group without display mode gives 0",
         Header(1) + TypedString("item-name", "span") + TypedString("item-attributes", look) + TypedEnd(), 0,
         4, 4, true},
        {"unknown keys ignored",
         TypedString("other", "x") + Header(1) + TypedString("extra", "y") + Group("p", "", 1), 4, 4, 1, false},
        {"empty stream", Bytes(), 4, 4, 4, false},
        {"header only", Header(3), 4, 4, 4, false},
        {"huge count, no groups", Header(0x7FFFFFFF), 4, 4, 4, false},
        {"negative count", Header(-5) + Group("span", "", 1), 4, 4, 4, false},
        {"count as text", TypedString("item-count", "1") + TypedEnd() + Group("div", "", 1), 4, 1, 4, false},
        {"mode of the wrong type",
         Header(1) + TypedString("item-name", "p") + TypedString("item-display-mode", "x") + TypedEnd(), 4, 4,
         0, false},
        {"string length beyond the data",
         Header(1) + TypedString("item-name", "span") + Bytes{6, 0, 0, 0, 's', 't', 'r', 'i', 'n', 'g'} +
             Bytes{0xFF, 0xFF, 0xFF, 0x7F},
         0, 4, 4, false},
        {"garbage attributes text", Header(1) + Group("div", "ZZ\x01not hex", 2), 4, 2, 4, false},
        {"unknown record type", Header(1) + Bytes{4, 0, 0, 0, 'w', 'h', 'a', 't'} + twoGroups, 4, 4, 4, false},
    };
    for (const SettingsCase& test : cases) {
        SCOPED_TRACE(test.name);
        auto registry = MakeRegistry();
        registry->SetModified(true);
        // Damaged content is not an error: loading returns true and clears the modified flag,
        // whatever part of the stream was understood. Callers cannot use the result to detect a
        // broken file.
        EXPECT_TRUE(Load(*registry, test.bytes));
        EXPECT_FALSE(registry->IsModified());
        EXPECT_EQ(test.spanMode, registry->FindTag("span")->GetDisplayMode());
        EXPECT_EQ(test.divMode, registry->FindTag("div")->GetDisplayMode());
        EXPECT_EQ(test.pMode, registry->FindTag("p")->GetDisplayMode());
        EXPECT_EQ(test.spanStyled, registry->FindTag("span")->GetAttributes() == UnderlinedRed());
    }
}

TEST(HTMLTagSettingsTest, EveryTruncationLoadsWithoutHarm)
{
    const std::string look = AttributesToBinaryString(UnderlinedRed()).ToStdString();
    const Bytes whole = Header(2) + Group("span", look, 1) + Group("div", "", 2);
    // Runs up to and including the full length, so the last pass loads the undamaged stream.
    for (size_t length = 0; length <= whole.size(); ++length) {
        auto registry = MakeRegistry();
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_TRUE(Load(*registry, cut)) << length;
        const int spanMode = registry->FindTag("span")->GetDisplayMode();
        // The mode depends on where the cut falls: 4 if the group of "span" was not begun, 0 if it
        // ended before its mode, and 1 once the mode was read. "p" is not in the stream, so it
        // must stay at 4 throughout.
        EXPECT_TRUE(spanMode == 4 || spanMode == 0 || spanMode == 1) << length;
        EXPECT_EQ(4, registry->FindTag("p")->GetDisplayMode());
    }
}

TEST(HTMLTagSettingsTest, FilesThatCannotBeUsedLeaveEverythingAsItWas)
{
    TempDir folder;
    auto registry = MakeRegistry();
    registry->FindTag("span")->SetDisplayMode(1);
    registry->SetModified(true);

    // Unlike a damaged stream, a file that cannot be opened makes loading fail. The modified flag
    // and the edited mode must survive, or unsaved changes would be lost.
    EXPECT_FALSE(registry->LoadSettings(folder.File("missing.dat")));
    EXPECT_TRUE(registry->IsModified());
    EXPECT_EQ(1, registry->FindTag("span")->GetDisplayMode());

    EXPECT_FALSE(registry->SaveSettings(folder.File("no-such-folder/tagsettings.dat")));
    // A failed save must keep the flag set, because the changes are still not on disk.
    EXPECT_TRUE(registry->IsModified());

    // An existing file is replaced whole.
    const wxString path = folder.File("tagsettings.dat");
    // The filler after the header is old content that must not remain behind the new records.
    ASSERT_TRUE(WriteBytes(path, Header(0) + Bytes(500, 0xEE)));
    ASSERT_TRUE(registry->SaveSettings(path));
    EXPECT_EQ(Saved(*registry), ReadBytes(path));
}

} // namespace
