/*
 * Lets the user shape a pitch contour as draggable targets or as typed text, hear it applied to a
 * sample, and hand the result back to a property editor. The graph holds the contour that counts;
 * the value field beside it is a text copy that reaches the graph only when the user asks for an
 * update. Loading a value takes two steps: the string is stored first, then the graph rebuilds its
 * shapes from it and the listener is told. Previewing wraps the contour and sample text in SSML
 * for the speech engine. The dialog must be given its value and object before it is created.
 */
#include "documents/qbPitchContourEditorPanel.h"

#include "documents/qbSpeechPalette.h"
#include "foundation/TextConversions.h"
#include "framework/tsProjectManager.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "richtextutils/ContainerText.h"
#include "richtextutils/ReadingAloud.h"
#include "richtextutils/wxPropertyEditorData.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "speech/qbPitchContourCtrl.h"
#include "speech/wxTextToSpeech.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbPitchContourEditorPanel, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(qbPitchContourEditorPanel, wxPanel)
    EVT_BUTTON(qbPitchContourEditorPanel::ID_UPDATE, qbPitchContourEditorPanel::OnUpdateFromValue)
    EVT_BUTTON(qbPitchContourEditorPanel::ID_CLEAR, qbPitchContourEditorPanel::OnClear)
    EVT_BUTTON(qbPitchContourEditorPanel::ID_INSERT_TARGETS, qbPitchContourEditorPanel::OnInsertTargets)
    EVT_UPDATE_UI(qbPitchContourEditorPanel::ID_INSERT_TARGETS, qbPitchContourEditorPanel::OnUpdateInsertTargets)
    EVT_BUTTON(qbPitchContourEditorPanel::ID_PREVIEW, qbPitchContourEditorPanel::OnPreview)
wxEND_EVENT_TABLE()
// clang-format on

qbPitchContourEditorPanel::qbPitchContourEditorPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                     const wxSize& size, long style)
{
    Create(parent, id, pos, size, style);
}

