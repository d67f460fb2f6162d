#include "documents/qbSpeechPalette.h"

#include "documents/qbProfileEditorPanel.h"
#include "framework/tsDocument.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSpeechProfiles.h"
#include "richtextutils/ReadingAloud.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "speech/wxTextToSpeech.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

const wxSize PlayerBitmapSize(24, 24);

wxBitmap PlayerBitmap(const wxString& art)
{
    return wxArtProvider::GetBitmap(art, wxART_BUTTON, PlayerBitmapSize);
}

qbSpeechPalettePanel* PaletteOf(wxWindow* window)
{
    return window ? wxDynamicCast(window->GetParent(), qbSpeechPalettePanel) : nullptr;
}

qbProject* ProjectOf(tsView* view)
{
    tsDocument* document = view ? view->GetDocument() : nullptr;
    return document ? dynamic_cast<qbProject*>(document->GetProject()) : nullptr;
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(qbSpeechControlsPanel, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(qbSpeechControlsPanel, wxPanel)
    EVT_BUTTON(qbSpeechControlsPanel::ID_PLAY, qbSpeechControlsPanel::OnPlay)
    EVT_UPDATE_UI(qbSpeechControlsPanel::ID_PLAY, qbSpeechControlsPanel::OnUpdatePlay)
    EVT_BUTTON(qbSpeechControlsPanel::ID_STOP, qbSpeechControlsPanel::OnStop)
    EVT_UPDATE_UI(qbSpeechControlsPanel::ID_STOP, qbSpeechControlsPanel::OnUpdateStop)
wxEND_EVENT_TABLE()
// clang-format on

qbSpeechControlsPanel::qbSpeechControlsPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                             const wxSize& size, long style)
{
    wxPanel::Create(parent, id, pos, size, style, wxT("panel"));
    CreateControls();
    GetSizer()->Fit(this);
}

wxBitmapButton* qbSpeechControlsPanel::AddPlayerButton(wxSizer* row, int id, const wxString& art,
                                                       const wxString& label, const wxString& tip,
                                                       wxStaticText** labelCtrl)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* button = new wxBitmapButton(this, id, PlayerBitmap(art));
    button->SetToolTip(tip);
    button->SetHelpText(tip);
    column->Add(button, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, 3);
    auto* text = new wxStaticText(this, wxID_STATIC, label);
    column->Add(text, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
    row->Add(column, 0, wxALL, 2);
    if (labelCtrl)
        *labelCtrl = text;
    return button;
}

void qbSpeechControlsPanel::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxALIGN_LEFT);
    m_playButton = AddPlayerButton(row, ID_PLAY, wxT("wxART_MEDIA_PLAY"), _("Play"),
                                   _("Plays the selection or from the cursor position."), &m_playLabel);
    AddPlayerButton(row, ID_STOP, wxT("wxART_MEDIA_STOP"), _("Stop"), _("Stops speech output."));

    m_notebook = new wxNotebook(this, ID_NOTEBOOK);
    sizer->Add(m_notebook, 1, wxEXPAND | wxTOP, 3);
    m_profilesPage = new wxPanel(m_notebook, ID_PROFILES_PAGE, wxDefaultPosition, wxDefaultSize,
                                 wxTAB_TRAVERSAL | wxBORDER_NONE);
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    m_profilesPage->SetSizer(pageSizer);
    m_profileEditor = new qbProfileEditorPanel(m_profilesPage, ID_PROFILE_EDITOR, wxDefaultPosition,
                                               m_profilesPage->ConvertDialogToPixels(wxSize(80, 62)),
                                               wxTAB_TRAVERSAL | wxBORDER_NONE | wxPROFILE_EDITOR_NO_SPACER |
                                                   wxPROFILE_EDITOR_COMPACT);
    pageSizer->Add(m_profileEditor, 1, wxEXPAND);
    m_notebook->AddPage(m_profilesPage, _("Profiles"));
}

void qbSpeechControlsPanel::OnPlay(wxCommandEvent&)
{
    qbSpeechPalettePanel* palette = PaletteOf(this);
    wxTextToSpeech* facade = GetReadingAloudFacade();
    if (!palette || !facade)
        return;
    if (facade->IsSpeaking() && !facade->IsPaused())
        palette->Pause();
    else if (facade->IsPaused())
        palette->Resume();
    else
        palette->Play();
}

void qbSpeechControlsPanel::OnUpdatePlay(wxUpdateUIEvent& event)
{
    const wxTextToSpeech* facade = GetReadingAloudFacade();
    event.Enable(facade != nullptr);
    if (!facade || !m_playButton)
        return;
    const bool active = facade->IsSpeaking() && !facade->IsPaused();
    if (active == !m_playShown)
        return;
    m_playShown = !active;
    m_playButton->SetBitmapLabel(PlayerBitmap(active ? wxT("wxART_MEDIA_PAUSE") : wxT("wxART_MEDIA_PLAY")));
    m_playLabel->SetLabel(active ? _("Pause") : _("Play"));
    Layout();
}

