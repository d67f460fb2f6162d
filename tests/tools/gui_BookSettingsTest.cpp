// The preferences' Help page and the Book Properties dialog: the writer's own manuals are added,
// edited and deleted there, each change saved at once, and shown books reach the bookshelf.
#include "tools/help/BookSettings.h"
#include "tools/help/HelpBooks.h"

#include "support/GuiTestSupport.h"
#include "support/MessageBoxSteps.h"
#include "support/ModalDriver.h"
#include "support/TestSupport.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/html/htmlwin.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>

using quobe::test::AnswerMessage;
using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using quobe::test::TempDir;

namespace {

// Takes the place of the program's own dialog customization during a test. A help request only
// leaves its id in shown, where -1 means that no help was asked for yet.
class RecordingCustomization : public wxUICustomization
{
public:
    bool ShowHelp(int helpId, wxWindow*) override
    {
        shown = helpId;
        return true;
    }
    bool ShowToolTips() override { return true; }
    int shown = -1;
};

// One set of entries for the four controls that FillAndConfirm sets. The strings are read as
// UTF-8.
struct BookFields
{
    const char* title;
    const char* location;
    const char* description;
    bool shown;
};

// Fills the properties dialog when it shows and presses OK.
ModalDriver::Step FillAndConfirm(const BookFields& fields)
{
    return [fields] {
        auto* dialog = FindModalDialog<qbBookPropertiesDialog>();
        // With no properties dialog up there is nothing to fill, so the step reports false and
        // touches nothing.
        if (!dialog)
            return false;
        dialog->GetTitleField()->SetValue(wxString::FromUTF8(fields.title));
        dialog->GetLocationField()->SetValue(wxString::FromUTF8(fields.location));
        dialog->GetDescriptionField()->SetValue(wxString::FromUTF8(fields.description));
        dialog->GetShownBox()->SetValue(fields.shown);
        // OK can bring up a message box when an entry is refused. The next step of the same driver
        // then answers it.
        ClickLater(dialog, qbID_BOOK_OK);
        return true;
    };
}

// Gives the page a private world: the global qbHelpBooksHost is pointed at this fixture's list,
// controller and temporary folder, and the dialogs at its customization. Tests then call the page
// directly and compare three places: the list in memory, the page's controls and what Stored reads
// back.
class BookSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        qbHelpBooksHost& host = qbHelpBooksHost::Get();
        // The host is one object shared by the whole test program, so it is copied before the
        // first member is replaced. TearDown restores it from this copy.
        saved = host;
        // This callback and those below capture the fixture, so they must be gone from the host
        // before the fixture is destroyed.
        host.userDataFolder = [this] { return data.Path(); };
        host.helpController = [this] { return &controller; };
        host.books = &books;
        host.rebuildIndexes = [this] { ++rebuilt; };
        host.documentIcon = [](const wxString&) { return wxImage(); };
        previous = wxMessageDialogEx::GetUICustomization();
        wxMessageDialogEx::SetUICustomization(&customization);
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Preferences"));
        // The page is a child of the frame and is deleted along with it, which is why no test
        // deletes it.
        page = new qbBookSettings(frame);
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy();
        // Destroy only schedules a top-level window for deletion. Events still waiting are handled
        // here, while the host and the customization are still the fixture's.
        wxTheApp->Yield(true);
        wxMessageDialogEx::SetUICustomization(previous);
        qbHelpBooksHost::Get() = saved;
    }

    // Puts a book into the list without going through the page. Nothing is written to disk by
    // this, and the taken-title test relies on that when it expects no list file. The description
    // is "about " plus the title, so a preview can be matched to its book.
    qbBook* Add(const wxString& title, const wxString& document)
    {
        auto* book = new qbBook;
        book->SetTitle(title);
        book->SetDocumentLocation(document);
        book->SetDescription(wxS("about ") + title);
        books.Append(book);
        return book;
    }
    // Button states are set by update events, so they may be stale until those are sent; the
    // recursive flag carries them to the child controls. The id must belong to a control on the
    // page, since the result of FindWindow is used unchecked.
    bool Enabled(int id)
    {
        page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return page->FindWindow(id)->IsEnabled();
    }
    // Loads the saved list into a fresh database, so a test sees what was really written and not
    // what books holds in memory.
    std::unique_ptr<qbBooksDB> Stored()
    {
        auto stored = std::make_unique<qbBooksDB>();
        stored->LoadBooks();
        return stored;
    }

    TempDir data;
    TempDir documents;
    qbBooksDB books;
    wxHtmlHelpController controller;
    RecordingCustomization customization;
    wxUICustomization* previous = nullptr;
    int rebuilt = 0;
    wxFrame* frame = nullptr;
    qbBookSettings* page = nullptr;
    qbHelpBooksHost saved;
};

