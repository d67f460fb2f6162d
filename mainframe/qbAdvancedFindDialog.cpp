#include "mainframe/qbAdvancedFindDialog.h"

#include "documents/PresetApplication.h"
#include "documents/RichTextReplacement.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbRichTextScrapView.h"
#include "framework/tsMultipleDocumentSelectionDialog.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "mainframe/FindPresetCommands.h"
#include "mainframe/qbFurtherFindOptionsDialog.h"
#include "mainframe/qbMainFrame.h"
#include "project/ProjectAppServices.h"
#include "project/qbAdvancedFindPresetCollectionSource.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextAdvancedFindPresetDialog.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLists.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/progdlg.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

enum
{
    ID_FIND_NEXT = wxID_HIGHEST + 1,
    ID_REPLACE,
    ID_REPLACE_ALL,
    ID_FIND_ALL,
    ID_RESULTS,
    ID_ADD_FIND_CRITERIA,
    ID_CLEAR_FIND_CRITERIA,
    ID_ADD_REPLACE_CRITERIA,
    ID_CLEAR_REPLACE_CRITERIA,
    ID_FURTHER_OPTIONS,
    ID_CHOOSE_DOCUMENTS,
    ID_SHOW_PRESETS,
    ID_SAVE_TO_PRESET,
    ID_PRESET_LIST = 10015,
    ID_LIBRARY_CHOICE = 10017,
    ID_EDIT_PRESET = 11054
};

qbAdvancedFindDialog* g_dialog = nullptr;
qbFindResultsListener g_resultsListener;

// A search that takes longer than this shows its progress with a way to stop it.
const long kProgressAfterMs = 200;

int BoxIndexOf(wxRichTextCtrl* ctrl)
{
    for (int b = 0;; ++b) {
        wxRichTextParagraphLayoutBox* box = TextBoxAt(&ctrl->GetBuffer(), b);
        if (!box)
            return 0;
        if (box == ctrl->GetFocusObject())
            return b;
    }
}

wxRichTextCtrl* EditorOf(tsDocument* document)
{
    auto* view = document ? wxDynamicCast(document->GetView(), qbRichTextScrapView) : nullptr;
    return view ? view->GetEditorCtrl() : nullptr;
}

bool SelectInEditor(wxRichTextCtrl* ctrl, const qbFindMatch& match, bool mayFocus = true)
{
    wxRichTextParagraphLayoutBox* box = ctrl ? TextBoxAt(&ctrl->GetBuffer(), match.box) : nullptr;
    if (!box)
        return false;
    ctrl->SetFocusObject(box, false);
    ctrl->SetSelection(match.start, match.start + match.length);
    ctrl->ShowPosition(match.start);
    ctrl->Refresh();
    if (mayFocus && qbProjectAppServices::Get().GetAdvancedSettingBool(wxS("Focus the editor after find"), false)) {
        if (wxWindow* top = wxGetTopLevelParent(ctrl))
            top->Raise();
        ctrl->SetFocus();
    }
    return true;
}

} // namespace

wxIMPLEMENT_CLASS(qbAdvancedFindDialog, wxDialog);

