/*
 * Builds and queries a full-text word index for a zipped HTML help book. EnsureIndex reuses the
 * index stored in an SQLite file or rebuilds it: the page list comes from the book's contents
 * file, each listed page is split into words, and the words go to the database with their page
 * numbers and positions. Afterwards the memory holds just the header and page list; Search fetches
 * the records of the query words from the file. AssignHits then regroups the found words by page,
 * and ClearPageHits has to empty those lists before the next search. Page numbers are positions in
 * the page list, so the words and the list belong together.
 */
#include "tools/help/HtmlHelpSearchIndex.h"

#include "formats/wxSimpleHtmlParser.h"
#include "foundation/wxVariantStream.h"
#include "framework/tsObjectStore.h"
#include "tools/help/HtmlHelpWords.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/html/htmlpars.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/progdlg.h>
#include <wx/sstream.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/wxsqlite3.h>
#include <wx/zipstrm.h>

namespace
{

// WriteToDB spells both names out again in its CREATE TABLE statements, so a rename has to be made
// there too.
const char IndexWordsTable[] = "IndexWords";
const char IndexHeaderTable[] = "IndexHeader";

// A page of a help book is a few kilobytes; anything far larger is no page of ours and is not
// read into memory.
constexpr size_t MaxPageBytes = 16 * 1024 * 1024;

// The case of the extension does not matter: "Intro.HTM" passes.
bool HasPageExtension(const wxString& name)
{
    const wxString extension = wxFileName(name).GetExt().Lower();
    return extension == wxT("htm") || extension == wxT("html") || extension == wxT("xhtml");
}

// Reads a member whole, or nothing when it is too large to be a page.
bool ReadMember(wxZipInputStream& zip, const wxZipEntry& entry, wxString& text)
{
    // A zip entry may not know its size and then reports a negative one, which passes here; the
    // running total in the loop below enforces the limit for such entries.
    if (entry.GetSize() > static_cast<wxFileOffset>(MaxPageBytes))
        return false;
    wxMemoryOutputStream bytes;
    char buffer[8192];
    size_t total = 0;
    while (!zip.Eof()) {
        zip.Read(buffer, sizeof buffer);
        const size_t got = zip.LastRead();
        if (got == 0)
            break;
        total += got;
        if (total > MaxPageBytes)
            return false;
        bytes.Write(buffer, got);
    }
    const size_t size = bytes.GetLength();
    std::vector<char> data(size);
    if (size)
        bytes.CopyTo(data.data(), size);
    // FromUTF8 gives an empty string for bytes that are not valid UTF-8. Empty text from a
    // non-empty member therefore means another encoding, and the bytes are read as Latin-1, which
    // accepts any byte.
    text = wxString::FromUTF8(data.data(), size);
    if (text.empty() && size)
        text = wxString(data.data(), wxConvISO8859_1, size);
    return true;
}

// "#160", "#xA0": the character, or 0 when the reference is no character.
wxChar32 NumericReference(const wxString& name)
{
    // Mid(1) drops the "#". "#160" is parsed as decimal 160; "#xA0" loses its "x" as well and is
    // parsed as hexadecimal A0, also 160.
    wxString digits = name.Mid(1);
    unsigned long value = 0;
    bool ok;
    if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X'))
        ok = digits.Mid(1).ToULong(&value, 16);
    else
        ok = digits.ToULong(&value, 10);
    // Zero, values above the last Unicode code point and the surrogate range are numbers but no
    // characters.
    if (!ok || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return static_cast<wxChar32>(value);
}

// The text an entity stands for, given its name without "&" and ";". An unknown name gives an
// empty string, so the text on either side of it joins up.
wxString EntityText(const wxString& name)
{
    if (name.StartsWith(wxT("#"))) {
        if (wxChar32 c = NumericReference(name))
            return wxString(wxUniChar(c));
    }
    // Static, so that one parser serves all calls instead of being made anew for each entity of a
    // page.
    static wxHtmlEntitiesParser entities;
    const wxChar c = entities.GetEntityChar(name);
    if (c)
        return wxString(c);
    // An XHTML entity that HTML 4 does not define, so it is handled here when the table has no
    // character for it.
    if (name == wxT("apos"))
        return wxT("'");
    return wxString();
}

// A progress dialog that may be absent: without a request for it, an application object or a top
// window there is no dialog and Update does nothing, so callers need no test of their own.
class ProgressWindow
{
public:
    ProgressWindow(bool show, int range)
    {
        if (show && wxTheApp && wxTheApp->GetTopWindow()) {
            m_dialog = new wxProgressDialog(_("One-Time Manual Indexing"),
                                            _("Please wait, performing one-time manual indexing..."), range,
                                            wxTheApp->GetTopWindow(), wxPD_APP_MODAL | wxPD_AUTO_HIDE);
        }
    }
    ~ProgressWindow()
    {
        // Destroy, not delete, because wxWidgets may still have events pending for a top-level
        // window.
        if (m_dialog)
            m_dialog->Destroy();
    }
    void Update(int value, const wxString& message)
    {
        if (m_dialog) {
            m_dialog->Update(value, message);
            // Repaints the dialog at once, as the indexing loops do not return to the event loop
            // between steps.
            m_dialog->Update();
        }
    }

private:
    wxProgressDialog* m_dialog = nullptr;
};

} // namespace

// The layout Read expects: the word, the number of pages, then for each page its number, its count
// of positions and the positions, all numbers in 32 bits. A word on two pages with three and one
// positions takes 4 + (8 + 12) + (8 + 4) = 36 bytes after the word itself.
void wxHtmlHelpIndexWord::Write(wxDataOutputStream& stream) const
{
    stream.WriteString(m_word);
    stream.Write32(static_cast<wxUint32>(m_occurrences.size()));
    for (const wxHtmlHelpWordOccurrences& occurrences : m_occurrences) {
        stream.Write32(static_cast<wxUint32>(occurrences.m_page));
        stream.Write32(static_cast<wxUint32>(occurrences.m_positions.size()));
        for (int position : occurrences.m_positions)
            stream.Write32(static_cast<wxUint32>(position));
    }
}

// False when the data ends early; the pages read whole before that stay in the record, the broken
// one is dropped.
bool wxHtmlHelpIndexWord::Read(wxInputStream& input, wxDataInputStream& stream)
{
    m_occurrences.clear();
    m_word = stream.ReadString();
    const wxUint32 count = stream.Read32();
    // Reaching the end of the data is no failure here, other stream errors are.
    if (!input.IsOk() && !input.Eof())
        return false;
    // Counts come from the file: each record takes at least eight bytes, so a count the stream
    // cannot hold ends the read rather than the memory.
    for (wxUint32 i = 0; i < count; ++i) {
        wxHtmlHelpWordOccurrences occurrences;
        occurrences.m_page = static_cast<int>(stream.Read32());
        const wxUint32 positions = stream.Read32();
        if (input.LastRead() == 0)
            return false;
        for (wxUint32 j = 0; j < positions; ++j) {
            const int position = static_cast<int>(stream.Read32());
            if (input.LastRead() == 0)
                return false;
            occurrences.m_positions.push_back(position);
        }
        // Adding at the front reverses the stored order. IndexText also adds at the front, so
        // pages indexed as 2, 5, 9 are written as 9, 5, 2 and come back as 2, 5, 9.
        m_occurrences.push_front(std::move(occurrences));
    }
    return true;
}

// Named records closed by an end record. Read goes by the names, so the order of the records is
// free and names it does not know are passed over.
bool wxHtmlHelpIndexPage::Write(wxOutputStream& stream, wxDataOutputStream& data) const
{
    WriteNamedString(m_location, wxT("location"), stream, data);
    WriteNamedString(m_title, wxT("title"), stream, data);
    WriteNamedLong(m_id, wxT("id"), stream, data);
    return WriteVariantRecordEnd(stream, data);
}

bool wxHtmlHelpIndexPage::Read(wxInputStream& stream, wxDataInputStream& data)
{
    wxVariant variant;
    while (ReadVariantRecord(variant, stream, data)) {
        const wxString& name = variant.GetName();
        if (name == wxT("location"))
            m_location = variant.GetString();
        else if (name == wxT("title"))
            m_title = variant.GetString();
        else if (name == wxT("id"))
            m_id = static_cast<int>(variant.GetLong());
        variant.MakeNull();
    }
    // The end record was read when the last read got its bytes; a stream that ran dry did not.
    return stream.LastRead() > 0;
}

void wxHtmlHelpIndexPage::AddHit(const wxHtmlHelpIndexWord& word, const wxHtmlHelpWordOccurrences& occurrences)
{
    m_hits.push_back({word.m_word, occurrences});
}

wxHtmlHelpIndex::~wxHtmlHelpIndex() = default;

// The word records and m_usable are not taken over and start with their defaults. The copy keeps
// the page list and the path of the index file.
wxHtmlHelpIndex::wxHtmlHelpIndex(const wxHtmlHelpIndex& other)
    : wxObject(),
      m_title(other.m_title),
      m_helpFilePath(other.m_helpFilePath),
      m_indexFilePath(other.m_indexFilePath),
      m_language(other.m_language),
      m_pages(other.m_pages),
      m_appVersion(other.m_appVersion),
      m_fileVersion(other.m_fileVersion),
      m_demotedIds(other.m_demotedIds),
      m_languageManager(other.m_languageManager)
{
}

// Just the book's base name and the language count: "/docs/Manual.htb" with "en_GB" gives
// "Manual-en_GB.index". Books of the same name in different folders share that name, which is why
// EnsureIndex compares the book path stored in the header.
wxString wxHtmlHelpIndex::MakeIndexFileName(const wxString& bookPath, const wxString& language)
{
    return wxFileName(bookPath).GetName() + wxT("-") + language + wxT(".index");
}

bool wxHtmlHelpIndex::EnsureIndex(const wxString& folder, const wxString& language, int version, bool force,
                                  bool showProgress)
{
    const bool onDisk = !m_indexFilePath.empty() && wxFileExists(m_indexFilePath);
    // Without an index file the remembered version describes nothing; zero makes the comparison
    // with a nonzero wanted version fail further down.
    if (!onDisk)
        m_appVersion = 0;
    if (!m_usable && onDisk)
        return true;

    const wxString lang = language.empty() ? wxString(wxT("en_GB")) : language;
    m_indexFilePath = folder + wxFILE_SEP_PATH + MakeIndexFileName(m_helpFilePath, lang);

    if (wxFileExists(m_indexFilePath)) {
        // ReadFromDB overwrites m_helpFilePath with the path stored in the file. The book's own
        // path is kept here to detect an index made for another book and to put the right path
        // back before building.
        const wxString bookPath = m_helpFilePath;
        if (ReadFromDB(m_indexFilePath)) {
            if (m_helpFilePath != bookPath) {
                m_appVersion = 0;
                m_helpFilePath = bookPath;
            } else {
                m_usable = true;
            }
        } else {
            m_helpFilePath = bookPath;
            m_appVersion = 0;
        }
    }
    if (m_appVersion == version && m_fileVersion == 0 && !force)
        return true;

    // BuildIndex reads the contents file only when the page list is empty, so a list loaded from
    // an outdated index has to go first.
    m_pages.clear();
    ProgressWindow progress(showProgress, 3);
    progress.Update(1, wxString::Format(_("Indexing %s, please wait..."), m_title));
    // Must come before BuildIndex, whose words pass through the manager's stop word test and
    // normalising.
    if (m_languageManager)
        SetLanguageOfManager(lang);
    bool ok;
    {
        wxBusyCursor busy;
        ok = BuildIndex(m_helpFilePath, false);
        progress.Update(2, wxString::Format(_("Indexing %s, please wait..."), m_title));
        if (ok) {
            // Set before writing because WriteHeader stores it; the next start compares this
            // number.
            m_appVersion = version;
            ok = WriteToDB(m_indexFilePath, false);
        }
        progress.Update(3, wxString::Format(_("Indexing %s, please wait..."), m_title));
        ClearWords();
    }
    // After ClearWords, which resets the flag. The words are no longer in memory, but Search reads
    // them from the file just written.
    m_usable = ok;
    if (!ok)
        m_appVersion = 0;
    return ok;
}

// Fills m_words from the book and writes nothing to disk. A page list that is already there is
// kept, so a caller who wants a fresh one clears it first. False when the book cannot be opened.
bool wxHtmlHelpIndex::BuildIndex(const wxString& bookPath, bool showProgress)
{
    if (m_pages.empty() && wxFileExists(bookPath))
        ReadContents(bookPath);
    // A second pass over the archive: zip members are read in sequence and the contents file may
    // come after the pages, whose numbers must be known before they are indexed.
    wxFFileInputStream file(bookPath);
    if (!file.IsOk())
        return false;
    ClearWords();
    ProgressWindow progress(showProgress, static_cast<int>(std::max<size_t>(m_pages.size(), 1)));
    wxZipInputStream zip(file, wxConvLocal);
    int indexed = 0;
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
        if (!HasPageExtension(entry->GetName(wxPATH_UNIX)))
            continue;
        // Pages missing from the contents are counted too, so the count can pass the dialog's
        // range and is capped at it.
        progress.Update(std::min<int>(indexed, static_cast<int>(m_pages.size())),
                        wxString::Format(_("Indexing %s"), entry->GetName(wxPATH_UNIX)));
        wxString text;
        if (ReadMember(zip, *entry, text)) {
            wxStringInputStream page(text);
            IndexPage(page, entry->GetName(wxPATH_UNIX));
        }
        ++indexed;
    }
    m_usable = true;
    return true;
}

