#pragma once

// Phonetic alphabets described in small XML files, looked up by name and language, and the
// conversion of a phoneme string from one alphabet into another.

#include "speech/wxTTSLexicon.h"

#include <wx/object.h>

#include <vector>

class wxTTSAlphabetPhone : public wxObject
{
public:
    bool operator==(const wxTTSAlphabetPhone& other) const;

    wxString m_value;
    wxString m_description;
    wxString m_exampleWord;
    wxString m_examplePronunciation;
    wxString m_lang;
    // This phone's symbol in each other alphabet, by alphabet name.
    wxTTSLexiconAttributes m_equivalents;
};

class wxTTSAlphabet : public wxObject
{
public:
    bool Load(const wxString& path);
    bool Load(wxInputStream& stream);
    void AddPhone(const wxString& value, const wxString& description);
    bool operator==(const wxTTSAlphabet& other) const;

    wxString m_name;
    wxString m_abbreviation;
    wxString m_vendor;
    wxString m_description;
    wxString m_language;
    wxString m_supportsEquivalents;
    wxString m_phoneSeparator;
    wxString m_syllableSeparator;
    wxString m_wordSeparator;
    wxString m_noStress;
    wxString m_primaryStress;
    wxString m_secondaryStress;
    std::vector<wxTTSAlphabetPhone> m_phones;
};

class wxTTSAlphabets : public wxObject
{
public:
    bool LoadFolder(const wxString& folder);
    bool EnsureLoaded();
    int FindAlphabet(const wxString& name, const wxString& language) const;
    int FindAlphabetForLanguage(const wxString& name, const wxString& language) const;
    // Empty when an alphabet is missing or neither knows the other; characters left without a
    // conversion are added to unconverted.
    wxString ConvertPhonemes(const wxString& phonemes, const wxString& fromAlphabet, const wxString& toAlphabet,
                             const wxString& language, wxArrayString& unconverted) const;

    void SetFolder(const wxString& folder) { m_folder = folder; }
    const wxString& GetFolder() const { return m_folder; }
    bool IsLoaded() const { return m_loaded; }

    std::vector<wxTTSAlphabet> m_alphabets;

private:
    bool m_loaded = false;
    wxString m_folder;
};
