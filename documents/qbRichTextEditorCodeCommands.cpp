// The editor window's commands that format paragraphs as code or as lists, and keep in the project
// the styles and settings they bring.
#include "documents/qbRichTextEditorContainerWindow.h"

#include "documents/qbCodeFormatterDialog.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoHelper.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/SortedStyleNames.h"
#include "richtextutils/tsRichTextDocument.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextCtrlEx.h"

#include <wx/cmdproc.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/utils.h>

namespace {

// Whether the sheet gained any list style of the other's it lacked.
bool CopyMissingListStyles(const wxRichTextStyleSheet& from, wxRichTextStyleSheet& to)
{
    bool copied = false;
    for (size_t i = 0; i < from.GetListStyleCount(); ++i) {
        const wxRichTextListStyleDefinition* style = from.GetListStyle(i);
        // The false limits the search to this sheet, so a style found only in a sheet linked to it
        // still counts as missing and is copied.
        if (style && !to.FindListStyle(style->GetName(), false)) {
            // The receiving sheet owns the copy, so both sheets can be destroyed independently.
            to.AddListStyle(new wxRichTextListStyleDefinition(*style));
            copied = true;
        }
    }
    return copied;
}

} // namespace

// Both questions to the user come in as callbacks, so the steps here do not depend on how they are
// asked. A null askAddStyles counts as the answer No, a null show makes the command fail at once.
// The result is true only when show returns wxID_OK; styles added before a cancelled dialog stay,
// as an undo step of their own.
bool qbRichTextEditorContainerWindow::FormatCode(const std::function<int()>& askAddStyles,
                                                 const std::function<int(qbCodeFormatterDialog&)>& show)
{
    auto* project = wxDynamicCast(GetProject(), qbProject);
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!CanInsert() || !project || project->IsReadOnly() || !show)
        return false;
    qbCodeFormatterData data;
    data.m_settings = project->GetProjectData().m_codeFormatterSettings;
    wxRichTextStyleSheet* sheet = ctrl->GetBuffer().GetStyleSheet();

    if (qbCodeFormatterDialog::StylesMissing(sheet, data.m_settings)) {
        const int answer = askAddStyles ? askAddStyles() : wxID_NO;
        // Cancel leaves before anything has changed, while No goes on to the dialog without adding
        // styles.
        if (answer == wxID_CANCEL)
            return false;
        if (answer == wxID_YES) {
            wxRichTextStyleSheet* source = GetSourceStyleSheet();
            qbProjectUndoScope scope;
            scope.SetFlag(qbPROJECT_CHANGE_STYLES);
            // Made before the first sheet is touched, and cancelled below when the source sheet
            // gained nothing.
            qbProjectUndoHelper undo(project, scope);
            undo.SetCommandName(_("Styles"));
            const bool added = source && qbCodeFormatterDialog::AddDefaultStyles(source, data.m_settings);
            // The project's, the document's and the control's sheets can be one object or several;
            // the comparisons with the source keep it from being filled a second time.
            if (wxRichTextStyleSheet* document = GetDocumentStyleSheet())
                if (document != source)
                    qbCodeFormatterDialog::AddDefaultStyles(document, data.m_settings);
            if (sheet && sheet != source)
                qbCodeFormatterDialog::AddDefaultStyles(sheet, data.m_settings);
            if (added) {
                wxBusyCursor busy;
                OnStyleSheetModified(source);
                project->SetModified(true);
            } else {
                undo.Cancel();
            }
            // The sheet may have been handed to the control afresh.
            ctrl = GetRichTextCtrl();
            if (!ctrl)
                return false;
            sheet = ctrl->GetBuffer().GetStyleSheet();
        }
    }

    data.m_names = SortedStyleNames(sheet, qbSheetStyleKind::Paragraph);
    int result = wxID_CANCEL;
    // Declared outside the block because the dialog is destroyed at its end, while the settings
    // are stored afterwards.
    qbCodeFormatterSettings chosen;
    {
        qbCodeFormatterDialog dialog;
        // Without a selection the code handed to the dialog is left as it was made with the data.
        if (ctrl->HasSelection())
            data.m_code = dialog.GetSelectedCode(ctrl);
        // Data and control are set before Create.
        dialog.SetData(data);
        dialog.SetRichTextCtrl(ctrl);
        dialog.Create(this, qbCodeFormatterDialog::ID_DIALOG, _("Format Code"), wxDefaultPosition, wxSize(347, 295),
                      wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
        result = show(dialog);
        chosen = dialog.GetData().m_settings;
    }
    // The project is asked again whether it is read-only, as the dialog has run since the first
    // test. Confirming with unchanged settings stores nothing and makes no undo step.
    if (result == wxID_OK && !project->IsReadOnly() &&
        chosen != project->GetProjectData().m_codeFormatterSettings) {
        qbProjectUndoScope scope;
        scope.SetFlag(qbPROJECT_CHANGE_CODE_FORMATTING);
        qbProjectUndoHelper undo(project, scope);
        undo.SetCommandName(_("Code formatting properties"));
        project->GetProjectData().m_codeFormatterSettings = chosen;
        project->SetModified(true);
    }
    // Fetched anew, since the control known before the dialog may no longer be the window's.
    if (wxRichTextCtrlEx* current = GetRichTextCtrl())
        current->SetFocus();
    return result == wxID_OK;
}

