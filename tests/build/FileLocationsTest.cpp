#include "build/ebEpubGenerator.h"

#include <gtest/gtest.h>

namespace {

ebFileLocations Locations(std::initializer_list<const char*> names)
{
    ebFileLocations locations;
    locations.m_projectFolder = "/books/novel";
    for (const char* name : names)
        locations.AddHtmlFile(ebHtmlFile(name));
    return locations;
}

// The book's files are found by their recorded name, by their name relative to the project
// folder and by the name they take in the book; a name listed twice answers its first record.
TEST(FileLocationsTest, RecordsAreFoundByEachKindOfNameFirstRecordFirst)
{
    ebFileLocations locations =
        Locations({"one.xhtml", "/books/novel/text/two.xhtml", "notes.txt", "one.xhtml", "images\\map.png"});
    ebEpubOptions options;
    struct Case
    {
        const char* name;
        int exact;
        int relative;
        int target;
    };
    const Case cases[] = {
        {"one.xhtml", 0, 0, 0},
        {"/books/novel/text/two.xhtml", 1, 1, 1},
        {"text/two.xhtml", -1, 1, 1},
        {"notes.txt", 2, 2, 2},
        {"notes.html", -1, -1, -1},
        {"images/map.png", -1, 4, 4},
        {"images\\map.png", 4, 4, 4},
        {"missing.xhtml", -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.exact, locations.FindHtmlFile(c.name, true));
        EXPECT_EQ(c.relative, locations.FindHtmlFile(c.name, false));
        EXPECT_EQ(c.target, locations.FindHtmlFileByTarget(c.name, options));
    }
    // A text file becomes an HTML page when the pages take the extension "txt" or none.
    options.m_htmlFileExtension = "TXT";
    EXPECT_EQ(2, locations.FindHtmlFileByTarget("notes.html", options));
    EXPECT_EQ(-1, locations.FindHtmlFileByTarget("notes.txt", options));
    options.m_htmlFileExtension = "xhtml";
    EXPECT_EQ(2, locations.FindHtmlFileByTarget("notes.txt", options));
}

// The list is edited in place between lookups, as the build does: records added, inserted,
// removed, renamed and the whole list replaced are all seen by the next lookup.
TEST(FileLocationsTest, LookupsFollowTheListAsItIsEdited)
{
    ebFileLocations locations = Locations({"a.xhtml", "b.xhtml", "c.xhtml"});
    ebEpubOptions options;
    EXPECT_EQ(1, locations.FindHtmlFile("b.xhtml", true));
    EXPECT_EQ(2, locations.FindHtmlFileByTarget("c.xhtml", options));

    locations.m_htmlFiles.Insert(ebHtmlFile("first.xhtml"), 0);
    EXPECT_EQ(2, locations.FindHtmlFile("b.xhtml", true));
    EXPECT_EQ(0, locations.FindHtmlFileByTarget("first.xhtml", options));

    locations.m_htmlFiles[2].m_filename = "renamed.xhtml";
    EXPECT_EQ(-1, locations.FindHtmlFile("b.xhtml", true));
    EXPECT_EQ(2, locations.FindHtmlFile("renamed.xhtml", true));
    EXPECT_EQ(2, locations.FindHtmlFile("renamed.xhtml", false));
    EXPECT_EQ(2, locations.FindHtmlFileByTarget("renamed.xhtml", options));

    locations.m_htmlFiles.RemoveAt(0);
    EXPECT_EQ(1, locations.FindHtmlFile("renamed.xhtml", true));
    EXPECT_EQ(-1, locations.FindHtmlFile("first.xhtml", false));

    locations.AddHtmlFile(ebHtmlFile("d.xhtml"));
    EXPECT_EQ(3, locations.FindHtmlFileByTarget("d.xhtml", options));

    ebFileLocations other = Locations({"d.xhtml"});
    locations = other;
    EXPECT_EQ(0, locations.FindHtmlFileByTarget("d.xhtml", options));
    EXPECT_EQ(-1, locations.FindHtmlFile("a.xhtml", true));
    locations.ClearHtmlFiles();
    EXPECT_EQ(-1, locations.FindHtmlFile("d.xhtml", true));

    // Moving the project folder changes every relative name.
    locations = Locations({"/books/novel/a.xhtml"});
    EXPECT_EQ(0, locations.FindHtmlFile("a.xhtml", false));
    locations.m_projectFolder = "/books";
    EXPECT_EQ(-1, locations.FindHtmlFile("a.xhtml", false));
    EXPECT_EQ(0, locations.FindHtmlFile("novel/a.xhtml", false));
}

} // namespace
