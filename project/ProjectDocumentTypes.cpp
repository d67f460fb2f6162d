/*
 * Registers the project type and its document kinds with the project manager. The kKinds table
 * drives the work: each row names a type, where it belongs and, for some, a built-in maker; the
 * other rows depend on factories installed through SetDocumentTemplateFactory.
 * RegisterProjectDocumentTypes builds the project template once, and kinds without a factory at
 * that time are left out. RegisterMissingDocumentTypes can be called after more factories are
 * installed to add what was left out. The factory map is shared by the whole process and has no
 * locking.
 */
#include "project/ProjectDocumentTypes.h"

#include "framework/tsFolderDocument.h"
#include "framework/tsImageDocument.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"
#include "framework/tsShortcutDocument.h"
#include "framework/tsThumbnailFolderTemplate.h"
#include "framework/tsThumbnailFolderView.h"
#include "project/qbProject.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <map>

namespace {

// Serves both as the name by which the manager finds the project template and as the type of the
// project's own row in kKinds.
const wxChar kProjectType[] = wxT("quobe-project");

// The map is created on first use, so a factory can be installed even from another source's static
// initialisation without depending on its order.
std::map<wxString, qbDocumentTemplateFactory>& Factories()
{
    static std::map<wxString, qbDocumentTemplateFactory> factories;
    return factories;
}

// The type text here and in the makers below must equal the one in the kKinds row. IsRegistered
// searches by the row's text, so a mismatch would add the template again on each registration.
tsDocumentTemplate* MakeRootTemplate()
{
    return new tsThumbnailFolderTemplate(wxCLASSINFO(tsRootDocument), wxCLASSINFO(tsRootView), _("Root node"),
                                         wxT("root-document"), wxString(), 0);
}

tsDocumentTemplate* MakeDataTemplate()
{
    // The null view class means that a data document has no view of its own.
    return new tsDocumentTemplate(wxCLASSINFO(tsDataDocument), nullptr, wxT("Data document"),
                                  wxT("data-document"), wxString(), false);
}

tsDocumentTemplate* MakeShortcutTemplate()
{
    return new tsShortcutTemplate(wxCLASSINFO(tsShortcutDocument), wxCLASSINFO(tsShortcutView),
                                  wxT("Shortcut document"), wxT("shortcut-document"), wxT("sct"));
}

tsDocumentTemplate* MakeProjectRootTemplate()
{
    // Shares the tsRootView class with the global root template; only the document class and the
    // type differ.
    return new tsThumbnailFolderTemplate(wxCLASSINFO(tsProjectRootNode), wxCLASSINFO(tsRootView),
                                         wxT("Project Root node"), wxT("project-root-document"), wxString(),
                                         0);
}

tsDocumentTemplate* MakeFolderTemplate()
{
    return new tsThumbnailFolderTemplate(wxCLASSINFO(tsThumbnailFolderDocument),
                                         wxCLASSINFO(tsThumbnailFolderView), wxT("Folder document"),
                                         wxT("thumbnail-folder-document"), wxString(), 1);
}

// Its view comes with the image editing commands; until then an image document has none.
tsDocumentTemplate* MakeImageTemplate()
{
    return new tsImageTemplate(wxCLASSINFO(tsImageDocument), nullptr, _("Image document"), wxT("image-document"),
                               wxT("dim"));
}

// Where each kind is registered, in the order of registration.
enum class Place
{
    // Goes to the manager's global template, shared by all project types.
    AllProjectTypes,
    // The project type itself. Both registration loops skip it, because
    // RegisterProjectDocumentTypes creates that template directly.
    ProjectType,
    // Goes to the project template made here, so other project types do not get it.
    OwnProjectType
};

struct Kind
{
    const wxChar* typeName;
    Place place;
    // Kinds of this library and the framework; the others come from installed factories.
    qbDocumentTemplateFactory builtIn;
    // Handed to SetUniqueTabs on the finished template, so the table's value replaces whatever an
    // installed factory has set.
    bool uniqueTabs;
};

// Rows are handled from top to bottom, so their order is the order in which templates are added. A
// null maker means that the kind appears only when a factory is installed under exactly that type
// name.
const Kind kKinds[] = {
    {wxT("root-document"), Place::AllProjectTypes, MakeRootTemplate, false},
    {wxT("desktop-document"), Place::AllProjectTypes, nullptr, true},
    {kProjectType, Place::ProjectType, nullptr, false},
    {wxT("text-section-document"), Place::OwnProjectType, nullptr, true},
    {wxT("fixed-layout-section-document"), Place::OwnProjectType, nullptr, true},
    {wxT("storyboard-section-document"), Place::OwnProjectType, nullptr, true},
    {wxT("data-document"), Place::OwnProjectType, MakeDataTemplate, true},
    {wxT("url-document"), Place::OwnProjectType, nullptr, false},
    {wxT("text-document"), Place::OwnProjectType, nullptr, true},
    {wxT("image-document"), Place::OwnProjectType, MakeImageTemplate, false},
    {wxT("shortcut-document"), Place::OwnProjectType, MakeShortcutTemplate, true},
    {wxT("project-root-document"), Place::OwnProjectType, MakeProjectRootTemplate, false},
    {wxT("thumbnail-folder-document"), Place::OwnProjectType, MakeFolderTemplate, false},
    {wxT("font-document"), Place::OwnProjectType, nullptr, true},
    {wxT("media-document"), Place::OwnProjectType, nullptr, true},
    {wxT("codeeditor-document"), Place::OwnProjectType, nullptr, true},
    {wxT("lexicon-document"), Place::OwnProjectType, nullptr, true},
};

// A built-in maker wins, so a factory installed under the name of such a row is not called.
// Returns null when there is no factory or the factory yields nothing; otherwise the caller gets a
// new template to hand over.
tsDocumentTemplate* MakeTemplate(const Kind& kind)
{
    qbDocumentTemplateFactory factory =
        kind.builtIn ? kind.builtIn : GetDocumentTemplateFactory(kind.typeName);
    tsDocumentTemplate* made = factory ? factory() : nullptr;
    if (made)
        made->SetUniqueTabs(kind.uniqueTabs);
    return made;
}

// Looks in the place the row names, so a global kind is searched for in the manager's global
// template and not in the project's. Without a global template the kind counts as not registered.
bool IsRegistered(tsProjectManager* manager, tsProjectTemplate* project, const Kind& kind)
{
    if (kind.place == Place::AllProjectTypes)
        return manager->GetGlobalProjectTemplate() &&
               manager->GetGlobalProjectTemplate()->FindDocumentTemplateByType(kind.typeName);
    return project->FindDocumentTemplateByType(kind.typeName) != nullptr;
}

void AddKind(tsProjectManager* manager, tsProjectTemplate* project, const Kind& kind)
{
    tsDocumentTemplate* made = MakeTemplate(kind);
    // A kind whose classes do not exist yet is left out.
    if (!made)
        return;
    // Must choose the same place as IsRegistered does, otherwise a later check would miss the
    // template and add a second one.
    if (kind.place == Place::AllProjectTypes)
        manager->AddGlobalDocumentTemplate(made);
    else
        project->AddDocumentTemplate(made);
}

// Older project files name their folders by these kinds.
void AddLegacyFolderKinds(tsProjectTemplate* project)
{
    // Each kind is looked up first, so one that is already present is not added twice.
    if (!project->FindDocumentTemplateByType(wxT("html-folder-document"))) {
        auto* folder = new tsDocumentTemplate(wxCLASSINFO(tsFolderDocument), nullptr, wxT("HTML folder"),
                                              wxT("html-folder-document"), wxT("folder"), false);
        folder->SetUniqueTabs(false);
        project->AddDocumentTemplate(folder);
    }
    if (!project->FindDocumentTemplateByType(wxT("text-folder-document"))) {
        auto* textFolder =
            new tsDocumentTemplate(wxCLASSINFO(tsTextFolderDocument), nullptr, wxT("Text folder"),
                                   wxT("text-folder-document"), wxT("fol"), false);
        textFolder->SetUniqueTabs(false);
        project->AddDocumentTemplate(textFolder);
    }
}

} // namespace

