/*
 * Exercises the passes that work on tag objects inside a rich text buffer: pairing of start and
 * end tags, removal by paragraph style, conditional content, insertion of comment texts and
 * handing a paragraph's attributes to an element. A test fills the buffer with text and tag
 * objects, sets the configuration strings a pass reads, runs the pass, then checks its return
 * value, what the buffer now holds or the messages left in the project. Ranges have to be current
 * before a pass runs, so tests that append objects by hand call UpdateRanges first.
 */
#include "build/prepare/TagObjects.h"
#include "build/qbBookBuilder.h"

#include "framework/tsFolderDocument.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSectionSourceMap.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextLineNumbers.h"
#include "richtextutils/wxRichTextNoteInfo.h"

#include "PreparationTestSupport.h"
#include "richtextutils/ElementFixtures.h"
#include "richtextutils/FootnoteFixtures.h"
#include "richtextutils/SpecialObjectFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace quobe::test;

// GoogleTest builds a new fixture for each test, so messages, configuration and buffer never carry
// over between tests. Cases looped over inside one test do share them and have to reset what they
// change.
class TagObjectsTest : public testing::Test
{
protected:
    // The index is built once both templates are in. Emptying the buffer means that child indexes
    // and expected strings count only what a test adds.
    TagObjectsTest()
    {
        templates.Add(new NoteTemplate("footnote"));
        templates.Add(new wxRichTextHTMLElementTemplate);
        templates.BuildIndex();
        buffer.DeleteChildren();
    }

    // Call this after the buffer is filled: the line numbers are built from its content at that
    // moment and then handed to the check. The result holds whatever the project has gathered so
    // far, not just the messages of this call.
    std::vector<wxString> CheckPairs()
    {
        numbers.Build(&buffer);
        qbBookBuilder(project).CheckTagPairs(sourceMap, &configuration, &buffer, numbers, &buffer, nullptr, nullptr, nullptr,
                              "epub");
        return MessageTexts(project.GetAllBuildMessages());
    }

    // Declared first, so it is constructed before the templates and the buffer and destroyed after
    // them.
    ElementRegistries tags;
    wxRichTextSpecialObjectTemplates templates;
    qbProject project;
    qbBuildConfiguration configuration;
    qbSectionSourceMap sourceMap;
    wxRichTextLineNumbers numbers;
    wxRichTextBuffer buffer;
};

struct PairCase
{
    const char* name;
    // A piece starting with "<" becomes a start tag object, one starting with "</" an end tag
    // object, and anything else plain text.
    std::vector<std::string> pieces;
    std::vector<wxString> messages;
};

