#include "build/cleanup/DocumentRewrite.h"

#include "build/qbBookGeneration.h"
#include "documents/qbRichTextScrap.h"
#include "framework/DocumentSnapshots.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsView.h"
#include "project/qbProject.h"

namespace {

// The document's text before the change, kept for the run's undo step (once per document).
void RecordDocument(tsProjectCommand* command, std::set<int>& recorded, tsProject* project, tsDocument* document)
{
    if (!command || recorded.count(document->GetId()))
        return;
    const wxString snapshot = GetDocumentUndoData(project, document);
    if (snapshot.empty())
        return;
    auto* state = new tsProjectCommandState(tsSTATE_CONTENT, project, document);
    state->SetSnapshotFile(snapshot);
    command->AddState(state);
    recorded.insert(document->GetId());
}

} // namespace

bool AdvancedUndoIsOn()
{
    return qbBuildHost::Get().GetAdvancedSettingBool("Advanced undo");
}

tsProjectCommand* StartRewriteCommand(qbProject& project, const wxString& name)
{
    // The setting alone decides, not the framework's switch for structural edits: the run changes
    // content, which the user expects to take back in one step.
    if (AdvancedUndoIsOn() && project.GetCommandProcessor() && !tsProjectCommand::IsRecordingSuspended())
        return new tsProjectCommand(name, true);
    return nullptr;
}

void FinishRewriteCommand(qbProject& project, tsProjectCommand* command)
{
    if (!command)
        return;
    if (command->GetStates().empty())
        delete command;
    else
        tsProjectCommand::Submit(&project, command);
}

void StoreRewrittenDocument(qbProject& project, qbRichTextScrap* document, wxRichTextBuffer& buffer,
                            tsProjectCommand* command, std::set<int>& recorded)
{
    RecordDocument(command, recorded, &project, document);
    document->StoreFromBuffer(buffer);
    document->ReleaseBuffer();
    document->SetModified(true);
    // The editor's own copy is stale: it must not be written over the rewritten text.
    document->Save(tsSAVE_NO_PROMPT | tsSAVE_KEEP_VIEW_EDITS);
    if (tsView* view = document->GetView()) {
        view->ResetContent();
        view->UpdateFromDocument(document);
    }
}
