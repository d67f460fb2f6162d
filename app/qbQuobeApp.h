#pragma once

// The program's one application object. It owns the services that live for
// the whole run, holds the start-up state (command-line switches, portable
// installation, interface language) and runs start-up and shut-down.

#include "app/VantelleApp.h"
#include "app/spelling/qbDictionaryManager.h"
#include "foundation/qbIdlePassRationing.h"
#include "foundation/wxMimeTypeDB.h"
#include "project/ebElementTemplates.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "richtextutils/wxRichTextAutoReplace.h"
#include "richtextutils/wxRichTextPageSizeManager.h"
#include "app/qbNameGenerator.h"
#include "richtextutils/wxRichTextSymbolHighlightManager.h"
#include "speech/wxBatchTextToMP3Encoder.h"
#include "speech/wxTTSTransformer.h"
#include "speech/wxTextToSpeech.h"
#include "tools/qbShortcutManager.h"
#include "ui/help/HelpIdTable.h"
#include "ui/wxAppResources.h"
#include "ui/wxCustomisableToolBar.h"
#include "ui/wxStringTable.h"

#include <wx/arrstr.h>
#include <wx/cmdline.h>
#include <wx/dynarray.h>
#include <wx/intl.h>
#include <wx/string.h>

#include <cstdio>
#include <memory>

class qbMainFrame;
class tsProject;
class qbProjectManager;
class qbServer;
class qbSettings;
class wxConfigBase;
class wxLog;
class wxRichTextSpecialObjectTemplates;
class wxRichTextHTMLTagDescriptionRegistry;
class wxSingleInstanceChecker;
class wxMultiHelpManager;
class wxHtmlHelpLanguageManager;
class wxHtmlTipProvider;
class qbBooksDB;
class qbToolsDB;

// What "startup.cnf" of a portable installation says, "%APPDIR%" expanded.
struct qbPortableStartup
{
    wxString m_configLocation;
    wxString m_appSupportFilesDir;
    bool m_runningFromExternalDrive = false;
    wxString m_externalDrive;
};

class qbSplashScreen;
class wxCountdownEvent;
class wxCountdownTimer;

class qbMySpellInterface;
class qbRichTextActiveSpellCheck;
class wxRichTextTableTemplateManager;

class qbQuobeApp : public VantelleApp
{
public:
    qbQuobeApp();
    ~qbQuobeApp() override;

    // Null while the advanced setting "Text to speech" is off.
    wxTextToSpeech* GetTextToSpeech() const { return m_textToSpeech.get(); }
    wxBatchTextToMP3Encoder* GetBatchEncoder() const { return m_batchEncoder.get(); }
    wxTTSTransformer* GetSpeechTransformer() const { return m_speechTransformer.get(); }
    // Registers the engines on both facades and applies the stored speech choices.
    void InitSpeech();
    // Writes the custom pronunciations back when they changed.
    void SavePronunciations();
    // Fills the user data folder from the folders installed with the program (see
    // InstalledDataFiles.h); always true.
    bool InstallUserDataFiles(bool firstRunOfThisVersion);
    // On the first run of this major version: the previous version's customisations come over.
    void MigrateDataFolder();
    // Where the formatting sample project is (see SampleProjectPath).
    wxString GetSampleProjectPath(int which) const;

    bool OnInit() override;
    int OnExit() override;

    // The resource archive chosen at start-up, absolute; the English one
    // before that.
    wxString GetResourceArchivePath() override;
    // The program's one reader of the resource archive and of the loose files standing in for its
    // entries.
    wxAppResources& GetResources() { return m_resources; }
    // "Misc/ShowToolTips"; on before the settings exist.
    bool ShowToolTips() override;
    // The settings store from the configuration; false without one.
    bool LoadSettings() override;
    // The page sizes of fixed-layout books: the user's file when it holds any, else the standard
    // ones, sorted by name.
    void LoadPageSizes();
    // The application's paper database of book trim sizes, handed to the page set-up code.
    static void InstallBookPaperDatabase();
    // Read from its file when first asked for: nothing at start-up needs the sizes.
    wxRichTextPageSizeManager& GetPageSizeManager()
    {
        if (!m_pageSizesLoaded)
            LoadPageSizes();
        return m_pageSizeManager;
    }
    // The first run of this major version takes over the settings of the
    // latest earlier one that has any; true when it found one.
    bool MigrateEarlierSettings(wxConfigBase* config);
    // The final save, which also marks the run as ended cleanly.
    bool SaveSettings() override;

