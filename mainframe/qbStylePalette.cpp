/*
 * Runs the styles palette's list: it shows paragraph, character, list and box styles, narrows them
 * to those in use, and carries out the commands of its menu. The palette's view leads to the
 * document and that to the project, while a radio-button dialog sets the saved display options.
 * Edits go to the project's style sheet, under an undo helper that is destroyed before the change
 * is passed on; OnStyleSheetChanged then updates the documents and refreshes the separate sheet
 * the list displays. Refills can be put off and are then done in idle time once the list is
 * visible.
 */
#include "mainframe/qbStylePalette.h"

#include "documents/StyleDefinitionCommands.h"
#include "foundation/HelpTip.h"
#include "foundation/SystemColours.h"
#include "framework/tsProjectManager.h"
#include "mainframe/FrameHost.h"
#include "mainframe/qbAdvancedFindDialog.h"
#include "mainframe/qbEditorPalette.h"
#include "mainframe/qbMainFrame.h"
#include "mainframe/qbReplaceStyleDialog.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoHelper.h"
#include "project/qbProjectUndoScope.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/tsRichTextDocument.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "richtextutils/tsRichTextProject.h"
#include "richtextutils/wxRichTextAdvancedFindDialogHelper.h"
#include "richtextutils/wxRichTextAdvancedFindPresetDialog.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "richtextutils/wxShortcuts.h"
#include "tools/wxShortcutManager.h"
#include "ui/wxCustomisableToolBar.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/cshelp.h>
#include <wx/menu.h>
#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/statline.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <ctime>
#include <functional>
#include <memory>
#include <set>
#include <string_view>

namespace {

// Load and Save share these keys, so a renamed key would make the writer's earlier choice
// unreadable and bring back the default.
const wxChar* const ModeKey = wxT("FormattingPalette/StyleMode");
const wxChar* const FavouritesKey = wxT("FormattingPalette/ShowFavourites");
const wxChar* const ShortcutsKey = wxT("FormattingPalette/ShowShortcuts");

// Gives null when there is no project manager; callers then skip loading or saving and carry on
// with the options they hold.
wxConfigBase* ManagerConfig()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetConfig() : nullptr;
}

// Whole seconds are enough here, since the value is used just to time the deferred refresh.
long NowSeconds()
{
    return static_cast<long>(std::time(nullptr));
}

// The order must match ListTypes and the name arrays in AddUsedStyleKeys, because one index runs
// through them together: index 2 means a list style, letter L. The letter ends each list key,
// which keeps a paragraph style and a character style of the same name apart.
const wxChar* const KindLetters[] = {wxT("P"), wxT("C"), wxT("L"), wxT("B")};

// The list's kinds, in the order the list fills them, against the kind choice's types.
const int ListTypes[] = {wxRichTextStyleListBoxEnh::TypeParagraph, wxRichTextStyleListBoxEnh::TypeCharacter,
                         wxRichTextStyleListBoxEnh::TypeList, wxRichTextStyleListBoxEnh::TypeBox};

// The comparison is case-sensitive, so "Quote" and "quote" both stay. The first occurrence keeps
// its place, which leaves the order of collection unchanged.
void AddUnique(wxArrayString& keys, const wxString& key)
{
    if (keys.Index(key, true) == wxNOT_FOUND)
        keys.Add(key);
}

} // namespace

// A key that is absent leaves its member as it was, so a fresh configuration keeps the defaults.
// The mode is taken over without a range check; the dialog does its own before using it as an
// index.
bool qbStylePaletteOptions::Load(wxConfigBase& config)
{
    long mode = 0;
    if (config.Read(ModeKey, &mode))
        m_styleMode = static_cast<int>(mode);
    bool value = false;
    if (config.Read(FavouritesKey, &value))
        m_showFavourites = value;
    if (config.Read(ShortcutsKey, &value))
        m_showShortcuts = value;
    return true;
}

// Writes the three values under the keys Load reads. The mode goes out as a long, the type Load
// reads it back as.
bool qbStylePaletteOptions::Save(wxConfigBase& config) const
{
    config.Write(ModeKey, static_cast<long>(m_styleMode));
    config.Write(FavouritesKey, m_showFavourites);
    config.Write(ShortcutsKey, m_showShortcuts);
    return true;
}

wxIMPLEMENT_DYNAMIC_CLASS(qbStylePaletteOptionsDialog, wxDialog);

qbStylePaletteOptionsDialog::qbStylePaletteOptionsDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                                         const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, title, pos, size, style);
}

bool qbStylePaletteOptionsDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& pos, const wxSize& size, long style)
{
    // The extra styles are set before the window is created. Validation and data transfer then
    // reach nested child windows, and command events stop at the dialog instead of travelling on
    // to its parent.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, pos, size, style, wxT("dialog")))
        return false;
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, _("Choose which styles will be shown.")), 0, wxALL, border);
    auto* modes = new wxBoxSizer(wxVERTICAL);
    const wxString labels[] = {_("All styles"), _("Styles used in this document"), _("Styles used in this project")};
    // The index of a button is the style mode it stands for, so the labels must stay in the order
    // of the mode values. The first button opens the radio group and the next two join it, which
    // makes them exclude one another.
    for (int mode = 0; mode < 3; ++mode) {
        m_modes[mode] = new wxRadioButton(this, wxID_ANY, labels[mode], wxDefaultPosition, wxDefaultSize,
                                          mode == 0 ? wxRB_GROUP : 0);
        modes->Add(m_modes[mode], 0, wxALL, border);
    }
    m_modes[0]->SetValue(true);
    sizer->Add(modes, 0, wxALIGN_CENTER_HORIZONTAL);
    const wxSize gap = ConvertDialogToPixels(wxSize(5, 5));
    sizer->Add(gap.x, gap.y);
    m_favourites = new wxCheckBox(this, wxID_ANY, _("Also show favourite styles"));
    m_favourites->SetHelpText(
        _("With the styles in use listed, also list the styles you marked as favourites in the shortcuts."));
    sizer->Add(m_favourites, 0, wxALL, border);
    m_shortcuts = new wxCheckBox(this, wxID_ANY, _("Show keyboard shortcuts"));
    m_shortcuts->SetHelpText(_("Shows each style's keyboard shortcut after its name."));
    sizer->Add(m_shortcuts, 0, wxALL, border);
    sizer->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, border);
    auto* buttons = new wxStdDialogButtonSizerEx;
    buttons->AddButton(new wxButton(this, wxID_OK));
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->Realize();
    sizer->Add(buttons, 0, wxEXPAND | wxALL, border);
    SetSizer(sizer);
    // Fits the dialog to its contents and makes that its smallest size, so it has to follow the
    // adding of the controls.
    sizer->SetSizeHints(this);
    m_favourites->Bind(wxEVT_UPDATE_UI, &qbStylePaletteOptionsDialog::OnUpdateFavourites, this);
    Centre(wxBOTH);
    return true;
}

