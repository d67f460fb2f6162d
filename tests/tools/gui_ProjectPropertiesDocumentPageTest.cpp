// The Document page of the project properties: there only for a current document with properties
// of its own, naming it, with its help topic; a remembered Document page is not chosen in a dialog
// without one; without an editor showing the document its buttons are off and nothing acts.
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/qbBuildConfiguration.h"
#include "support/ModalDriver.h"
#include "tools/PropertiesPageTestSupport.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbProjectPropertiesDocumentPage.h"

#include <wx/bookctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using quobe::test::ClickLater;
using quobe::test::ModalDriver;
using Page = qbProjectPropertiesDocumentPage;

// Each test opens the real properties dialog modally on an in-memory project, while a driver step
// inside the modal loop inspects it and presses Cancel. The document override on the project
// manager decides which document counts as current, so a test sets it before it calls Open. The
// remembered page belongs to the dialog class and outlives every single dialog, so it is set to -1
// both before and after each test.
class DocumentPageTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        // The services are a member of the fixture and are installed by address, so TearDown has
        // to put null back before the fixture goes.
        qbProjectAppServices::Install(&m_services);
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetBatchMode(true);
        m_project.EnsureRootFolders();
        m_chapter = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Chapter One");
        m_project.GetProjectData().m_configurations.Clear();
        m_project.GetProjectData().m_configurations.AddConfiguration(qbBuildConfiguration("Epub", "one"));
        m_project.SetCurrentConfigurationIndex(0);
        qbProjectPropertiesDialog::SetRememberedPage(-1);
    }
    void TearDown() override
    {
        // The override is cleared while the manager still exists; the next line destroys it.
        m_manager->SetDocumentOverride(nullptr);
        m_manager.reset();
        qbProjectAppServices::Install(nullptr);
        qbProjectPropertiesDialog::SetRememberedPage(-1);
    }

    // Opens the properties on the named page (none: the remembered one), runs the look and cancels.
    void Open(const wxString& page, const std::function<void(qbProjectPropertiesDialog&)>& look)
    {
        // The driver has to be set up first, because ShowPropertiesDialog does not return until
        // the dialog has ended. A step answers false while its dialog is not up yet and true once
        // it has done its work.
        ModalDriver driver({[&] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            if (!dialog || !dialog->IsModal())
                return false;
            look(*dialog);
            ClickLater(dialog, wxID_CANCEL);
            return true;
        }});
        EXPECT_FALSE(m_project.ShowPropertiesDialog(nullptr, m_project.GetCurrentConfiguration(), page, wxString()));
        // Without this check a dialog that never opened would pass unnoticed, since none of the
        // expectations in look would have run.
        EXPECT_TRUE(driver.Finished());
    }

    quobe::test::PropertiesDialogServices m_services;
    std::unique_ptr<tsProjectManager> m_manager;
    qbTextSectionScrap* m_chapter = nullptr;
};

TEST_F(DocumentPageTest, ThePageIsThereOnlyForADocumentWithPropertiesOfItsOwn)
{
    struct Case
    {
        const char* what;
        std::function<tsDocument*()> current;
        bool shown;
    };
    const Case cases[] = {
        {"a book section", [&] { return m_chapter; }, true},
        {"a folder", [&]() -> tsDocument* { return m_project.GetContentFolder(); }, false},
        {"no document", []() -> tsDocument* { return nullptr; }, false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        m_manager->SetDocumentOverride(item.current());
        Open("Document", [&](qbProjectPropertiesDialog& dialog) {
            Page* page = dialog.GetDocumentPage();
            const int index = dialog.FindPageByTitle("Document");
            if (!item.shown) {
                EXPECT_EQ(nullptr, page);
                EXPECT_EQ(-1, index);
                // This return, like a failing ASSERT below, leaves only the lambda, so Open still
                // presses Cancel and the dialog does not stay up.
                return;
            }
            ASSERT_NE(nullptr, page);
            EXPECT_EQ("Chapter One", page->GetDocumentName());
            EXPECT_EQ(static_cast<int>(dialog.GetBookCtrl()->GetPageCount()) - 1, index) << "the last page";
            EXPECT_EQ(page, dialog.GetBookCtrl()->GetCurrentPage());
            EXPECT_EQ(1150, dialog.GetSelectedPageHelpTopic());
        });
    }
}

TEST_F(DocumentPageTest, ARememberedDocumentPageIsNotChosenInADialogWithoutOne)
{
    m_manager->SetDocumentOverride(m_chapter);
    int documentIndex = -1;
    Open("Document", [&](qbProjectPropertiesDialog& dialog) { documentIndex = dialog.FindPageByTitle("Document"); });
    ASSERT_GE(documentIndex, 0);
    EXPECT_EQ(documentIndex, qbProjectPropertiesDialog::GetRememberedPage()) << "Cancel remembers the page too";

    // With no page named, the dialog falls back on the index remembered from the run before.
    Open(wxString(), [&](qbProjectPropertiesDialog& dialog) {
        EXPECT_EQ(documentIndex, dialog.GetBookCtrl()->GetSelection());
    });
    // The Document page was the last one, so its index now lies past the end: had it been 5 of the
    // pages 0 to 5, only 0 to 4 would remain. The dialog has to settle on page 0 instead.
    m_manager->SetDocumentOverride(nullptr);
    Open(wxString(), [&](qbProjectPropertiesDialog& dialog) {
        EXPECT_EQ(nullptr, dialog.GetDocumentPage());
        EXPECT_EQ(0, dialog.GetBookCtrl()->GetSelection());
    });
}

TEST_F(DocumentPageTest, WithoutAnEditorShowingTheDocumentNothingActs)
{
    m_manager->SetDocumentOverride(m_chapter);
    Open("Document", [&](qbProjectPropertiesDialog& dialog) {
        Page* page = dialog.GetDocumentPage();
        ASSERT_NE(nullptr, page);
        // The enabled states come from update events, which wxWidgets otherwise sends in idle
        // time; this sends them now, to the child windows too.
        page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (int id : {Page::ID_EDIT_DOCUMENT_PROPERTIES, Page::ID_LOAD_XML, Page::ID_SAVE_XML}) {
            wxWindow* button = page->FindWindow(id);
            ASSERT_NE(nullptr, button) << id;
            EXPECT_FALSE(button->IsEnabled()) << id;
        }
        EXPECT_EQ(nullptr, Page::GetCurrentEditor());
        // Called directly, since disabled buttons cannot set these off.
        EXPECT_FALSE(page->SaveXmlTo("/nonexistent/chapter.xml"));
        EXPECT_FALSE(page->LoadXmlFrom("/nonexistent/chapter.xml"));
    });
}

} // namespace
