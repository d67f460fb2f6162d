/*
 * Checks helpers that search, compare and change rich text trees, style definitions, attributes
 * and short texts. The fixture tests share one small tree, rebuilt for each test, with a box and a
 * table nested in paragraphs and empty runs at the edges; the others build their own buffer, style
 * sheet or values. Many tests run a table of inputs and expected results through one helper, and
 * print the input when a case fails. Null pointers, missing properties and kinds out of range are
 * given too, and must yield an empty or false answer. Where a helper moves text, the buffer's
 * ranges are updated before the call.
 */
#include "richtextutils/RichTextObjectUtils.h"

#include "richtextutils/templates/wxRichTextImageField.h"
#include "RichTextFixtures.h"

#include <gtest/gtest.h>

#include <set>


namespace {

using quobe::test::ChildAt;
using quobe::test::RichTextTree;

// P1: "", a, img
// P2: box [pb: b]
// P3: table [cell 0/0: pc: c, "" ; cell 0/1: (empty)]
class ObjectUtilsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The path test expects this name when an empty path returns the root.
        t.Named(&buffer, "buffer");
        auto* p1 = t.Paragraph(&buffer, "P1");
        // This empty run and the one that ends "pc" are there for the tests that look for the
        // first and last real content. They also shift the indexes: "a" is child 1 of P1.
        t.Text(p1, "");
        a = t.Text(p1, "a");
        image = t.Image(p1, "img");
        box = t.Box(t.Paragraph(&buffer, "P2"), "box");
        b = t.Text(t.Paragraph(box, "pb"), "b");
        // One row of two cells; the second is left without a paragraph, as the case of a cell with
        // nothing to find.
        table = t.Table(t.Paragraph(&buffer, "P3"), "table", 1, 2);
        auto* pc = t.Paragraph(table->GetCell(0, 0), "pc");
        c = t.Text(pc, "c");
        t.Text(pc, "");
    }

    wxRichTextBuffer buffer;
    RichTextTree t;
    // These pointers only refer to objects in the tree; the buffer owns them, so no test may
    // delete them.
    wxRichTextObject *a, *image, *b, *c;
    wxRichTextBox* box;
    wxRichTextTable* table;
};

TEST_F(ObjectUtilsTest, PlaceInTheTree)
{
    wxRichTextObject* cell = table->GetCell(0, 0);
    const struct
    {
        // A cell counts as inside its table and inside a cell, but a table or box does not count
        // as inside itself. Text in the box is inside a box yet not inside a table. Of the objects
        // that stand in a paragraph here, the image and the box are embedded blocks, while the
        // runs and the table are not.
        wxRichTextObject* object;
        bool insideTable, insideTableBoxOrCell, embeddedBlock;
    } cases[] = {
        {a, false, false, false},     {image, false, false, true},    {b, false, true, false},
        {box, false, false, true},    {c, true, true, false},         {cell, true, true, false},
        {table, false, false, false}, {&buffer, false, false, false}, {nullptr, false, false, false},
    };
    for (const auto& x : cases) {
        EXPECT_EQ(IsObjectInsideTable(x.object), x.insideTable) << t.Name(x.object);
        EXPECT_EQ(IsObjectInsideTableBoxOrCell(x.object), x.insideTableBoxOrCell) << t.Name(x.object);
        EXPECT_EQ(IsEmbeddedBlockObject(x.object), x.embeddedBlock) << t.Name(x.object);
    }
    wxRichTextBox loose;
    EXPECT_FALSE(IsEmbeddedBlockObject(&loose)); // no parent

    // The second argument is the supposed ancestor. An object is not its own ancestor, and the
    // relation does not hold the other way round.
    EXPECT_TRUE(IsAncestorObject(c, table));
    EXPECT_TRUE(IsAncestorObject(c, &buffer));
    EXPECT_FALSE(IsAncestorObject(c, c));
    EXPECT_FALSE(IsAncestorObject(table, c));
    EXPECT_FALSE(IsAncestorObject(c, nullptr));

    // The run "b" lies in the box's paragraph, "a" and the image both in P1. A missing object
    // counts as no difference.
    EXPECT_TRUE(HaveDifferentParents(a, b));
    EXPECT_FALSE(HaveDifferentParents(a, image));
    EXPECT_FALSE(HaveDifferentParents(a, nullptr));
}

