#include "documents/qbRichTextEditorContainerWindow.h"

#include "framework/tsProjectManager.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/config.h>

wxIMPLEMENT_ABSTRACT_CLASS(qbRichTextEditorContainerWindow, tsRichTextDocumentContainerWindow);

namespace {

enum
{
    ID_INSERT_INDEX_ENTRY = 7025,
    ID_INSERT_FOOTNOTE = 7026,
    ID_INSERT_NON_BREAKING_SPACE = 7029,
    ID_INSERT_NON_BREAKING_HYPHEN = 7030
};

} // namespace

wxConfigBase* qbRichTextEditorContainerWindow::GetConfig()
{
    if (tsProjectManager* manager = tsProjectManager::Get()) {
        if (wxConfigBase* config = manager->GetConfig())
            return config;
    }
    return wxConfigBase::Get(false);
}

bool qbRichTextEditorContainerWindow::CanInsert() const
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    return ctrl && IsEditingEnabled() && ctrl->IsEditable();
}

void qbRichTextEditorContainerWindow::OnInsertFootnote(wxCommandEvent& WXUNUSED(event))
{
    if (CanInsert() && m_notesAllowed)
        InsertObjectByTemplateName(wxRichTextSpecialObjectTemplates::GetCurrent(), GetRichTextCtrl(),
                                   wxS("footnote"));
}

void qbRichTextEditorContainerWindow::OnInsertIndexEntry(wxCommandEvent& WXUNUSED(event))
{
    if (CanInsert())
        InsertObjectByTemplateName(wxRichTextSpecialObjectTemplates::GetCurrent(), GetRichTextCtrl(),
                                   wxS("index-entry"));
}

void qbRichTextEditorContainerWindow::OnInsertNonBreakingSpace(wxCommandEvent& WXUNUSED(event))
{
    if (CanInsert())
        GetRichTextCtrl()->WriteText(wxString(wxUniChar(0x00A0)));
}

void qbRichTextEditorContainerWindow::OnInsertNonBreakingHyphen(wxCommandEvent& WXUNUSED(event))
{
    if (!CanInsert())
        return;
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextSpecialObjectTemplate* hyphen =
        registry ? registry->FindTemplate(wxS("nonbreakinghyphen")) : nullptr;
    if (!hyphen)
        return;
    wxRichTextSpecialObject special(hyphen);
    const long position = GetRichTextCtrl()->GetInsertionPoint();
    hyphen->InsertIntoControl(GetRichTextCtrl(), wxRichTextRange(position, position), special);
}

void qbRichTextEditorContainerWindow::OnUpdateInsertFootnote(wxUpdateUIEvent& event)
{
    event.Enable(CanInsert() && m_notesAllowed);
}

void qbRichTextEditorContainerWindow::OnUpdateInsert(wxUpdateUIEvent& event)
{
    event.Enable(CanInsert());
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbRichTextEditorContainerWindow, tsRichTextDocumentContainerWindow)
    EVT_MENU(ID_INSERT_FOOTNOTE, qbRichTextEditorContainerWindow::OnInsertFootnote)
    EVT_MENU(ID_INSERT_INDEX_ENTRY, qbRichTextEditorContainerWindow::OnInsertIndexEntry)
    EVT_MENU(ID_INSERT_NON_BREAKING_SPACE, qbRichTextEditorContainerWindow::OnInsertNonBreakingSpace)
    EVT_MENU(ID_INSERT_NON_BREAKING_HYPHEN, qbRichTextEditorContainerWindow::OnInsertNonBreakingHyphen)
    EVT_UPDATE_UI(ID_INSERT_FOOTNOTE, qbRichTextEditorContainerWindow::OnUpdateInsertFootnote)
    EVT_UPDATE_UI(ID_INSERT_INDEX_ENTRY, qbRichTextEditorContainerWindow::OnUpdateInsert)
    EVT_UPDATE_UI(ID_INSERT_NON_BREAKING_SPACE, qbRichTextEditorContainerWindow::OnUpdateInsert)
    EVT_UPDATE_UI(ID_INSERT_NON_BREAKING_HYPHEN, qbRichTextEditorContainerWindow::OnUpdateInsert)
wxEND_EVENT_TABLE()
    // clang-format on
