// Generating a bibliography: citation texts from the citation format, sorting the collected entries,
// collecting and rewriting the citations of a container, and the paragraphs written for each entry.

#include "BibliographyFixtures.h"

#include "richtextutils/bibliography/BibliographyGeneration.h"
#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "richtextutils/bibliography/wxRichTextBibliographyFormatInterpreter.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/xml/xml.h>

#include <vector>

namespace {

using quobe::test::AddCitation;
using quobe::test::AddParagraph;
using quobe::test::CitationOf;
using Fields = std::vector<std::pair<const char*, const char*>>;

// Tests the path from a stored reference to the finished bibliography: citation text, sort order,
// collecting and rewriting citations in a buffer, and the paragraphs written for an entry. Entry
// builds the references from name and value pairs, read as UTF-8. In the citation tests a buffer
// is filled first, then UpdateCitations walks it, adds what it finds to a shared collected list
// and writes the results back into the fields. In the entry tests an interpreter must have a
// program loaded before AppendBibliographyEntry can write to the page, which Read then turns into
// plain strings.
wxRichTextBibRef Entry(const Fields& fields)
{
    wxRichTextBibRef entry;
    for (const auto& [name, value] : fields)
        entry.SetFieldString(wxString::FromUTF8(name), wxString::FromUTF8(value));
    return entry;
}

// ---- Citation text ----

TEST(BibliographyCitationText, FillsThePlaceholdersOfTheFormat)
{
    struct Case
    {
        const char* format;
        const char* expected;
    };
    // The entry has two persons, Alpha Beta and "Gamma, Delta", so a comma marks the surname as
    // coming first. Singular forms use the first person and plural forms join both with "; ". A
    // field the entry lacks, such as Year, leaves its placeholder standing, while Editor, present
    // but empty, is replaced by nothing. Placeholders match by case, so the lower-case %author%
    // stays.
    const Case cases[] = {
        {"%SHORT NAME%", "Omega99"},
        {"%SHORT NAME% (%YEAR%)", "Omega99 (%YEAR%)"},
        {"%NUMBER%", "12"},
        {"%AUTHOR.SURNAME%", "Beta"},
        {"%AUTHOR.SURNAMES%", "Beta; Gamma"},
        {"%AUTHOR.FORENAMES%", "Alpha"},
        {"%AUTHOR.SURNAMELAST%", "Alpha Beta"},
        {"%AUTHOR.SURNAMEFIRST%", "Beta, Alpha"},
        {"%AUTHOR.SURNAMESLAST%", "Alpha Beta; Delta Gamma"},
        {"%AUTHOR.SURNAMESFIRST%", "Beta, Alpha; Gamma, Delta"},
        {"%author%", "%author%"},
        {"%TITLE%, %EDITOR%", "A & B, "},
    };
    wxRichTextBibInfo settings;
    const wxRichTextBibRef source = Entry({{"Short name", "Omega99"},
                                           {"Author", "Alpha Beta; Gamma, Delta"},
                                           {"Title", "A & B"},
                                           {"Editor", ""}});
    for (const Case& c : cases) {
        settings.m_citationFormat = c.format;
        // FormatCitation writes its result into the entry, so each case works on a fresh copy.
        wxRichTextBibRef entry(source);
        EXPECT_TRUE(settings.FormatCitation(entry, nullptr, 12));
        EXPECT_EQ(c.expected, entry.GetCitation()) << c.format;
        EXPECT_EQ("[", entry.GetCitationPrefix());
        EXPECT_EQ("]", entry.GetCitationPostfix());
    }
}

TEST(BibliographyCitationText, PersonFieldsComeFromTheDatabaseTemplate)
{
    wxRichTextBibInfo settings;
    settings.m_citationFormat = "%AUTHOR.SURNAME%/%EDITOR.SURNAME%/%AUTHOR%";
    wxRichTextBibRefDB database;
    database.GetTemplate().AddField("Author", "", "");
    // With a database given, its template decides which fields hold persons. Editor is marked and
    // yields the surname Kim. Author is not, so its surname form stays as typed while plain
    // %AUTHOR% still gives the value. In the test above no database is passed, and Author counts
    // as a person there.
    database.GetTemplate().AddField("Editor", "", "")->SetPerson(true);
    wxRichTextBibRef entry = Entry({{"Author", "Ann Lee"}, {"Editor", "Bo Kim"}});
    settings.FormatCitation(entry, &database, 1);
    EXPECT_EQ("%AUTHOR.SURNAME%/Kim/Ann Lee", entry.GetCitation());

    // An empty person field has no persons: its plain name goes, its name forms stay.
    settings.m_citationFormat = "%AUTHOR%|%AUTHOR.SURNAME%";
    wxRichTextBibRef empty = Entry({{"Author", ""}});
    settings.FormatCitation(empty, nullptr, 1);
    EXPECT_EQ("|%AUTHOR.SURNAME%", empty.GetCitation());
}

// ---- Sorting ----

std::vector<wxString> Titles(const wxRichTextBibRefDB& database)
{
    std::vector<wxString> titles;
    for (size_t i = 0; i < database.GetCount(); ++i)
        titles.push_back(database.GetItem(i)->GetFieldString("Title"));
    return titles;
}

TEST(BibliographySort, OrdersByKeysWithAlternativesAccentsFolded)
{
    wxRichTextBibRefDB database;
    database.GetTemplate().SetDefaults();
    database.Append(Entry({{"Title", "Zeta"}}));
    database.Append(Entry({{"Title", "alpha"}}));
    database.Append(Entry({{"Title", "\xc3\x84ther"}}));
    database.SortEntries("Title");
    // The accent is folded, so the first title compares as "Ather"; by its raw code point it would
    // come last. Case is not folded: Zeta sorts before alpha because capitals come first.
    EXPECT_EQ((std::vector<wxString>{wxString::FromUTF8("\xc3\x84ther"), "Zeta", "alpha"}), Titles(database));

    // Persons compare surname first; the first alternative with a value counts; then the year.
    wxRichTextBibRefDB people;
    people.GetTemplate().SetDefaults();
    people.Append(Entry({{"Title", "gamma"}, {"Author", "Beta, Gamma"}}));
    people.Append(Entry({{"Title", "late corporate"}, {"Corporate author", "Acme"}, {"Year", "2001"}}));
    people.Append(Entry({{"Title", "alpha"}, {"Author", "Alpha Beta"}}));
    people.Append(Entry({{"Title", "early corporate"}, {"Corporate author", "Acme"}, {"Year", "1999"}}));
    people.Append(Entry({{"Title", "nobody"}}));
    people.Append(Entry({{"Title", "writer"}, {"Writer", "Ann Cole"}}));
    // A bar separates alternatives within one key, a comma separates keys. The first keys compare
    // as empty, Acme, Acme, "Beta, Alpha", "Beta, Gamma" and "Cole, Ann"; the two Acme entries are
    // then split by 1999 and 2001. If Ann Cole were compared forename first, the writer entry
    // would move ahead of both Beta entries.
    people.SortEntries("Author|Corporate author|Writer, Year,Short name,Title");
    EXPECT_EQ((std::vector<wxString>{"nobody", "early corporate", "late corporate", "alpha", "gamma", "writer"}),
              Titles(people));
}

// ---- Collecting and rewriting citations ----

class BibliographyCitations : public testing::Test
{
protected:
    void SetUp() override
    {
        // The internal database has to exist before GetDatabase(0) can hand it out. It gets A at
        // index 0 and B at index 1, positions that later tests rely on.
        settings.EnsureInternalDatabase();
        collected.GetTemplate().SetDefaults();
        wxRichTextBibRefDB* internal = settings.GetDatabase(0);
        internal->Append(Entry({{"Short name", "A"}, {"Title", "Alpha book"}, {"Author", "Ann Lee"}}));
        internal->Append(Entry({{"Short name", "B"}, {"Title", "Beta book"}, {"Author", "Bo Kim"}}));
    }

