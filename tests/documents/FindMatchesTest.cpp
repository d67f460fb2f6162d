// Every match of the criteria in a small section, with its place: the main text, a table cell, a text
// box and a note each count, by text, whole words, case, expressions with groups and tokens, by
// formatting and by object, inside a selection, and with an exception that keeps a match out.
#include "DocumentTestSupport.h"
#include "documents/PresetApplication.h"
#include "documents/ProjectSearch.h"
#include "documents/qbRichTextScrap.h"
#include "project/qbProject.h"
#include "richtextutils/SpecialObjectFixtures.h"
#include "richtextutils/wxRichTextAdvancedFindPreset.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace {

using Preset = wxRichTextAdvancedFindPreset;

// A kind whose objects hold text, as notes do (no bitmap: this runs without a display).
class ContentTemplate : public quobe::test::TestObjectTemplate
{
public:
    // The name must be the one SetUp gives the note through SetTemplateName: that is how the
    // note's field is tied to this kind, whose HasContent answers true for every object.
    ContentTemplate() : TestObjectTemplate(wxS("footnote"), false) {}
    bool HasContent(wxRichTextObject*) const override { return true; }
    wxRichTextSpecialObjectTemplate* Clone() const override { return new ContentTemplate(*this); }
};

// The section:
//   0 "The cat sat on the Cathedral mat."
//   1 "A bold cat, a Red cat." ("bold cat" bold in Georgia 14 pt, "Red" red, "cat" of "Red cat" styled "Animal")
//   2 "See the picture " + picture
//   3 "Notes " + a note "the cat in a note"
//   4 a table of one cell "cat in a cell"
//   5 a text box "box cat"
class FindMatchesTest : public testing::Test
{
protected:
    // Children are added strictly in the order listed above the class, since Paragraph(n) looks
    // them up by index and the expected strings name them p0 to p5. The table and the text box
    // come last and in that order, which makes them box 1 and box 2; the main text is box 0.
    void SetUp() override
    {
        m_registry.Add(new ContentTemplate);
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_registry);
        m_buffer.AddParagraph(wxS("The cat sat on the Cathedral mat."));
        m_buffer.AddParagraph(wxS("A bold cat, a Red cat."));
        // Ranges are worked out here once already because the next line reads where the second
        // paragraph starts. The first paragraph has 33 characters and its end takes one position
        // more, so the second starts at 34.
        m_buffer.UpdateRanges();
        const long second = Paragraph(1)->GetRange().GetStart();
        wxRichTextAttr bold;
        bold.SetFontWeight(wxFONTWEIGHT_BOLD);
        bold.SetFontFaceName(wxS("Georgia"));
        bold.SetFontSize(14);
        // Both ends of a wxRichTextRange count as inside it, so 2 to 9 covers the eight characters
        // of "bold cat", 14 to 16 "Red" and 18 to 20 the last "cat". The formatting tests expect
        // exactly these lengths.
        m_buffer.SetStyle(wxRichTextRange(second + 2, second + 9), bold);
        wxRichTextAttr red;
        red.SetTextColour(*wxRED);
        m_buffer.SetStyle(wxRichTextRange(second + 14, second + 16), red);
        wxRichTextAttr animal;
        animal.SetCharacterStyleName(wxS("Animal"));
        m_buffer.SetStyle(wxRichTextRange(second + 18, second + 20), animal);

        m_buffer.AddParagraph(wxS("See the picture "));
        auto* picture = new wxRichTextImage(Paragraph(2));
        Paragraph(2)->AppendChild(picture);

        m_buffer.AddParagraph(wxS("Notes "));
        // The note's text reaches the field in two steps: info's content is put into special, then
        // special is stored in the field. The content has to be complete before the first step and
        // special before the second.
        auto* note = new wxRichTextField(wxS("quobe-test-unregistered"), Paragraph(3));
        Paragraph(3)->AppendChild(note);
        wxRichTextSpecialObject special;
        special.SetTemplateName(wxS("footnote"));
        wxRichTextBufferObjectInfo info;
        info.GetContent().AddParagraph(wxS("the cat in a note"));
        info.GetContent().UpdateRanges();
        StoreSpecialObjectContent(info, special);
        special.StoreInObject(note, true);

        // An empty paragraph to hold the table, which is an object inside a paragraph and not a
        // paragraph of its own. The text box further down gets one in the same way.
        m_buffer.AddParagraph(wxEmptyString);
        auto* table = new wxRichTextTable(Paragraph(4));
        table->CreateTable(1, 1);
        // Clears whatever paragraph CreateTable put into the cell, so that "cat in a cell" is the
        // cell's first text and its match starts at 0.
        table->GetCell(0, 0)->DeleteChildren();
        table->GetCell(0, 0)->AddParagraph(wxS("cat in a cell"));
        Paragraph(4)->AppendChild(table);

