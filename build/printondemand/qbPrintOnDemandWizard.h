#pragma once

// The print-on-demand wizard: from a project to an OpenDocument book laid out for print, in seven
// pages (introduction, configuration, page size, page layout choice, page styles, outline and
// compile). Each page writes its part into the project as the writer leaves it forward, so the
// compile page builds the book with the choices made.

#include "build/printondemand/qbPrintOnDemandSettings.h"
#include "ui/wxScrollingWizard.h"

#include <wx/wizard.h>

class qbProject;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxRadioButton;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

// The book's PDF beside its OpenDocument file, made by LibreOffice. False, with a message naming the
// program and its package when LibreOffice is missing, or what went wrong.
bool ConvertBookToPDF(const wxString& odtPath, wxString& pdfPath, wxString& message);

// The trim sizes the page size page offers: name, width and height in inches.
struct qbTrimSize
{
    const char* name;
    double width;
    double height;
};
const std::vector<qbTrimSize>& GetTrimSizes();

class qbPrintOnDemandPage : public wxWizardPageSimple
{
public:
    explicit qbPrintOnDemandPage(wxWizard* parent);

protected:
    wxStaticText* AddHeading(const wxString& text);
    wxStaticText* AddText(const wxString& text);
    qbPrintOnDemandSettings& Settings() const;
    qbProject* Project() const;

    wxBoxSizer* m_sizer;
};

class qbPrintOnDemandInitialPage : public qbPrintOnDemandPage
{
public:
    explicit qbPrintOnDemandInitialPage(wxWizard* parent);
    bool TransferDataToWindow() override;

private:
    bool m_loaded = false;
};

class qbPrintOnDemandConfigurationPage : public qbPrintOnDemandPage
{
public:
    enum { ID_CONFIGURATION = 10100, ID_NEW_CONFIGURATION = 10101 };
    explicit qbPrintOnDemandConfigurationPage(wxWizard* parent);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // A copy of the current configuration (or a default one) that writes only OpenDocument.
    bool AddConfiguration(const wxString& name);

    wxChoice* m_configurationCtrl;
    wxCheckBox* m_coverCtrl;

private:
    void OnNew(wxCommandEvent& event);
};

class qbPrintOnDemandPageSizePage : public qbPrintOnDemandPage
{
public:
    enum { ID_TRIM_SIZE = 10110, ID_UNITS = 10111, ID_IMPORT = 10112 };
    explicit qbPrintOnDemandPageSizePage(wxWizard* parent);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // Takes a page-style file's page size and page styles; false (after a message) when it could not
    // be read.
    bool ImportPageStyles(const wxString& path);

    wxChoice* m_trimSizeCtrl;
    wxChoice* m_unitsCtrl;
    wxTextCtrl* m_widthCtrl;
    wxTextCtrl* m_heightCtrl;
    wxTextCtrl* m_insideCtrl;
    wxTextCtrl* m_outsideCtrl;
    wxTextCtrl* m_topCtrl;
    wxTextCtrl* m_bottomCtrl;
    wxCheckBox* m_mirrorCtrl;

private:
    void OnTrimSize(wxCommandEvent& event);
    void OnUnits(wxCommandEvent& event);
    void OnImport(wxCommandEvent& event);
    wxString m_shownUnits;
};

class qbPrintOnDemandLayoutChoicePage : public qbPrintOnDemandPage
{
public:
    explicit qbPrintOnDemandLayoutChoicePage(wxWizard* parent);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxRadioButton* m_existingCtrl;
    wxRadioButton* m_importedCtrl;
    wxRadioButton* m_guessCtrl;
};

class qbPrintOnDemandPageStylesPage : public qbPrintOnDemandPage
{
public:
    enum
    {
        ID_STYLES = 10120,
        ID_EDIT = 10121,
        ID_ADD = 10122,
        ID_DELETE = 10123,
        ID_SECTIONS = 10014,
        ID_SECTION_ENABLED = 10214,
        ID_FIRST_PAGE = 10015,
        ID_START_NUMBER_CHECK = 10020,
        ID_START_NUMBER = 10022,
        ID_REPEAT = 10023
    };
    explicit qbPrintOnDemandPageStylesPage(wxWizard* parent);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // Writes page styles, section page styles and the page set-up into the project.
    void ApplyToProject();

    // The section whose page style the controls below the list show: its edits are stored when
    // another section is chosen and when the page is left. -1 for none.
    void ShowSection(int index);
    void StoreSection();
    int GetCurrentSection() const { return m_currentSection; }

    wxListBox* m_stylesCtrl;
    wxStaticText* m_sectionsText;
    wxListBox* m_sectionsCtrl;
    wxCheckBox* m_sectionEnabledCtrl;
    wxChoice* m_firstPageCtrl;
    wxCheckBox* m_startNumberCheck;
    wxSpinCtrl* m_startNumberCtrl;
    wxCheckBox* m_repeatCtrl;

private:
    void OnEdit(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void ShowStyles();
    void OnUpdateSectionControl(wxUpdateUIEvent& event);

    int m_currentSection = -1;
};

class qbPrintOnDemandOutlinePage : public qbPrintOnDemandPage
{
public:
    explicit qbPrintOnDemandOutlinePage(wxWizard* parent);
};

class qbPrintOnDemandCompilePage : public qbPrintOnDemandPage
{
public:
    enum { ID_COMPILE = 10130 };
    explicit qbPrintOnDemandCompilePage(wxWizard* parent);
    // Builds the OpenDocument book and, with LibreOffice, its PDF; the status says what was made.
    bool CompileBook();

    wxStaticText* m_statusText;
    wxString m_bookPath;
    wxString m_pdfPath;

private:
    void OnCompile(wxCommandEvent& event);
};

class qbPrintOnDemandWizard : public wxScrollingWizard
{
public:
    qbPrintOnDemandWizard() { Init(); }
    qbPrintOnDemandWizard(wxWindow* parent, qbProject* project, wxWindowID id = 10000,
                          const wxPoint& pos = wxDefaultPosition);
    ~qbPrintOnDemandWizard() override;

    void Init();
    bool Create(wxWindow* parent, wxWindowID id = 10000, const wxPoint& pos = wxDefaultPosition);
    void CreateControls();
    bool Run();

    static qbPrintOnDemandWizard* GetWizard() { return sm_wizard; }
    qbProject* GetProject() const { return m_project; }
    void SetProject(qbProject* project) { m_project = project; }
    qbPrintOnDemandSettings& GetSettings() { return m_settings; }

    qbPrintOnDemandInitialPage* m_initialPage;
    qbPrintOnDemandConfigurationPage* m_configurationPage;
    qbPrintOnDemandPageSizePage* m_pageSizePage;
    qbPrintOnDemandLayoutChoicePage* m_layoutChoicePage;
    qbPrintOnDemandPageStylesPage* m_pageStylesPage;
    qbPrintOnDemandOutlinePage* m_outlinePage;
    qbPrintOnDemandCompilePage* m_compilePage;

private:
    qbProject* m_project;
    qbPrintOnDemandSettings m_settings;
    static qbPrintOnDemandWizard* sm_wizard;

    wxDECLARE_CLASS(qbPrintOnDemandWizard);
};

// The project command: runs the wizard on the project as one undoable change.
bool RunPrintOnDemandWizard(qbProject& project, wxWindow* parent);
