/*
 * Holds, copies, compares and stores the settings that steer accessible book markup, together with
 * two owned lists: style mappings and lexicons. A new object fills its mappings from a fixed
 * table, and copying clones both lists so that two objects do not share items. Write puts out a
 * header group with the list sizes, then the mapping groups, then the lexicon groups, and Read
 * depends on that order. Read collects everything in a separate object and hands it to Copy only
 * once all groups have arrived. Style lookups return the first match, so the order of the mappings
 * is itself a setting.
 */
#include "project/qbAccessibilitySettings.h"

#include "foundation/RecordValues.h"
#include "foundation/wxVariantHandler.h"
#include "foundation/wxVariantStream.h"

#include <wx/datstrm.h>

namespace {

// One row of the default table, which ResetStyleMappings copies field by field into a mapping. The
// rows use kind 0 with levels 1 to 4 for block tags, and kind 1 with level 0 for inline tags.
struct DefaultMapping
{
    int kind;
    int level;
    const char* styleName;
    const char* epubType;
    const char* headingEpubType;
    const char* tag;
    int insertBehaviour;
};

// Row order counts, because FindStyleMapping takes the first match of a kind: a broad pattern
// placed ahead of a narrower one of the same kind would hide it.
const DefaultMapping kDefaultMappings[] = {
    {0, 1, "Heading 1*", "chapter", "title", "section", 0},
    {0, 1, "Chapter*", "chapter", "title", "section", 0},
    {0, 1, "Appendix*", "appendix", "title", "section", 0},
    {0, 1, "Acknowledg*ments*", "acknowledgments", "title", "section", 0},
    {0, 1, "Endnotes Heading*", "rearnotes", "title", "section", 0},
    {0, 2, "Endnotes Group*", "", "title", "section", 0},
    {0, 1, "Index Heading*", "index", "title", "section", 0},
    {0, 2, "Index Group Heading*", "", "title", "section", 0},
    {0, 1, "TOC Heading*", "toc", "title", "nav", 1},
    {0, 2, "Heading 2*", "", "", "section", 0},
    {0, 3, "Heading 3*", "", "", "section", 0},
    {0, 4, "Heading 4*", "", "", "section", 0},
    {1, 0, "Emphasis*", "", "", "em", 0},
    {1, 0, "Strong*", "", "", "strong", 0},
    {1, 0, "Definition*", "", "", "dfn", 0},
    {1, 0, "Code*", "", "", "code", 0},
    {1, 0, "Sample*", "", "", "samp", 0},
    {1, 0, "Keyboard*", "", "", "kbd", 0},
    {1, 0, "Variable*", "", "", "var", 0},
};

} // namespace

// Compares all fields whatever the type, so two generated lexicons that differ only in m_fileName
// are unequal, although GetLexiconFileName does not use that field for them.
bool qbEpubLexicon::operator==(const qbEpubLexicon& other) const
{
    return m_type == other.m_type && m_fileName == other.m_fileName &&
           m_projectStringTable == other.m_projectStringTable &&
           m_globalStringTable == other.m_globalStringTable && m_language == other.m_language &&
           m_alphabet == other.m_alphabet;
}

// The class gives its bool members no initialisers, so a new one has to be set here or it starts
// undefined. m_captionStylesBefore and the lexicon list start empty.
qbAccessibilitySettings::qbAccessibilitySettings()
    : m_useCaptions(false), m_useDescriptionAsCaptionDetails(false), m_captionAvoidPageBreaks(true),
      m_generateSections(false), m_generatePhraseTags(false), m_captionStylesAfter("*Caption*"),
      m_narrationHighlightCharacterStyle("(none)"), m_generateSmilForTts(false)
{
    ResetStyleMappings();
}

// The default constructor runs first and gives the bool members defined values; Copy then throws
// away the default mappings it installed and clones those of the other object.
qbAccessibilitySettings::qbAccessibilitySettings(const qbAccessibilitySettings& other)
    : qbAccessibilitySettings()
{
    Copy(other);
}

qbAccessibilitySettings& qbAccessibilitySettings::operator=(const qbAccessibilitySettings& other)
{
    Copy(other);
    return *this;
}

