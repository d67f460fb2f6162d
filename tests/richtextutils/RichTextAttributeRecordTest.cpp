/*
 * Checks how drop-capital settings move between a plain record, a wxRichTextProperties set, the
 * objects of a buffer and the paragraph styles of a sheet. DropCaps() supplies a filled record,
 * which a test writes to one of these places and reads back or compares. The first group covers
 * the stored keys, the second the record's own compare, apply, remove and collect operations. The
 * two fixtures then check how settings combine over a range and how they are found through base
 * styles.
 */
#include "richtextutils/RichTextAttributeRecord.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextstyles.h>

namespace {

// Fills the fields with values that differ from an empty record, so a field lost on the way shows
// up in a comparison. Tests vary the line count to get two records that clash, such as 3 against 4
// lines. The flag bit must be set as well as the fields, because the flags decide whether the
// settings are stored.
RichTextAttributeRecord DropCaps(int lines, const wxString& space = wxT("1em"))
{
    RichTextAttributeRecord record;
    record.m_flags = RichTextAttributeRecord::kDropCaps;
    record.m_dropCapsEnabled = true;
    record.m_dropCapsMode = 1;
    record.m_dropCapsWordCount = 2;
    record.m_dropCapsLineCount = lines;
    record.m_dropCapsCharCount = 3;
    record.m_dropCapsSpaceToText = space;
    record.m_dropCapsCharStyle = wxT("Initial");
    record.m_dropCapsCustomCSS = wxT("color: red;");
    return record;
}

TEST(AdvancedAttributeProperties, RoundTripKeepsEveryField)
{
    const RichTextAttributeRecord written = DropCaps(3);
    wxRichTextProperties properties;
    WriteAdvancedAttributes(written, properties);
    // One key for the flags and one for each of the eight drop-capital fields make nine.
    EXPECT_EQ(9u, properties.GetCount());
    // The stored types are checked separately, since reading converts values and a number kept as
    // text could still compare equal afterwards.
    EXPECT_EQ(wxT("long"), properties.GetProperty(wxT("DropCapsMode")).GetType());
    EXPECT_EQ(wxT("long"), properties.GetProperty(wxT("DropCapsCharCount")).GetType());
    EXPECT_EQ(wxT("bool"), properties.GetProperty(wxT("DropCapsEnabled")).GetType());
    RichTextAttributeRecord read;
    ReadAdvancedAttributes(read, properties);
    EXPECT_EQ(written, read);
}

TEST(AdvancedAttributeProperties, FlagsZeroWithoutKeyTouchesNothing)
{
    wxRichTextProperties properties;
    // A drop-capitals key without the flags key beside it. Writing a record with zero flags looks
    // for the flags key first, so this stray key stays and the count remains 2.
    properties.SetProperty(wxT("DropCapsEnabled"), true);
    properties.SetProperty(wxT("Other"), wxT("x"));
    WriteAdvancedAttributes(RichTextAttributeRecord(), properties);
    EXPECT_EQ(2u, properties.GetCount());
    EXPECT_TRUE(properties.HasProperty(wxT("DropCapsEnabled")));
}

TEST(AdvancedAttributeProperties, FlagsZeroWithKeyRemovesAllKeys)
{
    wxRichTextProperties properties;
    WriteAdvancedAttributes(DropCaps(2), properties);
    properties.SetProperty(wxT("Other"), wxT("x"));
    // Here the flags key exists, so the empty record clears the nine keys written above. "Other"
    // belongs to someone else and must survive.
    WriteAdvancedAttributes(RichTextAttributeRecord(), properties);
    ASSERT_EQ(1u, properties.GetCount());
    EXPECT_EQ(wxT("Other"), properties[0].GetName());
}

TEST(AdvancedAttributeProperties, OtherFlagBitsWithoutDropCaps)
{
    wxRichTextProperties properties;
    WriteAdvancedAttributes(DropCaps(2), properties);
    RichTextAttributeRecord record;
    // Bit 2 is not the drop-capitals bit. The flags key therefore stays with the value 2, while
    // the eight drop-capitals keys left from the first write are removed.
    record.m_flags = 2;
    WriteAdvancedAttributes(record, properties);
    ASSERT_EQ(1u, properties.GetCount());
    EXPECT_EQ(2, properties.GetPropertyLong(wxT("AdvancedAttributes")));
    RichTextAttributeRecord read;
    ReadAdvancedAttributes(read, properties);
    EXPECT_EQ(2, read.m_flags);
    EXPECT_FALSE(read.HasDropCaps());
}

TEST(AdvancedAttributeProperties, ReadingConvertsModeAndCharacterCount)
{
    wxRichTextProperties properties;
    properties.SetProperty(wxT("AdvancedAttributes"), 1L);
    // Stored values are not taken as they are: mode 5 comes back as 1, text that is no number as
    // 0, and the missing enabled key as false.
    properties.SetProperty(wxT("DropCapsMode"), 5L);
    properties.SetProperty(wxT("DropCapsCharCount"), 3L);
    properties.SetProperty(wxT("DropCapsLineCount"), wxT("not a number"));
    RichTextAttributeRecord read;
    ReadAdvancedAttributes(read, properties);
    EXPECT_EQ(1, read.m_dropCapsMode);
    EXPECT_EQ(3, read.m_dropCapsCharCount);
    EXPECT_EQ(0, read.m_dropCapsLineCount);
    EXPECT_FALSE(read.m_dropCapsEnabled);

    // A floating-point value is cut, not rounded: 4.9 gives 4.
    properties.SetProperty(wxT("DropCapsCharCount"), 4.9);
    ReadAdvancedAttributes(read, properties);
    EXPECT_EQ(4, read.m_dropCapsCharCount);

    // Without the flags key the drop-capitals keys are not read at all.
    properties.Remove(wxT("AdvancedAttributes"));
    // The record still holds mode 1 and character count 4 from the last read, so ending up equal
    // to an empty record shows that reading resets it first.
    ReadAdvancedAttributes(read, properties);
    EXPECT_EQ(RichTextAttributeRecord(), read);
}

TEST(AdvancedAttributeProperties, KeysAreExact)
{
    EXPECT_TRUE(IsAdvancedAttributeKey(wxT("AdvancedAttributes")));
    EXPECT_TRUE(IsAdvancedAttributeKey(wxT("DropCapsCustomCSS")));
    // Case matters, and the common beginning of the key names is not enough to match.
    EXPECT_FALSE(IsAdvancedAttributeKey(wxT("dropcapsmode")));
    EXPECT_FALSE(IsAdvancedAttributeKey(wxT("DropCaps")));
}

TEST(AdvancedAttributeRecord, PartialEquality)
{
    const RichTextAttributeRecord without;
    const RichTextAttributeRecord with = DropCaps(3);
    // The second argument chooses the weak test. Without it, settings that the argument has and
    // this record lacks count as a difference; with it, they are tolerated. Values present on both
    // sides must agree in either mode, so 3 lines against 4 fails even the weak test.
    EXPECT_FALSE(without.EqPartial(with, false));
    EXPECT_TRUE(without.EqPartial(with, true));
    EXPECT_TRUE(with.EqPartial(without, false));
    EXPECT_TRUE(with.EqPartial(without, true));
    EXPECT_TRUE(with.EqPartial(DropCaps(3), false));
    EXPECT_FALSE(with.EqPartial(DropCaps(4), true));
}

TEST(AdvancedAttributeRecord, ApplyAndRemove)
{
    RichTextAttributeRecord target;
    target.Apply(RichTextAttributeRecord());
    EXPECT_EQ(RichTextAttributeRecord(), target);

    const RichTextAttributeRecord same = DropCaps(3);
    // The second argument is a record to compare with. Settings equal to it are not applied, so
    // the target stays empty here.
    target.Apply(DropCaps(3), &same);
    EXPECT_FALSE(target.HasDropCaps());

    const RichTextAttributeRecord different = DropCaps(5);
    target.m_flags = 2;
    // 3 lines against 5 differ, so the settings are applied whole. The drop-capitals bit joins the
    // bit already there: 2 | 1 = 3.
    target.Apply(DropCaps(3), &different);
    EXPECT_EQ(3, target.m_flags);
    EXPECT_TRUE(target.DropCapsEqual(DropCaps(3)));

    RichTextAttributeRecord untouched = target;
    untouched.RemoveStyle(RichTextAttributeRecord());
    EXPECT_EQ(target, untouched);
    // Removal goes by the flag and not by the values: a record with 1 line removes settings with
    // 3. The other bit stays, 3 becoming 2, and the fields return to their defaults.
    target.RemoveStyle(DropCaps(1));
    EXPECT_EQ(2, target.m_flags);
    EXPECT_TRUE(target.DropCapsEqual(RichTextAttributeRecord()));
}

TEST(AdvancedAttributeRecord, CollectCommon)
{
    // These three records carry the state of the whole collection from call to call, so the same
    // ones must be passed each time.
    RichTextAttributeRecord common, clashing, absent;
    common.CollectCommonAttributes(DropCaps(3), clashing, absent);
    EXPECT_TRUE(common.DropCapsEqual(DropCaps(3)));
    common.CollectCommonAttributes(DropCaps(3), clashing, absent);
    EXPECT_TRUE(common.HasDropCaps());
    // 4 lines against the collected 3 is a clash: the settings leave the common record and the
    // clash is remembered in its own record.
    common.CollectCommonAttributes(DropCaps(4), clashing, absent);
    EXPECT_FALSE(common.HasDropCaps());
    EXPECT_FALSE(common.m_dropCapsEnabled);
    EXPECT_TRUE(clashing.HasDropCaps());
    // Once clashing, later agreement changes nothing.
    common.CollectCommonAttributes(DropCaps(4), clashing, absent);
    EXPECT_FALSE(common.HasDropCaps());
    // The records collected so far all had drop capitals, so none was noted as lacking them.
    EXPECT_FALSE(absent.HasDropCaps());
}

class AdvancedAttributeRange : public testing::Test
{
protected:
    void SetUp() override
    {
        m_buffer.AddParagraph(wxT("First"));
        m_buffer.AddParagraph(wxT("Second"));
        m_buffer.AddParagraph(wxT("Third"));
        m_buffer.Invalidate(wxRICHTEXT_ALL);
        // No layout is done; the tests need just the positions that GetRange() returns.
        m_buffer.UpdateRanges();
    }
    // The index must be below the child count, as the list node is used without a check.
    wxRichTextObject* Paragraph(size_t index) { return m_buffer.GetChildren().Item(index)->GetData(); }

