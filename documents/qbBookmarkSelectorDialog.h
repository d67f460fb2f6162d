#pragma once

// Chooses the target of an internal link: a rich-text document of the project and, optionally, a
// bookmark in it, found by browsing the document tree or by searching every bookmark of the book;
// in its full form also the link's character style and Epub type.

#include "framework/wxNamedImageList.h"

#include <wx/dialog.h>
#include <wx/htmllbox.h>
#include <wx/treectrl.h>

#include <memory>
#include <vector>

class tsDocument;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxNotebook;
class wxBookCtrlEvent;
class wxRichTextStyleSheet;
class wxStaticText;
class wxUICustomization;
class qbBookmarkSelectorDialog2;
class qbProject;

// The folder the picker browses for a project: its Content folder, also in a project read back from
// its file, which knows the folder by id until it is looked up (the picker then showed no sections).
tsDocument* qbBookmarkSelectorRoot(qbProject* project);

// Style bits of the dialog.
enum
{
    // A document and bookmark only: no style or Epub type rows, no Remove or Open.
    qbBOOKMARK_SELECTOR_DOCUMENT_ONLY = 0x1,
    // No existing link is edited: Remove and Open are disabled.
    qbBOOKMARK_SELECTOR_NEW_LINK = 0x10000
};

// One bookmark of the book on the All Bookmarks page.
class qbBookmarkSelectorEntry
{
public:
    int m_documentId = -1;
    tsDocument* m_document = nullptr;
    wxString m_documentTitle;
    wxString m_bookmarkName;
    wxString m_context;
};

// A tree item's document, chained to the data made before it.
class qbBookmarkSelectorTreeData : public wxTreeItemData
{
public:
    qbBookmarkSelectorTreeData(tsDocument* document, qbBookmarkSelectorTreeData* previous)
        : m_document(document), m_previous(previous)
    {
    }
    tsDocument* m_document;
    wxTreeItemId m_item;
    qbBookmarkSelectorTreeData* m_previous;
};

// The All Bookmarks list: draws the dialog's visible rows only.
class qbBookmarkSelectorListBox : public wxHtmlListBox
{
public:
    qbBookmarkSelectorListBox(wxWindow* parent, wxWindowID id, const wxSize& size);
    void SetDialog(qbBookmarkSelectorDialog2* dialog) { m_dialog = dialog; }

protected:
    wxString OnGetItem(size_t n) const override;

private:
    qbBookmarkSelectorDialog2* m_dialog = nullptr;
};

class qbBookmarkSelectorDialog2 : public wxDialog
{
public:
    enum
    {
        ID_BOOKMARK = 27101,
        ID_REMOVE = 27102,
        ID_OPEN = 27103,
        ID_STYLE = 27104,
        ID_SEARCH = 27105,
        ID_NOTEBOOK = 27106,
        ID_ALWAYS_USE = 27107,
        ID_OPTIONS = 27108,
        ID_EPUB_TYPE = 27109
    };

    qbBookmarkSelectorDialog2() = default;
    qbBookmarkSelectorDialog2(tsDocument* root, wxWindow* parent, wxWindowID id, const wxString& caption,
                              const wxPoint& pos, const wxSize& size, long style);
    ~qbBookmarkSelectorDialog2() override;
    bool Create(tsDocument* root, wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);

    // Before Create.
    void SetStyleSheet(wxRichTextStyleSheet* sheet) { m_styleSheet = sheet; }
    void SetStyleToApply(const wxString& style) { m_styleToApply = style; }
    void SetInitialSearchText(const wxString& text) { m_initialSearchText = text; }
    // After Create.
    void SetLinkTarget(tsDocument* document, const wxString& bookmark, const wxString& epubType);

