/*
 * Checks the application's project manager together with the settings that feed it. Settings are
 * loaded from text held in memory and then changed through their property objects, and both ways
 * must end in the same static or manager values. Further tests cover the drawn pictures served to
 * the folder page, display titles, and the choice of a numbered temporary copy for projects in
 * matching folders. Several values are process-wide, so the fixtures and tests that touch them
 * reset or restore them for those that follow.
 */
#include "app/qbProjectManager.h"
#include "app/settings/qbAppValues.h"
#include "app/settings/qbSettings.h"
#include "documents/RichTextLinks.h"
#include "framework/tsDocumentLoadGuard.h"
#include "mainframe/qbArtProvider.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sstream.h>

namespace {

using quobe::test::TempDir;

TEST(AppProjectManager, ArtFilesAreResources)
{
    qbProjectManager manager;
    // The lookup is exact, including case: "artfolder" falls back to none.gif as an unknown name
    // does. ArtShortcut gives the same picture.
    const struct
    {
        const char* art;
        const char* file;
    } cases[] = {
        {"ArtFolder", "Resources/folder.gif"},
        {"ArtImage", "Resources/image.gif"},
        {"ArtText", "Resources/text.gif"},
        {"ArtURL", "Resources/url.gif"},
        {"ArtProject", "Resources/project.gif"},
        {"ArtShortcut", "Resources/none.gif"},
        {"ArtNone", "Resources/none.gif"},
        {"artfolder", "Resources/none.gif"},
        {"", "Resources/none.gif"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager.GetArtFileName(c.art), c.file) << c.art;
}

// A project manager and default settings whose user data lives in a scratch folder.
class AppSettingsPush : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application values are global, so they are reset before and after each test. The
        // user data folder must point into the scratch folder before the settings are initialised.
        qbGetAppValues() = qbAppValues();
        qbGetAppValues().m_userDataFolder = dir.File(wxS("data"));
        settings.InitialiseDefaults();
    }
    void TearDown() override { qbGetAppValues() = qbAppValues(); }

    TempDir dir;
    // Constructing it also makes it the one that tsProjectManager::Get returns, which is how the
    // settings reach it without being handed a pointer.
    qbProjectManager manager;
    qbSettings settings;
};

// Closing a project and opening tabs read these from the manager, so the user's choice must reach it
// both when the settings are read and when the user changes them.
TEST_F(AppSettingsPush, UserSettingsReachTheManagerAndTheFieldDisplay)
{
    // The mode is static and would carry over into other tests, so it is remembered here and put
    // back at the end.
    const int displayMode = wxRichTextFieldTypeSpecialObject::GetFieldDisplayMode();
    wxStringInputStream text(wxS("[Misc]\n"
                                 "FieldDisplayMode=1\n"
                                 "[AdvancedSettings]\n"
                                 "Prompt to save documents=0\n"
                                 "Maximum number of open tabs=7\n"));
    wxFileConfig config(text);
    settings.Load(&config);
    ASSERT_NE(nullptr, tsProjectManager::Get());
    // Loading alone must have passed the values on: 0 in the text becomes false and 7 the tab
    // limit, with no further call to the manager.
    EXPECT_FALSE(tsProjectManager::Get()->GetPromptToSaveDocuments());
    EXPECT_EQ(tsProjectManager::Get()->GetMaximumOpenTabs(), 7);
    EXPECT_EQ(wxRichTextFieldTypeSpecialObject::GetFieldDisplayMode(), 1);

    qbAdvancedSettingsDocument& advanced = settings.GetAdvancedSettings();
    tlProperty* prompt = advanced.GetProperties().FindProperty(wxS("Prompt to save documents"));
    tlProperty* tabs = advanced.GetProperties().FindProperty(wxS("Maximum number of open tabs"));
    ASSERT_TRUE(prompt && tabs);
    prompt->GetValue() = true;
    // Changing the value does not announce it. This call gives the notice that an edit by the user
    // would lead to, and only then is the manager expected to follow.
    advanced.GetData().PropertyChanged(prompt, prompt->GetValue(), true);
    // The L makes the variant a long, the type that wxVariant uses for whole numbers.
    tabs->GetValue() = 12L;
    advanced.GetData().PropertyChanged(tabs, tabs->GetValue(), true);
    EXPECT_TRUE(manager.GetPromptToSaveDocuments());
    EXPECT_EQ(manager.GetMaximumOpenTabs(), 12);
    wxRichTextFieldTypeSpecialObject::SetFieldDisplayMode(displayMode);
}

