// Word source lists into citation databases: the field and person rules as rows of (source, fields
// of the entry made), the name tables, and lists too large or not lists at all.

#include "richtextutils/bibliography/WordSourceLists.h"

#include "formats/SafeXmlDocument.h"
#include "richtextutils/bibliography/wxRichTextBibDBTemplate.h"
#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "richtextutils/bibliography/wxRichTextBibRefDB.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Puts the markup inside the root element of a Word source list. It goes in without escaping, so a
// caller can pass character entities or several b:Source elements side by side, but must itself
// keep the XML well formed. The b prefix and the default namespace are bound to the same
// bibliography namespace.
std::string Sources(const std::string& sources)
{
    return "<?xml version=\"1.0\"?><b:Sources SelectedStyle=\"\" "
           "xmlns:b=\"http://schemas.openxmlformats.org/officeDocument/2006/bibliography\" "
           "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/bibliography\">" +
           sources + "</b:Sources>";
}

// The name parts may come in any order or be absent. An empty string gives a person without a
// name, which the Translator row uses to show that such a person leaves no stray separator.
std::string Person(const std::string& parts)
{
    return "<b:Person>" + parts + "</b:Person>";
}

// Builds the element of one role around a name list. The caller still has to put the result inside
// the outer b:Author container: an author sits in b:Author within b:Author, an editor in b:Editor
// within b:Author.
std::string Role(const std::string& role, const std::string& people)
{
    return "<b:" + role + "><b:NameList>" + people + "</b:NameList></b:" + role + ">";
}

// Does the whole import in its constructor, so that a test gives its XML and then reads the
// database and the messages. If the document does not load, nothing is imported and loaded stays
// false, which tests check before they look at the entries.
struct Imported
{
    // Kept after loading so that a failed load can be explained with GetError.
    SafeXmlDocument document;
    wxRichTextBibRefDB database;
    wxString messages;
    bool loaded = false;

    explicit Imported(const std::string& xml)
    {
        // The template needs its default fields before the import, because the entries are checked
        // to hold as many fields as the template has.
        database.GetTemplate().SetDefaults();
        loaded = document.Load(xml.data(), xml.size(), "Sources.xml");
        // The import has to return true for a document that loads, even one that is no source
        // list. The check is not a fatal one because GoogleTest does not allow fatal assertions in
        // a constructor.
        if (loaded) {
            EXPECT_TRUE(ImportWordSources(database, document, messages));
        }
    }
    // The text for a missing entry differs from an empty field. Without it, a row that expects an
    // empty value would pass even if no entry had been made.
    wxString Field(const wxString& name, size_t entry = 0) const
    {
        return entry < database.GetCount() ? database.GetItem(entry)->GetFieldString(name) : wxString("(no entry)");
    }
};

// One row: the inside of a single b:Source, the fields to compare and the complete message text.
// Fields that a row does not list are not compared, so a row names just those its rule is about.
struct SourceCase
{
    const char* what;
    std::string source;
    std::map<std::string, std::string> fields;
    std::string messages;
};

// People come out as first, middle and last name whatever their order in the XML, and are joined
// with a semicolon and a space. An organisation goes to the Corporate author field from the author
// role and the editor role alike, and leaves the role's own field empty.
TEST(WordSourceListsTest, EachSourceBecomesAnEntryWithItsFields)
{
    // When two Word fields lead to one of ours, the later one wins: JournalName gives First, then
    // PeriodicalTitle replaces it with Second. An unknown field costs one line each time it
    // occurs, so Colour twice gives two equal lines, while Guid and RefOrder give none. In the
    // entity row, decimal 233 becomes the UTF-8 bytes C3 A9 and hexadecimal 20AC becomes E2 82 AC.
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
        // A fatal failure here or on the next line ends the test, so the rows after it are not
        // run; a wrong field or message lets the loop go on.
        ASSERT_TRUE(imported.loaded) << imported.document.GetError().ToStdString();
        ASSERT_EQ(imported.database.GetCount(), 1u);
        for (const auto& [name, value] : c.fields)
            EXPECT_EQ(imported.Field(wxString::FromUTF8(name.c_str())), wxString::FromUTF8(value.c_str())) << name;
        // Compared as a whole: lines are joined by a line break with none at the end, and a row
        // with an empty text demands that nothing was said.
        EXPECT_EQ(imported.messages, wxString::FromUTF8(c.messages.c_str()));
        // Every field of the template is there, empty or not.
        EXPECT_GE(imported.database.GetItem(0)->GetFields().GetCount(), imported.database.GetTemplate().GetFieldCount());
    }
}