TEST_F(ObjectUtilsTest, FirstAndLastContentObjects)
{
    EXPECT_EQ(GetFirstContentObject(&buffer), a); // past the leading empty run
    // The table is the only child of the last paragraph, and the search returns it without going
    // down into its cells.
    EXPECT_EQ(GetLastContentObject(&buffer), table);
    EXPECT_EQ(GetFirstContentObject(table->GetCell(0, 0)), c);
    EXPECT_EQ(GetLastContentObject(table->GetCell(0, 0)), c); // past the trailing empty run
    EXPECT_EQ(GetFirstContentObject(box), b);
    EXPECT_EQ(GetFirstContentObject(table->GetCell(0, 1)), nullptr); // no paragraph
    EXPECT_EQ(GetFirstContentObject(table), nullptr);                // its first child is a cell
    EXPECT_EQ(GetFirstContentObject(nullptr), nullptr);

    // A paragraph holding only an empty run yields that run.
    wxRichTextParagraphLayoutBox lone;
    wxRichTextPlainText* empty = t.Text(t.Paragraph(&lone, "lone"), "");
    EXPECT_EQ(GetFirstContentObject(&lone), empty);
    EXPECT_EQ(GetLastContentObject(&lone), empty);
}

TEST_F(ObjectUtilsTest, ParagraphByPath)
{
    const struct
    {
        const char* path;
        std::string expected;
    } cases[] = {
        {"", "buffer"},  {"0", "P1"},       {"1.0.0", "pb"},   {"2.0.0.0", "pc"},
        {"3", "(null)"}, {"0.1", "(null)"}, {"1.0", "(null)"}, {"2.0.1", "(null)"},
        {"x", "(null)"}, {"0.", "(null)"},  {"-1", "(null)"},  {"2.0.0.0.0", "(null)"},
    };
    for (const auto& x : cases)
        EXPECT_EQ(t.Name(FindParagraphByPath(&buffer, x.path)), x.expected) << "'" << x.path << "'";
    // An empty path returns the root as it is, even when that is a run and no paragraph.
    EXPECT_EQ(FindParagraphByPath(a, ""), a);
    // Indexes count from the root that is passed in, so the same paragraph has the path "1.0.0"
    // from the buffer and "0" from the box.
    EXPECT_EQ(t.Name(FindParagraphByPath(box, "0")), "pb");
}

TEST_F(ObjectUtilsTest, LayoutBoxesAndIndices)
{
    wxRichTextObjectPtrArray boxes;
    CollectLayoutBoxes(&buffer, boxes);
    std::vector<std::string> names;
    for (wxRichTextObject* object : boxes)
        names.push_back(t.Name(object));
    // Parents come before what they contain, and the whole follows document order. Paragraphs and
    // runs are left out; tables and cells are included. The index checks below depend on this
    // order.
    EXPECT_EQ(names, (std::vector<std::string>{"buffer", "box", "table", "table/0/0", "table/0/1"}));

    // "c" is several levels down, but the answer is the index of the direct child that leads to
    // it: P3, child 2.
    EXPECT_EQ(IndexOfContainingChild(&buffer, c), 2);
    EXPECT_EQ(IndexOfContainingChild(&buffer, buffer.GetChild(1)), 1);
    EXPECT_EQ(IndexOfContainingChild(box, c), -1);
    // The root is not contained in any of its own children.
    EXPECT_EQ(IndexOfContainingChild(&buffer, &buffer), -1);
    EXPECT_EQ(IndexOfContainingChild(table, c), 0);

    // The search climbs from "c" through "pc", which is not in the list, to the cell at index 3.
    // The nearest listed object wins, although the table at 2 and the buffer at 0 are ancestors
    // too.
    EXPECT_EQ(IndexOfObjectOrAncestor(boxes, c), 3);     // its cell
    EXPECT_EQ(IndexOfObjectOrAncestor(boxes, table), 2); // itself
    EXPECT_EQ(IndexOfObjectOrAncestor(boxes, a), 0);
    wxRichTextParagraph loose;
    // A paragraph with no parent and no entry of its own in the list ends the climb with nothing
    // found.
    EXPECT_EQ(IndexOfObjectOrAncestor(boxes, &loose), -1);
}