qbAdvancedFindDialog::qbAdvancedFindDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Find and Replace"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    g_dialog = this;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(4, 4, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, _("Fi&nd what:")), 0, wxALIGN_CENTER_VERTICAL);
    m_findText = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(320, -1));
    grid->Add(m_findText, 1, wxEXPAND);
    grid->Add(new wxButton(this, ID_ADD_FIND_CRITERIA, _("A&dd"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
    grid->Add(new wxButton(this, ID_CLEAR_FIND_CRITERIA, _("Cl&ear"), wxDefaultPosition, wxDefaultSize,
                           wxBU_EXACTFIT));
    grid->AddSpacer(0);
    m_findDescription = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    grid->Add(m_findDescription, 1, wxEXPAND);
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY, _("Re&place with:")), 0, wxALIGN_CENTER_VERTICAL);
    m_replaceText = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(320, -1));
    grid->Add(m_replaceText, 1, wxEXPAND);
    // Alt+A and Alt+L already belong to Replace All and Find All, so these go without a mnemonic.
    grid->Add(new wxButton(this, ID_ADD_REPLACE_CRITERIA, _("Add"), wxDefaultPosition, wxDefaultSize,
                           wxBU_EXACTFIT));
    grid->Add(new wxButton(this, ID_CLEAR_REPLACE_CRITERIA, _("Clear"), wxDefaultPosition, wxDefaultSize,
                           wxBU_EXACTFIT));
    grid->AddSpacer(0);
    m_replaceDescription =
        new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    grid->Add(m_replaceDescription, 1, wxEXPAND);
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    top->Add(grid, 0, wxEXPAND | wxALL, 10);

    auto* options = new wxBoxSizer(wxHORIZONTAL);
    m_matchCase = new wxCheckBox(this, wxID_ANY, _("Match &case"));
    m_wholeWord = new wxCheckBox(this, wxID_ANY, _("&Whole words"));
    m_regEx = new wxCheckBox(this, wxID_ANY, _("Regular e&xpression"));
    options->Add(m_matchCase, 0, wxRIGHT, 12);
    options->Add(m_wholeWord, 0, wxRIGHT, 12);
    options->Add(m_regEx, 0);
    options->AddStretchSpacer();
    options->Add(new wxButton(this, ID_FURTHER_OPTIONS, _("Further &Options..."), wxDefaultPosition, wxDefaultSize,
                              wxBU_EXACTFIT),
                 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 12);
    top->Add(options, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* scopeRow = new wxBoxSizer(wxHORIZONTAL);
    const wxString scopes[] = {_("Selection"), _("Section"), _("Whole pro&ject"), _("C&hosen documents")};
    m_scope = new wxRadioBox(this, wxID_ANY, _("Search in"), wxDefaultPosition, wxDefaultSize, 4, scopes, 4,
                             wxRA_SPECIFY_COLS);
    m_scope->SetSelection(ScopeSection);
    scopeRow->Add(m_scope, 1, wxEXPAND);
    scopeRow->Add(new wxButton(this, ID_CHOOSE_DOCUMENTS, _("Choo&se..."), wxDefaultPosition, wxDefaultSize,
                               wxBU_EXACTFIT),
                  0, wxLEFT | wxALIGN_CENTER_VERTICAL, 6);
    top->Add(scopeRow, 0, wxEXPAND | wxALL, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* findNext = new wxButton(this, ID_FIND_NEXT, _("&Find Next"));
    buttons->Add(findNext, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, ID_REPLACE, _("&Replace")), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, ID_REPLACE_ALL, _("Replace &All")), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, ID_FIND_ALL, _("Find A&ll")), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CLOSE, _("Close")), 0);
    top->Add(buttons, 0, wxLEFT | wxRIGHT, 10);

    auto* presetButtons = new wxBoxSizer(wxHORIZONTAL);
    m_presetsButton = new wxButton(this, ID_SHOW_PRESETS, _("Show Prese&ts"));
    presetButtons->Add(m_presetsButton, 0, wxRIGHT, 6);
    presetButtons->Add(new wxButton(this, ID_SAVE_TO_PRESET, _("Sa&ve to Preset")), 0);
    top->Add(presetButtons, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    m_source = std::make_unique<qbAdvancedFindPresetCollectionSource>();
    auto* pane = new wxBoxSizer(wxVERTICAL);
    m_presetsPane = new wxPanel(this);
    m_libraryChoice = new wxRichTextAdvancedFindPresetLibraryChoice(m_presetsPane, ID_LIBRARY_CHOICE);
    m_presetList = new wxRichTextAdvancedFindPresetListBox(m_presetsPane, ID_PRESET_LIST, wxDefaultPosition,
                                                           wxSize(ConvertDialogToPixels(wxSize(120, 0)).x, 110),
                                                           wxBORDER_SUNKEN);
    m_presetList->SetSource(m_source.get());
    m_libraryChoice->SetPresetList(m_presetList);
    pane->Add(m_libraryChoice, 0, wxEXPAND | wxBOTTOM, 4);
    pane->Add(m_presetList, 1, wxEXPAND);
    m_presetsPane->SetSizer(pane);
    m_presetsPane->Hide();
    top->Add(m_presetsPane, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);

    m_status = new wxStaticText(this, wxID_ANY, wxEmptyString);
    top->Add(m_status, 0, wxEXPAND | wxALL, 10);
    m_results = new wxListBox(this, ID_RESULTS, wxDefaultPosition, wxSize(-1, 140));
    top->Add(m_results, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

    SetSizerAndFit(top);
    findNext->SetDefault();
    SetEscapeId(wxID_CLOSE);
    m_findText->SetFocus();

    Bind(wxEVT_BUTTON, &qbAdvancedFindDialog::OnFindNext, this, ID_FIND_NEXT);
    Bind(wxEVT_BUTTON, &qbAdvancedFindDialog::OnReplace, this, ID_REPLACE);
    Bind(wxEVT_BUTTON, &qbAdvancedFindDialog::OnReplaceAll, this, ID_REPLACE_ALL);
    Bind(wxEVT_BUTTON, &qbAdvancedFindDialog::OnFindAll, this, ID_FIND_ALL);
    Bind(wxEVT_BUTTON, &qbAdvancedFindDialog::OnClose, this, wxID_CLOSE);
    Bind(wxEVT_LISTBOX_DCLICK, &qbAdvancedFindDialog::OnResultChosen, this, ID_RESULTS);
    Bind(wxEVT_LISTBOX, &qbAdvancedFindDialog::OnResultChosen, this, ID_RESULTS);
    Bind(wxEVT_CLOSE_WINDOW, &qbAdvancedFindDialog::OnCloseWindow, this);

    m_criteria.SetPromptNextDocument(qbProjectAppServices::Get().GetFindPromptForNextDocument());
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowFurtherOptions(); }, ID_FURTHER_OPTIONS);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseDocuments(); }, ID_CHOOSE_DOCUMENTS);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowPresets(!m_presetsShown); }, ID_SHOW_PRESETS);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SaveToPreset(); }, ID_SAVE_TO_PRESET);
    m_presetList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        if (wxRichTextAdvancedFindPreset* preset = SelectedPreset())
            ApplyPreset(*preset, false);
    });
    m_presetList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
        if (wxRichTextAdvancedFindPreset* preset = SelectedPreset())
            ApplyPreset(*preset, true);
    });
    m_presetList->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
        wxMenu menu;
        menu.Append(ID_SAVE_TO_PRESET, _("Save to Preset"));
        menu.Append(ID_EDIT_PRESET, _("Edit"));
        menu.Enable(ID_EDIT_PRESET, SelectedPreset() != nullptr);
        const int chosen = GetPopupMenuSelectionFromUser(menu);
        if (chosen == ID_SAVE_TO_PRESET)
            SaveToPreset();
        else if (chosen == ID_EDIT_PRESET)
            EditPreset();
    });
    // Choosing that scope with nothing chosen yet asks which documents at once.
    m_scope->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent& event) {
        if (event.GetSelection() == ScopeChosen && m_chosen.empty())
            ChooseDocuments();
    });

    m_helper.SetDialog(this);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_helper.ShowFindCriteriaMenu(); }, ID_ADD_FIND_CRITERIA);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_helper.ClearFindCriteria(); }, ID_CLEAR_FIND_CRITERIA);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_helper.ShowReplaceCriteriaMenu(); }, ID_ADD_REPLACE_CRITERIA);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_helper.ClearReplaceCriteria(); }, ID_CLEAR_REPLACE_CRITERIA);
}

