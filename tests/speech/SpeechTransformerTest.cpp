/*
 * Checks the text transformer on its two jobs: swapping words for their pronunciations, and
 * rewriting a whole file according to flags. The file tests write their input into a temporary
 * directory, run the transformer and compare the output, read back as UTF-8, with the exact text
 * expected.
 */
#include "speech/wxTTSHandler.h"
#include "speech/wxTTSTransformer.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

using quobe::test::TempDir;

namespace {

// A file that cannot be opened reads as an empty string, so missing output shows up as a mismatch
// with the expected text.
wxString ReadAll(const wxString& path)
{
    wxFFile file(path, "rb");
    wxString text;
    if (file.IsOpened())
        file.ReadAll(&text, wxConvUTF8);
    return text;
}

// Binary mode keeps each "\n" as one byte on every platform, so the exact comparisons hold.
void WriteText(const wxString& path, const wxString& text)
{
    wxFFile file(path, "wb");
    file.Write(text, wxConvUTF8);
}

} // namespace

TEST(SpeechTransformer, PronunciationsReplaceWholeWords)
{
    wxTTSTransformer transformer;
    transformer.AddPronunciation("Colour", "color");
    transformer.AddPronunciation("e-mail", "email");
    transformer.UpdateIndex();
    struct Case
    {
        const char* text;
        const char* expected;
        bool changed;
    };
    // Matching ignores case but needs the whole word: "colours" stays. A hyphen belongs to the
    // word, so "e-mail-now" is not "e-mail", while a full stop ends it.
    const Case cases[] = {
        {"Colour, COLOUR and colours.", "color, color and colours.", true},
        {"Send e-mail-now", "Send e-mail-now", false},
        {"e-mail.", "email.", true},
        {"nothing here", "nothing here", false},
    };
    for (const Case& c : cases)
    {
        wxString result;
        EXPECT_EQ(transformer.ApplyPronunciations(nullptr, c.text, result), c.changed) << c.text;
        // With nothing replaced, the result must still carry the full input, not stay empty.
        EXPECT_EQ(result, c.expected);
    }
}

TEST(SpeechTransformer, PronunciationFileRoundTrip)
{
    TempDir dir;
    // The first comma splits a line, so "a,b,c" gives "a" the replacement "b,c". The first two
    // lines have no comma or no word and are dropped, leaving two entries.
    WriteText(dir.File("in.txt"), "no comma\n,starts with comma\na,b,c\nTomato,tomahto\n");
    wxTTSTransformer transformer;
    ASSERT_TRUE(transformer.LoadPronunciations(dir.File("in.txt")));
    ASSERT_EQ(transformer.GetWords().size(), 2u);
    EXPECT_EQ(transformer.GetPronunciation("a"), "b,c");
    EXPECT_EQ(transformer.GetPronunciation("TOMATO"), "tomahto");
    EXPECT_TRUE(transformer.IsModified());
    ASSERT_TRUE(transformer.SavePronunciations(dir.File("out.txt")));
    EXPECT_FALSE(transformer.IsModified());
    EXPECT_EQ(ReadAll(dir.File("out.txt")), "a,b,c\ntomato,tomahto\n");
    // A failed load also discards the entries loaded before it.
    EXPECT_FALSE(transformer.LoadPronunciations(dir.File("missing.txt")));
    EXPECT_TRUE(transformer.GetWords().empty());
}

TEST(SpeechTransformer, PlainTextIsWrappedAndEscapedInSpeechMarkup)
{
    TempDir dir;
    WriteText(dir.File("in.txt"), wxString::FromUTF8("Tom & Jerry say \u201Chi\u201D <b>now</b>\nsecond line\n"));
    wxTTSTransformer transformer;
    ASSERT_TRUE(transformer.TransformFile(nullptr, dir.File("in.txt"), dir.File("out.ssml"),
                                          wxTTS_SPEAK_SIMPLIFY_PUNCTUATION | wxTTS_SPEAK_WRAP_SSML));
    // The curly quotes come out as plain ones, escaped. The blank line is the text's own last
    // newline followed by the one before the closing tag.
    EXPECT_EQ(ReadAll(dir.File("out.ssml")).utf8_string(),
              std::string(
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
              "<speak xmlns=\"http://www.w3.org/2001/10/synthesis\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
              "version=\"1.0\">\n"
              "Tom &amp; Jerry say &quot;hi&quot; &lt;b&gt;now&lt;/b&gt;\n"
              "second line\n"
              "\n</speak>\n"));
    // Needs xmllint on the path; a synchronous wxExecute returns its exit code, 0 for well-formed
    // XML.
    EXPECT_EQ(wxExecute("xmllint --noout " + dir.File("out.ssml"), wxEXEC_SYNC), 0);
}

TEST(SpeechTransformer, LineRulesAndTransformedFileNames)
{
    TempDir dir;
    WriteText(dir.File("book.html"), "<?xml version=\"1.0\"?>\n<title>T</title>\nplain line\n");
    wxTTSTransformer transformer;
    ASSERT_TRUE(transformer.TransformFile(nullptr, dir.File("book.html"), dir.File("out.html"),
                                          wxTTS_SPEAK_REMOVE_TITLE | wxTTS_SPEAK_REMOVE_XML_HEADER));
    // A removed line leaves its newline behind, so three lines in give three lines out.
    EXPECT_EQ(ReadAll(dir.File("out.html")), "\n\nplain line\n");
    // Nothing to change: an exact copy.
    ASSERT_TRUE(transformer.TransformFile(nullptr, dir.File("out.html"), dir.File("copy.html"),
                                          wxTTS_SPEAK_SIMPLIFY_PUNCTUATION));
    EXPECT_EQ(ReadAll(dir.File("copy.html")), "\n\nplain line\n");
    EXPECT_FALSE(transformer.TransformFile(nullptr, dir.File("missing.html"), dir.File("x.html"), 4));
    // A missing input must fail without leaving an empty output file.
    EXPECT_FALSE(wxFileName::FileExists(dir.File("x.html")));
}
