/*
 * Runs the dialogs that change find presets and exceptions, and puts the result into the global or
 * the project collection. EditFindPreset and AddFindPresetException work alike: each builds a
 * local collection source over the project's data, looks up the library in it, lets the user edit
 * a copy, and passes the real change as a callable to StoreFindPresetLibraryChange, which decides
 * how it is kept. Library and preset pointers come from that source and are used only while it
 * exists. EditFindPresetLibraries instead lets the manager dialog work on the source directly and
 * saves it as a whole.
 */
#include "mainframe/FindPresetCommands.h"

#include "framework/tsProjectManager.h"
#include "project/qbAdvancedFindPresetCollectionSource.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoHelper.h"
#include "richtextutils/wxRichTextAdvancedFindExceptionDialog.h"
#include "richtextutils/wxRichTextAdvancedFindPresetDialog.h"
#include "richtextutils/wxRichTextAdvancedFindPresetManagerDialog.h"
#include "richtextutils/wxRichTextAdvancedFindPresetManagerPanel.h"

#include <wx/richtext/richtextctrl.h>

#include <functional>

namespace {

// Null without a project manager; the dialogs and prompts below then get no parent window.
wxWindow* MainFrame()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetMainFrame() : nullptr;
}

} // namespace

// The change comes as a callable so that it can run within the undo helper's lifetime. With a
// collection other than "Global", or "Project" without a project, it is still made in memory but
// nothing is saved here.
void StoreFindPresetLibraryChange(qbProject* project, qbAdvancedFindPresetCollectionSource& source,
                                  const wxString& collection, const std::function<void()>& change)
{
    if (collection == wxS("Project") && project) {
        qbProjectUndoScope scope;
        scope.SetFlag(qbPROJECT_CHANGE_FIND_PRESETS);
        // Built before the change and destroyed on return, so the helper spans both the change and
        // the modified mark.
        qbProjectUndoHelper undo(project, scope);
        change();
        project->SetModified(true);
        return;
    }
    change();
    // SaveCollection goes by position, so the name is turned into an index first; a source that
    // lists no "Global" saves nothing.
    const int index = source.GetCollectionNames().Index(collection);
    if (collection == wxS("Global") && index != wxNOT_FOUND)
        source.SaveCollection(index);
}

void EditFindPresetLibraries(wxWindow* parent)
{
    // Declared before the dialog and so destroyed after it: the pointer given to SetSource stays
    // valid as long as the dialog lives.
    qbAdvancedFindPresetCollectionSource source;
    wxRichTextAdvancedFindPresetManagerDialog dialog;
    dialog.SetSource(&source);
    dialog.Create(parent);
    dialog.ShowModal();
    if (dialog.GetPanel()->IsModified())
        source.SaveAll();
}

bool EditFindPreset(qbProject* project, const wxString& collection, const wxString& library,
                    const wxString& preset)
{
    qbAdvancedFindPresetCollectionSource source(project ? &project->GetProjectData() : nullptr);
    wxRichTextAdvancedFindPresetLibrary* found = source.FindLibrary(collection, library);
    if (!found)
        return false;
    wxRichTextAdvancedFindPreset* stored = nullptr;
    AdvancedFindPresetArray& presets = found->GetPresets();
    // Names go before labels: a preset named "A" is taken even if another one is labelled "A".
    // With duplicate names the first wins, as the loop stops at the first hit.
    for (size_t i = 0; i < presets.GetCount() && !stored; ++i) {
        if (presets[i]->GetName() == preset)
            stored = presets[i];
    }
    if (!stored) {
        const int byLabel = found->FindPreset(preset);
        if (byLabel == -1)
            return false;
        stored = presets[static_cast<size_t>(byLabel)];
    }
    wxRichTextAdvancedFindPresetDialog properties;
    // The dialog edits its own copy, so cancelling leaves the stored preset as it was and the
    // comparison below can detect an OK without changes.
    properties.GetPreset().Copy(*stored);
    if (project)
        properties.GetHelper().SetStyleSheet(project->GetCurrentStyleSheet());
    properties.Create(MainFrame(), wxRichTextAdvancedFindPresetDialog::ID_FIND_PRESET_DIALOG,
                      _("Find and Replace Preset Properties"), wxDefaultPosition, wxSize(267, 185));
    // An OK that changed nothing counts as a cancel, which avoids an empty undo step or a needless
    // write.
    if (properties.ShowModal() != wxID_OK || properties.GetPreset() == *stored)
        return false;
    if (collection != wxS("Global") && collection != wxS("Project"))
        return true;
    // Capturing by reference works because the change is called before
    // StoreFindPresetLibraryChange returns.
    StoreFindPresetLibraryChange(project, source, collection, [&] { stored->Copy(properties.GetPreset()); });
    return true;
}