        m_buffer.AddParagraph(wxEmptyString);
        auto* box = new wxRichTextBox(Paragraph(5));
        box->AddParagraph(wxS("box cat"));
        Paragraph(5)->AppendChild(box);
        // The objects added since the last update have no proper positions until this runs.
        // Start() and every expected offset rest on it, so anything added to the buffer later
        // needs another UpdateRanges.
        m_buffer.UpdateRanges();
    }
    // SetCurrent keeps a pointer for the whole program, while the registry is a member of this
    // fixture and is destroyed with it. Without the reset the next test would start with a
    // dangling pointer.
    void TearDown() override { wxRichTextSpecialObjectTemplates::SetCurrent(nullptr); }

    wxRichTextParagraph* Paragraph(size_t index)
    {
        // Null when the child is not a paragraph. Start() uses the result unchecked, so it may be
        // asked only for main text paragraphs that exist, and only once ranges are up to date.
        return wxDynamicCast(m_buffer.GetChild(index), wxRichTextParagraph);
    }
    long Start(size_t paragraph) { return Paragraph(paragraph)->GetRange().GetStart(); }

    // Each match as "box/object:start+length=text", the start counted from its paragraph in the
    // main text for readability.
    std::string Matches(Preset& preset, const wxRichTextRange* within = nullptr,
                        const qbFindExceptionTest& skip = {})
    {
        // Prepares the preset before it is used, so callers can hand over one that has only had
        // its criteria set, and can use the same one again after changing the text.
        EXPECT_TRUE(preset.UpdateFlags(false));
        std::vector<qbFindMatch> matches;
        CollectMatches(&m_buffer, preset, matches, within, skip);
        std::string out;
        for (const qbFindMatch& match : matches) {
            long start = match.start;
            if (match.box == 0 && !match.InNote()) {
                // Goes through the paragraphs from the last to the first and stops at the first
                // that begins at or before the match, which is the one holding it. A match at 52
                // passes over p5 to p2, stops at p1, which starts at 34, and is written as p1:18.
                for (size_t p = m_buffer.GetChildCount(); p-- > 0;) {
                    if (Start(p) <= start) {
                        out += "p" + std::to_string(p) + ":";
                        start -= Start(p);
                        break;
                    }
                }
            } else {
                // Starts in a note or a box are already counted from the beginning of that note or
                // box, so they are written as they are. The note is told apart by InNote() because
                // its box can be 0, as it is for the main text.
                out += match.InNote() ? "note" + std::to_string(match.object) + ":"
                                      : "box" + std::to_string(match.box) + ":";
            }
            out += std::to_string(start) + "+" + std::to_string(match.length) + "=" +
                   std::string(match.text.ToUTF8()) + " ";
        }
        return out;
    }

    wxRichTextSpecialObjectTemplates m_registry;
    wxRichTextBuffer m_buffer;
};

// Builds a preset from its text first and then lets the caller add criteria to it. It does not
// call UpdateFlags: a test that doesn't go through Matches has to do so itself before searching.
Preset Text(const char* text, std::function<void(Preset&)> more = nullptr)
{
    Preset preset;
    preset.SetSearchText(wxString::FromUTF8(text));
    if (more)
        more(preset);
    return preset;
}

// The expected strings also fix the order: the main text first, then the note, then the boxes by
// number. Plain "cat" is found inside "Cathedral" at 19; whole words drop just that one of the
// seven. In the expression case, matching case is what keeps "the Cathedral" from giving "the
// Cat".
TEST_F(FindMatchesTest, TextCriteriaFindEveryMatchWithItsPlace)
{
    struct Case
    {
        const char* name;
        Preset preset;
        const char* expected;
    };
    Case cases[] = {
        {"plain, case aside",
         Text("cat"),
         "p0:4+3=cat p0:19+3=Cat p1:7+3=cat p1:18+3=cat note0:4+3=cat box1:0+3=cat box2:4+3=cat "},
        {"case", Text("Cat", [](Preset& p) { p.SetMatchCase(true); }), "p0:19+3=Cat "},
        {"whole words",
         Text("cat", [](Preset& p) { p.SetMatchWholeWord(true); }),
         "p0:4+3=cat p1:7+3=cat p1:18+3=cat note0:4+3=cat box1:0+3=cat box2:4+3=cat "},
        {"expression with a group",
         Text("(\\w+) cat", [](Preset& p) {
             p.SetMatchRegEx(true);
             p.SetMatchCase(true);
         }),
         "p0:0+7=The cat p1:2+8=bold cat p1:14+7=Red cat note0:0+7=the cat box2:0+7=box cat "},
        {"nothing there", Text("dog"), ""},
    };
    // Not const, because Matches takes the preset by reference and updates it.
    for (Case& c : cases)
        EXPECT_EQ(c.expected, Matches(c.preset)) << c.name;
}

