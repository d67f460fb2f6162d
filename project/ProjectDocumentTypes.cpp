#include "project/ProjectDocumentTypes.h"

#include "framework/tsFolderDocument.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"
#include "framework/tsThumbnailFolderTemplate.h"
#include "framework/tsThumbnailFolderView.h"
#include "project/qbProject.h"

bool RegisterProjectDocumentTypes(tsProjectManager* manager)
{
    if (!manager)
        return false;
    if (manager->FindProjectTemplateByName(wxT("quobe-project")))
        return true;

    manager->AddGlobalDocumentTemplate(new tsThumbnailFolderTemplate(wxCLASSINFO(tsRootDocument),
                                                                     wxCLASSINFO(tsRootView), _("Root node"),
                                                                     wxT("root-document"), wxString(), 0));

    auto* project = new tsProjectTemplate(wxCLASSINFO(qbProject), wxT("Quobe Project"), wxT("quobe-project"),
                                          wxT("quobe"), tsProjectTemplate::Visible, nullptr);

    auto* data = new tsDocumentTemplate(wxCLASSINFO(tsDataDocument), nullptr, wxT("Data document"),
                                        wxT("data-document"), wxString(), false);
    project->AddDocumentTemplate(data);
    project->AddDocumentTemplate(
        new tsThumbnailFolderTemplate(wxCLASSINFO(tsProjectRootNode), wxCLASSINFO(tsRootView),
                                      wxT("Project Root node"), wxT("project-root-document"), wxString(), 0));
    project->AddDocumentTemplate(new tsThumbnailFolderTemplate(
        wxCLASSINFO(tsThumbnailFolderDocument), wxCLASSINFO(tsThumbnailFolderView), wxT("Folder document"),
        wxT("thumbnail-folder-document"), wxString(), 1));
    // Older project files name their folders by these kinds.
    auto* folder = new tsDocumentTemplate(wxCLASSINFO(tsFolderDocument), nullptr, wxT("HTML folder"),
                                          wxT("html-folder-document"), wxT("folder"), false);
    folder->SetUniqueTabs(false);
    project->AddDocumentTemplate(folder);
    auto* textFolder = new tsDocumentTemplate(wxCLASSINFO(tsTextFolderDocument), nullptr, wxT("Text folder"),
                                              wxT("text-folder-document"), wxT("fol"), false);
    textFolder->SetUniqueTabs(false);
    project->AddDocumentTemplate(textFolder);

    manager->AddProjectTemplate(project);
    return true;
}