// Clones each item, since the lists own theirs through unique_ptr. Pointers obtained earlier from
// FindStyleMapping on this object are invalid afterwards. A new setting has to be added here as
// well as in IsEqual, Write and Read; as Read finishes through Copy, a field left out here would
// also be lost on loading.
void qbAccessibilitySettings::Copy(const qbAccessibilitySettings& other)
{
    // Without this check a self-copy would clear the very lists it is about to clone and end with
    // none.
    if (&other == this)
        return;
    m_useCaptions = other.m_useCaptions;
    m_useDescriptionAsCaptionDetails = other.m_useDescriptionAsCaptionDetails;
    m_captionAvoidPageBreaks = other.m_captionAvoidPageBreaks;
    m_generateSections = other.m_generateSections;
    m_generatePhraseTags = other.m_generatePhraseTags;
    m_captionStylesAfter = other.m_captionStylesAfter;
    m_captionStylesBefore = other.m_captionStylesBefore;
    m_narrationHighlightCharacterStyle = other.m_narrationHighlightCharacterStyle;
    m_generateSmilForTts = other.m_generateSmilForTts;
    m_styleMappings.clear();
    for (const auto& mapping : other.m_styleMappings)
        m_styleMappings.push_back(std::make_unique<wxRichTextHTMLStyleMappingItem>(*mapping));
    m_lexicons.clear();
    for (const auto& lexicon : other.m_lexicons)
        m_lexicons.push_back(std::make_unique<qbEpubLexicon>(*lexicon));
}

// Items are compared pairwise by position, so the same mappings in another order count as a
// difference, in keeping with lookups where the first match wins.
bool qbAccessibilitySettings::IsEqual(const qbAccessibilitySettings& other) const
{
    // The sizes must be settled first, because the loops below use one index for both lists.
    if (m_styleMappings.size() != other.m_styleMappings.size() ||
        m_lexicons.size() != other.m_lexicons.size())
        return false;
    for (size_t i = 0; i < m_styleMappings.size(); ++i) {
        if (*m_styleMappings[i] != *other.m_styleMappings[i])
            return false;
    }
    for (size_t i = 0; i < m_lexicons.size(); ++i) {
        if (*m_lexicons[i] != *other.m_lexicons[i])
            return false;
    }
    return m_useCaptions == other.m_useCaptions &&
           m_useDescriptionAsCaptionDetails == other.m_useDescriptionAsCaptionDetails &&
           m_captionAvoidPageBreaks == other.m_captionAvoidPageBreaks &&
           m_generateSections == other.m_generateSections &&
           m_generatePhraseTags == other.m_generatePhraseTags &&
           m_generateSmilForTts == other.m_generateSmilForTts &&
           m_narrationHighlightCharacterStyle == other.m_narrationHighlightCharacterStyle &&
           m_captionStylesAfter == other.m_captionStylesAfter &&
           m_captionStylesBefore == other.m_captionStylesBefore;
}

// Destroys the present mappings, so pointers to them must not be kept across this call. The
// lexicons and the other settings stay as they are.
void qbAccessibilitySettings::ResetStyleMappings()
{
    m_styleMappings.clear();
    for (const DefaultMapping& entry : kDefaultMappings) {
        auto mapping = std::make_unique<wxRichTextHTMLStyleMappingItem>();
        mapping->m_kind = entry.kind;
        mapping->m_level = entry.level;
        mapping->m_styleName = entry.styleName;
        mapping->m_epubType = entry.epubType;
        mapping->m_headingEpubType = entry.headingEpubType;
        mapping->m_tag = entry.tag;
        mapping->m_insertBehaviour = entry.insertBehaviour;
        m_styleMappings.push_back(std::move(mapping));
    }
}

// The kind is tested before the pattern, so a style looked up with kind 1 cannot land on a section
// mapping of kind 0, even when that pattern covers its name. The result still belongs to
// m_styleMappings and lasts until the list is reset, copied over or read again.
wxRichTextHTMLStyleMappingItem* qbAccessibilitySettings::FindStyleMapping(const wxString& styleName, int kind)
{
    for (const auto& mapping : m_styleMappings) {
        if (mapping->m_kind == kind && mapping->MatchesStyleName(styleName))
            return mapping.get();
    }
    return nullptr;
}

