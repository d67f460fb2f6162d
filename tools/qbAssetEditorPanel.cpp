/*
 * Builds and runs a panel that edits one attached list of HTML asset fragments through a list box,
 * a few fields and a code editor. Rows in the list box and entries in the fragment list share one
 * index, so the two must be changed together and in the same order. ShowFragment copies a fragment
 * into the controls and StoreFragment copies the controls back; CommitChanges joins them and has
 * to run before another fragment is shown, or pending edits are overwritten. m_current is the
 * index the controls stand for, m_dirty says they hold uncommitted edits, and m_updating keeps the
 * handlers quiet while code fills the controls.
 */
#include "tools/qbAssetEditorPanel.h"

#include "foundation/SafeSave.h"
#include "foundation/SystemColours.h"
#include "project/qbHtmlAssetFragments.h"
#include "tools/ebElementEditorDialog.h"
#include "tools/qbAssetEditorCodeEditorCtrl.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/ffile.h>
#include <wx/listbox.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

// Class information lets wxWidgets make the panel by name with the default constructor; Create
// must then be called, because until it runs the control pointers are null.
wxIMPLEMENT_DYNAMIC_CLASS(qbAssetEditorPanel, wxPanel);

namespace {

// The kinds the type choice offers, in its order.
const char* const kTypes[] = {"CSS", "JavaScript", "XHTML", "XML", "SVG"};

// An asset is a page or a style sheet: a file beyond this is no asset, and reading it whole would
// only hold memory.
constexpr wxFileOffset kMaxImportBytes = 16 * 1024 * 1024;

} // namespace

// Construction in one step. The result of Create is dropped, so a caller that must know of a
// failure uses the default constructor and calls Create itself.
qbAssetEditorPanel::qbAssetEditorPanel(bool documentMode, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                       const wxSize& size, long style)
{
    Create(documentMode, parent, id, pos, size, style);
}

bool qbAssetEditorPanel::Create(bool documentMode, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                const wxSize& size, long style)
{
    // The mode is stored before the controls are made, since CreateControls picks labels and the
    // visibility of the return button from it.
    m_documentMode = documentMode;
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    return true;
}

// One place through which the panel's controls get their help text, passed on to the helper shared
// with the dialogs.
void qbAssetEditorPanel::SetControlHelp(wxWindow* window, const wxString& help)
{
    ebSetControlHelp(window, help);
}

