#pragma once

// The application's one framework module. It registers the project type and every document kind,
// builds the "&New" submenu, guards project files kept in synchronising or cloud folders, stores
// the project-level properties the application adds (user name, copyright, the three root folders)
// and answers the project and document commands that the views did not take.

#include "framework/tsDocument.h"
#include "framework/tsModule.h"

#include <wx/string.h>
#include <wx/variant.h>

class PromptSettings;
class qbBuildConfiguration;
class qbProject;
class wxBitmap;
class wxColour;
class tsDocumentTemplate;
class tsProject;
class tsProjectCommand;
class tsView;
class tsProjectTemplate;
class tsThumbnailFolderTemplate;
class wxCommandEvent;
class wxMenu;
class wxMenuBar;
class wxUpdateUIEvent;
class wxWindow;

// Command ids of the project and document commands.
enum
{
    qbID_ADD_TEXT_DOCUMENT = 1223,
    qbID_ADD_IMAGE_DOCUMENT = 1224,
    qbID_ADD_URL_DOCUMENT = 1225,
    qbID_ADD_FOLDER_DOCUMENT = 1226,
    qbID_ADD_SHORTCUT_DOCUMENT = 1227,
    qbID_ADD_SECTION_AS_CHILD = 1228,
    qbID_ADD_FIXED_LAYOUT_PAGE = 1229,
    qbID_ADD_DOCUMENT_MENU = 1230,
    qbID_ADD_BOOK_SECTION = 1237,
    qbID_ADD_FONT_DOCUMENT = 1238,
    qbID_ADD_MEDIA_DOCUMENT = 1239,
    qbID_ADD_CODE_DOCUMENT = 1240,
    qbID_ADD_LEXICON_DOCUMENT = 1241,
    qbID_ADD_STORYBOARD = 1243,
    qbID_DOCUMENT_PROPERTIES = 1255,
    qbID_SAVE_SNAPSHOT = 1265,
    qbID_COMPACT_PROJECT = 1268,
    qbID_RESERVED_1280 = 1280,
    qbID_RESERVED_1281 = 1281,
    qbID_EXAMINE_BOOK = 4528,
    qbID_DELETE_DOCUMENTS = 4699,
    qbID_NEW_DOCUMENT_DIALOG = 700,
    qbID_NEW_SUBMENU = 14120
};

class qbModule : public tsModule
{
public:
    // What the current configuration makes, as far as examining the book needs to know.
    struct BookKinds
    {
        bool talkingBook = false;
        bool epubGeneration = false;
        bool producesEpub = false;
        bool usesKindleConverter = false;
        bool odt = false;
        bool htb = false;
        bool comicArchive = false;
        bool text = false;
        wxString textFormat;
    };