// wxWidgets calls this as the dialog is initialised, which is why SetOptions has to come before
// ShowModal.
bool qbStylePaletteOptionsDialog::TransferDataToWindow()
{
    // A stored mode outside 0 to 2 would index past the buttons. A value of 7, for instance,
    // selects button 0, all styles.
    const int mode = m_options.m_styleMode >= 0 && m_options.m_styleMode < 3 ? m_options.m_styleMode : 0;
    m_modes[mode]->SetValue(true);
    m_favourites->SetValue(m_options.m_showFavourites);
    m_shortcuts->SetValue(m_options.m_showShortcuts);
    return true;
}

// Runs when the writer confirms with OK. The group has one button on, so the loop stops at the
// first it finds; were none on, the earlier mode would stay.
bool qbStylePaletteOptionsDialog::TransferDataFromWindow()
{
    for (int mode = 0; mode < 3; ++mode) {
        if (m_modes[mode]->GetValue()) {
            m_options.m_styleMode = mode;
            break;
        }
    }
    m_options.m_showFavourites = m_favourites->GetValue();
    m_options.m_showShortcuts = m_shortcuts->GetValue();
    return true;
}

void qbStylePaletteOptionsDialog::OnUpdateFavourites(wxUpdateUIEvent& event)
{
    // Every style is listed anyway in the first mode.
    event.Enable(!m_modes[0]->GetValue());
}

wxIMPLEMENT_DYNAMIC_CLASS(qbRichTextStyleListCtrl, wxRichTextStyleListCtrlEnh);

// clang-format off
wxBEGIN_EVENT_TABLE(qbRichTextStyleListCtrl, wxRichTextStyleListCtrlEnh)
    EVT_IDLE(qbRichTextStyleListCtrl::OnIdle)
    EVT_BUTTON(wxID_ANY, qbRichTextStyleListCtrl::OnButton)
    EVT_MENU_RANGE(ID_EDIT_STYLE, ID_REPLACE_STYLE, qbRichTextStyleListCtrl::OnMenuCommand)
    EVT_MENU(ID_HELP, qbRichTextStyleListCtrl::OnMenuCommand)
    EVT_UPDATE_UI(ID_DESCRIBE_STYLE, qbRichTextStyleListCtrl::OnUpdateDescribe)
wxEND_EVENT_TABLE()
// clang-format on

qbRichTextStyleListCtrl::qbRichTextStyleListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                 const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

// Adds the More button to whatever style the caller passes, then sets up colours, tips and help
// and loads the saved options. The parts of the base control are tested for null before use, so a
// layout without one of them still works.
bool qbRichTextStyleListCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style)
{
    if (!wxRichTextStyleListCtrlEnh::Create(parent, id, pos, size, style | StyleMoreButton))
        return false;
    if (wxRichTextStyleListBoxEnh* list = GetStyleListBox()) {
        // Beside the text one click is enough: the writer sees the style take at once.
        list->SetApplyOnSelection(true);
        list->SetSelectionBackground(IsDarkColourScheme() ? wxColour(40, 40, 40) : wxColour(230, 230, 230));
        list->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    }
    const bool tips = ShowToolTips();
    if (wxWindow* more = GetMoreButton()) {
        more->SetHelpText(_("Shows a menu for style operations."));
        if (tips)
            more->SetToolTip(_("Shows a menu for style operations."));
    }
    if (wxChoice* kinds = GetTypeChoice()) {
        kinds->SetHelpText(_("The type of style to display."));
        if (tips)
            kinds->SetToolTip(_("The type of style to display."));
    }
    // The options are read here so that the first call of UpdateStyles after creation already
    // follows the writer's saved mode.
    if (wxConfigBase* config = ManagerConfig())
        m_options.Load(*config);
    HelpTip tip(_("Styles Palette"));
    tip.m_text = _("Shows you styles at the cursor position. Double-click to apply styles, and click on More "
                   "to edit, delete or describe styles.");
    tip.AddTopic(1093);
    SetHelpText(tip.ToHtml());
    return true;
}

// Without a customisation object tips count as switched on.
bool qbRichTextStyleListCtrl::ShowToolTips()
{
    wxUICustomization* customization = wxRichTextAdvancedFindPresetDialog::GetUICustomization();
    return !customization || customization->ShowToolTips();
}

// The way from the palette to the text: palette, view, document. It ends in null with no palette,
// with no view, or with a view whose document is not rich text, and callers must expect that.
tsRichTextDocument* qbRichTextStyleListCtrl::AttachedDocument() const
{
    tsView* view = m_palette ? m_palette->GetView() : nullptr;
    return view ? wxDynamicCast(view->GetDocument(), tsRichTextDocument) : nullptr;
}

// An attached document decides alone: if its project is not a qbProject the result is null and the
// current project is not tried. The manager's current project is used just when no rich text
// document is attached.
qbProject* qbRichTextStyleListCtrl::GetProject()
{
    if (tsRichTextDocument* document = AttachedDocument())
        return wxDynamicCast(document->GetProject(), qbProject);
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
}

// With no project the answer is false, so methods that write also test for the project themselves.
bool qbRichTextStyleListCtrl::IsReadOnly()
{
    qbProject* project = GetProject();
    return project && project->IsReadOnly();
}

// This is the sheet that edits are made in, as distinct from GetStyleSheet, which gives the one
// the list displays. A definition taken from the list must therefore be looked up here by kind and
// name before it is changed.
wxRichTextStyleSheet* qbRichTextStyleListCtrl::GetProjectStyleSheet()
{
    tsRichTextDocument* document = AttachedDocument();
    return document ? document->GetProjectStyleSheet() : nullptr;
}

// Gives null for an empty selection. The cast to size_t is valid only after that test, as
// wxNOT_FOUND is negative.
wxRichTextStyleDefinition* qbRichTextStyleListCtrl::GetSelectedStyle() const
{
    wxRichTextStyleListBoxEnh* list = GetStyleListBox();
    if (!list || list->GetSelection() == wxNOT_FOUND)
        return nullptr;
    return list->GetStyle(static_cast<size_t>(list->GetSelection()));
}

// While a popup menu is open the style it was opened for wins; otherwise the selected row is
// meant.
wxRichTextStyleDefinition* qbRichTextStyleListCtrl::CommandStyle() const
{
    return m_menuStyle ? m_menuStyle : GetSelectedStyle();
}

