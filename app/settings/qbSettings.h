#pragma once

// The one record of application-wide preferences. The application creates it
// at start-up, loads it from the configuration store once that is open and
// saves it at shut-down; everything else reads and changes its members through
// the application. The store is borrowed for one call at a time: the record
// never opens or closes it.

#include "app/settings/SettingsRecords.h"
#include "app/settings/qbAdvancedSettingsDocument.h"
#include "foundation/PromptSettings.h"
#include "speech/wxTextToSpeech.h"
#include "ui/wxCodeEditorSettings.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxConfigBase;

// A member that copying the settings leaves alone: the copy starts from its
// defaults and an assigned record keeps its own.
template <class Record> class qbKeptOnCopy : public Record
{
public:
    qbKeptOnCopy() = default;
    qbKeptOnCopy(const qbKeptOnCopy&) : Record() {}
    qbKeptOnCopy& operator=(const qbKeptOnCopy&) { return *this; }
};

class qbSettings
{
public:
    qbSettings();
    // Member by member, except the records marked as kept.
    qbSettings(const qbSettings& settings) = default;
    qbSettings& operator=(const qbSettings& settings) = default;

    // Seeds the keys other parts read directly (unless skipSeeding), then reads
    // every key into its member; an absent or unreadable entry leaves the member
    // as it is, so loading twice gives what loading once gave. Marks the run as
    // started in the store. Always true.
    bool Load(wxConfigBase* config, bool skipSeeding = false);
    // Writes every member; final marks the end of the run. Write errors of the
    // store are not reported. Always true.
    bool Save(wxConfigBase* config, bool final);

    // Completes the defaults that depend on the running system and defines the
    // advanced settings; run once, after construction and before the load.
    // Always true.
    bool InitialiseDefaults();

    // "Misc/DocumentDir" with "%DOCUMENTFOLDER%" standing for the user's
    // documents folder.
    wxString GetDocumentFolder() const;

    // Files and folders of the user data folder: each is built anew from the
    // folder, one separator and the name. None is created here.
    static wxString GetUserTemplatesFolder();
    // The project templates installed beside the program.
    static wxString GetInstalledTemplatesFolder();
    static wxString GetBackgroundsFolder();
    static wxString GetDefaultDictionaryFolder();
    static wxString GetAlphabetsFolder();
    static wxString GetShortcutsFile();
    static wxString GetHighlightingFile();
    static wxString GetSearchHistoryFile();
    static wxString GetTagSettingsFile();
    static wxString GetDeviceProfilesFile();
    static wxString GetGlobalFindPresetsFile();
    static wxString GetGlobalClipLibraryFile();
    static wxString GetDefaultTableGalleryFile();
    static wxString GetPageSizesFile();
    // The dictionaries installed in the program folder.
    static wxString GetInstalledDictionaryFolder();
    // The installed dictionary folder, ";" and "Spelling/DictionarySearchPath",
    // the separator even when the setting is empty.
    wxString GetDictionarySearchPath() const;
    // Every "$APPDIR$", then every "%APPDIR%", replaced by the program folder;
    // case-sensitive.
    static wxString ExpandAppDir(const wxString& text);

    // Advanced settings. A definition replaces one of the same name and keeps
    // its value; the new setting takes the current category scope.
    tlProperty* AddAdvancedSetting(const wxString& name, const wxString& defaultValue,
                                   const wxString& help = wxEmptyString,
                                   const wxString& editor = wxEmptyString);
    tlProperty* AddAdvancedSetting(const wxString& name, const char* defaultValue,
                                   const wxString& help = wxEmptyString,
                                   const wxString& editor = wxEmptyString);
    tlProperty* AddAdvancedSetting(const wxString& name, double defaultValue,
                                   const wxString& help = wxEmptyString,
                                   const wxString& editor = wxEmptyString);
    tlProperty* AddAdvancedSetting(const wxString& name, long defaultValue,
                                   const wxString& help = wxEmptyString,
                                   const wxString& editor = wxEmptyString);
    tlProperty* AddAdvancedSetting(const wxString& name, bool defaultValue,
                                   const wxString& help = wxEmptyString,
                                   const wxString& editor = wxEmptyString);
    // By exact name; an undefined name reads as "", false, 0 or 0.0.
    wxString GetAdvancedSettingString(const wxString& name) const;
    bool GetAdvancedSettingBool(const wxString& name) const;
    long GetAdvancedSettingLong(const wxString& name) const;
    double GetAdvancedSettingDouble(const wxString& name) const;
    // An undefined name is appended, without help or category.
    void SetAdvancedSettingString(const wxString& name, const wxString& value);
    void SetAdvancedSettingBool(const wxString& name, bool value);
    qbAdvancedSettingsDocument& GetAdvancedSettings() { return m_advancedSettings; }
    // Every advanced setting with its built-in value, as the last definition made them.
    static const qbAdvancedSettingsDocument& GetAdvancedDefaults() { return AdvancedDefaults(); }
    const qbAdvancedSettingsDocument& GetAdvancedSettings() const { return m_advancedSettings; }
    // "name:symbol" items separated by "|" into the extra symbol lists of find
    // and replace; items without ":" are passed over. Empty text empties both.
    static void SetExtraFindSymbols(const wxString& text);
    static wxColour GetDefaultPanelColour();
    // The commands that run the EpubCheck and WMF-to-SVG archives installed in
    // the program folder.
    static wxString GetDefaultEpubCheckCommand();
    static wxString GetDefaultWMF2SVGCommand();

