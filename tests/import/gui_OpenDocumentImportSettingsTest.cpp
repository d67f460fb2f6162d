// An OpenDocument text imported as the program's import settings ask: they are read through the
// project manager, which needs a display.

#include "DocumentImportFixture.h"
#include "ImportTestFiles.h"
#include "ProducerRun.h"

#include "documents/qbTextSectionScrap.h"
#include "foundation/PathUtils.h"
#include "framework/tsProjectManager.h"
#include "import/DocumentImport.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/sstream.h>

#include <memory>
#include <string>

using namespace quobe::test;

namespace {

using OpenDocumentImportSettingsTest = DocumentImportFixture;

// The tab conversion: an OpenDocument tab stays a tab, or becomes that many no-break spaces.
TEST_F(OpenDocumentImportSettingsTest, TabsFollowTheImportSettings)
{
    // Making the .odt depends on soffice, so a machine without it reports a skip, not a failure.
    if (FindFileInPath("soffice").empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    // The flat XML form can be written as plain text. Its single paragraph holds one text:tab
    // between two words, so the tab is the only thing the settings can change.
    WriteText(In("tabbed.fodt"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
              "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
              "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.3\" "
              "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:body><office:text>"
              "<text:p>Name<text:tab/>Place</text:p></office:text></office:body></office:document>");
    std::string said;
    ASSERT_TRUE(ConvertTo("tabbed", "odt", said)) << said;
    // Filled only when no manager exists yet, and then it keeps the new one alive until the test
    // ends. An existing manager is used but not owned.
    std::unique_ptr<tsProjectManager> own;
    if (!tsProjectManager::Get())
        own = std::make_unique<tsProjectManager>();
    tsProjectManager* manager = tsProjectManager::Get();
    wxConfigBase* previous = manager->GetConfig();
    // A missing key must act like 0 and keep the tab, while 3 turns the one tab into three U+00A0
    // characters.
    const struct
    {
        const char* settings;
        const wchar_t* text;
    } cases[] = {{"", L"Name\tPlace"},
                 {"[Misc]\nQuickConvertTabsToSpaces=0\n", L"Name\tPlace"},
                 {"[Misc]\nQuickConvertTabsToSpaces=3\n", L"Name\u00a0\u00a0\u00a0Place"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.settings);
        // The config is parsed from memory and lives for one pass of the loop, so the manager may
        // point to it only within that pass.
        wxStringInputStream seeded(test.settings);
        wxFileConfig settings(seeded);
        manager->SetConfig(&settings, false);
        qbTextSectionScrap* section =
            ImportWordDocument(In("tabbed.odt"), m_content, m_data, nullptr, nullptr, false, m_messages);
        // Restored before the assertion, because a failing ASSERT_NE returns at once and would
        // leave the manager pointing at the destroyed local config.
        manager->SetConfig(previous, false);
        ASSERT_NE(nullptr, section) << m_messages;
        wxRichTextBuffer buffer;
        section->LoadIntoBuffer(buffer, nullptr);
        // Trim cuts whitespace at the right end only, such as a closing line break, so the tab or
        // spaces between the words are still compared exactly.
        EXPECT_EQ(wxString(test.text), buffer.GetText().Trim());
    }
}

} // namespace
