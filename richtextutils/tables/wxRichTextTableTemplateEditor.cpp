/*
 * Runs a modal editor for a table template: a list of formatting commands, a live preview and
 * notebook pages for the template, its sample data and the selected command. The template held by
 * the dialog is the working state, and controls exchange data with it through validators, with a
 * few fields copied by hand. An edit normally ends in UpdatePreview, which pulls the controls into
 * the template, rebuilds a sample table, applies the template to it and reports omissions. The
 * command page is bound to one command at a time, so SelectCommand must save and detach it before
 * the command list is reordered, extended or cut. A shared m_updating flag keeps changes made by
 * code from being taken for user edits.
 */
#include "richtextutils/tables/wxRichTextTableTemplateEditor.h"

#include "foundation/StringHelpers.h"
#include "richtextutils/tables/AttributeSummaries.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextsizepage.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/valgen.h>

#include <functional>
#include <utility>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextTableTemplateEditor, wxDialog);

wxRichTextHelpInfo wxRichTextTableTemplateEditor::sm_helpInfo;

namespace {

const int kBorder = 5;

// The help text is what the context help switched on by wxDIALOG_EX_CONTEXTHELP in Create displays
// for a control.
void Describe(wxWindow* window, const wxString& text)
{
    window->SetHelpText(text);
}

// Text attributes and box attributes keep separate flags, so both have to be checked: a border
// alone leaves GetFlags() at 0 but makes the box part non-default. The Clear buttons are enabled
// from this result.
bool AttributesEmpty(const wxRichTextAttr& attributes)
{
    return attributes.GetFlags() == 0 && attributes.GetTextBoxAttr().IsDefault();
}

} // namespace

// Rebuilds the preview from nothing: writes a plain table, fills it with sample text, then lets
// the template format it. The options work in both directions: the caller chooses the command
// index and style sheet beforehand, and UpdatePreview reads the warnings from the same object
// after Apply.
void WriteTableTemplatePreview(wxRichTextCtrl* preview, const wxRichTextTableTemplate& shown,
                               wxRichTextTableTemplateOptions& options)
{
    // WriteTable inserts into the focus object, which may be a cell if the user clicked inside the
    // old table. Pointing it at the buffer first puts the new table at the top level.
    preview->SetFocusObject(&preview->GetBuffer());
    preview->Clear();
    preview->Freeze();
    // A count below 1 falls back to 2, so a template with 0 sample rows and 3 sample columns
    // previews as 2 by 3.
    const int rows = shown.m_sampleRows < 1 ? 2 : shown.m_sampleRows;
    const int columns = shown.m_sampleColumns < 1 ? 2 : shown.m_sampleColumns;
    // A fixed starting size keeps cells without sample text visible in the preview.
    wxRichTextAttr cellAttributes;
    cellAttributes.GetTextBoxAttr().GetWidth().SetValue(100, wxTEXT_ATTR_UNITS_PIXELS);
    cellAttributes.GetTextBoxAttr().GetHeight().SetValue(40, wxTEXT_ATTR_UNITS_PIXELS);
    // The preview is rebuilt on ordinary edits, so its steps are kept out of the undo history.
    // This must be paired with EndSuppressUndo below, just as Freeze is paired with Thaw.
    preview->BeginSuppressUndo();
    if (wxRichTextTable* table = preview->WriteTable(rows, columns, wxRichTextAttr(), cellAttributes)) {
        size_t item = 0;
        // Text is dealt out row by row. With 2 columns and the texts A, B, C, the cells (0,0),
        // (0,1) and (1,0) are filled and (1,1) stays empty; texts beyond the last cell are
        // ignored.
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns && item < shown.m_sampleText.GetCount(); ++column, ++item) {
                wxRichTextCell* cell = table->GetCell(row, column);
                // The text object is put straight into the cell's first paragraph, bypassing the
                // control's insertion code. The paragraph takes ownership of it.
                if (auto* paragraph = wxDynamicCast(cell->GetChild(0), wxRichTextParagraph))
                    paragraph->AppendChild(new wxRichTextPlainText(shown.m_sampleText[item], paragraph));
                // Adding a child directly leaves the stored character positions stale. They are
                // recalculated from the inside out: cell here, then the table before the template
                // is applied, then the whole buffer.
                cell->UpdateRanges();
            }
        table->UpdateRanges();
        shown.Apply(table, options);
        preview->GetBuffer().UpdateRanges();
    }
    // SetStyle and GetLastPosition also work on the focus object, so it has to be the buffer for
    // the range below to cover the paragraph that holds the table, rather than the contents of a
    // cell.
    preview->SetFocusObject(&preview->GetBuffer());
    wxRichTextAttr centred;
    centred.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    preview->SetStyle(wxRichTextRange(0, preview->GetLastPosition() + 1), centred);
    preview->EndSuppressUndo();
    // Marks the entire layout as out of date before Thaw, so the next paint lays out the new table
    // instead of reusing old measurements.
    preview->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    preview->Thaw();
}

