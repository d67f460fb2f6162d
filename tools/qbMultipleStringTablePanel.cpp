/*
 * Lets the user manage a set of string tables and edit the strings of one table at a time. The
 * rows of the choice follow the order of m_tables, so one index serves both, and m_shownIndex
 * holds the one on display. ShowTable copies that table's strings into properties for the grid,
 * and m_data carries a changed value back to the table by name. Handlers typically check the
 * read-only flag, alter the table, show it again and finish with TableChanged or StringsChanged,
 * which mark the project modified.
 */
#include "tools/qbMultipleStringTablePanel.h"

#include "framework/tsProject.h"
#include "richtextutils/wxPropertyEditorCtrl.h"
#include "tools/qbConfigurationPanel.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbStringTableImportExportDialog.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxMultipleChoiceDialog.h"
#include "ui/wxStringTable.h"
#include "ui/wxUICustomization.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textdlg.h>
#include <wx/wupdlock.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbMultipleStringTablePanel, wxPanel);

// Export is enabled by OnUpdateIfTable, without the read-only check, since writing a table to a
// file changes nothing in the project. The handlers repeat the main conditions themselves and do
// not rely on a greyed button.
wxBEGIN_EVENT_TABLE(qbMultipleStringTablePanel, wxPanel)
    EVT_CHOICE(qbMultipleStringTablePanel::ID_TABLES, qbMultipleStringTablePanel::OnTableSelected)
    EVT_BUTTON(qbMultipleStringTablePanel::ID_ADD_TABLE, qbMultipleStringTablePanel::OnAddTable)
    EVT_BUTTON(qbMultipleStringTablePanel::ID_DELETE_TABLE, qbMultipleStringTablePanel::OnDeleteTable)
    EVT_BUTTON(qbMultipleStringTablePanel::ID_RENAME_TABLE, qbMultipleStringTablePanel::OnTableProperties)
    EVT_BUTTON(qbMultipleStringTablePanel::ID_IMPORT_TABLE, qbMultipleStringTablePanel::OnImportTable)
    EVT_BUTTON(qbMultipleStringTablePanel::ID_EXPORT_TABLE, qbMultipleStringTablePanel::OnExportTable)
    EVT_BUTTON(qbMultipleStringTablePanel::ID_ADD_STRING, qbMultipleStringTablePanel::OnAddString)
    EVT_BUTTON(qbMultipleStringTablePanel::ID_DELETE_STRING, qbMultipleStringTablePanel::OnDeleteString)
    EVT_BUTTON(qbMultipleStringTablePanel::ID_RENAME_STRING, qbMultipleStringTablePanel::OnRenameString)
    EVT_BUTTON(qbMultipleStringTablePanel::ID_CLEAR_ALL, qbMultipleStringTablePanel::OnClearAll)
    EVT_UPDATE_UI(qbMultipleStringTablePanel::ID_ADD_TABLE, qbMultipleStringTablePanel::OnUpdateIfEditable)
    EVT_UPDATE_UI(qbMultipleStringTablePanel::ID_IMPORT_TABLE, qbMultipleStringTablePanel::OnUpdateIfEditable)
    EVT_UPDATE_UI(qbMultipleStringTablePanel::ID_DELETE_TABLE, qbMultipleStringTablePanel::OnUpdateIfTableEditable)
    EVT_UPDATE_UI(qbMultipleStringTablePanel::ID_RENAME_TABLE, qbMultipleStringTablePanel::OnUpdateIfTableEditable)
    EVT_UPDATE_UI(qbMultipleStringTablePanel::ID_ADD_STRING, qbMultipleStringTablePanel::OnUpdateIfTableEditable)
    EVT_UPDATE_UI(qbMultipleStringTablePanel::ID_CLEAR_ALL, qbMultipleStringTablePanel::OnUpdateIfTableEditable)
    EVT_UPDATE_UI(qbMultipleStringTablePanel::ID_EXPORT_TABLE, qbMultipleStringTablePanel::OnUpdateIfTable)
    EVT_UPDATE_UI(qbMultipleStringTablePanel::ID_DELETE_STRING,
                  qbMultipleStringTablePanel::OnUpdateIfStringSelected)
    EVT_UPDATE_UI(qbMultipleStringTablePanel::ID_RENAME_STRING,
                  qbMultipleStringTablePanel::OnUpdateIfStringSelected)
