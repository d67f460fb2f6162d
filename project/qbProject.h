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

    // A new project builds with the default configuration, as a project read without any gets it.
    void OnNewProject() override;

    // Build services.

    // The project's sheet of that name, else its first sheet; a project without sheets gets the
    // default sheets first.
    wxRichTextStyleSheet* FindStyleSheet(const wxString& name);
    // The sheet named by the configuration of the build in progress (else the current one), else
    // the first sheet; none without sheets.
    wxRichTextStyleSheet* GetCurrentStyleSheet() const;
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

    // Brings the book's generated content (drawings, fields and numbering, contents, index,
    // bibliography and endnotes pages, included content) up to date before the formats are made,
    // through the preparation the book-building code installs; false stops the build without a
    // message of its own.
    bool PrepareGeneratedContent(wxWindow* parent, wxProgressNotifier* progress);
    using ContentPreparation = std::function<bool(qbProject&, wxWindow*, wxProgressNotifier*)>;
    static void SetContentPreparation(ContentPreparation preparation);

    // Makes every format the configuration switches on (or only the export format's, compared
    // without regard to case) in the fixed order, logging each start and finish, and stops at
    // the first generator that fails. The configuration and its string table are in force for
    // the call. bookPath: empty, or the caller's path, used as it is for every format with the
    // flag qbBUILD_GIVEN_PATH; it comes back as the last format left it. True when every format
    // asked for was made.
    bool GenerateBook(const wxArrayInt& selection, qbBuildConfiguration* configuration,
                      wxProgressNotifier* progress, wxString& bookPath, wxString& sizeSummary,
                      wxWindow* parent, int flags, const qbExportFormat* exportFormat);

    // The book file the pre- and post-compile commands refer to: the given path when the caller
    // chose it (an export format, or the flag qbBUILD_GIVEN_PATH), else the book file of the first
    // format asked for (Epub or Kindle, HTB, CHM, ODT, text, MP3, HTML).
    wxString GetCommandBookPath(const qbBuildConfiguration* configuration, const wxString& outputPath,
                                const qbExportFormat* format, int flags) const;
    // The one road of every build: saves the project, runs the pre-compile command, makes the
    // books through the format dispatcher, runs the post-compile command after a successful
    // generation, and shows the messages. Messages are collected in a scope of their own, so a
    // compile inside another keeps the outer messages. True when generation succeeded and the
    // build added no error.
    bool Compile(const wxArrayInt& files, qbBuildConfiguration* configuration, const qbExportFormat* format,
                 const wxString& outputPath, bool checkAfterBuild, wxWindow* parent,
                 wxProgressNotifier* notifier);

    // The shown list is what the verbosity setting lets through; the full list keeps everything.
    ebEpubErrors& GetBuildMessages() { return m_buildMessages; }
    ebEpubErrors& GetAllBuildMessages() { return m_allBuildMessages; }
    void AddBuildMessage(const ebEpubError& message);
    bool FilterBuildMessages();
    // Drops the shown messages above the level: 0 errors only, 1 also warnings, 2 everything.
    bool FilterBuildMessages(int verbosity);
    // Checks the configuration's built Epub with the outside validator and adds its findings to
    // both message lists (emptied first when standalone, and then shown). True only when the
    // checker gave a verdict: it ran to its end and its summary agrees with the findings read;
    // otherwise an error says why there is none. False too when nothing was checked.
    bool RunEpubCheck(qbBuildConfiguration* configuration, wxProgressNotifier* notifier, bool standalone);
    // The Check command: the checker run with its own progress window (none in quiet mode).
    bool CheckEbook(qbBuildConfiguration* configuration, bool standalone);
    // The Epub and Kindle book, and the book builder behind every HTML-based output; defined in the
    // build library, which owns the generators.

    // The Epub/Kindle format of a compile: a generator made from the project's metadata and Epub
    // options runs the builder; the working folders go afterwards when the settings ask for it.
    // formatId: "epub", or "mobi" for a Kindle-only build through the converter.
    bool GenerateEpubAndKindle(const wxArrayInt& selection, qbBuildConfiguration* configuration,
                               wxProgressNotifier* progress, wxString& bookPath, wxString& sizeSummary,
                               wxWindow* parent, int flags, const qbExportFormat* exportFormat,
                               const wxString& formatId);
    // Fills the generator from the configuration, converts the book sections into pages in the
    // build's content folder, writes the style sheet and runs the Epub writer (and the Kindle
    // converter). Empty folders are made and handed back. formatName: empty for Epub and Kindle,
    // "HTML" for the HTML-based books. With a preview document only that one is converted and
    // nothing is packed. False when the book could not be made.
    bool GenerateEbook(const wxArrayInt& selection, ebEpubGenerator& generator,
                       qbBuildConfiguration* configuration, qbHTMLPageContext& pageContext,
                       wxProgressNotifier* progress, wxString& bookPath, wxString& sizeSummary,
                       wxWindow* parent, int flags, const qbExportFormat* exportFormat,
                       wxString& sourceFolder, wxString& buildFolder, bool cover, const wxString& formatName,
                       tsDocument* previewDocument, const wxString& formatId);
    // Cover of a book build: the configuration's design rendered into the build's content folder
    // as "CoverDesign.jpg" or "CoverDesign.png" (format "JPEG", "PNG" or "Original") and named as
    // the generator's cover picture; the rendered size goes out, -1 when unknown. False, and no
    // picture, when the design cannot be rendered or written.
    bool RenderCoverImage(ebEpubGenerator& generator, cdCoverDesign& design, int quality, const wxString& format,
                          int width, int& outWidth, int& outHeight);
    // The design rendered with the book's keywords, at its own size for -1 by -1; the size drawn
    // goes out when asked for. False when nothing could be drawn.
    bool RenderCoverDesign(wxImage& image, cdCoverDesign& design, const wxSize& size,
                           wxSize* renderedSize = nullptr);
    // The design rendered and saved as a picture of the path's type; a box says what went wrong.
    bool SaveCoverImage(const wxString& path, cdCoverDesign& design, int quality, const wxSize& size,
                        wxSize* renderedSize = nullptr);
    // Starts the notifier's "Create Ebook" task over the book sections plus the extra steps; false
    // without a notifier.
    bool BeginBuildProgress(wxProgressNotifier* progress, int extraSteps);
    // The families of the font documents whose embedding is on, each once, in tree order; documents
    // not yet loaded are loaded.
    wxArrayString GetEmbeddedFontNames();
    // With "Embed fonts" on: the embedded families, then every font "Font substitutions" maps onto
    // one of them. Empty with it off.
    wxArrayString GetAvailableFontNames(const qbBuildConfiguration& configuration);
    // The @font-face rules of the embedded fonts, into the book's style sheet. True.
    bool WriteEmbeddedFonts(wxTextOutputStream& stream, qbBuildConfiguration* configuration,
                            ebEpubGenerator& generator);
    // Media and code documents the book carries, added to its files. True.
    bool AddMediaDocumentsToEpub(qbBuildConfiguration* configuration, ebEpubGenerator& generator);
    bool AddCodeDocumentsToEpub(qbBuildConfiguration* configuration, ebEpubGenerator& generator);

    // Drops the bookmark warnings of Kindle builds unless the user wants them. True.
    bool SuppressKindleBookmarkMessages(const qbBuildConfiguration* configuration);

    // With the configuration's single-letter orphan control, binds single-letter words to the next
    // word with a no-break space; the number of spaces replaced.
    int BindSingleLetterWords(const qbBuildConfiguration* configuration, wxRichTextBuffer& buffer) const;

    // Lets the templates of the special objects at or below the object replace them for an output
    // format ("html", "epub", "mobi", "dtb", "odt", "txt", "ssml"); each object is expanded once.
    // The number of objects expanded.
    int ExpandSpecialObjects(wxRichTextObject* object, const wxString& format);

    // Bringing the book's generated sections up to date (Update Book Sections and the update before
    // every generation); defined in the build library, which owns the book's sections.

    // Runs the chosen rebuild steps in their fixed order, each announced in the "Update Document"
    // task of the notifier; without options, the steps the project marks for automatic rebuilding.
    // False when the user cancelled (progress window or question).
    bool UpdateSpecialSections(wxWindow* parent, const qbUpdateOptions* options, wxProgressNotifier* progress,
                               bool interactive);
    // The command form: asks about existing images when drawings are to be redone, shows its own
    // progress window unless one is given (none in quiet runs) and keeps the configuration's
    // string table in force for the span of the update.
    bool UpdateDocument(wxWindow* parent, qbUpdateOptions* options, wxProgressNotifier* progress,
                        bool interactive);
    // Rebuilds the endnotes page (the book section with guide type "notes") from the notes of every
    // other section, creating the page when there is none (asking first when interactive). False
    // when there is no page, the user cancelled or the page could not be written.
    bool BuildEndnotesPage(wxWindow* parent, bool interactive, wxProgressNotifier* progress,
                           qbQuobeProjectData* data = nullptr);
    // Replaces the page's text by its title paragraph and the notes, grouped by section when the
    // settings name a group style. True.
    bool WriteEndnotesPage(wxRichTextFootnotesInfo& settings, const wxRichTextFootnoteArray& notes,
                           tsDocument* page, const qbQuobeProjectData* data = nullptr);

    // Heading numbers, fields and drawings of the book's sections; defined in the build library.

    // Renumbers the headings of the container with the project's first outline style (the
    // default "Outline" style is added when there is none), numbering only when the outline
    // styles ask for automatic numbering. The counters run on from container to container. The
    // number of headings changed.
    int UpdateOutlineNumbering(wxRichTextParagraphLayoutBox& container, std::vector<int>& counters,
                               wxRichTextSequenceDefinitionList* sequences);
    // Records the bookmarks and headings of every listed section in the index, numbering the
    // headings as the update will.
    void IndexReferences(const tsDocumentList& sections, qbBookmarkIndex& index, std::vector<int>& counters);
    // Recomputes every field below the container; the number of fields whose value changed.
    int UpdateFieldsInBuffer(qbBookmarkIndex& index, wxRichTextSequenceDefinitionList* sequences,
                             wxRichTextParagraphLayoutBox& container, tsDocument* document, long position);
    // Numbers the headings and recomputes the fields of every book section, in book order, until
    // nothing changes or three passes have run. A section shown in an editor is changed there;
    // another is stored back. True.
    bool UpdateBookFields();
    // Converts the drawings (special objects named "drawing-object") below the container to
    // bitmaps when the configuration's "SVG conversion" asks (mode bit 1 forces it), also inside
    // the content of notes and boxes. A drawing that cannot be converted stays as it is and, with
    // paragraph numbers, becomes a build warning; without, a logged error. The number converted.
    int ConvertDrawingObjects(const qbBuildConfiguration& configuration, const qbSectionSourceMap& sourceMap,
                              tsDocument* document, wxRichTextParagraphLayoutBox& container,
                              wxRichTextObject* containingObject, const wxRichTextLineNumbers* numbers,
                              int mode);
    // Makes the drawing's bitmap from its SVG as the configuration's "SVG conversion" says. Flags:
    // 1 converts even under "Never", 2 also replaces a bitmap under "If bitmap absent", 4 keeps the
    // converter's command out of the log window. 1 when the drawing was converted; 0 otherwise,
    // with the reason appended to error when it failed.
    int ConvertDrawingSVGToPNG(const qbBuildConfiguration& configuration, wxRichTextObject* drawing,
                               wxString& error, int flags);
    // F9's drawing step: converts the drawings of every book section with the mode (1 where no
    // bitmap exists yet, 3 replacing existing ones), storing and saving the sections that changed;
    // an open editor shows the change at once. True.
    bool UpdateDrawingObjects(const qbBuildConfiguration& configuration, int mode);
    // The words of the configuration's project and global hyphenation tables (later entries win);
    // true when there is at least one.
    bool GetHyphenationTable(const qbBuildConfiguration* configuration, std::map<wxString, wxString>& words);

    // Preparing a section's working copy for an output writer; these are defined in the build
    // library, which owns section preparation.

    // Reports element and "ref" tag objects that open and close out of order, walking the
    // container (the buffer at the top level) and, each with a stack of its own, the content of
    // its notes. The configuration, sheet and format are not consulted.
    void CheckTagPairs(const qbSectionSourceMap& sourceMap, const qbBuildConfiguration* configuration,
                       wxRichTextBuffer* buffer, const wxRichTextLineNumbers& numbers,
                       wxRichTextParagraphLayoutBox* container, wxRichTextObject* enclosing,
                       wxRichTextStyleSheet* styleSheet, tsDocument* document, const wxString& format);
    // Puts the text of the comments that "Comments to include" accepts in front of their comment
    // objects, styled as the configuration asks. True.
    bool InsertCommentTexts(wxRichTextBuffer* buffer, wxAutomaticStylesHelper& styles,
                            const qbBuildConfiguration* configuration);
    // An element start object written in place of its paragraph takes over the paragraph's
    // properties, style name, id and link.
    void PassParagraphToElements(wxRichTextBuffer* buffer);
    // Turns the working copy of a section into what an output writer must see (tags, conditions,
    // comments, generated text, separators, heading numbers) and reports what is wrong with it.
    // format: "odt", "txt" or a word of the HTML family. The section itself is only saved when
    // something else had marked it modified. True.
    bool PreprocessBuffer(const qbSectionSourceMap& sourceMap, const qbBuildConfiguration& configuration,
                          wxRichTextBuffer& buffer, wxRichTextStyleSheet* styleSheet, tsDocument* document,
                          const wxString& format, wxObject* outputHandler = nullptr);
    // Readies one link of a working copy for a writer: gives it the character style of its link
    // style, takes the formatting of the removal attributes off its text and, when the
    // configuration generates no URLs, drops its target (a link without a bookmark loses its URL).
    // 0 when the object is no link or nothing changed; 1 when its formatting changed or its
    // target went; 2 when both.
    int ProcessLink(const qbBuildConfiguration& configuration, wxRichTextObject* object,
                    wxRichTextFastStyleSheet& styleSheet, const wxRichTextAttr& removalAttributes,
                    wxRichTextHTMLAdvHandler* outputHandler);
    // Names in the object's "LinkCharacterStyleName" property the character style the writer
    // gives the link: one carrying a project link style's CSS (its own "linkstyle", else the
    // "Internal link" or "External link" style), a character style a link style applies to, or,
    // with "Preserve exact link formatting", one made from the link's character style. True when a
    // character style was added to the sheet. Without a writer nothing is done.
    bool AssignLinkStyle(const wxRichTextLinkSpec& link, wxRichTextObject* object,
                         wxRichTextStyleSheet* styleSheet, const qbBuildConfiguration* configuration,
                         wxRichTextHTMLAdvHandler* outputHandler);
    // Wraps runs of character styles that the accessibility settings map to an element in start
    // and end element objects, within each paragraph of the container and the notes it holds. The
    // owner is the object whose content the container is (none at the top). The number of
    // elements opened.
    int AddPhraseTags(wxRichTextParagraphLayoutBox* container, wxRichTextObject* owner = nullptr);
    // Groups each picture or table with the caption paragraph after (or before) it, as the
    // accessibility settings' caption styles say: a "figure" element with the caption in
    // "figcaption" (Epub 3), else a "div"; a picture's description can become the caption's
    // "details", and figures can ask not to be split across pages. Floating pictures stay as they
    // are. The number of figures made.
    int WrapCaptionedFigures(tsDocument* section, const qbBuildConfiguration& configuration,
                             wxRichTextBuffer& buffer);
    // Wraps the parts of the buffer that mapped heading styles open in section elements with
    // levels, and gives headings their Epub type. documentEpubType is the section's own type: its
    // level is already the section's element. Sections deeper than the first level close before
    // the end matter (the appended notes) when given. A heading more than one level below the
    // previous one is reported and leaves the buffer without section elements.
    void AddSectionTags(const qbSectionSourceMap& sourceMap, const wxRichTextLineNumbers& numbers,
                        wxRichTextBuffer* buffer, tsDocument* document, const wxString& documentEpubType,
                        bool daisy, wxRichTextParagraph* endMatter);
    // Draws the caption paragraph directly below (or above) each image onto the image, as the
    // configuration's "Pre-render image captions" settings say, and removes the caption; anchors
    // of the caption move to the image's paragraph. Floating images and images that cannot be
    // decoded are left alone. Needs a display.
    void PreRenderImageCaptions(const qbBuildConfiguration& configuration, wxRichTextBuffer& buffer,
                                wxRichTextStyleSheet* styleSheet);
    // Sets the book HTML writer up for this project and the configuration, before its first page:
    // versions, markup, pictures, CSS, typography, Kindle and Apple adjustments, the application's
    // font lists; the pictures already written in this build (may be none) are shared with it.
    // Also sets the object templates' media-object switch and drawing-object options, which stay
    // in force after the call. True.
    bool ConfigureHTMLWriter(const qbBuildConfiguration& configuration, wxRichTextHTMLAdvHandler& writer,
                             wxImageFileRegistry* writtenImages);
    // Writes one converted book section as its page file in the book's content folder: page
    // anchors go into the page context's page map, the writer's body is wrapped in the page's
    // decorations, head and bottom script, and the pictures the writer produced join the book's
    // file list. False when the writer or the save failed (no page is written then).
    bool AssembleSectionPage(wxRichTextHTMLAdvHandler& writer, const qbBuildConfiguration& configuration,
                             qbHTMLPageContext& pageContext, ebEpubGenerator& generator,
                             qbTextSectionScrap& section, qbSectionProperties& properties,
                             wxRichTextBuffer& buffer, ebHtmlFile& page, wxRichTextStyleSheet* styleSheet,
                             wxProgressNotifier* progress);
    // Builds the media overlay of one book section into smil and writes it at the SMIL path in the
    // book's content folder (Epub 3 dialect, or DAISY when the configuration makes a talking book),
    // adding it to the book's file list. Without timings every spoken paragraph is listed (those
    // without an "Id" get one from the text-id counter); with timings only objects whose label
    // names a clip of the section's timing sets. True.
    bool GenerateMediaOverlay(const wxString& smilPath, wxSMILFile& smil, const wxString& textFileName,
                              wxRichTextBuffer& buffer, qbTextSectionScrap& section,
                              qbSectionProperties& properties, const qbBuildConfiguration* configuration,
                              ebEpubGenerator& generator, bool useTimings, unsigned& textIdCounter);
    // The pattern formatted with the counter (which advances) until the result is not in usedIds,
    // which then holds it.
    static wxString MakeUniqueId(const wxString& pattern, unsigned& counter, wxSortedArrayString& usedIds);
    // Fills the node with the clip the object's label ("Id", else the bookmark of its link) names in
    // the timing sets; false when none does.
    bool MatchTimingClip(wxRichTextObject* object, wxSMILNode& node, wxSMILFileBundle& timings,
                         qbTextSectionScrap& section);
    // Warns about every clip label of the timing sets that the section does not hold.
    void CheckTimingLabels(const wxSortedArrayString& anchors, const wxSMILFileBundle& timings,
                           qbTextSectionScrap& section);
    // Writes the pronunciation lexicons the project builds from string tables as PLS files into
    // the book's content folder and adds every lexicon file of the project to the book's file
    // list, each once. The configuration may be none. True.
    bool AddPronunciationLexicons(const qbBuildConfiguration* configuration, ebEpubGenerator& generator);
    // One lexeme per table entry not yet in writtenKeys (which it joins): the "|"-separated
    // written forms of its name and its value as the pronunciation. True.
    bool WriteLexemes(wxTextOutputStream& stream, wxSortedArrayString& writtenKeys,
                      const wxStringTable& table);
    // For OpenDocument output: paragraphs keep with the next one as the configuration's style
    // patterns say, and borderless boxes that only hold a table are dissolved when asked, so that
    // long tables can break across pages. The remaining arguments are not consulted. True.
    bool ApplyOpenDocumentKeepRules(const qbSectionSourceMap& sourceMap,
                                    const qbBuildConfiguration* configuration, wxRichTextBuffer* buffer,
                                    const wxRichTextLineNumbers* numbers = nullptr,
                                    wxRichTextStyleSheet* styleSheet = nullptr,
                                    tsDocument* document = nullptr);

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
    // The error of a checker run without a verdict, with the last lines of its error output.
    void AddNoVerdictMessage(int status, const wxString& reason, const wxArrayString& errorLines);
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
