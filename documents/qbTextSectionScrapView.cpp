/*
 * Connects a book section to its editor window and carries out the split and join commands. The
 * menu events reach SplitDocument and JoinDocument, which check the document, project and editor,
 * ask the user, and then leave the change itself to SplitSectionAt and JoinNextSection. Both
 * commands are enabled only while the editor can be edited, and both check this again when run. A
 * split ends by showing the new section in the main frame.
 */
#include "documents/qbTextSectionScrapView.h"

#include "documents/qbTextSectionPropertiesDialog.h"

#include "documents/SectionSplitJoin.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/HelpTip.h"
#include "framework/tsProjectManager.h"
#include "project/ProjectAppServices.h"
#include "project/qbModule.h"
#include "project/qbProject.h"

#include <wx/textdlg.h>
#include <wx/utils.h>

namespace {

// The event table ties these numbers to the handlers, so the menu items that trigger a split or
// join must carry the same values.
enum
{
    ID_SPLIT_DOCUMENT = 1544,
    ID_JOIN_DOCUMENT = 1554
};

// Asked for at each split or join rather than kept in the view.
bool AdvancedUndo()
{
    return qbProjectAppServices::Get().GetAdvancedSettingBool(wxT("Advanced undo"), true);
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(qbTextSectionScrapContainerWindow, qbRichTextScrapContainerWindow);

void qbTextSectionScrapContainerWindow::OnUpdateSectionProperties(wxUpdateUIEvent& event)
{
    // The event is not skipped, so the search for handlers ends here and a base class entry for
    // the same id does not get to disable the command.
    event.Enable(true);
}

wxString qbTextSectionScrapContainerWindow::GetHelpText()
{
    HelpTip tip(_("Book Section"));
    tip.m_text = _("Edit a section of your book here.");
    tip.AddTopic(1017);
    return tip.ToHtml();
}

wxIMPLEMENT_DYNAMIC_CLASS(qbTextSectionScrapView, qbRichTextScrapView);

qbTextSectionScrapView::qbTextSectionScrapView() : qbRichTextScrapView(wxT("Section view")) {}

qbRichTextScrapContainerWindow* qbTextSectionScrapView::MakeContainerWindow(wxWindow* parent)
{
    // Built in two steps, so the format bar name is already set when Create runs. The parent
    // window owns the result and deletes it with its other children.
    auto* container = new qbTextSectionScrapContainerWindow;
    container->SetFormatBarName(wxT("Text Section"));
    container->Create(parent, wxID_ANY, wxDefaultPosition, wxSize(100, 100));
    container->SetHelpText(qbTextSectionScrapContainerWindow::GetHelpText());
    return container;
}

bool qbTextSectionScrapView::ShowProperties(wxWindow* parent)
{
    auto* section = wxDynamicCast(GetDocument(), qbRichTextScrap);
    if (!tsProjectManager::Get() || !section)
        return false;
    qbShowTextSectionProperties(*section, parent);
    // The keyboard focus goes back to the text once the properties call returns, whatever the user
    // did there.
    if (tsRichTextEditorCtrl* ctrl = GetEditorCtrl())
        ctrl->SetFocus();
    return true;
}

// Also false when the view has no editor, which lets callers use it as their check for one.
bool qbTextSectionScrapView::IsEditorEditable() const
{
    tsRichTextEditorCtrl* ctrl = GetEditorCtrl();
    return ctrl && ctrl->IsEditable();
}

bool qbTextSectionScrapView::SplitDocument()
{
    auto* section = wxDynamicCast(GetDocument(), qbTextSectionScrap);
    tsRichTextEditorCtrl* ctrl = GetEditorCtrl();
    auto* project = section ? wxDynamicCast(section->GetProject(), qbProject) : nullptr;
    if (!section || !ctrl || !project || !section->IsLoaded() || !IsEditorEditable())
        return false;
    // The split point is a place in the section's own text, not inside a note or a box.
    long position = ctrl->GetInsertionPoint();
    // While a box or note has the focus, the insertion point counts within that object. Climbing
    // to the ancestor directly below the buffer gives a place in the main text: a caret at 12 in a
    // box whose paragraph covers 300 to 340 yields 300. If the climb never meets the buffer, the
    // position becomes 0.
    if (ctrl->GetFocusObject() != &ctrl->GetBuffer()) {
        wxRichTextObject* top = ctrl->GetFocusObject();
        while (top && top->GetParent() != &ctrl->GetBuffer())
            top = top->GetParent();
        position = top ? top->GetRange().GetStart() : 0;
    }
    // Covers both a caret at the very start of the text and a focus object for which no place was
    // found.
    if (position <= 0)
        return false;
    wxString paragraphText;
    if (wxRichTextParagraph* paragraph = ctrl->GetBuffer().GetParagraphAtPosition(position))
        paragraphText = paragraph->GetTextForRange(paragraph->GetRange());
    // Both texts may be empty, without a selection or when no paragraph lies at the position.
    const wxString proposed = ProposedSplitTitle(ctrl->GetStringSelection(), paragraphText);
    wxTextEntryDialog dialog(wxGetTopLevelParent(ctrl), _("New document title:"), _("New Document"), proposed);
    dialog.CentreOnParent();
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxString title = dialog.GetValue();
    // An empty title ends the command just as Cancel does, with the section unchanged.
    if (title.empty())
        return false;
    wxBusyCursor busy;
    qbTextSectionScrap* added = SplitSectionAt(*project, *section, position, title, AdvancedUndo());
    if (!added)
        return false;
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->ShowDocumentInMainFrame(added, true);
    return true;
}

bool qbTextSectionScrapView::JoinDocument()
{
    auto* section = wxDynamicCast(GetDocument(), qbTextSectionScrap);
    auto* project = section ? wxDynamicCast(section->GetProject(), qbProject) : nullptr;
    if (!section || !project || !IsEditorEditable())
        return false;
    // Tested before the question, so the user is not asked to confirm a join when no section comes
    // next. The cast gives null both for a missing document and for one of another kind.
    if (!wxDynamicCast(NextDocumentInTree(section), qbTextSectionScrap))
        return false;
    wxWindow* top = GetEditorCtrl() ? wxGetTopLevelParent(GetEditorCtrl()) : nullptr;
    if (tsProjectManager::Prompt(_("This operation will append the next document to the end of this "
                                           "one, and delete the next document.\nContinue?"),
                                 tsProjectManager::AppDisplayName(), wxYES_NO | wxICON_QUESTION | wxCENTRE,
                                 top) != wxYES)
        return false;
    // Checked after the modal question, so it tells the state at the moment of joining.
    if (!section->IsLoaded())
        return false;
    wxBusyCursor busy;
    return JoinNextSection(*project, *section, AdvancedUndo());
}

void qbTextSectionScrapView::OnSplitDocument(wxCommandEvent&)
{
    SplitDocument();
}

void qbTextSectionScrapView::OnJoinDocument(wxCommandEvent&)
{
    JoinDocument();
}

// Serves both the split and the join command.
void qbTextSectionScrapView::OnUpdateEditable(wxUpdateUIEvent& event)
{
    event.Enable(IsEditorEditable());
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbTextSectionScrapView, qbRichTextScrapView)
    EVT_MENU(ID_SPLIT_DOCUMENT, qbTextSectionScrapView::OnSplitDocument)
    EVT_UPDATE_UI(ID_SPLIT_DOCUMENT, qbTextSectionScrapView::OnUpdateEditable)
    EVT_MENU(ID_JOIN_DOCUMENT, qbTextSectionScrapView::OnJoinDocument)
    EVT_UPDATE_UI(ID_JOIN_DOCUMENT, qbTextSectionScrapView::OnUpdateEditable)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(qbTextSectionScrapContainerWindow, qbRichTextScrapContainerWindow)
    EVT_UPDATE_UI(qbID_DOCUMENT_PROPERTIES, qbTextSectionScrapContainerWindow::OnUpdateSectionProperties)
wxEND_EVENT_TABLE()
    // clang-format on
