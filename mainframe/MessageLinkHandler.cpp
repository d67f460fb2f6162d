/*
 * Runs the command behind a clicked message link. HandleMessageLink splits the link into a command
 * word and an argument, and a chain of comparisons passes the argument to a helper, which takes it
 * apart at its own separators. Dialogs get the first main frame as parent, or the application's
 * top window when there is no frame. Most helpers return quietly when the project, document or
 * frame they need is absent, and the link still counts as handled. Two dialogs learn what to show
 * through static setters, which are set just before the dialog opens and cleared right after.
 */
#include "mainframe/MessageLinkHandler.h"

#include "foundation/TextConversions.h"
#include "framework/tsDocument.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"
#include "documents/qbTextSectionPropertiesDialog.h"
#include "mainframe/FindPresetCommands.h"
#include "mainframe/FrameHost.h"
#include "mainframe/qbAdvancedFindDialog.h"
#include "mainframe/qbBookErrorWindow.h"
#include "mainframe/qbMainFrame.h"
#include "project/MessageLinks.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoHelper.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbProjectPropertiesStylesPage.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/richtext/richtextctrl.h>

#include <climits>

namespace {

qbMainFrame* LinkFrame()
{
    // Null when no main frame is open, so callers test the result.
    const std::vector<qbMainFrame*>& frames = qbMainFrame::GetFrames();
    return frames.empty() ? nullptr : frames.front();
}

wxWindow* LinkParent()
{
    if (qbMainFrame* frame = LinkFrame())
        return frame;
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

void Notify(const wxString& message)
{
    tsProjectManager::Prompt(message, tsProjectManager::AppDisplayName(), wxOK | wxICON_INFORMATION,
                             LinkParent());
}

// Links are made for the whole program; some lead to windows that are not built yet, and the user
// is told so rather than left wondering why the click did nothing.
void NotifyUnavailable(const wxString& feature)
{
    qbModule::ShowUnavailable(feature, LinkParent());
}

// Opens the document whose id starts idText and returns it, or null without a project, a manager
// or a matching document. A returned document need not have a view, so the caller tests GetView()
// before using it.
tsDocument* ShowDocument(qbProject* project, const wxString& idText)
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsDocument* document =
        project ? project->FindDocumentById(static_cast<int>(MessageLinkNumber(idText))) : nullptr;
    if (!manager || !document)
        return nullptr;
    manager->OpenDocument(document, true);
    return document;
}

// An empty page skips the HasPage test and leaves the choice of page to the dialog. The page name
// is used untranslated as a key; it is translated only for the message.
void ShowProjectProperties(qbProject* project, const wxString& page, const wxString& option)
{
    if (!project)
        return;
    // A page the dialog does not have yet would open on some other page: say so instead.
    if (!page.empty() && !qbProjectPropertiesDialog::HasPage(page)) {
        NotifyUnavailable(wxString::Format(_("The project properties page \"%s\""), wxGetTranslation(page)));
        return;
    }
    project->ShowPropertiesDialog(LinkParent(), project->GetCurrentConfiguration(), page, option);
}

void SetConfigurationOption(qbProject* project, const wxString& argument)
{
    if (!project)
        return;
    // The argument is "configuration|option|value", split at the first two bars, so the value may
    // hold bars itself: "Print|Title|a|b" sets Title to "a|b" in the configuration Print.
    const wxString configurationName = argument.BeforeFirst('|');
    const wxString rest = argument.AfterFirst('|');
    const wxString optionName = rest.BeforeFirst('|');
    wxString value = rest.AfterFirst('|');
    // Done after the splitting and on the value alone: $QUOTE$Hi$QUOTE$ becomes "Hi" in double
    // quotes.
    value.Replace("$QUOTE$", "\"");

    qbBuildConfiguration* configuration =
        project->GetProjectData().m_configurations.FindConfiguration(configurationName);
    if (!configuration) {
        Notify(wxString::Format(_("Configuration %s was not found."), configurationName));
        return;
    }
    // The flag is set before the helper is made from the scope. Both objects live to the end of
    // the function, so the helper spans the Set calls below, and it is destroyed before the scope
    // it was given.
    qbProjectUndoScope scope;
    scope.SetFlag(qbPROJECT_CHANGE_CONFIGURATIONS);
    qbProjectUndoHelper undo(project, scope);
    const tlProperty* option = configuration->FindOption(optionName);
    if (!option)
        return;
    // The type the option already has decides how the text is converted, so a link can't turn,
    // say, a number option into a string.
    const wxString type = option->GetValue().GetType();
    if (type == "string") {
        configuration->SetString(optionName, value);
    } else if (type == "bool") {
        // "Yes", "TRUE" and "1" all give true; any other text, the empty one included, gives
        // false.
        const wxString lower = value.Lower();
        configuration->SetBool(optionName, lower == "true" || lower == "yes" || lower == "1");
    } else if (type == "long") {
        // Reads leading digits only: "12pt" stores 12, and text without leading digits stores 0.
        configuration->SetLong(optionName, MessageLinkNumber(value));
    } else if (type == "double") {
        configuration->SetDouble(optionName, StringToDouble(value));
    }
    Notify(wxString::Format(_("Set '%s' to '%s'."), optionName, value));
}

// The style's formatting dialog is not built yet: the Styles page of the project properties, with
// the style chosen, is where the user can see and change it meanwhile.
void EditStyle(qbProject* project, const wxString& argument)
{
    if (!project)
        return;
    // "Quote|P" names the paragraph style Quote. With no bar, or with an unknown letter after it,
    // listKind stays 0 and the list shows every kind.
    const wxString name = argument.BeforeFirst('|');
    const wxString kind = argument.AfterFirst('|');
    // The style list's kinds: 1 paragraph, 2 character, 3 list, 4 box; 0 all of them.
    int listKind = 0;
    if (kind == "P")
        listKind = 1;
    else if (kind == "C")
        listKind = 2;
    else if (kind == "L")
        listKind = 3;
    else if (kind == "B")
        listKind = 4;
    // Must come before the dialog is opened, because the style travels through static state and
    // not through the arguments of ShowProjectProperties.
    qbProjectPropertiesStylesPage::SetPendingStyle(listKind, name);
    ShowProjectProperties(project, "Styles", wxString());
    // Used once: a dialog that did not open must not leave it for the next.
    qbProjectPropertiesStylesPage::SetPendingStyle(-1, wxString());
}

// Sends the frame the same kind of event a menu choice would, with the menu bar as its source.
// "cmd:1260" arrives here as "1260"; an argument without digits reads as 0 and is dropped with the
// negative ids.
void PerformCommand(const wxString& argument)
{
    const long id = MessageLinkNumber(argument);
    qbMainFrame* frame = LinkFrame();
    if (id <= 0 || !frame)
        return;
    // The command acts on the document being edited, as it would from the menu.
    if (wxWindow* editor = frame->GetShownEditor())
        editor->SetFocus();
    // ProcessWindowEvent handles the event before it returns, so the focus set above is in place
    // when the command runs.
    wxCommandEvent event(wxEVT_MENU, static_cast<int>(id));
    event.SetEventObject(frame->GetMenuBar());
    frame->ProcessWindowEvent(event);
}

// "collection/library|preset": the preset edited, or an exception added for the message chosen in
// the message list. A project's presets need the current project, open for writing.
void ActOnPreset(const wxString& command, const wxString& argument)
{
    if (!argument.Contains("|"))
        return;
    // Splitting at the last bar and then at the first slash lets a library name hold either
    // character: "Project/A/B|C|Names" gives the collection "Project", the library "A/B|C" and the
    // preset "Names".
    const wxString preset = argument.AfterLast('|');
    const wxString rest = argument.BeforeLast('|');
    if (!rest.Contains("/"))
        return;
    const wxString collection = rest.BeforeFirst('/');
    const wxString library = rest.AfterFirst('/');
    tsProjectManager* manager = tsProjectManager::Get();
    // This is the manager's current project, not the one passed to HandleMessageLink.
    auto* project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
    // Only the "Project" collection is held to this test; for other collections the project may be
    // null or read-only, and EditFindPreset is then given it as it is.
    if (collection == "Project" && (!project || project->IsReadOnly()))
        return;
    if (command == "edit-find-and-replace-preset") {
        EditFindPreset(project, collection, library, preset);
        return;
    }
    qbMainFrame* frame = LinkFrame();
    qbBookErrorWindow* list = frame ? frame->GetErrorListWindow() : nullptr;
    if (!project || !list)
        return;
    // The selection is used as an index into the build messages, so it is checked against both
    // ends: a negative value means no row is chosen, and the list may have more rows than there
    // are messages.
    const int chosen = list->GetSelection();
    // The list shows the project's build messages, row for row.
    ebEpubErrors& messages = project->GetBuildMessages();
    if (chosen < 0 || chosen >= static_cast<int>(messages.GetCount()))
        return;
    // Taken by value, so the texts passed on below don't depend on the message list staying as it
    // is.
    const ebEpubError message = messages.Item(static_cast<size_t>(chosen));
    wxRichTextCtrl* editor = nullptr;
    // The editor is passed only when the current document belongs to this project and is shown in
    // a rich text view; otherwise AddFindPresetException gets a null editor.
    if (tsDocument* document = manager->GetCurrentDocument(); document && document->GetProject() == project) {
        if (auto* view = wxDynamicCast(document->GetView(), tsRichTextDocumentView))
            editor = view->GetEditorCtrl();
    }
    AddFindPresetException(project, collection, library, preset, editor, message.GetTargetText(),
                           message.GetCustomText2());
}

} // namespace

