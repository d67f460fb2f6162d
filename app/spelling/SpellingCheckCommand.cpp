#include "app/spelling/SpellingCheckCommand.h"

#include "app/MainFrameAccess.h"
#include "app/qbQuobeApp.h"
#include "app/settings/qbSettings.h"
#include "app/spelling/qbSpellingCheckDialog.h"
#include "documents/ProjectSearch.h"
#include "documents/qbMySpellInterface.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "foundation/qbTagFilter.h"
#include "framework/DocumentSnapshots.h"
#include "framework/tsProject.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "mainframe/FrameHost.h"
#include "mainframe/qbMainFrame.h"
#include "project/ProjectAppServices.h"
#include "project/qbProject.h"
#include "richtextutils/tsRichTextDocumentView.h"

#include <wx/msgdlg.h>
#include <wx/richtext/richtextbuffer.h>

#include <algorithm>
#include <vector>

namespace {

// Checks one text unit shown in the control through a copy of its buffer; a change goes back into the
// control and, with a command, the document's text as it was into that command. True when the unit
// changed.
bool CheckTextUnitSpelling(qbMySpellInterface& engine, tsDocument& document, wxRichTextCtrlEx& control,
                           tsProjectCommand* command)
{
    wxRichTextStyleSheet* sheet = control.GetBuffer().GetStyleSheet();
    const long caret = control.GetCaretPosition();
    wxRichTextBuffer copy;
    copy.Copy(control.GetBuffer());
    copy.SetStyleSheet(sheet);
    const bool changed = engine.CheckRichTextBuffer(&copy);
    if (changed) {
        if (command) {
            // Taken before the checked text goes into the editor: the document's own text is still
            // what the writer had.
            const wxString before = GetDocumentUndoData(document.GetProject(), &document);
            if (!before.empty()) {
                auto* state = new tsProjectCommandState(tsSTATE_CONTENT, document.GetProject(), &document);
                state->SetSnapshotFile(before);
                command->AddState(state);
            }
        }
        control.GetBuffer().Copy(copy);
        control.GetBuffer().SetStyleSheet(sheet);
        // The editor's undo steps name positions of the text before the check.
        if (control.GetCommandProcessor())
            control.GetCommandProcessor()->ClearCommands();
        control.SelectNone();
        control.GetBuffer().Invalidate(wxRICHTEXT_ALL);
        control.LayoutContent();
        control.Refresh();
        control.GetBuffer().Modify(true);
        document.SetModified(true);
        control.SetCaretPosition(std::min(caret, control.GetLastPosition() - 1));
        control.ShowPosition(control.GetCaretPosition() + 1);
    }
    copy.SetStyleSheet(nullptr);
    return changed;
}

} // namespace

bool CheckDocumentSpelling(tsDocument* document, tsProjectCommand* command)
{
    if (!document || (document->GetProject() && document->GetProject()->IsReadOnly()))
        return true;
    // The editor's unsaved typing belongs to the text as it was before the check.
    if (document->IsLoaded() && document->IsModified())
        document->Save(tsSAVE_NO_PROMPT);
    tsProjectManager* manager = tsProjectManager::Get();
    if (!document->HasView() && manager)
        manager->ShowDocumentInMainFrame(document, true);
    auto* view = wxDynamicCast(document->GetView(), tsRichTextDocumentView);
    if (!view || !document->IsLoaded() || !view->GetEditorCtrl())
        return true;

    qbQuobeApp* app = qbGetQuobeApp();
    qbMySpellInterface* engine = app ? app->GetSpellEngine() : nullptr;
    if (!engine || !engine->IsEngineReady()) {
        wxMessageBox(_("Please choose a spelling dictionary: the preferences open at their Spelling page."),
                     _("Message"), wxOK | wxICON_INFORMATION, GetMainFrame());
        qbFrameHost::Get().ShowPreferences(GetMainFrame(), wxS("Spelling"));
        return false;
    }
    auto* dialog = new qbQuobeSpellingCheckDialog(
        GetMainFrame(), engine, 25000, _("Spelling:") + wxS(" ") + app->GetDictionaryManager().m_currentName,
        wxDefaultPosition, wxSize(267, 185));
    engine->AttachUserInterface(dialog);
    dialog->m_targetKind = 3;
    dialog->m_targetDocument = document;

    auto* scrap = wxDynamicCast(document, qbRichTextScrap);
    const int units = scrap ? std::max(1, scrap->GetTextUnitCount()) : 1;
    bool closed = false;
    bool stateTaken = false;
    for (int unit = 0; unit < units && !closed; ++unit) {
        dialog->m_textUnitIndex = unit;
        // Every unit is shown in the view's own editor: no kind of document keeps one elsewhere.
        wxRichTextCtrlEx* control = view->GetEditorCtrl();
        if (CheckTextUnitSpelling(*engine, *document, *control, stateTaken ? nullptr : command))
            stateTaken = true;
        closed = dialog->GetLastAction() == wxSpellCheckUserInterface::ActionClose;
    }
    engine->AttachUserInterface(nullptr);
    return !closed;
}

