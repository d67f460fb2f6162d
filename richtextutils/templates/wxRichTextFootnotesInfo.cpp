/*
 * Gives a set of footnote and endnote settings its defaults, copies and compares them, and stores
 * them in a stream as named records. Write puts out one record per setting and Read matches the
 * records by name, so their order in the stream doesn't matter. Reading works on top of the values
 * the object already holds: a setting whose record is absent or unusable keeps its value. Call
 * Init first when a read has to start from the defaults. The small Take helpers decide which
 * record types each kind of setting accepts.
 */
#include "richtextutils/templates/wxRichTextFootnotesInfo.h"

#include "foundation/wxVariantStream.h"

#include <wx/datstrm.h>

#include <climits>

// Lets the toolkit create the class by its name at run time, which needs a default constructor and
// the matching declare macro in the class.
wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextFootnotesInfo, wxObject);

namespace {

// Values of the wrong type leave the setting as it was.
void TakeString(const wxVariant& record, wxString& value)
{
    // GetString would turn a number into text, so the type is tested first: a numeric record 5 for
    // a title is ignored instead of making the title "5".
    if (record.GetType() == "string")
        value = record.GetString();
}

// The toolkit turns any text into a number; only digits count here.
bool RecordLong(const wxVariant& record, long& value)
{
    // ToLong succeeds only when the whole text is a number, so "12" gives 12 while "12px" gives
    // false; Convert would take the leading 12 from the second.
    if (record.GetType() == "string")
        return record.GetString().ToLong(&value);
    // Records that aren't text go through the toolkit's conversion: a bool gives 1 or 0, a double
    // loses its fraction, and a type with no numeric form returns false.
    return record.Convert(&value);
}

// Accepts the exact lower-case words "true" and "false", or a record that isn't text and converts
// to a number, where anything but 0 means true.
void TakeBool(const wxVariant& record, bool& value)
{
    long read = 0;
    if (record.GetType() == "string") {
        const wxString text = record.GetString();
        // Other text changes nothing, and that includes "1", "0" and "True": a text record never
        // reaches the numeric branch below.
        if (text == "true" || text == "false")
            value = text == "true";
    } else if (RecordLong(record, read))
        value = read != 0;
}

// Converts into a local first, so that a failed conversion can't disturb the setting.
void TakeLong(const wxVariant& record, long& value)
{
    long read = 0;
    if (RecordLong(record, read))
        value = read;
}

// Like TakeLong, but for int settings, with a range check before the value is narrowed.
void TakeInt(const wxVariant& record, int& value)
{
    long read = 0;
    // Where long has 64 bits, 4294967297 would typically become 1 in the cast; the check drops
    // such a number and the old value stays. Where long is as wide as int, the range test is
    // always met.
    if (RecordLong(record, read) && read >= INT_MIN && read <= INT_MAX)
        value = static_cast<int>(read);
}

} // namespace

// Overwrites the whole object, custom texts and rule included, so it also serves to reset one
// already in use. A new setting needs its default here and its own line in Copy, Write and Read
// too.
void wxRichTextFootnotesInfo::Init()
{
    m_footnoteTitle = "Endnotes";
    m_footnoteTitleStyle = "Endnotes Heading";
    m_footnoteStyle = "Footnote";
    m_endnotesGroupStyle = "Endnotes Group";
    m_footnoteCitationStyle = "Citation";
    m_autoBuildFootnotes = false;
    m_endnotesMode = false;
    m_alwaysApplyFootnoteStyle = true;
    m_onlyApplyFootnoteAttributes = false;
    m_epubTypeFootnoteMarkup = false;
    m_asideMarkup = false;
    m_epubMarkupForEndnotes = false;
    m_epubKindlePopupOptimized = false;
    m_endnotesNumberingStyle = NumberingGlobal;
    m_footnotesNumberingStyle = NumberingByChapter;
    m_footnotesNumberingFormat = 1;
    m_endnotesNumberingFormat = 1;
    m_referenceStyleCitation = MarkSuperscript;
    m_referenceStyleReference = MarkSuperscript;
    m_endnotesCustomTextCitation.clear();
    m_endnotesCustomTextReference.clear();
    m_endnotesDocId = -1;
    // The rule is reset as a whole before its width is set; in the other order the assignment
    // would wipe out the "30%".
    m_rule = wxRichTextHRuleInfo();
    m_rule.m_width = "30%";
}

