// Named sections of a text replaced between their marker lines, the marker lines removed at the
// end, and the line edits for program sources; loading and saving with a character set.

#include "support/TestSupport.h"

#include "formats/wxSourceFileProcessor.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>

namespace {

using namespace quobe::test;

// A page template's text with the page markers.
struct PageTemplate : wxSourceFileProcessor
{
    explicit PageTemplate(const wxString& text)
    {
        // Sections are looked up by these two strings. Without this call the defaults for program
        // sources, ///@begin and ///@end, would apply and no page marker would be found.
        SetMarkers("!{{{", "!}}}");
        InsertText(text);
    }
};

TEST(SourceFileProcessorTest, ASectionIsReplacedAgainAndAgainBetweenItsMarkersUntilTheyAreRemoved)
{
    PageTemplate page("<html>\n!{{{ BODY\nold\n!}}} BODY\n</html>\n");
    ASSERT_TRUE(page.ReplaceSection("BODY", "a\nb\n"));
    EXPECT_EQ("<html>\n!{{{ BODY\na\nb\n!}}} BODY\n</html>\n", page.GetText());
    ASSERT_TRUE(page.ReplaceSection("BODY", ""));
    EXPECT_EQ("<html>\n!{{{ BODY\n!}}} BODY\n</html>\n", page.GetText());
    // The new text has a DOS line end inside and none at its end. It is still stored as the two
    // lines c and d, so the end marker keeps a line of its own.
    ASSERT_TRUE(page.ReplaceSection("BODY", "c\r\nd"));
    EXPECT_EQ("<html>\n!{{{ BODY\nc\nd\n!}}} BODY\n</html>\n", page.GetText());
    ASSERT_TRUE(page.RemoveMarkerLines());
    EXPECT_EQ("<html>\nc\nd\n</html>\n", page.GetText());
}

TEST(SourceFileProcessorTest, MarkerLinesAreFoundWithSpaceAroundThemButNotWithOtherCaseOrSpacing)
{
    struct Case
    {
        const char* text;
        bool found;
        int start;
        int end;
    };
    // The positions are line indexes counted from 0. White space around a marker line is ignored,
    // but the rest must equal marker, one space and name exactly, so HEADER does not answer for
    // HEAD. If the end line is missing, the call returns false although start is already set to 0.
    // If the begin line is not recognised, as in the last case, a matching end line alone is not
    // reported either.
    const Case cases[] = {
        {"!{{{ HEAD\nx\n!}}} HEAD\n", true, 0, 2},
        {"top\n   !{{{ HEAD  \nx\n\t!}}} HEAD \n", true, 1, 3},
        {"!{{{ head\nx\n!}}} head\n", false, -1, -1},
        {"!{{{  HEAD\nx\n!}}}  HEAD\n", false, -1, -1},
        {"!{{{ HEAD\nx\n", false, 0, -1},
        {"!{{{ HEADER\nx\n!}}} HEADER\n", false, -1, -1},
        {"<!-- !{{{ HEAD -->\nx\n!}}} HEAD\n", false, -1, -1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text);
        const PageTemplate page(each.text);
        int start = -1;
        int end = -1;
        EXPECT_EQ(each.found, page.FindSection("HEAD", start, end));
        EXPECT_EQ(each.start, start);
        EXPECT_EQ(each.end, end);
    }
}

TEST(SourceFileProcessorTest, AMissingSectionIsLeftAloneOrInsertedWhereAsked)
{
    PageTemplate page("one\ntwo\n");
    EXPECT_FALSE(page.ReplaceSection("CSS", "p {}\n"));
    EXPECT_EQ("one\ntwo\n", page.GetText());
    // The third argument allows the insertion and the fourth says where: -1 appends at the end,
    // and 1, used next, puts the section before the line with index 1.
    ASSERT_TRUE(page.ReplaceSection("CSS", "p {}\n", true, -1));
    EXPECT_EQ("one\ntwo\n!{{{ CSS\np {}\n!}}} CSS\n", page.GetText());
    ASSERT_TRUE(page.ReplaceSection("JS", "a\nb", true, 1));
    EXPECT_EQ("one\n!{{{ JS\na\nb\n!}}} JS\ntwo\n!{{{ CSS\np {}\n!}}} CSS\n", page.GetText());
    // A begin line without its end line counts as missing: a second pair is inserted.
    PageTemplate open("!{{{ CSS\nx\n");
    ASSERT_TRUE(open.ReplaceSection("CSS", "y", true, -1));
    EXPECT_EQ("!{{{ CSS\nx\n!{{{ CSS\ny\n!}}} CSS\n", open.GetText());
}

TEST(SourceFileProcessorTest, TextIsCutIntoLinesWhateverItsLineEnds)
{
    struct Case
    {
        const char* text;
        int lines;
        const char* back;
    };
    // GetText ends each line with a line feed, so x comes back as x plus a line end. An empty text
    // has no lines at all, while a single line feed makes one empty line.
    const Case cases[] = {
        {"", 0, ""},
        {"x", 1, "x\n"},
        {"x\n", 1, "x\n"},
        {"\n", 1, "\n"},
        {"a\r\nb\r\n", 2, "a\nb\n"},
        {"a\nb", 2, "a\nb\n"},
        {"a\n\nb\n", 3, "a\n\nb\n"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text);
        wxSourceFileProcessor processor;
        processor.InsertText(each.text);
        EXPECT_EQ(each.lines, processor.GetLineCount());
        EXPECT_EQ(each.back, processor.GetText());
    }
    wxSourceFileProcessor processor;
    processor.InsertText("a\nd\n");
    processor.InsertText("b\nc", 1);
    EXPECT_EQ("a\nb\nc\nd\n", processor.GetText());
    // Both bounds are included: 1 to 2 gives b and c, and removing 0 to 1 below takes away a and
    // b.
    EXPECT_EQ("b\nc\n", processor.GetText(1, 2));
    processor.RemoveLines(0, 1);
    EXPECT_EQ("c\nd\n", processor.GetText());
}

TEST(SourceFileProcessorTest, DefaultMarkersAreLineCommentsAndOnlyLinesBeginningWithThemAreRemoved)
{
    wxSourceFileProcessor source;
    EXPECT_EQ("///@begin Members", source.GetBeginMarker("Members"));
    EXPECT_EQ("///@end Members", source.GetEndMarker("Members"));
    source.SetMarkers("<", ">");
    // Init puts the default markers back, which undoes the SetMarkers call before it.
    source.Init();
    EXPECT_EQ("///@begin X", source.GetBeginMarker("X"));
    // The indented begin line goes because its first text is a marker. The middle line merely
    // mentions one behind its code, so it stays whole.
    source.InsertText("    ///@begin Members\nint a; // see ///@end Members\n///@end Members\n");
    source.RemoveMarkerLines();
    EXPECT_EQ("int a; // see ///@end Members\n", source.GetText());
}

// The tests below use line indexes into this text, counted from 0: class Shape is at 2, class
// Other at 7, the definition of Area at 11, the comment on Draw at 12, Draw itself at 15 and Erase
// at 20. Inserting a line shifts the expected numbers after it.
const char* const kSource = "#include \"a.h\"\n"
                            "\n"
                            "class Shape: public Base\n"
                            "{\n"
                            "    int Area();\n"
                            "    void Draw(int x);\n"
                            "};\n"
                            "class Other: public Base\n"
                            "{\n"
                            "    void Move();\n"
                            "};\n"
                            "int Shape::Area() { return 0; }\n"
                            "/* Draws the shape\n"
                            "   at x. */\n"
                            "\n"
                            "void Shape::Draw(int x)\n"
                            "{\n"
                            "    if (x) {\n"
                            "    }\n"
                            "}\n"
                            "void Shape::Erase()\n"
                            "{\n";

TEST(SourceFileProcessorTest, FunctionsComeWithTheCommentAboveThemAndEndWhereTheirBracesClose)
{
    wxSourceFileProcessor source;
    source.InsertText(kSource);
    int start = -1;
    int end = -1;
    // The start goes up from the definition at 15 over the blank line to the comment that opens at
    // 12. The end is 19 and not 18, because the brace at 18 closes only the if.
    ASSERT_TRUE(source.FindFunction("Shape::Draw", start, end));
    EXPECT_EQ(12, start);
    EXPECT_EQ(19, end);
    // The function before it ends the walk upwards: the start is the line after its brace.
    wxSourceFileProcessor plain;
    plain.InsertText("}\nint x;\nvoid Go()\n{\n}\n");
    ASSERT_TRUE(plain.FindFunction("Go", start, end));
    EXPECT_EQ(1, start);
    EXPECT_EQ(4, end);
    // Unclosed: the end is the last line.
    EXPECT_FALSE(source.FindFunction("Shape::Erase", start, end));
    // The end is set although the call fails; here it is 21, the line with the opening brace.
    EXPECT_EQ(source.GetLineCount() - 1, end);
    EXPECT_FALSE(source.FindFunction("Shape::Missing", start, end));
}

TEST(SourceFileProcessorTest, DeclarationsAreLookedForInsideTheirClassOnly)
{
    wxSourceFileProcessor source;
    source.InsertText(kSource);
    int index = -1;
    EXPECT_TRUE(source.FindMethodDeclaration("Shape", "void", "Draw", index));
    EXPECT_EQ(5, index);
    EXPECT_TRUE(source.FindMethodDeclaration("Other", "void", "Move", index));
    EXPECT_EQ(9, index);
    // Move is declared with this return type in Other, so finding it here would mean that the
    // search ran past the end of Shape.
    EXPECT_FALSE(source.FindMethodDeclaration("Shape", "void", "Move", index));
    EXPECT_FALSE(source.FindMethodDeclaration("Missing", "void", "Move", index));
    EXPECT_TRUE(source.FindMember("Shape", "Area", index));
    // The qualified definition is found at 11, not the plain declaration at 4.
    EXPECT_EQ(11, index);
}

TEST(SourceFileProcessorTest, RenamesTouchQualifiedNamesOnly)
{
    wxSourceFileProcessor source;
    source.InsertText(kSource);
    EXPECT_TRUE(source.RenameMember("Shape", "Draw", "Paint"));
    int index = -1;
    EXPECT_TRUE(source.FindMember("Shape", "Paint", index));
    EXPECT_EQ(15, index);
    // A rename that finds nothing to replace reports false.
    EXPECT_FALSE(source.RenameMember("Shape", "Missing", "Other"));
    EXPECT_TRUE(source.RenameClass("Shape", "Figure"));
    EXPECT_FALSE(source.FindMember("Shape", "Area", index));
    EXPECT_EQ("int Figure::Area() { return 0; }", source.GetLine(11));
    // The declaration "class Shape" names no "Shape::".
    EXPECT_EQ("class Shape: public Base", source.GetLine(2));
    EXPECT_FALSE(source.RenameClass("Absent", "Present"));
    EXPECT_TRUE(source.FindLine("*Figure::Erase*", index, 0));
    EXPECT_EQ(20, index);
    // This fails where the search above succeeded: the case differs, and no wildcards allow for
    // the text around the name.
    EXPECT_FALSE(source.FindLine("figure::erase", index, 0));
}

TEST(SourceFileProcessorTest, FilesAreReadInTheirCharacterSetAndWrittenBackOnlyWhenChanged)
{
    TempDir folder;
    const wxString path = folder.File("page.htm");
    const std::string latin = "caf\xe9\r\n!{{{ BODY\r\n!}}} BODY\r\n";
    ASSERT_TRUE(WriteBytes(path, std::vector<unsigned char>(latin.begin(), latin.end())));

    wxSourceFileProcessor page(path, "iso-8859-1");
    EXPECT_EQ(0, page.GetLineCount()) << "nothing is read before Load";
    ASSERT_TRUE(page.Load());
    EXPECT_EQ(wxString::FromUTF8("caf\xc3\xa9"), page.GetLine(0));
    page.SetMarkers("!{{{", "!}}}");

    ASSERT_TRUE(wxFileName(path).SetPermissions(wxPOSIX_USER_READ));
    // The superuser may write anyway.
    if (!wxFileName::IsFileWritable(path)) {
        EXPECT_FALSE(page.Save(wxString(), true)) << "a read-only file is refused before anything else";
    }
    ASSERT_TRUE(wxFileName(path).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE));
    // Lines unchanged: nothing is written, so the other line ending does not reach the file.
    page.SetLineEnding(wxTextFileType_Unix);
    // With true as the second argument, a save without changed lines succeeds and leaves the file
    // as it was. A new line ending alone does not count as a change.
    ASSERT_TRUE(page.Save(wxString(), true));
    EXPECT_EQ(latin, ReadFileText(path));
    // The file began with DOS line ends, and the write below does take place, so the setting has
    // to be back before it.
    page.SetLineEnding(wxTextFileType_Dos);

