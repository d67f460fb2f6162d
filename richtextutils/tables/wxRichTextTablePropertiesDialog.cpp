/*
 * Shows one table's properties on a notebook of pages and, once the user accepts, puts an altered
 * clone in the table's place as an undoable step. SetTable fills two copies of one record: the
 * pages edit the working copy, while the other is the reference for detecting changes and
 * restoring borders. Opening the dialog carries values from the record to the controls and OK
 * carries them back, through the pages' transfer methods and through validators that point
 * straight into the working copy. The table and the editable flag must be set before Create,
 * because page constructors read both.
 */
#include "richtextutils/tables/wxRichTextTablePropertiesDialog.h"

#include "richtextutils/RichTextTableUtils.h"
#include "richtextutils/tables/RichTextTableEditing.h"
#include "richtextutils/tables/wxRichTextTableBorderPreviewCtrl.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextTablePropertiesDialog, wxDialog);
wxIMPLEMENT_CLASS(wxRichTextTablePropertiesTablePage, wxPanel);
wxIMPLEMENT_CLASS(wxRichTextTablePropertiesColumnsPage, wxPanel);
wxIMPLEMENT_CLASS(wxRichTextTablePropertiesBordersPage, wxPanel);
wxIMPLEMENT_CLASS(wxRichTextTablePropertiesSpacingPage, wxPanel);
wxIMPLEMENT_CLASS(wxRichTextTablePropertiesBackgroundPage, wxPanel);
wxIMPLEMENT_CLASS(wxRichTextTablePropertiesDescriptionPage, wxPanel);

wxRichTextHelpInfo wxRichTextTablePropertiesDialog::sm_helpInfo;
// Index of the page last shown, shared by all instances, so that a newly opened dialog starts on
// the page where the previous one was left.
int wxRichTextTablePropertiesDialog::sm_lastPage = 0;
// Owned here: SetPageFactory deletes the old factory when a different one takes its place. Null
// means that there are no extra pages, and each use below tests for that.
wxRichTextTablePropertiesPageFactory* wxRichTextTablePropertiesDialog::sm_pageFactory = nullptr;

namespace {

// The four preset buttons are numbered ID_PRESET_NONE + i, so 11521 to 11523 are taken although no
// name here holds them. The spacing page does the same from ID_SPACING_FIRST, with three ids for
// each of four sides, 10763 to 10774. Handlers are bound by id, so a new control that reused one
// of these on the same page would share its handlers. The dialog window itself is created with
// 11500.
enum
{
    ID_NOTEBOOK = 11501,
    ID_TABLE_PAGE = 11502,
    ID_DESCRIPTION_PAGE = 11503,
    ID_TABLE_WIDTH_CHECK = 11504,
    ID_TABLE_WIDTH_TEXT = 11505,
    ID_TABLE_WIDTH_UNITS = 11506,
    ID_SET_BOX = 11507,
    ID_CLEAR_BOX = 11508,
    ID_COLUMNS_PAGE = 11509,
    ID_COLUMNS_WINDOW = 11510,
    ID_BORDERS_PAGE = 11511,
    ID_BORDER_PREVIEW = 11512,
    ID_RESTORE_BORDERS = 11513,
    ID_BORDER_WIDTH = 11514,
    ID_BORDER_UNITS = 11515,
    ID_BORDER_STYLE = 11516,
    ID_BORDER_COLOUR = 11517,
    ID_BORDER_SET_ALL = 11518,
    ID_BORDER_TIPS = 11519,
    ID_PRESET_NONE = 11520,
    ID_SPACING_PAGE = 11524,
    ID_BACKGROUND_PAGE = 11526,
    ID_BACKGROUND_COLOUR = 11527,
    ID_CLEAR_BACKGROUND = 11528,
    ID_REPEAT_HEADER = 11529,
    ID_HEADER_ROWS = 11530,
    ID_REPEAT_FOOTER = 11531,
    ID_FOOTER_ROWS = 11532,
    ID_HEADER_LABELS = 11533,
    ID_FOOTER_LABELS = 11534,
    ID_COLLAPSE_BORDERS = 11535,
    ID_WRAP_TEXT = 11536,
    ID_TITLE = 11540,
    ID_DESCRIPTION = 11541,
    ID_CELL_HEADER = 11542,
    ID_CLEAR_COLUMN_WIDTHS = 11543,
    ID_NOTES = 11544,
    ID_SPACING_FIRST = 10763
};

wxRichTextTablePropertiesDialog* DialogOf(const wxWindow* page)
{
    return wxRichTextTablePropertiesDialog::GetDialog(page);
}

// A page that has no properties dialog among its ancestors counts as read-only. A true result
// therefore also proves that DialogOf(page) is not null.
bool Editable(const wxWindow* page)
{
    wxRichTextTablePropertiesDialog* dialog = DialogOf(page);
    return dialog && dialog->m_editable;
}

void AddHeading(wxWindow* parent, wxSizer* sizer, const wxString& text)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* label = new wxStaticText(parent, wxID_STATIC, text);
    label->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
    // GTK sizes the label for the face it was made with and wraps the wider bold text into a second,
    // hidden line; the bold text's own extent keeps it on one.
    const wxSize extent = label->GetTextExtent(text);
    label->SetMinSize(wxSize(extent.x + 4, -1));
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    row->Add(new wxStaticLine(parent, wxID_STATIC), 1, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxALL, 5);
}

// The list starts on its first entry, so units must hold at least one string. It is read-only for
// typing, which lets callers treat the selection index as the unit.
wxComboBox* UnitsList(wxWindow* parent, wxWindowID id, const wxArrayString& units, int width, const wxString& help)
{
    auto* list = new wxComboBox(parent, id, units[0], wxDefaultPosition, wxSize(width, -1), units, wxCB_READONLY);
    if (!help.empty())
        list->SetHelpText(help);
    return list;
}

// Translates each text at the moment of the call and keeps the given order. Callers depend on that
// order: the border page turns the selected index into a unit through kBorderUnits.
wxArrayString Strings(std::initializer_list<const char*> texts)
{
    wxArrayString strings;
    for (const char* text : texts)
        strings.Add(wxGetTranslation(text));
    return strings;
}

// Every page is a panel named "panel" laid out by one vertical sizer.
wxBoxSizer* StartPage(wxPanel* page, wxWindow* parent, wxWindowID id, long style)
{
    // The window is created here and not in a base constructor, so nothing that needs a parent or
    // a child control may run earlier. After this call the page has its parent, which is what lets
    // the constructors find the dialog with DialogOf.
    page->Create(parent, id, wxDefaultPosition, wxDefaultSize, style, wxS("panel"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    page->SetSizer(sizer);
    return sizer;
}

// Takes the page's minimum size from its sizer, so it has to come last in a page constructor,
// after the controls have been added and the long labels wrapped.
void FitPage(wxPanel* page)
{
    if (page->GetSizer())
        page->GetSizer()->SetSizeHints(page);
}

// Keeps a control's enabled state in step with the dialog by answering its update events, which
// travel up from the control to the page. One binding serves every control on the page with that
// id, as with the two labels around a row count. The extra condition runs only after Editable has
// succeeded, so it may use the dialog without testing for null.
void BindEditableUpdate(wxWindow* page, wxWindowID id, std::function<bool()> extra = nullptr)
{
    page->Bind(
        wxEVT_UPDATE_UI,
        [page, extra](wxUpdateUIEvent& event) { event.Enable(Editable(page) && (!extra || extra())); }, id);
}

// An explicit "no line", as opposed to a border that has no style at all. The style flag is set,
// so HasStyle is true and the value says that the line is to be absent; a border without the flag
// says nothing about the line.
wxTextAttrBorder NoLine()
{
    wxTextAttrBorder line;
    line.SetStyle(wxTEXT_BOX_ATTR_BORDER_NONE);
    line.SetFlags(wxTEXT_BOX_ATTR_BORDER_STYLE);
    line.SetWidth(wxTextAttrDimension(0, wxTEXT_ATTR_UNITS_TENTHS_MM));
    return line;
}

// False both for an explicit "no line" and for a border whose style is not set, so "Set Properties
// for All" neither draws absent lines nor touches undecided ones.
bool ActiveLine(const wxTextAttrBorder& line)
{
    return line.HasStyle() && line.GetStyle() != wxTEXT_BOX_ATTR_BORDER_NONE;
}

// Positions match the "px", "cm", "pt" entries of the border page's units list; the selected index
// is looked up here directly. Centimetres are stored as tenths of a millimetre, and points as
// hundredths. Reordering either side alone would give widths the wrong unit.
const int kBorderUnits[] = {wxTEXT_ATTR_UNITS_PIXELS, wxTEXT_ATTR_UNITS_TENTHS_MM, wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT};
// Positions match the style names appended in the borders page constructor, "None" first and
// "Outset" last. Both lookups run over exactly nine entries, so a new style needs a change here,
// in the names and in those bounds.
const int kBorderStyles[] = {wxTEXT_BOX_ATTR_BORDER_NONE,   wxTEXT_BOX_ATTR_BORDER_SOLID,  wxTEXT_BOX_ATTR_BORDER_DOTTED,
                             wxTEXT_BOX_ATTR_BORDER_DASHED, wxTEXT_BOX_ATTR_BORDER_DOUBLE, wxTEXT_BOX_ATTR_BORDER_GROOVE,
                             wxTEXT_BOX_ATTR_BORDER_RIDGE,  wxTEXT_BOX_ATTR_BORDER_INSET,  wxTEXT_BOX_ATTR_BORDER_OUTSET};

} // namespace

// ---------------------------------------------------------------------------------------------------

bool wxRichTextTablePropertiesDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                             const wxPoint& position, const wxSize& size, long style)
{
    // While this is set, page change events do not update sm_lastPage. Building the notebook and
    // selecting the remembered page can both raise such events, and the first of them would
    // otherwise overwrite the index before it is used below.
    m_creating = true;
    // Set before the window is created, since the context help button has to be known by then.
    // Recursive validation carries a transfer on the dialog down through the notebook to its
    // pages, and blocking events keeps command events raised in the dialog from reaching the
    // parent window.
    SetExtraStyle(wxWS_EX_CONTEXTHELP | wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, position, size, style, wxS("dialog"));
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    // The remembered index may come from a dialog with more pages, for instance when a page
    // factory was in place at that time. If it does not fit this notebook, the default selection
    // stays.
    if (sm_lastPage >= 0 && sm_lastPage < static_cast<int>(m_notebook->GetPageCount()))
        m_notebook->SetSelection(sm_lastPage);
    m_creating = false;
    return true;
}

void wxRichTextTablePropertiesDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND | wxALL, border);

    m_notebook = new wxNotebook(this, ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize, 0, wxS("notebook"));
    // The pages are built here, and their constructors already look up the dialog, its table and
    // its record. The columns page even adds entries to the record, so m_table and m_data must be
    // filled before this point.
    m_tablePage = new wxRichTextTablePropertiesTablePage(m_notebook, ID_TABLE_PAGE, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_notebook->AddPage(m_tablePage, _("Table"), false);
    m_columnsPage = new wxRichTextTablePropertiesColumnsPage(m_notebook, ID_COLUMNS_PAGE, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_notebook->AddPage(m_columnsPage, _("Columns"), false);
    m_bordersPage = new wxRichTextTablePropertiesBordersPage(m_notebook, ID_BORDERS_PAGE, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_notebook->AddPage(m_bordersPage, _("Borders"), false);
    m_spacingPage = new wxRichTextTablePropertiesSpacingPage(m_notebook, ID_SPACING_PAGE, wxTAB_TRAVERSAL);
    m_notebook->AddPage(m_spacingPage, _("Spacing"), false);
    m_backgroundPage = new wxRichTextTablePropertiesBackgroundPage(m_notebook, ID_BACKGROUND_PAGE, wxTAB_TRAVERSAL);
    m_notebook->AddPage(m_backgroundPage, _("Background"), false);
    m_descriptionPage =
        new wxRichTextTablePropertiesDescriptionPage(m_notebook, ID_DESCRIPTION_PAGE, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_notebook->AddPage(m_descriptionPage, _("Description"), false);
    inner->Add(m_notebook, 1, wxEXPAND | wxALL, border);

    auto* buttons = new wxStdDialogButtonSizerEx;
    inner->Add(buttons, 0, wxEXPAND);
    const struct
    {
        wxWindowID id;
        const char* label;
        const char* help;
    } kButtons[] = {{wxID_OK, "OK", "Confirms your choices."},
                    {wxID_CANCEL, "Cancel", "Cancels this operation."},
                    {wxID_HELP, "&Help", "Shows help on this dialog."}};
    for (const auto& b : kButtons) {
        auto* button = new wxButton(this, b.id, wxGetTranslation(b.label));
        button->SetHelpText(wxGetTranslation(b.help));
        buttons->AddButton(button);
    }
    buttons->Realize();

    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED,
         [this](wxBookCtrlEvent& event) {
             // Only changes made after creation are remembered. The event is skipped so that the
             // notebook's own handling still goes on.
             if (!m_creating)
                 sm_lastPage = event.GetSelection();
             event.Skip();
         },
         ID_NOTEBOOK);
    Bind(wxEVT_BUTTON, &wxRichTextTablePropertiesDialog::OnHelp, this, wxID_HELP);
    // Help needs both a help id and a customization object to show it, so the button is greyed out
    // unless both are there.
    Bind(wxEVT_UPDATE_UI,
         [this](wxUpdateUIEvent& event) { event.Enable(GetHelpId() != -1 && GetUICustomization()); }, wxID_HELP);

    // Extra pages come after the built-in ones, so they do not shift the indexes of those.
    // InitPages runs once the pages exist and gets the block that SetTable stored.
    if (sm_pageFactory) {
        sm_pageFactory->CreatePages(this, m_notebook);
        sm_pageFactory->InitPages(this, m_table, GetBlock());
    }
}

// Returns false when there is nothing to show the help with or no help id is set; otherwise it
// passes on the customization object's answer.
bool wxRichTextTablePropertiesDialog::ShowHelp(wxWindow* window)
{
    if (GetUICustomization() && GetHelpId() != -1)
        return GetUICustomization()->ShowHelp(window, GetHelpId());
    return false;
}

void wxRichTextTablePropertiesDialog::OnHelp(wxCommandEvent&)
{
    if (GetHelpId() != -1 && GetUICustomization())
        ShowHelp(this);
}

// Starts from an empty record, so nothing survives from a table set earlier. The working copy is
// taken from the reference after reading, which makes the two equal at the start. Column widths
// are not complete yet: the columns page adds one entry for each column when it is built, and then
// brings the two copies level again.
void wxRichTextTablePropertiesDialog::SetTable(wxRichTextTable* table, const wxRichTextTableBlock& block)
{
    m_table = table;
    m_initialData = wxRichTextTablePropertiesData();
    m_initialData.FromTable(table, block);
    m_data = m_initialData;
}

// The block constructor takes both columns first and then both rows, the reverse of the usual row
// and column order of GetCell.
wxRichTextTableBlock wxRichTextTablePropertiesDialog::GetBlock() const
{
    return wxRichTextTableBlock(m_data.m_startColumn, m_data.m_endColumn, m_data.m_startRow, m_data.m_endRow);
}

// Extra pages are asked first, because their values are not in the record compared below. The
// comparison sees only what the pages have transferred, so it means something only after the
// dialog was accepted.
bool wxRichTextTablePropertiesDialog::HasChanged()
{
    if (sm_pageFactory && sm_pageFactory->HasChanged(this, m_table))
        return true;
    return m_data != m_initialData;
}

// Changes go to a clone and the original table is left alone, so it can serve as the state to go
// back to on undo. Returns false, with nothing changed, if there is no table or control or the
// clone cannot be made. The reference record goes along with the working one so that the two can
// be compared value by value.
bool wxRichTextTablePropertiesDialog::ApplyChanges(wxRichTextCtrl* control)
{
    if (!m_table || !control)
        return false;
    wxRichTextTable* clone = wxDynamicCast(CloneTable(m_table), wxRichTextTable);
    if (!clone)
        return false;
    m_data.ApplyToTable(clone, m_initialData);
    if (sm_pageFactory)
        sm_pageFactory->ApplyToTable(this, clone);
    // Ranges are recalculated and the whole layout marked stale before the clone enters the
    // document, because the edits above may have changed widths, padding and text flow.
    clone->UpdateRanges();
    clone->Invalidate(wxRICHTEXT_ALL);
    // The caret's cell goes with the old table; the control must not keep pointing into it, and the
    // caret stays in the same cell of the new one.
    int row = -1;
    int column = -1;
    const long caret = control->GetCaretPosition();
    // True only if the focus object is a direct child of this table and is found among its cells;
    // row and column are then filled in. The tests stop at the first failure, so a missing focus
    // object is never followed. With focus in a paragraph outside the table, row and column stay
    // at -1 and are not used.
    const bool inCell = control->GetFocusObject() && control->GetFocusObject()->GetParent() == m_table &&
                        FindTableCell(m_table, control->GetFocusObject(), row, column);
    if (inCell)
        control->SetFocusObject(m_table->GetParentContainer(), false);
    ReplaceTableWithUndo(control, m_table, clone, _("Change Table Properties"));
    // The old pointer no longer stands for the table in the document, so the dialog follows the
    // replacement.
    m_table = clone;
    // The caret position counts within the focused container. The saved number therefore fits only
    // after the matching cell of the clone has the focus, and the order of the two calls below
    // matters. If that cell does not exist, the focus stays on the container around the table.
    if (wxRichTextCell* cell = inCell ? clone->GetCell(row, column) : nullptr) {
        control->SetFocusObject(cell, false);
        control->SetCaretPosition(caret);
    }
    return true;
}

// Reports success whatever the base class returns, so a validator that fails on one control does
// not make opening the dialog count as failed. The transfer reaches the pages through the
// recursive validation set in Create.
bool wxRichTextTablePropertiesDialog::TransferDataToWindow()
{
    wxDialog::TransferDataToWindow();
    return true;
}

// The OK button closes the dialog only if this returns true. The fixed result means that a failed
// transfer of a single value does not hold the dialog open.
bool wxRichTextTablePropertiesDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    return true;
}

// Compares class info by identity, so a page of a derived class is not found under its base class.
// The first match wins, and before the notebook exists the answer is null.
wxWindow* wxRichTextTablePropertiesDialog::FindPage(wxClassInfo* info) const
{
    if (!m_notebook)
        return nullptr;
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i)
        if (m_notebook->GetPage(i)->GetClassInfo() == info)
            return m_notebook->GetPage(i);
    return nullptr;
}

