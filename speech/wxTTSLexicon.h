/*
 * Declares the data model of a pronunciation lexicon and the functions that store and exchange it.
 * A lexicon is a header and a list of entries; an entry gathers spellings, pronunciations and
 * aliases, built from one small record of text, comments and attributes. Attributes are lists of
 * named variants, reached through the free functions. Export walks the entries and filters
 * phonetic texts by an alphabet selection, while import builds new entries and appends them. The
 * lookup index lies beside the public entry list, and the importers empty it after adding entries,
 * so it has to be built again after an import.
 */
#pragma once

// Pronunciation lexicons: lexemes with spellings, pronunciations in one or more phonetic alphabets
// and sounds-like aliases; stored as named records, and exchanged as W3C PLS documents.

#include <wx/object.h>
#include <wx/stream.h>
#include <wx/variant.h>

#include <unordered_map>
#include <vector>

class wxVariantStream;

// Named string values, in order.
using wxTTSLexiconAttributes = std::vector<wxVariant>;

int FindAttribute(const wxTTSLexiconAttributes& list, const wxString& name);
// The PLS writer takes an empty result to mean there is nothing to write, as for role and xml:id.
wxString GetAttribute(const wxTTSLexiconAttributes& list, const wxString& name);
bool HasAttribute(const wxTTSLexiconAttributes& list, const wxString& name);
void SetAttribute(wxTTSLexiconAttributes& list, const wxString& name, const wxString& value);
void RemoveAttribute(wxTTSLexiconAttributes& list, const wxString& name);
bool ReadAttributes(wxVariantStream& stream, wxTTSLexiconAttributes& list, long count);
bool WriteAttributes(wxVariantStream& stream, const wxTTSLexiconAttributes& list);
bool AttributesEqual(const wxTTSLexiconAttributes& a, const wxTTSLexiconAttributes& b);

bool IsBlankChar(wxUniChar c);
bool IsWordBreakChar(wxUniChar c);
bool IsWordJoiner(const wxString& joiner, const wxString& text, size_t position);
// Runs of the text that give it back when joined: kind 1 for words, 0 for what lies between.
bool SplitWords(const wxString& text, wxArrayString& words, wxArrayInt& kinds);
// Changes its argument in place, so a caller holding const text has to pass a copy.
void EscapeXmlText(wxString& text);

// The same record serves spellings, aliases and phonetic texts. For a phonetic text the name of
// its alphabet is kept as the attribute "alphabet", which the exporters filter by.
class wxTTSLexiconEntryData : public wxObject
{
public:
    bool operator==(const wxTTSLexiconEntryData& other) const;
    bool operator!=(const wxTTSLexiconEntryData& other) const { return !(*this == other); }
    // Relies on memberwise assignment, so a field added later is copied with no change here; the
    // comparison is written separately and has to be extended by hand.
    void Copy(const wxTTSLexiconEntryData& other) { *this = other; }
    bool Write(wxVariantStream& stream) const;
    bool Read(wxVariantStream& stream);

    wxString m_text;
    wxString m_comments;
    wxTTSLexiconAttributes m_attributes;

    wxDECLARE_DYNAMIC_CLASS(wxTTSLexiconEntryData);
};

// One pronunciation, which can hold a text for each of several alphabets. PLS export writes each
// text as its own phoneme element, so a pronunciation with two texts comes back from PLS as two
// pronunciations.
class wxTTSLexiconEntryPhoneme : public wxObject
{
public:
    bool operator==(const wxTTSLexiconEntryPhoneme& other) const;
    bool operator!=(const wxTTSLexiconEntryPhoneme& other) const { return !(*this == other); }
    void Copy(const wxTTSLexiconEntryPhoneme& other) { *this = other; }
    bool Write(wxVariantStream& stream) const;
    bool Read(wxVariantStream& stream);

    int FindOrAddAlphabet(const wxString& name);
    int FindAlphabet(const wxString& name) const;
    bool MatchesAlphabets(const wxString& selection) const;
    static bool TextMatchesAlphabets(const wxString& selection, const wxTTSLexiconEntryData& text);

    std::vector<wxTTSLexiconEntryData> m_texts;
    // Facts about the pronunciation as a whole, such as "prefer"; the alphabet belongs to each
    // text instead.
    wxTTSLexiconAttributes m_attributes;

    wxDECLARE_DYNAMIC_CLASS(wxTTSLexiconEntryPhoneme);
};

class wxTTSLexiconEntry : public wxObject
{
public:
    bool operator==(const wxTTSLexiconEntry& other) const;
    bool operator!=(const wxTTSLexiconEntry& other) const { return !(*this == other); }
    void Copy(const wxTTSLexiconEntry& other) { *this = other; }
    bool Write(wxVariantStream& stream) const;
    bool Read(wxVariantStream& stream);

