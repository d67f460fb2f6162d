/*
 * Lets the writer manage a list of books on a scrolled panel and edit one book in a modal dialog.
 * The list box mirrors the host's qbBooksDB index for index, so the selected row is the key by
 * which a book is found, edited or removed. An operation that changes something updates the book
 * or the database, writes it with SaveBooks and rebuilds the rows and the preview through Refill.
 * The dialog edits copies held in its own members and writes them into the qbBook on OK, so
 * cancelling leaves the book alone. The host's books pointer may be null; the list is then empty.
 */
#include "tools/help/BookSettings.h"

#include "foundation/SystemColours.h"
#include "tools/help/HelpBooks.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(qbBookSettings, wxScrolledWindow);

namespace {

constexpr int kBookPropertiesHelpTopic = 1066;

// Three horizontal dialog units in pixels, so the spacing follows the window's font instead of
// being a fixed pixel count.
int Border(wxWindow* window)
{
    return window->ConvertDialogToPixels(wxSize(3, 0)).x;
}

wxStaticText* BoldText(wxWindow* parent, const wxString& label)
{
    auto* text = new wxStaticText(parent, wxID_ANY, label);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.MakeBold();
    text->SetFont(font);
    return text;
}

// MakeHelpTextSetter returns a callable for the current UI customization, which is called at once
// with the window and its help text.
void SetHelp(wxWindow* window, const wxString& help)
{
    MakeHelpTextSetter(wxMessageDialogEx::GetUICustomization())(window, help);
}

} // namespace

qbBookSettings::qbBookSettings(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

// Two-step creation for a default-constructed panel; the other constructor runs it too. The list
// is not filled here but in TransferDataToWindow, so the panel shows no titles until data is
// transferred.
bool qbBookSettings::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    if (!wxScrolledWindow::Create(parent, id, pos, size, style, wxS("panel")))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);

    // The child controls' command events propagate up to this panel, so the handlers are bound
    // here by id and need no link to the single controls.
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowPreview(); }, qbID_BOOK_LIST);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddBook(); }, qbID_BOOK_ADD);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteBook(); }, qbID_BOOK_DELETE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditBook(); }, qbID_BOOK_EDIT);
    Bind(wxEVT_BUTTON,
         [](wxCommandEvent&) {
             // The rebuild is a callback of the host; without one the button does nothing.
             if (qbHelpBooksHost::Get().rebuildIndexes)
                 qbHelpBooksHost::Get().rebuildIndexes();
         },
         qbID_BOOK_INDEX);
    // These bindings cover id ranges: list to add is 2104 to 2105, delete to edit is 2106 to 2107.
    // Renumbering the ids or putting a new one in between changes which controls are enabled
    // together.
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, qbID_BOOK_LIST, qbID_BOOK_ADD);
    // Deleting and editing need a selected row. The index button, 2108, lies outside both ranges
    // and has no enabling rule.
    Bind(wxEVT_UPDATE_UI,
         [this](wxUpdateUIEvent& event) { event.Enable(m_list && m_list->GetSelection() != wxNOT_FOUND); },
         qbID_BOOK_DELETE, qbID_BOOK_EDIT);
    Bind(wxEVT_UPDATE_UI,
         [this](wxUpdateUIEvent& event) { event.Enable(m_list && m_list->GetSelection() != wxNOT_FOUND); },
         qbID_BOOK_PREVIEW);
    return true;
}

