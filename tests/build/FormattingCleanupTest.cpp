#include "project/InMemoryProject.h"

#include "build/cleanup/CleanupOptions.h"
#include "build/cleanup/FormattingCleanup.h"
#include "build/cleanup/qbAdvancedDocumentCleanupDialog.h"
#include "documents/qbTextSectionScrap.h"
#include "richtextutils/FootnoteFixtures.h"
#include "richtextutils/SpecialObjectFixtures.h"
#include "richtextutils/StyleReferences.h"

#include "PreparationTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace quobe::test;

const wxString LineBreak(wxRichTextLineBreakChar);

// Every test starts from a table with nothing switched on and the default options.
class CleanupTableTest : public ::testing::Test
{
protected:
    CleanupTableTest()
    {
        CleanupOptionTable().clear();
        qbDocumentCleanupDialog::CreateOptionDefinitions();
    }
    ~CleanupTableTest() override { CleanupOptionTable().clear(); }
};

TEST_F(CleanupTableTest, HoldsTheFortyOperationsOnceInCatalogueOrder)
{
    qbDocumentCleanupDialog::CreateOptionDefinitions();
    const qbDocumentCleanupOptionTable& table = CleanupOptionTable();
    ASSERT_EQ(table.size(), 40u);
    EXPECT_EQ(table.front().GetKey(), "remove-all-formatting");
    EXPECT_EQ(table[9].GetKey(), "convert-link-breaks");
    EXPECT_EQ(table.back().GetTitle(), "Replace box style");
    for (const auto& definition : table)
        EXPECT_FALSE(definition.IsEnabled()) << definition.GetTitle();
    EXPECT_TRUE(IsDocumentCleanupSelectionEmpty());
}

TEST_F(CleanupTableTest, LooksUpTitlesAndKeysWithoutRegardToCase)
{
    EnableCleanupOperation("REMOVE EMPTY PARAGRAPHS", true);
    EXPECT_TRUE(IsCleanupOperationEnabled(qbCleanup::RemoveEmptyParagraphs));
    EXPECT_FALSE(IsDocumentCleanupSelectionEmpty());
    EnableCleanupOperationByKey("Remove-Font-Names", true);
    EXPECT_TRUE(IsCleanupOperationEnabled(qbCleanup::RemoveFontNames));
    ClearDocumentCleanupSelection();
    EXPECT_TRUE(IsDocumentCleanupSelectionEmpty());
    EnableCleanupOperation("No such operation", true);
    EXPECT_TRUE(IsDocumentCleanupSelectionEmpty());
    EXPECT_FALSE(IsCleanupOperationEnabled("No such operation"));
}

TEST_F(CleanupTableTest, OptionsHaveTheirDefaultsAndTypes)
{
    struct Case
    {
        const char* operation;
        const char* option;
        const char* type;
        const char* value;
    };
    const Case cases[] = {
        {"Split large tables", "Maximum number of table rows", "long", "50"},
        {"Apply character style", "First", "long", "1"},
        {"Apply character style", "Words or letters", "string", "words"},
        {"Apply table template", "Match", "string", "*"},
        {"Apply table template", "Paragraph style", "bool", "0"},
        {"Replace tabs", "Paragraph style", "string", ""},
        {"Remove all formatting", "Default paragraph style", "string", "Normal"},
        {"Remove all formatting", "Keep links", "bool", "1"},
        {qbCleanup::RemoveTextColour, qbCleanup::AlsoForNonAutomatic, "bool", "0"},
        {qbCleanup::RemoveTextColour, qbCleanup::OnlyWhenAppearanceKept, "bool", "1"},
    };
    for (const Case& c : cases) {
        const tlProperty* option = FindCleanupOperation(c.operation)->GetOptions().FindProperty(c.option);
        ASSERT_NE(option, nullptr) << c.operation << " / " << c.option;
        EXPECT_EQ(option->GetValue().GetType(), c.type) << c.operation << " / " << c.option;
        EXPECT_EQ(option->GetValue().MakeString(), c.value) << c.operation << " / " << c.option;
    }
    EXPECT_EQ(GetCleanupOptionLong("No such operation", "First"), 0);
    EXPECT_EQ(GetCleanupOptionString("Apply character style", "No such option"), "");
}

