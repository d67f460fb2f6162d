/*
 * Follows thumbnails from their making in a document, through storage in an SQLite project file,
 * to the cache that a thumbnail folder keeps for its children. PictureDocument supplies the
 * pictures, and the DocumentThumbnailTest fixture registers it in a project template so that
 * projects can make it by type name. ThumbnailFolderTest extends that fixture with an open project
 * and a folder in it. In both, a project gets its template and storage before a file is created or
 * opened, and a document joins the tree before the storage initialises it. The remaining tests
 * cover image caches, damaged streams, folder properties, copying and links without a project
 * file.
 */
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsProject.h"
#include "framework/tsProjectSQLStorage.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"
#include "framework/tsThumbnailBundle.h"
#include "framework/tsThumbnailFolderView.h"
#include "framework/wxImageCache.h"

#include "foundation/RecordBytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
// The wrapper must come before the plain library, whose names it would otherwise clash with.
#include <wx/wxsqlite3.h>

#include <sqlite3.h>
#include <wx/mstream.h>

#include <memory>

using namespace quobe::test;

namespace {

// A picture of stripes, so that a scaled or re-encoded copy can be told from the original.
wxImage Stripes(int width, int height)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        // Red changes every 8 columns and green every 8 rows: pixel (0, 0) is (20, 40, 90), pixel
        // (8, 0) is (230, 40, 90) and pixel (0, 8) is (20, 200, 90).
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, (x / 8) % 2 ? 230 : 20, (y / 8) % 2 ? 200 : 40, 90);
    }
    return image;
}

// A document kind with a picture of its own, which it makes its thumbnails from.
class PictureDocument : public tsDocument
{
public:
    // The title has a default because wxIMPLEMENT_DYNAMIC_CLASS needs a constructor that can be
    // called without arguments.
    explicit PictureDocument(const wxString& title = wxString()) : tsDocument(title) {}

    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
    // The picture is the content, as a PNG file's bytes.
    bool WriteContent(wxOutputStream& stream) override
    {
        // A document without a picture writes no bytes and still reports success, so it can be
        // saved before it has any content.
        return !m_picture.IsOk() || m_picture.SaveFile(stream, wxBITMAP_TYPE_PNG);
    }
    bool ReadContent(wxInputStream& stream) override
    {
        // Keeps wxImage from logging errors for content that is empty or not a PNG. The result of
        // LoadFile is dropped on purpose of the return value below: a new document given such
        // content counts as read and simply has no picture.
        wxLogNull quiet;
        m_picture.LoadFile(stream, wxBITMAP_TYPE_PNG);
        return true;
    }
    bool CanMakeThumbnail() const override { return true; }
    bool MakeThumbnail(tsThumbnailBundle& bundle) override
    {
        // Without a picture the bundle is left as it came in, and false tells the caller that
        // there is nothing to store.
        if (!m_picture.IsOk())
            return false;
        // The order matters to the tests: 120x120 becomes item 0 and 64x64 item 1. Scale ignores
        // proportions, so the 300x200 picture of the fixture becomes square in both.
        for (const wxSize& size : {wxSize(120, 120), wxSize(64, 64)}) {
            if (!bundle.SetThumbnail(m_picture.Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH), wxT("picture"),
                                     wxString()))
                return false;
        }
        return true;
    }

    wxImage m_picture;

private:
    wxDECLARE_DYNAMIC_CLASS(PictureDocument);
};

wxIMPLEMENT_DYNAMIC_CLASS(PictureDocument, tsDocument);

// Serialises a bundle to memory. Comparing two results compares whole bundles, encoded pictures
// included, and the damage test cuts and patches the same bytes to build its cases.
Bytes BundleBytes(const tsThumbnailBundle& bundle)
{
    return Written([&](wxOutputStream& stream, wxDataOutputStream&) { bundle.Write(stream); });
}

