// Word source lists into citation databases: the field and person rules as rows of (source, fields
// of the entry made), the name tables, and lists too large or not lists at all.

#include "richtextutils/bibliography/WordSourceLists.h"

#include "formats/SafeXmlDocument.h"
#include "richtextutils/bibliography/wxRichTextBibDBTemplate.h"
#include "richtextutils/bibliography/wxRichTextBibRefDB.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::string Sources(const std::string& sources)
{
    return "<?xml version=\"1.0\"?><b:Sources SelectedStyle=\"\" "
           "xmlns:b=\"http://schemas.openxmlformats.org/officeDocument/2006/bibliography\" "
           "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/bibliography\">" +
           sources + "</b:Sources>";
}

std::string Person(const std::string& parts)
{
    return "<b:Person>" + parts + "</b:Person>";
}

std::string Role(const std::string& role, const std::string& people)
{
    return "<b:" + role + "><b:NameList>" + people + "</b:NameList></b:" + role + ">";
}

struct Imported
{
    SafeXmlDocument document;
    wxRichTextBibRefDB database;
    wxString messages;
    bool loaded = false;

    explicit Imported(const std::string& xml)
    {
        database.GetTemplate().SetDefaults();
        loaded = document.Load(xml.data(), xml.size(), "Sources.xml");
        if (loaded)
            EXPECT_TRUE(ImportWordSources(database, document, messages));
    }
    wxString Field(const wxString& name, size_t entry = 0) const
    {
        return entry < database.GetCount() ? database.GetItem(entry)->GetFieldString(name) : wxString("(no entry)");
    }
};

struct SourceCase
{
    const char* what;
    std::string source;
    std::map<std::string, std::string> fields;
    std::string messages;
};

TEST(WordSourceListsTest, EachSourceBecomesAnEntryWithItsFields)
{
    const SourceCase cases[] = {
        {"TagTypeAndPlainFields",
         "<b:Tag>Okafor2011</b:Tag><b:SourceType>Book</b:SourceType><b:Title>Rivers of Home</b:Title>"
         "<b:Year>2011</b:Year><b:Month>March</b:Month><b:City>Quillford</b:City>",
         {{"Short name", "Okafor2011"}, {"Type", "Book"}, {"Title", "Rivers of Home"}, {"Year", "2011"},
          {"Month", "March"}, {"City", "Quillford"}},
         ""},
        {"PeopleInTheirRoles",
         "<b:Author>" +
             Role("Author", Person("<b:Last>Okafor</b:Last><b:First>Ada</b:First><b:Middle>N.</b:Middle>") +
                                Person("<b:Last>Tolley</b:Last>")) +
             Role("Editor", Person("<b:First>Ben</b:First><b:Last>Harlow</b:Last>")) +
             Role("Translator", Person("") + Person("<b:First>Cy</b:First>")) + "</b:Author>",
         {{"Author", "Ada N. Okafor; Tolley"}, {"Editor", "Ben Harlow"}, {"Translator", "Cy"}},
         ""},
        {"OrganisationAsAuthorOrEditor",
         "<b:Author><b:Author><b:Corporate>Pothole Research Institute</b:Corporate></b:Author></b:Author>",
         {{"Corporate author", "Pothole Research Institute"}, {"Author", ""}},
         ""},
        {"OrganisationInAnotherRole",
         "<b:Author><b:Editor><b:Corporate>Clockmakers Guild</b:Corporate></b:Editor></b:Author>",
         {{"Corporate author", "Clockmakers Guild"}, {"Editor", ""}},
         ""},
        {"AuthorContainerThatYieldsNothingIsText", "<b:Author>Anonymous</b:Author>", {{"Author", "Anonymous"}}, ""},
        {"PatentTypeAndJournalsLaterWinning",
         "<b:Type>Utility</b:Type><b:JournalName>First</b:JournalName><b:PeriodicalTitle>Second</b:PeriodicalTitle>",
         {{"Patent type", "Utility"}, {"Journal", "Second"}, {"Type", "Article"}},
         ""},
        {"WithoutTagTheShortNameIsTheDefault", "<b:Title>Untagged</b:Title>", {{"Short name", ""}}, ""},
        {"GuidAndOrderSilent", "<b:Guid>{1234}</b:Guid><b:RefOrder>3</b:RefOrder><b:Tag>x</b:Tag>",
         {{"Short name", "x"}}, ""},
        {"UnknownFieldsOneLineEach", "<b:Colour>red</b:Colour><b:Tag>y</b:Tag><b:Colour>blue</b:Colour>",
         {{"Short name", "y"}},
         "The Word citation field Colour was not recognised.\nThe Word citation field Colour was not recognised."},
        {"PredefinedAndCharacterEntities", "<b:Title>Fish &amp; Chips &#233;&#x20AC;</b:Title>",
         {{"Title", "Fish & Chips \xC3\xA9\xE2\x82\xAC"}}, ""},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.what);
        Imported imported(Sources("<b:Source>" + c.source + "</b:Source>"));
        ASSERT_TRUE(imported.loaded) << imported.document.GetError().ToStdString();
        ASSERT_EQ(imported.database.GetCount(), 1u);
        for (const auto& [name, value] : c.fields)
            EXPECT_EQ(imported.Field(wxString::FromUTF8(name.c_str())), wxString::FromUTF8(value.c_str())) << name;
        EXPECT_EQ(imported.messages, wxString::FromUTF8(c.messages.c_str()));
        // Every field of the template is there, empty or not.
        EXPECT_GE(imported.database.GetItem(0)->GetFields().GetCount(), imported.database.GetTemplate().GetFieldCount());
    }
}

