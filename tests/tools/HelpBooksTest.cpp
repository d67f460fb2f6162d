/*
 * Tests the help books: the stored list of books, and the help project generated for a book's
 * document. Record builders compose list files byte by byte, to compare with what is saved or to
 * feed the loader old, unusual and damaged input. Project tests generate files under Books in the
 * user data folder, then check their text, their place and what removal takes away. The host
 * object is shared by the whole process, so the fixture swaps in its own functions before a test
 * and restores the earlier ones after it.
 */
#include "tools/help/HelpBooks.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/mstream.h>

#include <string>
#include <vector>

using quobe::test::TempDir;

namespace {

using Bytes = std::string;

// Least significant byte first: 0x01020304 becomes 04 03 02 01.
Bytes Le32(wxUint32 value)
{
    Bytes bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// The length is in bytes, not characters: "Café" in UTF-8 is written with length 5.
Bytes Str(const std::string& text)
{
    return Le32(static_cast<wxUint32>(text.size())) + text;
}

// The compact records: name, type code (1 long, 3 string, 4 bool), value.
Bytes LongRecord(const std::string& name, wxUint32 value)
{
    return Str(name) + Le32(1) + Le32(value);
}

Bytes StringRecord(const std::string& name, const std::string& value)
{
    return Str(name) + Le32(3) + Str(value);
}

// The value is a full four-byte number, 0 or 1.
Bytes BoolRecord(const std::string& name, bool value)
{
    return Str(name) + Le32(4) + Le32(value ? 1 : 0);
}

// An ordinary string record named END; it closes the header as well as each book.
Bytes EndRecord()
{
    return StringRecord("END", "END");
}

// 3.13 as an 80-bit extended double, most significant byte first.
const Bytes kVersion("\x40\x00\xC8\x51\xEB\x85\x1E\xB8\x50\x00", 10);

// The version stands between the magic and the first record as ten bare bytes, with no name, type
// code or length. The count is given apart from the books that a test appends, so a header can
// promise more than follows.
Bytes Header(const std::string& magic, wxUint32 count)
{
    return Str(magic) + kVersion + LongRecord("book-count", count) + EndRecord();
}

// A file that cannot be read gives an empty string, which then fails the comparison in the test.
Bytes ReadFile(const wxString& path)
{
    const std::vector<unsigned char> bytes = quobe::test::ReadBytes(path);
    return Bytes(bytes.begin(), bytes.end());
}

// A failed ASSERT in here leaves only this helper: the test is marked as failed but goes on with
// its next line.
void WriteFile(const wxString& path, const Bytes& bytes)
{
    ASSERT_TRUE(quobe::test::WriteBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.end())));
}

// Decodes the file as UTF-8, so that generated pages and projects compare as text. A file that
// does not open reads as empty.
wxString ReadText(const wxString& path)
{
    wxFFile file(path, "rb");
    wxString text;
    if (file.IsOpened())
        file.ReadAll(&text, wxConvUTF8);
    return text;
}

// Every test gets a user data folder of its own, a recorded report and a known icon.
class HelpBooksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        qbHelpBooksHost& host = qbHelpBooksHost::Get();
        // The copy must be taken before the first function is replaced, or TearDown would restore
        // the test's own functions.
        saved = host;
        // Both the list file and the Books folder are placed under this path, so each test starts
        // without either.
        host.userDataFolder = [this] { return data.Path(); };
        host.helpController = [] { return nullptr; };
        // Reports are kept as "caption: message" instead of being shown, so a test can check both
        // at once.
        host.report = [this](const wxString& message, const wxString& caption) {
            reports.push_back(caption + wxS(": ") + message);
        };
        // Just "pdf" has an icon here. An invalid image stands for a type without one, so the
        // document's extension decides whether a test gets a picture.
        host.documentIcon = [](const wxString& extension) {
            return extension == wxS("pdf") ? wxImage(4, 4) : wxImage();
        };
    }
    // The functions set above hold a pointer to this fixture, so they must be gone from the shared
    // host before the fixture is destroyed.
    void TearDown() override { qbHelpBooksHost::Get() = saved; }

    // The list keeps the pointer it is given, so fields that a test sets through the returned one
    // are part of the next save.
    qbBook* AddBook(qbBooksDB& books, const wxString& title, const wxString& document)
    {
        auto* book = new qbBook;
        book->SetTitle(title);
        book->SetDocumentLocation(document);
        books.Append(book);
        return book;
    }

    TempDir data;
    std::vector<wxString> reports;
    qbHelpBooksHost saved;
};