TEST_F(ObjectUtilsTest, DeepEquality)
{
    // The clone belongs to the test, not to the buffer, hence the unique_ptr.
    std::unique_ptr<wxRichTextObject> copy(buffer.GetChild(0)->Clone());
    EXPECT_TRUE(ObjectsDeepEqual(buffer.GetChild(0), copy.get()));
    EXPECT_TRUE(ObjectsDeepEqual(table, std::unique_ptr<wxRichTextObject>(table->Clone()).get()));
    EXPECT_FALSE(ObjectsDeepEqual(buffer.GetChild(0), buffer.GetChild(1)));
    EXPECT_TRUE(ObjectsDeepEqual(nullptr, nullptr));
    EXPECT_FALSE(ObjectsDeepEqual(a, nullptr));

    // Child 0 is the empty run, so the copy of "a" is child 1.
    wxRichTextObject* copiedA = ChildAt(copy.get(), 1);
    copiedA->GetAttributes().SetFontSize(30);
    EXPECT_FALSE(ObjectsDeepEqual(buffer.GetChild(0), copy.get()));
    // Each change is taken back before the next, so that every inequality has just one cause:
    // first attributes, then properties, then text.
    copiedA->GetAttributes() = a->GetAttributes();
    copiedA->GetProperties().SetProperty("Id", wxString("X"));
    EXPECT_FALSE(ObjectsDeepEqual(buffer.GetChild(0), copy.get()));
    copiedA->GetProperties().Clear();
    static_cast<wxRichTextPlainText*>(copiedA)->SetText("different");
    EXPECT_FALSE(ObjectsDeepEqual(buffer.GetChild(0), copy.get()));
    static_cast<wxRichTextPlainText*>(copiedA)->SetText("a");
    // Equal again after all three changes are undone, which shows that the failures above came
    // from nothing else.
    EXPECT_TRUE(ObjectsDeepEqual(buffer.GetChild(0), copy.get()));
    // The true argument deletes the run as well, so copiedA must not be used after this line. The
    // copy now has two children against three.
    static_cast<wxRichTextCompositeObject*>(copy.get())->RemoveChild(copiedA, true);
    EXPECT_FALSE(ObjectsDeepEqual(buffer.GetChild(0), copy.get()));

    // Same attributes, other class.
    wxRichTextBox plainBox;
    wxRichTextCell cell;
    EXPECT_FALSE(ObjectsDeepEqual(&plainBox, &cell));
}

TEST(ObjectUtils, ListStyleLevels)
{
    wxRichTextListStyleDefinition first("First"), second("Second");
    first.SetAttributes(0, 100, 50, wxTEXT_ATTR_BULLET_STYLE_STANDARD);
    second.SetAttributes(0, 100, 50, wxTEXT_ATTR_BULLET_STYLE_STANDARD);
    // The two definitions have different names and are still equal, because only the levels are
    // compared.
    EXPECT_TRUE(ListStyleLevelsEqual(&first, &second));
    // Level 9 is the last of the ten, so a comparison that stopped early would miss this change.
    second.SetAttributes(9, 900, 50, wxTEXT_ATTR_BULLET_STYLE_ARABIC);
    EXPECT_FALSE(ListStyleLevelsEqual(&first, &second));
    EXPECT_FALSE(ListStyleLevelsEqual(&first, nullptr));
}

