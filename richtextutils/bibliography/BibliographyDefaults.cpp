/*
 * Holds the starting content of a citation database as two constant tables, one of fields and one
 * of citation types, and loads them into the template. SetDefaults discards what the template has,
 * turns the field rows into field templates, then turns the type rows into type descriptions with
 * two lists of fields. The tables are tied together by text alone: a type refers to its fields by
 * display name, and the citation code looks up a few of these names as literals. A renamed field
 * therefore has to change wherever it is spelled out.
 */
#include "richtextutils/bibliography/wxRichTextBibDBTemplate.h"

// The fields and citation types every new citation database starts with.

namespace {

// One row of the field table. The texts are plain literals that SetDefaults decodes as UTF-8, so
// an accented letter added here must be stored in that encoding. An empty text marks a column that
// has no value; no row uses a null pointer.
struct DefaultField
{
    // The display name is also the field's key. The citation code asks for "Short name" and
    // "Custom citation" by these exact words, the type lists refer to fields by them, and a
    // citation format uses the upper-case form, so Year is written %YEAR%.
    const char* name;
    // The field's name in OpenDocument bibliography data, which often differs from the display
    // name: Issue becomes number, Standard number becomes isbn and University becomes school. It
    // is empty where the table gives none, as for Court.
    const char* openDocumentName;
    // The field's name in Word's bibliography data. Journal shows that one field can carry
    // several, separated by a comma. Do not confuse this column with the display name: the Word
    // name Type belongs to Patent type, while the field called Type has SourceType.
    const char* wordName;
    // True when the value is a list of people rather than plain text. FormatCitation then offers
    // surname and forename forms of the value, and SortEntries orders by surname. Corporate author
    // has false although it names an author, so an organisation such as Acme Inc is not split like
    // a person's name.
    bool person;
    // Guidance for whoever fills in the field, passed to AddField with the name. It may be empty,
    // as it is for the user-defined fields.
    const char* hint;
};

// Rows are added to the template from top to bottom. Below User-defined 5 only Issue has an
// OpenDocument name; the other rows there have just a Word name. A new row needs a display name
// that no other row uses, because fields are looked up by name. As an example, the Editor row
// gives a field called editor in OpenDocument and Editor in Word, whose value is treated as
// people.
const DefaultField kDefaultFields[] = {
    {"Short name", "", "Tag", false, "A unique identifier for the citation. Example: HARBOUR02"},
    {"Type", "bibliography-type", "SourceType", false, "The source type, determining the fields that are available."},
    {"Custom citation", "", "", false, "User-defined citation text. Example: Harbour, 1992."},
    {"Author", "author", "Author", true, "Example: Dr. Ada Quill; Ben Tolley"},
    {"Title", "title", "Title", false, "Example: The Importance of Being Earnest"},
    {"Year", "year", "Year", false, "Example: 2014"},
    {"Month", "month", "Month", false, "Example: March"},
    {"Day", "day", "Day", false, "Example: 1"},
    {"Publisher", "publisher", "Publisher", false, "Example: Acme Inc"},
    {"Address", "address", "", false, "City or full address. Example: 1 Kelder Row, Quillford, Scotland"},
    {"Standard number", "isbn", "StandardNumber", false, "ISBN or other identifier. Example: 978-0-00-000000-2"},
    {"Chapter", "chapter", "ChapterNumber", false, "Example: 1"},
    {"Pages", "pages", "Pages", false, "Example: 2-12"},
    {"Editor", "editor", "Editor", true, "Example: Dr. Ada Quill; Ben Tolley"},
    {"Edition", "edition", "Edition", false, "Example: 4th"},
    {"Book title", "booktitle", "BookTitle", false, "Example: Quobe for Beginners"},
    {"Volume", "volume", "Volume", false, "Example: IV"},
    {"Publication type", "howpublished", "", false, "How the source was published. Example: New York Times"},
    {"Organisation", "organizations", "", false, "Example: British Sarcasm Association"},
    {"Institution", "institution", "Institution", false, "Example: Pothole Research Institute"},
    {"University", "school", "", false, "Example: University of Life"},
    {"Report type", "report-type", "ThesisType", false, "Example: PhD Thesis"},
    {"Journal", "journal", "JournalName,PeriodicalTitle", false, "Example: Clock Repair Monthly"},
    {"Series", "series", "", false, "Example: Tom Hollis' Open Source Series"},
    {"Annotation", "annote", "", false, "Example: This article was published in The Telegraph."},
    {"Note", "note", "Comments", false, "Any comments about this entry."},
    {"URL", "url", "URL", false, "Example: https://www.example.com/"},
    {"User-defined 1", "custom1", "", false, ""},
    {"User-defined 2", "custom2", "", false, ""},
    {"User-defined 3", "custom3", "", false, ""},
    {"User-defined 4", "custom4", "", false, ""},
    {"User-defined 5", "custom5", "", false, ""},
    {"Abbreviated case number", "", "AbbreviatedCaseNumber", false, ""},
    {"Album title", "", "AlbumTitle", false, "Example: Past, Present and Future"},
    {"Artist", "", "Artist", true, "Example: Dr. Ada Quill; Ben Tolley"},
    {"Book author", "", "BookAuthor", true, "Example: Dr. Ada Quill; Ben Tolley"},
    {"Broadcaster", "", "Broadcaster", false, "Example: BBC"},
    {"Broadcast title", "", "BroadcastTitle", false, "Example: Top Gear"},
    {"Case number", "", "CaseNumber", false, "Example: 3,456b"},
    {"City", "", "City", false, "Example: Edinburgh"},
    {"Compiler", "", "Compiler", true, "Example: Dr. Ada Quill; Ben Tolley"},
    {"Composer", "", "Composer", true, "Example: Dr. Ada Quill; Ben Tolley"},
    {"Conductor", "", "Conductor", true, "Example: Dr. Ada Quill; Ben Tolley"},
    {"Conference name", "", "ConferenceName", false, "Example: App Development for Cats"},
    {"Corporate author", "", "Corporate", false, "Example: Acme Inc"},
    {"Counsel", "", "Counsel", true, "Example: Dr. Ada Quill; Ben Tolley"},
    {"Country/Region", "", "CountryRegion", false, "Example: Scotland"},
    {"Court", "", "Court", false, "Example: The Lower Court"},
    {"Day accessed", "", "DayAccessed", false, "Example: 1"},
    {"Department", "", "Department", false, "Example: Department of Physics"},
    {"Director", "", "Director", true, "Example: Dr. Ada Quill; Ben Tolley"},
    {"Distributor", "", "Distributor", false, "Example: Acme Inc"},
    {"DOI", "", "DOI", false, "The Digital Object Identifier. Example: 10.1000/182"},
    {"Internet site title", "", "InternetSiteTitle", false, "Example: Quobe"},
    {"Interviewee", "", "Interviewee", true, "Example: Dr. Ada Quill; Ben Tolley"},
    {"Interviewer", "", "Interviewer", true, "Example: Dr. Ada Quill; Ben Tolley"},
    {"Inventor", "", "Inventor", true, "Example: Dr. Ada Quill; Ben Tolley"},
    {"Issue", "number", "Issue", false, "Example: 1"},
    {"Medium", "", "Medium", false, "Example: DVD"},
    {"Month accessed", "", "MonthAccessed", false, "Example: March"},
    {"Number of volumes", "", "NumberOfVolumes", false, "Example: 1"},
    {"Patent number", "", "PatentNumber", false, "Example: 456,789"},
    {"Patent type", "", "Type", false, "Example: Software"},
    {"Performer", "", "Performer", true, "Example: Dr. Ada Quill; Ben Tolley"},
    {"Producer", "", "ProducerName", true, "Example: Dr. Ada Quill; Ben Tolley"},
    {"Production company", "", "ProductionCompany", false, "Example: Acme Inc"},
    {"Publication title", "", "PublicationTitle", false, ""},
    {"Recording number", "", "RecordingNumber", false, "Example: 1234"},
    {"Reporter", "", "Reporter", true, "Example: Dr. Ada Quill; Ben Tolley"},
    {"Short title", "", "ShortTitle", false, ""},
    {"State/Province", "", "StateProvince", false, "Example: California"},
    {"Station", "", "Station", false, "Example: BBC Radio 4"},
    {"Theater", "", "Theater", false, "Example: The Playhouse"},
    {"Translator", "", "Translator", true, "Example: Dr. Ada Quill; Ben Tolley"},
    {"Version", "", "Version", false, "Example: 1"},
    {"Writer", "", "Writer", true, "Example: Dr. Ada Quill; Ben Tolley"},
    {"Year accessed", "", "YearAccessed", false, "Example: 2014"},
};

// One row of the type table. The two lists separate the fields a type mainly needs from those that
// merely apply to it.
struct DefaultType
{
    // The text that the field Type takes for such a citation, so renaming a type leaves entries
    // with the old text behind.
    const char* name;
    // Comma-separated field names. Every list here starts with Short name, since that is the text
    // by which citations are matched with database entries; a new type should have it too.
    const char* important;
    // Further fields in the same comma-separated form, such as URL and DOI.
    const char* other;
};

// Types are added in this order, with Article first. For Film the important fields are Short name,
// Title, Director and Year, while Performer, Producer and more follow in the second list. The
// lists need not cover the whole field table: Custom citation and the user-defined fields appear
// in no type, although SetDefaults still creates them.
const DefaultType kDefaultTypes[] = {
    {"Article",
     "Short name,Title,Author,Corporate author,Year,Month,Journal,Pages,Note",
     "City,State/Province,Country/Region,Day,Editor,Publisher,Volume,Short title,Standard number,Edition,Comments,Medium,Year accessed,Month accessed,Day accessed,URL,DOI"},
    {"Book",
     "Short name,Author,Corporate author,Title,Year,City,Publisher,Standard number",
     "State/Province,Country/Region,Editor,Volume,Number of volumes,Translator,Short title,Pages,Edition,Comments,Medium,Year accessed,Month accessed,Day accessed,URL,DOI"},
    {"Brochure",
     "Short name,Author,Corporate author,Title,Year,City,Publisher",
     "State/Province,Country/Region,Editor,Volume,Number of volumes,Translator,Short title,Standard number,Pages,Edition,Comments,Medium,Year accessed,Month accessed,Day accessed,URL,DOI"},
    {"Email",
     "Short name,URL,Author,Corporate author,Year,Month,Day,Organisation",
     "State/Province,Country/Region,Comments,Medium,Year accessed,Month accessed,Day accessed,DOI"},
    {"Book excerpt",
     "Short name,Author,Corporate author,Title,Book author,Book title,Year,Pages,City,Publisher,Organisation",
     "State/Province,Country/Region,Editor,Volume,Number of volumes,Translator,Short title,Standard number,Pages,Edition,Comments,Medium,Year accessed,Month accessed,Day accessed,URL,DOI"},
    {"In collection",
     "Short name,Author,Corporate author,Title,Book author,Book title,Year,Pages,City,Publisher,Organisation",
     "State/Province,Country/Region,Editor,Volume,Number of volumes,Translator,Short title,Standard number,Pages,Edition,Comments,Medium,Year accessed,Month accessed,Day accessed,URL,DOI"},
    {"Article in conference proceedings",
     "Short name,Author,Corporate author,Title,Year,Pages,Conference name,City,Publisher,Organisation",
     "State/Province,Country/Region,Editor,Volume,Number of volumes,Translator,Short title,Standard number,Edition,Comments,Medium,Year accessed,Month accessed,Day accessed,URL,DOI"},
    {"Journal",
     "Short name,Author,Corporate author,Title,Year,City,Publisher,Organisation",
     "State/Province,Country/Region,Editor,Volume,Number of volumes,Translator,Short title,Standard number,Pages,Edition,Comments,Medium,Year accessed,Month accessed,Day accessed,URL,DOI"},
    {"Technical documentation",
     "Short name,Author,Corporate author,Title,Year,City,Publisher,Organisation",
     "State/Province,Country/Region,Editor,Volume,Number of volumes,Translator,Short title,Standard number,Pages,Edition,Comments,Medium,Year accessed,Month accessed,Day accessed,URL,DOI"},
    {"Thesis",
     "Short name,Author,Corporate author,Title,Year,City,Publisher,Organisation",
     "State/Province,Country/Region,Editor,Volume,Number of volumes,Translator,Short title,Standard number,Pages,Edition,Comments,Medium,Year accessed,Month accessed,Day accessed,URL,DOI"},
    {"Miscellaneous",
     "Short name,Author,Corporate author,Title,Publication title,Year,Month,Day,City,State/Province,Country/Region, Publisher",
     "Editor,Pages,Volume,Edition,Issue,Translator,Compiler,Short title,Standard number,Comments,Medium,Year accessed,Month accessed,Day accessed,URL,DOI"},
    {"Dissertation",
     "Short name,Author,Corporate author,Title,Year,City,Publisher,Organisation",
     "Editor,Pages,Volume,Edition,Issue,Translator,Compiler,Short title,Standard number,Comments,Medium,Year accessed,Month accessed,Day accessed,URL,DOI"},
    {"Conference proceedings",
     "Short name,Author,Corporate author,Title,Pages,Year,Conference name,City,Publisher",
     "Editor,Volume,Short title,Standard number,Comments,Medium,Year accessed,Month accessed,Day accessed,URL,DOI"},
    {"Research report",
     "Short name,Author,Corporate author,Title,Year,Publisher,City",
     "Pages,Report type,Short title,Standard number,Comments,Medium,Year accessed,Month accessed,Day accessed,URL,DOI"},
    {"Unpublished",
     "Short name,Author,Corporate author,Title,Year,City,Organisation",
     "Pages,Report type,Short title,Month,Day,Standard number,Comments,Medium,Year accessed,Month accessed,Day accessed,URL,DOI"},
    {"Web site",
     "Short name,Author,Corporate author,Title,Year,Month,Day,URL",
     "Editor,Producer,Production company,Year accessed,Month accessed,Day accessed,Version,Short title,Standard number,Comments,Medium,DOI"},
    {"Electronic source",
     "Short name,Author,Corporate author,Title,City,State/Province,Country/Region,Year,Month,Day",
     "Publication title,Editor,Producer,Production company,Translator,Publisher,Edition,Medium,Volume,Short title,Standard number,Comments,Year accessed,Month accessed,Day accessed,URL,DOI"},
    {"Art",
     "Short name,Artist,Title,Organisation,Publication title,City",
     "State/Province,Country/Region,Publisher,Year,Pages,Short title,Comments,Medium,Year accessed,Month accessed,Day accessed, URL, DOI"},
    {"Sound recording",
     "Short name,Composer,Conductor,Performer,Title,Year,City,State/Province,Country/Region",
     "Artist,Album title,Producer,Production company,Medium,Recording number,Short title,Standard number,Comments,Year accessed,Month accessed,Day accessed,URL, DOI"},
    {"Performance",
     "Short name,Title,Writer,Performer,Theater,City,State/Province,Country/Region,Year,Month,Day",
     "Producer,Production company,Director,Short title,Standard number,Comments,Medium,Year accessed,Month accessed,Day accessed,URL,DOI"},
    {"Film",
     "Short name,Title,Director,Year",
     "Performer,Producer,Production company,Country/Region,Distributor,Writer,Medium,Short title,Standard number,Comments,Year accessed,Month accessed,Day accessed,URL,DOI"},
    {"Interview",
     "Short name,Interviewee,Title,Interviewer,Year,Month,Day",
     "Broadcast title,Publisher,Broadcaster,Station,City,State/Province,Country/Region,Editor,Translator,Compiler,Pages,Short title,Standard number,Comments,Medium,Year accessed,Month accessed,Day accessed,URL,DOI"},
    {"Patent",
     "Short name,Title,Inventor,Year,Country/Region,Patent type,Patent number",
     "Month,Day,Author,Corporate author,Editor,Translator,Short title,Comments,Medium,Year accessed,Month accessed,Day accessed,URL,DOI"},
    {"Case",
     "Short name,Title,Case number,Court,Year,Month,Day",
     "Author,Corporate author,Reporter,City,Counsel,Abbreviated case number,Short title,Comments,Medium,Year accessed,Month accessed,Day accessed,URL,DOI"},
};

} // namespace

