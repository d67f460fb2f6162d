#pragma once

// The New Project wizard: the book's details, where the project goes and what it starts from, the
// layout, what went wrong in an import, and the cover. The pages write into one record, which
// project creation receives when the wizard finishes.

#include "import/NewProjectWizardData.h"
#include "ui/wxScrollingWizard.h"

#include <functional>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioBox;
class wxStaticText;
class wxTextCtrl;
class qbInitialWizardPage;
class qbLocationsWizardPage;
class qbLayoutChoiceWizardPage;
class qbErrorLogPage;
class qbCoverWizardPage;
class qbImportWizardPage;
class qbContentWizardPage;
class qbODTImportPage;
class qbSingleTextFileImportPage;
class wxRichTextCtrl;
class wxRichTextStyleSheet;
class wxComboBox;
class wxCheckListBox;
class wxRadioButton;
class qbProject;
class wxPageSizeColourSwatch;
class wxRichTextPageSizeDefinition;
class wxSpinCtrl;
class wxPanel;
class wxStaticBitmap;
#include <wx/bitmap.h>

// The id the wizard is made with; its Help answers only for it.
constexpr int qbID_NEW_PROJECT_WIZARD = 11000;

class qbNewProjectWizard : public wxScrollingWizard
{
public:
    qbNewProjectWizard();
    qbNewProjectWizard(wxWindow* parent, int id, const wxString& title, const wxPoint& pos = wxDefaultPosition);
    ~qbNewProjectWizard() override;
    // The window goes at the next idle time; the next wizard may be made at once.
    bool Destroy() override;

    // The seeding of the record from the settings is the caller's (SeedNewProjectWizardData).
    void Init();
    bool Create(wxWindow* parent, int id, const wxString& title, const wxPoint& pos = wxDefaultPosition);
    void CreatePages();
    // True when finished, false when cancelled.
    bool Run();
    // The manual's topic for a page of this wizard; 0 for none.
    int GetHelpTopic(wxWizardPage* page) const;

    // A reimport fills the open project again; its file stays where it is.
    void SetReimportProject(qbProject* project) { m_reimportProject = project; }
    bool IsReimport() const { return m_reimportProject != nullptr; }
    qbProject* GetReimportProject() const { return m_reimportProject; }

    // At most one wizard exists at a time; pages reach it through this.
    static qbNewProjectWizard* GetCurrent() { return sm_current; }
    qbNewProjectWizardData& GetWizardData() { return m_data; }
    qbQuobeProjectData& GetProjectData() { return m_data.m_settings.m_data; }

    // The program's and the user's project templates, which the Locations page offers after the
    // recent ones.
    void SetTemplateFolders(const wxString& programTemplates, const wxString& userTemplates);
    const wxArrayString& GetTemplates() const { return m_templates; }
    const wxString& GetUserTemplatesFolder() const { return m_userTemplatesFolder; }
    const wxString& GetProgramTemplatesFolder() const { return m_programTemplatesFolder; }
    // The recent project folders the browser offers and gives back; none when null.
    void SetRecentFolders(wxArrayString* folders) { m_recentFolders = folders; }
    wxArrayString* GetRecentFolders() const { return m_recentFolders; }
    // The templates the Locations page offers first and the one it preselects, which it changes
    // when left; the wizard keeps its own for the run when none are given.
    void SetRecentTemplates(wxArrayString* templates, wxString* lastTemplate);
    wxArrayString& GetRecentTemplates() { return m_recentTemplates ? *m_recentTemplates : m_ownRecentTemplates; }
    wxString& GetLastTemplate() { return m_lastTemplate ? *m_lastTemplate : m_ownLastTemplate; }