TEST(WordSourceListsTest, OnlyASourceListAddsEntriesInOrder)
{
    Imported two(Sources("<b:Source><b:Tag>a</b:Tag></b:Source><b:Other/><b:Source><b:Tag>b</b:Tag></b:Source>"));
    ASSERT_EQ(two.database.GetCount(), 2u);
    EXPECT_EQ(two.Field("Short name", 0), "a");
    EXPECT_EQ(two.Field("Short name", 1), "b");
    EXPECT_EQ(two.database.FindEntry("b"), 1);

    Imported other("<?xml version=\"1.0\"?><ds:datastoreItem xmlns:ds=\"urn:x\"><b:Source/></ds:datastoreItem>");
    ASSERT_TRUE(other.loaded);
    EXPECT_EQ(other.database.GetCount(), 0u);
    EXPECT_TRUE(other.messages.empty());
}

TEST(WordSourceListsTest, AHugeListIsCutWithOneMessageAndUnknownFieldsStopBeingListed)
{
    std::string many;
    for (int i = 0; i < 5005; ++i)
        many += "<b:Source><b:Tag>s" + std::to_string(i) + "</b:Tag><b:Nonsense>z</b:Nonsense></b:Source>";
    Imported imported(Sources(many));
    ASSERT_TRUE(imported.loaded);
    EXPECT_EQ(imported.database.GetCount(), 5000u);
    EXPECT_EQ(imported.Field("Short name", 4999), "s4999");
    const wxArrayString lines = wxSplit(imported.messages, '\n', '\0');
    EXPECT_LE(lines.size(), 202u);
    EXPECT_EQ(lines[0], "The Word citation field Nonsense was not recognised.");
    EXPECT_TRUE(imported.messages.Contains("Further unrecognised citation fields were not listed.")) << lines.Last();
    // Said, however many lines came before.
    EXPECT_TRUE(lines.Last().StartsWith("Only the first 5000 sources were imported; 5 more")) << lines.Last();
}

TEST(WordSourceListsTest, WordNamesTranslateToOurs)
{
    wxArrayString ours;
    wxArrayString word;
    GetWordFieldNames(ours, word);
    ASSERT_EQ(ours.size(), 66u);
    ASSERT_EQ(word.size(), 66u);
    const std::map<std::string, std::string> rows = {
        {"Tag", "Short name"},         {"SourceType", "Type"},         {"BookTitle", "Book title"},
        {"CountryRegion", "Country/Region"}, {"DOI", "DOI"},           {"Type", "Patent type"},
        {"PeriodicalTitle", "Journal"}, {"Corporate", "Corporate author"}, {"YearAccessed", "Year accessed"},
        {"StateProvince", "State/Province"}, {"ProducerName", "Producer"}, {"Comments", "Note"}};
    for (const auto& [from, to] : rows) {
        const int index = word.Index(wxString(from), true);
        ASSERT_NE(index, wxNOT_FOUND) << from;
        EXPECT_EQ(ours[size_t(index)], wxString(to)) << from;
    }

    wxArrayString types;
    wxArrayString wordTypes;
    GetWordTypeNames(types, wordTypes);
    ASSERT_EQ(types.size(), 17u);
    EXPECT_EQ(types[size_t(wordTypes.Index("book section", true))], "Book excerpt");
    EXPECT_EQ(types[size_t(wordTypes.Index("document from web site", true))], "Web site");
    EXPECT_EQ(wordTypes.Index("electronicsource", true), wxNOT_FOUND);
}

} // namespace