TEST_F(CleanupTableTest, SettingOneOptionLeavesTheOthersAlone)
{
    SetCleanupOptionString(qbCleanup::SubstituteMissingStyles, qbCleanup::ParagraphStyles,
                           "Heading X:Heading 1");
    EXPECT_EQ(GetCleanupOptionString(qbCleanup::SubstituteMissingStyles, qbCleanup::ParagraphStyles),
              "Heading X:Heading 1");
    EXPECT_EQ(GetCleanupOptionString(qbCleanup::SubstituteMissingStyles, qbCleanup::CharacterStyles), "");
    EXPECT_EQ(GetCleanupOptionString(qbCleanup::ReplaceTabs, qbCleanup::ParagraphStyle), "");
    SetCleanupOptionLong("No such operation", "First", 3);
    EXPECT_EQ(CleanupOptionTable().size(), 40u);

    EnableCleanupOperation(qbCleanup::ReplaceTabs, true);
    ResetCleanupOperations();
    EXPECT_TRUE(IsDocumentCleanupSelectionEmpty());
    EXPECT_EQ(GetCleanupOptionString(qbCleanup::SubstituteMissingStyles, qbCleanup::ParagraphStyles), "");
    EXPECT_EQ(GetCleanupOptionLong("Split large tables", "Maximum number of table rows"), 50);
}

TEST_F(CleanupTableTest, SearchFindsTitlesContainingTheText)
{
    const std::vector<int> matches = qbAdvancedDocumentCleanupDialog::FindMatches("AD HOC");
    ASSERT_EQ(matches.size(), 4u);
    EXPECT_EQ(CleanupOptionTable()[matches[0]].GetTitle(), qbCleanup::RemoveFontNames);
    EXPECT_TRUE(qbAdvancedDocumentCleanupDialog::FindMatches("").empty());
    EXPECT_TRUE(qbAdvancedDocumentCleanupDialog::FindMatches("zzz").empty());
}

// The engine on small buffers with a sheet: "Body" in Georgia, and a named character style.
class CleanupEngineTest : public CleanupTableTest
{
protected:
    CleanupEngineTest() : m_template(MakeBooksTemplate())
    {
        StartInMemory(m_project, *m_template);
        auto* body = new wxRichTextParagraphStyleDefinition("Body");
        body->GetStyle().SetFontFaceName("Georgia");
        body->GetStyle().SetFontPointSize(12);
        m_sheet.AddParagraphStyle(body);
        auto* code = new wxRichTextCharacterStyleDefinition("Code");
        code->GetStyle().SetFontFaceName("Courier New");
        m_sheet.AddCharacterStyle(code);
        m_buffer.SetStyleSheet(&m_sheet);
        m_templates.Add(new NoteTemplate("footnote"));
        m_templates.BuildIndex();
    }
    ~CleanupEngineTest() override { m_buffer.SetStyleSheet(nullptr); }

    wxRichTextParagraph* Paragraph(wxRichTextParagraphLayoutBox& box, const wxString& text)
    {
        auto* paragraph = new wxRichTextParagraph(text, &box);
        wxRichTextAttr attributes = m_sheet.FindParagraphStyle("Body")->GetStyleMergedWithBase(&m_sheet);
        attributes.SetParagraphStyleName("Body");
        paragraph->SetAttributes(attributes);
        box.AppendChild(paragraph);
        return paragraph;
    }

    // A character style of the sheet setting only the face; automatic when the name holds "+".
    void FaceStyle(const wxString& name, const wxString& face)
    {
        auto* style = new wxRichTextCharacterStyleDefinition(name);
        style->GetStyle().SetFontFaceName(face);
        m_sheet.AddCharacterStyle(style);
    }

