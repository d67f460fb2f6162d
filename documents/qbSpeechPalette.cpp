/*
 * Reads an editor's text aloud and offers the tools for speech markup: a row of player buttons,
 * commands to insert, edit and step between speech objects, and an editor for the project's speech
 * profiles. The controls panel holds no speech logic; its handlers find the palette, which is
 * their window parent, and the palette works on the control given to it or on the editor of its
 * current view. Play combines the preferences with the project's profile, may put markers into the
 * text, writes a copy as SSML and has the engine speak that file. The engine's marker events then
 * come back to the palette, which highlights the sentence reached and, at the end, takes the
 * markers out again. The markers must go in before the markup is written, and each highlighting
 * begun must be ended, because it changes the text and class-wide display switches.
 */
#include "documents/qbSpeechPalette.h"

#include "documents/EditorDisplayServices.h"
#include "documents/qbProfileEditorPanel.h"
#include "documents/qbSpeechPropertiesDialog.h"
#include "documents/qbLexiconDocument.h"
#include "documents/qbLexiconDocumentView.h"
#include "project/ProjectAppServices.h"
#include "project/qbModule.h"
#include "framework/tsDocument.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "framework/tsView.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSpeechProfiles.h"
#include "formats/wxRichTextSSMLHandler.h"
#include "richtextutils/ElementTags.h"
#include "richtextutils/wxRichTextEnhancedDrawingHandler.h"
#include "richtextutils/ReadingAloud.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "speech/wxTextToSpeech.h"

#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextHTMLTagDescription.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/cmdproc.h>
#include <wx/filename.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/html/htmlwin.h>
#include <wx/settings.h>
#include <wx/choicdlg.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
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

// The controls panel has to be a direct child of the palette. Under another kind of parent this
// gives null, and the button handlers then do nothing.
qbSpeechPalettePanel* PaletteOf(wxWindow* window)
{
    return window ? wxDynamicCast(window->GetParent(), qbSpeechPalettePanel) : nullptr;
}

// Null at any step gives null: no view, a view without a document, or a project of another type.
qbProject* ProjectOf(tsView* view)
{
    tsDocument* document = view ? view->GetDocument() : nullptr;
    return document ? dynamic_cast<qbProject*>(document->GetProject()) : nullptr;
}

// An empty function means that the real text dialog is used. The static inside a function is built
// on first use, so it does not depend on the order in which other globals are set up.
qbSpeechPalettePanel::PausePrompt& PausePromptHook()
{
    static qbSpeechPalettePanel::PausePrompt prompt;
    return prompt;
}

// Empty until SetLexiconPrompts fills it; ChooseLexicon then asks through a message box.
qbSpeechPalettePanel::LexiconCreatePrompt& LexiconCreateHook()
{
    static qbSpeechPalettePanel::LexiconCreatePrompt prompt;
    return prompt;
}

// Returns the index of the chosen title; ChooseLexicon treats a value outside the list as a
// Cancel.
qbSpeechPalettePanel::LexiconChoicePrompt& LexiconChoiceHook()
{
    static qbSpeechPalettePanel::LexiconChoicePrompt prompt;
    return prompt;
}

// Depth first, a document before its children, and a lexicon's own children are searched as well.
// The order found is the order of the titles offered to the user.
void CollectLexiconDocuments(tsDocument* folder, std::vector<qbLexiconDocument*>& found)
{
    if (!folder)
        return;
    for (tsDocument* child : folder->GetChildren()) {
        if (auto* lexicon = wxDynamicCast(child, qbLexiconDocument))
            found.push_back(lexicon);
        CollectLexiconDocuments(child, found);
    }
}

// The lexicon the word goes into: the only one, one chosen, or a new one; none after a No or a
// Cancel.
qbLexiconDocument* ChooseLexicon(qbProject& project, wxWindow* parent)
{
    std::vector<qbLexiconDocument*> lexicons;
    // Lexicons outside the resources folder are not found. A project without that folder leaves
    // the list empty, and so leads to the question whether to create one.
    CollectLexiconDocuments(project.GetResourcesFolder(), lexicons);
    if (lexicons.empty()) {
        const bool create =
            LexiconCreateHook()
                ? LexiconCreateHook()(parent)
                : wxMessageBox(_("There are no lexicon documents in this project currently.\n\nDo you want to create a "
                                 "new one?"),
                               wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(wxS("Quobe")),
                               wxYES_NO | wxICON_QUESTION, parent) != wxNO;
        // The folder is made only after a yes, because the test stops at the first failure; a No
        // leaves the project as it was.
        if (!create || !project.EnsureResourcesFolder(true))
            return nullptr;
        return wxDynamicCast(qbModule::AddResourceDocument(wxCLASSINFO(qbLexiconDocument)), qbLexiconDocument);
    }
    if (lexicons.size() == 1)
        return lexicons.front();
    wxArrayString titles;
    for (qbLexiconDocument* lexicon : lexicons) {
        // A list with a blank line could not be chosen from, so one untitled lexicon skips the
        // question and the first lexicon found is taken.
        if (lexicon->GetTitle().empty())
            return lexicons.front();
        titles.Add(lexicon->GetTitle());
    }
    // wxNOT_FOUND is -1, so a cancelled dialog falls out at the range check below.
    int chosen = wxNOT_FOUND;
    if (LexiconChoiceHook()) {
        chosen = LexiconChoiceHook()(parent, titles);
    } else {
        wxSingleChoiceDialog dialog(parent, _("Please choose a lexicon:"),
                                    wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(wxS("Quobe")), titles);
        // The size is scaled for the display, then grown in either direction where the contents
        // need more room than that.
        wxSize size = dialog.FromDIP(wxSize(200, 150));
        size.IncTo(dialog.GetBestSize());
        dialog.SetSize(size);
        dialog.Centre();
        if (dialog.ShowModal() == wxID_OK)
            chosen = dialog.GetSelection();
    }
    // The index may come from a replaced prompt, so both ends are checked: with three lexicons, 0
    // to 2 pass, while -1 and 3 count as no choice.
    if (chosen < 0 || static_cast<size_t>(chosen) >= lexicons.size())
        return nullptr;
    return lexicons[static_cast<size_t>(chosen)];
}

// Lasts until the program ends, offered again by the next prompt.
wxString& RememberedPauseText()
{
    static wxString text = wxT("500ms");
    return text;
}

// Every object of the container in document order, nested ones inside their parent's place;
// false from the visitor ends the walk.
bool WalkObjects(wxRichTextObject* object, const std::function<bool(wxRichTextObject*)>& visit)
{
    // The parent is visited before its children, which is what makes the order that of the
    // document.
    if (!visit(object))
        return false;
    if (auto* composite = wxDynamicCast(object, wxRichTextCompositeObject)) {
        for (wxRichTextObjectList::compatibility_iterator node = composite->GetChildren().GetFirst(); node;
             node = node->GetNext()) {
            // A false from deep inside is passed up through each level, so the whole walk stops
            // and not just the innermost list.
            if (!WalkObjects(node->GetData(), visit))
                return false;
        }
    }
    return true;
}