// Holds the template and the temporary folder that the projects of a test work with. Projects are
// handed the address of m_template, so they must not outlive the fixture.
class DocumentThumbnailTest : public ::testing::Test
{
protected:
    DocumentThumbnailTest()
        : m_template(CLASSINFO(tsProject), wxT("Quobe Project"), wxT("quobe-project"), wxT("quobe"), true,
                     nullptr)
    {
        // The name "picture-document" is the key that the tests later pass to
        // CreateDocumentOfType; the two must stay the same.
        m_template.AddDocumentTemplate(new tsDocumentTemplate(
            CLASSINFO(PictureDocument), nullptr, wxT("Picture"), wxT("picture-document"), wxT("pic"), true));
    }

    // Gives a project that is ready for a file but has none yet. The caller goes on with
    // CreateProjectFile or OpenProjectFile on the storage, and closes the file again when done.
    std::unique_ptr<tsProject> MakeProject()
    {
        auto project = std::make_unique<tsProject>();
        project->SetProjectTemplate(&m_template);
        project->Initialise();
        project->SetStorage(new tsProjectSQLStorage);
        return project;
    }

    // A saved project holding one picture document; answers the document's id.
    int CreateProjectWithPicture(const wxString& path, tsThumbnailBundle* saved)
    {
        std::unique_ptr<tsProject> project = MakeProject();
        // EXPECT is used throughout this helper because the ASSERT macros return without a value,
        // which does not compile in a function that returns int.
        EXPECT_TRUE(project->GetStorage()->CreateProjectFile(nullptr, project.get(), path, 0));
        auto* picture = static_cast<PictureDocument*>(project->CreateDocumentOfType(wxT("picture-document")));
        picture->SetTitle(wxT("Cover"));
        picture->SetProject(project.get());
        picture->m_picture = Stripes(300, 200);
        project->GetProjectRoot()->AddChild(picture, nullptr);
        EXPECT_TRUE(
            project->GetStorage()->InitialiseNewDocument(nullptr, project.get(), picture, 0, nullptr));
        EXPECT_TRUE(project->Save(0));

        // Thumbnails are made and saved as a step of their own, after the project has been saved
        // and the document is known to the storage.
        tsThumbnailBundle bundle;
        EXPECT_TRUE(picture->MakeThumbnail(bundle));
        EXPECT_TRUE(picture->SaveThumbnail(bundle));
        // Callers that need only the id may pass null; the others get a copy to compare with what
        // is read back.
        if (saved)
            *saved = bundle;
        // Taken before the file is closed and the project is destroyed, because the picture is not
        // to be touched after that.
        const int id = picture->GetId();
        project->GetStorage()->CloseProjectFile(nullptr, project.get());
        return id;
    }

    // Always hands back a project, even if opening failed; the failure is recorded with its result
    // code. Callers therefore check the child they get before using it.
    std::unique_ptr<tsProject> Open(const wxString& path)
    {
        std::unique_ptr<tsProject> project = MakeProject();
        int result = 0;
        EXPECT_TRUE(project->GetStorage()->OpenProjectFile(nullptr, project.get(), path, result)) << result;
        return project;
    }

    // Null stands for no child as well as for several, so one ASSERT_TRUE in the caller covers
    // both.
    static tsDocument* OnlyChild(tsProject* project)
    {
        const tsDocumentList& children = project->GetProjectRoot()->GetChildren();
        return children.size() == 1 ? children.front() : nullptr;
    }

    tsProjectTemplate m_template;
    TempDir m_dir;
};

} // namespace

