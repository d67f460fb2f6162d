/*
 * Holds the settings from which a table of contents or an index is made, with a list of levels
 * that tie paragraph styles to table entries. Reset and ResetLevels supply a usable default set,
 * and FindLevelForStyle then turns a paragraph's style name into a level. Save writes one record
 * group for the table and one for each level after it; Load reads them back in that order and
 * falls back on the default levels when it gets none. The remaining functions write the table's
 * title, derive an identifier from its name, and list the kinds of table with their titles.
 */
#include "project/wxTOCInfo.h"

#include "foundation/RecordValues.h"
#include "foundation/StringHelpers.h"
#include "foundation/wxStringMatch.h"
#include "foundation/wxVariantStream.h"
#include "richtextutils/StyledParagraphs.h"

#include <wx/datstrm.h>
#include <wx/intl.h>

// These macros register the classes with the wxWidgets type system, which lets them be created by
// class name and needs a default constructor in each.
wxIMPLEMENT_DYNAMIC_CLASS(wxTOCLevelInfo, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(wxTOCInfo, wxObject);

namespace {

// Init and Save must share this text: Save leaves out a separator equal to it, so a missing record
// stands for this value. Changing it would change what such stored data means.
const char* const kDefaultHeadingSeparator = ": ";

// Primary and secondary patterns both go through here, so the same separator and trimming option
// apply to the two.
bool MatchesStylePatterns(const wxString& patterns, const wxString& styleName)
{
    return wxStringMatch(patterns, wxStringMatch::Trim, "|").Matches(styleName);
}

} // namespace

// The level index is -1 until the level gets its place; ResetLevels and Load set it from the
// position in the list. A new field needs a default here and a line in Copy, IsEqual, Save and
// Load.
void wxTOCLevelInfo::Init()
{
    m_levelIndex = -1;
    m_styleName.clear();
    m_matchStyle.clear();
    m_matchSecondaryHeadings = false;
    m_secondaryMatchStyle.clear();
    m_headingSeparator = kDefaultHeadingSeparator;
    m_groupHeadingSeparator = " | ";
    m_groupHeadings = false;
    m_enabled = true;
}

void wxTOCLevelInfo::Copy(const wxTOCLevelInfo& other)
{
    m_levelIndex = other.m_levelIndex;
    m_styleName = other.m_styleName;
    m_matchStyle = other.m_matchStyle;
    m_matchSecondaryHeadings = other.m_matchSecondaryHeadings;
    m_secondaryMatchStyle = other.m_secondaryMatchStyle;
    m_headingSeparator = other.m_headingSeparator;
    m_groupHeadingSeparator = other.m_groupHeadingSeparator;
    m_groupHeadings = other.m_groupHeadings;
    m_enabled = other.m_enabled;
}

// The level index takes part although it is not stored. Load numbers the levels by their order, so
// equal lists numbered from zero stay equal after a round trip.
bool wxTOCLevelInfo::IsEqual(const wxTOCLevelInfo& other) const
{
    return m_levelIndex == other.m_levelIndex && m_styleName == other.m_styleName &&
           m_matchStyle == other.m_matchStyle && m_matchSecondaryHeadings == other.m_matchSecondaryHeadings &&
           m_secondaryMatchStyle == other.m_secondaryMatchStyle &&
           m_headingSeparator == other.m_headingSeparator &&
           m_groupHeadingSeparator == other.m_groupHeadingSeparator &&
           m_groupHeadings == other.m_groupHeadings && m_enabled == other.m_enabled;
}

// Sets the options, ids and kind, but not the title, the title and link styles, the range titles,
// the headings to remove or the levels. Reset takes care of those.
void wxTOCInfo::Init()
{
    m_maxLevels = 3;
    m_autoGenerateTable = false;
    m_autoGenerateBookmarks = true;
    m_useSectionDepth = false;
    m_overwriteExistingText = true;
    m_alwaysAddEntryForSection = true;
    m_linkBackToContents = false;
    m_sort = false;
    m_optimiseLinks = true;
    m_name = "Table of Contents";
    m_guideType = "toc";
    m_contentsPageId = -1;
    m_rangeStartId = -1;
    m_rangeEndId = -1;
    m_indexType = "table-of-contents";
    m_leaderCharacter = ".";
}

// Puts back the defaults in full except for m_autoGenerateTable, which keeps the caller's choice.
void wxTOCInfo::Reset()
{
    m_levels.clear();
    m_headingsToRemove.Clear();
    // Init turns this option off, so its value is saved before the call and restored after it.
    const bool autoGenerateTable = m_autoGenerateTable;
    Init();
    m_autoGenerateTable = autoGenerateTable;
    m_title = "Table of Contents";
    m_linkStyle = "URL";
    m_titleStyle = "TOC Heading";
    m_rangeStartTitle.clear();
    m_rangeEndTitle.clear();
    ResetLevels();
}

// Makes six levels whatever m_maxLevels says. The index counts from 0 and the style names from 1:
// n = 2 gives index 1, entry style "TOC Entry 2" and the pattern "Heading 2*".
void wxTOCInfo::ResetLevels()
{
    m_levels.clear();
    for (int n = 1; n <= 6; ++n) {
        wxTOCLevelInfo level;
        level.m_levelIndex = n - 1;
        level.m_styleName = wxString::Format("TOC Entry %d", n);
        level.m_matchStyle = wxString::Format("Heading %d*", n);
        AddLevel(level);
    }
}

// The test for self-copy is needed because the levels are cleared before they are copied; without
// it, copying an object to itself would lose them.
void wxTOCInfo::Copy(const wxTOCInfo& other)
{
    if (this == &other)
        return;
    m_title = other.m_title;
    m_titleStyle = other.m_titleStyle;
    m_linkStyle = other.m_linkStyle;
    m_maxLevels = other.m_maxLevels;
    m_autoGenerateTable = other.m_autoGenerateTable;
    m_autoGenerateBookmarks = other.m_autoGenerateBookmarks;
    m_useSectionDepth = other.m_useSectionDepth;
    m_overwriteExistingText = other.m_overwriteExistingText;
    m_alwaysAddEntryForSection = other.m_alwaysAddEntryForSection;
    m_linkBackToContents = other.m_linkBackToContents;
    m_sort = other.m_sort;
    m_optimiseLinks = other.m_optimiseLinks;
    m_headingsToRemove = other.m_headingsToRemove;
    m_name = other.m_name;
    m_guideType = other.m_guideType;
    m_contentsPageId = other.m_contentsPageId;
    m_rangeStartId = other.m_rangeStartId;
    m_rangeStartTitle = other.m_rangeStartTitle;
    m_rangeEndId = other.m_rangeEndId;
    m_rangeEndTitle = other.m_rangeEndTitle;
    m_indexType = other.m_indexType;
    m_leaderCharacter = other.m_leaderCharacter;
    m_levels.clear();
    // Levels are passed on as values through AddLevel, not as the other object's pointers.
    for (const auto& level : other.m_levels)
        AddLevel(*level);
}

// Levels are compared pairwise, so their order counts. The sizes are tested first, which keeps the
// index valid for both lists.
bool wxTOCInfo::IsEqual(const wxTOCInfo& other) const
{
    if (m_levels.size() != other.m_levels.size())
        return false;
    for (size_t i = 0; i < m_levels.size(); ++i)
        if (!m_levels[i]->IsEqual(*other.m_levels[i]))
            return false;
    // The headings to remove are compared in the joined form that Save writes. A single heading
    // "a|b" therefore equals the two headings "a" and "b", which would also be stored alike.
    return m_title == other.m_title && m_titleStyle == other.m_titleStyle &&
           m_linkStyle == other.m_linkStyle && m_maxLevels == other.m_maxLevels &&
           m_autoGenerateTable == other.m_autoGenerateTable &&
           m_autoGenerateBookmarks == other.m_autoGenerateBookmarks &&
           m_useSectionDepth == other.m_useSectionDepth &&
           m_overwriteExistingText == other.m_overwriteExistingText &&
           m_alwaysAddEntryForSection == other.m_alwaysAddEntryForSection &&
           m_linkBackToContents == other.m_linkBackToContents && m_sort == other.m_sort &&
           m_optimiseLinks == other.m_optimiseLinks &&
           JoinStrings(m_headingsToRemove, "|") == JoinStrings(other.m_headingsToRemove, "|") &&
           m_name == other.m_name && m_guideType == other.m_guideType && m_indexType == other.m_indexType &&
           m_leaderCharacter == other.m_leaderCharacter && m_contentsPageId == other.m_contentsPageId &&
           m_rangeStartId == other.m_rangeStartId && m_rangeEndId == other.m_rangeEndId &&
           m_rangeStartTitle == other.m_rangeStartTitle && m_rangeEndTitle == other.m_rangeEndTitle;
}

// The first level that matches wins, and within a level the primary pattern goes before the
// secondary one. A secondary match on level 0 thus beats a primary match on level 1. The result is
// the position in the list, not m_levelIndex, and -1 when nothing matches; secondary is then left
// unchanged. Neither m_enabled nor m_maxLevels is looked at, so callers have to apply them.
int wxTOCInfo::FindLevelForStyle(const wxString& styleName, bool& secondary) const
{
    for (size_t i = 0; i < m_levels.size(); ++i) {
        const wxTOCLevelInfo& level = *m_levels[i];
        if (MatchesStylePatterns(level.m_matchStyle, styleName)) {
            secondary = false;
            return static_cast<int>(i);
        }
        // Needs both the switch and a pattern; an empty pattern is not handed to the matcher.
        if (level.m_matchSecondaryHeadings && !level.m_secondaryMatchStyle.empty() &&
            MatchesStylePatterns(level.m_secondaryMatchStyle, styleName)) {
            secondary = true;
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The record names are the stored format and differ in places from the member names, as
// "toc-info-url-style" does for m_linkStyle. Renaming one here without Load would make that
// setting unreadable.
bool wxTOCInfo::Save(wxOutputStream& stream) const
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    records.WriteString(m_title, "toc-info-title");
    records.WriteString(m_titleStyle, "toc-info-title-style");
    records.WriteString(m_linkStyle, "toc-info-url-style");
    records.WriteLong(m_maxLevels, "toc-info-max-levels");
    records.WriteBool(m_useSectionDepth, "toc-info-use-section-depth");
    records.WriteBool(m_autoGenerateTable, "toc-info-auto-generate-toc");
    records.WriteBool(m_autoGenerateBookmarks, "toc-info-auto-generate-bookmarks");
    records.WriteBool(m_overwriteExistingText, "toc-info-overwrite-existing-text");
    records.WriteBool(m_alwaysAddEntryForSection, "toc-info-always-add-entry-for-section");
    records.WriteBool(m_linkBackToContents, "toc-info-link-back-to-toc");
    records.WriteBool(m_sort, "toc-info-sort");
    records.WriteBool(m_optimiseLinks, "toc-info-optimise-links");
    records.WriteString(JoinStrings(m_headingsToRemove, "|"), "toc-info-headings-to-remove");
    // The count belongs in the first group, because Load must know it before it reaches the
    // levels.
    records.WriteLong(static_cast<long>(m_levels.size()), "toc-info-level-count");
    records.WriteString(m_name, "toc-info-name");
    records.WriteString(m_guideType, "toc-info-guide-type");
    records.WriteString(m_indexType, "toc-info-index-type");
    records.WriteString(m_leaderCharacter, "toc-info-leader-char");
    records.WriteLong(m_contentsPageId, "toc-info-contents-page-id");
    records.WriteLong(m_rangeStartId, "toc-info-range-from-id");
    records.WriteString(m_rangeStartTitle, "toc-info-range-from-title");
    records.WriteLong(m_rangeEndId, "toc-info-range-to-id");
    records.WriteString(m_rangeEndTitle, "toc-info-range-to-title");
    // Closes the table's group. Without this end record the first level's records would run on
    // into it.
    records.WriteEnd();

    for (const auto& level : m_levels) {
        records.WriteString(level->m_styleName, "toc-level-style-name");
        records.WriteString(level->m_matchStyle, "toc-level-match-style");
        records.WriteBool(level->m_matchSecondaryHeadings, "toc-level-match-secondary-headings");
        // Left out when empty, but the switch above is always written, so Load can tell an
        // explicit "off" from a group that has no switch.
        records.WriteStringIfNotEmpty(level->m_secondaryMatchStyle, "toc-level-match-style-secondary");
        if (level->m_headingSeparator != kDefaultHeadingSeparator)
            records.WriteString(level->m_headingSeparator, "toc-level-heading-separator");
        records.WriteBool(level->m_enabled, "toc-level-enabled");
        // Both records are written just when grouping is on; the group separator has no use
        // otherwise and is not stored.
        if (level->m_groupHeadings) {
            records.WriteBool(true, "toc-level-group-headings");
            records.WriteString(level->m_groupHeadingSeparator, "toc-level-group-heading-separator");
        }
        records.WriteEnd();
    }
    // One check at the end reports the state of the stream after the last write, so the single
    // writes are not tested.
    return stream.IsOk();
}

// Replaces the levels and the headings to remove; other settings without a record keep the values
// they had before the call. False means the data ended or was damaged early, but whatever was read
// up to there stays in place.
bool wxTOCInfo::Load(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    m_levels.clear();
    m_headingsToRemove.Clear();

    long levelCount = 0;
    // Reads up to the end of the table's group and sorts records by name, so their order is free
    // and unknown names are ignored.
    const bool tableRead = ReadRecordGroup(stream, data, [this, &levelCount](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == "toc-info-title")
            m_title = RecordString(record);
        else if (name == "toc-info-title-style")
            m_titleStyle = RecordString(record);
        else if (name == "toc-info-url-style")
            m_linkStyle = RecordString(record);
        else if (name == "toc-info-max-levels")
            m_maxLevels = RecordInt(record);
        else if (name == "toc-info-use-section-depth")
            m_useSectionDepth = RecordBool(record);
        else if (name == "toc-info-auto-generate-toc")
            m_autoGenerateTable = RecordBool(record);
        else if (name == "toc-info-auto-generate-bookmarks")
            m_autoGenerateBookmarks = RecordBool(record);
        else if (name == "toc-info-overwrite-existing-text")
            m_overwriteExistingText = RecordBool(record);
        else if (name == "toc-info-always-add-entry-for-section")
            m_alwaysAddEntryForSection = RecordBool(record);
        else if (name == "toc-info-link-back-to-toc")
            m_linkBackToContents = RecordBool(record);
        else if (name == "toc-info-sort")
            m_sort = RecordBool(record);
        else if (name == "toc-info-optimise-links")
            m_optimiseLinks = RecordBool(record);
        else if (name == "toc-info-headings-to-remove")
            m_headingsToRemove = TokenizeTrimmed(RecordString(record), "|");
        else if (name == "toc-info-level-count")
            levelCount = RecordLong(record);
        else if (name == "toc-info-name")
            m_name = RecordString(record);
        else if (name == "toc-info-guide-type")
            m_guideType = RecordString(record);
        else if (name == "toc-info-index-type")
            m_indexType = RecordString(record);
        else if (name == "toc-info-leader-char")
            m_leaderCharacter = RecordString(record);
        else if (name == "toc-info-contents-page-id")
            m_contentsPageId = RecordInt(record);
        else if (name == "toc-info-range-from-id")
            m_rangeStartId = RecordInt(record);
        else if (name == "toc-info-range-from-title")
            m_rangeStartTitle = RecordString(record);
        else if (name == "toc-info-range-to-id")
            m_rangeEndId = RecordInt(record);
        else if (name == "toc-info-range-to-title")
            m_rangeEndTitle = RecordString(record);
    });

    // If the table's own group is incomplete, the loop does not start, since the stream position
    // no longer marks the first level.
    bool complete = tableRead;
    // A damaged count costs nothing: each group is read from the stream before it is kept.
    for (long i = 0; complete && i < levelCount; ++i) {
        wxTOCLevelInfo level;
        // The index is not stored; the order of the groups supplies it.
        level.m_levelIndex = static_cast<int>(i);
        bool sawSecondaryFlag = false;
        // The enabled switch is accepted under two names, although Save writes just
        // "toc-level-enabled". Dropping the second would ignore the switch in data that carries
        // it.
        complete = ReadRecordGroup(stream, data, [&level, &sawSecondaryFlag](const wxVariant& record) {
            const wxString name = record.GetName();
            if (name == "toc-level-style-name")
                level.m_styleName = RecordString(record);
            else if (name == "toc-level-match-style")
                level.m_matchStyle = RecordString(record);
            else if (name == "toc-level-match-secondary-headings") {
                level.m_matchSecondaryHeadings = RecordBool(record);
                sawSecondaryFlag = true;
            } else if (name == "toc-level-match-style-secondary")
                level.m_secondaryMatchStyle = RecordString(record);
            else if (name == "toc-level-heading-separator")
                level.m_headingSeparator = RecordString(record);
            else if (name == "toc-level-enabled" || name == "toc-info-enabled")
                level.m_enabled = RecordBool(record);
            else if (name == "toc-level-group-headings")
                level.m_groupHeadings = RecordBool(record);
            else if (name == "toc-level-group-heading-separator")
                level.m_groupHeadingSeparator = RecordString(record);
        });
        // An incomplete level is dropped whole, while the complete ones before it are kept.
        if (!complete)
            break;
        // With no switch in the group, the presence of a secondary pattern decides. A group with
        // the pattern "Caption*" and no switch record turns matching on; one that stores the
        // switch as false keeps it off, pattern or not.
        if (!sawSecondaryFlag)
            level.m_matchSecondaryHeadings = !level.m_secondaryMatchStyle.empty();
        AddLevel(level);
    }
    // Covers a failed read as well as a stored count of zero, so a table saved without levels
    // comes back with the six default ones. The result still tells whether the data was complete.
    if (m_levels.empty())
        ResetLevels();
    return complete;
}

// Appends the title as a paragraph in the title style, carrying the URL "bookmark:tableofcontents"
// in its text attributes.
bool wxTOCInfo::WriteTitle(wxRichTextParagraphLayoutBox& container) const
{
    wxRichTextAttr textAttributes;
    textAttributes.SetURL("bookmark:tableofcontents");
    AppendStyledParagraph(container, m_titleStyle, m_title, textAttributes);
    // The new paragraph changes the text positions, so the ranges are worked out again first; then
    // the whole container is marked for a new layout.
    container.UpdateRanges();
    container.Invalidate(wxRICHTEXT_ALL);
    return true;
}

// Uses the name, or the title when the name is empty, in lower case, and turns each character
// other than a letter, digit, hyphen or underscore into an underscore. "Table of Contents" becomes
// "table_of_contents". Different names can meet in one identifier, as "My List" and "my_list" do,
// and the result is empty when both texts are.
wxString wxTOCInfo::MakeIdentifier() const
{
    wxString identifier = (m_name.empty() ? m_title : m_name).Lower();
    for (auto it = identifier.begin(); it != identifier.end(); ++it) {
        const wxUniChar c = *it;
        if (!(wxIsalnum(c) || c == '-' || c == '_'))
            *it = '_';
    }
    return identifier;
}

// Fills two parallel lists: the entry at one index in kinds is the identifier for the label at the
// same index in labels, so add to both together. The identifiers stay fixed, while the labels are
// translated. Entries are appended without clearing, so pass empty arrays to get just these.
void GetTableKinds(wxArrayString& kinds, wxArrayString& labels)
{
    kinds.Add("table-of-contents");
    labels.Add(_("Table of contents"));
    kinds.Add("illustration-index");
    labels.Add(_("Illustration index"));
    kinds.Add("table-index");
    labels.Add(_("Table index"));
    kinds.Add("custom-index");
    labels.Add(_("Custom index"));
}

// Gives the untranslated title for a kind from GetTableKinds. The contents title is the fallback,
// so an empty or unknown kind gets it too; a new kind needs its own case here.
wxString GetTableKindTitle(const wxString& kind)
{
    if (kind == "illustration-index")
        return "Illustration Index";
    if (kind == "table-index")
        return "Table Index";
    if (kind == "custom-index")
        return "Custom Index";
    return "Table of Contents";
}
