/*
 * Edits the style sheets in the properties dialog's working copy: whole sheets, single styles,
 * link styles and a few options. CreateControls builds two tabs and picks a sheet; ShowStyleSheet
 * hands that sheet to the style list, and ShowStylePreview draws the selected style. Most button
 * handlers pass on to a method that returns true when it has changed something, after refreshing
 * the page and telling the dialog. Row n of the sheet chooser stands for sheet n of the database,
 * so the two must change together. A shown sheet must be let go with ShowStyleSheet(nullptr)
 * before it is removed.
 */
#include "tools/qbProjectPropertiesStylesPage.h"

#include "documents/ProjectStyleEditing.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "documents/StyleDefinitionCommands.h"
#include "documents/StylePropertiesDialogServices.h"
#include "documents/qbStylePropertiesData.h"
#include "foundation/ArtBitmapSet.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "project/ProjectAppServices.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/StyleSheetMerging.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"
#include "richtextutils/wxRichTextStyleListCtrlEnh.h"
#include "richtextutils/wxStyleSheetDatabase.h"
#include "tools/ebElementEditorDialog.h"
#include "tools/qbConfigurationPanel.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbStyleDeletionMultipleChoiceDialog.h"
#include "ui/wxMultipleChoiceDialog.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbProjectPropertiesStylesPage, wxPanel);

// Names the sheet the next page to be built should open on. CreateControls uses it once and clears
// it, so a page built later goes back to the configuration's sheet.
wxString qbProjectPropertiesStylesPage::sm_pendingStyleSheet;

qbProjectPropertiesStylesPage::~qbProjectPropertiesStylesPage()
{
    // Both menus are shown with PopupMenu, which takes no ownership, so the page frees them.
    // Either is still null if its button was never pressed, and deleting null does nothing.
    delete m_newStyleMenu;
    delete m_optionsMenu;
}

namespace {

// Gives a pointer into the current dialog, so it must not be kept longer than that dialog lives.
// It is null when no properties dialog is current, which is why the methods here fetch it anew and
// test it.
qbQuobeProjectData* WorkingCopy()
{
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    return dialog ? &dialog->GetProjectData() : nullptr;
}

void SetHelp(wxWindow* window, const wxString& help)
{
    ebSetControlHelp(window, help);
}

// A .stylesheet file larger than this is no file of sheets a writer keeps; it is refused unread.
const wxFileOffset kMaxStyleSheetFileBytes = 64 * 1024 * 1024;

wxString StyleSheetWildcard()
{
    return _("Quobe Stylesheets (*.stylesheet)|*.stylesheet");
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

// Each sample text ends with a newline, so its paragraph is closed while its style is still
// active. That lets paragraph attributes such as indents, alignment and spacing show in the
// preview, not just character formatting.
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
    // The controls with validators sit on a notebook tab and are not direct children of this page.
    // The flag lets validation and data transfer go down to them, and it is set before the window
    // and its controls are made.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

// Both tabs must exist before a sheet is shown, because ShowStyleSheet writes to the list, the
// preview and the description label. The sheet to open on is looked for in three places, in order:
// the pending name, the sheet of the configuration shown, and the first sheet of the database.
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
        // Cleared even when the name was not found, so a stale request cannot affect the next
        // page.
        sm_pendingStyleSheet.clear();
        // Null comes back when no configuration is current or when its sheet name matches none in
        // the database; the next test then falls back to the first sheet.
        if (!first)
            first = MappingStyleSheet(data->m_styleSheets);
        if (!first && data->m_styleSheets.GetCount() > 0)
            first = data->m_styleSheets.GetSheet(0);
    }
    // Reached with no dialog or with a database that holds no sheets. Past this point data cannot
    // be null, since a sheet was found through it.
    if (!first) {
        ClearPreview();
        return;
    }
    const int index = data->m_styleSheets.FindSheetIndex(first->GetName());
    if (index != -1)
        m_sheetChooser->SetSelection(index);
    ShowStyleSheet(first);
}