    qbInitialWizardPage* GetInitialPage() const { return m_initialPage; }
    qbLocationsWizardPage* GetLocationsPage() const { return m_locationsPage; }
    qbLayoutChoiceWizardPage* GetLayoutPage() const { return m_layoutPage; }
    qbErrorLogPage* GetErrorLogPage() const { return m_errorLogPage; }
    qbCoverWizardPage* GetCoverPage() const { return m_coverPage; }
    qbImportWizardPage* GetImportPage() const { return m_importPage; }
    qbContentWizardPage* GetContentPage() const { return m_contentPage; }
    qbODTImportPage* GetSingleFilePage() const { return m_singleFilePage; }
    qbSingleTextFileImportPage* GetTextFilePage() const { return m_textFilePage; }

private:
    void OnHelp(wxWizardEvent& event);

    static qbNewProjectWizard* sm_current;

    qbProject* m_reimportProject = nullptr;

    qbNewProjectWizardData m_data;
    wxArrayString m_templates;
    wxString m_userTemplatesFolder;
    wxString m_programTemplatesFolder;
    wxArrayString* m_recentFolders = nullptr;
    wxArrayString* m_recentTemplates = nullptr;
    wxString* m_lastTemplate = nullptr;
    wxArrayString m_ownRecentTemplates;
    wxString m_ownLastTemplate;
    qbInitialWizardPage* m_initialPage = nullptr;
    qbLocationsWizardPage* m_locationsPage = nullptr;
    qbLayoutChoiceWizardPage* m_layoutPage = nullptr;
    qbErrorLogPage* m_errorLogPage = nullptr;
    qbCoverWizardPage* m_coverPage = nullptr;
    qbImportWizardPage* m_importPage = nullptr;
    qbContentWizardPage* m_contentPage = nullptr;
    qbODTImportPage* m_singleFilePage = nullptr;
    qbSingleTextFileImportPage* m_textFilePage = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbNewProjectWizard);
};

// The book's metadata: title and author are needed, the rest as the writer knows it. The
// identifier follows the title while the title is typed.
class qbInitialWizardPage : public wxWizardPage
{
public:
    explicit qbInitialWizardPage(wxWizard* parent);
    wxWizardPage* GetPrev() const override { return nullptr; }
    wxWizardPage* GetNext() const override;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // Binds the fields to the record's metadata again, which a document or template may have
    // replaced.
    void SetValidators();

    wxTextCtrl* GetTitleCtrl() const { return m_title; }
    wxTextCtrl* GetIdentifierCtrl() const { return m_identifier; }
    wxTextCtrl* GetLanguageCtrl() const { return m_language; }
    wxTextCtrl* GetAuthorCtrl() const { return m_author; }
    wxTextCtrl* GetDateCtrl() const { return m_date; }
    wxTextCtrl* GetPublisherCtrl() const { return m_publisher; }
    wxTextCtrl* GetContributorsCtrl() const { return m_contributors; }
    wxTextCtrl* GetSubjectCtrl() const { return m_subject; }
    wxTextCtrl* GetSiteCtrl() const { return m_site; }
    wxTextCtrl* GetDescriptionCtrl() const { return m_description; }

private:
    void OnTitleChanged(wxCommandEvent& event);
    void OnPageChanging(wxWizardEvent& event);

    bool m_transferring = false;
    wxTextCtrl* m_title;
    wxTextCtrl* m_identifier;
    wxStaticText* m_identifierLabel;
    wxTextCtrl* m_language;
    wxTextCtrl* m_author;
    wxTextCtrl* m_date;
    wxTextCtrl* m_publisher;
    wxTextCtrl* m_contributors;
    wxTextCtrl* m_subject;
    wxTextCtrl* m_site;
    wxTextCtrl* m_description;
};