    // What the module asks of the main frame and the application, which lie above this library.
    // Each is optional: without it the step is left out, or, for what the user asked for, the
    // module says in one message that the part is not there yet.
    struct Services
    {
        // The home window's organizer learns the saved path; its desktop is refreshed when shown.
        void (*projectSaved)(tsProject* project, const wxString& path) = nullptr;
        // The main frame's panes that show a project's work (its build messages) forget the
        // project once it is closed.
        void (*clearProjectPanes)(tsProject* closed) = nullptr;
        // The menus follow the kind of the active view's document; the view is activated unless
        // activation is suppressed.
        void (*syncViewWithFrame)(tsView* view) = nullptr;
        // Shows a help topic (a number, a page name or a knowledge-base topic) in the help pane.
        void (*showHelpTopic)(const wxString& topic) = nullptr;
        // The same, asked for from a window: one in a modal dialog opens a help dialog over it.
        void (*showHelpTopicFor)(const wxString& topic, wxWindow* window) = nullptr;
        // Brings the main frame's "Project" page to the front.
        void (*showProjectPage)() = nullptr;
        // The application's store of one-time notes; without it the notes' answers are kept in the
        // manager's settings under "General".
        PromptSettings* (*getPromptSettings)() = nullptr;
        // Opens a book file in the main frame's book viewer.
        void (*openInBookViewer)(const wxString& path) = nullptr;
        // A text from the resource archive ("Resources/root.htm"); false when it cannot be read.
        bool (*loadResourceText)(wxString& text, const wxString& path) = nullptr;
        // The URL of the resource archive file, for links into it from any folder.
        wxString (*resourceArchiveUrl)() = nullptr;
        // The desktop appearance: background colour and picture, whether the picture is used, and
        // the largest editor width.
        void (*getDesktopAppearance)(wxColour& colour, wxBitmap& bitmap, bool& useBitmap,
                                     int& maxWidth) = nullptr;
        // The file chooser (parent, title, folder, file, wildcard, style): the chosen path, empty when
        // cancelled. Without it the toolkit's file dialog asks; tests answer for it.
        wxString (*chooseFile)(wxWindow* parent, const wxString& title, const wxString& folder,
                               const wxString& file, const wxString& wildcard, long style) = nullptr;
        // File > Import Document: brings outside files into the current project; false when
        // nothing ran to its end.
        bool (*importDocuments)() = nullptr;
        // File > Import Updated Images: pictures of the book replaced by files of a chosen folder;
        // false when nothing ran to its end.
        bool (*importUpdatedImages)() = nullptr;
        // File > Import from Project: settings and documents of another project file.
        bool (*importFromProject)() = nullptr;
        // Document > Copy Documents: documents of any open project copied into the current one.
        bool (*copyDocuments)() = nullptr;
        // File > Reimport Project: the current project's content imported again from its source.
        bool (*reimportProject)() = nullptr;
    };

    qbModule();
    ~qbModule() override;

    // Replaces every service at once; a default-made Services removes them.
    static void SetServices(const Services& services);
    static const Services& GetServices();

    // Says in one message that a part of the program is not there yet ("Help is not available in
    // this version of Quobe yet."), over the parent or else the main frame.
    static void ShowUnavailable(const wxString& feature, wxWindow* parent = nullptr);
    // The application's store of the answers to questions the user may silence.
    static PromptSettings& GetPromptSettings();
    // The help the user asked for: the topic (empty for the contents) in the help pane, or the
    // message, over the parent or else the main frame, that help is not there yet.
    static void ShowHelpTopic(const wxString& topic, wxWindow* parent = nullptr);
    // The book in the book viewer; false, after the message that the viewer is not there yet,
    // without one.
    static bool OpenInBookViewer(const wxString& path);

    // Outside files into the current project through the installed import; false when there was
    // no project, the user cancelled, or the import is not installed (which the user is told).
    static bool ImportDocuments();

    bool OnInit() override;
    void OnExit() override;

    bool SaveProjectProperties(tsProject* project, wxVariantArray& properties) override;
    bool ReadProjectProperty(tsProject* project, const wxVariant& property) override;
    bool OnMenuBarCreated(wxMenuBar* menuBar, bool undocked) override;
    bool OnAfterNewProject(tsProject* project, const wxString& path) override;
    bool OnBeforeOpenProject(tsProject* project, const wxString& path) override;
    bool OnAfterOpenProject(tsProject* project, const wxString& path) override;
    bool OnAfterSaveProject(tsProject* project, const wxString& path) override;
    bool OnAfterSaveProjectAs(tsProject* project, const wxString& path) override;
    void OnProjectClosing(tsProject* project) override;
    bool OnAfterCloseProject(tsProject* project) override;
    bool OnViewShown(tsView* view) override;
    bool OnViewChanged(tsView* view) override;
    bool OnSearch(const wxString& text, int matchFlags, tsProjectManager* manager) override;
    bool OnCurrentProjectChanged(tsProject* previous, tsProject* current) override;

