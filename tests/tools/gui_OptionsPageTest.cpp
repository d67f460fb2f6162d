// The Options page of the project properties: its options reach the project only through OK, and are
// saved with it; the drawing object options go through their own dialog into the working copy; a
// read-only project shows the page without letting it change the project's options.
#include "documents/qbRichTextScrap.h"
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "tools/PropertiesPageTestSupport.h"
#include "tools/ebOptionsPage.h"
#include "tools/qbDrawingObjectOptionsDialog.h"
#include "tools/qbProjectPropertiesDialog.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

using quobe::test::ClickLater;

template <typename T> T* Control(wxWindow& page, int id)
{
    T* control = wxDynamicCast(page.FindWindow(id), T);
    EXPECT_NE(nullptr, control) << id;
    return control;
}

// What the stand-in writer does in the drawing options' dialog.
struct DrawingAnswer
{
    int button = wxID_OK;
    bool update = false;
    bool shown = false;
    bool readOnly = false;
};
DrawingAnswer g_drawing;

// The question whether to save the project again after its compression changed.
int AnswerNo(const wxString&, const wxString&, long, wxWindow*)
{
    return wxNO;
}

int AnswerDrawingOptions(wxDialog& shown)
{
    auto& dialog = static_cast<qbDrawingObjectOptionsDialog&>(shown);
    g_drawing.shown = true;
    g_drawing.readOnly = dialog.m_readOnly;
    dialog.TransferDataToWindow();
    dialog.GetQualityCtrl()->ChangeValue("55");
    dialog.GetImageTypeCtrl()->SetSelection(2);
    dialog.m_updateProject = g_drawing.update;
    dialog.TransferDataFromWindow();
    dialog.m_updateProject = g_drawing.update;
    return g_drawing.button;
}

class OptionsPageTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        qbProjectAppServices::Install(&m_services);
        tsProjectManager::SetMessageFunction(&AnswerNo);
        ebOptionsPage::SetDrawingOptionsRunner(AnswerDrawingOptions);
        g_drawing = DrawingAnswer();
        Data().m_configurations.Clear();
        Data().m_configurations.AddConfiguration(qbBuildConfiguration("Epub", "one"));
        m_project.SetCurrentConfigurationIndex(0);
    }
    void TearDown() override
    {
        ebOptionsPage::SetDrawingOptionsRunner(nullptr);
        tsProjectManager::SetMessageFunction(nullptr);
        qbProjectAppServices::Install(nullptr);
    }

    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }

    bool Open(int button, const std::function<void(ebOptionsPage&)>& look)
    {
        quobe::test::ModalDriver driver({[&] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            if (!dialog || !dialog->IsModal())
                return false;
            auto* page = wxDynamicCast(dialog->GetBookCtrl()->GetCurrentPage(), ebOptionsPage);
            EXPECT_NE(nullptr, page);
            if (page)
                look(*page);
            ClickLater(dialog, button);
            return true;
        }});
        const bool result = m_project.ShowPropertiesDialog(nullptr, m_project.GetCurrentConfiguration(),
                                                           "Options", wxEmptyString);
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    quobe::test::PropertiesDialogServices m_services;
};

TEST_F(OptionsPageTest, EveryOptionReachesTheProjectAndItsSavedFileThroughOKOnly)
{
    Data().m_epubOptions.m_takeTitleFromFirstLine = true;
    Data().m_compressProject = false;
    const auto edit = [](ebOptionsPage& page) {
        EXPECT_EQ("0.20", Control<wxTextCtrl>(page, ebOptionsPage::ID_MM_SCALE)->GetValue());
        Control<wxCheckBox>(page, ebOptionsPage::ID_TAKE_TITLE)->SetValue(false);
        Control<wxCheckBox>(page, ebOptionsPage::ID_RESOLVE_CLASHING_STYLES)->SetValue(false);
        Control<wxTextCtrl>(page, ebOptionsPage::ID_MM_SCALE)->ChangeValue("0.25");
        Control<wxTextCtrl>(page, ebOptionsPage::ID_POINT_SCALE)->ChangeValue("10.50");
        Control<wxCheckBox>(page, ebOptionsPage::ID_USE_CUSTOM_PPI)->SetValue(true);
        Control<wxTextCtrl>(page, ebOptionsPage::ID_CUSTOM_PPI)->ChangeValue("120");
        Control<wxTextCtrl>(page, ebOptionsPage::ID_HTML_EXTENSION)->ChangeValue("html");
        Control<wxTextCtrl>(page, ebOptionsPage::ID_EXCLUDED_DOCUMENTS)->ChangeValue("draft|notes*");
        Control<wxCheckBox>(page, ebOptionsPage::ID_COMPRESS)->SetValue(true);
        wxChoice* encoding = Control<wxChoice>(page, ebOptionsPage::ID_IMPORT_ENCODING);
        ASSERT_GT(encoding->GetCount(), 1u);
        encoding->SetSelection(1);
    };
    const qbQuobeProjectData before = Data();
    const wxString encodingBefore = Data().m_epubOptions.m_importEncoding;
    EXPECT_FALSE(Open(wxID_CANCEL, edit));
    EXPECT_TRUE(Data() == before) << "Cancel changes nothing";

    EXPECT_TRUE(Open(wxID_OK, edit));
    const auto check = [&encodingBefore](qbQuobeProjectData& data) {
        EXPECT_FALSE(data.m_epubOptions.m_takeTitleFromFirstLine);
        EXPECT_FALSE(data.m_resolveClashingStylesOnImport);
        EXPECT_DOUBLE_EQ(0.25, data.m_epubOptions.m_emMMScaleFactor);
        EXPECT_DOUBLE_EQ(10.5, data.m_epubOptions.m_emPointScaleFactor);
        EXPECT_TRUE(data.m_epubOptions.m_useCustomPPI);
        EXPECT_EQ(120, data.m_epubOptions.m_customPPI);
        EXPECT_EQ("html", data.m_epubOptions.m_htmlFileExtension);
        EXPECT_EQ("draft|notes*", data.m_spellCheckIgnoreDocuments);
        EXPECT_TRUE(data.m_compressProject);
        EXPECT_NE(encodingBefore, data.m_epubOptions.m_importEncoding);
    };
    check(Data());
    auto reopened = quobe::test::ReopenedProject(m_project, *m_template);
    check(reopened->GetProjectData());
}

