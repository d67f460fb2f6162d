/*
 * Checks that single documents and whole trees written to compressed snapshot files come back the
 * same, and that damaged or hand-made wrong files give no tree and leave no documents behind. A
 * note kind with failure switches plays the document, and a project that makes notes by type name
 * serves the tree reader. Byte blocks built by hand go through Deflate to the loader, while files
 * from the writer go through Inflate to be compared byte by byte. A counter of living notes, taken
 * in SetUp and compared in TearDown, catches documents that a failed load or a test didn't delete.
 */
#include "framework/DocumentSnapshots.h"

#include "../foundation/RecordBytes.h"
#include "foundation/BoundedRead.h"
#include "framework/tsDocument.h"
#include "framework/tsDocumentLoadGuard.h"
#include "framework/tsProject.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/mstream.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/zstream.h>

using namespace quobe::test;

namespace {

// A document kind whose content is one counted text and whose trailer is one int32, with switches
// for the failures the snapshot code must survive.
class NoteDocument : public tsDocument
{
public:
    // Counts itself in s_alive and the destructor counts down, which is what the leak checks of
    // the fixture rest on.
    explicit NoteDocument(const wxString& title = wxString()) : tsDocument(title)
    {
        SetTypeName(wxT("note"));
        ++s_alive;
    }
    ~NoteDocument() override { --s_alive; }

    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
    // When this answers false, the snapshot holds nothing between the end record of the properties
    // and the trailer.
    bool HasStoredContent() const override { return m_storesContent; }