// Lets the user edit a copy of the attributes in the standard formatting dialog. They are written
// back on OK alone, so a cancelled edit leaves them as they were. The result is true for any OK,
// even when nothing was altered. The paragraph flag picks which set of pages is offered.
bool EditTableTemplateFormatting(wxWindow* parent, wxRichTextAttr& attributes, bool paragraph)
{
    // These switches are static and shared by size pages across the program. They are set before
    // the dialog is built and turned on again afterwards, so there must be no early return in
    // between.
    wxRichTextSizePage::ShowFloatingControls(false);
    wxRichTextSizePage::ShowMinMaxSizeControls(false);
    wxRichTextSizePage::ShowPositionControls(false);
    wxRichTextSizePage::ShowPositionModeControls(false);
    wxRichTextSizePage::ShowRightBottomPositionControls(false);
    wxRichTextSizePage::ShowAlignmentControls(true);
    bool changed = false;
    {
        // The inner block destroys the dialog before the shared switches are turned back on.
        wxRichTextFormattingDialog dialog(paragraph ? 0x1A : 0x3C0, parent, _("Formatting"));
        dialog.SetAttributes(attributes);
        if (dialog.ShowModal() == wxID_OK) {
            attributes = dialog.GetAttributes();
            changed = true;
        }
    }
    wxRichTextSizePage::ShowFloatingControls(true);
    wxRichTextSizePage::ShowMinMaxSizeControls(true);
    wxRichTextSizePage::ShowPositionControls(true);
    wxRichTextSizePage::ShowPositionModeControls(true);
    wxRichTextSizePage::ShowRightBottomPositionControls(true);
    return changed;
}

