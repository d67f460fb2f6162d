/*
 * Checks the binary form of a rich text buffer, byte for byte when written and object by object
 * when read. Small helpers build the expected streams from typed records: an object is a header,
 * an attribute group and a content group, each closed by an end record, and its children follow in
 * order. Written and Read run the code under test, and ExpectSameTree compares the resulting
 * trees. Later cases feed in hand-built streams, such as version zero ones, odd records and
 * damaged data, where reading is expected to keep what it can.
 */
#include "richtextutils/wxRichTextBinaryIO.h"

#include "GeneratedBookSection.h"
#include "RichTextRecordBytes.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextstyles.h>

#include <memory>

using namespace quobe::test;

namespace {

// A negative child count leaves the record out, as text and images need, while 0 still writes one.
// Extra records, such as the object's properties, go after the count and before the end record.
Bytes Header(const std::string& className, long children, const Bytes& extra = Bytes())
{
    Bytes bytes = TypedString("richtext-object-class", className) + TypedBool("richtext-is-shown", true);
    if (children >= 0)
        bytes = bytes + TypedLong("richtext-child-count", children);
    return bytes + extra + TypedEnd();
}

// The version record stands in the root's header only. A stream without it reads as version 0.
Bytes RootHeader(long children, const Bytes& extra = Bytes())
{
    return Header("paragraphlayout", children,
                  TypedBool("richtext-is-partial-paragraph", false) + TypedLong("binary-io-version", 1) +
                      extra);
}

// An attribute group or a content group: its records and the end record.
Bytes Group(const Bytes& records = Bytes())
{
    return records + TypedEnd();
}

// An object with no attributes still writes its flags as 0. That differs from the bare Group()
// used for the root, which holds nothing but the end record.
Bytes NoAttributes()
{
    return Group(TypedLong("attr-flags", 0));
}

Bytes Written(wxRichTextObject& object, bool withStyleSheet = false)
{
    // The qualifier is needed: inside this function the plain name would find the function itself
    // and not the shared helper.
    return quobe::test::Written([&](wxOutputStream& stream, wxDataOutputStream& dataStream) {
        wxRichTextBinaryIO io(&object, withStyleSheet);
        EXPECT_TRUE(io.WriteToStream(stream, dataStream));
    });
}

// Returns what the reader returned and leaves the judgement to the test. The version is fetched
// after reading, since it comes from the stream.
bool Read(wxRichTextBuffer& buffer, const Bytes& bytes, bool withStyleSheet = false, int* version = nullptr)
{
    ByteReader reader(bytes);
    wxRichTextBinaryIO io(&buffer, withStyleSheet);
    const bool ok = io.ReadFromStream(reader.Stream(), reader.DataStream());
    if (version)
        *version = io.GetVersion();
    return ok;
}

// The parent owns the paragraph once it is appended, so callers only borrow the pointer.
wxRichTextParagraph* AddParagraph(wxRichTextCompositeObject& parent)
{
    auto* paragraph = new wxRichTextParagraph(&parent);
    parent.AppendChild(paragraph);
    return paragraph;
}

// A document with every kind of object the form has content records for.
void BuildDocument(wxRichTextBuffer& buffer)
{
    wxRichTextParagraph* first = AddParagraph(buffer);
    wxRichTextAttr centred;
    centred.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    first->SetAttributes(centred);
    // The three properties have three value types and are expected in the header in this order, so
    // a change here needs the same change in DocumentRecords.
    first->GetProperties().SetProperty(wxT("Note"), wxT("n"));
    first->GetProperties().SetProperty(wxT("Count"), 7L);
    first->GetProperties().SetProperty(wxT("Flag"), true);

    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    first->AppendChild(new wxRichTextPlainText(wxT("Hi"), first, &bold));

    auto* image = new wxRichTextImage(first);
    // The image block takes over this array and frees it, so it has to come from new[]. The zero
    // in the middle would cut the data short if it were handled as a string.
    unsigned char* data = new unsigned char[3]{0x89, 0x00, 0xFF};
    image->GetImageBlock().SetData(data);
    image->GetImageBlock().SetDataSize(3);
    image->GetImageBlock().SetImageType(wxBITMAP_TYPE_PNG);
    image->SetOriginalImageSize(wxSize(5, 6));
    first->AppendChild(image);

    auto* field = new wxRichTextField(wxT("demo"), first);
    field->GetProperties().SetProperty(wxT("Label"), wxT("x"));
    first->AppendChild(field);

    wxRichTextParagraph* second = AddParagraph(buffer);
    auto* table = new wxRichTextTable(second);
    // The counts are set by hand and the cells appended as plain children, with no call that lays
    // out a grid. ExpectSameTree therefore looks at the grid of the table that was read, not of
    // this one.
    table->SetRowCount(1);
    table->SetColumnCount(2);
    auto* spanning = new wxRichTextCell(table);
    spanning->GetProperties().SetProperty(wxT("colspan"), 2L);
    table->AppendChild(spanning);
    table->AppendChild(new wxRichTextCell(table));
    second->AppendChild(table);

    wxRichTextParagraph* third = AddParagraph(buffer);
    auto* box = new wxRichTextBox(third);
    box->GetAttributes().GetTextBoxAttr().GetWidth().SetValue(100, wxTEXT_ATTR_UNITS_TENTHS_MM);
    wxRichTextParagraph* inner = AddParagraph(*box);
    // Text of length zero still has to travel as an object of its own, with a text record that
    // holds an empty string.
    inner->AppendChild(new wxRichTextPlainText(wxEmptyString, inner));
    third->AppendChild(box);
}

// The records BuildDocument should produce, in depth-first order. Nothing marks the end of a list
// of children: the count in the parent's header is all that says where it stops, so the counts
// here must match the tree.
Bytes DocumentRecords()
{
    // The count of 3 covers the text, the image and the field that follow. Each property is
    // written as a record of its own value type.
    const Bytes paragraphFirst =
        Header("paragraph", 3, TypedString("Note", "n") + TypedLong("Count", 7) + TypedBool("Flag", true)) +
        Group(TypedLong("attr-flags", wxTEXT_ATTR_ALIGNMENT) +
              TypedLong("attr-alignment", wxTEXT_ALIGNMENT_CENTRE)) +
        Group();
    // The weight is given as the number 92 and not by the toolkit's constant, so the expected
    // bytes stay the same whatever value that constant has.
    const Bytes text =
        Header("text", -1) +
        Group(TypedLong("attr-flags", wxTEXT_ATTR_FONT_WEIGHT) + TypedLong("attr-font-weight", 92)) +
        Group(TypedString("text", "Hi"));
    // The data record itself holds an empty string and the raw bytes follow it directly. Only the
    // size record says how many there are, 3 here, so it has to come before them.
    const Bytes image = Header("image", -1) + NoAttributes() +
                        Group(TypedLong("image-type", wxBITMAP_TYPE_PNG) + TypedLong("image-data-size", 3) +
                              TypedString("image-data", "") + Bytes{0x89, 0x00, 0xFF} +
                              TypedLong("image-original-width", 5) + TypedLong("image-original-height", 6));
    // The field's type is stored as an ordinary property, set on construction and so ahead of
    // "Label". A field can have children, hence the count of 0.
    const Bytes field = Header("field", 0, TypedString("FieldType", "demo") + TypedString("Label", "x")) +
                        NoAttributes() + Group();
    const Bytes paragraphSecond = Header("paragraph", 1) + NoAttributes() + Group();
    const Bytes table = Header("table", 2) + NoAttributes() +
                        Group(TypedLong("table-row-count", 1) + TypedLong("table-col-count", 2));
    // The span belongs to the header as a property and not to the content group, so the content
    // groups of both cells are empty.
    const Bytes cells = Header("cell", 0, TypedLong("colspan", 2)) + NoAttributes() + Group() +
                        Header("cell", 0) + NoAttributes() + Group();
    const Bytes paragraphThird = Header("paragraph", 1) + NoAttributes() + Group();
    // The first number of the width record is the value set in BuildDocument, 100.
    const Bytes box =
        Header("textbox", 1) + Group(TypedLong("attr-flags", 0) + TypedString("width", "100,4097")) + Group();
    const Bytes inner = Header("paragraph", 1) + NoAttributes() + Group() + Header("text", -1) +
                        NoAttributes() + Group(TypedString("text", ""));
    // Both groups of the root are written although they are empty. After them come the three
    // paragraphs, each followed by everything inside it.
    return RootHeader(3) + Group() + Group() + paragraphFirst + text + image + field + paragraphSecond +
           table + cells + paragraphThird + box + inner;
}

// Walks both trees in step. A failed ASSERT leaves only the current call, so the siblings of a
// differing object are still compared.
void ExpectSameTree(wxRichTextObject* expected, wxRichTextObject* actual)
{
    ASSERT_NE(nullptr, actual);
    // This has to come first and has to stop the call: the static_casts below rely on both objects
    // being of the same class.
    ASSERT_EQ(expected->GetClassInfo(), actual->GetClassInfo()) << expected->GetXMLNodeName();
    // The traces pile up with the recursion, so a failure names the path from the root down to the
    // object.
    SCOPED_TRACE(expected->GetXMLNodeName());
    EXPECT_EQ(expected->IsShown(), actual->IsShown());
    EXPECT_TRUE(expected->GetProperties() == actual->GetProperties());
    EXPECT_TRUE(expected->GetAttributes() == actual->GetAttributes());
    if (auto* text = wxDynamicCast(expected, wxRichTextPlainText)) {
        EXPECT_EQ(text->GetText(), static_cast<wxRichTextPlainText*>(actual)->GetText());
    }
    if (auto* image = wxDynamicCast(expected, wxRichTextImage)) {
        auto* readImage = static_cast<wxRichTextImage*>(actual);
        wxRichTextImageBlock& block = image->GetImageBlock();
        wxRichTextImageBlock& readBlock = readImage->GetImageBlock();
        EXPECT_EQ(block.GetImageType(), readBlock.GetImageType());
        ASSERT_EQ(block.GetDataSize(), readBlock.GetDataSize());
        // Without data the block pointers may be null, which memcmp does not allow even for a
        // length of 0.
        if (block.GetDataSize() > 0) {
            EXPECT_EQ(0, memcmp(block.GetData(), readBlock.GetData(), block.GetDataSize()));
        }
        EXPECT_EQ(image->GetOriginalImageSize(), readImage->GetOriginalImageSize());
    }
    if (auto* table = wxDynamicCast(expected, wxRichTextTable)) {
        auto* readTable = static_cast<wxRichTextTable*>(actual);
        EXPECT_EQ(table->GetRowCount(), readTable->GetRowCount());
        EXPECT_EQ(table->GetColumnCount(), readTable->GetColumnCount());
        // The sizes are asserted before the grid is indexed, since a short grid would be read out
        // of bounds.
        ASSERT_EQ(static_cast<size_t>(table->GetRowCount()), readTable->GetCells().GetCount());
        for (size_t row = 0; row < readTable->GetCells().GetCount(); ++row) {
            ASSERT_EQ(static_cast<size_t>(table->GetColumnCount()), readTable->GetCells()[row].GetCount());
            // The grid must point at the table's own children, row by row. With 1 row and 2
            // columns, children 0 and 1 are the cells [0][0] and [0][1].
            for (int column = 0; column < table->GetColumnCount(); ++column)
                EXPECT_EQ(readTable->GetChild(row * table->GetColumnCount() + column),
                          readTable->GetCells()[row][column]);
        }
    }
    auto* composite = wxDynamicCast(expected, wxRichTextCompositeObject);
    if (composite) {
        auto* readComposite = wxDynamicCast(actual, wxRichTextCompositeObject);
        ASSERT_EQ(composite->GetChildCount(), readComposite->GetChildCount());
        for (size_t i = 0; i < composite->GetChildCount(); ++i) {
            // Parent pointers are not in the stream, so the reader has to set them itself.
            EXPECT_EQ(actual, readComposite->GetChild(i)->GetParent());
            ExpectSameTree(composite->GetChild(i), readComposite->GetChild(i));
        }
    }
}

TEST(RichTextBinaryIO, EmptyBuffer)
{
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    // Even an empty document has a child count, 0, and both of its groups.
    EXPECT_TRUE(SameBytes(RootHeader(0) + Group() + Group(), Written(buffer)));
}

TEST(RichTextBinaryIO, DocumentIsByteExactAndRoundTrips)
{
    wxRichTextBuffer buffer;
    BuildDocument(buffer);
    const Bytes bytes = Written(buffer);
    // Stops here on a difference, since everything below reads these same bytes.
    ASSERT_TRUE(SameBytes(DocumentRecords(), bytes));

    wxRichTextBuffer read;
    int version = 0;
    EXPECT_TRUE(Read(read, bytes, false, &version));
    EXPECT_EQ(1, version);
    ExpectSameTree(&buffer, &read);
    // Writing the result again also catches differences that ExpectSameTree does not look at.
    EXPECT_TRUE(SameBytes(bytes, Written(read)));
}

// The document the binary form's benchmark times: it must come back whole.
TEST(RichTextBinaryIO, GeneratedBookSectionRoundTrips)
{
    wxRichTextStyleSheet sheet;
    FillBookSectionSheet(sheet);
    wxRichTextBuffer buffer;
    BuildBookSection(buffer, sheet);
    const Bytes bytes = Written(buffer, true);

    wxRichTextStyleSheet readSheet;
    wxRichTextBuffer read;
    // With a sheet already in place the reader fills that one, so the test keeps ownership of it
    // and can compare it with the source.
    read.SetStyleSheet(&readSheet);
    EXPECT_TRUE(Read(read, bytes, true));
    EXPECT_EQ(&readSheet, read.GetStyleSheet());
    // The toolkit's sheet comparison is a stub: compare definition by definition.
    auto expectSameStyles = [](size_t count, size_t readCount, auto definition, auto readDefinition) {
        ASSERT_EQ(count, readCount);
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(definition(i)->GetName(), readDefinition(i)->GetName());
            EXPECT_EQ(definition(i)->GetBaseStyle(), readDefinition(i)->GetBaseStyle());
            EXPECT_TRUE(definition(i)->GetStyle() == readDefinition(i)->GetStyle())
                << definition(i)->GetName();
        }
    };
    expectSameStyles(
        sheet.GetParagraphStyleCount(), readSheet.GetParagraphStyleCount(),
        [&](size_t i) { return sheet.GetParagraphStyle(i); },
        [&](size_t i) { return readSheet.GetParagraphStyle(i); });
    expectSameStyles(
        sheet.GetCharacterStyleCount(), readSheet.GetCharacterStyleCount(),
        [&](size_t i) { return sheet.GetCharacterStyle(i); },
        [&](size_t i) { return readSheet.GetCharacterStyle(i); });
    expectSameStyles(
        sheet.GetListStyleCount(), readSheet.GetListStyleCount(),
        [&](size_t i) { return sheet.GetListStyle(i); }, [&](size_t i) { return readSheet.GetListStyle(i); });

