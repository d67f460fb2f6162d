/*
 * Starts, runs and ends the program. OnInit builds the project manager, reads the command line,
 * finds the program folder, opens the configuration, chooses the language, loads settings and
 * resources, creates the main window and opens the first projects; OnExit saves the state and
 * takes the registrations back. In between, small service classes and free functions answer the
 * framework, the main frame and the editors, looking the application up through qbGetQuobeApp at
 * each call. Many registries hold bare pointers to members of the application or of its settings,
 * so registration must follow creation, and removal must come before deletion.
 */
#include "app/qbQuobeApp.h"
#include "app/qbRichTextEditorCustomFunctionality.h"
#include "richtextutils/templates/wxRichTextDrawingEditingServices.h"
#include "tools/wxCommandEditorDialog.h"
#include "tools/wxEditorCommands.h"
#include "ui/WindowRoutines.h"
#include "richtextutils/PaperTypes.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "app/qbSetupWizard.h"
#include "app/qbRichTextSpecialObjectTemplates.h"

#include "app/AppBuildHost.h"
#include "app/AppBuildMessageSettings.h"
#include "app/AppEditorCommands.h"
#include "app/AppHelp.h"
#include "app/MainFrameAccess.h"
#include "app/SingleInstance.h"
#include "app/qbInspectorOptionsDialog.h"
#include "app/qbProjectManager.h"
#include "app/qbRichTextDrawingObjectTemplate.h"
#include "app/qbRichTextFormattingDialogFactory.h"
#include "richtextutils/tables/wxRichTextEnhancedTablePropertiesPageFactory.h"
#include "app/qbRichTextMediaObjectTemplate.h"
#include "documents/fields/qbRichTextFieldTemplates.h"
#include "app/settings/ConfigFiles.h"
#include "app/settings/DisplayFitting.h"
#include "app/settings/qbAppValues.h"
#include "app/settings/qbEditorSizePropertiesDialog.h"
#include "app/settings/qbSettings.h"
#include "app/settings/qbDriveSelectionDialog.h"
#include "app/settings/qbMobilePreferencesDialog.h"
#include "app/settings/qbSettingsDialog.h"
#include "app/settings/qbSettingsProfiles.h"
#include "app/spelling/AutoReplaceFile.h"
#include "app/spelling/SpellingCheckCommand.h"
#include "app/spelling/qbRichTextActiveSpellCheck.h"
#include "build/panel/qbBookControlPanel.h"
#include "build/printondemand/PageStyleEditing.h"
#include "build/qbBookBuilder.h"
#include "build/qbSpeechArchiveDialog.h"
#include "framework/ProjectFileRoutines.h"
#include "tools/qbAssetEditorCodeEditorCtrl.h"
#include "tools/RegionEditingSupport.h"
#include "tools/ScriptRun.h"
#include "tools/help/HelpBooks.h"
#include "tools/help/HtmlHelpWords.h"
#include "tools/help/MultiHelp.h"
#include "ui/wxHtmlTipDialog.h"
#include "tools/qbQuobeScript.h"
#include "tools/qbScriptDialog.h"
#include "documents/EditorDisplayServices.h"
#include "documents/RichTextLinks.h"
#include "documents/SectionPropertiesUndo.h"
#include "documents/qbSpeechPropertiesDialog.h"
#include "documents/qbCodeFormatterDialog.h"
#include "documents/TextDocumentTypes.h"
#include "documents/qbCodeEditorDocument.h"
#include "documents/qbFontDocument.h"
#include "documents/qbLexiconDocument.h"
#include "documents/qbMediaDocument.h"
#include "documents/qbPitchContourEditorPanel.h"
#include "richtextutils/ReadingAloud.h"
#include "documents/qbFixedLayoutDocument.h"
#include "documents/TextEditorTools.h"
#include "documents/qbMySpellInterface.h"
#include "documents/qbScrapbookWindow.h"
#include "foundation/DisplayScaling.h"
#include "foundation/PathUtils.h"
#include "foundation/StagingFiles.h"
#include "formats/wxRichTextODTHandler.h"
#include "framework/tsContainerWindow.h"
#include "framework/tsProject.h"
#include "documents/qbRichTextFieldAttributeProvider.h"
#include "documents/qbRichTextHTMLPropertyDescriptionRegistry.h"
#include "documents/qbRichTextRenderer.h"
#include "documents/qbRichTextScrap.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectNavigator.h"
#include "framework/tsProjectSQLStorage.h"
#include "framework/tsView.h"
#include "import/InsertedDocumentReading.h"
#include "import/SectionPropertiesSupport.h"
#include "import/EbookImport.h"
#include "import/ImportDocuments.h"
#include "import/CopyDocuments.h"
#include "import/ImportFromProject.h"
#include "import/QuickConvert.h"
#include "import/UpdatedImages.h"
#include "mainframe/FrameHost.h"
#include "mainframe/qbArtProvider.h"
#include "mainframe/qbAuiNotebook.h"
#include "mainframe/qbBookErrorWindow.h"
#include "mainframe/qbEditorPalette.h"
#include "mainframe/qbOrganizerWindow.h"
#include "mainframe/qbEditorShortcuts.h"
#include "mainframe/qbMainFrame.h"
#include "mainframe/qbInspectorPane.h"
#include "mainframe/qbQuobeInspectorPaletteHandler.h"
#include "mainframe/qbSplashScreen.h"
#include "mainframe/qbToolsDB.h"
#include "mainframe/qbTopLevelToolBook.h"
#include "project/qbAdvancedFindPresetCollectionSource.h"
#include "project/ProjectAppServices.h"
#include "richtextutils/wxEncodingEnumeratorModule.h"
#include "tools/ebBasicInfoPage.h"
#include "project/ProjectDocumentTypes.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "project/wxRichTextAdvancedFindBulkExceptionDialog.h"
#include "richtextutils/bibliography/wxRichTextBibliographyNewRefDialog.h"
#include "richtextutils/tables/wxRichTextTableTemplate.h"
#include "richtextutils/TemplateHighlightDefinitions.h"
#include "richtextutils/templates/wxRichTextConditionalContentTemplate.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/templates/wxRichTextHRuleObjectTemplate.h"
#include "richtextutils/templates/wxRichTextHTMLObjectTemplate.h"
#include "richtextutils/templates/wxRichTextImageObjectTemplate.h"
#include "richtextutils/templates/wxRichTextIndexObjectTemplate.h"
#include "richtextutils/templates/wxRichTextMarkerTemplate.h"
#include "richtextutils/templates/wxRichTextNonBreakingHyphenObjectTemplate.h"
#include "richtextutils/templates/wxRichTextNoteTemplate.h"
#include "richtextutils/templates/wxRichTextRefTemplate.h"
#include "richtextutils/wxRichTextAdvancedFindExceptionDialog.h"
#include "richtextutils/wxRichTextAdvancedFindDialogHelper.h"
#include "richtextutils/wxRichTextAdvancedFindPresetDialog.h"
#include "richtextutils/wxRichTextBookmarkDialog.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "richtextutils/wxRichTextEnhancedDrawingHandler.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextHTMLPropertyDescription.h"
#include "richtextutils/wxRichTextHTMLTagDescription.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "tools/qbConfigurationPanel.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbTableOfContentsWizard.h"
#include "tools/qbStylePropertiesDialog.h"
#include "ui/wxCountdownTimer.h"

#include <wx/paper.h>
#include <wx/artprov.h>
#include <wx/aui/auibook.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/fs_mem.h>
#include <wx/html/htmprint.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/richtext/richtexthtml.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sysopt.h>
#include <wx/tokenzr.h>
#include <wx/tooltip.h>
#include <wx/translation.h>
#include <wx/utils.h>
#include <wx/wxcrt.h>

#include <cstdlib>
#include <ctime>
#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(qbQuobeApp, VantelleApp);

namespace {

// The code editors' look: the built-in languages the program offers, shared by every editor that
// shows the application's settings.
void InstallCodeEditorSettings(qbSettings& settings)
{
    if (settings.m_codeEditorSettings.m_languages.empty())
        settings.m_codeEditorSettings.InitDefaults(wxCodeEditorSettings::ApplicationLanguageNames());
    // Both editor classes receive the address of a member of the settings object. That object must
    // therefore outlive their use of it, and the destructor passes null to both before it deletes
    // the settings.
    qbCodeFormatterCodeEditorCtrl::SetEditorSettings(&settings.m_codeEditorSettings);
    qbAssetEditorCodeEditorCtrl::SetEditorSettings(&settings.m_codeEditorSettings);
}

// The date this version was released; "-v" reports it.
const wxChar kBuildDate[] = wxT("Dec 12 2021");

// An optional file in the program folder. When it is there, ApplyPortableStartup reads from it
// where a portable installation keeps its settings and support files.
const wxChar kStartupFile[] = wxT("startup.cnf");
// Where the projects open at the end of a run wait for the next start.
const wxChar kRememberedProjectsGroup[] = wxT("/LastOpenProjects");
// The settings file's name when settings are kept beside the program or in the support folder that
// the start-up file names. A location given in the start-up file replaces the whole path.
const wxChar kSettingsFile[] = wxT("settings.cnf");

// Takes the path by value and changes that copy. With the program folder "/opt/quobe",
// "%APPDIR%/settings.cnf" becomes "/opt/quobe/settings.cnf"; a path without the keyword comes back
// as it was.
wxString ExpandAppDir(wxString path, const wxString& programFolder)
{
    path.Replace(wxT("%APPDIR%"), programFolder);
    return path;
}

wxString NormalisedPath(const wxString& path)
{
    // Environment variables, "~", "." and ".." are resolved, and a relative path is completed from
    // the current directory. The flags leave out the one for case, so letters keep the case they
    // were given in.
    wxFileName name(path);
    name.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                   wxPATH_NORM_LONG);
    return name.GetFullPath();
}

// Adds the handler unless one of its type is there already.
void AddImageHandler(wxImageHandler* handler)
{
    // The handler belongs to this function from the call on: a duplicate is deleted here, and one
    // that is added belongs to wxImage, which deletes it at clean-up. Callers can pass a fresh
    // object without keeping it.
    if (wxImage::FindHandler(handler->GetType()))
        delete handler;
    else
        wxImage::AddHandler(handler);
}

void RegisterHandlers()
{
    // Each registration is guarded by a lookup, so handlers that the toolkit or an earlier call
    // has already added are not doubled. The memory file system has to be there before
    // ServeArtFiles opens "memory:" names, which OnInit ensures by calling this first.
    if (!wxFileSystem::HasHandlerForPath(wxT("memory:x")))
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
    AddImageHandler(new wxPNGHandler);
    AddImageHandler(new wxJPEGHandler);
    AddImageHandler(new wxGIFHandler);
    AddImageHandler(new wxTIFFHandler);
    AddImageHandler(new wxPCXHandler);
    AddImageHandler(new wxXPMHandler);
    AddImageHandler(new wxICOHandler);
    if (!wxRichTextBuffer::FindHandler(wxT("XML")))
        wxRichTextBuffer::AddHandler(new wxRichTextXMLHandler(wxT("XML"), wxT("xml"), wxRICHTEXT_TYPE_XML));
    if (!wxRichTextBuffer::FindHandler(wxT("HTML")))
        wxRichTextBuffer::AddHandler(
            new wxRichTextHTMLHandler(wxT("HTML"), wxT("html"), wxRICHTEXT_TYPE_HTML));
    // Loads and saves by file type reach OpenDocument texts as well.
    if (!wxRichTextBuffer::FindHandler(wxT("ODT")))
        wxRichTextBuffer::AddHandler(new wxRichTextODTHandler);
}

bool IsProjectFileName(const wxString& path)
{
    // Only the name decides, not the contents, and case does not matter: "Book.QUOBE" is a
    // project, "Book.quobe.bak" is not.
    return wxFileName(path).GetExt().Lower() == wxT("quobe");
}

bool IsScriptFileName(const wxString& path)
{
    return wxFileName(path).GetExt().Lower() == wxT("quobescript");
}

bool IsSpeechArchiveFileName(const wxString& path)
{
    return GetFileKind(path) == qbFILE_KIND_SPEECH_ARCHIVE;
}

// The archive's dialog works on copies of the speech and MP3 preferences and hands back what the
// user chose there.
void ShowSpeechArchive(const wxString& path)
{
    qbQuobeApp* app = qbGetQuobeApp();
    qbSettings* settings = app ? app->GetSettings() : nullptr;
    wxMP3EncoderSettings mp3;
    if (settings) {
        mp3.m_useMP3 = settings->m_useMP3Encoding;
        mp3.m_lamePath = settings->m_lamePath;
        mp3.m_bitRate = settings->m_mp3BitRate;
    }
    // The speech settings go in by pointer, so whatever is stored there needs no copying back. The
    // MP3 values travel in a local object instead, because the settings keep them as three
    // separate fields, and they are written back below.
    OpenSpeechArchiveFile(path, GetMainFrame(), settings ? &settings->m_speechSettings : nullptr, &mp3);
    if (settings) {
        settings->m_useMP3Encoding = mp3.m_useMP3;
        settings->m_lamePath = mp3.m_lamePath;
        settings->m_mp3BitRate = mp3.m_bitRate;
    }
}

int ShowAppMessage(const wxString& message, long style = wxOK | wxICON_INFORMATION)
{
    // Once there is a project manager the message goes through its virtual ShowMessage, which also
    // hides the start-up window. Before that, early in OnInit, the static message box does the
    // work without a parent window.
    if (tsProjectManager* manager = tsProjectManager::Get())
        return manager->ShowMessage(message, _("Quobe"), style);
    return tsProjectManager::ShowMessageBox(message, _("Quobe"), style, nullptr);
}

// Files handed over by a second instance and the command-line file. Scripts
// and imports have their own handlers; until they are registered only
// projects open. A project counts as handled whatever its opening reports:
// the opener has told the user why it failed.
bool OpenProjectByType(const wxString& path, bool selectProjectPage, bool readOnly)
{
    // The answer says whether the kind of file was recognised, and callers add a message of their
    // own only on false. The failure of a batch script travels another way: SetScriptFailed
    // records it, and OnRun turns it into the exit status.
    qbQuobeApp* app = qbGetQuobeApp();
    if (app && IsScriptFileName(path)) {
        // A batch run works the script through at once; otherwise the user sees it first.
        if (app->GetBatchMode())
            app->SetScriptFailed(!RunScriptFile(path, GetMainFrame(), nullptr, false));
        else
            ShowScriptDialog(path, GetMainFrame());
        return true;
    }
    // The lambda keeps a copy of the path, since it runs from the event loop, after this function
    // has returned and the caller's string may be gone.
    if (app && IsSpeechArchiveFileName(path)) {
        // Shown once the caller is done, so that a file handed over at start-up finds the main
        // window up.
        app->CallAfter([path] { ShowSpeechArchive(path); });
        return true;
    }
    if (!app || !IsProjectFileName(path))
        return false;
    app->OpenProjectFile(path, selectProjectPage, readOnly);
    return true;
}

// A file handed over by a second start of the program opens here.
class AppInstanceRequests : public qbInstanceRequests
{
public:
    // The leading "::" picks the free function; without it the method would call itself without
    // end.
    wxFrame* GetMainFrame() const override { return ::GetMainFrame(); }
    // A project handed over this way is opened for editing and does not switch the tool book to
    // the project page, unlike a file from the command line.
    bool OpenFile(const wxString& path) override { return OpenProjectByType(path, false, false); }
};

AppInstanceRequests g_instanceRequests;

bool ShowToolPage(const wxString& title)
{
    qbMainFrame* frame = GetMainFrame();
    qbTopLevelToolBook* book = frame ? frame->GetToolBook() : nullptr;
    // Pages are found by the title the user sees, so callers pass translated text such as
    // _("Home"). A missing frame or book is folded into wxNOT_FOUND, which leaves a single test
    // for failure.
    const int page = book ? book->FindPageByTitle(title) : wxNOT_FOUND;
    if (page == wxNOT_FOUND)
        return false;
    book->SetSelection(page);
    return true;
}

