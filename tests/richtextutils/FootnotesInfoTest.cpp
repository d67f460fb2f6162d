/*
 * Checks how the footnote settings of a project are written to a stream as named records and read
 * back. One helper lists the raw records and another runs a record through Write and Read. The
 * tests fix the names, order and defaults of the records, show that each stored setting survives
 * and counts in comparisons, and feed in unknown, mistyped, cut and spoiled data. Read is expected
 * to return true even for damaged input and to keep the defaults for whatever it could not get.
 */
#include "richtextutils/templates/wxRichTextFootnotesInfo.h"

#include "foundation/wxVariantStream.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// The records of a written section, as name and value text, in order.
std::vector<std::pair<wxString, wxString>> Records(const wxRichTextFootnotesInfo& info)
{
    // Reads the section with a plain variant stream instead of Read, so names, types and order
    // become visible. Each value is given as type and text, so a false flag appears as "bool:0".
    wxMemoryOutputStream out;
    EXPECT_TRUE(info.Write(out));
    wxMemoryInputStream in(out);
    wxDataInputStream data(in, wxConvUTF8);
    wxVariantStream records(&in, &data);
    std::vector<std::pair<wxString, wxString>> result;
    wxVariant record;
    // The loop stops at the end record, which is therefore not part of the result.
    while (records.ReadVariant(record))
        result.emplace_back(record.GetName(), record.GetType() + ":" + record.MakeString());
    return result;
}

wxRichTextFootnotesInfo RoundTrip(const wxRichTextFootnotesInfo& info)
{
    wxMemoryOutputStream out;
    info.Write(out);
    wxMemoryInputStream in(out);
    wxRichTextFootnotesInfo read;
    // A value that no test writes. If Read left the id alone, 12345 would remain and the check for
    // 77 further down would fail.
    read.m_endnotesDocId = 12345;
    EXPECT_TRUE(read.Read(in));
    return read;
}

// The whole list is compared at once, so a renamed, added or moved record fails as surely as a
// changed default.
TEST(FootnotesInfoTest, ANewRecordWritesTheDefaultsInOrder)
{
    const std::vector<std::pair<wxString, wxString>> expected = {
        {"footnote-title", "string:Endnotes"},
        {"footnote-title-style", "string:Endnotes Heading"},
        {"footnote-style", "string:Footnote"},
        {"endnotes-group-style", "string:Endnotes Group"},
        {"footnote-citation-style", "string:Citation"},
        {"auto-build-footnotes", "bool:0"},
        {"endnotes-mode", "bool:0"},
        {"endnotes-numbering-style", "long:0"},
        {"footnotes-numbering-style", "long:1"},
        {"endnotes-doc-id", "long:-1"},
        {"reference-style-citation", "long:0"},
        {"reference-style-reference", "long:0"},
        {"always-apply-footnote-style", "bool:1"},
        {"only-apply-footnote-attributes", "bool:0"},
        {"epub-type-footnote-markup", "bool:0"},
        {"aside-markup", "bool:0"},
        {"epub-markup-for-endnotes", "bool:0"},
        {"epub-kindle-popup-optimized", "bool:0"},
        {"footnotes-numbering-format", "long:1"},
        {"endnotes-numbering-format", "long:1"},
        {"endnotes-custom-text-citation", "string:"},
        {"endnotes-custom-text-reference", "string:"},
        {"rule-width", "string:30%"},
        {"rule-height", "string:"},
        {"rule-colour", "string:"},
        {"rule-alignment", "long:0"},
        {"rule-style", "long:2"},
    };
    EXPECT_EQ(expected, Records(wxRichTextFootnotesInfo()));
}

