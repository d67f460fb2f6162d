#pragma once

// The application's project: the framework's rich-text project specialised for books. Beside the
// document tree it holds the per-project data record, the three root folders every book project
// has (Content, Scraps, Resources), the build-message state and the memo values.
//
// Still to join as their types arrive: the custom tag object registry, the project's
// clip-library collection, the link-resolution and section-naming records of builds and the
// properties dialog.

#include "project/ebEpubError.h"
#include "project/qbBookmarkRegistry.h"
#include "project/qbBuildState.h"
#include "project/qbLinkResolutionContext.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/tsRichTextProject.h"

#include <wx/longlong.h>
#include <wx/variant.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class qbCommandProcessor;
class qbFixedLayoutDocumentData;
class qbSectionSourceMap;
class wxAutomaticStylesHelper;
class wxRichTextLineNumbers;
class qbProjectCommandState;
class qbProjectUndoScope;
class tsProjectCommandStateBase;
class qbExportFormat;
class wxProgressNotifier;
class wxRichTextFootnoteArray;
struct qbUpdateOptions;
class qbBookmarkIndex;
class wxRichTextSequenceDefinitionList;
class wxStringTables;
class wxWindow;
class wxRichTextFastStyleSheet;
class wxRichTextConcordance;
class wxRichTextOutlineStyle;
class wxRichTextHTMLAdvHandler;
class wxImageFileRegistry;
class cdCoverDesign;
class wxImage;
class wxSize;
class ebEpubGenerator;
class ebHtmlFile;
class qbHTMLPageContext;
class wxSMILFile;
class wxSMILFileBundle;
class wxSMILNode;
class qbSectionProperties;
class qbTextSectionScrap;
class wxTextOutputStream;
class wxStringTable;
class wxRichTextProperties;
class wxRichTextLinkSpec;
class ebEpubGenerator;
class ebHtmlFile;
class qbHTMLPageContext;
class qbWrittenImages;
class qbSectionProperties;
class qbTextSectionScrap;
class wxTextOutputStream;

// The blocks of the settings record that this program cannot interpret yet, kept as they were read
// so that a save writes them back unchanged rather than dropping them.
struct qbKeptSettingsBlocks
{
    static constexpr int kAfterLastBlock = 32;

    // From this block on the rest of the record was kept whole (after the last block: nothing was).
    int tailStart = kAfterLastBlock;
    std::string tail;
    // The records that announce the blocks of that rest, as read.
    std::vector<wxVariant> tailFlags;
};

class qbProject : public tsRichTextProject
{
public:
    qbProject();
    ~qbProject() override;

    // The properties record follows the project index in the index row; the storage reaches it
    // through the index-extension hooks.
    bool UsesPropertiesStream() const { return true; }
    bool HasIndexExtension() const override { return UsesPropertiesStream(); }
    bool WriteIndexExtension(wxOutputStream& stream) override { return WriteProperties(stream); }
    bool ReadIndexExtension(wxInputStream& stream) override { return ReadProperties(stream); }
    // The project's own settings: keyed records, then the data blocks of the project's components,
    // zlib-compressed when the project asks for it. True.
    virtual bool WriteProperties(wxOutputStream& stream);
    // Whatever cannot be read keeps the value of a new project and is reported in the log; a
    // damaged block ends the reading of the blocks after it. True, also for a short stream.
    virtual bool ReadProperties(wxInputStream& stream);

    // The memo has a row of its own, written at every save.
    bool UsesMemo() const { return true; }
    bool HasMemo() const override { return UsesMemo(); }
    bool IsMemoModified() const override { return true; }
    bool WriteMemo(wxOutputStream& stream) override;
    bool ReadMemo(wxInputStream& stream) override;

    // Asks before opening a file of another format version; false when the user refuses.
    bool CheckFileFormatVersion();
    bool CheckCompatibility() override { return CheckFileFormatVersion(); }
    // Compacts the project file once enough saves have gathered since the last compaction.
    void AutoCompact();
    // The status-bar text after a compaction; the sizes in bytes, 0 when unknown.
    static wxString GetCompactionReport(wxUint64 before, wxUint64 after);

