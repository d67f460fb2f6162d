/*
 * Gives the launching tests a project in a temporary folder and takes over two process-wide hooks,
 * the build host and the message function. While a fixture exists, requests from the launch code
 * end up in the vectors of LaunchHost and in g_boxes, where a test compares them. Both hooks are
 * set in the fixture's constructor and cleared in its destructor.
 */
#pragma once

// What the launching tests put in place of the application: a host that records what was offered
// to the viewers and opened in the browser, and a small project with a configuration.

#include "BuildTestSupport.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "project/InMemoryProject.h"
#include "project/qbBuildConfiguration.h"
#include "support/TestSupport.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <vector>

namespace quobe::test {

// The application's part: what was offered to the viewers and opened in the browser.
class LaunchHost : public RecordingHost
{
public:
    bool OpenFilesWith(wxWindow*, const wxArrayString& paths, const wxArrayString& labels) override
    {
        // Keeps the last offer only, while m_viewed and m_browsed grow with each call that is
        // recorded.
        m_paths = paths;
        m_labels = labels;
        return true;
    }
    bool RunFileTypeViewer(const wxString& fileType, const wxString& title, const wxString& path,
                           bool& found) override
    {
        // One viewer exists here, "Fake" for "HTML files". Other requests report not found and
        // leave no record, so a test can follow what the caller does next.
        found = fileType == "HTML files" && title == "Fake";
        if (found)
            m_viewed.push_back(fileType + "/" + title + ": " + path);
        return found;
    }
    bool OpenHtmlFile(const wxString& path, wxWindow*) override
    {
        m_browsed.push_back(path);
        return true;
    }
    wxString GetAdvancedSettingString(const wxString& name) const override
    {
        return name == "HTML preview command" ? m_previewCommand : wxString();
    }

    wxArrayString m_paths;
    wxArrayString m_labels;
    std::vector<wxString> m_viewed;
    std::vector<wxString> m_browsed;
    wxString m_previewCommand;
};

// Global because RecordBox is installed as a plain function pointer and has no fixture to write
// to. The constructor empties it, or messages of an earlier test would be counted.
inline std::vector<wxString> g_boxes;

inline int RecordBox(const wxString& message, const wxString& caption, long, wxWindow*)
{
    g_boxes.push_back(caption + ": " + message);
    return wxOK;
}

class BookLauncherTest : public InMemoryProjectTest
{
public:
    BookLauncherTest() : m_configuration("Book", "")
    {
        m_project.EnsureRootFolders();
        m_project.SetFilename(m_folder + "/Tales.quobe");
        m_project.GetProjectData().m_basicInfo.SetTitle("Tales");
        m_configuration.SetAllFormatsEnabled(false);
        qbBuildHost::Set(&m_host);
        tsProjectManager::SetMessageFunction(&RecordBox);
        g_boxes.clear();
    }
    ~BookLauncherTest() override
    {
        // The hooks are cleared before the members are destroyed, so the host pointer does not
        // outlive m_host.
        tsProjectManager::SetMessageFunction(nullptr);
        qbBuildHost::Set(nullptr);
    }

    qbTextSectionScrap* Store(const wxString& title, const wxString& text)
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        buffer.AddParagraph(text);
        // Recalculates the text positions after the paragraph is added, before the section takes
        // its content from the buffer.
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
        return section;
    }

    static void Touch(const wxString& path)
    {
        // Creates missing parent folders too. The temporary wxFFile below closes at the end of its
        // statement, so the one-byte file is complete on return.
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFFile(path, "wb").Write(wxString("x"));
    }

    wxString Book(const wxString& extension) { return m_project.GetBookFilePath(&m_configuration, extension); }

    // Must stay above m_folder: members are initialised in declaration order, and m_folder asks
    // this one for its path.
    quobe::test::TempDir m_tempFolder;
    const wxString m_folder = m_tempFolder.Path();
    qbBuildConfiguration m_configuration;
    LaunchHost m_host;
};

} // namespace quobe::test
