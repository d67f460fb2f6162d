/*
 * Builds three dialogs, for inserting a table, for inserting rows or columns and for entering one
 * length, and makes the table that the first one describes. The first two fill their members
 * through validators; the length dialog converts its text and unit by hand in its two transfer
 * methods. For a new table, the controls fill m_data, Validate turns down a size above the limit,
 * and MakeInsertedTable builds the cells from the same data. SplitData serves both the size check
 * and the building, so both see the same number of text rows. Members that Create reads, such as
 * the template manager, the mode and the label, must be set before it is called.
 */
#include "richtextutils/tables/wxRichTextTableDialogs.h"

#include "richtextutils/tables/wxRichTextTableGalleryDialog.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/valgen.h>

#include <algorithm>
#include <cmath>

// wxWidgets creates these classes by name through their default constructors, so each has to keep
// one.
wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextInsertTableDialog, wxDialog);
wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextInsertRowColDialog, wxDialog);
wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextDimensionDialog, wxDialog);

namespace {

const int kBorder = 5;

// Gives a control the same text as context help and as tooltip.
void Describe(wxWindow* window, const wxString& text)
{
    window->SetHelpText(text);
    window->SetToolTip(text);
}

// The caller must add the returned row to the dialog's sizer. A button the row does not have is
// skipped.
wxStdDialogButtonSizerEx* OkCancelRow(wxDialog* dialog)
{
    wxStdDialogButtonSizerEx* buttons = wxCreateStdDialogButtonSizerEx(dialog, wxOK | wxCANCEL);
    if (wxButton* ok = buttons->GetAffirmativeButton())
        Describe(ok, _("Confirms your changes."));
    if (wxButton* cancel = buttons->GetCancelButton())
        Describe(cancel, _("Cancels this operation."));
    return buttons;
}

// The largest table the dialog lets a writer ask for, on each side, and in all: a section stays
// editable with a table of a thousand rows of a hundred cells, not with the hundred million cells the
// sides allow.
const int kMostCells = 10000;
// A long long, as the products of rows and columns compared with it are and as the %lld in the
// refusal message requires.
const long long kMostTableCells = 100000;
// No row or column is longer or wider than this (in whatever units) nor less than nothing.
const int kLongestDimension = 1000000;

} // namespace