bool IsDocumentSpellCheckable(tsDocument* document, const wxString& ignoreTags)
{
    if (ignoreTags.empty())
        return true;
    auto* scrap = wxDynamicCast(document, qbRichTextScrap);
    if (!scrap)
        return false;
    const bool loadedHere = !scrap->IsLoaded();
    if (loadedHere)
        scrap->LoadContent();
    const qbSectionProperties* properties = scrap->GetSectionProperties();
    bool checkable = properties != nullptr;
    if (properties) {
        const wxArrayString ignored = qbTagFilter::SplitTags(ignoreTags);
        for (const wxString& tag : qbTagFilter::SplitTags(properties->m_sectionTags))
            if (!tag.empty() && qbTagFilter::ListMatchesTag(ignored, tag))
                checkable = false;
    }
    // A document passed over is left as it was found.
    if (loadedHere && !checkable)
        scrap->UnloadContent();
    return checkable;
}

bool CheckSpellingFromDocument(tsDocument* document)
{
    if (!document)
        return true;
    tsProject* project = document->GetProject();
    std::vector<qbRichTextScrap*> documents;
    if (project && project->GetProjectRoot())
        documents = RichTextDocumentsUnder({project->GetProjectRoot()});
    auto* own = wxDynamicCast(project, qbProject);
    const wxString ignoreTags = own ? own->GetProjectData().m_spellCheckIgnoreDocuments : wxString();
    auto next = std::find(documents.begin(), documents.end(), document);
    if (next != documents.end())
        ++next;
    tsProjectCommand* command = nullptr;
    if (project && !project->IsReadOnly() && project->GetCommandProcessor() &&
        !tsProjectCommand::IsRecordingSuspended() &&
        qbProjectAppServices::Get().GetAdvancedSettingBool(wxS("Advanced undo"), true))
        command = new tsProjectCommand(_("Check Spelling"), true);
    bool completed = !IsDocumentSpellCheckable(document, ignoreTags) || CheckDocumentSpelling(document, command);
    qbQuobeApp* app = qbGetQuobeApp();
    const bool prompt = !app || !app->GetSettings() || app->GetSettings()->m_spellCheckNextDocumentPrompt;
    for (; completed && next != documents.end(); ++next) {
        // The documents the project's ignore text leaves out are passed over without a question.
        if (!IsDocumentSpellCheckable(*next, ignoreTags))
            continue;
        if (prompt &&
            wxMessageBox(_("Finished spell-checking this document. Check the next document?"),
                         wxTheApp->GetAppDisplayName(), wxYES_NO | wxICON_QUESTION, GetMainFrame()) != wxYES)
            break;
        completed = CheckDocumentSpelling(*next, command);
    }
    // What was changed before the writer closed the dialog is given back by the same step.
    if (command && !command->GetStates().empty())
        tsProjectCommand::Submit(project, command);
    else
        delete command;
    return completed;
}