    EXPECT_EQ(CountRichTextObjects(&buffer), CountRichTextObjects(&read));
    EXPECT_EQ(buffer.GetOwnRange(), read.GetOwnRange());
    EXPECT_TRUE(buffer.GetText() == read.GetText());
    ExpectSameTree(&buffer, &read);
    // The flag is set again here, so the style sheet is part of the bytes compared.
    EXPECT_TRUE(SameBytes(bytes, Written(read, true)));
    buffer.SetStyleSheet(nullptr);
    read.SetStyleSheet(nullptr);
}

TEST(RichTextBinaryIO, RootAttributesAreNeverWrittenNorRead)
{
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    wxRichTextAttr red;
    red.SetTextColour(*wxRED);
    buffer.SetAttributes(red);
    // The red colour must leave no trace: the bytes are those of an empty buffer without
    // attributes.
    EXPECT_TRUE(SameBytes(RootHeader(0) + Group() + Group(), Written(buffer)));

    wxRichTextBuffer read;
    wxRichTextAttr blue;
    blue.SetTextColour(*wxBLUE);
    read.SetAttributes(blue);
    // On any other object this group would set the attributes. For the root it is read past, so
    // the blue set before reading stays.
    Read(read, RootHeader(0) + Group(TypedLong("attr-flags", 0)) + Group());
    EXPECT_EQ(*wxBLUE, read.GetAttributes().GetTextColour());
}

