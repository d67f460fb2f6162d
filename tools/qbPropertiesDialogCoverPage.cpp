#include "tools/qbPropertiesDialogCoverPage.h"

#include "project/qbBuildConfiguration.h"
#include "tools/qbProjectPropertiesDialog.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbPropertiesDialogCoverPage, wxPanel);

bool qbPropertiesDialogCoverPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                         const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

void qbPropertiesDialogCoverPage::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxEXPAND | wxALL, 5);
    row->Add(new wxStaticText(this, wxID_STATIC, _("C&over:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_designList = new wxChoice(this, ID_DESIGN_LIST);
    m_designList->SetHelpText(_("Select a cover to edit."));
    m_designList->SetToolTip(_("Select a cover to edit."));
    row->Add(m_designList, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    UpdateDesignList();
}

void qbPropertiesDialogCoverPage::UpdateDesignList()
{
    int selection = m_designList->IsEmpty() ? wxNOT_FOUND : m_designList->GetSelection();
    m_designList->Clear();
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    const qbBuildConfiguration* configuration =
        dialog ? qbProjectPropertiesDialog::GetCurrentConfiguration() : nullptr;
    if (configuration) {
        const wxString design = configuration->GetString("Cover design");
        // "(none)" says the book has no cover page: there is no design to list.
        if (!design.empty() && design != "(none)")
            m_designList->Append(design);
    }
    if (selection == wxNOT_FOUND || selection >= static_cast<int>(m_designList->GetCount())) {
        if (m_designList->IsEmpty())
            return;
        selection = 0;
    }
    m_designList->SetSelection(selection);
}

wxString qbPropertiesDialogCoverPage::GetSelectedDesignName() const
{
    const int selection = m_designList->GetSelection();
    return selection == wxNOT_FOUND ? wxString() : m_designList->GetString(static_cast<unsigned>(selection));
}

bool qbPropertiesDialogCoverPage::TransferDataToWindow()
{
    UpdateDesignList();
    return wxPanel::TransferDataToWindow();
}
