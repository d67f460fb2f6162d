/*
 * Checks functions that work on a whole style sheet: finding its prevailing font face, giving
 * paragraph styles a face and size, filling in half-set paragraph spacing, and comparing two
 * sheets. AddParagraph builds the small sheets and hands back each definition, so a test can
 * adjust it before the call and look at it afterwards. The completing functions change the
 * definitions in place, which is why those same pointers show the result. Tests that chain two
 * sheets have to take the link apart before the sheets go out of scope.
 */
#include "richtextutils/StyleSheetUtils.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The sheet owns the definition; the returned pointer is only borrowed and lives as long as the
// sheet keeps the style. The base is stored as a name and not looked up, so it may be added later
// or not exist at all.
wxRichTextParagraphStyleDefinition* AddParagraph(wxRichTextStyleSheet& sheet, const wxString& name,
                                                 const wxString& base = wxString(),
                                                 const wxString& face = wxString())
{
    auto* def = new wxRichTextParagraphStyleDefinition(name);
    def->SetBaseStyle(base);
    // Setting an empty face would still raise the face flag, and the style would then count as
    // having one.
    if (!face.empty())
        def->GetStyle().SetFontFaceName(face);
    sheet.AddParagraphStyle(def);
    return def;
}

TEST(MostCommonFontFaceTest, CountsFacesAndBreaksTiesByFirstOccurrence)
{
    wxRichTextStyleSheet sheet;
    AddParagraph(sheet, "A", "", "Georgia");
    AddParagraph(sheet, "B", "", "Arial");
    AddParagraph(sheet, "C", "", "Arial");
    AddParagraph(sheet, "D", "", "Georgia");
    // A style without a face adds to no count.
    AddParagraph(sheet, "E");
    // Two each for Georgia and Arial, so the tie goes to Georgia, which is met first.
    EXPECT_EQ(GetMostCommonFontFace(&sheet), "Georgia");
    AddParagraph(sheet, "F", "", "Arial");
    EXPECT_EQ(GetMostCommonFontFace(&sheet), "Arial");
    // Faces compare exactly.
    AddParagraph(sheet, "G", "", "georgia");
    AddParagraph(sheet, "H", "", "georgia");
    // Ignoring case, Georgia would now have four against three for Arial. Counted exactly, it is
    // two, two and three.
    EXPECT_EQ(GetMostCommonFontFace(&sheet), "Arial");
}

TEST(MostCommonFontFaceTest, FallsBackToNormalOfAChainedSheet)
{
    wxRichTextStyleSheet sheet, chained;
    AddParagraph(sheet, "Body");
    // No style has a face and there is no Normal style to ask, so the answer is an empty string.
    EXPECT_EQ(GetMostCommonFontFace(&sheet), "");
    AddParagraph(chained, "Normal", "", "Palatino");
    // The face count finds nothing in the sheet itself, so Normal is looked up by name, and that
    // search goes on into the next sheet.
    sheet.SetNextSheet(&chained);
    EXPECT_EQ(GetMostCommonFontFace(&sheet), "Palatino");
    // chained is declared second and so destroyed first. Left linked, sheet would point at a sheet
    // that is gone by the time its own destructor runs.
    sheet.SetNextSheet(nullptr);
    chained.SetPreviousSheet(nullptr);
}