TEST(RichTextBinaryIO, ImageWithoutData)
{
    wxRichTextBuffer buffer;
    wxRichTextParagraph* paragraph = AddParagraph(buffer);
    auto* image = new wxRichTextImage(paragraph);
    image->SetOriginalImageSize(wxSize(4, 3));
    paragraph->AppendChild(image);
    // An image without data writes no type, size or data record, only its original size.
    const Bytes expected =
        RootHeader(1) + Group() + Group() + Header("paragraph", 1) + NoAttributes() + Group() +
        Header("image", -1) + NoAttributes() +
        Group(TypedLong("image-original-width", 4) + TypedLong("image-original-height", 3));
    EXPECT_TRUE(SameBytes(expected, Written(buffer)));
    wxRichTextBuffer read;
    Read(read, expected);
    ASSERT_EQ(1u, read.GetChildCount());
    auto* readImage = wxDynamicCast(static_cast<wxRichTextCompositeObject*>(read.GetChild(0))->GetChild(0),
                                    wxRichTextImage);
    ASSERT_NE(nullptr, readImage);
    EXPECT_FALSE(readImage->GetImageBlock().IsOk());
    EXPECT_EQ(wxSize(4, 3), readImage->GetOriginalImageSize());
}

TEST(RichTextBinaryIO, StyleSheetTravelsOnlyWhenAsked)
{
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    wxRichTextStyleSheet sheet;
    sheet.SetName(wxT("S"));
    sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition(wxT("C")));
    buffer.SetStyleSheet(&sheet);
    const Bytes without = Written(buffer, false);
    const Bytes with = Written(buffer, true);
    // The sheet is declared after the buffer and so is destroyed before it. Clearing the pointer
    // keeps the buffer from holding a dead sheet.
    buffer.SetStyleSheet(nullptr);
    EXPECT_TRUE(SameBytes(RootHeader(0) + Group() + Group(), without));
    EXPECT_GT(with.size(), without.size());

    // Read with the flag into a buffer without a sheet: it gets the loaded one.
    wxRichTextBuffer read;
    Read(read, with, true);
    // A sheet the reader installed itself belongs to the caller, so the test takes it over and
    // clears the buffer's pointer.
    std::unique_ptr<wxRichTextStyleSheet> installed(read.GetStyleSheet());
    read.SetStyleSheet(nullptr);
    ASSERT_TRUE(installed);
    EXPECT_EQ(wxT("S"), installed->GetName());
    EXPECT_NE(nullptr, installed->FindCharacterStyle(wxT("C")));

    // Into a buffer with a sheet: that sheet becomes a copy.
    wxRichTextStyleSheet own;
    wxRichTextBuffer withSheet;
    withSheet.SetStyleSheet(&own);
    Read(withSheet, with, true);
    // The same pointer means the sheet was filled in place and not swapped for a new one, which
    // nobody would then delete.
    EXPECT_EQ(&own, withSheet.GetStyleSheet());
    EXPECT_NE(nullptr, own.FindCharacterStyle(wxT("C")));

    // Without the flag the sheet is read past and dropped; the content still reads.
    wxRichTextBuffer ignoring;
    EXPECT_TRUE(Read(ignoring, with, false));
    EXPECT_EQ(nullptr, ignoring.GetStyleSheet());
    EXPECT_EQ(0u, ignoring.GetChildCount());

    // Written without, read with: the buffer keeps the sheet it had.
    wxRichTextStyleSheet kept;
    wxRichTextBuffer keeping;
    keeping.SetStyleSheet(&kept);
    Read(keeping, without, true);
    EXPECT_EQ(&kept, keeping.GetStyleSheet());
    EXPECT_EQ(0u, kept.GetCharacterStyleCount());
    keeping.SetStyleSheet(nullptr);
    withSheet.SetStyleSheet(nullptr);
}

