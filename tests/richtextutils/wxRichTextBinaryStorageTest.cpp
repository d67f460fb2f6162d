/*
 * Checks the byte form of rich text and the text forms built on top of it. A storage is filled
 * from a buffer, a stream or hexadecimal text and is then read back, so most checks are round
 * trips, with exact bytes compared where the layout itself matters. Attributes travel as
 * hexadecimal text of named, typed records closed by an end mark. Style sheet defaults are kept as
 * properties of the sheet, and the last group checks how they and a named paragraph style merge
 * into one set of attributes. Failing input must leave a storage empty, while a failed restore
 * must leave its target as it was.
 */
#include "richtextutils/wxRichTextBinaryStorage.h"

#include "RichTextRecordBytes.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextstyles.h>

using namespace quobe::test;

namespace {

// Copies the range from GetData up to GetLength bytes, so that a mismatch is reported as whole
// vectors and the result stays valid after the storage changes.
Bytes StorageBytes(const wxRichTextBinaryStorage& storage)
{
    return Bytes(storage.GetData(), storage.GetData() + storage.GetLength());
}

// Gives two upper-case digits for each byte, so 0x0A becomes "0A"; the leading zero matters
// because the result is compared with the stored text digit for digit.
std::string Hex(const Bytes& bytes)
{
    std::string text;
    char pair[3];
    // Taking the bytes as unsigned keeps each one at two digits: 0xEE in a signed char would be
    // widened to FFFFFFEE and cut by the three-character array.
    for (unsigned char byte : bytes) {
        snprintf(pair, sizeof pair, "%02X", byte);
        text += pair;
    }
    return text;
}

TEST(BinaryStorage, HexadecimalForm)
{
    wxRichTextBinaryStorage storage;
    EXPECT_TRUE(storage.FromHexString(wxT("00AB7F")));
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    EXPECT_EQ((Bytes{0x00, 0xAB, 0x7F}), StorageBytes(storage));
    EXPECT_EQ(wxT("00AB7F"), storage.ToHexString());
    storage.FromHexString(wxT("00ab7f"));
    EXPECT_EQ((Bytes{0x00, 0xAB, 0x7F}), StorageBytes(storage));
    // Five digits make two bytes, 01 and 02; the odd last digit F is dropped and not padded to a
    // byte.
    storage.FromHexString(wxT("0102F"));
    EXPECT_EQ((Bytes{0x01, 0x02}), StorageBytes(storage));
    storage.FromHexString(wxEmptyString);
    EXPECT_TRUE(storage.IsEmpty());
    EXPECT_TRUE(storage.ToHexString().empty());
}

TEST(BinaryStorage, WriteAndReadLengthPrefixed)
{
    wxRichTextBinaryStorage storage;
    Bytes written = Written([&](wxOutputStream& stream, wxDataOutputStream& dataStream) {
        // Writing an empty storage returns false but still puts a zero length into the stream, so
        // a reader finds a length at this place either way.
        EXPECT_FALSE(storage.Write(stream, dataStream));
    });
    EXPECT_EQ(U32(0), written);
    ByteReader zero(written);
    EXPECT_FALSE(storage.Read(zero.Stream(), zero.DataStream()));
    EXPECT_TRUE(storage.IsEmpty());

    storage.FromHexString(wxT("0A0B0C"));
    written = Written([&](wxOutputStream& stream, wxDataOutputStream& dataStream) {
        EXPECT_TRUE(storage.Write(stream, dataStream));
    });
    EXPECT_EQ(U32(3) + Bytes({0x0A, 0x0B, 0x0C}), written);
    wxRichTextBinaryStorage read;
    // The extra byte EE after the three counted ones must not end up in the storage: the length,
    // not the end of the stream, decides where reading stops.
    ByteReader reader(written + Bytes{0xEE});
    EXPECT_TRUE(read.Read(reader.Stream(), reader.DataStream()));
    EXPECT_EQ((Bytes{0x0A, 0x0B, 0x0C}), StorageBytes(read));

    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    // The first length still fits a signed 32-bit int but far exceeds the three bytes that follow,
    // the second does not fit one, and the third input ends before the length itself is complete.
    const Case broken[] = {
        {"length past the data", U32(0x7FFFFFF0) + Bytes{1, 2, 3}},
        {"length beyond int", U32(0xFFFFFFFF) + Bytes{1}},
        {"length cut short", Bytes{3, 0}},
    };
    for (const Case& item : broken) {
        SCOPED_TRACE(item.what);
        ByteReader bad(item.bytes);
        // In the first pass the storage still holds 0A 0B 0C from the good read above, so the
        // check for emptiness shows that a failed read also drops the old content.
        EXPECT_FALSE(read.Read(bad.Stream(), bad.DataStream()));
        EXPECT_TRUE(read.IsEmpty());
    }
}

TEST(BinaryStorage, StoreAndRestoreBuffer)
{
    wxRichTextBuffer buffer;
    buffer.AddParagraph(wxT("First"));
    buffer.AddParagraph(wxT("Second"));
    wxRichTextBinaryStorage storage;
    EXPECT_TRUE(storage.Store(&buffer, false));
    EXPECT_FALSE(storage.IsEmpty());
    // A null buffer fails and also empties the storage, which is why the buffer has to be stored
    // once more before the restore below.
    EXPECT_FALSE(storage.Store(nullptr, false));
    EXPECT_TRUE(storage.IsEmpty());
    storage.Store(&buffer, false);

    wxRichTextBuffer restored;
    // Gives the target some text of its own, so that equal text and range afterwards prove that
    // restoring replaces the content and does not append to it.
    restored.AddParagraph(wxT("Old content"));
    EXPECT_TRUE(storage.Restore(&restored, false));
    EXPECT_EQ(buffer.GetText(), restored.GetText());
    EXPECT_EQ(buffer.GetOwnRange(), restored.GetOwnRange());

    // Through its hexadecimal text, as find presets keep a buffer.
    wxRichTextBinaryStorage copy;
    copy.FromHexString(storage.ToHexString());
    wxRichTextBuffer again;
    EXPECT_TRUE(copy.Restore(&again, false));
    EXPECT_EQ(buffer.GetText(), again.GetText());

    storage.Clear();
    // Restoring from a cleared storage fails without touching the target, which still has the text
    // from the first restore.
    EXPECT_FALSE(storage.Restore(&restored, false));
    EXPECT_EQ(buffer.GetText(), restored.GetText());
}

TEST(BinaryAttributeStrings, Attributes)
{
    EXPECT_TRUE(AttributesToBinaryString(wxRichTextAttr()).empty());
    EXPECT_EQ(0, AttributesFromBinaryString(wxEmptyString).GetFlags());

    wxRichTextAttr attributes;
    attributes.SetAlignment(wxTEXT_ALIGNMENT_RIGHT);
    // Fixes the exact layout: the flags come first, then the value that the flag announces, then
    // the end mark. A change in order or in a record name breaks this comparison even if a round
    // trip would still work.
    EXPECT_EQ(wxString(Hex(TypedLong("attr-flags", wxTEXT_ATTR_ALIGNMENT) +
                           TypedLong("attr-alignment", wxTEXT_ALIGNMENT_RIGHT) + TypedEnd())),
              AttributesToBinaryString(attributes));

    // Box attributes alone are enough to be stored.
    wxRichTextAttr boxOnly;
    boxOnly.GetTextBoxAttr().GetWidth().SetValue(20, wxTEXT_ATTR_UNITS_PIXELS);
    const wxString boxText = AttributesToBinaryString(boxOnly);
    EXPECT_FALSE(boxText.empty());
    EXPECT_TRUE(AttributesFromBinaryString(boxText) == boxOnly);

    wxRichTextAttr both = attributes;
    both.SetTextColour(wxColour(1, 2, 3));
    // Mixes plain attributes with a box margin in tenths of a millimetre, so a unit lost on the
    // way would make the two sides differ.
    both.GetTextBoxAttr().GetMargins().GetTop().SetValue(4, wxTEXT_ATTR_UNITS_TENTHS_MM);
    EXPECT_TRUE(AttributesFromBinaryString(AttributesToBinaryString(both)) == both);
}

TEST(BinaryAttributeStrings, AdvancedAttributes)
{
    EXPECT_TRUE(AdvancedAttributesToBinaryString(RichTextAttributeRecord()).empty());
    RichTextAttributeRecord record;
    record.m_flags = RichTextAttributeRecord::kDropCaps;
    record.m_dropCapsEnabled = true;
    record.m_dropCapsLineCount = 3;
    record.m_dropCapsSpaceToText = wxT("0.5em");
    const wxString text = AdvancedAttributesToBinaryString(record);
    // The text starts with a long of 1 under the name AdvancedAttributes, ahead of the attribute
    // records, and closes with the same end mark as plain attributes.
    EXPECT_TRUE(wxString(text).StartsWith(wxString(Hex(TypedLong("AdvancedAttributes", 1)))));
    EXPECT_TRUE(text.EndsWith(wxString(Hex(TypedEnd()))));
    EXPECT_EQ(record, AdvancedAttributesFromBinaryString(text));
    EXPECT_EQ(RichTextAttributeRecord(), AdvancedAttributesFromBinaryString(wxEmptyString));
}

// Gives each case a fresh sheet with two paragraph styles, Normal built on Base. No default is
// named yet; a test does that through the sheet's properties.
class SheetDefaults : public testing::Test
{
protected:
    void SetUp() override
    {
        auto* base = new wxRichTextParagraphStyleDefinition(wxT("Base"));
        // Line spacing is set only on the base style, so finding 15 later shows that the chain of
        // base styles was followed.
        base->GetStyle().SetLineSpacing(15);
        // The sheet owns the definitions added to it and deletes them, so they are made with new
        // and not freed here.
        m_sheet.AddParagraphStyle(base);
        auto* normal = new wxRichTextParagraphStyleDefinition(wxT("Normal"));
        normal->SetBaseStyle(wxT("Base"));
        normal->GetStyle().SetTextColour(*wxRED);
        normal->GetStyle().SetBackgroundColour(*wxGREEN);
        normal->GetStyle().SetLeftIndent(30);
        m_sheet.AddParagraphStyle(normal);
    }