void RunToolLink(const wxString& link)
{
    // Carries out the "tool:" links. The first branches manage without a main frame or check for
    // it themselves; the last group is reached only when there is a frame, and a link that matches
    // nothing is ignored there.
    if (link == wxT("tool:gettingstartedhtb")) {
        // The guide is a book of its own, read in a help dialog of its own.
        qbQuobeApp* app = qbGetQuobeApp();
        wxString path;
        if (app && app->FindLocalisedDocument(wxT("Getting Started with Quobe.htb"), path, false))
            app->ShowHelpDialogId(GetMainFrame() ? GetMainFrame() : wxTheApp->GetTopWindow(), path, 100,
                                  qbHelpDialogStyle);
    } else if (link == wxT("tool:helpsearch")) {
        // The command is sent only while the help pane is hidden, so following the link a second
        // time never sends it to a pane that is already open.
        if (qbMainFrame* frame = GetMainFrame(); frame && !frame->IsMultihelpShown()) {
            wxCommandEvent show(wxEVT_MENU, qbID_SEARCH_HELP);
            frame->GetEventHandler()->ProcessEvent(show);
        }
    } else if (link == wxT("tool:desktop"))
        ShowToolPage(_("Home"));
    else if (link == wxT("tool:scraps"))
        ShowToolPage(_("Project"));
    else if (link == wxT("tool:tips")) {
        if (qbQuobeApp* app = qbGetQuobeApp())
            app->ShowTips(GetMainFrame(), false);
    } else if (link == wxT("tool:bookshelf"))
        qbModule::ShowHelpTopic(wxString(), GetMainFrame());
    else if (link == wxT("tool:quicktour"))
        qbModule::ShowHelpTopic(wxT("1002"), GetMainFrame());
    else if (qbMainFrame* frame = GetMainFrame()) {
        if (link == wxT("tool:createproject")) {
            // Sending the menu command to the frame makes the link take the same path as File >
            // New Project, with whatever handlers the frame has bound to it.
            wxCommandEvent create(wxEVT_MENU, wxID_NEW);
            frame->GetEventHandler()->ProcessEvent(create);
        } else if (link == wxT("tool:generateuuid"))
            frame->ShowUUIDGenerator(nullptr);
        else if (link == wxT("tool:namegenerator"))
            frame->ShowNameGenerator(nullptr);
        else if (link == wxT("tool:quickconvert"))
            QuickConvertFiles(frame);
        else if (link == wxT("tool:samples"))
            frame->BrowseSamples();
    }
}

// The icons of each kind of document in the project tree and tabs.
void SetUpDocumentTypeIcons(tsProjectManager* manager)
{
    static const struct
    {
        const wxChar* type;
        const char* artId;
    } icons[] = {
        {wxT("project"), "wxART_HELP_BOOK"},
        {wxT("folder"), "qbART_DOCUMENT_CLOSED_FOLDER"},
        {wxT("toplevel"), "qbART_DOCUMENT_CLOSED_FOLDER"},
        {wxT("image"), "wxART_RICHTEXT_INSERT_PICTURE"},
        {wxT("mediadocument"), "wxART_RICHTEXT_INSERT_MEDIA_OBJECT"},
        {wxT("url"), "wxART_RICHTEXT_INSERT_URL"},
        {wxT("text"), "qbART_DOCUMENT_TEXT"},
        {wxT("textsection"), "qbART_DOCUMENT_TEXT_SECTION"},
        {wxT("codeeditor"), "qbART_SHOW_SPEECH_SOURCE"},
        {wxT("fixedlayout"), "qbART_DOCUMENT_FIXED_LAYOUT"},
        {wxT("desktop"), "qbART_DOCUMENT_DESKTOP"},
        {wxT("shortcut"), "qbART_DOCUMENT_SHORTCUT"},
        {wxT("fontdocument"), "qbART_DOCUMENT_FONT"},
        {wxT("lexicondocument"), "qbART_DOCUMENT_LEXICON"},
        {wxT("storyboard"), "qbART_DOCUMENT_STORYBOARD"},
    };
    // The side is scaled once for the display and used for every picture; OnInit passes the same
    // scaled 16 to ServeArtFiles. The pictures come from the art providers registered by then,
    // which is why OnInit pushes the program's own provider earlier. A kind whose picture is not
    // found simply gets no image.
    const int side = ScaleForDPI(16);
    for (const auto& icon : icons) {
        const wxBitmap bitmap = wxArtProvider::GetBitmap(icon.artId, wxART_OTHER, wxSize(side, side));
        if (bitmap.IsOk())
            manager->AddImage(icon.type, bitmap);
    }
}

// The frame's layout settings that the settings object also keeps: written through both, so that
// the settings object's save at exit does not put back the values read at start.
bool* LayoutFlag(qbSettings& settings, const wxString& key)
{
    // The result points into the settings object and is meant to be written at once, not kept. A
    // new setting that both the frame and the settings object store needs an entry here or in
    // LayoutNumber.
    if (key == wxT("Windows/ShowOrganizer"))
        return &settings.m_showOrganizer;
    if (key == wxT("Windows/ShowControlPanel"))
        return &settings.m_showControlPanel;
    if (key == wxT("Windows/ShowLogWindow"))
        return &settings.m_showLogWindow;
    if (key == wxT("Windows/ShowErrorWindow"))
        return &settings.m_showErrorWindow;
    if (key == wxT("Misc/AutomaticSpellChecking"))
        return &settings.m_automaticSpellChecking;
    if (key == wxT("Misc/ShowEditorHighlighting"))
        return &settings.m_showEditorHighlighting;
    // Null tells the caller that the settings object has no copy of this key, so writing the
    // configuration is enough.
    return nullptr;
}

int* LayoutNumber(qbSettings& settings, const wxString& key)
{
    // The counterpart of LayoutFlag for whole numbers. The two shortcut window keys lead to the x
    // and y of one stored point, so each coordinate is written on its own.
    if (key == wxT("Windows/OrganizerWidth"))
        return &settings.m_organizerWidth;
    if (key == wxT("Windows/OrganizerHeight"))
        return &settings.m_organizerHeight;
    if (key == wxT("Windows/ControlPanelHeight"))
        return &settings.m_controlPanelHeight;
    if (key == wxT("Windows/HelpWindowWidth"))
        return &settings.m_helpWindowWidth;
    if (key == wxT("Windows/LogWindowWidth"))
        return &settings.m_logWindowWidth;
    if (key == wxT("Windows/LogWindowHeight"))
        return &settings.m_logWindowHeight;
    if (key == wxT("Windows/EditorPaletteTabIndex"))
        return &settings.m_editorPaletteTabIndex;
    if (key == wxT("Windows/ShortcutWindowX"))
        return &settings.m_shortcutWindowPosition.x;
    if (key == wxT("Windows/ShortcutWindowY"))
        return &settings.m_shortcutWindowPosition.y;
    return nullptr;
}

void WriteFrameSettingBool(const wxString& key, bool value)
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (manager)
        manager->WriteConfigBool(key, value);
    qbQuobeApp* app = qbGetQuobeApp();
    // The whole test before the question mark guards the lookup: without an application or its
    // settings the pointer is null and only the configuration has been written.
    if (bool* flag = app && app->GetSettings() ? LayoutFlag(*app->GetSettings(), key) : nullptr)
        *flag = value;
}

void WriteFrameSettingInt(const wxString& key, int value)
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (manager)
        manager->WriteConfigInt(key, value);
    qbQuobeApp* app = qbGetQuobeApp();
    if (int* number = app && app->GetSettings() ? LayoutNumber(*app->GetSettings(), key) : nullptr)
        *number = value;
}

// A save the user asked for is confirmed in the status bar.
void NoteProjectSaved(tsProject*, const wxString&)
{
    if (qbMainFrame* frame = GetMainFrame())
        frame->GetStatusBarHelper().ShowMessage(_("Project saved."));
}

bool UsesMultipleWindows()
{
    qbQuobeApp* app = qbGetQuobeApp();
    return app && app->GetSettings() && app->GetSettings()->m_useMultipleWindows;
}

wxString ProgramTitle()
{
    return _("Quobe");
}

void SetMainFrameState(int state)
{
    qbMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    // The numbers are those that CreateMainFrame reads from "Misc/FrameStatus": 2 is minimised, 3
    // maximised, and any other value means normal. For the normal state Restore is called only
    // when there is something to restore from.
    if (state == 2)
        frame->Iconize(true);
    else if (state == 3)
        frame->Maximize(true);
    else if (frame->IsIconized() || frame->IsMaximized())
        frame->Restore();
}

void ClearTopWindow(wxWindow* frame)
{
    // The comparison keeps a frame that is closing from clearing the entry after another window
    // has become the top window.
    if (wxTheApp && wxTheApp->GetTopWindow() == frame)
        wxTheApp->SetTopWindow(nullptr);
}

bool ReadConfigBool(const wxString& key, bool defaultValue)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->ReadConfigBool(key, defaultValue) : defaultValue;
}

bool AutoCompact()
{
    return ReadConfigBool(wxT("Misc/AutoCompact"), false);
}

int AutoCompactSaves()
{
    // The default of 50 stands twice on purpose of the fallback: once for a configuration without
    // the entry and once for a time when there is no project manager to ask. The two must stay
    // equal.
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->ReadConfigInt(wxT("Misc/AutoCompactSaves"), 50) : 50;
}

int Verbosity()
{
    // Callers get an answer at any time: before the settings are loaded, or without this
    // application class, the level is 1. KindleGenerationMode below follows the same pattern with
    // 0.
    qbQuobeApp* app = qbGetQuobeApp();
    return app && app->GetSettings() ? app->GetSettings()->m_verbosity : 1;
}

int KindleGenerationMode()
{
    qbQuobeApp* app = qbGetQuobeApp();
    return app && app->GetSettings() ? app->GetSettings()->m_kindleGenerationMode : 0;
}

wxString InterfaceLanguageCode()
{
    qbQuobeApp* app = qbGetQuobeApp();
    // GetLanguageInfo turns the numeric language into a record whose canonical name looks like
    // "en_GB". Without an application, or for a number wxWidgets does not know, the text is empty.
    const wxLanguageInfo* info = app ? wxLocale::GetLanguageInfo(app->GetLanguage()) : nullptr;
    return info ? info->CanonicalName : wxString();
}

bool CompressProjects()
{
    qbQuobeApp* app = qbGetQuobeApp();
    // Written so that compression is the answer whenever there are no settings to say otherwise;
    // only a loaded settings object can turn it off.
    return !app || !app->GetSettings() || app->GetSettings()->m_compressProjects;
}

void GlobalStringTableNames(wxArrayString& names)
{
    qbQuobeApp* app = qbGetQuobeApp();
    if (!app)
        return;
    const wxStringTables& tables = app->GetStringTables();
    // Builds one flat list in which the name of each table is followed by the names of its
    // strings. A table A with x and y and a table B with z add A, x, y, B, z. The array is not
    // cleared first, so earlier contents stay in front.
    for (size_t i = 0; i < tables.GetCount(); ++i) {
        const wxStringTable* table = tables.GetTable(i);
        names.Add(table->GetTableName());
        for (size_t n = 0; n < table->GetCount(); ++n)
            names.Add(table->GetName(n));
    }
}

// The key the user has for a command, as the shortcut manager writes it ("Shift+Ctrl+Z"): menu
// labels that are set while the program runs carry it after their tab.
wxString CommandKeyText(int commandId)
{
    // An empty text comes back until SetUpShortcutManager has published the manager, and again
    // after OnExit has withdrawn it.
    const wxShortcutManager* manager = wxShortcutManager::Get();
    return manager ? manager->GetShortcutString(commandId) : wxString();
}

// Registered by address in InstallProjectServices and withdrawn in OnExit; as a global object it
// exists for the whole time between the two.
qbSectionPropertiesUndo g_projectUndo;

const qbSettings* AppSettings()
{
    qbQuobeApp* app = qbGetQuobeApp();
    return app ? app->GetSettings() : nullptr;
}

// The organizer pane: the navigator's tree of the open projects and the favourites, which it reads
// from the configuration at once.
wxWindow* CreatePaneWindow(const wxString& paneName, wxWindow* parent, int id)
{
    // Pane names are fixed identifiers and are not translated. Null means that the name is unknown
    // or that what the pane shows is not there yet. The new window belongs to the given parent, as
    // wxWidgets windows do.
    if (paneName == wxT("Bookshelf"))
        return qbGetQuobeApp() ? qbGetQuobeApp()->CreateBookshelfWindow(parent, id) : nullptr;
    if (paneName == wxT("Multihelp"))
        return qbGetQuobeApp() ? qbGetQuobeApp()->CreateMultiHelpPanel(parent, id) : nullptr;
    if (paneName == wxT("EditorPalette"))
        return new qbEditorPalette(parent, id, wxPoint(-200, -200), wxSize(ScaleForDPI(200), ScaleForDPI(600)),
                                   qbEditorPalette::DefaultNotebookStyle);
    if (paneName == wxT("Control Panel"))
        return new qbBookControlPanel(parent, id, wxDefaultPosition, wxSize(ScaleForDPI(200), ScaleForDPI(200)),
                                      wxTAB_TRAVERSAL | wxBORDER_NONE);
    if (paneName != wxT("Organizer"))
        return nullptr;
    // The organizer needs the navigator, which OnInit gives to the project manager before it
    // creates the main frame. With the order reversed this pane would come back as null.
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager || !manager->GetNavigator())
        return nullptr;
    auto* organizer =
        new qbOrganizerWindow(parent, id, wxDefaultPosition, wxSize(ScaleForDPI(200), ScaleForDPI(200)),
                              wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_TAB_EXTERNAL_MOVE |
                                  wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_MIDDLE_CLICK_CLOSE | wxBORDER_NONE);
    if (manager->GetConfig())
        organizer->LoadSettings(*manager->GetConfig());
    return organizer;
}

// The bar stays disabled while the first projects open.
void EnableMenuBar(wxFrame* frame, bool enable)
{
    wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
    if (!bar)
        return;
    // EnableTop works on one top-level menu by its position, so the bar is walked through menu by
    // menu. OnInit calls this twice, with false before the first projects open and with true after
    // them.
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        bar->EnableTop(i, enable);
}

wxString GlobalUserName()
{
    qbQuobeApp* app = qbGetQuobeApp();
    return app && app->GetSettings() ? app->GetSettings()->m_globalUserName : wxString();
}

// The attributes and properties objects can be given, for the property grids and the writers.
std::unique_ptr<wxRichTextHTMLPropertyDescriptionRegistry> s_propertyDescriptions;