TEST_F(ObjectUtilsTest, AttributesForImages)
{
    wxRichTextAttr attributes;
    attributes.GetTextBoxAttr().GetWidth().SetValue(500, wxTEXT_ATTR_UNITS_TENTHS_MM);

    SetObjectAttributesForImage(image, attributes);
    EXPECT_TRUE(image->GetAttributes() == attributes);
    // A plain run is left alone unless the third argument allows any object, as the next call
    // does.
    SetObjectAttributesForImage(a, attributes);
    EXPECT_FALSE(a->GetAttributes() == attributes);
    SetObjectAttributesForImage(a, attributes, true);
    EXPECT_TRUE(a->GetAttributes() == attributes);

    auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    auto* field = new wxRichTextImageField(wxString(), paragraph);
    // The field is added to the paragraph before the checks, since an embedded block must have a
    // parent paragraph.
    paragraph->AppendChild(field);
    EXPECT_TRUE(IsImageField(field));
    EXPECT_TRUE(IsEmbeddedBlockObject(field));
    EXPECT_FALSE(IsImageField(image));
    // An image field keeps the picture's box in its "Attributes" property, not in its own attributes.
    for (bool anyObject : {false, true}) {
        // Clearing the properties makes the second pass store the box anew; otherwise it could
        // succeed on what the first one left.
        field->GetProperties().Clear();
        SetObjectAttributesForImage(field, attributes, anyObject);
        EXPECT_TRUE(wxRichTextImageField::GetAttributes(field) == attributes);
        EXPECT_FALSE(field->GetAttributes() == attributes);
    }
}

TEST_F(ObjectUtilsTest, IdentityAndDefinitionProperties)
{
    EXPECT_EQ(GetObjectId(a), "");
    SetObjectId(a, "A1");
    EXPECT_EQ(GetObjectId(a), "A1");
    EXPECT_EQ(GetObjectId(nullptr), "");

    EXPECT_EQ(GetAlphabeticalIndexProperty(a), "");
    a->GetProperties().SetProperty("Alphabetical index", wxString("Apple;Fruit"));
    EXPECT_EQ(GetAlphabeticalIndexProperty(a), "Apple;Fruit");
    // A property stored as a number is returned as its text.
    b->GetProperties().SetProperty("Alphabetical index", 3L);
    EXPECT_EQ(GetAlphabeticalIndexProperty(b), "3");

    wxRichTextParagraphStyleDefinition def("Normal");
    // A missing number reads as 0.0, just like a stored zero, so only HasDefinitionProperty can
    // tell the two apart.
    EXPECT_FALSE(HasDefinitionProperty(&def, "Width"));
    EXPECT_EQ(GetDefinitionPropertyDouble(&def, "Width"), 0.0);
    SetDefinitionPropertyDouble(&def, "Width", 2.5);
    EXPECT_TRUE(HasDefinitionProperty(&def, "Width"));
    EXPECT_EQ(GetDefinitionPropertyDouble(&def, "Width"), 2.5);
    // The double getter accepts other stored types: text is parsed, so "1.5" gives 1.5, text that
    // is no number gives 0.0, and the integer 4 below gives 4.0.
    SetDefinitionPropertyString(&def, "Ratio", "1.5");
    EXPECT_EQ(GetDefinitionPropertyString(&def, "Ratio"), "1.5");
    EXPECT_EQ(GetDefinitionPropertyDouble(&def, "Ratio"), 1.5);
    SetDefinitionPropertyString(&def, "Note", "abc");
    EXPECT_EQ(GetDefinitionPropertyDouble(&def, "Note"), 0.0);
    def.GetProperties().SetProperty("Count", 4L);
    EXPECT_EQ(GetDefinitionPropertyDouble(&def, "Count"), 4.0);
    EXPECT_FALSE(HasDefinitionProperty(nullptr, "Width"));
}

