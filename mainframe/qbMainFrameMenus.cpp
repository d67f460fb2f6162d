// The frame's menu bar. Items appear only for commands that some handler of the program answers;
// the rest of each menu comes with the work that brings its commands.
#include "mainframe/qbMainFrame.h"

#include "foundation/MenuLabels.h"
#include "framework/tsModule.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProjectManager.h"
#include "mainframe/MainFrameLinks.h"
#include "mainframe/qbFrameEventHandler.h"
#include "mainframe/qbMenuCommandHelper.h"
#include "project/qbModule.h"
#include "richtextutils/wxRichTextCtrlEx.h"

#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/settings.h>

namespace {

enum ItemFlags
{
    MainOnly = 1,
    UndockedOnly = 2,
    // Text and key translated apart.
    TwoKeys = 4,
    // The key is dropped when the whole label has no translation in a language other than English.
    KeyFallback = 8,
    Check = 16
};

// One row of a menu: a separator when the label is null. The label carries the default key after a
// tab and is marked for translation as one piece.
struct MenuRow
{
    int id;
    const char* label;
    const char* help;
    const char* command;
    int flags;
};

const MenuRow Separator = {wxID_SEPARATOR, nullptr, nullptr, nullptr, 0};
const MenuRow MainSeparator = {wxID_SEPARATOR, nullptr, nullptr, nullptr, MainOnly};

bool RowApplies(const MenuRow& row, bool mainWindow)
{
    if ((row.flags & MainOnly) && !mainWindow)
        return false;
    return !((row.flags & UndockedOnly) && mainWindow);
}

wxString TranslatedLabel(const MenuRow& row)
{
    const wxString label = wxString::FromUTF8(row.label);
    const wxString text = label.BeforeFirst(wxT('\t'));
    const wxString key = label.Find(wxT('\t')) == wxNOT_FOUND ? wxString() : label.AfterFirst(wxT('\t'));
    if (row.flags & TwoKeys)
        return MakeMenuLabel(wxGetTranslation(text), key.empty() ? wxString() : wxGetTranslation(key));
    if (row.flags & KeyFallback)
        return GetTranslatedMenuLabel(label, text);
    return wxGetTranslation(label);
}

// A separator goes in only between two items, so leaving a group's items out never doubles one.
void AppendSeparator(wxMenu* menu)
{
    const size_t count = menu->GetMenuItemCount();
    if (count > 0 && !menu->FindItemByPosition(count - 1)->IsSeparator())
        menu->AppendSeparator();
}

void DropTrailingSeparator(wxMenu* menu)
{
    const size_t count = menu->GetMenuItemCount();
    if (count > 0 && menu->FindItemByPosition(count - 1)->IsSeparator())
        menu->Destroy(menu->FindItemByPosition(count - 1));
}

template <size_t N>
void AppendRows(wxMenu* menu, qbMenuCommandHelper& helper, const MenuRow (&rows)[N], const wxString& category,
                bool mainWindow)
{
    for (const MenuRow& row : rows) {
        if (!RowApplies(row, mainWindow))
            continue;
        if (!row.label) {
            AppendSeparator(menu);
            continue;
        }
        helper.AppendCommand(menu, wxString(), row.id, TranslatedLabel(row), wxGetTranslation(row.help),
                             wxString::FromUTF8(row.command), category, wxString(), (row.flags & Check) != 0);
    }
}

// clang-format off
const MenuRow FileRowsBeforeRecent[] = {
    {wxID_NEW, wxTRANSLATE("&New Project...\tCtrl+N"), wxTRANSLATE("Creates a new project"), "New Project", MainOnly},
    {wxID_OPEN, wxTRANSLATE("&Open...\tCtrl+O"), wxTRANSLATE("Opens an existing project"), "Open Project", MainOnly},
    MainSeparator,
};

const MenuRow FileRowsAfterRecent[] = {
    MainSeparator,
    {wxID_CLOSE, wxTRANSLATE("&Close\tCtrl+W"), wxTRANSLATE("Closes the current project"), "Close Project", MainOnly},
    MainSeparator,
    {wxID_CLOSE, wxTRANSLATE("&Close\tCtrl+W"), wxTRANSLATE("Closes the document window"), "Close Project", UndockedOnly},
    {wxID_SAVE, wxTRANSLATE("&Save\tCtrl+S"), wxTRANSLATE("Saves changes to the current project"), "Save Project", 0},
    {wxID_SAVEAS, wxTRANSLATE("Save &As..."), wxTRANSLATE("Saves to a different file"), "Save As", MainOnly},
    {qbID_SAVE_SNAPSHOT, wxTRANSLATE("Save S&napshot...\tShift+Ctrl+S"), wxTRANSLATE("Saves a time-stamped snapshot of the current project."), "Save Snapshot", MainOnly},
    Separator,
    {wxID_PRINT, wxTRANSLATE("&Print...\tCtrl+P"), wxTRANSLATE("Prints your document via a web browser"), "Print", 0},
    Separator,
    {qbID_COMPACT_PROJECT, wxTRANSLATE("Compact P&roject"), wxTRANSLATE("Compacts the project file"), "Compact Project", 0},
    MainSeparator,
    {wxID_EXIT, wxTRANSLATE("E&xit\tAlt+F4"), wxTRANSLATE("Exits the application."), "Exit", MainOnly},
};

const MenuRow EditRows[] = {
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
    {tsID_PASTE_NEW_DOCUMENT, wxTRANSLATE("Paste &New Document\tCtrl+Alt+V"), wxTRANSLATE("Pastes a new document using the clipboard contents"), "Paste New Document", 0},
    {wxID_CLEAR, wxTRANSLATE("&Delete"), wxTRANSLATE("Deletes the selection"), "Delete", 0},
    Separator,
    {wxID_SELECTALL, wxTRANSLATE("Select A&ll\tCtrl+A"), wxTRANSLATE("Selects all content"), "Select All", 0},
};

const MenuRow NewDocumentRows[] = {
    {qbID_ADD_BOOK_SECTION, wxTRANSLATE("&Book Section\tCtrl+Alt+B"), wxTRANSLATE("Adds a new book section document to the project"), "Add Book Section", 0},
    Separator,
    {qbID_ADD_FONT_DOCUMENT, wxTRANSLATE("&Font\tCtrl+Alt+E"), wxTRANSLATE("Adds a new embedded font document to the project"), "Add Font Document", 0},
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

const MenuRow DocumentRows[] = {
    Separator,
    {qbID_DOCUMENT_PROPERTIES, wxTRANSLATE("&Document Properties...\tShift+Alt+Enter"), wxTRANSLATE("Shows properties for this document"), "Document Properties", 0},
    Separator,
    {tsID_DELETE_DOCUMENT, wxTRANSLATE("&Delete Document..."), wxTRANSLATE("Deletes the selected document"), "Delete Document", 0},
    {tsID_EDIT_TITLE, wxTRANSLATE("Edit &Title"), wxTRANSLATE("Edits the document title"), "Edit Title", 0},
    Separator,
    {qbID_DELETE_DOCUMENTS, wxTRANSLATE("Delete Doc&uments..."), wxTRANSLATE("Deletes multiple documents"), "Delete Documents", 0},
    Separator,
    {tsID_PREVIOUS_DOCUMENT, wxTRANSLATE("&Previous Document\tShift+Ctrl+PgUp"), wxTRANSLATE("Goes to the previous document in the project"), "Previous Document", KeyFallback},
    {tsID_NEXT_DOCUMENT, wxTRANSLATE("&Next Document\tShift+Ctrl+PgDn"), wxTRANSLATE("Goes to the next document in the project"), "Next Document", KeyFallback},
    Separator,
    {tsID_CLOSE_DOCUMENT, wxTRANSLATE("Cl&ose Document\tAlt+Delete"), wxTRANSLATE("Closes the current tab"), "Close Document", 0},
    {tsID_TOGGLE_DOCK, wxTRANSLATE("Undoc&k\tShift+Ctrl+Enter"), wxTRANSLATE("Shows this document in a new window"), "Undock", 0},
};

const MenuRow ToolsRows[] = {
    {qbID_SHOW_DESKTOP, wxTRANSLATE("&Home\tCtrl+1"), wxTRANSLATE("Shows the Home window"), "Show Home", 0},
};

const MenuRow BookRows[] = {
    {qbID_EXAMINE_BOOK, wxTRANSLATE("&Examine\tF6"), wxTRANSLATE("Examines the contents of the compiled book"), "Examine Book", 0},
    Separator,
    {tsID_PROJECT_PROPERTIES, wxTRANSLATE("&Project Properties...\tAlt+Enter"), wxTRANSLATE("Shows properties for this project"), "Project Properties", 0},
};
// clang-format on

} // namespace

void qbMainFrame::DetachRecentProjectsMenu()
{
    tsProjectManager* manager = tsProjectManager::Get();
    wxMenuBar* bar = GetMenuBar();
    wxMenuItem* item = bar ? bar->FindItem(qbID_RECENT_PROJECTS) : nullptr;
    if (manager && item && item->GetSubMenu())
        manager->GetFileHistory().RemoveMenu(item->GetSubMenu());
}

bool qbMainFrame::CreateMenuBar(tsDocument*)
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (m_mainWindow) {
        if (auto* module = wxDynamicCast(tsModule::FindModule(wxCLASSINFO(qbModule)), qbModule))
            module->BuildAddDocumentMenu();
    }

