/*
 * Checks the values qbBookBuilder works out over a whole book: heading numbers, caption numbers,
 * cross-references and the words of page references. Separate tests cover the conversion of
 * drawings, the hiding of table cells under spans and the joining of hyphenation tables. The book
 * tests build sections in a rich text buffer, store them, run the update and load the stored text
 * again to see what was written. The modified flag tells whether a section was touched, so it is
 * cleared before a run whose effect on it matters. Tests that make a local template registry the
 * current one set the current pointer back to null before the registry is destroyed.
 */
#include "project/InMemoryProject.h"
#include "build/qbBookBuilder.h"

#include "build/prepare/BookFields.h"
#include "build/prepare/SpecialSections.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsFolderDocument.h"
#include "build/qbBookGeneration.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSectionSourceMap.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/RichTextTableUtils.h"
#include "richtextutils/SpecialObjectFixtures.h"
#include "richtextutils/templates/wxRichTextImageField.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextLineNumbers.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/wxStringTable.h"

#include "PreparationTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

using namespace quobe::test;

// Gives each test an in-memory project whose first two outline levels are numbered in arabic
// figures, with helpers that store a section, edit it and read its heading numbers back.
class BookFieldsTest : public InMemoryProjectTest
{
protected:
    BookFieldsTest()
    {
        m_project.EnsureRootFolders();
        wxRichTextOutlineStyleList& styles = m_project.GetProjectData().m_outlineStyles;
        AddDefaultOutlineStyle(styles);
        // The default outline style numbers nothing, so the two levels that Heading 1 and Heading
        // 2 stand for are given a numbering here. Without it the expected "1" and "1.1" would be
        // empty.
        styles.GetItem(0).GetItem(0).m_numberingStyle = wxTEXT_ATTR_BULLET_STYLE_ARABIC;
        styles.GetItem(0).GetItem(1).m_numberingStyle = wxTEXT_ATTR_BULLET_STYLE_ARABIC;
        // This is the switch over all levels: with it off, an update removes the numbers even
        // though the levels keep their numbering style.
        styles.m_autoNumbering = true;
    }

    // A book section of paragraphs, each given as its paragraph style and text.
    qbTextSectionScrap* Section(const wxString& title,
                                const std::vector<std::pair<wxString, wxString>>& paragraphs)
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        // Starts from an empty buffer, so that the paragraph at index n of the list is child n of
        // the buffer; the tests address paragraphs by that index.
        buffer.DeleteChildren();
        for (const auto& [style, text] : paragraphs) {
            wxRichTextAttr attributes;
            // The style name is what makes a paragraph a heading: "Heading 1" is the top outline
            // level, "Heading 2" the one below, and "Normal" gets no number.
            attributes.SetParagraphStyleName(style);
            buffer.AppendChild(new wxRichTextParagraph(text, &buffer, &attributes));
        }
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
        // Building the section must not count as a change, so the flag is cleared after the text
        // is stored.
        section->SetModified(false);
        return section;
    }

    // The section's stored text, changed and stored again.
    static void Edit(qbTextSectionScrap* section, const std::function<void(wxRichTextBuffer&)>& change)
    {
        // Works on a copy loaded from the store, so a change takes effect when it is stored again
        // below. Unlike Section, it leaves the modified flag as storing sets it.
        wxRichTextBuffer buffer;
        section->LoadIntoBuffer(buffer, nullptr);
        change(buffer);
        // The callback may have added paragraphs or fields, so the ranges are recomputed before
        // the buffer is stored.
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
        buffer.SetStyleSheet(nullptr);
    }

    // Gives one string for each top-level paragraph, empty where there is no number, so the result
    // lines up with the list passed to Section. The number is read from the paragraph's bullet
    // text, where the update writes it.
    static std::vector<wxString> StoredNumbers(tsRichTextDocument* document)
    {
        wxRichTextBuffer buffer;
        document->LoadIntoBuffer(buffer, nullptr);
        std::vector<wxString> numbers;
        for (wxRichTextObject* child : buffer.GetChildren())
            numbers.push_back(static_cast<wxRichTextParagraph*>(child)->GetAttributes().GetBulletText());
        buffer.SetStyleSheet(nullptr);
        return numbers;
    }
};

TEST_F(BookFieldsTest, HeadingNumbersRunOnAcrossTheBookAndOnlyChangedSectionsAreTouched)
{
    qbTextSectionScrap* one =
        Section("One", {{"Heading 1", "Start"}, {"Normal", "text"}, {"Heading 2", "Part"}});
    qbTextSectionScrap* plain = Section("Plain", {{"Normal", "no headings here"}});
    // Opens with a second-level heading on purpose. Section One leaves the count at 1.1, so "More"
    // becomes 1.2 and the next top heading becomes 2; a count that started afresh in each section
    // would give other numbers.
    qbTextSectionScrap* two = Section("Two", {{"Heading 2", "More"}, {"Heading 1", "Next"}});

    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    EXPECT_EQ((std::vector<wxString>{"1", "", "1.1"}), StoredNumbers(one));
    EXPECT_EQ((std::vector<wxString>{"1.2", "2"}), StoredNumbers(two));
    EXPECT_TRUE(one->IsModified());
    EXPECT_TRUE(two->IsModified());
    // A section without headings between two that are renumbered is passed through without being
    // written.
    EXPECT_FALSE(plain->IsModified());

    // A second update finds everything in place and changes nothing.
    one->SetModified(false);
    two->SetModified(false);
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    EXPECT_FALSE(one->IsModified());
    EXPECT_FALSE(two->IsModified());

    // Numbering switched off takes the numbers away again.
    m_project.GetProjectData().m_outlineStyles.m_autoNumbering = false;
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    EXPECT_EQ((std::vector<wxString>{"", "", ""}), StoredNumbers(one));
    EXPECT_EQ((std::vector<wxString>{"", ""}), StoredNumbers(two));
}

