/*
 * Lists the insertable objects of a registry in a searchable panel and puts the chosen one into a
 * rich-text editor. A row map leads from list rows to registry items, and the search works on row
 * numbers taken from that map, so after a change to the registry the map has to be rebuilt and the
 * list refreshed before rows are used again. Menu commands, double-clicks and Enter end in one
 * insertion routine, which branches on the kind of item: field, menu command or tag. In dialog
 * mode the same panel inserts nothing: it closes its dialog with OK, and the chosen item is then
 * read from the dialog.
 */
#include "documents/qbObjectPalette.h"

#include "documents/EditorDisplayServices.h"

#include "framework/tsProjectManager.h"
#include "project/ProjectAppServices.h"
#include "project/qbEditorObjectRegistry.h"
#include "project/qbProject.h"
#include "richtextutils/templates/wxRichTextMultiPurposeFieldTemplate.h"
#include "richtextutils/TemplateHighlightDefinitions.h"
#include "richtextutils/templates/wxRichTextNoteTemplate.h"
#include "richtextutils/wxRichTextEditorObjectRegistry.h"
#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"
#include "richtextutils/wxRichTextHTMLTagDescription.h"
#include "richtextutils/wxRichTextObjectPropertiesPage.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "richtextutils/wxRichTextSymbolHighlightManager.h"
#include "richtextutils/wxRichTextTagPropertiesPage.h"
#include "ui/wxFixedSearchCtrl.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/utils.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

