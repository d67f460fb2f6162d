#include "app/settings/qbAutoReplaceSettingsPage.h"

#include "app/settings/qbAppValues.h"
#include "richtextutils/wxRichTextAutoReplaceEditorPanel.h"

#include <wx/filename.h>
#include <wx/sizer.h>

qbAutoReplaceSettingsPage::qbAutoReplaceSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config)
    : qbSettingsPageBase(parent, settings, config)
{
    if (wxRichTextAutoReplaceDatabase* current = wxRichTextAutoReplaceDatabase::Get())
        m_opened = std::make_unique<wxRichTextAutoReplaceDatabase>(*current);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_editor = new wxRichTextAutoReplaceEditorPanel(wxRichTextAutoReplaceDatabase::Get(), this, 10000,
                                                    wxDefaultPosition, wxSize(267, 185), wxTAB_TRAVERSAL);
    sizer->Add(m_editor, 1, wxEXPAND);
}

bool qbAutoReplaceSettingsPage::TransferDataToWindow()
{
    qbSettingsPageBase::TransferDataToWindow();
    return m_editor->TransferDataToWindow();
}

bool qbAutoReplaceSettingsPage::TransferDataFromWindow()
{
    qbSettingsPageBase::TransferDataFromWindow();
    m_editor->TransferDataFromWindow();
    wxRichTextAutoReplaceDatabase* database = wxRichTextAutoReplaceDatabase::Get();
    if (database && m_opened && *database != *m_opened) {
        wxFileName file(qbGetUserDataFolder(), wxS("autoreplace.db"));
        database->Save(file.GetFullPath());
        *m_opened = *database;
    }
    return true;
}
