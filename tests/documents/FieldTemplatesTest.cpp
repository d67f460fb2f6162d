/*
 * Checks the field kinds a rich text can hold: how each is registered, how its shown value is
 * worked out, and what it becomes in HTML, in OpenDocument markup and in a section's stored form.
 * The fixture fills a registry of templates, and its helper makes fields through that registry, so
 * a field carries the derived properties a template computes. Tests of updating hand the template
 * a context that must first be told of the pass, the headings met or the words to use. Tests of
 * output put fields into a buffer and compare the markup a writer makes of it.
 */
#include "DocumentTestSupport.h"

#include "documents/fields/qbCaptionDialog.h"
#include "documents/fields/qbRichTextFieldTemplates.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "formats/wxRichTextODTHandler.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "richtextutils/templates/wxRichTextMultiPurposeFieldTemplate.h"
#include "ui/wxStringTable.h"

#include <wx/mstream.h>

#include <gtest/gtest.h>

using namespace quobe::test;

namespace {

// Each test gets its own fixture and so its own registry, which means an option set on a template
// in one test does not reach the template objects of the next.
class FieldTemplatesTest : public testing::Test
{
protected:
    FieldTemplatesTest() { RegisterFieldTemplates(m_registry); }

    // A field of the kind with the properties, kind's name written in, appended to the paragraph.
    wxRichTextField* AddField(wxRichTextParagraph* paragraph, const wxString& kind,
                              std::initializer_list<std::pair<const char*, wxString>> values)
    {
        // The properties are completed by the template before they are copied to the field. A
        // sequence without a value, for example, gets the label "(none)" here. The special object
        // is the carrier: it takes the kind and the properties and writes them into the field in
        // the form the field stores.
        auto* fieldTemplate =
            wxDynamicCast(m_registry.FindTemplate(kind), wxRichTextMultiPurposeFieldTemplate);
        EXPECT_NE(nullptr, fieldTemplate) << kind;
        tlProperties properties;
        for (const auto& [name, value] : values)
            properties.SetString(name, value);
        fieldTemplate->UpdateObjectName(properties);
        wxRichTextSpecialObject special;
        special.SetTemplateName(kind);
        special.GetProperties() = properties;
        auto* field = new wxRichTextField(kind, paragraph);
        special.WriteToProperties(field->GetProperties());
        // The paragraph owns the field from here on, so the returned pointer is good only as long
        // as the paragraph keeps it.
        paragraph->AppendChild(field);
        return field;
    }

    static wxString Property(const wxRichTextObject* field, const wxString& name)
    {
        return field->GetProperties().GetPropertyString(name);
    }

