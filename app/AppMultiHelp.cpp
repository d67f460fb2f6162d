// The application's side of the help palette: its handlers, where their indexes live, and what
// running a command, editing a shortcut or showing a manual page means in this program.

#include "app/MainFrameAccess.h"
#include "app/qbQuobeApp.h"
#include "mainframe/qbMainFrame.h"
#include "tools/help/HtmlHelpWords.h"
#include "tools/help/MultiHelpHandlers.h"
#include "tools/help/MultiHelpPanel.h"
#include "foundation/DisplayScaling.h"
#include "ui/wxHtmlTipDialog.h"

#include <wx/config.h>

#include <cstdlib>
#include <ctime>

namespace
{

void RunPaletteCommand(int commandId, wxWindow*)
{
    // Queued: the command may open a modal dialog, which must not run inside the palette's own
    // list or link handler.
    wxWindow* frame = GetMainFrame();
    // Without a main frame the command goes to the application's top window; with neither it is
    // dropped silently.
    if (!frame)
        frame = wxTheApp->GetTopWindow();
    if (!frame)
        return;
    auto* event = new wxCommandEvent(wxEVT_MENU, commandId);
    event->SetEventObject(frame);
    // wxQueueEvent takes ownership of the event, which is why it is made with new and not deleted
    // here. The handler sees it on a later turn of the event loop, after this function has
    // returned.
    wxQueueEvent(frame->GetEventHandler(), event);
}

void EditPaletteShortcut(wxShortcut& shortcut, wxWindow* window)
{
    qbQuobeApp* app = qbGetQuobeApp();
    // Only a true result from the editor leads to ApplyShortcutChanges, which saves the table and
    // rebuilds the accelerators. That method returns at once when the manager is not marked
    // modified.
    if (app && app->GetShortcutManager().EditShortcut(shortcut, window))
        app->ApplyShortcutChanges();
}

void ShowPalettePage(const wxString& page, wxWindow* window)
{
    if (qbQuobeApp* app = qbGetQuobeApp())
        app->ShowHelp(page, window);
}

bool PaletteBookshelfShown()
{
    qbMainFrame* frame = GetMainFrame();
    return frame && frame->IsBookshelfShown();
}

bool PaletteToolTips()
{
    qbQuobeApp* app = qbGetQuobeApp();
    // With no application object the answer is yes, the same default SetControlHelpAndTip uses.
    return !app || app->ShowToolTips();
}

} // namespace

// Connects the palette's callbacks to this program first, then adds the handlers, and reads the
// stored options last, so that LoadOptions runs with the handlers already in place.
void qbQuobeApp::SetUpMultiHelp()
{
    qbMultiHelpActions& actions = qbMultiHelpActions::Get();
    actions.runCommand = &RunPaletteCommand;
    actions.editShortcut = &EditPaletteShortcut;
    actions.showPage = &ShowPalettePage;
    actions.isBookshelfShown = &PaletteBookshelfShown;
    // The lambda holds this, so it must not be called once the application object is gone.
    actions.helpLanguage = [this] { return GetLanguageCode(); };
    // A borrowed pointer: m_helpLanguages keeps ownership. The standard languages are added to the
    // same object at the end of this method, so the palette sees them without being told again.
    actions.languages = m_helpLanguages.get();
    qbMultiHelpPanel::sm_showToolTips = &PaletteToolTips;

    m_multiHelp->AddHandler(new qbMultiHelpCommandHandler);
    m_multiHelp->AddHandler(new qbMultiHelpConfigurationHandler);
    auto* manuals = new qbMultiHelpManualHandler(GetUserDataFolder());
    wxArrayInt demoted;
    demoted.Add(1001);
    // The handler finds each manual through this callback, which looks the name up under the
    // program folder and can report the language through the pointer.
    manuals->InitManuals([this](const wxString& name,
                                wxString* language) { return GetLocalisedPath(GetAppDir(), name, language); },
                         demoted);
    m_multiHelp->AddHandler(manuals);
    // No handler has its categories yet: these change nothing, and the handlers' defaults (commands
    // and options off) apply until the user stores other choices.
    m_multiHelp->SetCategoryEnabled(wxT("Commands"), false);
    m_multiHelp->SetCategoryEnabled(wxT("Configurations"), false);
    // The path and the configuration object come before LoadOptions, which takes no arguments and
    // has to find both already set.
    m_multiHelp->SetConfigPath(wxT("/MultiHelp"));
    m_multiHelp->SetConfig(GetConfig());
    m_multiHelp->LoadOptions();
    m_helpLanguages->AddStandardLanguages(GetAppDir());
}