// Builds the tab for sheets and their styles and binds its events. Button events are bound on the
// tab, the buttons' parent, while menu commands are bound on the page, which they reach by
// travelling up from the tab.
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
    sheetRow->AddStretchSpacer();
    // Makes one bitmap button and appends it to the sheet row, so the order of the calls below is
    // the order on screen and the spacers between them form the groups. It captures locals by
    // reference and must not outlive this method.
    const auto sheetButton = [&](int id, const wxString& resource, const wxString& help) {
        auto* button = new wxBitmapButtonEx(tab, id, GetBitmapResource(resource));
        SetHelp(button, help);
        sheetRow->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    };
    sheetButton(ID_ADD_SHEET, "add.png", _("Add a new style sheet."));
    sheetButton(ID_DELETE_SHEET, "delete.png", _("Delete the selected style sheet."));
    sheetRow->AddSpacer(5);
    sheetButton(ID_SHEET_PROPERTIES, "rename16x16.xpm", _("Edit the properties of the selected style sheet."));
    sheetRow->AddSpacer(5);
    sheetButton(ID_IMPORT_SHEETS, "open16x16.xpm", _("Import stylesheet(s) from a file."));
    sheetButton(ID_SAVE_SHEETS, "save16x16.xpm", _("Save stylesheet(s) to a file."));
    sheetRow->AddSpacer(5);

    // A fixed size with no auto-resize keeps the row steady when another sheet's description is
    // shown. ShowStyleSheet cuts long descriptions to suit.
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
    // Under both columns: in the preview's column alone its five buttons made both columns (which
    // share the width) so wide that the dialog no longer fitted a screen of 1024 pixels.
    column->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    auto* create = new wxButton(tab, ID_NEW_STYLE, _("&New Style"));
    SetHelp(create, _("Create a new style."));
    buttons->Add(create, 0, wxRIGHT, 5);
    auto* edit = new wxButton(tab, ID_EDIT_STYLE, _("&Edit"));
    SetHelp(edit, _("Edit the selected style."));
    buttons->Add(edit, 0, wxRIGHT, 5);
    auto* remove = new wxButton(tab, ID_DELETE_STYLE, _("&Delete"));
    SetHelp(remove, _("Delete the selected style."));
    buttons->Add(remove, 0, wxRIGHT, 5);
    buttons->Add(new wxButton(tab, ID_LINK_STYLES, _("&Link Styles")), 0, wxRIGHT, 5);
    auto* more = new wxBitmapButtonEx(tab, ID_MORE_OPTIONS, GetBitmapResource("ellipsis_16x16.png"));
    SetHelp(more, _("Show further options."));
    buttons->Add(more, 0, wxALIGN_CENTER_VERTICAL);
    tab->Bind(wxEVT_BUTTON, &qbProjectPropertiesStylesPage::OnNewStyle, this, ID_NEW_STYLE);
    tab->Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesStylesPage::OnUpdateEditable, this, ID_NEW_STYLE);
    // The menu's commands come up from the tab it is shown on.
    Bind(wxEVT_MENU, &qbProjectPropertiesStylesPage::OnNewStyleOfKind, this, ID_NEW_PARAGRAPH_STYLE,
         ID_NEW_BOX_STYLE);
    tab->Bind(wxEVT_BUTTON, &qbProjectPropertiesStylesPage::OnEditStyle, this, ID_EDIT_STYLE);
    tab->Bind(wxEVT_BUTTON, &qbProjectPropertiesStylesPage::OnDeleteStyle, this, ID_DELETE_STYLE);
    tab->Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesStylesPage::OnUpdateEditStyle, this, ID_EDIT_STYLE);
    tab->Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesStylesPage::OnUpdateDeleteStyle, this, ID_DELETE_STYLE);
    tab->Bind(wxEVT_BUTTON, &qbProjectPropertiesStylesPage::OnAddStyleSheet, this, ID_ADD_SHEET);
    tab->Bind(wxEVT_BUTTON, &qbProjectPropertiesStylesPage::OnDeleteStyleSheet, this, ID_DELETE_SHEET);
    tab->Bind(wxEVT_BUTTON, &qbProjectPropertiesStylesPage::OnStyleSheetProperties, this, ID_SHEET_PROPERTIES);
    tab->Bind(wxEVT_BUTTON, &qbProjectPropertiesStylesPage::OnImportStyleSheets, this, ID_IMPORT_SHEETS);
    tab->Bind(wxEVT_BUTTON, &qbProjectPropertiesStylesPage::OnSaveStyleSheets, this, ID_SAVE_SHEETS);
    tab->Bind(wxEVT_BUTTON, &qbProjectPropertiesStylesPage::OnLinkStyles, this, ID_LINK_STYLES);
    tab->Bind(wxEVT_BUTTON, &qbProjectPropertiesStylesPage::OnMoreOptions, this, ID_MORE_OPTIONS);
    // These commands need nothing selected, just a project that can be changed. Saving sheets and
    // link styles get no update handler here, so they stay available for a read-only project:
    // saving does not touch the working copy, and EditLinkStyles drops the result itself.
    for (const int id : {ID_ADD_SHEET, ID_IMPORT_SHEETS, ID_MORE_OPTIONS})
        tab->Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesStylesPage::OnUpdateEditable, this, id);
    tab->Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesStylesPage::OnUpdateDeleteStyleSheet, this, ID_DELETE_SHEET);
    tab->Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesStylesPage::OnUpdateStyleSheetProperties, this,
              ID_SHEET_PROPERTIES);
    Bind(wxEVT_MENU, &qbProjectPropertiesStylesPage::OnApplyFormattingToParagraphStyles, this, ID_APPLY_FORMATTING);
    Bind(wxEVT_MENU, &qbProjectPropertiesStylesPage::OnResetFormatting, this, ID_RESET_FORMATTING);
    Bind(wxEVT_MENU, &qbProjectPropertiesStylesPage::OnBulkStyleDeletion, this, ID_BULK_DELETION);
    Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesStylesPage::OnUpdateResetFormatting, this, ID_RESET_FORMATTING);

    m_sheetChooser->Bind(wxEVT_COMBOBOX, &qbProjectPropertiesStylesPage::OnStyleSheetSelected, this);
    // The list control is a compound window, so the handler is bound to the list box inside it,
    // where the selection event starts.
    m_styleList->GetStyleListBox()->Bind(wxEVT_LISTBOX, &qbProjectPropertiesStylesPage::OnStyleSelected,
                                         this);
    return tab;
}

// Builds the options tab. The check box and the ignored styles are moved by validators; the scraps
// chooser has none, because its first row stands for an empty name, and is moved by
// FillScrapsChooser and StoreScrapsChoice.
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

    // The validators hold pointers straight to fields of the working copy, so that copy must
    // outlive this page. With no dialog there is nothing to point at, and the controls stay
    // without validators.
    if (data) {
        m_restoreStandardStyles->SetValidator(wxGenericValidator(&data->m_restoreStandardStyles));
        m_ignoredStyles->SetValidator(wxGenericValidator(&data->m_spellCheckIgnoreStyles));
    }
    return tab;
}

// Refills the chooser in database order, which keeps row n matched to sheet n. The selection is
// restored by row and not by name, so it survives a rename; if the row is now past the end,
// nothing is selected. It does not change the sheet shown, so callers that need that call
// ShowStyleSheet as well.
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

// Makes a sheet the shown one, selects a style in it and draws the preview. Null lets go of the
// sheet: the list and m_shownSheet stop pointing at it, so the caller may then remove it or delete
// its styles.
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
    // A request to select one style is read and cleared before it is used, so it acts on one sheet
    // only. Showing null returns earlier and leaves the request waiting.
    const int pendingKind = qbStylesPageSelection::GetKind();
    const wxString pendingName = qbStylesPageSelection::GetName();
    qbStylesPageSelection::Clear();
    // The kind must be set before UpdateStyles fills the list, since the name is looked up below
    // among the rows the list then shows.
    if (pendingKind != qbStylesPageSelection::None)
        m_styleList->SetStyleType(pendingKind);
    m_styleList->UpdateStyles();
    wxRichTextStyleListBoxEnh* list = m_styleList->GetStyleListBox();
    if (list->GetItemCount() > 0) {
        // The first row is the fallback, both when no style was asked for and when the one asked
        // for is not listed.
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
    // Cuts by characters after translation: a text of 130 becomes its first 100 and three dots,
    // 103 in all, while one of exactly 100 is left whole.
    if (description.length() > 100)
        description = description.Left(100) + "...";
    m_sheetDescription->SetLabel(description);
}

void qbProjectPropertiesStylesPage::ClearPreview()
{
    m_preview->Clear();
    m_styleDescription->SetLabel(wxEmptyString);
}