// A marker is an ordinary element start whose object-name is "marker"; BeginHighlighting uses this
// to step the caret back over it.
bool IsMarkerStart(const wxRichTextObject* object)
{
    return object && IsElementStart(object) &&
           object->GetProperties().GetPropertyString(wxT("object-name")) == wxT("marker");
}

// The start and the end of an element are separate objects in the text, and either one counts as
// being on the element.
bool IsElementField(const wxRichTextObject* object)
{
    return object && (IsElementStart(object) || IsElementEnd(object));
}

// Gives the "#RRGGBB" form that HTML attributes take; white becomes "#FFFFFF".
wxString ColourHtml(const wxColour& colour)
{
    return colour.GetAsString(wxC2S_HTML_SYNTAX);
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(qbSpeechControlsPanel, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(qbSpeechControlsPanel, wxPanel)
    EVT_BUTTON(qbSpeechControlsPanel::ID_PLAY, qbSpeechControlsPanel::OnPlay)
    EVT_UPDATE_UI(qbSpeechControlsPanel::ID_PLAY, qbSpeechControlsPanel::OnUpdatePlay)
    EVT_BUTTON(qbSpeechControlsPanel::ID_STOP, qbSpeechControlsPanel::OnStop)
    EVT_UPDATE_UI(qbSpeechControlsPanel::ID_STOP, qbSpeechControlsPanel::OnUpdateStop)
    EVT_BUTTON(qbSpeechControlsPanel::ID_EDIT_OBJECT, qbSpeechControlsPanel::OnObjectCommand)
    EVT_UPDATE_UI(qbSpeechControlsPanel::ID_EDIT_OBJECT, qbSpeechControlsPanel::OnUpdateEditObject)
    EVT_BUTTON(qbSpeechControlsPanel::ID_SPEECH_OBJECT, qbSpeechControlsPanel::OnObjectCommand)
    EVT_UPDATE_UI(qbSpeechControlsPanel::ID_SPEECH_OBJECT, qbSpeechControlsPanel::OnUpdateInsertObject)
    EVT_BUTTON(qbSpeechControlsPanel::ID_PAUSE_OBJECT, qbSpeechControlsPanel::OnObjectCommand)
    EVT_UPDATE_UI(qbSpeechControlsPanel::ID_PAUSE_OBJECT, qbSpeechControlsPanel::OnUpdateInsertObject)
    EVT_BUTTON(qbSpeechControlsPanel::ID_PREVIOUS, qbSpeechControlsPanel::OnObjectCommand)
    EVT_BUTTON(qbSpeechControlsPanel::ID_NEXT, qbSpeechControlsPanel::OnObjectCommand)
    EVT_BUTTON(qbSpeechControlsPanel::ID_PREVIEW, qbSpeechControlsPanel::OnPreviewOrSource)
    EVT_BUTTON(qbSpeechControlsPanel::ID_SOURCE, qbSpeechControlsPanel::OnPreviewOrSource)
    EVT_BUTTON(qbSpeechControlsPanel::ID_GENERATE, qbSpeechControlsPanel::OnGenerate)
    EVT_BUTTON(qbSpeechControlsPanel::ID_PRONUNCIATION, qbSpeechControlsPanel::OnPronunciation)
    EVT_CHECKBOX(qbSpeechControlsPanel::ID_VERBOSE, qbSpeechControlsPanel::OnVerbose)
    EVT_UPDATE_UI(qbSpeechControlsPanel::ID_VERBOSE, qbSpeechControlsPanel::OnUpdateVerbose)
    EVT_IDLE(qbSpeechControlsPanel::OnIdle)
wxEND_EVENT_TABLE()
// clang-format on

qbSpeechControlsPanel::qbSpeechControlsPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                             const wxSize& size, long style)
{
    // The base is built by its default constructor, so the window itself has to be made here
    // before any child can be given it as parent.
    wxPanel::Create(parent, id, pos, size, style, wxT("panel"));
    CreateControls();
    GetSizer()->Fit(this);
}

// Stacks the button above its caption in a column of its own and adds that to the row. The caption
// is handed back through labelCtrl when the caller passes one, for a text that will change later.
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
    // The one button whose pointer and caption are kept, since OnUpdatePlay switches both between
    // Play and Pause.
    m_playButton = AddPlayerButton(row, ID_PLAY, wxT("wxART_MEDIA_PLAY"), _("Play"),
                                   _("Plays the selection or from the cursor position."), &m_playLabel);
    AddPlayerButton(row, ID_STOP, wxT("wxART_MEDIA_STOP"), _("Stop"), _("Stops speech output."));
    AddPlayerButton(row, ID_PREVIEW, wxT("qbART_PREVIEW_SPEECH"), _("Preview"),
                    _("Creates an audio preview of the current document."));
    AddPlayerButton(row, ID_SOURCE, wxT("qbART_SHOW_SPEECH_SOURCE"), _("Source"),
                    _("Shows the text-to-speech source file for the selection or document."));
    AddPlayerButton(row, ID_GENERATE, wxT("qbART_GENERATE_SPEECH"), _("Generate"), _("Generates audio files."));

    m_notebook = new wxNotebook(this, ID_NOTEBOOK);
    sizer->Add(m_notebook, 1, wxEXPAND | wxTOP, 3);
    // Set before the pages go in, so that the tabs are measured in it.
    if (const long adjustment =
            qbProjectAppServices::Get().GetAdvancedSettingLong(wxT("Small text size adjustment"), 0)) {
        wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        // The adjustment is in points and may be negative: 9 with -2 gives 7. The lower bound
        // keeps a large negative value from giving a size of zero or less, so 9 with -12 gives 1.
        font.SetPointSize(std::max(1, font.GetPointSize() + static_cast<int>(adjustment)));
        m_notebook->SetFont(font);
    }
    m_objectsPage = new wxPanel(m_notebook, ID_OBJECTS_PAGE, wxDefaultPosition, wxDefaultSize,
                                wxTAB_TRAVERSAL | wxBORDER_NONE);
    auto* objectsSizer = new wxBoxSizer(wxVERTICAL);
    m_objectsPage->SetSizer(objectsSizer);
    auto* commands = new wxBoxSizer(wxHORIZONTAL);
    objectsSizer->Add(commands, 0, wxGROW | wxALL, 3);
    // The buttons are children of the page and not of this panel, yet the event table here still
    // gets their events, because command events travel up through the parents.
    const auto command = [this](wxSizer* column, int id, const wxString& label, const wxString& tip) {
        auto* button = new wxButton(m_objectsPage, id, label);
        button->SetToolTip(tip);
        button->SetHelpText(tip);
        column->Add(button, 0, wxGROW | wxBOTTOM, 3);
    };
    auto* left = new wxBoxSizer(wxVERTICAL);
    commands->Add(left, 0);
    command(left, ID_EDIT_OBJECT, _("Edit Object"), _("Edits the selected object."));
    command(left, ID_SPEECH_OBJECT, _("Speech Object"), _("Creates a speech object."));
    command(left, ID_PAUSE_OBJECT, _("Pause Object"), _("Creates a pause object."));
    command(left, ID_PRONUNCIATION, _("Pronunciation"), _("Creates a new lexicon entry."));
    commands->AddStretchSpacer();
    auto* right = new wxBoxSizer(wxVERTICAL);
    commands->Add(right, 0);
    command(right, ID_PREVIOUS, _("Previous"), _("Goes to the previous object."));
    command(right, ID_NEXT, _("Next"), _("Goes to the next object."));
    m_verbose = new wxCheckBox(m_objectsPage, ID_VERBOSE, _("Verbose display"));
    m_verbose->SetToolTip(_("Shows or hides object properties in the editor."));
    m_verbose->SetHelpText(_("Shows or hides object properties in the editor."));
    // Only the first state; OnUpdateVerbose keeps the box in step afterwards.
    m_verbose->SetValue(IsVerboseDisplayMode(qbEditorDisplayServices::Get().GetFieldDisplayMode()));
    right->Add(m_verbose, 0, wxGROW | wxBOTTOM, 3);
    m_information = new wxHtmlWindow(m_objectsPage, ID_INFORMATION, wxDefaultPosition, wxSize(100, 80),
                                     wxHW_SCROLLBAR_AUTO | wxBORDER_THEME);
    objectsSizer->Add(m_information, 1, wxGROW | wxALL, 3);
    m_notebook->AddPage(m_objectsPage, _("Objects"));

    m_profilesPage = new wxPanel(m_notebook, ID_PROFILES_PAGE, wxDefaultPosition, wxDefaultSize,
                                 wxTAB_TRAVERSAL | wxBORDER_NONE);
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    m_profilesPage->SetSizer(pageSizer);
    // Starts without a list; UpdateProfiles gives it the profiles of the project whose view is
    // current.
    m_profileEditor = new qbProfileEditorPanel(m_profilesPage, ID_PROFILE_EDITOR, wxDefaultPosition,
                                               m_profilesPage->ConvertDialogToPixels(wxSize(80, 62)),
                                               wxTAB_TRAVERSAL | wxBORDER_NONE | wxPROFILE_EDITOR_NO_SPACER |
                                                   wxPROFILE_EDITOR_COMPACT);
    pageSizer->Add(m_profileEditor, 1, wxEXPAND);
    m_notebook->AddPage(m_profilesPage, _("Profiles"));
}