    // The version text this program writes: "3.13.5".
    static wxString GetQuobeVersionText();
    // The operating system and the platform addition (" 64-bit" on 64-bit builds).
    static wxString GetPlatformDescription();
    static wxString GetPlatformExtraDescription();
    // The format version this program writes.
    static const int FileFormatVersion = 2;

    // Fills an empty sheet with the styles every new project starts with: "Normal", the body text,
    // title, caption and heading styles, the styles of generated text and the lists, four character
    // styles and a box style. A size of -1 leaves "Normal" and the default attributes without a size.
    static void CreateDefaultStyleSheet(wxRichTextStyleSheet* sheet, int size);

    // Forgets a root folder that is destroyed, and notes the change of structure.
    void OnDocumentDestroyed(tsDocument* document) override;
    void OnDocumentsChanged() override;
    // Compacts the file when enough saves have gathered.
    void OnSaved() override;
    // Counts the save once the index is written.
    bool WriteIndex(wxDataOutputStream& stream) override;
    // The last-save time is now, and one more save has been made since the last compaction.
    void NoteSaved();

    // Brings the editor customisations up to date before changed sheets are applied.
    bool PrepareStyleSheetUpdate(const wxArrayString& names, bool force, wxObject* extra) override;
    void GetStyleSheets(std::vector<wxRichTextStyleSheet*>& sheets) override;

    // Finds or makes the Content and Scraps folders and finds the Resources folder, and gives each
    // its title in the current language. Not recorded for undo. True.
    bool EnsureRootFolders();
    // Shows the book's first document (the first below Content) in its editor, with the insertion
    // point at its start and, when asked, the keyboard focus; false when that is not a text document
    // shown with an editor.
    bool ShowBookDocument(bool focus);

    // The preset library that takes the exceptions the writer adds to custom checking: it may offer
    // to make a project library "Exceptions", then takes the last library used while it exists, the
    // project's "Exceptions", else the defaults. False when the writer cancels.
    bool ChooseExceptionLibrary(const wxString& defaultCollection, const wxString& defaultLibrary,
                                wxString& collection, wxString& library);
    // The custom checking libraries in force for the configuration (the current one when none is
    // given): the global setting when it is set, else the configuration's "Custom checking"; as
    // written, so "(none)" may come back.
    wxString GetCustomCheckingSelection(const class qbBuildConfiguration* configuration = nullptr) const;
    // Offers to add the library to the "Custom checking" setting (the global one when it is set,
    // else the current configuration's), so that its exceptions take effect; true when the setting
    // holds it afterwards.
    bool OfferCustomCompileMessagesLibrary(const wxString& collection, const wxString& library);
    // The custom checking matches among the build messages, chosen in the bulk exception dialog,
    // made exceptions of the library the writer chooses; says how many were added, had no text or
    // were there already. False when no library was chosen.
    bool AddExceptionsFromMessages(const wxString& defaultCollection, const wxString& defaultLibrary);
    // Makes a missing Resources folder only when create is set. True.
    bool EnsureResourcesFolder(bool create);

    tsDocument* GetContentFolder() const { return m_contentFolder; }
    tsDocument* GetScrapsFolder() const { return m_scrapsFolder; }
    tsDocument* GetResourcesFolder() const { return m_resourcesFolder; }
    // -1: none known.
    int GetContentFolderId() const { return m_contentFolderId; }
    int GetScrapsFolderId() const { return m_scrapsFolderId; }
    int GetResourcesFolderId() const { return m_resourcesFolderId; }
    // The ids read back from the project file; the folders themselves are looked up when needed.
    void SetContentFolderId(int id) { m_contentFolderId = id; }
    void SetScrapsFolderId(int id) { m_scrapsFolderId = id; }
    void SetResourcesFolderId(int id) { m_resourcesFolderId = id; }

    qbQuobeProjectData& GetProjectData() { return m_data; }
    const qbQuobeProjectData& GetProjectData() const { return m_data; }

    const wxString& GetUserName() const { return m_userName; }
    void SetUserName(const wxString& name) { m_userName = name; }
    const wxString& GetCopyrightString() const { return m_copyrightString; }
    void SetCopyrightString(const wxString& text) { m_copyrightString = text; }