// Numbers the kinds 1 character, 2 paragraph, 3 list, 4 box, and 0 for anything else, null
// included. NewStyle and FindStyleDefinition take these numbers. They differ from the zero-based
// order of the list (paragraph, character, list, box), so the two must not be mixed.
int qbRichTextStyleListCtrl::StyleKind(const wxRichTextStyleDefinition* def)
{
    // A list style is a paragraph style's class: it is asked for first.
    if (wxDynamicCast(def, wxRichTextListStyleDefinition))
        return 3;
    if (wxDynamicCast(def, wxRichTextParagraphStyleDefinition))
        return 2;
    if (wxDynamicCast(def, wxRichTextCharacterStyleDefinition))
        return 1;
    if (wxDynamicCast(def, wxRichTextBoxStyleDefinition))
        return 4;
    return 0;
}

// Builds the row keys in two steps: it gathers the style names in use, from one document or the
// whole project, then turns them into keys of name, separator and kind letter. A name used as both
// a paragraph and a character style gives two keys, ending in P and C. Favourites follow the used
// styles within each kind.
void qbRichTextStyleListCtrl::AddUsedStyleKeys(wxArrayString& keys)
{
    tsRichTextDocument* document = AttachedDocument();
    qbProject* project = GetProject();
    wxArrayString names[4]; // paragraph, character, list, box: the list's order
    auto collect = [&names](wxRichTextParagraphLayoutBox* container) {
        // The function takes the box names before the list names, hence index 3 ahead of index 2.
        // Swapping them would give list styles the letter B and box styles the letter L.
        CollectUsedStyleNames(container, names[0], names[1], names[3], names[2], StyleNameKind::All);
    };
    wxRichTextCtrl* editor = GetRichTextCtrl();
    // Without a project there are no other documents to gather from, so the document alone is
    // read, whichever mode is set.
    if (m_options.m_styleMode == qbStylePaletteOptions::DocumentStyles || !project) {
        // The editor holds the writer's latest edits; the stored content may lag behind.
        if (editor)
            collect(&editor->GetBuffer());
    } else {
        tsDocumentList documents;
        CollectRichTextDocuments(documents, project);
        std::set<int> present;
        for (tsDocument* each : documents) {
            auto* text = wxDynamicCast(each, tsRichTextDocument);
            if (!text)
                continue;
            // The id is noted before the editor branch below, so the document being edited also
            // keeps its stored entry when the others are pruned.
            present.insert(text->GetId());
            // The attached document is read from the editor instead of from storage, for the same
            // reason as in the document mode.
            if (text == document && editor) {
                collect(&editor->GetBuffer());
                continue;
            }
            // Null means the content could not be loaded; that document then adds no names in this
            // pass, and the others are still listed.
            if (const UsedStyleNames* stored = StoredUsedStyleNames(*text)) {
                for (int kind = 0; kind < 4; ++kind) {
                    for (const wxString& name : stored->names[kind])
                        AddUnique(names[kind], name);
                }
            }
        }
        // Documents deleted since are forgotten.
        for (auto it = m_usedStyleNames.begin(); it != m_usedStyleNames.end();)
            it = present.count(it->first) ? std::next(it) : m_usedStyleNames.erase(it);
    }
    const wxString separator(wxRichTextStyleListBoxEnh::GetStyleSeparator());
    const int shown = GetStyleType();
    // Needs a project. UpdateStyles has already turned to the base class when there is none, and
    // another caller would have to make the same test.
    const wxShortcuts& shortcuts = project->GetProjectData().m_shortcuts;
    wxRichTextStyleSheet* sheet = GetStyleSheet();
    for (int kind = 0; kind < 4; ++kind) {
        // Kinds hidden by the kind choice are skipped as a whole, their favourites too. With the
        // choice on list styles, just index 2 gets through.
        if (shown != wxRichTextStyleListBoxEnh::TypeAll && shown != ListTypes[kind])
            continue;
        for (const wxString& name : names[kind]) {
            if (!name.empty())
                AddUnique(keys, name + separator + KindLetters[kind]);
        }
        if (!m_options.m_showFavourites || !sheet)
            continue;
        // Walks the sheet and not the shortcut records, so a favourite whose style is no longer in
        // the sheet yields no row. AddUnique keeps a favourite that is also in use from appearing
        // twice.
        for (size_t i = 0; i < GetStyleCountByKind(sheet, kind); ++i) {
            wxRichTextStyleDefinition* def = GetStyleByKind(sheet, kind, i);
            const int found = shortcuts.FindShortcut(GetStyleShortcutCategory(def), def->GetName());
            if (found != wxNOT_FOUND && shortcuts.Item(static_cast<size_t>(found)).m_favourite)
                AddUnique(keys, def->GetName() + separator + KindLetters[kind]);
        }
    }
}

// Returns the names used in a document's stored content, parsing it again only when its bytes have
// changed or it is not in binary form. The pointer leads into m_usedStyleNames, so it holds good
// only until that entry is erased; the caller copies the names at once, before its pruning pass.
const qbRichTextStyleListCtrl::UsedStyleNames* qbRichTextStyleListCtrl::StoredUsedStyleNames(
    tsRichTextDocument& document)
{
    // Remembered before loading, because the end of the method must put away only content that
    // this call brought in.
    const bool wasLoaded = document.IsLoaded();
    if (!wasLoaded && !document.LoadContent())
        return nullptr;
    const wxRichTextBinaryStorage& content = document.GetContent();
    // Only the binary form is kept track of: a document still held as XML is read every time.
    const size_t length = static_cast<size_t>(content.GetLength());
    // Length and hash together stand for the content. Empty binary content gets hash 0, which
    // avoids making a view of a buffer that may not exist.
    const size_t hash =
        content.IsEmpty()
            ? 0
            : std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(content.GetData()), length));
    // Makes an empty entry the first time a document is met. Its length of 0 cannot match content
    // that has bytes, so a new entry is always filled below.
    UsedStyleNames& kept = m_usedStyleNames[document.GetId()];
    const bool known = !content.IsEmpty() && kept.length == length && kept.hash == hash;
    if (!known) {
        // The old names go before the load is tried. If the load fails the entry stays blank, with
        // length 0, and the next pass tries again instead of showing outdated names.
        kept = UsedStyleNames();
        wxRichTextBuffer buffer;
        if (document.LoadIntoBuffer(buffer, nullptr)) {
            CollectUsedStyleNames(&buffer, kept.names[0], kept.names[1], kept.names[3], kept.names[2],
                                  StyleNameKind::All);
            kept.length = length;
            kept.hash = hash;
        }
        buffer.SetStyleSheet(nullptr);
    }
    // A document read only to list its styles is put away again: a long book is not kept whole in
    // memory because the palette looked at it.
    if (!wasLoaded && !document.GetView() && !document.IsModified())
        document.UnloadContent();
    return &kept;
}

