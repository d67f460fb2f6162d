#include "richtextutils/wxRichTextObjectIterator.h"

#include "RichTextFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using quobe::test::ChildAt;
using quobe::test::RichTextTree;
using Names = std::vector<std::string>;

enum class Walk
{
    Paragraph,
    Object,
    Box
};

// Document used by most cases:
//   P1: a, img, b
//   P2: c, box1 [pd: d; pe: e], f
//   P3: table [cell 0/0: pg: g; cell 0/1: ph: h, box2 [pi: i]]
//   P4: j, field1 [pk: k]           (field of an unregistered type, so it counts as top-level)
class ObjectIteratorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        t.Named(&buffer, "buffer");
        auto* p1 = t.Paragraph(&buffer, "P1");
        t.Text(p1, "a");
        t.Image(p1, "img");
        t.Text(p1, "b");
        auto* p2 = t.Paragraph(&buffer, "P2");
        t.Text(p2, "c");
        box1 = t.Box(p2, "box1");
        t.Text(t.Paragraph(box1, "pd"), "d");
        t.Text(t.Paragraph(box1, "pe"), "e");
        t.Text(p2, "f");
        auto* p3 = t.Paragraph(&buffer, "P3");
        table = t.Table(p3, "table", 1, 2);
        t.Text(t.Paragraph(table->GetCell(0, 0), "pg"), "g");
        auto* ph = t.Paragraph(table->GetCell(0, 1), "ph");
        t.Text(ph, "h");
        t.Text(t.Paragraph(t.Box(ph, "box2"), "pi"), "i");
        auto* p4 = t.Paragraph(&buffer, "P4");
        t.Text(p4, "j");
        t.Text(t.Paragraph(t.Field(p4, "field1"), "pk"), "k");
    }

    // The names of everything one walk visits, following the walk's own loop condition; `visit` may
    // change the tree through the iterator.
    Names WalkNames(wxRichTextObject* root, Walk walk, int flags,
                    const std::function<void(wxRichTextObjectIterator&)>& visit = {})
    {
        wxRichTextObjectIterator it;
        it.Init(root, flags);
        Names seen;
        switch (walk) {
        case Walk::Paragraph:
            for (it.FirstParagraph(); it.IsParagraph(); it.NextParagraph()) {
                seen.push_back(t.Name(it.GetObject()));
                if (visit)
                    visit(it);
            }
            break;
        case Walk::Object:
            for (it.FirstObject(); it.IsInlineObject(); it.NextObject()) {
                seen.push_back(t.Name(it.GetObject()));
                if (visit)
                    visit(it);
            }
            break;
        case Walk::Box:
            for (it.FirstBox(); it.IsTopLevel(); it.NextBox())
                seen.push_back(t.Name(it.GetObject()));
            break;
        }
        return seen;
    }

    wxRichTextBuffer buffer;
    RichTextTree t;
    wxRichTextBox* box1 = nullptr;
    wxRichTextTable* table = nullptr;
};

