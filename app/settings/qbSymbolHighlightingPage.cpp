/*
 * Lists the symbol highlight definitions of a manager and lets the user add, edit, delete and
 * reset them. The button handlers run the dialogs and questions, then pass the outcome to
 * AddDefinition, EditSelected or DeleteSelected, which change the manager, mark it modified,
 * rebuild its indexes and refill the list. Rows of the list and definitions of the manager share
 * the same index, so the list has to be refilled after each such change. StoreIfChanged later
 * writes the definitions to disk if the modified mark is set.
 */
#include "app/settings/qbSymbolHighlightingPage.h"

#include "app/qbQuobeApp.h"
#include "app/settings/qbSettings.h"
#include "richtextutils/wxRichTextSymbolHighlightListBox.h"
#include "richtextutils/wxRichTextSymbolHighlightManager.h"
#include "richtextutils/wxRichTextSymbolHighlightPropertiesDialog.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

const int Border = 5;
const long PropertiesStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL;

} // namespace

// The manager can still be null when there is no current one either, so the methods that use it
// test for that first.
qbSymbolHighlightingPage::qbSymbolHighlightingPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config,
                                                   wxRichTextSymbolHighlightManager* manager)
    : qbSettingsPageBase(parent, settings, config),
      m_manager(manager ? manager : wxRichTextSymbolHighlightManager::GetCurrent())
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    AddHeading(top, _("Highlighting"));
    auto* explanation = new wxStaticText(
        this, wxID_ANY,
        _("Controls the behaviour of the Text Highlighting mode, making special symbols easier to see."));
    // The width is given in dialog units, so the line breaks follow the size of the dialog's font.
    explanation->Wrap(ConvertDialogToPixels(wxSize(267, -1)).x);
    top->Add(explanation, 0, wxALL, Border);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 1, wxEXPAND | wxALL, Border);
    m_list = new wxRichTextSymbolHighlightListBox(this, wxID_ANY, wxDefaultPosition,
                                                  ConvertDialogToPixels(wxSize(67, 62)), wxBORDER_THEME);
    SetHelp(m_list, _("The current highlight items. Enable or disable them with the checkbox."));
    // The list needs its manager before UpdateList, which fills the rows from it.
    m_list->SetManager(m_manager);
    m_list->UpdateList();
    // A double click reaches OnEdit without passing the Edit button's enabled state, so OnEdit
    // checks the selection itself.
    m_list->Bind(wxEVT_LISTBOX_DCLICK, &qbSymbolHighlightingPage::OnEdit, this);
    row->Add(m_list, 1, wxEXPAND | wxRIGHT, Border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    row->Add(buttons, 0, wxEXPAND);
    const struct
    {
        const char* label;
        const char* help;
        void (qbSymbolHighlightingPage::*handler)(wxCommandEvent&);
        int needs; // 0 nothing, 1 a selection, 2 a selection that is not locked
    } items[] = {
        {wxTRANSLATE("&Add"), wxTRANSLATE("Adds a new highlight item."), &qbSymbolHighlightingPage::OnAdd, 0},
        {wxTRANSLATE("&Delete"), wxTRANSLATE("Deletes the selected highlight item."),
         &qbSymbolHighlightingPage::OnDelete, 2},
        {wxTRANSLATE("&Edit"), wxTRANSLATE("Edits the selected highlight item."), &qbSymbolHighlightingPage::OnEdit,
         1},
        {wxTRANSLATE("&Reset"), wxTRANSLATE("Resets the highlights to the original settings."),
         &qbSymbolHighlightingPage::OnReset, 0},
    };
    // wxTRANSLATE only marks the table's strings for the message catalogue; the translation itself
    // is looked up here, when each button is made.
    for (const auto& item : items) {
        if (item.handler == &qbSymbolHighlightingPage::OnReset)
            buttons->AddSpacer(Border * 2);
        auto* button = new wxButton(this, wxID_ANY, wxGetTranslation(item.label));
        SetHelp(button, wxGetTranslation(item.help));
        button->Bind(wxEVT_BUTTON, item.handler, this);
        // Copied by value for the lambda, which runs long after the table, a local of this
        // constructor, is gone.
        const int needs = item.needs;
        // With a locked row selected, Edit (1) looks the row up without the lock test and is
        // enabled, while Delete (2) gets -1 and is disabled. Add and Reset (0) skip the lookup and
        // stay enabled with no selection.
        button->Bind(wxEVT_UPDATE_UI, [this, needs](wxUpdateUIEvent& event) {
            event.Enable(needs == 0 || GetSelectedDefinition(needs == 2) != -1);
        });
        buttons->Add(button, 0, wxEXPAND | wxBOTTOM, Border);
    }

    auto* styleRow = new wxBoxSizer(wxHORIZONTAL);
    styleRow->Add(new wxStaticText(this, wxID_ANY, _("&Object display style:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                  Border);
    const wxString styles[] = {_("Icon"), _("Name and value"), _("Name"), _("Value")};
    auto* style = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, WXSIZEOF(styles), styles);
    SetHelp(style, _("Choose how objects such as bookmarks and footnotes will be displayed."));
    m_bindings.Selection(style, m_settings.m_fieldDisplayMode, 2);
    styleRow->Add(style, 0, wxALIGN_CENTER_VERTICAL | wxALL, Border);
    top->Add(styleRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, Border);
    GetSizer()->SetSizeHints(this);
}

// The range test comes before the definition is fetched for its lock. With three definitions, rows
// 0 to 2 pass and row 3 gives -1.
int qbSymbolHighlightingPage::GetSelectedDefinition(bool modifiable) const
{
    const int selection = m_list->GetSelection();
    if (!m_manager || selection == wxNOT_FOUND || static_cast<size_t>(selection) >= m_manager->GetCount())
        return -1;
    if (modifiable && m_manager->GetDefinition(static_cast<size_t>(selection))->GetLocked())
        return -1;
    return selection;
}

// Clamps the wanted row to the refilled list: asking for row 5 of three rows selects row 2, and an
// empty list gets no selection.
void qbSymbolHighlightingPage::Refill(int select)
{
    m_list->UpdateList();
    const int count = static_cast<int>(m_list->GetItemCount());
    if (select >= count)
        select = count - 1;
    m_list->SetSelection(count > 0 ? select : wxNOT_FOUND);
}

bool qbSymbolHighlightingPage::AddDefinition(const wxRichTextSymbolHighlightDefinition& definition,
                                             wxString& problem)
{
    problem.clear();
    if (!m_manager)
        return false;
    // Names have to be unique among the definitions, so a taken one is refused before anything is
    // changed.
    if (m_manager->FindIndexByName(definition.GetName()) != wxNOT_FOUND) {
        problem = _("Sorry, that name is taken. Please choose another.");
        return false;
    }
    m_manager->AddDefinition(definition);
    m_manager->SetModified();
    m_manager->RebuildIndexes();
    // Selects the last row, counted after the addition.
    Refill(static_cast<int>(m_manager->GetCount()) - 1);
    return true;
}

// Returns false without marking the manager modified when the dialog gave back an identical
// definition, so pressing OK on an unchanged one causes no later save.
bool qbSymbolHighlightingPage::EditSelected(const wxRichTextSymbolHighlightDefinition& edited)
{
    const int index = GetSelectedDefinition(false);
    if (index == -1)
        return false;
    wxRichTextSymbolHighlightDefinition* definition = m_manager->GetDefinition(static_cast<size_t>(index));
    if (*definition == edited)
        return false;
    // Copies into the manager's own object, so the definition keeps its place and the same row can
    // be selected again after the refill.
    definition->Copy(edited);
    m_manager->RebuildIndexes();
    m_manager->SetModified();
    Refill(index);
    return true;
}

// Looks the selection up afresh and refuses a locked definition itself, so it does not depend on
// the Delete button's state. Afterwards the first row is selected, or none when the list has
// become empty.
void qbSymbolHighlightingPage::DeleteSelected()
{
    const int index = GetSelectedDefinition(true);
    if (index == -1)
        return;
    m_manager->DeleteDefinitionAt(static_cast<size_t>(index));
    m_manager->SetModified();
    m_manager->RebuildIndexes();
    Refill(0);
}

void qbSymbolHighlightingPage::StoreIfChanged(wxRichTextSymbolHighlightManager& manager, const wxString& path)
{
    if (!manager.IsModified() || path.empty())
        return;
    // A path that is a bare file name has an empty folder part, and there is nothing to create.
    // Otherwise missing parent folders are made as well; if that fails, the save below fails and
    // the warning reports it.
    const wxString folder = wxFileName(path).GetPath();
    if (!folder.empty() && !wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The modified mark is cleared only after a successful save, so after a failure the next call
    // tries again.
    if (manager.SaveFile(path))
        manager.SetModified(false);
    else
        wxLogWarning(_("Sorry, the highlighting definitions could not be saved to %s."), path);
}

void qbSymbolHighlightingPage::OnAdd(wxCommandEvent&)
{
    wxRichTextSymbolHighlightPropertiesDialog dialog(wxRichTextSymbolHighlightDefinition(), wxGetTopLevelParent(this),
                                                     wxID_ANY, _("Symbol Highlight Properties"), wxDefaultPosition,
                                                     wxSize(267, 185), PropertiesStyle);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxString problem;
    // A refusal without a reason, as when there is no manager, shows no message; a taken name
    // does.
    if (!AddDefinition(dialog.GetDefinition(), problem) && !problem.empty())
        wxMessageBoxEx(problem, wxTheApp->GetAppDisplayName(), wxOK | wxICON_INFORMATION, wxGetTopLevelParent(this));
}

void qbSymbolHighlightingPage::OnEdit(wxCommandEvent&)
{
    const int index = GetSelectedDefinition(false);
    if (index == -1)
        return;
    wxRichTextSymbolHighlightPropertiesDialog dialog(*m_manager->GetDefinition(static_cast<size_t>(index)),
                                                     wxGetTopLevelParent(this), wxID_ANY,
                                                     _("Symbol Highlight Properties"), wxDefaultPosition,
                                                     wxSize(267, 185), PropertiesStyle);
    // The dialog starts from the current definition and hands back its own, so Cancel leaves the
    // manager untouched.
    if (dialog.ShowModal() == wxID_OK)
        EditSelected(dialog.GetDefinition());
}

void qbSymbolHighlightingPage::OnDelete(wxCommandEvent&)
{
    // Tested before the question, so the user is not asked about a definition that may not be
    // deleted.
    const int index = GetSelectedDefinition(true);
    if (index == -1)
        return;
    const wxString name = m_manager->GetDefinition(static_cast<size_t>(index))->GetName();
    if (wxMessageBoxEx(wxString::Format(_("Delete %s?"), name), wxTheApp->GetAppDisplayName(),
                       wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this)) == wxYES)
        DeleteSelected();
}

void qbSymbolHighlightingPage::OnReset(wxCommandEvent&)
{
    if (wxMessageBoxEx(_("Really reset? Custom highlights will be deleted."), wxTheApp->GetAppDisplayName(),
                       wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this)) != wxYES)
        return;
    qbQuobeApp* app = qbGetQuobeApp();
    // The reset acts on the application's definitions, so it is done only when this page shows
    // those. The comparison also fails for a null manager, which protects the count below.
    if (!app || &app->GetSymbolHighlights() != m_manager)
        return;
    app->ResetSymbolHighlights();
    Refill(static_cast<int>(m_manager->GetCount()) - 1);
}
