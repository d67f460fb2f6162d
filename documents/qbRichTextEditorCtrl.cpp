/*
 * Extends the rich-text editing control with spell checking, navigation by Ctrl+click, painted
 * break lines and a larger context menu. A Ctrl+click waits until the control has finished with
 * the mouse, then checks the object under the pointer; a cross-reference opens its target
 * document, and the jump goes into the project's navigation history as a pair of locations. The
 * context menu is the base class's, with rows from the shared menu tables worked in at positions
 * looked up or counted at run time, so the order of the insertions matters.
 */
#include "documents/qbRichTextEditorCtrl.h"
#include "richtextutils/templates/wxRichTextImageField.h"

#include "documents/EditorMenuRows.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "project/ebNavMap.h"
#include "project/qbNavigationHistory.h"
#include "richtextutils/tsRichTextDocument.h"
#include "richtextutils/wxRichTextEnhancedDrawingHandler.h"
#include "richtextutils/wxRichTextLinkSpec.h"

wxIMPLEMENT_DYNAMIC_CLASS(qbRichTextEditorCtrl, tsRichTextEditorCtrl);

qbRichTextEditorCtrl::qbRichTextEditorCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                           const wxSize& size, long style)
    : tsRichTextEditorCtrl(parent, id, pos, size, style)
{
    // A bound handler runs ahead of the control's own event table, so this one has to skip the
    // event or the base would never see the button release.
    Bind(wxEVT_LEFT_UP, &qbRichTextEditorCtrl::OnLeftUpForNavigation, this);
    // The writer's text is checked as they type; small editors of dialogs are not.
    SetSpellingActive(true);
}

void qbRichTextEditorCtrl::DoLayoutBuffer(wxRichTextBuffer& buffer, wxDC& dc,
                                          wxRichTextDrawingContext& context, const wxRect& rect,
                                          const wxRect& parentRect, int flags)
{
    // Runs on every layout, ahead of the base call, so that the layout works with up-to-date
    // highlighting.
    UpdateTagHighlightingForLayout(this);
    tsRichTextEditorCtrl::DoLayoutBuffer(buffer, dc, context, rect, parentRect, flags);
}

namespace {

// Shared by all the submenu items, so a search by this id cannot tell one submenu from another.
const int kSubmenuId = 5105;

// The context menu's items: the main menu's rows without their keys, which are the main menu's, and
// a second copy here would answer them twice.
void AppendRows(wxMenu* menu, const qbEditorMenuRows::Table& table)
{
    // A row without a label stands for a separator.
    for (size_t i = 0; i < table.count; ++i) {
        const qbMenuRows::Row& row = table.rows[i];
        if (!row.label) {
            menu->AppendSeparator();
            continue;
        }
        // The whole label is translated first, key included, and then cut at the tab:
        // "Copy\tCtrl+C" becomes "Copy". A label without a tab stays whole.
        const wxString label = wxGetTranslation(row.label).BeforeFirst(wxT('\t'));
        menu->Append(row.id, label, wxGetTranslation(row.help),
                     (row.flags & qbMenuRows::Check) ? wxITEM_CHECK : wxITEM_NORMAL);
    }
}

wxMenu* Submenu(const qbEditorMenuRows::Table& table)
{
    // The caller must attach the menu to another one, which then owns and deletes it.
    auto* menu = new wxMenu;
    AppendRows(menu, table);
    return menu;
}

// The base menu's picture, symbol and URL items give way to the whole Insert submenu, where they stood.
// Beside the main Insert menu's items it offers the fonts to embed, after the table.
void ReplaceInsertItems(wxMenu* menu)
{
    // The position is read before anything is removed. Without item 7021 the menu is left as it
    // is.
    size_t position = 0;
    if (!menu->FindChildItem(7021, &position))
        return;
    for (int id : {7020, 7018, 7021}) {
        if (menu->FindChildItem(id))
            menu->Destroy(id);
    }
    auto* insert = new wxMenu;
    insert->Append(kSubmenuId, _("&Links"), Submenu(qbEditorMenuRows::InsertLinks()));
    insert->Append(kSubmenuId, _("&Symbols"), Submenu(qbEditorMenuRows::InsertSymbols()));
    insert->Append(kSubmenuId, _("&Fields"), Submenu(qbEditorMenuRows::InsertFields()));
    insert->Append(kSubmenuId, _("&Speech"), Submenu(qbEditorMenuRows::InsertSpeech()));
    insert->AppendSeparator();
    AppendRows(insert, qbEditorMenuRows::InsertObjects());
    // The fonts item goes right after item 7060, and is left out when the table has no such row.
    size_t table = 0;
    if (insert->FindChildItem(7060, &table))
        insert->Insert(table + 1, 4706, _("&Embedded Fonts..."),
                       _("Embeds a family of fonts into the project"));
    // Items 7020 and 7018 are taken to stand just before 7021: with the three at 5, 6 and 7,
    // position is 7 and the submenu goes in at 5. The test keeps the unsigned subtraction from
    // wrapping below zero.
    menu->Insert(position >= 2 ? position - 2 : 0, kSubmenuId, _("&Insert"), insert);
}

} // namespace

