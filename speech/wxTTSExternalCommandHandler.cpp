/*
 * Runs a speech program as a child process and cleans up after it. SpeakMarkup stops the previous
 * run, prepares an input file, has the engine build its arguments and passes them to RunCommand. A
 * synchronous run waits and ends there; an asynchronous one needs PollProcess called repeatedly,
 * or Stop, to end it. Each started run ends in Finish, which reports the output, settles the audio
 * file and removes the temporary files. A non-null m_process is what counts as speaking.
 */
#include "speech/wxTTSExternalCommandHandler.h"

#include "foundation/OutsidePrograms.h"
#include "speech/wxTextToSpeech.h"
#include "speech/wxTTSTransformer.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <thread>

wxTTSExternalCommandHandler::wxTTSExternalCommandHandler(const wxString& name, const wxString& displayName)
    : wxTTSHandler(name, displayName)
{
}

// The program is killed before its files are removed. Finish still reports to the owner, so an
// owner that is set has to be alive here.
wxTTSExternalCommandHandler::~wxTTSExternalCommandHandler()
{
    if (m_process)
    {
        m_process->Kill();
        Finish();
    }
}

// "/tmp/talk.wav" becomes "/tmp/talk.part.wav": the extension stays, and the same folder lets the
// later rename work without copying between file systems.
wxString wxTTSExternalCommandHandler::PartialAudioName(const wxString& finalAudio)
{
    wxFileName name(finalAudio);
    name.SetName(name.GetName() + ".part");
    return name.GetFullPath();
}

void wxTTSExternalCommandHandler::AddOutput(const wxString& line)
{
    if (GetOwner())
        GetOwner()->AddOutput(line);
}

wxString wxTTSExternalCommandHandler::MakeInputFile(const wxString& contents)
{
    const wxString name = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/speech");
    if (name.empty())
        return name;
    wxFFile file(name, "wb");
    const wxScopedCharBuffer bytes = contents.utf8_str();
    if (!file.IsOpened() || file.Write(bytes.data(), bytes.length()) != bytes.length() || !file.Close())
    {
        wxRemoveFile(name);
        return wxString();
    }
    // The previous input file goes only after the new one is completely written, so a failed write
    // leaves the old one in place.
    if (!m_inputFile.empty())
        wxRemoveFile(m_inputFile);
    m_inputFile = name;
    return name;
}

bool wxTTSExternalCommandHandler::RunCommand(const wxArrayString& arguments, int speakFlags,
                                             const wxString& finalAudio, const wxString& partialAudio)
{
    if (m_process)
        Stop();
    // Kept for GetLastCommand; the program itself gets the list, so blanks inside an argument do
    // no harm.
    m_lastCommand = wxTTSJoinStrings(arguments, " ");
    m_lastRunSucceeded = false;
    if (arguments.empty() || !CanStartProgram(arguments))
    {
        const wxString program = arguments.empty() ? wxString() : arguments[0];
        if (GetOwner())
            GetOwner()->SetLastError(wxTTS_ERROR_ENGINE_NOT_INSTALLED);
        wxString line = wxString::Format(_("*** Sorry, the speech program '%s' could not be found."), program);
        if (!m_packageName.empty())
            line += " " + wxString::Format(_("Please install the package %s."), m_packageName);
        AddOutput(line);
        if (!m_inputFile.empty())
            wxRemoveFile(m_inputFile), m_inputFile.clear();
        return false;
    }
    m_outputFile = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/speech-out");
    m_errorFile = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/speech-err");
    m_finalAudio = finalAudio;
    m_partialAudio = partialAudio;
    // A leftover from an earlier run would otherwise pass for this run's audio in Finish.
    if (!m_partialAudio.empty() && wxFileName::FileExists(m_partialAudio))
        wxRemoveFile(m_partialAudio);
    m_process = std::make_unique<wxTTSChildProcess>();
    if (!m_process->Start(arguments, wxString(), m_outputFile, m_errorFile))
    {
        m_process.reset();
        RemoveRunFiles();
        if (GetOwner())
            GetOwner()->SetLastError(wxTTS_ERROR_START_FAILED);
        return false;
    }
    m_started = std::chrono::steady_clock::now();
    // Without either flag the call returns while the program runs, and success is known only after
    // PollProcess or Stop has called Finish.
    if (!(speakFlags & (wxTTS_FLAG_SYNC | wxTTS_FLAG_WAIT)))
        return true;
    // Wait counts in milliseconds: the default 60 seconds become 60000.
    if (!m_process->Wait(m_timeoutSeconds * 1000))
    {
        m_process->Kill();
        AddOutput(wxString::Format(_("*** Sorry, '%s' did not finish within %d seconds and was stopped."),
                                   arguments[0], m_timeoutSeconds));
    }
    Finish();
    return m_lastRunSucceeded;
}

bool wxTTSExternalCommandHandler::Stop()
{
    if (m_process)
    {
        m_process->Kill();
        Finish();
    }
    return true;
}