// The project file's name and folder, and what the project starts from: a project or style-sheet
// template, a document or a folder, or both a template and an import. Leaving it forwards reads a
// chosen document, so that the error log page can say what went wrong before anything is written.
class qbLocationsWizardPage : public wxWizardPage
{
public:
    explicit qbLocationsWizardPage(wxWizard* parent);
    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxTextCtrl* GetNameCtrl() const { return m_name; }
    wxComboBox* GetFolderCtrl() const { return m_folder; }
    wxCheckBox* GetUseTemplateCtrl() const { return m_useTemplate; }
    wxComboBox* GetTemplateCtrl() const { return m_template; }
    wxButton* GetTemplateBrowseCtrl() const { return m_templateBrowse; }
    wxCheckBox* GetImportCtrl() const { return m_import; }
    wxTextCtrl* GetSourceCtrl() const { return m_source; }
    // The templates offered, most recent first.
    const wxArrayString& GetTemplateList() const { return m_templateList; }
    // Ticks the template box and puts the template into the choice (first when it is new); the
    // components are what the new project takes from it.
    void ChooseTemplate(const wxString& path, const qbProjectImportOptions& components);
    // Ticks the import box with a document or folder to start from.
    void ChooseImport(const wxString& path);
    void PopulateTemplateChoices();

private:
    void OnPageChanging(wxWizardEvent& event);
    // Name and folder, which is made when the user agrees; false, the user told why, when they
    // cannot be used.
    bool CheckLocation();
    // The document or folder to start from; false, the user told why, when it cannot be used.
    bool CheckImport();
    // The template ticked must exist.
    bool CheckTemplate();
    void OnBrowseFile(wxCommandEvent& event);
    void OnBrowseFolder(wxCommandEvent& event);
    void OnBrowseTemplate(wxCommandEvent& event);
    void UpdateControls();

    wxTextCtrl* m_name;
    wxComboBox* m_folder;
    wxButton* m_chooseFolder;
    wxCheckBox* m_useTemplate;
    wxComboBox* m_template;
    wxButton* m_templateBrowse;
    wxCheckBox* m_import;
    wxTextCtrl* m_source;
    wxButton* m_chooseFile;
    wxButton* m_chooseImportFolder;
    wxArrayString m_templateList;
};

// Which files of the chosen folder come in, and how they are titled. Leaving it forwards scans
// the folder.
class qbImportWizardPage : public wxWizardPage
{
public:
    explicit qbImportWizardPage(wxWizard* parent);
    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxCheckBox* GetTextFilesCtrl() const { return m_textFiles; }
    wxCheckBox* GetFirstLineTitleCtrl() const { return m_firstLineTitle; }
    wxCheckBox* GetHTMLFilesCtrl() const { return m_htmlFiles; }
    wxCheckBox* GetMarkdownFilesCtrl() const { return m_markdownFiles; }
    wxCheckBox* GetSubfoldersCtrl() const { return m_subfolders; }
    wxRadioButton* GetFileNameTitlesCtrl() const { return m_fileNameTitles; }
    wxRadioButton* GetNumberedTitlesCtrl() const { return m_numberedTitles; }

private:
    void OnPageChanging(wxWizardEvent& event);

    wxCheckBox* m_textFiles;
    wxCheckBox* m_firstLineTitle;
    wxCheckBox* m_htmlFiles;
    wxCheckBox* m_markdownFiles;
    wxCheckBox* m_subfolders;
    wxRadioButton* m_fileNameTitles;
    wxRadioButton* m_numberedTitles;
};

// What the folder scan found: unticked files stay out of the book.
class qbContentWizardPage : public wxWizardPage
{
public:
    explicit qbContentWizardPage(wxWizard* parent);
    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxCheckListBox* GetFilesCtrl() const { return m_files; }
    void CheckAll(bool check);

private:
    void OnPageChanging(wxWizardEvent& event);
    wxCheckListBox* m_files;
};

