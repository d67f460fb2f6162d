#pragma once

// Media overlays that speak a section nobody recorded: the section's paragraphs are spoken one by
// one by the application's speech engine into one recording, encoded to MP3 in the book's content
// folder, and their places in it become the section's timing set, so the overlay builder plays them
// as it plays a narration.

#include "project/wxSMILFile.h"

#include <wx/string.h>

#include <vector>

class ebEpubGenerator;
class qbBuildConfiguration;
class qbProject;
class qbSectionProperties;
class qbTextSectionScrap;
class wxBatchTextToMP3Encoder;
class wxRichTextBuffer;

// A configuration asks for spoken overlays when it makes an Epub 3 book with overlays for speech
// and speaks the book as well (its MP3 output is on): the same voice then reads both.
bool WantsSpokenOverlays(const qbProject& project, const qbBuildConfiguration& configuration);

// The overlay audio of a page: its file name without extension, then "_speech.mp3".
wxString SpokenOverlayAudioName(const wxString& pageFile);

// The application's encoder with the configuration's speech profile laid over its engine and
// LAME found; none, with the reason in error, when speech is off, the encoder is busy with
// another run or a program is missing.
wxBatchTextToMP3Encoder* PrepareSpokenOverlays(qbProject& project, const qbBuildConfiguration& configuration,
                                               wxString& error);

// The layout of a PCM WAV file; false for anything else (or a damaged file).
struct qbWavLayout
{
    unsigned channels = 0;
    unsigned sampleRate = 0;
    unsigned bitsPerSample = 0;
    unsigned blockAlign = 0;
    // Where the samples start and how many bytes of them there are (cut to what the file holds).
    unsigned long long dataOffset = 0;
    unsigned long long dataLength = 0;

    double Seconds() const;
};
bool ReadWavLayout(const wxString& path, qbWavLayout& layout);

// Speaks every paragraph of the buffer that has text (in tables and boxes too), each paragraph
// getting an "Id" where it has none, into the MP3 file of that name in the generator's content
// folder, listed in the generator's file list; the timing set gets a clip per paragraph, labelled by
// its "Id", with the times where it is heard. False, with the reason in error and no audio left
// behind, when the engine or the encoder fails or there is nothing to speak.
bool SpeakSectionForOverlay(wxBatchTextToMP3Encoder& encoder, wxRichTextBuffer& buffer,
                            ebEpubGenerator& generator, const wxString& audioName, wxSMILFile& timingSet,
                            wxString& error);

// The properties with the timing set as their only timings.
qbSectionProperties WithTimingSet(const qbSectionProperties& properties, const wxSMILFile& timingSet);

// A warning among the build's messages: the section's overlay is left without audio, and why.
void ReportSpokenOverlayFailure(qbProject& project, qbTextSectionScrap& section, const wxString& reason);
