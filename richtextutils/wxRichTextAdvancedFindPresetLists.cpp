/*
 * Shows the presets or the exceptions of one library as rows of HTML, and lets a choice control
 * steer which library that is. The state they share is the pair of names held by the list box: the
 * choice writes them in SelectLibrary and then calls RefreshList, while OnGetItem resolves them
 * again for each row it is asked for. A caller gives the list its source and the choice its list
 * before calling RefreshLibraries; with either one lacking, the choice does nothing.
 */
#include "richtextutils/wxRichTextAdvancedFindPresetLists.h"

#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"

#include <wx/intl.h>

wxIMPLEMENT_CLASS(wxRichTextAdvancedFindPresetListBox, wxHtmlListBoxEx);
wxIMPLEMENT_CLASS(wxRichTextAdvancedFindExceptionListBox, wxRichTextAdvancedFindPresetListBox);
wxIMPLEMENT_CLASS(wxRichTextAdvancedFindPresetLibraryChoice, wxChoice);

wxRichTextAdvancedFindPresetListBox::wxRichTextAdvancedFindPresetListBox(wxWindow* parent, wxWindowID id,
                                                                         const wxPoint& pos, const wxSize& size,
                                                                         long style)
    : wxHtmlListBoxEx(parent, id, pos, size, style)
{
}

wxRichTextAdvancedFindPresetLibrary* wxRichTextAdvancedFindPresetListBox::GetLibrary() const
{
    if (!m_source || m_collectionName.empty() || m_libraryName.empty())
        return nullptr;
    return m_source->FindLibrary(m_collectionName, m_libraryName);
}

void wxRichTextAdvancedFindPresetListBox::RefreshList()
{
    wxRichTextAdvancedFindPresetLibrary* library = GetLibrary();
    SetItemCount(library ? library->GetPresets().GetCount() : 0);
    RefreshAll();
}

wxString wxRichTextAdvancedFindPresetListBox::OnGetItem(size_t n) const
{
    // The library may have shrunk since RefreshList set the row count, so the index is checked
    // again: with 5 rows set and 3 presets left, rows 3 and 4 come back as empty text.
    wxRichTextAdvancedFindPresetLibrary* library = GetLibrary();
    if (!library || n >= library->GetPresets().GetCount())
        return wxString();
    return library->GetPresets()[n]->GetHTMLDescription(m_showDetails);
}

// Counts exceptions where the base counts presets; as an override, it is what SelectLibrary
// reaches through its pointer to the base list.
void wxRichTextAdvancedFindExceptionListBox::RefreshList()
{
    wxRichTextAdvancedFindPresetLibrary* library = GetLibrary();
    SetItemCount(library ? library->GetExceptions().GetCount() : 0);
    RefreshAll();
}

wxString wxRichTextAdvancedFindExceptionListBox::OnGetItem(size_t n) const
{
    wxRichTextAdvancedFindPresetLibrary* library = GetLibrary();
    if (!library || n >= library->GetExceptions().GetCount())
        return wxString();
    return library->GetExceptions()[n]->GetHTMLDescription();
}

wxRichTextAdvancedFindPresetLibraryChoice::wxRichTextAdvancedFindPresetLibraryChoice(
    wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, const wxArrayString& choices,
    long style)
    : wxChoice(parent, id, pos, size, choices, style, wxDefaultValidator, wxS("choice"))
{
    // SelectLibrary refreshes the list, so the flag drops a choice event that arrives while one is
    // still being handled.
    Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        if (m_selecting)
            return;
        m_selecting = true;
        SelectLibrary(event.GetSelection());
        m_selecting = false;
    });
}

void wxRichTextAdvancedFindPresetLibraryChoice::RefreshLibraries()
{
    wxRichTextAdvancedFindPresetCollectionSource* source = m_list ? m_list->GetSource() : nullptr;
    if (!source)
        return;
    Freeze();
    Clear();
    for (int c = 0; c < source->GetCollectionCount(); ++c) {
        const AdvancedFindPresetLibraryArray* libraries = source->GetCollection(c);
        if (!libraries)
            continue;
        // Items go in by collection, then by library, because an item's position is later used as
        // the flat number: after a collection of 2 libraries, the second library of the next one
        // is item 3. A sorting style would break this.
        for (const auto& library : *libraries)
            Append(wxGetTranslation(source->GetCollectionName(c)) + wxS("/") + library->GetName());
    }
    Thaw();
    int collection = -1;
    int library = -1;
    int flat = -1;
    if (source->FindLibraryIndexes(m_list->GetCollectionName(), m_list->GetLibraryName(), collection, library))
        flat = source->GetFlatIndex(collection, library);
    if (flat < 0 || flat >= static_cast<int>(GetCount())) {
        if (GetCount() == 0)
            return;
        flat = 0;
    }
    // SetSelection sends no event, so the list is told directly.
    SetSelection(flat);
    SelectLibrary(flat);
}

void wxRichTextAdvancedFindPresetLibraryChoice::SelectLibrary(int flat)
{
    wxRichTextAdvancedFindPresetCollectionSource* source = m_list ? m_list->GetSource() : nullptr;
    int collection = -1;
    int library = -1;
    if (!source || !source->GetFlatLibraryIndexes(flat, collection, library))
        return;
    wxString collectionName;
    wxString libraryName;
    if (!source->GetLibraryNames(collection, library, collectionName, libraryName))
        return;
    // Both names must be in place before RefreshList, which finds the library by them.
    m_list->SetCollectionName(collectionName);
    m_list->SetLibraryName(libraryName);
    m_list->RefreshList();
}
