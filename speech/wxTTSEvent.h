#pragma once

// What an engine reports while it speaks: the start and end of its input and position reports
// (phonemes, words, sentences and the bookmarks placed in the input). The facade's event handler
// receives them synchronously on the user-interface thread.

#include <wx/event.h>

#include <vector>

// One position report.
struct wxTTSMarker
{
    enum
    {
        KindPhoneme = 1,
        KindWord = 2,
        KindSentence = 3,
        KindBookmark = 4
    };

    wxTTSMarker() = default;
    wxTTSMarker(int kind, const wxString& name) : m_kind(kind), m_name(name) {}

    float m_values[3] = {0.0f, 0.0f, 0.0f};
    // Character positions in the text given to the engine, for words and sentences.
    wxInt32 m_start = 0;
    wxInt32 m_end = 0;
    bool m_hasPosition = false;
    bool m_flag = false;
    wxInt32 m_kind = 0;
    // A bookmark's name; empty for the other kinds.
    wxString m_name;
};

using wxTTSMarkerArray = std::vector<wxTTSMarker>;

class wxTTSEvent : public wxCommandEvent
{
public:
    wxTTSEvent(wxEventType type = wxEVT_NULL, int id = wxID_ANY) : wxCommandEvent(type, id) {}
    wxTTSEvent(const wxTTSEvent& other) = default;

    wxEvent* Clone() const override { return new wxTTSEvent(*this); }

    wxTTSMarkerArray& GetMarkers() { return m_markers; }
    const wxTTSMarkerArray& GetMarkers() const { return m_markers; }

private:
    wxTTSMarkerArray m_markers;

    wxDECLARE_CLASS(wxTTSEvent);
};

wxDECLARE_EVENT(wxEVT_TTS_STARTED, wxTTSEvent);
wxDECLARE_EVENT(wxEVT_TTS_MARKER, wxTTSEvent);
wxDECLARE_EVENT(wxEVT_TTS_FINISHED, wxTTSEvent);

// Sends the event to the facade's event handler when it has one; false otherwise.
class wxTextToSpeech;
bool wxTTSSendEvent(wxTextToSpeech& facade, wxTTSEvent& event);