// Fills m_pages from the first ".hhc" member. False only when the book cannot be opened; a book
// without contents, or with contents that cannot be parsed, answers true with an empty list, and
// then no page gets indexed.
bool wxHtmlHelpIndex::ReadContents(const wxString& bookPath)
{
    wxFFileInputStream file(bookPath);
    if (!file.IsOk())
        return false;
    m_pages.clear();
    wxZipInputStream zip(file, wxConvLocal);
    wxString contents;
    bool found = false;
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
        if (wxFileName(entry->GetName(wxPATH_UNIX)).GetExt().Lower() == wxT("hhc")) {
            found = ReadMember(zip, *entry, contents);
            break;
        }
    }
    if (!found)
        return true;
    wxSimpleHtmlParser parser;
    parser.SetMaxTags(4000000);
    parser.ParseString(std::move(contents));
    if (parser.IsTruncated() || !parser.GetTopLevelTag())
        return true;
    // The parser's records are walked as siblings, so the params of an object follow its opening
    // tag in the same chain. An object with Name "Start" and Local "start.htm" becomes one page
    // with that title and location.
    for (wxSimpleHtmlTag* tag = parser.GetTopLevelTag()->GetFirstChild(); tag; tag = tag->GetNext()) {
        if (tag->GetType() != wxSimpleHtmlTag_Open || !tag->NameIs("object") ||
            tag->GetAttributeValue("type") != wxT("text/sitemap"))
            continue;
        wxHtmlHelpIndexPage page;
        wxSimpleHtmlTag* next = tag->GetNext();
        // Text between the tags, such as line breaks, would otherwise end the run of params.
        while (next && next->IsTextRecord())
            next = next->GetNext();
        while (next && next->GetType() == wxSimpleHtmlTag_Open && next->NameIs("param")) {
            const wxString name = next->GetAttributeValue("name");
            const wxString value = next->GetAttributeValue("value");
            if (name == wxT("Name")) {
                page.m_title = value;
            } else if (name == wxT("Local")) {
                page.m_location = value;
            } else if (name == wxT("ID")) {
                long id = 0;
                page.m_id = value.ToLong(&id) ? static_cast<int>(id) : 0;
            }
            // Moves the outer loop along too, so that it resumes after the last param taken.
            tag = next;
            next = next->GetNext();
            while (next && next->IsTextRecord())
                next = next->GetNext();
        }
        // An entry without a Local value is added as well, with an empty location; it still takes
        // up a page number.
        m_pages.push_back(page);
    }
    return true;
}