namespace {

// Counted in characters of the raw description, before escaping: a text of 1200 characters is
// shown as its first 1000 followed by three dots.
const size_t kDescriptionLimit = 1000;

// Works in one pass over the source, so the ampersand of an entity just written is not escaped
// again: "a<b & c" becomes "a&lt;b &amp; c". Quotation marks stay as they are, so the result suits
// element text but not attribute values.
wxString EscapeHTML(const wxString& text)
{
    wxString escaped;
    escaped.reserve(text.length());
    for (wxUniChar c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

// The plain average of the three channels in integer arithmetic: (79, 79, 80) gives 238 / 3 = 79
// and counts as dark, (80, 80, 80) gives 80 and does not.
bool IsDark(const wxColour& colour)
{
    return (colour.Red() + colour.Green() + colour.Blue()) / 3 < 80;
}

// Null in three cases the callers treat alike: no project manager, no current project, or a
// current project of another class, which the dynamic cast turns into null.
qbProject* CurrentProject()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
}

// The project is marked read-only by its own flag; no project leaves nothing to protect.
bool IsCurrentProjectReadOnly()
{
    qbProject* project = CurrentProject();
    return project && project->IsReadOnly();
}

void MarkCurrentProjectModified()
{
    if (qbProject* project = CurrentProject())
        project->SetModified(true);
}

// The tag description and template a tag item inserts with; false when either is missing.
bool FindTagAndTemplate(const wxString& tagName, wxRichTextHTMLTagDescription*& tag,
                        wxRichTextSpecialObjectTemplate*& objectTemplate)
{
    // The tag comes first because it names the template. Both outputs are assigned on every call,
    // so after a false result the tag may still be set while the template is null; only the return
    // value says that both can be used.
    wxRichTextHTMLTagDescriptionRegistry* tags = wxRichTextHTMLTagDescriptionRegistry::GetCurrent();
    wxRichTextSpecialObjectTemplates* templates = wxRichTextSpecialObjectTemplates::GetCurrent();
    tag = tags ? tags->FindTag(tagName) : nullptr;
    objectTemplate = tag && templates ? templates->FindTemplate(tag->GetTemplateName()) : nullptr;
    return tag && objectTemplate;
}

// The sheet whose styles the Object page offers: the project's "Default Style Sheet", else its first.
wxRichTextStyleSheet* ObjectStyleSheet()
{
    // Null without a current project and also for a project that has no style sheet at all.
    qbProject* project = CurrentProject();
    if (!project)
        return nullptr;
    if (wxRichTextStyleSheet* sheet = project->FindStyleSheet(wxS("Default Style Sheet")))
        return sheet;
    std::vector<wxRichTextStyleSheet*> sheets;
    project->GetStyleSheets(sheets);
    return sheets.empty() ? nullptr : sheets.front();
}

// Which rows of the Object page an item shows.
int TagPageFlags(const wxRichTextEditorObjectRegistryItem& item, bool hasHighlight)
{
    // The value is a sum: 10 for a custom item or 4 for another, plus 48 for a tag or else 16 for
    // a highlight. So a custom tag gives 10 + 48 = 58 and a built-in item with a highlight gives 4
    // + 16 = 20. The kind is tested first, so hasHighlight has no effect on a tag.
    const bool custom = item.IsCustomTag();
    if (item.GetKind() == wxRichTextEditorObjectRegistryItem::KindTag)
        return custom ? 58 : 52;
    if (hasHighlight)
        return custom ? 26 : 20;
    return custom ? 10 : 4;
}

// Opens the template's own editor on the object just written at the position, when it asks for that.
void EditAfterInsert(wxRichTextCtrl* editor, wxRichTextSpecialObjectTemplate* objectTemplate, long position)
{
    // The position counts within the container that has the focus, not within the whole buffer. If
    // the object found there was not made by this template, or the template does not want editing
    // for it, the inserted object simply stays as written.
    wxRichTextParagraphLayoutBox* container = editor->GetFocusObject();
    wxRichTextObject* object = container ? container->GetLeafObjectAtPosition(position) : nullptr;
    if (!object || !IsSpecialObject(object, objectTemplate->GetName()) ||
        !objectTemplate->EditOnInsert(object))
        return;
    // The properties are read back from the object in the text, so the editor opens on what was
    // really inserted, and the object's own range tells it what to update.
    wxRichTextSpecialObject special;
    special.ReadFromObject(object);
    special.InitFromTemplate(objectTemplate);
    objectTemplate->EditProperties(editor, special, object->GetRange(), object);
}

} // namespace

// ---------------------------------------------------------------------------------------------------

qbObjectPaletteListBox::qbObjectPaletteListBox(wxWindow* parent, wxWindowID id)
    : wxHtmlListBox(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_THEME)
{
    // Starts with no rows; they appear once a registry has been set and RefreshList has run.
    Bind(wxEVT_CHAR, &qbObjectPaletteListBox::OnChar, this);
    SetItemCount(0);
}

// Rebuilds the row map but leaves the row count and the display alone, so RefreshList has to
// follow, as the selection dialog does when it fills its list.
void qbObjectPaletteListBox::SetRegistry(wxRichTextEditorObjectRegistry* registry)
{
    m_registry = registry;
    RebuildDisplayOrder();
}

// Row n maps to registry index n, in the registry's own order. Run this after items are added,
// removed or sorted, and RefreshList after it: the search loops use the item of each row up to the
// row count without testing for null.
void qbObjectPaletteListBox::RebuildDisplayOrder()
{
    m_displayOrder.clear();
    if (!m_registry)
        return;
    for (size_t i = 0; i < m_registry->GetCount(); ++i)
        m_displayOrder.push_back(i);
}

// The count comes from the row map, so the map must be current. The full refresh is needed even
// when the count stays the same, because an edited description changes a row's text without
// changing the number of rows.
void qbObjectPaletteListBox::RefreshList()
{
    SetItemCount(m_registry ? m_displayOrder.size() : 0);
    RefreshAll();
}

// Accepts what GetSelection returns, so wxNOT_FOUND (-1) gives null like a row past the end. The
// second bound check covers a map older than the registry. The pointer leads to the registry's own
// item: changes through it are lasting, and code that may run a modal loop takes a copy first.
wxRichTextEditorObjectRegistryItem* qbObjectPaletteListBox::GetItem(int row) const
{
    if (!m_registry || row < 0 || static_cast<size_t>(row) >= m_displayOrder.size())
        return nullptr;
    const size_t index = m_displayOrder[static_cast<size_t>(row)];
    return index < m_registry->GetCount() ? m_registry->GetItem(index) : nullptr;
}

// Name and description are escaped, so markup characters in them appear as text instead of
// altering the row.
wxString qbObjectPaletteListBox::MakeItemHTML(const wxRichTextEditorObjectRegistryItem& item,
                                              bool darkBackground)
{
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    wxString html = "<html><head><meta charset=\"UTF-8\"></head><body leftmargin=5 topmargin=5 rightmargin=5 "
                    "bottommargin=5>";
    html << "<p><font color=\"" << text.GetAsString(wxC2S_HTML_SYNTAX) << "\">" << EscapeHTML(item.GetName());
    if (!item.GetDescription().empty()) {
        wxString description = item.GetDescription();
        // Cut before escaping; the other way round the cut could fall inside an entity such as
        // "&amp;" and leave a broken piece.
        if (description.length() > kDescriptionLimit)
            description = description.Left(kDescriptionLimit) + "...";
        // The description is set off from the name by a grey that keeps its contrast: the lighter
        // 160 on a dark list background, the darker 96 on a light one.
        const wxColour grey = darkBackground ? wxColour(160, 160, 160) : wxColour(96, 96, 96);
        html << "<br><font size=-1 color=\"" << grey.GetAsString(wxC2S_HTML_SYNTAX) << "\">"
             << EscapeHTML(description) << "</font>";
    }
    html << "</font></p></body></html>";
    return html;
}

// wxHtmlListBox asks for the markup row by row; a row without an item yields an empty string. The
// background is examined on each call, so rows built after a change of system colours use the
// matching grey.
wxString qbObjectPaletteListBox::OnGetItem(size_t n) const
{
    const wxRichTextEditorObjectRegistryItem* item = GetItem(static_cast<int>(n));
    if (!item)
        return wxString();
    return MakeItemHTML(*item, IsDark(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
}

// Typing in the list starts a search with the character typed.
void qbObjectPaletteListBox::OnChar(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    auto* panel = wxDynamicCast(GetParent(), qbObjectPalettePanel);
    // Control characters, codes from 128 up and keys pressed with a modifier go on to the list,
    // which needs them for moving the selection and the like. The same happens when the list's
    // parent is not the palette panel, since there is no search box to use then.
    if (!panel || code >= 128 || code == WXK_TAB || code < 32 || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    wxSearchCtrl* search = panel->GetSearchCtrl();
    search->SetFocus();
    // ChangeValue replaces the old search text without sending a text event, so OnSearchText does
    // not run and the search is started by hand below. The caret goes to the end so that the next
    // character typed is appended: "t", then "ta".
    search->ChangeValue(wxString(static_cast<wxChar>(code)));
    search->SetInsertionPointEnd();
    panel->GetListSearch().Search();
}

// ---------------------------------------------------------------------------------------------------

void qbObjectPaletteSearchHelper::FindMatches(wxWindow* target, const wxString& text)
{
    // Matches are row numbers written as text, in row order, which ShowMatch turns back into a
    // selection. Empty text or a target that is not the palette list clears the matches.
    auto* list = wxDynamicCast(target, qbObjectPaletteListBox);
    wxArrayString matches;
    if (!list || text.empty()) {
        SetMatches(matches, true);
        return;
    }
    // Names count by their beginning, without regard to case: "tab" finds "Table" but not
    // "Stable".
    const wxString lowered = text.Lower();
    for (int row = 0; row < list->GetRowCount(); ++row) {
        if (list->GetItem(row)->GetName().Lower().StartsWith(lowered))
            matches.Add(wxString::Format("%d", row));
    }
    // Descriptions are searched only when no name begins with the text, and there the text may
    // stand anywhere. A single name match therefore hides all the description matches.
    if (matches.IsEmpty()) {
        for (int row = 0; row < list->GetRowCount(); ++row) {
            if (list->GetItem(row)->GetDescription().Lower().Contains(lowered))
                matches.Add(wxString::Format("%d", row));
        }
    }
    SetMatches(matches, true);
}

// The row is checked against the present list because a match can be older than it: deleting a
// custom object shortens the list without running the search again.
void qbObjectPaletteSearchHelper::ShowMatch(wxWindow* target, const wxString& item)
{
    auto* list = wxDynamicCast(target, qbObjectPaletteListBox);
    long row = -1;
    if (!list || !item.ToLong(&row) || row < 0 || row >= list->GetRowCount())
        return;
    list->SetSelection(static_cast<int>(row));
}

// ---------------------------------------------------------------------------------------------------

qbObjectPalettePanel::qbObjectPalettePanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                           const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style | wxBORDER_NONE, "panel")
{
    wxBitmap left = wxArtProvider::GetBitmap(wxART_GO_BACK, wxART_BUTTON);
    wxBitmap right = wxArtProvider::GetBitmap(wxART_GO_FORWARD, wxART_BUTTON);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_list = new qbObjectPaletteListBox(this, ID_LIST);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, FromDIP(2));

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // wxTE_PROCESS_ENTER is what makes the control send the text-enter event that leads to
    // OnSearchEnter.
    m_search = new wxFixedSearchCtrl(this, ID_SEARCH, wxString(), wxDefaultPosition, wxDefaultSize,
                                     wxTE_PROCESS_ENTER, wxDefaultValidator, "searchCtrl");
    m_search->SetToolTip(_("Searches for an object."));
    row->Add(m_search, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(2));
    auto* previous = new wxBitmapButton(this, ID_PREVIOUS, left);
    previous->SetToolTip(_("Shows the previous search result."));
    row->Add(previous, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(2));
    auto* next = new wxBitmapButton(this, ID_NEXT, right);
    next->SetToolTip(_("Shows the next search result."));
    row->Add(next, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(2));
    SetSizer(sizer);

    // The search needs both ends: the list in which matches are shown and the control that holds
    // the text. The two button update handlers also test for the target before they enable
    // anything.
    m_listSearch.SetTarget(m_list);
    m_listSearch.SetSearchCtrl(m_search);
    // Key events do not travel from a child window to its parent as command events do. Where the
    // search control holds an inner text control, that child gets the keys, so the handler is
    // bound to both.
    m_search->Bind(wxEVT_KEY_DOWN, &qbObjectPalettePanel::OnSearchKey, this);
    if (wxTextCtrl* text = FindChildTextCtrl(m_search))
        text->Bind(wxEVT_KEY_DOWN, &qbObjectPalettePanel::OnSearchKey, this);
    SetHelpText(
        _("Shows you available objects to insert into your document. Double-click to insert an object, "
          "and right-click for more options."));
}

// useStart and useEnd matter for tags only; a field or a command item is carried out whole
// whatever they say. A null editor makes the call do nothing.
void qbObjectPalettePanel::InsertObject(wxRichTextCtrl* editor,
                                        const wxRichTextEditorObjectRegistryItem& item, bool useStart,
                                        bool useEnd)
{
    if (!editor)
        return;
    if (item.GetKind() == wxRichTextEditorObjectRegistryItem::KindField) {
        if (InsertMultiPurposeField(editor, _("New Field"), item.GetTagName()))
            editor->SetFocus();
        return;
    }
    // Such an item stands for a menu command. The event is sent as if the command had been chosen
    // from a menu, to the editor's parent or to the editor itself if it has none, with the editor
    // as event object. It is handled before this call returns.
    if (item.GetKind() != wxRichTextEditorObjectRegistryItem::KindTag) {
        editor->SetFocus();
        wxCommandEvent command(wxEVT_MENU, item.GetCommandId());
        command.SetEventObject(editor);
        wxWindow* parent = editor->GetParent();
        (parent ? parent : editor)->GetEventHandler()->ProcessEvent(command);
        return;
    }

    wxRichTextHTMLTagDescription* tag = nullptr;
    wxRichTextSpecialObjectTemplate* objectTemplate = nullptr;
    if (!FindTagAndTemplate(item.GetTagName(), tag, objectTemplate))
        return;
    // A tag without an end tag cannot take one: a request for the end alone inserts nothing, and a
    // request for both is reduced to the start.
    if (useEnd && !tag->HasEndTag()) {
        if (!useStart)
            return;
        useEnd = false;
    }
    // The author's name and initials are held by the note template class, not by the object, so
    // they are set anew before each tag insertion.
    qbProjectAppServices& services = qbProjectAppServices::Get();
    wxRichTextNoteTemplate::SetCurrentAuthor(services.GetGlobalUserName(), services.GetUserInitials());

    wxRichTextSpecialObject special(objectTemplate);
    // The item's stored properties are read first, so the four set below win over stored ones of
    // the same name. For a custom tag "Warning" built on "div", "Tag" and
    // "FieldObjectNameOverride" get "Warning" and "ActualTag" gets "div".
    special.ReadProperties(item.GetProperties());
    special.SetProperty("Style", item.GetStyleName());
    special.SetProperty("Tag", item.GetName());
    special.SetProperty("FieldObjectNameOverride", item.GetName());
    special.SetProperty("ActualTag", item.GetTagName());

    // Without a selection both ends are the insertion point, so start and end tag meet there. With
    // one, the end lies just after the last selected character: characters 5 to 8 give start 5 and
    // end 9.
    long start = editor->GetInsertionPoint();
    long end = start;
    if (editor->HasSelection()) {
        long from = 0;
        long to = 0;
        editor->GetSelection(&from, &to);
        start = from;
        end = to;
    }
    // A side that is not wanted is passed as -1: with the selection above, the start tag alone is
    // (5, -1) and the end tag alone (-1, 9).
    const wxRichTextRange range(useStart ? start : -1, useEnd ? end : -1);
    if (!objectTemplate->InsertIntoControl(editor, range, special))
        return;
    editor->SetFocus();
    // Only the object written at the start position is looked up, so inserting an end tag alone
    // opens no editor.
    if (useStart)
        EditAfterInsert(editor, objectTemplate, start);
}

// Inserts by tag key without using the panel's list. The standard objects are added to the
// project's registry only when the key is not found at first; a key still unknown after that
// inserts nothing.
void qbObjectPalettePanel::InsertObjectByKey(wxRichTextCtrl* editor, const wxString& key, qbProject* project)
{
    if (!editor || !project)
        return;
    qbEditorObjectRegistry& registry = qbEditorObjectRegistry::ForProject(*project);
    if (!registry.FindItemByTag(key))
        registry.AddStandardObjects();
    if (const wxRichTextEditorObjectRegistryItem* item = registry.FindItemByTag(key)) {
        // A copy: the tag's editor may run a modal loop in which the list changes.
        const wxRichTextEditorObjectRegistryItem chosen(*item);
        InsertObject(editor, chosen, true, true);
    }
}

// Answers without adding the standard objects, unlike InsertObjectByKey, so it also has to accept
// keys that are not in the registry yet: field templates, and tags that have a template and are
// not hidden. The hidden flag is not consulted for an item already listed.
bool qbObjectPalettePanel::CanInsertByKey(qbProject* project, const wxString& key)
{
    if (!project)
        return false;
    if (qbEditorObjectRegistry::ForProject(*project).FindItemByTag(key))
        return true;
    // A field kind is listed once the standard objects are; it can be inserted before that.
    wxRichTextSpecialObjectTemplates* templates = wxRichTextSpecialObjectTemplates::GetCurrent();
    if (templates && wxDynamicCast(templates->FindTemplate(key), wxRichTextMultiPurposeFieldTemplate))
        return true;
    wxRichTextHTMLTagDescription* tag = nullptr;
    wxRichTextSpecialObjectTemplate* objectTemplate = nullptr;
    return FindTagAndTemplate(key, tag, objectTemplate) && !tag->IsHidden();
}

// The common gate of the menu handlers: null without a registry, with a read-only editor or with
// nothing selected. A panel without an editor passes, so handlers that need one test m_editor
// themselves, while making or deleting a custom tag works without it.
wxRichTextEditorObjectRegistryItem* qbObjectPalettePanel::GetActionItem() const
{
    if (!m_list->GetRegistry() || (m_editor && !m_editor->IsEditable()))
        return nullptr;
    return m_list->GetItem(m_list->GetSelection());
}

void qbObjectPalettePanel::Activate()
{
    // Does what pressing OK would do: with an item selected, validation and transfer must both
    // succeed before the dialog closes. The transfer also records the choice for the next time the
    // dialog opens.
    if (m_dialogMode) {
        auto* dialog = wxDynamicCast(wxGetTopLevelParent(this), wxDialog);
        if (dialog && dialog->IsModal() && m_list->GetItem(m_list->GetSelection()) && dialog->Validate() &&
            dialog->TransferDataFromWindow())
            dialog->EndModal(wxID_OK);
        return;
    }
    if (!m_activationInserts || !m_list->GetRegistry() || (m_editor && !m_editor->IsEditable()))
        return;
    // A copy is passed because inserting can open an editor, and the registry may change while
    // that is open. A null editor is caught in InsertObject.
    if (const wxRichTextEditorObjectRegistryItem* item = m_list->GetItem(m_list->GetSelection()))
        InsertObject(m_editor, wxRichTextEditorObjectRegistryItem(*item), true, true);
}

// With no match or one, Enter acts on the selected row at once; with two or more it moves to the
// next match and starts over after the last, so a double-click is the way to take one of several.
void qbObjectPalettePanel::SearchEnter()
{
    if (m_listSearch.GetMatches().GetCount() < 2)
        Activate();
    else
        m_listSearch.NextWrapping();
}

void qbObjectPalettePanel::OnActivate(wxCommandEvent& WXUNUSED(event))
{
    if (!m_editor || m_editor->IsEditable())
        Activate();
}

void qbObjectPalettePanel::OnContextMenu(wxContextMenuEvent& event)
{
    // Skipping lets other handlers see the event too; the selection dialog asks for that when it
    // sets up its panel.
    if (!m_contextMenuAlone)
        event.Skip();
    if (m_editor && !m_editor->IsEditable())
        return;
    wxPoint position = event.GetPosition();
    // A menu opened from the keyboard has the default position and keeps the selection. After a
    // right-click the row under the pointer is selected first, so that the commands act on the row
    // the user pointed at.
    if (position != wxDefaultPosition) {
        const int row = m_list->VirtualHitTest(m_list->ScreenToClient(position).y);
        if (row != wxNOT_FOUND)
            m_list->SetSelection(row);
    }
    const wxRichTextEditorObjectRegistryItem* item = m_list->GetItem(m_list->GetSelection());
    wxMenu menu;
    // Without an item, or with a read-only project, only Help is offered. The separate start and
    // end commands exist for tags alone, and a tag gets either the delete or the make-custom
    // command, depending on whether it is custom already.
    if (!IsCurrentProjectReadOnly() && item) {
        menu.Append(ID_EDIT_OBJECT, _("&Edit Object..."));
        menu.AppendSeparator();
        menu.Append(ID_INSERT, _("&Insert"));
        if (item->GetKind() == wxRichTextEditorObjectRegistryItem::KindTag) {
            menu.AppendSeparator();
            menu.Append(ID_INSERT_START_TAG, _("Insert &Start Tag"));
            menu.Append(ID_INSERT_END_TAG, _("Insert E&nd Tag"));
            menu.AppendSeparator();
            if (item->IsCustomTag())
                menu.Append(ID_DELETE_CUSTOM_OBJECT, _("&Delete Custom Object..."));
            else
                menu.Append(ID_MAKE_CUSTOM_TAG, _("&Make Custom Tag..."));
        }
        menu.AppendSeparator();
    }
    menu.Append(wxID_HELP, _("&Help"));
    if (item) {
        // With an item the menu opens just under its row, which also gives a sensible place when
        // it was called from the keyboard; without one it opens at the pointer.
        const wxRect rect = m_list->GetItemRect(static_cast<size_t>(m_list->GetSelection()));
        if (!m_list->PopupMenu(&menu, rect.GetLeft() + 15, rect.GetBottom() + 1))
            event.Skip();
    } else if (!PopupMenu(&menu,
                          position == wxDefaultPosition ? wxDefaultPosition : ScreenToClient(position))) {
        event.Skip();
    }
}

void qbObjectPalettePanel::OnInsert(wxCommandEvent& event)
{
    const wxRichTextEditorObjectRegistryItem* item = GetActionItem();
    if (!item || !m_editor)
        return;
    // One handler serves three commands: plain insert writes both tags, the start command gives
    // (true, false) and the end command (false, true).
    const bool start = event.GetId() != ID_INSERT_END_TAG;
    const bool end = event.GetId() != ID_INSERT_START_TAG;
    InsertObject(m_editor, wxRichTextEditorObjectRegistryItem(*item), start, end);
}

void qbObjectPalettePanel::OnMakeCustomTag(wxCommandEvent& WXUNUSED(event))
{
    const wxRichTextEditorObjectRegistryItem* item = GetActionItem();
    wxRichTextEditorObjectRegistry* registry = m_list->GetRegistry();
    if (!item || !registry)
        return;
    wxString name = wxGetTextFromUser(_("New custom tag name:"), _("New Custom Tag"), wxString(), this);
    // Trimmed at both ends before the test, so a name of blanks counts as empty, just like a
    // cancelled prompt.
    name.Trim(true).Trim(false);
    if (name.empty())
        return;
    // Names must stay unique because items are found again by name, here for the selection and the
    // properties dialog, and later for deletion.
    if (registry->FindItem(name)) {
        wxMessageBox(_("Sorry, that name is taken. Please choose another."), _("New Custom Tag"),
                     wxOK | wxICON_INFORMATION, this);
        return;
    }
    // The new item is a copy whose tag name is the source's name: "Warning" made from "div" has
    // the name "Warning" and the tag name "div". Its looks start from the tag description's
    // attributes and are its own from then on.
    wxRichTextEditorObjectRegistryItem custom(*item);
    custom.SetTagName(item->GetName());
    custom.SetName(name);
    custom.SetCustomTag(true);
    if (wxRichTextHTMLTagDescriptionRegistry* tags = wxRichTextHTMLTagDescriptionRegistry::GetCurrent()) {
        if (const wxRichTextHTMLTagDescription* tag = tags->FindTag(item->GetName()))
            custom.SetAttributes(tag->GetAttributes());
    }
    registry->AddItem(custom);
    registry->SortItems();
    // Adding and sorting move the registry's indexes, so the map and the row count are renewed
    // before a row is selected.
    m_list->RebuildDisplayOrder();
    m_list->RefreshList();
    MarkCurrentProjectModified();
    // A registry index can be used as a row number only because the map keeps registry order; with
    // another order it would have to be translated.
    m_list->SetSelection(registry->FindItemIndex(name));
    // The properties dialog must work on the registry's own item, not on the local copy. The tag
    // is already added and the project marked by now, so cancelling that dialog keeps the new tag.
    if (wxRichTextEditorObjectRegistryItem* made = registry->FindItem(name))
        ShowObjectProperties(*made);
}

void qbObjectPalettePanel::OnEditObject(wxCommandEvent& WXUNUSED(event))
{
    wxRichTextEditorObjectRegistryItem* item = GetActionItem();
    if (item && m_editor)
        ShowObjectProperties(*item);
}

// Edits go where the looks are kept: into the item itself for a custom one, into the tag
// description for a built-in tag, into the highlight definition for the rest. Returns true when
// the user confirmed and the project can be changed, even if nothing was altered.
bool qbObjectPalettePanel::ShowObjectProperties(wxRichTextEditorObjectRegistryItem& item)
{
    const bool readOnly = IsCurrentProjectReadOnly();
    const bool custom = item.IsCustomTag();
    const bool isTag = item.GetKind() == wxRichTextEditorObjectRegistryItem::KindTag;
    // The page is given this copy, so a cancelled dialog leaves the registry item untouched; the
    // copy later serves to tell whether the looks changed.
    wxRichTextEditorObjectRegistryItem working(item);

    wxRichTextHTMLTagDescriptionRegistry* tags = wxRichTextHTMLTagDescriptionRegistry::GetCurrent();
    // A custom tag is looked up by the element it is built on, others by their own name: the
    // custom "Warning" on "div" finds "div".
    wxRichTextHTMLTagDescription* tag = tags ? tags->FindTag(isTag && custom ? item.GetTagName() : item.GetName())
                                             : nullptr;
    // A custom tag's attributes, as the rows its element allows.
    wxRichTextHTMLPropertyData data;
    if (custom) {
        if (tag)
            data.SetGroupPatterns(tag->GetPropertyGroups());
        data.FillFromProperties(item.GetProperties(), wxRichTextHTMLPropertyData::AllKinds);
    }

    wxRichTextSymbolHighlightManager* highlights = wxRichTextSymbolHighlightManager::GetCurrent();
    const int highlightIndex =
        highlights && !custom && !isTag ? highlights->FindIndexByName(item.GetName()) : wxNOT_FOUND;
    wxRichTextSymbolHighlightDefinition* highlight =
        highlightIndex == wxNOT_FOUND ? nullptr : highlights->GetDefinition(static_cast<size_t>(highlightIndex));
    // A built-in item does not carry the looks in force, so they are fetched from the highlight or
    // the tag description. A custom item keeps the attributes already copied with it.
    if (highlight)
        working.SetAttributes(highlight->GetAttributes());
    else if (isTag && !custom && tag) {
        working.SetAttributes(tag->GetAttributes());
        working.SetDisplayMode(tag->GetDisplayMode());
    }

    long pages = wxRichTextEnhancedFormattingDialogFactory::TagPropertiesPageId;
    if (custom)
        pages |= wxRichTextEnhancedFormattingDialogFactory::ObjectPropertiesPageId;
    // A class-wide setting, made before the dialog builds its pages.
    wxRichTextObjectPropertiesPage::SetBoldHeading(true);
    wxRichTextFormattingDialog dialog(pages, wxGetTopLevelParent(this), _("Object Properties"));
    auto* tagPage = FindFormattingDialogPage<wxRichTextTagPropertiesPage>(dialog);
    auto* propertiesPage = FindFormattingDialogPage<wxRichTextObjectPropertiesPage>(dialog);
    if (tagPage) {
        tagPage->SetItem(working);
        tagPage->SetReadOnly(readOnly);
        tagPage->SetStyleSheet(ObjectStyleSheet());
        tagPage->SetPageFlags(TagPageFlags(item, highlight != nullptr));
    }
    // This page is asked for only with custom items, so the pointer can be null for the others.
    if (propertiesPage) {
        propertiesPage->GetPropertyData() = data;
        propertiesPage->SetObjectProperties(item.GetProperties());
        propertiesPage->SetReadOnly(readOnly);
    }
    // With a read-only project the dialog still opens for viewing, but its result is dropped even
    // after OK.
    if (dialog.ShowModal() != wxID_OK || !tagPage || readOnly)
        return false;

    const wxRichTextEditorObjectRegistryItem& edited = tagPage->GetItem();
    // Compared with the looks the dialog started from, not with those in the registry item, which
    // can differ for built-in items.
    const bool looksChanged = !(edited.GetAttributes() == working.GetAttributes()) ||
                              edited.GetDisplayMode() != working.GetDisplayMode();
    // Everything editable is written into the registry item and the project is marked, whether or
    // not a value differs. The list is refreshed because the description is part of the row.
    if (custom) {
        if (propertiesPage)
            propertiesPage->GetPropertyData().ApplyToProperties(item.GetProperties());
        item.SetStyleName(edited.GetStyleName());
        item.SetDescription(edited.GetDescription());
        item.SetAttributes(edited.GetAttributes());
        item.SetDisplayMode(edited.GetDisplayMode());
        MarkCurrentProjectModified();
        m_list->RefreshList();
    } else if (isTag && tag) {
        // For a built-in tag only attributes and display mode are stored, and the tag registry is
        // marked as modified instead of the project.
        if (looksChanged) {
            tag->SetAttributes(edited.GetAttributes());
            tag->SetDisplayMode(edited.GetDisplayMode());
            tags->SetModified(true);
        }
    } else if (highlight && looksChanged) {
        highlight->GetAttributes() = edited.GetAttributes();
        highlights->SetModified(true);
        // The templates take their looks from the definitions, so the new attributes are applied
        // to them before the editors are redrawn below.
        ApplyHighlightDefinitions(highlights, wxRichTextSpecialObjectTemplates::GetCurrent());
    }
    if (looksChanged)
        qbRedrawAllEditors();
    return true;
}

// Removes the item from the palette only; no document text is touched here.
void qbObjectPalettePanel::OnDeleteCustomObject(wxCommandEvent& WXUNUSED(event))
{
    const wxRichTextEditorObjectRegistryItem* item = GetActionItem();
    wxRichTextEditorObjectRegistry* registry = m_list->GetRegistry();
    if (!item || !registry || !item->IsCustomTag())
        return;
    if (wxMessageBox(_("Really delete this custom tag object?"), _("Delete Custom Tag"),
                     wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    // The index is looked up by name after the question has been answered, and an item no longer
    // found is passed over.
    const int index = registry->FindItemIndex(item->GetName());
    if (index >= 0)
        registry->RemoveItem(static_cast<size_t>(index));
    m_list->RebuildDisplayOrder();
    m_list->RefreshList();
    MarkCurrentProjectModified();
}

void qbObjectPalettePanel::OnSearchText(wxCommandEvent& WXUNUSED(event))
{
    if (m_list->GetRegistry())
        m_listSearch.Search();
}

void qbObjectPalettePanel::OnSearchEnter(wxCommandEvent& WXUNUSED(event))
{
    SearchEnter();
}

void qbObjectPalettePanel::OnSearchKey(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    // The event is not skipped, so the key goes no further; otherwise the text-enter event could
    // run SearchEnter a second time and step over a match.
    if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
        SearchEnter();
        return;
    }
    if (code != WXK_UP && code != WXK_DOWN) {
        event.Skip();
        return;
    }
    const int count = m_list->GetRowCount();
    if (count > 0) {
        int row = m_list->GetSelection();
        // With nothing selected, either arrow picks row 0. At the ends the selection stays put:
        // with five rows, Down on row 4 leaves it at 4. The focus then moves to the list, so
        // further arrow keys work there.
        if (row == wxNOT_FOUND)
            row = 0;
        else if (code == WXK_UP && row > 0)
            --row;
        else if (code == WXK_DOWN && row + 1 < count)
            ++row;
        m_list->SetSelection(row);
    }
    m_list->SetFocus();
}

void qbObjectPalettePanel::OnPrevious(wxCommandEvent& WXUNUSED(event))
{
    m_listSearch.Previous();
}

void qbObjectPalettePanel::OnNext(wxCommandEvent& WXUNUSED(event))
{
    m_listSearch.Next();
}

// The buttons stop at the ends, while Enter wraps round. With three matches, the first (0) enables
// only Next, the second both, and the last only Previous; a current index below 0 disables both.
void qbObjectPalettePanel::OnUpdatePrevious(wxUpdateUIEvent& event)
{
    event.Enable(m_listSearch.GetTarget() && m_listSearch.GetCurrent() > 0);
}

void qbObjectPalettePanel::OnUpdateNext(wxUpdateUIEvent& event)
{
    event.Enable(m_listSearch.GetTarget() && m_listSearch.GetCurrent() >= 0 && !m_listSearch.IsAtLast());
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbObjectPalettePanel, wxPanel)
    EVT_LISTBOX_DCLICK(qbObjectPalettePanel::ID_LIST, qbObjectPalettePanel::OnActivate)
    EVT_CONTEXT_MENU(qbObjectPalettePanel::OnContextMenu)
    EVT_MENU(qbObjectPalettePanel::ID_EDIT_OBJECT, qbObjectPalettePanel::OnEditObject)
    EVT_MENU(qbObjectPalettePanel::ID_DELETE_CUSTOM_OBJECT, qbObjectPalettePanel::OnDeleteCustomObject)
    EVT_MENU(qbObjectPalettePanel::ID_INSERT, qbObjectPalettePanel::OnInsert)
    EVT_MENU(qbObjectPalettePanel::ID_INSERT_START_TAG, qbObjectPalettePanel::OnInsert)
    EVT_MENU(qbObjectPalettePanel::ID_INSERT_END_TAG, qbObjectPalettePanel::OnInsert)
    EVT_MENU(qbObjectPalettePanel::ID_MAKE_CUSTOM_TAG, qbObjectPalettePanel::OnMakeCustomTag)
    EVT_TEXT(qbObjectPalettePanel::ID_SEARCH, qbObjectPalettePanel::OnSearchText)
    EVT_TEXT_ENTER(qbObjectPalettePanel::ID_SEARCH, qbObjectPalettePanel::OnSearchEnter)
    EVT_BUTTON(qbObjectPalettePanel::ID_PREVIOUS, qbObjectPalettePanel::OnPrevious)
    EVT_BUTTON(qbObjectPalettePanel::ID_NEXT, qbObjectPalettePanel::OnNext)
    EVT_UPDATE_UI(qbObjectPalettePanel::ID_PREVIOUS, qbObjectPalettePanel::OnUpdatePrevious)
    EVT_UPDATE_UI(qbObjectPalettePanel::ID_NEXT, qbObjectPalettePanel::OnUpdateNext)
wxEND_EVENT_TABLE()
    // clang-format on

    // ---------------------------------------------------------------------------------------------------

    wxIMPLEMENT_DYNAMIC_CLASS(qbRichTextObjectSelectionDialog, wxDialog);

qbRichTextObjectSelectionDialog::qbRichTextObjectSelectionDialog(wxWindow* parent, wxWindowID id,
                                                                 const wxString& caption, const wxPoint& pos,
                                                                 const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool qbRichTextObjectSelectionDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                             const wxPoint& pos, const wxSize& size, long style)
{
    // Set before the window is created, because the context-help style is looked at during
    // creation. Blocking events keeps the panel's command events from passing through the dialog
    // to its parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog"))
        return false;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_STATIC, _("&Objects:")), 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(5));
    m_panel = new qbObjectPalettePanel(this, wxID_ANY);
    // In dialog mode a double-click or Enter confirms the dialog, and inserting is left to whoever
    // opened it. Context menu events are passed on as well.
    m_panel->SetContextMenuHandledAlone(false);
    m_panel->SetDialogMode(true);
    sizer->Add(m_panel, 1, wxEXPAND | wxALL, FromDIP(5));

    auto* buttons = new wxStdDialogButtonSizer;
    // Carries wxID_OK, so the dialog's standard handling validates, transfers the choice and
    // closes; a double-click in the list takes the same steps through Activate.
    auto* insert = new wxButton(this, wxID_OK, _("&Insert"));
    insert->SetHelpText(_("Confirms your selection."));
    insert->SetDefault();
    buttons->AddButton(insert);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    cancel->SetHelpText(_("Cancels the operation."));
    buttons->AddButton(cancel);
    auto* help = new wxButton(this, wxID_HELP, _("&Help"));
    help->SetHelpText(_("Shows help on this dialog."));
    // The program's help has no page for this dialog yet.
    help->Enable(false);
    buttons->AddButton(help);
    // Arranges the buttons in the platform's usual order, so it has to come after the last of them
    // has been added.
    buttons->Realize();
    sizer->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(5));
    SetSizer(sizer);
    SetSize(size);
    Centre(wxBOTH);
    return true;
}

