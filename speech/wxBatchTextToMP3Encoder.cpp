/*
 * Drives a batch as a small state machine that Process moves on one step per call: 0 is idle, 1 is
 * just started, 2 means audio is being made for the file at m_index, and 3 means its MP3 is being
 * made. Init stores the lists, Start checks them and takes the first step, and the caller then
 * keeps calling Process until it returns false. While the engine or the encoder runs, a step only
 * collects output. Once it has ended, the step looks for the expected file on disk, and the first
 * failure ends the whole batch through Fail.
 */
#include "speech/wxBatchTextToMP3Encoder.h"

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/statusbr.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxBatchTextToMP3Encoder, wxEvtHandler);

namespace {

wxString BaseName(const wxString& outputName)
{
    // wxTTSStripExtension changes its argument, so it is given a copy.
    wxString base = outputName;
    wxTTSStripExtension(base);
    return base;
}

wxString FilePart(const wxString& path)
{
    return wxFileName(path).GetFullName();
}

} // namespace

bool wxBatchTextToMP3Encoder::Init(const wxArrayString& inputFiles, const wxArrayString& outputNames,
                                   const wxMP3TagInfoArray& tagRecords)
{
    m_inputFiles = inputFiles;
    m_outputNames = outputNames;
    m_tagRecords = tagRecords;
    return true;
}

wxString wxBatchTextToMP3Encoder::GetAudioName(size_t index) const
{
    // The capability is asked for anew at each call. Its answer must not change while a batch
    // runs, or the existence checks would look for another name than the one the engine was given.
    return BaseName(m_outputNames[index]) + (m_facade.HasCapability(wxTTS_CAP_AIFF) ? ".aiff" : ".wav");
}

wxString wxBatchTextToMP3Encoder::GetMP3Name(size_t index) const
{
    return BaseName(m_outputNames[index]) + ".mp3";
}

wxArrayString wxBatchTextToMP3Encoder::FinishingReport(bool mp3Wanted, const wxString& when) const
{
    wxArrayString missing;
    // The report relies on the disk and the stored output names alone, not on m_state, so it can
    // be asked for after the batch has gone idle.
    for (size_t i = 0; i < m_outputNames.size(); ++i) {
        const wxString made = mp3Wanted ? GetMP3Name(i) : GetAudioName(i);
        if (!wxFileName::FileExists(made))
            missing.Add(wxFileName(made).GetFullName());
    }
    wxArrayString lines;
    if (!missing.IsEmpty()) {
        lines.Add(_("The following files were not generated:"));
        for (const wxString& name : missing)
            lines.Add(name);
        lines.Add(_("Perhaps an application was using one of the files, or there was a problem with your LAME "
                    "installation."));
        lines.Add(_("*** MP3 build failed."));
    } else if (m_outputNames.IsEmpty()) {
        lines.Add(wxString::Format(_("Finished building audio files at %s."), when));
    } else {
        // Only the first output's folder is named, even when the outputs lie in several folders.
        lines.Add(wxString::Format(_("Finished building audio files in folder %s at %s."),
                                   wxFileName(m_outputNames[0]).GetPath(), when));
    }
    return lines;
}

bool wxBatchTextToMP3Encoder::IsBusy()
{
    // The state is needed as well as the two programs: between steps, when the audio is done but
    // encoding has not begun, neither program runs and yet the batch goes on.
    return m_facade.IsSpeaking() || m_encoder.IsRunning() || m_state != 0;
}

bool wxBatchTextToMP3Encoder::Stop()
{
    m_facade.Stop();
    m_encoder.Stop();
    m_state = 0;
    return true;
}

void wxBatchTextToMP3Encoder::Report(const wxString& message)
{
    if (!m_statusFrame)
        return;
    wxStatusBar* bar = m_statusFrame->GetStatusBar();
    if (bar && bar->IsShown() && m_statusField < bar->GetFieldsCount())
        bar->SetStatusText(message, m_statusField);
}

void wxBatchTextToMP3Encoder::TakeLines(wxArrayString& lines, wxString* text)
{
    // Below verbosity 2, or without a text, the lines stay in their array until the next Start
    // clears them.
    if (m_verbosity != 2 || !text)
        return;
    for (const wxString& line : lines)
        *text += line + "\n";
    lines.clear();
}

bool wxBatchTextToMP3Encoder::Start(int options, wxString* text)
{
    if (IsBusy())
        return false;
    m_facade.m_output.clear();
    m_encoder.GetOutputLines().clear();
    // The three lists are read in parallel by m_index, so their lengths must agree. An empty batch
    // is refused too.
    if (m_inputFiles.empty() || m_outputNames.size() != m_inputFiles.size()
        || m_tagRecords.size() != m_inputFiles.size())
        return false;
    m_state = 1;
    // Process increments the index before using it, so -1 makes the first file index 0.
    m_index = -1;
    m_options = options;
    return Process(text, nullptr);
}

// Returns false so that Process can end with it directly. Going back to state 0 lets a new Start
// through, and later Process calls do nothing.
bool wxBatchTextToMP3Encoder::Fail(const wxString& message, const wxString& command, wxString* text)
{
    m_state = 0;
    Report(message);
    if (text)
    {
        if (m_verbosity == 2)
            *text += command + "\n";
        *text += message;
    }
    return false;
}