// Returns false without building any controls if the base window cannot be created. The methods
// that can run without controls therefore test their pointers first.
bool qbPitchContourEditorPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style)
{
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    if (!wxPanel::Create(parent, id, pos, size, style, wxT("panel")))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void qbPitchContourEditorPanel::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // Margins and minimum sizes are given in dialog units and converted to pixels, so they follow
    // the dialog font.
    const int border = ConvertDialogToPixels(wxSize(3, 3)).x;
    m_graph = new qbPitchContourCtrl(this, ID_GRAPH, wxDefaultPosition, wxDefaultSize, wxBORDER_THEME);
    m_graph->SetMinSize(ConvertDialogToPixels(wxSize(67, 62)));
    m_graph->SetHelpText(_("Drag the targets, or choose one with Page Up and Page Down and move it with the arrow "
                           "keys."));
    m_graph->SetToolTip(m_graph->GetHelpText());
    // Edits made in the graph are copied to the value field and then passed to the panel's
    // listener. m_value is assigned only further down, so the graph must not report a change
    // before this method has finished.
    m_graph->SetChangeListener([this](const wxString& value) {
        m_value->SetValue(value);
        Changed(value);
    });
    top->Add(m_graph, 1, wxGROW | wxALL, border);

    top->Add(new wxStaticText(this, wxID_STATIC, _("&Pitch contour value:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    const int fieldHeight = ConvertDialogToPixels(wxSize(0, 31)).y;
    m_value = new wxRichTextCtrl(this, ID_VALUE, wxString(), wxDefaultPosition, wxSize(-1, fieldHeight),
                                 wxRE_MULTILINE | wxWANTS_CHARS);
    m_value->SetHelpText(_("Space-separated (time,pitch) values expressed as percentages."));
    top->Add(m_value, 0, wxGROW | wxALL, border);
    auto* update = new wxButton(this, ID_UPDATE, _("&Update from Value"));
    update->SetHelpText(_("Updates the contour from the edited value of (time,pitch) pairs."));
    top->Add(update, 0, wxALIGN_RIGHT | wxALL, border);

    top->Add(new wxStaticText(this, wxID_STATIC, _("&Text:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_testText = new wxRichTextCtrl(this, ID_TEST_TEXT, wxString(), wxDefaultPosition, wxSize(-1, fieldHeight),
                                    wxRE_MULTILINE | wxWANTS_CHARS);
    m_testText->SetHelpText(_("Test text for the pitch contour."));
    top->Add(m_testText, 0, wxGROW | wxALL, border);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxGROW | wxALL, border);
    auto* clear = new wxButton(this, ID_CLEAR, _("C&lear"));
    clear->SetHelpText(_("Clears the contour targets."));
    row->Add(clear, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, border);
    auto* insert = new wxButton(this, ID_INSERT_TARGETS, _("&Insert Targets"));
    insert->SetHelpText(_("Inserts new targets."));
    row->Add(insert, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, border);
    // The range of 1 to 100 keeps the count usable by EvenTargets, where even 100 targets still
    // get distinct whole-number times.
    m_count = new wxSpinCtrl(this, ID_COUNT, wxT("5"), wxDefaultPosition, wxDefaultSize,
                             wxSP_ARROW_KEYS, 1, 100, 5);
    m_count->SetHelpText(_("How many targets Insert Targets makes."));
    row->Add(m_count, 0, wxALIGN_CENTER_VERTICAL);
    row->AddStretchSpacer();
    auto* preview = new wxButton(this, ID_PREVIEW, _("&Preview"));
    preview->SetHelpText(_("Speaks the text using the current pitch contour, where supported."));
    row->Add(preview, 0, wxALIGN_CENTER_VERTICAL);
    // The help texts double as tooltips, so each wording is kept in one place. The casts give the
    // braced list a single element type, which the loop needs because the controls are of
    // different classes.
    for (wxWindow* control : {static_cast<wxWindow*>(m_value), static_cast<wxWindow*>(update),
                              static_cast<wxWindow*>(m_testText), static_cast<wxWindow*>(clear),
                              static_cast<wxWindow*>(insert), static_cast<wxWindow*>(m_count),
                              static_cast<wxWindow*>(preview)})
        control->SetToolTip(control->GetHelpText());
}

// Does nothing when no listener is set, so the panel also works on its own, as it does inside the
// dialog.
void qbPitchContourEditorPanel::Changed(const wxString& value)
{
    if (m_listener)
        m_listener(value);
}

// Stores the string in both the graph and the value field without calling Changed itself. Callers
// here follow it with UpdateFromValue, which rebuilds the shapes and tells the listener.
void qbPitchContourEditorPanel::SetContourValue(const wxString& value)
{
    if (m_graph)
        m_graph->SetValue(value);
    if (m_value)
        m_value->SetValue(value);
}

// Reads the graph rather than the value field, so text typed there but not yet applied with the
// update button is not part of the result.
wxString qbPitchContourEditorPanel::GetContourValue() const
{
    return m_graph ? m_graph->GetValue() : wxString();
}

// Works from the string the graph already holds, so the new value must be stored there first. The
// listener gets the value read back after the shapes are rebuilt.
void qbPitchContourEditorPanel::UpdateFromValue()
{
    if (!m_graph)
        return;
    m_graph->CreateShapesFromValue();
    Changed(m_graph->GetValue());
}

void qbPitchContourEditorPanel::SetTestText(const wxString& text)
{
    if (m_testText)
        m_testText->SetValue(text);
}

wxString qbPitchContourEditorPanel::GetTestText() const
{
    return m_testText ? m_testText->GetValue() : wxString();
}

// Spreads the targets over 0 to 100 percent with both ends included, rounding to the nearest whole
// number by adding 0.5 before the cast. A count of 5 gives times 0, 25, 50, 75 and 100; a count of
// 4 gives 0, 33, 67 and 100.
wxString qbPitchContourEditorPanel::EvenTargets(int count)
{
    qbPitchContourTargetArray targets;
    for (int i = 0; i < count; ++i) {
        qbPitchContourTarget target;
        // A single target goes in the middle, since the general formula would divide by count - 1,
        // which is zero here.
        if (count == 1)
            target.SetTime(50L);
        else
            target.SetTime(static_cast<long>(static_cast<float>(i) / static_cast<float>(count - 1) * 100.0f + 0.5f));
        // Every new target starts at pitch 0, giving a flat line for the user to bend.
        target.SetPitch(0L);
        targets.Add(target);
    }
    return FormatContour(targets);
}

// Builds a complete SSML document with one prosody element around the text.
wxString qbPitchContourEditorPanel::PreviewMarkup(const wxString& contour, const wxString& text,
                                                  const wxString& language)
{
    // An empty language, or one containing a percent sign, cannot serve as xml:lang and is
    // replaced by English.
    const wxString lang = language.empty() || language.Contains("%") ? wxString("en") : language;
    // EscapeXml changes its argument in place, so it works on a copy. Without it, an ampersand or
    // angle bracket in the sample text would break the markup.
    wxString escaped = text;
    EscapeXml(escaped);
    // The contour goes in as stored: the graph only ever holds percentages and brackets.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<speak version=\"1.1\" "
           "xmlns=\"http://www.w3.org/2001/10/synthesis\" xml:lang=\"" +
           lang + "\">\n<prosody contour=\"" + contour + "\">" + escaped + "</prosody></speak>";
}

void qbPitchContourEditorPanel::OnUpdateFromValue(wxCommandEvent&)
{
    // The typed text has to reach the graph first, because UpdateFromValue looks only at what the
    // graph holds.
    if (m_graph && m_value)
        m_graph->SetValue(m_value->GetValue());
    UpdateFromValue();
}

void qbPitchContourEditorPanel::OnClear(wxCommandEvent&)
{
    SetContourValue(wxString());
    UpdateFromValue();
}

void qbPitchContourEditorPanel::OnInsertTargets(wxCommandEvent&)
{
    // Targets are inserted only into an empty contour that has no error, so existing ones are not
    // overwritten. This repeats the test that enables the button and adds the count, which is read
    // only once its control is known to exist.
    if (!m_graph || m_graph->GetError() || m_graph->GetShapeCount() > 0 || !m_count || m_count->GetValue() < 1)
        return;
    SetContourValue(EvenTargets(m_count->GetValue()));
    UpdateFromValue();
}

void qbPitchContourEditorPanel::OnUpdateInsertTargets(wxUpdateUIEvent& event)
{
    // With targets already present, the user has to clear the contour before the button becomes
    // available.
    event.Enable(m_graph && !m_graph->GetError() && m_graph->GetShapeCount() == 0);
}

// Speaks the sample text with the contour the graph holds now. It ends silently if speech is
// switched off in the settings, if the text or contour is empty, or if there is no speech facade,
// project or current configuration; only missing SSML support brings up a message.
void qbPitchContourEditorPanel::OnPreview(wxCommandEvent&)
{
    if (!qbProjectAppServices::Get().GetAdvancedSettingBool(wxT("Text to speech"), true))
        return;
    const wxString text = GetTestText();
    const wxString contour = GetContourValue();
    wxTextToSpeech* facade = GetReadingAloudFacade();
    tsProjectManager* manager = tsProjectManager::Get();
    auto* project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
    if (text.empty() || contour.empty() || !facade || !project || !project->GetCurrentConfiguration())
        return;
    wxTTSSpeechSettings settings;
    // The profile's settings are applied only if they were found and name an engine; otherwise the
    // facade keeps its present setup.
    const bool withProfile = qbSpeechPalettePanel::GetProfileSpeechSettings(*project, settings);
    wxString ignored;
    if (withProfile && !settings.m_engineName.empty())
        settings.Apply(facade, ignored);
    // Tested after the settings are applied, because they may change the engine whose capabilities
    // are being asked about.
    if (!facade->HasCapability(wxTTS_CAP_SSML_INPUT)) {
        wxMessageBox(_("Sorry, the selected speech engine does not support SSML."), wxTheApp->GetAppDisplayName(),
                     wxOK | wxICON_INFORMATION, wxGetTopLevelParent(this));
        return;
    }
    const wxString markup = PreviewMarkup(contour, text, project->GetProjectData().m_basicInfo.GetLanguage());
    // Speech still running is stopped first, so pressing the button again restarts the preview
    // with the current contour.
    if (facade->IsSpeaking())
        facade->Stop();
    // Set before Speak because the string handed over is a whole SSML document, not plain text.
    facade->SetProperty("Input format", "SSML");
    facade->Speak(markup, 1);
}

wxIMPLEMENT_DYNAMIC_CLASS(qbPitchContourEditorDialog, wxDialog);

// The initial value and the object must be set before this call, since CreateControls reads both
// while filling the panel.
bool qbPitchContourEditorDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                        const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, pos, size, style, wxT("dialog")))
        return false;
    CreateControls();
    Centre();
    return true;
}

void qbPitchContourEditorDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_panel = new qbPitchContourEditorPanel(this, 10001, wxDefaultPosition, wxDefaultSize,
                                            wxTAB_TRAVERSAL | wxBORDER_NONE);
    top->Add(m_panel, 1, wxGROW | wxALL, 5);
    wxSizer* buttons = CreateStdDialogButtonSizer(wxOK | wxCANCEL);
    top->Add(buttons, 0, wxGROW | wxALL, 5);
    // CreateStdDialogButtonSizer returns only the sizer, so the buttons are looked up by their
    // standard ids.
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->SetToolTip(_("Confirms your choices."));
    if (wxWindow* cancel = FindWindow(wxID_CANCEL))
        cancel->SetToolTip(_("Cancels this operation."));
    // The element's own text is the first thing to hear the contour on.
    auto* start = wxDynamicCast(m_object, wxRichTextField);
    // The cast gives null for no object or for one that is not a field, and the sample text then
    // stays empty. The TagId property is required before searching for the matching end tag; the
    // text between the two becomes the sample.
    if (start && start->GetProperties().HasProperty(wxT("TagId"))) {
        if (wxRichTextField* end = FindEndTagById(start)) {
            const wxString text = GetTextBetweenObjects(start, end);
            if (!text.empty())
                m_panel->SetTestText(text);
        }
    }
    // Storing the value and then rebuilding shows the starting contour as shapes as soon as the
    // dialog opens.
    m_panel->SetContourValue(m_initialValue);
    m_panel->UpdateFromValue();
}

wxString qbPitchContourEditorDialog::GetContourValue() const
{
    return m_panel ? m_panel->GetContourValue() : wxString();
}

// Registers the dialog as the editor for values of the pitchcontour type. The callback captures
// nothing: the starting value and edited object come in as arguments, and the answer goes out
// through result.
void InstallPitchContourPropertyEditor()
{
    wxPropertyEditorData::SetCustomValueEditor(
        wxT("pitchcontour"), [](wxWindow* parent, wxObject* context, const wxString& value, wxString& result) {
            qbPitchContourEditorDialog dialog;
            dialog.SetInitialValue(value);
            dialog.SetObject(wxDynamicCast(context, wxRichTextObject));
            if (!dialog.Create(parent))
                return false;
            // On cancel, as on failed creation, result is left untouched and false is returned.
            if (dialog.ShowModal() != wxID_OK)
                return false;
            // The panel can still be read after ShowModal returns, because the dialog lives on the
            // stack until the callback ends.
            result = dialog.GetContourValue();
            return true;
        });
}