// Installs or replaces the maker for a type; a null factory removes the entry. This alone adds no
// template to a manager: the entry takes effect when one of the registration functions next runs.
void SetDocumentTemplateFactory(const wxString& typeName, qbDocumentTemplateFactory factory)
{
    if (factory)
        Factories()[typeName] = factory;
    else
        Factories().erase(typeName);
}

qbDocumentTemplateFactory GetDocumentTemplateFactory(const wxString& typeName)
{
    // Uses find instead of the index operator, which would insert an empty entry for every unknown
    // type asked about.
    const auto found = Factories().find(typeName);
    return found == Factories().end() ? nullptr : found->second;
}

bool RegisterProjectDocumentTypes(tsProjectManager* manager)
{
    if (!manager)
        return false;
    // An existing project type counts as success, and nothing is added to it. Kinds whose
    // factories came later need RegisterMissingDocumentTypes.
    if (manager->FindProjectTemplateByName(kProjectType))
        return true;

    auto* project = new tsProjectTemplate(wxCLASSINFO(qbProject), wxT("Quobe Project"), kProjectType,
                                          wxT("quobe"), tsProjectTemplate::Visible, nullptr);
    for (const Kind& kind : kKinds) {
        if (kind.place == Place::ProjectType)
            continue;
        // The check matters most for the global kinds, which the manager may already hold from
        // another project type.
        if (!IsRegistered(manager, project, kind))
            AddKind(manager, project, kind);
    }
    AddLegacyFolderKinds(project);
    // The template goes to the manager only after its kinds are in place, so the manager never
    // holds a half-filled one from here.
    manager->AddProjectTemplate(project);
    return true;
}

// Returns false when there is no manager or the project type was never registered. For example,
// "text-document" is left out while it has no factory; once one is installed, this call adds it.
// Repeating the call is harmless, since kinds already present are passed over.
bool RegisterMissingDocumentTypes(tsProjectManager* manager)
{
    tsProjectTemplate* project = manager ? manager->FindProjectTemplateByName(kProjectType) : nullptr;
    if (!project)
        return false;
    for (const Kind& kind : kKinds) {
        if (kind.place != Place::ProjectType && !IsRegistered(manager, project, kind))
            AddKind(manager, project, kind);
    }
    return true;
}