// Opening for import is left out until it exists; its answer stays the one without it.
class AppProjectServices : public qbProjectAppServices
{
public:
    void GetGlobalStringTableNames(wxArrayString& names) override { GlobalStringTableNames(names); }
    bool GetEditorWindowLook(qbEditorWindowLook& look) override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        const qbSettings* settings = app ? app->GetSettings() : nullptr;
        if (!settings)
            return false;
        // The answer is copied field by field, so the editor window keeps no pointer into the
        // settings. False above leaves the caller's look untouched.
        look.m_restrictWidth = settings->m_restrictEditorWidth;
        look.m_maxWidth = settings->m_maxEditorWidth;
        look.m_fillWithBitmap = settings->m_editorBackgroundStyle == wxS("Bitmap");
        look.m_fillColour = settings->m_editorBackgroundColour;
        look.m_fillBitmapPath = settings->m_editorBackgroundBitmapPath;
        return true;
    }
    bool CompressProjects() override { return ::CompressProjects(); }
    wxString GetGlobalUserName() override { return GlobalUserName(); }
    bool AutoCompact() override { return ::AutoCompact(); }
    int AutoCompactSaves() override { return ::AutoCompactSaves(); }
    int Verbosity() override { return ::Verbosity(); }
    int KindleGenerationMode() override { return ::KindleGenerationMode(); }
    wxString InterfaceLanguageCode() override { return ::InterfaceLanguageCode(); }
    wxString GetUserTemplatesFolder() override { return qbSettings::GetUserTemplatesFolder(); }
    wxBitmap LoadResourceBitmap(const wxString& name, double threshold) override
    {
        // The bitmap starts out invalid and stays so when there is no application or no such
        // resource; the caller has to test it before drawing.
        wxBitmap bitmap;
        qbQuobeApp* app = qbGetQuobeApp();
        // A program without the picture goes on without it.
        wxLogNull quiet;
        if (app)
            app->GetResources().LoadScaledBitmap(bitmap, name, wxBITMAP_TYPE_PNG, threshold);
        return bitmap;
    }
    wxArrayString* GetSavedProjectFolders() override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        // This and the two methods after it hand out addresses inside the settings object, so the
        // caller works on the live lists and its changes are saved with the settings. The pointers
        // hold only as long as the settings object, and null is the answer before it exists.
        return app && app->GetSettings() ? &app->GetSettings()->m_savedFolders : nullptr;
    }
    wxArrayString* GetRecentProjectTemplates() override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        return app && app->GetSettings() ? &app->GetSettings()->m_recentProjectTemplates : nullptr;
    }
    wxString* GetLastProjectTemplate() override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        return app && app->GetSettings() ? &app->GetSettings()->m_templateFilename : nullptr;
    }
    wxRichTextPageSizeManager* GetPageSizeManager() override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        // The manager is a member of the application, so the caller receives the one shared list
        // of page sizes, and SavePageSizes writes that same list.
        return app ? &app->GetPageSizeManager() : nullptr;
    }
    bool SavePageSizes() override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        // The modified mark is cleared only after the file has been written. When writing fails
        // the mark stays, so the list still counts as unsaved.
        if (!app || !app->GetPageSizeManager().SaveFile(qbSettings::GetPageSizesFile()))
            return false;
        app->GetPageSizeManager().SetModified(false);
        return true;
    }
    void UpdateProjectCustomisations(tsProject* project) override
    {
        if (qbQuobeApp* app = qbGetQuobeApp())
            app->UpdateProjectCustomisations(project);
    }
    bool ShowProjectPropertiesDialog(qbProjectPropertiesEdit& edit) override
    {
        return qbShowProjectPropertiesDialog(edit);
    }
    bool RunTableOfContentsWizard(qbProject& project, wxWindow* parent, wxTableOfContents* table,
                                  qbQuobeProjectData* data) override
    {
        return qbRunTableOfContentsWizard(project, parent, table, data);
    }
    wxString GetUserInitials() override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        return app && app->GetSettings() ? app->GetSettings()->m_userInitials : wxString();
    }
    wxString GetCommandHelp(int id) override
    {
        // The help text is taken from the menu item with this id, so the menu is the one place
        // where it is written. A command that is in no menu, or a top window that is not a frame,
        // gives an empty text.
        wxFrame* frame = wxDynamicCast(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxFrame);
        wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
        wxMenuItem* item = bar ? bar->FindItem(id) : nullptr;
        return item ? item->GetHelp() : wxString();
    }
    wxString GetCommandKeyText(int commandId) override { return CommandKeyText(commandId); }
    // Before the settings exist these answer with the caller's default.
    bool GetAdvancedSettingBool(const wxString& name, bool defaultValue) override
    {
        const qbSettings* settings = AppSettings();
        return settings ? settings->GetAdvancedSettingBool(name) : defaultValue;
    }
    long GetAdvancedSettingLong(const wxString& name, long defaultValue) override
    {
        const qbSettings* settings = AppSettings();
        return settings ? settings->GetAdvancedSettingLong(name) : defaultValue;
    }
    double GetAdvancedSettingDouble(const wxString& name, double defaultValue) override
    {
        const qbSettings* settings = AppSettings();
        return settings ? settings->GetAdvancedSettingDouble(name) : defaultValue;
    }
    wxString GetAdvancedSettingString(const wxString& name, const wxString& defaultValue) override
    {
        const qbSettings* settings = AppSettings();
        return settings ? settings->GetAdvancedSettingString(name) : defaultValue;
    }
    void SetAdvancedSettingBool(const wxString& name, bool value) override
    {
        if (qbSettings* settings = WritableSettings())
            settings->SetAdvancedSettingBool(name, value);
    }
    void SetAdvancedSettingString(const wxString& name, const wxString& value) override
    {
        if (qbSettings* settings = WritableSettings())
            settings->SetAdvancedSettingString(name, value);
        // This one value is also handed to a static setter, and that happens even when there is no
        // settings object to store it in.
        if (name == wxS("Extra find and replace symbols"))
            qbSettings::SetExtraFindSymbols(value);
    }
    bool GetFindPromptForNextDocument() override
    {
        const qbSettings* settings = AppSettings();
        // Prompting is the default: only a settings object with the flag off makes the answer
        // false.
        return !settings || settings->m_findSettings.m_promptForNextDocument;
    }
    void SetFindPromptForNextDocument(bool prompt) override
    {
        if (qbSettings* settings = WritableSettings())
            settings->m_findSettings.m_promptForNextDocument = prompt;
    }
    wxString GetSearchHistoryFile() override { return qbSettings::GetSearchHistoryFile(); }
    wxString GetCustomCheckingLibraries() override
    {
        const qbSettings* settings = AppSettings();
        return settings ? settings->GetCustomCheckingOverride() : wxString();
    }
    void SetCustomCheckingLibraries(const wxString& libraries) override
    {
        if (qbSettings* settings = WritableSettings())
            settings->m_customCheckingLibraries = libraries;
    }

private:
    static qbSettings* WritableSettings()
    {
        // The same lookup as AppSettings, but without const, for the setters of this class. They
        // do nothing when it returns null.
        qbQuobeApp* app = qbGetQuobeApp();
        return app ? app->GetSettings() : nullptr;
    }
};

AppProjectServices g_projectServices;

} // namespace

qbQuobeApp* qbGetQuobeApp()
{
    // The checked cast gives null when no application object exists or when it is of another
    // class. That is why the services in this file test the result each time instead of keeping
    // it.
    return wxDynamicCast(wxApp::GetInstance(), qbQuobeApp);
}

qbQuobeApp::qbQuobeApp()
    : m_multiHelp(std::make_unique<wxMultiHelpManager>()),
      m_helpLanguages(std::make_unique<wxHtmlHelpLanguageManager>()),
      m_tips(std::make_unique<wxHtmlTipProvider>()), m_books(std::make_unique<qbBooksDB>())
{
}

qbQuobeApp::~qbQuobeApp()
{
    // Each shared pointer is cleared only if it still points at this object's member, so a
    // registration made by somebody else survives. All of this has to happen before the members
    // themselves are destroyed.
    if (qbProject::GetGlobalStringTables() == &m_stringTables)
        qbProject::SetGlobalStringTables(nullptr);
    if (ebGetElementTemplates() == &m_elementTemplates)
        ebSetElementTemplates(nullptr);
    if (GetScriptGlobalStringTables() == &m_stringTables)
        SetScriptGlobalStringTables(nullptr);
    RemoveBookBuild();
    qbCodeFormatterCodeEditorCtrl::SetEditorSettings(nullptr);
    qbAssetEditorCodeEditorCtrl::SetEditorSettings(nullptr);
    // The settings go only after the editors above have let go of them. The project manager
    // follows, and with it GetConfig stops answering, which is why nothing is saved here: saving
    // is done in OnExit.
    delete m_settings;
    m_settings = nullptr;
    delete m_projectManager;
    m_projectManager = nullptr;
    // Normally gone with OnExit; an application object that never ran must not leave the process's
    // current registry pointing at it.
    delete m_specialObjectTemplates;
    m_specialObjectTemplates = nullptr;
    delete m_tagDescriptions;
    m_tagDescriptions = nullptr;
    s_propertyDescriptions.reset();
}

const wxCmdLineEntryDesc* qbQuobeApp::GetCommandLineTable()
{
    // The table is static because the caller receives its address, and the last row,
    // wxCMD_LINE_NONE, tells the parser where it ends. wxTRANSLATE only marks the texts for the
    // catalogue. Both "o" and "a" name a log file; OpenLogFile prefers "o" when both are given.
    static const wxCmdLineEntryDesc table[] = {
        {wxCMD_LINE_SWITCH, "h", "help", wxTRANSLATE("displays help on the command line parameters"),
         wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_SWITCH, "v", "version", wxTRANSLATE("print version"), wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_SWITCH, "l", "local-settings",
         wxTRANSLATE("store application settings in the program installation directory"), wxCMD_LINE_VAL_NONE,
         0},
        {wxCMD_LINE_SWITCH, "b", "batch", wxTRANSLATE("write to standard error or log file and quit"),
         wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_SWITCH, "q", "quiet", wxTRANSLATE("show no GUI"), wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_SWITCH, "i", "info",
         wxTRANSLATE("writes verbose informational output, only when writing to a log file"),
         wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_OPTION, "o", "output", wxTRANSLATE("write errors to the specified file"),
         wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_OPTION, "a", "append", wxTRANSLATE("append errors to the specified file"),
         wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_PARAM, nullptr, nullptr, wxTRANSLATE("input file"), wxCMD_LINE_VAL_STRING,
         wxCMD_LINE_PARAM_OPTIONAL},
        {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0},
    };
    return table;
}

wxString qbQuobeApp::GetVersionMessage()
{
    const wxString date(kBuildDate);
    // The year is the part after the last blank of the date: "Dec 12 2021" gives "2021" and so
    // 2021. The date must therefore keep its year at the end, separated by a blank.
    long year = 0;
    date.AfterLast(wxT(' ')).ToLong(&year);
    return wxString::Format(wxT("Vantelle Quobe %ld Version %s, %s"), year, qbSettings::GetVersionNumberText(), date);
}

bool qbQuobeApp::IsBuildOutputFolderName(const wxString& name)
{
    static const wxChar* const folders[] = {
        wxT("Release28"),
        wxT("Debug28"),
        wxT("Release28Unicode"),
        wxT("Debug28Unicode"),
        wxT("Release28EnhUnicode"),
        wxT("Debug28EnhUnicode"),
        wxT("Release28EnhUnicode_x64"),
        wxT("Debug28EnhUnicode_x64"),
        wxT("Release28EnhUnicodeV3"),
        wxT("Debug28EnhUnicodeV3"),
        wxT("Release28EnhUnicode_x64_V3"),
        wxT("Debug28EnhUnicode_x64_V3"),
        wxT("Debug29Unicode"),
        wxT("Release29Unicode"),
        wxT("Debug31"),
        wxT("Release31"),
        wxT("Debug31_x64"),
        wxT("Release31_x64"),
    };
    // The whole name has to match, in the same case. FindProgramFolder uses the answer to step up
    // one level, so that a program started from "/work/quobe/Debug31" finds its files in
    // "/work/quobe".
    for (const wxChar* folder : folders) {
        if (name == folder)
            return true;
    }
    return false;
}

bool qbQuobeApp::IsRootedPath(const wxString& path)
{
    if (path.empty())
        return false;
    // Only the text is looked at, not the disk, and the forms of all systems count everywhere.
    // "/data", "\data" and "C:/data" are rooted; "data/settings.cnf" and an empty path are not.
    // Two characters are enough, so "C:" is rooted as well.
    if (path[0] == wxT('/') || path[0] == wxT('\\'))
        return true;
    return path.length() >= 2 && wxIsalpha(path[0]) && path[1] == wxT(':');
}

bool qbQuobeApp::ReadPortableStartup(const wxString& path, const wxString& programFolder,
                                     qbPortableStartup& startup)
{
    if (!wxFileName::FileExists(path))
        return false;
    std::unique_ptr<wxFileConfig> config(OpenSettingsFile(path));
    if (!config)
        return false;
    // Entries that the file lacks become empty texts or false, so a present but empty file still
    // counts as read. False is returned only when the file is missing or cannot be opened, and
    // startup is then unchanged.
    startup.m_configLocation =
        ExpandAppDir(config->Read(wxT("Settings/ConfigLocation"), wxString()), programFolder);
    startup.m_appSupportFilesDir =
        ExpandAppDir(config->Read(wxT("Settings/AppSupportFilesDir"), wxString()), programFolder);
    startup.m_runningFromExternalDrive = config->ReadBool(wxT("Settings/RunningFromExternalDrive"), false);
    startup.m_externalDrive = config->Read(wxT("Settings/ExternalDrive"), wxString());
    return true;
}

wxString qbQuobeApp::GetDocumentFolder() const
{
    return m_settings ? m_settings->GetDocumentFolder() : wxString();
}

wxString qbQuobeApp::GetUserDataFolder() const
{
    // With local settings everything the user owns lies beside the settings file:
    // "/media/stick/Quobe/settings.cnf" gives "/media/stick/Quobe". The path is known only after
    // ApplyPortableStartup, so callers during OnInit have to come after that step.
    if (m_localSettings && !m_settingsFilePath.empty())
        return wxPathOnly(m_settingsFilePath);
    return GetStandardUserDataFolder(true);
}

wxConfigBase* qbQuobeApp::GetConfig() const
{
    return m_projectManager ? m_projectManager->GetConfig() : nullptr;
}

void qbQuobeApp::SetBatchMode(bool batch)
{
    // The mode is kept here and in the project manager, which asks its own copy when it decides
    // whether to show dialogs. Setting it through this method keeps the two alike; the manager has
    // to exist already to hear of it.
    m_batchMode = batch;
    if (m_projectManager)
        m_projectManager->SetBatchMode(batch);
}

wxString qbQuobeApp::GetResourceArchivePath()
{
    // An empty resource folder means that the resources are not open yet. The British English
    // archive is the answer then, the same one ChooseResourceArchive falls back on.
    if (m_resources.GetResourceFolder().empty())
        return ResolveAppPath(wxT("en_GB/quobe.bin"));
    return ResolveAppPath(m_resources.GetArchivePath());
}

wxString qbQuobeApp::ChooseLocaleFolder(const wxString& programFolder, const wxString& localeName)
{
    // The folder of the chosen language is used only if the program has one. "de_DE" without a
    // folder of that name gives "en_GB", and so does an empty name, which OnInit passes when the
    // locale is not usable.
    if (!localeName.empty() && wxDirExists(programFolder + wxT("/") + localeName))
        return localeName;
    return wxT("en_GB");
}

wxString qbQuobeApp::ChooseResourceArchive(const wxString& programFolder, const wxString& localeFolder)
{
    // The test is for the archive itself, separately from the folder: a language folder that holds
    // only a translation catalogue gives its texts, while the resources still come from the
    // "en_GB" archive. The result is relative to the program folder.
    const wxString localised = localeFolder + wxT("/quobe.bin");
    if (wxFileName::FileExists(programFolder + wxT("/") + localised))
        return localised;
    return wxT("en_GB/quobe.bin");
}

bool qbQuobeApp::ShowToolTips()
{
    // Tool tips show unless a loaded settings object turns them off, so windows made before the
    // settings exist have them.
    return !m_settings || m_settings->m_showToolTips;
}

void qbQuobeApp::InstallBookPaperDatabase()
{
    // Print-on-demand trim sizes come before the office papers wherever papers are listed.
    static wxPrintPaperDatabase trimSizes;
    // The list is static because SetPaperDatabase receives its address. The count test fills it
    // once, so calling the method again does not add the sizes twice.
    if (trimSizes.GetCount() == 0)
        AddBookTrimSizes(trimSizes);
    SetPaperDatabase(&trimSizes);
}

void qbQuobeApp::LoadPageSizes()
{
    // Set before the reading starts, so the loading counts as done whatever the file yields.
    m_pageSizesLoaded = true;
    const wxString path = qbSettings::GetPageSizesFile();
    if (wxFileExists(path))
        m_pageSizeManager.LoadFile(path);
    // A missing file, or one that yields no entries, ends in the standard sizes, so there is
    // always something to choose from. A list with at least one entry is kept as the user left it
    // and only sorted.
    if (m_pageSizeManager.GetCount() == 0) {
        m_pageSizeManager.Clear();
        m_pageSizeManager.AddStandardDefinitions();
    }
    m_pageSizeManager.SortByName();
}

bool qbQuobeApp::LoadSettings()
{
    wxConfigBase* config = GetConfig();
    if (!config)
        return false;
    // OnInit has made the settings object already, since other classes take addresses inside it
    // before this call. The branch serves a call that comes without that step, and existing
    // settings are filled in place, so those addresses stay good.
    if (!m_settings) {
        m_settings = new qbSettings;
        m_settings->InitialiseDefaults();
        InstallCodeEditorSettings(*m_settings);
    }
    // No stored version means that this configuration has never been used. The earlier program's
    // entries are copied in before Load below, so that they are read in this very run and not only
    // in the next.
    if (config->ReadLong(wxT("Misc/LastUsedVersion"), 0) == 0)
        MigrateEarlierSettings(config);
    qbAppValues& values = qbGetAppValues();
    // The language and the drive are facts found out earlier in the start. They go into the shared
    // values before Load, while the marks of an interrupted run are taken out of the same values
    // after it.
    values.m_language = m_language;
    values.m_externalDrive = m_externalDrive;
    const bool loaded = m_settings->Load(config);
    ApplyMessageWindowSettings(*m_settings, *config);
    m_toolBarCustomisations.LoadConfig(wxT("Toolbars"), *config);
    m_previousRunInterrupted = values.m_previousRunEndedAbnormally;
    m_autoLoadDisabled = values.m_automaticLoadingDisabled;
    return loaded;
}