// In such streams the class alone tells whether a content group follows. A reader that expected
// one after the first paragraph would swallow the header of its text child as content.
TEST(RichTextBinaryIO, VersionZeroStreamsHaveNoEmptyContentGroups)
{
    // No version record: paragraphs, layout boxes, plain fields and boxes have
    // no content group; text, tables and cells do.
    const Bytes bytes = Header("paragraphlayout", 2) + Group() + Header("paragraph", 2) + NoAttributes() +
                        Header("text", -1) + NoAttributes() + Group(TypedString("text", "old")) +
                        Header("field", 0, TypedString("FieldType", "f")) + NoAttributes() +
                        Header("paragraph", 1) + NoAttributes() + Header("textbox", 0) +
                        Group(TypedLong("attr-flags", wxTEXT_ATTR_TEXT_COLOUR) +
                              TypedString("attr-text-colour", "#FF0000") + TypedString("width", "5,4097"));
    wxRichTextBuffer read;
    // Starts at -1, so that the 0 checked below can only come from the reader.
    int version = -1;
    EXPECT_TRUE(Read(read, bytes, false, &version));
    EXPECT_EQ(0, version);
    ASSERT_EQ(2u, read.GetChildCount());
    auto* first = static_cast<wxRichTextCompositeObject*>(read.GetChild(0));
    ASSERT_EQ(2u, first->GetChildCount());
    EXPECT_EQ(wxT("old"), static_cast<wxRichTextPlainText*>(first->GetChild(0))->GetText());
    EXPECT_EQ(wxT("f"), first->GetChild(1)->GetProperties().GetPropertyString(wxT("FieldType")));
    auto* second = static_cast<wxRichTextCompositeObject*>(read.GetChild(1));
    ASSERT_EQ(1u, second->GetChildCount());
    wxRichTextObject* box = second->GetChild(0);
    // A plain box keeps only its box attributes.
    EXPECT_FALSE(box->GetAttributes().HasTextColour());
    // The width stands in the same group as the colour that is dropped, so the group has to be
    // read to its end and then filtered.
    EXPECT_EQ(5, box->GetAttributes().GetTextBoxAttr().GetWidth().GetValue());
}

