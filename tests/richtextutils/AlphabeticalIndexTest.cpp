/*
 * Checks how index entries are cleaned, sorted, collected from rich text and written out as an
 * alphabetical index. The plain tests turn short literal records into entries, build the index in
 * a buffer and compare it, paragraph by paragraph, with lines of style name, text and link target.
 * The fixture further down puts entry objects into a body paragraph, a footnote and a text box,
 * then checks the collected list and the bookmarks written back into the text. Its last test feeds
 * collected entries to the builder. The "see" labels are shared state, so a test that changes them
 * must put them back.
 */
#include "richtextutils/templates/AlphabeticalIndex.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/templates/wxRichTextIndexObjectTemplate.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextstyles.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// One index record in short form, so that a table row names just its leading fields; what is left
// out stays empty, or 0 for the type.
struct E
{
    E(std::string text_ = "", std::string key1_ = "", std::string key2_ = "", std::string key3_ = "",
      int type_ = 0, std::string see_ = "")
        : text(std::move(text_)), key1(std::move(key1_)), key2(std::move(key2_)), key3(std::move(key3_)),
          type(type_), see(std::move(see_))
    {
    }

    std::string text;
    std::string key1;
    std::string key2;
    std::string key3;
    // 0 is a place in the text and gets a link; 1 and 2 are references, written with the "see" and
    // "see also" labels, the text of the see field and no link.
    int type = 0;
    std::string see;
};

// Entries in document order; entry n links to "b<n>".
wxRichTextIndexEntries Entries(const std::vector<E>& list)
{
    wxRichTextIndexEntries entries;
    int order = 1;
    for (const E& e : list) {
        wxRichTextIndexEntry entry;
        entry.m_text = wxString::FromUTF8(e.text);
        entry.m_key1 = wxString::FromUTF8(e.key1);
        entry.m_key2 = wxString::FromUTF8(e.key2);
        entry.m_key3 = wxString::FromUTF8(e.key3);
        entry.m_type = e.type;
        entry.m_see = wxString::FromUTF8(e.see);
        // Formatted before the post-increment below, so bookmark and order carry the same number,
        // counted from 1: the third record gets "b3" and 3.
        entry.m_bookmark = wxString::Format("b%d", order);
        entry.m_order = order++;
        entries.GetEntries().Add(entry);
    }
    return entries;
}

// Each paragraph as "style|text", a linked run's text followed by its link in angle brackets.
std::vector<std::string> Lines(wxRichTextParagraphLayoutBox& container)
{
    std::vector<std::string> lines;
    for (wxRichTextObject* child : container.GetChildren()) {
        // Children that are not paragraphs, and runs that are not plain text, are passed over
        // without a failure, so other objects in the container do not show up in the result.
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        if (!paragraph)
            continue;
        wxString line = paragraph->GetAttributes().GetParagraphStyleName() + "|";
        for (wxRichTextObject* run : paragraph->GetChildren()) {
            auto* text = wxDynamicCast(run, wxRichTextPlainText);
            if (!text)
                continue;
            line += text->GetText();
            // A heading that is no entry itself has no URL and so no brackets: "cats" stands bare
            // where a linked entry reads "cat<b1>".
            if (text->GetAttributes().HasURL())
                line += "<" + text->GetAttributes().GetURL() + ">";
        }
        lines.push_back(std::string(line.utf8_str()));
    }
    return lines;
}

// Builds into a fresh buffer on each call, so no result carries over to the next. The check inside
// is an EXPECT because an ASSERT cannot be used in a function that returns a value.
std::vector<std::string> Build(const std::vector<E>& list, const wxRichTextIndexInfo& settings = {},
                               wxRichTextStyleSheet* sheet = nullptr, const tlProperties& linkStyles = {})
{
    wxRichTextBuffer buffer;
    buffer.SetStyleSheet(sheet);
    EXPECT_TRUE(BuildAlphabeticalIndex(&buffer, linkStyles, Entries(list), settings));
    std::vector<std::string> lines = Lines(buffer);
    // The sheet stays the caller's, who may pass it to the next call, so the buffer lets go of it
    // before it is destroyed.
    buffer.SetStyleSheet(nullptr);
    return lines;
}

// The start of an expected line: the paragraph style followed by the "|" that Lines() writes. The
// names are those that default settings lead to. G with nothing after it is a group heading
// without text.
const std::string G = "Index Group Heading|";
const std::string L1 = "Index Entry 1|";
const std::string L2 = "Index Entry 2|";
const std::string L3 = "Index Entry 3|";
const std::string L4 = "Index Entry 4|";

