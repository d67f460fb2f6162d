/*
 * Covers the descriptive entries of a project: the defaults it gets, reading and writing by key,
 * and filling from an imported document. Entries live in two property sets of the project data,
 * standard and custom, beside the separate book information in m_basicInfo. For the standard set a
 * key such as "modified-by" is translated into a label such as "Last modified by", while a custom
 * entry is found under its own name. The fixture supplies an unmodified project and a replaceable
 * user name; the tests of defaults and imports work on a bare qbQuobeProjectData instead.
 */
#include "project/ProjectMetadata.h"
#include "framework/ProjectTestSupport.h"
#include "project/ProjectAppServices.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextDocumentMetadata.h"

#include <gtest/gtest.h>

#include <wx/regex.h>

namespace {

class ProjectMetadataTest : public ::testing::Test
{
protected:
    // The modified flag is cleared last, so that a true seen later comes from the test's own
    // calls.
    ProjectMetadataTest()
    {
        m_project.Initialise();
        m_project.SetStorage(new quobe::test::RecordingStorage);
        m_project.SetModified(false);
    }
    // The object that SetUserName installs is static and would go on answering in later tests.
    ~ProjectMetadataTest() override { qbProjectAppServices::Install(nullptr); }

    // Takes a plain function pointer, so only lambdas without captures fit. The one static object
    // is made on the first call, and later calls just swap the function it asks.
    static void SetUserName(wxString (*function)())
    {
        static struct UserName : qbProjectAppServices
        {
            wxString GetGlobalUserName() override { return answer(); }
            wxString (*answer)() = nullptr;
        } services;
        // Set before the object is installed, so that the pointer is in place when the first
        // question comes.
        services.answer = function;
        qbProjectAppServices::Install(&services);
    }

    wxRichTextProperties& Standard() { return m_project.GetProjectData().m_metadataProperties; }
    wxRichTextProperties& Custom() { return m_project.GetProjectData().m_customMetadataProperties; }