// The template, and the style sheet if there is one, must be in place before this call, because
// CreateControls reads them to fill the lists, note the opening name and draw the first preview.
bool wxRichTextTableTemplateEditor::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                           const wxPoint& position, const wxSize& size, long style)
{
    // The extra style has to be set before the window is created for the context help button to
    // appear. Recursive validation matters because the bound controls sit on notebook pages, not
    // directly on the dialog.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, position, size, style, wxS("dialog")))
        return false;
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

// Returns false when there is no help id or no customization object to show it; the update rule
// for the Help button tests the same two conditions.
bool wxRichTextTableTemplateEditor::ShowHelp(wxWindow* window)
{
    if (GetUICustomization() && GetHelpId() != -1)
        return GetUICustomization()->ShowHelp(window, GetHelpId());
    return false;
}

// Works in a fixed order: build the controls, fill them from the template, draw the first preview,
// then bind the handlers. Binding last means that the initial filling cannot reach handlers that
// would read half-filled controls back into the template.
void wxRichTextTableTemplateEditor::CreateControls()
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);

    // Commands on the left, the preview on the right.
    auto* upper = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(upper, 1, wxGROW | wxALL, kBorder);
    auto* left = new wxBoxSizer(wxVERTICAL);
    upper->Add(left, 0, wxGROW);
    left->Add(new wxStaticText(this, wxID_STATIC, _("&Formatting commands:")), 0, wxLEFT | wxRIGHT | wxTOP, kBorder);
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    left->Add(listRow, 1, wxGROW);
    m_commandList = new wxListBox(this, ID_COMMANDS, wxDefaultPosition, ConvertDialogToPixels(wxSize(120, 74)), 0,
                                  nullptr, wxLB_SINGLE);
    Describe(m_commandList, _("The formatting commands in this template."));
    listRow->Add(m_commandList, 1, wxGROW | wxALL, kBorder);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    listRow->Add(buttons, 0, wxALL, 0);
    const struct
    {
        int id;
        const char* label;
        const char* help;
    } kCommandButtons[] = {{ID_ADD, "&Add", "Adds a command."},
                           {ID_DELETE, "&Delete", "Deletes the selected command."},
                           {ID_RENAME, "&Rename", "Renames the selected command."},
                           {ID_MOVE_UP, "Move &Up", "Moves the selected command up in the list."},
                           {ID_MOVE_DOWN, "Move D&own", "Moves the selected command down in the list."}};
    // Labels and help texts sit in the table untranslated and are looked up as each button is
    // made. The Add button is remembered so that it can take the focus once the dialog is filled.
    for (const auto& b : kCommandButtons) {
        auto* button = new wxButton(this, b.id, wxGetTranslation(b.label));
        Describe(button, wxGetTranslation(b.help));
        buttons->Add(button, 0, wxGROW | wxALL, 2);
        if (b.id == ID_ADD)
            m_addButton = button;
    }
    auto* right = new wxBoxSizer(wxVERTICAL);
    upper->Add(right, 1, wxGROW);
    right->Add(new wxStaticText(this, wxID_STATIC, _("&Preview:")), 0, wxLEFT | wxRIGHT | wxTOP, kBorder);
    // Read-only stops the user's typing, but the control can still be written to by code, which is
    // how the preview is drawn.
    m_preview = new wxRichTextCtrl(this, ID_PREVIEW, wxEmptyString, wxDefaultPosition,
                                   ConvertDialogToPixels(wxSize(187, 111)), wxRE_READONLY);
    m_preview->SetExtraStyle(m_preview->GetExtraStyle() | wxRICHTEXT_EX_NO_GUIDELINES);
    Describe(m_preview, _("Shows a preview of the template."));
    right->Add(m_preview, 1, wxGROW | wxALL, kBorder);
    m_previewSelected = new wxCheckBox(this, ID_PREVIEW_SELECTED, _("P&review selected command only"));
    Describe(m_previewSelected, _("Check to show a preview of the selected formatting only."));
    right->Add(m_previewSelected, 0, wxALL, kBorder);

    auto* notebook = new wxNotebook(this, ID_NOTEBOOK);
    outer->Add(notebook, 0, wxGROW | wxALL, kBorder);
    // Makes a notebook page with a two-column grid, labels on the left and stretching fields on
    // the right. The panel belongs to the notebook and the grid to the panel, so the returned
    // pointers need no deletion.
    auto page = [notebook](int id, const wxString& label) {
        auto* panel = new wxPanel(notebook, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
        auto* grid = new wxFlexGridSizer(2, 4, 4);
        grid->AddGrowableCol(1);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(grid, 1, wxGROW | wxALL, kBorder);
        panel->SetSizer(sizer);
        notebook->AddPage(panel, label, false);
        return std::make_pair(panel, grid);
    };
    auto label = [](wxWindow* parent, wxFlexGridSizer* grid, const wxString& text) {
        grid->Add(new wxStaticText(parent, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
    };
    // Builds a Set, Clear and summary row whose ids are first, first + 1 and first + 2. The
    // handlers bound to the separate Set and Clear ids depend on those ids staying consecutive in
    // this order. The summary pointer is handed back through the reference.
    auto setClear = [](wxWindow* parent, wxFlexGridSizer* grid, int first, const wxString& setHelp, bool readOnly,
                       wxTextCtrl*& summary) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* set = new wxButton(parent, first, _("Set"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        Describe(set, setHelp);
        auto* clear = new wxButton(parent, first + 1, _("Clear"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        Describe(clear, _("Clears the attributes."));
        summary = new wxTextCtrl(parent, first + 2, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 readOnly ? wxTE_READONLY : 0);
        Describe(summary, _("Summarises the attributes."));
        row->Add(set, 0, wxRIGHT, 2);
        row->Add(clear, 0, wxRIGHT, 2);
        row->Add(summary, 1, wxALIGN_CENTER_VERTICAL);
        grid->Add(row, 1, wxGROW);
    };

    // Template page.
    auto [templatePage, templateGrid] = page(ID_TEMPLATE_PAGE, _("Template"));
    label(templatePage, templateGrid, _("&Name:"));
    // The validator keeps a pointer to the field in m_template, so the template must stay at the
    // same address while the dialog is open. The same goes for the description and the sample
    // counts.
    auto* name = new wxTextCtrl(templatePage, ID_NAME, wxEmptyString, wxDefaultPosition,
                                wxSize(ConvertDialogToPixels(wxSize(133, -1)).x, -1), 0,
                                wxGenericValidator(&m_template.m_name));
    Describe(name, _("The template name."));
    templateGrid->Add(name, 1, wxGROW);
    label(templatePage, templateGrid, _("&Description:"));
    auto* description = new wxTextCtrl(templatePage, ID_DESCRIPTION, wxEmptyString, wxDefaultPosition,
                                       ConvertDialogToPixels(wxSize(200, 31)), wxTE_MULTILINE,
                                       wxGenericValidator(&m_template.m_description));
    Describe(description, _("The template description."));
    templateGrid->Add(description, 1, wxGROW);
    label(templatePage, templateGrid, _("Table &attributes:"));
    setClear(templatePage, templateGrid, ID_TABLE_SET, _("Sets the overall table attributes."), true, m_tableSummary);
    // Fills the label column, so that the check box lands in the field column.
    templateGrid->AddSpacer(0);
    m_collapse = new wxCheckBox(templatePage, ID_COLLAPSE, _("C&ollapse borders"));
    Describe(m_collapse, _("Check to merge cell and table borders."));
    templateGrid->Add(m_collapse);
    label(templatePage, templateGrid, _("Status:"));
    m_status = new wxTextCtrl(templatePage, ID_STATUS, wxEmptyString, wxDefaultPosition,
                              ConvertDialogToPixels(wxSize(-1, 25)), wxTE_MULTILINE);
    Describe(m_status, _("Warns of omissions in the template."));
    templateGrid->Add(m_status, 1, wxGROW);
    // Rows count from 0: name, description, table attributes, collapse box, status. Row 4 is the
    // status box, and the number must change if a row is added above it.
    templateGrid->AddGrowableRow(4);

    // Sample page.
    auto [samplePage, sampleGrid] = page(ID_SAMPLE_PAGE, _("Sample"));
    const int spinWidth = ConvertDialogToPixels(wxSize(53, -1)).x;
    label(samplePage, sampleGrid, _("Number of &sample columns:"));
    auto* columns = new wxSpinCtrl(samplePage, ID_SAMPLE_COLUMNS, wxEmptyString, wxDefaultPosition,
                                   wxSize(spinWidth, -1), wxSP_ARROW_KEYS, 1, 100, 2);
    columns->SetValidator(wxGenericValidator(&m_template.m_sampleColumns));
    Describe(columns, _("The number of columns to show in previews."));
    sampleGrid->Add(columns);
    label(samplePage, sampleGrid, _("Number of sample &rows:"));
    auto* rows = new wxSpinCtrl(samplePage, ID_SAMPLE_ROWS, wxEmptyString, wxDefaultPosition, wxSize(spinWidth, -1),
                                wxSP_ARROW_KEYS, 1, 100, 2);
    rows->SetValidator(wxGenericValidator(&m_template.m_sampleRows));
    Describe(rows, _("The number of rows to show in previews."));
    sampleGrid->Add(rows);
    label(samplePage, sampleGrid, _("Sample &text:"));
    m_sampleText = new wxTextCtrl(samplePage, ID_SAMPLE_TEXT, wxEmptyString, wxDefaultPosition,
                                  ConvertDialogToPixels(wxSize(133, 49)), wxTE_MULTILINE);
    Describe(m_sampleText, _("Enter comma-separated sample data."));
    sampleGrid->Add(m_sampleText, 1, wxGROW);
    // Row 2 is the sample text, below the column and row counts.
    sampleGrid->AddGrowableRow(2);

    // Command page.
    auto [commandPage, commandGrid] = page(ID_COMMAND_PAGE, _("Command"));
    // Kept so that the fields of the selected command can be saved and loaded without transferring
    // the rest of the dialog.
    m_commandPage = commandPage;
    const int boxWidth = ConvertDialogToPixels(wxSize(73, -1)).x;
    // Adds one row holding a from box, a to box and a button that selects the full extent. The two
    // combo boxes are returned through references into m_regionBoxes, whose order is first column,
    // last column, first row, last row; BindCommandPage and the button handlers rely on that
    // order.
    auto region = [&](const wxString& first, int firstId, const wxString& firstHelp, const wxString& last, int lastId,
                      const wxString& lastHelp, const wxString& all, int allId, const wxString& allHelp,
                      wxComboBox*& firstBox, wxComboBox*& lastBox) {
        label(commandPage, commandGrid, first);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        firstBox = new wxComboBox(commandPage, firstId, wxEmptyString, wxDefaultPosition, wxSize(boxWidth, -1), 0,
                                  nullptr, wxCB_DROPDOWN);
        Describe(firstBox, firstHelp);
        row->Add(firstBox, 0, wxRIGHT, kBorder);
        row->Add(new wxStaticText(commandPage, wxID_STATIC, last), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kBorder);
        lastBox = new wxComboBox(commandPage, lastId, wxEmptyString, wxDefaultPosition, wxSize(boxWidth, -1), 0,
                                 nullptr, wxCB_DROPDOWN);
        Describe(lastBox, lastHelp);
        row->Add(lastBox, 0, wxRIGHT, kBorder);
        auto* button = new wxButton(commandPage, allId, all);
        Describe(button, allHelp);
        row->Add(button);
        commandGrid->Add(row);
    };
    region(_("&From column:"), ID_FIRST_COLUMN, _("The first column in the block of cells."), _("&To column:"),
           ID_LAST_COLUMN, _("The last column in the block of cells."), _("All C&olumns"), ID_ALL_COLUMNS,
           _("Click to specify all columns."), m_regionBoxes[0], m_regionBoxes[1]);
    region(_("Fr&om row:"), ID_FIRST_ROW, _("The first row in the block of cells."), _("To ro&w:"), ID_LAST_ROW,
           _("The last row in the block of cells."), _("All &Rows"), ID_ALL_ROWS, _("Click to specify all rows."),
           m_regionBoxes[2], m_regionBoxes[3]);
    label(commandPage, commandGrid, _("&Format mode:"));
    auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
    const wxString cellChoices[] = {_("All"), _("Odd columns"), _("Even columns"), _("Odd rows"), _("Even rows")};
    m_cellSelection = new wxChoice(commandPage, ID_CELL_SELECTION, wxDefaultPosition, wxSize(boxWidth, -1), 5,
                                   cellChoices);
    m_cellSelection->SetSelection(0);
    Describe(m_cellSelection, _("Specify the cells to format."));
    modeRow->Add(m_cellSelection, 0, wxRIGHT, kBorder);
    modeRow->Add(new wxStaticText(commandPage, wxID_STATIC, _("&Border applies to:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, kBorder);
    const wxString borderChoices[] = {_("Whole block"), _("Individual cells")};
    m_borderMode = new wxChoice(commandPage, ID_BORDER_MODE, wxDefaultPosition,
                                wxSize(ConvertDialogToPixels(wxSize(87, -1)).x, -1), 2, borderChoices);
    m_borderMode->SetSelection(0);
    Describe(m_borderMode, _("Specify where the border will be applied."));
    modeRow->Add(m_borderMode);
    commandGrid->Add(modeRow);
    label(commandPage, commandGrid, _("Cell &attributes:"));
    setClear(commandPage, commandGrid, ID_CELL_SET, _("Sets cell attributes including any border."), false,
             m_cellSummary);
    label(commandPage, commandGrid, _("&Paragraph style:"));
    m_paragraphStyle = new wxComboBox(commandPage, ID_PARAGRAPH_STYLE, wxEmptyString, wxDefaultPosition,
                                      wxSize(ConvertDialogToPixels(wxSize(133, -1)).x, -1), 0, nullptr, wxCB_DROPDOWN);
    Describe(m_paragraphStyle, _("An optional paragraph style to apply to the cells."));
    commandGrid->Add(m_paragraphStyle);
    label(commandPage, commandGrid, _("Further paragrap&h attributes:"));
    setClear(commandPage, commandGrid, ID_PARAGRAPH_SET, _("Set optional extra paragraph attributes to apply to cells."),
             true, m_paragraphSummary);

    outer->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxLEFT | wxRIGHT, kBorder);
    auto* buttonRow = new wxStdDialogButtonSizerEx;
    outer->Add(buttonRow, 0, wxGROW | wxALL, kBorder);
    const struct
    {
        wxWindowID id;
        const char* label;
        const char* help;
    } kButtons[] = {{wxID_OK, "OK", "Confirms your choices."},
                    {wxID_CANCEL, "Cancel", "Cancels this operation."},
                    {wxID_HELP, "&Help", "Shows help for this dialog."}};
    for (const auto& b : kButtons) {
        auto* button = new wxButton(this, b.id, wxGetTranslation(b.label));
        Describe(button, wxGetTranslation(b.help));
        buttonRow->AddButton(button);
        if (b.id == wxID_OK)
            button->SetDefault();
    }
    buttonRow->Realize();

    // Remembered so that AcceptName can let the template keep the name it came with, even though
    // the manager may already list it.
    m_openingName = m_template.m_name;
    m_updating = true;
    if (m_styleSheet) {
        m_paragraphStyle->Freeze();
        for (size_t i = 0; i < m_styleSheet->GetParagraphStyleCount(); ++i)
            m_paragraphStyle->Append(m_styleSheet->GetParagraphStyle(i)->GetName());
        m_paragraphStyle->Thaw();
    }
    // The boxes stay editable, so these entries are suggestions. Boxes 0 and 1 are the column
    // bounds and get $LASTCOL$; boxes 2 and 3 are the row bounds and get $LASTROW$.
    for (int i = 0; i < 4; ++i) {
        m_regionBoxes[i]->Append(wxS("1"));
        m_regionBoxes[i]->Append(i < 2 ? wxS("$LASTCOL$") : wxS("$LASTROW$"));
    }
    m_updating = false;
    RefreshCommandList();
    // Passes false because the template has not been loaded into the name, description and sample
    // controls yet. Transferring now would overwrite it with their blank starting values.
    UpdatePreview(false);
    m_addButton->SetFocus();

    // Buttons.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxTextEntryDialog ask(this, _("New command name:"), _("Add Command"), wxEmptyString);
        if (ask.ShowModal() == wxID_OK && !ask.GetValue().empty())
            AddCommand(ask.GetValue());
    }, ID_ADD);
    // Asks before deleting, and does nothing if no command is selected.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxRichTextTableTemplateCommand* command = SelectedCommand();
        if (command && wxMessageBoxEx(wxString::Format(_("Do you really wish to delete command %s?"), command->m_name),
                                      _("Delete Command"), wxYES_NO | wxICON_QUESTION, this) == wxYES)
            DeleteSelectedCommand();
    }, ID_DELETE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxRichTextTableTemplateCommand* command = SelectedCommand();
        if (!command)
            return;
        wxTextEntryDialog ask(this, _("New command name:"), _("Rename Command"), command->m_name);
        if (ask.ShowModal() == wxID_OK)
            RenameCommand(ask.GetValue());
    }, ID_RENAME);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveSelectedCommand(true); }, ID_MOVE_UP);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveSelectedCommand(false); }, ID_MOVE_DOWN);
    // One handler serves both buttons. For columns it fills boxes 0 and 1 with 1 and $LASTCOL$,
    // for rows boxes 2 and 3 with 1 and $LASTROW$.
    for (int id : {ID_ALL_COLUMNS, ID_ALL_ROWS})
        Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) {
            if (!SelectedCommand())
                return;
            const int first = id == ID_ALL_COLUMNS ? 0 : 2;
            // SetValue raises text events. The flag holds back the preview until both bounds are
            // in place, so it is redrawn once and not with one new and one old bound.
            m_updating = true;
            m_regionBoxes[first]->SetValue(wxS("1"));
            m_regionBoxes[first + 1]->SetValue(id == ID_ALL_COLUMNS ? wxS("$LASTCOL$") : wxS("$LASTROW$"));
            m_commandPage->TransferDataFromWindow();
            m_updating = false;
            UpdatePreview(true);
        }, id);
    // The preview comes before the summary on purpose: its transfer writes the collapse check box
    // into the table formatting, so a summary made earlier could describe the wrong collapse
    // setting.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (EditTableTemplateFormatting(this, m_template.m_tableFormatting, false)) {
            UpdatePreview(true);
            m_tableSummary->ChangeValue(wxRichTextDescribeBoxAttributes(m_template.m_tableFormatting));
        }
    }, ID_TABLE_SET);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The collapse check box is left alone here, so if it is ticked the transfer in
        // UpdatePreview puts that one attribute back.
        m_template.m_tableFormatting = wxRichTextAttr();
        UpdatePreview(true);
        m_tableSummary->ChangeValue(wxRichTextDescribeBoxAttributes(m_template.m_tableFormatting));
    }, ID_TABLE_CLEAR);
    for (int id : {ID_CELL_SET, ID_CELL_CLEAR, ID_PARAGRAPH_SET, ID_PARAGRAPH_CLEAR})
        Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) {
            wxRichTextTableTemplateCommand* command = SelectedCommand();
            if (!command)
                return;
            const bool paragraph = id == ID_PARAGRAPH_SET || id == ID_PARAGRAPH_CLEAR;
            // A reference into the template's command, so both clearing and editing change it in
            // place. The page's validators do not cover these two attribute sets, so the later
            // transfer does not overwrite them.
            wxRichTextAttr& attributes = paragraph ? command->m_paragraphFormatting : command->m_cellFormatting;
            if (id == ID_CELL_CLEAR || id == ID_PARAGRAPH_CLEAR)
                attributes = wxRichTextAttr();
            else if (!EditTableTemplateFormatting(this, attributes, paragraph))
                return;
            UpdatePreview(true);
            ShowSummaries();
        }, id);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        if (m_updating)
            return;
        UpdatePreview(true);
        m_tableSummary->ChangeValue(wxRichTextDescribeBoxAttributes(m_template.m_tableFormatting));
    }, ID_COLLAPSE);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdatePreview(true); }, ID_PREVIEW_SELECTED);
    // SelectCommand saves the fields of the command being left before it loads the new one. The
    // preview depends on the selection just when it is limited to the selected command, so it is
    // otherwise left as it is.
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
        if (!m_updating)
            SelectCommand(event.GetSelection());
        if (m_previewSelected->GetValue())
            UpdatePreview(true);
    }, ID_COMMANDS);
    // Shared by the plain value controls. While m_updating is set, the events come from code
    // filling the controls, and a transfer at that point could store a mix of old and new values.
    auto preview = [this](wxCommandEvent&) {
        if (!m_updating)
            UpdatePreview(true);
    };
    Bind(wxEVT_SPINCTRL, preview, ID_SAMPLE_COLUMNS);
    Bind(wxEVT_SPINCTRL, preview, ID_SAMPLE_ROWS);
    Bind(wxEVT_TEXT, preview, ID_SAMPLE_COLUMNS);
    Bind(wxEVT_TEXT, preview, ID_SAMPLE_ROWS);
    Bind(wxEVT_TEXT, preview, ID_SAMPLE_TEXT);
    for (int id : {ID_FIRST_COLUMN, ID_LAST_COLUMN, ID_FIRST_ROW, ID_LAST_ROW, ID_PARAGRAPH_STYLE}) {
        Bind(wxEVT_COMBOBOX, preview, id);
        Bind(wxEVT_TEXT, preview, id);
    }
    Bind(wxEVT_CHOICE, preview, ID_CELL_SELECTION);
    Bind(wxEVT_CHOICE, preview, ID_BORDER_MODE);
    // Skipping the event passes it on to the standard OK handling, which closes the dialog. When
    // the name is refused the event stops here and the dialog stays open for another try.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        TransferDataFromWindow();
        if (AcceptName())
            event.Skip();
    }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowHelp(this); }, wxID_HELP);

    // Enable rules.
    auto enable = [this](int id, std::function<bool()> rule) {
        Bind(wxEVT_UPDATE_UI, [rule](wxUpdateUIEvent& event) { event.Enable(rule()); }, id);
    };
    auto selected = [this] { return SelectedCommand() != nullptr; };
    for (int id : {ID_DELETE, ID_RENAME, ID_FIRST_COLUMN, ID_LAST_COLUMN, ID_FIRST_ROW, ID_LAST_ROW, ID_ALL_COLUMNS,
                   ID_ALL_ROWS, ID_CELL_SELECTION, ID_BORDER_MODE, ID_CELL_SET, ID_PARAGRAPH_STYLE, ID_PARAGRAPH_SET})
        enable(id, selected);
    enable(ID_MOVE_UP, [this] { return m_selectedCommand >= 1; });
    // With 3 commands, index 1 passes because 2 < 3, while index 2 fails because 3 < 3 is false.
    enable(ID_MOVE_DOWN, [this] {
        return SelectedCommand() && static_cast<size_t>(m_selectedCommand) + 1 < m_template.GetCommandCount();
    });
    enable(ID_TABLE_CLEAR, [this] { return !AttributesEmpty(m_template.m_tableFormatting); });
    enable(ID_CELL_CLEAR, [this] { return SelectedCommand() && !AttributesEmpty(SelectedCommand()->m_cellFormatting); });
    enable(ID_PARAGRAPH_CLEAR,
           [this] { return SelectedCommand() && !AttributesEmpty(SelectedCommand()->m_paragraphFormatting); });
    enable(wxID_HELP, [this] { return GetHelpId() != -1 && GetUICustomization(); });
}

