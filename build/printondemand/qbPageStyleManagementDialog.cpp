/*
 * Edits a list of page styles and the page size of each OpenDocument configuration in one dialog,
 * on copies the caller loads beforehand and stores after OK. Style commands go from a button
 * handler to a method that changes m_styles and returns either an empty string or a message for
 * Report. Page sizes live in m_pageSizes, and m_currentConfiguration says which of them the
 * controls show: 0 is none and row n is record n - 1. Controls and records are not linked live, so
 * the controls have to be read back before another configuration is shown, before an export and on
 * OK.
 */
#include "build/printondemand/qbPageStyleManagementDialog.h"

#include "project/PageStyleFiles.h"
#include "project/qbModule.h"
#include "project/qbBuildConfiguration.h"
#include "documents/qbTextSectionPropertiesDialog.h"
#include "project/qbProject.h"
#include "richtextutils/PaperTypes.h"
#include "richtextutils/wxRichTextPageLayoutDialog.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/paper.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbPageStyleManagementDialog, wxDialog);

// Builds both tabs and connects the handlers but puts no project data in: the list, the
// configurations and the dimensions are filled by TransferDataToWindow, which wxDialog runs when
// the dialog is first shown. False when the window itself can't be created.
bool qbPageStyleManagementDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, wxDefaultPosition, wxSize(267, 185),
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL))
        return false;
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* notebook = new wxNotebook(this, wxID_ANY);
    outer->Add(notebook, 1, wxGROW | wxALL, border);
    auto* page = new wxPanel(notebook, wxID_ANY);
    notebook->AddPage(page, _("Page Styles"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    page->SetSizer(row);
    m_listCtrl = new wxListBox(page, ID_STYLES, wxDefaultPosition, ConvertDialogToPixels(wxSize(140, 90)));
    m_listCtrl->SetHelpText(_("Lists the available page styles."));
    row->Add(m_listCtrl, 1, wxGROW | wxALL, border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    row->Add(buttons, 0, wxALL, border);
    const struct
    {
        int id;
        wxString label;
        wxString help;
    } actions[] = {{ID_ADD, _("&Add"), _("Adds a new page style.")},
                   {ID_EDIT, _("&Edit"), _("Edits the selected page style.")},
                   {ID_CLONE, _("C&lone"), _("Adds a copy of the selected page style.")},
                   {ID_DELETE, _("&Delete"), _("Deletes the selected page style.")},
                   {ID_IMPORT, _("&Import"), _("Imports page styles from a file.")},
                   {ID_EXPORT, _("&Export"), _("Exports page styles to a file.")}};
    for (const auto& action : actions) {
        auto* button = new wxButton(page, action.id, action.label);
        button->SetHelpText(action.help);
        button->SetToolTip(action.help);
        buttons->Add(button, 0, wxGROW | wxALL, border);
    }
    outer->Add(new wxStaticText(this, wxID_STATIC, _("Page size and margins are set per OpenDocument configuration.")),
               0, wxALL, border);

    auto* sizePage = new wxPanel(notebook, wxID_ANY);
    m_pageSizePage = sizePage;
    notebook->AddPage(sizePage, _("Page Size"));
    auto* grid = new wxFlexGridSizer(2, border, border);
    sizePage->SetSizer(grid);
    const auto describe = [](wxWindow* window, const wxString& help) {
        window->SetHelpText(help);
        window->SetToolTip(help);
    };
    const auto labelled = [&](const wxString& label, wxWindow* control, const wxString& help) {
        grid->Add(new wxStaticText(sizePage, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, border);
        grid->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, border);
        describe(control, help);
    };
    m_configurationCtrl = new wxChoice(sizePage, ID_CONFIGURATION);
    labelled(_("C&onfiguration:"), m_configurationCtrl, _("Available OpenDocument configurations."));
    wxArrayInt paperIds;
    GetPaperSizeNames(m_paperNames, paperIds, false);
    RemoveEnvelopeAndPostcardSizes(m_paperNames, paperIds);
    m_paperCtrl = new wxChoice(sizePage, ID_PAPER);
    // Has to stay the first row: row 0 means a custom size wherever the selection is read, and
    // only then are width and height open to typing.
    m_paperCtrl->Append(_("(custom)"));
    m_paperCtrl->Append(m_paperNames);
    labelled(_("Standard paper &sizes:"), m_paperCtrl, _("Available standard paper sizes."));
    const struct
    {
        int id;
        wxString label;
        wxString help;
    } fields[] = {{ID_WIDTH, _("&Width:"), _("An optional custom page width.")},
                  {ID_HEIGHT, _("&Height:"), _("An optional custom page height.")},
                  {ID_LEFT_MARGIN, _("&Left margin:"), _("The left margin.")},
                  {ID_RIGHT_MARGIN, _("&Right margin:"), _("The right margin.")},
                  {ID_TOP_MARGIN, _("&Top margin:"), _("The top margin.")},
                  {ID_BOTTOM_MARGIN, _("&Bottom margin:"), _("The bottom margin.")}};
    for (const auto& field : fields) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* text = new wxTextCtrl(sizePage, field.id, wxString(), wxDefaultPosition,
                                    wxSize(ConvertDialogToPixels(wxSize(40, 0)).x, -1));
        describe(text, field.help);
        row->Add(text, 0, wxALIGN_CENTER_VERTICAL);
        row->Add(new wxStaticText(sizePage, wxID_STATIC, _("cm")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, border);
        grid->Add(new wxStaticText(sizePage, wxID_STATIC, field.label), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, border);
        grid->Add(row, 0, wxRIGHT, border);
    }
    grid->AddSpacer(0);
    m_mirrorCheck = new wxCheckBox(sizePage, ID_MIRROR, _("&Mirror margins"));
    describe(m_mirrorCheck, _("Check to mirror margins on alternate pages."));
    grid->Add(m_mirrorCheck, 0, wxRIGHT, border);
    grid->AddSpacer(0);
    m_saveSizeCheck = new wxCheckBox(sizePage, ID_SAVE_PAGE_SIZE, _("&Save page size information on export"));
    describe(m_saveSizeCheck, _("Check to save the page size in addition to page styles."));
    grid->Add(m_saveSizeCheck, 0, wxRIGHT | wxBOTTOM, border);
    outer->Add(wxMakeOkCancelHelpRow(this, _("Cancels your changes."),
                                     [](wxWindow* window, const wxString& text) { window->SetHelpText(text); }),
               0, wxGROW | wxALL, border);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { qbModule::ShowHelpTopic("1142", this); }, wxID_HELP);
    Bind(wxEVT_BUTTON, &qbPageStyleManagementDialog::OnAdd, this, ID_ADD);
    Bind(wxEVT_BUTTON, &qbPageStyleManagementDialog::OnEdit, this, ID_EDIT);
    Bind(wxEVT_LISTBOX_DCLICK, &qbPageStyleManagementDialog::OnEdit, this, ID_STYLES);
    Bind(wxEVT_BUTTON, &qbPageStyleManagementDialog::OnClone, this, ID_CLONE);
    Bind(wxEVT_BUTTON, &qbPageStyleManagementDialog::OnDelete, this, ID_DELETE);
    Bind(wxEVT_BUTTON, &qbPageStyleManagementDialog::OnImport, this, ID_IMPORT);
    Bind(wxEVT_BUTTON, &qbPageStyleManagementDialog::OnExport, this, ID_EXPORT);
    // This binding and the next cover every id between their two ends, so an id added inside
    // either range also reaches the handler. OnUpdateUI skips ids it doesn't know, while
    // OnUpdatePageSize applies its general rule to them.
    Bind(wxEVT_UPDATE_UI, &qbPageStyleManagementDialog::OnUpdateUI, this, ID_STYLES, ID_EXPORT);
    Bind(wxEVT_UPDATE_UI, &qbPageStyleManagementDialog::OnUpdatePageSize, this, ID_PAPER, ID_SAVE_PAGE_SIZE);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        if (!m_updating)
            ShowConfiguration(event.GetSelection());
    }, ID_CONFIGURATION);
    Bind(wxEVT_CHOICE, &qbPageStyleManagementDialog::OnPaper, this, ID_PAPER);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void qbPageStyleManagementDialog::LoadPageSizes(qbProject& project)
{
    LoadPageSizes(project.GetProjectData().m_configurations);
}

