// Lexicons as the two plain-text files the CereVoice engine reads, and export and import by type.

#include "speech/wxTTSLexicon.h"
#include "speech/wxTTSTransformer.h"

#include <wx/tokenzr.h>
#include <wx/txtstrm.h>
#include <wx/wfstream.h>

namespace {

// A local static is constructed on the first call, so the list is ready even when it is asked for
// while other globals are being set up. Names and filters are parallel lists: the same position in
// both means the same type.
wxArrayString& TypeNames()
{
    static wxArrayString names;
    return names;
}

wxArrayString& TypeFilters()
{
    static wxArrayString filters;
    return filters;
}

// An exact name matches first, so an empty selection takes just the texts without an alphabet. A
// pattern is tried only when it has a star: "x-*" accepts "x-sampa". The last argument lets a star
// match a leading dot too.
bool SelectedForCereVoice(const wxString& selection, const wxString& alphabet)
{
    if (alphabet == selection)
        return true;
    return selection.Contains("*") && wxMatchWild(selection, alphabet, false);
}

// Opens the file, which empties an existing one, and hands it to the writer. The result of Close
// counts as well, because buffered data may fail to reach the disk only then.
template <typename Writer>
bool SaveFile(const wxString& path, Writer write)
{
    wxFFileOutputStream file(path);
    if (!file.IsOk())
        return false;
    return write(file) && file.Close();
}

// Trim changes the string it is called on, hence the copy; false picks the left end, so trailing
// blanks stay.
wxString LeadingTrimmed(const wxString& text)
{
    wxString result = text;
    return result.Trim(false);
}

} // namespace

// Writes one line for each phonetic text that fits: "Hello" with the text "h @ l ou" gives "hello
// h @ l ou". Two fitting texts give two lines for the same word.
bool wxTTSLexicon::WriteCereVoiceLexicon(wxOutputStream& stream, const wxString& alphabetSelection) const
{
    wxTextOutputStream out(stream, wxEOL_NATIVE, wxConvUTF8);
    for (const wxTTSLexiconEntry& entry : m_entries)
    {
        // The engine's lexicon holds single words only.
        if (entry.m_spellings.empty() || entry.GetFirstSpelling().Contains(" "))
            continue;
        for (const auto& pronunciation : entry.m_pronunciations)
            for (const auto& text : pronunciation.m_texts)
                if (SelectedForCereVoice(alphabetSelection, GetAttribute(text.m_attributes, "alphabet")))
                    out << entry.GetFirstSpelling().Lower() << " " << text.m_text << "\n";
    }
    // Flushed while the stream below is still open, since SaveFile closes it as soon as this
    // returns.
    out.Flush();
    return true;
}

bool wxTTSLexicon::SaveCereVoiceLexiconFile(const wxString& path, const wxString& alphabetSelection) const
{
    // The lambda can capture by reference because SaveFile runs it before returning.
    return SaveFile(path, [&](wxOutputStream& file) { return WriteCereVoiceLexicon(file, alphabetSelection); });
}

// Pairs each spelling with each alias, so two spellings and three aliases give six lines. An entry
// without aliases gives none. The middle field is what the loader expects between word and alias.
bool wxTTSLexicon::WriteCereVoiceAbbreviations(wxOutputStream& stream) const
{
    wxTextOutputStream out(stream, wxEOL_NATIVE, wxConvUTF8);
    for (const wxTTSLexiconEntry& entry : m_entries)
        for (const auto& spelling : entry.m_spellings)
            for (const auto& alias : entry.m_aliases)
                out << spelling.m_text.Lower() << " 0 " << alias.m_text << "\n";
    out.Flush();
    return true;
}

bool wxTTSLexicon::SaveCereVoiceAbbreviationsFile(const wxString& path, const wxString&) const
{
    return SaveFile(path, [&](wxOutputStream& file) { return WriteCereVoiceAbbreviations(file); });
}

bool wxTTSLexicon::LoadCereVoiceLexiconFile(const wxString& path, const wxString& alphabet, const wxString& language,
                                            bool clearEntries)
{
    wxArrayString lines;
    if (!StartTextImport(path, lines, alphabet, language, clearEntries))
        return false;
    for (const wxString& line : lines)
    {
        // In this mode a run of blanks or tabs counts as one separator and no token is empty, so a
        // blank line gives no tokens and is skipped below.
        const wxArrayString tokens = wxStringTokenize(line, " \t", wxTOKEN_STRTOK);
        if (tokens.size() < 2)
            continue;
        // The word first, as the writer puts it; the rest is the pronunciation, whose phones may
        // be separated by blanks.
        wxTTSLexiconEntryData spelling, text;
        spelling.m_text = tokens[0];
        // Puts one blank between phones whatever the file had: "hello h  @" gives the word "hello"
        // and the text "h @".
        for (size_t i = 1; i < tokens.size(); ++i)
            text.m_text += (i > 1 ? " " : "") + tokens[i];
        // The lines name no alphabet, so the caller's is stored on each text; without it the
        // exporters could not select the text by name.
        SetAttribute(text.m_attributes, "alphabet", alphabet);
        wxTTSLexiconEntry entry;
        entry.m_spellings.push_back(spelling);
        wxTTSLexiconEntryPhoneme pronunciation;
        pronunciation.m_texts.push_back(text);
        entry.m_pronunciations.push_back(pronunciation);
        // Each line becomes an entry of its own, so a word listed twice yields two entries.
        m_entries.push_back(entry);
    }
    // The index knows nothing of the new entries, and its numbers are wrong if the old ones were
    // cleared.
    m_index.clear();
    return true;
}