// Builds a sentence for the user, with rows and columns counted from one. For example, rows 0 to 1
// and column 2 with the subject "Cell changes" give "Cell changes will apply to rows 1 to 2,
// column 3." Without a table, or with a block that covers all of it, the sentence names the whole
// table.
wxString wxRichTextTablePropertiesDialog::DescribeScope(const wxString& subject) const
{
    wxString text = wxString::Format(_("%s will apply to"), subject) + wxS(" ");
    if (!m_table || m_data.IsWholeTable(m_table))
        return text + _("the whole table") + wxS(".");
    if (m_data.m_startRow == m_data.m_endRow)
        text += wxString::Format(_("row %d"), m_data.m_startRow + 1);
    else
        text += wxString::Format(_("rows %d to %d"), m_data.m_startRow + 1, m_data.m_endRow + 1);
    text += wxS(", ");
    if (m_data.m_startColumn == m_data.m_endColumn)
        text += wxString::Format(_("column %d"), m_data.m_startColumn + 1);
    else
        text += wxString::Format(_("columns %d to %d"), m_data.m_startColumn + 1, m_data.m_endColumn + 1);
    return text + wxS(".");
}

// Climbs from the given window through its parents, starting with the window itself. It is needed
// because a page's direct parent is the notebook and not the dialog. Null means that the window
// sits in some other kind of dialog.
wxRichTextTablePropertiesDialog* wxRichTextTablePropertiesDialog::GetDialog(const wxWindow* page)
{
    for (wxWindow* window = const_cast<wxWindow*>(page); window; window = window->GetParent())
        if (auto* dialog = wxDynamicCast(window, wxRichTextTablePropertiesDialog))
            return dialog;
    return nullptr;
}

// Takes ownership of the factory. Passing the current one again leaves it alive, and passing null
// deletes it and turns the extra pages off.
void wxRichTextTablePropertiesDialog::SetPageFactory(wxRichTextTablePropertiesPageFactory* factory)
{
    if (sm_pageFactory && sm_pageFactory != factory)
        delete sm_pageFactory;
    sm_pageFactory = factory;
}

// ---------------------------------------------------------------------------------------------------

wxRichTextTableBlock TablePropertiesBlock(wxRichTextCtrl* control, wxRichTextTable* table)
{
    // The answer whenever no particular cells are singled out. Both ends of the block are
    // inclusive, hence the - 1, and an empty table would give the end -1; EditTableProperties
    // turns such tables away beforehand.
    wxRichTextTableBlock whole(0, table->GetColumnCount() - 1, 0, table->GetRowCount() - 1);
    const wxRichTextSelection& selection = control->GetSelection();
    // Whole cells are selected. The result is the smallest rectangle around them, so it can take
    // in cells that are not selected: cells at row 1, column 1 and at row 2, column 3 give rows 1
    // to 2 and columns 1 to 3.
    if (selection.GetCount() > 0 && selection.GetContainer() == table) {
        // The first values start beyond the table and the last values at -1, so the first selected
        // cell replaces all four. A lastRow still at -1 after the loops means that no cell
        // matched.
        int firstRow = table->GetRowCount(), lastRow = -1, firstColumn = table->GetColumnCount(), lastColumn = -1;
        for (int row = 0; row < table->GetRowCount(); ++row)
            for (int column = 0; column < table->GetColumnCount(); ++column) {
                wxRichTextCell* cell = table->GetCell(row, column);
                if (!cell)
                    continue;
                bool inside = false;
                // A cell counts as selected if its start position lies in any of the selection's
                // ranges. The search ends at the first range that holds it.
                for (size_t i = 0; i < selection.GetCount() && !inside; ++i)
                    inside = selection.GetRange(i).Contains(cell->GetRange().GetStart());
                if (inside) {
                    firstRow = std::min(firstRow, row);
                    lastRow = std::max(lastRow, row);
                    firstColumn = std::min(firstColumn, column);
                    lastColumn = std::max(lastColumn, column);
                }
            }
        if (lastRow >= 0)
            return wxRichTextTableBlock(firstColumn, lastColumn, firstRow, lastRow);
        return whole;
    }
    int row = -1;
    int column = -1;
    // With the caret inside a cell, selecting exactly all of its content counts as choosing that
    // cell. Selecting only part of the text, or nothing, falls through to the whole table.
    if (GetCaretTable(control, &row, &column) == table) {
        wxRichTextCell* cell = table->GetCell(row, column);
        if (cell && control->HasSelection() && control->GetSelectionRange() == cell->GetOwnRange())
            return wxRichTextTableBlock(column, column, row, row);
    }
    return whole;
}