void wxRichTextAdvancedFindDialogHelper::SetDialog(qbAdvancedFindDialog* dialog)
{
    m_dialog = dialog;
    SetWindow(dialog);
}

wxRichTextAdvancedFindPreset* wxRichTextAdvancedFindDialogHelper::GetCriteria()
{
    return m_dialog ? &m_dialog->GetCriteria() : nullptr;
}

wxTextEntry* wxRichTextAdvancedFindDialogHelper::GetFindTextCtrl()
{
    return m_dialog ? m_dialog->GetFindTextCtrl() : nullptr;
}

wxTextEntry* wxRichTextAdvancedFindDialogHelper::GetReplaceTextCtrl()
{
    return m_dialog ? m_dialog->GetReplaceTextCtrl() : nullptr;
}

wxTextCtrl* wxRichTextAdvancedFindDialogHelper::GetFindDescriptionCtrl()
{
    return m_dialog ? m_dialog->GetFindDescriptionCtrl() : nullptr;
}

wxTextCtrl* wxRichTextAdvancedFindDialogHelper::GetReplaceDescriptionCtrl()
{
    return m_dialog ? m_dialog->GetReplaceDescriptionCtrl() : nullptr;
}

qbAdvancedFindDialog::~qbAdvancedFindDialog()
{
    if (g_dialog == this)
        g_dialog = nullptr;
    // The child windows outlive this body and the source with it; a list drawn while they go must
    // not reach for the source.
    if (m_presetList)
        m_presetList->SetSource(nullptr);
}

qbAdvancedFindDialog* qbAdvancedFindDialog::Get()
{
    return g_dialog;
}

qbAdvancedFindDialog* qbAdvancedFindDialog::ShowForStyle(wxWindow* frame, bool fromStart, int kind,
                                                         const wxString& find, const wxString& replace)
{
    qbAdvancedFindDialog* dialog = ShowFor(frame, fromStart);
    if (!dialog)
        return nullptr;
    dialog->SetFindText(wxString());
    dialog->SetReplaceText(wxString());
    dialog->SetScope(ScopeProject);
    wxRichTextAdvancedFindPreset& criteria = dialog->GetCriteria();
    criteria.ClearCriteria();
    const bool replacing = !replace.empty();
    using Preset = wxRichTextAdvancedFindPreset;
    switch (kind) {
    case 2:
        criteria.SetSearchCharacterStyle(find);
        criteria.SetReplaceCharacterStyle(replace);
        criteria.SetFlags(Preset::FindCharacterStyle | (replacing ? Preset::ReplaceCharacterStyle : 0));
        break;
    case 3:
        criteria.SetSearchListStyle(find);
        criteria.SetReplaceListStyle(replace);
        criteria.SetFlags(Preset::FindListStyle | (replacing ? Preset::ReplaceListStyle : 0));
        break;
    case 4:
        criteria.SetSearchBoxStyle(find);
        criteria.SetReplaceBoxStyle(replace);
        criteria.SetFlags(Preset::FindBoxStyle | (replacing ? Preset::ReplaceBoxStyle : 0));
        break;
    default:
        criteria.SetSearchParagraphStyle(find);
        criteria.SetReplaceParagraphStyle(replace);
        criteria.SetFlags(Preset::FindParagraphStyle | (replacing ? Preset::ReplaceParagraphStyle : 0));
        break;
    }
    dialog->GetCriteriaHelper().UpdateCriteriaDescriptions();
    return dialog;
}

