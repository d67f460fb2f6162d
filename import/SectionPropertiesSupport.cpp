#include "import/SectionPropertiesSupport.h"

#include "documents/SectionPropertiesServices.h"
#include "import/IncludedSourceProject.h"

#include <wx/filename.h>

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
};

SectionPropertiesSupport g_support;

} // namespace

void InstallSectionPropertiesSupport()
{
    qbSectionPropertiesServices::Install(&g_support);
}

void RemoveSectionPropertiesSupport()
{
    qbSectionPropertiesServices::Install(nullptr);
}