// Every path returns true, so the result does not tell whether the program still runs; IsSpeaking
// does.
bool wxTTSExternalCommandHandler::PollProcess()
{
    if (!m_process)
        return true;
    if (m_process->IsRunning())
    {
        const auto elapsed = std::chrono::steady_clock::now() - m_started;
        if (elapsed < std::chrono::seconds(m_timeoutSeconds))
            return true;
        // After the kill, control falls through to Finish, which sees the run as killed and not as
        // ended with an error status.
        m_process->Kill();
        AddOutput(wxString::Format(_("*** Sorry, the speech program did not finish within %d seconds and was stopped."),
                                   m_timeoutSeconds));
    }
    Finish();
    return true;
}

// Needs a non-null m_process. The kill flag and exit status are read first because the reset
// destroys the object that holds them.
void wxTTSExternalCommandHandler::Finish()
{
    const bool killed = m_process->WasKilled();
    const int status = m_process->GetExitStatus();
    m_process.reset();
    wxArrayString lines;
    wxTTSCollectProgramOutput(m_outputFile, m_errorFile, lines);
    for (const wxString& line : lines)
        AddOutput(line);
    m_lastRunSucceeded = !killed && status == 0;
    if (!killed && status != 0)
    {
        AddOutput(wxString::Format(_("*** Sorry, the speech program ended with the error status %d."), status));
        if (GetOwner())
            GetOwner()->SetLastError(wxTTS_ERROR_START_FAILED);
    }
    if (!m_partialAudio.empty())
    {
        wxFileName partial(m_partialAudio);
        // A program can exit with 0 and still write nothing; a missing or empty recording counts
        // as a failed run and leaves an existing final file untouched.
        const bool written = partial.FileExists() && partial.GetSize() > 0;
        // The rename replaces an existing final file, and its own failure makes the run a failed
        // one.
        if (m_lastRunSucceeded && written && !m_finalAudio.empty())
            m_lastRunSucceeded = wxRenameFile(m_partialAudio, m_finalAudio, true);
        else
        {
            if (partial.FileExists())
                wxRemoveFile(m_partialAudio);
            if (m_lastRunSucceeded)
                m_lastRunSucceeded = false;
        }
    }
    RemoveRunFiles();
    // The program may read the transformed file until it ends, so it is deleted no earlier than
    // here.
    DeleteTransformedFile();
}

void wxTTSExternalCommandHandler::RemoveRunFiles()
{
    for (wxString* name : {&m_outputFile, &m_errorFile, &m_inputFile})
    {
        if (!name->empty() && wxFileName::FileExists(*name))
            wxRemoveFile(*name);
        name->clear();
    }
    // The audio names are merely forgotten; moving or removing the partial file is Finish's work,
    // which must come before this call.
    m_partialAudio.clear();
    m_finalAudio.clear();
}

wxString wxTTSExternalCommandHandler::PrepareSpeechInput(const wxString& input, bool isFile, int options,
                                                         bool isMarkup)
{
    if (!isFile)
    {
        wxString text = input;
        wxTTSTransformer* transformer = GetTransformer();
        // Substitution comes before escaping, so special characters in a replacement are escaped
        // as well.
        if (transformer && (options & wxTTS_SPEAK_PRONUNCIATIONS))
            transformer->ApplyPronunciations(GetOwner(), input, text);
        return MakeInputFile(wxTTSGetSSMLHeader() + wxTTSEscapeSSML(text) + "\n</speak>\n");
    }
    if (!wxFileName::FileExists(input))
    {
        if (GetOwner())
            GetOwner()->SetLastError(wxTTS_ERROR_FILE_NOT_FOUND);
        return wxString();
    }
    // Markup without a transformer also goes this way: CreateTransformedFile then returns the
    // input name itself, and the program reads the original file.
    if (GetTransformer() || isMarkup)
        return CreateTransformedFile(input, options);
    // Without the shared transformer the text is still escaped before it reaches the program.
    wxTTSTransformer local;
    // The empty file reserves a name and registers it as m_inputFile, so the end of the run
    // removes it.
    const wxString prepared = MakeInputFile(wxString());
    if (prepared.empty() || !local.TransformFile(GetOwner(), input, prepared, options))
        return wxString();
    return prepared;
}

bool wxTTSExternalCommandHandler::SpeakMarkup(const wxString& input, bool isFile, int speakFlags,
                                              const wxString& wavFile, int markupOption, const ArgumentBuilder& build)
{
    // This must precede the preparation: Finish deletes m_inputFile, so leaving the stop to
    // RunCommand would delete the input just prepared for the new run.
    if (IsSpeaking())
        Stop();
    DeleteTransformedFile();
    SetSpeakFlags(speakFlags);
    int options = GetSpeakOptions(wxTTS_SPEAK_SIMPLIFY_PUNCTUATION);
    const wxString format = GetPropertyString("Input format");
    const bool markup = format == "SSML" || format == "Native";
    // The format matters for files; for a text, PrepareSpeechInput looks at the pronunciation bit
    // alone.
    if (format == "HTML")
        options |= wxTTS_SPEAK_SSML_OUTPUT | wxTTS_SPEAK_NUMBER_LISTS;
    else if (markup)
        options |= markupOption;
    else
        options |= wxTTS_SPEAK_WRAP_SSML;
    const wxString prepared = PrepareSpeechInput(input, isFile, options, markup);
    if (prepared.empty())
        return false;
    // Without a WAV name this stays empty, and Finish then skips the audio step.
    const wxString partial = wavFile.empty() ? wxString() : PartialAudioName(wavFile);
    return RunCommand(build(prepared, partial), speakFlags, wavFile, partial);
}
