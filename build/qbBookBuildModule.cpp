// The book build's registration with the application: its generators, its commands on the main
// menu's keys and the document output service. The commands live here, with the build they start,
// so that the road from a key to a finished book runs down the libraries without a turn back.

#include "build/qbBookBuilder.h"
#include "build/cleanup/BookStyleReplacement.h"

#include "build/ComicBookArchive.h"
#include "build/DTBookGenerator.h"
#include "build/EpubBookBuilder.h"
#include "build/HTMLBookGenerator.h"
#include "build/ODTBookGenerator.h"
#include "build/SectionBookFile.h"
#include "build/SpokenAudioBook.h"
#include "build/ImageExport.h"
#include "build/TextBookGenerator.h"
#include "build/qbBookGeneration.h"
#include "build/qbBookLauncher.h"
#include "documents/DocumentOutputServices.h"
#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbRichTextScrap.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSectionSourceMap.h"

#include <wx/app.h>
#include <wx/intl.h>

namespace {

// Menu command ids of the Book menu's Compile (F7) and Check (F8).
const int kCompileCommand = 1271;
const int kCheckCommand = 1272;
const int kExportImagesCommand = 1264;
// The Export menu: one command per export format.
const int kFirstExportCommand = 12500;
// Both ends belong to the range given to the event table, and the id itself tells RunExportCommand
// which format is meant.
const int kLastExportCommand = 12550;
// The Format menu's speech commands: the current section spoken to a file, or its speech markup.
const int kPreviewSpeechCommand = 14105;
// Must stay directly after kPreviewSpeechCommand: the event table binds the two as one range, and
// an id placed between them would also reach OnSpeech.
const int kSpeechSourceCommand = 14106;
// The Book menu's Launch (F5) and Preview Section (Alt+/), and Show Documents in Browser.
const int kLaunchCommand = 1273;
const int kPreviewSectionCommand = 1559;
const int kShowInBrowserCommand = 1232;

// Looked up afresh for each command, since the user can switch projects between two events. Null
// comes back without a manager, without an open project, and when the current project is of
// another class.
qbProject* CurrentProject()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
}

// The configuration a command builds with. A project that has none (written by another program of
// the file format, or by an older one) gets what a new project starts with, so that the command
// does what was asked rather than end without a word.
qbBuildConfiguration* ConfigurationToBuild(qbProject& project)
{
    // A configuration that is already current is returned at once, with no message and no change
    // to the project.
    if (qbBuildConfiguration* configuration = project.GetCurrentConfiguration())
        return configuration;
    qbBuildConfigurations& configurations = project.GetProjectData().m_configurations;
    if (project.EnsureInitialConfigurations()) {
        // The new configurations are now part of the project's data, so the project is marked as
        // having something to save.
        project.SetModified(true);
        qbBuildHost::Get().LogMessage(
            wxString::Format(_("The project had no build configuration: it was given the configuration "
                               "\"%s\", as a new project is."),
                             configurations.GetItem(0)->GetName()),
            true);
    } else if (configurations.GetCount() > 0) {
        // The project has configurations but none is current. The first is made current, which is
        // also what lets the return below find it.
        project.SetCurrentConfigurationIndex(0);
        qbBuildHost::Get().LogMessage(
            wxString::Format(_("No build configuration was chosen: building with \"%s\"."),
                             configurations.GetItem(0)->GetName()),
            true);
    }
    // Still null when no configuration could be made or chosen, so callers test the result before
    // building.
    return project.GetCurrentConfiguration();
}

// Turns menu commands into calls on the builder and the launcher. It keeps no state: a handler
// fetches the current project, and the document where it needs one, at the moment of the event,
// and makes a short-lived qbBookBuilder or qbBookLauncher for the one call. The update handlers
// decide when commands are enabled, but the command handlers repeat the null tests themselves.
class qbBookBuildModule : public tsModule
{
public:
    qbBookBuildModule() = default;

