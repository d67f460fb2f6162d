// Preset libraries as the preset manager moves them between files and collections: display names,
// the lookups, merging into a library, adding under a free name, and a chosen set of libraries
// exported to a preset file and imported back.
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using quobe::test::TempDir;
using Preset = wxRichTextAdvancedFindPreset;
using Exception = wxRichTextAdvancedFindException;
using Library = wxRichTextAdvancedFindPresetLibrary;

// Presets that differ in one argument here differ in one criterion, which the lookup and merge
// tests rely on.
Preset MakePreset(const wxString& name, const wxString& search, bool matchCase = false)
{
    Preset preset;
    preset.SetName(name);
    preset.SetSearchText(search);
    preset.SetMatchCase(matchCase);
    return preset;
}

TEST(FindPresetLibraryTest, DisplayNamesJoinTheNameAndWhatTheSearchTextAdds)
{
    // The search text is trimmed and joined to the name with a colon: "Doubles" and " the the "
    // give "Doubles: the the". Blanks alone add nothing. The summary follows only a search text
    // that is itself shown, so it is dropped when that text equals the name or is empty.
    const struct
    {
        const char* name;
        const char* search;
        const char* summary;
        const char* shown;
    } cases[] = {
        {"Doubles", "  ", "", "Doubles"},
        {"Doubles", " the the ", "", "Doubles: the the"},
        {"Doubles", "the the", "(bold)", "Doubles: the the (bold)"},
        {"the the", "the the", "(bold)", "the the"},
        {"", "colour", "", "colour"},
        {"", "colour", "(in footnotes)", "colour (in footnotes)"},
        {"", "", "(bold)", ""},
    };
    for (const auto& each : cases) {
        const Preset preset = MakePreset(each.name, each.search);
        EXPECT_EQ(wxString(each.shown), preset.GetDisplayName(each.summary)) << each.name << "|" << each.search;
    }
}

TEST(FindPresetLibraryTest, LookupsFindByDisplayNameAndByEveryFieldOfAnException)
{
    Library library("Basic");
    library.GetPresets().Add(MakePreset("Doubles", "the the"));
    library.GetPresets().Add(MakePreset("", "colour"));
    // Neither a name nor a visible search text, so this preset has an empty display name.
    library.GetPresets().Add(MakePreset("", "   "));
    library.GetExceptions().Add(Exception("Doubles", "had had", false, false));
    EXPECT_EQ(0, library.FindPreset("Doubles: the the"));
    // The lookup is case-sensitive, and -1 means not found.
    EXPECT_EQ(-1, library.FindPreset("doubles: the the"));
    EXPECT_EQ(1, library.FindPreset("colour"));
    EXPECT_EQ(0, library.FindException(Exception("Doubles", "had had", false, false)));
    // Flipping either flag alone is enough to make it a different exception.
    EXPECT_EQ(-1, library.FindException(Exception("Doubles", "had had", true, false)));
    EXPECT_EQ(-1, library.FindException(Exception("Doubles", "had had", false, true)));

    // The list holds two names for three presets: the one with nothing to show is left out.
    // "Doubles" also stands here without its search text, so these are not the strings FindPreset
    // takes.
    const wxArrayString names = library.GetPresetNames();
    ASSERT_EQ(2u, names.size());
    EXPECT_EQ("Doubles", names[0]);
    EXPECT_EQ("colour", names[1]);
}

