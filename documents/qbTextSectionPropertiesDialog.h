#pragma once

// The section properties of one book section in a tabbed dialog: its title, file name, tags, guide
// type, what it uses, where it shows, the formats that include it, notes, extra CSS and JavaScript
// and its page style. The dialog edits a copy; OK applies it to the section as one undoable step
// of the section's editor (or directly when no editor shows it), and only when something changed.
// The page styles themselves belong to the whole project: the Page page adds, edits, clones and
// deletes them in the project's settings at once.

#include "documents/qbSectionProperties.h"
#include "ui/wxScrollingDialog.h"

#include <memory>

class qbProject;
class qbQuobeProjectData;
class wxRichTextMasterPageStyle;
class qbRichTextScrap;
class wxBitmapButton;
class wxCheckBox;
class wxCheckListBox;
class wxChoice;
class wxComboBox;
class wxNotebook;
class qbSectionMediaPage;
class wxRichTextObjectPropertiesPage;
class wxStaticText;
class wxTextCtrl;

class qbTextSectionPropertiesDialog : public wxScrollingDialog
{
public:
    enum
    {
        ID_DIALOG = 26880,
        ID_NOTES_PAGE = 26885,
        ID_GENERAL_PAGE = 26896,
        ID_PAGE_PAGE = 26897,
        ID_CSS_PAGE = 26902,
        ID_JAVASCRIPT_PAGE = 26903,
        ID_REGIONS_PAGE = 26898,
        ID_TITLE = 26904,
        ID_ID,
        ID_FILE_NAME,
        ID_TAGS,
        ID_GUIDE_TYPE,
        ID_USES_JAVASCRIPT,
        ID_USES_SVG,
        ID_USES_MATHML,
        ID_USES_REMOTE,
        ID_SHOW_CONTENTS,
        ID_SHOW_NAVMAP,
        ID_SHOW_SPINE,
        ID_FORMATS,
        ID_NOTES,
        ID_CSS_RESOURCE,
        ID_CSS,
        ID_JAVASCRIPT_RESOURCE,
        ID_JAVASCRIPT,
        ID_JAVASCRIPT_AT_BOTTOM,
        ID_PAGE_ENABLED,
        ID_PAGE_STYLE,
        ID_USE_START_NUMBER,
        ID_START_NUMBER,
        ID_REPEAT_PAGE_STYLE,
        ID_ADD_PAGE_STYLE,
        ID_EDIT_PAGE_STYLE,
        ID_CLONE_PAGE_STYLE,
        ID_DELETE_PAGE_STYLE,
        ID_EDIT_OUTLINE_STYLE,
        ID_WORD_COUNT,
        ID_COMPUTE_WORDS,
        ID_INCLUDE,
        ID_INCLUDE_TEXT,
        ID_INCLUDE_BROWSE,
        ID_EDIT_LINK_STYLES,
        ID_PREVIOUS_SECTION,
        ID_NEXT_SECTION,
        ID_TEXT_REGION,
        ID_IMAGE_REGION
    };

