#pragma once

// The choice of styles to delete at once: a checked list of style names with a button that checks
// every style no document of the project uses, so that a sheet can be cleared of what nothing
// needs. Project, sheet and kind are set before Create.

#include "ui/wxMultipleChoiceDialog.h"

class qbProject;
class wxRichTextStyleSheet;

class qbStyleDeletionMultipleChoiceDialog : public wxMultipleChoiceDialog
{
public:
    enum
    {
        ID_CHECK_UNUSED = 30004
    };

    qbStyleDeletionMultipleChoiceDialog() { Init(); }

    void Init();
    void CreateControls() override;

    void SetProject(qbProject* project) { m_project = project; }
    void SetStyleSheet(wxRichTextStyleSheet* sheet) { m_styleSheet = sheet; }
    // 0 all, 1 paragraph, 2 character, 3 list, 4 box; -1 none.
    void SetStyleType(int kind) { m_styleType = kind; }

    // Checks each row whose style no rich-text document of the project uses in the kind; nothing
    // without project, sheet or kind. A row already checked stays checked.
    void CheckUnusedStyles();

private:
    qbProject* m_project = nullptr;
    wxRichTextStyleSheet* m_styleSheet = nullptr;
    int m_styleType = -1;

    wxDECLARE_DYNAMIC_CLASS(qbStyleDeletionMultipleChoiceDialog);
    wxDECLARE_NO_COPY_CLASS(qbStyleDeletionMultipleChoiceDialog);
};