qbAdvancedFindDialog* qbAdvancedFindDialog::ShowFor(wxWindow* frame, bool fromStart)
{
    if (!g_dialog)
        new qbAdvancedFindDialog(frame);
    g_dialog->m_fromStart = fromStart;
    // The style menus offer the styles of the project worked on now.
    if (qbProject* project = g_dialog->CurrentProject())
        g_dialog->m_helper.SetStyleSheet(project->GetCurrentStyleSheet());
    if (fromStart)
        g_dialog->m_scope->SetSelection(ScopeProject);
    // The selected word is what a writer most often wants to find.
    wxRichTextCtrl* ctrl = nullptr;
    g_dialog->CurrentDocument(&ctrl);
    if (ctrl && ctrl->HasSelection() && g_dialog->m_criteria.GetTakeFindTextFromSelection()) {
        const wxString selected = ctrl->GetStringSelection();
        if (!selected.empty() && !selected.Contains(wxS("\n")))
            g_dialog->m_findText->SetValue(selected);
    }
    // The libraries may have changed, and the project with them.
    if (g_dialog->m_presetsShown)
        g_dialog->ShowPresets(true);
    g_dialog->Show();
    g_dialog->Raise();
    g_dialog->m_findText->SetFocus();
    g_dialog->m_findText->SelectAll();
    return g_dialog;
}

void qbAdvancedFindDialog::SetResultsListener(const qbFindResultsListener& listener)
{
    g_resultsListener = listener;
}

void qbAdvancedFindDialog::SetFindText(const wxString& text)
{
    m_findText->SetValue(text);
}

void qbAdvancedFindDialog::SetReplaceText(const wxString& text)
{
    m_replaceText->SetValue(text);
}

void qbAdvancedFindDialog::SetScope(Scope scope)
{
    m_scope->SetSelection(scope);
}

void qbAdvancedFindDialog::SetMatchCase(bool on)
{
    m_matchCase->SetValue(on);
}

void qbAdvancedFindDialog::SetWholeWord(bool on)
{
    m_wholeWord->SetValue(on);
}

void qbAdvancedFindDialog::SetRegularExpression(bool on)
{
    m_regEx->SetValue(on);
}

wxString qbAdvancedFindDialog::GetStatus() const
{
    return m_status->GetLabel();
}

void qbAdvancedFindDialog::SetStatus(const wxString& text)
{
    m_status->SetLabel(text);
    m_status->Refresh();
    m_status->Update();
}

qbProject* qbAdvancedFindDialog::CurrentProject()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
}

qbRichTextScrap* qbAdvancedFindDialog::CurrentDocument(wxRichTextCtrl** ctrl) const
{
    tsDocument* document = nullptr;
    if (auto* frame = wxDynamicCast(GetParent(), qbMainFrame))
        document = frame->GetCommandDocument();
    else if (tsProjectManager* manager = tsProjectManager::Get())
        document = manager->GetCurrentDocument();
    auto* scrap = wxDynamicCast(document, qbRichTextScrap);
    if (ctrl)
        *ctrl = scrap ? EditorOf(scrap) : nullptr;
    return scrap;
}

bool qbAdvancedFindDialog::PrepareCriteria(wxRichTextAdvancedFindPreset& preset, bool forReplacing)
{
    preset.ClearCriteria();
    preset.CopyCriteria(m_criteria);
    preset.SetSearchText(m_findText->GetValue());
    preset.SetReplaceText(m_replaceText->GetValue());
    preset.SetMatchCase(m_matchCase->GetValue());
    preset.SetMatchWholeWord(m_wholeWord->GetValue());
    preset.SetMatchRegEx(m_regEx->GetValue());
    if (preset.GetSearchText().empty() && !preset.HasFindCriteria()) {
        SetStatus(_("Type what to find."));
        return false;
    }
    bool prepared = false;
    {
        // The dialog says what went wrong itself; a message box on top would only repeat it.
        wxLogNull quiet;
        prepared = preset.UpdateFlags(forReplacing);
    }
    if (!prepared) {
        SetStatus(_("Sorry, this is not a regular expression that can be used: please correct it."));
        return false;
    }
    if (m_history.AddToSearchHistory(preset.GetSearchText())) {
        m_findText->Set(m_history.GetSearchHistory());
        m_findText->SetValue(preset.GetSearchText());
    }
    if (forReplacing && m_history.AddToReplaceHistory(preset.GetReplaceText())) {
        m_replaceText->Set(m_history.GetReplaceHistory());
        m_replaceText->SetValue(preset.GetReplaceText());
    }
    return true;
}

