// Formatting Cleanup over the whole book: the options dialog, then every book section cleaned in
// turn, stored and saved when it changed, with one undo step for the whole run.

#include "build/cleanup/FormattingCleanup.h"
#include "build/cleanup/CleanupOptions.h"
#include "build/cleanup/qbAdvancedDocumentCleanupDialog.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/DocumentSnapshots.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"
#include "project/qbBookGeneration.h"
#include "project/qbLinkResolutionContext.h"
#include "project/qbProject.h"

#include <wx/busyinfo.h>
#include <wx/intl.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/window.h>

#include <set>
#include <vector>

namespace {

const wxWindowID CleanupDialogId = 10000;
const wxWindowID OperationsDialogId = 10078;

bool AdvancedUndo()
{
    return qbBuildHost::Get().GetAdvancedSettingBool("Advanced undo");
}

// The section's text before the change, kept for the run's undo step (once per section).
void RecordSection(tsProjectCommand* command, std::set<int>& recorded, tsProject* project,
                   tsDocument* section)
{
    if (!command || recorded.count(section->GetId()))
        return;
    const wxString snapshot = MakeUndoDataFile(project, section);
    if (snapshot.empty())
        return;
    auto* state = new tsProjectCommandState(tsSTATE_CONTENT, project, section);
    state->SetSnapshotFile(snapshot);
    command->AddState(state);
    recorded.insert(section->GetId());
}

// The cleaned text becomes the section's content and is saved at once; an open editor shows it.
void StoreCleanedSection(qbProject& project, qbTextSectionScrap* section, wxRichTextBuffer& buffer,
                         tsProjectCommand* command, std::set<int>& recorded)
{
    RecordSection(command, recorded, &project, section);
    section->StoreFromBuffer(buffer);
    section->ReleaseBuffer();
    section->SetModified(true);
    // The editor's own copy is stale: it must not be written over the cleaned text.
    section->Save(tsSAVE_NO_PROMPT | tsSAVE_KEEP_VIEW_EDITS);
    if (tsView* view = section->GetView()) {
        view->ResetContent();
        view->UpdateFromDocument(section);
    }
}

// Every book section's text in turn, loaded for the call when it was not and released again
// afterwards unless it is open or changed.
template <typename Action> void ForEachSectionText(const tsDocumentList& documents, Action action)
{
    for (tsDocument* document : documents) {
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        if (!section)
            continue;
        const bool wasLoaded = section->IsLoaded();
        if (!wasLoaded)
            section->LoadContent();
        if (!section->IsLoaded())
            continue;
        if (section->IsModified())
            section->Save(tsSAVE_NO_PROMPT);
        wxRichTextBuffer buffer;
        int converted = 0;
        if (section->LoadIntoBuffer(buffer, &converted))
            action(section, buffer, converted);
        buffer.SetStyleSheet(nullptr);
        if (!wasLoaded && !section->GetView() && !section->IsModified())
            section->UnloadContent();
    }
}

// Bookmarks and paragraph anchors that no link, note or contents entry of the book points at go.
int RemoveUnusedBookmarks(qbProject& project, const tsDocumentList& documents, tsProjectCommand* command,
                          std::set<int>& recorded)
{
    qbLinkResolutionContext context;
    ForEachSectionText(documents, [&](qbTextSectionScrap* section, wxRichTextBuffer& buffer, int) {
        context.AddReferencedTargets(buffer, section->GetId(), 0);
    });
    const wxTablesOfContent& tables = project.GetProjectData().m_tablesOfContents;
    if (tables.GetCount() > 0) {
        const ebNavMap& map = tables.GetItem(0).GetNavMap();
        for (size_t i = 0; i < map.GetCount(); ++i) {
            const wxString& target = map.GetItem(i).m_source;
            if (target.Contains(",") && !context.HasTarget(target))
                context.SetTarget(target, 1);
        }
    }
    int removed = 0;
    ForEachSectionText(documents, [&](qbTextSectionScrap* section, wxRichTextBuffer& buffer, int) {
        const int count = context.StripUnusedBookmarks(buffer, section->GetId());
        if (count <= 0)
            return;
        removed += count;
        StoreCleanedSection(project, section, buffer, command, recorded);
    });
    return removed;
}

} // namespace

