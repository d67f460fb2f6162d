// The frame's menu bar. Every command has its item whether or not its subsystem exists yet: the
// frame's command table greys what nobody answers and names what is not available.
#include "mainframe/qbMainFrame.h"

#include "framework/tsContainerWindow.h"
#include "framework/tsDocument.h"
#include "framework/tsModule.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"
#include "mainframe/FrameHost.h"
#include "mainframe/MenuRows.h"
#include "mainframe/qbFrameEventHandler.h"
#include "mainframe/qbMenuBuilders.h"
#include "mainframe/qbMenuCommandHelper.h"
#include "mainframe/qbToolsDB.h"
#include "project/ProjectAppServices.h"
#include "project/qbExportFormats.h"
#include "project/qbModule.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "tools/wxShortcutManager.h"

#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/settings.h>

using namespace qbMenuRows;

namespace {

// clang-format off
const Row FileRowsBeforeRecent[] = {
    {wxID_NEW, wxTRANSLATE("&New Project...\tCtrl+N"), wxTRANSLATE("Creates a new project"), "New Project", MainOnly},
    {wxID_OPEN, wxTRANSLATE("&Open...\tCtrl+O"), wxTRANSLATE("Opens an existing project"), "Open Project", MainOnly},
    {qbID_OPEN_READ_ONLY, wxTRANSLATE("&Open Read-Only..."), wxTRANSLATE("Opens an existing project in read-only mode"), "Open Project Read-Only", MainOnly},
    {qbID_BROWSE_PROJECTS, wxTRANSLATE("&Browse...\tShift+Alt+B"), wxTRANSLATE("Opens an existing project using the project browser"), "Browse for Project", MainOnly},
    {qbID_QUICK_CONVERT, wxTRANSLATE("Quic&k Convert...\tCtrl+Alt+Q"), wxTRANSLATE("Converts a selected file into a Quobe project"), "Quick Convert", MainOnly},
    MainSeparator,
};

// These rows follow the Recent Projects submenu. wxID_CLOSE stands here twice with the same key
// and command name: the MainOnly row closes the project, the UndockedOnly row closes the document
// window. Keep the two flags opposed, because both rows carry one id and Ctrl+W, and a menu
// holding both would offer two Close items.
const Row FileRowsAfterRecent[] = {
    MainSeparator,
    {wxID_CLOSE, wxTRANSLATE("&Close\tCtrl+W"), wxTRANSLATE("Closes the current project"), "Close Project", MainOnly},
    MainSeparator,
    {wxID_CLOSE, wxTRANSLATE("&Close\tCtrl+W"), wxTRANSLATE("Closes the document window"), "Close Project", UndockedOnly},
    {wxID_SAVE, wxTRANSLATE("&Save\tCtrl+S"), wxTRANSLATE("Saves changes to the current project"), "Save Project", 0},
    {wxID_SAVEAS, wxTRANSLATE("Save &As..."), wxTRANSLATE("Saves to a different file"), "Save As", MainOnly},
    {qbID_SAVE_SNAPSHOT, wxTRANSLATE("Save S&napshot...\tShift+Ctrl+S"), wxTRANSLATE("Saves a time-stamped snapshot of the current project."), "Save Snapshot", MainOnly},
    MainSeparator,
    {qbID_MANAGE_BACKUPS, wxTRANSLATE("&Manage Backups...\tCtrl+M"), wxTRANSLATE("Shows a tool to help with backing up"), "Manage Backups", MainOnly | TwoKeys},
    Separator,
};

// The tail of the File menu, placed below the Export submenu, which is why it opens with a
// separator. Exit and the separator above it are both marked for the main window, so the two have
// to be moved or changed together.
const Row FileRowsAfterExport[] = {
    Separator,
    {qbID_EXAMINE_EPUB, wxTRANSLATE("Examine Ep&ub..."), wxTRANSLATE("Examines the contents of an arbitrary Epub book"), "Examine Epub", 0},
    Separator,
    {wxID_PRINT, wxTRANSLATE("&Print...\tCtrl+P"), wxTRANSLATE("Prints your document via a web browser"), "Print", 0},
    Separator,
    {qbID_COMPACT_PROJECT, wxTRANSLATE("Compact P&roject"), wxTRANSLATE("Compacts the project file"), "Compact Project", 0},
    MainSeparator,
    {wxID_EXIT, wxTRANSLATE("E&xit\tAlt+F4"), wxTRANSLATE("Exits the application."), "Exit", MainOnly},
};

// The number that opens a row is the id its menu event carries, so a bare number such as 1263 has
// to stay equal to the one its handler uses. Renumbering it here alone would leave the item
// without its command.
const Row ImportRows[] = {
    {1263, wxTRANSLATE("&Reimport Project...\tCtrl+Alt+N"), wxTRANSLATE("Imports book content again, deleting existing content"), "Reimport Project", 0},
    Separator,
    {qbID_IMPORT_DOCUMENT, wxTRANSLATE("&Import Document...\tShift+Ctrl+O"), wxTRANSLATE("Imports data into the current project or document"), "Import File", 0},
    {4694, wxTRANSLATE("Import from Pr&oject..."), wxTRANSLATE("Copies properties and/or data from a selected project file"), "Import From Project", 0},
    Separator,
    {4532, wxTRANSLATE("Import &Updated Images..."), wxTRANSLATE("Replaces existing images with files from a folder."), "Import Updated Images", 0},
};

// The fixed part of the Export submenu. BuildMenuBar puts it below the items made from the export
// formats and a separator, so the formats themselves need no rows here.
const Row ExportRows[] = {
    {1262, wxTRANSLATE("&Cover Design..."), wxTRANSLATE("Exports the cover design as an image file."), "Export Cover Design", 0},
    {1264, wxTRANSLATE("&Images..."), wxTRANSLATE("Exports all images in the book."), "Export Images", 0},
};

// Two undo pairs live side by side: the standard wxID_UNDO and wxID_REDO, and a MainOnly pair for
// project properties with ids and keys of its own. The pair's closing separator is main-window
// only as well. The last Separator divides these rows from the Go submenu that BuildMenuBar
// appends next.
const Row EditRows[] = {
    {wxID_UNDO, wxTRANSLATE("&Undo\tCtrl+Z"), wxTRANSLATE("Undoes the last command"), "Undo", 0},
    {wxID_REDO, wxTRANSLATE("&Redo\tCtrl+Y"), wxTRANSLATE("Repeats the last undone command"), "Redo", 0},
    Separator,
    {qbID_UNDO_PROJECT_PROPERTIES, wxTRANSLATE("&Undo Project Properties\tShift+Ctrl+Z"), wxTRANSLATE("Undoes the last project properties command"), "Undo Project Properties", MainOnly},
    {qbID_REDO_PROJECT_PROPERTIES, wxTRANSLATE("&Redo Project Properties\tShift+Ctrl+Y"), wxTRANSLATE("Repeats the last undone project properties command"), "Redo Project Properties", MainOnly},
    MainSeparator,
    {wxID_CUT, wxTRANSLATE("Cu&t\tCtrl+X"), wxTRANSLATE("Cuts the selection"), "Cut", 0},
    {wxID_COPY, wxTRANSLATE("&Copy\tCtrl+C"), wxTRANSLATE("Copies the selection"), "Copy", 0},
    {wxID_PASTE, wxTRANSLATE("&Paste\tCtrl+V"), wxTRANSLATE("Pastes the clipboard contents"), "Paste", 0},
    {wxRichTextCtrlEx::ID_PASTE_UNFORMATTED, wxTRANSLATE("Paste Unf&ormatted Text\tShift+Ctrl+V"), wxTRANSLATE("Pastes the clipboard contents as unformatted text"), "Paste Unformatted", 0},
    {1254, wxTRANSLATE("Paste &Special...\tShift+Alt+V"), wxTRANSLATE("Pastes from a chosen format"), "Paste Special", 0},
    {tsID_PASTE_NEW_DOCUMENT, wxTRANSLATE("Paste &New Document\tCtrl+Alt+V"), wxTRANSLATE("Pastes a new document using the clipboard contents"), "Paste New Document", 0},
    {wxID_CLEAR, wxTRANSLATE("&Delete"), wxTRANSLATE("Deletes the selection"), "Delete", 0},
    Separator,
    {wxID_SELECTALL, wxTRANSLATE("Select A&ll\tCtrl+A"), wxTRANSLATE("Selects all content"), "Select All", 0},
    Separator,
    {wxID_FIND, wxTRANSLATE("&Find and Replace...\tCtrl+F"), wxTRANSLATE("Finds and replaces text and formatting"), "Find and Replace", 0},
    {qbID_FIND_FROM_START, wxTRANSLATE("Find and &Replace from Start...\tCtrl+D"), wxTRANSLATE("Finds and replaces text and formatting from the start of the project"), "Find and Replace from Start", 0},
    {qbID_FIND_NEXT, wxTRANSLATE("Find Ne&xt\tF3"), wxTRANSLATE("Finds the next match"), "Find Next", 0},
    {qbID_FIND_ALL, wxTRANSLATE("Find &All...\tShift+Ctrl+."), wxTRANSLATE("Finds all matches using the Inspector"), "Find All", 0},
    Separator,
};

// These rows fill a submenu of Edit, yet their commands are filed under the category path
// "Edit/Go" rather than "Edit". The menu's title and its place in Edit are set in BuildMenuBar,
// not here.
const Row GoRows[] = {
    {qbID_GO_BACK, wxTRANSLATE("&Back\tShift+Alt+Left"), wxTRANSLATE("Goes back in the link navigation history"), "Go Back", TwoKeys},
    {qbID_GO_FORWARD, wxTRANSLATE("&Forward\tShift+Alt+Right"), wxTRANSLATE("Goes forward in the link navigation history"), "Go Forward", TwoKeys},
    {qbID_ADD_MARK, wxTRANSLATE("&Mark\tShift+Alt+Down"), wxTRANSLATE("Adds this location to the navigation history"), "Add Mark", TwoKeys},
    Separator,
    {810, wxTRANSLATE("&Go To Line...\tShift+Alt+G"), wxTRANSLATE("Goes to the specified line in the document"), "Go To Line", 0},
};

// wxTRANSLATE only marks a string for the message catalogue and yields it unchanged, which is what
// lets these constant tables be initialised before a locale is set. The translation itself has to
// be looked up when the menu is built.
const Row NewDocumentRows[] = {
    {qbID_ADD_BOOK_SECTION, wxTRANSLATE("&Book Section\tCtrl+Alt+B"), wxTRANSLATE("Adds a new book section document to the project"), "Add Book Section", 0},
    {qbID_ADD_FIXED_LAYOUT_PAGE, wxTRANSLATE("Fixed &Layout Page\tCtrl+Alt+L"), wxTRANSLATE("Adds a new fixed layout page to the project"), "Add Fixed Layout Page", 0},
    {qbID_ADD_STORYBOARD, wxTRANSLATE("&Storyboard"), wxTRANSLATE("Adds a new storyboard document to the project"), "Add Storyboard Document", 0},
    Separator,
    {qbID_ADD_FONT_DOCUMENT, wxTRANSLATE("&Font\tCtrl+Alt+E"), wxTRANSLATE("Adds a new embedded font document to the project"), "Add Font Document", 0},
    {qbID_ADD_MEDIA_DOCUMENT, wxTRANSLATE("&Media\tCtrl+Alt+M"), wxTRANSLATE("Adds a new media document to the project"), "Add Media Document", 0},
    {qbID_ADD_CODE_DOCUMENT, wxTRANSLATE("Source &Code\tCtrl+Alt+J"), wxTRANSLATE("Adds a new source code document to the project"), "Add Source Code Document", 0},
    {qbID_ADD_LEXICON_DOCUMENT, wxTRANSLATE("&Lexicon"), wxTRANSLATE("Adds a new lexicon document to the project"), "Add Lexicon Document", 0},
    Separator,
    {qbID_ADD_TEXT_DOCUMENT, wxTRANSLATE("&Text\tCtrl+Alt+T"), wxTRANSLATE("Adds a new text document to the project"), "Add Text Document", 0},
    {qbID_ADD_IMAGE_DOCUMENT, wxTRANSLATE("&Image\tCtrl+Alt+I"), wxTRANSLATE("Adds a new image document to the project"), "Add Image Document", 0},
    {qbID_ADD_URL_DOCUMENT, wxTRANSLATE("&Web Link\tCtrl+Alt+U"), wxTRANSLATE("Adds a new web link document to the project"), "Add Web Link Document", 0},
    {qbID_ADD_SHORTCUT_DOCUMENT, wxTRANSLATE("&Shortcut\tCtrl+Alt+S"), wxTRANSLATE("Adds a new shortcut document to the project"), "Add Shortcut Document", 0},
    Separator,
    {qbID_ADD_FOLDER_DOCUMENT, wxTRANSLATE("&Folder\tCtrl+Alt+F"), wxTRANSLATE("Adds a new folder document to the project"), "Add Folder Document", 0},
};

// The leading Separator stands below the New submenu and the trailing one above the Move Document
// submenu, both of which BuildMenuBar adds around these rows. A row added at either end belongs
// inside those separators.
const Row DocumentRows[] = {
    Separator,
    {qbID_DOCUMENT_PROPERTIES, wxTRANSLATE("&Document Properties...\tShift+Alt+Enter"), wxTRANSLATE("Shows properties for this document"), "Document Properties", 0},
    Separator,
    {tsID_DELETE_DOCUMENT, wxTRANSLATE("&Delete Document..."), wxTRANSLATE("Deletes the selected document"), "Delete Document", 0},
    {tsID_EDIT_TITLE, wxTRANSLATE("Edit &Title"), wxTRANSLATE("Edits the document title"), "Edit Title", 0},
    Separator,
    {4693, wxTRANSLATE("Copy Docu&ments..."), wxTRANSLATE("Copies documents from another project"), "Copy Documents", 0},
    {qbID_DELETE_DOCUMENTS, wxTRANSLATE("Delete Doc&uments..."), wxTRANSLATE("Deletes multiple documents"), "Delete Documents", 0},
    Separator,
    {tsID_PREVIOUS_DOCUMENT, wxTRANSLATE("&Previous Document\tShift+Ctrl+PgUp"), wxTRANSLATE("Goes to the previous document in the project"), "Previous Document", KeyFallback},
    {tsID_NEXT_DOCUMENT, wxTRANSLATE("&Next Document\tShift+Ctrl+PgDn"), wxTRANSLATE("Goes to the next document in the project"), "Next Document", KeyFallback},
    {qbID_GO_TO_PROJECT_START, wxTRANSLATE("&Go To Project Start\tCtrl+Alt+Home"), wxTRANSLATE("Puts the edit position at the start of the first document."), "Go To Project Start", 0},
    Separator,
};

// The labels are plain strings, not marked with wxTRANSLATE, so they are not collected for the
// catalogue; the Untranslated flag on each row says so. The help texts are marked as usual. To
// make a label translatable, change both the marking and the flag.
const Row MoveDocumentRows[] = {
    {qbID_MOVE_DOCUMENT_UP, "&Up", wxTRANSLATE("Moves the document up"), "Move Document Up", Untranslated},
    {qbID_MOVE_DOCUMENT_DOWN, "&Down", wxTRANSLATE("Moves the document down"), "Move Document Down", Untranslated},
    {qbID_MOVE_DOCUMENT_LEFT, "&Left", wxTRANSLATE("Moves the document to a higher level (left)"), "Move Document Left", Untranslated},
    {qbID_MOVE_DOCUMENT_RIGHT, "&Right", wxTRANSLATE("Moves the document to a lower level (right)"), "Move Document Right", Untranslated},
};

// No separator closes the table above, so this one brings its own to stand below the Move Document
// submenu.
const Row DocumentRowsAfterMove[] = {
    Separator,
    {tsID_CLOSE_DOCUMENT, wxTRANSLATE("Cl&ose Document\tAlt+Delete"), wxTRANSLATE("Closes the current tab"), "Close Document", 0},
    {tsID_TOGGLE_DOCK, wxTRANSLATE("Undoc&k\tShift+Ctrl+Enter"), wxTRANSLATE("Shows this document in a new window"), "Undock", 0},
    Separator,
    {1544, wxTRANSLATE("&Split Document\tCtrl+Alt+H"), wxTRANSLATE("Splits the document"), "Split Document", 0},
    {1554, wxTRANSLATE("&Join Document\tCtrl+Alt+A"), wxTRANSLATE("Merges this document with the next document"), "Join Document", 0},
    Separator,
    {1232, wxTRANSLATE("Show Documents in &Browser"), wxTRANSLATE("Shows the hierarchy from the selected document in your browser"), "Show Documents in Browser", 0},
};

// The text after the tab in a label is its shortcut, so it is part of the string that gets
// translated: "C&heck\tF8" is one catalogue entry, and changing the key changes the entry. The
// last Separator sets off the Speech submenu.
const Row BookRows[] = {
    {1261, wxTRANSLATE("&Update...\tF9"), wxTRANSLATE("Updates special sections in the document such as the ToC"), "Update Book Sections", 0},
    {1271, wxTRANSLATE("Co&mpile\tF7"), wxTRANSLATE("Compiles the selected configuration"), "Compile", 0},
    {1274, wxTRANSLATE("&Batch Compile..."), wxTRANSLATE("Compiles multiple configurations"), "Batch Compile", 0},
    {4707, wxTRANSLATE("Upl&oad...\tCtrl+R"), wxTRANSLATE("Uploads the compiled book to a device, folder or email account"), "Upload", 0},
    Separator,
    {1272, wxTRANSLATE("C&heck\tF8"), wxTRANSLATE("Checks the book"), "Check Book", 0},
    {1273, wxTRANSLATE("&Launch\tF5"), wxTRANSLATE("Launches the compiled book"), "Launch Book", 0},
    {qbID_EXAMINE_BOOK, wxTRANSLATE("&Examine\tF6"), wxTRANSLATE("Examines the contents of the compiled book"), "Examine Book", 0},
    {1559, wxTRANSLATE("Pre&view Section\tAlt+/"), wxTRANSLATE("Previews the current section in a web browser"), "Preview Book Section", 0},
    Separator,
    {1270, wxTRANSLATE("Design &Cover..."), wxTRANSLATE("Shows the cover designer"), "Design Cover", 0},
    {1267, wxTRANSLATE("Edit Config&uration...\tF4"), wxTRANSLATE("Shows the configuration editor"), "Edit Configuration", 0},
    Separator,
    {qbID_CHECK_SPELLING, wxTRANSLATE("Chec&k Spelling...\tF12"), wxTRANSLATE("Checks spelling"), "Check Spelling", TwoKeys},
    {qbID_AUTOMATIC_SPELLING, wxTRANSLATE("&Check Spelling Automatically"), wxTRANSLATE("Checks spelling as you type"), "Check Spelling Automatically", Check},
    {qbID_WORD_COUNT, wxTRANSLATE("&Word Count...\tCtrl+-"), wxTRANSLATE("Shows the word count for this project and document"), "Word Count", 0},
    Separator,
};

// Kept apart from BookRows only because the Speech submenu, which is no table row, has to stand
// between the two.
const Row BookRowsAfterSpeech[] = {
    Separator,
    {tsID_PROJECT_PROPERTIES, wxTRANSLATE("&Project Properties...\tAlt+Enter"), wxTRANSLATE("Shows properties for this project"), "Project Properties", 0},
};

// The Check rows are toggles whose tick shows a state, unlike the plain commands around them. The
// organizer, control panel and error window rows are also MainOnly, so the table ends differently
// for an undocked frame; no separator closes it, since the More submenu may follow or not.
const Row ViewRows[] = {
    {qbID_FORMATTING_PALETTE, wxTRANSLATE("Formatting &Palette\tAlt+P"), wxTRANSLATE("Shows or hides the formatting palette"), "Formatting Palette", Check},
    {4917, wxTRANSLATE("&Asset Editor\tCtrl+Alt+W"), wxTRANSLATE("Toggles between normal editor and the asset editor view"), "Asset Editor", Check},
    Separator,
    {qbID_SHOW_MAIN_TOOLBAR, wxTRANSLATE("Main Tool&bar"), wxTRANSLATE("Shows or hides the main toolbar"), "Show Main Toolbar", Check},
    {qbID_SHOW_STATUS_BAR, wxTRANSLATE("Status &Bar"), wxTRANSLATE("Shows or hides the status bar"), "Show Status Bar", Check},
    {qbID_SHOW_ORGANIZER, wxTRANSLATE("&Organizer\tAlt+6"), wxTRANSLATE("Shows or hides the project organizer"), "Show Organizer", Check | MainOnly},
    {qbID_SHOW_CONTROL_PANEL, wxTRANSLATE("Control &Panel\tAlt+7"), wxTRANSLATE("Shows or hides the control panel"), "Show Control Panel", Check | MainOnly},
    {qbID_SHOW_ERROR_WINDOW, wxTRANSLATE("&Error Window\tAlt+5"), wxTRANSLATE("Shows or hides the error window"), "Show Error Window", Check | MainOnly},
};

// Opens with its own separator, so that the group is set off whether or not the More submenu,
// which only the main window gets, was appended before it.
const Row ViewRowsAfterMore[] = {
    Separator,
    {1549, wxTRANSLATE("Text &Highlighting\tF10"), wxTRANSLATE("Shows special symbols and hidden formatting"), "Text Highlighting", Check},
    {1558, wxTRANSLATE("&Preview Floating Objects\tAlt+F10"), wxTRANSLATE("Shows floating objects as floating"), "Preview Floating Objects", Check},
    Separator,
    {7054, wxTRANSLATE("&Smaller Text\tCtrl+Alt+1"), wxTRANSLATE("Decreases overall text size"), "Smaller Text", 0},
    {7055, wxTRANSLATE("&Larger Text\tCtrl+Alt+2"), wxTRANSLATE("Increases overall text size"), "Larger Text", 0},
    Separator,
    {qbID_FULL_SCREEN, wxTRANSLATE("&Full Screen\tF11"), wxTRANSLATE("Toggles between normal and full screen mode"), "Full Screen", Check | TwoKeys},
    // GTK takes no Ctrl+Tab as a menu key: the key stays with the switcher itself.
    {qbID_SWITCH_WINDOW, wxTRANSLATE("S&witch Window..."), wxTRANSLATE("Switch quickly between panes."), "Switch Window", TwoKeys},
};

// CreateMoreMenu passes these rows with the main-window argument fixed to true, so they need no
// MainOnly flag. The closing Separator divides the log commands from the palette tabs.
const Row MoreRowsBeforeTabs[] = {
    {qbID_SHOW_LOG_WINDOW, wxTRANSLATE("&Log Window\tAlt+8"), wxTRANSLATE("Shows or hides the log window"), "Show Log Window", Check},
    {qbID_CLEAR_LOG_WINDOW, wxTRANSLATE("&Clear Log Window"), wxTRANSLATE("Clears the log window"), "Clear Log Window", 0},
    Separator,
};

// Follows the palette tabs, hence the leading Separator. Previous Error and Next Error sit here,
// while the toggle for the error window itself is in ViewRows.
const Row MoreRowsAfterTabs[] = {
    Separator,
    {qbID_SHOW_EDITOR, wxTRANSLATE("&Editor\tCtrl+,"), wxTRANSLATE("Sets the keyboard focus to the editor"), "Show Editor", 0},
    Separator,
    {qbID_PREVIOUS_ERROR, wxTRANSLATE("&Previous Error\tCtrl+["), wxTRANSLATE("Goes to the previous error"), "Previous Error", 0},
    {qbID_NEXT_ERROR, wxTRANSLATE("&Next Error\tCtrl+]"), wxTRANSLATE("Goes to the next error"), "Next Error", 0},
};

// These go into the Inspector submenu, below the item that shows the Inspector tab; the leading
// Separator keeps the two apart.
const Row SpellingInspectorRows[] = {
    Separator,
    {20001, wxTRANSLATE("&Ignore"), "", "Ignore Spelling", 0},
    {20002, wxTRANSLATE("&Add"), "", "Add Spelling", 0},
    {20003, wxTRANSLATE("&Replace"), "", "Replace Spelling", 0},
};

// Ends without a separator because Getting Started, whose help text needs work at run time and so
// has no row, is appended directly below Contents.
const Row HelpRows[] = {
    {qbID_TIPS, wxTRANSLATE("&Tips"), wxTRANSLATE("Shows a random tip."), "Tips", 0},
    {qbID_BROWSE_SAMPLES, wxTRANSLATE("Bro&wse Samples..."), wxTRANSLATE("Shows a selection of sample files."), "Browse Samples", 0},
    Separator,
    {wxID_HELP, wxTRANSLATE("&Contents\tCtrl+H"), wxTRANSLATE("Shows the help contents"), "Help Contents", 0},
};

// Continues the group that Getting Started belongs to, so it begins with a command and not with a
// separator.
const Row HelpRowsAfterGettingStarted[] = {
    {qbID_SEARCH_HELP, wxTRANSLATE("&Search Help\tAlt+Z"), wxTRANSLATE("Searches manuals and commands"), "Search Help", 0},
    {qbID_KEYBOARD_SHORTCUTS, wxTRANSLATE("&Keyboard Shortcuts"), wxTRANSLATE("Shows the keyboard shortcuts"), "Keyboard Shortcuts", 0},
    Separator,
    {qbID_HOME_PAGE, wxTRANSLATE("&Quobe Home Page"), wxTRANSLATE("Goes to the Quobe web site"), "Quobe Home Page", 0},
    {qbID_CHECK_UPDATES, wxTRANSLATE("Check for &Updates..."), wxTRANSLATE("Checks for updates on the Quobe web site"), "Check Updates", 0},
    Separator,
    {qbID_DESCRIBE_WINDOW, wxTRANSLATE("&Describe Window"), wxTRANSLATE("Describes the window under the pointer"), "Describe Window", 0},
    Separator,
    {wxID_ABOUT, wxTRANSLATE("&About Quobe"), wxTRANSLATE("Shows information about this version of Quobe"), "About Quobe", 0},
};

// The menus of document kinds: shown while a document of the kind is the active one.
const Row LayoutRows[] = {
    {qbID_FIXED_LAYOUT_PALETTE, wxTRANSLATE("Fixed Layout &Palette\tShift+Alt+P"), wxTRANSLATE("Shows or hides the fixed layout palette"), "Fixed Layout Palette", Check},
    Separator,
    {1560, wxTRANSLATE("Add Text &Object"), wxTRANSLATE("Adds a text object to the page"), "Add Text Object", Dynamic},
    {1561, wxTRANSLATE("Add I&mage Object"), wxTRANSLATE("Adds an image object to the page"), "Add Image Object", Dynamic},
    Separator,
};

// Shown as the Background submenu of Layout. Unlike the palette toggle in LayoutRows, each command
// here is Dynamic, as are the Align rows below.
const Row LayoutBackgroundRows[] = {
    {1562, wxTRANSLATE("&Set Background Image"), wxTRANSLATE("Sets the page background image"), "Set Background Image", Dynamic},
    {4712, wxTRANSLATE("Pa&ste Background Image"), wxTRANSLATE("Pastes the page background image from the clipboard"), "Paste Background Image", Dynamic},
    Separator,
    {4710, wxTRANSLATE("Copy B&ackground Image"), wxTRANSLATE("Copies the page background image to the clipboard"), "Copy Background Image", Dynamic},
    {4711, wxTRANSLATE("E&xport Background Image..."), wxTRANSLATE("Exports the page background image to a file"), "Export Background Image", Dynamic},
    Separator,
    {4713, wxTRANSLATE("Clea&r Background Image"), wxTRANSLATE("Clears the page background image"), "Clear Background Image", Dynamic},
    Separator,
    {1564, wxTRANSLATE("R&esample Background Image"), wxTRANSLATE("Changes the resolution and format of the background image"), "Resample Background Image", Dynamic},
};

// Three groups: horizontal alignment with Same Width, vertical alignment with Same Height, and
// Same Size alone. All the ids run from 4720 to 4728 without a gap.
const Row LayoutAlignRows[] = {
    {4720, wxTRANSLATE("&Left"), wxTRANSLATE("Aligns objects on their left side"), "Align Objects Left", Dynamic},
    {4721, wxTRANSLATE("&Right"), wxTRANSLATE("Aligns objects on their right side"), "Align Objects Right", Dynamic},
    {4722, wxTRANSLATE("Centre &Horizontally"), wxTRANSLATE("Centres objects horizontally"), "Centre Objects Horizontally", Dynamic},
    {4723, wxTRANSLATE("Same &Width"), wxTRANSLATE("Assigns the same width to the objects"), "Same Width", Dynamic},
    Separator,
    {4724, wxTRANSLATE("&Top"), wxTRANSLATE("Aligns objects on their top side"), "Align Objects Top", Dynamic},
    {4725, wxTRANSLATE("&Bottom"), wxTRANSLATE("Aligns objects on their bottom side"), "Align Objects Bottom", Dynamic},
    {4726, wxTRANSLATE("Centre &Vertically"), wxTRANSLATE("Centres objects vertically"), "Centre Objects Vertically", Dynamic},
    {4727, wxTRANSLATE("Same &Height"), wxTRANSLATE("Assigns the same height to the objects"), "Same Height", Dynamic},
    Separator,
    {4728, wxTRANSLATE("Same &Size"), wxTRANSLATE("Assigns the same size to the objects"), "Same Size", Dynamic},
};

// The first four rows combine Check with Dynamic, since they are toggles; the rest are plain
// Dynamic commands. The table has no submenus, so CreateStoryboardMenu needs a single AppendRows
// call.
const Row StoryboardRows[] = {
    {qbID_STORYBOARD_PALETTE, wxTRANSLATE("Storyboard &Palette"), wxTRANSLATE("Shows or hides the storyboard palette"), "Storyboard Palette", Check | Dynamic},
    {1568, wxTRANSLATE("Card T&ypes"), wxTRANSLATE("Shows or hides the card type list"), "Storyboard Card Types", Check | Dynamic},
    {4060, wxTRANSLATE("E&dit in Place"), wxTRANSLATE("Toggles card editing in place"), "Edit Card in Place", Check | Dynamic},
    {4058, wxTRANSLATE("&Card Editor"), wxTRANSLATE("Shows or hides the storyboard card editor"), "Show Card Editor", Check | Dynamic},
    Separator,
    {4061, wxTRANSLATE("&Filter Rows..."), wxTRANSLATE("Filters rows from the editor and palette"), "Filter Rows", Dynamic},
    Separator,
    {4000, wxTRANSLATE("&New Card\tShift+Alt+O"), wxTRANSLATE("Adds a new card"), "New Card", Dynamic},
    Separator,
    {4055, wxTRANSLATE("&Import..."), wxTRANSLATE("Imports from a Storyboard or Plotweave file"), "Storyboard Import", Dynamic},
    {4056, wxTRANSLATE("&Export..."), wxTRANSLATE("Exports to a file"), "Storyboard Export", Dynamic},
    Separator,
    {4059, wxTRANSLATE("Convert to &Text Sections..."), wxTRANSLATE("Converts the Storyboard to text sections"), "Storyboard Convert", Dynamic},
};

// The palette tabs of the More submenu, by their untranslated names.
const struct
{
    // Serves twice: translated, it makes the label and help text; as it stands, it goes into the
    // command name. Renaming a tab here therefore also changes the name its command is known by.
    const char* name;
    // The shortcut that follows the tab character in the label, or null for a tab without a key.
    // It is translated apart from the name, so that one catalogue entry does not have to hold
    // both.
    const char* keySuffix;
    // The command id of the item. CreateMoreMenu compares it with 4434 to find the Inspector
    // entry, so that number must change in both places.
    int id;
} PaletteTabs[] = {
    {wxTRANSLATE("Tools"), nullptr, 4431},
    {wxTRANSLATE("Styles"), wxTRANSLATE("Ctrl+="), 4432},
    {wxTRANSLATE("Objects"), nullptr, 4433},
    {wxTRANSLATE("Inspector"), nullptr, 4434},
    {wxTRANSLATE("Favourites"), nullptr, 4435},
    {wxTRANSLATE("Speech"), nullptr, 4436},
    {wxTRANSLATE("Clips"), nullptr, 4437},
};
// clang-format on

void AppendPaletteTab(wxMenu* menu, qbMenuCommandHelper& helper, const char* name, const char* keySuffix,
                      int id, const wxString& subcategory)
{
    // Looked up once and used for both the label and the help text, so the two cannot disagree in
    // a translated menu.
    const wxString translated = wxGetTranslation(name);
    // The ampersand makes the first letter of the translated name the mnemonic. With "Styles" and
    // "Ctrl+=" and no translation loaded, the label becomes "&Styles\tCtrl+="; with a null suffix,
    // as for "Tools", it stays "&Tools".
    wxString label = wxT("&") + translated;
    if (keySuffix)
        label << wxT('\t') << wxGetTranslation(keySuffix);
    // The help text takes the translated name in lower case, "Shows the styles tab", but the
    // command name is built from the untranslated one, "Show Styles Tab", so it stays the same in
    // every language.
    helper.AppendCommand(menu, wxString(), id, label,
                         wxString::Format(_("Shows the %s tab"), translated.Lower()),
                         wxString::Format(wxT("Show %s Tab"), name), wxT("View"), subcategory, false);
}

// Builds the Layout menu with its Background and Align submenus. The submenus belong to the menu
// they are appended to, but the returned menu has no parent yet, so the caller must hand it on.
// BuildMenuBar passes it to m_menuChanger and, in an undocked frame, also to the bar.
wxMenu* CreateLayoutMenu(qbMenuCommandHelper& helper, bool mainWindow)
{
    auto* menu = new wxMenu;
    AppendRows(menu, helper, LayoutRows, wxT("Layout"), mainWindow);
    auto* background = new wxMenu;
    AppendRows(background, helper, LayoutBackgroundRows, wxT("Layout"), mainWindow, wxT("Background"));
    // wxID_ANY lets wxWidgets choose the id, which will do because nothing here looks this submenu
    // up later. Compare Recent Projects, which needs a fixed id to be found again.
    menu->Append(wxID_ANY, _("&Background"), background);
    auto* align = new wxMenu;
    AppendRows(align, helper, LayoutAlignRows, wxT("Layout"), mainWindow, wxT("Align"));
    menu->Append(wxID_ANY, _("&Align"), align);
    return menu;
}

// Returns a menu without a parent, on the same terms as CreateLayoutMenu. The mainWindow argument
// only reaches AppendRows; whether the menu is wanted at all is decided by the caller.
wxMenu* CreateStoryboardMenu(qbMenuCommandHelper& helper, bool mainWindow)
{
    auto* menu = new wxMenu;
    AppendRows(menu, helper, StoryboardRows, wxT("Storyboard"), mainWindow);
    return menu;
}

// Only the kind itself: a document class derived from it has menus of its own.
bool IsExactlyOfClass(const tsDocument* document, const wxChar* className)
{
    // Compares the names for equality instead of using wxDynamicCast, which would accept derived
    // classes too. A null document, or one without class info, gives false before anything is
    // dereferenced. A derived class that declares no class info of its own would report its base's
    // name and so would match.
    return document && document->GetClassInfo() &&
           wxString(document->GetClassInfo()->GetClassName()) == className;
}

// Builds the More submenu of View in three steps: log rows, palette tabs, editor and error rows.
// It is called for the main window only, which is why it takes no mainWindow argument and passes
// true to AppendRows.
wxMenu* CreateMoreMenu(qbMenuCommandHelper& helper)
{
    auto* more = new wxMenu;
    AppendRows(more, helper, MoreRowsBeforeTabs, wxT("View"), true, wxT("More"));
    for (const auto& tab : PaletteTabs) {
        // Inspector is the one tab that becomes a submenu, because the spelling commands hang
        // below it. Its own "Show Inspector Tab" item moves inside as the first entry, since a
        // submenu's title cannot be chosen as a command.
        if (tab.id == 4434) {
            auto* inspector = new wxMenu;
            AppendPaletteTab(inspector, helper, tab.name, tab.keySuffix, tab.id, wxT("More/Inspector"));
            AppendRows(inspector, helper, SpellingInspectorRows, wxT("View"), true, wxT("More/Inspector"));
            more->Append(wxID_ANY, wxGetTranslation(tab.name), inspector);
            // Without this the Inspector tab would be added a second time as a plain item in More,
            // with the same id as the one in the submenu.
            continue;
        }
        AppendPaletteTab(more, helper, tab.name, tab.keySuffix, tab.id, wxT("More"));
    }
    AppendRows(more, helper, MoreRowsAfterTabs, wxT("View"), true, wxT("More"));
    return more;
}

} // namespace

