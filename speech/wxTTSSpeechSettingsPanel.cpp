/*
 * Builds the controls for the speech settings and moves values between them, the panel's settings
 * record and the speech facade that the record points to. Speed, volume, pitch and the test text
 * travel through validators bound to the record, while voices, variants, description and web link
 * are filled by hand from the facade. Testing, resetting, changing the engine and opening its
 * properties all read the controls back first, so that record and facade hold what is on screen.
 * The record must have its facade before the lists can be filled. The dialog only wraps the panel
 * and hands it a copy of the caller's record.
 */
#include "speech/wxTTSSpeechSettingsPanel.h"

#include "speech/wxTTSCustomPronunciationDialog.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/cshelp.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

// Shared by all panels and read while controls are being created, so a change reaches only the
// panels built after it.
bool wxTTSSpeechSettingsPanel::sm_showToolTips = true;

namespace {

// Names the facade property that TestSpeech reads, sets to false for the test and then puts back.
const char* const kNoSubstitutions = "No pronunciation substitutions";

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxTTSSpeechSettingsPanel, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(wxTTSSpeechSettingsPanel, wxPanel)
    EVT_CHOICE(ID_ENGINE, wxTTSSpeechSettingsPanel::OnEngineChosen)
    EVT_BUTTON(ID_PROPERTIES, wxTTSSpeechSettingsPanel::OnButton)
    EVT_BUTTON(ID_TEST, wxTTSSpeechSettingsPanel::OnButton)
    EVT_BUTTON(ID_PRONUNCIATIONS, wxTTSSpeechSettingsPanel::OnButton)
    EVT_BUTTON(ID_RESET, wxTTSSpeechSettingsPanel::OnButton)
    EVT_UPDATE_UI(ID_PROPERTIES, wxTTSSpeechSettingsPanel::OnUpdateCapability)
    EVT_UPDATE_UI(ID_VOICE, wxTTSSpeechSettingsPanel::OnUpdateCapability)
    EVT_UPDATE_UI(ID_VOICE_VARIANT, wxTTSSpeechSettingsPanel::OnUpdateCapability)
    EVT_UPDATE_UI(ID_SPEED, wxTTSSpeechSettingsPanel::OnUpdateCapability)
    EVT_UPDATE_UI(ID_VOLUME, wxTTSSpeechSettingsPanel::OnUpdateCapability)
    EVT_UPDATE_UI(ID_PITCH, wxTTSSpeechSettingsPanel::OnUpdateCapability)
wxEND_EVENT_TABLE()
// clang-format on

wxTTSSpeechSettingsPanel::wxTTSSpeechSettingsPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                   const wxSize& size, long style)
{
    // A constructor cannot return Create's result; a caller that has to know whether the window
    // was made uses the default constructor and calls Create itself.
    Create(parent, id, pos, size, style);
}

// The window has to exist before CreateControls, since the controls become its children, and the
// sizer has to be filled before Fit can take the panel's size from it.
bool wxTTSSpeechSettingsPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                      long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, wxT("panel")))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    Centre();
    return true;
}

// Gives a control its context help, and the same text as a tooltip if tooltips are switched on at
// this moment.
void wxTTSSpeechSettingsPanel::SetHelp(wxWindow* control, const wxString& text)
{
    control->SetHelpText(text);
    if (ShowToolTips())
        control->SetToolTip(text);
}