// Each setting survives writing and reading, and each one on its own makes records unequal.
TEST(FootnotesInfoTest, EverySettingRoundTripsAndCounts)
{
    // Each value must differ from its default, or the inequality check below fails. That is why
    // some entries switch a setting off or empty it: the always-apply flag starts as true, the
    // group style as "Endnotes Group" and the footnote numbering style as 1.
    const std::vector<std::pair<const char*, std::function<void(wxRichTextFootnotesInfo&)>>> changes = {
        {"title", [](wxRichTextFootnotesInfo& i) { i.m_footnoteTitle = wxString::FromUTF8("Notes é"); }},
        {"title style", [](wxRichTextFootnotesInfo& i) { i.m_footnoteTitleStyle = "H"; }},
        {"style", [](wxRichTextFootnotesInfo& i) { i.m_footnoteStyle = "N"; }},
        {"group", [](wxRichTextFootnotesInfo& i) { i.m_endnotesGroupStyle = ""; }},
        {"citation style", [](wxRichTextFootnotesInfo& i) { i.m_footnoteCitationStyle = "(none)"; }},
        {"auto build", [](wxRichTextFootnotesInfo& i) { i.m_autoBuildFootnotes = true; }},
        {"endnotes mode", [](wxRichTextFootnotesInfo& i) { i.m_endnotesMode = true; }},
        {"always apply", [](wxRichTextFootnotesInfo& i) { i.m_alwaysApplyFootnoteStyle = false; }},
        {"only attributes", [](wxRichTextFootnotesInfo& i) { i.m_onlyApplyFootnoteAttributes = true; }},
        {"epub type", [](wxRichTextFootnotesInfo& i) { i.m_epubTypeFootnoteMarkup = true; }},
        {"aside", [](wxRichTextFootnotesInfo& i) { i.m_asideMarkup = true; }},
        {"epub endnotes", [](wxRichTextFootnotesInfo& i) { i.m_epubMarkupForEndnotes = true; }},
        {"kindle", [](wxRichTextFootnotesInfo& i) { i.m_epubKindlePopupOptimized = true; }},
        {"endnote numbering", [](wxRichTextFootnotesInfo& i) { i.m_endnotesNumberingStyle = 1; }},
        {"footnote numbering", [](wxRichTextFootnotesInfo& i) { i.m_footnotesNumberingStyle = 0; }},
        {"footnote format", [](wxRichTextFootnotesInfo& i) { i.m_footnotesNumberingFormat = 16; }},
        {"endnote format", [](wxRichTextFootnotesInfo& i) { i.m_endnotesNumberingFormat = 8; }},
        {"citation mark", [](wxRichTextFootnotesInfo& i) { i.m_referenceStyleCitation = 3; }},
        {"reference mark", [](wxRichTextFootnotesInfo& i) { i.m_referenceStyleReference = 1; }},
        {"custom citation", [](wxRichTextFootnotesInfo& i) { i.m_endnotesCustomTextCitation = "*"; }},
        {"custom reference", [](wxRichTextFootnotesInfo& i) { i.m_endnotesCustomTextReference = "(%REF%)"; }},
        {"rule width", [](wxRichTextFootnotesInfo& i) { i.m_rule.m_width = "2cm"; }},
        {"rule height", [](wxRichTextFootnotesInfo& i) { i.m_rule.m_height = "1px"; }},
        {"rule colour", [](wxRichTextFootnotesInfo& i) { i.m_rule.m_colour = "#102030"; }},
        {"rule alignment", [](wxRichTextFootnotesInfo& i) { i.m_rule.m_alignment = 1; }},
        {"rule style", [](wxRichTextFootnotesInfo& i) { i.m_rule.m_style = 6; }},
    };
    const wxRichTextFootnotesInfo defaults;
    for (const auto& change : changes) {
        // Starts from the defaults each time, so only one setting differs. The first check proves
        // that IsEqual notices the setting, which gives meaning to the round trip after it: a
        // setting lost on the way would make the records unequal.
        wxRichTextFootnotesInfo info;
        change.second(info);
        EXPECT_FALSE(info.IsEqual(defaults)) << change.first;
        EXPECT_TRUE(RoundTrip(info).IsEqual(info)) << change.first;
        wxRichTextFootnotesInfo copy;
        copy.Copy(info);
        EXPECT_TRUE(copy == info) << change.first;
    }
    // Rule fields that are not stored do not travel.
    wxRichTextFootnotesInfo info;
    info.m_rule.m_boxHeight = "9px";
    EXPECT_EQ("", RoundTrip(info).m_rule.m_boxHeight);
}

