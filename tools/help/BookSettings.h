#pragma once

// The "Help" page of the preferences, where the writer adds, edits and deletes their own manuals,
// and the dialog that edits one of them. Every change is saved at once: cancelling the
// preferences does not undo it.

#include <wx/dialog.h>
#include <wx/scrolwin.h>

class qbBook;
class qbBooksDB;
class wxCheckBox;
class wxHtmlWindow;
class wxListBox;
class wxTextCtrl;

enum
{
    qbID_BOOK_SETTINGS = 2103,
    qbID_BOOK_LIST = 2104,
    qbID_BOOK_ADD = 2105,
    qbID_BOOK_DELETE = 2106,
    qbID_BOOK_EDIT = 2107,
    qbID_BOOK_INDEX = 2108,
    qbID_BOOK_PREVIEW = 2109,
    qbID_BOOK_TITLE = 4501,
    qbID_BOOK_LOCATION = 4502,
    qbID_BOOK_BROWSE = 4503,
    qbID_BOOK_DESCRIPTION = 4504,
    qbID_BOOK_SHOWN = 4507,
    qbID_BOOK_OK = 5100,
    qbID_BOOK_CANCEL = 5101,
    qbID_BOOK_HELP = 5009
};

class qbBookSettings : public wxScrolledWindow
{
public:
    qbBookSettings() = default;
    qbBookSettings(wxWindow* parent, wxWindowID id = qbID_BOOK_SETTINGS, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER);
    bool Create(wxWindow* parent, wxWindowID id = qbID_BOOK_SETTINGS, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER);

    // The titles of every book, shown or not; the first selected.
    bool TransferDataToWindow() override;

    wxListBox* GetList() const { return m_list; }
    wxHtmlWindow* GetPreview() const { return m_preview; }
    // The page the preview shows for the selection (an empty body without one).
    wxString MakePreviewPage() const;

    // The operations of the buttons.
    void AddBook();
    void DeleteBook();
    void EditBook();

private:
    void CreateControls();
    qbBooksDB* Books() const;
    qbBook* SelectedBook() const;
    void ShowPreview();
    void Refill(int selection);

    wxListBox* m_list = nullptr;
    wxHtmlWindow* m_preview = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbBookSettings);
    wxDECLARE_NO_COPY_CLASS(qbBookSettings);
};

class qbBookPropertiesDialog : public wxDialog
{
public:
    qbBookPropertiesDialog(qbBook* book, wxWindow* parent, wxWindowID id = wxID_ANY,
                           const wxString& caption = _("Book Properties"), const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize,
                           long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                                        wxTAB_TRAVERSAL);

    wxTextCtrl* GetTitleField() const { return m_title; }
    wxTextCtrl* GetLocationField() const { return m_location; }
    wxTextCtrl* GetDescriptionField() const { return m_description; }
    wxCheckBox* GetShownBox() const { return m_shown; }

private:
    void CreateControls();
    void OnOK(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);

    qbBook* m_book;
    wxString m_titleValue;
    wxString m_locationValue;
    wxString m_descriptionValue;
    bool m_shownValue = true;
    wxTextCtrl* m_title = nullptr;
    wxTextCtrl* m_location = nullptr;
    wxTextCtrl* m_description = nullptr;
    wxCheckBox* m_shown = nullptr;
};
