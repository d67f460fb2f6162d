// A project's bibliography settings: defaults, the internal database and default formatting
// template every project gets, the stored block with its databases and templates, copies and
// comparison; and the built-in database template.

#include "richtextutils/bibliography/wxRichTextBibInfo.h"

#include "foundation/wxVariantStream.h"

#include <gtest/gtest.h>

#include <wx/datstrm.h>
#include <wx/mstream.h>

#include <vector>

namespace {

// Serialises the settings into memory and copies the bytes out, so that a test can read them whole
// or cut them short. A failed write is reported with EXPECT, as gtest's ASSERT macros cannot be
// used in a function that returns a value.
std::vector<char> Written(const wxRichTextBibInfo& settings)
{
    wxMemoryOutputStream stream;
    EXPECT_TRUE(settings.Write(stream));
    std::vector<char> bytes(stream.GetSize());
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Reads one block back and checks that the position ends exactly at the end of the bytes: a reader
// that stopped early would leave whatever follows in a stream misaligned. The memory stream reads
// from the vector itself, so the vector has to outlive it.
wxRichTextBibInfo ReadBack(const std::vector<char>& bytes)
{
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxRichTextBibInfo read;
    EXPECT_TRUE(read.Read(stream));
    EXPECT_EQ(0u, stream.GetSize() - stream.TellI()) << "the whole block is read";
    return read;
}

// An entry with just two fields: Entry("Reyes2004") gets that short name, by which FindEntry later
// finds it, and the title "On Reyes2004".
wxRichTextBibRef Entry(const wxString& shortName)
{
    wxRichTextBibRef entry;
    entry.SetFieldString("Short name", shortName);
    entry.SetFieldString("Title", "On " + shortName);
    return entry;
}

wxRichTextBibInfo FilledSettings()
{
    wxRichTextBibInfo settings;
    // Has to come first: a new record holds no database, and the next line goes through the
    // pointer to database 0. "Imported" then becomes database 1, and the tests rely on these
    // positions.
    settings.EnsureInternalDatabase();
    settings.GetDatabase(0)->Append(Entry("Harlow1998"));
    wxRichTextBibRefDB imported;
    imported.SetName("Imported");
    imported.Append(Entry("Reyes2004"));
    settings.AddDatabase(imported);
    settings.EnsureDefaultFormattingTemplate();
    settings.m_title = "Works Cited";
    settings.m_useList = true;
    settings.m_numberingStyle = 2;
    settings.m_documentId = 41;
    settings.m_currentDatabases = "Internal Database,Imported";
    return settings;
}

TEST(BibliographySettings, ANewRecordHasTheDefaultsAndNothingElse)
{
    const wxRichTextBibInfo settings;
    EXPECT_EQ("Bibliography", settings.m_title);
    EXPECT_EQ("%SHORT NAME%", settings.m_citationFormat);
    EXPECT_EQ("Author|Corporate author|Writer,Year,Short name,Title", settings.m_sortFields);
    EXPECT_EQ("(none)", settings.m_currentFormattingTemplate);
    EXPECT_TRUE(settings.m_useCustomCitations);
    EXPECT_FALSE(settings.m_autoBuild);
    EXPECT_EQ(-1, settings.m_documentId);
    EXPECT_EQ(0u, settings.GetDatabaseCount());
    EXPECT_EQ(0u, settings.GetFormattingTemplates().GetCount());
    EXPECT_EQ(nullptr, settings.GetCurrentFormattingTemplate());
}

TEST(BibliographySettings, EveryProjectGetsItsInternalDatabaseAndDefaultTemplateOnce)
{
    wxRichTextBibInfo settings;
    // Emptied first, so that the name expected in it below can only come from
    // EnsureInternalDatabase.
    settings.m_currentDatabases = "";
    EXPECT_TRUE(settings.EnsureInternalDatabase());
    EXPECT_FALSE(settings.EnsureInternalDatabase());
    ASSERT_EQ(1u, settings.GetDatabaseCount());
    EXPECT_EQ("Internal Database", settings.GetDatabase(0)->GetName());
    EXPECT_EQ("Internal Database", settings.m_currentDatabases);
    EXPECT_EQ(77u, settings.GetDatabase(0)->GetTemplate().GetFieldCount());

    EXPECT_TRUE(settings.EnsureDefaultFormattingTemplate());
    EXPECT_FALSE(settings.EnsureDefaultFormattingTemplate());
    ASSERT_NE(nullptr, settings.GetCurrentFormattingTemplate());
    EXPECT_EQ("Default Formatting Template", settings.GetCurrentFormattingTemplate()->GetName());
    EXPECT_EQ(wxRichTextBibFormattingTemplate::GetDefaultProgram(),
              settings.GetCurrentFormattingTemplate()->GetProgram());

    // A current name that no template has falls back to the first template.
    settings.GetFormattingTemplates().Append(wxRichTextBibFormattingTemplate("Short", "", ""));
    // Append put "Short" at index 1, behind the default template, so finding it proves a match by
    // name and not the fallback to index 0.
    settings.m_currentFormattingTemplate = "Short";
    EXPECT_EQ("Short", settings.GetCurrentFormattingTemplate()->GetName());
    settings.m_currentFormattingTemplate = "Gone";
    EXPECT_EQ("Default Formatting Template", settings.GetCurrentFormattingTemplate()->GetName());
}

TEST(BibliographySettings, TheBlockReadsBackEqualWithItsDatabasesAndTemplates)
{
    const wxRichTextBibInfo original = FilledSettings();
    const wxRichTextBibInfo read = ReadBack(Written(original));
    EXPECT_EQ(original, read);
    // Checked by itself, because comparison of settings ignores the document id: the equality
    // above would hold even if 41 were lost.
    EXPECT_EQ(41, read.m_documentId);
    EXPECT_EQ(2, read.m_numberingStyle);
    ASSERT_EQ(2u, read.GetDatabaseCount());
    EXPECT_EQ(0, read.GetDatabase(1)->FindEntry("Reyes2004"));
    EXPECT_EQ(77u, read.GetDatabase(0)->GetTemplate().GetFieldCount());
    // Several names in use are not one database's name.
    EXPECT_EQ(-1, read.FindDatabase(read.m_currentDatabases));
    EXPECT_EQ(1, read.FindDatabase("Imported"));
}

// Three databases are written and two come back. The one without name and entries goes; a name
// alone or an entry alone is enough to be kept. The positions close up: "Named" moves from 1 to 0
// and the unnamed one from 2 to 1.
TEST(BibliographySettings, DatabasesWithoutNameAndEntriesAreDroppedOnReading)
{
    wxRichTextBibInfo settings;
    wxRichTextBibRefDB empty;
    settings.AddDatabase(empty);
    wxRichTextBibRefDB named;
    named.SetName("Named");
    settings.AddDatabase(named);
    wxRichTextBibRefDB unnamed;
    unnamed.Append(Entry("Kept"));
    settings.AddDatabase(unnamed);
    const wxRichTextBibInfo read = ReadBack(Written(settings));
    ASSERT_EQ(2u, read.GetDatabaseCount());
    EXPECT_EQ("Named", read.GetDatabase(0)->GetName());
    EXPECT_EQ(0, read.GetDatabase(1)->FindEntry("Kept"));

    // No databases stored: the loader's ensuring step gives the project its own.
    wxRichTextBibInfo none = ReadBack(Written(wxRichTextBibInfo()));
    // Reading by itself adds no database, so a caller who needs one has to call
    // EnsureInternalDatabase afterwards.
    EXPECT_EQ(0u, none.GetDatabaseCount());
    EXPECT_TRUE(none.EnsureInternalDatabase());
}

// Builds a settings block by hand: a run of keyed values, its end mark, then the formatting
// templates in their own form. The inner scope ends the two writers, which point at the stream,
// before its bytes are taken.
TEST(BibliographySettings, SettingsAreReadInAnyOrderAndUnknownKeysSkipped)
{
    wxMemoryOutputStream out;
    {
        wxDataOutputStream data(out, wxConvUTF8);
        wxVariantStream records(&out, &data);
        records.WriteLong(7, "bibliography-doc-id");
        records.WriteString("from a newer writer", "bibliography-colour");
        records.WriteBool(true, "auto-build-bibliographys");
        records.WriteString("Sources", "bibliography-title");
        records.WriteString("Sources", "bibliography-title");
        records.WriteString("Works", "bibliography-title");
        // Closes the run of keys. The reader needs it to know where the settings stop and the
        // formatting templates start; ReadBack then checks that both parts were consumed.
        records.WriteEnd();
        wxRichTextBibFormattingTemplates().Write(out);
    }
    std::vector<char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    const wxRichTextBibInfo read = ReadBack(bytes);
    EXPECT_EQ("Works", read.m_title) << "a key given twice keeps its last value";
    EXPECT_TRUE(read.m_autoBuild);
    EXPECT_EQ(7, read.m_documentId);
    EXPECT_EQ("Citation", read.m_citationStyle) << "a key not given keeps its default";
}

// Read gives true for a block cut short too, so its result does not tell a whole block from a
// damaged one. What is checked is that the lists stay within what was written: two databases and
// one formatting template.
TEST(BibliographySettings, ATruncatedBlockEndsWithoutRunningOn)
{
    const std::vector<char> bytes = Written(FilledSettings());
    for (size_t cut : {size_t(30), bytes.size() / 3, bytes.size() / 2, bytes.size() - 6}) {
        wxMemoryInputStream stream(bytes.data(), cut);
        wxRichTextBibInfo read;
        EXPECT_TRUE(read.Read(stream));
        EXPECT_LE(read.GetDatabaseCount(), 2u) << cut;
        EXPECT_LE(read.GetFormattingTemplates().GetCount(), 1u) << cut;
    }
}

TEST(BibliographySettings, ComparisonIgnoresOnlyThePageIdAndCopiesShareNothing)
{
    const wxRichTextBibInfo original = FilledSettings();
    wxRichTextBibInfo copy = original;
    EXPECT_EQ(41, copy.m_documentId);
    copy.m_documentId = 5;
    EXPECT_EQ(original, copy);

    // Changes an entry through the copy's pointers. Databases or entries shared between the two
    // would change the original's title as well.
    copy.GetDatabase(0)->GetItem(0)->SetFieldString("Title", "Changed");
    EXPECT_EQ("On Harlow1998", original.GetDatabase(0)->GetItem(0)->GetFieldString("Title"));
    EXPECT_NE(original, copy);

    // Each variant starts from a fresh copy of the original and differs in one place, so that each
    // inequality is due to that place alone: a plain setting, a template's program, the number of
    // databases.
    wxRichTextBibInfo retitled = original;
    retitled.m_citationPrefix = "(";
    EXPECT_NE(original, retitled);
    wxRichTextBibInfo programmed = original;
    programmed.GetFormattingTemplates().GetItem(0)->SetProgram("");
    EXPECT_NE(original, programmed);
    wxRichTextBibInfo fewer = original;
    fewer.RemoveDatabase(1);
    EXPECT_NE(original, fewer);
}

// SetDefaults replaces the fields and types a template already had but keeps its name. The "Old"
// field and type are put in beforehand to show it: were they kept, the counts would be 78 and 25.
TEST(BibliographyDefaults, TheBuiltInTemplateHasItsFieldsAndTypes)
{
    wxRichTextBibDBTemplate defaults;
    defaults.SetName("Mine");
    defaults.AddField("Old", "", "");
    defaults.AddTypeDescription("Old", "");
    defaults.SetDefaults();
    EXPECT_EQ("Mine", defaults.GetName());
    ASSERT_EQ(77u, defaults.GetFieldCount());
    EXPECT_EQ("Short name", defaults.GetField(0)->GetName());
    EXPECT_EQ("Year accessed", defaults.GetField(76)->GetName());
    EXPECT_EQ(-1, defaults.FindFieldIndex("Old"));
    ASSERT_EQ(24u, defaults.GetTypes().GetCount());
    EXPECT_EQ("Article", defaults.GetTypes().GetItem(0)->GetTypeName());
    EXPECT_EQ("Case", defaults.GetTypes().GetItem(23)->GetTypeName());

    // Adds up the boolean results, each counting 0 or 1, so a field whose person mark is changed
    // by mistake shows up as a total other than 17.
    size_t persons = 0;
    for (size_t i = 0; i < defaults.GetFieldCount(); ++i)
        persons += defaults.GetField(i)->IsPerson();
    EXPECT_EQ(17u, persons);
    EXPECT_FALSE(defaults.FindField("Corporate author")->IsPerson());
    EXPECT_TRUE(defaults.FindField("Editor")->IsPerson());
    EXPECT_EQ("isbn", defaults.FindField("Standard number")->GetOpenDocumentName());
    EXPECT_EQ("Tag", defaults.FindField("Short name")->GetWordName());

    const wxRichTextBibTypeDescription* interview =
        defaults.GetTypes().GetItem(size_t(defaults.GetTypes().FindIndex("Interview")));
    ASSERT_NE(nullptr, interview);
    EXPECT_NE(wxNOT_FOUND, interview->GetImportantFields().Index("Interviewee"));
    EXPECT_NE(wxNOT_FOUND, interview->GetImportantFields().Index("Interviewer"));
    EXPECT_NE(wxNOT_FOUND, interview->GetOtherFields().Index("Day accessed"));
    const wxRichTextBibTypeDescription* art = defaults.GetTypes().GetItem(size_t(defaults.GetTypes().FindIndex("Art")));
    EXPECT_NE(wxNOT_FOUND, art->GetOtherFields().Index("URL")) << "names are trimmed after the commas";

    wxRichTextBibRef entry;
    defaults.InitialiseEntry(entry);
    EXPECT_EQ(77u, entry.GetFields().GetCount());
    EXPECT_EQ("Article", entry.GetFieldString("Type"));
    EXPECT_EQ("", entry.GetFieldString("Author"));
}

} // namespace