TEST(ObjectUtils, ReplacingARangeWithText)
{
    const struct
    {
        // Both ends are included. "abcdefghi" fills positions 0 to 8, its paragraph break is 9,
        // and "jkl" fills 10 to 12. So 3 to 5 is "def", 0 to 12 is all the letters with the break
        // between them, and 9 to 9 is the break alone. An end one below the start, as in 3 to 2,
        // makes a pure insertion at 3.
        long start, end;
        const char* text;
        std::vector<wxString> paragraphs;
    } cases[] = {
        {3, 5, "", {"abcghi", "jkl"}}, // "def" removed
        {3, 5, "XY", {"abcXYghi", "jkl"}},
        {3, 2, "", {"abcdefghi", "jkl"}},           // end before start: nothing deleted
        {3, 2, "1\n2", {"abc1", "2defghi", "jkl"}}, // the second line merges with what follows
        {3, 2, "1\n", {"abc1", "defghi", "jkl"}},
        {0, 12, "new", {"new"}},
        {9, 9, "", {"abcdefghijkl"}}, // the paragraph break joins the paragraphs
    };
    for (const auto& x : cases) {
        // Every case starts from a fresh buffer, because the call changes it.
        wxRichTextBuffer buffer;
        buffer.AddParagraph("abcdefghi");
        buffer.AddParagraph("jkl");
        buffer.UpdateRanges();
        EXPECT_TRUE(
            ReplaceRangeWithText(&buffer, wxRichTextRange(x.start, x.end), wxString::FromUTF8(x.text)));
        std::vector<wxString> paragraphs;
        for (auto node = buffer.GetChildren().GetFirst(); node; node = node->GetNext())
            paragraphs.push_back(wxDynamicCast(node->GetData(), wxRichTextParagraph)
                                     ->GetTextForRange(node->GetData()->GetRange().FromInternal()));
        EXPECT_EQ(paragraphs, x.paragraphs) << x.start << "-" << x.end << " '" << x.text << "'";
        // The buffer's own range must end where its last paragraph does, which shows that ranges
        // were brought up to date after the edit.
        EXPECT_EQ(buffer.GetOwnRange().GetEnd(),
                  buffer.GetChildren().GetLast()->GetData()->GetRange().GetEnd());
    }
    EXPECT_FALSE(ReplaceRangeWithText(nullptr, wxRichTextRange(0, 1), "x"));
}

TEST(ObjectUtils, Defragmenting)
{
    wxRichTextBuffer buffer;
    RichTextTree t;
    auto* paragraph = t.Paragraph(&buffer, "P");
    t.Text(paragraph, "ab");
    t.Text(paragraph, "cd");
    wxRichTextPlainText* bold = t.Text(paragraph, "ef");
    // Different attributes keep "ef" from joining the run before it, while "ab" and "cd" have the
    // same ones and become "abcd".
    bold->GetAttributes().SetFontWeight(wxFONTWEIGHT_BOLD);
    auto* box = t.Box(paragraph, "box");
    auto* inner = t.Paragraph(box, "inner");
    t.Text(inner, "x");
    t.Text(inner, "y");
    buffer.UpdateRanges();

    DefragmentObject(&buffer);
    EXPECT_EQ(t.ChildNames(paragraph), (std::vector<std::string>{"abcd", "ef", "box"}));
    // The merging goes down into the box inside the paragraph as well.
    EXPECT_EQ(t.ChildNames(inner), (std::vector<std::string>{"xy"}));
    // A null object is accepted and nothing is done.
    DefragmentObject(nullptr);
}