TEST(WordSourceListsTest, OnlyASourceListAddsEntriesInOrder)
{
    // The b:Other element between the two sources makes no entry and does not disturb the order,
    // so b has index 1, which is also what FindEntry returns.
    Imported two(Sources("<b:Source><b:Tag>a</b:Tag></b:Source><b:Other/><b:Source><b:Tag>b</b:Tag></b:Source>"));
    ASSERT_EQ(two.database.GetCount(), 2u);
    EXPECT_EQ(two.Field("Short name", 0), "a");
    EXPECT_EQ(two.Field("Short name", 1), "b");
    EXPECT_EQ(two.database.FindEntry("b"), 1);

    // Well-formed XML with another root element loads, but the b:Source inside it is not taken as
    // an entry. The result is an empty database without any message.
    Imported other("<?xml version=\"1.0\"?><ds:datastoreItem xmlns:ds=\"urn:x\"><b:Source/></ds:datastoreItem>");
    ASSERT_TRUE(other.loaded);
    EXPECT_EQ(other.database.GetCount(), 0u);
    EXPECT_TRUE(other.messages.empty());
}

TEST(WordSourceListsTest, AHugeListIsCutWithOneMessageAndUnknownFieldsStopBeingListed)
{
    std::string many;
    // Each source carries a tag and an unknown field, so one list runs into both limits: that on
    // entries and that on message lines.
    for (int i = 0; i < 5005; ++i)
        many += "<b:Source><b:Tag>s" + std::to_string(i) + "</b:Tag><b:Nonsense>z</b:Nonsense></b:Source>";
    Imported imported(Sources(many));
    ASSERT_TRUE(imported.loaded);
    EXPECT_EQ(imported.database.GetCount(), 5000u);
    // Tags count from 0, so s4999 at index 4999 shows that the first 5000 were kept in order. The
    // remaining 5005 - 5000 = 5 are the number that the last message gives.
    EXPECT_EQ(imported.Field("Short name", 4999), "s4999");
    // The escape character is set to null because wxSplit would otherwise treat a backslash before
    // a separator as an escape and join two lines.
    const wxArrayString lines = wxSplit(imported.messages, '\n', '\0');
    // Two of these lines can be the closing notices, one on unlisted fields and one on the cut,
    // which leaves 200 for single fields although thousands were met.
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
    // Fills two parallel arrays, ours first and Word's second: equal positions belong together.
    // Both sizes are checked before an index found in one is used in the other.
    GetWordFieldNames(ours, word);
    ASSERT_EQ(ours.size(), 66u);
    ASSERT_EQ(word.size(), 66u);
    const std::map<std::string, std::string> rows = {
        {"Tag", "Short name"},         {"SourceType", "Type"},         {"BookTitle", "Book title"},
        {"CountryRegion", "Country/Region"}, {"DOI", "DOI"},           {"Type", "Patent type"},
        {"PeriodicalTitle", "Journal"}, {"Corporate", "Corporate author"}, {"YearAccessed", "Year accessed"},
        {"StateProvince", "State/Province"}, {"ProducerName", "Producer"}, {"Comments", "Note"}};
    for (const auto& [from, to] : rows) {
        // The search is case-sensitive. A name that is not found gives -1, which would turn into a
        // huge index in the cast below, so the fatal check has to come first.
        const int index = word.Index(wxString(from), true);
        ASSERT_NE(index, wxNOT_FOUND) << from;
        EXPECT_EQ(ours[size_t(index)], wxString(to)) << from;
    }

    wxArrayString types;
    wxArrayString wordTypes;
    // The type names work the same way, but the Word names looked up here are lower-case phrases
    // with spaces, such as book section, which stands for our Book excerpt.
    GetWordTypeNames(types, wordTypes);
    ASSERT_EQ(types.size(), 17u);
    EXPECT_EQ(types[size_t(wordTypes.Index("book section", true))], "Book excerpt");
    EXPECT_EQ(types[size_t(wordTypes.Index("document from web site", true))], "Web site");
    EXPECT_EQ(wordTypes.Index("electronicsource", true), wxNOT_FOUND);
}


