/*
 * Runs style sheet updates on projects built in memory and checks which open views are handed
 * which sheet, and which documents lose their loaded buffer. A test project offers two sheets and
 * records each request to prepare an update. The fixture makes documents that differ in the sheet
 * they use, the sheet name last applied and whether they have a view. Its fake views share one
 * log, which is turned back into documents and sheet names for comparison. A second test puts two
 * projects under one manager to show where an update stops and what the collecting functions
 * return.
 */
#include "richtextutils/tsRichTextProject.h"

#include "RichTextDocumentFixtures.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using quobe::test::FakeRichTextView;
using quobe::test::NoteDocument;
using quobe::test::PlainView;
using quobe::test::ProjectWorld;
using quobe::test::StoredRichTextDocument;

class SheetProject : public tsRichTextProject
{
public:
    SheetProject()
    {
        m_book.SetName("Book");
        m_letter.SetName("Letter");
    }
    bool PrepareStyleSheetUpdate(const wxArrayString& names, bool force, wxObject*) override
    {
        // Names and force flag go into one string: Letter and Book with force give "Letter,Book!",
        // and an empty list gives "" or "!".
        m_prepared.push_back(wxJoin(names, ',') + (force ? "!" : ""));
        return true;
    }
    void GetStyleSheets(std::vector<wxRichTextStyleSheet*>& sheets) override
    {
        // This order, Book before Letter, is the one the updates are expected to follow, whatever
        // order the caller names the sheets in.
        sheets.push_back(&m_book);
        sheets.push_back(&m_letter);
    }

    wxRichTextStyleSheet m_book;
    wxRichTextStyleSheet m_letter;
    std::vector<wxString> m_prepared;
};

wxArrayString Names(std::initializer_list<const char*> names)
{
    wxArrayString array;
    for (const char* name : names)
        array.Add(name);
    return array;
}

class RichTextProjectTest : public ::testing::Test
{
protected:
    // The project holds a bare pointer to the template in m_world, so it must not outlive the
    // fixture; the tests keep it in a local variable.
    std::unique_ptr<SheetProject> MakeProject()
    {
        auto project = std::make_unique<SheetProject>();
        project->SetProjectTemplate(m_world.m_template.get());
        project->Initialise();
        project->SetStorage(new quobe::test::MemoryStorage);
        return project;
    }

    // A document using the sheet, shown in a rich-text view unless told otherwise, whose editor last
    // got the sheet of the applied name.
    StoredRichTextDocument* AddDocument(SheetProject& project, tsDocument* parent, wxRichTextStyleSheet* sheet,
                                        const wxString& applied, bool shown = true)
    {
        auto* document = new StoredRichTextDocument("Doc");
        document->SetProject(&project);
        document->SetId(project.TakeNextId());
        parent->AddChild(document, nullptr);
        document->m_projectSheet = sheet;
        document->SetAppliedStyleSheetName(applied);
        if (shown) {
            m_viewsOwned.push_back(std::make_unique<FakeRichTextView>());
            // One log for all the views keeps the order of application across documents.
            m_viewsOwned.back()->m_appliedLog = &m_applied;
            document->SetView(m_viewsOwned.back().get());
        }
        document->SetLoaded(true);
        // The buffer starts out loaded, so finding it unloaded later shows that an update dropped
        // it.
        EXPECT_TRUE(document->LoadBuffer(false));
        return document;
    }

    // The documents whose views were given a sheet, in order, with the sheet's name.
    std::vector<std::pair<tsDocument*, wxString>> Applied(std::initializer_list<tsDocument*> documents)
    {
        std::vector<std::pair<tsDocument*, wxString>> result;
        // The log is the outer loop, so the result follows the order of application and not that
        // of the argument. Views of documents left out of the argument are skipped silently: pass
        // each document whose absence matters.
        for (const auto& applied : m_applied)
            for (tsDocument* document : documents)
                if (document->GetView() == applied.first)
                    result.emplace_back(document, applied.second->GetName());
        return result;
    }

    void TearDown() override
    {
        // The views are destroyed with the fixture, so a document still attached must let go of
        // its view first.
        for (auto& view : m_viewsOwned)
            if (view->GetDocument())
                view->GetDocument()->SetView(nullptr);
    }

    ProjectWorld m_world;
    std::vector<std::unique_ptr<FakeRichTextView>> m_viewsOwned;
    std::vector<std::pair<tsView*, wxRichTextStyleSheet*>> m_applied;
};