TEST(FindPresetLibraryTest, MergingAddsOnlyWhatTheTargetLacks)
{
    Library target("Mine");
    target.GetPresets().Add(MakePreset("Doubles", "the the"));
    target.GetExceptions().Add(Exception("Doubles", "had had", false, false));
    Library incoming("Theirs");
    incoming.GetPresets().Add(MakePreset("Doubles", "the the"));
    incoming.GetPresets().Add(MakePreset("Spaces", "  "));
    // Same display name, other criteria: kept, not taken for the one already there.
    incoming.GetPresets().Add(MakePreset("Doubles", "the the", true));
    incoming.GetExceptions().Add(Exception("Doubles", "had had", false, false));
    incoming.GetExceptions().Add(Exception("Doubles", "that that", false, true));

    // One of three incoming presets and one of two exceptions are already there, so the target
    // grows from 1 to 3 presets and from 1 to 2 exceptions. New entries go to the end in their
    // incoming order, and the target keeps its own name.
    target.Merge(incoming);
    EXPECT_EQ("Mine", target.GetName());
    ASSERT_EQ(3u, target.GetPresets().GetCount());
    EXPECT_EQ("Spaces", target.GetPresets()[1]->GetName());
    EXPECT_TRUE(target.GetPresets()[2]->GetMatchCase());
    ASSERT_EQ(2u, target.GetExceptions().GetCount());
    EXPECT_EQ("that that", target.GetExceptions()[1]->m_text);

    // A second merge finds everything there.
    const Library before = target;
    target.Merge(incoming);
    EXPECT_TRUE(before == target);
    // Merging a library into itself must end and add nothing, although source and target are then
    // the same arrays.
    target.Merge(target);
    EXPECT_TRUE(before == target);
}

TEST(FindPresetLibraryTest, AddedLibrariesTakeTheFirstFreeNumberedName)
{
    // "Basic" and "Basic 1" are taken, so the next "Basic" becomes "Basic 2". The empty name is
    // taken as well and gets a bare number after the space. "basic" differs in case, counts as
    // free and stays as it is.
    AdvancedFindPresetLibraryArray collection;
    collection.Add(Library("Basic"));
    collection.Add(Library("Basic 1"));
    collection.Add(Library(""));
    EXPECT_EQ("Basic 2", AddLibraryUnderFreeName(collection, Library("Basic"))->GetName());
    EXPECT_EQ(" 1", AddLibraryUnderFreeName(collection, Library(""))->GetName());
    EXPECT_EQ("basic", AddLibraryUnderFreeName(collection, Library("basic"))->GetName());
    // By now "Basic 2" is in use too, which leaves 3. Making a name adds no library, so the count
    // below is the three from the start plus three added.
    EXPECT_EQ("Basic 3", MakeUniqueLibraryName(collection, "Basic"));
    EXPECT_EQ(6u, collection.GetCount());
}

TEST(FindPresetLibraryTest, ChosenLibrariesExportToAFileAndImportBackUnderFreeNames)
{
    Library basic("Basic");
    basic.GetPresets().Add(MakePreset("Doubles", "the the"));
    basic.GetExceptions().Add(Exception("Doubles", "had had", false, true));
    Library typography("Typography");
    typography.GetPresets().Add(MakePreset("Dashes", "--"));

    TempDir folder;
    const wxString path = folder.File("chosen.qfpresets");
    AdvancedFindPresetLibraryArray chosen;
    chosen.Add(basic);
    chosen.Add(typography);
    ASSERT_TRUE(WritePresetFile(chosen, path));

    AdvancedFindPresetLibraryArray read;
    ASSERT_TRUE(ReadPresetFile(read, path));
    ASSERT_TRUE(FindPresetCollectionsEqual(chosen, read));

    // The project already has a "Basic", so the imported one has to give way while "Typography"
    // keeps its name.
    AdvancedFindPresetLibraryArray project;
    project.Add(Library("Basic"));
    for (const auto& library : read)
        AddLibraryUnderFreeName(project, *library);
    ASSERT_EQ(3u, project.GetCount());
    EXPECT_EQ("Basic 1", project[1]->GetName());
    // The renamed library is checked by its contents, the one that met no clash as a whole.
    EXPECT_EQ(basic.GetPresets().GetCount(), project[1]->GetPresets().GetCount());
    EXPECT_TRUE(*project[1]->GetExceptions()[0] == *basic.GetExceptions()[0]);
    EXPECT_TRUE(*project[2] == typography);
}

} // namespace