bool qbQuobeApp::SettleDataDrive()
{
    qbAppValues& values = qbGetAppValues();
    // There is nothing to settle when the data are not kept on a drive or when the start-up file
    // has already supplied one. Any other way through this method needs an answer from the user or
    // the one AskForExternalDrive gives for a run without windows.
    if (!m_settings || !m_settings->m_useExternalDriveForData || !values.m_externalDrive.empty())
        return true;
    wxString drive;
    const int answer = AskForExternalDrive(true, drive);
    if (answer == wxID_CANCEL)
        return false;
    if (answer == wxID_OK) {
        values.m_externalDrive = drive;
        m_externalDrive = drive;
    } else if (!m_batchMode && !m_quiet) {
        // A batch or quiet run receives "not required" without anybody having been asked, so only
        // a real answer from the user turns the preference off.
        m_settings->m_useExternalDriveForData = false;
    }
    return true;
}

bool qbQuobeApp::MigrateEarlierSettings(wxConfigBase* config)
{
    // The newer of the two earlier names comes first and the loop ends with the first
    // configuration that can be opened. The two are never merged: with both present, only the
    // entries of "Quobe2" are taken.
    for (const wxChar* name : {wxT("Quobe2"), wxT("Quobe")}) {
        std::unique_ptr<wxConfigBase> earlier(OpenEarlierVersionConfig(name));
        if (!earlier)
            continue;
        CopyConfigEntries(earlier.get(), config);
        // The earlier run's marker says nothing about this version's last run.
        config->Write(wxT("Misc/RunningProgram"), 0L);
        // Paths of the earlier installation would lead into it.
        for (const wxChar* key : {wxT("Spelling/DictionarySearchPath"), wxT("Misc/DocumentDir"),
                                  wxT("Files/GlobalClipLibraryFile"), wxT("Files/ImageBrowserPath")})
            config->Write(key, wxString());
        return true;
    }
    return false;
}

bool qbQuobeApp::SaveSettings()
{
    wxConfigBase* config = GetConfig();
    if (!config || !m_settings)
        return false;
    // The language and the dictionary live outside the settings object and are copied into the
    // shared values before Save. SelectSpellingDictionary puts the user's wish back into
    // m_currentName after it has fallen back on another dictionary, so what is stored here is the
    // wish and not the substitute.
    qbGetAppValues().m_language = m_language;
    // The dictionary chosen during the run is the one the next run starts with.
    qbGetAppValues().m_dictionaryLanguage = m_dictionaryManager.m_currentName;
    m_toolBarCustomisations.SaveConfig(wxT("Toolbars"), *config);
    StoreMessageWindowSettings(*m_settings, *config);
    m_multiHelp->SaveOptions();
    // Save comes last, once the tool bars, the message window settings and the help options have
    // been written to their own places. Only its result is reported to the caller.
    return m_settings->Save(config, true);
}

void qbQuobeApp::CreateToolBarRegistries()
{
    // The four names are the keys under which LoadSettings reads the user's changes to the bars,
    // so renaming one loses what is stored for it. The registry has to be complete before
    // LoadSettings runs, because that call applies the stored state to the bars found here.
    auto* main = new wxToolBarCustomisationInfo(wxT("Main Toolbar"));
    qbMainFrame::AddMainToolbarTools(main);
    m_toolBarCustomisations.AddInfo(main);
    auto* desktop = new wxToolBarCustomisationInfo(wxT("Desktop Text Editor"));
    wxRichTextEditorContainerWindow::AddDefaultFormatBarTools(desktop);
    m_toolBarCustomisations.AddInfo(desktop);
    auto* scrap = new wxToolBarCustomisationInfo(wxT("Text Scrap"));
    AddTextEditorTools(scrap, false);
    m_toolBarCustomisations.AddInfo(scrap);
    // Book sections lead with their properties.
    auto* section = new wxToolBarCustomisationInfo(wxT("Text Section"));
    section->AddTool(qbID_DOCUMENT_PROPERTIES, wxT("Properties"), _("Properties"),
                     ArtBitmapSet(wxT("wxART_RICHTEXT_DOCUMENT_PROPERTIES"), ArtBitmapEntry::KindArtProvider,
                                  16, 24, 32, 48, 64, 128));
    section->AddSeparator();
    AddTextEditorTools(section, true);
    m_toolBarCustomisations.AddInfo(section);
    wxRichTextEditorContainerWindow::SetCustomisationManager(&m_toolBarCustomisations);
}

bool qbQuobeApp::EndEarly()
{
    // Set first, because RestoreLogTarget looks at it: a run that ends early gives the log back
    // even in batch or quiet mode. The server is removed so that no further start of the program
    // is answered by one that is ending.
    m_endingEarly = true;
    delete m_server;
    m_server = nullptr;
    RestoreLogTarget();
    // Always false, so that OnInit can write "return EndEarly()". wxWidgets then ends the program
    // without starting the event loop.
    return false;
}

void qbQuobeApp::RestoreLogTarget()
{
    // A log file, or a run without windows, keeps writing where it writes.
    if (!m_startupLog || m_fileLog || ((m_batchMode || m_quiet) && !m_endingEarly))
        return;
    // The old target comes back only if the start-up log is still the active one; a target that
    // somebody has installed in the meantime stays. Clearing the pointer makes a second call do
    // nothing.
    if (wxLog::GetActiveTarget() == m_startupLog) {
        wxLog::SetActiveTarget(m_previousLog);
        delete m_startupLog;
    }
    m_startupLog = nullptr;
}

bool qbQuobeApp::OpenLogFile(const wxCmdLineParser& parser)
{
    wxString path;
    bool append = false;
    // With "-o" present the first test is already false, the second is not tried, and the file is
    // overwritten. "-a" alone sets append, so its file keeps the earlier lines.
    if (!parser.Found(wxT("o"), &path) && parser.Found(wxT("a"), &path))
        append = true;
    if (path.empty())
        return false;
    FILE* file = wxFopen(path, append ? wxT("a") : wxT("w"));
    if (!file)
        return false;
    // The handle is kept in a member because wxLogStderr writes to the file but does not close it.
    m_logFileHandle = file;
    m_fileLog = new wxLogStderr(file);
    // SetActiveTarget returns the target it replaces and leaves it to the caller. That is the
    // start-up log here, which is deleted, and its pointer is cleared so that RestoreLogTarget
    // does not touch it later. Verbose output is switched on only below this point, hence only
    // with a file.
    wxLog* replaced = wxLog::SetActiveTarget(m_fileLog);
    if (replaced == m_startupLog) {
        delete m_startupLog;
        m_startupLog = nullptr;
    }
    if (parser.Found(wxT("i")))
        wxLog::SetVerbose(true);
    return true;
}

bool qbQuobeApp::FindProgramFolder()
{
    const wxString program = argc > 0 ? wxString(argv[0]) : wxString();
    const wxString current = wxGetCwd();
    // The free function of the same name does the search, helped by the program's own path, the
    // current directory and the environment variable QUOBEDIR. The second attempt below passes an
    // empty variable name, so that the variable plays no part in it.
    wxString folder = ::FindProgramFolder(program, current, wxT("QUOBEDIR"));
    if (!folder.empty() && !wxDirExists(folder)) {
        // A stale variable must not stop the program: it is found the other ways.
        wxLogWarning(_("The folder %s named by QUOBEDIR does not exist; it is not used."), folder);
        folder = ::FindProgramFolder(program, current, wxString());
    }
    if (folder.empty()) {
        ShowAppMessage(_("Sorry, Quobe could not find its own location.\nPlease try an alternative method of "
                         "launching Quobe.") +
                       wxT("Executable: ") + program + wxT("\n") + wxT("Current directory: ") + current +
                       wxT("\n"));
        return false;
    }
    folder = NormalisedPath(folder);
    // AfterLast would give an empty name for "/work/quobe/Debug31/", and the build folder would go
    // unnoticed, so trailing separators go first. The length test keeps the root folder "/" from
    // becoming an empty path.
    while (folder.length() > 1 && (folder.Last() == wxT('/') || folder.Last() == wxT('\\')))
        folder.RemoveLast();
    if (IsBuildOutputFolderName(folder.AfterLast(wxT('/'))))
        folder = wxPathOnly(folder);
    SetAppDir(folder);
    return true;
}

int qbQuobeApp::AskForExternalDrive(bool allowNotRequired, wxString& drive)
{
    // A run without windows has nobody to ask: it goes on without the drive.
    if (m_batchMode || m_quiet)
        return qbDriveSelectionDialog::ID_NOT_REQUIRED;
    // The drive goes in as the current choice and is changed only on OK. The caller tells three
    // answers apart: wxID_OK, wxID_CANCEL and ID_NOT_REQUIRED, the last of which a user can give
    // only when allowNotRequired is true.
    qbDriveSelectionDialog dialog(nullptr);
    dialog.SetAllowNotRequired(allowNotRequired);
    dialog.SetCurrentExternalDrive(drive);
    const int result = dialog.ShowModal();
    if (result == wxID_OK)
        drive = dialog.GetDrive();
    return result;
}

bool qbQuobeApp::ApplyPortableStartup()
{
    const wxString startupPath = JoinPath(GetAppDir(), kStartupFile);
    qbPortableStartup startup;
    // Most installations have no start-up file and leave here with nothing changed. The method has
    // to run before OpenConfiguration, as it decides which file that opens; it returns false only
    // when the user cancels the question about the drive.
    if (!ReadPortableStartup(startupPath, GetAppDir(), startup))
        return true;
    m_runningFromExternalDrive = startup.m_runningFromExternalDrive;
    m_externalDrive = startup.m_externalDrive;
    wxString location = startup.m_configLocation;
    if (IsRootedPath(location))
        location = NormalisedPath(location);
    // Moves the program folder itself, so everything looked up through GetAppDir afterwards comes
    // from the support folder. The settings path set here is provisional: a location in the
    // start-up file replaces it further down.
    if (IsRootedPath(startup.m_appSupportFilesDir)) {
        SetAppDir(NormalisedPath(startup.m_appSupportFilesDir));
        m_settingsFilePath = JoinPath(GetAppDir(), kSettingsFile);
    }

    // Paths here carry no drive letters: a portable installation's drive is
    // the part of the program folder before "/Applications/", or the one it
    // names itself; there is nothing to ask the user.
    wxString drive = m_externalDrive;
    // Takes the part in front of "/Applications/" as the drive: "/media/stick/Applications/Quobe"
    // gives "/media/stick". A drive named in the start-up file has been put into the variable
    // already and is not overridden.
    if (m_runningFromExternalDrive && drive.empty() && GetAppDir().Contains(wxT("/Applications/")))
        drive = GetAppDir().Left(GetAppDir().Find(wxT("/Applications/")));
    // A settings location given in full needs no drive to find it.
    if (drive.empty() && !IsRootedPath(location)) {
        // A program that is said to run from the drive cannot do without it, so "not required" is
        // offered only to one that is not.
        const int answer = AskForExternalDrive(!m_runningFromExternalDrive, drive);
        if (answer == wxID_CANCEL)
            return false;
        if (answer == qbDriveSelectionDialog::ID_NOT_REQUIRED && !m_batchMode && !m_quiet &&
            !m_runningFromExternalDrive) {
            // The user no longer wants the drive: the start-up file goes, and the settings stay
            // where a normal installation keeps them.
            wxLogNull quiet;
            wxRemoveFile(startupPath);
            m_externalDrive.clear();
            return true;
        }
    }
    if (!drive.empty()) {
        // The drive, wherever it came from, is kept for the shared values that LoadSettings fills,
        // and finding one already makes the settings local.
        m_externalDrive = drive;
        m_localSettings = true;
    }

    if (!location.empty()) {
        // A relative location is completed from the drive, or from the program folder without one.
        // "Data/settings.cnf" becomes "/media/stick/Data/settings.cnf" with the drive
        // "/media/stick", and "/opt/quobe/Data/settings.cnf" without a drive when the program lies
        // in "/opt/quobe".
        if (!IsRootedPath(location))
            location = JoinPath(drive.empty() ? GetAppDir() : drive, location);
        const wxString folder = wxPathOnly(location);
        // The folder is made now, so that opening the configuration and saving it at exit find a
        // place for the file. A failure is silent here.
        if (!folder.empty() && !wxDirExists(folder)) {
            wxLogNull quiet;
            wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        }
        m_settingsFilePath = location;
        // A start file that names a settings file makes the installation
        // portable even without a drive.
        m_localSettings = true;
    }
    return true;
}

void qbQuobeApp::OpenConfiguration()
{
    // The cast gives both branches of the conditional the same pointer type. Local settings come
    // from a plain file, the others from the place where the user's configuration is normally
    // kept.
    wxConfigBase* config = m_localSettings ? static_cast<wxConfigBase*>(OpenSettingsFile(m_settingsFilePath))
                                           : OpenUserConfig(wxT("Quobe3"), wxT("Vantelle Software"));
    // wxConfig would otherwise replace "$NAME" and the like while reading. Switched off, texts
    // with such characters come back as they were stored.
    config->SetExpandEnvVars(false);
    qbSettingsProfiles::SetProgramFolder(qbSettingsProfiles::FolderBeside(
        m_localSettings ? m_settingsFilePath : GetUserConfigFile(wxT("Quobe3"), wxT("Vantelle Software"))));
    m_projectManager->SetConfig(config, true);
    // Read once, before anything writes the present version. OnInit uses it later to tell a first
    // run, where it is 0, from a run after a change of version.
    m_lastUsedVersion = m_projectManager->ReadConfigLong(wxT("Misc/LastUsedVersion"), 0);
    // The option has the opposite sense of the setting: with "ApplyDefaultsToParagraphStyles" on
    // it is 0, and with the setting off or absent it is 1.
    wxSystemOptions::SetOption(
        wxT("odt.import.usestylesheetdefaults"),
        m_projectManager->ReadConfigBool(wxT("Misc/ApplyDefaultsToParagraphStyles"), false) ? 0 : 1);
}

void qbQuobeApp::ChooseInterfaceLanguage()
{
    m_languageNames.clear();
    m_languageIds.clear();
    for (int id = wxLANGUAGE_UNKNOWN + 1; id < wxLANGUAGE_USER_DEFINED; ++id) {
        // A language is offered when the program folder holds a folder with its canonical name,
        // such as "de_DE". British English is offered without one, so the list is never empty. Ids
        // that share a description appear once, under the first id found.
        const wxLanguageInfo* info = wxLocale::GetLanguageInfo(id);
        if (!info || info->Description.empty())
            continue;
        if (id != wxLANGUAGE_ENGLISH_UK && !wxDirExists(JoinPath(GetAppDir(), info->CanonicalName)))
            continue;
        if (m_languageNames.Index(info->Description) != wxNOT_FOUND)
            continue;
        m_languageNames.Add(info->Description);
        m_languageIds.Add(id);
    }
    // The names and ids are parallel lists, filled together above; searching the ids tells whether
    // the program has this language at all.
    auto offered = [this](int id) { return m_languageIds.Index(id) != wxNOT_FOUND; };

    // The value -1 means undecided. The stored name is tried first and counts only if that
    // language is offered, then the stored number, and at last the language of the system or,
    // where the program does not offer that, British English.
    int language = -1;
    const wxString name = m_projectManager->ReadConfigString(wxT("Misc/LanguageName"));
    if (const wxLanguageInfo* info = name.empty() ? nullptr : wxLocale::FindLanguageInfo(name)) {
        if (offered(info->Language))
            language = info->Language;
    }
    if (language < 0 && m_projectManager->HasConfigEntry(wxT("Misc/Language")))
        language = m_projectManager->ReadConfigInt(wxT("Misc/Language"), wxLANGUAGE_ENGLISH_UK);
    if (language < 0) {
        const int system = wxLocale::GetSystemLanguage();
        language = offered(system) ? system : int(wxLANGUAGE_ENGLISH_UK);
        // The choice made for a first start is stored in both forms, so the next start finds the
        // name and no longer depends on the language of the system.
        m_projectManager->WriteConfigInt(wxT("Misc/Language"), language);
        if (const wxLanguageInfo* info = wxLocale::GetLanguageInfo(language))
            m_projectManager->WriteConfigString(wxT("Misc/LanguageName"), info->CanonicalName);
    }

    wxLocale::AddCatalogLookupPathPrefix(GetAppDir());
    wxLogNull quiet;
    const wxLanguageInfo* info = wxLocale::GetLanguageInfo(language);
    if (info && wxLocale::IsAvailable(language) && m_locale.Init(language, wxLOCALE_LOAD_DEFAULT)) {
        // The texts in the source count as American English. For a user of that language wxWidgets
        // therefore needs no "quobe" catalogue, and for others it looks for one under the lookup
        // path added above.
        m_locale.AddCatalog(wxT("quobe"), wxLANGUAGE_ENGLISH_US, wxString());
    } else {
        // The C library lacks this locale (a system with only C and a few others installed): the
        // program still speaks the chosen language through its own catalogues, and only the
        // verbose log mentions the locale, as nothing is wrong that a user could mend.
        wxLogVerbose(wxT("Could not initialise locale for language %d (%s); its translations are loaded "
                         "without it."),
                     language, info ? info->CanonicalName : wxString(wxT("<unknown>")));
        const int system = wxLocale::GetSystemLanguage();
        const wxLanguageInfo* systemInfo = wxLocale::GetLanguageInfo(system);
        // Trying the system's locale a second time would be pointless when it is the very one that
        // has just failed. The flag keeps its own catalogue out, since the translations of the
        // chosen language are loaded separately below.
        if (system != language && systemInfo && wxLocale::IsAvailable(system) &&
            m_locale.Init(system, wxLOCALE_DONT_LOAD_DEFAULT)) {
            wxLogVerbose(wxT("The system locale %s is used for numbers and dates."),
                         systemInfo->CanonicalName);
        }
        auto* translations = new wxTranslations;
        translations->SetLanguage(static_cast<wxLanguage>(language));
        translations->AddStdCatalog();
        translations->AddCatalog(wxT("quobe"), wxLANGUAGE_ENGLISH_US);
        // wxWidgets takes the object over and deletes it, replacing the translations that were
        // active before.
        wxTranslations::Set(translations);
    }
    // Keeps the chosen language even where the locale in use is another one. Settings, dictionary
    // choice and InterfaceLanguageCode go by this value.
    m_language = language;
}

