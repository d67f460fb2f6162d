// Find and replace on single objects and matches: which child objects pass the object-level criteria,
// and what one replacement does to the text, its paragraphs and its characters.
#include "documents/RichTextReplacement.h"
#include "richtextutils/wxRichTextAdvancedFindPreset.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextstyles.h>

namespace {

using Preset = wxRichTextAdvancedFindPreset;

wxRichTextPlainText Text(const wxString& characterStyle = wxString())
{
    wxRichTextPlainText text("word");
    // Setting even an empty name would raise the style name flag in the attributes, so an object
    // meant to have no style is left untouched.
    if (!characterStyle.empty()) {
        wxRichTextAttr attr;
        attr.SetCharacterStyleName(characterStyle);
        text.SetAttributes(attr);
    }
    return text;
}

TEST(ObjectMatchesCriteria, CharacterStylePatterns)
{
    struct Case
    {
        const char* patterns;
        const char* style; // empty: none
        bool matchCase;
        bool passes;
    };
    // A pattern list is split at "|", "*" is a wildcard, a leading "!" negates, and "(none)" asks
    // for objects without a style. An object without a style fails a plain name. The "emph*" pair
    // differs only in the case switch: it finds "Emphasis" when case is ignored and misses it
    // otherwise.
    const Case cases[] = {
        {"(none)", "", false, true},        {"(none)", "Emphasis", false, false},
        {"Emph*", "Emphasis", true, true},  {"emph*", "Emphasis", false, true},
        {"emph*", "Emphasis", true, false}, {"Strong|Emph*", "Emphasis", true, true},
        {"Strong", "", false, false},       {"!Strong", "Emphasis", true, true},
    };
    for (const Case& c : cases) {
        Preset preset;
        preset.SetFlags(Preset::FindCharacterStyle);
        preset.SetSearchCharacterStyle(c.patterns);
        preset.SetMatchCase(c.matchCase);
        wxRichTextPlainText text = Text(c.style);
        EXPECT_EQ(c.passes, ObjectMatchesCriteria(&text, preset)) << c.patterns << " / " << c.style;
    }
}

TEST(ObjectMatchesCriteria, ABoxStyleFlagWithAnEmptyNameCountsAsHavingOne)
{
    wxRichTextPlainText text = Text();
    wxRichTextAttr attr;
    // Assigning an empty name still sets the box style flag, and the flag is what counts. The
    // object therefore fails "(none)" and passes "*", while an object whose flag was never set
    // passes "(none)".
    attr.GetTextBoxAttr().SetBoxStyleName(wxString());
    text.SetAttributes(attr);
    Preset preset;
    preset.SetFlags(Preset::FindBoxStyle);
    preset.SetSearchBoxStyle("(none)");
    EXPECT_FALSE(ObjectMatchesCriteria(&text, preset));
    preset.SetSearchBoxStyle("*");
    EXPECT_TRUE(ObjectMatchesCriteria(&text, preset));
    wxRichTextPlainText plain = Text();
    preset.SetSearchBoxStyle("(none)");
    EXPECT_TRUE(ObjectMatchesCriteria(&plain, preset));
}

TEST(ObjectMatchesCriteria, AllOrAnyCharacterAttributes)
{
    wxRichTextPlainText text = Text("Emphasis");
    // Starts from a copy of the present attributes, so the style name "Emphasis" survives when
    // they are written back.
    wxRichTextAttr own = text.GetAttributes();
    own.SetFontWeight(wxFONTWEIGHT_BOLD);
    own.SetURL("http://example.org");
    text.SetAttributes(own);

    Preset preset;
    preset.SetFlags(Preset::FindAllCharacterAttributes);
    preset.GetSearchCharacterAttributes().SetFontWeight(wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(ObjectMatchesCriteria(&text, preset));
    // The object is bold but not italic. With both wanted, the "all" test fails and the "any" test
    // passes on the weight alone.
    preset.GetSearchCharacterAttributes().SetFontStyle(wxFONTSTYLE_ITALIC);
    EXPECT_FALSE(ObjectMatchesCriteria(&text, preset));
    preset.SetFlags(Preset::FindAnyCharacterAttributes);
    EXPECT_TRUE(ObjectMatchesCriteria(&text, preset));

    // The link and the style name are not attributes for these tests.
    Preset link;
    link.SetFlags(Preset::FindAnyCharacterAttributes);
    // Both values equal those of the object, so a failure here shows that they are skipped rather
    // than compared.
    link.GetSearchCharacterAttributes().SetURL("http://example.org");
    link.GetSearchCharacterAttributes().SetCharacterStyleName("Emphasis");
    EXPECT_FALSE(ObjectMatchesCriteria(&text, link));
    Preset weight;
    weight.SetFlags(Preset::FindAllCharacterAttributes);
    // The object does have a weight, but having the attribute is not enough: its value must agree
    // as well.
    weight.GetSearchCharacterAttributes().SetFontWeight(wxFONTWEIGHT_NORMAL);
    EXPECT_FALSE(ObjectMatchesCriteria(&text, weight));
}

TEST(ObjectMatchesCriteria, BookmarkNamesAreComparedAsSafeNames)
{
    struct Case
    {
        const char* id;
        const char* wanted;
        bool passes;
    };
    // The wanted name is first turned into a safe name, so "chap*" becomes "chap_" and
    // "intro|outro" becomes "intro_outro". Neither wildcards nor alternatives work here, unlike in
    // style patterns. An empty wanted name accepts any object that has a bookmark.
    const Case cases[] = {
        {"chap_", "chap*", true}, // the wildcard became an underscore
        {"chapter", "chap*", false},
        {"intro", "", true},
        {"", "", false},
        {"intro", "intro|outro", false},
        {"intro_outro", "intro|outro", true},
    };
    for (const Case& c : cases) {
        wxRichTextPlainText text = Text();
        // An empty id means no "Id" property at all, not a property with an empty value.
        if (*c.id)
            text.GetProperties().SetProperty("Id", wxString(c.id));
        Preset preset;
        preset.SetFlags(Preset::FindBookmark);
        preset.GetProperties().SetProperty("bookmark-name", wxString(c.wanted));
        EXPECT_EQ(c.passes, ObjectMatchesCriteria(&text, preset)) << c.id << " / " << c.wanted;
    }
}

TEST(ObjectMatchesCriteria, LinkTargets)
{
    Preset preset;
    preset.SetFlags(Preset::FindURL);
    wxRichTextPlainText plain = Text();
    // No "url-name" is set yet, so any link target would do, but plain text has none.
    EXPECT_FALSE(ObjectMatchesCriteria(&plain, preset));
    wxRichTextPlainText link = Text();
    wxRichTextAttr attr;
    attr.SetURL("http://example.org/a");
    link.SetAttributes(attr);
    EXPECT_TRUE(ObjectMatchesCriteria(&link, preset));
    // Here the wildcard is honoured, in contrast to bookmark names.
    preset.GetProperties().SetProperty("url-name", wxString("http://example.org/*"));
    EXPECT_TRUE(ObjectMatchesCriteria(&link, preset));
    preset.GetProperties().SetProperty("url-name", wxString("http://other.org/*"));
    EXPECT_FALSE(ObjectMatchesCriteria(&link, preset));
}

TEST(ObjectMatchesCriteria, KindsAreTestedByTheFirstBitOnly)
{
    // Footnotes, comments and rules are all images told apart by their "object-name" property. The
    // caller's temporary unique_ptr keeps the image alive until the whole check has been
    // evaluated.
    auto special = [](const char* kind, bool startTag) {
        auto* image = new wxRichTextImage;
        image->GetProperties().SetProperty("object-name", wxString(kind));
        if (startTag)
            image->GetProperties().SetProperty("StartTag", wxString("yes"));
        return std::unique_ptr<wxRichTextImage>(image);
    };
    Preset preset;
    preset.SetFlags(Preset::FindObjects);
    // With two kinds requested only the footnote one is tested. The tagged comment fails here, yet
    // passes below when its flag stands alone.
    preset.SetObjectFlags(Preset::ObjectFootnote | Preset::ObjectComment);
    EXPECT_TRUE(ObjectMatchesCriteria(special("footnote", false).get(), preset));
    EXPECT_FALSE(ObjectMatchesCriteria(special("comment", true).get(), preset));

    preset.SetObjectFlags(Preset::ObjectComment);
    EXPECT_TRUE(ObjectMatchesCriteria(special("comment", true).get(), preset));
    // A comment counts only through its start tag, so an image without the "StartTag" property is
    // not found.
    EXPECT_FALSE(ObjectMatchesCriteria(special("comment", false).get(), preset));

    preset.SetObjectFlags(Preset::ObjectImage);
    // The image kind looks at the object's class, so an image marked as a footnote passes as well.
    EXPECT_TRUE(ObjectMatchesCriteria(special("footnote", false).get(), preset));
    wxRichTextPlainText text = Text();
    EXPECT_FALSE(ObjectMatchesCriteria(&text, preset));

    wxRichTextBox box;
    preset.SetObjectFlags(Preset::ObjectBox);
    EXPECT_TRUE(ObjectMatchesCriteria(&box, preset));
    preset.SetObjectFlags(Preset::ObjectRule);
    EXPECT_FALSE(ObjectMatchesCriteria(&box, preset));
    EXPECT_TRUE(ObjectMatchesCriteria(special("hrule", false).get(), preset));
    // Asking for objects without naming a kind matches nothing, not everything.
    preset.SetObjectFlags(0);
    EXPECT_FALSE(ObjectMatchesCriteria(&box, preset));
}

// Gives each test a two-paragraph buffer and a sheet with one paragraph and one character style.
// Positions count the paragraph end as one: "The cat sat" fills 0 to 10, its end is 11, and "on
// the mat" starts at 12. Match ranges exclude their end, so (4, 7) is "cat".
class ReplaceMatchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The sheet owns the definitions added to it, so they need no delete here.
        m_sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Heading 1"));
        auto* emphasis = new wxRichTextCharacterStyleDefinition("Emphasis");
        wxRichTextAttr italic;
        italic.SetFontStyle(wxFONTSTYLE_ITALIC);
        emphasis->SetStyle(italic);
        m_sheet.AddCharacterStyle(emphasis);
        m_buffer.SetStyleSheet(&m_sheet);
        m_buffer.AddParagraph("The cat sat");
        m_buffer.AddParagraph("on the mat");
        // Positions are valid only after the ranges have been recalculated, and the tests address
        // text by position.
        m_buffer.UpdateRanges();
    }
    // The sheet belongs to the fixture, so the buffer lets go of it before either is destroyed.
    void TearDown() override { m_buffer.SetStyleSheet(nullptr); }

