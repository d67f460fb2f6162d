/*
 * Connects editor windows, the symbol picker and the find dialogs to the shortcut tables, through
 * service objects that InstallEditorShortcutServices registers. Lookups copy a record out of the
 * shortcut manager's table or the project's own; requests for a shortcut window are redirected to
 * a main frame. The dialogs work on the tables first, and ApplyShortcutChanges on the frame host
 * must follow for an edit to take effect. The manager is fetched anew on each call, so the lookups
 * answer false or an empty list while there is none.
 */
#include "mainframe/qbEditorShortcuts.h"

#include "documents/EditorShortcutServices.h"
#include "framework/tsProjectManager.h"
#include "mainframe/FrameHost.h"
#include "mainframe/qbMainFrame.h"
#include "mainframe/qbSecondaryShortcutWindow.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoHelper.h"
#include "richtextutils/SymbolPickerServices.h"
#include "richtextutils/wxRichTextAdvancedFindDialog.h"
#include "tools/wxShortcutEditorDialog.h"
#include "tools/wxShortcutManager.h"
#include "tools/wxSymbolPickerDialogEx.h"

namespace {

// The editor's top-level window when it is the main frame, else the main frame; null without one.
wxWindow* ShortcutDialogFrame(wxWindow* window)
{
    // The cast gives null both for a null window and for a top-level window of another class, such
    // as a dialog; either way the project manager's frame is used.
    auto* top = wxDynamicCast(window ? wxGetTopLevelParent(window) : nullptr, qbMainFrame);
    if (top && top->IsMainWindow())
        return top;
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetMainFrame() : nullptr;
}

// The table's record with the command id as the editor needs it; false when there is none. Records
// of the symbols category, where the symbol picker files its symbols, are symbol shortcuts.
bool TakeShortcut(const wxShortcuts& table, int commandId, const wxString& symbolsCategory,
                  qbUserShortcut& shortcut)
{
    // The index is tested while still signed: cast to size_t, a -1 would become a huge position in
    // Item.
    const int index = table.FindCommand(commandId);
    if (index < 0)
        return false;
    const wxShortcut& record = table.Item(static_cast<size_t>(index));
    shortcut.category = record.m_category;
    shortcut.name = record.m_name;
    // An empty symbolsCategory switches this test off. Without that check, a record with an empty
    // category would count as a symbol in the project lookup, which passes an empty string.
    const bool symbol = !symbolsCategory.empty() && record.m_category == symbolsCategory;
    shortcut.type = symbol ? wxString(wxS("symbol")) : record.m_type;
    shortcut.text = record.m_stringValue;
    shortcut.fontName = record.m_fontName;
    return true;
}

class EditorShortcuts : public qbEditorShortcutServices
{
public:
    bool FillFavouritesMenu(wxMenu* menu, std::vector<std::pair<int, int>>& menuIds) override
    {
        // The :: is needed: inside the class the plain name finds this method first, which takes a
        // reference and not a pointer.
        return ::FillFavouritesMenu(menu, &menuIds);
    }

    bool FindProjectShortcut(tsProject* project, int commandId, qbUserShortcut& shortcut) override
    {
        auto* own = wxDynamicCast(project, qbProject);
        // A project of another class casts to null and is answered with false, as is an unknown
        // command.
        return own && TakeShortcut(own->GetProjectData().m_shortcuts, commandId, wxString(), shortcut);
    }

    bool FindApplicationShortcut(int commandId, qbUserShortcut& shortcut) override
    {
        const wxShortcutManager* manager = wxShortcutManager::Get();
        return manager &&
               TakeShortcut(manager->GetShortcuts(), commandId, manager->GetSymbolsCategory(), shortcut);
    }

    void ShowShortcutsEditor(wxWindow* window, int commandId) override
    {
        if (wxWindow* frame = ShortcutDialogFrame(window))
            ShowShortcutEditor(frame, commandId);
    }

    void ShowCustomiseShortcuts(wxWindow* window) override
    {
        if (wxWindow* frame = ShortcutDialogFrame(window))
            ShowSecondaryShortcutWindow(frame);
    }

