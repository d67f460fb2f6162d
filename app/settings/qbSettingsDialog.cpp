/*
 * Runs the preferences dialog, whose pages work on the program's live settings while copies taken
 * at the start stand ready to undo them. Show is the usual way in: it builds the dialog, picks a
 * page, runs it modally and, on OK, passes the settings to CommitSettings, which updates the
 * running program and then writes the store. Values move through the two transfer methods, which
 * hand the call to each page in turn. Switching a profile commits with the dialog still open, so
 * it also renews the undo copies. The open dialog and the page last shown are static and shared by
 * all calls.
 */
#include "app/settings/qbSettingsDialog.h"

#include "app/AppBuildMessageSettings.h"
#include "app/settings/qbAutoReplaceSettingsPage.h"
#include "app/settings/qbAdvancedSettingsPage.h"
#include "app/settings/qbCodeEditorSettingsPage.h"
#include "app/settings/qbImportSettingsPage.h"
#include "app/settings/qbPresetsAndMediaPages.h"
#include "app/settings/qbPrivacySettingsPage.h"
#include "app/settings/qbProfilesSettingsPage.h"
#include "app/settings/qbSettingsPages.h"
#include "app/settings/qbSettingsProfiles.h"
#include "app/settings/qbSpellingSettingsPage.h"
#include "app/settings/qbSymbolHighlightingPage.h"
#include "app/qbQuobeApp.h"
#include "framework/tsProjectManager.h"
#include "mainframe/qbBookErrorWindow.h"
#include "project/qbModule.h"
#include "tools/help/BookSettings.h"

#include <wx/bookctrl.h>
#include <wx/scrolwin.h>
#include <wx/config.h>
#include <wx/treebook.h>
#include <wx/utils.h>

wxIMPLEMENT_CLASS(qbSettingsDialog, wxScrollingPropertySheetDialog);

namespace {

// Gives the pages built this way one function type, which lets CreatePages keep them in a table of
// plain function pointers. The parent is the book, which destroys the page as its child window.
template <class Page> wxWindow* MakePage(wxWindow* parent, qbSettings& settings, wxConfigBase* config)
{
    return new Page(parent, settings, config);
}

// The writer's own manuals: every change there is saved at once, and Cancel does not undo it.
wxWindow* MakeBookSettingsPage(wxWindow* parent, qbSettings&, wxConfigBase*)
{
    return new qbBookSettings(parent, qbID_BOOK_SETTINGS, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxNO_BORDER);
}

// With the title bar, the buttons and a panel of the desktop, what a 768-pixel screen holds.
const int MaxPageHeight = 540;

} // namespace

qbSettingsDialog* qbSettingsDialog::s_openDialog = nullptr;
int qbSettingsDialog::s_lastPage = -1;

