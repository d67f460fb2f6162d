#pragma once

// The organizer's Favourites page: the favourite project files as a list of name, date and folder,
// sortable by any column, from which a favourite opens, and to which files are added by a file
// dialog or by dropping them. Every change is written to the configuration at once, so that the
// commands that add a favourite while the page exists go through it and nothing is lost.

#include "mainframe/qbOrganizerFavourites.h"

#include <wx/dnd.h>
#include <wx/panel.h>

class wxComboBox;
class wxConfigBase;
class wxListCtrl;
class wxListEvent;
class wxMenu;

// The ids of the page's controls and of its menu.
enum
{
    qbID_ORGANIZER_CATEGORY = 8001,
    qbID_ORGANIZER_LIST = 8002,
    qbID_ORGANIZER_OPEN = 8003,
    qbID_ORGANIZER_ADD = 8006,
    qbID_ORGANIZER_MORE = 8007,
    qbID_ORGANIZER_REMOVE_FAVOURITE = 8050,
    qbID_ORGANIZER_CREATE_DESKTOP_SHORTCUT = 8051,
};

class qbDocumentOrganizer : public wxPanel
{
public:
    qbDocumentOrganizer() { Init(); }
    qbDocumentOrganizer(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~qbDocumentOrganizer() override;

    void Init();
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    // The page while it exists; null otherwise.
    static qbDocumentOrganizer* Get() { return sm_organizer; }

    // Where the favourites are kept; nothing is written without one.
    void SetConfig(wxConfigBase* config) { m_config = config; }

    void RefreshList();
    // A project goes first; a file that is not one of the program's is refused with a message. False
    // when nothing was added.
    bool AddFile(const wxString& path, bool refresh = true);
    // AddFile only while "General/AlwaysAddFileToFavourites" is on.
    bool AddFileAutomatically(const wxString& path, bool refresh = true);
    void RemoveFile(const wxString& path);
    bool ClearFavourites();

    // The first selected row, -1 for none.
    long GetSelectedIndex() const;
    wxString GetSelectedFilePath() const;
    static wxString GetFileFilter();

    bool LoadSettings(wxConfigBase& config);
    bool SaveSettings(wxConfigBase& config) const;

    const qbOrganizerFavourites& GetFavourites() const { return m_favourites; }
    wxListCtrl* GetListCtrl() const { return m_list; }
    int GetSortColumn() const { return m_sortColumn; }
    void SortByColumn(int column);
    // Removes the selected favourite after asking whether its file goes too.
    void RemoveSelectedFavourite();
    // A launcher on the user's desktop that opens the selected favourite with the program; an
    // existing one of that name is replaced only when the user agrees. False when none was made.
    bool CreateDesktopShortcut(const wxString& desktopFolder);

private:
    void OnItemActivated(wxListEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnMore(wxCommandEvent& event);
    void OnRemoveFavourite(wxCommandEvent& event);
    void OnCreateDesktopShortcut(wxCommandEvent& event);
    void OnUpdateNeedsSelection(wxUpdateUIEvent& event);
    void Store();
    static int wxCALLBACK CompareRows(wxIntPtr first, wxIntPtr second, wxIntPtr organizer);

    static qbDocumentOrganizer* sm_organizer;

    wxListCtrl* m_list;
    wxComboBox* m_category;
    qbOrganizerFavourites m_favourites;
    int m_sortColumn;
    wxMenu* m_popupMenu;
    wxConfigBase* m_config;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbDocumentOrganizer);
};

// Files dropped on the page: the first is added.
class qbOrganizerDropTarget : public wxFileDropTarget
{
public:
    explicit qbOrganizerDropTarget(qbDocumentOrganizer* organizer) : m_organizer(organizer) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

private:
    qbDocumentOrganizer* m_organizer;
};

// The row of three buttons under an organizer page's list: the first on the left, the other two on
// the right.
struct qbOrganizerButton
{
    int id;
    wxString label;
    wxString help;
};
class wxBoxSizer;
wxBoxSizer* MakeOrganizerButtonRow(wxWindow* page, int border, const qbOrganizerButton (&buttons)[3]);

// The wildcard of the program's file dialogs for its own files and the documents it imports.
wxString GetQuobeFileFilter();
