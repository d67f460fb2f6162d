// Where the exceptions a writer adds to custom checking go, and making sure the checks use them.
#include "project/qbProject.h"

#include "foundation/PromptSettings.h"
#include "framework/tsProjectManager.h"
#include "project/ProjectAppServices.h"
#include "project/qbAdvancedFindPresetCollectionSource.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbModule.h"
#include "project/qbProjectUndoHelper.h"
#include "project/wxRichTextAdvancedFindBulkExceptionDialog.h"
#include "richtextutils/wxRichTextAdvancedFindExceptionDialog.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/utils.h>

#include <memory>

namespace {

// Each key is used both to ask whether the question is still wanted and to store the answer to
// "Display next time", so the two uses have to share one name.
const wxString kCreatePrompt = wxS("PromptForExceptionPresetsCreation");
const wxString kAddToSettingPrompt = wxS("PromptToFixCustomCompileMessages");

// Yes, No or Cancel, with "Display next time"; the box's state is stored after Yes or No.
int AskWithNextTime(const wxString& prompt, const wxString& message)
{
    tsProjectManager* manager = tsProjectManager::Get();
    const wxString caption = tsProjectManager::AppDisplayName();
    wxMessageDialogEx dialog;
    // The box starts ticked because both callers ask only while the prompt setting is on.
    dialog.SetDisplayNextTime(true);
    dialog.Create(manager ? manager->GetMainFrame() : nullptr, message, caption,
                  wxYES_NO | wxCANCEL | wxMSGDLG_DISPLAY_NEXT_TIME);
    const int answer = dialog.ShowModal();
    // Cancel leaves the setting alone, even if the box was cleared, so the question comes again
    // next time.
    if (answer == wxID_YES || answer == wxID_NO)
        qbModule::GetPromptSettings().SetPrompt(prompt, dialog.GetDisplayNextTime());
    return answer;
}

} // namespace

// Settles on a collection and library in a fixed order: a library newly created here, the one used
// last if this project can still find it, "Project/Exceptions" if it exists, and finally the
// caller's defaults. The outcome is remembered as the last library. False means that the user
// cancelled the question; both results are then empty and the caller should stop.
bool qbProject::ChooseExceptionLibrary(const wxString& defaultCollection, const wxString& defaultLibrary,
                                       wxString& collection, wxString& library)
{
    collection.clear();
    library.clear();
    // A reference into the project's data, so that adding to it below changes the project itself.
    AdvancedFindPresetLibraryArray& own = GetProjectData().m_findPresetCollection;
    // A read-only project, or one whose presets this version keeps unread, could not keep a new library.
    if (own.IsEmpty() && !IsReadOnly() && qbAdvancedFindPresetCollectionSource::CanStoreProjectCollection(*this) &&
        qbModule::GetPromptSettings().ShouldPrompt(kCreatePrompt)) {
        const int answer = AskWithNextTime(
            kCreatePrompt, _("Would you like to create a new preset library 'Exceptions' in this project? Then you "
                             "can store exceptions with the project."));
        // Cancelling gives up the whole action, while No goes on to look for an existing library.
        if (answer != wxID_YES && answer != wxID_NO)
            return false;
        if (answer == wxID_YES) {
            // The undo helper covers the find presets only and is set up before the library is
            // added, so the order of these lines matters.
            qbProjectUndoScope scope;
            scope.SetFlag(qbPROJECT_CHANGE_FIND_PRESETS);
            qbProjectUndoHelper undo(this, scope);
            own.Add(wxRichTextAdvancedFindPresetLibrary(wxS("Exceptions")));
            SetModified(true);
            collection = wxS("Project");
            library = wxS("Exceptions");
        }
    }
    qbAdvancedFindPresetCollectionSource source(&GetProjectData());
    // Skipped when a library was just created, as the names are then already filled in. An empty
    // remembered name means there is no last choice to return to.
    if (collection.empty() && !wxRichTextAdvancedFindExceptionDialog::GetLastCategoryName().empty()) {
        const wxString lastCollection = wxRichTextAdvancedFindExceptionDialog::GetLastCategoryName();
        const wxString lastLibrary = wxRichTextAdvancedFindExceptionDialog::GetLastLibraryName();
        // The remembered names are not tied to one project, so they are looked up here before they
        // are used.
        if (source.FindLibrary(lastCollection, lastLibrary)) {
            collection = lastCollection;
            library = lastLibrary;
        } else {
            wxRichTextAdvancedFindExceptionDialog::SetLastLibrary(wxString(), wxString());
        }
    }
    if (collection.empty()) {
        if (source.FindLibrary(wxS("Project"), wxS("Exceptions"))) {
            collection = wxS("Project");
            library = wxS("Exceptions");
        } else {
            // The defaults are taken without a lookup. The names returned may therefore match no
            // library, and AddExceptionsFromMessages has to cope with a null one.
            collection = defaultCollection;
            library = defaultLibrary;
        }
    }
    wxRichTextAdvancedFindExceptionDialog::SetLastLibrary(collection, library);
    return true;
}