bool qbAdvancedFindDialog::FindNext()
{
    wxRichTextAdvancedFindPreset preset;
    if (!PrepareCriteria(preset, false))
        return false;
    wxRichTextCtrl* ctrl = nullptr;
    qbRichTextScrap* current = CurrentDocument(&ctrl);
    const int scope = m_scope->GetSelection();
    qbFindMatch match;
    if ((scope != ScopeProject && scope != ScopeChosen) || !CurrentProject()) {
        if (!ctrl) {
            SetStatus(_("Open a section to search it."));
            return false;
        }
        const long from = ctrl->HasSelection() ? ctrl->GetSelectionRange().GetEnd() : ctrl->GetInsertionPoint();
        if (!FindNextInContainer(&ctrl->GetBuffer(), preset, BoxIndexOf(ctrl), from, match, true)) {
            SetStatus(_("No matches."));
            return false;
        }
        SelectInEditor(ctrl, match);
        SetStatus(wxEmptyString);
        return true;
    }
    // Across the documents: the rest of the current one, those after it, then from the top.
    const std::vector<qbRichTextScrap*> documents = DocumentsInScope();
    if (documents.empty()) {
        SetStatus(scope == ScopeChosen ? _("Choose the documents to search.") : _("No matches."));
        return false;
    }
    size_t first = 0;
    bool fromCaret = false;
    if (!m_fromStart && current) {
        for (size_t d = 0; d < documents.size(); ++d) {
            if (documents[d] == current) {
                first = d;
                fromCaret = ctrl != nullptr;
            }
        }
    }
    m_fromStart = false;
    for (size_t n = 0; n <= documents.size(); ++n) {
        qbRichTextScrap* document = documents[(first + n) % documents.size()];
        // Leaving the document the search started in is asked about, once.
        if (n == 1 && documents.size() > 1 && !AskToSearchNextDocument(false)) {
            SetStatus(wxEmptyString);
            return false;
        }
        wxRichTextCtrl* editor = EditorOf(document);
        const bool atCaret = n == 0 && fromCaret;
        const bool wrapped = n == documents.size();
        bool found = false;
        if (atCaret || wrapped) {
            if (!editor)
                continue;
            found = FindNextInContainer(&editor->GetBuffer(), preset, atCaret ? BoxIndexOf(editor) : 0,
                                        atCaret ? (editor->HasSelection() ? editor->GetSelectionRange().GetEnd()
                                                                          : editor->GetInsertionPoint())
                                                : 0,
                                        match, false);
        } else {
            wxRichTextBuffer buffer;
            found = FindNextInContainer(document->GetTextUnit(buffer, 0, -1, false), preset, 0, 0, match, false);
        }
        if (!found)
            continue;
        match.documentId = document->GetId();
        match.documentTitle = document->GetTitle();
        if (!OpenMatch(match))
            continue;
        SetStatus(wxEmptyString);
        return true;
    }
    SetStatus(_("No more matches."));
    return false;
}

std::vector<qbRichTextScrap*> qbAdvancedFindDialog::DocumentsInScope() const
{
    qbProject* project = CurrentProject();
    if (!project)
        return {};
    const int scope = m_scope->GetSelection();
    if (scope == ScopeProject)
        return RichTextDocumentsUnder({project->GetProjectRoot()});
    if (scope != ScopeChosen)
        return {};
    std::vector<tsDocument*> roots;
    for (int id : m_chosen) {
        if (tsDocument* document = project->FindDocumentById(id))
            roots.push_back(document);
    }
    return RichTextDocumentsUnder(roots);
}

bool qbAdvancedFindDialog::AskToSearchNextDocument(bool yesToAll)
{
    if (!m_criteria.GetPromptNextDocument())
        return true;
    wxMessageDialogEx question(this, _("No more matches found in this document. Search in the next document?"),
                               _("Find"), wxYES_NO | (yesToAll ? wxMSGDLG_YES_TO_ALL : 0));
    const int answer = question.ShowModal();
    Raise();
    return answer == wxID_YES || answer == wxID_YESTOALL;
}

bool qbAdvancedFindDialog::ChooseDocuments()
{
    qbProject* project = CurrentProject();
    if (!project)
        return false;
    tsMultipleDocumentSelectionDialog dialog(project->GetProjectRoot(), this);
    dialog.SetCheckParents(false);
    dialog.SetMessage(_("Select the documents to search."));
    // What was chosen before stays ticked.
    const tsDocumentList& listed = dialog.GetListedDocuments();
    for (size_t i = 0; i < listed.size(); ++i) {
        if (std::find(m_chosen.begin(), m_chosen.end(), listed[i]->GetId()) != m_chosen.end())
            dialog.GetDocumentList()->Check(static_cast<unsigned int>(i));
    }
    if (dialog.ShowModal() != wxID_OK)
        return false;
    tsDocumentList chosen;
    dialog.GetSelectedDocuments(chosen);
    m_chosen.clear();
    for (tsDocument* document : chosen)
        m_chosen.push_back(document->GetId());
    m_scope->SetSelection(ScopeChosen);
    return true;
}