bool wxHtmlHelpIndex::IndexPage(wxInputStream& stream, const wxString& memberName)
{
    const int page = FindPage(memberName);
    // A member the contents do not list is passed over, which is no failure; neither is a page
    // that cannot be parsed.
    if (page == -1)
        return true;
    wxSimpleHtmlParser parser;
    parser.SetMaxTags(4000000);
    if (!parser.ParseStream(stream, wxT("utf-8")) || parser.IsTruncated() || !parser.GetTopLevelTag())
        return true;

    // Counts on across all paragraphs of the page, so positions are comparable within the whole
    // page.
    int position = 0;
    wxString text;
    // Leads from a word to its record for this page, so that each word gets one record per page
    // however often it occurs. The pointers refer into m_words, which must not be cleared while
    // the page is being indexed.
    std::unordered_map<wxString, wxHtmlHelpWordOccurrences*, wxStringHash, wxStringEqual> pageWords;
    bool inTitle = false;
    for (wxSimpleHtmlTag* tag = parser.GetTopLevelTag()->GetFirstChild(); tag; tag = tag->GetNext()) {
        const int type = tag->GetType();
        if (type == wxSimpleHtmlTag_Text) {
            if (inTitle)
                continue;
            wxString segment = tag->GetText();
            segment.Replace(wxT("\n"), wxT(" "));
            // One pass only halves a long run of spaces: four become two, then one. The loop ends
            // when nothing was replaced.
            while (segment.Replace(wxT("  "), wxT(" ")))
                ;
            // Text is collected across inline tags and indexed at paragraph tags or the end of the
            // page, so "un<b>do</b>" is seen as the single word "undo".
            text += segment;
        } else if (type == wxSimpleHtmlTag_Entity) {
            if (!inTitle)
                text += EntityText(tag->GetName());
        } else if (type == wxSimpleHtmlTag_Open || type == wxSimpleHtmlTag_Close) {
            if (tag->NameIs("p")) {
                if (!text.empty()) {
                    IndexText(position, text, page, pageWords);
                    text.clear();
                }
            } else if (tag->NameIs("br")) {
                if (type == wxSimpleHtmlTag_Open)
                    text += wxT("\n");
            } else if (tag->NameIs("title")) {
                inTitle = type == wxSimpleHtmlTag_Open;
            }
        }
    }
    if (!text.empty())
        IndexText(position, text, page, pageWords);
    return true;
}