    // The citations of the short names, one per paragraph, with the title as the text knows it.
    std::vector<wxRichTextField*> Cite(const std::vector<const char*>& shortNames)
    {
        // The returned pointers refer to fields inside the buffer, in the order of the names, so a
        // test can look at the same citations after an update. The title "as typed" differs from
        // the database titles on purpose: it shows whether a citation kept its own fields or took
        // those of the entry.
        std::vector<wxRichTextField*> fields;
        for (const char* name : shortNames)
            fields.push_back(AddCitation(AddParagraph(buffer, "See "),
                                         Entry({{"Short name", name}, {"Title", "as typed"}})));
        return fields;
    }

    wxRichTextBibInfo settings;
    // Receives one entry for each cited short name, in order of first citation, and keeps them
    // between passes unless a test clears it.
    wxRichTextBibRefDB collected;
    wxRichTextBuffer buffer;
    // The next citation number to hand out. UpdateCitations advances it once per newly collected
    // entry, not once per citation.
    unsigned int counter = 1;
};

TEST_F(BibliographyCitations, NumbersInOrderOfFirstCitationAndRewritesEveryCitation)
{
    settings.m_citationFormat = "%NUMBER%: %TITLE%";
    const std::vector<wxRichTextField*> fields = Cite({"B", "A", "B"});
    // The return value counts rewritten citations, here three, while the counter ends at 3 because
    // two entries took the numbers 1 and 2. The second citation of B finds its entry already
    // collected and reuses number 1.
    EXPECT_EQ(3, UpdateCitations(counter, &buffer, settings, collected, 7, false, nullptr, nullptr));
    EXPECT_EQ(3u, counter);
    ASSERT_EQ(2u, collected.GetCount());
    EXPECT_EQ("B", collected.GetItem(0)->GetFieldString("Short name"));
    EXPECT_EQ(1, collected.GetItem(0)->GetCitationNumber());
    EXPECT_EQ("A", collected.GetItem(1)->GetFieldString("Short name"));
    EXPECT_EQ(2, collected.GetItem(1)->GetCitationNumber());
    // The collected entry has the database's fields; the citation keeps the fields it carries.
    EXPECT_EQ("Beta book", collected.GetItem(0)->GetFieldString("Title"));
    // The URL joins the document number passed in, 7, with the entry's bookmark.
    EXPECT_EQ("doc:7,B", collected.GetItem(0)->GetURL());
    EXPECT_EQ("B", collected.GetItem(0)->GetBookmark());

    // The visible text is made from the collected entry and so shows the database title, although
    // the Title field stored in the citation stays "as typed".
    const std::vector<wxString> expected = {"1: Beta book", "2: Alpha book", "1: Beta book"};
    for (size_t i = 0; i < fields.size(); ++i) {
        const wxRichTextBibRef citation = CitationOf(fields[i]);
        EXPECT_EQ(expected[i], citation.GetCitation()) << i;
        EXPECT_EQ("as typed", citation.GetFieldString("Title")) << i;
        EXPECT_EQ("[", citation.GetCitationPrefix());
        EXPECT_EQ(i == 1 ? "doc:7,A" : "doc:7,B", citation.GetURL()) << i;
        EXPECT_EQ("Citation", fields[i]->GetProperties().GetPropertyString("Citation style"));
    }

    // Sorted and numbered again, a second pass shows the new numbers.
    collected.SortEntries("Short name");
    // Sorting does not renumber, so the numbers are set by hand: A becomes 1 and B becomes 2. The
    // list is not cleared before the next pass, which therefore takes the numbers from the entries
    // found there and leaves the counter out of it.
    for (size_t i = 0; i < collected.GetCount(); ++i)
        collected.GetItem(i)->SetCitationNumber(int(i) + 1);
    EXPECT_EQ(3, UpdateCitations(counter, &buffer, settings, collected, 7, false, nullptr, nullptr));
    EXPECT_EQ("2: Beta book", CitationOf(fields[0]).GetCitation());
    EXPECT_EQ("1: Alpha book", CitationOf(fields[1]).GetCitation());
    EXPECT_EQ("2: Beta book", CitationOf(fields[2]).GetCitation());
}

TEST_F(BibliographyCitations, WithUpdateOffOnlyTheCitationStyleChanges)
{
    const std::vector<wxRichTextField*> fields = Cite({"A", "B"});
    // A copy taken before the pass. Once the style property is removed from the later state, the
    // two must be equal, which shows that no other property was touched.
    const wxRichTextProperties before = fields[0]->GetProperties();
    wxRichTextBibSyncChoice answer;
    EXPECT_EQ(0, UpdateCitations(counter, &buffer, settings, collected, 7, false, nullptr, nullptr, answer, false));
    EXPECT_EQ(2u, collected.GetCount());
    wxRichTextProperties after = fields[0]->GetProperties();
    EXPECT_EQ("Citation", after.GetPropertyString("Citation style"));
    after.Remove("Citation style");
    EXPECT_EQ(before, after);
}

TEST_F(BibliographyCitations, LaterCurrentDatabasesWinAndOthersAreNotConsulted)
{
    wxRichTextBibRefDB imported;
    imported.SetName("Imported");
    imported.Append(Entry({{"Short name", "A"}, {"Title", "Imported alpha"}}));
    wxRichTextBibRefDB ignored;
    ignored.SetName("Ignored");
    ignored.Append(Entry({{"Short name", "B"}, {"Title", "Ignored beta"}}));
    settings.AddDatabase(ignored);
    settings.AddDatabase(imported);
    // The names are separated by commas. Both listed databases know A, and the later one,
    // Imported, supplies its title. B comes from the internal database, because Ignored was added
    // to the settings but is not named here.
    settings.m_currentDatabases = "Internal Database, Imported";
    const std::vector<wxRichTextField*> fields = Cite({"A", "B"});
    UpdateCitations(counter, &buffer, settings, collected, 7, false, nullptr, nullptr);
    EXPECT_EQ("Imported alpha", collected.GetItem(0)->GetFieldString("Title"));
    EXPECT_EQ("Beta book", collected.GetItem(1)->GetFieldString("Title"));
    EXPECT_EQ("as typed", CitationOf(fields[0]).GetFieldString("Title"));
    // Nothing changed in the databases.
    EXPECT_EQ("Alpha book", settings.GetDatabase(0)->GetItem(0)->GetFieldString("Title"));
}

TEST_F(BibliographyCitations, ACustomCitationInTheTextIsKeptAndUnknownNamesKeepTheirFields)
{
    settings.m_citationFormat = "%CUSTOM CITATION%";
    AddCitation(AddParagraph(buffer, "See "), Entry({{"Short name", "A"}, {"Custom citation", "Lee, passim"}}));
    wxRichTextField* unknown =
        AddCitation(AddParagraph(buffer, "See "), Entry({{"Short name", "1st ed"}, {"Title", "Only here"}}));
    UpdateCitations(counter, &buffer, settings, collected, 7, false, nullptr, nullptr);
    // The custom citation exists only in the text and is carried over into the collected entry,
    // whose title still comes from the database. The format then turns it into the citation text.
    EXPECT_EQ("Lee, passim", collected.GetItem(0)->GetFieldString("Custom citation"));
    EXPECT_EQ("Lee, passim", collected.GetItem(0)->GetCitation());
    EXPECT_EQ("Alpha book", collected.GetItem(0)->GetFieldString("Title"));
    EXPECT_EQ("Only here", collected.GetItem(1)->GetFieldString("Title"));
    // The bookmark is derived from the short name: "1st ed" gets "a_" in front and an underscore
    // for the space, where a plain name such as B is used unchanged.
    EXPECT_EQ("a_1st_ed", collected.GetItem(1)->GetBookmark());
    EXPECT_EQ("doc:7,a_1st_ed", CitationOf(unknown).GetURL());
}

TEST_F(BibliographyCitations, CitationsInsideNotesAndTablesAreFound)
{
    wxRichTextSpecialObjectTemplates templates;
    templates.Add(new wxRichTextFootnoteObjectTemplate);
    templates.BuildIndex();
    wxRichTextSpecialObjectTemplates::SetCurrent(&templates);

    // A table cell citing B, then a footnote whose text cites A.
    wxRichTextParagraph* holder = AddParagraph(buffer, "");
    auto* table = new wxRichTextTable(holder);
    holder->AppendChild(table);
    table->CreateTable(1, 1);
    wxRichTextCell* cell = table->GetCell(0, 0);
    // Empties the new cell, so that the citing paragraph is all it holds.
    cell->DeleteChildren();
    wxRichTextField* inCell = AddCitation(AddParagraph(*cell, "In a cell "), Entry({{"Short name", "B"}}));
    wxRichTextBuffer note;
    AddCitation(AddParagraph(note, "Cf. "), Entry({{"Short name", "A"}}));
    wxRichTextParagraph* paragraph = AddParagraph(buffer, "Text");
    wxRichTextBufferObjectInfo content;
    // The note's text travels in three steps: from the buffer into the content object, from there
    // into the special object, and with StoreInObject into the properties of the field. The field
    // then holds its own stored form of the text, so later changes to it don't reach the note
    // buffer.
    content.CopyFrom(&note);
    wxRichTextSpecialObject special;
    special.SetTemplateName("footnote");
    StoreSpecialObjectContent(content, special);
    auto* footnote = new wxRichTextField("footnote", paragraph);
    special.StoreInObject(footnote, true);
    paragraph->AppendChild(footnote);
    ASSERT_TRUE(SpecialObjectHasContent(footnote));

    // Update off: both collected, the note's content untouched.
    const wxString stored = footnote->GetProperties().GetPropertyString("Content");
    wxRichTextBibSyncChoice answer;
    EXPECT_EQ(0, UpdateCitations(counter, &buffer, settings, collected, 3, false, nullptr, nullptr, answer, false));
    EXPECT_EQ(2u, collected.GetCount());
    EXPECT_EQ(stored, footnote->GetProperties().GetPropertyString("Content"));

    // The pass with updating off has already collected both entries and advanced the counter. Both
    // are reset so that the next pass starts from the same state as a first one.
    collected.Clear();
    counter = 1;
    EXPECT_EQ(2, UpdateCitations(counter, &buffer, settings, collected, 3, false, nullptr, nullptr));
    EXPECT_EQ("B", CitationOf(inCell).GetCitation());
    // The rewritten note can be seen only by unpacking the field again. The citation is child 1 of
    // its paragraph, after the text "Cf. ".
    wxRichTextBufferObjectInfo rewritten(footnote);
    wxRichTextBuffer readBack;
    rewritten.CopyTo(&readBack);
    auto* noteParagraph = wxDynamicCast(readBack.GetChild(0), wxRichTextParagraph);
    ASSERT_NE(nullptr, noteParagraph);
    const wxRichTextBibRef inNote = CitationOf(noteParagraph->GetChild(1));
    EXPECT_EQ("A", inNote.GetCitation());
    EXPECT_EQ("doc:3,A", inNote.GetURL());
    wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
}

TEST(BibliographyComparisonPage, MarksTheFieldsThatDiffer)
{
    const wxRichTextBibRef citation =
        Entry({{"Short name", "A"}, {"Title", "Old <title>"}, {"Year", ""}, {"Note", "text only"}, {"Pages", "3"}});
    const wxRichTextBibRef entry = Entry({{"Short name", "A"}, {"Title", "New title"}, {"Year", "1999"}, {"Pages", ""}});
    // A field is marked where the two values differ, but if one of them is empty, only the empty
    // side is marked: Year in the citation half, Pages in the database half. A field that the
    // other side doesn't have at all, like Note, is marked as well. Values are escaped, so
    // "<title>" appears as text and not as a tag.
    EXPECT_EQ("<html><body><h3>Citation in content</h3>\n"
              "Short name: A<br>"
              "<font color=\"#FF0000\">Title: Old &lt;title&gt;</font><br>"
              "<font color=\"#FF0000\">Year: </font><br>"
              "<font color=\"#FF0000\">Note: text only</font><br>"
              "Pages: 3<br>"
              "<h3>Citation in database</h3>\n"
              "Short name: A<br>"
              "<font color=\"#FF0000\">Title: New title</font><br>"
              "Year: 1999<br>"
              "<font color=\"#FF0000\">Pages: </font><br>"
              "</body></html>",
              MakeCitationComparisonPage(citation, entry));
}

TEST(BibliographyComparisonPage, AnAnswerForAllIsNotAskedAgain)
{
    wxRichTextBibRefDB database;
    wxRichTextBibSyncChoice choice;
    // With applyToAll set, the earlier answer is returned as it stands and nothing is shown, which
    // is why null can be passed for the remaining arguments. The choice itself must come back
    // unchanged.
    choice.applyToAll = true;
    choice.keepDatabase = true;
    EXPECT_TRUE(database.AskSynchronizeCitation(Entry({{"Title", "a"}}), Entry({{"Title", "b"}}), choice, nullptr,
                                                nullptr));
    EXPECT_TRUE(choice.keepDatabase);
    EXPECT_FALSE(choice.keepContent);
}

// ---- Writing entries ----

struct Paragraphs
{
    std::vector<wxString> texts;
    // Runs parallel to texts, so one index serves both. The pointers belong to the box that was
    // read and are good only as long as it is.
    std::vector<wxRichTextParagraph*> objects;
};

Paragraphs Read(wxRichTextParagraphLayoutBox& box)
{
    Paragraphs result;
    for (wxRichTextObject* child : box.GetChildren()) {
        // The children must be paragraphs, because the cast result is used at once.
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        wxString text;
        for (wxRichTextObject* run : paragraph->GetChildren()) {
            // Plain text is appended as it is and element objects become a tag, closing when their
            // EndTag property is "yes". A section start thus reads "<section>". Other objects add
            // nothing to the text.
            if (auto* plain = wxDynamicCast(run, wxRichTextPlainText))
                text += plain->GetText();
            else if (IsSpecialObject(run, "element"))
                text += (run->GetProperties().GetPropertyString("EndTag") == "yes" ? "</" : "<") +
                        run->GetProperties().GetPropertyString("Tag") + ">";
        }
        result.texts.push_back(text);
        result.objects.push_back(paragraph);
    }
    return result;
}

// Appends a new paragraph to the output, so that one entry can be several paragraphs.
class NewParagraphHandler : public xiCommandHandler
{
public:
    NewParagraphHandler() : xiCommandHandler("paragraph") {}
    int ProcessCommand(wxXmlNode*, xiInterpreter* interpreter) override
    {
        // Works only when the program is run by the bibliography interpreter, since the output
        // buffer is reached through that type. Text written by later steps goes into the paragraph
        // appended here.
        wxRichTextBuffer& output = wxDynamicCast(interpreter, wxRichTextBibliographyFormatInterpreter)->GetOutput();
        output.AppendChild(new wxRichTextParagraph(wxEmptyString, &output));
        return xiRESULT_CONTINUE;
    }
};

// Supplies one entry, numbered 4, and an interpreter with the default program loaded. Tests change
// the settings or load another program, then append to the page and inspect it.
class BibliographyEntries : public testing::Test
{
protected:
    void SetUp() override
    {
        entry = Entry({{"Short name", "Quill98"}, {"Title", "The Clockwork Garden"}, {"Author", "Quill, Ada"},
                       {"Year", "1998"}});
        entry.SetCitationNumber(4);
        entry.SetBookmark("Quill98");
        // If the program doesn't load, the fatal failure here keeps the test body from running.
        ASSERT_TRUE(interpreter.LoadString(wxRichTextBibFormattingTemplate::GetDefaultProgram()));
    }