TEST_F(TagObjectsTest, TagPairsAreReportedInTheOrderTheyFail)
{
    // A wrong end is reported once: after "<div", "x", "</span" the open div gets no second
    // message as unterminated. Tags still open at the end are reported from the innermost
    // outwards, so span comes before div.
    const std::vector<PairCase> cases = {
        {"matched", {"<span", "text", "</span"}, {}},
        {"nested and matched", {"<div", "<span", "x", "</span", "</div"}, {}},
        {"wrong end",
         {"<div", "x", "</span"},
         {"ERROR (Quobe): expected terminating div tag but found span."}},
        {"end without start",
         {"x", "</span"},
         {"ERROR (Quobe): terminating span tag without a corresponding start tag."}},
        {"two unterminated, inner first",
         {"<div", "<span", "x"},
         {"ERROR (Quobe): unterminated tag span.", "ERROR (Quobe): unterminated tag div."}},
        {"a tag without an end tag takes no part", {"</wbr", "<canvas"}, {}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        buffer.DeleteChildren();
        // Both message lists are emptied, or the faults of an earlier case would be compared with
        // this case's expected messages.
        project.GetBuildMessages().Clear();
        project.GetAllBuildMessages().Clear();
        AddPieces(buffer, c.pieces);
        EXPECT_EQ(c.messages, CheckPairs());
    }
}

// The check is called directly because CheckPairs passes no document, and the message must carry
// the document's id, 42. The faulty tag stands in the second paragraph, so its source id is 9,
// from the entry added with 1, and not 7.
TEST_F(TagObjectsTest, AMessageLocatesTheFaultyTagAndItsParagraph)
{
    AddPieces(buffer, {"first"});
    AddPieces(buffer, {"ab", "</span"});
    sourceMap.AddSource(0, 7);
    sourceMap.AddSource(1, 9);
    auto document = std::make_unique<tsFolderDocument>();
    document->SetId(42);
    numbers.Build(&buffer);
    qbBookBuilder(project).CheckTagPairs(sourceMap, &configuration, &buffer, numbers, &buffer, nullptr, nullptr,
                          document.get(), "epub");
    // Fatal on failure, because Item(0) below needs an entry to read.
    ASSERT_EQ(1u, project.GetBuildMessages().GetCount());
    const ebEpubError& message = project.GetBuildMessages().Item(0);
    EXPECT_EQ(ebEpubError::Error, message.GetSeverity());
    EXPECT_EQ(ebEpubError::SourceProgram, message.GetSource());
    EXPECT_EQ(42, message.GetDocumentId());
    EXPECT_EQ(0, message.GetPosition());
    EXPECT_EQ(9, message.GetSourceDocumentId());
    EXPECT_EQ("", message.GetLocation());
    // Offsets count from the start of the paragraph, not of the buffer: "ab" fills 0 and 1, so the
    // tag is at 2. A tag object is one position wide, which makes start and end equal.
    EXPECT_EQ(2, message.GetStart());
    EXPECT_EQ(2, message.GetEnd());
    EXPECT_TRUE(message.GetTip().StartsWith("There was a problem with this tag. If the tag"));
    EXPECT_FALSE(message.GetTip().Contains("'ref'"));
    ASSERT_EQ(1u, message.GetLinks().size());
    EXPECT_TRUE(message.GetLinks()[0].Contains("help-topic:1037"));
}

TEST_F(TagObjectsTest, RefTagFaultsExplainImportedBookmarks)
{
    auto* paragraph = AddPieces(buffer, {"x"});
    paragraph->AppendChild(MakeTagObject("ref", true));
    // AppendChild does not recompute ranges, so the object added after AddPieces needs this before
    // the line numbers are built.
    buffer.UpdateRanges();
    EXPECT_EQ(std::vector<wxString>{"ERROR (Quobe): unterminated tag ref."}, CheckPairs());
    const ebEpubError& message = project.GetBuildMessages().Item(0);
    EXPECT_TRUE(message.GetTip().Contains("A bad 'ref' tag"));
    // A ref fault keeps the general help link first and adds two more, where the span fault in the
    // test above has just one.
    ASSERT_EQ(3u, message.GetLinks().size());
    EXPECT_TRUE(message.GetLinks()[0].Contains("help-topic:1037"));
    EXPECT_TRUE(message.GetLinks()[1].Contains("help-topic:1031"));
    EXPECT_TRUE(message.GetLinks()[2].Contains("help-topic:1038"));
}

// The note leaves its span open while the body closes its own after the note. Were both matched
// together, the body's end tag would close the note's span and the body's start tag would be
// reported instead, with exactly the same text. Only the position tells the two apart: the
// footnote is at offset 7, after the tag at 0 and "before" at 1 to 6, while the body's tag would
// give 0.
TEST_F(TagObjectsTest, TagsInANotePairAmongThemselvesAndPointAtTheNote)
{
    wxRichTextBuffer note;
    note.DeleteChildren();
    AddPieces(note, {"<span", "note text"});
    auto* paragraph = AddPieces(buffer, {"<span", "before"});
    wxRichTextField* footnote = AddFootnote(paragraph, note);
    paragraph->AppendChild(MakeElementObject("</span"));
    buffer.UpdateRanges();

    EXPECT_EQ(std::vector<wxString>{"ERROR (Quobe): unterminated tag span."}, CheckPairs());
    const ebEpubError& message = project.GetBuildMessages().Item(0);
    EXPECT_EQ(footnote->GetRange().GetStart() - paragraph->GetRange().GetStart(), message.GetStart());
}

// An include rule rescues a paragraph from an exclude rule but does not limit the rest: "three"
// stays although "Draft*" matches its style, and "one" and "five" stay although no include rule
// names them. Only "two" and "four" go, hence the count of 2.
TEST_F(TagObjectsTest, ParagraphStyleRulesDropParagraphsAndTheirEmptiedParents)
{
    configuration.SetString("Paragraphs to exclude", "Draft*, Notes");
    configuration.SetString("Paragraphs to include", "Draft Keep");
    auto styled = [this](const std::string& text, const wxString& style) {
        wxRichTextParagraph* paragraph = AddPieces(buffer, {text});
        paragraph->GetAttributes().SetParagraphStyleName(style);
    };
    styled("one", "Body");
    styled("two", "Draft text");
    styled("three", "Draft Keep");
    styled("four", "Notes");
    styled("five", "");

    EXPECT_EQ(2, ApplyParagraphStyleFilter(&buffer, &buffer, configuration));
    EXPECT_EQ("one|three|five", ShowElements(buffer));
}

TEST_F(TagObjectsTest, ParagraphStyleRulesReachNotesAndLeaveTheSectionWithoutRulesAlone)
{
    wxRichTextBuffer note;
    note.DeleteChildren();
    AddPieces(note, {"kept"})->GetAttributes().SetParagraphStyleName("Footnote");
    AddPieces(note, {"dropped"})->GetAttributes().SetParagraphStyleName("Notes");
    auto* paragraph = AddPieces(buffer, {"text"});
    wxRichTextField* footnote = AddFootnote(paragraph, note);
    buffer.UpdateRanges();

    // Without rules the pass removes nothing, although the note already holds a paragraph in the
    // style excluded next.
    EXPECT_EQ(0, ApplyParagraphStyleFilter(&buffer, &buffer, configuration));

    configuration.SetString("Paragraphs to exclude", "Notes");
    EXPECT_EQ(1, ApplyParagraphStyleFilter(&buffer, &buffer, configuration));
    wxRichTextBuffer stored;
    // Reading the note back from its field shows that the reduced content was stored there.
    ReadFootnote(footnote).CopyTo(&stored);
    EXPECT_EQ("kept", ShowElements(stored));
}

// Pieces of a paragraph: "{tags" a condition start with those tags, "}" a condition end, "|" the
// start of the next paragraph, anything else text.
void AddConditionalParagraphs(wxRichTextParagraphLayoutBox& container, const std::vector<std::string>& pieces)
{
    // There is a first paragraph even before any "|", so two "|" in a row give an empty paragraph
    // between them.
    auto* paragraph = new wxRichTextParagraph(&container);
    container.AppendChild(paragraph);
    for (const std::string& piece : pieces) {
        if (piece == "|") {
            paragraph = new wxRichTextParagraph(&container);
            container.AppendChild(paragraph);
        } else if (piece[0] == '{') {
            paragraph->AppendChild(MakeTagObject("condition", true, "CondTags", piece.substr(1)));
        } else if (piece == "}") {
            paragraph->AppendChild(MakeTagObject("condition", false));
        } else {
            paragraph->AppendChild(new wxRichTextPlainText(piece, paragraph));
        }
    }
    // Renews the ranges of this container only. If it is a note or a table cell, the buffer around
    // it needs its own UpdateRanges.
    container.UpdateRanges();
}

struct ConditionCase
{
    const char* name;
    const char* include;
    const char* exclude;
    std::vector<std::string> pieces;
    const char* expected;
    // Counts condition starts, condition ends and hidden text runs, but not paragraphs that vanish
    // because they were emptied. In the last case below, "{web", "b" and "}" make 3, although
    // their paragraph goes too.
    int removed;
};

// The innermost open condition alone decides. With print included and web excluded, "{web", "a",
// "{print", "b", "}", "c", "}", "d" shows "b" inside the hidden part and hides "c" again once the
// inner condition ends. The four condition objects plus "a" and "c" give 6.
TEST_F(TagObjectsTest, ConditionalContentFollowsTheInnermostCondition)
{
    const std::vector<ConditionCase> cases = {
        {"no rules keep the condition objects",
         "",
         "",
         {"a", "{x", "b", "}"},
         "a[condition]b[/condition]",
         0},
        {"included content stays", "print", "", {"a", "{print", "b", "}", "c"}, "abc", 2},
        {"excluded content goes", "", "web", {"a", "{web", "b", "}", "c"}, "ac", 3},
        {"excluded inside included hides only its own content",
         "print",
         "web",
         {"{print", "a", "{web", "b", "}", "c", "}"},
         "ac",
         5},
        {"included inside excluded shows its own content",
         "print",
         "web",
         {"{web", "a", "{print", "b", "}", "c", "}", "d"},
         "bd",
         6},
        {"a missing end hides the rest of the container", "", "web", {"a", "{web", "b", "|", "c"}, "a", 3},
        {"an end without a start changes nothing", "", "web", {"a", "}", "b"}, "ab", 1},
        {"a paragraph of conditional content goes; an empty one stays",
         "",
         "web",
         {"a", "|", "{web", "b", "}", "|", "|", "c"},
         "a||c",
         3},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rules are set for every case, to an empty string where unused, so that no rule
        // lingers from the case before.
        configuration.SetString("Include content matching tags", c.include);
        configuration.SetString("Exclude content matching tags", c.exclude);
        buffer.DeleteChildren();
        AddConditionalParagraphs(buffer, c.pieces);
        EXPECT_EQ(c.removed, ApplyConditionalContent(&buffer, &buffer, configuration));
        EXPECT_EQ(c.expected, ShowElements(buffer));
    }
}

TEST_F(TagObjectsTest, ConditionalContentIsRemovedInsideTablesAndNotes)
{
    configuration.SetString("Exclude content matching tags", "web");
    wxRichTextBuffer note;
    note.DeleteChildren();
    AddConditionalParagraphs(note, {"n", "{web", "hidden", "}"});
    auto* paragraph = AddPieces(buffer, {"text"});
    wxRichTextField* footnote = AddFootnote(paragraph, note);
    auto* tableParagraph = new wxRichTextParagraph(&buffer);
    auto* table = new wxRichTextTable(tableParagraph);
    table->CreateTable(1, 1);
    tableParagraph->AppendChild(table);
    buffer.AppendChild(tableParagraph);
    wxRichTextCell* cell = table->GetCell(0, 0);
    // CreateTable puts an empty paragraph into the cell. Left there, it would survive the pass,
    // since empty paragraphs stay, and would show up in front of "kept".
    cell->DeleteChildren();
    AddConditionalParagraphs(*cell, {"{web", "gone", "}", "|", "kept"});
    buffer.UpdateRanges();

    // Three objects come from the note and three from the cell: a condition start, a text and a
    // condition end in each.
    EXPECT_EQ(6, ApplyConditionalContent(&buffer, &buffer, configuration));
    EXPECT_EQ("kept", ShowElements(*cell));
    wxRichTextBuffer stored;
    ReadFootnote(footnote).CopyTo(&stored);
    EXPECT_EQ("n", ShowElements(stored));
}

struct CommentCase
{
    const char* name;
    wxString filter;
    wxRichTextNoteInfo note;
    bool matches;
};

TEST(CommentFilterTest, FiltersFollowTheIncludeOption)
{
    // The first value answers "text:" filters, the second "author:" and the fourth "tags:". The
    // tags are a comma-separated list, so "final" alone matches one of them.
    const wxRichTextNoteInfo ann{"check this", "Ann Lee", "AL", "review, final", ""};
    // The words all and none work in any case, but other values are case-sensitive. Parts joined
    // by ";" must all hold, and an empty filter, an unknown property or an unclosed quote matches
    // nothing.
    const std::vector<CommentCase> cases = {
        {"star", "*", ann, true},
        {"all in capitals", "ALL", ann, true},
        {"none", "None", ann, false},
        {"empty", "", ann, false},
        {"a tag", "final", ann, true},
        {"author by wildcard", "A?n Lee", ann, true},
        {"two properties, both hold", "author: Ann Lee; tags: final", ann, true},
        {"two properties, one fails", "author: Ann Lee; tags: draft", ann, false},
        {"unknown property", "colour: red", ann, false},
        {"quoted value", "text: \"check*\"", ann, true},
        {"unterminated quote", "text: \"check", ann, false},
        {"case matters", "al", ann, false},
    };
    for (const CommentCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.matches, MatchesCommentFilter(c.note, c.filter));
    }
}

