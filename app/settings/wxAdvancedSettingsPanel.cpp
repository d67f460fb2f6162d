/*
 * Ties the property grid, the description box and the search field to one settings document.
 * SetDocument hands the document's data to the editor; from then on a value being changed passes
 * through CheckValue, which can refuse it, and a selection or a finished change has the
 * description written anew. The search keeps matching labels and an index into them, which the
 * arrow buttons move and their update handlers read. The child controls exist only once Create has
 * run, and the methods use them without a null check, so a default-constructed panel needs Create
 * first.
 */
#include "app/settings/wxAdvancedSettingsPanel.h"

#include "app/settings/wxAdvancedSettingsDocument.h"
#include "foundation/wxStringMatch.h"
#include "richtextutils/wxPropertyEditorCtrl.h"
#include "ui/wxFixedSearchCtrl.h"

#include <wx/artprov.h>
#include <wx/propgrid/propgrid.h>
#include <wx/utils.h>
#include <wx/bmpbuttn.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxAdvancedSettingsPanel, wxPanel);

namespace {

// The two button ids also choose the click and update handlers bound on the panel itself, so each
// must stay unique among its children.
enum
{
    ID_EDITOR = 26801,
    ID_DESCRIPTION,
    ID_SEARCH,
    ID_PREVIOUS,
    ID_NEXT,
};

// The value's type decides before the editor does: a long picked from a list is still a "whole
// number", and only types other than these three can become "one of a list".
wxString TypeLabel(const tlProperty* property)
{
    const wxString type = property->GetValue().GetType();
    if (type == wxS("long"))
        return _("whole number");
    if (type == wxS("double"))
        return _("number");
    if (type == wxS("bool"))
        return _("on or off");
    // Both conditions are needed: a text with choices but another kind of editor stays plain
    // "text".
    if (!property->GetChoices().empty() && property->GetEditorKind() == wxS("choice"))
        return _("one of a list");
    return _("text");
}

// Text is quoted so that its ends can be seen, and an empty one is spelled out, since the sentence
// around it would otherwise show a gap.
wxString ValueText(const wxVariant& value)
{
    const wxString type = value.GetType();
    if (type == wxS("bool"))
        return value.GetBool() ? _("on") : _("off");
    if (type == wxS("string"))
        return value.GetString().empty() ? _("(empty)") : wxS("\"") + value.GetString() + wxS("\"");
    // Other types borrow the formatting of a temporary property; its name is never shown.
    tlProperty shown(wxS("value"), value);
    return shown.GetValueAsString();
}

} // namespace

wxAdvancedSettingsPanel::wxAdvancedSettingsPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                 const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

bool wxAdvancedSettingsPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style)
{
    // Validation and data transfer reach nested children too, and command events from the controls
    // stop here instead of going on to the panel's parent.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS);
    if (!wxPanel::Create(parent, id, pos, size, style, wxS("panel")))
        return false;
    // CreateControls installs the sizer that the next line asks for its minimum size, so this
    // order must stay.
    CreateControls();
    GetSizer()->SetSizeHints(this);
    return true;
}

