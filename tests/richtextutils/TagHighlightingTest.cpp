// Text between start and end tags: the tag pass marks it (nested tags count, an end without a start
// marks nothing, kinds that do not highlight their content are passed over, markers alone when asked),
// the start tag is found back across paragraphs, and the drawing gives the text the tag's look.
#include "richtextutils/wxRichTextEnhancedDrawingHandler.h"

#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "richtextutils/wxRichTextSymbolHighlightManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TagTemplate : public wxRichTextSpecialObjectTemplate
{
public:
    TagTemplate(const wxString& name, bool highlights) : m_highlights(highlights) { SetName(name); }
    TagTemplate(const TagTemplate& other) = default;

    wxRichTextSpecialObjectTemplate* Clone() const override { return new TagTemplate(*this); }
    bool EditProperties(wxRichTextCtrl*, wxRichTextSpecialObject&, const wxRichTextRange&,
                        wxRichTextObject*) override
    {
        return false;
    }
    wxString GetMenuLabel() const override { return "&Tag"; }
    bool HighlightsContent(wxRichTextObject*) const override { return m_highlights; }
    wxRichTextAttr GetContentAttributes(wxRichTextObject*) const override
    {
        wxRichTextAttr attributes;
        attributes.SetBackgroundColour(wxColour(0xFF, 0xA4, 0xA4));
        return attributes;
    }

private:
    bool m_highlights;
};

wxRichTextField* Tag(const wxString& kind, bool start)
{
    auto* field = new wxRichTextField(kind);
    field->GetProperties().SetProperty("object-name", kind);
    field->GetProperties().SetProperty(start ? "StartTag" : "EndTag", wxString("yes"));
    return field;
}

// Pieces: "<k" starts and ">k" ends a tag of kind k ("s" highlights, "q" does not, "m" is a marker);
// "|" starts a new paragraph; anything else is text.
void Build(wxRichTextBuffer& buffer, const std::vector<std::string>& pieces)
{
    const auto kind = [](char k) {
        return k == 's' ? wxString("span") : k == 'q' ? wxString("quiet") : wxString("marker");
    };
    auto* paragraph = new wxRichTextParagraph(&buffer);
    buffer.AppendChild(paragraph);
    for (const std::string& piece : pieces) {
        if (piece == "|") {
            paragraph = new wxRichTextParagraph(&buffer);
            buffer.AppendChild(paragraph);
        } else if (piece[0] == '<' || piece[0] == '>') {
            paragraph->AppendChild(Tag(kind(piece[1]), piece[0] == '<'));
        } else {
            paragraph->AppendChild(new wxRichTextPlainText(piece, paragraph));
        }
    }
    buffer.UpdateRanges();
}

// The texts that carry "HighlightWithinTags".
std::vector<std::string> Highlighted(wxRichTextBuffer& buffer)
{
    std::vector<std::string> texts;
    for (wxRichTextObjectList::compatibility_iterator p = buffer.GetChildren().GetFirst(); p;
         p = p->GetNext()) {
        auto* paragraph = static_cast<wxRichTextParagraph*>(p->GetData());
        for (wxRichTextObjectList::compatibility_iterator c = paragraph->GetChildren().GetFirst(); c;
             c = c->GetNext()) {
            auto* text = wxDynamicCast(c->GetData(), wxRichTextPlainText);
            if (text && text->GetProperties().GetPropertyString("HighlightWithinTags") == "1")
                texts.push_back(text->GetText().ToStdString());
        }
    }
    return texts;
}

class TagHighlightingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = wxRichTextSpecialObjectTemplates::GetCurrent();
        m_templates.Add(new TagTemplate("span", true));
        m_templates.Add(new TagTemplate("quiet", false));
        m_templates.Add(new TagTemplate("marker", true));
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_templates);
        wxRichTextAttr look;
        look.SetTextColour(*wxBLUE);
        m_highlights.AddDefinition(wxRichTextSymbolHighlightDefinition("span", wxString(), look));
        m_highlights.RebuildIndexes();
        m_highlights.SetAsCurrent();
    }
    void TearDown() override
    {
        wxRichTextEnhancedDrawingHandler::SetShowHighlighting(false);
        wxRichTextSpecialObjectTemplates::SetCurrent(m_previous);
    }

    wxRichTextSpecialObjectTemplates m_templates;
    wxRichTextSpecialObjectTemplates* m_previous = nullptr;
    wxRichTextSymbolHighlightManager m_highlights;
};