    wxRichTextBibInfo settings;
    wxRichTextBibRef entry;
    wxRichTextBibliographyFormatInterpreter interpreter;
    wxRichTextBuffer page;
};

TEST_F(BibliographyEntries, AnEntryIsAnAnchoredParagraphInTheEntryStyle)
{
    EXPECT_TRUE(AppendBibliographyEntry(&page, settings, entry, interpreter));
    const Paragraphs written = Read(page);
    ASSERT_EQ(1u, written.texts.size());
    // The number comes first, then the fields in the order of the program's steps. The author is
    // stored as "Quill, Ada" and written forename first. Book, journal and city are missing from
    // the entry and leave no stray separators.
    EXPECT_EQ("4. The Clockwork Garden, Ada Quill, 1998.", written.texts[0]);
    wxRichTextParagraph* paragraph = written.objects[0];
    EXPECT_EQ("Bibliography Entry", paragraph->GetAttributes().GetParagraphStyleName());
    EXPECT_EQ("biblioentry", paragraph->GetProperties().GetPropertyString("Epub type"));
    EXPECT_EQ("Quill98", paragraph->GetProperties().GetPropertyString("Id"));
    EXPECT_FALSE(paragraph->GetAttributes().HasListStyleName());
}

TEST_F(BibliographyEntries, AListNumbersTheFirstParagraphUnlessTheListStyleIsNone)
{
    settings.m_useList = true;
    AppendBibliographyEntry(&page, settings, entry, interpreter);
    // The same entry is written twice to one page, first with the default list style, then with
    // "(none)", so the paragraphs at index 0 and 1 show the two outcomes side by side.
    settings.m_entryListStyle = "(none)";
    AppendBibliographyEntry(&page, settings, entry, interpreter);
    const Paragraphs written = Read(page);
    ASSERT_EQ(2u, written.texts.size());
    // In a list the number moves out of the text into the paragraph's bullet number, or it would
    // show twice. The epub type moves too, to the property for the list item, and the paragraph's
    // own property stays unset.
    EXPECT_EQ("The Clockwork Garden, Ada Quill, 1998.", written.texts[0]);
    const wxRichTextAttr& listed = written.objects[0]->GetAttributes();
    EXPECT_EQ("Numbered List 1", listed.GetListStyleName());
    EXPECT_EQ(0, listed.GetOutlineLevel());
    EXPECT_EQ(4, listed.GetBulletNumber());
    EXPECT_EQ("biblioentry", written.objects[0]->GetProperties().GetPropertyString("ListItemEpubType"));
    EXPECT_FALSE(written.objects[0]->GetProperties().HasProperty("Epub type"));
    EXPECT_FALSE(written.objects[1]->GetAttributes().HasListStyleName());
    EXPECT_EQ("biblioentry", written.objects[1]->GetProperties().GetPropertyString("Epub type"));
}

TEST_F(BibliographyEntries, EpubMarkupWrapsTheEntryInASection)
{
    settings.m_epubMarkup = true;
    // The handler must be registered before the program runs, as "paragraph" is a command added
    // for this test. It lets one entry span three paragraphs, enough to tell the first, a middle
    // and the last apart.
    xiInterpreter::AddHandler(new NewParagraphHandler);
    ASSERT_TRUE(interpreter.LoadString("<xi><write><text value=\"one\"/></write><paragraph/>"
                                       "<write><text value=\"two\"/></write><paragraph/>"
                                       "<write><text value=\"three\"/></write></xi>"));

    // Without the element kind the paragraphs carry the wrapper themselves.
    AppendBibliographyEntry(&page, settings, entry, interpreter);
    Paragraphs written = Read(page);
    ASSERT_EQ((std::vector<wxString>{"one", "two", "three"}), written.texts);
    // The wrapper opens on the first paragraph, with epub type and id as attribute text, and
    // closes on the last. The middle one carries no end mark, otherwise the section would close
    // too early.
    EXPECT_TRUE(written.objects[0]->GetProperties().GetPropertyBool("div-start"));
    EXPECT_EQ("epub:type=\"biblioentry\" id=\"Quill98\"",
              written.objects[0]->GetProperties().GetPropertyString("div-attributes"));
    EXPECT_TRUE(written.objects[2]->GetProperties().GetPropertyBool("div-end"));
    EXPECT_FALSE(written.objects[1]->GetProperties().HasProperty("div-end"));

    wxRichTextSpecialObjectTemplates templates;
    templates.Add(new wxRichTextHTMLElementTemplate);
    templates.BuildIndex();
    wxRichTextSpecialObjectTemplates::SetCurrent(&templates);
    wxRichTextBuffer marked;
    AppendBibliographyEntry(&marked, settings, entry, interpreter);
    // The template list is a local variable, so the global pointer to it is cleared as soon as the
    // entry is written.
    wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
    written = Read(marked);
    ASSERT_EQ((std::vector<wxString>{"<section>", "one", "two", "three", "</section>"}), written.texts);
    // With real section objects the id sits on the first text paragraph, now at index 1, and the
    // div properties are not used, so the entry isn't wrapped twice.
    EXPECT_EQ("Quill98", written.objects[1]->GetProperties().GetPropertyString("Id"));
    EXPECT_FALSE(written.objects[1]->GetProperties().HasProperty("div-start"));
    EXPECT_EQ("Normal", written.objects[0]->GetAttributes().GetParagraphStyleName());
    wxRichTextObject* start = written.objects[0]->GetChild(0);
    wxRichTextObject* end = written.objects[4]->GetChild(0);
    EXPECT_EQ("biblioentry", start->GetProperties().GetPropertyString("Epub type"));
    EXPECT_FALSE(end->GetProperties().HasProperty("Epub type"));
    EXPECT_FALSE(start->GetProperties().GetPropertyString("TagId").empty());
    // The shared, non-empty TagId is what ties the end tag to its start tag. The epub type is
    // stored on the start tag alone.
    EXPECT_EQ(start->GetProperties().GetPropertyString("TagId"), end->GetProperties().GetPropertyString("TagId"));
}

TEST_F(BibliographyEntries, AFailingProgramLeavesAnEmptyEntryAndAWarningOfItsOwnMessages)
{
    ASSERT_TRUE(interpreter.LoadString("<xi><oops/></xi>"));
    struct Collector : wxLog
    {
        std::vector<wxString> warnings;
        void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
        {
            // Messages of other levels are dropped, so the comparison below sees warnings alone.
            if (level == wxLOG_Warning)
                warnings.push_back(text);
        }
    };
    auto* collector = new Collector;
    // SetActiveTarget returns the former target without deleting it. The test must put it back and
    // delete its own collector, in that order, so that the log never points to a deleted object.
    wxLog* previous = wxLog::SetActiveTarget(collector);
    AppendBibliographyEntry(&page, settings, entry, interpreter);
    AppendBibliographyEntry(&page, settings, entry, interpreter);
    wxLog::FlushActive();
    const std::vector<wxString> warnings = collector->warnings;
    wxLog::SetActiveTarget(previous);
    delete collector;

    // Each run reports just its own message. Had the interpreter kept messages from the first run,
    // the second warning would contain the text twice.
    EXPECT_EQ((std::vector<wxString>{"Unrecognised command 'oops'.", "Unrecognised command 'oops'."}), warnings);
    const Paragraphs written = Read(page);
    // A failed program doesn't drop the entry: its paragraph is still there, with style and id, so
    // links to the bookmark keep a target.
    ASSERT_EQ((std::vector<wxString>{"", ""}), written.texts);
    EXPECT_EQ("Bibliography Entry", written.objects[0]->GetAttributes().GetParagraphStyleName());
    EXPECT_EQ("Quill98", written.objects[0]->GetProperties().GetPropertyString("Id"));
}

} // namespace