// One button does three jobs, chosen by the engine's state at the moment of the click and not by
// the picture shown, which may lag behind until the next update.
void qbSpeechControlsPanel::OnPlay(wxCommandEvent&)
{
    qbSpeechPalettePanel* palette = PaletteOf(this);
    wxTextToSpeech* facade = GetReadingAloudFacade();
    if (!palette || !facade)
        return;
    // The pause is tested here as well, so a paused reading goes on to Resume whether or not the
    // engine still counts it as speaking.
    if (facade->IsSpeaking() && !facade->IsPaused())
        palette->Pause();
    else if (facade->IsPaused())
        palette->Resume();
    else
        palette->Play();
}

// Runs whenever the toolkit refreshes its controls, so it has to be cheap when nothing has
// changed.
void qbSpeechControlsPanel::OnUpdatePlay(wxUpdateUIEvent& event)
{
    const wxTextToSpeech* facade = GetReadingAloudFacade();
    event.Enable(facade != nullptr);
    if (!facade || !m_playButton)
        return;
    const bool active = facade->IsSpeaking() && !facade->IsPaused();
    // Play shown while idle, or Pause shown while reading, is already right. With m_playShown true
    // and a reading active the two sides differ, and the button changes to Pause. Without this
    // return the picture would be set and the panel laid out again at each update.
    if (active == !m_playShown)
        return;
    m_playShown = !active;
    m_playButton->SetBitmapLabel(PlayerBitmap(active ? wxT("wxART_MEDIA_PAUSE") : wxT("wxART_MEDIA_PLAY")));
    m_playLabel->SetLabel(active ? _("Pause") : _("Play"));
    // The two captions differ in width, so the row has to be arranged anew.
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
    // A paused reading can be stopped too, so either state enables the button.
    event.Enable(facade && (facade->IsSpeaking() || facade->IsPaused()));
}

// Shared by the object buttons, which are told apart by their id. The last branch takes whatever
// is left, at present ID_NEXT, so a further button bound to this handler needs a branch of its own
// before it.
void qbSpeechControlsPanel::OnObjectCommand(wxCommandEvent& event)
{
    qbSpeechPalettePanel* palette = PaletteOf(this);
    if (!palette)
        return;
    if (event.GetId() == ID_EDIT_OBJECT)
        palette->EditObject();
    else if (event.GetId() == ID_SPEECH_OBJECT)
        palette->InsertSpeechObject();
    else if (event.GetId() == ID_PAUSE_OBJECT)
        palette->InsertPauseObject();
    else if (event.GetId() == ID_PREVIOUS)
        palette->PreviousObject();
    else
        palette->NextObject();
}

// Sends the application's top window a menu command, as if its menu item had been picked.
// ProcessEvent runs the handler before it returns; with no top window, or no handler for the id,
// nothing happens.
void qbSpeechControlsPanel::SendMainWindowCommand(int id)
{
    wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (!main)
        return;
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(main);
    main->GetEventHandler()->ProcessEvent(command);
}

void qbSpeechControlsPanel::OnPreviewOrSource(wxCommandEvent& event)
{
    SendMainWindowCommand(event.GetId() == ID_PREVIEW ? int(CommandPreviewSpeech) : int(CommandShowSpeechSource));
}

// Generating audio is an ordinary compile of the current configuration, so a configuration that
// makes no MP3 files is turned away with a message first. Without a project or configuration the
// click does nothing.
void qbSpeechControlsPanel::OnGenerate(wxCommandEvent&)
{
    tsProjectManager* manager = tsProjectManager::Get();
    auto* project = manager ? dynamic_cast<qbProject*>(manager->GetCurrentProject()) : nullptr;
    qbBuildConfiguration* configuration = project ? project->GetCurrentConfiguration() : nullptr;
    if (!configuration)
        return;
    if (!configuration->GetGenerateMP3()) {
        tsProjectManager::ShowMessageBox(
            _("In the Control Panel, please select a configuration that generates MP3 files."),
            tsProjectManager::AppDisplayName(), wxOK | wxICON_INFORMATION, wxGetTopLevelParent(this));
        return;
    }
    SendMainWindowCommand(CommandCompile);
}

void qbSpeechControlsPanel::OnPronunciation(wxCommandEvent&)
{
    if (qbSpeechPalettePanel* palette = PaletteOf(this))
        palette->AddPronunciation();
}

// Serves the speech and the pause button; a read-only editor or none at all greys both.
void qbSpeechControlsPanel::OnUpdateInsertObject(wxUpdateUIEvent& event)
{
    const qbSpeechPalettePanel* palette = PaletteOf(this);
    event.Enable(palette && palette->CanInsertMarkup());
}