// Settings that components keep a copy of reach them at load and again when the user changes them:
// the editor's scroll line, the manager's document cache and the style lists' larger text.
TEST_F(AppSettingsPush, PushedSettingsReachTheirComponentsAtLoadAndOnChange)
{
    wxStringInputStream text(wxS("[AdvancedSettings]\n"
                                 "Editor line height=17\n"
                                 "Cache documents=1\n"
                                 "Large list text=1\n"
                                 "Suggest new bookmark names=0\n"));
    wxFileConfig config(text);
    settings.Load(&config);
    // Each value in the text above should be recognisable at its component, and the changes below
    // set each one differently, so a push that never came fails in one of the two rounds.
    EXPECT_FALSE(GetSuggestNewBookmarkNames());
    EXPECT_EQ(17, wxRichTextCtrlEx::GetPixelsPerScrollLine());
    EXPECT_TRUE(tsDocumentLoadGuard::GetKeepDocumentsLoaded());
    EXPECT_TRUE(wxRichTextStyleListBoxEnh::GetLargeListText());

    qbAdvancedSettingsDocument& advanced = settings.GetAdvancedSettings();
    const struct
    {
        const wxChar* name;
        wxVariant value;
    } changes[] = {{wxS("Editor line height"), wxVariant(9L)},
                   {wxS("Cache documents"), wxVariant(false)},
                   {wxS("Large list text"), wxVariant(false)},
                   {wxS("Suggest new bookmark names"), wxVariant(true)}};
    for (const auto& change : changes) {
        tlProperty* property = advanced.GetProperties().FindProperty(change.name);
        ASSERT_TRUE(property) << change.name;
        // The property's name lives in its value: only the value itself changes.
        wxVariant value = change.value;
        value.SetName(property->GetName());
        property->GetValue() = value;
        advanced.GetData().PropertyChanged(property, property->GetValue(), true);
    }
    EXPECT_EQ(9, wxRichTextCtrlEx::GetPixelsPerScrollLine());
    EXPECT_FALSE(tsDocumentLoadGuard::GetKeepDocumentsLoaded());
    EXPECT_FALSE(wxRichTextStyleListBoxEnh::GetLargeListText());
    EXPECT_TRUE(GetSuggestNewBookmarkNames());
    // A new editor scrolls by the pushed line.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("Editor"));
    auto* editor = new wxRichTextCtrlEx(frame, wxID_ANY);
    // A new editor takes its line height from the static value: 9 from the change, not 17 from the
    // load.
    EXPECT_EQ(9, editor->GetLineHeight());
    frame->Destroy();
    // The scroll line is static too and would otherwise still be 9 for editors made by later
    // tests.
    wxRichTextCtrlEx::SetPixelsPerScrollLine(5);
}

// The folder page's <img> names must reach a real drawing, never the toolkit's missing-image picture.
TEST(AppProjectManager, FolderPagePicturesAreDrawn)
{
    // The decoding below uses wxBITMAP_TYPE_ANY, which tries the registered handlers, so they have
    // to be there first.
    wxInitAllImageHandlers();
    // The pictures come from this provider, so it must be on the stack before ServeArtFiles draws
    // them. wxWidgets owns it from here, and Pop deletes it.
    wxArtProvider::Push(new qbArtProvider);
    qbProjectManager manager;
    manager.ServeArtFiles(16);
    manager.ServeArtFiles(16); // a second start-up must not fail on names already served
    EXPECT_EQ(manager.GetResourceLocation(), "memory:");
    wxFileSystem files;
    for (const char* art :
         {"ArtFolder", "ArtImage", "ArtText", "ArtURL", "ArtProject", "ArtShortcut", "ArtNone"}) {
        // Resource location and file name are joined without a separator, giving for example
        // "memory:Resources/folder.gif".
        const wxString location = manager.GetResourceLocation() + manager.GetArtFileName(art);
        std::unique_ptr<wxFSFile> file(files.OpenFile(location));
        ASSERT_TRUE(file && file->GetStream()) << location;
        wxImage image(*file->GetStream(), wxBITMAP_TYPE_ANY);
        ASSERT_TRUE(image.IsOk()) << location;
        EXPECT_EQ(image.GetSize(), wxSize(16, 16)) << location;
        // Counts the clearly visible pixels of the 16 by 16 picture. An image without an alpha
        // channel counts as 256 and fails the upper limit, while a nearly empty one fails the
        // lower.
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                opaque += !image.HasAlpha() || image.GetAlpha(x, y) > 128;
        EXPECT_GT(opaque, 20) << location;
        EXPECT_LT(opaque, 256) << location;
    }
    wxArtProvider::Pop();
}

TEST(AppProjectManager, DisplayTitleReplacesGroupSeparator)
{
    // Character 29 is the ASCII group separator. Each one becomes a space, the last one included,
    // so the title ends in a space and is not trimmed.
    EXPECT_EQ(
        qbProjectManager::GetDisplayTitle(wxString(wxT("A")) + wxUniChar(29) + wxT("B") + wxUniChar(29)),
        "A B ");
    EXPECT_EQ(qbProjectManager::GetDisplayTitle(wxT("Plain")), "Plain");
}

// Gives the manager a configuration that lives in memory, so the temporary editing options start
// out unset and nothing is written to the user's settings.
class TempEditing : public testing::Test
{
protected:
    TempEditing()
    {
        // A wxFileConfig built from a stream has no file behind it; the empty stream makes it
        // start with no entries.
        wxStringInputStream empty(wxString{});
        m_config = new wxFileConfig(empty);
        m_manager.SetConfig(m_config, true);
    }

