/*
 * Checks how a section is made ready for writing: each test fills a section buffer, sets project
 * and configuration options, and prepares a copy of it for a format such as epub, odt or txt. The
 * results are read from three places: the working copy, shown as text with element objects in
 * square brackets and paragraphs divided by bars, the project's build messages, and its build
 * counters. The section must keep its content throughout. Messages and counters belong to the
 * project and carry over from one preparation to the next within a test, so the order of the calls
 * matters. Objects such as notes and elements need their templates added and indexed before use.
 */
#include "foundation/BuildRandom.h"
#include "build/qbBookBuilder.h"
#include "framework/tsFolderDocument.h"
#include "build/qbBookGeneration.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSectionSourceMap.h"
#include "ui/wxStringTable.h"

#include "PreparationTestSupport.h"
#include "richtextutils/BookContentFixtures.h"
#include "richtextutils/RichTextFixtures.h"
#include "richtextutils/ElementFixtures.h"
#include "richtextutils/FootnoteFixtures.h"
#include "richtextutils/RichTextAttributeRecord.h"
#include "richtextutils/SpecialObjectFixtures.h"
#include "richtextutils/templates/wxRichTextFootnotesInfo.h"
#include "richtextutils/templates/wxRichTextHRuleObjectTemplate.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace quobe::test;

// The application's answers for the advanced settings a preparation reads.
class SettingsHost : public qbBuildHost
{
public:
    // Only the line break warning is switched on; every other yes-or-no setting reads as off.
    bool GetAdvancedSettingBool(const wxString& name) const override { return name == "Line break warning"; }
    long GetAdvancedSettingLong(const wxString& name, long fallback) const override
    {
        return name == "Blank paragraphs warning threshold" ? blankThreshold : fallback;
    }
    // High enough that the few blank paragraphs of a test raise no message. A test that wants one
    // lowers the value before it prepares; other numeric settings return the caller's fallback.
    long blankThreshold = 20;
};

// Supplies the build host, project, configuration, style sheet and the two buffers. The host is
// installed globally for the life of one test and taken away again in the destructor, while the
// member is still alive.
class SectionPreparationTest : public testing::Test
{
protected:
    SectionPreparationTest()
    {
        qbBuildHost::Set(&host);
        section.DeleteChildren();
        section.SetStyleSheet(sheet);
        sheet->AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Normal"));
        document->SetTitle("Chapter One");
        document->SetId(5);
    }
    ~SectionPreparationTest() override { qbBuildHost::Set(nullptr); }

    // The writer's road: a copy of the section, prepared.
    void Prepare(const wxString& format = "epub")
    {
        StyleBareParagraphs(section);
        // Each call starts from the section again, so a second preparation does not build on the
        // first one's working copy. The project's messages and counters are not reset.
        working.Copy(section);
        qbBookBuilder(project).PreprocessBuffer(sourceMap, configuration, working, sheet, document.get(), format);
    }

    std::vector<wxString> Messages() { return MessageTexts(project.GetAllBuildMessages()); }

    // Notes and element objects with their registries, for an Epub 3 book.
    void UseNotesAndElements()
    {
        templates.Add(new NoteTemplate("footnote"));
        templates.Add(new wxRichTextHTMLElementTemplate);
        // The index is built after the templates are added; a test that adds another one later has
        // to build it again.
        templates.BuildIndex();
        tags = std::make_unique<ElementRegistries>();
        configuration.SetBool("Generate Epub", true);
        configuration.SetString("Epub version", "3.0");
    }

    // Members are destroyed in reverse order, so the buffers go before the document and the
    // project, and those before the templates and registries declared above them.
    SettingsHost host;
    wxRichTextSpecialObjectTemplates templates;
    std::unique_ptr<ElementRegistries> tags;
    qbProject project;
    qbBuildConfiguration configuration;
    qbSectionSourceMap sourceMap{"(unknown)"};
    std::unique_ptr<tsFolderDocument> document = std::make_unique<tsFolderDocument>();
    wxRichTextStyleSheet* sheet = new wxRichTextStyleSheet;
    wxRichTextBuffer section;
    wxRichTextBuffer working;
};

