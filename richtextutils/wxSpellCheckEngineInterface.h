#pragma once

// The contract between a spelling engine and whatever asks the user about a misspelt word. The engine
// keeps the lists that live for the whole run (always replace, always ignore), its named options and the
// context of the word being asked about; the user interface answers with an action code.

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/hashmap.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <vector>

class wxSpellCheckEngineInterface;

// One named engine option, kept in the engine's table and saved in the configuration.
class SpellCheckOption
{
public:
    enum Kind
    {
        KindUnset = 0,
        KindText = 1,
        KindLong = 2,
        KindDouble = 3,
        KindBoolean = 4,
        KindOtherText = 5,
        KindFile = 6
    };

    SpellCheckOption() = default;
    explicit SpellCheckOption(const wxString& name) : m_name(name), m_label(name) {}
    SpellCheckOption(const wxString& name, const wxString& label) : m_name(name), m_label(label) {}
    SpellCheckOption(const wxString& name, const wxString& label, const wxString& value, int kind);
    SpellCheckOption(const wxString& name, const wxString& label, long value);
    SpellCheckOption(const wxString& name, const wxString& label, double value);
    SpellCheckOption(const wxString& name, const wxString& label, bool value);

    void SetOptionValue(const wxString& value, int kind);
    void SetOptionValue(long value);
    void SetOptionValue(double value);
    void SetOptionValue(bool value);

    // Each answers only for its own kind; otherwise the empty value.
    wxString GetStringValue() const;
    long GetLongValue() const;
    double GetDoubleValue() const;
    bool GetBoolValue() const;
    // The value as text: what comparisons of options use.
    wxString GetValueText() const;

    // A value offered for the option; an unset option takes the value's kind, others only their kind.
    void AddPossibleValue(const wxVariant& value);
    const std::vector<wxVariant>& GetPossibleValues() const { return m_possibleValues; }

    wxString GetName() const { return m_name; }
    const wxString& GetLabel() const { return m_label; }
    const wxString& GetDependency() const { return m_dependency; }
    void SetDependency(const wxString& dependency) { m_dependency = dependency; }
    const wxVariant& GetValue() const { return m_value; }
    int GetKind() const { return m_kind; }
    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }

private:
    wxString m_name;
    wxString m_label;
    std::vector<wxVariant> m_possibleValues;
    wxString m_dependency;
    wxVariant m_value;
    int m_kind = KindUnset;
    bool m_shown = true;
};

// The text around a misspelt word, trimmed to about fifty characters each side.
struct MisspellingContext
{
    wxString m_context;
    int m_offset = 0;
    int m_length = 0;
};

// The side that asks the user: gets a word, answers an action code and, for a replacement, the text.
class wxSpellCheckUserInterface
{
public:
    enum Action
    {
        ActionReplace = 1,
        ActionIgnore = 2,
        ActionReplaceAlways = 3,
        ActionIgnoreAlways = 4,
        ActionClose = 5
    };

    explicit wxSpellCheckUserInterface(wxSpellCheckEngineInterface* engine = nullptr) : m_engine(engine) {}
    virtual ~wxSpellCheckUserInterface() = default;

    virtual void SetQueriedWord(const wxString& word) { m_queriedWord = word; }
    virtual int PresentQuery(const wxString& word) = 0;

    wxString GetReplacement() const { return m_replacement; }
    wxString GetQueriedWord() const { return m_queriedWord; }
    // The word about which the interface asks (empty before the first question).
    wxString GetMisspelling() const { return m_queriedWord; }
    void SetReplacement(const wxString& replacement) { m_replacement = replacement; }
    wxSpellCheckEngineInterface* GetEngine() const { return m_engine; }
    void SetEngine(wxSpellCheckEngineInterface* engine) { m_engine = engine; }
    int GetLastAction() const { return m_lastAction; }
    void SetLastAction(int action) { m_lastAction = action; }

protected:
    wxSpellCheckEngineInterface* m_engine = nullptr;
    wxString m_queriedWord;
    wxString m_replacement;
    int m_lastAction = 0;
};