TEST(ObjectUtils, StylesByKind)
{
    wxRichTextStyleSheet sheet;
    sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Body"));
    sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Note"));
    sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Note"));
    sheet.AddListStyle(new wxRichTextListStyleDefinition("Note"));
    sheet.AddBoxStyle(new wxRichTextBoxStyleDefinition("Frame"));

    std::vector<wxRichTextStyleDefinition*> all;
    AppendAllStyles(&sheet, all);
    ASSERT_EQ(all.size(), 5u);
    // Paragraph styles come first, then list, character and box styles. The order in which the
    // kinds were added to the sheet, with characters before lists, plays no part.
    EXPECT_EQ(all[0], sheet.GetParagraphStyle(0));
    EXPECT_EQ(all[2], sheet.GetListStyle(0));
    EXPECT_EQ(all[3], sheet.GetCharacterStyle(0));
    EXPECT_EQ(all[4], sheet.GetBoxStyle(0));

    // Here kinds count from 0: two paragraph styles at kind 0 and one style for each of the next
    // three. Kind 4 does not exist and counts as empty.
    const size_t counts[] = {2, 1, 1, 1, 0};
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_EQ(GetStyleCountByKind(&sheet, kind), counts[kind]) << kind;
    EXPECT_EQ(GetStyleCountByKind(nullptr, 0), 0u);
    EXPECT_EQ(GetStyleByKind(&sheet, 0, 1), sheet.GetParagraphStyle(1));
    EXPECT_EQ(GetStyleByKind(&sheet, 3, 0), sheet.GetBoxStyle(0));
    // An index past the last style of a valid kind and a kind that does not exist both give null.
    EXPECT_EQ(GetStyleByKind(&sheet, 0, 2), nullptr);
    EXPECT_EQ(GetStyleByKind(&sheet, 4, 0), nullptr);

    // Renaming counts kinds from 1, with paragraph styles at 1, whereas GetStyleByKind has them at
    // 0. The result is the number of styles renamed; the character and list styles that are also
    // called "Note" keep their name.
    EXPECT_EQ(RenameStylesByKind(&sheet, 1, "Note", "Aside"), 1);
    EXPECT_EQ(sheet.GetParagraphStyle(1)->GetName(), "Aside");
    EXPECT_EQ(sheet.GetCharacterStyle(0)->GetName(), "Note");
    EXPECT_EQ(sheet.GetListStyle(0)->GetName(), "Note");
    EXPECT_EQ(RenameStylesByKind(&sheet, 3, "Note", "Steps"), 1);
    // Names are compared with their case, so "note" matches nothing.
    EXPECT_EQ(RenameStylesByKind(&sheet, 2, "note", "Lower"), 0);
    // "Frame" and "Body" exist, but 5 and 0 lie outside the kinds that renaming knows, so nothing
    // changes.
    EXPECT_EQ(RenameStylesByKind(&sheet, 5, "Frame", "Other"), 0);
    EXPECT_EQ(RenameStylesByKind(&sheet, 0, "Body", "Other"), 0);
    // A second paragraph style named "Body" makes two matches; the renaming goes on after the
    // first and returns 2.
    sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Body"));
    EXPECT_EQ(RenameStylesByKind(&sheet, 1, "Body", "Text"), 2);

    EXPECT_FALSE(AnyStyleNameHasAccents(&sheet));
    // A single accented letter in a box style is enough, so the check covers more than paragraph
    // styles.
    sheet.AddBoxStyle(new wxRichTextBoxStyleDefinition(wxString::FromUTF8("Encadré")));
    EXPECT_TRUE(AnyStyleNameHasAccents(&sheet));
    EXPECT_FALSE(AnyStyleNameHasAccents(nullptr));

    // Only one exact capital letter is known; lower case, empty and longer texts give 0. The order
    // is C, P, L, B, so P gives 2, although renaming has paragraph styles at 1.
    const std::pair<const char*, int> letters[] = {{"C", 1}, {"P", 2}, {"L", 3},  {"B", 4},
                                                   {"c", 0}, {"", 0},  {"PP", 0}, {"X", 0}};
    for (const auto& [letter, kind] : letters)
        EXPECT_EQ(StyleKindFromLetter(letter), kind) << letter;
}

TEST(ObjectUtils, BorderWidths)
{
    wxRichTextAttr none;
    EXPECT_FALSE(HasAnyBorderWidth(none));
    wxRichTextAttr zero;
    // A width that is set but zero counts as no border.
    zero.GetTextBoxAttr().GetBorder().GetTop().SetWidth(0, wxTEXT_ATTR_UNITS_PIXELS);
    EXPECT_FALSE(HasAnyBorderWidth(zero));
    wxRichTextAttr bottom;
    // One side is enough, and the bottom one shows that the check does not stop at the top.
    bottom.GetTextBoxAttr().GetBorder().GetBottom().SetWidth(1, wxTEXT_ATTR_UNITS_PIXELS);
    EXPECT_TRUE(HasAnyBorderWidth(bottom));
}