TEST_F(SectionPreparationTest, TheWorkingCopyIsPreparedAndTheSectionStaysAsItWas)
{
    // Content between the start and end of a condition tagged "web" is left out of the working
    // copy.
    configuration.SetString("Exclude content matching tags", "web");
    wxRichTextParagraph* heading = AddPieces(section, {"Start"});
    heading->GetAttributes().SetOutlineLevel(1);
    // An outline number is turned into text in front of the heading, giving "1. Start". Its bullet
    // text is cleared in the copy, as the number would otherwise appear twice.
    heading->GetAttributes().SetBulletText("1.");
    heading->GetAttributes().SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_OUTLINE);
    wxRichTextParagraph* body = AddPieces(section, {"print "});
    body->AppendChild(MakeTagObject("condition", true, "CondTags", "web"));
    body->AppendChild(new wxRichTextPlainText("online", body));
    body->AppendChild(MakeTagObject("condition", false));
    // This property's text is added behind the paragraph's own content. With "online" removed,
    // "print " and "." give "print .".
    body->GetProperties().SetProperty("Content after", wxString("."));
    // Children added directly to a paragraph do not renumber the buffer's ranges, so this is
    // called after the last change and before the preparation.
    section.UpdateRanges();
    const wxString before = ShowElements(section);

    Prepare();
    EXPECT_EQ("1. Start|print .", ShowElements(working));
    EXPECT_TRUE(
        wxDynamicCast(working.GetChild(0), wxRichTextParagraph)->GetAttributes().GetBulletText().empty());
    EXPECT_EQ(before, ShowElements(section));
    EXPECT_EQ("1.", heading->GetAttributes().GetBulletText());
    EXPECT_EQ(1, project.GetBuildState().m_convertedTexts);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SectionPreparationTest, OpenDocumentOutputKeepsTheHeadingNumberAsNumbering)
{
    wxRichTextParagraph* heading = AddPieces(section, {"Start"});
    heading->GetAttributes().SetOutlineLevel(1);
    heading->GetAttributes().SetBulletText("1.");
    // For OpenDocument the number stays an attribute of the paragraph, so the text shown is the
    // bare heading.
    Prepare("odt");
    EXPECT_EQ("Start", ShowElements(working));
}

TEST_F(SectionPreparationTest, SectionFaultsAreReportedWithTheirPlace)
{
    // Character 1 is not allowed in the book's XML. The message shows it as an asterisk, so the
    // report itself stays readable.
    document->SetTitle(wxString("Bad") + wxUniChar(1) + "Title");
    AddPieces(section, {"x", "</span"});
    // Character 29 is the one wxRichText uses for a line break inside a paragraph, here as the
    // very first character.
    wxRichTextParagraph* broken = AddPieces(section, {wxString(wxUniChar(29)).ToStdString() + "text"});
    (void)broken;

    Prepare();
    // These texts still carry the %s placeholder where the document's title belongs; GetText on
    // the message itself returns it filled in. The title is checked before the paragraphs, which
    // fixes the order.
    const std::vector<wxString> expected = {
        "ERROR (Quobe): the invalid character 1 (hex 0x1) was found in the document title: Bad*Title",
        "ERROR (Quobe): terminating span tag without a corresponding start tag.",
        "TIP (Quobe): line break at the start of a paragraph found in document %s.",
    };
    EXPECT_EQ(expected, Messages());
    const ebEpubError& lineBreak = project.GetAllBuildMessages().Item(2);
    EXPECT_EQ(wxString("TIP (Quobe): line break at the start of a paragraph found in document Bad") +
                  wxUniChar(1) + "Title.",
              lineBreak.GetText());
    // The position matches the zero-based index of the faulty paragraph, the second one added. A
    // fault in the title belongs to no paragraph and has -1.
    EXPECT_EQ(1, lineBreak.GetPosition());
    EXPECT_EQ(5, lineBreak.GetDocumentId());
    EXPECT_EQ(-1, project.GetAllBuildMessages().Item(0).GetPosition());
}

TEST_F(SectionPreparationTest, AnEmptySectionIsReportedForBookFormatsOnly)
{
    AddPieces(section, {});
    // The silent format goes first: messages pile up in the project, so after the epub run the
    // list could no longer show that txt adds nothing.
    Prepare("txt");
    EXPECT_TRUE(Messages().empty());
    Prepare("epub");
    EXPECT_EQ(
        std::vector<wxString>{
            "WARNING (Quobe): document Chapter One was empty. This will cause an EpubCheck error."},
        Messages());
}

TEST_F(SectionPreparationTest, BlankParagraphsAreCountedAndAStartingPageBreakIsATip)
{
    // The break is on the very first paragraph, where it has nothing to separate from what
    // follows, so it is reported as a tip and not as an error.
    AddPieces(section, {"first"})->GetAttributes().SetPageBreak(true);
    AddPieces(section, {});
    AddPieces(section, {"last"});
    Prepare();
    // One blank paragraph is counted but stays below the threshold of 20, so the page break tip is
    // the only message.
    EXPECT_EQ(1, project.GetBuildState().m_blankParagraphs);
    ASSERT_EQ(std::vector<wxString>{"TIP (Quobe): page break found at the start of document %s."},
              Messages());
    const ebEpubError& tip = project.GetAllBuildMessages().Item(0);
    EXPECT_TRUE(tip.GetTip().EndsWith("See also KB0241."));
    // The links are an ordered list: the command that acts on the place comes first and the help
    // topic last.
    ASSERT_EQ(2u, tip.GetLinks().size());
    EXPECT_TRUE(tip.GetLinks()[0].Contains("cmd:7024"));
    EXPECT_TRUE(tip.GetLinks()[1].Contains("help-topic:1005"));
}