// A modal dialog that is a user interface: its buttons store the action and end the modal loop.
class wxSpellCheckDialogInterface : public wxDialog, public wxSpellCheckUserInterface
{
public:
    wxSpellCheckDialogInterface(wxWindow* parent, wxSpellCheckEngineInterface* engine);
    // Two-step creation: the derived dialog creates its window itself.
    explicit wxSpellCheckDialogInterface(wxSpellCheckEngineInterface* engine);

    int PresentQuery(const wxString& word) override;
};

WX_DECLARE_STRING_HASH_MAP(wxString, wxSpellCheckReplaceMap);

class wxSpellCheckEngineInterface
{
public:
    wxSpellCheckEngineInterface() = default;
    wxSpellCheckEngineInterface(const wxSpellCheckEngineInterface&) = delete;
    wxSpellCheckEngineInterface& operator=(const wxSpellCheckEngineInterface&) = delete;
    // Deletes the attached user interface.
    virtual ~wxSpellCheckEngineInterface();

    virtual wxString GetEngineName() = 0;
    virtual bool StartEngine() = 0;
    virtual bool StopEngine() = 0;
    virtual bool LoadOptionSettings() = 0;
    virtual void BeginOptionBatch() {}
    virtual void EndOptionBatch() {}
    virtual bool IsOptionBatchOpen() { return false; }
    virtual bool ApplyOption(SpellCheckOption& option) = 0;
    // False for a nameless option or one whose value equals the stored one's; otherwise stores a copy.
    virtual bool RegisterOption(const SpellCheckOption& option);
    virtual void ApplyAllOptions();
    virtual void OptionHook() {}
    // Under "/wxSpellChecker-<engine name>/<option name>" of the application's configuration.
    virtual void SaveOptionSettings();
    virtual bool IsWordKnown(const wxString& word) = 0;
    // The interactive check of a plain text: the text with the user's replacements.
    virtual wxString CheckText(const wxString& text) = 0;
    virtual wxArrayString SuggestWords(const wxString& word) = 0;
    virtual bool AddPersonalWord(const wxString& word) = 0;
    virtual bool RemovePersonalWord(const wxString& word) = 0;
    virtual bool ClearPersonalWords() = 0;
    virtual wxArrayString GetPersonalWords() = 0;
    // Asks the attached user interface: 1 (replace with its replacement), 2 (leave the word) or 5 (stop).
    virtual int AskUserForCorrection(const wxString& word);
    virtual void SetMisspellingContext(const wxString& text, int offset, int length);
    virtual bool IsEngineReady() { return true; }
    // Empties the always-replace table; the always-ignore list stays.
    virtual void ClearAlwaysReplace() { m_alwaysReplace.clear(); }
    virtual MisspellingContext GetMisspellingContext() { return m_context; }

    // Deletes the interface attached before and attaches this one (or none).
    void AttachUserInterface(wxSpellCheckUserInterface* ui);
    void SetUserInterface(wxSpellCheckUserInterface* ui) { AttachUserInterface(ui); }
    wxSpellCheckUserInterface* GetUserInterface() const { return m_userInterface; }
    const SpellCheckOption* FindOption(const wxString& name) const;

    wxSpellCheckReplaceMap& GetAlwaysReplace() { return m_alwaysReplace; }
    // Exact and case-sensitive; duplicates are possible.
    wxArrayString& GetAlwaysIgnore() { return m_alwaysIgnore; }
    bool IsAlwaysIgnored(const wxString& word) const { return m_alwaysIgnore.Index(word) != wxNOT_FOUND; }
    bool GetPersonalWordsModified() const { return m_personalWordsModified; }
    void SetPersonalWordsModified(bool modified) { m_personalWordsModified = modified; }

protected:
    wxSpellCheckReplaceMap m_alwaysReplace;
    wxArrayString m_alwaysIgnore;
    bool m_personalWordsModified = false;
    wxSpellCheckUserInterface* m_userInterface = nullptr;
    // Kept in registration order, so that saving and applying follow it.
    std::vector<SpellCheckOption> m_options;
    MisspellingContext m_context;
};