// Call this after changing m_styleName in a mapping that may already have been matched, and before
// the next FindStyleMapping.
void qbAccessibilitySettings::ClearMappingMatchers()
{
    for (const auto& mapping : m_styleMappings)
        mapping->ClearMatcher();
}

// The number is the position in the whole list, not a count of generated lexicons: with an
// existing file at index 0 and a generated one without a language at index 1, the second is
// "lexicon2.pls". Reordering or removing lexicons therefore changes the generated names.
wxString qbAccessibilitySettings::GetLexiconFileName(size_t index) const
{
    if (index >= m_lexicons.size())
        return wxString();
    const qbEpubLexicon& lexicon = *m_lexicons[index];
    if (lexicon.m_type == 0)
        return lexicon.m_fileName;
    wxString name = wxString::Format("lexicon%d", static_cast<int>(index + 1));
    if (!lexicon.m_language.empty())
        name += "-" + lexicon.m_language;
    return name + ".pls";
}

// Both counts go into the header because Read needs them to know how many groups follow and where
// the mappings stop and the lexicons begin. Inside a group the order of records is free, as Read
// picks them by name; the key strings must stay the same on both sides. Stream errors are looked
// at once, at the end.
bool qbAccessibilitySettings::Write(wxOutputStream& stream) const
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    records.WriteLong(static_cast<long>(m_styleMappings.size()), "section-mapping-count");
    records.WriteLong(static_cast<long>(m_lexicons.size()), "lexicon-count");
    records.WriteBool(m_useCaptions, "use-captions");
    records.WriteBool(m_useDescriptionAsCaptionDetails, "use-description-as-caption-details");
    records.WriteBool(m_captionAvoidPageBreaks, "caption-avoid-page-breaks");
    records.WriteBool(m_generateSections, "generate-sections");
    records.WriteBool(m_generatePhraseTags, "generate-phrase-tags");
    records.WriteBool(m_generateSmilForTts, "generate-smil-for-tts");
    records.WriteString(m_captionStylesAfter, "caption-styles-after");
    records.WriteString(m_captionStylesBefore, "caption-styles-before");
    records.WriteString(m_narrationHighlightCharacterStyle, "narration-highlight-character-style");
    // Closes the header group; the mapping and lexicon groups below each need their own end as
    // well, or Read could not tell where one item stops.
    records.WriteEnd();
    for (const auto& mapping : m_styleMappings) {
        records.WriteLong(mapping->m_level, "section-mapping-level");
        records.WriteString(mapping->m_styleName, "section-style-name");
        records.WriteString(mapping->m_epubType, "section-epub-type");
        records.WriteString(mapping->m_headingEpubType, "section-epub-type-heading");
        records.WriteString(mapping->m_tag, "section-tag");
        records.WriteLong(mapping->m_insertBehaviour, "section-insert-behaviour");
        records.WriteLong(mapping->m_kind, "mapping-kind");
        records.WriteEnd();
    }
    for (const auto& lexicon : m_lexicons) {
        records.WriteLong(lexicon->m_type, "lexicon-type");
        records.WriteString(lexicon->m_fileName, "lexicon-filename");
        records.WriteString(lexicon->m_projectStringTable, "lexicon-project-string-table");
        records.WriteString(lexicon->m_globalStringTable, "lexicon-global-string-table");
        records.WriteString(lexicon->m_language, "lexicon-language");
        records.WriteString(lexicon->m_alphabet, "lexicon-alphabet");
        records.WriteEnd();
    }
    return stream.IsOk();
}

