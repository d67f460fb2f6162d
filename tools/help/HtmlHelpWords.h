#pragma once

// How help texts and help queries are cut into words, which words are too common to index or
// search, and how a word is brought to the one form the index stores. The index and the help
// palette's handlers share these rules, so that a query finds what the index recorded.

#include <wx/arrstr.h>
#include <wx/hashset.h>
#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <vector>

// The next word of the text from the scan position up to the last index (both inclusive). Leading
// and trailing apostrophes are not part of the word; the trailing ones are scanned again by the
// next call, which then gives an empty word. Past the last index the word is empty.
wxString wxHtmlHelpNextWord(const wxString& text, int& position, int& start, int& end, int last);
// Every word of the text, empty ones included; nothing for an empty text. True.
bool wxHtmlHelpSplitWords(const wxString& text, wxArrayString& words);
bool wxHtmlHelpIsSeparator(wxUniChar c);
bool wxHtmlHelpIsApostrophe(wxUniChar c);

class wxHtmlHelpLanguageInfo : public wxObject
{
public:
    wxHtmlHelpLanguageInfo() = default;

    void AddLanguageName(const wxString& name) { m_languageNames.Add(name); }
    const wxArrayString& GetLanguageNames() const { return m_languageNames; }
    // The archive of the stop-word file, relative to the program folder.
    void SetResourceArchive(const wxString& archive) { m_resourceArchive = archive; }
    const wxString& GetResourceArchive() const { return m_resourceArchive; }
    // Where the archive and the loose stop-word files are looked for.
    void SetProgramFolder(const wxString& folder) { m_programFolder = folder; }
    const wxArrayString& GetStopWords() const { return m_stopWords; }
    void SetStopWords(const wxArrayString& words)
    {
        m_stopWords = words;
        BuildStopWordSet();
    }

    // Every non-empty line of the stop-word text, as it is. True.
    virtual bool LoadStopWords();
    virtual wxString GetStopWordText();
    // "Resources/stopwords-<first language>.txt"; empty without a language.
    virtual wxString GetStopWordFileName() const;
    virtual bool HasLanguage(const wxString& name) const;
    virtual void BuildStopWordSet();
    // Exact: callers lower-case first.
    virtual bool IsStopWord(const wxString& word) const;
    // The plain language keeps every word as it is: false.
    virtual bool NormaliseWord(wxString& word);

private:
    WX_DECLARE_HASH_SET(wxString, wxStringHash, wxStringEqual, StopWordSet);

    wxArrayString m_languageNames;
    wxString m_resourceArchive;
    wxString m_programFolder;
    wxArrayString m_stopWords;
    StopWordSet m_stopWordSet{100};
};

// UK and US English: the American spelling of colour is searched as the British one.
class qbEnglishHtmlHelpLanguageInfo : public wxHtmlHelpLanguageInfo
{
public:
    bool NormaliseWord(wxString& word) override;
};

class wxHtmlHelpLanguageManager : public wxObject
{
public:
    wxHtmlHelpLanguageManager() = default;

    // English (en_GB, en_US), French and Dutch, all with their stop words from the UK English
    // resource archive of the program folder.
    void AddStandardLanguages(const wxString& programFolder = wxString());
    // Takes ownership.
    void AddLanguage(wxHtmlHelpLanguageInfo* info);
    // A language without an info of its own uses the UK English one; the name is kept as given.
    void SetLanguage(const wxString& name);
    wxHtmlHelpLanguageInfo* FindLanguage(const wxString& name) const;
    wxHtmlHelpLanguageInfo* GetCurrentInfo() const { return m_current; }
    const wxString& GetCurrentLanguage() const { return m_currentName; }

    // A language whose stop words are missing tries to load them again at every check.
    bool IsStopWord(const wxString& word);
    // False, the word unchanged, before a language is set.
    virtual bool NormaliseWord(wxString& word);
    // Lower-cases and normalises every word; stop words stay. False before a language is set.
    virtual bool NormaliseWords(wxArrayString& words);

private:
    std::vector<std::unique_ptr<wxHtmlHelpLanguageInfo>> m_languages;
    wxHtmlHelpLanguageInfo* m_current = nullptr;
    wxString m_currentName;
};