// The application-wide setting wins over the configuration's "Custom checking" whenever it isn't
// empty. A null configuration stands for the current one, and without that either the answer is
// empty. A value of "(none)" is passed on as it is, so callers have to treat it as naming no
// library.
wxString qbProject::GetCustomCheckingSelection(const qbBuildConfiguration* configuration) const
{
    const wxString global = qbProjectAppServices::Get().GetCustomCheckingLibraries();
    if (!global.empty())
        return global;
    if (!configuration)
        configuration = GetCurrentConfiguration();
    return configuration ? configuration->GetString(wxS("Custom checking")) : wxString();
}

// True when the setting already takes in the library or has just been extended by it. False when
// there is no current configuration, when the prompt is switched off, or when the user answers
// anything but Yes. A current configuration is required even if the global setting is the one in
// use.
bool qbProject::OfferCustomCompileMessagesLibrary(const wxString& collection, const wxString& library)
{
    qbBuildConfiguration* configuration = GetCurrentConfiguration();
    if (!configuration)
        return false;
    qbProjectAppServices& services = qbProjectAppServices::Get();
    // The same test as in GetCustomCheckingSelection, so the setting that gets written below is
    // the one the current value was read from.
    const bool useGlobal = !services.GetCustomCheckingLibraries().empty();
    wxString current = GetCustomCheckingSelection(configuration);
    // "(none)" is the configuration's way of saying it names no library.
    if (current == wxS("(none)"))
        current.clear();
    const wxString path = collection + wxS("/") + library;
    // A pattern such as "Project/*" already takes the library in.
    qbAdvancedFindPresetCollectionSource source(&GetProjectData());
    for (const wxString& taken : source.GetMatchingLibraryPaths(current)) {
        if (taken.CmpNoCase(path) == 0)
            return true;
    }
    // The names are also compared as written, which catches a library that is listed in the
    // setting but not among the matched paths. Blanks around an entry and letter case don't count:
    // "Global/House | project/exceptions" already names "Project/Exceptions".
    for (const wxString& named : wxSplit(current, '|')) {
        if (named.Strip(wxString::both).CmpNoCase(path) == 0)
            return true;
    }
    if (!qbModule::GetPromptSettings().ShouldPrompt(kAddToSettingPrompt))
        return false;
    // "Global/House" becomes "Global/House|Project/Exceptions"; an empty setting, or "(none)"
    // cleared above, becomes the path alone with no leading bar.
    const wxString value = current + (current.empty() ? wxString() : wxString(wxS("|"))) + path;
    const wxString message =
        wxString::Format(_("The preset library you selected (%s) is not included in your 'Custom compile messages' "
                           "setting. Would you like to add it so that your exceptions are used?"),
                         path) +
        wxS("\n\n") +
        wxString::Format(useGlobal ? _("The new global setting will be %s.")
                                   : _("The new configuration setting will be %s."),
                         value);
    // No and Cancel both leave the setting as it is; only No can also switch the question off for
    // later.
    if (AskWithNextTime(kAddToSettingPrompt, message) != wxID_YES)
        return false;
    if (useGlobal) {
        // This setting belongs to the application and not to the project, so there is no undo step
        // and the project is not marked as modified.
        services.SetCustomCheckingLibraries(value);
        return true;
    }
    // The configuration is part of the project, so this change gets an undo step and marks the
    // project as modified.
    qbProjectUndoScope scope;
    scope.SetFlag(qbPROJECT_CHANGE_CONFIGURATIONS);
    qbProjectUndoHelper undo(this, scope);
    configuration->SetString(wxS("Custom checking"), value);
    SetModified(true);
    return true;
}

