#pragma once

// Two-stroke keys: after the prefix key (Ctrl and the full stop unless the user chose another)
// this small window opens and the next key typed in it runs the command whose secondary key it
// is. It also lists the user's favourite shortcuts, each run by a double-click, and offers the
// full shortcut editor.

#include <wx/dialog.h>
#include <wx/htmllbox.h>

class wxShortcutManager;

// The favourites as HTML rows: name, keys, the symbol a symbol shortcut types, and optionally
// the description.
class wxShortcutFavouritesListBox : public wxHtmlListBox
{
public:
    wxShortcutFavouritesListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                                const wxSize& size = wxDefaultSize, long style = 0);

    void SetShortcutManager(wxShortcutManager* manager) { m_manager = manager; }
    // Only favourites of exactly this category; empty for all.
    void SetCategoryFilter(const wxString& category) { m_categoryFilter = category; }
    void UpdateFavourites();
    // -1 when no row is selected.
    int GetSelectedCommand() const;
    int GetRowCommand(size_t row) const { return row < m_commandIds.size() ? m_commandIds[row] : -1; }
    size_t GetRowCount() const { return m_rows.size(); }
    wxString GetRowHtml(size_t row) const { return OnGetItem(row); }

    // Descriptions are shown only while the favourites palette's option is on.
    static bool DescribeFavourites;

protected:
    wxString OnGetItem(size_t row) const override;

private:
    wxString MakeRow(const wxString& name, const wxString& primary, const wxString& secondary,
                     int commandId) const;

    wxShortcutManager* m_manager = nullptr;
    wxArrayInt m_commandIds;
    wxArrayString m_rows;
    wxString m_categoryFilter;
};

class wxSecondaryShortcutWindow : public wxDialog
{
public:
    wxSecondaryShortcutWindow() { Init(); }
    wxSecondaryShortcutWindow(wxWindow* parent, wxWindowID id, const wxString& title,
                              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                              long style = wxDEFAULT_DIALOG_STYLE)
    {
        Init();
        Create(parent, id, title, pos, size, style);
    }

    void Init();
    virtual bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                        long style = wxDEFAULT_DIALOG_STYLE);
    bool TransferDataToWindow() override;

    // Set before Create.
    void SetShortcutManager(wxShortcutManager* manager) { m_manager = manager; }
    wxShortcutManager* GetShortcutManager() const { return m_manager; }
    void SetShowFavourites(bool show) { m_showFavourites = show; }
    bool GetShowFavourites() const { return m_showFavourites; }
    wxShortcutFavouritesListBox* GetFavouritesList() const { return m_favouritesList; }
    // The command to run once the window has closed; 0 for none.
    int GetChosenCommand() const { return m_chosenCommand; }
    void SetChosenCommand(int commandId) { m_chosenCommand = commandId; }

protected:
    void OnCommand(wxCommandEvent& event);
    void OnEditShortcuts(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);

    wxShortcutManager* m_manager;
    wxShortcutFavouritesListBox* m_favouritesList;
    bool m_showFavourites;
    int m_chosenCommand;

private:
    wxDECLARE_DYNAMIC_CLASS(wxSecondaryShortcutWindow);
    wxDECLARE_EVENT_TABLE();
};
