#include "build/cleanup/qbAdvancedDocumentCleanupDialog.h"

#include "build/cleanup/CleanupOptions.h"
#include "framework/tsProjectManager.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wupdlock.h>

#include <algorithm>

wxIMPLEMENT_CLASS(qbAdvancedDocumentCleanupDialog, wxDialog);
wxIMPLEMENT_CLASS(qbDiagnosticsDialog, wxDialog);

wxBEGIN_EVENT_TABLE(qbAdvancedDocumentCleanupDialog, wxDialog)
    EVT_LISTBOX(qbID_CLEANUP_LIST, qbAdvancedDocumentCleanupDialog::OnSelect)
        EVT_CHECKLISTBOX(qbID_CLEANUP_LIST, qbAdvancedDocumentCleanupDialog::OnToggle)
            EVT_TEXT_ENTER(qbID_CLEANUP_SEARCH, qbAdvancedDocumentCleanupDialog::OnSearch)
                EVT_TEXT(qbID_CLEANUP_SEARCH, qbAdvancedDocumentCleanupDialog::OnSearchText)
                    EVT_BUTTON(qbID_CLEANUP_PREVIOUS_MATCH, qbAdvancedDocumentCleanupDialog::OnPreviousMatch)
                        EVT_BUTTON(qbID_CLEANUP_NEXT_MATCH, qbAdvancedDocumentCleanupDialog::OnNextMatch)
                            EVT_BUTTON(wxID_OK, qbAdvancedDocumentCleanupDialog::OnOK) wxEND_EVENT_TABLE()

                                namespace
{

    // Operations that cannot do anything until these options are filled in.
    bool MissingRequiredOption(const qbDocumentCleanupOptionDefinition& definition)
    {
        const wxString key = definition.GetKey();
        if (key.StartsWith("replace-") && key.EndsWith("-style"))
            return definition.GetProperties().GetString("Find style").empty() ||
                   definition.GetProperties().GetString("Replace style").empty();
        return false;
    }

    wxArrayString StyleNames(wxRichTextStyleSheet * sheet, bool paragraphs)
    {
        wxArrayString names;
        if (!sheet)
            return names;
        const size_t count = paragraphs ? sheet->GetParagraphStyleCount() : sheet->GetCharacterStyleCount();
        for (size_t i = 0; i < count; ++i) {
            const wxRichTextStyleDefinition* style =
                paragraphs ? static_cast<wxRichTextStyleDefinition*>(sheet->GetParagraphStyle(i))
                           : sheet->GetCharacterStyle(i);
            if (style && !style->GetName().Contains("+"))
                names.Add(style->GetName());
        }
        names.Sort();
        return names;
    }

} // namespace