// Initials and tags come before the colon, and the author's name is not shown beside the initials.
// The second comment has neither, so its colon is dropped, and its line break turns into a space.
// A leading space appears only where text stands before the comment.
TEST_F(TagObjectsTest, CommentTextGoesInFrontOfItsCommentObject)
{
    configuration.SetString("Comments to include", "*");
    configuration.SetString("Comment style", "");
    auto* paragraph = AddPieces(buffer, {"Some text"});
    wxRichTextField* comment = MakeTagObject("comment", true, "NoteInitials", "AB");
    comment->GetProperties().SetProperty("NoteAuthor", wxString("Ann Bee"));
    comment->GetProperties().SetProperty("NoteTags", wxString("x"));
    comment->GetProperties().SetProperty("NoteText", wxString("fix"));
    paragraph->AppendChild(comment);
    paragraph->AppendChild(new wxRichTextPlainText("commented", paragraph));
    paragraph->AppendChild(MakeTagObject("comment", false));
    auto* second = AddPieces(buffer, {});
    wxRichTextField* lonely = MakeTagObject("comment", true, "NoteText", "line\nbreak");
    second->AppendChild(lonely);
    buffer.UpdateRanges();
    wxAutomaticStylesHelper styles(&buffer);

    EXPECT_TRUE(qbBookBuilder(project).InsertCommentTexts(&buffer, styles, &configuration));
    // The text, the inserted text, the comment start, the commented text and the comment end: the
    // end object gets no text of its own.
    ASSERT_EQ(5u, paragraph->GetChildCount());
    EXPECT_EQ(" {AB x: fix} ", wxDynamicCast(paragraph->GetChild(1), wxRichTextPlainText)->GetText());
    EXPECT_EQ(comment, paragraph->GetChild(2));
    ASSERT_EQ(2u, second->GetChildCount());
    EXPECT_EQ("{line break} ", wxDynamicCast(second->GetChild(0), wxRichTextPlainText)->GetText());
}