void wxHtmlHelpIndex::IndexText(
    int& position, const wxString& text, int page,
    std::unordered_map<wxString, wxHtmlHelpWordOccurrences*, wxStringHash, wxStringEqual>& pageWords)
{
    // The index of the last character, not the length; empty text gives -1 and the loop does not
    // run. The loop ends only because wxHtmlHelpNextWord moves scan forward.
    const int last = static_cast<int>(text.length()) - 1;
    int scan = 0;
    while (scan <= last) {
        int start = 0;
        int end = 0;
        wxString token = wxHtmlHelpNextWord(text, scan, start, end, last);
        // FilterWord changes the token, so the filtered form is the key in m_words and later in
        // the database.
        if (!token.empty() && FilterWord(token)) {
            auto& record = m_words[token];
            if (!record) {
                record = std::make_unique<wxHtmlHelpIndexWord>();
                record->m_word = token;
            }
            wxHtmlHelpWordOccurrences*& occurrences = pageWords[token];
            if (!occurrences) {
                // The first occurrence on this page opens a new record at the front; later ones
                // find it through pageWords.
                record->m_occurrences.push_front(wxHtmlHelpWordOccurrences{page, {}});
                occurrences = &record->m_occurrences.front();
            }
            occurrences->m_positions.push_back(position);
        }
        // Counts dropped words too, which keeps the true distances: if "Open the file" yields
        // three tokens and "the" is a stop word, "open" is at 0 and "file" at 2.
        ++position;
    }
}