// Capture 0 is the whole match and the groups follow from 1. Each search goes on after the end of
// the last match, so "The cat" at 0 is followed by "the Cat" at 15, then by "bold cat" and "Red
// cat" in the second paragraph.
TEST_F(FindMatchesTest, TheCapturesOfEachMatchAreKeptForItsReplacement)
{
    Preset preset = Text("(\\w+) (cat)", [](Preset& p) { p.SetMatchRegEx(true); });
    ASSERT_TRUE(preset.UpdateFlags(false));
    std::vector<qbFindMatch> matches;
    CollectMatches(&m_buffer, preset, matches);
    ASSERT_GE(matches.size(), 3u);
    EXPECT_EQ(wxS("The cat"), matches[0].captures[0]);
    EXPECT_EQ(wxS("The"), matches[0].captures[1]);
    EXPECT_EQ(wxS("cat"), matches[0].captures[2]);
    EXPECT_EQ(wxS("the Cat"), matches[1].captures[0]) << "case aside, the start of \"Cathedral\"";
    EXPECT_EQ(wxS("bold"), matches[2].captures[1]);
    EXPECT_EQ(wxS("Red"), matches[3].captures[1]);
}

// A match's snippet: up to thirty characters either side, "..." where the paragraph goes on, objects
// left out and line breaks shown as spaces.
TEST(FindMatchSnippet, TheTextAroundAMatchIsShownWithoutItsObjects)
{
    struct Case
    {
        std::string paragraph;
        std::string snippet;
    };
    // Forty letters are more than a snippet shows on one side. In the second case substr(11)
    // leaves 29 of them, and with the space before "cat" that makes the thirty; after the match it
    // is the space and 29 letters again. Dots appear just on the sides where letters were cut.
    const std::string a(40, 'a');
    const std::string b(40, 'b');
    const Case cases[] = {
        {"a cat", "a cat"},
        // Thirty before the match and thirty after it, the space either side counted.
        {a + " cat " + b, "..." + a.substr(11) + " cat " + b.substr(0, 29) + "..."},
        {"cat " + b, "cat " + b.substr(0, 29) + "..."},
        {a + " cat", "..." + a.substr(11) + " cat"},
        {"before\ncat\uFFFC after", "before cat after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paragraph);
        wxRichTextBuffer buffer;
        buffer.AddParagraph(wxString::FromUTF8(c.paragraph.c_str()));
        buffer.UpdateRanges();
        Preset preset;
        preset.SetSearchText(wxS("cat"));
        ASSERT_TRUE(preset.UpdateFlags(false));
        std::vector<qbFindMatch> matches;
        CollectMatches(&buffer, preset, matches);
        // Each paragraph holds "cat" once, so the first match is the one whose snippet is being
        // compared.
        ASSERT_EQ(1u, matches.size());
        EXPECT_EQ(wxString::FromUTF8(c.snippet.c_str()), matches[0].snippet);
        EXPECT_EQ(wxS("cat"), matches[0].text);
    }
}

// A list of matches grows by moving them: every field goes with the match, none stays behind.
TEST(FindMatchMove, AMovedMatchTakesEveryFieldAndLeavesAnEmptyOne)
{
    // Each field gets a value of its own, so that one forgotten or mixed up in a move shows up
    // when it is compared with the copy.
    qbFindMatch match;
    match.documentId = 7;
    match.documentTitle = wxS("Chapter");
    match.unit = 2;
    match.object = 3;
    match.box = 1;
    match.start = 40;
    match.length = 5;
    match.text = wxS("whale");
    match.snippet = wxS("the whale sang");
    match.captures.Add(wxS("whale"));
    match.captures.Add(wxS("ale"));
    // Taken before any move, as match itself no longer holds the values when they are compared at
    // the end.
    const qbFindMatch copy(match);
    qbFindMatch target;
    // The target is not empty when it is assigned to. Its old text and captures must be gone
    // afterwards, neither added to the new ones nor swapped back into match, which the loop below
    // expects to be empty.
    target.text = wxS("earlier");
    target.captures.Add(wxS("earlier"));
    target = std::move(match);
    qbFindMatch moved(std::move(target));
    // Reading moved-from matches is intended here: being empty afterwards is part of what
    // qbFindMatch promises. A plain member-by-member move would leave the number 7 in documentId,
    // where -1 is expected.
    for (const qbFindMatch* left : {&match, &target}) {
        EXPECT_EQ(-1, left->documentId);
        EXPECT_TRUE(left->text.empty() && left->snippet.empty() && left->documentTitle.empty());
        EXPECT_TRUE(left->captures.empty());
    }
    EXPECT_EQ(copy.documentId, moved.documentId);
    EXPECT_EQ(copy.documentTitle, moved.documentTitle);
    EXPECT_EQ(copy.unit, moved.unit);
    EXPECT_EQ(copy.object, moved.object);
    EXPECT_EQ(copy.box, moved.box);
    EXPECT_EQ(copy.start, moved.start);
    EXPECT_EQ(copy.length, moved.length);
    EXPECT_EQ(copy.text, moved.text);
    EXPECT_EQ(copy.snippet, moved.snippet);
    EXPECT_EQ(copy.captures, moved.captures);
}

// The group in "(cat" is never closed. UpdateFlags is the place where this is reported: it returns
// false and GetRegEx gives null, so a caller must look at its result before searching.
TEST_F(FindMatchesTest, AnExpressionThatDoesNotCompileIsRefusedNotSearched)
{
    Preset preset = Text("(cat", [](Preset& p) { p.SetMatchRegEx(true); });
    // wxWidgets logs an error when an expression does not compile. This silences the log until the
    // end of the test, so it has to be in place before UpdateFlags.
    wxLogNull quiet;
    EXPECT_FALSE(preset.UpdateFlags(false));
    EXPECT_EQ(nullptr, preset.GetRegEx());
}

// With no text to look for, a match is the whole stretch that has the formatting: bold, font and
// size were set together and give the same eight characters. With text as well, both must hold, so
// of the seven "cat"s just the one inside "bold cat" is left.
TEST_F(FindMatchesTest, FormattingCriteriaFindTheRunsThatHaveIt)
{
    struct Case
    {
        const char* name;
        std::function<void(Preset&)> set;
        const char* expected;
    };
    const Case cases[] = {
        {"bold",
         [](Preset& p) {
             p.SetFlags(Preset::FindAllCharacterAttributes);
             p.GetSearchCharacterAttributes().SetFontWeight(wxFONTWEIGHT_BOLD);
         },
         "p1:2+8=bold cat "},
        {"font",
         [](Preset& p) {
             p.SetFlags(Preset::FindAllCharacterAttributes);
             p.GetSearchCharacterAttributes().SetFontFaceName(wxS("Georgia"));
         },
         "p1:2+8=bold cat "},
        {"size",
         [](Preset& p) {
             p.SetFlags(Preset::FindAllCharacterAttributes);
             p.GetSearchCharacterAttributes().SetFontSize(14);
         },
         "p1:2+8=bold cat "},
        {"colour",
         [](Preset& p) {
             p.SetFlags(Preset::FindAllCharacterAttributes);
             // The match is the three letters of "Red"; the space after it in the expected string
             // is the one Matches writes after each match.
             p.GetSearchCharacterAttributes().SetTextColour(*wxRED);
         },
         "p1:14+3=Red "},
        {"character style",
         [](Preset& p) {
             p.SetFlags(Preset::FindCharacterStyle);
             p.SetSearchCharacterStyle(wxS("Animal"));
         },
         "p1:18+3=cat "},
        {"text and bold together",
         [](Preset& p) {
             p.SetSearchText(wxS("cat"));
             p.SetFlags(Preset::FindAllCharacterAttributes);
             p.GetSearchCharacterAttributes().SetFontWeight(wxFONTWEIGHT_BOLD);
         },
         "p1:7+3=cat "},
    };
    for (const Case& c : cases) {
        // A new preset for each case, so that flags and attributes set by one case do not narrow
        // the next.
        Preset preset;
        c.set(preset);
        EXPECT_EQ(c.expected, Matches(preset)) << c.name;
    }
}

TEST_F(FindMatchesTest, ObjectCriteriaFindPicturesAndNotes)
{
    Preset picture;
    picture.SetFlags(Preset::FindObjects);
    picture.SetObjectFlags(Preset::ObjectImage);
    const std::string pictures = Matches(picture);
    // "See the picture " is 16 characters long, so the picture stands at 16 and takes one
    // position. The check looks for the place alone and leaves open what text an object's match
    // carries.
    EXPECT_NE(std::string::npos, pictures.find("p2:16+1=")) << pictures;

    Preset bookmark;
    bookmark.SetFlags(Preset::FindBookmark);
    bookmark.GetProperties().SetProperty(wxS("bookmark-name"), wxS("intro"));
    EXPECT_EQ("", Matches(bookmark)) << "no bookmark yet";
    wxRichTextAttr id;
    // The preset asks for a bookmark name, and what answers it is an "Id" property of the same
    // value on an object, here the first run of text in the first paragraph. The same search found
    // nothing a moment before, so the match can come from this property alone.
    Paragraph(0)->GetChild(0)->GetProperties().SetProperty(wxS("Id"), wxS("intro"));
    EXPECT_NE(std::string::npos, Matches(bookmark).find("p0:0+")) << Matches(bookmark);
}

// With a selection given, a match must lie wholly inside it, and the note and the boxes outside it
// give nothing.
TEST_F(FindMatchesTest, TheSelectionLimitsTheMatchesToItsOwnText)
{
    Preset preset = Text("cat");
    // Reaches from 0 to 12 of the second paragraph: the "cat" at 7 to 9 is inside, the one at 18
    // is beyond the end.
    const wxRichTextRange secondParagraph(Start(1), Start(1) + 12);
    EXPECT_EQ("p1:7+3=cat ", Matches(preset, &secondParagraph));
    // Starts at 5, in the middle of the "cat" at 4 to 6, which is therefore left out. "Cat" at 19
    // to 21 lies inside the range.
    const wxRichTextRange cutThrough(Start(0) + 5, Start(0) + 30);
    EXPECT_EQ("p0:19+3=Cat ", Matches(preset, &cutThrough)) << "a match the selection cuts is not in it";
}

TEST_F(FindMatchesTest, AnExceptionKeepsItsMatchesOut)
{
    Preset preset = Text("cat");
    // As a library's exception "Cathedral" would: the match inside that word is left alone.
    const qbFindExceptionTest skip = [](const wxString& paragraph, const wxString& found) {
        // True means the match is dropped. The test is given the paragraph's text and the text
        // found, and both comparisons mind case, so "cat" at 4 in the same paragraph stays and the
        // expected list lacks only p0:19.
        return paragraph.Contains(wxS("Cathedral")) && found == wxS("Cat");
    };
    EXPECT_EQ("p0:4+3=cat p1:7+3=cat p1:18+3=cat note0:4+3=cat box1:0+3=cat box2:4+3=cat ",
              Matches(preset, nullptr, skip));
}

// The number after the preset is the box to start in and the next one the position inside it; the
// last argument says whether to go round to the start once the boxes run out.
TEST_F(FindMatchesTest, FindNextGoesOnFromThePlaceAndWrapsToTheStart)
{
    Preset preset = Text("cat");
    ASSERT_TRUE(preset.UpdateFlags(false));
    qbFindMatch match;
    // Position 5 is already past the start of the "cat" at 4, so the next match is the one at 19.
    ASSERT_TRUE(FindNextInContainer(&m_buffer, preset, 0, Start(0) + 5, match, false));
    EXPECT_EQ(Start(0) + 19, match.start);
    // Position 19 is past the start of the main text's last "cat" at 18. The search moves on to
    // box 1 and does not stop at the note, although the note stands before the table.
    ASSERT_TRUE(FindNextInContainer(&m_buffer, preset, 0, Start(1) + 19, match, false));
    EXPECT_EQ(1, match.box) << "after the main text's last match, the table cell";
    // In "box cat" the match starts at 4, so from 5 in the last box nothing is left. Without
    // wrapping that is a failure; with it, the next call comes back to the very first match.
    ASSERT_TRUE(FindNextInContainer(&m_buffer, preset, 2, 5, match, false) == false);
    ASSERT_TRUE(FindNextInContainer(&m_buffer, preset, 2, 5, match, true));
    EXPECT_EQ(0, match.box);
    EXPECT_EQ(Start(0) + 4, match.start);
    // Box numbers end at 2 in this section: the text box is there, and asking for a third gives
    // null.
    EXPECT_EQ(m_buffer.GetChildCount() > 0, TextBoxAt(&m_buffer, 2) != nullptr);
    EXPECT_EQ(nullptr, TextBoxAt(&m_buffer, 3));
}

// A stored section searched as the project-wide search does: box by box from a place, and all of it.
TEST(DocumentFindTest, TheDocumentsFindGoesBoxByBoxAndFindAllNamesTheDocument)
{
    qbProject project;
    qbRichTextScrap document(wxS("Chapter"));
    document.SetProject(&project);
    wxRichTextBuffer buffer;
    buffer.AddParagraph(wxS("A cat and a cat."));
    buffer.AddParagraph(wxEmptyString);
    auto* paragraph = wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph);
    auto* box = new wxRichTextBox(paragraph);
    box->AddParagraph(wxS("box cat"));
    paragraph->AppendChild(box);
    buffer.UpdateRanges();
    ASSERT_TRUE(document.StoreFromBuffer(buffer));
    // The text was stored straight from a buffer and there is no saved file to read it from, so
    // the content is marked as loaded by hand.
    document.SetLoaded(true);

    Preset preset = Text("cat");
    ASSERT_TRUE(preset.UpdateFlags(false));
    // Goes in and comes out: FindNext starts in this box and sets it to the box where it found
    // something, which is why the calls below have to stay in this order.
    int boxIndex = 0;
    long length = 0;
    // In "A cat and a cat." the matches start at 2 and 12. Searching from 0 gives 2, from 3 gives
    // 12, and from 13 nothing is left in the main text, so the search goes on to "box cat", where
    // the match is at 4.
    EXPECT_EQ(2, document.FindNext(0, -1, 0, preset, boxIndex, length));
    EXPECT_EQ(3, length);
    EXPECT_EQ(12, document.FindNext(0, -1, 3, preset, boxIndex, length));
    EXPECT_EQ(0, boxIndex);
    EXPECT_EQ(4, document.FindNext(0, -1, 13, preset, boxIndex, length)) << "on into the text box";
    EXPECT_EQ(1, boxIndex);
    // boxIndex is 1 from the call before, so this searches the text box from 5, past its only
    // match. The result is -1, and boxIndex stays at the last box.
    EXPECT_EQ(-1, document.FindNext(0, -1, 5, preset, boxIndex, length));
    EXPECT_EQ(1, boxIndex) << "the last box searched";

    std::vector<qbFindMatch> matches;
    int calls = 0;
    EXPECT_TRUE(FindAllInDocuments({&document}, preset, matches, [&](size_t, size_t) { return ++calls > 0; }));
    ASSERT_EQ(3u, matches.size());
    EXPECT_EQ(document.GetId(), matches[2].documentId);
    EXPECT_EQ(wxS("Chapter"), matches[2].documentTitle);
    EXPECT_EQ(wxS("box cat"), matches[2].snippet);
    // Stopped by its progress, a search keeps what it found and says so.
    matches.clear();
    // The same document is listed twice and the progress asks to stop once one is done, so there
    // are three matches and not six.
    EXPECT_FALSE(FindAllInDocuments({&document, &document}, preset, matches,
                                    [](size_t done, size_t) { return done < 1; }));
    EXPECT_EQ(3u, matches.size());
    document.SetProject(nullptr);
}