TEST_F(TagObjectsTest, FilteredOutAndEmptyCommentsGetNoText)
{
    configuration.SetString("Comments to include", "tags: todo");
    auto* paragraph = AddPieces(buffer, {});
    paragraph->AppendChild(MakeTagObject("comment", true, "NoteText", "not for the book"));
    paragraph->AppendChild(MakeTagObject("comment", true, "NoteTags", ""));
    buffer.UpdateRanges();
    wxAutomaticStylesHelper styles(&buffer);

    qbBookBuilder(project).InsertCommentTexts(&buffer, styles, &configuration);
    EXPECT_EQ(2u, paragraph->GetChildCount());
}

TEST_F(TagObjectsTest, CommentStyleNamesTheInsertedText)
{
    auto* sheet = new wxRichTextStyleSheet;
    sheet->AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Comment Text"));
    buffer.SetStyleSheet(sheet);
    configuration.SetString("Comments to include", "*");
    configuration.SetString("Comment style", "Comment Text");
    auto* paragraph = AddPieces(buffer, {"ab"});
    paragraph->AppendChild(MakeTagObject("comment", true, "NoteText", "n"));
    buffer.UpdateRanges();
    wxAutomaticStylesHelper styles(&buffer);

    qbBookBuilder(project).InsertCommentTexts(&buffer, styles, &configuration);
    // "ab" fills positions 0 and 1 and the inserted text begins at 2 with a space, so 3 falls
    // inside it. The lookup goes by ranges, so the pass has to leave them up to date.
    wxRichTextObject* leaf = buffer.GetLeafObjectAtPosition(3);
    ASSERT_TRUE(leaf);
    EXPECT_EQ("Comment Text", leaf->GetAttributes().GetCharacterStyleName());
    EXPECT_EQ("", buffer.GetLeafObjectAtPosition(0)->GetAttributes().GetCharacterStyleName());
}