// How one read document is cut into sections, and what becomes of its styles. The count and the
// preview show where the sections would start.
class qbODTImportPage : public wxWizardPage
{
public:
    explicit qbODTImportPage(wxWizard* parent);
    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxRadioButton* GetByStyleCtrl() const { return m_byStyle; }
    wxRadioButton* GetByPatternCtrl() const { return m_byPattern; }
    wxRadioButton* GetAtPageBreaksCtrl() const { return m_atPageBreaks; }
    wxComboBox* GetStyleCtrl() const { return m_style; }
    wxComboBox* GetPatternCtrl() const { return m_pattern; }
    wxStaticText* GetCountCtrl() const { return m_count; }
    wxTextCtrl* GetPreviewCtrl() const { return m_preview; }
    wxCheckBox* GetOverrideCtrl() const { return m_override; }
    wxCheckBox* GetDiscardStylesCtrl() const { return m_discardStyles; }
    wxCheckBox* GetDiscardEmptyCtrl() const { return m_discardEmpty; }
    wxCheckBox* GetHierarchyCtrl() const { return m_hierarchy; }
    // The record from the controls, then the count and the preview again.
    void UpdatePreview();

private:
    void UpdateControls();

    bool m_updating = false;
    wxRadioButton* m_byStyle;
    wxRadioButton* m_byPattern;
    wxRadioButton* m_atPageBreaks;
    wxComboBox* m_style;
    wxComboBox* m_pattern;
    wxButton* m_apply;
    wxStaticText* m_count;
    wxTextCtrl* m_preview;
    wxCheckBox* m_override;
    wxCheckBox* m_discardStyles;
    wxCheckBox* m_discardEmpty;
    wxCheckBox* m_hierarchy;
};

// A text file cut into chapters at the lines that match a pattern: each showing reads the file
// again and converts it, so the record always holds what the page shows.
class qbSingleTextFileImportPage : public wxWizardPage
{
public:
    explicit qbSingleTextFileImportPage(wxWizard* parent);
    ~qbSingleTextFileImportPage() override;
    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // False, with the reason shown, when the file could not be read; the lines are then none.
    bool ReadFile();
    bool ConvertText();

    wxComboBox* GetPatternCtrl() const { return m_pattern; }
    wxRadioButton* GetMatchedLineCtrl() const { return m_matchedLine; }
    wxRadioButton* GetNextLineCtrl() const { return m_nextLine; }
    wxRadioButton* GetNoHeadingCtrl() const { return m_noHeading; }
    wxCheckBox* GetRemoveCtrl() const { return m_remove; }
    wxChoice* GetEncodingCtrl() const { return m_encoding; }
    wxStaticText* GetResultCtrl() const { return m_result; }
    wxRichTextCtrl* GetPreviewCtrl() const { return m_preview; }

private:
    void OnChanged();

    bool m_updating = false;
    wxArrayString m_lines;
    wxRichTextStyleSheet* m_sheet;
    wxComboBox* m_pattern;
    wxRadioButton* m_matchedLine;
    wxRadioButton* m_nextLine;
    wxRadioButton* m_noHeading;
    wxCheckBox* m_remove;
    wxChoice* m_encoding;
    wxStaticText* m_result;
    wxRichTextCtrl* m_preview;
};

// A book that reflows, or one of fixed pages.
class qbLayoutChoiceWizardPage : public wxWizardPage
{
public:
    explicit qbLayoutChoiceWizardPage(wxWizard* parent);
    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxRadioButton* GetReflowableCtrl() const { return m_reflowable; }
    wxRadioButton* GetFixedCtrl() const { return m_fixed; }
    wxChoice* GetBookStyleCtrl() const { return m_bookStyle; }
    wxTextCtrl* GetWidthCtrl() const { return m_width; }
    wxTextCtrl* GetHeightCtrl() const { return m_height; }
    wxTextCtrl* GetMarginCtrl() const { return m_margin; }
    wxCheckBox* GetBackgroundCtrl() const { return m_useBackground; }
    wxPageSizeColourSwatch* GetSwatchCtrl() const { return m_swatch; }
    wxSpinCtrl* GetPageCountCtrl() const { return m_pageCount; }
    wxButton* GetPageTemplatesCtrl() const { return m_pageTemplates; }
    // The size, margin and background of a page size definition, into the fields.
    void TakePageSize(const wxRichTextPageSizeDefinition& definition);

private:
    void OnPageTemplates(wxCommandEvent& event);
    void UpdateControls();

