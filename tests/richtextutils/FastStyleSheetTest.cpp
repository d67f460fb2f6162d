/*
 * Checks a name index over a wxRichTextStyleSheet against the toolkit's own lookups, and against
 * what the index does with duplicates, base styles and property values. SetUp fills one sheet that
 * owns its definitions, and the tests usually build the index on that sheet afterwards, because
 * styles added straight to the sheet are not seen until the index is refreshed. Changes made
 * through the index are then checked from both sides, in the index and in the sheet. The last
 * tests cover the free functions that list style names and find a definition by kind number, which
 * work on the sheet without an index.
 */
#include "richtextutils/wxRichTextFastStyleSheet.h"

#include "richtextutils/RichTextAttributeRecord.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Allocates a definition of the given kind and hands back a bare pointer. Whoever receives it must
// give it to a sheet, which then deletes it, or hold it in a unique_ptr when the add is expected
// to leave it behind. An empty base means the style stands alone.
template <typename Def> Def* MakeStyle(const wxString& name, const wxString& base = wxString())
{
    auto* def = new Def(name);
    def->SetBaseStyle(base);
    return def;
}

// Copies into a std::vector so that a whole list can be compared with a braced list in one
// EXPECT_EQ, order included.
std::vector<wxString> ToVector(const wxArrayString& array)
{
    return std::vector<wxString>(array.begin(), array.end());
}

// Normal <- Heading <- Heading 1 (paragraph), Emphasis as both paragraph and character style, Strong
// based on Emphasis (character), Bullets (list), Sidebar (box).
class FastStyleSheetTest : public testing::Test
{
protected:
    // The order of the adds matters: CountsAndPositions expects exactly these positions. The
    // attribute values differ at each level, so a merged result shows which style it came from:
    // size is set at all three paragraph levels, weight only in Heading, face and indent only in
    // Normal.
    void SetUp() override
    {
        normal = MakeStyle<wxRichTextParagraphStyleDefinition>("Normal");
        normal->GetStyle().SetFontSize(11);
        normal->GetStyle().SetFontFaceName("Serif");
        normal->GetStyle().SetLeftIndent(10);
        sheet.AddParagraphStyle(normal);
        heading = MakeStyle<wxRichTextParagraphStyleDefinition>("Heading", "Normal");
        heading->GetStyle().SetFontSize(16);
        heading->GetStyle().SetFontWeight(wxFONTWEIGHT_BOLD);
        sheet.AddParagraphStyle(heading);
        heading1 = MakeStyle<wxRichTextParagraphStyleDefinition>("Heading 1", "Heading");
        heading1->GetStyle().SetFontSize(20);
        heading1->GetStyle().SetTextColour(*wxRED);
        sheet.AddParagraphStyle(heading1);
        // Shares its name with the character style below. The two live in separate lists of the
        // sheet, so this is no duplicate.
        paragraphEmphasis = MakeStyle<wxRichTextParagraphStyleDefinition>("Emphasis");
        sheet.AddParagraphStyle(paragraphEmphasis);

        emphasis = MakeStyle<wxRichTextCharacterStyleDefinition>("Emphasis");
        emphasis->GetStyle().SetFontStyle(wxFONTSTYLE_ITALIC);
        sheet.AddCharacterStyle(emphasis);
        strong = MakeStyle<wxRichTextCharacterStyleDefinition>("Strong", "Emphasis");
        strong->GetStyle().SetFontWeight(wxFONTWEIGHT_BOLD);
        sheet.AddCharacterStyle(strong);

        bullets = MakeStyle<wxRichTextListStyleDefinition>("Bullets");
        sheet.AddListStyle(bullets);
        sidebar = MakeStyle<wxRichTextBoxStyleDefinition>("Sidebar");
        sheet.AddBoxStyle(sidebar);
    }

    wxRichTextStyleSheet sheet;
    // Borrowed pointers: the sheet owns what they point to. Once a test removes a style with the
    // delete argument set to true, its pointer may no longer be dereferenced.
    wxRichTextParagraphStyleDefinition *normal, *heading, *heading1, *paragraphEmphasis;
    wxRichTextCharacterStyleDefinition *emphasis, *strong;
    wxRichTextListStyleDefinition* bullets;
    wxRichTextBoxStyleDefinition* sidebar;
};