TEST_F(BookSettingsTest, AnEmptyListHasAnEmptyPreviewAndNothingToEditOrDelete)
{
    page->TransferDataToWindow();
    EXPECT_EQ(page->GetName(), wxS("panel"));
    EXPECT_EQ(page->GetId(), qbID_BOOK_SETTINGS);
    EXPECT_EQ(page->GetList()->GetCount(), 0u);
    EXPECT_FALSE(Enabled(qbID_BOOK_DELETE));
    EXPECT_FALSE(Enabled(qbID_BOOK_EDIT));
    EXPECT_FALSE(Enabled(qbID_BOOK_PREVIEW));
    EXPECT_TRUE(Enabled(qbID_BOOK_ADD));
    // Only the two ends are compared, which leaves the attributes of the body tag open. With no
    // book the body closes straight after them.
    EXPECT_TRUE(page->MakePreviewPage().StartsWith(wxS("<html><head><meta charset=\"UTF-8\"></head><body ")));
    EXPECT_TRUE(page->MakePreviewPage().EndsWith(wxS("></body></html>")));
}

TEST_F(BookSettingsTest, EveryBookIsListedAndTheFirstPreviewedWithItsMarkup)
{
    Add(wxS("Shown"), wxS("/a.htb"));
    Add(wxS("Hidden"), wxS("/b.htb"))->SetShown(false);
    // The markup has to arrive in the preview unescaped, inside a single paragraph.
    books.GetBook(0)->SetDescription(wxS("<b>House</b> rules"));
    page->TransferDataToWindow();
    ASSERT_EQ(page->GetList()->GetCount(), 2u);
    EXPECT_EQ(page->GetList()->GetString(1), wxS("Hidden"));
    EXPECT_EQ(page->GetList()->GetSelection(), 0);
    EXPECT_TRUE(page->MakePreviewPage().EndsWith(wxS("><p><b>House</b> rules</p></body></html>")));
    EXPECT_TRUE(Enabled(qbID_BOOK_DELETE));
    EXPECT_TRUE(Enabled(qbID_BOOK_EDIT));
    page->GetList()->SetSelection(1);
    wxCommandEvent select(wxEVT_LISTBOX, qbID_BOOK_LIST);
    select.SetEventObject(page->GetList());
    // SetSelection sends no event in wxWidgets, so the one a click would cause is sent by hand;
    // the preview follows it.
    page->GetList()->GetEventHandler()->ProcessEvent(select);
    EXPECT_TRUE(page->GetPreview()->ToText().Contains(wxS("about Hidden")));
}

TEST_F(BookSettingsTest, AddingADocumentSavesTheListAndShowsTheBookInHelpAtOnce)
{
    const wxString document = documents.File(wxS("Rules.txt"));
    ASSERT_TRUE(quobe::test::WriteBytes(document, {'x'}));
    page->TransferDataToWindow();
    {
        ModalDriver driver({FillAndConfirm({"House rules", document.utf8_str(), "Read me", true})});
        page->AddBook();
    }
    ASSERT_EQ(books.GetCount(), 1u);
    // The document's name without its extension names both the folder and the project: Rules.txt
    // becomes Books/Rules/Rules.hhp. The document location, checked below, stays the text file
    // itself.
    EXPECT_EQ(books.GetBook(0)->GetLocation(), data.File(wxS("Books/Rules/Rules.hhp")));
    EXPECT_EQ(page->GetList()->GetString(0), wxS("House rules"));
    const auto stored = Stored();
    ASSERT_EQ(stored->GetCount(), 1u);
    EXPECT_EQ(stored->GetBook(0)->GetDocumentLocation(), document);
    EXPECT_EQ(stored->GetBook(0)->GetDescription(), wxS("Read me"));
    // The controller started with no books, so this one entry must have come from AddBook.
    ASSERT_EQ(controller.GetHelpData()->GetBookRecArray().size(), 1u);
    EXPECT_EQ(controller.GetHelpData()->GetBookRecArray()[0].GetTitle(), wxS("House rules"));
}