// The two items expected are the two sizes that PictureDocument::MakeThumbnail puts in the bundle.
TEST_F(DocumentThumbnailTest, ThumbnailsMadeFromAPictureAreStoredInTheProjectAndReadBackEqual)
{
    const wxString path = m_dir.File(wxT("Pictures.quobe"));
    tsThumbnailBundle saved;
    CreateProjectWithPicture(path, &saved);
    ASSERT_EQ(2u, saved.GetCount());

    // A fresh project is opened, so that the bundle has to come out of the file and not out of the
    // objects that made it.
    std::unique_ptr<tsProject> project = Open(path);
    tsDocument* picture = OnlyChild(project.get());
    ASSERT_TRUE(picture);
    tsThumbnailBundle loaded;
    ASSERT_TRUE(picture->LoadThumbnail(loaded));
    EXPECT_EQ(BundleBytes(saved), BundleBytes(loaded));
    ASSERT_EQ(2u, loaded.GetCount());
    // The byte comparison above covers the encoded data; this loop checks that the fields can be
    // read one by one and that each picture really decodes to the size its item states. The
    // pictures are JPEG although the document's own content is PNG.
    for (size_t i = 0; i < loaded.GetCount(); ++i) {
        const tsThumbnailItem& item = loaded.Item(i);
        EXPECT_EQ(saved.Item(i).GetTime(), item.GetTime());
        EXPECT_EQ(wxT("picture"), item.GetName());
        EXPECT_EQ(wxBITMAP_TYPE_JPEG, item.GetImageBlock().GetImageType());
        wxImage image;
        ASSERT_TRUE(item.GetImageBlock().Load(image));
        EXPECT_EQ(item.GetSize(), image.GetSize());
    }
    // The 64x64 thumbnail was added second, hence item 1. Comparing addresses shows that
    // FindThumbnail gives a pointer into the bundle itself and not to a copy.
    wxSize size(64, 64);
    EXPECT_EQ(&loaded.Item(1), loaded.FindThumbnail(size, true));
    project->GetStorage()->CloseProjectFile(nullptr, project.get());
}

// The document is initialised in the storage but has had no thumbnail saved, and it is not given a
// picture either, so a failed load cannot be mistaken for a failed decode.
TEST_F(DocumentThumbnailTest, DocumentWithoutAStoredThumbnailHasNone)
{
    const wxString path = m_dir.File(wxT("None.quobe"));
    std::unique_ptr<tsProject> project = MakeProject();
    ASSERT_TRUE(project->GetStorage()->CreateProjectFile(nullptr, project.get(), path, 0));
    auto* picture = static_cast<PictureDocument*>(project->CreateDocumentOfType(wxT("picture-document")));
    picture->SetProject(project.get());
    project->GetProjectRoot()->AddChild(picture, nullptr);
    ASSERT_TRUE(project->GetStorage()->InitialiseNewDocument(nullptr, project.get(), picture, 0, nullptr));
    tsThumbnailBundle bundle;
    EXPECT_FALSE(picture->LoadThumbnail(bundle));
    EXPECT_EQ(0u, bundle.GetCount());

    // An empty bundle is stored, but counts as no thumbnail.
    EXPECT_TRUE(picture->SaveThumbnail(bundle));
    EXPECT_FALSE(picture->LoadThumbnail(bundle));
    project->GetStorage()->CloseProjectFile(nullptr, project.get());
}