// Starts from the default settings, so that a case spells out only what differs from them.
wxRichTextIndexInfo Settings(const std::function<void(wxRichTextIndexInfo&)>& change)
{
    wxRichTextIndexInfo settings;
    change(settings);
    return settings;
}

// The bracketed numbers count the places within one index line, not the bookmarks: a "see also"
// record "b1" and a place "b2" for "cat" give "cat [1]<b2>; see also pets". A lone place without a
// reference puts the link on the text itself, unless m_linkedNumbersOnly asks for the number.
TEST(AlphabeticalIndexTest, SmallIndexesAreWrittenExactly)
{
    struct Case
    {
        const char* name;
        // The group comes from the first character that counts: "42nd Street" stands under "4",
        // and a quoted "Zebra" under "Z". Blank texts, and texts of quotation marks alone, have
        // none and come before the first heading.
        std::vector<E> entries;
        wxRichTextIndexInfo settings;
        // Compared in full and in order, so a paragraph that is missing, extra or misplaced fails
        // the case.
        std::vector<std::string> lines;
    };
    // Permutations file an entry as given, with its keys reversed, and by its text alone: "f"
    // under x, y, z appears under X, Z and F, but not under Y. An empty key before a filled one is
    // closed up, and the entry's own text fills the level gained: "e" with the keys "a", "" and
    // "c" gives the levels a, c, e, e.
    const std::vector<Case> cases = {
        {"no entries", {}, {}, {}},
        {"letter case makes different entries",
         {{"apple"}, {"Apple"}},
         {},
         {G + "A", L1 + "apple<b1>", L1 + "Apple<b2>"}},
        {"one entry in three places",
         {{"cat"}, {"cat"}, {"cat"}},
         {},
         {G + "C", L1 + "cat [1]<b1> [2]<b2> [3]<b3>"}},
        {"a single place links the text", {{"cat"}}, {}, {G + "C", L1 + "cat<b1>"}},
        {"linked numbers only",
         {{"cat"}},
         Settings([](wxRichTextIndexInfo& s) { s.m_linkedNumbersOnly = true; }),
         {G + "C", L1 + "cat [1]<b1>"}},
        {"see", {{"cat", "", "", "", 1, "feline"}}, {}, {G + "C", L1 + "cat: see feline"}},
        {"see also after a place",
         {{"cat", "", "", "", 2, "pets"}, {"cat"}},
         {},
         {G + "C", L1 + "cat [1]<b2>; see also pets"}},
        {"see and see also together",
         {{"cat", "", "", "", 1, "feline"}, {"cat", "", "", "", 2, "pets"}},
         {},
         {G + "C", L1 + "cat: see feline; see also pets"}},
        {"sub-entries share their heading",
         {{"tabby", "cats"}, {"siamese", "cats"}},
         {},
         {G + "C", L1 + "cats", L2 + "siamese<b2>", L2 + "tabby<b1>"}},
        {"an entry that is also a heading",
         {{"tabby", "cats"}, {"cats"}},
         {},
         {G + "C", L1 + "cats<b2>", L2 + "tabby<b1>"}},
        {"all permutations",
         {{"tabby", "cats"}},
         Settings([](wxRichTextIndexInfo& s) { s.m_showAllPermutations = true; }),
         {G + "C", L1 + "cats", L2 + "tabby<b1>", G + "T", L1 + "tabby<b1>"}},
        {"permutations of two and three keys",
         {{"e", "a", "b"}, {"f", "x", "y", "z"}, {"g", "", "k"}},
         Settings([](wxRichTextIndexInfo& s) { s.m_showAllPermutations = true; }),
         {G + "A",      L1 + "a",     L2 + "b",     L3 + "e<b1>", G + "B",      L1 + "b", L2 + "a",
          L3 + "e<b1>", G + "E",      L1 + "e<b1>", G + "F",      L1 + "f<b2>", G + "K",  L1 + "k",
          L2 + "g",     L3 + "g<b3>", G + "X",      L1 + "x",     L2 + "y",     L3 + "z", L4 + "f<b2>",
          G + "Z",      L1 + "z",     L2 + "y",     L3 + "x",     L4 + "f<b2>"}},
        {"a missing middle key",
         {{"e", "a", "", "c"}},
         {},
         {G + "A", L1 + "a", L2 + "c", L3 + "e", L4 + "e<b1>"}},
        {"deeper levels share what they can",
         {{"x", "a", "b"}, {"y", "a", "b"}, {"z", "a", "c"}, {"a"}},
         {},
         {G + "A", L1 + "a<b4>", L2 + "b", L3 + "x<b1>", L3 + "y<b2>", L2 + "c", L3 + "z<b3>"}},
        {"no group headings without a group style",
         {{"cat"}, {"dog"}},
         Settings([](wxRichTextIndexInfo& s) { s.m_groupStyle.clear(); }),
         {L1 + "cat<b1>", L1 + "dog<b2>"}},
        {"empty group headings for \"(none)\"",
         {{"cat"}, {"dog"}},
         Settings([](wxRichTextIndexInfo& s) { s.m_groupText = "(none)"; }),
         {G, L1 + "cat<b1>", G, L1 + "dog<b2>"}},
        {"group text around the letter",
         {{"cat"}},
         Settings([](wxRichTextIndexInfo& s) { s.m_groupText = "- %LETTER% -"; }),
         {G + "- C -", L1 + "cat<b1>"}},
        {"link format and separators",
         {{"cat"}, {"cat"}},
         Settings([](wxRichTextIndexInfo& s) {
             // %LINK% is replaced by the running number, so the places read "p.1" and "p.2". A
             // format without the placeholder, as in the next case, falls back to "[1]" and "[2]".
             s.m_linkFormat = "p.%LINK%";
             // Stands between two places and is followed by a blank in the result: "p.1, p.2".
             s.m_linkSeparator = ",";
             // Stands between the entry text and its first place, again with a blank after it:
             // "cat: p.1".
             s.m_entryLinkSeparator = ":";
         }),
         {G + "C", L1 + "cat: p.1<b1>, p.2<b2>"}},
        {"a link format without the number",
         {{"cat"}, {"cat"}},
         Settings([](wxRichTextIndexInfo& s) { s.m_linkFormat = "page"; }),
         {G + "C", L1 + "cat [1]<b1> [2]<b2>"}},
        {"numbers and symbols",
         {{"42nd Street"}, {"#hash"}, {"_under"}, {"zebra"}, {"7"}},
         {},
         {G + "#", L1 + "#hash<b2>", G + "4", L1 + "42nd Street<b1>", G + "7", L1 + "7<b5>", G + "_",
          L1 + "_under<b3>", G + "Z", L1 + "zebra<b4>"}},
        {"quotation marks are not letters",
         {{"\xE2\x80\x9CZebra\xE2\x80\x9D"}, {"\xE2\x80\x9C\xE2\x80\x9D"}, {"apple"}},
         {},
         {L1 + "\xE2\x80\x9C\xE2\x80\x9D<b2>", G + "A", L1 + "apple<b3>", G + "Z",
          L1 + "\xE2\x80\x9CZebra\xE2\x80\x9D<b1>"}},
        {"empty and blank texts",
         {{""}, {"  ,  "}, {"cat ,"}, {" dog "}},
         {},
         {L1 + " [1]<b1> [2]<b2>", G + "C", L1 + "cat<b3>", G + "D", L1 + "dog<b4>"}},
        {"duplicates differing only in punctuation are one entry",
         {{"cat's"}, {"cats"}},
         {},
         {G + "C", L1 + "cats [1]<b1> [2]<b2>"}},
        {"short style lists",
         {{"x", "a", "b"}},
         Settings([](wxRichTextIndexInfo& s) {
             // Three levels but two styles: the last style serves for the deeper levels too, so
             // both "b" and "x" get "Two".
             s.m_entryStyles.Clear();
             s.m_entryStyles.Add("One");
             s.m_entryStyles.Add("Two");
         }),
         {G + "A", "One|a", "Two|b", "Two|x<b1>"}},
        {"a single style",
         {{"x", "a"}},
         Settings([](wxRichTextIndexInfo& s) {
             // The last style is not repeated when it is the only one: "a" gets "Only", while "x"
             // on the second level falls to "Index Entry 1".
             s.m_entryStyles.Clear();
             s.m_entryStyles.Add("Only");
         }),
         {G + "A", "Only|a", L1 + "x<b1>"}},
    };
    // The name is added to the failure message, as the line number would be the same for each row.
    for (const Case& c : cases)
        EXPECT_EQ(c.lines, Build(c.entries, c.settings)) << c.name;
}