// Brings a word into its indexed form, in place; false means it is to be left out. Indexing and
// Search both use it, so that query words meet the stored keys. A change here makes existing index
// files disagree with new queries until they are rebuilt. Without a language manager words are
// just put in lower case.
bool wxHtmlHelpIndex::FilterWord(wxString& word)
{
    word.MakeLower();
    if (!m_languageManager)
        return true;
    if (m_languageManager->IsStopWord(word))
        return false;
    m_languageManager->NormaliseWord(word);
    return true;
}

// The comparison is exact, including case and any "#" part. When several entries have the same
// location, the first one gets the words.
int wxHtmlHelpIndex::FindPage(const wxString& memberName) const
{
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].m_location == memberName)
            return static_cast<int>(i);
    }
    return -1;
}

// The page records follow the end record of the header fields, in list order. That order must be
// kept, because the word records refer to pages by number.
bool wxHtmlHelpIndex::WriteHeader(wxOutputStream& stream, wxDataOutputStream& data) const
{
    WriteNamedString(m_helpFilePath, wxT("help-filename"), stream, data);
    WriteNamedLong(m_appVersion, wxT("app-version"), stream, data);
    WriteNamedLong(m_fileVersion, wxT("file-version"), stream, data);
    WriteNamedLong(static_cast<long>(m_pages.size()), wxT("page-count"), stream, data);
    WriteVariantRecordEnd(stream, data);
    for (const wxHtmlHelpIndexPage& page : m_pages)
        page.Write(stream, data);
    return stream.IsOk();
}