    wxRadioButton* m_reflowable;
    wxRadioButton* m_fixed;
    wxChoice* m_bookStyle;
    wxTextCtrl* m_width;
    wxTextCtrl* m_height;
    wxTextCtrl* m_margin;
    wxButton* m_pageTemplates;
    wxCheckBox* m_useBackground;
    wxPageSizeColourSwatch* m_swatch;
    wxSpinCtrl* m_pageCount;
};

// What the document import reported. A document that could not be read goes no further.
class qbErrorLogPage : public wxWizardPage
{
public:
    explicit qbErrorLogPage(wxWizard* parent);
    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override;
    bool TransferDataToWindow() override;
    wxTextCtrl* GetLogCtrl() const { return m_log; }

private:
    void OnPageChanging(wxWizardEvent& event);
    wxTextCtrl* m_log;
};

// The book's cover: a picture file (one the folder holds, or any other), or a design from a design
// template, drawn with the book's details. The design's preview follows every choice.
class qbCoverWizardPage : public wxWizardPage
{
public:
    explicit qbCoverWizardPage(wxWizard* parent);
    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override { return nullptr; }
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxRadioButton* GetUseFileCtrl() const { return m_useFile; }
    wxRadioButton* GetNewDesignCtrl() const { return m_newDesign; }
    wxComboBox* GetImageCtrl() const { return m_image; }
    wxButton* GetBrowseCtrl() const { return m_browse; }
    wxButton* GetTemplatesCtrl() const { return m_templates; }
    wxButton* GetDesignCtrl() const { return m_design; }
    wxRadioButton* GetUseNewDesignCtrl() const { return m_useNewDesign; }
    wxRadioButton* GetUseOriginalDesignCtrl() const { return m_useOriginalDesign; }
    // The picture the preview shows; invalid when it shows none.
    const wxBitmap& GetPreviewBitmap() const { return m_previewBitmap; }

    // The selected picture into the preview; false when it cannot be shown.
    bool UseImageFile();
    // The record's design, drawn with the book's details, into the preview.
    void ShowDesignPreview();
    // The design template into the record's design, named "Default Cover"; false, with the user
    // told, when it cannot be read.
    bool ApplyDesignTemplate(const wxString& path);

private:
    void OnUseFile(wxCommandEvent& event);
    void OnNewDesign(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnTemplates(wxCommandEvent& event);
    void OnChooseDesign(wxCommandEvent& event);
    void ShowPicture(const wxBitmap& bitmap);
    void UpdateControls();

    bool m_transferring = false;
    wxRadioButton* m_useFile;
    wxComboBox* m_image;
    wxButton* m_browse;
    wxRadioButton* m_newDesign;
    wxButton* m_templates;
    wxButton* m_design;
    wxRadioButton* m_useNewDesign;
    wxRadioButton* m_useOriginalDesign;
    wxPanel* m_previewPanel;
    wxStaticBitmap* m_preview;
    wxBitmap m_previewBitmap;
    wxSize m_fittedRoom;
};

// File > New Project: seeds the record from the settings, runs the wizard and makes the project.
// False when cancelled or nothing was made. The template browser offers the recent project folders
// and gives them back when given.
// The author, publisher and site of the last wizard, finished or not, are given to `remember`
// while "Auto-fill metadata" is on.
using qbRememberWizardDetails = std::function<void(const ebBasicInfo& details)>;
bool RunNewProjectWizard(wxWindow* parent, const wxString& programTemplates, const wxString& userTemplates,
                         const wxString& userName, wxArrayString* recentFolders = nullptr,
                         const qbRememberWizardDetails& remember = qbRememberWizardDetails());

// File > Import > Reimport Project: after the user agrees that the project's documents go, the
// wizard opens on the project's own details and what it was made from; Finish fills the project
// again, Cancel leaves it untouched. False when nothing was reimported.
bool RunReimportProjectWizard(wxWindow* parent, qbProject& project, const wxString& programTemplates,
                              const wxString& userTemplates, wxArrayString* recentFolders = nullptr);
