/*
 * Runs LAME as a child process that writes to a partial file, which gets the requested name only
 * after a clean exit. Encode builds the arguments and starts the process, and IsRunning must then
 * be polled, directly or through Wait, because it is what notices the end and enforces the
 * timeout. A normal end, a timeout, Stop and the destructor all lead to Finish, which gathers the
 * output, settles the result and releases the process. A non-null m_process therefore means a run
 * that has not been settled yet.
 */
#include "speech/wxMP3Encoder.h"

#include "foundation/OutsidePrograms.h"
#include "speech/wxTTSExternalCommandHandler.h"
#include "speech/wxTTSTransformer.h"

#include <wx/filename.h>
#include <wx/intl.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxMP3Encoder, wxEvtHandler);

bool wxMP3TagInfo::operator==(const wxMP3TagInfo& other) const
{
    // Every field takes part, so a field added to the class must be added here as well.
    return m_title == other.m_title && m_artist == other.m_artist && m_album == other.m_album
           && m_year == other.m_year && m_comment == other.m_comment && m_genre == other.m_genre
           && m_trackNumber == other.m_trackNumber && m_trackCount == other.m_trackCount;
}

wxMP3Encoder::~wxMP3Encoder()
{
    if (m_process)
    {
        // Finish also runs here so that a killed encoder leaves no partial file.
        m_process->Kill();
        Finish();
    }
}

void wxMP3Encoder::Reset()
{
    m_flags = 0;
    m_process.reset();
}

// Reads m_flags, so Encode sets the flags before calling it. With the quiet flag, bit rate 128 and
// a title, the order is: lame, --quiet, -b, 128, --tt, the title, input, output.
wxArrayString wxMP3Encoder::BuildArguments(const wxString& inputPath, const wxString& outputPath) const
{
    wxArrayString arguments;
    arguments.Add(m_settings.m_lamePath.empty() ? wxString("lame") : m_settings.m_lamePath);
    if (m_flags & wxMP3_ENCODE_QUIET)
        arguments.Add("--quiet");
    // A bit rate of -1 leaves the choice to LAME.
    if (m_settings.m_bitRate != -1)
    {
        arguments.Add("-b");
        arguments.Add(wxString::Format("%d", m_settings.m_bitRate));
    }
    if (!m_extraOptions.empty())
        for (const wxString& option : SplitCommandLine(m_extraOptions))
            arguments.Add(option);
    if (m_flags & wxMP3_ENCODE_TAGS)
    {
        // Each value follows its option as one argument, so a title can never become an option.
        const std::pair<const char*, const wxString*> tags[] = {
            {"--tt", &m_tags.m_title},   {"--ta", &m_tags.m_artist},  {"--tl", &m_tags.m_album},
            {"--ty", &m_tags.m_year},    {"--tc", &m_tags.m_comment}, {"--tg", &m_tags.m_genre},
        };
        for (const auto& tag : tags)
            if (!tag.second->empty())
            {
                arguments.Add(tag.first);
                arguments.Add(*tag.second);
            }
        // Track 3 of 12 gives "3/12"; with a count of 0 or -1 it is just "3", and a track number
        // of -1 leaves the option out.
        if (m_tags.m_trackNumber != -1)
        {
            wxString track = wxString::Format("%d", m_tags.m_trackNumber);
            if (m_tags.m_trackCount > 0)
                track += wxString::Format("/%d", m_tags.m_trackCount);
            arguments.Add("--tn");
            arguments.Add(track);
        }
    }
    // The encoder knows no end-of-options marker: a relative path that starts like an option is
    // given its folder, so that it stays a file.
    for (const wxString& path : {inputPath, outputPath})
        arguments.Add(path.StartsWith("-") ? "./" + path : path);
    return arguments;
}

bool wxMP3Encoder::Encode(const wxString& inputPath, const wxString& outputPath, int flags)
{
    // An earlier run must be settled before the paths below are overwritten, since Finish renames
    // and removes by them. IsRunning does this for a run that has already ended, Stop for one
    // still going.
    if (IsRunning())
        Stop();
    m_flags = flags;
    m_finalPath = outputPath;
    m_partialPath = wxTTSExternalCommandHandler::PartialAudioName(outputPath);
    const wxArrayString arguments = BuildArguments(inputPath, m_partialPath);
    // This joined text is for display only; the process is started from the argument array, so
    // spaces in paths do no harm.
    m_commandLine = wxTTSJoinStrings(arguments, " ");
    m_lastRunSucceeded = false;
    if (!CanStartProgram(arguments))
    {
        m_outputLines.Add(wxString::Format(
            _("*** Sorry, the MP3 encoder '%s' could not be found. Please install the package lame."), arguments[0]));
        return false;
    }
    // CreateTempFileName creates the files as well as naming them, so a failed start has to remove
    // both.
    m_outputFile = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/lame-out");
    m_errorFile = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/lame-err");
    m_process = std::make_unique<wxTTSChildProcess>();
    if (!m_process->Start(arguments, wxString(), m_outputFile, m_errorFile))
    {
        m_process.reset();
        wxRemoveFile(m_outputFile);
        wxRemoveFile(m_errorFile);
        return false;
    }
    // The steady clock keeps the timeout right when the system time is changed.
    m_started = std::chrono::steady_clock::now();
    return true;
}

// More than a query: it kills a run that is over its time and calls Finish once the process has
// ended, after which m_process is null.
bool wxMP3Encoder::IsRunning()
{
    if (!m_process)
        return false;
    if (m_process->IsRunning())
    {
        if (std::chrono::steady_clock::now() - m_started < std::chrono::seconds(m_timeoutSeconds))
            return true;
        m_process->Kill();
        m_outputLines.Add(wxString::Format(_("*** Sorry, the MP3 encoder did not finish within %d seconds and was stopped."),
                                           m_timeoutSeconds));
    }
    Finish();
    return false;
}

bool wxMP3Encoder::Wait()
{
    // m_process is valid in the loop body because IsRunning returns true only while it holds a
    // process. The short waits let the timeout be checked again each round.
    while (IsRunning())
        m_process->Wait(100);
    return m_lastRunSucceeded;
}

bool wxMP3Encoder::Stop()
{
    if (m_process)
    {
        m_process->Kill();
        Finish();
    }
    return true;
}

void wxMP3Encoder::Finish()
{
    // Both facts are read before the process object is released. Callers make sure that m_process
    // is not null.
    const bool killed = m_process->WasKilled();
    const int status = m_process->GetExitStatus();
    m_process.reset();
    wxTTSCollectProgramOutput(m_outputFile, m_errorFile, m_outputLines);
    // The rename comes last in the chain, so a killed or failed run leaves an existing file at the
    // final path untouched.
    m_lastRunSucceeded = !killed && status == 0 && wxFileName::FileExists(m_partialPath)
                         && wxRenameFile(m_partialPath, m_finalPath, true);
    if (!killed && status != 0)
        m_outputLines.Add(wxString::Format(_("*** Sorry, the MP3 encoder ended with the error status %d."), status));
    // After a successful rename the partial file is gone; this catches the other outcomes.
    if (wxFileName::FileExists(m_partialPath))
        wxRemoveFile(m_partialPath);
}