TEST(EnsureParagraphStyleFontsTest, RootsGetFaceAndSizeDerivedStylesInheritThem)
{
    wxRichTextStyleSheet sheet;
    // Added before its base on purpose: handling the styles simply in list order would find Small
    // still without a face and give Derived one of its own.
    auto* derived = AddParagraph(sheet, "Derived", "Small");
    auto* small = AddParagraph(sheet, "Small");
    small->GetStyle().SetFontPointSize(10);
    auto* body = AddParagraph(sheet, "Body");
    auto* quote = AddParagraph(sheet, "Quote", "Body");
    auto* pixels = AddParagraph(sheet, "Pixels");
    // A pixel size counts as a size, so no point size may be put in its place.
    pixels->GetStyle().SetFontPixelSize(14);
    auto* orphan = AddParagraph(sheet, "Orphan", "Missing");
    auto* character = new wxRichTextCharacterStyleDefinition("Char");
    sheet.AddCharacterStyle(character);

    // The size -1 is not usable, so 12 is given to the styles that lack one, as Body shows.
    EXPECT_TRUE(EnsureParagraphStyleFonts(&sheet, "Verdana", -1));

    EXPECT_EQ(small->GetStyle().GetFontSize(), 10);
    EXPECT_EQ(small->GetStyle().GetFontFaceName(), "Verdana");
    // The derived style comes first in the list, yet sees what its base just got.
    EXPECT_FALSE(derived->GetStyle().HasFontFaceName());
    EXPECT_FALSE(derived->GetStyle().HasFontSize());
    // Derived has no size of its own; the 10 comes from Small through the merge.
    EXPECT_EQ(derived->GetStyleMergedWithBase(&sheet).GetFontSize(), 10);
    EXPECT_EQ(body->GetStyle().GetFontSize(), 12);
    EXPECT_TRUE(body->GetStyle().HasFontPointSize());
    // Quote gets nothing written into it, because Body now provides the size. A copy here would
    // cut it off from later changes to Body.
    EXPECT_FALSE(quote->GetStyle().HasFontSize());
    EXPECT_FALSE(pixels->GetStyle().HasFontPointSize());
    EXPECT_EQ(pixels->GetStyle().GetFontSize(), 14);
    // A base that does not exist gives nothing.
    EXPECT_EQ(orphan->GetStyle().GetFontFaceName(), "Verdana");
    EXPECT_EQ(orphan->GetStyle().GetFontSize(), 12);
    // Character styles are left alone even when they have no face.
    EXPECT_FALSE(character->GetStyle().HasFontFaceName());
}

TEST(EnsureParagraphStyleFontsTest, FaceComesFromTheSheetThenTheDefault)
{
    wxRichTextStyleSheet sheet;
    auto* plain = AddParagraph(sheet, "Plain");
    AddParagraph(sheet, "Other", "", "Garamond");
    // An empty face means the sheet's most common one is used, here Garamond. A positive size such
    // as 9 is taken as given.
    EnsureParagraphStyleFonts(&sheet, "", 9);
    EXPECT_EQ(plain->GetStyle().GetFontFaceName(), "Garamond");
    EXPECT_EQ(plain->GetStyle().GetFontSize(), 9);

    wxRichTextStyleSheet bare;
    auto* only = AddParagraph(bare, "Only");
    // With no face passed and none in the sheet, the fixed default is used. The size 0 is treated
    // like -1 and gives 12.
    EnsureParagraphStyleFonts(&bare, "", 0);
    EXPECT_EQ(only->GetStyle().GetFontFaceName(), "Times New Roman");
    EXPECT_EQ(only->GetStyle().GetFontSize(), 12);
}