// Gives a pointer into the template, or null when the index is -1 or past the end. The template
// keeps ownership, and a pointer should not be held across a change to the command list.
wxRichTextTableTemplateCommand* wxRichTextTableTemplateEditor::SelectedCommand()
{
    if (m_selectedCommand < 0 || static_cast<size_t>(m_selectedCommand) >= m_template.GetCommandCount())
        return nullptr;
    return &m_template.GetCommand(static_cast<size_t>(m_selectedCommand));
}

// Points the command page's validators at the fields of one command, or detaches them when given
// null. The validators hold raw addresses, so the page must be detached before that command is
// moved or removed. This changes no displayed values; SelectCommand does the transfer.
void wxRichTextTableTemplateEditor::BindCommandPage(wxRichTextTableTemplateCommand* command)
{
    if (!command) {
        for (wxComboBox* box : m_regionBoxes)
            box->SetValidator(wxDefaultValidator);
        m_cellSelection->SetValidator(wxDefaultValidator);
        m_borderMode->SetValidator(wxDefaultValidator);
        m_paragraphStyle->SetValidator(wxDefaultValidator);
        return;
    }
    wxString* bounds[4] = {&command->m_firstColumn, &command->m_lastColumn, &command->m_firstRow,
                           &command->m_lastRow};
    for (int i = 0; i < 4; ++i)
        m_regionBoxes[i]->SetValidator(wxGenericValidator(bounds[i]));
    m_cellSelection->SetValidator(wxGenericValidator(&command->m_cellSelection));
    m_borderMode->SetValidator(wxGenericValidator(&command->m_borderMode));
    m_paragraphStyle->SetValidator(wxGenericValidator(&command->m_paragraphStyleName));
}

