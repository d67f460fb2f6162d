/*
 * Cuts text into words and brings them to a common form through rules that depend on the current
 * language. The free functions scan by index, with a fixed separator set deciding where words end
 * and apostrophes trimmed only at a word's edges. The manager owns the language infos and forwards
 * stop-word checks and normalising to the current one, so SetLanguage has to come before either
 * has an effect. An info reads its stop words from a resource archive at the first check and keeps
 * them twice, as a list and as a hash set for look-ups.
 */
#include "tools/help/HtmlHelpWords.h"

#include "ui/wxAppResources.h"

#include <wx/tokenzr.h>

#include <algorithm>
#include <array>

namespace
{

// Sorted, so that a look-up is a binary search over a handful of entries.
const std::array<wxChar32, 49>& Separators()
{
    // Built once, on first use. The groups add up to exactly 49 entries (3 + 7 + 8 + 7 + 5 + 4 +
    // 15). A new separator needs a larger array size, and a spare slot would leave a zero behind
    // the sorted part and upset the binary search.
    static const std::array<wxChar32, 49> separators = [] {
        std::array<wxChar32, 49> set{};
        size_t n = 0;
        for (wxChar32 c : {0x09u, 0x0Au, 0x0Du})
            set[n++] = c;
        for (wxChar32 c = 0x20; c <= 0x26; ++c)
            set[n++] = c;
        // The range before stops at 0x26 and this one starts at 0x28, because 0x27 is the
        // apostrophe, which may stand inside a word such as "don't".
        for (wxChar32 c = 0x28; c <= 0x2F; ++c)
            set[n++] = c;
        for (wxChar32 c = 0x3A; c <= 0x40; ++c)
            set[n++] = c;
        for (wxChar32 c = 0x5B; c <= 0x5F; ++c)
            set[n++] = c;
        for (wxChar32 c = 0x7B; c <= 0x7E; ++c)
            set[n++] = c;
        for (wxChar32 c : {0xA0u, 0xABu, 0xBBu, 0x2012u, 0x2013u, 0x2014u, 0x2015u, 0x201Au, 0x201Cu, 0x201Du,
                           0x201Eu, 0x2026u, 0x2039u, 0x203Au, 0x2053u})
            set[n++] = c;
        std::sort(set.begin(), set.begin() + n);
        return set;
    }();
    return separators;
}

} // namespace

bool wxHtmlHelpIsSeparator(wxUniChar c)
{
    const auto& set = Separators();
    return std::binary_search(set.begin(), set.end(), static_cast<wxChar32>(c.GetValue()));
}

bool wxHtmlHelpIsApostrophe(wxUniChar c)
{
    return c == wxUniChar(0x27) || c == wxUniChar(0x2018) || c == wxUniChar(0x2019);
}

// For "dogs' tail" with last = 9, the first call returns "dogs" and sets the position to 4, on the
// apostrophe. The second finds only that apostrophe, returns an empty word and moves to 5. The
// third skips the space and returns "tail".
wxString wxHtmlHelpNextWord(const wxString& text, int& position, int& start, int& end, int last)
{
    int i = position;
    while (i <= last && wxHtmlHelpIsSeparator(text[i]))
        ++i;
    // Only separators were left. A position of last + 2 ends a caller's loop that runs while
    // position <= last.
    if (i > last) {
        start = last + 1;
        end = last + 1;
        position = last + 2;
        return wxString();
    }
    start = i;
    while (i <= last && !wxHtmlHelpIsSeparator(text[i]))
        ++i;
    end = i - 1;
    // Leading apostrophes go first and may use up the whole word, leaving start at end + 1. The
    // trailing loop then stops at start, so at least one character remains of any other word.
    while (start <= end && wxHtmlHelpIsApostrophe(text[start]))
        ++start;
    while (end > start && wxHtmlHelpIsApostrophe(text[end]))
        --end;
    position = end + 1;
    if (start > end) {
        // A word of apostrophes only: nothing is left of it, and the scan moves past it.
        position = std::max(position, start);
        return wxString();
    }
    return text.Mid(start, end - start + 1);
}

bool wxHtmlHelpSplitWords(const wxString& text, wxArrayString& words)
{
    if (text.empty())
        return true;
    const int last = static_cast<int>(text.length()) - 1;
    int position = 0;
    // Trailing separators add one last empty word: "a " gives "a" and then an empty string.
    while (position <= last) {
        int start = 0;
        int end = 0;
        words.Add(wxHtmlHelpNextWord(text, position, start, end, last));
    }
    return true;
}