// Every field of every match, one line each, in the order found.
std::string Listed(const std::vector<qbFindMatch>& matches)
{
    std::string out;
    for (const qbFindMatch& m : matches) {
        // A line reads like "7 Chapter 3 u0 o0 b0 15+3 [cat] [snippet] (cat)", with the captures
        // last. The tests below search for pieces such as " b2 " or a whole snippet in its
        // brackets, so a change to this layout must be carried over to them.
        out += std::to_string(m.documentId) + " " + std::string(m.documentTitle.ToUTF8()) + " u" +
               std::to_string(m.unit) + " o" + std::to_string(m.object) + " b" + std::to_string(m.box) + " " +
               std::to_string(m.start) + "+" + std::to_string(m.length) + " [" + std::string(m.text.ToUTF8()) +
               "] [" + std::string(m.snippet.ToUTF8()) + "]";
        for (const wxString& capture : m.captures)
            out += " (" + std::string(capture.ToUTF8()) + ")";
        out += "\n";
    }
    return out;
}

// Each section searched on its own, one after the other, as the search did before it read ahead:
// read if need be, searched where its text lives now, let go of again if it was read for this.
std::string SearchedOneByOne(const std::vector<qbRichTextScrap*>& documents, Preset& preset)
{
    std::vector<qbFindMatch> matches;
    for (qbRichTextScrap* document : documents) {
        const bool wasLoaded = document->IsLoaded();
        // A section that cannot be read is passed over, and the search goes on with the next one.
        if (!wasLoaded && (!document->LoadContent() || !document->IsLoaded()))
            continue;
        wxRichTextBuffer buffer;
        // CollectMatches adds to the end of the list and knows nothing of documents. Remembering
        // the size lets the loop below put the id and title on this section's matches alone.
        const size_t first = matches.size();
        CollectMatches(document->GetTextUnit(buffer, 0, -1, false), preset, matches);
        for (size_t m = first; m < matches.size(); ++m) {
            matches[m].documentId = document->GetId();
            matches[m].documentTitle = document->GetTitle();
        }
        // A section that was open before, or that has changes, stays loaded; just those read for
        // this search are let go of.
        if (!wasLoaded && !document->IsModified())
            document->UnloadContent();
    }
    return Listed(matches);
}

