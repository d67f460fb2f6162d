/*
 * Gives the rich text editor dialog the program's own editor window, built on the style sheets and
 * project handed over at construction.
 */
#include "documents/qbHeaderFooterRichTextEditorDialogCustomisation.h"

#include "documents/qbDocumentlessContainerWindow.h"
#include "project/qbProject.h"

wxRichTextEditorDialogCustomisation* qbHeaderFooterRichTextEditorDialogCustomisation::Clone() const
{
    return new qbHeaderFooterRichTextEditorDialogCustomisation(m_project, m_workingSheet, m_configurationSheet);
}

wxRichTextEditorContainerWindow*
qbHeaderFooterRichTextEditorDialogCustomisation::CreateEditorWindow(wxRichTextEditorDialog*, wxWindow* parent)
{
    // This window takes the configuration sheet before the working sheet, the reverse of this
    // class's constructor, and both have the same type.
    auto* window = new qbDocumentlessContainerWindow(m_configurationSheet, m_workingSheet, wxT("Text Scrap"),
                                                     parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                     wxBORDER_NONE);
    // The page style's project, even when another one is current.
    if (m_project)
        window->SetProject(m_project);
    return window;
}