// An update that finds every heading number in place does not number the book again; a number
// out of place anywhere, even in the last section only, still has the book numbered. (Sequences
// that restart at a heading restart on every update: see the caption numbers.)
TEST_F(BookFieldsTest, NumbersInPlaceStayAndOneOutOfPlaceIsMended)
{
    qbTextSectionScrap* one = Section("One", {{"Heading 1", "Start"}, {"Heading 2", "Part"}});
    qbTextSectionScrap* two = Section("Two", {{"Normal", "text"}, {"Heading 2", "More"}});
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    EXPECT_EQ((std::vector<wxString>{"1", "1.1"}), StoredNumbers(one));
    EXPECT_EQ((std::vector<wxString>{"", "1.2"}), StoredNumbers(two));

    one->SetModified(false);
    two->SetModified(false);
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    EXPECT_FALSE(one->IsModified());
    EXPECT_FALSE(two->IsModified());

    Edit(two, [](wxRichTextBuffer& buffer) {
        // Child 1 is the heading "More"; the text before it has no number to disturb.
        wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph)->GetAttributes().SetBulletText("9.9");
    });
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    // The whole book is counted again to mend one number, but a section whose numbers come out the
    // same is not written.
    EXPECT_FALSE(one->IsModified());
    EXPECT_TRUE(two->IsModified());
    EXPECT_EQ((std::vector<wxString>{"", "1.2"}), StoredNumbers(two));
}

TEST_F(BookFieldsTest, AProjectWithoutOutlineStylesGetsTheDefaultOne)
{
    // Removes the style the fixture set up, including its arabic numbering, so the update has to
    // supply one itself.
    m_project.GetProjectData().m_outlineStyles.Clear();
    qbTextSectionScrap* one = Section("One", {{"Heading 1", "Start"}});
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    ASSERT_EQ(1u, m_project.GetProjectData().m_outlineStyles.GetCount());
    EXPECT_EQ("Outline", m_project.GetProjectData().m_outlineStyles.GetItem(0).m_name);
    EXPECT_EQ((std::vector<wxString>{""}), StoredNumbers(one)) << "the default style numbers nothing";
}

// Calls the indexing step alone, without the update that would store the numbers, to show that
// they are worked out ahead of being written.
TEST_F(BookFieldsTest, TheReferenceIndexKnowsHeadingsWithTheirComingNumbers)
{
    Section("One", {{"Heading 1", "Start"}, {"Heading 2", "Part"}});
    Section("Two", {{"Heading 1", "Next"}});
    tsDocumentList sections;
    std::vector<int> depths;
    m_project.GetBookSections(sections, depths);
    qbBookmarkIndex index;
    std::vector<int> counters;
    // The counters are prepared before indexing and carry the heading count from section to
    // section; the same vector therefore has to serve the whole list of sections.
    ResetLevelCounters(counters);
    qbBookBuilder(m_project).IndexReferences(sections, index, counters);
    // These point at items inside the concordance, so they hold only while the index lives and
    // nothing more is added to it.
    std::vector<const wxRichTextConcordanceItem*> headings;
    // The concordance can hold entries of other kinds, so the headings are picked out before they
    // are counted.
    for (size_t i = 0; i < index.m_concordance.GetCount(); ++i)
        if (index.m_concordance.GetItem(i).m_kind == wxRICHTEXT_CONCORDANCE_HEADING)
            headings.push_back(&index.m_concordance.GetItem(i));
    ASSERT_EQ(3u, headings.size());
    auto number = [&](const wxRichTextConcordanceItem* heading) {
        // The coming number is filed under the paragraph object itself, not under its text, so two
        // headings with the same words keep separate numbers.
        return index.m_fields.m_comingNumbers[wxDynamicCast(heading->m_object, wxRichTextParagraph)];
    };
    EXPECT_EQ("Part", headings[1]->m_value);
    EXPECT_EQ("1.1", number(headings[1]));
    // Levels count from zero, so a Heading 2 is at level 1.
    EXPECT_EQ(1, headings[1]->m_level);
    EXPECT_EQ("2", number(headings[2]));
    EXPECT_EQ(sections[1]->GetId(), headings[2]->m_section);
    // The section order follows the book, which lets a target be judged to lie before or after the
    // place that refers to it.
    EXPECT_EQ((std::vector<int>{int(sections[0]->GetId()), int(sections[1]->GetId())}),
              index.m_concordance.GetSectionOrder());
}

TEST_F(BookFieldsTest, TheAutomaticUpdateRecomputesFieldsUnlessTheProjectSaysNot)
{
    qbTextSectionScrap* one = Section("One", {{"Heading 1", "Start"}});
    // The table of contents is switched off so that this run concerns the fields alone and does
    // not write a contents page as well.
    m_project.GetProjectData().m_tablesOfContents.GetItem(0).GetTOCInfo().m_autoGenerateTable = false;
    m_project.GetProjectData().m_outlineStyles.m_autoUpdate = false;
    // Null options leave the decision to the project, and m_autoUpdate is off, so the heading
    // stays without a number. The same call further down numbers it once the switch is on.
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateSpecialSections(nullptr, nullptr, nullptr, false));
    EXPECT_EQ((std::vector<wxString>{""}), StoredNumbers(one));

    m_project.GetProjectData().m_outlineStyles.m_autoUpdate = true;
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateSpecialSections(nullptr, nullptr, nullptr, false));
    EXPECT_EQ((std::vector<wxString>{"1"}), StoredNumbers(one));
}

