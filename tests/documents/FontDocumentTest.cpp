// Font documents: their property records, their stored record byte for byte, the font file's
// bytes kept in a real project file and read back, copies, and the font names a build counts on.

#include "DocumentTestSupport.h"
#include "documents/ProjectFontNames.h"

#include "documents/qbFontDocument.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbModule.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using namespace quobe::test;

// Reads in binary mode so that no line ending is translated. A file that cannot be opened gives
// empty bytes, not an error.
Bytes FileBytes(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Hands back the path so that a call can stand directly inside AddFont. The file object closes on
// return, so the bytes are on disk before anyone opens the path.
wxString WriteFile(const wxString& path, const Bytes& bytes)
{
    wxFFile file(path, "wb");
    file.Write(bytes.data(), bytes.size());
    return path;
}

// Bytes of every value, so that a text conversion anywhere would show.
// A font the system's font engine reads: the program takes no other.
Bytes SomeFontBytes()
{
    // The tests that import a font depend on DejaVu Sans being installed at this path; if it is
    // absent, the bytes are empty.
    return FileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

TEST(FontDocumentProperties, DefaultsCopyAndEquality)
{
    qbFontDocumentProperties properties;
    EXPECT_TRUE(properties.GetEmbed());
    EXPECT_EQ("", properties.GetFamily());
    // A weight or style that was not chosen is this literal text, not an empty string, and it is
    // also stored that way.
    EXPECT_EQ("(unspecified)", properties.GetWeight());
    EXPECT_EQ("(unspecified)", properties.GetStyle());
    EXPECT_EQ(0, properties.GetDataSize());

    properties.SetDataFileName("fonts/A.otf");
    properties.SetDataSize(12);
    properties.SetFamily("Garamond");
    // Embedding is on by default, so switching it off gives the copies a value that a newly made
    // object would not have.
    properties.SetEmbed(false);
    qbFontDocumentProperties copy(properties);
    EXPECT_EQ(properties, copy);
    qbFontDocumentProperties assigned;
    assigned = properties;
    EXPECT_EQ(properties, assigned);

    // Each row changes one property, and that alone must make the objects unequal. The family is
    // compared with regard to case: "garamond" is not "Garamond".
    const struct
    {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(qbFontDocumentProperties&);
    } rows[] = {
        {"data size", [](qbFontDocumentProperties& p) { p.SetDataSize(13); }},
        {"case of the family", [](qbFontDocumentProperties& p) { p.SetFamily("garamond"); }},
        {"embed flag", [](qbFontDocumentProperties& p) { p.SetEmbed(true); }},
        {"weight", [](qbFontDocumentProperties& p) { p.SetWeight("bold"); }},
        {"style", [](qbFontDocumentProperties& p) { p.SetStyle("italic"); }},
        {"MIME type", [](qbFontDocumentProperties& p) { p.SetMimeType("font/otf"); }},
        {"description", [](qbFontDocumentProperties& p) { p.SetDescription("x"); }},
        {"data id", [](qbFontDocumentProperties& p) { p.SetDataId("file 1 2"); }},
    };
    for (const auto& row : rows) {
        // Starting from a new copy for each row keeps the changes from adding up, so a property
        // left out of the comparison cannot hide behind an earlier change.
        qbFontDocumentProperties changed(properties);
        row.change(changed);
        EXPECT_NE(properties, changed) << row.what;
    }
}

TEST(FontDocumentRecord, WrittenInItsOrderWithoutADataSize)
{
    qbFontDocument font("Body");
    // A reference to the font's own properties: the setters below change what the font writes.
    qbFontDocumentProperties& properties = font.GetProperties();
    properties.SetDataFileName("fonts/Body.otf");
    properties.SetDescription("Text face");
    properties.SetDataId("file 4 1");
    properties.SetMimeType("font/otf");
    // Set to a value other than zero to show that it leaves no trace in the expected bytes.
    properties.SetDataSize(1800);
    properties.SetFamily("Body");
    properties.SetWeight("bold");
    properties.SetStyle("(unspecified)");
    properties.SetEmbed(false);
    // The order of the records is part of the expected result, as the comparison is byte for byte.
    // Eight records are followed by the end record, and the unspecified style is written out like
    // any other value.
    const Bytes expected =
        StringRecord("data-filename", "fonts/Body.otf") + StringRecord("description", "Text face") +
        StringRecord("file-data-id", "file 4 1") + StringRecord("mime-type", "font/otf") +
        StringRecord("font-family", "Body") + StringRecord("font-weight", "bold") +
        StringRecord("font-style", "(unspecified)") + BoolRecord("embed-font", false) + kEnd;
    EXPECT_EQ(expected, WrittenBytes(font));

    qbFontDocument read;
    ASSERT_TRUE(ReadBytes(read, expected));
    // A font read from a record has size 0, since the record has none. Clearing it here lets the
    // equality cover the remaining properties.
    properties.SetDataSize(0);
    EXPECT_EQ(properties, read.GetProperties());
}

// "filename" and "data-filename" set the same property, and the one read last wins: "fonts/a.ttf"
// followed by "b.ttf" gives "b.ttf". Unknown records are passed over, and a missing end record or
// empty input still counts as a successful read.
TEST(FontDocumentRecord, OlderAndUnknownRecords)
{
    const struct
    {
        const char* what;
        Bytes record;
        const char* fileName;
    } rows[] = {
        {"older name", StringRecord("filename", "old.ttf") + kEnd, "old.ttf"},
        {"older name empty", StringRecord("filename", "") + kEnd, ""},
        {"later record wins",
         StringRecord("data-filename", "fonts/a.ttf") + StringRecord("filename", "b.ttf") + kEnd, "b.ttf"},
        {"unknown records",
         StringRecord("colour", "red") + LongRecord("data-size", 9) +
             StringRecord("data-filename", "fonts/c.ttf") + kEnd,
         "fonts/c.ttf"},
        {"no end record", StringRecord("data-filename", "fonts/d.ttf"), "fonts/d.ttf"},
        {"nothing", Bytes(), ""},
    };
    for (const auto& row : rows) {
        qbFontDocument font;
        EXPECT_TRUE(ReadBytes(font, row.record)) << row.what;
        EXPECT_EQ(row.fileName, font.GetProperties().GetDataFileName()) << row.what;
        // One row holds a "data-size" record of 9; it is skipped like an unknown one, so the size
        // stays 0.
        EXPECT_EQ(0, font.GetProperties().GetDataSize()) << row.what;
        // None of the rows stores the embed flag, so its default has to survive reading.
        EXPECT_TRUE(font.GetProperties().GetEmbed()) << row.what;
    }
}

TEST(FontDocumentRecord, MediaTypesAndWildcard)
{
    qbFontDocument font;
    // The type follows from the extension alone, whatever its case; these files need not exist. An
    // extension that is not known, or none, gives an empty type.
    const struct
    {
        const char* path;
        const char* type;
    } rows[] = {
        {"/fonts/A.TTF", "application/vnd.ms-opentype"},
        {"b.otf", "application/vnd.ms-opentype"},
        {"c.woff", "application/font-woff"},
        {"d.Woff2", "application/font-woff2"},
        {"e.pfb", ""},
        {"noextension", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.type, font.GetMimeTypeForFile(row.path)) << row.path;

    wxArrayString choices;
    // The list already has an entry when it is passed in. That entry must stay first and appear
    // once, with the other six types added behind it.
    choices.Add("font/otf");
    font.GetMimeTypeChoices(choices);
    const char* expected[] = {"font/otf",
                              "application/vnd.ms-opentype",
                              "application/font-woff",
                              "application/font-woff2",
                              "font/ttf",
                              "font/woff",
                              "font/woff2"};
    ASSERT_EQ(WXSIZEOF(expected), choices.GetCount());
    for (size_t i = 0; i < choices.GetCount(); ++i)
        EXPECT_EQ(expected[i], choices[i]);

    // The wxWidgets file dialog takes pairs of description and pattern separated by bars. Both
    // WOFF extensions share one entry, joined by a semicolon.
    EXPECT_EQ("TrueType Files (*.ttf)|*.ttf|OpenType Files (*.otf)|*.otf|WOFF Files (*.woff;*.woff2)|*.woff;"
              "*.woff2|All files (*)|*",
              font.GetFileWildcard());
}

// Adds fonts the way a user does but without a dialog: the module's file chooser is replaced by
// Choose, which returns a path set by the test. The services are shared by the whole program, so
// the constructor installs them and the destructor puts empty ones back for later tests.
class FontDocumentFileTest : public DocumentProjectTest
{
protected:
    FontDocumentFileTest()
    {
        // CreateDocumentOfType finds the class to create through this entry, by the name
        // "font-document".
        m_template.AddDocumentTemplate(new tsFileDocumentTemplate(CLASSINFO(qbFontDocument), nullptr,
                                                                  "Font document", "font-document", "otf"));
        // The string is static and outlives a single test, so a path left by an earlier one is
        // cleared here.
        Chosen() = wxString();
        qbModule::Services services;
        services.chooseFile = &Choose;
        qbModule::SetServices(services);
    }
    ~FontDocumentFileTest() override { qbModule::SetServices(qbModule::Services()); }

    // Choose is a static function without access to the fixture object, so the path and the title
    // pass through static strings.
    static wxString& Chosen()
    {
        static wxString chosen;
        return chosen;
    }
    static wxString& Asked()
    {
        static wxString asked;
        return asked;
    }
    static wxString Choose(wxWindow*, const wxString& title, const wxString&, const wxString&,
                           const wxString&, long)
    {
        // Keeps the title so that a test can check what the user was asked. An empty path returned
        // here stands for a cancelled dialog.
        Asked() = title;
        return Chosen();
    }

    std::unique_ptr<qbProject> CreateWithResources(const wxString& path)
    {
        std::unique_ptr<qbProject> project = Create(path);
        // AddFont puts its documents in the resources folder and uses it without a check, so the
        // folder must exist before the first font is added.
        project->EnsureResourcesFolder(true);
        EXPECT_NE(nullptr, project->GetResourcesFolder());
        return project;
    }

    // A font document added as the user adds one, choosing the file; null when that failed.
    qbFontDocument* AddFont(qbProject& project, const wxString& path)
    {
        // The path has to be in place before InitialiseNewDocument runs, because that is when the
        // file is asked for.
        Chosen() = path;
        tsDocument* document = project.CreateDocumentOfType("font-document");
        if (!document)
            return nullptr;
        // Only a placeholder: once a file has been imported, the title is the file's name without
        // its extension.
        document->SetTitle("Untitled");
        document->SetProject(&project);
        project.GetResourcesFolder()->AddChild(document, nullptr);
        // The document already has its project and its place in the tree at this point. A
        // cancelled choice or a missing file makes this fail, and the steps below undo the adding.
        if (!project.GetStorage()->InitialiseNewDocument(nullptr, &project, document, 0, nullptr)) {
            // Removing does not delete the document, so both steps are needed, in this order;
            // deleting first would leave the folder with a pointer to a destroyed child.
            project.GetResourcesFolder()->RemoveChild(document);
            delete document;
            return nullptr;
        }
        return wxDynamicCast(document, qbFontDocument);
    }
};

TEST_F(FontDocumentFileTest, AChosenFileIsStoredAndComesBackAfterReopening)
{
    const Bytes bytes = SomeFontBytes();
    const wxString fontPath = WriteFile(m_dir.File("Garamond-Bold.otf"), bytes);
    const wxString path = m_dir.File("Fonts.quobe");
    std::unique_ptr<qbProject> project = CreateWithResources(path);
    qbFontDocument* font = AddFont(*project, fontPath);
    ASSERT_NE(nullptr, font);
    EXPECT_EQ("Choose an existing font file", Asked());
    EXPECT_EQ("Garamond-Bold", font->GetTitle());
    const qbFontDocumentProperties& properties = font->GetProperties();
    // Only the file's name is kept, placed under "fonts/"; the folder it was chosen from is not
    // stored.
    EXPECT_EQ("fonts/Garamond-Bold.otf", properties.GetDataFileName());
    // The family is taken from the file name, not from the font's contents, which are those of
    // DejaVu Sans. "Bold" in the name does not set the weight either.
    EXPECT_EQ("Garamond-Bold", properties.GetFamily());
    EXPECT_TRUE(properties.GetEmbed());
    EXPECT_EQ("(unspecified)", properties.GetWeight());
    EXPECT_EQ("(unspecified)", properties.GetStyle());
    EXPECT_EQ("application/vnd.ms-opentype", properties.GetMimeType());
    EXPECT_EQ(static_cast<long>(bytes.size()), static_cast<long>(properties.GetDataSize()));
    // The id under which the project keeps the bytes contains the document's own id.
    EXPECT_EQ(wxString::Format("file %d 1", font->GetId()), properties.GetDataId());
    ASSERT_TRUE(font->ExportFile(m_dir.File("out.otf")));
    EXPECT_EQ(bytes, FileBytes(m_dir.File("out.otf")));

    // Changed after the import, so the reopened font shows that a later save stores the properties
    // too.
    font->GetProperties().SetWeight("bold");
    font->SetModified(true);
    ASSERT_TRUE(font->Save(tsSAVE_NO_PROMPT));
    project->SetModified(true);
    ASSERT_TRUE(project->Save(0));
    // A copy, not a reference: the font and its properties must not be used once the project is
    // closed.
    const qbFontDocumentProperties saved = font->GetProperties();
    Close(project);

    project = Open(path);
    ASSERT_NE(nullptr, project);
    auto* reopened = wxDynamicCast(Find(project->GetProjectRoot(), "Garamond-Bold"), qbFontDocument);
    ASSERT_NE(nullptr, reopened);
    ASSERT_TRUE(reopened->LoadContent());
    qbFontDocumentProperties read = reopened->GetProperties();
    // The size is not part of the stored record.
    read.SetDataSize(saved.GetDataSize());
    EXPECT_EQ(saved, read);
    // Exporting from the reopened project shows that the bytes came from the project file and not
    // from the document that imported them.
    ASSERT_TRUE(reopened->ExportFile(m_dir.File("again.otf")));
    EXPECT_EQ(bytes, FileBytes(m_dir.File("again.otf")));
    Close(project);
}

TEST_F(FontDocumentFileTest, CancellingOrAMissingFileAddsNothing)
{
    std::unique_ptr<qbProject> project = CreateWithResources(m_dir.File("None.quobe"));
    // The count taken beforehand shows that the failed attempts leave no half-made document in the
    // folder.
    const size_t before = project->GetResourcesFolder()->GetChildren().size();
    EXPECT_EQ(nullptr, AddFont(*project, wxString()));
    EXPECT_EQ(nullptr, AddFont(*project, m_dir.File("absent.ttf")));
    EXPECT_EQ(before, project->GetResourcesFolder()->GetChildren().size());

    qbFontDocument font("Kept");
    font.GetProperties().SetDataFileName("fonts/Kept.ttf");
    // A folder is refused just like a missing file. After both failures the earlier file name and
    // the empty data id must be unchanged, so an import may alter the properties only once the
    // file is known to be usable.
    EXPECT_FALSE(font.ImportFile(m_dir.Path()));
    EXPECT_FALSE(font.ImportFile(m_dir.File("absent.ttf")));
    EXPECT_EQ("fonts/Kept.ttf", font.GetProperties().GetDataFileName());
    EXPECT_EQ("", font.GetProperties().GetDataId());
    Close(project);
}

TEST_F(FontDocumentFileTest, ReadOnlyProjectsWriteNothing)
{
    std::unique_ptr<qbProject> project = CreateWithResources(m_dir.File("Read.quobe"));
    qbFontDocument* font = AddFont(*project, WriteFile(m_dir.File("R.ttf"), SomeFontBytes()));
    ASSERT_NE(nullptr, font);
    project->SetReadOnly(true);
    // A read-only project makes the document write no bytes at all, not even an end record. The
    // same font writes again once the flag is cleared, so the flag alone decides.
    EXPECT_EQ(Bytes(), WrittenBytes(*font));
    project->SetReadOnly(false);
    EXPECT_NE(Bytes(), WrittenBytes(*font));
    Close(project);
}

TEST_F(FontDocumentFileTest, CopiesKeepTheirOwnBytes)
{
    const Bytes bytes = SomeFontBytes();
    std::unique_ptr<qbProject> project = CreateWithResources(m_dir.File("Copies.quobe"));
    qbFontDocument* font = AddFont(*project, WriteFile(m_dir.File("Body.ttf"), bytes));
    ASSERT_NE(nullptr, font);
    font->GetProperties().SetStyle("italic");

    // A clone of a stored font belongs to the project at once: it gets its own id and its own copy
    // of the bytes there, while the other properties, such as the style, are carried over.
    std::unique_ptr<qbFontDocument> clone(static_cast<qbFontDocument*>(font->Clone(project.get())));
    EXPECT_FALSE(clone->IsDetached());
    EXPECT_NE(font->GetProperties().GetDataId(), clone->GetProperties().GetDataId());
    EXPECT_NE(font->GetId(), clone->GetId());
    EXPECT_EQ("italic", clone->GetProperties().GetStyle());
    EXPECT_EQ("fonts/Body.ttf", clone->GetProperties().GetDataFileName());
    ASSERT_TRUE(clone->ExportFile(m_dir.File("clone.ttf")));
    EXPECT_EQ(bytes, FileBytes(m_dir.File("clone.ttf")));

    std::unique_ptr<qbFontDocument> duplicate(static_cast<qbFontDocument*>(font->Duplicate(project.get())));
    ASSERT_TRUE(duplicate->IsDetached());
    // A duplicate is detached from the project. Its data id is the path of a temporary file
    // holding the bytes, so that it can be opened directly here.
    const wxString temporary = duplicate->GetProperties().GetDataId();
    EXPECT_EQ(bytes, FileBytes(temporary));

    // Cloning a detached font gives another detached font with a temporary file of its own. That
    // is why the bytes can still be read after the first one is destroyed.
    std::unique_ptr<qbFontDocument> second(static_cast<qbFontDocument*>(duplicate->Clone(project.get())));
    ASSERT_TRUE(second->IsDetached());
    const wxString secondTemporary = second->GetProperties().GetDataId();
    EXPECT_NE(temporary, secondTemporary);
    duplicate.reset();
    EXPECT_FALSE(wxFileName::FileExists(temporary)) << "a detached document takes its file with it";
    EXPECT_EQ(bytes, FileBytes(secondTemporary));
    ASSERT_TRUE(second->ExportFile(m_dir.File("second.ttf")));
    EXPECT_EQ(bytes, FileBytes(m_dir.File("second.ttf")));
    second.reset();
    EXPECT_FALSE(wxFileName::FileExists(secondTemporary));
    // The test owns the clone, not the project's tree, so it is released while the project still
    // exists.
    clone.reset();
    Close(project);
}

TEST_F(FontDocumentFileTest, EmbeddedAndSubstitutedFontNames)
{
    std::unique_ptr<qbProject> project = CreateWithResources(m_dir.File("Names.quobe"));
    // The file names become the families, which makes three different names although the bytes are
    // the same.
    for (const char* name : {"MyGaramond", "Body", "Unused"})
        ASSERT_NE(nullptr,
                  AddFont(*project, WriteFile(m_dir.File(wxString(name) + ".ttf"), SomeFontBytes())));
    // A second file of one family (its bold face) names the family once.
    qbFontDocument* bold = AddFont(*project, WriteFile(m_dir.File("Body-Bold.ttf"), SomeFontBytes()));
    ASSERT_NE(nullptr, bold);
    bold->GetProperties().SetFamily("Body");
    auto* unused = wxDynamicCast(Find(project->GetResourcesFolder(), "Unused"), qbFontDocument);
    ASSERT_NE(nullptr, unused);
    // The font stays in the project but no longer counts as embedded, so neither its own name nor
    // a substitution by it may appear below.
    unused->GetProperties().SetEmbed(false);

    const wxArrayString embedded = GetEmbeddedFontNames(*project);
    ASSERT_EQ(2u, embedded.GetCount());
    EXPECT_EQ("MyGaramond", embedded[0]);
    EXPECT_EQ("Body", embedded[1]);

    qbBuildConfiguration configuration("Book", "");
    // Entries are separated by semicolons, and replacements by commas after the colon; spaces do
    // not matter. Garamond counts because its second replacement, MyGaramond, is embedded, and
    // Georgia because of Body. Arial names no replacement, Helvetica's is not embedded, and Body
    // is already listed.
    configuration.SetString(
        "Font substitutions",
        " Garamond : Times, MyGaramond ; Arial; Helvetica: Unused; Body: Body; Georgia:Body");
    // With embedding off the list is empty, even though the fonts and the substitutions are still
    // there.
    configuration.SetBool("Embed fonts", false);
    EXPECT_TRUE(GetAvailableFontNames(*project, configuration).IsEmpty());
    configuration.SetBool("Embed fonts", true);
    const wxArrayString available = GetAvailableFontNames(*project, configuration);
    // The embedded families come first in the order they were added, followed by the substituted
    // names in the order of the setting.
    const char* expected[] = {"MyGaramond", "Body", "Garamond", "Georgia"};
    ASSERT_EQ(WXSIZEOF(expected), available.GetCount());
    for (size_t i = 0; i < available.GetCount(); ++i)
        EXPECT_EQ(expected[i], available[i]);
    Close(project);
}

} // namespace
