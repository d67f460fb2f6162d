/*
 * Holds the defaults, comparisons and stream form of two kinds of project record: the line
 * numbering settings and the list of caption categories. Each record is written as a group of
 * named values with an end mark and is read back by name, so the names used by writer and reader
 * must agree. A category list is stored as one group with the count, followed by one group for
 * each definition, and the reader relies on that order. Reading sets just the fields it finds
 * records for; the rest keep what the object held before.
 */
#include "richtextutils/wxRichTextLineNumberingSettings.h"

#include "foundation/RecordValues.h"
#include "foundation/wxStringMatch.h"
#include "foundation/wxVariantStream.h"

namespace {

bool MatchesStyleList(const wxString& patterns, const wxString& styleName)
{
    // An empty list matches no style. Answering here keeps the outcome from resting on how the
    // matcher treats an empty pattern.
    if (patterns.empty())
        return false;
    // Case-insensitive: compare both sides in lower case.
    wxStringMatch matcher(patterns.Lower(), wxStringMatch::Trim, ",|");
    return matcher.Matches(styleName.Lower());
}

} // namespace

wxRichTextLineNumberingSettings::wxRichTextLineNumberingSettings()
{
    // The class gives its plain numbers and flags no initial values, so they are undefined until
    // this call. A new field needs its default in InitLineNumberingSettings.
    InitLineNumberingSettings(*this);
}

// Sets every field, so it also turns a used object back into a default one, for instance ahead of
// ReadFromStream, which leaves fields without a record alone. IsDefault measures against these
// values: changing one here changes which settings count as default.
void InitLineNumberingSettings(wxRichTextLineNumberingSettings& settings)
{
    settings.m_enabled = false;
    settings.m_characterStyle.clear();
    settings.m_numberingStyle = 1;
    settings.m_position = 0;
    settings.m_spacing = "0.5cm";
    settings.m_interval = 5;
    settings.m_separator.clear();
    settings.m_separatorInterval = 3;
    settings.m_countBlankLines = true;
    settings.m_countLinesInTextFrames = false;
    settings.m_includeHeaderAndFooter = false;
    settings.m_restartEveryPage = false;
    settings.m_stylesToExclude.clear();
    settings.m_stylesThatRestartNumbering.clear();
}

void CopyLineNumberingSettings(wxRichTextLineNumberingSettings& target,
                               const wxRichTextLineNumberingSettings& source)
{
    target = source;
}

bool wxRichTextLineNumberingSettings::Equals(const wxRichTextLineNumberingSettings& other) const
{
    // Every field takes part, the restart styles included, although the stream leaves them out. A
    // field added to the class but not here would let changed settings pass as equal, and as
    // default through IsDefault.
    return m_enabled == other.m_enabled && m_characterStyle == other.m_characterStyle &&
           m_numberingStyle == other.m_numberingStyle && m_position == other.m_position &&
           m_spacing == other.m_spacing && m_interval == other.m_interval &&
           m_separator == other.m_separator && m_separatorInterval == other.m_separatorInterval &&
           m_countBlankLines == other.m_countBlankLines &&
           m_countLinesInTextFrames == other.m_countLinesInTextFrames &&
           m_includeHeaderAndFooter == other.m_includeHeaderAndFooter &&
           m_restartEveryPage == other.m_restartEveryPage && m_stylesToExclude == other.m_stylesToExclude &&
           m_stylesThatRestartNumbering == other.m_stylesThatRestartNumbering;
}

bool wxRichTextLineNumberingSettings::IsDefault() const
{
    return Equals(wxRichTextLineNumberingSettings());
}

bool wxRichTextLineNumberingSettings::IsExcludedStyle(const wxString& styleName) const
{
    return m_enabled && MatchesStyleList(m_stylesToExclude, styleName);
}

bool wxRichTextLineNumberingSettings::IsRestartStyle(const wxString& styleName) const
{
    return m_enabled && MatchesStyleList(m_stylesThatRestartNumbering, styleName);
}

bool wxRichTextLineNumberingSettings::WriteToStream(wxOutputStream& stream, wxDataOutputStream& data) const
{
    // Values are written even when they equal the default, so the stored value wins whatever the
    // reading object held. The names are the keys ReadFromStream tests for; one changed on a
    // single side would leave its field unread.
    wxVariantStream records(&stream, &data);
    records.WriteBool(m_enabled, "enabled");
    records.WriteString(m_characterStyle, "character-style");
    records.WriteLong(m_numberingStyle, "numbering-style");
    records.WriteLong(m_position, "position");
    records.WriteString(m_spacing, "spacing");
    records.WriteLong(m_interval, "interval");
    records.WriteString(m_separator, "separator");
    records.WriteLong(m_separatorInterval, "separator-interval");
    records.WriteBool(m_countBlankLines, "count-blank-lines");
    records.WriteBool(m_countLinesInTextFrames, "count-lines-in-text-frames");
    records.WriteBool(m_includeHeaderAndFooter, "include-header-and-footer");
    records.WriteBool(m_restartEveryPage, "restart-every-page");
    records.WriteString(m_stylesToExclude, "styles-to-exclude");
    // Ends the group, so that what is written next to the same stream is not taken for part of
    // these settings.
    records.WriteEnd();
    return stream.IsOk();
}