// Fills the list according to the style mode. The base class does it for all styles, and also when
// the sheet, the project or the document needed for gathering names is absent.
void qbRichTextStyleListCtrl::UpdateStyles()
{
    // Any refill meets a waiting request, so the flag is dropped first and the idle handler does
    // not repeat the work.
    m_refreshPending = false;
    wxRichTextStyleListBoxEnh* list = GetStyleListBox();
    if (!list)
        return;
    if (!GetStyleSheet() || m_options.m_styleMode == qbStylePaletteOptions::AllStyles || !GetProject() ||
        !AttachedDocument()) {
        wxRichTextStyleListCtrlEnh::UpdateStyles();
        return;
    }
    wxArrayString keys;
    AddUsedStyleKeys(keys);
    list->SetEntries(keys);
    // New entries can move the selected row out of view; this brings it back.
    if (list->GetSelection() != wxNOT_FOUND)
        list->ScrollToRow(static_cast<size_t>(list->GetSelection()));
}

// Extends the base class's text with the key in brackets, for example "Quote (Ctrl+Q)". The name
// comes back without it when shortcuts are switched off, the style has no record, neither of its
// keys is enabled, or the key has no text.
wxString qbRichTextStyleListCtrl::DecorateStyleName(const wxString& name, wxRichTextStyleDefinition* def)
{
    wxString shown = wxRichTextStyleListCtrlEnh::DecorateStyleName(name, def);
    const wxShortcutManager* manager = wxShortcutManager::Get();
    if (!m_options.m_showShortcuts || !manager || !def)
        return shown;
    const wxShortcuts& shortcuts = manager->GetShortcuts();
    const int found = shortcuts.FindShortcut(GetStyleShortcutCategory(def), def->GetName());
    if (found == wxNOT_FOUND)
        return shown;
    const wxShortcut& record = shortcuts.Item(static_cast<size_t>(found));
    // The primary key is preferred; the secondary steps in when the primary is disabled. If that
    // is disabled as well, the next test leaves the name bare.
    const wxShortcutKey& key = record.m_primary.m_enabled ? record.m_primary : record.m_secondary;
    if (!key.m_enabled)
        return shown;
    const wxString keyText = manager->GetKeyNames().GetShortcutText(key);
    if (!keyText.empty())
        shown << wxS(" (") << keyText << wxS(")");
    return shown;
}

// Each call moves the start time forward, so a run of quick changes leads to one refill after the
// last of them and not to one for each.
void qbRichTextStyleListCtrl::RequestDeferredRefresh()
{
    m_refreshPending = true;
    m_refreshRequestTime = NowSeconds();
}

// Does the refill asked for by RequestDeferredRefresh, three seconds or more after the latest
// request. A request made at second 100 is due at 103: an idle event at 101 asks for another pass
// in 2000 milliseconds, and one at 103 refills the list.
void qbRichTextStyleListCtrl::OnIdle(wxIdleEvent& event)
{
    // A hidden palette keeps its request pending, so the cost of gathering names is put off until
    // the list can be seen.
    if (m_refreshPending && IsShownOnScreen()) {
        const long due = m_refreshRequestTime + 3;
        if (NowSeconds() >= due) {
            m_refreshPending = false;
            m_refreshRequestTime = NowSeconds();
            UpdateStyles();
        } else {
            // Whole seconds: the pass lands in the due second or after it.
            m_refreshPass.Ask((due - NowSeconds()) * 1000);
        }
    }
    // Skipped in either case, so that other handlers of idle events still get their turn.
    event.Skip();
}

// The event table catches buttons of any id, so those other than More must be passed on with Skip
// or their own handlers would not see them.
void qbRichTextStyleListCtrl::OnButton(wxCommandEvent& event)
{
    if (GetMoreButton() && event.GetEventObject() == GetMoreButton()) {
        ShowContextMenu(false, wxDefaultPosition, this);
        return;
    }
    event.Skip();
}

// Builds the menu for one style, or a general one when style is null. The caller owns the result.
// In a read-only project it holds nothing but Help, which keeps the editing commands out of reach
// from here.
wxMenu* qbRichTextStyleListCtrl::BuildStyleMenu(wxRichTextStyleDefinition* style)
{
    auto* menu = new wxMenu;
    if (IsReadOnly()) {
        menu->Append(ID_HELP, _("&Help"));
        return menu;
    }
    if (style) {
        wxString label = _("&Edit Style");
        if (!style->GetName().empty())
            label << wxS(" '") << style->GetName() << wxS("'...");
        menu->Append(ID_EDIT_STYLE, label);
        menu->Append(ID_FIND_STYLE, _("&Find Style"));
        // Styles managed by the program get no shortcut entry, though they can still be edited
        // through their parent and searched for.
        if (!IsManagedStyle(style->GetName()))
            menu->Append(ID_EDIT_SHORTCUT, _("Edit &Shortcut..."));
        menu->AppendSeparator();
    }
    // Carries the editor's own command id; ID_CLEAR_FORMATTING is translated to the same id in
    // OnMenuCommand, so both routes end in one handler.
    menu->Append(ID_EDITOR_CLEAR_FORMATTING, _("Clear &Direct Formatting"));
    if (wxRichTextCtrl* editor = GetRichTextCtrl()) {
        wxRichTextAttr attributes;
        // The entry appears only with a character style at the caret, the same condition
        // SelectCharacterStyleSpan tests again when the command arrives.
        if (editor->GetStyle(editor->GetAdjustedCaretPosition(editor->GetCaretPosition()), attributes) &&
            !attributes.GetCharacterStyleName().empty())
            menu->Append(ID_SELECT_SPAN, wxString::Format(_("&Highlight Whole Span for '%s'"),
                                                          attributes.GetCharacterStyleName()));
    }
    menu->AppendSeparator();
    auto* newMenu = new wxMenu;
    newMenu->Append(ID_NEW_CHARACTER_STYLE, _("&Character Style..."));
    newMenu->Append(ID_NEW_PARAGRAPH_STYLE, _("&Paragraph Style..."));
    newMenu->Append(ID_NEW_LIST_STYLE, _("&List Style..."));
    newMenu->Append(ID_NEW_BOX_STYLE, _("&Box Style..."));
    newMenu->AppendSeparator();
    newMenu->Append(ID_NEW_CHARACTER_STYLE_FROM_FORMATTING, _("&Character Style From Formatting..."));
    newMenu->Append(ID_NEW_PARAGRAPH_STYLE_FROM_FORMATTING, _("&Paragraph Style From Formatting..."));
    menu->AppendSubMenu(newMenu, _("&New"));
    menu->AppendSeparator();
    menu->Append(ID_SHOW_OCCURRENCES, _("Show &Occurrences"));
    menu->Append(ID_REPLACE_STYLE, _("&Replace Style..."));
    menu->AppendSeparator();
    menu->AppendCheckItem(ID_DESCRIBE_STYLE, _("&Describe Style"));
    menu->Check(ID_DESCRIBE_STYLE, IsDescriptionShown());
    menu->Append(ID_MANAGE_STYLES, _("&Manage Styles..."));
    // ShownViewToolBar answers for the menu as well as for the command, so the entry is offered
    // only when there is a bar to hide.
    if (ShownViewToolBar()) {
        menu->AppendSeparator();
        menu->Append(ID_HIDE_TOOLBAR, _("Hide the Horizontal &Toolbar"));
    }
    menu->Append(ID_OPTIONS, _("&Options..."));
    menu->AppendSeparator();
    menu->Append(ID_HELP, _("&Help"));
    return menu;
}

