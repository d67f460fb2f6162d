/*
 * Counts words, characters and estimated pages for a project's text documents and shows them as a
 * small HTML table, beside a list of documents to tick and a page of options. The constructor
 * collects the documents, builds the controls and then makes the first report; that order matters,
 * since the list is filled from the collected documents and the report reads the controls. Ticking
 * a document or returning to the report page counts everything again with the options as they
 * stand in the fields. The options reach the project only through TransferDataFromWindow.
 */
#include "mainframe/qbWordCountDialog.h"

#include "foundation/TextConversions.h"
#include "foundation/qbTagFilter.h"
#include "framework/tsDocument.h"
#include "framework/tsRootDocument.h"
#include "project/qbProject.h"
#include "richtextutils/CharacterClasses.h"
#include "richtextutils/tsRichTextDocument.h"

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/html/htmlwin.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxIMPLEMENT_CLASS(qbWordCountDialog, wxDialog);

namespace {

// EscapeXml changes its argument in place, so it works on a copy.
wxString Escaped(const wxString& text)
{
    wxString escaped = text;
    EscapeXml(escaped);
    return escaped;
}

// Looks only at parents, so a document is not below itself. A null document or a null ancestor
// gives false.
bool IsBelow(const tsDocument* document, const tsDocument* ancestor)
{
    for (const tsDocument* parent = document ? document->GetParent() : nullptr; parent;
         parent = parent->GetParent()) {
        if (parent == ancestor)
            return true;
    }
    return false;
}

} // namespace

qbWordCountDialog::qbWordCountDialog(wxWindow* parent, qbProject* project, tsDocument* current,
                                     const wxString& selection)
    : wxDialog(parent, 10000, _("Word Count"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL, wxS("dialog")),
      m_project(project), m_current(current), m_selection(selection)
{
    if (m_project)
        CollectDocuments(m_project->GetProjectRoot());
    CreateControls();
    Refresh();
    SetSize(ConvertDialogToPixels(wxSize(280, 240)));
    SetMinSize(GetSize());
    Centre(wxBOTH);
}

// Walks the tree depth first, a parent before its children, which fixes the order of the list. A
// document that is not rich text is left out, but its children are still visited.
void qbWordCountDialog::CollectDocuments(tsDocument* document)
{
    if (!document)
        return;
    if (auto* text = wxDynamicCast(document, tsRichTextDocument))
        m_documents.push_back(text);
    for (tsDocument* child : document->GetChildren())
        CollectDocuments(child);
}

void qbWordCountDialog::CreateControls()
{
    const qbQuobeProjectData& data = m_project->GetProjectData();
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* book = new wxNotebook(this, wxID_ANY);
    top->Add(book, 1, wxEXPAND | wxALL, 5);

    auto* reportPage = new wxPanel(book);
    auto* reportSizer = new wxBoxSizer(wxVERTICAL);
    reportPage->SetSizer(reportSizer);
    // Made with a size of its own: a scroll bar laid out at no size makes the toolkit complain.
    m_reportWindow = new wxHtmlWindow(reportPage, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(300, 200)),
                                      wxHW_SCROLLBAR_AUTO);
    reportSizer->Add(m_reportWindow, 1, wxEXPAND | wxALL, 5);
    book->AddPage(reportPage, _("Word Count"));

    auto* documentsPage = new wxPanel(book);
    auto* documentsSizer = new wxBoxSizer(wxVERTICAL);
    documentsPage->SetSizer(documentsSizer);
    m_documentList = new wxCheckListBox(documentsPage, wxID_ANY);
    m_documentList->SetHelpText(_("Check the documents you wish to include."));
    m_documentList->SetToolTip(_("Check the documents you wish to include."));
    // List entries are added in the order of m_documents, one for each; CountRows relies on this
    // when it uses one index for both.
    for (tsRichTextDocument* document : m_documents) {
        int words = 0;
        int characters = 0;
        wxString label = document->GetTitle();
        // The option fields do not exist yet, so Count uses the options stored in the project. An
        // excluded document gets a label without a number but is ticked all the same. Refresh does
        // not touch these labels, so they keep the counts from when the dialog opened.
        if (Count(document, words, characters))
            label << wxS(" (") << words << wxS(")");
        m_documentList->Append(label);
        m_documentList->Check(m_documentList->GetCount() - 1);
    }
    documentsSizer->Add(m_documentList, 1, wxEXPAND | wxALL, 5);
    book->AddPage(documentsPage, _("Documents"));
    m_documentList->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) { Refresh(); });

    auto* optionsPage = new wxPanel(book);
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    const auto AddField = [&](const wxString& label, const wxString& value, const wxString& help) {
        grid->Add(new wxStaticText(optionsPage, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* field = new wxTextCtrl(optionsPage, wxID_ANY, value);
        field->SetHelpText(help);
        field->SetToolTip(help);
        grid->Add(field, 1, wxEXPAND);
        return field;
    };
    m_charactersPerPage = AddField(_("Characters &per page:"), wxString::Format(wxS("%d"), data.m_charactersPerPage),
                                   _("An estimate for the number of characters per page."));
    m_paragraphs = AddField(_("&Paragraphs to exclude:"), data.m_paragraphsToExclude,
                            _("The pipe-separated paragraph styles for text to be excluded from the word count. Can "
                              "use * to mean all characters."));
    m_tags = AddField(_("&Documents to exclude (by tag):"), data.m_documentsToExclude,
                      _("Tags separated by pipes or commas indicating any documents to be excluded. Can use * to "
                        "mean all characters."));
    // Fills the label column so that the check box lines up with the fields above it.
    grid->AddSpacer(0);
    m_footnotes = new wxCheckBox(optionsPage, wxID_ANY, _("Count &footnotes and endnotes"));
    m_footnotes->SetHelpText(_("Enable to count footnotes and endnotes."));
    m_footnotes->SetToolTip(_("Enable to count footnotes and endnotes."));
    m_footnotes->SetValue(data.m_countFootnotes);
    grid->Add(m_footnotes);
    auto* optionsSizer = new wxBoxSizer(wxVERTICAL);
    optionsSizer->Add(grid, 0, wxEXPAND | wxALL, 10);
    optionsPage->SetSizer(optionsSizer);
    book->AddPage(optionsPage, _("Options"));
    // The options count again when the report is looked at next.
    book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        if (event.GetSelection() == 0)
            Refresh();
        event.Skip();
    });
    // In a read-only project the options can be seen but not changed; ticking documents still
    // works.
    const bool writable = !m_project->IsReadOnly();
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_charactersPerPage, m_paragraphs, m_tags, m_footnotes})
        control->Enable(writable);

    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
}

