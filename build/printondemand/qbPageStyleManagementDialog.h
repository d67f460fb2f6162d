#pragma once

// The project's page styles for OpenDocument output, kept in a list: added, edited in the page
// layout dialog, cloned, deleted, and exported to or imported from page-style files. The dialog
// works on copies; the caller takes the list back after OK and writes the page sizes it holds
// into the configurations.

#include "project/qbPageSizeSettings.h"
#include "richtextutils/PageStyleStream.h"

#include <wx/dialog.h>

#include <vector>

class qbBuildConfigurations;
class qbProject;
class wxListBox;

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
        ID_EXPORT = 10009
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
    // Each answers what went wrong for the user, empty when it worked.
    wxString AddStyle(const wxString& name);
    wxString CloneSelected();
    bool DeleteSelected();
    wxString ExportStyles(const wxString& path) const;
    // A file that cannot be read, or is damaged, leaves the list as it was.
    wxString ImportStyles(const wxString& path);
    bool EditSelected();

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
    void Report(const wxString& problem);

    qbProject* m_project = nullptr;
};