// Uses ChangeValue, which raises no text event, so showing a summary cannot set off another
// preview. Without a selected command both boxes are emptied.
void wxRichTextTableTemplateEditor::ShowSummaries()
{
    wxRichTextTableTemplateCommand* command = SelectedCommand();
    m_cellSummary->ChangeValue(command ? wxRichTextDescribeBoxAttributes(command->m_cellFormatting) : wxString());
    m_paragraphSummary->ChangeValue(command ? wxRichTextDescribeTextAttributes(command->m_paragraphFormatting)
                                            : wxString());
}

// Rebuilds the list and selects the first command. When the template has no commands the selection
// is left untouched, so a caller that removes commands must have reset it first, as
// DeleteSelectedCommand does.
void wxRichTextTableTemplateEditor::RefreshCommandList()
{
    m_updating = true;
    m_commandList->Clear();
    for (size_t i = 0; i < m_template.GetCommandCount(); ++i)
        m_commandList->Append(m_template.GetCommand(i).m_name);
    if (!m_commandList->IsEmpty()) {
        m_commandList->SetSelection(0);
        // SelectCommand clears m_updating on its way out, because it is a plain flag and not a
        // counter. Nothing that could raise an event may be added after this call without setting
        // the flag again.
        SelectCommand(0);
    }
    m_updating = false;
}

