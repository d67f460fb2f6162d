#pragma once

// What the tests of the project properties pages share: the services that show the real dialog,
// and the project read back from what it writes, as a reopened project would be.

#include "project/InMemoryProject.h"
#include "project/ProjectAppServices.h"
#include "tools/qbProjectPropertiesDialog.h"

#include <wx/mstream.h>

#include <memory>

namespace quobe::test {

class PropertiesDialogServices : public qbProjectAppServices
{
public:
    bool ShowProjectPropertiesDialog(qbProjectPropertiesEdit& edit) override
    {
        return qbShowProjectPropertiesDialog(edit);
    }
};

inline std::unique_ptr<qbProject> ReopenedProject(qbProject& project, tsProjectTemplate& projectTemplate)
{
    wxMemoryOutputStream out;
    EXPECT_TRUE(project.WriteProperties(out));
    wxMemoryInputStream in(out.GetOutputStreamBuffer()->GetBufferStart(),
                           out.GetOutputStreamBuffer()->GetBufferSize());
    auto reopened = std::make_unique<qbProject>();
    StartInMemory(*reopened, projectTemplate);
    EXPECT_TRUE(reopened->ReadProperties(in));
    return reopened;
}

} // namespace quobe::test