// Each name is looked up in each of the four kinds, so a name of the wrong kind must give null in
// both places. The false passed to the toolkit keeps its search to this sheet, as the index knows
// no chained sheets.
TEST_F(FastStyleSheetTest, LookupsAgreeWithTheToolkit)
{
    wxRichTextFastStyleSheet fast(&sheet);
    // The last four names must miss: an unknown one, one differing only in case, one with a
    // trailing space, and the empty one. Matching is therefore exact.
    for (const wxString name : {"Normal", "Heading", "Heading 1", "Emphasis", "Strong", "Bullets", "Sidebar",
                                "Missing", "normal", "Normal ", ""}) {
        EXPECT_EQ(fast.FindParagraphStyle(name), sheet.FindParagraphStyle(name, false)) << name;
        EXPECT_EQ(fast.FindCharacterStyle(name), sheet.FindCharacterStyle(name, false)) << name;
        EXPECT_EQ(fast.FindListStyle(name), sheet.FindListStyle(name, false)) << name;
        EXPECT_EQ(fast.FindBoxStyle(name), sheet.FindBoxStyle(name, false)) << name;
    }
    EXPECT_EQ(fast.FindParagraphStyle("Emphasis"), paragraphEmphasis);
    EXPECT_EQ(fast.FindCharacterStyle("Emphasis"), emphasis);
    // FindStyle has no kind to go by, so a name held by two kinds needs a fixed preference: the
    // paragraph style comes before the character style.
    EXPECT_EQ(fast.FindStyle("Emphasis"), paragraphEmphasis);
    EXPECT_EQ(fast.FindListStyle("Bullets"), bullets);
    EXPECT_EQ(fast.FindParagraphStyle("Bullets"), nullptr);
    EXPECT_EQ(fast.FindStyle("Bullets"), bullets);
    EXPECT_EQ(fast.FindStyle("Sidebar"), sidebar);
    EXPECT_EQ(fast.FindStyle("Missing"), nullptr);
}

TEST_F(FastStyleSheetTest, TheLaterOfTwoSameNamedStylesIsFound)
{
    // Added directly to the sheet before the index is built, so the index meets both definitions
    // named Normal while it is being filled.
    auto* second = MakeStyle<wxRichTextParagraphStyleDefinition>("Normal");
    sheet.AddParagraphStyle(second);
    wxRichTextFastStyleSheet fast(&sheet);
    EXPECT_EQ(fast.FindParagraphStyle("Normal"), second);
    // The toolkit returns the first match in its list, so the two lookups differ once a name is
    // repeated. Code that moves from one to the other has to allow for this.
    EXPECT_EQ(sheet.FindParagraphStyle("Normal"), normal);

    // Removing the one the index finds leaves the other findable.
    EXPECT_TRUE(fast.RemoveParagraphStyle(second, true));
    // The true above deleted the second definition, so a stale index entry would be a dangling
    // pointer here. The index has to fall back to the older Normal still in the sheet.
    EXPECT_EQ(fast.FindParagraphStyle("Normal"), normal);
}