// Every heading of the book's own text in place is not enough to leave the numbering out: a heading in
// a note out of place is mended too.
TEST_F(BookFieldsTest, AHeadingOutOfPlaceInsideANoteIsMendedWhenTheOthersAreInPlace)
{
    wxRichTextSpecialObjectTemplates registry;
    registry.Add(new NoteTemplate("footnote"));
    registry.BuildIndex();
    wxRichTextSpecialObjectTemplates::SetCurrent(&registry);
    // Reads the number of the first paragraph inside the note. "(none)" remains if the note's
    // content is never visited, so a missing note cannot be taken for a heading without a number.
    auto noteHeadingNumber = [](qbTextSectionScrap* section) {
        wxRichTextBuffer buffer;
        section->LoadIntoBuffer(buffer, nullptr);
        wxString number = "(none)";
        // The outer index picks the second paragraph and the inner one its second child: child 0
        // is the text "Noted" and child 1 the note field.
        VisitSpecialObjectContent(wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph)->GetChild(1),
                                  [&](wxRichTextParagraphLayoutBox& content) {
                                      number = wxDynamicCast(content.GetChild(0), wxRichTextParagraph)
                                                   ->GetAttributes()
                                                   .GetBulletText();
                                      // Returning false says the content was only read; the setter
                                      // below returns true so that its change is written back into
                                      // the note.
                                      return false;
                                  });
        buffer.SetStyleSheet(nullptr);
        return number;
    };
    auto setNoteHeadingNumber = [](wxRichTextBuffer& buffer, const wxString& number) {
        VisitSpecialObjectContent(wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph)->GetChild(1),
                                  [&](wxRichTextParagraphLayoutBox& content) {
                                      wxDynamicCast(content.GetChild(0), wxRichTextParagraph)
                                          ->GetAttributes()
                                          .SetBulletText(number);
                                      return true;
                                  });
    };
    qbTextSectionScrap* one = Section("One", {{"Heading 1", "Start"}, {"Normal", "Noted"}});
    // Builds a note in steps: a separate buffer holds its text, the object info takes a copy of
    // it, the special object stores that copy, and the field receives the result as properties.
    // The field in the paragraph thus carries the whole note text and does not depend on the local
    // buffer.
    Edit(one, [](wxRichTextBuffer& buffer) {
        wxRichTextBuffer content;
        content.DeleteChildren();
        wxRichTextAttr heading;
        heading.SetParagraphStyleName("Heading 1");
        content.AppendChild(new wxRichTextParagraph("In the note", &content, &heading));
        content.UpdateRanges();
        wxRichTextBufferObjectInfo info;
        info.CopyFrom(&content);
        wxRichTextSpecialObject special;
        special.SetTemplateName("footnote");
        StoreSpecialObjectContent(info, special);
        auto* holder = wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph);
        auto* note = new wxRichTextField("footnote", holder);
        special.StoreInObject(note, true);
        holder->AppendChild(note);
    });
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    // The note's heading counts on from the section's own headings.
    EXPECT_EQ("2", noteHeadingNumber(one));
    EXPECT_EQ("1", StoredNumbers(one)[0]);

    // Spoils the number in the note alone; the section's own heading still says 1, so a check
    // limited to the top-level paragraphs would find nothing to do.
    Edit(one, [&](wxRichTextBuffer& buffer) { setNoteHeadingNumber(buffer, "7"); });
    // Makes sure the wrong number was really stored; otherwise the 2 found after the update would
    // prove nothing.
    ASSERT_EQ("7", noteHeadingNumber(one));
    one->SetModified(false);
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    EXPECT_EQ("2", noteHeadingNumber(one));
    EXPECT_EQ("1", StoredNumbers(one)[0]);
    EXPECT_TRUE(one->IsModified());

    // Once mended, nothing is changed again.
    one->SetModified(false);
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    EXPECT_FALSE(one->IsModified());
    // The registry is a local variable, so the current pointer must not outlive it.
    wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
}

// Calls ConvertDrawingObjects directly on a buffer, with a project and configuration of its own
// and no stored book. The drawings used cannot be converted, so the tests look at when a
// conversion is tried and how its failure is reported.
class DrawingConversionTest : public testing::Test
{
protected:
    DrawingConversionTest()
    {
        m_templates.Add(new NoteTemplate("footnote"));
        m_templates.BuildIndex();
        m_buffer.DeleteChildren();
        m_document.SetTitle("Pictures");
        // The id is what a warning must carry, so it is a value a test can recognise.
        m_document.SetId(7);
    }
    ~DrawingConversionTest() override { m_buffer.SetStyleSheet(nullptr); }

    // A drawing whose SVG declares no size, which no renderer can turn into a bitmap.
    static wxRichTextField* Drawing()
    {
        // The inner rectangle has a size but the svg element has no width, height or viewBox, and
        // it is the picture's own size that a bitmap needs.
        auto* field = new wxRichTextImageField("drawing-object");
        field->GetProperties().SetProperty("object-name", wxString("drawing-object"));
        field->GetProperties().SetProperty("FieldType", wxString("drawing-object"));
        // Only the SVG data is set and no bitmap goes with it, which is the case the setting "If
        // bitmap absent" looks for.
        field->SetData("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>", "svg");
        return field;
    }

    // The container owns the new paragraph. It may be the document's buffer or the separate buffer
    // of a note, as both are layout boxes.
    wxRichTextParagraph* Paragraph(wxRichTextParagraphLayoutBox& container, const wxString& text)
    {
        auto* paragraph = new wxRichTextParagraph(text, &container);
        container.AppendChild(paragraph);
        return paragraph;
    }

