/*
 * Checks how projects and their documents are stored, using test doubles that keep everything in
 * memory. A handler is picked from a global list by the path's extension and creates a storage,
 * and that storage writes a document's bytes into the table named by a context. The doubles log
 * what reaches them in the globals g_events and g_prompts, while g_answer supplies the next reply
 * to a title prompt, so a test sets it before anything can ask. The fixtures clear the logs before
 * each of their tests, and also undo the global prompt function and handler list afterwards, since
 * both outlive a single test.
 */
#include "framework/tsProjectStorage.h"

#include "framework/tsAutoSaveRegistry.h"
#include "framework/tsDocument.h"
#include "framework/tsProjectManager.h"
#include "framework/tsThumbnailBundle.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/txtstrm.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A document whose whole stored content is m_text. Title and id are not part of the bytes, so a
// document that is to be loaded needs its id set first, or it looks under another key.
class NoteDocument : public tsDocument
{
public:
    explicit NoteDocument(const wxString& title = wxString()) : tsDocument(title) {}

    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
    bool WriteContent(wxOutputStream& stream) override
    {
        const wxScopedCharBuffer utf8 = m_text.utf8_str();
        // The length is that of the UTF-8 buffer, not of m_text: a dash such as U+2014 is one
        // character but three bytes, and counting characters would cut off the end.
        stream.Write(utf8.data(), utf8.length());
        return stream.IsOk();
    }
    bool ReadContent(wxInputStream& stream) override
    {
        std::string bytes;
        char buffer[64];
        // LastRead gives the size of the piece just read, so a short last piece is appended before
        // the next read returns 0 and ends the loop. For example, 150 bytes arrive as 64, 64 and
        // 22.
        while (stream.Read(buffer, sizeof buffer).LastRead() > 0)
            bytes.append(buffer, stream.LastRead());
        // Decoding waits until all bytes are collected, because a multi-byte character may
        // straddle two 64-byte pieces and neither half would be valid UTF-8 alone. The old text is
        // replaced, not extended.
        m_text = wxString::FromUTF8(bytes.data(), bytes.size());
        return true;
    }

    wxString m_text;
};

// Keeps every stored object in memory, one map of rows per table, so that what a context
// selects is visible.
class MemoryStorage : public tsProjectStorage
{
public:
    using Table = std::map<wxString, std::string>;

    // The new storage starts with empty tables and takes nothing over from this one. The caller
    // owns it.
    tsProjectStorage* CreateInstance() const override { return new MemoryStorage; }
    bool HasDocumentFiles() const override { return false; }
    bool CreateProjectFile(tsProjectManager*, tsProject*, const wxString&, int) override { return true; }
    // The return value and the result are separate answers here: the call returns true while
    // result reports tsOPEN_FAILED.
    bool OpenProjectFile(tsProjectManager*, tsProject*, const wxString&, int& result) override
    {
        result = tsOPEN_FAILED;
        return true;
    }
    bool CloseProjectFile(tsProjectManager*, tsProject*, int) override { return true; }
    bool SaveProject(tsProjectManager*, tsProject*, int) override { return true; }
    bool SaveProjectIfModified(tsProjectManager*, tsProject*, bool) override { return true; }
    bool RevertProject(tsProjectManager*, tsProject*) override { return true; }
    bool SaveProjectAs(tsProjectManager*, tsProject*, const wxString&) override { return true; }
    wxUIntPtr ReservedValue() const override { return 0; }