    ASSERT_TRUE(page.ReplaceSection("BODY", wxString::FromUTF8("\xc3\xa0 la carte")));
    ASSERT_TRUE(page.Save(wxString(), true));
    EXPECT_EQ("caf\xe9\r\n!{{{ BODY\r\n\xe0 la carte\r\n!}}} BODY\r\n", ReadFileText(path));
    page.SetLineEnding(wxTextFileType_Unix);
    // False forces the write although no line has changed since the last save, and now the Unix
    // line ends reach the file. The expected bytes are UTF-8, so the test needs a system character
    // set of UTF-8.
    ASSERT_TRUE(page.Save("<System>", false));
    EXPECT_EQ("caf\xc3\xa9\n!{{{ BODY\n\xc3\xa0 la carte\n!}}} BODY\n", ReadFileText(path));
    // The argument takes the place of the character set given to the constructor. Read as
    // iso-8859-1, the two bytes of the accented letter would come out as two characters.
    ASSERT_TRUE(page.Load("utf-8"));
    EXPECT_EQ(wxString::FromUTF8("\xc3\xa0 la carte"), page.GetLine(2));

    wxSourceFileProcessor missing(folder.File("absent.htm"), wxString());
    EXPECT_FALSE(missing.Load());
    EXPECT_EQ(0, missing.GetLineCount());
}

} // namespace