TEST(RichTextBinaryIO, HeaderRecords)
{
    // A header record the reader has a use for, such as "richtext-id", is turned into the property
    // "Id". An unknown one, such as "Custom", becomes a property under its own name, while an
    // unknown content record is skipped.
    const Bytes bytes = RootHeader(1) + Group() + Group() +
                        Header("paragraph", 0, TypedString("richtext-id", "P1") + TypedLong("Custom", 3)) +
                        NoAttributes() + Group(TypedString("unknown-content", "x"));
    wxRichTextBuffer read;
    Read(read, bytes);
    ASSERT_EQ(1u, read.GetChildCount());
    const wxRichTextProperties& properties = read.GetChild(0)->GetProperties();
    EXPECT_EQ(wxT("P1"), properties.GetPropertyString(wxT("Id")));
    EXPECT_EQ(3, properties.GetPropertyLong(wxT("Custom")));
    EXPECT_FALSE(properties.HasProperty(wxT("richtext-id")));

    // Written out by hand because Header always marks the object as shown. It also has no child
    // count, which the reader has to accept for a paragraph.
    const Bytes hidden = RootHeader(1) + Group() + Group() +
                         TypedString("richtext-object-class", "paragraph") +
                         TypedBool("richtext-is-shown", false) + TypedEnd() + NoAttributes() + Group();
    // The buffer still holds the paragraph from the first reading. A count of 1 afterwards shows
    // that reading replaces the content and does not add to it.
    Read(read, hidden);
    ASSERT_EQ(1u, read.GetChildCount());
    EXPECT_FALSE(read.GetChild(0)->IsShown());
}