    wxRichTextSpecialObjectTemplates m_registry;
};

// Saves the buffer to memory and returns the markup as text. The version is passed as a whole
// number, 300 or 200 in these tests, and changes how a page break is written. A failed save comes
// back as marker text, so a check for expected markup fails and shows it.
wxString WriteHTML(wxRichTextBuffer& buffer, int epubVersion)
{
    wxRichTextHTMLAdvHandler handler;
    handler.m_epubVersion = epubVersion;
    wxMemoryOutputStream stream;
    if (!handler.SaveFile(&buffer, stream))
        return "<save failed>";
    std::string bytes(stream.GetSize(), '\0');
    stream.CopyTo(bytes.data(), bytes.size());
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

} // namespace

TEST_F(FieldTemplatesTest, EveryKindIsRegisteredWithItsFieldTypeAndMenuLabel)
{
    // The rows stand in the order the field dialog offers the kinds, since the same table is
    // compared index by index with the list of names below. A new kind therefore needs its row at
    // the right place, not just anywhere.
    const struct
    {
        const char* name;
        const char* menuLabel;
        bool drawnAsValue;
    } kinds[] = {
        {"date", "&Date", true},
        {"page-number", "&Page number", false},
        {"page-count", "&Page count", false},
        {"page-ref", "&Page ref", true},
        {"cross-ref", "&Cross-reference", true},
        {"sequence", "&Sequence", true},
        {"table-of-contents", "&Table of contents", false},
        {"alphabetical-index", "&Alphabetical index", false},
        {"page", "&Print book page number", false},
        {"variable-set", "&Set variable", true},
        {"variable-get", "&Get variable", true},
        {"soft-hyphen", "&Soft hyphen", true},
        {"chapter", "&Chapter", false},
        {"bib-ref", "&Citation", true},
        {"bibliography", "&Bibliography", false},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        wxRichTextSpecialObjectTemplate* found = m_registry.FindTemplate(kind.name);
        // The cast gives null both for a kind that was not found and for one of another class, and
        // the assertion stops the test before the pointer is used.
        ASSERT_NE(nullptr, wxDynamicCast(found, wxRichTextMultiPurposeFieldTemplate));
        EXPECT_EQ(kind.menuLabel, found->GetMenuLabel());
        EXPECT_EQ(kind.drawnAsValue, found->DrawsAsText());
        ASSERT_NE(nullptr, found->GetFieldType());
        // The template and the buffer class must know the same field type object, not merely two
        // of the same name, because a buffer finds the type of a field by its name alone.
        EXPECT_EQ(found->GetFieldType(), wxRichTextBuffer::FindFieldType(kind.name));
    }
    EXPECT_EQ("(-)", m_registry.FindTemplate("soft-hyphen")->GetFieldType()->GetLabelOverride());
    // In the order the kinds are offered in the field dialog.
    const wxArrayString names = GetMultiPurposeFieldNames(&m_registry);
    // The sizes must agree before the loop, which indexes both lists with one counter.
    ASSERT_EQ(std::size(kinds), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(kinds[i].name, names[i]);
    // A field the editor cannot show as a value names its kind in its box.
    for (const char* boxed : {"table-of-contents", "alphabetical-index", "chapter", "bibliography"}) {
        // Starting from empty properties shows that the name in the box comes from the template
        // and not from anything the field was given.
        tlProperties properties;
        ASSERT_TRUE(wxDynamicCast(m_registry.FindTemplate(boxed), wxRichTextMultiPurposeFieldTemplate)
                        ->UpdateObjectName(properties));
        EXPECT_EQ(boxed, properties.GetString("FieldObjectNameOverride"));
    }
}

TEST_F(FieldTemplatesTest, DatesFormatWithTheKeywords)
{
    // The hour follows the twelve-hour clock only in part: 22:05 becomes 10:05 PM and 12:30 stays
    // 12:30 PM, but 00:15 gives 0:15 AM, not 12:15. Padding fills to two places, so day 5 is "05"
    // with zeros and " 5" with a space. Text outside the dollar signs is kept, an empty format
    // gives an empty text, and a date that cannot be read gives "(invalid date)".
    const struct
    {
        const char* date;
        const char* format;
        const char* expected;
    } cases[] = {
        {"2012-02-25T22:10:30Z", "$day$/$month-number$", "25/2"},
        {"2012-02-25 22:05:00", "$hour$:$minute-zero-padded$ $am-pm$", "10:05 PM"},
        {"2012-02-25 12:30:00", "$hour$:$minute-zero-padded$ $am-pm$", "12:30 PM"},
        {"2012-02-25 00:15:00", "$hour$:$minute-zero-padded$ $am-pm$", "0:15 AM"},
        {"2012-02-05 09:03:07", "$year$-$month-number-zero-padded$-$day-zero-padded$", "2012-02-05"},
        {"2012-02-05 09:03:07", "[$day-space-padded$|$second-zero-padded$]", "[ 5|07]"},
        {"2012-03-23", "$day$ $month-name$ $year$", "23 March 2012"},
        {"2012-02-25", "", ""},
        {"not a date", "$year$", "(invalid date)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, qbRichTextDateFieldTemplate::FormatDateText(c.date, c.format))
            << c.date << " " << c.format;

    // A static date keeps its date; a dynamic one takes the time of the update.
    auto* date = wxDynamicCast(m_registry.FindTemplate("date"), wxRichTextMultiPurposeFieldTemplate);
    // The template writes the formatted date to three places: the value, the name shown for the
    // object and the label. They have to agree after an update.
    tlProperties fixed;
    fixed.SetString("Field-Date mode", "Static");
    fixed.SetString("Field-Date", "2001-01-01 10:00:00");
    fixed.SetString("Field-Date format", "$year$");
    ASSERT_TRUE(date->UpdateObjectName(fixed));
    EXPECT_EQ("2001", fixed.GetString("Field-Value"));
    EXPECT_EQ("2001", fixed.GetString("FieldObjectNameOverride"));
    EXPECT_EQ("2001", fixed.GetString("FieldValueLabel"));
    // The copy still holds the date and the value of 2001, so the current year can only appear if
    // the dynamic mode overrides the stored date.
    tlProperties dynamic = fixed;
    dynamic.SetString("Field-Date mode", "Dynamic");
    date->UpdateValue("date", dynamic);
    EXPECT_EQ(wxString::Format("%d", wxDateTime::Now().GetYear()), dynamic.GetString("Field-Value"));
}

// A date field's format becomes an OpenDocument data style, which the word processor formats the
// date with when it brings the date up to date; fields of one format share one.
TEST_F(FieldTemplatesTest, DateFormatsBecomeOpenDocumentDataStyles)
{
    // Each keyword becomes an element and the text between keywords becomes a number:text element.
    // The zero-padded forms carry the long style. The space-padded forms come out like the plain
    // ones, so "$day-space-padded$" is just number:day. An unknown keyword and one without its
    // closing dollar sign stay as literal text, joined in one element, and markup characters in
    // literal text are escaped.
    const struct
    {
        const char* format;
        const char* expected;
    } cases[] = {
        {"$year$-$month-number-zero-padded$-$day-zero-padded$",
         "<number:date-style style:name=\"N1\"><number:year number:style=\"long\"/><number:text>-</number:text>"
         "<number:month number:style=\"long\"/><number:text>-</number:text><number:day number:style=\"long\"/>"
         "</number:date-style>"},
        {"$weekday$, $day$ $month-name$ $year$",
         "<number:date-style style:name=\"N1\"><number:day-of-week number:style=\"long\"/><number:text>, "
         "</number:text><number:day/><number:text> </number:text><number:month number:textual=\"true\" "
         "number:style=\"long\"/><number:text> </number:text><number:year number:style=\"long\"/>"
         "</number:date-style>"},
        {"$weekday-abbrev$ $month-name-abbrev$ $month-number$ $month-number-space-padded$ $day-space-padded$",
         "<number:date-style style:name=\"N1\"><number:day-of-week/><number:text> </number:text><number:month "
         "number:textual=\"true\"/><number:text> </number:text><number:month/><number:text> </number:text>"
         "<number:month/><number:text> </number:text><number:day/></number:date-style>"},
        {"$hour-zero-padded$:$minute-zero-padded$:$second$ $am-pm$ <&>",
         "<number:date-style style:name=\"N1\"><number:hours number:style=\"long\"/><number:text>:</number:text>"
         "<number:minutes number:style=\"long\"/><number:text>:</number:text><number:seconds/><number:text> "
         "</number:text><number:am-pm/><number:text> &lt;&amp;&gt;</number:text></number:date-style>"},
        {"$unknown$ $year", "<number:date-style style:name=\"N1\"><number:text>$unknown$ $year</number:text>"
                            "</number:date-style>"},
        {"", "<number:date-style style:name=\"N1\"></number:date-style>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, FormatDataStyle(c.format, "date-style", "N1")) << c.format;

    // The field names its data style; two fields of one format share it, another format gets its own.
    wxRichTextODTHandler writer;
    // One writer serves the whole loop, because it collects the data styles and hands out their
    // names. A fresh writer for each field would call each style N1 and hide whether two fields
    // share one.
    auto* date = m_registry.FindTemplate("date");
    wxRichTextBuffer buffer;
    auto* paragraph = new wxRichTextParagraph(wxString(), &buffer);
    buffer.AppendChild(paragraph);
    // The first and third rows have the same format and differ in mode, so both must name N1,
    // while the row between them gets N2. Only the static date carries text:fixed, which keeps the
    // word processor from bringing it up to date.
    const struct
    {
        const char* format;
        const char* mode;
        const char* expected;
    } fields[] = {
        {"$year$", "Static",
         "<text:date style:data-style-name=\"N1\" text:fixed=\"true\" text:date-value=\"2012-02-25T22:10:30\">"
         "2012</text:date>"},
        {"$day$ $month-name$", "Dynamic",
         "<text:date style:data-style-name=\"N2\" text:date-value=\"2012-02-25T22:10:30\">25 February</text:date>"},
        {"$year$", "Dynamic",
         "<text:date style:data-style-name=\"N1\" text:date-value=\"2012-02-25T22:10:30\">2012</text:date>"},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.format);
        wxRichTextSpecialObject special;
        special.SetTemplateName("date");
        special.GetProperties().SetString("Field-Date", "2012-02-25 22:10:30");
        special.GetProperties().SetString("Field-Date format", f.format);
        special.GetProperties().SetString("Field-Date mode", f.mode);
        // The special object is filled by hand and no template completes it, so the value that
        // ends up between the tags has to be computed here.
        special.GetProperties().SetString(
            "Field-Value", qbRichTextDateFieldTemplate::FormatDateText("2012-02-25 22:10:30", f.format));
        auto* field = new wxRichTextField("date", paragraph);
        special.WriteToProperties(field->GetProperties());
        paragraph->AppendChild(field);
        EXPECT_EQ(f.expected, date->GetODTStart(special, field, 0, &buffer, &writer));
    }
    // Three fields leave two styles, kept in the order of first use. The second format met is
    // therefore at index 1.
    ASSERT_EQ(2u, writer.GetDataStyles().size());
    EXPECT_EQ("$day$ $month-name$", writer.GetDataStyles()[1].m_format);
}

TEST_F(FieldTemplatesTest, SequenceFormulasMoveTheCounter)
{
    // An empty formula steps by one, a sign moves the counter by the number after it, and a bare
    // number sets it. With the counter at 3, "+2" gives 5, "-1" gives 2 and "5" gives 5. A sign
    // without a number, a text that is no number and a number after a space leave it at 3.
    const struct
    {
        int counter;
        const char* formula;
        int expected;
    } cases[] = {{3, "", 4},   {3, "+0", 3}, {3, "+", 3},  {3, "+2", 5},
                 {3, "-1", 2}, {3, "5", 5},  {3, "x9", 3}, {3, " 7", 3}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, qbRichTextSequenceFieldTemplate::ApplyFormula(c.counter, c.formula))
            << "'" << c.formula << "'";
}

TEST_F(FieldTemplatesTest, SequencesNumberInOrderRestartAtHeadingsAndRenameCopies)
{
    wxRichTextSequenceDefinitionList sequences;
    SetDefaultSequenceDefinitions(sequences);
    // The result is used as an index, so a negative answer for an unknown name must stop the test.
    const int table = FindSequenceDefinition(sequences, "Table");
    ASSERT_GE(table, 0);
    // Level 0 is the top heading. The count of tables starts again there, and the number of that
    // heading goes in front of the table's own.
    sequences.Item(table).m_restartAtLevel = 0;
    sequences.Item(table).m_showChapterNumbering = true;

    wxRichTextBuffer buffer;
    auto* paragraph = new wxRichTextParagraph(wxString(), &buffer);
    buffer.AppendChild(paragraph);
    auto* sequence = wxDynamicCast(m_registry.FindTemplate("sequence"), qbRichTextMultiPurposeFieldTemplate);
    // The first two fields share the name "t1" on purpose, as happens when a caption is copied. A
    // link finds its target by name, so two of one name could not be told apart.
    wxRichTextField* first =
        AddField(paragraph, "sequence", {{"Field-Category", "Table"}, {"Field-Name", "t1"}});
    wxRichTextField* second =
        AddField(paragraph, "sequence", {{"Field-Category", "Table"}, {"Field-Name", "t1"}});
    wxRichTextField* third =
        AddField(paragraph, "sequence", {{"Field-Category", "Table"}, {"Field-Formula", "+0"}});
    wxRichTextField* unknown = AddField(paragraph, "sequence", {{"Field-Category", "Nothing"}});
    EXPECT_EQ("(none)", Property(first, "FieldValueLabel")) << "no number before the update";

    qbFieldUpdateContext context;
    context.m_sequences = &sequences;
    // The pass is started and the heading announced before the fields are refreshed, because a
    // number depends on what was met earlier. Under heading 3 the first table counts to 1 and
    // shows "3.1", the second shows "3.2", and the third with "+0" stays at 2. The last field
    // names a category without a definition, so nothing is numbered.
    context.StartPass(0);
    context.HeadingMet(0, "3");
    EXPECT_TRUE(sequence->RefreshValue(first, context));
    EXPECT_TRUE(sequence->RefreshValue(second, context));
    EXPECT_TRUE(sequence->RefreshValue(third, context));
    EXPECT_FALSE(sequence->RefreshValue(unknown, context));

    EXPECT_EQ("3.1", Property(first, "Field-Value"));
    EXPECT_EQ("3.", Property(first, "Field-Context"));
    EXPECT_EQ("1", Property(first, "Field-Number"));
    EXPECT_EQ("3.1", Property(first, "FieldValueLabel"));
    EXPECT_EQ("3.2", Property(second, "Field-Value"));
    // The first field met keeps its name and the later one is renamed. Links to "t1" therefore go
    // on pointing to the first.
    EXPECT_NE("t1", Property(second, "Field-Name")) << "a copy's name is made unique";
    EXPECT_EQ(12u, Property(second, "Field-Name").length());
    EXPECT_EQ("3.2", Property(third, "Field-Value")) << "+0 repeats the number";
    EXPECT_EQ("(none)", Property(unknown, "FieldValueLabel"));

    // A new chapter restarts the count whatever the formula; a second pass changes nothing.
    context.HeadingMet(0, "4");
    // The formula "5" would set the counter to 5, but the restart at heading 4 takes precedence
    // and the field becomes number 1 of its chapter.
    wxRichTextField* fourth =
        AddField(paragraph, "sequence", {{"Field-Category", "Table"}, {"Field-Formula", "5"}});
    EXPECT_TRUE(sequence->RefreshValue(fourth, context));
    EXPECT_EQ("4.1", Property(fourth, "Field-Value"));
    // The second pass meets the same heading and the same fields in the same order, so it arrives
    // at the same numbers. RefreshValue returns false when the field already holds its result, and
    // the name given to the copy in the first pass must stand as well.
    context.StartPass(1);
    context.HeadingMet(0, "3");
    for (wxRichTextField* field : {first, second, third})
        EXPECT_FALSE(sequence->RefreshValue(field, context));
}

TEST_F(FieldTemplatesTest, CrossReferencesShowTheirTargetsInTheChosenFormat)
{
    wxRichTextBuffer buffer;
    auto* paragraph = new wxRichTextParagraph(wxString(), &buffer);
    buffer.AppendChild(paragraph);
    qbFieldUpdateContext context;
    std::map<wxString, qbFieldUpdateContext::Target> targets;
    // A reference into a std::map stays valid when more entries are added, which is why this one
    // can still be filled in after the next targets are made.
    qbFieldUpdateContext::Target& caption = targets["fig-a"];
    caption.category = "Figure";
    caption.number = "2";
    caption.context = "1.";
    // The value is the context with the number behind it, here "1." and "2" giving "1.2". The
    // format without context uses the number alone.
    caption.value = "1.2";
    caption.text = "A map";
    targets["intro"].text = "Introduction text";
    // The fields sit in paragraph 0 of the second section of the book.
    context.m_section = 1;
    // The caption is placed in the very paragraph where the fields sit. It is the edge case for
    // the direction, which counts as "below".
    caption.section = 1;
    caption.position = 0;
    caption.chapter = "3.";
    qbFieldUpdateContext::Target& before = targets["before"];
    // Position 7 is greater than the field's own paragraph 0, yet this target is above it. The
    // section is compared first, and the position matters only within one section.
    before.section = 0;
    before.position = 7;
    qbFieldUpdateContext::Target& after = targets["after"];
    after.section = 1;
    after.position = 2;
    after.chapter = "4.2";
    qbFieldUpdateContext::Target& later = targets["later"];
    later.section = 2;
    later.position = 0;
    // Headings: one numbered at the second outline level, whose number the outline frames, and
    // one without a number.
    wxRichTextOutlineStyle outline;
    // Index 1 is the second outline level, which matches the level given to "rivers" below. The
    // sign before the number is shown wherever the number is, but the closing bracket only where
    // the heading's text follows: "§2.1" as against "§2.1) Rivers".
    outline.GetItem(1).m_separatorBefore = wxString::FromUTF8("\xC2\xA7");
    outline.GetItem(1).m_separatorAfter = ")";
    context.m_outline = &outline;
    qbFieldUpdateContext::Target& rivers = targets["rivers"];
    rivers.text = "Rivers";
    rivers.number = "2.1";
    rivers.level = 1;
    qbFieldUpdateContext::Target& plain = targets["plain"];
    plain.text = "Plain";
    plain.level = 0;
    // A list item has two numbers: its own, "(i)", and the one with the levels above it. The plain
    // format "Number" shows the longer one, and only "Number no context" shows the item's own.
    qbFieldUpdateContext::Target& item = targets["item"];
    item.number = "(i)";
    item.listNumbers = "3(a) (i)";

    // The three ways of writing a link, "12,fig-a", "doc:12,fig-a" and "#fig-a", lead to the same
    // target. A chapter loses its final period, so "3." shows as "3", while "4.2" is left alone. A
    // target that lacks what the format asks for gives "(none)", as does a name that is not in the
    // table.
    const struct
    {
        const char* type;
        const char* format;
        const char* link;
        const char* expected;
    } cases[] = {
        {"Sequence", "Number", "12,fig-a", "1.2"},
        {"Sequence", "Number no context", "doc:12,fig-a", "2"},
        {"Sequence", "Category and number", "#fig-a", "Figure 1.2"},
        {"Sequence", "Caption text", "12,fig-a", "A map"},
        {"Sequence", "Full text", "12,fig-a", "Figure 1.2: A map"},
        {"Bookmark", "Text", "7,intro", "Introduction text"},
        {"Bookmark", "Text", "7,missing", "(none)"},
        {"Sequence", "Chapter", "12,fig-a", "3"},
        {"Bookmark", "Chapter", "7,after", "4.2"},
        {"Bookmark", "Chapter", "7,before", "(none)"},
        {"Bookmark", "Above/below", "7,before", "above"},
        {"Bookmark", "Above/below", "7,after", "below"},
        {"Bookmark", "Above/below", "7,later", "below"},
        {"Sequence", "Above/below", "12,fig-a", "below"},
        {"Bookmark", "As page style", "7,after", "(none)"},
        {"Heading", "Category and number", "7,rivers", "\xC2\xA7" "2.1"},
        {"Heading", "Full text", "7,rivers", "\xC2\xA7" "2.1) Rivers"},
        {"Heading", "Full text", "7,plain", "Plain"},
        {"Heading", "Text", "7,rivers", "Rivers"},
        {"Bookmark", "Number with context", "7,item", "3(a) (i)"},
        {"Bookmark", "Number", "7,item", "3(a) (i)"},
        {"Bookmark", "Number no context", "7,item", "(i)"},
        // An e-book has no pages unless the configuration asks for the printed book's numbers.
        {"Bookmark", "Page", "7,intro", "here"},
    };
    // The text the field shows of its target; "(none)" when it has nothing to show.
    auto shown = [&](const qbFieldUpdateContext& where, const char* type, const char* format, const char* link,
                     const tlProperties& properties) {
        wxString name;
        long documentId = -1;
        qbRichTextCrossRefFieldTemplate::ParseCrossRefLink(link, name, documentId);
        // Targets are looked up by name only; the document number parsed from the link plays no
        // part here. The 0 passed last is the paragraph in which the field stands, and with the
        // section in the context it fixes the place the direction is measured from.
        const auto target = targets.find(name);
        wxString text;
        if (target == targets.end() ||
            !qbRichTextCrossRefFieldTemplate::ComputeCrossRefText(type, format, target->second, properties, text,
                                                                  &where, 0) ||
            text.empty())
            return wxString("(none)");
        return text;
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxString::FromUTF8(c.expected), shown(context, c.type, c.format, c.link, tlProperties()))
            << c.type << " " << c.format << " " << c.link;
    // Outside a build's walk the field cannot know where it stands: no guess.
    qbFieldUpdateContext outside;
    EXPECT_EQ("(none)", shown(outside, "Bookmark", "Above/below", "7,after", tlProperties()));
    // The words are the build's.
    wxStringTable words("Words");
    // The English word is the key into the table, and the context keeps just the address of the
    // table, so the table has to live as long as the context is used.
    words.SetString("above", "oben");
    context.m_stringTable = &words;
    EXPECT_EQ("oben", shown(context, "Bookmark", "Above/below", "7,before", tlProperties()));
    context.m_pageNumbers = true;
    // The printed page number comes from the properties of the field itself, not from the target,
    // which has none. Without the page number setting in the context the same format gives "here".
    tlProperties printed;
    printed.SetString("Field-Page number", "xiv");
    EXPECT_EQ("xiv", shown(context, "Bookmark", "Page", "7,intro", printed));
    // Without the book's concordance a field has no target to take words from.
    wxRichTextField* lost = AddField(paragraph, "cross-ref",
                                     {{"Field-Type", "Bookmark"}, {"Field-Format", "Text"}, {"Field-Link", "7,intro"}});
    auto* crossRef = wxDynamicCast(m_registry.FindTemplate("cross-ref"), qbRichTextMultiPurposeFieldTemplate);
    // The table of targets is local to this test and was never handed to the context. The field
    // thus finds nothing, and its value is left as it is.
    EXPECT_FALSE(crossRef->RefreshValue(lost, context));

    wxString name;
    long id = 0;
    EXPECT_TRUE(qbRichTextCrossRefFieldTemplate::ParseCrossRefLink("doc:12,fig-a", name, id));
    EXPECT_EQ("fig-a", name);
    EXPECT_EQ(12, id);
    // A link with a number but no comma has no name to look up, so parsing fails.
    EXPECT_FALSE(qbRichTextCrossRefFieldTemplate::ParseCrossRefLink("12", name, id));
}

// A list item's number with those of the list levels above it: the paragraphs before it in the same
// list, each at a level above the last one taken; numbers in brackets close up to the one before.
TEST_F(FieldTemplatesTest, AListNumberTakesTheNumbersOfTheLevelsAboveIt)
{
    // Appends one list paragraph with its level, bullet style and number. The order of the calls
    // below is the order in the buffer, which matters because the number is found by walking back
    // through the paragraphs before it.
    wxRichTextBuffer buffer;
    auto item = [&](const char* list, int level, int bulletStyle, int number) {
        wxRichTextAttr attributes;
        attributes.SetListStyleName(list);
        attributes.SetOutlineLevel(level);
        attributes.SetBulletStyle(bulletStyle);
        attributes.SetBulletNumber(number);
        auto* paragraph = new wxRichTextParagraph("item", &buffer, &attributes);
        buffer.AppendChild(paragraph);
        return paragraph;
    };
    const int arabic = wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD;
    const int letters = wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES;
    const int roman = wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES;
    // The levels run 0, 1, 3, 2 and then 1 in another list. The item at level 3 is there to be
    // stepped over by the one after it.
    wxRichTextParagraph* three = item("Numbered", 0, arabic, 3);
    wxRichTextParagraph* a = item("Numbered", 1, letters, 1);
    wxRichTextParagraph* deeper = item("Numbered", 3, arabic, 1);
    wxRichTextParagraph* i = item("Numbered", 2, roman, 1);
    wxRichTextParagraph* other = item("Other", 1, letters, 2);
    buffer.AddParagraph("plain");
    buffer.UpdateRanges();
    auto shown = [](wxRichTextParagraph* paragraph, bool withLevels) {
        return qbRichTextCrossRefFieldTemplate::ListNumberText(paragraph, withLevels);
    };
    EXPECT_EQ("3", shown(three, true)) << "the final period goes";
    EXPECT_EQ("3(a)", shown(a, true));
    // The walk starts at level 2. It skips the item at level 3, takes "(a)" at level 1 and then
    // "3" at level 0, and stops with nothing left above. A bracketed number joins a plain one
    // without a space, but two bracketed ones keep a space between them.
    EXPECT_EQ("3(a) (i)", shown(i, true)) << "a deeper level before it is passed over";
    EXPECT_EQ("(i)", shown(i, false));
    EXPECT_EQ("3(a) 1", shown(deeper, true));
    // The paragraph just before belongs to the other list, so no higher number is taken although
    // levels 0 and 1 of that list precede it.
    EXPECT_EQ("(b)", shown(other, true)) << "another list ends the walk";
    // Child 5 is the plain paragraph after the five list items. Having no bullet, it gives an
    // empty text and not an error.
    EXPECT_EQ("", shown(wxDynamicCast(buffer.GetChild(5), wxRichTextParagraph), true));
}

// A section holding one field of each kind is written to its stored form and read back with every
// property as it was.
TEST_F(FieldTemplatesTest, ASectionWithEveryKindSurvivesItsStoredForm)
{
    qbTextSectionScrap section("Fields");
    section.SetLoaded(true);
    wxRichTextBuffer buffer;
    // This text becomes child 0 of the paragraph, so the fields start at child 1. The checks at
    // the end count on that.
    buffer.AddParagraph("Fields:");
    auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    AddField(paragraph, "date",
             {{"Field-Date", "2012-02-25 22:10:30"},
              {"Field-Date format", "$year$"},
              {"Field-Date mode", "Static"}});
    AddField(paragraph, "page-number", {});
    AddField(paragraph, "page-count", {});
    AddField(paragraph, "cross-ref", {{"Field-Type", "Sequence"}, {"Field-Link", "3,seq-1"}});
    AddField(paragraph, "sequence",
             {{"Field-Category", "Figure"}, {"Field-Name", "seq-1"}, {"Field-Value", "1"}});
    AddField(paragraph, "page", {{"Field-Page number", "xiv"}, {"Field-Name", "p14"}});
    AddField(paragraph, "variable-set", {{"Field-Source", "project-table"}, {"Field-Value", "v"}});
    AddField(paragraph, "variable-get", {{"Field-Source", "metadata"}, {"Field-Value", "w"}});
    AddField(paragraph, "soft-hyphen", {});
    AddField(paragraph, "page-ref",
             {{"Field-Link", "#map"}, {"Field-Hyperlink text", "there"}, {"Field-Page link text", "on p."}});
    AddField(paragraph, "table-of-contents", {{"Field-TOC name", "Figures"}});
    AddField(paragraph, "alphabetical-index", {});
    AddField(paragraph, "chapter", {{"Field-Display type", "number"}, {"Field-Outline level", "2"}});
    buffer.UpdateRanges();
    // The path under test runs from the buffer into the section, from the section to bytes, into a
    // second section and from there into a second buffer. Nothing is shared between the two
    // sections except the bytes, so a property missing from the stored form cannot slip through.
    ASSERT_TRUE(section.StoreFromBuffer(buffer));

    const Bytes written = WrittenBytes(section);
    qbTextSectionScrap reopened("Fields");
    ASSERT_TRUE(ReadBytes(reopened, written));
    reopened.SetLoaded(true);
    wxRichTextBuffer restored;
    ASSERT_TRUE(reopened.LoadIntoBuffer(restored, nullptr));
    auto* again = wxDynamicCast(restored.GetChild(0), wxRichTextParagraph);
    ASSERT_NE(nullptr, again);
    // The counts must match before the loop uses one index for both paragraphs. A field dropped or
    // a run split while storing would otherwise shift each later comparison.
    ASSERT_EQ(paragraph->GetChildCount(), again->GetChildCount());
    for (size_t i = 0; i < paragraph->GetChildCount(); ++i) {
        auto* before = wxDynamicCast(paragraph->GetChild(i), wxRichTextField);
        // The leading text run is not a field and has no properties to compare.
        if (!before)
            continue;
        auto* after = wxDynamicCast(again->GetChild(i), wxRichTextField);
        ASSERT_NE(nullptr, after) << i;
        EXPECT_EQ(before->GetFieldType(), after->GetFieldType());
        // The complete property sets are compared, including those the template derived when the
        // field was made, and not merely the ones listed above.
        EXPECT_EQ(before->GetProperties(), after->GetProperties()) << before->GetFieldType();
    }
    // No value was given for the date above. The template worked out "2012" from the date and its
    // format when the field was added, and that derived value has to be stored too.
    EXPECT_EQ("2012", Property(again->GetChild(1), "Field-Value"));
    // A wxRichTextBuffer holds only a pointer to its style sheet, so the link is cut before the
    // objects of the test are destroyed.
    restored.SetStyleSheet(nullptr);
}

TEST_F(FieldTemplatesTest, TheBookWriterPutsEachFieldsTextInThePage)
{
    // One paragraph holds the kinds side by side, so that a field which writes nothing also shows
    // that it does not disturb its neighbours. The texts and names contain &, < and > or spaces to
    // show how each is escaped.
    wxRichTextBuffer buffer;
    buffer.AddParagraph("Printed ");
    auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    AddField(paragraph, "date",
             {{"Field-Date", "2012-02-25 22:10:30"}, {"Field-Date format", "$day$ <$year$>"}});
    // The text is split around the soft hyphen to check that the word comes out in one piece, with
    // the entity between its halves and no tag breaking it.
    paragraph->AppendChild(new wxRichTextPlainText(" hy", paragraph));
    AddField(paragraph, "soft-hyphen", {});
    paragraph->AppendChild(new wxRichTextPlainText("phen ", paragraph));
    AddField(paragraph, "sequence",
             {{"Field-Category", "Figure"}, {"Field-Name", "1 fig"}, {"Field-Value", "7"}});
    AddField(paragraph, "page-number", {});
    AddField(paragraph, "variable-get", {{"Field-Value", "Tom & Jerry"}});
    AddField(paragraph, "page-ref", {{"Field-Link", "#map"}, {"Field-Hyperlink text", "this & that"}});
    AddField(paragraph, "chapter", {});
    AddField(paragraph, "table-of-contents", {});
    AddField(paragraph, "alphabetical-index", {});
    AddField(paragraph, "bibliography", {});
    AddField(paragraph, "cross-ref", {{"Field-Link", "section-0002.xhtml#roses"}, {"Field-Value", "Roses & more"}});
    wxRichTextField* unlinked = AddField(paragraph, "cross-ref", {{"Field-Link", "#roses"}, {"Field-Value", "plain"}});
    // This is set on the finished field and not passed to the helper. The text of the reference
    // must stay in the page while its link goes.
    unlinked->GetProperties().SetProperty("Field-Hyperlink", false);
    AddField(paragraph, "cross-ref", {{"Field-Value", "no target"}});
    // The character style becomes the class of the link: a "C_" goes in front and spaces turn into
    // underscores, so "Link Char Style 1" is written as "C_Link_Char_Style_1".
    AddField(paragraph, "cross-ref",
             {{"Field-Link", "section-0003.xhtml#pond"}, {"Field-Value", "Styled"},
              {"LinkCharacterStyleName", "Link Char Style 1"}});
    buffer.UpdateRanges();

    const wxString html = WriteHTML(buffer, 300);
    EXPECT_NE(wxNOT_FOUND, html.Find("<a href=\"section-0002.xhtml#roses\">Roses &amp; more</a>")) << html;
    EXPECT_NE(wxNOT_FOUND, html.Find("plain")) << html;
    EXPECT_EQ(wxNOT_FOUND, html.Find("\"#roses\"")) << "the field said not to link";
    EXPECT_NE(wxNOT_FOUND, html.Find("no target")) << html;
    EXPECT_NE(wxNOT_FOUND,
              html.Find("<a class=\"C_Link_Char_Style_1\" href=\"section-0003.xhtml#pond\">Styled</a>"))
        << "the class of the link style the build gave it: " << html;
    EXPECT_NE(wxNOT_FOUND, html.Find("<a href=\"#map\">this &amp; that</a>")) << html;
    // Kinds meant for print must leave no trace, neither the name shown in the editor's box nor
    // the placeholder text they write for the word processor.
    for (const char* printedOnly : {"chapter", "table-of-contents", "alphabetical-index", "bibliography", "UPDATE ME"})
        EXPECT_EQ(wxNOT_FOUND, html.Find(printedOnly)) << printedOnly << " is for printed output only";
    EXPECT_NE(wxNOT_FOUND, html.Find("Printed 25 &lt;2012&gt;")) << html;
    EXPECT_NE(wxNOT_FOUND, html.Find("hy&shy;phen")) << html;
    // An id may not begin with a digit or contain a space, so the name "1 fig" is written as
    // "a_1_fig". The anchor stands right before the number, where links to the caption arrive.
    EXPECT_NE(wxNOT_FOUND, html.Find("<a id=\"a_1_fig\"></a>7")) << html;
    EXPECT_NE(wxNOT_FOUND, html.Find("Tom &amp; Jerry")) << html;
    EXPECT_EQ(wxNOT_FOUND, html.Find("page-number")) << "page numbers are for printed output only";

    // The page break is tested in a buffer of its own because the markup depends on the version.
    // Version 300 writes a span with the epub:type attribute and the page number as its title,
    // while 200 gets a bare anchor. The id is the same in both, so links to the page work either
    // way.
    wxRichTextBuffer pages;
    pages.AddParagraph("x");
    auto* pageParagraph = wxDynamicCast(pages.GetChild(0), wxRichTextParagraph);
    AddField(pageParagraph, "page", {{"Field-Page number", "xiv"}, {"Field-Name", "front14"}});
    pages.UpdateRanges();
    EXPECT_NE(wxNOT_FOUND,
              WriteHTML(pages, 300).Find("<span epub:type=\"pagebreak\" id=\"front14\" title=\"xiv\"/>"));
    EXPECT_NE(wxNOT_FOUND, WriteHTML(pages, 200).Find("<a id=\"front14\"></a>"));
}

// A contents or index field alone in its paragraph stands for the word processor's whole index: an
// e-book gets neither the field nor an empty paragraph in its place.
TEST_F(FieldTemplatesTest, AnIndexFieldAloneInItsParagraphLeavesNoParagraphInThePage)
{
    for (const char* kind : {"table-of-contents", "alphabetical-index", "bibliography"}) {
        SCOPED_TRACE(kind);
        wxRichTextBuffer buffer;
        buffer.AddParagraph("Before");
        auto* alone = new wxRichTextParagraph(wxString(), &buffer);
        buffer.AppendChild(alone);
        // A paragraph made from an empty text still holds an empty text run. It has to go so that
        // the field really is the only child.
        alone->DeleteChildren();
        AddField(alone, kind, {});
        buffer.AddParagraph("After");
        buffer.UpdateRanges();
        // The expected page is written from a buffer that never had the field. Comparing the full
        // output catches an empty paragraph, a stray space or an anchor, which a search for the
        // field's name would miss.
        wxRichTextBuffer without;
        without.AddParagraph("Before");
        without.AddParagraph("After");
        without.UpdateRanges();
        EXPECT_EQ(WriteHTML(without, 300), WriteHTML(buffer, 300));
    }
}

TEST_F(FieldTemplatesTest, ACaptionParagraphHoldsLabelNumberAndText)
{
    wxRichTextSequenceDefinition figure("Figure");
    figure.m_label = "Figure";
    // The paragraph has no parent, so the caller owns it. The test deletes it below, before the
    // pointer is used for the second caption.
    wxRichTextParagraph* caption = MakeCaptionParagraph(figure, "A map", "map");
    ASSERT_NE(nullptr, caption);
    // The parts are the label with a space behind it, the sequence field, and the text with a
    // colon and a space in front. Together they read "Figure 1: A map".
    ASSERT_EQ(3u, caption->GetChildCount());
    EXPECT_EQ("Figure ", wxDynamicCast(caption->GetChild(0), wxRichTextPlainText)->GetText());
    auto* field = wxDynamicCast(caption->GetChild(1), wxRichTextField);
    ASSERT_NE(nullptr, field);
    EXPECT_EQ("sequence", field->GetFieldType());
    EXPECT_EQ("Figure", Property(field, "Field-Category"));
    EXPECT_EQ("map", Property(field, "Field-Name"));
    // The new field already shows a number, although no update has run over the text yet.
    EXPECT_EQ("1", Property(field, "FieldValueLabel"));
    EXPECT_EQ(": A map", wxDynamicCast(caption->GetChild(2), wxRichTextPlainText)->GetText());
    delete caption;

    // Without label or number, the text stands alone.
    wxRichTextSequenceDefinition plain("Plain");
    // With an empty label and numbering style 0 there is nothing for the text to follow. Both the
    // field and the colon are left out, and one text run remains.
    plain.m_label.clear();
    plain.m_numberingStyle = 0;
    caption = MakeCaptionParagraph(plain, "Just text", wxString());
    ASSERT_NE(nullptr, caption);
    ASSERT_EQ(1u, caption->GetChildCount());
    EXPECT_EQ("Just text", wxDynamicCast(caption->GetChild(0), wxRichTextPlainText)->GetText());
    delete caption;
}

TEST_F(FieldTemplatesTest, APageReferenceShowsItsHyperlinkTextAndLinksToItsBookmark)
{
    auto* pageRef = wxDynamicCast(m_registry.FindTemplate("page-ref"), qbRichTextMultiPurposeFieldTemplate);
    ASSERT_NE(nullptr, pageRef);

    // A new field as the dialog leaves it: the defaults of its properties.
    tlProperties definitions;
    // The definitions hold the properties as the dialog would present them, and the next step
    // turns them into the properties of a field. Doing both with nothing entered shows what a new
    // field gets when the user accepts it unchanged.
    ASSERT_TRUE(pageRef->DefineProperties(nullptr, "page-ref", definitions, nullptr, 0));
    tlProperties fresh;
    pageRef->PropertiesToObject(fresh, definitions);
    ASSERT_TRUE(pageRef->UpdateObjectName(fresh));
    EXPECT_EQ("here", fresh.GetString("FieldValueLabel")) << "the e-book's words, not the printed ones";
    EXPECT_EQ("on page", fresh.GetString("Field-Page link text"));

    tlProperties empty;
    // An empty text is not the same as an absent one: it does not fall back to "here". The label
    // shows "(none)" so that the field can still be seen in the editor, while the value stays
    // empty.
    empty.SetString("Field-Hyperlink text", wxString());
    pageRef->UpdateObjectName(empty);
    EXPECT_EQ("(none)", empty.GetString("FieldValueLabel"));
    EXPECT_EQ(wxString(), empty.GetString("Field-Value"));

    // A stored link with a document number gets the "doc:" prefix when read as an address. One
    // that starts with "#" or already has the prefix is returned as it is, and an empty link stays
    // empty.
    const struct
    {
        const char* stored;
        const char* url;
    } links[] = {{"12,map", "doc:12,map"}, {"#map", "#map"}, {"doc:12,map", "doc:12,map"}, {"", ""}};
    wxRichTextBuffer buffer;
    auto* paragraph = new wxRichTextParagraph(wxString(), &buffer);
    buffer.AppendChild(paragraph);
    for (const auto& link : links) {
        wxRichTextField* field = AddField(paragraph, "page-ref", {{"Field-Link", link.stored}});
        EXPECT_EQ(link.url, pageRef->GetURL(field)) << link.stored;
    }
    wxRichTextField* field = AddField(paragraph, "page-ref", {{"Field-Hyperlink text", "here"}});
    // Setting works the other way round: the prefix is taken off before the link is stored, so
    // "doc:7,intro" is kept as "7,intro".
    pageRef->SetURL(field, "doc:7,intro");
    EXPECT_EQ("7,intro", Property(field, "Field-Link"));

    // During a build the string table gives the word; outside one the text stands.
    qbFieldUpdateContext context;
    EXPECT_EQ("here", Property(field, "FieldValueLabel"));
    EXPECT_FALSE(pageRef->RefreshValue(field, context)) << "the value already is the hyperlink text";
    wxStringTable words("Words");
    words.SetString("here", "ici");
    context.m_stringTable = &words;
    // The hyperlink text "here" is looked up in the table and its translation goes into the value
    // and the label. The next refresh comes to the same word and reports no change.
    EXPECT_TRUE(pageRef->RefreshValue(field, context));
    EXPECT_EQ("ici", Property(field, "Field-Value"));
    EXPECT_EQ("ici", Property(field, "FieldValueLabel"));
    EXPECT_FALSE(pageRef->RefreshValue(field, context));
}

TEST_F(FieldTemplatesTest, PrintedOnlyFieldsWriteTheirOpenDocumentMarkup)
{
    // The cross-reference template is fetched outside the loop because its NoSpecialFormatting
    // option also decides how page references are written. The rows for "page-ref" with plain
    // references turned on rely on that.
    wxRichTextSpecialObjectTemplate* crossRef = m_registry.FindTemplate("cross-ref");
    ASSERT_NE(nullptr, crossRef);
    // A property that is not given still leaves its attribute in the chapter markup, with an empty
    // display type or level 0. The target is named without "#" in a reference and with it in a
    // link, whichever way it was stored. A page reference prints its page link text and falls back
    // to "here", never to the hyperlink text "x". A cross-reference marked as a reference uses
    // text:reference-ref, and an unknown type writes nothing.
    const struct
    {
        const char* kind;
        std::vector<std::pair<const char*, wxString>> properties;
        bool plainCrossReferences;
        const char* expected;
    } cases[] = {
        {"chapter",
         {{"Field-Display type", "name"}, {"Field-Outline level", "1"}},
         false,
         "<text:chapter text:display=\"name\" text:outline-level=\"1\">UPDATE ME</text:chapter>"},
        {"chapter",
         {{"Field-Outline level", "3"}},
         false,
         "<text:chapter text:display=\"\" text:outline-level=\"3\">UPDATE ME</text:chapter>"},
        {"chapter",
         {{"Field-Display type", "number\"x"}},
         false,
         "<text:chapter text:display=\"number&quot;x\" text:outline-level=\"0\">UPDATE ME</text:chapter>"},
        {"page-ref",
         {{"Field-Link", "#map"}, {"Field-Page link text", "on page"}},
         false,
         "<text:bookmark-ref text:reference-format=\"page\" text:ref-name=\"map\">on "
         "page</text:bookmark-ref>"},
        {"page-ref",
         {{"Field-Link", "#map"}},
         false,
         "<text:bookmark-ref text:reference-format=\"page\" text:ref-name=\"map\">here</text:bookmark-ref>"},
        {"page-ref",
         {{"Field-Link", "map"}, {"Field-Page link text", "p. & more"}},
         true,
         "<text:a xlink:type=\"simple\" xlink:href=\"#map\">p. &amp; more</text:a>"},
        {"page-ref",
         {{"Field-Link", "#map"}, {"Field-Page link text", "on page"}},
         true,
         "<text:a xlink:type=\"simple\" xlink:href=\"#map\">on page</text:a>"},
        {"page-ref",
         {{"Field-Link", "#map"}, {"Field-Hyperlink text", "x"}},
         true,
         "<text:a xlink:type=\"simple\" xlink:href=\"#map\">here</text:a>"},
        // Cross-references: the word processor's reference in the format it knows, a link for a
        // bookmark's text and where plain references are asked for.
        {"cross-ref",
         {{"Field-Type", "Bookmark"}, {"Field-Format", "Above/below"}, {"Field-Link", "#map"},
          {"Field-Value", "above"}},
         false,
         "<text:bookmark-ref text:reference-format=\"direction\" text:ref-name=\"map\">above</text:bookmark-ref>"},
        {"cross-ref",
         {{"Field-Type", "Bookmark"}, {"Field-Format", "As page style"}, {"Field-Link", "#map"}},
         false,
         "<text:bookmark-ref text:ref-name=\"map\"></text:bookmark-ref>"},
        {"cross-ref",
         {{"Field-Type", "Sequence"}, {"Field-Format", "Number"}, {"Field-Link", "fig-1"},
          {"Field-Value", "2"}},
         false,
         "<text:sequence-ref text:reference-format=\"value\" text:ref-name=\"fig-1\">2</text:sequence-ref>"},
        {"cross-ref",
         {{"Field-Type", "Heading"}, {"Field-Format", "Chapter"}, {"Field-Link", "#intro"},
          {"Field-Value", "1"}, {"IsReference", "yes"}},
         false,
         "<text:reference-ref text:reference-format=\"chapter\" text:ref-name=\"intro\">1</text:reference-ref>"},
        {"cross-ref",
         {{"Field-Type", "Bookmark"}, {"Field-Format", "Text"}, {"Field-Link", "map"},
          {"Field-Value", "Maps & charts"}},
         false,
         "<text:a xlink:type=\"simple\" xlink:href=\"#map\">Maps &amp; charts</text:a>"},
        {"cross-ref",
         {{"Field-Type", "Sequence"}, {"Field-Format", "Caption text"}, {"Field-Link", "#fig-1"},
          {"Field-Value", "A map"}},
         true,
         "<text:a xlink:type=\"simple\" xlink:href=\"#fig-1\">A map</text:a>"},
        {"cross-ref", {{"Field-Type", "Other"}, {"Field-Format", "Number"}, {"Field-Link", "#x"}}, false, ""},
    };
    wxRichTextBuffer buffer;
    auto* paragraph = new wxRichTextParagraph(wxString(), &buffer);
    buffer.AppendChild(paragraph);
    wxRichTextODTHandler writer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // The option stays set on the template between cases, so it has to be written for each
        // one, before the markup is asked for.
        crossRef->GetOptions().SetBool("NoSpecialFormatting", c.plainCrossReferences);
        auto* kind = m_registry.FindTemplate(c.kind);
        tlProperties properties;
        for (const auto& [name, value] : c.properties)
            properties.SetString(name, value);
        wxRichTextSpecialObject special;
        special.SetTemplateName(c.kind);
        // The properties go in exactly as the case lists them, without the template completing
        // them first. The fallbacks seen in the output are therefore made while writing.
        special.GetProperties() = properties;
        auto* field = new wxRichTextField(c.kind, paragraph);
        special.WriteToProperties(field->GetProperties());
        paragraph->AppendChild(field);
        EXPECT_EQ(c.expected, kind->GetODTStart(special, field, 4, &buffer, &writer));
    }
    // Leaves the option off for the checks that follow, whichever case ran last.
    crossRef->GetOptions().SetBool("NoSpecialFormatting", false);
    // An empty special object and no field are enough to ask for export flags. The contents and
    // index kinds must give the same answer, and the index is asked with 16 where the others are
    // asked with 4.
    wxRichTextSpecialObject chapter;
    EXPECT_EQ(9, m_registry.FindTemplate("chapter")->GetExportFlags(chapter, nullptr, 4));
    EXPECT_EQ(25, m_registry.FindTemplate("table-of-contents")->GetExportFlags(chapter, nullptr, 4));
    EXPECT_EQ(25, m_registry.FindTemplate("alphabetical-index")->GetExportFlags(chapter, nullptr, 16));
}
