#include "import/NewProjectFromImport.h"

#include "documents/qbTextSectionScrap.h"
#include "foundation/PathUtils.h"
#include "foundation/PictureHeaders.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectSQLStorage.h"
#include "framework/tsRootDocument.h"
#include "import/DocumentImport.h"
#include "import/HTMLHelpImport.h"
#include "import/ImportedSections.h"
#include "project/ProjectAppServices.h"
#include "project/cdCoverDesign.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbLinkResolutionContext.h"
#include "project/qbProject.h"
#include "richtextutils/StyleSheetMerging.h"
#include "richtextutils/tsRichTextDocument.h"
#include "richtextutils/wxStyleSheetDatabase.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <memory>
#include <set>

namespace {

// "3.0" and "3" give "3"; anything below 3 gives "2".
wxString EpubVersionOption(const wxString& version)
{
    long major = 0;
    version.BeforeFirst('.').ToLong(&major);
    return major >= 3 ? "3" : "2";
}

// The book sections at every depth below the folder.
void CollectSections(tsDocument* folder, tsDocumentList& sections)
{
    std::vector<tsDocument*> pending{folder};
    while (!pending.empty()) {
        tsDocument* document = pending.back();
        pending.pop_back();
        const tsDocumentList& children = document->GetChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back(*it);
        if (document != folder && wxDynamicCast(document, qbTextSectionScrap))
            sections.push_back(document);
    }
}

// The name a configuration's format gets in its book file name when building it would overwrite a
// source of that extension; empty when it would not.
wxString OverwrittenFormatName(const qbBuildConfiguration& configuration, const wxString& extension)
{
    const auto among = [&extension](std::initializer_list<const char*> extensions) {
        for (const char* each : extensions)
            if (extension == each)
                return true;
        return false;
    };
    if (configuration.GetGenerateEpub() && among({"epub", "mobi"}))
        return "Epub";
    if (configuration.GetGenerateKindle() && among({"epub", "mobi"}))
        return "Kindle";
    if (configuration.GetGenerateODT() && among({"odt", "docx"}))
        return "ODT";
    if (configuration.GetGenerateCHM() && among({"chm", "htb", "hhp"}))
        return "CHM";
    if (configuration.GetGenerateHTB() && among({"chm", "htb", "hhp"}))
        return "HTB";
    if (configuration.GetGenerateText() && among({"txt"}))
        return "Text";
    if (configuration.GetGenerateHTML() && among({"html", "htm"}))
        return "HTML";
    return wxString();
}

// The navigator shows the book's sections, and the first opens in its editor. The folders and
// sections were made before the project's item had its children: the item is made again with them.
void CollectDocumentIds(const tsDocument* document, std::set<int>& ids)
{
    if (!document)
        return;
    ids.insert(document->GetId());
    for (const tsDocument* child : document->GetChildren())
        CollectDocumentIds(child, ids);
}

// Each tree the reimport added, recorded at its place, so that an undo takes it out whole.
void AddNewDocumentStates(qbProject& project, tsDocument* document, const std::set<int>& before,
                          tsProjectCommand& step)
{
    for (tsDocument* child : document->GetChildren()) {
        if (before.count(child->GetId()) == 0) {
            tsDocument* next = child->GetNextSibling();
            step.AddState(new tsProjectCommandState(tsSTATE_ADD, &project, child, document,
                                                    next && before.count(next->GetId()) ? next : nullptr));
        } else {
            AddNewDocumentStates(project, child, before, step);
        }
    }
}

// The style sheets of the template file the settings name take the place of the project's, or with
// "merge" go into its default sheet, a style of the same name taking the file's definition. A file
// that does not load changes nothing.
void ApplyStyleSheetTemplate(qbQuobeProjectData& data, const qbImportSettings& import)
{
    const wxString& path = import.m_styleSheetTemplate;
    if (path.empty())
        return;
    if (!wxFileName::FileExists(path)) {
        wxLogWarning(_("Unable to load style sheet template %s."), path);
        return;
    }
    wxStyleSheetDatabase templates;
    if (!templates.LoadFile(path, nullptr) || templates.GetCount() == 0)
        return;
    wxStyleSheetDatabase& sheets = data.m_styleSheets;
    if (import.m_mergeStyleSheet) {
        if (sheets.GetCount() == 0)
            data.CreateDefaultStyleSheets();
        wxRichTextStyleSheet* target = sheets.FindSheet("Default Style Sheet");
        if (!target)
            target = sheets.GetSheet(0);
        MergeStyleSheets(templates.GetSheet(0), target, true, false, false);
        return;
    }
    sheets.Clear();
    for (size_t i = 0; i < templates.GetCount(); ++i)
        sheets.AddSheet(*templates.GetSheet(i));
    // Text scraps keep a sheet of their own.
    if (!sheets.FindSheet("Scraps Style Sheet")) {
        wxRichTextStyleSheet scraps;
        qbProject::CreateDefaultStyleSheet(&scraps, 12);
        scraps.SetName("Scraps Style Sheet");
        scraps.SetDescription(_("The style sheet used for text scraps."));
        sheets.AddSheet(scraps);
    }
}

// One configuration per initial format name, in order, each name once, in place of the default one
// the new project was made with; names that are no format or preset are passed over. False, and
// the project's configurations left alone, on a reimport or when no name makes one.
bool AddInitialConfigurations(qbProject& project, const qbNewProjectSettings& settings)
{
    if (settings.m_reimport)
        return false;
    qbQuobeProjectData& data = project.GetProjectData();
    qbBuildConfigurations made;
    for (const wxString& name : settings.m_initialFormats) {
        if (made.FindConfiguration(name))
            continue;
        qbBuildConfiguration configuration;
        if (!configuration.InitialiseForFormat(&data, &project, name, nullptr))
            continue;
        configuration.AssignNewIdentifier();
        made.AddConfiguration(configuration);
    }
    if (made.GetCount() == 0)
        return false;
    data.m_configurations.Assign(made);
    project.SetCurrentConfigurationIndex(0);
    return true;
}

void ShowNewContent(tsProjectManager& manager, qbProject& project)
{
    manager.UpdateProjects();
    if (tsDocument* root = project.GetProjectRoot())
        manager.RemoveFromNavigator(root);
    project.ShowInWorkspace();
    if (tsDocument* content = project.GetContentFolder())
        manager.ExpandNavigatorItem(content, 1);
    project.ShowBookDocument(true);
}

} // namespace

