#pragma once

// The "Advanced" page of the object formatting dialogs: the HTML attributes, CSS and speech
// properties of the edited object in a property grid, a help line for the selected row and a search
// by label. The page never touches the object: the dialog fills the page's data from the object
// before showing it and applies the data back when the user confirms.

#include "richtextutils/wxRichTextHTMLPropertyData.h"

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextdialogpage.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextuicustomization.h>
#include <wx/timer.h>

class wxBitmapButtonEx;
class wxFixedSearchCtrl;
class wxPropertyEditorCtrl;
class wxPropertyEditorCtrlEvent;
class wxRichTextCtrl;
class wxStaticText;

class wxRichTextObjectPropertiesPage : public wxRichTextDialogPage
{
public:
    enum
    {
        ID_PROPERTY_EDITOR = 10901,
        ID_HELP_TEXT = 10902,
        ID_SEARCH = 10903,
        ID_PREVIOUS = 10904,
        ID_NEXT = 10905,
        ID_FIND = 5035
    };

    wxRichTextObjectPropertiesPage() = default;
    wxRichTextObjectPropertiesPage(wxWindow* parent, wxWindowID id = wxID_ANY,
                                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                   long style = wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // Finds the rows whose label holds the search text and selects the first.
    void Search();

    wxRichTextHTMLPropertyData& GetPropertyData() { return m_propertyData; }
    const wxRichTextHTMLPropertyData& GetPropertyData() const { return m_propertyData; }
    // The edited object's own properties, for the choice lists that depend on other values.
    wxRichTextProperties& GetObjectProperties() { return m_objectProperties; }
    void SetObjectProperties(const wxRichTextProperties& properties) { m_objectProperties = properties; }
    // Rows can be looked at but not changed; set when the text cannot be edited.
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    const wxArrayString& GetMatches() const { return m_matches; }
    int GetCurrentMatch() const { return m_currentMatch; }
    wxPropertyEditorCtrl* GetPropertyEditor() const { return m_editor; }
    wxTextCtrl* GetHelpText() const { return m_helpText; }
    wxFixedSearchCtrl* GetSearchCtrl() const { return m_searchCtrl; }

    // Dialogs that show this page in their own notebook ask for the bold heading row.
    static void SetBoldHeading(bool bold) { sm_boldHeading = bold; }
    static bool GetBoldHeading() { return sm_boldHeading; }
    // The last search text, in lower case; shared by every page for the whole run.
    static wxString& LastSearchText();

    // Fills the page from an object for a dialog: its described properties under the group patterns,
    // a copy of its own properties and the read-only state of the control (none counts as editable).
    void LoadFromObject(const wxRichTextObject* object, const wxArrayString& groupPatterns,
                        const wxRichTextCtrl* control);

    DECLARE_HELP_PROVISION()

private:
    void ShowHelpFor(const wxString& displayName);
    void RefreshDependentChoices(tlProperty* changed);
    void SelectMatch(int index, bool focus);
    // The rows whose labels hold the search text, the first of them current; selects none.
    void FindMatches();

    void OnPropertySelected(wxPropertyEditorCtrlEvent& event);
    void OnPropertyChanged(wxPropertyEditorCtrlEvent& event);
    void OnFind(wxCommandEvent& event);
    void OnSearchText(wxCommandEvent& event);
    void OnSearchEnter(wxCommandEvent& event);
    void OnPrevious(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnUpdatePrevious(wxUpdateUIEvent& event);
    void OnUpdateNext(wxUpdateUIEvent& event);

    wxRichTextHTMLPropertyData m_propertyData;
    wxRichTextProperties m_objectProperties;
    bool m_readOnly = false;
    wxArrayString m_matches;
    int m_currentMatch = -1;

    wxSizer* m_plainHeading = nullptr;
    wxSizer* m_boldHeading = nullptr;
    wxPropertyEditorCtrl* m_editor = nullptr;
    wxTextCtrl* m_helpText = nullptr;
    wxFixedSearchCtrl* m_searchCtrl = nullptr;
    wxBitmapButtonEx* m_previousButton = nullptr;
    wxBitmapButtonEx* m_nextButton = nullptr;
    // Selects the current match once the typing in the search field pauses.
    wxTimer m_selectTimer;

    static bool sm_boldHeading;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextObjectPropertiesPage);
    wxDECLARE_EVENT_TABLE();
};