// Opens the menu for the selected row when no position is given, as from the More button, or for
// the row under the given screen position. The guard object spans the whole call, menu commands
// included.
bool qbRichTextStyleListCtrl::ShowContextMenu(bool fromListCtrl, const wxPoint& pos, wxWindow* window)
{
    wxUnusedVar(window);
    wxRichTextStyleListCtrlFocusRestorer guard(this);
    wxRichTextStyleListBoxEnh* list = GetStyleListBox();
    int item = wxNOT_FOUND;
    if (list) {
        if (pos == wxDefaultPosition) {
            item = list->GetSelection();
        } else {
            // Context menu events give the place on the screen.
            item = list->VirtualHitTest(list->ScreenToClient(pos).y);
            // The row under the pointer is selected first, so the highlighted row and the style
            // the menu acts on agree. A click below the last row gives no item and leads to the
            // general menu.
            if (item != wxNOT_FOUND) {
                list->SetFocus();
                list->SetSelection(item);
            }
        }
    }
    wxRichTextStyleDefinition* style =
        list && item != wxNOT_FOUND ? list->GetStyle(static_cast<size_t>(item)) : nullptr;
    // PopupMenu does not take ownership of the menu, so the pointer frees it when the method
    // returns.
    std::unique_ptr<wxMenu> menu(BuildStyleMenu(style));
    // Commands handled while the popup runs read this through CommandStyle. It is cleared right
    // afterwards, since a later refresh of the sheet could leave it pointing at a definition that
    // is gone.
    m_menuStyle = style;
    // From the list the menu opens just under its row: a row at y 40 with height 20 puts it at y
    // 61, with its left edge 15 pixels in. Otherwise it opens at the mouse pointer.
    if (fromListCtrl && list && item != wxNOT_FOUND) {
        const wxRect rect = list->GetItemRect(static_cast<size_t>(item));
        list->PopupMenu(menu.get(), rect.x + 15, rect.y + rect.height + 1);
    } else {
        PopupMenu(menu.get());
    }
    m_menuStyle = nullptr;
    return true;
}

// Keeps the check mark in step with the description window, whichever way that was shown or
// hidden.
void qbRichTextStyleListCtrl::OnUpdateDescribe(wxUpdateUIEvent& event)
{
    event.Check(IsDescriptionShown());
}

// Hands each command to the method that carries it out. Commands on an existing style pass
// CommandStyle, which may be null; those methods test for it. Ids not handled here are skipped so
// that the windows above can take them.
void qbRichTextStyleListCtrl::OnMenuCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_EDIT_STYLE:
        EditStyle(CommandStyle());
        break;
    case ID_EDIT_SHORTCUT:
        EditStyleShortcut(CommandStyle());
        break;
    case ID_FIND_STYLE:
        FindTextInStyle(CommandStyle());
        break;
    case ID_REPLACE_STYLE:
        ReplaceStyle(CommandStyle());
        break;
    case ID_SHOW_OCCURRENCES:
        ShowOccurrences(CommandStyle());
        break;
    case ID_NEW_CHARACTER_STYLE:
        NewStyle(1, false);
        break;
    case ID_NEW_PARAGRAPH_STYLE:
        NewStyle(2, false);
        break;
    case ID_NEW_LIST_STYLE:
        NewStyle(3, false);
        break;
    case ID_NEW_BOX_STYLE:
        NewStyle(4, false);
        break;
    case ID_NEW_CHARACTER_STYLE_FROM_FORMATTING:
        NewStyle(1, true);
        break;
    case ID_NEW_PARAGRAPH_STYLE_FROM_FORMATTING:
        NewStyle(2, true);
        break;
    case ID_DESCRIBE_STYLE:
        // The window is toggled before the text is updated, so that a description just opened is
        // filled straight away.
        ShowDescriptionWindow(!IsDescriptionShown());
        UpdateDescription(true);
        break;
    case ID_SELECT_SPAN:
        SelectCharacterStyleSpan();
        break;
    case ID_MANAGE_STYLES:
        ManageStyles();
        break;
    case ID_HIDE_TOOLBAR:
        HideViewToolBar();
        break;
    case ID_OPTIONS:
        ShowOptionsDialog();
        break;
    case ID_DELETE_STYLE:
        DeleteStyle(GetSelectedStyle());
        break;
    case ID_CLEAR_FORMATTING: {
        // The same as the editor's own command, which travels up to the palette.
        wxCommandEvent clear(wxEVT_MENU, ID_EDITOR_CLEAR_FORMATTING);
        clear.SetEventObject(this);
        // Sent to the parent's handler and not to this one, so the palette gets the command as if
        // it had come up from the editor.
        GetParent()->GetEventHandler()->ProcessEvent(clear);
        break;
    }
    case ID_HELP:
        qbModule::ShowHelpTopic(wxT("1093"), this);
        break;
    default:
        event.Skip();
        break;
    }
}

// The common last step after a style is edited, created or deleted. The project is marked as
// modified and its documents are told which sheet changed, by name; then the list's copy and the
// description follow. Without it the project's sheet and the displayed list would differ.
void qbRichTextStyleListCtrl::OnStyleSheetChanged(wxRichTextStyleSheet* sheet)
{
    qbProject* project = GetProject();
    if (project && sheet) {
        project->SetModified(true);
        wxArrayString names;
        names.Add(sheet->GetName());
        project->UpdateDocumentStyleSheets(names, true, nullptr);
    }
    // The list shows the palette's copy of the sheet: it takes the edit too.
    RefreshPaletteSheet();
    UpdateDescription(true);
}