    // -1: none.
    int GetCurrentConfigurationIndex() const { return m_currentConfigurationIndex; }
    void SetCurrentConfigurationIndex(int index) { m_currentConfigurationIndex = index; }

    // The string table of the configuration being built, for the build's duration; null at other
    // times. Not owned.
    wxStringTable* GetStringTableInForce() const { return m_stringTableInForce; }
    void SetStringTableInForce(wxStringTable* table) { m_stringTableInForce = table; }

    // The language code of the book's metadata.
    const wxString& GetBookLanguage() const { return m_bookLanguage; }
    void SetBookLanguage(const wxString& language) { m_bookLanguage = language; }

    // The book's file name of the accessibility settings' lexicon at the index; empty outside
    // the list.
    wxString GetEpubLexiconFileName(int index) const;

    // What the properties record says about the file and the program that wrote it.
    int GetFileFormatVersion() const { return m_fileFormatVersion; }
    void SetFileFormatVersion(int version) { m_fileFormatVersion = version; }
    const wxString& GetVersionText() const { return m_versionText; }
    void SetVersionText(const wxString& text) { m_versionText = text; }
    const wxString& GetPlatformText() const { return m_platformText; }
    void SetPlatformText(const wxString& text) { m_platformText = text; }
    const wxString& GetPlatformExtraText() const { return m_platformExtraText; }
    void SetPlatformExtraText(const wxString& text) { m_platformExtraText = text; }

    // Memo values.
    int GetLastOpenedDocumentId() const { return m_lastOpenedDocumentId; }
    void SetLastOpenedDocumentId(int id) { m_lastOpenedDocumentId = id; }
    const wxString& GetMemoVersion() const { return m_memoVersion; }
    void SetMemoVersion(const wxString& text) { m_memoVersion = text; }
    const wxString& GetMemoPlatform() const { return m_memoPlatform; }
    void SetMemoPlatform(const wxString& text) { m_memoPlatform = text; }
    const wxString& GetMemoPlatformExtra() const { return m_memoPlatformExtra; }
    void SetMemoPlatformExtra(const wxString& text) { m_memoPlatformExtra = text; }
    const wxString& GetLastUser() const { return m_lastUser; }
    void SetLastUser(const wxString& text) { m_lastUser = text; }
    const wxString& GetLastModified() const { return m_lastModified; }
    void SetLastModified(const wxString& text) { m_lastModified = text; }
    int GetSavesSinceCompaction() const { return m_savesSinceCompaction; }
    void SetSavesSinceCompaction(int count) { m_savesSinceCompaction = count; }

    bool GetConvertImages() const { return m_convertImages; }
    void SetConvertImages(bool convert) { m_convertImages = convert; }
    int GetImageQuality() const { return m_imageQuality; }
    void SetImageQuality(int quality) { m_imageQuality = quality; }
    // "ignore-fonts-for-embedding".
    const wxString& GetFontsExcludedFromEmbedding() const { return m_fontsExcludedFromEmbedding; }
    void SetFontsExcludedFromEmbedding(const wxString& fonts) { m_fontsExcludedFromEmbedding = fonts; }

    // Build-message scopes nest, so that a compile started inside another keeps the outer
    // messages: only the outermost scope to open empties both lists and clears the "complete"
    // flag; every scope resets the per-build state.
    void BeginBuildMessages();
    int GetBuildMessageDepth() const { return m_buildMessageDepth; }
    // The outermost scope to close marks the messages complete.
    void EndBuildMessages();
    bool AreBuildMessagesComplete() const { return m_buildMessagesComplete; }

