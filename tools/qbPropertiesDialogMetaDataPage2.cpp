/*
 * Builds the metadata page of the project properties, with a Book tab, a tab of project notes and
 * facts about the project file, and moves values between these controls and the lists given to
 * Create. Standard fields are matched to list entries by window name, read in TransferDataToWindow
 * and written back in TransferDataFromWindow. Custom items take another path: grid edits and the
 * item buttons change the custom list at once, and RefreshCustomGrid then rebuilds the grid from
 * it. Read-only state and the project come from the current properties dialog, so Create and the
 * transfers expect that dialog to be in place already.
 */
#include "tools/qbPropertiesDialogMetaDataPage2.h"

#include "framework/tsProjectManager.h"
#include "project/ebBasicInfo.h"
#include "project/qbProject.h"
#include "richtextutils/wxPropertyEditorCtrl.h"
#include "tools/ebBasicInfoPage.h"
#include "tools/ebCustomMetaDataDialog.h"
#include "tools/ebElementEditorDialog.h"
#include "tools/qbProjectPropertiesDialog.h"

#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbPropertiesDialogMetaDataPage2, wxPanel);

namespace {

// Describes one standard metadata field. The table entries below drive the creation of the
// controls, the list of reserved names and the lookup of values, so a new field needs an entry
// here, a place in GetStandardNames and a row in CreateControls.
struct StandardField
{
    // Serves both as the key in the standard property list and as the window name of the text
    // control, so it is never translated. Changing it would cut the field off from values already
    // stored under the old name.
    const char* name;
    // Label and help are only marked for translation here; CreateControls passes them to
    // wxGetTranslation when it builds the controls, once the user's language is known.
    const char* label;
    const char* help;
    // False makes the control read-only, and TransferDataFromWindow then skips it, so its stored
    // value is left as it was.
    bool editable;
};

const StandardField kTitle = {"Title", wxTRANSLATE("&Title:"), wxTRANSLATE("The book's title."), true};
const StandardField kCreator = {"Creator", wxTRANSLATE("&Creator:"), wxTRANSLATE("The book's author."), true};
const StandardField kOriginalCreator = {"Original creator", wxTRANSLATE("&Original creator:"),
                                        wxTRANSLATE("The initial creator of the project file."), true};
const StandardField kModifiedBy = {"Last modified by", wxTRANSLATE("Modified &by:"),
                                   wxTRANSLATE("The last person to modify the project file."), true};
const StandardField kCreated = {"Creation date", wxTRANSLATE("&Created:"),
                                wxTRANSLATE("When the project file or imported file was created."), false};
const StandardField kModified = {"Modification date", wxTRANSLATE("&Modified:"),
                                 wxTRANSLATE("When the project was last modified."), false};
const StandardField kSubject = {"Subject", wxTRANSLATE("&Subject:"),
                                wxTRANSLATE("The book's subject, for example General Fiction."), true};
const StandardField kLanguage = {"Language", wxTRANSLATE("&Language:"),
                                 wxTRANSLATE("The book's language, such as 'en' for English."), true};
const StandardField kKeywords = {"Keywords", wxTRANSLATE("&Keywords:"),
                                 wxTRANSLATE("Comma-separated keywords."), true};
const StandardField kTags = {"Tags", wxTRANSLATE("&Tags:"), wxTRANSLATE("Comma-separated tags."), true};
const StandardField kVersion = {"Version", wxTRANSLATE("&Version:"),
                                wxTRANSLATE("The project version number."), true};
const StandardField kNotes = {
    "Notes", wxTRANSLATE("&Notes:"),
    wxTRANSLATE("Notes are purely for reference and do not appear in the finished file."), true};

// A null variant counts as empty text, so an entry without a value shows as a blank field or grid
// cell.
wxString VariantText(const wxVariant& value)
{
    return value.IsNull() ? wxString() : value.MakeString();
}

// Tells which values pass through GetDateDisplayValue before they are shown. The comparison is by
// content and case-sensitive.
bool IsDateName(const wxString& name)
{
    return name == kCreated.name || name == kModified.name;
}

} // namespace