    tsDocument* GetDocument() const { return m_document; }
    // The bookmark field up to its first ':', empty for "(none)".
    wxString GetBookmark() const;
    wxString GetBookmarkContext() const;
    wxString GetEpubType() const;
    const wxString& GetStyleToApply() const { return m_styleToApply; }
    bool GetAlwaysUse() const { return m_alwaysUse; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    void UpdateSearch();
    void SearchDocuments();
    void SearchBookmarks(bool chooseBest);
    void LoadAllBookmarks();
    void ShowAllBookmarks();
    void ShowDocumentBookmarks(tsDocument* document, bool keepSelection);
    void SelectDocument(tsDocument* document, const wxString& bookmark);
    void SelectListEntry(tsDocument* document, const wxString& bookmark);
    void RefreshList();
    wxString MakeEntryHtml(size_t row) const;

    const std::vector<std::unique_ptr<qbBookmarkSelectorEntry>>& GetEntries() const { return m_entries; }
    const std::vector<int>& GetVisible() const { return m_visible; }
    bool AreAllBookmarksLoaded() const { return m_allBookmarksLoaded; }
    wxString GetStatusText() const;
    wxComboBox* GetSearchField() const { return m_search; }
    wxComboBox* GetBookmarkField() const { return m_bookmark; }
    wxTreeCtrl* GetTree() const { return m_tree; }
    wxNotebook* GetNotebook() const { return m_notebook; }
    qbBookmarkSelectorListBox* GetList() const { return m_list; }
    wxComboBox* GetStyleList() const { return m_styleList; }
    wxComboBox* GetEpubTypeList() const { return m_epubType; }

    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static wxUICustomization* GetUICustomization() { return sm_uiCustomization; }

protected:
    // The refusal of a target that is no rich-text document; tests look at it themselves.
    virtual void RefuseDocument();

private:
    void CreateControls();
    void AddDocumentItems(tsDocument* document, const wxTreeItemId& parent);
    wxTreeItemId FindItem(tsDocument* document) const;
    // What choosing the document in the tree does: its bookmarks in the field, its row in the list.
    void ChooseTreeDocument(tsDocument* document);
    bool Matches(const wxString& text, const wxString& search, int strength, bool& strong) const;
    void StoreSettings(bool withAlwaysUse);

    void OnTreeSelection(wxTreeEvent& event);
    void OnTreeActivated(wxTreeEvent& event);
    void OnListSelection(wxCommandEvent& event);
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnSearch(wxCommandEvent& event);
    void OnClear(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateRemove(wxUpdateUIEvent& event);
    void OnUpdateOpen(wxUpdateUIEvent& event);

    tsDocument* m_root = nullptr;
    tsDocument* m_document = nullptr;
    qbBookmarkSelectorTreeData* m_treeData = nullptr;
    wxRichTextStyleSheet* m_styleSheet = nullptr;
    wxString m_styleToApply = "URL";
    bool m_filling = false;
    bool m_alwaysUse = false;
    wxNamedImageList m_images{wxSize(16, 16)};
    wxString m_initialSearchText;
    std::vector<std::unique_ptr<qbBookmarkSelectorEntry>> m_entries;
    std::vector<int> m_visible;
    bool m_allBookmarksLoaded = false;

    wxNotebook* m_notebook = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    qbBookmarkSelectorListBox* m_list = nullptr;
    wxStaticText* m_status = nullptr;
    wxComboBox* m_search = nullptr;
    wxComboBox* m_bookmark = nullptr;
    wxComboBox* m_styleList = nullptr;
    wxCheckBox* m_alwaysUseCheck = nullptr;
    wxComboBox* m_epubType = nullptr;

    static wxUICustomization* sm_uiCustomization;

    wxDECLARE_CLASS(qbBookmarkSelectorDialog2);
    wxDECLARE_EVENT_TABLE();
};

// The selector's options: match strength, context shown, search for the selected text.
class qbBookmarkSelectorOptions : public wxDialog
{
public:
    qbBookmarkSelectorOptions() = default;
    qbBookmarkSelectorOptions(wxWindow* parent, wxWindowID id, const wxString& caption,
                              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxChoice* GetStrengthChoice() const { return m_strength; }
    wxCheckBox* GetContextCheck() const { return m_context; }
    wxCheckBox* GetSearchSelectionCheck() const { return m_searchSelection; }

private:
    void OnHelp(wxCommandEvent& event);

    wxChoice* m_strength = nullptr;
    wxCheckBox* m_context = nullptr;
    wxCheckBox* m_searchSelection = nullptr;

    wxDECLARE_CLASS(qbBookmarkSelectorOptions);
};
