/*
 * Lets the user manage the preset libraries of a source: a list of all libraries on top, and below
 * it two notebook pages with the presets and the exceptions of the selected one. The position in
 * the library list is the flat number by which the source finds the collection and the library,
 * and m_library points at that library for both pages. The handlers for presets and exceptions
 * change the library in place, call Changed to save its category and set m_modified, and then
 * redraw their page with a new selection. RefreshLibraries reloads everything and needs the source
 * to be set first.
 */
#include "richtextutils/wxRichTextAdvancedFindPresetManagerPanel.h"

#include "richtextutils/wxRichTextAdvancedFindExceptionDialog.h"
#include "richtextutils/wxRichTextAdvancedFindPresetDialog.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLists.h"
#include "foundation/SystemColours.h"
#include "ui/wxMultipleChoiceDialog.h"
#include "ui/wxUICustomization.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <functional>

wxUICustomization* wxRichTextAdvancedFindPresetManagerPanel::sm_uiCustomization = nullptr;
// This and the next are one-time requests, taken by the next RefreshLibraries that has a source
// and then cleared: the library path to select, and whether to open the Exceptions page.
wxString wxRichTextAdvancedFindPresetManagerPanel::sm_libraryToSelect;
bool wxRichTextAdvancedFindPresetManagerPanel::sm_showExceptionsPage = false;

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextAdvancedFindPresetManagerPanel, wxPanel);

using Panel = wxRichTextAdvancedFindPresetManagerPanel;

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextAdvancedFindPresetManagerPanel, wxPanel)
    EVT_LISTBOX(ID_PRESET_MANAGER_LIBRARIES, Panel::OnLibrarySelected)
    EVT_BUTTON(ID_PRESET_MANAGER_ADD_LIBRARY, Panel::OnAddLibrary)
    EVT_BUTTON(ID_PRESET_MANAGER_DELETE_LIBRARY, Panel::OnDeleteLibrary)
    EVT_BUTTON(ID_PRESET_MANAGER_RENAME_LIBRARY, Panel::OnRenameLibrary)
    EVT_BUTTON(ID_PRESET_MANAGER_IMPORT, Panel::OnImportLibraries)
    EVT_BUTTON(ID_PRESET_MANAGER_EXPORT, Panel::OnExportLibraries)
    EVT_BUTTON(ID_PRESET_MANAGER_ADD_PRESET, Panel::OnAddPreset)
    EVT_BUTTON(ID_PRESET_MANAGER_EDIT_PRESET, Panel::OnEditPreset)
    EVT_LISTBOX_DCLICK(ID_PRESET_MANAGER_PRESETS, Panel::OnPresetDoubleClick)
    EVT_BUTTON(ID_PRESET_MANAGER_DELETE_PRESET, Panel::OnDeletePreset)
    EVT_BUTTON(ID_PRESET_MANAGER_PRESET_UP, Panel::OnMovePreset)
    EVT_BUTTON(ID_PRESET_MANAGER_PRESET_DOWN, Panel::OnMovePreset)
    EVT_BUTTON(ID_PRESET_MANAGER_SORT_PRESETS, Panel::OnSortPresets)
    EVT_BUTTON(ID_PRESET_MANAGER_CLEAR_PRESETS, Panel::OnClearPresets)
    EVT_BUTTON(ID_PRESET_MANAGER_ADD_EXCEPTION, Panel::OnAddException)
    EVT_BUTTON(ID_PRESET_MANAGER_EDIT_EXCEPTION, Panel::OnEditException)
    EVT_LISTBOX_DCLICK(ID_PRESET_MANAGER_EXCEPTIONS, Panel::OnEditException)
    EVT_BUTTON(ID_PRESET_MANAGER_DELETE_EXCEPTION, Panel::OnDeleteException)
    EVT_BUTTON(ID_PRESET_MANAGER_SORT_EXCEPTIONS, Panel::OnSortExceptions)
    EVT_BUTTON(ID_PRESET_MANAGER_CLEAR_EXCEPTIONS, Panel::OnClearExceptions)
    EVT_UPDATE_UI_RANGE(ID_PRESET_MANAGER_ADD_LIBRARY, ID_PRESET_MANAGER_CLEAR_PRESETS, Panel::OnUpdate)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

wxString Caption()
{
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Quobe");
}

