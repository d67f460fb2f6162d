// The application's settings and the message window's own record, and the "commands.dat" store the
// application reads at start-up and writes at the end.
#include "app/AppBuildMessageSettings.h"
#include "app/AppEditorCommands.h"
#include "app/settings/qbSettings.h"
#include "mainframe/qbBookErrorWindow.h"
#include "tools/wxEditorCommands.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/event.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sstream.h>

namespace {

using quobe::test::TempDir;

// The window's record is one object shared by the whole process, so the destructor puts a default
// one back and no test inherits another's values. That happens in the destructor's body, while the
// settings and config members still exist.
class MessageWindowSettingsTest : public testing::Test
{
protected:
    MessageWindowSettingsTest() { settings.InitialiseDefaults(); }
    ~MessageWindowSettingsTest() override { qbBookErrorSettings::Get() = qbBookErrorSettings(); }

    qbSettings settings;
    wxFileConfig config{wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString, wxCONFIG_USE_LOCAL_FILE};
};

TEST_F(MessageWindowSettingsTest, TheWindowStartsFromTheSettingsAndTheirChangesGoBack)
{
    // Everything must be in place before ApplyMessageWindowSettings reads it. The sort order and
    // verbosity come from the settings object, the rest from the config. ErrorColour1 is left out
    // on purpose to show the default.
    settings.m_verbosity = 2;
    settings.m_sortErrors = 1;
    config.Write("General/AutoShowErrorWindow", true);
    config.Write("ErrorColour/ErrorColour2", "#00FF00");
    config.Write("ErrorColour/Enabled", false);
    config.Write("ErrorColour/FontSize", -1L);
    ApplyMessageWindowSettings(settings, config);

    qbBookErrorSettings& window = qbBookErrorSettings::Get();
    EXPECT_EQ(2, window.verbosity);
    EXPECT_EQ(1, window.sortErrors);
    EXPECT_TRUE(window.autoShowErrorWindow);
    EXPECT_TRUE(window.autoShowErrorDetails);
    EXPECT_EQ("#C00000", window.colours.GetColour(1)) << "a missing key keeps the default";
    EXPECT_EQ("#00FF00", window.colours.GetColour(2));
    EXPECT_FALSE(window.colours.IsEnabled());
    EXPECT_EQ(-1, window.colours.GetFontSize());
    // Addresses are compared: the window points at the program's one set of hints and holds no
    // copy.
    EXPECT_EQ(&GetProgramMessageHints(), window.programHints);

    // A level chosen in the window is the one the next compile uses.
    window.verbosity = 0;
    window.sortErrors = 0;
    // This call carries the window's verbosity and sort order back into the settings object that
    // was applied above.
    window.NotifyChanged();
    EXPECT_EQ(0, settings.m_verbosity);
    EXPECT_EQ(0, settings.m_sortErrors);

    window.colours.SetColour(4, "#123456");
    window.colours.SetEnabled(true);
    window.colours.SetFontSize(1);
    // Colours go back to the config here, together with those not changed since loading, such as
    // colour 2.
    StoreMessageWindowSettings(settings, config);
    EXPECT_EQ("#123456", config.Read("ErrorColour/ErrorColour4"));
    EXPECT_EQ("#00FF00", config.Read("ErrorColour/ErrorColour2"));
    EXPECT_TRUE(config.ReadBool("ErrorColour/Enabled", false));
    EXPECT_EQ(1, config.ReadLong("ErrorColour/FontSize", 0));

    // Read back by a fresh start.
    qbBookErrorSettings::Get() = qbBookErrorSettings();
    // The record was just reset, so colour 4 can only come from the config, and verbosity 0 from
    // the settings object.
    ApplyMessageWindowSettings(settings, config);
    EXPECT_EQ("#123456", qbBookErrorSettings::Get().colours.GetColour(4));
    EXPECT_EQ(0, qbBookErrorSettings::Get().verbosity);
}

// The command manager is reached through a global pointer, so it is released after each test, even
// one that stops at a failed assertion.
class EditorCommandsStoreTest : public testing::Test
{
protected:
    ~EditorCommandsStoreTest() override { ReleaseEditorCommands(); }

    // Returns the number of file types after a load, or 0 when there is no manager. The load's own
    // result goes to the optional pointer, because types can be present even when the store could
    // not be read.
    size_t LoadedTypes(const wxString& folder, bool* read = nullptr)
    {
        wxEvtHandler application;
        const bool whole = LoadEditorCommands(folder, application);
        if (read)
            *read = whole;
        return wxEditorCommandManager::Get() ? wxEditorCommandManager::Get()->GetFileTypes().size() : 0;
    }

    TempDir dir;
};

TEST_F(EditorCommandsStoreTest, BuiltInTypesAreStoredAndReadBack)
{
    const size_t builtIn = LoadedTypes(dir.Path());
    EXPECT_EQ(20u, builtIn);
    ASSERT_TRUE(SaveEditorCommands(dir.Path()));
    const wxString path = dir.File("commands.dat");
    ASSERT_TRUE(wxFileName::FileExists(path));
    wxString first;
    // ISO 8859-1 maps every byte to one character, so a binary file can be read into a string and
    // compared without a conversion failing.
    ASSERT_TRUE(wxFFile(path, "rb").ReadAll(&first, wxConvISO8859_1));
    // Dropping the manager makes the next load start from the file and not from types still in
    // memory.
    ReleaseEditorCommands();

    EXPECT_EQ(builtIn, LoadedTypes(dir.Path()));
    ASSERT_TRUE(SaveEditorCommands(dir.Path()));
    wxString second;
    ASSERT_TRUE(wxFFile(path, "rb").ReadAll(&second, wxConvISO8859_1));
    EXPECT_EQ(first, second) << "a store read and written again is unchanged";
}

TEST_F(EditorCommandsStoreTest, DamagedStoreIsReportedAndTheBuiltInTypesStay)
{
    const wxString path = dir.File("commands.dat");
    {
        // The inner block closes the file, so the bytes are on disk before the load.
        wxFFile file(path, "wb");
        const unsigned char damaged[] = {0xFF, 0xFF, 0xFF, 0x7F, 1, 2};
        file.Write(damaged, sizeof(damaged));
    }
    wxLogNull quiet;
    // Starts as true so that the false expected below must have come from the load.
    bool read = true;
    EXPECT_EQ(20u, LoadedTypes(dir.Path(), &read));
    EXPECT_FALSE(read);
    // Written whole at the end.
    ASSERT_TRUE(SaveEditorCommands(dir.Path()));
    ReleaseEditorCommands();
    EXPECT_EQ(20u, LoadedTypes(dir.Path(), &read));
    EXPECT_TRUE(read);
}

} // namespace