void qbSpeechControlsPanel::OnStop(wxCommandEvent&)
{
    if (qbSpeechPalettePanel* palette = PaletteOf(this))
        palette->Stop();
}

void qbSpeechControlsPanel::OnUpdateStop(wxUpdateUIEvent& event)
{
    const wxTextToSpeech* facade = GetReadingAloudFacade();
    event.Enable(facade && (facade->IsSpeaking() || facade->IsPaused()));
}

wxIMPLEMENT_DYNAMIC_CLASS(qbSpeechPalettePanel, wxPanel);

qbSpeechPalettePanel::qbSpeechPalettePanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                           long style)
{
    wxPanel::Create(parent, id, pos, size, style, wxT("panel"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_controls = new qbSpeechControlsPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                           wxBORDER_NONE | wxTAB_TRAVERSAL);
    sizer->Add(m_controls, 1, wxEXPAND | wxALL, 5);
}

void qbSpeechPalettePanel::UpdateProfiles(tsView* view, int reason)
{
    qbProfileEditorPanel* editor = m_controls ? m_controls->GetProfileEditor() : nullptr;
    if (!editor)
        return;
    qbProject* project = ProjectOf(m_view);
    if (!project) {
        m_boundProject = nullptr;
        editor->SetProfiles(nullptr);
        return;
    }
    // Another view of the same project shows the same list.
    if (reason == UpdateViewChanged && view && ProjectOf(view) == project && m_boundProject == project)
        return;
    m_boundProject = project;
    qbSpeechProfiles& profiles = project->GetProjectData().m_speechProfiles;
    const qbBuildConfiguration* configuration = project->GetCurrentConfiguration();
    wxProfileDocument* profile = configuration ? configuration->FindSpeechProfile(*project) : nullptr;
    editor->SetProfiles(&profiles, profile);
}

wxRichTextCtrl* qbSpeechPalettePanel::GetEditorCtrl(wxRichTextCtrl* control) const
{
    if (control)
        return control;
    auto* view = wxDynamicCast(m_view, tsRichTextDocumentView);
    return view ? view->GetEditorCtrl() : nullptr;
}

bool qbSpeechPalettePanel::GetProfileSpeechSettings(const qbProject& project, wxTTSSpeechSettings& settings)
{
    const qbBuildConfiguration* configuration = project.GetCurrentConfiguration();
    const wxProfileDocument* profile = configuration ? configuration->FindSpeechProfile(project) : nullptr;
    if (!profile)
        return false;
    wxTTSSpeechSettings combined;
    if (const wxTTSSpeechSettings* preferences = GetReadingAloudSettings())
        combined = *preferences;
    project.GetProjectData().m_speechProfiles.ApplyToSpeechSettings(*profile, combined, GetReadingAloudFacade());
    settings = combined;
    return true;
}

void qbSpeechPalettePanel::FocusEditor(wxRichTextCtrl* control)
{
    if (wxRichTextCtrl* editor = GetEditorCtrl(control))
        editor->SetFocus();
}

void qbSpeechPalettePanel::Play(wxRichTextCtrl* control)
{
    wxTextToSpeech* facade = GetReadingAloudFacade();
    if (!facade)
        return;
    if (facade->IsSpeaking()) {
        facade->Stop();
    } else if (wxRichTextCtrl* editor = GetEditorCtrl(control)) {
        // The project of the text read, not whichever one the organiser shows.
        tsRichTextDocumentView* view = wxDynamicCast(m_view, tsRichTextDocumentView);
        qbProject* project = view && view->GetEditorCtrl() == editor ? ProjectOf(m_view) : nullptr;
        if (!project)
            project = dynamic_cast<qbProject*>(tsProjectManager::Get() ? tsProjectManager::Get()->GetCurrentProject()
                                                                       : nullptr);
        wxTTSSpeechSettings settings;
        const bool withProfile = project && GetProfileSpeechSettings(*project, settings);
        SpeakTextControl(editor, withProfile ? &settings : nullptr);
    }
    FocusEditor(control);
}

void qbSpeechPalettePanel::Pause(wxRichTextCtrl* control)
{
    wxTextToSpeech* facade = GetReadingAloudFacade();
    if (facade && facade->IsSpeaking() && !facade->IsPaused())
        facade->Pause();
    FocusEditor(control);
}

void qbSpeechPalettePanel::Resume(wxRichTextCtrl* control)
{
    wxTextToSpeech* facade = GetReadingAloudFacade();
    if (facade && facade->IsPaused())
        facade->Resume();
    FocusEditor(control);
}

void qbSpeechPalettePanel::Stop(wxRichTextCtrl* control)
{
    wxTextToSpeech* facade = GetReadingAloudFacade();
    if (facade && (facade->IsSpeaking() || facade->IsPaused()))
        facade->Stop();
    FocusEditor(control);
}
