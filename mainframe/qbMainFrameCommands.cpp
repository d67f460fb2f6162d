// The frame's command table: its own commands, the update rules that decide every item nothing
// earlier on the command road answered, and the commands whose subsystem the program does not have
// yet, each of which says so in one message.
#include "mainframe/qbMainFrame.h"
#include "build/qbBookBuilder.h"
#include "build/qbBookGeneration.h"
#include "foundation/AppFolders.h"
#include "project/ProjectBuildServices.h"
#include "ui/wxProgressNotifier.h"

#include "ui/wxCustomisableToolBar.h"

#include "build/cleanup/ApplyPresets.h"
#include "build/cleanup/FormattingCleanup.h"
#include "tools/printondemand/qbPrintOnDemandWizard.h"
#include "build/qbUpdateDocumentDialog.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbRichTextScrapView.h"
#include "documents/qbSpeechPalette.h"
#include "mainframe/qbAdvancedFindDialog.h"
#include "mainframe/qbEditorPalette.h"
#include "mainframe/qbToolsDB.h"
#include "mainframe/qbWordCountDialog.h"
#include "tools/wxTool.h"
#include "richtextutils/tsRichTextDocument.h"
#include "framework/tsContainerWindow.h"
#include "framework/tsDocument.h"
#include "framework/tsProject.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectNavigator.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"
#include "import/QuickConvert.h"
#include "mainframe/FrameHost.h"
#include "project/ProjectAppServices.h"
#include "richtextutils/ReadingAloud.h"
#include "richtextutils/wxRichTextAutoReplace.h"
#include "richtextutils/wxRichTextAutoReplaceEditorDialog2.h"
#include "speech/wxTTSCustomPronunciationDialog.h"
#include "speech/wxTextToSpeech.h"
#include "foundation/HelpTip.h"
#include "mainframe/qbAboutDialog.h"
#include "mainframe/qbBookErrorWindow.h"
#include "mainframe/qbEditorShortcuts.h"
#include "mainframe/qbLogWindow.h"
#include "mainframe/qbMenuBuilders.h"
#include "mainframe/qbOutputWindow.h"
#include "mainframe/qbSecondaryShortcutWindow.h"
#include "mainframe/qbStatusBar.h"
#include "mainframe/qbTopLevelToolBook.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "tools/qbBatchBuildDialog.h"
#include "tools/qbScriptDialog.h"
#include "ui/help/ToolTipWindows.h"
#include "tools/qbUUIDGeneratorDialog.h"
#include "ui/wxCountdownTimer.h"
#include "ui/wxTimerCtrl.h"

#include <wx/aui/auibook.h>
#include <wx/cshelp.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/srchctrl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <iterator>

namespace {

// What a command that has no subsystem behind it yet names in its message.
struct UnavailableCommand
{
    // Both ends belong to the range, so a single command repeats its id in first and last.
    // GetUnavailableFeature tests id >= first and id <= last.
    int first;
    int last;
    // The untranslated text: wxTRANSLATE only marks the literal for the message catalogue, because
    // the table is filled before any language is loaded. Whoever shows it must pass it through
    // wxGetTranslation first.
    const char* feature;
};

// clang-format off
const UnavailableCommand UnavailableCommands[] = {
    {qbID_EXAMINE_EPUB, qbID_EXAMINE_EPUB, wxTRANSLATE("The book viewer")},
    {qbID_MANAGE_BACKUPS, qbID_MANAGE_BACKUPS, wxTRANSLATE("The backup manager")},
    {qbID_SLIDESHOW, qbID_SLIDESHOW, wxTRANSLATE("The picture slide show")},
    {qbID_FORMATTING_PALETTE, qbID_FORMATTING_PALETTE, wxTRANSLATE("The formatting palette")},
    {qbID_FIXED_LAYOUT_PALETTE, qbID_FIXED_LAYOUT_PALETTE, wxTRANSLATE("The fixed layout palette")},
    {qbID_STORYBOARD_PALETTE, qbID_STORYBOARD_PALETTE, wxTRANSLATE("The storyboard palette")},
    {qbID_PALETTE_TOOLS_TAB, qbID_PALETTE_CLIPS_TAB, wxTRANSLATE("The formatting palette")},
    {qbID_NAME_GENERATOR, qbID_NAME_GENERATOR, wxTRANSLATE("The name generator")},
    {14105, 14106, wxTRANSLATE("Speech")},
    {qbID_CHECK_SPELLING, qbID_AUTOMATIC_SPELLING, wxTRANSLATE("Spell checking")},
    {qbID_WEB_SEARCH, qbID_WEB_SEARCH, wxTRANSLATE("Web search")},
    {qbID_SHOW_TIMER, qbID_SHOW_TIMER, wxTRANSLATE("The writing timer")},
    {qbID_WRITING_PROMPT, qbID_WRITING_PROMPT, wxTRANSLATE("Writing prompts")},
    {qbID_PREFERENCES, qbID_PREFERENCES, wxTRANSLATE("The preferences editor")},
    {qbID_MOBILE_PREFERENCES, qbID_MOBILE_PREFERENCES, wxTRANSLATE("The mobile preferences editor")},
    {qbID_HOME_PAGE, qbID_HOME_PAGE, wxTRANSLATE("Opening the Quobe web site")},
    {qbID_CHECK_UPDATES, qbID_CHECK_UPDATES, wxTRANSLATE("Checking for updates")},
};

// Document commands that only a view, an editor or a module can carry out: with none of them on
// the road they are greyed.
const int FallbackIds[] = {
    5032, 5031, 5033, 7051, 1254, 5007, 5008, 5034, 5003, 5001, 5004, 4532, 810, 4612, 4613, 5037, 5010,
    4811, 15605, 4528, 1230, 7012, 7013, 7014, 7001, 7003, 7002, 7004, 7046, 7047, 7063, 7064, 7048,
    7049, 7050, 7039, 7038, 7043, 7044, 7045, 7040, 7041, 7042, 7007, 7062, 7008, 7010, 7016, 7015, 7017,
    7018, 7019, 7021, 7020, 7011, 4686, 7005, 7006, 7035, 7036, 4275, 4276, 7054, 7055, 7052, 7059, 1549,
    1558, 7060, 7061, 7065, 7081, 7066, 7067, 7068, 7069, 7070, 7071, 7072, 7073, 7074, 7075, 7076, 7077,
    7078, 7079, 7080, 7082, 4290, 4291, 4292, 4293, 4297, 4294, 4295, 4296, 1223, 1226, 1224, 1225, 1227,
    1237, 1229, 1238, 1239, 1240, 1241, 1255, 1256, 1257, 703, 704, 701, 702, 706, 754, 753, 705,
    1544, 1554, 1270, 1267, 1271, 1272, 1264, 1265, 7028, 7022, 7023, 7024, 7032, 7025, 7026, 7037,
    7027, 4687, 4689, 4695, 4691, 14100, 14101, 14102, 7083, 7084, 4692, 7029, 7030, 7031, 7033, 7034,
    1260, 1262, 1263, 4706, 4708, 13117, 15971, 13108, 13107, 13101, 13102, 13106, 13109, 13110,
    14013, 15617, 4688, 4693, 4699, 4694, 4917, 1268, 1556, 14050, 14051, 14052, 14053, 15607,
    15613, 15614, 15609, 15610, 15608, 15611, 15612, 15615, 4707,
};
// clang-format on

const int FallbackFirstRange = 12500;
// The last id is part of the range. The event table uses the same two constants for
// OnUpdateDisabled, so changing them moves both the table entry and IsFallbackCommand.
const int FallbackLastRange = 12550;

// May be null, which is why the handlers below test the manager before they use it.
tsProjectManager* Manager()
{
    return tsProjectManager::Get();
}

// Null both without a manager and with a manager that has no project open, so callers need only
// one test.
tsProject* CurrentProject()
{
    tsProjectManager* manager = Manager();
    return manager ? manager->GetCurrentProject() : nullptr;
}

// The manager's override project (a script's) comes first; there is none yet, so the current one.
tsProject* ActiveProject()
{
    // The commands that rebuild or rewrite the book ask here, while word count and reading aloud
    // ask CurrentProject. The two agree only as long as this function does nothing but forward.
    return CurrentProject();
}

// Finds the document a command of this frame is meant for. The view in the frame's active
// container comes first, so a frame with a container of its own acts on what it shows; only
// without such a view does the manager's current document count. The result can be null, and so
// can the frame passed in.
tsDocument* CurrentDocument(const qbMainFrame* frame)
{
    tsContainerWindow* container = frame ? frame->GetActiveContainer() : nullptr;
    tsView* view = container ? container->GetView() : nullptr;
    // A view without a document does not end the search; it goes on to the manager's current
    // document.
    if (view && view->GetDocument())
        return view->GetDocument();
    tsProjectManager* manager = Manager();
    return manager ? manager->GetCurrentDocument() : nullptr;
}

// The editor control of the current document when it is a rich-text document shown with its editor.
wxWindow* ShownEditor(const qbMainFrame* frame)
{
    // Every step may give null: no document, a view of another kind, or a view that has not made
    // its editor. wxDynamicCast accepts a null pointer, so only the document itself has to be
    // tested before its view is asked for.
    tsDocument* document = CurrentDocument(frame);
    auto* view = document ? wxDynamicCast(document->GetView(), qbRichTextScrapView) : nullptr;
    wxWindow* editor = view ? view->GetEditorCtrl() : nullptr;
    // IsShown looks at the editor's own flag and not at its parents, so an editor on a page that
    // is covered by another can still count as shown.
    return editor && editor->IsShown() ? editor : nullptr;
}

} // namespace