TEST(CompleteParagraphSpacingTest, TakesTheMissingSpacingFromTheNearestBaseThatHasIt)
{
    wxRichTextStyleSheet sheet;
    auto* root = AddParagraph(sheet, "Root");
    root->GetStyle().SetParagraphSpacingBefore(20);
    root->GetStyle().SetParagraphSpacingAfter(5);
    // Middle has line spacing but neither of the paragraph spacings, so a search for those has to
    // pass through it to Root.
    auto* middle = AddParagraph(sheet, "Middle", "Root");
    middle->GetStyle().SetLineSpacing(12);
    // Has 40 after and nothing before. The missing value comes from two steps up, giving 20
    // before, while its own 40 stays and is not replaced by Root's 5.
    auto* derived = AddParagraph(sheet, "Derived", "Middle");
    derived->GetStyle().SetParagraphSpacingAfter(40);
    auto* both = AddParagraph(sheet, "Both", "Root");
    both->GetStyle().SetParagraphSpacingAfter(1);
    both->GetStyle().SetParagraphSpacingBefore(2);
    // With neither value set there is nothing to complete; the style goes on inheriting both, and
    // neither flag may be raised.
    auto* neither = AddParagraph(sheet, "Neither", "Root");
    auto* beforeOnly = AddParagraph(sheet, "BeforeOnly", "Root");
    beforeOnly->GetStyle().SetParagraphSpacingBefore(7);
    // Cycles and missing bases leave the style alone.
    auto* loopA = AddParagraph(sheet, "LoopA", "LoopB");
    loopA->GetStyle().SetParagraphSpacingAfter(3);
    // Closes the circle: a search from LoopA goes to LoopB and back to LoopA, and must end there
    // without a value.
    AddParagraph(sheet, "LoopB", "LoopA");
    auto* dangling = AddParagraph(sheet, "Dangling", "Nowhere");
    dangling->GetStyle().SetParagraphSpacingBefore(3);

    // A base that only a sheet chained after this one holds.
    wxRichTextStyleSheet chained;
    auto* shared = AddParagraph(chained, "Shared");
    shared->GetStyle().SetParagraphSpacingBefore(33);
    auto* fromChained = AddParagraph(sheet, "FromChained", "Shared");
    fromChained->GetStyle().SetParagraphSpacingAfter(1);
    sheet.SetNextSheet(&chained);

    CompleteParagraphSpacing(&sheet);
    // Unlinked straight after the call: chained is destroyed before sheet, which must not be left
    // pointing at it.
    sheet.SetNextSheet(nullptr);
    chained.SetPreviousSheet(nullptr);

    EXPECT_EQ(derived->GetStyle().GetParagraphSpacingBefore(), 20);
    EXPECT_EQ(derived->GetStyle().GetParagraphSpacingAfter(), 40);
    // Middle stays as it was. Having line spacing does not count as having half of the pair.
    EXPECT_FALSE(middle->GetStyle().HasParagraphSpacingBefore());
    EXPECT_EQ(both->GetStyle().GetParagraphSpacingBefore(), 2);
    EXPECT_FALSE(neither->GetStyle().HasParagraphSpacingBefore());
    EXPECT_FALSE(neither->GetStyle().HasParagraphSpacingAfter());
    EXPECT_EQ(beforeOnly->GetStyle().GetParagraphSpacingAfter(), 5);
    EXPECT_FALSE(loopA->GetStyle().HasParagraphSpacingBefore());
    EXPECT_FALSE(dangling->GetStyle().HasParagraphSpacingAfter());
    EXPECT_EQ(fromChained->GetStyle().GetParagraphSpacingBefore(), 33);
}

// Two equal sheets with one style of each kind; each case changes one thing in the second.
void FillSheet(wxRichTextStyleSheet& sheet)
{
    // Each kind of style, and each field the cases alter, needs a starting value that differs from
    // the changed one; otherwise a change would go unnoticed.
    sheet.SetName("Sheet");
    sheet.SetDescription("Described");
    sheet.GetProperties().SetProperty("a", wxString("1"));
    sheet.GetProperties().SetProperty("b", wxString("2"));
    auto* body = AddParagraph(sheet, "Body", "", "Arial");
    body->SetNextStyle("Body");
    body->SetDescription("Body text");
    AddParagraph(sheet, "Quote", "Body");
    auto* emphasis = new wxRichTextCharacterStyleDefinition("Emphasis");
    emphasis->GetStyle().SetFontStyle(wxFONTSTYLE_ITALIC);
    sheet.AddCharacterStyle(emphasis);
    auto* list = new wxRichTextListStyleDefinition("Bullets");
    // Sets level 2 only. The list case changes level 9, so a comparison that looks at just the
    // first levels would miss it.
    list->SetAttributes(2, 100, 50, wxTEXT_ATTR_BULLET_STYLE_STANDARD, "standard/circle");
    sheet.AddListStyle(list);
    sheet.AddBoxStyle(new wxRichTextBoxStyleDefinition("Sidebar"));
}