// The toolkit asserts on a property without a name; a damaged record name,
// or one that is not UTF-8 and so reads as empty, must not become one.
TEST(RichTextBinaryIO, RecordsWithoutANameAreDropped)
{
    const Bytes bytes = RootHeader(1) + Group() + Group() +
                        Header("paragraph", 0, TypedString("", "x") + TypedLong("Kept", 1)) + NoAttributes() +
                        Group();
    wxRichTextBuffer read;
    Read(read, bytes);
    ASSERT_EQ(1u, read.GetChildCount());
    const wxRichTextProperties& properties = read.GetChild(0)->GetProperties();
    // The count shows that no nameless property slipped in, and "Kept" that reading goes on with
    // the record after the dropped one.
    EXPECT_EQ(1u, properties.GetCount());
    EXPECT_TRUE(properties.HasProperty(wxT("Kept")));
}

// Inputs the fuzz target found faults with: each must read, write without a
// toolkit assertion, and then read back to the same bytes.
TEST(RichTextBinaryIO, FuzzedInputsReadAndWriteAgain)
{
    const char* const fixtures[] = {
        // A record name with a byte that is not UTF-8 reads as empty.
        "richtext/record-name-not-utf8.bin",
        // A string with an encoded surrogate, which the toolkit decodes but
        // refuses to encode again.
        "richtext/text-with-encoded-surrogate.bin",
    };
    for (const char* fixture : fixtures) {
        SCOPED_TRACE(fixture);
        wxRichTextBuffer read;
        EXPECT_TRUE(Read(read, ReadBytes(DataPath(fixture))));
        // The first writing is the reference, not the fixture: the first reading may already have
        // changed what cannot be kept. After that one pass the bytes have to stay stable.
        const Bytes written = Written(read);
        wxRichTextBuffer again;
        EXPECT_TRUE(Read(again, written));
        EXPECT_TRUE(SameBytes(written, Written(again)));
    }
}