bool EditTableProperties(wxRichTextCtrl* control, wxRichTextTable* table, wxWindow* parent)
{
    // A table without rows or columns has no valid block and no first row to take column widths
    // from.
    if (!control || !table || table->GetRowCount() == 0 || table->GetColumnCount() == 0)
        return false;
    wxRichTextTablePropertiesDialog dialog;
    // Table and editable flag come before Create. The columns page makes its fields from the table
    // in its constructor and fixes their enabled state there, so setting either one later would
    // not reach them.
    dialog.SetTable(table, TablePropertiesBlock(control, table));
    dialog.m_editable = control->IsEditable();
    dialog.Create(wxGetTopLevelParent(parent), 11500, _("Table Properties"), wxDefaultPosition, wxSize(400, 300),
                  wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    // A read-only control can still open the dialog to look at the values, but nothing is applied.
    // HasChanged comes last because it needs the values that closing with OK has just transferred.
    // An accepted dialog without changes returns false and leaves the table in place.
    if (dialog.ShowModal() == wxID_OK && control->IsEditable() && dialog.HasChanged())
        return dialog.ApplyChanges(control);
    return false;
}

// ---------------------------------------------------------------------------------------------------

wxRichTextTablePropertiesTablePage::wxRichTextTablePropertiesTablePage(wxWindow* parent, wxWindowID id, long style)
{
    wxBoxSizer* sizer = StartPage(this, parent, id, style);
    AddHeading(this, sizer, _("Properties"));
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("About:")));
    m_aboutText = new wxStaticText(this, wxID_STATIC, wxString());
    grid->Add(m_aboutText, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Box properties:")), 0, wxALIGN_CENTER_VERTICAL);
    auto* boxButtons = new wxBoxSizer(wxHORIZONTAL);
    auto* set = new wxButton(this, ID_SET_BOX, _("&Set"));
    set->SetHelpText(_("Sets the overall table attributes."));
    auto* clear = new wxButton(this, ID_CLEAR_BOX, _("C&lear"));
    clear->SetHelpText(_("Clears the attributes."));
    boxButtons->Add(set, 0, wxRIGHT, 5);
    boxButtons->Add(clear);
    grid->Add(boxButtons);
    grid->AddSpacer(0);
    auto* note = new wxStaticText(this, wxID_STATIC,
                                  _("Use these settings to add a further border and set other properties for the table."));
    note->Wrap(ConvertDialogToPixels(wxSize(200, 0)).x);
    grid->Add(note);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 5);

    AddHeading(this, sizer, _("Header and footer"));
    // Builds one "repeat" line, a check box with a row count below it, for both the header and the
    // footer. The count's validator writes to the page's own variable and not to the record,
    // because the record's 0 means "off" while the field should still offer a useful number.
    auto addRepeat = [&](wxCheckBox*& check, wxWindowID checkId, const wxString& label, const wxString& help,
                         wxWindowID labelsId, const wxString& first, wxWindowID spinId, const wxString& spinHelp,
                         int* value) {
        check = new wxCheckBox(this, checkId, label);
        check->SetHelpText(help);
        sizer->Add(check, 0, wxLEFT | wxRIGHT, 5);
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(new wxStaticText(this, labelsId, first), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
        // GTK's spin button needs room for its own two buttons; narrower, it complains as it lays out.
        auto* spin = new wxSpinCtrl(this, spinId, wxS("0"), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                                    100, 0);
        spin->SetHelpText(spinHelp);
        spin->SetValidator(wxGenericValidator(value));
        line->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
        line->Add(new wxStaticText(this, labelsId, _("rows")), 0, wxALIGN_CENTER_VERTICAL);
        sizer->Add(line, 0, wxLEFT | wxTOP | wxBOTTOM, 15);
        // The update handlers run long after this helper has returned, so they copy this pointer
        // and do not capture the helper's parameter.
        wxCheckBox* box = check;
        BindEditableUpdate(this, checkId);
        BindEditableUpdate(this, labelsId, [box] { return box->GetValue(); });
        BindEditableUpdate(this, spinId, [box] { return box->GetValue(); });
    };
    addRepeat(m_repeatHeaderCheck, ID_REPEAT_HEADER, _("Repeat &header:"), _("Check for a repeating header."),
              ID_HEADER_LABELS, _("The first"), ID_HEADER_ROWS, _("The number of rows to use as a header."),
              &m_headerRowCount);
    addRepeat(m_repeatFooterCheck, ID_REPEAT_FOOTER, _("Repeat &footer:"), _("Check for a repeating footer."),
              ID_FOOTER_LABELS, _("The last"), ID_FOOTER_ROWS, _("The number of rows to use as a footer."),
              &m_footerRowCount);

    AddHeading(this, sizer, _("Cell headers"));
    // The three states carry the values 0, 1 and 2 of m_cellHeaders. The user may also pick the
    // third state, and so return to "mixed" after trying one of the others.
    m_cellHeaderCheck = new wxCheckBox(this, ID_CELL_HEADER, _("The selected cells are hea&der cells"), wxDefaultPosition,
                                       wxDefaultSize, wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER);
    m_cellHeaderCheck->SetHelpText(_("Check to specify whether the selected cells are header cells or not."));
    sizer->Add(m_cellHeaderCheck, 0, wxALL, 5);
    m_cellHeaderScopeText = new wxStaticText(this, wxID_STATIC, wxString());
    sizer->Add(m_cellHeaderScopeText, 0, wxEXPAND | wxALL, 5);

    Bind(wxEVT_BUTTON, &wxRichTextTablePropertiesTablePage::OnSetBox, this, ID_SET_BOX);
    Bind(wxEVT_BUTTON, &wxRichTextTablePropertiesTablePage::OnClearBox, this, ID_CLEAR_BOX);
    BindEditableUpdate(this, ID_SET_BOX);
    // There is something to clear if any character or paragraph flag is set or any box property
    // differs from its default. The dialog is not tested for null, as this runs only when the page
    // is editable.
    BindEditableUpdate(this, ID_CLEAR_BOX, [this] {
        wxRichTextTablePropertiesDialog* dialog = DialogOf(this);
        const wxRichTextAttr& attr = dialog->GetData().m_tableAttr;
        return attr.GetFlags() != 0 || !attr.GetTextBoxAttr().IsDefault();
    });
    BindEditableUpdate(this, ID_CELL_HEADER);
    FitPage(this);
}

bool wxRichTextTablePropertiesTablePage::TransferDataToWindow()
{
    wxRichTextTablePropertiesDialog* dialog = DialogOf(this);
    wxRichTextTablePropertiesData& data = dialog->GetData();
    m_repeatHeaderCheck->SetValue(data.m_headerRows != 0);
    // A record with 0 header rows shows the box unticked and the count at 1, so ticking the box
    // alone gives one header row. With 3 rows the box is ticked and the count is 3. Both counts
    // must be set before the base class transfer at the end, which copies them into the spin
    // controls.
    m_headerRowCount = data.m_headerRows ? data.m_headerRows : 1;
    m_repeatFooterCheck->SetValue(data.m_footerRows != 0);
    m_footerRowCount = data.m_footerRows ? data.m_footerRows : 1;
    m_cellHeaderCheck->Set3StateValue(static_cast<wxCheckBoxState>(data.m_cellHeaders));
    m_cellHeaderScopeText->SetLabel(dialog->DescribeScope(_("Cell header changes")));
    if (wxRichTextTable* table = dialog->GetTable()) {
        wxString about = wxString::Format(_("This table has %d rows and %d columns."), table->GetRowCount(),
                                          table->GetColumnCount());
        about += wxS(" ") + dialog->DescribeScope(_("Cell changes"));
        // Spans are described only for a block of a single cell. For a wider block the cell stays
        // null and the sentence is left out.
        wxRichTextCell* cell = data.m_startRow == data.m_endRow && data.m_startColumn == data.m_endColumn
                                   ? table->GetCell(data.m_startRow, data.m_startColumn)
                                   : nullptr;
        if (cell && (cell->GetRowSpan() > 1 || cell->GetColSpan() > 1)) {
            // Lists only the directions that span more than one cell. Two rows and three columns
            // give "2 rows and 3 columns"; a cell that spans columns alone gives "3 columns"
            // without the "and".
            wxString spans;
            if (cell->GetRowSpan() > 1)
                spans = wxString::Format(_("%d rows"), cell->GetRowSpan());
            if (cell->GetColSpan() > 1) {
                if (!spans.empty())
                    spans += wxS(" ") + _("and") + wxS(" ");
                spans += wxString::Format(_("%d columns"), cell->GetColSpan());
            }
            about += wxS(" ") +
                     wxString::Format(_("The cell at row %d, column %d spans"), data.m_startRow + 1, data.m_startColumn + 1) +
                     wxS(" ") + spans;
            about += wxS(".");
        }
        m_aboutText->SetLabel(about);
        // Wrapping puts line breaks into the label, so it comes after the full text is set, and
        // the page is then laid out again for the new height.
        m_aboutText->Wrap(ConvertDialogToPixels(wxSize(200, 0)).x);
        Layout();
    }
    wxPanel::TransferDataToWindow();
    return true;
}

bool wxRichTextTablePropertiesTablePage::TransferDataFromWindow()
{
    // Must come first: the validators copy the spin controls into the two counts read below. The
    // check box then decides, so a count of 2 with the box unticked is stored as 0, and so is a
    // ticked box with the count at 0.
    wxPanel::TransferDataFromWindow();
    wxRichTextTablePropertiesData& data = DialogOf(this)->GetData();
    data.m_headerRows = m_repeatHeaderCheck->GetValue() ? m_headerRowCount : 0;
    data.m_footerRows = m_repeatFooterCheck->GetValue() ? m_footerRowCount : 0;
    data.m_cellHeaders = m_cellHeaderCheck->Get3StateValue();
    return true;
}

void wxRichTextTablePropertiesTablePage::OnSetBox(wxCommandEvent&)
{
    wxRichTextTablePropertiesDialog* dialog = DialogOf(this);
    // The table width lives on the columns page too; carry what was typed there into the editing.
    if (dialog->m_columnsPage)
        dialog->m_columnsPage->TransferDataFromWindow();
    // The box dialog works on its own attributes, and the record takes them over only on OK.
    // Cancel leaves the box settings as they were, apart from the width already carried over
    // above.
    wxRichTextFormattingDialog box(wxRICHTEXT_FORMAT_SIZE | wxRICHTEXT_FORMAT_MARGINS | wxRICHTEXT_FORMAT_BORDERS |
                                       wxRICHTEXT_FORMAT_BACKGROUND,
                                   dialog, _("Table Box Properties"));
    box.SetAttributes(dialog->GetData().m_tableAttr);
    if (box.ShowModal() == wxID_OK) {
        // The new attributes can bring another table width, so the columns page is loaded again.
        // Otherwise its old text would overwrite that width at the next transfer.
        dialog->GetData().m_tableAttr = box.GetAttributes();
        if (dialog->m_columnsPage)
            dialog->m_columnsPage->TransferDataToWindow();
    }
}

