#pragma once

// The spelling engine on the Hunspell library: one affix file and one dictionary file, suggestions, the
// user's personal word list in a text file, and the interactive check of a plain text (which is where the
// split of a text into words is defined).

#include "richtextutils/wxSpellCheckEngineInterface.h"

#include <memory>

class Hunspell;

// The user's own accepted words: one a line in a UTF-8 file.
class PersonalWordList
{
public:
    PersonalWordList() : m_fileName(wxS(".wxSpellCheckerPersonalDictionary")) {}

    // False, the list unchanged, when the file is missing or cannot be read. A file that is too large or
    // not UTF-8 text is not read and from then on never written, so that the user's words are not
    // replaced by a list that lacks them; GetLoadProblem says why.
    bool LoadWordList();
    // UTF-8 without a byte-order mark, CR LF line ends, list order. False, the file untouched, after a
    // load was refused.
    bool SaveWordList();
    // The message for the user about the last refused load; empty when there was none.
    const wxString& GetLoadProblem() const { return m_loadProblem; }
    // Larger personal lists are refused: a million words is no list a writer keeps by hand.
    static const size_t kMaxFileBytes = 4 * 1024 * 1024;
    bool ContainsWord(const wxString& word) const { return m_words.Index(word) != wxNOT_FOUND; }
    // Appends, then sorts the list by character code.
    void AddWord(const wxString& word);
    // The first exact match; nothing when the word is not listed.
    void RemoveWord(const wxString& word);
    void ClearWords() { m_words.Clear(); }
    wxArrayString GetWords() const { return m_words; }
    void SetFileName(const wxString& name) { m_fileName = name; }
    const wxString& GetFileName() const { return m_fileName; }

private:
    wxArrayString m_words;
    wxString m_fileName;
    wxString m_loadProblem;
    bool m_fileProtected = false;
};

class HunspellInterface : public wxSpellCheckEngineInterface
{
public:
    explicit HunspellInterface(wxSpellCheckUserInterface* ui = nullptr);
    // Saves a personal word list that changed during the run.
    ~HunspellInterface() override;

    wxString GetEngineName() override { return wxS("MySpell"); }
    // Loads the affix and dictionary files; false when the library could not be started or the files were
    // refused (GetStartProblem says why).
    bool StartEngine() override;
    // Why the files cannot be given to the library (too large, no affix file, a word count that the file
    // cannot hold, binary data), as the message for the user; empty when they can. Without affixRequired a
    // missing affix file is allowed (a word list installed on its own); one that is there is still checked.
    static wxString CheckDictionaryFiles(const wxString& affixPath, const wxString& dictionaryPath,
                                         bool affixRequired = true);
    const wxString& GetStartProblem() const { return m_startProblem; }
    bool StopEngine() override;
    bool LoadOptionSettings() override;
    void BeginOptionBatch() override { m_batch = true; }
    void EndOptionBatch() override;
    bool IsOptionBatchOpen() override { return m_batch; }
    bool ApplyOption(SpellCheckOption& option) override;
    bool IsWordKnown(const wxString& word) override;
    wxString CheckText(const wxString& text) override;
    wxArrayString SuggestWords(const wxString& word) override;
    bool AddPersonalWord(const wxString& word) override;
    bool RemovePersonalWord(const wxString& word) override;
    bool ClearPersonalWords() override;
    wxArrayString GetPersonalWords() override { return m_personalWords.GetWords(); }
    bool IsEngineReady() override { return m_checker != nullptr; }

    // Whether the character separates words in a plain text (the apostrophes do not: they are trimmed
    // from the ends of a word).
    static bool IsWordDelimiter(wxUniChar character);
    // Whether a character is one of the apostrophes trimmed from the ends of a word.
    static bool IsApostrophe(wxUniChar character);

    PersonalWordList& GetPersonalWordList() { return m_personalWords; }
    const wxString& GetAffixPath() const { return m_affixPath; }
    const wxString& GetDictionaryPath() const { return m_dictionaryPath; }

protected:
    // The dictionary's encoding, ISO-8859-1 when it names none; words go through it both ways.
    wxString DictionaryEncoding() const;

    std::unique_ptr<Hunspell> m_checker;
    wxString m_affixPath;
    wxString m_dictionaryPath;
    PersonalWordList m_personalWords;
    wxString m_startProblem;
    bool m_batch = false;
};