// One name shared by all instances of the dialog and kept only while the program runs. An empty
// name means nothing has been chosen yet.
wxString& qbRichTextObjectSelectionDialog::LastChosenName()
{
    static wxString name;
    return name;
}

// wxWidgets calls this when the dialog is initialised for showing, so the registry has to be set
// before that. The first time, row 0 is selected; later the row of the last chosen name, and if
// that name is gone no row is selected here.
bool qbRichTextObjectSelectionDialog::TransferDataToWindow()
{
    qbObjectPaletteListBox* list = m_panel->GetList();
    list->SetRegistry(m_registry);
    list->RefreshList();
    const wxString& last = LastChosenName();
    if (last.empty()) {
        if (list->GetRowCount() > 0)
            list->SetSelection(0);
    } else if (m_registry) {
        for (int row = 0; row < list->GetRowCount(); ++row) {
            if (list->GetItem(row)->GetName() == last) {
                list->SetSelection(row);
                break;
            }
        }
    }
    list->SetFocus();
    return wxDialog::TransferDataToWindow();
}

// Runs when the user confirms, so a cancelled dialog leaves the remembered name as it was. Having
// nothing selected is no error: the name just stays.
bool qbRichTextObjectSelectionDialog::TransferDataFromWindow()
{
    if (const wxRichTextEditorObjectRegistryItem* item = GetSelection())
        LastChosenName() = item->GetName();
    return wxDialog::TransferDataFromWindow();
}

// Null before Create has made the panel, or with nothing selected. The pointer leads into the
// registry, so copy the item if the registry may change while it is in use.
wxRichTextEditorObjectRegistryItem* qbRichTextObjectSelectionDialog::GetSelection() const
{
    if (!m_panel)
        return nullptr;
    qbObjectPaletteListBox* list = m_panel->GetList();
    return list->GetItem(list->GetSelection());
}
