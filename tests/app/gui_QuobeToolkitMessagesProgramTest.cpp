// Paths of the real program where a writer saw the toolkit or its drawing library complain on the
// program's output. Every run is checked for every such complaint when the test ends (see
// QuobeProgram::TearDown); these tests walk the paths where they were seen.
#include "QuobeProgramDriver.h"

using namespace quobe::test::program;

namespace {

// A section of that many paragraphs of that many words each, and its length in positions.
std::vector<std::pair<wxString, wxString>> Paragraphs(int count, int words, long& length)
{
    static const char* const kWords[] = {"the", "river", "quiet", "morning", "lantern", "harbour", "of",
                                         "and", "window", "letters", "winter", "through", "garden"};
    std::vector<std::pair<wxString, wxString>> paragraphs;
    length = -1;
    for (int p = 0; p < count; ++p) {
        wxString text;
        for (int w = 0; w < words; ++w)
            text << (text.empty() ? wxT("") : wxT(" ")) << kWords[(p * 7 + w * 3) % 13];
        paragraphs.emplace_back(wxT("Normal"), text);
        length += static_cast<long>(text.length()) + 1;
    }
    return paragraphs;
}

} // namespace

class QuobeReturnAtTheEnd : public QuobeUserPath
{
protected:
    // Opens a section of that many paragraphs of that many words, presses Return that many times at
    // its end and types a word: each Return adds a paragraph at the end, and the word goes there.
    void PressReturnsAtTheEnd(int count, int words, int returns)
    {
        const wxString path = folder.File("work/Book.quobe");
        long length = 0;
        const auto paragraphs = Paragraphs(count, words, length);
        auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"), [&](qbProject& project) {
            StoreStyledParagraphs(project, wxT("Chapter"), paragraphs);
        });
        ASSERT_TRUE(program);
        ASSERT_TRUE(TypeInProgram(*program, ""));
        PressKeys({"key", "--delay", "60", "ctrl+End"});
        const std::string atEnd = " insertion=" + std::to_string(length) + " ";
        ASSERT_TRUE(Contains(WaitForTreeLine(*program, atEnd), atEnd)) << "the caret did not reach the end";
        for (int i = 0; i < returns; ++i) {
            PressKeys({"key", "--delay", "40", "Return"});
            const std::string after = " insertion=" + std::to_string(length + i + 1) + " ";
            ASSERT_TRUE(Contains(WaitForTreeLine(*program, after), after)) << "no new paragraph " << i;
        }
        PressKeys({"type", "--delay", "30", "New"});
        const std::string typed = " insertion=" + std::to_string(length + returns + 3) + " ";
        EXPECT_TRUE(Contains(WaitForTreeLine(*program, typed), typed)) << "the word was not typed at the end";
        Screenshot("return-at-end-" + std::to_string(count) + ".png");
        EXPECT_FALSE(Contains(program->Output(), "*** BUG ***")) << program->Output();
        program->Kill();
    }
};

// Return at the end of a section much longer than the window: nothing is drawn with an impossible
// rectangle.
TEST_F(QuobeReturnAtTheEnd, InASectionLongerThanTheWindow)
{
    PressReturnsAtTheEnd(200, 40, 3);
}

// Return after Return at the end of a short section until it outgrows the window and the editor
// first scrolls.
TEST_F(QuobeReturnAtTheEnd, UntilTheSectionOutgrowsTheWindow)
{
    PressReturnsAtTheEnd(20, 6, 40);
}