namespace {

tsRichTextDocumentContainerWindow* DocumentWindowOf(wxWindow* ctrl)
{
    // The search starts at the parent and climbs; null means that no document window encloses the
    // control.
    wxWindow* window = ctrl->GetParent();
    while (window && !wxDynamicCast(window, tsRichTextDocumentContainerWindow))
        window = window->GetParent();
    return static_cast<tsRichTextDocumentContainerWindow*>(window);
}

tsDocumentLocation LocationOf(tsDocument* document, wxRichTextCtrl* ctrl)
{
    tsDocumentLocation location;
    location.m_documentId = document->GetId();
    // -1 marks a location without an editing control.
    location.m_caretPosition = ctrl ? static_cast<int>(ctrl->GetCaretPosition()) : -1;
    location.m_documentTitle = document->GetTitle();
    return location;
}

} // namespace

// The control finishes the click (its mouse capture, the caret) before another document is shown.
void qbRichTextEditorCtrl::OnLeftUpForNavigation(wxMouseEvent& event)
{
    event.Skip();
    if (!event.ControlDown())
        return;
    const wxPoint point = event.GetPosition();
    // The point is copied because the event is gone when the deferred call runs.
    CallAfter([this, point] { OnObjectClicked(GetObjectAtPoint(point)); });
}

// True only when the target document was shown. Ctrl is read again from the live mouse state, so
// it must still be down when the deferred call arrives.
bool qbRichTextEditorCtrl::OnObjectClicked(wxRichTextObject* object)
{
    tsRichTextDocumentContainerWindow* window = DocumentWindowOf(this);
    tsRichTextDocument* document = window ? window->GetDocument() : nullptr;
    if (!object || !document || !document->GetProject() || !wxGetMouseState().ControlDown())
        return false;
    const wxRichTextProperties& properties = object->GetProperties();
    if (!properties.HasProperty(wxS("object-name")) ||
        properties.GetPropertyString(wxS("object-name")) != wxS("cross-ref"))
        return false;
    long id = 0;
    wxString bookmark;
    // Only what follows the first colon of the URL is parsed; without a colon that is an empty
    // string.
    if (!ParseDocumentLinkTarget(GetObjectURL(object).AfterFirst(wxT(':')), id, bookmark))
        return false;
    tsProject* project = document->GetProject();
    tsDocument* target = project->FindDocumentById(static_cast<int>(id));
    tsProjectManager* manager = tsProjectManager::Get();
    if (!target || !manager)
        return false;
    qbNavigationStep step;
    // Taken before the jump, since a link into this same document may move the caret.
    step.from = LocationOf(document, this);
    if (!manager->ShowDocumentInMainFrame(target, true))
        return false;
    wxRichTextCtrl* shown = nullptr;
    if (auto* view = wxDynamicCast(target->GetView(), tsRichTextDocumentView)) {
        shown = view->GetEditorCtrl();
        if (!bookmark.empty())
            if (tsRichTextDocumentContainerWindow* targetWindow = view->GetContainerWindow())
                targetWindow->GoToTarget(bookmark);
    }
    // Taken after the bookmark jump, so the step holds the caret's landing place. A target without
    // a rich-text view is still recorded, with caret -1.
    step.to = LocationOf(target, shown);
    if (qbNavigationHistory* history = qbNavigationHistory::Of(project))
        history->AddStep(step);
    return true;
}