    wxRichTextBuffer m_buffer;
};

TEST_F(AdvancedAttributeRange, MixedParagraphsLoseDropCaps)
{
    // The buffer starts with an empty paragraph of its own; skip it.
    const size_t first = m_buffer.GetChildCount() - 3;
    WriteObjectAdvancedAttributes(Paragraph(first), DropCaps(3));
    RichTextAttributeRecord out;
    EXPECT_TRUE(GetAdvancedAttributesForRange(&m_buffer, Paragraph(first)->GetRange(), out));
    EXPECT_TRUE(out.HasDropCaps());
    EXPECT_TRUE(out.DropCapsEqual(DropCaps(3)));

    const wxRichTextRange both(Paragraph(first)->GetRange().GetStart(),
                               Paragraph(first + 1)->GetRange().GetEnd());
    // "Second" has no drop capitals, which counts against the common result. The record is reused
    // from the first query, so this also shows that old settings do not linger in it.
    EXPECT_TRUE(GetAdvancedAttributesForRange(&m_buffer, both, out));
    EXPECT_FALSE(out.HasDropCaps());
    EXPECT_FALSE(out.m_dropCapsEnabled);
}

TEST_F(AdvancedAttributeRange, ObjectsWithoutFlagsAreLeftOut)
{
    const size_t first = m_buffer.GetChildCount() - 3;
    wxRichTextCompositeObject* paragraph = wxDynamicCast(Paragraph(first), wxRichTextCompositeObject);
    WriteObjectAdvancedAttributes(paragraph, DropCaps(3));
    RichTextAttributeRecord out;
    // The text run in the paragraph has no flags and is passed over, unlike a whole paragraph
    // without them in the test above.
    GetAdvancedAttributesForRange(&m_buffer, paragraph->GetRange(), out);
    EXPECT_TRUE(out.HasDropCaps());
    // A run inside the paragraph with different settings clashes.
    WriteObjectAdvancedAttributes(paragraph->GetChild(0), DropCaps(7));
    GetAdvancedAttributesForRange(&m_buffer, paragraph->GetRange(), out);
    EXPECT_FALSE(out.HasDropCaps());
}

class AdvancedAttributeStyles : public testing::Test
{
protected:
    // Base styles are linked by name, so a style may name a base that is added later or is the
    // style itself. The sheet owns the definition once it has been added.
    wxRichTextParagraphStyleDefinition* Add(const wxString& name, const wxString& base)
    {
        auto* definition = new wxRichTextParagraphStyleDefinition(name);
        definition->SetBaseStyle(base);
        m_sheet.AddParagraphStyle(definition);
        return definition;
    }

