#pragma once

// The base of engines that are outside programs: runs one program at a time with an argument
// list, passes what it prints to the facade's output, kills it when it hangs, and moves the audio
// it writes to its final name only when the run succeeded.

#include "speech/wxTTSChildProcess.h"
#include "speech/wxTTSHandler.h"

#include <chrono>
#include <functional>
#include <memory>

class wxTTSExternalCommandHandler : public wxTTSHandler
{
public:
    wxTTSExternalCommandHandler(const wxString& name = wxString(), const wxString& displayName = wxString());
    ~wxTTSExternalCommandHandler() override;

    bool Speak(const wxString& text, int speakFlags) override { return DoSpeak(text, false, speakFlags, wxString()); }
    bool SpeakFile(const wxString& fileName, int speakFlags, const wxString& audioFileName) override
    {
        return DoSpeak(fileName, true, speakFlags, audioFileName);
    }
    // Speaks a text or a file, writing it to a WAV file when one is named.
    virtual bool DoSpeak(const wxString& input, bool isFile, int speakFlags, const wxString& wavFile) = 0;
    bool IsSpeaking() const override { return m_process != nullptr; }
    bool Stop() override;
    bool VoiceChangeNeedsReset(const wxString&, const wxString&) override { return true; }
    bool PollProcess() override;
    wxString GetLastCommand() const override { return m_lastCommand; }

    // Runs the program of the argument list. The audio the program writes to partialAudio is
    // renamed to finalAudio once the program ended well, and removed otherwise. True when the
    // program was started (asynchronous) or ran and succeeded (synchronous or waiting).
    virtual bool RunCommand(const wxArrayString& arguments, int speakFlags, const wxString& finalAudio = wxString(),
                            const wxString& partialAudio = wxString());

    // How long one run may take before it counts as hung.
    void SetTimeoutSeconds(int seconds) { m_timeoutSeconds = seconds; }
    int GetTimeoutSeconds() const { return m_timeoutSeconds; }
    // The Debian package that holds the program, named when the program is missing.
    void SetPackageName(const wxString& package) { m_packageName = package; }
    // Whether the last run ended by itself with exit status 0.
    bool LastRunSucceeded() const { return m_lastRunSucceeded; }
    // A name beside the final one for audio still being written.
    static wxString PartialAudioName(const wxString& finalAudio);

    // A fresh temporary file for an input the engine reads; removed when the run ends.
    wxString MakeInputFile(const wxString& contents);

protected:
    void AddOutput(const wxString& line);
    // The file the program reads: a text always becomes escaped speech markup in a file of its
    // own, never an argument; a file is transformed by the options (and escaped unless it is
    // markup already). Empty, with the error set, when there is nothing to read.
    wxString PrepareSpeechInput(const wxString& input, bool isFile, int options, bool isMarkup);
    // One utterance of an engine whose program reads speech markup: stops the one before, prepares
    // the input by the "Input format" property (markupOption is what markup input gets), and runs
    // the arguments that build makes from the prepared file and the partial audio name.
    using ArgumentBuilder = std::function<wxArrayString(const wxString& prepared, const wxString& wavFile)>;
    bool SpeakMarkup(const wxString& input, bool isFile, int speakFlags, const wxString& wavFile, int markupOption,
                     const ArgumentBuilder& build);

private:
    void Finish();
    void RemoveRunFiles();

    std::unique_ptr<wxTTSChildProcess> m_process;
    wxString m_lastCommand;
    wxString m_outputFile;
    wxString m_errorFile;
    wxString m_inputFile;
    wxString m_finalAudio;
    wxString m_partialAudio;
    wxString m_packageName;
    int m_timeoutSeconds = 60;
    bool m_lastRunSucceeded = false;
    std::chrono::steady_clock::time_point m_started;
};
