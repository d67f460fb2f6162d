#pragma once

// The "Configurations" page of the project properties: the project's build configurations in a
// list, the options of the chosen one in a categorised property grid with the help of the chosen
// option and a search over option labels, and the commands that add, delete, rename, reorder,
// import and export configurations. It works on the list its host hands it (the host's working
// copy); the only thing it writes to disk is an exported "*.configs" file.

#include "ui/wxListSearchHelper.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/timer.h>

class qbBuildConfiguration;
class qbBuildConfigurations;
class qbProject;
class qbQuobeProjectData;
class wxBitmapButton;
class wxComboBox;
class wxListBox;
class wxPropertyEditorCtrl;
class wxPropertyEditorCtrlEvent;
class wxPropertyGridEvent;
class wxRadioButton;
class wxSearchCtrl;
class wxStaticText;
class wxTextCtrl;

class qbConfigurationPanelSearchHelper : public wxListSearchHelper
{
public:
    void FindMatches(wxWindow* target, const wxString& text) override;
    void ShowMatch(wxWindow* target, const wxString& item) override;
};

// What the new-configuration dialog asks for and answers.
class qbNewConfigurationData : public wxObject
{
public:
    qbNewConfigurationData() = default;
    qbNewConfigurationData(const qbNewConfigurationData& other) = default;
    qbNewConfigurationData& operator=(const qbNewConfigurationData& other) = default;
    void Copy(const qbNewConfigurationData& other) { *this = other; }

    wxString m_name;
    wxString m_description;
    // The existing configurations: the bases offered, and the names a new one may not take.
    wxArrayString m_configurationNames;
    // Formats and their presets.
    wxArrayString m_formatNames;
    wxString m_baseConfigurationName;
    wxString m_formatName;
    bool m_basedOnExisting = false;
    bool m_useFormatDefaults = true;
};

class qbNewConfigurationDialog : public wxDialog
{
public:
    enum
    {
        ID_USE_FORMAT = 10218,
        ID_BASED_ON = 10219,
        ID_FORMAT_CHOICE = 10220,
        ID_BASE_CHOICE = 10221
    };

    qbNewConfigurationDialog() = default;
    qbNewConfigurationDialog(const qbNewConfigurationData& data, wxWindow* parent, wxWindowID id = wxID_ANY,
                             const wxString& caption = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize,
                             long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    bool Create(const qbNewConfigurationData& data, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxString& caption = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);

    qbNewConfigurationData& GetData() { return m_data; }
    wxTextCtrl* GetNameCtrl() const { return m_nameCtrl; }
    wxComboBox* GetFormatChoice() const { return m_formatChoice; }
    wxComboBox* GetBaseChoice() const { return m_baseChoice; }
    wxRadioButton* GetBasedOnButton() const { return m_basedOnButton; }

private:
    void CreateControls();
    void OnOK(wxCommandEvent& event);

    qbNewConfigurationData m_data;
    wxTextCtrl* m_nameCtrl = nullptr;
    wxRadioButton* m_useFormatButton = nullptr;
    wxRadioButton* m_basedOnButton = nullptr;
    wxComboBox* m_formatChoice = nullptr;
    wxComboBox* m_baseChoice = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbNewConfigurationDialog);
    wxDECLARE_NO_COPY_CLASS(qbNewConfigurationDialog);
};

class qbConfigurationPanel : public wxPanel
{
public:
    enum
    {
        ID_LIST = 26801,
        ID_ADD = 26802,
        ID_DELETE = 26803,
        ID_RENAME = 26804,
        ID_PROPERTIES = 26805,
        ID_HELP_TEXT = 26806,
        ID_EXPORT = 26807,
        ID_IMPORT = 26808,
        ID_UP = 26809,
        ID_DOWN = 26810,
        ID_SEARCH = 26811,
        ID_PREVIOUS_RESULT = 26812,
        ID_NEXT_RESULT = 26813
    };