    qbTextSectionPropertiesDialog() { Init(); }
    ~qbTextSectionPropertiesDialog() override;
    void Init();
    bool Create(wxWindow* parent, wxWindowID id = ID_DIALOG,
                const wxString& caption = _("Book Section Properties"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    void CreateControls();

    // Before Create.
    void SetDocument(qbRichTextScrap* document) { m_document = document; }
    void SetProject(qbProject* project) { m_project = project; }
    // The settings whose page styles the Page page edits: a working copy (the project properties
    // dialog's) or, when none is given, the project's own.
    void SetProjectData(qbQuobeProjectData* data) { m_projectData = data; }
    qbQuobeProjectData* GetProjectDataInEffect() const;
    qbSectionProperties& GetProperties() { return m_properties; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // What OK does after the transfer: true when the section changed.
    bool ApplyChanges();

    wxNotebook* GetNotebook() const { return m_notebook; }
    wxCheckListBox* GetFormatsList() const { return m_formats; }

    static int GetRememberedPage() { return sm_rememberedPage; }
    // The page (by its translated title) the next dialog opens on, once; a build message's link
    // names the page its warning is about.
    static void SetPageToShow(const wxString& title) { sm_pageToShow = title; }

    // The page style list: the project's styles, then the section's style when the project no
    // longer has it, after a first "(none)" row.
    void RefreshPageStyles();
    // A style of exactly that name in the settings, or a row of that text in any letter case.
    bool IsPageStyleNameInUse(const wxString& name) const;
    // The name followed by the first number that no row has yet.
    wxString MakeClonedPageStyleName(const wxString& name) const;
    // What the Page page's buttons do, after the user's choice of style in the list.
    void AddPageStyle();
    void EditChosenPageStyle();
    void CloneChosenPageStyle();
    void DeleteChosenPageStyle(bool ask = true);
    // The project's outline style, whose first level gives headers and footers their chapter
    // titles, in the outline style dialog; true when OK changed it.
    bool EditOutlineStyle();

    // '"title": file' for the included section, the file alone without a title, empty without a
    // file.
    wxString GetIncludeText() const;
    // Asks for another project file and, in it, the book section to include; true when the record
    // now names one.
    bool ChooseIncludedSection();
    // The same once the file is known: its only book section, or the one chosen in its tree.
    bool ChooseIncludedSectionIn(const wxString& path);
    // The project's link styles, and this section's default link style, in the link styles dialog;
    // true when OK changed either.
    bool EditLinkStyles();
    // The edited record's text (or picture) region shown in the region dialog; taken when it
    // changed on OK in a project that is not read-only.
    void EditPageRegion(bool text);
    // The words of the whole book under the project's word count options; -1 without a project.
    // Known only: from the counts the sections already have, -1 when one has none yet.
    int CountBookWords(bool knownOnly = false) const;
    int GetBookWordCount() const { return m_bookWords; }
    wxString GetWordCountText() const;
    // Moves to the previous or next section of the same kind, after applying what was changed.
    bool GoToNeighbour(bool next);
    qbRichTextScrap* GetPreviousSection() const { return m_previous; }
    qbRichTextScrap* GetNextSection() const { return m_next; }
    // Builds the section alone as the edited record would make it and shows it; the section keeps
    // its own record and modified state. True when something was shown.
    bool Preview();

private:
    bool IsReadOnly() const;
    void OnOK(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateEditable(wxUpdateUIEvent& event);
    void OnUpdatePageStyle(wxUpdateUIEvent& event);
    void OnUpdatePageStyleButton(wxUpdateUIEvent& event);
    // Rows after the first name a style; "(none)" and no row give an empty text.
    wxString GetChosenPageStyleName() const;
    // A changed style list is a change of the project's settings.
    void NotePageStylesChanged();
    void ShowChosenPageStyle(const wxString& name);
    // Edits a style that is not in the list yet and, when its name is free, appends it and gives
    // it to the section.
    void EditNewPageStyle(wxRichTextMasterPageStyle style, qbQuobeProjectData& data);
    void FindNeighbourSections();
    void RefreshIncludeText();
    void RefreshWordCount();
    void OnIncludeChecked(wxCommandEvent& event);

    qbSectionProperties m_properties;
    qbRichTextScrap* m_document;
    qbProject* m_project;
    qbQuobeProjectData* m_projectData;
    wxNotebook* m_notebook;
    wxTextCtrl* m_idCtrl;
    wxCheckListBox* m_formats;
    wxComboBox* m_cssResource;
    wxComboBox* m_javaScriptResource;
    wxChoice* m_pageStyle;
    wxCheckBox* m_include;
    wxTextCtrl* m_includeText;
    wxStaticText* m_wordCount;
    wxRichTextObjectPropertiesPage* m_advanced;
    qbSectionMediaPage* m_mediaPage = nullptr;
    qbRichTextScrap* m_previous;
    qbRichTextScrap* m_next;
    int m_bookWords;
    bool m_loading;

    static int sm_rememberedPage;
    static wxString sm_pageToShow;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbTextSectionPropertiesDialog);
};

// Opens the dialog on the section, over the parent, and applies what OK confirms. The page styles
// it adds, edits or deletes become one undoable change of the project's settings. True on OK.
bool qbShowTextSectionProperties(qbRichTextScrap& section, wxWindow* parent);

// Edits one page style in the page layout dialog, with the styles of the project's current
// configuration, over the parent. True on OK, the style then holding what was confirmed; false
// leaves it as it was. Without settings given, the project's own are used.
bool qbEditPageStyle(wxRichTextMasterPageStyle& style, qbProject& project, wxWindow* parent,
                     qbQuobeProjectData* data = nullptr);
