/*
 * Hosts the preset manager panel and feeds it from a source built over the properties dialog's
 * project data. Create makes the window first and the controls second, and CreateControls makes
 * the panel, then the source, then links the two. The destructor breaks that link again, because
 * the page owns the source while the panel is a child window that outlives the page's own members.
 */
#include "tools/qbProjectPropertiesFindPresetsPage.h"

#include "project/qbAdvancedFindPresetCollectionSource.h"
#include "richtextutils/wxRichTextAdvancedFindPresetManagerPanel.h"
#include "tools/qbProjectPropertiesDialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbProjectPropertiesFindPresetsPage, wxPanel);

qbProjectPropertiesFindPresetsPage::~qbProjectPropertiesFindPresetsPage()
{
    // The base class destroys child windows only after m_source is gone, so the panel must let go
    // of the source here. The pointer is null when the controls were never made.
    if (m_panel)
        m_panel->SetSource(nullptr);
}

bool qbProjectPropertiesFindPresetsPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                const wxSize& size, long style)
{
    m_panel = nullptr;
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

void qbProjectPropertiesFindPresetsPage::CreateControls()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    qbAddPropertiesHeading(this, column, _("Find and Replace presets"));
    auto* text = new wxStaticText(
        this, wxID_STATIC, _("Presets can be used in the Find and Replace dialog and for custom problem reporting."));
    text->Wrap(ConvertDialogToPixels(wxSize(290, 0)).x);
    column->Add(text, 0, wxALL, 5);

    m_panel = new wxRichTextAdvancedFindPresetManagerPanel(this, ID_PRESET_MANAGER, wxDefaultPosition,
                                                           wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_panel->SetExtraStyle(m_panel->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    column->Add(m_panel, 1, wxEXPAND | wxALL, 5);

    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    // With no current dialog the source is built on a null data pointer.
    m_source = std::make_unique<qbAdvancedFindPresetCollectionSource>(
        dialog ? &dialog->GetProjectData() : nullptr, qbAdvancedFindPresetCollectionSource::ProjectOnly);
    m_panel->SetSource(m_source.get());
    // The source asks the current project; the dialog may be shown read-only for another reason.
    if (dialog)
        m_panel->SetReadOnly(dialog->IsReadOnly());
}