void wxAdvancedSettingsPanel::CreateControls()
{
    const int border = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_editor = new wxPropertyEditorCtrl(this, ID_EDITOR, wxDefaultPosition, FromDIP(wxSize(250, 185)),
                                        wxBORDER_NONE | wxTAB_TRAVERSAL | wxPROPERTY_EDITOR_CATEGORISED |
                                            wxPROPERTY_EDITOR_COMPACT);
    // The editor alone has a proportion, so it takes the extra height when the panel grows; the
    // description and the search row keep theirs.
    top->Add(m_editor, 1, wxEXPAND | wxALL, border);
    m_description = new wxTextCtrl(this, ID_DESCRIPTION, wxString(), wxDefaultPosition, wxSize(-1, FromDIP(64)),
                                   wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH);
    m_description->SetToolTip(_("Shows a description for the selected property."));
    top->Add(m_description, 0, wxEXPAND | wxLEFT | wxRIGHT, border);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_search = new wxFixedSearchCtrl(this, ID_SEARCH, wxString(), wxDefaultPosition, wxSize(FromDIP(200), -1),
                                     wxTE_PROCESS_ENTER, wxDefaultValidator, wxS("searchCtrl"));
    m_search->SetHelpText(_("Searches for a property."));
    m_search->SetToolTip(_("Searches for a property."));
    row->Add(m_search, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, border);
    m_previous = new wxBitmapButton(this, ID_PREVIOUS, wxArtProvider::GetBitmap(wxART_GO_BACK, wxART_BUTTON));
    m_previous->SetHelpText(_("Shows the previous search result."));
    m_previous->SetToolTip(_("Shows the previous search result."));
    row->Add(m_previous, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_next = new wxBitmapButton(this, ID_NEXT, wxArtProvider::GetBitmap(wxART_GO_FORWARD, wxART_BUTTON));
    m_next->SetHelpText(_("Shows the next search result."));
    m_next->SetToolTip(_("Shows the next search result."));
    row->Add(m_next, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, border);
    top->Add(row, 0, wxEXPAND);

    m_editor->Bind(wxEVT_COMMAND_PROPERTY_EDITOR_SELECTED, &wxAdvancedSettingsPanel::OnSelected, this);
    m_editor->Bind(wxEVT_COMMAND_PROPERTY_EDITOR_CHANGED, &wxAdvancedSettingsPanel::OnChanged, this);
    // Bound on the inner grid because its changing event comes before the value is stored and can
    // be vetoed; the changed event above comes too late for that.
    m_editor->GetPropertyGrid()->Bind(wxEVT_PG_CHANGING, &wxAdvancedSettingsPanel::OnChanging, this);
    m_search->Bind(wxEVT_TEXT, &wxAdvancedSettingsPanel::OnSearchText, this);
    m_search->Bind(wxEVT_TEXT_ENTER, &wxAdvancedSettingsPanel::OnSearchEnter, this);
    m_search->Bind(wxEVT_SEARCH, &wxAdvancedSettingsPanel::OnSearchEnter, this);
    Bind(wxEVT_BUTTON, &wxAdvancedSettingsPanel::OnPrevious, this, ID_PREVIOUS);
    Bind(wxEVT_BUTTON, &wxAdvancedSettingsPanel::OnNext, this, ID_NEXT);
    // Index 0 is the first result and -1 means none, so there is something to go back to only from
    // 1 upwards.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_currentResult > 0); }, ID_PREVIOUS);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            // The size becomes an int before 1 is subtracted: an empty list gives -1, where the
            // unsigned size would wrap round to a huge number. With three results the button works
            // at indexes 0 and 1.
            event.Enable(m_currentResult >= 0 && m_currentResult < static_cast<int>(m_searchResults.size()) - 1);
        },
        ID_NEXT);
}

bool wxAdvancedSettingsPanel::SetDocument(wxAdvancedSettingsDocument* document,
                                          const wxAdvancedSettingsDocument* defaults)
{
    // Must come before m_document changes: an edit still open is checked against, and belongs to,
    // the document it was typed for.
    m_editor->CommitPendingEdit();
    m_description->Clear();
    m_document = document;
    // Without a document the defaults are dropped as well, so no pointer to them outlasts the
    // detaching.
    m_defaults = document ? defaults : nullptr;
    m_editor->SetData(document ? &document->GetData() : nullptr);
    return true;
}

void wxAdvancedSettingsPanel::Reload()
{
    if (!m_document)
        return;
    TransferDataFromWindow();
    // The stored defaults are passed again, since leaving the argument out would reset them to
    // none.
    SetDocument(m_document, m_defaults);
}

// Writes the description itself rather than count on a selection event from the editor. A label
// that the document does not know leaves the box as it was.
void wxAdvancedSettingsPanel::SelectProperty(const wxString& displayName, bool focus)
{
    m_editor->SelectProperty(displayName, focus);
    if (m_document) {
        if (tlProperty* property = m_document->GetData().FindPropertyByDisplayName(displayName))
            m_description->SetValue(DescribeSetting(property));
    }
}

bool wxAdvancedSettingsPanel::TransferDataToWindow()
{
    m_editor->FitLabelColumn();
    const bool done = wxPanel::TransferDataToWindow();
    // Used once and then cleared; otherwise each later transfer would pull the selection back to
    // this setting.
    if (!m_pendingSelection.empty()) {
        SelectProperty(m_pendingSelection, false);
        m_pendingSelection.clear();
    }
    return done;
}

bool wxAdvancedSettingsPanel::TransferDataFromWindow()
{
    m_editor->CommitPendingEdit();
    return wxPanel::TransferDataFromWindow();
}

wxString wxAdvancedSettingsPanel::GetDescription() const
{
    return m_description->GetValue();
}