bool wxBatchTextToMP3Encoder::Process(wxString* text, bool* done)
{
    // The text holds the output of this call only, so the caller has to use it before the next
    // one.
    if (text)
        text->clear();
    // A false return means finished, failed or idle; done is set to true only when every file has
    // been worked through.
    if (done)
        *done = false;
    if (m_state == 0)
        return false;
    if (m_facade.IsSpeaking())
    {
        m_facade.PollProcess();
        TakeLines(m_facade.m_output, text);
        return true;
    }
    if (m_encoder.IsRunning())
    {
        m_encoder.ReadAllOutput();
        TakeLines(m_encoder.GetOutputLines(), text);
        return true;
    }
    // The engine or the encoder has just ended: whatever it printed belongs to this step.
    TakeLines(m_facade.m_output, text);
    TakeLines(m_encoder.GetOutputLines(), text);
    const bool mp3 = (m_options & wxBATCH_ENCODE_MP3) != 0;
    if (m_state == 2 && m_index >= 0 && !wxFileName::FileExists(GetAudioName(size_t(m_index))))
    {
        wxString message = wxString::Format(_("*** Sorry, could not create WAV file %s"),
                                            FilePart(GetAudioName(size_t(m_index))));
        if (!m_facade.GetErrorText().empty())
            message += ". " + m_facade.GetErrorText();
        return Fail(message, m_facade.GetLastCommand(), text);
    }
    // The encoder gives the file its final name only after a good run, so a missing MP3 here means
    // that the run failed.
    if (m_state == 3 && !wxFileName::FileExists(GetMP3Name(size_t(m_index))))
        return Fail(wxString::Format(_("*** Sorry, could not create MP3 file %s"), FilePart(GetMP3Name(size_t(m_index)))),
                    m_encoder.GetCommandLine(), text);

    // The next file begins after the start, after an MP3, or straight after the audio when no MP3
    // is wanted. What remains is state 2 with MP3 wanted, which is handled further down.
    if (m_state == 1 || m_state == 3 || !mp3)
    {
        ++m_index;
        if (m_index > 0)
        {
            const size_t previous = size_t(m_index - 1);
            // The audio is removed only when its MP3 really exists. This comes before the end
            // check, so the last file is covered: with 3 files the index reaches 3 and the audio
            // of file 2 goes.
            if (mp3 && !(m_options & wxBATCH_KEEP_AUDIO) && wxFileName::FileExists(GetAudioName(previous))
                && wxFileName::FileExists(GetMP3Name(previous)))
                wxRemoveFile(GetAudioName(previous));
        }
        const int count = int(m_inputFiles.size());
        if (m_index >= count)
        {
            m_state = 0;
            const wxString message = _("Finished encoding files.");
            Report(message);
            if (text)
                *text += message;
            if (done)
                *done = true;
            return false;
        }
        m_state = 2;
        const wxString audio = GetAudioName(size_t(m_index));
        Report(wxString::Format(_("Creating WAV file %s (%d of %d)"), FilePart(audio), m_index + 1, count));
        // The asynchronous flag lets this call return at once; state 2 was set beforehand so that
        // the next calls poll and then check this file.
        if (m_facade.SpeakFile(m_inputFiles[size_t(m_index)], wxTTS_FLAG_ASYNC, audio))
        {
            if (m_verbosity == 2 && text)
                *text += m_facade.GetLastCommand();
            return true;
        }
        wxString message = wxString::Format(_("*** Sorry, could not create WAV file %s"), FilePart(audio));
        if (!m_facade.GetErrorText().empty())
            message += ". " + m_facade.GetErrorText();
        TakeLines(m_facade.m_output, text);
        return Fail(message, m_facade.GetLastCommand(), text);
    }
    if (m_state == 2)
    {
        // There may be no current handler, hence the test.
        if (wxTTSHandler* engine = m_facade.GetCurrentHandler())
            engine->DeleteTransformedFile();
        // State 3 is set before encoding starts; if Encode fails, Fail puts it back to 0.
        m_state = 3;
        m_encoder.SetTags(m_tagRecords[size_t(m_index)]);
        m_encoderFlags |= wxMP3_ENCODE_TAGS | wxMP3_ENCODE_QUIET;
        const wxString mp3Name = GetMP3Name(size_t(m_index));
        Report(wxString::Format(_("Creating MP3 file %s (%d of %d)"), FilePart(mp3Name), m_index + 1,
                                int(m_inputFiles.size())));
        if (m_encoder.Encode(GetAudioName(size_t(m_index)), mp3Name, m_encoderFlags))
        {
            if (m_verbosity == 2 && text)
                *text += m_encoder.GetCommandLine();
            return true;
        }
        TakeLines(m_encoder.GetOutputLines(), text);
        return Fail(wxString::Format(_("*** Sorry, could not create MP3 file %s"), FilePart(mp3Name)),
                    m_encoder.GetCommandLine(), text);
    }
    return false;
}