// The category to add to, or -1. The toolkit's own chooser sizes a list of two names too small for
// its scroll bar (GTK then complains on every showing): its list gets room for a few rows.
int ChooseCategory(wxWindow* parent, const wxArrayString& names)
{
    wxSingleChoiceDialog dialog(parent, _("Choose a category"), Caption(), names);
    for (wxWindow* child : dialog.GetChildren()) {
        if (auto* list = wxDynamicCast(child, wxListBox))
            list->SetMinSize(dialog.FromDIP(wxSize(200, 120)));
    }
    if (wxSizer* sizer = dialog.GetSizer())
        sizer->SetSizeHints(&dialog);
    dialog.SetSelection(0);
    return dialog.ShowModal() == wxID_OK ? dialog.GetSelection() : -1;
}

wxString PresetFileFilter()
{
    return _("Quobe Find Presets (*.qfpresets)|*.qfpresets") + wxS("|") + _("All Files (*.*)|*.*");
}

void ShowReadOnly(wxWindow* parent)
{
    wxMessageBox(_("Sorry, this category is read-only."), Caption(), wxOK | wxICON_INFORMATION, parent);
}

// Every item ticked at first; false on Cancel.
bool ChooseItems(wxWindow* parent, const wxArrayString& labels, wxArrayInt& chosen)
{
    chosen.clear();
    // With one item there is nothing to choose, so no dialog is shown and the answer holds index
    // 0.
    if (labels.size() == 1) {
        chosen.Add(0);
        return true;
    }
    wxMultipleChoiceDialog dialog(parent, _("Preset libraries"), Caption(), labels);
    dialog.CheckAll(true);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    chosen = dialog.GetSelections();
    return true;
}

// The edited item takes the dialog's result, or the result is appended; answers the position to select.
template <typename T> int StoreEdited(wxRichTextOwningArray<T>& items, T* edited, const T& result, int selection)
{
    // An edited item is assigned in place and keeps its address, so pointers to it stay good. A
    // new one goes to the end: with 4 items before, the answer is 4, the position of the fifth.
    if (edited) {
        *edited = result;
        return selection;
    }
    items.Add(result);
    return static_cast<int>(items.GetCount()) - 1;
}

// Answers the position to select next: the same one, or the one before when the last went.
template <typename T> int RemoveAt(wxRichTextOwningArray<T>& items, int position)
{
    items.RemoveAt(static_cast<size_t>(position));
    // Of 3 items, removing position 1 answers 1, where the next item has moved up, and removing
    // position 2 answers 1 as well. Removing the only item answers -1, which RefreshList takes as
    // no selection; the count is cast to int before 1 is taken off, or this would wrap to a huge
    // number.
    return std::min(position, static_cast<int>(items.GetCount()) - 1);
}

} // namespace

Panel::wxRichTextAdvancedFindPresetManagerPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

// Builds the controls but loads no library; TransferDataToWindow does that once the source is set.
bool Panel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    wxPanel::Create(parent, id, pos, size, style, wxS("panel"));
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