wxEND_EVENT_TABLE()

namespace {

// The fixed name serves as a message box title when no application object exists.
wxString AppName()
{
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Quobe");
}

// Dialogs and message boxes hang on the top-level window, so they block the whole window that
// holds the panel and not just the panel.
wxWindow* Owner(wxWindow* window)
{
    return wxGetTopLevelParent(window);
}

void MarkProjectModified(tsProject* project)
{
    if (project)
        project->SetModified(true, true);
}

// The separator as typed, with the names of the invisible ones turned into the characters.
wxString SeparatorFromField(wxString text)
{
    // The names are looked up in the current language, so the field has to hold the same
    // translations. In English, "(tab)" becomes one tab character, and text around it is kept.
    text.Replace(_("(newline)"), "\n");
    text.Replace(_("(tab)"), "\t");
    // An empty field means a comma, so the text import and export are not handed an empty
    // separator.
    return text.empty() ? wxString(",") : text;
}

// Handing out a reference to the static lets OnExportTable both read and replace the value. It
// lasts as long as the program runs and starts again at UTF-8 the next time.
wxString& RememberedExportEncoding()
{
    static wxString encoding("UTF-8");
    return encoding;
}

// The file a refused import names, with the reason in plain words: a missing file, one far larger
// than any table, or one that could not be read as the format chosen.
wxString ImportFailureMessage(const wxString& path)
{
    wxString reason;
    // For a missing file this is wxInvalidSize, which is why existence is tested first below. A
    // file that exists but whose size can't be read falls through to the last reason.
    const wxULongLong size = wxFileName::GetSize(path);
    if (!wxFileName::FileExists(path))
        reason = _("The file does not exist.");
    else if (size != wxInvalidSize && size.GetValue() > static_cast<wxULongLong_t>(wxStringTable::GetMaxFileSize()))
        reason = _("The file is far larger than any string table.");
    else
        reason = _("The file could not be read in the format and encoding chosen.");
    return _("Sorry, could not load this string table.") + "\n\n" + path + "\n" + reason;
}

// A name typed without a folder is taken in the documents folder rather than wherever the program
// happens to run; an export named without an extension gets the one of its format.
wxString ResolvedPath(const wxString& typed, bool exporting, bool stringTableFormat)
{
    // An empty name stays empty. Made absolute, it would turn into the documents folder itself,
    // and OnExportTable could no longer tell that no name was given.
    if (typed.empty())
        return typed;
    wxFileName name(typed);
    if (!name.IsAbsolute())
        name.MakeAbsolute(wxStandardPaths::Get().GetDocumentsDir());
    // Exporting "notes" gives notes.stringtable or notes.txt. A dot in the name counts as an
    // extension, so "notes.v2" is left as it is. An import gets no extension added, because the
    // file must already exist under the name given.
    if (exporting && !name.HasExt())
        name.SetExt(stringTableFormat ? "stringtable" : "txt");
    return name.GetFullPath();
}

} // namespace

// Writes an edited row back to the table. The grid's properties are copies, so without this step
// an edit would be lost when the rows are next rebuilt. The row is matched by its string name and
// not by position; a name the table no longer holds is ignored, and the result is true either way.
bool qbStringTableData::PropertyChanged(tlProperty* property, const wxVariant&, bool)
{
    if (m_table && property) {
        const int index = m_table->FindString(property->GetName());
        if (index != wxNOT_FOUND)
            m_table->SetValue(static_cast<size_t>(index), property->GetValue().GetString());
    }
    return true;
}