    // The statistics and reporting bookkeeping of the compile in progress; every generator resets
    // it as it starts, so after a build it holds what the last generator gathered.
    qbBuildState& GetBuildState() { return m_buildState; }
    const qbBuildState& GetBuildState() const { return m_buildState; }
    // The bookmarks and references the compile in progress has met; emptied as a compile starts.
    qbBookmarkRegistry& GetBookmarkRegistry() { return m_bookmarkRegistry; }
    const qbBookmarkRegistry& GetBookmarkRegistry() const { return m_bookmarkRegistry; }
    void ResetBuildLinkState() { m_buildState.Reset(); }
    // The link targets and bookmark files of the compile in progress; emptied as a compile
    // starts and as it ends.
    qbLinkResolutionContext& GetLinkResolutionContext() { return m_linkResolutionContext; }
    const qbLinkResolutionContext& GetLinkResolutionContext() const { return m_linkResolutionContext; }
    // Each name is mapped to itself among the used font names.
    void AddUsedNames(const wxArrayString& names);
    void AddReportedBackgroundStyle(const wxString& name);

    // The application's string tables, which configurations name as global tables; installed at
    // start-up (none: no global table is found).
    static void SetGlobalStringTables(const wxStringTables* tables);
    static const wxStringTables* GetGlobalStringTables();
    // Makes the one table a build uses from project and global table names ("|"-separated;
    // "(none)" or empty for none). result points at the target or, when a single named table
    // applies as it is, at that table itself (owned by the project data or the application: the
    // caller neither frees nor changes it); it is left alone when no table applies. With keywords
    // the target is seeded with the book's metadata keywords first. Later tables win over
    // earlier ones, project tables over global ones. data: whose tables and book information to
    // use; null for the project's own. True.
    bool BuildStringTable(wxStringTable& target, const wxStringTable*& result, const wxString& projectNames,
                          const wxString& globalNames, bool keywords,
                          const qbQuobeProjectData* data = nullptr);
    // The same for the configuration's "Project string table" and "Global string table" options
    // (both empty without a configuration).
    bool GetConfigurationStringTable(wxStringTable& target, const wxStringTable*& result,
                                     const qbBuildConfiguration* configuration, bool keywords,
                                     const qbQuobeProjectData* data = nullptr);

    // The project's own undo history, unlimited unless the advanced setting "Unlimited project
    // properties undo" is off, when it keeps only the latest command.
    wxCommandProcessor* CreateCommandProcessor() override;
    // Null before the project is initialised.
    qbCommandProcessor* GetProjectCommandProcessor() const;
    // Drops every command of the history.
    void ClearCommandHistory();
    // Records a change of the project's settings as one undoable command. other: the settings as
    // they were before (the version Undo puts back); scope: the parts that changed. A non-empty
    // name names the command; otherwise the change summary does. state, when given, receives the
    // settings and the scope; extraStates go into the command ahead of it. Takes over state and
    // extraStates, also when nothing is recorded. False when nothing was recorded.
    bool SubmitPropertiesCommand(const qbQuobeProjectData& other, const qbProjectUndoScope& scope,
                                 const wxString& name, bool doneAlready, qbProjectCommandState* state,
                                 std::vector<tsProjectCommandStateBase*>* extraStates);

    // Milliseconds; 0 stamps now. The main frame refreshes its writing-goal display when the
    // change is later than the refresh and has settled.
    void SetChangeTime(wxLongLong time = 0);
    void SetRefreshTime(wxLongLong time = 0);
    wxLongLong GetChangeTimeMs() const { return m_changeTimeMs; }
    wxLongLong GetRefreshTimeMs() const { return m_refreshTimeMs; }

    // A new project builds with the initial configurations.
    void OnNewProject() override;
    // A just-created project takes the record its creator filled (style sheets, book information,
    // configurations, cover design...), then gets what a working project must never lack: a
    // bibliography template and database, caption sequences and a table of contents. Neither
    // marks the project modified nor saves it; the record stays the caller's. True.
    bool ApplyNewProjectData(const qbQuobeProjectData& source, bool unused = false);
    // A project without build configurations (a new one, or one written by another program of the
    // file format) gets what a new project starts with: the default configuration, made current.
    // True when configurations were added.
    bool EnsureInitialConfigurations();

    // Build services.

