#pragma once

// Reading text aloud outside the book viewer: the selection, the rest from the caret or the whole of
// a text control goes to a temporary file that the speech facade speaks; the read commands' labels
// say "Stop" while speech runs. The application hands over its speech objects at start-up.

#include <wx/event.h>
#include <wx/string.h>

#include <functional>

class wxTextToSpeech;
class wxTTSSpeechSettings;
class wxTTSTransformer;
class wxWindow;

// Not owned; null facade switches reading aloud off.
void SetReadingAloudObjects(wxTextToSpeech* facade, wxTTSTransformer* transformer, const wxTTSSpeechSettings* settings);
wxTextToSpeech* GetReadingAloudFacade();
// The application's custom pronunciations; none before they are handed over.
wxTTSTransformer* GetReadingAloudTransformer();
// The speech preferences handed over at start-up; none before.
const wxTTSSpeechSettings* GetReadingAloudSettings();

void RegisterReadLabels(int readBookId, const wxString& readBookLabel, const wxString& readBookStopLabel,
                        const wxString& readSelectionLabel, const wxString& stopLabel);
// The read or stop wording for the event's command; nothing without a facade.
void UpdateReadLabel(wxUpdateUIEvent& event);

void AddTemporarySpeechFile(const wxString& path);
// Quietly: a file someone else removed is passed over.
void DeleteTemporarySpeechFiles();
size_t GetTemporarySpeechFileCount();

bool StopSpeaking();
wxWindow* GetSpeechMessageParent(wxWindow* window);

// The selection, else the text from a caret past the start, else the whole text, in a new temporary
// file; the default path when there is nothing to read or the file cannot be written.
wxString WriteTextForSpeech(const wxString& defaultPath, wxWindow* textControl);
// Stops running speech, then speaks the control's text; false for other windows or no text. Given
// settings (a speech profile laid over the preferences) choose the engine, voice and prosody in
// place of the preferences'.
bool SpeakTextControl(wxWindow* window, const wxTTSSpeechSettings* settings = nullptr);
bool SpeakFile(const wxString& path, bool isHTML, bool deleteAtExit, wxWindow* window);
// A given input format ("Text", "SSML", ...) is told to the engine the settings chose, not to the one
// that was current before.
bool SpeakPreparedFile(const wxString& path, wxWindow* window, const wxTTSSpeechSettings* settings = nullptr,
                       const wxString& inputFormat = wxString());

// Where the messages go; tests answer them. Null restores the message box.
using ReadingAloudMessage = std::function<void(wxWindow* parent, const wxString& message)>;
void SetReadingAloudMessage(ReadingAloudMessage message);
