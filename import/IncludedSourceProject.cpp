/*
 * Wraps a qbSourceProject as the qbIncludedProject a build holds, so one owning pointer covers the
 * opened source.
 */
#include "import/IncludedSourceProject.h"

#include "import/qbSourceProject.h"

namespace {

class IncludedSourceProject : public qbIncludedProject
{
public:
    explicit IncludedSourceProject(const wxString& path) : m_source(nullptr, path) {}
    qbProject* GetProject() const override { return m_source.GetSource(); }

private:
    qbSourceProject m_source;
};

} // namespace

std::unique_ptr<qbIncludedProject> OpenIncludedSourceProject(const wxString& path)
{
    auto source = std::make_unique<IncludedSourceProject>(path);
    // A failed open shows here as a null project.
    if (!source->GetProject())
        return nullptr;
    return source;
}
