#pragma once

// WAV to MP3 through the outside LAME encoder, run with an argument list and polled.

#include "speech/wxTTSChildProcess.h"

#include <wx/event.h>

#include <chrono>
#include <memory>

class wxMP3EncoderSettings
{
public:
    bool m_useMP3 = true;
    int m_bitRate = 128;
    wxString m_lamePath;
};

class wxMP3TagInfo
{
public:
    void Reset() { m_trackNumber = m_trackCount = -1; }
    bool operator==(const wxMP3TagInfo& other) const;

    wxString m_title;
    wxString m_artist;
    wxString m_album;
    wxString m_year;
    wxString m_comment;
    wxString m_genre;
    int m_trackNumber = -1;
    int m_trackCount = -1;
};

enum
{
    wxMP3_ENCODE_TAGS = 4,
    wxMP3_ENCODE_QUIET = 8
};

class wxMP3Encoder : public wxEvtHandler
{
public:
    wxMP3Encoder() = default;
    ~wxMP3Encoder() override;

    // True when LAME was started; the MP3 appears under outputPath only once it has ended well.
    virtual bool Encode(const wxString& inputPath, const wxString& outputPath, int flags);
    virtual bool IsRunning();
    virtual bool Stop();
    // Waits for the run to end, killing it after the timeout; true when it ended well.
    bool Wait();
    bool ReadAllOutput() { return true; }
    void Reset();

    wxArrayString BuildArguments(const wxString& inputPath, const wxString& outputPath) const;

    wxMP3EncoderSettings& GetSettings() { return m_settings; }
    void SetSettings(const wxMP3EncoderSettings& settings) { m_settings = settings; }
    const wxString& GetExtraOptions() const { return m_extraOptions; }
    void SetExtraOptions(const wxString& options) { m_extraOptions = options; }
    const wxMP3TagInfo& GetTags() const { return m_tags; }
    void SetTags(const wxMP3TagInfo& tags) { m_tags = tags; }
    int GetFlags() const { return m_flags; }
    const wxString& GetCommandLine() const { return m_commandLine; }
    wxArrayString& GetOutputLines() { return m_outputLines; }
    bool LastRunSucceeded() const { return m_lastRunSucceeded; }
    void SetTimeoutSeconds(int seconds) { m_timeoutSeconds = seconds; }

private:
    void Finish();

    int m_flags = 0;
    wxMP3EncoderSettings m_settings;
    wxString m_commandLine;
    wxString m_extraOptions;
    wxArrayString m_outputLines;
    wxMP3TagInfo m_tags;
    std::unique_ptr<wxTTSChildProcess> m_process;
    wxString m_outputFile;
    wxString m_errorFile;
    wxString m_partialPath;
    wxString m_finalPath;
    int m_timeoutSeconds = 60;
    bool m_lastRunSucceeded = false;
    std::chrono::steady_clock::time_point m_started;

    wxDECLARE_DYNAMIC_CLASS(wxMP3Encoder);
};