// Stops at the first character that isn't a digit, so "12,Layout" gives 12 and "-7x" gives -7. It
// skips no leading spaces: " 5" gives 0.
long MessageLinkNumber(const wxString& text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.length() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long number = 0;
    for (; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Stops before a further digit could overflow; the remaining digits are dropped. With a
        // 32-bit long, "99999999999" ends as 999999999. As number stays within LONG_MAX, negating
        // it below can't overflow either.
        if (number > (LONG_MAX - 9) / 10)
            break;
        number = number * 10 + (text[i] - '0');
    }
    return negative ? -number : number;
}

bool HandleMessageLink(qbProject* project, const wxString& href)
{
    wxString command;
    wxString argument;
    SplitMessageLink(href, command, argument);

    if (command == "show-preferences") {
        if (!qbFrameHost::Get().ShowPreferences(LinkParent(), argument))
            NotifyUnavailable(_("The preferences dialog"));
    } else if (command == "show-advanced-preferences") {
        if (!qbFrameHost::Get().ShowAdvancedPreferences(LinkParent(), argument))
            NotifyUnavailable(_("The preferences dialog"));
    } else if (command == "show-project-properties") {
        ShowProjectProperties(project, argument, wxString());
    } else if (command == "show-document-properties") {
        // The argument is "id,page": "12,Layout" opens document 12 and asks for the page Layout.
        // Without a comma the page is empty.
        if (tsDocument* document = ShowDocument(project, argument.BeforeFirst(','))) {
            if (tsView* view = document->GetView()) {
                // Set before ShowProperties, which has no page parameter, and emptied afterwards
                // so that the next properties dialog doesn't open on this page.
                qbTextSectionPropertiesDialog::SetPageToShow(argument.AfterFirst(','));
                view->ShowProperties(LinkParent());
                qbTextSectionPropertiesDialog::SetPageToShow(wxString());
            }
        }
    } else if (command == "show-document") {
        ShowDocument(project, argument);
    } else if (command == "edit-configuration-option") {
        ShowProjectProperties(project, "Configurations", wxGetTranslation(argument));
    } else if (command == "set-configuration-option") {
        SetConfigurationOption(project, argument);
    } else if (command == "edit-style") {
        EditStyle(project, argument);
    } else if (command == "kb" || command == "help-search" || command == "help-topic") {
        qbModule::ShowHelpTopic(argument, LinkParent());
    } else if (command == "show-inspector") {
        if (qbMainFrame* frame = LinkFrame())
            frame->ShowInspectorView(argument);
    } else if (command == "cmd") {
        PerformCommand(argument);
    } else if (command == "find-paragraph-style" || command == "find-character-style") {
        if (qbMainFrame* frame = LinkFrame()) {
            if (project)
                project->ShowBookDocument(false);
            qbAdvancedFindDialog::ShowForStyle(frame, true, command == "find-paragraph-style" ? 1 : 2, argument);
        }
    } else if (command == "find-paragraph-attributes-present" || command == "find-character-attributes-present") {
        long flags = 0;
        // ToLong wants the whole text to be a number, unlike MessageLinkNumber, so a damaged
        // argument starts no search. Zero would mean no attribute to look for.
        if (argument.ToLong(&flags) && flags > 0) {
            if (project)
                project->ShowBookDocument(false);
            if (qbMainFrame* frame = LinkFrame())
                qbAdvancedFindDialog::ShowForAttributes(frame, command == "find-paragraph-attributes-present", flags);
        }
    } else if (command == "edit-find-and-replace-presets") {
        EditFindPresetLibraries(LinkParent());
    } else if (command == "edit-find-and-replace-preset" || command == "add-preset-exception") {
        ActOnPreset(command, argument);
    } else if (command == "add-bulk-preset-exceptions") {
        tsProjectManager* manager = tsProjectManager::Get();
        auto* current = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
        if (argument.Contains("/") && current && !current->IsReadOnly())
            current->AddExceptionsFromMessages(argument.BeforeFirst('/'), argument.AfterFirst('/'));
    } else {
        return false;
    }
    return true;
}
