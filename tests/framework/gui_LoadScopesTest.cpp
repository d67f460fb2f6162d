/*
 * Checks the scopes that decide how long document content stays loaded, and in which form
 * documents are written. A load guard loads a document and unloads it again at the end of its
 * block, unless an enclosing tsKeepDocumentsLoaded scope postpones that to its own end. Such
 * scopes are opened and closed by static Begin and End calls that share one nesting count and one
 * flag, so each test has to leave them balanced. The remaining tests cover document locations,
 * custom objects and the helpers that write streams and bytes to files.
 */
#include "framework/tsDocumentLoadGuard.h"

#include "framework/FrameworkFiles.h"
#include "framework/tsCustomObject.h"
#include "framework/tsDocument.h"
#include "framework/tsDocumentLocation.h"
#include "framework/tsProjectManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <memory>

using namespace quobe::test;

namespace {

// Loads nothing but counts the requests, so a test can tell a real load from a document that was
// loaded already. HasView is answered from m_shown, which stands in for an open view.
class LazyDocument : public tsDocument
{
public:
    explicit LazyDocument(const wxString& title = wxString()) : tsDocument(title) {}

    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
    bool LoadContent() override
    {
        ++m_loads;
        SetLoaded(true);
        return true;
    }
    bool UnloadContent() override
    {
        ++m_unloads;
        SetLoaded(false);
        return true;
    }
    bool HasView() const override { return m_shown; }

    int m_loads = 0;
    int m_unloads = 0;
    bool m_shown = false;
};

// Its root document is the test's.
class RootManager : public tsProjectManager
{
public:
    explicit RootManager(tsDocument* root) : m_root(root) {}
    tsDocument* GetRootDocument() const override { return m_root; }

private:
    tsDocument* m_root;
};

// The manager's root document with one open project's root node holding the documents.
class LoadScopeTest : public ::testing::Test
{
protected:
    // Builds the chain root, project, a, b. The keep-loaded flag is static, so it is cleared in
    // case an earlier test left it set.
    void SetUp() override
    {
        tsDocumentLoadGuard::SetKeepDocumentsLoaded(false);
        m_root.AddChild(&m_projectRoot, nullptr);
        m_projectRoot.AddChild(&m_a, nullptr);
        m_a.AddChild(&m_b, nullptr);
        m_manager = std::make_unique<RootManager>(&m_root);
    }
    // The manager goes first because it points to m_root. The documents are members of the
    // fixture, so each is taken out of its parent, innermost first, before their destructors run.
    void TearDown() override
    {
        m_manager.reset();
        m_a.RemoveChild(&m_b);
        m_projectRoot.RemoveChild(&m_a);
        m_root.RemoveChild(&m_projectRoot);
        // Fails the test that left a Begin without its End, rather than a later one.
        EXPECT_EQ(0, tsKeepDocumentsLoaded::GetNestingCount());
        tsDocumentLoadGuard::SetKeepDocumentsLoaded(false);
    }

