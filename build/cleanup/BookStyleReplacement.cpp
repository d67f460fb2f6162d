// A style renamed in the project's settings is renamed in the book's text by the formatting
// clean-up's style replacement, one kind and one name per run.

#include "build/cleanup/BookStyleReplacement.h"

#include "build/cleanup/CleanupOptions.h"
#include "build/cleanup/FormattingCleanup.h"
#include "framework/tsProjectCommand.h"
#include "project/StyleReplacementServices.h"
#include "project/qbProject.h"

#include <wx/app.h>
#include <wx/busyinfo.h>
#include <wx/intl.h>

#include <memory>

namespace {

const char* ReplacementOfKind(const wxString& kind)
{
    if (kind == wxS("wxRichTextCharacterStyleDefinition"))
        return qbCleanup::ReplaceCharacterStyle;
    if (kind == wxS("wxRichTextListStyleDefinition"))
        return qbCleanup::ReplaceListStyle;
    if (kind == wxS("wxRichTextParagraphStyleDefinition"))
        return qbCleanup::ReplaceParagraphStyle;
    if (kind == wxS("wxRichTextBoxStyleDefinition"))
        return qbCleanup::ReplaceBoxStyle;
    return nullptr;
}

class BookStyleReplacement : public qbStyleReplacementServices
{
public:
    int ReplaceStyleThroughBook(qbProject& project, const wxString& kind, const wxString& oldName,
                                const wxString& newName) override
    {
        const char* operation = ReplacementOfKind(kind);
        if (!operation || oldName.empty() || oldName == newName)
            return 0;
        CreateCleanupOptionDefinitions();
        ResetCleanupOptions();
        EnableCleanupOperation(operation, true);
        SetCleanupOptionString(operation, qbCleanup::FindStyle, oldName);
        SetCleanupOptionString(operation, qbCleanup::ReplaceStyle, newName);
        wxString log;
        int changes = 0;
        {
            std::unique_ptr<wxBusyInfo> busy;
            // The busy window needs a display; batch runs have none.
            auto* app = wxDynamicCast(wxApp::GetInstance(), wxApp);
            if (app && app->GetTopWindow())
                busy = std::make_unique<wxBusyInfo>(_("Please wait, cleaning up book..."), app->GetTopWindow());
            // The settings command that renamed the style is the one undo step: undoing it renames
            // back through the book, so the clean-up must not record a command of its own.
            tsProjectCommand::SuspendRecording();
            changes = RunCleanupOperations(project, log, nullptr);
            tsProjectCommand::ResumeRecording();
        }
        // The user's next clean-up starts from a clean table, not from this replacement.
        ResetCleanupOptions();
        return changes;
    }
};

BookStyleReplacement g_styleReplacement;

} // namespace

void InstallBookStyleReplacement()
{
    qbStyleReplacementServices::Install(&g_styleReplacement);
}

void RemoveBookStyleReplacement()
{
    qbStyleReplacementServices::Install(nullptr);
}