// Starts from a copy of this object, so a header setting missing from the data keeps its present
// value. The lists behave differently: they are rebuilt from the groups alone, and a missing count
// stays 0 and gives an empty list. Records with unknown names are passed over.
bool qbAccessibilitySettings::Read(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    qbAccessibilitySettings read(*this);
    long mappingCount = 0;
    long lexiconCount = 0;
    const bool header = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
        const wxString name = record.GetName();
        // Two names are accepted for the count, and likewise for the tag further down; Write uses
        // the first of each pair.
        if (name == "section-mapping-count" || name == "style-mapping-count")
            mappingCount = RecordLong(record);
        else if (name == "lexicon-count")
            lexiconCount = RecordLong(record);
        else if (name == "use-captions")
            read.m_useCaptions = RecordBool(record);
        else if (name == "use-description-as-caption-details")
            read.m_useDescriptionAsCaptionDetails = RecordBool(record);
        else if (name == "caption-avoid-page-breaks")
            read.m_captionAvoidPageBreaks = RecordBool(record);
        else if (name == "generate-sections")
            read.m_generateSections = RecordBool(record);
        else if (name == "generate-phrase-tags")
            read.m_generatePhraseTags = RecordBool(record);
        else if (name == "generate-smil-for-tts")
            read.m_generateSmilForTts = RecordBool(record);
        else if (name == "caption-styles-after")
            read.m_captionStylesAfter = RecordString(record);
        else if (name == "caption-styles-before")
            read.m_captionStylesBefore = RecordString(record);
        else if (name == "narration-highlight-character-style")
            read.m_narrationHighlightCharacterStyle = RecordString(record);
    });
    // A negative count is refused as damage rather than treated as an empty list by the loops
    // below.
    if (!header || mappingCount < 0 || lexiconCount < 0)
        return false;

    // The counts are only believed as far as groups actually arrive: each group is read before
    // it is kept, so a huge count ends at the end of the data.
    read.m_styleMappings.clear();
    for (long i = 0; i < mappingCount; ++i) {
        // A fresh item for each group means that a missing record leaves the item's own default,
        // not a value from the group before.
        auto mapping = std::make_unique<wxRichTextHTMLStyleMappingItem>();
        const bool complete = ReadRecordGroup(stream, data, [&mapping](const wxVariant& record) {
            const wxString name = record.GetName();
            if (name == "section-mapping-level")
                mapping->m_level = RecordInt(record);
            else if (name == "section-style-name")
                mapping->m_styleName = RecordString(record);
            else if (name == "section-epub-type")
                mapping->m_epubType = RecordString(record);
            else if (name == "section-epub-type-heading")
                mapping->m_headingEpubType = RecordString(record);
            else if (name == "section-tag" || name == "section-kind")
                mapping->m_tag = RecordString(record);
            else if (name == "section-insert-behaviour")
                mapping->m_insertBehaviour = RecordInt(record);
            else if (name == "mapping-kind")
                mapping->m_kind = RecordInt(record);
        });
        // Leaving here drops the partly filled copy; this object has not been touched yet.
        if (!complete)
            return false;
        read.m_styleMappings.push_back(std::move(mapping));
    }
    // The copy still holds the lexicons of this object, which would otherwise stay in front of
    // those read.
    read.m_lexicons.clear();
    for (long i = 0; i < lexiconCount; ++i) {
        // A group without records for them leaves type 0 and "(none)" for both string tables.
        auto lexicon = std::make_unique<qbEpubLexicon>();
        const bool complete = ReadRecordGroup(stream, data, [&lexicon](const wxVariant& record) {
            const wxString name = record.GetName();
            if (name == "lexicon-type")
                lexicon->m_type = RecordInt(record);
            else if (name == "lexicon-filename")
                lexicon->m_fileName = RecordString(record);
            else if (name == "lexicon-project-string-table")
                lexicon->m_projectStringTable = RecordString(record);
            else if (name == "lexicon-global-string-table")
                lexicon->m_globalStringTable = RecordString(record);
            else if (name == "lexicon-language")
                lexicon->m_language = RecordString(record);
            else if (name == "lexicon-alphabet")
                lexicon->m_alphabet = RecordString(record);
        });
        if (!complete)
            return false;
        read.m_lexicons.push_back(std::move(lexicon));
    }
    // The only step that changes this object, reached when the header and all announced groups are
    // complete.
    Copy(read);
    return true;
}