// With accents ignored, which is the default, a letter is sorted and grouped as its base letter,
// and "Æ" as "A". The heading shows the base letter, while the entry keeps its accents.
TEST(AlphabeticalIndexTest, AccentedFirstLettersGroupWithTheirBaseLetters)
{
    // The accented letters are written as UTF-8 bytes. Where a hex digit follows such a byte, as
    // the "c" of "École" below, the literal is cut in two; otherwise the compiler would take the
    // "c" into the escape.
    const std::vector<E> entries = {
        {"\xC3\x89mile"}, {"Eagle"}, {"Zoo"}, {"\xC3\xA9t\xC3\xA9"}, {"\xC3\x86sop"}};
    EXPECT_EQ((std::vector<std::string>{G + "A", L1 + "\xC3\x86sop<b5>", G + "E", L1 + "Eagle<b2>",
                                        L1 + "\xC3\x89mile<b1>", L1 + "\xC3\xA9t\xC3\xA9<b4>", G + "Z",
                                        L1 + "Zoo<b3>"}),
              Build(entries));

    // Unfolded, accented initials come after every plain letter and open groups of their own.
    const std::vector<E> capitals = {{"\xC3\x89mile"},
                                     {"Eagle"},
                                     {"Zoo"},
                                     {"\xC3\x86sop"},
                                     {"\xC3\x89"
                                      "cole"}};
    // The option changes the sort, the groups and the merging together: "Æ" now follows "Z" and
    // comes before "É", and "École" precedes "Émile" within the group "É".
    const wxRichTextIndexInfo exact = Settings([](wxRichTextIndexInfo& s) { s.m_ignoreAccents = false; });
    EXPECT_EQ((std::vector<std::string>{G + "E", L1 + "Eagle<b2>", G + "Z", L1 + "Zoo<b3>", G + "\xC3\x86",
                                        L1 + "\xC3\x86sop<b4>", G + "\xC3\x89",
                                        L1 + "\xC3\x89"
                                             "cole<b5>",
                                        L1 + "\xC3\x89mile<b1>"}),
              Build(capitals, exact));

    // Folded, "été" and "ete" are one entry, written with the text of the last of its records.
    EXPECT_EQ((std::vector<std::string>{G + "E", L1 + "\xC3\xA9t\xC3\xA9 [1]<b2> [2]<b1>"}),
              Build({{"\xC3\xA9t\xC3\xA9"}, {"ete"}}));
    // The same two words with accents counting: they no longer merge, and each has its own group
    // and a single place, so the link sits on the text and not on a number.
    EXPECT_EQ(
        (std::vector<std::string>{G + "E", L1 + "ete<b2>", G + "\xC3\x89", L1 + "\xC3\x89t\xC3\xA9<b1>"}),
        Build({{"\xC3\x89t\xC3\xA9"}, {"ete"}}, exact));
}