int RunCleanupOperations(qbProject& project, wxString& log, wxWindow* parent)
{
    wxUnusedVar(parent);
    qbDocumentCleanupDialog::CreateOptionDefinitions();
    if (project.IsReadOnly() || IsDocumentCleanupSelectionEmpty())
        return 0;
    project.Save(tsSAVE_NO_PROMPT);

    tsDocumentList documents;
    std::vector<int> depths;
    project.GetBookSections(documents, depths);
    wxRichTextStyleSheet* projectSheet = project.GetCurrentStyleSheet();

    tsProjectCommand* command = nullptr;
    // The setting alone decides, not the framework's switch for structural edits: the run changes
    // content, which the user expects to take back in one step.
    if (AdvancedUndo() && project.GetCommandProcessor() && !tsProjectCommand::IsRecordingSuspended())
        command = new tsProjectCommand(_("Formatting Cleanup"), true);
    std::set<int> recorded;

    // Styles the repairs make land in the project's sheet: the project must keep them with the text.
    const auto styleCount = [projectSheet]() {
        return projectSheet ? projectSheet->GetParagraphStyleCount() + projectSheet->GetCharacterStyleCount()
                            : size_t(0);
    };
    const size_t stylesBefore = styleCount();

    int total = 0;
    ForEachSectionText(documents, [&](qbTextSectionScrap* section, wxRichTextBuffer& buffer, int converted) {
        const int changes =
            CleanUpDocument(project, &buffer, projectSheet, section->GetStyleSheet(), log) + converted;
        buffer.SetStyleSheet(nullptr);
        if (changes <= 0)
            return;
        total += changes;
        StoreCleanedSection(project, section, buffer, command, recorded);
    });
    if (IsCleanupOperationEnabled(qbCleanup::RemoveUnusedBookmarks))
        total += RemoveUnusedBookmarks(project, documents, command, recorded);

    if (styleCount() != stylesBefore)
        project.SetModified(true);

    if (command) {
        if (command->GetStates().empty())
            delete command;
        else
            tsProjectCommand::Submit(&project, command);
    }
    return total;
}

bool CleanUpFormatting(qbProject& project, wxWindow* parent)
{
    if (project.IsReadOnly())
        return false;
    qbDocumentCleanupDialog::CreateOptionDefinitions();
    ClearDocumentCleanupSelection();

    qbQuobeProjectData& data = project.GetProjectData();
    SetCleanupOptionString(qbCleanup::SubstituteMissingStyles, qbCleanup::ParagraphStyles,
                           data.m_missingParagraphStyleSubstitutions);
    SetCleanupOptionString(qbCleanup::SubstituteMissingStyles, qbCleanup::CharacterStyles,
                           data.m_missingCharacterStyleSubstitutions);

    int answer = wxID_CANCEL;
    {
        qbAdvancedDocumentCleanupDialog dialog(parent, CleanupDialogId, _("Document Cleanup"),
                                               project.GetCurrentStyleSheet(), AdvancedUndo());
        answer = dialog.ShowModal();
    }

    // The lists are kept whichever button closed the dialog.
    const wxString paragraphStyles =
        GetCleanupOptionString(qbCleanup::SubstituteMissingStyles, qbCleanup::ParagraphStyles);
    const wxString characterStyles =
        GetCleanupOptionString(qbCleanup::SubstituteMissingStyles, qbCleanup::CharacterStyles);
    if (paragraphStyles != data.m_missingParagraphStyleSubstitutions ||
        characterStyles != data.m_missingCharacterStyleSubstitutions)
        project.SetModified(true);
    data.m_missingParagraphStyleSubstitutions = paragraphStyles;
    data.m_missingCharacterStyleSubstitutions = characterStyles;

    if (answer != wxID_OK || IsDocumentCleanupSelectionEmpty())
        return false;

    wxString log;
    int changes = 0;
    {
        wxBusyInfo busy(_("Please wait, cleaning up book..."), parent);
        changes = RunCleanupOperations(project, log, parent);
    }
    tsProjectManager::Prompt(wxString::Format(_("Number of changes: %d"), changes), _("Formatting Cleanup"),
                             wxOK | wxICON_INFORMATION, parent);
    if (!log.empty()) {
        qbDiagnosticsDialog report(parent, OperationsDialogId, _("Formatting Cleanup"), _("&Operations:"),
                                   log);
        report.ShowModal();
    }
    return true;
}