// Member by member, so a setting left out here would silently keep the target's old value after a
// copy.
void wxRichTextFootnotesInfo::Copy(const wxRichTextFootnotesInfo& other)
{
    // Copying an object onto itself has nothing to do.
    if (this == &other)
        return;
    m_footnoteTitle = other.m_footnoteTitle;
    m_footnoteTitleStyle = other.m_footnoteTitleStyle;
    m_footnoteStyle = other.m_footnoteStyle;
    m_endnotesGroupStyle = other.m_endnotesGroupStyle;
    m_footnoteCitationStyle = other.m_footnoteCitationStyle;
    m_autoBuildFootnotes = other.m_autoBuildFootnotes;
    m_endnotesMode = other.m_endnotesMode;
    m_alwaysApplyFootnoteStyle = other.m_alwaysApplyFootnoteStyle;
    m_onlyApplyFootnoteAttributes = other.m_onlyApplyFootnoteAttributes;
    m_epubTypeFootnoteMarkup = other.m_epubTypeFootnoteMarkup;
    m_asideMarkup = other.m_asideMarkup;
    m_epubMarkupForEndnotes = other.m_epubMarkupForEndnotes;
    m_epubKindlePopupOptimized = other.m_epubKindlePopupOptimized;
    m_endnotesNumberingStyle = other.m_endnotesNumberingStyle;
    m_footnotesNumberingStyle = other.m_footnotesNumberingStyle;
    m_footnotesNumberingFormat = other.m_footnotesNumberingFormat;
    m_endnotesNumberingFormat = other.m_endnotesNumberingFormat;
    m_referenceStyleCitation = other.m_referenceStyleCitation;
    m_referenceStyleReference = other.m_referenceStyleReference;
    m_endnotesCustomTextCitation = other.m_endnotesCustomTextCitation;
    m_endnotesCustomTextReference = other.m_endnotesCustomTextReference;
    m_endnotesDocId = other.m_endnotesDocId;
    m_rule = other.m_rule;
}

// Strings are compared exactly, so a style name that differs only in case counts as a change. The
// rule is compared by its own IsEqual.
bool wxRichTextFootnotesInfo::IsEqual(const wxRichTextFootnotesInfo& other) const
{
    return m_footnoteTitle == other.m_footnoteTitle && m_footnoteTitleStyle == other.m_footnoteTitleStyle &&
           m_footnoteStyle == other.m_footnoteStyle && m_endnotesGroupStyle == other.m_endnotesGroupStyle &&
           m_footnoteCitationStyle == other.m_footnoteCitationStyle &&
           m_autoBuildFootnotes == other.m_autoBuildFootnotes && m_endnotesMode == other.m_endnotesMode &&
           m_alwaysApplyFootnoteStyle == other.m_alwaysApplyFootnoteStyle &&
           m_onlyApplyFootnoteAttributes == other.m_onlyApplyFootnoteAttributes &&
           m_epubTypeFootnoteMarkup == other.m_epubTypeFootnoteMarkup &&
           m_asideMarkup == other.m_asideMarkup && m_epubMarkupForEndnotes == other.m_epubMarkupForEndnotes &&
           m_epubKindlePopupOptimized == other.m_epubKindlePopupOptimized &&
           m_endnotesNumberingStyle == other.m_endnotesNumberingStyle &&
           m_footnotesNumberingStyle == other.m_footnotesNumberingStyle &&
           m_footnotesNumberingFormat == other.m_footnotesNumberingFormat &&
           m_endnotesNumberingFormat == other.m_endnotesNumberingFormat &&
           m_referenceStyleCitation == other.m_referenceStyleCitation &&
           m_referenceStyleReference == other.m_referenceStyleReference &&
           m_endnotesCustomTextCitation == other.m_endnotesCustomTextCitation &&
           m_endnotesCustomTextReference == other.m_endnotesCustomTextReference &&
           m_rule.IsEqual(other.m_rule);
}

