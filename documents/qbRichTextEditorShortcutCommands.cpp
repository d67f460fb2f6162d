// The editor window's favourites and the writer's own keyboard shortcuts: symbols typed in their
// font, the project's style and object shortcuts.
#include "documents/EditorShortcutServices.h"
#include "documents/qbObjectPalette.h"
#include "documents/qbRichTextEditorContainerWindow.h"

#include "framework/tsProjectManager.h"
#include "project/qbEditorObjectRegistry.h"
#include "project/qbProject.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextstyles.h>

namespace {

// Favourites are shown as a pop-up menu here, and shortcut commands are turned into typed symbols,
// applied styles or inserted objects. A chosen favourite arrives in OnShortcutCommand under a
// temporary reserved id, which m_favouriteMenuIds maps back to the real command. User shortcuts
// have negative ids, and the project's own are looked up before the application's. The reserved
// ids have to live until the pop-up has returned and are then given back to wxWidgets, at the
// latest by the destructor.
const int ID_EDIT_FAVOURITES = 1278;

wxWindow* TopOf(wxWindow* window)
{
    wxWindow* top = wxGetTopLevelParent(window);
    return top ? top : window;
}

// The style of the shortcut's category in the sheet; the kind is known from the category's start.
wxRichTextStyleDefinition* FindShortcutStyle(wxRichTextStyleSheet* sheet, const wxString& category,
                                             const wxString& name, bool& isStyleShortcut)
{
    // The flag is raised first and lowered only when no category matches. The caller can thus tell
    // a style that is missing from the sheet (null and true) from a shortcut that isn't for a
    // style (null and false).
    isStyleShortcut = true;
    if (category.StartsWith(wxS("Styles/Paragraph Styles")))
        return sheet ? sheet->FindParagraphStyle(name) : nullptr;
    if (category.StartsWith(wxS("Styles/Character Styles")))
        return sheet ? sheet->FindCharacterStyle(name) : nullptr;
    if (category.StartsWith(wxS("Styles/List Styles")))
        return sheet ? sheet->FindListStyle(name) : nullptr;
    if (category.StartsWith(wxS("Styles/Box Styles")))
        return sheet ? sheet->FindBoxStyle(name) : nullptr;
    isStyleShortcut = false;
    return nullptr;
}

} // namespace

// An id of 65436 comes back as -100, while 1278 stays as it is. Ordinary command ids passed
// through here must not exceed 62000, or they would turn negative.
int qbRichTextEditorContainerWindow::ShortcutCommandId(int menuId)
{
    // Menus that keep their ids in 16 bits give the negative ids of user shortcuts back unsigned.
    return menuId > 62000 ? menuId - 65536 : menuId;
}

bool qbRichTextEditorContainerWindow::MakeFavouritesMenu(wxMenu* menu)
{
    // The ids of the previous menu are released before the list is filled again, as their
    // reservations could not be found once the list is overwritten.
    ForgetFavouriteMenuIds();
    // False means that there are no favourites, and OnFavourites then offers the shortcuts editor
    // instead of a menu.
    if (!qbEditorShortcutServices::Get().FillFavouritesMenu(menu, m_favouriteMenuIds))
        return false;
    menu->AppendSeparator();
    menu->Append(ID_EDIT_FAVOURITES, _("&Edit Favourites..."));
    return true;
}

void qbRichTextEditorContainerWindow::OnFavourites(wxCommandEvent& WXUNUSED(event))
{
    wxMenu menu;
    if (MakeFavouritesMenu(&menu)) {
        // The chosen item's command is handled before the pop-up returns.
        PopupMenu(&menu);
        ForgetFavouriteMenuIds();
        return;
    }
    const wxString message =
        _("No favourites have been defined.\n\nEdit shortcuts and check 'Favourite' for each important command "
          "or style.\n\nEdit shortcuts now?");
    if (tsProjectManager::Prompt(message, _("Favourites"), wxYES_NO | wxICON_QUESTION, TopOf(this)) == wxYES)
        qbEditorShortcutServices::Get().ShowShortcutsEditor(this, 0);
}

// The favourites are offered in a read-only window too: most of them only look or move.
void qbRichTextEditorContainerWindow::OnUpdateFavourites(wxUpdateUIEvent& event)
{
    event.Enable(true);
}

void qbRichTextEditorContainerWindow::OnEditFavourites(wxCommandEvent& WXUNUSED(event))
{
    qbEditorShortcutServices::Get().ShowShortcutsEditor(this, 0);
}

void qbRichTextEditorContainerWindow::OnCustomiseShortcuts(wxCommandEvent& WXUNUSED(event))
{
    qbEditorShortcutServices::Get().ShowCustomiseShortcuts(this);
}

// The reservations are global to the application and not tied to this window, so they must be
// handed back when it goes.
qbRichTextEditorContainerWindow::~qbRichTextEditorContainerWindow()
{
    ForgetFavouriteMenuIds();
}