void qbStringTableData::NotifyModified()
{
    MarkProjectModified(m_project);
}

qbMultipleStringTablePanel::~qbMultipleStringTablePanel()
{
    // The grid outlives nothing of ours, but must not reach the data while it is being destroyed.
    if (m_grid)
        m_grid->SetData(nullptr);
}

// Puts the members into the state of a panel with no controls and no table. An m_shownIndex of -1
// means that nothing is shown, and the handlers that need a table test for it.
void qbMultipleStringTablePanel::Init()
{
    m_tableChoice = nullptr;
    m_grid = nullptr;
    m_tables = nullptr;
    m_filling = false;
    m_shownIndex = -1;
    m_modified = false;
    m_readOnly = false;
    m_initialTableName.clear();
}

bool qbMultipleStringTablePanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                        long style)
{
    // The style is added to those already set, so that validation reaches nested windows without
    // dropping what the caller asked for.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    return true;
}

// Tool tips are on unless a customization object exists and turns them off.
bool qbMultipleStringTablePanel::ShowToolTips()
{
    wxUICustomization* customization = wxMessageDialogEx::GetUICustomization();
    return !customization || customization->ShowToolTips();
}

// Maps the image names used by the buttons to stock art; no file is loaded, despite the
// extensions. A name outside the table gives wxNullBitmap, so a new button image needs its own
// entry here.
wxBitmap qbMultipleStringTablePanel::GetBitmapResource(const wxString& name)
{
    static const struct
    {
        const char* name;
        const char* art;
    } kImages[] = {{"add.png", wxART_PLUS},
                   {"delete.png", wxART_DELETE},
                   {"rename16x16.xpm", wxART_EDIT},
                   {"open16x16.xpm", wxART_FILE_OPEN},
                   {"save16x16.xpm", wxART_FILE_SAVE},
                   {"up.xpm", wxART_GO_UP},
                   {"down.xpm", wxART_GO_DOWN}};
    for (const auto& image : kImages) {
        if (name != image.name)
            continue;
        wxBitmap bitmap = wxArtProvider::GetBitmap(image.art, wxART_BUTTON, wxSize(16, 16));
        if (bitmap.IsOk())
            return bitmap;
        // A theme without the image still gets a button of the right size.
        wxBitmap blank(16, 16);
        return blank;
    }
    return wxNullBitmap;
}

