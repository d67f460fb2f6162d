#pragma once

// The project's page styles for OpenDocument output, kept in a list: added, edited in the page
// layout dialog, cloned, deleted, and exported to or imported from page-style files. The dialog
// works on copies; the caller takes the list back after OK and writes the page sizes it holds
// into the configurations.

#include "project/qbPageSizeSettings.h"
#include "richtextutils/PageStyleStream.h"

#include <wx/dialog.h>

#include <functional>
#include <vector>

class qbBuildConfigurations;
class qbProject;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxTextCtrl;

class qbPageStyleManagementDialog : public wxDialog
{
public:
    enum
    {
        ID_STYLES = 10003,
        ID_ADD = 10004,
        ID_EDIT = 10005,
        ID_DELETE = 10006,
        ID_CLONE = 10007,
        ID_IMPORT = 10008,
        ID_EXPORT = 10009,
        ID_CONFIGURATION = 10011,
        ID_PAPER = 10012,
        ID_WIDTH = 10013,
        ID_HEIGHT = 10014,
        ID_LEFT_MARGIN = 10015,
        ID_RIGHT_MARGIN = 10016,
        ID_TOP_MARGIN = 10017,
        ID_BOTTOM_MARGIN = 10018,
        ID_MIRROR = 10019,
        ID_SAVE_PAGE_SIZE = 10020
    };

    qbPageStyleManagementDialog() = default;
    bool Create(wxWindow* parent, wxWindowID id = 10000, const wxString& caption = _("Page Style Management"));

    void SetProject(qbProject* project) { m_project = project; }
    // One record per OpenDocument configuration of the project, in their order.
    void LoadPageSizes(qbProject& project);
    // True when any configuration changed.
    bool StorePageSizes(qbProject& project) const;
    // The same for a set of configurations outside a project: a working copy of its settings.
    void LoadPageSizes(const qbBuildConfigurations& configurations);
    bool StorePageSizes(qbBuildConfigurations& configurations) const;

    void ShowStyles(int select = -1);
    // Shows a style in the page layout dialog; true after OK with the style as the user left it.
    // The project's editor when a project is set; tests put their own here.
    using StyleEditor = std::function<bool(wxRichTextMasterPageStyle&)>;
    void SetStyleEditor(StyleEditor editor) { m_styleEditor = std::move(editor); }
    // Each edits in the style editor and answers what went wrong for the user, empty when it
    // worked or the user cancelled; a refused name leaves the list as it was.
    wxString AddStyle();
    wxString CloneSelected();
    wxString EditSelected();
    // The name a clone of the style of that name is offered: the name and the first number that
    // makes it new ("Chapter1").
    wxString MakeCloneName(const wxString& name) const;
    bool DeleteSelected();
    wxString ExportStyles(const wxString& path) const;
    // A file that cannot be read, or is damaged, leaves the list as it was.
    wxString ImportStyles(const wxString& path);

    // The Page Size tab shows one configuration's record at a time: 0 for none, n for record n-1.
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void TransferPageSizeToWindow();
    void TransferPageSizeFromWindow();
    // Stores the shown record and shows the configuration of that row of the list (0: none).
    void ShowConfiguration(int row);
    int GetCurrentConfiguration() const { return m_currentConfiguration; }

    wxRichTextMasterPageStyleList m_styles;
    std::vector<qbPageSizeSettings> m_pageSizes;
    wxArrayString m_configurationNames;
    bool m_readOnly = false;
    bool m_pageStylesOnly = false;
    wxListBox* m_listCtrl = nullptr;

private:
    void OnAdd(wxCommandEvent& event);
    void OnEdit(wxCommandEvent& event);
    void OnClone(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnImport(wxCommandEvent& event);
    void OnExport(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnUpdatePageSize(wxUpdateUIEvent& event);
    void OnPaper(wxCommandEvent& event);
    void Report(const wxString& problem);
    wxTextCtrl* DimensionField(int id) const;

    bool EditStyle(wxRichTextMasterPageStyle& style);

    qbProject* m_project = nullptr;
    StyleEditor m_styleEditor;
    int m_currentConfiguration = 0;
    bool m_updating = false;
    wxArrayString m_paperNames;
    wxChoice* m_configurationCtrl = nullptr;
    wxChoice* m_paperCtrl = nullptr;
    wxCheckBox* m_mirrorCheck = nullptr;
    wxCheckBox* m_saveSizeCheck = nullptr;
    wxWindow* m_pageSizePage = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbPageStyleManagementDialog);
};