// Gives other classes the lookup that the handlers here use, so that both agree on which document
// is meant.
tsDocument* qbMainFrame::GetCommandDocument() const
{
    return CurrentDocument(this);
}

// Null when the current document has no rich-text editor or its editor is hidden; see ShownEditor.
wxWindow* qbMainFrame::GetShownEditor() const
{
    return ShownEditor(this);
}

// The first entry whose range holds the id decides, so overlapping ranges would answer with the
// earlier one. The text returned lives in the static table: it needs no freeing, but it is still
// untranslated. Null means that the id is not in the table.
const char* qbMainFrame::GetUnavailableFeature(int id)
{
    for (const UnavailableCommand& command : UnavailableCommands) {
        if (id >= command.first && id <= command.last)
            return command.feature;
    }
    return nullptr;
}

// Tells whether an id is one of the document commands that OnUpdateFallback greys. For update
// events the range 12500 to 12550 is already answered by OnUpdateDisabled near the top of the
// event table, so there it is mostly the list that matters.
bool qbMainFrame::IsFallbackCommand(int id)
{
    if (id >= FallbackFirstRange && id <= FallbackLastRange)
        return true;
    // The list is not sorted, 5032 for instance stands before 5031, so it has to be searched from
    // one end to the other; a binary search would miss ids.
    return std::find(std::begin(FallbackIds), std::end(FallbackIds), id) != std::end(FallbackIds);
}

// Expects text that is already translated. Callers pass either a _() string or a table entry put
// through wxGetTranslation.
void qbMainFrame::ShowUnavailableMessage(const wxString& feature)
{
    qbModule::ShowUnavailable(feature, this);
}

void qbMainFrame::OnShortcutWindow(wxCommandEvent&)
{
    ShowSecondaryShortcutWindow(this);
}

void qbMainFrame::OnShortcutEditor(wxCommandEvent&)
{
    ShowShortcutEditor(this, -1);
}

void qbMainFrame::OnAutoReplacePreferences(wxCommandEvent&)
{
    wxRichTextAutoReplaceDatabase* database = wxRichTextAutoReplaceDatabase::Get();
    const wxString file = qbFrameHost::Get().GetAutoReplaceFileName();
    // The editor runs inside the condition, as its last operand, so it opens only when there is a
    // database and a file name to save to. The message appears only when the editor itself returns
    // false; without a database or a name the command ends silently.
    if (database && !file.empty() && !RunAutoReplaceEditor(this, database, file))
        tsProjectManager::Prompt(wxString::Format(_("Sorry, the auto-replace list could not be saved to %s."), file),
                                 tsProjectManager::AppDisplayName(), wxOK | wxICON_ERROR, this);
}

// The host gets the first chance to show the generator; only when it answers false does the
// message appear. A null parent means this frame, and OnShowGenerator relies on that.
void qbMainFrame::ShowNameGenerator(wxWindow* parent)
{
    if (qbFrameHost::Get().ShowNameGenerator(parent ? parent : this))
        return;
    // The lookup cannot give null here because qbID_NAME_GENERATOR has an entry in
    // UnavailableCommands. Taking that entry out would hand a null pointer to wxGetTranslation.
    ShowUnavailableMessage(wxGetTranslation(GetUnavailableFeature(qbID_NAME_GENERATOR)));
}

