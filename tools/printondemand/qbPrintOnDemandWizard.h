#pragma once

// The print-on-demand wizard: from a project to an OpenDocument book laid out for print, in seven
// pages (introduction, configuration, page size, page layout choice, page styles, outline and
// compile). The configuration and page styles pages write their part into the project as the
// writer leaves them forward, so the compile page builds the book with the choices made; the
// whole run is one undoable change.

#include "build/printondemand/qbPrintOnDemandSettings.h"
#include "ui/wxScrollingWizard.h"

#include <wx/timer.h>
#include <wx/wizard.h>

class qbBuildConfiguration;
class qbProject;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxListBox;
class wxRadioButton;
class wxSimpleHtmlListBox;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

// What every page of the wizard shares: a column of controls, headings in bold, and the running
// wizard's project and settings.
class qbPrintOnDemandPage : public wxWizardPageSimple
{
public:
    explicit qbPrintOnDemandPage(wxWizard* parent);

protected:
    wxStaticText* AddHeading(const wxString& text, wxSizer* sizer = nullptr);
    // Wrapped at the given width in dialog units.
    wxStaticText* AddText(const wxString& text, int wrap = 273, wxSizer* sizer = nullptr);
    // The help text, and the same as tooltip when the application shows tooltips.
    static void Help(wxWindow* window, const wxString& text);
    qbPrintOnDemandSettings& Settings() const;
    qbProject* Project() const;
    void Say(const wxString& message, long icon = wxICON_INFORMATION) const;

    wxBoxSizer* m_sizer;
};

class qbPrintOnDemandWizardInitialPage : public qbPrintOnDemandPage
{
public:
    enum { ID_BUILD_TABLE_OF_CONTENTS = 10002 };
    explicit qbPrintOnDemandWizardInitialPage(wxWizard* parent);

    // The warning and its button show while the project has no contents section of guide type
    // "toc"; going forward (once, when the wizard starts) also fills the settings from the project.
    void OnPageChanged(wxWizardEvent& event);
    void ShowContentsWarning();
    bool IsContentsWarningShown() const;

private:
    void OnBuildTableOfContentsClick(wxCommandEvent& event);
    void LoadSettings();

    wxBoxSizer* m_warningSizer;
    wxButton* m_buildButton;
};

class qbPrintOnDemandWizardConfigurationPage : public qbPrintOnDemandPage
{
public:
    enum
    {
        ID_CONFIGURATION = 10132,
        ID_NEW = 10133,
        ID_INCLUDE_COVER = 10016,
        ID_USE_WORD = 10038,
        ID_GENERATE_URLS = 10039
    };
    explicit qbPrintOnDemandWizardConfigurationPage(wxWizard* parent);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // A print configuration of that name, which also keeps "print" material out of the e-books;
    // false (after a message) when the name is taken.
    bool AddConfiguration(const wxString& name);
    // The three options from the configuration when one is given, then shown.
    void UpdateOptions(const qbBuildConfiguration* configuration);

    wxComboBox* m_configurationCtrl;
    wxCheckBox* m_coverCtrl;
    wxCheckBox* m_wordCtrl;
    wxCheckBox* m_urlsCtrl;

private:
    void OnPageChanging(wxWizardEvent& event);
    void OnConfigurationSelected(wxCommandEvent& event);
    void OnNewClick(wxCommandEvent& event);
};

class qbPrintOnDemandWizardPageSizePage : public qbPrintOnDemandPage
{
public:
    enum
    {
        ID_PAPER = 10004,
        ID_UNITS = 10031,
        ID_WIDTH = 10005,
        ID_HEIGHT = 10006,
        ID_LEFT = 10007,
        ID_RIGHT = 10008,
        ID_TOP = 10009,
        ID_BOTTOM = 10010,
        ID_MIRROR = 10012,
        ID_IMPORT = 10011,
        ID_IMPORTED_STYLES = 10018
    };
    explicit qbPrintOnDemandWizardPageSizePage(wxWizard* parent);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // A template's page size and page styles (Word, OpenDocument or page-style file); false, after
    // its message, when nothing was taken.
    bool ImportFromTemplate(const wxString& path);
    void UpdatePageStyleSection();

    wxChoice* m_paperCtrl;
    wxChoice* m_unitsCtrl;
    wxTextCtrl* m_widthCtrl;
    wxTextCtrl* m_heightCtrl;
    wxTextCtrl* m_leftCtrl;
    wxTextCtrl* m_rightCtrl;
    wxTextCtrl* m_topCtrl;
    wxTextCtrl* m_bottomCtrl;
    wxCheckBox* m_mirrorCtrl;
    wxListBox* m_importedCtrl;
    wxArrayString m_paperNames;
    bool m_inches = false;

private:
    wxString Units() const { return m_inches ? "in" : "cm"; }
    void OnPaperSizeSelected(wxCommandEvent& event);
    void OnUnitsSelected(wxCommandEvent& event);
    void OnImportFromTemplateClick(wxCommandEvent& event);
    void OnUpdateSize(wxUpdateUIEvent& event);

    wxStaticText* m_widthUnits;
    wxStaticText* m_heightUnits;
    wxStaticText* m_importedLabel;
    bool m_updating = true;
};

