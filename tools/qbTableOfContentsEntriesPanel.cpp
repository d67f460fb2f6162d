/*
 * Edits a navigation map in place: a list shows the entry titles indented by level, and the
 * controls below hold the entry at m_selection. Changing the selection goes through StoreEntry,
 * which writes the controls to the old entry, and then LoadEntry, which fills them from the new
 * one. RefreshList stores as well, so code that adds, removes or reorders entries stores first and
 * sets m_selection to -1 before it touches the map. m_updating is set while the panel changes its
 * own controls, which keeps the event handlers from treating that as user input.
 */
#include "tools/qbTableOfContentsEntriesPanel.h"

#include "documents/qbBookmarkSelectorDialog.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbTextSectionScrap.h"
#include "project/ebNavMap.h"
#include "project/qbProject.h"
#include "tools/ebElementEditorDialog.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <utility>

wxIMPLEMENT_DYNAMIC_CLASS(qbTableOfContentsEntriesPanel, wxPanel);

namespace {

const int kBookmarkSelectorId = 27100;

wxBitmapButton* MoveButton(wxWindow* parent, wxWindowID id, const wxArtID& art, const wxString& help)
{
    const wxBitmap bitmap = wxArtProvider::GetBitmap(art, wxART_BUTTON, parent->FromDIP(wxSize(16, 16)));
    auto* button = new wxBitmapButton(parent, id, bitmap);
    ebSetControlHelp(button, help);
    return button;
}

} // namespace

qbTableOfContentsEntriesPanel::qbTableOfContentsEntriesPanel(wxWindow* parent, wxWindowID id,
                                                             const wxPoint& pos, const wxSize& size,
                                                             long style)
{
    // Init has to run before Create: the other way round it would null the control pointers that
    // CreateControls has just set.
    Init();
    Create(parent, id, pos, size, style);
}

void qbTableOfContentsEntriesPanel::Init()
{
    m_project = nullptr;
    m_navMap = nullptr;
    m_selection = -1;
    m_level = 1;
    m_updating = false;
    m_list = nullptr;
    m_titleCtrl = nullptr;
    m_levelCtrl = nullptr;
    m_documentIdCtrl = nullptr;
    m_bookmarkCtrl = nullptr;
}

bool qbTableOfContentsEntriesPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                           const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

