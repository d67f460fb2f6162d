/*
 * A settings page with one lasting choice, whether file histories are saved, and a tool that
 * clears histories on the spot. The lasting choice is bound to its setting and moves with the
 * page's data. The tool's two boxes are bound to nothing: they enable the button and tell
 * ClearTickedItems what to clear. Clearing covers the stored or settings copy as well as the live
 * objects that hold histories, such as the project manager, the organizer and open find dialogs.
 */
#include "app/settings/qbPrivacySettingsPage.h"

#include "app/settings/qbSettings.h"
#include "foundation/PathUtils.h"
#include "framework/tsProjectManager.h"
#include "mainframe/qbAdvancedFindDialog.h"
#include "mainframe/qbDocumentExplorer.h"
#include "mainframe/qbDocumentOrganizer.h"
#include "mainframe/qbOrganizerWindow.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

qbPrivacySettingsPage::qbPrivacySettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config)
    : qbSettingsPageBase(parent, settings, config)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    const int border = 5;
    const int flags = wxLEFT | wxRIGHT | wxTOP;
    AddHeading(top, _("Privacy"));
    auto* explanation = new wxStaticText(
        this, wxID_ANY, _("Clear this option if you do not wish a file history to be saved between sessions."));
    explanation->Wrap(ConvertDialogToPixels(wxSize(267, -1)).x);
    top->Add(explanation, 0, flags, border);
    wxCheckBox* save = AddCheck(this, _("&Save file history"), _("Clear to avoiding saving file history."));
    m_bindings.Check(save, m_settings.m_saveFileHistories);
    top->Add(save, 0, flags, border * 2);

    AddHeading(top, _("Clear items"));
    auto* choose = new wxStaticText(this, wxID_ANY, _("Choose the items to clear, and press Clear Now."));
    choose->Wrap(ConvertDialogToPixels(wxSize(300, -1)).x);
    top->Add(choose, 0, flags, border);
    // Kept as a member rather than bound, because its value is read when the button is updated or
    // pressed and is not a preference to store.
    m_clearFileHistory =
        AddCheck(this, _("Clear file &history"), _("Check to include file history in cleared items."));
    top->Add(m_clearFileHistory, 0, flags, border * 2);
    m_clearFindHistory = AddCheck(this, _("Clear fi&nd history"),
                                  _("Check to include find and replace history in cleared items."));
    top->Add(m_clearFindHistory, 0, flags, border * 2);
    auto* clear = new wxButton(this, wxID_ANY, _("Clear &Now"));
    SetHelp(clear, _("Click to clear the checked items."));
    clear->Bind(wxEVT_BUTTON, &qbPrivacySettingsPage::OnClearNow, this);
    clear->Bind(wxEVT_UPDATE_UI, &qbPrivacySettingsPage::OnUpdateClearNow, this);
    top->Add(clear, 0, wxALL, border * 2);
    GetSizer()->SetSizeHints(this);
}

// The two boxes are handled independently, and each live object is looked up first, so a part of
// the program that is not there is passed over and the rest is still cleared.
void qbPrivacySettingsPage::ClearTickedItems()
{
    if (m_clearFileHistory->GetValue()) {
        if (tsProjectManager* manager = tsProjectManager::Get())
            ClearFileHistory(manager->GetFileHistory());
        // The stored list goes too: with saving switched off it would come back at the next start.
        if (m_config)
            m_config->DeleteGroup(wxS("/ScrapbookFileHistory"));
        // The organizer's favourites and visited folders are file history too.
        if (qbDocumentOrganizer* favourites = qbDocumentOrganizer::Get()) {
            favourites->ClearFavourites();
            // The visited folders belong to the explorer, which is reached through the favourites'
            // parent window. The step applies only when that parent is an organizer window that
            // has an explorer.
            if (auto* organizer = wxDynamicCast(favourites->GetParent(), qbOrganizerWindow))
                if (qbDocumentExplorer* explorer = organizer->GetExplorer())
                    explorer->ClearFolders();
        }
    }
    if (m_clearFindHistory->GetValue()) {
        m_settings.m_findSettings.m_searchHistory.clear();
        m_settings.m_findSettings.m_replaceHistory.clear();
        // The settings hold one copy of the history, and find dialogs are told to clear theirs
        // too. The list of top-level windows includes hidden ones, so a find dialog that was
        // merely hidden is reached as well.
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* find = wxDynamicCast(window, qbAdvancedFindDialog))
                find->ClearHistory();
        }
    }
}

void qbPrivacySettingsPage::OnClearNow(wxCommandEvent&)
{
    wxBusyCursor busy;
    ClearTickedItems();
    wxMessageBoxEx(_("Clear operation completed."), _("Privacy Preferences"), wxOK | wxICON_INFORMATION,
                   wxGetTopLevelParent(this));
}

// Either tick is enough to enable the button, so a press normally has something to clear and
// OnClearNow makes no test of its own.
void qbPrivacySettingsPage::OnUpdateClearNow(wxUpdateUIEvent& event)
{
    event.Enable(m_clearFileHistory->GetValue() || m_clearFindHistory->GetValue());
}
