#pragma once

// Turns a list of text or HTML files into audio files one after another, polled from idle time:
// a speech engine writes each WAV file, and LAME encodes it to MP3 when asked.

#include "speech/wxMP3Encoder.h"
#include "speech/wxTextToSpeech.h"

#include <vector>

class wxFrame;

using wxMP3TagInfoArray = std::vector<wxMP3TagInfo>;

enum
{
    wxBATCH_ENCODE_MP3 = 0x1,
    wxBATCH_KEEP_AUDIO = 0x2
};

class wxBatchTextToMP3Encoder : public wxEvtHandler
{
public:
    wxBatchTextToMP3Encoder() = default;

    virtual bool Init(const wxArrayString& inputFiles, const wxArrayString& outputNames,
                      const wxMP3TagInfoArray& tagRecords);
    virtual bool Start(int options, wxString* text);
    // One step; true while the batch goes on.
    virtual bool Process(wxString* text, bool* done);
    virtual bool IsBusy();
    // Ends the batch at once; the programs still running are killed and leave no files behind.
    virtual bool Stop();

    void SetStatusFrame(wxFrame* frame, int field)
    {
        m_statusFrame = frame;
        m_statusField = field;
    }
    void SetVerbosity(int level) { m_verbosity = level; }
    wxTextToSpeech& GetSpeechFacade() { return m_facade; }
    wxMP3Encoder& GetEncoder() { return m_encoder; }
    int GetState() const { return m_state; }

    wxString GetAudioName(size_t index) const;
    wxString GetMP3Name(size_t index) const;
    bool IsEncodingMP3() const { return (m_options & wxBATCH_ENCODE_MP3) != 0; }

    // The log lines once the batch has finished: the files that are not there (the MP3 files when
    // MP3 was wanted, else the engine's audio files), each by its name, with what may have gone
    // wrong; or, when all are there, where they were made and when.
    wxArrayString FinishingReport(bool mp3Wanted, const wxString& when) const;

private:
    void Report(const wxString& message);
    void TakeLines(wxArrayString& lines, wxString* text);
    bool Fail(const wxString& message, const wxString& command, wxString* text);

    int m_options = 0;
    int m_encoderFlags = 0;
    wxTextToSpeech m_facade;
    wxMP3Encoder m_encoder;
    wxArrayString m_inputFiles;
    wxArrayString m_outputNames;
    wxMP3TagInfoArray m_tagRecords;
    int m_index = -1;
    int m_state = 0;
    wxFrame* m_statusFrame = nullptr;
    int m_statusField = 0;
    int m_verbosity = 0;

    wxDECLARE_DYNAMIC_CLASS(wxBatchTextToMP3Encoder);
};