// Draws the style of one row between two grey sample paragraphs. A row of -1 means the current
// selection. As wxNOT_FOUND is also -1, an empty selection ends at the second test and leaves the
// old preview standing, so callers that may have lost the selection must clear it themselves.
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
    // Resolves the styles this one is based on, so the preview shows inherited formatting and not
    // just what the definition sets itself.
    const wxRichTextAttr attributes = definition->GetStyleMergedWithBase(m_styleList->GetStyleSheet());

    // Gives the control a small base font, which the sample text falls back to for font attributes
    // the style leaves unset.
    wxFont font = m_preview->GetFont();
    font.SetPointSize(9);
    m_preview->SetFont(font);
    wxRichTextAttr grey;
    grey.SetFont(font);
    grey.SetTextColour(*wxLIGHT_GREY);

    // Holds back painting while the text is replaced, to avoid flicker. Every Freeze needs its
    // Thaw, so no return may be put between the two.
    m_preview->Freeze();
    m_preview->Clear();
    m_preview->BeginStyle(grey);
    m_preview->WriteText(kLeadingText);
    m_preview->EndStyle();
    if (auto* listStyle = wxDynamicCast(definition, wxRichTextListStyleDefinition)) {
        // Levels are shown from 1 but stored from 0: "List level 1." uses index 0 and "List level
        // 10." uses index 9. The bullet number is set to 1 so that a numbered level has a number
        // to draw.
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

    // Wrap puts line breaks into the label itself, so the wrapped text of before is compared with
    // the wrapped text of now. The page is laid out again only when they differ, as a new text may
    // need another height.
    const wxString before = m_styleDescription->GetLabel();
    m_styleDescription->SetLabel(DescriptionText(definition->GetDescription()));
    m_styleDescription->Wrap(FromDIP(310));
    if (m_styleDescription->GetLabel() != before)
        Layout();
}

// The base class fills the controls that have validators; the scraps chooser is filled separately
// afterwards.
bool qbProjectPropertiesStylesPage::TransferDataToWindow()
{
    wxPanel::TransferDataToWindow();
    FillScrapsChooser();
    return true;
}

// Row 0 is "(default)" and stands for an empty stored name, so sheet n is found at row n + 1. The
// stored name is matched without regard to case. A name that matches no sheet is put in the edit
// field as text, so it stays visible.
void qbProjectPropertiesStylesPage::FillScrapsChooser()
{
    qbQuobeProjectData* data = WorkingCopy();
    m_scrapsChooser->Clear();
    m_scrapsChooser->Append(_("(default)"));
    if (!data)
        return;
    for (size_t i = 0; i < data->m_styleSheets.GetCount(); ++i)
        m_scrapsChooser->Append(data->m_styleSheets.GetSheet(i)->GetName());
    if (data->m_scrapsStyleSheet.empty()) {
        m_scrapsChooser->SetSelection(0);
        return;
    }
    const int row = m_scrapsChooser->FindString(data->m_scrapsStyleSheet, false);
    if (row != wxNOT_FOUND)
        m_scrapsChooser->SetSelection(row);
    else
        m_scrapsChooser->SetValue(data->m_scrapsStyleSheet);
}

// The scraps choice is stored only after the validators have succeeded; on failure the stored name
// is left alone.
bool qbProjectPropertiesStylesPage::TransferDataFromWindow()
{
    if (!wxPanel::TransferDataFromWindow())
        return false;
    StoreScrapsChoice();
    return true;
}

// Reads the text field and not the selected row, so a name typed in full counts like a picked one.
// The match is case-sensitive here: with a sheet "Notes", typing "Notes" picks it and "notes" does
// not. Row 0 clears the stored name.
void qbProjectPropertiesStylesPage::StoreScrapsChoice()
{
    qbQuobeProjectData* data = WorkingCopy();
    if (!data)
        return;
    // A typed name that picks no row leaves the stored name as it was.
    const int row = m_scrapsChooser->FindString(m_scrapsChooser->GetValue(), true);
    if (row == 0)
        data->m_scrapsStyleSheet.clear();
    else if (row != wxNOT_FOUND)
        data->m_scrapsStyleSheet = m_scrapsChooser->GetString(static_cast<unsigned>(row));
}

// Call this after the set of sheets or a sheet's name has changed. The choice on screen is stored
// first, or refilling would lose it. After a rename the chooser still lists the old name at that
// moment, so the old name is stored and then swapped: with "Notes" chosen and renamed to "Scraps",
// the field becomes "Notes", then "Scraps", and the refill finds the new row. Without a rename the
// first argument is empty and the swap is skipped.
void qbProjectPropertiesStylesPage::RefillScrapsChooser(const wxString& renamedFrom, const wxString& renamedTo)
{
    qbQuobeProjectData* data = WorkingCopy();
    if (!data)
        return;
    StoreScrapsChoice();
    if (!renamedFrom.empty() && data->m_scrapsStyleSheet == renamedFrom)
        data->m_scrapsStyleSheet = renamedTo;
    FillScrapsChooser();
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
    // Skipped so that other handlers of the selection event still run.
    event.Skip();
}

// Reports the shown sheet to the dialog by name, so it must be called while m_shownSheet is set,
// not between ShowStyleSheet(nullptr) and the next sheet. A rename has to move the entry by hand,
// as EditStyleSheetProperties does.
void qbProjectPropertiesStylesPage::MarkSheetChanged()
{
    if (qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog())
        if (m_shownSheet)
            dialog->NoteStyleSheetChanged(m_shownSheet->GetName());
}

// Opens the selected style for editing and then settles any rename. The definition is edited in
// place, so the same pointer is read before and after, and the old name has to be copied first.
// Returns false when nothing is selected or the edit reports no change.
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
        // Suppose "Body" was changed to "Text" and another style of the same kind has that name:
        // the user is told, the style stays "Body", and the other edits are kept, since the code
        // below runs either way.
        if (other && other != definition) {
            tsProjectManager::Prompt(_("Sorry, that name is taken. Please choose another."),
                                     _("Style Properties"), wxOK | wxICON_INFORMATION,
                                     wxGetTopLevelParent(this));
        } else {
            definition->SetName(newName);
            // The rename is recorded with the sheet and the class of the style, because styles of
            // different kinds or in different sheets can share a name. References within the sheet
            // are then moved to the new name.
            dialog->GetChangeSummary().AddStyleRename(oldName, newName, m_shownSheet->GetName(),
                                                      styleClass->GetClassName());
            RenameStyleReferences(m_shownSheet, definition, oldName, newName);
        }
    }
    m_styleList->UpdateStyles();
    ShowStylePreview(-1);
    MarkSheetChanged();
    dialog->SetModified(true);
    return true;
}

