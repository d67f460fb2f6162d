/*
 * Builds a two-tab page for a book's index: one tab holds the options, the other an entry list,
 * and a button generates the index at once. The controls are bound by validators to the index
 * record in the current dialog's project data, so a transfer moves values straight between the
 * two. Generation relies on that order: transfer the controls, store the entry being edited, then
 * rebuild from the dialog's data and refresh the list. The dialog is looked up at each use, and
 * the code copes with there being none.
 */
#include "tools/qbProjectPropertiesIndexPage.h"

#include "build/prepare/SpecialSections.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "tools/ebElementEditorDialog.h"
#include "tools/qbIndexEntriesPanel.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "ui/wxStringTable.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbProjectPropertiesIndexPage, wxPanel);

namespace {

// Can be null, so callers test the result before they reach for project data or the read-only
// state.
qbProjectPropertiesDialog* Dialog()
{
    return qbProjectPropertiesDialog::GetCurrentDialog();
}

// Refills the list from the current style sheet in sorted order. Without a sheet, a paragraph list
// ends up empty and a character list holds only "(none)".
void FillStyles(wxComboBox* combo, bool paragraphs)
{
    wxRichTextStyleSheet* sheet = qbProjectPropertiesDialog::GetCurrentStyleSheet();
    combo->Freeze();
    combo->Clear();
    wxArrayString names;
    if (sheet) {
        const int count = paragraphs ? sheet->GetParagraphStyleCount() : sheet->GetCharacterStyleCount();
        for (int i = 0; i < count; ++i)
            names.Add(paragraphs ? sheet->GetParagraphStyle(static_cast<size_t>(i))->GetName()
                                 : sheet->GetCharacterStyle(static_cast<size_t>(i))->GetName());
        names.Sort();
    }
    // Added ahead of the sorted names so that "(none)" stays at the top; putting it into the array
    // before the sort would mix it in with the styles.
    if (!paragraphs)
        combo->Append("(none)");
    combo->Append(names);
    combo->Thaw();
}

} // namespace