void qbAdvancedFindDialog::ShowFurtherOptions()
{
    qbFurtherFindOptionsDialog options(this);
    options.GetCriteria().AssignCriteria(m_criteria);
    if (options.ShowModal() != wxID_OK)
        return;
    m_criteria.SetPromptNextDocument(options.GetCriteria().GetPromptNextDocument());
    m_criteria.SetTakeFindTextFromSelection(options.GetCriteria().GetTakeFindTextFromSelection());
    qbProjectAppServices::Get().SetFindPromptForNextDocument(m_criteria.GetPromptNextDocument());
}

bool qbAdvancedFindDialog::ReplaceCurrent()
{
    wxRichTextAdvancedFindPreset preset;
    if (!PrepareCriteria(preset, true))
        return false;
    wxRichTextCtrl* ctrl = nullptr;
    qbRichTextScrap* document = CurrentDocument(&ctrl);
    if (!ctrl)
        return FindNext();
    // Only a selection that is itself a match is replaced; otherwise this finds the first one.
    if (ctrl->HasSelection()) {
        const wxRichTextRange selection = ctrl->GetSelectionRange();
        qbFindMatch match;
        if (FindNextInContainer(&ctrl->GetBuffer(), preset, BoxIndexOf(ctrl), selection.GetStart(), match, false) &&
            match.box == BoxIndexOf(ctrl) && match.start == selection.GetStart() &&
            match.start + match.length == selection.GetEnd() && !ReplacementWouldRemoveObjects(match.text, preset)) {
            preset.SetCaptures(match.captures);
            long newPosition = 0;
            ReplaceInControl(document, ctrl, preset, newPosition);
            ctrl->SetSelection(newPosition, newPosition);
            ctrl->SetInsertionPoint(newPosition);
        }
    }
    return FindNext();
}

int qbAdvancedFindDialog::ReplaceAll()
{
    wxRichTextAdvancedFindPreset preset;
    if (!PrepareCriteria(preset, true))
        return 0;
    wxRichTextCtrl* ctrl = nullptr;
    qbRichTextScrap* current = CurrentDocument(&ctrl);
    int total = 0;
    int documentsChanged = 0;
    const int scope = m_scope->GetSelection();
    if ((scope == ScopeProject || scope == ScopeChosen) && CurrentProject()) {
        std::vector<qbFindMatch> matches;
        const std::vector<qbRichTextScrap*> documents = DocumentsInScope();
        if (documents.empty()) {
            SetStatus(scope == ScopeChosen ? _("Choose the documents to search.") : _("No matches."));
            return 0;
        }
        FindAllInDocuments(documents, preset, matches);
        std::vector<int> withMatches;
        for (const qbFindMatch& match : matches) {
            if (!match.InNote() && (withMatches.empty() || withMatches.back() != match.documentId))
                withMatches.push_back(match.documentId);
        }
        // The document worked in goes first; leaving it is asked about once, as Find Next does.
        const int currentId = current ? current->GetId() : -1;
        const auto inCurrent = std::find(withMatches.begin(), withMatches.end(), currentId);
        if (inCurrent != withMatches.end())
            std::rotate(withMatches.begin(), inCurrent, inCurrent + 1);
        bool ask = documents.size() > 1 && std::find(documents.begin(), documents.end(), current) != documents.end();
        for (int id : withMatches) {
            if (id != currentId && ask) {
                ask = false;
                if (!AskToSearchNextDocument(true))
                    break;
            }
            tsDocument* document = CurrentProject()->FindDocumentById(id);
            tsProjectManager* manager = tsProjectManager::Get();
            if (!document || !manager)
                continue;
            // Each section's replacements are undone in its own editor.
            if (!EditorOf(document))
                manager->OpenDocument(document, false);
            const int done = ReplaceAllInControl(wxDynamicCast(document, qbRichTextScrap), EditorOf(document), preset);
            if (done > 0) {
                total += done;
                ++documentsChanged;
            }
        }
    } else {
        if (!ctrl) {
            SetStatus(_("Open a section to search it."));
            return 0;
        }
        const wxRichTextRange selection = ctrl->GetSelectionRange();
        const bool inSelection = scope == ScopeSelection && ctrl->HasSelection();
        total = ReplaceAllInControl(current, ctrl, preset, inSelection ? &selection : nullptr);
        if (total < 0)
            total = 0;
        documentsChanged = total > 0 ? 1 : 0;
    }
    if (total == 0)
        SetStatus(_("No matches."));
    else if (documentsChanged > 1)
        SetStatus(wxString::Format(wxPLURAL("%d replacement in %d sections.", "%d replacements in %d sections.", total),
                                   total, documentsChanged));
    else
        SetStatus(wxString::Format(wxPLURAL("%d replacement.", "%d replacements.", total), total));
    return total;
}

