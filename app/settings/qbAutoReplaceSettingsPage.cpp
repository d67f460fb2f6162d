#include "app/settings/qbAutoReplaceSettingsPage.h"

#include "app/settings/qbAppValues.h"
#include "richtextutils/wxRichTextAutoReplaceEditorPanel.h"

#include <wx/filename.h>
#include <wx/sizer.h>

qbAutoReplaceSettingsPage::qbAutoReplaceSettingsPage(wxWindow* parent, qbSettings& settings,
                                                     wxConfigBase* config)
    : qbSettingsPageBase(parent, settings, config)
{
    if (wxRichTextAutoReplaceDatabase* current = wxRichTextAutoReplaceDatabase::Get())
        m_opened = std::make_unique<wxRichTextAutoReplaceDatabase>(*current);
    SetSizer(new wxBoxSizer(wxVERTICAL));
    // Made when the page is first shown: the editor's notebook hands the keyboard to its first page
    // when it is made, and made in a hidden page of the preferences it moved the keyboard at their
    // opening from OK to the page list.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            MakeEditor();
    });
}

void qbAutoReplaceSettingsPage::MakeEditor()
{
    if (m_editor)
        return;
    // Shown by a step through the page list, the page leaves the keyboard in the list.
    wxWindow* focused = FindFocus();
    m_editor = new wxRichTextAutoReplaceEditorPanel(wxRichTextAutoReplaceDatabase::Get(), this, 10000,
                                                    wxDefaultPosition, wxSize(267, 185), wxTAB_TRAVERSAL);
    m_editor->SetExtraStyle(m_editor->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    GetSizer()->Add(m_editor, 1, wxEXPAND);
    m_editor->TransferDataToWindow();
    Layout();
    if (focused && wxGetTopLevelParent(focused) == wxGetTopLevelParent(this))
        focused->SetFocus();
}

bool qbAutoReplaceSettingsPage::TransferDataToWindow()
{
    qbSettingsPageBase::TransferDataToWindow();
    return !m_editor || m_editor->TransferDataToWindow();
}

bool qbAutoReplaceSettingsPage::TransferDataFromWindow()
{
    qbSettingsPageBase::TransferDataFromWindow();
    // A page never shown changed nothing.
    if (!m_editor)
        return true;
    m_editor->TransferDataFromWindow();
    wxRichTextAutoReplaceDatabase* database = wxRichTextAutoReplaceDatabase::Get();
    if (database && m_opened && *database != *m_opened) {
        wxFileName file(qbGetUserDataFolder(), wxS("autoreplace.db"));
        database->Save(file.GetFullPath());
        *m_opened = *database;
    }
    return true;
}