// Takes one record from each configuration that generates ODT, and its name at the same index; the
// two arrays have to stay in step. With A and C generating ODT and B not, m_pageSizes holds A and
// C, and the choice later shows (none), A, C as rows 0, 1, 2.
void qbPageStyleManagementDialog::LoadPageSizes(const qbBuildConfigurations& configurations)
{
    m_pageSizes.clear();
    m_configurationNames.Clear();
    for (int i = 0; i < configurations.GetCount(); ++i) {
        const qbBuildConfiguration* configuration = configurations.GetItem(i);
        if (!configuration->GetGenerateODT())
            continue;
        qbPageSizeSettings record;
        record.ReadFromConfiguration(*configuration);
        m_pageSizes.push_back(record);
        m_configurationNames.Add(configuration->GetName());
    }
}

bool qbPageStyleManagementDialog::StorePageSizes(qbProject& project) const
{
    return StorePageSizes(project.GetProjectData().m_configurations);
}

// Finds the target configurations by name, not by position, because the records leave out
// configurations without ODT. A name that is no longer found is passed over. The write stands left
// of || so that it runs for every record found, whatever the earlier ones returned.
bool qbPageStyleManagementDialog::StorePageSizes(qbBuildConfigurations& configurations) const
{
    bool changed = false;
    for (size_t i = 0; i < m_pageSizes.size() && i < m_configurationNames.GetCount(); ++i)
        if (qbBuildConfiguration* configuration = configurations.FindConfiguration(m_configurationNames[i]))
            changed = m_pageSizes[i].WriteToConfiguration(*configuration) || changed;
    return changed;
}

