#pragma once

// How one table of contents is made, and in advanced mode making it: the start page settles where
// the contents page lives, the preferences page scans the book's headings into the table's
// navigation map, the entries page lets the writer edit them and writes the contents page. Only
// the project's first table of guide type "toc" (the main contents) can be left to the build; any
// other table is always made here. One wizard runs at a time; its pages reach it through GetWizard.

#include "ui/wxScrollingWizard.h"

class qbProject;
class qbQuobeProjectData;
class qbTableOfContentsEntriesPanel;
class qbTableOfContentsPreferencesPanel;
class qbTableOfContentsWizardEntriesPage;
class qbTableOfContentsWizardFinishPage;
class qbTableOfContentsWizardPreferencesPage;
class qbTableOfContentsWizardStartPage;
class wxCheckBox;
class wxRadioButton;
class wxRichTextStyleSheet;
class wxStaticText;
class wxTableOfContents;

class qbTableOfContentsWizard : public wxScrollingWizard
{
public:
    enum
    {
        ID_WIZARD = 27070
    };

    qbTableOfContentsWizard() { Init(); }
    qbTableOfContentsWizard(qbProject* project, qbQuobeProjectData* data, wxTableOfContents* record,
                            wxRichTextStyleSheet* sheet, wxWindow* parent, wxWindowID id = ID_WIZARD,
                            const wxPoint& pos = wxDefaultPosition);
    ~qbTableOfContentsWizard() override;

    void Init();
    bool Create(qbProject* project, qbQuobeProjectData* data, wxTableOfContents* record,
                wxRichTextStyleSheet* sheet, wxWindow* parent, wxWindowID id = ID_WIZARD,
                const wxPoint& pos = wxDefaultPosition);
    void CreatePages();
    // True when the writer finished the wizard.
    bool Run();

    static qbTableOfContentsWizard* GetWizard() { return sm_wizard; }

    qbProject* GetProject() const { return m_project; }
    qbQuobeProjectData* GetProjectData() const { return m_projectData; }
    wxTableOfContents* GetRecord() const { return m_record; }
    wxRichTextStyleSheet* GetStyleSheet() const { return m_styleSheet; }
    bool IsMainContents() const { return m_mainContents; }
    // Whether the data is the project's own rather than a working copy.
    bool IsProjectsOwnData() const;
    // Marks the project modified, but only when the wizard works on its own data.
    void NoteProjectChanged();

    qbTableOfContentsWizardStartPage* GetStartPage() const { return m_startPage; }
    qbTableOfContentsWizardPreferencesPage* GetPreferencesPage() const { return m_preferencesPage; }
    qbTableOfContentsWizardEntriesPage* GetEntriesPage() const { return m_entriesPage; }
    qbTableOfContentsWizardFinishPage* GetFinishPage() const { return m_finishPage; }

    // What Finish does besides closing.
    void ApplyFinish();

private:
    void OnFinished(wxWizardEvent& event);
    void OnHelp(wxWizardEvent& event);

    qbProject* m_project;
    qbQuobeProjectData* m_projectData;
    wxTableOfContents* m_record;
    wxRichTextStyleSheet* m_styleSheet;
    bool m_mainContents;
    qbTableOfContentsWizardStartPage* m_startPage;
    qbTableOfContentsWizardPreferencesPage* m_preferencesPage;
    qbTableOfContentsWizardEntriesPage* m_entriesPage;
    qbTableOfContentsWizardFinishPage* m_finishPage;

    static qbTableOfContentsWizard* sm_wizard;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbTableOfContentsWizard);
};

class qbTableOfContentsWizardStartPage : public wxWizardPageSimple
{
public:
    enum
    {
        ID_SIMPLE = 27072,
        ID_ADVANCED = 27073,
        ID_RECREATE = 27074,
        ID_CREATE_PAGE = 27075
    };