int qbWordCountDialog::CharactersPerPage() const
{
    long value = 0;
    const wxString text = m_charactersPerPage->GetValue().Strip(wxString::both);
    size_t digits = 0;
    // Only leading digits are read, at most nine so that the value fits an int: "1800 or so" gives
    // 1800, while "abc" and "-5" give 0, which turns page estimates off.
    while (digits < text.length() && text[digits] >= '0' && text[digits] <= '9' && digits < 9)
        ++digits;
    text.Left(digits).ToLong(&value);
    return static_cast<int>(value);
}

// The two results are meaningful only when this returns true. False means that the document is
// excluded by a tag or that its count came back negative.
bool qbWordCountDialog::Count(tsRichTextDocument* document, int& words, int& characters) const
{
    int counted = 0;
    // Once the field exists its text wins over the stored value, so the report follows edits that
    // have not been saved. Footnotes and tags below work the same way.
    const wxString excluded =
        m_paragraphs ? m_paragraphs->GetValue() : m_project->GetProjectData().m_paragraphsToExclude;
    const bool footnotes = m_footnotes ? m_footnotes->GetValue() : m_project->GetProjectData().m_countFootnotes;
    // A document carrying one of the tags to exclude is not counted.
    const wxString excludedTags = m_tags ? m_tags->GetValue() : m_project->GetProjectData().m_documentsToExclude;
    if (!excludedTags.empty()) {
        wxArrayString tags;
        document->GetTags(tags);
        qbTagFilter filter;
        filter.AddExcludeTags(excludedTags);
        filter.AddItemTags(wxJoin(tags, ','));
        if (!filter.Matches())
            return false;
    }
    words = document->GetWordCount(excluded, &counted, false, false, footnotes);
    characters = counted;
    return words >= 0;
}

int qbWordCountDialog::EstimatePages(int characters, int charactersPerPage)
{
    // Avoids dividing by zero when no page size is given.
    if (charactersPerPage <= 0)
        return 0;
    // Rounds to the nearest page, halves upwards. At 1800 characters per page, 2700 characters
    // make 1.5 + 0.5 and so 2 pages, while 800 make 0.94, cut to 0.
    return static_cast<int>(static_cast<double>(static_cast<float>(characters) / static_cast<float>(charactersPerPage)) +
                            0.5);
}