    LazyDocument m_root{wxT("root")};
    LazyDocument m_projectRoot{wxT("project")};
    LazyDocument m_a{wxT("a")};
    LazyDocument m_b{wxT("b")};
    std::unique_ptr<RootManager> m_manager;
};

TEST_F(LoadScopeTest, GuardUnloadsOnlyWhatItLoaded)
{
    struct Case
    {
        const char* name;
        bool loadedBefore;
        bool shown;
        bool keepLoaded;
        bool unloaded;
    };
    // The guard unloads in the first row alone. In each other row one single condition holds,
    // which shows that it is enough by itself to keep the content.
    const Case cases[] = {
        {"not loaded before", false, false, false, true},
        {"loaded before", true, false, false, false},
        {"shown in a view", false, true, false, false},
        {"asked to keep it loaded", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LazyDocument document;
        document.SetLoaded(c.loadedBefore);
        document.m_shown = c.shown;
        {
            tsDocumentLoadGuard guard(&document, c.keepLoaded);
            EXPECT_TRUE(document.IsLoaded());
            // A document that is loaded already gets no LoadContent call. The other three rows
            // need one, including the one shown in a view.
            EXPECT_EQ(c.loadedBefore ? 0 : 1, document.m_loads);
            EXPECT_EQ(c.unloaded, guard.WillUnload());
        }
        EXPECT_EQ(c.unloaded ? 1 : 0, document.m_unloads);
        EXPECT_EQ(!c.unloaded, document.IsLoaded());
    }
    // A null document is accepted, and there is then nothing to unload.
    tsDocumentLoadGuard nothing(nullptr);
    EXPECT_FALSE(nothing.WillUnload());
}

TEST_F(LoadScopeTest, ScopeKeepsGuardedDocumentsAndUnloadsIdleOnesAtTheEnd)
{
    // The root is loaded although no guard touches it, so the end of the scope has a document it
    // must pass over.
    m_root.SetLoaded(true);
    tsKeepDocumentsLoaded::Begin(true);
    EXPECT_TRUE(tsDocumentLoadGuard::GetKeepDocumentsLoaded());
    {
        tsDocumentLoadGuard guardA(&m_a);
        tsDocumentLoadGuard guardB(&m_b);
    }
    EXPECT_TRUE(m_a.IsLoaded());
    EXPECT_TRUE(m_b.IsLoaded());
    // Gives the end of the scope a reason to spare b, while a is loaded in the same way and has
    // none.
    m_b.SetModifiedQuietly(true);
    tsKeepDocumentsLoaded::End();

    EXPECT_FALSE(tsDocumentLoadGuard::GetKeepDocumentsLoaded());
    EXPECT_FALSE(m_a.IsLoaded());
    EXPECT_TRUE(m_b.IsLoaded()) << "a modified document stays loaded";
    EXPECT_TRUE(m_root.IsLoaded()) << "only documents of open projects are unloaded";
}

TEST_F(LoadScopeTest, ScopeWithoutUnloadRequestLeavesDocumentsLoaded)
{
    // The scope still stops the guard from unloading. With false it also unloads nothing at its
    // own end, so a stays loaded for good.
    tsKeepDocumentsLoaded::Begin(false);
    {
        tsDocumentLoadGuard guard(&m_a);
    }
    tsKeepDocumentsLoaded::End();
    EXPECT_TRUE(m_a.IsLoaded());
    EXPECT_EQ(0, m_a.m_unloads);
}

TEST_F(LoadScopeTest, OnlyTheOutermostScopeActs)
{
    tsKeepDocumentsLoaded::Begin(true);
    // The nesting count goes to 2 here and back to 1 at the first End, which leaves both the flag
    // and the document alone. The false of this inner call does not cancel the true of the outer
    // one.
    tsKeepDocumentsLoaded::Begin(false);
    {
        tsDocumentLoadGuard guard(&m_a);
    }
    tsKeepDocumentsLoaded::End();
    EXPECT_TRUE(tsDocumentLoadGuard::GetKeepDocumentsLoaded());
    EXPECT_TRUE(m_a.IsLoaded());
    tsKeepDocumentsLoaded::End();
    EXPECT_FALSE(tsDocumentLoadGuard::GetKeepDocumentsLoaded());
    EXPECT_FALSE(m_a.IsLoaded()) << "the outer scope's unload request decides";

    // An End without its Begin changes nothing.
    tsKeepDocumentsLoaded::End();
    EXPECT_EQ(0, tsKeepDocumentsLoaded::GetNestingCount());
}

TEST_F(LoadScopeTest, FlagAlreadySetIsRestoredAndNothingUnloaded)
{
    // The flag was on before the scope began. End therefore puts it back to true, and a stays
    // loaded although Begin asked for unloading.
    tsDocumentLoadGuard::SetKeepDocumentsLoaded(true);
    m_a.SetLoaded(true);
    tsKeepDocumentsLoaded::Begin(true);
    tsKeepDocumentsLoaded::End();
    EXPECT_TRUE(tsDocumentLoadGuard::GetKeepDocumentsLoaded());
    EXPECT_TRUE(m_a.IsLoaded());
}

TEST(DocumentWriteScope, CompressedContainerOnlyInsideAScopeOfMode1)
{
    EXPECT_FALSE(tsDocumentWriteScope::IsCompressedContainer());
    tsDocumentWriteScope::Begin(tsWRITE_MODE_COMPRESSED_CONTAINER);
    EXPECT_TRUE(tsDocumentWriteScope::IsCompressedContainer());
    // The mode is replaced, not stacked: the inner End does not bring back the compressed mode,
    // and the mode remains 0 until the outer scope has ended as well.
    tsDocumentWriteScope::Begin(0);
    EXPECT_FALSE(tsDocumentWriteScope::IsCompressedContainer()) << "a nested scope replaces the mode";
    tsDocumentWriteScope::End();
    EXPECT_FALSE(tsDocumentWriteScope::IsCompressedContainer()) << "until the outermost ends";
    EXPECT_EQ(1, tsDocumentWriteScope::GetNestingCount());
    tsDocumentWriteScope::End();
    EXPECT_EQ(0, tsDocumentWriteScope::GetMode());
    EXPECT_FALSE(tsDocumentWriteScope::IsCompressedContainer());

    // The opposite order: the inner scope switches the compressed mode on inside an outer scope
    // that began without it.
    tsDocumentWriteScope::Begin(0);
    tsDocumentWriteScope::Begin(tsWRITE_MODE_COMPRESSED_CONTAINER);
    EXPECT_TRUE(tsDocumentWriteScope::IsCompressedContainer());
    tsDocumentWriteScope::End();
    tsDocumentWriteScope::End();
    EXPECT_FALSE(tsDocumentWriteScope::IsCompressedContainer());
    // One End too many; the count stays at 0 instead of going negative.
    tsDocumentWriteScope::End();
    EXPECT_EQ(0, tsDocumentWriteScope::GetNestingCount());
}

TEST(DocumentLocation, InitCopyAndEquality)
{
    tsDocumentLocation location;
    EXPECT_TRUE(location.IsEmpty());
    EXPECT_EQ(-1, location.m_partIndex);
    EXPECT_EQ(-1, location.m_caretPosition);
    location.m_documentId = 12;
    location.m_partIndex = 2;
    location.m_objectPath = wxT("0.3.1");
    location.m_caretPosition = 40;
    location.m_label = wxT("Back");
    location.m_documentTitle = wxT("Chapter");

    tsDocumentLocation copy;
    copy.Copy(location);
    EXPECT_TRUE(copy.IsEqual(location));
    copy.m_objectPath = wxT("0.3.2");
    EXPECT_FALSE(copy.IsEqual(location));
    copy.m_objectPath = location.m_objectPath;
    // Differs from the original in the case of one letter.
    copy.m_documentTitle = wxT("chapter");
    EXPECT_FALSE(copy.IsEqual(location)) << "texts compare exactly";

    // The location counts as empty again although its label and object path remain, so emptiness
    // does not depend on those texts.
    location.Init();
    EXPECT_TRUE(location.IsEmpty());
    EXPECT_EQ(wxT("Back"), location.m_label) << "Init keeps the texts";
    EXPECT_EQ(wxT("0.3.1"), location.m_objectPath);
}

// Gives fixed answers to what the base class asks, so that an object can be created and tied to a
// document.
class MemoObject : public tsCustomObject
{
public:
    using tsCustomObject::tsCustomObject;
    bool WriteData(wxOutputStream&) override { return true; }
    bool ReadData(wxInputStream&) override { return true; }
    wxString GetObjectId() const override { return wxT("memo 1"); }
    wxString GetDataType() const override { return wxT("Memo"); }
    wxString GetTitle() const override { return wxT("memo"); }
    void SetModified(bool) override {}
    bool IsModified() const override { return false; }
    void SetLoaded(bool) override {}
    bool IsLoaded() const override { return false; }
};

TEST(CustomObject, KeepsItsDocumentAndFindsNoChildObjectsWithoutAProject)
{
    LazyDocument document;
    MemoObject object(&document);
    EXPECT_EQ(&document, object.GetDocument());
    wxArrayString ids;
    EXPECT_FALSE(document.FindChildObjects(ids));
    EXPECT_TRUE(ids.IsEmpty());
}

TEST(StreamFiles, CopyAndWriteBytes)
{
    TempDir dir;
    const char data[] = "0123456789";
    wxMemoryInputStream input(data, 10);
    // Ten bytes are available and four are asked for, so the copy must stop at the requested
    // length.
    EXPECT_TRUE(CopyStreamToFile(input, dir.File(wxT("part")), 4));
    EXPECT_EQ(Ascii("0123"), ReadBytes(dir.File(wxT("part"))));
    // Three bytes cannot fill a request for four, and the copy reports failure.
    wxMemoryInputStream shortInput(data, 3);
    EXPECT_FALSE(CopyStreamToFile(shortInput, dir.File(wxT("short")), 4));
    // The input holds more than the one byte requested, so the missing folder is what makes this
    // copy fail.
    wxMemoryInputStream any(data, 3);
    EXPECT_FALSE(CopyStreamToFile(any, dir.File(wxT("missing/file")), 1));

    EXPECT_TRUE(WriteBytesToFile(dir.File(wxT("bytes")), data, 10));
    EXPECT_EQ(Ascii("0123456789"), ReadBytes(dir.File(wxT("bytes"))));
    // A null pointer is accepted together with length 0, and the file is still created.
    EXPECT_TRUE(WriteBytesToFile(dir.File(wxT("empty")), nullptr, 0));
    EXPECT_TRUE(ReadBytes(dir.File(wxT("empty"))).empty());
    EXPECT_FALSE(WriteBytesToFile(dir.File(wxT("missing/file")), data, 10));
}

} // namespace