    // Fills "Files/CalibreDir" from the system when it names no folder: the folder of
    // ebook-convert on PATH, else the converter suite's own install folder. True when the
    // setting names an existing folder on return; a stale value stays when nothing is found.
    bool FindCalibreFolder(const wxString& installFolder = wxS("/opt/calibre"));
    // The help compiler: "Files/HtmlHelpAppCommand" when it names a file, else chmcmd found on
    // PATH (stored in the setting); empty when there is none.
    wxString GetHtmlHelpCompiler();

    static const wxString kEpubCheckVersion;
    static const wxString kWMF2SVGVersion;
    // The running version, major * 10000 + minor * 100 + release.
    static const int kVersionStamp;
    // The running version as the program names itself, "major.minor" ("3.13") from the stamp; the
    // version message and the copy the installer makes of this program both say it this way.
    static wxString GetVersionNumberText();

    // "Files/"
    wxString m_lastFile;
    wxString m_documentDir;
    wxString m_exportDir;
    wxString m_htmlHelpAppCommand;
    wxString m_mobiGenCommand;
    wxString m_calibreDir;
    wxString m_wmf2svgCommand;
    wxString m_imageMagickCommand;
    wxString m_inkscapeCommand;
    wxString m_customSVGConversionCommand;
    wxString m_svgConversionMethod;
    wxString m_webSearchCommand;
    wxString m_epubCheckCommand;
    wxString m_docxConverterCommand;
    wxString m_templateFilename;
    wxArrayString m_recentStylesheetTemplates;
    wxArrayString m_recentProjectTemplates;
    wxArrayString m_savedFolders;
    wxString m_fontSubstitutionTableName;
    wxString m_fontSubstitutionTableNameFileImport;
    wxString m_globalClipLibraryFile;

    // Saving and the external drive.
    bool m_autoSave = true;
    int m_autoSaveInterval = 5;
    bool m_useExternalDriveForData = false;
    wxString m_lastExternalDrive;
    bool m_persistExternalDriveBetweenSessions = false;

    int m_verbosity = 1;
    int m_compressionLevel = -1;
    int m_sortErrors = 0;
    wxString m_inspectorType;

    // Searching and checking.
    bool m_searchMatchCase = false;
    bool m_searchMatchWholeWord = false;
    qbKeptOnCopy<wxRichTextAdvancedFindSettings> m_findSettings;
    wxString m_customCheckingLibraries;
    // "Misc/CustomCheckingLibraries": when not empty, the libraries every custom check runs instead
    // of the configuration's choice.
    wxString GetCustomCheckingOverride() const { return m_customCheckingLibraries; }
    wxArrayString m_customCheckingHistory;
    bool m_customCheckingInCompile = true;
    int m_spellCheckExceptionsMode = 0;
    bool m_spellCheckNextDocumentPrompt = true;
    bool m_automaticSpellChecking = false;
    bool m_automaticSpellCheckingImmediateUpdate = false;
    wxString m_dictionarySearchPath;

    // "Misc/" and "Inspector/"
    bool m_showMultiHelp = false;
    bool m_showMultiHelpOptions = false;
    bool m_toolBarSearchInHelp = true;
    bool m_inspectorShowDocumentTitles = false;
    int m_fieldDisplayMode = 2;
    int m_previousLanguage = -1;
    wxString m_projectUserName;
    wxString m_globalUserName;
    wxString m_userInitials;
    wxString m_projectPublisher;
    wxString m_projectPublisherSite;
    int m_frameStatus = 1;
    int m_playerFrameStatus = 1;
    int m_browserFilterIndex = 0;
    int m_exportFilterIndex = 0;
    int m_importFilterIndex = 0;
    int m_quickImportFilterIndex = 0;
    bool m_showToolTips = true;
    bool m_showEditorHighlighting = false;
    bool m_previewFloatingObjects = true;
    bool m_useCalibreForMobipocket = false;
    int m_kindleGenerationMode = 0;
    wxString m_lastDocument;
    wxString m_documentFolder;
    bool m_useDocumentDirForQuickConvert = false;
    bool m_loadLastDocument = true;
    bool m_autoBackup = true;
    bool m_fileLocking = true;
    bool m_autoCompact = false;
    int m_autoCompactSaves = 50;
    bool m_useNavigatorControls = true;
    int m_navigatorThumbwheelFriction = 10;
    int m_navigatorThumbwheelLineSpeed = 0;
    bool m_navigatorReverseWheelDirection = false;
    bool m_pinboardAutoSave = true;
    int m_pinboardAutoSaveDuration = 5;
    int m_printSize = 12;
    bool m_showWelcomeDialog = true;
    bool m_showNewProjectWizard = true;
    bool m_showExportWizard = true;
    bool m_useTemplate = false;
    bool m_useMultipleWindows = false;
    bool m_openLastDocument = true;
    bool m_restoreDocumentPosition = true;
    wxString m_imageTypePreference;
    wxString m_htmlEncoding;
    wxString m_textEncoding;
    wxString m_openOfficeEncoding;
    bool m_textEncodingUseBOM = false;
    int m_chmContentsEncoding = 0;
    int m_chmContentsLanguage = 0;
    bool m_useRichText = true;
    bool m_saveFileHistories = true;
    bool m_showBrowserAsTab = true;
    int m_linkDialogMatchStrength = 1;
    bool m_linkDialogShowContext = true;
    int m_linkDialogPage = 0;
    bool m_linkDialogSearchForSelection = true;
    wxString m_currentURLCharacterStyle;
    bool m_currentURLAlwaysUseSelection = false;
    wxString m_lastSequenceCategory;

