#pragma once

// The main frame's "Control Panel": the configuration of the current project with its cover, the
// Compile, Check and Launch buttons, and on its second page the book files earlier builds left.
// It follows the current project by itself, in idle time.

#include "build/panel/qbBookFileList.h"

#include <wx/panel.h>

class qbProject;
class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxComboBox;
class wxListCtrl;
class wxListEvent;
class wxScrolledWindow;
class cdCoverDesign;

class qbBookControlPanel : public wxPanel
{
public:
    enum
    {
        ID_COVER = 26851,
        ID_CONFIGURATION = 26852,
        ID_COMPILE = 26853,
        ID_CHECK = 26854,
        ID_LAUNCH = 26855,
        ID_NOTEBOOK = 26856,
        ID_BUILD_PAGE = 26857,
        ID_FILES_PAGE = 26858,
        ID_FILE_LIST = 26859,
        ID_PREVIEW_FILE = 26860,
        ID_FOLDER_LOCATION = 26861,
        ID_EDIT_CONFIGURATION = 26862,
        ID_EXAMINE = 26863
    };
    // ShowProject's reason when the caller draws the cover itself.
    static const int kCoverDrawnByCaller = 3;

    qbBookControlPanel();
    qbBookControlPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // The project's configurations in the choice, its current one chosen and (unless the reason
    // says the caller does it) its cover drawn. The file list is left as it is.
    bool ShowProject(qbProject* project, int reason);
    // The configuration of that index (0 when there is no such one) becomes the project's current.
    void SelectConfiguration(qbProject* project, int index, bool selectInChoice, bool refreshCover);
    // Every book file that exists for any configuration of the project; none without a project.
    bool RefreshFileList(qbProject* project);
    bool FillConfigurations(qbProject* project);
    void ShowCoverDesign(qbProject& project, cdCoverDesign* design);

    const qbBookFileListDataArray& GetRows() const { return m_rows; }
    wxComboBox* GetConfigurationChoice() const { return m_configurationChoice; }
    wxListCtrl* GetFileList() const { return m_fileList; }
    wxAuiNotebook* GetNotebook() const { return m_notebook; }
    const wxString& GetProjectPath() const { return m_projectPath; }

    static bool ShowToolTips();
    // The keyboard goes to the shown page's first control: the configuration choice, or the list.
    void SetFocus() override;

private:
    void CreateControls();
    qbProject* CurrentProject() const;
    // The path of the selected row's file; empty without one.
    wxString SelectedFilePath() const;
    int SelectedRow() const;
    // Whether the choice lists the project's configurations as they are, its current one chosen.
    bool ShowsConfigurationsOf(qbProject& project) const;

    void OnIdle(wxIdleEvent& event);
    void OnConfigurationSelected(wxCommandEvent& event);
    void OnEditConfiguration(wxCommandEvent& event);
    void OnCoverClicked(wxCommandEvent& event);
    void OnCompile(wxCommandEvent& event);
    void OnCheck(wxCommandEvent& event);
    void OnLaunch(wxCommandEvent& event);
    void OnFolderLocation(wxCommandEvent& event);
    void OnPreviewFile(wxCommandEvent& event);
    void OnFileActivated(wxListEvent& event);
    void OnExamine(wxCommandEvent& event);
    void OnSortColumn(wxListEvent& event);
    void OnAllowNotebookDnD(wxAuiNotebookEvent& event);
    void OnUpdateProjectChoice(wxUpdateUIEvent& event);
    void OnUpdateConfigurationButton(wxUpdateUIEvent& event);
    void OnUpdateCheck(wxUpdateUIEvent& event);
    void OnUpdateRowButton(wxUpdateUIEvent& event);
    void OnUpdateExamine(wxUpdateUIEvent& event);

    wxAuiNotebook* m_notebook = nullptr;
    wxScrolledWindow* m_buildPage = nullptr;
    wxWindow* m_coverViewer = nullptr;
    wxComboBox* m_configurationChoice = nullptr;
    wxPanel* m_filesPage = nullptr;
    wxListCtrl* m_fileList = nullptr;
    wxString m_projectPath;
    bool m_updating = false;
    qbBookFileListDataArray m_rows;

    wxDECLARE_DYNAMIC_CLASS(qbBookControlPanel);
    wxDECLARE_EVENT_TABLE();
};
