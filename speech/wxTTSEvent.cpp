/*
 * Registers the speech events and hands them straight to the facade's handler.
 */
#include "speech/wxTTSEvent.h"

#include "speech/wxTextToSpeech.h"

wxIMPLEMENT_CLASS(wxTTSEvent, wxCommandEvent);

wxDEFINE_EVENT(wxEVT_TTS_STARTED, wxTTSEvent);
wxDEFINE_EVENT(wxEVT_TTS_MARKER, wxTTSEvent);
wxDEFINE_EVENT(wxEVT_TTS_FINISHED, wxTTSEvent);

bool wxTTSSendEvent(wxTextToSpeech& facade, wxTTSEvent& event)
{
    wxEvtHandler* handler = facade.GetEventHandler();
    if (!handler)
        return false;
    // The result is dropped: true means a handler was there, not that it processed the event.
    handler->ProcessEvent(event);
    return true;
}