TEST(AlphabeticalIndexTest, LabelsAndLinkStylesComeFromTheProject)
{
    // The labels are not part of the settings but global to the program, and the other tests here
    // expect the English ones.
    SetSeeLabel("siehe");
    SetSeeAlsoLabel("siehe auch");
    // An EXPECT, so that the labels below are put back even when the comparison fails.
    EXPECT_EQ((std::vector<std::string>{G + "K", L1 + "Katze: siehe Tier; siehe auch Haustier"}),
              Build({{"Katze", "", "", "", 1, "Tier"}, {"Katze", "", "", "", 2, "Haustier"}}));
    SetSeeLabel("see");
    SetSeeAlsoLabel("see also");
    EXPECT_EQ("see", GetSeeLabel());
    EXPECT_EQ("see also", GetSeeAlsoLabel());

    // Holds "Index Entry 1" and the character style "URL" but no group heading style, which brings
    // out both the found and the missing case. The sheet takes ownership of the definitions added
    // to it.
    wxRichTextStyleSheet sheet;
    auto* url = new wxRichTextCharacterStyleDefinition("URL");
    sheet.AddCharacterStyle(url);
    auto* entryStyle = new wxRichTextParagraphStyleDefinition("Index Entry 1");
    wxRichTextAttr indent;
    indent.SetLeftIndent(100);
    entryStyle->SetStyle(indent);
    sheet.AddParagraphStyle(entryStyle);
    tlProperties linkStyles;
    // The value ends up in the link target as ";linkstyle:IndexLink". The character style that
    // follows it there comes from m_linkStyle of the settings.
    linkStyles.SetString("Alphabetical index", "IndexLink");

    wxRichTextBuffer buffer;
    buffer.SetStyleSheet(&sheet);
    ASSERT_TRUE(
        BuildAlphabeticalIndex(&buffer, linkStyles, Entries({{"cat"}, {"cat"}}), wxRichTextIndexInfo()));
    // Styles the sheet lacks become "Normal".
    EXPECT_EQ((std::vector<std::string>{"Normal|C", L1 + "cat [1]<b1;linkstyle:IndexLink;charstyle:URL> "
                                                         "[2]<b2;linkstyle:IndexLink;charstyle:URL>"}),
              Lines(buffer));
    // Child 0 is the group heading "C", so the entry line is child 1.
    auto* line = wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph);
    // The paragraph carries the attributes of its style as well as the name, so the indent set on
    // the definition shows up here.
    EXPECT_EQ(100, line->GetAttributes().GetLeftIndent());
    // The last run of the line is the link "[2]".
    auto* link = wxDynamicCast(line->GetChild(line->GetChildCount() - 1), wxRichTextPlainText);
    EXPECT_EQ("URL", link->GetAttributes().GetCharacterStyleName());

    // "(none)" or a character style the sheet does not hold: plain targets.
    for (const char* style : {"(none)", "Missing", ""}) {
        // Without a usable character style the link style is dropped from the target as well,
        // although linkStyles still names one: the target is a bare "b1".
        wxRichTextIndexInfo settings;
        settings.m_linkStyle = style;
        EXPECT_EQ((std::vector<std::string>{"Normal|C", L1 + "cat<b1>"}),
                  Build({{"cat"}}, settings, &sheet, linkStyles))
            << style;
    }
    buffer.SetStyleSheet(nullptr);
}

