/*
 * Shows the index entries held in the project data and edits them in place, with no working copy.
 * List rows and array entries share the same order, and m_current is the index of the entry whose
 * values are in the edit boxes, or -1 for none. ShowEntry is the single way to change it: it
 * stores the boxes into the old entry before loading the new one. Code that removes, swaps or
 * sorts entries therefore calls ShowEntry(-1) first, changes the array, then rebuilds the rows
 * with UpdateList. While m_updating is set, the list and text handlers ignore events caused by the
 * panel itself.
 */
#include "tools/qbIndexEntriesPanel.h"

#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "project/ebNavMap.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/templates/AlphabeticalIndex.h"
#include "tools/ebElementEditorDialog.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbIndexEntriesPanel, wxPanel);

qbIndexEntriesPanel::qbIndexEntriesPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                         const wxSize& size, long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

// Both constructors run this, and the default one does not go on to Create, so the control
// pointers stay null until Create is called.
void qbIndexEntriesPanel::Init()
{
    m_entriesLabel = nullptr;
    m_list = nullptr;
    m_documentCtrl = nullptr;
    m_project = nullptr;
    m_data = nullptr;
    m_updating = false;
    m_firstShow = true;
    m_current = -1;
}

bool qbIndexEntriesPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 long style)
{
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

void qbIndexEntriesPanel::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_entriesLabel = new wxStaticText(this, wxID_STATIC, _("&Entries:"));
    top->Add(m_entriesLabel, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    m_list =
        new wxListBox(this, ID_LIST, wxDefaultPosition, FromDIP(wxSize(300, 120)), 0, nullptr, wxLB_SINGLE);
    ebSetControlHelp(m_list, _("Current index entries."));
    top->Add(m_list, 1, wxEXPAND | wxALL, 5);

    auto* grid = new wxFlexGridSizer(2, 4, 5);
    grid->AddGrowableCol(1);
    top->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    // Each validator keeps a pointer to a string member of the panel. The base class transfer
    // functions use it to copy between m_text, m_key1, m_key2 or m_key3 and the box, which is why
    // LoadCurrentEntry and StoreCurrentEntry work through those members.
    const auto field = [this, grid](wxWindowID id, const wxString& label, wxString* value,
                                    const wxString& help) {
        grid->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* text = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                    wxGenericValidator(value));
        ebSetControlHelp(text, help);
        grid->Add(text, 0, wxEXPAND);
        return text;
    };
    field(ID_ENTRY, _("&Entry:"), &m_text, _("The entry that will appear in the index."));
    field(ID_KEY1, _("&1st Key:"), &m_key1,
          _("The optional first-level key under which the entry will appear."));
    field(ID_KEY2, _("&2nd Key:"), &m_key2,
          _("The optional second-level key under which the entry will appear."));
    field(ID_KEY3, _("&3rd Key:"), &m_key3,
          _("The optional third-level key under which the entry will appear."));
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Document:")), 0, wxALIGN_CENTER_VERTICAL);
    // This box has no validator, because it shows a title looked up from the entry's link.
    // ShowEntry fills it.
    m_documentCtrl =
        new wxTextCtrl(this, ID_DOCUMENT, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    grid->Add(m_documentCtrl, 0, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALL, 5);
    const auto button = [this, buttons](wxWindowID id, const wxString& label, const wxString& help) {
        auto* control = new wxButton(this, id, label);
        ebSetControlHelp(control, help);
        buttons->Add(control, 0, wxRIGHT, 5);
    };
    button(ID_REMOVE, _("&Remove"), _("Remove the selected index entry."));
    button(ID_SORT, _("&Sort"), _("Sorts the items alphabetically."));
    button(ID_CLEAR_ALL, _("Clear &All"), _("Clear all index entries."));
    const auto arrow = [this, buttons](wxWindowID id, const wxArtID& art, const wxString& help) {
        auto* control = new wxBitmapButton(
            this, id, wxArtProvider::GetBitmap(art, wxART_BUTTON, FromDIP(wxSize(16, 16))));
        ebSetControlHelp(control, help);
        buttons->Add(control, 0, wxRIGHT, 2);
    };
    arrow(ID_MOVE_UP, wxART_GO_UP, _("Move the selection up."));
    arrow(ID_MOVE_DOWN, wxART_GO_DOWN, _("Move the selection down."));

    Bind(wxEVT_LISTBOX, &qbIndexEntriesPanel::OnEntrySelected, this, ID_LIST);
    for (int id : {ID_ENTRY, ID_KEY1, ID_KEY2, ID_KEY3})
        Bind(wxEVT_TEXT, &qbIndexEntriesPanel::OnEntryTextChanged, this, id);
    Bind(wxEVT_BUTTON, &qbIndexEntriesPanel::OnRemoveEntry, this, ID_REMOVE);
    Bind(wxEVT_BUTTON, &qbIndexEntriesPanel::OnSortEntries, this, ID_SORT);
    Bind(wxEVT_BUTTON, &qbIndexEntriesPanel::OnClearAll, this, ID_CLEAR_ALL);
    Bind(wxEVT_BUTTON, &qbIndexEntriesPanel::OnMoveUp, this, ID_MOVE_UP);
    Bind(wxEVT_BUTTON, &qbIndexEntriesPanel::OnMoveDown, this, ID_MOVE_DOWN);
    for (int id : {ID_ENTRY, ID_KEY1, ID_KEY2, ID_KEY3})
        Bind(wxEVT_UPDATE_UI, &qbIndexEntriesPanel::OnUpdateIfEntrySelected, this, id);
    Bind(wxEVT_UPDATE_UI, &qbIndexEntriesPanel::OnUpdateRemoveEntry, this, ID_REMOVE);
    Bind(wxEVT_UPDATE_UI, &qbIndexEntriesPanel::OnUpdateIfEntries, this, ID_SORT);
    Bind(wxEVT_UPDATE_UI, &qbIndexEntriesPanel::OnUpdateIfEntries, this, ID_CLEAR_ALL);
    Bind(wxEVT_UPDATE_UI, &qbIndexEntriesPanel::OnUpdateMoveUp, this, ID_MOVE_UP);
    Bind(wxEVT_UPDATE_UI, &qbIndexEntriesPanel::OnUpdateMoveDown, this, ID_MOVE_DOWN);
}

// Counts as empty without project data, so an index check against Count() also protects the use of
// m_data that follows it.
size_t qbIndexEntriesPanel::Count() const
{
    return m_data ? m_data->m_indexEntries.GetEntries().GetCount() : 0;
}

bool qbIndexEntriesPanel::CanEdit() const
{
    return m_project && !m_project->IsReadOnly();
}

// Keys "Animals", "" and "Dogs" with the text "Beagle" give "Animals, Dogs, Beagle". An index
// outside the array gives an empty label.
wxString qbIndexEntriesPanel::GetEntryLabel(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= Count())
        return wxString();
    const wxRichTextIndexEntry& entry = m_data->m_indexEntries.GetEntries()[static_cast<size_t>(index)];
    // The keys given, in order, then the text: a second key without a first is still listed.
    wxString label;
    for (const wxString* key : {&entry.m_key1, &entry.m_key2, &entry.m_key3})
        if (!key->empty())
            label << *key << ", ";
    return label + entry.m_text;
}