    qbMenuCommandHelper helper(&qbMenuCommandHelper::GetApplicationCommands(), m_mainWindow, wxT("Commands"),
                               wxT("Commands"));

    DetachRecentProjectsMenu();

    auto* fileMenu = new wxMenu;
    AppendRows(fileMenu, helper, FileRowsBeforeRecent, wxT("File"), m_mainWindow);
    if (m_mainWindow) {
        auto* recent = new wxMenu;
        fileMenu->Append(qbID_RECENT_PROJECTS, _("&Recent Projects"), recent);
        if (manager) {
            manager->GetFileHistory().UseMenu(recent);
            manager->GetFileHistory().AddFilesToMenu(recent);
        }
    }
    AppendRows(fileMenu, helper, FileRowsAfterRecent, wxT("File"), m_mainWindow);
    DropTrailingSeparator(fileMenu);

    auto* editMenu = new wxMenu;
    AppendRows(editMenu, helper, EditRows, wxT("Edit"), m_mainWindow);
    DropTrailingSeparator(editMenu);

    auto* formatMenu = new wxMenu;

    auto* documentMenu = new wxMenu;
    auto* newMenu = new wxMenu;
    AppendRows(newMenu, helper, NewDocumentRows, wxT("Document"), m_mainWindow);
    documentMenu->Append(qbID_NEW_SUBMENU, _("&New"), newMenu);
    AppendRows(documentMenu, helper, DocumentRows, wxT("Document"), m_mainWindow);
    DropTrailingSeparator(documentMenu);

