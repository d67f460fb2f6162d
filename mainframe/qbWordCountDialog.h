#pragma once

// How much a project holds: the words, characters and estimated pages of the current document,
// the documents below it, the documents ticked on the "Documents" page, the selection and the whole
// book, counted as the status bar counts them; and the project's word-count options.

#include <wx/dialog.h>

#include <vector>

class qbProject;
class tsDocument;
class tsRichTextDocument;
class wxCheckBox;
class wxCheckListBox;
class wxHtmlWindow;
class wxTextCtrl;

struct qbWordCountRow
{
    wxString label;
    int words = 0;
    int characters = 0;
    int pages = 0;
};

class qbWordCountDialog : public wxDialog
{
public:
    // The current document and the selected text may be absent; the project must not.
    qbWordCountDialog(wxWindow* parent, qbProject* project, tsDocument* current, const wxString& selection);

    // The report's rows, in order, each only when it applies.
    std::vector<qbWordCountRow> CountRows() const;
    // The report page's text.
    wxString BuildReport() const;
    const wxString& GetReport() const { return m_report; }

    // Half up; nothing without a page size.
    static int EstimatePages(int characters, int charactersPerPage);

    bool TransferDataFromWindow() override;

    wxCheckListBox* GetDocumentList() const { return m_documentList; }
    wxTextCtrl* GetCharactersPerPageField() const { return m_charactersPerPage; }
    wxCheckBox* GetFootnotesBox() const { return m_footnotes; }

private:
    void CreateControls();
    void Refresh();
    // Words and characters of a rich-text document with the dialog's options; false for none.
    bool Count(tsRichTextDocument* document, int& words, int& characters) const;
    void CollectDocuments(tsDocument* document);
    int CharactersPerPage() const;

    qbProject* m_project;
    tsDocument* m_current;
    wxString m_selection;
    std::vector<tsRichTextDocument*> m_documents;
    wxHtmlWindow* m_reportWindow = nullptr;
    wxCheckListBox* m_documentList = nullptr;
    wxTextCtrl* m_charactersPerPage = nullptr;
    wxTextCtrl* m_paragraphs = nullptr;
    wxTextCtrl* m_tags = nullptr;
    wxCheckBox* m_footnotes = nullptr;
    wxString m_report;

    wxDECLARE_CLASS(qbWordCountDialog);
};
