// How presets and exceptions read in lists and reports: titles made of the name, the search text and
// the criteria, lookups and sorting by title, an exception that names its preset by title, and the
// HTML lines of the preset and exception lists.
#include "foundation/SystemColours.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLists.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"
#include "support/FindPresetTestSource.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

namespace {

using Preset = wxRichTextAdvancedFindPreset;
using Exception = wxRichTextAdvancedFindException;

// Builds presets, exceptions and libraries in memory and compares the exact text made from them. A
// preset's title is the base for much of this: lookup, sorting, exception matching and the first
// line of the HTML rows go by it. The expected HTML is put together from the same colour and font
// size helpers the program has, so the checks hold in a light or a dark colour scheme. The last
// test attaches list boxes and a library choice to a source and follows how the names set on them
// decide which rows appear.
Preset MakePreset(const wxString& name, const wxString& search, const wxString& paragraphStyle = wxString())
{
    Preset preset;
    preset.SetName(name);
    preset.SetSearchText(search);
    // The style is made a criterion by its flag, so the two are set together. Without a style the
    // flags stay at their defaults.
    if (!paragraphStyle.empty()) {
        preset.SetSearchParagraphStyle(paragraphStyle);
        preset.SetFlags(Preset::FindParagraphStyle);
    }
    return preset;
}

TEST(FindPresetTitles, TheTitleJoinsTheNameWhatTheSearchTextAddsAndTheCriteria)
{
    // Search text is trimmed, and dropped when it is blank or repeats the name. A colon follows
    // the name if anything comes after it, while a space separates the search text from the
    // criteria: "colour" with Heading 1 gives "colour Paragraph style: Heading 1".
    const struct
    {
        const char* name;
        const char* search;
        const char* style;
        const char* title;
    } cases[] = {
        {"Doubles", "  ", "", "Doubles"},
        {"Doubles", " the the ", "", "Doubles: the the"},
        {"the the", "the the", "", "the the"},
        {"", "colour", "", "colour"},
        {"", "", "Heading 1", "Paragraph style: Heading 1"},
        {"", "colour", "Heading 1", "colour Paragraph style: Heading 1"},
        {"Headings", "Headings", "Heading 1", "Headings: Paragraph style: Heading 1"},
        {"", "", "", ""},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(wxString(each.title), MakePreset(each.name, each.search, each.style).GetTitle())
            << each.name << "|" << each.search << "|" << each.style;
    }
}

TEST(FindPresetTitles, TitlesAreListedSortedAndLookedUpExactly)
{
    wxRichTextAdvancedFindPresetLibrary library("Checks");
    library.GetPresets().Add(MakePreset("", "zebra"));
    library.GetPresets().Add(MakePreset("Doubles", "the the"));
    // Has neither name, text nor criteria, so its title is empty.
    library.GetPresets().Add(MakePreset("", ""));
    library.GetPresets().Add(MakePreset("", "", "Quote"));

    wxArrayString titles;
    // Keeps the library's order. The empty preset at index 2 is skipped, so from there on
    // positions in the two lists differ: Quote is entry 2 here but preset 3 in the library.
    GetPresetTitles(library.GetPresets(), titles);
    ASSERT_EQ(3u, titles.GetCount()) << "the preset with nothing to show is left out";
    EXPECT_EQ("zebra", titles[0]);
    EXPECT_EQ("Doubles", titles[1]) << "a named preset is listed by its name";
    EXPECT_EQ("Paragraph style: Quote", titles[2]);

    // Gives the preset's index in the library, or -1 when no title matches exactly, case included.
    EXPECT_EQ(1, library.FindPresetByTitle("Doubles: the the"));
    EXPECT_EQ(-1, library.FindPresetByTitle("Doubles")) << "the title, not the name";
    EXPECT_EQ(-1, library.FindPresetByTitle("ZEBRA"));

    // Sorts the library's own array, so indexes found earlier no longer hold. The empty title
    // comes first.
    SortPresetsByTitle(library.GetPresets());
    std::vector<wxString> sorted;
    for (const auto& preset : library.GetPresets())
        sorted.push_back(preset->GetTitle());
    // Upper case before lower case: the comparison minds case.
    EXPECT_EQ((std::vector<wxString>{"", "Doubles: the the", "Paragraph style: Quote", "zebra"}), sorted);
}

TEST(FindPresetTitles, AnExceptionMayNameItsPresetByTitle)
{
    quobe::test::FindPresetTestSource source;
    wxRichTextAdvancedFindPresetLibrary library("Checks");
    // The first argument names the preset the exception belongs to, here by its full title instead
    // of the plain name Doubles.
    library.GetExceptions().Add(Exception("Doubles: the the", "the the", false, false));
    source.m_global.Add(library);
    // Both presets are called Doubles and differ in their search text, so only the title can tell
    // which one is meant.
    const Preset named = MakePreset("Doubles", "the the");
    const Preset other = MakePreset("Doubles", "and and");

    std::unordered_set<std::wstring> names;
    // The pattern takes in the libraries of the global collection; the names gathered are then
    // tested against each preset.
    source.GetExceptionPresetNames("Global/*", names);
    EXPECT_TRUE(named.HasExceptions(names));
    EXPECT_FALSE(other.HasExceptions(names));
    EXPECT_TRUE(IsFindException("Say the the word.", "the the", source, "Global/*", named));
    EXPECT_FALSE(IsFindException("Say the the word.", "the the", source, "Global/*", other));
    // The exception is in a global library, so a search limited to the project collection does not
    // find it.
    EXPECT_FALSE(IsFindException("Say the the word.", "the the", source, "Project/*", named));
}

TEST(FindPresetTitles, PresetListLinesShowTheTitleTheStateAndTheDetails)
{
    // The wrapping around each row. The text colour and size are asked for at run time, as they
    // depend on the system's settings.
    const wxString head = "<html><head><meta charset=\"UTF-8\"></head><body leftmargin=2 topmargin=2 "
                          "rightmargin=2 bottommargin=2><p><font color=\"" +
                          GetWindowTextColourHtml() + "\"" + wxRichTextStyleListBoxEnh::GetHtmlFontSizeAttribute(0) +
                          ">";
    const wxString tail = "</font></p></body></html>";
    const wxString grey = IsDarkColourScheme() ? "#A0A0A0" : "#606060";
    const wxString disabled =
        IsDarkColourScheme() ? wxString(" (disabled)") : wxString(" <font color=\"#B0B0B0\">(disabled)</font>");

    // The name and the search text contain characters that HTML reserves, so they must come out as
    // entities.
    Preset preset = MakePreset("a < b & c", "x > y");
    EXPECT_EQ(head + "a &lt; b &amp; c: x &gt; y" + tail, preset.GetHTMLDescription(true));

    preset.SetDescription("What it finds.");
    EXPECT_EQ(head + "a &lt; b &amp; c: x &gt; y<br><font size=-1 color=\"" + grey + "\">What it finds.</font>" +
                  tail,
              preset.GetHTMLDescription(true));
    // With false the second line is left out, although a description is set.
    EXPECT_EQ(head + "a &lt; b &amp; c: x &gt; y" + tail, preset.GetHTMLDescription(false));

    // With a message and details set, these two fill the second line, joined by a space and
    // escaped, and the description no longer appears. The disabled mark goes after the title,
    // before the line break.
    preset.SetMessage("Found <it>.");
    preset.SetDetails("Look again.");
    preset.SetEnabled(false);
    EXPECT_EQ(head + "a &lt; b &amp; c: x &gt; y" + disabled + "<br><font size=-1 color=\"" + grey +
                  "\">Found &lt;it&gt;. Look again.</font>" + tail,
              preset.GetHTMLDescription(true));
}

TEST(FindPresetTitles, ExceptionListLinesShowThePresetAndTheTextOrTheWordAlone)
{
    // Unlike a preset's row, the first line here carries no colour of its own.
    const wxString head = "<html><head><meta charset=\"UTF-8\"></head><body leftmargin=2 topmargin=2 "
                          "rightmargin=2 bottommargin=2><p><font" +
                          wxRichTextStyleListBoxEnh::GetHtmlFontSizeAttribute(0) + ">";
    const wxString tail = "</font></p></body></html>";
    const wxString second = wxString("<br><font size=-1 color=\"") +
                            (IsDarkColourScheme() ? "#A0A0A0" : "#606060") + "\">";

    // An exception filed under "spelling" shows just its word. If the word is empty, the preset
    // name is shown so that the row is not blank.
    EXPECT_EQ(head + "colour" + tail, Exception("spelling", "colour", false, false).GetHTMLDescription());
    EXPECT_EQ(head + "spelling" + tail, Exception("spelling", "", false, false).GetHTMLDescription());
    EXPECT_EQ(head + "Doubles" + second + "the &amp; the</font>" + tail,
              Exception("Doubles", "the & the", false, false).GetHTMLDescription());
    // Long text is cut for the list: of 200 characters the first 150 stay, followed by three dots.
    const wxString paragraph(wxUniChar('w'), 200);
    EXPECT_EQ(head + "Doubles" + second + wxString(wxUniChar('w'), 150) + "...</font>" + tail,
              Exception("Doubles", paragraph, false, true).GetHTMLDescription());
}

TEST(FindPresetLists, ListsShowTheNamedLibraryOnlyAndNothingBeyondIt)
{
    quobe::test::FindPresetTestSource source;
    wxRichTextAdvancedFindPresetLibrary library("Checks");
    library.GetPresets().Add(MakePreset("Doubles", "the the"));
    library.GetExceptions().Add(Exception("spelling", "colour", false, false));
    library.GetExceptions().Add(Exception("Doubles", "the the", false, false));
    source.m_global.Add(library);

    // The frame is declared before the controls placed in it, so they are destroyed first and take
    // themselves out of it. In the other order the frame would delete objects that live on the
    // stack.
    wxFrame frame(nullptr, wxID_ANY, "Lists");
    wxRichTextAdvancedFindPresetListBox presets(&frame);
    wxRichTextAdvancedFindExceptionListBox exceptions(&frame);
    presets.RefreshList();
    EXPECT_EQ(0u, presets.GetItemCount()) << "no source";
    // The cast gives both entries of the braced list one type, which the loop needs.
    for (wxRichTextAdvancedFindPresetListBox* list :
         {&presets, static_cast<wxRichTextAdvancedFindPresetListBox*>(&exceptions)}) {
        list->SetSource(&source);
        list->SetCollectionName("Global");
        // A source and a collection are not enough; the library name must be set too before the
        // list has anything to show.
        EXPECT_EQ(nullptr, list->GetLibrary()) << "no library name";
        list->SetLibraryName("Checks");
        list->RefreshList();
    }
    EXPECT_EQ(1u, presets.GetItemCount());
    EXPECT_EQ(2u, exceptions.GetItemCount());
    EXPECT_EQ(source.m_global[0]->GetPresets()[0]->GetHTMLDescription(false), presets.OnGetItem(0));
    // A row number just past the end yields an empty string.
    EXPECT_EQ("", presets.OnGetItem(1));
    EXPECT_TRUE(exceptions.OnGetItem(0).Contains(">colour</font>"));
    EXPECT_EQ("", exceptions.OnGetItem(2));

    // The row shows the new description with no call to RefreshList from here.
    source.m_global[0]->GetPresets()[0]->SetDescription("Finds doubled words.");
    presets.SetShowDetails(true);
    EXPECT_TRUE(presets.OnGetItem(0).Contains("Finds doubled words."));

    // A name that no library has empties the list instead of leaving the old rows.
    presets.SetLibraryName("Gone");
    presets.RefreshList();
    EXPECT_EQ(0u, presets.GetItemCount());

    // The choice lists every library and, the list's being gone, falls back to the first.
    source.m_global.Add(wxRichTextAdvancedFindPresetLibrary("More"));
    wxRichTextAdvancedFindPresetLibraryChoice choice(&frame);
    choice.SetPresetList(&presets);
    // The choice writes its fallback into the attached list: the name changes from Gone to Checks,
    // and the one preset is back.
    choice.RefreshLibraries();
    ASSERT_EQ(2u, choice.GetCount());
    EXPECT_EQ("Global/More", choice.GetString(1));
    EXPECT_EQ(0, choice.GetSelection());
    EXPECT_EQ("Checks", presets.GetLibraryName());
    EXPECT_EQ(1u, presets.GetItemCount());
    choice.SelectLibrary(1);
    EXPECT_EQ("More", presets.GetLibraryName());
    // There are two libraries, so 7 is out of range.
    choice.SelectLibrary(7);
    EXPECT_EQ("More", presets.GetLibraryName()) << "a number that names no library changes nothing";
}

} // namespace