namespace {

bool LoadModuleResourceText(wxString& text, const wxString& path)
{
    qbQuobeApp* app = qbGetQuobeApp();
    return app && app->GetResources().LoadText(text, path);
}

wxString ResourceArchiveUrl()
{
    qbQuobeApp* app = qbGetQuobeApp();
    // Turned into a "file:" address so that the wxWidgets file system classes can open the
    // archive. Without an application the text is empty.
    return app ? wxFileSystem::FileNameToURL(wxFileName(app->GetResourceArchivePath())) : wxString();
}

PromptSettings* AppPromptSettings()
{
    qbQuobeApp* app = qbGetQuobeApp();
    return app && app->GetSettings() ? &app->GetSettings()->m_promptSettings : nullptr;
}

// The pages of the root and project-root folders take the editor's background and width.
void DesktopAppearance(wxColour& colour, wxBitmap& bitmap, bool& useBitmap, int& maxWidth)
{
    qbQuobeApp* app = qbGetQuobeApp();
    const qbSettings* settings = app ? app->GetSettings() : nullptr;
    if (!settings)
        return;
    // The four results are only written when there are settings; otherwise the caller's own values
    // stay. The bitmap is given even when the style is not "Bitmap", and useBitmap says whether to
    // draw it.
    colour = settings->m_editorBackgroundColour;
    bitmap = settings->m_editorBackgroundBitmap;
    useBitmap = settings->m_editorBackgroundStyle == wxS("Bitmap");
    maxWidth = settings->m_maxEditorWidth;
}

void ShowAppHelpTopicFor(const wxString& topic, wxWindow* window)
{
    if (qbQuobeApp* app = qbGetQuobeApp())
        app->ShowHelp(topic, window);
}

void ShowAppHelpTopic(const wxString& topic)
{
    // A caller without a window of its own gets the one that has the keyboard focus as the parent
    // of the help; that can be null when no window of the program has it.
    ShowAppHelpTopicFor(topic, wxWindow::FindFocus());
}

// A drawing's file in the editor the writer configured for its type, with the writer saying when
// they are done; the file is removed unless it came back.
bool EditDrawingFile(const wxString& path, const wxString& fileType, wxWindow* parent)
{
    // Removes the file quietly and returns false, so each way of giving up is one return
    // statement. On true the file is left in place for the caller to read.
    const auto discard = [&path] {
        wxLogNull quiet;
        if (wxFileExists(path))
            wxRemoveFile(path);
        return false;
    };
    wxEditorCommandManager* commands = wxEditorCommandManager::Get();
    if (!commands || !commands->EditFile(path, fileType))
        return discard();
    const wxString caption = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(wxS("Quobe"));
    // The editor is another program and nothing reports its end, so the message box is what makes
    // this function wait. The file is read back only after OK.
    if (ShowMessage(_("When you have finished editing, press OK to reload the file.\nPress Cancel to discard edits."),
                    caption, wxOK | wxCANCEL | wxICON_INFORMATION, parent) != wxOK)
        return discard();
    if (!wxFileExists(path)) {
        ShowMessage(_("Sorry, the temporary file seems to have disappeared."), caption, wxOK | wxICON_EXCLAMATION,
                    parent);
        return false;
    }
    return true;
}

bool ConfigureDrawingEditors(const wxString& fileType, wxWindow* parent)
{
    // The file type is a key in English; only the dialog's heading shows it translated. The type
    // must already be known to the command manager, or the answer is false without a dialog.
    wxEditorCommandManager* commands = wxEditorCommandManager::Get();
    wxEditorCommands* type = commands ? commands->FindFileType(fileType, wxEDITOR_FIND_BY_NAME) : nullptr;
    if (!type)
        return false;
    wxCommandEditorDialog dialog(type->GetEditors(), wxString::Format(_("Editors for %s:"), wxGetTranslation(fileType)),
                                 parent, 21500, _("Command Editor"));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // The stored list is replaced only here, so leaving the dialog by Cancel returns before any
    // command has been copied.
    wxCopyEditorCommandArray(type->GetEditors(), dialog.GetCommands());
    return true;
}

// The book viewer is not installed: the module says it is not there yet.
void InstallModuleServices()
{
    // Fills a table of plain function pointers, so that the module can call the application
    // without including its headers. An entry left unset stays at its default, and OnExit installs
    // an empty table again.
    qbModule::Services services;
    services.showHelpTopic = &ShowAppHelpTopic;
    services.showHelpTopicFor = &ShowAppHelpTopicFor;
    services.getPromptSettings = &AppPromptSettings;
    services.loadResourceText = &LoadModuleResourceText;
    services.resourceArchiveUrl = &ResourceArchiveUrl;
    services.showProjectPage = &ShowProjectPage;
    services.projectSaved = &NoteProjectSaved;
    services.syncViewWithFrame = &SyncViewWithFrame;
    services.clearProjectPanes = &ClearProjectPanes;
    services.getDesktopAppearance = &DesktopAppearance;
    services.importDocuments = &RunImportDocumentsCommand;
    services.importUpdatedImages = &RunImportUpdatedImagesCommand;
    services.importFromProject = &RunImportFromProjectCommand;
    services.copyDocuments = &RunCopyDocumentsCommand;
    services.reimportProject = &qbProjectManager::ReimportCurrentProject;
    qbModule::SetServices(services);
    SetEbookImporter(&ImportEbookWithMessages);
    // This object and the one below are static because only their addresses are registered; both
    // must live on after the function returns. OnExit registers null for each of them.
    static qbRichTextEditorCustomFunctionality editorFunctionality;
    wxRichTextEditorCustomFunctionality::SetCustomFunctionality(&editorFunctionality);
    static wxRichTextDrawingEditingServices drawingEditing{&EditDrawingFile, &ConfigureDrawingEditors};
    wxRichTextDrawingEditingServices::Install(&drawingEditing);
}

void ApplyDesktopAppearance()
{
    for (tsModule* module : tsModule::GetModules()) {
        // Other modules may be registered with the framework; the cast picks out those of the
        // application's own class.
        if (auto* application = wxDynamicCast(module, qbModule))
            application->ApplyDesktopAppearance();
    }
}

// The answers that belong to the build and speech code stay those without them until that code
// exists.
qbStylePropertiesDialogOpener g_stylePropertiesDialog;

// The frame's keyed settings come from the configuration the frame reads by itself.
class AppMainFrame : public qbFrameHost
{
public:
    wxString GetAppTitle() override { return ProgramTitle(); }
    bool ShowNameGenerator(wxWindow* parent) override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        if (!app)
            return false;
        // The lists belong to the application, so they are read from the resources once and serve
        // every later dialog. The loader looks the application up when it is called instead of
        // capturing it.
        qbNameGeneratorData& names = app->GetNameGeneratorData();
        names.SetLoader([](wxString& text, const wxString& name) {
            qbQuobeApp* running = qbGetQuobeApp();
            return running && running->GetResources().LoadText(text, name);
        });
        qbNameGeneratorDialog dialog(parent, &names, app->GetSettings() && app->GetSettings()->m_showToolTips);
        dialog.ShowModal();
        return true;
    }
    bool OpenBookForReading(wxWindow* window, const wxString& path) override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        return app && app->OpenBookForReading(window, path);
    }
    wxString LoadResourceText(const wxString& name) override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        wxString text;
        if (app)
            app->GetResources().LoadText(text, name);
        return text;
    }
    bool UsesMultipleWindows() override { return ::UsesMultipleWindows(); }
    void SetWindowState(int state) override { SetMainFrameState(state); }
    void ClearTopWindow(wxWindow* frame) override { ::ClearTopWindow(frame); }
    wxWindow* CreatePaneWindow(const wxString& paneName, wxWindow* parent, int id) override
    {
        return ::CreatePaneWindow(paneName, parent, id);
    }
    bool ShowToolPage(const wxString& title) override { return ::ShowToolPage(title); }
    void WriteSettingBool(const wxString& key, bool value) override { WriteFrameSettingBool(key, value); }
    void WriteSettingInt(const wxString& key, int value) override { WriteFrameSettingInt(key, value); }
    void RunToolLink(const wxString& link) override { ::RunToolLink(link); }
    qbToolsDB* GetToolsDB() override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        return app ? app->GetToolsDB() : nullptr;
    }
    void RunSetupWizard(wxWindow* parent) override { ::RunSetupWizard(parent, false); }
    void ShowTips(wxWindow* parent, bool atStartup) override
    {
        if (qbQuobeApp* app = qbGetQuobeApp())
            app->ShowTips(parent, atStartup);
    }
    void ApplyShortcutChanges() override
    {
        if (qbQuobeApp* app = qbGetQuobeApp())
            app->ApplyShortcutChanges();
    }
    wxString GetAutoReplaceFileName() override
    {
        return wxFileName(qbGetUserDataFolder(), wxS("autoreplace.db")).GetFullPath();
    }
    bool ShowPreferences(wxWindow* parent, const wxString& page) override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        if (!app || !app->GetSettings())
            return false;
        // Show tells whether there are changes to take over, and the spelling part of them is
        // applied to the running checker at once. The value returned below only says that the
        // dialog could be shown.
        if (qbSettingsDialog::Show(parent, *app->GetSettings(), app->GetConfig(), page))
            app->ApplySpellingPreferences();
        return true;
    }
    void SavePronunciations() override
    {
        if (qbQuobeApp* app = qbGetQuobeApp())
            app->SavePronunciations();
    }
    bool ShowMobilePreferences(wxWindow* parent) override { return ShowMobilePreferencesDialog(parent); }
    bool ShowAdvancedPreferences(wxWindow* parent, const wxString& setting) override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        if (!app || !app->GetSettings())
            return false;
        if (qbSettingsDialog::Show(parent, *app->GetSettings(), app->GetConfig(), wxS("Advanced"), setting))
            app->ApplySpellingPreferences();
        return true;
    }
    wxString GetUserDataFolder() override { return qbGetUserDataFolder(); }
    bool OpenProjectFile(const wxString& path, bool readOnly) override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        // Opening through the application adds its own rules, such as turning to the project page
        // and keeping or closing other projects. Without it the base class does what it can.
        return app ? app->OpenProjectFile(path, true, readOnly) : qbFrameHost::OpenProjectFile(path, readOnly);
    }
};

AppMainFrame g_mainFrameServices;

} // namespace

void qbQuobeApp::InstallProjectServices()
{
    // Each call registers an object or a set of functions with code that knows nothing of the
    // application. The string tables are a member, so the destructor takes them out of both places
    // again, while OnExit withdraws the services.
    qbProjectAppServices::Install(&g_projectServices);
    qbProject::SetGlobalStringTables(&m_stringTables);
    SetScriptGlobalStringTables(&m_stringTables);
    InstallBuildHost();
    InstallBookBuild();
    InstallInsertedDocumentReading();
    InstallSectionPropertiesSupport();
    InstallRegionEditingSupport();
    InstallPageStyleEditing();

    qbProjectUndoServices::Install(&g_projectUndo);
}

// Before the menus exist: the menu build takes the user's keys and favourites from the published
// manager's list, loaded from the store, and refills that list with the menus' commands.
void qbQuobeApp::SetUpShortcutManager()
{
    // The command for editing shortcuts gets Ctrl+. as its primary key, switched off at first.
    // This is put in place before the user's stored keys are loaded.
    wxShortcut& editor = m_shortcutManager.GetEditorShortcut();
    editor.m_commandId = 1278;
    editor.m_name = wxT("Edit Shortcuts");
    editor.m_primary.SetFlags(wxSHORTCUT_CTRL);
    editor.m_primary.m_keyCode = '.';
    editor.m_primary.m_enabled = false;
    const wxString store = JoinPath(qbGetUserDataFolder(), wxT("shortcuts.dat"));
    if (wxFileName::FileExists(store))
        m_shortcutManager.LoadFile(store);
    wxShortcutManager::Set(&m_shortcutManager);
}

void qbQuobeApp::InstallMainFrameServices()
{
    // Has to come before CreateMainFrame, because the frame asks this host for its panes, its
    // title and its settings. Only the address of the global object is registered, and OnExit
    // withdraws it.
    qbFrameHost::Install(&g_mainFrameServices);
    InstallEditorShortcutServices();
}

void qbQuobeApp::InitSpecialObjectTemplates()
{
    // The two functions fetch the settings and the configuration at the time of use. OnInit calls
    // this method before the settings object is made, so a pointer taken here would be null for
    // good.
    if (!m_specialObjectTemplates)
        m_specialObjectTemplates = new qbRichTextSpecialObjectTemplates(
            [this]() -> const qbSettings* { return m_settings; },
            [this]() -> wxConfigBase* { return m_projectManager ? m_projectManager->GetConfig() : nullptr; });
    wxRichTextSpecialObjectTemplates& registry = *m_specialObjectTemplates;
    registry.Add(new wxRichTextIndexObjectTemplate);
    registry.Add(new wxRichTextFootnoteObjectTemplate);
    registry.Add(new wxRichTextImageObjectTemplate);
    registry.Add(new qbRichTextMediaObjectTemplate);
    registry.Add(new wxRichTextHTMLObjectTemplate);
    registry.Add(new qbRichTextDrawingObjectTemplate);
    registry.Add(new wxRichTextBookmarkObjectTemplate);
    registry.Add(new wxRichTextHRuleObjectTemplate);
    registry.Add(new wxRichTextNonBreakingHyphenObjectTemplate);
    registry.Add(new wxRichTextHTMLElementTemplate);
    registry.Add(new wxRichTextNoteTemplate);
    registry.Add(new wxRichTextConditionalContentTemplate);
    registry.Add(new wxRichTextRefTemplate);
    // The program's own field kinds come before the marker.
    RegisterFieldTemplates(registry);
    wxRichTextBibliographyNewRefDialog::SetHelpId(1253);
    wxRichTextAdvancedFindPresetDialog::SetHelpId(1214);
    wxRichTextAdvancedFindModalDialog::SetHelpId(1215);
    wxRichTextAdvancedFindExceptionDialog::SetHelpId(1217);
    wxRichTextAdvancedFindBulkExceptionDialog::SetHelpId(1218);
    static wxRichTextAdvancedFindPresetCriteriaMenus findCriteriaMenus;
    wxRichTextAdvancedFindPresetDialogHelper::SetCriteriaMenus(&findCriteriaMenus);
    wxRichTextAdvancedFindDialogHelperBase::SetClipboardReplacement(true);
    registry.Add(new wxRichTextMarkerTemplate);
    // The index is built from what has been added, so it has to follow the last Add. A template
    // added later is not in it until it is built again.
    registry.BuildIndex();
}