    std::vector<wxAcceleratorEntry> GetAcceleratorEntries() override
    {
        wxShortcutManager* manager = wxShortcutManager::Get();
        return manager ? manager->GetAcceleratorEntries(false) : std::vector<wxAcceleratorEntry>();
    }
};

// Registered by address, so it has static storage and outlives the call that installs it.
EditorShortcuts g_editorShortcuts;

// The picker with the favourite symbols of the program's shortcut table. Favourites it adds only
// mark the table changed; they are applied (and saved) here, whether or not a symbol was chosen.
class SymbolPicker : public qbSymbolPickerServices
{
public:
    bool ChooseSymbol(wxWindow* parent, const wxString& initial, const wxString& fontName,
                      const wxString& normalTextFont, wxString& symbol, wxString& chosenFont) override
    {
        wxShortcutManager* manager = wxShortcutManager::Get();
        wxSymbolPickerDialogEx dialog;
        // Set between construction and Create, so that the manager is already known when the
        // dialog builds its controls.
        dialog.SetShortcutManager(manager);
        dialog.Create(initial, fontName, normalTextFont, parent, wxSymbolPickerDialogEx::ID_SYMBOL_PICKER,
                      _("Symbols"), wxDefaultPosition, wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        // OK without a symbol counts as a cancel; symbol and chosenFont then keep the caller's
        // values.
        const bool chosen = dialog.ShowModal() == wxID_OK && !dialog.GetSymbol().empty();
        if (manager && manager->IsModified())
            qbFrameHost::Get().ApplyShortcutChanges();
        if (!chosen)
            return false;
        symbol = dialog.GetSymbol();
        chosenFont = dialog.GetFontName();
        return true;
    }
};

SymbolPicker g_symbolPicker;

// The find dialogs offer the same picker as the editor, favourites and all.
class qbRichTextAdvancedFindDialogCustomizations : public wxRichTextAdvancedFindDialogCustomizations
{
public:
    bool HasSymbolPicker() const override { return true; }
    bool ShowSymbolPicker(wxWindow* parent, wxString& symbol, wxString& fontName,
                          const wxString& normalTextFont) override
    {
        // The same two strings serve as input and output. This works because ChooseSymbol writes
        // to them only after the dialog has closed; an earlier write would change its own initial
        // values.
        return g_symbolPicker.ChooseSymbol(parent, symbol, fontName, normalTextFont, symbol, fontName);
    }
};

} // namespace

void ShowShortcutEditor(wxWindow* parent, int selectCommand)
{
    wxShortcutManager* manager = wxShortcutManager::Get();
    if (!manager)
        return;
    tsProjectManager* projects = tsProjectManager::Get();
    auto* project = wxDynamicCast(projects ? projects->GetCurrentProject() : nullptr, qbProject);
    const bool readOnly = project && project->IsReadOnly();
    if (!RunShortcutEditorDialog(parent, manager, selectCommand, readOnly))
        return;
    // Without a project, or with a read-only one, the changes are still applied but no project
    // undo step is opened.
    if (!project || readOnly) {
        qbFrameHost::Get().ApplyShortcutChanges();
        return;
    }
    // The order matters: the flag is set before the helper receives the scope, and the helper is
    // built before the changes are applied and destroyed after them, when the function returns.
    // The whole change thus falls within its lifetime.
    qbProjectUndoScope scope;
    scope.SetFlag(qbPROJECT_CHANGE_SHORTCUTS);
    qbProjectUndoHelper undo(project, scope);
    qbFrameHost::Get().ApplyShortcutChanges();
}

void InstallEditorShortcutServices()
{
    qbEditorShortcutServices::Install(&g_editorShortcuts);
    qbSymbolPickerServices::Install(&g_symbolPicker);
    // Made on the heap with no pointer kept here, unlike the two static services; a second call
    // would make another one.
    wxRichTextAdvancedFindDialog::SetCustomizations(new qbRichTextAdvancedFindDialogCustomizations);
}