TEST_F(SectionPreparationTest, AThresholdOfOneNamesEachBlankParagraphAndOffersTheCleanup)
{
    AddPieces(section, {"first"});
    AddPieces(section, {});
    AddPieces(section, {"last"});
    // The same single blank paragraph now reaches the threshold and is reported.
    host.blankThreshold = 1;
    Prepare();
    EXPECT_EQ(1, project.GetBuildState().m_blankParagraphs);
    ASSERT_EQ(std::vector<wxString>{"TIP (Quobe): blank paragraph found in document %s."}, Messages());
    const ebEpubError& tip = project.GetAllBuildMessages().Item(0);
    EXPECT_TRUE(tip.GetTip().EndsWith("See also KB0239."));
    ASSERT_EQ(3u, tip.GetLinks().size());
    EXPECT_TRUE(tip.GetLinks()[0].Contains("cmd:1266"));
    // Besides the cleanup command and the help topic, this tip links to the very setting that
    // controls it, so the user can raise the limit from the message.
    EXPECT_TRUE(tip.GetLinks()[1].Contains("Blank paragraphs warning threshold"));
    EXPECT_TRUE(tip.GetLinks()[2].Contains("help-topic:1005"));
}

TEST_F(SectionPreparationTest, PrintPageNumbersAreShownBeforeTheirParagraphWhenAsked)
{
    auto* boxStyle = new wxRichTextBoxStyleDefinition("Page Box");
    boxStyle->GetStyle().GetTextBoxAttr().GetBorder().SetWidth(1, wxTEXT_ATTR_UNITS_PIXELS);
    sheet->AddBoxStyle(boxStyle);
    // A reference into the project's data, so clearing the box style further down takes effect in
    // the next preparation.
    qbVisiblePageNumberSettings& numbers = project.GetProjectData().m_visiblePageNumberSettings;
    // %PAGE% is replaced by the marker's page number: "12" becomes "[12]".
    numbers.m_formatString = "[%PAGE%]";
    numbers.m_boxStyle = "Page Box";
    AddPieces(section, {"before"});
    wxRichTextParagraph* holder = AddPieces(section, {"on page twelve"});
    auto* marker = new wxRichTextField("page", holder);
    // The marker stands at the end of its paragraph, yet the visible number is placed in front of
    // the whole paragraph.
    marker->GetProperties().SetProperty("object-name", wxString("page"));
    marker->GetProperties().SetProperty("Field-Page number", wxString("12"));
    holder->AppendChild(marker);
    section.UpdateRanges();

    Prepare();
    // Settings alone change nothing; the number appears only when the configuration asks for it as
    // well.
    EXPECT_EQ(2u, working.GetChildCount()) << "not without the configuration's option";
    configuration.SetBool("Show page numbers", true);
    Prepare();
    // The new paragraph sits at index 1, between "before" and the paragraph with the marker, and
    // holds nothing but the box.
    ASSERT_EQ(3u, working.GetChildCount());
    auto* outer = wxDynamicCast(working.GetChild(1), wxRichTextParagraph);
    ASSERT_TRUE(outer && outer->GetChildCount() == 1);
    auto* box = wxDynamicCast(outer->GetChild(0), wxRichTextBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ("Page Box", box->GetAttributes().GetTextBoxAttr().GetBoxStyleName());
    EXPECT_EQ("[12]", box->GetText());
    // The paragraph inside the box needs a style of its own, since it is a new one and takes none
    // from the paragraph with the marker.
    EXPECT_EQ("Normal",
              wxDynamicCast(box->GetChild(0), wxRichTextParagraph)->GetAttributes().GetParagraphStyleName());
    EXPECT_TRUE(ShowElements(working).Contains("on page twelve"));

    // Without a box style there is no box, and the inserted paragraph carries the number itself.
    numbers.m_boxStyle.clear();
    Prepare();
    auto* plain = wxDynamicCast(working.GetChild(1), wxRichTextParagraph);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ("[12]", plain->GetTextForRange(plain->GetRange()));
}

TEST_F(SectionPreparationTest, SingleLetterWordsAreBoundWhenTheConfigurationAsks)
{
    AddPieces(section, {"a cat"});
    Prepare();
    EXPECT_EQ("a cat", ShowElements(working));
    configuration.SetBool("Orphan control for single-letter words", true);
    Prepare();
    // The blank after the single letter becomes a no-break space, so a line cannot end with "a".
    // Other text is left as it is.
    EXPECT_EQ(wxString(L"a\u00A0cat"), ShowElements(working));
}

// A personalised book: with the configuration's "Replace strings in content" on and a string table in
// force, its keys in the text, in properties and in link targets become the values for this build.
TEST_F(SectionPreparationTest, StringTableKeysInTheTextBecomeTheirValuesWhenTheConfigurationAsks)
{
    wxStringTable table("Readers");
    table.SetString("READER", "Ann Reed");
    // A key with an empty value must vanish from the text; it must not be treated like an unknown
    // key and stay.
    table.SetString("NOTHING", "");
    // The percent sign of "100%" must not open a key: the characters up to the next percent sign
    // name nothing in the table, so they stay and %NOTHING% is still recognised.
    wxRichTextParagraph* greeting = AddPieces(section, {"Dear %READER%,", " 100% yours%NOTHING%."});
    greeting->GetProperties().SetProperty("Content after", wxString("(for %READER%)"));
    wxRichTextParagraph* links = AddPieces(section, {"shop", " and ", "sale"});
    // In an address the percent signs of a key are themselves escaped, so %READER% appears as
    // %25READER%25. The other address also has a %25 that belongs to no key and must remain
    // escaped.
    links->GetChild(0)->GetAttributes().SetURL("https://example.com/?u=%25READER%25");
    links->GetChild(2)->GetAttributes().SetURL("https://example.com/a%25b?u=%25READER%25");
    section.UpdateRanges();
    // Reads the address of one run in the second paragraph of the working copy. Children 0 and 2
    // are the two links, with " and " between them.
    const auto url = [this](size_t child) {
        return static_cast<wxRichTextParagraph*>(working.GetChild(1))->GetChild(child)->GetAttributes().GetURL();
    };

    // A table in force is not enough. With the option off the keys stay, both in the text and in
    // the addresses.
    project.SetStringTableInForce(&table);
    configuration.SetBool("Replace strings in content", false);
    Prepare();
    EXPECT_EQ(std::string("Dear %READER%, 100% yours%NOTHING%.(for %READER%)|shop and sale"), std::string(ShowElements(working).utf8_str()));
    EXPECT_TRUE(url(0).Contains("%25READER%25")) << url(0);

    configuration.SetBool("Replace strings in content", true);
    Prepare();
    EXPECT_EQ(std::string("Dear Ann Reed, 100% yours.(for Ann Reed)|shop and sale"), std::string(ShowElements(working).utf8_str()));
    EXPECT_EQ("(for Ann Reed)", working.GetChild(0)->GetProperties().GetPropertyString("Content after"));
    // Both spellings of the blank in the address are accepted.
    EXPECT_TRUE(url(0).Contains("u=Ann Reed") || url(0).Contains("u=Ann%20Reed")) << url(0);
    EXPECT_TRUE(url(2).Contains("a%25b?u=Ann")) << "an escaped percent sign of the address stays: " << url(2);
    // The text of "Content after" is missing here because only the preparation turns the property
    // into text.
    EXPECT_EQ("Dear %READER%, 100% yours%NOTHING%.|shop and sale", ShowElements(section))
        << "the section itself keeps its keys";

    // The table is local to this test while the project outlives it, so the pointer is taken back
    // before the table goes. The option is still on, which shows that the missing table alone
    // keeps the keys.
    project.SetStringTableInForce(nullptr);
    Prepare();
    EXPECT_EQ(std::string("Dear %READER%, 100% yours%NOTHING%.(for %READER%)|shop and sale"), std::string(ShowElements(working).utf8_str()))
        << "outside a build no table is in force";
}

// Puts the text into a buffer of its own and adds it to the paragraph as a note. Callers update
// the section's ranges afterwards.
wxRichTextField* AddNote(wxRichTextParagraph* paragraph, const std::string& text)
{
    wxRichTextBuffer note;
    note.DeleteChildren();
    AddPieces(note, {text});
    return AddFootnote(paragraph, note);
}

// One way of showing a note's number. The custom pattern counts only for the custom style, and the
// expected text covers just the first paragraph, up to the first bar.
struct CitationCase
{
    const char* name;
    int style;
    const char* custom;
    const char* shown;
};

TEST_F(SectionPreparationTest, NotesAreNumberedCitedAndCollectedAtTheEndOfTheSection)
{
    templates.Add(new NoteTemplate("footnote"));
    templates.Add(new TestObjectTemplate("bookmark"));
    templates.BuildIndex();
    const std::vector<CitationCase> cases = {
        {"superscript", wxRichTextFootnotesInfo::MarkSuperscript, "", "x[]1[]"},
        {"brackets", wxRichTextFootnotesInfo::MarkBrackets, "", "x[][1][]"},
        {"custom with blanks kept outside", wxRichTextFootnotesInfo::MarkCustom, " (%REF%) ", "x [](1) []"},
    };
    for (const CitationCase& c : cases) {
        SCOPED_TRACE(c.name);
        project.GetProjectData().m_footnotesInfo.m_referenceStyleCitation = c.style;
        project.GetProjectData().m_footnotesInfo.m_endnotesCustomTextCitation = c.custom;
        // The section is rebuilt for each case. Numbering starts at 1 again every time, as the
        // project is not set to number across sections.
        section.DeleteChildren();
        AddNote(AddPieces(section, {"x"}), "note text");
        section.UpdateRanges();
        Prepare();
        EXPECT_EQ(c.shown, ShowElements(working).BeforeFirst('|'));
        EXPECT_TRUE(ShowElements(working).Contains("note text"));
        EXPECT_EQ("x[]", ShowElements(section));
    }
    auto* paragraph = wxDynamicCast(working.GetChild(0), wxRichTextParagraph);
    // The checks read the last case, whose six children are "x", a blank, the bookmark, the
    // citation "(1)", a blank and the note. Adding a case behind it would shift these positions.
    ASSERT_EQ(6u, paragraph->GetChildCount());
    EXPECT_TRUE(IsSpecialObject(paragraph->GetChild(2), "bookmark"));
    // The link points into the same document by its id, the 5 given in the fixture, at the
    // bookmark beside the collected note. The citation's own bookmark at index 2 allows the way
    // back.
    EXPECT_TRUE(
        paragraph->GetChild(3)->GetAttributes().GetURL().StartsWith("doc:5,ref_footnotebookmark_end_5_"));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SectionPreparationTest, CitationsTakeTheProjectsFootnoteCitationLinkStyle)
{
    templates.Add(new NoteTemplate("footnote"));
    templates.BuildIndex();
    project.GetProjectData().m_linkStyles.SetCategoryLinkStyle("Footnote citation", "Note Link");
    AddNote(AddPieces(section, {"x"}), "note text");
    section.UpdateRanges();
    Prepare();
    auto* paragraph = wxDynamicCast(working.GetChild(0), wxRichTextParagraph);
    wxRichTextObject* citation = nullptr;
    // The citation is found by its address, as it is the only run here with a link to a document.
    for (wxRichTextObject* child : paragraph->GetChildren())
        if (child->GetAttributes().GetURL().Contains("doc:"))
            citation = child;
    ASSERT_NE(citation, nullptr);
    // The link style travels inside the address string and not as a character style, so the
    // address has to be parsed to see it.
    wxRichTextLinkSpec link;
    ASSERT_TRUE(link.Parse(citation->GetAttributes().GetURL()));
    EXPECT_EQ("Note Link", link.GetLinkStyle());
}

TEST_F(SectionPreparationTest, NumberingContinuesAcrossSectionsWhenTheProjectSaysSo)
{
    templates.Add(new NoteTemplate("footnote"));
    templates.BuildIndex();
    project.GetProjectData().m_footnotesInfo.m_footnotesNumberingStyle =
        wxRichTextFootnotesInfo::NumberingGlobal;
    wxRichTextParagraph* paragraph = AddPieces(section, {"x"});
    AddNote(paragraph, "one");
    AddNote(paragraph, "two");
    section.UpdateRanges();
    Prepare("txt");
    // The counter holds the next free number: two notes starting at 1 leave it at 3.
    EXPECT_EQ(3, project.GetBuildState().m_nextFootnoteNumber);
    // Preparing the same section again stands for the next section of the book. Its notes become 3
    // and 4 and the counter ends at 5.
    Prepare("txt");
    EXPECT_EQ(5, project.GetBuildState().m_nextFootnoteNumber);
    EXPECT_TRUE(ShowElements(working).StartsWith("x3[]4[]"));
}

TEST_F(SectionPreparationTest, Epub3NoteBlocksAreASectionOfFootnotes)
{
    UseNotesAndElements();
    AddNote(AddPieces(section, {"x"}), "note text");
    section.UpdateRanges();
    Prepare();
    const wxString shown = ShowElements(working);
    EXPECT_TRUE(shown.Contains("|[section]|")) << shown;
    EXPECT_TRUE(shown.EndsWith("|[/section]")) << shown;
    auto* start = wxDynamicCast(working.GetChild(1), wxRichTextParagraph);
    ASSERT_TRUE(start);
    // The element in front of the notes sits at index 1, right after the only text paragraph, and
    // tells readers by its type what the block is.
    EXPECT_EQ("footnotes", start->GetChild(0)->GetProperties().GetPropertyString("Epub type"));

    // Hidden footnotes leave no block to wrap, so the section element goes too.
    configuration.SetBool("Hide footnotes", true);
    Prepare();
    EXPECT_FALSE(ShowElements(working).Contains("[section]"));
}

TEST_F(SectionPreparationTest, ARuleSeparatesTheNotesUnlessTheyAreHidden)
{
    UseNotesAndElements();
    templates.Add(new wxRichTextHRuleObjectTemplate);
    // The rule's template was added after the index had been built, so it is built again.
    templates.BuildIndex();
    project.GetProjectData().m_accessibilitySettings.m_generateSections = true;
    AddPieces(section, {"One"})->GetAttributes().SetParagraphStyleName("Heading 1");
    AddPieces(section, {"Two"})->GetAttributes().SetParagraphStyleName("Heading 2");
    AddNote(AddPieces(section, {"x"}), "note text");
    section.UpdateRanges();
    // The paragraph holding the rule; -1 when there is none.
    const auto ruleAt = [this] {
        for (size_t i = 0; i < working.GetChildCount(); ++i) {
            auto* paragraph = wxDynamicCast(working.GetChild(i), wxRichTextParagraph);
            if (paragraph && paragraph->GetChildCount() == 1 &&
                IsSpecialObject(paragraph->GetChild(0), "hrule"))
                return static_cast<int>(i);
        }
        return -1;
    };

    Prepare();
    const wxString shown = ShowElements(working);
    // The deeper section closes before the note block's section element, which the rule follows.
    EXPECT_TRUE(shown.Contains("|[/section]|[section]|[]|")) << shown;
    ASSERT_NE(-1, ruleAt()) << shown;
    EXPECT_EQ("Normal", wxDynamicCast(working.GetChild(static_cast<size_t>(ruleAt())), wxRichTextParagraph)
                            ->GetAttributes()
                            .GetParagraphStyleName());

    // Epub 2 gets no section elements, so "One", "Two" and "x" take indexes 0 to 2 and the rule
    // follows at 3.
    configuration.SetString("Epub version", "2");
    Prepare();
    EXPECT_EQ(3, ruleAt()) << "right after the text: " << ShowElements(working);
    configuration.SetBool("Hide footnotes", true);
    Prepare();
    EXPECT_EQ(-1, ruleAt()) << ShowElements(working);
}

TEST_F(SectionPreparationTest, DropCapCSSWithAClassNameOrBracesIsAnError)
{
    // Adds a paragraph whose advanced attributes turn drop capitals on with the given custom CSS.
    // The flag marks that part of the record as set.
    const auto dropCaps = [this](const wxString& text, const wxString& css) {
        RichTextAttributeRecord record;
        record.m_flags = RichTextAttributeRecord::kDropCaps;
        record.m_dropCapsEnabled = true;
        record.m_dropCapsCustomCSS = css;
        WriteAdvancedAttributes(record, AddPieces(section, {text.ToStdString()})->GetProperties());
    };
    dropCaps("fine", "color: red;");
    // The value is meant to hold properties only. A class name, even after a blank, or a brace
    // that would end the rule and start another is refused, while "color: red;" passes.
    dropCaps("selector", " .initial");
    dropCaps("braces", "color: red } p {");
    section.UpdateRanges();

    configuration.SetBool("Generate Epub", true);
    Prepare();
    const std::vector<wxString> expected(
        2, "ERROR (Quobe): Custom CSS properties should not include a class name or curly brackets.");
    EXPECT_EQ(expected, Messages());
    const ebEpubErrors& messages = project.GetAllBuildMessages();
    ASSERT_EQ(2u, messages.GetCount());
    EXPECT_EQ("Please correct the style or paragraph formatting.", messages.Item(0).GetTip());
    // Both messages have the same text, so the position is what tells the two paragraphs apart.
    EXPECT_NE(messages.Item(0).GetPosition(), messages.Item(1).GetPosition());

    // A format that shows no drop capitals does not check them.
    configuration.SetBool("Generate Epub", false);
    Prepare("txt");
    // Still the two messages of the first run, since they are kept; a check in this run would have
    // made it four.
    EXPECT_EQ(2u, Messages().size());
}

TEST_F(SectionPreparationTest, DropCapitalsBecomeAStyleForBooksAndSmallCapitalsForOpenDocument)
{
    // Mode 0 gives drop capitals and mode 1 small capitals, so each run below can be checked for
    // both kinds, with "Plain" as the paragraph that must not change.
    const auto dropCaps = [this](const wxString& text, int mode) {
        WriteAdvancedAttributes(DropCapsRecord(mode, 3, 1),
                                AddPieces(section, {text.ToStdString()})->GetProperties());
    };
    dropCaps("Once", 0);
    dropCaps("Twice", 1);
    AddPieces(section, {"Plain"});
    section.UpdateRanges();
    const auto first = [](wxRichTextBuffer& buffer, size_t paragraph) {
        return static_cast<wxRichTextPlainText*>(
            static_cast<wxRichTextParagraph*>(buffer.GetChild(paragraph))->GetChild(0));
    };
    // Returns a copy of the attributes, so the value does not depend on the working copy that the
    // next preparation replaces.
    const auto letterStyle = [&](size_t paragraph) { return first(working, paragraph)->GetAttributes(); };
    const auto firstText = [&](size_t paragraph) { return first(working, paragraph)->GetText(); };

    configuration.SetBool("Generate Epub", true);
    Prepare();
    // The first letter is split off as a run of its own, so that only it carries the generated
    // character style.
    EXPECT_EQ("O", firstText(0));
    EXPECT_TRUE(letterStyle(0).GetCharacterStyleName().StartsWith("Char Drop Caps"));
    wxRichTextCharacterStyleDefinition* made = sheet->FindCharacterStyle(letterStyle(0).GetCharacterStyleName());
    ASSERT_NE(nullptr, made);
    // The generated style keeps its CSS in its description; the sheet gets a new style although
    // the section does not refer to it.
    EXPECT_TRUE(made->GetDescription().Contains("{ font-size: 460%; float: left;")) << made->GetDescription();
    EXPECT_EQ("Plain", firstText(2));
    EXPECT_FALSE(letterStyle(2).HasCharacterStyleName());
    // The section itself is left as it was.
    EXPECT_EQ(1u, static_cast<wxRichTextParagraph*>(section.GetChild(0))->GetChildCount());
    EXPECT_FALSE(first(section, 0)->GetAttributes().HasCharacterStyleName());

    // OpenDocument: drop capitals are the writer's, small capitals become bold small capitals.
    sheet->DeleteStyles();
    configuration.SetBool("Generate Epub", false);
    configuration.SetBool("Generate ODT", true);
    Prepare("odt");
    // A drop capital stays part of its word here, while for small capitals the first letter is
    // still split off and formatted directly, without a style.
    EXPECT_EQ("Once", firstText(0));
    EXPECT_EQ("T", firstText(1));
    EXPECT_EQ(wxFONTWEIGHT_BOLD, letterStyle(1).GetFontWeight());
    EXPECT_TRUE(letterStyle(1).GetTextEffects() & wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
    EXPECT_EQ(0u, sheet->GetCharacterStyleCount());
}

// A picture paragraph with a caption paragraph after it.
struct FigureCase
{
    const char* name;
    const char* epubVersion;
    bool floating;
    // The expected working copy: the lone pair of brackets is the picture, and named brackets are
    // the elements put around it.
    const char* shown;
};

TEST_F(SectionPreparationTest, CaptionedPicturesBecomeFiguresAsTheAccessibilitySettingsAsk)
{
    UseNotesAndElements();
    qbAccessibilitySettings& accessibility = project.GetProjectData().m_accessibilitySettings;
    accessibility.m_useCaptions = true;
    const std::vector<FigureCase> cases = {
        {"a floating picture", "3.0", true, "before|[]|A cat|after"},
        {"Epub 2", "2.0", false, "before|[div]|[]|A cat|[/div]|after"},
        {"Epub 3", "3.0", false, "before|[figure]|[]|[figcaption]A cat[/figcaption]|[/figure]|after"},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.name);
        configuration.SetString("Epub version", c.epubVersion);
        section.DeleteChildren();
        AddPieces(section, {"before"});
        wxRichTextParagraph* picture = AddPieces(section, {});
        auto* image = new wxRichTextImage(picture);
        if (c.floating)
            image->GetAttributes().GetTextBoxAttr().SetFloatMode(wxTEXT_BOX_ATTR_FLOAT_LEFT);
        picture->AppendChild(image);
        // The caption is recognised by its paragraph style and its place right after the picture,
        // not by its text.
        AddPieces(section, {"A cat"})->GetAttributes().SetParagraphStyleName("Figure Caption");
        AddPieces(section, {"after"});
        section.UpdateRanges();
        Prepare();
        EXPECT_EQ(c.shown, ShowElements(working));
    }

    // The figure keeps together and is a group; wrapping again adds nothing.
    auto* start = wxDynamicCast(working.GetChild(1), wxRichTextParagraph);
    ASSERT_TRUE(start);
    EXPECT_EQ("group", start->GetChild(0)->GetProperties().GetPropertyString("Role"));
    EXPECT_EQ("avoid", start->GetChild(0)->GetProperties().GetPropertyString("Page break inside"));
    // The return value is the number of figures wrapped. Zero shows that an already wrapped
    // picture is recognised, so a repeated call does not nest figures.
    EXPECT_EQ(0, qbBookBuilder(project).WrapCaptionedFigures(document.get(), configuration, working));
}

TEST_F(SectionPreparationTest, APicturesDescriptionCanBecomeItsCaptionsDetails)
{
    UseNotesAndElements();
    qbAccessibilitySettings& accessibility = project.GetProjectData().m_accessibilitySettings;
    accessibility.m_useCaptions = true;
    accessibility.m_useDescriptionAsCaptionDetails = true;
    // With no styles for captions after a picture, only a caption in front of it can match.
    accessibility.m_captionStylesAfter.clear();
    accessibility.m_captionStylesBefore = "Caption above";
    // Written in different case from the setting, which shows that style names are compared
    // without regard to case.
    AddPieces(section, {"A cat"})->GetAttributes().SetParagraphStyleName("caption ABOVE");
    wxRichTextParagraph* picture = AddPieces(section, {});
    auto* image = new wxRichTextImage(picture);
    image->GetProperties().SetProperty("Alt", wxString("a tabby asleep"));
    picture->AppendChild(image);
    section.UpdateRanges();
    Prepare();
    EXPECT_EQ(
        "[figure]|[figcaption][details][summary]A cat[/summary]a tabby asleep[/details][/figcaption]|[]|"
        "[/figure]",
        ShowElements(working));
    auto* shownPicture = wxDynamicCast(working.GetChild(2), wxRichTextParagraph);
    ASSERT_TRUE(shownPicture);
    // The description now stands in the details, so the picture's own is emptied in the copy; the
    // text would otherwise be given twice.
    EXPECT_EQ("", shownPicture->GetChild(0)->GetProperties().GetPropertyString("Alt"));
    EXPECT_EQ("a tabby asleep", image->GetProperties().GetPropertyString("Alt"))
        << "the section is untouched";
}

TEST_F(SectionPreparationTest, ASeededBuildPairsItsElementsWithTheSameIdsEveryTime)
{
    UseNotesAndElements();
    AddNote(AddPieces(section, {"x"}), "note text");
    section.UpdateRanges();
    // Reads the id that ties the note block's start element to its end. An empty string means
    // there was no such paragraph.
    const auto noteBlockId = [this] {
        auto* start = wxDynamicCast(working.GetChild(1), wxRichTextParagraph);
        return start ? start->GetChild(0)->GetProperties().GetPropertyString("TagId") : wxString();
    };

    SeedBuildRandom(1234);
    Prepare();
    const wxString first = noteBlockId();
    Prepare();
    // The second run goes on with the same random sequence and so gets another id; only a new
    // start from the same seed repeats the first.
    EXPECT_NE(first, noteBlockId());
    SeedBuildRandom(1234);
    Prepare();
    // The length also rules out that two empty strings were compared.
    EXPECT_EQ(12u, first.length());
    EXPECT_EQ(first, noteBlockId());
}

TEST_F(SectionPreparationTest, Epub3SectionsWrapTheHeadingsAndTheChapterKeepsItsNotes)
{
    UseNotesAndElements();
    qbAccessibilitySettings& accessibility = project.GetProjectData().m_accessibilitySettings;
    accessibility.m_generateSections = true;
    accessibility.m_generatePhraseTags = true;
    AddPieces(section, {"One"})->GetAttributes().SetParagraphStyleName("Heading 1");
    AddPieces(section, {"Part"})->GetAttributes().SetParagraphStyleName("Heading 2");
    wxRichTextParagraph* body = AddPieces(section, {"a ", "word"});
    body->GetChild(1)->GetAttributes().SetCharacterStyleName("Emphasis");
    AddNote(body, "note text");
    section.UpdateRanges();

    Prepare();
    const wxString shown = ShowElements(working);
    // A heading of level 2 opens its section inside that of level 1, and the "Emphasis" character
    // style becomes an em element.
    EXPECT_TRUE(shown.StartsWith("[section]|One|[section]|Part|a [em]word[/em]")) << shown;
    // The part closes before the note block, the chapter after it.
    EXPECT_TRUE(shown.Contains("|[/section]|[section]|")) << shown;
    EXPECT_TRUE(shown.EndsWith("|[/section]|[/section]")) << shown;
    wxString counted = shown;
    // Replace returns how many it found: one each for the chapter, the part and the note block. It
    // changes the string, hence the copy.
    EXPECT_EQ(3u, counted.Replace("[section]", "", true));
    EXPECT_EQ("One|Part|a word[]", ShowElements(section));

    // OpenDocument output has no use for these elements, even with the settings still on.
    Prepare("odt");
    EXPECT_FALSE(ShowElements(working).Contains("[section]"));
}

// Nothing a preparation writes may depend on the locale: a decimal comma reads the Epub version
// and numbers the notes as the C locale does.
TEST_F(SectionPreparationTest, ADecimalCommaLocalePreparesTheSameWorkingCopy)
{
    UseNotesAndElements();
    project.GetProjectData().m_accessibilitySettings.m_generateSections = true;
    AddPieces(section, {"One"})->GetAttributes().SetParagraphStyleName("Heading 1");
    AddNote(AddPieces(section, {"x"}), "note 1.5");
    section.UpdateRanges();
    // Random sequence and note number are put back before every run, so that the locale is the
    // only thing that can make two results differ.
    const auto prepareShown = [this] {
        SeedBuildRandom(99);
        project.GetBuildState().m_nextFootnoteNumber = 1;
        Prepare();
        return ShowElements(working);
    };
    const wxString inC = prepareShown();
    // Without this check, two results that both lack the sections would count as equal.
    ASSERT_TRUE(inC.Contains("[section]|One")) << inC;

    // The locale stays in force to the end of the test. The version "3.0" is the value at risk, as
    // a number reader that expects a comma may stop at the point.
    DecimalCommaLocale comma;
    if (!comma.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    EXPECT_EQ(inC, prepareShown());
    // The other side of the comparison: version 2 must still be told from 3 under this locale.
    configuration.SetString("Epub version", "2");
    EXPECT_FALSE(prepareShown().Contains("[section]"));
}

// In endnotes mode the endnotes page, not the section, numbers the notes: Update Book Sections
// resolves them.
TEST_F(SectionPreparationTest, AnUnresolvedNoteIsAnErrorThatOffersTheUpdate)
{
    templates.Add(new NoteTemplate("footnote"));
    templates.BuildIndex();
    // In this mode the preparation does not number notes itself, so a note that was never given a
    // number is an error and no citation is made.
    project.GetProjectData().m_footnotesInfo.m_endnotesMode = true;
    wxRichTextBuffer note;
    note.DeleteChildren();
    AddPieces(note, {"never numbered"});
    AddFootnote(AddPieces(section, {"text"}), note);
    section.UpdateRanges();

    Prepare();
    ASSERT_EQ(
        std::vector<wxString>{"ERROR (Quobe): this footnote has not been resolved. Please update endnotes "
                              "before compiling."},
        Messages());
    const ebEpubError& error = project.GetAllBuildMessages().Item(0);
    // The characters of "text" take positions 0 to 3, so the note itself is at 4.
    EXPECT_EQ(4, error.GetStart());
    ASSERT_EQ(1u, error.GetLinks().size());
    // The link starts the command that updates the sections, so the fault can be put right from
    // the message.
    EXPECT_TRUE(error.GetLinks()[0].Contains("cmd:1261"));
}

} // namespace