    wxRichTextStyleSheet m_sheet;
};

// Merges two sources: indent 30 from Normal and spacing 15 from Base, and font size 11 from the
// default attributes. Both sources carry colours, and neither colour may come through; nor may the
// name of the style used.
TEST_F(SheetDefaults, DefaultsAreAppliedWithoutColoursOrStyleName)
{
    wxRichTextAttr defaults;
    defaults.SetTextColour(*wxBLUE);
    defaults.SetFontPointSize(11);
    SetDefaultAttributesOnSheet(&m_sheet, defaults);
    m_sheet.GetProperties().SetProperty(wxT("DefaultParagraphStyle"), wxT("Normal"));
    EXPECT_EQ(wxT("Normal"), GetDefaultParagraphStyleName(&m_sheet));
    EXPECT_EQ(11, GetDefaultAttributesFromSheet(&m_sheet).GetFontSize());

    wxRichTextAttr attributes;
    EXPECT_TRUE(ApplySheetDefaultAttributes(&m_sheet, attributes));
    EXPECT_EQ(30, attributes.GetLeftIndent());
    EXPECT_EQ(15, attributes.GetLineSpacing());
    EXPECT_EQ(11, attributes.GetFontSize());
    EXPECT_FALSE(attributes.HasTextColour());
    EXPECT_FALSE(attributes.HasBackgroundColour());
    EXPECT_FALSE(attributes.HasParagraphStyleName());
}

TEST_F(SheetDefaults, MissingStyleStillAppliesDefaultAttributes)
{
    wxRichTextAttr defaults;
    defaults.SetRightIndent(9);
    SetDefaultAttributesOnSheet(&m_sheet, defaults);
    // No style of this name is in the sheet. The style part is passed over, and the right indent
    // of 9 from the default attributes is still applied.
    m_sheet.GetProperties().SetProperty(wxT("DefaultParagraphStyle"), wxT("Nowhere"));
    wxRichTextAttr attributes;
    EXPECT_TRUE(ApplySheetDefaultAttributes(&m_sheet, attributes));
    EXPECT_EQ(9, attributes.GetRightIndent());
    EXPECT_FALSE(attributes.HasLeftIndent());
}

TEST_F(SheetDefaults, NothingToApply)
{
    wxRichTextAttr attributes;
    EXPECT_FALSE(ApplySheetDefaultAttributes(nullptr, attributes));
    // The sheet has styles here, but no property names one as the default, so nothing is applied
    // and the result is false.
    EXPECT_FALSE(ApplySheetDefaultAttributes(&m_sheet, attributes));

    // Colours alone count as nothing.
    wxRichTextAttr colours;
    colours.SetTextColour(*wxBLUE);
    SetDefaultAttributesOnSheet(&m_sheet, colours);
    EXPECT_FALSE(ApplySheetDefaultAttributes(&m_sheet, attributes));
    EXPECT_EQ(0, attributes.GetFlags());

    SetDefaultAttributesOnSheet(&m_sheet, wxRichTextAttr());
    // Setting empty attributes leaves the property in place with an empty value, so its presence
    // alone does not mean that there are defaults.
    EXPECT_TRUE(m_sheet.GetProperties().HasProperty(wxT("DefaultAttributes")));
    EXPECT_TRUE(m_sheet.GetProperties().GetPropertyString(wxT("DefaultAttributes")).empty());
    EXPECT_EQ(0, GetDefaultAttributesFromSheet(nullptr).GetFlags());
    EXPECT_TRUE(GetDefaultParagraphStyleName(nullptr).empty());
}

} // namespace
