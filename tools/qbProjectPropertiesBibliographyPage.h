#pragma once

// The bibliography settings of the project properties: how the bibliography section is titled,
// sorted, built and styled, how citations look in the text, which databases supply the entries and
// which formatting template lays them out. It edits the dialog's working copy through its controls'
// validators.

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/panel.h>

class wxCheckBox;
class wxComboBox;
class wxListBox;
class wxNotebook;
class wxRichTextBibInfo;
class wxTextCtrl;
class wxUpdateUIEvent;

class qbProjectPropertiesBibliographyPage : public wxPanel
{
public:
    enum
    {
        ID_TITLE = 27150,
        ID_TITLE_STYLE,
        ID_SORT,
        ID_SORT_FIELDS,
        ID_AUTO_BUILD,
        ID_INCLUDE_ALL,
        ID_GENERATE,
        ID_ENTRY_STYLE,
        ID_USE_LIST,
        ID_LIST_STYLE,
        ID_CITATION_STYLE,
        ID_SHOW_CITATIONS,
        ID_CITATION_PREFIX,
        ID_CITATION_FORMAT,
        ID_CITATION_POSTFIX,
        ID_PERSON_SEPARATOR,
        ID_MERGE,
        ID_MERGE_SEPARATOR,
        ID_CUSTOM_CITATIONS,
        ID_SOURCES,
        ID_DATABASES,
        ID_CURRENT_TEMPLATE,
        ID_TEMPLATES,
        ID_ADD_DATABASE,
        ID_CLONE_DATABASE,
        ID_DELETE_DATABASE,
        ID_IMPORT_DATABASE,
        ID_REIMPORT_DATABASE,
        ID_EXPORT_DATABASE,
        ID_IMPORT_FROM_WORD,
        ID_ADD_TEMPLATE,
        ID_CLONE_TEMPLATE,
        ID_DELETE_TEMPLATE,
        ID_IMPORT_TEMPLATE,
        ID_EXPORT_TEMPLATE
    };

    qbProjectPropertiesBibliographyPage() { Init(); }
    qbProjectPropertiesBibliographyPage(wxWindow* parent, wxWindowID id = wxID_ANY,
                                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                        long style = wxTAB_TRAVERSAL | wxNO_BORDER)
    {
        Init();
        Create(parent, id, pos, size, style);
    }

    void Init();
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER);
    void CreateControls();

    bool TransferDataToWindow() override;
    // The database the page gave a project that had none goes again when nothing else of the
    // bibliography changed: opening the dialog and pressing OK must not be a change to undo.
    bool TransferDataFromWindow() override;

    void UpdateDatabaseList();
    void UpdateSourceChoices();
    void UpdateParagraphStyleChoices(wxComboBox* box);
    void UpdateCharacterStyleChoices(wxComboBox* box);
    void UpdateListStyleChoices();
    void UpdateTemplateList();
    void UpdateTemplateChoices();

    // The file steps of the database and template commands, after the file was chosen. Each
    // refused file gives one message naming it and changes nothing; true when the settings or the
    // file were changed.
    bool ImportDatabaseFrom(const wxString& path);
    bool ReimportDatabaseFrom(const wxString& path);
    bool ExportDatabaseTo(const wxString& path);
    bool ImportTemplateFrom(const wxString& path);
    bool ExportTemplateTo(const wxString& path);
    bool ImportFromWordList(const wxString& path);
    // Reads a database file into the database: false, with the message shown, when it is not one.
    bool LoadDatabaseFromPath(const wxString& path, class wxRichTextBibRefDB& database);
    // The base name when it is free, else the first free of "base 1", "base 2" ...
    wxString MakeUniqueDatabaseName(const wxString& base) const;
    wxString MakeUniqueTemplateName(const wxString& base) const;

    wxNotebook* GetNotebook() const { return m_notebook; }
    wxListBox* GetDatabaseList() const { return m_databaseList; }
    wxListBox* GetTemplateList() const { return m_templateList; }

    static wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
    static wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

private:
    wxRichTextBibInfo& Settings() const;
    bool IsReadOnly() const;

    void OnGenerateBibliography(wxCommandEvent& event);
    void OnAddDatabase(wxCommandEvent& event);
    void OnCloneDatabase(wxCommandEvent& event);
    void OnDeleteDatabase(wxCommandEvent& event);
    void OnImportDatabase(wxCommandEvent& event);
    void OnReimportDatabase(wxCommandEvent& event);
    void OnExportDatabase(wxCommandEvent& event);
    void OnImportFromWord(wxCommandEvent& event);
    void OnAddTemplate(wxCommandEvent& event);
    void OnCloneTemplate(wxCommandEvent& event);
    void OnDeleteTemplate(wxCommandEvent& event);
    void OnImportTemplate(wxCommandEvent& event);
    void OnExportTemplate(wxCommandEvent& event);
    void OnUpdateDatabaseButton(wxUpdateUIEvent& event);
    void OnUpdateTemplateButton(wxUpdateUIEvent& event);
    void DatabasesChanged(int select);
    void TemplatesChanged(int select);
    void Refuse(const wxString& message) const;
    void OnUpdateIfEditable(wxUpdateUIEvent& event);
    void OnUpdateSortFields(wxUpdateUIEvent& event);
    void OnUpdateListStyle(wxUpdateUIEvent& event);

    bool m_addedInternalDatabase = false;
    // The stored current template: the choice-only box cannot show a name it does not list.
    wxString m_storedTemplate;
    wxNotebook* m_notebook = nullptr;
    wxTextCtrl* m_titleText = nullptr;
    wxComboBox* m_titleStyle = nullptr;
    wxCheckBox* m_sortCheck = nullptr;
    wxTextCtrl* m_sortFields = nullptr;
    wxCheckBox* m_autoBuild = nullptr;
    wxCheckBox* m_includeAll = nullptr;
    wxComboBox* m_entryStyle = nullptr;
    wxCheckBox* m_useList = nullptr;
    wxComboBox* m_listStyle = nullptr;
    wxComboBox* m_citationStyle = nullptr;
    wxCheckBox* m_showCitations = nullptr;
    wxComboBox* m_citationPrefix = nullptr;
    wxComboBox* m_citationFormat = nullptr;
    wxComboBox* m_citationPostfix = nullptr;
    wxComboBox* m_personSeparator = nullptr;
    wxCheckBox* m_merge = nullptr;
    wxComboBox* m_mergeSeparator = nullptr;
    wxCheckBox* m_customCitations = nullptr;
    wxComboBox* m_sources = nullptr;
    wxListBox* m_databaseList = nullptr;
    wxComboBox* m_currentTemplate = nullptr;
    wxListBox* m_templateList = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbProjectPropertiesBibliographyPage);
    wxDECLARE_NO_COPY_CLASS(qbProjectPropertiesBibliographyPage);
};