bool AddFindPresetException(qbProject* project, const wxString& collection, const wxString& library,
                            const wxString& preset, wxRichTextCtrl* editor, const wxString& foundText,
                            const wxString& paragraphText)
{
    qbAdvancedFindPresetCollectionSource source(project ? &project->GetProjectData() : nullptr);
    if (!source.FindLibrary(collection, library))
        return false;
    bool editorRead = false;
    wxString editorSelection;
    wxString editorParagraph;
    // A hidden editor is not read. The flag keeps that case apart from a visible editor with an
    // empty selection, which does take part in the comparison below.
    if (editor && editor->IsShownOnScreen()) {
        editorRead = true;
        editorSelection = editor->GetStringSelection();
        if (wxRichTextParagraph* paragraph =
                editor->GetBuffer().GetParagraphAtPosition(editor->GetInsertionPoint()))
            editorParagraph = paragraph->GetTextForRange(paragraph->GetRange().FromInternal());
    }
    if (foundText.empty() && paragraphText.empty()) {
        tsProjectManager::Prompt(_("Could not find any text to use."), tsProjectManager::AppDisplayName(), wxOK | wxICON_INFORMATION,
                                 MainFrame());
        return false;
    }
    // The paragraph wins when both texts are given: "cat" found in "The cat sat." starts as an
    // exception for "The cat sat."; with no paragraph text it starts as "cat".
    const bool wholeParagraph = !paragraphText.empty();
    wxRichTextAdvancedFindException exception(preset, wholeParagraph ? paragraphText : foundText, false,
                                              wholeParagraph);
    wxRichTextAdvancedFindExceptionDialog dialog;
    dialog.SetException(exception);
    dialog.SetSource(&source);
    dialog.SetShowLibrary(true);
    if (!foundText.empty() && !paragraphText.empty())
        dialog.SetAlternatives(foundText, paragraphText);
    if (editorRead && (foundText != editorSelection || paragraphText != editorParagraph))
        dialog.SetNote(_("Note that the text in the editor is different from the text found during compilation. "
                         "This may be because you edited the text.") +
                       wxS(" ") +
                       _("The mismatch might also be due to transformation of the text, for example variable "
                         "substitution.") +
                       wxS(" ") + _("Quobe will use the original text found unless you change it here."));
    // These start as the caller's library, which stands when there is no project to ask; a false
    // answer from the project ends the command with nothing added.
    wxString chosenCollection = collection;
    wxString chosenLibrary = library;
    if (project && !project->ChooseExceptionLibrary(collection, library, chosenCollection, chosenLibrary))
        return false;
    wxRichTextAdvancedFindExceptionDialog::SetLastLibrary(chosenCollection, chosenLibrary);
    dialog.Create(MainFrame(), wxRichTextAdvancedFindExceptionDialog::ID_FIND_EXCEPTION_DIALOG,
                  _("Find and Replace Exception"));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxRichTextAdvancedFindException edited = dialog.GetException();
    wxString targetCollection = wxRichTextAdvancedFindExceptionDialog::GetLastCategoryName();
    wxRichTextAdvancedFindPresetLibrary* target = dialog.GetLibrary();
    // With no library from the dialog, the one chosen earlier is used. The collection name must
    // change along with it, since it decides between an undo step and writing the global file.
    if (!target) {
        target = source.FindLibrary(chosenCollection, chosenLibrary);
        targetCollection = chosenCollection;
    }
    if (!target)
        return false;
    // Checked only after the dialog, because the user may have changed both the text and the
    // library there.
    if (target->FindException(edited) != -1) {
        tsProjectManager::Prompt(_("This exception already exists."), tsProjectManager::AppDisplayName(), wxOK | wxICON_INFORMATION,
                                 MainFrame());
        return false;
    }
    StoreFindPresetLibraryChange(project, source, targetCollection, [&] { target->GetExceptions().Add(edited); });
    if (project)
        project->OfferCustomCompileMessagesLibrary(chosenCollection, chosenLibrary);
    return true;
}
