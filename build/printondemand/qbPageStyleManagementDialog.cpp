#include "build/printondemand/qbPageStyleManagementDialog.h"

#include "project/PageStyleFiles.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextPageLayoutDialog.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

bool qbPageStyleManagementDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, wxDefaultPosition, wxSize(267, 185),
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL))
        return false;
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* notebook = new wxNotebook(this, wxID_ANY);
    outer->Add(notebook, 1, wxGROW | wxALL, border);
    auto* page = new wxPanel(notebook, wxID_ANY);
    notebook->AddPage(page, _("Page Styles"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    page->SetSizer(row);
    m_listCtrl = new wxListBox(page, ID_STYLES, wxDefaultPosition, ConvertDialogToPixels(wxSize(140, 90)));
    m_listCtrl->SetHelpText(_("Lists the available page styles."));
    row->Add(m_listCtrl, 1, wxGROW | wxALL, border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    row->Add(buttons, 0, wxALL, border);
    const struct
    {
        int id;
        wxString label;
        wxString help;
    } actions[] = {{ID_ADD, _("&Add"), _("Adds a new page style.")},
                   {ID_EDIT, _("&Edit"), _("Edits the selected page style.")},
                   {ID_CLONE, _("C&lone"), _("Adds a copy of the selected page style.")},
                   {ID_DELETE, _("&Delete"), _("Deletes the selected page style.")},
                   {ID_IMPORT, _("&Import"), _("Imports page styles from a file.")},
                   {ID_EXPORT, _("&Export"), _("Exports page styles to a file.")}};
    for (const auto& action : actions) {
        auto* button = new wxButton(page, action.id, action.label);
        button->SetHelpText(action.help);
        button->SetToolTip(action.help);
        buttons->Add(button, 0, wxGROW | wxALL, border);
    }
    outer->Add(new wxStaticText(this, wxID_STATIC, _("Page size and margins are set per OpenDocument configuration.")),
               0, wxALL, border);
    outer->Add(wxMakeOkCancelHelpRow(this, _("Cancels your changes."),
                                     [](wxWindow* window, const wxString& text) { window->SetHelpText(text); }),
               0, wxGROW | wxALL, border);
    Bind(wxEVT_BUTTON, &qbPageStyleManagementDialog::OnAdd, this, ID_ADD);
    Bind(wxEVT_BUTTON, &qbPageStyleManagementDialog::OnEdit, this, ID_EDIT);
    Bind(wxEVT_LISTBOX_DCLICK, &qbPageStyleManagementDialog::OnEdit, this, ID_STYLES);
    Bind(wxEVT_BUTTON, &qbPageStyleManagementDialog::OnClone, this, ID_CLONE);
    Bind(wxEVT_BUTTON, &qbPageStyleManagementDialog::OnDelete, this, ID_DELETE);
    Bind(wxEVT_BUTTON, &qbPageStyleManagementDialog::OnImport, this, ID_IMPORT);
    Bind(wxEVT_BUTTON, &qbPageStyleManagementDialog::OnExport, this, ID_EXPORT);
    Bind(wxEVT_UPDATE_UI, &qbPageStyleManagementDialog::OnUpdateUI, this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void qbPageStyleManagementDialog::LoadPageSizes(qbProject& project)
{
    LoadPageSizes(project.GetProjectData().m_configurations);
}

void qbPageStyleManagementDialog::LoadPageSizes(const qbBuildConfigurations& configurations)
{
    m_pageSizes.clear();
    m_configurationNames.Clear();
    for (int i = 0; i < configurations.GetCount(); ++i) {
        const qbBuildConfiguration* configuration = configurations.GetItem(i);
        if (!configuration->GetGenerateODT())
            continue;
        qbPageSizeSettings record;
        record.ReadFromConfiguration(*configuration);
        m_pageSizes.push_back(record);
        m_configurationNames.Add(configuration->GetName());
    }
}

bool qbPageStyleManagementDialog::StorePageSizes(qbProject& project) const
{
    return StorePageSizes(project.GetProjectData().m_configurations);
}

bool qbPageStyleManagementDialog::StorePageSizes(qbBuildConfigurations& configurations) const
{
    bool changed = false;
    for (size_t i = 0; i < m_pageSizes.size() && i < m_configurationNames.GetCount(); ++i)
        if (qbBuildConfiguration* configuration = configurations.FindConfiguration(m_configurationNames[i]))
            changed = m_pageSizes[i].WriteToConfiguration(*configuration) || changed;
    return changed;
}

void qbPageStyleManagementDialog::ShowStyles(int select)
{
    if (!m_listCtrl)
        return;
    m_listCtrl->Clear();
    for (const auto& style : m_styles)
        m_listCtrl->Append(style->m_name);
    if (select >= 0 && select < static_cast<int>(m_listCtrl->GetCount()))
        m_listCtrl->SetSelection(select);
}

wxString qbPageStyleManagementDialog::AddStyle(const wxString& name)
{
    if (name.empty())
        return wxString();
    if (m_styles.Find(name))
        return _("Sorry, this name has already been used.");
    wxRichTextMasterPageStyle style;
    style.m_name = name;
    m_styles.Add(style);
    ShowStyles(static_cast<int>(m_styles.size()) - 1);
    return wxString();
}

wxString qbPageStyleManagementDialog::CloneSelected()
{
    const int selection = m_listCtrl ? m_listCtrl->GetSelection() : wxNOT_FOUND;
    if (selection == wxNOT_FOUND || selection >= static_cast<int>(m_styles.size()))
        return wxString();
    wxRichTextMasterPageStyle copy(*m_styles[selection]);
    // "Chapter" gives "Chapter 1", or the first free number after it.
    for (int number = 1;; ++number) {
        const wxString name = wxString::Format("%s %d", m_styles[selection]->m_name, number);
        if (!m_styles.Find(name)) {
            copy.m_name = name;
            break;
        }
    }
    m_styles.Add(copy);
    ShowStyles(static_cast<int>(m_styles.size()) - 1);
    return wxString();
}

bool qbPageStyleManagementDialog::DeleteSelected()
{
    const int selection = m_listCtrl ? m_listCtrl->GetSelection() : wxNOT_FOUND;
    if (selection == wxNOT_FOUND || selection >= static_cast<int>(m_styles.size()))
        return false;
    m_styles.erase(m_styles.begin() + selection);
    ShowStyles(std::min(selection, static_cast<int>(m_styles.size()) - 1));
    return true;
}

wxString qbPageStyleManagementDialog::ExportStyles(const wxString& path) const
{
    qbPageSizeSettings pageSize;
    if (!m_pageStylesOnly && !m_pageSizes.empty()) {
        pageSize = m_pageSizes.front();
        pageSize.m_enabled = true;
    }
    if (!WritePageStylesFile(m_styles, pageSize, path))
        return wxString::Format(_("Sorry, could not write the file %s."), path);
    return wxString();
}

wxString qbPageStyleManagementDialog::ImportStyles(const wxString& path)
{
    wxRichTextMasterPageStyleList styles;
    qbPageSizeSettings pageSize;
    bool damaged = false;
    if (!ReadPageStylesFile(styles, pageSize, path, &damaged) || damaged)
        return wxString::Format(_("Sorry, the page styles in %s could not be read."), path);
    m_styles = styles;
    if (pageSize.m_enabled && !m_pageStylesOnly)
        for (qbPageSizeSettings& record : m_pageSizes)
            record = pageSize;
    ShowStyles(m_styles.empty() ? -1 : 0);
    return wxString();
}

bool qbPageStyleManagementDialog::EditSelected()
{
    const int selection = m_listCtrl ? m_listCtrl->GetSelection() : wxNOT_FOUND;
    if (selection == wxNOT_FOUND || selection >= static_cast<int>(m_styles.size()))
        return false;
    wxRichTextPageLayoutDialog dialog;
    dialog.m_pageStyle = *m_styles[selection];
    dialog.m_readOnly = m_readOnly;
    dialog.Create(this);
    if (m_project)
        dialog.SetStyleSheet(m_project->GetCurrentStyleSheet());
    if (dialog.ShowModal() != wxID_OK || m_readOnly)
        return false;
    *m_styles[selection] = dialog.m_pageStyle;
    ShowStyles(selection);
    return true;
}

void qbPageStyleManagementDialog::Report(const wxString& problem)
{
    if (!problem.empty())
        wxMessageBox(problem, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_EXCLAMATION,
                     this);
}

void qbPageStyleManagementDialog::OnAdd(wxCommandEvent&)
{
    Report(AddStyle(wxGetTextFromUser(_("Name:"), _("Add Page Style"), wxString(), this)));
}

void qbPageStyleManagementDialog::OnEdit(wxCommandEvent&)
{
    EditSelected();
}

void qbPageStyleManagementDialog::OnClone(wxCommandEvent&)
{
    Report(CloneSelected());
}

void qbPageStyleManagementDialog::OnDelete(wxCommandEvent&)
{
    DeleteSelected();
}

void qbPageStyleManagementDialog::OnImport(wxCommandEvent&)
{
    wxFileDialog dialog(this, _("Import Page Styles"), wxString(), wxString(), kPageStyleFileWildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        Report(ImportStyles(dialog.GetPath()));
}

void qbPageStyleManagementDialog::OnExport(wxCommandEvent&)
{
    wxFileDialog dialog(this, _("Export Page Styles"), wxString(), wxString(), kPageStyleFileWildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() == wxID_OK)
        Report(ExportStyles(dialog.GetPath()));
}

void qbPageStyleManagementDialog::OnUpdateUI(wxUpdateUIEvent& event)
{
    const bool selected = m_listCtrl && m_listCtrl->GetSelection() != wxNOT_FOUND;
    switch (event.GetId()) {
    case ID_ADD:
    case ID_IMPORT:
        event.Enable(!m_readOnly);
        break;
    case ID_EDIT:
        event.Enable(selected);
        break;
    case ID_CLONE:
    case ID_DELETE:
        event.Enable(!m_readOnly && selected);
        break;
    case ID_EXPORT:
        event.Enable(!m_styles.empty());
        break;
    default:
        event.Skip();
        break;
    }
}