TEST(StyleSheetsEqualTest, EveryDifferenceCounts)
{
    const struct
    {
        const char* what;
        std::function<void(wxRichTextStyleSheet&)> change;
    } cases[] = {
        {"sheet name", [](wxRichTextStyleSheet& s) { s.SetName("Other"); }},
        {"sheet description", [](wxRichTextStyleSheet& s) { s.SetDescription("Other"); }},
        {"sheet property value",
         [](wxRichTextStyleSheet& s) { s.GetProperties().SetProperty("b", wxString("3")); }},
        {"extra sheet property",
         [](wxRichTextStyleSheet& s) { s.GetProperties().SetProperty("c", wxString("3")); }},
        {"paragraph description",
         [](wxRichTextStyleSheet& s) { s.GetParagraphStyle(0)->SetDescription("x"); }},
        {"paragraph next style",
         [](wxRichTextStyleSheet& s) { s.GetParagraphStyle(0)->SetNextStyle("Quote"); }},
        {"paragraph base style", [](wxRichTextStyleSheet& s) { s.GetParagraphStyle(1)->SetBaseStyle(""); }},
        {"paragraph attributes",
         [](wxRichTextStyleSheet& s) { s.GetParagraphStyle(1)->GetStyle().SetLeftIndent(10); }},
        {"paragraph property",
         [](wxRichTextStyleSheet& s) {
             s.GetParagraphStyle(1)->GetProperties().SetProperty("p", wxString("1"));
         }},
        {"character description",
         [](wxRichTextStyleSheet& s) { s.GetCharacterStyle(0)->SetDescription("x"); }},
        {"character attributes",
         [](wxRichTextStyleSheet& s) { s.GetCharacterStyle(0)->GetStyle().SetFontUnderlined(true); }},
        {"list level", [](wxRichTextStyleSheet& s) { s.GetListStyle(0)->SetAttributes(9, 1, 1, 0x1); }},
        {"list description", [](wxRichTextStyleSheet& s) { s.GetListStyle(0)->SetDescription("x"); }},
        {"box name", [](wxRichTextStyleSheet& s) { s.GetBoxStyle(0)->SetName("Aside"); }},
        {"extra box style",
         [](wxRichTextStyleSheet& s) { s.AddBoxStyle(new wxRichTextBoxStyleDefinition("B")); }},
        {"paragraph order",
         [](wxRichTextStyleSheet& s) {
             // Removing does not delete the definition by default, so the pointer can be added
             // again. It goes to the end, turning Body, Quote into Quote, Body with the contents
             // unchanged.
             wxRichTextParagraphStyleDefinition* first = s.GetParagraphStyle(0);
             s.RemoveParagraphStyle(first);
             s.AddParagraphStyle(first);
         }},
    };
    wxRichTextStyleSheet sheet, same;
    FillSheet(sheet);
    FillSheet(same);
    // Without this check a function that always returned false would pass every case below.
    EXPECT_TRUE(StyleSheetsEqual(&sheet, &same));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh sheet for each case, so the changes do not pile up and each is tested alone.
        wxRichTextStyleSheet other;
        FillSheet(other);
        c.change(other);
        EXPECT_FALSE(StyleSheetsEqual(&sheet, &other));
        // Asked both ways round because an extra property or style exists on one side only; going
        // through the items of the smaller sheet alone would not find it.
        EXPECT_FALSE(StyleSheetsEqual(&other, &sheet));
    }
}

TEST(StyleSheetsEqualTest, SheetPropertiesCompareByNameNotPosition)
{
    wxRichTextStyleSheet sheet, other;
    sheet.GetProperties().SetProperty("a", wxString("1"));
    sheet.GetProperties().SetProperty("b", wxString("2"));
    other.GetProperties().SetProperty("b", wxString("2"));
    other.GetProperties().SetProperty("a", wxString("1"));
    // Same names and values, set in the opposite order. Unlike the order of paragraph styles, this
    // order makes no difference.
    EXPECT_TRUE(StyleSheetsEqual(&sheet, &other));
}

} // namespace