    wxString Text()
    {
        // A replacement may have moved text, so the ranges are renewed before the buffer is read.
        m_buffer.UpdateRanges();
        return m_buffer.GetText();
    }
    wxRichTextParagraph* Paragraph(int index)
    {
        // Yields null if the child is not a paragraph.
        return wxDynamicCast(m_buffer.GetChild(index), wxRichTextParagraph);
    }
    wxRichTextAttr CharacterAt(long position)
    {
        wxRichTextAttr attr;
        m_buffer.GetStyle(position, attr);
        return attr;
    }
    // The paragraph's style, or the style its automatic style is based on.
    wxString StyleBase(wxRichTextParagraph* paragraph)
    {
        const wxString name = paragraph->GetAttributes().GetParagraphStyleName();
        wxRichTextParagraphStyleDefinition* def = m_sheet.FindParagraphStyle(name);
        // A "+" in the name marks an automatic style, for which the base is reported. If the sheet
        // lacks the style, the name itself is returned.
        return def && name.Contains("+") ? def->GetBaseStyle() : name;
    }
    // The result counts the operations carried out, not the matches, and end receives the position
    // just after the replaced text.
    int Replace(const wxRichTextRange& match, const Preset& preset, long& end)
    {
        return ReplaceMatch(&m_buffer, match, preset, end, &m_sheet, &m_sheet);
    }