// Rebuilds the grid's properties from the custom list, one per entry and in list order, with each
// value turned into text. The old properties are cleared first, even when there is no list, so a
// missing list gives an empty grid rather than stale rows.
void qbCustomMetadataData::RefreshProperties()
{
    GetProperties().Clear();
    if (!m_custom)
        return;
    for (size_t i = 0; i < m_custom->GetCount(); ++i) {
        const wxVariant& value = (*m_custom)[i];
        GetProperties().SetProperty(new tlProperty(value.GetName(), VariantText(value)));
    }
}

// Writes an edited value straight into the custom list under the property's name. SetProperty
// replaces the value of a name it finds and adds a name it does not, so this must not run for a
// name that has just been renamed or removed, or the old entry would come back.
bool qbCustomMetadataData::PropertyChanged(tlProperty* property, const wxVariant&, bool)
{
    if (m_custom && property)
        m_custom->SetProperty(property->GetName(), property->GetValueAsString());
    return true;
}

qbPropertiesDialogMetaDataPage2::qbPropertiesDialogMetaDataPage2(
    ebBasicInfo* info, wxRichTextProperties* standard, wxRichTextProperties* custom, wxWindow* parent,
    wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(info, standard, custom, parent, id, pos, size, style);
}

// Nulls the pointers before Create runs. FindStandardField relies on this: it tests m_generalPanel
// and answers null while the panel does not exist.
void qbPropertiesDialogMetaDataPage2::Init()
{
    m_info = nullptr;
    m_standard = nullptr;
    m_custom = nullptr;
    m_notebook = nullptr;
    m_bookPage = nullptr;
    m_generalPanel = nullptr;
    m_customGrid = nullptr;
}