namespace {

// The pieces of the text between separators; a piece after the last separator counts only when it is
// not empty, so a closing separator or line break adds no empty cell or row.
std::vector<wxString> SplitPieces(const wxString& text, const wxString& separator)
{
    // The separator must not be empty, or `start` would never move on; SplitData replaces an empty
    // one first. With a comma, "a,,b," gives "a", "" and "b", and an empty text gives no pieces.
    std::vector<wxString> pieces;
    size_t start = 0;
    while (start < text.length()) {
        const size_t at = text.find(separator, start);
        if (at == wxString::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.length();
    }
    return pieces;
}

} // namespace

// Turns the typed data into rows of at most m_columns texts. With two columns, commas and newlines
// separating rows, "a,b,c" followed by a line "d" gives the rows a b, c and an empty cell, d and
// an empty cell. Without the newline option, "a,b,c" gives a b and a shorter last row holding c,
// so callers must not count on full rows.
std::vector<std::vector<wxString>> wxRichTextInsertTableDialogData::SplitData() const
{
    std::vector<std::vector<wxString>> rows;
    if (m_data.empty())
        return rows;
    // "Tab" and "Line" are the untranslated entries of the separator list. Other text is used as
    // typed and may be longer than one character.
    wxString separator = m_separator;
    if (separator == wxS("Tab"))
        separator = wxS("\t");
    else if (separator == wxS("Line") || separator.empty())
        separator = wxS("\n");
    wxString text = m_data;
    text.Replace(wxS("\r\n"), wxS("\n"));
    // At least 1, because the divisions and the final loop's step depend on it.
    const size_t width = static_cast<size_t>(std::max(1, m_columns));
    std::vector<wxString> pieces;
    // When the separator is itself a line break, a line is a cell and cannot also be a row, so the
    // newline option has no effect here.
    if (separator == wxS("\n") || !m_newlinesSeparateRows) {
        pieces = SplitPieces(text, separator);
    } else {
        // Each line starts a row of its own: its pieces are padded to whole rows, an empty line giving
        // an empty row.
        for (const wxString& line : SplitPieces(text, wxS("\n"))) {
            std::vector<wxString> cells = SplitPieces(line, separator);
            // Rounds the number of cells up to a multiple of the width: three cells at width 2
            // become (3 + 1) / 2 * 2 = 4. An empty line has no cells and would round to 0, which
            // the maximum raises to one whole row.
            const size_t padded = std::max<size_t>(1, (cells.size() + width - 1) / width) * width;
            cells.resize(padded);
            pieces.insert(pieces.end(), cells.begin(), cells.end());
        }
    }
    // The last row takes what is left, and the minimum keeps its end inside the list.
    for (size_t i = 0; i < pieces.size(); i += width)
        rows.emplace_back(pieces.begin() + static_cast<long>(i),
                          pieces.begin() + static_cast<long>(std::min(pieces.size(), i + width)));
    return rows;
}

// Returns the message to show, or an empty string when the table may be inserted. The rows counted
// are the larger of the number asked for and the number the data fills: 1000 rows of 100 columns
// just pass, while 1001 rows are refused.
wxString InsertTableRefusal(const wxRichTextInsertTableDialogData& data)
{
    const long long columns = std::clamp(data.m_columns, 1, kMostCells);
    const long long rows = std::max<long long>(std::clamp(data.m_rows, 1, kMostCells),
                                               static_cast<long long>(data.SplitData().size()));
    if (rows * columns <= kMostTableCells)
        return wxString();
    return wxString::Format(
        _("A table of %lld rows and %lld columns is too large to insert: a table may have "
          "at most %lld cells."),
        rows, columns, kMostTableCells);
}

// Builds the table with its cell attributes and texts. The table grows beyond m_rows when the data
// needs more rows. It is allocated here and not added to `parent`, so the caller has to insert or
// delete it.
wxRichTextTable* MakeInsertedTable(const wxRichTextInsertTableDialogData& data, wxRichTextObject* parent,
                                   const wxColour& textColour)
{
    const std::vector<std::vector<wxString>> texts = data.SplitData();
    // After the limits below, 10000 rows of 100 columns become 100000 / 100 = 1000 rows. As there
    // are at most 10000 columns, the division leaves room for at least 10 rows, so the table is
    // never without any.
    int rows = std::clamp(data.m_rows, 1, kMostCells);
    const int columns = std::clamp(data.m_columns, 1, kMostCells);
    // The dialog refuses larger tables; data from elsewhere is cut back rather than made whole.
    rows = static_cast<int>(std::min<long long>(
        std::max<long long>(rows, static_cast<long long>(texts.size())), kMostTableCells / columns));
    auto* table = new wxRichTextTable(parent);
    table->CreateTable(rows, columns);
    if (!data.m_name.empty())
        table->GetProperties().SetProperty(wxS("Id"), data.m_name);
    // Text keeps 2 mm clear of the cell's lines.
    wxRichTextAttr cellAttributes;
    wxTextAttrDimensions& padding = cellAttributes.GetTextBoxAttr().GetPadding();
    for (wxTextAttrDimension* side :
         {&padding.GetLeft(), &padding.GetRight(), &padding.GetTop(), &padding.GetBottom()})
        side->SetValue(20, wxTEXT_ATTR_UNITS_TENTHS_MM);
    // Without a valid colour the cells set no text colour of their own.
    if (textColour.IsOk())
        cellAttributes.SetTextColour(textColour);
    // A grid drawn once: each cell its right and bottom line, the first row and column the outer top
    // and left, so that no two cells draw the same line.
    const wxColour lineColour = wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVEBORDER);
    auto line = [&lineColour](wxTextAttrBorder& border) {
        border.SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
        border.SetWidth(100, wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT);
        border.SetColour(lineColour);
    };
    // A chosen template turns the plain grid off even when the border option is on.
    const bool grid = data.m_border && data.m_template.IsEmpty();
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            // A fresh copy for each cell, so that the left and top lines of the edge cells do not
            // carry over to the cells after them.
            wxRichTextAttr attributes = cellAttributes;
            wxTextAttrBorders& borders = attributes.GetTextBoxAttr().GetBorder();
            if (grid) {
                line(borders.GetRight());
                line(borders.GetBottom());
                // In a table of two by two, the first cell gets all four lines and the last one
                // only its right and bottom.
                if (column == 0)
                    line(borders.GetLeft());
                if (row == 0)
                    line(borders.GetTop());
            }
            table->GetCell(row, column)->SetAttributes(attributes);
        }
    // Both limits are needed: the number of rows may have been cut back above, and SplitData works
    // with m_columns before it is clamped, so the texts can exceed the table either way.
    for (size_t row = 0; row < texts.size() && row < static_cast<size_t>(rows); ++row)
        for (size_t column = 0; column < texts[row].size() && column < static_cast<size_t>(columns);
             ++column) {
            wxRichTextCell* cell = table->GetCell(static_cast<int>(row), static_cast<int>(column));
            if (!cell || texts[row][column].empty())
                continue;
            // The text goes into the paragraph that CreateTable put in the cell.
            if (auto* paragraph = wxDynamicCast(cell->GetChild(0), wxRichTextParagraph))
                paragraph->AppendChild(new wxRichTextPlainText(texts[row][column], paragraph));
        }
    // The texts were added directly to the paragraphs, so the ranges of the table's content have
    // to be worked out again before it is used.
    table->UpdateRanges();
    return table;
}

