// The choices of the options that name things of the project and the application follow what the
// project holds; the chosen values stay as they were.
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/tlProperties.h"
#include "richtextutils/wxStyleSheetDatabase.h"
#include "ui/wxStringTable.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextstyles.h>

#include <vector>

namespace {

// Copies the choices into a vector so that a test can compare them with a literal list. A missing
// option gives a single telling entry, which shows up in the failure text instead of crashing on a
// null pointer.
std::vector<wxString> Choices(const qbBuildConfiguration& configuration, const char* option)
{
    tlProperty* found = configuration.FindOption(option);
    if (!found)
        return {"no such option"};
    return std::vector<wxString>(found->GetChoices().begin(), found->GetChoices().end());
}

// Builds a sheet whose styles have names and no formatting, as only the names matter for the
// choices. The sheet takes ownership of the definitions created here.
wxRichTextStyleSheet Sheet(const wxString& name, std::vector<const char*> paragraphs,
                           std::vector<const char*> characters)
{
    wxRichTextStyleSheet sheet;
    sheet.SetName(name);
    for (const char* style : paragraphs)
        sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition(style));
    for (const char* style : characters)
        sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition(style));
    return sheet;
}

class ConfigurationChoicesTest : public testing::Test
{
protected:
    // The first test registers tables that are local to it, so the static setting must not keep
    // their address for the tests that follow.
    ~ConfigurationChoicesTest() override { qbProject::SetGlobalStringTables(nullptr); }

    qbQuobeProjectData data;
    qbBuildConfiguration configuration;
};

TEST_F(ConfigurationChoicesTest, ChoicesFollowTheProjectAndTheApplication)
{
    // The styles are deliberately out of alphabetical order. The style choices come out sorted
    // (Aside, Body, Heading), while the sheets themselves keep the order in which they were added.
    data.m_styleSheets.AddSheet(Sheet("Novel", {"Body", "Aside", "Heading"}, {"Strong", "Em"}));
    data.m_styleSheets.AddSheet(Sheet("Default Style Sheet", {"Normal"}, {"Quiet"}));
    data.m_stringTables.AddTable(wxStringTable("Names"));
    wxStringTables global;
    global.AddTable(wxStringTable("Everywhere"));
    qbProject::SetGlobalStringTables(&global);
    configuration.SetString("Style sheet", "Novel");
    // Remembered because "First paragraph style" gets new choices below, and its value must
    // survive that.
    const wxString before = configuration.GetString("First paragraph style");

    ASSERT_TRUE(configuration.UpdateOptionChoices(nullptr, data));
    EXPECT_EQ((std::vector<wxString>{"Novel", "Default Style Sheet"}), Choices(configuration, "Style sheet"));
    // The table options start with "(none)", so a user can choose no table; the style sheet list
    // above has no such entry. Project options list project tables only, and global options global
    // ones.
    EXPECT_EQ((std::vector<wxString>{"(none)", "Names"}), Choices(configuration, "Project string table"));
    EXPECT_EQ((std::vector<wxString>{"(none)", "Names"}), Choices(configuration, "Project hyphenation table"));
    EXPECT_EQ((std::vector<wxString>{"(none)", "Everywhere"}), Choices(configuration, "Global string table"));
    EXPECT_EQ((std::vector<wxString>{"(none)", "Everywhere"}), Choices(configuration, "Global hyphenation table"));
    for (const char* option : {"First paragraph style", "Normal paragraph style", "Chapter heading paragraph style",
                               "Chapter separator style"})
        EXPECT_EQ((std::vector<wxString>{"Aside", "Body", "Heading"}), Choices(configuration, option)) << option;
    EXPECT_EQ((std::vector<wxString>{"Em", "Strong"}), Choices(configuration, "Comment style"));
    EXPECT_EQ((std::vector<wxString>{"Em", "Strong"}), Choices(configuration, "Comment content style"));
    EXPECT_EQ((std::vector<wxString>{"(none)", "Global/*", "Project/*", "*"}),
              Choices(configuration, "Custom checking"));
    EXPECT_EQ(before, configuration.GetString("First paragraph style")) << "values are not touched";

    // A sheet name that no sheet has: the project's default sheet gives the styles.
    configuration.SetString("Style sheet", "Gone");
    configuration.UpdateOptionChoices(nullptr, data);
    // "Normal" and "Quiet" exist only in the second sheet, so the fallback is not simply the first
    // sheet of the project.
    EXPECT_EQ((std::vector<wxString>{"Normal"}), Choices(configuration, "Normal paragraph style"));
    EXPECT_EQ((std::vector<wxString>{"Quiet"}), Choices(configuration, "Comment style"));
}

// With no sheet to take styles from, the style options keep the choices they had. The lists of
// sheets and tables are rebuilt all the same: no sheets leaves an empty list, and no global tables
// leaves just "(none)".
TEST_F(ConfigurationChoicesTest, WithoutAnyStyleSheetTheStyleChoicesStay)
{
    // Both lists are read before the update, as they are whatever a new configuration starts with.
    const std::vector<wxString> paragraphs = Choices(configuration, "Normal paragraph style");
    const std::vector<wxString> comments = Choices(configuration, "Comment style");
    configuration.SetString("Style sheet", "Gone");
    qbProject::SetGlobalStringTables(nullptr);
    ASSERT_TRUE(configuration.UpdateOptionChoices(nullptr, data));
    EXPECT_EQ(paragraphs, Choices(configuration, "Normal paragraph style"));
    EXPECT_EQ(comments, Choices(configuration, "Comment style"));
    EXPECT_EQ((std::vector<wxString>{}), Choices(configuration, "Style sheet"));
    EXPECT_EQ((std::vector<wxString>{"(none)"}), Choices(configuration, "Global string table"));
}

} // namespace