void qbRichTextEditorContainerWindow::ForgetFavouriteMenuIds()
{
    // The first of each pair is the reserved menu id and the second the command it stands for, so
    // only the first is released.
    for (const auto& ids : m_favouriteMenuIds)
        wxWindow::UnreserveControlId(ids.first);
    m_favouriteMenuIds.clear();
}

int qbRichTextEditorContainerWindow::FavouriteCommandId(int menuId) const
{
    for (const auto& [reserved, commandId] : m_favouriteMenuIds) {
        if (reserved == menuId)
            return commandId;
    }
    // An id that isn't in the list is returned unchanged, which lets commands from other menus and
    // from the keyboard take the same path.
    return menuId;
}

void qbRichTextEditorContainerWindow::OnShortcutCommand(wxCommandEvent& event)
{
    // The favourite's id is mapped first, because the command behind it may itself need the 16-bit
    // correction.
    const int id = ShortcutCommandId(FavouriteCommandId(event.GetId()));
    // Only negative ids can be user shortcuts. For others the project stays null, and the event is
    // skipped so that its usual handler gets it.
    tsProject* project = id < 0 ? GetProject() : nullptr;
    if (!project) {
        event.Skip();
        return;
    }
    qbEditorShortcutServices& services = qbEditorShortcutServices::Get();
    qbUserShortcut shortcut;
    // The project is asked first, so its shortcut wins when the application has one with the same
    // id.
    const bool fromProject = services.FindProjectShortcut(project, id, shortcut);
    // Negative ids are also the toolkit's own for items made without one: only a command that is
    // the writer's shortcut stops here, so that such commands still reach their handlers.
    if (!fromProject && !services.FindApplicationShortcut(id, shortcut)) {
        event.Skip();
        return;
    }
    // The id is known to be a shortcut by now, so in a read-only window the command ends here
    // without being passed on.
    if (!IsEditingEnabled() || !GetRichTextCtrl())
        return;
    if (fromProject)
        RunProjectShortcut(shortcut);
    else if (shortcut.type == wxS("symbol"))
        TypeSymbolShortcut(shortcut);
}

bool qbRichTextEditorContainerWindow::TypeSymbolShortcut(const qbUserShortcut& shortcut)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!ctrl || shortcut.text.empty())
        return false;
    // Deleting the selection, writing the symbol and setting its font form one undo step.
    ctrl->BeginBatchUndo(_("Insert Text"));
    ctrl->DeleteSelectedContent();
    // Taken after the selection went: the symbol is written where the selection began.
    const long position = ctrl->GetInsertionPoint();
    ctrl->WriteText(shortcut.text);
    if (!shortcut.fontName.empty()) {
        wxRichTextAttr current;
        current.SetFlags(wxTEXT_ATTR_FONT);
        ctrl->GetStyle(position, current);
        // The face is applied only where it differs, so a symbol typed into text of the same font
        // gets no direct formatting.
        if (current.GetFontFaceName() != shortcut.fontName) {
            wxRichTextAttr face;
            face.SetFontFaceName(shortcut.fontName);
            // The end is exclusive: two characters written at position 10 give the range 10 to 12.
            ApplyStyleToRange(wxRichTextRange(position, position + long(shortcut.text.length())), face, false,
                              false);
        }
    }
    ctrl->EndBatchUndo();
    return true;
}

bool qbRichTextEditorContainerWindow::RunProjectShortcut(const qbUserShortcut& shortcut)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!ctrl)
        return false;
    wxRichTextStyleSheet* sheet = ctrl->GetStyleSheet() ? ctrl->GetStyleSheet() : ctrl->GetBuffer().GetStyleSheet();
    bool isStyleShortcut = false;
    wxRichTextStyleDefinition* style = FindShortcutStyle(sheet, shortcut.category, shortcut.name, isStyleShortcut);
    if (isStyleShortcut) {
        // The project's shortcut can name a style that this document's sheet lacks. The writer is
        // told which one, and the text is left alone.
        if (!style) {
            tsProjectManager::Prompt(wxString::Format(_("Sorry, %s was not in the current style sheet."),
                                                      shortcut.name),
                                     _("Style Shortcut"), wxOK | wxICON_INFORMATION, TopOf(this));
            return false;
        }
        return ctrl->ApplyStyle(style);
    }
    auto* project = wxDynamicCast(GetProject(), qbProject);
    if (shortcut.category != wxS("Objects") || !project)
        return false;
    qbEditorObjectRegistry& registry = qbEditorObjectRegistry::ForProject(*project);
    // The standard objects must be in the registry before the lookup, or a shortcut to one of them
    // might not be found.
    registry.AddStandardObjects();
    const wxRichTextEditorObjectRegistryItem* item = registry.FindItem(shortcut.name);
    if (!item)
        return false;
    qbObjectPalettePanel::InsertObject(ctrl, *item, true, true);
    return true;
}