void qbIndexEntriesPanel::LoadCurrentEntry()
{
    // The earlier value is put back at the end instead of false, so a call from inside ShowEntry
    // or SortEntries does not lift their guard too soon.
    const bool updating = m_updating;
    m_updating = true;
    if (m_current >= 0 && static_cast<size_t>(m_current) < Count()) {
        const wxRichTextIndexEntry& entry =
            m_data->m_indexEntries.GetEntries()[static_cast<size_t>(m_current)];
        m_text = entry.m_text;
        m_key1 = entry.m_key1;
        m_key2 = entry.m_key2;
        m_key3 = entry.m_key3;
    } else {
        // With no current entry the boxes are emptied, so the text of a removed entry does not
        // linger.
        m_text.clear();
        m_key1.clear();
        m_key2.clear();
        m_key3.clear();
    }
    // The base version is named because this class's override calls LoadCurrentEntry and would
    // recurse. Filling a box raises a text event; without m_updating the handler would read all
    // four boxes back and overwrite values not yet shown.
    wxPanel::TransferDataToWindow();
    m_updating = updating;
}

// Copies the boxes into the entry at m_current and leaves its bookmark alone. It does nothing when
// no valid entry is current, which is what makes ShowEntry(-1) a way to detach the boxes from the
// array.
void qbIndexEntriesPanel::StoreCurrentEntry()
{
    if (m_current < 0 || static_cast<size_t>(m_current) >= Count())
        return;
    // Named as the base version because the override in this class calls back into
    // StoreCurrentEntry.
    wxPanel::TransferDataFromWindow();
    wxRichTextIndexEntry& entry = m_data->m_indexEntries.GetEntries()[static_cast<size_t>(m_current)];
    entry.m_text = m_text;
    entry.m_key1 = m_key1;
    entry.m_key2 = m_key2;
    entry.m_key3 = m_key3;
}