// Replaces the page list and those fields that the data names; other fields keep their values.
// Always true: data that ends early just gives fewer pages than the count says.
bool wxHtmlHelpIndex::ReadHeader(wxInputStream& stream, wxDataInputStream& data)
{
    m_pages.clear();
    long pageCount = 0;
    wxVariant variant;
    while (ReadVariantRecord(variant, stream, data)) {
        const wxString& name = variant.GetName();
        if (name == wxT("help-filename"))
            m_helpFilePath = variant.GetString();
        else if (name == wxT("app-version"))
            m_appVersion = static_cast<int>(variant.GetLong());
        else if (name == wxT("file-version"))
            m_fileVersion = static_cast<int>(variant.GetLong());
        else if (name == wxT("page-count"))
            pageCount = variant.GetLong();
        variant.MakeNull();
    }
    // The count comes from the file: a damaged one ends at the end of the data.
    for (long i = 0; i < pageCount && !stream.Eof(); ++i) {
        wxHtmlHelpIndexPage page;
        if (!page.Read(stream, data))
            break;
        m_pages.push_back(page);
    }
    return true;
}

bool wxHtmlHelpIndex::WriteToDB(const wxString& path, bool showProgress)
{
    // The tables are created without a test for existing ones, so an old file has to be removed
    // first.
    if (wxFileExists(path))
        wxRemoveFile(path);
    wxSQLite3Database database;
    try {
        database.Open(path, wxEmptyString);
        database.ExecuteUpdate("CREATE TABLE IndexWords (  Id TEXT PRIMARY KEY,  Data BLOB   );");
        database.ExecuteUpdate("CREATE TABLE IndexHeader (  Id TEXT PRIMARY KEY,  Data BLOB   );");
    } catch (const wxSQLite3Exception& e) {
        wxLogError(wxT("wxHtmlHelpIndex - %s"), e.GetMessage());
        return false;
    }
    tsObjectStore store(&database);
    {
        wxMemoryOutputStream header;
        wxDataOutputStream data(header);
        WriteHeader(header, data);
        std::vector<char> bytes(header.GetLength());
        if (!bytes.empty())
            header.CopyTo(bytes.data(), bytes.size());
        if (!store.InsertRow(IndexHeaderTable, wxT("Header"), bytes.data(), bytes.size()))
            return false;
    }
    ProgressWindow progress(showProgress, static_cast<int>(std::max<size_t>(m_words.size(), 1)));
    try {
        // One transaction for all words; otherwise SQLite would commit every insert separately,
        // which is far slower for thousands of words.
        database.ExecuteUpdate("BEGIN TRANSACTION");
        wxSQLite3Statement statement = database.PrepareStatement(wxString(wxT("INSERT INTO ")) + IndexWordsTable +
                                                                 wxT("(Id, Data) VALUES(?, ?);"));
        int number = 0;
        for (const auto& entry : m_words) {
            ++number;
            wxMemoryOutputStream block;
            wxDataOutputStream data(block);
            entry.second->Write(data);
            std::vector<unsigned char> bytes(block.GetLength());
            if (!bytes.empty())
                block.CopyTo(bytes.data(), bytes.size());
            statement.Bind(1, entry.first);
            if (bytes.empty())
                statement.BindZeroBlob(2, 0);
            else
                statement.Bind(2, bytes.data(), static_cast<int>(bytes.size()));
            statement.ExecuteUpdate();
            // SQLite accepts new bindings only on a statement that has been reset.
            statement.Reset();
            // Updates the dialog at words 1, 21, 41 and so on, since a repaint for each word would
            // slow the writing.
            if ((number - 1) % 20 == 0)
                progress.Update(number, wxString::Format(_("Writing word %d: %s"), number, entry.first));
        }
        database.ExecuteUpdate("END TRANSACTION");
        statement.Finalize();
    } catch (const wxSQLite3Exception& e) {
        wxLogError(wxT("wxHtmlHelpIndex::WriteToDB - %s"), e.GetMessage());
        return false;
    }
    return true;
}