    // A run carrying the character style as the editor stores it: the style's attributes and name.
    void AddRun(wxRichTextParagraph* paragraph, const wxString& text, const wxString& style = wxString())
    {
        auto* run = new wxRichTextPlainText(text, paragraph);
        if (!style.empty()) {
            wxRichTextAttr attributes = m_sheet.FindCharacterStyle(style)->GetStyleMergedWithBase(&m_sheet);
            attributes.SetCharacterStyleName(style);
            run->SetAttributes(attributes);
        }
        paragraph->AppendChild(run);
    }

    // A paragraph made of runs, each a text and its character style (none when empty).
    void AddRuns(const std::vector<std::pair<wxString, wxString>>& runs)
    {
        auto* paragraph = Paragraph(m_buffer, "");
        paragraph->DeleteChildren();
        for (const auto& [text, style] : runs)
            AddRun(paragraph, text, style);
        m_buffer.UpdateRanges();
    }

    int Run()
    {
        m_buffer.UpdateRanges();
        return CleanUpDocument(m_project, &m_buffer, &m_sheet, nullptr, m_report);
    }

    std::vector<std::string> Texts(wxRichTextParagraphLayoutBox& box)
    {
        std::vector<std::string> texts;
        for (wxRichTextObject* child : box.GetChildren())
            if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph))
                texts.push_back(paragraph->GetTextForRange(paragraph->GetRange()).ToStdString());
        return texts;
    }

    // The face the run at the position shows: its own, else its paragraph style's.
    wxString FaceAt(long position)
    {
        wxRichTextAttr attributes;
        m_buffer.GetStyle(position, attributes);
        return attributes.GetFontFaceName();
    }

    wxString CharacterStyleAt(long position)
    {
        wxRichTextObject* leaf = m_buffer.GetLeafObjectAtPosition(position);
        return leaf ? leaf->GetAttributes().GetCharacterStyleName() : wxString();
    }

    // The template must outlive the project.
    std::unique_ptr<tsProjectTemplate> m_template;
    qbProject m_project;
    wxRichTextStyleSheet m_sheet;
    wxRichTextBuffer m_buffer;
    wxRichTextSpecialObjectTemplates m_templates;
    wxString m_report;
};

TEST_F(CleanupEngineTest, NothingSwitchedOnChangesNothing)
{
    FaceStyle("Body + Courier", "Courier New");
    Paragraph(m_buffer, "  two  spaces\t");
    Paragraph(m_buffer, "");
    AddRuns({{"ad hoc", "Body + Courier"}});
    const std::vector<std::string> before = Texts(m_buffer);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Texts(m_buffer), before);
    EXPECT_EQ(CharacterStyleAt(m_buffer.GetOwnRange().GetEnd() - 2), "Body + Courier");
    EXPECT_TRUE(m_report.empty());
}

TEST_F(CleanupEngineTest, AdHocFontGoesFromAutomaticStylesOnly)
{
    FaceStyle("Body + Courier", "Courier New");
    AddRuns({{"ad hoc", "Body + Courier"}, {" and ", ""}, {"named", "Code"}});
    ASSERT_EQ(FaceAt(1), "Courier New");
    EnableCleanupOperation(qbCleanup::RemoveFontNames, true);
    SetCleanupOptionBool(qbCleanup::RemoveFontNames, qbCleanup::OnlyWhenAppearanceKept, false);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(FaceAt(1), "Georgia") << "the paragraph style's face shows again";
    EXPECT_NE(CharacterStyleAt(1), "Body + Courier");
    EXPECT_EQ(CharacterStyleAt(12), "Code") << "a named style is left alone";
    EXPECT_EQ(FaceAt(12), "Courier New");
    EXPECT_EQ(Texts(m_buffer), std::vector<std::string>{"ad hoc and named"});
}