TEST_F(HelpBooksTest, AnEmptyListIsStoredAsMagicVersionCountAndEnd)
{
    qbBooksDB books;
    ASSERT_TRUE(books.SaveBooks());
    // The path follows the host's user data folder.
    EXPECT_EQ(qbBooksDB::GetFilePath(), data.File(wxS("scriblanebooks.db")));
    EXPECT_EQ(ReadFile(qbBooksDB::GetFilePath()), Header("scriblanebooks-utf8", 0));
}

TEST_F(HelpBooksTest, EachBookIsStoredAsItsFiveRecordsAndAnEnd)
{
    qbBooksDB books;
    qbBook* book = AddBook(books, wxS("Caf\u00e9 guide"), wxS("/docs/guide.pdf"));
    book->SetDescription(wxS("Line one\nLine two"));
    book->SetLocation(wxS("/data/Books/guide/guide.hhp"));
    book->SetShown(false);
    ASSERT_TRUE(books.SaveBooks());
    // The title's length prefix is 11 for its 10 characters, since é takes two bytes in UTF-8. The
    // line break in the description needs no escaping because strings are read by length.
    const Bytes expected = Header("scriblanebooks-utf8", 1) + StringRecord("book-title", "Caf\xC3\xA9 guide") +
                           StringRecord("book-description", "Line one\nLine two") +
                           StringRecord("book-location", "/data/Books/guide/guide.hhp") +
                           StringRecord("book-document-location", "/docs/guide.pdf") +
                           BoolRecord("book-show-in-bookshelf", false) + EndRecord();
    EXPECT_EQ(ReadFile(qbBooksDB::GetFilePath()), expected);
}

TEST_F(HelpBooksTest, ASavedListReadsBackInOrder)
{
    qbBooksDB books;
    AddBook(books, wxS("First \u0152uvre"), wxS("/a/first.htb"))->SetLocation(wxS("/a/first.htb"));
    qbBook* second = AddBook(books, wxS("Second"), wxS("/b/second.odt"));
    second->SetDescription(wxS("<b>bold</b> & more"));
    second->SetShown(false);
    ASSERT_TRUE(books.SaveBooks());

    qbBooksDB again;
    // This entry must vanish on loading: a count of 2 afterwards, not 3, shows that LoadBooks
    // replaces the list.
    AddBook(again, wxS("stale"), wxS("/x"));
    ASSERT_TRUE(again.LoadBooks());
    ASSERT_EQ(again.GetCount(), 2u);
    EXPECT_EQ(again.GetBook(0)->GetTitle(), wxS("First \u0152uvre"));
    EXPECT_EQ(again.GetBook(0)->GetLocation(), wxS("/a/first.htb"));
    EXPECT_TRUE(again.GetBook(0)->GetShown());
    EXPECT_EQ(again.GetBook(1)->GetDescription(), wxS("<b>bold</b> & more"));
    EXPECT_EQ(again.GetBook(1)->GetDocumentLocation(), wxS("/b/second.odt"));
    EXPECT_FALSE(again.GetBook(1)->GetShown());
    // An index past the end answers null.
    EXPECT_EQ(again.GetBook(2), nullptr);
}