    // Speech and MP3.
    wxTTSSpeechSettings m_speechSettings;
    bool m_useMP3Encoding = true;
    wxString m_lamePath;
    int m_mp3BitRate = 128;

    // "Windows/"
    wxString m_perspective;
    bool m_showOrganizer = true;
    bool m_showControlPanel = true;
    int m_organizerWidth = 230;
    int m_organizerHeight = -1;
    int m_controlPanelHeight = -1;
    int m_helpWindowWidth = 500;
    bool m_showLogWindow = false;
    bool m_showErrorWindow = false;
    int m_logWindowWidth = 300;
    int m_logWindowHeight = 150;
    int m_errorWindowWidth = 300;
    int m_errorWindowHeight = 150;
    int m_editorPaletteWindowWidth = 315;
    int m_editorPaletteWindowHeight = 150;
    bool m_showEditorPalette = true;
    bool m_showEditorPaletteStyleDescription = true;
    int m_editorPaletteTabIndex = 1;
    int m_fixedLayoutPaletteWindowWidth = 315;
    int m_fixedLayoutPaletteWindowHeight = 150;
    bool m_showFixedLayoutPalette = true;
    int m_storyboardPaletteWindowWidth = 315;
    int m_storyboardPaletteWindowHeight = 150;
    int m_storyboardCardEditorWidth = 200;
    int m_storyboardCardEditorHeight = 180;
    wxRect m_storyboardCardEditorFloatingRect{0, 0, 350, 300};
    bool m_storyboardCardEditorIsFloating = false;
    bool m_showStoryboardPalette = true;
    bool m_showStoryboardCardTypes = true;
    bool m_showStoryboardCardEditor = false;
    bool m_editStoryboardCardInPlace = false;
    bool m_restrictEditorWidth = true;
    int m_maxEditorWidth = 800;
    int m_minDesktopWidth = 600;
    int m_minDesktopHeight = 280;
    bool m_showSplashScreen = true;
    bool m_smallToolbar = true;
    bool m_showWelcomeWindow = true;
    wxRect m_projectPropertiesWindowRect{-1, -1, -1, -1};
    wxString m_imageBrowserPath;
    wxRect m_imageBrowserRect{-1, -1, 500, 400};
    int m_imageBrowserSash = 0;
    wxRect m_playerWindowRect{-1, -1, 800, 500};
    wxPoint m_shortcutWindowPosition{-1, -1};

    // Appearance.
    qbPanelColourSettings m_panelColourSettings;
    wxString m_editorBackgroundStyle;
    wxString m_editorBackgroundBitmapPath;
    wxBitmap m_editorBackgroundBitmap;
    wxColour m_editorBackgroundColour;
    // The look of every code editor; the application fills it with the built-in languages.
    wxCodeEditorSettings m_codeEditorSettings;
    bool m_useCustomEditorForegroundColour = false;
    bool m_useCustomEditorBackgroundColour = false;
    wxColour m_customEditorForegroundColour;
    wxColour m_customEditorBackgroundColour;
    int m_editorMargin = 10;
    bool m_editorCentreCaret = false;
    wxPinboardVisualProperties m_pinboardProperties;

    // Not stored under keys of their own.
    bool m_compressProjects = false;
    // Stays true only while the store has never held the settings.
    bool m_newConfiguration = true;
    bool m_singleDocumentMode = true;
    wxString m_dataFolderName;
    qbAdvancedSettingsDocument m_advancedSettings;

    // Optional prompts the user may switch off; the process-wide switches once
    // the defaults are initialised.
    PromptSettings m_promptSettings;

private:
    static qbAdvancedSettingsDocument& AdvancedDefaults();
    void DefineAdvancedSettings();
    void SeedDefaults(wxConfigBase* config) const;
    void LoadToolCommands(wxConfigBase* config);
    void LoadMigratedSettings(wxConfigBase* config);
    void LoadWindows(wxConfigBase* config);
    void LoadAppearance(wxConfigBase* config);
    void SaveAppearance(wxConfigBase* config) const;
    void CreateDocumentFolder();
};

// Copies every entry of the top-level groups of the source, with its type,
// into the same group of the target; top-level entries and deeper groups are
// left out and nothing is deleted in the source.
void CopyConfigEntries(wxConfigBase* source, wxConfigBase* target);
