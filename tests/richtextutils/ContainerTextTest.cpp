/*
 * Tests how a tree of paragraphs, runs, fields, images, boxes and notes is turned into text, and
 * how offsets in such text lead back to positions. A test builds its tree in the fixture's buffer,
 * calls Ranges to number the positions, and then asks for text, words, sentences or counts. A
 * character, an inline object and a paragraph end take one position each, and the expected numbers
 * follow from that. Ranges given to the text functions include both ends, while the limit of
 * GetParagraphTextRanges leaves its end out.
 */
#include "richtextutils/ContainerText.h"

#include "FootnoteFixtures.h"
#include "RichTextFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quobe::test::AddFootnote;
using quobe::test::RichTextTree;

const wxString kObject(1, kObjectPlaceholderChar);
const wxString kBreak(1, kLineBreakPlaceholderChar);

wxRichTextField* ValueField(RichTextTree& t, wxRichTextParagraph* paragraph, const std::string& name,
                            const wxString& value)
{
    wxRichTextField* field = t.Field(paragraph, name);
    field->GetProperties().SetProperty("Field-Value", value);
    return field;
}

std::vector<std::pair<long, long>> Pairs(const std::vector<wxRichTextRange>& ranges)
{
    std::vector<std::pair<long, long>> pairs;
    for (const wxRichTextRange& range : ranges)
        pairs.emplace_back(range.GetStart(), range.GetEnd());
    return pairs;
}

class ContainerTextTest : public testing::Test
{
protected:
    // Also called in the middle of a test, to start each table row from an empty buffer with
    // positions from 0.
    void SetUp() override { buffer.DeleteChildren(); }

    wxRichTextParagraph* Paragraph(const std::string& name = "P") { return t.Paragraph(&buffer, name); }
    wxRichTextParagraph* TextParagraph(const wxString& text)
    {
        wxRichTextParagraph* paragraph = Paragraph(text.utf8_string());
        t.Text(paragraph, text.utf8_string());
        return paragraph;
    }
    // Needed after the last change to the tree and before a range is read, as children added by
    // hand have no valid positions until then.
    void Ranges() { buffer.UpdateRanges(); }
    // A text box in the paragraph with one paragraph per text.
    wxRichTextBox* TextBox(wxRichTextParagraph* paragraph, std::initializer_list<const char*> texts)
    {
        wxRichTextBox* box = t.Box(paragraph, "box");
        box->DeleteChildren();
        for (const char* text : texts)
            t.Text(t.Paragraph(box, text), text);
        return box;
    }

    RichTextTree t;
    wxRichTextBuffer buffer;
};

TEST_F(ContainerTextTest, FieldsGiveTheirValuesOtherObjectsNothingOrPlaceholders)
{
    wxRichTextParagraph* paragraph = Paragraph();
    t.Text(paragraph, "Hi ");
    wxRichTextField* date = ValueField(t, paragraph, "date", "1 May");
    wxRichTextImage* image = t.Image(paragraph, "image");
    Ranges();

    EXPECT_EQ("Hi 1 May", GetFieldsText(paragraph));
    // Hi and its blank take 0 to 2, the date field 3 and the image 4. With a filler the field is
    // replaced like the image, so its value doesn't show: three characters plus two blanks.
    EXPECT_EQ("Hi   ", GetCompositeText(paragraph, ' '));
    EXPECT_EQ("Hi " + kObject + kObject, GetCompositeText(paragraph, kObjectPlaceholderChar));
    // A paragraph is no layout box: no break after its children.
    EXPECT_EQ("Hi 1 May", GetContainerTextWithFields(paragraph, paragraph->GetRange(), false, true, 0));
    // The fourth argument governs more than the field values: with false, the text of the plain
    // run is gone as well.
    EXPECT_EQ("", GetContainerTextWithFields(paragraph, paragraph->GetRange(), false, false, 0));
    EXPECT_EQ("1 May", GetObjectText(date));
    EXPECT_EQ("", GetObjectText(image));
    EXPECT_EQ("Hi ", GetObjectText(paragraph->GetChild(0)));
    // A field outside the range gives nothing; a range inside a run gives part of it.
    EXPECT_EQ("", GetContainerTextWithFields(date, wxRichTextRange(0, 2), false, true, 0));
    EXPECT_EQ("i", GetContainerTextWithFields(paragraph, wxRichTextRange(1, 1), false, true, 0));
}