void wxRichTextTablePropertiesTablePage::OnClearBox(wxCommandEvent&)
{
    wxRichTextTablePropertiesDialog* dialog = DialogOf(this);
    // The table width is part of these attributes and is cleared too. The columns page has to be
    // refreshed for that reason, or its ticked box and old number would bring the width back on
    // OK.
    dialog->GetData().m_tableAttr = wxRichTextAttr();
    if (dialog->m_columnsPage)
        dialog->m_columnsPage->TransferDataToWindow();
}

// ---------------------------------------------------------------------------------------------------

wxRichTextTablePropertiesColumnsPage::wxRichTextTablePropertiesColumnsPage(wxWindow* parent, wxWindowID id,
                                                                           long style)
{
    wxBoxSizer* sizer = StartPage(this, parent, id, style);
    wxRichTextTablePropertiesDialog* dialog = DialogOf(this);
    // Read once for the column fields created below. They have no fixed ids and so no update
    // handler, which means that their enabled state does not follow later changes.
    const bool editable = Editable(this);
    AddHeading(this, sizer, _("Column widths"));
    m_columnsWindow = new wxScrolledWindow(this, ID_COLUMNS_WINDOW, wxDefaultPosition, wxDefaultSize,
                                           wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL | wxNO_BORDER);
    // A vertical rate of 0 leaves only horizontal scrolling, as the columns stand side by side and
    // a wide table runs off to the right.
    m_columnsWindow->SetScrollRate(1, 0);
    m_columnsWindow->SetMinSize(ConvertDialogToPixels(wxSize(67, 49)));
    auto* columnsSizer = new wxBoxSizer(wxHORIZONTAL);
    m_columnsWindow->SetSizer(columnsSizer);
    sizer->Add(m_columnsWindow, 0, wxEXPAND | wxALL, 5);
    m_clearColumnWidthsButton = new wxButton(this, ID_CLEAR_COLUMN_WIDTHS, _("Clear &All Column Widths"));
    m_clearColumnWidthsButton->SetHelpText(_("Removes all column widths by setting them to zero."));
    sizer->Add(m_clearColumnWidthsButton, 0, wxALL, 5);

    AddHeading(this, sizer, _("Table width"));
    auto* widthRow = new wxBoxSizer(wxHORIZONTAL);
    m_tableWidthCheck = new wxCheckBox(this, ID_TABLE_WIDTH_CHECK, _("&Width:"));
    m_tableWidthCheck->SetHelpText(_("Check to specify a table width."));
    m_tableWidthText = new wxTextCtrl(this, ID_TABLE_WIDTH_TEXT, wxString(), wxDefaultPosition,
                                      wxSize(ConvertDialogToPixels(wxSize(33, 0)).x, -1));
    m_tableWidthText->SetHelpText(_("The object width."));
    const wxArrayString units = Strings({"px", "cm", "%"});
    m_tableWidthUnits = UnitsList(this, ID_TABLE_WIDTH_UNITS, units, ConvertDialogToPixels(wxSize(40, 0)).x,
                                  _("Units for the object width."));
    widthRow->Add(m_tableWidthCheck, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    widthRow->Add(m_tableWidthText, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    widthRow->Add(m_tableWidthUnits, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(widthRow, 0, wxALL, 5);
    auto* note = new wxStaticText(this, wxID_STATIC, _("If the table width is not set, it will be determined by the column widths."));
    note->Wrap(ConvertDialogToPixels(wxSize(200, 0)).x);
    sizer->Add(note, 0, wxALL, 5);

    if (wxRichTextTable* table = dialog ? dialog->GetTable() : nullptr) {
        for (int column = 0; column < table->GetColumnCount(); ++column) {
            // The cell in the first row speaks for its column. If it is missing or has no width of
            // its own, the column starts at 0 tenths of a millimetre.
            wxRichTextCell* cell = table->GetCell(0, column);
            wxTextAttrDimension width(0, wxTEXT_ATTR_UNITS_TENTHS_MM);
            if (cell && cell->GetAttributes().GetTextBoxAttr().GetWidth().IsValid())
                width = cell->GetAttributes().GetTextBoxAttr().GetWidth();
            auto* group = new wxBoxSizer(wxVERTICAL);
            auto* number = new wxStaticText(m_columnsWindow, wxID_STATIC, wxString::Format(wxS("%d"), column + 1));
            number->SetFont(number->GetFont().Bold());
            group->Add(number, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
            auto* row = new wxBoxSizer(wxHORIZONTAL);
            // The record owns the entry, while the two controls belong to the scrolled window; the
            // entry merely points at them so that the transfer methods can pair each width with
            // its fields.
            auto entry = std::make_unique<wxRichTextTableColumnWidthData>();
            entry->m_valueCtrl = new wxTextCtrl(m_columnsWindow, wxID_ANY, wxString(), wxDefaultPosition, wxSize(50, -1));
            entry->m_unitsCtrl = UnitsList(m_columnsWindow, wxID_ANY, units, 60, wxString());
            entry->m_width = width;
            entry->m_valueCtrl->Enable(editable);
            entry->m_unitsCtrl->Enable(editable);
            row->Add(entry->m_valueCtrl, 0, wxALL, 5);
            row->Add(entry->m_unitsCtrl, 0, wxALL, 5);
            group->Add(row);
            columnsSizer->Add(group);
            // Entries are appended in column order, so the position in the list is the column
            // number. The list is expected to be empty when the page is built; a second page on
            // the same record would add a second set.
            dialog->GetData().m_columnWidths.push_back(std::move(entry));
        }
        // SetTable made the two copies before these entries existed. Bringing the reference level
        // here keeps the added entries from looking like an edit, which would replace the table
        // even if the user changed nothing.
        dialog->GetInitialData() = dialog->GetData();
    }

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ClearColumnWidths(); }, ID_CLEAR_COLUMN_WIDTHS);
    BindEditableUpdate(this, ID_CLEAR_COLUMN_WIDTHS);
    BindEditableUpdate(this, ID_TABLE_WIDTH_CHECK);
    BindEditableUpdate(this, ID_TABLE_WIDTH_TEXT, [this] { return m_tableWidthCheck->GetValue(); });
    BindEditableUpdate(this, ID_TABLE_WIDTH_UNITS, [this] { return m_tableWidthCheck->GetValue(); });
    FitPage(this);
}

bool wxRichTextTablePropertiesColumnsPage::TransferDataToWindow()
{
    // The base class handles controls with validators. The width fields have none, so they are
    // filled by hand below.
    wxPanel::TransferDataToWindow();
    wxRichTextTablePropertiesData& data = DialogOf(this)->GetData();
    for (auto& entry : data.m_columnWidths)
        if (entry->m_width.IsValid())
            wxRichTextFormattingDialog::SetDimensionValue(entry->m_width, entry->m_valueCtrl, entry->m_unitsCtrl, nullptr);
    // A reference into the table's box attributes, the same ones that the box dialog on the table
    // page edits. The check box shows whether a width is set at all, so it follows the validity
    // flag and not the number.
    wxTextAttrDimension& width = data.m_tableAttr.GetTextBoxAttr().GetWidth();
    wxRichTextFormattingDialog::SetDimensionValue(width, m_tableWidthText, m_tableWidthUnits, m_tableWidthCheck);
    m_tableWidthCheck->SetValue(width.IsValid());
    return true;
}

bool wxRichTextTablePropertiesColumnsPage::TransferDataFromWindow()
{
    wxPanel::TransferDataFromWindow();
    wxRichTextTablePropertiesData& data = DialogOf(this)->GetData();
    // An empty field leaves the column's recorded width alone and does not set it to zero. Any
    // other text is read with its unit, and the width is then marked as set.
    for (auto& entry : data.m_columnWidths)
        if (!entry->m_valueCtrl->GetValue().empty()) {
            wxRichTextFormattingDialog::GetDimensionValue(entry->m_width, entry->m_valueCtrl, entry->m_unitsCtrl, nullptr);
            entry->m_width.SetValid(true);
        }
    wxTextAttrDimension& width = data.m_tableAttr.GetTextBoxAttr().GetWidth();
    wxRichTextFormattingDialog::GetDimensionValue(width, m_tableWidthText, m_tableWidthUnits, m_tableWidthCheck);
    // The text field may still hold a number after the box is unticked. The width is marked as not
    // set all the same, so the box decides and not the text.
    if (!m_tableWidthCheck->GetValue())
        width.SetValid(false);
    return true;
}

void wxRichTextTablePropertiesColumnsPage::ClearColumnWidths()
{
    // Reads the fields first because the last step reloads the whole page from the record. Without
    // this, a table width typed a moment ago would be lost along with the column widths.
    TransferDataFromWindow();
    for (auto& entry : DialogOf(this)->GetData().m_columnWidths) {
        entry->m_width = wxTextAttrDimension(0, wxTEXT_ATTR_UNITS_TENTHS_MM);
        wxRichTextFormattingDialog::SetDimensionValue(entry->m_width, entry->m_valueCtrl, entry->m_unitsCtrl, nullptr);
    }
    TransferDataToWindow();
}

// ---------------------------------------------------------------------------------------------------

wxRichTextTablePropertiesBordersPage::wxRichTextTablePropertiesBordersPage(wxWindow* parent, wxWindowID id, long style)
{
    wxBoxSizer* sizer = StartPage(this, parent, id, style);
    // The line that the page starts with: solid, one pixel, black. The width and style controls,
    // the presets and clicks in the preview all work with this one line, so the preview is given a
    // copy whenever it changes.
    m_currentLine.SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    m_currentLine.SetWidth(wxTextAttrDimension(1, wxTEXT_ATTR_UNITS_PIXELS));
    m_currentLine.SetColour(*wxBLACK);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(columns, 1, wxEXPAND);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);
    columns->Add(left, 0, wxEXPAND);
    columns->Add(right, 1, wxEXPAND);

    AddHeading(this, left, _("Line arrangement"));
    m_preview = new wxRichTextTableBorderPreviewCtrl(this, ID_BORDER_PREVIEW, wxDefaultPosition,
                                                     ConvertDialogToPixels(wxSize(120, 111)));
    m_preview->SetCurrentBorder(m_currentLine);
    left->Add(m_preview, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* presets = new wxBoxSizer(wxHORIZONTAL);
    const struct
    {
        const char* label;
        const char* help;
    } kPresets[] = {{"None", "No borders."},
                    {"Outline", "Outline borders."},
                    {"Outline + Rows", "Outline borders and horizontal dividers."},
                    {"All", "All borders."}};
    // The loop index is both the offset of the button's id and the argument of ApplyPreset, so the
    // order of the names above must agree with the cases there: 0 none, 1 outline, 2 outline and
    // rows, 3 all.
    for (int i = 0; i < 4; ++i) {
        auto* button = new wxButton(this, ID_PRESET_NONE + i, wxGetTranslation(kPresets[i].label), wxDefaultPosition,
                                    wxDefaultSize, wxBU_EXACTFIT);
        button->SetHelpText(wxGetTranslation(kPresets[i].help));
        presets->Add(button, 0, wxALL, 2);
        Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { ApplyPreset(i); }, ID_PRESET_NONE + i);
        BindEditableUpdate(this, ID_PRESET_NONE + i);
    }
    left->Add(presets, 0, wxALIGN_CENTER_HORIZONTAL);
    auto* restore = new wxButton(this, ID_RESTORE_BORDERS, _("&Restore Original Arrangement"));
    restore->SetHelpText(_("Restores the original border arrangement."));
    left->Add(restore, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    AddHeading(this, right, _("Line properties"));
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Width:")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    auto* widthRow = new wxBoxSizer(wxHORIZONTAL);
    m_widthCtrl = new wxTextCtrl(this, ID_BORDER_WIDTH, wxS("1"), wxDefaultPosition,
                                 wxSize(ConvertDialogToPixels(wxSize(33, 0)).x, -1));
    m_widthCtrl->SetHelpText(_("The line width."));
    m_unitsCtrl = UnitsList(this, ID_BORDER_UNITS, Strings({"px", "cm", "pt"}), ConvertDialogToPixels(wxSize(40, 0)).x,
                            _("Units for the line width."));
    widthRow->Add(m_widthCtrl, 0, wxRIGHT, 5);
    widthRow->Add(m_unitsCtrl);
    grid->Add(widthRow);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Style:")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    m_styleCtrl = new wxComboBox(this, ID_BORDER_STYLE, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                 wxCB_READONLY);
    m_styleCtrl->SetHelpText(_("The line style."));
    grid->Add(m_styleCtrl, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("C&olour:")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    m_colourCtrl = new wxRichTextColourSwatchCtrl(this, ID_BORDER_COLOUR, wxDefaultPosition,
                                                  ConvertDialogToPixels(wxSize(27, 12)));
    m_colourCtrl->SetHelpText(_("The line colour."));
    grid->Add(m_colourCtrl);
    grid->AddSpacer(0);
    auto* setAllRow = new wxBoxSizer(wxHORIZONTAL);
    auto* setAll = new wxButton(this, ID_BORDER_SET_ALL, _("Set Properties for &All"));
    setAll->SetHelpText(_("Sets all active borders to these values."));
    auto* tips = new wxButton(this, ID_BORDER_TIPS, wxS("?"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    tips->SetHelpText(_("Shows tips on using this dialog."));
    setAllRow->Add(setAll, 0, wxRIGHT, 5);
    setAllRow->Add(tips);
    grid->Add(setAllRow);
    right->Add(grid, 0, wxEXPAND | wxALL, 5);
    AddHeading(this, right, _("Border mode"));
    m_collapseCheck = new wxCheckBox(this, ID_COLLAPSE_BORDERS, _("Collapse &borders"));
    m_collapseCheck->SetHelpText(_("Check to merge cell and table borders."));
    // The validator points into the dialog's working record, so the page's base class transfers
    // move this value both ways without further code. The record is a member of the dialog and is
    // assigned in place, so the address holds as long as the page lives.
    if (wxRichTextTablePropertiesDialog* dialog = DialogOf(this))
        m_collapseCheck->SetValidator(wxGenericValidator(&dialog->GetData().m_collapseBorders));
    right->Add(m_collapseCheck, 0, wxALL, 5);
    auto* scope = new wxStaticText(this, wxID_STATIC, wxString(), wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    // The label gets its text at each transfer to the window and is found again by this name, as
    // the page keeps no pointer to it.
    scope->SetName(wxS("scope"));
    sizer->Add(scope, 0, wxEXPAND | wxALL, 5);

    // Guards against the page's own changes being taken for input. With it set, lineChanged
    // returns at once and does not read controls that are only half updated.
    m_updating = true;
    for (const char* label : {"None", "Solid", "Dotted", "Dashed", "Double", "Groove", "Ridge", "Inset", "Outset"})
        m_styleCtrl->Append(wxGetTranslation(label));
    ShowCurrentLine();
    m_updating = false;

    // Shared by the width, unit, style and colour controls. It rereads all four, whichever one
    // changed, and passes the result on so that the next click in the preview uses it.
    auto lineChanged = [this](wxCommandEvent&) {
        if (m_updating)
            return;
        ReadCurrentLine();
        m_preview->SetCurrentBorder(m_currentLine);
    };
    Bind(wxEVT_TEXT, lineChanged, ID_BORDER_WIDTH);
    Bind(wxEVT_COMBOBOX, lineChanged, ID_BORDER_UNITS);
    Bind(wxEVT_COMBOBOX, lineChanged, ID_BORDER_STYLE);
    Bind(wxEVT_BUTTON, lineChanged, ID_BORDER_COLOUR);
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent& event) {
             wxRichTextTablePropertiesData& data = DialogOf(this)->GetData();
             // The preview reports two things through one event. A negative number means that its
             // arrangement changed, so both border sets are copied to the record. Any other number
             // names a line whose properties are to be taken up as the current line, and one
             // without a border is ignored.
             if (event.GetInt() < 0) {
                 data.m_outerBordersAttr = m_preview->GetOuterBordersAttr();
                 data.m_innerBordersAttr = m_preview->GetInnerBordersAttr();
             } else if (wxTextAttrBorder* line = m_preview->GetBorder(event.GetInt())) {
                 m_currentLine = *line;
                 m_updating = true;
                 ShowCurrentLine();
                 m_updating = false;
                 m_preview->SetCurrentBorder(m_currentLine);
             }
         },
         ID_BORDER_PREVIEW);
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent&) {
             wxRichTextTablePropertiesDialog* dialog = DialogOf(this);
             // Goes back to the borders read when the dialog opened, which undoes presets and
             // single clicks alike. The width, style and colour controls keep their values, since
             // the transfer to the window does not touch them.
             dialog->GetData().m_outerBordersAttr = dialog->GetInitialData().m_outerBordersAttr;
             dialog->GetData().m_innerBordersAttr = dialog->GetInitialData().m_innerBordersAttr;
             TransferDataToWindow();
         },
         ID_RESTORE_BORDERS);
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent&) {
             ReadCurrentLine();
             // Covers the four outer lines and the two inner ones. Only lines that are drawn now
             // are replaced; those set to "no line" or left undecided stay as they are. The change
             // is made inside the preview, so its border sets have to be copied to the record
             // afterwards.
             for (int i = 0; i < 6; ++i)
                 if (wxTextAttrBorder* line = m_preview->GetBorder(i); line && ActiveLine(*line))
                     *line = m_currentLine;
             wxRichTextTablePropertiesData& data = DialogOf(this)->GetData();
             data.m_outerBordersAttr = m_preview->GetOuterBordersAttr();
             data.m_innerBordersAttr = m_preview->GetInnerBordersAttr();
             m_preview->RefreshPreview();
         },
         ID_BORDER_SET_ALL);
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent&) {
             wxMessageBox(wxGetTranslation("Click on a line to cycle through line/no line/no change.\n\n") +
                              wxGetTranslation("The line will take on the new line properties when it is clicked.\n\n") +
                              wxGetTranslation("Right-click or control-click to update a line to the current line "
                                               "properties, or click Set Properties for All to change the style for "
                                               "all lines.\n\n") +
                              wxGetTranslation("Shift-click over a line to transfer that line's properties to the "
                                               "width, style and colour controls.\n\n") +
                              wxGetTranslation("Lines that won't be changed are shown as thick grey lines."),
                          _("Borders"), wxOK | wxICON_INFORMATION, wxGetTopLevelParent(this));
         },
         ID_BORDER_TIPS);
    for (wxWindowID control : {ID_BORDER_PREVIEW, ID_RESTORE_BORDERS, ID_BORDER_WIDTH, ID_BORDER_UNITS, ID_BORDER_STYLE,
                               ID_BORDER_COLOUR, ID_BORDER_SET_ALL, ID_COLLAPSE_BORDERS})
        BindEditableUpdate(this, control);
    FitPage(this);
}