bool wxRichTextLineNumberingSettings::ReadFromStream(wxInputStream& stream, wxDataInputStream& data)
{
    // Goes by name, not by position: the order of the records does not matter, a name that matches
    // nothing is passed over, and a repeated one overwrites the earlier value. No field is reset
    // first, so m_stylesThatRestartNumbering comes through a read unchanged.
    return ReadRecordGroup(stream, data, [this](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == "enabled")
            m_enabled = RecordBool(record);
        else if (name == "character-style")
            m_characterStyle = RecordString(record);
        else if (name == "numbering-style")
            m_numberingStyle = RecordInt(record);
        else if (name == "position")
            m_position = RecordInt(record);
        else if (name == "spacing")
            m_spacing = RecordString(record);
        else if (name == "interval")
            m_interval = RecordInt(record);
        else if (name == "separator")
            m_separator = RecordString(record);
        else if (name == "separator-interval")
            m_separatorInterval = RecordInt(record);
        else if (name == "count-blank-lines")
            m_countBlankLines = RecordBool(record);
        else if (name == "count-lines-in-text-frames")
            m_countLinesInTextFrames = RecordBool(record);
        else if (name == "include-header-and-footer")
            m_includeHeaderAndFooter = RecordBool(record);
        else if (name == "restart-every-page")
            m_restartEveryPage = RecordBool(record);
        else if (name == "styles-to-exclude")
            m_stylesToExclude = RecordString(record);
    });
}

bool wxRichTextSequenceDefinition::operator==(const wxRichTextSequenceDefinition& other) const
{
    // Because of the counter, two definitions with the same settings differ once one of them has
    // counted, say 3 against 0. ResetSequenceCounters on both lists makes them comparable by
    // settings alone.
    return m_name == other.m_name && m_label == other.m_label && m_runningCounter == other.m_runningCounter &&
           m_numberingStyle == other.m_numberingStyle && m_restartAtLevel == other.m_restartAtLevel &&
           m_showChapterNumbering == other.m_showChapterNumbering &&
           m_chapterSeparator == other.m_chapterSeparator && m_separator == other.m_separator &&
           m_paragraphStyle == other.m_paragraphStyle &&
           m_figureParagraphStyle == other.m_figureParagraphStyle &&
           m_boxParagraphStyle == other.m_boxParagraphStyle && m_boxStyle == other.m_boxStyle &&
           m_imageStyle == other.m_imageStyle && m_insertBox == other.m_insertBox &&
           m_position == other.m_position;
}

bool wxRichTextSequenceDefinition::WriteToStream(wxOutputStream& stream, wxDataOutputStream& data) const
{
    wxVariantStream records(&stream, &data);
    records.WriteString(m_name, "name");
    records.WriteString(m_label, "label");
    records.WriteLong(m_numberingStyle, "numbering-style");
    records.WriteLong(m_restartAtLevel, "restart-at-level");
    records.WriteBool(m_showChapterNumbering, "show-chapter-numbering");
    // Written even when empty, because a new definition starts with ": " here: were the record
    // left out, an emptied separator would come back as ": ". The same goes for the chapter
    // separator and the paragraph style, which have defaults of their own.
    records.WriteString(m_separator, "separator");
    records.WriteString(m_chapterSeparator, "chapter-separator");
    records.WriteString(m_paragraphStyle, "paragraph-style");
    // These two can be left out when empty, since a new definition starts with them empty as well.
    // Reading into a used object would keep its old values instead.
    records.WriteStringIfNotEmpty(m_figureParagraphStyle, "figure-paragraph-style");
    records.WriteStringIfNotEmpty(m_boxParagraphStyle, "box-paragraph-style");
    records.WriteString(m_boxStyle, "box-style");
    records.WriteString(m_imageStyle, "image-style");
    records.WriteBool(m_insertBox, "insert-box");
    records.WriteLong(m_position, "position");
    records.WriteEnd();
    return stream.IsOk();
}

bool wxRichTextSequenceDefinition::ReadFromStream(wxInputStream& stream, wxDataInputStream& data)
{
    // Nothing is cleared first, so a missing record means the class default only if the object is
    // new, for example -1 for the restart level. ReadSequenceDefinitions passes a new one each
    // time.
    return ReadRecordGroup(stream, data, [this](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == "name")
            m_name = RecordString(record);
        else if (name == "label")
            m_label = RecordString(record);
        else if (name == "numbering-style")
            m_numberingStyle = RecordInt(record);
        else if (name == "restart-at-level")
            m_restartAtLevel = RecordInt(record);
        else if (name == "show-chapter-numbering")
            m_showChapterNumbering = RecordBool(record);
        else if (name == "separator")
            m_separator = RecordString(record);
        else if (name == "chapter-separator")
            m_chapterSeparator = RecordString(record);
        else if (name == "paragraph-style")
            m_paragraphStyle = RecordString(record);
        else if (name == "figure-paragraph-style")
            m_figureParagraphStyle = RecordString(record);
        else if (name == "box-paragraph-style")
            m_boxParagraphStyle = RecordString(record);
        else if (name == "box-style")
            m_boxStyle = RecordString(record);
        else if (name == "image-style")
            m_imageStyle = RecordString(record);
        else if (name == "insert-box")
            m_insertBox = RecordBool(record);
        else if (name == "position")
            m_position = RecordInt(record);
    });
}

