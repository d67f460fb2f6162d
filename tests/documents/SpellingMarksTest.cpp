// The program's engine: ordinal endings and symbols are accepted, and the marking pass puts
// "_spell-markup" on the runs of misspelt words only, leaves the word being typed alone, follows a
// typographic apostrophe, and takes marks away that no longer apply.
#include "documents/qbMySpellInterface.h"

#include "richtextutils/wxRichTextActiveSpellCheck.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/richtext/richtextbuffer.h>

namespace {

const char kAffix[] = "/usr/share/hunspell/en_US.aff";
const char kDictionary[] = "/usr/share/hunspell/en_US.dic";

// GoogleTest builds a new fixture for each test, so each works with its own m_engine, set up from
// the system's en_US files.
class SpellingMarksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // On a machine without the dictionary the test is skipped instead of failing: GTEST_SKIP
        // leaves SetUp and the test body does not run.
        if (!wxFileName::FileExists(kDictionary))
            GTEST_SKIP() << "no en_US dictionary";
        SpellCheckOption affix("affix-file", "", kAffix, SpellCheckOption::KindText);
        SpellCheckOption dictionary("dict-file", "", kDictionary, SpellCheckOption::KindText);
        m_engine.BeginOptionBatch();
        m_engine.ApplyOption(affix);
        m_engine.ApplyOption(dictionary);
        m_engine.EndOptionBatch();
    }

    // The marked words of the buffer, in order, each once however many runs carry it.
    static std::vector<wxString> Marked(wxRichTextParagraphLayoutBox& buffer)
    {
        std::vector<wxString> words;
        const wxString& mark = wxRichTextActiveSpellCheck::MarkProperty();
        for (wxRichTextObjectList::compatibility_iterator p = buffer.GetChildren().GetFirst(); p;
             p = p->GetNext()) {
            // The top-level children must all be paragraphs, since the result of this cast is used
            // without a null test.
            auto* paragraph = wxDynamicCast(p->GetData(), wxRichTextParagraph);
            wxString previous;
            for (wxRichTextObjectList::compatibility_iterator c = paragraph->GetChildren().GetFirst(); c;
                 c = c->GetNext()) {
                wxRichTextObject* run = c->GetData();
                EXPECT_FALSE(run->GetProperties().HasProperty(wxRichTextActiveSpellCheck::NewMarkProperty()));
                const wxString value = run->GetProperties().HasProperty(mark)
                                           ? run->GetProperties().GetPropertyString(mark)
                                           : wxString();
                if (!value.empty() && value != previous) {
                    // A marked run must begin with its word, so this helper suits only words that
                    // lie within one run: for "hosue" split into "hos" and "ue" the first run
                    // yields "hos" and the check fails.
                    EXPECT_EQ(value, static_cast<wxRichTextPlainText*>(run)->GetText().Left(value.length()));
                    words.push_back(value);
                }
                // Unmarked runs reset this to empty, so a misspelling that occurs twice with other
                // text between is listed twice.
                previous = value;
            }
        }
        return words;
    }

    qbMySpellInterface m_engine;
};

TEST_F(SpellingMarksTest, OrdinalEndingsAndSymbolsAreAcceptedWhateverTheirCase)
{
    for (const char* word : {"th", "ST", "Nd", "rd", "%", "@"})
        EXPECT_TRUE(m_engine.IsWordKnown(wxString::FromUTF8(word))) << word;
    EXPECT_TRUE(m_engine.IsWordKnown(wxString::FromUTF8("\xC2\xA9")));
    EXPECT_FALSE(m_engine.IsWordKnown("xq"));
    EXPECT_EQ("don", qbMySpellInterface::AcceptedTokenKey("Don't"));
}