void wxRichTextTablePropertiesBordersPage::ShowCurrentLine()
{
    const wxTextAttrBorder& line = m_currentLine;
    if (line.GetWidth().IsValid()) {
        // A unit that is not in the list falls back to the first entry, pixels. In the same way an
        // unlisted style below falls back to entry 1, solid.
        int unitsEntry = 0;
        for (int i = 0; i < 3; ++i)
            if (kBorderUnits[i] == line.GetWidth().GetUnits())
                unitsEntry = i;
        m_unitsCtrl->SetSelection(unitsEntry);
        const int units = line.GetWidth().GetUnits();
        const int value = line.GetWidth().GetValue();
        // Stored values for centimetres and points are a hundred times the number shown: 25 tenths
        // of a millimetre appear as 0.25 cm, and 150 hundredths of a point as 1.50 pt. Pixels are
        // shown as they are. ChangeValue sends no text event, unlike SetValue.
        m_widthCtrl->ChangeValue(units == wxTEXT_ATTR_UNITS_TENTHS_MM || units == wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT
                                     ? wxString::Format(wxS("%.2f"), value / 100.0)
                                     : wxString::Format(wxS("%d"), value));
        int styleEntry = 1;
        for (int i = 0; i < 9; ++i)
            if (kBorderStyles[i] == line.GetStyle())
                styleEntry = i;
        m_styleCtrl->SetSelection(styleEntry);
        m_colourCtrl->SetColour(line.GetColour());
    } else {
        // A line without a valid width has nothing to show, so the controls display 0 pixels,
        // black and "None".
        m_widthCtrl->ChangeValue(wxS("0"));
        m_unitsCtrl->SetSelection(0);
        m_colourCtrl->SetColour(*wxBLACK);
        m_styleCtrl->SetSelection(0);
    }
    m_colourCtrl->Refresh();
}