TEST_F(HelpBooksTest, RecordsAreTakenInAnyOrderUnknownOnesSkippedMissingOnesDefault)
{
    // The header has an unknown record before the count. The first book has its records out of
    // order, with an unknown number among them that must be skipped by its type. The second book
    // is nothing but an end record, so it shows the defaults: empty texts, and shown on the shelf.
    WriteFile(qbBooksDB::GetFilePath(),
              Str("scriblanebooks-utf8") + kVersion + StringRecord("other", "x") + LongRecord("book-count", 2) +
                  EndRecord() + BoolRecord("book-show-in-bookshelf", false) + LongRecord("book-colour", 7) +
                  StringRecord("book-document-location", "/d/doc.txt") + StringRecord("book-title", "T") +
                  EndRecord() + EndRecord());
    qbBooksDB books;
    ASSERT_TRUE(books.LoadBooks());
    ASSERT_EQ(books.GetCount(), 2u);
    EXPECT_EQ(books.GetBook(0)->GetTitle(), wxS("T"));
    EXPECT_EQ(books.GetBook(0)->GetDocumentLocation(), wxS("/d/doc.txt"));
    EXPECT_FALSE(books.GetBook(0)->GetShown());
    EXPECT_TRUE(books.GetBook(1)->GetTitle().empty());
    EXPECT_TRUE(books.GetBook(1)->GetLocation().empty());
    EXPECT_TRUE(books.GetBook(1)->GetShown());
}

TEST_F(HelpBooksTest, AnyOtherMagicReadsStringsAsLatin1)
{
    // The magic lacks the "-utf8" ending. The lone byte E9 is é in Latin-1 but is not valid UTF-8,
    // so a wrong choice of decoding would show in the title.
    WriteFile(qbBooksDB::GetFilePath(), Header("scriblanebooks", 1) + StringRecord("book-title", "Caf\xE9") +
                                            StringRecord("book-description", "\xC3\xA9") + EndRecord());
    qbBooksDB books;
    ASSERT_TRUE(books.LoadBooks());
    ASSERT_EQ(books.GetCount(), 1u);
    EXPECT_EQ(books.GetBook(0)->GetTitle(), wxS("Caf\u00e9"));
    // UTF-8 bytes in a legacy file are two Latin-1 characters each.
    EXPECT_EQ(books.GetBook(0)->GetDescription(), wxS("\u00c3\u00a9"));
}

TEST_F(HelpBooksTest, AMissingOrDamagedListIsNotRead)
{
    qbBooksDB books;
    // No list has been saved in this test's folder yet, so there is nothing to open.
    EXPECT_FALSE(books.LoadBooks());
    EXPECT_EQ(books.GetCount(), 0u);

    // Three books are promised, but the data stops after the second one's title, before its end
    // record. Only the first book is complete.
    const Bytes whole = Header("scriblanebooks-utf8", 3) + StringRecord("book-title", "One") + EndRecord() +
                        StringRecord("book-title", "Two");
    // Cut inside the second book, and a count far beyond what the file holds.
    for (const Bytes& bytes : {whole.substr(0, whole.size() - 2), whole, Header("scriblanebooks-utf8", 2000000000u)}) {
        // The same list object is loaded in each round, so the limit of one book also shows that
        // the rounds do not add up.
        WriteFile(qbBooksDB::GetFilePath(), bytes);
        EXPECT_FALSE(books.LoadBooks());
        // The books read whole before the damage are kept.
        EXPECT_LE(books.GetCount(), 1u);
    }
    // Three bytes are too few even for the four-byte length of the magic.
    WriteFile(qbBooksDB::GetFilePath(), Bytes("\x05\x00\x00", 3));
    EXPECT_FALSE(books.LoadBooks());
    EXPECT_EQ(books.GetCount(), 0u);
}

TEST_F(HelpBooksTest, SavingKeepsTheOldListAsBackupAndLeavesNoTemporaryFile)
{
    qbBooksDB books;
    AddBook(books, wxS("Old"), wxS("/o.htb"));
    ASSERT_TRUE(books.SaveBooks());
    // The bytes of the first save, kept to compare with the backup that the second save makes.
    const Bytes old = ReadFile(qbBooksDB::GetFilePath());
    books.GetBook(0)->SetTitle(wxS("New"));
    ASSERT_TRUE(books.SaveBooks());
    // The backup holds the list as it was before the latest save, byte for byte.
    EXPECT_EQ(ReadFile(qbBooksDB::GetFilePath() + wxS(".bak")), old);
    EXPECT_FALSE(wxFileName::FileExists(qbBooksDB::GetFilePath() + wxS(".tmp")));
    qbBooksDB again;
    ASSERT_TRUE(again.LoadBooks());
    EXPECT_EQ(again.GetBook(0)->GetTitle(), wxS("New"));

    // A folder that cannot take the temporary file leaves the list as it was.
    EXPECT_FALSE(books.SaveFile(data.File(wxS("missing/scriblanebooks.db"))));
}

