/*
 * Checks how a project expands the special objects in a rich text buffer for an output format, and
 * how the content of headers and footers is made. Expansion is left to the template behind each
 * object, so the tests register templates that note the format flags they get and then accept,
 * decline, replace their object or remove its neighbour. The fixture makes its own registry the
 * current one for each test and restores the former one afterwards.
 */
#include "project/ProjectBuildServices.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

namespace {

// Replaces its objects by their text for plain-text books and only notes the request otherwise.
class StampTemplate : public wxRichTextSpecialObjectTemplate
{
public:
    // The name decides which kind of object the template stands for, so one class can also serve
    // as the "page-number" and "chapter" fields of the header test.
    explicit StampTemplate(const wxString& name = "stamp")
    {
        SetName(name);
        // Objects are only made for kinds that have a picture.
        SetBitmap(wxBitmap(wxImage(16, 12)));
    }
    // Copies just the base part, so a clone starts with an empty m_formats. The tests read the
    // record of the registered template itself.
    StampTemplate(const StampTemplate& other) : wxRichTextSpecialObjectTemplate(other) {}
    wxRichTextSpecialObjectTemplate* Clone() const override { return new StampTemplate(*this); }
    bool EditProperties(wxRichTextCtrl*, wxRichTextSpecialObject&, const wxRichTextRange&,
                        wxRichTextObject*) override
    {
        return false;
    }
    wxString GetMenuLabel() const override { return "Stamp"; }
    bool ExpandObject(wxRichTextSpecialObject&, wxRichTextObject* object, int formats) override
    {
        m_formats.push_back(formats);
        if (formats == FormatText) {
            auto* paragraph = wxDynamicCast(object->GetParent(), wxRichTextParagraph);
            // The text goes in before the object, which marks the place, and the object is removed
            // afterwards. The second argument of RemoveChild also deletes it, so the caller must
            // not use the pointer once this returns.
            paragraph->InsertChild(new wxRichTextPlainText("STAMP", paragraph), object);
            paragraph->RemoveChild(object, true);
            return true;
        }
        // No flags means that the template declines, which leaves the object unmarked and
        // uncounted.
        return formats != 0;
    }

    // One entry for each call of ExpandObject, so its size tells how often objects were offered.
    std::vector<int> m_formats;
};

class SpecialObjectExpansionTest : public ::testing::Test
{
protected:
    SpecialObjectExpansionTest()
    {
        m_stamp = new StampTemplate;
        m_registry.Add(m_stamp);
        m_registry.Add(new StampTemplate("page-number"));
        m_registry.Add(new StampTemplate("chapter"));
        // The index is built once the templates are in; a test that adds another one builds it
        // again.
        m_registry.BuildIndex();
        // Read before the registry is replaced, so that the destructor can put it back.
        m_previous = wxRichTextSpecialObjectTemplates::GetCurrent();
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_registry);
    }
    ~SpecialObjectExpansionTest() override { wxRichTextSpecialObjectTemplates::SetCurrent(m_previous); }

    wxRichTextObject* AddStamp(wxRichTextParagraph* paragraph)
    {
        wxRichTextSpecialObject special(m_stamp);
        return m_stamp->AppendObject(paragraph, special, wxRichTextAttr());
    }

    wxRichTextSpecialObjectTemplates m_registry;
    wxRichTextSpecialObjectTemplates* m_previous = nullptr;
    StampTemplate* m_stamp = nullptr;
};