// Runs the whole sequence: choose a library, let the user tick build messages in the dialog, turn
// them into exceptions, store these, report the totals, and offer to add the library to the
// checking setting. False comes back only if choosing the library was cancelled; leaving the
// dialog without OK still answers true.
bool qbProject::AddExceptionsFromMessages(const wxString& defaultCollection, const wxString& defaultLibrary)
{
    wxString collection;
    wxString libraryName;
    if (!ChooseExceptionLibrary(defaultCollection, defaultLibrary, collection, libraryName))
        return false;
    qbAdvancedFindPresetCollectionSource source(&GetProjectData());
    wxRichTextAdvancedFindPresetLibrary* library = source.FindLibrary(collection, libraryName);
    // The list holds pointers to the project's own build messages, so those must stay in place
    // until the loop over the checked indices has finished.
    std::vector<const ebEpubError*> shown;
    for (size_t i = 0; i < GetBuildMessages().GetCount(); ++i)
        shown.push_back(&GetBuildMessages().Item(i));
    tsProjectManager* manager = tsProjectManager::Get();
    wxRichTextAdvancedFindBulkExceptionDialog dialog;
    dialog.SetSource(&source);
    dialog.SetLibrary(library);
    dialog.SetMessages(shown);
    dialog.Create(manager ? manager->GetMainFrame() : nullptr);
    if (dialog.ShowModal() != wxID_OK)
        return true;
    // The dialog may have been given another library.
    library = dialog.GetLibrary();
    // The names are read again from the dialog's library, since saving and the final offer go by
    // them. With no library the earlier names stay, and the loop below adds nothing.
    if (library) {
        collection = source.GetLibraryCollectionName(library);
        libraryName = library->GetName();
        wxRichTextAdvancedFindExceptionDialog::SetLastLibrary(collection, libraryName);
    }
    // Held by pointer because only the "Project" collection needs an undo step, and the step has
    // to span the loop that adds the exceptions.
    std::unique_ptr<qbProjectUndoHelper> undo;
    if (collection == wxS("Project")) {
        qbProjectUndoScope scope;
        scope.SetFlag(qbPROJECT_CHANGE_FIND_PRESETS);
        undo = std::make_unique<qbProjectUndoHelper>(this, scope);
    }
    int added = 0;
    int withoutText = 0;
    int duplicates = 0;
    {
        wxBusyCursor busy;
        for (size_t index : dialog.GetCheckedIndices()) {
            const ebEpubError& message = dialog.GetMessage(index);
            // Messages without a document, a position or a matched text are passed over and appear
            // in none of the three totals.
            if (!library || message.GetDocumentId() == -1 || message.GetPosition() == -1 ||
                message.GetTargetText().empty())
                continue;
            // A whole paragraph is compared as the paragraph, else the match alone.
            const wxString text = dialog.GetWholeParagraph() ? message.GetCustomText2() : message.GetTargetText();
            // The matched text was found non-empty above, so this catches whole-paragraph mode
            // when the message carries no paragraph text.
            if (text.empty()) {
                ++withoutText;
                continue;
            }
            const wxRichTextAdvancedFindException exception(message.GetCustomText1(), text, dialog.GetMatchCase(),
                                                            dialog.GetWholeParagraph());
            // The search includes what this loop has added so far: two checked messages that give
            // the same exception count as one added and one duplicate.
            if (library->FindException(exception) == -1) {
                library->GetExceptions().Add(exception);
                ++added;
            } else {
                ++duplicates;
            }
        }
    }
    // If nothing was added the undo step is cancelled, so that the user isn't left with one that
    // changes nothing. The helper is released here, before OfferCustomCompileMessagesLibrary may
    // set up its own.
    if (collection == wxS("Project")) {
        if (added > 0)
            SetModified(true);
        else
            undo->Cancel();
        undo.reset();
    } else if (collection == wxS("Global") && added > 0) {
        // Global presets are not saved with the project, so the collection is written at once, and
        // only if it gained something.
        const int index = source.GetCollectionNames().Index(collection);
        if (index != wxNOT_FOUND)
            source.SaveCollection(index);
    }
    const wxString caption = tsProjectManager::AppDisplayName();
    tsProjectManager::Prompt(wxString::Format(_("Added exceptions: %d\nNo available text: %d\nDuplicates: %d"), added,
                                              withoutText, duplicates),
                             caption, wxOK | wxICON_INFORMATION, manager ? manager->GetMainFrame() : nullptr);
    // Offered even when nothing was added, because the library may already hold the exceptions and
    // still be absent from the setting. The answer doesn't affect the result here.
    OfferCustomCompileMessagesLibrary(collection, libraryName);
    return true;
}