    wxRichTextStyleSheet m_sheet;
    wxRichTextBuffer m_buffer;
};

TEST_F(ReplaceMatchTest, TheTextReplacesTheMatchAndKeepsItsCharacterAttributes)
{
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    // This range includes its last position, so (4, 6) covers the same three letters as the match
    // (4, 7).
    m_buffer.SetStyle(wxRichTextRange(4, 6), bold, wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    Preset preset;
    preset.SetFlags(Preset::ReplaceText);
    preset.SetProcessedReplaceText("horse");
    long end = 0;
    EXPECT_EQ(1, Replace(wxRichTextRange(4, 7), preset, end));
    EXPECT_EQ("The horse sat\non the mat", Text());
    // "horse" occupies 4 to 8, so a search would go on at 9. Position 10 is the "s" of "sat",
    // which must not have turned bold.
    EXPECT_EQ(9, end);
    EXPECT_EQ(wxFONTWEIGHT_BOLD, CharacterAt(4).GetFontWeight());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, CharacterAt(8).GetFontWeight());
    EXPECT_NE(wxFONTWEIGHT_BOLD, CharacterAt(10).GetFontWeight());

    // An empty replacement deletes the match.
    preset.SetProcessedReplaceText(wxString());
    // Removes " horse" with its leading blank, positions 3 to 8. Nothing is inserted, so the end
    // falls back to the start, 3.
    EXPECT_EQ(1, Replace(wxRichTextRange(3, 9), preset, end));
    EXPECT_EQ("The sat\non the mat", Text());
    EXPECT_EQ(3, end);
}