wxWindow* qbQuobeApp::CreateMultiHelpPanel(wxWindow* parent, int id)
{
    // At (-100, -100) and 100 by 100 in size the panel ends at the parent's origin, so none of it
    // shows until it is given its real place.
    auto* panel = new qbMultiHelpPanel(parent, id, wxPoint(-100, -100), wxSize(100, 100),
                                       wxBORDER_NONE | wxTAB_TRAVERSAL);
    // The manager is set before the transfer so that the panel has it when it fills its controls.
    panel->SetManager(m_multiHelp.get());
    panel->TransferDataToWindow();
    return panel;
}

void qbQuobeApp::SetUpTips()
{
    // The seed is the time in whole seconds, so two starts within one second get the same random
    // sequence.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // The number 3 identifies this collection; ShowTips looks it up by that number to store its
    // enabled state.
    wxHtmlTipFile technical(3, GetLocalisedPath(GetAppDir(), wxT("tips.htb"), nullptr));
    technical.m_label = _("Technical tips");
    if (wxConfigBase* config = GetConfig())
        technical.m_enabled = config->ReadBool(wxT("General/ShowTechTipOnStartUp"), true);
    // A book that cannot be scanned or holds no tips is not added, so FindFile(3) may later find
    // nothing.
    if (technical.ScanArchive() && technical.m_tipCount > 0)
        m_tips->AddFile(technical);
    // The other collections open with a page about themselves, which is no tip.
    const struct
    {
        int id;
        const wxChar* book;
        wxString label;
    } collections[] = {{1, wxT("recipes.htb"), _("Writing recipes")}, {2, wxT("wisdom.htb"), _("Wit and wisdom")}};
    for (const auto& collection : collections) {
        wxHtmlTipFile tips(collection.id, GetLocalisedPath(GetAppDir(), collection.book, nullptr));
        tips.m_label = collection.label;
        // Excluded before the scan, so that the page is already known when the tips are collected
        // and counted.
        tips.m_excludedPages.Add(wxT("intro.htm"));
        if (tips.ScanArchive() && tips.m_tipCount > 0)
            m_tips->AddFile(tips);
    }
}

void qbQuobeApp::ShowTips(wxWindow* parent, bool atStartup)
{
    wxConfigBase* config = GetConfig();
    const bool onAtStartup = config && config->ReadBool(wxT("General/ShowTipOnStartUp"), false);
    // The stored setting matters only at start-up; a call with atStartup false shows the dialog
    // whatever it says. Without a configuration the setting counts as off.
    if ((atStartup && !onAtStartup) || m_tips->GetCount() == 0)
        return;
    wxHtmlTipDialog dialog(m_tips.get(), parent, qbID_TIP_DIALOG, _("Tip"), wxDefaultPosition,
                           wxSize(ScaleForDPI(600), ScaleForDPI(460)));
    dialog.m_showAtStartup = onAtStartup;
    dialog.ShowModal();
    if (config) {
        if (dialog.m_showAtStartup != onAtStartup)
            config->Write(wxT("General/ShowTipOnStartUp"), dialog.m_showAtStartup);
        // The dialog works on the shared tip collection, so the flag is read back from there after
        // it closes.
        if (const wxHtmlTipFile* technical = m_tips->FindFile(3))
            config->Write(wxT("General/ShowTechTipOnStartUp"), technical->m_enabled);
    }
}
