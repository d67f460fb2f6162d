// Database templates of the bibliography: field descriptions and citation types, their stream
// form, copies and comparison, and the fields they give a new entry.

#include "richtextutils/bibliography/wxRichTextBibDBTemplate.h"
#include "richtextutils/bibliography/wxRichTextBibRef.h"

#include "foundation/wxVariantStream.h"

#include <gtest/gtest.h>

#include <wx/datstrm.h>
#include <wx/mstream.h>

#include <functional>
#include <vector>

namespace {

// Makes a vector of the array, so that a test can compare a whole list with a braced one in a
// single expectation.
std::vector<wxString> Items(const wxArrayString& items)
{
    return std::vector<wxString>(items.begin(), items.end());
}

// Three fields that cover the three kinds of default: empty text for "Short name", a real value
// for "Author" and a null variant, meaning no default, for "Type". The tests rely on their
// positions 0, 1 and 2, and on "Book" and "Article" being types 0 and 1.
wxRichTextBibDBTemplate SmallTemplate()
{
    wxRichTextBibDBTemplate made;
    made.SetName("Small");
    made.AddField("Short name", "The key of the entry", "");
    wxRichTextBibFieldTemplate* author = made.AddField("Author", "Who wrote it", "Anonymous");
    author->SetPerson(true);
    author->SetWordName("Author");
    author->SetOpenDocumentName("author");
    wxRichTextBibFieldTemplate* type = made.AddField(wxVariant());
    type->SetName("Type");
    type->SetValues("Book|Article");
    wxRichTextBibTypeDescription* book = made.AddTypeDescription("Book", "A whole book");
    // The list is split at the commas and each name trimmed, so " Author " is kept as "Author";
    // the read-back test expects it that way.
    book->SetImportantFieldsFromList("Short name, Author ,Title");
    book->SetOtherFieldsFromList("Publisher");
    made.AddTypeDescription("Article", "In a journal");
    return made;
}

std::vector<char> Written(const wxRichTextBibDBTemplate& written)
{
    wxMemoryOutputStream stream;
    EXPECT_TRUE(written.Write(stream));
    std::vector<char> bytes(stream.GetSize());
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

TEST(BibliographyTemplate, ATemplateReadsBackEqualWithItsNullAndEmptyDefaults)
{
    const wxRichTextBibDBTemplate original = SmallTemplate();
    const std::vector<char> bytes = Written(original);
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxRichTextBibDBTemplate read;
    // A field from before the read. Read has to replace the old content, or the template would
    // have four fields instead of three and differ from the original.
    read.AddField("Stale", "", "");
    EXPECT_TRUE(read.Read(stream));
    EXPECT_EQ(original, read);
    ASSERT_EQ(3u, read.GetFieldCount());
    EXPECT_FALSE(read.GetField(0)->GetDefaultValue().IsNull()) << "an empty default is a default";
    EXPECT_EQ("", read.GetField(0)->GetDefaultValueAsString());
    EXPECT_TRUE(read.GetField(2)->GetDefaultValue().IsNull());
    EXPECT_EQ("Type", read.GetField(2)->GetName());
    EXPECT_TRUE(read.GetField(1)->IsPerson());
    // The extra parentheses keep the preprocessor from taking the commas in the braces as separate
    // macro arguments.
    EXPECT_EQ((std::vector<wxString>{"Short name", "Author", "Title"}),
              Items(read.GetTypes().GetItem(0)->GetImportantFields()));
    EXPECT_TRUE(read.GetTypes().GetItem(1)->GetOtherFields().IsEmpty());
    EXPECT_FALSE(read.IsEmpty());
    EXPECT_TRUE(wxRichTextBibDBTemplate().IsEmpty());
}

// Feeds a single field description from hand-written records. The default value comes before the
// name here, so the reader cannot count on the name being known when it stores the default.
TEST(BibliographyTemplate, AFieldRunIsReadInAnyOrderAndUnknownKeysAreSkipped)
{
    wxMemoryOutputStream out;
    {
        wxDataOutputStream data(out, wxConvUTF8);
        wxVariantStream records(&out, &data);
        records.WriteBool(true, "is-person");
        records.WriteString("Margaret", "default-string-value");
        records.WriteString("from a newer writer", "colour");
        records.WriteString("Editor", "name");
        records.WriteEnd();
    }
    std::vector<char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxDataInputStream data(in, wxConvUTF8);
    wxVariantStream records(&in, &data);
    wxRichTextBibFieldTemplate field;
    EXPECT_TRUE(field.Read(records));
    EXPECT_EQ("Editor", field.GetName());
    EXPECT_EQ("Margaret", field.GetDefaultValueAsString());
    EXPECT_TRUE(field.IsPerson());
}

// Cuts the template at three places. Read still gives true, so a caller cannot tell a damaged
// template by it; the lists hold at most the three fields and two types written.
TEST(BibliographyTemplate, ADamagedStreamEndsTheListsWithoutRunningOn)
{
    const std::vector<char> bytes = Written(SmallTemplate());
    for (size_t cut : {size_t(10), bytes.size() / 2, bytes.size() - 5}) {
        wxMemoryInputStream stream(bytes.data(), cut);
        wxRichTextBibDBTemplate read;
        EXPECT_TRUE(read.Read(stream));
        EXPECT_LE(read.GetFieldCount(), 3u) << cut;
        EXPECT_LE(read.GetTypes().GetCount(), 2u) << cut;
    }
}

TEST(BibliographyTemplate, CopiesAreDeepAndEveryDifferenceCounts)
{
    const wxRichTextBibDBTemplate original = SmallTemplate();
    wxRichTextBibDBTemplate copy = original;
    EXPECT_EQ(original, copy);
    copy.GetField(1)->SetDescription("changed");
    EXPECT_EQ("Who wrote it", original.GetField(1)->GetDescription());
    EXPECT_NE(original, copy);

    // Each function makes a single change. Setting the default of field 2 to empty text is one of
    // them: it was null before, and null and empty count as different.
    const std::vector<std::function<void(wxRichTextBibDBTemplate&)>> changes = {
        [](wxRichTextBibDBTemplate& t) { t.SetName("Other"); },
        [](wxRichTextBibDBTemplate& t) { t.GetField(0)->SetName("Key"); },
        [](wxRichTextBibDBTemplate& t) { t.GetField(1)->SetDefaultValue(wxVariant("Someone", "Author")); },
        [](wxRichTextBibDBTemplate& t) { t.GetField(2)->SetDefaultValue(wxVariant("", "Type")); },
        [](wxRichTextBibDBTemplate& t) { t.GetField(1)->SetPerson(false); },
        [](wxRichTextBibDBTemplate& t) { t.GetField(2)->SetValues("Book"); },
        [](wxRichTextBibDBTemplate& t) { t.GetTypes().GetItem(0)->SetOtherFieldsFromList("Publisher,Year"); },
        [](wxRichTextBibDBTemplate& t) { t.AddTypeDescription("Film", ""); },
        [](wxRichTextBibDBTemplate& t) { t.AddField("Year", "", ""); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        // A fresh copy for each change, so that an earlier one cannot hide a change that
        // comparison misses.
        wxRichTextBibDBTemplate changed = original;
        changes[i](changed);
        EXPECT_NE(original, changed) << "change " << i;
    }
}

TEST(BibliographyTemplate, LookupsAndTheFieldsANewEntryGets)
{
    const wxRichTextBibDBTemplate made = SmallTemplate();
    EXPECT_EQ(1, made.FindFieldIndex("Author"));
    EXPECT_EQ(-1, made.FindFieldIndex("author")) << "names are compared exactly";
    EXPECT_EQ(nullptr, made.FindField("Title"));
    EXPECT_EQ(1, made.GetTypes().FindIndex("Article"));
    EXPECT_EQ((std::vector<wxString>{"Book", "Article"}), Items(made.GetTypes().GetTypeNames()));

    wxRichTextBibRef entry;
    entry.SetFieldString("Author", "Harlow, Margaret");
    entry.SetFieldString("Title", "Roses");
    // Overwrites as well as adds: "Harlow, Margaret" gives way to the default "Anonymous", while
    // "Title", which the template does not describe, is left alone. The count of four below is
    // "Author" and "Title" from before plus "Short name" and "Type".
    made.InitialiseEntry(entry);
    EXPECT_EQ("Anonymous", entry.GetFieldString("Author")) << "described fields take their defaults";
    EXPECT_EQ("Roses", entry.GetFieldString("Title")) << "other fields stay";
    EXPECT_NE(-1, entry.GetFields().Find("Type"));
    EXPECT_EQ("", entry.GetFieldString("Type"));
    EXPECT_EQ(4u, entry.GetFields().GetCount());
}

} // namespace