// The extra styles are set before the window exists, as context help requires. The controls come
// next, since the size hints are taken from their sizer. False means that the window could not be
// created, and then there are no controls either.
bool wxRichTextInsertTableDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                         const wxPoint& position, const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, position, size, style, wxS("dialog")))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

// Builds the controls from top to bottom, ties them to m_data and then sets up the template list.
// It reads m_data.m_template and m_templateManager, so both must be in place by now.
void wxRichTextInsertTableDialog::CreateControls()
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxGROW | wxALL, kBorder);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    inner->Add(grid, 0, wxGROW);
    // Adds a label to the left column of the two-column grid. The next thing added to the grid
    // lands beside it, so each call must be followed by exactly one control or sizer.
    auto label = [&](const wxString& text) {
        auto* shown = new wxStaticText(this, wxID_STATIC, text);
        grid->Add(shown, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
        return shown;
    };
    label(_("&Name:"));
    auto* name = new wxTextCtrl(this, 10021);
    Describe(name, _("An optional table identifier."));
    grid->Add(name, 1, wxGROW | wxALL, kBorder);
    label(_("Col&umns:"));
    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(sizeRow, 0, wxGROW);
    // The range matches the clamp in TransferDataFromWindow; change both through kMostCells.
    auto* columns = new wxSpinCtrl(this, 10022, wxS("2"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                   1, kMostCells, 2);
    Describe(columns, _("The number of columns."));
    sizeRow->Add(columns, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    sizeRow->AddSpacer(kBorder);
    sizeRow->Add(new wxStaticText(this, wxID_STATIC, _("&Rows:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 kBorder);
    auto* rows = new wxSpinCtrl(this, 10023, wxS("2"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                                kMostCells, 2);
    Describe(rows, _("The number of rows."));
    sizeRow->Add(rows, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    label(_("&Options:"));
    auto* border = new wxCheckBox(this, 10024, _("&Border"));
    Describe(border, _("Check to add a border and divisions."));
    grid->Add(border, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    wxStaticText* templateLabel = label(_("&Table template:"));
    m_templateList =
        new wxComboBox(this, 10002, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
    Describe(m_templateList, _("Available table templates."));
    auto* templateRow = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(templateRow, 1, wxGROW);
    templateRow->Add(m_templateList, 1, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    auto* gallery = new wxButton(this, 10025, _("&Gallery"));
    Describe(gallery, _("Shows a gallery of available table templates."));
    templateRow->Add(gallery, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    m_galleryButton = gallery;

    inner->Add(new wxStaticText(this, wxID_STATIC, _("&Data:")), 0, wxALL, kBorder);
    auto* data = new wxTextCtrl(this, 10001, wxString(), wxDefaultPosition, wxSize(-1, 80),
                                wxTE_MULTILINE | wxTE_PROCESS_TAB);
    Describe(data, _("Optional data to add to the table."));
    inner->Add(data, 1, wxGROW | wxALL, kBorder);
    auto* separatorRow = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(separatorRow, 0, wxGROW);
    separatorRow->Add(new wxStaticText(this, wxID_STATIC, _("&Separator:")), 0,
                      wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    auto* separator =
        new wxComboBox(this, 10000, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_DROPDOWN);
    Describe(separator, _("The separator used when entering table data."));
    separatorRow->Add(separator, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    auto* newlines = new wxCheckBox(this, 10003, _("Ne&wlines separate rows"));
    Describe(newlines, _("Check if newlines separate rows."));
    separatorRow->Add(newlines, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);

    inner->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, kBorder);
    wxStdDialogButtonSizerEx* buttons = wxCreateStdDialogButtonSizerEx(this, wxOK | wxCANCEL);
    if (wxButton* ok = buttons->GetAffirmativeButton()) {
        ok->SetLabel(_("&Insert"));
        Describe(ok, _("Inserts the table into the document."));
    }
    if (wxButton* cancel = buttons->GetCancelButton())
        Describe(cancel, _("Cancels this operation."));
    inner->Add(buttons, 0, wxGROW | wxALL, kBorder);

    // Each validator keeps a pointer to its field of m_data and copies the value both ways, so
    // m_data must stay where it is while the dialog lives, and each field's type has to suit its
    // control.
    name->SetValidator(wxGenericValidator(&m_data.m_name));
    columns->SetValidator(wxGenericValidator(&m_data.m_columns));
    rows->SetValidator(wxGenericValidator(&m_data.m_rows));
    border->SetValidator(wxGenericValidator(&m_data.m_border));
    data->SetValidator(wxGenericValidator(&m_data.m_data));
    separator->SetValidator(wxGenericValidator(&m_data.m_separator));
    newlines->SetValidator(wxGenericValidator(&m_data.m_newlinesSeparateRows));

    if (m_templateManager) {
        RefreshTemplateList();
        m_updating = true;
        // An empty name, or one that is not in the list, selects entry 0, "(none)".
        const int found = m_data.m_template.m_name.empty()
                              ? wxNOT_FOUND
                              : m_templateList->FindString(m_data.m_template.m_name, false);
        m_templateList->SetSelection(found == wxNOT_FOUND ? 0 : found);
        m_updating = false;
    } else {
        // The template controls are hidden, not left out, so m_templateList stays valid for the
        // code below.
        templateLabel->Hide();
        m_templateList->Hide();
        gallery->Hide();
    }
    // Not translated on purpose: SplitData compares the stored text with "Tab" and "Line".
    for (const char* choice : {",", "|", "Tab", "Line"})
        separator->Append(choice);
    m_templateList->Bind(wxEVT_COMBOBOX, &wxRichTextInsertTableDialog::OnTemplateSelected, this);
    gallery->Bind(wxEVT_BUTTON, &wxRichTextInsertTableDialog::OnGallery, this);
    name->SetFocus();
}

// Fills the list again from the manager and selects the same name as before. If that name has
// gone, nothing is selected. "(none)" and "(custom)" must stay entries 0 and 1, because the
// selection handler and the gallery handler rely on those positions.
void wxRichTextInsertTableDialog::RefreshTemplateList()
{
    if (!m_templateList)
        return;
    const wxString remembered = m_templateList->GetStringSelection();
    // Makes OnTemplateSelected ignore selection events that arise while the code itself changes
    // the list.
    m_updating = true;
    m_templateList->Clear();
    m_templateList->Append(_("(none)"));
    m_templateList->Append(_("(custom)"));
    if (m_templateManager)
        for (const wxString& name : m_templateManager->GetTemplates().GetNames())
            m_templateList->Append(name);
    if (!remembered.empty()) {
        const int found = m_templateList->FindString(remembered, false);
        if (found != wxNOT_FOUND)
            m_templateList->SetSelection(found);
    }
    m_updating = false;
}

void wxRichTextInsertTableDialog::OnTemplateSelected(wxCommandEvent& event)
{
    if (m_updating)
        return;
    const int selection = event.GetSelection();
    if (selection == 0) {
        m_data.m_template = wxRichTextTableTemplate();
        m_custom = false;
    } else if (selection == 1) {
        // Keeps the template already in m_data and only marks it as custom.
        m_custom = true;
    } else if (m_templateManager) {
        m_custom = false;
        // Searches by the entry's name instead of counting from its position. A name the manager
        // no longer has leaves the earlier template in place.
        const int found = m_templateManager->GetTemplates().Find(m_templateList->GetString(selection));
        if (found != wxNOT_FOUND)
            m_data.m_template = *m_templateManager->GetTemplates().GetItem(static_cast<size_t>(found));
    }
}

void wxRichTextInsertTableDialog::OnGallery(wxCommandEvent&)
{
    if (!m_templateManager)
        return;
    // Saves what has been typed so far; otherwise TransferDataToWindow below would put older
    // values back into the controls.
    TransferDataFromWindow();
    wxRichTextTableGalleryDialog gallery;
    gallery.SetTemplateManager(m_templateManager);
    gallery.SetOptions(m_data.m_options);
    gallery.SetStyleSheet(m_data.m_styleSheet);
    gallery.SetTemplateName(m_data.m_template.m_name);
    // A custom template may not be among the manager's templates, so it is handed over whole as
    // well as by name.
    if (m_custom)
        gallery.SetCustomTemplate(m_data.m_template);
    gallery.Create(this, 11500, _("Table Template Gallery"));
    if (gallery.ShowModal() != wxID_OK)
        return;
    m_data.m_options = gallery.GetOptions();
    m_data.m_template = gallery.GetSelectedTemplate();
    m_custom = gallery.IsCustomTemplateSelected();
    if (m_data.m_template.IsEmpty())
        return;
    TransferDataToWindow();
    RefreshTemplateList();
    m_updating = true;
    // A custom template is shown as entry 1, any other by its name.
    const int found = m_custom ? 1 : m_templateList->FindString(m_data.m_template.m_name, false);
    if (found != wxNOT_FOUND)
        m_templateList->SetSelection(found);
    m_updating = false;
}

// Reads the controls into m_data first, since the size check works on that data. wxWidgets calls
// this when OK is pressed, and false keeps the dialog open so that the writer can choose a smaller
// size.
bool wxRichTextInsertTableDialog::Validate()
{
    if (!wxDialog::Validate() || !TransferDataFromWindow())
        return false;
    const wxString refusal = InsertTableRefusal(m_data);
    if (refusal.empty())
        return true;
    wxMessageBoxEx(refusal, _("Insert Table"), wxOK | wxICON_EXCLAMATION, this);
    return false;
}

// The clamped numbers go into m_data only; the spin controls are not updated.
bool wxRichTextInsertTableDialog::TransferDataFromWindow()
{
    if (!wxDialog::TransferDataFromWindow())
        return false;
    // A spin control's text may be typed past its range; the table's size is never taken from it.
    m_data.m_rows = std::clamp(m_data.m_rows, 1, kMostCells);
    m_data.m_columns = std::clamp(m_data.m_columns, 1, kMostCells);
    return true;
}

// m_mode chooses the wording: 1 for rows, 2 for columns, anything else for both. A caption that is
// given replaces the title chosen by the mode.
bool wxRichTextInsertRowColDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                          const wxPoint& position, const wxSize& size, long style)
{
    wxString title = caption;
    if (title.empty())
        title = m_mode == 1   ? _("Insert Rows")
                : m_mode == 2 ? _("Insert Columns")
                              : _("Insert Rows or Columns");
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, position, size, style, wxS("dialog")))
        return false;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    outer->Add(grid, 0, wxGROW | wxALL, kBorder);
    m_countLabel = new wxStaticText(this, wxID_STATIC, _("&Number:"));
    grid->Add(m_countLabel, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    m_countCtrl =
        new wxSpinCtrl(this, 10001, wxS("1"), wxDefaultPosition,
                       wxSize(ConvertDialogToPixels(wxSize(47, -1)).x, -1), wxSP_ARROW_KEYS, 0, 100, 1);
    Describe(m_countCtrl, _("The number of rows or columns."));
    grid->Add(m_countCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Position:")), 0,
              wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(radios, 0, wxGROW);
    m_beforeCtrl = new wxRadioButton(this, 10002, _("&Before"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    Describe(m_beforeCtrl, _("Insert before the current position."));
    radios->Add(m_beforeCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    m_afterCtrl = new wxRadioButton(this, 10003, _("&After"));
    Describe(m_afterCtrl, _("Insert after the current position."));
    radios->Add(m_afterCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    m_beforeCtrl->SetValue(true);
    // An empty strip 3 pixels high whose width, 160 dialog units turned into pixels, sets a least
    // width for the dialog.
    outer->Add(ConvertDialogToPixels(wxSize(160, 3)).x, 3, 0, wxALL, 0);
    outer->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, kBorder);
    outer->Add(OkCancelRow(this), 0, wxGROW | wxALL, kBorder);
    m_countCtrl->SetValidator(wxGenericValidator(&m_count));
    // One validator is enough for the pair: with "After" selected, "Before" is off and m_before
    // reads false.
    m_beforeCtrl->SetValidator(wxGenericValidator(&m_before));
    // The longer labels have to be set before SetSizeHints, so that the dialog is sized to hold
    // them.
    if (m_mode == 1)
        m_countLabel->SetLabel(_("&Number of rows:"));
    else if (m_mode == 2)
        m_countLabel->SetLabel(_("&Number of columns:"));
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

wxRichTextDimensionDialog::wxRichTextDimensionDialog() : m_label(_("Value:"))
{
    m_dimension.SetValue(0, wxTEXT_ATTR_UNITS_TENTHS_MM);
}

// Runs the default constructor first, so that the label and the zero dimension are set before
// Create uses them.
wxRichTextDimensionDialog::wxRichTextDimensionDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                     const wxPoint& position, const wxSize& size, long style)
    : wxRichTextDimensionDialog()
{
    Create(parent, id, caption, position, size, style);
}

// The fields have no validators, because one number and one unit together make a single dimension;
// the two transfer methods below do that work.
bool wxRichTextDimensionDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                       const wxPoint& position, const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, position, size, style, wxS("dialog")))
        return false;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(row, 0, wxGROW | wxALL, kBorder);
    m_labelCtrl = new wxStaticText(this, wxID_STATIC, m_label);
    row->Add(m_labelCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    m_valueCtrl = new wxTextCtrl(this, 11505, wxString(), wxDefaultPosition,
                                 wxSize(ConvertDialogToPixels(wxSize(33, -1)).x, -1));
    Describe(m_valueCtrl, _("The dimension value."));
    row->Add(m_valueCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    // The positions matter: both transfer methods use 0 for pixels, 1 for centimetres and 2 for
    // percent.
    const wxString units[] = {_("px"), _("cm"), _("percent")};
    m_unitsCtrl =
        new wxComboBox(this, 11506, units[0], wxDefaultPosition,
                       wxSize(ConvertDialogToPixels(wxSize(40, -1)).x, -1), 3, units, wxCB_READONLY);
    m_unitsCtrl->SetSelection(0);
    Describe(m_unitsCtrl, _("The dimension units."));
    row->Add(m_unitsCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    outer->Add(ConvertDialogToPixels(wxSize(167, 3)).x, 3, 0, wxALL, 0);
    outer->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxALL, kBorder);
    outer->Add(OkCancelRow(this), 0, wxGROW | wxALL, kBorder);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    m_valueCtrl->SetFocus();
    return true;
}

// Shows the dimension as a number and a unit. A dimension that is not valid appears as 0 pixels.
bool wxRichTextDimensionDialog::TransferDataToWindow()
{
    wxDialog::TransferDataToWindow();
    wxString value = wxS("0");
    // The unit's position in the list, with 3 as a mark for points, which the list lacks.
    int units = 0;
    if (m_dimension.IsValid()) {
        switch (m_dimension.GetUnits()) {
        case wxTEXT_ATTR_UNITS_TENTHS_MM:
            // There are 100 tenths of a millimetre in a centimetre, so 254 is shown as 2.54.
            value = wxString::Format(wxS("%.2f"), m_dimension.GetValue() / 100.0);
            units = 1;
            break;
        case wxTEXT_ATTR_UNITS_PERCENTAGE:
            value = wxString::Format(wxS("%d"), m_dimension.GetValue());
            units = 2;
            break;
        case wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT:
            value = wxString::Format(wxS("%.2f"), m_dimension.GetValue() / 100.0);
            units = 3;
            break;
        default:
            value = wxString::Format(wxS("%d"), m_dimension.GetValue());
            units = m_dimension.GetUnits() == wxTEXT_ATTR_UNITS_POINTS ? 3 : 0;
            break;
        }
    }
    m_labelCtrl->SetLabel(m_label);
    m_valueCtrl->SetValue(value);
    // Points have no entry of their own: they show as pixels, which is what a confirmation returns.
    m_unitsCtrl->SetSelection(units < 3 ? units : 0);
    return true;
}

// Returns true whatever was typed: text that cannot be read as a number counts as 0, and so does a
// negative number.
bool wxRichTextDimensionDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    const int entry = m_unitsCtrl->GetSelection();
    const wxString text = m_valueCtrl->GetValue().Strip(wxString::both);
    if (entry == 1) {
        double number = 0;
        // Tries a decimal point first and then the locale's own decimal sign, so that "2.5" is
        // read everywhere and "2,5" where the locale writes a comma.
        if (!text.ToCDouble(&number) && !text.ToDouble(&number))
            number = 0;
        // Centimetres to tenths of a millimetre: 2.5 becomes 250. The conversion to int below
        // drops any fraction that remains.
        const float product = static_cast<float>(number) * 100.0f;
        // A number past what an int holds (or not a number) would be undefined when converted.
        const int value = std::isfinite(product)
                              ? static_cast<int>(std::clamp(product, 0.0f, float(kLongestDimension)))
                              : 0;
        m_dimension.SetValue(value, wxTEXT_ATTR_UNITS_TENTHS_MM);
    } else {
        long number = 0;
        // The leading whole number of the text, as a user who typed "12px" means.
        wxString digits;
        size_t i = 0;
        if (i < text.length() && (text[i] == '-' || text[i] == '+'))
            digits += text[i++];
        while (i < text.length() && text[i] >= '0' && text[i] <= '9')
            digits += text[i++];
        // Fails when there are no digits or when the number is too large for a long, and both give
        // 0.
        if (!digits.ToLong(&number))
            number = 0;
        // The clamp comes before the conversion to int, so a long that an int cannot hold is cut
        // to the limit first.
        m_dimension.SetValue(static_cast<int>(std::clamp<long>(number, 0, kLongestDimension)),
                             entry == 2 ? wxTEXT_ATTR_UNITS_PERCENTAGE : wxTEXT_ATTR_UNITS_PIXELS);
    }
    return true;
}
