/*
 * Runs find-and-replace presets over a list of documents and, separately, shows the dialog in
 * which the pattern is chosen. The run opens a rewrite command if undo is wanted, changes each
 * text buffer, stores the buffers that had replacements and then closes the command. The dialog
 * function carries the pattern and the choice from the configuration into the dialog and back, and
 * does not start a run itself.
 */
#include "build/cleanup/ApplyPresets.h"

#include "build/BookSections.h"
#include "build/cleanup/DocumentRewrite.h"
#include "build/cleanup/qbApplyPresetsDialog.h"
#include "build/qbBookGeneration.h"
#include "documents/PresetApplication.h"
#include "documents/qbRichTextScrap.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsProjectManager.h"
#include "project/qbAdvancedFindPresetCollectionSource.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"

#include <wx/confbase.h>
#include <wx/gauge.h>

#include <set>

namespace {

const wxString kPatternKey = wxS("Misc/CustomLibraryPattern");
const wxString kUsePatternKey = wxS("Misc/UseCustomLibraryPattern");

} // namespace

int ApplyFindReplacePresets(qbProject& project, const tsDocumentList& documents, const wxString& pattern,
                            wxGauge* progress, bool recordUndo)
{
    // Tested before the command is started, so a refused run leaves no command open.
    if (project.IsReadOnly() || pattern.empty() || pattern == wxS("(none)"))
        return 0;
    const qbAdvancedFindPresetCollectionSource source(&project.GetProjectData());
    tsProjectCommand* command = recordUndo ? StartRewriteCommand(project, _("Apply Presets")) : nullptr;
    // Shared by every StoreRewrittenDocument call of the run, together with the command, so it
    // must outlive the loop.
    std::set<int> recorded;
    // An empty list still gives the gauge a range of 1 rather than 0.
    if (progress)
        progress->SetRange(std::max(1, static_cast<int>(documents.size())));
    wxRichTextStyleSheet* projectSheet = project.GetCurrentStyleSheet();
    int total = 0;
    int number = 0;
    for (tsDocument* document : documents) {
        ++number;
        if (progress) {
            progress->SetValue(std::min(number, progress->GetRange()));
            progress->Update();
        }
        // The list holds a single document so that the gauge can move between documents; the
        // totals build up through the captured variables.
        ForEachDocumentText<qbRichTextScrap>(tsDocumentList{document}, [&](qbRichTextScrap* text,
                                                                           wxRichTextBuffer& buffer, int) {
            const int replaced =
                ApplyPresetsToContainer(source, &buffer, pattern, text->GetStyleSheet(), projectSheet);
            // Detached before the early return and before storing, so the buffer keeps no style
            // sheet on either path.
            buffer.SetStyleSheet(nullptr);
            if (replaced <= 0)
                return;
            total += replaced;
            StoreRewrittenDocument(project, text, buffer, command, recorded);
        });
    }
    FinishRewriteCommand(project, command);
    return total;
}

bool ApplyFindReplacePresetsCommand(qbProject& project, wxWindow* parent)
{
    tsProjectManager* manager = tsProjectManager::Get();
    wxConfigBase* config = manager ? manager->GetConfig() : nullptr;
    wxString specified;
    bool useSpecified = false;
    // Without a configuration the dialog starts with an empty pattern and the choice off, and
    // nothing is kept afterwards.
    if (config) {
        config->Read(kPatternKey, &specified);
        config->Read(kUsePatternKey, &useSpecified);
    }
    qbBuildConfiguration* configuration = project.GetCurrentConfiguration();
    // This is the only way to return false; once the dialog has been shown the result is true,
    // however it was closed.
    if (!configuration)
        return false;
    const wxString existing = project.GetCustomCheckingSelection(configuration);

    qbAdvancedFindPresetCollectionSource source(&project.GetProjectData());
    qbApplyPresetsDialog dialog;
    dialog.SetSource(&source);
    dialog.SetProject(&project);
    dialog.SetExistingPattern(existing);
    dialog.SetSpecifiedPattern(specified);
    dialog.SetUseSpecifiedPattern(useSpecified);
    dialog.Create(parent);
    dialog.ShowModal();
    // Whatever closed the dialog, what it shows now is kept.
    dialog.TransferDataFromWindow();
    if (config) {
        config->Write(kPatternKey, dialog.GetSpecifiedPattern());
        config->Write(kUsePatternKey, dialog.GetUseSpecifiedPattern());
    }
    return true;
}