TEST(ObjectUtils, ShadowMargins)
{
    // 72 pixels make an inch (254 tenths of a millimetre): 10 px = 35 tenths, 4 px = 14 tenths.
    auto boxWithShadow = [](int x, int y, int spread) {
        wxRichTextAttr attributes;
        wxTextBoxAttr& box = attributes.GetTextBoxAttr();
        box.GetWidth().SetValue(1000, wxTEXT_ATTR_UNITS_TENTHS_MM);
        box.GetHeight().SetValue(500, wxTEXT_ATTR_UNITS_TENTHS_MM);
        box.GetShadow().SetValid(true);
        box.GetShadow().GetOffsetX().SetValue(x, wxTEXT_ATTR_UNITS_PIXELS);
        box.GetShadow().GetOffsetY().SetValue(y, wxTEXT_ATTR_UNITS_PIXELS);
        box.GetShadow().GetSpread().SetValue(spread, wxTEXT_ATTR_UNITS_PIXELS);
        return attributes;
    };
    auto margins = [](const wxRichTextAttr& attributes) {
        const wxTextAttrDimensions& m = attributes.GetTextBoxAttr().GetMargins();
        std::vector<int> values;
        // Reads a margin that was never set as -1, to tell it from one set to 0.
        for (const wxTextAttrDimension* side : {&m.GetLeft(), &m.GetTop(), &m.GetRight(), &m.GetBottom()})
            values.push_back(side->IsValid() ? side->GetValue() : -1);
        return values;
    };

    wxRichTextAttr shadow = boxWithShadow(10, 10, 0);
    EnsureShadowMargins(shadow);
    // The shadow falls to the right and down by 10 pixels, 35 tenths, so only those sides need
    // room; left and top stay unset.
    EXPECT_EQ(margins(shadow), (std::vector<int>{-1, -1, 35, 35}));
    EXPECT_EQ(shadow.GetTextBoxAttr().GetMargins().GetRight().GetUnits(), wxTEXT_ATTR_UNITS_TENTHS_MM);

    // Spread larger than the offsets widens every side; a larger margin stays, a percentage is replaced.
    wxRichTextAttr spread = boxWithShadow(4, 0, 10);
    spread.GetTextBoxAttr().GetMargins().GetLeft().SetValue(100, wxTEXT_ATTR_UNITS_TENTHS_MM);
    spread.GetTextBoxAttr().GetMargins().GetTop().SetValue(50, wxTEXT_ATTR_UNITS_PERCENTAGE);
    spread.GetTextBoxAttr().GetMargins().GetRight().SetValue(1, wxTEXT_ATTR_UNITS_TENTHS_MM);
    EnsureShadowMargins(spread);
    // Right needs offset and spread together: 4 + 10 = 14 pixels, 49 tenths, in place of the 1 it
    // had. Bottom has no offset and needs the spread alone, 35. Left already has 100, more than
    // needed, and keeps it. Top held 50 percent, which cannot be compared with a length, so it
    // becomes 35.
    EXPECT_EQ(margins(spread), (std::vector<int>{100, 35, 49, 35}));
    EXPECT_EQ(spread.GetTextBoxAttr().GetMargins().GetTop().GetUnits(), wxTEXT_ATTR_UNITS_TENTHS_MM);

    // Nothing happens without a shadow, a width, or with a height in percent.
    wxRichTextAttr noShadow = boxWithShadow(10, 10, 0);
    // The offsets stay in place here; only the valid flag is off, and that alone must stop the
    // margins.
    noShadow.GetTextBoxAttr().GetShadow().SetValid(false);
    wxRichTextAttr noWidth = boxWithShadow(10, 10, 0);
    noWidth.GetTextBoxAttr().GetWidth().Reset();
    wxRichTextAttr percentHeight = boxWithShadow(10, 10, 0);
    percentHeight.GetTextBoxAttr().GetHeight().SetValue(50, wxTEXT_ATTR_UNITS_PERCENTAGE);
    for (wxRichTextAttr* attributes : {&noShadow, &noWidth, &percentHeight}) {
        EnsureShadowMargins(*attributes);
        EXPECT_EQ(margins(*attributes), (std::vector<int>{-1, -1, -1, -1}));
    }
}

