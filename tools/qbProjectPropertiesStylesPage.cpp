#include "tools/qbProjectPropertiesStylesPage.h"

#include "documents/StyleDefinitionCommands.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"
#include "richtextutils/wxRichTextStyleListCtrlEnh.h"
#include "richtextutils/wxStyleSheetDatabase.h"
#include "tools/qbProjectPropertiesDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbProjectPropertiesStylesPage, wxPanel);

wxString qbProjectPropertiesStylesPage::sm_pendingStyleSheet;

qbProjectPropertiesStylesPage::~qbProjectPropertiesStylesPage()
{
    delete m_newStyleMenu;
}

namespace {

qbQuobeProjectData* WorkingCopy()
{
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    return dialog ? &dialog->GetProjectData() : nullptr;
}

void SetHelp(wxWindow* window, const wxString& help)
{
    window->SetHelpText(help);
    window->SetToolTip(help);
}

// A description is its text, then "|" and the custom CSS, which is not for showing.
wxString DescriptionText(const wxString& description)
{
    return description.BeforeFirst('|');
}

// The sheet named by the configuration the dialog shows, else the first.
wxRichTextStyleSheet* MappingStyleSheet(const wxStyleSheetDatabase& sheets)
{
    if (const qbBuildConfiguration* configuration = qbProjectPropertiesDialog::GetCurrentConfiguration()) {
        if (wxRichTextStyleSheet* sheet = sheets.FindSheet(configuration->GetString("Style sheet")))
            return sheet;
    }
    return nullptr;
}

const char* const kLeadingText =
    "Lorem ipsum dolor sit amet, consectetuer adipiscing elit. Nullam ante sapien, "
    "vestibulum nonummy, pulvinar sed, luctus ut, lacus.\n";
const char* const kStyledText = "Duis pharetra consequat dui. Cum sociis natoque penatibus et magnis dis "
                                "parturient montes, nascetur ridiculus mus. Nullam vitae justo id mauris "
                                "lobortis interdum.\n";
const char* const kListText =
    "Duis pharetra consequat dui. Nullam vitae justo id mauris lobortis interdum.\n";
const char* const kTrailingText =
    "Integer convallis dolor at augue iaculis malesuada. Donec bibendum ipsum ut ante porta fringilla.\n";

} // namespace

bool qbProjectPropertiesStylesPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                           const wxSize& size, long style)
{
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

void qbProjectPropertiesStylesPage::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* notebook = new wxNotebook(this, ID_NOTEBOOK);
    top->Add(notebook, 1, wxEXPAND | wxALL, 5);
    notebook->AddPage(CreateSheetsTab(notebook), _("Style Sheets"));
    notebook->AddPage(CreateOptionsTab(notebook), _("Style Options"));

    UpdateStyleSheetChooser();
    qbQuobeProjectData* data = WorkingCopy();
    wxRichTextStyleSheet* first = nullptr;
    if (data) {
        if (!sm_pendingStyleSheet.empty())
            first = data->m_styleSheets.FindSheet(sm_pendingStyleSheet);
        sm_pendingStyleSheet.clear();
        if (!first)
            first = MappingStyleSheet(data->m_styleSheets);
        if (!first && data->m_styleSheets.GetCount() > 0)
            first = data->m_styleSheets.GetSheet(0);
    }
    if (!first) {
        ClearPreview();
        return;
    }
    const int index = data->m_styleSheets.FindSheetIndex(first->GetName());
    if (index != -1)
        m_sheetChooser->SetSelection(index);
    ShowStyleSheet(first);
}