// The builder cleans, sorts and, with permutations, adds entries; all of this has to happen on a
// copy. The blanks and the comma around "zebra" would show a cleaning in place, the key "fruit" an
// added permutation.
TEST(AlphabeticalIndexTest, TheEntryListIsLeftAsItWas)
{
    const wxRichTextIndexEntries entries = Entries({{" zebra ,"}, {"apple", "fruit"}});
    const wxRichTextIndexEntries copy(entries);
    wxRichTextBuffer buffer;
    wxRichTextIndexInfo settings;
    settings.m_showAllPermutations = true;
    BuildAlphabeticalIndex(&buffer, tlProperties(), entries, settings);
    EXPECT_TRUE(entries == copy);
    // Without a container there is nothing to write, and that counts as success.
    EXPECT_TRUE(BuildAlphabeticalIndex(nullptr, tlProperties(), entries, settings));
}

// At the end of a text one comma goes, together with the blanks around it, so "cat,," keeps one. A
// no-break space is not a blank here. An em space is emptied when it stands alone but kept after a
// letter.
TEST(AlphabeticalIndexTest, CleaningTexts)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  cat  ", "cat"},
        {"cat,", "cat"},
        {"cat , ", "cat"},
        {"cat,,", "cat,"},
        {",", ""},
        {" ", ""},
        {"\t\n", ""},
        {"\xC2\xA0", "\xC2\xA0"},
        {"\xE2\x80\x83", ""},
        {"a, b", "a, b"},
        {"", ""},
        {"x\xE2\x80\x83", "x\xE2\x80\x83"},
    };
    for (const auto& c : cases) {
        wxString text = wxString::FromUTF8(c.first);
        // Works in place on its argument, hence the copy made for each case.
        CleanIndexText(text);
        EXPECT_EQ(wxString::FromUTF8(c.second), text) << c.first;
    }
}

TEST(AlphabeticalIndexTest, SortOrder)
{
    // m_order, given in list order from 1, serves as the identity of a record after the sort: 6 is
    // "ant", 1 is "tabby" under "cats".
    wxRichTextIndexEntries entries = Entries({
        {"tabby", "cats"},
        {"cats", "", "", "", 2, "pets"},
        {"cats"},
        {"Cats"},
        {"\xE2\x80\x9C"
         "cats\xE2\x80\x9D"},
        {"ant"},
        {"cats"},
    });
    // Letter case does not decide the order: "Cats", record 4, stays between the two records 3 and
    // 7 for "cats".
    SortIndexEntries(entries, wxRichTextIndexInfo());
    std::vector<int> orders;
    for (size_t i = 0; i < entries.GetEntries().GetCount(); ++i)
        orders.push_back(entries.GetEntries()[i].m_order);
    // Same text in document order, the quoted form by its raw key, a reference after the normal entries,
    // the entries filed under the key last.
    EXPECT_EQ((std::vector<int>{6, 3, 4, 7, 5, 2, 1}), orders);

    // Outside a sort the accent option is not known, so accents count.
    wxRichTextIndexEntry accented;
    accented.m_text = wxString::FromUTF8("\xC3\xA9t\xC3\xA9");
    wxRichTextIndexEntry plain;
    plain.m_text = "ez";
    // Compared as it stands, "é" comes after "e", so "été" is greater than "ez" at the first
    // letter.
    EXPECT_GT(CompareIndexEntries(accented, plain), 0);
    wxRichTextIndexEntries both;
    both.GetEntries().Add(accented);
    both.GetEntries().Add(plain);
    // Within the sort the accents are folded, "ete" comes before "ez", and the order of the two
    // turns round.
    SortIndexEntries(both, wxRichTextIndexInfo());
    EXPECT_EQ("ez", both.GetEntries()[1].m_text);
}