// Uses the same lookup that EditObject starts from, so the button is live when the caret stands at
// the start or the end of an element.
void qbSpeechControlsPanel::OnUpdateEditObject(wxUpdateUIEvent& event)
{
    const qbSpeechPalettePanel* palette = PaletteOf(this);
    event.Enable(palette && palette->GetCurrentElement() != nullptr);
}

// Changes the mode only when it lies on the other side from the box. A verbose mode with the box
// ticked comes back as it is, and the same mode with the box cleared gives 2; a non-verbose one
// with the box ticked gives 1. A mode already on the wanted side is therefore not flattened to 1
// or 2.
int qbSpeechControlsPanel::VerboseDisplayMode(int mode, bool checked)
{
    if (checked && !IsVerboseDisplayMode(mode))
        return 1;
    if (!checked && IsVerboseDisplayMode(mode))
        return 2;
    return mode;
}

void qbSpeechControlsPanel::OnVerbose(wxCommandEvent& event)
{
    qbEditorDisplayServices& display = qbEditorDisplayServices::Get();
    const int mode = display.GetFieldDisplayMode();
    const int wanted = VerboseDisplayMode(mode, event.IsChecked());
    // The setter is called for a real change only.
    if (wanted != mode)
        display.SetFieldDisplayMode(wanted);
}

// The mode belongs to the display services and can change elsewhere, so the tick is read back from
// there and not remembered here.
void qbSpeechControlsPanel::OnUpdateVerbose(wxUpdateUIEvent& event)
{
    event.Check(IsVerboseDisplayMode(qbEditorDisplayServices::Get().GetFieldDisplayMode()));
}

void qbSpeechControlsPanel::OnIdle(wxIdleEvent& event)
{
    // Lets other idle handlers run as well, the toolkit's own included.
    event.Skip();
    qbSpeechPalettePanel* palette = PaletteOf(this);
    if (!palette)
        return;
    // Before the profile editor looks at its list in its own idle time.
    palette->ForgetClosedProject();
    // A hidden panel does no lookup in the text. What it last showed stays recorded, so it catches
    // up at the first idle time after it is shown.
    if (!IsShownOnScreen())
        return;
    const wxRichTextObject* element = palette->GetCurrentElement();
    // The recorded object is only compared by address here, not followed, as an edit may have
    // deleted it. m_objectShown covers the first pass, when a null element would otherwise look
    // the same as a null record.
    if (m_objectShown && element == m_shownObject)
        return;
    m_objectShown = true;
    m_shownObject = element;
    palette->ShowObjectInfo(element);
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
    // Both handlers are bound before the engine learns of this window, so they are in place when
    // the first event arrives.
    Bind(wxEVT_TTS_MARKER, &qbSpeechPalettePanel::OnSpeechMarker, this);
    Bind(wxEVT_TTS_FINISHED, &qbSpeechPalettePanel::OnSpeechFinished, this);
    if (wxTextToSpeech* facade = GetReadingAloudFacade())
        facade->SetEventHandler(this);
    // With no object the pane shows the help text, so it does not start out blank.
    ShowObjectInfo(nullptr);
}

qbSpeechPalettePanel::~qbSpeechPalettePanel()
{
    wxTextToSpeech* facade = GetReadingAloudFacade();
    // Clears the handler only while it is still this window, since another may have taken over.
    // Left in place, it would have the engine send events to a destroyed window.
    if (facade && facade->GetEventHandler() == this)
        facade->SetEventHandler(nullptr);
}

// True when the configuration's profile asks for highlighting and the engine can report positions.
// Without such reports the markers would go into the text and nothing would ever be highlighted.
bool qbSpeechPalettePanel::ShouldHighlight(const qbProject& project, const wxTTSSpeechSettings& settings,
                                           const wxTextToSpeech& facade)
{
    const qbBuildConfiguration* configuration = project.GetCurrentConfiguration();
    const wxProfileDocument* profile = configuration ? configuration->FindSpeechProfile(project) : nullptr;
    if (!profile || !project.GetProjectData().m_speechProfiles.GetHighlightText(*profile))
        return false;
    // The engine the reading will switch to, not the one current now.
    const wxTTSHandler* engine = settings.m_engineName.empty() ? facade.GetCurrentHandler()
                                                               : facade.FindHandler(settings.m_engineName);
    return engine && engine->HasCapability(wxTTS_CAP_POSITION_EVENTS);
}

// Readies the text for a reading that is followed on screen: records where the user was, sets the
// colour, puts the markers in and moves the caret clear of them. Play calls it before writing the
// markup, and EndHighlighting undoes it.
void qbSpeechPalettePanel::BeginHighlighting(qbProject* project, int documentId, wxRichTextCtrl* control)
{
    if (!control)
        return;
    // The record below holds one reading. Overwriting it would lose track of the earlier editor
    // and leave its markers in the text.
    if (m_highlight.active)
        EndHighlighting();
    // Taken again for this reading, as another window may have become the handler since this one
    // was built.
    if (wxTextToSpeech* facade = GetReadingAloudFacade())
        facade->SetEventHandler(this);
    m_highlight.project = project;
    // The document's id is kept and not the control, because the editor may be closed during the
    // reading; FindHighlightedEditor looks it up each time.
    m_highlight.documentId = documentId;
    // Counted in the text without markers. It holds again in EndHighlighting because that removes
    // the markers before it uses the number.
    m_highlight.insertionPoint = control->GetInsertionPoint();
    m_highlight.selection = control->GetSelection();
    // A selection without a container gets the box that has the focus, since EndHighlighting takes
    // the box to return to from here.
    if (!m_highlight.selection.GetContainer())
        m_highlight.selection.SetContainer(control->GetFocusObject() ? control->GetFocusObject()
                                                                     : &control->GetBuffer());

    wxColour background(255, 255, 192);
    const qbBuildConfiguration* configuration = project ? project->GetCurrentConfiguration() : nullptr;
    const wxProfileDocument* profile = configuration ? configuration->FindSpeechProfile(*project) : nullptr;
    if (profile) {
        const wxString text = project->GetProjectData().m_speechProfiles.GetHighlightColour(*profile).Strip(wxString::both);
        wxColour chosen;
        // A colour name or a "#" form is tried first, then the same text with a "#" in front, so
        // "FFCC00" is read as "#FFCC00". Text that fits neither leaves the default colour, because
        // the attempt goes into a separate variable.
        if (!text.empty() && (chosen.Set(text) || chosen.Set(wxT("#") + text)))
            background = chosen;
    }
    wxRichTextAttr style;
    style.SetBackgroundColour(background);
    if (auto* extended = wxDynamicCast(control, wxRichTextCtrlEx)) {
        extended->SetHighlightAttributes(style);
        extended->ForgetHighlightedObject();
    }
    // These two switches are static and so apply to all editors at once. EndHighlighting therefore
    // has to reset them even when this editor is gone.
    wxRichTextEnhancedDrawingHandler::SetShowHighlighting(true);
    wxRichTextCtrlEx::SetSpeechHighlighting(true);

    // Markers still in the text go first, so that the new ones are not added on top of them.
    RemoveMarkers(&control->GetBuffer(), control);
    AddMarkerSpans(control, wxT("marker"));
    // A sentence read from its start keeps its marker: the caret goes before the marker's start,
    // so that the text read carries its bookmark.
    if (!control->HasSelection()) {
        wxRichTextParagraphLayoutBox* focus = control->GetFocusObject() ? control->GetFocusObject() : &control->GetBuffer();
        long caret = control->GetInsertionPoint();
        // Looks at the object just before the caret: with the caret at 12 and a marker start at
        // position 11, the caret moves to 11, and on to 10 if another marker start lies there. It
        // stops at ordinary text or at the beginning.
        while (caret > 0 && IsMarkerStart(focus->GetLeafObjectAtPosition(caret - 1)))
            --caret;
        control->SetInsertionPoint(caret);
    }
    control->GetBuffer().GetProperties().SetProperty(wxT("HasMarkers"), true);
    // The undo steps recorded so far refer to positions in the text without markers, so they are
    // dropped and not replayed against text that has shifted.
    if (wxCommandProcessor* history = control->GetCommandProcessor())
        history->ClearCommands();
    // Set last, so that marker events are acted on only once the text is ready.
    m_highlight.active = true;
}