bool Panel::ShowToolTips()
{
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

void Panel::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const auto help = MakeHelpTextSetter(ShowToolTips());
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    outer->Add(new wxStaticText(this, wxID_STATIC, _("&Preset libraries:")), 0, wxALIGN_LEFT | wxALL, border);
    auto* libraryRow = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(libraryRow, 0, wxGROW, 0);
    // Must not be sorted: an item's position is passed as the flat number to GetLibraryAtFlatIndex
    // and GetFlatLibraryIndexes.
    m_libraryList = new wxListBox(this, ID_PRESET_MANAGER_LIBRARIES, wxDefaultPosition,
                                  ConvertDialogToPixels(wxSize(173, 50)), 0, nullptr, wxLB_SINGLE);
    libraryRow->Add(m_libraryList, 1, wxGROW | wxALL, border);

    auto bitmapButton = [&](wxWindow* parent, wxSizer* into, wxWindowID id, const wxArtID& art,
                            const wxArtID& fallback, const wxString& text) {
        // Art asked for by such a name needs a provider that knows it; when no bitmap comes back,
        // the fallback art takes its place.
        wxBitmap bitmap = wxArtProvider::GetBitmap(art, wxART_BUTTON, wxSize(16, 16));
        if (!bitmap.IsOk())
            bitmap = wxArtProvider::GetBitmap(fallback, wxART_BUTTON, wxSize(16, 16));
        auto* button = new wxBitmapButton(parent, id, bitmap);
        help(button, text);
        into->Add(button, 0, wxALIGN_TOP | wxALL, border);
    };
    bitmapButton(this, libraryRow, ID_PRESET_MANAGER_ADD_LIBRARY, wxS("wxART_PLUS"), wxART_PLUS,
                 _("Adds a preset library."));
    bitmapButton(this, libraryRow, ID_PRESET_MANAGER_DELETE_LIBRARY, wxS("wxART_DELETE"), wxART_DELETE,
                 _("Deletes a preset library."));
    libraryRow->AddSpacer(border);
    bitmapButton(this, libraryRow, ID_PRESET_MANAGER_RENAME_LIBRARY, wxS("wxART_EDIT_PROPERTIES"), wxART_EDIT,
                 _("Renames a preset library."));
    libraryRow->AddSpacer(border);
    bitmapButton(this, libraryRow, ID_PRESET_MANAGER_IMPORT, wxS("wxART_FILE_OPEN"), wxART_FILE_OPEN,
                 _("Imports a preset library from a file."));
    bitmapButton(this, libraryRow, ID_PRESET_MANAGER_EXPORT, wxS("wxART_FILE_SAVE"), wxART_FILE_SAVE,
                 _("Saves preset library to a file."));

    m_notebook = new wxNotebook(this, ID_PRESET_MANAGER_NOTEBOOK);
    outer->Add(m_notebook, 1, wxGROW | wxALL, border);
    // Makes one notebook page with the list on the left and a column of buttons on the right.
    // makeList gets the page as the parent and stores the new list in its member, and column hands
    // the button sizer back so that more can be added to it, as is done for the move buttons
    // below.
    auto page = [&](wxWindowID pageId, const wxString& title, const std::function<wxWindow*(wxWindow*)>& makeList,
                    std::initializer_list<std::pair<wxWindowID, wxString>> buttons, wxSizer*& column) {
        auto* panel = new wxPanel(m_notebook, pageId);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        panel->SetSizer(row);
        row->Add(makeList(panel), 1, wxGROW | wxALL, border);
        column = new wxBoxSizer(wxVERTICAL);
        row->Add(column, 0, wxGROW, 0);
        for (const auto& entry : buttons) {
            if (entry.first == wxID_SEPARATOR) {
                column->AddSpacer(border * 2);
                continue;
            }
            auto* button = new wxButton(panel, entry.first, entry.second);
            // The hint is picked by id for the two Add buttons and otherwise by comparing the
            // translated label, so a label changed in one of the button lists below has to be
            // changed here too; what matches none is taken for the button that clears the list.
            help(button, entry.first == ID_PRESET_MANAGER_ADD_PRESET || entry.first == ID_PRESET_MANAGER_ADD_EXCEPTION
                             ? _("Adds a new item.")
                         : entry.second == _("&Delete") ? _("Deletes the selected item.")
                         : entry.second == _("&Edit")   ? _("Edits the selected item.")
                         : entry.second == _("&Sort")   ? _("Sorts the items.")
                                                        : _("Deletes all items."));
            column->Add(button, 0, wxGROW | wxALL, border);
        }
        m_notebook->AddPage(panel, title);
        return panel;
    };
    wxSizer* presetColumn = nullptr;
    wxSizer* exceptionColumn = nullptr;
    wxPanel* presetsPage = page(ID_PRESET_MANAGER_PRESETS_PAGE, _("Presets"),
                                [this](wxWindow* parent) {
                                    m_presetList = new wxRichTextAdvancedFindPresetManagerListBox(
                                        parent, ID_PRESET_MANAGER_PRESETS, wxDefaultPosition,
                                        wxDLG_UNIT(parent, wxSize(180, 100)), GetDefaultBorderStyle());
                                    return m_presetList;
                                },
                                {{ID_PRESET_MANAGER_ADD_PRESET, _("&Add")},
                                 {ID_PRESET_MANAGER_DELETE_PRESET, _("&Delete")},
                                 {ID_PRESET_MANAGER_EDIT_PRESET, _("&Edit")},
                                 {wxID_SEPARATOR, wxString()},
                                 {ID_PRESET_MANAGER_SORT_PRESETS, _("&Sort")},
                                 {ID_PRESET_MANAGER_CLEAR_PRESETS, _("Clea&r All")}},
                                presetColumn);
    // The move buttons go under the column that page() built, and only the presets have them.
    // Their parent is the page, because the sizer belongs to it; their clicks still rise through
    // the notebook to this panel's event table.
    auto* moveRow = new wxBoxSizer(wxHORIZONTAL);
    presetColumn->Add(moveRow, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    bitmapButton(presetsPage, moveRow, ID_PRESET_MANAGER_PRESET_UP, wxS("wxART_MOVE_UP"), wxART_GO_UP,
                 _("Moves the selected item up."));
    bitmapButton(presetsPage, moveRow, ID_PRESET_MANAGER_PRESET_DOWN, wxS("wxART_MOVE_DOWN"), wxART_GO_DOWN,
                 _("Moves the selected item down."));
    page(ID_PRESET_MANAGER_EXCEPTIONS_PAGE, _("Exceptions"),
         [this](wxWindow* parent) {
             m_exceptionList = new wxRichTextAdvancedFindPresetManagerExceptionListBox(
                 parent, ID_PRESET_MANAGER_EXCEPTIONS, wxDefaultPosition, wxDLG_UNIT(parent, wxSize(180, 100)),
                 GetDefaultBorderStyle());
             return m_exceptionList;
         },
         {{ID_PRESET_MANAGER_ADD_EXCEPTION, _("&Add")},
          {ID_PRESET_MANAGER_DELETE_EXCEPTION, _("&Delete")},
          {ID_PRESET_MANAGER_EDIT_EXCEPTION, _("&Edit")},
          {wxID_SEPARATOR, wxString()},
          {ID_PRESET_MANAGER_SORT_EXCEPTIONS, _("&Sort")},
          {ID_PRESET_MANAGER_CLEAR_EXCEPTIONS, _("Clea&r All")}},
         exceptionColumn);
}

bool Panel::TransferDataToWindow()
{
    wxPanel::TransferDataToWindow();
    // Null asks for no library in particular, so FillLibraryControl selects the first one, unless
    // sm_libraryToSelect names another.
    RefreshLibraries(nullptr);
    return true;
}

bool Panel::TransferDataFromWindow()
{
    wxPanel::TransferDataFromWindow();
    return true;
}

wxRichTextAdvancedFindPreset* Panel::GetSelectedPreset() const
{
    // The row number is the index into the library's presets, so the list has to be refreshed
    // after each change of their order or count; Item answers null for a position past the end.
    if (!m_library || !m_presetList)
        return nullptr;
    const int selection = m_presetList->GetSelection();
    return selection == wxNOT_FOUND ? nullptr : m_library->GetPresets().Item(static_cast<size_t>(selection));
}

void Panel::RefreshLibraries(wxRichTextAdvancedFindPresetLibrary* library)
{
    if (!m_source)
        return;
    // While the flag is set, OnLibrarySelected returns at once, so a selection event sent during
    // the filling does not refresh the pages halfway through.
    m_updating = true;
    m_library = m_source->FillLibraryControl(m_libraryList, library);
    if (!sm_libraryToSelect.empty()) {
        for (unsigned int i = 0; i < m_libraryList->GetCount(); ++i) {
            // Compared without case against the "collection/library" text of the item. Without a
            // match, the library chosen by FillLibraryControl stays, and the request is dropped
            // all the same.
            if (m_libraryList->GetString(i).IsSameAs(sm_libraryToSelect, false)) {
                m_libraryList->SetSelection(static_cast<int>(i));
                m_library = m_source->GetLibraryAtFlatIndex(static_cast<int>(i));
                break;
            }
        }
        sm_libraryToSelect.clear();
    }
    RefreshPresets();
    RefreshExceptions();
    m_updating = false;
    if (sm_showExceptionsPage) {
        // Page 1 is Exceptions, by the order in which CreateControls adds the pages.
        m_notebook->SetSelection(1);
        sm_showExceptionsPage = false;
    }
}

void Panel::RefreshPresets(int select)
{
    RefreshList(m_presetList, select);
}

void Panel::RefreshExceptions(int select)
{
    RefreshList(m_exceptionList, select);
}

void Panel::RefreshList(wxRichTextAdvancedFindPresetListBox* list, int select)
{
    // The old value is put back at the end, not false, because RefreshLibraries gets here twice
    // with the flag already set and needs it to last through both calls.
    const bool wasUpdating = m_updating;
    m_updating = true;
    // Both lists get the library, whichever of them is redrawn, so that neither is left with one
    // that is no longer current.
    m_presetList->SetShownLibrary(m_library);
    m_exceptionList->SetShownLibrary(m_library);
    list->RefreshList();
    // A position below zero or past the end clears the selection: with 3 rows, 0 to 2 are
    // accepted, -1 and 3 are not.
    const bool inRange = select >= 0 && static_cast<size_t>(select) < list->GetItemCount();
    list->SetSelection(inRange ? select : wxNOT_FOUND);
    if (inRange)
        list->ScrollToRow(static_cast<size_t>(select));
    m_updating = wasUpdating;
}

// Turns the selected item of the library list into the number of its collection and the number of
// the library within it. It answers false without a source, without a selection or when the source
// does not know the flat number; the two numbers are not to be used then.
bool Panel::SelectedPosition(int& collection, int& library) const
{
    const int selection = m_libraryList ? m_libraryList->GetSelection() : wxNOT_FOUND;
    return m_source && selection != wxNOT_FOUND && m_source->GetFlatLibraryIndexes(selection, collection, library);
}

bool Panel::IsCurrentCategoryReadOnly() const
{
    int collection = -1;
    int library = -1;
    // No selection counts as read-only. The order of the operands matters: m_source is known to be
    // set, and collection to be filled, only once SelectedPosition has answered true.
    return !SelectedPosition(collection, library) || m_source->IsReadOnly(collection);
}

void Panel::SaveCurrentCategory()
{
    int collection = -1;
    int library = -1;
    if (SelectedPosition(collection, library))
        m_source->SaveCollection(collection);
}

// Has to be called after the library was changed, since the saving happens here at once and not
// when the dialog closes.
void Panel::Changed()
{
    SaveCurrentCategory();
    m_modified = true;
}

bool Panel::Ask(const wxString& question) const
{
    // No and Cancel both count as a refusal.
    return wxMessageBox(question, Caption(), wxYES_NO | wxCANCEL | wxICON_QUESTION,
                        wxGetTopLevelParent(const_cast<Panel*>(this))) == wxYES;
}

void Panel::OnLibrarySelected(wxCommandEvent& event)
{
    if (m_updating || !m_source || event.GetSelection() == wxNOT_FOUND)
        return;
    // m_library is replaced first, because both refreshes show whatever it points at.
    m_library = m_source->GetLibraryAtFlatIndex(event.GetSelection());
    RefreshPresets();
    RefreshExceptions();
}

void Panel::OnAddLibrary(wxCommandEvent& WXUNUSED(event))
{
    if (!m_source)
        return;
    const wxArrayString names = m_source->GetCollectionNames();
    int collection = 0;
    if (names.size() != 1) {
        collection = ChooseCategory(wxGetTopLevelParent(this), names);
        if (collection < 0)
            return;
    }
    if (m_source->IsReadOnly(collection)) {
        ShowReadOnly(wxGetTopLevelParent(this));
        return;
    }
    if (m_source->NewLibrary(wxGetTopLevelParent(this), collection) == -1)
        return;
    // The new library is taken to be the last of its collection: with 4 libraries after the
    // adding, it is number 3.
    const int count = m_source->GetLibraryCount(collection);
    RefreshLibraries(m_source->GetLibrary(collection, count - 1));
    m_modified = true;
}

void Panel::OnDeleteLibrary(wxCommandEvent& WXUNUSED(event))
{
    int collection = -1;
    int library = -1;
    if (!SelectedPosition(collection, library) || m_source->IsReadOnly(collection))
        return;
    // Once the library is deleted, m_library may point at nothing valid until RefreshLibraries
    // sets it again, so nothing should use it in between.
    if (m_source->DeleteLibrary(wxGetTopLevelParent(this), collection, library)) {
        RefreshLibraries(nullptr);
        m_modified = true;
    }
}

void Panel::OnRenameLibrary(wxCommandEvent& WXUNUSED(event))
{
    int collection = -1;
    int library = -1;
    if (!SelectedPosition(collection, library) || m_source->IsReadOnly(collection))
        return;
    if (m_source->RenameLibrary(wxGetTopLevelParent(this), collection, library)) {
        // The library is fetched again by the same two numbers, so that it can be selected in the
        // refilled list under its new name.
        RefreshLibraries(m_source->GetLibrary(collection, library));
        m_modified = true;
    }
}

void Panel::OnExportLibraries(wxCommandEvent& WXUNUSED(event))
{
    if (!m_source || m_libraryList->IsEmpty())
        return;
    wxArrayString labels;
    // The labels keep the order of the list, so an index chosen in the dialog is also the flat
    // number of the library.
    for (unsigned int i = 0; i < m_libraryList->GetCount(); ++i)
        labels.Add(m_libraryList->GetString(i));
    wxArrayInt chosen;
    if (!ChooseItems(wxGetTopLevelParent(this), labels, chosen))
        return;
    // The chosen libraries are copied into an array of their own, which WritePresetFile takes as
    // one collection; libraries of different categories end up side by side in the file.
    AdvancedFindPresetLibraryArray libraries;
    for (int flat : chosen) {
        if (const wxRichTextAdvancedFindPresetLibrary* library = m_source->GetLibraryAtFlatIndex(flat))
            libraries.Add(*library);
    }
    if (libraries.IsEmpty())
        return;
    wxFileDialog dialog(wxGetTopLevelParent(this), _("Choose a preset file"), wxString(), wxString(),
                        PresetFileFilter(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize,
                        wxS("filedlg"));
    if (dialog.ShowModal() == wxID_OK)
        WritePresetFile(libraries, dialog.GetPath());
}

void Panel::OnImportLibraries(wxCommandEvent& WXUNUSED(event))
{
    if (!m_source)
        return;
    wxWindow* parent = wxGetTopLevelParent(this);
    // Stays null when nothing is selected; the question about merging is then left out and the
    // libraries are added.
    wxRichTextAdvancedFindPresetLibrary* target = nullptr;
    int targetCollection = -1;
    int targetLibrary = -1;
    if (SelectedPosition(targetCollection, targetLibrary))
        target = m_source->GetLibrary(targetCollection, targetLibrary);
    wxFileDialog dialog(parent, _("Choose a preset file"), wxString(), wxString(), PresetFileFilter(),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() != wxID_OK || !wxFileName::FileExists(dialog.GetPath()))
        return;
    AdvancedFindPresetLibraryArray read;
    if (!ReadPresetFile(read, dialog.GetPath()) || read.IsEmpty())
        return;
    wxArrayString names;
    for (const auto& library : read)
        names.Add(library->GetName());
    wxArrayInt chosen;
    if (!ChooseItems(parent, names, chosen))
        return;
    const wxArrayString categories = m_source->GetCollectionNames();
    int collection = 0;
    if (categories.size() != 1) {
        collection = ChooseCategory(parent, categories);
        if (collection < 0)
            return;
    }
    if (m_source->IsReadOnly(collection)) {
        ShowReadOnly(parent);
        return;
    }
    AdvancedFindPresetLibraryArray* libraries = m_source->GetCollection(collection);
    if (!libraries)
        return;
    // Yes merges into the target, No adds the libraries to the chosen category, and Cancel leaves
    // everything as it was. A merge is checked against the target's own category, which may differ
    // from the one chosen above.
    bool merge = false;
    if (target) {
        const int answer =
            wxMessageBox(_("Merge all libraries in the file into the currently selected library?"), Caption(),
                         wxYES_NO | wxCANCEL | wxICON_QUESTION, parent);
        if (answer == wxCANCEL)
            return;
        merge = answer == wxYES;
        if (merge && m_source->IsReadOnly(targetCollection)) {
            ShowReadOnly(parent);
            return;
        }
    }
    // The target stays where it is while libraries are added, even to its own collection: the
    // array holds owning pointers, so when it grows these move and the libraries do not.
    for (int index : chosen) {
        const wxRichTextAdvancedFindPresetLibrary* library = read.Item(static_cast<size_t>(index));
        if (!library)
            continue;
        // A merge drops the library names of the file and adds only the presets and exceptions the
        // target lacks. Otherwise an imported "Drafts" becomes "Drafts 1" when the category
        // already has a library of that name.
        if (merge)
            target->Merge(*library);
        else
            AddLibraryUnderFreeName(*libraries, *library);
    }
    RefreshLibraries(target);
    m_modified = true;
}

// Null stands for a new preset. The dialog works on its own copy, so Cancel leaves the library
// untouched; on OK the result replaces the edited preset or is appended. Callers make sure that
// m_library is set, because it is used here without a test.
void Panel::EditPreset(wxRichTextAdvancedFindPreset* preset)
{
    wxRichTextAdvancedFindPresetDialog dialog;
    if (preset)
        dialog.GetPreset().Copy(*preset);
    dialog.Create(this, wxRichTextAdvancedFindPresetDialog::ID_FIND_PRESET_DIALOG,
                  _("Find and Replace Preset Properties"));
    if (m_source)
        dialog.GetHelper().SetStyleSheet(m_source->GetStyleSheet());
    if (dialog.ShowModal() != wxID_OK)
        return;
    const int position = StoreEdited(m_library->GetPresets(), preset, dialog.GetPreset(), m_presetList->GetSelection());
    Changed();
    RefreshPresets(position);
}

void Panel::OnAddPreset(wxCommandEvent& WXUNUSED(event))
{
    if (m_library && Writable())
        EditPreset(nullptr);
}

void Panel::OnEditPreset(wxCommandEvent& WXUNUSED(event))
{
    wxRichTextAdvancedFindPreset* preset = GetSelectedPreset();
    if (preset && !IsCurrentCategoryReadOnly())
        EditPreset(preset);
}

void Panel::OnPresetDoubleClick(wxCommandEvent& event)
{
    if (!GetSelectedPreset() || IsCurrentCategoryReadOnly())
        return;
    if (!m_selectMode) {
        OnEditPreset(event);
        return;
    }
    // Only a modal dialog can be ended this way, and the panel may sit in some other parent, where
    // the double click then has no effect. Ending it directly makes ShowModal answer wxID_OK, as
    // if the OK button had been pressed.
    if (auto* dialog = wxDynamicCast(GetParent(), wxDialog); dialog && dialog->IsModal())
        dialog->EndModal(wxID_OK);
}

void Panel::OnDeletePreset(wxCommandEvent& WXUNUSED(event))
{
    wxRichTextAdvancedFindPreset* preset = GetSelectedPreset();
    // The question comes last, so the user is not asked about a preset that may not be deleted
    // anyway.
    if (!preset || !Writable() ||
        !Ask(wxString::Format(_("Delete %s?"), preset->GetDisplayName())))
        return;
    const int position = RemoveAt(m_library->GetPresets(), m_presetList->GetSelection());
    Changed();
    RefreshPresets(position);
}

void Panel::OnMovePreset(wxCommandEvent& event)
{
    const int position = m_presetList->GetSelection();
    // One handler serves both buttons and tells them apart by id. Without a selection the position
    // is -1, but the test of GetSelectedPreset stops the method before any preset is touched.
    const int other = position + (event.GetId() == ID_PRESET_MANAGER_PRESET_UP ? -1 : 1);
    if (!GetSelectedPreset() || !Writable() || other < 0 ||
        other >= static_cast<int>(m_library->GetPresets().GetCount()))
        return;
    auto& presets = m_library->GetPresets();
    // Either way, the smaller of the two positions is swapped with the one after it: moving preset
    // 3 up gives 2 for other and swaps 2 and 3. Only the owning pointers change places, so the
    // presets keep their addresses.
    auto first = presets.begin() + std::min(position, other);
    std::iter_swap(first, first + 1);
    Changed();
    RefreshPresets(other);
}

void Panel::OnSortPresets(wxCommandEvent& WXUNUSED(event))
{
    if (!m_library || m_library->GetPresets().IsEmpty() || !Writable())
        return;
    const int position = m_presetList->GetSelection();
    auto& presets = m_library->GetPresets();
    // Cmp minds case, so "Zeta" comes before "alpha"; presets with equal display names keep their
    // order. The sort moves the owning pointers, not the presets.
    std::stable_sort(presets.begin(), presets.end(),
                     [](const auto& a, const auto& b) { return a->GetDisplayName().Cmp(b->GetDisplayName()) < 0; });
    Changed();
    RefreshPresets(position);
}

void Panel::OnClearPresets(wxCommandEvent& WXUNUSED(event))
{
    if (!m_library || m_library->GetPresets().IsEmpty() || !Writable() || !Ask(_("Delete all items?")))
        return;
    m_library->GetPresets().Clear();
    Changed();
    RefreshPresets();
}

// Works as EditPreset does: null for a new exception, m_library set by the caller, nothing stored
// on Cancel. The dialog also gets the names of this library's presets, since an exception refers
// to its preset by name.
void Panel::EditException(wxRichTextAdvancedFindException* exception)
{
    wxRichTextAdvancedFindExceptionDialog dialog;
    dialog.SetPresetNames(m_library->GetPresetNames());
    if (exception)
        dialog.SetException(*exception);
    dialog.Create(this, wxRichTextAdvancedFindExceptionDialog::ID_FIND_EXCEPTION_DIALOG,
                  _("Find and Replace Exception"));
    if (dialog.ShowModal() != wxID_OK)
        return;
    const int position =
        StoreEdited(m_library->GetExceptions(), exception, dialog.GetException(), m_exceptionList->GetSelection());
    Changed();
    RefreshExceptions(position);
}

void Panel::OnAddException(wxCommandEvent& WXUNUSED(event))
{
    if (m_library && Writable())
        EditException(nullptr);
}

void Panel::OnEditException(wxCommandEvent& WXUNUSED(event))
{
    const int selection = m_exceptionList->GetSelection();
    if (m_library && selection != wxNOT_FOUND && Writable())
        EditException(m_library->GetExceptions().Item(static_cast<size_t>(selection)));
}

void Panel::OnDeleteException(wxCommandEvent& WXUNUSED(event))
{
    const int position = m_exceptionList->GetSelection();
    if (!m_library || position == wxNOT_FOUND || !Writable() || !Ask(_("Delete the selected item?")))
        return;
    const int next = RemoveAt(m_library->GetExceptions(), position);
    Changed();
    RefreshExceptions(next);
}

void Panel::OnSortExceptions(wxCommandEvent& WXUNUSED(event))
{
    if (!m_library || m_library->GetExceptions().IsEmpty() || !Writable())
        return;
    auto& exceptions = m_library->GetExceptions();
    // The key is the preset name with the text joined on, case minding: "Ab" with "x" comes before
    // "ab" with "a". Exceptions with equal keys keep their order.
    std::stable_sort(exceptions.begin(), exceptions.end(), [](const auto& a, const auto& b) {
        return (a->m_presetName + a->m_text).Cmp(b->m_presetName + b->m_text) < 0;
    });
    Changed();
    RefreshExceptions(m_exceptionList->GetSelection());
}

void Panel::OnClearExceptions(wxCommandEvent& WXUNUSED(event))
{
    if (!m_library || m_library->GetExceptions().IsEmpty() || !Writable() || !Ask(_("Delete all items?")))
        return;
    m_library->GetExceptions().Clear();
    Changed();
    RefreshExceptions();
}

// wxWidgets sends these events over and over while the program is idle, so the method only reads
// state and should stay cheap.
void Panel::OnUpdate(wxUpdateUIEvent& event)
{
    const bool writable = Writable();
    const int preset = m_presetList->GetSelection();
    // Without a library the counts are 0 and both flags false, which disables the buttons that
    // depend on them.
    const int presets = m_library ? static_cast<int>(m_library->GetPresets().GetCount()) : 0;
    const int exceptions = m_library ? static_cast<int>(m_library->GetExceptions().GetCount()) : 0;
    const bool hasPreset = m_library && preset != wxNOT_FOUND;
    const bool hasException = m_library && m_exceptionList->GetSelection() != wxNOT_FOUND;
    switch (event.GetId()) {
    case ID_PRESET_MANAGER_ADD_LIBRARY:
    case ID_PRESET_MANAGER_IMPORT:
    case ID_PRESET_MANAGER_CLEAR_PRESETS:
        event.Enable(!m_readOnly);
        break;
    case ID_PRESET_MANAGER_DELETE_LIBRARY:
    case ID_PRESET_MANAGER_RENAME_LIBRARY:
        event.Enable(writable);
        break;
    // Exporting changes nothing in the source, so the read-only state does not count here.
    case ID_PRESET_MANAGER_EXPORT:
        event.Enable(!m_libraryList->IsEmpty());
        break;
    case ID_PRESET_MANAGER_ADD_PRESET:
    case ID_PRESET_MANAGER_ADD_EXCEPTION:
        event.Enable(m_library && writable);
        break;
    case ID_PRESET_MANAGER_DELETE_PRESET:
    case ID_PRESET_MANAGER_EDIT_PRESET:
        event.Enable(hasPreset && writable);
        break;
    // The same bounds as in OnMovePreset: position 0 cannot go up, and of 3 presets the one at
    // position 2 cannot go down.
    case ID_PRESET_MANAGER_PRESET_UP:
        event.Enable(hasPreset && writable && preset > 0);
        break;
    case ID_PRESET_MANAGER_PRESET_DOWN:
        event.Enable(hasPreset && writable && preset < presets - 1);
        break;
    case ID_PRESET_MANAGER_SORT_PRESETS:
        event.Enable(presets > 0 && writable);
        break;
    case ID_PRESET_MANAGER_DELETE_EXCEPTION:
    case ID_PRESET_MANAGER_EDIT_EXCEPTION:
        event.Enable(hasException && writable);
        break;
    case ID_PRESET_MANAGER_SORT_EXCEPTIONS:
    case ID_PRESET_MANAGER_CLEAR_EXCEPTIONS:
        event.Enable(exceptions > 0 && writable);
        break;
    default:
        event.Skip();
        break;
    }
}
