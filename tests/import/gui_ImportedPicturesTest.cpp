/*
 * Writes a small picture to disk as PNG, imports it into a new project, then saves, closes and
 * reopens that project to see that the picture's bytes survived unchanged. The module, the
 * document types and the storage handler are registered before the project is created, because
 * creating, importing, saving and opening all come after them. The PNG bytes stay in memory from
 * the start and are the measure for what the reopened document holds.
 */
#include "ImportTestFiles.h"

#include "documents/TextDocumentTypes.h"
#include "framework/tsImageDocument.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectSQLStorage.h"
#include "framework/tsRootDocument.h"
#include "framework/tsThumbnailBundle.h"
#include "import/ImportDocuments.h"
#include "project/ProjectDocumentTypes.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <memory>

using namespace quobe::test;

// The program's own manager and kinds make the image documents here, as File > Import Document does.
TEST(ImportedPicturesTest, APictureBecomesAnImageDocumentThatTheProjectFileKeeps)
{
    // Stays null when a module is registered already, so the same pointer later tells whether this
    // test has one to remove.
    std::unique_ptr<qbModule> module;
    if (!tsModule::FindModule(wxCLASSINFO(qbModule))) {
        module = std::make_unique<qbModule>();
        tsModule::AddModule(module.get());
    }
    TempDir folder;
    {
        // The inner scope ends the manager's life before the module is removed and before the
        // folder is deleted.
        tsProjectManager manager;
        manager.SetBatchMode(true);
        RegisterProjectDocumentTypes(&manager);
        RegisterTextDocumentTypes(&manager);
        tsProject::AddStorageHandler(new tsProjectSQLStorageHandler(wxT("quobe")));

        wxImage image(40, 30);
        image.SetRGB(wxRect(0, 0, 40, 30), 10, 160, 90);
        wxMemoryOutputStream out;
        ASSERT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_PNG));
        std::string png(out.GetLength(), '\0');
        out.CopyTo(&png[0], png.size());
        WriteText(folder.File("meadow.png"), png);

        auto* project = wxDynamicCast(manager.CreateNewProject(folder.File("Book.quobe"), false), qbProject);
        ASSERT_NE(nullptr, project);
        project->EnsureRootFolders();
        wxArrayString paths;
        paths.Add(folder.File("meadow.png"));
        qbImportRun run;
        ASSERT_TRUE(ImportFilesIntoProject(*project, paths, nullptr, run));
        auto* picture = wxDynamicCast(run.lastDocument, tsImageDocument);
        ASSERT_NE(nullptr, picture);
        EXPECT_EQ(static_cast<tsDocument*>(project->GetProjectRoot()), picture->GetParent());
        EXPECT_EQ("meadow.png", picture->GetTitle());
        // A picture without a thumbnail is accepted; one that reports success must be valid.
        tsThumbnailBundle thumbnails;
        if (picture->LoadThumbnail(thumbnails)) {
            EXPECT_TRUE(thumbnails.IsOk());
        }

        ASSERT_TRUE(project->Save(0));
        const wxString path = project->GetFilename();
        project->Close(true);
        project = wxDynamicCast(manager.OpenProject(path, false, false), qbProject);
        ASSERT_NE(nullptr, project);
        tsImageDocument* again = nullptr;
        for (tsDocument* child : project->GetProjectRoot()->GetChildren())
            if (auto* found = wxDynamicCast(child, tsImageDocument))
                again = found;
        ASSERT_NE(nullptr, again);
        ASSERT_TRUE(again->LoadContent());
        // The sizes are asserted first, so memcmp cannot read past the stored block.
        ASSERT_EQ(png.size(), again->GetImageBlock().GetDataSize());
        EXPECT_EQ(0, memcmp(png.data(), again->GetImageBlock().GetData(), png.size()));
        EXPECT_EQ(wxSize(40, 30), again->GetImage().GetSize());
        project->Close(true);
        // The handler was added through a static function, so it is cleaned up explicitly.
        tsProjectStorageHandler::CleanUpHandlers();
    }
    if (module)
        tsModule::RemoveModule(module.get());
}