// Binary mode and an explicit length keep the bytes exactly as given, null bytes and line ends
// included. Closing is part of the result, because buffered data may fail to reach the disk only
// then.
bool WriteFile(const wxString& path, const std::string& bytes)
{
    wxFFile file(path, "wb");
    return file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size() && file.Close();
}

// A master list as Word writes it, by hand: the people in the author container, an organisation as
// editor, and the fields Word keeps for itself.
const char* const kMasterList =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<b:Sources SelectedStyle=\"\\APASixthEditionOfficeOnline.xsl\" StyleName=\"APA\" Version=\"6\" "
    "xmlns:b=\"http://schemas.openxmlformats.org/officeDocument/2006/bibliography\" "
    "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/bibliography\">\n"
    "<b:Source><b:Tag>Orw49</b:Tag><b:SourceType>Book</b:SourceType>"
    "<b:Guid>{6A1E7A3C-0000-4000-8000-000000000001}</b:Guid>"
    "<b:Author><b:Author><b:NameList><b:Person><b:Last>Blair</b:Last><b:First>Eric</b:First>"
    "<b:Middle>Arthur</b:Middle></b:Person></b:NameList></b:Author>"
    "<b:Editor><b:Corporate>Secker &amp; Warburg</b:Corporate></b:Editor></b:Author>"
    "<b:Title>Caf\xc3\xa9 Days</b:Title><b:Year>1949</b:Year><b:City>London</b:City><b:RefOrder>1</b:RefOrder>"
    "</b:Source>\n"
    "<b:Source><b:Tag>Web1</b:Tag><b:SourceType>InternetSite</b:SourceType><b:Title>Notes</b:Title>"
    "<b:URL>https://example.org/notes</b:URL><b:Shoe>size</b:Shoe></b:Source>\n"
    "</b:Sources>\n";

