/*
 * Provides two services through one object without data members, which the install and remove
 * functions register and clear. Opening a project gives back a pointer that also owns the opened
 * copy. A preview builds a single document as an epub at a fixed temporary path, then shows the
 * first HTML page the generator has recorded, in the default browser or a configured program.
 */
#include "import/SectionPropertiesSupport.h"

#include "documents/SectionPropertiesServices.h"
#include "build/ebEpubGenerator.h"
#include "build/qbBookBuilder.h"
#include "build/qbBookGeneration.h"
#include "build/qbHTMLPageContext.h"
#include "foundation/AppFolders.h"
#include "import/IncludedSourceProject.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace {

class SectionPropertiesSupport : public qbSectionPropertiesServices
{
public:
    std::shared_ptr<qbProject> OpenProjectReadOnly(const wxString& path) override
    {
        if (!wxFileName::FileExists(path))
            return nullptr;
        std::shared_ptr<qbIncludedProject> opened = OpenIncludedSourceProject(path);
        qbProject* project = opened ? opened->GetProject() : nullptr;
        if (!project)
            return nullptr;
        // The handle keeps the copy open for as long as the project is used.
        return std::shared_ptr<qbProject>(opened, project);
    }

    bool PreviewDocument(qbProject& project, tsDocument* document, qbBuildConfiguration* configuration,
                         wxWindow* parent) override
    {
        if (!document || !configuration)
            return false;
        wxBusyCursor busy;
        ebEpubGenerator generator(project.GetProjectData().m_basicInfo, ebFileLocations(),
                                  project.GetProjectData().m_epubOptions);
        qbHTMLPageContext pageContext;
        pageContext.TakeDecorations(*configuration);
        // One fixed place: each preview replaces the last, so previews never pile up.
        wxString bookPath = GetTemporaryFolder() + wxFileName::GetPathSeparator() + "QuobeSectionPreview.epub";
        wxString summary;
        wxString sourceFolder;
        wxString buildFolder;
        // The same generator is filled by the build and queried after it, so the page shown comes
        // from its file list, not from the epub at bookPath.
        if (!qbBookBuilder(project).GenerateEbook(wxArrayInt(), generator, configuration, pageContext, nullptr,
                                                  bookPath, summary, parent, qbBUILD_GIVEN_PATH, nullptr,
                                                  sourceFolder, buildFolder, false, "HTML", document, "html"))
            return false;
        const ebFileLocations& locations = generator.GetFileLocations();
        // The first entry with an HTML extension that exists on disk wins; "Page.XHTML" matches, a
        // style sheet is passed over, and without a match the preview answers false.
        for (size_t i = 0; i < locations.m_htmlFiles.GetCount(); ++i) {
            const wxString page = locations.m_htmlFiles[i].GetFullPath(locations);
            const wxString extension = wxFileName(page).GetExt().Lower();
            if ((extension == "html" || extension == "xhtml" || extension == "htm") && wxFileName::FileExists(page))
                return ShowPage(page);
        }
        return false;
    }

private:
    static bool ShowPage(const wxString& page)
    {
        const wxString command = qbBuildHost::Get().GetAdvancedSettingString("HTML preview command");
        wxLogNull quiet;
        // An unset command, "(default)" and anything starting with "viewer:" all lead to the
        // default browser, which needs a file URL instead of a path.
        if (command.empty() || command == "(default)" || command.StartsWith("viewer:"))
            return wxLaunchDefaultBrowser(wxFileName::FileNameToURL(wxFileName(page)));
        // The command and the page as separate arguments: no shell reads either.
        const wxCharBuffer program = command.utf8_str();
        // Both buffers are named because the argument array holds bare pointers into them until
        // wxExecute returns.
        const wxCharBuffer file = page.utf8_str();
        const char* arguments[] = {program.data(), file.data(), nullptr};
        // True means only that the program started; its later exit is not watched.
        return wxExecute(const_cast<char**>(arguments), wxEXEC_ASYNC) > 0;
    }
};

SectionPropertiesSupport g_support;

} // namespace

void InstallSectionPropertiesSupport()
{
    qbSectionPropertiesServices::Install(&g_support);
}

// Only the registration is cleared; the object itself lives as long as the program.
void RemoveSectionPropertiesSupport()
{
    qbSectionPropertiesServices::Install(nullptr);
}