    // Reads from the table of the save context, so auto-saved text is never returned here. It
    // fails when no row has the document's key.
    bool LoadDocument(tsProjectManager*, tsProject* project, tsDocument* document) override
    {
        return ReadObject(CreateContext(project, tsSTORAGE_CONTEXT_SAVE), KeyOf(document), *document);
    }
    bool SaveDocument(tsProjectManager*, tsProject* project, tsDocument* document, int) override
    {
        return WriteObject(CreateContext(project, tsSTORAGE_CONTEXT_SAVE), KeyOf(document), *document);
    }
    bool AutoSave(tsProjectManager*, tsProject* project) override
    {
        // Stops at the first document that fails to write; rows written before it stay. The list
        // is not emptied afterwards, so the same documents are written again by the next call.
        for (tsDocument* document : m_modified) {
            if (!WriteObject(CreateContext(project, tsSTORAGE_CONTEXT_AUTOSAVE), KeyOf(document), *document))
                return false;
        }
        return true;
    }
    bool CanAutoSave(tsProjectManager*) override { return true; }
    bool InitialiseNewDocument(tsProjectManager*, tsProject*, tsDocument*, int, wxObject*) override
    {
        return true;
    }
    bool MarkDocumentAdded(tsProjectManager*, tsProject*, tsDocument* document) override
    {
        m_added.push_back(KeyOf(document));
        return true;
    }
    bool UnmarkDocumentAdded(tsProjectManager*, tsProject*, tsDocument*) override { return true; }
    bool MarkDocumentDeleted(tsProjectManager*, tsProject*, tsDocument* document) override
    {
        m_deleted.push_back(KeyOf(document));
        return true;
    }
    bool UnmarkDocumentDeleted(tsProjectManager*, tsProject*, tsDocument* document) override
    {
        // Removes every entry with this key, so a document marked deleted twice is fully unmarked
        // by one call.
        m_deleted.erase(std::remove(m_deleted.begin(), m_deleted.end(), KeyOf(document)), m_deleted.end());
        return true;
    }
    // Without a filter every marked object is purged; with one, only the ids it accepts. Only rows
    // in "objects" are erased, so an auto-saved row with the same id survives.
    bool PurgeDeletedObjects(tsProject*, const tsObjectIdFilter* filter) override
    {
        std::vector<wxString> kept;
        for (const wxString& id : m_deleted) {
            if (filter && !filter->Accepts(id))
                kept.push_back(id);
            else
                m_tables["objects"].erase(id);
        }
        // Refused ids stay marked, which lets a later call with another filter, or none, still
        // purge them.
        m_deleted = kept;
        return true;
    }
    wxString GetDocumentObjectId(tsProjectManager*, tsProject*, const tsDocument* document) override
    {
        return KeyOf(document);
    }
    bool LoadCustomObject(tsProject*, tsCustomObject*, const tsStorageContext&) override { return false; }
    bool SaveCustomObject(tsProject*, tsCustomObject*, const tsStorageContext&) override { return false; }
    bool DeleteCustomObject(tsProject*, tsCustomObject*, const tsStorageContext&) override { return false; }
    bool CustomObjectExists(tsProject*, tsCustomObject*, const tsStorageContext&) override { return false; }
    tsStorageContext CreateContext(tsProject* project, int kind) override
    {
        // Any kind other than tsSTORAGE_CONTEXT_AUTOSAVE selects "objects". The two names keep
        // both copies of a document apart although they share one key.
        return tsStorageContext(project, kind == tsSTORAGE_CONTEXT_AUTOSAVE ? "autosaved" : "objects");
    }
    bool FindChildObjects(tsProject*, tsDocument*, wxArrayString&) override { return true; }
    bool CanStoreThumbnails(tsProjectManager*, tsProject*, int) override { return m_thumbnails; }
    bool LoadThumbnail(tsProjectManager*, tsProject*, tsDocument*, tsThumbnailBundle&) override
    {
        ++m_thumbnailCalls;
        return true;
    }
    bool SaveThumbnail(tsProjectManager*, tsProject*, tsDocument*, const tsThumbnailBundle&) override
    {
        ++m_thumbnailCalls;
        return true;
    }

    // The key is the id in decimal, so id 7 gives "7". Two documents with the same id share a row,
    // which the tests use to load a saved text into a second document.
    static wxString KeyOf(const tsDocument* document) { return wxString::Format("%d", document->GetId()); }

