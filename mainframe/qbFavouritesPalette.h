#pragma once

// The Favourites page of the editor palette: the commands, styles and symbols marked as favourites
// in the shortcut tables; a double-click (or Enter) runs one in the attached editor, and a button
// opens the shortcut editor where favourites are chosen.

#include <wx/panel.h>

class wxShortcutFavouritesListBox;

class qbFavouritesPalettePanel : public wxPanel
{
public:
    enum
    {
        ID_EDIT_FAVOURITES = 1278,
        ID_FAVOURITES_LIST = 1547
    };

    qbFavouritesPalettePanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    void RefreshList();
    wxShortcutFavouritesListBox* GetList() const { return m_list; }

    // Runs the favourite of that row in the palette's attached view; false when there is no view or
    // no such row.
    bool ApplyFavourite(int row);

private:
    void OnApplyFavourite(wxCommandEvent& event);
    void OnEditFavourites(wxCommandEvent& event);

    wxShortcutFavouritesListBox* m_list = nullptr;

    wxDECLARE_CLASS(qbFavouritesPalettePanel);
    wxDECLARE_EVENT_TABLE();
};