TEST_F(FastStyleSheetTest, AttachingDetachingAndRefreshing)
{
    // An index without a sheet is a valid state: lookups give null and a refresh does nothing.
    wxRichTextFastStyleSheet fast;
    EXPECT_EQ(fast.GetStyleSheet(), nullptr);
    EXPECT_EQ(fast.FindStyle("Normal"), nullptr);
    fast.RefreshIndex();
    EXPECT_EQ(fast.FindStyle("Normal"), nullptr);

    fast.SetStyleSheet(&sheet);
    EXPECT_EQ(fast.FindParagraphStyle("Normal"), normal);

    // Styles added behind the index's back are found only after a refresh.
    auto* late = MakeStyle<wxRichTextParagraphStyleDefinition>("Late+1");
    // Goes past the index on purpose, so the sheet has the style while the index still answers
    // null for it.
    sheet.AddParagraphStyle(late);
    EXPECT_EQ(fast.FindParagraphStyle("Late+1"), nullptr);
    fast.RefreshIndex();
    EXPECT_EQ(fast.FindParagraphStyle("Late+1"), late);

    // Lives shorter than the fixture's sheet. The index is detached further down, before this
    // sheet goes out of scope.
    wxRichTextStyleSheet other;
    other.AddBoxStyle(MakeStyle<wxRichTextBoxStyleDefinition>("Frame"));
    fast.SetStyleSheet(&other);
    // Switching sheets drops the old entries as well as reading the new ones; Normal belongs to
    // the first sheet only.
    EXPECT_EQ(fast.FindParagraphStyle("Normal"), nullptr);
    EXPECT_NE(fast.FindBoxStyle("Frame"), nullptr);

    fast.Detach();
    EXPECT_EQ(fast.GetStyleSheet(), nullptr);
    EXPECT_EQ(fast.FindBoxStyle("Frame"), nullptr);
    // Detaching forgets the sheet but leaves its contents alone: the box style is still there.
    EXPECT_EQ(other.GetBoxStyleCount(), 1u);

    // Creation by class name works only if the class is registered with wxWidgets' run-time type
    // information and can be built without arguments. The cast then confirms the type of the
    // object made.
    std::unique_ptr<wxObject> created(wxCreateDynamicObject("wxRichTextFastStyleSheet"));
    EXPECT_NE(wxDynamicCast(created.get(), wxRichTextFastStyleSheet), nullptr);
}

TEST_F(FastStyleSheetTest, ChainedSheetsAreNotIndexed)
{
    wxRichTextStyleSheet next;
    auto* quote = MakeStyle<wxRichTextParagraphStyleDefinition>("Quote");
    // Quote goes into the second sheet only, so finding it from the first one means following the
    // chain.
    next.AddParagraphStyle(quote);
    next.AppendSheet(&sheet); // next now follows sheet
    wxRichTextFastStyleSheet fast(&sheet);
    EXPECT_EQ(fast.FindParagraphStyle("Quote"), nullptr);
    // Unlike the index, this function follows the chain from sheet to next. Kind 2 stands for
    // paragraph styles.
    EXPECT_EQ(FindStyleDefinition(2, &sheet, "Quote"), quote);

    // Adding a name a chained sheet has reports success and leaves the definition with the caller.
    std::unique_ptr<wxRichTextParagraphStyleDefinition> duplicate(
        MakeStyle<wxRichTextParagraphStyleDefinition>("Quote"));
    EXPECT_TRUE(fast.AddParagraphStyle(duplicate.get()));
    // Still the four from SetUp. The return value alone cannot tell a caller whether the sheet
    // took the definition, which is why a unique_ptr holds the duplicate here.
    EXPECT_EQ(sheet.GetParagraphStyleCount(), 4u);
    EXPECT_EQ(fast.FindParagraphStyle("Quote"), nullptr);
    // Takes next out of the chain before it is destroyed at the end of this test, since the
    // fixture's sheet lives on after it.
    next.Unlink();
}