// Replaces the stored thumbnail of one document with one broken value after another. Each case
// overwrites the whole value, so the cases do not depend on each other, and the project itself
// must still open every time.
TEST_F(DocumentThumbnailTest, DamagedThumbnailDataReadsAsNoThumbnail)
{
    const wxString good = m_dir.File(wxT("Good.quobe"));
    tsThumbnailBundle saved;
    const int id = CreateProjectWithPicture(good, &saved);
    const Bytes bytes = BundleBytes(saved);

    // A bundle starts with a 4-byte item count. 0xFFFFFFFF reads as -1 when taken as signed, while
    // 0x7FFFFFFF is positive but followed by only the two real items. The later cases give a count
    // of 1 and then break inside the item: a name length of 0xFFFFFF00 with 20 bytes behind it, or
    // a final count of 0x7FFFFFF0 with nothing behind it. A reader that allocated by such numbers
    // before checking the data would ask for gigabytes.
    const struct
    {
        const char* what;
        Bytes data;
    } cases[] = {
        {"one byte", Bytes{7}},
        {"negative count", U32(0xFFFFFFFF)},
        {"count beyond the items", U32(0x7FFFFFFF) + Bytes(bytes.begin() + 4, bytes.end())},
        {"cut inside the first picture", Bytes(bytes.begin(), bytes.begin() + 60)},
        {"name longer than the data", U32(1) + U32(0xFFFFFF00) + Bytes(20, 'a')},
        {"picture count beyond the data",
         U32(1) + Str("n") + Str("t") + U32(8) + U32(8) + U32(1) + U32(0x7FFFFFF0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner block ends this direct connection before the project opens the same file.
            sqlite3* db = nullptr;
            // SQLITE_OPEN_READWRITE without the create flag makes a wrong path an error here,
            // where a plain open would make a new empty database. SQLite takes the file name as
            // UTF-8.
            ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(good.utf8_str(), &db, SQLITE_OPEN_READWRITE, nullptr));
            sqlite3_stmt* statement = nullptr;
            ASSERT_EQ(SQLITE_OK,
                      sqlite3_prepare_v2(db, "UPDATE ProjectObjects SET Thumbnail = ? WHERE Id = ?;", -1,
                                         &statement, nullptr));
            // SQLITE_TRANSIENT has SQLite copy the bytes during the call, so the statement does
            // not depend on the lifetime of the buffer.
            sqlite3_bind_blob(statement, 1, c.data.data(), static_cast<int>(c.data.size()), SQLITE_TRANSIENT);
            const std::string key = std::to_string(id);
            // The id is bound as decimal text, for instance 12 as "12", and the -1 lets SQLite
            // find the end of the string itself.
            sqlite3_bind_text(statement, 2, key.c_str(), -1, SQLITE_TRANSIENT);
            EXPECT_EQ(SQLITE_DONE, sqlite3_step(statement));
            sqlite3_finalize(statement);
            // An UPDATE that matches no row also ends with SQLITE_DONE. Without this check a wrong
            // id would leave the good thumbnail in place and the cause of the failure below would
            // be hard to see.
            EXPECT_EQ(1, sqlite3_changes(db));
            sqlite3_close(db);
        }
        std::unique_ptr<tsProject> project = Open(good);
        tsDocument* picture = OnlyChild(project.get());
        ASSERT_TRUE(picture);
        tsThumbnailBundle loaded;
        EXPECT_FALSE(picture->LoadThumbnail(loaded));
        project->GetStorage()->CloseProjectFile(nullptr, project.get());
    }
}

// Puts undecodable bytes inside an otherwise sound item. Reading the bundle succeeds, since the
// counts and lengths are right; the problem shows only when the picture is decoded.
TEST(ThumbnailItem, UndecodablePictureLoadsAsNoImage)
{
    tsThumbnailBundle bundle;
    bundle.SetThumbnail(Stripes(16, 16), wxT("n"), wxT("t"));
    tsThumbnailItem& item = bundle.Item(0);
    const unsigned char junk[] = {0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3, 4, 5};
    item.GetImageBlock().SetData(junk, sizeof junk);
    tsThumbnailBundle loaded;
    const Bytes bytes = BundleBytes(bundle);
    // The stream reads straight from the vector without copying it, so the bytes must stay alive
    // as long as the stream does.
    wxMemoryInputStream in(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded.Read(in));
    wxImage image;
    wxLogNull quiet;
    // Accepts either way of saying no: Load may return false, or return true and leave an image
    // that is not OK.
    EXPECT_FALSE(loaded.Item(0).GetImageBlock().Load(image) && image.IsOk());
}

