#pragma once

// The "Insert Citation" dialog: a new citation known only by its short name, or an entry chosen
// from one of the project's citation databases. Its result is the chosen entry's fields.

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/richtext/richtextbuffer.h>

class wxChoice;
class wxRadioButton;
class wxRichTextBibInfo;
class wxRichTextBibRefDB;
class wxStaticText;
class wxTextCtrl;
class wxUICustomization;

// A database's entries as a list: one row per entry in the database's order, one column per field
// of its template. Nothing is stored in the control; its owner attaches the database and sets the
// columns and the row count.
class wxRichTextBibliographyEditorCtrl : public wxListCtrl
{
public:
    wxRichTextBibliographyEditorCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                                     const wxSize& size = wxDefaultSize,
                                     long style = wxLC_REPORT | wxLC_VIRTUAL,
                                     const wxValidator& validator = wxDefaultValidator,
                                     const wxString& name = wxListCtrlNameStr);

    void SetDatabase(wxRichTextBibRefDB* database) { m_database = database; }
    wxRichTextBibRefDB* GetDatabase() const { return m_database; }

    wxString OnGetItemText(long item, long column) const override;

private:
    wxRichTextBibRefDB* m_database = nullptr;
};

class wxRichTextBibliographyNewRefDialog : public wxDialog
{
public:
    enum
    {
        ID_NEW_CITATION = 10001,
        ID_SHORT_NAME = 10002,
        ID_FROM_DATABASE = 10003,
        ID_DATABASES = 10004,
        ID_ENTRIES = 10005
    };

    wxRichTextBibliographyNewRefDialog() = default;
    wxRichTextBibliographyNewRefDialog(wxWindow* parent, wxWindowID id = 10000,
                                       const wxString& caption = _("Insert Citation"),
                                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                                       long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);

    bool Create(wxWindow* parent, wxWindowID id = 10000, const wxString& caption = _("Insert Citation"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);

    // The project's settings; the dialog shows their databases and never owns them.
    void SetBibInfo(wxRichTextBibInfo* settings) { m_settings = settings; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The result after OK: "Type" "Article" and the short name for a new citation, else a copy of
    // the chosen entry's fields. The caller owns it.
    wxRichTextProperties* GetProperties() const;

    void PopulateDatabases();
    void PopulateEntryList(int databaseIndex);
    // Sorts the chosen database by the column's field; a column beyond its fields changes nothing.
    void SortByColumn(int column);

    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static void SetHelpId(int id) { sm_helpId = id; }
    static int GetHelpId() { return sm_helpId; }
    static bool ShowToolTips();

    // Test access.
    wxRadioButton* GetNewCitationButton() const { return m_newCitation; }
    wxRadioButton* GetFromDatabaseButton() const { return m_fromDatabase; }
    wxTextCtrl* GetShortNameCtrl() const { return m_shortName; }
    wxChoice* GetDatabaseChoice() const { return m_databases; }
    wxRichTextBibliographyEditorCtrl* GetEntryList() const { return m_entries; }
    // The refusal OK gives in the current state; empty when the dialog may close.
    wxString GetRefusal() const;

private:
    void CreateControls();
    void OnOK(wxCommandEvent& event);
    void OnDatabaseChosen(wxCommandEvent& event);
    void OnColumnClicked(wxListEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateShortName(wxUpdateUIEvent& event);
    void OnUpdateFromDatabase(wxUpdateUIEvent& event);
    void OnUpdateDatabaseControls(wxUpdateUIEvent& event);
    void OnUpdateHelp(wxUpdateUIEvent& event);

    wxRadioButton* m_newCitation = nullptr;
    wxTextCtrl* m_shortName = nullptr;
    wxRadioButton* m_fromDatabase = nullptr;
    wxChoice* m_databases = nullptr;
    wxStaticText* m_entriesLabel = nullptr;
    wxRichTextBibliographyEditorCtrl* m_entries = nullptr;
    bool m_populating = false;
    wxRichTextBibInfo* m_settings = nullptr;

    static wxUICustomization* sm_uiCustomization;
    static int sm_helpId;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextBibliographyNewRefDialog);
    wxDECLARE_EVENT_TABLE();
};