// A larger mixed list, checked by properties that must hold for any index: group headings neither
// repeated nor out of order, and no place lost or linked twice.
TEST(AlphabeticalIndexTest, ManyEntries)
{
    const char* const words[] = {"apple",
                                 "\xC3\x81rbol",
                                 "banana",
                                 "Cherry",
                                 "cherry",
                                 "date",
                                 "\xC3\x89lan",
                                 "eagle",
                                 "fig",
                                 "grape",
                                 "42",
                                 "#tag",
                                 "zebra",
                                 "\xC3\x96l",
                                 "orange",
                                 "",
                                 "\xE2\x80\x9Cquoted\xE2\x80\x9D",
                                 "kiwi",
                                 "lime",
                                 "mango"};
    const char* const keys[] = {"", "fruit", "tree"};
    std::vector<E> list;
    for (int i = 0; i < 600; ++i) {
        E e;
        // 7 and 20 share no factor, so twenty steps reach each word once. With the three keys this
        // makes 60 pairs, each of them used ten times, so there are plenty of duplicates to merge.
        e.text = words[(i * 7) % 20];
        e.key1 = keys[i % 3];
        // Where i is a multiple of 33 the first key is empty and the second is "sub". The entry is
        // then filed under "sub", which is where the group "S" comes from.
        e.key2 = i % 11 == 0 ? "sub" : "";
        // Every thirteenth record is a reference, 47 of the 600, which leaves 553 places to be
        // linked.
        e.type = i % 13 == 0 ? 2 : 0;
        e.see = e.type ? "other" : "";
        list.push_back(e);
    }
    const std::vector<std::string> lines = Build(list);
    ASSERT_FALSE(lines.empty());

    // Group letters appear once each, in order; every place is linked exactly once.
    std::vector<std::string> groups;
    std::set<std::string> linked;
    size_t linkCount = 0;
    for (const std::string& line : lines) {
        // A match at position 0 alone means that the line starts with the group style.
        if (line.rfind(G, 0) == 0) {
            groups.push_back(line.substr(G.size()));
            continue;
        }
        for (size_t at = line.find("<b"); at != std::string::npos; at = line.find("<b", at + 1)) {
            // Takes what stands between the brackets, so "<b17>" gives "b17".
            linked.insert(line.substr(at + 1, line.find('>', at) - at - 1));
            ++linkCount;
        }
    }
    EXPECT_EQ((std::vector<std::string>{"#", "4", "A", "B", "C", "D", "E", "F", "G", "K", "L", "M", "O", "Q",
                                        "S", "T", "Z"}),
              groups);
    size_t normal = 0;
    for (const E& e : list)
        normal += e.type == 0;
    // The set shows that no place is missing, the plain count below that none is linked twice;
    // either alone would let one of these errors through.
    EXPECT_EQ(normal, linked.size());
    EXPECT_EQ(normal, linkCount);
}

// Makes real entry objects in rich text. The two templates are members because the special objects
// are created from them by address.
class CollectIndexEntriesTest : public ::testing::Test
{
protected:
    wxRichTextObject* AddEntry(wxRichTextParagraph* paragraph, const wxString& text,
                               const wxString& key1 = "", const wxString& type = "",
                               const wxString& bookmark = "")
    {
        wxRichTextSpecialObject special(&m_index);
        special.SetProperty("Entry", text);
        special.SetProperty("Key1", key1);
        special.SetProperty("Type", type);
        special.SetProperty("Bookmark", bookmark);
        // Bookmark and link target are stored as separate properties and have to agree, so an
        // entry made with a bookmark gets both, and one without gets no URL at all.
        if (!bookmark.empty())
            special.SetProperty("URL", "bookmark:" + bookmark);
        return m_index.AppendObject(paragraph, special, wxRichTextAttr());
    }