// The reverse of ShowCurrentLine. Text that is not a number gives the width 0 and no message,
// which matters because this runs at every keystroke, including the moment when the field is
// empty.
void wxRichTextTablePropertiesBordersPage::ReadCurrentLine()
{
    wxTextAttrBorder& line = m_currentLine;
    const int entry = m_unitsCtrl->GetSelection();
    // An index outside the list, such as -1 for no selection, is read as pixels.
    const int units = kBorderUnits[entry >= 0 && entry < 3 ? entry : 0];
    int value = 0;
    if (units == wxTEXT_ATTR_UNITS_PIXELS) {
        long whole = 0;
        wxString digits = m_widthCtrl->GetValue().Strip(wxString::both);
        size_t end = 0;
        // Only the leading digits count for pixels, so "12px" gives 12 and "2.5" gives 2. The
        // upper limit of 10000 is applied before the value is narrowed to int.
        while (end < digits.size() && wxIsdigit(digits[end]))
            ++end;
        if (digits.Left(end).ToLong(&whole))
            value = static_cast<int>(std::min(whole, 10000L));
    } else {
        double number = 0;
        // Accepts the decimal sign of the user's locale and, failing that, a point. The number is
        // limited before it is multiplied, so the result is at most 1000000 and fits an int. For
        // example, "0.25" in centimetres is stored as 25 tenths of a millimetre.
        if (m_widthCtrl->GetValue().ToDouble(&number) || m_widthCtrl->GetValue().ToCDouble(&number))
            value = static_cast<int>(std::clamp(number, -10000.0, 10000.0) * 100);
    }
    line.SetWidth(wxTextAttrDimension(value, static_cast<wxTextAttrUnits>(units)));
    line.SetColour(m_colourCtrl->GetColour());
    const int style = m_styleCtrl->GetSelection();
    // With no style selected the line keeps the style it had.
    if (style >= 0 && style < 9)
        line.SetStyle(kBorderStyles[style]);
}

void wxRichTextTablePropertiesBordersPage::ApplyPreset(int preset)
{
    // Picks up what the controls show now, so that the preset is drawn with the width, style and
    // colour the user sees.
    ReadCurrentLine();
    wxRichTextTablePropertiesData& data = DialogOf(this)->GetData();
    wxTextAttrBorders& outer = data.m_outerBordersAttr.GetTextBoxAttr().GetBorder();
    wxTextAttrBorders& inner = data.m_innerBordersAttr.GetTextBoxAttr().GetBorder();
    const wxTextAttrBorder none = NoLine();
    // Preset 0 gives all four outer sides the explicit "no line"; the other three use the current
    // line.
    const wxTextAttrBorder& outerLine = preset == 0 ? none : m_currentLine;
    outer.GetLeft() = outerLine;
    outer.GetRight() = outerLine;
    outer.GetTop() = outerLine;
    outer.GetBottom() = outerLine;
    // Inside the table the top border stands for the lines between rows and the left border for
    // those between columns. Preset 1 clears both, preset 2 draws only the row lines, and preset 3
    // draws both.
    inner.GetTop() = preset >= 2 ? m_currentLine : none;
    inner.GetLeft() = preset == 3 ? m_currentLine : none;
    // The record was changed above, and the preview keeps its own border sets, so it is handed the
    // new ones before it redraws.
    m_preview->SetOuterBordersAttr(data.m_outerBordersAttr);
    m_preview->SetInnerBordersAttr(data.m_innerBordersAttr);
    m_preview->RefreshPreview();
}

bool wxRichTextTablePropertiesBordersPage::TransferDataToWindow()
{
    wxRichTextTablePropertiesDialog* dialog = DialogOf(this);
    m_preview->SetOuterBordersAttr(dialog->GetData().m_outerBordersAttr);
    m_preview->SetInnerBordersAttr(dialog->GetData().m_innerBordersAttr);
    m_preview->RefreshPreview();
    if (auto* scope = wxDynamicCast(FindWindow(wxS("scope")), wxStaticText))
        scope->SetLabel(dialog->DescribeScope(_("Border changes")));
    wxPanel::TransferDataToWindow();
    return true;
}

bool wxRichTextTablePropertiesBordersPage::TransferDataFromWindow()
{
    // Only the collapse box is carried over here, by its validator. The borders need no step of
    // their own, as each handler that changes them writes them to the record at once.
    wxPanel::TransferDataFromWindow();
    return true;
}

// ---------------------------------------------------------------------------------------------------