// Gathers all totals in one pass over the documents, then adds the rows in display order. Only the
// Book row is always there; the others depend on the current document, the ticks and the
// selection.
std::vector<qbWordCountRow> qbWordCountDialog::CountRows() const
{
    std::vector<qbWordCountRow> rows;
    const int perPage = CharactersPerPage();
    const auto Row = [perPage](const wxString& label, int words, int characters) {
        qbWordCountRow row;
        row.label = label;
        row.words = words;
        row.characters = characters;
        row.pages = EstimatePages(characters, perPage);
        return row;
    };
    int bookWords = 0;
    int bookCharacters = 0;
    int tickedWords = 0;
    int tickedCharacters = 0;
    int tickedPages = 0;
    int belowWords = 0;
    int belowCharacters = 0;
    bool anyBelow = false;
    bool allTicked = true;
    // -1 means that the current document was not counted, as opposed to counted with no words; the
    // row is left out only in the first case.
    int currentWords = -1;
    int currentCharacters = 0;
    for (size_t i = 0; i < m_documents.size(); ++i) {
        int words = 0;
        int characters = 0;
        const bool ticked = m_documentList->IsChecked(static_cast<unsigned int>(i));
        // Done before the excluded documents are skipped, so unticking one of those also brings up
        // the row for selected documents.
        allTicked = allTicked && ticked;
        if (!Count(m_documents[i], words, characters))
            continue;
        // The book total takes no notice of the ticks; only the exclusion options keep a document
        // out of it.
        bookWords += words;
        bookCharacters += characters;
        if (ticked) {
            tickedWords += words;
            tickedCharacters += characters;
            // Pages are rounded for each document and then added up. At 1800 per page, two ticked
            // documents of 900 characters make 1 + 1 = 2 pages, where their joint 1800 characters
            // would make 1.
            tickedPages += EstimatePages(characters, perPage);
        }
        if (m_documents[i] == m_current) {
            currentWords = words;
            currentCharacters = characters;
        } else if (m_current && IsBelow(m_documents[i], m_current)) {
            anyBelow = true;
            belowWords += words;
            belowCharacters += characters;
        }
    }
    if (currentWords >= 0)
        rows.push_back(Row(_("Document"), currentWords, currentCharacters));
    // This row covers the current document together with those below it. The -1 of an uncounted
    // current document must not enter the sum: with 500 words below it the row shows 500, not 499.
    if (anyBelow)
        rows.push_back(Row(_("Documents"), belowWords + std::max(currentWords, 0),
                           belowCharacters + (currentWords >= 0 ? currentCharacters : 0)));
    if (!allTicked) {
        qbWordCountRow row = Row(_("Selected documents"), tickedWords, tickedCharacters);
        // Replaces the estimate that Row made from the total with the sum of the pages of each
        // document.
        row.pages = tickedPages;
        rows.push_back(row);
    }
    if (!m_selection.empty()) {
        long characters = 0;
        // The selection is counted as plain text, so the exclusion options do not apply to it.
        const int words = CountWords(m_selection, characters);
        rows.push_back(Row(_("Selection"), words, static_cast<int>(characters)));
    }
    rows.push_back(Row(_("Book"), bookWords, bookCharacters));
    return rows;
}

wxString qbWordCountDialog::BuildReport() const
{
    // Without a usable page size the page figures are left out instead of being shown as 0.
    const bool pages = CharactersPerPage() > 0;
    wxString html = wxS("<html><head></head><body><b>") + _("Words") +
                    wxS("</b><p><table cellpadding=0 cellspacing=0 border=0>");
    for (const qbWordCountRow& row : CountRows()) {
        html << wxS("<tr><td>") << Escaped(row.label + wxS(":")) << wxS("&nbsp;&nbsp;</td><td>") << row.words
             << wxS(" ") << _("words") << wxS("</td><td>&nbsp;&nbsp;(") << row.characters << wxS(" ")
             << _("characters");
        if (pages)
            html << wxS(", ") << row.pages << wxS(" ") << (row.pages == 1 ? _("page") : _("pages"));
        html << wxS(")</td></tr>");
    }
    html << wxS("</table><p></body></html>");
    return html;
}

// Needs the controls to exist, since the rows are built from the ticks and the option fields. Each
// call counts every collected document again.
void qbWordCountDialog::Refresh()
{
    m_report = BuildReport();
    m_reportWindow->SetPage(m_report);
}

// The toolkit calls this when the dialog is accepted, so Cancel drops the edits. The ticks are not
// stored.
bool qbWordCountDialog::TransferDataFromWindow()
{
    // Returning true lets the dialog close normally although nothing is written.
    if (m_project->IsReadOnly())
        return true;
    qbQuobeProjectData& data = m_project->GetProjectData();
    const int perPage = CharactersPerPage();
    // Compares the parsed number and not the field's text, so "1800 " against a stored 1800 is no
    // change. The project is marked modified only when an option really differs.
    const bool changed = data.m_charactersPerPage != perPage || data.m_paragraphsToExclude != m_paragraphs->GetValue() ||
                         data.m_documentsToExclude != m_tags->GetValue() ||
                         data.m_countFootnotes != m_footnotes->GetValue();
    if (!changed)
        return true;
    data.m_charactersPerPage = perPage;
    data.m_paragraphsToExclude = m_paragraphs->GetValue();
    data.m_documentsToExclude = m_tags->GetValue();
    data.m_countFootnotes = m_footnotes->GetValue();
    m_project->SetModified(true);
    return true;
}