void qbIndexEntriesPanel::ShowEntry(int index)
{
    const bool updating = m_updating;
    m_updating = true;
    // Has to run while m_current still names the old entry; after the assignment below, the old
    // text would go into the new entry.
    StoreCurrentEntry();
    m_current = index;
    m_documentCtrl->ChangeValue(wxString());
    // For -1 the boxes keep their old text, so callers that leave the list empty call
    // LoadCurrentEntry afterwards to blank them.
    if (index != -1) {
        LoadCurrentEntry();
        if (static_cast<size_t>(index) < Count()) {
            const wxString& link = m_data->m_indexEntries.GetEntries()[static_cast<size_t>(index)].m_bookmark;
            long id = 0;
            wxString bookmark;
            // The title appears only when the link starts with "doc:", can be parsed and names a
            // document the project has. Otherwise the box stays empty, as cleared above.
            if (link.StartsWith("doc:") && ParseDocumentLinkTarget(link.AfterFirst(':'), id, bookmark) &&
                m_project)
                if (tsDocument* document = m_project->FindDocumentById(static_cast<int>(id)))
                    m_documentCtrl->ChangeValue(document->GetTitle());
        }
    }
    m_updating = updating;
}

void qbIndexEntriesPanel::UpdateList(int index)
{
    // Read before Clear, which loses the selection.
    const int remembered = m_list->GetSelection();
    m_list->Clear();
    for (size_t i = 0; i < Count(); ++i)
        m_list->Append(GetEntryLabel(static_cast<int>(i)));
    // An empty list returns before ShowEntry, so the boxes are left to the caller.
    if (m_list->IsEmpty())
        return;
    // The remembered value is a row number, not an entry. After removing row 1 of 3, row 1 is
    // chosen again and shows the former row 2; after removing the last row, the number is out of
    // range and row 0 is chosen.
    int row = index == -1 ? (remembered == wxNOT_FOUND ? 0 : remembered) : index;
    if (row < 0 || row >= static_cast<int>(m_list->GetCount()))
        row = 0;
    ShowEntry(-1);
    m_list->SetSelection(row);
    // SetSelection sends no selection event, so the entry has to be shown explicitly.
    ShowEntry(row);
}

bool qbIndexEntriesPanel::TransferDataToWindow()
{
    // The list is filled once, on the first transfer that finds a project and at least one entry.
    // Later transfers only reload the boxes, and the flag stays set as long as there is nothing to
    // list.
    if (m_firstShow && m_project && Count() > 0) {
        m_current = -1;
        UpdateList(-1);
        m_firstShow = false;
    }
    LoadCurrentEntry();
    return true;
}

bool qbIndexEntriesPanel::TransferDataFromWindow()
{
    StoreCurrentEntry();
    return true;
}

bool qbIndexEntriesPanel::Confirm(const wxString& message, const wxString& caption)
{
    return tsProjectManager::Prompt(message, caption, wxYES_NO | wxICON_QUESTION,
                                    wxGetTopLevelParent(this)) == wxYES;
}

void qbIndexEntriesPanel::OnEntrySelected(wxCommandEvent&)
{
    if (m_updating)
        return;
    m_updating = true;
    // Without a selection GetSelection gives wxNOT_FOUND, which is -1 and so shows no entry.
    ShowEntry(m_list->GetSelection());
    m_updating = false;
}

void qbIndexEntriesPanel::OnEntryTextChanged(wxCommandEvent&)
{
    if (m_updating)
        return;
    // Each change of text is stored at once and the row label rebuilt from the stored entry, so
    // the order of these two steps matters.
    StoreCurrentEntry();
    if (m_current >= 0 && m_current < static_cast<int>(m_list->GetCount()))
        m_list->SetString(static_cast<unsigned int>(m_current), GetEntryLabel(m_current));
}