    qbTableOfContentsWizardStartPage() = default;
    explicit qbTableOfContentsWizardStartPage(wxWizard* parent);
    bool Create(wxWizard* parent);
    void CreateControls();

    wxWizardPage* GetNext() const override;
    // What leaving forward does; false keeps the wizard on the page.
    bool LeaveForward();

    bool m_simpleMode = true;
    bool m_advancedMode = false;
    bool m_rescan = true;
    bool m_contentsPage = false;

    wxRadioButton* GetSimpleRadio() const { return m_simpleRadio; }
    wxRadioButton* GetAdvancedRadio() const { return m_advancedRadio; }
    wxCheckBox* GetRecreateCheck() const { return m_recreateCheck; }
    wxCheckBox* GetCreatePageCheck() const { return m_createPageCheck; }

private:
    void OnPageChanging(wxWizardEvent& event);
    void OnRecreateUpdate(wxUpdateUIEvent& event);

    wxRadioButton* m_simpleRadio = nullptr;
    wxRadioButton* m_advancedRadio = nullptr;
    wxCheckBox* m_recreateCheck = nullptr;
    wxCheckBox* m_createPageCheck = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbTableOfContentsWizardStartPage);
};

class qbTableOfContentsWizardPreferencesPage : public wxWizardPageSimple
{
public:
    enum
    {
        ID_PANEL = 27077
    };

    qbTableOfContentsWizardPreferencesPage() = default;
    explicit qbTableOfContentsWizardPreferencesPage(wxWizard* parent);
    bool Create(wxWizard* parent);
    void CreateControls();

    bool LeaveForward();

    void SetProject(qbProject* project) { m_project = project; }
    qbTableOfContentsPreferencesPanel* GetPanel() const { return m_panel; }

private:
    void OnPageChanging(wxWizardEvent& event);

    qbProject* m_project = nullptr;
    qbTableOfContentsPreferencesPanel* m_panel = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbTableOfContentsWizardPreferencesPage);
};

class qbTableOfContentsWizardEntriesPage : public wxWizardPageSimple
{
public:
    enum
    {
        ID_PANEL = 27079
    };

    qbTableOfContentsWizardEntriesPage() = default;
    explicit qbTableOfContentsWizardEntriesPage(wxWizard* parent);
    bool Create(wxWizard* parent);
    void CreateControls();

    wxWizardPage* GetPrev() const override;
    bool LeaveForward();

    qbTableOfContentsEntriesPanel* GetPanel() const { return m_panel; }

private:
    void OnPageChanging(wxWizardEvent& event);

    qbTableOfContentsEntriesPanel* m_panel = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbTableOfContentsWizardEntriesPage);
};

class qbTableOfContentsWizardFinishPage : public wxWizardPageSimple
{
public:
    enum
    {
        ID_AUTO_BUILD = 27005
    };

    qbTableOfContentsWizardFinishPage() = default;
    explicit qbTableOfContentsWizardFinishPage(wxWizard* parent);
    bool Create(wxWizard* parent);
    void CreateControls();

    wxWizardPage* GetPrev() const override;
    bool TransferDataToWindow() override;

    wxStaticText* GetResultText() const { return m_resultText; }
    wxCheckBox* GetAutoBuildCheck() const { return m_autoBuildCheck; }

private:
    void OnPageChanging(wxWizardEvent& event);

    wxString m_resultTextValue;
    wxStaticText* m_resultText = nullptr;
    wxCheckBox* m_autoBuildCheck = nullptr;
    wxSizer* m_autoBuildRow = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbTableOfContentsWizardFinishPage);
};

// The one way into the wizard: on the table (the data's first when none) of the data (the
// project's own when none). A cancelled wizard leaves the table's settings and entries as they
// were; a contents section it already made, deleted or rewrote stays. True when it finished.
bool qbRunTableOfContentsWizard(qbProject& project, wxWindow* parent, wxTableOfContents* record = nullptr,
                                qbQuobeProjectData* data = nullptr);