void qbRichTextEditorContainerWindow::OnFormatCode(wxCommandEvent& WXUNUSED(event))
{
    FormatCode(
        [this] {
            const int answer = wxMessageBox(
                _("Would you like Quobe to add default code paragraph styles to the style sheet?\n\nThese will be "
                  "used to format code with appropriate spacing, font, colour and so on."),
                wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(wxS("Quobe")), wxYES_NO | wxCANCEL | wxICON_QUESTION,
                wxGetTopLevelParent(this));
            // wxMessageBox answers with wxYES, wxNO or wxCANCEL, which are not the wxID_ values
            // FormatCode compares with. Whatever is neither yes nor no becomes a cancel.
            return answer == wxYES ? wxID_YES : answer == wxNO ? wxID_NO : wxID_CANCEL;
        },
        [](qbCodeFormatterDialog& dialog) { return dialog.ShowModal(); });
}

void qbRichTextEditorContainerWindow::OnUpdateFormatCode(wxUpdateUIEvent& event)
{
    const auto* project = wxDynamicCast(GetProject(), qbProject);
    event.Enable(CanInsert() && project && !project->IsReadOnly());
}

void qbRichTextEditorContainerWindow::OnListify(wxCommandEvent& WXUNUSED(event))
{
    auto* project = wxDynamicCast(GetProject(), qbProject);
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!IsEditingEnabled() || !project || !ctrl || !ctrl->GetFocusObject())
        return;
    const wxRichTextRange range = GetSelectionOrParagraphRange();
    // The helper answers true whether or not a paragraph had a marker to turn into a list; only a
    // step of its own in the text says that something changed.
    const wxCommand* lastStep = ctrl->GetCommandProcessor()->GetCurrentCommand();
    wxAutomaticStylesHelper helper(ctrl);
    if (!helper.Listify(range, wxS("Numbered List 1"), wxS("Bullet List 1"), wxRICHTEXT_SETSTYLE_WITH_UNDO, true) ||
        ctrl->GetCommandProcessor()->GetCurrentCommand() == lastStep)
        return;
    if (GetDocument())
        GetDocument()->SetModified(true);
    // A list style the helper had to make joins the project's sheet, as a step of its own.
    wxRichTextStyleSheet* source = GetSourceStyleSheet();
    const wxRichTextStyleSheet* used = ctrl->GetBuffer().GetStyleSheet();
    // When the text uses the source sheet itself, a new list style is already in it and there is
    // nothing to copy.
    if (!source || !used || source == used || project->IsReadOnly())
        return;
    qbProjectUndoScope scope;
    scope.SetFlag(qbPROJECT_CHANGE_STYLES);
    qbProjectUndoHelper undo(project, scope);
    // The undo helper exists before the copying starts; if the source sheet already had every list
    // style, it is cancelled and the project is not marked as changed.
    if (!CopyMissingListStyles(*used, *source)) {
        undo.Cancel();
        return;
    }
    if (wxRichTextStyleSheet* document = GetDocumentStyleSheet())
        if (document != source)
            CopyMissingListStyles(*used, *document);
    OnStyleSheetModified(source);
    project->SetModified(true);
}