bool wxHtmlHelpLanguageInfo::LoadStopWords()
{
    m_stopWords.Clear();
    const wxString text = GetStopWordText();
    // wxTOKEN_STRTOK treats a run of delimiters as one, so a CR LF pair doesn't produce an empty
    // line between two words. Lines are neither trimmed nor lower-cased, so the file has to hold
    // the words in the form IsStopWord is asked for.
    wxStringTokenizer lines(text, wxT("\r\n"), wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        if (!line.empty())
            m_stopWords.Add(line);
    }
    BuildStopWordSet();
    return true;
}

wxString wxHtmlHelpLanguageInfo::GetStopWordText()
{
    if (m_resourceArchive.empty())
        return wxString();
    wxAppResources resources;
    resources.Init(m_programFolder, m_resourceArchive);
    wxString text;
    if (!resources.LoadText(text, GetStopWordFileName()))
        return wxString();
    return text;
}

// The first name added decides the file. English is added as en_GB and then en_US, so both use
// stopwords-en_GB.txt.
wxString wxHtmlHelpLanguageInfo::GetStopWordFileName() const
{
    if (m_languageNames.empty())
        return wxString();
    return wxT("Resources/stopwords-") + m_languageNames[0] + wxT(".txt");
}

// The match is case-sensitive: "en_gb" doesn't find "en_GB".
bool wxHtmlHelpLanguageInfo::HasLanguage(const wxString& name) const
{
    return m_languageNames.Index(name, true) != wxNOT_FOUND;
}

// The set is a copy of the list, so it has to be rebuilt after each change to m_stopWords, or
// IsStopWord answers from the old words.
void wxHtmlHelpLanguageInfo::BuildStopWordSet()
{
    m_stopWordSet.clear();
    for (const wxString& word : m_stopWords)
        m_stopWordSet.insert(word);
}

bool wxHtmlHelpLanguageInfo::IsStopWord(const wxString& word) const
{
    return m_stopWordSet.find(word) != m_stopWordSet.end();
}

bool wxHtmlHelpLanguageInfo::NormaliseWord(wxString&)
{
    return false;
}

// Expects a lower-case word and changes only the exact word "color"; "colors" stays. The result is
// true even when nothing changed.
bool qbEnglishHtmlHelpLanguageInfo::NormaliseWord(wxString& word)
{
    if (word == wxT("color"))
        word = wxT("colour");
    return true;
}

void wxHtmlHelpLanguageManager::AddStandardLanguages(const wxString& programFolder)
{
    // Every language's stop words come from the UK English archive.
    const wxString archive = wxT("en_GB/quobe.bin");
    auto add = [&](wxHtmlHelpLanguageInfo* info, std::initializer_list<const wxChar*> names) {
        for (const wxChar* name : names)
            info->AddLanguageName(name);
        info->SetResourceArchive(archive);
        info->SetProgramFolder(programFolder);
        AddLanguage(info);
    };
    add(new qbEnglishHtmlHelpLanguageInfo, {wxT("en_GB"), wxT("en_US")});
    add(new wxHtmlHelpLanguageInfo, {wxT("fr_FR")});
    add(new wxHtmlHelpLanguageInfo, {wxT("nl_NL")});
}

void wxHtmlHelpLanguageManager::AddLanguage(wxHtmlHelpLanguageInfo* info)
{
    m_languages.emplace_back(info);
}

wxHtmlHelpLanguageInfo* wxHtmlHelpLanguageManager::FindLanguage(const wxString& name) const
{
    for (const auto& info : m_languages) {
        if (info->HasLanguage(name))
            return info.get();
    }
    return nullptr;
}

void wxHtmlHelpLanguageManager::SetLanguage(const wxString& name)
{
    // The name alone isn't enough to skip the look-up: while no info was found, the same name is
    // tried again, so languages added in the meantime are picked up.
    if (m_current && name == m_currentName)
        return;
    m_current = FindLanguage(name);
    // "de_DE" without an info ends up with the en_GB one, or with null if that wasn't added
    // either.
    if (!m_current)
        m_current = FindLanguage(wxT("en_GB"));
    m_currentName = name;
}

bool wxHtmlHelpLanguageManager::IsStopWord(const wxString& word)
{
    if (!m_current)
        return false;
    // An empty list stands for "not loaded yet", which puts off reading the archive until a word
    // is checked.
    if (m_current->GetStopWords().empty())
        m_current->LoadStopWords();
    return m_current->IsStopWord(word);
}

bool wxHtmlHelpLanguageManager::NormaliseWord(wxString& word)
{
    return m_current && m_current->NormaliseWord(word);
}

bool wxHtmlHelpLanguageManager::NormaliseWords(wxArrayString& words)
{
    if (!m_current)
        return false;
    for (wxString& word : words) {
        // Lower-casing comes first so that "Color" becomes "color" and then "colour". The info's
        // result is ignored, since the plain language reports false for a word that is complete as
        // it is.
        word.MakeLower();
        m_current->NormaliseWord(word);
    }
    return true;
}