// Refills the list box in the order of m_styles, so a row number is also an index into m_styles,
// which the commands below rely on. Clearing loses the selection; select puts one back, and -1 or
// a row out of range leaves none.
void qbPageStyleManagementDialog::ShowStyles(int select)
{
    if (!m_listCtrl)
        return;
    m_listCtrl->Clear();
    for (const auto& style : m_styles)
        m_listCtrl->Append(style->m_name);
    if (select >= 0 && select < static_cast<int>(m_listCtrl->GetCount()))
        m_listCtrl->SetSelection(select);
}

namespace {

// The add, clone and edit methods and Report share this text: Report recognises the case by
// comparing strings, so the message has to come from this one place.
wxString NameNeeded()
{
    return _("Please supply a name.");
}

wxString NameInUse()
{
    return _("This style name is in use; please enter another.");
}

} // namespace

// Lets the user change style and returns true when the change was accepted. A function in
// m_styleEditor takes the place of the dialogs; without a project the plain page layout dialog is
// used.
bool qbPageStyleManagementDialog::EditStyle(wxRichTextMasterPageStyle& style)
{
    if (m_styleEditor)
        return m_styleEditor(style);
    // The editor every page style is edited in, with the project's fields and styles in its
    // header and footer texts.
    if (m_project)
        return qbEditPageStyle(style, *m_project, this);
    wxRichTextPageLayoutDialog dialog;
    dialog.m_pageStyle = style;
    dialog.m_readOnly = m_readOnly;
    dialog.Create(this);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    style = dialog.m_pageStyle;
    return true;
}

// Opens the editor on a new style and appends the result. An empty string covers both success and
// Cancel; any other is a message, and then m_styles is unchanged. Names have to be non-empty and
// unique, since EditSelected finds a style again by its name.
wxString qbPageStyleManagementDialog::AddStyle()
{
    wxRichTextMasterPageStyle style;
    style.ResetFlags();
    if (!EditStyle(style))
        return wxString();
    if (style.m_name.empty())
        return NameNeeded();
    if (m_styles.Find(style.m_name))
        return NameInUse();
    m_styles.Add(style);
    ShowStyles(static_cast<int>(m_styles.size()) - 1);
    return wxString();
}