void qbQuobeApp::InitMetadataTemplates()
{
    // The language lists are read while the table is filled. Registering the table by address
    // comes after that, and the destructor clears the registration if it still points here.
    ebAddStandardElementTemplates(m_elementTemplates, wxEncodingEnumeratorModule::GetLanguageCodes(),
                                  wxEncodingEnumeratorModule::GetLanguageNames());
    ebSetElementTemplates(&m_elementTemplates);
    // The metadata page offers the series rows only when the program asks for them.
    ebBasicInfoPage::SetSeriesEnabled(true);
}

void qbQuobeApp::InitTagDescriptions()
{
    // A second call leaves the registry as it is, together with the changes the user has made to
    // it in this run.
    if (m_tagDescriptions)
        return;
    if (!s_propertyDescriptions) {
        s_propertyDescriptions = std::make_unique<qbRichTextHTMLPropertyDescriptionRegistry>();
        s_propertyDescriptions->InitStandardDescriptions();
    }
    m_tagDescriptions = new wxRichTextHTMLTagDescriptionRegistry;
    m_tagDescriptions->InitStandardDescriptions();
    // The program's own elements, made by their own templates.
    struct OwnTag
    {
        const char* tag;
        const char* description;
        wxRichTextAttr attributes;
        bool hidden;
    };
    // One look is prepared for the comment element; the other elements bring theirs from their
    // template classes, so a change there shows here too.
    wxRichTextAttr commentLook;
    MakeDefaultTagDisplayAttributes(commentLook);
    const OwnTag ownTags[] = {
        {"comment", wxTRANSLATE("Inserts a note or comment for the selected content."), commentLook, false},
        {"condition", wxTRANSLATE("Includes the selected content only when a condition holds."),
         wxRichTextConditionalContentTemplate::GetTagDescriptionAttributes(), false},
        {"ref", wxTRANSLATE("Marks the selected content as a target for cross-references."),
         wxRichTextRefTemplate::GetTagDescriptionAttributes(), false},
        // The program's own spans; nothing for the author to insert.
        {"marker", wxTRANSLATE("Marks a span of content for the program's own use."),
         wxRichTextMarkerTemplate::GetTagDescriptionAttributes(), true},
    };
    for (const OwnTag& own : ownTags) {
        // The tag serves as its name, its label and, just below, as the name of the template that
        // makes it, so the three have to stay equal. The description was only marked for
        // translation in the table and is translated now, after the language has been chosen.
        wxRichTextHTMLTagDescription description(own.tag, own.tag, wxGetTranslation(own.description));
        description.SetTemplateName(own.tag);
        description.SetAttributes(own.attributes);
        description.SetHidden(own.hidden);
        m_tagDescriptions->AddTag(description);
    }
    // The user's settings are read last, when the standard and the program's own elements are all
    // in the registry. What they say about an element thus applies over its defaults.
    const wxString settings = qbSettings::GetTagSettingsFile();
    if (wxFileName::FileExists(settings))
        m_tagDescriptions->LoadSettings(settings);
    qbSpeechTagCustomisation::Install(m_tagDescriptions);
}

int qbQuobeApp::AddDefaultHighlightDefinitions()
{
    // The count before and after gives the result, so the definitions that come from the templates
    // are included. With 4 definitions before and 14 after, the answer is 10; zero tells the
    // caller that the list was complete and need not be saved.
    const size_t before = m_symbolHighlights.GetCount();
    const struct
    {
        const wxChar* name;
        wxString symbol;
        wxString replacement;
        bool enabled;
        wxColour background;
        wxColour text;
    } defaults[] = {
        {wxT("Line break"), wxString(wxUniChar(29)), wxT("|"), true, wxNullColour, wxNullColour},
        {wxT("Bookmark"), wxT("bookmark"), wxString(), true, wxColour(226, 226, 226), wxNullColour},
        {wxT("Link"), wxT("link"), wxString(), true, wxNullColour, wxColour(0, 0, 255)},
        {wxT("Space"), wxT(" "), wxString(wxUniChar(183)), false, wxNullColour, wxNullColour},
        {wxT("Non-breaking space"), wxString(wxUniChar(160)), wxString(wxUniChar(183)), true,
         wxColour(255, 128, 128), wxNullColour},
        {wxT("Paragraph break"), wxT("paragraph-break"), wxString(), false, wxColour(wxT("#CFD0FF")),
         wxNullColour},
        {wxT("Tab"), wxT("\t"), wxString(wxUniChar(8594)), true, wxColour(255, 255, 0), wxNullColour},
        {wxT("Guidelines"), wxString(), wxString(), true, wxColour(wxT("LIGHT GREY")), wxNullColour},
        {wxT("Direct character formatting"), wxString(), wxString(), false, wxColour(wxT("#FFE7E7")),
         wxNullColour},
        {wxT("Automatic spell checking"), wxString(), wxString(), true, wxNullColour, wxNullColour},
    };
    for (const auto& entry : defaults) {
        // A definition of the same name is left alone, whether it came from the user's file or
        // from an earlier call. New defaults can thus be added to this table without undoing what
        // the user has changed.
        if (m_symbolHighlights.FindIndexByName(entry.name) != wxNOT_FOUND)
            continue;
        wxRichTextAttr attributes;
        if (entry.background.IsOk())
            attributes.SetBackgroundColour(entry.background);
        // A text colour brings an underline with it. In the table above that concerns "Link"
        // alone, which becomes blue and underlined.
        if (entry.text.IsOk()) {
            attributes.SetTextColour(entry.text);
            attributes.SetFontUnderlined(true);
        }
        wxRichTextSymbolHighlightDefinition definition(entry.name, entry.symbol, attributes);
        definition.SetReplacementSymbol(entry.replacement);
        definition.SetEnabled(entry.enabled);
        m_symbolHighlights.AddDefinition(definition);
    }
    AddTemplateHighlightDefinitions(&m_symbolHighlights, m_specialObjectTemplates);
    const int added = static_cast<int>(m_symbolHighlights.GetCount() - before);
    // Sorting is needed only when something has been appended; an unchanged list keeps its order.
    if (added > 0)
        m_symbolHighlights.Sort();
    return added;
}

void qbQuobeApp::ResetSymbolHighlights()
{
    // The list has to be emptied first, since AddDefaultHighlightDefinitions skips names it
    // already finds. Marking it as modified makes OnExit write the restored list to the file.
    m_symbolHighlights.ClearDefinitions();
    AddDefaultHighlightDefinitions();
    m_symbolHighlights.RebuildIndexes();
    m_symbolHighlights.SetModified();
}

void qbQuobeApp::ApplySymbolHighlights()
{
    // The definitions go to the object templates first, then the index is rebuilt from them. The
    // display mode is copied to the shared values and to the field type before the redraw below,
    // which would otherwise still use the old mode.
    ApplyHighlightDefinitions(&m_symbolHighlights, m_specialObjectTemplates);
    m_symbolHighlights.RebuildIndexes();
    if (m_settings) {
        qbGetAppValues().m_fieldDisplayMode = m_settings->m_fieldDisplayMode;
        wxRichTextFieldTypeSpecialObject::SetFieldDisplayMode(m_settings->m_fieldDisplayMode);
    }
    // The editors lay out and draw their objects anew: a new display mode changes their sizes.
    for (wxWindow* window : wxTopLevelWindows)
        window->Refresh();
    qbRedrawAllEditors();
}

namespace {

// The editors' display follows the program's settings, which the speech page's "Verbose display"
// changes as the preferences do.
class AppEditorDisplay : public qbEditorDisplayServices
{
public:
    int GetFieldDisplayMode() const override
    {
        const qbQuobeApp* app = qbGetQuobeApp();
        return app && app->GetSettings() ? app->GetSettings()->m_fieldDisplayMode
                                         : qbEditorDisplayServices::GetFieldDisplayMode();
    }
    void SetFieldDisplayMode(int mode) override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        if (!app || !app->GetSettings()) {
            qbEditorDisplayServices::SetFieldDisplayMode(mode);
            return;
        }
        // The settings object comes before the call of ApplySymbolHighlights, which reads the mode
        // from there. Writing the configuration as well stores the choice at once instead of at
        // the end of the run.
        app->GetSettings()->m_fieldDisplayMode = mode;
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->WriteConfigInt(wxT("Misc/FieldDisplayMode"), mode);
        app->ApplySymbolHighlights();
    }
    bool GetShowEditorHighlighting() const override
    {
        const qbQuobeApp* app = qbGetQuobeApp();
        return app && app->GetSettings() ? app->GetSettings()->m_showEditorHighlighting
                                         : qbEditorDisplayServices::GetShowEditorHighlighting();
    }
};

} // namespace

void qbQuobeApp::SetUpSymbolHighlighting()
{
    // Static because the registration keeps its address. It looks the application up at each call
    // and falls back on the base class when there are no settings.
    static AppEditorDisplay display;
    qbEditorDisplayServices::Install(&display);
    const wxString path = qbSettings::GetHighlightingFile();
    if (wxFileName::FileExists(path) && !m_symbolHighlights.LoadFile(path))
        wxLogWarning(_("Sorry, the highlighting definitions in %s could not be read."), path);
    // After a first start, or with a new version that knows more definitions, something is added
    // and the file is written below. When the stored file was already complete, it is not touched.
    const bool changed = AddDefaultHighlightDefinitions() > 0;
    // Once the list is complete: the stored and the added definitions alike.
    ApplyHighlightDefinitions(&m_symbolHighlights, m_specialObjectTemplates);
    m_symbolHighlights.RebuildIndexes();
    m_symbolHighlights.SetAsCurrent();
    wxRichTextEnhancedDrawingHandler::Register();
    if (changed) {
        if (!wxDirExists(qbGetUserDataFolder()))
            CreateDirectories(qbGetUserDataFolder());
        m_symbolHighlights.SaveFile(path);
    }
}

bool qbQuobeApp::SelectSpellingDictionary()
{
    const wxString searchPath = qbDictionaryManager::WithSystemFolder(m_settings->GetDictionarySearchPath());
    wxString wanted = qbGetAppValues().m_dictionaryLanguage;
    // An empty name means that nothing has been chosen yet; the two other texts are forms of an
    // explicit "no dictionary". All three pass an empty name to LoadDictionaries, but further down
    // only the empty one leads to a search by interface language.
    const bool unset = wanted.empty() || wanted == wxS("<None>") || wanted == wxS("(none)");
    m_dictionaryManager.m_currentName = wanted;
    m_dictionaryManager.LoadDictionaries(searchPath, GetAppDir(), m_spellEngine.get(),
                                         unset ? wxString() : wanted);
    // After loading, "(none)" as the current name says that the wanted dictionary was not found.
    // Any other name means that it has been selected.
    if (!unset && m_dictionaryManager.m_currentName != wxS("(none)"))
        return true;
    if (!unset) {
        // The chosen dictionary is not installed here: one of the same language, else of the system's
        // language, rather than no checking at all. The choice itself is kept for later runs.
        const wxString language = wxLocale::GetLanguageCanonicalName(m_language);
        const wxString system = wxLocale::GetLanguageCanonicalName(wxLocale::GetSystemLanguage());
        const wxString english = wanted.StartsWith(wxS("English")) ? wxString(wxS("en_")) : wxString();
        // Tried in this order: the interface locale, the system's locale, any dictionary of the
        // interface language, and any English one if the wish began with "English". With German
        // for Austria on a British system these are "de_AT", "en_GB", "de_" and perhaps "en_".
        for (const wxString& prefix :
             {language, system, language.BeforeFirst(wxS('_')) + wxS("_"), english}) {
            if (prefix.empty() || prefix == wxS("_"))
                continue;
            for (const auto& dictionary : m_dictionaryManager.GetDictionaries()) {
                // A prefix ending in "_" matches by its beginning, so "de_" accepts "de_DE"; the
                // full names must match exactly. An empty locale name yields "_", which the test
                // above skips, because it stands for no language.
                if (dictionary->GetFileName() == prefix ||
                    (prefix.EndsWith(wxS("_")) && dictionary->GetFileName().StartsWith(prefix))) {
                    if (m_dictionaryManager.SelectDictionary(m_spellEngine.get(),
                                                             dictionary->GetFileName())) {
                        // The wish replaces the name of the substitute, because SaveSettings
                        // stores m_currentName. Once the wanted dictionary is installed, a later
                        // run finds it by this name.
                        m_dictionaryManager.m_currentName = wanted;
                        return true;
                    }
                }
            }
        }
        m_dictionaryManager.m_currentName = wanted;
        return false;
    }
    if (wanted == wxS("(none)") || wanted == wxS("<None>"))
        return false;
    const wxString language = wxLocale::GetLanguageCanonicalName(m_language);
    // Only the exact locale of the interface is tried here, such as "en_GB". Without a dictionary
    // of that file name the answer is false, and SetUpSpelling prepares the message about it.
    qbDictionary* dictionary = m_dictionaryManager.FindByFileName(language);
    return dictionary && m_dictionaryManager.SelectDictionary(m_spellEngine.get(), dictionary->GetName());
}

void qbQuobeApp::LoadFindPresets()
{
    const wxString file = qbSettings::GetGlobalFindPresetsFile();
    qbAdvancedFindPresetCollectionSource::LoadGlobalCollection(m_globalFindPresets, file);
    // The collection is a member and is registered by address together with its file; OnExit
    // withdraws both.
    qbAdvancedFindPresetCollectionSource::SetGlobalCollection(&m_globalFindPresets, file);
}

void qbQuobeApp::SetUpSpelling(qbMainFrame* frame)
{
    // The engine comes first, since the word list belongs to it and both the checker and the
    // dictionary choice work on it. The method also needs the settings, which it uses without
    // testing for null.
    m_spellEngine = std::make_unique<qbMySpellInterface>();
    PersonalWordList& words = m_spellEngine->GetPersonalWordList();
    words.SetFileName(JoinPath(qbGetUserDataFolder(), wxT("personaldictionary.dic")));
    // An absent word list is normal and passes in silence. A warning appears only when loading
    // failed and the list has a reason to give. The "%s" keeps percent signs in that text from
    // being read as format codes.
    if (!words.LoadWordList() && !words.GetLoadProblem().empty())
        wxLogWarning(wxS("%s"), words.GetLoadProblem());
    m_spellChecker = std::make_unique<qbRichTextActiveSpellCheck>();
    m_spellChecker->SetEngine(m_spellEngine.get());
    m_spellChecker->SetEnabled(m_settings->m_automaticSpellChecking);
    // Delayed checking is always part of the mode; the preference only adds immediate checking to
    // it. ApplySpellingPreferences builds the same combination after a change in the preferences.
    m_spellChecker->SetMode(m_settings->m_automaticSpellCheckingImmediateUpdate
                                ? qbRichTextActiveSpellCheck::ModeImmediate |
                                      qbRichTextActiveSpellCheck::ModeDelayed
                                : qbRichTextActiveSpellCheck::ModeDelayed);
    m_spellChecker->SetWebSearchCommand(m_settings->m_webSearchCommand);
    m_spellChecker->SetSettings(m_settings);
    qbQuobeInspectorPaletteHandler::SetSpellingEngine(m_spellEngine.get());
    qbQuobeInspectorPaletteHandler::SetShowDocumentTitles(m_settings->m_inspectorShowDocumentTitles);
    // Passed as a function, so the palette reads the present value each time and needs no notice
    // when the preference changes.
    qbQuobeInspectorPaletteHandler::SetSpellingExceptionsMode([this] { return m_settings->m_spellCheckExceptionsMode; });
    // The palette receives a copy of these values, not a pointer. The same lambda therefore runs
    // once now and again each time the options dialog has been confirmed.
    const auto giveNavigatorSettings = [this] {
        qbRichTextInspectorPalettePanel::NavigatorSettings navigator;
        navigator.shown = m_settings->m_useNavigatorControls;
        navigator.friction = m_settings->m_navigatorThumbwheelFriction;
        navigator.lineSpeed = m_settings->m_navigatorThumbwheelLineSpeed;
        navigator.reverse = m_settings->m_navigatorReverseWheelDirection;
        qbRichTextInspectorPalettePanel::SetNavigatorSettings(navigator);
    };
    giveNavigatorSettings();
    qbRichTextInspectorPalettePanel::SetOptionsDialog([this, giveNavigatorSettings](wxWindow* parent) {
        if (!qbInspectorOptionsDialog::ShowFor(parent))
            return false;
        qbQuobeInspectorPaletteHandler::SetShowDocumentTitles(m_settings->m_inspectorShowDocumentTitles);
        giveNavigatorSettings();
        return true;
    });
    // A missing dictionary does not stop the start. The text is only handed to the checker, with
    // the name of the wanted dictionary or, where none was chosen, a mention of the interface
    // language.
    if (!SelectSpellingDictionary()) {
        const wxString name = qbGetAppValues().m_dictionaryLanguage;
        m_spellChecker->SetMissingDictionaryMessage(
            wxString::Format(_("Sorry, no spelling dictionary \"%s\" (nor another of its language) is "
                               "installed, so spelling is "
                               "not checked.\nInstall a Hunspell dictionary, such as the hunspell-en-us "
                               "package, and start the "
                               "program again."),
                             name.empty() || name == wxS("(none)") || name == wxS("<None>")
                                 ? wxString(_("of the interface language"))
                                 : name));
    }
    // This warning is for a dictionary that was found while the engine still could not start, and
    // only if the engine gives a reason. Without a dictionary path the message prepared above
    // covers the case.
    if (!m_spellEngine->IsEngineReady() && !m_spellEngine->GetDictionaryPath().empty() &&
        !m_spellEngine->GetStartProblem().empty())
        wxLogWarning(wxS("%s"), m_spellEngine->GetStartProblem());
    if (frame) {
        frame->Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { ToggleAutomaticSpelling(); }, qbID_AUTOMATIC_SPELLING);
        frame->Bind(
            wxEVT_MENU,
            [this](wxCommandEvent&) {
                // Looked up when the command runs, since the current document changes all the
                // time. Only rich text documents are checked; the cast gives null for other kinds
                // and for no document at all.
                tsDocument* document = m_projectManager ? m_projectManager->GetCurrentDocument() : nullptr;
                if (wxDynamicCast(document, qbRichTextScrap))
                    CheckSpellingFromDocument(document);
                // Words added to a list during the check are no longer marked.
                if (m_spellChecker && m_spellChecker->IsEnabled())
                    m_spellChecker->MarkAllControls();
            },
            qbID_CHECK_SPELLING);
    }
}