TEST_F(FastStyleSheetTest, AddingThroughTheIndex)
{
    // Built before the adds, with no refresh afterwards, so every new style found below got into
    // the index through the add itself.
    wxRichTextFastStyleSheet fast(&sheet);
    auto* quote = MakeStyle<wxRichTextParagraphStyleDefinition>("Quote");
    EXPECT_TRUE(fast.AddParagraphStyle(quote));
    EXPECT_EQ(FindStyleDefinition(2, &sheet, "Quote"), quote);
    EXPECT_EQ(fast.FindParagraphStyle("Quote"), quote);
    // After the add the definition's attributes carry the name of their own style.
    EXPECT_EQ(quote->GetStyle().GetParagraphStyleName(), "Quote");

    // An existing name: true, nothing changes, the caller keeps the definition.
    std::unique_ptr<wxRichTextCharacterStyleDefinition> again(
        MakeStyle<wxRichTextCharacterStyleDefinition>("Emphasis"));
    EXPECT_TRUE(fast.AddCharacterStyle(again.get()));
    // Emphasis and Strong, as before. The refused definition stays with the unique_ptr; had the
    // sheet taken it as well, it would be deleted twice.
    EXPECT_EQ(sheet.GetCharacterStyleCount(), 2u);
    EXPECT_EQ(fast.FindCharacterStyle("Emphasis"), emphasis);

    // The same name in another kind is no clash.
    auto* sidebarParagraph = MakeStyle<wxRichTextParagraphStyleDefinition>("Sidebar");
    EXPECT_TRUE(fast.AddParagraphStyle(sidebarParagraph));
    EXPECT_EQ(fast.FindParagraphStyle("Sidebar"), sidebarParagraph);
    EXPECT_EQ(fast.FindBoxStyle("Sidebar"), sidebar);

    auto* numbers = MakeStyle<wxRichTextListStyleDefinition>("Numbers");
    auto* frame = MakeStyle<wxRichTextBoxStyleDefinition>("Frame");
    auto* code = MakeStyle<wxRichTextCharacterStyleDefinition>("Code");
    EXPECT_TRUE(fast.AddListStyle(numbers));
    // AddStyle takes any kind and has to choose the list from the object's class: the box goes to
    // the box styles, the next one to the character styles.
    EXPECT_TRUE(fast.AddStyle(frame));
    EXPECT_TRUE(fast.AddStyle(code));
    EXPECT_EQ(fast.FindListStyle("Numbers"), numbers);
    // The toolkit's list style class derives from its paragraph style class, so a test by
    // inheritance alone would file Numbers under both kinds.
    EXPECT_EQ(fast.FindParagraphStyle("Numbers"), nullptr);
    EXPECT_EQ(fast.FindBoxStyle("Frame"), frame);
    EXPECT_EQ(fast.FindCharacterStyle("Code"), code);
    EXPECT_EQ(sheet.FindBoxStyle("Frame"), frame);

    // AddStyle does not test the name: the sheet holds both, the index the newer.
    auto* normal2 = MakeStyle<wxRichTextParagraphStyleDefinition>("Normal");
    EXPECT_TRUE(fast.AddStyle(normal2));
    // Four from SetUp plus Quote, Sidebar and the second Normal make seven.
    EXPECT_EQ(sheet.GetParagraphStyleCount(), 7u);
    EXPECT_EQ(fast.FindParagraphStyle("Normal"), normal2);

    wxRichTextFastStyleSheet unattached;
    std::unique_ptr<wxRichTextBoxStyleDefinition> loose(MakeStyle<wxRichTextBoxStyleDefinition>("Loose"));
    // Without a sheet nobody can take ownership, so the adds return false and the unique_ptr
    // remains the owner.
    EXPECT_FALSE(unattached.AddBoxStyle(loose.get()));
    EXPECT_FALSE(unattached.AddStyle(loose.get()));
}

TEST_F(FastStyleSheetTest, RemovingAndRenaming)
{
    wxRichTextFastStyleSheet fast(&sheet);
    // The argument may be a definition of any kind, so a mismatch is caught at run time: the call
    // returns false and the style stays where it is.
    EXPECT_FALSE(fast.RemoveParagraphStyle(emphasis)); // a character style
    EXPECT_FALSE(fast.RemoveParagraphStyle(bullets));  // lists have their own list
    EXPECT_EQ(fast.FindCharacterStyle("Emphasis"), emphasis);

    // RemoveStyle works out the kind for itself. The definition is deleted here, so from now on it
    // is looked for only by name and count.
    EXPECT_TRUE(fast.RemoveStyle(bullets, true));
    EXPECT_EQ(fast.FindListStyle("Bullets"), nullptr);
    EXPECT_EQ(sheet.GetListStyleCount(), 0u);

    EXPECT_TRUE(fast.RemoveStyle(paragraphEmphasis, true));
    EXPECT_EQ(fast.FindParagraphStyle("Emphasis"), nullptr);
    EXPECT_EQ(fast.FindCharacterStyle("Emphasis"), emphasis);
    // With the paragraph style gone, the search without a kind goes on to the character style of
    // the same name.
    EXPECT_EQ(fast.FindStyle("Emphasis"), emphasis);

    // Takes ownership before the removal below, which passes no delete argument and so leaves the
    // definition to the caller.
    std::unique_ptr<wxRichTextStyleDefinition> removed(strong);
    EXPECT_TRUE(fast.RemoveCharacterStyle(strong));
    EXPECT_EQ(sheet.FindCharacterStyle("Strong"), nullptr);
    EXPECT_TRUE(fast.RemoveBoxStyle(sidebar, true));
    EXPECT_EQ(fast.FindBoxStyle("Sidebar"), nullptr);

    // Renaming changes the index only; the caller renames the definition.
    fast.RenameParagraphStyle(heading, "Heading", "Title");
    EXPECT_EQ(fast.FindParagraphStyle("Title"), heading);
    EXPECT_EQ(fast.FindParagraphStyle("Heading"), nullptr);
    // The definition keeps its old name until the caller changes it. The old name is passed in
    // explicitly, so the index need not read it from the definition.
    EXPECT_EQ(heading->GetName(), "Heading");
    heading->SetName("Title");
    fast.RenameCharacterStyle(emphasis, "Emphasis", "Em");
    EXPECT_EQ(fast.FindCharacterStyle("Em"), emphasis);
    EXPECT_EQ(fast.FindCharacterStyle("Emphasis"), nullptr);

    wxRichTextFastStyleSheet unattached;
    EXPECT_FALSE(unattached.RemoveStyle(normal));
    // A null definition is refused even with a sheet attached.
    EXPECT_FALSE(fast.RemoveStyle(nullptr));
}