bool wxTTSLexicon::LoadCereVoiceAbbreviationsFile(const wxString& path, const wxString& alphabet,
                                                  const wxString& language, bool clearEntries)
{
    wxArrayString lines;
    if (!StartTextImport(path, lines, alphabet, language, clearEntries))
        return false;
    for (const wxString& line : lines)
    {
        // Splits on the first two gaps only, so "dr 0 doctor of law" gives "dr", "0" and the whole
        // alias "doctor of law". Only the space character separates fields here, not the tab.
        const wxString word = line.BeforeFirst(' ');
        const wxString rest = LeadingTrimmed(line.AfterFirst(' '));
        const wxString middle = rest.BeforeFirst(' ');
        const wxString alias = LeadingTrimmed(rest.AfterFirst(' '));
        // A line with fewer than three fields leaves the alias empty, and one that starts with a
        // space leaves the word empty; both are skipped. The middle field has to be there, but its
        // value is not kept.
        if (word.empty() || middle.empty() || alias.empty())
            continue;
        wxTTSLexiconEntry entry;
        wxTTSLexiconEntryData spelling, aliasText;
        spelling.m_text = word;
        aliasText.m_text = alias;
        entry.m_spellings.push_back(spelling);
        entry.m_aliases.push_back(aliasText);
        m_entries.push_back(entry);
    }
    m_index.clear();
    return true;
}

bool wxTTSLexicon::StartTextImport(const wxString& path, wxArrayString& lines, const wxString& alphabet,
                                   const wxString& language, bool clearEntries)
{
    if (!wxTTSReadLines(path, lines))
        return false;
    if (clearEntries)
        m_entries.clear();
    // The header takes the new language and alphabet even when the old entries are kept.
    m_info.m_language = language;
    m_info.m_alphabet = alphabet;
    return true;
}

// Fills both lists once; later calls find the names present and return. Each name has to be added
// together with its filter to keep the positions in step, and needs a matching branch in
// ExportFile and ImportFile.
void wxTTSLexicon::InitFileTypes()
{
    if (!TypeNames().empty())
        return;
    TypeNames().Add("PLS Lexicon");
    TypeFilters().Add("PLS Lexicon (*.pls)|*.pls");
    TypeNames().Add("CereVoice Lexicon");
    TypeFilters().Add("CereVoice Lexicon (*.lex)|*.lex");
    TypeNames().Add("CereVoice Abbreviations");
    TypeFilters().Add("CereVoice Abbreviations (*.txt)|*.txt");
}

const wxArrayString& wxTTSLexicon::GetFileTypeNames()
{
    InitFileTypes();
    return TypeNames();
}

const wxArrayString& wxTTSLexicon::GetFileTypeFilters()
{
    InitFileTypes();
    return TypeFilters();
}

// The name has to equal one from InitFileTypes exactly, including case; any other gives false and
// no file is opened.
bool wxTTSLexicon::ExportFile(const wxString& path, const wxString& typeName, const wxString& alphabetSelection) const
{
    if (typeName == "CereVoice Lexicon")
        return SaveCereVoiceLexiconFile(path, alphabetSelection);
    if (typeName == "CereVoice Abbreviations")
        return SaveCereVoiceAbbreviationsFile(path, alphabetSelection);
    if (typeName == "PLS Lexicon")
        return SavePLSFile(path, alphabetSelection);
    return false;
}

bool wxTTSLexicon::ImportFile(const wxString& path, const wxString& typeName, const wxString& alphabet,
                              bool clearEntries)
{
    // The text formats state no language, so "en" goes into the header. A PLS document brings its
    // own alphabet, so the argument is not passed on for it.
    if (typeName == "CereVoice Lexicon")
        return LoadCereVoiceLexiconFile(path, alphabet, "en", clearEntries);
    if (typeName == "CereVoice Abbreviations")
        return LoadCereVoiceAbbreviationsFile(path, alphabet, "en", clearEntries);
    if (typeName == "PLS Lexicon")
        return LoadPLSFile(path, clearEntries);
    return false;
}
