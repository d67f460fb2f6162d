// Citation databases: their stream (also the database export file), copies, comparison, lookup
// by short name and the entry list.

#include "richtextutils/bibliography/wxRichTextBibRefDB.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>

#include <vector>

namespace {

wxRichTextBibRef Entry(const wxString& shortName, const wxString& title)
{
    wxRichTextBibRef entry;
    entry.SetFieldString("Short name", shortName);
    entry.SetFieldString("Title", title);
    return entry;
}

// Harlow1998 is at index 0 and Reyes2004 at index 1; the index checks further down count on this
// order.
wxRichTextBibRefDB Database(bool withTemplate)
{
    wxRichTextBibRefDB database;
    database.SetName("Garden books");
    database.Append(Entry("Harlow1998", "The Gardens of the North"));
    database.Append(Entry("Reyes2004", "Roses"));
    if (withTemplate) {
        database.GetTemplate().SetName("Small");
        database.GetTemplate().AddField("Short name", "", "");
        database.GetTemplate().AddTypeDescription("Book", "");
    }
    return database;
}

std::vector<char> Written(const wxRichTextBibRefDB& database)
{
    wxMemoryOutputStream stream;
    EXPECT_TRUE(database.Write(stream));
    std::vector<char> bytes(stream.GetSize());
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

TEST(CitationDatabase, TheStreamReadsBackEqualWithOrWithoutATemplate)
{
    for (bool withTemplate : {true, false}) {
        const wxRichTextBibRefDB original = Database(withTemplate);
        const std::vector<char> bytes = Written(original);
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        wxRichTextBibRefDB read;
        // The stale entry must be gone after Read: the stream replaces the list instead of adding
        // to it, or the comparison below would see three entries.
        read.Append(Entry("Stale", ""));
        EXPECT_TRUE(read.Read(stream));
        EXPECT_EQ(original, read) << withTemplate;
        EXPECT_EQ(0u, stream.GetSize() - stream.TellI()) << "the whole stream is read";
    }
    // Without a stored template the reader keeps the one it had.
    const std::vector<char> bytes = Written(Database(false));
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxRichTextBibRefDB read = Database(true);
    read.Read(stream);
    // Small comes from the reader, not from the stream, as the bytes were written without a
    // template.
    EXPECT_EQ("Small", read.GetTemplate().GetName());
}

TEST(CitationDatabase, ATruncatedStreamKeepsTheEntriesThatArrived)
{
    const std::vector<char> bytes = Written(Database(true));
    // The cuts fall near the start, in the middle and four bytes before the end. Read reports
    // success each time, so its result doesn't tell a caller that entries are lacking. The count
    // is bound from above only, by the two that were written.
    for (size_t cut : {size_t(20), bytes.size() / 2, bytes.size() - 4}) {
        wxMemoryInputStream stream(bytes.data(), cut);
        wxRichTextBibRefDB read;
        EXPECT_TRUE(read.Read(stream));
        EXPECT_LE(read.GetCount(), 2u) << cut;
    }
}

TEST(CitationDatabase, CopiesAreDeepAndComparisonSeesEveryPart)
{
    const wxRichTextBibRefDB original = Database(true);
    wxRichTextBibRefDB copy = original;
    EXPECT_EQ(original, copy);
    // If the copies shared their entries, the original's title would change as well and the two
    // would still compare equal.
    copy.GetItem(0)->SetFieldString("Title", "Changed");
    EXPECT_EQ("The Gardens of the North", original.GetItem(0)->GetFieldString("Title"));
    EXPECT_NE(original, copy);

    wxRichTextBibRefDB renamed = original;
    renamed.SetName("Other");
    EXPECT_NE(original, renamed);
    wxRichTextBibRefDB retemplated = original;
    // Name and entries stay the same here, so the template alone must make the difference.
    retemplated.GetTemplate().AddField("Year", "", "");
    EXPECT_NE(original, retemplated);
}

TEST(CitationDatabase, LookupByShortNameAndTheEntryList)
{
    wxRichTextBibRefDB database = Database(false);
    EXPECT_EQ(1, database.FindEntry("Reyes2004"));
    EXPECT_EQ(-1, database.FindEntry("reyes2004"));
    database.Append(wxRichTextBibRef());
    EXPECT_EQ(2, database.FindEntry("")) << "an entry without a short name answers the empty name";

    // The new entries go in front of index 1 and keep their order, so Reyes2004 moves from 1 to 3.
    database.Insert({Entry("A", ""), Entry("B", "")}, 1);
    std::vector<wxString> names;
    for (size_t i = 0; i < database.GetCount(); ++i)
        names.push_back(database.GetItem(i)->GetFieldString("Short name"));
    EXPECT_EQ((std::vector<wxString>{"Harlow1998", "A", "B", "Reyes2004", ""}), names);
    database.RemoveAt(1, 2);
    // A and B are gone by now, which leaves three entries; index 9 lies past the end and removes
    // nothing.
    database.RemoveAt(9);
    EXPECT_EQ(3u, database.GetCount());
    EXPECT_EQ(1, database.FindEntry("Reyes2004"));
    // A count that runs past the end is cut: of the 100 asked for, just the entry at index 2 goes.
    database.RemoveAt(2, 100);
    EXPECT_EQ(2u, database.GetCount());
    EXPECT_EQ(nullptr, database.GetItem(2));
}

} // namespace