void qbTableOfContentsEntriesPanel::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    top->Add(new wxStaticText(this, wxID_STATIC, _("&Entries:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);

    auto* upper = new wxBoxSizer(wxHORIZONTAL);
    top->Add(upper, 1, wxEXPAND | wxALL, 5);
    m_list = new wxListBox(this, ID_ENTRIES_LIST, wxDefaultPosition, FromDIP(wxSize(260, 110)), 0, nullptr,
                           wxLB_SINGLE);
    ebSetControlHelp(m_list, _("Current contents/NavMap entries."));
    upper->Add(m_list, 1, wxEXPAND | wxRIGHT, 5);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    upper->Add(buttons, 0);
    const auto button = [this, buttons](wxWindowID id, const wxString& label, const wxString& help) {
        auto* control = new wxButton(this, id, label);
        ebSetControlHelp(control, help);
        buttons->Add(control, 0, wxEXPAND | wxBOTTOM, 3);
    };
    button(ID_ADD, _("&Add"), _("Add an entry to the ToC."));
    button(ID_REMOVE, _("&Remove"), _("Remove the selected ToC entry."));
    button(ID_CLEAR_ALL, _("Clear &All"), _("Clear all ToC entries."));
    auto* arrows = new wxBoxSizer(wxHORIZONTAL);
    arrows->Add(MoveButton(this, ID_MOVE_UP, wxART_GO_UP, _("Move the selection up.")), 0, wxRIGHT, 3);
    arrows->Add(MoveButton(this, ID_MOVE_DOWN, wxART_GO_DOWN, _("Move the selection down.")));
    buttons->Add(arrows);

    top->Add(new wxStaticText(this, wxID_STATIC, _("&Title:")), 0, wxLEFT | wxRIGHT, 5);
    m_titleCtrl = new wxTextCtrl(this, ID_TITLE);
    ebSetControlHelp(m_titleCtrl, _("The ToC entry title."));
    top->Add(m_titleCtrl, 0, wxEXPAND | wxALL, 5);

    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    top->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Level:")), 0, wxALIGN_CENTER_VERTICAL);
    m_levelCtrl =
        new wxSpinCtrl(this, ID_LEVEL, "1", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 6, 1);
    ebSetControlHelp(m_levelCtrl, _("The level of the ToC entry."));
    grid->Add(m_levelCtrl);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Document id:")), 0, wxALIGN_CENTER_VERTICAL);
    m_documentIdCtrl = new wxTextCtrl(this, ID_DOCUMENT_ID);
    ebSetControlHelp(m_documentIdCtrl, _("The document identifier."));
    grid->Add(m_documentIdCtrl, 0, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("B&ookmark:")), 0, wxALIGN_CENTER_VERTICAL);
    m_bookmarkCtrl = new wxTextCtrl(this, ID_BOOKMARK);
    ebSetControlHelp(m_bookmarkCtrl, _("A bookmark within the document."));
    grid->Add(m_bookmarkCtrl, 0, wxEXPAND);

    auto* target = new wxButton(this, ID_CHANGE_TARGET, _("Change Ta&rget"));
    ebSetControlHelp(target, _("Change the target id and bookmark."));
    top->Add(target, 0, wxALL, 5);

    Bind(wxEVT_LISTBOX, &qbTableOfContentsEntriesPanel::OnSelect, this, ID_ENTRIES_LIST);
    Bind(wxEVT_BUTTON, &qbTableOfContentsEntriesPanel::OnAdd, this, ID_ADD);
    Bind(wxEVT_BUTTON, &qbTableOfContentsEntriesPanel::OnRemove, this, ID_REMOVE);
    Bind(wxEVT_BUTTON, &qbTableOfContentsEntriesPanel::OnClearAll, this, ID_CLEAR_ALL);
    Bind(wxEVT_BUTTON, &qbTableOfContentsEntriesPanel::OnMoveUp, this, ID_MOVE_UP);
    Bind(wxEVT_BUTTON, &qbTableOfContentsEntriesPanel::OnMoveDown, this, ID_MOVE_DOWN);
    Bind(wxEVT_BUTTON, &qbTableOfContentsEntriesPanel::OnChangeTarget, this, ID_CHANGE_TARGET);
    // Title and level are followed as they change because both show in the list label. Typing in
    // the document id or bookmark has no handler and reaches the map at the next StoreEntry.
    Bind(wxEVT_TEXT, &qbTableOfContentsEntriesPanel::OnTitleChanged, this, ID_TITLE);
    Bind(wxEVT_SPINCTRL, &qbTableOfContentsEntriesPanel::OnLevelChanged, this, ID_LEVEL);
    Bind(wxEVT_TEXT, &qbTableOfContentsEntriesPanel::OnLevelChanged, this, ID_LEVEL);
    Bind(wxEVT_UPDATE_UI, &qbTableOfContentsEntriesPanel::OnUpdateAdd, this, ID_ADD);
    Bind(wxEVT_UPDATE_UI, &qbTableOfContentsEntriesPanel::OnUpdateNeedsSelection, this, ID_REMOVE);
    Bind(wxEVT_UPDATE_UI, &qbTableOfContentsEntriesPanel::OnUpdateClearAll, this, ID_CLEAR_ALL);
    Bind(wxEVT_UPDATE_UI, &qbTableOfContentsEntriesPanel::OnUpdateMoveUp, this, ID_MOVE_UP);
    Bind(wxEVT_UPDATE_UI, &qbTableOfContentsEntriesPanel::OnUpdateMoveDown, this, ID_MOVE_DOWN);
    // Covers the whole id range from ID_TITLE to ID_CHANGE_TARGET, so renumbering ids can change
    // which controls are greyed without a selection.
    Bind(wxEVT_UPDATE_UI, &qbTableOfContentsEntriesPanel::OnUpdateNeedsSelection, this, ID_TITLE,
         ID_CHANGE_TARGET);
}

// Keeps the pointer and edits the map itself, so the map must outlive its use here. Text not yet
// stored for the former map is dropped, hence TransferDataFromWindow comes before this call if it
// is to be kept, and TransferDataToWindow after it to show the new map.
void qbTableOfContentsEntriesPanel::SetNavMap(ebNavMap* map)
{
    m_navMap = map;
    m_selection = -1;
    m_level = 0;
    m_title.clear();
    m_documentId.clear();
    m_bookmark.clear();
}

bool qbTableOfContentsEntriesPanel::TransferDataToWindow()
{
    // Cleared first because RefreshList calls StoreEntry, which would otherwise write the text now
    // in the controls over an entry of the map.
    m_selection = -1;
    if (m_project && m_navMap && m_navMap->GetCount() > 0) {
        RefreshList(-1);
        LoadEntry();
    } else {
        m_list->Clear();
        LoadEntry();
    }
    return true;
}

bool qbTableOfContentsEntriesPanel::TransferDataFromWindow()
{
    StoreEntry();
    return true;
}

// Four spaces for each level below the first: level 3 gives 8 spaces before the title, level 1
// none, and a level under 1 counts as 1. An index outside the map gives an empty label.
wxString qbTableOfContentsEntriesPanel::GetEntryLabel(int index) const
{
    if (!m_project || !m_navMap || index < 0 || index >= static_cast<int>(m_navMap->GetCount()))
        return wxString();
    const ebNavMapItem& item = m_navMap->GetItem(static_cast<size_t>(index));
    const int level = item.m_level < 1 ? 1 : item.m_level;
    return wxString(' ', static_cast<size_t>(4 * (level - 1))) + item.m_title;
}

// The flag makes the title and level handlers ignore any event these calls cause; ChangeValue
// itself sends none. The former value is put back instead of false, since SelectEntry and
// RefreshList get here with the flag already raised.
void qbTableOfContentsEntriesPanel::FillControls()
{
    const bool updating = m_updating;
    m_updating = true;
    m_titleCtrl->ChangeValue(m_title);
    m_levelCtrl->SetValue(m_level);
    m_documentIdCtrl->ChangeValue(m_documentId);
    m_bookmarkCtrl->ChangeValue(m_bookmark);
    m_updating = updating;
}

void qbTableOfContentsEntriesPanel::ReadControls()
{
    m_title = m_titleCtrl->GetValue();
    m_level = m_levelCtrl->GetValue();
    m_documentId = m_documentIdCtrl->GetValue();
    m_bookmark = m_bookmarkCtrl->GetValue();
}

void qbTableOfContentsEntriesPanel::LoadEntry()
{
    if (m_selection >= 0 && m_project && m_navMap && m_selection < static_cast<int>(m_navMap->GetCount())) {
        ebNavMapItem& item = m_navMap->GetItem(static_cast<size_t>(m_selection));
        if (item.m_level <= 0)
            item.m_level = 1;
        m_title = item.m_title;
        // The source is split at the first comma: "12,intro" gives id "12" and bookmark "intro",
        // "12" gives an empty bookmark, and in "12,a,b" the bookmark is "a,b".
        if (!item.m_source.Contains(",")) {
            m_documentId = item.m_source;
            m_bookmark.clear();
        } else {
            m_documentId = item.m_source.BeforeFirst(',');
            m_bookmark = item.m_source.AfterFirst(',');
        }
        m_level = item.m_level;
    } else {
        m_title.clear();
        m_documentId.clear();
        m_bookmark.clear();
        m_level = 1;
    }
    FillControls();
}

// The inverse of LoadEntry: the fields take the control values in any case, but the map is written
// only for a valid m_selection. Callers set m_selection to -1 to keep later calls off the map.
void qbTableOfContentsEntriesPanel::StoreEntry()
{
    ReadControls();
    if (m_selection < 0 || !m_project || !m_navMap || m_selection >= static_cast<int>(m_navMap->GetCount()))
        return;
    ebNavMapItem& item = m_navMap->GetItem(static_cast<size_t>(m_selection));
    item.m_title = m_title;
    // The id is kept as typed: an entry may point anywhere the writer wants.
    item.m_source = m_bookmark.empty() ? m_documentId : m_documentId + "," + m_bookmark;
    item.m_level = m_level;
}

// The order matters: the controls still hold the old entry, so they are stored before m_selection
// moves on. With index -1 nothing is loaded and the controls keep their text.
void qbTableOfContentsEntriesPanel::SelectEntry(int index)
{
    const bool updating = m_updating;
    m_updating = true;
    StoreEntry();
    m_selection = index;
    if (m_selection != -1)
        LoadEntry();
    m_updating = updating;
}

// Index -1 means keep the row that was selected. An empty map returns early and leaves the entry
// controls and m_selection as they are, so callers that may have emptied it call LoadEntry
// themselves.
void qbTableOfContentsEntriesPanel::RefreshList(int index)
{
    const int remembered = m_list->GetSelection();
    m_list->Clear();
    if (m_navMap)
        for (size_t i = 0; i < m_navMap->GetCount(); ++i)
            m_list->Append(GetEntryLabel(static_cast<int>(i)));
    if (m_list->IsEmpty())
        return;
    int target = index;
    if (target == -1)
        target = remembered == wxNOT_FOUND ? 0 : remembered;
    const bool updating = m_updating;
    m_updating = true;
    // Writes pending text to the entry still selected; callers that moved entries have set
    // m_selection to -1, as the old index may now belong to another entry.
    StoreEntry();
    m_selection = -1;
    // After the last of three entries is removed, remembered row 2 no longer fits the 2 rows left,
    // so the first row is selected.
    if (target < 0 || target >= static_cast<int>(m_list->GetCount()))
        target = 0;
    m_list->SetSelection(target);
    m_selection = target;
    LoadEntry();
    m_updating = updating;
}

bool qbTableOfContentsEntriesPanel::CanEdit() const
{
    return m_project && !m_project->IsReadOnly();
}

bool qbTableOfContentsEntriesPanel::Confirm(const wxString& message, const wxString& caption)
{
    return wxMessageBox(message, caption, wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this)) == wxYES;
}

