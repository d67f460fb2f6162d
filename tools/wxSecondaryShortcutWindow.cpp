/*
 * Shows a small modal window whose accelerator table turns the next key press into a command id,
 * with a list box that draws favourite shortcuts as HTML. The opener sets the manager and the
 * favourites flag and then calls Create, which builds the controls; TransferDataToWindow fills the
 * list as the dialog is initialised. OnCommand does not run the command: it stores the id and ends
 * the modal loop, and the opener reads it through GetChosenCommand. The list box keeps its rows
 * and command ids in two arrays that share one index.
 */
#include "tools/wxSecondaryShortcutWindow.h"

#include "foundation/DisplayScaling.h"
#include "framework/FrameworkText.h"
#include "tools/wxShortcutEditorDialog.h"
#include "tools/wxShortcutManager.h"

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// One flag for all lists of this class. It is read while rows are built, so a change shows only
// after the next UpdateFavourites.
bool wxShortcutFavouritesListBox::DescribeFavourites = false;

namespace {

wxString HtmlColour(const wxColour& colour)
{
    return colour.GetAsString(wxC2S_HTML_SYNTAX);
}

} // namespace

wxShortcutFavouritesListBox::wxShortcutFavouritesListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                         const wxSize& size, long style)
    : wxHtmlListBox(parent, id, pos, size, style)
{
}

// The item count drops to 0 first so that the control asks for no rows while the arrays are
// refilled, and it is set again once both are complete.
void wxShortcutFavouritesListBox::UpdateFavourites()
{
    SetItemCount(0);
    if (!m_manager)
        return;
    m_commandIds.clear();
    m_rows.clear();
    wxArrayString names, primaryTexts, secondaryTexts;
    wxArrayInt commandIds;
    m_manager->GetFavourites(names, primaryTexts, secondaryTexts, commandIds, true, m_categoryFilter);
    if (!names.empty() && names.Last().empty())
        names.RemoveAt(names.size() - 1);
    for (size_t i = 0; i < names.size(); ++i) {
        // An entry without a name is left out of both arrays, which keeps row n and command id n
        // together.
        if (names[i].empty())
            continue;
        m_rows.Add(MakeRow(names[i], primaryTexts[i], secondaryTexts[i], commandIds[i]));
        m_commandIds.Add(commandIds[i]);
    }
    SetItemCount(m_rows.size());
    Refresh();
}

// Builds the whole HTML page for one row. With primary Ctrl+B, secondary B and a prefix shown as
// Ctrl+., the label for Bold becomes "Bold (Ctrl+B, or Ctrl+. B)".
wxString wxShortcutFavouritesListBox::MakeRow(const wxString& name, const wxString& primary,
                                              const wxString& secondary, int commandId) const
{
    wxString keys = primary;
    if (!secondary.empty()) {
        if (!keys.empty())
            keys += wxS(", ") + wxString(_("or")) + wxS(" ");
        keys += m_manager->GetKeyNames().GetShortcutText(m_manager->GetEditorShortcut().m_primary) +
                wxS(" ") + secondary;
    }
    wxString label = name;
    if (!keys.empty())
        label += wxS(" (") + keys + wxS(")");
    // Name and keys are escaped before the font tags are appended, since escaping afterwards would
    // turn those tags into visible text.
    label = EscapeHTML(label);

    wxString description;
    const int index = m_manager->GetShortcuts().FindCommand(commandId);
    if (index >= 0) {
        const wxShortcut& record = m_manager->GetShortcuts().Item(static_cast<size_t>(index));
        const wxString& value = record.m_stringValue;
        // The typed text is added only when the name does not already contain it: "Euro sign"
        // gains its symbol, while a name that ends in the symbol stays as it is.
        if (!value.empty() && value != record.m_name && !record.m_name.Contains(value)) {
            label += wxS(" (");
            if (!record.m_fontName.empty())
                label += wxS("<font face=\"") + record.m_fontName + wxS("\">") + value + wxS("</font> ") +
                         EscapeHTML(record.m_fontName);
            else
                label += value;
            label += wxS(")");
        }
        if (!record.m_description.empty() && DescribeFavourites)
            description = record.m_description;
    }

    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    // Averages the three channels to pick a readable grey for the description: a background of 32,
    // 32, 32 gives 32 and counts as dark, white gives 255 and does not.
    const bool dark = (window.Red() + window.Green() + window.Blue()) / 3 < 80;
    wxString html = wxS("<html><head><meta charset=\"UTF-8\"></head><body leftmargin=5 topmargin=5 "
                        "rightmargin=5 bottommargin=5><p>");
    html +=
        wxS("<font color=\"") + HtmlColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)) + wxS("\">");
    html += label;
    if (!description.empty())
        html += wxS("<br><font size=-1 color=\"") + wxString(dark ? wxS("#A0A0A0") : wxS("#606060")) +
                wxS("\">") + EscapeHTML(description) + wxS("</font>");
    html += wxS("</font></p></body></html>");
    return html;
}

