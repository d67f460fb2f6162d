/*
 * Lets the user edit the speech settings of one tagged element in rich text and puts the result
 * back into the document. EditObject finds the start tag, reads its properties, runs the dialog on
 * a copy of them and acts on the id the dialog returns. Inside the dialog a property grid and a
 * pitch contour page work on the same m_data: contour edits are written to the grid's row, and a
 * value being typed in the grid is committed before the contour is drawn again. Starting values
 * and the button choice go in before Create.
 */
#include "documents/qbSpeechPropertiesDialog.h"

#include "documents/qbPitchContourEditorPanel.h"
#include "project/qbModule.h"

#include "richtextutils/ContainerText.h"
#include "richtextutils/templates/ElementKindSupport.h"
#include "richtextutils/wxPropertyEditorCtrl.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "speech/qbPitchContourCtrl.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

namespace {

const int kSpeechPropertiesHelpTopic = 1263;

// The function-local static is built on first use, so a runner can be set even during static
// initialisation. While it is empty, RunDialog falls back to ShowModal.
qbSpeechTagCustomisation::DialogRunner& DialogRunnerHook()
{
    static qbSpeechTagCustomisation::DialogRunner runner;
    return runner;
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(qbSpeechPropertiesDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(qbSpeechPropertiesDialog, wxDialog)
    EVT_BUTTON(qbSpeechPropertiesDialog::ID_ALL_PROPERTIES, qbSpeechPropertiesDialog::OnObjectButton)
    EVT_BUTTON(qbSpeechPropertiesDialog::ID_DELETE_OBJECT, qbSpeechPropertiesDialog::OnObjectButton)
wxEND_EVENT_TABLE()
// clang-format on

wxArrayString qbSpeechPropertiesDialog::GetSpeechCategories()
{
    return wxStringTokenize(wxT("speechattributes,speechproperties,languageattribute"), wxT(","));
}

bool qbSpeechPropertiesDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                      const wxSize& size, long style)
{
    // Set before the window is created because wxDIALOG_EX_CONTEXTHELP has no effect afterwards.
    // SetExtraStyle replaces the whole set of flags, so the event blocking that a dialog normally
    // has is listed again.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, title, pos, size, style, wxT("dialog")))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    Centre();
    return true;
}

void qbSpeechPropertiesDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* notebook = new wxNotebook(this, ID_NOTEBOOK);
    top->Add(notebook, 1, wxGROW | wxALL, 5);
    auto* page = new wxPanel(notebook, ID_SPEECH_PAGE);
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    page->SetSizer(pageSizer);
    m_editor = new wxPropertyEditorCtrl(page, ID_PROPERTY_EDITOR, wxDefaultPosition,
                                        page->ConvertDialogToPixels(wxSize(280, 197)));
    pageSizer->Add(m_editor, 1, wxGROW | wxALL, 5);
    m_helpText = new wxTextCtrl(page, ID_HELP_TEXT, wxString(), wxDefaultPosition,
                                page->ConvertDialogToPixels(wxSize(67, 37)), wxTE_MULTILINE | wxTE_READONLY);
    pageSizer->Add(m_helpText, 0, wxGROW | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    notebook->AddPage(page, _("Speech"));
    m_editor->Bind(wxEVT_COMMAND_PROPERTY_EDITOR_SELECTED, &qbSpeechPropertiesDialog::OnPropertySelected, this);
    m_notebook = notebook;
    auto* contourPage = new wxPanel(notebook, ID_CONTOUR_PAGE);
    auto* contourSizer = new wxBoxSizer(wxVERTICAL);
    contourPage->SetSizer(contourSizer);
    m_contourEditor = new qbPitchContourEditorPanel(contourPage, ID_CONTOUR_EDITOR, wxDefaultPosition, wxDefaultSize,
                                                    wxTAB_TRAVERSAL | wxBORDER_NONE);
    // Edits made in the panel come back through this listener to ContourEdited, which stores them
    // in m_data.
    m_contourEditor->SetChangeListener([this](const wxString& value) { ContourEdited(value); });
    contourSizer->Add(m_contourEditor, 1, wxGROW | wxALL, 5);
    // Added second, so its index is 1, the number OnPageChanged compares with. Adding a page
    // before it means changing that test too.
    notebook->AddPage(contourPage, _("Pitch Contour"));
    // Bound after both pages are in place, so page changes raised while they are being added do
    // not reach the handler.
    notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &qbSpeechPropertiesDialog::OnPageChanged, this);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxGROW | wxALL, 5);
    auto* allButton = new wxButton(this, ID_ALL_PROPERTIES, _("&All Properties"));
    allButton->SetToolTip(_("Shows all available properties."));
    row->Add(allButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    // The flag is read only here and for the delete button below, so SetShowObjectButtons has no
    // effect once Create has run.
    allButton->Show(m_showObjectButtons);
    auto* deleteButton = new wxButton(this, ID_DELETE_OBJECT, _("&Delete Object"));
    deleteButton->SetToolTip(_("Deletes the start and end tags."));
    row->Add(deleteButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    deleteButton->Show(m_showObjectButtons);
    row->AddStretchSpacer();
    wxStdDialogButtonSizerEx* buttons = wxCreateStdDialogButtonSizerEx(this, wxOK | wxCANCEL | wxHELP);
    // These lookups find the buttons by id and rely on wxOK, wxCANCEL and wxHELP being requested
    // above; a flag dropped there needs its line dropped here.
    FindWindow(wxID_OK)->SetToolTip(_("Confirms your choices."));
    FindWindow(wxID_CANCEL)->SetToolTip(_("Cancels this operation."));
    FindWindow(wxID_HELP)->SetToolTip(_("Shows help on this dialog."));
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent&) {
             qbModule::ShowHelpTopic(wxString::Format("%d", kSpeechPropertiesHelpTopic), this);
         },
         wxID_HELP);
    row->Add(buttons, 0, wxALIGN_CENTER_VERTICAL);
}

