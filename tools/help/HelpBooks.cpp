/*
 * Keeps the writer's own help books, generates a small help project for a book that is an ordinary
 * document, and stores the list in a file. A qbBook has two paths: the document the writer chose
 * and the location the help system opens, which GenerateHelpProject derives from the first.
 * qbBooksDB owns the books; LoadBooks goes through LoadFile to Read, and SaveBooks through
 * SaveFile to Write, so Read and Write must agree on the record format. qbHelpBooksHost is the
 * shared set of callbacks that supplies the data folder, the help controller, messages and icons,
 * with a fallback where one is not set.
 */
#include "tools/help/HelpBooks.h"

#include "foundation/RecordEncoding.h"
#include "foundation/TextConversions.h"
#include "foundation/wxVariantStream.h"
#include "framework/FrameworkFiles.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/artprov.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/html/helpctrl.h>
#include <wx/icon.h>
#include <wx/mimetype.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/stream.h>
#include <wx/wfstream.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbBook, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(qbBooksDB, wxObject);

namespace {

const wxString kListFileName = wxS("scriblanebooks.db");
// Written as the first string of the list file. Read compares it to decide whether the texts are
// UTF-8; a different string does not make the file unreadable.
const wxString kMagic = wxS("scriblanebooks-utf8");
const double kFormatVersion = 3.13;

// The icon the system shows for files of this extension. An empty or unknown extension gives an
// invalid image, which callers must test for; a known type without a usable icon gives the generic
// file picture.
wxImage SystemDocumentIcon(const wxString& extension)
{
    if (extension.empty() || !wxTheMimeTypesManager)
        return wxImage();
    // The file type object belongs to the caller, hence the unique_ptr.
    std::unique_ptr<wxFileType> type(wxTheMimeTypesManager->GetFileTypeFromExtension(extension));
    if (!type)
        return wxImage();
    wxIconLocation location;
    if (type->GetIcon(&location) && location.IsOk()) {
        wxIcon icon(location);
        if (icon.IsOk()) {
            wxBitmap bitmap(icon);
            if (bitmap.IsOk())
                return bitmap.ConvertToImage();
        }
    }
    return wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_CMN_DIALOG, wxSize(32, 32)).ConvertToImage();
}

// The generated files are written in one go; the page needs the icon file written before it.
bool WriteTextFile(const wxString& path, const wxString& text)
{
    wxFile file;
    if (!file.Create(path, true))
        return false;
    const wxScopedCharBuffer bytes = text.utf8_str();
    // The count is compared in UTF-8 bytes, not characters: an e with an acute accent is one
    // character but two bytes. A failing Close counts as a failed write too.
    return file.Write(bytes.data(), bytes.length()) == bytes.length() && file.Close();
}

// Reports and returns false, so that a caller can leave with a single return statement.
bool FailToOpen(const wxString& path)
{
    qbHelpBooksHost::Report(wxString::Format(_("Sorry, could not open %s"), path), _("Book Creation Problem"));
    return false;
}

// A path goes into an attribute and a link text: quotes and tags in it stay characters.
wxString EscapeAttribute(const wxString& text)
{
    wxString escaped = text;
    EscapeXml(escaped);
    // The quotes are replaced after EscapeXml, so that the entities put in here do not pass
    // through it themselves.
    escaped.Replace(wxS("\""), wxS("&quot;"));
    return escaped;
}

// A line break in a title would start another option of the project.
wxString OneLine(const wxString& text)
{
    wxString line = text;
    // Each character is replaced on its own, so a CR LF pair becomes two spaces.
    line.Replace(wxS("\r"), wxS(" "));
    line.Replace(wxS("\n"), wxS(" "));
    return line;
}

wxString Lines(std::initializer_list<wxString> lines)
{
    wxString text;
    for (const wxString& line : lines)
        text << line << wxS("\n");
    return text;
}

} // namespace

// The one host shared by the program, constructed on first use. Its callbacks are empty until
// somebody assigns them.
qbHelpBooksHost& qbHelpBooksHost::Get()
{
    static qbHelpBooksHost host;
    return host;
}

// Without a callback the folder is an empty string, and the paths built on it are then relative.
wxString qbHelpBooksHost::UserDataFolder()
{
    return Get().userDataFolder ? Get().userDataFolder() : wxString();
}