// Finds the editor being read anew from the project and the document id, first through the current
// view and then through the project. Null when the project or the view is closed, or when nothing
// is recorded.
wxRichTextCtrl* qbSpeechPalettePanel::FindHighlightedEditor() const
{
    if (!m_highlight.project || m_highlight.documentId == 0)
        return nullptr;
    tsDocument* shown = m_view ? m_view->GetDocument() : nullptr;
    // The id alone is not enough, because two open projects may each have a document with the same
    // one.
    tsView* view = shown && shown->GetId() == m_highlight.documentId && shown->GetProject() == m_highlight.project
                       ? m_view
                       : nullptr;
    if (!view) {
        tsProjectManager* manager = tsProjectManager::Get();
        // The project may have been closed since: only an open one is asked.
        const bool open = manager && std::find(manager->GetProjects().begin(), manager->GetProjects().end(),
                                               m_highlight.project) != manager->GetProjects().end();
        // The recorded pointer is only compared until the list of open projects contains it;
        // following it after its project was closed would reach freed memory.
        tsDocument* document = open ? m_highlight.project->FindDocumentById(m_highlight.documentId) : nullptr;
        view = document ? document->GetView() : nullptr;
    }
    auto* textView = wxDynamicCast(view, tsRichTextDocumentView);
    return textView ? textView->GetEditorCtrl() : nullptr;
}

// False when no highlighting is under way, the editor has gone or is of another kind, or the
// marker is not found.
bool qbSpeechPalettePanel::HighlightMarker(const wxString& name)
{
    if (!m_highlight.active)
        return false;
    auto* extended = wxDynamicCast(FindHighlightedEditor(), wxRichTextCtrlEx);
    return extended && extended->HighlightObjectById(name, true, true, true);
}

// Returns the editor to its state before the reading: markers out, colour reset, focus and caret
// back. The order matters, since the stored caret position counts text without markers.
void qbSpeechPalettePanel::EndHighlighting()
{
    if (wxRichTextCtrl* control = FindHighlightedEditor()) {
        if (auto* extended = wxDynamicCast(control, wxRichTextCtrlEx)) {
            extended->SetHighlightAttributes(wxRichTextAttr());
            extended->ForgetHighlightedObject();
        }
        // The history is cleared and the text laid out again only if markers were really taken
        // out. With nothing removed, the user's undo steps still fit the text.
        if (RemoveMarkers(&control->GetBuffer(), control) > 0) {
            if (wxCommandProcessor* history = control->GetCommandProcessor())
                history->ClearCommands();
            control->GetBuffer().Invalidate(wxRICHTEXT_ALL);
            control->Refresh();
        }
        control->GetBuffer().GetProperties().Remove(wxT("HasMarkers"));
        wxRichTextParagraphLayoutBox* container = m_highlight.selection.GetContainer();
        if (!container || container->GetBuffer() != &control->GetBuffer())
            container = &control->GetBuffer();
        // Goes before the caret, because an insertion point is counted inside the box that has the
        // focus.
        control->SetFocusObject(container, false);
        control->SetInsertionPoint(m_highlight.insertionPoint);
        control->ShowPosition(m_highlight.insertionPoint);
    }
    // Whatever became of the editor, the display is the settings' again.
    wxRichTextEnhancedDrawingHandler::SetShowHighlighting(qbEditorDisplayServices::Get().GetShowEditorHighlighting());
    wxRichTextCtrlEx::SetSpeechHighlighting(false);
    // Replacing the whole record ends the reading for the other methods too, and no project
    // pointer or selection is kept beyond it.
    m_highlight = HighlightRecord();
}

// Returns how many markers it highlighted, not how many came in. With bookmarks marker3, marker3
// and marker4 in one batch, two are tried, and the result is 2 if both are in the text. Other
// kinds of marker, and bookmarks with other names, are passed over.
int qbSpeechPalettePanel::HandleSpeechProgress(const wxTTSMarkerArray& markers)
{
    int highlighted = 0;
    if (!m_highlight.active || markers.empty())
        return highlighted;
    std::vector<wxString> seen;
    for (const wxTTSMarker& marker : markers) {
        if (marker.m_kind != wxTTSMarker::KindBookmark || !marker.m_name.StartsWith(wxT("marker")) ||
            std::find(seen.begin(), seen.end(), marker.m_name) != seen.end())
            continue;
        seen.push_back(marker.m_name);
        if (HighlightMarker(marker.m_name))
            ++highlighted;
    }
    return highlighted;
}

void qbSpeechPalettePanel::OnSpeechMarker(wxTTSEvent& event)
{
    HandleSpeechProgress(event.GetMarkers());
}

void qbSpeechPalettePanel::OnSpeechFinished(wxTTSEvent&)
{
    // A reading without highlighting ends here too and has nothing to restore. The same goes for
    // one that Stop or Play has already tidied up.
    if (m_highlight.active)
        EndHighlighting();
}

// Binds the profile editor to the project of the palette's own current view. The view passed in
// serves only to spot a change that makes no difference.
void qbSpeechPalettePanel::UpdateProfiles(tsView* view, int reason)
{
    qbProfileEditorPanel* editor = m_controls ? m_controls->GetProfileEditor() : nullptr;
    if (!editor)
        return;
    qbProject* project = ProjectOf(m_view);
    if (!project) {
        // Without a project the editor has to let go of its list as well, since that list lives
        // inside the project.
        m_boundProject = nullptr;
        editor->SetProfiles(nullptr);
        return;
    }
    // Another view of the same project shows the same list.
    if (reason == UpdateViewChanged && view && ProjectOf(view) == project && m_boundProject == project)
        return;
    // Remembered so that ForgetClosedProject can tell when this project is no longer open.
    m_boundProject = project;
    qbSpeechProfiles& profiles = project->GetProjectData().m_speechProfiles;
    const qbBuildConfiguration* configuration = project->GetCurrentConfiguration();
    wxProfileDocument* profile = configuration ? configuration->FindSpeechProfile(*project) : nullptr;
    // The editor gets the address of the project's own profiles and not a copy, so it must be
    // unbound once the project is gone.
    editor->SetProfiles(&profiles, profile);
}