bool qbSpeechPropertiesDialog::TransferDataToWindow()
{
    if (m_editor)
        m_editor->SetData(&m_data);
    ShowContour();
    return wxDialog::TransferDataToWindow();
}

void qbSpeechPropertiesDialog::ShowContour()
{
    if (!m_contourEditor)
        return;
    // Null when the element has no such property; the panel is then disabled and given an empty
    // value.
    const tlProperty* contour = m_data.GetProperties().FindProperty(wxT("Voice pitch contour"));
    m_contourEditor->Enable(contour != nullptr);
    // The element's own text is the first thing to hear the contour on.
    if (auto* start = wxDynamicCast(m_object, wxRichTextField))
        if (wxRichTextField* end = FindEndTagById(start))
            m_contourEditor->SetTestText(GetTextBetweenObjects(start, end));
    m_contourEditor->SetContourValue(contour ? contour->GetValueAsString() : wxString());
    m_contourEditor->UpdateFromValue();
}

void qbSpeechPropertiesDialog::ContourEdited(const wxString& value)
{
    tlProperty* contour = m_data.GetProperties().FindProperty(wxT("Voice pitch contour"));
    if (!contour || contour->GetValueAsString() == value)
        return;
    // The new variant is given the old one's name, since a wxVariant built from a string alone has
    // an empty name.
    contour->SetValue(wxVariant(value, contour->GetValue().GetName()));
    if (m_editor)
        m_editor->RefreshProperty(contour);
}

// Page changes are command events and travel up from nested controls, so the handler checks that
// the event came from the dialog's own notebook.
void qbSpeechPropertiesDialog::OnPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    // A value still being typed in the grid is what the graph shows.
    if (event.GetEventObject() == m_notebook && m_editor && event.GetSelection() == 1) {
        // Must come before ShowContour, which reads m_data: the other way round the graph would
        // show the value from before the typing.
        m_editor->CommitPendingEdit();
        ShowContour();
    }
}

bool qbSpeechPropertiesDialog::TransferDataFromWindow()
{
    if (!wxDialog::TransferDataFromWindow())
        return false;
    if (m_editor)
        m_editor->CommitPendingEdit();
    return true;
}

void qbSpeechPropertiesDialog::OnPropertySelected(wxPropertyEditorCtrlEvent& event)
{
    event.Skip();
    const tlProperty* property = event.GetProperty();
    if (m_helpText)
        m_helpText->SetValue(property && !property->GetHelp().empty() ? wxGetTranslation(property->GetHelp())
                                                                      : wxString());
}