// Loads the header and page list but no words; those stay in the file until Search asks for them.
// As ReadHeader always answers true, false means that the header could not be reached.
bool wxHtmlHelpIndex::ReadFromDB(const wxString& path)
{
    wxSQLite3Database database;
    try {
        database.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    } catch (const wxSQLite3Exception&) {
        return false;
    }
    if (!database.IsOpen())
        return false;
    wxLogNull quiet;
    tsObjectStore store(&database);
    wxLongLong rowId;
    if (!store.RowExists(IndexHeaderTable, wxT("Header"), &rowId))
        return false;
    // Declared after the database and so destroyed before it, which closes the blob while the
    // connection is still open.
    wxSQLBlobInputStream blob(&database, IndexHeaderTable, wxT("Data"), rowId);
    if (!blob.IsOk())
        return false;
    wxDataInputStream data(blob);
    return ReadHeader(blob, data);
}

// Null when the word is not in the index. The word must already be in the form FilterWord gives
// it.
std::unique_ptr<wxHtmlHelpIndexWord> wxHtmlHelpIndex::ReadWord(const wxString& word, wxSQLite3Database& database)
{
    tsObjectStore store(&database);
    wxLongLong rowId;
    if (!store.RowExists(IndexWordsTable, word, &rowId) || rowId == 0)
        return nullptr;
    wxSQLBlobInputStream blob(&database, IndexWordsTable, wxT("Data"), rowId);
    if (!blob.IsOk())
        return nullptr;
    wxDataInputStream data(blob);
    auto record = std::make_unique<wxHtmlHelpIndexWord>();
    record->Read(blob, data);
    return record;
}

// Needs a usable index, so EnsureIndex comes first. True says that the index was searched, not
// that anything was found: stop words and words without a record are skipped silently.
bool wxHtmlHelpIndex::Search(wxHtmlHelpSearchTerm& term)
{
    if (!m_usable)
        return false;
    wxSQLite3Database database;
    try {
        database.Open(m_indexFilePath, wxEmptyString, WXSQLITE_OPEN_READONLY);
    } catch (const wxSQLite3Exception&) {
        return false;
    }
    if (!database.IsOpen())
        return false;
    for (const wxString& queryWord : term.GetQueryWords()) {
        wxString word = queryWord;
        if (!FilterWord(word))
            continue;
        if (auto record = ReadWord(word, database))
            term.AddFoundWord(std::move(record));
    }
    return true;
}

// Turns the result round from pages per word to words per page. Hits are added to those already
// there, so a second call without ClearPageHits would mix two searches.
void wxHtmlHelpIndex::AssignHits(wxHtmlHelpSearchTerm& term)
{
    for (const auto& word : term.GetFoundWords()) {
        for (const wxHtmlHelpWordOccurrences& occurrences : word->m_occurrences) {
            // Page numbers come from the file: one past the list (a damaged index) is ignored.
            if (occurrences.m_page >= 0 && static_cast<size_t>(occurrences.m_page) < m_pages.size())
                m_pages[occurrences.m_page].AddHit(*word, occurrences);
        }
    }
}

void wxHtmlHelpIndex::ClearPageHits()
{
    for (wxHtmlHelpIndexPage& page : m_pages)
        page.m_hits.clear();
}

// Also marks the index unusable, so a caller who has stored the words on disk has to set m_usable
// again afterwards.
void wxHtmlHelpIndex::ClearWords()
{
    m_words.clear();
    m_usable = false;
}

void wxHtmlHelpIndex::SetLanguageOfManager(const wxString& name)
{
    if (m_languageManager)
        m_languageManager->SetLanguage(name);
}

// Looks in memory only and expects the filtered form, in lower case. It finds words between
// BuildIndex and ClearWords, and the pointer is valid until the words are cleared.
const wxHtmlHelpIndexWord* wxHtmlHelpIndex::FindWord(const wxString& word) const
{
    auto found = m_words.find(word);
    return found == m_words.end() ? nullptr : found->second.get();
}