// Goes through the life of one entry: added, found, kept while the cache is disabled, and deleted.
TEST(ImageCache, EntriesAreFoundByNameIgnoringCase)
{
    wxImageCache cache;
    auto* entry = new wxImageCacheItem;
    entry->SetFilename(wxT("Key12"));
    ASSERT_TRUE(cache.Add(entry));
    EXPECT_TRUE(cache.IsChanged());
    EXPECT_EQ(entry, cache.Find(wxT("key12")));
    EXPECT_EQ(entry, cache.Find(wxT("KEY12")));
    // "key1" is the beginning of "Key12", so this shows that whole names are compared and not just
    // their start.
    EXPECT_EQ(nullptr, cache.Find(wxT("key1")));
    // An entry whose time has not been set answers -1.
    EXPECT_EQ(-1, entry->GetTime());

    // Disabling stops additions but leaves present entries alone: the count stays 1, and the
    // deletion further down works while the cache is still disabled.
    cache.Enable(false);
    auto* refused = new wxImageCacheItem;
    refused->SetFilename(wxT("other"));
    EXPECT_FALSE(cache.Add(refused));
    EXPECT_EQ(1u, cache.GetCount());

    EXPECT_TRUE(cache.Delete(entry));
    // The second deletion finds no such entry and reports false, which makes a repeated call
    // harmless to the count.
    EXPECT_FALSE(cache.Delete(entry));
    EXPECT_EQ(0u, cache.GetCount());
}

TEST(ImageCache, StreamRoundTripAndDamagedStreams)
{
    wxImageCache cache;
    // One name is plain ASCII and the other is not, so that the encoding of names in the stream is
    // tested as well.
    for (const wxChar* name : {wxT("1"), wxT("caf\u00e9")}) {
        auto* entry = new wxImageCacheItem;
        entry->SetFilename(name);
        entry->SetTime(1700000000);
        entry->GetImageBlock().MakeImageBlockFromConstImage(Stripes(10, 10), wxBITMAP_TYPE_PNG, 80);
        cache.Add(entry);
    }
    const Bytes bytes =
        Written([&](wxOutputStream& stream, wxDataOutputStream&) { EXPECT_TRUE(cache.Write(stream)); });

    wxImageCache loaded;
    {
        wxMemoryInputStream in(bytes.data(), bytes.size());
        ASSERT_TRUE(loaded.Read(in));
    }
    ASSERT_EQ(2u, loaded.GetCount());
    // Index 1 is the entry written second, so this also checks that the order survives.
    EXPECT_EQ(wxT("caf\u00e9"), loaded.GetItem(1)->GetFilename());
    EXPECT_EQ(1700000000, loaded.GetItem(1)->GetTime());
    EXPECT_EQ(cache.GetItem(0)->GetImageBlock(), loaded.GetItem(0)->GetImageBlock());
    // Adding an entry marks a cache as changed, as the test above shows, but entries that arrive
    // by Read do not: the cache equals its stored form.
    EXPECT_FALSE(loaded.IsChanged());

    // 0x80000000 is negative as a signed number. A count of 1000000 is followed by two good
    // entries and then the end of the data. Cutting 5 bytes damages only the second entry. The
    // empty stream does not even hold a count.
    const struct
    {
        const char* what;
        Bytes data;
    } broken[] = {
        {"negative count", U32(0x80000000)},
        {"count beyond the entries", U32(1000000) + Bytes(bytes.begin() + 4, bytes.end())},
        {"truncated", Bytes(bytes.begin(), bytes.end() - 5)},
        {"empty", Bytes()},
    };
    for (const auto& c : broken) {
        wxImageCache damaged;
        wxMemoryInputStream in(c.data.data(), c.data.size());
        EXPECT_FALSE(damaged.Read(in)) << c.what;
        // A failed read must not leave the entries that came before the damage: in the truncated
        // case the first one is whole, yet the count is 0.
        EXPECT_EQ(0u, damaged.GetCount()) << c.what;
    }
}