qbAdvancedDocumentCleanupDialog::qbAdvancedDocumentCleanupDialog(wxWindow* parent, wxWindowID id,
                                                                 const wxString& title,
                                                                 wxRichTextStyleSheet* styleSheet,
                                                                 bool advancedUndo, const wxPoint& position,
                                                                 const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style), m_styleSheet(styleSheet),
      m_advancedUndo(advancedUndo)
{
    CreateCleanupOptionDefinitions();

    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* searchRow = new wxBoxSizer(wxHORIZONTAL);
    m_search = new wxTextCtrl(this, qbID_CLEANUP_SEARCH, wxString(), wxDefaultPosition, wxDefaultSize,
                              wxTE_PROCESS_ENTER);
    m_search->SetHint(_("Search"));
    searchRow->Add(m_search, 1, wxALIGN_CENTER_VERTICAL);
    searchRow->Add(new wxBitmapButton(this, qbID_CLEANUP_PREVIOUS_MATCH,
                                      wxArtProvider::GetBitmap(wxART_GO_UP, wxART_BUTTON)),
                   0, wxLEFT, 4);
    searchRow->Add(new wxBitmapButton(this, qbID_CLEANUP_NEXT_MATCH,
                                      wxArtProvider::GetBitmap(wxART_GO_DOWN, wxART_BUTTON)),
                   0, wxLEFT, 4);
    column->Add(searchRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    wxArrayString titles;
    for (const auto& definition : CleanupOptionTable())
        titles.Add(wxGetTranslation(definition.GetTitle()));
    m_list =
        new wxCheckListBox(this, qbID_CLEANUP_LIST, wxDefaultPosition, FromDIP(wxSize(380, 320)), titles);
    m_list->SetMinSize(FromDIP(wxSize(380, 320)));
    for (size_t i = 0; i < CleanupOptionTable().size(); ++i)
        m_list->Check(static_cast<unsigned int>(i), CleanupOptionTable()[i].IsEnabled());
    body->Add(m_list, 1, wxEXPAND);
    m_options = new wxPanel(this, qbID_CLEANUP_OPTIONS);
    m_options->SetSizer(new wxBoxSizer(wxVERTICAL));
    m_options->SetMinSize(FromDIP(wxSize(260, -1)));
    m_options->Hide();
    body->Add(m_options, 0, wxEXPAND | wxLEFT, 8);
    column->Add(body, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);

    m_description = new wxTextCtrl(this, qbID_CLEANUP_DESCRIPTION, wxString(), wxDefaultPosition,
                                   FromDIP(wxSize(-1, 70)), wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
    m_description->SetValue(_("Select the cleanup operations to perform. Type to search, and press Enter to "
                              "cycle through matches."));
    column->Add(m_description, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    if (!m_advancedUndo)
        column->Add(new wxStaticText(this, wxID_ANY, _("You cannot undo this operation.")), 0,
                    wxLEFT | wxRIGHT | wxTOP, 8);
    column->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    m_search->SetFocus();
}

std::vector<int> qbAdvancedDocumentCleanupDialog::FindMatches(const wxString& text)
{
    std::vector<int> matches;
    if (text.empty())
        return matches;
    const wxString wanted = text.Lower();
    const qbDocumentCleanupOptionTable& table = CleanupOptionTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].GetTitle().Lower().Contains(wanted))
            matches.push_back(static_cast<int>(i));
    return matches;
}

void qbAdvancedDocumentCleanupDialog::ShowOperation(int index)
{
    if (index < 0 || index >= static_cast<int>(CleanupOptionTable().size()))
        return;
    m_list->SetSelection(index);
    m_list->EnsureVisible(index);
    ShowOptionProperties(index);
    ShowOptionHelp(index);
}

void qbAdvancedDocumentCleanupDialog::OnSelect(wxCommandEvent& event)
{
    ShowOperation(event.GetSelection());
}

void qbAdvancedDocumentCleanupDialog::OnToggle(wxCommandEvent& event)
{
    const int index = event.GetInt();
    if (index >= 0 && index < static_cast<int>(CleanupOptionTable().size()))
        CleanupOptionTable()[index].SetEnabled(m_list->IsChecked(index));
}

void qbAdvancedDocumentCleanupDialog::OnSearchText(wxCommandEvent&)
{
    m_matches = FindMatches(m_search->GetValue());
    m_match = -1;
    ShowMatch(1);
}

void qbAdvancedDocumentCleanupDialog::OnSearch(wxCommandEvent&)
{
    ShowMatch(1);
}

void qbAdvancedDocumentCleanupDialog::OnPreviousMatch(wxCommandEvent&)
{
    ShowMatch(-1);
}

void qbAdvancedDocumentCleanupDialog::OnNextMatch(wxCommandEvent&)
{
    ShowMatch(1);
}

void qbAdvancedDocumentCleanupDialog::ShowMatch(int step)
{
    if (m_matches.empty())
        return;
    const int count = static_cast<int>(m_matches.size());
    m_match = m_match < 0 ? (step > 0 ? 0 : count - 1) : (m_match + step + count) % count;
    ShowOperation(m_matches[m_match]);
}

void qbAdvancedDocumentCleanupDialog::ShowOptionHelp(int index)
{
    m_description->SetValue(CleanupOptionTable()[index].GetHelpText());
}

// One control per option, writing into the table as the user edits it.
void qbAdvancedDocumentCleanupDialog::ShowOptionProperties(int index)
{
    // No window is drawn at an in-between size while the controls are replaced.
    wxWindowUpdateLocker frozen(this);
    m_options->DestroyChildren();
    wxSizer* sizer = m_options->GetSizer();
    const wxString title = CleanupOptionTable()[index].GetTitle();
    const wxList& options = CleanupOptionTable()[index].GetProperties().GetList();
    for (auto node = options.GetFirst(); node; node = node->GetNext()) {
        const auto* option = static_cast<const tlProperty*>(node->GetData());
        const wxString name = option->GetName();
        const wxString type = option->GetValue().GetType();
        if (type == "bool") {
            auto* box = new wxCheckBox(m_options, wxID_ANY, option->GetDisplayName());
            box->SetValue(option->GetValue().GetBool());
            box->SetToolTip(option->GetHelp());
            box->Bind(wxEVT_CHECKBOX,
                      [title, name](wxCommandEvent& e) { SetCleanupOptionBool(title, name, e.IsChecked()); });
            sizer->Add(box, 0, wxBOTTOM, 6);
            continue;
        }
        sizer->Add(new wxStaticText(m_options, wxID_ANY, option->GetDisplayName() + ":"), 0, wxBOTTOM, 2);
        wxWindow* control = nullptr;
        if (type == "long") {
            auto* spin = new wxSpinCtrl(m_options, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                        wxSP_ARROW_KEYS, -1, 100000, option->GetValue().GetLong());
            spin->Bind(wxEVT_SPINCTRL,
                       [title, name](wxSpinEvent& e) { SetCleanupOptionLong(title, name, e.GetPosition()); });
            control = spin;
        } else if (option->GetEditorKind() == "choice") {
            wxArrayString choices = option->GetChoices();
            if (choices.empty())
                choices = StyleNames(m_styleSheet, true);
            auto* choice = new wxChoice(m_options, wxID_ANY, wxDefaultPosition, wxDefaultSize, choices);
            choice->SetStringSelection(option->GetValue().GetString());
            choice->Bind(wxEVT_CHOICE, [title, name](wxCommandEvent& e) {
                SetCleanupOptionString(title, name, e.GetString());
            });
            control = choice;
        } else if (option->GetEditorKind() == "editablechoice") {
            wxArrayString choices = option->GetChoices();
            if (choices.empty())
                choices = StyleNames(m_styleSheet, !title.Contains("haracter"));
            auto* combo = new wxComboBox(m_options, wxID_ANY, option->GetValue().GetString(),
                                         wxDefaultPosition, wxDefaultSize, choices);
            combo->Bind(wxEVT_TEXT, [title, name, combo](wxCommandEvent&) {
                SetCleanupOptionString(title, name, combo->GetValue());
            });
            control = combo;
        } else {
            auto* text = new wxTextCtrl(m_options, wxID_ANY, option->GetValue().GetString());
            text->Bind(wxEVT_TEXT, [title, name, text](wxCommandEvent&) {
                SetCleanupOptionString(title, name, text->GetValue());
            });
            control = text;
        }
        control->SetToolTip(option->GetHelp());
        sizer->Add(control, 0, wxEXPAND | wxBOTTOM, 6);
    }
    // Wide enough for the longest label: a check box squeezed below its own size upsets the toolkit.
    m_options->SetMinSize(wxSize(std::max(FromDIP(260), sizer->CalcMin().x), -1));
    m_options->Show(!options.IsEmpty());
    // The dialog grows to show the options beside a list of full width; it never shrinks under the
    // user's hands.
    const wxSize needed = GetSizer()->ComputeFittingWindowSize(this);
    if (needed.x > GetSize().x || needed.y > GetSize().y)
        SetSize(wxSize(std::max(needed.x, GetSize().x), std::max(needed.y, GetSize().y)));
    Layout();
}

void qbAdvancedDocumentCleanupDialog::OnOK(wxCommandEvent&)
{
    if (!NoCleanupOperationEnabled()) {
        for (const auto& definition : CleanupOptionTable())
            if (definition.IsEnabled() && MissingRequiredOption(definition)) {
                tsProjectManager::Prompt(
                    wxString::Format(_("Please complete the fields for the option '%s'."),
                                     wxGetTranslation(definition.GetTitle())),
                    GetTitle(), wxOK | wxICON_EXCLAMATION, this);
                return;
            }
        wxString question = _("Are you sure you want to clean up the book?");
        if (!m_advancedUndo)
            question += "\n" + _("You cannot undo this operation.");
        if (tsProjectManager::Prompt(question, _("Confirm Cleanup"), wxYES_NO | wxICON_QUESTION, this) !=
            wxYES)
            return;
    }
    EndModal(wxID_OK);
}

qbDiagnosticsDialog::qbDiagnosticsDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxString& label, const wxString& text, const wxSize& size)
    : wxDialog(parent, id, title, wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, label), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    auto* report = new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, FromDIP(wxSize(460, 240)),
                                  wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    column->Add(report, 1, wxEXPAND | wxALL, 8);
    column->Add(CreateSeparatedButtonSizer(wxOK), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(column);
}
