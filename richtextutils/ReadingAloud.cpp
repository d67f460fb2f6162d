/*
 * Speaks the text of a control or a file through the application's speech facade and keeps the
 * read commands' labels in step with it. A text control's text is first written to a temporary
 * file; that path and the one for existing files meet in SpeakPreparedFile, which checks,
 * configures and starts the engine. A successful start also starts a timer that polls the engine
 * until it falls silent. All functions share one static state, so the speech objects must be
 * handed over before anything can be spoken. Temporary files stay listed until
 * DeleteTemporarySpeechFiles is called.
 */
#include "richtextutils/ReadingAloud.h"

#include "foundation/qbIdlePassRationing.h"
#include "speech/wxTTSHandler.h"
#include "speech/wxTextToSpeech.h"

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/window.h>

namespace {

// The three pointers are borrowed: they must stay valid until SetReadingAloudObjects replaces
// them, since the poll timer uses the facade between calls.
struct ReadingAloudState
{
    wxTextToSpeech* facade = nullptr;
    wxTTSTransformer* transformer = nullptr;
    const wxTTSSpeechSettings* settings = nullptr;
    wxArrayString temporaryFiles;
    int readBookId = -1;
    wxString readBookLabel;
    wxString readBookStopLabel;
    wxString readSelectionLabel;
    wxString stopLabel;
    ReadingAloudMessage message;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
ReadingAloudState& State()
{
    static ReadingAloudState state;
    return state;
}

// The engine's program says when it is done only when asked: while speech runs it is asked often,
// so that the labels turn back soon after the end.
class SpeechPollTimer : public wxTimer
{
public:
    void Notify() override
    {
        // The tick carries no event, and the pass after it brings the labels up to date even
        // with the pointer moving.
        qbIdlePassRationing::RequestPass();
        wxTextToSpeech* facade = State().facade;
        if (facade)
            facade->PollProcess();
        // The timer ends itself once speech is over or the facade is gone. The pass requested
        // above also covers this last tick, so the labels still turn back.
        if (!facade || !facade->IsSpeaking())
            Stop();
    }
};

// Made on first use rather than at program load, when wxWidgets has no application object yet to
// supply a timer implementation.
SpeechPollTimer& PollTimer()
{
    static SpeechPollTimer timer;
    return timer;
}

// A registered handler replaces the message box entirely; without an application object the box
// has an empty caption.
void Tell(wxWindow* parent, const wxString& message)
{
    if (State().message) {
        State().message(parent, message);
        return;
    }
    wxMessageBox(message, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_EXCLAMATION,
                 parent);
}

} // namespace

void SetReadingAloudObjects(wxTextToSpeech* facade, wxTTSTransformer* transformer, const wxTTSSpeechSettings* settings)
{
    // Without a facade there is nothing left to poll.
    if (!facade)
        PollTimer().Stop();
    State().facade = facade;
    State().transformer = transformer;
    State().settings = settings;
}

wxTTSTransformer* GetReadingAloudTransformer()
{
    return State().transformer;
}

wxTextToSpeech* GetReadingAloudFacade()
{
    return State().facade;
}

const wxTTSSpeechSettings* GetReadingAloudSettings()
{
    return State().settings;
}

void SetReadingAloudMessage(ReadingAloudMessage message)
{
    State().message = std::move(message);
}

void RegisterReadLabels(int readBookId, const wxString& readBookLabel, const wxString& readBookStopLabel,
                        const wxString& readSelectionLabel, const wxString& stopLabel)
{
    ReadingAloudState& state = State();
    state.readBookId = readBookId;
    state.readBookLabel = readBookLabel;
    state.readBookStopLabel = readBookStopLabel;
    state.readSelectionLabel = readSelectionLabel;
    state.stopLabel = stopLabel;
}

void UpdateReadLabel(wxUpdateUIEvent& event)
{
    const ReadingAloudState& state = State();
    if (!state.facade)
        return;
    // Any identifier other than the registered book command is treated as the read-selection
    // command.
    const bool book = event.GetId() == state.readBookId;
    if (state.facade->IsSpeaking())
        event.SetText(book ? state.readBookStopLabel : state.stopLabel);
    else
        event.SetText(book ? state.readBookLabel : state.readSelectionLabel);
}

void AddTemporarySpeechFile(const wxString& path)
{
    State().temporaryFiles.Add(path);
}

void DeleteTemporarySpeechFiles()
{
    // Keeps wxWidgets from logging an error for a file that cannot be removed, for instance one
    // still held open.
    wxLogNull quiet;
    for (const wxString& path : State().temporaryFiles) {
        if (wxFileExists(path))
            wxRemoveFile(path);
    }
    State().temporaryFiles.Clear();
}

size_t GetTemporarySpeechFileCount()
{
    return State().temporaryFiles.size();
}

// The answer tells whether there is a facade, not whether anything was speaking. The poll timer is
// left running; it stops itself at the next tick that finds silence.
bool StopSpeaking()
{
    wxTextToSpeech* facade = State().facade;
    if (!facade)
        return false;
    if (facade->IsSpeaking())
        facade->Stop();
    return true;
}

// The focused window's top-level parent comes first, so a message appears over the dialog the user
// is in; then the given window's, then the application's main window. The result may be null.
wxWindow* GetSpeechMessageParent(wxWindow* window)
{
    if (wxWindow* focus = wxWindow::FindFocus()) {
        if (wxWindow* top = wxGetTopLevelParent(focus))
            return top;
    }
    if (window) {
        if (wxWindow* top = wxGetTopLevelParent(window))
            return top;
    }
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

wxString WriteTextForSpeech(const wxString& defaultPath, wxWindow* textControl)
{
    wxString text;
    wxString whole;
    if (auto* rich = wxDynamicCast(textControl, wxRichTextCtrl)) {
        long from = 0;
        long to = 0;
        rich->GetSelection(&from, &to);
        // Equal ends mean that nothing is selected, so reading goes on from the caret.
        if (from == to) {
            const long caret = rich->GetInsertionPoint();
            if (caret >= 1)
                text = rich->GetRange(caret, rich->GetLastPosition());
        } else {
            text = rich->GetStringSelection();
        }
        whole = rich->GetValue();
    } else if (auto* plain = wxDynamicCast(textControl, wxTextCtrl)) {
        long from = 0;
        long to = 0;
        plain->GetSelection(&from, &to);
        if (from == to) {
            // With "Hello world" and the caret at 6 the text is "world". At 0 the range is not
            // taken, and at 11 it is empty; both leave the text empty, and the whole is read
            // instead.
            const long caret = plain->GetInsertionPoint();
            if (caret >= 1)
                text = plain->GetRange(caret, plain->GetLastPosition());
        } else {
            text = plain->GetStringSelection();
        }
        whole = plain->GetValue();
    }
    if (text.empty())
        text = whole;
    if (text.empty())
        return defaultPath;
    // This call creates the file as well as naming it, which is why it is listed for deletion
    // before it is opened: even a failed open leaves a file behind.
    const wxString path = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + wxFILE_SEP_PATH + "speech");
    if (path.empty())
        return defaultPath;
    AddTemporarySpeechFile(path);
    wxFFile file(path, "w");
    if (!file.IsOpened())
        return defaultPath;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    // The length counts bytes, not characters: "é" is one character but two bytes.
    file.Write(utf8.data(), utf8.length());
    file.Close();
    return path;
}

// Running speech is stopped first, even when the window then turns out not to be a text control.
bool SpeakTextControl(wxWindow* window, const wxTTSSpeechSettings* settings)
{
    wxTextToSpeech* facade = State().facade;
    if (facade && facade->IsSpeaking())
        facade->Stop();
    if (!wxDynamicCast(window, wxRichTextCtrl) && !wxDynamicCast(window, wxTextCtrl))
        return false;
    // With an empty default path, an empty result can only mean that there was nothing to read or
    // no file could be written.
    const wxString path = WriteTextForSpeech(wxString(), window);
    if (path.empty() || !facade)
        return false;
    return SpeakPreparedFile(path, window, settings, "Text");
}

bool SpeakFile(const wxString& path, bool isHTML, bool deleteAtExit, wxWindow* window)
{
    wxTextToSpeech* facade = State().facade;
    if (!facade)
        return false;
    if (facade->IsSpeaking())
        facade->Stop();
    facade->SetProperty("Input format", isHTML ? "HTML" : "Text");
    // Checked before the path is listed, so a missing file is not recorded for deletion.
    if (!wxFileExists(path))
        return false;
    if (deleteAtExit)
        AddTemporarySpeechFile(path);
    return SpeakPreparedFile(path, window);
}

// The checks run in a fixed order: a missing file is reported even without a facade, while a
// missing facade fails silently.
bool SpeakPreparedFile(const wxString& path, wxWindow* window, const wxTTSSpeechSettings* chosen,
                       const wxString& inputFormat)
{
    wxWindow* parent = GetSpeechMessageParent(window);
    wxTextToSpeech* facade = State().facade;
    if (!wxFileExists(path)) {
        Tell(parent, wxString::Format(_("Sorry, the speech file %s was not found."), path));
        return false;
    }
    if (!facade)
        return false;
    // Only engines that report this capability need a program path; others go straight on.
    if (facade->HasCapability(wxTTS_CAP_PROGRAM_LOCATION) && facade->GetProgramLocation().empty()) {
        Tell(parent, _("Please configure the program location in the Speech Preferences."));
        return false;
    }
    wxString ignored;
    // Chosen settings win over the stored preferences; when both are null the engine keeps its
    // current speed, volume and pitch.
    const wxTTSSpeechSettings* settings = chosen ? chosen : State().settings;
    // Chosen settings may name another engine; an unknown one still gives its prosody to the
    // current engine.
    if (chosen && !chosen->m_engineName.empty() && wxTTSSpeechSettings(*chosen).Apply(facade, ignored))
        settings = nullptr;
    // Null here also when the chosen settings were applied whole together with their engine.
    // Settings without an engine name come this way: a speed of 120 is set as 120 percent on the
    // current engine.
    if (settings) {
        facade->SetSpeed(settings->m_speed, wxTTS_UNIT_PERCENT);
        facade->SetVolume(settings->m_volume, wxTTS_UNIT_PERCENT);
        facade->SetPitch(settings->m_pitch, wxTTS_UNIT_PERCENT);
    }
    if (!inputFormat.empty())
        facade->SetProperty("Input format", inputFormat);
    facade->SetTransformer(State().transformer);
    if (facade->SpeakFile(path, 0, wxString())) {
        // Polling every 200 milliseconds starts only once the engine has accepted the file; a
        // timer already running is restarted.
        PollTimer().Start(200);
        return true;
    }
    Tell(parent, _("Sorry, failed to read this file."));
    return false;
}