void qbMainFrame::ShowUUIDGenerator(wxWindow* parent)
{
    // A null parent puts the dialog over this frame, as with the name generator. The dialog lives
    // on the stack and is gone when its modal loop has ended.
    qbUUIDGeneratorDialog dialog(parent ? parent : this, qbID_UUID_GENERATOR_DIALOG, _("UUID Generator"),
                                 wxDefaultPosition, wxSize(267, 185),
                                 wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    dialog.ShowModal();
}

void qbMainFrame::OnScriptRunner(wxCommandEvent&)
{
    RunScriptCommand(this);
}

void qbMainFrame::OnBatchCompile(wxCommandEvent&)
{
    tsProjectManager* manager = tsProjectManager::Get();
    qbBatchBuildLog log;
    // Each line of the batch build goes through LogMessage with raise set, so the log page comes
    // forward with the first one. In a frame without an output window the text goes to wxLog
    // instead. Both callbacks hold this frame's pointer and must not be called after the frame is
    // gone.
    log.append = [this](const wxString& text) { LogMessage(text, true); };
    log.clear = [this] {
        // The window is looked up at each call and not once when the callback is made, so a frame
        // without a log window simply clears nothing.
        if (qbLogWindow* window = GetLogWindow())
            window->Clear();
    };
    // The project passed is null when there is no manager or the current project is of another
    // kind. OnUpdateBatchCompile greys the item in the same cases.
    RunBatchBuildCommand(this, manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr, log);
}

void qbMainFrame::OnUpdateBatchCompile(wxUpdateUIEvent& event)
{
    tsProjectManager* manager = tsProjectManager::Get();
    event.Enable(manager && wxDynamicCast(manager->GetCurrentProject(), qbProject));
}

void qbMainFrame::OnShowGenerator(wxCommandEvent& event)
{
    // One handler serves both generators: anything but the UUID id opens the name generator, so a
    // third id bound here would do that too.
    if (event.GetId() == qbID_UUID_GENERATOR)
        ShowUUIDGenerator(nullptr);
    else
        ShowNameGenerator(nullptr);
}

void qbMainFrame::OnAbout(wxCommandEvent&)
{
    const wxString page = qbFrameHost::Get().LoadResourceText("Resources/about.htm");
    qbAboutDialog dialog(this, wxID_ANY, _("About ") + tsProjectManager::AppDisplayName(), page);
    dialog.ShowModal();
}

// The contents open the "Bookshelf" pane; with the pane shown the command hides it again.
void qbMainFrame::OnHelpContents(wxCommandEvent&)
{
    if (!m_bookshelf || !IsBookshelfShown()) {
        qbModule::ShowHelpTopic(wxString(), this);
        return;
    }
    m_dockingManager.GetPane(wxT("Bookshelf")).Hide();
    // Hide only marks the pane, and the docking manager acts on it in Update. While the frame is
    // frozen the mark is left for a later Update to carry out.
    if (!IsFrozen())
        m_dockingManager.Update();
}

void qbMainFrame::OnGettingStarted(wxCommandEvent&)
{
    qbFrameHost::Get().RunToolLink(wxT("tool:gettingstartedhtb"));
}

void qbMainFrame::OnTips(wxCommandEvent&)
{
    qbFrameHost::Get().ShowTips(this, false);
}

// F1: the help of what is under the pointer, as context help shows it; where nothing there has
// help of its own, the manual's page on the main window.
void qbMainFrame::OnShowHelp(wxCommandEvent&)
{
    // The event is made here rather than coming from the system, with the pointer's position in
    // screen coordinates and the keyboard as its origin. ProcessWindowEvent returns false when
    // nothing handled it, and that answer is what leads to the manual's page.
    wxHelpEvent help(wxEVT_HELP, GetId(), wxGetMousePosition(), wxHelpEvent::Origin_Keyboard);
    help.SetEventObject(this);
    if (!ProcessWindowEvent(help))
        qbModule::ShowHelpTopic(wxT("1002"), this);
}

// The next click on a window shows its note. Without a help provider there is nothing to show, and
// the mode, which waits for that click, is not entered.
void qbMainFrame::OnDescribeWindow(wxCommandEvent&)
{
    if (!wxHelpProvider::Get()) {
        ShowUnavailableMessage(_("Help"));
        return;
    }
    // The constructor itself runs the help mode and returns when the mode has ended, so the object
    // needs no further call and may be a local.
    wxContextHelp contextHelp(this);
}

void qbMainFrame::OnKeyboardShortcutsHelp(wxCommandEvent&)
{
    qbModule::ShowHelpTopic(wxT("1058"), this);
}

// Handles Find, Find from Start, Find Next and Find All. Only Find Next can run without bringing
// up the dialog, and only when the dialog already exists and PrepareCriteria finds something to
// look for. In every other case the dialog is shown first.
void qbMainFrame::OnFindAndReplace(wxCommandEvent& event)
{
    const int id = event.GetId();
    qbAdvancedFindDialog* dialog = qbAdvancedFindDialog::Get();
    // Find Next and Find All act at once when there is something to find; otherwise they ask for it.
    wxRichTextAdvancedFindPreset criteria;
    if (dialog && id == qbID_FIND_NEXT && dialog->PrepareCriteria(criteria, false)) {
        dialog->FindNext();
        return;
    }
    // From here the pointer may be another one than above: Get can have returned null where
    // ShowFor provides a dialog. The flag is true for Find from Start alone.
    dialog = qbAdvancedFindDialog::ShowFor(this, id == qbID_FIND_FROM_START);
    // Find All always goes by way of the shown dialog and starts at once from there.
    if (id == qbID_FIND_ALL)
        dialog->FindAll();
}

void qbMainFrame::OnSetupWizard(wxCommandEvent&)
{
    qbFrameHost::Get().RunSetupWizard(this);
}

// Catches menu commands through the wxID_ANY entry. Entries higher in the table, such as those for
// preferences or the name generator, are tried before it, so for them the texts in
// UnavailableCommands serve only as a message when the host declines.
void qbMainFrame::OnUnavailableCommand(wxCommandEvent& event)
{
    // Unknown ids must be skipped. The wxID_ANY entry stands in the middle of the table, and wx
    // goes on to the later entries only after a skip; without it word count, the tools from 3000
    // to 3400, going back and forward, and reading aloud would never get their commands.
    if (const char* feature = GetUnavailableFeature(event.GetId()))
        ShowUnavailableMessage(wxGetTranslation(feature));
    else
        event.Skip();
}

void qbMainFrame::OnPreferences(wxCommandEvent&)
{
    // A false answer from the host is taken to mean that there is no editor to show, and the
    // message takes its place.
    if (!qbFrameHost::Get().ShowPreferences(this, wxString()))
        ShowUnavailableMessage(wxGetTranslation(GetUnavailableFeature(qbID_PREFERENCES)));
}

void qbMainFrame::OnMobilePreferences(wxCommandEvent& event)
{
    // The id comes from the event, which works because the handler is bound only to
    // qbID_MOBILE_PREFERENCES, an id the table knows. Binding it to another id needs an entry in
    // UnavailableCommands as well.
    if (!qbFrameHost::Get().ShowMobilePreferences(this))
        ShowUnavailableMessage(wxGetTranslation(GetUnavailableFeature(event.GetId())));
}

namespace {

// The speech commands are there only while speech is switched on.
bool SpeechSwitchedOn()
{
    // Read afresh at each call, so a change of the setting reaches the menu items and commands
    // without a restart. A setting that was never written counts as on.
    return qbProjectAppServices::Get().GetAdvancedSettingBool(wxT("Text to speech"), true);
}

} // namespace

void qbMainFrame::OnSpeechPreferences(wxCommandEvent&)
{
    // Repeats the test of the update handler, so the command does nothing if speech was switched
    // off after the item was last updated.
    if (SpeechSwitchedOn())
        qbFrameHost::Get().ShowPreferences(this, _("Speech"));
}

void qbMainFrame::OnUpdateSpeechPreferences(wxUpdateUIEvent& event)
{
    event.Enable(SpeechSwitchedOn());
}

// The application's pronunciation list, edited in place and written back once the dialog closes.
// Its say buttons speak through the reading-aloud engine, so that what is typed can be heard.
void qbMainFrame::OnCustomPronunciations(wxCommandEvent&)
{
    // Without a transformer there is no list to edit, and the command says so instead of opening
    // an empty dialog.
    wxTTSTransformer* pronunciations = GetReadingAloudTransformer();
    if (!pronunciations) {
        ShowUnavailableMessage(_("Speech"));
        return;
    }
    wxTTSCustomPronunciationDialog dialog(pronunciations, this, wxTTSCustomPronunciationDialog::ID_DIALOG,
                                          _("Custom Pronunciations"), wxDefaultPosition, wxSize(267, 185),
                                          wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                                              wxTAB_TRAVERSAL);
    dialog.SetSpeechFacade(GetReadingAloudFacade());
    dialog.ShowModal();
    // The dialog's return code is not looked at: it worked on the live list, so whatever changed
    // there is saved however the dialog was closed.
    qbFrameHost::Get().SavePronunciations();
}

// Update Book Sections: the user picks what to rebuild, then the update runs with its own
// progress window.
void qbMainFrame::OnUpdateBookSections(wxCommandEvent&)
{
    auto* project = wxDynamicCast(ActiveProject(), qbProject);
    // The update writes into the project, so a read-only one is refused before the dialog is
    // shown. The item is greyed in the same cases by OnUpdateUpdateBookSections.
    if (!project || project->IsReadOnly())
        return;
    qbUpdateDocumentDialog dialog(project, this);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // A local copy is needed because the builder takes the address of the options.
    qbUpdateOptions options = dialog.GetOptions();
    // The builder is a temporary that lives until the end of this statement, so nothing may hold
    // on to it once UpdateDocument has returned.
    qbBookBuilder(*project).UpdateDocument(this, &options, nullptr, true);
}

// The event table uses this rule for four commands: Update Book Sections, Formatting Cleanup, the
// find and replace presets, and print on demand. A change here changes when each of them is
// enabled.
void qbMainFrame::OnUpdateUpdateBookSections(wxUpdateUIEvent& event)
{
    auto* project = wxDynamicCast(ActiveProject(), qbProject);
    event.Enable(project && !project->IsReadOnly());
}

// Formatting Cleanup: the project asks for the operations and runs them over the whole book.
void qbMainFrame::OnFormattingCleanup(wxCommandEvent&)
{
    // The cast gives null both without a project and for a project of another kind, and in both
    // cases the command does nothing, as it does for a read-only project. The two commands that
    // follow keep the same rule.
    auto* project = wxDynamicCast(ActiveProject(), qbProject);
    if (project && !project->IsReadOnly())
        CleanUpFormatting(*project, this);
}

void qbMainFrame::OnApplyFindReplacePresets(wxCommandEvent&)
{
    auto* project = wxDynamicCast(ActiveProject(), qbProject);
    if (project && !project->IsReadOnly())
        ApplyFindReplacePresetsCommand(*project, this);
}

void qbMainFrame::OnPrintOnDemand(wxCommandEvent&)
{
    auto* project = wxDynamicCast(ActiveProject(), qbProject);
    if (project && !project->IsReadOnly())
        RunPrintOnDemandWizard(*project, this);
}

void qbMainFrame::OnExit(wxCommandEvent&)
{
    // Close without force sends a close event, which a handler may veto, so the frame can stay
    // open after this call.
    Close();
}

// Each chosen file becomes a project of its own beside it; until the new-project wizard exists, this
// is also the way to make a new project from an e-book.
void qbMainFrame::OnQuickConvert(wxCommandEvent&)
{
    QuickConvertFiles(this);
}

// Builds one file filter from all visible project templates, asks for a path with it, and opens
// the chosen project read-only. A cancelled question gives an empty path and ends the command.
void qbMainFrame::OnOpenReadOnly(wxCommandEvent&)
{
    tsProjectManager* manager = Manager();
    if (!manager)
        return;
    wxString filter;
    for (const tsProjectTemplate* projectTemplate : manager->GetProjectTemplates()) {
        if (!projectTemplate->IsVisible())
            continue;
        // The separator is put in front of every filter but the first. Two visible templates with
        // the filters "A|*.a" and "B|*.b" give "A|*.a|B|*.b". Hidden templates are passed over
        // before this point, so they leave no stray separator behind.
        if (!filter.empty())
            filter << wxT("|");
        filter << projectTemplate->GetFileFilter();
    }
    const wxString path = manager->AskProjectPath(_("Open Read-Only"), filter, false);
    if (path.empty())
        return;
    // The setting says that several projects may be open, and the argument says that the others
    // are to be closed, hence the negation. Where the setting is missing, closeOthers is true.
    const bool closeOthers = !manager->ReadConfigBool(wxT("General/ViewMultipleProjects"), false);
    if (manager->OpenProject(path, closeOthers, true))
        qbFrameHost::Get().RunToolLink(wxT("tool:scraps"));
}

// Hides or shows the organizer and carries its size over in the settings: the size is stored on
// hiding and used as the best size on showing. Frames other than the main window have no such pane
// and do nothing.
void qbMainFrame::ToggleOrganizer()
{
    if (!m_mainWindow || !m_organizer)
        return;
    // For an unknown name GetPane returns a reference to an empty pane description and not a null
    // pointer, so IsOk is the test that the pane exists.
    wxAuiPaneInfo& pane = m_dockingManager.GetPane(wxT("Organizer"));
    if (!pane.IsOk())
        return;
    if (pane.IsShown()) {
        // The size is taken before the pane is hidden, while it still is the one the user gave it.
        qbFrameHost::Get().WriteSettingInt(wxT("Windows/OrganizerWidth"), m_organizer->GetSize().x);
        qbFrameHost::Get().WriteSettingInt(wxT("Windows/OrganizerHeight"), m_organizer->GetSize().y);
        pane.Hide();
    } else {
        // Without stored values the width starts at 230 and the height at -1, which in wx means no
        // preference. The stored numbers pass through ClampedPaneExtent, with the same default
        // given again as its second argument.
        pane.BestSize(wxSize(
            ClampedPaneExtent(qbFrameHost::Get().ReadSettingInt(wxT("Windows/OrganizerWidth"), 230), 230),
            ClampedPaneExtent(qbFrameHost::Get().ReadSettingInt(wxT("Windows/OrganizerHeight"), -1), -1)));
        pane.Show();
    }
    // Both branches changed only the pane's description; nothing moves on the screen until the
    // layout is updated.
    UpdateLayout();
}

// Works as ToggleOrganizer does, but shares the width setting with the organizer: both panes read
// and write Windows/OrganizerWidth, while the control panel has a height setting of its own.
void qbMainFrame::ToggleControlPanel()
{
    if (!m_mainWindow || !m_controlPanel)
        return;
    wxAuiPaneInfo& pane = m_dockingManager.GetPane(wxT("Control Panel"));
    if (!pane.IsOk())
        return;
    if (pane.IsShown()) {
        // Beside a shown organizer the organizer's width governs.
        if (!IsOrganizerShown()) {
            // The control panel is alone here, so its width may become the shared one. With the
            // organizer shown neither value is stored, the height included, and the earlier ones
            // stay.
            qbFrameHost::Get().WriteSettingInt(wxT("Windows/OrganizerWidth"), m_controlPanel->GetSize().x);
            qbFrameHost::Get().WriteSettingInt(wxT("Windows/ControlPanelHeight"),
                                                m_controlPanel->GetSize().y);
        }
        pane.Hide();
    } else {
        pane.BestSize(wxSize(
            ClampedPaneExtent(qbFrameHost::Get().ReadSettingInt(wxT("Windows/OrganizerWidth"), 230), 230),
            ClampedPaneExtent(qbFrameHost::Get().ReadSettingInt(wxT("Windows/ControlPanelHeight"), -1),
                              -1)));
        pane.Show();
    }
    UpdateLayout();
}

// Drives the output pane, which holds the log and the error list as pages. A negative index
// toggles the whole pane; the index of the page already in front hides it; any other index brings
// that page forward, showing the pane if need be. The two settings record the result of each step.
void qbMainFrame::ShowOutputPage(int index)
{
    wxAuiPaneInfo& pane = m_dockingManager.GetPane(wxT("Output"));
    if (!m_outputWindow || !pane.IsOk())
        return;
    // Remembered before anything changes: the branches decide by it, the settings are written from
    // it, and the end compares against it to see whether the layout must be redone.
    const bool wasShown = pane.IsShown();
    // Must run before the pane is hidden, so that it stores the size that was in use. Both lambdas
    // rely on the test for a null output window above.
    auto storeSize = [this] {
        qbFrameHost::Get().WriteSettingInt(wxT("Windows/LogWindowWidth"), m_outputWindow->GetSize().x);
        qbFrameHost::Get().WriteSettingInt(wxT("Windows/LogWindowHeight"), m_outputWindow->GetSize().y);
    };
    // Takes the pane by reference, so Show acts on the docking manager's own entry and not on a
    // copy.
    auto showPane = [this, &pane] {
        pane.BestSize(wxSize(
            qbFrameHost::Get().ReadSettingInt(wxT("Windows/LogWindowWidth"), 300),
            ClampedPaneExtent(qbFrameHost::Get().ReadSettingInt(wxT("Windows/LogWindowHeight"), 150), 150)));
        pane.Show();
    };
    if (index < 0) {
        if (wasShown) {
            storeSize();
            pane.Hide();
        } else {
            showPane();
        }
        // Toggling the whole pane sets both page settings alike, since no single page was asked
        // for.
        qbFrameHost::Get().WriteSettingBool(wxT("Windows/ShowLogWindow"), !wasShown);
        qbFrameHost::Get().WriteSettingBool(wxT("Windows/ShowErrorWindow"), !wasShown);
    } else if (wasShown && m_outputWindow->GetSelection() == index) {
        // A second press hides.
        storeSize();
        pane.Hide();
        qbFrameHost::Get().WriteSettingBool(wxT("Windows/ShowLogWindow"), false);
        qbFrameHost::Get().WriteSettingBool(wxT("Windows/ShowErrorWindow"), false);
    } else {
        // An open pane keeps the size it has; only a hidden one gets the stored size back.
        if (!wasShown)
            showPane();
        // The index cannot be negative here, as the first branch has taken those, so the cast to
        // size_t keeps its value.
        m_outputWindow->SetSelection(static_cast<size_t>(index));
        // Only the setting of the chosen page is written. Going from the log to the errors sets
        // ShowErrorWindow and leaves ShowLogWindow true, so both can be set although one page is
        // in front. Any index other than the log's counts as the error page.
        qbFrameHost::Get().WriteSettingBool(
            index == qbOUTPUT_PAGE_LOG ? wxT("Windows/ShowLogWindow") : wxT("Windows/ShowErrorWindow"), true);
    }
    m_outputWindow->Refresh();
    // A mere change of page leaves the docking layout as it was, so the layout is redone only when
    // the pane appeared or went away.
    if (pane.IsShown() != wasShown)
        UpdateLayout();
}

bool qbMainFrame::IsErrorPageShown() const
{
    // A hidden pane keeps its selected page, so the selection says something only while the pane
    // is shown.
    return IsOutputShown() && m_outputWindow->GetSelection() == qbOUTPUT_PAGE_ERRORS;
}

void qbMainFrame::OnTogglePane(wxCommandEvent& event)
{
    if (!m_mainWindow)
        return;
    switch (event.GetId()) {
    case qbID_SHOW_ORGANIZER:
        ToggleOrganizer();
        break;
    case qbID_SHOW_CONTROL_PANEL:
        ToggleControlPanel();
        break;
    case qbID_SHOW_LOG_WINDOW:
        ShowOutputPage(qbOUTPUT_PAGE_LOG);
        break;
    case qbID_SHOW_ERROR_WINDOW:
        ShowOutputPage(qbOUTPUT_PAGE_ERRORS);
        break;
    default:
        break;
    }
}

void qbMainFrame::OnUpdateTogglePane(wxUpdateUIEvent& event)
{
    // The return leaves the event without an enabled or checked state, so in a frame that is not
    // the main window these items stay as they are.
    if (!m_mainWindow)
        return;
    event.Enable(true);
    switch (event.GetId()) {
    case qbID_SHOW_ORGANIZER:
        event.Check(IsOrganizerShown());
        break;
    case qbID_SHOW_CONTROL_PANEL:
        event.Check(IsControlPanelShown());
        break;
    case qbID_SHOW_LOG_WINDOW:
        event.Check(IsLogPageShown());
        break;
    case qbID_SHOW_ERROR_WINDOW:
        event.Check(IsErrorPageShown());
        break;
    default:
        break;
    }
}

void qbMainFrame::OnClearLog(wxCommandEvent&)
{
    if (m_mainWindow && m_outputWindow && m_outputWindow->GetLogWindow())
        m_outputWindow->GetLogWindow()->Clear();
}

// Switches the status bar in all frames at once. The stored setting is what gets reversed, not the
// state of the frame the command came from, and each frame is then brought into line with it.
void qbMainFrame::OnToggleStatusBar(wxCommandEvent&)
{
    const bool show = !qbFrameHost::Get().ReadSettingBool(wxT("General/ShowStatusBar"), true);
    qbFrameHost::Get().WriteSettingBool(wxT("General/ShowStatusBar"), show);
    for (qbMainFrame* frame : GetFrames()) {
        // A frame that already agrees with the setting falls through both branches and is only
        // laid out and repainted.
        if (show && !frame->GetStatusBar()) {
            frame->CreateFrameStatusBar();
            frame->GetStatusBar()->SetToolTip(_("The status bar shows help on menus and tools."));
        } else if (!show && frame->GetStatusBar()) {
            wxStatusBar* statusBar = frame->GetStatusBar();
            // The frame has to let go of the bar before it is destroyed; otherwise it would keep a
            // pointer to a dead window and use it in the next layout.
            frame->SetStatusBar(nullptr);
            statusBar->Destroy();
        }
        // Makes the frame work out its client area anew, now with or without the strip for the
        // bar.
        frame->SendSizeEvent();
        frame->Refresh();
    }
    // A bar just created shows no counts yet, so they are asked for at once.
    if (show)
        RefreshProjectStatistics(true);
}

void qbMainFrame::OnUpdateToggleStatusBar(wxUpdateUIEvent& event)
{
    event.Enable(true);
    // Reads the same setting with the same default as the toggle, so that check mark and command
    // cannot disagree.
    event.Check(qbFrameHost::Get().ReadSettingBool(wxT("General/ShowStatusBar"), true));
}

// Takes the new state from this frame's toolbar and applies it to the toolbars of all frames, so
// frames that differed are alike afterwards.
void qbMainFrame::OnToggleMainToolbar(wxCommandEvent&)
{
    const bool show = !IsMainToolbarShown();
    // With customisation information present, the enabled state is set through that object; the
    // setting is written directly only when there is none.
    if (wxToolBarCustomisationInfo* info = GetMainToolbarInfo())
        info->SetEnabled(show);
    else
        qbFrameHost::Get().WriteSettingBool(wxT("Toolbars/Main Toolbar/Enabled"), show);
    for (qbMainFrame* frame : GetFrames()) {
        wxAuiPaneInfo& pane = frame->GetDockingManager().GetPane(wxT("Main Toolbar"));
        // Frames without a main toolbar pane are passed over, and their layout is left alone.
        if (pane.IsOk()) {
            pane.Show(show);
            frame->UpdateLayout();
        }
    }
}

void qbMainFrame::OnUpdateToggleMainToolbar(wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(IsMainToolbarShown());
}

bool qbMainFrame::IsMainToolbarShown() const
{
    return IsPaneShown(wxT("Main Toolbar"));
}

void qbMainFrame::OnFullScreen(wxCommandEvent&)
{
    SetFullScreen(!IsFullScreen());
}

// Sets full screen on or off and, when it goes on, shows a short notice over the middle of the
// frame telling how to leave it.
void qbMainFrame::SetFullScreen(bool on)
{
    ShowFullScreen(on, wxFULLSCREEN_ALL);
    if (!on)
        return;
    // How to get out again, in the middle of the screen for a few seconds.
    HelpTip notice(_("Full Screen Mode"));
    notice.m_text = _("Enable normal viewing with F11.");
    // The tip must outlive this function, so it is made on the heap. With m_destroyOnHide set it
    // destroys itself when it is hidden, and nothing else here keeps the pointer.
    auto* tip = new wxHtmlToolTip(this);
    tip->m_destroyOnHide = true;
    tip->SetTipContent(notice.ToHtml());
    const wxSize frameSize = GetSize();
    // The size is read only after the content has been set. Half the space left over on each axis
    // centres the tip: a frame of 1920 by 1080 and a tip of 400 by 100 give the point 760, 490,
    // which ClientToScreen turns into a screen position.
    const wxSize tipSize = tip->GetSize();
    tip->Move(ClientToScreen(wxPoint((frameSize.x - tipSize.x) / 2, (frameSize.y - tipSize.y) / 2)));
    tip->ShowTip();
}

void qbMainFrame::OnUpdateFullScreen(wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(IsFullScreen());
}

// Moves the focus only to an editor that is shown. OnNavigateToText, by contrast, accepts a hidden
// editor but asks for a rich-text scrap.
void qbMainFrame::OnShowEditor(wxCommandEvent&)
{
    if (wxWindow* editor = ShownEditor(this))
        editor->SetFocus();
}

void qbMainFrame::OnNavigateToOutline(wxCommandEvent&)
{
    tsProjectManager* manager = Manager();
    tsProjectNavigatorTree* navigator = manager ? manager->GetNavigator() : nullptr;
    if (navigator && navigator->GetControl())
        navigator->GetControl()->SetFocus();
}

void qbMainFrame::OnNavigateToText(wxCommandEvent&)
{
    tsDocument* document = CurrentDocument(this);
    // A null document fails the first cast, so GetView is reached only with a real document.
    auto* view = wxDynamicCast(document, qbRichTextScrap)
                     ? wxDynamicCast(document->GetView(), qbRichTextScrapView)
                     : nullptr;
    if (view && view->GetEditorCtrl())
        view->GetEditorCtrl()->SetFocus();
}

void qbMainFrame::OnSearchField(wxCommandEvent& event)
{
    // Both Enter and the search button arrive here with the field's text in the event. An empty
    // field is ignored.
    if (!event.GetString().empty())
        ShowHelpTopicInPane(event.GetString());
}

// Gives the focus to the window that was put down for the next idle moment, once.
void qbMainFrame::GiveWaitingFocus()
{
    wxWindow* window = m_focusOnIdle.get();
    // Cleared before SetFocus is called: a focus handler may put down another window, and clearing
    // afterwards would throw that request away.
    m_focusOnIdle = nullptr;
    if (window)
        window->SetFocus();
}

namespace {

// Whether the window is the page or lies inside it.
bool IsInside(const wxWindow* window, const wxWindow* page)
{
    // Walks up the parents, testing each window against the page before asking whether it is a
    // top-level one. The walk ends at a top-level window, so a dialog whose parent lies on the
    // page is not counted as inside. A null window gives false.
    for (; window; window = window->GetParent()) {
        if (window == page)
            return true;
        if (window->IsTopLevel())
            return false;
    }
    return false;
}

} // namespace

// Brings the tool page that holds the focus to the front, for cases where the focus got into a
// page that is not the selected one. Runs at each idle event and acts only when the focus has
// changed since the last.
void qbMainFrame::FollowFocusIntoToolPage()
{
    wxWindow* focus = wxWindow::FindFocus();
    // Without this comparison a user who picks another tab while the focus stays in the old page
    // would be thrown back to the old page at the next idle event.
    const bool moved = focus != m_toolPageFocus.get();
    // Stored before the early return, so the focus counts as seen even when there is no tool book
    // or no focus at all.
    m_toolPageFocus = focus;
    if (!m_toolBook || !focus || !moved)
        return;
    const int selection = m_toolBook->GetSelection();
    for (int i = 0; i < m_toolBook->GetPageCount(); ++i) {
        if (i == selection || !IsInside(focus, m_toolBook->GetPage(i)))
            continue;
        m_toolBook->SetSelection(i);
        // Selecting a page can move the focus elsewhere, so it is put back on the window that
        // caused the change.
        if (wxWindow::FindFocus() != focus)
            focus->SetFocus();
        return;
    }
}

void qbMainFrame::OnIdle(wxIdleEvent& event)
{
    // Comes first so that a focus given here can be noticed by FollowFocusIntoToolPage in the same
    // pass.
    GiveWaitingFocus();
    FollowFocusIntoToolPage();
    // The timer display shows only while the writer's timer runs.
    auto* statusBar = wxDynamicCast(GetStatusBar(), qbStatusBar);
    wxCountdownTimer* timer = wxCountdownTimer::GetAppTimer();
    if (m_mainWindow && statusBar && statusBar->GetTimerDisplay() && timer) {
        wxTimerCtrl* display = statusBar->GetTimerDisplay();
        // A paused timer counts as running, so the display does not vanish during a pause.
        const bool running = timer->IsRunning() || timer->IsPaused();
        // Idle events come often; showing and laying out only on a change avoids doing the work
        // each time.
        if (running != display->IsShown()) {
            display->Show(running);
            statusBar->LayoutControls();
        }
    }
    UpdatePalettes();
    RefreshProjectStatistics(false);
    TrackSwitcherFocus();
    FollowWakeUpNeeds();
    // Lets the base class and wx go on with their own idle work, which would stop here without the
    // skip.
    event.Skip();
}

// Idle events come only when something else has happened, yet a waiting auto-save and running
// speech need attention without any input. The wake-up timer is therefore told at each idle event
// whether one of them is pending; paused speech counts as well.
void qbMainFrame::FollowWakeUpNeeds()
{
    tsProjectManager* manager = tsProjectManager::Get();
    const wxTextToSpeech* facade = GetReadingAloudFacade();
    m_wakeUpTimer.Follow((manager && manager->IsAutoSaveWaiting()) ||
                         (facade && (facade->IsSpeaking() || facade->IsPaused())));
}

// Bound to wxID_ANY as the last entry, so it sees only what the rules above did not answer. Listed
// commands are greyed; for all other ids the skip lets handlers further on decide.
void qbMainFrame::OnUpdateFallback(wxUpdateUIEvent& event)
{
    if (IsFallbackCommand(event.GetId()))
        event.Enable(false);
    else
        event.Skip();
}

void qbMainFrame::OnUpdateAlwaysEnabled(wxUpdateUIEvent& event)
{
    event.Enable(true);
}

void qbMainFrame::OnUpdateDisabled(wxUpdateUIEvent& event)
{
    event.Enable(false);
}

void qbMainFrame::OnUpdateCurrentProject(wxUpdateUIEvent& event)
{
    event.Enable(CurrentProject() != nullptr);
}

void qbMainFrame::OnRunTool(wxCommandEvent& event)
{
    qbToolsDB* tools = qbFrameHost::Get().GetToolsDB();
    // The range bound here, 3000 to 3400, is wider than the tools need be. An id without a tool,
    // or a missing tools database, is skipped so that another handler can take it.
    if (wxTool* tool = tools ? tools->FindToolById(event.GetId()) : nullptr)
        tool->Run(nullptr, tools);
    else
        event.Skip();
}

void qbMainFrame::OnUpdateWordCount(wxUpdateUIEvent& event)
{
    event.Enable(wxDynamicCast(CurrentProject(), qbProject) != nullptr);
}

// Opens the word count for the whole project, together with the current document and the selected
// text where there are any.
void qbMainFrame::OnWordCount(wxCommandEvent&)
{
    auto* project = wxDynamicCast(CurrentProject(), qbProject);
    if (!project)
        return;
    tsProjectManager* manager = tsProjectManager::Get();
    tsDocument* current = manager ? manager->GetCurrentDocument() : nullptr;
    // With several projects open the manager's current document may belong to another one. It is
    // dropped then, and with it its selection, so the dialog gets only what belongs to the project
    // being counted.
    if (current && current->GetProject() != project)
        current = nullptr;
    // The selection is the current document's editor's, as the status bar counts it.
    wxString selection;
    // The cast also deals with a null document. The selection stays empty for other kinds of
    // document, for a document without an editor, and when nothing is selected.
    if (auto* text = wxDynamicCast(current, tsRichTextDocument)) {
        auto* view = wxDynamicCast(text->GetView(), qbRichTextScrapView);
        if (wxRichTextCtrl* editor = view ? view->GetEditorCtrl() : nullptr; editor && editor->HasSelection())
            selection = editor->GetStringSelection();
    }
    qbWordCountDialog dialog(this, project, current, selection);
    dialog.ShowModal();
    // The dialog counted every document, so counts the status bar did not know are known now.
    RefreshProjectStatistics(true);
}

tsDocument* qbMainFrame::GetFrameDocument() const
{
    return CurrentDocument(this);
}

void qbMainFrame::OnUpdateMark(wxUpdateUIEvent& event)
{
    event.Enable(wxDynamicCast(CurrentProject(), qbProject) && CurrentDocument(this));
}

void qbMainFrame::OnUpdateActiveWritable(wxUpdateUIEvent& event)
{
    tsProject* project = ActiveProject();
    event.Enable(project && !project->IsReadOnly());
}

void qbMainFrame::OnUpdateEditorShown(wxUpdateUIEvent& event)
{
    event.Enable(ShownEditor(this) != nullptr);
}

void qbMainFrame::OnUpdateSelection(wxUpdateUIEvent& event)
{
    // Needs three things at once: a shown rich-text editor, a rich-text scrap as the current
    // document, and text selected in that editor.
    auto* editor = wxDynamicCast(ShownEditor(this), wxRichTextCtrl);
    event.Enable(editor && wxDynamicCast(CurrentDocument(this), qbRichTextScrap) && editor->HasSelection());
}

void qbMainFrame::OnUpdateDocumentWritable(wxUpdateUIEvent& event)
{
    auto* document = wxDynamicCast(CurrentDocument(this), qbRichTextScrap);
    tsProject* project = document ? document->GetProject() : nullptr;
    // A document that is not a rich-text scrap leaves the project null, which greys the item just
    // as a read-only project does.
    event.Enable(project && !project->IsReadOnly());
    // Only the automatic spelling item is a check item; the handler also serves Check Spelling,
    // which must not get a check mark.
    if (event.GetId() == qbID_AUTOMATIC_SPELLING)
        event.Check(qbFrameHost::Get().ReadSettingBool(wxT("Misc/AutomaticSpellChecking"), false));
}

qbBookErrorWindow* qbMainFrame::GetErrorListWindow() const
{
    return m_outputWindow ? m_outputWindow->GetErrorWindow() : nullptr;
}

// Null in a frame without an output window. LogMessage and the batch build's clear callback depend
// on being told so.
qbLogWindow* qbMainFrame::GetLogWindow() const
{
    return m_outputWindow ? m_outputWindow->GetLogWindow() : nullptr;
}

void qbMainFrame::LogMessage(const wxString& text, bool raise)
{
    qbLogWindow* log = GetLogWindow();
    if (!log) {
        // The text goes in as an argument and not as the format, so percent signs in it are
        // printed as they are.
        wxLogMessage("%s", text);
        return;
    }
    log->AppendLine(text);
    // The test is needed because ShowOutputPage works as a toggle: asked for a log page that is
    // already in front, it would hide the pane on the second message.
    if (raise && !IsLogPageShown())
        ShowOutputPage(qbOUTPUT_PAGE_LOG);
}

namespace {

// An undocked frame has no output pane of its own: its error commands walk the main frame's list.
qbBookErrorWindow* ErrorListFor(const qbMainFrame* frame)
{
    if (frame && frame->GetErrorListWindow())
        return frame->GetErrorListWindow();
    // Reached when the frame has no list. The first main window found gives the answer, even if
    // that is null.
    for (const qbMainFrame* other : qbMainFrame::GetFrames()) {
        if (other->IsMainWindow())
            return other->GetErrorListWindow();
    }
    return nullptr;
}

} // namespace

void qbMainFrame::OnStepError(wxCommandEvent& event)
{
    qbBookErrorWindow* list = ErrorListFor(this);
    if (!list)
        return;
    // Bound to the two error ids only, so everything that is not Previous is Next.
    if (event.GetId() == qbID_PREVIOUS_ERROR)
        list->GoToPrevious();
    else
        list->GoToNext();
}

void qbMainFrame::OnUpdateStepError(wxUpdateUIEvent& event)
{
    const qbBookErrorWindow* list = ErrorListFor(this);
    // Each direction has its own test, so at the first error Previous can be greyed while Next
    // stays enabled.
    event.Enable(list &&
                 (event.GetId() == qbID_PREVIOUS_ERROR ? list->CanGoToPrevious() : list->CanGoToNext()));
}

// The project as a help book in the temporary folder, opened in the book reader, which reads it
// aloud; chosen again while speech runs, stops it.
void qbMainFrame::OnReadBook(wxCommandEvent&)
{
    if (!SpeechSwitchedOn())
        return;
    // Tested before the configuration and the project, so speech can be stopped even when no book
    // could be built.
    if (wxTextToSpeech* facade = GetReadingAloudFacade(); facade && facade->IsSpeaking()) {
        StopSpeaking();
        return;
    }
    if (!RequireConfiguration())
        return;
    auto* project = wxDynamicCast(CurrentProject(), qbProject);
    qbBuildConfiguration* configuration = project ? project->GetCurrentConfiguration() : nullptr;
    if (!configuration)
        return;
    // The reader keeps the books it was given and reads their archives' directories once: a book
    // built again goes to a file of its own.
    static int readings = 0;
    wxString name = wxFileName(project->GetFilename()).GetName();
    // The counter runs for the whole session and over all projects. A first reading of Novel gives
    // Novel.htb and the second Novel-2.htb; if another project, Poems, comes third, its file is
    // Poems-3.htb. A build that fails uses up a number too.
    if (++readings > 1)
        name << wxT("-") << readings;
    wxFileName book(GetTemporaryFolder(), name, wxT("htb"));
    // Registered before the build starts, so a file left by a failed build is on the list as well.
    AddTemporarySpeechFile(book.GetFullPath());
    const wxString message = wxString::Format(_("Creating Ebook for %s..."), project->GetTitle());
    // Declared outside the block because the result is needed after the block ends; the end of the
    // block destroys the progress notifier before the reader opens.
    bool made = false;
    {
        // Ten updates a second, as the book build gives them.
        wxStandardProgressNotifier progress(message, _("Creating Ebook"), 29, this);
        progress.SetMinimumInterval(100);
        wxProgressNotifierTask* task = progress.AddTask(wxT("Create Ebook"));
        task->SetRange(30);
        task->SetMessage(message);
        // The task is started by the name that was given to AddTask, so the two strings have to
        // stay the same.
        progress.StartTask(wxT("Create Ebook"));
        progress.Update(0, message, nullptr);
        made = GenerateReadingBook(*project, *configuration, &progress, book.GetFullPath(), this);
    }
    // Success alone is not enough: the file must also be there before the reader is asked to open
    // it.
    if (made && book.FileExists())
        qbFrameHost::Get().OpenBookForReading(this, book.GetFullPath());
}

void qbMainFrame::OnUpdateReadBook(wxUpdateUIEvent& event)
{
    event.SetText(_("Read &Book") + wxT("\t") + _("Shift+Alt+M"));
    UpdateReadLabel(event);
    const wxTextToSpeech* facade = GetReadingAloudFacade();
    // Stays enabled while speech runs even without a project, since the command is then the way to
    // stop it.
    event.Enable(facade && SpeechSwitchedOn() && (facade->IsSpeaking() || CurrentProject() != nullptr));
}

// Reads the focused text, else the shown editor's, from the caret or the selection; chosen
// again while speech runs, stops it.
void qbMainFrame::OnReadSelection(wxCommandEvent&)
{
    if (!GetReadingAloudFacade()) {
        ShowUnavailableMessage(_("Speech"));
        return;
    }
    // Stopping comes before any search for a text, so it works wherever the focus is.
    if (GetReadingAloudFacade()->IsSpeaking()) {
        StopSpeaking();
        return;
    }
    // The text the editor palette follows is read with its project's speech profile.
    auto* palette = wxDynamicCast(m_editorPalette, qbEditorPalette);
    qbSpeechPalettePanel* speech = palette ? palette->GetSpeechPanel() : nullptr;
    // The speech panel counts only while it has an editor to follow; otherwise the focused control
    // is tried next.
    if (speech && speech->GetEditorCtrl()) {
        speech->Play();
        return;
    }
    wxWindow* focus = wxWindow::FindFocus();
    // A focus in a button, a list or nowhere is replaced by the shown editor. That can be null,
    // and then null is what SpeakTextControl receives.
    if (!wxDynamicCast(focus, wxTextCtrl) && !wxDynamicCast(focus, wxRichTextCtrl))
        focus = ShownEditor(this);
    SpeakTextControl(focus);
}

void qbMainFrame::OnUpdateReadSelection(wxUpdateUIEvent& event)
{
    UpdateReadLabel(event);
    const wxTextToSpeech* facade = GetReadingAloudFacade();
    // Running speech keeps the item enabled without an editor, so that it can be stopped.
    event.Enable(ShownEditor(this) != nullptr || (facade && facade->IsSpeaking()));
}

namespace {

// Documents the user cannot move: the project itself and its root folders.
bool IsFixedInPlace(const tsDocument* document)
{
    // Null counts as fixed, so callers refuse a move when there is no target.
    if (!document || document->IsProjectRootNode())
        return true;
    const auto* project = wxDynamicCast(document->GetProject(), qbProject);
    // The three folders are asked of a qbProject only; in a project of another kind the root node
    // alone is fixed.
    return project && (document == project->GetContentFolder() || document == project->GetScrapsFolder() ||
                       document == project->GetResourcesFolder());
}

} // namespace

// Works out where a move would put the current document, without changing anything. The new place
// is under parent and ahead of before; a null before means that no sibling follows. The three
// results may be used only when the answer is true, since a refusal can leave them partly filled.
// MoveDocument and OnUpdateMoveDocument both depend on it.
bool qbMainFrame::FindDocumentMove(int id, tsDocument*& document, tsDocument*& parent, tsDocument*& before)
{
    tsProjectManager* manager = Manager();
    tsProject* project = manager ? manager->GetCurrentProject() : nullptr;
    document = manager ? manager->GetCurrentDocument() : nullptr;
    parent = nullptr;
    before = nullptr;
    // A read-only project, a current document from another project, one without a parent, and the
    // root folders are all refused before the direction is looked at.
    if (!project || project->IsReadOnly() || !document || document->GetProject() != project ||
        !document->GetParent() || IsFixedInPlace(document))
        return false;
    tsDocument* root = project->GetProjectRoot();
    switch (id) {
    case qbID_MOVE_DOCUMENT_UP: {
        tsDocument* target = manager->PreviousInTree(document, root);
        // A fixed target means that the document is already at the top of its root folder; going
        // ahead of it would put the document among the root folders.
        if (!target || target == root || IsFixedInPlace(target))
            return false;
        // The document takes the place ahead of its target, at the target's own level, which can
        // differ from the level it had.
        parent = target->GetParent();
        before = target;
        break;
    }
    case qbID_MOVE_DOCUMENT_DOWN: {
        // The next document after the document's own subtree.
        tsDocument* target = manager->NextSibling(document);
        // Climbs until an ancestor has a next sibling. With A holding a1 and a2, and B following
        // A, moving a2 down finds no sibling for a2, climbs to A and gets B as the target. The
        // climb ends once the parent is the project root.
        for (tsDocument* up = document; !target && up->GetParent() && up->GetParent() != root;) {
            up = up->GetParent();
            target = manager->NextSibling(up);
        }
        if (!target || target == root || IsFixedInPlace(target))
            return false;
        parent = target->GetParent();
        // The document goes behind the target, so what follows the target becomes the sibling to
        // stand ahead of. With A, B, C and A moving down, the target is B and before is C, which
        // gives B, A, C. If the target is last, before is null.
        before = target->GetNextSibling();
        break;
    }
    case qbID_MOVE_DOCUMENT_LEFT: {
        // Moving left makes the document a sibling of its old parent, directly behind it. In
        // Content > Chapter > Scene, Scene lands in Content after Chapter.
        tsDocument* oldParent = document->GetParent();
        parent = oldParent->GetParent();
        // A new parent equal to the root would set the document beside the root folders. Moving
        // Chapter left out of Content is refused for this reason.
        if (!parent || parent == root || oldParent == root)
            return false;
        before = oldParent->GetNextSibling();
        break;
    }
    case qbID_MOVE_DOCUMENT_RIGHT:
        // The previous sibling becomes the parent, and before stays null, so the document goes
        // behind the children already there. A first child has no previous sibling and cannot move
        // right.
        parent = document->GetPreviousSibling();
        if (!parent)
            return false;
        break;
    default:
        return false;
    }
    // A last guard for all directions: a document placed under itself or one of its descendants
    // would cut that branch off from the tree.
    return parent != nullptr && parent != document && !parent->IsSelfOrDescendantOf(document);
}

// Makes the move that FindDocumentMove found and returns whether it was done. A move that is not
// possible returns false and changes nothing.
bool qbMainFrame::MoveDocument(int id)
{
    tsDocument* document = nullptr;
    tsDocument* parent = nullptr;
    tsDocument* before = nullptr;
    if (!FindDocumentMove(id, document, parent, before))
        return false;
    tsProject* project = document->GetProject();
    auto* command = new tsProjectCommand(
        _("Move Document"), new tsProjectCommandState(tsSTATE_MOVE, project, document, parent, before),
        false);
    // With a history the command is handed to Submit and not touched again here, because the
    // history needs it for undo.
    if (tsProjectCommand::IsRecordingFor(project))
        return tsProjectCommand::Submit(project, command);
    // Without an undo history the move is made all the same.
    const bool moved = command->Do();
    // Nobody else has taken the command on this path, so it is deleted here, after its result has
    // been read.
    delete command;
    return moved;
}

void qbMainFrame::OnGoToProjectStart(wxCommandEvent&)
{
    if (auto* project = wxDynamicCast(CurrentProject(), qbProject))
        project->ShowBookDocument(true);
}

void qbMainFrame::OnMoveDocument(wxCommandEvent& event)
{
    MoveDocument(event.GetId());
}

// Uses the same search as the command itself, so the item is enabled exactly when there is a place
// to move to. The places found are not used.
void qbMainFrame::OnUpdateMoveDocument(wxUpdateUIEvent& event)
{
    tsDocument* document = nullptr;
    tsDocument* parent = nullptr;
    tsDocument* before = nullptr;
    event.Enable(FindDocumentMove(event.GetId(), document, parent, before));
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbMainFrame, tsFrame)
    EVT_IDLE(qbMainFrame::OnIdle)
    EVT_UPDATE_UI_RANGE(FallbackFirstRange, FallbackLastRange, qbMainFrame::OnUpdateDisabled)
    EVT_MENU(qbID_SHOW_DESKTOP, qbMainFrame::OnShowDesktop)
    EVT_MENU(qbID_SHOW_SCRAPBOOK, qbMainFrame::OnShowScrapbook)
    EVT_MENU(wxID_EXIT, qbMainFrame::OnExit)
    EVT_MENU(qbID_EXIT_COMMAND, qbMainFrame::OnExit)
    EVT_MENU(qbID_OPEN_READ_ONLY, qbMainFrame::OnOpenReadOnly)
    EVT_MENU(qbID_QUICK_CONVERT, qbMainFrame::OnQuickConvert)
    EVT_MENU(qbID_BROWSE_PROJECTS, qbMainFrame::OnBrowseProjects)
    EVT_MENU(qbID_BROWSE_SAMPLES, qbMainFrame::OnBrowseSamples)
    EVT_MENU(qbID_SHOW_ORGANIZER, qbMainFrame::OnTogglePane)
    EVT_MENU(qbID_SHOW_CONTROL_PANEL, qbMainFrame::OnTogglePane)
    EVT_MENU(qbID_SHOW_LOG_WINDOW, qbMainFrame::OnTogglePane)
    EVT_MENU(qbID_SHOW_ERROR_WINDOW, qbMainFrame::OnTogglePane)
    EVT_MENU(qbID_CLEAR_LOG_WINDOW, qbMainFrame::OnClearLog)
    EVT_MENU(qbID_SHOW_STATUS_BAR, qbMainFrame::OnToggleStatusBar)
    EVT_MENU(qbID_SHOW_MAIN_TOOLBAR, qbMainFrame::OnToggleMainToolbar)
    EVT_MENU(qbID_CUSTOMISE_TOOLBARS, qbMainFrame::OnCustomiseToolbars)
    EVT_MENU(qbID_NAME_GENERATOR, qbMainFrame::OnShowGenerator)
    EVT_MENU(qbID_UUID_GENERATOR, qbMainFrame::OnShowGenerator)
    EVT_MENU(qbID_SCRIPT_RUNNER, qbMainFrame::OnScriptRunner)
    EVT_MENU(qbID_BATCH_COMPILE, qbMainFrame::OnBatchCompile)
    EVT_UPDATE_UI(qbID_BATCH_COMPILE, qbMainFrame::OnUpdateBatchCompile)
    EVT_MENU(wxID_ABOUT, qbMainFrame::OnAbout)
    EVT_MENU(wxID_HELP, qbMainFrame::OnHelpContents)
    EVT_MENU(1536, qbMainFrame::OnHelpContents)
    EVT_MENU(qbID_SHOW_HELP, qbMainFrame::OnShowHelp)
    EVT_MENU(qbID_SEARCH_HELP, qbMainFrame::OnSearchHelp)
    EVT_MENU(qbID_TIPS, qbMainFrame::OnTips)
    EVT_MENU(qbID_GETTING_STARTED, qbMainFrame::OnGettingStarted)
    EVT_MENU(qbID_DESCRIBE_WINDOW, qbMainFrame::OnDescribeWindow)
    EVT_MENU(qbID_KEYBOARD_SHORTCUTS, qbMainFrame::OnKeyboardShortcutsHelp)
    EVT_MENU(4277, qbMainFrame::OnSetupWizard)
    EVT_MENU(wxID_CUSTOMISE_TOOLBAR_REQUEST, qbMainFrame::OnCustomiseToolbars)
    EVT_MENU(qbID_FULL_SCREEN, qbMainFrame::OnFullScreen)
    EVT_MENU(qbID_SHOW_EDITOR, qbMainFrame::OnShowEditor)
    EVT_MENU(qbID_NAVIGATE_TO_OUTLINE, qbMainFrame::OnNavigateToOutline)
    EVT_MENU(qbID_NAVIGATE_TO_TEXT, qbMainFrame::OnNavigateToText)
    EVT_MENU(qbID_UPDATE_BOOK_SECTIONS, qbMainFrame::OnUpdateBookSections)
    EVT_UPDATE_UI(qbID_UPDATE_BOOK_SECTIONS, qbMainFrame::OnUpdateUpdateBookSections)
    EVT_MENU(qbID_FORMATTING_CLEANUP, qbMainFrame::OnFormattingCleanup)
    EVT_UPDATE_UI(qbID_FORMATTING_CLEANUP, qbMainFrame::OnUpdateUpdateBookSections)
    EVT_MENU(qbID_APPLY_FIND_REPLACE_PRESETS, qbMainFrame::OnApplyFindReplacePresets)
    EVT_UPDATE_UI(qbID_APPLY_FIND_REPLACE_PRESETS, qbMainFrame::OnUpdateUpdateBookSections)
    EVT_MENU(qbID_PRINT_ON_DEMAND, qbMainFrame::OnPrintOnDemand)
    EVT_UPDATE_UI(qbID_PRINT_ON_DEMAND, qbMainFrame::OnUpdateUpdateBookSections)
    EVT_MENU_RANGE(qbID_MOVE_DOCUMENT_UP, qbID_MOVE_DOCUMENT_RIGHT, qbMainFrame::OnMoveDocument)
    EVT_MENU(qbID_GO_TO_PROJECT_START, qbMainFrame::OnGoToProjectStart)
    EVT_MENU(qbID_PREVIOUS_ERROR, qbMainFrame::OnStepError)
    EVT_MENU(qbID_FORMATTING_PALETTE, qbMainFrame::OnPaletteCommand)
    EVT_MENU(qbID_FIXED_LAYOUT_PALETTE, qbMainFrame::OnPaletteCommand)
    EVT_MENU(qbID_STORYBOARD_PALETTE, qbMainFrame::OnPaletteCommand)
    EVT_MENU_RANGE(qbID_PALETTE_TOOLS_TAB, qbID_PALETTE_CLIPS_TAB, qbMainFrame::OnPaletteTab)
    EVT_AUI_PANE_CLOSE(qbMainFrame::OnPaneClose)
    EVT_MENU(qbID_NEXT_ERROR, qbMainFrame::OnStepError)
    EVT_TEXT_ENTER(qbID_SEARCH_FIELD, qbMainFrame::OnSearchField)
    EVT_SEARCHCTRL_SEARCH_BTN(qbID_SEARCH_FIELD, qbMainFrame::OnSearchField)
    EVT_MENU(wxID_FIND, qbMainFrame::OnFindAndReplace)
    EVT_MENU(qbID_FIND_FROM_START, qbMainFrame::OnFindAndReplace)
    EVT_MENU(qbID_FIND_NEXT, qbMainFrame::OnFindAndReplace)
    EVT_MENU(qbID_FIND_ALL, qbMainFrame::OnFindAndReplace)
    EVT_MENU(qbID_PREFERENCES, qbMainFrame::OnPreferences)
    EVT_MENU(qbID_MOBILE_PREFERENCES, qbMainFrame::OnMobilePreferences)
    EVT_MENU(14015, qbMainFrame::OnSpeechPreferences)
    EVT_MENU(14014, qbMainFrame::OnCustomPronunciations)
    EVT_MENU(wxID_ANY, qbMainFrame::OnUnavailableCommand)

    EVT_UPDATE_UI(wxID_EXIT, qbMainFrame::OnUpdateAlwaysEnabled)
    EVT_UPDATE_UI(qbID_NAME_GENERATOR, qbMainFrame::OnUpdateAlwaysEnabled)
    EVT_UPDATE_UI(qbID_PREFERENCES, qbMainFrame::OnUpdateAlwaysEnabled)
    EVT_UPDATE_UI(qbID_MOBILE_PREFERENCES, qbMainFrame::OnUpdateAlwaysEnabled)
    EVT_UPDATE_UI(wxID_OPEN, qbMainFrame::OnUpdateAlwaysEnabled)
    EVT_UPDATE_UI(qbID_BROWSE_PROJECTS, qbMainFrame::OnUpdateAlwaysEnabled)
    EVT_UPDATE_UI(qbID_OPEN_READ_ONLY, qbMainFrame::OnUpdateAlwaysEnabled)
    EVT_UPDATE_UI(qbID_QUICK_CONVERT, qbMainFrame::OnUpdateAlwaysEnabled)
    EVT_UPDATE_UI(qbID_SLIDESHOW, qbMainFrame::OnUpdateCurrentProject)
    EVT_UPDATE_UI(qbID_FIND_NEXT, qbMainFrame::OnUpdateCurrentProject)
    EVT_UPDATE_UI(qbID_FIND_FROM_START, qbMainFrame::OnUpdateCurrentProject)
    EVT_UPDATE_UI(qbID_GO_TO_PROJECT_START, qbMainFrame::OnUpdateCurrentProject)
    EVT_UPDATE_UI(wxID_FIND, qbMainFrame::OnUpdateCurrentProject)
    EVT_UPDATE_UI(wxID_REPLACE_ALL, qbMainFrame::OnUpdateCurrentProject)
    EVT_UPDATE_UI(qbID_SPEECH_SUBMENU, qbMainFrame::OnUpdateCurrentProject)
    EVT_UPDATE_UI(qbID_WORD_COUNT, qbMainFrame::OnUpdateWordCount)
    EVT_MENU(qbID_WORD_COUNT, qbMainFrame::OnWordCount)
    EVT_MENU_RANGE(3000, 3400, qbMainFrame::OnRunTool)
    EVT_UPDATE_UI(qbID_ADD_MARK, qbMainFrame::OnUpdateMark)
    EVT_UPDATE_UI(qbID_GO_BACK, qbMainFrame::OnUpdateGoBack)
    EVT_UPDATE_UI(qbID_GO_FORWARD, qbMainFrame::OnUpdateGoForward)
    EVT_MENU(qbID_SWITCH_WINDOW, qbMainFrame::OnSwitchWindow)
    EVT_MENU(qbID_SHORTCUT_WINDOW, qbMainFrame::OnShortcutWindow)
    EVT_MENU(qbID_SHORTCUT_EDITOR, qbMainFrame::OnShortcutEditor)
    EVT_MENU(qbID_AUTO_REPLACE_PREFERENCES, qbMainFrame::OnAutoReplacePreferences)
    EVT_CHAR_HOOK(qbMainFrame::OnSwitcherCharHook)
    EVT_MENU(qbID_GO_BACK, qbMainFrame::OnGoBack)
    EVT_MENU(qbID_GO_FORWARD, qbMainFrame::OnGoForward)
    EVT_MENU(qbID_ADD_MARK, qbMainFrame::OnAddMark)
    EVT_UPDATE_UI(qbID_WRITING_PROMPT, qbMainFrame::OnUpdateActiveWritable)
    EVT_UPDATE_UI_RANGE(qbID_PALETTE_TOOLS_TAB, qbID_SHOW_EDITOR, qbMainFrame::OnUpdateEditorShown)
    EVT_UPDATE_UI(qbID_FIND_ALL, qbMainFrame::OnUpdateEditorShown)
    EVT_UPDATE_UI(qbID_WEB_SEARCH, qbMainFrame::OnUpdateSelection)
    EVT_UPDATE_UI(qbID_CHECK_SPELLING, qbMainFrame::OnUpdateDocumentWritable)
    EVT_UPDATE_UI(qbID_AUTOMATIC_SPELLING, qbMainFrame::OnUpdateDocumentWritable)
    EVT_UPDATE_UI(qbID_PREVIOUS_ERROR, qbMainFrame::OnUpdateStepError)
    EVT_UPDATE_UI(qbID_NEXT_ERROR, qbMainFrame::OnUpdateStepError)
    EVT_UPDATE_UI_RANGE(qbID_MOVE_DOCUMENT_UP, qbID_MOVE_DOCUMENT_RIGHT, qbMainFrame::OnUpdateMoveDocument)
    EVT_MENU(7053, qbMainFrame::OnReadSelection)
    EVT_UPDATE_UI(7053, qbMainFrame::OnUpdateReadSelection)
    EVT_UPDATE_UI_RANGE(14105, 14106, qbMainFrame::OnUpdateEditorShown)
    EVT_UPDATE_UI(14015, qbMainFrame::OnUpdateSpeechPreferences)
    EVT_MENU(qbID_READ_BOOK, qbMainFrame::OnReadBook)
    EVT_UPDATE_UI(qbID_READ_BOOK, qbMainFrame::OnUpdateReadBook)
    EVT_UPDATE_UI(qbID_SHOW_STATUS_BAR, qbMainFrame::OnUpdateToggleStatusBar)
    EVT_UPDATE_UI(qbID_FULL_SCREEN, qbMainFrame::OnUpdateFullScreen)
    EVT_UPDATE_UI(qbID_SHOW_MAIN_TOOLBAR, qbMainFrame::OnUpdateToggleMainToolbar)
    EVT_UPDATE_UI(qbID_SHOW_ORGANIZER, qbMainFrame::OnUpdateTogglePane)
    EVT_UPDATE_UI(qbID_SHOW_CONTROL_PANEL, qbMainFrame::OnUpdateTogglePane)
    EVT_UPDATE_UI(qbID_SHOW_LOG_WINDOW, qbMainFrame::OnUpdateTogglePane)
    EVT_UPDATE_UI(qbID_SHOW_ERROR_WINDOW, qbMainFrame::OnUpdateTogglePane)
    EVT_UPDATE_UI(qbID_FORMATTING_PALETTE, qbMainFrame::OnUpdateFormattingPalette)
    EVT_UPDATE_UI(qbID_FIXED_LAYOUT_PALETTE, qbMainFrame::OnUpdateDisabled)
    EVT_UPDATE_UI(qbID_STORYBOARD_PALETTE, qbMainFrame::OnUpdateDisabled)
    EVT_UPDATE_UI(wxID_ANY, qbMainFrame::OnUpdateFallback)
wxEND_EVENT_TABLE()
    // clang-format on