    bool WriteObject(const tsStorageContext& context, const wxString& key, tsDocument& document)
    {
        wxMemoryOutputStream out;
        // The content goes to a temporary stream first, so a failed write leaves any earlier row
        // untouched.
        if (!document.WriteContent(out))
            return false;
        std::string bytes(out.GetLength(), '\0');
        out.CopyTo(bytes.data(), bytes.size());
        // Creates the table and the row when they are absent and replaces the row when it exists.
        // A document without text still gets a row, holding zero bytes.
        m_tables[context.GetTableName()][key] = bytes;
        return true;
    }
    bool ReadObject(const tsStorageContext& context, const wxString& key, tsDocument& document)
    {
        // Indexing adds an empty table when the name is new, so reading can add a table but never
        // a row.
        const Table& table = m_tables[context.GetTableName()];
        const auto row = table.find(key);
        if (row == table.end())
            return false;
        // The stream reads straight from the row's memory without copying it, so the row must stay
        // unchanged until ReadContent returns.
        wxMemoryInputStream in(row->second.data(), row->second.size());
        return document.ReadContent(in);
    }

    std::map<wxString, Table> m_tables;
    // Documents for AutoSave to write, filled by the tests. The pointers are not owned, so the
    // documents must outlive any AutoSave call.
    std::vector<tsDocument*> m_modified;
    std::vector<wxString> m_added;
    std::vector<wxString> m_deleted;
    bool m_thumbnails = true;
    int m_thumbnailCalls = 0;
};

// Only the pure operations, so that the base's own answers show.
class BareStorage : public MemoryStorage
{
public:
    bool AutoSave(tsProjectManager* manager, tsProject* project) override
    {
        return tsProjectStorage::AutoSave(manager, project);
    }
    bool CanAutoSave(tsProjectManager* manager) override { return tsProjectStorage::CanAutoSave(manager); }
};

// The arguments of one prompt, in the order RecordingPrompt receives them; its braced initialiser
// depends on that order.
struct PromptCall
{
    wxString message;
    wxString caption;
    wxString defaultText;
    wxWindow* parent = nullptr;
};

std::vector<PromptCall> g_prompts;
wxString g_answer;

// Stands in for a dialog: it notes what was asked and returns at once, so no window opens and a
// test decides the reply through g_answer.
wxString RecordingPrompt(const wxString& message, const wxString& caption, const wxString& defaultText,
                         wxWindow* parent)
{
    g_prompts.push_back({message, caption, defaultText, parent});
    return g_answer;
}

// Installs the recording prompt for each test. g_answer is not reset here and keeps its value from
// the test before, so each test assigns its own.
class TitlePromptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_prompts.clear();
        tsProjectStorage::SetTitlePromptFunction(RecordingPrompt);
    }
    void TearDown() override { tsProjectStorage::SetTitlePromptFunction(nullptr); }
};

// One log for all handlers, so that the order of events across several of them can be compared.
// Handlers in tests without the fixture write to it too, which is why HandlerListTest clears it
// first.
std::vector<std::string> g_events;

class CountingHandler : public tsProjectStorageHandler
{
public:
    CountingHandler(const std::string& name, const wxString& extension, bool recovers = true)
        : tsProjectStorageHandler(extension), m_name(name), m_recovers(recovers)
    {
    }
    CountingHandler(const std::string& name, const wxArrayString& extensions)
        : tsProjectStorageHandler(extensions), m_name(name)
    {
    }
    // Logging from the destructor makes it visible when the handler list deletes a handler and
    // when it does not.
    ~CountingHandler() override { g_events.push_back("delete " + m_name); }