    // The patterns are wildcards separated by bars, and one match is enough.
    void Configure(bool on, const wxString& patterns)
    {
        m_manager.WriteConfigBool(wxT("General/EditInTempFolder"), on);
        m_manager.WriteConfigString(wxT("General/EditInTempFolderPattern"), patterns);
    }

    qbProjectManager m_manager;
    wxFileConfig* m_config = nullptr;
};

TEST_F(TempEditing, OffOrUnmatchedOpensInPlace)
{
    wxString copy;
    // Nothing is configured yet, so this shows that the feature is off by default. The next call
    // has a matching pattern but the switch off.
    EXPECT_FALSE(m_manager.GetTempEditLocation(wxT("/home/u/Dropbox/Book.quobe"), copy));
    Configure(false, wxT("*dropbox*"));
    EXPECT_FALSE(m_manager.GetTempEditLocation(wxT("/home/u/Dropbox/Book.quobe"), copy));
    Configure(true, wxT("*dropbox*|*onedrive*"));
    EXPECT_FALSE(m_manager.GetTempEditLocation(wxT("/home/u/Documents/Book.quobe"), copy));
    // Only the folder is matched, not the file name.
    EXPECT_FALSE(m_manager.GetTempEditLocation(wxT("/home/u/Documents/dropbox.quobe"), copy));
    Configure(true, wxString());
    // Switched on with an empty pattern list, no folder matches.
    EXPECT_FALSE(m_manager.GetTempEditLocation(wxT("/home/u/Dropbox/Book.quobe"), copy));
    // None of the refusals above has written to the output string.
    EXPECT_TRUE(copy.empty());
}

TEST_F(TempEditing, SynchronisedFolderGetsNumberedCopies)
{
    // The capitals differ from the folder's "Dropbox" on purpose: the match ignores case.
    Configure(true, wxT("*DropBox*"));
    wxString first;
    ASSERT_TRUE(m_manager.GetTempEditLocation(wxT("/home/u/Dropbox/Book.quobe"), first));
    const wxString folder = qbProjectManager::GetTempEditFolder();
    // Both sides go through wxFileName, so a trailing separator on the folder makes no difference.
    EXPECT_EQ(wxFileName(first).GetPath(), wxFileName(folder, wxString()).GetPath());
    const wxString name = wxFileName(first).GetFullName();
    // The number itself is left open, because it depends on copies that may already lie in the
    // shared temporary folder.
    EXPECT_TRUE(name.StartsWith(wxT("Book")) && name.EndsWith(wxT(".quobe"))) << name;
    // The call only chooses a free name; creating the file is left to the caller. Until that
    // happens the same name could be given out again.
    EXPECT_FALSE(wxFileName::Exists(first));

    // A second project of the same name gets the next number once the first copy exists.
    wxFile(first, wxFile::write).Close();
    wxString second;
    // A path with backslashes is understood on other platforms too: folder and name are still told
    // apart, and the name is again Book.
    ASSERT_TRUE(m_manager.GetTempEditLocation(wxT("C:\\Users\\u\\Dropbox\\Book.quobe"), second));
    EXPECT_NE(first, second);
    // Only the first copy was created, so there is no second file to remove.
    wxRemoveFile(first);
}

TEST(AppProjectManagerPaths, NumberedCopyCountsFromZero)
{
    TempDir folder;
    // In an empty folder the count begins at 0. With Book0 and Book1 present the next free name is
    // Book2.
    EXPECT_EQ(qbProjectManager::NumberedCopyPath(folder.Path(), wxT("Book")),
              folder.File(wxT("Book0.quobe")));
    wxFile(folder.File(wxT("Book0.quobe")), wxFile::write).Close();
    wxFile(folder.File(wxT("Book1.quobe")), wxFile::write).Close();
    EXPECT_EQ(qbProjectManager::NumberedCopyPath(folder.Path(), wxT("Book")),
              folder.File(wxT("Book2.quobe")));
    // Either kind of slash ends the folder part, and the last one counts, here the forward slash.
    // Without a separator the folder is empty.
    EXPECT_EQ(qbProjectManager::FolderOfPath(wxT("C:\\a\\b/c.quobe")), "C:\\a\\b");
    EXPECT_EQ(qbProjectManager::FolderOfPath(wxT("c.quobe")), "");
}

TEST_F(TempEditing, SyncSwitchesFollowSettings)
{
    // Both switches are off when nothing is configured.
    EXPECT_FALSE(m_manager.SyncTempEditOnAutoSave());
    EXPECT_FALSE(m_manager.SyncTempEditOnSave());
    m_manager.WriteConfigBool(wxT("General/EditInTempFolderSyncOnAutoSave"), true);
    EXPECT_TRUE(m_manager.SyncTempEditOnAutoSave());
    // The two settings are independent: turning on the one for automatic saving does not affect
    // explicit saving. Each answer follows the configuration at once, with no reload in between.
    EXPECT_FALSE(m_manager.SyncTempEditOnSave());
    m_manager.WriteConfigBool(wxT("General/EditInTempFolderSyncOnSaveProject"), true);
    EXPECT_TRUE(m_manager.SyncTempEditOnSave());
}

} // namespace