TEST_F(CleanupEngineTest, AppearanceOptionKeepsAFaceThatDiffersFromTheParagraphStyle)
{
    FaceStyle("Body + Georgia", "Georgia");
    FaceStyle("Body + Courier", "Courier New");
    AddRuns({{"same", "Body + Georgia"}, {" and ", ""}, {"different", "Body + Courier"}});
    EnableCleanupOperation(qbCleanup::RemoveFontNames, true);
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(CharacterStyleAt(1), "Body + Georgia") << "the face equal to the paragraph's goes";
    EXPECT_EQ(FaceAt(1), "Georgia");
    EXPECT_EQ(CharacterStyleAt(12), "Body + Courier") << "removing this face would change how the text looks";
    EXPECT_EQ(FaceAt(12), "Courier New");
}

TEST_F(CleanupEngineTest, NamedStylesLoseTheFaceOnlyWhenAskedTo)
{
    AddRuns({{"named", "Code"}});
    EnableCleanupOperation(qbCleanup::RemoveFontNames, true);
    SetCleanupOptionBool(qbCleanup::RemoveFontNames, qbCleanup::OnlyWhenAppearanceKept, false);
    EXPECT_EQ(Run(), 0) << "without the option a named style stays";
    EXPECT_EQ(FaceAt(1), "Courier New");
    SetCleanupOptionBool(qbCleanup::RemoveFontNames, qbCleanup::AlsoForNonAutomatic, true);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(FaceAt(1), "Georgia");
}

struct TextCase
{
    const char* name;
    std::vector<const char*> operations;
    std::vector<std::string> before;
    std::vector<std::string> after;
    int changes;
};

TEST_F(CleanupEngineTest, ParagraphTextPass)
{
    const std::string lb = LineBreak.ToStdString();
    const TextCase cases[] = {
        {"edge spaces and tabs",
         {qbCleanup::RemoveEdgeSpaces},
         {"  lead\u00a0", "mid\tdle", "trail  "},
         {"lead", "middle", "trail"},
         4},
        {"inner doubled spaces stay", {qbCleanup::RemoveEdgeSpaces}, {"a  b"}, {"a  b"}, 0},
        {"tabs only", {qbCleanup::ReplaceTabs}, {"\ta\tb", " c "}, {"ab", " c "}, 1},
        {"blank paragraph emptied, then removed",
         {qbCleanup::RemoveEdgeSpaces, qbCleanup::RemoveEmptyParagraphs},
         {"text", "  \t", "more"},
         {"text", "more"},
         2},
        {"the only paragraph stays", {qbCleanup::RemoveEmptyParagraphs}, {""}, {""}, 0},
        {"every line break",
         {qbCleanup::RemoveAllLineBreaks},
         {"a" + lb + "b" + lb, "c" + lb},
         {"ab", "c"},
         3},
        {"line break at the end only",
         {qbCleanup::RemoveTrailingLineBreaks},
         {"a" + lb + "b" + lb, "c" + lb},
         {"a" + lb + "b" + lb, "c"},
         1},
        {"straight quotes become typographic",
         {qbCleanup::ReplaceStraightQuotes},
         {"\"Hi,\" she said. It's 'fine'.", "(\"a\") --'b'"},
         {"\u201cHi,\u201d she said. It\u2019s \u2018fine\u2019.", "(\u201ca\u201d) --\u2018b\u2019"},
         9},
        {"no quotes, no change", {qbCleanup::ReplaceStraightQuotes}, {"plain"}, {"plain"}, 0},
    };
    for (const TextCase& c : cases) {
        m_buffer.DeleteChildren();
        ClearDocumentCleanupSelection();
        for (const std::string& text : c.before)
            Paragraph(m_buffer, wxString::FromUTF8(text));
        for (const char* operation : c.operations)
            EnableCleanupOperation(operation, true);
        std::vector<std::string> expected;
        for (const std::string& text : c.after)
            expected.push_back(wxString::FromUTF8(text).ToStdString());
        EXPECT_EQ(Run(), c.changes) << c.name;
        EXPECT_EQ(Texts(m_buffer), expected) << c.name;
    }
}