class qbPrintOnDemandWizardPageLayoutChoice : public qbPrintOnDemandPage
{
public:
    enum { ID_EXISTING = 10027, ID_GUESS = 10028, ID_IMPORTED = 10030 };
    explicit qbPrintOnDemandWizardPageLayoutChoice(wxWizard* parent);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxRadioButton* m_existingCtrl;
    wxRadioButton* m_guessCtrl;
    wxRadioButton* m_importedCtrl;

private:
    void OnPageChanging(wxWizardEvent& event);
};

class qbPrintOnDemandWizardPageStylesPage : public qbPrintOnDemandPage
{
public:
    enum
    {
        ID_SECTIONS = 10014,
        ID_SECTION_ENABLED = 10214,
        ID_FIRST_PAGE = 10015,
        ID_EDIT_FIRST = 10017,
        ID_MORE = 10029,
        ID_NEXT_PAGES = 10019,
        ID_EDIT_NEXT = 10021,
        ID_START_NUMBER_CHECK = 10020,
        ID_START_NUMBER = 10022,
        ID_REPEAT = 10023,
        ID_MENU_ADD = 11000,
        ID_MENU_DELETE = 11001,
        ID_MENU_CLONE = 11002,
        ID_MENU_MANAGE = 11003
    };
    explicit qbPrintOnDemandWizardPageStylesPage(wxWizard* parent);
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The section whose page style the controls below the list show; -1 for none.
    void ShowSection(int index);
    void StoreSection(int index);
    int GetCurrentSection() const { return m_currentSection; }
    // What a section's list item says of its settings; empty when it has no page style.
    static wxString MakeSummary(const qbSectionPageLayout& layout);
    static wxString SectionItem(const wxString& title, const qbSectionPageLayout& layout);
    void RefreshSectionList();
    void RefreshStyleChoices(const wxString& extraName = wxString());
    void RefreshNextStyle();

    // The style menu's commands and the two Edit buttons.
    bool EditStyle(bool nextPages);
    bool AddStyle();
    bool CloneStyle();
    bool DeleteStyle(bool ask = true);
    bool ManageStyles();
    // Page styles and changed sections into the project after the question (true when confirmed
    // or nothing differed), then the page set-up into the configuration.
    bool ApplyToProject(bool ask = true);

    wxSimpleHtmlListBox* m_sectionsCtrl;
    wxCheckBox* m_sectionEnabledCtrl;
    wxChoice* m_firstPageCtrl;
    wxTextCtrl* m_nextPagesCtrl;
    wxCheckBox* m_startNumberCheck;
    wxSpinCtrl* m_startNumberCtrl;
    wxCheckBox* m_repeatCtrl;
    qbSectionPageLayout m_working;

private:
    void OnSectionSelected(wxCommandEvent& event);
    void OnFirstPageSelected(wxCommandEvent& event);
    void OnControlChanged(wxCommandEvent& event);
    void OnMoreClick(wxCommandEvent& event);
    void OnPageChanging(wxWizardEvent& event);
    void OnUpdateControl(wxUpdateUIEvent& event);
    void MarkChanged();
    // A change a second old is stored and shown in the list.
    void StorePendingChange();
    // The style's name is free of every other style's.
    bool CheckName(const wxString& name, const wxString& oldName) const;
    // The current section takes the style, which the list then shows.
    void TakeStyle(const wxString& name);

    int m_currentSection = -1;
    bool m_updating = false;
    bool m_changed = false;
    int m_pendingSection = -1;
    // Stores a change a second after it, with or without further input.
    wxTimer m_storeTimer;
};

class qbPrintOnDemandOutlinePage : public qbPrintOnDemandPage
{
public:
    enum { ID_EDIT_OUTLINE = 10033 };
    explicit qbPrintOnDemandOutlinePage(wxWizard* parent);
    // The project's outline style in the outline style dialog; true when OK changed it.
    bool EditOutlineStyle();
};

class qbPrintOnDemandWizardCompilePage : public qbPrintOnDemandPage
{
public:
    enum { ID_COMPILE = 10024, ID_LAUNCH = 10025, ID_CONFIGURE = 10037 };
    explicit qbPrintOnDemandWizardCompilePage(wxWizard* parent);
    // Builds the OpenDocument book and, with LibreOffice, its PDF; the status says what was made.
    bool CompileBook();
    bool LaunchBook();

    wxStaticText* m_statusText;
    wxString m_bookPath;
    wxString m_pdfPath;

private:
    qbBuildConfiguration* Configuration() const;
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
    // The help topic of the page; 0 for none.
    int GetHelpTopic(const wxWizardPage* page) const;

    qbPrintOnDemandWizardInitialPage* m_initialPage;
    qbPrintOnDemandWizardConfigurationPage* m_configurationPage;
    qbPrintOnDemandWizardPageSizePage* m_pageSizePage;
    qbPrintOnDemandWizardPageLayoutChoice* m_layoutChoicePage;
    qbPrintOnDemandWizardPageStylesPage* m_pageStylesPage;
    qbPrintOnDemandOutlinePage* m_outlinePage;
    qbPrintOnDemandWizardCompilePage* m_compilePage;

private:
    void OnHelp(wxWizardEvent& event);

    qbProject* m_project;
    qbPrintOnDemandSettings m_settings;
    static qbPrintOnDemandWizard* sm_wizard;

    wxDECLARE_CLASS(qbPrintOnDemandWizard);
};

// The project command: runs the wizard on the project as one undoable change.
bool RunPrintOnDemandWizard(qbProject& project, wxWindow* parent);
