// The editor's marks: which objects get the highlight definitions' looks (direct formatting, links and
// bookmarks, special characters), the replacement glyphs, drop capitals and full-size capitals in small
// capitals, and nothing at all while the master switch is off.
#include "richtextutils/wxRichTextEnhancedDrawingHandler.h"

#include "SpecialObjectFixtures.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "richtextutils/wxRichTextSymbolHighlightManager.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextstyles.h>

namespace {

// Gives each test four definitions, a buffer with a style sheet, and highlighting switched on. The
// handler is passed no definitions; it reaches them through the manager that SetUp makes current.
// The highlighting switch is static and outlives a test, so it is set at the start and cleared at
// the end of each one.
class EnhancedDrawingHandlerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The replacement stays empty unless a definition passes one, as the tab's does; the
        // others change the look of an object and not its text.
        auto define = [this](const wxString& name, const wxString& symbol, const wxColour& background,
                             const wxString& replacement = wxString()) {
            wxRichTextAttr attr;
            attr.SetBackgroundColour(background);
            wxRichTextSymbolHighlightDefinition definition(name, symbol, attr);
            definition.SetReplacementSymbol(replacement);
            m_manager.AddDefinition(definition);
        };
        // Each definition has a background of its own, so the colour that comes back tells which
        // definition was applied.
        define("Direct character formatting", wxString(), *wxRED);
        define("Link", "link", *wxBLUE);
        define("Bookmark", "bookmark", *wxGREEN);
        define("Tab", "\t", *wxCYAN, wxString(wxUniChar(8594)));
        // Definitions are indexed after the last one is added; a test that adds more has to call
        // this again.
        m_manager.RebuildIndexes();
        m_manager.SetAsCurrent();
        wxRichTextEnhancedDrawingHandler::SetShowHighlighting(true);
        m_buffer.SetStyleSheet(&m_sheet);
        // Both styles exist in the sheet and differ just in name, so a different result for them
        // comes from the name and not from an undefined style.
        m_sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Emphasis"));
        m_sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Emphasis+1"));
    }
    void TearDown() override
    {
        wxRichTextEnhancedDrawingHandler::SetShowHighlighting(false);
        // The buffer holds a plain pointer to the sheet, so it is detached while both objects
        // still exist.
        m_buffer.SetStyleSheet(nullptr);
    }

    // A paragraph of one run of text with the attributes.
    wxRichTextPlainText* Run(const wxString& text, const wxRichTextAttr& attr = wxRichTextAttr())
    {
        // The new paragraph is appended, which is why the last child is the one to take. Earlier
        // runs stay in the buffer, so a test can go on using their pointers; the buffer owns them.
        m_buffer.AddParagraph(text);
        auto* paragraph = wxDynamicCast(m_buffer.GetChildren().GetLast()->GetData(), wxRichTextParagraph);
        auto* run = wxDynamicCast(paragraph->GetChildren().GetFirst()->GetData(), wxRichTextPlainText);
        // This replaces the run's whole attribute set, so the run carries just what the test asked
        // for.
        run->SetAttributes(attr);
        return run;
    }
    // A null colour stands for "no look", which lets a test compare one value for marked and
    // unmarked objects alike.
    wxColour Background(wxRichTextObject* object)
    {
        wxRichTextAttr attr;
        return m_handler.GetVirtualAttributes(attr, object) ? attr.GetBackgroundColour() : wxNullColour;
    }

    wxRichTextSymbolHighlightManager m_manager;
    // Declared before the buffer that points to it, so it is destroyed after the buffer.
    wxRichTextStyleSheet m_sheet;
    wxRichTextBuffer m_buffer;
    wxRichTextEnhancedDrawingHandler m_handler;
};