TEST_F(CleanupEngineTest, LineBreaksBecomeParagraphBreaks)
{
    const wxString lb = LineBreak;
    auto* paragraph = Paragraph(m_buffer, "a" + lb + "b");
    AddRun(paragraph, lb + "c", "Code");
    paragraph->GetProperties().SetProperty("Id", wxString("p1"));
    EnableCleanupOperation(qbCleanup::ConvertLineBreaksToParagraphs, true);
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(Texts(m_buffer), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(CharacterStyleAt(m_buffer.GetOwnRange().GetEnd() - 2), "Code") << "the run keeps its style";
    auto* last = wxDynamicCast(m_buffer.GetChild(2), wxRichTextParagraph);
    EXPECT_EQ("Body", last->GetAttributes().GetParagraphStyleName());
    EXPECT_EQ("", last->GetProperties().GetPropertyString("Id")) << "an id is never repeated";
    EXPECT_EQ(
        "p1",
        wxDynamicCast(m_buffer.GetChild(0), wxRichTextParagraph)->GetProperties().GetPropertyString("Id"));
}

// A field as the editor places element, comment and index objects.
wxRichTextField* MarkerField(const wxString& objectName, const wxString& actualTag)
{
    auto* field = new wxRichTextField(objectName);
    field->GetProperties().SetProperty("object-name", objectName);
    field->GetProperties().SetProperty("FieldType", objectName);
    if (!actualTag.empty())
        field->GetProperties().SetProperty("ActualTag", actualTag);
    return field;
}

struct StylePassCase
{
    const char* name;
    const char* operation;
    wxString find;
    wxString replace;
    int changes;
    std::vector<std::string> paragraphStyles;
    wxString characterStyle;
};

TEST_F(CleanupEngineTest, StylesAreReplacedAndParagraphsRemovedByStyle)
{
    const StylePassCase cases[] = {
        {"paragraph style",
         qbCleanup::ReplaceParagraphStyle,
         "Body",
         "Text",
         2,
         {"Text", "Text", "Quote"},
         "Code"},
        {"no such paragraph style",
         qbCleanup::ReplaceParagraphStyle,
         "body",
         "Text",
         0,
         {"Body", "Body", "Quote"},
         "Code"},
        {"character style",
         qbCleanup::ReplaceCharacterStyle,
         "Code",
         "Mono",
         1,
         {"Body", "Body", "Quote"},
         "Mono"},
        {"removed by style, case ignored", qbCleanup::RemoveParagraphsByStyle, "BODY", "", 2, {"Quote"}, ""},
    };
    for (const StylePassCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_buffer.DeleteChildren();
        ClearDocumentCleanupSelection();
        Paragraph(m_buffer, "one");
        AddRun(Paragraph(m_buffer, "two "), "code", "Code");
        Paragraph(m_buffer, "three")->GetAttributes().SetParagraphStyleName("Quote");
        EnableCleanupOperation(c.operation, true);
        if (c.operation == qbCleanup::RemoveParagraphsByStyle) {
            SetCleanupOptionString(c.operation, qbCleanup::ParagraphStyle, c.find);
        } else {
            SetCleanupOptionString(c.operation, qbCleanup::FindStyle, c.find);
            SetCleanupOptionString(c.operation, qbCleanup::ReplaceStyle, c.replace);
        }
        EXPECT_EQ(Run(), c.changes);
        std::vector<std::string> styles;
        wxString characterStyle;
        for (wxRichTextObject* child : m_buffer.GetChildren()) {
            auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
            styles.push_back(paragraph->GetAttributes().GetParagraphStyleName().ToStdString());
            for (wxRichTextObject* run : paragraph->GetChildren())
                if (!run->GetAttributes().GetCharacterStyleName().empty())
                    characterStyle = run->GetAttributes().GetCharacterStyleName();
        }
        EXPECT_EQ(styles, c.paragraphStyles);
        EXPECT_EQ(characterStyle, c.characterStyle);
    }
}

TEST_F(CleanupEngineTest, CommentsSpansIndexEntriesAndDashListsGo)
{
    const struct
    {
        const char* operation;
        int changes;
        std::vector<std::string> left;
    } cases[] = {
        {qbCleanup::RemoveAllComments, 1, {"span", "index-entry"}},
        {qbCleanup::RemoveAllSpans, 1, {"comment", "index-entry"}},
        {qbCleanup::RemoveAllIndexEntries, 1, {"comment", "span"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        m_buffer.DeleteChildren();
        ClearDocumentCleanupSelection();
        auto* paragraph = Paragraph(m_buffer, "text");
        paragraph->AppendChild(MarkerField("comment", "comment"));
        paragraph->AppendChild(MarkerField("element", "span"));
        paragraph->AppendChild(MarkerField("index-entry", ""));
        EnableCleanupOperation(c.operation, true);
        EXPECT_EQ(Run(), c.changes);
        std::vector<std::string> left;
        for (wxRichTextObject* child : paragraph->GetChildren())
            if (wxDynamicCast(child, wxRichTextField))
                left.push_back(child->GetProperties().GetPropertyString("ActualTag").empty()
                                   ? child->GetProperties().GetPropertyString("object-name").ToStdString()
                                   : child->GetProperties().GetPropertyString("ActualTag").ToStdString());
        EXPECT_EQ(left, c.left);
    }

    m_buffer.DeleteChildren();
    ClearDocumentCleanupSelection();
    auto* dashed = Paragraph(m_buffer, "item");
    dashed->GetAttributes().SetBulletText(wxString(wxUniChar(0x2013)));
    dashed->GetAttributes().SetListStyleName("Dashes");
    auto* starred = Paragraph(m_buffer, "other");
    starred->GetAttributes().SetBulletText("*");
    EnableCleanupOperation(qbCleanup::RemoveDashListFormatting, true);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Texts(m_buffer),
              (std::vector<std::string>{wxString::FromUTF8("\u2013 item").ToStdString(), "other"}));
    EXPECT_FALSE(dashed->GetAttributes().HasListStyleName());
    EXPECT_FALSE(dashed->GetAttributes().HasBulletText());
    EXPECT_EQ("*", starred->GetAttributes().GetBulletText());
}

struct SpacingCase
{
    const char* name;
    const char* operation;
    const char* styleOption;
    wxString existing;
    std::vector<std::string> before;
    std::vector<std::string> after;
    int changes;
};

// Paragraphs written as "style|text"; an empty text is an empty paragraph.
TEST_F(CleanupEngineTest, EmptyParagraphsBecomeTheSpacingOfAStyle)
{
    const SpacingCase cases[] = {
        {"following, by pattern",
         qbCleanup::ConvertFollowingEmptyParagraphs,
         qbCleanup::StyleBeforeEmptyParagraphs,
         "Tit*",
         {"Title|Chapter", "|", "|", "Body|text", "Title|Next", "Body|more"},
         {"Spaced|Chapter", "Body|text", "Title|Next", "Body|more"},
         1},
        {"preceding, each run once",
         qbCleanup::ConvertPrecedingEmptyParagraphs,
         qbCleanup::StyleAfterEmptyParagraphs,
         "Quote",
         {"Body|a", "|", "Quote|q", "|", "|", "Quote|r", "Quote|s"},
         {"Body|a", "Spaced|q", "Spaced|r", "Quote|s"},
         2},
        {"no style asked for",
         qbCleanup::ConvertFollowingEmptyParagraphs,
         qbCleanup::StyleBeforeEmptyParagraphs,
         "",
         {"Title|Chapter", "|"},
         {"Title|Chapter", "|"},
         0},
    };
    for (const SpacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_buffer.DeleteChildren();
        ClearDocumentCleanupSelection();
        for (const std::string& line : c.before) {
            const wxString text = wxString(line);
            Paragraph(m_buffer, text.AfterFirst('|'))
                ->GetAttributes()
                .SetParagraphStyleName(text.BeforeFirst('|'));
        }
        EnableCleanupOperation(c.operation, true);
        SetCleanupOptionString(c.operation, c.styleOption, c.existing);
        SetCleanupOptionString(c.operation, qbCleanup::SpacedStyle, "Spaced");
        EXPECT_EQ(Run(), c.changes);
        std::vector<std::string> after;
        for (wxRichTextObject* child : m_buffer.GetChildren()) {
            auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
            after.push_back((paragraph->GetAttributes().GetParagraphStyleName() + "|" +
                             paragraph->GetTextForRange(paragraph->GetRange()))
                                .ToStdString());
        }
        EXPECT_EQ(after, c.after);
    }
}

// Text keeps what the options ask for (emphasis as automatic styles, links with the "URL" style);
// paragraphs take the default style unless they are headings.
TEST_F(CleanupEngineTest, RemoveAllFormattingKeepsOnlyWhatIsAskedFor)
{
    for (bool keepBold : {true, false}) {
        SCOPED_TRACE(keepBold);
        m_buffer.DeleteChildren();
        ClearDocumentCleanupSelection();
        if (!m_sheet.FindParagraphStyle("Normal"))
            m_sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Normal"));
        auto* heading = Paragraph(m_buffer, "Title");
        heading->GetAttributes().SetParagraphStyleName("Heading 1");
        heading->GetAttributes().SetOutlineLevel(0);
        auto* paragraph = Paragraph(m_buffer, "");
        paragraph->DeleteChildren();
        AddRun(paragraph, "plain ");
        AddRun(paragraph, "code ", "Code");
        auto* bold = new wxRichTextPlainText("bold ", paragraph);
        bold->GetAttributes().SetFontWeight(wxFONTWEIGHT_BOLD);
        bold->GetAttributes().SetFontFaceName("Arial");
        paragraph->AppendChild(bold);
        auto* link = new wxRichTextPlainText("link", paragraph);
        link->GetAttributes().SetURL("https://example.org/");
        link->GetAttributes().SetTextColour(*wxBLUE);
        paragraph->AppendChild(link);
        EnableCleanupOperation(qbCleanup::RemoveAllFormatting, true);
        SetCleanupOptionBool(qbCleanup::RemoveAllFormatting, "Keep bold", keepBold);

        EXPECT_GT(Run(), 0);
        EXPECT_EQ("Heading 1", heading->GetAttributes().GetParagraphStyleName());
        EXPECT_EQ("Normal", paragraph->GetAttributes().GetParagraphStyleName());
        ASSERT_EQ(4u, paragraph->GetChildCount());
        EXPECT_TRUE(paragraph->GetChild(0)->GetAttributes().IsDefault());
        EXPECT_TRUE(paragraph->GetChild(1)->GetAttributes().IsDefault()) << "the character style goes";
        const wxRichTextAttr& boldNow = paragraph->GetChild(2)->GetAttributes();
        EXPECT_FALSE(boldNow.HasFontFaceName());
        EXPECT_EQ(keepBold, boldNow.HasFontWeight());
        EXPECT_EQ(keepBold, IsAutomaticStyleName(boldNow.GetCharacterStyleName()));
        const wxRichTextAttr& linkNow = paragraph->GetChild(3)->GetAttributes();
        EXPECT_EQ("https://example.org/", linkNow.GetURL());
        EXPECT_EQ("URL", linkNow.GetCharacterStyleName());
        EXPECT_FALSE(linkNow.HasTextColour());
        EXPECT_NE(nullptr, m_sheet.FindCharacterStyle("URL"));
        EXPECT_EQ(0, Run()) << "a second run finds nothing more";
    }
}

TEST_F(CleanupEngineTest, BoxesGiveTheirParagraphsToTheText)
{
    auto* holder = Paragraph(m_buffer, "a");
    auto* box = new wxRichTextBox(holder);
    holder->AppendChild(box);
    box->AddParagraph("b");
    box->AddParagraph("c");
    Paragraph(m_buffer, "d");
    EnableCleanupOperation(qbCleanup::RemoveBoxes, true);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Texts(m_buffer), (std::vector<std::string>{"a", "b", "c", "d"}));
    for (wxRichTextObject* child : holder->GetChildren())
        EXPECT_EQ(nullptr, wxDynamicCast(child, wxRichTextBox));
    EXPECT_EQ(0, Run()) << "nothing is left to unwrap";
}

TEST_F(CleanupEngineTest, CellsAndNotesAreCleanedToo)
{
    auto* paragraph = Paragraph(m_buffer, "see note ");
    wxRichTextBuffer note;
    note.AddParagraph("  note text  ");
    AddFootnote(paragraph, note);
    m_buffer.UpdateRanges();
    auto* holder = new wxRichTextParagraph(&m_buffer);
    m_buffer.AppendChild(holder);
    auto* table = new wxRichTextTable(holder);
    table->CreateTable(1, 1);
    holder->AppendChild(table);
    table->GetCell(0, 0)->AddParagraph(" cell ");
    m_buffer.UpdateRanges();

    EnableCleanupOperation(qbCleanup::RemoveEdgeSpaces, true);
    EXPECT_GE(Run(), 3);
    const wxRichTextFootnote cleaned = ReadFootnote(paragraph->GetChildren().GetLast()->GetData());
    EXPECT_EQ(cleaned.GetContent().GetText(), "note text");
    EXPECT_EQ(Texts(*table->GetCell(0, 0)).back(), "cell");
}

} // namespace

