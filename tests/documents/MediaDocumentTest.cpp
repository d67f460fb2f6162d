// Media documents: their property records, their stored record byte for byte against a checked-in
// file, every cut of it, local files and remote addresses made into documents and kept in a real
// project file, and copies.

#include "DocumentTestSupport.h"
#include "support/StreamFixture.h"

#include "documents/qbCodeEditorDocument.h"
#include "documents/qbMediaDocument.h"
#include "foundation/wxMimeTypeDB.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using namespace quobe::test;

// Binary mode keeps line-end bytes as they are. A file that cannot be opened reads as empty, so
// comparing it with non-empty expected bytes fails the test.
Bytes FileBytes(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns the path so that a call can stand as an argument of AddMedia. The wxFFile is closed when
// the function returns, so the bytes are on disk before the caller uses the path.
wxString WriteFile(const wxString& path, const Bytes& bytes)
{
    wxFFile file(path, "wb");
    file.Write(bytes.data(), bytes.size());
    return path;
}

// Every byte value, so that a text conversion anywhere would show.
Bytes SomeSoundBytes()
{
    Bytes bytes;
    // 7 and 256 share no factor, so the low byte runs through 256 different values before it
    // repeats: i = 36 gives 252, i = 37 gives 259 & 0xFF = 3. 3000 bytes hold eleven full rounds
    // and part of a twelfth.
    for (int i = 0; i < 3000; ++i)
        bytes.push_back(static_cast<char>((i * 7) & 0xFF));
    return bytes;
}

// The program's MIME table, as the application installs it.
class MimeTable
{
public:
    // The defaults are filled in before the table is installed, so a lookup does not meet an empty
    // one. What is installed is the address of the member, which makes this object's lifetime the
    // table's lifetime.
    MimeTable()
    {
        m_table.SetDefaults();
        wxMimeTypeDB::Set(&m_table);
    }
    // A destructor's body runs before the members are destroyed, so the global pointer is cleared
    // while m_table still exists.
    ~MimeTable() { wxMimeTypeDB::Set(nullptr); }

private:
    wxMimeTypeDB m_table;
};

// Gives the fields values that differ from the defaults, with both flags reversed, so a field lost
// in copying or reading shows up. The data size is left alone because the stored record has no
// entry for it. The description holds a two-byte UTF-8 character to test the text encoding.
qbMediaDocumentProperties FilledProperties()
{
    qbMediaDocumentProperties properties;
    properties.SetDataFileName("media/rain.mp3");
    properties.SetDescription(wxString::FromUTF8("Rain on a roof, \xc3\xbcmlaut"));
    properties.SetDataId("file 4 1");
    properties.SetMimeType("audio/mpeg");
    properties.SetEmbed(false);
    properties.SetExternal(true);
    properties.SetTags("weather, night");
    return properties;
}

TEST(MediaDocumentProperties, DefaultsCopyAndEquality)
{
    qbMediaDocumentProperties properties;
    EXPECT_TRUE(properties.GetEmbed());
    EXPECT_FALSE(properties.GetExternal());
    EXPECT_EQ("", properties.GetTags());
    EXPECT_EQ(0, properties.GetDataSize());

    properties = FilledProperties();
    qbMediaDocumentProperties copy(properties);
    EXPECT_EQ(properties, copy);
    qbMediaDocumentProperties assigned;
    assigned = properties;
    EXPECT_EQ(properties, assigned);
    EXPECT_EQ("weather, night", assigned.GetTags());
    EXPECT_TRUE(assigned.GetExternal());

    // Each row changes one field of a fresh copy, so a field left out of the comparison fails
    // under its own name. The file name row differs only in the case of one letter, which pins the
    // comparison as case sensitive. A field added to the comparison needs a row here.
    const struct
    {
        const char* what;
        void (*change)(qbMediaDocumentProperties&);
    } rows[] = {
        {"embed flag", [](qbMediaDocumentProperties& p) { p.SetEmbed(true); }},
        {"external flag", [](qbMediaDocumentProperties& p) { p.SetExternal(false); }},
        {"tags", [](qbMediaDocumentProperties& p) { p.SetTags("weather"); }},
        {"data file name", [](qbMediaDocumentProperties& p) { p.SetDataFileName("media/Rain.mp3"); }},
        {"MIME type", [](qbMediaDocumentProperties& p) { p.SetMimeType("audio/mp3"); }},
        {"description", [](qbMediaDocumentProperties& p) { p.SetDescription("x"); }},
        {"data id", [](qbMediaDocumentProperties& p) { p.SetDataId("file 4 2"); }},
    };
    for (const auto& row : rows) {
        qbMediaDocumentProperties changed(properties);
        row.change(changed);
        EXPECT_NE(properties, changed) << row.what;
    }
}

TEST(MediaDocumentRecord, WrittenInItsOrderAndReadBack)
{
    qbMediaDocument media("Rain");
    media.SetProperties(FilledProperties());
    // Set on purpose although the expected record below has no entry for it: if the size were ever
    // written, the byte comparison would fail.
    media.GetProperties().SetDataSize(3000);
    const Bytes written = WrittenBytes(media);
    // The records are joined in the order in which they must appear in the stream, so swapping two
    // of them in the writer fails here even though the reader might accept either order.
    EXPECT_EQ(StringRecord("data-filename", "media/rain.mp3") +
                  StringRecord("description", "Rain on a roof, \xc3\xbcmlaut") +
                  StringRecord("file-data-id", "file 4 1") + StringRecord("mime-type", "audio/mpeg") +
                  BoolRecord("embed-file", false) + BoolRecord("external", true) +
                  StringRecord("doc-tags", "weather, night") + kEnd,
              written);
    // The expectation above is built by helpers at run time. The checked-in file is a second,
    // fixed witness, which still notices if helpers and writer change together.
    ExpectMatchesStreamFixture(std::vector<unsigned char>(written.begin(), written.end()), "media-document.bin");

    qbMediaDocument read;
    ASSERT_TRUE(ReadBytes(read, written));
    // FilledProperties has no data size set, so this holds although the written document had 3000.
    EXPECT_EQ(FilledProperties(), read.GetProperties());
    // Writing again what was read must give the same bytes, which shows that reading neither drops
    // nor alters a stored field.
    EXPECT_EQ(written, WrittenBytes(read));
}

TEST(MediaDocumentRecord, OlderAndUnknownRecords)
{
    // The record name "filename" is also read into the data file name. An empty value there does
    // not replace a name already read, while a non-empty one does: "media/a.mp3" followed by
    // "b.mp3" ends as "b.mp3". Unknown records, whether strings or numbers, are passed over and
    // the fields after them are still read.
    const struct
    {
        const char* what;
        Bytes record;
        const char* fileName;
    } rows[] = {
        {"older name", StringRecord("filename", "old.mp3") + kEnd, "old.mp3"},
        {"older name empty keeps the name", StringRecord("data-filename", "media/a.mp3") +
                                                StringRecord("filename", "") + kEnd,
         "media/a.mp3"},
        {"later record wins", StringRecord("data-filename", "media/a.mp3") + StringRecord("filename", "b.mp3") + kEnd,
         "b.mp3"},
        {"unknown records", StringRecord("colour", "red") + LongRecord("data-size", 9) +
                                StringRecord("data-filename", "media/c.ogg") + kEnd,
         "media/c.ogg"},
        {"nothing", Bytes(), ""},
    };
    for (const auto& row : rows) {
        qbMediaDocument media;
        LogCapture log;
        EXPECT_TRUE(ReadBytes(media, row.record)) << row.what;
        EXPECT_EQ(row.fileName, media.GetProperties().GetDataFileName()) << row.what;
        // No row holds a flag record, so a new document's defaults must survive the reading.
        EXPECT_TRUE(media.GetProperties().GetEmbed()) << row.what;
        EXPECT_FALSE(media.GetProperties().GetExternal()) << row.what;
        EXPECT_TRUE(log.m_warnings.empty()) << row.what;
    }
}

// A damaged record keeps what arrived before the damage and says so once; nothing is invented.
TEST(MediaDocumentRecord, EveryCutOfTheStreamKeepsWhatArrived)
{
    qbMediaDocument whole("Whole");
    whole.SetProperties(FilledProperties());
    const Bytes bytes = WrittenBytes(whole);
    // Starts at 1 because an empty stream is a quiet case, checked after the loop, and stops short
    // of the full length because that is the undamaged record. Cuts that fall exactly between two
    // records are included: they lack only what follows, and still count as damage.
    for (size_t length = 1; length < bytes.size(); ++length) {
        qbMediaDocument cut("Cut");
        LogCapture log;
        // Reading reports success even for a cut record; the damage is told through the log alone.
        EXPECT_TRUE(ReadBytes(cut, bytes.substr(0, length)));
        // An ASSERT, since the next line takes the first warning and must not run on an empty
        // list.
        ASSERT_EQ(1u, log.m_warnings.size()) << "cut at " << length;
        // The warning has to carry the document's title, so that a user can tell which document
        // was damaged.
        EXPECT_NE(wxNOT_FOUND, log.m_warnings[0].Find("media document Cut")) << length;
        const qbMediaDocumentProperties& read = cut.GetProperties();
        // Each field is either what was written or still the default.
        EXPECT_TRUE(read.GetDataFileName() == "" || read.GetDataFileName() == "media/rain.mp3") << length;
        EXPECT_TRUE(read.GetTags() == "" || read.GetTags() == "weather, night") << length;
        EXPECT_TRUE(read.GetDataId() == "" || read.GetDataId() == "file 4 1") << length;
    }
    qbMediaDocument empty("Empty");
    LogCapture log;
    EXPECT_TRUE(ReadBytes(empty, Bytes()));
    EXPECT_TRUE(log.m_warnings.empty());
}

TEST(MediaDocumentRecord, MediaTypesAndFileFilter)
{
    // Declared first so that the table stays installed for the lookups below, up to the end of the
    // test.
    MimeTable table;
    const struct
    {
        const char* name;
        const char* type;
    } rows[] = {
        {"clip.mp3", "audio/mpeg"},    {"/a/B.MP3", "audio/mpeg"},
        {"notes.xml", "text/xml"},     {"sounds.pls", "application/pls+xml"},
        {"noextension", ""},           {"https://example.org/stream.unknownkind", ""},
    };
    // The extension alone decides the type, whatever its case, and both plain names and addresses
    // work. A missing or unknown extension gives an empty string.
    for (const auto& row : rows)
        EXPECT_EQ(row.type, qbMediaDocument::GetMimeType(row.name)) << row.name;

    wxArrayString types;
    qbMediaDocument::GetMimeTypes(types);
    EXPECT_NE(wxNOT_FOUND, types.Index("audio/mpeg"));
    EXPECT_NE(wxNOT_FOUND, types.Index("application/pls+xml"));

    // The filter alternates descriptions and pattern lists, separated by bars. The lists are
    // compared in full, so a new extension has to be added to both halves of its entry here.
    const wxString filter = qbMediaDocument::GetFileFilter();
    EXPECT_EQ("Movie Files (*.avi;*.mov;*.mp4;*.m4v;*.mpg;*.mpeg)|*.avi;*.mov;*.mp4;*.m4v;*.mpg;*.mpeg"
              "|Audio Files (*.mp3;*.m4a;*.aac;*.wmv;*.ogg)|*.mp3;*.m4a;*.aac;*.wmv;*.ogg"
              "|Image Files (*.jpeg;*.jpg;*.png;*.tiff;*.tif;*.bmp;*.gif;*.svg)|*.jpeg;*.jpg;*.png;*.tiff;*.tif;"
              "*.bmp;*.gif;*.svg"
              "|XML Files (*.xml;*.xhtml;*.smil;*.pls)|*.xml;*.xhtml;*.smil;*.pls"
              "|VTT Files (*.vtt)|*.vtt|All Files (*)|*",
              filter);
    // notes.xml is offered by the XML entry: its patterns follow its description.
    wxArrayString parts = wxSplit(filter, '|');
    const int xml = parts.Index("XML Files (*.xml;*.xhtml;*.smil;*.pls)");
    ASSERT_NE(wxNOT_FOUND, xml);
    // Matches takes a single wildcard pattern, so the list after the description is split at the
    // semicolons and its first pattern, *.xml, is tried.
    EXPECT_TRUE(wxString("notes.xml").Matches(wxSplit(parts[xml + 1], ';')[0]));
}

// Adds to the project fixture what media documents need: their document template, a project with a
// resources folder, and the installed MIME table. Tests call CreateWithResources first, then
// AddMedia, and close the project at the end.
class MediaDocumentFileTest : public DocumentProjectTest
{
protected:
    MediaDocumentFileTest()
    {
        // The type name "media-document" is the one that AddMedia passes to CreateDocumentOfType,
        // so the two must stay the same.
        m_template.AddDocumentTemplate(new tsFileDocumentTemplate(CLASSINFO(qbMediaDocument), nullptr,
                                                                  "Media document", "media-document", "mp3"));
    }

    // AddMedia uses the resources folder without checking it, so the folder has to exist before.
    // The check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a
    // value.
    std::unique_ptr<qbProject> CreateWithResources(const wxString& path)
    {
        std::unique_ptr<qbProject> project = Create(path);
        project->EnsureResourcesFolder(true);
        EXPECT_NE(nullptr, project->GetResourcesFolder());
        return project;
    }

    // A media document made from a creation record, as a script or an import makes one; null when
    // that failed (the document is then gone again).
    qbMediaDocument* AddMedia(qbProject& project, const wxString& path, int remote)
    {
        tsDocument* document = project.CreateDocumentOfType("media-document");
        if (!document)
            return nullptr;
        // A placeholder: initialising replaces it with the file's base name or, for a remote
        // address, with the whole address.
        document->SetTitle("Untitled");
        document->SetProject(&project);
        // The document gets its project and its place in the tree before InitialiseNew runs, so a
        // failure has to undo this step.
        project.GetResourcesFolder()->AddChild(document, nullptr);
        tsMediaObjectDocumentData data(path, remote);
        if (!document->InitialiseNew(2, &data)) {
            // Taken out of the folder before it is deleted, since the folder would otherwise keep
            // a pointer to a destroyed document.
            project.GetResourcesFolder()->RemoveChild(document);
            delete document;
            return nullptr;
        }
        return wxDynamicCast(document, qbMediaDocument);
    }

    // As a member of the derived fixture it is installed after the base part is built and
    // withdrawn before the base part is destroyed, so it covers the whole test body.
    MimeTable m_mimeTable;
};

TEST_F(MediaDocumentFileTest, ALocalFileIsStoredAndComesBackAfterReopening)
{
    const Bytes bytes = SomeSoundBytes();
    const wxString soundPath = WriteFile(m_dir.File("clip.mp3"), bytes);
    const wxString path = m_dir.File("Media.quobe");
    std::unique_ptr<qbProject> project = CreateWithResources(path);
    qbMediaDocument* media = AddMedia(*project, soundPath, qbMEDIA_LOCAL);
    ASSERT_NE(nullptr, media);
    EXPECT_EQ("clip", media->GetTitle());
    const qbMediaDocumentProperties& properties = media->GetProperties();
    // The stored name is a relative one under media/, not the path of the source file.
    EXPECT_EQ("media/clip.mp3", properties.GetDataFileName());
    EXPECT_EQ("audio/mpeg", properties.GetMimeType());
    EXPECT_TRUE(properties.GetEmbed());
    EXPECT_FALSE(properties.GetExternal());
    EXPECT_TRUE(media->HoldsEmbeddedFile());
    // The data id is built from the document's own id: a document with id 12 would have "file 12
    // 1".
    EXPECT_EQ(wxString::Format("file %d 1", media->GetId()), properties.GetDataId());
    ASSERT_TRUE(media->ExportFile(m_dir.File("out.mp3")));
    EXPECT_EQ(bytes, FileBytes(m_dir.File("out.mp3")));

    media->GetProperties().SetTags("night");
    media->GetProperties().SetDescription("A clip");
    // The tags and description were changed directly in the properties, so the test marks the
    // document as modified itself before saving it, and does the same for the project below.
    media->SetModified(true);
    ASSERT_TRUE(media->Save(tsSAVE_NO_PROMPT));
    project->SetModified(true);
    ASSERT_TRUE(project->Save(0));
    // A copy by value, unlike the reference taken above: the document belongs to the project that
    // is closed next, and neither it nor the reference may be used after that.
    const qbMediaDocumentProperties saved = media->GetProperties();
    const Bytes stored = WrittenBytes(*media);
    Close(project);

    project = Open(path);
    ASSERT_NE(nullptr, project);
    auto* reopened = wxDynamicCast(Find(project->GetProjectRoot(), "clip"), qbMediaDocument);
    ASSERT_NE(nullptr, reopened);
    // The content is loaded before the properties are compared, so the comparison covers what was
    // read from the project file.
    ASSERT_TRUE(reopened->LoadContent());
    EXPECT_EQ(saved, reopened->GetProperties());
    EXPECT_EQ(stored, WrittenBytes(*reopened));
    ASSERT_TRUE(reopened->ExportFile(m_dir.File("again.mp3")));
    EXPECT_EQ(bytes, FileBytes(m_dir.File("again.mp3")));
    Close(project);
}

TEST_F(MediaDocumentFileTest, ARemoteAddressIsNamedNotFetched)
{
    std::unique_ptr<qbProject> project = CreateWithResources(m_dir.File("Remote.quobe"));
    const struct
    {
        const char* address;
        const char* type;
    } rows[] = {
        {"https://example.org/talk.mp3", "audio/mpeg"},
        {"https://example.org/stream.unknownkind", ""},
    };
    // Title and data file name are both the full address, and nothing is embedded. A type that
    // cannot be told from the address is no reason to refuse: the document is still made, with an
    // empty MIME type.
    for (const auto& row : rows) {
        qbMediaDocument* media = AddMedia(*project, row.address, qbMEDIA_REMOTE);
        ASSERT_NE(nullptr, media) << row.address;
        EXPECT_EQ(row.address, media->GetTitle());
        EXPECT_EQ(row.address, media->GetProperties().GetDataFileName());
        EXPECT_EQ(row.type, media->GetProperties().GetMimeType()) << row.address;
        EXPECT_TRUE(media->GetProperties().GetExternal());
        EXPECT_FALSE(media->HoldsEmbeddedFile());
        EXPECT_EQ(0, media->GetProperties().GetDataSize());
    }
    Close(project);
}

TEST_F(MediaDocumentFileTest, AnEmptyPathOrAMissingFileAddsNothing)
{
    std::unique_ptr<qbProject> project = CreateWithResources(m_dir.File("None.quobe"));
    // Compared after the three failures, this shows that no half-made document stays in the
    // folder.
    const size_t before = project->GetResourcesFolder()->GetChildren().size();
    EXPECT_EQ(nullptr, AddMedia(*project, wxString(), qbMEDIA_LOCAL));
    EXPECT_EQ(nullptr, AddMedia(*project, wxString(), qbMEDIA_REMOTE));
    EXPECT_EQ(nullptr, AddMedia(*project, m_dir.File("absent.mp3"), qbMEDIA_LOCAL));
    EXPECT_EQ(before, project->GetResourcesFolder()->GetChildren().size());

    // Made from the record alone: an empty path asks nothing and makes nothing.
    qbMediaDocument media("Kept");
    tsMediaObjectDocumentData empty;
    // OnNewDocument by itself answers success for an empty record, while adding through AddMedia
    // fails for an empty path. The data id stays empty because no file was stored.
    EXPECT_TRUE(media.OnNewDocument(nullptr, 2, &empty));
    EXPECT_EQ("", media.GetProperties().GetDataId());
    Close(project);
}

TEST_F(MediaDocumentFileTest, ReadOnlyProjectsWriteNothing)
{
    std::unique_ptr<qbProject> project = CreateWithResources(m_dir.File("Read.quobe"));
    qbMediaDocument* media = AddMedia(*project, WriteFile(m_dir.File("r.ogg"), SomeSoundBytes()), qbMEDIA_LOCAL);
    ASSERT_NE(nullptr, media);
    project->SetReadOnly(true);
    // Nothing is written while the project is read-only. Writing again with the flag off shows
    // that the flag caused the empty result, not a document without content.
    EXPECT_EQ(Bytes(), WrittenBytes(*media));
    project->SetReadOnly(false);
    EXPECT_NE(Bytes(), WrittenBytes(*media));
    Close(project);
}

TEST_F(MediaDocumentFileTest, CopiesKeepTheirOwnBytes)
{
    const Bytes bytes = SomeSoundBytes();
    std::unique_ptr<qbProject> project = CreateWithResources(m_dir.File("Copies.quobe"));
    qbMediaDocument* media = AddMedia(*project, WriteFile(m_dir.File("loop.ogg"), bytes), qbMEDIA_LOCAL);
    ASSERT_NE(nullptr, media);
    media->GetProperties().SetTags("t");

    // A clone made in the same project gets its own document id and its own stored file, while
    // tags and title are carried over. The test owns it through the pointer, as it is not added to
    // the folder.
    std::unique_ptr<qbMediaDocument> clone(static_cast<qbMediaDocument*>(media->Clone(project.get())));
    EXPECT_FALSE(clone->IsDetached());
    EXPECT_NE(media->GetProperties().GetDataId(), clone->GetProperties().GetDataId());
    EXPECT_NE(media->GetId(), clone->GetId());
    EXPECT_EQ("t", clone->GetProperties().GetTags());
    EXPECT_EQ("loop", clone->GetTitle());
    ASSERT_TRUE(clone->ExportFile(m_dir.File("clone.ogg")));
    EXPECT_EQ(bytes, FileBytes(m_dir.File("clone.ogg")));

    std::unique_ptr<qbMediaDocument> carried(static_cast<qbMediaDocument*>(media->CopyToProject(project.get())));
    ASSERT_TRUE(carried->IsDetached());
    // For a detached copy the data id is the path of a temporary file, which is why it can be
    // handed to FileBytes.
    const wxString temporary = carried->GetProperties().GetDataId();
    EXPECT_EQ(bytes, FileBytes(temporary));
    // Cloning a detached copy has to make a second temporary file. With a shared one, destroying
    // either copy would take the bytes away from the other.
    std::unique_ptr<qbMediaDocument> second(static_cast<qbMediaDocument*>(carried->Clone(project.get())));
    ASSERT_TRUE(second->IsDetached());
    EXPECT_NE(temporary, second->GetProperties().GetDataId());
    EXPECT_EQ(bytes, FileBytes(second->GetProperties().GetDataId()));
    // Both paths are copied out before the documents are destroyed, because they are needed
    // afterwards to look for the files.
    const wxString secondTemporary = second->GetProperties().GetDataId();
    carried.reset();
    second.reset();
    // A detached copy takes its temporary file with it.
    EXPECT_FALSE(wxFileExists(temporary));
    EXPECT_FALSE(wxFileExists(secondTemporary));
    // The clone was made for this project, so it is destroyed before the project is closed instead
    // of at the end of the scope.
    clone.reset();
    Close(project);
}

} // namespace