TEST(RichTextBinaryIO, OlderCellSpansBecomeProperties)
{
    // The spans stand in the content group of the cell here, where DocumentRecords has them as
    // header properties. The table promises two cells, but its second child is a paragraph.
    const Bytes bytes = RootHeader(1) + Group() + Group() + Header("paragraph", 1) + NoAttributes() +
                        Group() + Header("table", 2) + NoAttributes() +
                        Group(TypedLong("table-row-count", 1) + TypedLong("table-col-count", 2)) +
                        Header("cell", 0) + NoAttributes() +
                        Group(TypedLong("cell-col-span", 2) + TypedLong("cell-row-span", 0)) +
                        Header("paragraph", 0) + NoAttributes() + Group();
    wxRichTextBuffer read;
    Read(read, bytes);
    auto* paragraph = static_cast<wxRichTextCompositeObject*>(read.GetChild(0));
    auto* table = wxDynamicCast(paragraph->GetChild(0), wxRichTextTable);
    ASSERT_NE(nullptr, table);
    wxRichTextObject* cell = table->GetChild(0);
    EXPECT_EQ(2, cell->GetProperties().GetPropertyLong(wxT("colspan")));
    // A span of 0 means nothing was set, so no property is made for it.
    EXPECT_FALSE(cell->GetProperties().HasProperty(wxT("rowspan")));
    // The paragraph that stands where a cell should gives way to an empty cell,
    // so that the grid stays whole.
    ASSERT_EQ(1u, table->GetCells().GetCount());
    ASSERT_EQ(2u, table->GetCells()[0].GetCount());
    EXPECT_EQ(cell, table->GetCells()[0][0]);
    EXPECT_EQ(table->GetChild(1), table->GetCells()[0][1]);
    EXPECT_NE(nullptr, wxDynamicCast(table->GetChild(1), wxRichTextCell));
    EXPECT_EQ(table, table->GetChild(1)->GetParent());
}

TEST(RichTextBinaryIO, UnknownClassStopsReadingButKeepsWhatWasRead)
{
    // Of the three children announced, the first is read and the second has an unknown class. The
    // third is valid but comes after the stop, so one child remains, and the reader still reports
    // success.
    const Bytes bytes = RootHeader(3) + Group() + Group() + Header("paragraph", 0) + NoAttributes() +
                        Group() + Header("no-such-class", 0) + NoAttributes() + Group() +
                        Header("paragraph", 0) + NoAttributes() + Group();
    wxRichTextBuffer read;
    EXPECT_TRUE(Read(read, bytes));
    EXPECT_EQ(1u, read.GetChildCount());
}