wxWindow* qbProjectPropertiesStylesPage::CreateSheetsTab(wxNotebook* notebook)
{
    auto* tab =
        new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* column = new wxBoxSizer(wxVERTICAL);
    tab->SetSizer(column);

    auto* sheetRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(sheetRow, 0, wxEXPAND | wxALL, 5);
    sheetRow->Add(new wxStaticText(tab, wxID_STATIC, _("&Style sheet:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                  5);
    m_sheetChooser =
        new wxComboBox(tab, ID_SHEET_CHOOSER, wxEmptyString, wxDefaultPosition,
                       wxSize(tab->ConvertDialogToPixels(wxSize(133, -1)).x, -1), 0, nullptr, wxCB_READONLY);
    SetHelp(m_sheetChooser, _("Select a style sheet to edit."));
    sheetRow->Add(m_sheetChooser, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_sheetDescription = new wxStaticText(tab, ID_SHEET_DESCRIPTION, " ", wxDefaultPosition, wxSize(450, 20),
                                          wxST_NO_AUTORESIZE);
    m_sheetDescription->SetMinSize(wxSize(450, 20));
    column->Add(m_sheetDescription, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* stylesRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(stylesRow, 1, wxEXPAND | wxALL, 5);
    auto* listColumn = new wxBoxSizer(wxVERTICAL);
    stylesRow->Add(listColumn, 1, wxEXPAND);
    listColumn->Add(new wxStaticText(tab, wxID_STATIC, _("&Formatting styles:")), 0, wxALL, 5);
    m_styleList = new wxRichTextStyleListCtrlEnh(
        tab, ID_STYLE_LIST, wxDefaultPosition, tab->ConvertDialogToPixels(wxSize(110, 185)), wxBORDER_THEME);
    m_styleList->SetMinSize(tab->ConvertDialogToPixels(wxSize(110, 185)));
    SetHelp(m_styleList, _("The available styles."));
    listColumn->Add(m_styleList, 1, wxEXPAND | wxALL, 5);

    auto* previewColumn = new wxBoxSizer(wxVERTICAL);
    stylesRow->Add(previewColumn, 1, wxEXPAND);
    previewColumn->Add(new wxStaticText(tab, wxID_STATIC, wxEmptyString), 0, wxALL, 5);
    m_preview =
        new wxRichTextCtrl(tab, ID_PREVIEW, wxEmptyString, wxDefaultPosition,
                           tab->ConvertDialogToPixels(wxSize(180, 123)), wxRE_READONLY | wxBORDER_THEME);
    m_preview->SetMinSize(tab->ConvertDialogToPixels(wxSize(180, 123)));
    m_preview->SetExtraStyle(m_preview->GetExtraStyle() | wxRICHTEXT_EX_NO_GUIDELINES);
    SetHelp(m_preview, _("The style preview."));
    previewColumn->Add(m_preview, 1, wxEXPAND | wxALL, 5);
    m_styleDescription = new wxStaticText(tab, ID_STYLE_DESCRIPTION, " ");
    previewColumn->Add(m_styleDescription, 0, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    previewColumn->Add(buttons, 0, wxALL, 5);
    auto* create = new wxButton(tab, ID_NEW_STYLE, _("&New Style"));
    SetHelp(create, _("Create a new style."));
    buttons->Add(create, 0, wxRIGHT, 5);
    auto* edit = new wxButton(tab, ID_EDIT_STYLE, _("&Edit"));
    SetHelp(edit, _("Edit the selected style."));
    buttons->Add(edit, 0, wxRIGHT, 5);
    auto* remove = new wxButton(tab, ID_DELETE_STYLE, _("&Delete"));
    SetHelp(remove, _("Delete the selected style."));
    buttons->Add(remove, 0);
    tab->Bind(wxEVT_BUTTON, &qbProjectPropertiesStylesPage::OnNewStyle, this, ID_NEW_STYLE);
    tab->Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesStylesPage::OnUpdateEditable, this, ID_NEW_STYLE);
    // The menu's commands come up from the tab it is shown on.
    Bind(wxEVT_MENU, &qbProjectPropertiesStylesPage::OnNewStyleOfKind, this, ID_NEW_PARAGRAPH_STYLE,
         ID_NEW_BOX_STYLE);
    tab->Bind(wxEVT_BUTTON, &qbProjectPropertiesStylesPage::OnEditStyle, this, ID_EDIT_STYLE);
    tab->Bind(wxEVT_BUTTON, &qbProjectPropertiesStylesPage::OnDeleteStyle, this, ID_DELETE_STYLE);
    tab->Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesStylesPage::OnUpdateEditStyle, this, ID_EDIT_STYLE);
    tab->Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesStylesPage::OnUpdateDeleteStyle, this, ID_DELETE_STYLE);

    m_sheetChooser->Bind(wxEVT_COMBOBOX, &qbProjectPropertiesStylesPage::OnStyleSheetSelected, this);
    m_styleList->GetStyleListBox()->Bind(wxEVT_LISTBOX, &qbProjectPropertiesStylesPage::OnStyleSelected,
                                         this);
    return tab;
}

wxWindow* qbProjectPropertiesStylesPage::CreateOptionsTab(wxNotebook* notebook)
{
    auto* tab =
        new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* column = new wxBoxSizer(wxVERTICAL);
    tab->SetSizer(column);

    auto* headingRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(headingRow, 0, wxEXPAND | wxALL, 5);
    auto* heading = new wxStaticText(tab, wxID_STATIC, _("Style options"));
    heading->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
    headingRow->Add(heading, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    headingRow->Add(new wxStaticLine(tab, wxID_STATIC), 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    qbQuobeProjectData* data = WorkingCopy();
    m_restoreStandardStyles =
        new wxCheckBox(tab, ID_RESTORE_STANDARD_STYLES, _("&Restore missing standard styles"));
    SetHelp(m_restoreStandardStyles,
            _("Restores missing TOC, footnote and other styles when the project is loaded."));
    column->Add(m_restoreStandardStyles, 0, wxALL, 10);

    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    column->Add(grid, 0, wxEXPAND | wxALL, 5);
    grid->Add(new wxStaticText(tab, wxID_STATIC, _("Ignore &styles when checking spelling:")), 0,
              wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_ignoredStyles = new wxTextCtrl(tab, ID_IGNORED_STYLES, wxEmptyString, wxDefaultPosition,
                                     wxSize(tab->ConvertDialogToPixels(wxSize(120, -1)).x, -1));
    SetHelp(m_ignoredStyles,
            _("Ignore paragraphs with these comma-separated styles when checking spelling."));
    grid->Add(m_ignoredStyles, 1, wxEXPAND | wxALL, 5);
    grid->Add(new wxStaticText(tab, wxID_STATIC, _("&Scraps style sheet:")), 0,
              wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_scrapsChooser = new wxComboBox(tab, ID_SCRAPS_SHEET, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                     nullptr, wxCB_DROPDOWN);
    SetHelp(m_scrapsChooser,
            _("The style sheet used for documents other than text sections and fixed layout pages."));
    grid->Add(m_scrapsChooser, 1, wxEXPAND | wxALL, 5);

    if (data) {
        m_restoreStandardStyles->SetValidator(wxGenericValidator(&data->m_restoreStandardStyles));
        m_ignoredStyles->SetValidator(wxGenericValidator(&data->m_spellCheckIgnoreStyles));
    }
    return tab;
}

void qbProjectPropertiesStylesPage::UpdateStyleSheetChooser()
{
    const int selection = m_sheetChooser->GetSelection();
    m_sheetChooser->Clear();
    if (qbQuobeProjectData* data = WorkingCopy()) {
        for (size_t i = 0; i < data->m_styleSheets.GetCount(); ++i)
            m_sheetChooser->Append(data->m_styleSheets.GetSheet(i)->GetName());
    }
    if (selection != wxNOT_FOUND && selection < static_cast<int>(m_sheetChooser->GetCount()))
        m_sheetChooser->SetSelection(selection);
}

void qbProjectPropertiesStylesPage::ShowStyleSheet(wxRichTextStyleSheet* sheet)
{
    m_shownSheet = sheet;
    m_styleList->SetStyleSheet(sheet);
    if (!sheet) {
        m_styleList->UpdateStyles();
        ClearPreview();
        m_sheetDescription->SetLabel(wxEmptyString);
        return;
    }
    const int pendingKind = qbStylesPageSelection::GetKind();
    const wxString pendingName = qbStylesPageSelection::GetName();
    qbStylesPageSelection::Clear();
    if (pendingKind != qbStylesPageSelection::None)
        m_styleList->SetStyleType(pendingKind);
    m_styleList->UpdateStyles();
    wxRichTextStyleListBoxEnh* list = m_styleList->GetStyleListBox();
    if (list->GetItemCount() > 0) {
        int row = 0;
        if (pendingKind != qbStylesPageSelection::None && !pendingName.empty()) {
            const int pending = list->GetIndexForStyle(pendingName);
            if (pending != wxNOT_FOUND)
                row = pending;
        }
        list->SetSelection(row);
        ShowStylePreview(-1);
    } else {
        ClearPreview();
    }

    wxString description = wxGetTranslation(DescriptionText(sheet->GetDescription()));
    if (description.length() > 100)
        description = description.Left(100) + "...";
    m_sheetDescription->SetLabel(description);
}

void qbProjectPropertiesStylesPage::ClearPreview()
{
    m_preview->Clear();
    m_styleDescription->SetLabel(wxEmptyString);
}

void qbProjectPropertiesStylesPage::ShowStylePreview(int row)
{
    wxRichTextStyleListBoxEnh* list = m_styleList->GetStyleListBox();
    if (row == -1)
        row = list->GetSelection();
    if (row == wxNOT_FOUND)
        return;
    wxRichTextStyleDefinition* definition = list->GetStyle(static_cast<size_t>(row));
    if (!definition) {
        ClearPreview();
        return;
    }
    const wxRichTextAttr attributes = definition->GetStyleMergedWithBase(m_styleList->GetStyleSheet());

    wxFont font = m_preview->GetFont();
    font.SetPointSize(9);
    m_preview->SetFont(font);
    wxRichTextAttr grey;
    grey.SetFont(font);
    grey.SetTextColour(*wxLIGHT_GREY);

    m_preview->Freeze();
    m_preview->Clear();
    m_preview->BeginStyle(grey);
    m_preview->WriteText(kLeadingText);
    m_preview->EndStyle();
    if (auto* listStyle = wxDynamicCast(definition, wxRichTextListStyleDefinition)) {
        for (int level = 1; level <= 10; ++level) {
            wxRichTextAttr levelAttributes = listStyle->GetCombinedStyleForLevel(level - 1);
            levelAttributes.SetBulletNumber(1);
            m_preview->BeginStyle(levelAttributes);
            m_preview->WriteText(wxString::Format("List level %d.\n", level));
            m_preview->WriteText(kListText);
            m_preview->EndStyle();
        }
    } else {
        // A box style is shown on the text it would hold.
        m_preview->BeginStyle(attributes);
        m_preview->WriteText(kStyledText);
        m_preview->EndStyle();
    }
    m_preview->BeginStyle(grey);
    m_preview->WriteText(kTrailingText);
    m_preview->EndStyle();
    m_preview->Thaw();

    const wxString before = m_styleDescription->GetLabel();
    m_styleDescription->SetLabel(DescriptionText(definition->GetDescription()));
    m_styleDescription->Wrap(FromDIP(310));
    if (m_styleDescription->GetLabel() != before)
        Layout();
}

bool qbProjectPropertiesStylesPage::TransferDataToWindow()
{
    wxPanel::TransferDataToWindow();
    qbQuobeProjectData* data = WorkingCopy();
    m_scrapsChooser->Clear();
    m_scrapsChooser->Append(_("(default)"));
    if (!data)
        return true;
    for (size_t i = 0; i < data->m_styleSheets.GetCount(); ++i)
        m_scrapsChooser->Append(data->m_styleSheets.GetSheet(i)->GetName());
    if (data->m_scrapsStyleSheet.empty()) {
        m_scrapsChooser->SetSelection(0);
        return true;
    }
    const int row = m_scrapsChooser->FindString(data->m_scrapsStyleSheet, false);
    if (row != wxNOT_FOUND)
        m_scrapsChooser->SetSelection(row);
    else
        m_scrapsChooser->SetValue(data->m_scrapsStyleSheet);
    return true;
}

bool qbProjectPropertiesStylesPage::TransferDataFromWindow()
{
    if (!wxPanel::TransferDataFromWindow())
        return false;
    qbQuobeProjectData* data = WorkingCopy();
    if (!data)
        return true;
    // A typed name that picks no row leaves the stored name as it was.
    const int row = m_scrapsChooser->FindString(m_scrapsChooser->GetValue(), true);
    if (row == 0)
        data->m_scrapsStyleSheet.clear();
    else if (row != wxNOT_FOUND)
        data->m_scrapsStyleSheet = m_scrapsChooser->GetString(static_cast<unsigned>(row));
    return true;
}

void qbProjectPropertiesStylesPage::OnStyleSheetSelected(wxCommandEvent&)
{
    qbQuobeProjectData* data = WorkingCopy();
    const int selection = m_sheetChooser->GetSelection();
    if (data && selection != wxNOT_FOUND && selection < static_cast<int>(data->m_styleSheets.GetCount()))
        ShowStyleSheet(data->m_styleSheets.GetSheet(static_cast<size_t>(selection)));
}

void qbProjectPropertiesStylesPage::OnStyleSelected(wxCommandEvent& event)
{
    ShowStylePreview(-1);
    event.Skip();
}

void qbProjectPropertiesStylesPage::MarkSheetChanged()
{
    if (qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog())
        if (m_shownSheet)
            dialog->NoteStyleSheetChanged(m_shownSheet->GetName());
}

bool qbProjectPropertiesStylesPage::EditSelectedStyle()
{
    wxRichTextStyleListBoxEnh* list = m_styleList->GetStyleListBox();
    const int row = list->GetSelection();
    wxRichTextStyleDefinition* definition =
        row == wxNOT_FOUND ? nullptr : list->GetStyle(static_cast<size_t>(row));
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    if (!m_shownSheet || !definition || !dialog)
        return false;
    const wxString oldName = definition->GetName();
    wxClassInfo* styleClass = definition->GetClassInfo();
    if (!EditStyleDefinition(oldName, styleClass, m_shownSheet, dialog->GetProject(), this, true))
        return false;
    const wxString newName = definition->GetName();
    if (newName != oldName) {
        // The check needs the old name back: a style's own name is never "taken".
        definition->SetName(oldName);
        wxRichTextStyleDefinition* other =
            FindStyleDefinition(StyleKindOfClass(styleClass), m_shownSheet, newName);
        if (other && other != definition) {
            tsProjectManager::Prompt(_("Sorry, that name is taken. Please choose another."),
                                     _("Style Properties"), wxOK | wxICON_INFORMATION,
                                     wxGetTopLevelParent(this));
        } else {
            definition->SetName(newName);
            dialog->GetChangeSummary().AddStyleRename(oldName, newName, m_shownSheet->GetName(),
                                                      styleClass->GetClassName());
            RenameBaseStyleReferences(m_shownSheet, definition, oldName, newName);
        }
    }
    m_styleList->UpdateStyles();
    ShowStylePreview(-1);
    MarkSheetChanged();
    dialog->SetModified(true);
    return true;
}

bool qbProjectPropertiesStylesPage::DeleteSelectedStyle()
{
    wxRichTextStyleListBoxEnh* list = m_styleList->GetStyleListBox();
    const int row = list->GetSelection();
    wxRichTextStyleDefinition* definition =
        row == wxNOT_FOUND ? nullptr : list->GetStyle(static_cast<size_t>(row));
    if (!m_shownSheet || !definition)
        return false;
    if (!DeleteStyleWithPrompt(definition->GetName(), definition->GetClassInfo(), m_shownSheet, this, list))
        return false;
    m_styleList->UpdateStyles();
    if (list->GetSelection() == wxNOT_FOUND)
        ClearPreview();
    else
        ShowStylePreview(-1);
    MarkSheetChanged();
    if (qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog())
        dialog->SetModified(true);
    return true;
}

void qbProjectPropertiesStylesPage::OnEditStyle(wxCommandEvent&)
{
    EditSelectedStyle();
}

void qbProjectPropertiesStylesPage::OnDeleteStyle(wxCommandEvent&)
{
    DeleteSelectedStyle();
}

void qbProjectPropertiesStylesPage::OnUpdateEditStyle(wxUpdateUIEvent& event)
{
    // Also for a read-only project: the formatting can be looked at, not changed.
    event.Enable(m_shownSheet && m_styleList->GetStyleListBox()->GetSelection() != wxNOT_FOUND);
}

void qbProjectPropertiesStylesPage::OnUpdateDeleteStyle(wxUpdateUIEvent& event)
{
    const qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    event.Enable(m_shownSheet && m_styleList->GetStyleListBox()->GetSelection() != wxNOT_FOUND && dialog &&
                 !dialog->IsReadOnly());
}

bool qbProjectPropertiesStylesPage::NewStyleOfKind(int kind)
{
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    if (!m_shownSheet || !dialog)
        return false;
    wxRichTextStyleDefinition* created =
        CreateNewStyle(kind, m_shownSheet, this, true, nullptr, dialog->GetProject());
    if (!created)
        return false;
    m_styleList->UpdateStyles();
    // The new style is the one the writer wants to see, when the list shows its kind.
    wxRichTextStyleListBoxEnh* list = m_styleList->GetStyleListBox();
    const int row = list->GetIndexForStyle(created->GetName());
    if (row != wxNOT_FOUND)
        list->SetSelection(row);
    ShowStylePreview(-1);
    MarkSheetChanged();
    dialog->SetModified(true);
    return true;
}

void qbProjectPropertiesStylesPage::OnNewStyle(wxCommandEvent& event)
{
    if (!m_newStyleMenu) {
        m_newStyleMenu = new wxMenu;
        m_newStyleMenu->Append(ID_NEW_PARAGRAPH_STYLE, _("Paragraph Style"));
        m_newStyleMenu->Append(ID_NEW_CHARACTER_STYLE, _("Character Style"));
        m_newStyleMenu->Append(ID_NEW_LIST_STYLE, _("List Style"));
        m_newStyleMenu->Append(ID_NEW_BOX_STYLE, _("Box Style"));
    }
    auto* button = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!button || !button->GetParent())
        return;
    const wxRect rect = button->GetRect();
    button->GetParent()->PopupMenu(m_newStyleMenu, rect.GetLeft(), rect.GetBottom() + 1);
}

void qbProjectPropertiesStylesPage::OnNewStyleOfKind(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_NEW_PARAGRAPH_STYLE:
        NewStyleOfKind(2);
        break;
    case ID_NEW_CHARACTER_STYLE:
        NewStyleOfKind(1);
        break;
    case ID_NEW_LIST_STYLE:
        NewStyleOfKind(3);
        break;
    case ID_NEW_BOX_STYLE:
        NewStyleOfKind(4);
        break;
    default:
        event.Skip();
        break;
    }
}

void qbProjectPropertiesStylesPage::OnUpdateEditable(wxUpdateUIEvent& event)
{
    const qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    event.Enable(dialog && !dialog->IsReadOnly());
}