namespace {

// Adds an open project file with a thumbnail folder under the root. The folder sits in the
// project's tree and the fixture keeps only a plain pointer to it.
class ThumbnailFolderTest : public DocumentThumbnailTest
{
protected:
    void SetUp() override
    {
        m_project = MakeProject();
        ASSERT_TRUE(m_project->GetStorage()->CreateProjectFile(nullptr, m_project.get(),
                                                               m_dir.File(wxT("F.quobe")), 0));
        m_folder = new tsThumbnailFolderDocument(wxT("Gallery"));
        m_folder->SetProject(m_project.get());
        // The folder takes its id directly from the project, whereas AddPicture passes its
        // documents to InitialiseNewDocument.
        m_folder->SetId(m_project->TakeNextId());
        m_project->GetProjectRoot()->AddChild(m_folder, nullptr);
    }
    void TearDown() override { m_project->GetStorage()->CloseProjectFile(nullptr, m_project.get()); }

    // Adds a child that has a picture in memory but no stored thumbnail, so the folder must have
    // one made when it wants to show the child. The returned pointer stays part of the folder's
    // tree.
    PictureDocument* AddPicture(const wxString& title, int width)
    {
        auto* picture =
            static_cast<PictureDocument*>(m_project->CreateDocumentOfType(wxT("picture-document")));
        picture->SetTitle(title);
        picture->SetProject(m_project.get());
        picture->m_picture = Stripes(width, 100);
        m_folder->AddChild(picture, nullptr);
        EXPECT_TRUE(
            m_project->GetStorage()->InitialiseNewDocument(nullptr, m_project.get(), picture, 0, nullptr));
        return picture;
    }

    // Gives the names in cache order, so comparing the result with a list checks the number of
    // entries and their order at once.
    std::vector<wxString> CacheNames() const
    {
        std::vector<wxString> names;
        for (size_t i = 0; i < m_folder->GetImageCache().GetCount(); ++i)
            names.push_back(m_folder->GetImageCache().GetItem(i)->GetFilename());
        return names;
    }

    // As a member of the derived class it is destroyed before the template and temporary folder in
    // the base class, which it works with.
    std::unique_ptr<tsProject> m_project;
    tsThumbnailFolderDocument* m_folder = nullptr;
};

} // namespace

TEST_F(ThumbnailFolderTest, SynchronisingCachesOnePicturePerChildAndDropsThoseOfRemovedChildren)
{
    PictureDocument* first = AddPicture(wxT("First"), 200);
    PictureDocument* second = AddPicture(wxT("Second"), 300);
    // A child whose thumbnails were stored earlier gives those rather than new ones.
    tsThumbnailBundle stored;
    stored.SetThumbnail(Stripes(40, 30), wxT("stored"), wxT("then"));
    ASSERT_TRUE(second->SaveThumbnail(stored));
    // A child of another kind, which must not get an entry in the cache.
    auto* plain = new tsFolderDocument(wxT("No picture"));
    plain->SetProject(m_project.get());
    m_folder->AddChild(plain, nullptr);
    // Adding children may already have marked the folder as modified; clearing the mark ties the
    // later check to the synchronising alone.
    m_folder->SetModified(false);

    m_folder->SynchroniseThumbnails(true);
    // Cache entries are named after the decimal id of the child, so the names can be worked out
    // here and still be used after the child is deleted.
    const wxString firstKey = wxString::Format(wxT("%d"), first->GetId());
    const wxString secondKey = wxString::Format(wxT("%d"), second->GetId());
    EXPECT_EQ((std::vector<wxString>{firstKey, secondKey}), CacheNames());
    EXPECT_TRUE(m_folder->IsModified());
    wxImage image;
    ASSERT_TRUE(m_folder->GetImageCache().Find(firstKey)->GetImageBlock().Load(image));
    EXPECT_EQ(wxSize(120, 120), image.GetSize()) << "the folder's thumbnail size is looked up";
    // The stored bundle holds a single 40x30 item. If new thumbnails had been made from the
    // 300x100 picture instead, the image would measure 120x120.
    ASSERT_TRUE(m_folder->GetImageCache().Find(secondKey)->GetImageBlock().Load(image));
    EXPECT_EQ(wxSize(40, 30), image.GetSize()) << "without that size the first stored item serves";

    // Nothing new: nothing changes.
    m_folder->SetModified(false);
    m_folder->SynchroniseThumbnails(true);
    EXPECT_FALSE(m_folder->IsModified());

    // The child is taken out of the folder before it is deleted; otherwise the folder would go on
    // to synchronise through a dangling pointer.
    m_folder->RemoveChild(first);
    delete first;
    m_folder->SynchroniseThumbnails(true);
    EXPECT_EQ((std::vector<wxString>{secondKey}), CacheNames());
    EXPECT_TRUE(m_folder->IsModified());
}