    // "Misc/DocumentDir" with its placeholder resolved; empty before the settings exist.
    wxString GetDocumentFolder() const;

    // Opens one project file; a path already open only brings the project page forward.
    bool OpenProjectFile(const wxString& path, bool selectProjectPage, bool readOnly);
    // Reopens the projects open at the end of the last clean run, else the most recent project;
    // false only when "Misc/LoadLastDocument" is off.
    bool ReopenLastProjects();
    // Creates and registers every standard special-object template, in their fixed order.
    void InitSpecialObjectTemplates();
    // Creates the tag registry with the built-in elements and the program's own tags, then applies the
    // author's stored changes to their look.
    void InitTagDescriptions();
    // Fills the registry of metadata elements the metadata editor offers, once, after the
    // interface language is chosen so that its descriptions come out translated.
    void InitMetadataTemplates();
    wxRichTextSpecialObjectTemplates* GetSpecialObjectTemplates() const { return m_specialObjectTemplates; }
    // Adds the built-in highlight definitions, then those of the special-object kinds, that the
    // list lacks by name; answers how many were added, the list re-sorted when any were.
    int AddDefaultHighlightDefinitions();
    // The built-in definitions only, as at a first start; marked changed so that they are kept.
    void ResetSymbolHighlights();
    // The definitions and the object display style put in force in the special objects.
    void ApplySymbolHighlights();
    wxRichTextSymbolHighlightManager& GetSymbolHighlights() { return m_symbolHighlights; }
    // The name lists, read from the resources on first use.
    qbNameGeneratorData& GetNameGeneratorData() { return m_nameGeneratorData; }

    // Help: by number or by page name, in the bookshelf pane, or in a modal help dialog when the
    // request comes from a modal dialog or the dialog is forced. A number of -1 shows nothing.
    void ShowHelpTopic(int topic, wxWindow* window, bool forceDialog);
    void ShowHelpTopicByName(const wxString& name, wxWindow* window, bool forceDialog);
    // A topic written in decimal digits is a number, any other a page name; empty: the contents.
    void ShowHelp(const wxString& topic, wxWindow* window);
    void ShowHelpDialogPage(wxWindow* parent, const wxString& book, const wxString& page, int style);
    void ShowHelpDialogId(wxWindow* parent, const wxString& book, int topic, int style);
    // False when there is no main frame or no bookshelf in it.
    bool ShowBookshelfPage(const wxString& name, bool closeNavigation);
    bool ShowBookshelfTopic(int topic, bool closeNavigation);
    // The help book shown in the Help pane from its first page, which is read aloud.
    bool OpenBookForReading(wxWindow* window, const wxString& path);
    wxWindow* CreateBookshelfWindow(wxWindow* parent, int id);
    // The writer's own manuals, read at start-up; the preferences' Help page edits them.
    qbBooksDB& GetBooks() { return *m_books; }
    // The run's tools; null before start-up made them.
    qbToolsDB* GetToolsDB() const { return m_toolsDB.get(); }
    void SetUpBooks();
    // A one-time information page of the resource archive, unless the user switched its prompt
    // off (or when forced); the "Show next time" box is stored for the prompt. True when shown.
    bool ShowInfoPage(const wxString& resourcePath, const wxString& prompt, wxWindow* parent, const wxString& title,
                      const wxString& extraHtml, bool force);
    // A crash keeps a report for the next start, which offers it (see AppCrashReport.h).
    void OnFatalException() override;
    void SetUpCrashReports();
    void OfferCrashReport(wxWindow* parent);
    // The topic numbers of the two help books, from their identifier headers in the resources.
    void LoadHelpIds();
    const HelpIdTable& GetHelpIds() const { return m_helpIds; }
    // "en_GB" when no locale is in use.
    wxString GetLanguageCode() const;
    // The copy of the named file in the folder's language sub-folder, else in the folder itself,
    // else in its "en_GB" sub-folder (returned also when none exists).
    wxString GetLocalisedPath(const wxString& folder, const wxString& name, wxString* language) const;
    // The program folder, the user data folder (when asked) and their language sub-folders.
    bool FindLocalisedDocument(const wxString& name, wxString& path, bool searchUserData) const;