// Switches the command page to another command. An index outside the list, by convention -1, means
// no command: the page is saved, detached and blanked. The other methods use that form before they
// alter the command list.
void wxRichTextTableTemplateEditor::SelectCommand(int index)
{
    // Has to come first, while the validators still point at the outgoing command; after
    // rebinding, its unsaved edits would be written into the new one.
    if (SelectedCommand())
        m_commandPage->TransferDataFromWindow();
    if (index < 0 || static_cast<size_t>(index) >= m_template.GetCommandCount()) {
        m_updating = true;
        BindCommandPage(nullptr);
        for (wxComboBox* box : m_regionBoxes)
            box->ChangeValue(wxString());
        m_paragraphStyle->ChangeValue(wxString());
        m_cellSelection->SetSelection(0);
        m_borderMode->SetSelection(0);
        m_selectedCommand = -1;
        ShowSummaries();
        m_updating = false;
        return;
    }
    // Binding precedes the transfer below, which fills the page through these validators.
    BindCommandPage(&m_template.GetCommand(static_cast<size_t>(index)));
    m_updating = true;
    m_commandList->SetSelection(index);
    m_commandPage->TransferDataToWindow();
    // Set before ShowSummaries, which finds its command through this index.
    m_selectedCommand = index;
    ShowSummaries();
    m_updating = false;
}