// Puts the lowest free number after the name: Body gives Body1, or Body2 when Body1 is taken.
// Digits already there aren't counted on, so a copy of Body1 starts at Body11. The loop ends
// because the list holds a finite number of names.
wxString qbPageStyleManagementDialog::MakeCloneName(const wxString& name) const
{
    for (int number = 1;; ++number) {
        const wxString candidate = wxString::Format("%s%d", name, number);
        if (!m_styles.Find(candidate))
            return candidate;
    }
}

// Appends an edited copy of the selected style, with results as for AddStyle; no selection also
// gives an empty string.
wxString qbPageStyleManagementDialog::CloneSelected()
{
    const int selection = m_listCtrl ? m_listCtrl->GetSelection() : wxNOT_FOUND;
    if (selection == wxNOT_FOUND || selection >= static_cast<int>(m_styles.size()))
        return wxString();
    wxRichTextMasterPageStyle copy(*m_styles[selection]);
    copy.m_name = MakeCloneName(copy.m_name);
    if (!EditStyle(copy))
        return wxString();
    if (copy.m_name.empty())
        return NameNeeded();
    // Checked again because the user can change the proposed name in the editor.
    if (m_styles.Find(copy.m_name))
        return NameInUse();
    m_styles.Add(copy);
    ShowStyles(static_cast<int>(m_styles.size()) - 1);
    return wxString();
}

// Edits a copy of the selected style and writes it back in place, so its position in the list is
// kept. In a read-only dialog the editor still opens, and its result is dropped.
wxString qbPageStyleManagementDialog::EditSelected()
{
    const int selection = m_listCtrl ? m_listCtrl->GetSelection() : wxNOT_FOUND;
    if (selection == wxNOT_FOUND || selection >= static_cast<int>(m_styles.size()))
        return wxString();
    // Kept by value as the key for finding the style after the edit. If no style has this name by
    // then, the edit is dropped without a message.
    const wxString name = m_styles[selection]->m_name;
    wxRichTextMasterPageStyle edited(*m_styles[selection]);
    if (!EditStyle(edited) || m_readOnly)
        return wxString();
    if (edited.m_name.empty())
        return NameNeeded();
    // Find would hit the style itself when its name is unchanged, so only a new name is tested.
    if (edited.m_name != name && m_styles.Find(edited.m_name))
        return NameInUse();
    // Looked up again: the list may have changed while the editor was up.
    for (size_t i = 0; i < m_styles.size(); ++i) {
        if (m_styles[i]->m_name == name) {
            *m_styles[i] = edited;
            ShowStyles(static_cast<int>(i));
            break;
        }
    }
    return wxString();
}

// Removes the selected style without asking; OnDelete puts the question first. False when nothing
// is selected. The first remaining style becomes the selection.
bool qbPageStyleManagementDialog::DeleteSelected()
{
    const int selection = m_listCtrl ? m_listCtrl->GetSelection() : wxNOT_FOUND;
    if (selection == wxNOT_FOUND || selection >= static_cast<int>(m_styles.size()))
        return false;
    m_styles.erase(m_styles.begin() + selection);
    ShowStyles(m_styles.empty() ? -1 : 0);
    return true;
}

// Writes the styles and, when the save box is ticked and a configuration is shown, that
// configuration's page size. An empty result means the file was written.
wxString qbPageStyleManagementDialog::ExportStyles(const wxString& path) const
{
    qbPageSizeSettings pageSize;
    if (!m_pageStylesOnly && m_saveSizeCheck && m_saveSizeCheck->GetValue() && m_currentConfiguration > 0 &&
        m_currentConfiguration <= static_cast<int>(m_pageSizes.size())) {
        // The record may be behind what is typed in the controls, so they are read first. That
        // changes m_pageSizes, hence the cast in a const method.
        const_cast<qbPageStyleManagementDialog*>(this)->TransferPageSizeFromWindow();
        pageSize = m_pageSizes[m_currentConfiguration - 1];
        // Set on the copy only, so the dialog's record keeps its own flag. ImportStyles takes a
        // page size from a file only when this flag is set.
        pageSize.m_enabled = true;
    }
    if (!WritePageStylesFile(m_styles, pageSize, path))
        return wxString::Format(_("Sorry, could not write the file %s."), path);
    return wxString();
}

