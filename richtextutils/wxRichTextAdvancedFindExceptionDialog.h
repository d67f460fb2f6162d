#pragma once

// Edits one find exception: the preset whose matches it keeps quiet, the text (a matched fragment or
// a whole paragraph) and how it compares. Within a library the preset box offers that library's preset
// names; with a library chooser the user also picks the library that receives the exception, and the
// choice is remembered for the next exception while the program runs.

#include "richtextutils/wxRichTextAdvancedFindPreset.h"

#include <wx/dialog.h>

class wxCheckBox;
class wxComboBox;
class wxSizer;
class wxStaticText;
class wxTextCtrl;
class wxUICustomization;
class wxRichTextAdvancedFindPresetCollectionSource;
class wxRichTextAdvancedFindPresetLibrary;

class wxRichTextAdvancedFindExceptionDialog : public wxDialog
{
public:
    enum
    {
        ID_FIND_EXCEPTION_DIALOG = 10000,
        ID_FIND_EXCEPTION_PRESET = 10001,
        ID_FIND_EXCEPTION_TEXT = 10002,
        ID_FIND_EXCEPTION_MATCH_CASE = 10003,
        ID_FIND_EXCEPTION_WHOLE_PARAGRAPH = 10004,
        ID_FIND_EXCEPTION_LIBRARY = 10005
    };

    wxRichTextAdvancedFindExceptionDialog() = default;
    wxRichTextAdvancedFindExceptionDialog(wxWindow* parent, wxWindowID id = ID_FIND_EXCEPTION_DIALOG,
                                          const wxString& caption = _("Find and Replace Exception"),
                                          const wxPoint& pos = wxDefaultPosition,
                                          const wxSize& size = wxSize(267, 185),
                                          long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU |
                                                       wxCLOSE_BOX | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = ID_FIND_EXCEPTION_DIALOG,
                const wxString& caption = _("Find and Replace Exception"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxRichTextAdvancedFindException& GetException() { return m_exception; }
    void SetException(const wxRichTextAdvancedFindException& exception) { m_exception = exception; }
    void SetPresetNames(const wxArrayString& names) { m_presetNames = names; }
    void SetShowLibrary(bool show) { m_showLibrary = show; }
    // Not owned.
    void SetSource(wxRichTextAdvancedFindPresetCollectionSource* source) { m_source = source; }
    // Both texts the exception may hold; the whole-paragraph box switches between them.
    void SetAlternatives(const wxString& matchedFragment, const wxString& paragraphText);
    void SetNote(const wxString& note) { m_note = note; }

    // The library last chosen, as the remembered names find it now; null when it is gone.
    wxRichTextAdvancedFindPresetLibrary* GetLibrary() const;

    static void SetLastLibrary(const wxString& collectionName, const wxString& libraryName)
    {
        sm_lastCategoryName = collectionName;
        sm_lastLibraryName = libraryName;
    }
    static const wxString& GetLastCategoryName() { return sm_lastCategoryName; }
    static const wxString& GetLastLibraryName() { return sm_lastLibraryName; }

    static bool ShowToolTips();
    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static void SetHelpId(int helpId) { sm_helpId = helpId; }

private:
    void CreateControls();
    void ShowAlternative();
    void OnWholeParagraph(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateHelp(wxUpdateUIEvent& event);

    wxRichTextAdvancedFindException m_exception;
    wxArrayString m_presetNames;
    bool m_showLibrary = false;
    wxRichTextAdvancedFindPresetCollectionSource* m_source = nullptr;
    bool m_updating = false;
    bool m_hasAlternatives = false;
    wxString m_matchedFragment;
    wxString m_paragraphText;
    wxString m_note;

    wxComboBox* m_libraryCtrl = nullptr;
    wxComboBox* m_presetCtrl = nullptr;
    wxTextCtrl* m_textCtrl = nullptr;
    wxStaticText* m_noteCtrl = nullptr;
    wxCheckBox* m_matchCaseCtrl = nullptr;
    wxCheckBox* m_wholeParagraphCtrl = nullptr;

    static wxString sm_lastCategoryName;
    static wxString sm_lastLibraryName;
    static wxUICustomization* sm_uiCustomization;
    static int sm_helpId;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextAdvancedFindExceptionDialog);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxRichTextAdvancedFindExceptionDialog);
};