TEST_F(EnhancedDrawingHandlerTest, DirectFormattingLinksAndBookmarksTakeTheirDefinitionsLook)
{
    struct Case
    {
        const char* what;
        wxString characterStyle;
        wxString url;
        wxColour expected;
    };
    // A bookmark link is also a URL: "bookmark:chapter" has to give the bookmark's green and not
    // the link's blue. A character style from the sheet is not direct formatting, so "Emphasis"
    // stays unmarked while "Emphasis+1" turns red.
    const Case cases[] = {
        {"automatic style", "Emphasis+1", "", *wxRED},
        {"named style", "Emphasis", "", wxNullColour},
        {"web link", "", "http://example.com", *wxBLUE},
        {"bookmark link", "", "bookmark:chapter", *wxGREEN},
        {"plain text", "", "", wxNullColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxRichTextAttr attr;
        // Setting an empty name or URL would still flag the attribute as present, so empty entries
        // are left unset.
        if (!c.characterStyle.empty())
            attr.SetCharacterStyleName(c.characterStyle);
        if (!c.url.empty())
            attr.SetURL(c.url);
        wxRichTextPlainText* run = Run("words", attr);
        // The yes-or-no question and the call that fills in the attributes have to agree for the
        // same run.
        EXPECT_EQ(c.expected.IsOk(), m_handler.HasVirtualAttributes(run));
        EXPECT_EQ(c.expected, Background(run));
        // The same run is asked again, so the switch has to work on objects that were already
        // marked. It goes back on below, or the next case would find nothing.
        wxRichTextEnhancedDrawingHandler::SetShowHighlighting(false);
        EXPECT_FALSE(m_handler.HasVirtualAttributes(run)) << "switched off";
        EXPECT_EQ(wxNullColour, Background(run));
        wxRichTextEnhancedDrawingHandler::SetShowHighlighting(true);
    }
}

// An object kind's definition gives its objects their look; objects drawn as generated text keep the
// font of the text round them, taking only the definition's colours.
TEST_F(EnhancedDrawingHandlerTest, ObjectsDrawnAsTextKeepTheSurroundingFont)
{
    // A kind whose one variable trait is whether it draws as text. Clone builds a Kind, so a copy
    // keeps that flag.
    class Kind : public quobe::test::TestObjectTemplate
    {
    public:
        Kind(const wxString& name, bool asText) : TestObjectTemplate(name), m_asText(asText) {}
        wxRichTextSpecialObjectTemplate* Clone() const override { return new Kind(*this); }
        bool DrawsAsText() const override { return m_asText; }

    private:
        bool m_asText;
    };
    wxRichTextSpecialObjectTemplates templates;
    templates.Add(new Kind("boxed-kind", false));
    templates.Add(new Kind("text-kind", true));
    // The current set is a static pointer to this local object, so it is cleared at the end of the
    // test, before the object goes out of scope.
    wxRichTextSpecialObjectTemplates::SetCurrent(&templates);
    // Each definition is named after its kind, and both get the same look, so a difference in the
    // results can come only from the DrawsAsText flag.
    for (const char* name : {"boxed-kind", "text-kind"}) {
        wxRichTextAttr look;
        look.SetBackgroundColour(*wxLIGHT_GREY);
        look.SetFontSize(20);
        look.SetFontFaceName("Serif");
        m_manager.AddDefinition(wxRichTextSymbolHighlightDefinition(name, wxString(), look));
    }
    m_manager.RebuildIndexes();

    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "drawn as text" : "drawn as a box");
        wxRichTextField field(asText ? "text-kind" : "boxed-kind");
        // The kind's name is also stored as a property of the field, and it matches the name of
        // the definition expected to apply.
        field.GetProperties().SetProperty("object-name", wxString(asText ? "text-kind" : "boxed-kind"));
        wxRichTextAttr attr;
        ASSERT_TRUE(m_handler.GetVirtualAttributes(attr, &field));
        EXPECT_EQ(*wxLIGHT_GREY, attr.GetBackgroundColour());
        // The boxed kind takes size 20 and "Serif" from its definition. The text kind gets the
        // grey background with neither font attribute set, so the surrounding font shows through.
        EXPECT_EQ(!asText, attr.HasFontPointSize());
        EXPECT_EQ(!asText, attr.HasFontFaceName());
        if (!asText) {
            EXPECT_EQ(20, attr.GetFontSize());
            EXPECT_EQ("Serif", attr.GetFontFaceName());
        }
    }
    wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
}