    qbSettings* GetSettings() const { return m_settings; }
    qbMySpellInterface* GetSpellEngine() const { return m_spellEngine.get(); }
    qbDictionaryManager& GetDictionaryManager() { return m_dictionaryManager; }
    // The folder of the user's data files: the folder of the settings file in
    // a portable installation, else the system's per-user data folder of the
    // program, created when missing.
    wxString GetUserDataFolder() const;
    wxStringTables& GetStringTables() { return m_stringTables; }
    qbProjectManager* GetProjectManager() const { return m_projectManager; }
    // The configuration the project manager holds; null before it is opened.
    wxConfigBase* GetConfig() const;

    // Shows the start-up window unless one is shown; false hides and destroys the one shown.
    void ShowSplash(bool show);
    qbSplashScreen* GetSplashScreen() const { return m_splashScreen; }
    wxCountdownTimer* GetCountdownTimer() const { return m_countdownTimer; }
    qbShortcutManager& GetShortcutManager() { return m_shortcutManager; }
    // The help palette's search over commands, options and manuals, and the languages its words
    // are cut and normalised in.
    wxMultiHelpManager& GetMultiHelpManager() { return *m_multiHelp; }
    wxHtmlHelpLanguageManager& GetHelpLanguageManager() { return *m_helpLanguages; }
    // The three handlers (commands, options, manuals), the stored search options, the languages.
    void SetUpMultiHelp();
    wxWindow* CreateMultiHelpPanel(wxWindow* parent, int id);
    // The tip collections (the tips book), the random draw seeded from the clock.
    void SetUpTips();
    // At start-up only while "General/ShowTipOnStartUp" is on; the user's choices are stored.
    void ShowTips(wxWindow* parent, bool atStartup);
    wxHtmlTipProvider& GetTipProvider() { return *m_tips; }
    // The shortcut table for the project in use: the styles and objects of the project given (none
    // without one) replace those of the table, and every frame takes the new keys.
    void RefreshEditorCustomisation(tsProject* project);
    // A writable project first remakes its own style and object shortcuts.
    void UpdateProjectCustomisations(tsProject* project);
    // After the user changed shortcuts: stores them, gives the writable current project its own
    // changed ones, and brings menus, keys and the favourites up to date. Nothing unless the manager
    // is marked changed.
    void ApplyShortcutChanges();
    // Checking as you type, and how, as the settings now say (after the preferences).
    void ApplySpellingPreferences();

    int GetLanguage() const { return m_language; }
    void SetLanguage(int language) { m_language = language; }
    const wxArrayString& GetLanguageNames() const { return m_languageNames; }
    const wxArrayInt& GetLanguageIds() const { return m_languageIds; }
    wxLocale& GetLocale() { return m_locale; }

    bool GetBatchMode() const { return m_batchMode; }
    // A script run in batch mode that stopped early ends the program with status 1.
    void SetScriptFailed(bool failed) { m_scriptFailed = failed; }
    int OnRun() override;
    // The toolkit's walk over every window, left out where only the pointer moved.
    bool ProcessIdle() override;
    void SetBatchMode(bool batch);
    bool GetQuiet() const { return m_quiet; }
    void SetQuiet(bool quiet) { m_quiet = quiet; }
    bool GetScriptRunning() const { return m_scriptRunning; }
    void SetScriptRunning(bool running) { m_scriptRunning = running; }

    bool GetRunningFromExternalDrive() const { return m_runningFromExternalDrive; }
    bool GetLocalSettings() const { return m_localSettings; }
    const wxString& GetSettingsFilePath() const { return m_settingsFilePath; }
    const wxString& GetExternalDrive() const { return m_externalDrive; }
    const wxString& GetInstallerToRun() const { return m_installerToRun; }
    void SetInstallerToRun(const wxString& path) { m_installerToRun = path; }
    const wxString& GetCommandLineFile() const { return m_commandLineFile; }
    long GetLastUsedVersion() const { return m_lastUsedVersion; }