void qbIndexEntriesPanel::RemoveCurrent()
{
    if (m_current < 0 || static_cast<size_t>(m_current) >= Count())
        return;
    const int removed = m_current;
    // Detaches the boxes before the removal. Otherwise the next store would write the removed
    // entry's text over the one that moves into its place. The index is saved first because this
    // call resets m_current.
    ShowEntry(-1);
    m_data->m_indexEntries.GetEntries().RemoveAt(static_cast<size_t>(removed));
    UpdateList(-1);
    // UpdateList stops early on an empty list, so the boxes are blanked here.
    if (Count() == 0)
        LoadCurrentEntry();
}

void qbIndexEntriesPanel::OnRemoveEntry(wxCommandEvent&)
{
    // Checked before the question as well as in RemoveCurrent, because the entry's text is needed
    // for the message.
    if (m_current < 0 || static_cast<size_t>(m_current) >= Count())
        return;
    const wxString text = m_data->m_indexEntries.GetEntries()[static_cast<size_t>(m_current)].m_text;
    if (Confirm(wxString::Format(_("Remove '%s'?"), text), _("Remove Item")))
        RemoveCurrent();
}

void qbIndexEntriesPanel::ClearAll()
{
    ShowEntry(-1);
    if (!m_project || !m_data)
        return;
    m_data->m_indexEntries.GetEntries().Clear();
    UpdateList(-1);
    LoadCurrentEntry();
}

void qbIndexEntriesPanel::OnClearAll(wxCommandEvent&)
{
    if (Confirm(_("Clear all items?"), _("Clear Items")))
        ClearAll();
}

// Swaps the current entry with its neighbour and keeps it selected: moving up from 2 exchanges
// entries 2 and 1 and then selects row 1. The first entry cannot go up nor the last one down.
void qbIndexEntriesPanel::MoveCurrent(bool up)
{
    const int count = static_cast<int>(Count());
    if (!m_project || count == 0 || m_current < 0 || m_current >= count || (up && m_current == 0) ||
        (!up && m_current == count - 1))
        return;
    const int from = m_current;
    const int to = up ? from - 1 : from + 1;
    // Stores pending text into the entry at its old place before the swap, so the edits travel
    // with it.
    ShowEntry(-1);
    wxRichTextIndexEntryArray& entries = m_data->m_indexEntries.GetEntries();
    const wxRichTextIndexEntry held(entries[static_cast<size_t>(from)]);
    entries[static_cast<size_t>(from)] = entries[static_cast<size_t>(to)];
    entries[static_cast<size_t>(to)] = held;
    UpdateList(to);
}

void qbIndexEntriesPanel::OnMoveUp(wxCommandEvent&)
{
    MoveCurrent(true);
}

void qbIndexEntriesPanel::OnMoveDown(wxCommandEvent&)
{
    MoveCurrent(false);
}

void qbIndexEntriesPanel::SortEntries()
{
    if (Count() == 0)
        return;
    m_updating = true;
    StoreCurrentEntry();
    ShowEntry(-1);
    m_current = -1;
    SortIndexEntries(m_data->m_indexEntries, m_data->m_indexInfo);
    // Keeps the selected row number, so after sorting the boxes may show a different entry from
    // before.
    UpdateList(-1);
    m_updating = false;
}

void qbIndexEntriesPanel::OnSortEntries(wxCommandEvent&)
{
    SortEntries();
}

void qbIndexEntriesPanel::OnUpdateIfEntrySelected(wxUpdateUIEvent& event)
{
    event.Enable(!m_list->IsEmpty() && m_current >= 0 && CanEdit());
}

// Goes by the list's selection, while the other single-entry handlers go by m_current.
void qbIndexEntriesPanel::OnUpdateRemoveEntry(wxUpdateUIEvent& event)
{
    event.Enable(m_list->GetSelection() != wxNOT_FOUND && CanEdit());
}

void qbIndexEntriesPanel::OnUpdateIfEntries(wxUpdateUIEvent& event)
{
    event.Enable(!m_list->IsEmpty() && CanEdit());
}

void qbIndexEntriesPanel::OnUpdateMoveUp(wxUpdateUIEvent& event)
{
    event.Enable(!m_list->IsEmpty() && m_current > 0 && CanEdit());
}

// With three rows the last index is 2, and 2 < 3 - 1 fails, so the button is disabled on the last
// row.
void qbIndexEntriesPanel::OnUpdateMoveDown(wxUpdateUIEvent& event)
{
    event.Enable(!m_list->IsEmpty() && m_current >= 0 &&
                 m_current < static_cast<int>(m_list->GetCount()) - 1 && CanEdit());
}