TEST_F(ThumbnailFolderTest, OneChangedChildGetsItsPictureAgain)
{
    PictureDocument* picture = AddPicture(wxT("Changing"), 200);
    m_folder->UpdateChildThumbnail(picture);
    const wxString key = wxString::Format(wxT("%d"), picture->GetId());
    ASSERT_EQ((std::vector<wxString>{key}), CacheNames());
    // A copy, not a reference: the entry in the cache is replaced below, and the old picture is
    // needed for the comparison.
    const wxImageBlock before = m_folder->GetImageCache().Find(key)->GetImageBlock();

    // A new wxImage is filled with black. It has the same 200x100 size as before, so only the
    // pixels can make the two blocks differ.
    picture->m_picture = wxImage(200, 100); // black now
    m_folder->UpdateChildThumbnail(picture);
    // Still one entry, so the update replaced the picture under the same name and did not add
    // another.
    ASSERT_EQ(1u, m_folder->GetImageCache().GetCount());
    EXPECT_NE(before, m_folder->GetImageCache().Find(key)->GetImageBlock());

    // A child without a picture gets no entry.
    auto* plain = new tsFolderDocument(wxT("Plain"));
    plain->SetProject(m_project.get());
    m_folder->AddChild(plain, nullptr);
    m_folder->UpdateChildThumbnail(plain);
    EXPECT_EQ(1u, m_folder->GetImageCache().GetCount());
}

TEST_F(ThumbnailFolderTest, FolderWithoutStorageShowsNoThumbnails)
{
    AddPicture(wxT("P"), 100);
    // This project is given no storage. The child itself has a picture and could make thumbnails,
    // so the empty cache below comes from the missing storage.
    tsProject bare;
    auto* loose = new tsThumbnailFolderDocument(wxT("Loose"));
    loose->SetProject(&bare);
    // The loop runs over a copy of the list, because RemoveChild changes the folder's own list
    // while the loop is under way.
    for (tsDocument* child : tsDocumentList(m_folder->GetChildren())) {
        m_folder->RemoveChild(child);
        loose->AddChild(child, nullptr);
    }
    loose->SynchroniseThumbnails(true);
    EXPECT_EQ(0u, loose->GetImageCache().GetCount());
    // The children go back to the fixture's folder before the loose one is deleted, so that they
    // remain in the tree they came from.
    for (tsDocument* child : tsDocumentList(loose->GetChildren())) {
        loose->RemoveChild(child);
        m_folder->AddChild(child, nullptr);
    }
    loose->SetProject(nullptr);
    delete loose;
}