TEST_F(HelpBooksTest, FindingAndRemovingBooks)
{
    qbBooksDB books;
    AddBook(books, wxS("Guide"), wxS("/1.htb"));
    AddBook(books, wxS("guide"), wxS("/2.htb"));
    AddBook(books, wxS("Guide"), wxS("/3.htb"));
    // The search is by exact case, and of two books with the same title the earlier one is found.
    EXPECT_EQ(books.FindBook(wxS("Guide"))->GetDocumentLocation(), wxS("/1.htb"));
    EXPECT_EQ(books.FindBook(wxS("guide"))->GetDocumentLocation(), wxS("/2.htb"));
    EXPECT_EQ(books.FindBook(wxS("GUIDE")), nullptr);
    books.Remove(0);
    // An index past the end is ignored: the count drops from 3 to 2 through the first call alone.
    books.Remove(7);
    ASSERT_EQ(books.GetCount(), 2u);
    // With the first "Guide" removed, the later one of that title is found.
    EXPECT_EQ(books.FindBook(wxS("Guide"))->GetDocumentLocation(), wxS("/3.htb"));
}

TEST_F(HelpBooksTest, AHelpBookOfAnyCaseIsItsOwnLocationAndNothingIsWritten)
{
    qbBook book;
    book.SetDocumentLocation(wxS("/manuals/Guide.HTB"));
    ASSERT_TRUE(book.GenerateHelpProject());
    // The extension is matched without regard to case, while the path itself is kept as it was
    // given.
    EXPECT_EQ(book.GetLocation(), wxS("/manuals/Guide.HTB"));
    EXPECT_FALSE(wxDirExists(data.File(wxS("Books"))));
    // Removing it touches nothing either.
    EXPECT_TRUE(book.RemoveGeneratedFiles());
}

TEST_F(HelpBooksTest, AnyOtherDocumentGetsAProjectContentsPageAndIcon)
{
    qbBook book;
    book.SetTitle(wxS("Style Guide"));
    book.SetDocumentLocation(wxS("/docs/Guide.pdf"));
    ASSERT_TRUE(book.GenerateHelpProject());
    // The document's name without its extension names both the folder and the files in it, so
    // Guide.pdf leads to Books/Guide/Guide.hhp.
    const wxString base = data.File(wxS("Books/Guide/Guide"));
    EXPECT_EQ(book.GetLocation(), base + wxS(".hhp"));
    // The project names its contents file and page without a folder, as they lie beside it.
    EXPECT_EQ(ReadText(base + wxS(".hhp")), wxS("[OPTIONS]\nCompatibility=1.1\nFull-text search=Yes\n"
                                               "Contents file=Guide.hhc\nDefault topic=Guide.htm\n"
                                               "Charset=UTF-8\nTitle=Style Guide\n\n[FILES]\nGuide.htm\n"));
    EXPECT_EQ(ReadText(base + wxS(".hhc")),
              wxS("<meta name=\"GENERATOR\" content=\"Scriblane\">\n<!-- Sitemap 1.0 -->\n</HEAD><BODY>\n"
                  "<OBJECT type=\"text/site properties\">\n <param name=\"ImageType\" value=\"Folder\">\n"
                  "</OBJECT>\n<UL>\n    <LI><OBJECT type=\"text/sitemap\">\n"
                  "        <param name=\"Name\" value=\"Contents\">\n"
                  "        <param name=\"Local\" value=\"Guide.htm\">\n        </OBJECT>\n</UL>\n"
                  "</BODY></HTML>\n"));
    EXPECT_TRUE(wxFileName::FileExists(base + wxS(".png")));
    // The page made again with the same character set and base path must equal the stored one. The
    // base is the full path without an extension.
    EXPECT_EQ(ReadText(base + wxS(".htm")), book.MakeLauncherPage(wxS("UTF-8"), base));
    EXPECT_TRUE(ReadText(base + wxS(".htm")).Contains(wxS("<img border=0 src=\"file:")));
    EXPECT_TRUE(reports.empty());
}

