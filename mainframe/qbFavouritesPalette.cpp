/*
 * Lists the favourite commands on a palette page and runs the chosen one in the editor the palette
 * is attached to. A double-click and Enter both end in ApplyFavourite, which turns the row into a
 * command id, finds the enclosing editor palette and sends the command through its tools ribbon.
 * The rows come from the shortcut manager, and RefreshList reads them again after a change.
 */
#include "mainframe/qbFavouritesPalette.h"

#include "foundation/SystemColours.h"
#include "mainframe/qbEditorPalette.h"
#include "mainframe/qbEditorShortcuts.h"
#include "mainframe/qbPaletteRibbon.h"
#include "project/ProjectAppServices.h"
#include "tools/wxSecondaryShortcutWindow.h"
#include "tools/wxShortcutManager.h"

#include <wx/button.h>
#include <wx/sizer.h>

wxIMPLEMENT_CLASS(qbFavouritesPalettePanel, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(qbFavouritesPalettePanel, wxPanel)
    EVT_BUTTON(ID_EDIT_FAVOURITES, qbFavouritesPalettePanel::OnEditFavourites)
    EVT_LISTBOX_DCLICK(ID_FAVOURITES_LIST, qbFavouritesPalettePanel::OnApplyFavourite)
wxEND_EVENT_TABLE()
// clang-format on

qbFavouritesPalettePanel::qbFavouritesPalettePanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                   const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

bool qbFavouritesPalettePanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                      long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, wxT("panel")))
        return false;
    // A static member, so it applies to the list box class as a whole; it is set before the list
    // is created.
    wxShortcutFavouritesListBox::DescribeFavourites =
        qbProjectAppServices::Get().GetAdvancedSettingBool(wxT("Describe favourites"), false);
    m_list = new wxShortcutFavouritesListBox(this, ID_FAVOURITES_LIST, wxDefaultPosition, wxSize(50, 50),
                                             wxBORDER_THEME);
    auto* button = new wxButton(this, ID_EDIT_FAVOURITES, _("Edit Favourites"), wxDefaultPosition, wxDefaultSize,
                                0, wxDefaultValidator, wxT("button"));
    button->SetHelpText(_("Opens the shortcut editor, where you mark commands, styles and symbols as favourites."));
    const int margin = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, margin);
    sizer->Add(button, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, margin);
    SetSizer(sizer);
    // The manager has to be set before UpdateFavourites, which builds the rows from it.
    m_list->SetShortcutManager(wxShortcutManager::Get());
    m_list->UpdateFavourites();
    // Enter on a row runs it, as a double-click does: the palette works from the keyboard too.
    m_list->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
            if (m_list->GetSelection() != wxNOT_FOUND) {
                ApplyFavourite(m_list->GetSelection());
                // Leaving without Skip uses up the key, so Enter does not also reach a default
                // button. With no row selected it is passed on.
                return;
            }
        }
        event.Skip();
    });
    return true;
}

void qbFavouritesPalettePanel::RefreshList()
{
    // The list is missing when Create failed.
    if (!m_list)
        return;
    m_list->SetShortcutManager(wxShortcutManager::Get());
    m_list->UpdateFavourites();
}

bool qbFavouritesPalettePanel::ApplyFavourite(int row)
{
    // Negative rows, including the wxNOT_FOUND of an empty selection, are refused before the cast
    // to size_t.
    if (!m_list || row < 0 || static_cast<size_t>(row) >= m_list->GetRowCount())
        return false;
    const int command = m_list->GetRowCommand(static_cast<size_t>(row));
    // A row may exist without a command; -1 marks it.
    if (command == -1)
        return false;
    qbEditorPalette* palette = qbEditorPalette::FindEditorPalette(this);
    if (!palette || !palette->GetView())
        return false;
    if (qbToolRibbonBar* tools = palette->GetToolsPage())
        return tools->SendCommand(command, false);
    return false;
}

void qbFavouritesPalettePanel::OnApplyFavourite(wxCommandEvent& event)
{
    ApplyFavourite(event.GetSelection());
}

void qbFavouritesPalettePanel::OnEditFavourites(wxCommandEvent&)
{
    // Starts the editor at the selected favourite; without a list, -1 asks for the first row.
    ShowShortcutEditor(this, m_list ? m_list->GetSelectedCommand() : -1);
}
