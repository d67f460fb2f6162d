#pragma once

// The help palette: one search field over the manuals, commands and options, the results as HTML
// rows made by their handlers, and a hidden column of search options (which categories and
// manuals are searched, and match case).

#include "tools/help/MultiHelp.h"

#include <wx/button.h>
#include <wx/htmllbox.h>
#include <wx/panel.h>

class wxBoxSizer;
class wxCheckBox;
class wxCheckTreeCtrl;
class wxCheckTreeEvent;
class wxFixedSearchCtrl;
class wxHtmlLinkEvent;
class wxStaticText;

enum
{
    qbID_MULTIHELP_RESULTS = 30001,
    qbID_MULTIHELP_CATEGORIES = 30003,
    qbID_MULTIHELP_SEARCH_FIELD = 30004,
    qbID_MULTIHELP_MATCH_CASE = 30005,
    qbID_MULTIHELP_SEARCH = 30006,
    qbID_MULTIHELP_OPTIONS = 30007
};

// Keyboard navigation passes it by, so the keyboard stays in the search field.
class wxMultiHelpSearchButton : public wxButton
{
public:
    using wxButton::wxButton;
    bool AcceptsFocusFromKeyboard() const override { return false; }
};

class wxMultiHelpListBox : public wxHtmlListBox
{
public:
    wxMultiHelpListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    void SetResults(wxMultiHelpSearchResults* results) { m_results = results; }

protected:
    // The handler's HTML, or what it gave last when it now gives none.
    wxString OnGetItem(size_t n) const override;

private:
    // Return is a double-click: the selected result is carried out.
    void OnKeyDown(wxKeyEvent& event);

    wxMultiHelpSearchResults* m_results = nullptr;

    wxDECLARE_ABSTRACT_CLASS(wxMultiHelpListBox);
};

class wxMultiHelpPanel : public wxPanel
{
public:
    wxMultiHelpPanel() = default;
    wxMultiHelpPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // False, the previous results kept, for an empty field or without a manager.
    virtual bool DoSearch();
    virtual void SearchFor(const wxString& text);
    virtual void RefreshCategories();
    virtual void SaveOptions();
    virtual void LoadOptions();
    // The links the application acts on; false here.
    virtual bool HandleLink(const wxString& target);
    virtual bool ShowToolTips() { return true; }
    bool TransferDataToWindow() override;

    void ShowOptions(bool show);
    void ToggleOptions() { ShowOptions(!m_optionsShown); }
    bool GetOptionsShown() const { return m_optionsShown; }
    wxMultiHelpSearchItem* GetSelectedItem();

    wxMultiHelpSearchResults& GetResults() { return m_results; }
    void SetManager(wxMultiHelpManager* manager) { m_results.SetManager(manager); }
    wxMultiHelpManager* GetManager() const { return m_results.GetManager(); }
    wxFixedSearchCtrl* GetSearchCtrl() const { return m_searchCtrl; }
    wxMultiHelpListBox* GetListBox() const { return m_listBox; }
    wxCheckTreeCtrl* GetCategoryTree() const { return m_categoryTree; }
    bool GetOptionsChanged() const { return m_optionsChanged; }

    void OnResultListSelection(wxCommandEvent& event);
    void OnResultActivated(wxCommandEvent& event);
    void OnResultLink(wxHtmlLinkEvent& event);
    void OnCategoryToggled(wxCheckTreeEvent& event);

protected:
    void CreateControls();

private:
    void OnSearch(wxCommandEvent& event);
    void OnOptionsButton(wxCommandEvent& event);
    void OnMatchCase(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    wxBoxSizer* m_mainSizer = nullptr;
    wxStaticText* m_heading = nullptr;
    wxFixedSearchCtrl* m_searchCtrl = nullptr;
    wxMultiHelpSearchButton* m_searchButton = nullptr;
    wxMultiHelpSearchButton* m_optionsButton = nullptr;
    wxMultiHelpListBox* m_listBox = nullptr;
    wxBoxSizer* m_optionsSizer = nullptr;
    wxCheckTreeCtrl* m_categoryTree = nullptr;
    wxCheckBox* m_matchCaseBox = nullptr;
    wxMultiHelpSearchResults m_results;
    bool m_selecting = false;
    bool m_optionsChanged = false;
    bool m_optionsShown = false;

    wxDECLARE_DYNAMIC_CLASS(wxMultiHelpPanel);
    wxDECLARE_EVENT_TABLE();
};

// The application's palette: the links of the command, option and manual results act here.
class qbMultiHelpPanel : public wxMultiHelpPanel
{
public:
    qbMultiHelpPanel() = default;
    qbMultiHelpPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL)
        : wxMultiHelpPanel(parent, id, pos, size, style)
    {
    }

    bool HandleLink(const wxString& target) override;
    bool ShowToolTips() override;

    // "Misc/ShowToolTips"; on when nothing says otherwise.
    static bool (*sm_showToolTips)();

private:
    wxDECLARE_DYNAMIC_CLASS(qbMultiHelpPanel);
};