TEST_F(HelpBooksTest, DocumentsOfTheSameNameGetNumberedFolders)
{
    const wxString names[] = {wxS("Guide"), wxS("Guide1"), wxS("Guide2")};
    for (const wxString& name : names) {
        qbBook book;
        // Each round uses a new book but the same data folder, so the folders of earlier rounds
        // are still there and the name has to move on.
        book.SetDocumentLocation(wxS("/elsewhere/Guide.txt"));
        ASSERT_TRUE(book.GenerateHelpProject());
        // The number goes on the folder alone; the files inside are still called Guide.
        EXPECT_EQ(book.GetLocation(), data.File(wxS("Books/") + name + wxS("/Guide.hhp")));
        // No icon for a type the system does not know, and the page has no picture.
        EXPECT_FALSE(wxFileName::FileExists(data.File(wxS("Books/") + name + wxS("/Guide.png"))));
        EXPECT_FALSE(ReadText(data.File(wxS("Books/") + name + wxS("/Guide.htm"))).Contains(wxS("<img")));
    }
}

TEST_F(HelpBooksTest, TheLauncherPageKeepsParagraphsAndShowsMarkupAsText)
{
    qbBook book;
    book.SetTitle(wxS("A & B"));
    book.SetDocumentLocation(wxS("/docs/a.txt"));
    book.SetDescription(wxS("First <one>\n\nSecond\nline"));
    // The blank line becomes a paragraph and the single line break becomes <BR>, while the angle
    // brackets and the ampersand are written as entities. There is no picture for this base path,
    // so the first table cell is empty.
    EXPECT_EQ(book.MakeLauncherPage(wxS("UTF-8"), data.File(wxS("none"))),
              wxS("<HTML><BODY>\n"
                  "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
                  "<TITLE>A &amp; B</TITLE></HEAD>\n"
                  "<BODY LEFTMARGIN=10 RIGHTMARGIN=10>\n"
                  "<H3>A &amp; B</H3>\n"
                  "<table><tr><td valign=center></td><td>"
                  "<a href=\"launch:///docs/a.txt\">/docs/a.txt</a>\n"
                  "</td></tr></table><p>First &lt;one&gt;<P>Second<BR>\nline</BODY></HTML>\n"));
    // Windows paragraph breaks too; no heading without a title.
    book.SetTitle(wxString());
    // The same break with Windows line ends must give one <P>, with no carriage return left around
    // it.
    book.SetDescription(wxS("a\r\n\r\nb"));
    const wxString page = book.MakeLauncherPage(wxS("UTF-8"), data.File(wxS("none")));
    EXPECT_FALSE(page.Contains(wxS("<H3>")));
    EXPECT_TRUE(page.Contains(wxS("<p>a<P>b</BODY>")));
}

TEST_F(HelpBooksTest, AQuoteInTheDocumentPathCannotEndTheLinkEarly)
{
    qbBook book;
    book.SetDocumentLocation(wxS("/docs/a\"><script>.txt"));
    const wxString page = book.MakeLauncherPage(wxS("UTF-8"), data.File(wxS("none")));
    // The quote has to become an entity, because a plain one would close the href attribute. The
    // angle brackets are replaced as well.
    EXPECT_TRUE(page.Contains(wxS("href=\"launch:///docs/a&quot;&gt;&lt;script&gt;.txt\"")));
    EXPECT_FALSE(page.Contains(wxS("<script>")));
}

TEST_F(HelpBooksTest, ALineBreakInTheTitleCannotAddAProjectOption)
{
    qbBook book;
    book.SetTitle(wxS("Title\nDefault topic=evil.htm"));
    book.SetDocumentLocation(wxS("/docs/t.txt"));
    ASSERT_TRUE(book.GenerateHelpProject());
    // The project file holds one option to a line, so the break in the title becomes a space and
    // the rest stays part of the title's value.
    EXPECT_TRUE(ReadText(book.GetLocation()).Contains(wxS("\nTitle=Title Default topic=evil.htm\n")));
}

