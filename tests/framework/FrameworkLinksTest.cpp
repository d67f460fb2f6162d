/*
 * Checks two joins of the framework: modules asked in turn to make a locked file writable, and a
 * document template whose settings its documents read back. For the first, stub modules put their
 * names in a shared list as they are asked, so a test can compare the order and see where the
 * round stopped; each test clears that list before it starts. For the second, stub document and
 * view classes carry wxWidgets' run-time class information, which the template is given to create
 * them from.
 */
#include "framework/FrameworkFiles.h"
#include "framework/tsDocument.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsModule.h"
#include "framework/tsView.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_asked;

// Makes files writable only under the folder it is given, and records every file it is asked about.
class UnlockingModule : public tsModule
{
public:
    UnlockingModule(const std::string& name, const wxString& folder, int priority)
        : m_name(name), m_folder(folder)
    {
        SetPriority(priority);
    }

    bool OnInit() override { return true; }
    void OnExit() override {}

    bool MakeFileWritable(tsProject*, const wxString& path) override
    {
        // Recorded before the folder is looked at, so a module that refuses shows up in the list
        // too.
        g_asked.push_back(m_name);
        // An empty folder would be a prefix of any path, so it is ruled out first and means a
        // module that unlocks nothing.
        if (m_folder.empty() || !path.StartsWith(m_folder))
            return false;
        return chmod(path.utf8_str(), 0644) == 0;
    }

private:
    std::string m_name;
    wxString m_folder;
};

// Takes its modules off the global list again, whatever the test's outcome.
class ModuleScope
{
public:
    ~ModuleScope()
    {
        for (tsModule* module : m_modules) {
            // Off the global list before the delete, or the list would hold a dangling pointer.
            tsModule::RemoveModule(module);
            delete module;
        }
    }
    void Add(tsModule* module)
    {
        m_modules.push_back(module);
        tsModule::AddModule(module);
    }

private:
    std::vector<tsModule*> m_modules;
};

class LinkDoc : public tsDocument
{
public:
    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
    // Answered from a public field, so a test can switch the stored content off in the middle.
    bool HasStoredContent() const override { return m_storedContent; }

    bool m_storedContent = true;
    wxDECLARE_DYNAMIC_CLASS(LinkDoc);
};
wxIMPLEMENT_DYNAMIC_CLASS(LinkDoc, tsDocument);

class LinkView : public tsView
{
public:
    bool Activate() override { return true; }
    bool CreateWindow(wxWindow*) override { return true; }
    bool DestroyWindow() override { return true; }
    bool SetFocus() override { return true; }
    bool ResetContent() override { return true; }
    wxDECLARE_DYNAMIC_CLASS(LinkView);
};
wxIMPLEMENT_DYNAMIC_CLASS(LinkView, tsView);

// The owner's write bit, which holds even where the test runs with rights that ignore it.
bool IsWritable(const wxString& path)
{
    struct stat info;
    return stat(path.utf8_str(), &info) == 0 && (info.st_mode & S_IWUSR) != 0;
}

} // namespace

TEST(ModuleLink, TheFirstModuleThatUnlocksTheFileEndsTheRound)
{
    quobe::test::TempDir dir;
    const wxString file = dir.File("locked.txt");
    ASSERT_TRUE(quobe::test::WriteBytes(file, quobe::test::Ascii("text")));
    ASSERT_EQ(0, chmod(file.utf8_str(), 0444));
    ASSERT_FALSE(IsWritable(file));

    g_asked.clear();
    ModuleScope scope;
    // Added in falling priority, so the order of adding and the order of priority give the same
    // expected list.
    scope.Add(new UnlockingModule("elsewhere", "/nowhere/", 90));
    scope.Add(new UnlockingModule("owner", dir.Path(), 60));
    scope.Add(new UnlockingModule("late", dir.Path(), 10));

    EXPECT_TRUE(AskModulesToMakeWritable(nullptr, file));
    EXPECT_TRUE(IsWritable(file));
    // "late" could unlock the file as well; its absence shows that the round ended at "owner".
    EXPECT_EQ((std::vector<std::string>{"elsewhere", "owner"}), g_asked);
}

TEST(ModuleLink, NoModuleThatCanUnlockIsAFailure)
{
    g_asked.clear();
    EXPECT_FALSE(AskModulesToMakeWritable(nullptr, "/nowhere/file.txt"));

    ModuleScope scope;
    scope.Add(new UnlockingModule("elsewhere", "/somewhere/", 50));
    EXPECT_FALSE(AskModulesToMakeWritable(nullptr, "/nowhere/file.txt"));
    EXPECT_EQ((std::vector<std::string>{"elsewhere"}), g_asked);
}

TEST(TemplateLink, DocumentsFollowTheirTemplatesSettings)
{
    tsDocumentTemplate kind(wxCLASSINFO(LinkDoc), wxCLASSINFO(LinkView), "Note", "note-document", "txt",
                            true);
    std::unique_ptr<tsDocument> document(kind.CreateDocument());
    ASSERT_NE(nullptr, document);
    // The cast holds because the template was built with LinkDoc's class information.
    auto* note = static_cast<LinkDoc*>(document.get());

    // A new kind never prompts, gives each document its own tab and keeps titles apart from names.
    EXPECT_EQ(3, document->GetSavePromptMode());
    EXPECT_FALSE(document->WantsSavePrompt());
    EXPECT_TRUE(document->UsesUniqueTab());
    EXPECT_FALSE(document->IsKeptOutOfTabs());
    EXPECT_FALSE(document->TitleFollowsFilename());

    kind.SetPromptToSave(true);
    kind.SetUniqueTabs(false);
    kind.SetKeepOutOfTabs(true);
    EXPECT_TRUE(document->WantsSavePrompt());
    EXPECT_FALSE(document->UsesUniqueTab());
    EXPECT_TRUE(document->IsKeptOutOfTabs());

    note->m_storedContent = false;
    // Without stored content the mode drops to 2 and no prompt is wanted, although the template
    // still has prompting switched on.
    EXPECT_EQ(2, document->GetSavePromptMode());
    EXPECT_FALSE(document->WantsSavePrompt());

    // Set through the document but read back from the template too: the two share one setting.
    document->SetTitleFollowsFilename(true);
    EXPECT_TRUE(kind.TitleFollowsFilename());
    EXPECT_TRUE(document->TitleFollowsFilename());

    // Declared last, so the view is destroyed before its document, and the document before the
    // template.
    std::unique_ptr<tsView> view(document->CreateView());
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(view->IsKindOf(wxCLASSINFO(LinkView)));
}