void qbTableOfContentsEntriesPanel::OnSelect(wxCommandEvent&)
{
    if (m_updating)
        return;
    SelectEntry(m_list->GetSelection());
}

// Relies on the caller to have checked map and m_selection. It writes just the map, so the caller
// must also update the id and bookmark controls, or the next StoreEntry puts the old target back.
void qbTableOfContentsEntriesPanel::SetTarget(long documentId, const wxString& bookmark)
{
    ebNavMapItem& item = m_navMap->GetItem(static_cast<size_t>(m_selection));
    item.m_source = FormatDocumentLinkTarget(documentId, bookmark);
}

void qbTableOfContentsEntriesPanel::OnAdd(wxCommandEvent&)
{
    if (!m_navMap || !m_project)
        return;
    qbBookmarkSelectorDialog2 dialog(qbBookmarkSelectorRoot(m_project), wxGetTopLevelParent(this),
                                     kBookmarkSelectorId, _("Bookmark Selector"), wxDefaultPosition,
                                     FromDIP(wxSize(333, 185)),
                                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    if (dialog.ShowModal() != wxID_OK)
        return;
    auto* document = wxDynamicCast(dialog.GetDocument(), qbRichTextScrap);
    if (!document)
        return;
    const wxString bookmark = dialog.GetBookmark();
    const wxString label = dialog.GetBookmarkContext();
    ebNavMapItem item(0, label.empty() ? document->GetTitle() : label,
                      FormatDocumentLinkTarget(document->GetId(), bookmark));
    StoreEntry();
    m_selection = -1;
    m_navMap->AddItem(item);
    // Selects the last row, where the new entry is expected: with 3 entries before, the count is
    // now 4 and the row is 3.
    RefreshList(static_cast<int>(m_navMap->GetCount()) - 1);
}

void qbTableOfContentsEntriesPanel::OnChangeTarget(wxCommandEvent&)
{
    if (!m_navMap || !m_project || m_selection < 0 || m_selection >= static_cast<int>(m_navMap->GetCount()))
        return;
    // Brings typed changes into the map first, since the target to preselect is parsed from the
    // stored source.
    StoreEntry();
    long documentId = -1;
    wxString bookmark;
    if (!ParseDocumentLinkTarget(m_navMap->GetItem(static_cast<size_t>(m_selection)).m_source, documentId,
                                 bookmark))
        return;
    qbBookmarkSelectorDialog2 dialog(qbBookmarkSelectorRoot(m_project), wxGetTopLevelParent(this),
                                     kBookmarkSelectorId, _("Bookmark Selector"), wxDefaultPosition,
                                     FromDIP(wxSize(333, 185)),
                                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    // An id of -1, or one the project does not find, opens the dialog without a preselection.
    if (documentId != -1)
        if (tsDocument* current = m_project->FindDocumentById(static_cast<int>(documentId)))
            dialog.SelectDocument(current, bookmark);
    if (dialog.ShowModal() != wxID_OK)
        return;
    auto* section = wxDynamicCast(dialog.GetDocument(), qbTextSectionScrap);
    if (!section)
        return;
    const wxString chosen = dialog.GetBookmark();
    SetTarget(section->GetId(), chosen);
    m_documentIdCtrl->ChangeValue(wxString::Format("%ld", long(section->GetId())));
    m_bookmarkCtrl->ChangeValue(chosen);
}

void qbTableOfContentsEntriesPanel::RemoveSelected()
{
    if (!m_navMap || !m_project || m_selection < 0 || m_selection >= static_cast<int>(m_navMap->GetCount()))
        return;
    StoreEntry();
    const int removed = m_selection;
    // Without this, RefreshList would store the removed entry's text in the entry that slid into
    // its place: with row 1 of three gone, the former row 2.
    m_selection = -1;
    m_navMap->m_items.RemoveAt(static_cast<size_t>(removed));
    RefreshList(-1);
    // RefreshList returns early on an empty list, so the controls are blanked here.
    if (m_navMap->GetCount() == 0)
        LoadEntry();
}

void qbTableOfContentsEntriesPanel::OnRemove(wxCommandEvent&)
{
    if (!m_navMap || !m_project || m_selection < 0 || m_selection >= static_cast<int>(m_navMap->GetCount()))
        return;
    const wxString title = m_navMap->GetItem(static_cast<size_t>(m_selection)).m_title;
    if (Confirm(wxString::Format(_("Remove '%s'?"), title), _("Remove Item")))
        RemoveSelected();
}

void qbTableOfContentsEntriesPanel::ClearAll()
{
    StoreEntry();
    m_selection = -1;
    if (!m_project || !m_navMap)
        return;
    m_navMap->m_items.Clear();
    RefreshList(-1);
    LoadEntry();
}

void qbTableOfContentsEntriesPanel::OnClearAll(wxCommandEvent&)
{
    if (Confirm(_("Clear all items?"), _("Clear Items")))
        ClearAll();
}

// Swaps the selected entry with its neighbour and selects it in its new row; at either end of the
// map nothing happens. Moving C up in A, B, C swaps rows 2 and 1 to give A, C, B, with row 1
// selected.
void qbTableOfContentsEntriesPanel::MoveSelected(bool up)
{
    if (!m_project || !m_navMap || m_list->IsEmpty())
        return;
    const int from = m_selection;
    const int count = static_cast<int>(m_navMap->GetCount());
    if (from < 0 || from >= count || (up && from < 1) || (!up && from >= count - 1))
        return;
    const int to = up ? from - 1 : from + 1;
    StoreEntry();
    // If this still pointed at row 2, the store inside RefreshList would write C over B there.
    m_selection = -1;
    ebNavMapItem& a = m_navMap->GetItem(static_cast<size_t>(from));
    ebNavMapItem& b = m_navMap->GetItem(static_cast<size_t>(to));
    const ebNavMapItem held(a);
    a = b;
    b = held;
    RefreshList(to);
}

void qbTableOfContentsEntriesPanel::OnMoveUp(wxCommandEvent&)
{
    MoveSelected(true);
}

void qbTableOfContentsEntriesPanel::OnMoveDown(wxCommandEvent&)
{
    MoveSelected(false);
}

// The entry is stored first because GetEntryLabel reads the title and level from the map.
// Replacing one label spares a full RefreshList at each keystroke.
void qbTableOfContentsEntriesPanel::OnTitleChanged(wxCommandEvent&)
{
    if (m_updating)
        return;
    StoreEntry();
    if (m_selection >= 0 && m_selection < static_cast<int>(m_list->GetCount()))
        m_list->SetString(static_cast<unsigned int>(m_selection), GetEntryLabel(m_selection));
}

// A new level alters the indent, so the label is redone in the same way: from level 1 to 2 it
// gains 4 spaces.
void qbTableOfContentsEntriesPanel::OnLevelChanged(wxCommandEvent& event)
{
    OnTitleChanged(event);
}

// The update handlers work out their state from project and list each time wxWidgets asks, so no
// action has to switch the buttons itself.
void qbTableOfContentsEntriesPanel::OnUpdateAdd(wxUpdateUIEvent& event)
{
    event.Enable(CanEdit());
}

void qbTableOfContentsEntriesPanel::OnUpdateNeedsSelection(wxUpdateUIEvent& event)
{
    event.Enable(CanEdit() && m_list->GetSelection() != wxNOT_FOUND);
}

void qbTableOfContentsEntriesPanel::OnUpdateClearAll(wxUpdateUIEvent& event)
{
    event.Enable(CanEdit() && !m_list->IsEmpty());
}

void qbTableOfContentsEntriesPanel::OnUpdateMoveUp(wxUpdateUIEvent& event)
{
    event.Enable(CanEdit() && !m_list->IsEmpty() && m_list->GetSelection() > 0);
}

// The last row cannot move down: with 4 rows, row 3 fails the test 3 < 3. MoveSelected applies the
// same limit to m_selection and the map.
void qbTableOfContentsEntriesPanel::OnUpdateMoveDown(wxUpdateUIEvent& event)
{
    const int selection = m_list->GetSelection();
    event.Enable(CanEdit() && !m_list->IsEmpty() && selection != wxNOT_FOUND &&
                 selection < static_cast<int>(m_list->GetCount()) - 1);
}