    // The project's sheet of that name, else its first sheet; a project without sheets gets the
    // default sheets first.
    wxRichTextStyleSheet* FindStyleSheet(const wxString& name);
    // The sheet named by the configuration of the build in progress (else the current one), else
    // the first sheet; none without sheets.
    wxRichTextStyleSheet* GetCurrentStyleSheet() const;
    // The sheet text scraps are written in (the Styles page's choice) when the project has it, else
    // GetCurrentStyleSheet.
    wxRichTextStyleSheet* GetCurrentDocumentStyleSheet() const;
    // The configuration of the build in progress; the book generator sets it for a build's span.
    qbBuildConfiguration* GetBuildConfiguration() const { return m_buildConfiguration; }
    void SetBuildConfiguration(qbBuildConfiguration* configuration) { m_buildConfiguration = configuration; }

    // None for index -1; the first configuration for an index past the end.
    qbBuildConfiguration* GetCurrentConfiguration() const;
    // The index of the configuration of that exact name, which becomes current; -1 (current
    // unchanged) when there is none.
    int SetCurrentConfiguration(const wxString& name);
    // The dialog belongs to a library above this one and opens through the application's project
    // services on the configuration (or none), page title and option label given (each may be
    // empty). False without an application or when the dialog was cancelled.
    bool ShowPropertiesDialog(wxWindow* parent, qbBuildConfiguration* configuration, const wxString& page,
                              const wxString& option);
    // The one way into the table of contents wizard, which belongs to a library above this one: on
    // the table (the data's first when none) of the data (the project's own when none). True when
    // the wizard finished.
    bool RunTableOfContentsWizard(wxWindow* parent, wxTableOfContents* table = nullptr,
                                  qbQuobeProjectData* data = nullptr);
    // The project's properties command: the properties dialog once the application has one.
    bool ShowProjectInfo(wxWindow* parent) override;
    // The current project's properties over the main frame, on the page of the current
    // configuration's cover design or on its configurations; false without a current project or
    // when the dialog was cancelled.
    static bool ShowCoverProperties();
    static bool ShowConfigurationProperties();
    // The first configuration marked "Use as preview configuration", else the fallback.
    qbBuildConfiguration* GetPreviewConfiguration(qbBuildConfiguration* fallback) const;
    // Replaces %NAME% by the table's value for NAME until nothing changes (at most 100 passes); an
    // empty value puts NAME itself in unless empty values are allowed.
    static wxString ExpandStringTableKeys(const wxStringTable* table, const wxString& text, bool allowEmpty);
    // Expands the keys in each text property that holds a "%" (empty values allowed); the number
    // of such properties.
    static int ExpandPropertyStringKeys(wxRichTextProperties& properties, const wxStringTable* table);
    // "html" for help books, else the configuration's extension, else the Epub options' extension.
    wxString GetHTMLFileExtension(const qbBuildConfiguration* configuration) const;
    // The extension Epub options give HTML files.
    wxString GetEpubHTMLFileExtension() const { return "xhtml"; }

    // The book file for an extension ("txt" follows the text packaging): the project file path, or
    // the configuration's book path, with the extension replaced; other dots in the file name go.
    wxString GetBookFilePath(const qbBuildConfiguration* configuration, const wxString& extension) const;
    // An explicit path as it is; else the book file of the first output the configuration makes
    // (or the first matching the export format id); empty when it makes none.
    wxString GetMainBookFilePath(const qbBuildConfiguration* configuration, const wxString& exportFormat,
                                 const wxString& explicitPath) const;
    // The DAISY package file that goes with a book file.
    static wxString GetDaisyPackagePath(const wxString& bookPath);

    // The book build itself (compile, generators, special sections, section preparation) lives in
    // the build library's qbBookBuilder, which is handed this project.

    // The shown list is what the verbosity setting lets through; the full list keeps everything.
    ebEpubErrors& GetBuildMessages() { return m_buildMessages; }
    ebEpubErrors& GetAllBuildMessages() { return m_allBuildMessages; }
    void AddBuildMessage(const ebEpubError& message);
    bool FilterBuildMessages();
    // Drops the shown messages above the level: 0 errors only, 1 also warnings, 2 everything.
    bool FilterBuildMessages(int verbosity);

    // The design rendered with the book's keywords, at its own size for -1 by -1; the size drawn
    // goes out when asked for. False when nothing could be drawn.
    bool RenderCoverDesign(wxImage& image, cdCoverDesign& design, const wxSize& size,
                           wxSize* renderedSize = nullptr);
    // The design rendered and saved as a picture of the path's type; a box says what went wrong.
    bool SaveCoverImage(const wxString& path, cdCoverDesign& design, int quality, const wxSize& size,
                        wxSize* renderedSize = nullptr);