// The member initialisers take the undo copies before a page exists, so no page can have altered
// what Cancel returns to. The message colours need their own copy because they live in
// qbBookErrorSettings, not in qbSettings.
qbSettingsDialog::qbSettingsDialog(wxWindow* parent, qbSettings& settings, wxConfigBase* config)
    : m_settings(settings), m_snapshot(settings), m_messageColours(qbBookErrorSettings::Get().colours),
      m_config(config)
{
    wxBusyCursor busy;
    s_openDialog = this;
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    // Chosen before Create, which makes the book control: a later call would come too late to get
    // a tree of pages.
    SetSheetStyle(wxPROPSHEET_TREEBOOK);
    Create(parent, wxID_ANY, _("Quobe Preferences"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxS("dialog"));
    CreateButtons(wxOK | wxCANCEL | wxHELP);
    CreatePages();
    // The tallest pages scroll rather than make the dialog taller than a small screen.
    wxBookCtrlBase* book = GetBookCtrl();
    // Runs before LayoutDialog, which sizes the dialog from its pages. A scrolled page 700 pixels
    // high is cut to 540 and keeps its width; a page of another kind keeps its full height, as the
    // part cut off could not be reached.
    for (size_t i = 0; i < book->GetPageCount(); ++i) {
        wxWindow* page = book->GetPage(i);
        if (wxDynamicCast(page, wxScrolledWindow) && page->GetMinSize().y > MaxPageHeight)
            page->SetMinSize(wxSize(page->GetMinSize().x, MaxPageHeight));
    }
    LayoutDialog();
    SetMinSize(GetSize());
    Centre(wxBOTH);

    Bind(wxEVT_BUTTON, &qbSettingsDialog::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_BUTTON, &qbSettingsDialog::OnHelp, this, wxID_HELP);
    // Bound after the pages are in the book, so a selection change while they are made does not
    // overwrite the remembered page.
    GetBookCtrl()->Bind(wxEVT_TREEBOOK_PAGE_CHANGED, &qbSettingsDialog::OnPageChanged, this);
}

qbSettingsDialog::~qbSettingsDialog()
{
    if (s_openDialog == this)
        s_openDialog = nullptr;
}

// Fills the book, m_pageLabels and m_helpTopics side by side: entry i of each array belongs to
// page i. SelectPage and OnHelp rely on that index, so a page must be added to all three or left
// out of all three.
void qbSettingsDialog::CreatePages()
{
    wxBookCtrlBase* book = GetBookCtrl();
    book->SetSize(400, 200);
    const struct
    {
        const char* label;
        int helpTopic;
        wxWindow* (*make)(wxWindow*, qbSettings&, wxConfigBase*);
        bool speechOnly;
    } pages[] = {
        {wxTRANSLATE("General"), 1060, &MakePage<qbGeneralSettingsPage>, false},
        {wxTRANSLATE("Appearance"), 1061, &MakePage<qbGlobalAppearanceSettingsPage>, false},
        {wxTRANSLATE("Highlighting"), 1062, &MakePage<qbSymbolHighlightingPage>, false},
        {wxTRANSLATE("Projects"), 1064, &MakePage<qbScrapbookSettingsPage>, false},
        {wxTRANSLATE("Import"), 1065, &MakePage<qbImportSettingsPage>, false},
        {wxTRANSLATE("Help"), 1066, &MakeBookSettingsPage, false},
        {wxTRANSLATE("Spelling"), 1067, &MakePage<qbSpellingSettingsPage>, false},
        {wxTRANSLATE("Privacy"), 1070, &MakePage<qbPrivacySettingsPage>, false},
        {wxTRANSLATE("Helpers"), 1071, &MakePage<qbHelperCommandsPage>, false},
        {wxTRANSLATE("Media Types"), 1073, &MakePage<qbMediaTypesPage>, false},
        {wxTRANSLATE("Speech"), 1074, &MakePage<qbSpeechSettingsPage>, true},
        {wxTRANSLATE("MP3"), 1075, &MakePage<qbMP3SettingsPage>, true},
        {wxTRANSLATE("Code Editor"), 1077, &MakePage<qbCodeEditorSettingsPage>, false},
        {wxTRANSLATE("Find & Replace"), 1081, &MakePage<qbFindAndReplacePresetsSettingsPage>, false},
        {wxTRANSLATE("Auto-Replace"), 1082, &MakePage<qbAutoReplaceSettingsPage>, false},
    };
    // Read once: a dialog opened with speech off has no speech pages.
    const bool speech = m_settings.GetAdvancedSettingBool(wxS("Text to speech"));
    // The table's labels are marked for translation but not yet translated: the tab gets the
    // translated text and m_pageLabels the original, which lets callers name a page the same way
    // in each language.
    for (const auto& page : pages) {
        if (page.speechOnly && !speech)
            continue;
        book->AddPage(page.make(book, m_settings, m_config), wxGetTranslation(page.label));
        m_pageLabels.Add(page.label);
        m_helpTopics.Add(page.helpTopic);
    }
    book->AddPage(new qbProfilesSettingsPage(book, m_settings, m_config), _("Profiles"));
    m_pageLabels.Add(wxS("Profiles"));
    m_helpTopics.Add(1084);
    book->AddPage(new qbAdvancedSettingsPage(book, m_settings, m_config), _("Advanced"));
    m_pageLabels.Add(wxS("Advanced"));
    m_helpTopics.Add(1083);
}

bool qbSettingsDialog::TransferDataToWindow()
{
    wxBookCtrlBase* book = GetBookCtrl();
    for (size_t i = 0; i < book->GetPageCount(); ++i)
        book->GetPage(i)->TransferDataToWindow();
    return true;
}

// On OK the standard dialog handler calls this before it ends the modal loop, and returning true
// lets the dialog close. The edits are then in m_settings, ready for Show to commit.
bool qbSettingsDialog::TransferDataFromWindow()
{
    wxBookCtrlBase* book = GetBookCtrl();
    for (size_t i = 0; i < book->GetPageCount(); ++i)
        book->GetPage(i)->TransferDataFromWindow();
    return true;
}

bool qbSettingsDialog::SelectPage(const wxString& label)
{
    wxBookCtrlBase* book = GetBookCtrl();
    for (size_t i = 0; i < m_pageLabels.size(); ++i) {
        if (label.IsSameAs(m_pageLabels[i], false) || label.IsSameAs(book->GetPageText(i), false)) {
            book->SetSelection(i);
            return true;
        }
    }
    return false;
}

void qbSettingsDialog::OnCancel(wxCommandEvent&)
{
    m_settings = m_snapshot;
    qbBookErrorSettings::Get().colours = m_messageColours;
    EndModal(wxID_CANCEL);
}

void qbSettingsDialog::OnHelp(wxCommandEvent&)
{
    const int page = GetBookCtrl()->GetSelection();
    if (page >= 0 && static_cast<size_t>(page) < m_helpTopics.size())
        qbModule::ShowHelpTopic(wxString::Format(wxS("%d"), m_helpTopics[page]), this);
}

void qbSettingsDialog::OnPageChanged(wxBookCtrlEvent& event)
{
    s_lastPage = event.GetSelection();
    event.Skip();
}

bool qbSettingsDialog::SelectAdvancedSetting(const wxString& name)
{
    wxBookCtrlBase* book = GetBookCtrl();
    for (size_t i = 0; i < book->GetPageCount(); ++i) {
        if (auto* page = dynamic_cast<qbAdvancedSettingsPage*>(book->GetPage(i))) {
            book->SetSelection(i);
            if (!name.empty())
                page->SelectSetting(name);
            return true;
        }
    }
    return false;
}

// Returns true only when this call showed the dialog and it ended with OK. With a dialog already
// open the answer is false, the same as after Cancel.
bool qbSettingsDialog::Show(wxWindow* parent, qbSettings& settings, wxConfigBase* config,
                            const wxString& page, const wxString& advancedSetting)
{
    const bool advanced = page == wxS("Advanced");
    if (s_openDialog) {
        s_openDialog->Raise();
        if (advanced)
            s_openDialog->SelectAdvancedSetting(advancedSetting);
        else if (!page.empty())
            s_openDialog->SelectPage(page);
        return false;
    }
    qbSettingsDialog dialog(parent, settings, config);
    // Read before a page is selected, because a change of selection makes OnPageChanged overwrite
    // s_lastPage.
    const int lastPage = s_lastPage;
    if (advanced) {
        dialog.SelectAdvancedSetting(advancedSetting);
    } else if (page.empty() || !dialog.SelectPage(page)) {
        // Reached with no page named or with a name that no page has. The index is checked because
        // the number of pages varies: 17 with the speech pages, 15 without, so a remembered 16
        // could be past the end.
        if (lastPage >= 0 && static_cast<size_t>(lastPage) < dialog.GetBookCtrl()->GetPageCount())
            dialog.GetBookCtrl()->SetSelection(lastPage);
    }
    const bool confirmed = dialog.ShowModal() == wxID_OK;
    s_lastPage = dialog.GetBookCtrl()->GetSelection();
    // The highlighting page changed the live definitions step by step: they are kept however the
    // dialog closed, and put in force with the display style it may have changed on OK.
    if (qbQuobeApp* app = qbGetQuobeApp()) {
        qbSymbolHighlightingPage::StoreIfChanged(app->GetSymbolHighlights(), qbSettings::GetHighlightingFile());
        if (confirmed)
            app->ApplySymbolHighlights();
    }
    if (confirmed)
        CommitSettings(settings, config);
    return confirmed;
}

// Without a config the manager still gets its new auto-save timing; the rest, which ends in the
// store, is left out.
void qbSettingsDialog::CommitSettings(qbSettings& settings, wxConfigBase* config)
{
    // The running manager took its auto-save timing from the settings at start-up.
    if (tsProjectManager* manager = tsProjectManager::Get()) {
        manager->SetAutoSave(settings.m_autoSave);
        manager->SetAutoSaveInterval(settings.m_autoSaveInterval);
    }
    if (!config)
        return;
    // The message window keeps its own copy of what the pages may have changed, and hands it
    // back to the settings when they are stored.
    qbBookErrorSettings& messages = qbBookErrorSettings::Get();
    // The window's copy must be brought up to date before StoreMessageWindowSettings, or its old
    // values would go back over the new ones.
    messages.verbosity = settings.m_verbosity;
    messages.autoShowErrorWindow =
        config->ReadBool(wxS("General/AutoShowErrorWindow"), messages.autoShowErrorWindow);
    messages.NotifyChanged();
    StoreMessageWindowSettings(settings, *config);
    settings.Save(config, false);
    config->Flush();
}

void qbSettingsDialog::CommitEdits()
{
    TransferDataFromWindow();
    CommitSettings(m_settings, m_config);
    m_snapshot = m_settings;
    m_messageColours = qbBookErrorSettings::Get().colours;
}

bool qbSettingsDialog::SwitchProfile(const wxString& name, wxString& message)
{
    if (!m_config) {
        message = _("Sorry, there is no settings file to switch.");
        return false;
    }
    qbSettingsProfiles profiles(qbSettingsProfiles::GetProgramFolder());
    const wxString current = qbSettingsProfiles::GetCurrent(m_config);
    if (name == current) {
        message = wxString::Format(_("The profile \"%s\" is already in use."), name);
        return false;
    }
    // Read and checked before anything is kept, so a damaged profile leaves all as it was.
    qbSettingsProfiles::Profile profile;
    if (!profiles.Load(name, profile, message))
        return false;
    // The order matters: the edits must be in the config before Store saves it under the current
    // profile's name, and that must be done before PutEntries replaces the entries. If Store
    // fails, the switch stops there with the old profile still in use.
    CommitEdits();
    if (!profiles.Store(current, m_config, message))
        return false;
    const wxArrayString changed = qbSettingsProfiles::PutEntries(m_config, profile.entries);
    qbSettingsProfiles::SetCurrent(m_config, name);
    // The pages edit m_settings and not the config, so the new entries are loaded into it first.
    // The undo copies and the controls follow, and Cancel then returns to the new profile.
    m_settings.Load(m_config, true);
    ApplyMessageWindowSettings(m_settings, *m_config);
    qbBookErrorSettings::Get().NotifyChanged();
    CommitSettings(m_settings, m_config);
    m_snapshot = m_settings;
    m_messageColours = qbBookErrorSettings::Get().colours;
    TransferDataToWindow();

    wxString later;
    for (const wxString& path : changed) {
        if (qbSettingsProfiles::TakesEffectAtStart(path))
            later += (later.empty() ? wxString() : wxString(wxS(", "))) + path.AfterLast(wxS('/'));
    }
    if (later.empty()) {
        message = wxString::Format(_("Quobe now uses the profile \"%s\"; its settings have taken effect."), name);
    } else {
        message = wxString::Format(_("Quobe now uses the profile \"%s\". Its settings have taken effect, except "
                                     "these, which take effect when Quobe next starts: %s."),
                                   name, later);
    }
    return true;
}