// Chapter n: its own text, a note, a table cell and a text box, each with a cat or two.
void FillChapter(wxRichTextBuffer& buffer, int n)
{
    // Two whole words and "catfish" between them, so the two presets of SearchedFor give different
    // lists for this paragraph: two matches for whole words, three for the expression.
    buffer.AddParagraph(wxString::Format(wxS("Chapter %d: the cat sat with the catfish and a cat."), n));
    buffer.AddParagraph(wxS("A note here "));
    quobe::test::AppendStoredNote(wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph),
            wxString::Format(wxS("the cat of note %d"), n));
    buffer.AddParagraph(wxEmptyString);
    // The table and the text box share this paragraph, the table first, so in every chapter the
    // cell is box 1 and the text box is box 2.
    auto* paragraph = wxDynamicCast(buffer.GetChild(2), wxRichTextParagraph);
    auto* table = new wxRichTextTable(paragraph);
    table->CreateTable(1, 1);
    table->GetCell(0, 0)->DeleteChildren();
    table->GetCell(0, 0)->AddParagraph(wxString::Format(wxS("cell cat %d"), n));
    paragraph->AppendChild(table);
    auto* box = new wxRichTextBox(paragraph);
    box->AddParagraph(wxS("box cat"));
    paragraph->AppendChild(box);
    // From none to three more paragraphs, with two cats each: chapter 4 gets none, chapter 7
    // three. Neighbouring chapters thus differ in length and in number of matches, and one taken
    // for another would show.
    for (int p = 0; p < n % 4; ++p)
        buffer.AddParagraph(wxString::Format(wxS("More of %d, with a cat at its end cat"), p));
    buffer.UpdateRanges();
}

