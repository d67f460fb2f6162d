#pragma once

// Picking one file out of a folder while seeing it: a folder chooser and the folder's matching files
// at the top, a cover picture beside them and a preview of the chosen file below. The base knows
// folders, lists and buttons; a derived browser says which files it lists, what the preview and
// the cover show and what its import options are. The dialog only reads what it shows: the caller
// reads the chosen file and the other results back after OK.

#include "project/qbProjectImportOptions.h"

#include <wx/dialog.h>

class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxFileHistory;
class wxHtmlWindow;
class wxListBox;
class wxMenu;
class wxStaticBitmap;

class qbTemplateBrowserDialog : public wxDialog
{
public:
    // The menu ids of the recent files run from this one up, one per entry.
    enum
    {
        FirstRecentFileId = 11500,
        RecentFileIdCount = 51
    };

    qbTemplateBrowserDialog() = default;
    ~qbTemplateBrowserDialog() override;

    // The size given is not used: the dialog is made 800 by 600, scaled for the display.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // Set before Create, and not changed afterwards.
    void SetShowLocations(bool show) { m_showLocations = show; }
    void SetShowImportOptions(bool show) { m_showImportOptions = show; }
    void SetShowReadOnly(bool show) { m_showReadOnly = show; }
    void SetShowCover(bool show) { m_showCover = show; }

    void SetOpenReadOnly(bool readOnly) { m_openReadOnly = readOnly; }
    bool GetOpenReadOnly() const { return m_openReadOnly; }
    void SetCurrentFolder(const wxString& folder) { m_currentFolder = folder; }
    const wxString& GetCurrentFolder() const { return m_currentFolder; }
    void SetSelectedFile(const wxString& path) { m_selectedFile = path; }
    const wxString& GetSelectedFile() const { return m_selectedFile; }
    void SetTemplatesFolder(const wxString& folder) { m_templatesFolder = folder; }
    const wxString& GetTemplatesFolder() const { return m_templatesFolder; }
    void SetRecentFolders(const wxArrayString& folders) { m_recentFolders = folders; }
    const wxArrayString& GetRecentFolders() const { return m_recentFolders; }
    void SetRecentFiles(const wxFileHistory& history);
    void SetRecentFiles(const wxArrayString& files) { m_recentFiles = files; }
    const wxArrayString& GetRecentFiles() const { return m_recentFiles; }

    // The folder chooser from the recent folders, the current folder first when it is new to them.
    virtual void PopulateLocations();
    // The current folder's own files that match the file spec, sorted by full path.
    virtual void PopulateFiles();
    // Selects the selected file when it is in the current folder (its name compared without
    // regard to case), else the first file, and previews it.
    virtual void SelectCurrentFile();
    virtual bool UpdateCover() { return true; }
    virtual bool ShowImportOptions() { return true; }
    // The manual's page on the browser.
    virtual void ShowHelp();
    // Patterns separated by ";", such as "*.quobe;*.stylesheet".
    virtual wxString GetFileSpec() const = 0;
    // The filter of the file dialog of "Choose File".
    virtual wxString GetWildcard() const = 0;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The location menu as the menu button shows it; the caller owns it.
    wxMenu* CreateLocationMenu() const;
    // What the menu's items do: change the folder or file and fill the lists again.
    void GoToTemplateFolder();
    void ChooseRecentFile(int index);
    void ChooseFile(const wxString& path);
    void ChooseFolder(const wxString& folder);

    wxComboBox* GetFolderChooser() const { return m_folderChooser; }
    wxListBox* GetFileList() const { return m_fileList; }
    wxStaticBitmap* GetCoverCtrl() const { return m_cover; }
    wxHtmlWindow* GetPreviewCtrl() const { return m_preview; }
    wxButton* GetImportOptionsButton() const { return m_importOptionsButton; }
    wxCheckBox* GetReadOnlyCtrl() const { return m_readOnlyCtrl; }

protected:
    // What the preview shows of the file: a page of HTML. The file exists.
    virtual wxString DescribeFile(const wxString& path) = 0;
    // Shows the file in the preview, or an empty preview for none.
    void ShowPreview(const wxString& path);
    // The cover picture: an empty one for an invalid bitmap.
    void SetCoverBitmap(const wxBitmap& bitmap);
    wxString JoinFolder(const wxString& name) const;
    const wxString& GetPreviewedFile() const { return m_previewedFile; }

private:
    void CreateControls();
    void AddHelp(wxWindow* window, const wxString& help);
    void OnFolderChosen(wxCommandEvent& event);
    void OnFileClicked(wxCommandEvent& event);
    void OnFileDoubleClicked(wxCommandEvent& event);
    void OnLocationMenuButton(wxCommandEvent& event);
    void OnMenuChooseFolder(wxCommandEvent& event);
    void OnMenuChooseFile(wxCommandEvent& event);
    void OnMenuTemplateFolder(wxCommandEvent& event);
    void OnMenuRecentFile(wxCommandEvent& event);
    void OnImportOptions(wxCommandEvent& event);
    void RefillAll();

    bool m_showLocations = true;
    bool m_showImportOptions = true;
    bool m_showReadOnly = false;
    bool m_showCover = true;
    bool m_openReadOnly = false;
    bool m_updating = false;
    wxString m_currentFolder;
    wxString m_selectedFile;
    wxString m_templatesFolder;
    wxArrayString m_recentFolders;
    wxArrayString m_recentFiles;
    // The file the preview shows, empty for none.
    wxString m_previewedFile;

    wxComboBox* m_folderChooser = nullptr;
    wxListBox* m_fileList = nullptr;
    wxStaticBitmap* m_cover = nullptr;
    wxHtmlWindow* m_preview = nullptr;
    wxButton* m_importOptionsButton = nullptr;
    wxCheckBox* m_readOnlyCtrl = nullptr;

    wxDECLARE_ABSTRACT_CLASS(qbTemplateBrowserDialog);
};

// Project files, and optionally style sheet files: the preview tells the project's details and
// sections, the cover picture is its first cover design, and Import Options chooses which of its
// components to take over.
class qbProjectBrowserDialog : public qbTemplateBrowserDialog
{
public:
    qbProjectBrowserDialog() = default;

    void SetImportComponents(const qbProjectImportOptions& components) { m_components = components; }
    const qbProjectImportOptions& GetImportComponents() const { return m_components; }
    void SetIncludeStyleSheets(bool include) { m_includeStyleSheets = include; }
    bool GetIncludeStyleSheets() const { return m_includeStyleSheets; }

    // What every command that browses for a project gives the browser: the folders the user keeps,
    // the user's templates folder and the project manager's recent projects; then it is made as
    // "Browse" on the parent. Set the flags first.
    bool CreateForBrowsing(wxWindow* parent, wxWindowID id, const wxArrayString* savedFolders);

    bool UpdateCover() override;
    bool ShowImportOptions() override;
    wxString GetFileSpec() const override;
    wxString GetWildcard() const override;

protected:
    wxString DescribeFile(const wxString& path) override;

private:
    qbProjectImportOptions m_components;
    bool m_includeStyleSheets = false;
    // The cover of the project described last; invalid for none.
    wxBitmap m_coverBitmap;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbProjectBrowserDialog);
};
