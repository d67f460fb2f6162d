// Installing a dictionary: the files land in the user's dictionary folder byte for byte, the folder
// joins the custom search path once, the new dictionary is listed and checked against at once, and
// files the spelling library must not be given are refused before anything is copied.

#include "app/settings/qbAppValues.h"
#include "app/settings/qbSettings.h"
#include "app/spelling/qbAddDictionaryDialog.h"
#include "app/spelling/qbDictionaryManager.h"
#include "richtextutils/HunspellInterface.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <deque>
#include <vector>

namespace {

using quobe::test::Ascii;
using quobe::test::ReadBytes;
using quobe::test::TempDir;
using quobe::test::WriteBytes;

// Answers every message box the dialog shows, in order, and keeps what it said.
class MessageAnswers : public wxModalDialogHook
{
public:
    // The hook is active from construction to destruction, so an instance must be in scope before
    // the call that shows message boxes.
    explicit MessageAnswers(std::deque<int> answers = {}) : m_answers(std::move(answers)) { Register(); }
    ~MessageAnswers() override { Unregister(); }

    std::vector<wxString> m_messages;

protected:
    int Enter(wxDialog* dialog) override
    {
        // Returning wxID_NONE lets a dialog open as usual. Any other value becomes the result of
        // ShowModal without the box appearing, which keeps the tests from waiting for a user.
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box)
            return wxID_NONE;
        m_messages.push_back(box->GetMessage());
        // Once the prepared answers are used up, further boxes get OK: with {wxID_NO} the first
        // box is declined and a second one would be confirmed.
        if (m_answers.empty())
            return wxID_OK;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    void Exit(wxDialog*) override {}

private:
    std::deque<int> m_answers;
};

// The first line of a .dic file is its word count, here 2. The words are invented, so an engine
// that knows them must have loaded this dictionary.
const std::vector<unsigned char> kWords = Ascii("2\nzorblax\nquibbet\n");
const std::vector<unsigned char> kAffix = Ascii("SET UTF-8\nTRY abcdefghijklmnopqrstuvwxyz\n");

// Gives each test its own source folder, user data folder and set of services. The dialog works on
// pointers to the fixture's settings, manager and engine, so tests arrange and inspect those
// members directly.
class AddDictionaryDialogTest : public testing::Test
{
protected:
    AddDictionaryDialogTest()
    {
        // The application values are shared by the whole process. They are reset here and again in
        // the destructor, so neither earlier nor later tests see this data folder.
        qbGetAppValues() = qbAppValues();
        qbGetAppValues().m_userDataFolder = m_dir.File(wxS("data"));
        m_source = m_dir.File(wxS("source"));
        wxFileName::Mkdir(m_source, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // A static call that can draw only on process-wide state, so it comes after the data
        // folder has been set.
        m_installed = qbSettings::GetDefaultDictionaryFolder();
        // A marker that is no dictionary's name: when it changes, the installation has selected
        // the new dictionary.
        m_manager.m_currentName = wxS("(none)");
    }
    ~AddDictionaryDialogTest() override { qbGetAppValues() = qbAppValues(); }

    // A dictionary of two words in the source folder; without an affix file when affix is empty.
    wxString Source(const wxString& fileName, const std::vector<unsigned char>& words = kWords,
                    const std::vector<unsigned char>& affix = kAffix)
    {
        const wxString path = m_source + wxS("/") + fileName;
        WriteBytes(path, words);
        if (!affix.empty()) {
            wxFileName affixFile(path);
            // The affix extension is lower-case whatever the word list has: UP_PER.DIC is paired
            // with UP_PER.aff.
            affixFile.SetExt(wxS("aff"));
            WriteBytes(affixFile.GetFullPath(), affix);
        }
        return path;
    }

    qbAddDictionaryDialog& Dialog()
    {
        // Created on first use and then kept, so repeated calls in a test reach the same dialog
        // and the results it stores. The services are handed over before Create builds the window.
        if (!m_dialog) {
            m_dialog = new qbAddDictionaryDialog;
            m_dialog->SetServices(&m_settings, &m_manager, &m_engine, m_dir.File(wxS("program")));
            m_dialog->Create(nullptr);
        }
        return *m_dialog;
    }

    void TearDown() override
    {
        // Windows are released with Destroy, not delete. A test that never called Dialog() has
        // nothing to release.
        if (m_dialog)
            m_dialog->Destroy();
    }

    bool Installed(const wxString& name) const { return wxFileName::FileExists(m_installed + wxS("/") + name); }

    TempDir m_dir;
    wxString m_source;
    wxString m_installed;
    qbSettings m_settings;
    qbDictionaryManager m_manager;
    HunspellInterface m_engine;
    qbAddDictionaryDialog* m_dialog = nullptr;
};

TEST_F(AddDictionaryDialogTest, TheInstalledDictionaryIsCopiedListedAndCheckedAgainstAtOnce)
{
    const wxString path = Source(wxS("xx_YY.dic"));
    MessageAnswers answers;
    EXPECT_TRUE(Dialog().AddDictionaryFile(path));

    // The comparison covers the whole list: with an affix file present, success is the only
    // message and no question comes first.
    EXPECT_EQ(std::vector<wxString>{wxS("Successfully added the dictionary.")}, answers.m_messages);
    EXPECT_EQ(kWords, ReadBytes(m_installed + wxS("/xx_YY.dic")));
    EXPECT_EQ(kAffix, ReadBytes(m_installed + wxS("/xx_YY.aff")));
    EXPECT_EQ(m_installed, m_settings.m_dictionarySearchPath);
    EXPECT_TRUE(Dialog().m_added);
    EXPECT_EQ(wxS("xx_YY"), Dialog().m_addedName);
    ASSERT_NE(nullptr, m_manager.FindByFileName(wxS("xx_YY")));
    EXPECT_EQ(wxS("xx_YY"), m_manager.m_currentName);
    EXPECT_TRUE(m_engine.IsWordKnown(wxS("zorblax")));
    // An ordinary English word is unknown, so the engine answers from the new dictionary and not
    // from some other one.
    EXPECT_FALSE(m_engine.IsWordKnown(wxS("hello")));
}

TEST_F(AddDictionaryDialogTest, WhatIsRefusedAndWhatIsAskedFirst)
{
    // The first message is compared by its beginning only, so the longer refusal texts need not be
    // repeated. An empty affix means that no affix file is written, and answers are used in the
    // order the boxes appear.
    const struct Case {
        const char* name;
        const char* fileName;
        std::vector<unsigned char> words;
        std::vector<unsigned char> affix;
        std::deque<int> answers;
        bool installed;
        const char* firstMessage;
    } cases[] = {
        {"an upper-case extension", "UP_PER.DIC", kWords, kAffix, {}, true, "Successfully added the dictionary."},
        {"not a word list", "notes.txt", kWords, kAffix, {}, false, "This is not a .dic file."},
        {"a word list under another extension", "words.dict", kWords, kAffix, {}, false,
         "This is not a .dic file."},
        {"no affix file, declined", "lone.dic", kWords, {}, {wxID_NO}, false,
         "No affix file (extension .aff) was found. Continue?"},
        {"no affix file, accepted", "alone.dic", kWords, {}, {wxID_YES}, true,
         "No affix file (extension .aff) was found. Continue?"},
        {"a word count the file cannot hold", "huge.dic", Ascii("999999999\nword\n"), kAffix, {}, false,
         "Sorry, the spelling dictionary"},
        {"a binary affix file", "binary.dic", kWords, std::vector<unsigned char>{'S', 0, 'E', 'T'}, {}, false,
         "Sorry, the spelling dictionary"},
    };
    // All cases share one dialog and one installed folder, so each uses its own file name; a
    // repeated name could find the copy left by an earlier case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = Source(c.fileName, c.words, c.affix);
        // The installed copy gets a lower-case extension: UP_PER.DIC is expected as UP_PER.dic.
        const wxString fileName = wxFileName(path).GetName() + wxS(".dic");
        MessageAnswers answers(c.answers);
        EXPECT_EQ(c.installed, Dialog().AddDictionaryFile(path));
        // Stops here when no box was shown, since front() on an empty list is undefined.
        ASSERT_FALSE(answers.m_messages.empty());
        EXPECT_TRUE(answers.m_messages.front().StartsWith(c.firstMessage)) << answers.m_messages.front();
        EXPECT_EQ(c.installed, Installed(fileName));
        // After a refusal the manager's current name is not compared, because it may still be that
        // of an earlier case.
        if (c.installed) {
            EXPECT_EQ(c.words, ReadBytes(m_installed + wxS("/") + fileName));
            EXPECT_EQ(wxFileName(path).GetName(), m_manager.m_currentName);
        }
    }
    // Accepting a dictionary without an affix file must not create one in the installed folder.
    EXPECT_FALSE(Installed(wxS("alone.aff")));
}

TEST_F(AddDictionaryDialogTest, TheFolderJoinsTheCustomSearchPathOnlyWhenNotYetThere)
{
    // Entries are separated by semicolons. An empty path becomes the folder alone, with no leading
    // separator, and an existing /elsewhere keeps its place in front.
    const struct Case {
        wxString before;
        wxString after;
    } cases[] = {
        {wxString(), m_installed},
        {wxS("/elsewhere"), wxS("/elsewhere;") + m_installed},
        // A plain substring test: a longer entry holding the folder's text counts as the folder.
        {m_installed + wxS("-old;/elsewhere"), m_installed + wxS("-old;/elsewhere")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.ToStdString());
        m_settings.m_dictionarySearchPath = c.before;
        MessageAnswers answers;
        // The same dictionary is installed in each round, so this also shows that files already in
        // place do not make the installation fail.
        EXPECT_TRUE(Dialog().AddDictionaryFile(Source(wxS("zz_ZZ.dic"))));
        EXPECT_EQ(c.after, m_settings.m_dictionarySearchPath);
    }
}

TEST_F(AddDictionaryDialogTest, ADictionaryChosenFromTheInstalledFolderKeepsItsBytes)
{
    MessageAnswers first;
    ASSERT_TRUE(Dialog().AddDictionaryFile(Source(wxS("xx_YY.dic"))));
    // Both hooks are registered from here on. The one registered last is asked first, so this one
    // answers the boxes of the second installation.
    MessageAnswers again;
    // Source and destination are now the same files. Opening the target for writing before reading
    // the source would empty them, which the byte comparisons below would reveal.
    EXPECT_TRUE(Dialog().AddDictionaryFile(m_installed + wxS("/xx_YY.dic")));
    EXPECT_EQ(kWords, ReadBytes(m_installed + wxS("/xx_YY.dic")));
    EXPECT_EQ(kAffix, ReadBytes(m_installed + wxS("/xx_YY.aff")));
    EXPECT_TRUE(m_engine.IsWordKnown(wxS("quibbet")));
}

TEST_F(AddDictionaryDialogTest, WithoutItsPageThePaneSaysSoAndNeedsNoScrolling)
{
    // The dialog was given a "program" folder that the fixture never creates, so the page cannot
    // be found there and the pane shows its substitute text.
    wxHtmlWindow* pane = Dialog().GetInformationPane();
    ASSERT_NE(nullptr, pane);
    EXPECT_TRUE(pane->ToText().Contains(wxS("Sorry, could not find resource for Add Dictionary dialog.")));
    // A minimum height no smaller than that of the laid-out text lets all of it show without a
    // scroll bar.
    EXPECT_GE(pane->GetMinSize().y, pane->GetInternalRepresentation()->GetHeight());
    EXPECT_EQ(wxS("Add Dictionary"), Dialog().GetTitle());
}

} // namespace