    // Drops the bookmark warnings of Kindle builds unless the user wants them. True.
    bool SuppressKindleBookmarkMessages(const qbBuildConfiguration* configuration);

    // With the configuration's single-letter orphan control, binds single-letter words to the next
    // word with a no-break space; the number of spaces replaced.
    int BindSingleLetterWords(const qbBuildConfiguration* configuration, wxRichTextBuffer& buffer) const;

    // Lets the templates of the special objects at or below the object replace them for an output
    // format ("html", "epub", "mobi", "dtb", "odt", "txt", "ssml"); each object is expanded once.
    // The number of objects expanded.
    int ExpandSpecialObjects(wxRichTextObject* object, const wxString& format);

    // The scale at which a build shows an image of the given pixel width inside the object's
    // boxes, cells and tables, for a text of the available width in pixels: 1 when it fits as it
    // is, else the image width over the width it gets. False when the chain holds no image or the
    // image would get no width.
    bool GetImageScale(const qbBuildConfiguration* configuration, int availableWidth,
                       wxRichTextObject* object, int imageWidth, double& scale) const;

    // Book sections, fixed-layout documents and (when asked) plain texts at or below the document,
    // in tree order with their depths; folders are added when asked. A negative maximum depth
    // means no limit.
    bool CollectSectionDocuments(tsDocumentList& list, std::vector<int>& depths, int depth,
                                 tsDocument* document, bool fixedLayoutOnly, int maxDepth, bool withFolders,
                                 bool withPlainTexts);
    // The project's own shortcuts made anew from its style sheets and from the objects palette's
    // entries that have no command of their own, each keeping the keys, command id and favourite
    // mark its earlier record had. True.
    bool RebuildObjectShortcuts();
    // A command id for an object shortcut that has none: negative, and never handed out twice in
    // one run.
    static int NewObjectShortcutId();

    // Whether the book is made of fixed-layout pages: one of the documents under the Content folder
    // is one.
    bool IsFixedLayoutProject();
    // Fills the record of a new fixed-layout page from the project's fixed-layout defaults; the
    // page position alternates left and right with the number of book sections there are. True.
    bool InitFixedLayoutPageData(qbFixedLayoutDocumentData& data);
    // A new fixed-layout page "Untitled" under the parent before the given sibling (none: last),
    // its title asked for when "General/PromptForTitle" is on; shown and counted as a change of the
    // project. Null when it could not be made.
    tsDocument* AddFixedLayoutPage(tsDocument* parent, tsDocument* before);
    // The book: book sections, storyboards and fixed-layout pages under the Content folder in
    // reading order, with their depths (1: a child of Content); picture folders and plain texts
    // when asked. Folders are not listed but their sections are. Appends; true, also without a
    // Content folder.
    bool GetBookSections(tsDocumentList& list, std::vector<int>& depths, bool fixedLayoutOnly = false,
                         int maxDepth = 9999, bool withPictureFolders = false, bool withScraps = false);
    // The file name a book section gets in a generated book, from the configuration's "Section
    // file name" template ("section-%SECTIONNUMBER%" when empty). The number keyword takes the
    // counter as "%04d" and advances it. The name is made safe, never longer than a file system
    // takes, and unique among the used names with "_1", "_2", ...; it is not added to them.
    // format: "html" (HTML-based books), "txt", or anything else (named as HTML).
    wxString MakeSectionFileName(const qbBuildConfiguration* configuration, const wxArrayString& usedNames,
                                 int& counter, const wxString& format, const wxString& sectionFileName,
                                 const wxString& sectionTitle) const;
    // The same, with the used names asked through isUsed (a book of many sections keeps them
    // where a look-up does not read them all).
    wxString MakeSectionFileName(const qbBuildConfiguration* configuration,
                                 const std::function<bool(const wxString&)>& isUsed, int& counter,
                                 const wxString& format, const wxString& sectionFileName,
                                 const wxString& sectionTitle) const;