// Asks through ConfirmAndDeleteStyle, then refills the list. The definition must not be used after
// that call succeeds.
bool qbProjectPropertiesStylesPage::DeleteSelectedStyle()
{
    wxRichTextStyleListBoxEnh* list = m_styleList->GetStyleListBox();
    const int row = list->GetSelection();
    wxRichTextStyleDefinition* definition =
        row == wxNOT_FOUND ? nullptr : list->GetStyle(static_cast<size_t>(row));
    if (!m_shownSheet || !definition)
        return false;
    if (!ConfirmAndDeleteStyle(definition->GetName(), definition->GetClassInfo(), m_shownSheet, this, list))
        return false;
    m_styleList->UpdateStyles();
    // ShowStylePreview would leave the deleted style's preview standing if nothing is selected, so
    // that case is cleared here.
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

// Creates a style and selects it. The kind uses the numbering OnNewStyleOfKind passes: 1
// character, 2 paragraph, 3 list, 4 box. DeleteStyles numbers the first two the other way round,
// so a kind must not be carried from one to the other.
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
    // The list may be limited to another kind. The new style then has no row, the old selection
    // stays, and the preview is drawn for that one.
    if (row != wxNOT_FOUND)
        list->SetSelection(row);
    ShowStylePreview(-1);
    MarkSheetChanged();
    dialog->SetModified(true);
    return true;
}

void qbProjectPropertiesStylesPage::OnNewStyle(wxCommandEvent& event)
{
    // Built on the first press and kept for later ones; the destructor frees it.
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
    // GetRect is relative to the button's parent, so the menu is popped up on the parent with the
    // same coordinates. A button at y 20 with height 25 has its bottom at 44, and the menu opens
    // at 45, just below it.
    const wxRect rect = button->GetRect();
    button->GetParent()->PopupMenu(m_newStyleMenu, rect.GetLeft(), rect.GetBottom() + 1);
}

// Bound to the whole range of ids from the paragraph to the box command, so an id in that range
// that is none of the four is skipped on to other handlers.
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

// Whole sheets, link styles and bulk changes.

bool qbProjectPropertiesStylesPage::ShowToolTips()
{
    return ebShowToolTips();
}

// Turns a resource name into a bitmap. The names are keys into the tables below; no file of that
// name is opened. The program's own art id is tried first, then a built-in one, then the
// missing-image picture. For "rename16x16.xpm" that means wxART_EDIT_PROPERTIES, then wxART_EDIT.
wxBitmap qbProjectPropertiesStylesPage::GetBitmapResource(const wxString& name)
{
    // Scaled for the display: at twice the normal density, bitmaps of 32 by 32 pixels are asked
    // for.
    const wxSize size = FromDIP(wxSize(16, 16));
    // The ellipsis has its own set of sizes and no entry in the first table. If the set gives no
    // usable bitmap, the name goes on to the built-in table.
    if (name == "ellipsis_16x16.png") {
        ArtBitmapSet set("wxART_RICHTEXT_ELLIPSIS_ICON", ArtBitmapEntry::KindArtProvider, 16, 24, 32, 48, 64, 128);
        const wxBitmap bitmap = set.GetBitmap(size);
        if (bitmap.IsOk())
            return bitmap;
    }
    const struct
    {
        const char* resource;
        const char* artId;
    } art[] = {{"add.png", "wxART_PLUS"},
               {"delete.png", "wxART_DELETE"},
               {"rename16x16.xpm", "wxART_EDIT_PROPERTIES"},
               {"open16x16.xpm", "wxART_FILE_OPEN"},
               {"save16x16.xpm", "wxART_FILE_SAVE"}};
    // Built into the toolkit when the program's own art provider has none of that id.
    const struct
    {
        const char* resource;
        wxArtID fallback;
    } builtIn[] = {{"add.png", wxART_PLUS},
                   {"delete.png", wxART_DELETE},
                   {"rename16x16.xpm", wxART_EDIT},
                   {"open16x16.xpm", wxART_FILE_OPEN},
                   {"save16x16.xpm", wxART_FILE_SAVE},
                   {"ellipsis_16x16.png", wxART_LIST_VIEW}};
    for (const auto& entry : art) {
        if (name == entry.resource) {
            const wxBitmap bitmap = wxArtProvider::GetBitmap(entry.artId, wxART_BUTTON, size);
            if (bitmap.IsOk())
                return bitmap;
        }
    }
    for (const auto& entry : builtIn) {
        if (name == entry.resource) {
            const wxBitmap bitmap = wxArtProvider::GetBitmap(entry.fallback, wxART_BUTTON, size);
            if (bitmap.IsOk())
                return bitmap;
        }
    }
    return wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_BUTTON, size);
}

// No current dialog counts as read-only, so methods that test this also stop when there is no
// working copy to change.
bool qbProjectPropertiesStylesPage::IsReadOnly() const
{
    const qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    return !dialog || dialog->IsReadOnly();
}

// Relies on chooser rows and database sheets being in the same order. The range test covers a
// chooser that has more rows than the database has sheets.
wxRichTextStyleSheet* qbProjectPropertiesStylesPage::ChosenSheet() const
{
    qbQuobeProjectData* data = WorkingCopy();
    const int row = m_sheetChooser->GetSelection();
    if (!data || row == wxNOT_FOUND || row >= static_cast<int>(data->m_styleSheets.GetCount()))
        return nullptr;
    return data->m_styleSheets.GetSheet(static_cast<size_t>(row));
}

// Refills the chooser and shows the sheet at a row. A row out of range, including -1 for no
// selection, becomes 0; with no sheets at all, nothing is shown.
void qbProjectPropertiesStylesPage::ShowSheetAt(int row)
{
    qbQuobeProjectData* data = WorkingCopy();
    UpdateStyleSheetChooser();
    if (!data || data->m_styleSheets.GetCount() == 0)
        return;
    if (row < 0 || row >= static_cast<int>(data->m_styleSheets.GetCount()))
        row = 0;
    m_sheetChooser->SetSelection(row);
    ShowStyleSheet(data->m_styleSheets.GetSheet(static_cast<size_t>(row)));
}

// Has the configurations page reload what it shows after sheets were added, removed or renamed.
// That page may not exist, and then nothing is done.
void qbProjectPropertiesStylesPage::RefreshConfigurations()
{
    if (qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog())
        if (qbConfigurationPanel* configurations = dialog->GetConfigurationsPage())
            configurations->RefreshConfiguration();
}

