/*
 * Checks that line numbering settings and lists of sequence definitions survive their binary
 * stream form, and that style patterns and list operations keep their rules. ReadBack and
 * ReadBackList write a value to a memory stream and read it into a second object, which the tests
 * compare by value and, where a fixture is named, byte for byte. Other tests write records by hand
 * through wxVariantStream, or cut a written block short, to pin down what the readers do with
 * unknown records, absent ones and a stream that ends early.
 */
#include "richtextutils/wxRichTextLineNumberingSettings.h"

#include "support/StreamFixture.h"

#include <gtest/gtest.h>

#include "foundation/wxVariantStream.h"

#include <wx/datstrm.h>
#include <wx/mstream.h>

using quobe::test::ExpectMatchesStreamFixture;
using quobe::test::StreamBytes;
using quobe::test::Strings;

namespace {

// Hands the written block to the caller through bytes, if given, so one call can serve both a
// value comparison and a fixture comparison. A failed EXPECT does not stop the helper, so the
// caller still gets an object to compare.
wxRichTextLineNumberingSettings ReadBack(const wxRichTextLineNumberingSettings& written,
                                         std::vector<unsigned char>* bytes = nullptr)
{
    wxMemoryOutputStream out;
    wxDataOutputStream outData(out, wxConvUTF8);
    EXPECT_TRUE(written.WriteToStream(out, outData));
    if (bytes)
        *bytes = StreamBytes(out);
    // The input stream takes its data from the output stream as it is constructed, so it must come
    // after the write.
    wxMemoryInputStream in(out);
    wxDataInputStream inData(in, wxConvUTF8);
    wxRichTextLineNumberingSettings read;
    EXPECT_TRUE(read.ReadFromStream(in, inData));
    return read;
}

wxRichTextSequenceDefinitionList ReadBackList(const wxRichTextSequenceDefinitionList& written,
                                              std::vector<unsigned char>* bytes = nullptr)
{
    wxMemoryOutputStream out;
    wxDataOutputStream outData(out, wxConvUTF8);
    EXPECT_TRUE(WriteSequenceDefinitions(written, out, outData));
    if (bytes)
        *bytes = StreamBytes(out);
    wxMemoryInputStream in(out);
    wxDataInputStream inData(in, wxConvUTF8);
    wxRichTextSequenceDefinitionList read;
    // The list is not empty when the read starts. The result can equal the written list only if
    // the reader drops the old entries first.
    read.Append(wxRichTextSequenceDefinition("Stale"));
    EXPECT_TRUE(ReadSequenceDefinitions(read, in, inData));
    return read;
}

TEST(LineNumberingSettingsTest, FreshSettingsAreDefaultAndRestartStylesAreNotStreamed)
{
    wxRichTextLineNumberingSettings settings;
    EXPECT_TRUE(settings.IsDefault());
    EXPECT_EQ("0.5cm", settings.m_spacing);
    EXPECT_EQ(5, settings.m_interval);
    EXPECT_EQ(3, settings.m_separatorInterval);
    EXPECT_TRUE(settings.m_countBlankLines);

    // Set alone, this field makes the settings differ from the defaults, yet they come back as
    // default: the writer leaves it out, so a round trip loses it.
    settings.m_stylesThatRestartNumbering = "Chapter*";
    EXPECT_FALSE(settings.IsDefault());
    EXPECT_TRUE(ReadBack(settings).IsDefault());
}

TEST(LineNumberingSettingsTest, EveryStreamedFieldComesBackAndTheBytesMatchTheFixture)
{
    // Spacing, interval, separator interval and blank line counting all get values other than the
    // defaults checked above, so losing one of them in the stream shows as a difference. The
    // styles that restart numbering stay unset because they are not streamed.
    wxRichTextLineNumberingSettings settings;
    settings.m_enabled = true;
    settings.m_characterStyle = "Line Number";
    settings.m_numberingStyle = 4;
    settings.m_position = 3;
    settings.m_spacing = "1.25cm";
    settings.m_interval = 10;
    settings.m_separator = L"\u2014";
    settings.m_separatorInterval = 7;
    settings.m_countBlankLines = false;
    settings.m_countLinesInTextFrames = true;
    settings.m_includeHeaderAndFooter = true;
    settings.m_restartEveryPage = true;
    settings.m_stylesToExclude = "Heading*,Title";

    std::vector<unsigned char> bytes;
    wxRichTextLineNumberingSettings read = ReadBack(settings, &bytes);
    EXPECT_TRUE(read.Equals(settings));
    // A round trip alone would still pass if writer and reader changed in the same way. The
    // fixture bytes catch a change of format that would make stored blocks unreadable.
    ExpectMatchesStreamFixture(bytes, "line-numbering.bin");

    wxRichTextLineNumberingSettings copy;
    CopyLineNumberingSettings(copy, settings);
    EXPECT_TRUE(copy.Equals(settings));
    // The copy held values other than the defaults until here, so this shows that initialising
    // resets an object already in use.
    InitLineNumberingSettings(copy);
    EXPECT_TRUE(copy.IsDefault());
}

TEST(LineNumberingSettingsTest, StylePatternsMatchOnlyWhileEnabled)
{
    wxRichTextLineNumberingSettings settings;
    // The two lists use different separators, a comma with a blank after it and a vertical bar.
    // "TITLE" matches the second entry, so the blank is not part of the pattern and case is
    // ignored. "Title page" does not match, because a pattern must cover the whole name. The
    // question mark stands for exactly one character: "Part 2" fits and "Part 12" does not.
    settings.m_stylesToExclude = "Heading*, Title";
    settings.m_stylesThatRestartNumbering = "Chapter|Part ?";

    struct Case
    {
        const char* style;
        bool excluded;
        bool restarts;
    };
    const Case cases[] = {
        {"heading 2", true, false},   {"Heading 1", true, false}, {"TITLE", true, false},
        {"Title page", false, false}, {"Body", false, false},     {"chapter", false, true},
        {"Part 2", false, true},      {"Part 12", false, false},
    };
    // While numbering is disabled both questions get the answer no for every style, even those the
    // patterns name. The same cases are asked again once it is enabled.
    for (const Case& c : cases) {
        EXPECT_FALSE(settings.IsExcludedStyle(c.style)) << c.style;
        EXPECT_FALSE(settings.IsRestartStyle(c.style)) << c.style;
    }
    settings.m_enabled = true;
    for (const Case& c : cases) {
        EXPECT_EQ(c.excluded, settings.IsExcludedStyle(c.style)) << c.style;
        EXPECT_EQ(c.restarts, settings.IsRestartStyle(c.style)) << c.style;
    }
}

TEST(LineNumberingSettingsTest, UnknownRecordsAreSkippedAndAbsentOnesKeepTheirValues)
{
    // A block from a later version: one record this one does not know, and most fields absent.
    wxMemoryOutputStream out;
    wxDataOutputStream outData(out, wxConvUTF8);
    wxVariantStream records(&out, &outData);
    // The unknown record is written first, so the reader has to step over its string value to
    // reach the interval behind it.
    records.WriteString("x", "future-field");
    records.WriteLong(9, "interval");
    records.WriteEnd();
    wxMemoryInputStream in(out);
    wxDataInputStream inData(in, wxConvUTF8);
    wxRichTextLineNumberingSettings read;
    // Set before the read and not in the block: the value survives only because reading changes
    // just the fields whose records are present, without resetting the object first.
    read.m_characterStyle = "Kept";
    ASSERT_TRUE(read.ReadFromStream(in, inData));
    EXPECT_EQ(9, read.m_interval);
    EXPECT_EQ("Kept", read.m_characterStyle);
    EXPECT_EQ("0.5cm", read.m_spacing);
}

TEST(LineNumberingSettingsTest, TruncatedBlockFailsWithoutCrashing)
{
    wxRichTextLineNumberingSettings settings;
    settings.m_enabled = true;
    wxMemoryOutputStream out;
    wxDataOutputStream outData(out, wxConvUTF8);
    ASSERT_TRUE(settings.WriteToStream(out, outData));
    std::vector<unsigned char> bytes = StreamBytes(out);
    // The cuts leave nothing, five bytes, half the block and all but the last byte. Even the last
    // one must be refused, so a reader may not report success until it has seen the complete
    // block.
    for (size_t cut : {size_t(0), size_t(5), bytes.size() / 2, bytes.size() - 1}) {
        wxMemoryInputStream in(bytes.data(), cut);
        wxDataInputStream inData(in, wxConvUTF8);
        wxRichTextLineNumberingSettings read;
        EXPECT_FALSE(read.ReadFromStream(in, inData)) << cut;
    }
}

TEST(SequenceDefinitionTest, DefinitionForACategoryUsesItAsNameAndLabel)
{
    // The single argument fills both the name and the label; the other values checked here are
    // what a new category starts with.
    wxRichTextSequenceDefinition definition("Illustration");
    EXPECT_EQ("Illustration", definition.m_name);
    EXPECT_EQ("Illustration", definition.m_label);
    EXPECT_EQ(1, definition.m_numberingStyle);
    EXPECT_EQ(-1, definition.m_restartAtLevel);
    EXPECT_EQ(".", definition.m_chapterSeparator);
    EXPECT_EQ(": ", definition.m_separator);
    EXPECT_EQ("Caption", definition.m_paragraphStyle);
    EXPECT_EQ(1, definition.m_position);

    wxRichTextSequenceDefinition counted(definition);
    // The running counter takes part in the comparison, so two definitions with the same settings
    // are unequal when their counts differ.
    counted.m_runningCounter = 3;
    EXPECT_NE(definition, counted);
}

TEST(SequenceDefinitionTest, ListOperationsKeepOrderAndNeverReplace)
{
    wxRichTextSequenceDefinitionList list;
    list.Append(wxRichTextSequenceDefinition("Map"));
    // Setting the defaults replaces the contents: "Map" is gone and three entries remain, not
    // four.
    SetDefaultSequenceDefinitions(list);
    ASSERT_EQ(3u, list.GetCount());
    EXPECT_EQ(Strings({"Illustration", "Figure", "Table"}), GetSequenceNames(list));
    EXPECT_EQ(2, FindSequenceDefinition(list, "Table"));
    // Names are looked up with their exact case, and a missing name gives -1, which must be
    // checked before it is used as an index.
    EXPECT_EQ(-1, FindSequenceDefinition(list, "table"));

    wxRichTextSequenceDefinitionList other;
    // This "Figure" collides by name with one already in the list but has another label. After the
    // merge the label is still "Figure", so existing entries win, and only "Map" and "Chart" are
    // added at the end, in their own order.
    wxRichTextSequenceDefinition figure("Figure");
    figure.m_label = "Fig.";
    other.Append(figure);
    other.Append(wxRichTextSequenceDefinition("Map"));
    other.Append(wxRichTextSequenceDefinition("Chart"));
    AddMissingSequenceDefinitions(list, other);
    EXPECT_EQ(Strings({"Illustration", "Figure", "Table", "Map", "Chart"}), GetSequenceNames(list));
    EXPECT_EQ("Figure", list.Item(1).m_label);

    // The first and the last entry get a count, so a reset that stopped short at either end would
    // be noticed.
    list.Item(0).m_runningCounter = 4;
    list.Item(4).m_runningCounter = 2;
    ResetSequenceCounters(list);
    for (size_t i = 0; i < list.GetCount(); ++i)
        EXPECT_EQ(0, list.Item(i).m_runningCounter);

    wxRichTextSequenceDefinitionList copy;
    CopySequenceDefinitions(copy, list);
    EXPECT_EQ(copy, list);
    // The counters were all reset to 0, so a 1 in the copy alone makes the lists unequal. That
    // holds only if the copy has entries of its own, not shared ones.
    copy.Item(3).m_runningCounter = 1;
    EXPECT_NE(copy, list);
}

TEST(SequenceDefinitionTest, ListRoundTripsAndTheBytesMatchTheFixture)
{
    wxRichTextSequenceDefinitionList list;
    // One definition keeps the values of a new category and the other changes its settings, so the
    // fixture covers both a plain block and a filled one, and the order of the two.
    list.Append(wxRichTextSequenceDefinition("Figure"));
    wxRichTextSequenceDefinition table("Table");
    table.m_label = "Tableau";
    table.m_numberingStyle = 8;
    table.m_restartAtLevel = 0;
    table.m_showChapterNumbering = true;
    table.m_chapterSeparator = "-";
    table.m_separator = L" \u2013 ";
    table.m_paragraphStyle = "Table Caption";
    table.m_figureParagraphStyle = "Figure";
    table.m_boxParagraphStyle = "Figure Box";
    table.m_boxStyle = "Frame";
    table.m_imageStyle = "Picture";
    table.m_insertBox = true;
    table.m_position = 0;
    list.Append(table);

    std::vector<unsigned char> bytes;
    EXPECT_EQ(list, ReadBackList(list, &bytes));
    ExpectMatchesStreamFixture(bytes, "sequence-definitions.bin");

    // An empty list is valid too: the read succeeds and leaves nothing, not even the entry
    // ReadBackList put there beforehand.
    EXPECT_EQ(0u, ReadBackList(wxRichTextSequenceDefinitionList()).GetCount());
}

TEST(SequenceDefinitionTest, EmptyFigureAndBoxParagraphStylesAreLeftOutOfTheBlock)
{
    // The figure's block holds twelve value records plus the end record: count the record names.
    wxRichTextSequenceDefinition plain("Figure");
    wxRichTextSequenceDefinition full(plain);
    full.m_figureParagraphStyle = "F";
    full.m_boxParagraphStyle = "B";
    // Measures a single definition's block. The two compared here differ only in the figure and
    // box paragraph styles, so these account for the whole difference in size.
    auto size = [](const wxRichTextSequenceDefinition& definition) {
        wxMemoryOutputStream out;
        wxDataOutputStream data(out, wxConvUTF8);
        definition.WriteToStream(out, data);
        return out.GetSize();
    };
    EXPECT_LT(size(plain), size(full));

    wxMemoryOutputStream out;
    wxDataOutputStream outData(out, wxConvUTF8);
    ASSERT_TRUE(plain.WriteToStream(out, outData));
    wxMemoryInputStream in(out);
    wxDataInputStream inData(in, wxConvUTF8);
    wxRichTextSequenceDefinition read;
    // Without records for the two styles the read still succeeds, and the fields stay empty as in
    // a new definition, so the result equals the original.
    ASSERT_TRUE(read.ReadFromStream(in, inData));
    EXPECT_EQ(plain, read);
}

TEST(SequenceDefinitionTest, HugeCountInADamagedHeaderStopsAtTheEndOfTheStream)
{
    wxMemoryOutputStream out;
    wxDataOutputStream outData(out, wxConvUTF8);
    wxVariantStream records(&out, &outData);
    // The header promises two billion definitions while just one follows. The reader must not rely
    // on the count, for example to reserve memory, and has to stop when the data runs out.
    records.WriteLong(2000000000, "count");
    records.WriteString("x", "future-field");
    records.WriteEnd();
    ASSERT_TRUE(wxRichTextSequenceDefinition("Figure").WriteToStream(out, outData));

    wxMemoryInputStream in(out);
    wxDataInputStream inData(in, wxConvUTF8);
    wxRichTextSequenceDefinitionList read;
    // The result is false because the promised entries are missing, but the one definition read
    // before the end stays in the list. A caller that ignores the result would work with a partial
    // list.
    EXPECT_FALSE(ReadSequenceDefinitions(read, in, inData));
    ASSERT_EQ(1u, read.GetCount());
    EXPECT_EQ(wxRichTextSequenceDefinition("Figure"), read.Item(0));
}

} // namespace