bool qbAdvancedFindDialog::FindAll()
{
    wxRichTextAdvancedFindPreset preset;
    m_matches.clear();
    if (!PrepareCriteria(preset, false)) {
        ListMatches();
        return true;
    }
    wxRichTextCtrl* ctrl = nullptr;
    qbRichTextScrap* current = CurrentDocument(&ctrl);
    const int scope = m_scope->GetSelection();
    bool finished = true;
    if ((scope == ScopeProject || scope == ScopeChosen) && CurrentProject()) {
        const std::vector<qbRichTextScrap*> documents = DocumentsInScope();
        wxStopWatch watch;
        std::unique_ptr<wxProgressDialog> progress;
        finished = FindAllInDocuments(documents, preset, m_matches, [&](size_t done, size_t total) {
            if (!progress && watch.Time() > kProgressAfterMs && done < total)
                progress = std::make_unique<wxProgressDialog>(
                    _("Find All"), _("Searching the project..."), static_cast<int>(total), this,
                    wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
            return !progress || progress->Update(static_cast<int>(std::min(done, total - (done < total ? 0 : 1))));
        });
    } else if (current) {
        const wxRichTextRange selection = ctrl ? ctrl->GetSelectionRange() : wxRichTextRange();
        const bool inSelection = scope == ScopeSelection && ctrl && ctrl->HasSelection();
        wxRichTextBuffer buffer;
        CollectMatches(ctrl ? &ctrl->GetBuffer() : current->GetTextUnit(buffer, 0, -1, false), preset, m_matches,
                       inSelection ? &selection : nullptr);
        for (qbFindMatch& match : m_matches) {
            match.documentId = current->GetId();
            match.documentTitle = current->GetTitle();
        }
    }
    ListMatches();
    if (!finished)
        SetStatus(wxString::Format(_("Stopped: %d matches so far."), static_cast<int>(m_matches.size())));
    else if (m_matches.empty())
        SetStatus(_("No matches."));
    else
        SetStatus(wxString::Format(wxPLURAL("%d match.", "%d matches.", static_cast<int>(m_matches.size())),
                                   static_cast<int>(m_matches.size())));
    return finished;
}

void qbAdvancedFindDialog::ListMatches()
{
    m_results->Clear();
    if (g_resultsListener && g_resultsListener(m_matches))
        return;
    wxArrayString lines;
    for (const qbFindMatch& match : m_matches)
        lines.push_back(match.documentTitle + wxS(": ") + match.snippet);
    m_results->Append(lines);
}

bool qbAdvancedFindDialog::OpenMatch(const qbFindMatch& match, bool mayFocus)
{
    qbProject* project = CurrentProject();
    tsDocument* document = project ? project->FindDocumentById(match.documentId) : nullptr;
    tsProjectManager* manager = tsProjectManager::Get();
    if (!document || !manager)
        return false;
    manager->OpenDocument(document, true);
    wxRichTextCtrl* ctrl = EditorOf(document);
    if (!ctrl)
        return false;
    // A match in a note opens its section; the note is edited in its own dialog.
    if (match.InNote())
        return true;
    return SelectInEditor(ctrl, match, mayFocus);
}

void qbAdvancedFindDialog::OnFindNext(wxCommandEvent&)
{
    FindNext();
}

void qbAdvancedFindDialog::OnReplace(wxCommandEvent&)
{
    ReplaceCurrent();
}

void qbAdvancedFindDialog::OnReplaceAll(wxCommandEvent&)
{
    ReplaceAll();
}

void qbAdvancedFindDialog::OnFindAll(wxCommandEvent&)
{
    FindAll();
}

void qbAdvancedFindDialog::OnResultChosen(wxCommandEvent& event)
{
    const int index = event.GetSelection();
    if (index >= 0 && index < static_cast<int>(m_matches.size()))
        OpenMatch(m_matches[static_cast<size_t>(index)]);
}

void qbAdvancedFindDialog::OnClose(wxCommandEvent&)
{
    Close();
}

void qbAdvancedFindDialog::OnCloseWindow(wxCloseEvent&)
{
    Hide();
    if (GetParent())
        GetParent()->Raise();
    // The writer goes on where they were writing.
    wxRichTextCtrl* ctrl = nullptr;
    CurrentDocument(&ctrl);
    if (ctrl)
        ctrl->SetFocus();
}

void qbAdvancedFindDialog::ShowPresets(bool show)
{
    if (show != m_presetsShown) {
        Freeze();
        m_presetsPane->Show(show);
        m_presetsButton->SetLabel(show ? _("Hide Prese&ts") : _("Show Prese&ts"));
        GetSizer()->SetSizeHints(this);
        Layout();
        Thaw();
        m_presetsShown = show;
    }
    if (show) {
        m_libraryChoice->RefreshLibraries();
        m_presetList->RefreshList();
    }
}

wxRichTextAdvancedFindPreset* qbAdvancedFindDialog::SelectedPreset() const
{
    wxRichTextAdvancedFindPresetLibrary* library = m_presetList->GetLibrary();
    const int selected = m_presetList->GetSelection();
    if (!library || selected < 0 || selected >= static_cast<int>(library->GetPresets().GetCount()))
        return nullptr;
    return library->GetPresets()[static_cast<size_t>(selected)];
}

void qbAdvancedFindDialog::UpdateControlsFromCriteria()
{
    m_findText->SetValue(m_criteria.GetSearchText());
    m_replaceText->SetValue(m_criteria.GetReplaceText());
    m_matchCase->SetValue(m_criteria.GetMatchCase());
    m_wholeWord->SetValue(m_criteria.GetMatchWholeWord());
    m_regEx->SetValue(m_criteria.GetMatchRegEx());
    m_helper.UpdateCriteriaDescriptions();
}

bool qbAdvancedFindDialog::ApplyPreset(const wxRichTextAdvancedFindPreset& preset, bool findNow)
{
    const bool prompt = m_criteria.GetPromptNextDocument();
    const bool fromSelection = m_criteria.GetTakeFindTextFromSelection();
    m_criteria.CopyCriteria(preset);
    m_criteria.SetPromptNextDocument(prompt);
    m_criteria.SetTakeFindTextFromSelection(fromSelection);
    UpdateControlsFromCriteria();
    if (findNow)
        FindNext();
    return true;
}

bool qbAdvancedFindDialog::SaveToPreset()
{
    if (!m_presetsShown)
        ShowPresets(true);
    wxRichTextAdvancedFindPresetLibrary* library = m_presetList->GetLibrary();
    if (!library) {
        tsProjectManager::Prompt(_("Please choose a preset library first."), tsProjectManager::AppDisplayName(),
                                 wxOK | wxICON_INFORMATION, this);
        return false;
    }
    int collection = -1;
    int index = -1;
    if (!m_source->FindLibraryIndexes(m_presetList->GetCollectionName(), m_presetList->GetLibraryName(), collection,
                                      index) ||
        m_source->IsReadOnly(collection))
        return false;
    // What the dialog shows now, with no name yet: the preset dialog asks for it.
    wxRichTextAdvancedFindPreset criteria;
    criteria.CopyCriteria(m_criteria);
    criteria.SetSearchText(m_findText->GetValue());
    criteria.SetReplaceText(m_replaceText->GetValue());
    criteria.SetMatchCase(m_matchCase->GetValue());
    criteria.SetMatchWholeWord(m_wholeWord->GetValue());
    criteria.SetMatchRegEx(m_regEx->GetValue());
    wxRichTextAdvancedFindPreset fresh;
    // Oldest first, so that each lands where it was.
    const wxArrayString& searched = m_history.GetSearchHistory();
    for (size_t i = searched.size(); i-- > 0;)
        fresh.AddToSearchHistory(searched[i]);
    const wxArrayString& replaced = m_history.GetReplaceHistory();
    for (size_t i = replaced.size(); i-- > 0;)
        fresh.AddToReplaceHistory(replaced[i]);
    fresh.CopyCriteria(criteria);
    wxRichTextAdvancedFindPresetDialog properties;
    properties.GetPreset().Copy(fresh);
    properties.GetHelper().SetStyleSheet(m_source->GetStyleSheet());
    properties.Create(this, wxRichTextAdvancedFindPresetDialog::ID_FIND_PRESET_DIALOG,
                      _("Find and Replace Preset Properties"), wxDefaultPosition, wxSize(267, 185));
    if (properties.ShowModal() != wxID_OK)
        return false;
    StoreFindPresetLibraryChange(CurrentProject(), *m_source, m_presetList->GetCollectionName(),
                                 [&] { library->GetPresets().Add(properties.GetPreset()); });
    m_presetList->RefreshList();
    m_presetList->SetSelection(static_cast<int>(library->GetPresets().GetCount()) - 1);
    return true;
}

bool qbAdvancedFindDialog::EditPreset()
{
    wxRichTextAdvancedFindPreset* selected = SelectedPreset();
    if (!selected)
        return false;
    const int position = m_presetList->GetSelection();
    wxRichTextAdvancedFindPresetDialog properties;
    properties.GetPreset().Copy(*selected);
    properties.GetHelper().SetStyleSheet(m_source->GetStyleSheet());
    properties.Create(this, wxRichTextAdvancedFindPresetDialog::ID_FIND_PRESET_DIALOG,
                      _("Find and Replace Preset Properties"), wxDefaultPosition, wxSize(267, 185));
    if (properties.ShowModal() != wxID_OK || properties.GetPreset() == *selected)
        return false;
    StoreFindPresetLibraryChange(CurrentProject(), *m_source, m_presetList->GetCollectionName(),
                                 [&] { selected->Copy(properties.GetPreset()); });
    m_presetList->RefreshList();
    m_presetList->SetSelection(position);
    return true;
}

void qbAdvancedFindDialog::ClearHistory()
{
    m_history.ClearHistory();
    for (wxComboBox* field : {m_findText, m_replaceText}) {
        if (!field)
            continue;
        const wxString shown = field->GetValue();
        field->Clear();
        field->ChangeValue(shown);
    }
}