TEST_F(ContainerTextTest, ParagraphBreaksByRule)
{
    TextParagraph("one");
    TextParagraph("two");
    Ranges();
    const wxRichTextRange all = buffer.GetOwnRange();
    // The first paragraph has its text at 0 to 2 and its end at 3, the second at 4 to 6 and 7.
    // Rule 0 puts a break after each paragraph the range touches, even if it stops at position 1;
    // rule 1 leaves the break off after the last one. So 1 to 5 gives ne, the break at 3, and tw.
    const struct
    {
        wxRichTextRange range;
        int breakRule;
        wxString expected;
    } cases[] = {
        {all, 0, "one\ntwo\n"},
        {all, 1, "one\ntwo"},
        // Ends inside the first paragraph.
        {wxRichTextRange(0, 1), 1, "on"},
        {wxRichTextRange(0, 1), 0, "on\n"},
        // Covers the first paragraph's end.
        {wxRichTextRange(1, 5), 1, "ne\ntw"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, GetContainerTextWithFields(&buffer, c.range, false, true, c.breakRule))
            << c.range.GetStart() << "-" << c.range.GetEnd() << " rule " << c.breakRule;
    EXPECT_EQ("one\ntwo\n", GetTextWithFields(&buffer, wxRichTextRange(-1, -1), false));
    EXPECT_EQ("two\n", GetTextWithFields(&buffer, wxRichTextRange(4, 7), false));
}

TEST_F(ContainerTextTest, NestedBoxesGiveAllTheirText)
{
    wxRichTextParagraph* paragraph = Paragraph();
    t.Text(paragraph, "a");
    wxRichTextBox* box = TextBox(paragraph, {"inside", "box"});
    t.Text(paragraph, "b");
    Ranges();
    ASSERT_EQ(1, box->GetRange().GetStart());
    // The box takes a single position, 1, between a and b. A range over it gives all the text in
    // the box, with a break after each of its paragraphs; positions inside the box are numbered on
    // their own.
    EXPECT_EQ("inside\nbox\n", GetContainerTextWithFields(paragraph, wxRichTextRange(1, 1), false, true, 0));
    EXPECT_EQ("ainside\nbox\nb\n", GetTextWithFields(&buffer, wxRichTextRange(-1, -1), false));
}

TEST_F(ContainerTextTest, NotesOnlyWhenAsked)
{
    wxRichTextBuffer note;
    note.DeleteChildren();
    note.AddParagraph("First note line");
    note.AddParagraph("second");
    wxRichTextParagraph* paragraph = Paragraph();
    t.Text(paragraph, "Text");
    wxRichTextField* withValue = AddFootnote(paragraph, note, "1");
    wxRichTextField* withoutValue = AddFootnote(paragraph, note);
    Ranges();

    EXPECT_EQ("1", GetContainerTextWithFields(withValue, withValue->GetRange(), false, true, 0));
    EXPECT_EQ("", GetContainerTextWithFields(withoutValue, withoutValue->GetRange(), false, true, 0));
    // Note text comes with a blank in front and a break after each of its paragraphs. It is given
    // although the range misses the field, whereas a plain field outside the range gives nothing.
    EXPECT_EQ(" First note line\nsecond\n",
              GetContainerTextWithFields(withoutValue, wxRichTextRange(100, 100), true, true, 0));
    EXPECT_EQ("Text1\n", GetTextWithFields(&buffer, wxRichTextRange(-1, -1), false));
    // The value 1 gives way to the note text once notes are asked for. The very last break is the
    // outer paragraph's own.
    EXPECT_EQ("Text First note line\nsecond\n First note line\nsecond\n\n",
              GetTextWithFields(&buffer, wxRichTextRange(-1, -1), true));
}

TEST_F(ContainerTextTest, TextNextToAndBetweenObjects)
{
    wxRichTextParagraph* first = Paragraph();
    t.Text(first, "a");
    wxRichTextField* x = ValueField(t, first, "x", "X");
    t.Text(first, "b");
    wxRichTextParagraph* second = Paragraph();
    t.Text(second, "c");
    wxRichTextField* y = ValueField(t, second, "y", "Y");
    t.Text(second, "d");
    wxRichTextParagraph other;
    auto* stranger = new wxRichTextImage(&other);
    other.AppendChild(stranger);
    Ranges();

    EXPECT_EQ("aX", GetTextBeforeObject(first, x, true));
    EXPECT_EQ("a", GetTextBeforeObject(first, x, false));
    // An object that isn't in the paragraph is never reached: before it lies the whole text, after
    // it nothing.
    EXPECT_EQ("aXb", GetTextBeforeObject(first, stranger, false));
    EXPECT_EQ("Xb", GetTextAfterObject(first, x, true));
    EXPECT_EQ("b", GetTextAfterObject(first, x, false));
    EXPECT_EQ("", GetTextAfterObject(first, stranger, true));

    // An end object that comes before the start gives nothing, as for y to x. When both are the
    // same, the object counts as the start alone, so x to x collects everything after x.
    const struct
    {
        wxRichTextObject *from, *to;
        wxString expected;
    } cases[] = {
        {x, y, "bc"},          // across paragraphs, no separator
        {x, stranger, "bcYd"}, // never met: to the end
        {y, x, ""},            // before the first
        {x, x, "bcYd"},
        {stranger, y, ""}, // no container above the paragraph
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, GetTextBetweenObjects(c.from, c.to)) << c.expected;
}

TEST_F(ContainerTextTest, PositionAlignedAndPlaceholderTexts)
{
    wxRichTextParagraph* paragraph = Paragraph();
    t.Text(paragraph, "ab");
    t.Image(paragraph, "image");
    t.Text(paragraph, "c");
    TextParagraph("de");
    Ranges();

    // The image at position 2 becomes one placeholder, so five positions give five characters. If
    // it were dropped, each index after it would be one too low.
    EXPECT_EQ("ab" + kBreak + "c\n", GetPositionAlignedText(&buffer, wxRichTextRange(0, 4)));
    EXPECT_EQ("b" + kBreak, GetPositionAlignedText(&buffer, wxRichTextRange(1, 2)));
    // Index k stands for position start + k, across the paragraph end.
    const wxString aligned = GetPositionAlignedText(&buffer, wxRichTextRange(3, 6));
    EXPECT_EQ("c\nde", aligned);
    EXPECT_EQ("ab" + kObject + "c\nde\n", GetTextWithPlaceholders(&buffer));
}

TEST_F(ContainerTextTest, SearchTextOffsetsMapBackToPositions)
{
    wxRichTextParagraph* paragraph = Paragraph();
    t.Text(paragraph, "ab");
    wxRichTextBox* box = TextBox(paragraph, {"xyz"});
    t.Text(paragraph, "c");
    TextParagraph("de");
    Ranges();

    const wxString text = GetNestedTextWithPlaceholders(&buffer);
    // The box's text follows behind the end mark of the paragraph that holds it: offsets 0 to 4
    // are the first paragraph, 5 to 7 are xyz, 8 is the end of the box's paragraph and 9 to 11 are
    // the second paragraph.
    EXPECT_EQ("ab" + kObject + "c" + kObject + "xyz" + kObject + "de" + kObject, text);

    const struct
    {
        long offset;
        wxRichTextParagraphLayoutBox* container;
        // A position means nothing without its container: offset 5 is position 0 in the box, while
        // offset 9 is position 5 in the buffer, where the four characters of the box's content
        // don't count.
        long position;
    } cases[] = {
        {0, &buffer, 0}, {3, &buffer, 3}, {5, box, 0}, {7, box, 2}, {9, &buffer, 5}, {10, &buffer, 6},
    };
    for (const auto& c : cases) {
        wxRichTextParagraphLayoutBox* container = nullptr;
        long position = -1;
        ASSERT_TRUE(FindPositionForTextOffset(&buffer, c.offset, container, position)) << c.offset;
        EXPECT_EQ(c.container, container) << c.offset;
        EXPECT_EQ(c.position, position) << c.offset;
    }
    wxRichTextParagraphLayoutBox* container = nullptr;
    long position = -1;
    EXPECT_FALSE(FindPositionForTextOffset(&buffer, long(text.length()), container, position));
    EXPECT_FALSE(FindPositionForTextOffset(&buffer, -1, container, position));
}

TEST_F(ContainerTextTest, BlankParagraphs)
{
    wxRichTextParagraph* spaces = TextParagraph(" \t ");
    wxRichTextParagraph* empty = Paragraph();
    wxRichTextParagraph* image = Paragraph();
    t.Image(image, "image");
    wxRichTextParagraph* text = TextParagraph(" x ");
    // An image has no characters, yet it keeps its paragraph from being blank.
    EXPECT_TRUE(IsBlankParagraph(spaces));
    EXPECT_TRUE(IsBlankParagraph(empty));
    EXPECT_FALSE(IsBlankParagraph(image));
    EXPECT_FALSE(IsBlankParagraph(text));
}

TEST_F(ContainerTextTest, WordsOfAParagraph)
{
    TextParagraph("skip");
    wxRichTextParagraph* paragraph = TextParagraph(wxString::FromUTF8("Hi, all\xE4\xB8\xAD\xE6\x96\x87 ok"));
    Ranges();
    // The paragraph before takes 0 to 4, so the ranges below must be buffer positions, not offsets
    // into this paragraph.
    ASSERT_EQ(5, paragraph->GetRange().GetStart());

    wxArrayString words;
    std::vector<wxRichTextRange> ranges;
    // "all" stops at the first ideograph, which comes along; the second is a word of its own.
    EXPECT_EQ(4, GetParagraphWords(paragraph, words, ranges));
    // The result can be less than the number of words stored. Five are listed, but "all" and the
    // ideograph right after it count as one, which gives 4, so the result is no bound for a loop
    // over words or ranges.
    EXPECT_EQ((std::vector<wxString>{"Hi", "all", wxString::FromUTF8("\xE4\xB8\xAD"),
                                     wxString::FromUTF8("\xE6\x96\x87"), "ok"}),
              std::vector<wxString>(words.begin(), words.end()));
    EXPECT_EQ((std::vector<std::pair<long, long>>{{5, 6}, {9, 11}, {12, 12}, {13, 13}, {15, 16}}),
              Pairs(ranges));
}

TEST_F(ContainerTextTest, WordAndSentenceRanges)
{
    const wxRichTextRange none(-1, -1);
    // A sentence keeps its end marks, also several in a row: Wait?! covers 0 to 5, and the blank
    // at 6 belongs to neither sentence. Text without an end mark still counts as one. A hyphen
    // stays inside a word, while the comma at 10 ends it.
    const struct
    {
        const char* text;
        bool words;
        wxRichTextRange limit;
        std::vector<std::pair<long, long>> expected;
    } cases[] = {
        {"Hi. Yes!", false, none, {{0, 2}, {4, 7}}},
        {"Wait?! No", false, none, {{0, 5}, {7, 8}}},
        {"a b", true, none, {{0, 0}, {2, 2}}},
        {"well-known, x", true, none, {{0, 9}, {12, 12}}},
        {"One. T", false, none, {{0, 3}, {5, 5}}},
        // The limit's end is left out.
        {"abc def", true, wxRichTextRange(1, 6), {{1, 2}, {4, 5}}},
        {"Hi. Yes!", false, wxRichTextRange(4, 6), {{4, 5}}},
    };
    for (const auto& c : cases) {
        SetUp();
        wxRichTextParagraph* paragraph = TextParagraph(c.text);
        Ranges();
        std::vector<wxRichTextRange> ranges;
        EXPECT_TRUE(GetParagraphTextRanges(ranges, paragraph, c.words, c.limit));
        EXPECT_EQ(c.expected, Pairs(ranges)) << c.text << (c.words ? " words" : " sentences");
    }
}

TEST_F(ContainerTextTest, SentencesAroundObjectsAndLineBreaks)
{
    wxRichTextParagraph* paragraph = Paragraph();
    ValueField(t, paragraph, "field", "F");
    // The field is at 0, Go at 1 and 2, the break at 3, a blank at 4 and on at 5 and 6. The break
    // ends a sentence although no end mark is there.
    t.Text(paragraph, wxString("Go" + kBreak + " on").utf8_string());
    Ranges();
    std::vector<wxRichTextRange> ranges;
    GetParagraphTextRanges(ranges, paragraph, false, wxRichTextRange(-1, -1));
    // The field before the sentence stays outside it; blanks after the break too.
    EXPECT_EQ((std::vector<std::pair<long, long>>{{1, 2}, {5, 6}}), Pairs(ranges));
}

TEST_F(ContainerTextTest, WordCountsLeaveOutExcludedStyles)
{
    const struct
    {
        const char* style;
        const char* text;
    } paragraphs[] = {
        {"Heading 1", "Not counted here"},
        {"Title", "Nor here"},
        {"title", "Counted words"},
        {"Normal", "three more words"},
    };
    for (const auto& p : paragraphs)
        TextParagraph(p.text)->GetAttributes().SetParagraphStyleName(p.style);
    wxRichTextParagraph* last = Paragraph();
    t.Text(last, "See ");
    TextBox(last, {"boxed text"});
    wxRichTextBuffer note;
    note.DeleteChildren();
    note.AddParagraph("noted");
    AddFootnote(last, note);
    Ranges();

    long characters = -1;
    // Case matters, so Title doesn't exclude title, while Heading* takes in Heading 1. The words
    // left are 2 and 3, then 1 for See and 2 in the box, which makes 8.
    EXPECT_EQ(8, CountContainerWords(&buffer, "Heading*, Title", characters, wxRichTextRange(-1, -1), false));
    // "Counted words", "three more words", "See " and the box's "boxed text\n"; walked paragraphs get no
    // break of their own.
    EXPECT_EQ(13 + 16 + 15, characters);
    // The bar separates patterns just as the comma does. The note brings one word and seven
    // characters: a blank, noted and a break. Each call sets characters anew, whereas CountWords
    // adds to its total.
    EXPECT_EQ(9, CountContainerWords(&buffer, "Heading*|Title", characters, wxRichTextRange(-1, -1), true));
    EXPECT_EQ(13 + 16 + 15 + 7, characters);
    EXPECT_EQ(13, CountContainerWords(&buffer, "", characters, wxRichTextRange(-1, -1), false));
    // Only the first paragraph.
    EXPECT_EQ(3, CountContainerWords(&buffer, "", characters, wxRichTextRange(0, 16), false));
}

} // namespace