// Builds the control tree once and connects the handlers. Most controls are children of the
// scrolled area, not of the panel, yet the panel can handle their events because command events
// travel up through the parents.
void qbAssetEditorPanel::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    // The upper area scrolls sideways only, so that a narrow page keeps the editor below usable.
    auto* upper = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxTAB_TRAVERSAL);
    upper->SetScrollRate(10, 0);
    auto* upperSizer = new wxBoxSizer(wxVERTICAL);
    upper->SetSizer(upperSizer);

    auto* switchRow = new wxBoxSizer(wxHORIZONTAL);
    m_useAssets = new wxCheckBox(upper, ID_USE_ASSETS,
                                 m_documentMode ? _("Use assets for this document") : _("&Use project-wide assets"));
    SetControlHelp(m_useAssets, m_documentMode
                                    ? _("Section assets provide HTML, CSS and JavaScript templates and code fragments.")
                                    : _("Project assets provide HTML, CSS and JavaScript templates and can be "
                                        "overridden by individual document assets if need be."));
    switchRow->Add(m_useAssets, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    switchRow->AddStretchSpacer();
    m_returnButton = new wxButton(upper, ID_RETURN, _("Return to Normal View"));
    SetControlHelp(m_returnButton, _("Returns to the regular editor view."));
    switchRow->Add(m_returnButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    if (!m_documentMode)
        m_returnButton->Hide();
    upperSizer->Add(switchRow, 0, wxEXPAND);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The list box is created without a sorting style, so rows stay in the order they are
    // appended. The handlers rely on this when they use a row number as a fragment index.
    m_list = new wxListBox(upper, ID_ASSET_LIST, wxDefaultPosition, upper->ConvertDialogToPixels(wxSize(53, 49)), 0,
                           nullptr, wxLB_SINGLE);
    SetControlHelp(m_list, _("Templates and other assets."));
    row->Add(m_list, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const auto addButton = [&](wxSizer* sizer, int id, const wxString& label, const wxString& help) {
        auto* button = new wxButton(upper, id, label);
        SetControlHelp(button, help);
        sizer->Add(button, 0, wxEXPAND | wxALL, 2);
    };
    addButton(buttons, ID_ADD, _("Add"), _("Creates a new asset."));
    addButton(buttons, ID_DELETE, _("Delete"), _("Deletes the selected asset."));
    addButton(buttons, ID_RENAME, _("Rename"), _("Renames the selected asset."));
    auto* transfer = new wxBoxSizer(wxHORIZONTAL);
    addButton(transfer, ID_IMPORT, _("Import"), _("Imports to the selected asset from a file"));
    addButton(transfer, ID_EXPORT, _("Export"), _("Exports the selected asset to a file."));
    buttons->Add(transfer, 0, wxEXPAND);
    row->Add(buttons, 0, wxTOP | wxBOTTOM, 3);

    auto* grid = new wxFlexGridSizer(2, 4, 4);
    // Each call fills one grid row, label in the first column and field in the second, and returns
    // the field for its member. A width is in dialog units and is converted to pixels; -1 leaves
    // the field at its default width.
    const auto addField = [&](int id, const wxString& label, const wxString& help, int width) {
        grid->Add(new wxStaticText(upper, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* field = new wxTextCtrl(upper, id, wxEmptyString, wxDefaultPosition,
                                     wxSize(width > 0 ? upper->ConvertDialogToPixels(wxSize(width, -1)).x : -1, -1));
        SetControlHelp(field, help);
        grid->Add(field, 0, wxEXPAND);
        return field;
    };
    m_keyword = addField(ID_KEYWORD, _("Keyword:"), _("The name of the block that the asset will replace."), 107);
    m_tags = addField(ID_TAGS, _("Tags:"), _("Comma-separated tags specifying the documents this asset applies to."),
                      -1);
    m_configs = addField(ID_CONFIGS, _("Configs:"),
                         _("Comma-separated configuration names that this asset applies to."), -1);
    grid->Add(new wxStaticText(upper, wxID_STATIC, _("Type:")), 0, wxALIGN_CENTER_VERTICAL);
    m_type = new wxComboBox(upper, ID_TYPE, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                            wxCB_READONLY);
    // Exactly the entries of kTypes go in here; ShowType later treats every row past that count as
    // a temporary one.
    for (const char* type : kTypes)
        m_type->Append(type);
    SetControlHelp(m_type, _("The type of this asset."));
    grid->Add(m_type, 0, wxEXPAND);
    // The spacer takes the label cell of the last row, so that the check box lines up with the
    // fields in the second column.
    grid->AddSpacer(0);
    m_useThisAsset = new wxCheckBox(upper, ID_USE_THIS_ASSET, _("Use this asset"));
    SetControlHelp(m_useThisAsset, _("Check to use this asset."));
    grid->Add(m_useThisAsset, 0);
    // Columns count from zero, so it is the column with the fields that takes the extra width.
    grid->AddGrowableCol(1);
    row->Add(grid, 0, wxALL, 5);
    upperSizer->Add(row, 0, wxEXPAND);

    // The area keeps the height its controls need; only its width gives way.
    upper->SetMinSize(wxSize(-1, upperSizer->GetMinSize().y));
    upper->FitInside();
    top->Add(upper, 0, wxEXPAND);

    m_info = new wxStaticText(this, wxID_STATIC, _("These assets will be combined with project assets to generate HTML."));
    top->Add(m_info, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    m_editor = new qbAssetEditorCodeEditorCtrl(this, ID_EDITOR, wxDefaultPosition, wxSize(-1, 100),
                                               GetDefaultBorderStyle());
    top->Add(m_editor, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    Bind(wxEVT_LISTBOX, &qbAssetEditorPanel::OnSelect, this, ID_ASSET_LIST);
    Bind(wxEVT_CHECKBOX, &qbAssetEditorPanel::OnUseAssets, this, ID_USE_ASSETS);
    Bind(wxEVT_CHECKBOX, &qbAssetEditorPanel::OnUseThisAsset, this, ID_USE_THIS_ASSET);
    for (int id : {ID_KEYWORD, ID_TAGS, ID_CONFIGS})
        Bind(wxEVT_TEXT, &qbAssetEditorPanel::OnFieldChanged, this, id);
    Bind(wxEVT_COMBOBOX, &qbAssetEditorPanel::OnTypeChosen, this, ID_TYPE);
    Bind(wxEVT_BUTTON, &qbAssetEditorPanel::OnAddAsset, this, ID_ADD);
    Bind(wxEVT_BUTTON, &qbAssetEditorPanel::OnDeleteAsset, this, ID_DELETE);
    Bind(wxEVT_BUTTON, &qbAssetEditorPanel::OnRenameAsset, this, ID_RENAME);
    Bind(wxEVT_BUTTON, &qbAssetEditorPanel::OnImportAsset, this, ID_IMPORT);
    Bind(wxEVT_BUTTON, &qbAssetEditorPanel::OnExportAsset, this, ID_EXPORT);
    // The id range runs from ID_ASSET_LIST (27401) to ID_CONFIGS (27414) and so takes in every id
    // of the header's enum. A control given an id outside it would not be enabled or disabled by
    // OnUpdateUI.
    Bind(wxEVT_UPDATE_UI, &qbAssetEditorPanel::OnUpdateUI, this, ID_ASSET_LIST, ID_CONFIGS);

    // Puts the controls into the state for no asset. This has to come last, as ShowFragment uses
    // the list, the fields and the editor without checking that they exist.
    ShowFragment(-1, false);
}

// Asks the list box, not m_current. The null test lets this be called before Create has made the
// list.
bool qbAssetEditorPanel::HasSelection() const
{
    return m_list && m_list->GetSelection() != wxNOT_FOUND;
}

// Three conditions are combined: a list is attached, its assets are switched on, and the panel is
// not read-only. With assets switched off, Add gives false but ID_USE_ASSETS still gives true, as
// otherwise the user could not switch them on again.
bool qbAssetEditorPanel::IsControlEnabled(int id) const
{
    const bool attached = m_fragments != nullptr;
    const bool editable = attached && m_fragments->GetEnabled() && !m_readOnly;
    switch (id) {
    case ID_USE_ASSETS:
        return attached && !m_readOnly;
    case ID_RETURN:
        return true;
    // The list needs only an attached set of fragments, so that assets can still be looked through
    // when they cannot be changed.
    case ID_ASSET_LIST:
        return attached;
    case ID_ADD:
        return editable;
    case ID_DELETE:
    case ID_RENAME:
    case ID_IMPORT:
    case ID_EXPORT:
    case ID_KEYWORD:
    case ID_TAGS:
    case ID_CONFIGS:
    case ID_TYPE:
        return editable && HasSelection();
    case ID_USE_THIS_ASSET:
        return editable && m_current != -1;
    // The editor stays enabled even when editing is not allowed; ShowFragment makes it read-only
    // instead, which leaves the text open to scrolling and copying.
    case ID_EDITOR:
        return attached && m_current != -1;
    default:
        return true;
    }
}

void qbAssetEditorPanel::OnUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(IsControlEnabled(event.GetId()));
}

// Maps a stored type to the editor's language name. The comparison is case-sensitive, so "SVG"
// gives "XML" while "svg" falls through to "Default", as does an empty type.
wxString qbAssetEditorPanel::GetLanguageForType(const wxString& type)
{
    if (type == wxS("XHTML"))
        return wxS("HTML");
    if (type == wxS("XML") || type == wxS("SVG"))
        return wxS("XML");
    if (type == wxS("CSS"))
        return wxS("CSS");
    if (type == wxS("JS") || type == wxS("JavaScript"))
        return wxS("JavaScript");
    return wxS("Default");
}

// Goes by the last extension only, in lower case: "Page.HTML" gives "XHTML". SMIL and PLS are not
// among kTypes, so ShowType has to add a row for them.
wxString qbAssetEditorPanel::GetTypeForFile(const wxString& path)
{
    const wxString extension = wxFileName(path).GetExt().Lower();
    if (extension == wxS("htm") || extension == wxS("html") || extension == wxS("xhtml"))
        return wxS("XHTML");
    if (extension == wxS("css"))
        return wxS("CSS");
    if (extension == wxS("js") || extension == wxS("javascript"))
        return wxS("JavaScript");
    if (extension == wxS("svg"))
        return wxS("SVG");
    if (extension == wxS("xml"))
        return wxS("XML");
    if (extension == wxS("smil"))
        return wxS("SMIL");
    if (extension == wxS("pls"))
        return wxS("PLS");
    return wxString();
}

void qbAssetEditorPanel::ShowType(const wxString& type)
{
    // Drops the extra row left by an earlier call. With five kinds, a sixth row such as "SMIL" at
    // index 5 is removed before the next type is looked up, so at most one extra row exists at a
    // time.
    while (m_type->GetCount() > WXSIZEOF(kTypes))
        m_type->Delete(m_type->GetCount() - 1);
    // No type is an empty row while it is shown: a read-only combo box cleared of its selection
    // keeps showing, and giving back, the last type it showed.
    int index = m_type->FindString(type, true);
    // A type that is not offered gets its own row, so that StoreFragment reads back the same value
    // and does not change the asset's type merely because it was shown.
    if (index == wxNOT_FOUND)
        index = m_type->Append(type);
    m_type->SetSelection(index);
}

// Moves the controls to another fragment without storing what they held; callers that want to keep
// edits call CommitChanges first. The list selection and m_current are set together in both
// branches.
void qbAssetEditorPanel::ShowFragment(int index, bool focusEditor)
{
    // Loading the editor and setting the controls must not count as a user's edit, so the handlers
    // return early while this is set.
    m_updating = true;
    if (m_fragments && index >= 0 && index < static_cast<int>(m_fragments->GetCount())) {
        const qbHtmlAssetFragment& fragment = m_fragments->GetFragments()[index];
        // The editor is made writable for the load, and its final state is set only once the text
        // is in. The other branch follows the same order.
        m_editor->SetReadOnly(false);
        m_editor->SetLanguage(GetLanguageForType(fragment.m_type), true);
        // ChangeValue sets a text field without sending a text event, unlike SetValue.
        m_keyword->ChangeValue(fragment.m_keyword);
        m_tags->ChangeValue(fragment.m_tags);
        m_configs->ChangeValue(fragment.m_configs);
        ShowType(fragment.m_type);
        m_editor->LoadText(fragment.m_text);
        m_editor->UpdateScrollWidth();
        m_useThisAsset->SetValue(fragment.m_enabled);
        if (focusEditor)
            m_editor->SetFocus();
        // The read-only state depends on the panel and on the list's enabled flag, so a change to
        // either takes effect only when the fragment is shown again.
        m_editor->SetReadOnly(m_readOnly || !m_fragments->GetEnabled());
        m_list->SetSelection(index);
        m_current = index;
    } else {
        m_keyword->ChangeValue(wxString());
        m_tags->ChangeValue(wxString());
        m_configs->ChangeValue(wxString());
        ShowType(wxString());
        m_editor->SetReadOnly(false);
        m_editor->LoadText(wxString());
        if (m_list->GetSelection() != wxNOT_FOUND)
            m_list->SetSelection(wxNOT_FOUND);
        m_useThisAsset->SetValue(false);
        m_editor->SetReadOnly(true);
        m_current = -1;
    }
    m_updating = false;
}

// Copies every control into the fragment, whether or not it was changed. The controls must
// therefore still show the fragment at this index, or it would receive another one's text. An
// index out of range or a read-only panel leaves the list untouched.
void qbAssetEditorPanel::StoreFragment(int index)
{
    if (!m_fragments || index < 0 || index >= static_cast<int>(m_fragments->GetCount()) || m_readOnly)
        return;
    qbHtmlAssetFragment& fragment = m_fragments->GetFragments()[index];
    fragment.m_keyword = m_keyword->GetValue();
    fragment.m_tags = m_tags->GetValue();
    fragment.m_configs = m_configs->GetValue();
    fragment.m_type = m_type->GetValue();
    fragment.m_text = m_editor->GetAllText();
    fragment.m_enabled = m_useThisAsset->GetValue();
    m_dirty = false;
    m_fragments->Modified();
}

// Writes to m_current and not to the list box selection, because by the time a selection event
// arrives the list box already points at the new row. Without pending edits nothing is written and
// the list is not marked as modified.
void qbAssetEditorPanel::CommitChanges()
{
    if (m_current != -1 && m_dirty)
        StoreFragment(m_current);
}

// The owner's transfer is the last point at which pending edits reach the list when no other asset
// was chosen after them.
bool qbAssetEditorPanel::TransferDataFromWindow()
{
    CommitChanges();
    return wxPanel::TransferDataFromWindow();
}

// Rebuilds the list box from the fragments and shows the first one. Nothing is committed here, so
// edits that should be kept have to be stored with CommitChanges before the call.
void qbAssetEditorPanel::FillList(bool focusEditor)
{
    m_list->Clear();
    if (!m_fragments)
        return;
    for (const qbHtmlAssetFragment& fragment : m_fragments->GetFragments())
        m_list->Append(fragment.m_name);
    // The old index means nothing for the refilled list, which may be another one or have fewer
    // entries.
    m_current = -1;
    if (m_fragments->GetCount() == 0)
        return;
    m_updating = true;
    m_list->SetSelection(0);
    m_updating = false;
    ShowFragment(0, focusEditor);
}

// To be called after the owner has set the list and the read-only flag, since both are read while
// the first asset is shown.
void qbAssetEditorPanel::RefreshPanel(bool focusEditor)
{
    FillList(focusEditor);
    if (!m_fragments)
        return;
    m_updating = true;
    m_useAssets->SetValue(m_fragments->GetEnabled());
    m_updating = false;
    UpdateInfoText();
}

// Empties the controls but leaves the fragments attached and the list box rows in place.
void qbAssetEditorPanel::ClearDisplay()
{
    ShowFragment(-1, false);
}

// The text depends on the mode and on the list's enabled flag, so it is set again whenever either
// the list or that flag changes.
void qbAssetEditorPanel::UpdateInfoText()
{
    if (!m_fragments)
        return;
    wxString text;
    if (m_fragments->GetEnabled())
        text = m_documentMode ? _("These document assets will be combined with project assets to generate HTML.")
                              : _("Project and individual document assets will be used to generate HTML.");
    else
        text = m_documentMode ? _("Only project assets will be used to generate HTML for this section.")
                              : _("Only document assets (if enabled) will be used to generate HTML.");
    m_info->SetLabel(text);
}

void qbAssetEditorPanel::OnSelect(wxCommandEvent&)
{
    if (m_updating || !m_fragments)
        return;
    // The order matters: the controls still hold the asset being left, and ShowFragment would
    // overwrite them.
    CommitChanges();
    ShowFragment(m_list->GetSelection(), true);
}

void qbAssetEditorPanel::OnUseAssets(wxCommandEvent&)
{
    if (m_updating || m_readOnly || !m_fragments)
        return;
    // The flag is set before the asset is shown again, as ShowFragment reads it for the editor's
    // read-only state. Switching assets off does not stop the commit that follows, because
    // StoreFragment looks only at the panel's own read-only flag.
    m_fragments->SetEnabled(m_useAssets->GetValue());
    // Shown again, the asset takes the editor's new read-only state; edits not yet committed are
    // kept in the asset first.
    if (m_current != -1) {
        CommitChanges();
        ShowFragment(m_current, false);
    }
    m_fragments->Modified();
    UpdateInfoText();
}

void qbAssetEditorPanel::OnUseThisAsset(wxCommandEvent&)
{
    if (m_updating || m_readOnly || !m_fragments || m_current == -1)
        return;
    // The flag goes straight into the fragment, so m_dirty is not needed for it; a later
    // StoreFragment reads the same value from the check box.
    m_fragments->GetFragments()[m_current].m_enabled = m_useThisAsset->GetValue();
    m_fragments->Modified();
}

// Only notes that an edit is pending. The list is marked as modified at once, although the field's
// text reaches the fragment later, through CommitChanges.
void qbAssetEditorPanel::OnFieldChanged(wxCommandEvent&)
{
    if (m_updating || !m_fragments || m_readOnly)
        return;
    m_dirty = true;
    m_fragments->Modified();
}

void qbAssetEditorPanel::OnTypeChosen(wxCommandEvent&)
{
    if (m_updating || !m_fragments || m_readOnly)
        return;
    // The editor switches its language at once, while the type itself waits in the combo box for
    // the next commit.
    m_editor->SetLanguage(GetLanguageForType(m_type->GetValue()), true);
    m_dirty = true;
    m_fragments->Modified();
}

// Filters out the changes caused by loading text, during which m_updating is set, so that showing
// an asset does not make it dirty.
void qbAssetEditorPanel::NoteEditorChanged()
{
    if (m_updating || !m_fragments)
        return;
    m_fragments->Modified();
    m_dirty = true;
}

void qbAssetEditorPanel::OnAddAsset(wxCommandEvent&)
{
    if (!m_fragments || m_readOnly)
        return;
    // Cancelling the prompt and confirming it without a name both give an empty string, so both
    // end here.
    const wxString name = wxGetTextFromUser(_("Asset name:"), _("New Asset"), wxEmptyString, this);
    if (name.empty())
        return;
    if (m_fragments->FindByName(name) != -1) {
        wxMessageBoxEx(_("Sorry, this name has already been used."), _("New Asset"), wxOK | wxICON_WARNING, this);
        return;
    }
    // The edits belong to the asset shown until now and must be stored before the new one takes
    // over the controls.
    CommitChanges();
    qbHtmlAssetFragment fragment;
    fragment.m_name = name;
    m_fragments->GetFragments().push_back(fragment);
    m_list->Append(name);
    // The new fragment and the new row were both appended, so the last index is right for both:
    // with three assets before, it is 3.
    ShowFragment(static_cast<int>(m_fragments->GetCount()) - 1, true);
    m_fragments->Modified();
}

void qbAssetEditorPanel::OnDeleteAsset(wxCommandEvent&)
{
    const int selected = m_list->GetSelection();
    if (!m_fragments || m_readOnly || selected == wxNOT_FOUND || selected >= static_cast<int>(m_fragments->GetCount()))
        return;
    const wxString question = wxString::Format(_("Are you sure you want to delete asset \"%s\"?"),
                                               m_fragments->GetFragments()[selected].m_name);
    if (wxMessageBoxEx(question, _("Delete Asset"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    // Detaches the controls first, so that m_current does not name an index that is about to
    // vanish or pass to the next asset.
    ShowFragment(-1, false);
    // The deleted asset's pending edits go with it.
    m_dirty = false;
    m_list->Delete(selected);
    m_fragments->GetFragments().erase(m_fragments->GetFragments().begin() + selected);
    // Index 0 is out of range when the last remaining asset was deleted, and ShowFragment then
    // shows the empty state.
    ShowFragment(0, true);
    m_fragments->Modified();
}

void qbAssetEditorPanel::OnRenameAsset(wxCommandEvent&)
{
    const int selected = m_list->GetSelection();
    if (!m_fragments || m_readOnly || selected == wxNOT_FOUND || selected >= static_cast<int>(m_fragments->GetCount()))
        return;
    qbHtmlAssetFragment& fragment = m_fragments->GetFragments()[selected];
    const wxString name = wxGetTextFromUser(_("Asset name:"), _("Rename Asset"), fragment.m_name, this);
    // An unchanged name has to be caught before the search below, which would find the asset
    // itself and report the name as taken.
    if (name.empty() || name == fragment.m_name)
        return;
    if (m_fragments->FindByName(name) != -1) {
        wxMessageBoxEx(_("Sorry, this name has already been used."), _("Rename Asset"), wxOK | wxICON_WARNING, this);
        return;
    }
    fragment.m_name = name;
    m_list->SetString(selected, name);
    m_fragments->Modified();
}

void qbAssetEditorPanel::OnImportAsset(wxCommandEvent&)
{
    if (!m_fragments || m_readOnly || !HasSelection())
        return;
    // The question covers the editor's text only; edits in the keyword, tags and configs fields
    // survive an import and do not trigger it.
    if (m_editor->IsModified() &&
        wxMessageBoxEx(_("Discard edits?"), _("File Import"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    wxFileDialog dialog(this, _("File Import"), wxEmptyString, wxEmptyString, GetFileWildcard(),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    ImportFromFile(dialog.GetPath());
}

// Replaces the text and type in the controls, not yet in the fragment; the next commit stores
// them. The file is read and checked completely before any control is touched, so a refusal leaves
// the display as it was.
bool qbAssetEditorPanel::ImportFromFile(const wxString& path)
{
    if (!m_fragments || m_readOnly || m_current == -1)
        return false;
    wxString text;
    bool read = false;
    {
        // Keeps wxWidgets from logging its own file errors; it ends with the block, before the
        // panel's single message is shown.
        wxLogNull quiet;
        wxFFile file(path, "rb");
        const wxFileOffset length = file.IsOpened() ? file.Length() : -1;
        // A file that did not open has length -1 and fails here. The limit itself is allowed:
        // 16777216 bytes pass, one more is refused.
        if (length >= 0 && length <= kMaxImportBytes) {
            std::string bytes(static_cast<size_t>(length), '\0');
            // A short read or a zero byte means the file is refused. UTF-16 text is usually caught
            // by this too, since its ASCII characters contain zero bytes.
            if (file.Read(bytes.data(), bytes.size()) == bytes.size() && bytes.find('\0') == std::string::npos) {
                // FromUTF8 gives an empty string for bytes that are not valid UTF-8. An empty file
                // gives one as well, which is why the fallback also tests the bytes; an empty file
                // is imported as empty text.
                text = wxString::FromUTF8(bytes.data(), bytes.size());
                // A file in another encoding is taken as Latin-1 rather than lost.
                if (text.empty() && !bytes.empty())
                    text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
                read = true;
            }
        }
    }
    if (!read) {
        wxMessageBoxEx(wxString::Format(_("Sorry, %s cannot be imported: it is not a text file of at most 16 MB."),
                                        path),
                       _("File Import"), wxOK | wxICON_WARNING, this);
        return false;
    }
    text.Replace("\r\n", "\n");
    const wxString type = GetTypeForFile(path);
    m_updating = true;
    // GetLanguageForType does not know SMIL and PLS, so both are passed as XML here to get XML
    // highlighting, while ShowType still receives the real type.
    m_editor->SetLanguage(GetLanguageForType(type == wxS("SMIL") || type == wxS("PLS") ? wxS("XML") : type), true);
    ShowType(type);
    m_editor->LoadText(text);
    m_editor->UpdateScrollWidth();
    // Set by hand, because the handlers that would note the change are silenced by m_updating
    // during the load.
    m_dirty = true;
    m_updating = false;
    m_fragments->Modified();
    return true;
}

void qbAssetEditorPanel::OnExportAsset(wxCommandEvent&)
{
    if (!m_fragments || m_readOnly || !HasSelection())
        return;
    wxFileDialog dialog(this, _("Choose a file"), wxEmptyString, wxEmptyString, GetFileWildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    ExportToFile(dialog.GetPath());
}

// Writes the editor's present text, including edits not yet committed to the fragment.
bool qbAssetEditorPanel::ExportToFile(const wxString& path)
{
    if (SaveTextFileWithRetry(path, m_editor->GetAllText(), this, "utf-8"))
        return true;
    wxMessageBoxEx(_("Sorry, could not write to this file.") + " " + _("Please try copying and pasting instead."),
                   _("File Export"), wxOK, this);
    return false;
}

// Builds the filter for both file dialogs. Each entry is a description and its patterns parted by
// a bar, and the entries are joined by another bar, so the seven entries give fourteen parts.
wxString qbAssetEditorPanel::GetFileWildcard() const
{
    const char* const entries[] = {
        wxTRANSLATE("HTML Files (*.htm;*.html;*.xhtml)|*.htm;*.html;*.xhtml"),
        wxTRANSLATE("CSS Files (*.css)|*.css"),
        wxTRANSLATE("JavaScript Files (*.js;*.javascript)|*.js;*.javascript"),
        wxTRANSLATE("SVG Files (*.svg)|*.svg"),
        wxTRANSLATE("SMIL Files (*.smil)|*.smil"),
        wxTRANSLATE("Lexicon Files (*.pls)|*.pls"),
        wxTRANSLATE("All Files (*.*)|*.*"),
    };
    wxString wildcard;
    for (const char* entry : entries) {
        if (!wildcard.empty())
            wildcard += "|";
        // wxTRANSLATE only marks the literals for the message catalogue; the translation is looked
        // up here, at run time, in the language then in use.
        wildcard += wxGetTranslation(entry);
    }
    return wildcard;
}