// Replaces the whole list with the file's styles instead of merging them. The file is read into
// locals, so an unreadable or damaged one leaves the dialog's styles and sizes as they were.
wxString qbPageStyleManagementDialog::ImportStyles(const wxString& path)
{
    wxRichTextMasterPageStyleList styles;
    qbPageSizeSettings pageSize;
    bool damaged = false;
    if (!ReadPageStylesFile(styles, pageSize, path, &damaged) || damaged)
        return wxString::Format(_("Sorry, the page styles in %s could not be read."), path);
    m_styles = styles;
    // The file's page size goes to the configuration shown, the others keep theirs.
    if (pageSize.m_enabled && !m_pageStylesOnly && m_currentConfiguration > 0 &&
        m_currentConfiguration <= static_cast<int>(m_pageSizes.size())) {
        m_pageSizes[m_currentConfiguration - 1] = pageSize;
        // Without this the controls would still hold the old size, and the next read-back would
        // put it over the imported one.
        TransferPageSizeToWindow();
    }
    ShowStyles(m_styles.empty() ? -1 : 0);
    return wxString();
}

bool qbPageStyleManagementDialog::TransferDataToWindow()
{
    ShowStyles(m_styles.empty() ? -1 : 0);
    if (m_pageStylesOnly && m_pageSizePage) {
        auto* notebook = wxDynamicCast(m_pageSizePage->GetParent(), wxNotebook);
        const int page = notebook ? notebook->FindPage(m_pageSizePage) : wxNOT_FOUND;
        if (page != wxNOT_FOUND)
            notebook->DeletePage(static_cast<size_t>(page));
        // DeletePage destroys the panel with its children, so the pointers to them are cleared.
        // The transfer methods take a null m_pageSizePage as the sign that there is no size tab.
        m_pageSizePage = nullptr;
        m_configurationCtrl = nullptr;
        m_paperCtrl = nullptr;
        m_mirrorCheck = nullptr;
        m_saveSizeCheck = nullptr;
    }
    if (m_configurationCtrl) {
        m_updating = true;
        m_configurationCtrl->Clear();
        m_configurationCtrl->Append("(none)");
        m_configurationCtrl->Append(m_configurationNames);
        m_currentConfiguration = m_pageSizes.empty() ? 0 : 1;
        m_configurationCtrl->SetSelection(m_currentConfiguration);
        m_updating = false;
    }
    wxDialog::TransferDataToWindow();
    TransferPageSizeToWindow();
    return true;
}

bool qbPageStyleManagementDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    TransferPageSizeFromWindow();
    return true;
}

// The dimension fields aren't kept as members but looked up by id under the size tab. The result
// is null once that tab is gone, so callers have to rule that out first.
wxTextCtrl* qbPageStyleManagementDialog::DimensionField(int id) const
{
    return m_pageSizePage ? wxDynamicCast(m_pageSizePage->FindWindow(id), wxTextCtrl) : nullptr;
}