    tsProjectStorage* CreateStorage(const wxString& path, tsProject* project) override
    {
        g_events.push_back("create " + m_name + " " + path.ToStdString());
        // Kept so that a test can see which project reached the handler; it is only compared,
        // never used.
        m_project = project;
        return new MemoryStorage;
    }
    // Being willing to recover is not enough, the extension must match as well. With m_recovers
    // false the handler still takes paths for CreateStorage.
    bool CanRecover(const wxString& path) const override { return m_recovers && CanHandle(path); }
    bool RecoverAutoSavedProject(tsProjectManager*, const tsAutoSaveItem& item, tsAutoSaveRegistry&) override
    {
        g_events.push_back("autosaved " + m_name + " " + item.GetOriginalFilename().ToStdString());
        return true;
    }
    bool RecoverRelocatedProject(tsProjectManager*, const tsAutoSaveItem& item, tsAutoSaveRegistry&) override
    {
        g_events.push_back("relocated " + m_name + " " + item.GetOriginalFilename().ToStdString());
        return true;
    }

    std::string m_name;
    bool m_recovers = true;
    tsProject* m_project = nullptr;
};

// Leaves the global list as empty as it found it.
class HandlerListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, so no test runs on top of handlers left in the
        // list by something else.
        ASSERT_TRUE(tsProjectStorageHandler::GetHandlers().empty());
        g_events.clear();
    }
    // Deletes the handlers still listed, which is why the tests create them with new and never
    // delete them. The events this logs are dropped by the next SetUp.
    void TearDown() override { tsProjectStorageHandler::CleanUpHandlers(); }
};

// A made-up address that only serves to be recognised when it comes back. Nothing may dereference
// it.
tsProject* const kProject = reinterpret_cast<tsProject*>(0x1000);

} // namespace

