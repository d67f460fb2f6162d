/*
 * Checks that launching a program by relative name runs the one in the current folder, even when
 * the search path offers another of the same name, and that a missing or empty name fails.
 */
#include "framework/tsProjectManager.h"

#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <memory>
#include <string>
#include <vector>

using namespace quobe::test;

namespace {

// A program that leaves a marker file behind when it runs.
void WriteProbe(const wxString& path, const wxString& marker)
{
    const std::string text = "#!/bin/sh\ntouch '" + std::string(marker.utf8_str()) + "'\n";
    WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
    // Without the execute permission the script could not be started.
    wxFileName(path).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
}

TEST(LaunchDocument, ARelativeProgramRunsFromItsFolderNotFromTheSearchPath)
{
    TempDir dir;
    ASSERT_TRUE(wxFileName::Mkdir(dir.File(wxT("bin"))));
    const wxString localMarker = dir.File(wxT("ran-local"));
    const wxString searchPathMarker = dir.File(wxT("ran-from-path"));
    WriteProbe(dir.File(wxT("probe")), localMarker);
    WriteProbe(dir.File(wxT("bin/probe")), searchPathMarker);

    wxString oldPath;
    wxGetEnv(wxT("PATH"), &oldPath);
    const wxString oldFolder = wxGetCwd();
    // Put in front, so a lookup through PATH would find the other probe first and leave its
    // marker.
    wxSetEnv(wxT("PATH"), dir.File(wxT("bin")) + wxT(":") + oldPath);
    wxSetWorkingDirectory(dir.Path());

    auto manager = std::make_unique<tsProjectManager>();
    manager->SetBatchMode(true);
    const bool launched = manager->LaunchDocument(wxT("probe"), nullptr);
    // The program runs in its own process, so its marker can appear after the launch has returned.
    const bool ran = launched && WaitFor([&] { return wxFileName::FileExists(localMarker); });

    // Folder and PATH belong to the whole process and are put back before the results are checked.
    wxSetWorkingDirectory(oldFolder);
    wxSetEnv(wxT("PATH"), oldPath);
    EXPECT_TRUE(launched);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(wxFileName::FileExists(searchPathMarker));

    wxLogNull quiet;
    EXPECT_FALSE(manager->LaunchDocument(dir.File(wxT("missing")), nullptr));
    EXPECT_FALSE(manager->LaunchDocument(wxString(), nullptr));
}

} // namespace