// Shows the current record, or empties the fields when (none) is chosen. A paper found by name
// also overwrites the record's width and height with its own, so the record itself can change
// here.
void qbPageStyleManagementDialog::TransferPageSizeToWindow()
{
    if (!m_pageSizePage)
        return;
    m_updating = true;
    const int ids[] = {ID_WIDTH, ID_HEIGHT, ID_LEFT_MARGIN, ID_RIGHT_MARGIN, ID_TOP_MARGIN, ID_BOTTOM_MARGIN};
    if (m_currentConfiguration <= 0 || m_currentConfiguration > static_cast<int>(m_pageSizes.size())) {
        m_paperCtrl->SetSelection(0);
        for (int id : ids)
            DimensionField(id)->ChangeValue(wxString());
        m_mirrorCheck->SetValue(false);
        m_updating = false;
        return;
    }
    qbPageSizeSettings& record = m_pageSizes[m_currentConfiguration - 1];
    int row = 0;
    wxPrintPaperType* paper = nullptr;
    if (!record.m_paperName.empty() && record.m_paperName != "(custom)" &&
        FindPaperType(record.m_paperName, record.m_width.GetValue(), record.m_height.GetValue(), paper) && paper) {
        // Paper sizes come in tenths of a millimetre: a width of 2100 is 210 mm, or 21 in the
        // field, which is in cm.
        record.m_width.SetValue(paper->GetWidth(), wxTEXT_ATTR_VALUE_VALID | wxTEXT_ATTR_UNITS_TENTHS_MM);
        record.m_height.SetValue(paper->GetHeight(), wxTEXT_ATTR_VALUE_VALID | wxTEXT_ATTR_UNITS_TENTHS_MM);
        const wxString name = wxGetTranslation(paper->GetName());
        row = m_paperCtrl->FindString(name, true);
        // The choice was filled without envelopes and postcards, so a paper missing there is added
        // now. When no paper was found for the record, row is still 0, the custom size.
        if (row == wxNOT_FOUND)
            row = m_paperCtrl->Append(name);
    }
    m_paperCtrl->SetSelection(row);
    const wxTextAttrDimension* values[] = {&record.m_width,       &record.m_height,    &record.m_leftMargin,
                                           &record.m_rightMargin, &record.m_topMargin, &record.m_bottomMargin};
    for (size_t i = 0; i < WXSIZEOF(ids); ++i) {
        DimensionField(ids[i])->ChangeValue(wxString());
        DimensionToText(*values[i], DimensionField(ids[i]), "cm");
    }
    m_mirrorCheck->SetValue(record.m_mirrorMargins);
    m_updating = false;
}

// Reads the controls back into the current record. m_currentConfiguration must still name the
// configuration whose values the controls hold; with (none) there is no record to fill.
void qbPageStyleManagementDialog::TransferPageSizeFromWindow()
{
    if (!m_pageSizePage || m_currentConfiguration <= 0 || m_currentConfiguration > static_cast<int>(m_pageSizes.size()))
        return;
    qbPageSizeSettings& record = m_pageSizes[m_currentConfiguration - 1];
    const int row = m_paperCtrl->GetSelection();
    // Stored as fixed text, not as the translated row label, because TransferPageSizeToWindow
    // compares with this exact text. With no row selected the stored name is kept.
    if (row == 0)
        record.m_paperName = "(custom)";
    else if (row > 0 && !m_paperCtrl->GetString(static_cast<unsigned int>(row)).empty())
        record.m_paperName = m_paperCtrl->GetString(static_cast<unsigned int>(row));
    const struct
    {
        int id;
        wxTextAttrDimension* value;
    } fields[] = {{ID_WIDTH, &record.m_width},           {ID_HEIGHT, &record.m_height},
                  {ID_LEFT_MARGIN, &record.m_leftMargin}, {ID_RIGHT_MARGIN, &record.m_rightMargin},
                  {ID_TOP_MARGIN, &record.m_topMargin},   {ID_BOTTOM_MARGIN, &record.m_bottomMargin}};
    for (const auto& field : fields)
        TextToDimension(*field.value, DimensionField(field.id), "cm");
    record.m_mirrorMargins = m_mirrorCheck->GetValue();
}

void qbPageStyleManagementDialog::ShowConfiguration(int row)
{
    if (!m_configurationCtrl || row < 0 || row >= static_cast<int>(m_configurationCtrl->GetCount()))
        return;
    // Comes before m_currentConfiguration changes: the choice may already show the new row, but
    // the fields still hold the old configuration's values. In the other order, a change from row
    // 1 to row 2 would write the values of record 0 into record 1.
    if (m_currentConfiguration >= 1)
        TransferPageSizeFromWindow();
    m_currentConfiguration = row;
    m_updating = true;
    m_configurationCtrl->SetSelection(row);
    m_updating = false;
    TransferPageSizeToWindow();
}