TEST_F(HelpBooksTest, RemovingAGeneratedBookRemovesItsFolderWithTheIcon)
{
    qbBook book;
    book.SetDocumentLocation(wxS("/docs/Guide.pdf"));
    ASSERT_TRUE(book.GenerateHelpProject());
    const wxString folder = data.File(wxS("Books/Guide"));
    // Makes sure that the icon exists first; otherwise its removal would not be tested.
    ASSERT_TRUE(wxFileName::FileExists(folder + wxS("/Guide.png")));
    EXPECT_TRUE(book.RemoveGeneratedFiles());
    EXPECT_FALSE(wxDirExists(folder));
    // Only the book's own folder goes; the Books folder above it stays.
    EXPECT_TRUE(wxDirExists(data.File(wxS("Books"))));
}

TEST_F(HelpBooksTest, AFolderWithTheUsersOwnFilesIsKept)
{
    qbBook book;
    book.SetDocumentLocation(wxS("/docs/Guide.txt"));
    ASSERT_TRUE(book.GenerateHelpProject());
    const wxString folder = data.File(wxS("Books/Guide"));
    WriteFile(folder + wxS("/notes.txt"), "mine");
    // The generated files are deleted one by one in effect: the project goes, while the user's
    // note and the folder holding it stay.
    book.RemoveGeneratedFiles();
    EXPECT_TRUE(wxFileName::FileExists(folder + wxS("/notes.txt")));
    EXPECT_FALSE(wxFileName::FileExists(folder + wxS("/Guide.hhp")));
}

TEST_F(HelpBooksTest, AFileThatCannotBeOpenedIsReportedByName)
{
    // The books folder is a file: no book folder can be made under it.
    WriteFile(data.File(wxS("Books")), "not a folder");
    const wxString home = wxGetHomeDir();
    // HOME points at the plain file too while the project is generated, so no folder can be made
    // under the home path either.
    wxSetEnv(wxS("HOME"), data.File(wxS("Books")));
    qbBook book;
    book.SetDocumentLocation(wxS("/docs/Guide.txt"));
    const bool generated = book.GenerateHelpProject();
    // Put back before the checks, because a failing ASSERT leaves the test at once and would carry
    // the changed HOME into later tests.
    wxSetEnv(wxS("HOME"), home);
    EXPECT_FALSE(generated);
    ASSERT_EQ(reports.size(), 1u);
    // The contents file is the one named, and the single report shows that the other files do not
    // each bring a report of their own.
    EXPECT_EQ(reports[0], wxS("Book Creation Problem: Sorry, could not open ") + data.File(wxS("Books/Guide/Guide.hhc")));
}

TEST_F(HelpBooksTest, OnlyGeneratedFilesInTheBooksFolderAreEverRemoved)
{
    // The user's own files beside a help book, and a list file naming a project elsewhere.
    TempDir mine;
    // One file for each extension that generation uses, and a help book, all with the same base
    // name. The folder lies outside the test's data folder.
    for (const wxChar* name : {wxS("Guide.htb"), wxS("Guide.hhp"), wxS("Guide.hhc"), wxS("Guide.htm"), wxS("Guide.png")})
        WriteFile(mine.File(name), "mine");
    // The second row looks most like a generated project, with the right extension and the
    // document's own name, so only its folder tells it apart.
    struct
    {
        wxString location;
        wxString document;
    } rows[] = {
        // A help book edited into another document: the old location is the user's help book.
        {mine.File(wxS("Guide.htb")), wxS("/docs/Other.pdf")},
        {mine.File(wxS("Guide.hhp")), wxS("/docs/Guide.pdf")},
        {mine.File(wxS("Guide.htm")), wxS("/docs/Guide.pdf")},
    };
    for (const auto& row : rows) {
        qbBook book;
        book.SetLocation(row.location);
        book.SetDocumentLocation(row.document);
        EXPECT_FALSE(book.IsGeneratedProject()) << row.location;
        // Having nothing to remove counts as success.
        EXPECT_TRUE(book.RemoveGeneratedFiles());
    }
    // Checked after all the rows, so a file deleted by any of them is noticed.
    for (const wxChar* name : {wxS("Guide.htb"), wxS("Guide.hhp"), wxS("Guide.hhc"), wxS("Guide.htm"), wxS("Guide.png")})
        EXPECT_TRUE(wxFileName::FileExists(mine.File(name))) << name;
}

} // namespace