    // Brings the ranges up to date, numbers the paragraphs and then converts. The order matters
    // because the numbers must describe the buffer as the test has just filled it. Bit 1 in the
    // mode forces a conversion even when the configuration says "Never".
    int Convert(int mode)
    {
        m_buffer.UpdateRanges();
        m_numbers.Build(&m_buffer);
        return qbBookBuilder(m_project).ConvertDrawingObjects(m_configuration, m_sourceMap, &m_document, m_buffer, nullptr,
                                               &m_numbers, mode);
    }

    // Kept in the fixture so that a test can compare the position in a warning with the very
    // numbers the conversion was given.
    wxRichTextLineNumbers m_numbers;

    wxRichTextSpecialObjectTemplates m_templates;
    qbProject m_project;
    qbBuildConfiguration m_configuration;
    qbSectionSourceMap m_sourceMap{"(unknown)"};
    tsFolderDocument m_document;
    wxRichTextBuffer m_buffer;
};

TEST_F(DrawingConversionTest, NeverConvertsNothingUnlessForcedAndAFailureIsAWarningAtItsPlace)
{
    Paragraph(m_buffer, "before");
    wxRichTextParagraph* picture = Paragraph(m_buffer, "picture: ");
    picture->AppendChild(Drawing());

    m_configuration.SetString("SVG conversion", "Never");
    // With "Never" the drawing is not even tried, which is why this run leaves no warning although
    // the picture could not have been converted.
    EXPECT_EQ(0, Convert(4));
    EXPECT_TRUE(m_project.GetAllBuildMessages().IsEmpty());

    // Forced, the converter is asked; the picture has no size, so the drawing stays and is reported.
    EXPECT_EQ(0, Convert(1 | 4));
    const ebEpubErrors& messages = m_project.GetAllBuildMessages();
    ASSERT_EQ(1u, messages.GetCount());
    const ebEpubError& message = messages.Item(0);
    EXPECT_TRUE(message.GetUntranslatedText().StartsWith("WARNING (Quobe): "))
        << message.GetUntranslatedText();
    EXPECT_EQ("Something went wrong with SVG to PNG conversion. Please check settings in Preferences/Helpers "
              "and in your configuration.",
              message.GetTip());
    EXPECT_EQ(7, message.GetDocumentId());
    // The position of a warning from here is the paragraph's line number, not a character position
    // in the text.
    EXPECT_EQ(m_numbers.GetNumber(picture), message.GetPosition());
    EXPECT_EQ(m_numbers.GetNumber(picture), m_numbers.GetNumber(m_buffer.GetChild(1)));
    EXPECT_EQ(2u, m_buffer.GetChildCount());
    // The two children are the text "picture: " and the drawing itself; a failed conversion must
    // neither remove the field nor put an empty picture in its place.
    EXPECT_EQ(2u, wxDynamicCast(m_buffer.GetChild(1), wxRichTextParagraph)->GetChildCount())
        << "the drawing is left in place";

    m_configuration.SetString("SVG conversion", "Always");
    EXPECT_EQ(0, Convert(4));
    // Messages add up in the project: one from the forced run and one from this run make 2.
    EXPECT_EQ(2u, m_project.GetAllBuildMessages().GetCount());
}

TEST_F(DrawingConversionTest, ADrawingInsideANoteIsReportedAtTheNote)
{
    Paragraph(m_buffer, "first");
    wxRichTextParagraph* holder = Paragraph(m_buffer, "noted");
    wxRichTextBuffer content;
    content.DeleteChildren();
    // The drawing goes into the note's own buffer, whose paragraphs are not part of the numbered
    // document, so the warning needs the paragraph that holds the note for its position.
    Paragraph(content, "inside: ")->AppendChild(Drawing());
    content.UpdateRanges();
    wxRichTextBufferObjectInfo info;
    info.CopyFrom(&content);
    wxRichTextSpecialObject special;
    special.SetTemplateName("footnote");
    StoreSpecialObjectContent(info, special);
    auto* note = new wxRichTextField("footnote", holder);
    special.StoreInObject(note, true);
    holder->AppendChild(note);

    // The drawing has no bitmap, so this setting has the conversion tried without the forcing bit.
    m_configuration.SetString("SVG conversion", "If bitmap absent");
    EXPECT_EQ(0, Convert(4));
    const ebEpubErrors& messages = m_project.GetAllBuildMessages();
    ASSERT_EQ(1u, messages.GetCount());
    EXPECT_EQ(m_numbers.GetNumber(holder), messages.Item(0).GetPosition()) << "the note's paragraph";
    // The two paragraphs must have different numbers, or a warning wrongly placed at the first one
    // would pass the check above.
    EXPECT_NE(m_numbers.GetNumber(m_buffer.GetChild(0)), m_numbers.GetNumber(holder));
}

