// The installed dictionaries along the search path: names from "dictionaries.txt", the first folder
// wins, empty elements name the base folder, and selecting hands the files to the engine or leaves it
// alone.
#include "app/spelling/qbDictionaryManager.h"

#include "richtextutils/HunspellInterface.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <algorithm>

namespace {

using quobe::test::Ascii;
using quobe::test::TempDir;
using quobe::test::WriteBytes;

// Builds three folders of small dictionaries in a temporary base folder, with a manager and an
// engine that has nothing loaded.
class DictionaryManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_first = m_base.File("first");
        m_second = m_base.File("second");
        wxFileName::Mkdir(m_first);
        wxFileName::Mkdir(m_second);
        // en_GB stands in both folders to show which one wins, the others in one folder each.
        // nl_NL lies in the base folder itself, so finding it proves that the base was scanned.
        Dictionary(m_first, "en_GB");
        Dictionary(m_first, "fr_FR");
        Dictionary(m_second, "en_GB");
        Dictionary(m_second, "de_DE");
        Dictionary(m_base.Path(), "nl_NL");
        // Each line holds a display name, a comma and a file name. The second line has a space
        // after the comma on purpose.
        WriteBytes(m_first + "/dictionaries.txt", Ascii("English (United Kingdom),en_GB\nFrench, fr_FR\n"));
    }
    static void Dictionary(const wxString& folder, const char* name)
    {
        // The smallest pair Hunspell can load: the word list begins with its count of words, and
        // the affix file names the encoding.
        WriteBytes(folder + "/" + name + ".dic", Ascii("1\nword\n"));
        WriteBytes(folder + "/" + name + ".aff", Ascii("SET UTF-8\n"));
    }
    std::vector<wxString> FileNames() const
    {
        std::vector<wxString> names;
        for (const auto& dictionary : m_manager.GetDictionaries())
            names.push_back(dictionary->GetFileName());
        // Sorted so that the checks do not depend on the order in which folders list their files.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir m_base;
    wxString m_first;
    wxString m_second;
    qbDictionaryManager m_manager;
    HunspellInterface m_engine;
};

TEST_F(DictionaryManagerTest, TheFirstFolderWinsAndNamesComeFromItsList)
{
    // Four dictionaries lie on this path, but en_GB counts once, so three names are expected.
    m_manager.LoadDictionaries(m_first + ";" + m_second, m_base.Path(), &m_engine, wxString());
    EXPECT_EQ((std::vector<wxString>{"de_DE", "en_GB", "fr_FR"}), FileNames());
    qbDictionary* british = m_manager.FindByFileName("en_GB");
    ASSERT_NE(nullptr, british);
    EXPECT_EQ("English (United Kingdom)", british->GetName());
    EXPECT_TRUE(british->GetDictionaryPath().StartsWith(m_first));
    EXPECT_EQ(m_first + wxFILE_SEP_PATH + "en_GB.aff", british->GetAffixPath());
    // A space after the comma names nothing: the file name serves.
    EXPECT_EQ("fr_FR", m_manager.FindByFileName("fr_FR")->GetName());

    // An empty element between two separators scans the base folder; a trailing one does not.
    m_manager.LoadDictionaries("first;;second", m_base.Path(), &m_engine, wxString());
    EXPECT_NE(nullptr, m_manager.FindByFileName("nl_NL"));
    // Relative elements are resolved against the base folder. Loading again replaces the former
    // list, so nl_NL from the call before is gone.
    m_manager.LoadDictionaries("first;", m_base.Path(), &m_engine, wxString());
    EXPECT_EQ(nullptr, m_manager.FindByFileName("nl_NL"));
}

TEST_F(DictionaryManagerTest, SelectingHandsTheFilesToTheEngineOrKeepsTheNameWhenNothingMatches)
{
    // The last argument is the display name to select once the folders are read, not the file
    // name.
    m_manager.LoadDictionaries(m_first + ";" + m_second, m_base.Path(), &m_engine,
                               "English (United Kingdom)");
    EXPECT_EQ("English (United Kingdom)", m_manager.m_currentName);
    EXPECT_EQ(m_first + wxFILE_SEP_PATH + "en_GB.dic", m_engine.GetDictionaryPath());
    EXPECT_EQ(m_first + wxFILE_SEP_PATH + "en_GB.aff", m_engine.GetAffixPath());
    EXPECT_TRUE(m_engine.IsEngineReady());

    // "(none)" counts as a success but changes neither the current name nor the engine.
    EXPECT_TRUE(m_manager.SelectDictionary(&m_engine, "(none)"));
    EXPECT_EQ("English (United Kingdom)", m_manager.m_currentName);
    EXPECT_FALSE(m_manager.SelectDictionary(&m_engine, wxString()));
    // An unknown name fails, yet it is still recorded as the current one. The engine keeps the
    // files it had, so name and engine differ from here on.
    EXPECT_FALSE(m_manager.SelectDictionary(&m_engine, "Klingon"));
    EXPECT_EQ("Klingon", m_manager.m_currentName);
    EXPECT_EQ(m_first + wxFILE_SEP_PATH + "en_GB.dic", m_engine.GetDictionaryPath());

    // A name that cannot be selected while loading leaves "(none)".
    m_manager.LoadDictionaries(m_first, m_base.Path(), &m_engine, "Klingon");
    EXPECT_EQ("(none)", m_manager.m_currentName);
}

} // namespace