// Brings the template back to the built-in state. It replaces instead of merging, so fields and
// types added or changed since are lost, and on a template the user has edited it acts as a reset.
// Calling it twice gives the same result as calling it once.
void wxRichTextBibDBTemplate::SetDefaults()
{
    // Emptied first, because the loop would otherwise add the defaults to the fields already
    // present.
    m_fields.clear();
    for (const DefaultField& row : kDefaultFields) {
        // Every default is an empty text, but a new entry is an article until the writer says otherwise.
        const wxString name = wxString::FromUTF8(row.name);
        // The third argument is the field's default value. The word Article has to be the name of
        // a row in kDefaultTypes: if that type is renamed and this line is not, new entries start
        // with a type that does not exist.
        wxRichTextBibFieldTemplate* field =
            AddField(name, wxString::FromUTF8(row.hint), name == "Type" ? wxString("Article") : wxString());
        // AddField takes just the name, hint and default value, so the remaining columns are set
        // on the field it returns, before the next row is added.
        field->SetOpenDocumentName(wxString::FromUTF8(row.openDocumentName));
        field->SetWordName(wxString::FromUTF8(row.wordName));
        // FormatCitation and SortEntries find the person fields through this flag, so it decides
        // both how names can be cited and where an entry is sorted.
        field->SetPerson(row.person);
    }
    // The types are a separate collection and need their own clearing; without it, old and default
    // types would be mixed.
    m_types.Clear();
    for (const DefaultType& row : kDefaultTypes) {
        // The second argument stays empty, as the table has no column for it.
        wxRichTextBibTypeDescription* type = m_types.Add(wxString::FromUTF8(row.name), wxString());
        // Each list is handed over as one text and taken apart by the type description itself.
        type->SetImportantFieldsFromList(wxString::FromUTF8(row.important));
        type->SetOtherFieldsFromList(wxString::FromUTF8(row.other));
    }
}