// The base class loads the controls that have validators. The collapse box, sample text and table
// summary have none and are filled by hand, with m_updating set because the validators may raise
// change events.
bool wxRichTextTableTemplateEditor::TransferDataToWindow()
{
    m_updating = true;
    wxDialog::TransferDataToWindow();
    const wxTextBoxAttr& box = m_template.m_tableFormatting.GetTextBoxAttr();
    // Ticked for a full collapse alone; an unset attribute or another mode shows as unticked.
    m_collapse->SetValue(box.HasCollapseBorders() && box.GetCollapseBorders() == wxTEXT_BOX_ATTR_COLLAPSE_FULL);
    // The final 0 turns escaping off, so the items A and B appear as A,B. An item that itself
    // contains a comma comes back as two when the text is split again.
    m_sampleText->ChangeValue(wxJoin(m_template.m_sampleText, ',', 0));
    m_tableSummary->ChangeValue(wxRichTextDescribeBoxAttributes(m_template.m_tableFormatting));
    m_updating = false;
    return true;
}

// Counterpart of TransferDataToWindow. Through the validators it also stores the command page into
// whichever command is bound, so the binding must be current when this runs.
bool wxRichTextTableTemplateEditor::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    wxTextBoxAttr& box = m_template.m_tableFormatting.GetTextBoxAttr();
    if (m_collapse->GetValue()) {
        box.SetCollapseBorders(wxTEXT_BOX_ATTR_COLLAPSE_FULL);
    } else {
        // Setting the value also raises its flag, so the flag is removed afterwards. The attribute
        // then counts as unset, and AttributesEmpty can report formatting with nothing else in it
        // as empty.
        box.SetCollapseBorders(wxTEXT_BOX_ATTR_COLLAPSE_NONE);
        box.RemoveFlag(wxTEXT_BOX_ATTR_COLLAPSE_BORDERS);
    }
    m_template.m_sampleText = TokenizeTrimmed(m_sampleText->GetValue(), wxS(","));
    return true;
}

