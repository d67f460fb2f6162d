// Profile lists: copies, comparison, the stored form and what a read does with records the reading
// list does not define, and with streams that end early.
#include "richtextutils/wxProfileDocuments.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>

#include <string>

namespace {

// Two properties, so that reads can show what they keep and drop.
class TwoPropertyProfiles : public wxProfileDocuments
{
public:
    // These values are what a profile has before a stream is read into it, so "Voice" still says
    // "(auto)" after a read that holds no such record.
    bool InitialiseProfile(wxProfileDocument* profile) override
    {
        profile->AddProperty("Loud or not.", wxVariant(false, "Loud"));
        profile->AddProperty("Who speaks.", wxVariant(wxString("(auto)"), "Voice"));
        return true;
    }
    // Runs when a read finds a count of zero. The local profile ends with this call, while tests
    // look at the added one later, so the list has to keep a copy.
    bool AddDefaultProfiles() override
    {
        wxProfileDocument profile("Default", "Made when empty.");
        InitialiseProfile(&profile);
        AddProfile(profile);
        return true;
    }
};

// The string gets its full length before CopyTo, which writes into existing storage and does not
// make it grow.
std::string Written(const wxProfileDocuments& list)
{
    wxMemoryOutputStream out;
    EXPECT_TRUE(list.Write(out));
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Hands back the answer of Read instead of expecting success, since the tests with cut streams
// need it to be false.
bool ReadInto(wxProfileDocuments& list, const std::string& bytes)
{
    wxMemoryInputStream in(bytes.data(), bytes.size());
    return list.Read(in);
}

wxProfileDocument Profile(const wxString& name, bool loud, const wxString& voice)
{
    wxProfileDocument profile(name, name + " profile");
    profile.AddProperty("Loud or not.", wxVariant(loud, "Loud"));
    profile.AddProperty("Who speaks.", wxVariant(voice, "Voice"));
    return profile;
}

} // namespace

TEST(ProfileDocumentsTest, AnEmptyListIsFourZeroBytesAndReadsBackAsTheDefaults)
{
    wxProfileDocuments base;
    // The bytes are a 32-bit count of zero with nothing after it. The plain class reads them back
    // as an empty list, while a class with default profiles ends up with its one default.
    EXPECT_EQ(std::string(4, '\0'), Written(base));
    EXPECT_TRUE(ReadInto(base, std::string(4, '\0')));
    EXPECT_EQ(0u, base.GetCount());
    EXPECT_EQ(nullptr, base.GetProfile(0));

    TwoPropertyProfiles derived;
    EXPECT_TRUE(ReadInto(derived, std::string(4, '\0')));
    ASSERT_EQ(1u, derived.GetCount());
    EXPECT_EQ("Default", derived.GetProfile(0)->GetName());
}

TEST(ProfileDocumentsTest, ReadsKeepTheReadersPropertiesWhateverTheStreamHolds)
{
    // Written by a list whose profiles have a third property, and lack "Voice".
    wxProfileDocuments writer;
    wxProfileDocument profile("Narrator", "Reads the book.");
    profile.AddProperty("Loud or not.", wxVariant(true, "Loud"));
    // The reader below has no property of this name, so the record must be read past without being
    // kept.
    profile.AddProperty("Gone in later versions.", wxVariant(wxString("x"), "Old option"));
    writer.AddProfile(profile);

    TwoPropertyProfiles reader;
    ASSERT_TRUE(ReadInto(reader, Written(writer)));
    ASSERT_EQ(1u, reader.GetCount());
    const wxProfileDocument& read = *reader.GetProfile(0);
    EXPECT_EQ("Narrator", read.GetName());
    EXPECT_EQ("Reads the book.", read.GetDescription());
    // True comes from the stream, as the reader's own default is false. "Voice" keeps its default,
    // and with "Old option" dropped exactly the reader's two properties remain.
    EXPECT_TRUE(read.GetPropertyBool("Loud"));
    EXPECT_EQ("(auto)", read.GetPropertyString("Voice"));
    EXPECT_EQ(nullptr, read.FindProperty("Old option"));
    EXPECT_EQ(2u, read.GetProperties().GetCount());
}

TEST(ProfileDocumentsTest, EveryCutOfTheStreamFailsAndLeavesTheListAsItWas)
{
    TwoPropertyProfiles written;
    written.AddProfile(Profile("First", true, "anna"));
    // Holds the default values, while the profile before it differs from them in both properties.
    written.AddProfile(Profile("Second", false, "(auto)"));
    const std::string whole = Written(written);

    TwoPropertyProfiles read;
    // The whole stream has to read well first; otherwise the failures below would prove nothing
    // about the cuts.
    ASSERT_TRUE(ReadInto(read, whole));
    EXPECT_TRUE(read == written);
    EXPECT_EQ(whole, Written(read));

    // Tries each length from 0 to one byte short of the whole, so cuts fall inside the count, the
    // names and the values alike. "Kept" must survive them all, which means that Read may replace
    // the list only once the stream has been read to its end.
    for (size_t length = 0; length < whole.size(); ++length) {
        TwoPropertyProfiles list;
        list.AddProfile(Profile("Kept", false, "bob"));
        EXPECT_FALSE(ReadInto(list, whole.substr(0, length))) << "cut at " << length;
        ASSERT_EQ(1u, list.GetCount());
        EXPECT_EQ("Kept", list.GetProfile(0)->GetName());
    }

    // A count far beyond the data makes no profiles at all.
    std::string huge = whole;
    // Four equal bytes give the same count in either byte order, 0x7f7f7f7f or 2139062143. Two
    // complete profiles still follow it, yet none of them may be kept.
    huge[0] = huge[1] = huge[2] = huge[3] = '\x7f';
    TwoPropertyProfiles list;
    EXPECT_FALSE(ReadInto(list, huge));
    EXPECT_EQ(0u, list.GetCount());
}

TEST(ProfileDocumentsTest, ComparisonLookupsAndEditsFollowTheOrder)
{
    wxProfileDocuments first;
    first.AddProfile(Profile("A", false, "x"));
    first.AddProfile(Profile("B", false, "x"));
    wxProfileDocuments swapped(first);
    EXPECT_TRUE(swapped == first);
    // The same profiles in another order make a different list, so the comparison goes by
    // position.
    ASSERT_TRUE(swapped.SwapProfiles(0, 1));
    EXPECT_FALSE(swapped == first);
    EXPECT_FALSE(swapped.SwapProfiles(0, 2));

    wxProfileDocuments changed(first);
    // GetProfile gives access to the stored profile itself, so this edit changes the list, and one
    // differing value is enough to make the lists unequal.
    changed.GetProfile(1)->SetPropertyBool("Loud", true);
    EXPECT_FALSE(changed == first);

    EXPECT_EQ(1, first.FindProfileIndex("B"));
    EXPECT_EQ(-1, first.FindProfileIndex("b"));
    EXPECT_EQ(nullptr, first.FindProfile("C"));
    wxArrayString names;
    // The array is both filled in place and returned, so the count and the names can come from one
    // call.
    EXPECT_EQ(2u, first.GetProfileNames(names).GetCount());
    EXPECT_EQ("A", names[0]);

    // An index out of range removes nothing and still answers true, unlike SwapProfiles above, so
    // the answer does not tell whether a profile was removed.
    EXPECT_TRUE(first.RemoveProfile(5));
    EXPECT_EQ(2u, first.GetCount());
    EXPECT_TRUE(first.RemoveProfile(0));
    EXPECT_EQ("B", first.GetProfile(0)->GetName());
}

TEST(ProfileDocumentsTest, AddingAPropertyAgainMovesItToTheEndWithItsValue)
{
    wxProfileDocument profile = Profile("A", true, "anna");
    // The value already held wins over the one passed in: "Loud" stays true although the variant
    // says false. Help text and editor kind come from the new call. The order becomes "Voice",
    // "Loud", which puts it at index 1.
    tlProperty* again = profile.AddProperty("New help.", wxVariant(false, "Loud"), "checkbox");
    EXPECT_TRUE(profile.GetPropertyBool("Loud"));
    EXPECT_EQ("New help.", again->GetHelp());
    EXPECT_EQ("checkbox", again->GetEditorKind());
    EXPECT_EQ("Loud", profile.GetProperties().GetNth(1)->GetName());
}

TEST(ProfileDocumentsTest, ProfileDataAsksItsOwnerOnlyWhenItHasOne)
{
    // Declared before the profile, so the owner outlives the data that points to it.
    class Answering : public wxProfileDocuments
    {
    public:
        wxString GetPropertyToSelect(wxProfileData*) override { return "Voice"; }
        bool IsPropertyEnabled(wxProfileData*, tlProperty*) override { return false; }
    } owner;
    wxProfileDocument profile = Profile("A", true, "anna");
    tlProperty* loud = profile.FindProperty("Loud");
    // Without an owner the data answers for itself, with an empty name and with false.
    EXPECT_EQ("", profile.GetData().GetPropertyToSelect());
    EXPECT_FALSE(profile.GetData().PropertyChanged(loud, wxVariant(false), true));
    profile.GetData().SetOwner(&owner);
    EXPECT_EQ("Voice", profile.GetData().GetPropertyToSelect());
    EXPECT_FALSE(profile.GetData().IsPropertyEnabled(loud));
    // The local class does not override PropertyChanged, so this true comes from the list class
    // itself, and only because an owner is set.
    EXPECT_TRUE(profile.GetData().PropertyChanged(loud, wxVariant(false), true));
}

TEST(ProfileDocumentsTest, FilesRoundTripAndAMissingFileLeavesTheListAlone)
{
    quobe::test::TempDir dir;
    TwoPropertyProfiles list;
    list.AddProfile(Profile("Narrator", true, "anna"));
    const wxString path = dir.File("voices.profiles");
    ASSERT_TRUE(list.WriteFile(path));
    TwoPropertyProfiles read;
    ASSERT_TRUE(read.ReadFile(path));
    EXPECT_TRUE(read == list);
    // The list still holds the profile from the successful read, so a file that cannot be opened
    // must fail before anything is cleared.
    EXPECT_FALSE(read.ReadFile(dir.File("missing.profiles")));
    EXPECT_EQ(1u, read.GetCount());
    EXPECT_FALSE(list.WriteFile(dir.File("no-such-folder/voices.profiles")));
}