TEST(ThumbnailFolderDocument, MetadataContentAndSearch)
{
    tsThumbnailFolderDocument folder(wxT("Pictures"));
    EXPECT_EQ(4, folder.GetVerticalAlignment());
    EXPECT_EQ(wxSize(120, 120), folder.GetThumbnailSize());
    folder.SetVerticalAlignment(2);
    wxVariantArray properties;
    folder.SaveProperties(properties);
    // Checked with ASSERT because the index below would wrap round on an empty array. More than
    // one property also shows that the alignment comes after others.
    ASSERT_GT(properties.GetCount(), 1u);
    const wxVariant& last = properties[properties.GetCount() - 1];
    EXPECT_EQ(wxT("folder-vertical-alignment"), last.GetName());
    EXPECT_EQ(2, last.GetLong());

    tsThumbnailFolderDocument loaded;
    EXPECT_TRUE(loaded.LoadProperty(wxVariant(3L, wxT("folder-vertical-alignment"))));
    EXPECT_EQ(3, loaded.GetVerticalAlignment());
    // Property names are matched with regard to case: this spelling is refused, and the alignment
    // keeps the 3 loaded before.
    EXPECT_FALSE(loaded.LoadProperty(wxVariant(5L, wxT("Folder-Vertical-Alignment"))));
    EXPECT_EQ(3, loaded.GetVerticalAlignment());
    EXPECT_TRUE(loaded.LoadProperty(wxVariant(wxT("New title"), wxT("title"))));

    wxMemoryOutputStream out;
    // The folder has no content of its own: writing fails without leaving a byte, and reading
    // fails even when data is there.
    EXPECT_FALSE(folder.WriteContent(out));
    EXPECT_EQ(0, out.GetSize());
    wxMemoryInputStream in("x", 1);
    EXPECT_FALSE(folder.ReadContent(in));
    // The title is exactly the text looked for, so -1 shows that the search does not cover it.
    EXPECT_EQ(-1, folder.FindText(wxT("Pictures"), 0, 0));
    EXPECT_FALSE(folder.CanMakeThumbnail());
}

TEST(ThumbnailFolderDocument, CopyAlwaysTakesTheNextIdAndAnEmptyCache)
{
    tsProject target;
    // With 9 set here the copy gets 10, so the counter is advanced before its value is used. The
    // original's id, 3, plays no part.
    target.SetNextId(9);
    tsThumbnailFolderDocument folder(wxT("Pictures"));
    folder.SetId(3);
    folder.SetThumbnailSize(wxSize(64, 48));
    folder.SetVerticalAlignment(1);
    // Gives the original an entry, without which the empty cache of the copy would prove nothing.
    auto* entry = new wxImageCacheItem;
    entry->SetFilename(wxT("3"));
    folder.GetImageCache().Add(entry);
    std::unique_ptr<tsDocument> copy(folder.Clone(&target));
    auto* copied = wxDynamicCast(copy.get(), tsThumbnailFolderDocument);
    ASSERT_TRUE(copied);
    EXPECT_EQ(10, copied->GetId());
    EXPECT_EQ(wxSize(64, 48), copied->GetThumbnailSize());
    EXPECT_EQ(1, copied->GetVerticalAlignment());
    EXPECT_EQ(0u, copied->GetImageCache().GetCount());
    EXPECT_EQ(wxT("thumbnail-folder-document"), copied->GetTypeName());
}

TEST(ThumbnailFolderLinks, ChildNumbersAndExternalTargets)
{
    // A child link is a "$" at the very start, followed by a number. Reading stops at the first
    // character that is not a digit, so "$12abc" gives 12, and no digits at all gives 0. A missing
    // "$" or a number too large for the type gives -1, which leaves 0 and up for children.
    const struct
    {
        const wxChar* link;
        long child;
    } children[] = {
        {wxT("$0"), 0},
        {wxT("$2"), 2},
        {wxT("$12abc"), 12},
        {wxT("$"), 0},
        {wxT("$x"), 0},
        {wxT("2"), -1},
        {wxT("$99999999999999999999"), -1},
        {wxT("http://a/$1"), -1},
    };
    for (const auto& c : children)
        EXPECT_EQ(c.child, tsThumbnailFolderHTMLWindow::ParseChildLink(c.link)) << c.link;
    // Everything from the first "#" on is dropped, so "#part#2" goes as a whole; a target without
    // one is returned unchanged.
    EXPECT_EQ(wxT("http://example.com/page.html"),
              tsThumbnailFolderHTMLWindow::ExternalTarget(wxT("http://example.com/page.html#part#2")));
    EXPECT_EQ(wxT("notes.txt"), tsThumbnailFolderHTMLWindow::ExternalTarget(wxT("notes.txt")));
}
