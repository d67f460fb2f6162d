#pragma once

// The preferences page "Auto-Replace": the editor panel on the application's auto-replace database,
// which is saved when the preferences are applied and it differs from what it was when they opened.

#include "app/settings/qbSettingsPages.h"
#include "richtextutils/wxRichTextAutoReplace.h"

#include <memory>

class wxRichTextAutoReplaceEditorPanel;

class qbAutoReplaceSettingsPage : public qbSettingsPageBase
{
public:
    qbAutoReplaceSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // Null until the page has been shown.
    wxRichTextAutoReplaceEditorPanel* GetEditor() const { return m_editor; }

private:
    void MakeEditor();

    wxRichTextAutoReplaceEditorPanel* m_editor = nullptr;
    // What the database was when the page opened; a copy never becomes the current database.
    std::unique_ptr<wxRichTextAutoReplaceDatabase> m_opened;
};