// Asks for a name and a source, builds the sheet in a local object and adds it to the database at
// the end. Each refusal comes before AddSheet, so a cancelled dialog, an empty name or a name in
// use leaves the working copy as it was.
bool qbProjectPropertiesStylesPage::AddStyleSheet()
{
    qbQuobeProjectData* data = WorkingCopy();
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    if (!data || IsReadOnly())
        return false;
    qbStylePropertiesData request;
    request.m_nameLabel = _("New style sheet name:");
    request.m_copyFromChoices.Add(_("(default)"));
    for (size_t i = 0; i < data->m_styleSheets.GetCount(); ++i)
        request.m_copyFromChoices.Add(data->m_styleSheets.GetSheet(i)->GetName());
    request.m_styleSheetMode = true;
    request.m_showDefaultFormatting = true;
    if (!qbStylePropertiesDialogServices::Get().AskStyleProperties(request, _("New Style Sheet"), this) ||
        request.m_name.empty())
        return false;
    if (data->m_styleSheets.FindSheet(request.m_name)) {
        tsProjectManager::Prompt(_("Sorry, this name has already been used."), _("New Style Sheet"),
                                 wxOK | wxICON_EXCLAMATION, wxGetTopLevelParent(this));
        return false;
    }
    wxRichTextStyleSheet sheet;
    wxRichTextStyleSheet* source = nullptr;
    // "(default)" is the first choice and no sheet's name. It leaves source null, as does a name
    // that is not found, and a standard sheet is then created in place of a copy.
    if (!request.m_copyFrom.empty() && request.m_copyFrom != _("(default)"))
        source = data->m_styleSheets.FindSheet(request.m_copyFrom);
    if (source)
        sheet.Copy(*source);
    else
        qbProject::CreateDefaultStyleSheet(&sheet, 12);
    const wxRichTextAttr& formatting = request.m_defaultFormatting;
    // Formatting the user left untouched is not applied, so the defaults of the copied or standard
    // sheet remain.
    if (formatting.GetFlags() != 0 || !formatting.GetTextBoxAttr().IsDefault())
        SetDefaultAttributesOnSheet(&sheet, formatting);
    // Set after Copy, which brings over the name and description of the source.
    sheet.SetName(request.m_name);
    wxString description = request.m_description;
    // Stored as text, a bar and the CSS: "Notes" with "p{}" becomes "Notes|p{}", and with no text
    // it becomes "|p{}". If both parts are absent, the description already on the sheet is kept.
    if (request.m_useCustomCss)
        description << "|" << request.m_customCss;
    if (!description.empty())
        sheet.SetDescription(description);
    data->m_styleSheets.AddSheet(sheet);
    m_sheetChooser->Append(sheet.GetName());
    m_sheetChooser->SetSelection(static_cast<int>(m_sheetChooser->GetCount()) - 1);
    // Shows the database's own sheet and not the local one, which goes out of scope when this
    // method returns.
    ShowStyleSheet(data->m_styleSheets.GetSheet(data->m_styleSheets.GetCount() - 1));
    RefreshConfigurations();
    RefillScrapsChooser();
    if (dialog)
        dialog->SetModified(true);
    return true;
}

// Deletes the chosen sheet after asking. The last remaining sheet cannot be deleted: at least two
// are needed, the same limit that OnUpdateDeleteStyleSheet uses for the button.
bool qbProjectPropertiesStylesPage::DeleteStyleSheet()
{
    qbQuobeProjectData* data = WorkingCopy();
    wxRichTextStyleSheet* sheet = ChosenSheet();
    if (!data || !sheet || IsReadOnly() || data->m_styleSheets.GetCount() < 2)
        return false;
    if (tsProjectManager::Prompt(
            wxString::Format(_("Are you sure you want to delete style sheet \"%s\"?"), sheet->GetName()),
            _("Delete Style Sheet"), wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this)) != wxYES)
        return false;
    // The row is read before anything changes, since it is used for both removals below.
    const int row = m_sheetChooser->GetSelection();
    // Lets go of the sheet before it is removed, or the list and m_shownSheet would point at a
    // deleted object. The chooser row and the database entry then go together, which keeps their
    // order matched.
    ShowStyleSheet(nullptr);
    m_sheetChooser->Delete(static_cast<unsigned>(row));
    data->m_styleSheets.RemoveSheet(static_cast<size_t>(row));
    if (data->m_styleSheets.GetCount() > 0) {
        m_sheetChooser->SetSelection(0);
        ShowStyleSheet(data->m_styleSheets.GetSheet(0));
    }
    RefreshConfigurations();
    RefillScrapsChooser();
    if (qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog())
        dialog->SetModified(true);
    return true;
}

// Edits the name, default formatting and description of the chosen sheet. A clash of names returns
// before the sheet is touched, so the formatting and description entered with it are dropped as
// well.
bool qbProjectPropertiesStylesPage::EditStyleSheetProperties()
{
    qbQuobeProjectData* data = WorkingCopy();
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    wxRichTextStyleSheet* sheet = ChosenSheet();
    if (!data || !dialog || !sheet || IsReadOnly())
        return false;
    const wxString oldName = sheet->GetName();
    const wxString oldDescription = sheet->GetDescription();
    qbStylePropertiesData request;
    request.m_nameLabel = _("Style sheet name:");
    request.m_name = oldName;
    request.m_styleSheetMode = true;
    request.m_showDefaultFormatting = true;
    request.m_defaultFormatting = GetDefaultAttributesFromSheet(sheet);
    request.SplitDescription(oldDescription);
    // A copy of the request as it was filled in, to tell afterwards whether the description or the
    // CSS was changed.
    const qbStylePropertiesData before = request;
    if (!qbStylePropertiesDialogServices::Get().AskStyleProperties(request, _("Style Sheet Properties"), this) ||
        request.m_name.empty())
        return false;
    wxString newName = request.m_name;
    // Done before the comparison and the search for a clash, so both see the name in the form in
    // which it will be stored.
    ReplacePlusWithAnd(newName);
    if (newName != oldName) {
        if (data->m_styleSheets.FindSheet(newName)) {
            tsProjectManager::Prompt(_("Sorry, this name has already been used."), _("Style Sheet Properties"),
                                     wxOK | wxICON_EXCLAMATION, wxGetTopLevelParent(this));
            return false;
        }
        sheet->SetName(newName);
        // The dialog notes changed sheets by name, so the entry under the old name has to be
        // replaced by one under the new name.
        dialog->RemoveChangedStyleSheet(oldName);
        dialog->NoteStyleSheetChanged(newName);
        dialog->GetChangeSummary().RenameStyleSheet(oldName, newName);
        UpdateStyleSheetChooser();
        qbConfigurationPanel* configurations = dialog->GetConfigurationsPage();
        // Edits still in the configurations page are written back first. Otherwise the refresh
        // after the loop could discard them, and the loop would not see a sheet just picked there.
        if (configurations)
            configurations->TransferDataFromWindow();
        for (int i = 0; i < data->m_configurations.GetCount(); ++i) {
            qbBuildConfiguration* configuration = data->m_configurations.GetItem(i);
            // Configurations refer to a sheet by name, so each one that used the old name is moved
            // along with it.
            if (configuration->GetString("Style sheet") == oldName)
                configuration->SetString("Style sheet", newName);
        }
        RefreshConfigurations();
        RefillScrapsChooser(oldName, newName);
    }
    // Applied without a test for emptiness, unlike in AddStyleSheet, because the request started
    // from the sheet's own defaults.
    SetDefaultAttributesOnSheet(sheet, request.m_defaultFormatting);
    const bool descriptionChanged = request.m_description != before.m_description ||
                                    request.m_customCss != before.m_customCss ||
                                    request.m_useCustomCss != before.m_useCustomCss;
    if (descriptionChanged) {
        // A description shown translated and left alone keeps its stored text.
        wxString text = request.m_description;
        if (text == wxGetTranslation(before.m_description))
            text = before.m_description;
        // With custom CSS switched off, the bar and the part after it are left out, so the stored
        // description is the plain text.
        if (request.m_useCustomCss)
            text << "|" << request.m_customCss;
        sheet->SetDescription(text);
    }
    wxString shown = wxGetTranslation(DescriptionText(sheet->GetDescription()));
    if (shown.length() > 100)
        shown = shown.Left(100) + "...";
    m_sheetDescription->SetLabel(shown);
    dialog->SetModified(true);
    return true;
}

