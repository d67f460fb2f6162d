// Bibliographic entries: their record form in a database stream, their form on a citation's
// special object and object properties, equality, and the default and sample fields.

#include "richtextutils/bibliography/wxRichTextBibRef.h"

#include "foundation/wxVariantStream.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <gtest/gtest.h>

#include <wx/datstrm.h>
#include <wx/mstream.h>

#include <vector>

namespace {

// Sets three fields and all seven members that the record form names after its count. Since the
// values are not empty, a member lost on the way makes the entry unequal to the one read back.
wxRichTextBibRef SampleEntry()
{
    wxRichTextBibRef entry;
    entry.SetFieldString("Short name", "Harlow1998");
    entry.SetFieldString("Author", "Harlow, Margaret");
    entry.SetFieldString("Year", "1998");
    entry.SetCitation("Harlow 1998");
    entry.SetCitationPrefix("[");
    entry.SetCitationPostfix("]");
    entry.SetCitationNumber(4);
    entry.SetChapterTitle("Walled gardens");
    entry.SetBookmark("bib_Harlow1998");
    entry.SetURL("#bib_Harlow1998");
    return entry;
}

// Returns the entry's record form as bytes, so that a test can read it several times or cut it
// short. The check inside is an EXPECT because GoogleTest's ASSERT macros need a function that
// returns void.
std::vector<char> Written(const wxRichTextBibRef& entry)
{
    wxMemoryOutputStream stream;
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    EXPECT_TRUE(entry.Write(records));
    std::vector<char> bytes(stream.GetSize());
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Reads the same bytes twice, first record by record to fix the layout and then through Read to
// compare the entries.
TEST(BibliographicEntry, TheRecordFormPutsTheFieldsAfterTheEndRecordAndReadsBackEqual)
{
    const wxRichTextBibRef entry = SampleEntry();
    const std::vector<char> bytes = Written(entry);

    // The records as a reader meets them: the eight members up to the end record, then the fields.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    std::vector<wxString> names;
    // ReadVariant returns false at the end record, which ends this loop but not the stream: the
    // second loop carries on from there with the fields. Setting the variant to null first keeps
    // the previous record's value out of the next read.
    wxVariant record;
    while (record.MakeNull(), records.ReadVariant(record))
        names.push_back(record.GetName());
    EXPECT_EQ((std::vector<wxString>{"property-count", "citation", "citation-prefix", "citation-postfix",
                                     "chapter-title", "bookmark", "url", "citation-number"}),
              names);
    std::vector<wxString> fields;
    while (record.MakeNull(), records.ReadVariant(record))
        fields.push_back(record.GetName() + "=" + record.GetString());
    EXPECT_EQ((std::vector<wxString>{"Short name=Harlow1998", "Author=Harlow, Margaret", "Year=1998"}), fields);

    wxMemoryInputStream again(bytes.data(), bytes.size());
    wxDataInputStream againData(again, wxConvUTF8);
    wxVariantStream reader(&again, &againData);
    wxRichTextBibRef read;
    read.SetFieldString("Kept", "from before");
    EXPECT_TRUE(read.Read(reader));
    EXPECT_EQ("from before", read.GetFieldString("Kept")) << "fields present before the read stay";
    // Equality counts fields, so the one that was there before the read has to go before the two
    // entries can match.
    read.GetFields().Remove("Kept");
    EXPECT_EQ(entry, read);
    EXPECT_EQ(4, read.GetCitationNumber());
}

// Losing three bytes damages only the "Year" record, which comes last. The members and the first
// two fields lie before the cut, and Read still returns true, so its result does not prove that
// every field arrived.
TEST(BibliographicEntry, ATruncatedStreamEndsTheReadWithTheFieldsThatArrived)
{
    const std::vector<char> bytes = Written(SampleEntry());
    // Cut inside the last field record.
    wxMemoryInputStream stream(bytes.data(), bytes.size() - 3);
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    wxRichTextBibRef read;
    EXPECT_TRUE(read.Read(records));
    EXPECT_EQ("Harlow1998", read.GetFieldString("Short name"));
    EXPECT_EQ("Harlow, Margaret", read.GetFieldString("Author"));
    EXPECT_EQ("Harlow 1998", read.GetCitation());
}

// Fields are compared by name and value, whatever their order, and the number of fields must match
// as well.
TEST(BibliographicEntry, EqualityIgnoresFieldOrderButNotAnExtraField)
{
    wxRichTextBibRef first;
    first.SetFieldString("Title", "Roses");
    first.SetFieldString("Year", "2001");
    wxRichTextBibRef second;
    second.SetFieldString("Year", "2001");
    second.SetFieldString("Title", "Roses");
    EXPECT_EQ(first, second);

    // A missing field also reads as an empty string, so comparing values alone would not notice
    // this one.
    second.SetFieldString("Note", "");
    EXPECT_NE(first, second) << "one more field, even empty";

    wxRichTextBibRef numbered = first;
    numbered.SetCitationNumber(2);
    EXPECT_NE(first, numbered);
    wxRichTextBibRef changed = first;
    // Works on a copy, so the first entry still has 2001. The name exists already, and the count
    // therefore stays at two.
    changed.SetFieldString("Year", "2002");
    EXPECT_NE(first, changed);
    EXPECT_EQ("2002", changed.GetFieldString("Year"));
    EXPECT_EQ(2u, changed.GetFields().GetCount()) << "setting a field replaces it";
    EXPECT_EQ("", changed.GetFieldString("Missing"));
}

// In this form the members have keys of their own, such as "Citation" and "Chapter", while a
// field's key is its name after "Field-". The citation number is left out, unlike in the record
// form.
TEST(BibliographicEntry, TheSpecialObjectAndObjectPropertyFormsKeepEverythingButTheNumber)
{
    const wxRichTextBibRef entry = SampleEntry();
    wxRichTextSpecialObject special;
    entry.WriteToSpecialObject(special);
    EXPECT_EQ("Harlow 1998", special.GetProperty("Citation"));
    EXPECT_EQ("Walled gardens", special.GetProperty("Chapter"));
    EXPECT_EQ("1998", special.GetProperty("Field-Year"));

    wxRichTextBibRef read;
    read.SetCitationNumber(9);
    read.ReadFromSpecialObject(special);
    EXPECT_EQ(9, read.GetCitationNumber()) << "the number is not part of this form";
    // Reading leaves the number at 9, so it is set to the original 4 before the entries are
    // compared.
    read.SetCitationNumber(entry.GetCitationNumber());
    EXPECT_EQ(entry, read);

    wxRichTextProperties properties;
    // A property of the object itself, without the prefix, which must not turn up among the fields
    // after reading.
    properties.SetProperty("object-name", wxString("bib-ref"));
    entry.WriteToObjectProperties(properties);
    EXPECT_EQ("Harlow, Margaret", properties.GetPropertyString("Field-Author"));
    wxRichTextBibRef fromObject;
    fromObject.ReadFromObjectProperties(properties);
    fromObject.SetCitationNumber(entry.GetCitationNumber());
    EXPECT_EQ(entry, fromObject);
    EXPECT_EQ("", fromObject.GetFieldString("object-name"));
}

// The prefix includes the hyphen, so "FieldObjectNameOverride" is no field, and neither is
// "Title". "Field-Field-Year" loses both prefixes and becomes "Year", which leaves one field.
TEST(BibliographicEntry, OnlyPrefixedPropertiesAreFieldsAndEveryPrefixGoes)
{
    wxRichTextSpecialObject special;
    special.SetProperty("Field-Field-Year", "1999");
    special.SetProperty("Title", "not a field");
    special.SetProperty("FieldObjectNameOverride", "cite");
    wxRichTextBibRef entry;
    entry.SetCitation("stale");
    entry.ReadFromSpecialObject(special);
    EXPECT_EQ("1999", entry.GetFieldString("Year"));
    EXPECT_EQ(1u, entry.GetFields().GetCount());
    EXPECT_EQ("", entry.GetCitation()) << "a missing key clears its member";

    wxRichTextProperties renamed;
    renamed.SetProperty("Year", wxString("1999"));
    renamed.SetProperty("Title", wxString("Roses"));
    // Works the other way round and renames the properties in place, so "Year" becomes
    // "Field-Year".
    AddFieldPrefix(renamed);
    EXPECT_EQ("1999", renamed.GetPropertyString("Field-Year"));
    EXPECT_EQ("Roses", renamed.GetPropertyString("Field-Title"));
}

// The default fields come in a fixed order, checked at four positions up to the last index, 29,
// and all start empty.
TEST(BibliographicEntry, DefaultFieldsAndSampleValues)
{
    wxRichTextBibRef entry;
    entry.InitialiseDefaultFields();
    const wxRichTextProperties& fields = entry.GetFields();
    ASSERT_EQ(30u, fields.GetCount());
    EXPECT_EQ("Short name", fields[0].GetName());
    EXPECT_EQ("Type", fields[1].GetName());
    EXPECT_EQ("Standard number", fields[8].GetName());
    EXPECT_EQ("User-defined 5", fields[29].GetName());
    for (size_t i = 0; i < fields.GetCount(); ++i)
        EXPECT_EQ("", entry.GetFieldString(fields[i].GetName()));

    entry.SetSampleValues();
    EXPECT_NE("", entry.GetFieldString("Short name"));
    EXPECT_NE("", entry.GetFieldString("Author"));
    EXPECT_NE("", entry.GetFieldString("Publisher"));
    // Asks for the position because GetFieldString returns an empty string for a missing field too
    // and could not show the difference.
    EXPECT_EQ(-1, entry.GetFields().Find("City")) << "only fields the entry has get a sample";
    EXPECT_EQ("", entry.GetFieldString("Year"));
}

} // namespace