// The file history keeps plain pointers to the menus given to it with UseMenu and does not own
// them. This takes the current bar's Recent Projects submenu off that list, and has to run while
// that bar is still the frame's own and alive, or the history would later write to a deleted menu.
// With no bar, no manager or no such item, as on a first build or in an undocked frame, it does
// nothing.
void qbMainFrame::DetachRecentProjectsMenu()
{
    tsProjectManager* manager = tsProjectManager::Get();
    wxMenuBar* bar = GetMenuBar();
    wxMenuItem* item = bar ? bar->FindItem(qbID_RECENT_PROJECTS) : nullptr;
    if (manager && item && item->GetSubMenu())
        manager->GetFileHistory().RemoveMenu(item->GetSubMenu());
}

// Replaces the frame's menu bar and then hands the shortcuts to all frames, not just this one. The
// document only matters to an undocked frame and may be null, in which case BuildMenuBar looks for
// it. The result is true in every case, so it tells nothing about failure.
bool qbMainFrame::CreateMenuBar(tsDocument* document)
{
    BuildMenuBar(document);
    // The build's helper, gone by now, had the manager rebuild its tables from the new bar.
    ApplyAcceleratorsToFrames();
    return true;
}

// Passes null for each frame because the right document differs between them: an undocked frame
// finds its own through its active container, and the main frame builds the menus of both kinds
// anyway. Each pass also applies the shortcuts to all frames, so after the last one they share the
// latest table.
void qbMainFrame::RebuildMenuBars()
{
    for (qbMainFrame* frame : GetFrames())
        frame->CreateMenuBar(nullptr);
}