bool qbPropertiesDialogMetaDataPage2::Create(ebBasicInfo* info, wxRichTextProperties* standard,
                                             wxRichTextProperties* custom, wxWindow* parent, wxWindowID id,
                                             const wxPoint& pos, const wxSize& size, long style)
{
    // The pointers are stored before CreateControls, which hands m_info to the book page and
    // m_custom to the grid's data. The page reads and writes through them for as long as it lives,
    // so the objects must outlive it. A null standard or custom list is tolerated, but
    // EditCustomMetadata dereferences m_info without a test.
    m_info = info;
    m_standard = standard;
    m_custom = custom;
    // The flag asks wx to carry validation and data transfer on into nested windows, since the
    // controls here sit several levels below the page.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

// The names are collected once, on the first call, and the same array is returned afterwards.
// Besides driving the transfers, the list reserves these names against use as custom items, and
// its order is the order in which TransferDataFromWindow appends entries the project lacks.
const wxArrayString& qbPropertiesDialogMetaDataPage2::GetStandardNames()
{
    static const wxArrayString names = [] {
        wxArrayString list;
        for (const StandardField* field :
             {&kTitle, &kCreator, &kOriginalCreator, &kSubject, &kNotes, &kKeywords, &kTags, &kModifiedBy,
              &kCreated, &kModified, &kVersion, &kLanguage})
            list.Add(field->name);
        return list;
    }();
    return names;
}

// Builds both tabs, binds the handlers and connects the custom list to the grid's data. No values
// are loaded here: the fields stay empty until TransferDataToWindow.
void qbPropertiesDialogMetaDataPage2::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_notebook = new wxNotebook(this, wxID_ANY);
    m_notebook->SetMinSize(wxSize(300, 200));
    top->Add(m_notebook, 1, wxEXPAND | wxALL, 0);

    // Book: the metadata the books carry.
    auto* book = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // The inner panel needs the flag as well, so that a transfer that reaches it goes on into the
    // book page.
    book->SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    auto* bookSizer = new wxBoxSizer(wxVERTICAL);
    book->SetSizer(bookSizer);
    m_bookPage = new ebBasicInfoPage(m_info, book, ID_BOOK_PAGE);
    bookSizer->Add(m_bookPage, 1, wxEXPAND);
    auto* editCustom = new wxButton(book, ID_EDIT_CUSTOM_METADATA, _("Edit Custom &Metadata"));
    ebSetControlHelp(editCustom, _("Add and edit further tags."));
    bookSizer->Add(editCustom, 0, wxALIGN_RIGHT | wxALL, 5);
    m_notebook->AddPage(book, _("Book"));

    // Project: notes for internal use, three inner tabs.
    auto* project = new wxPanel(m_notebook, wxID_ANY);
    auto* projectSizer = new wxBoxSizer(wxVERTICAL);
    project->SetSizer(projectSizer);
    projectSizer->Add(
        new wxStaticText(project, wxID_STATIC, _("Optional project information for internal use.")), 0, wxALL,
        5);
    // A notebook laid out smaller than its tabs upsets the toolkit while the tab is still hidden.
    auto* inner = new wxNotebook(project, wxID_ANY);
    inner->SetMinSize(wxSize(300, 200));
    projectSizer->Add(inner, 1, wxEXPAND | wxALL, 5);

    m_generalPanel = new wxPanel(inner, wxID_ANY);
    auto* generalSizer = new wxBoxSizer(wxVERTICAL);
    m_generalPanel->SetSizer(generalSizer);
    // Two columns, labels and fields, with gaps of 3 pixels between rows and 5 between columns;
    // only the field column takes up extra width.
    auto* grid = new wxFlexGridSizer(2, 3, 5);
    grid->AddGrowableCol(1);
    generalSizer->Add(grid, 1, wxEXPAND | wxALL, 5);
    // Width for the fields that share a row, given in dialog units so that it follows the font
    // size.
    const int narrow = m_generalPanel->ConvertDialogToPixels(wxSize(90, -1)).x;
    // Creates the text control for a standard field but leaves its placement to the caller. A wide
    // field gets the default width and grows through the sizer; a multi-line one gets a height of
    // 30 dialog units.
    const auto makeField = [&](const StandardField& field, wxWindow* parent, bool wide, bool multiLine) {
        long style = field.editable ? 0 : wxTE_READONLY;
        if (multiLine)
            style |= wxTE_MULTILINE;
        const wxSize size(wide ? -1 : narrow,
                          multiLine ? m_generalPanel->ConvertDialogToPixels(wxSize(-1, 30)).y : -1);
        // The last argument names the window after the field, which is what FindStandardField
        // searches for. Without it neither transfer would find the control.
        auto* text = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, size, style,
                                    wxDefaultValidator, field.name);
        ebSetControlHelp(text, wxGetTranslation(field.help));
        return text;
    };
    const auto label = [&](const StandardField& field) {
        return new wxStaticText(m_generalPanel, wxID_STATIC, wxGetTranslation(field.label));
    };
    for (const StandardField* field : {&kTitle, &kCreator, &kOriginalCreator, &kModifiedBy}) {
        grid->Add(label(*field), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(makeField(*field, m_generalPanel, true, false), 1, wxEXPAND);
    }
    // Each pair fills one grid row: for Created and Modified, the Created label goes in column 0,
    // and column 1 holds a nested sizer with the Created field, a stretch, the Modified label and
    // the Modified field.
    const std::pair<const StandardField*, const StandardField*> pairs[] = {
        {&kCreated, &kModified}, {&kSubject, &kLanguage}, {&kKeywords, &kTags}};
    for (const auto& pair : pairs) {
        grid->Add(label(*pair.first), 0, wxALIGN_CENTER_VERTICAL);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(makeField(*pair.first, m_generalPanel, false, false), 0);
        row->AddStretchSpacer();
        row->Add(label(*pair.second), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
        row->Add(makeField(*pair.second, m_generalPanel, false, false), 0);
        grid->Add(row, 1, wxEXPAND);
    }
    grid->Add(label(kVersion), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(makeField(kVersion, m_generalPanel, true, false), 1, wxEXPAND);
    grid->Add(label(kNotes), 0, wxALIGN_TOP);
    grid->Add(makeField(kNotes, m_generalPanel, true, true), 1, wxEXPAND);
    // Rows count from 0: four wide fields take rows 0 to 3, the three pairs rows 4 to 6, Version
    // row 7 and Notes row 8. Notes therefore gets the spare height, and adding or removing a row
    // above it means changing this index.
    grid->AddGrowableRow(8);
    auto* clearStandard = new wxButton(m_generalPanel, ID_CLEAR_STANDARD, _("Clear &All"));
    ebSetControlHelp(clearStandard, _("Clears the project metadata."));
    generalSizer->Add(clearStandard, 0, wxALIGN_RIGHT | wxALL, 5);
    m_generalPanel->Fit();
    m_generalPanel->Layout();
    inner->AddPage(m_generalPanel, _("General"));

    auto* customPanel = new wxPanel(inner, wxID_ANY);
    auto* customSizer = new wxBoxSizer(wxHORIZONTAL);
    customPanel->SetSizer(customSizer);
    m_customGrid = new wxPropertyEditorCtrl(customPanel, ID_CUSTOM_GRID, wxDefaultPosition,
                                            customPanel->ConvertDialogToPixels(wxSize(66, 61)));
    customSizer->Add(m_customGrid, 1, wxEXPAND | wxALL, 5);
    auto* customButtons = new wxBoxSizer(wxVERTICAL);
    customSizer->Add(customButtons, 0, wxALL, 5);
    // The Add button carries the same id as the grid, so the bindings at the end of this method
    // use ID_CUSTOM_GRID for adding an item. Text is marked here and translated when the buttons
    // are made.
    const std::tuple<int, const char*, const char*> customButtonRows[] = {
        {ID_CUSTOM_GRID, wxTRANSLATE("&Add"), wxTRANSLATE("Adds a new item.")},
        {ID_DELETE_ITEM, wxTRANSLATE("&Delete"), wxTRANSLATE("Deletes the selected item.")},
        {ID_RENAME_ITEM, wxTRANSLATE("&Rename"), wxTRANSLATE("Renames the selected item.")},
        {ID_CLEAR_ITEMS, wxTRANSLATE("Clear &All"), wxTRANSLATE("Clears all items.")}};
    for (const auto& row : customButtonRows) {
        auto* button = new wxButton(customPanel, std::get<0>(row), wxGetTranslation(std::get<1>(row)));
        ebSetControlHelp(button, wxGetTranslation(std::get<2>(row)));
        customButtons->Add(button, 0, wxEXPAND | wxBOTTOM, 3);
    }
    customPanel->Fit();
    customPanel->Layout();
    inner->AddPage(customPanel, _("Custom"));

    auto* information = new wxPanel(inner, wxID_ANY);
    auto* informationSizer = new wxFlexGridSizer(2, 5, 5);
    informationSizer->AddGrowableCol(1);
    auto* informationBox = new wxBoxSizer(wxVERTICAL);
    informationBox->Add(informationSizer, 1, wxEXPAND | wxALL, 5);
    information->SetSizer(informationBox);
    // Unlike valueLabel below, this helper only creates the control; the caller has to add it to
    // the sizer after its label.
    const auto readOnlyField = [&](const wxString& help) {
        auto* text = new wxTextCtrl(information, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, -1),
                                    wxTE_READONLY);
        ebSetControlHelp(text, help);
        return text;
    };
    informationSizer->Add(new wxStaticText(information, wxID_STATIC, _("File name:")), 0,
                          wxALIGN_CENTER_VERTICAL);
    m_fileName = readOnlyField(_("The project file name."));
    informationSizer->Add(m_fileName, 1, wxEXPAND);
    informationSizer->Add(new wxStaticText(information, wxID_STATIC, _("Folder:")), 0,
                          wxALIGN_CENTER_VERTICAL);
    m_folder = readOnlyField(wxString());
    informationSizer->Add(m_folder, 1, wxEXPAND);
    // An empty cell in the label column, which puts the button under the folder field. Without it
    // the button would land in the label column and shift every later label and value by one cell.
    informationSizer->AddSpacer(0);
    auto* showFolder = new wxButton(information, ID_SHOW_FOLDER, _("Show Folder"));
    ebSetControlHelp(showFolder, _("Show the folder containing the project."));
    informationSizer->Add(showFolder, 0);
    informationSizer->Add(new wxStaticText(information, wxID_STATIC, _("Temporary editing file:")), 0,
                          wxALIGN_CENTER_VERTICAL);
    m_editingFile = readOnlyField(
        _("The path of the file used for editing if the original is contained in a cloud folder."));
    informationSizer->Add(m_editingFile, 1, wxEXPAND);
    // Adds the caption and an empty value text as one complete row, so the order of the calls is
    // the order on screen. The returned control is filled in TransferDataToWindow.
    const auto valueLabel = [&](const wxString& text) {
        informationSizer->Add(new wxStaticText(information, wxID_STATIC, text), 0);
        auto* value = new wxStaticText(information, wxID_ANY, wxEmptyString);
        informationSizer->Add(value, 1, wxEXPAND);
        return value;
    };
    m_savedUsing = valueLabel(_("Last saved using:"));
    m_savedOn = valueLabel(_("Last saved on platform:"));
    m_fileSize = valueLabel(_("File size:"));
    information->Fit();
    information->Layout();
    inner->AddPage(information, _("Information"));

    // Laid out now, so that the hidden tab's notebook is never given less than its tabs need.
    project->Fit();
    project->Layout();
    m_notebook->AddPage(project, _("Project"));

    Bind(wxEVT_BUTTON, &qbPropertiesDialogMetaDataPage2::OnEditCustomMetadata, this, ID_EDIT_CUSTOM_METADATA);
    Bind(wxEVT_BUTTON, &qbPropertiesDialogMetaDataPage2::OnClearStandardMetadata, this, ID_CLEAR_STANDARD);
    Bind(wxEVT_BUTTON, &qbPropertiesDialogMetaDataPage2::OnAddItem, this, ID_CUSTOM_GRID);
    Bind(wxEVT_BUTTON, &qbPropertiesDialogMetaDataPage2::OnDeleteItem, this, ID_DELETE_ITEM);
    Bind(wxEVT_BUTTON, &qbPropertiesDialogMetaDataPage2::OnRenameItem, this, ID_RENAME_ITEM);
    Bind(wxEVT_BUTTON, &qbPropertiesDialogMetaDataPage2::OnClearItems, this, ID_CLEAR_ITEMS);
    Bind(wxEVT_BUTTON, &qbPropertiesDialogMetaDataPage2::OnShowFolder, this, ID_SHOW_FOLDER);
    // The buttons' enabled state is recomputed by update events rather than set once, so it
    // follows the dialog's read-only state and the grid's selection without any handler having to
    // refresh it.
    for (const int id : {static_cast<int>(ID_CLEAR_STANDARD), static_cast<int>(ID_CUSTOM_GRID),
                         static_cast<int>(ID_CLEAR_ITEMS)})
        Bind(wxEVT_UPDATE_UI, &qbPropertiesDialogMetaDataPage2::OnUpdateWhenWritable, this, id);
    for (const int id : {static_cast<int>(ID_DELETE_ITEM), static_cast<int>(ID_RENAME_ITEM)})
        Bind(wxEVT_UPDATE_UI, &qbPropertiesDialogMetaDataPage2::OnUpdateItemSelected, this, id);

    // The book page is told its read-only state once, here, whereas the grid is told again at each
    // refresh.
    m_bookPage->SetReadOnly(IsReadOnly());
    // From here on the grid's data refers to the custom list. The grid itself shows nothing until
    // the first RefreshCustomGrid.
    m_customData.SetMetadata(m_custom);
}

// Without a current dialog the page counts as writable.
bool qbPropertiesDialogMetaDataPage2::IsReadOnly() const
{
    const qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    return dialog && dialog->IsReadOnly();
}

qbProject* qbPropertiesDialogMetaDataPage2::GetProject() const
{
    const qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
    return dialog ? dialog->GetProject() : nullptr;
}

// Searches the General panel and the windows below it by name. The result is null when the panel
// is not built, when no window has the name, or when the match is not a text control, so callers
// must test it; list entries that are not standard fields drop out this way.
wxTextCtrl* qbPropertiesDialogMetaDataPage2::FindStandardField(const wxString& name) const
{
    return m_generalPanel ? wxDynamicCast(m_generalPanel->FindWindow(name), wxTextCtrl) : nullptr;
}

// Turns a Windows version description into its product name and cuts off the build details.
// "Windows NT 6.1 (build 7601)" becomes "Windows 7 (build 7601)" and then "Windows 7". A
// description that matches no entry keeps its name and loses only the text from " (build" on.
wxString qbPropertiesDialogMetaDataPage2::MakeFriendlyOSDescription(const wxString& description)
{
    static const char* const kNames[][2] = {
        {"Windows NT 5.0", "Windows 2000"},        {"Windows NT 5.1", "Windows XP (32-bit)"},
        {"Windows NT 5.2", "Windows XP (64-bit)"}, {"Windows NT 6.0", "Windows Vista"},
        {"Windows NT 6.1", "Windows 7"},           {"Windows NT 6.2", "Windows 8+"},
        {"Windows NT 6.3", "Windows 8.1"},         {"Windows NT 10.0", "Windows 10"}};
    // No replacement text contains "Windows NT", so one entry's result is never rewritten by a
    // later one. The "(32-bit)" in a replacement also survives the cut below, which looks for "
    // (build".
    wxString text = description;
    for (const auto& name : kNames)
        text.Replace(name[0], name[1]);
    const size_t build = text.find(" (build");
    if (build != wxString::npos)
        text.Truncate(build);
    return text;
}

// Formats a stored date in the locale's date and time style. "2020-01-31T10:20:00" first becomes
// "2020-01-31 10:20:00", is parsed, and comes out as date, comma, time. Empty text stays empty,
// and text that does not parse is returned as it stands after the replacement.
wxString qbPropertiesDialogMetaDataPage2::GetDateDisplayValue(const wxString& stored)
{
    wxString text = stored;
    if (text.empty())
        return text;
    text.Replace("T", " ");
    wxDateTime when;
    // The parser needs this to report where it stopped. It is not looked at, so text after a valid
    // date does not prevent the formatting.
    wxString::const_iterator end;
    if (when.ParseDateTime(text, &end) && when.IsValid())
        return when.Format("%x") + ", " + when.Format("%X");
    return text;
}

// Loads the standard fields, the facts about the project file and the custom grid. Without a
// project the Information tab is left alone, and without a standard list the General fields are.
// The closing grid refresh rebuilds the rows, so callers should commit a pending cell edit first.
bool qbPropertiesDialogMetaDataPage2::TransferDataToWindow()
{
    wxPanel::TransferDataToWindow();
    if (m_standard) {
        // A standard name the list lacks shows empty; an older project may not hold all twelve.
        for (const wxString& name : GetStandardNames())
            if (m_standard->Find(name) == wxNOT_FOUND)
                if (wxTextCtrl* field = FindStandardField(name))
                    field->ChangeValue(wxEmptyString);
        // ChangeValue sets the text without sending a change event, so loading does not look like
        // typing by the user.
        for (size_t i = 0; i < m_standard->GetCount(); ++i) {
            const wxVariant& value = (*m_standard)[i];
            if (wxTextCtrl* field = FindStandardField(value.GetName()))
                field->ChangeValue(IsDateName(value.GetName()) ? GetDateDisplayValue(VariantText(value))
                                                               : VariantText(value));
        }
    }
    if (qbProject* project = GetProject()) {
        const wxFileName file(project->GetFilename());
        m_fileName->ChangeValue(file.GetFullName());
        m_folder->ChangeValue(file.GetPath());
        // The memo values are preferred for version and platform; the project's own texts stand in
        // when a memo value is empty.
        const wxString version =
            !project->GetMemoVersion().empty() ? project->GetMemoVersion() : project->GetVersionText();
        m_savedUsing->SetLabel("Quobe " + version);
        const wxString platform = MakeFriendlyOSDescription(
            !project->GetMemoPlatform().empty() ? project->GetMemoPlatform() : project->GetPlatformText());
        const wxString extra = MakeFriendlyOSDescription(!project->GetMemoPlatformExtra().empty()
                                                             ? project->GetMemoPlatformExtra()
                                                             : project->GetPlatformExtraText());
        m_savedOn->SetLabel(extra.empty() ? platform : platform + " " + extra);
        const wxString path = project->GetFilename();
        m_editingFile->ChangeValue(_("None"));
        if (!path.empty()) {
            // A size of 0 is reported in the same way as a failed query. A project without a file
            // name never gets here, and the label keeps its previous text.
            const wxULongLong size = wxFileName::GetSize(path);
            m_fileSize->SetLabel(size == wxInvalidSize || size == 0
                                     ? _("Not available")
                                     : wxFileName::GetHumanReadableSize(size, "", 1));
        }
    }
    RefreshCustomGrid();
    return true;
}

// Stores the editable standard fields in two passes: entries already in the list are updated, then
// missing ones are added. Custom items need no step here because grid edits have already gone into
// their list.
bool qbPropertiesDialogMetaDataPage2::TransferDataFromWindow()
{
    if (!wxPanel::TransferDataFromWindow())
        return false;
    if (m_standard) {
        for (size_t i = 0; i < m_standard->GetCount(); ++i) {
            // Taken by reference, so the assignment changes the list entry itself; assigning a
            // string to a wxVariant replaces its value and keeps its name. An emptied field is
            // stored as empty text and its entry stays.
            wxVariant& value = (*m_standard)[i];
            wxTextCtrl* field = FindStandardField(value.GetName());
            // Read-only fields must be skipped: the dates are shown in a locale format, and
            // writing that text back would replace the stored form.
            if (field && field->IsEditable())
                value = field->GetValue();
        }
        // A standard name missing from the list is added only when its field has text, so opening
        // and confirming an older project does not fill it with empty entries.
        for (const wxString& name : GetStandardNames()) {
            wxTextCtrl* field = FindStandardField(name);
            if (field && field->IsEditable() && m_standard->Find(name) == wxNOT_FOUND &&
                !field->GetValue().empty())
                m_standard->SetProperty(name, field->GetValue());
        }
    }
    return true;
}

// Brings the grid in line with the custom list and has to follow any change to that list made
// outside the grid. The properties are rebuilt before SetData, so the grid is given the new set.
void qbPropertiesDialogMetaDataPage2::RefreshCustomGrid()
{
    m_customData.RefreshProperties();
    m_customGrid->SetReadOnly(IsReadOnly());
    m_customGrid->SetData(&m_customData);
}

// A name is taken if either list holds it or it is a standard name. The last test covers standard
// names the project does not hold yet: a custom "Tags" is refused even when the standard list has
// no such entry. That test is case-sensitive.
bool qbPropertiesDialogMetaDataPage2::IsNameTaken(const wxString& name) const
{
    return (m_custom && m_custom->Find(name) != wxNOT_FOUND) ||
           (m_standard && m_standard->Find(name) != wxNOT_FOUND) ||
           GetStandardNames().Index(name, true) != wxNOT_FOUND;
}

// Adds an item with an empty value and answers whether the list changed. An empty name is refused
// silently, which also covers a cancelled name prompt, since wxGetTextFromUser then returns an
// empty string.
bool qbPropertiesDialogMetaDataPage2::AddCustomItem(const wxString& name)
{
    if (IsReadOnly() || name.empty() || !m_custom)
        return false;
    if (IsNameTaken(name)) {
        tsProjectManager::Prompt(_("Sorry, that name is taken. Please choose another."),
                                 tsProjectManager::AppDisplayName(), wxOK | wxICON_INFORMATION, this);
        return false;
    }
    // An open cell edit is stored first, because the refresh below replaces the rows and the typed
    // text would go with them.
    m_customGrid->CommitPendingEdit();
    m_custom->SetProperty(name, wxString());
    RefreshCustomGrid();
    return true;
}

// Renames the entry in place, so it keeps its value and position. An unchanged name is turned away
// before the name check, which would otherwise find the item itself and report its name as taken.
bool qbPropertiesDialogMetaDataPage2::RenameCustomItem(const wxString& oldName, const wxString& newName)
{
    if (IsReadOnly() || !m_custom || newName.empty() || newName == oldName)
        return false;
    const int index = m_custom->Find(oldName);
    if (index == wxNOT_FOUND)
        return false;
    if (IsNameTaken(newName)) {
        tsProjectManager::Prompt(_("Sorry, that name is taken. Please choose another."),
                                 tsProjectManager::AppDisplayName(), wxOK | wxICON_INFORMATION, this);
        return false;
    }
    // The pending edit has to be committed while the entry still has its old name: stored after
    // the rename, it would go through PropertyChanged under the old name and create a second
    // entry. Committing a value to an existing name does not move entries, so the index found
    // above still holds.
    m_customGrid->CommitPendingEdit();
    (*m_custom)[static_cast<size_t>(index)].SetName(newName);
    RefreshCustomGrid();
    return true;
}

// Edits the book's custom metadata, which belongs to m_info and is separate from the project's
// custom items in the grid. The result is taken over only after OK, in a writable dialog, and when
// the elements really differ.
void qbPropertiesDialogMetaDataPage2::EditCustomMetadata()
{
    ebCustomMetaDataDialog dialog;
    // Set between construction and Create, so the dialog already knows its state when its window
    // is built.
    dialog.SetReadOnly(IsReadOnly());
    dialog.Create(m_info, m_info->m_customMetaData, wxGetTopLevelParent(this),
                  ebCustomMetaDataDialog::ID_DIALOG, _("Custom Meta Data"), wxDefaultPosition,
                  wxSize(400, 300),
                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    if (dialog.ShowModal() != wxID_OK || IsReadOnly())
        return;
    if (!ebCustomMetaDataDialog::SameElements(dialog.GetCustomMetadata(), m_info->m_customMetaData))
        m_info->m_customMetaData = dialog.GetCustomMetadata();
}

void qbPropertiesDialogMetaDataPage2::OnEditCustomMetadata(wxCommandEvent&)
{
    EditCustomMetadata();
}

// Empties the standard names in the list after a confirmation, then reloads the page from it.
// SetProperty also adds names the list lacked, so afterwards it holds all of them with empty
// values.
void qbPropertiesDialogMetaDataPage2::OnClearStandardMetadata(wxCommandEvent&)
{
    if (IsReadOnly() || !m_standard)
        return;
    if (tsProjectManager::Prompt(_("Clear the standard project metadata?"),
                                 tsProjectManager::AppDisplayName(), wxYES_NO | wxICON_QUESTION,
                                 this) != wxYES)
        return;
    // The reload below also rebuilds the custom grid, so an open cell edit is stored before that.
    m_customGrid->CommitPendingEdit();
    for (const wxString& name : GetStandardNames())
        m_standard->SetProperty(name, wxString());
    TransferDataToWindow();
}

void qbPropertiesDialogMetaDataPage2::OnAddItem(wxCommandEvent&)
{
    if (IsReadOnly())
        return;
    AddCustomItem(wxGetTextFromUser(_("New item name:"), tsProjectManager::AppDisplayName(), wxEmptyString,
                                    wxGetTopLevelParent(this)));
}

void qbPropertiesDialogMetaDataPage2::OnDeleteItem(wxCommandEvent&)
{
    tlProperty* property = m_customGrid->GetSelectedProperty();
    if (IsReadOnly() || !property || !m_custom || m_custom->Find(property->GetName()) == wxNOT_FOUND)
        return;
    // The name is copied before the prompt, so the removal does not depend on the property object,
    // which the refresh replaces.
    const wxString name = property->GetName();
    if (tsProjectManager::Prompt(wxString::Format(_("Delete %s?"), name), tsProjectManager::AppDisplayName(),
                                 wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    m_custom->Remove(name);
    RefreshCustomGrid();
}

void qbPropertiesDialogMetaDataPage2::OnRenameItem(wxCommandEvent&)
{
    tlProperty* property = m_customGrid->GetSelectedProperty();
    if (IsReadOnly() || !property || !m_custom || m_custom->Find(property->GetName()) == wxNOT_FOUND)
        return;
    const wxString oldName = property->GetName();
    // The prompt starts with the old name. Confirming it unchanged or cancelling, which gives an
    // empty string, leaves the item alone because RenameCustomItem refuses both.
    RenameCustomItem(oldName, wxGetTextFromUser(_("New item name:"), tsProjectManager::AppDisplayName(),
                                                oldName, wxGetTopLevelParent(this)));
}

void qbPropertiesDialogMetaDataPage2::OnClearItems(wxCommandEvent&)
{
    if (IsReadOnly() || !m_custom)
        return;
    if (tsProjectManager::Prompt(_("Clear all items?"), tsProjectManager::AppDisplayName(),
                                 wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    m_custom->Clear();
    RefreshCustomGrid();
}

void qbPropertiesDialogMetaDataPage2::OnShowFolder(wxCommandEvent&)
{
    // Uses the folder on display, which TransferDataToWindow filled in. An empty field or a
    // directory that no longer exists makes the button do nothing.
    const wxString folder = m_folder->GetValue();
    if (!folder.empty() && wxFileName::DirExists(folder))
        wxLaunchDefaultApplication(folder);
}

void qbPropertiesDialogMetaDataPage2::OnUpdateWhenWritable(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly());
}

// Delete and Rename also need a selected row, since their handlers take the item's name from the
// selection.
void qbPropertiesDialogMetaDataPage2::OnUpdateItemSelected(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly() && m_customGrid->GetSelectedProperty() != nullptr);
}