qbProjectPropertiesIndexPage::qbProjectPropertiesIndexPage(wxWindow* parent, wxWindowID id,
                                                           const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

// Both pointers stay null until CreateControls runs, so code that may be called earlier has to
// test them.
void qbProjectPropertiesIndexPage::Init()
{
    m_notebook = nullptr;
    m_entriesPanel = nullptr;
}

bool qbProjectPropertiesIndexPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                          const wxSize& size, long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    // The bound controls sit inside the notebook's tabs, not directly under this panel, so
    // validation and transfer must go down through the descendants. Each tab sets the same flag
    // for its own children.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

void qbProjectPropertiesIndexPage::FillParagraphStyles(wxComboBox* combo)
{
    FillStyles(combo, true);
}

void qbProjectPropertiesIndexPage::FillCharacterStyles(wxComboBox* combo)
{
    FillStyles(combo, false);
}

// Validators keep the addresses taken here, so the dialog's project data must outlive these
// controls. With no current dialog the controls are still built, but unbound: their contents are
// neither loaded nor stored.
void qbProjectPropertiesIndexPage::CreateControls()
{
    wxRichTextIndexInfo* settings = Dialog() ? &Dialog()->GetProjectData().m_indexInfo : nullptr;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_notebook = new wxNotebook(this, wxID_ANY);
    top->Add(m_notebook, 1, wxEXPAND);

    auto* options = new wxPanel(m_notebook, wxID_ANY);
    options->SetExtraStyle(options->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    m_notebook->AddPage(options, _("Options"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    options->SetSizer(sizer);
    qbAddPropertiesHeading(options, sizer, _("Index options"));

    const auto label = [options](wxSizer* grid, const wxString& text) {
        grid->Add(new wxStaticText(options, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL);
    };
    // Adds exactly two cells, caption then control, which keeps the two-column grids aligned and
    // puts the control in the growable column.
    const auto text = [&](wxSizer* grid, wxWindowID id, const wxString& caption, wxString* value,
                          const wxString& help) {
        label(grid, caption);
        auto* control =
            new wxTextCtrl(options, id, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(150, -1)));
        if (value)
            control->SetValidator(wxGenericValidator(value));
        ebSetControlHelp(control, help);
        grid->Add(control, 0, wxEXPAND);
    };
    // The kind picks the choices: 0 for paragraph styles, 1 for character styles, anything else
    // for the fixed group heading texts. The box is not read-only, so a name absent from the list
    // can still be typed, shown and kept.
    const auto combo = [&](wxSizer* grid, wxWindowID id, const wxString& caption, wxString* value,
                           const wxString& help, int kind) {
        label(grid, caption);
        auto* control = new wxComboBox(options, id, wxEmptyString, wxDefaultPosition,
                                       FromDIP(wxSize(150, -1)), 0, nullptr, wxCB_DROPDOWN);
        if (kind == 0)
            FillParagraphStyles(control);
        else if (kind == 1)
            FillCharacterStyles(control);
        else {
            control->Append("%LETTER%");
            control->Append("(none)");
        }
        if (value)
            control->SetValidator(wxGenericValidator(value));
        ebSetControlHelp(control, help);
        grid->Add(control, 0, wxEXPAND);
    };

    // The two grids side by side, so that the page fits a small screen.
    auto* grids = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(grids, 0, wxEXPAND);
    auto* first = new wxFlexGridSizer(2, 4, 5);
    first->AddGrowableCol(1);
    grids->Add(first, 1, wxEXPAND | wxALL, 5);
    text(first, ID_TITLE, _("Section &title:"), settings ? &settings->m_title : nullptr,
         _("The index section title."));
    combo(first, ID_TITLE_STYLE, _("T&itle style:"), settings ? &settings->m_titleStyle : nullptr,
          _("The style for the index section title."), 0);
    combo(first, ID_GROUP_STYLE, _("&Group style:"), settings ? &settings->m_groupStyle : nullptr,
          _("The style for index group headings."), 0);
    combo(first, ID_LINK_STYLE, _("&Link style:"), settings ? &settings->m_linkStyle : nullptr,
          _("The style for index links."), 1);
    text(first, ID_LINK_FORMAT, _("Link &format:"), settings ? &settings->m_linkFormat : nullptr,
         _("How entry links will appear in the index."));
    text(first, ID_LINK_SEPARATOR, _("Link separat&or:"), settings ? &settings->m_linkSeparator : nullptr,
         _("An optional separator between linked numbers."));
    text(first, ID_ENTRY_SEPARATOR, _("&Entry separator:"),
         settings ? &settings->m_entryLinkSeparator : nullptr,
         _("An optional separator between the entry text and the linked numbers."));

    auto* second = new wxFlexGridSizer(2, 4, 5);
    second->AddGrowableCol(1);
    grids->Add(second, 1, wxEXPAND | wxALL, 5);
    const wxString levelLabels[] = {_("Level &1 style:"), _("Level &2 style:"), _("Level &3 style:"),
                                    _("Level &4 style:")};
    const wxString levelHelp[] = {_("The style for level 1 entries."), _("The style for level 2 entries."),
                                  _("The style for level 3 entries."), _("The style for level 4 entries.")};
    // With two styles in the list, levels 0 and 1 are bound and levels 2 and 3 get null. The bound
    // pointers refer to elements of the array, so it must not be resized while the page exists.
    // The four level ids must be consecutive, as each is computed from the first.
    for (int level = 0; level < 4; ++level) {
        // A level the list lacks stays unbound: what is typed there is not kept.
        wxString* value = settings && static_cast<int>(settings->m_entryStyles.GetCount()) > level
                              ? &settings->m_entryStyles[static_cast<size_t>(level)]
                              : nullptr;
        combo(second, ID_LEVEL1_STYLE + level, levelLabels[level], value, levelHelp[level], 0);
    }
    combo(second, ID_GROUP_TEXT, _("Group &heading:"), settings ? &settings->m_groupText : nullptr,
          _("Use %LETTER% to show a letter between groups, or use (none) or leave empty for no text."), 2);

    const auto check = [&](wxWindowID id, const wxString& caption, bool* value, const wxString& help) {
        auto* box = new wxCheckBox(options, id, caption);
        if (value)
            box->SetValidator(wxGenericValidator(value));
        ebSetControlHelp(box, help);
        sizer->Add(box, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    };
    check(ID_LINKED_NUMBERS, _("Only use linked &numbers"),
          settings ? &settings->m_linkedNumbersOnly : nullptr,
          _("Check to use linked numbers for all entries."));
    check(ID_PERMUTATIONS, _("Show all per&mutations"), settings ? &settings->m_showAllPermutations : nullptr,
          _("Show 'Key 1, Key 2, Entry' plus 'Key 2, Key 1, Entry' and 'Entry'."));
    check(ID_AUTO_BUILD, _("&Automatically build index"), settings ? &settings->m_autoBuild : nullptr,
          _("Check to build the index when the book is compiled."));
    check(ID_IGNORE_ACCENTS, _("&Ignore accents"), settings ? &settings->m_ignoreAccents : nullptr,
          _("Check to ignore accents when sorting."));
    auto* generate = new wxButton(options, ID_GENERATE_INDEX, _("Generate Index &Now"));
    ebSetControlHelp(generate, _("Click to build the index now."));
    sizer->Add(generate, 0, wxALL, 10);

    auto* entries = new wxPanel(m_notebook, wxID_ANY);
    entries->SetExtraStyle(entries->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    m_notebook->AddPage(entries, _("Entries"));
    auto* entriesSizer = new wxBoxSizer(wxVERTICAL);
    entries->SetSizer(entriesSizer);
    qbAddPropertiesHeading(entries, entriesSizer, _("Index entries"));
    m_entriesPanel = new qbIndexEntriesPanel(entries, ID_ENTRIES_PANEL);
    // The heading just added already names the list.
    m_entriesPanel->GetEntriesLabel()->Hide();
    entriesSizer->Add(m_entriesPanel, 1, wxEXPAND);

    Bind(wxEVT_BUTTON, &qbProjectPropertiesIndexPage::OnGenerateIndex, this, ID_GENERATE_INDEX);
    // Binds a whole id range, so a new option is disabled in a read-only project only if its id
    // lies between these two.
    Bind(wxEVT_UPDATE_UI, &qbProjectPropertiesIndexPage::OnUpdateIfEditable, this, ID_TITLE,
         ID_GENERATE_INDEX);
}

// The base result is dropped, so this page never stops the dialog from being confirmed.
bool qbProjectPropertiesIndexPage::TransferDataFromWindow()
{
    wxPanel::TransferDataFromWindow();
    return true;
}

// Returns wxYES, wxNO or wxCANCEL; the caller treats only wxCANCEL as a reason to stop.
int qbProjectPropertiesIndexPage::AskRebuild()
{
    return tsProjectManager::Prompt(_("Rebuild index entries from the book (Yes)? Click No to keep the "
                                      "existing index entries.\n\nClicking Yes "
                                      "will overwrite any manual edits you made to the index."),
                                    _("Rebuild Index"), wxYES_NO | wxCANCEL | wxICON_QUESTION, nullptr);
}

void qbProjectPropertiesIndexPage::OnGenerateIndex(wxCommandEvent&)
{
    qbProjectPropertiesDialog* dialog = Dialog();
    if (!dialog || !dialog->GetProject())
        return;
    // Both calls must precede the rebuild, or it would work from stale options and miss the entry
    // being edited. They also come before the question, so cancelling still leaves these edits in
    // the dialog's data.
    TransferDataFromWindow();
    m_entriesPanel->StoreCurrentEntry();
    qbQuobeProjectData& data = dialog->GetProjectData();
    // An empty list is scanned from the book without asking. Otherwise Yes gives true and No gives
    // false, which keeps the existing entries.
    bool rescan = true;
    if (!data.m_indexEntries.GetEntries().IsEmpty()) {
        const int answer = AskRebuild();
        if (answer == wxCANCEL)
            return;
        rescan = answer == wxYES;
    }
    // Takes the panel off its current entry before the rebuild works on the same data; the list is
    // refilled at the end.
    m_entriesPanel->ShowEntry(-1);
    // Created after the question, so the busy cursor shows only during the work and goes away on
    // return.
    wxBusyCursor busy;
    qbProject& project = *dialog->GetProject();
    // This table lives on the stack and may be put in force on the project, so it must stay in
    // scope until the rebuild is over.
    wxStringTable table;
    const wxStringTable* inForce = nullptr;
    if (qbBuildConfiguration* configuration = qbProjectPropertiesDialog::GetCurrentConfiguration()) {
        inForce = &table;
        if (project.GetConfigurationStringTable(table, inForce, configuration, false, &data) && inForce)
            project.SetStringTableInForce(const_cast<wxStringTable*>(inForce));
    }
    RebuildIndexPage(project, wxGetTopLevelParent(this), true, rescan, nullptr, &data);
    // Runs whether or not a table was set, and leaves none in force. An early return added above
    // this line could leave the project pointing at the destroyed local table.
    project.SetStringTableInForce(nullptr);
    m_entriesPanel->UpdateList(-1);
}

void qbProjectPropertiesIndexPage::OnUpdateIfEditable(wxUpdateUIEvent& event)
{
    const qbProjectPropertiesDialog* dialog = Dialog();
    // Without a dialog the controls stay enabled; only a read-only dialog disables them.
    event.Enable(!(dialog && dialog->IsReadOnly()));
}