    wxMenu* toolsMenu = nullptr;
    if (m_mainWindow) {
        toolsMenu = new wxMenu;
        AppendRows(toolsMenu, helper, ToolsRows, wxT("Tools"), m_mainWindow);
    }

    auto* bookMenu = new wxMenu;
    AppendRows(bookMenu, helper, BookRows, wxT("Book"), m_mainWindow);
    DropTrailingSeparator(bookMenu);

    auto* viewMenu = new wxMenu;
    auto* helpMenu = new wxMenu;

    auto* bar = new wxMenuBar;
    bar->Append(fileMenu, _("&File"));
    bar->Append(editMenu, _("&Edit"));
    bar->Append(formatMenu, _("F&ormat"));
    bar->Append(new wxMenu, _("&Insert"));
    if (toolsMenu)
        bar->Append(toolsMenu, _("&Tools"));
    bar->Append(documentMenu, _("&Document"));
    bar->Append(bookMenu, _("&Book"));
    bar->Append(viewMenu, _("&View"));
    bar->Append(helpMenu, _("&Help"));

    for (tsModule* module : tsModule::GetModules()) {
        if (module)
            module->OnMenuBarCreated(bar, !m_mainWindow);
    }

    wxMenuBar* old = GetMenuBar();
    SetMenuBar(bar);
    delete old;

    if (qbMainFrameAppLink::GetAdvancedSettingDouble(wxT("Custom display scale")) != 1.0) {
        const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        bar->SetFont(font);
        SetFont(font);
    }
    return true;
}