// The section element at the start receives the paragraph's style name as its "Style" property,
// along with the paragraph's own properties. Child 2 is the end tag and gets no style, and a span
// in the same place takes nothing over.
TEST_F(TagObjectsTest, ACountedElementAtTheStartTakesOverItsParagraph)
{
    auto* paragraph = AddPieces(buffer, {"<section", "text", "</section"});
    paragraph->GetAttributes().SetParagraphStyleName("Chapter");
    paragraph->GetProperties().SetProperty("Id", wxString("p7"));
    paragraph->GetProperties().SetProperty("Custom", wxString("value"));
    auto* plain = AddPieces(buffer, {"<span", "text", "</span"});
    plain->GetAttributes().SetParagraphStyleName("Body");

    qbBookBuilder(project).PassParagraphToElements(&buffer);
    const wxRichTextProperties& taken = paragraph->GetChild(0)->GetProperties();
    EXPECT_EQ("Chapter", taken.GetPropertyString("Style"));
    EXPECT_EQ("p7", taken.GetPropertyString("Id"));
    EXPECT_EQ("value", taken.GetPropertyString("Custom"));
    EXPECT_FALSE(paragraph->GetChild(2)->GetProperties().HasProperty("Style"));
    EXPECT_FALSE(plain->GetChild(0)->GetProperties().HasProperty("Style"));
}

} // namespace