TEST_F(OptionsPageTest, DrawingOptionsGoIntoTheWorkingCopyAndReachTheProjectWithOK)
{
    EXPECT_FALSE(Open(wxID_CANCEL, [](ebOptionsPage& page) {
        wxCommandEvent click(wxEVT_BUTTON, ebOptionsPage::ID_DRAWING_OPTIONS);
        page.GetEventHandler()->ProcessEvent(click);
        EXPECT_TRUE(g_drawing.shown);
        EXPECT_EQ(55, qbProjectPropertiesDialog::GetCurrentDialog()
                          ->GetProjectData()
                          .m_drawingObjectSettings.m_quality);
    }));
    EXPECT_EQ(80, Data().m_drawingObjectSettings.m_quality) << "the properties dialog was cancelled";

    g_drawing = DrawingAnswer();
    g_drawing.button = wxID_CANCEL;
    Open(wxID_OK, [](ebOptionsPage& page) {
        wxCommandEvent click(wxEVT_BUTTON, ebOptionsPage::ID_DRAWING_OPTIONS);
        page.GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(80, Data().m_drawingObjectSettings.m_quality);

    g_drawing = DrawingAnswer();
    EXPECT_TRUE(Open(wxID_OK, [](ebOptionsPage& page) {
        wxCommandEvent click(wxEVT_BUTTON, ebOptionsPage::ID_DRAWING_OPTIONS);
        page.GetEventHandler()->ProcessEvent(click);
    }));
    EXPECT_EQ(55, Data().m_drawingObjectSettings.m_quality);
    EXPECT_EQ(wxBITMAP_TYPE_JPEG, Data().m_drawingObjectSettings.m_imageType);
    auto reopened = quobe::test::ReopenedProject(m_project, *m_template);
    EXPECT_EQ(55, reopened->GetProjectData().m_drawingObjectSettings.m_quality);
}

TEST_F(OptionsPageTest, UpdatingTheProjectGivesItsOwnOptionsBackAndLeavesNoDocumentLoaded)
{
    m_project.EnsureRootFolders();
    auto* loaded = Add<qbRichTextScrap>(m_project.GetContentFolder(), "Loaded");
    auto* unloaded = Add<qbRichTextScrap>(m_project.GetContentFolder(), "Unloaded");
    for (qbRichTextScrap* document : {loaded, unloaded}) {
        document->SetLoaded(true);
        wxRichTextBuffer buffer;
        buffer.AddParagraph(document->GetTitle() + " text");
        document->StoreFromBuffer(buffer);
        document->SetModified(false);
    }
    ASSERT_TRUE(unloaded->UnloadContent());
    wxImageFieldProperties options;
    options.m_createBitmapsFromSVG = true;
    const wxImageFieldProperties kept = Data().m_drawingObjectSettings;
    UpdateProjectDrawingObjects(m_project, options);
    EXPECT_TRUE(Data().m_drawingObjectSettings == kept);
    // A project held in memory has nowhere to save to or load from, so only what needs no storage is
    // checked here: a document that was not loaded is not left loaded.
    EXPECT_FALSE(unloaded->IsLoaded());
}

TEST_F(OptionsPageTest, AReadOnlyProjectShowsTheOptionsDisabledButTheDrawingOptionsOpen)
{
    m_project.SetReadOnly(true);
    Open(wxID_OK, [](ebOptionsPage& page) {
        page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (const int id :
             {ebOptionsPage::ID_IMPORT_ENCODING, ebOptionsPage::ID_TAKE_TITLE, ebOptionsPage::ID_MM_SCALE,
              ebOptionsPage::ID_POINT_SCALE, ebOptionsPage::ID_USE_CUSTOM_PPI, ebOptionsPage::ID_CUSTOM_PPI,
              ebOptionsPage::ID_HTML_EXTENSION, ebOptionsPage::ID_COMPRESS})
            EXPECT_FALSE(page.FindWindow(id)->IsEnabled()) << id;
        for (const int id : {ebOptionsPage::ID_RESOLVE_CLASHING_STYLES, ebOptionsPage::ID_EXCLUDED_DOCUMENTS,
                             ebOptionsPage::ID_DRAWING_OPTIONS})
            EXPECT_TRUE(page.FindWindow(id)->IsEnabled()) << id;
        wxCommandEvent click(wxEVT_BUTTON, ebOptionsPage::ID_DRAWING_OPTIONS);
        page.GetEventHandler()->ProcessEvent(click);
        EXPECT_TRUE(g_drawing.readOnly);
    });
    m_project.SetReadOnly(false);
}

} // namespace