    bool WriteContent(wxOutputStream& stream) override
    {
        // Noted before the failure switch is looked at, so the flag is current even for a write
        // that is refused.
        m_wroteInCompressedScope = tsDocumentWriteScope::IsCompressedContainer();
        if (m_failContentWrite)
            return false;
        wxDataOutputStream data(stream);
        const wxScopedCharBuffer utf8 = m_text.utf8_str();
        data.Write32(static_cast<wxUint32>(utf8.length()));
        stream.Write(utf8.data(), utf8.length());
        return stream.IsOk();
    }
    // Mirrors WriteContent. The text is assigned only once all bytes have arrived, so a short or
    // refused read leaves m_text as it was.
    bool ReadContent(wxInputStream& stream) override
    {
        if (m_failContentRead)
            return false;
        wxDataInputStream data(stream);
        wxUint32 length = 0;
        // The limit is checked before any bytes are asked for, so a damaged length such as
        // 0xfffffff0 is refused at once instead of asking for nearly 4 GB.
        if (!ReadCheckedUint32(data, length) || length > 1000000)
            return false;
        std::vector<unsigned char> bytes;
        if (!ReadBoundedBytes(stream, length, bytes))
            return false;
        m_text = wxString::FromUTF8(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return true;
    }
    // The int goes out as its 32-bit pattern and ReadTrailer casts it back, so negative values
    // would survive too.
    bool WriteTrailer(wxOutputStream& stream) override
    {
        if (m_failTrailerWrite)
            return false;
        wxDataOutputStream data(stream);
        data.Write32(static_cast<wxUint32>(m_trailer));
        return stream.IsOk();
    }
    bool ReadTrailer(wxInputStream& stream) override
    {
        wxDataInputStream data(stream);
        wxUint32 value = 0;
        if (!ReadCheckedUint32(data, value))
            return false;
        m_trailer = static_cast<int>(value);
        return true;
    }

    wxString m_text;
    int m_trailer = 0;
    bool m_storesContent = true;
    bool m_failContentWrite = false;
    bool m_failContentRead = false;
    bool m_failTrailerWrite = false;
    bool m_wroteInCompressedScope = false;

    // Shared by all notes in the process, so tests compare it with the value at their start and
    // don't expect zero.
    static int s_alive;
};

int NoteDocument::s_alive = 0;

// Kinds the creator knows: "note", "folder" (stores no content) and "broken-reader".
tsDocument* CreateNote(tsProject*, const wxString& typeName)
{
    // Made before the name is looked at, so an unknown name has to delete it again or the living
    // count would be off by one. The type name stays "note" for all kinds here; MakeNote sets the
    // real one.
    auto* document = new NoteDocument;
    if (typeName == wxT("folder")) {
        document->m_storesContent = false;
    } else if (typeName == wxT("broken-reader")) {
        document->m_failContentRead = true;
    } else if (typeName != wxT("note")) {
        delete document;
        return nullptr;
    }
    return document;
}

// Makes the kinds above by type name while a tree snapshot is read back.
class NoteKindsProject : public tsProject
{
public:
    // The tree loader gets its documents from here; a null answer for an unknown type has to make
    // the whole load fail.
    tsDocument* CreateDocumentOfType(const wxString& typeName) override { return CreateNote(this, typeName); }
};

// The type must be one that CreateNote knows, since its null answer isn't checked. The trailer is
// ten times the id, so each document of a tree has its own: id 7 gives 70. The caller owns the
// result.
NoteDocument* MakeNote(const wxString& title, int id, const wxString& text,
                       const wxString& type = wxT("note"))
{
    auto* document = static_cast<NoteDocument*>(CreateNote(nullptr, type));
    document->SetTitle(title);
    document->SetTypeName(type);
    document->SetId(id);
    document->m_text = text;
    document->m_trailer = id * 10;
    return document;
}

void DeleteTree(tsDocument* document)
{
    // A copy of the list, so the loop stays valid even if deleting a child changes the parent's
    // own list.
    const tsDocumentList children = document->GetChildren();
    for (tsDocument* child : children)
        DeleteTree(child);
    delete document;
}

// Unpacks a whole snapshot file into memory, so tests can compare the plain record bytes, whatever
// the compressor made of them.
Bytes Inflate(const wxString& path)
{
    wxFileInputStream file(path);
    wxZlibInputStream zlib(file, wxZLIB_ZLIB);
    wxMemoryOutputStream out;
    zlib.Read(out);
    Bytes bytes(out.GetSize());
    // An empty result has no buffer to copy into.
    if (!bytes.empty())
        out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The reverse of Inflate: wraps hand-made bytes as a zlib file, so that the loader gets past the
// decompression and fails, if at all, on the records themselves.
void Deflate(const wxString& path, const Bytes& bytes)
{
    wxFileOutputStream file(path);
    wxZlibOutputStream zlib(file, 1, wxZLIB_ZLIB);
    zlib.Write(bytes.data(), bytes.size());
    // Closing the compressor writes out what it still holds, so it has to come before the file is
    // closed; otherwise the file would be cut short.
    zlib.Close();
    file.Close();
}

// A property record is the type word, the property's name and then the value; the name is a
// counted string, and here the value is a 64-bit integer.
Bytes TypedLong(const std::string& name, long long value)
{
    return Str("long") + Str(name) + I64(value);
}

Bytes TypedString(const std::string& name, const std::string& value)
{
    return Str("string") + Str(name) + Str(value);
}

// The end of a property block is itself a string record, with the same marker as name and value.
Bytes TypedEnd()
{
    return TypedString("*END*", "*END*");
}

// One hand-made property block with content and trailer of a note.
Bytes NoteBlock(long id, long parent, const std::string& title, const std::string& text)
{
    // Content and trailer follow the end record with no separator, and the trailer keeps
    // MakeNote's rule, so id 10 ends in 100. A parent of 0 is used for the root, which has none.
    return TypedString("title", title) + TypedLong("id", id) + TypedString("type", "note") +
           TypedLong("parent", parent) + TypedEnd() + Str(text) + U32(static_cast<unsigned long>(id * 10));
}

// Gives title, id and nested children in one string, such as "r#10(x#11(y#12))", so a wrong parent
// or a wrong order shows up in one comparison.
wxString Shape(const tsDocument* document)
{
    wxString shape = wxString::Format(wxT("%s#%d"), document->GetTitle(), document->GetId());
    if (!document->GetChildren().empty()) {
        shape += wxT("(");
        // A child's shape ends in a digit or a closing bracket, so only the first child finds an
        // open bracket at the end and goes without the space.
        for (const tsDocument* child : document->GetChildren())
            shape += (shape.EndsWith(wxT("(")) ? wxT("") : wxT(" ")) + Shape(child);
        shape += wxT(")");
    }
    return shape;
}

// Each test has to delete the trees it makes or loads, as TearDown compares the number of living
// notes with the one at the start.
class SnapshotTest : public ::testing::Test
{
protected:
    void SetUp() override { m_aliveBefore = NoteDocument::s_alive; }
    void TearDown() override { EXPECT_EQ(m_aliveBefore, NoteDocument::s_alive) << "documents left behind"; }

    // root#1(a#2(a1#4) folder#3 b#5)
    NoteDocument* MakeTree()
    {
        // The ids don't follow the tree's pre-order, which is 1, 2, 4, 3, 5, so documents put in
        // order of their ids would be noticed. The caller deletes the tree.
        NoteDocument* root = MakeNote(wxT("Root"), 1, wxT("root text"));
        NoteDocument* a = MakeNote(wxT("a"), 2, wxT("alpha \u00e9"));
        NoteDocument* folder = MakeNote(wxT("folder"), 3, wxString(), wxT("folder"));
        NoteDocument* a1 = MakeNote(wxT("a1"), 4, wxT("deep"));
        NoteDocument* b = MakeNote(wxT("b"), 5, wxString());
        root->AddChild(a, nullptr);
        root->AddChild(folder, nullptr);
        root->AddChild(b, nullptr);
        a->AddChild(a1, nullptr);
        // Each of these settings departs from the default on one document only, so a loader that
        // lost it or gave it to a neighbour would fail the pairwise comparison.
        a->SetLocked(true);
        a1->SetTitleMode(2);
        b->SetOwnsFile(false);
        return root;
    }

    NoteKindsProject m_kinds;
    TempDir m_dir;
    int m_aliveBefore = 0;
};

TEST_F(SnapshotTest, TreeRoundTripKeepsIdsTitlesFlagsAndContent)
{
    NoteDocument* original = MakeTree();
    const wxString path = m_dir.File(wxT("tree"));
    ASSERT_TRUE(SaveDocumentTree(nullptr, original, path));
    // A null project is enough for writing; only loading a tree needs one, to make documents by
    // type name.
    EXPECT_TRUE(original->m_wroteInCompressedScope);
    // The compressed scope must end with the save, or later writes elsewhere would believe they
    // are inside a container.
    EXPECT_FALSE(tsDocumentWriteScope::IsCompressedContainer());

    tsDocument* restored = LoadDocumentTree(&m_kinds, path);
    ASSERT_NE(nullptr, restored);
    EXPECT_EQ(wxT("Root#1(a#2(a1#4) folder#3 b#5)"), Shape(restored));

    std::vector<tsDocument*> before, after;
    CollectDocumentTree(original, before);
    CollectDocumentTree(restored, after);
    ASSERT_EQ(before.size(), after.size());
    // Both lists are in pre-order and of equal length, so the same index means the same place in
    // the tree.
    for (size_t i = 0; i < before.size(); ++i) {
        auto* was = static_cast<NoteDocument*>(before[i]);
        auto* now = static_cast<NoteDocument*>(after[i]);
        SCOPED_TRACE(was->GetTitle());
        EXPECT_EQ(was->GetTypeName(), now->GetTypeName());
        EXPECT_EQ(was->IsLocked(), now->IsLocked());
        EXPECT_EQ(was->GetTitleMode(), now->GetTitleMode());
        EXPECT_EQ(was->OwnsFile(), now->OwnsFile());
        EXPECT_EQ(was->m_text, now->m_text);
        EXPECT_EQ(was->m_trailer, now->m_trailer);
        // A restored document counts as loaded, since its content came with the snapshot, and
        // starts without unsaved changes.
        EXPECT_TRUE(now->IsLoaded());
        EXPECT_FALSE(now->IsModified());
    }
    DeleteTree(restored);
    DeleteTree(original);
}

TEST_F(SnapshotTest, OneDocumentTreeFileLayout)
{
    NoteDocument* single = MakeNote(wxT("Only"), 7, wxT("xy"));
    const wxString path = m_dir.File(wxT("one"));
    ASSERT_TRUE(SaveDocumentTree(nullptr, single, path));

    // zlib header at the fastest level.
    const Bytes raw = ReadBytes(path);
    // Asserted rather than expected, because the next lines index into the bytes.
    ASSERT_GE(raw.size(), 2u);
    EXPECT_EQ(0x78, raw[0]);
    EXPECT_EQ(0x01, raw[1]);

    // A tree file starts with a property block of its own that holds only the number of documents.
    const Bytes header = TypedLong("document-count", 1) + TypedEnd();
    const Bytes inflated = Inflate(path);
    ASSERT_GE(inflated.size(), header.size());
    EXPECT_EQ(header, Bytes(inflated.begin(), inflated.begin() + static_cast<long>(header.size())));
    // The file has to end with the content and the trailer, 70 for id 7, with nothing after them.
    const Bytes tail = Str("xy") + U32(70);
    EXPECT_EQ(tail, Bytes(inflated.end() - static_cast<long>(tail.size()), inflated.end()));

    tsDocument* restored = LoadDocumentTree(&m_kinds, path);
    ASSERT_NE(nullptr, restored);
    EXPECT_TRUE(restored->GetChildren().empty());
    EXPECT_EQ(wxT("Only#7"), Shape(restored));
    delete restored;
    delete single;
}

TEST_F(SnapshotTest, KindWithoutContentWritesAndReadsNone)
{
    // The folder is given a text on purpose: if the writer stored it, it would stand between the
    // end record and the trailer. The four bytes of the trailer value all differ, so a shift or a
    // swapped byte order would show.
    NoteDocument* folder = MakeNote(wxT("F"), 3, wxT("never written"), wxT("folder"));
    folder->m_trailer = 0x01020304;
    const wxString path = m_dir.File(wxT("folder"));
    ASSERT_TRUE(SaveDocumentTree(nullptr, folder, path));
    const Bytes inflated = Inflate(path);
    // The property block ends in the end record, followed directly by the trailer.
    const Bytes tail = TypedEnd() + U32(0x01020304);
    EXPECT_EQ(tail, Bytes(inflated.end() - static_cast<long>(tail.size()), inflated.end()));

    auto* restored = static_cast<NoteDocument*>(LoadDocumentTree(&m_kinds, path));
    ASSERT_NE(nullptr, restored);
    EXPECT_TRUE(restored->m_text.empty());
    EXPECT_EQ(0x01020304, restored->m_trailer);
    delete restored;
    delete folder;
}

TEST_F(SnapshotTest, HandMadeTreeFiles)
{
    // One file body and the tree it must give, or an empty shape when the load has to fail.
    struct Case
    {
        const char* name;
        Bytes body;
        const char* shape; // empty: must fail
    };
    // A parent must have been read before its child: in the second case 11 names 12, which is in
    // the file but comes later, and the load fails just as it does for a document that names
    // itself. Most failing bodies start with a sound root, so the loader has already made a
    // document that it must delete when a later one goes wrong. The huge count has only one
    // document behind it and has to end in failure too.
    const Case cases[] = {
        {"parent before child",
         TypedLong("document-count", 3) + TypedEnd() + NoteBlock(10, 0, "r", "R") +
             NoteBlock(11, 10, "x", "X") + NoteBlock(12, 11, "y", "Y"),
         "r#10(x#11(y#12))"},
        {"parent not among earlier documents",
         TypedLong("document-count", 3) + TypedEnd() + NoteBlock(10, 0, "r", "R") +
             NoteBlock(11, 12, "x", "X") + NoteBlock(12, 10, "y", "Y"),
         ""},
        {"parent is the document itself",
         TypedLong("document-count", 2) + TypedEnd() + NoteBlock(10, 0, "r", "R") +
             NoteBlock(11, 11, "x", "X"),
         ""},
        {"no count", TypedEnd() + NoteBlock(10, 0, "r", "R"), ""},
        {"fewer documents than counted",
         TypedLong("document-count", 3) + TypedEnd() + NoteBlock(10, 0, "r", "R") +
             NoteBlock(11, 10, "x", "X"),
         ""},
        {"huge count", TypedLong("document-count", 0x7fffffff) + TypedEnd() + NoteBlock(10, 0, "r", "R"), ""},
        {"unknown type",
         TypedLong("document-count", 2) + TypedEnd() + NoteBlock(10, 0, "r", "R") +
             TypedString("type", "nobody-makes-this") + TypedLong("parent", 10) + TypedEnd(),
         ""},
        {"no type",
         TypedLong("document-count", 1) + TypedEnd() + TypedLong("id", 4) + TypedEnd() + Str("") + U32(0),
         ""},
        {"content reader fails",
         TypedLong("document-count", 2) + TypedEnd() + NoteBlock(10, 0, "r", "R") + TypedLong("id", 11) +
             TypedString("type", "broken-reader") + TypedLong("parent", 10) + TypedEnd() + Str("") + U32(0),
         ""},
        {"content length beyond the data",
         TypedLong("document-count", 1) + TypedEnd() + TypedLong("id", 1) + TypedString("type", "note") +
             TypedEnd() + U32(0xfffffff0),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = m_dir.File(wxT("made"));
        Deflate(path, c.body);
        tsDocument* restored = LoadDocumentTree(&m_kinds, path);
        // An empty string has the terminator as its first character, which marks a case that must
        // fail.
        if (*c.shape) {
            ASSERT_NE(nullptr, restored);
            EXPECT_EQ(wxString(c.shape), Shape(restored));
            DeleteTree(restored);
        } else {
            EXPECT_EQ(nullptr, restored);
        }
        // Checked in each round, so a document left behind is reported under the name of its case
        // and not only in TearDown.
        EXPECT_EQ(m_aliveBefore, NoteDocument::s_alive);
    }
}

// Cuts and changes a sound file in several places; whichever part is hit, no tree may come back
// and an existing document must stay as it was.
TEST_F(SnapshotTest, DamagedOrTruncatedTreeFileRestoresNothing)
{
    NoteDocument* original = MakeTree();
    const wxString good = m_dir.File(wxT("good"));
    ASSERT_TRUE(SaveDocumentTree(nullptr, original, good));
    const Bytes bytes = ReadBytes(good);
    // Keeps the cut positions below valid: without it, size minus 5 could wrap around for a tiny
    // file.
    ASSERT_GT(bytes.size(), 20u);

    const wxString bad = m_dir.File(wxT("bad"));
    std::vector<std::pair<wxString, Bytes>> broken;
    // The zlib header takes the first two bytes and the checksum the last four. Cuts at 0 and 1
    // spoil the header, 2 leaves a header without data, size minus 5 loses the checksum and the
    // last data byte, and size minus 1 harms only the checksum.
    for (size_t cut : {size_t(0), size_t(1), size_t(2), bytes.size() / 3, bytes.size() / 2, bytes.size() - 5,
                       bytes.size() - 1})
        broken.emplace_back(wxString::Format(wxT("cut at %zu"), cut),
                            Bytes(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
    for (size_t at : {size_t(0), size_t(5), bytes.size() / 2, bytes.size() - 2}) {
        Bytes flipped = bytes;
        // The mask isn't zero, so the byte really changes. At position 0 it turns 0x78 into 0x22,
        // which is no zlib header; at size minus 2 it hits the checksum while the data stay whole.
        flipped[at] ^= 0x5a;
        broken.emplace_back(wxString::Format(wxT("byte %zu changed"), at), flipped);
    }
    broken.emplace_back(wxT("not compressed"), Inflate(good));

    for (const auto& [name, content] : broken) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WriteBytes(bad, content));
        EXPECT_EQ(nullptr, LoadDocumentTree(&m_kinds, bad));
        // The five documents of the original tree are still alive here, and the target below isn't
        // made yet.
        EXPECT_EQ(m_aliveBefore + 5, NoteDocument::s_alive);

        // A new target in each round, so that a change made by one broken file can't hide behind
        // another.
        NoteDocument target(wxT("untouched"));
        target.m_text = wxT("kept");
        EXPECT_FALSE(LoadDocumentSnapshot(nullptr, &target, bad));
        EXPECT_EQ(wxT("untouched"), target.GetTitle());
        EXPECT_EQ(wxT("kept"), target.m_text);
    }
    EXPECT_EQ(nullptr, LoadDocumentTree(&m_kinds, m_dir.File(wxT("missing"))));
    DeleteTree(original);
}

TEST_F(SnapshotTest, TreeWriteFailures)
{
    NoteDocument* root = MakeTree();
    EXPECT_FALSE(SaveDocumentTree(nullptr, root, m_dir.File(wxT("no-such-folder/tree"))));

    // The last document in pre-order, so the failure comes after the other four have been written.
    auto* b = static_cast<NoteDocument*>(root->GetChildren().back());
    b->m_failTrailerWrite = true;
    EXPECT_FALSE(SaveDocumentTree(nullptr, root, m_dir.File(wxT("trailer"))));
    b->m_failTrailerWrite = false;
    b->m_failContentWrite = true;
    EXPECT_FALSE(SaveDocumentTree(nullptr, root, m_dir.File(wxT("content"))));
    // After failed saves the write scopes must be closed too, both the compressed flag and the
    // nesting count.
    EXPECT_FALSE(tsDocumentWriteScope::IsCompressedContainer());
    EXPECT_EQ(0, tsDocumentWriteScope::GetNestingCount());

    // A kind without content is never asked to write it, so its refusal doesn't matter.
    auto* folder = static_cast<NoteDocument*>(root->GetChildren()[1]);
    // Sound again, so that the folder is the only document left that would refuse.
    b->m_failContentWrite = false;
    folder->m_failContentWrite = true;
    EXPECT_TRUE(SaveDocumentTree(nullptr, root, m_dir.File(wxT("fine"))));
    DeleteTree(root);
}

// Loads into a document that exists already, so no project is needed to make one by type name. The
// properties, id included, are taken over from the file.
TEST_F(SnapshotTest, SingleDocumentRoundTrip)
{
    NoteDocument source(wxT("Chapter"));
    source.SetId(42);
    source.SetLocked(true);
    source.m_text = wxT("once upon a time");
    source.m_trailer = 99;
    const wxString path = m_dir.File(wxT("single"));
    ASSERT_TRUE(WriteDocumentSnapshot(nullptr, &source, path));
    EXPECT_TRUE(source.m_wroteInCompressedScope);

    // Starts with another title, and with id, lock, text and trailer unset, so each value checked
    // below must have come from the file.
    NoteDocument target(wxT("Other"));
    ASSERT_TRUE(LoadDocumentSnapshot(nullptr, &target, path));
    EXPECT_EQ(wxT("Chapter"), target.GetTitle());
    EXPECT_EQ(42, target.GetId());
    EXPECT_TRUE(target.IsLocked());
    EXPECT_EQ(wxT("once upon a time"), target.m_text);
    EXPECT_EQ(99, target.m_trailer);

    // The single layout has no header: the first record is the document's title.
    const Bytes inflated = Inflate(path);
    const Bytes first = TypedString("title", "Chapter");
    // The comparison below builds a range of this length, which would run past the end of shorter
    // data.
    ASSERT_GE(inflated.size(), first.size());
    EXPECT_EQ(first, Bytes(inflated.begin(), inflated.begin() + static_cast<long>(first.size())));
}

// Here the file is sound and only the content reader refuses. The properties are set before the
// content is read, so the load returns false and the title is the new one all the same; a false
// answer doesn't mean the target is unchanged.
TEST_F(SnapshotTest, SingleDocumentContentReaderFailureAfterProperties)
{
    NoteDocument source(wxT("New title"));
    source.m_text = wxT("text");
    const wxString path = m_dir.File(wxT("single"));
    ASSERT_TRUE(WriteDocumentSnapshot(nullptr, &source, path));

    NoteDocument target(wxT("Old title"));
    target.m_failContentRead = true;
    EXPECT_FALSE(LoadDocumentSnapshot(nullptr, &target, path));
    EXPECT_EQ(wxT("New title"), target.GetTitle());

    // A kind that writes no content can't be snapshotted alone.
    NoteDocument refusing(wxT("r"));
    refusing.m_failContentWrite = true;
    EXPECT_FALSE(WriteDocumentSnapshot(nullptr, &refusing, m_dir.File(wxT("refused"))));
}

// Points the temporary folder at the test's own directory, so that UndoFiles counts only files
// made by this test.
class UndoDataFileTest : public SnapshotTest
{
protected:
    void SetUp() override
    {
        SnapshotTest::SetUp();
        // Whether the variable existed is kept apart from its value, because an unset variable and
        // an empty one aren't the same when it is put back.
        m_hadTmp = wxGetEnv(wxT("TMPDIR"), &m_oldTmp);
        wxSetEnv(wxT("TMPDIR"), m_dir.Path());
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so later tests would otherwise get a
        // temporary folder that has been removed.
        if (m_hadTmp)
            wxSetEnv(wxT("TMPDIR"), m_oldTmp);
        else
            wxUnsetEnv(wxT("TMPDIR"));
        SnapshotTest::TearDown();
    }
    size_t UndoFiles() const
    {
        wxArrayString files;
        wxDir::GetAllFiles(m_dir.Path(), &files, wxT("undodata*"));
        return files.GetCount();
    }

    bool m_hadTmp = false;
    wxString m_oldTmp;
};

TEST_F(UndoDataFileTest, MakesATemporaryFileTheCallerDeletes)
{
    NoteDocument document(wxT("Doc"));
    document.SetId(3);
    document.m_text = wxT("content");
    // The returned path is the caller's to delete; an empty one means that no snapshot could be
    // written.
    const wxString path = GetDocumentUndoData(nullptr, &document);
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(wxFileName(path).GetFullName().StartsWith(wxT("undodata")));
    EXPECT_EQ(1u, UndoFiles());

    NoteDocument target;
    EXPECT_TRUE(LoadDocumentSnapshot(nullptr, &target, path));
    EXPECT_EQ(wxT("content"), target.m_text);
    // Removed here so that the count of 0 at the end speaks for the failed call alone: it must not
    // leave a half-written file.
    EXPECT_TRUE(wxRemoveFile(path));

    document.m_failContentWrite = true;
    EXPECT_TRUE(GetDocumentUndoData(nullptr, &document).empty());
    EXPECT_EQ(0u, UndoFiles());
}

// Pre-order puts a1 right after its parent a and before the folder, although its id is the higher
// one.
TEST_F(SnapshotTest, AttachAndDetachWalkTheTreeInOrder)
{
    NoteDocument* root = MakeTree();
    std::vector<tsDocument*> order;
    CollectDocumentTree(root, order);
    // Asserted, as the title check below reads all five places.
    ASSERT_EQ(5u, order.size());
    EXPECT_EQ(wxT("Root a a1 folder b"),
              wxString::Format(wxT("%s %s %s %s %s"), order[0]->GetTitle(), order[1]->GetTitle(),
                               order[2]->GetTitle(), order[3]->GetTitle(), order[4]->GetTitle()));

    EXPECT_TRUE(AttachDocumentTree(nullptr, root));
    // Attaching marks each document as modified, unlike loading a tree, after which none is.
    for (tsDocument* document : order) {
        EXPECT_TRUE(document->IsLoaded());
        EXPECT_TRUE(document->IsModified());
    }
    // Detaching only takes the documents out of the project; they stay alive and the test still
    // has to delete them.
    EXPECT_TRUE(DetachDocumentTree(nullptr, root));
    for (tsDocument* document : order)
        EXPECT_EQ(nullptr, document->GetProject());
    DeleteTree(root);
}

} // namespace