// Writes the sheets at the given rows to one file. The path is by value because an extension is
// added to it when it has none: "mine" becomes "mine.stylesheet", while "mine.dat" stays as it is.
bool qbProjectPropertiesStylesPage::SaveStyleSheetsTo(const wxArrayInt& rows, wxString path)
{
    qbQuobeProjectData* data = WorkingCopy();
    if (!data || rows.IsEmpty() || path.empty())
        return false;
    if (wxFileName(path).GetExt().empty())
        path << ".stylesheet";
    wxArrayInt ordered = rows;
    // The sheets go into the file in database order, however they were picked: rows 3, 0, 2 are
    // written as 0, 2, 3. Rows out of range are passed over.
    ordered.Sort([](int* a, int* b) { return *a - *b; });
    wxStyleSheetDatabase file;
    for (const int row : ordered) {
        if (row >= 0 && row < static_cast<int>(data->m_styleSheets.GetCount()))
            file.AddSheet(*data->m_styleSheets.GetSheet(static_cast<size_t>(row)));
    }
    // Comes after the sheets have been added, since the shortcuts taken over are those for styles
    // the file's sheets hold.
    file.AddShortcutsFrom(data->m_shortcuts);
    if (!file.SaveFile(path)) {
        tsProjectManager::Prompt(_("Sorry, there was a problem saving this file.") + "\n\n" + path,
                                 _("Save Stylesheets"), wxOK | wxICON_EXCLAMATION, wxGetTopLevelParent(this));
        return false;
    }
    return true;
}

// Loads a file of sheets and brings them into the working copy. Everything that can refuse or be
// cancelled comes before ShowStyleSheet(nullptr), so a false result means nothing was changed.
bool qbProjectPropertiesStylesPage::ImportStyleSheetsFrom(const wxString& path)
{
    qbQuobeProjectData* data = WorkingCopy();
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    if (!data || IsReadOnly() || path.empty())
        return false;
    wxWindow* top = wxGetTopLevelParent(this);
    if (wxFileName(path).GetExt().Lower() == "css" &&
        tsProjectManager::Prompt(
            _("Sorry, the file must be a binary Quobe style sheet, not a CSS stylesheet.\n\nContinue anyway?"),
            _("Import Stylesheet"), wxYES_NO | wxICON_QUESTION, top) != wxYES)
        return false;
    wxStyleSheetDatabase file;
    const wxULongLong size = wxFileName::GetSize(path);
    // A file of exactly the limit is still read. If the size cannot be found, the test is false
    // and LoadFile is left to report the failure.
    const bool tooLarge = size != wxInvalidSize && size > static_cast<wxULongLong>(kMaxStyleSheetFileBytes);
    if (tooLarge || !file.LoadFile(path, nullptr)) {
        tsProjectManager::Prompt(_("Sorry, there was a problem loading this style sheet.") + "\n\n" + path,
                                 _("Import Stylesheet"), wxOK | wxICON_EXCLAMATION, top);
        return false;
    }
    const int remembered = m_sheetChooser->GetSelection();
    // The question is asked once, at the first name that already exists, and the answer holds for
    // every such sheet in the file. With no clash it is never asked and the value is not used.
    int answer = wxNO;
    for (size_t i = 0; i < file.GetCount(); ++i) {
        if (data->m_styleSheets.FindSheet(file.GetSheet(i)->GetName())) {
            answer = tsProjectManager::Prompt(_("Keep any existing styles not defined in the new sheet?"),
                                              _("Import Stylesheet"), wxYES_NO | wxCANCEL | wxICON_QUESTION, top);
            if (answer != wxYES && answer != wxNO)
                return false;
            break;
        }
    }
    // The shown sheet may be overwritten below, which can delete the styles the list points at, so
    // it is let go first and shown again by ShowSheetAt.
    ShowStyleSheet(nullptr);
    for (size_t i = 0; i < file.GetCount(); ++i) {
        const wxRichTextStyleSheet* imported = file.GetSheet(i);
        if (wxRichTextStyleSheet* existing = data->m_styleSheets.FindSheet(imported->GetName())) {
            // Yes merges the imported styles into the existing sheet and keeps styles the import
            // lacks; No replaces the whole content. If the existing sheet has "A" and "B" and the
            // file's has "B" and "C", Yes leaves A, B and C, and No leaves B and C.
            if (answer == wxYES)
                MergeStyleSheets(imported, existing, true, false, false);
            else
                existing->Copy(*imported);
            if (dialog)
                dialog->NoteStyleSheetChanged(existing->GetName());
        } else {
            data->m_styleSheets.AddSheet(*imported);
        }
    }
    // A file may hold any shortcut: only those of its own sheets' styles come in.
    const wxShortcuts held = file.GetShortcuts();
    // Read from a copy, so the file's own set of shortcuts is not read while it is being changed.
    file.AddShortcutsFrom(held);
    data->m_shortcuts.Merge(file.GetShortcuts());
    ShowSheetAt(remembered);
    RefillScrapsChooser();
    if (dialog)
        dialog->SetModified(true);
    return true;
}