TEST_F(SpecialObjectExpansionTest, EachObjectIsExpandedOnceForTheFormatsKind)
{
    // The flags are what the template must receive, and the last column is how many of the two
    // objects count as expanded. For pdf both are still offered, with 0, and both decline.
    const struct
    {
        const char* format;
        int formats;
        int expanded;
    } cases[] = {{"EPUB", 1, 2}, {"mobi", 1, 2}, {"dtb", 1, 2}, {"html", 1, 2},
                 {"odt", 4, 2},  {"ssml", 8, 2}, {"pdf", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        m_stamp->m_formats.clear();
        wxRichTextBuffer buffer;
        auto* paragraph = new wxRichTextParagraph("Before ", &buffer);
        buffer.AppendChild(paragraph);
        wxRichTextObject* first = AddStamp(paragraph);
        // One more inside a text box.
        auto* box = new wxRichTextBox(&buffer);
        buffer.AppendChild(box);
        box->AddParagraph("Boxed ");
        AddStamp(wxDynamicCast(box->GetChildren().GetFirst()->GetData(), wxRichTextParagraph));

        qbProject project;
        EXPECT_EQ(c.expanded, project.ExpandSpecialObjects(&buffer, c.format));
        // Two equal entries: one for the object in the paragraph and one for the object inside the
        // text box, so the walk has to enter nested containers.
        EXPECT_EQ(std::vector<int>(2, c.formats), m_stamp->m_formats);
        EXPECT_EQ(c.expanded > 0, first->GetProperties().HasProperty("_Expanded"));
        // Marked objects are left alone the next time; unmarked ones are asked again.
        EXPECT_EQ(0, project.ExpandSpecialObjects(&buffer, c.format));
        // A pdf buffer is offered 2 + 2 = 4 times over both calls. For the other formats the marks
        // keep the count at 2.
        EXPECT_EQ(c.expanded ? 2u : 4u, m_stamp->m_formats.size());
    }
}

TEST_F(SpecialObjectExpansionTest, ReplacedObjectsAreCountedAndNotTouchedAgain)
{
    wxRichTextBuffer buffer;
    auto* paragraph = new wxRichTextParagraph("A ", &buffer);
    buffer.AppendChild(paragraph);
    AddStamp(paragraph);
    paragraph->AppendChild(new wxRichTextPlainText(" B ", paragraph));
    AddStamp(paragraph);
    qbProject project;
    // Both objects are deleted while they are being expanded, yet they count, so the result can't
    // rest on marks found in the buffer afterwards.
    EXPECT_EQ(2, project.ExpandSpecialObjects(&buffer, "txt"));
    // The replaced children have no valid ranges yet, and reading the text goes by ranges.
    buffer.UpdateRanges();
    EXPECT_EQ("A STAMP B STAMP", buffer.GetText());
    EXPECT_EQ(0, project.ExpandSpecialObjects(&buffer, "txt"));
    EXPECT_EQ(0, project.ExpandSpecialObjects(nullptr, "txt"));
}

// Takes the object after its own out of the paragraph, as a template joining its neighbour would.
class SwallowTemplate : public StampTemplate
{
public:
    SwallowTemplate() : StampTemplate("swallow") {}
    wxRichTextSpecialObjectTemplate* Clone() const override { return new SwallowTemplate(*this); }
    bool ExpandObject(wxRichTextSpecialObject&, wxRichTextObject* object, int) override
    {
        auto* paragraph = wxDynamicCast(object->GetParent(), wxRichTextParagraph);
        wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().Find(object);
        // The last child has no next node, in which case nothing is removed.
        if (node && node->GetNext())
            paragraph->RemoveChild(node->GetNext()->GetData(), true);
        return true;
    }
};

TEST_F(SpecialObjectExpansionTest, AnObjectAnEarlierOneTookAwayIsNeverTouched)
{
    // The first paragraph holds text, a stamp, the swallowing object and a second stamp, and the
    // next one holds a third stamp. The second stamp is deleted before its turn, so a walk over
    // pointers gathered beforehand must notice that it is gone.
    auto* swallow = new SwallowTemplate;
    m_registry.Add(swallow);
    m_registry.BuildIndex();
    wxRichTextBuffer buffer;
    auto* paragraph = new wxRichTextParagraph("A ", &buffer);
    buffer.AppendChild(paragraph);
    AddStamp(paragraph);
    wxRichTextSpecialObject special(swallow);
    swallow->AppendObject(paragraph, special, wxRichTextAttr());
    AddStamp(paragraph);
    auto* next = new wxRichTextParagraph("B ", &buffer);
    buffer.AppendChild(next);
    AddStamp(next);

    qbProject project;
    // Counts the first stamp, the swallowing object and the stamp in the next paragraph. Just two
    // of them reach m_stamp, and the first paragraph keeps its text and two objects.
    EXPECT_EQ(3, project.ExpandSpecialObjects(&buffer, "html"));
    EXPECT_EQ(2u, m_stamp->m_formats.size());
    EXPECT_EQ(3u, paragraph->GetChildCount());
}

TEST_F(SpecialObjectExpansionTest, HeadersAndFootersHoldOneStyledParagraphWithTheirField)
{
    struct Case
    {
        int kind;
        bool header;
        const char* field;
        const char* style;
    };
    // Kind 1 brings a page number and kind 3 a chapter field; 0, 2 and the out-of-range 9 bring
    // none. The style follows the header flag alone, whatever the kind.
    const Case cases[] = {{1, true, "page-number", "Headers"},
                          {3, false, "chapter", "Footers"},
                          {2, true, nullptr, "Headers"},
                          {0, false, nullptr, "Footers"},
                          {9, true, nullptr, "Headers"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        wxRichTextBuffer container;
        container.AddParagraph("Old header");
        container.AddParagraph("Old footer");
        EXPECT_TRUE(MakeHeaderFooterContent(nullptr, c.kind, c.header, container));
        // The two old paragraphs must be replaced, not added to.
        ASSERT_EQ(1u, container.GetChildCount());
        auto* paragraph = wxDynamicCast(container.GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
        ASSERT_TRUE(paragraph);
        EXPECT_EQ(c.style, paragraph->GetAttributes().GetParagraphStyleName());
        EXPECT_EQ("", container.GetText().Trim());
        wxRichTextObject* field = nullptr;
        for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;
             node = node->GetNext()) {
            if (IsSpecialObject(node->GetData()))
                field = node->GetData();
        }
        if (!c.field) {
            EXPECT_EQ(nullptr, field);
            continue;
        }
        ASSERT_NE(nullptr, field);
        EXPECT_TRUE(IsSpecialObject(field, c.field));
        if (c.kind == 3) {
            // Reads the properties back from the object in the buffer: the chapter field shows the
            // name of the heading at outline level 1.
            const wxRichTextSpecialObject special(&m_registry, field);
            EXPECT_EQ("name", special.GetProperty("Field-Display type"));
            EXPECT_EQ("1", special.GetProperty("Field-Outline level"));
        }
    }
}

} // namespace