// The record names are the stored format. Each must match the name tested in Read letter for
// letter: after renaming one on both sides, settings saved under the old name would no longer be
// picked up, and the current value would stay without any message.
bool wxRichTextFootnotesInfo::Write(wxOutputStream& stream) const
{
    // Text is written as UTF-8 and Read uses the same converter; changing one side alone would
    // garble titles and style names outside ASCII.
    wxDataOutputStream data(stream, wxConvUTF8);
    // The record writer is given pointers to both the raw stream and the data stream, so both have
    // to outlive it; being declared after them, it is destroyed first.
    wxVariantStream records(&stream, &data);
    records.WriteString(m_footnoteTitle, "footnote-title");
    records.WriteString(m_footnoteTitleStyle, "footnote-title-style");
    records.WriteString(m_footnoteStyle, "footnote-style");
    records.WriteString(m_endnotesGroupStyle, "endnotes-group-style");
    records.WriteString(m_footnoteCitationStyle, "footnote-citation-style");
    records.WriteBool(m_autoBuildFootnotes, "auto-build-footnotes");
    records.WriteBool(m_endnotesMode, "endnotes-mode");
    records.WriteInt(m_endnotesNumberingStyle, "endnotes-numbering-style");
    records.WriteInt(m_footnotesNumberingStyle, "footnotes-numbering-style");
    records.WriteLong(m_endnotesDocId, "endnotes-doc-id");
    records.WriteInt(m_referenceStyleCitation, "reference-style-citation");
    records.WriteInt(m_referenceStyleReference, "reference-style-reference");
    records.WriteBool(m_alwaysApplyFootnoteStyle, "always-apply-footnote-style");
    records.WriteBool(m_onlyApplyFootnoteAttributes, "only-apply-footnote-attributes");
    records.WriteBool(m_epubTypeFootnoteMarkup, "epub-type-footnote-markup");
    records.WriteBool(m_asideMarkup, "aside-markup");
    records.WriteBool(m_epubMarkupForEndnotes, "epub-markup-for-endnotes");
    records.WriteBool(m_epubKindlePopupOptimized, "epub-kindle-popup-optimized");
    records.WriteInt(m_footnotesNumberingFormat, "footnotes-numbering-format");
    records.WriteInt(m_endnotesNumberingFormat, "endnotes-numbering-format");
    records.WriteString(m_endnotesCustomTextCitation, "endnotes-custom-text-citation");
    records.WriteString(m_endnotesCustomTextReference, "endnotes-custom-text-reference");
    // The rule has no record of its own but is spread over five, one for each member stored.
    // Another rule member would need a record here and a branch in Read.
    records.WriteString(m_rule.m_width, "rule-width");
    records.WriteString(m_rule.m_height, "rule-height");
    records.WriteString(m_rule.m_colour, "rule-colour");
    records.WriteInt(m_rule.m_alignment, "rule-alignment");
    records.WriteInt(m_rule.m_style, "rule-style");
    // Closes the list, so the record of a new setting belongs above this line.
    records.WriteEnd();
    return true;
}

// Doesn't call Init, so settings without a record keep what the object held before. For example, a
// stream holding just "endnotes-mode" changes that one setting and leaves the other values alone.
bool wxRichTextFootnotesInfo::Read(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    wxVariant record;
    // One variant is reused for all records, and the loop runs until ReadVariant returns false.
    while (records.ReadVariant(record)) {
        const wxString name = record.GetName();
        // A name that matches no branch is skipped, so streams with additional settings can still
        // be read. If a name occurs twice, the later record wins, unless its value is unusable, in
        // which case the earlier one stands.
        if (name == "footnote-title")
            TakeString(record, m_footnoteTitle);
        else if (name == "footnote-title-style")
            TakeString(record, m_footnoteTitleStyle);
        else if (name == "footnote-style")
            TakeString(record, m_footnoteStyle);
        else if (name == "endnotes-group-style")
            TakeString(record, m_endnotesGroupStyle);
        else if (name == "footnote-citation-style")
            TakeString(record, m_footnoteCitationStyle);
        else if (name == "auto-build-footnotes")
            TakeBool(record, m_autoBuildFootnotes);
        else if (name == "endnotes-mode")
            TakeBool(record, m_endnotesMode);
        else if (name == "endnotes-numbering-style")
            TakeInt(record, m_endnotesNumberingStyle);
        else if (name == "footnotes-numbering-style")
            TakeInt(record, m_footnotesNumberingStyle);
        else if (name == "endnotes-doc-id")
            TakeLong(record, m_endnotesDocId);
        else if (name == "reference-style-citation")
            TakeInt(record, m_referenceStyleCitation);
        else if (name == "reference-style-reference")
            TakeInt(record, m_referenceStyleReference);
        else if (name == "always-apply-footnote-style")
            TakeBool(record, m_alwaysApplyFootnoteStyle);
        else if (name == "only-apply-footnote-attributes")
            TakeBool(record, m_onlyApplyFootnoteAttributes);
        else if (name == "epub-type-footnote-markup")
            TakeBool(record, m_epubTypeFootnoteMarkup);
        else if (name == "aside-markup")
            TakeBool(record, m_asideMarkup);
        else if (name == "epub-markup-for-endnotes")
            TakeBool(record, m_epubMarkupForEndnotes);
        else if (name == "epub-kindle-popup-optimized")
            TakeBool(record, m_epubKindlePopupOptimized);
        else if (name == "footnotes-numbering-format")
            TakeInt(record, m_footnotesNumberingFormat);
        else if (name == "endnotes-numbering-format")
            TakeInt(record, m_endnotesNumberingFormat);
        else if (name == "endnotes-custom-text-citation")
            TakeString(record, m_endnotesCustomTextCitation);
        else if (name == "endnotes-custom-text-reference")
            TakeString(record, m_endnotesCustomTextReference);
        else if (name == "rule-width")
            TakeString(record, m_rule.m_width);
        else if (name == "rule-height")
            TakeString(record, m_rule.m_height);
        else if (name == "rule-colour")
            TakeString(record, m_rule.m_colour);
        else if (name == "rule-alignment")
            TakeInt(record, m_rule.m_alignment);
        else if (name == "rule-style")
            TakeInt(record, m_rule.m_style);
    }
    return true;
}
