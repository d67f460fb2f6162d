#pragma once

// The builders of the menu bar's Format and Insert menus, the Book menu's Speech submenu and the
// View menu's preference items. Each returns a new menu, owned by the caller until appended; every
// item is always present, its state is left to the update handlers.

class qbMainFrame;
class qbMenuCommandHelper;
class wxMenu;

// Ids of the submenu entries.
enum
{
    qbID_SPEECH_SUBMENU = 14107,
    qbID_TEXT_SUBMENU = 14108,
    qbID_SPACING_SUBMENU = 14109,
    qbID_ALIGN_SUBMENU = 14110,
    qbID_LIST_SUBMENU = 14111,
    qbID_TABLE_SUBMENU = 14112,
    qbID_BOOK_TOOLS_SUBMENU = 14113,
    qbID_EDIT_STYLES_SUBMENU = 14114,
    qbID_GO_SUBMENU = 14115,
    qbID_LINKS_SUBMENU = 14116,
    qbID_FIELDS_SUBMENU = 14117,
    qbID_SYMBOLS_SUBMENU = 14118,
    qbID_INSERT_SPEECH_SUBMENU = 14119,
    qbID_IMPORT_SUBMENU = 14121,
    qbID_EXPORT_SUBMENU = 4613,
    qbID_MOVE_DOCUMENT_SUBMENU = 1248,
    qbID_MORE_SUBMENU = 4430
};

wxMenu* CreateInsertMenu(qbMainFrame* frame, qbMenuCommandHelper& helper);
wxMenu* CreateSpeechMenu(qbMainFrame* frame, qbMenuCommandHelper& helper);
wxMenu* CreateFormatMenu(qbMainFrame* frame, qbMenuCommandHelper& helper);
wxMenu* CreateTextMenu(qbMainFrame* frame, qbMenuCommandHelper& helper);
wxMenu* CreateSpacingMenu(qbMainFrame* frame, qbMenuCommandHelper& helper);
wxMenu* CreateAlignMenu(qbMainFrame* frame, qbMenuCommandHelper& helper);
wxMenu* CreateListMenu(qbMainFrame* frame, qbMenuCommandHelper& helper);
wxMenu* CreateTableMenu(qbMainFrame* frame, qbMenuCommandHelper& helper);
wxMenu* CreateBookToolsMenu(qbMainFrame* frame, qbMenuCommandHelper& helper);
// A separator, the five customisation and set-up items, a separator and "Preferences".
void AppendPreferenceItems(wxMenu* menu, qbMenuCommandHelper& helper);