// The id is stored and copied like the settings, but IsEqual skips it: 77 against the default of
// -1 still counts as equal. Code that needs to notice a changed id has to compare it itself.
TEST(FootnotesInfoTest, TheEndnotesDocumentIdIsCopiedButNotCompared)
{
    wxRichTextFootnotesInfo info;
    info.m_endnotesDocId = 77;
    const wxRichTextFootnotesInfo defaults;
    EXPECT_TRUE(info.IsEqual(defaults));
    wxRichTextFootnotesInfo copy;
    copy.Copy(info);
    EXPECT_EQ(77, copy.m_endnotesDocId);
    EXPECT_EQ(77, RoundTrip(info).m_endnotesDocId);
}

TEST(FootnotesInfoTest, ASectionWithOneKnownRecordChangesOnlyThatSetting)
{
    wxMemoryOutputStream out;
    {
        // The writing streams live in their own block, so they are finished before the bytes are
        // read.
        wxDataOutputStream data(out, wxConvUTF8);
        wxVariantStream records(&out, &data);
        // An unknown name is skipped and reading goes on, as the next record has to take effect.
        records.WriteString("ignored", "unknown-key");
        records.WriteBool(true, "endnotes-mode");
        // Text where a number is expected does not change the setting, so the rule style keeps its
        // default of 2.
        records.WriteString("not a number", "rule-style");
        records.WriteEnd();
        // Lies behind the end record and must not be read. The comparison below would fail if the
        // title had changed.
        records.WriteString("After the section", "footnote-title");
    }
    wxMemoryInputStream in(out);
    wxRichTextFootnotesInfo info;
    EXPECT_TRUE(info.Read(in));
    wxRichTextFootnotesInfo expected;
    expected.m_endnotesMode = true;
    EXPECT_TRUE(info.IsEqual(expected));
    EXPECT_EQ(2, info.m_rule.m_style);
}

TEST(FootnotesInfoTest, DamagedSectionsKeepWhatWasRead)
{
    wxRichTextFootnotesInfo changed;
    changed.m_footnoteTitle = "Notes";
    changed.m_endnotesMode = true;
    // The rule style is the last record of a section, so finding 9 at the end of the test shows
    // that reading got through all the records before it.
    changed.m_rule.m_style = 9;
    wxMemoryOutputStream out;
    changed.Write(out);
    const size_t length = out.GetSize();
    std::vector<char> bytes(length);
    out.CopyTo(bytes.data(), length);

    // Every cut of the section, and the section with a byte spoiled, reads without failing.
    for (size_t cut = 0; cut <= length; cut += 7) {
        // The cuts fall at every seventh length, mostly inside a record. A cut of zero is an empty
        // stream, which gives plain defaults.
        wxMemoryInputStream in(bytes.data(), cut);
        wxRichTextFootnotesInfo info;
        EXPECT_TRUE(info.Read(in));
        if (cut == 0) {
            EXPECT_TRUE(info.IsEqual(wxRichTextFootnotesInfo()));
        }
    }
    for (size_t at = 0; at < length; at += 5) {
        // Works on a fresh copy, so each run has a single spoiled byte. The values read are not
        // checked, since the damage may hit a name, a length or a value; it only matters that Read
        // still returns true.
        std::vector<char> spoiled(bytes);
        spoiled[at] = static_cast<char>(0xFF);
        wxMemoryInputStream in(spoiled.data(), spoiled.size());
        wxRichTextFootnotesInfo info;
        EXPECT_TRUE(info.Read(in));
    }
    // The whole section except its end record still gives every setting.
    wxMemoryInputStream in(bytes.data(), length - 1);
    // Here the data runs out where the end record should be, and that must end the section just as
    // well.
    wxRichTextFootnotesInfo info;
    EXPECT_TRUE(info.Read(in));
    EXPECT_EQ("Notes", info.m_footnoteTitle);
    EXPECT_TRUE(info.m_endnotesMode);
    EXPECT_EQ(9, info.m_rule.m_style);
}

} // namespace