// Gives every frame the same table from the shortcut manager. It covers all frames because
// building one frame's bar can change the manager's table for the others as well.
void qbMainFrame::ApplyAcceleratorsToFrames()
{
    const wxShortcutManager* shortcuts = wxShortcutManager::Get();
    // Without the manager's keys a frame keeps the table it was made with.
    if (!shortcuts || !shortcuts->GetAcceleratorTable().IsOk())
        return;
    for (qbMainFrame* frame : GetFrames())
        frame->SetAcceleratorTable(shortcuts->GetAcceleratorTable());
}

// Builds a complete new bar, then swaps it for the old one. The order matters: the old Recent
// Projects menu and kind menus are let go first, the modules see the bar before it is attached,
// the old bar is deleted after the swap, and only then is m_menuChanger given the new bar.
void qbMainFrame::BuildMenuBar(tsDocument* document)
{
    // May be null, so each later use is guarded: without it the Recent Projects submenu stays
    // empty and no document menu is chosen at the end.
    tsProjectManager* manager = tsProjectManager::Get();
    // Only the main window's build refreshes the module's add-document menu; an undocked frame
    // leaves it alone. wxDynamicCast gives null for a null pointer or for a module of another
    // class, and the step is then skipped.
    if (m_mainWindow) {
        if (auto* module = wxDynamicCast(tsModule::FindModule(wxCLASSINFO(qbModule)), qbModule))
            module->BuildAddDocumentMenu();
    }

    // Lives until the function returns, and everything that adds commands goes through it.
    // CreateMenuBar depends on that lifetime: the shortcut tables are ready only once this object
    // is destroyed, so applying them from inside this function would be too early.
    qbMenuCommandHelper helper(qbMenuCommandHelper::GetManagerShortcuts(), m_mainWindow, wxT("Commands"),
                               wxT("Commands"));

    // Must come before SetMenuBar below, because it finds the submenu through GetMenuBar, which
    // would by then return the new bar and so detach the wrong menu.
    DetachRecentProjectsMenu();
    // A kind's menu shown in the old bar goes with that bar.
    m_menuChanger.Clear();
    // An undocked frame rebuilt without a document takes the one its active container shows. If
    // there is no container or view, the document stays null and the frame gets neither a Layout
    // nor a Storyboard menu.
    if (!document && !m_mainWindow) {
        tsContainerWindow* container = GetActiveContainer();
        tsView* view = container ? container->GetView() : nullptr;
        document = view ? view->GetDocument() : nullptr;
    }

    auto* fileMenu = new wxMenu;
    AppendRows(fileMenu, helper, FileRowsBeforeRecent, wxT("File"), m_mainWindow);
    if (m_mainWindow) {
        auto* recent = new wxMenu;
        // This id is how DetachRecentProjectsMenu finds the submenu again at the next build, so
        // both places must use the same one.
        fileMenu->Append(qbID_RECENT_PROJECTS, _("&Recent Projects"), recent);
        if (manager) {
            // UseMenu only registers the submenu; it does not fill it. The next call names this
            // submenu, since the form without an argument would add the files to every registered
            // menu and repeat them in any already filled.
            manager->GetFileHistory().UseMenu(recent);
            manager->GetFileHistory().AddFilesToMenu(recent);
        }
    }
    AppendRows(fileMenu, helper, FileRowsAfterRecent, wxT("File"), m_mainWindow);
    auto* importMenu = new wxMenu;
    AppendRows(importMenu, helper, ImportRows, wxT("File"), m_mainWindow);
    fileMenu->Append(qbID_IMPORT_SUBMENU, _("&Import"), importMenu);
    auto* exportMenu = new wxMenu;
    const qbExportFormats& formats = qbExportFormats::Get();
    for (size_t i = 0; i < formats.GetCount(); ++i) {
        const qbExportFormat& format = formats[i];
        // The format's name is translated for the label but passed untranslated as the command
        // name, the same split as for the palette tabs. Adding a format to qbExportFormats is thus
        // enough to get a menu item.
        helper.AppendItem(exportMenu, format.GetCommandId(), wxGetTranslation(format.GetName()),
                          format.GetDescription(), format.GetName(), wxT("File"));
    }
    // With no formats the separator still leads.
    exportMenu->AppendSeparator();
    AppendRows(exportMenu, helper, ExportRows, wxT("File"), m_mainWindow);
    fileMenu->Append(qbID_EXPORT_SUBMENU, _("&Export"), exportMenu);
    AppendRows(fileMenu, helper, FileRowsAfterExport, wxT("File"), m_mainWindow);
    DropTrailingSeparator(fileMenu);

    auto* editMenu = new wxMenu;
    AppendRows(editMenu, helper, EditRows, wxT("Edit"), m_mainWindow);
    auto* goMenu = new wxMenu;
    AppendRows(goMenu, helper, GoRows, wxT("Edit/Go"), m_mainWindow);
    editMenu->Append(qbID_GO_SUBMENU, _("&Go"), goMenu);

    // Made here so that its commands pass through the helper after Edit's and before Document's,
    // although the bar only takes the menu further down.
    wxMenu* formatMenu = CreateFormatMenu(this, helper);

    auto* documentMenu = new wxMenu;
    auto* newMenu = new wxMenu;
    AppendRows(newMenu, helper, NewDocumentRows, wxT("Document"), m_mainWindow);
    documentMenu->Append(qbID_NEW_SUBMENU, _("&New"), newMenu);
    AppendRows(documentMenu, helper, DocumentRows, wxT("Document"), m_mainWindow);
    auto* moveMenu = new wxMenu;
    AppendRows(moveMenu, helper, MoveDocumentRows, wxT("Document/Move"), m_mainWindow);
    documentMenu->Append(qbID_MOVE_DOCUMENT_SUBMENU, _("&Move Document"), moveMenu);
    AppendRows(documentMenu, helper, DocumentRowsAfterMove, wxT("Document"), m_mainWindow);

    // Stays null in an undocked frame, and the bar is later given a Tools menu only if this is
    // set.
    wxMenu* toolsMenu = nullptr;
    if (m_mainWindow) {
        toolsMenu = new wxMenu;
        // The tools database may not exist yet when a bar is built. The static call then supplies
        // the fixed items, so the main window has a Tools menu either way.
        if (const qbToolsDB* tools = qbFrameHost::Get().GetToolsDB())
            tools->AppendToolsMenuItems(toolsMenu, helper);
        else
            qbToolsDB::AppendFixedToolsMenuItems(toolsMenu, helper);
    }

    auto* bookMenu = new wxMenu;
    AppendRows(bookMenu, helper, BookRows, wxT("Book"), m_mainWindow);
    bookMenu->Append(qbID_SPEECH_SUBMENU, wxT("Speec&h"), CreateSpeechMenu(this, helper));
    AppendRows(bookMenu, helper, BookRowsAfterSpeech, wxT("Book"), m_mainWindow);

    auto* viewMenu = new wxMenu;
    AppendRows(viewMenu, helper, ViewRows, wxT("View"), m_mainWindow);
    // CreateMoreMenu passes true for the main window throughout, so calling it for an undocked
    // frame would bring in rows not meant there. ViewRowsAfterMore starts with a separator and
    // fits both cases.
    if (m_mainWindow)
        viewMenu->Append(qbID_MORE_SUBMENU, _("&More"), CreateMoreMenu(helper));
    AppendRows(viewMenu, helper, ViewRowsAfterMore, wxT("View"), m_mainWindow);
    AppendPreferenceItems(viewMenu, helper);

    auto* helpMenu = new wxMenu;
    AppendRows(helpMenu, helper, HelpRows, wxT("Help"), m_mainWindow);
    wxString gettingStartedHelp = _("A guide to getting started with Quobe.");
    // Replace removes every full stop, not only the last: "A guide to getting started with Quobe."
    // loses its final one. It has to run after the translation, because the catalogue is searched
    // by the text with the stop still in it.
    gettingStartedHelp.Replace(wxT("."), wxString());
    helper.AppendItem(helpMenu, qbID_GETTING_STARTED, _("&Getting Started"), gettingStartedHelp,
                      wxT("Getting Started"), wxT("Help"));
    AppendRows(helpMenu, helper, HelpRowsAfterGettingStarted, wxT("Help"), m_mainWindow);

    wxMenu* layoutMenu = nullptr;
    // The main window shows different documents in turn, so it prepares this menu whatever the
    // document is and leaves the showing to m_menuChanger. An undocked frame builds it only if its
    // document is exactly of this class.
    if (m_mainWindow || IsExactlyOfClass(document, wxT("qbFixedLayoutDocument"))) {
        layoutMenu = CreateLayoutMenu(helper, m_mainWindow);
        // The class name is the key by which UpdateDocumentMenu later asks for the menu, so it
        // must match the name in the class info letter for letter.
        m_menuChanger.AddMenu(wxT("qbFixedLayoutDocument"), _("&Layout"), layoutMenu);
    }
    wxMenu* storyboardMenu = nullptr;
    // A document has one class name, so in an undocked frame at most one of the two kind menus is
    // built; the main window builds both.
    if (m_mainWindow || IsExactlyOfClass(document, wxT("qbStoryboardDocument"))) {
        storyboardMenu = CreateStoryboardMenu(helper, m_mainWindow);
        m_menuChanger.AddMenu(wxT("qbStoryboardDocument"), _("&Storyboard"), storyboardMenu);
    }

    // The bar takes ownership of every menu appended to it. The order of the calls fixes the
    // indexes, which the position given to m_menuChanger below relies on.
    auto* bar = new wxMenuBar;
    bar->Append(fileMenu, _("&File"));
    bar->Append(editMenu, _("&Edit"));
    bar->Append(formatMenu, _("F&ormat"));
    bar->Append(CreateInsertMenu(this, helper), _("&Insert"));
    if (toolsMenu)
        bar->Append(toolsMenu, _("&Tools"));
    // An undocked frame shows its one document for good: its kind's menu stands in the bar.
    if (!m_mainWindow && layoutMenu)
        bar->Append(layoutMenu, _("&Layout"));
    if (!m_mainWindow && storyboardMenu)
        bar->Append(storyboardMenu, _("&Storyboard"));
    bar->Append(documentMenu, _("&Document"));
    bar->Append(bookMenu, _("&Book"));
    bar->Append(viewMenu, _("&View"));
    bar->Append(helpMenu, _("&Help"));

    // The modules get the finished bar before the frame does, so what they add is there when it
    // first appears. The second argument is true for an undocked frame. Null entries in the list
    // are skipped.
    for (tsModule* module : tsModule::GetModules()) {
        if (module)
            module->OnMenuBarCreated(bar, !m_mainWindow);
    }

    // Fetched before the swap, since GetMenuBar returns the new bar afterwards. SetMenuBar
    // detaches the previous bar without deleting it, so it is deleted here, together with its
    // menus. On a first build the pointer is null and the delete does nothing.
    wxMenuBar* old = GetMenuBar();
    SetMenuBar(bar);
    delete old;
    // Index 4 is the place right after Insert: File is 0, Edit 1, Format 2 and Insert 3. It is
    // also where an undocked frame's own Layout or Storyboard menu lands, having no Tools menu.
    // Adding a menu before Insert means raising this number.
    m_menuChanger.SetPosition(4);
    m_menuChanger.SetMenuBar(bar);

    // A missing setting counts as 1.0 and leaves the fonts alone. Any other value, 1.25 or 0.8
    // alike, sets the system's default GUI font on the bar and the frame; the value itself is not
    // used to size it.
    if (qbProjectAppServices::Get().GetAdvancedSettingDouble(wxT("Custom display scale"), 1.0) != 1.0) {
        const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        bar->SetFont(font);
        SetFont(font);
    }
    // The new bar starts without a kind's menu in the main window, so the one for the selected
    // document has to be brought back after each rebuild. A selection without a view is passed
    // over.
    if (m_mainWindow && manager) {
        tsDocument* selected = manager->GetNavigatorSelection(2);
        if (selected && selected->GetView())
            UpdateDocumentMenu(selected->GetView());
    }
}

// Picks the kind menu for the view's document by its exact class name, as IsExactlyOfClass does. A
// null view, or one without a document, leads to an empty name, which matches neither of the two
// names registered in BuildMenuBar.
void qbMainFrame::UpdateDocumentMenu(tsView* view)
{
    tsDocument* document = view ? view->GetDocument() : nullptr;
    const wxClassInfo* info = document ? document->GetClassInfo() : nullptr;
    m_menuChanger.ShowMenuFor(info ? wxString(info->GetClassName()) : wxString(), -1);
}