    wxRichTextStyleSheet m_sheet;
};

TEST_F(AdvancedAttributeStyles, BaseStyleGivesDropCaps)
{
    wxRichTextParagraphStyleDefinition* base = Add(wxT("Base"), wxEmptyString);
    wxRichTextParagraphStyleDefinition* middle = Add(wxT("Middle"), wxT("Base"));
    wxRichTextParagraphStyleDefinition* top = Add(wxT("Top"), wxT("Middle"));
    WriteStyleAdvancedAttributes(base, DropCaps(3));
    // The search goes from Top through Middle to Base, while the plain read below looks at Top's
    // own properties alone.
    EXPECT_TRUE(GetStyleAdvancedAttributes(&m_sheet, top).DropCapsEqual(DropCaps(3)));
    EXPECT_FALSE(ReadStyleAdvancedAttributes(top).HasDropCaps());

    // The nearest definition wins as a whole.
    WriteStyleAdvancedAttributes(middle, DropCaps(5, wxEmptyString));
    // Middle is nearer than Base and supplies the whole record: its empty spacing is not filled up
    // with the "1em" of Base.
    const RichTextAttributeRecord resolved = GetStyleAdvancedAttributes(&m_sheet, top);
    EXPECT_EQ(5, resolved.m_dropCapsLineCount);
    EXPECT_TRUE(resolved.m_dropCapsSpaceToText.empty());

    // A null sheet or a null definition is allowed and gives a record without drop capitals.
    EXPECT_FALSE(GetStyleAdvancedAttributes(nullptr, top).HasDropCaps());
    EXPECT_FALSE(GetStyleAdvancedAttributes(&m_sheet, nullptr).HasDropCaps());
}

TEST_F(AdvancedAttributeStyles, LoopsOfBaseStylesEnd)
{
    wxRichTextParagraphStyleDefinition* self = Add(wxT("Self"), wxT("Self"));
    WriteStyleAdvancedAttributes(self, DropCaps(2));
    EXPECT_TRUE(GetStyleAdvancedAttributes(&m_sheet, self).HasDropCaps());

    wxRichTextParagraphStyleDefinition* a = Add(wxT("A"), wxT("B"));
    Add(wxT("B"), wxT("C"));
    wxRichTextParagraphStyleDefinition* c = Add(wxT("C"), wxT("A"));
    WriteStyleAdvancedAttributes(c, DropCaps(4));
    // From A the names lead to B and then to C, where 4 lines are stored; C names A again and
    // closes the ring.
    EXPECT_EQ(4, GetStyleAdvancedAttributes(&m_sheet, a).m_dropCapsLineCount);
}

} // namespace