TEST(ObjectUtils, TextTests)
{
    EXPECT_TRUE(IsXmlText("<?xml version=\"1.0\"?><a/>"));
    // The text must begin with exactly "<?xml": capitals or a leading space are not recognised.
    EXPECT_FALSE(IsXmlText("<?XML version"));
    EXPECT_FALSE(IsXmlText(" <?xml"));
    EXPECT_FALSE(IsXmlText(""));

    // The whole name must match, with its case: "times" and "Courier " with a trailing space stay
    // as they are, and "Times New Roman" is not changed a second time.
    const std::tuple<const char*, const char*, bool> faces[] = {
        {"Times", "Times New Roman", true},
        {"Helvetica", "Arial", true},
        {"Courier", "Courier New", true},
        {"times", "times", false},
        {"Times New Roman", "Times New Roman", false},
        {"", "", false},
        {"Courier ", "Courier ", false},
    };
    for (const auto& [face, expected, replaced] : faces) {
        // The name is changed in place, so each case works on its own copy; the return value says
        // whether it was replaced.
        wxString name = face;
        EXPECT_EQ(SubstituteStandardFontName(name), replaced) << face;
        EXPECT_EQ(name, expected) << face;
    }

    wxString automatic = "Body+Bold+";
    // The result is the number of plus signs replaced, including the one at the end.
    EXPECT_EQ(ReplacePlusWithAnd(automatic), 2);
    EXPECT_EQ(automatic, "BodyAndBoldAnd");
    wxString plain = "Body";
    EXPECT_EQ(ReplacePlusWithAnd(plain), 0);
}

TEST(ObjectUtils, HexDigits)
{
    const std::pair<int, const char*> bytes[] = {{0, "00"}, {127, "7F"}, {171, "AB"}, {255, "FF"}};
    for (const auto& [value, digits] : bytes) {
        // The third character is a marker that must survive, since only two digits may be written.
        wxChar out[3] = {'#', '#', '#'};
        ByteToHex(value, out);
        EXPECT_EQ(wxString(out, 3), wxString(digits) + "#") << value; // no terminator written
        EXPECT_EQ(HexToByte(wxString(digits).wc_str()), value);
    }
    // For example, 4660 is 1 * 4096 + 2 * 256 + 3 * 16 + 4, so its digits are "1234".
    const std::pair<int, const char*> words[] = {
        {0, "0000"}, {4660, "1234"}, {65535, "FFFF"}, {43981, "ABCD"}};
    for (const auto& [value, digits] : words) {
        // The buffer has room for the four digits only; a terminator would be written past its
        // end.
        wxChar out[4];
        WordToHex(value, out);
        EXPECT_EQ(wxString(out, 4), digits) << value;
        EXPECT_EQ(HexToWord(wxString(digits).wc_str()), value);
    }
    // Reading accepts small and capital digits alike, while writing gives capitals.
    EXPECT_EQ(HexToByte(L"7f"), 127);
    EXPECT_EQ(HexToByte(L"7F"), 127);
    EXPECT_EQ(HexToWord(L"abcd"), 43981);
}

TEST(ObjectUtils, RandomIdentifiers)
{
    std::set<wxString> seen;
    for (int i = 0; i < 50; ++i) {
        const wxString id = MakeRandomHexId();
        // An assertion, because the loop below reads four digits at offsets 0, 4 and 8 and needs
        // all twelve.
        ASSERT_EQ(id.length(), 12u);
        for (wxChar digit : id)
            EXPECT_TRUE((digit >= '0' && digit <= '9') || (digit >= 'A' && digit <= 'F')) << id;
        // Each group of four digits stays below 65535, so "FFFF" must not occur in any of them.
        for (int group = 0; group < 3; ++group)
            EXPECT_LT(HexToWord(id.wc_str() + 4 * group), 65535) << id;
        seen.insert(id);
    }
    // The set drops duplicates, so 50 entries mean that no identifier came twice.
    EXPECT_EQ(seen.size(), 50u);
}

} // namespace