    // Registers the project type and the document kinds, then gives the three folder kinds their
    // pages. Never fails.
    void RegisterDocumentTypes();
    // The page text with links into the resource archive made absolute and the colours filled in.
    static wxString PrepareFolderPage(const wxString& page, const wxString& archiveUrl);

    // (Re)builds the module's add-document menu, which the tool bar's Documents button pops up.
    void BuildAddDocumentMenu();
    wxMenu* GetAddDocumentMenu() const { return m_addDocumentMenu; }
    // A new add-document menu for the caller to own (the menu bar's "&New" submenu).
    static wxMenu* CreateAddDocumentMenu();

    // False when the user cancelled the opening.
    bool CheckSynchronisingFolder(const wxString& path, wxWindow* parent);
    void ShowCloudFolderNote(tsProject* project, wxWindow* parent);

    bool WriteModuleProperties(tsProject* project, wxVariantArray& properties);
    bool ReadModuleProperty(tsProject* project, const wxVariant& property);

    // Only book sections go under the Content folder: false, after saying so, when the selection
    // lies there.
    static bool CanCreateDocumentHere();
    // The folder and the place a new document goes to. True with no parent when there is no
    // selection; false when the selection's project is not the application's.
    static bool FindNewDocumentLocation(tsDocument*& parent, tsDocument*& before, bool contentAllowed,
                                        bool scrapsAllowed);

    // Finds or makes the Content and Scraps folders (and the Resources folder when asked to) and
    // lists any folder made here in the navigator.
    static void EnsureRootFoldersListed(qbProject* project, bool withResources = false);

    // Applies the application's desktop appearance to the root and project-root folder kinds.
    void ApplyDesktopAppearance();

    bool NoteProjectSaved(tsProject* project, const wxString& path);
    bool NoteProjectSavedAs(tsProject* project, const wxString& path);
    bool ClearProjectPanes(tsProject* closed);
    bool SyncViewWithFrame(tsView* view);
    bool OnProjectActivated(tsProject* previous, tsProject* current);

    // The project commands. Each works on the current project and the selection.
    //
    // A new document of the class under the parent (or placed by the selection); none when the
    // manager refuses or there is no workspace.
    static tsDocument* AddDocumentOfClass(wxClassInfo* documentClass, tsDocument* parent, bool neverPrompt);
    // The folder the import commands put new documents into.
    static tsDocument* GetImportFolder();
    // Font, source-code and lexicon documents go into the Resources folder, made when missing.
    static tsDocument* AddResourceDocument(wxClassInfo* documentClass);
    static tsDocument* AddBookSection();
    static tsDocument* AddBookSectionAsChild();
    static tsDocument* AddDocumentWithDialog();
    static void ShowDocumentProperties();
    static bool CopyDocumentCommand();
    static bool CutDocumentCommand();
    static tsDocument* PasteDocumentCommand();
    static bool DeleteDocumentsCommand();
    // Deletes the chosen documents of the tree (recorded in the command when there is one).
    static bool DeleteDocumentTree(tsDocument* document, tsDocumentList& chosen, tsProjectCommand* command);
    static bool SaveSnapshot();
    // The first free snapshot name for the project file on that date ("%Y-%m-%d").
    static wxString MakeSnapshotPath(const wxString& projectPath, const wxString& date);
    static bool CompactProjectCommand();
    // The message after a compaction; the sizes in bytes.
    static wxString GetCompactionMessage(wxUint64 before, wxUint64 after);
    // What the configuration makes.
    static BookKinds GetBookKinds(const qbBuildConfiguration& configuration);
    // "epub", "odt", "htb", "cbz", "txt" or empty, in that order of preference.
    static wxString ChooseBookExtension(const BookKinds& kinds);
    static bool ExamineBook();
    static bool OpenRecentProject(int index);