namespace {

class BookCleanupTest : public InMemoryProjectTest
{
protected:
    BookCleanupTest()
    {
        CleanupOptionTable().clear();
        qbDocumentCleanupDialog::CreateOptionDefinitions();
        m_project.EnsureRootFolders();
    }
    ~BookCleanupTest() override { CleanupOptionTable().clear(); }

    qbTextSectionScrap* Section(const wxString& title, const std::vector<wxString>& paragraphs)
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        for (const wxString& text : paragraphs)
            buffer.AppendChild(new wxRichTextParagraph(text, &buffer));
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
        section->SetModified(false);
        return section;
    }
};

TEST_F(BookCleanupTest, EverySectionIsCleanedAndOnlyChangedOnesAreStored)
{
    qbTextSectionScrap* messy = Section("Messy", {" one ", "", "two"});
    qbTextSectionScrap* tidy = Section("Tidy", {"clean"});
    EnableCleanupOperation(qbCleanup::RemoveEdgeSpaces, true);
    EnableCleanupOperation(qbCleanup::RemoveEmptyParagraphs, true);
    wxString log;
    EXPECT_EQ(RunCleanupOperations(m_project, log, nullptr), 3);
    EXPECT_EQ(StoredText(messy), "one\ntwo");
    EXPECT_EQ(StoredText(tidy), "clean");
    EXPECT_TRUE(log.empty());
}

TEST_F(BookCleanupTest, NothingRunsWithoutOperationsOrOnAReadOnlyProject)
{
    qbTextSectionScrap* section = Section("Chapter", {" text "});
    wxString log;
    EXPECT_EQ(RunCleanupOperations(m_project, log, nullptr), 0);
    EnableCleanupOperation(qbCleanup::RemoveEdgeSpaces, true);
    m_project.SetReadOnly(true);
    EXPECT_EQ(RunCleanupOperations(m_project, log, nullptr), 0);
    EXPECT_EQ(StoredText(section), " text ");
    EXPECT_FALSE(CleanUpFormatting(m_project, nullptr)) << "a read-only project shows no dialog";
}

} // namespace