TEST_F(FastStyleSheetTest, CountsAndPositions)
{
    wxRichTextFastStyleSheet fast(&sheet);
    EXPECT_EQ(fast.GetParagraphStyleCount(), 4u);
    EXPECT_EQ(fast.GetCharacterStyleCount(), 2u);
    EXPECT_EQ(fast.GetListStyleCount(), 1u);
    EXPECT_EQ(fast.GetBoxStyleCount(), 1u);
    // The sum over the four kinds: 4 + 2 + 1 + 1.
    EXPECT_EQ(fast.GetStyleCount(), 8u);
    EXPECT_EQ(fast.GetParagraphStyle(3), paragraphEmphasis);
    EXPECT_EQ(fast.GetCharacterStyle(1), strong);
    EXPECT_EQ(fast.GetListStyle(0), bullets);
    EXPECT_EQ(fast.GetBoxStyle(0), sidebar);
    // The only box style is at position 0, so 1 is the first position past the end and gives null.
    EXPECT_EQ(fast.GetBoxStyle(1), nullptr);

    // Positions across all kinds run through the paragraph, character, list and box styles, each
    // kind in the order added. Position 4 is thus the first character style and 7 the only box
    // style. The closing nullptr checks position 8, one past the end.
    const wxRichTextStyleDefinition* order[] = {
        normal, heading, heading1, paragraphEmphasis, emphasis, strong, bullets, sidebar, nullptr};
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(fast.GetStyle(i), order[i]) << i;

    wxRichTextFastStyleSheet unattached;
    EXPECT_EQ(unattached.GetStyleCount(), 0u);
    EXPECT_EQ(unattached.GetStyle(0), nullptr);
    EXPECT_EQ(unattached.GetParagraphStyle(0), nullptr);
}

