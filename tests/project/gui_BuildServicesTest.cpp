/*
 * Checks services used around a build: the test for a usable configuration, the clearing of the
 * resources folder, and the defaults given to generated rich text. The first two run on
 * ManagedProjectTest, whose manager records messages instead of showing them. The project starts
 * outside that manager, so a test that needs it to be found must add it first.
 */
#include "InMemoryProject.h"

#include "framework/ProjectTestSupport.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "project/ProjectBuildServices.h"
#include "project/qbProject.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/settings.h>

#include <memory>

namespace {

using quobe::test::NoteDocument;

// Takes the place of the message box: it keeps the text, caption and style and answers wxOK at
// once, so no test waits for a user. RequireConfiguration gets no manager passed to it, yet its
// messages arrive here.
class MessageManager : public tsProjectManager
{
public:
    int ShowMessage(const wxString& message, const wxString& caption, long style, wxWindow*, int,
                    int) override
    {
        m_messages.push_back(message);
        m_caption = caption;
        m_style = style;
        return wxOK;
    }
    std::vector<wxString> m_messages;
    wxString m_caption;
    long m_style = 0;
};

class ManagedProjectTest : public ::testing::Test
{
protected:
    ManagedProjectTest() : m_template(quobe::test::MakeBooksTemplate())
    {
        quobe::test::StartInMemory(m_project, *m_template);
    }
    // The project is taken out of the manager before the members go. These are destroyed in
    // reverse order, the project first and the template last, so the template outlives the project
    // started from it.
    ~ManagedProjectTest() override { m_manager.RemoveProject(&m_project); }

    std::unique_ptr<tsProjectTemplate> m_template;
    MessageManager m_manager;
    qbProject m_project;
};

TEST_F(ManagedProjectTest, BuildsNeedAProjectWithACurrentConfiguration)
{
    EXPECT_FALSE(RequireConfiguration());
    ASSERT_EQ(1u, m_manager.m_messages.size());
    EXPECT_EQ("Please select a project first.", m_manager.m_messages[0]);
    EXPECT_TRUE(m_manager.m_style & wxICON_INFORMATION);

    m_manager.AddProject(&m_project);
    EXPECT_FALSE(RequireConfiguration());
    ASSERT_EQ(2u, m_manager.m_messages.size());
    EXPECT_EQ("Please create and select a configuration first.", m_manager.m_messages[1]);

    m_project.GetProjectData().m_configurations.AddConfiguration(qbBuildConfiguration("Default", ""));
    m_project.SetCurrentConfigurationIndex(0);
    EXPECT_TRUE(RequireConfiguration());
    // An index of -1 means no current configuration, so the one that exists is not enough and a
    // third message appears.
    m_project.SetCurrentConfigurationIndex(-1);
    EXPECT_FALSE(RequireConfiguration());
    EXPECT_EQ(3u, m_manager.m_messages.size());
}

TEST_F(ManagedProjectTest, DeletingResourcesEmptiesOnlyTheResourcesFolder)
{
    m_manager.AddProject(&m_project);
    EXPECT_TRUE(m_project.DeleteResources());
    ASSERT_TRUE(m_project.EnsureResourcesFolder(true));
    ASSERT_TRUE(m_project.EnsureRootFolders());
    // The resources folder is listed twice to give it two documents; the third goes to the content
    // folder and shows that deletion stops at the resources.
    for (tsDocument* parent :
         {m_project.GetResourcesFolder(), m_project.GetResourcesFolder(), m_project.GetContentFolder()}) {
        auto* document = new NoteDocument("Item");
        document->SetProject(&m_project);
        document->SetId(m_project.TakeNextId());
        parent->AddChild(document, nullptr);
    }
    EXPECT_TRUE(m_project.HasResources());
    EXPECT_TRUE(m_project.DeleteResources());
    EXPECT_FALSE(m_project.HasResources());
    EXPECT_NE(nullptr, m_project.GetResourcesFolder());
    EXPECT_TRUE(m_project.HasContent());
}

TEST(GeneratedTextTest, GeneratedBuffersTakeTheNormalStylesFaceAndTheSheet)
{
    auto sheetWith = [](bool withNormal, const wxString& face, bool withFontSize) {
        auto sheet = std::make_unique<wxRichTextStyleSheet>();
        if (withNormal) {
            auto* normal = new wxRichTextParagraphStyleDefinition("Normal");
            if (!face.empty())
                normal->GetStyle().SetFontFaceName(face);
            if (withFontSize)
                normal->GetStyle().SetFontSize(13);
            normal->GetStyle().SetLeftIndent(100);
            sheet->AddParagraphStyle(normal);
        }
        return sheet;
    };
    const wxString normalFace = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
    struct Case
    {
        const char* name;
        bool withSheet;
        bool withNormal;
        const char* face;
        bool withFontSize;
        wxString expectedFace;
    };
    // The system's interface face is used unless Normal sets some font attribute. In the last case
    // a size alone counts as one, and the missing face then becomes Times New Roman.
    const Case cases[] = {
        {"no sheet", false, false, "", false, normalFace},
        {"sheet without Normal", true, false, "", false, normalFace},
        {"Normal without font", true, true, "", false, normalFace},
        {"Normal with a face", true, true, "Gentium", false, "Gentium"},
        {"Normal with only a size", true, true, "", true, "Times New Roman"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<wxRichTextStyleSheet> sheet = sheetWith(c.withNormal, c.face, c.withFontSize);
        wxRichTextBuffer buffer;
        EXPECT_TRUE(SetGeneratedTextDefaults(nullptr, buffer, c.withSheet ? sheet.get() : nullptr));
        const wxRichTextAttr& attr = buffer.GetDefaultStyle();
        EXPECT_EQ(c.expectedFace, attr.GetFontFaceName());
        EXPECT_EQ(*wxBLACK, attr.GetTextColour());
        // Normal has a left indent of 100 where it exists, so zero here shows that its indent is
        // not carried over with its face.
        EXPECT_EQ(0, attr.GetLeftIndent());
        EXPECT_EQ(0, attr.GetParagraphSpacingAfter());
        EXPECT_EQ(c.withSheet ? sheet.get() : nullptr, buffer.GetStyleSheet());
        buffer.SetStyleSheet(nullptr);
    }
}

} // namespace