wxString NewProjectPath(const qbNewProjectSettings& settings)
{
    wxString name = wxFileName(settings.m_projectFileName).GetName();
    name = MakeSafeFilename(name, true, true);
    if (name.empty())
        name = "Book";
    return AppendPathComponent(settings.m_projectFolder, name + ".quobe");
}

bool FillProjectFromSettings(qbProject& project, qbNewProjectSettings& settings, wxProgressNotifier* notifier)
{
    qbQuobeProjectData& data = project.GetProjectData();
    qbImportedBook& book = settings.m_book;
    const bool fromBook = settings.m_contentSource == qbNewProjectSettings::UnpackedBook;
    project.EnsureRootFolders();
    data.m_importSettings = settings.m_data.m_importSettings;
    if (fromBook) {
        if (!settings.m_reimport)
            data.m_basicInfo = book.m_basicInfo;
        data.m_epubOptions.m_fixedLayout = book.m_epubOptions.m_fixedLayout;
    } else if ((settings.m_contentSource == qbNewProjectSettings::OneDocument ||
                settings.m_contentSource == qbNewProjectSettings::HelpProject) &&
               !settings.m_reimport) {
        data.m_basicInfo = settings.m_data.m_basicInfo;
    }
    // The document's heading numbering and caption sequences, as its reader rebuilt them.
    if (settings.m_contentSource == qbNewProjectSettings::OneDocument) {
        if (settings.m_data.m_outlineStyles.GetCount() > 0)
            CopyOutlineStyleList(data.m_outlineStyles, settings.m_data.m_outlineStyles);
        if (settings.m_data.m_sequenceDefinitions.GetCount() > 0)
            data.m_sequenceDefinitions = settings.m_data.m_sequenceDefinitions;
    }

    if (!settings.m_reimport)
        ApplyStyleSheetTemplate(data, settings.m_data.m_importSettings);

    // The configurations: one per initial format asked for, each set up for its kind of book, or
    // else the default one, which writes Epub of the book's version.
    qbBuildConfigurations& configurations = data.m_configurations;
    const bool perFormat = AddInitialConfigurations(project, settings);
    project.EnsureInitialConfigurations();
    for (int i = 0; i < configurations.GetCount() && !settings.m_reimport && !perFormat; ++i) {
        qbBuildConfiguration* configuration = configurations.GetItem(i);
        configuration->SetFormatEnabled("epub", true);
        configuration->SetString("Chapter heading paragraph style", "Heading 1");
        if (fromBook && !book.m_epubOptions.m_epubVersion.empty())
            configuration->SetString("Epub version", EpubVersionOption(book.m_epubOptions.m_epubVersion));
    }
    if (wxRichTextStyleSheet* sheet = data.m_styleSheets.GetCount() > 0 ? data.m_styleSheets.GetSheet(0) : nullptr)
        for (int i = 0; i < configurations.GetCount(); ++i)
            if (!data.m_styleSheets.FindSheet(configurations.GetItem(i)->GetString("Style sheet")))
                configurations.GetItem(i)->SetString("Style sheet", sheet->GetName());

    // The book's own cover image becomes the first cover design.
    wxString coverName;
    if (fromBook && settings.m_importExistingCoverImage && !settings.m_reimport &&
        !book.m_fileLocations.m_coverImageFilename.empty()) {
        const wxString path = book.m_fileLocations.MakeAbsolute(book.m_fileLocations.m_coverImageFilename);
        cdCoverDesigns& designs = data.m_coverDesigns;
        const wxString refusal = wxFileName::FileExists(path) ? PictureFileRefusal(path, wxBITMAP_TYPE_ANY) : wxString();
        if (!refusal.empty())
            wxLogWarning("%s", refusal);
        if (wxFileName::FileExists(path) && refusal.empty()) {
            cdCoverDesign design;
            if (!design.CreateFromImageFile(path, "Background")) {
                wxLogError(_("Sorry, could not load cover image %s."), path);
            } else {
                coverName = designs.GetCount() > 0 ? designs.GetItem(0)->GetName() : wxString(_("Imported Cover"));
                design.SetName(coverName);
                if (designs.GetCount() > 0)
                    designs.GetItem(0)->Copy(design);
                else
                    designs.AddDesign(design);
            }
        }
        for (int i = 0; i < configurations.GetCount() && !coverName.empty(); ++i)
            if (configurations.GetItem(i)->GetString("Cover design") != "(none)")
                configurations.GetItem(i)->SetString("Cover design", coverName);
    }
    // Without a cover of its own the book takes the user's default cover template, when there is one.
    const bool coverSource = fromBook || settings.m_contentSource == qbNewProjectSettings::OneDocument;
    cdCoverDesigns& designs = data.m_coverDesigns;
    const bool coverEmpty = designs.GetCount() == 0 || designs.GetItem(0)->GetObjectCount() == 0;
    if (coverSource && coverEmpty && !settings.m_reimport) {
        const wxString folder = qbProjectAppServices::Get().GetUserTemplatesFolder();
        const wxString path = folder.empty() ? wxString() : wxFileName(folder, "Default Cover.dtempl").GetFullPath();
        cdCoverDesign design;
        if (!path.empty() && wxFileName::FileExists(path) && design.LoadTemplate(path)) {
            design.SetName("Default Cover");
            if (designs.GetCount() > 0)
                designs.GetItem(0)->Copy(design);
            else
                designs.AddDesign(design);
            for (int i = 0; i < configurations.GetCount(); ++i)
                if (configurations.GetItem(i)->GetString("Cover design") != "(none)")
                    configurations.GetItem(i)->SetString("Cover design", "Default Cover");
        }
    }
    book.m_fileLocations.m_coverImageFilename.clear();

    if (fromBook) {
        qbLinkResolutionContext context;
        context.SetCollecting(true);
        if (book.m_epubOptions.m_fixedLayout)
            data.m_fixedLayoutSettings.m_fixedLayout = true;
        qbImportedNotes notes;
        // The book's sections are written to the project file in one transaction, synced once.
        tsProjectWriteRun writes(&project);
        ImportEbookContent(project, notifier, settings.m_data, book, &notes, context, project.GetContentFolder());
        FinishEbookImport(project, settings.m_data, book, &notes);
        tsDocumentList sections;
        CollectSections(project.GetContentFolder(), sections);
        ResolveImportedReferences(context, sections, notifier);
        writes.Finish();

        if (book.m_deleteWorkingFolder && wxDir::Exists(book.m_fileLocations.m_projectFolder))
            DeleteDirectoryTree(book.m_fileLocations.m_projectFolder);
    }
    if (settings.m_contentSource == qbNewProjectSettings::HelpProject) {
        qbLinkResolutionContext context;
        wxString messages;
        bool cancelled = false;
        const bool read = ImportHTMLHelpProject(project, settings.m_data.m_importSettings.m_file, context, notifier,
                                                messages, &cancelled);
        settings.m_reportText << messages;
        if (!read || cancelled)
            return false;
    }
    const bool fromDocument = settings.m_contentSource == qbNewProjectSettings::OneDocument;
    if (fromDocument) {
        tsProjectWriteRun writes(&project);
        tsDocumentList sections;
        wxArrayString headingStyles;
        CreateSectionsFromBuffer(settings.m_data, settings.m_pageBreaks, true,
                                 project.FindStyleSheet("Default Style Sheet"), project.GetContentFolder(), notifier,
                                 sections, headingStyles);
        writes.Finish();
        for (int i = 0; i < configurations.GetCount(); ++i) {
            qbBuildConfiguration* configuration = configurations.GetItem(i);
            if (configuration->GetGenerateEpub() || configuration->GetGenerateKindle() ||
                configuration->GetGenerateHTML() || configuration->GetGenerateCHM() || configuration->GetGenerateHTB())
                configuration->SetBool("Replace absolute widths", true);
        }
        settings.m_pageBreaks.clear();
    }

    // Building the new project must not overwrite the file it came from.
    const wxString source = fromBook ? book.m_path : fromDocument ? settings.m_data.m_importSettings.m_file : wxString();
    if (!source.empty() && wxFileName(source).GetName() == wxFileName(NewProjectPath(settings)).GetName()) {
        const wxString extension = wxFileName(source).GetExt().Lower();
        for (int i = 0; i < configurations.GetCount(); ++i) {
            qbBuildConfiguration* configuration = configurations.GetItem(i);
            const wxString format = OverwrittenFormatName(*configuration, extension);
            if (configuration->GetString("Book file name") == "%FILENAME%" && !format.empty())
                configuration->SetString("Book file name", "%FILENAME%_" + format);
        }
    }
    project.SetModified(true);
    return true;
}

