#include "build/qbUpdateDocumentDialog.h"

#include "project/qbProject.h"
#include "project/wxTableOfContents.h"

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/sizer.h>

wxIMPLEMENT_CLASS(qbUpdateDocumentDialog, wxDialog);

qbUpdateDocumentDialog::qbUpdateDocumentDialog(wxWindow* parent, const qbUpdateOptions& options)
    : wxDialog(parent, wxID_ANY, _("Update Special Book Sections"), wxDefaultPosition, wxSize(267, 185),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto add = [&](const wxString& label, bool value) {
        auto* box = new wxCheckBox(this, wxID_ANY, label);
        box->SetValue(value);
        column->Add(box, 0, wxLEFT | wxRIGHT | wxTOP, 8);
        return box;
    };
    m_contents = add(_("Table of Contents"), options.contents);
    m_customContents = add(_("Custom Tables of Contents"), options.customContents);
    m_index = add(_("Alphabetical Index"), options.index);
    m_endnotes = add(_("Endnotes"), options.endnotes);
    m_bibliography = add(_("Bibliography"), options.bibliography);
    m_fields = add(_("Fields and Numbering"), options.fields);
    m_drawings = add(_("Drawing objects"), options.drawings);
    column->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    // Wide enough for the title, which a window manager would otherwise cut short.
    column->SetMinSize(FromDIP(wxSize(340, -1)));
    SetSizerAndFit(column);
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->SetFocus();
}

qbUpdateOptions qbUpdateDocumentDialog::GetOptions() const
{
    qbUpdateOptions options;
    options.contents = m_contents->GetValue();
    options.customContents = m_customContents->GetValue();
    options.index = m_index->GetValue();
    options.endnotes = m_endnotes->GetValue();
    options.bibliography = m_bibliography->GetValue();
    options.fields = m_fields->GetValue();
    options.drawings = m_drawings->GetValue();
    return options;
}

qbUpdateOptions SuggestedUpdateOptions(qbProject& project)
{
    const qbQuobeProjectData& data = project.GetProjectData();
    qbUpdateOptions options;
    const wxTablesOfContent& tables = data.m_tablesOfContents;
    options.contents = tables.GetCount() > 0;
    options.customContents = tables.GetCount() > 1;
    options.index = data.m_indexInfo.m_autoBuild;
    options.endnotes = data.m_footnotesInfo.m_endnotesMode;
    options.bibliography = data.m_bibInfo.m_autoBuild;
    options.fields = true;
    return options;
}