// Redraws the preview and rewrites the status box. Pass false when the controls do not yet hold
// the template's values, since the transfer would overwrite the template with them.
void wxRichTextTableTemplateEditor::UpdatePreview(bool transfer)
{
    if (transfer)
        TransferDataFromWindow();
    wxRichTextTableTemplateOptions options;
    // An index of -1 applies the whole template. That is also what happens when the box is ticked
    // but no command is selected, since m_selectedCommand is then -1.
    options.m_commandIndex = m_previewSelected->GetValue() ? m_selectedCommand : -1;
    options.m_styleSheet = m_styleSheet;
    WriteTableTemplatePreview(m_preview, m_template, options);
    wxString status;
    if (m_template.GetCommandCount() == 0) {
        // The warnings below are given for the whole template alone, because a single command may
        // leave cells unformatted that other commands cover.
        status = _("You need to add at least one formatting command.\n");
    } else if (options.m_commandIndex == -1) {
        if (options.m_cellsWithoutParagraphFormatting > 0)
            status += wxString::Format(_("%d cells have no paragraph formatting.\n"),
                                       options.m_cellsWithoutParagraphFormatting);
        if (!options.m_missingParagraphStyles.IsEmpty())
        {
            wxString names;
            // The separator is added before every name but the first, so A and B give "A, B".
            for (const wxString& name : options.m_missingParagraphStyles)
                names << (names.empty() ? wxString() : wxString(wxS(", "))) << name;
            status += wxString::Format(_("%s not found in the style sheet.\n"), names);
        }
    }
    m_status->ChangeValue(status);
}

void wxRichTextTableTemplateEditor::ShowMessage(const wxString& message, const wxString& caption)
{
    wxMessageBoxEx(message, caption, wxOK | wxICON_INFORMATION, this);
}

// Adds an empty command under a new name and selects it. Returns false without changing anything
// if the name is empty or taken; a taken name also brings up a message.
bool wxRichTextTableTemplateEditor::AddCommand(const wxString& name)
{
    if (name.empty())
        return false;
    if (m_template.FindCommand(name) != wxNOT_FOUND) {
        ShowMessage(_("Sorry, this name was already taken. Please choose another."), _("Add Command"));
        return false;
    }
    // Saves the current command and detaches the page first, because growing the list may move the
    // commands that the validators point at.
    SelectCommand(-1);
    wxRichTextTableTemplateCommand command;
    command.m_name = name;
    m_template.AddCommand(command);
    m_commandList->Append(name);
    // The new command is last: with 2 commands before, the count is now 3 and index 2 is selected.
    SelectCommand(static_cast<int>(m_template.GetCommandCount()) - 1);
    UpdatePreview(true);
    return true;
}

// An unchanged name returns before the duplicate check, which would otherwise find the command
// itself and call its name taken. The command stays where it is, so the validators can remain
// bound.
bool wxRichTextTableTemplateEditor::RenameCommand(const wxString& name)
{
    wxRichTextTableTemplateCommand* command = SelectedCommand();
    if (!command || name.empty() || name == command->m_name)
        return false;
    if (m_template.FindCommand(name) != wxNOT_FOUND) {
        ShowMessage(_("Sorry, this name was already taken. Please choose another."), _("Rename Command"));
        return false;
    }
    m_commandPage->TransferDataFromWindow();
    command->m_name = name;
    m_commandList->SetString(static_cast<unsigned int>(m_selectedCommand), name);
    m_commandPage->TransferDataToWindow();
    return true;
}

void wxRichTextTableTemplateEditor::DeleteSelectedCommand()
{
    // Copied because SelectCommand(-1) below resets m_selectedCommand.
    const int index = m_selectedCommand;
    if (!SelectedCommand())
        return;
    // Detaching must precede the removal, or the validators would be left pointing into a deleted
    // command. RefreshCommandList then selects the first remaining command, if there is one.
    SelectCommand(-1);
    m_template.RemoveCommand(static_cast<size_t>(index));
    RefreshCommandList();
    UpdatePreview(true);
}

// Swaps the selected command with its neighbour, and the selection follows it. Moving index 2 up
// swaps it with 1 and selects 1; moving index 0 up gives -1 and does nothing.
void wxRichTextTableTemplateEditor::MoveSelectedCommand(bool up)
{
    const int index = m_selectedCommand;
    const int other = up ? index - 1 : index + 1;
    if (!SelectedCommand() || other < 0 || static_cast<size_t>(other) >= m_template.GetCommandCount())
        return;
    // The swap exchanges contents, not addresses. With the page still bound, the next transfer
    // would write the fields of one command into the other.
    SelectCommand(-1);
    std::swap(m_template.GetCommand(static_cast<size_t>(index)), m_template.GetCommand(static_cast<size_t>(other)));
    m_commandList->SetString(static_cast<unsigned int>(index), m_template.GetCommand(static_cast<size_t>(index)).m_name);
    m_commandList->SetString(static_cast<unsigned int>(other), m_template.GetCommand(static_cast<size_t>(other)).m_name);
    SelectCommand(other);
    UpdatePreview(true);
}

// Checks the name held in the template, so the controls must have been transferred first, as the
// OK handler does. An empty name is refused. The opening name is accepted as it is, and without a
// manager there is no check for duplicates.
bool wxRichTextTableTemplateEditor::AcceptName()
{
    const wxString& name = m_template.m_name;
    if (name.empty()) {
        ShowMessage(_("Please specify a name."), _("Template Editor"));
        return false;
    }
    if (name == m_openingName || !m_manager || m_manager->GetTemplates().Find(name) == wxNOT_FOUND) {
        // Stores the last edits and detaches the page, so that the transfer made by the standard
        // OK handling no longer touches a command.
        SelectCommand(-1);
        return true;
    }
    ShowMessage(_("Sorry, this name was taken. Please choose another."), _("Template Editor"));
    return false;
}