qbProject* CreateProjectFromSettings(qbNewProjectSettings& settings, qbProject* existing, wxProgressNotifier* notifier)
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager || (existing && existing->IsReadOnly()))
        return nullptr;
    if (existing) {
        // With advanced undo the reimport is one step: the old sections go into snapshots that an
        // undo brings back, and the new documents are taken out again.
        std::unique_ptr<tsProjectCommand> step;
        if (qbProjectAppServices::Get().GetAdvancedSettingBool("Advanced undo", true) &&
            tsProjectCommand::IsRecordingFor(existing))
            step = std::make_unique<tsProjectCommand>(_("Reimport Project"), true);
        bool undoable = step != nullptr;
        tsProjectCommand::SuspendRecording();
        tsDocument* content = existing->GetContentFolder();
        const tsDocumentList children = content ? content->GetChildren() : tsDocumentList();
        for (tsDocument* child : children) {
            if (!wxDynamicCast(child, tsRichTextDocument))
                continue;
            if (undoable) {
                auto state = std::make_unique<tsProjectCommandState>(tsSTATE_DELETE, existing, child);
                if (state->Do()) {
                    step->AddState(state.release());
                    continue;
                }
                // A section whose snapshot cannot be written cannot come back: no step then.
                undoable = false;
            }
            manager->DeleteDocument(child);
        }
        // Without the step, what the history holds names documents that are gone.
        if (!undoable)
            if (wxCommandProcessor* history = existing->GetCommandProcessor())
                history->ClearCommands();
        std::set<int> before;
        CollectDocumentIds(existing->GetProjectRoot(), before);
        settings.m_reimport = true;
        FillProjectFromSettings(*existing, settings, notifier);
        if (undoable)
            AddNewDocumentStates(*existing, existing->GetProjectRoot(), before, *step);
        tsProjectCommand::ResumeRecording();
        if (undoable)
            tsProjectCommand::Submit(existing, step.release());
        existing->Save(tsSAVE_NO_PROMPT);
        ShowNewContent(*manager, *existing);
        return existing;
    }
    if (!manager->ReadConfigBool("General/ViewMultipleProjects", false) && !manager->CloseAllProjects())
        return nullptr;
    const wxString path = NewProjectPath(settings);
    if (wxFileName::FileExists(path) && !settings.m_quiet &&
        tsProjectManager::Prompt(wxString::Format(_("Overwrite file %s?"), path), _("New Project"), wxYES_NO,
                                 manager->GetMainFrame()) != wxYES)
        return nullptr;
    if (wxFileName::FileExists(path) && !wxRemoveFile(path)) {
        tsProjectManager::Prompt(_("Sorry, could not create this project, it may be in use."), _("New Project"),
                                 wxOK | wxICON_INFORMATION, manager->GetMainFrame());
        return nullptr;
    }
    auto* project = wxDynamicCast(manager->CreateNewProject(path, false), qbProject);
    if (!project) {
        tsProjectManager::Prompt(_("Sorry, could not create this project, it may be in use."), _("New Project"),
                                 wxOK | wxICON_INFORMATION, manager->GetMainFrame());
        return nullptr;
    }
    if (!FillProjectFromSettings(*project, settings, notifier)) {
        // A source refused while it was read leaves no half-made project behind.
        project->Close(true);
        if (wxFileName::FileExists(path))
            wxRemoveFile(path);
        return nullptr;
    }
    project->Save(tsSAVE_NO_PROMPT);
    ShowNewContent(*manager, *project);
    return project;
}