// What the media and drawing pages offer: the file names of media documents that hold a file and
// the titles of code documents, sorted, each once; nothing without a project.
TEST_F(MediaDocumentFileTest, ResourceNamesAreTheMediaFilesAndCodeTitlesSorted)
{
    std::unique_ptr<qbProject> project = CreateWithResources(m_dir.File("Names.quobe"));
    // The later name in the alphabet is added first, so the expected order can only come from
    // sorting.
    ASSERT_NE(nullptr, AddMedia(*project, WriteFile(m_dir.File("rain.ogg"), SomeSoundBytes()), qbMEDIA_LOCAL));
    ASSERT_NE(nullptr, AddMedia(*project, WriteFile(m_dir.File("bell.mp3"), SomeSoundBytes()), qbMEDIA_LOCAL));
    auto* code = new qbCodeEditorDocument("names.pls");
    code->SetProject(project.get());
    project->GetResourcesFolder()->AddChild(code, nullptr);
    // A media document without a file. Its title must not turn up in the list, in contrast to the
    // code document, which is listed by title.
    auto* empty = new qbMediaDocument("empty");
    empty->SetProject(project.get());
    project->GetResourcesFolder()->AddChild(empty, nullptr);
    EXPECT_EQ("media/bell.mp3,media/rain.ogg,names.pls", wxJoin(GetProjectResourceNames(project.get()), ','));
    EXPECT_TRUE(GetProjectResourceNames(nullptr).empty());
    Close(project);
}