// Validates and transfers as OK does, so a failing check keeps the dialog open. EndModal is valid
// only in a modal run; when a runner drives the dialog another way, the id is left as the return
// code instead.
void qbSpeechPropertiesDialog::OnObjectButton(wxCommandEvent& event)
{
    if (!Validate() || !TransferDataFromWindow())
        return;
    if (IsModal())
        EndModal(event.GetId());
    else
        SetReturnCode(event.GetId());
}

wxIMPLEMENT_DYNAMIC_CLASS(qbSpeechTagCustomisation, wxRichTextHTMLTagCustomisation);

void qbSpeechTagCustomisation::SetDialogRunner(DialogRunner runner)
{
    DialogRunnerHook() = std::move(runner);
}

int qbSpeechTagCustomisation::RunDialog(qbSpeechPropertiesDialog& dialog)
{
    return DialogRunnerHook() ? DialogRunnerHook()(dialog) : dialog.ShowModal();
}

bool qbSpeechTagCustomisation::EditProperties(wxRichTextSpecialObjectTemplate*, wxRichTextCtrl* control,
                                              wxRichTextSpecialObject&, const wxRichTextRange&,
                                              wxRichTextObject* object)
{
    return EditObject(control, object);
}

bool qbSpeechTagCustomisation::EditObject(wxRichTextCtrl* control, wxRichTextObject* object)
{
    if (!control || !object || (!IsElementStart(object) && !IsElementEnd(object)))
        return false;
    // Either tag may be passed in; an end tag is traced to its start because the properties are
    // read from the start.
    wxRichTextObject* start = IsElementEnd(object) ? FindStartTagById(object) : object;
    if (!start)
        return false;
    // Kept unchanged as the baseline: the dialog edits a copy, and comparing the two later decides
    // whether the document is touched.
    wxRichTextHTMLPropertyData read;
    read.SetGroupPatterns(qbSpeechPropertiesDialog::GetSpeechCategories());
    read.FillFromObject(start);

    qbSpeechPropertiesDialog dialog;
    dialog.GetPropertyData() = read;
    dialog.SetObject(start);
    if (!dialog.Create(wxGetTopLevelParent(control), 10000, _("Speech Properties")))
        return false;
    const int result = RunDialog(dialog);
    // Returns before the edited values are applied, so changes made in the dialog are dropped when
    // the element is deleted.
    if (result == qbSpeechPropertiesDialog::ID_DELETE_OBJECT)
        return DeleteElement(control, start);
    if (result != wxID_OK && result != qbSpeechPropertiesDialog::ID_ALL_PROPERTIES)
        return false;
    // Noted before the replacement, because start is no longer the object in the text afterwards.
    // With start at position 12, the copy is found again by asking the container for the leaf at
    // 12.
    wxRichTextParagraphLayoutBox* container = start->GetParentContainer();
    const long position = start->GetRange().GetStart();
    if (dialog.GetPropertyData() != read) {
        // The edits go into a clone so that the original keeps its old values for undo.
        wxRichTextObject* changed = start->Clone();
        dialog.GetPropertyData().ApplyToObject(changed);
        ReplaceObjectWithUndo(control, start, changed, _("Change Object Properties"));
        // The copy stands where the start stood.
        start = container ? container->GetLeafObjectAtPosition(position) : nullptr;
    }
    // OK counts as success even when the values were equal and no replacement was made.
    if (result == wxID_OK)
        return true;
    // Only All Properties gets this far. The object found at the old position must still be an
    // element start before the general editor is opened on it.
    if (!start || !IsElementStart(start))
        return false;
    wxRichTextSpecialObject special(start, wxString());
    return wxRichTextHTMLElementTemplate::EditElementProperties(control, special, start->GetRange(), start);
}

void qbSpeechTagCustomisation::Install(wxRichTextHTMLTagDescriptionRegistry* tags)
{
    for (const wxChar* name : {wxT("speech"), wxT("pause")}) {
        wxRichTextHTMLTagDescription* tag = tags ? tags->FindTag(name) : nullptr;
        // A tag that already has this handler keeps it, so calling Install again changes nothing;
        // a tag with no handler or one of another class gets a new one.
        if (tag && !wxDynamicCast(tag->GetHandler(), qbSpeechTagCustomisation))
            tag->SetHandler(new qbSpeechTagCustomisation);
    }
}
