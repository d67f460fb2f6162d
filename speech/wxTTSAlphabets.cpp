/*
 * Reads phonetic alphabets from XML files and converts phoneme strings from one alphabet to
 * another. Each file is parsed by AlphabetReader into one wxTTSAlphabet, and wxTTSAlphabets
 * gathers these in a list that LoadFolder appends to. ConvertPhonemes looks up both alphabets by
 * name and language, builds a table of replacements from the equivalents in one of them, and then
 * consumes the input from the left, longest match first. The lookups and the conversion use only
 * what is already in the list, so loading has to come before them.
 */
#include "speech/wxTTSAlphabets.h"

#include "speech/wxTTSXmlReader.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>
#include <wx/wfstream.h>

namespace {

// Empty items are kept: "a, b,,c" gives "a", "b", "" and "c".
wxArrayString TrimmedItems(const wxString& text)
{
    wxArrayString items;
    for (wxString item : wxStringTokenize(text, ",", wxTOKEN_RET_EMPTY_ALL))
        items.Add(item.Trim().Trim(false));
    return items;
}

// Fills the alphabet it is given by reference, which must outlive the reader. The root element's
// attributes describe the alphabet, and the phone elements directly below it supply the phones.
class AlphabetReader : public wxTTSXmlReader
{
public:
    explicit AlphabetReader(wxTTSAlphabet& alphabet) : m_alphabet(alphabet) {}

protected:
    void OnStart(const wxString& name, const Attributes& attributes) override
    {
        // The root is recognised by its depth alone; its element name is not checked.
        if (GetDepth() == 1)
        {
            const std::pair<const char*, wxString*> fields[] = {
                {"name", &m_alphabet.m_name},
                {"abbreviation", &m_alphabet.m_abbreviation},
                {"vendor", &m_alphabet.m_vendor},
                {"description", &m_alphabet.m_description},
                {"language", &m_alphabet.m_language},
                {"supports-equivalents", &m_alphabet.m_supportsEquivalents},
                {"phone-separator", &m_alphabet.m_phoneSeparator},
                {"syllable-separator", &m_alphabet.m_syllableSeparator},
                {"word-separator", &m_alphabet.m_wordSeparator},
                {"no-stress", &m_alphabet.m_noStress},
                {"primary-stress", &m_alphabet.m_primaryStress},
                {"secondary-stress", &m_alphabet.m_secondaryStress},
            };
            for (const auto& field : fields)
                *field.second = Find(attributes, field.first);
            return;
        }
        // Elements with another name, and phones nested more deeply, are passed over.
        if (GetDepth() != 2 || name != "phone")
            return;
        wxTTSAlphabetPhone phone;
        phone.m_value = Find(attributes, "value");
        phone.m_description = Find(attributes, "description");
        phone.m_exampleWord = Find(attributes, "example-word");
        phone.m_examplePronunciation = Find(attributes, "example-pronunciation");
        phone.m_lang = Find(attributes, "lang");
        for (const wxString& item : TrimmedItems(Find(attributes, "equivalents")))
        {
            // The item is split at its first colon, so "a:b:c" gives "a" and "b:c". An item
            // without a colon is skipped and the rest of the phone is kept.
            const int colon = item.Find(':');
            if (colon == wxNOT_FOUND)
                continue;
            wxString symbol = item.Mid(size_t(colon) + 1);
            // The words SPACE and EMPTY are needed because the items were trimmed, which would
            // have removed a real blank. They are replaced wherever they occur in this part.
            symbol.Replace("SPACE", " ");
            symbol.Replace("EMPTY", "");
            phone.m_equivalents.emplace_back(symbol, item.Left(size_t(colon)));
        }
        m_alphabet.m_phones.push_back(phone);
    }

private:
    wxTTSAlphabet& m_alphabet;
};

} // namespace

bool wxTTSAlphabetPhone::operator==(const wxTTSAlphabetPhone& other) const
{
    return m_value == other.m_value && m_description == other.m_description && m_exampleWord == other.m_exampleWord
           && m_examplePronunciation == other.m_examplePronunciation && m_lang == other.m_lang
           && AttributesEqual(m_equivalents, other.m_equivalents);
}

bool wxTTSAlphabet::operator==(const wxTTSAlphabet& other) const
{
    // The phones are compared one by one in order, so the same phones in another order make the
    // alphabets unequal.
    return m_name == other.m_name && m_abbreviation == other.m_abbreviation && m_vendor == other.m_vendor
           && m_description == other.m_description && m_language == other.m_language
           && m_supportsEquivalents == other.m_supportsEquivalents && m_phoneSeparator == other.m_phoneSeparator
           && m_syllableSeparator == other.m_syllableSeparator && m_wordSeparator == other.m_wordSeparator
           && m_noStress == other.m_noStress && m_primaryStress == other.m_primaryStress
           && m_secondaryStress == other.m_secondaryStress && m_phones == other.m_phones;
}

void wxTTSAlphabet::AddPhone(const wxString& value, const wxString& description)
{
    wxTTSAlphabetPhone phone;
    phone.m_value = value;
    phone.m_description = description;
    // Nothing checks for a phone with the same value, so a repeated call adds a second entry.
    m_phones.push_back(phone);
}

bool wxTTSAlphabet::Load(wxInputStream& stream)
{
    m_phones.clear();
    // Parsing goes into a separate object, so a file that breaks off halfway never leaves a partly
    // read alphabet here. After a failure the phones are empty while the other fields keep their
    // earlier values.
    wxTTSAlphabet read;
    AlphabetReader reader(read);
    if (!reader.Parse(stream))
        return false;
    *this = read;
    return true;
}