TEST_F(ReplaceMatchTest, PlaceholdersTakeTheSubMatchesLowestNumberFirst)
{
    Preset preset;
    preset.SetFlags(Preset::ReplaceText);
    preset.SetMatchRegEx(true);
    wxArrayString captures;
    // Entry 0 is the whole match and entry 1 the first sub-match.
    captures.Add("cat");
    captures.Add("c");
    preset.SetCaptures(captures);
    // Replacing $0 first gives "[$1|$12|cat]". Then $1 is replaced wherever it occurs, also at the
    // start of $12, which leaves "c2".
    preset.SetProcessedReplaceText("[$1|$12|$0]");
    long end = 0;
    Replace(wxRichTextRange(4, 7), preset, end);
    EXPECT_EQ("The [c|c2|cat] sat\non the mat", Text());
    // Without the expression switch the text is taken as it stands.
    preset.SetMatchRegEx(false);
    Replace(wxRichTextRange(0, 3), preset, end);
    EXPECT_EQ("[$1|$12|$0] [c|c2|cat] sat\non the mat", Text());
}

TEST_F(ReplaceMatchTest, ContentReplacesOnlyWhenNoTextIsGiven)
{
    Preset preset;
    wxRichTextBuffer& content = preset.MakeReplaceBuffer();
    content.AddParagraph("dog");
    content.UpdateRanges();
    // Both text and content are now requested, and the text wins.
    preset.SetAdvancedFlags(Preset::ReplaceWithContent);
    preset.SetFlags(Preset::ReplaceText);
    preset.SetProcessedReplaceText("cow");
    long end = 0;
    EXPECT_EQ(1, Replace(wxRichTextRange(4, 7), preset, end));
    EXPECT_EQ("The cow sat\non the mat", Text());

    // Clearing the flags drops the text request but not the content one, which is held in the
    // separate advanced flags.
    preset.SetFlags(0);
    EXPECT_EQ(1, Replace(wxRichTextRange(4, 7), preset, end));
    EXPECT_EQ("The dog sat\non the mat", Text());
    // The inserted "dog" ends at 4 + 3 = 7 and joins the line without adding a paragraph break.
    EXPECT_EQ(7, end);
}

TEST_F(ReplaceMatchTest, AnEmptyMatchGetsParagraphOperationsButNoCharacterOnes)
{
    Preset preset;
    preset.SetFlags(Preset::ReplaceParagraphStyle | Preset::ReplaceCharacterStyle | Preset::AddPageBreak);
    preset.SetReplaceParagraphStyle("Heading 1");
    preset.SetReplaceCharacterStyle("Emphasis");
    long end = 0;
    // The empty range lies inside the second paragraph. Paragraph style and page break count as 2;
    // the character style has no text to act on and is not counted.
    EXPECT_EQ(2, Replace(wxRichTextRange(13, 13), preset, end));
    EXPECT_EQ(13, end);
    // The page break joins the paragraph's style as an automatic style based on it.
    EXPECT_EQ("Heading 1", StyleBase(Paragraph(1)));
    EXPECT_TRUE(Paragraph(1)->GetAttributes().HasPageBreak());
    EXPECT_FALSE(Paragraph(0)->GetAttributes().HasPageBreak());
    EXPECT_TRUE(CharacterAt(13).GetCharacterStyleName().empty());

    // Taking the break away again leaves the paragraph's own style, whose only addition it was.
    Preset remove;
    remove.SetFlags(Preset::RemovePageBreak);
    EXPECT_EQ(1, Replace(wxRichTextRange(13, 13), remove, end));
    EXPECT_FALSE(Paragraph(1)->GetAttributes().HasPageBreak());
    // Compared without StyleBase, because the name itself must be "Heading 1" again and not that
    // of an automatic style.
    EXPECT_EQ("Heading 1", Paragraph(1)->GetAttributes().GetParagraphStyleName());

    // With replacement text, the character operations reach the inserted text.
    preset.SetFlags(Preset::ReplaceText | Preset::ReplaceCharacterStyle | Preset::ReplaceParagraphStyle);
    preset.SetProcessedReplaceText("big ");
    // Text, character style and paragraph style make 3. Position 19 is the "m" of "mat"; "big "
    // takes 19 to 22 and pushes the "m" to 23, where Emphasis must have stopped.
    EXPECT_EQ(3, Replace(wxRichTextRange(19, 19), preset, end));
    EXPECT_EQ("The cat sat\non the big mat", Text());
    EXPECT_EQ(23, end);
    EXPECT_EQ("Emphasis", CharacterAt(19).GetCharacterStyleName());
    EXPECT_EQ("Emphasis", CharacterAt(22).GetCharacterStyleName());
    EXPECT_NE("Emphasis", CharacterAt(23).GetCharacterStyleName());
    EXPECT_EQ("Heading 1", StyleBase(Paragraph(1)));
}

} // namespace