struct TagCase
{
    std::vector<std::string> pieces;
    bool markersOnly;
    std::vector<std::string> highlighted;
};

TEST_F(TagHighlightingTest, TextBetweenTagsIsMarkedAsTheTagsNest)
{
    const TagCase cases[] = {
        {{"a", "<s", "b", ">s", "c"}, false, {"b"}},
        // Two starts and one end: still inside.
        {{"a", "<s", "b", "<s", "c", ">s", "d", ">s", "e"}, false, {"b", "c", "d"}},
        // An end without a start leaves the count below zero.
        {{"x", ">s", "y", "<s", "z"}, false, {}},
        // A kind that does not highlight its content does not count.
        {{"a", "<q", "b", ">q", "c"}, false, {}},
        // Tags go on across paragraphs.
        {{"a", "<s", "b", "|", "c", ">s", "d"}, false, {"b", "c"}},
        // Markers alone: other kinds are passed over.
        {{"a", "<s", "b", ">s", "<m", "c", ">m"}, true, {"c"}},
    };
    for (const TagCase& c : cases) {
        wxRichTextBuffer buffer;
        Build(buffer, c.pieces);
        UpdateTagHighlighting(&buffer, c.markersOnly);
        EXPECT_EQ(c.highlighted, Highlighted(buffer)) << c.pieces.size();
    }

    // A second pass after the end tag went takes the marks away again.
    wxRichTextBuffer buffer;
    Build(buffer, {"a", "<s", "b", "c"});
    UpdateTagHighlighting(&buffer, false);
    EXPECT_EQ((std::vector<std::string>{"b", "c"}), Highlighted(buffer));
    auto* paragraph = static_cast<wxRichTextParagraph*>(buffer.GetChildren().GetFirst()->GetData());
    paragraph->GetChildren().Item(1)->GetData()->GetProperties().Remove("StartTag");
    UpdateTagHighlighting(&buffer, false);
    EXPECT_TRUE(Highlighted(buffer).empty());
}

TEST_F(TagHighlightingTest, TheStartTagIsFoundBackAcrossParagraphsAndGivesTheTextItsLook)
{
    wxRichTextBuffer buffer;
    Build(buffer, {"a", "<q", "<s", "b", "|", "c", ">s"});
    auto* second = static_cast<wxRichTextParagraph*>(buffer.GetChildren().GetLast()->GetData());
    wxRichTextObject* c = second->GetChildren().GetFirst()->GetData();
    wxRichTextSpecialObjectTemplate* kind = nullptr;
    wxRichTextObject* start = FindStartTag(c, &kind);
    ASSERT_NE(nullptr, start);
    ASSERT_NE(nullptr, kind);
    EXPECT_EQ("span", kind->GetName());
    auto* first = static_cast<wxRichTextParagraph*>(buffer.GetChildren().GetFirst()->GetData());
    EXPECT_EQ(nullptr, FindStartTag(first->GetChildren().GetFirst()->GetData(), &kind));
    EXPECT_EQ(nullptr, kind);

    UpdateTagHighlighting(&buffer, false);
    wxRichTextEnhancedDrawingHandler handler;
    wxRichTextAttr attributes;
    EXPECT_FALSE(handler.HasVirtualAttributes(c)) << "nothing while highlighting is off";
    wxRichTextEnhancedDrawingHandler::SetShowHighlighting(true);
    EXPECT_TRUE(handler.HasVirtualAttributes(c));
    EXPECT_TRUE(handler.GetVirtualAttributes(attributes, c));
    EXPECT_EQ(wxColour(0xFF, 0xA4, 0xA4), attributes.GetBackgroundColour());
}

} // namespace