TEST(SectionTablesTest, CellsCoveredByASpanAreHiddenAndTheOthersShown)
{
    wxRichTextBuffer buffer;
    auto* holder = new wxRichTextParagraph(&buffer);
    buffer.AppendChild(holder);
    auto* table = new wxRichTextTable(holder);
    ASSERT_TRUE(table->CreateTable(2, 3));
    holder->AppendChild(table);
    // The first cell stretches over two columns and so covers (0,1).
    table->GetCell(0, 0)->SetColSpan(2);
    // The last cell of the top row stretches down two rows and so covers (1,2). Together the spans
    // leave four of the six cells to be shown.
    table->GetCell(0, 2)->SetRowSpan(2);
    // No span covers this cell, so the update has to show it again; hiding the covered cells alone
    // would leave it hidden.
    table->GetCell(1, 1)->Show(false); // a stale hidden flag
    UpdateTableCellVisibility(table);
    // Written as the table looks: in the top row the middle cell is hidden, in the bottom row the
    // last one.
    const bool expected[2][3] = {{true, false, true}, {true, true, false}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(expected[row][column], table->GetCell(row, column)->IsShown()) << row << "," << column;
}

TEST_F(BookFieldsTest, TheHyphenationTableJoinsProjectAndGlobalWordsLaterOnesWinning)
{
    wxStringTable words("Words");
    words.SetString("hyphenation", "hy-phen-ation");
    words.SetString("table", "ta-ble");
    wxStringTable more("More");
    // "table" is in both lists with different breaks, which makes the order of the lists visible
    // in the result.
    more.SetString("table", "tab-le");
    m_project.GetProjectData().m_stringTables.AddTable(words);
    m_project.GetProjectData().m_stringTables.AddTable(more);
    qbBuildConfiguration configuration;
    // The setting names the tables separated by a bar, and they are read from left to right:
    // "Words" gives ta-ble, then "More" replaces it with tab-le, while hy-phen-ation stays because
    // "More" has no such word.
    configuration.SetString("Project hyphenation table", "Words|More");

    std::map<wxString, wxString> map;
    EXPECT_TRUE(qbBookBuilder(m_project).GetHyphenationTable(&configuration, map));
    EXPECT_EQ((std::map<wxString, wxString>{{"hyphenation", "hy-phen-ation"}, {"table", "tab-le"}}), map);

    std::map<wxString, wxString> none;
    // Without a configuration there are no tables to name; the call returns false and adds nothing
    // to the map.
    EXPECT_FALSE(qbBookBuilder(m_project).GetHyphenationTable(nullptr, none));
    EXPECT_TRUE(none.empty());
}

} // namespace

// Sequence fields are numbered in book order across sections, restarting at every top heading with
// the chapter's number in front; a cross-reference to a caption later in the book is right once the
// update has run its passes.
TEST_F(BookFieldsTest, CaptionNumbersRunThroughTheBookAndReferencesFollowThem)
{
    wxRichTextSpecialObjectTemplates registry;
    RegisterFieldTemplates(registry);
    wxRichTextSequenceDefinitionList& sequences = m_project.GetProjectData().m_sequenceDefinitions;
    const int figure = FindSequenceDefinition(sequences, "Figure");
    // A negative index means there is no such sequence, and the lines that follow would use it to
    // reach into the list.
    ASSERT_GE(figure, 0);
    // Level 0 is the top heading, so the figures start again at 1 with each Heading 1.
    sequences.Item(figure).m_restartAtLevel = 0;
    sequences.Item(figure).m_showChapterNumbering = true;

    // Appends a paragraph that holds nothing but the one field, so the order of the calls is the
    // order in which the fields are met and their values listed.
    auto addField = [](wxRichTextBuffer& buffer, const wxString& kind,
                       std::initializer_list<std::pair<const char*, const char*>> values) {
        auto* paragraph = new wxRichTextParagraph(wxString(), &buffer);
        buffer.AppendChild(paragraph);
        auto* field = new wxRichTextField(kind, paragraph);
        field->GetProperties().SetProperty("object-name", kind);
        field->GetProperties().SetProperty("FieldType", kind);
        for (const auto& [name, value] : values)
            field->GetProperties().SetProperty(name, wxString(value));
        paragraph->AppendChild(field);
    };
    // Section can make only plain paragraphs, so the fields are added by loading the stored text,
    // filling it and storing it again.
    auto section = [&](const wxString& title, const wxString& heading,
                       const std::function<void(wxRichTextBuffer&)>& fill) {
        qbTextSectionScrap* document = Section(title, {{"Heading 1", heading}});
        wxRichTextBuffer buffer;
        document->LoadIntoBuffer(buffer, nullptr);
        fill(buffer);
        buffer.UpdateRanges();
        document->StoreFromBuffer(buffer);
        buffer.SetStyleSheet(nullptr);
        return document;
    };
    qbTextSectionScrap* one = section("One", "Start", [&](wxRichTextBuffer& buffer) {
        // The reference stands before every caption and points into the next section, so the
        // number it needs does not exist yet when it is first reached.
        addField(buffer, "cross-ref",
                 {{"Field-Type", "Sequence"}, {"Field-Format", "Number"}, {"Field-Link", "#later"}});
        addField(buffer, "sequence", {{"Field-Category", "Figure"}, {"Field-Name", "a"}});
        addField(buffer, "sequence", {{"Field-Category", "Figure"}, {"Field-Name", "b"}});
    });
    qbTextSectionScrap* two = section("Two", "Next", [&](wxRichTextBuffer& buffer) {
        addField(buffer, "sequence", {{"Field-Category", "Figure"}, {"Field-Name", "later"}});
    });

    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    // Under heading 1 the figures a and b become 1.1 and 1.2; heading 2 restarts the sequence, so
    // "later" is 2.1, and the reference at the start of section One shows that same 2.1.
    EXPECT_EQ((std::vector<wxString>{"2.1", "1.1", "1.2"}), StoredFieldValues(one));
    EXPECT_EQ((std::vector<wxString>{"2.1"}), StoredFieldValues(two));
    // Again with every number in place: the captions still restart at each chapter, in the first pass
    // already, so that no caption is written with another number and then mended.
    one->SetModified(false);
    two->SetModified(false);
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    EXPECT_EQ((std::vector<wxString>{"2.1", "1.1", "1.2"}), StoredFieldValues(one));
    EXPECT_EQ((std::vector<wxString>{"2.1"}), StoredFieldValues(two));
    EXPECT_FALSE(one->IsModified());
    EXPECT_FALSE(two->IsModified());
}