TEST_F(FastStyleSheetTest, AttributesThroughBaseStylesAgreeWithTheToolkit)
{
    wxRichTextFastStyleSheet fast(&sheet);
    // The element type is spelled out because the pointers have different types and no common one
    // could be deduced from them.
    for (wxRichTextStyleDefinition* def : std::initializer_list<wxRichTextStyleDefinition*>{
             normal, heading, heading1, emphasis, bullets, sidebar}) {
        const wxRichTextAttr ours = fast.GetStyleAttributes(def);
        // The toolkit's own merge through the base styles of the same sheet is the reference for
        // the whole attribute set.
        EXPECT_TRUE(ours == def->GetStyleMergedWithBase(&sheet)) << def->GetName();
    }
    // The nearest style wins for each attribute: size 20 replaces Heading's 16 and Normal's 11,
    // bold comes from Heading, face and indent from Normal, red from the style itself.
    const wxRichTextAttr h1 = fast.GetStyleAttributes(heading1);
    EXPECT_EQ(h1.GetFontSize(), 20);
    EXPECT_EQ(h1.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(h1.GetFontFaceName(), "Serif");
    EXPECT_EQ(h1.GetLeftIndent(), 10);
    EXPECT_EQ(h1.GetTextColour(), *wxRED);
    EXPECT_TRUE(fast.GetStyleAttributes(nullptr) == wxRichTextAttr());
}

TEST_F(FastStyleSheetTest, BaseChainsEndAtCyclesAndOtherKinds)
{
    // A based on B, B based on A: B is applied, then A.
    auto* a = MakeStyle<wxRichTextParagraphStyleDefinition>("A", "B");
    a->GetStyle().SetFontSize(9);
    auto* b = MakeStyle<wxRichTextParagraphStyleDefinition>("B", "A");
    b->GetStyle().SetFontSize(30);
    b->GetStyle().SetFontFaceName("Sans");
    // The shortest cycle: a style that is its own base must simply give its own attributes.
    auto* self = MakeStyle<wxRichTextParagraphStyleDefinition>("Self", "Self");
    self->GetStyle().SetFontSize(12);
    // A character style whose base names a paragraph style only.
    auto* link = MakeStyle<wxRichTextCharacterStyleDefinition>("Link", "Normal");
    link->GetStyle().SetFontUnderlined(true);
    // A longer cycle that does not return to the start: C -> D -> E -> D.
    auto* c = MakeStyle<wxRichTextCharacterStyleDefinition>("C", "D");
    auto* d = MakeStyle<wxRichTextCharacterStyleDefinition>("D", "E");
    d->GetStyle().SetFontSize(14);
    auto* e = MakeStyle<wxRichTextCharacterStyleDefinition>("E", "D");
    e->GetStyle().SetFontFaceName("Mono");
    for (auto* def : {a, b, self})
        sheet.AddParagraphStyle(def);
    for (auto* def : {link, c, d, e})
        sheet.AddCharacterStyle(def);
    // Built last, because the definitions above went directly into the sheet.
    wxRichTextFastStyleSheet fast(&sheet);

    const wxRichTextAttr ab = fast.GetStyleAttributes(a);
    EXPECT_EQ(ab.GetFontSize(), 9);
    EXPECT_EQ(ab.GetFontFaceName(), "Sans");
    EXPECT_EQ(fast.GetStyleAttributes(b).GetFontSize(), 30);
    EXPECT_EQ(fast.GetStyleAttributes(self).GetFontSize(), 12);

    const wxRichTextAttr linked = fast.GetStyleAttributes(link);
    EXPECT_TRUE(linked.GetFontUnderlined());
    EXPECT_FALSE(linked.HasFontSize());
    EXPECT_FALSE(linked.HasFontFaceName());

    const wxRichTextAttr cde = fast.GetStyleAttributes(c);
    EXPECT_EQ(cde.GetFontSize(), 14);
    EXPECT_EQ(cde.GetFontFaceName(), "Mono");
}

TEST_F(FastStyleSheetTest, PropertiesThroughBaseStyles)
{
    // The section sign takes more than one byte in UTF-8. FromUTF8 decodes it the same way
    // everywhere, while a plain narrow string would be converted by the current locale.
    normal->GetProperties().SetProperty("Content before", wxString::FromUTF8("§ "));
    heading->GetProperties().SetProperty("Content before", wxString()); // empty: passed over
    heading->GetProperties().SetProperty("Content after", wxString("."));
    emphasis->GetProperties().SetProperty("Content after", wxString("*"));
    bullets->GetProperties().SetProperty("Content after", wxString("-"));
    sidebar->GetProperties().SetProperty("Content after", wxString("|"));
    // Neither style of this pair has the property, so the search can end only by noticing the
    // cycle.
    auto* loopA = MakeStyle<wxRichTextParagraphStyleDefinition>("LoopA", "LoopB");
    sheet.AddParagraphStyle(loopA);
    sheet.AddParagraphStyle(MakeStyle<wxRichTextParagraphStyleDefinition>("LoopB", "LoopA"));
    wxRichTextFastStyleSheet fast(&sheet);

    const wxClassInfo* paragraph = wxCLASSINFO(wxRichTextParagraphStyleDefinition);
    const wxClassInfo* character = wxCLASSINFO(wxRichTextCharacterStyleDefinition);
    // Each row asks for one property of one style and kind. Heading 1 gets "Content before" from
    // Normal, as Heading's is empty, and "Content after" from Heading. Normal has no "Content
    // after", since the search goes only towards the base. Kind matters too: Emphasis has the
    // property as a character style but not as a paragraph style. The wxObject row names no style
    // kind, and the last row shows that property names are case-sensitive.
    const struct
    {
        const char* style;
        const char* property;
        const wxClassInfo* kind;
        bool found;
        wxString value;
    } cases[] = {
        {"Heading 1", "Content before", paragraph, true, wxString::FromUTF8("§ ")},
        {"Heading 1", "Content after", paragraph, true, "."},
        {"Normal", "Content after", paragraph, false, ""},
        {"Strong", "Content after", character, true, "*"},
        {"Emphasis", "Content after", paragraph, false, ""},
        {"Bullets", "Content after", wxCLASSINFO(wxRichTextListStyleDefinition), true, "-"},
        {"Bullets", "Content after", paragraph, false, ""},
        {"Sidebar", "Content after", wxCLASSINFO(wxRichTextBoxStyleDefinition), true, "|"},
        {"Sidebar", "Content after", wxCLASSINFO(wxObject), false, ""},
        {"Missing", "Content after", paragraph, false, ""},
        {"LoopA", "Content after", paragraph, false, ""},
        {"Heading 1", "content after", paragraph, false, ""},
    };
    for (const auto& c : cases) {
        // Starts with a marker value, so a failed search that wrote to the output would be
        // noticed.
        wxVariant value("untouched");
        EXPECT_EQ(fast.GetStylePropertyWithParents(c.style, c.property, c.kind, value), c.found)
            << c.style << " / " << c.property;
        EXPECT_EQ(value.GetString(), c.found ? c.value : wxString("untouched"))
            << c.style << " / " << c.property;
    }
}

// Builds a record with the drop capitals flag set, which is what makes the settings count when
// records are merged. Only the line count and character style vary between the tests' records.
RichTextAttributeRecord DropCaps(int lines, const wxString& characterStyle)
{
    RichTextAttributeRecord record;
    record.m_flags = RichTextAttributeRecord::kDropCaps;
    record.m_dropCapsEnabled = true;
    record.m_dropCapsMode = 1;
    record.m_dropCapsLineCount = lines;
    record.m_dropCapsCharCount = 1;
    record.m_dropCapsCharStyle = characterStyle;
    return record;
}

TEST_F(FastStyleSheetTest, AdvancedAttributesThroughBaseStyles)
{
    // The two records differ in line count and character style, so a comparison tells which style
    // supplied the result.
    const RichTextAttributeRecord three = DropCaps(3, "Initial");
    const RichTextAttributeRecord two = DropCaps(2, "");
    WriteStyleAdvancedAttributes(normal, three);
    auto* framed = MakeStyle<wxRichTextBoxStyleDefinition>("Framed", "Sidebar");
    // Emphasis exists as a paragraph and as a character style but not as a box style, so this base
    // leads nowhere and the result is an empty record.
    auto* plainFrame = MakeStyle<wxRichTextBoxStyleDefinition>("Plain frame", "Emphasis");
    WriteStyleAdvancedAttributes(sidebar, two);
    // Settings without the drop-capitals flag change nothing.
    RichTextAttributeRecord off = two;
    off.m_flags = 0;
    // Heading sits between Heading 1 and Normal, so if its unflagged settings counted, Heading 1
    // would get two lines instead of Normal's three.
    WriteStyleAdvancedAttributes(heading, off);
    auto* loopA = MakeStyle<wxRichTextParagraphStyleDefinition>("LoopA", "LoopB");
    auto* loopB = MakeStyle<wxRichTextParagraphStyleDefinition>("LoopB", "LoopA");
    // Base first, then the style itself: for LoopA the three lines of LoopB are replaced by its
    // own two, and for LoopB it is the other way round.
    WriteStyleAdvancedAttributes(loopA, two);
    WriteStyleAdvancedAttributes(loopB, three);
    for (auto* def : {loopA, loopB})
        sheet.AddParagraphStyle(def);
    for (auto* def : {framed, plainFrame})
        sheet.AddBoxStyle(def);
    wxRichTextFastStyleSheet fast(&sheet);

    const struct
    {
        const wxRichTextStyleDefinition* style;
        RichTextAttributeRecord expected;
    } cases[] = {
        {heading1, three}, // from Normal through Heading
        {normal, three},
        {emphasis, RichTextAttributeRecord()},
        {framed, two}, // a box style's bases are box styles
        {plainFrame, RichTextAttributeRecord()},
        {loopA, two}, // LoopB, then LoopA itself
        {loopB, three},
        {nullptr, RichTextAttributeRecord()},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(fast.GetAdvancedAttributesWithParents(c.style) == c.expected)
            << (c.style ? c.style->GetName() : wxString("null"));

    // No refresh follows, yet the result changes from three lines to two: the settings are read
    // from the definition at each call, while the index holds only names.
    WriteStyleAdvancedAttributes(heading1, two);
    EXPECT_TRUE(fast.GetAdvancedAttributesWithParents(heading1) == two);
}

TEST_F(FastStyleSheetTest, StyleNameLists)
{
    wxArrayString names;
    // An entry already in the array is kept and sorted in with the new names, so Zeta comes last
    // although it was added first.
    names.Add("Zeta");
    EXPECT_TRUE(GetParagraphStyleNames(&sheet, names));
    EXPECT_EQ(ToVector(names), (std::vector<wxString>{"Emphasis", "Heading", "Heading 1", "Normal", "Zeta"}));

    wxArrayString characters;
    EXPECT_TRUE(GetCharacterStyleNames(&sheet, characters));
    EXPECT_EQ(ToVector(characters), (std::vector<wxString>{"Emphasis", "Strong"}));
    wxArrayString lists;
    EXPECT_TRUE(GetListStyleNames(&sheet, lists));
    EXPECT_EQ(ToVector(lists), std::vector<wxString>{"Bullets"});
    wxArrayString boxes;
    EXPECT_TRUE(GetBoxStyleNames(&sheet, boxes));
    EXPECT_EQ(ToVector(boxes), std::vector<wxString>{"Sidebar"});

    // Only the sheet's own styles; an empty result is false, anything held before counts.
    wxRichTextStyleSheet empty;
    wxRichTextStyleSheet next;
    next.AddBoxStyle(MakeStyle<wxRichTextBoxStyleDefinition>("Chained"));
    // Puts next behind the empty sheet. Its box style must not turn up in the list made for the
    // empty one.
    next.AppendSheet(&empty);
    wxArrayString none;
    EXPECT_FALSE(GetBoxStyleNames(&empty, none));
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_FALSE(GetParagraphStyleNames(nullptr, none));
    wxArrayString held;
    held.Add("b");
    held.Add("a");
    // The sheet has no list styles, but the result is true because the array is not empty, and the
    // entries held before are still sorted.
    EXPECT_TRUE(GetListStyleNames(&empty, held));
    EXPECT_EQ(ToVector(held), (std::vector<wxString>{"a", "b"}));
    next.Unlink();
}

TEST_F(FastStyleSheetTest, FindingADefinitionByKindNumber)
{
    // Gives the list style's name to a paragraph style too, so the rows below show which kind is
    // preferred.
    auto* bulletsParagraph = MakeStyle<wxRichTextParagraphStyleDefinition>("Bullets");
    sheet.AddParagraphStyle(bulletsParagraph);
    wxRichTextStyleSheet next;
    auto* quote = MakeStyle<wxRichTextParagraphStyleDefinition>("Quote");
    next.AddParagraphStyle(quote);
    next.AppendSheet(&sheet); // next now follows sheet

    // Kinds 1 to 4 are character, paragraph, list and box, and a miss in the kind asked for is
    // final: Sidebar as kind 1 gives null. The other numbers tried, 0, 7 and -1, search across
    // kinds, where Bullets gives the list style before the paragraph style. Both ways of searching
    // reach Quote in the chained sheet.
    const struct
    {
        int kind;
        const char* name;
        wxRichTextStyleDefinition* expected;
    } cases[] = {
        {1, "Emphasis", emphasis}, {2, "Emphasis", paragraphEmphasis},
        {3, "Bullets", bullets},   {2, "Bullets", bulletsParagraph},
        {0, "Bullets", bullets},   {7, "Bullets", bullets},
        {4, "Sidebar", sidebar},   {1, "Sidebar", nullptr},
        {2, "Quote", quote},       {0, "Quote", quote},
        {-1, "Missing", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindStyleDefinition(c.kind, &sheet, c.name), c.expected) << c.kind << " " << c.name;
    EXPECT_EQ(FindStyleDefinition(2, nullptr, "Normal"), nullptr);
    next.Unlink();
}

} // namespace