// Called from the idle handler of the controls, this drops the view and the profile list once
// their project is no longer open.
void qbSpeechPalettePanel::ForgetClosedProject()
{
    const tsProjectManager* manager = tsProjectManager::Get();
    if (!m_boundProject || !manager)
        return;
    for (tsProject* open : manager->GetProjects()) {
        // Compared by address only; the bound project may no longer exist, so nothing is asked of
        // it.
        if (open == m_boundProject)
            return;
    }
    // Has to come before the update, which looks for the project through m_view. With a null view
    // it finds none, and so empties the profile editor and forgets the bound project.
    m_view = nullptr;
    UpdateProfiles(nullptr, UpdateReset);
}

// A control passed in comes first, then the editor of the current view. Null when that view is not
// a rich text view, which callers take as nothing to do.
wxRichTextCtrl* qbSpeechPalettePanel::GetEditorCtrl(wxRichTextCtrl* control) const
{
    if (control)
        return control;
    auto* view = wxDynamicCast(m_view, tsRichTextDocumentView);
    return view ? view->GetEditorCtrl() : nullptr;
}

// Starts from the user's reading preferences, when there are any, and lays the profile over them.
// On false, without a configuration or profile, the caller's settings stay as they were.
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

// Writes the selection, or the text from the caret on, as SSML to the path. False, so that Play
// falls back to plain reading, when there is no profile, the engine takes another format, or there
// is nothing to read.
bool qbSpeechPalettePanel::WriteSpeechMarkup(qbProject& project, wxRichTextCtrl& editor, wxTextToSpeech& facade,
                                             const wxString& path)
{
    const qbBuildConfiguration* configuration = project.GetCurrentConfiguration();
    const wxProfileDocument* profile = configuration ? configuration->FindSpeechProfile(project) : nullptr;
    if (!profile || GetSpeechMarkupFormat(project, configuration, facade) != "SSML")
        return false;
    // A copy of the editor's styles, so that the scratch buffer does not share the sheet the
    // document is using.
    wxRichTextStyleSheet sheet;
    if (wxRichTextStyleSheet* own = editor.GetBuffer().GetStyleSheet())
        sheet.Copy(*own);
    wxRichTextBuffer buffer;
    buffer.SetStyleSheet(&sheet);
    struct SheetRelease
    {
        wxRichTextBuffer& m_buffer;
        // The guard is declared last and so destroyed first: on each way out the buffer lets go of
        // the local sheet while both still exist.
        ~SheetRelease() { m_buffer.SetStyleSheet(nullptr); }
    } release{buffer};
    if (!CopySelectionWithBalancedTags(&editor, &buffer))
        return false;
    // A caret at the end reads the whole text, as plain reading does.
    if (buffer.GetText().Strip(wxString::both).empty()) {
        wxRichTextParagraphLayoutBox* source = editor.GetFocusObject() ? editor.GetFocusObject() : &editor.GetBuffer();
        // The blank copy is thrown away and the whole box with the focus is copied in its place,
        // so a caret after the last word starts again from the top.
        buffer.DeleteChildren();
        source->CopyFragment(source->GetOwnRange(), buffer);
        // The positions inside the buffer are out of date after a copy and have to be counted
        // again before it is read.
        buffer.UpdateRanges();
    }
    // Still blank means the box itself holds nothing but white space or objects without text.
    if (buffer.GetText().Strip(wxString::both).empty())
        return false;
    const qbSpeechProfiles& profiles = project.GetProjectData().m_speechProfiles;
    wxRichTextSSMLHandler writer;
    writer.SetMode(wxRichTextSSMLHandler::ModeSSML);
    writer.SetEngine(&facade);
    profiles.ApplyToSpeechMarkupHandler(writer, *profile);
    ApplySpeechLexicons(writer, project.GetProjectRoot(), profiles, *profile);
    writer.SetBaseFolder(wxFileName(path).GetPath());
    // A success from the writer is not taken as enough; the file must also be on disk, as the
    // engine is given its path.
    return writer.SaveFile(&buffer, path) && wxFileName::FileExists(path);
}

// Clicking a button takes the keyboard away from the text; this gives it back, and does nothing
// without an editor.
void qbSpeechPalettePanel::FocusEditor(wxRichTextCtrl* control)
{
    if (wxRichTextCtrl* editor = GetEditorCtrl(control))
        editor->SetFocus();
}

// Starts a reading, or stops the one under way. The first choice is the text as SSML with the
// project's profile; without a profile, or when the markup can't be written, the plain text is
// spoken.
void qbSpeechPalettePanel::Play(wxRichTextCtrl* control)
{
    wxTextToSpeech* facade = GetReadingAloudFacade();
    if (!facade)
        return;
    if (facade->IsSpeaking()) {
        facade->Stop();
        // Ended here and not left to the finished event; if that event comes later, it finds no
        // active highlighting and does nothing.
        if (m_highlight.active)
            EndHighlighting();
    } else if (wxRichTextCtrl* editor = GetEditorCtrl(control)) {
        // The project of the text read, not whichever one the organiser shows.
        tsRichTextDocumentView* view = wxDynamicCast(m_view, tsRichTextDocumentView);
        // The view's project counts only if the control being read is that view's editor. For
        // another control the manager's current project is used.
        qbProject* project = view && view->GetEditorCtrl() == editor ? ProjectOf(m_view) : nullptr;
        if (!project)
            project = dynamic_cast<qbProject*>(tsProjectManager::Get() ? tsProjectManager::Get()->GetCurrentProject()
                                                                       : nullptr);
        wxTTSSpeechSettings settings;
        const bool withProfile = project && GetProfileSpeechSettings(*project, settings);
        // The profile's engine, when it reads speech markup, hears the speech objects and the
        // lexicons' pronunciations as a build would give them; others get the plain text.
        wxString markup;
        if (withProfile) {
            // Creates the file as well as its name. An empty result means that it could not be
            // made, and the reading goes on as plain text.
            markup = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + wxFILE_SEP_PATH + "speech");
            if (!markup.empty()) {
                // Registered as soon as it exists, ahead of the steps below that can fail.
                AddTemporarySpeechFile(markup);
                // The markers go in first, so that the markup carries them as bookmarks.
                if (ShouldHighlight(*project, settings, *facade) && view && view->GetEditorCtrl() == editor)
                    BeginHighlighting(project, view->GetDocument()->GetId(), editor);
                // Clearing the name is the signal for plain text below, and it also makes the last
                // test take out any markers just put in.
                if (!WriteSpeechMarkup(*project, *editor, *facade, markup))
                    markup.clear();
            }
        }
        bool speaking = false;
        if (!markup.empty())
            speaking = SpeakPreparedFile(markup, editor, &settings, "SSML");
        else
            speaking = SpeakTextControl(editor, withProfile ? &settings : nullptr);
        // Plain text carries no bookmarks, and a reading that did not start sends no end.
        if (m_highlight.active && (markup.empty() || !speaking))
            EndHighlighting();
    }
    FocusEditor(control);
}

