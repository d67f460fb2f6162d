#pragma once

// What the tests of the project properties pages share: the services that show the real dialog,
// and the project read back from what it writes, as a reopened project would be.

#include "project/InMemoryProject.h"
#include "project/ProjectAppServices.h"
#include "tools/qbProjectPropertiesDialog.h"

#include "support/ModalDriver.h"

#include <wx/bookctrl.h>
#include <wx/mstream.h>

#include <functional>
#include <memory>
#include <vector>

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

// The properties dialog once no dialog it opened is modal any more.
inline qbProjectPropertiesDialog* PropertiesAlone()
{
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    if (!dialog || !dialog->IsModal())
        return nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* other = wxDynamicCast(window, wxDialog);
        if (other && other != dialog && other->IsModal())
            return nullptr;
    }
    return dialog;
}

// The properties opened on the page of that title: the first step is given the page, the steps
// after it see to the dialogs it opens, and the last presses the properties dialog's button.
template <typename Page>
bool OpenPropertiesPage(qbProject& project, const wxString& title, const std::function<void(Page&)>& look,
                        std::vector<ModalDriver::Step> then, int button,
                        qbBuildConfiguration* configuration = nullptr)
{
    std::vector<ModalDriver::Step> steps{[look, title] {
        qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
        if (!dialog || !dialog->IsModal())
            return false;
        auto* page = dynamic_cast<Page*>(dialog->GetBookCtrl()->GetCurrentPage());
        EXPECT_NE(nullptr, page) << "the dialog opens on the page " << title;
        if (page) {
            dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
            look(*page);
        }
        return true;
    }};
    steps.insert(steps.end(), then.begin(), then.end());
    steps.push_back([button] {
        qbProjectPropertiesDialog* dialog = PropertiesAlone();
        if (!dialog)
            return false;
        ClickLater(dialog, button);
        return true;
    });
    ModalDriver driver(steps);
    const bool result = project.ShowPropertiesDialog(nullptr, configuration, title, wxEmptyString);
    EXPECT_TRUE(driver.Finished());
    return result;
}

} // namespace quobe::test