    bool GetEndingEarly() const { return m_endingEarly; }
    bool GetAutoLoadDisabled() const { return m_autoLoadDisabled; }
    void SetAutoLoadDisabled(bool disabled) { m_autoLoadDisabled = disabled; }
    bool GetPreviousRunInterrupted() const { return m_previousRunInterrupted; }
    void SetPreviousRunInterrupted(bool interrupted) { m_previousRunInterrupted = interrupted; }
    bool GetRaiseFrameOnIdle() const { return m_raiseFrameOnIdle; }
    void SetRaiseFrameOnIdle(bool raise) { m_raiseFrameOnIdle = raise; }
    int GetWakeUpTimerMode() const { return m_wakeUpTimerMode; }
    void SetWakeUpTimerMode(int mode) { m_wakeUpTimerMode = mode; }

    // Command ids for desktop tool items, handed out from 3000 upwards.
    int NextDesktopToolId() { return m_nextDesktopToolId++; }

    // The command-line table of start-up.
    static const wxCmdLineEntryDesc* GetCommandLineTable();
    // The one line "-v" logs: maker, product, year, version, build date.
    static wxString GetVersionMessage();
    // A folder the development builds put the program into; its parent is
    // the program folder. Compared with case.
    static bool IsBuildOutputFolderName(const wxString& name);
    // Reads "startup.cnf"; false when it cannot be read.
    static bool ReadPortableStartup(const wxString& path, const wxString& programFolder,
                                    qbPortableStartup& startup);
    // The language folder of the program folder resources are taken from: the
    // locale's name when the folder exists, else "en_GB".
    static wxString ChooseLocaleFolder(const wxString& programFolder, const wxString& localeName);
    // "quobe.bin" in that folder relative to the program folder, the English
    // one when the folder has none.
    static wxString ChooseResourceArchive(const wxString& programFolder, const wxString& localeFolder);
    const wxString& GetLocaleFolder() const { return m_localeFolder; }
    // True for a rooted path: a leading separator or a drive letter and colon.
    static bool IsRootedPath(const wxString& path);

private:
    void ShowMissingManual(wxWindow* parent, const wxString& book);
    // Ends start-up before the main frame: nothing is saved at exit.
    bool EndEarly();
    bool OpenLogFile(const wxCmdLineParser& parser);
    bool FindProgramFolder();
    // False when the user would rather quit than name the drive portable use needs.
    bool ApplyPortableStartup();
    // The drive selection dialog's answer (OK, Cancel or not required), the drive chosen on OK.
    int AskForExternalDrive(bool allowNotRequired, wxString& drive);
    // Documents kept on an external drive with none known: the user names it or gives it up.
    bool SettleDataDrive();
    void OpenConfiguration();
    void ChooseInterfaceLanguage();
    void RestoreLogTarget();
    // The command-line file: a project is opened, anything else goes to the
    // handlers by file type; each failure is reported through the manager,
    // which only logs it in batch mode.
    void OpenCommandLineFile();
    // The user's highlight definitions from "highlighting.dat", completed with the standard ones,
    // handed to the special objects and made the editors' current list.
    void SetUpSymbolHighlighting();
    // The spelling engine with the user's personal word list, the chosen dictionary and the as-you-type
    // checker, switched as the settings say; the frame's "Check Spelling Automatically" switches it.
    void SetUpSpelling(qbMainFrame* frame);
    // The user's own find-and-replace presets, from the global presets file.
    void LoadFindPresets();
    // The chosen dictionary, else one of the system's language; false when there is none at all.
    bool SelectSpellingDictionary();
    void ToggleAutomaticSpelling();
    void InstallProjectServices();
    void InstallMainFrameServices();
    void SetUpShortcutManager();
    // The registries of the customisable editor toolbars, before the settings are read.
    void CreateToolBarRegistries();
    qbMainFrame* CreateMainFrame();
    // Opens the first projects after the main frame exists: the command-line file, else the
    // projects of the last run.
    void OpenFirstProjects();
    // The list of projects open at the end of a run, kept in the configuration between runs.
    void LoadRememberedProjects();
    void SaveRememberedProjects();
    // The user's table gallery, or the standard templates when there is none or it holds none.
    void LoadTableTemplates();