// The keyboard goes back to the text even when there was nothing to pause.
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
    // Done whatever the engine's state, so highlighting left over from a reading that has already
    // ended is cleared as well.
    if (m_highlight.active)
        EndHighlighting();
    FocusEditor(control);
}

// Replaces the pause dialog for all palettes; an empty function brings the dialog back.
void qbSpeechPalettePanel::SetPausePrompt(PausePrompt prompt)
{
    PausePromptHook() = std::move(prompt);
}

// Both are set together; an empty function brings back the matching dialog.
void qbSpeechPalettePanel::SetLexiconPrompts(LexiconCreatePrompt create, LexiconChoicePrompt choose)
{
    LexiconCreateHook() = std::move(create);
    LexiconChoiceHook() = std::move(choose);
}

bool qbSpeechPalettePanel::AddPronunciation(wxRichTextCtrl* control)
{
    return AddPronunciationIn(GetEditorCtrl(control));
}

// Puts the selected word into a lexicon of the current project. The editor may be null: a lexicon
// is still chosen and opened, but nothing is added and the result is false.
bool qbSpeechPalettePanel::AddPronunciationIn(wxRichTextCtrl* editor)
{
    tsProjectManager* manager = tsProjectManager::Get();
    auto* project = manager ? dynamic_cast<qbProject*>(manager->GetCurrentProject()) : nullptr;
    if (!project)
        return false;
    wxWindow* parent = editor ? wxGetTopLevelParent(editor) : nullptr;
    // Taken before another view may take the keyboard and the selection with it.
    const wxString word = editor && editor->HasSelection() ? editor->GetStringSelection() : wxString();
    qbLexiconDocument* lexicon = ChooseLexicon(*project, parent);
    if (!lexicon)
        return false;
    // The entry goes in through the lexicon's own panel, which needs a view, so a lexicon not yet
    // open is shown first.
    if (!lexicon->GetView())
        manager->ShowDocumentInMainFrame(lexicon, true);
    auto* view = wxDynamicCast(lexicon->GetView(), qbLexiconDocumentView);
    if (!view || !view->GetPanel() || !lexicon->EnsureLexiconLoaded())
        return false;
    // Tested this late on purpose of effect: with nothing selected, the button still opens the
    // lexicon, for an entry typed by hand.
    if (word.empty())
        return false;
    return view->GetPanel()->AddEntry(word);
}

// The object at the start of the selection or, without one, the object just before the caret:
// insertion point 5 gives position 4. An insertion point of 0 has nothing before it and gives
// position 0.
wxRichTextObject* qbSpeechPalettePanel::GetCurrentObject(wxRichTextCtrl* control) const
{
    wxRichTextCtrl* editor = GetEditorCtrl(control);
    wxRichTextParagraphLayoutBox* container = editor ? editor->GetFocusObject() : nullptr;
    if (!container)
        return nullptr;
    long position = 0;
    if (editor->HasSelection())
        position = editor->GetSelectionRange().GetStart();
    else if (editor->GetInsertionPoint() >= 1)
        position = editor->GetInsertionPoint() - 1;
    return container->GetLeafObjectAtPosition(position);
}

// Null on ordinary text; otherwise the start or the end of an element, whichever the caret is at.
wxRichTextObject* qbSpeechPalettePanel::GetCurrentElement(wxRichTextCtrl* control) const
{
    wxRichTextObject* object = GetCurrentObject(control);
    return IsElementField(object) ? object : nullptr;
}

bool qbSpeechPalettePanel::CanInsertMarkup(wxRichTextCtrl* control) const
{
    const wxRichTextCtrl* editor = GetEditorCtrl(control);
    return editor && editor->IsEditable();
}

// Goes through the buffer from its beginning and keeps the latest element start seen before the
// current object. From an element's end this finds a start inside that element or its own; from a
// start, the one before it. With none before, the selection stays.
void qbSpeechPalettePanel::PreviousObject(wxRichTextCtrl* control)
{
    wxRichTextCtrl* editor = GetEditorCtrl(control);
    wxRichTextObject* current = GetCurrentObject(editor);
    if (!editor || !current)
        return;
    wxRichTextObject* previous = nullptr;
    WalkObjects(&editor->GetBuffer(), [&](wxRichTextObject* object) {
        // Stops before the object is recorded, so an element start is not its own predecessor.
        if (object == current)
            return false;
        if (IsElementStart(object))
            previous = object;
        return true;
    });
    if (previous)
        SelectElement(editor, previous);
    FocusEditor(editor);
}

// Selects the first element start after the current object in document order, nested ones
// included; the selection stays if none follows.
void qbSpeechPalettePanel::NextObject(wxRichTextCtrl* control)
{
    wxRichTextCtrl* editor = GetEditorCtrl(control);
    wxRichTextObject* current = GetCurrentObject(editor);
    if (!editor || !current)
        return;
    bool passed = false;
    wxRichTextObject* next = nullptr;
    WalkObjects(&editor->GetBuffer(), [&](wxRichTextObject* object) {
        // Tested before the flag is set below, so the current object can't be picked as its own
        // successor.
        if (passed && IsElementStart(object)) {
            next = object;
            return false;
        }
        passed = passed || object == current;
        return true;
    });
    if (next)
        SelectElement(editor, next);
    FocusEditor(editor);
}

// Brings what was typed into the stored form of two values: "500" becomes "500ms" and then "500ms
// 0ms", "1s" becomes "1s 0ms", and "1s 2s" stays as it is. Blank text stays empty.
wxString qbSpeechPalettePanel::NormalisePauseText(const wxString& text)
{
    wxString pause = text;
    pause.Trim(true).Trim(false);
    if (pause.empty())
        return pause;
    // The letter s stands for a unit already given, as it occurs in both "s" and "ms".
    if (!pause.Contains(wxT("s")))
        pause += wxT("ms");
    if (!pause.Contains(wxT(" ")))
        pause += wxT(" 0ms");
    return pause;
}

bool qbSpeechPalettePanel::InsertPauseObject(wxRichTextCtrl* control)
{
    return InsertPauseObjectIn(GetEditorCtrl(control));
}