    // Three paragraphs: an entry, a footnote holding an entry, and a text box holding an entry.
    void MakeDocument(wxRichTextBuffer& buffer)
    {
        buffer.AddParagraph("One ");
        buffer.AddParagraph("Two ");
        buffer.AddParagraph("Three ");
        AddEntry(Paragraph(buffer, 0), "alpha", "greek");

        // The note is filled, entry included, before WriteToObject() puts it into the footnote
        // object; what is added to the local note afterwards would not be in the text.
        wxRichTextFootnote note;
        note.GetContent().AddParagraph("Note ");
        auto* noteParagraph = wxDynamicCast(note.GetContent().GetChild(0), wxRichTextParagraph);
        AddEntry(noteParagraph, "beta", "", "2");
        wxRichTextSpecialObject footnote(&m_footnotes);
        note.WriteToObject(footnote);
        m_footnotes.AppendObject(Paragraph(buffer, 1), footnote, wxRichTextAttr());

        // The paragraph owns the box once it is appended, so it is not deleted here.
        auto* box = new wxRichTextBox(Paragraph(buffer, 2));
        Paragraph(buffer, 2)->AppendChild(box);
        box->AddParagraph("Boxed ");
        // A type that is not a number: the collected entry is expected to have type 0.
        AddEntry(wxDynamicCast(box->GetChild(0), wxRichTextParagraph), "gamma", "", "x");
        // AppendChild() does not renumber anything, so the ranges are worked out once the whole
        // document stands.
        buffer.UpdateRanges();
    }

    static wxRichTextParagraph* Paragraph(wxRichTextBuffer& buffer, size_t index)
    {
        return wxDynamicCast(buffer.GetChild(index), wxRichTextParagraph);
    }

    // Bookmarks of the entry objects in document order, footnotes included.
    std::vector<wxString> Bookmarks(wxRichTextParagraphLayoutBox& container)
    {
        std::vector<wxString> found;
        wxRichTextObjectIterator it;
        // Descend makes the iterator enter nested containers such as the text box.
        it.Init(&container, wxRichTextObjectIterator::Descend);
        for (it.FirstObject(); it.IsInlineObject(); it.NextObject()) {
            wxRichTextObject* object = it.GetObject();
            // The content of a note is reached through its own call, which runs this method again
            // on the note. It comes before the check of the object itself, so the bookmarks are
            // listed where the footnote stands.
            VisitFootnoteNote(object, [&](wxRichTextParagraphLayoutBox& note) {
                for (const wxString& b : Bookmarks(note))
                    found.push_back(b);
                return false;
            });
            if (IsSpecialObject(object, "index-entry")) {
                wxRichTextSpecialObject special;
                special.ReadFromObject(object);
                // Pairs the two properties, so that a bookmark renewed without its URL would fail
                // the comparison.
                found.push_back(special.GetProperty("Bookmark") + "|" + special.GetProperty("URL"));
            }
        }
        return found;
    }

    wxRichTextIndexObjectTemplate m_index;
    wxRichTextFootnoteObjectTemplate m_footnotes;
};

TEST_F(CollectIndexEntriesTest, EntriesAreCollectedInDocumentOrderAndGivenBookmarks)
{
    wxRichTextBuffer buffer;
    MakeDocument(buffer);
    wxRichTextIndexEntries entries;
    int counter = 1;
    // The result counts the entries whose bookmark was changed in the text, while the counter
    // moves on by one for each entry met, here from 1 to 4.
    EXPECT_EQ(3, CollectIndexEntries(counter, &buffer, entries, 7, nullptr, true));
    EXPECT_EQ(4, counter);
    const wxRichTextIndexEntryArray& list = entries.GetEntries();
    ASSERT_EQ(3u, list.GetCount());
    const struct
    {
        const char* text;
        const char* key1;
        int type;
        const char* bookmark;
        int order;
    } expected[] = {{"alpha", "greek", 0, "ref_indexbookmark1", 1},
                    {"beta", "", 2, "ref_indexbookmark2", 2},
                    {"gamma", "", 0, "ref_indexbookmark3", 3}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(expected[i].text, list[i].m_text);
        EXPECT_EQ(expected[i].key1, list[i].m_key1);
        EXPECT_EQ(expected[i].type, list[i].m_type);
        EXPECT_EQ(expected[i].bookmark, list[i].m_bookmark);
        EXPECT_EQ(expected[i].order, list[i].m_order);
    }
    // The new bookmarks must be in the text itself too, also inside the footnote and the box, or
    // links to them would lead nowhere.
    EXPECT_EQ((std::vector<wxString>{"ref_indexbookmark1|bookmark:ref_indexbookmark1",
                                     "ref_indexbookmark2|bookmark:ref_indexbookmark2",
                                     "ref_indexbookmark3|bookmark:ref_indexbookmark3"}),
              Bookmarks(buffer));

    // A second run over the same text rewrites nothing.
    wxRichTextIndexEntries again;
    // The same start gives the same numbers, so each bookmark already fits and the count is 0.
    counter = 1;
    EXPECT_EQ(0, CollectIndexEntries(counter, &buffer, again, 7, nullptr, true));
    EXPECT_TRUE(again == entries);

    // A counter shared with an earlier section moves every bookmark on.
    counter = 11;
    wxRichTextIndexEntries moved;
    // Starting at 11, the three entries get 11, 12 and 13, so all of them change again.
    EXPECT_EQ(3, CollectIndexEntries(counter, &buffer, moved, 7, nullptr, true));
    EXPECT_EQ("ref_indexbookmark12", moved.GetEntries()[1].m_bookmark);
}