void qbQuobeApp::ApplySpellingPreferences()
{
    if (!m_spellChecker || !m_settings)
        return;
    m_spellChecker->SetMode(m_settings->m_automaticSpellCheckingImmediateUpdate
                                ? qbRichTextActiveSpellCheck::ModeImmediate | qbRichTextActiveSpellCheck::ModeDelayed
                                : qbRichTextActiveSpellCheck::ModeDelayed);
    // As the menu's switch does it, so that the editor's highlighting comes on with it.
    if (m_spellChecker->IsEnabled() != m_settings->m_automaticSpellChecking)
        ToggleAutomaticSpelling();
}

void qbQuobeApp::ToggleAutomaticSpelling()
{
    if (!m_spellChecker || !m_settings)
        return;
    // The new state goes to the checker and, through WriteFrameSettingBool, to both the
    // configuration and the settings object. Writing only the configuration would let the save at
    // exit put the old value back.
    const bool on = !m_spellChecker->IsEnabled();
    m_spellChecker->SetEnabled(on);
    WriteFrameSettingBool(wxT("Misc/AutomaticSpellChecking"), on);
    // Marks are drawn only while the editor's highlighting shows.
    if (on && !wxRichTextEnhancedDrawingHandler::GetShowHighlighting()) {
        wxRichTextEnhancedDrawingHandler::SetShowHighlighting(true);
        WriteFrameSettingBool(wxT("Misc/ShowEditorHighlighting"), true);
        qbGetAppValues().m_showEditorHighlighting = true;
    }
    // Runs for both directions, after the highlighting has been settled, so that every open editor
    // follows the new state at once.
    m_spellChecker->MarkAllControls();
}

bool qbQuobeApp::OpenProjectFile(const wxString& path, bool selectProjectPage, bool readOnly)
{
    if (!m_projectManager)
        return false;
    // A project that is already open is not opened a second time. The answer is true all the same,
    // and the page is shown if asked for.
    if (m_projectManager->FindOpenProject(path)) {
        if (selectProjectPage)
            ShowProjectPage();
        return true;
    }
    if (!wxFileName::FileExists(path)) {
        m_projectManager->ShowMessage(wxString::Format(_("Sorry, cannot open this %s file."), _("project")),
                                      m_projectManager->GetAppName(), wxOK | wxICON_EXCLAMATION,
                                      GetTopWindow());
        return false;
    }
    // Unless the user wants several projects side by side, opening this one closes the others. The
    // page is shown below even when opening fails; the result tells the difference.
    const bool closeOthers = !m_projectManager->ReadConfigBool(wxT("General/ViewMultipleProjects"), false);
    const bool opened = m_projectManager->OpenProject(path, closeOthers, readOnly) != nullptr;
    if (selectProjectPage)
        ShowProjectPage();
    return opened;
}

bool qbQuobeApp::ReopenLastProjects()
{
    // Nothing is reopened when the preference is off or when the previous run ended abnormally,
    // since one of those projects may have been the cause. True means that reopening was
    // attempted, not that a project is open.
    if (!m_settings || !m_settings->m_loadLastDocument || m_autoLoadDisabled)
        return false;
    // A list whose files are all gone does not fall back to the history.
    if (!m_projectManager->ReopenRememberedProjects())
        m_projectManager->OpenMostRecentProject();
    return true;
}

void qbQuobeApp::LoadRememberedProjects()
{
    wxConfigBase* config = GetConfig();
    wxArrayString& remembered = m_projectManager->GetRememberedProjects();
    wxArrayString& tabs = m_projectManager->GetRememberedTabs();
    remembered.Clear();
    tabs.Clear();
    if (!config)
        return;
    wxString path;
    // The numbers start at 1 and the first missing one ends the list, so they have to be without
    // gaps, which SaveRememberedProjects ensures. An entry that exists but is empty is passed over
    // and does not end the loop.
    for (int i = 1; config->Read(wxString::Format(wxT("%s/Project%d"), kRememberedProjectsGroup, i), &path);
         ++i) {
        if (path.empty())
            continue;
        remembered.Add(path);
        // Added for each project, as an empty text where no tabs were stored, so that entry n of
        // one list belongs to entry n of the other.
        tabs.Add(config->Read(wxString::Format(wxT("%s/Tabs%d"), kRememberedProjectsGroup, i), wxString()));
    }
}

void qbQuobeApp::SaveRememberedProjects()
{
    wxConfigBase* config = GetConfig();
    if (!config)
        return;
    // The old group goes first. After five projects in the last run and two in this one, Project3
    // to Project5 would otherwise still be there and be opened at the next start.
    config->DeleteGroup(kRememberedProjectsGroup);
    const wxArrayString& remembered = m_projectManager->GetRememberedProjects();
    const wxArrayString& tabs = m_projectManager->GetRememberedTabs();
    for (size_t i = 0; i < remembered.size(); ++i) {
        config->Write(wxString::Format(wxT("%s/Project%d"), kRememberedProjectsGroup, int(i + 1)),
                      remembered[i]);
        // Projects without stored tabs get no entry; LoadRememberedProjects reads an empty text
        // for them. The size test allows for a list of tabs shorter than the list of projects.
        if (i < tabs.size() && !tabs[i].empty())
            config->Write(wxString::Format(wxT("%s/Tabs%d"), kRememberedProjectsGroup, int(i + 1)), tabs[i]);
    }
}

void qbQuobeApp::ShowSplash(bool show)
{
    if (!show) {
        if (qbSplashScreen* splash = m_splashScreen) {
            // The member is cleared before the window is hidden and destroyed, so a call that
            // arrives in the meantime finds no splash and does nothing. Hiding is immediate, while
            // Destroy may leave the deletion until later.
            m_splashScreen = nullptr;
            splash->Hide();
            splash->Destroy();
        }
        return;
    }
    if (m_splashScreen)
        return;
    wxBitmap bitmap;
    {
        wxLogNull quiet;
        m_resources.LoadBitmap(bitmap, wxT("Resources/splash.png"), wxBITMAP_TYPE_PNG);
    }
    // The installed picture is not part of every installation: the program draws its own.
    if (!bitmap.IsOk())
        bitmap = qbSplashScreen::DrawnSplashBitmap();
    if (!bitmap.IsOk())
        return;
    m_splashScreen =
        new qbSplashScreen(bitmap, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, 4000, nullptr, wxID_ANY,
                           wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFRAME_NO_TASKBAR);
    // The window can close by itself after 4000 milliseconds, so it is given the address of the
    // pointer that this class keeps to it.
    m_splashScreen->SetOwnerSlot(&m_splashScreen);
    m_splashScreen->Show();
    m_splashScreen->Update();
    // The event loop is not running yet during the start. Handling the waiting events once here
    // lets the picture appear before the longer steps follow.
    wxTheApp->Yield(true);
}

void qbQuobeApp::OnCountdownFinished(wxCountdownEvent& event)
{
    if (!m_countdownTimer || event.GetHandler() != this)
        return;
    // The timer dialog that would say the time is up belongs to the writing timer, which this
    // version does not have yet: the sound alone tells the writer.
    wxBell();
}

qbMainFrame* qbQuobeApp::CreateMainFrame()
{
    wxRect rect = m_projectManager->GetMainWindowRect();
    // The stored rectangle may come from another display arrangement; it is fitted to the present
    // one before the frame is made with it.
    FitRectToDisplay(rect);
    auto* frame = new qbMainFrame(nullptr, true, nullptr, qbID_MAIN_FRAME, ProgramTitle(), rect.GetPosition(),
                                  rect.GetSize(), wxDEFAULT_FRAME_STYLE);
    // Uses the numbers of SetMainFrameState, with 1 for a normal window when nothing is stored. A
    // quiet run skips the maximised state, because that branch can show the frame.
    const int state = m_projectManager->ReadConfigInt(wxT("Misc/FrameStatus"), 1);
    if (state == 3 && !m_quiet) {
        if (!frame->GetStatusBar() || !frame->GetStatusBar()->IsShown())
            frame->Show();
        frame->Maximize(true);
        frame->Refresh();
        frame->Update();
    } else if (state == 2) {
        frame->Iconize(true);
    }
    return frame;
}

void qbQuobeApp::OpenFirstProjects()
{
    // Relocated copies and auto-saved projects come back first; after an abnormal end the
    // auto-save list is dropped rather than trusted.
    int recovered = 0;
    if (m_projectManager->ProcessRelocatedFiles())
        recovered = 1;
    if (!m_projectManager->GetAutoSaveRegistry().GetAutoSaveList().empty()) {
        if (m_previousRunInterrupted)
            m_projectManager->ClearAutoSaveRegistry();
        else if (m_projectManager->RecoverAutoSavedProjects())
            ++recovered;
    }

    bool opened = false;
    if (!m_commandLineFile.empty()) {
        // The names alone decide whether the file counts as opened. If a project given on the
        // command line turns out to be missing or damaged, the last projects still do not open in
        // its place; a file of an unknown kind lets them.
        opened = IsProjectFileName(m_commandLineFile) || IsScriptFileName(m_commandLineFile) ||
                 IsSpeechArchiveFileName(m_commandLineFile);
        OpenCommandLineFile();
    }
    // The last projects come only when nothing else has brought one up: neither a recovered or
    // relocated copy nor a file on the command line.
    if (!opened && recovered == 0)
        ReopenLastProjects();
}

void qbQuobeApp::OpenCommandLineFile()
{
    const wxString& path = m_commandLineFile;
    if (path.empty())
        return;
    if (!wxFileName::FileExists(path)) {
        ShowAppMessage(wxString::Format(_("Sorry, the file %s could not be found."), path),
                       wxOK | wxICON_EXCLAMATION);
        return;
    }
    // Each reason for failure has its own message: first a missing file, then a kind the program
    // does not open. The same tests stand in OpenFirstProjects and OpenProjectByType, so a new
    // kind of file has to be added in all three.
    if (!IsProjectFileName(path) && !IsScriptFileName(path) && !IsSpeechArchiveFileName(path)) {
        ShowAppMessage(wxString::Format(
                           _("Sorry, Quobe could not open %s.\nIt is not a Quobe project or script."), path),
                       wxOK | wxICON_EXCLAMATION);
        return;
    }
    if (!OpenProjectByType(path, true, false))
        ShowAppMessage(wxString::Format(_("Sorry, Quobe could not open %s."), path),
                       wxOK | wxICON_EXCLAMATION);
}