// A caption copied with its name, one in a box and one in the body: the update gives one of them a
// name of its own, and a reference to the name shows the number of the caption that kept it.
TEST_F(BookFieldsTest, AReferenceFindsTheCaptionThatKeptItsNameWhenACopyIsRenamed)
{
    wxRichTextSpecialObjectTemplates registry;
    RegisterFieldTemplates(registry);
    const auto field = [](wxRichTextParagraph* paragraph, const wxString& kind,
                          std::initializer_list<std::pair<const char*, const char*>> values) {
        auto* made = new wxRichTextField(kind, paragraph);
        made->GetProperties().SetProperty("object-name", kind);
        made->GetProperties().SetProperty("FieldType", kind);
        for (const auto& [name, value] : values)
            made->GetProperties().SetProperty(name, wxString(value));
        paragraph->AppendChild(made);
    };
    qbTextSectionScrap* one = Section("One", {{"Heading 1", "Start"}});
    {
        wxRichTextBuffer buffer;
        one->LoadIntoBuffer(buffer, nullptr);
        auto* holder = new wxRichTextParagraph(wxString(), &buffer);
        buffer.AppendChild(holder);
        // The box puts the first caption one level deeper than the second, so finding both takes a
        // walk that goes into nested content.
        auto* box = new wxRichTextBox(holder);
        holder->AppendChild(box);
        // Gives the box a paragraph to hold the field; the next line takes it as child 0.
        box->AddParagraph(wxString());
        field(wxDynamicCast(box->GetChild(0), wxRichTextParagraph), "sequence",
              {{"Field-Category", "Figure"}, {"Field-Name", "x"}});
        auto* body = new wxRichTextParagraph(wxString(), &buffer);
        buffer.AppendChild(body);
        field(body, "sequence", {{"Field-Category", "Figure"}, {"Field-Name", "x"}});
        auto* reference = new wxRichTextParagraph(wxString(), &buffer);
        buffer.AppendChild(reference);
        // The reference starts with the value "old", which no caption can have, so agreement with
        // a caption shows that the update rewrote it.
        field(reference, "cross-ref",
              {{"Field-Type", "Sequence"}, {"Field-Format", "Number"}, {"Field-Link", "#x"}, {"Field-Value", "old"}});
        buffer.UpdateRanges();
        one->StoreFromBuffer(buffer);
        buffer.SetStyleSheet(nullptr);
    }
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    wxRichTextBuffer buffer;
    one->LoadIntoBuffer(buffer, nullptr);
    std::vector<std::pair<wxString, wxString>> fields;
    wxRichTextObjectIterator walk;
    // Descending takes the walk into the box, so the fields arrive in document order: the caption
    // in the box, the caption in the body, then the reference.
    walk.Init(&buffer, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject())
        if (auto* found = wxDynamicCast(walk.GetObject(), wxRichTextField))
            fields.emplace_back(found->GetProperties().GetPropertyString("Field-Name"),
                                found->GetProperties().GetPropertyString("Field-Value"));
    buffer.SetStyleSheet(nullptr);
    ASSERT_EQ(3u, fields.size());
    EXPECT_NE(fields[0].first, fields[1].first) << "the copy has a name of its own";
    // Either caption may be the one that keeps "x", so the test does not settle which; it takes
    // the number of whichever has the name and expects the reference to show that one.
    const wxString kept = fields[0].first == "x" ? fields[0].second : fields[1].second;
    EXPECT_EQ(kept, fields[2].second) << "the reference shows the caption that kept the name";
}

// A page reference shows its e-book words, in the build's language when the build's string table
// has them; the fields that stand for the word processor's own indexes and chapters keep their box.
TEST_F(BookFieldsTest, APageReferenceTakesTheBuildsWordsAndPrintedOnlyFieldsStayAsTheyAre)
{
    wxRichTextSpecialObjectTemplates registry;
    RegisterFieldTemplates(registry);
    qbTextSectionScrap* section = Section("One", {{"Normal", "See "}});
    {
        wxRichTextBuffer buffer;
        section->LoadIntoBuffer(buffer, nullptr);
        auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
        ASSERT_NE(nullptr, paragraph);
        for (const char* kind : {"page-ref", "chapter", "table-of-contents", "alphabetical-index", "bibliography"}) {
            auto* fieldTemplate =
                wxDynamicCast(registry.FindTemplate(kind), wxRichTextMultiPurposeFieldTemplate);
            tlProperties properties;
            // Only the page reference gets a text and a target; the other kinds are left without
            // properties, so their label falls back to the name of the kind.
            if (wxString(kind) == "page-ref") {
                properties.SetString("Field-Hyperlink text", "here");
                properties.SetString("Field-Link", "#map");
            }
            // The label is worked out from the properties, so this comes after they are set and
            // before they are copied into the field.
            fieldTemplate->UpdateObjectName(properties);
            wxRichTextSpecialObject special;
            special.SetTemplateName(kind);
            special.GetProperties() = properties;
            auto* field = new wxRichTextField(kind, paragraph);
            special.WriteToProperties(field->GetProperties());
            paragraph->AppendChild(field);
        }
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
        buffer.SetStyleSheet(nullptr);
    }
    // Lists the label each field shows in its box, in document order, from a freshly loaded copy
    // of the stored text.
    auto shown = [&]() {
        wxRichTextBuffer buffer;
        section->LoadIntoBuffer(buffer, nullptr);
        std::vector<wxString> labels;
        wxRichTextObjectIterator walk;
        walk.Init(&buffer, wxRichTextObjectIterator::Descend);
        for (bool on = walk.FirstObject(); on; on = walk.NextObject())
            if (auto* field = wxDynamicCast(walk.GetObject(), wxRichTextField))
                labels.push_back(field->GetProperties().GetPropertyString("FieldObjectNameOverride"));
        buffer.SetStyleSheet(nullptr);
        return labels;
    };
    const std::vector<wxString> before{"here", "chapter", "table-of-contents", "alphabetical-index", "bibliography"};
    EXPECT_EQ(before, shown());

    section->SetModified(false);
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    EXPECT_EQ(before, shown());
    EXPECT_FALSE(section->IsModified()) << "nothing to change outside a build";

    wxStringTable words("Words");
    // The table is keyed by the word shown outside a build: "here" is looked up and "ici" takes
    // its place.
    words.SetString("here", "ici");
    m_project.SetStringTableInForce(&words);
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    // The project was given a pointer to a local table, so it is taken back as soon as the update
    // has run. The words already written stay in the section.
    m_project.SetStringTableInForce(nullptr);
    EXPECT_EQ((std::vector<wxString>{"ici", "chapter", "table-of-contents", "alphabetical-index", "bibliography"}),
              shown());
    EXPECT_TRUE(section->IsModified());
}