void qbBookSettings::CreateControls()
{
    const int border = Border(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    top->Add(inner, 1, wxEXPAND);

    auto* heading = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(heading, 0, wxEXPAND);
    heading->Add(BoldText(this, _("Help")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    heading->Add(new wxStaticLine(this, wxID_ANY), 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, border);

    inner->Add(new wxStaticText(this, wxID_ANY, _("Custom &manuals to be added to the help system:")), 0,
               wxLEFT | wxRIGHT | wxTOP, border);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(row, 0, wxEXPAND);
    m_list = new wxListBox(this, qbID_BOOK_LIST, wxDefaultPosition, ConvertDialogToPixels(wxSize(133, 74)), 0,
                           nullptr, wxLB_SINGLE);
    SetHelp(m_list, _("The list of custom books for the bookshelf."));
    row->Add(m_list, 1, wxEXPAND | wxALL, border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    row->Add(buttons, 0, wxEXPAND | wxALL, border);
    // wxTRANSLATE only marks the texts for extraction; the translation itself happens in the loop
    // through wxGetTranslation, so the table can hold plain character pointers.
    const struct
    {
        int id;
        const char* label;
        const char* help;
    } buttonRows[] = {
        {qbID_BOOK_ADD, wxTRANSLATE("&Add"), wxTRANSLATE("Click to add a new book.")},
        {qbID_BOOK_DELETE, wxTRANSLATE("&Delete"), wxTRANSLATE("Click to delete the selected book.")},
        {qbID_BOOK_EDIT, wxTRANSLATE("&Edit"), wxTRANSLATE("Click to edit the selected HTB manual.")},
        {qbID_BOOK_INDEX, wxTRANSLATE("&Index"), wxTRANSLATE("Rebuilds the help index.")},
    };
    for (const auto& button : buttonRows) {
        auto* control = new wxButton(this, button.id, wxGetTranslation(button.label));
        SetHelp(control, wxGetTranslation(button.help));
        // The index button also gets a border on top, which sets it apart from the three buttons
        // that act on the list.
        buttons->Add(control, 0, wxEXPAND | (button.id == qbID_BOOK_INDEX ? wxALL : wxLEFT | wxRIGHT | wxBOTTOM),
                     border);
    }

    const wxSize spacer = ConvertDialogToPixels(wxSize(3, 3));
    inner->Add(spacer.x, spacer.y, 0, wxALIGN_CENTER_HORIZONTAL);
    inner->Add(new wxStaticText(this, wxID_ANY, _("&Description:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_preview = new wxHtmlWindow(this, qbID_BOOK_PREVIEW, wxDefaultPosition, ConvertDialogToPixels(wxSize(133, 62)),
                                 GetDefaultBorderStyle() | wxHW_SCROLLBAR_AUTO);
    SetHelp(m_preview, _("A preview of the selected book's description."));
    inner->Add(m_preview, 1, wxEXPAND | wxALL, border);
    SetSizer(top);
}

qbBooksDB* qbBookSettings::Books() const
{
    return qbHelpBooksHost::Get().books;
}

// Turns the selected row into a book by using the row number as the database index. That holds
// because Refill appends the titles in database order and the list box is not sorted. Null without
// a database or a selection, so a non-null result also proves that Books() is not null.
qbBook* qbBookSettings::SelectedBook() const
{
    qbBooksDB* books = Books();
    const int selection = m_list ? m_list->GetSelection() : wxNOT_FOUND;
    return books && selection != wxNOT_FOUND ? books->GetBook(static_cast<size_t>(selection)) : nullptr;
}

bool qbBookSettings::TransferDataToWindow()
{
    // The base class call afterwards passes the transfer on to the child windows; the list itself
    // has no validator and is filled by hand.
    Refill(0);
    return wxScrolledWindow::TransferDataToWindow();
}

// Rebuilds the rows from the database and selects the wanted one. An index out of range falls back
// to the first row: with 3 books, 5 or -1 selects row 0. An empty list gets no selection.
void qbBookSettings::Refill(int selection)
{
    m_list->Clear();
    if (qbBooksDB* books = Books()) {
        for (size_t i = 0; i < books->GetCount(); ++i)
            m_list->Append(books->GetBook(i)->GetTitle());
    }
    if (m_list->GetCount() > 0)
        m_list->SetSelection(selection >= 0 && static_cast<unsigned>(selection) < m_list->GetCount() ? selection : 0);
    // Setting a selection from code sends no list box event, so the preview has to be refreshed
    // explicitly.
    ShowPreview();
}

wxString qbBookSettings::MakePreviewPage() const
{
    wxString page = wxS("<html><head><meta charset=\"UTF-8\"></head><body ") + GetHtmlBodyColourAttributes() +
                    wxS(">");
    // The description is the writer's own HTML: its tags are meant to take effect.
    if (qbBook* book = SelectedBook())
        page << wxS("<p>") << book->GetDescription() << wxS("</p>");
    page << wxS("</body></html>");
    return page;
}

void qbBookSettings::ShowPreview()
{
    if (m_preview)
        m_preview->SetPage(MakePreviewPage());
}

// Creates a book, lets the dialog fill it in and adds it to the list, the saved file and the
// running help. Until the book is released it belongs to the unique_ptr, so cancelling or a taken
// title simply destroys it.
void qbBookSettings::AddBook()
{
    qbBooksDB* books = Books();
    if (!books)
        return;
    auto book = std::make_unique<qbBook>();
    qbBookPropertiesDialog dialog(book.get(), this, wxID_ANY, _("Book Properties"));
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The title is checked before GenerateHelpProject, so that a refused book leaves no generated
    // folder behind.
    if (books->FindBook(book->GetTitle())) {
        wxMessageBoxEx(_("Sorry, that title is already taken."), _("New Book"), wxOK | wxICON_INFORMATION, this);
        return;
    }
    // This sets the book's location, which SaveBooks stores and AddToHelp opens, so it has to come
    // before both.
    book->GenerateHelpProject();
    // Ownership passes to the database here; the raw pointer is kept because the book is still
    // needed after the list has been refilled.
    qbBook* added = book.release();
    books->Append(added);
    // The appended book is the last one, so count - 1 selects it: with 4 books after the append,
    // row 3.
    Refill(static_cast<int>(books->GetCount()) - 1);
    books->SaveBooks();
    if (wxFileName::FileExists(added->GetLocation()))
        added->AddToHelp();
}

// Asks first, then removes the book's generated files and its entry. Files that were not generated
// by the book, such as an HTB manual or the linked document, stay on disk.
void qbBookSettings::DeleteBook()
{
    qbBooksDB* books = Books();
    qbBook* book = SelectedBook();
    if (!book)
        return;
    const int answer = wxMessageBoxEx(wxString::Format(_("Really remove link to %s?\nThe book will be removed from "
                                                         "the bookshelf when the application is restarted."),
                                                       book->GetTitle()),
                                      _("Delete a book entry"), wxYES_NO, this);
    if (answer != wxYES)
        return;
    // The row is read before Refill clears the list, and the generated files are removed while the
    // book still exists: Remove destroys it, and the book pointer must not be used afterwards.
    const int selection = m_list->GetSelection();
    book->RemoveGeneratedFiles();
    books->Remove(static_cast<size_t>(selection));
    // Selects the row before the removed one: deleting row 2 selects row 1, and deleting row 0
    // selects the new first row, if there is one.
    Refill(selection > 0 ? selection - 1 : 0);
    books->SaveBooks();
}

void qbBookSettings::EditBook()
{
    qbBooksDB* books = Books();
    qbBook* book = SelectedBook();
    if (!book)
        return;
    // Remembered because Refill empties the list box and would otherwise lose the writer's place.
    const int selection = m_list->GetSelection();
    qbBookPropertiesDialog dialog(book, this, wxID_ANY, _("Book Properties"));
    if (dialog.ShowModal() == wxID_OK) {
        // The old files have to go before the new project is generated, since RemoveGeneratedFiles
        // finds them by the location that GenerateHelpProject then overwrites. It also frees the
        // folder name: a book in the folder Guide can take Guide again instead of Guide1.
        book->RemoveGeneratedFiles();
        book->GenerateHelpProject();
        books->SaveBooks();
    }
    // Runs after a cancelled dialog too, where it shows the same titles with the same row
    // selected. After OK it brings a changed title and description onto the page.
    Refill(selection);
}

// Copies the book's values before the controls exist, because the validators point to these
// members and fill the controls from them when the dialog is initialised. The dialog keeps the
// book pointer without owning it, so the book must outlive the dialog.
qbBookPropertiesDialog::qbBookPropertiesDialog(qbBook* book, wxWindow* parent, wxWindowID id,
                                               const wxString& caption, const wxPoint& pos, const wxSize& size,
                                               long style)
    : m_book(book)
{
    m_titleValue = book->GetTitle();
    m_locationValue = book->GetDocumentLocation();
    m_descriptionValue = book->GetDescription();
    m_shownValue = book->GetShown();
    // The extra styles are set before Create, which the context help button needs. Blocking events
    // keeps the dialog's command events from travelling on to the settings page that is its
    // parent.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);

    // The buttons have their own ids instead of wxID_OK and wxID_CANCEL, so the dialog has to be
    // told which one confirms and which one Escape and the close box stand for. The handlers still
    // end the dialog with the standard codes, which AddBook and EditBook compare with.
    SetAffirmativeId(qbID_BOOK_OK);
    SetEscapeId(qbID_BOOK_CANCEL);
    Bind(wxEVT_BUTTON, &qbBookPropertiesDialog::OnOK, this, qbID_BOOK_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, qbID_BOOK_CANCEL);
    Bind(wxEVT_BUTTON, &qbBookPropertiesDialog::OnBrowse, this, qbID_BOOK_BROWSE);
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent&) {
             // Without a UI customization there is no help to show, and the click has no effect.
             if (wxUICustomization* customization = wxMessageDialogEx::GetUICustomization())
                 customization->ShowHelp(kBookPropertiesHelpTopic, this);
         },
         qbID_BOOK_HELP);
}

void qbBookPropertiesDialog::CreateControls()
{
    const int border = Border(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    top->Add(inner, 1, wxEXPAND | wxALL, border);

    inner->Add(BoldText(this, _("Book Properties")), 0, wxALL, border);

    inner->Add(new wxStaticText(this, wxID_ANY, _("&Title:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    // The validator keeps a pointer to the member, not a copy, so the member must live as long as
    // the control. The same goes for the other three fields.
    m_title = new wxTextCtrl(this, qbID_BOOK_TITLE, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                             wxGenericValidator(&m_titleValue));
    SetHelp(m_title, _("Give the book a helpful title."));
    inner->Add(m_title, 0, wxEXPAND | wxALL, border);

    inner->Add(new wxStaticText(this, wxID_ANY, _("&Location:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    auto* locationRow = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(locationRow, 0, wxEXPAND);
    m_location = new wxTextCtrl(this, qbID_BOOK_LOCATION, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                wxGenericValidator(&m_locationValue));
    SetHelp(m_location, _("The location of the book."));
    locationRow->Add(m_location, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* browse = new wxButton(this, qbID_BOOK_BROWSE, _("&Browse..."));
    SetHelp(browse, _("Click to browse for an application."));
    locationRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    inner->Add(new wxStaticText(this, wxID_ANY, _("&Description:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_description = new wxTextCtrl(this, qbID_BOOK_DESCRIPTION, wxString(), wxDefaultPosition,
                                   ConvertDialogToPixels(wxSize(267, 49)), wxTE_MULTILINE | wxTE_RICH2,
                                   wxGenericValidator(&m_descriptionValue));
    SetHelp(m_description, _("A description, optionally with HTML tags."));
    inner->Add(m_description, 0, wxEXPAND | wxALL, border);

    auto* shownRow = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(shownRow, 0, wxEXPAND | wxALL, border);
    m_shown = new wxCheckBox(this, qbID_BOOK_SHOWN, _("Show in bookshelf"), wxDefaultPosition, wxDefaultSize, 0,
                             wxGenericValidator(&m_shownValue));
    SetHelp(m_shown, _("Check to show the book in the bookshelf."));
    shownRow->Add(m_shown, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    inner->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, border);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(buttonRow, 0, wxEXPAND | wxALL, border);
    const wxSize spacer = ConvertDialogToPixels(wxSize(3, 3));
    // A stretchable spacer: it takes up the spare width and pushes the buttons to the right edge.
    buttonRow->Add(spacer.x, spacer.y, 1);
    const struct
    {
        int id;
        const char* label;
        const char* help;
    } buttons[] = {
        {qbID_BOOK_OK, wxTRANSLATE("OK"), wxTRANSLATE("Click to confirm your changes.")},
        {qbID_BOOK_CANCEL, wxTRANSLATE("Cancel"), wxTRANSLATE("Click to cancel your changes.")},
        {qbID_BOOK_HELP, wxTRANSLATE("&Help"), wxTRANSLATE("Click to get more help on this dialog.")},
    };
    for (const auto& button : buttons) {
        auto* control = new wxButton(this, button.id, wxGetTranslation(button.label));
        SetHelp(control, wxGetTranslation(button.help));
        if (button.id == qbID_BOOK_OK)
            control->SetDefault();
        buttonRow->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    }
    SetSizer(top);
}

// Checks everything before the book is touched: a failed validation, an empty field or a failed
// transfer returns with the dialog still open and the book unchanged.
void qbBookPropertiesDialog::OnOK(wxCommandEvent&)
{
    if (!Validate())
        return;
    const struct
    {
        wxTextCtrl* field;
        const char* message;
    } required[] = {
        {m_title, wxTRANSLATE("Please enter a title.")},
        {m_location, wxTRANSLATE("Please enter a location.")},
        {m_description, wxTRANSLATE("Please enter a description.")},
    };
    // The text is read from the controls, since the members still hold the old values until
    // TransferDataFromWindow. The check stops at the first empty field, so one message is shown at
    // a time, in the order of the table.
    for (const auto& row : required) {
        if (row.field->GetValue().empty()) {
            wxMessageBoxEx(wxGetTranslation(row.message), _("Book Properties"), wxOK | wxICON_INFORMATION, this);
            return;
        }
    }
    if (!TransferDataFromWindow())
        return;
    // The book receives the document's location here, not the help project's; GenerateHelpProject
    // derives that one from it after the dialog has closed.
    m_book->SetTitle(m_titleValue);
    m_book->SetDocumentLocation(m_locationValue);
    m_book->SetDescription(m_descriptionValue);
    m_book->SetShown(m_shownValue);
    EndModal(wxID_OK);
}

void qbBookPropertiesDialog::OnBrowse(wxCommandEvent&)
{
    // The picker starts in the folder, and with the name, of the location typed so far. The choice
    // goes into the text control alone and reaches the book through OnOK like typed text.
    const wxFileName current(m_location->GetValue());
    wxFileDialog dialog(this, _("Choose an HTB file or other document name"), current.GetPath(),
                        current.GetFullName(), _("Book Files (*.htb)|*.htb|All Files (*.*)|*.*"),
                        wxFD_OPEN, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() == wxID_OK)
        m_location->SetValue(dialog.GetPath());
}