// Asks for a duration and inserts a pause object at the caret. False means that the prompt was
// cancelled or left blank; true also covers a missing editor or template, where nothing is
// inserted.
bool qbSpeechPalettePanel::InsertPauseObjectIn(wxRichTextCtrl* editor)
{
    if (!editor)
        return true;
    // Read before the prompt opens; a selection is not looked at.
    const long position = editor->GetInsertionPoint();
    wxWindow* parent = wxGetTopLevelParent(editor);
    wxString text = PausePromptHook() ? PausePromptHook()(parent, RememberedPauseText())
                                      : wxGetTextFromUser(_("Enter a pause duration in ms"), _("Pause"),
                                                          RememberedPauseText(), parent);
    text.Trim(true).Trim(false);
    if (text.empty())
        return false;
    // Kept as typed and not in the stored form, so the next prompt offers "500" and not "500ms
    // 0ms".
    RememberedPauseText() = text;
    wxRichTextHTMLTagDescriptionRegistry* tags = wxRichTextHTMLTagDescriptionRegistry::GetCurrent();
    wxRichTextSpecialObjectTemplates* templates = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextHTMLTagDescription* tag = tags ? tags->FindTag(wxT("pause")) : nullptr;
    // The tag description names its template, so both registries are needed; if either is missing,
    // or the tag is unknown, there is nothing to insert.
    wxRichTextSpecialObjectTemplate* objectTemplate =
        tag && templates ? templates->FindTemplate(tag->GetTemplateName()) : nullptr;
    if (!objectTemplate)
        return true;
    wxRichTextSpecialObject special(objectTemplate);
    for (const wxChar* name : {wxT("Tag"), wxT("FieldObjectNameOverride"), wxT("ActualTag")})
        special.SetProperty(name, wxT("pause"));
    special.SetProperty(wxT("Pause"), NormalisePauseText(text));
    objectTemplate->InsertIntoControl(editor, wxRichTextRange(position, -1), special);
    editor->SetFocus();
    return true;
}

bool qbSpeechPalettePanel::InsertSpeechObject(wxRichTextCtrl* control)
{
    return InsertSpeechObjectIn(GetEditorCtrl(control));
}

// Asks for the speech properties and puts a speech object round the selection or at the caret. The
// result is true on each path, a cancelled dialog included, so it doesn't tell whether anything
// was inserted.
bool qbSpeechPalettePanel::InsertSpeechObjectIn(wxRichTextCtrl* editor)
{
    if (!editor || !editor->IsEditable())
        return true;
    long from = editor->GetInsertionPoint();
    // Without a selection both ends are the caret. They are read before the dialog opens.
    long to = from;
    if (editor->HasSelection()) {
        from = editor->GetSelectionRange().GetStart();
        to = editor->GetSelectionRange().GetEnd();
    }
    qbSpeechPropertiesDialog dialog;
    dialog.SetShowObjectButtons(false);
    wxRichTextHTMLPropertyData& data = dialog.GetPropertyData();
    // The categories and the empty property set go in before Create, so that the dialog's data is
    // ready when its controls are made.
    data.SetGroupPatterns(qbSpeechPropertiesDialog::GetSpeechCategories());
    data.FillFromProperties(wxRichTextProperties(), wxRichTextHTMLPropertyData::AllKinds);
    // The dialog is run only if its window could be made; a failure there is treated like a
    // Cancel.
    if (!dialog.Create(wxGetTopLevelParent(editor), 10000, _("Speech Properties")) ||
        qbSpeechTagCustomisation::RunDialog(dialog) != wxID_OK)
        return true;
    wxRichTextHTMLTagDescriptionRegistry* tags = wxRichTextHTMLTagDescriptionRegistry::GetCurrent();
    wxRichTextSpecialObjectTemplates* templates = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextHTMLTagDescription* tag = tags ? tags->FindTag(wxT("speech")) : nullptr;
    wxRichTextSpecialObjectTemplate* objectTemplate =
        tag && templates ? templates->FindTemplate(tag->GetTemplateName()) : nullptr;
    if (!objectTemplate)
        return true;
    wxRichTextProperties chosen;
    dialog.GetPropertyData().ApplyToProperties(chosen);
    // This property is what ShowObjectInfo finds a template by, so it is left to the object built
    // from the template and not taken from the dialog.
    chosen.Remove(wxT("object-name"));
    wxRichTextSpecialObject special(objectTemplate);
    special.ReadProperties(chosen);
    // Set after the dialog's properties are read in, so that these three names win over values of
    // the same name among them.
    for (const wxChar* name : {wxT("Tag"), wxT("FieldObjectNameOverride"), wxT("ActualTag")})
        special.SetProperty(name, wxT("speech"));
    objectTemplate->InsertIntoControl(editor, wxRichTextRange(from, to), special);
    editor->SetFocus();
    return true;
}

// Opens the property editor for the element at the caret and returns what that reports. False
// without an element, or in a control that isn't a wxRichTextCtrlEx.
bool qbSpeechPalettePanel::EditObject(wxRichTextCtrl* control)
{
    wxRichTextCtrl* editor = GetEditorCtrl(control);
    wxRichTextObject* element = GetCurrentElement(editor);
    auto* extended = wxDynamicCast(editor, wxRichTextCtrlEx);
    if (!element || !extended)
        return false;
    // The element is edited through its start, so a caret at the end is led back to the matching
    // start. An end without one can't be edited.
    wxRichTextObject* start = IsElementEnd(element) ? FindStartTagById(element) : element;
    if (!start)
        return false;
    const bool edited = extended->EditProperties(start, wxGetTopLevelParent(editor));
    editor->SetFocus();
    return edited;
}

// The colours are read from the system at each call, so the page follows a change of theme the
// next time it is shown.
wxString qbSpeechPalettePanel::GetHelpHtml()
{
    const wxString window = ColourHtml(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    const wxString text = ColourHtml(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    // The translated sentence is joined on outside the Format calls, so a percent sign in a
    // translation is not taken for a format code.
    return wxT("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"></head>") +
           wxString::Format(wxT("<body bgcolor=\"%s\" text=\"%s\">"), window, text) +
           wxString::Format(wxT("<font size=-1 color=\"%s\">"), text) +
           _("Click on a speech object to see its properties, and use <b>Next</b> and <b>Previous</b> to "
             "navigate between objects.<p>Select text and click <b>Speech Object</b> or <b>Pause Object</b> to "
             "add markup.") +
           wxT("<p></font></body></html>");
}

// Shows the element's properties as its template describes them. Without an object, a template, a
// matching start or a tooltip, the text stays empty and the help page takes its place.
void qbSpeechPalettePanel::ShowObjectInfo(const wxRichTextObject* object)
{
    wxHtmlWindow* pane = m_controls ? m_controls->GetInformation() : nullptr;
    if (!pane)
        return;
    wxString html;
    if (object) {
        wxRichTextSpecialObjectTemplates* templates = wxRichTextSpecialObjectTemplates::GetCurrent();
        const wxString name = object->GetProperties().GetPropertyString(wxT("object-name"));
        wxRichTextSpecialObjectTemplate* objectTemplate = templates ? templates->FindTemplate(name) : nullptr;
        // The lookup of the start and the tooltip calls are given a non-const pointer, hence the
        // cast.
        auto* start = const_cast<wxRichTextObject*>(object);
        // The details are taken from the start, so clicking on either half of an element shows the
        // same information.
        if (IsElementEnd(object))
            start = FindStartTagById(start);
        if (objectTemplate && start && objectTemplate->HasTooltip(start))
            html = objectTemplate->GetTooltipHTML(start, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW),
                                                  wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    }
    pane->SetPage(html.empty() ? GetHelpHtml() : html);
}