bool wxTTSAlphabet::Load(const wxString& path)
{
    m_phones.clear();
    wxFFileInputStream file(path);
    return file.IsOk() && Load(file);
}

bool wxTTSAlphabets::LoadFolder(const wxString& folder)
{
    if (!wxFileName::DirExists(folder))
        return false;
    wxArrayString files;
    // wxDIR_DIRS makes the search go down into subfolders, and hidden entries are included.
    wxDir::GetAllFiles(folder, &files, "*.xml", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    for (const wxString& file : files)
    {
        wxTTSAlphabet alphabet;
        // A file that cannot be read is skipped without failing the folder, so true means that the
        // folder exists, not that an alphabet was loaded.
        if (alphabet.Load(file))
            m_alphabets.push_back(alphabet);
    }
    return true;
}

bool wxTTSAlphabets::EnsureLoaded()
{
    if (m_loaded)
        return true;
    // A missing folder leaves m_loaded false, so a later call tries again; after a success the
    // folder is not read twice.
    if (m_folder.empty() || !wxFileName::DirExists(m_folder))
        return false;
    m_loaded = LoadFolder(m_folder);
    return m_loaded;
}

int wxTTSAlphabets::FindAlphabet(const wxString& name, const wxString& language) const
{
    for (size_t i = 0; i < m_alphabets.size(); ++i)
    {
        const wxTTSAlphabet& alphabet = m_alphabets[i];
        // The wanted name is the pattern for wxMatchWild, so a caller may pass wildcards. The
        // first alphabet in load order that fits wins.
        const bool named = name == alphabet.m_name || name == alphabet.m_abbreviation
                           || wxMatchWild(name, alphabet.m_name) || wxMatchWild(name, alphabet.m_abbreviation);
        // An alphabet whose language is "*" serves every language, and an empty wanted language
        // accepts every alphabet.
        const bool forLanguage = alphabet.m_language == "*" || alphabet.m_language == language || language.empty();
        if (named && forLanguage)
            return int(i);
    }
    return -1;
}

// Tries ever looser languages: "fr_CA" is followed by "fr", "en_GB", "en" and lastly the empty
// language, which matches any alphabet of that name.
int wxTTSAlphabets::FindAlphabetForLanguage(const wxString& name, const wxString& language) const
{
    wxArrayString languages;
    languages.Add(language);
    if (language.Contains("_"))
        languages.Add(language.BeforeFirst('_'));
    for (const char* fallback : {"en_GB", "en", ""})
        languages.Add(fallback);
    for (const wxString& candidate : languages)
    {
        const int found = FindAlphabet(name, candidate);
        if (found >= 0)
            return found;
    }
    return -1;
}

wxString wxTTSAlphabets::ConvertPhonemes(const wxString& phonemes, const wxString& fromAlphabet,
                                         const wxString& toAlphabet, const wxString& language,
                                         wxArrayString& unconverted) const
{
    const int from = FindAlphabetForLanguage(fromAlphabet, language);
    const int to = FindAlphabetForLanguage(toAlphabet, language);
    // An empty result also stands for an unknown alphabet or a pair without equivalents; nothing
    // is added to unconverted in these cases.
    if (from < 0 || to < 0)
        return wxString();
    const wxTTSAlphabet& source = m_alphabets[size_t(from)];
    const wxTTSAlphabet& target = m_alphabets[size_t(to)];

    struct Candidate
    {
        wxString key;
        wxString replacement;
    };
    std::vector<Candidate> candidates;
    // The comparison is case-sensitive and uses the name as the caller gave it, so a wildcard that
    // found the alphabet above does not count here. The source's own equivalents come first, and
    // the target's are used in reverse only when the source does not list the target.
    if (TrimmedItems(source.m_supportsEquivalents).Index(toAlphabet, true) != wxNOT_FOUND)
    {
        for (const wxTTSAlphabetPhone& phone : source.m_phones)
            candidates.push_back({phone.m_value, GetAttribute(phone.m_equivalents, toAlphabet)});
    }
    else if (TrimmedItems(target.m_supportsEquivalents).Index(fromAlphabet, true) != wxNOT_FOUND)
    {
        for (const wxTTSAlphabetPhone& phone : target.m_phones)
        {
            const wxString key = GetAttribute(phone.m_equivalents, fromAlphabet);
            if (!key.empty())
                candidates.push_back({key, phone.m_value});
        }
    }
    else
        return wxString();

    wxString out;
    wxString rest = phonemes;
    while (!rest.empty())
    {
        // The target's separator is put in only when the source has none of its own, and not
        // before there is any output.
        if (!out.empty() && source.m_phoneSeparator.empty())
            out += target.m_phoneSeparator;
        const Candidate* best = nullptr;
        // The longest key wins, so with the keys "a" and "aI" the text "aIb" loses "aI" first.
        // Among equal lengths the earlier candidate stays. Empty keys must be left out, as they
        // would match without consuming anything and the loop would not end.
        for (const Candidate& candidate : candidates)
            if (!candidate.key.empty() && rest.StartsWith(candidate.key)
                && (!best || candidate.key.length() > best->key.length()))
                best = &candidate;
        if (best)
        {
            rest.erase(0, best->key.length());
            out += best->replacement;
        }
        else
        {
            // A character that no key matches is reported and dropped from the output, and the
            // conversion goes on behind it.
            unconverted.Add(rest.Left(1));
            rest.erase(0, 1);
        }
    }
    return out;
}