TEST_F(CollectIndexEntriesTest, WithoutAssignmentTheTextIsLeftAlone)
{
    wxRichTextBuffer buffer;
    buffer.AddParagraph("Text ");
    AddEntry(Paragraph(buffer, 0), "kept", "", "1", "own");
    AddEntry(Paragraph(buffer, 0), "unmarked");
    buffer.UpdateRanges();
    const std::vector<wxString> before = Bookmarks(buffer);

    wxRichTextIndexEntries entries;
    int counter = 5;
    EXPECT_EQ(0, CollectIndexEntries(counter, &buffer, entries, 1, nullptr, false));
    // The counter runs on even when nothing is assigned, from 5 to 7 for two entries, and the
    // first entry's order is 5.
    EXPECT_EQ(7, counter);
    EXPECT_EQ(before, Bookmarks(buffer));
    ASSERT_EQ(2u, entries.GetEntries().GetCount());
    EXPECT_EQ("own", entries.GetEntries()[0].m_bookmark);
    EXPECT_EQ(1, entries.GetEntries()[0].m_type);
    EXPECT_EQ(5, entries.GetEntries()[0].m_order);
    // An entry without a bookmark is still collected, with the bookmark left empty.
    EXPECT_EQ("", entries.GetEntries()[1].m_bookmark);

    // Assigning replaces a bookmark of the entry's own with the numbered one.
    counter = 1;
    wxRichTextIndexEntries assigned;
    EXPECT_EQ(2, CollectIndexEntries(counter, &buffer, assigned, 1, nullptr, true));
    EXPECT_EQ("ref_indexbookmark1", assigned.GetEntries()[0].m_bookmark);
    // The assignment yields the variable itself, so it can be passed as the counter to be changed.
    // Nothing is rewritten, as the run above has already given these numbers.
    EXPECT_EQ(0, CollectIndexEntries(counter = 1, &buffer, assigned, 1, nullptr, true));
    EXPECT_EQ(0, CollectIndexEntries(counter, nullptr, assigned, 1, nullptr, true));
}

// Collected from a text and built into an index, with the links the book-structure code makes.
TEST_F(CollectIndexEntriesTest, CollectedEntriesBuildTheIndex)
{
    wxRichTextBuffer buffer;
    MakeDocument(buffer);
    wxRichTextIndexEntries entries;
    int counter = 1;
    CollectIndexEntries(counter, &buffer, entries, 7, nullptr, true);
    for (size_t i = 0; i < entries.GetEntries().GetCount(); ++i) {
        wxRichTextIndexEntry& entry = entries.GetEntries()[i];
        // Prefixes the document, since bookmark numbers start again in each text; the builder
        // takes the whole string as the target.
        entry.m_bookmark = "doc:7," + entry.m_bookmark;
    }
    // An ordinary place of type 0 from a second document. It shares the text "beta" with the
    // collected "see also" record, so the two must end up on one line.
    wxRichTextIndexEntry see;
    see.m_text = "beta";
    see.m_type = 0;
    see.m_bookmark = "doc:9,ref_indexbookmark1";
    see.m_order = 1;
    entries.GetEntries().Add(see);
    SortIndexEntries(entries, wxRichTextIndexInfo());

    wxRichTextBuffer index;
    ASSERT_TRUE(BuildAlphabeticalIndex(&index, tlProperties(), entries, wxRichTextIndexInfo()));
    // The place comes before the reference although it was added last. The collected "beta" has no
    // see text, so its label is followed by nothing but the blank.
    EXPECT_EQ((std::vector<std::string>{G + "B", L1 + "beta [1]<doc:9,ref_indexbookmark1>; see also ",
                                        G + "G", L1 + "gamma<doc:7,ref_indexbookmark3>", L1 + "greek",
                                        L2 + "alpha<doc:7,ref_indexbookmark1>"}),
              Lines(index));
}

} // namespace