// F9's update gives every cross-reference its target's words in the format it asks for: a bookmark
// or a run of text known by its identifier, before or after the field, in the same section or another,
// and the number of the chapter the target lies in. A second update changes nothing.
// A cross-reference of the "Reference" type shows the words between the two tags of its reference
// mark, wherever the mark lies in the book; a mark without its end tag says so.
TEST_F(BookFieldsTest, AReferenceCrossReferenceShowsTheWordsBetweenTheMarksTags)
{
    wxRichTextSpecialObjectTemplates registry;
    RegisterFieldTemplates(registry);
    registry.BuildIndex();
    wxRichTextSpecialObjectTemplates::SetCurrent(&registry);
    // Appends one tag of a reference mark. The start tag carries the name in "Id" and the end tag
    // is passed an empty one, so the end belongs to its start by position and not by name.
    auto mark = [](wxRichTextParagraph* paragraph, bool start, const wxString& name) {
        auto* tag = new wxRichTextField("ref", paragraph);
        wxRichTextProperties& properties = tag->GetProperties();
        properties.SetProperty("object-name", wxString("ref"));
        properties.SetProperty("FieldType", wxString("ref"));
        properties.SetProperty("ActualTag", wxString("ref"));
        properties.SetProperty(start ? "StartTag" : "EndTag", wxString("yes"));
        if (!name.empty())
            properties.SetProperty("Id", name);
        paragraph->AppendChild(tag);
    };
    qbTextSectionScrap* one = Section("One", {{"Normal", "By "}, {"Normal", "Lost "}});
    {
        wxRichTextBuffer buffer;
        one->LoadIntoBuffer(buffer, nullptr);
        auto* by = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
        // The paragraph becomes "By ", start tag, "the quiet shore", end tag, " at dusk.", so the
        // words before and after the tags show whether the text is cut exactly at them.
        mark(by, true, "shore");
        by->AppendChild(new wxRichTextPlainText("the quiet shore", by));
        mark(by, false, wxString());
        by->AppendChild(new wxRichTextPlainText(" at dusk.", by));
        auto* lost = wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph);
        mark(lost, true, "open");
        lost->AppendChild(new wxRichTextPlainText("never closed", lost));
        buffer.UpdateRanges();
        one->StoreFromBuffer(buffer);
        buffer.SetStyleSheet(nullptr);
    }
    qbTextSectionScrap* two = Section("Two", {{"Normal", "See "}});
    {
        wxRichTextBuffer buffer;
        two->LoadIntoBuffer(buffer, nullptr);
        auto* see = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
        for (const char* link : {"#shore", "#open"}) {
            AppendCrossReference(registry, see, "Text", link);
            // AppendCrossReference puts the new field last in the paragraph, so the last child is
            // the one whose type is changed to "Reference".
            see->GetChild(see->GetChildCount() - 1)->GetProperties().SetProperty("Field-Type", wxString("Reference"));
        }
        buffer.UpdateRanges();
        two->StoreFromBuffer(buffer);
        buffer.SetStyleSheet(nullptr);
    }
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    EXPECT_EQ((std::vector<wxString>{"the quiet shore", "(no end tag)"}), StoredFieldValues(two));
    wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
}