TEST_F(BookSettingsTest, ATakenTitleIsRefusedAndTheNewBookDiscarded)
{
    Add(wxS("Guide"), wxS("/a.htb"));
    page->TransferDataToWindow();
    wxString message;
    {
        // The steps follow the order of the windows: first the properties dialog, then the message
        // that its OK button causes.
        ModalDriver driver({FillAndConfirm({"Guide", "/elsewhere/other.txt", "text", true}),
                            AnswerMessage(message, wxID_OK)});
        page->AddBook();
    }
    EXPECT_EQ(message, wxS("Sorry, that title is already taken."));
    EXPECT_EQ(books.GetCount(), 1u);
    // Neither the Books folder nor the list file exists, so the refusal came before a project was
    // generated and before anything was saved.
    EXPECT_FALSE(wxDirExists(data.File(wxS("Books"))));
    EXPECT_FALSE(wxFileName::FileExists(qbBooksDB::GetFilePath()));
}

TEST_F(BookSettingsTest, TheDialogAsksForEachEmptyFieldInTurnAndStaysOpen)
{
    qbBook book;
    book.SetTitle(wxS("Kept"));
    // The row with every field empty fixes the order of the checks: the title is asked for first,
    // then the location, then the description.
    const struct
    {
        BookFields fields;
        const char* message;
    } rows[] = {
        {{"", "/x.htb", "d", true}, "Please enter a title."},
        {{"", "", "", true}, "Please enter a title."},
        {{"T", "", "d", true}, "Please enter a location."},
        {{"T", "/x.htb", "", true}, "Please enter a description."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        qbBookPropertiesDialog dialog(&book, frame);
        wxString message;
        bool stillOpen = false;
        ModalDriver driver({FillAndConfirm(row.fields), AnswerMessage(message, wxID_OK), [&] {
                                // Read after the message was answered, so it tells whether the
                                // refused OK left the dialog running. The dialog then has to be
                                // ended here, or ShowModal would not return.
                                stillOpen = dialog.IsModal();
                                dialog.EndModal(wxID_CANCEL);
                                return true;
                            }});
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_EQ(message, wxString::FromUTF8(row.message));
        EXPECT_TRUE(stillOpen);
        // A refused OK must not have copied any of the typed title into the book.
        EXPECT_EQ(book.GetTitle(), wxS("Kept"));
    }
}

TEST_F(BookSettingsTest, TheDialogShowsTheBookAndItsHelpTopic)
{
    qbBook book;
    book.SetTitle(wxS("Guide"));
    book.SetDocumentLocation(wxS("/g.htb"));
    book.SetDescription(wxS("d"));
    book.SetShown(false);
    qbBookPropertiesDialog dialog(&book, frame);
    EXPECT_EQ(dialog.GetName(), wxS("dialog"));
    EXPECT_EQ(dialog.GetTitle(), wxS("Book Properties"));
    // Called by hand because this dialog is never shown, and showing it is what normally fills the
    // controls.
    dialog.TransferDataToWindow();
    EXPECT_EQ(dialog.GetTitleField()->GetValue(), wxS("Guide"));
    EXPECT_EQ(dialog.GetLocationField()->GetValue(), wxS("/g.htb"));
    EXPECT_FALSE(dialog.GetShownBox()->GetValue());
    // Tooltips are on in this customization: the help text is the tooltip too.
    EXPECT_EQ(dialog.GetTitleField()->GetToolTipText(), wxS("Give the book a helpful title."));
    wxCommandEvent help(wxEVT_BUTTON, qbID_BOOK_HELP);
    dialog.FindWindow(qbID_BOOK_HELP)->GetEventHandler()->ProcessEvent(help);
    EXPECT_EQ(customization.shown, 1066);
}

TEST_F(BookSettingsTest, DeletingAGeneratedBookRemovesItsFilesOnlyOnYes)
{
    qbBook* book = Add(wxS("Rules"), documents.File(wxS("Rules.txt")));
    // Generates a real project, so that there is a folder under Books for the deletion to remove.
    ASSERT_TRUE(book->GenerateHelpProject());
    Add(wxS("Other"), wxS("/o.htb"));
    page->TransferDataToWindow();
    // No comes first, on the same list. Had it deleted Rules, the second message would name Other
    // and the comparison in the loop would fail.
    for (int answer : {wxID_NO, wxID_YES}) {
        wxString message;
        {
            ModalDriver driver({AnswerMessage(message, answer)});
            page->DeleteBook();
        }
        EXPECT_EQ(message, wxS("Really remove link to Rules? The book will be removed from the bookshelf when "
                               "the application is restarted."));
    }
    ASSERT_EQ(books.GetCount(), 1u);
    EXPECT_EQ(books.GetBook(0)->GetTitle(), wxS("Other"));
    EXPECT_FALSE(wxDirExists(data.File(wxS("Books/Rules"))));
    EXPECT_EQ(Stored()->GetCount(), 1u);
    EXPECT_EQ(page->GetList()->GetCount(), 1u);
}

TEST_F(BookSettingsTest, EditingMayTakeAnotherBooksTitleAndRegeneratesTheBook)
{
    Add(wxS("First"), wxS("/f.htb"))->SetLocation(wxS("/f.htb"));
    Add(wxS("Second"), wxS("/s.htb"))->SetLocation(wxS("/s.htb"));
    page->TransferDataToWindow();
    // No selection event is sent here, so EditBook has to go by the list's current selection.
    page->GetList()->SetSelection(1);
    const wxString document = documents.File(wxS("Notes.odt"));
    {
        ModalDriver driver({FillAndConfirm({"First", document.utf8_str(), "new", false})});
        page->EditBook();
    }
    // Both books are now called First. Adding refuses a title already in use, but editing accepts
    // it.
    EXPECT_EQ(books.GetBook(1)->GetTitle(), wxS("First"));
    EXPECT_EQ(books.GetBook(1)->GetLocation(), data.File(wxS("Books/Notes/Notes.hhp")));
    EXPECT_FALSE(books.GetBook(1)->GetShown());
    EXPECT_EQ(page->GetList()->GetString(1), wxS("First"));
    EXPECT_EQ(Stored()->GetBook(1)->GetDescription(), wxS("new"));
}

TEST_F(BookSettingsTest, TheIndexButtonRebuildsTheManualsIndexes)
{
    wxCommandEvent press(wxEVT_BUTTON, qbID_BOOK_INDEX);
    page->FindWindow(qbID_BOOK_INDEX)->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(rebuilt, 1);
}

// Shares the whole setup above and only gives the registration test a suite name of its own.
class HelpBooksRegistrationTest : public BookSettingsTest
{
};

TEST_F(HelpBooksRegistrationTest, OnlyShownHelpBooksAndProjectsAreRegistered)
{
    qbBook generated;
    generated.SetTitle(wxS("Generated"));
    generated.SetDocumentLocation(wxS("/docs/Guide.txt"));
    ASSERT_TRUE(generated.GenerateHelpProject());

    // The first two rows share one generated project and differ only in being shown. The third
    // points at a plain document and the fourth at nothing, so just the first row qualifies.
    struct
    {
        const wxChar* title;
        wxString location;
        bool shown;
    } rows[] = {
        {wxS("shown project"), generated.GetLocation(), true},
        {wxS("hidden project"), generated.GetLocation(), false},
        {wxS("a document"), wxS("/docs/Guide.txt"), true},
        {wxS("no location"), wxString(), true},
    };
    for (const auto& row : rows) {
        qbBook* book = Add(row.title, wxS("/docs/Guide.txt"));
        book->SetLocation(row.location);
        book->SetShown(row.shown);
    }
    wxHtmlHelpController other;
    // Succeeds although three of the four books are passed over: a book that does not qualify is
    // no failure here.
    EXPECT_TRUE(books.AddBooksToHelp(other));
    ASSERT_EQ(other.GetHelpData()->GetBookRecArray().size(), 1u);
    // The title comes from the generated project, not from the list, where this book is called
    // "shown project".
    EXPECT_EQ(other.GetHelpData()->GetBookRecArray()[0].GetTitle(), wxS("Generated"));

    // A book added on its own needs the bookshelf's controller.
    qbHelpBooksHost::Get().helpController = [] { return nullptr; };
    EXPECT_FALSE(books.GetBook(0)->AddToHelp());
    qbHelpBooksHost::Get().helpController = [this] { return &controller; };
    // Book 1 is the hidden project. Being hidden does not make AddToHelp fail, whereas having no
    // location, as book 3 below, does.
    EXPECT_TRUE(books.GetBook(1)->AddToHelp());
    EXPECT_FALSE(books.GetBook(3)->AddToHelp());
}

} // namespace