// The list the writer keeps for Word becomes a database of the project, named for Word, beside the
// project's own one; a second import does not take the first one's name.
TEST(WordMasterSourceListTest, BecomesADatabaseNamedForWord)
{
    quobe::test::TempDir folder;
    const wxString path = folder.File("Sources.xml");
    ASSERT_TRUE(WriteFile(path, kMasterList));
    wxRichTextBibInfo settings;
    wxString error;
    wxString messages;
    wxRichTextBibRefDB* database = ImportWordMasterSourceList(settings, path, error, messages);
    // The returned pointer is null on failure, so the test has to stop here before it is used; the
    // error text then says why.
    ASSERT_NE(database, nullptr) << error;
    EXPECT_TRUE(error.empty());
    // The settings start without any database. A successful import therefore adds two: the
    // internal one at index 0 and the one for Word at index 1.
    ASSERT_EQ(settings.GetDatabaseCount(), 2u);
    EXPECT_EQ(settings.GetDatabase(0)->GetName(), "Internal Database");
    // The caller gets a pointer to the database that the settings hold, not a copy of its own, and
    // does not delete it.
    EXPECT_EQ(settings.GetDatabase(1), database);
    EXPECT_EQ(database->GetName(), "Word Bibliography");
    EXPECT_EQ(messages, "The Word citation field Shoe was not recognised.");

    ASSERT_EQ(database->GetCount(), 2u);
    const wxRichTextBibRef* book = database->GetItem(0);
    EXPECT_EQ(book->GetFieldString("Short name"), "Orw49");
    EXPECT_EQ(book->GetFieldString("Type"), "Book");
    EXPECT_EQ(book->GetFieldString("Author"), "Eric Arthur Blair");
    EXPECT_EQ(book->GetFieldString("Corporate author"), "Secker & Warburg");
    EXPECT_EQ(book->GetFieldString("Title"), wxString::FromUTF8("Caf\xc3\xa9 Days"));
    EXPECT_EQ(book->GetFieldString("Year"), "1949");
    EXPECT_EQ(database->GetItem(1)->GetFieldString("URL"), "https://example.org/notes");
    // The built-in template: every one of its fields is in each entry, set or not.
    wxRichTextBibRef blank;
    // A blank entry filled from the template supplies the field names to look for. The second
    // source sets few fields itself, so it shows best whether the others were added.
    database->GetTemplate().InitialiseEntry(blank);
    // Keeps the loop below from passing just because the template has no fields.
    ASSERT_GT(blank.GetFields().GetCount(), 10u);
    for (size_t i = 0; i < blank.GetFields().GetCount(); ++i) {
        const wxString name = blank.GetFields().GetProperties()[i].GetName();
        EXPECT_TRUE(database->GetItem(1)->GetFields().HasProperty(name)) << name;
    }

    // The project's own databases stay where they were; the names count on from 1.
    ASSERT_NE(ImportWordMasterSourceList(settings, path, error, messages), nullptr);
    ASSERT_NE(ImportWordMasterSourceList(settings, path, error, messages), nullptr);
    // Two more imports take the count from 2 to 4: the internal database is not added a second
    // time.
    ASSERT_EQ(settings.GetDatabaseCount(), 4u);
    EXPECT_EQ(settings.GetDatabase(0)->GetName(), "Internal Database");
    EXPECT_EQ(settings.GetDatabase(2)->GetName(), "Word Bibliography 1");
    EXPECT_EQ(settings.GetDatabase(3)->GetName(), "Word Bibliography 2");
    // Names differ when their case does.
    wxRichTextBibRefDB lower;
    lower.SetName("word bibliography");
    wxRichTextBibInfo other;
    other.AddDatabase(lower);
    ASSERT_NE(ImportWordMasterSourceList(other, path, error, messages), nullptr);
    // The new database is found through the count, so the check holds whether or not an internal
    // database was added as well. Its name has no number, since the lower-case name does not count
    // as taken.
    EXPECT_EQ(other.GetDatabase(other.GetDatabaseCount() - 1)->GetName(), "Word Bibliography");
}

// Word keeps the list below the user's configuration folder.
TEST(WordMasterSourceListTest, LivesInWordsBibliographyFolder)
{
    const wxFileName path(GetWordMasterSourceListPath());
    EXPECT_EQ(path.GetFullName(), "Sources.xml");
    const wxArrayString& folders = path.GetDirs();
    // The parent folder is read at size - 2, which needs at least two folders in the path.
    ASSERT_GE(folders.size(), 2u);
    EXPECT_EQ(folders[folders.size() - 2], "Microsoft");
    EXPECT_EQ(folders.Last(), "Bibliography");
    EXPECT_TRUE(path.GetPath().StartsWith(wxStandardPaths::Get().GetUserConfigDir())) << path.GetFullPath();
}