wxRichTextTablePropertiesSpacingPage::wxRichTextTablePropertiesSpacingPage(wxWindow* parent, wxWindowID id, long style)
{
    wxBoxSizer* sizer = StartPage(this, parent, id, style);
    wxRichTextTablePropertiesDialog* dialog = DialogOf(this);
    AddHeading(this, sizer, _("Spacing to cell contents"));
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    const struct
    {
        const char* label;
        const char* help;
        const char* unitsHelp;
    } kSides[] = {{"&Left:", "The left spacing size.", "Units for the left spacing."},
                  {"&Right:", "The right spacing size.", "Units for the right spacing."},
                  {"&Top:", "The top spacing size.", "Units for the top spacing."},
                  {"&Bottom:", "The bottom spacing size.", "Units for the bottom spacing."}};
    for (int i = 0; i < 4; ++i) {
        // Three ids in a row for each side: label, value, units. For the third side, i = 2, they
        // are 10769, 10770 and 10771. The label keeps its own id because only the value and units
        // are bound to an update handler.
        const int labelId = ID_SPACING_FIRST + 3 * i;
        grid->Add(new wxStaticText(this, labelId, wxGetTranslation(kSides[i].label)), 0,
                  wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        m_valueCtrls[i] = new wxTextCtrl(this, labelId + 1, wxString(), wxDefaultPosition,
                                         wxSize(ConvertDialogToPixels(wxSize(43, 0)).x, -1));
        m_valueCtrls[i]->SetHelpText(wxGetTranslation(kSides[i].help));
        m_unitsCtrls[i] = UnitsList(this, labelId + 2, Strings({"px", "cm"}), ConvertDialogToPixels(wxSize(40, 0)).x,
                                    wxGetTranslation(kSides[i].unitsHelp));
        row->Add(m_valueCtrls[i], 0, wxRIGHT, 5);
        row->Add(m_unitsCtrls[i]);
        grid->Add(row);
        BindEditableUpdate(this, labelId + 1);
        BindEditableUpdate(this, labelId + 2);
    }
    grid->AddSpacer(0);
    auto* wrap = new wxCheckBox(this, ID_WRAP_TEXT, _("&Wrap text"));
    wrap->SetHelpText(_("Clear to keep cell content all on one line, if possible."));
    if (dialog)
        wrap->SetValidator(wxGenericValidator(&dialog->GetData().m_wrapText));
    grid->Add(wrap);
    BindEditableUpdate(this, ID_WRAP_TEXT);
    sizer->Add(grid, 0, wxALL, 5);
    if (dialog)
        sizer->Add(new wxStaticText(this, wxID_STATIC, dialog->DescribeScope(_("Changes")), wxDefaultPosition,
                                    wxDefaultSize, wxST_NO_AUTORESIZE),
                   0, wxEXPAND | wxALL, 5);
    FitPage(this);
}

namespace {
// The page shows left, right, top, bottom; the record keeps left, top, right, bottom.
const int kPaddingIndex[] = {0, 2, 1, 3};
} // namespace

bool wxRichTextTablePropertiesSpacingPage::TransferDataToWindow()
{
    wxPanel::TransferDataToWindow();
    wxRichTextTablePropertiesData& data = DialogOf(this)->GetData();
    // The order of the fields differs from that of the record. Field 1 is the right side and reads
    // entry 2, while field 2 is the top and reads entry 1. The method below uses the same table,
    // so that values return to the side they came from.
    for (int i = 0; i < 4; ++i)
        wxRichTextFormattingDialog::SetDimensionValue(data.m_cellPadding[kPaddingIndex[i]], m_valueCtrls[i],
                                                      m_unitsCtrls[i], nullptr);
    return true;
}

bool wxRichTextTablePropertiesSpacingPage::TransferDataFromWindow()
{
    wxPanel::TransferDataFromWindow();
    wxRichTextTablePropertiesData& data = DialogOf(this)->GetData();
    for (int i = 0; i < 4; ++i) {
        wxTextAttrDimension& padding = data.m_cellPadding[kPaddingIndex[i]];
        wxRichTextFormattingDialog::GetDimensionValue(padding, m_valueCtrls[i], m_unitsCtrls[i], nullptr);
        padding.SetValid(true);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------

wxRichTextTablePropertiesBackgroundPage::wxRichTextTablePropertiesBackgroundPage(wxWindow* parent, wxWindowID id,
                                                                                 long style)
{
    wxBoxSizer* sizer = StartPage(this, parent, id, style);
    wxRichTextTablePropertiesDialog* dialog = DialogOf(this);
    AddHeading(this, sizer, _("Background colour"));
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("C&olour:")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    m_colourCtrl = new wxRichTextColourSwatchCtrl(this, ID_BACKGROUND_COLOUR, wxDefaultPosition,
                                                  ConvertDialogToPixels(wxSize(133, 25)));
    m_colourCtrl->SetHelpText(_("The background colour."));
    grid->Add(m_colourCtrl);
    grid->AddSpacer(0);
    m_clearCheck = new wxCheckBox(this, ID_CLEAR_BACKGROUND, _("Clear &background"));
    m_clearCheck->SetHelpText(_("Check to clear the background colour."));
    grid->Add(m_clearCheck);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 5);
    if (dialog)
        sizer->Add(new wxStaticText(this, wxID_STATIC, dialog->DescribeScope(_("Background colour changes")),
                                    wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE),
                   0, wxEXPAND | wxALL, 5);
    // The swatch has no effect while the clear box is ticked, so it is disabled for that time.
    BindEditableUpdate(this, ID_BACKGROUND_COLOUR, [this] { return !m_clearCheck->GetValue(); });
    BindEditableUpdate(this, ID_CLEAR_BACKGROUND);
    FitPage(this);
}

bool wxRichTextTablePropertiesBackgroundPage::TransferDataToWindow()
{
    wxPanel::TransferDataToWindow();
    const wxColour& colour = DialogOf(this)->GetData().m_backgroundColour;
    m_clearCheck->SetValue(!colour.IsOk());
    m_colourCtrl->SetColour(colour.IsOk() ? colour : *wxWHITE);
    m_colourCtrl->Refresh();
    return true;
}

bool wxRichTextTablePropertiesBackgroundPage::TransferDataFromWindow()
{
    wxPanel::TransferDataFromWindow();
    // The box wins over the swatch. A table without a background opens with the box ticked and,
    // left that way, gets an invalid colour again here, so it does not count as changed.
    DialogOf(this)->GetData().m_backgroundColour = m_clearCheck->GetValue() ? wxColour() : m_colourCtrl->GetColour();
    return true;
}

// ---------------------------------------------------------------------------------------------------

wxRichTextTablePropertiesDescriptionPage::wxRichTextTablePropertiesDescriptionPage(wxWindow* parent, wxWindowID id,
                                                                                   long style)
{
    wxBoxSizer* sizer = StartPage(this, parent, id, style);
    wxRichTextTablePropertiesDialog* dialog = DialogOf(this);
    const int fieldHeight = ConvertDialogToPixels(wxSize(0, 37)).y;
    struct Field
    {
        const char* heading;
        wxWindowID id;
        long style;
        const char* help;
        wxString* value;
    };
    // A style other than 0 marks a field of several lines, which also gets the fixed height and a
    // share of any spare space. The value pointers lead into the dialog's working record and are
    // null without a dialog; the field then has no validator and its text goes nowhere.
    const Field fields[] = {
        {"Title", ID_TITLE, 0, "A title to be used for accessibility purposes.", dialog ? &dialog->GetData().m_title : nullptr},
        {"Description", ID_DESCRIPTION, wxTE_MULTILINE | wxTE_RICH2,
         "A description to be used for accessibility purposes.", dialog ? &dialog->GetData().m_description : nullptr},
        {"Notes", ID_NOTES, wxTE_MULTILINE | wxTE_RICH2, nullptr, dialog ? &dialog->GetData().m_notes : nullptr}};
    for (const Field& field : fields) {
        AddHeading(this, sizer, wxGetTranslation(field.heading));
        auto* text = new wxTextCtrl(this, field.id, wxString(), wxDefaultPosition,
                                    wxSize(-1, field.style ? fieldHeight : -1), field.style);
        if (field.help)
            text->SetHelpText(wxGetTranslation(field.help));
        if (field.value)
            text->SetValidator(wxGenericValidator(field.value));
        sizer->Add(text, field.style ? 1 : 0, wxEXPAND | wxALL, 5);
    }
    for (const char* note : {"The title and description are used to help readers with disabilities, and are not "
                             "generally shown to the sighted reader.",
                             "Notes are purely for reference and do not appear in the finished file."}) {
        auto* label = new wxStaticText(this, wxID_STATIC, wxGetTranslation(note));
        // Wrapped before the page is measured at the end. Left on one line, these long sentences
        // would set the minimum width of the page and, through it, of the whole dialog.
        label->Wrap(ConvertDialogToPixels(wxSize(267, 0)).x);
        sizer->Add(label, 0, wxALL, 5);
    }
    FitPage(this);
}