void qbMultipleStringTablePanel::CreateControls()
{
    const auto help = MakeHelpTextSetter(wxMessageDialogEx::GetUICustomization());
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);

    column->Add(new wxStaticText(this, wxID_STATIC, _("String &tables:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    auto* tableRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(tableRow, 0, wxEXPAND | wxALL, 5);
    m_tableChoice = new wxChoice(this, ID_TABLES, wxDefaultPosition, FromDIP(wxSize(200, -1)));
    help(m_tableChoice, _("Choose a string table to edit."));
    tableRow->Add(m_tableChoice, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    tableRow->AddStretchSpacer(0);
    // wxTRANSLATE only marks the text for the message catalogue and leaves it in English. The
    // translation happens in the loop, through wxGetTranslation, and both halves are needed for a
    // new entry to appear translated.
    const struct
    {
        int id;
        const char* image;
        const char* text;
    } kTableButtons[] = {
        {ID_ADD_TABLE, "add.png", wxTRANSLATE("Add a new string table.")},
        {ID_DELETE_TABLE, "delete.png", wxTRANSLATE("Delete the string table.")},
        {ID_RENAME_TABLE, "rename16x16.xpm", wxTRANSLATE("Rename the string table.")},
        {ID_IMPORT_TABLE, "open16x16.xpm", wxTRANSLATE("Import string table from a file.")},
        {ID_EXPORT_TABLE, "save16x16.xpm", wxTRANSLATE("Save string table to a file.")},
    };
    for (const auto& each : kTableButtons) {
        auto* button = new wxBitmapButton(this, each.id, GetBitmapResource(each.image));
        help(button, wxGetTranslation(each.text));
        tableRow->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    }

    auto* gridRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(gridRow, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    m_grid = new wxPropertyEditorCtrl(this, ID_GRID, wxDefaultPosition, ConvertDialogToPixels(wxSize(133, 62)),
                                      wxTAB_TRAVERSAL | wxBORDER_NONE);
    gridRow->Add(m_grid, 1, wxEXPAND | wxRIGHT, 5);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    gridRow->Add(buttons, 0, wxEXPAND);
    const struct
    {
        int id;
        const char* label;
        const char* text;
    } kStringButtons[] = {
        {ID_ADD_STRING, wxTRANSLATE("&Add"), wxTRANSLATE("Add a string.")},
        {ID_DELETE_STRING, wxTRANSLATE("&Delete"), wxTRANSLATE("Delete the selected string.")},
        {ID_RENAME_STRING, wxTRANSLATE("&Rename"), wxTRANSLATE("Rename the selected string.")},
        {ID_CLEAR_ALL, wxTRANSLATE("Clea&r All"), wxTRANSLATE("Deletes all items.")},
    };
    for (const auto& each : kStringButtons) {
        auto* button = new wxButton(this, each.id, wxGetTranslation(each.label));
        help(button, wxGetTranslation(each.text));
        buttons->Add(button, 0, wxEXPAND | wxBOTTOM, 5);
    }

    // The grid's change event is bound here and not in the event table, so a new grid event has
    // two places to look at.
    Bind(wxEVT_COMMAND_PROPERTY_EDITOR_CHANGED, &qbMultipleStringTablePanel::OnPropertyGridChanged, this);
}

// Fills the choice and shows the table named by m_initialTableName. If that name is empty or
// unknown, the first table is shown, and with no tables the grid is left without data. While
// m_filling is set, OnTableSelected ignores selection events, so the filling can't start a second
// ShowTable.
bool qbMultipleStringTablePanel::TransferDataToWindow()
{
    m_filling = true;
    wxPanel::TransferDataToWindow();
    UpdateTableList();
    if (m_tables && m_tables->GetCount() > 0) {
        int index = 0;
        if (!m_initialTableName.empty()) {
            const int found = m_tables->FindTableIndex(m_initialTableName);
            if (found != wxNOT_FOUND)
                index = found;
        }
        // Setting the selection from code sends no event, so the grid has to be filled by an
        // explicit ShowTable. The other handlers pair the two calls for the same reason.
        m_tableChoice->SetSelection(index);
        ShowTable(index);
    } else {
        ShowTable(-1);
    }
    m_filling = false;
    return true;
}

// An edit still open in the grid has not reached the table yet; committing it here keeps the last
// typed value when the surrounding dialog is accepted.
bool qbMultipleStringTablePanel::TransferDataFromWindow()
{
    wxPanel::TransferDataFromWindow();
    CommitPendingEdit();
    return true;
}

void qbMultipleStringTablePanel::CommitPendingEdit()
{
    if (m_grid)
        m_grid->CommitPendingEdit();
}

// Gives an empty string when there are no tables, no choice control or no valid selection, so a
// caller has to treat an empty name as no table.
wxString qbMultipleStringTablePanel::GetSelectedTableName() const
{
    if (!m_tables || m_tables->GetCount() == 0 || !m_tableChoice)
        return wxEmptyString;
    const int selected = m_tableChoice->GetSelection();
    if (selected == wxNOT_FOUND || selected >= static_cast<int>(m_tables->GetCount()))
        return wxEmptyString;
    return m_tables->GetTable(static_cast<size_t>(selected))->GetTableName();
}

// Rebuilds the list in table order, which keeps row n and table n the same. Clearing drops the
// selection, so the caller selects a row again afterwards.
void qbMultipleStringTablePanel::UpdateTableList()
{
    wxWindowUpdateLocker noUpdates(m_tableChoice);
    m_tableChoice->Clear();
    if (!m_tables)
        return;
    for (size_t i = 0; i < m_tables->GetCount(); ++i)
        m_tableChoice->Append(m_tables->GetTable(i)->GetTableName());
}

// Switches the grid to the table at this index, or to nothing for -1. Callers also use it with the
// current index to rebuild the rows after strings were added, removed or sorted, and with -1 to
// let go of a table before the set changes.
void qbMultipleStringTablePanel::ShowTable(int index)
{
    // The open edit goes in first, while m_data still points to the table it belongs to. Committed
    // after the switch, it would be looked up in the new table and be lost, or change a string of
    // the same name there.
    CommitPendingEdit();
    m_data.GetProperties().Clear();
    // Either the project or the panel can make the grid read-only. Without a project the panel's
    // own flag decides.
    if (const tsProject* project = m_data.GetProject())
        m_grid->SetReadOnly(project->IsReadOnly() || m_readOnly);
    else
        m_grid->SetReadOnly(m_readOnly);
    // Any index outside the set ends here. The grid lets go of the data before the table pointer
    // is cleared, and m_shownIndex returns to -1 so that handlers see no table.
    if (index < 0 || !m_tables || index >= static_cast<int>(m_tables->GetCount())) {
        m_grid->SetData(nullptr);
        m_data.SetTable(nullptr);
        m_shownIndex = -1;
        return;
    }
    wxStringTable* table = m_tables->GetTable(static_cast<size_t>(index));
    for (size_t i = 0; i < table->GetCount(); ++i) {
        auto* property =
            new tlProperty(wxEmptyString, wxVariant(table->GetValue(i), table->GetName(i)), "multiline");
        // The row shows the name as the writer typed it, never a translation of it.
        property->SetLabel(table->GetName(i));
        property->SetCategory(wxEmptyString);
        property->SetKeep(true);
        m_data.GetProperties().SetProperty(property);
    }
    // The table is set before the grid gets the data, so an edit made from then on finds the table
    // it belongs to.
    m_data.SetTable(table);
    m_grid->SetData(&m_data);
    m_shownIndex = index;
}

// For changes to the set of tables or their names. Besides marking the project, it refreshes the
// configuration page when the project properties dialog is open. Edits to the strings go through
// StringsChanged, which leaves that page alone.
void qbMultipleStringTablePanel::TableChanged()
{
    MarkProjectModified(m_data.GetProject());
    m_modified = true;
    if (qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog())
        if (qbConfigurationPanel* configurations = dialog->GetConfigurationsPage())
            configurations->RefreshConfiguration();
}

void qbMultipleStringTablePanel::StringsChanged()
{
    MarkProjectModified(m_data.GetProject());
    m_modified = true;
}

// An empty result means that no table is shown or no row is selected. The delete and rename
// buttons are greyed on it, and their handlers find no such string in the table.
wxString qbMultipleStringTablePanel::SelectedStringName() const
{
    if (!m_grid || !m_data.GetTable())
        return wxEmptyString;
    const tlProperty* property = m_grid->GetSelectedProperty();
    return property ? property->GetName() : wxString();
}

void qbMultipleStringTablePanel::OnTableSelected(wxCommandEvent& event)
{
    if (m_filling)
        return;
    ShowTable(event.GetSelection());
}

void qbMultipleStringTablePanel::OnAddTable(wxCommandEvent&)
{
    if (!m_tables || m_readOnly)
        return;
    wxTextAndDescriptionData data;
    data.m_nameLabel = _("New table name:");
    // Entry 0 stands for an empty table. The comparison below relies on this place in the list, so
    // nothing may be put ahead of it.
    data.m_basedOnChoices.Add(_("(default)"));
    for (const wxString& name : m_tables->GetTableNames())
        data.m_basedOnChoices.Add(name);
    wxTextAndDescriptionDialog dialog(data, Owner(this), wxID_ANY, _("New String Table"), wxDefaultPosition,
                                      wxDefaultSize,
                                      wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTDD_NO_DESCRIPTION);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString name = dialog.GetData().m_name;
    if (name.empty())
        return;
    // Tables are looked up by name, so a name already in the set is refused before anything is
    // added.
    if (m_tables->FindTable(name)) {
        wxMessageBoxEx(_("Sorry, this name has already been used."), _("New Table"), wxOK | wxICON_WARNING,
                       Owner(this));
        return;
    }
    wxStringTable table(name);
    const wxString base = dialog.GetData().m_basedOn;
    if (!base.empty() && base != data.m_basedOnChoices[0]) {
        if (const wxStringTable* original = m_tables->FindTable(base)) {
            // The assignment copies the strings along with the original's name, so the new name
            // has to be set again afterwards. Otherwise two tables would share one name.
            table = *original;
            table.SetTableName(name);
        }
    }
    m_tables->AddTable(table);
    m_tableChoice->Append(name);
    // The new table is taken to be the last one, which matches the row just appended to the
    // choice.
    const int index = static_cast<int>(m_tables->GetCount()) - 1;
    m_tableChoice->SetSelection(index);
    ShowTable(index);
    TableChanged();
}

void qbMultipleStringTablePanel::OnDeleteTable(wxCommandEvent&)
{
    if (!m_tables || m_readOnly || m_shownIndex < 0)
        return;
    // The index is copied because ShowTable(-1) resets m_shownIndex before the removal uses it.
    const int index = m_shownIndex;
    const wxString name = m_tables->GetTable(static_cast<size_t>(index))->GetTableName();
    if (wxMessageBoxEx(wxString::Format(_("Are you sure you want to delete table \"%s\"?"), name),
                       _("Delete Table"), wxYES_NO | wxICON_QUESTION, Owner(this)) != wxYES)
        return;
    // The grid and m_data let go of the table before it is removed; otherwise they would keep
    // pointing to a table that is gone. The row and the table are then deleted at the same index,
    // so the two lists stay in step.
    ShowTable(-1);
    m_tableChoice->Delete(static_cast<unsigned int>(index));
    m_tables->RemoveTable(static_cast<size_t>(index));
    if (m_tables->GetCount() > 0) {
        m_tableChoice->SetSelection(0);
        ShowTable(0);
    }
    TableChanged();
}

void qbMultipleStringTablePanel::OnTableProperties(wxCommandEvent&)
{
    if (!m_tables || m_readOnly || m_shownIndex < 0)
        return;
    wxStringTable* table = m_tables->GetTable(static_cast<size_t>(m_shownIndex));
    wxTextAndDescriptionData data;
    data.m_nameLabel = _("Table name:");
    data.m_name = table->GetTableName();
    wxTextAndDescriptionDialog dialog(data, Owner(this), wxID_ANY, _("Table Properties"), wxDefaultPosition,
                                      wxDefaultSize,
                                      wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTDD_NO_DESCRIPTION);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString name = dialog.GetData().m_name;
    // An empty or unchanged name ends here, so pressing OK without an edit doesn't mark the
    // project modified.
    if (name.empty() || name == table->GetTableName())
        return;
    if (m_tables->FindTable(name)) {
        wxMessageBoxEx(_("Sorry, this name has already been used."), _("Table Properties"), wxOK | wxICON_WARNING,
                       Owner(this));
        return;
    }
    // The row is replaced at its old place and selected again, so the choice stays on the renamed
    // table. The strings are the same, so the grid needs no rebuild.
    m_tableChoice->SetString(static_cast<unsigned int>(m_shownIndex), name);
    m_tableChoice->SetSelection(m_shownIndex);
    table->SetTableName(name);
    TableChanged();
}

void qbMultipleStringTablePanel::OnImportTable(wxCommandEvent&)
{
    if (!m_tables || m_readOnly)
        return;
    qbStringTableImportExportDialog dialog(Owner(this), qbStringTableImportExportDialog::ID_IMPORT_DIALOG,
                                           _("Import String Table"));
    dialog.SetImportMode(true);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString path = ResolvedPath(dialog.GetFileName(), false, dialog.IsStringTableFormat());
    const wxString separator = SeparatorFromField(dialog.GetSeparator());
    // The file is read into a local table. If that fails, the set, the grid and the modified mark
    // are left as they were.
    wxStringTable table;
    const bool read = dialog.IsStringTableFormat() ? table.LoadFile(path)
                                                   : table.ImportText(path, separator, dialog.GetEncoding());
    if (!read) {
        wxMessageBoxEx(ImportFailureMessage(path), AppName(), wxOK | wxICON_INFORMATION, Owner(this));
        return;
    }
    // Commits the open edit and detaches the shown table before the set grows.
    ShowTable(-1);
    // The file names the table, whatever name a table file stored.
    const wxString base = wxFileName(path).GetName();
    wxString name = base;
    // For words.txt the name is "words"; if that is taken, "words (1)" is tried, then "words (2)",
    // until one is free. The number is always put on the base name, so suffixes don't pile up.
    for (int n = 1; m_tables->FindTable(name); ++n)
        name = wxString::Format("%s (%d)", base, n);
    table.SetTableName(name);
    m_tables->AddTable(table);
    UpdateTableList();
    const int index = static_cast<int>(m_tables->GetCount()) - 1;
    m_tableChoice->SetSelection(index);
    ShowTable(index);
    TableChanged();
}

void qbMultipleStringTablePanel::OnExportTable(wxCommandEvent&)
{
    if (!m_tables || m_shownIndex < 0)
        return;
    wxStringTable* table = m_tables->GetTable(static_cast<size_t>(m_shownIndex));
    // This dialog is made in two steps so that the encoding, the mode and the file name are set
    // before Create makes the window. The table's name is offered as the file name, and with no
    // folder it ends up in the documents folder.
    qbStringTableImportExportDialog dialog;
    dialog.SetEncoding(RememberedExportEncoding());
    dialog.SetImportMode(false);
    dialog.SetFileName(table->GetTableName());
    dialog.Create(Owner(this), wxID_ANY, _("Export String Table"));
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString path = ResolvedPath(dialog.GetFileName(), true, dialog.IsStringTableFormat());
    const wxString separator = SeparatorFromField(dialog.GetSeparator());
    // Remembered once the dialog is accepted, even if the writing then fails, so a second try
    // starts with the same encoding.
    RememberedExportEncoding() = dialog.GetEncoding();
    // Without this the file would lack the value still being typed in the grid.
    CommitPendingEdit();
    // An empty path is not written at all and is reported like a failed save.
    const bool written = !path.empty() &&
                         (dialog.IsStringTableFormat() ? table->SaveFile(path)
                                                       : table->ExportText(path, separator, dialog.GetEncoding()));
    if (!written)
        wxMessageBoxEx(_("Sorry, could not save this string table.") + "\n\n" + path, AppName(),
                       wxOK | wxICON_INFORMATION, Owner(this));
}

void qbMultipleStringTablePanel::OnAddString(wxCommandEvent&)
{
    wxStringTable* table = m_data.GetTable();
    if (!table || m_readOnly)
        return;
    const wxString name = wxGetTextFromUser(_("New string:"), _("New String"), wxEmptyString, Owner(this));
    if (name.empty())
        return;
    if (table->FindString(name) != wxNOT_FOUND) {
        wxMessageBoxEx(_("Sorry, this name has already been used."), _("New String"), wxOK | wxICON_INFORMATION,
                       Owner(this));
        return;
    }
    // The open edit is stored before the table is changed and sorted. Sorting moves strings to
    // other rows, so the grid is rebuilt and the new string is then selected by name, not by
    // position.
    CommitPendingEdit();
    table->SetString(name, wxEmptyString);
    table->Sort();
    ShowTable(m_shownIndex);
    // The new string is the one the writer goes on to fill in.
    m_grid->SelectProperty(name, false);
    StringsChanged();
}

void qbMultipleStringTablePanel::OnDeleteString(wxCommandEvent&)
{
    wxStringTable* table = m_data.GetTable();
    const wxString name = SelectedStringName();
    if (!table || m_readOnly || table->FindString(name) == wxNOT_FOUND)
        return;
    if (wxMessageBoxEx(wxString::Format(_("Are you sure you want to delete string \"%s\"?"), name),
                       _("Delete String"), wxYES_NO | wxICON_QUESTION, Owner(this)) != wxYES)
        return;
    // The edit is committed while the string still exists. The rows are rebuilt afterwards,
    // because the grid would otherwise go on showing the removed string.
    CommitPendingEdit();
    table->RemoveString(name);
    ShowTable(m_shownIndex);
    StringsChanged();
}

void qbMultipleStringTablePanel::OnRenameString(wxCommandEvent&)
{
    wxStringTable* table = m_data.GetTable();
    const wxString name = SelectedStringName();
    if (!table || m_readOnly)
        return;
    const int index = table->FindString(name);
    if (index == wxNOT_FOUND)
        return;
    // An open edit is stored under the old name, so it has to go in before the rename; afterwards
    // PropertyChanged would not find that name and would drop the value. The commit changes values
    // only, so the index found above still holds.
    CommitPendingEdit();
    const wxString newName = wxGetTextFromUser(_("New name:"), _("Rename String"), name, Owner(this));
    if (newName.empty() || newName == name)
        return;
    if (table->FindString(newName) != wxNOT_FOUND) {
        wxMessageBoxEx(_("Sorry, this name has already been used."), _("New String"), wxOK | wxICON_INFORMATION,
                       Owner(this));
        return;
    }
    table->SetName(static_cast<size_t>(index), newName);
    // The new name may belong elsewhere in the order: renaming "a" to "z" moves it behind "m". The
    // index is out of date after this, so the row is selected by its new name.
    table->Sort();
    ShowTable(m_shownIndex);
    m_grid->SelectProperty(newName, false);
    StringsChanged();
}

void qbMultipleStringTablePanel::OnClearAll(wxCommandEvent&)
{
    wxStringTable* table = m_data.GetTable();
    if (!table || m_readOnly)
        return;
    // The edit is stored before the question, so it is kept when the answer is No or Cancel.
    CommitPendingEdit();
    if (wxMessageBoxEx(_("Delete all items?"), AppName(), wxYES_NO | wxCANCEL | wxICON_QUESTION, Owner(this)) !=
        wxYES)
        return;
    // Only the strings go; the table itself stays in the set. Taking them from the end leaves the
    // remaining indexes unchanged.
    while (table->GetCount() > 0)
        table->RemoveAt(table->GetCount() - 1);
    ShowTable(m_shownIndex);
    StringsChanged();
}

// Records that something changed; the value itself travels through
// qbStringTableData::PropertyChanged. Skip lets the event go on to other handlers.
void qbMultipleStringTablePanel::OnPropertyGridChanged(wxPropertyEditorCtrlEvent& event)
{
    if (!m_readOnly) {
        MarkProjectModified(m_data.GetProject());
        m_modified = true;
    }
    event.Skip();
}

// Adding and importing need a set of tables but no table on display, so they also work when the
// set is empty.
void qbMultipleStringTablePanel::OnUpdateIfEditable(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly && m_tables);
}

// m_data has a table only while one is shown, so these buttons go grey once the last table is
// deleted.
void qbMultipleStringTablePanel::OnUpdateIfTableEditable(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly && m_data.GetTable());
}

void qbMultipleStringTablePanel::OnUpdateIfStringSelected(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly && m_data.GetTable() && !SelectedStringName().empty());
}

void qbMultipleStringTablePanel::OnUpdateIfTable(wxUpdateUIEvent& event)
{
    event.Enable(m_data.GetTable() != nullptr);
}