TEST_F(ObjectIteratorTest, WalksInDocumentOrderForEachMode)
{
    struct Case
    {
        Walk walk;
        int flags;
        Names expected;
    };
    const Case cases[] = {
        {Walk::Paragraph, 0, {"P1", "P2", "P3", "P4"}},
        {Walk::Paragraph, 1, {"P1", "P2", "pd", "pe", "P3", "pg", "ph", "pi", "P4", "pk"}},
        {Walk::Paragraph, 3, {"P1", "P2", "pd", "pe", "P3", "pg", "ph", "pi", "P4", "pk"}},
        {Walk::Object, 0, {"a", "img", "b", "c", "box1", "f", "table", "j", "field1"}},
        {Walk::Object,
         1,
         {"a", "img", "b", "c", "box1", "d", "e", "f", "table", "g", "h", "box2", "i", "j", "field1", "k"}},
        {Walk::Object,
         2,
         {"P1", "a", "img", "b", "P2", "c", "box1", "f", "P3", "table", "P4", "j", "field1"}},
        {Walk::Object, 3, {"P1", "a",  "img",   "b",         "P2", "c", "box1",      "pd", "d", "pe",   "e",
                           "f",  "P3", "table", "table/0/0", "pg", "g", "table/0/1", "ph", "h", "box2", "pi",
                           "i",  "P4", "j",     "field1",    "pk", "k"}},
        {Walk::Box, 0, {"buffer", "box1"}},
        {Walk::Box, 1, {"buffer", "box1", "table/0/0", "table/0/1", "box2"}},
        {Walk::Box, 3, {"buffer", "box1", "table/0/0", "table/0/1", "box2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WalkNames(&buffer, c.walk, c.flags), c.expected)
            << "walk " << int(c.walk) << " flags " << c.flags;
}

TEST_F(ObjectIteratorTest, NestedContainerAsRoot)
{
    EXPECT_EQ(WalkNames(box1, Walk::Paragraph, 0), (Names{"pd", "pe"}));
    EXPECT_EQ(WalkNames(box1, Walk::Object, 0), (Names{"d", "e"}));
    EXPECT_EQ(WalkNames(box1, Walk::Box, 0), (Names{"box1"}));
    // The root is always entered, even a table without the descend flag; its cells are stepped over.
    EXPECT_EQ(WalkNames(table, Walk::Paragraph, 0), Names{});
    EXPECT_EQ(WalkNames(table, Walk::Paragraph, 1), (Names{"pg", "ph", "pi"}));
    EXPECT_EQ(WalkNames(table, Walk::Object, 3),
              (Names{"table/0/0", "pg", "g", "table/0/1", "ph", "h", "box2", "pi", "i"}));
    // The walk never leaves the root's subtree.
    EXPECT_EQ(WalkNames(table->GetCell(0, 0), Walk::Object, 1), (Names{"g"}));
}

TEST_F(ObjectIteratorTest, ParagraphAsRoot)
{
    wxRichTextParagraph* p1 = GetFirstParagraph(&buffer);
    EXPECT_EQ(WalkNames(p1, Walk::Object, 0), (Names{"a", "img", "b"}));
    EXPECT_EQ(WalkNames(p1, Walk::Paragraph, 0), Names{});

    wxRichTextObjectIterator it;
    it.Init(p1, 1);
    EXPECT_TRUE(it.FirstBox());
    EXPECT_EQ(it.GetObject(), p1);
    EXPECT_FALSE(it.IsTopLevel());
}

TEST(ObjectIterator, EmptyBufferAndNoRoot)
{
    wxRichTextBuffer empty;
    empty.DeleteChildren();
    wxRichTextObjectIterator it;
    ASSERT_TRUE(it.Init(&empty, 3));
    EXPECT_FALSE(it.FirstParagraph());
    EXPECT_EQ(it.GetObject(), nullptr);
    EXPECT_FALSE(it.FirstObject());
    EXPECT_FALSE(it.IsInlineObject());
    EXPECT_TRUE(it.FirstBox());
    EXPECT_TRUE(it.IsTopLevel());
    EXPECT_EQ(it.GetParagraphLayoutBox(), &empty);
    EXPECT_FALSE(it.NextBox());
    EXPECT_FALSE(it.IsTopLevel());

    wxRichTextObjectIterator none;
    EXPECT_FALSE(none.Init(nullptr, 0));
    EXPECT_FALSE(none.Reset(1));
    EXPECT_EQ(none.GetFlags(), 0);
    EXPECT_FALSE(none.FirstParagraph());
    EXPECT_FALSE(none.FirstObject());
    EXPECT_FALSE(none.FirstBox());
    EXPECT_FALSE(none.NextParagraph());
    EXPECT_FALSE(none.DeleteCurrent());
    EXPECT_FALSE(none.DeleteCurrentParagraph());
}

TEST_F(ObjectIteratorTest, QueriesAndPrefetch)
{
    wxRichTextObjectIterator it;
    it.Init(&buffer, 0);
    ASSERT_TRUE(it.FirstParagraph());
    EXPECT_EQ(t.Name(it.GetParagraph()), "P1");
    EXPECT_EQ(t.Name(it.GetNextParagraph()), "P2");
    EXPECT_EQ(it.GetParagraphLayoutBox(), nullptr);

    ASSERT_TRUE(it.FirstObject());
    EXPECT_EQ(t.Name(it.GetObject()), "a");
    EXPECT_EQ(it.GetParagraph(), nullptr);
    EXPECT_EQ(it.GetNextParagraph(), nullptr);

    // A start object of any kind is stood on first; the walk goes on with what follows it.
    ASSERT_TRUE(it.FirstObject(buffer.GetChild(1)));
    EXPECT_EQ(t.Name(it.GetObject()), "P2");
    EXPECT_TRUE(it.IsParagraph());
    EXPECT_FALSE(it.IsInlineObject());
    Names rest;
    while (it.NextObject())
        rest.push_back(t.Name(it.GetObject()));
    EXPECT_EQ(rest, (Names{"c", "box1", "f", "table", "j", "field1"}));
    EXPECT_EQ(it.GetObject(), nullptr);
    EXPECT_FALSE(it.NextObject());

    // Reset keeps the root for a second walk with other flags.
    ASSERT_TRUE(it.Reset(1));
    EXPECT_EQ(it.GetObject(), nullptr);
    EXPECT_EQ(it.GetRoot(), &buffer);
    ASSERT_TRUE(it.FirstBox());
    ASSERT_TRUE(it.NextBox());
    EXPECT_EQ(it.GetParagraphLayoutBox(), box1);
}

TEST_F(ObjectIteratorTest, FieldOfANonCompositeRegisteredTypeIsEntered)
{
    // A field whose type says it is not top-level holds no paragraphs of its own as far as the walks
    // are concerned: its content is reached without the descend flag.
    auto* type = new wxRichTextFieldTypeStandard(
        "quobe-test-flat", "x", wxRichTextFieldTypeStandard::wxRICHTEXT_FIELD_STYLE_RECTANGLE);
    wxRichTextBuffer::AddFieldType(type);
    auto* p5 = t.Paragraph(&buffer, "P5");
    t.Text(t.Paragraph(t.Field(p5, "flat", "quobe-test-flat"), "pl"), "l");
    const Names paragraphs = WalkNames(&buffer, Walk::Paragraph, 0);
    const Names objects = WalkNames(&buffer, Walk::Object, 0);
    wxRichTextBuffer::RemoveFieldType("quobe-test-flat");
    EXPECT_EQ(paragraphs, (Names{"P1", "P2", "P3", "P4", "P5", "pl"}));
    EXPECT_EQ(objects, (Names{"a", "img", "b", "c", "box1", "f", "table", "j", "field1", "flat", "l"}));
}

TEST_F(ObjectIteratorTest, DeletingEveryInlineObjectWithoutDescending)
{
    const Names visited = WalkNames(&buffer, Walk::Object, 0, [](wxRichTextObjectIterator& it) {
        EXPECT_TRUE(it.DeleteCurrent());
        EXPECT_EQ(it.GetObject(), nullptr);
    });
    EXPECT_EQ(visited, (Names{"a", "img", "b", "c", "box1", "f", "table", "j", "field1"}));
    ASSERT_EQ(buffer.GetChildCount(), 4u);
    for (auto node = buffer.GetChildren().GetFirst(); node; node = node->GetNext())
        EXPECT_EQ(wxDynamicCast(node->GetData(), wxRichTextCompositeObject)->GetChildCount(), 0u);
}

TEST_F(ObjectIteratorTest, DeletingLeafObjectsWhileDescending)
{
    // Text runs and images may be deleted while descending; containers hold the pre-fetched object.
    const Names visited = WalkNames(&buffer, Walk::Object, 1, [](wxRichTextObjectIterator& it) {
        if (wxDynamicCast(it.GetObject(), wxRichTextPlainText))
            it.DeleteCurrent();
    });
    EXPECT_EQ(visited, (Names{"a", "img", "b", "c", "box1", "d", "e", "f", "table", "g", "h", "box2", "i",
                              "j", "field1", "k"}));
    EXPECT_EQ(WalkNames(&buffer, Walk::Object, 1), (Names{"img", "box1", "table", "box2", "field1"}));
}

TEST_F(ObjectIteratorTest, DeletingAParagraphThatHoldsABoxSkipsTheBoxContent)
{
    const Names visited = WalkNames(&buffer, Walk::Paragraph, 1, [this](wxRichTextObjectIterator& it) {
        if (t.Name(it.GetObject()) == "P2") {
            EXPECT_EQ(t.Name(it.GetNextParagraph()), "pd");
            EXPECT_TRUE(it.DeleteCurrentParagraph());
        }
    });
    EXPECT_EQ(visited, (Names{"P1", "P2", "P3", "pg", "ph", "pi", "P4", "pk"}));
    EXPECT_EQ(buffer.GetChildCount(), 3u);
}

TEST_F(ObjectIteratorTest, DeletingEveryParagraphWhileDescending)
{
    const Names visited = WalkNames(&buffer, Walk::Paragraph, 1,
                                    [](wxRichTextObjectIterator& it) { it.DeleteCurrentParagraph(); });
    EXPECT_EQ(visited, (Names{"P1", "P2", "P3", "P4"}));
    EXPECT_EQ(buffer.GetChildCount(), 0u);
}

TEST_F(ObjectIteratorTest, ReplacingTheCurrentObject)
{
    // Replacing in the parent's list is safe too: the walk goes on behind the replaced object.
    const Names visited = WalkNames(&buffer, Walk::Object, 0, [](wxRichTextObjectIterator& it) {
        auto* text = wxDynamicCast(it.GetObject(), wxRichTextPlainText);
        if (!text)
            return;
        auto* paragraph = wxDynamicCast(text->GetParent(), wxRichTextParagraph);
        paragraph->InsertChild(new wxRichTextPlainText(text->GetText().Upper(), paragraph), text);
        it.DeleteCurrent();
    });
    EXPECT_EQ(visited, (Names{"a", "img", "b", "c", "box1", "f", "table", "j", "field1"}));
    EXPECT_EQ(t.Names({ChildAt(buffer.GetChild(0), 0), ChildAt(buffer.GetChild(0), 2)}), (Names{"A", "B"}));
}

TEST_F(ObjectIteratorTest, SingleSteps)
{
    wxRichTextObjectIterator it;
    it.Init(&buffer, 0);
    wxRichTextObject* p2 = buffer.GetChild(1);
    EXPECT_EQ(t.Name(it.FindNextNode(&buffer)), "P1");
    EXPECT_EQ(t.Name(it.FindNextNode(box1)), "f");
    EXPECT_EQ(t.Name(it.FindNextObject(p2)), "c");
    EXPECT_EQ(t.Name(it.FindNextParagraph(p2)), "P3");
    EXPECT_EQ(t.Name(it.FindNextBox(&buffer)), "box1");
    EXPECT_EQ(it.FindNextBox(box1), nullptr);
    EXPECT_EQ(it.FindNextNode(nullptr), nullptr);
    it.Reset(1);
    EXPECT_EQ(t.Name(it.FindNextNode(box1)), "pd");
    EXPECT_EQ(t.Name(it.FindNextBox(box1)), "table/0/0");
}

TEST_F(ObjectIteratorTest, NavigationFunctions)
{
    wxRichTextParagraph* p1 = GetFirstParagraph(&buffer);
    EXPECT_EQ(t.Name(p1), "P1");
    EXPECT_EQ(t.Name(GetLastParagraph(&buffer)), "P4");
    EXPECT_EQ(GetFirstParagraph(p1), nullptr); // its first child is a text run
    EXPECT_EQ(GetLastParagraph(nullptr), nullptr);
    wxRichTextParagraphLayoutBox empty;
    EXPECT_EQ(GetFirstParagraph(&empty), nullptr);

    wxRichTextObject* a = p1->GetChild(0);
    wxRichTextObject* b = p1->GetChild(2);
    EXPECT_EQ(t.Name(GetNextSiblingObject(a)), "img");
    EXPECT_EQ(GetNextSiblingObject(b), nullptr);
    EXPECT_EQ(t.Name(GetPreviousSiblingObject(b)), "img");
    EXPECT_EQ(GetPreviousSiblingObject(a), nullptr);
    EXPECT_EQ(GetNextSiblingObject(&buffer), nullptr);
    EXPECT_EQ(GetPreviousSiblingObject(nullptr), nullptr);

    wxRichTextObject* i = ChildAt(ChildAt(ChildAt(table->GetCell(0, 1)->GetChild(0), 1), 0), 0);
    ASSERT_EQ(t.Name(i), "i");
    EXPECT_EQ(t.Name(GetTopLevelParagraph(i)), "P3");
    EXPECT_EQ(t.Name(GetTopLevelParagraph(box1->GetChild(0))), "P2");
    EXPECT_EQ(GetTopLevelParagraph(p1), p1);
    EXPECT_EQ(GetTopLevelParagraph(&buffer), nullptr);
    wxRichTextParagraph loose;
    EXPECT_EQ(GetTopLevelParagraph(&loose), nullptr);
}

TEST_F(ObjectIteratorTest, CopyingChildren)
{
    wxRichTextParagraph* p1 = GetFirstParagraph(&buffer);
    wxRichTextParagraph* p4 = GetLastParagraph(&buffer);
    wxRichTextObject* field = p4->GetChild(1);

    EXPECT_TRUE(InsertClonedChildren(p1, p4, field));
    EXPECT_EQ(t.ChildNames(p4), (Names{"j", "a", "wxRichTextImage", "b", "field1"}));
    EXPECT_EQ(p4->GetChild(1)->GetParent(), p4);
    EXPECT_NE(p4->GetChild(1), p1->GetChild(0));

    EXPECT_TRUE(AppendClonedChildren(box1, box1));
    EXPECT_EQ(t.ChildNames(box1), (Names{"pd", "pe", "wxRichTextParagraph", "wxRichTextParagraph"}));
    EXPECT_EQ(ChildAt(box1->GetChild(2), 0)->GetParent(), box1->GetChild(2));

    // Copying into itself in front of one of its own children copies each child once.
    wxRichTextParagraph* p2 = wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph);
    EXPECT_TRUE(InsertClonedChildren(p2, p2, p2->GetChild(1)));
    EXPECT_EQ(t.ChildNames(p2), (Names{"c", "c", "wxRichTextBox", "f", "box1", "f"}));

    // A "before" object that is not a child of the destination appends.
    EXPECT_TRUE(InsertClonedChildren(p1, p4, box1));
    EXPECT_EQ(t.ChildNames(p4).back(), "b");
    EXPECT_FALSE(AppendClonedChildren(nullptr, p4));
}

} // namespace

namespace {

// A walk remembers where it stands in each list it passes; single steps from elsewhere in between, and
// a new walk after the tree changed, must not lead it astray.
TEST_F(ObjectIteratorTest, StepsFromElsewhereAndRestartsKeepTheOrder)
{
    wxRichTextObjectIterator it;
    it.Init(&buffer, wxRichTextObjectIterator::Descend);
    Names seen;
    for (it.FirstParagraph(); it.IsParagraph(); it.NextParagraph()) {
        seen.push_back(t.Name(it.GetObject()));
        // Steps from another place between the walk's own steps.
        EXPECT_EQ(t.Name(it.FindNextNode(box1)), "pd");
        EXPECT_EQ(t.Name(it.FindNextParagraph(table)), "pg");
    }
    EXPECT_EQ(seen, (Names{"P1", "P2", "pd", "pe", "P3", "pg", "ph", "pi", "P4", "pk"}));

    // A walk that ends inside the tree, then the objects around its last place are deleted and
    // replaced before a new walk starts there.
    it.Reset(wxRichTextObjectIterator::AllObjects);
    for (it.FirstObject(); it.IsInlineObject(); it.NextObject())
        if (t.Name(it.GetObject()) == "b")
            break;
    wxRichTextObject* p2 = buffer.GetChild(1);
    buffer.RemoveChild(buffer.GetChild(0), true);
    auto* fresh = t.Paragraph(&buffer, "P5");
    t.Text(fresh, "x");
    seen.clear();
    for (it.FirstObject(p2); it.IsInlineObject(); it.NextObject())
        seen.push_back(t.Name(it.GetObject()));
    EXPECT_EQ(seen, (Names{"P2", "c", "box1", "f", "P3", "table", "P4", "j", "field1", "P5", "x"}));
}

} // namespace

namespace {

// The walk keeps the list positions of the object it fetched ahead. Callers change the lists around
// it between steps (the build's passes insert notes and texts, split and remove paragraphs, wrap
// content in boxes); each change below leaves those kept positions stale, and the walk must still
// go on from the fetched object as the tree now stands. Run under valgrind, no freed node is read.
TEST_F(ObjectIteratorTest, ChangesAroundTheFetchedObjectBetweenSteps)
{
    struct Case
    {
        const char* what;
        Walk walk;
        int flags;
        // Called on each visited object (by name) with the iterator.
        std::function<void(const std::string&, wxRichTextObjectIterator&)> change;
        Names expected;
    };
    auto paragraph = [this](size_t index) {
        return wxDynamicCast(buffer.GetChild(index), wxRichTextParagraph);
    };
    const Case cases[] = {
        {"new paragraphs between the current and the next one, the current one deleted",
         Walk::Paragraph,
         0,
         [&](const std::string& name, wxRichTextObjectIterator& it) {
             if (name != "P1" && name != "P3")
                 return;
             auto* fresh = new wxRichTextParagraph(&buffer);
             t.Named(fresh, "new");
             buffer.InsertChild(fresh, it.GetNextParagraph());
             it.DeleteCurrent();
         },
         {"P1", "P2", "P3", "P4"}},
        {"the current paragraph replaced by one and another appended: the list keeps its length",
         Walk::Paragraph,
         0,
         [&](const std::string& name, wxRichTextObjectIterator& it) {
             if (name != "P1")
                 return;
             it.DeleteCurrent();
             t.Paragraph(&buffer, "P5");
         },
         {"P1", "P2", "P3", "P4", "P5"}},
        {"the next object's paragraph moved into a box of an earlier paragraph",
         Walk::Object,
         wxRichTextObjectIterator::Descend,
         [&](const std::string& name, wxRichTextObjectIterator&) {
             if (name != "b")
                 return;
             wxRichTextParagraph* p2 = paragraph(1);
             buffer.RemoveChild(p2, false);
             wxRichTextBox* box = t.Box(paragraph(0), "moved");
             box->AppendChild(p2);
             p2->SetParent(box);
         },
         {"a", "img", "b", "c", "box1", "d", "e", "f", "table", "g", "h", "box2", "i", "j", "field1", "k"}},
        {"texts put before and after every run of the next paragraph",
         Walk::Object,
         wxRichTextObjectIterator::Descend,
         [&](const std::string& name, wxRichTextObjectIterator&) {
             if (name != "b")
                 return;
             wxRichTextParagraph* p2 = paragraph(1);
             for (size_t i = p2->GetChildCount(); i-- > 0;)
                 p2->InsertChild(t.Named(new wxRichTextPlainText("+", p2), "+"), p2->GetChild(i));
             t.Text(p2, "z");
         },
         {"a", "img", "b", "c", "+", "box1", "d", "e", "+", "f", "z", "table", "g", "h", "box2", "i", "j",
          "field1", "k"}},
        {"the paragraph split behind the current run, as line breaks are split",
         Walk::Object,
         wxRichTextObjectIterator::Descend,
         [&](const std::string& name, wxRichTextObjectIterator&) {
             if (name != "a")
                 return;
             wxRichTextParagraph* p1 = paragraph(0);
             auto* rest = new wxRichTextParagraph(&buffer);
             t.Named(rest, "rest");
             while (p1->GetChildCount() > 1) {
                 wxRichTextObject* moving = p1->GetChild(1);
                 p1->RemoveChild(moving, false);
                 moving->SetParent(rest);
                 rest->AppendChild(moving);
             }
             buffer.InsertChild(rest, paragraph(1));
         },
         {"a", "img", "b", "c", "box1", "d", "e", "f", "table", "g", "h", "box2", "i", "j", "field1", "k"}},
    };
    for (const Case& c : cases) {
        buffer.DeleteChildren();
        SetUp();
        const Names seen = WalkNames(&buffer, c.walk, c.flags, [&](wxRichTextObjectIterator& it) {
            c.change(t.Name(it.GetObject()), it);
        });
        EXPECT_EQ(seen, c.expected) << c.what;
    }
}

} // namespace