    // How the commands find the documents the user picks and submit undoable commands; replaced
    // by tests and by the application as its dialogs and history arrive.
    using DocumentChooser = bool (*)(tsDocument* root, const wxString& title, const wxString& prompt,
                                     wxWindow* parent, tsDocumentList& chosen);
    static void SetDocumentChooser(DocumentChooser chooser);
    static bool ChooseDocuments(tsDocument* root, const wxString& title, const wxString& prompt,
                                wxWindow* parent, tsDocumentList& chosen);
    static bool SubmitProjectCommand(tsProject* project, tsProjectCommand* command);

    tsThumbnailFolderTemplate* GetRootTemplate() const { return m_rootTemplate; }
    tsDocumentTemplate* GetDesktopTemplate() const { return m_desktopTemplate; }
    tsProjectTemplate* GetProjectType() const { return m_projectType; }
    tsThumbnailFolderTemplate* GetProjectRootTemplate() const { return m_projectRootTemplate; }
    tsThumbnailFolderTemplate* GetFolderTemplate() const { return m_folderTemplate; }

private:
    void OnNewDocumentDialog(wxCommandEvent& event);
    void OnAddDocument(wxCommandEvent& event);
    void OnAddBookSection(wxCommandEvent& event);
    void OnAddFixedLayoutPage(wxCommandEvent& event);
    void OnAddBookSectionAsChild(wxCommandEvent& event);
    void OnAddResourceDocument(wxCommandEvent& event);
    void OnDocumentProperties(wxCommandEvent& event);
    void OnSaveSnapshot(wxCommandEvent& event);
    void OnExamineBook(wxCommandEvent& event);
    void OnSaveProjects(wxCommandEvent& event);
    void OnOpenRecentProject(wxCommandEvent& event);
    void OnCopyDocument(wxCommandEvent& event);
    void OnCutDocument(wxCommandEvent& event);
    void OnPasteDocument(wxCommandEvent& event);
    void OnShowAddDocumentMenu(wxCommandEvent& event);
    void OnReserved(wxCommandEvent& event);
    void OnDeleteDocuments(wxCommandEvent& event);
    void OnCompactProject(wxCommandEvent& event);
    // Compile (F7) and Check (F8) are the book build's own commands (its module in the build
    // library).
    // Design Cover and Edit Configuration (F4): the project properties on the Cover or the
    // Configurations page.
    void OnDesignCover(wxCommandEvent& event);
    void OnImportDocuments(wxCommandEvent& event);
    void OnImportUpdatedImages(wxCommandEvent& event);
    void OnImportFromProject(wxCommandEvent& event);
    void OnCopyDocuments(wxCommandEvent& event);
    void OnReimportProject(wxCommandEvent& event);
    void OnBuildTableOfContents(wxCommandEvent& event);
    void OnEditConfiguration(wxCommandEvent& event);

    void OnUpdateOff(wxUpdateUIEvent& event);
    void OnUpdateProject(wxUpdateUIEvent& event);
    void OnUpdateWritable(wxUpdateUIEvent& event);
    void OnUpdateNew(wxUpdateUIEvent& event);
    void OnUpdateProperties(wxUpdateUIEvent& event);
    void OnUpdateCopy(wxUpdateUIEvent& event);
    void OnUpdateCut(wxUpdateUIEvent& event);
    void OnUpdatePaste(wxUpdateUIEvent& event);
    void OnUpdateExport(wxUpdateUIEvent& event);

    wxMenu* m_addDocumentMenu = nullptr;
    tsThumbnailFolderTemplate* m_rootTemplate = nullptr;
    tsDocumentTemplate* m_desktopTemplate = nullptr;
    tsProjectTemplate* m_projectType = nullptr;
    tsThumbnailFolderTemplate* m_projectRootTemplate = nullptr;
    tsThumbnailFolderTemplate* m_folderTemplate = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbModule);
    wxDECLARE_EVENT_TABLE();
};

// The current project when it is the application's.
qbProject* qbGetCurrentProject();