bool qbQuobeApp::OnInit()
{
    // Until a window exists to show them, start-up messages go to standard error.
    m_startupLog = new wxLogStderr;
    m_previousLog = wxLog::SetActiveTarget(m_startupLog);

    wxSystemOptions::SetOption(wxT("filesys.no-mimetypesmanager"), 1);
    // Registered before any project can be opened, since the framework finds the code for reading
    // a ".quobe" file through this handler.
    tsProject::AddStorageHandler(new tsProjectSQLStorageHandler(wxT("quobe")));
    m_projectManager = new qbProjectManager;
    m_projectManager->SetAppName(wxT("Quobe"));

    wxSystemOptions::SetOption(wxT("msw.staticbox.htclient"), 1);
    wxSystemOptions::SetOption(wxT("desktop.desktopmargin.x"), 0);
    wxSystemOptions::SetOption(wxT("desktop.desktopmargin.y"), 80);
    wxSystemOptions::SetOption(wxT("quobe.highlighting.directcharacterformatting"), 1);
    wxSystemOptions::SetOption(wxT("odt.import.ensure-essential-attributes-set"), 0);
    wxUpdateUIEvent::SetUpdateInterval(20);
    m_idleRationing = std::make_unique<qbIdlePassRationing>();
    InstallBookPaperDatabase();

    // Set before the instance checker below is made, which takes its name from it: two starts find
    // each other only by using the same name.
    SetAppName(wxT("Quobe 3"));
    // What the user sees is the program's name, in the title of every message box and report.
    SetAppDisplayName(wxT("Quobe"));
    {
        wxLogNull quiet;
        m_singleInstanceChecker = qbCreateInstanceChecker(GetAppName());
    }
    wxLog::DisableTimestamp();

    wxCmdLineParser parser(GetCommandLineTable(), argc, argv);
    int parsed = 0;
    {
        wxLogNull quiet;
        // A result other than 0 means that the parser met an error and has shown the usage itself.
        // The "h" switch has no help flag in the table, so Parse answers 0 for it and the usage is
        // printed below.
        parsed = parser.Parse(true);
    }
    if (parsed != 0 || parser.Found(wxT("h"))) {
        if (parsed == 0)
            parser.Usage();
        return EndEarly();
    }

    // The log file comes before the version message and the rest of the start, so that "-o" and
    // "-a" catch their output too. If the file cannot be opened, the start-up log on standard
    // error remains in use.
    OpenLogFile(parser);
    SetBatchMode(parser.Found(wxT("b")));
    m_quiet = parser.Found(wxT("q"));

    if (parser.Found(wxT("v"))) {
        wxLogMessage(wxT("%s"), GetVersionMessage());
        return EndEarly();
    }

    wxArrayString parameters;
    for (size_t i = 0; i < parser.GetParamCount(); ++i)
        parameters.Add(parser.GetParam(i));
    // Reduces the parameters to the one file that is opened here or handed to an instance that is
    // already running.
    m_commandLineFile = qbGetHandOverArgument(parameters);
    m_localSettings = parser.Found(wxT("l"));

    if (m_singleInstanceChecker && m_singleInstanceChecker->IsAnotherRunning()) {
        m_endingEarly = true;
        if (m_batchMode) {
            // A batch run shows no dialog: the failure goes to the log.
            if (!qbSendToRunningInstance(m_commandLineFile))
                wxLogError(wxT("%s"), _("Sorry, the existing instance of Quobe may be too busy to respond.\n"
                                        "Please close any open Quobe dialogs and retry."));
        } else {
            qbHandOverToRunningInstance(m_commandLineFile);
        }
        return EndEarly();
    }
    // Reached only when no other instance answers to the name, so this one becomes the server that
    // later starts talk to.
    if (m_singleInstanceChecker)
        m_server = qbStartInstanceServer();
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    RegisterHandlers();
    // wxArtProvider takes the object over and asks it before the providers pushed earlier. The
    // document icons and the served pictures further down depend on it.
    wxArtProvider::Push(new qbArtProvider);
    // Bullets of every buffer are drawn by the program's renderer; the toolkit owns it.
    wxRichTextBuffer::SetRenderer(new qbRichTextRenderer);
    m_countdownTimer = new wxCountdownTimer;
    m_countdownTimer->AddListener(this);
    wxCountdownTimer::SetAppTimer(m_countdownTimer);
    Bind(wxEVT_COUNTDOWN_FINISHED, &qbQuobeApp::OnCountdownFinished, this);

    if (!FindProgramFolder())
        return EndEarly();
    // The "-l" switch puts the settings beside the program. ApplyPortableStartup comes next and
    // may still replace this path by one from the start-up file.
    if (m_localSettings)
        m_settingsFilePath = JoinPath(GetAppDir(), kSettingsFile);
    if (!ApplyPortableStartup())
        return EndEarly();
    OpenConfiguration();
    ChooseInterfaceLanguage();

    // Tables that depend on the language, then the resources of the language.
    InitSpecialObjectTemplates();
    InitMetadataTemplates();
    m_localeFolder =
        ChooseLocaleFolder(GetAppDir(), m_locale.IsOk() ? m_locale.GetCanonicalName() : wxString());
    // Needs the locale folder, which in turn needs the language chosen above. Everything that
    // reads help ids, pictures or texts from the resources comes after this line.
    m_resources.Open(GetAppDir(), ChooseResourceArchive(GetAppDir(), m_localeFolder));
    LoadHelpIds();

    // The application module registers the document kinds while the manager initialises, before
    // the manager's root document takes its kind from them.
    InstallTextDocumentTypes();
    InstallFontDocumentType();
    InstallLexiconDocumentType();
    InstallMediaDocumentType();
    InstallCodeEditorDocumentType();
    InstallPitchContourPropertyEditor();
    InstallFixedLayoutDocumentType();
    InstallModuleServices();
    InstallAppHelp();
    qbStylePropertiesDialogServices::Install(&g_stylePropertiesDialog);
    m_projectManager->Init(GetAppDir());
    SetUpDocumentTypeIcons(m_projectManager);
    m_projectManager->ServeArtFiles(ScaleForDPI(16));
    m_projectManager->SetNavigator(new tsProjectNavigatorTree);
    // The configuration was opened earlier, but the manager reads its own part of it only now,
    // after Init and with the navigator in place.
    m_projectManager->LoadConfig(GetConfig());
    InstallProjectServices();
    InstallMainFrameServices();
    qbSetInstanceRequests(&g_instanceRequests);

    // The settings: system-dependent defaults first, so that stored values replace them.
    qbGetAppValues().m_userDataFolder = GetUserDataFolder();
    CreateToolBarRegistries();
    m_settings = new qbSettings;
    m_settings->InitialiseDefaults();
    InstallCodeEditorSettings(*m_settings);
    // These dialogs receive addresses of fields in the settings object. They can be handed out
    // before LoadSettings, because loading fills the same object and does not replace it.
    wxRichTextBookmarkDialog::SetPromptSettings(&m_settings->m_promptSettings);
    SetLinkStyleSettings(&m_settings->m_currentURLCharacterStyle,
                         &m_settings->m_currentURLAlwaysUseSelection);
    SetLinkDialogSettings(&m_settings->m_linkDialogMatchStrength, &m_settings->m_linkDialogShowContext,
                          &m_settings->m_linkDialogPage, &m_settings->m_linkDialogSearchForSelection);
    LoadSettings();
    if (!SettleDataDrive())
        return EndEarly();
    // Once the data folder is settled (it may be on a drive chosen just now).
    if (m_lastUsedVersion == 0)
        MigrateDataFolder();
    // The version of the last run was read in OpenConfiguration, before this run stored its own. A
    // difference means that the files installed with the program may be newer than the user's
    // copies.
    InstallUserDataFiles(m_lastUsedVersion != qbSettings::kVersionStamp);
    InitSpeech();
    m_mimeTypes.SetFileName(JoinPath(GetUserDataFolder(), wxS("mimetypes.dat")));
    // Without a readable file the standard table is used. The registration below is by address and
    // the table is a member of the application.
    if (!m_mimeTypes.Load(m_mimeTypes.GetFileName()))
        m_mimeTypes.SetDefaults();
    wxMimeTypeDB::Set(&m_mimeTypes);
    const wxString autoReplaceMessage =
        LoadAutoReplaceFile(m_autoReplaceDatabase, JoinPath(GetUserDataFolder(), wxS("autoreplace.db")));
    if (!autoReplaceMessage.empty())
        wxLogWarning(wxS("%s"), autoReplaceMessage);
    ApplyDesktopAppearance();
    LoadRememberedProjects();
    // Once the temporary folder is known: what builds of killed programs left there.
    RemoveAbandonedBuildFiles();
    // Keywords such as "%APPDIR%" in build options, the export formats and the outside programs.
    qbBuildConfiguration::SetAppDir(GetAppDir());
    qbExportFormats::Get();
    qbConfigurationPanel::SetTemplatesFolder(JoinPath(qbGetUserDataFolder(), wxT("Templates")));
    LoadEditorCommands(qbGetUserDataFolder(), *this);
    InitTagDescriptions();
    SetUpShortcutManager();
    SetUpMultiHelp();
    SetUpTips();
    SetUpBooks();
    SetUpCrashReports();
    SetUpSymbolHighlighting();
    InstallEditorAppearanceDialog();
    // The program's pages in every formatting dialog: pictures get the Picture Properties dialog
    // rather than the toolkit's own. The toolkit owns the factory.
    wxRichTextFormattingDialog::SetFormattingDialogFactory(new qbRichTextFormattingDialogFactory);
    // The table properties dialog's "Advanced" page; the dialog owns the factory.
    wxRichTextTablePropertiesDialog::SetPageFactory(new wxRichTextEnhancedTablePropertiesPageFactory);
    // Comes after the factories and before the main window, so that the gallery is ready when the
    // first editor opens.
    LoadTableTemplates();

    const wxString strings = JoinPath(qbGetUserDataFolder(), wxT("quobe.strings"));
    if (wxFileName::FileExists(strings) && !m_stringTables.LoadFile(strings))
        wxLogWarning(_("Sorry, the string tables in %s could not be read."), strings);

    wxToolTip::Enable(m_settings->m_showToolTips);
    wxToolTip::SetDelay(3000);

    // A batch job, a script or a hidden run has nobody to answer the wizard.
    if (!m_batchMode && !m_quiet && !IsScriptFileName(m_commandLineFile) && GetConfig() &&
        GetConfig()->ReadLong(wxT("General/SetupWizardRunLastVersion"), 0) == 0)
        RunSetupWizard(nullptr, true);

    if (m_settings->m_showSplashScreen && !m_batchMode)
        ShowSplash(true);

    // The tools come before the main window: its Tools menu lists them.
    m_toolsDB = std::make_unique<qbToolsDB>([this](const wxString& name) {
        wxString path;
        return FindLocalisedDocument(name, path, false);
    });
    // The tools share the editors' image browser settings by address instead of keeping their own.
    m_toolsDB->SetImageBrowserSettings(&wxRichTextEditorContainerWindow::GetDefaultImageBrowserSettings());
    m_toolsDB->Initialise();

    SetFieldAttributeProvider(new qbRichTextFieldAttributeProvider);
    // The main window; hidden in quiet mode. Its menus stay disabled while the first projects open.
    qbMainFrame* frame = CreateMainFrame();
    // The tools were loaded before the frame existed, for its menu; now they learn which frame
    // that menu belongs to.
    m_toolsDB->SetMenuFrame(frame);
    LoadFindPresets();
    SetUpSpelling(frame);
    // Printing and print preview go through the toolkit's HTML printing, with GTK's print dialog.
    m_projectManager->SetHtmlPrinting(new wxHtmlEasyPrinting(_("Printing"), frame));
    EnableMenuBar(frame, false);
    if (!m_quiet && !m_batchMode)
        frame->Show();
    SetTopWindow(frame);

    // Until this returns, the menus are disabled and messages still go to the start-up log. The
    // splash then goes, the menus come back, and only afterwards is the normal log target
    // restored.
    OpenFirstProjects();
    ShowSplash(false);
    EnableMenuBar(frame, true);
    RestoreLogTarget();
    // The report of a crash comes first, before the tip and the note on the abnormal end.
    if (!m_quiet && !m_batchMode)
        OfferCrashReport(frame);
    // Once the main window is up and its projects are open.
    if (!m_quiet && !m_batchMode)
        CallAfter([this, frame] { ShowTips(frame, true); });

    if (m_autoLoadDisabled) {
        m_projectManager->ShowMessage(
            _("Because the program terminated abnormally last time,\nautomatic project loading has "
              "been disabled for this start.\n\nIt comes back on when the program is next closed "
              "normally;\nuntil then, open your projects from the File menu."),
            _("Quobe"), wxOK | wxICON_INFORMATION, frame);
    }

    // When opening the projects has left the focus nowhere, it goes to the page in front, so that
    // the keyboard works without a click first.
    if (!wxWindow::FindFocus()) {
        qbTopLevelToolBook* book = frame->GetToolBook();
        const int page = book ? book->GetSelection() : wxNOT_FOUND;
        if (wxWindow* window = page != wxNOT_FOUND ? book->GetPage(page) : nullptr)
            window->SetFocus();
    }
    m_settings->m_previousLanguage = m_language;

    if (m_batchMode) {
        // The run ends as soon as the event loop starts, through OnExit.
        CallAfter([this] { ExitMainLoop(); });
    }
    return true;
}

bool qbQuobeApp::ProcessIdle()
{
    // BeginPass decides whether this idle pass is due. When it is not, only the two tasks below
    // are done and false says that no further idle event is wanted now.
    if (m_idleRationing && !m_idleRationing->BeginPass()) {
        // What the pass does besides asking the windows: a window closed meanwhile goes, and what
        // was logged shows.
        DeletePendingObjects();
        wxLog::FlushActive();
        return false;
    }
    const bool more = VantelleApp::ProcessIdle();
    // A pass that was begun has to be ended, and EndPass learns whether the windows asked for
    // more. The pointer is tested again because handlers run in between.
    if (m_idleRationing)
        m_idleRationing->EndPass(more);
    return more;
}

int qbQuobeApp::OnRun()
{
    const int status = wxApp::OnRun();
    // A batch script that failed gives the process the exit status 1, so a calling shell script
    // can tell. OpenProjectByType sets the flag; otherwise the status of the event loop is passed
    // on.
    return m_scriptFailed ? 1 : status;
}

void qbQuobeApp::LoadTableTemplates()
{
    m_tableTemplates = std::make_unique<wxRichTextTableTemplateManager>();
    const wxString gallery = qbSettings::GetDefaultTableGalleryFile();
    // The file name is set even when the file does not exist yet, because OnExit saves a changed
    // gallery under this name.
    m_tableTemplates->SetFilename(gallery);
    if (wxFileName::FileExists(gallery) && !m_tableTemplates->LoadFile(gallery))
        wxLogWarning(_("Sorry, the table gallery %s could not be read: it is damaged or is not a table "
                       "gallery. The standard table templates are used instead."),
                     gallery);
    // Judged by the result and not by the reason: a missing, damaged or empty gallery all lead to
    // the standard templates.
    if (m_tableTemplates->GetTemplates().GetCount() == 0)
        m_tableTemplates->CreateStandardTemplates();
}

int qbQuobeApp::OnExit()
{
    // Its timer goes before the toolkit.
    m_idleRationing.reset();
    // The engine's program must not outlive the run, nor its text files.
    StopSpeaking();
    SetReadingAloudObjects(nullptr, nullptr, nullptr);
    DeleteTemporarySpeechFiles();
    wxRichTextTablePropertiesDialog::SetPageFactory(nullptr);
    // Saving comes first, while the manager, its configuration and the settings are still whole. A
    // run that ended early has not loaded everything, and writing its state would replace good
    // values with unfinished ones.
    if (!m_endingEarly && m_projectManager) {
        // Closing the main frame has remembered and closed the projects already; a run that
        // ends without it (batch mode) remembers those still open.
        if (!m_projectManager->GetProjects().empty()) {
            m_projectManager->RememberOpenProjects();
            m_projectManager->CloseAllProjects();
        }
        SaveSettings();
        SavePronunciations();
        SaveEditorCommands(qbGetUserDataFolder());
        m_projectManager->SaveConfig(GetConfig());
        // Follows RememberOpenProjects, which fills the lists when the main frame has not done so.
        // Called earlier, it would store the lists of the previous run.
        SaveRememberedProjects();
        if (m_tableTemplates && m_tableTemplates->IsModified() && !m_tableTemplates->GetFilename().empty()) {
            m_tableTemplates->SaveFile(m_tableTemplates->GetFilename());
            m_tableTemplates->SetModified(false);
        }
        if (wxConfigBase* config = GetConfig(); config && m_settings && m_settings->m_saveFileHistories) {
            // The history writes its entries relative to the current path of the configuration, so
            // the path is set for it and then put back to the root, where the other code expects
            // it.
            config->SetPath(wxT("/ScrapbookFileHistory"));
            m_projectManager->GetFileHistory().Save(*config);
            config->SetPath(wxT("/"));
        }
    }
    if (m_settings && wxRichTextBookmarkDialog::GetPromptSettings() == &m_settings->m_promptSettings)
        wxRichTextBookmarkDialog::SetPromptSettings(nullptr);
    // From here on the pointers to this object's members and settings are withdrawn one by one.
    // The settings themselves are deleted only in the destructor, so code that runs in between
    // still finds them intact.
    SetLinkStyleSettings(nullptr, nullptr);
    wxRichTextEditorContainerWindow::SetEditorCustomisations(nullptr);
    SetLinkDialogSettings(nullptr, nullptr, nullptr, nullptr);
    qbProjectAppServices::Install(nullptr);
    qbAdvancedFindPresetCollectionSource::SetGlobalCollection(nullptr, wxString());
    RemoveBookBuild();
    RemoveInsertedDocumentReading();
    qbStylePropertiesDialogServices::Install(nullptr);
    qbModule::SetServices(qbModule::Services());
    wxRichTextEditorCustomFunctionality::SetCustomFunctionality(nullptr);
    wxRichTextDrawingEditingServices::Install(nullptr);
    qbProjectUndoServices::Install(nullptr);
    qbFrameHost::Install(nullptr);
    qbSetInstanceRequests(nullptr);
    ShowSplash(false);
    if (m_countdownTimer) {
        // A running timer is stopped and this object leaves its listeners before the timer is
        // deleted; otherwise a late tick could reach either of them. The shared pointer is cleared
        // only if it still names this timer.
        if (m_countdownTimer->IsRunning())
            m_countdownTimer->Stop();
        m_countdownTimer->RemoveListener(this);
        if (wxCountdownTimer::GetAppTimer() == m_countdownTimer)
            wxCountdownTimer::SetAppTimer(nullptr);
        delete m_countdownTimer;
        m_countdownTimer = nullptr;
    }
    ReleaseEditorCommands();
    // The manager is a member of the application, so the shared pointer to it must not stay
    // behind; one that somebody else has set is left alone.
    if (wxShortcutManager::Get() == &m_shortcutManager)
        wxShortcutManager::Set(nullptr);
    qbBookErrorSettings::Get().changed = nullptr;
    qbBookErrorSettings::Get().programHints = nullptr;
    if (wxRichTextEditorContainerWindow::GetCustomisationManager() == &m_toolBarCustomisations)
        wxRichTextEditorContainerWindow::SetCustomisationManager(nullptr);
    if (m_projectManager) {
        // The frame is forgotten before the manager shuts down its modules. The manager object
        // itself stays until the destructor, since GetConfig goes through it.
        m_projectManager->SetMainFrame(nullptr);
        m_projectManager->Shutdown();
    }
    delete m_server;
    m_server = nullptr;
    delete m_singleInstanceChecker;
    m_singleInstanceChecker = nullptr;
    delete m_specialObjectTemplates;
    m_specialObjectTemplates = nullptr;
    // Written while the registry still exists, and only if something changed in this run. The
    // deletion follows a few lines below.
    if (m_tagDescriptions && m_tagDescriptions->IsModified())
        m_tagDescriptions->SaveSettings(qbSettings::GetTagSettingsFile());
    // A kind's look changed on the object palette.
    if (m_symbolHighlights.IsModified())
        m_symbolHighlights.SaveFile(qbSettings::GetHighlightingFile());
    delete m_tagDescriptions;
    m_tagDescriptions = nullptr;
    s_propertyDescriptions.reset();
    RemoveAppHelp();
    // The base class goes last, when everything the application has registered and created for the
    // run has been taken down.
    return VantelleApp::OnExit();
}