    // Nothing is set up or torn down here, because InstallBookBuild and RemoveBookBuild handle the
    // generators and the output service.
    bool OnInit() override { return true; }
    void OnExit() override {}

private:
    // Passes neither an export format nor an output path, so the configuration decides which
    // formats are made and where they go.
    void OnCompile(wxCommandEvent&)
    {
        qbProject* project = CurrentProject();
        qbBuildConfiguration* configuration = project ? ConfigurationToBuild(*project) : nullptr;
        if (configuration)
            qbBookBuilder(*project).Compile(wxArrayInt(), configuration, nullptr, wxString(), false, nullptr,
                                            nullptr);
    }

    // Like Compile, this can give a project its first configuration. The check runs standalone, so
    // the message lists are emptied first and shown afterwards.
    void OnCheck(wxCommandEvent&)
    {
        qbProject* project = CurrentProject();
        qbBuildConfiguration* configuration = project ? ConfigurationToBuild(*project) : nullptr;
        if (configuration)
            qbBookBuilder(*project).CheckEbook(configuration, true);
    }

    // Needs no build configuration, so unlike Compile it leaves the project's configurations
    // alone. The parent window is null when there is no application object.
    void OnExportImages(wxCommandEvent&)
    {
        if (qbProject* project = CurrentProject())
            RunExportImagesCommand(*project, wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    }

    // Serves both speech commands and tells them apart by the event's id: the source command sets
    // the flag that shows the markup, the other passes 0. Neither has an update handler, so the
    // tests here are what keep it quiet without a project or a suitable document.
    void OnSpeech(wxCommandEvent& event)
    {
        qbProject* project = CurrentProject();
        tsProjectManager* manager = tsProjectManager::Get();
        auto* section = manager ? wxDynamicCast(manager->GetCurrentDocument(), qbRichTextScrap) : nullptr;
        // The section is tested before ConfigurationToBuild is called, because that call may add a
        // configuration to the project; a command that cannot run should not leave such a change
        // behind.
        qbBuildConfiguration* configuration = project && section ? ConfigurationToBuild(*project) : nullptr;
        if (configuration)
            SpeakSection(*project, *section, configuration,
                         event.GetId() == kSpeechSourceCommand ? qbSPEAK_SHOW_SOURCE : 0);
    }

    // Uses the current configuration as it is and does nothing without one. Launching opens a book
    // rather than building to order, so no configuration is created here as Compile would do.
    void OnLaunch(wxCommandEvent&)
    {
        qbProject* project = CurrentProject();
        qbBuildConfiguration* configuration = project ? project->GetCurrentConfiguration() : nullptr;
        if (configuration)
            qbBookLauncher(*project).LaunchBook(MainWindow(), configuration);
    }

    void OnPreviewSection(wxCommandEvent&)
    {
        qbProject* project = CurrentProject();
        qbRichTextScrap* section = CurrentSection();
        qbBuildConfiguration* current = project ? project->GetCurrentConfiguration() : nullptr;
        // The project needs no test of its own: current is null whenever project is.
        if (!section || !current)
            return;
        // The project derives the preview's configuration from the current one, and the status
        // line names the result so the user can see which settings apply.
        qbBuildConfiguration* configuration = project->GetPreviewConfiguration(current);
        qbBuildHost::Get().ShowStatusText(wxString::Format(_("Using %s for preview"), configuration->GetName()));
        qbBookLauncher(*project).PreviewSection(*section, configuration, MainWindow());
    }

    void OnShowInBrowser(wxCommandEvent&)
    {
        qbProject* project = CurrentProject();
        tsProjectManager* manager = tsProjectManager::Get();
        if (!project || !manager)
            return;
        tsDocument* selected = manager->GetNavigatorSelection(2);
        // The launcher is made for the current project, so a selected document that belongs to
        // another project is ignored.
        if (selected && selected->GetProject() == project)
            qbBookLauncher(*project).ShowDocumentsInBrowser(selected, project->GetCurrentConfiguration(),
                                                            MainWindow());
    }

    // Asks for the same three things as OnPreviewSection, so the command is not offered where it
    // would do nothing. The project comes first in the chain because the last term dereferences
    // it.
    void OnUpdatePreviewSection(wxUpdateUIEvent& event)
    {
        event.Enable(CurrentProject() && CurrentSection() && CurrentProject()->GetCurrentConfiguration());
    }

    // Prefers the project manager's main frame, then the application's top window. Null remains
    // possible when neither exists.
    static wxWindow* MainWindow()
    {
        tsProjectManager* manager = tsProjectManager::Get();
        return manager && manager->GetMainFrame() ? manager->GetMainFrame() : (wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    }

    // The document being edited, when it is one a preview can show: a book section or a
    // fixed-layout page.
    static qbRichTextScrap* CurrentSection()
    {
        // The cast alone is not enough, since other rich text documents share the class: the
        // document must also be a book section or a fixed-layout page. OnSpeech does its own,
        // wider lookup and accepts any qbRichTextScrap.
        tsProjectManager* manager = tsProjectManager::Get();
        auto* document = manager ? wxDynamicCast(manager->GetCurrentDocument(), qbRichTextScrap) : nullptr;
        return document && (document->IsBookSection() || wxDynamicCast(document, qbFixedLayoutDocument)) ? document
                                                                                                   : nullptr;
    }

    // Asks only for a project, not for a configuration, because Compile and Check can supply a
    // missing one. Disabling them on that ground would keep ConfigurationToBuild from being
    // reached.
    void OnUpdateProject(wxUpdateUIEvent& event) { event.Enable(CurrentProject() != nullptr); }

    // The result is dropped, so whatever the user should learn of a failed export has to come from
    // RunExportCommand itself.
    void OnExport(wxCommandEvent& event) { RunExportCommand(event.GetId(), nullptr); }
    void OnUpdateExport(wxUpdateUIEvent& event) { event.Enable(CanRunExportCommand(event.GetId())); }

    wxDECLARE_CLASS(qbBookBuildModule);
    wxDECLARE_EVENT_TABLE();
};

// Defines the class information by which InstallBookBuild and RemoveBookBuild find the module
// again. It gives no creation by name, so the module is made with new.
wxIMPLEMENT_CLASS(qbBookBuildModule, tsModule);

// clang-format off
wxBEGIN_EVENT_TABLE(qbBookBuildModule, tsModule)
    EVT_MENU(kCompileCommand, qbBookBuildModule::OnCompile)
    EVT_UPDATE_UI(kCompileCommand, qbBookBuildModule::OnUpdateProject)
    EVT_MENU(kCheckCommand, qbBookBuildModule::OnCheck)
    EVT_UPDATE_UI(kCheckCommand, qbBookBuildModule::OnUpdateProject)
    EVT_MENU(kExportImagesCommand, qbBookBuildModule::OnExportImages)
    EVT_UPDATE_UI(kExportImagesCommand, qbBookBuildModule::OnUpdateProject)
    EVT_MENU_RANGE(kPreviewSpeechCommand, kSpeechSourceCommand, qbBookBuildModule::OnSpeech)
    EVT_MENU(kLaunchCommand, qbBookBuildModule::OnLaunch)
    EVT_UPDATE_UI(kLaunchCommand, qbBookBuildModule::OnUpdateProject)
    EVT_MENU(kPreviewSectionCommand, qbBookBuildModule::OnPreviewSection)
    EVT_UPDATE_UI(kPreviewSectionCommand, qbBookBuildModule::OnUpdatePreviewSection)
    EVT_MENU(kShowInBrowserCommand, qbBookBuildModule::OnShowInBrowser)
    EVT_UPDATE_UI(kShowInBrowserCommand, qbBookBuildModule::OnUpdateProject)
    EVT_MENU_RANGE(kFirstExportCommand, kLastExportCommand, qbBookBuildModule::OnExport)
    EVT_UPDATE_UI_RANGE(kFirstExportCommand, kLastExportCommand, qbBookBuildModule::OnUpdateExport)
wxEND_EVENT_TABLE()
// clang-format on

// A document's own HTML output (Copy as HTML, a document exported on its own) prepares its
// content as the build prepares a section, and takes the application's font-size mapping.
class BuildDocumentOutput : public qbDocumentOutputServices
{
public:
    // The buffer is changed in place, so the caller must hand over a working copy and not the
    // document's own content. Without a project it is left as it came.
    void PrepareBufferForHTML(qbProject* project, const qbBuildConfiguration& configuration,
                              wxRichTextBuffer& buffer, wxRichTextStyleSheet& styleSheet,
                              qbRichTextScrap* document) override
    {
        if (!project)
            return;
        // No build stands behind this call to supply a source map, so one is made on the spot with
        // a placeholder name.
        const qbSectionSourceMap source("(unknown)");
        qbBookBuilder(*project).PreprocessBuffer(source, configuration, buffer, &styleSheet,
                                                 document, "html");
    }
    // Differs from PrepareBufferForHTML only in passing the caller's format on, which
    // PreprocessBuffer uses to prepare for "odt", "txt" or the HTML family.
    void PrepareBufferForFormat(qbProject* project, const qbBuildConfiguration& configuration,
                                wxRichTextBuffer& buffer, wxRichTextStyleSheet& styleSheet,
                                qbRichTextScrap* document, const wxString& format) override
    {
        if (!project)
            return;
        const qbSectionSourceMap source("(unknown)");
        qbBookBuilder(*project).PreprocessBuffer(source, configuration, buffer, &styleSheet, document, format);
    }
    // A document outside a project of this kind has no Content folder to measure from, so its
    // section break is not suppressed.
    bool SuppressesSectionBreak(const qbBuildConfiguration& configuration, qbRichTextScrap* document,
                                wxRichTextParagraph* first, wxRichTextStyleSheet* styleSheet) override
    {
        auto* project = document ? wxDynamicCast(document->GetProject(), qbProject) : nullptr;
        if (!project)
            return false;
        // Sections straight below the Content folder lie at depth 1.
        int depth = 0;
        // Counts the document and its ancestors up to, but not including, the Content folder: a
        // chapter inside a part that lies in Content gets depth 2. For a document elsewhere in the
        // tree the walk ends at the root instead.
        for (tsDocument* level = document; level && level != project->GetContentFolder(); level = level->GetParent())
            ++depth;
        return SuppressSectionBreak(configuration, depth, first, styleSheet);
    }
    // Read from the settings on each call, so a changed mapping applies to the next output without
    // a new registration.
    wxString GetFontSizeMapping() override
    {
        return qbBuildHost::Get().GetAdvancedSettingString("Font size mapping");
    }
};

// Registered by address and not created with new, so it must not be deleted by whoever holds the
// pointer. Its static lifetime keeps that address valid between installing and removing.
BuildDocumentOutput g_documentOutput;

} // namespace

void InstallBookBuild()
{
    InstallEpubBookGenerator();
    InstallHTMLBookGenerators();
    InstallTextBookGenerator();
    InstallDTBookGenerator();
    InstallComicBookGenerator();
    InstallODTBookGenerator();
    InstallSpokenAudioGenerator();
    // The lookup keeps a repeated call from adding a second module, which would leave two handlers
    // for the same commands.
    if (!tsModule::FindModule(wxCLASSINFO(qbBookBuildModule)))
        tsModule::AddModule(new qbBookBuildModule);
    qbDocumentOutputServices::Install(&g_documentOutput);
    InstallBookStyleReplacement();
}

// Undoes InstallBookBuild step by step. A generator, module or service added there needs its
// counterpart here, or it stays registered after the removal.
void RemoveBookBuild()
{
    RemoveEpubBookGenerator();
    RemoveHTMLBookGenerators();
    RemoveTextBookGenerator();
    RemoveDTBookGenerator();
    RemoveComicBookGenerator();
    RemoveODTBookGenerator();
    RemoveSpokenAudioGenerator();
    if (tsModule* module = tsModule::FindModule(wxCLASSINFO(qbBookBuildModule))) {
        // Taken off the module list before it is deleted, so the list does not keep a pointer to a
        // dead object. If no module is found, both steps are skipped.
        tsModule::RemoveModule(module);
        delete module;
    }
    // Clears the registered pointer, so documents no longer reach the build's preparation through
    // g_documentOutput.
    qbDocumentOutputServices::Install(nullptr);
    RemoveBookStyleReplacement();
}