void wxTTSSpeechSettingsPanel::CreateControls()
{
    // Dialog units follow the panel's font, so the margins grow with the text; only the horizontal
    // part of the converted size is used.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    // The controls sit one border inside this sizer, which itself sits one border inside the outer
    // one, so the panel's edge gets twice the margin.
    m_innerSizer = new wxBoxSizer(wxVERTICAL);
    outer->Add(m_innerSizer, 1, wxEXPAND | wxALL, border);

    // The engine with its Properties button, and the engine's web site at the right of the row.
    m_innerSizer->Add(new wxStaticText(this, wxID_STATIC, _("Speech &engine:")), 0, wxLEFT | wxRIGHT | wxTOP,
                      border);
    auto* engineRow = new wxBoxSizer(wxHORIZONTAL);
    m_innerSizer->Add(engineRow, 0, wxEXPAND);
    // The width is 120 dialog units; the height of -1 leaves the choice at its natural height.
    m_engine = new wxChoice(this, ID_ENGINE, wxDefaultPosition, wxSize(ConvertDialogToPixels(wxSize(120, 0)).x, -1));
    SetHelp(m_engine, _("The speech engine to use."));
    engineRow->Add(m_engine, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* properties = new wxButton(this, ID_PROPERTIES, _("&Properties"));
    SetHelp(properties, _("Shows the properties for this speech engine."));
    engineRow->Add(properties, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    engineRow->AddStretchSpacer();
    m_webSite = new wxHyperlinkCtrl(this, ID_WEB_SITE, _("Speech engine web site"), wxString(), wxDefaultPosition,
                                    wxDefaultSize, wxHL_ALIGN_LEFT | wxHL_CONTEXTMENU | wxNO_BORDER);
    engineRow->Add(m_webSite, 0, wxALIGN_BOTTOM | wxALL, border);
    // It starts hidden because it has no address yet; TransferDataToWindow sets one and shows the
    // link when the engine names a site.
    m_webSite->Hide();

    m_innerSizer->Add(new wxStaticText(this, wxID_STATIC, _("&Description:")), 0, wxLEFT | wxRIGHT | wxTOP,
                      border);
    m_description = new wxTextCtrl(this, ID_DESCRIPTION, wxString(), wxDefaultPosition,
                                   wxSize(-1, ConvertDialogToPixels(wxSize(0, 35)).y),
                                   wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH);
    m_innerSizer->Add(m_description, 1, wxEXPAND | wxALL, border);

    // The voice and its variant at the left, the three percentages in a grid at the right.
    auto* voiceRow = new wxBoxSizer(wxHORIZONTAL);
    m_innerSizer->Add(voiceRow, 0, wxEXPAND);
    auto* voices = new wxBoxSizer(wxVERTICAL);
    voiceRow->Add(voices, 1, wxEXPAND);
    voices->Add(new wxStaticText(this, wxID_STATIC, _("Vo&ice:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_voice = new wxComboBox(this, ID_VOICE, wxString(), wxDefaultPosition, wxDefaultSize, wxArrayString(),
                             wxCB_DROPDOWN);
    SetHelp(m_voice, _("The voice to use."));
    voices->Add(m_voice, 0, wxEXPAND | wxALL, border);
    voices->Add(new wxStaticText(this, wxID_STATIC, _("V&oice variant:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    // Read-only, so the index of the selection is enough to identify the variant;
    // TransferDataFromWindow turns that index back into the untranslated name.
    m_voiceVariant = new wxComboBox(this, ID_VOICE_VARIANT, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxArrayString(), wxCB_READONLY);
    SetHelp(m_voiceVariant, _("The voice variant."));
    voices->Add(m_voiceVariant, 0, wxEXPAND | wxALL, border);

    // Three columns: label, spin control and percent sign. The gaps are zero because the items
    // bring their own borders.
    auto* numbers = new wxFlexGridSizer(3, 0, 0);
    voiceRow->Add(numbers, 0, wxALIGN_BOTTOM | wxALL, border);
    // One row for each percentage, so that the three controls are built alike. The texts are only
    // marked for translation here and are translated in the loop, when the language is known.
    const struct
    {
        int id;
        const char* label;
        const char* help;
        // Points into m_settings, so the record has to stay where it is while the control lives.
        // SetSettings copies into the same object and leaves this pointer good.
        int* value;
        // Where the loop stores the finished control, which sets m_speed, m_volume or m_pitch.
        wxSpinCtrl** control;
    } rows[] = {
        {ID_SPEED, wxTRANSLATE("&Speed:"), wxTRANSLATE("The voice speed."), &m_settings.m_speed, &m_speed},
        {ID_VOLUME, wxTRANSLATE("Vol&ume:"), wxTRANSLATE("The voice volume."), &m_settings.m_volume, &m_volume},
        {ID_PITCH, wxTRANSLATE("&Pitch:"), wxTRANSLATE("The voice pitch."), &m_settings.m_pitch, &m_pitch},
    };
    for (const auto& row : rows) {
        numbers->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation(row.label)), 0,
                     wxALIGN_CENTER_VERTICAL | wxALL, border);
        // At the toolkit's own width: GTK complains of a spin control given less than its buttons need.
        auto* spin = new wxSpinCtrl(this, row.id, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                    0, 100, 50);
        // The control keeps a clone of the validator, and the clone holds the same pointer into
        // the record, so the base class transfers read and write the field directly. The control
        // limits what is entered to 0 to 100.
        spin->SetValidator(wxGenericValidator(row.value));
        SetHelp(spin, wxGetTranslation(row.help));
        numbers->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        numbers->Add(new wxStaticText(this, wxID_STATIC, wxT("%")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, border);
        *row.control = spin;
    }

    // The test text, with the three buttons one under another at its right.
    m_innerSizer->Add(new wxStaticText(this, wxID_STATIC, _("Test &text:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    auto* testRow = new wxBoxSizer(wxHORIZONTAL);
    m_innerSizer->Add(testRow, 0, wxEXPAND);
    m_testText = new wxTextCtrl(this, ID_TEST_TEXT, wxString(), wxDefaultPosition,
                                ConvertDialogToPixels(wxSize(53, 31)), wxTE_MULTILINE);
    // Bound to the record as the percentages are, so ResetSpeechSettings only has to change the
    // record and transfer it to the window.
    m_testText->SetValidator(wxGenericValidator(&m_settings.m_testText));
    SetHelp(m_testText, _("Type test text here."));
    testRow->Add(m_testText, 1, wxEXPAND | wxALL, border);
    m_buttonSizer = new wxBoxSizer(wxVERTICAL);
    testRow->Add(m_buttonSizer, 0, wxALIGN_TOP);
    m_test = new wxButton(this, ID_TEST, _("Test Te&xt to Speech"));
    SetHelp(m_test, _("Click to test speech settings."));
    m_pronunciations = new wxButton(this, ID_PRONUNCIATIONS, _("Edit Custom &Pronunciations"));
    SetHelp(m_pronunciations, _("Click to define replacements for difficult words."));
    m_reset = new wxButton(this, ID_RESET, _("&Reset Speech Settings"));
    SetHelp(m_reset, _("Click to reset speech settings to the defaults."));
    for (wxButton* button : {m_test, m_pronunciations, m_reset})
        m_buttonSizer->Add(button, 0, wxEXPAND | wxALL, border);
}

// Refills the engine choice and brings the record's engine name into line with it. If the facade
// offers Alpha and Beta and the record names Gamma, the record is changed to Alpha and Alpha is
// selected; if it offers none, the record keeps its name and nothing is selected. The facade's own
// engine is not switched here.
void wxTTSSpeechSettingsPanel::UpdateEngineList(wxTTSSpeechSettings& settings)
{
    const wxArrayString names = settings.m_facade ? settings.m_facade->GetEngineNames() : wxArrayString();
    // While this is set, OnEngineChosen ignores choice events, so rebuilding the list is not taken
    // for a choice by the user.
    m_updating = true;
    m_engine->Clear();
    m_engine->Append(names);
    // The comparison is case-sensitive, so a name that differs only in its capitals counts as
    // absent.
    if (names.Index(settings.m_engineName, true) == wxNOT_FOUND && !names.empty())
        settings.m_engineName = names[0];
    if (!settings.m_engineName.empty())
        m_engine->SetStringSelection(settings.m_engineName);
    m_updating = false;
}

// Fills the engine list, then the controls with validators, then what only the facade can tell.
// Without a facade the first two steps have still run when it answers false; the voices, variants,
// link and description stay as they were.
bool wxTTSSpeechSettingsPanel::TransferDataToWindow()
{
    UpdateEngineList(m_settings);
    // Runs the validators, which copy the three percentages and the test text from the record to
    // their controls.
    wxPanel::TransferDataToWindow();
    wxTextToSpeech* facade = m_settings.m_facade;
    if (!facade)
        return false;

    m_voice->Clear();
    const wxArrayString voices = facade->GetAvailableVoices();
    if (!voices.empty())
        m_voice->Append(voices);
    // The voice shown is the facade's current one, not the record's, so a change of voice has to
    // reach the facade before this runs.
    wxString voice = facade->GetVoice();
    if (!voice.empty()) {
        // Case does not count here, unlike in the engine and variant lookups, so a voice reported
        // with other capitals still finds its entry.
        const int found = voices.Index(voice, false);
        if (found != wxNOT_FOUND) {
            m_voice->SetSelection(found);
        } else {
            // The box is editable: a voice the engine does not list can stand in it as typed.
            const wxString fallback = facade->GetDefaultVoice();
            // The engine's default takes the place of an unlisted voice; only an engine without a
            // default leaves the unlisted name in the box. The next transfer from the window
            // passes whatever stands there to the facade.
            if (!fallback.empty())
                voice = fallback;
            m_voice->SetValue(voice);
        }
    }

    m_voiceVariant->Clear();
    const wxArrayString variants = facade->GetVoiceVariants();
    // The entries keep the facade's order, so an index in the box is also an index in
    // GetVoiceVariants. Sorting the box would make TransferDataFromWindow pick the wrong variant.
    for (const wxString& variant : variants)
        m_voiceVariant->Append(wxGetTranslation(variant));
    const int variant = variants.Index(facade->GetVoiceVariant(), true);
    if (!variants.empty() && variant != wxNOT_FOUND)
        m_voiceVariant->SetSelection(variant);

    const wxString site = facade->GetPropertyString(wxT("Web site"));
    if (!site.empty()) {
        m_webSite->SetURL(site);
        m_webSite->Show();
    } else {
        m_webSite->Hide();
    }
    // Showing or hiding the link changes what the engine row needs, so the sizers have to place
    // the controls again.
    Layout();
    m_description->SetValue(facade->GetEngineDescription());
    return true;
}

bool wxTTSSpeechSettingsPanel::TransferDataFromWindow()
{
    // Has to come first: the speed, volume and pitch given to the facade below are taken from the
    // record that the validators fill here.
    wxPanel::TransferDataFromWindow();
    wxTextToSpeech* facade = m_settings.m_facade;
    if (!facade)
        return false;
    const int chosen = m_voiceVariant->GetSelection();
    // No selection means no variant, and both the facade and the record are told so.
    if (chosen == wxNOT_FOUND) {
        facade->SetVoiceVariant(wxString());
        m_settings.m_voiceVariant.clear();
    } else {
        // The box shows the names translated; the engine and the record take them as the engine
        // gives them.
        const wxArrayString variants = facade->GetVoiceVariants();
        // The variants are fetched afresh, so the index is checked against the list as it is now.
        // If the list has become too short, facade and record keep the variant they had.
        if (chosen < static_cast<int>(variants.size())) {
            facade->SetVoiceVariant(variants[chosen]);
            m_settings.m_voiceVariant = variants[chosen];
        }
    }
    // The box's text covers both a voice picked from the list and one typed in.
    const wxString voice = m_voice->GetValue();
    facade->SetVoice(voice);
    m_settings.m_voice = voice;
    facade->SetSpeed(m_settings.m_speed, wxTTS_UNIT_PERCENT);
    facade->SetVolume(m_settings.m_volume, wxTTS_UNIT_PERCENT);
    facade->SetPitch(m_settings.m_pitch, wxTTS_UNIT_PERCENT);
    return true;
}

// Stores the controls for the old engine, asks the facade to switch and refills the panel from
// whichever engine is then active. If the facade refuses, the record keeps its engine name and the
// choice returns to the previous engine.
void wxTTSSpeechSettingsPanel::OnEngineChosen(wxCommandEvent& WXUNUSED(event))
{
    if (m_updating)
        return;
    // The engine being left keeps what the controls show.
    TransferDataFromWindow();
    m_updating = true;
    if (wxTextToSpeech* facade = m_settings.m_facade) {
        // Has to be read before SetEngine, as it is the name to go back to if the switch fails.
        const wxString previous = facade->GetEngineName();
        const wxString chosen = m_engine->GetStringSelection();
        if (facade->SetEngine(chosen))
            m_settings.m_engineName = chosen;
        else
            m_engine->SetStringSelection(previous);
    }
    // Needed after a successful switch because voices, variants, description and link belong to
    // the engine.
    TransferDataToWindow();
    m_updating = false;
}

// Stores the controls first, so the engine's dialog starts from what is on screen, and refills
// them only if EditSettings answers true.
void wxTTSSpeechSettingsPanel::EditEngineProperties()
{
    wxTextToSpeech* facade = m_settings.m_facade;
    // Tested here as well as in OnUpdateCapability, because this method can be called without the
    // button.
    if (!facade || !facade->HasCapability(wxTTS_CAP_PROPERTIES_DIALOG))
        return;
    TransferDataFromWindow();
    if (facade->EditSettings(wxGetTopLevelParent(this), m_settings))
        TransferDataToWindow();
}

void wxTTSSpeechSettingsPanel::TestSpeech()
{
    // Puts the voice, variant and percentages on screen into the facade, so the test is heard with
    // them even before the user accepts the settings.
    TransferDataFromWindow();
    wxTextToSpeech* facade = m_settings.m_facade;
    if (!facade)
        return;
    // The custom pronunciations take part in a test, whatever the engine was set to.
    const bool noSubstitutions = facade->HasProperty(kNoSubstitutions) && facade->GetPropertyBool(kNoSubstitutions);
    facade->SetProperty(kNoSubstitutions, false);
    if (!facade->Speak(m_testText->GetValue(), wxTTS_FLAG_ASYNC))
        facade->ReportError(this, _("Could not start speech synthesis."));
    // Runs whether or not speech started, so a failed test does not leave the property switched
    // off. If the property did not exist before, it is set to false here.
    facade->SetProperty(kNoSubstitutions, noSubstitutions);
}

// Edits the word list held by the facade's transformer; with no facade or no transformer there is
// nothing to edit and it returns at once.
void wxTTSSpeechSettingsPanel::EditPronunciations()
{
    wxTextToSpeech* facade = m_settings.m_facade;
    if (!facade || !facade->GetTransformer())
        return;
    // The say buttons speak with what the controls show.
    TransferDataFromWindow();
    wxTTSCustomPronunciationDialog dialog(facade->GetTransformer(), wxGetTopLevelParent(this),
                                          wxTTSCustomPronunciationDialog::ID_DIALOG, _("Custom Pronunciations"));
    dialog.SetSpeechFacade(facade);
    // The list is edited in place; whoever owns it saves it once it says it changed.
    dialog.ShowModal();
}

// Voice and variant are reset in the facade, because TransferDataToWindow reads them from there;
// the percentages and the test text are reset in the record, because the validators read them from
// there. The last transfer brings both to the screen. The chosen engine stays.
void wxTTSSpeechSettingsPanel::ResetSpeechSettings()
{
    TransferDataFromWindow();
    if (wxTextToSpeech* facade = m_settings.m_facade) {
        facade->SetVoice(facade->GetDefaultVoice());
        facade->SetVoiceVariant(facade->GetDefaultVoiceVariant());
        m_settings.m_testText = _("Testing the text to speech settings.");
        m_settings.m_speed = facade->GetDefaultSpeed(wxTTS_UNIT_PERCENT);
        m_settings.m_volume = facade->GetDefaultVolume(wxTTS_UNIT_PERCENT);
        m_settings.m_pitch = facade->GetDefaultPitch(wxTTS_UNIT_PERCENT);
    }
    TransferDataToWindow();
}

void wxTTSSpeechSettingsPanel::OnButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_PROPERTIES:
        EditEngineProperties();
        break;
    case ID_TEST:
        TestSpeech();
        break;
    case ID_PRONUNCIATIONS:
        EditPronunciations();
        break;
    case ID_RESET:
        ResetSpeechSettings();
        break;
    default:
        // Lets the click of a button not handled here travel on to other handlers.
        event.Skip();
    }
}

// wxWidgets sends these events in idle time, so the controls follow a change of engine without the
// transfers having to enable anything. An engine without wxTTS_CAP_PITCH, for example, leaves the
// pitch control grey, and without a facade all six controls are disabled.
void wxTTSSpeechSettingsPanel::OnUpdateCapability(wxUpdateUIEvent& event)
{
    const wxTextToSpeech* facade = m_settings.m_facade;
    int capability = 0;
    switch (event.GetId()) {
    case ID_PROPERTIES:
        // Also grey while the engine speaks, so its properties cannot be opened from the button in
        // the middle of speech.
        event.Enable(facade && facade->HasCapability(wxTTS_CAP_PROPERTIES_DIALOG) && !facade->IsSpeaking());
        return;
    case ID_VOICE:
        capability = wxTTS_CAP_VOICES;
        break;
    case ID_VOICE_VARIANT:
        capability = wxTTS_CAP_VOICE_VARIANTS;
        break;
    case ID_SPEED:
        capability = wxTTS_CAP_SPEED;
        break;
    case ID_VOLUME:
        capability = wxTTS_CAP_VOLUME;
        break;
    case ID_PITCH:
        capability = wxTTS_CAP_PITCH;
        break;
    default:
        return;
    }
    event.Enable(facade && facade->HasCapability(capability));
}

wxIMPLEMENT_DYNAMIC_CLASS(wxTTSSpeechSettingsDialog, wxDialog);

wxTTSSpeechSettingsDialog::wxTTSSpeechSettingsDialog(const wxTTSSpeechSettings& settings, wxWindow* parent,
                                                     wxWindowID id, const wxString& caption, const wxPoint& pos,
                                                     const wxSize& size, long style)
{
    Create(settings, parent, id, caption, pos, size, style);
}

// The panel exists only after CreateControls, so the record is copied in after that, and the
// engine list can be filled only once the record has brought its facade. The remaining controls
// get their values when the dialog transfers its data on being shown.
bool wxTTSSpeechSettingsDialog::Create(const wxTTSSpeechSettings& settings, wxWindow* parent, wxWindowID id,
                                       const wxString& caption, const wxPoint& pos, const wxSize& size, long style)
{
    // The first style lets the dialog's validation and transfers reach the controls inside the
    // panel; the second stops command events from travelling past the dialog to its parent.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxT("dialog")))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    Centre(wxBOTH);
    m_panel->SetSettings(settings);
    m_panel->UpdateEngineList();
    return true;
}

void wxTTSSpeechSettingsDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* heading = new wxStaticText(this, wxID_STATIC, _("Text to speech settings"));
    heading->SetFont(wxNORMAL_FONT->Bold());
    top->Add(heading, 0, wxALL, border);
    auto* description = new wxStaticText(this, wxID_STATIC, _("Configure speech preferences here."));
    // Wrapping at 267 dialog units keeps a long translation from widening the dialog when it is
    // fitted to its contents.
    description->Wrap(ConvertDialogToPixels(wxSize(267, 0)).x);
    top->Add(description, 0, wxALL, border);
    // Owned by the dialog as its child window, so the pointer from GetPanel is good only while the
    // dialog lives.
    m_panel = new wxTTSSpeechSettingsPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                           wxTAB_TRAVERSAL | wxNO_BORDER);
    top->Add(m_panel, 1, wxEXPAND | wxALL, border);
    top->Add(wxCreateStdDialogButtonSizerEx(this, wxOK | wxCANCEL), 0, wxEXPAND | wxALL, border);
    // The helper hands back a sizer, not the buttons, so OK is looked up by its id. As the default
    // button it answers the Enter key.
    if (wxWindow* ok = FindWindow(wxID_OK))
        if (auto* button = wxDynamicCast(ok, wxButton))
            button->SetDefault();
}