TEST_F(BookFieldsTest, CrossReferencesTakeTheirTargetsWordsInEveryFormatAcrossTheBook)
{
    wxRichTextSpecialObjectTemplates registry;
    RegisterFieldTemplates(registry);
    registry.Add(new wxRichTextBookmarkObjectTemplate);
    registry.BuildIndex();
    wxRichTextSpecialObjectTemplates::SetCurrent(&registry);

    qbTextSectionScrap* one = Section("One", {{"Heading 1", "Start"}, {"Normal", "The gate."}});
    Edit(one, [](wxRichTextBuffer& buffer) {
        auto* paragraph = wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph);
        // Names the run of text itself, without a bookmark object; "gate" and the bookmark "pond"
        // thus test the two ways a place can be known.
        paragraph->GetChild(0)->GetProperties().SetProperty("Id", wxString("gate"));
    });
    // Child 1 receives the references and child 3 the bookmark. The heading "Deeper" between them
    // puts the pond in chapter 2.1, while the references stand directly under chapter 2.
    qbTextSectionScrap* two = Section("Two", {{"Heading 1", "Next"}, {"Normal", "See "}, {"Heading 2", "Deeper"},
                                              {"Normal", "The pond."}});
    Edit(two, [&](wxRichTextBuffer& buffer) {
        auto* see = wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph);
        AppendBookmarkObject(&registry, wxDynamicCast(buffer.GetChild(3), wxRichTextParagraph), "pond");
        // The order of these cases is the order of the expected values: the gate lies in the
        // section before and the pond further down, giving "above" with chapter 1 and "below" with
        // chapter 2.1. No place is called "gone", so that reference comes out empty.
        const wxString cases[][2] = {
            {"Text", "#gate"},      {"Above/below", "#gate"}, {"Chapter", "#gate"}, {"Text", "#pond"},
            {"Above/below", "#pond"}, {"Chapter", "#pond"},   {"As page style", "#pond"}, {"Text", "#gone"},
            {"Page", "#pond"},
        };
        for (const auto& c : cases)
            AppendCrossReference(registry, see, c[0], c[1]);
    });

    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    // The last value is the bookmark's own.
    // An e-book has no page numbers: "here" unless the configuration asks for the printed ones.
    EXPECT_EQ((std::vector<wxString>{"The gate.", "above", "1", "The pond.", "below", "2.1", "", "", "here", ""}),
              StoredFieldValues(two));
    two->SetModified(false);
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    EXPECT_FALSE(two->IsModified());

    // During a build, the configuration being built decides.
    qbBuildConfiguration configuration;
    configuration.SetBool("Generate cross-reference page numbers", true);
    // The project holds a pointer to this local configuration, so it is set back to null before
    // the test ends.
    m_project.SetBuildConfiguration(&configuration);
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    // Index 8 is the "Page" case, the last in the list. Printed page numbers are now asked for,
    // but the field has none stored, and it says so.
    EXPECT_EQ("(no page number)", StoredFieldValues(two)[8]);
    Edit(two, [](wxRichTextBuffer& buffer) {
        auto* see = wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph);
        for (wxRichTextObject* child : see->GetChildren())
            if (child->GetProperties().GetPropertyString("Field-Format") == "Page")
                child->GetProperties().SetProperty("Field-Page number", wxString("xiv"));
    });
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    EXPECT_EQ("xiv", StoredFieldValues(two)[8]);
    m_project.SetBuildConfiguration(nullptr);
    wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
}

// The book's concordance answers a cross-reference: a name used in two sections is the one in the
// section the link names (the first in the book when it names none), and a place inside a footnote
// is found in the note's own text.
TEST_F(BookFieldsTest, ACrossReferenceFindsItsTargetInTheSectionItNamesAndInsideNotes)
{
    wxRichTextSpecialObjectTemplates registry;
    RegisterFieldTemplates(registry);
    registry.Add(new NoteTemplate("footnote"));
    registry.BuildIndex();
    wxRichTextSpecialObjectTemplates::SetCurrent(&registry);
    // Names the first run of text in a paragraph, which makes that run a target without a
    // bookmark.
    auto name = [](wxRichTextBuffer& buffer, size_t paragraph, const wxString& id) {
        wxDynamicCast(buffer.GetChild(paragraph), wxRichTextParagraph)->GetChild(0)->GetProperties().SetProperty("Id", id);
    };
    auto see = [&](wxRichTextBuffer& buffer, size_t paragraph, std::initializer_list<wxString> links) {
        for (const wxString& link : links)
            AppendCrossReference(registry, wxDynamicCast(buffer.GetChild(paragraph), wxRichTextParagraph), "Text",
                                 link);
    };
    qbTextSectionScrap* one = Section("One", {{"Normal", "The first shore."}, {"Normal", "See "}});
    qbTextSectionScrap* two =
        Section("Two", {{"Normal", "The second shore."}, {"Normal", "See "}, {"Normal", "Noted"}});
    // A link into a given section is the document's id, a comma and the name: for a section with
    // id 12 it would be "12,spot".
    const wxString inOne = wxString::Format("%ld,spot", long(one->GetId()));
    const wxString inTwo = wxString::Format("%ld,spot", long(two->GetId()));
    Edit(one, [&](wxRichTextBuffer& buffer) {
        name(buffer, 0, "spot");
        see(buffer, 1, {"#spot", inTwo});
    });
    Edit(two, [&](wxRichTextBuffer& buffer) {
        name(buffer, 0, "spot");
        // Both sections have a "spot". The bare link takes the one in section One even though
        // section Two has its own, and the two links with an id each get the section they name.
        see(buffer, 1, {"#spot", inOne, inTwo, "#tide"});
        wxRichTextBuffer content;
        content.DeleteChildren();
        content.AppendChild(new wxRichTextParagraph("Low tide.", &content));
        // The name is set inside the note's own buffer, so "#tide" can be found only by a search
        // that goes into the text of notes.
        wxDynamicCast(content.GetChild(0), wxRichTextParagraph)->GetChild(0)->GetProperties().SetProperty(
            "Id", wxString("tide"));
        content.UpdateRanges();
        wxRichTextBufferObjectInfo info;
        info.CopyFrom(&content);
        wxRichTextSpecialObject special;
        special.SetTemplateName("footnote");
        StoreSpecialObjectContent(info, special);
        auto* holder = wxDynamicCast(buffer.GetChild(2), wxRichTextParagraph);
        auto* note = new wxRichTextField("footnote", holder);
        special.StoreInObject(note, true);
        holder->AppendChild(note);
    });

    EXPECT_TRUE(qbBookBuilder(m_project).UpdateBookFields());
    EXPECT_EQ((std::vector<wxString>{"The first shore.", "The second shore."}), StoredFieldValues(one));
    // The first four values belong to the references in the order of their links; the empty one at
    // the end is the footnote field, which is listed too but has no value.
    EXPECT_EQ((std::vector<wxString>{"The first shore.", "The first shore.", "The second shore.", "Low tide.", ""}),
              StoredFieldValues(two));
    wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
}