// After the references changed, only the citations of changed or new entries take the fields of
// their entry; the rest keep what they carry.
TEST_F(BibliographyCitations, ChangedReferencesRefreshOnlyTheirCitations)
{
    const std::vector<wxRichTextField*> fields = Cite({"B", "A", "B"});
    // This copy is the state to compare against, so it must be taken before the database is
    // edited. It also has to be independent of the settings, or the edit would change both and no
    // difference would be found.
    const wxRichTextBibInfo previous(settings);
    wxRichTextBibRefDB* internal = settings.GetDatabase(0);

    EXPECT_EQ(0, UpdateChangedCitations(&buffer, previous, settings)) << "nothing changed";

    internal->GetItem(1)->SetFieldString("Title", "Beta, second edition");
    // Entry B changed and is cited twice, hence 2. The citation of A keeps "as typed", although
    // that differs from its database title, because what counts is the change between the two
    // settings and not the difference from the text.
    EXPECT_EQ(2, UpdateChangedCitations(&buffer, previous, settings));
    EXPECT_EQ("Beta, second edition", CitationOf(fields[0]).GetFieldString("Title"));
    EXPECT_EQ("as typed", CitationOf(fields[1]).GetFieldString("Title"));
    EXPECT_EQ("Beta, second edition", CitationOf(fields[2]).GetFieldString("Title"));

    // A new entry that no citation names refreshes nothing.
    const wxRichTextBibInfo beforeAdding(settings);
    internal->Append(Entry({{"Short name", "C"}, {"Title", "Gamma"}}));
    EXPECT_EQ(0, UpdateChangedCitations(&buffer, beforeAdding, settings));

    // Without a previous database every entry counts as changed.
    EXPECT_EQ(3, UpdateChangedCitations(&buffer, wxRichTextBibInfo(), settings));
    // An empty previous state makes A count as changed too, so its citation now takes the database
    // title.
    EXPECT_EQ("Alpha book", CitationOf(fields[1]).GetFieldString("Title"));
    // Without a current database nothing happens.
    EXPECT_EQ(0, UpdateChangedCitations(&buffer, previous, wxRichTextBibInfo()));
}

TEST_F(BibliographyCitations, OfTwoEntriesWithOneShortNameTheFirstListedIsTaken)
{
    const std::vector<wxRichTextField*> fields = Cite({"A"});
    wxRichTextBibRefDB database;
    database.Append(Entry({{"Short name", "A"}, {"Title", "First"}}));
    database.Append(Entry({{"Short name", "A"}, {"Title", "Second"}}));
    // The last argument lists entry indexes in order of preference. Index 1 is named first, so
    // "Second" wins even though "First" stands earlier in the database. An empty list selects no
    // entries and updates nothing.
    EXPECT_EQ(1, UpdateCitations(&buffer, database, {1, 0}));
    EXPECT_EQ("Second", CitationOf(fields[0]).GetFieldString("Title"));
    EXPECT_EQ(0, UpdateCitations(&buffer, database, {}));
}
