#pragma once

// Chooses which of the project's tag types a document carries. The dialog edits a copy of the
// document's tags; the caller applies them after OK.

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/listbox.h>

class wxTagManager;

class wxTagEditorDialog : public wxDialog
{
public:
    wxTagEditorDialog() = default;
    wxTagEditorDialog(const wxArrayString& tags, wxTagManager* tagManager, wxWindow* parent, wxWindowID id = 10000,
                      const wxString& caption = _("Tag Editor"), const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxSize(267, 185),
                      long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    bool Create(const wxArrayString& tags, wxTagManager* tagManager, wxWindow* parent, wxWindowID id = 10000,
                const wxString& caption = _("Tag Editor"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    // Edits the tags over the parent: true when confirmed; typesChanged tells whether the tag types
    // themselves were changed. Batch runs and programs without a display are never asked.
    static bool EditTags(wxWindow* parent, wxTagManager* tagManager, wxArrayString& tags, bool& typesChanged);

    const wxArrayString& GetTags() const { return m_tags; }
    bool GetTagTypesChanged() const { return m_tagTypesChanged; }

private:
    void FillLists();
    void OnAdd(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnDeleteType(wxCommandEvent& event);

    wxTagManager* m_tagManager = nullptr;
    wxArrayString m_tags;
    bool m_tagTypesChanged = false;
    wxListBox* m_available = nullptr;
    wxListBox* m_current = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxTagEditorDialog);
};