// Edits a copy of the project's link styles and, when the current document is a text with section
// properties, that section's default link style too. The values go back only after the dialog is
// accepted.
bool qbProjectPropertiesStylesPage::EditLinkStyles()
{
    qbQuobeProjectData* data = WorkingCopy();
    qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    if (!data || !dialog)
        return false;
    wxRichTextLinkStyles copy = data->m_linkStyles;
    tsProjectManager* manager = tsProjectManager::Get();
    tsDocument* document = manager ? manager->GetCurrentDocument(dialog->GetProject()) : nullptr;
    auto* text = wxDynamicCast(document, qbRichTextScrap);
    qbSectionProperties* section = text ? text->GetSectionProperties() : nullptr;
    const wxString sectionTitle = section ? text->GetTitle() : wxString();
    wxString sectionLinkStyle = section ? section->m_defaultLinkStyle : wxString();
    const bool readOnly = dialog->IsReadOnly();
    // The dialog comes first and the read-only test second, so the link styles of a read-only
    // project can be looked at while nothing is stored.
    if (!LinkStylesDialogAsker(wxGetTopLevelParent(this))(copy, MappingStyleSheet(data->m_styleSheets), sectionTitle,
                                                         sectionLinkStyle, readOnly) ||
        readOnly)
        return false;
    if (section && sectionLinkStyle != section->m_defaultLinkStyle) {
        // The section's own choice belongs to the section, not to the project: it holds even when
        // the properties are cancelled.
        section->m_defaultLinkStyle = sectionLinkStyle;
        text->SetModified(true);
    }
    data->m_linkStyles = copy;
    dialog->SetModified(true);
    return true;
}

// Lays the given formatting over every paragraph style of the shown sheet. Apply changes the
// attributes set in the formatting and leaves the others: if only a font size is set, each style
// keeps its colour and indents.
bool qbProjectPropertiesStylesPage::ApplyFormattingToParagraphStyles(const wxRichTextAttr& formatting)
{
    if (!m_shownSheet || IsReadOnly())
        return false;
    for (size_t i = 0; i < m_shownSheet->GetParagraphStyleCount(); ++i)
        m_shownSheet->GetParagraphStyle(i)->GetStyle().Apply(formatting);
    m_styleList->UpdateStyles();
    MarkSheetChanged();
    ShowStylePreview(-1);
    if (qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog())
        dialog->SetModified(true);
    return true;
}