// A list that is missing, damaged or hostile adds nothing and says why, in the words the
// properties page shows; the list of one is refused as a whole, not half read.
TEST(WordMasterSourceListTest, AListThatCannotBeReadAddsNothing)
{
    const std::string prologue = "<?xml version=\"1.0\"?>";
    const std::string open = "<b:Sources xmlns:b=\"urn:b\">";
    std::string laughs = prologue + "<!DOCTYPE b:Sources [<!ENTITY a \"hahahahahahahahahaha\">";
    // Nine entities, b to j, each hold ten references to the one before. The single reference to j
    // would thus grow to ten to the ninth power copies of a, from a document of well under a
    // kilobyte or two.
    for (char c = 'b'; c <= 'j'; ++c) {
        laughs += std::string("<!ENTITY ") + c + " \"";
        for (int i = 0; i < 10; ++i)
            laughs += std::string("&") + char(c - 1) + ";";
        laughs += "\">";
    }
    laughs += "]>" + open + "<b:Source><b:Title>&j;</b:Title></b:Source></b:Sources>";
    // One entity of 50,000 characters used 50,000 times makes 2.5 billion characters from about
    // 200 KB of XML. No entity refers to another, so a limit on nesting alone would not stop it.
    const std::string quadratic = prologue + "<!DOCTYPE b:Sources [<!ENTITY x \"" + std::string(50000, 'x') + "\">]>" +
                                  open + "<b:Source><b:Title>" + [] {
                                      std::string refs;
                                      for (int i = 0; i < 50000; ++i)
                                          refs += "&x;";
                                      return refs;
                                  }() + "</b:Title></b:Source></b:Sources>";
    // The entity points to a file outside the document. The list has to be refused, not imported
    // with the entity left empty.
    const std::string outside = prologue + "<!DOCTYPE b:Sources [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>" +
                                open + "<b:Source><b:Title>&secret;</b:Title></b:Source></b:Sources>";
    std::string deep = prologue + open;
    for (int i = 0; i < 2000; ++i)
        deep += "<b:Source>";
    std::string huge = prologue + open;
    // Each source adds 4,040 bytes, so it takes over 8,500 of them to pass 33 MiB. The document is
    // closed properly afterwards, which leaves its size as the reason to refuse it.
    while (huge.size() <= 33u * 1024 * 1024)
        huge += "<b:Source><b:Title>" + std::string(4000, 'w') + "</b:Title></b:Source>";
    huge += "</b:Sources>";

    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // The bytes that are not XML are given with their length of 7, because the fifth is null and a
    // plain C string would end before it.
    const Case cases[] = {
        {"billion laughs", laughs},
        {"an entity repeated until the text is quadratic", quadratic},
        {"an entity that reads a file of the machine", outside},
        {"unclosed elements", prologue + open + "<b:Source><b:Tag>a</b:Source>"},
        {"truncated", std::string(kMasterList).substr(0, 300)},
        {"not XML at all", std::string("PK\x03\x04\x00\xff\xfe", 7)},
        {"empty", ""},
        {"nested deeper than any list", deep},
        {"larger than any list", huge},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        quobe::test::TempDir folder;
        const wxString path = folder.File("Sources.xml");
        ASSERT_TRUE(WriteFile(path, item.bytes));
        wxRichTextBibInfo settings;
        // The internal database is made beforehand, so that the checks below can show that a
        // failed import neither adds a database nor puts entries into the existing one.
        settings.EnsureInternalDatabase();
        wxString error;
        wxString messages;
        EXPECT_EQ(ImportWordMasterSourceList(settings, path, error, messages), nullptr);
        // The beginning is the same for each case and names the file; the reason that follows
        // differs and is limited in length by the next check, even for the list of 33 MiB.
        EXPECT_TRUE(error.StartsWith("Sorry, could not load from this file.\nSorry, Sources.xml ")) << error;
        EXPECT_LE(error.length(), 600u);
        EXPECT_EQ(settings.GetDatabaseCount(), 1u);
        EXPECT_EQ(settings.GetDatabase(0)->GetCount(), 0u);
    }

    // No list there, or a folder of that name: where it was looked for is said.
    quobe::test::TempDir folder;
    // A folder with the name of the list counts as a list that is not there, and not as a file
    // that cannot be read, so both paths give the same message.
    ASSERT_TRUE(wxFileName::Mkdir(folder.File("Sources.xml")));
    for (const wxString& path : {folder.File("missing.xml"), folder.File("Sources.xml")}) {
        wxRichTextBibInfo settings;
        wxString error;
        wxString messages;
        EXPECT_EQ(ImportWordMasterSourceList(settings, path, error, messages), nullptr);
        EXPECT_EQ(error, "Sorry, could not find the Microsoft Word bibliography in:\n" + path);
        // Unlike a successful import, this one leaves the settings without even the internal
        // database.
        EXPECT_EQ(settings.GetDatabaseCount(), 0u);
    }
}

} // namespace
