#pragma once

// The writer's own manuals on the help bookshelf: a help book they have, or any other document,
// which then gets a small generated help book whose one page opens it. The list is kept in the
// user data folder and registered with the bookshelf's help controller at start-up.

#include <wx/datstrm.h>
#include <wx/image.h>
#include <wx/object.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <vector>

class wxHtmlHelpController;
class wxWindow;
class qbBooksDB;
class qbBook;

// What the books need from the application, installed at start-up; tests install their own.
struct qbHelpBooksHost
{
    // The user data folder, where the list and the generated books live.
    std::function<wxString()> userDataFolder;
    // The bookshelf's controller; null while there is none.
    std::function<wxHtmlHelpController*()> helpController;
    // A failure the user must hear about (message, caption); a message box by default.
    std::function<void(const wxString& message, const wxString& caption)> report;
    // The picture shown beside the launch link of a generated book: the system's icon of the file
    // type, or the standard file picture for a known type without an icon; invalid for a document
    // without an extension or of an unknown type.
    std::function<wxImage(const wxString& extension)> documentIcon;
    // The application's list; null before start-up made it.
    qbBooksDB* books = nullptr;
    // Every manual's word index rebuilt (the settings page's Index button).
    std::function<void()> rebuildIndexes;
    // A help book added to the manuals the help palette searches.
    std::function<void(const qbBook& book)> searchBook;

    static qbHelpBooksHost& Get();
    // The folder and the controller as the host says; empty and null without a host function.
    static wxString UserDataFolder();
    static wxHtmlHelpController* HelpController();
    static void Report(const wxString& message, const wxString& caption);
    static wxImage DocumentIcon(const wxString& extension);
};

class qbBook : public wxObject
{
public:
    qbBook() = default;

    const wxString& GetTitle() const { return m_title; }
    void SetTitle(const wxString& title) { m_title = title; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& description) { m_description = description; }
    const wxString& GetDocumentLocation() const { return m_documentLocation; }
    void SetDocumentLocation(const wxString& location) { m_documentLocation = location; }
    // The book registered with help: the document itself for a help book, else the generated
    // project wrapping it; empty until GenerateHelpProject.
    const wxString& GetLocation() const { return m_location; }
    void SetLocation(const wxString& location) { m_location = location; }
    bool GetShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }

    // A help book (".htb", any case) is its own location and nothing is written; any other
    // document gets a folder of its own under "Books" in the user data folder (the home folder when
    // that cannot be made) holding a project, contents, page and icon. False, after telling the
    // user, when one of the text files cannot be opened.
    bool GenerateHelpProject();
    // The wrapper page: the title, the launch link (with the icon when "<imageBase>.png" exists) and
    // the description with its line breaks kept.
    wxString MakeLauncherPage(const wxString& charset, const wxString& imageBase) const;
    // The generated project's files and, when then empty, its folder. A help book is left alone.
    bool RemoveGeneratedFiles();
    // Registers the location with the bookshelf's controller, whatever the shown flag says; a help
    // book is also searched by the help palette from then on.
    bool AddToHelp();
    // A help book (".htb", any case) the help palette can search by its words.
    bool IsSearchable() const;

    // A project generated here: an ".hhp" location in a book folder under "Books" (or the home
    // folder), never the user's own files.
    bool IsGeneratedProject() const;
    // The generated files' common path without extension (folder and stem), from the location.
    wxString GetGeneratedBase() const;

private:
    wxString m_title;
    wxString m_description;
    wxString m_documentLocation;
    wxString m_location;
    bool m_shown = true;

    wxDECLARE_DYNAMIC_CLASS(qbBook);
};

// "Books" in the user data folder, where the generated books go.
wxString qbBooksFolder();

class qbBooksDB : public wxObject
{
public:
    qbBooksDB() = default;
    ~qbBooksDB() override = default;

    // "scriblanebooks.db" in the user data folder.
    static wxString GetFilePath();
    // The list file when it exists; false when it does not or cannot be read.
    bool LoadBooks();
    // Empties the list, then reads the file. A damaged or short file keeps the books read whole
    // before the damage and answers false.
    bool LoadFile(const wxString& path);
    bool SaveBooks();
    // Through a temporary file; the old list is kept as ".bak". False, the old file untouched, when
    // the temporary file cannot be written.
    bool SaveFile(const wxString& path);
    bool Write(wxDataOutputStream& stream) const;
    // The stored form, from its magic word on.
    bool Read(wxDataInputStream& stream);

    size_t GetCount() const { return m_books.size(); }
    qbBook* GetBook(size_t index) const { return index < m_books.size() ? m_books[index].get() : nullptr; }
    // The first book with exactly this title.
    qbBook* FindBook(const wxString& title) const;
    // The list takes the book.
    void Append(qbBook* book) { m_books.emplace_back(book); }
    // The book is deleted.
    void Remove(size_t index);
    void Clear() { m_books.clear(); }

    // Registers every shown ".htb" or ".hhp" book, in list order. True.
    bool AddBooksToHelp(wxHtmlHelpController& controller) const;

private:
    std::vector<std::unique_ptr<qbBook>> m_books;

    wxDECLARE_DYNAMIC_CLASS(qbBooksDB);
    wxDECLARE_NO_COPY_CLASS(qbBooksDB);
};