// The items are held by unique_ptr, so the vector itself cannot be copied. Each definition is
// copied into a new object, and the two lists share nothing afterwards. The copy constructor comes
// through here too.
wxRichTextSequenceDefinitionList&
wxRichTextSequenceDefinitionList::operator=(const wxRichTextSequenceDefinitionList& other)
{
    // Without this test a list assigned to itself would be emptied before its items were copied.
    if (this != &other) {
        m_items.clear();
        for (const auto& item : other.m_items)
            Append(*item);
    }
    return *this;
}

bool wxRichTextSequenceDefinitionList::operator==(const wxRichTextSequenceDefinitionList& other) const
{
    // Order counts: the same definitions in a different order make unequal lists. Equal sizes are
    // also what lets the loop index both lists with i.
    if (m_items.size() != other.m_items.size())
        return false;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (*m_items[i] != *other.m_items[i])
            return false;
    return true;
}

void wxRichTextSequenceDefinitionList::Append(const wxRichTextSequenceDefinition& definition)
{
    // The list keeps its own copy. As each item is allocated separately, a reference from Item
    // stays valid while the vector grows, and ends when that item is removed or the list is
    // cleared or assigned to.
    m_items.push_back(std::make_unique<wxRichTextSequenceDefinition>(definition));
}

int FindSequenceDefinition(const wxRichTextSequenceDefinitionList& list, const wxString& category)
{
    // The comparison is exact and the first match wins. In the default list "Table" gives 2, while
    // "table" gives -1.
    for (size_t i = 0; i < list.GetCount(); ++i)
        if (list.Item(i).m_name == category)
            return static_cast<int>(i);
    return -1;
}

wxArrayString GetSequenceNames(const wxRichTextSequenceDefinitionList& list)
{
    // Keeps the list's order and any duplicates, so the name at index i belongs to Item(i).
    wxArrayString names;
    for (size_t i = 0; i < list.GetCount(); ++i)
        names.Add(list.Item(i).m_name);
    return names;
}

void ResetSequenceCounters(wxRichTextSequenceDefinitionList& list)
{
    for (size_t i = 0; i < list.GetCount(); ++i)
        list.Item(i).m_runningCounter = 0;
}

void SetDefaultSequenceDefinitions(wxRichTextSequenceDefinitionList& list)
{
    // Whatever the list held is dropped, changed settings included. To keep existing definitions
    // and just fill the gaps, use AddMissingSequenceDefinitions.
    list.Clear();
    for (const char* category : {"Illustration", "Figure", "Table"})
        list.Append(wxRichTextSequenceDefinition(category));
}

void AddMissingSequenceDefinitions(wxRichTextSequenceDefinitionList& list,
                                   const wxRichTextSequenceDefinitionList& other)
{
    // A category already in the list keeps its own settings. The search covers items added on the
    // way, so a name that is twice in the other list is added once: Figure plus Figure, Table,
    // Table gives Figure, Table.
    for (size_t i = 0; i < other.GetCount(); ++i)
        if (FindSequenceDefinition(list, other.Item(i).m_name) == -1)
            list.Append(other.Item(i));
}

void CopySequenceDefinitions(wxRichTextSequenceDefinitionList& target,
                             const wxRichTextSequenceDefinitionList& source)
{
    target = source;
}

bool WriteSequenceDefinitions(const wxRichTextSequenceDefinitionList& list, wxOutputStream& stream,
                              wxDataOutputStream& data)
{
    wxVariantStream records(&stream, &data);
    // The count goes first in a group of its own, as the reader must know how many definition
    // groups to expect. The three default categories thus make four groups.
    records.WriteLong(static_cast<long>(list.GetCount()), "count");
    records.WriteEnd();
    for (size_t i = 0; i < list.GetCount(); ++i)
        list.Item(i).WriteToStream(stream, data);
    return stream.IsOk();
}

bool ReadSequenceDefinitions(wxRichTextSequenceDefinitionList& list, wxInputStream& stream,
                             wxDataInputStream& data)
{
    list.Clear();
    // Stays 0 when the group has no count record, which then reads as an empty list and a success.
    // A negative count also runs the loop zero times.
    long count = 0;
    if (!ReadRecordGroup(stream, data, [&count](const wxVariant& record) {
            if (record.GetName() == "count")
                count = RecordLong(record);
        }))
        return false;
    // A damaged count costs nothing: each block is read from the stream before it is kept.
    for (long i = 0; i < count; ++i) {
        // A new object for each round: with a shared one, a record missing from one definition
        // would take its value from the definition before.
        wxRichTextSequenceDefinition definition;
        if (!definition.ReadFromStream(stream, data))
            return false;
        list.Append(definition);
    }
    return true;
}