// The tests pick out sections 3, 4 and 5 by index, so besides being more than the search reads
// ahead, this must stay above 5.
const int kChapters = 20;

// Whole words, and an expression with groups (its sub-matches are listed).
std::vector<Preset> SearchedFor()
{
    std::vector<Preset> presets;
    presets.push_back(Text("cat", [](Preset& p) { p.SetMatchWholeWord(true); }));
    // \m holds the match to the start of a word. For "catfish" the captures are "catfish", "c" and
    // "tfish", all of which Listed writes out.
    presets.push_back(Text("\\m(c)a(t[a-z]*)", [](Preset& p) { p.SetMatchRegEx(true); }));
    // Done here because the tests using these presets call the search directly and not through
    // Matches.
    for (Preset& preset : presets)
        EXPECT_TRUE(preset.UpdateFlags(false));
    return presets;
}

// A book of more sections than the search reads ahead, its sections loaded, one of them damaged:
// the matches are those of each section searched on its own, in book order, the damaged one giving
// what it still holds and the others all theirs.
class FindAllSectionsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_registry.Add(new ContentTemplate);
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_registry);
        for (int n = 0; n < kChapters; ++n) {
            // Each section is allocated on its own, so the plain pointers in m_documents stay good
            // while m_sections grows.
            m_sections.push_back(std::make_unique<qbRichTextScrap>(wxString::Format(wxS("Chapter %d"), n)));
            qbRichTextScrap& section = *m_sections.back();
            section.SetProject(&m_project);
            wxRichTextBuffer buffer;
            FillChapter(buffer, n);
            ASSERT_TRUE(section.StoreFromBuffer(buffer));
            section.SetLoaded(true);
            m_documents.push_back(&section);
        }
        wxRichTextBinaryStorage& damaged = m_sections[4]->GetContent();
        // A copy is taken first because SetBytes writes to the same storage that GetData points
        // into. The first two thirds are then put back: of 900 bytes, 600 remain and the end is
        // missing.
        const std::vector<unsigned char> bytes(damaged.GetData(), damaged.GetData() + damaged.GetLength());
        damaged.SetBytes(bytes.data(), bytes.size() * 2 / 3);
    }
    void TearDown() override
    {
        for (auto& section : m_sections)
            section->SetProject(nullptr);
        wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
    }

    wxRichTextSpecialObjectTemplates m_registry;
    qbProject m_project;
    // Owns the sections, while m_documents only points to them in book order. Members are
    // destroyed in reverse order, so the sections go before the project declared above them.
    std::vector<std::unique_ptr<qbRichTextScrap>> m_sections;
    std::vector<qbRichTextScrap*> m_documents;
};