TEST_F(EnhancedDrawingHandlerTest, SpecialCharactersAreMarkedAndReplaced)
{
    wxRichTextPlainText* run = Run("a\tb");
    EXPECT_TRUE(m_handler.HasVirtualText(run));
    wxString shown;
    EXPECT_TRUE(m_handler.GetVirtualText(run, shown));
    // One character stands in for one character, so positions in the shown text still match those
    // in the real text.
    EXPECT_EQ(wxString("a") + wxUniChar(8594) + "b", shown);
    EXPECT_EQ("a\tb", run->GetText()) << "the text itself is untouched";
    wxArrayInt positions;
    wxRichTextAttrArray attributes;
    // The two arrays run in parallel: entry 0 says that position 1, the tab in "a\tb", takes the
    // attributes in entry 0 of the other array.
    EXPECT_EQ(1, m_handler.GetVirtualSubobjectAttributes(run, positions, attributes));
    EXPECT_EQ(1, positions[0]);
    EXPECT_EQ(*wxCYAN, attributes[0].GetBackgroundColour());
    EXPECT_TRUE(m_handler.HasVirtualAttributes(run));

    EXPECT_FALSE(m_handler.HasVirtualText(Run("plain")));
    wxRichTextEnhancedDrawingHandler::SetShowHighlighting(false);
    EXPECT_FALSE(m_handler.HasVirtualText(run));
    EXPECT_FALSE(m_handler.GetVirtualText(run, shown));
    EXPECT_EQ(0, m_handler.GetVirtualSubobjectAttributesCount(run));
}

TEST_F(EnhancedDrawingHandlerTest, DropCapitalsAndSmallCapitalsAreDrawnLarger)
{
    wxRichTextPlainText* first = Run("Once\tupon");
    // The drop capital is switched on by a property of the paragraph, the run's parent, and not of
    // the run itself.
    first->GetParent()->GetProperties().SetProperty("DropCapsEnabled", true);
    wxArrayInt positions;
    wxRichTextAttrArray attributes;
    // Two marks of different kinds share one list in text order: the "O" at 0 and the tab at 4.
    // The assertion stops the test before a shorter list is indexed.
    ASSERT_EQ(2, m_handler.GetVirtualSubobjectAttributes(first, positions, attributes));
    EXPECT_EQ(0, positions[0]);
    EXPECT_EQ(22, attributes[0].GetFontSize());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, attributes[0].GetFontWeight());
    EXPECT_EQ(4, positions[1]) << "the tab";

    wxRichTextAttr small;
    small.SetFontPointSize(12);
    // The effect needs both calls: one gives the value, the other says which effect bits are
    // specified.
    small.SetTextEffects(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
    small.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
    wxRichTextPlainText* caps = Run("Ab1.", small);
    // The arrays are reused, so entries from the first run must not be counted with those of the
    // second.
    positions.Clear();
    attributes.Clear();
    ASSERT_EQ(2, m_handler.GetVirtualSubobjectAttributes(caps, positions, attributes));
    EXPECT_EQ(0, positions[0]);
    EXPECT_EQ(3, positions[1]) << "capitals and punctuation, not small letters or digits";
    // The run is 12 points, so its full-size capital is drawn at 16.
    EXPECT_EQ(16, attributes[0].GetFontSize());
}

// A text has virtual attributes through its sub-object positions exactly when it has at least one.
TEST_F(EnhancedDrawingHandlerTest, SubobjectPositionsGiveVirtualAttributesWhenThereIsOne)
{
    wxRichTextAttr small;
    small.SetFontPointSize(12);
    small.SetTextEffects(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
    small.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
    // The same effect without a font size: the last case has a capital but expects no mark,
    // because there is no size to enlarge.
    wxRichTextAttr smallWithoutSize;
    smallWithoutSize.SetTextEffects(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
    smallWithoutSize.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
    const struct
    {
        const char* text;
        wxRichTextAttr attr;
        bool dropCapital;
        bool expected;
    } cases[] = {
        {"plain words", wxRichTextAttr(), false, false},
        {"a tab\there", wxRichTextAttr(), false, true},
        {"Once upon", wxRichTextAttr(), true, true},
        {"smallletters12", small, false, false},
        {"small Capital", small, false, true},
        {"small, punctuated", small, false, true},
        {"A capital without a size", smallWithoutSize, false, false},
    };
    for (const auto& c : cases) {
        wxRichTextPlainText* run = Run(c.text, c.attr);
        if (c.dropCapital)
            run->GetParent()->GetProperties().SetProperty("DropCapsEnabled", true);
        // None of these runs has a character style or a URL, so sub-object positions are the one
        // reason for the handler to report virtual attributes, and both answers have to match.
        EXPECT_EQ(c.expected, m_handler.GetVirtualSubobjectAttributesCount(run) >= 1) << c.text;
        EXPECT_EQ(c.expected, m_handler.HasVirtualAttributes(run)) << c.text;
    }
}

} // namespace