    // The end of the writer's countdown, delivered to the application as one of its listeners.
    void OnCountdownFinished(wxCountdownEvent& event);

    int m_wakeUpTimerMode = 0;
    // Made at start-up, once the toolkit can make its timer.
    std::unique_ptr<qbIdlePassRationing> m_idleRationing;
    qbSplashScreen* m_splashScreen = nullptr;
    wxCountdownTimer* m_countdownTimer = nullptr;
    qbSettings* m_settings = nullptr;
    // Current for the whole run; the user's edits are stored in the user data folder.
    wxMimeTypeDB m_mimeTypes;
    wxRichTextPageSizeManager m_pageSizeManager;
    bool m_pageSizesLoaded = false;
    bool m_endingEarly = false;
    wxSingleInstanceChecker* m_singleInstanceChecker = nullptr;
    qbServer* m_server = nullptr;
    wxLocale m_locale;
    int m_language = wxLANGUAGE_ENGLISH_UK;
    wxArrayString m_languageNames;
    wxArrayInt m_languageIds;
    qbProjectManager* m_projectManager = nullptr;
    wxRichTextSpecialObjectTemplates* m_specialObjectTemplates = nullptr;
    // The HTML tags the author may place: the built-in elements and the program's own.
    wxRichTextHTMLTagDescriptionRegistry* m_tagDescriptions = nullptr;
    wxStringTables m_stringTables;
    wxToolBarCustomisationManager m_toolBarCustomisations;
    qbShortcutManager m_shortcutManager;
    std::unique_ptr<wxMultiHelpManager> m_multiHelp;
    std::unique_ptr<wxHtmlHelpLanguageManager> m_helpLanguages;
    std::unique_ptr<wxHtmlTipProvider> m_tips;
    std::unique_ptr<qbBooksDB> m_books;
    std::unique_ptr<qbToolsDB> m_toolsDB;
    HelpIdTable m_helpIds;
    wxRichTextSymbolHighlightManager m_symbolHighlights;
    qbNameGeneratorData m_nameGeneratorData;
    ebElementTemplates m_elementTemplates;
    std::unique_ptr<qbMySpellInterface> m_spellEngine;
    // The "Global" preset collection; projects keep their own.
    AdvancedFindPresetLibraryArray m_globalFindPresets;
    qbDictionaryManager m_dictionaryManager;
    // The first database made, so the current one for the whole run.
    wxRichTextAutoReplaceDatabase m_autoReplaceDatabase;
    std::unique_ptr<qbRichTextActiveSpellCheck> m_spellChecker;
    // The table templates of the editor's table commands and of the document clean-up.
    std::unique_ptr<wxRichTextTableTemplateManager> m_tableTemplates;
    // Speech: the transformer both facades share, the facade that speaks from the editor, and the
    // batch that writes audio files with a facade of its own.
    std::unique_ptr<wxTTSTransformer> m_speechTransformer;
    std::unique_ptr<wxTextToSpeech> m_textToSpeech;
    std::unique_ptr<wxBatchTextToMP3Encoder> m_batchEncoder;
    wxAppResources m_resources;
    wxString m_localeFolder;
    bool m_raiseFrameOnIdle = false;
    bool m_runningFromExternalDrive = false;
    bool m_localSettings = false;
    wxString m_settingsFilePath;
    wxString m_externalDrive;
    wxString m_installerToRun;
    bool m_autoLoadDisabled = false;
    bool m_previousRunInterrupted = false;
    bool m_scriptFailed = false;
    bool m_batchMode = false;
    bool m_quiet = false;
    bool m_scriptRunning = false;
    int m_nextDesktopToolId = 3000;

    wxString m_commandLineFile;
    long m_lastUsedVersion = 0;
    // Start-up messages go to standard error until the window that shows
    // them exists; the toolkit's own target is put back afterwards.
    wxLog* m_startupLog = nullptr;
    wxLog* m_previousLog = nullptr;
    wxLog* m_fileLog = nullptr;
    FILE* m_logFileHandle = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbQuobeApp);
    wxDECLARE_NO_COPY_CLASS(qbQuobeApp);
};

wxDECLARE_APP(qbQuobeApp);

// The application object when it is the program's, else null (tests run
// under an application object of their own).
qbQuobeApp* qbGetQuobeApp();