TEST(RichTextBinaryIO, NoStreamOrNoObject)
{
    wxRichTextBuffer buffer;
    BuildDocument(buffer);
    const size_t children = buffer.GetChildCount();
    ByteReader empty(Bytes{});
    char c;
    // Reading past the end puts the stream into its end state, which makes the reader refuse it.
    // An empty stream that has not been touched yet is accepted: that is the cut at length 0 in
    // the test for damaged streams.
    empty.Stream().Read(&c, 1);
    wxRichTextBinaryIO io(&buffer);
    EXPECT_FALSE(io.ReadFromStream(empty.Stream(), empty.DataStream()));
    // A refused stream must leave the buffer as it was, so the check has to come before the old
    // content is cleared.
    EXPECT_EQ(children, buffer.GetChildCount());
    ByteReader reader(Bytes{1, 2});
    wxRichTextBinaryIO none(nullptr);
    EXPECT_FALSE(none.ReadFromStream(reader.Stream(), reader.DataStream()));
}

TEST(RichTextBinaryIO, DamagedStreamsEndQuietly)
{
    wxRichTextBuffer buffer;
    BuildDocument(buffer);
    const Bytes good = Written(buffer);
    // Cut at every length.
    for (size_t length = 0; length < good.size(); ++length) {
        wxRichTextBuffer read;
        EXPECT_TRUE(Read(read, Bytes(good.begin(), good.begin() + length)));
    }

    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    // Each box holds the next one, 5000 levels down. A reader that calls itself for each level
    // without a limit could use up the stack.
    Bytes deep = RootHeader(1) + Group() + Group();
    for (int i = 0; i < 5000; ++i)
        deep = deep + Header("paragraphlayout", 1) + NoAttributes() + Group();
    // The large counts are the highest 32-bit signed value, so memory reserved on their word alone
    // would be far more than the data can fill. The order matters, as the check at the end takes
    // the table case by its index, 2.
    const Case cases[] = {
        {"child count past the data",
         RootHeader(0x7FFFFFFF) + Group() + Group() + Header("paragraph", 0) + NoAttributes() + Group()},
        {"image bytes past the data", RootHeader(1) + Group() + Group() + Header("paragraph", 1) +
                                          NoAttributes() + Group() + Header("image", -1) + NoAttributes() +
                                          TypedLong("image-data-size", 0x7FFFFFFF) +
                                          TypedString("image-data", "") + Bytes{1, 2, 3}},
        {"table counts past the children",
         RootHeader(1) + Group() + Group() + Header("paragraph", 1) + NoAttributes() + Group() +
             Header("table", 1) + NoAttributes() +
             Group(TypedLong("table-row-count", 0x7FFFFFFF) + TypedLong("table-col-count", -3)) +
             Header("cell", 0) + NoAttributes() + Group()},
        {"nesting far too deep", deep},
        {"record of an unknown type", RootHeader(1) + Group() + Group() + Str("no-type") + Str("x") + U32(1)},
    };
    // This loop checks only that reading ends and returns true, not what was kept.
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        wxRichTextBuffer read;
        EXPECT_TRUE(Read(read, item.bytes));
    }

    // The table grid never holds more than the cells read.
    wxRichTextBuffer read;
    Read(read, cases[2].bytes);
    auto* table = wxDynamicCast(static_cast<wxRichTextCompositeObject*>(read.GetChild(0))->GetChild(0),
                                wxRichTextTable);
    ASSERT_NE(nullptr, table);
    // One cell cannot fill the rows announced, and -3 columns make no grid at all. Both counts
    // drop to 0 and the cell that was read goes too, so counts, grid and children still agree.
    EXPECT_EQ(0, table->GetRowCount());
    EXPECT_EQ(0u, table->GetCells().GetCount());
    EXPECT_EQ(0u, table->GetChildCount());
}

} // namespace