int wxShortcutFavouritesListBox::GetSelectedCommand() const
{
    const int selection = GetSelection();
    if (selection < 0 || static_cast<size_t>(selection) >= m_commandIds.size())
        return -1;
    return m_commandIds[static_cast<size_t>(selection)];
}

// The control calls this when it needs a row's markup, so the work is done beforehand in
// UpdateFavourites and this is a plain lookup.
wxString wxShortcutFavouritesListBox::OnGetItem(size_t row) const
{
    return row < m_rows.size() ? m_rows[row] : wxString();
}

wxIMPLEMENT_DYNAMIC_CLASS(wxSecondaryShortcutWindow, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxSecondaryShortcutWindow, wxDialog)
    EVT_BUTTON(wxID_OK, wxSecondaryShortcutWindow::OnEditShortcuts)
    EVT_BUTTON(wxID_CANCEL, wxSecondaryShortcutWindow::OnClose)
    EVT_MENU(wxID_ANY, wxSecondaryShortcutWindow::OnCommand)
wxEND_EVENT_TABLE()
    // clang-format on

    void wxSecondaryShortcutWindow::Init()
{
    // Create reads the manager and the favourites flag, so both setters have to run between
    // default construction and Create. The long constructor calls Create straight after this
    // reset, with no manager and no list.
    m_manager = nullptr;
    m_favouritesList = nullptr;
    m_showFavourites = false;
    m_chosenCommand = 0;
}

bool wxSecondaryShortcutWindow::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                       const wxPoint& pos, const wxSize& size, long style)
{
    if (m_showFavourites)
        style |= wxRESIZE_BORDER;
    // The chosen key's command runs after the window has gone, in the window that had the
    // keyboard; it must not reach the frame while the window is still up.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, pos, size, style))
        return false;
    // A key found in this table reaches the window as a menu event carrying the command id, which
    // the wxID_ANY entry passes to OnCommand.
    if (m_manager)
        SetAcceleratorTable(m_manager->GetSecondaryAcceleratorTable());

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_STATIC, _("Type a secondary shortcut")), 0,
                wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, _("Edit Shortcuts")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("Close")), 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);

    if (m_showFavourites && m_manager) {
        wxArrayString names, primaryTexts, secondaryTexts;
        wxArrayInt commandIds;
        // This call only decides whether a list is worth creating; the rows are fetched again in
        // UpdateFavourites. When it returns false m_favouritesList stays null, so users of it must
        // check.
        if (m_manager->GetFavourites(names, primaryTexts, secondaryTexts, commandIds, true, wxString())) {
            column->Add(new wxStaticText(this, wxID_STATIC, _("Favourites:")), 0, wxLEFT | wxRIGHT | wxTOP,
                        5);
            m_favouritesList =
                new wxShortcutFavouritesListBox(this, wxID_ANY, wxDefaultPosition,
                                                wxSize(ScaleForDPI(280), ScaleForDPI(280)), wxBORDER_THEME);
            m_favouritesList->SetShortcutManager(m_manager);
            column->Add(m_favouritesList, 1, wxEXPAND | wxALL, 5);
        }
    }
    SetSizer(column);
    column->Fit(this);
    return true;
}

bool wxSecondaryShortcutWindow::TransferDataToWindow()
{
    if (m_favouritesList)
        m_favouritesList->UpdateFavourites();
    // Focus has to be on a control inside this window for its accelerator table to see the next
    // key.
    if (auto* edit = wxDynamicCast(FindWindow(wxID_OK), wxButton)) {
        edit->SetDefault();
        edit->SetFocus();
    }
    return wxDialog::TransferDataToWindow();
}

// Accepts any id. The wxID_CLOSE result sets this ending apart from wxID_OK after editing and
// wxID_CANCEL from the Close button.
void wxSecondaryShortcutWindow::OnCommand(wxCommandEvent& event)
{
    m_chosenCommand = event.GetId();
    EndModal(wxID_CLOSE);
}

// The editor runs modally on top of this window, which then ends with wxID_OK whether or not
// anything was changed.
void wxSecondaryShortcutWindow::OnEditShortcuts(wxCommandEvent&)
{
    // The opener applies what was changed once this window has closed.
    RunShortcutEditorDialog(this, m_manager);
    EndModal(wxID_OK);
}

void wxSecondaryShortcutWindow::OnClose(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}