// Puts the chosen paper's size into the width and height fields only; the record gets it at the
// next TransferPageSizeFromWindow. The custom row keeps the present text as a starting point for
// typing.
void qbPageStyleManagementDialog::OnPaper(wxCommandEvent& event)
{
    if (m_updating || m_pageStylesOnly || event.GetSelection() <= 0)
        return;
    if (const wxPrintPaperType* paper = LookupNamedEntry(m_paperCtrl->GetString(event.GetSelection()))) {
        wxTextAttrDimension width, height;
        width.SetValue(paper->GetWidth(), wxTEXT_ATTR_VALUE_VALID | wxTEXT_ATTR_UNITS_TENTHS_MM);
        height.SetValue(paper->GetHeight(), wxTEXT_ATTR_VALUE_VALID | wxTEXT_ATTR_UNITS_TENTHS_MM);
        DimensionToText(width, DimensionField(ID_WIDTH), "cm");
        DimensionToText(height, DimensionField(ID_HEIGHT), "cm");
    }
}

// Width and height can be typed only for a custom size, since a named paper sets them. The other
// controls need a chosen configuration and a dialog that isn't read-only.
void qbPageStyleManagementDialog::OnUpdatePageSize(wxUpdateUIEvent& event)
{
    const bool editable = !m_readOnly && !m_pageStylesOnly && m_currentConfiguration > 0;
    if (event.GetId() == ID_WIDTH || event.GetId() == ID_HEIGHT)
        event.Enable(editable && m_paperCtrl && m_paperCtrl->GetSelection() == 0);
    else
        event.Enable(editable);
}

void qbPageStyleManagementDialog::Report(const wxString& problem)
{
    if (problem.empty())
        return;
    // A missing name is told as the section properties tell it.
    if (problem == NameNeeded())
        wxMessageBox(problem, _("Message"), wxOK | wxCENTRE);
    else
        wxMessageBox(problem, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_EXCLAMATION,
                     this);
}

void qbPageStyleManagementDialog::OnAdd(wxCommandEvent&)
{
    Report(AddStyle());
}

void qbPageStyleManagementDialog::OnEdit(wxCommandEvent&)
{
    Report(EditSelected());
}

void qbPageStyleManagementDialog::OnClone(wxCommandEvent&)
{
    Report(CloneSelected());
}

void qbPageStyleManagementDialog::OnDelete(wxCommandEvent&)
{
    if (!m_listCtrl || m_listCtrl->GetSelection() == wxNOT_FOUND)
        return;
    if (wxMessageBox(_("Delete this style?"), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                     wxYES_NO | wxICON_QUESTION, this) == wxYES)
        DeleteSelected();
}

void qbPageStyleManagementDialog::OnImport(wxCommandEvent&)
{
    wxFileDialog dialog(this, _("Import Page Styles"), wxString(), wxString(), kPageStyleFileWildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        Report(ImportStyles(dialog.GetPath()));
}

void qbPageStyleManagementDialog::OnExport(wxCommandEvent&)
{
    wxFileDialog dialog(this, _("Export Page Styles"), wxString(), wxString(), kPageStyleFileWildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() == wxID_OK)
        Report(ExportStyles(dialog.GetPath()));
}

// Edit needs only a selection, even in a read-only dialog, because EditSelected drops the result
// there. The commands that change the list are disabled in that case.
void qbPageStyleManagementDialog::OnUpdateUI(wxUpdateUIEvent& event)
{
    const bool selected = m_listCtrl && m_listCtrl->GetSelection() != wxNOT_FOUND;
    switch (event.GetId()) {
    case ID_ADD:
    case ID_IMPORT:
        event.Enable(!m_readOnly);
        break;
    case ID_EDIT:
        event.Enable(selected);
        break;
    case ID_CLONE:
    case ID_DELETE:
        event.Enable(!m_readOnly && selected);
        break;
    case ID_EXPORT:
        // Export needs something to write: a style, or a chosen configuration, whose page size can
        // go into the file.
        event.Enable(!m_styles.empty() || m_currentConfiguration > 0);
        break;
    default:
        event.Skip();
        break;
    }
}