// The sheet is refreshed before the list is filled, since the rows are made from it. Without a
// palette or a view nothing happens.
void qbRichTextStyleListCtrl::RefreshPaletteSheet()
{
    if (!m_palette)
        return;
    if (tsView* view = m_palette->GetView()) {
        m_palette->RefreshStyleSheet(view);
        UpdateStyles();
    }
}

// Edits a style in the project's sheet, renames it through the book when the name changed, and
// then refreshes the list. It returns false when something needed is absent or the writer cancels,
// and true once an edit has been accepted, even if the new name was refused.
bool qbRichTextStyleListCtrl::EditStyle(wxRichTextStyleDefinition* style)
{
    wxRichTextStyleSheet* sheet = GetProjectStyleSheet();
    qbProject* project = GetProject();
    if (!style || !sheet || !project)
        return false;
    wxRichTextStyleListCtrlFocusRestorer guard(this);
    wxString name = style->GetName();
    // A managed style is not edited itself: with a parent style the writer is offered that
    // instead, without one the command ends here.
    if (IsManagedStyle(name)) {
        if (style->GetBaseStyle().empty()) {
            tsProjectManager::Prompt(_("Sorry, this style is managed by Quobe and cannot be edited."),
                                     _("Edit Style"), wxOK | wxICON_INFORMATION, this);
            return false;
        }
        const wxString question =
            wxString::Format(_("Style '%s' is managed by Quobe but has a parent style, '%s'.\nPress OK to edit "
                               "the parent style, otherwise press Cancel."),
                             name, style->GetBaseStyle());
        if (tsProjectManager::Prompt(question, _("Edit Style"), wxOK | wxCANCEL | wxICON_QUESTION, this) != wxOK)
            return false;
        name = style->GetBaseStyle();
    }
    const int kind = StyleKind(style);
    // The style passed in may belong to the list's copy, so its counterpart in the project's sheet
    // is looked up. When the parent is edited, name holds the parent's name while the kind is
    // still that of the chosen style.
    wxRichTextStyleDefinition* definition = FindStyleDefinition(kind, sheet, name);
    if (!definition)
        return false;
    // The undo helper is made before the editing dialog opens, so it is in place before the sheet
    // is touched. The paths that change nothing call Cancel on it.
    qbProjectUndoScope scope;
    scope.SetFlag(qbPROJECT_CHANGE_STYLES);
    auto undo = std::make_unique<qbProjectUndoHelper>(project, scope);
    const wxString oldName = definition->GetName();
    if (!EditStyleDefinition(oldName, definition->GetClassInfo(), sheet, project, this, true)) {
        undo->Cancel();
        return false;
    }
    const wxString newName = definition->GetName();
    if (newName != oldName) {
        // The check needs the old name back: a style's own name is never "taken".
        definition->SetName(oldName);
        // Suppose "Quote" was renamed "Body" and another "Body" exists: with the old name put
        // back, the search finds that other style and the rename is refused. The definition stays
        // "Quote", and the other changes made in the dialog are kept.
        wxRichTextStyleDefinition* other = FindStyleDefinition(kind, sheet, newName);
        if (other && other != definition) {
            tsProjectManager::Prompt(_("Sorry, that name is taken. Please choose another."), _("Style Properties"),
                                     wxOK | wxICON_INFORMATION, this);
        } else {
            definition->SetName(newName);
            // References go by name, so a rename that stopped at the sheet would leave text and
            // other uses pointing at the old name.
            RenameStyleThroughBook(sheet, project, definition, oldName, newName);
        }
    }
    undo->SetCommandName(_("Edit Style") + wxS(" ") + definition->GetName());
    // Copied so that the selection at the end does not depend on the definition once the sheets
    // have been refreshed.
    const wxString finalName = definition->GetName();
    // Ends the undo step here, so it covers the sheet edit and the rename but not the refreshes
    // that follow.
    undo.reset();
    OnStyleSheetChanged(sheet);
    if (wxRichTextStyleListBoxEnh* list = GetStyleListBox())
        list->SetStyleSelection(finalName);
    return true;
}

