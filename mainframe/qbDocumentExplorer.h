#pragma once

// The organizer's Explorer page: a tree of the computer's folders showing the program's files, and
// the folders visited lately. From it a file opens, joins the favourites or is deleted. The tree
// is first filled when the page is first shown, so that making the main window reads no folders.

#include <wx/defs.h>
#include <wx/dirctrl.h>
#include <wx/panel.h>

class wxComboBox;
class wxConfigBase;
class wxTreeEvent;
class qbDocumentOrganizer;

class qbDirCtrl : public wxGenericDirCtrl
{
public:
    qbDirCtrl() = default;
    qbDirCtrl(wxWindow* parent, wxWindowID id, const wxString& dir, const wxPoint& pos, const wxSize& size, long style,
              const wxString& filter, int defaultFilter, const wxString& name);

    // While set, the tree is not expanded by itself.
    static void SuppressRootExpansion(bool suppress) { sm_suppressRootExpansion = suppress; }
    void ExpandRoot() override;

private:
    static bool sm_suppressRootExpansion;
};

enum
{
    qbID_EXPLORER_TREE = 8901,
    qbID_EXPLORER_FOLDERS = 8902,
    qbID_EXPLORER_OPEN = 8903,
    qbID_EXPLORER_ADD = 8904,
    qbID_EXPLORER_DELETE = 8905,
};

class qbDocumentExplorer : public wxPanel
{
public:
    qbDocumentExplorer() { Init(); }
    qbDocumentExplorer(qbDocumentOrganizer* organizer, wxWindow* parent, wxWindowID id,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = wxTAB_TRAVERSAL);

    void Init();
    bool Create(qbDocumentOrganizer* organizer, wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    // Where the visited folders are kept; nothing is written without one.
    void SetConfig(wxConfigBase* config) { m_config = config; }

    // A folder not visited before joins the list; an empty one does not.
    void AddFolder(const wxString& path);
    // Selects the current folder in the tree, filling the tree the first time.
    void ShowCurrentFolder();
    void ClearFolders();
    bool LoadSettings(wxConfigBase& config);
    bool SaveSettings(wxConfigBase& config);

    // The folder's label in the list: "Novel (/home/ann/Books)".
    static wxString MakeFolderLabel(const wxString& path);
    // The file selected in the tree; empty for a folder or nothing.
    wxString GetSelectedFile() const;

    qbDirCtrl* GetTree() const { return m_tree; }
    wxComboBox* GetFoldersCtrl() const { return m_folders; }
    const wxArrayString& GetVisitedFolders() const { return m_visited; }
    const wxString& GetCurrentFolder() const { return m_currentFolder; }
    // Asks, then deletes the selected file from the disk and the favourites.
    void DeleteSelectedFile();
    // Goes to the folder typed in the list's field, when it exists.
    void GoToTypedFolder();

private:
    void OnTreeSelChanged(wxTreeEvent& event);
    void OnTreeItemActivated(wxTreeEvent& event);
    void OnFolderSelected(wxCommandEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OpenSelectedFile();
    void Store();

    qbDirCtrl* m_tree;
    wxComboBox* m_folders;
    qbDocumentOrganizer* m_organizer;
    wxArrayString m_visited;
    wxString m_currentFolder;
    bool m_busy;
    wxString m_pendingText;
    wxConfigBase* m_config;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbDocumentExplorer);
};