    // Fills the concordance from the text of every book section (an open editor's text as it stands,
    // unsaved changes included) and from the headers and footers of the master page styles (section
    // -1); the kind flags choose what it collects. With style counts asked for, the base styles of
    // the counted styles in the sheet count too. Sections read only for this are put away again
    // unless documents are kept loaded. Entries found in stored text, not in an open editor, carry
    // no object. True.
    bool BuildProjectConcordance(wxRichTextConcordance& concordance, wxRichTextStyleSheet* styleSheet, int flags);
    // Adds each text unit of a rich-text document as BuildProjectConcordance does; false for a
    // document of another kind.
    bool AddDocumentToConcordance(wxRichTextConcordance& concordance, tsDocument* document,
                                  const wxRichTextOutlineStyle* outline, std::vector<int>& counters, int flags);

    // The document (unless it is the Content folder) and all its descendants with their depths.
    bool CollectContentDocuments(tsDocumentList& list, std::vector<int>& depths, int depth,
                                 tsDocument* document);
    // Documents at or below the document of exactly that class, each once; false for no document.
    bool CollectDocumentsOfExactClass(tsDocumentList& list, wxClassInfo* classInfo, tsDocument* document);
    // The same without the check for duplicates; from the Resources folder when no document is given.
    bool FindDocumentsOfClass(tsDocumentList& list, wxClassInfo* classInfo, tsDocument* document);
    // Steps from the document up to its root folder, counting the step that reaches it.
    int GetFolderDepth(tsDocument* document) const;
    bool HasResources() const;
    bool HasContent() const;
    bool HasScraps() const;
    // Deletes every child of the Resources folder. True.
    bool DeleteResources();

    // Whether the writer's version text ("3.13.5") names a version below the given one; no
    // version counts as 0.
    static bool IsWrittenBeforeVersion(const wxString& versionText, double version);

    const qbKeptSettingsBlocks& GetKeptSettingsBlocks() const { return m_keptSettingsBlocks; }

private:
    // Read configurations get an identifier when they lack one or hold a malformed UUID; those
    // written before 2.81 get the newer defaults for audio section names and HTML book folders.
    void RepairConfigurations();

    qbBuildConfiguration* m_buildConfiguration = nullptr;
    ebEpubErrors m_buildMessages;
    ebEpubErrors m_allBuildMessages;
    bool m_buildMessagesComplete = false;
    qbBuildState m_buildState;
    qbBookmarkRegistry m_bookmarkRegistry;
    qbLinkResolutionContext m_linkResolutionContext;

    // The cached folder, else the document of the cached id; made when missing and asked to; then
    // titled in the current language.
    tsDocument* EnsureRootFolder(tsDocument*& folder, int& folderId, const wxString& title, bool create);
    tsDocument* CreateRootFolder(const wxString& title);

    qbQuobeProjectData m_data;
    wxString m_userName;
    wxString m_copyrightString;
    tsDocument* m_contentFolder;
    tsDocument* m_scrapsFolder;
    tsDocument* m_resourcesFolder;
    int m_contentFolderId;
    int m_scrapsFolderId;
    int m_resourcesFolderId;
    int m_currentConfigurationIndex;
    wxStringTable* m_stringTableInForce = nullptr;
    wxString m_bookLanguage;
    int m_buildMessageDepth;
    int m_fileFormatVersion;
    wxString m_versionText;
    wxString m_platformText;
    wxString m_platformExtraText;
    int m_lastOpenedDocumentId;
    wxString m_memoVersion;
    wxString m_memoPlatform;
    wxString m_memoPlatformExtra;
    wxString m_lastUser;
    wxString m_lastModified;
    int m_savesSinceCompaction;
    bool m_convertImages;
    int m_imageQuality;
    wxString m_fontsExcludedFromEmbedding;
    wxLongLong m_changeTimeMs;
    wxLongLong m_refreshTimeMs;
    qbKeptSettingsBlocks m_keptSettingsBlocks;

    wxDECLARE_DYNAMIC_CLASS(qbProject);
    wxDECLARE_NO_COPY_CLASS(qbProject);
};