    qbProject m_project;
};

TEST_F(ProjectMetadataTest, DefaultMetadataTakesTheUserNameAndNow)
{
    SetUserName([] { return wxString("Ann Writer"); });
    qbQuobeProjectData data;
    data.SetDefaultMetadata();

    EXPECT_EQ("Ann Writer", GetMetadataEntryText(data.m_metadataProperties, "Creator"));
    EXPECT_EQ("Ann Writer", GetMetadataEntryText(data.m_metadataProperties, "Original creator"));
    const wxString date = GetMetadataEntryText(data.m_metadataProperties, "Creation date");
    // The exact second can't be foreseen, so the test checks the shape, ISO with a T and no zone,
    // and then the day.
    EXPECT_TRUE(wxRegEx("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$").Matches(date)) << date;
    EXPECT_EQ(wxDateTime::Now().Format("%Y-%m-%d"), date.Left(10));
}

TEST_F(ProjectMetadataTest, DefaultMetadataKeepsWhatIsSet)
{
    SetUserName([] { return wxString("Ann Writer"); });
    qbQuobeProjectData data;
    data.m_metadataProperties.SetProperty("Creator", wxString("First Author"));
    data.m_metadataProperties.SetProperty("Original creator", wxString(""));
    data.m_metadataProperties.SetProperty("Creation date", wxString("2021-12-12T09:30:00"));
    data.SetDefaultMetadata();

    EXPECT_EQ("First Author", GetMetadataEntryText(data.m_metadataProperties, "Creator"));
    // An empty entry counts as missing.
    EXPECT_EQ("Ann Writer", GetMetadataEntryText(data.m_metadataProperties, "Original creator"));
    EXPECT_EQ("2021-12-12T09:30:00", GetMetadataEntryText(data.m_metadataProperties, "Creation date"));
}

TEST_F(ProjectMetadataTest, WithoutUserNameOrAuthorTheCreatorStaysEmpty)
{
    // No services are installed in this test, so there is no user name to take. The two creator
    // entries are then left out altogether, not stored as empty texts, while the creation date
    // needs no name and is set anyway.
    qbQuobeProjectData data;
    data.SetDefaultMetadata();
    EXPECT_FALSE(data.m_metadataProperties.HasProperty("Creator"));
    EXPECT_FALSE(data.m_metadataProperties.HasProperty("Original creator"));
    EXPECT_TRUE(data.m_metadataProperties.HasProperty("Creation date"));
}

TEST_F(ProjectMetadataTest, KeysOfEachCategory)
{
    wxArrayString book;
    GetMetadataKeys("metadata", book);
    EXPECT_EQ("title|author|date|publisher|subject|identifier|language|description|contributors|url|rights|"
              "coverage|format|relation",
              wxJoin(book, '|'));

    wxArrayString project;
    // Keys are added after what the array already holds, so a caller can gather several categories
    // in one array.
    project.Add("kept");
    GetMetadataKeys("project-metadata", project);
    EXPECT_EQ("kept|title|subject|language|creator|original-creator|modified-by|creation-date|"
              "modification-date|notes|version|keywords|tags",
              wxJoin(project, '|'));

    wxArrayString other;
    // Category names are case-sensitive, and one that is not known adds nothing.
    GetMetadataKeys("Metadata", other);
    EXPECT_TRUE(other.empty());
}

TEST_F(ProjectMetadataTest, ProjectMetadataValuesAreReadByLabel)
{
    Standard().SetProperty("Title", wxString("Project Title"));
    Standard().SetProperty("Last modified by", wxString("Bob"));
    // This entry holds a date, not a text, and must come back in ISO form as 2021-12-12T09:30:05.
    Standard().SetProperty("Modification date", wxVariant(wxDateTime(12, wxDateTime::Dec, 2021, 9, 30, 5)));
    Custom().SetProperty("Edition", wxString("Second"));

    struct Case
    {
        const char* key;
        const char* category;
        bool known;
        const char* value;
    };
    // A standard key without a value is still known: "notes" gives true and an empty text. Custom
    // names must match in case, so "Edition" is found and "edition" is not. The category counts
    // too, as "title" is unknown under "other".
    const Case cases[] = {
        {"title", "project-metadata", true, "Project Title"},
        {"modified-by", "project-metadata", true, "Bob"},
        {"modification-date", "project-metadata", true, "2021-12-12T09:30:05"},
        {"notes", "project-metadata", true, ""},
        {"Edition", "project-metadata", true, "Second"},
        {"edition", "project-metadata", false, ""},
        {"unknown", "project-metadata", false, ""},
        {"title", "other", false, ""},
    };
    for (const Case& c : cases) {
        // The preset reveals whether a failed lookup leaves the output argument alone, and whether
        // a known but empty entry overwrites it.
        wxString value = "unchanged";
        EXPECT_EQ(c.known, GetMetadataValue(&m_project, c.key, c.category, value)) << c.key;
        if (c.known)
            EXPECT_EQ(c.value, value) << c.key;
        else
            EXPECT_EQ("unchanged", value) << c.key;
    }
    wxString value;
    // A null project is answered with false, so callers may ask without an open project.
    EXPECT_FALSE(GetMetadataValue(nullptr, "title", "project-metadata", value));
}

TEST_F(ProjectMetadataTest, WritingStandardAndDefinedCustomEntries)
{
    // The key "creator" ends up under the label "Creator", and the write marks the project
    // modified.
    EXPECT_TRUE(SetMetadataValue(&m_project, "creator", "Ann"));
    EXPECT_EQ("Ann", GetMetadataEntryText(Standard(), "Creator"));
    EXPECT_TRUE(m_project.IsModified());

    m_project.SetModified(false);
    // A custom entry has to exist before it can be written by key; the next test shows the refusal
    // when it does not.
    Custom().SetProperty("Edition", wxString("First"));
    EXPECT_TRUE(SetMetadataValue(&m_project, "Edition", "Second"));
    EXPECT_EQ("Second", GetMetadataEntryText(Custom(), "Edition"));
    EXPECT_TRUE(m_project.IsModified());
}

TEST_F(ProjectMetadataTest, UndefinedCustomKeyIsRefusedWithoutMarkingModified)
{
    EXPECT_FALSE(SetMetadataValue(&m_project, "Edition", "Second"));
    EXPECT_FALSE(Custom().HasProperty("Edition"));
    EXPECT_FALSE(m_project.IsModified());
}

TEST_F(ProjectMetadataTest, BookKeysNeverWriteTheProjectEntries)
{
    // "title" names the book's title when written, although it reads the project's "Title".
    SetMetadataValue(&m_project, "title", "Book Title");
    EXPECT_FALSE(Standard().HasProperty("Title"));
}

TEST(ProjectFileExtensionTest, TheOneExtensionHasNoDot)
{
    // The argument, left out, negative or zero, makes no difference to the result.
    EXPECT_EQ("quobe", GetProjectFileExtension());
    EXPECT_EQ("quobe", GetProjectFileExtension(-5));
    EXPECT_EQ("quobe", GetProjectFileExtension(0));
}

TEST(BookIdentifierTest, AnEmptyBookIdentifierIsTakenFromTheCurrentConfiguration)
{
    // Everything up to the first colon is dropped, so "isbn:978:3" keeps its second colon as
    // "978:3", and "plain" stays whole. With the current index at -1 no configuration is chosen,
    // and the call still succeeds with an empty value.
    const struct
    {
        const char* configurationIdentifier;
        int current;
        const char* value;
    } cases[] = {{"urn:uuid:1234", 0, "uuid:1234"},
                 {"isbn:978:3", 0, "978:3"},
                 {"plain", 0, "plain"},
                 {"urn:uuid:1234", -1, ""}};
    for (const auto& c : cases) {
        qbProject project;
        project.GetProjectData()
            .m_configurations.AddConfiguration(qbBuildConfiguration("Epub", ""))
            ->SetString("Identifier", c.configurationIdentifier);
        project.SetCurrentConfigurationIndex(c.current);
        // Shows that the value is overwritten even when the answer is empty.
        wxString value = "stale";
        EXPECT_TRUE(GetMetadataValue(&project, "identifier", "metadata", value));
        EXPECT_EQ(c.value, value) << c.configurationIdentifier;
    }
}

// What an imported document says about itself fills what the project leaves empty.
wxRichTextDocumentMetadata ImportedDocument()
{
    wxRichTextDocumentMetadata document;
    document.m_creator = "Ada Okafor";
    document.m_initialCreator = "Ben Okafor";
    document.m_title = "Sea Book";
    document.m_description = "About the sea.";
    document.m_subject = "Tides";
    document.m_language = "en-GB";
    document.m_keywords = "sea,salt";
    document.m_revision = "7";
    document.m_creationDate = "2024-03-05T10:20:30";
    document.m_modificationDate = "2024-04-01T08:00:00";
    wxRichTextDetailedProperty& client = document.m_detailedProperties.AppendProperty("Client");
    client.SetValue("Value", "Harbour Press");
    // This entry marks the property as a custom one; without it Client would be passed over by the
    // import.
    client.SetValue("custom-type", "string");
    // A core property carries no custom type and stays out of the project.
    document.m_detailedProperties.SetValue("dc:title", "Value", "Sea Book");
    return document;
}

TEST_F(ProjectMetadataTest, AnImportedDocumentFillsTheEmptyFields)
{
    qbQuobeProjectData data;
    // The project data is still empty, so the fields can be filled although overwriting is off.
    // Values go to two places, the labelled metadata entries and the book information, and both
    // are checked below.
    EXPECT_TRUE(data.ImportBookMetadata(ImportedDocument(), false));
    struct Expected
    {
        const char* label;
        const char* value;
    };
    for (const Expected& e : {Expected{"Creator", "Ada Okafor"}, Expected{"Original creator", "Ada Okafor"},
                              Expected{"Title", "Sea Book"}, Expected{"Notes", "About the sea."},
                              Expected{"Subject", "Tides"}, Expected{"Language", "en-GB"},
                              Expected{"Creation date", "2024-03-05T10:20:30"},
                              Expected{"Modification date", "2024-04-01T08:00:00"},
                              Expected{"Keywords", "sea,salt"}, Expected{"Version", "7"}})
        EXPECT_EQ(e.value, GetMetadataEntryText(data.m_metadataProperties, e.label)) << e.label;
    EXPECT_EQ("Harbour Press", GetMetadataEntryText(data.m_customMetadataProperties, "Client"));
    EXPECT_FALSE(data.m_customMetadataProperties.HasProperty("dc:title"));
    EXPECT_EQ("Ada Okafor", data.m_basicInfo.GetAuthor());
    EXPECT_EQ("Sea Book", data.m_basicInfo.GetTitle());
    EXPECT_EQ("About the sea.", data.m_basicInfo.GetDescription());
    EXPECT_EQ("Tides", data.m_basicInfo.GetSubject());
    EXPECT_EQ("en-GB", data.m_basicInfo.GetLanguage());
    // The book takes only the day of 2024-03-05T10:20:30, while the "Creation date" entry keeps
    // the time as well.
    EXPECT_EQ("2024-03-05", data.m_basicInfo.GetDate());
}

TEST_F(ProjectMetadataTest, AnImportedDocumentKeepsWhatTheProjectSays)
{
    qbQuobeProjectData data;
    data.m_basicInfo.SetAuthor("Kept Author");
    data.m_basicInfo.SetTitle("Kept Title");
    data.m_metadataProperties.SetProperty("Keywords", wxString("kept"));
    data.m_customMetadataProperties.SetProperty("Client", wxString("Old Press"));
    // The last argument is the overwrite flag. False protects the author and title of the book and
    // the standard entries that are filled, but not the custom ones.
    data.ImportBookMetadata(ImportedDocument(), false);
    EXPECT_EQ("Kept Author", data.m_basicInfo.GetAuthor());
    EXPECT_EQ("Kept Title", data.m_basicInfo.GetTitle());
    EXPECT_EQ("kept", GetMetadataEntryText(data.m_metadataProperties, "Keywords"));
    EXPECT_EQ("Harbour Press", GetMetadataEntryText(data.m_customMetadataProperties, "Client"))
        << "a custom property of the document replaces the project's";

    // Runs on the same data, so the kept author and title are still there to be replaced.
    data.ImportBookMetadata(ImportedDocument(), true);
    EXPECT_EQ("Ada Okafor", data.m_basicInfo.GetAuthor()) << "overwrite takes everything";
    EXPECT_EQ("Sea Book", data.m_basicInfo.GetTitle());
}

TEST_F(ProjectMetadataTest, ImportedDatesAndAuthorsInTheirEdgeCases)
{
    struct Case
    {
        const char* what;
        const char* projectAuthor;
        const char* creator;
        const char* created;
        const char* modified;
        const char* author;
        const char* date;
    };
    // A blank author gives way to the document's creator and, when there is none, ends up empty.
    // The modification date steps in for an empty creation date. An empty date column means that
    // the 2000-01-01 set below must stay, just as it does for a date that can't be read.
    const Case cases[] = {
        {"a blank author counts as none", " ", "Ada", "", "", "Ada", ""},
        {"a blank author without a creator is cleared", " ", "", "", "", "", ""},
        {"the modification date when there is no creation date", "", "", "", "2023-01-02T03:04:05", "", "2023-01-02"},
        {"a date with a blank instead of T", "", "", "2022-06-07 08:09:10", "", "", "2022-06-07"},
        {"a date that does not read leaves the book's", "", "", "not a date", "", "", "2000-01-01"},
    };
    for (const Case& c : cases) {
        qbQuobeProjectData data;
        data.m_basicInfo.SetAuthor(c.projectAuthor);
        data.m_basicInfo.SetDate("2000-01-01");
        wxRichTextDocumentMetadata document;
        document.m_creator = c.creator;
        document.m_creationDate = c.created;
        document.m_modificationDate = c.modified;
        data.ImportBookMetadata(document, false);
        EXPECT_EQ(c.author, data.m_basicInfo.m_author.GetFirstValue()) << c.what;
        // *c.date is the first character, which is zero for an empty text and so selects the
        // preset day.
        EXPECT_EQ(*c.date ? wxString(c.date) : wxString("2000-01-01"), data.m_basicInfo.GetDate()) << c.what;
    }
}

} // namespace

