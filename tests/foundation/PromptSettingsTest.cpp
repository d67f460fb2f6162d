/*
 * Tests the storing of yes-or-no prompt answers in a configuration file. Each test gets a
 * wxFileConfig on a settings file in a TempDir, but m_prompts starts without a configuration and
 * stores nothing until SetConfig is called. Answers go under a path, "General" until SetPath
 * changes it, and a separate list of names decides what SetAllPrompts writes.
 */
#include "foundation/PromptSettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>

#include <memory>

namespace {

class PromptSettingsTest : public testing::Test
{
protected:
    PromptSettingsTest()
        : m_config(std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, m_dir.File("settings.ini"),
                                                  wxEmptyString, wxCONFIG_USE_LOCAL_FILE))
    {
    }
    // The order of these members matters: m_dir must exist before m_config takes its path from it,
    // and m_prompts goes first on destruction, while the configuration it was given is still
    // alive.
    quobe::test::TempDir m_dir;
    std::unique_ptr<wxFileConfig> m_config;
    PromptSettings m_prompts;
};

TEST_F(PromptSettingsTest, WithoutConfigurationEveryPromptShowsAndNothingIsStored)
{
    m_prompts.SetPrompt("VerbositySuggestion", false);
    m_prompts.AddName("VerbositySuggestion");
    m_prompts.SetAllPrompts(false);
    EXPECT_TRUE(m_prompts.ShouldPrompt("VerbositySuggestion"));
    EXPECT_FALSE(m_config->HasEntry("General/VerbositySuggestion"));
}

TEST_F(PromptSettingsTest, AnswersAreStoredUnderTheGeneralGroup)
{
    m_prompts.SetConfig(m_config.get());
    EXPECT_TRUE(m_prompts.ShouldPrompt("SyncFolderWarning")); // never answered
    m_prompts.SetPrompt("SyncFolderWarning", false);
    EXPECT_FALSE(m_prompts.ShouldPrompt("SyncFolderWarning"));
    // Starts as the opposite of the expected value, so a Read that left it alone would be noticed.
    bool stored = true;
    ASSERT_TRUE(m_config->Read("General/SyncFolderWarning", &stored));
    EXPECT_FALSE(stored);
    m_prompts.SetPrompt("SyncFolderWarning", true);
    EXPECT_TRUE(m_prompts.ShouldPrompt("SyncFolderWarning"));
}

TEST_F(PromptSettingsTest, AskingOrAnsweringDoesNotRegisterTheName)
{
    m_prompts.SetConfig(m_config.get());
    m_prompts.ShouldPrompt("A");
    m_prompts.SetPrompt("B", false);
    EXPECT_TRUE(m_prompts.GetNames().empty());
}

TEST_F(PromptSettingsTest, SetAllPromptsWritesEveryRegisteredNameOnly)
{
    m_prompts.SetConfig(m_config.get());
    m_prompts.AddName("First");
    m_prompts.AddName("Second");
    m_prompts.AddName("First");
    m_prompts.SetPrompt("Unregistered", false);
    m_prompts.SetPrompt("First", false);
    // Overwrites the false just given for "First" and creates an entry for "Second", which had no
    // answer; "Unregistered" keeps its false because AddName was never called for it.
    m_prompts.SetAllPrompts(true);
    EXPECT_TRUE(m_prompts.ShouldPrompt("First"));
    EXPECT_TRUE(m_prompts.ShouldPrompt("Second"));
    EXPECT_TRUE(m_config->HasEntry("General/Second"));
    EXPECT_FALSE(m_prompts.ShouldPrompt("Unregistered"));
}

TEST_F(PromptSettingsTest, FindNameIsExactAndCaseSensitive)
{
    m_prompts.AddName("First");
    m_prompts.AddName("Second");
    // The index follows the order of the AddName calls, counted from 0.
    EXPECT_EQ(m_prompts.FindName("Second"), 1);
    EXPECT_EQ(m_prompts.FindName("second"), -1);
    EXPECT_EQ(m_prompts.FindName("Sec"), -1);
}

TEST_F(PromptSettingsTest, AnotherPathMovesTheKeys)
{
    m_prompts.SetConfig(m_config.get());
    m_prompts.SetPath("Prompts");
    m_prompts.SetPrompt("DeleteDocument", false);
    EXPECT_TRUE(m_config->HasEntry("Prompts/DeleteDocument"));
    EXPECT_FALSE(m_config->HasEntry("General/DeleteDocument"));
}

} // namespace