// Builds, for example, "Type: whole number. Default: 10. Now: 12." below the help text. The
// property must not be null.
wxString wxAdvancedSettingsPanel::DescribeSetting(const tlProperty* property) const
{
    wxString text;
    if (!property->GetHelp().empty())
        text = wxGetTranslation(property->GetHelp()) + wxS("\n");
    text += wxString::Format(_("Type: %s."), TypeLabel(property));
    // Defaults are matched by the setting's name, not its label; a setting they lack simply gets
    // no "Default" part.
    if (m_defaults) {
        if (const tlProperty* original = m_defaults->GetProperties().FindProperty(property->GetName()))
            text += wxS(" ") + wxString::Format(_("Default: %s."), ValueText(original->GetValue()));
    }
    text += wxS(" ") + wxString::Format(_("Now: %s."), ValueText(property->GetValue()));
    return text;
}

void wxAdvancedSettingsPanel::OnSelected(wxPropertyEditorCtrlEvent& event)
{
    const tlProperty* property = event.GetProperty();
    if (!m_document || !property) {
        m_description->Clear();
        return;
    }
    m_description->SetValue(DescribeSetting(property));
}

// The description holds the value as text, so it must be rebuilt to show the new one. Skipping the
// event lets further handlers see the change.
void wxAdvancedSettingsPanel::OnChanged(wxPropertyEditorCtrlEvent& event)
{
    if (const tlProperty* property = event.GetProperty())
        m_description->SetValue(DescribeSetting(property));
    event.Skip();
}

bool wxAdvancedSettingsPanel::CheckValue(const wxString& displayName, const wxVariant& value)
{
    if (!m_document)
        return true;
    const tlProperty* property = m_document->GetData().FindPropertyByDisplayName(displayName);
    const wxString problem = m_document->GetValueProblem(property, value);
    if (problem.empty())
        return true;
    // The reason comes first, and the setting's description follows with the value still in force,
    // as the refused one was not stored.
    m_description->SetValue(problem + wxS("\n") + DescribeSetting(property));
    wxBell();
    return false;
}

void wxAdvancedSettingsPanel::OnChanging(wxPropertyGridEvent& event)
{
    if (!event.GetProperty() || CheckValue(event.GetPropertyName(), event.GetValue()))
        return;
    // The row keeps the value typed so that it can be put right; the message is in the box below.
    event.Veto();
    // These flags leave out the grid's own beep and message box, since CheckValue has already rung
    // the bell and written the reason.
    event.SetValidationFailureBehavior(wxPG_VFB_STAY_IN_PROPERTY | wxPG_VFB_MARK_CELL);
}

void wxAdvancedSettingsPanel::DoSearch()
{
    // Reset ahead of the early returns: an emptied search field leaves no results and index -1,
    // which disables both arrow buttons.
    m_searchResults.clear();
    m_currentResult = -1;
    if (!m_document)
        return;
    // Both sides are lowered, so "COL" finds "Column width".
    const wxString text = m_search->GetValue().Lower();
    if (text.empty())
        return;
    for (wxList::compatibility_iterator node = m_document->GetProperties().GetList().GetFirst(); node;
         node = node->GetNext()) {
        const auto* property = static_cast<const tlProperty*>(node->GetData());
        const wxString label = property->GetLabel().Lower();
        // A label holding * or ? reads as a pattern; the search text never does.
        if (label.Contains(text) || MatchesWildcard(label, text))
            m_searchResults.Add(property->GetLabel());
    }
    // The first match is selected without focus, so that the user can go on typing in the search
    // field.
    if (!m_searchResults.empty()) {
        m_currentResult = 0;
        SelectProperty(m_searchResults[0], false);
    }
}

void wxAdvancedSettingsPanel::OnSearchText(wxCommandEvent&)
{
    DoSearch();
}

// The search has already run on each change of the text, so Enter only moves the keyboard to the
// editor.
void wxAdvancedSettingsPanel::OnSearchEnter(wxCommandEvent&)
{
    m_editor->SetFocus();
}

// Repeats the update handler's test, as button states are refreshed in idle time and may lag
// behind the results. The index moves before it is used: from 1 it selects result 0.
void wxAdvancedSettingsPanel::OnPrevious(wxCommandEvent&)
{
    if (m_currentResult > 0)
        SelectProperty(m_searchResults[--m_currentResult], true);
}

void wxAdvancedSettingsPanel::OnNext(wxCommandEvent&)
{
    if (m_currentResult >= 0 && m_currentResult < static_cast<int>(m_searchResults.size()) - 1)
        SelectProperty(m_searchResults[++m_currentResult], true);
}