// Clears the formatting that the selected style sets itself. The style it is based on is not
// changed, so inherited formatting still shows. A character or box style fails the cast and is
// refused; a list style passes, because its class derives from the paragraph one.
bool qbProjectPropertiesStylesPage::ResetSelectedFormatting()
{
    wxRichTextStyleListBoxEnh* list = m_styleList->GetStyleListBox();
    const int row = list->GetSelection();
    auto* style = row == wxNOT_FOUND ? nullptr
                                     : wxDynamicCast(list->GetStyle(static_cast<size_t>(row)),
                                                     wxRichTextParagraphStyleDefinition);
    if (!m_shownSheet || !style || IsReadOnly())
        return false;
    if (tsProjectManager::Prompt(wxString::Format(_("Reset all formatting for paragraph style %s?"), style->GetName()),
                                 _("Reset Style"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return false;
    const wxString name = style->GetName();
    style->SetStyle(wxRichTextAttr());
    m_styleList->UpdateStyles();
    // Refilling the list can lose or move the selection, so the style is found again by name.
    const int again = list->GetIndexForStyle(name);
    if (again != wxNOT_FOUND)
        list->SetSelection(again);
    MarkSheetChanged();
    ShowStylePreview(-1);
    if (qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog())
        dialog->SetModified(true);
    return true;
}

// Takes the names from the list as it stands, so they are limited to the kind it shows. They are
// sorted, so a position in the result is not a row of the list.
wxArrayString qbProjectPropertiesStylesPage::GetBulkDeletionChoices() const
{
    wxArrayString names;
    wxRichTextStyleListBoxEnh* list = m_styleList->GetStyleListBox();
    for (size_t i = 0; i < list->GetItemCount(); ++i) {
        if (wxRichTextStyleDefinition* style = list->GetStyle(i))
            names.Add(style->GetName());
    }
    names.Sort();
    return names;
}

// Deletes the named styles from the shown sheet. The kind is the list control's: 0 for all, 1
// paragraph, 2 character, 3 list, 4 box. Names that are not found are passed over.
bool qbProjectPropertiesStylesPage::DeleteStyles(const wxArrayString& names, int kind)
{
    wxRichTextStyleSheet* sheet = m_shownSheet;
    if (!sheet || names.IsEmpty() || IsReadOnly())
        return false;
    // The definitions are freed below, so the list must stop pointing at them first. This also
    // clears m_shownSheet, which is why the sheet is kept in a local.
    ShowStyleSheet(nullptr);
    for (const wxString& name : names) {
        if (kind == 0 || kind == 1) {
            // False limits the search to this sheet and leaves out sheets chained to it, and true
            // in the removal frees the definition. The continue means one entry removes at most
            // one style: with kind 0, a name shared by a paragraph and a character style removes
            // the paragraph one.
            if (wxRichTextStyleDefinition* style = sheet->FindParagraphStyle(name, false)) {
                sheet->RemoveParagraphStyle(style, true);
                continue;
            }
        }
        if (kind == 0 || kind == 2) {
            if (wxRichTextStyleDefinition* style = sheet->FindCharacterStyle(name, false)) {
                sheet->RemoveCharacterStyle(style, true);
                continue;
            }
        }
        if (kind == 0 || kind == 3) {
            if (wxRichTextStyleDefinition* style = sheet->FindListStyle(name, false)) {
                sheet->RemoveListStyle(style, true);
                continue;
            }
        }
        if (kind == 0 || kind == 4) {
            if (wxRichTextStyleDefinition* style = sheet->FindBoxStyle(name, false))
                sheet->RemoveBoxStyle(style, true);
        }
    }
    ShowStyleSheet(sheet);
    // Must follow ShowStyleSheet(sheet), as it reads the name from m_shownSheet.
    MarkSheetChanged();
    if (qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog())
        dialog->SetModified(true);
    return true;
}

void qbProjectPropertiesStylesPage::OnAddStyleSheet(wxCommandEvent&)
{
    AddStyleSheet();
}

void qbProjectPropertiesStylesPage::OnDeleteStyleSheet(wxCommandEvent&)
{
    DeleteStyleSheet();
}

void qbProjectPropertiesStylesPage::OnStyleSheetProperties(wxCommandEvent&)
{
    EditStyleSheetProperties();
}

// Offers all sheets, ticked at first, then asks for a file. The names are listed in database
// order, so the rows the dialog returns can be passed to SaveStyleSheetsTo as they are.
void qbProjectPropertiesStylesPage::OnSaveStyleSheets(wxCommandEvent&)
{
    qbQuobeProjectData* data = WorkingCopy();
    if (!data)
        return;
    wxArrayString names;
    wxArrayInt all;
    for (size_t i = 0; i < data->m_styleSheets.GetCount(); ++i) {
        names.Add(data->m_styleSheets.GetSheet(i)->GetName());
        all.Add(static_cast<int>(i));
    }
    wxWindow* top = wxGetTopLevelParent(this);
    wxMultipleChoiceDialog choose(top, _("Style sheets you wish to save:"), _("Save Stylesheets"), names,
                                  wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    choose.SetSelections(all);
    if (choose.ShowModal() != wxID_OK)
        return;
    const wxArrayInt rows = choose.GetSelections();
    if (rows.IsEmpty())
        return;
    wxFileDialog file(top, _("Choose a stylesheet file"), qbProjectAppServices::Get().GetUserTemplatesFolder(),
                      wxEmptyString, StyleSheetWildcard(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition,
                      wxDefaultSize, "filedlg");
    if (file.ShowModal() != wxID_OK)
        return;
    SaveStyleSheetsTo(rows, file.GetPath());
}

void qbProjectPropertiesStylesPage::OnImportStyleSheets(wxCommandEvent&)
{
    wxFileDialog file(wxGetTopLevelParent(this), _("Choose a Quobe stylesheet file"),
                      qbProjectAppServices::Get().GetUserTemplatesFolder(), wxEmptyString, StyleSheetWildcard(),
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (file.ShowModal() != wxID_OK)
        return;
    ImportStyleSheetsFrom(file.GetPath());
}

void qbProjectPropertiesStylesPage::OnLinkStyles(wxCommandEvent&)
{
    EditLinkStyles();
}

void qbProjectPropertiesStylesPage::OnMoreOptions(wxCommandEvent& event)
{
    // Built on the first press and kept, like the menu for new styles. Reset Formatting has an
    // update handler to grey it out; the other two commands check for themselves when chosen.
    if (!m_optionsMenu) {
        m_optionsMenu = new wxMenu;
        m_optionsMenu->Append(ID_APPLY_FORMATTING, _("Apply Formatting To All Paragraph Styles"));
        m_optionsMenu->Append(ID_RESET_FORMATTING, _("Reset Formatting"));
        m_optionsMenu->Append(ID_BULK_DELETION, _("Bulk Style Deletion"));
    }
    auto* button = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!button || !button->GetParent())
        return;
    const wxRect rect = button->GetRect();
    button->GetParent()->PopupMenu(m_optionsMenu, rect.GetLeft(), rect.GetBottom() + 1);
}

// Asks for the formatting and leaves the change to ApplyFormattingToParagraphStyles. The check
// comes first so the user does not fill in a dialog whose result would be refused.
void qbProjectPropertiesStylesPage::OnApplyFormattingToParagraphStyles(wxCommandEvent&)
{
    if (!m_shownSheet || IsReadOnly())
        return;
    wxRichTextFormattingDialog formatting(wxRICHTEXT_FORMAT_FONT | wxRICHTEXT_FORMAT_TABS |
                                              wxRICHTEXT_FORMAT_BULLETS | wxRICHTEXT_FORMAT_INDENTS_SPACING,
                                          this, _("Formatting"));
    formatting.SetOptions(wxRichTextFormattingDialog::Option_AllowPixelFontSize);
    if (formatting.ShowModal() != wxID_OK)
        return;
    ApplyFormattingToParagraphStyles(formatting.GetAttributes());
}

void qbProjectPropertiesStylesPage::OnResetFormatting(wxCommandEvent&)
{
    ResetSelectedFormatting();
}

// Lets the user pick several styles of the kind the list shows, then asks once more with their
// number. An empty choice ends here without that question.
void qbProjectPropertiesStylesPage::OnBulkStyleDeletion(wxCommandEvent&)
{
    if (!m_shownSheet || IsReadOnly() || m_styleList->GetStyleListBox()->GetSelection() == wxNOT_FOUND)
        return;
    const wxArrayString choices = GetBulkDeletionChoices();
    qbStyleDeletionMultipleChoiceDialog choose;
    if (qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog())
        choose.SetProject(dialog->GetProject());
    // The dialog gets its project, sheet and style kind before Create, which makes its window and
    // fills in the choices.
    choose.SetStyleSheet(m_shownSheet);
    choose.SetStyleType(m_styleList->GetStyleType());
    choose.Create(wxGetTopLevelParent(this), _("Styles to delete:"), _("Delete Styles"), choices,
                  wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    if (choose.ShowModal() != wxID_OK)
        return;
    const wxArrayInt rows = choose.GetSelections();
    if (rows.IsEmpty())
        return;
    if (tsProjectManager::Prompt(wxString::Format(_("Delete %d styles?"), static_cast<int>(rows.size())),
                                 _("Style Deletion"), wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this)) != wxYES)
        return;
    // The rows index the sorted choices the dialog was given, not the style list, so the names
    // must come from that same array.
    wxArrayString names;
    for (const int row : rows)
        names.Add(choices[static_cast<size_t>(row)]);
    DeleteStyles(names, m_styleList->GetStyleType());
}

void qbProjectPropertiesStylesPage::OnUpdateDeleteStyleSheet(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly() && ChosenSheet() && m_sheetChooser->GetCount() >= 2);
}

void qbProjectPropertiesStylesPage::OnUpdateStyleSheetProperties(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly() && ChosenSheet());
}

void qbProjectPropertiesStylesPage::OnUpdateResetFormatting(wxUpdateUIEvent& event)
{
    // The same conditions as in ResetSelectedFormatting, so the menu item is offered when that
    // method would go ahead. The row is tested before it is cast, since -1 would become a huge
    // index.
    wxRichTextStyleListBoxEnh* list = m_styleList->GetStyleListBox();
    const int row = list->GetSelection();
    event.Enable(!IsReadOnly() && row != wxNOT_FOUND &&
                 wxDynamicCast(list->GetStyle(static_cast<size_t>(row)), wxRichTextParagraphStyleDefinition));
}
