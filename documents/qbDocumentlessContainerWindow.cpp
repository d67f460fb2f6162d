#include "documents/qbDocumentlessContainerWindow.h"

#include "documents/EditorShortcutServices.h"
#include "framework/tsProjectManager.h"
#include "project/qbProject.h"

#include <wx/accel.h>

wxIMPLEMENT_CLASS(qbDocumentlessContainerWindow, qbRichTextScrapContainerWindow);

wxBEGIN_EVENT_TABLE(qbDocumentlessContainerWindow, qbRichTextScrapContainerWindow)
wxEND_EVENT_TABLE()

qbDocumentlessContainerWindow::qbDocumentlessContainerWindow(wxRichTextStyleSheet* firstSheet,
                                                             wxRichTextStyleSheet* secondSheet,
                                                             const wxString& name, wxWindow* parent,
                                                             wxWindowID id, const wxPoint& pos,
                                                             const wxSize& size, long style)
    : m_firstSheet(firstSheet), m_secondSheet(secondSheet)
{
    tsRichTextDocumentContainerWindow::Create(wxT("RichTextEditor"), nullptr, parent, id, pos, size, style);
    SetName(name);
    // Fields and objects are made for the project being worked on, as in its documents' windows.
    tsProjectManager* manager = tsProjectManager::Get();
    if (auto* project = wxDynamicCast(manager ? manager->GetCurrentProject() : nullptr, qbProject))
        SetProject(project);
    // A dialog has no menu bar: the editor's commands answer the user's keys here.
    const std::vector<wxAcceleratorEntry> keys = qbEditorShortcutServices::Get().GetAcceleratorEntries();
    if (!keys.empty())
        SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
    CreateEditorCtrl();
}