// What counts is the part after the last dot of the file name: "archive.tar.quobe" gives "quobe",
// but "book.quobe.bak" gives "bak". A dot in a directory name does not count, and ".quobe" is a
// name without extension.
TEST(StorageHandler, MatchesTheLowerCasedExtensionOfThePath)
{
    const CountingHandler handler("sql", "quobe");
    const struct
    {
        const char* path;
        bool accepted;
    } cases[] = {
        {"book.quobe", true},
        {"/home/ann/Book.QUOBE", true},
        {"C:/Books/book.QuObE", true},
        {"archive.tar.quobe", true},
        {"book", false},
        {"book.quobe.bak", false},
        {"book.quob", false},
        {"/books.quobe/book", false},
        {".quobe", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.accepted, handler.CanHandle(c.path)) << c.path;
}

TEST(StorageHandler, ExtensionsAreKeptInLowerCaseAndCopied)
{
    const CountingHandler single("upper", "QUOBE");
    EXPECT_TRUE(single.CanHandle("book.quobe"));
    ASSERT_EQ(1u, single.GetExtensions().size());
    EXPECT_EQ("quobe", single.GetExtensions()[0]);

    wxArrayString extensions;
    extensions.Add("vproj");
    extensions.Add("Xml");
    const CountingHandler several("xml", extensions);
    // Changes the caller's array after construction; the handler must keep its own copy, so
    // "a.quobe" is still refused.
    extensions.Add("quobe");
    EXPECT_TRUE(several.CanHandle("a.VPROJ"));
    EXPECT_TRUE(several.CanHandle("a.xml"));
    EXPECT_FALSE(several.CanHandle("a.quobe"));
}

TEST(StorageHandler, OnlyAnEmptyEntryTakesAPathWithoutExtension)
{
    const CountingHandler plain("plain", "");
    EXPECT_TRUE(plain.CanHandle("/projects/book"));
    EXPECT_FALSE(plain.CanHandle("/projects/book.quobe"));

    // A handler built from an array without entries refuses even a path that has no extension:
    // having nothing to match is not the same as matching a missing extension.
    struct NoExtensions : CountingHandler
    {
        NoExtensions() : CountingHandler("none", wxArrayString()) {}
    } none;
    EXPECT_FALSE(none.CanHandle("/projects/book"));
    EXPECT_FALSE(none.CanHandle("/projects/book.quobe"));
}

// The first two calls list sql and xml; adding sql again or adding null changes nothing, so the
// size stays 2. Listing a handler twice would also make clean-up delete it twice.
TEST_F(HandlerListTest, AddingAppendsAndInsertingGoesFirst)
{
    auto* sql = new CountingHandler("sql", "quobe");
    auto* other = new CountingHandler("other", "quobe");
    auto* xml = new CountingHandler("xml", "vproj");
    tsProjectStorageHandler::AddHandler(sql);
    tsProjectStorageHandler::AddHandler(xml);
    tsProjectStorageHandler::AddHandler(sql); // already listed
    tsProjectStorageHandler::AddHandler(nullptr);
    EXPECT_EQ(2u, tsProjectStorageHandler::GetHandlers().size());
    EXPECT_EQ(sql, tsProjectStorageHandler::FindHandler("a.QUOBE"));
    EXPECT_EQ(xml, tsProjectStorageHandler::FindHandler("a.vproj"));
    EXPECT_EQ(nullptr, tsProjectStorageHandler::FindHandler("a.txt"));
    EXPECT_EQ(nullptr, tsProjectStorageHandler::FindHandler("a"));

    // Both other and sql take "quobe", so the lookup now finds other only because it stands in
    // front.
    tsProjectStorageHandler::InsertHandler(other);
    EXPECT_EQ(other, tsProjectStorageHandler::GetHandlers().front());
    EXPECT_EQ(other, tsProjectStorageHandler::FindHandler("a.quobe"));
}

TEST_F(HandlerListTest, RemovingDeletesOnlyListedHandlersAndCleanUpDeletesAll)
{
    auto* sql = new CountingHandler("sql", "quobe");
    auto* xml = new CountingHandler("xml", "vproj");
    tsProjectStorageHandler::AddHandler(sql);
    tsProjectStorageHandler::AddHandler(xml);

    // Removing a listed handler also deletes it, so sql must not be used after this line.
    EXPECT_TRUE(tsProjectStorageHandler::RemoveHandler(sql));
    EXPECT_EQ((std::vector<std::string>{"delete sql"}), g_events);
    EXPECT_EQ(nullptr, tsProjectStorageHandler::FindHandler("a.quobe"));

    // This handler lives on the stack, so deleting it would be an error. The unchanged event count
    // shows that a refused removal leaves it alone; its own delete event comes only when the test
    // returns.
    CountingHandler unlisted("unlisted", "quobe");
    EXPECT_FALSE(tsProjectStorageHandler::RemoveHandler(&unlisted));
    EXPECT_FALSE(tsProjectStorageHandler::RemoveHandler(nullptr));
    EXPECT_EQ(1u, g_events.size());

    tsProjectStorageHandler::CleanUpHandlers();
    EXPECT_TRUE(tsProjectStorageHandler::GetHandlers().empty());
    EXPECT_EQ((std::vector<std::string>{"delete sql", "delete xml"}), g_events);
}

TEST_F(HandlerListTest, TheFirstHandlerTakingThePathMakesTheStorage)
{
    auto* first = new CountingHandler("first", "quobe");
    auto* second = new CountingHandler("second", "quobe");
    tsProjectStorageHandler::AddHandler(first);
    tsProjectStorageHandler::AddHandler(second);

    // The caller owns the storage that the handler creates.
    std::unique_ptr<tsProjectStorage> storage(
        tsProjectStorageHandler::CreateStorageForFile("/b/Book.QUOBE", kProject));
    ASSERT_NE(nullptr, storage);
    EXPECT_TRUE(storage->IsKindOf(wxCLASSINFO(tsProjectStorage)));
    EXPECT_EQ(kProject, first->m_project);
    // A single event shows that the second handler was never asked, and that the path arrives with
    // its case unchanged although matching ignores case.
    EXPECT_EQ((std::vector<std::string>{"create first /b/Book.QUOBE"}), g_events);

    // No handler is asked for an empty path or an unknown kind: the caller falls back on its own.
    g_events.clear();
    EXPECT_EQ(nullptr, tsProjectStorageHandler::CreateStorageForFile("", kProject));
    EXPECT_EQ(nullptr, tsProjectStorageHandler::CreateStorageForFile("/b/book.txt", kProject));
    EXPECT_TRUE(g_events.empty());
}

TEST_F(HandlerListTest, RecoveryGoesToTheFirstHandlerThatRecovers)
{
    // Takes the extension but does not recover, so the search has to go past it although it is
    // listed first.
    auto* declines = new CountingHandler("declines", "quobe", false);
    auto* first = new CountingHandler("first", "quobe");
    auto* second = new CountingHandler("second", "quobe");
    tsProjectStorageHandler::AddHandler(declines);
    tsProjectStorageHandler::AddHandler(first);
    tsProjectStorageHandler::AddHandler(second);

    tsAutoSaveRegistry registry;
    const tsAutoSaveItem item("/b/book.quobe", "/tmp/book.quobe");
    tsProjectStorageHandler* handler =
        tsProjectStorageHandler::FindRecoveryHandler(item.GetOriginalFilename());
    // Fatal, because the next lines call through the pointer.
    ASSERT_EQ(first, handler);
    EXPECT_TRUE(handler->RecoverAutoSave(nullptr, item, registry));
    EXPECT_TRUE(handler->RestoreRelocated(nullptr, item, registry));
    // Each call reaches its own override in the handler, and the item hands over the original
    // path, not the one under "/tmp".
    EXPECT_EQ((std::vector<std::string>{"autosaved first /b/book.quobe", "relocated first /b/book.quobe"}),
              g_events);
    EXPECT_EQ(nullptr, tsProjectStorageHandler::FindRecoveryHandler("/b/book.vproj"));
}

TEST(ProjectStorage, DocumentsRoundTripThroughTheTableTheirContextNames)
{
    MemoryStorage storage;
    NoteDocument original("Chapter");
    original.SetId(7);
    // The text mixes characters of one, two and three bytes, so byte and character counts differ.
    // The space after the last escape matters: a hex escape runs on over following hex digits, and
    // the "f" of "first" is one.
    original.m_text = wxString::FromUTF8("Über alles \xe2\x80\x94 first draft");

    EXPECT_TRUE(storage.SaveDocument(nullptr, nullptr, &original, 0));
    EXPECT_EQ("7", storage.GetDocumentObjectId(nullptr, nullptr, &original));
    ASSERT_EQ(1u, storage.m_tables["objects"].count("7"));

    // Auto-saving writes the newer text to its own table and leaves the saved copy alone.
    const wxString saved = original.m_text;
    // Only the document in memory changes here; the row in "objects" still holds the first draft.
    original.m_text = "second draft";
    storage.m_modified.push_back(&original);
    ASSERT_TRUE(storage.CanAutoSave(nullptr));
    EXPECT_TRUE(storage.AutoSave(nullptr, nullptr));

    // Having the same id gives this copy the same key, and so the row that the original wrote.
    NoteDocument copy;
    copy.SetId(7);
    EXPECT_TRUE(storage.LoadDocument(nullptr, nullptr, &copy));
    EXPECT_EQ(saved, copy.m_text);

    NoteDocument recovered;
    recovered.SetId(7);
    // LoadDocument uses the save context only, so the auto-saved row has to be read through its
    // own context.
    ASSERT_TRUE(
        storage.ReadObject(storage.CreateContext(nullptr, tsSTORAGE_CONTEXT_AUTOSAVE), "7", recovered));
    EXPECT_EQ("second draft", recovered.m_text);

    // No row has the key "8", so loading fails before ReadContent is called.
    NoteDocument missing;
    missing.SetId(8);
    EXPECT_FALSE(storage.LoadDocument(nullptr, nullptr, &missing));
}

TEST(ProjectStorage, DeletedObjectsArePurgedAllOrByFilter)
{
    MemoryStorage storage;
    NoteDocument one, two;
    one.SetId(1);
    two.SetId(2);
    storage.SaveDocument(nullptr, nullptr, &one, 0);
    storage.SaveDocument(nullptr, nullptr, &two, 0);
    storage.MarkDocumentDeleted(nullptr, nullptr, &one);
    storage.MarkDocumentDeleted(nullptr, nullptr, &two);

    struct OnlyOne : tsObjectIdFilter
    {
        bool Accepts(const wxString& id) const override { return id == "1"; }
    } onlyOne;
    // Both ids are marked. The filter accepts "1", whose row is erased, and refuses "2", which
    // keeps its row and its mark.
    EXPECT_TRUE(storage.PurgeDeletedDocuments(nullptr, nullptr, &onlyOne, 0));
    EXPECT_EQ(0u, storage.m_tables["objects"].count("1"));
    EXPECT_EQ(1u, storage.m_tables["objects"].count("2"));
    EXPECT_EQ((std::vector<wxString>{"2"}), storage.m_deleted);

    // With no filter the remaining mark, "2", is purged as well, which leaves both the table and
    // the list empty.
    EXPECT_TRUE(storage.PurgeDeletedObjects(nullptr, nullptr));
    EXPECT_TRUE(storage.m_tables["objects"].empty());
    EXPECT_TRUE(storage.m_deleted.empty());
}

TEST(ProjectStorage, ContextsCarryTheirProjectAndTable)
{
    const tsStorageContext empty;
    EXPECT_EQ(nullptr, empty.GetProject());
    EXPECT_TRUE(empty.GetTableName().empty());

    tsStorageContext context(kProject, "objects");
    tsStorageContext copy = context;
    // Renaming the table of the copy must not reach the context it was copied from, while the
    // project pointer is the same in both.
    copy.SetTableName("autosaved");
    EXPECT_EQ(kProject, copy.GetProject());
    EXPECT_EQ("objects", context.GetTableName());
    EXPECT_EQ("autosaved", copy.GetTableName());
}

// None of the operations asked here has an answer of its own in MemoryStorage, apart from the two
// for auto-saving, which BareStorage sends back to the base.
TEST(ProjectStorage, BaseOperationsAnswerNo)
{
    BareStorage storage;
    EXPECT_FALSE(storage.SavesWithIndex());
    EXPECT_FALSE(storage.IsMonolithic());
    EXPECT_FALSE(storage.CanAutoSave(nullptr));
    EXPECT_FALSE(storage.AutoSave(nullptr, nullptr));
    EXPECT_FALSE(storage.RenameDocumentFile(nullptr, "new.dat"));
    EXPECT_FALSE(storage.Compact(nullptr, nullptr));
    EXPECT_FALSE(storage.CompactProject(nullptr, nullptr));
    EXPECT_FALSE(storage.SaveMemo(nullptr));
    std::unique_ptr<tsProjectStorage> fresh(storage.CreateNew());
    EXPECT_TRUE(fresh->IsKindOf(wxCLASSINFO(tsProjectStorage)));
}

TEST(ProjectStorage, ThumbnailsGoToTheStorageOnlyWhenItKeepsThem)
{
    MemoryStorage storage;
    NoteDocument document;
    tsThumbnailBundle bundle;
    EXPECT_TRUE(storage.CanStoreThumbnails(nullptr, nullptr, 0));
    EXPECT_TRUE(storage.SaveThumbnail(nullptr, nullptr, &document, bundle));
    EXPECT_TRUE(storage.LoadThumbnail(nullptr, nullptr, &document, bundle));
    // One save and one load make two calls; asking CanStoreThumbnails does not count.
    EXPECT_EQ(2, storage.m_thumbnailCalls);

    storage.m_thumbnails = false;
    // SupportsThumbnails is not overridden here, so its answer has to follow m_thumbnails through
    // the base.
    EXPECT_FALSE(storage.SupportsThumbnails(nullptr, nullptr));
    EXPECT_FALSE(storage.CanStoreThumbnails(nullptr, nullptr, 0));
}

// The title flag is tested as a bit: 0x10 and 0x03 ask nothing, while adding 0x01 to the flag
// changes nothing. Without a question the call succeeds and the title stays; with one it can still
// return false, again leaving "Untitled".
TEST_F(TitlePromptTest, AsksOnlyWithTheTitleFlag)
{
    MemoryStorage storage;
    const struct
    {
        int flags;
        const char* answer;
        bool result;
        bool asked;
        const char* title;
    } cases[] = {
        {0, "Ignored", true, false, "Untitled"},
        {0x10, "Ignored", true, false, "Untitled"},
        {0x03, "Ignored", true, false, "Untitled"},
        {tsNEW_DOCUMENT_ASK_TITLE, "Chapter One", true, true, "Chapter One"},
        {tsNEW_DOCUMENT_ASK_TITLE | 0x01, "Chapter Two", true, true, "Chapter Two"},
        {tsNEW_DOCUMENT_ASK_TITLE, "", false, true, "Untitled"},
        {tsNEW_DOCUMENT_ASK_TITLE, "Untitled", true, true, "Untitled"},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so that the size checked below is 0 or 1 for that row alone. The
        // document is new each time too, since an accepted title would carry over.
        g_prompts.clear();
        g_answer = c.answer;
        NoteDocument document("Untitled");
        EXPECT_EQ(c.result,
                  storage.PromptDocumentTitle(nullptr, nullptr, &document, nullptr, c.flags, nullptr))
            << c.flags << " " << c.answer;
        EXPECT_EQ(c.asked ? 1u : 0u, g_prompts.size()) << c.flags;
        EXPECT_EQ(c.title, document.GetTitle()) << c.flags << " " << c.answer;
        // Holds even for the rows where the title was replaced: naming a new document does not
        // mark it as modified.
        EXPECT_FALSE(document.IsModified());
    }
}

TEST_F(TitlePromptTest, ThePromptStartsFromTheCurrentTitleOverTheParent)
{
    MemoryStorage storage;
    NoteDocument document("Notes");
    // Only passed through and compared, never used as a window.
    auto* parent = reinterpret_cast<wxWindow*>(0x2000);
    // The control character in the middle of the answer must be dropped from the title, which
    // joins the parts to "Fieldnotes".
    g_answer = wxString("Field") + wxUniChar(0x1D) + "notes";
    EXPECT_TRUE(storage.OnNewDocument(nullptr, nullptr, &document, parent, tsNEW_DOCUMENT_ASK_TITLE));
    ASSERT_EQ(1u, g_prompts.size());
    EXPECT_EQ("Please enter a title for this document.", g_prompts[0].message);
    EXPECT_EQ("New Document", g_prompts[0].caption);
    EXPECT_EQ("Notes", g_prompts[0].defaultText);
    EXPECT_EQ(parent, g_prompts[0].parent);
    EXPECT_EQ("Fieldnotes", document.GetTitle());
}

TEST_F(TitlePromptTest, WithoutADocumentOrStorageNothingIsAsked)
{
    MemoryStorage storage;
    g_answer = "Title";
    // Without a document the result depends on the flag: false when a title is wanted, true when
    // none is. Neither call may reach the prompt, which is checked before the last call that does.
    EXPECT_FALSE(
        storage.PromptDocumentTitle(nullptr, nullptr, nullptr, nullptr, tsNEW_DOCUMENT_ASK_TITLE, nullptr));
    EXPECT_TRUE(storage.PromptDocumentTitle(nullptr, nullptr, nullptr, nullptr, 0, nullptr));
    NoteDocument document("Old");
    EXPECT_TRUE(g_prompts.empty());
    EXPECT_TRUE(
        storage.PromptDocumentTitle(nullptr, nullptr, &document, nullptr, tsNEW_DOCUMENT_ASK_TITLE, nullptr));
    EXPECT_EQ("Title", document.GetTitle());
}
