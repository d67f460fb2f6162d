#pragma once

// Names for characters: random forenames and surnames drawn from the name lists installed with
// the program, a title in front, a copy on the clipboard, and a list of candidate names kept in
// the configuration from one run to the next.

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/panel.h>

#include <functional>

class wxCheckBox;
class wxListBox;
class wxRadioButton;
class wxTextCtrl;

// The three name lists, read once, on first use, from the program's resources.
class qbNameGeneratorData : public wxObject
{
public:
    // Reads a resource by its name ("Resources/malenames.txt"); false when there is none.
    using TextLoader = std::function<bool(wxString& text, const wxString& name)>;

    void SetLoader(TextLoader loader) { m_loader = std::move(loader); }
    bool IsLoaded() const { return !m_maleNames.empty(); }
    // Each list the resources hold replaces its old contents; one they lack keeps them. False
    // without a loader.
    bool Load();
    // One name a line (LF, CR LF or CR), empty lines left out, each lower-cased and then given a
    // capital first letter; blanks stay.
    static void ReadNameList(const wxString& text, wxArrayString& names);

    // Loaded first when need be; empty when the list is.
    wxString GetRandomForename(bool male);
    wxString GetRandomSurname();

    const wxArrayString& GetMaleNames() const { return m_maleNames; }
    const wxArrayString& GetFemaleNames() const { return m_femaleNames; }
    const wxArrayString& GetSurnames() const { return m_surnames; }

private:
    static wxString PickFrom(const wxArrayString& names);

    TextLoader m_loader;
    wxArrayString m_maleNames;
    wxArrayString m_femaleNames;
    wxArrayString m_surnames;
};

class qbNameGeneratorWindow : public wxPanel
{
public:
    enum
    {
        ID_MALE = 11001,
        ID_FEMALE = 11002,
        ID_TITLE = 11003,
        ID_USE_FORENAME = 11004,
        ID_FORENAME = 11005,
        ID_USE_SURNAME = 11006,
        ID_SURNAME = 11007,
        ID_GENERATE = 11008,
        ID_COPY = 11009,
        ID_FORENAMES = 11010,
        ID_SURNAMES = 11011,
        ID_NAMES = 11012,
        ID_ADD = 11013,
        ID_DELETE = 11014,
        ID_CLEAR_ALL = 11015
    };
    static const int HelpId = 1280;

    qbNameGeneratorWindow(wxWindow* parent, wxWindowID id = wxID_ANY, bool showToolTips = true);

    void SetNameData(qbNameGeneratorData* data) { m_data = data; }
    qbNameGeneratorData* GetNameData() const { return m_data; }

    wxString GenerateForename(bool male);
    wxString GenerateSurname();
    // The title, forename and surname, one blank between those that are not empty.
    wxString GetFullName() const;
    // The candidates in "Names/UserNames", joined by "|".
    void LoadSavedNames();
    void SaveSavedNames() const;
    // What choosing a candidate does: one word is a forename, two a forename and a surname,
    // three or more a title, forename and surname.
    void ShowCandidate(const wxString& name);
    // Generate, after the data is prepared; false (and a message) when there are no surnames.
    bool Generate();

    wxListBox* GetCandidates() const { return m_names; }

private:
    void CreateControls(bool showToolTips);
    bool PrepareData();
    void ChooseFromList(bool forenames);
    void OnGenerate(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnForenames(wxCommandEvent& event);
    void OnSurnames(wxCommandEvent& event);
    void OnNameSelected(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnClearAll(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);

    qbNameGeneratorData* m_data = nullptr;
    wxRadioButton* m_male = nullptr;
    wxTextCtrl* m_title = nullptr;
    wxCheckBox* m_useForename = nullptr;
    wxTextCtrl* m_forename = nullptr;
    wxCheckBox* m_useSurname = nullptr;
    wxTextCtrl* m_surname = nullptr;
    wxListBox* m_names = nullptr;
};

class qbNameGeneratorDialog : public wxDialog
{
public:
    qbNameGeneratorDialog(wxWindow* parent, qbNameGeneratorData* data, bool showToolTips,
                          wxWindowID id = 10000, const wxString& caption = _("Name Generator"));

    qbNameGeneratorWindow* GetWindow() const { return m_window; }

private:
    qbNameGeneratorWindow* m_window = nullptr;

    wxDECLARE_CLASS(qbNameGeneratorDialog);
};