TEST_F(RichTextProjectTest, ChangedSheetsReachTheDocumentsUsingThem)
{
    auto project = MakeProject();
    tsDocument* root = project->GetProjectRoot();
    StoredRichTextDocument* current = AddDocument(*project, root, &project->m_book, "Book");
    StoredRichTextDocument* stale = AddDocument(*project, root, &project->m_book, "Old");
    StoredRichTextDocument* letter = AddDocument(*project, root, &project->m_letter, "Other");
    StoredRichTextDocument* hidden = AddDocument(*project, root, &project->m_book, "Old", false);
    m_world.AddNote(project.get(), root, "plain note");

    using Result = std::vector<std::pair<tsDocument*, wxString>>;
    // An unforced update skips a view whose applied name already matches: for "Book", current has
    // "Book" and is passed over, while stale has "Old" and gets the sheet. Force brings in both.
    // An empty list stands for all sheets.
    struct Case
    {
        const char* what;
        wxArrayString names;
        bool force;
        Result applied;
    } cases[] = {
        {"one sheet", Names({"Book"}), false, Result{{stale, "Book"}}},
        {"one sheet forced", Names({"Book"}), true, Result{{current, "Book"}, {stale, "Book"}}},
        {"other sheets untouched", Names({"Unknown"}), true, Result{}},
        {"both sheets, in the project's order", Names({"Letter", "Book"}), false,
         Result{{stale, "Book"}, {letter, "Letter"}}},
        {"all documents", Names({}), false, Result{{stale, "Book"}, {letter, "Letter"}}},
        {"all documents forced", Names({}), true, Result{{current, "Book"}, {stale, "Book"}, {letter, "Letter"}}},
    };
    for (const Case& c : cases) {
        m_applied.clear();
        // Earlier cases dropped the buffers, so they are loaded again. The applied names are not
        // reset, and the later cases rely on stale and letter still counting as out of date.
        for (StoredRichTextDocument* document : {current, stale, letter, hidden})
            ASSERT_TRUE(document->LoadBuffer(false));
        project->m_prepared.clear();

        EXPECT_TRUE(project->UpdateDocumentStyleSheets(c.names, c.force, nullptr));
        // One update prepares once, however many sheets or documents it covers.
        ASSERT_EQ(1u, project->m_prepared.size()) << c.what;
        EXPECT_EQ(wxJoin(c.names, ',') + (c.force ? "!" : ""), project->m_prepared[0]) << c.what;
        EXPECT_EQ(c.applied, Applied({current, stale, letter, hidden})) << c.what;
        // Every document's private copy goes, shown or not, whenever its sheet could have changed.
        if (!c.names.IsEmpty() && c.names[0] == "Unknown")
            continue;
        // This includes current when its view was passed over, and letter even when only Book was
        // named.
        for (StoredRichTextDocument* document : {current, stale, letter, hidden})
            EXPECT_FALSE(document->IsBufferLoaded()) << c.what;
    }
}

TEST_F(RichTextProjectTest, DocumentsOfOtherProjectsAreNeverTouched)
{
    tsProjectManager manager;
    auto first = MakeProject();
    auto second = MakeProject();
    manager.AddProject(first.get());
    manager.AddProject(second.get());
    tsDocument* firstFolder = m_world.AddFolder(first.get(), first->GetProjectRoot(), "Folder");
    StoredRichTextDocument* inFolder = AddDocument(*first, firstFolder, &first->m_book, "Old");
    StoredRichTextDocument* top = AddDocument(*first, first->GetProjectRoot(), &first->m_book, "Old");
    StoredRichTextDocument* elsewhere = AddDocument(*second, second->GetProjectRoot(), &second->m_book, "Old");
    NoteDocument* note = m_world.AddNote(first.get(), first->GetProjectRoot(), "note");

    first->UpdateDocumentStyleSheets(Names({}), true, nullptr);
    // Passing elsewhere as well makes a sheet that strayed into the second project show up as an
    // extra entry.
    EXPECT_EQ((std::vector<std::pair<tsDocument*, wxString>>{{inFolder, "Book"}, {top, "Book"}}),
              Applied({inFolder, top, elsewhere}));
    EXPECT_TRUE(elsewhere->IsBufferLoaded());

    tsDocumentList documents;
    // With null as the second argument the documents of both projects are gathered, without roots,
    // folders or notes.
    EXPECT_TRUE(CollectRichTextDocuments(documents, nullptr));
    EXPECT_EQ((tsDocumentList{inFolder, top, elsewhere}), documents);
    documents.clear();
    CollectDocuments(documents, first.get(), nullptr);
    // A parent comes before its children, and a folder's contents before the folder's next
    // sibling.
    EXPECT_EQ((tsDocumentList{first->GetProjectRoot(), firstFolder, inFolder, top, note}), documents);

    // The manager is declared first and so outlives both projects; removing them keeps it from
    // holding pointers to destroyed ones.
    manager.RemoveProject(first.get());
    manager.RemoveProject(second.get());
}

} // namespace