    // Gives an empty string when there are no spellings, so a caller that must tell this from a
    // blank spelling checks m_spellings.
    wxString GetFirstSpelling() const { return m_spellings.empty() ? wxString() : m_spellings[0].m_text; }
    int FindSpelling(const wxString& text) const;
    bool HasPronunciationFor(const wxString& selection) const;
    bool CopySoundsLikeToPronunciation(wxTTSLexiconEntryPhoneme& pronunciation) const;
    bool CopySoundsLikeFromPronunciation(wxTTSLexiconEntryPhoneme& pronunciation, int aliasIndex);

    std::vector<wxTTSLexiconEntryData> m_spellings;
    std::vector<wxTTSLexiconEntryPhoneme> m_pronunciations;
    // An entry with aliases is written to PLS even when none of its pronunciations fits the
    // selection.
    std::vector<wxTTSLexiconEntryData> m_aliases;
    wxTTSLexiconAttributes m_attributes;
    wxString m_example;
    wxString m_comments;

    wxDECLARE_DYNAMIC_CLASS(wxTTSLexiconEntry);
};

// The lexicon's header. A PLS import works on a copy and assigns it back, so the name, description
// and filename outlast the import.
class wxTTSLexiconInfo
{
public:
    bool operator==(const wxTTSLexiconInfo& other) const;

    wxTTSLexiconAttributes m_attributes;
    wxString m_name;
    wxString m_description;
    wxString m_filename;
    wxString m_language;
    wxString m_alphabet;
    // Ready-made attribute text, each as key="value" with a blank between, written back as it
    // stands in the root element.
    wxString m_namespaces;
    wxString m_meta;
    wxString m_metadata;
};

class wxTTSLexicon : public wxObject
{
public:
    wxTTSLexicon() = default;
    // The members start out empty and are filled by Copy, which is therefore the one place that
    // decides what a copied lexicon holds.
    wxTTSLexicon(const wxTTSLexicon& other) : wxObject() { Copy(other); }
    wxTTSLexicon& operator=(const wxTTSLexicon& other)
    {
        Copy(other);
        return *this;
    }

    bool BuildIndex();
    int FindEntry(const wxString& key) const;
    int FindEntryBySpelling(const wxString& text) const;
    void SortEntries();
    // An index without any keys counts as no index.
    bool HasIndex() const { return !m_index.empty(); }
    void Copy(const wxTTSLexicon& other);
    bool operator==(const wxTTSLexicon& other) const;

    bool Write(wxVariantStream& stream) const;
    bool Read(wxVariantStream& stream, bool clearEntries);

    bool WritePLS(wxOutputStream& stream, const wxString& alphabetSelection) const;
    bool SavePLSFile(const wxString& path, const wxString& alphabetSelection) const;
    // False, with the lexicon unchanged, when the document cannot be read, is not well-formed,
    // declares entities, or goes beyond what a lexicon can sensibly hold.
    bool ReadPLS(wxInputStream& stream, bool clearEntries);
    bool LoadPLSFile(const wxString& path, bool clearEntries);

    bool WriteCereVoiceLexicon(wxOutputStream& stream, const wxString& alphabetSelection) const;
    bool SaveCereVoiceLexiconFile(const wxString& path, const wxString& alphabetSelection) const;
    bool WriteCereVoiceAbbreviations(wxOutputStream& stream) const;
    bool SaveCereVoiceAbbreviationsFile(const wxString& path, const wxString& alphabetSelection) const;
    bool LoadCereVoiceLexiconFile(const wxString& path, const wxString& alphabet, const wxString& language,
                                  bool clearEntries);
    bool LoadCereVoiceAbbreviationsFile(const wxString& path, const wxString& alphabet, const wxString& language,
                                        bool clearEntries);

    // The format chosen by one of the file type names.
    bool ExportFile(const wxString& path, const wxString& typeName, const wxString& alphabetSelection) const;
    bool ImportFile(const wxString& path, const wxString& typeName, const wxString& alphabet, bool clearEntries);
    static void InitFileTypes();
    static const wxArrayString& GetFileTypeNames();
    static const wxArrayString& GetFileTypeFilters();
    static size_t GetFileTypeCount() { return GetFileTypeNames().size(); }

    wxTTSLexiconInfo m_info;
    // Kept in import order. Importing without clearing appends, and a word already present is not
    // merged with the new entry.
    std::vector<wxTTSLexiconEntry> m_entries;

private:
    // Reads a text file's lines; only then empties the entries when asked and sets the header.
    bool StartTextImport(const wxString& path, wxArrayString& lines, const wxString& alphabet,
                         const wxString& language, bool clearEntries);

    // Holds numbers rather than pointers to entries, so growth of the vector does not break it,
    // but removing or reordering entries makes it stale.
    std::unordered_map<wxString, size_t> m_index;

    wxDECLARE_DYNAMIC_CLASS(wxTTSLexicon);
};

using wxTTSLexiconArray = std::vector<wxTTSLexicon>;

bool WriteLexicons(wxVariantStream& stream, const wxTTSLexiconArray& list);
bool ReadLexicons(wxVariantStream& stream, wxTTSLexiconArray& list);