void qbRichTextEditorCtrl::PaintBackground(wxDC& dc)
{
    // The base paints first; otherwise its background would cover the lines.
    tsRichTextEditorCtrl::PaintBackground(dc);
    PaintEditorBreakLines(this, dc);
}

bool qbRichTextEditorCtrl::IsCaptionableObject(const wxRichTextObject* object)
{
    return object && (wxDynamicCast(object, wxRichTextImage) || wxDynamicCast(object, wxRichTextImageField) ||
                      wxDynamicCast(object, wxRichTextTable));
}

// A text box the menu was opened in can be taken away, keeping its text: the item stands just before
// the property items. Table cells are boxes too, but not ones that can be taken away.
int qbRichTextEditorCtrl::PrepareContextMenu(wxMenu* menu, const wxPoint& pt, bool addPropertyCommands)
{
    // The result is used as the number of property items at the menu's end: with 12 items and 2 of
    // them properties, the new item goes in at 10.
    const int properties = tsRichTextEditorCtrl::PrepareContextMenu(menu, pt, addPropertyCommands);
    if (!menu)
        return properties;
    for (wxRichTextObject* object : GetContextMenuPropertiesInfo().m_objects) {
        // The exact class is compared because wxDynamicCast would accept cells and tables too,
        // both derived from the box class. Looking for the id first keeps nested objects from
        // adding the item twice.
        if (object && object->GetClassInfo() == wxCLASSINFO(wxRichTextBox) && !menu->FindChildItem(4635)) {
            const int count = static_cast<int>(menu->GetMenuItemCount());
            menu->Insert(static_cast<size_t>(wxMax(0, count - properties)), 4635, _("Remove Bo&x"));
        }
        // Pictures and tables are what captions are for.
        if (IsCaptionableObject(object) && !menu->FindChildItem(4636)) {
            // Counted afresh, as the box item may just have been added; the caption then follows
            // it.
            const int count = static_cast<int>(menu->GetMenuItemCount());
            menu->Insert(static_cast<size_t>(wxMax(0, count - properties)), 4636, _("Insert &Caption"));
        }
    }
    return properties;
}

void qbRichTextEditorCtrl::CustomizeContextMenu(wxMenu* menu)
{
    if (!menu)
        return;
    // Inserting at 10 needs at least ten items; with exactly ten the command lands at the end and
    // the separator after it.
    if (menu->GetMenuItemCount() >= 10) {
        menu->Insert(10, 7050, _("Clear &Direct Formatting"),
                     _("Clears paragraph and character direct formatting"));
        menu->InsertSeparator(11);
    }
    auto* font = new wxMenu;
    font->Append(7055, _("&Larger"));
    font->Append(7054, _("&Smaller"));
    font->Append(7057, _("&More..."));
    menu->AppendSeparator();
    menu->AppendSubMenu(font, _("O&verall Font"));
    menu->AppendSeparator();
    menu->Append(7058, _("Window &Appearance..."));

    size_t position = 0;
    if (menu->FindChildItem(ID_EDIT_STYLES, &position)) {
        menu->Insert(position + 1, kSubmenuId, _("&Text"), Submenu(qbEditorMenuRows::Text()));
        // With the caret in a table, its commands are at hand where the writer clicked.
        auto* cell = wxDynamicCast(GetFocusObject(), wxRichTextCell);
        // Position + 2 puts the table commands after the Text submenu just inserted.
        if (cell && wxDynamicCast(cell->GetParent(), wxRichTextTable))
            menu->Insert(position + 2, kSubmenuId, _("Ta&ble"), Submenu(qbEditorMenuRows::TableCommands()));
    }
    // Comes last because it removes items, which could shift the fixed position 10 used above.
    ReplaceInsertItems(menu);
}