TEST_F(SpellingMarksTest, MisspeltWordsAreMarkedAndTheirMarksGoOnceTheyAreRight)
{
    wxRichTextBuffer buffer;
    buffer.AddParagraph("A hosue with 21st windows");
    buffer.AddParagraph(wxString::FromUTF8("We don\xE2\x80\x99t see teh door"));
    buffer.UpdateRanges();
    wxRichTextRange changed;
    ASSERT_TRUE(
        m_engine.UpdateSpellingMarks(&buffer, nullptr, -1, true, true, wxRichTextRange(-1, -1), changed));
    EXPECT_EQ((std::vector<wxString>{"hosue", "teh"}), Marked(buffer));
    // "hosue" stands at position 2, yet the reported range begins with the buffer, at the start of
    // the paragraph that holds the word.
    EXPECT_EQ(buffer.GetRange().GetStart(), changed.GetStart());

    // A second pass over the same text changes nothing.
    ASSERT_TRUE(
        m_engine.UpdateSpellingMarks(&buffer, nullptr, -1, true, true, wxRichTextRange(-1, -1), changed));
    // The variable still held the first pass's range, so the pass must overwrite it; a start of -1
    // means that nothing changed.
    EXPECT_EQ(-1, changed.GetStart());

    // Ignored words lose their marks; clearing takes every mark away.
    m_engine.GetAlwaysIgnore().Add("teh");
    m_engine.UpdateSpellingMarks(&buffer, nullptr, -1, true, true, wxRichTextRange(-1, -1), changed);
    EXPECT_EQ((std::vector<wxString>{"hosue"}), Marked(buffer));
    m_engine.UpdateSpellingMarks(&buffer, nullptr, -1, false, true, wxRichTextRange(-1, -1), changed);
    EXPECT_TRUE(Marked(buffer).empty());
    // Marks are properties of the runs, so neither setting nor clearing them may alter the text.
    EXPECT_EQ(wxString::FromUTF8("A hosue with 21st windows\nWe don\xE2\x80\x99t see teh door"),
              buffer.GetText());
}

TEST_F(SpellingMarksTest, TheWordTouchingTheCaretIsNotMarkedAndAParagraphRangeLeavesTheRestAlone)
{
    wxRichTextBuffer buffer;
    // Ten characters at 0 to 9 and the paragraph's end at 10, so the second paragraph starts at 11
    // and its "liine" covers 18 to 22.
    buffer.AddParagraph("Frist line");
    buffer.AddParagraph("Secnod liine");
    buffer.UpdateRanges();
    wxRichTextRange changed;
    // The caret just after "liine" (insertion point 23): that word is being typed.
    m_engine.UpdateSpellingMarks(&buffer, &buffer, 23, true, true, wxRichTextRange(-1, -1), changed);
    EXPECT_EQ((std::vector<wxString>{"Frist", "Secnod"}), Marked(buffer));

    // Only the second paragraph is looked at: the first keeps its mark although it is now ignored.
    m_engine.GetAlwaysIgnore().Add("Frist");
    wxRichTextParagraph* second = buffer.GetParagraphAtPosition(12);
    // A caret of -1 touches no word, so "liine" is marked this time.
    m_engine.UpdateSpellingMarks(&buffer, &buffer, -1, true, true, second->GetRange(), changed);
    EXPECT_EQ((std::vector<wxString>{"Frist", "Secnod", "liine"}), Marked(buffer));
    // The whole paragraph is reported as changed, although only "liine" gained a mark.
    EXPECT_EQ(second->GetRange(), changed);
}

TEST_F(SpellingMarksTest, AWordSplitOverDifferentlyFormattedRunsIsMarkedOnEachRun)
{
    wxRichTextBuffer buffer;
    buffer.AddParagraph("We hos");
    auto* paragraph = static_cast<wxRichTextParagraph*>(buffer.GetChild(0));
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    // The differing weight keeps this run separate from "We hos". The paragraph owns it once it is
    // appended.
    auto* rest = new wxRichTextPlainText("ue today", paragraph, &bold);
    paragraph->AppendChild(rest);
    buffer.UpdateRanges();
    wxRichTextRange changed;
    m_engine.UpdateSpellingMarks(&buffer, nullptr, -1, true, true, wxRichTextRange(-1, -1), changed);
    int marked = 0;
    for (wxRichTextObjectList::compatibility_iterator c = paragraph->GetChildren().GetFirst(); c;
         c = c->GetNext()) {
        // Each part carries the whole word as its value, not just its own letters.
        if (c->GetData()->GetProperties().GetPropertyString(wxRichTextActiveSpellCheck::MarkProperty()) ==
            "hosue") {
            ++marked;
            // "hosue" covers 3 to 7: "hos" is 3 to 5 and "ue" is 6 to 7. The bounds prove that "We
            // " and " today" were split off into unmarked runs.
            EXPECT_GE(c->GetData()->GetRange().GetStart(), 3);
            EXPECT_LE(c->GetData()->GetRange().GetEnd(), 7);
        }
    }
    EXPECT_EQ(2, marked);
}

} // namespace