    qbConfigurationPanel();
    qbConfigurationPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    void SetConfigurations(qbProject* project, qbBuildConfigurations* configurations,
                           qbBuildConfiguration* select, const wxString& optionName);
    void RefreshList(qbBuildConfiguration* select);
    void SelectConfiguration(int index, bool focusSearch);
    void ShowConfiguration(qbBuildConfiguration* configuration, bool focusSearch);
    void RefreshConfiguration();
    void SelectOption(const wxString& label, bool focus);
    // Shows the option's help below the grid (cleared for an option without help).
    void ShowOptionHelp(const wxString& label);
    wxArrayString FindMatchingOptions(const wxString& query) const;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The commands, as the buttons run them.
    void AddConfiguration();
    void DeleteConfiguration();
    void RenameConfiguration();
    void MoveConfiguration(int direction);
    void ExportConfigurations();
    void ImportConfigurations();
    // What the commands do once their questions are answered. Export writes the configurations at
    // those positions, in list order; false (reported) when the file cannot be written.
    bool AddNewConfiguration(const qbNewConfigurationData& data);
    bool ExportConfigurations(const wxArrayInt& indices, const wxString& path);
    // Asks whether to merge when the file lacks one of the present names; false when the file
    // cannot be read (reported) or the question is cancelled.
    bool ImportConfigurations(const wxString& path);

    // The folder the file dialogs open in; the application sets its user templates folder.
    static void SetTemplatesFolder(const wxString& folder);
    static wxString GetTemplatesFolder();

    qbBuildConfiguration* GetCurrentConfiguration() const { return m_currentConfiguration; }
    qbBuildConfigurations* GetConfigurations() const { return m_configurations; }
    // The list position of the chosen configuration, -1 when none.
    int GetSelectedIndex() const;
    wxListBox* GetListBox() const { return m_listBox; }
    wxStaticText* GetDescriptionLabel() const { return m_descriptionLabel; }
    wxPropertyEditorCtrl* GetPropertyEditor() const { return m_propertyEditor; }
    wxTextCtrl* GetHelpCtrl() const { return m_helpCtrl; }
    wxSearchCtrl* GetSearchCtrl() const { return m_searchCtrl; }
    qbConfigurationPanelSearchHelper& GetSearchHelper() { return m_searchHelper; }

    bool IsProjectReadOnly() const;

private:
    void Init();
    void CreateControls();
    wxBitmapButton* MakeButton(wxWindowID id, const wxString& artId, const wxString& help);
    bool IsEditorReadOnly() const;
    const qbQuobeProjectData* GetWorkingData() const;
    void ClampProjectConfigurationIndex();
    void Message(const wxString& text, const wxString& caption) const;

    void OnGridSelected(wxPropertyGridEvent& event);
    void OnPropertyChanged(wxPropertyEditorCtrlEvent& event);
    void OnListSelected(wxCommandEvent& event);
    void OnSearchText(wxCommandEvent& event);
    void OnSearchEnter(wxCommandEvent& event);
    void OnUpdateButton(wxUpdateUIEvent& event);

    wxListBox* m_listBox = nullptr;
    wxStaticText* m_descriptionLabel = nullptr;
    wxPropertyEditorCtrl* m_propertyEditor = nullptr;
    wxTextCtrl* m_helpCtrl = nullptr;
    wxSearchCtrl* m_searchCtrl = nullptr;
    qbBuildConfiguration* m_currentConfiguration = nullptr;
    qbBuildConfigurations* m_configurations = nullptr;
    qbProject* m_project = nullptr;
    wxString m_pendingOptionName;
    qbConfigurationPanelSearchHelper m_searchHelper;
    // Typing searches once the keys pause; see OnSearchText.
    wxTimer m_searchTimer;

    wxDECLARE_DYNAMIC_CLASS(qbConfigurationPanel);
    wxDECLARE_NO_COPY_CLASS(qbConfigurationPanel);
};