wxHtmlHelpController* qbHelpBooksHost::HelpController()
{
    return Get().helpController ? Get().helpController() : nullptr;
}

void qbHelpBooksHost::Report(const wxString& message, const wxString& caption)
{
    if (Get().report)
        Get().report(message, caption);
    else
        wxMessageBoxEx(message, caption, wxOK | wxICON_EXCLAMATION, nullptr);
}

wxImage qbHelpBooksHost::DocumentIcon(const wxString& extension)
{
    return Get().documentIcon ? Get().documentIcon(extension) : SystemDocumentIcon(extension);
}

// Sets m_location to what the help system shall open. An HTB file is used as it is; any other
// document gets a folder with a project, a contents file, a launcher page and, if possible, an
// icon. For Guide.pdf, with a folder Guide already there, the result is Guide1 with Guide.hhp,
// Guide.hhc, Guide.htm and Guide.png. Returns false after reporting the first text file that
// cannot be written.
bool qbBook::GenerateHelpProject()
{
    const wxFileName document(m_documentLocation);
    if (document.GetExt().IsSameAs(wxS("htb"), false)) {
        m_location = m_documentLocation;
        return true;
    }

    // The home directory is the fallback when the books folder cannot be made, which is why
    // IsGeneratedProject accepts both as parents.
    wxString booksFolder = qbBooksFolder();
    if (!wxDirExists(booksFolder) && !wxFileName::Mkdir(booksFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        booksFolder = wxGetHomeDir();

    const wxString stem = document.GetName();
    wxString folderName = stem;
    // Tries Guide, Guide1, Guide2 and so on until a name is free, so the files of another book
    // with the same document name are not overwritten.
    for (int number = 1; wxDirExists(wxFileName(booksFolder, folderName).GetFullPath()); ++number)
        folderName = wxString::Format(wxS("%s%d"), stem, number);
    const wxString bookFolder = wxFileName(booksFolder, folderName).GetFullPath();
    // A folder that cannot be made shows as the contents file that cannot be opened.
    wxFileName::Mkdir(bookFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);

    // The common path of the generated files without an extension. The files keep the plain
    // document name even in a numbered folder, and GetGeneratedBase recovers this same path from
    // m_location.
    const wxString base = wxFileName(bookFolder, stem).GetFullPath();
    const wxString pageName = stem + wxS(".htm");
    // Set before anything is written, so it names the project even if a write fails afterwards; a
    // caller has to check that the file exists.
    m_location = base + wxS(".hhp");

    // A table of contents with a single entry that opens the launcher page. The page is named
    // without a folder because the files lie side by side.
    const wxString contents =
        Lines({wxS("<meta name=\"GENERATOR\" content=\"Scriblane\">"), wxS("<!-- Sitemap 1.0 -->"),
               wxS("</HEAD><BODY>"), wxS("<OBJECT type=\"text/site properties\">"),
               wxS(" <param name=\"ImageType\" value=\"Folder\">"), wxS("</OBJECT>"), wxS("<UL>"),
               wxS("    <LI><OBJECT type=\"text/sitemap\">"), wxS("        <param name=\"Name\" value=\"Contents\">"),
               wxS("        <param name=\"Local\" value=\"") + pageName + wxS("\">"), wxS("        </OBJECT>"),
               wxS("</UL>"), wxS("</BODY></HTML>")});
    if (!WriteTextFile(base + wxS(".hhc"), contents))
        return FailToOpen(base + wxS(".hhc"));

    const wxString project = Lines({wxS("[OPTIONS]"), wxS("Compatibility=1.1"), wxS("Full-text search=Yes"),
                                    wxS("Contents file=") + stem + wxS(".hhc"), wxS("Default topic=") + pageName,
                                    wxS("Charset=UTF-8"), wxS("Title=") + OneLine(m_title), wxString(), wxS("[FILES]"),
                                    pageName});
    if (!WriteTextFile(m_location, project))
        return FailToOpen(m_location);

    // The icon is optional: without an extension, a usable image or a successful save, the
    // launcher page simply has no picture.
    if (document.HasExt()) {
        const wxImage icon = qbHelpBooksHost::DocumentIcon(document.GetExt());
        if (icon.IsOk())
            icon.SaveFile(base + wxS(".png"), wxBITMAP_TYPE_PNG);
    }

    if (!WriteTextFile(base + wxS(".htm"), MakeLauncherPage(wxS("UTF-8"), base)))
        return FailToOpen(base + wxS(".htm"));
    return true;
}

// Builds the page that stands for the document in the help: title, icon and path as links with the
// launch scheme, then the description. The image base is a path without extension, to which the
// icon's is added.
wxString qbBook::MakeLauncherPage(const wxString& charset, const wxString& imageBase) const
{
    wxString description = m_description;
    // Escaping comes before the line breaks are turned into tags, or the inserted tags would be
    // escaped as well. The double breaks go first: a blank line becomes one paragraph tag, where
    // replacing single breaks first would leave two break tags.
    EscapeXml(description);
    description.Replace(wxS("\r\n\r\n"), wxS("<P>"));
    description.Replace(wxS("\n\n"), wxS("<P>"));
    description.Replace(wxS("\n"), wxS("<BR>\n"));
    wxString heading = m_title;
    EscapeXml(heading);

    wxString page;
    page << wxS("<HTML><BODY>\n");
    page << wxS("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") << charset << wxS("\">\n");
    page << wxS("<TITLE>") << heading << wxS("</TITLE></HEAD>\n");
    page << wxS("<BODY LEFTMARGIN=10 RIGHTMARGIN=10>\n");
    if (!heading.empty())
        page << wxS("<H3>") << heading << wxS("</H3>\n");
    page << wxS("<table><tr><td valign=center>");
    const wxString target = EscapeAttribute(m_documentLocation);
    const wxString image = imageBase + wxS(".png");
    // Tests the disk instead of taking a flag, so the page matches whatever icon was really saved.
    if (wxFileName::FileExists(image)) {
        page << wxS("<a href=\"launch://") << target << wxS("\">") << wxS("<img border=0 src=\"")
             << EscapeAttribute(wxFileSystem::FileNameToURL(wxFileName(image))) << wxS("\">") << wxS("</a>");
    }
    page << wxS("</td><td>");
    page << wxS("<a href=\"launch://") << target << wxS("\">") << target << wxS("</a>\n");
    page << wxS("</td></tr></table><p>");
    page << description;
    page << wxS("</BODY></HTML>\n");
    return page;
}

wxString qbBooksFolder()
{
    return wxFileName(qbHelpBooksHost::UserDataFolder(), wxS("Books")).GetFullPath();
}

// Decides whether RemoveGeneratedFiles may delete anything, so loosening a condition here widens
// what gets deleted. The location must differ from the document, end in hhp and lie in a folder
// directly below the books folder or the home directory.
bool qbBook::IsGeneratedProject() const
{
    if (m_location.empty() || m_location == m_documentLocation)
        return false;
    const wxFileName location(m_location);
    if (!location.GetExt().IsSameAs(wxS("hhp"), false))
        return false;
    // Only a book folder of our own: the list file may name any path.
    wxFileName parent = wxFileName::DirName(location.GetPath());
    if (parent.GetDirCount() == 0)
        return false;
    // Goes up from the book's folder to the one holding it: for Books/Guide1/Guide.hhp the folder
    // is Books/Guide1 and the parent compared is Books.
    parent.RemoveLastDir();
    const auto same = [&parent](const wxString& other) { return parent.SameAs(wxFileName::DirName(other)); };
    return same(qbBooksFolder()) || same(wxGetHomeDir());
}

// The location without its extension: Books/Guide1/Guide.hhp gives Books/Guide1/Guide, to which
// the extensions of the generated files are added.
wxString qbBook::GetGeneratedBase() const
{
    const wxFileName location(m_location);
    return wxFileName(location.GetPath(), location.GetName()).GetFullPath();
}

// Deletes the four files GenerateHelpProject can write, then the folder if nothing else is left in
// it. It works from m_location, so it must run before that is replaced. A book without a generated
// project is left alone and also counts as success.
bool qbBook::RemoveGeneratedFiles()
{
    if (!IsGeneratedProject())
        return true;
    const wxString base = GetGeneratedBase();
    for (const wxChar* extension : {wxS(".hhp"), wxS(".hhc"), wxS(".htm"), wxS(".png")}) {
        if (wxFileName::FileExists(base + extension))
            wxRemoveFile(base + extension);
    }
    const wxString folder = wxFileName(m_location).GetPath();
    if (wxDirExists(folder)) {
        wxDir dir(folder);
        const bool empty = dir.IsOpened() && !dir.HasFiles() && !dir.HasSubDirs();
        // The directory is closed before it is removed, since an open handle can block the removal
        // on Windows.
        dir.Close();
        if (empty)
            wxRmdir(folder);
    }
    return true;
}

// Makes the book available in the running help without a restart. False means that there is no
// controller, the file is missing or the controller refused it. The search callback gets HTB books
// alone, and its absence does not count as a failure.
bool qbBook::AddToHelp()
{
    wxHtmlHelpController* controller = qbHelpBooksHost::HelpController();
    if (!controller || m_location.empty() || !wxFileName::FileExists(m_location))
        return false;
    if (!controller->AddBook(wxFileName(m_location), false))
        return false;
    if (IsSearchable() && qbHelpBooksHost::Get().searchBook)
        qbHelpBooksHost::Get().searchBook(*this);
    return true;
}

bool qbBook::IsSearchable() const
{
    return wxFileName(m_location).GetExt().IsSameAs(wxS("htb"), false) && wxFileName::FileExists(m_location);
}

wxString qbBooksDB::GetFilePath()
{
    return wxFileName(qbHelpBooksHost::UserDataFolder(), kListFileName).GetFullPath();
}

// A missing list file returns false before LoadFile is called, so the books already in memory
// stay; LoadFile clears them first.
bool qbBooksDB::LoadBooks()
{
    const wxString path = GetFilePath();
    if (!wxFileName::FileExists(path))
        return false;
    return LoadFile(path);
}

bool qbBooksDB::LoadFile(const wxString& path)
{
    m_books.clear();
    if (!wxFileName::FileExists(path))
        return false;
    wxFileInputStream file(path);
    if (!file.IsOk())
        return false;
    wxBufferedInputStream buffered(file);
    wxDataInputStream stream(buffered, wxConvUTF8);
    return Read(stream);
}

// Reads the magic string, the version, a group of header records and then one group of records per
// book. ReadCompactRecordChecked returns false at the end of a group as well as on bad data; the
// valid flag tells the two apart. On bad data the books completed so far remain in the list.
bool qbBooksDB::Read(wxDataInputStream& stream)
{
    wxString magic;
    double version = 0;
    if (!ReadRecordString(stream, magic, wxConvUTF8) || !ReadRecordDouble(stream, version))
        return false;
    const bool utf8 = magic == kMagic;

    // Stays 0 if the header has no count record, which gives an empty list and still counts as
    // success.
    long count = 0;
    bool valid = true;
    wxVariant record;
    while (ReadCompactRecordChecked(record, stream, utf8, valid)) {
        // The type is tested before the value is fetched, because the name alone does not say what
        // the variant holds.
        if (record.GetName() == wxS("book-count") && record.GetType() == wxS("long"))
            count = record.GetLong();
    }
    if (!valid)
        return false;

    // The count comes from the file: the loop ends at the first book that is not there.
    for (long index = 0; index < count; ++index) {
        auto book = std::make_unique<qbBook>();
        while (ReadCompactRecordChecked(record, stream, utf8, valid)) {
            const wxString name = record.GetName();
            if (name == wxS("book-show-in-bookshelf")) {
                if (record.GetType() == wxS("bool"))
                    book->SetShown(record.GetBool());
                continue;
            }
            // The remaining fields are all strings. A record of another type or with an unknown
            // name is skipped, and the book keeps its default for that field.
            if (record.GetType() != wxS("string"))
                continue;
            if (name == wxS("book-title"))
                book->SetTitle(record.GetString());
            else if (name == wxS("book-description"))
                book->SetDescription(record.GetString());
            else if (name == wxS("book-location"))
                book->SetLocation(record.GetString());
            else if (name == wxS("book-document-location"))
                book->SetDocumentLocation(record.GetString());
        }
        if (!valid)
            return false;
        // A book enters the list once its whole group has been read, so a half-read one is
        // discarded by its unique_ptr.
        m_books.push_back(std::move(book));
    }
    return true;
}

// The counterpart of Read: names, types and order of the groups have to match it. The end record
// after the header and after each book is what stops the loops there.
bool qbBooksDB::Write(wxDataOutputStream& stream) const
{
    if (!WriteRecordString(stream, kMagic, wxConvUTF8))
        return false;
    WriteRecordDouble(stream, kFormatVersion);
    if (!WriteCompactLong(static_cast<long>(m_books.size()), wxS("book-count"), stream) ||
        !WriteCompactVariantRecordEnd(stream))
        return false;
    for (const auto& book : m_books) {
        if (!WriteCompactString(book->GetTitle(), wxS("book-title"), stream) ||
            !WriteCompactString(book->GetDescription(), wxS("book-description"), stream) ||
            !WriteCompactString(book->GetLocation(), wxS("book-location"), stream) ||
            !WriteCompactString(book->GetDocumentLocation(), wxS("book-document-location"), stream) ||
            !WriteCompactBool(book->GetShown(), wxS("book-show-in-bookshelf"), stream) ||
            !WriteCompactVariantRecordEnd(stream))
            return false;
    }
    // Also catches a failure of the version number, whose write is not checked on its own.
    return stream.IsOk();
}

bool qbBooksDB::SaveBooks()
{
    return SaveFile(GetFilePath());
}

// Writes the whole list to a temporary file first, so a failure while writing leaves the current
// list as it was. The earlier list is then kept as the backup, and the temporary file takes its
// place.
bool qbBooksDB::SaveFile(const wxString& path)
{
    const wxString temporary = path + wxS(".tmp");
    const wxString backup = path + wxS(".bak");
    if (wxFileName::FileExists(temporary))
        wxRemoveFile(temporary);
    {
        // The block closes the file before it is renamed, and the inner one ends the buffered
        // stream before the file under it is closed.
        wxFileOutputStream file(temporary);
        if (!file.IsOk())
            return false;
        bool written = false;
        {
            wxBufferedOutputStream buffered(file);
            wxDataOutputStream stream(buffered, wxConvUTF8);
            // Closing the buffer pushes its remaining bytes into the file, so its result decides
            // about success as much as Write does.
            written = Write(stream) && buffered.Close();
        }
        if (!written || !file.Close()) {
            wxRemoveFile(temporary);
            return false;
        }
    }
    if (wxFileName::FileExists(backup))
        wxRemoveFile(backup);
    // Where renaming fails, copying and then deleting the source is tried instead; the source is
    // deleted only after a successful copy.
    if (wxFileName::FileExists(path) && !wxRenameFile(path, backup, true)) {
        if (wxCopyFile(path, backup, true))
            wxRemoveFile(path);
    }
    if (!wxRenameFile(temporary, path, true)) {
        if (wxCopyFile(temporary, path, true))
            wxRemoveFile(temporary);
    }
    return true;
}

// The comparison is exact, including upper and lower case, so Guide and guide are different
// titles. The database keeps ownership: the pointer is valid until the book is removed or the list
// is loaded again.
qbBook* qbBooksDB::FindBook(const wxString& title) const
{
    for (const auto& book : m_books) {
        if (book->GetTitle() == title)
            return book.get();
    }
    return nullptr;
}

// Destroys the book at the index and moves the later ones down by one, so rows shown for them must
// be rebuilt. An index past the end is ignored. Files on disk are not touched.
void qbBooksDB::Remove(size_t index)
{
    if (index < m_books.size())
        m_books.erase(m_books.begin() + static_cast<std::ptrdiff_t>(index));
}

// Registers the saved books with a controller: those marked as shown whose location ends in htb or
// hhp, in any case of letters. Hidden books stay in the list alone. The result is true even if the
// controller refuses a book, and the search callback is not called here, unlike in AddToHelp.
bool qbBooksDB::AddBooksToHelp(wxHtmlHelpController& controller) const
{
    for (const auto& book : m_books) {
        const wxString extension = wxFileName(book->GetLocation()).GetExt();
        if (book->GetShown() && (extension.IsSameAs(wxS("htb"), false) || extension.IsSameAs(wxS("hhp"), false)))
            controller.AddBook(wxFileName(book->GetLocation()), false);
    }
    return true;
}