TEST_F(FindAllSectionsTest, TheMatchesAreEachSectionsOwnInBookOrder)
{
    // The loop keeps the returned list alive until it ends, so referring to presets inside it is
    // fine.
    for (Preset& preset : SearchedFor()) {
        SCOPED_TRACE(std::string(preset.GetSearchText().ToUTF8()));
        const std::string expected = SearchedOneByOne(m_documents, preset);
        EXPECT_NE(std::string::npos, expected.find(" o0 b0 ")) << "a note's match";
        EXPECT_NE(std::string::npos, expected.find(" b2 ")) << "a text box's match";
        // The space after the number matters: it is found after the title in a listed line, while
        // the chapter's own text has "Chapter 4:" with a colon.
        EXPECT_NE(std::string::npos, expected.find("Chapter 4 ")) << "the damaged section still has some";
        // The expected list is made once and every round must give it again, so a result that
        // changes from one run to the next fails too.
        for (int round = 0; round < 10; ++round) {
            std::vector<qbFindMatch> matches;
            ASSERT_TRUE(FindAllInDocuments(m_documents, preset, matches));
            ASSERT_EQ(expected, Listed(matches)) << "round " << round;
        }
    }
}

// What the search reads is the section as it is when its turn comes: one stored anew, or one whose
// loaded text was changed, while the search was at an earlier section (the progress lets the
// window work) is searched as it is then, not from the bytes read ahead.
TEST_F(FindAllSectionsTest, ASectionChangedWhileTheSearchRunsIsSearchedAsItIsThen)
{
    // Copied, not referred to, since the list it comes from is gone at the end of this statement.
    Preset preset = SearchedFor().front();
    std::vector<qbFindMatch> matches;
    ASSERT_TRUE(FindAllInDocuments(m_documents, preset, matches, [&](size_t done, size_t) {
        // True once, when the first section is done and sections 3 and 5 are still to come.
        // Section 3 has its stored bytes replaced; section 5 is loaded and gets a paragraph in its
        // working buffer without being stored.
        if (done == 1) {
            wxRichTextBuffer text;
            text.AddParagraph(wxS("Stored anew: one cat only."));
            text.UpdateRanges();
            m_sections[3]->StoreFromBuffer(text);
            m_sections[5]->LoadBuffer(false);
            m_sections[5]->GetWorkingBuffer().AddParagraph(wxS("A cat in the loaded text."));
            m_sections[5]->GetWorkingBuffer().UpdateRanges();
        }
        return true;
    }));
    const std::string listed = Listed(matches);
    // Unlike in the other tests, the comparison is made after the search, because the sections
    // change while it runs and the list must match what they hold now.
    EXPECT_EQ(SearchedOneByOne(m_documents, preset), listed);
    EXPECT_NE(std::string::npos, listed.find("[Stored anew: one cat only.]"));
    EXPECT_NE(std::string::npos, listed.find("[A cat in the loaded text.]"));
    // With the colon this can come only from a snippet of the chapter's old first paragraph. The
    // title "Chapter 3" is still in the list, followed by a space.
    EXPECT_EQ(std::string::npos, listed.find("Chapter 3:")) << "the bytes read ahead were not searched";
}

