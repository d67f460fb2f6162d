#pragma once

// The definitions of what the editor's text highlighting makes visible (spaces, tabs, breaks,
// links, bookmarks ...), and how objects such as bookmarks and footnotes are shown. The page edits
// the live definitions one step at a time and marks them changed; the dialog keeps them in their
// file when it closes, whether by OK or by Cancel.

#include "app/settings/qbSettingsPages.h"

class wxRichTextSymbolHighlightDefinition;
class wxRichTextSymbolHighlightListBox;
class wxRichTextSymbolHighlightManager;

class qbSymbolHighlightingPage : public qbSettingsPageBase
{
public:
    // Without a manager the current one is edited.
    qbSymbolHighlightingPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config,
                             wxRichTextSymbolHighlightManager* manager = nullptr);

    // The selected row, or -1: none, out of the list, or locked when a modifiable one is asked for.
    int GetSelectedDefinition(bool modifiable) const;
    wxRichTextSymbolHighlightListBox* GetList() const { return m_list; }

    // What Add and Edit do with the definition the properties dialog gave back; false (with the
    // reason, empty when there is none) when nothing changed.
    bool AddDefinition(const wxRichTextSymbolHighlightDefinition& definition, wxString& problem);
    bool EditSelected(const wxRichTextSymbolHighlightDefinition& edited);
    void DeleteSelected();

    // Keeps the definitions in their file when they changed; the dialog calls it as it closes.
    static void StoreIfChanged(wxRichTextSymbolHighlightManager& manager, const wxString& path);

private:
    void OnAdd(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnEdit(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);
    void Refill(int select);

    wxRichTextSymbolHighlightManager* m_manager;
    wxRichTextSymbolHighlightListBox* m_list = nullptr;
};
