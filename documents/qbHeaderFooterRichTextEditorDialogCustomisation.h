#pragma once

// The header and footer texts of a page style are edited in the program's own editor window, where
// the writer finds the Insert menu's fields (page number, chapter) on the context menu and the
// keys of the main window, and the paragraph styles of the book. The sheets belong to the opener
// of the page layout dialog and outlive every editor made here.

#include "richtextutils/wxRichTextEditorDialogCustomisation.h"

class qbProject;

class qbHeaderFooterRichTextEditorDialogCustomisation : public wxRichTextEditorDialogCustomisation
{
public:
    // The working sheet holds the configuration's styles merged into the project's; the
    // configuration's sheet may be none.
    qbHeaderFooterRichTextEditorDialogCustomisation(qbProject* project, wxRichTextStyleSheet* workingSheet,
                                                    wxRichTextStyleSheet* configurationSheet)
        : m_project(project), m_workingSheet(workingSheet), m_configurationSheet(configurationSheet)
    {
    }

    wxRichTextEditorDialogCustomisation* Clone() const override;
    wxRichTextStyleSheet* GetPreviewStyleSheet() const override { return m_workingSheet; }
    wxRichTextStyleSheet* GetStyleSheet() const override { return m_configurationSheet; }
    wxRichTextEditorContainerWindow* CreateEditorWindow(wxRichTextEditorDialog* dialog, wxWindow* parent) override;
    wxRichTextCtrlEx* CreateTextCtrl(wxRichTextEditorDialog*, wxWindow*) override { return nullptr; }

    qbProject* GetProject() const { return m_project; }

private:
    qbProject* m_project;
    wxRichTextStyleSheet* m_workingSheet;
    wxRichTextStyleSheet* m_configurationSheet;
};