// Sections stored in a project file and not open: read for the search and let go of afterwards,
// also those read ahead of a search stopped part-way.
class FindAllStoredSectionsTest : public quobe::test::DocumentProjectTest
{
protected:
    void SetUp() override
    {
        DocumentProjectTest::SetUp();
        m_registry.Add(new ContentTemplate);
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_registry);
        const wxString path = m_dir.File("Book.quobe");
        {
            // The project is written, closed and opened again below, so that the sections come
            // from the file and not from what this block left in memory.
            std::unique_ptr<qbProject> project = Create(path);
            for (int n = 0; n < kChapters; ++n) {
                auto* section = wxDynamicCast(Add(*project, project->GetScrapsFolder(), "text-document",
                                                  wxString::Format(wxS("Chapter %d"), n)),
                                              qbRichTextScrap);
                ASSERT_NE(nullptr, section);
                wxRichTextBuffer buffer;
                FillChapter(buffer, n);
                section->StoreFromBuffer(buffer);
                section->SetModified(true);
            }
            project->SetModified(true);
            ASSERT_TRUE(project->Save(0));
            Close(project);
        }
        m_project = Open(path);
        ASSERT_NE(nullptr, m_project);
        // The order of this list is the order of the search. The pointers are to items of
        // m_project and must not be used once it is closed.
        m_documents = RichTextDocumentsUnder({m_project->GetProjectRoot()});
        ASSERT_EQ(static_cast<size_t>(kChapters), m_documents.size());
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion stopped SetUp early, and then there may be no
        // project to close. The rest undoes SetUp in reverse, the base class last.
        if (m_project)
            Close(m_project);
        wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
        DocumentProjectTest::TearDown();
    }

    size_t LoadedCount() const
    {
        size_t loaded = 0;
        for (qbRichTextScrap* document : m_documents)
            loaded += document->IsLoaded() ? 1 : 0;
        return loaded;
    }

    wxRichTextSpecialObjectTemplates m_registry;
    std::unique_ptr<qbProject> m_project;
    std::vector<qbRichTextScrap*> m_documents;
};

TEST_F(FindAllStoredSectionsTest, SectionsReadForTheSearchAreLetGoOfAfterItEvenWhenStopped)
{
    for (Preset& preset : SearchedFor()) {
        SCOPED_TRACE(std::string(preset.GetSearchText().ToUTF8()));
        const std::string expected = SearchedOneByOne(m_documents, preset);
        // The search one by one has just read every section. This makes sure it let go of them
        // all, so that the count after FindAllInDocuments speaks for that search alone.
        ASSERT_EQ(0u, LoadedCount());
        std::vector<qbFindMatch> matches;
        ASSERT_TRUE(FindAllInDocuments(m_documents, preset, matches));
        EXPECT_EQ(expected, Listed(matches));
        EXPECT_EQ(0u, LoadedCount());

        // Stopped before the fourth section: the first three's matches, nothing left loaded.
        matches.clear();
        // The progress agrees at 0, 1 and 2 sections done and refuses at 3, so sections 0 to 2 are
        // searched. Any read ahead beyond them must be let go of as well, which the count of 0
        // below checks.
        EXPECT_FALSE(FindAllInDocuments(m_documents, preset, matches,
                                        [](size_t done, size_t) { return done < 3; }));
        const std::vector<qbRichTextScrap*> firstThree(m_documents.begin(), m_documents.begin() + 3);
        EXPECT_EQ(SearchedOneByOne(firstThree, preset), Listed(matches));
        EXPECT_EQ(0u, LoadedCount());
    }
    // A section listed twice is read twice, and let go of each time.
    {
        Preset preset = SearchedFor().front();
        std::vector<qbFindMatch> matches;
        // The first section stands at both ends of the list, so its matches are expected twice,
        // before and after those of the second. Letting go of it after its first turn must not
        // spoil the later one.
        ASSERT_TRUE(FindAllInDocuments({m_documents[0], m_documents[1], m_documents[0]}, preset, matches));
        EXPECT_EQ(SearchedOneByOne({m_documents[0], m_documents[1], m_documents[0]}, preset), Listed(matches));
        EXPECT_EQ(0u, LoadedCount());
    }
    // A section already open stays loaded.
    ASSERT_TRUE(m_documents[2]->LoadContent());
    Preset preset = SearchedFor().front();
    std::vector<qbFindMatch> matches;
    ASSERT_TRUE(FindAllInDocuments(m_documents, preset, matches));
    EXPECT_TRUE(m_documents[2]->IsLoaded());
    // The one left is section 2, opened before the search; the other nineteen were read for it and
    // let go of.
    EXPECT_EQ(1u, LoadedCount());
}

} // namespace