// Creates a style of the given kind, numbered as in StyleKind, optionally starting from the
// formatting at the caret, and may apply it. A kind outside 1 to 4 gives null, as does cancelling
// the creation.
wxRichTextStyleDefinition* qbRichTextStyleListCtrl::NewStyle(int kind, bool fromFormatting)
{
    wxRichTextStyleSheet* sheet = GetProjectStyleSheet();
    qbProject* project = GetProject();
    if (!sheet || !project || kind < 1 || kind > 4)
        return nullptr;
    wxRichTextStyleListCtrlFocusRestorer guard(this);
    wxRichTextAttr initial;
    bool hasInitial = false;
    wxRichTextCtrl* editor = GetRichTextCtrl();
    // Formatting can be taken over for character and paragraph styles only. Another kind, or no
    // editor, quietly starts from blank attributes.
    if (fromFormatting && editor && (kind == 1 || kind == 2)) {
        const long position = editor->GetAdjustedCaretPosition(editor->GetCaretPosition());
        wxRichTextBuffer& buffer = editor->GetBuffer();
        if (kind == 2) {
            if (wxRichTextParagraph* paragraph = buffer.GetParagraphAtPosition(position))
                initial = paragraph->GetAttributes();
        } else if (wxRichTextObject* leaf = buffer.GetLeafObjectAtPosition(position)) {
            initial = leaf->GetAttributes();
        }
        // A link belongs to the text and not to a style. The flag is cleared after the setter
        // because the setter itself switches it on; the style names below follow the same order,
        // so the new style does not refer to the one in use at the caret.
        initial.SetURL(wxString());
        initial.SetFlags(initial.GetFlags() & ~wxTEXT_ATTR_URL);
        if (kind == 2) {
            initial.SetParagraphStyleName(wxString());
            initial.SetFlags(initial.GetFlags() & ~wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
        } else {
            initial.SetCharacterStyleName(wxString());
            initial.SetFlags(initial.GetFlags() & ~wxTEXT_ATTR_CHARACTER_STYLE_NAME);
        }
        // Text formatted by nothing but a named style has no attributes left at this point, and is
        // treated as if there were no formatting to start from.
        hasInitial = !initial.IsDefault();
    }
    qbProjectUndoScope scope;
    scope.SetFlag(qbPROJECT_CHANGE_STYLES);
    auto undo = std::make_unique<qbProjectUndoHelper>(project, scope);
    wxRichTextStyleDefinition* created =
        CreateNewStyle(kind, sheet, this, true, hasInitial ? &initial : nullptr, project);
    if (!created) {
        undo->Cancel();
        return nullptr;
    }
    const wxString name = created->GetName();
    undo->SetCommandName(_("New Style"));
    undo.reset();
    OnStyleSheetChanged(sheet);
    // The question is asked when the style came from formatting, or when the list shows only
    // styles in use and would leave out the unused new one. Otherwise the new row is simply
    // selected.
    if (hasInitial || m_options.m_styleMode != qbStylePaletteOptions::AllStyles) {
        const int answer = tsProjectManager::Prompt(_("Apply the new style?"), wxTheApp->GetAppDisplayName(),
                                                    wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
        // No and Cancel mean the same here: the style exists but is not applied.
        if (answer == wxYES) {
            if (wxRichTextStyleListBoxEnh* list = GetStyleListBox()) {
                // Styles in use list the new one only once it is applied.
                if (list->GetIndexForStyle(name) == wxNOT_FOUND)
                    wxRichTextStyleListCtrlEnh::UpdateStyles();
                const int row = list->SetStyleSelection(name);
                if (row != wxNOT_FOUND)
                    list->ApplyStyle(row);
            }
            // Goes back to the filtered list after the full one that may have been shown for
            // applying; the new style now counts as in use.
            UpdateStyles();
        }
    } else if (wxRichTextStyleListBoxEnh* list = GetStyleListBox()) {
        list->SetStyleSelection(name);
    }
    // Looked up again in the list's sheet, so callers get the definition the list works with and
    // not the one created in the project's sheet. It is null if the list's sheet does not have it.
    return FindStyleDefinition(kind, GetStyleSheet(), name);
}

// The shortcut record is found by category and style name. The method gives up, with false, when
// the style has no category or no record, or when the writer leaves the key dialog without
// accepting.
bool qbRichTextStyleListCtrl::EditStyleShortcut(wxRichTextStyleDefinition* style)
{
    wxShortcutManager* manager = wxShortcutManager::Get();
    qbProject* project = GetProject();
    if (!style || !manager || !project)
        return false;
    const wxString category = GetStyleShortcutCategory(style);
    if (category.empty())
        return false;
    const int found = manager->GetShortcuts().FindShortcut(category, style->GetName());
    if (found == wxNOT_FOUND)
        return false;
    wxRichTextStyleListCtrlFocusRestorer guard(this);
    if (!manager->EditShortcut(manager->GetShortcuts().Item(static_cast<size_t>(found)), this))
        return false;
    qbProjectUndoScope scope;
    scope.SetFlag(qbPROJECT_CHANGE_SHORTCUTS);
    qbProjectUndoHelper undo(project, scope);
    qbFrameHost::Get().ApplyShortcutChanges();
    return true;
}

// Selects the run of text around the caret that carries one character style. It walks outwards
// from the caret a position at a time and stops where the style name differs or the text ends.
bool qbRichTextStyleListCtrl::SelectCharacterStyleSpan()
{
    wxRichTextCtrl* editor = GetRichTextCtrl();
    if (!editor)
        return false;
    const long caret = editor->GetAdjustedCaretPosition(editor->GetCaretPosition());
    wxRichTextAttr attributes;
    if (!editor->GetStyle(caret, attributes) || attributes.GetCharacterStyleName().empty())
        return false;
    const wxString name = attributes.GetCharacterStyleName();
    const long last = editor->GetLastPosition();
    // The names are compared and not the whole attributes, so a bold word inside the span does not
    // break it.
    auto sameSpan = [editor, &name](long position) {
        wxRichTextAttr at;
        return editor->GetStyle(position, at) && at.GetCharacterStyleName() == name;
    };
    long start = caret;
    while (start > 0 && sameSpan(start - 1))
        --start;
    long end = caret;
    while (end < last && sameSpan(end + 1))
        ++end;
    if (start == end)
        return false;
    // The end of a selection is exclusive, hence the added one: with the style on positions 10 to
    // 14 and the caret at 12, the call is SetSelection(10, 15).
    editor->SetSelection(start, end + 1);
    return true;
}

// Cancel leaves both the options and the list alone. After OK the list is refilled first, so the
// choice takes effect in this session even when there is no configuration to save to.
bool qbRichTextStyleListCtrl::ShowOptionsDialog()
{
    qbStylePaletteOptionsDialog dialog(wxGetTopLevelParent(this), 10000, _("Styles"));
    dialog.SetOptions(m_options);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    m_options = dialog.GetOptions();
    UpdateStyles();
    if (wxConfigBase* config = ManagerConfig())
        m_options.Save(*config);
    return true;
}

// Deletes a style from the project's sheet after the writer confirms. Read-only projects are
// turned away here too, because the command can arrive without going through the menu.
bool qbRichTextStyleListCtrl::DeleteStyle(wxRichTextStyleDefinition* style)
{
    wxRichTextStyleSheet* sheet = GetProjectStyleSheet();
    qbProject* project = GetProject();
    if (!style || !sheet || !project || IsReadOnly())
        return false;
    if (IsManagedStyle(style->GetName())) {
        tsProjectManager::Prompt(_("Sorry, this style is managed by Quobe and cannot be deleted."), _("Delete Style"),
                                 wxOK | wxICON_INFORMATION, this);
        return false;
    }
    qbProjectUndoScope scope;
    scope.SetFlag(qbPROJECT_CHANGE_STYLES);
    auto undo = std::make_unique<qbProjectUndoHelper>(project, scope);
    // The list's definition serves only to give the kind and name; the deletion works on the
    // project's own definition.
    wxRichTextStyleDefinition* own = FindStyleDefinition(StyleKind(style), sheet, style->GetName());
    // A style unknown to the project's sheet and a refused confirmation end alike: the undo step
    // is cancelled and nothing is passed on to the documents.
    if (!own || !ConfirmAndDeleteStyle(own->GetName(), own->GetClassInfo(), sheet, this, nullptr)) {
        undo->Cancel();
        return false;
    }
    undo->SetCommandName(_("Delete Style"));
    undo.reset();
    OnStyleSheetChanged(sheet);
    return true;
}

// Gives the settings of the format bar shown in the palette's view, or null when there is no such
// view, no bar name, or the bar is already disabled. A non-null result therefore means there is a
// bar to hide.
wxToolBarCustomisationInfo* qbRichTextStyleListCtrl::ShownViewToolBar() const
{
    tsView* view = m_palette ? m_palette->GetView() : nullptr;
    auto* textView = wxDynamicCast(view, tsRichTextDocumentView);
    auto* container = textView ? wxDynamicCast(textView->GetContainerWindow(), wxRichTextEditorContainerWindow)
                               : nullptr;
    wxToolBarCustomisationManager* manager = wxRichTextEditorContainerWindow::GetCustomisationManager();
    if (!container || !manager || container->GetFormatBarName().empty())
        return nullptr;
    wxToolBarCustomisationInfo* info = manager->FindInfo(container->GetFormatBarName());
    return info && info->GetEnabled() ? info : nullptr;
}

bool qbRichTextStyleListCtrl::HideViewToolBar()
{
    wxToolBarCustomisationInfo* info = ShownViewToolBar();
    if (!info)
        return false;
    // The setting belongs to the bar's name and not to one window, so it is changed once and the
    // containers below are then told to look at it again.
    info->SetEnabled(false);
    // Every open editor with that bar puts it away, not only the one beside the palette.
    tsDocumentList documents;
    CollectRichTextDocuments(documents, nullptr);
    for (tsDocument* document : documents) {
        // Documents without an open rich text view fall out here: the cast gives null and there is
        // no container to update.
        auto* view = wxDynamicCast(document->GetView(), tsRichTextDocumentView);
        if (auto* container = view ? wxDynamicCast(view->GetContainerWindow(), wxRichTextEditorContainerWindow)
                                   : nullptr)
            container->UpdateFormatBarVisibility();
    }
    return true;
}

// Opens the project's properties at the styles page. The palette is refreshed whatever the dialog
// returns, and the return value is the dialog's own.
bool qbRichTextStyleListCtrl::ManageStyles()
{
    qbProject* project = GetProject();
    if (!project)
        return false;
    const bool shown =
        project->ShowPropertiesDialog(wxGetTopLevelParent(this), project->GetCurrentConfiguration(), wxT("Styles"),
                                      wxString());
    // The dialog may have changed any style: the palette takes the sheet again.
    RefreshPaletteSheet();
    UpdateDescription(true);
    return shown;
}

// Translates the numbers of StyleKind into those of the replace dialog. Anything not recognised is
// taken for a paragraph style.
int qbRichTextStyleListCtrl::KindNumber(const wxRichTextStyleDefinition* style)
{
    switch (StyleKind(style)) {
    case 1:
        return qbReplaceStyleDialog::CharacterStyle;
    case 3:
        return qbReplaceStyleDialog::ListStyle;
    case 4:
        return qbReplaceStyleDialog::BoxStyle;
    default:
        return qbReplaceStyleDialog::ParagraphStyle;
    }
}

// Needs the application's main frame, which does the search; the kind goes along with the name
// because styles of different kinds may share one.
bool qbRichTextStyleListCtrl::ShowOccurrences(wxRichTextStyleDefinition* style)
{
    tsProjectManager* manager = tsProjectManager::Get();
    auto* frame = manager ? wxDynamicCast(manager->GetMainFrame(), qbMainFrame) : nullptr;
    if (!style || !frame)
        return false;
    return frame->ShowStyleOccurrences(KindNumber(style), style->GetName());
}

// Returns true once the dialog has been shown, whether or not the writer replaced anything.
bool qbRichTextStyleListCtrl::ReplaceStyle(wxRichTextStyleDefinition* style)
{
    qbProject* project = GetProject();
    if (!style || !project)
        return false;
    // A private copy: the dialog only offers its names.
    wxRichTextStyleSheet sheet;
    // The editor's sheet comes first and the project's current one second; if neither exists the
    // copy stays empty.
    wxRichTextCtrl* editor = GetRichTextCtrl();
    if (editor && editor->GetBuffer().GetStyleSheet())
        sheet = *editor->GetBuffer().GetStyleSheet();
    else if (wxRichTextStyleSheet* current = project->GetCurrentStyleSheet())
        sheet = *current;
    // Declared after the sheet, so it is destroyed first and its pointer to the copy stays valid
    // for its whole life. Sheet, name and kind are set before Create builds the window.
    qbReplaceStyleDialog dialog;
    dialog.SetStyleSheet(&sheet);
    dialog.SetStyleName(style->GetName());
    dialog.SetStyleKind(KindNumber(style));
    dialog.Create(wxGetTopLevelParent(this), qbReplaceStyleDialog::ID_REPLACE_STYLE_DIALOG, _("Replace Style"),
                  wxDefaultPosition, wxSize(267, 185), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    dialog.ShowModal();
    return true;
}

// Opens the advanced find dialog set to look for one style and returns it, leaving the search
// itself to the writer. Null means a missing style, project or frame, or that the dialog did not
// open.
qbAdvancedFindDialog* qbRichTextStyleListCtrl::FindTextInStyle(wxRichTextStyleDefinition* style)
{
    qbProject* project = GetProject();
    tsProjectManager* manager = tsProjectManager::Get();
    wxWindow* frame = manager ? manager->GetMainFrame() : nullptr;
    if (!style || !project || !frame)
        return nullptr;
    project->ShowBookDocument(false);
    qbAdvancedFindDialog* dialog = qbAdvancedFindDialog::ShowFor(frame, true);
    if (!dialog)
        return nullptr;
    // Only the style is looked for: no text, and no criterion of an earlier search.
    dialog->SetFindText(wxString());
    wxRichTextAdvancedFindPreset& criteria = dialog->GetCriteria();
    // Cleared before the new criterion is set, because the flags below are only added to: a
    // paragraph style left from before would otherwise be required as well.
    ClearFindSideCriteria(criteria);
    const wxString& name = style->GetName();
    // Each case sets both the name and its flag, so the criterion is marked as part of the search
    // and not just stored.
    switch (StyleKind(style)) {
    case 1:
        criteria.SetSearchCharacterStyle(name);
        criteria.SetFlags(criteria.GetFlags() | wxRichTextAdvancedFindPreset::FindCharacterStyle);
        break;
    case 3:
        criteria.SetSearchListStyle(name);
        criteria.SetFlags(criteria.GetFlags() | wxRichTextAdvancedFindPreset::FindListStyle);
        break;
    case 4:
        criteria.SetSearchBoxStyle(name);
        criteria.SetFlags(criteria.GetFlags() | wxRichTextAdvancedFindPreset::FindBoxStyle);
        break;
    default:
        criteria.SetSearchParagraphStyle(name);
        criteria.SetFlags(criteria.GetFlags() | wxRichTextAdvancedFindPreset::FindParagraphStyle);
        break;
    }
    // The shown descriptions are brought up to date last, after the criteria have been changed
    // directly and not through the dialog's controls.
    dialog->GetCriteriaHelper().UpdateCriteriaDescriptions();
    return dialog;
}
