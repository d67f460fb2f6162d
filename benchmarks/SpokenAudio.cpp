// Speaking and encoding chapters of the test book through the batch encoder, against the same
// speech program and encoder run by hand on the same text in the same run: the difference is the
// program's own overhead. QUOBE_SPEECH_CHAPTERS sets the number of chapters (2 unless set; the
// issue's figure is for 20).

#include "foundation/OutsidePrograms.h"
#include "speech/wxBatchTextToMP3Encoder.h"
#include "speech/wxTTSEspeakHandler.h"
#include "speech/wxTTSTransformer.h"
#include "testbook/TestBook.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/regex.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The chapter's words, for the speech program: the HTML's text with its markup taken out.
wxString PlainText(const wxString& html)
{
    wxString text = html;
    wxRegEx("<head>.*</head>", wxRE_ADVANCED).ReplaceAll(&text, " ");
    wxRegEx("<[^>]*>").ReplaceAll(&text, " ");
    text.Replace("&amp;", "&");
    text.Replace("&lt;", "<");
    text.Replace("&gt;", ">");
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer(argc, argv);
    // The test book writes its pictures too.
    wxInitAllImageHandlers();
    const char* setting = std::getenv("QUOBE_SPEECH_CHAPTERS");
    const int chapters = setting ? std::atoi(setting) : 2;
    const wxString folder = wxFileName::CreateTempFileName("spoken-audio");
    wxRemoveFile(folder);
    wxMkdir(folder);
    if (!quobe::bench::WriteTestBookHtml(folder, chapters))
    {
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        return 1;
    }

    wxArrayString inputs, outputs;
    wxMP3TagInfoArray tags;
    long words = 0;
    for (int i = 1; i <= chapters; ++i)
    {
        wxFFile html(wxString::Format("%s/chapter-%04d.html", folder, i), "rb");
        wxString content;
        html.ReadAll(&content, wxConvUTF8);
        const wxString text = PlainText(content);
        words += long(wxSplit(text, ' ').size());
        const wxString input = wxString::Format("%s/chapter-%04d.txt", folder, i);
        wxFFile(input, "wb").Write(text, wxConvUTF8);
        inputs.Add(input);
        outputs.Add(wxString::Format("%s/quobe-%04d.mp3", folder, i));
        wxMP3TagInfo tag;
        tag.m_trackNumber = i;
        tags.push_back(tag);
    }

    wxTTSTransformer transformer;
    wxBatchTextToMP3Encoder batch;
    batch.GetSpeechFacade().AddHandler(new wxTTSEspeakHandler);
    batch.GetSpeechFacade().SetEngine("eSpeak");
    batch.GetSpeechFacade().SetTransformer(&transformer);
    // A long chapter takes the speech program minutes, which is no hang.
    static_cast<wxTTSExternalCommandHandler*>(batch.GetSpeechFacade().GetCurrentHandler())->SetTimeoutSeconds(3600);
    batch.GetEncoder().SetTimeoutSeconds(3600);
    batch.Init(inputs, outputs, tags);
    const Clock::time_point ours = Clock::now();
    wxString text;
    bool done = false;
    if (batch.Start(wxBATCH_ENCODE_MP3, &text))
        while (batch.Process(&text, &done))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const double batchSeconds = Seconds(ours);

    const Clock::time_point byHand = Clock::now();
    for (int i = 1; i <= chapters; ++i)
    {
        const wxString wav = wxString::Format("%s/hand-%04d.wav", folder, i);
        wxArrayString speak, encode, out, errors;
        // The options the engine's defaults give, so that both runs make the same audio.
        for (const wxString& argument : {wxString("espeak-ng"), wxString("-v"), wxString("en"), wxString("-s"),
                                         wxString("235"), wxString("-a"), wxString("100"), wxString("-p"),
                                         wxString("50"), wxString("-m"), wxString("-w"), wav, wxString("-f"),
                                         inputs[size_t(i - 1)]})
            speak.Add(argument);
        RunArgumentsCaptured(speak, out, errors);
        for (const wxString& argument : {wxString("lame"), wxString("--quiet"), wxString("-b"), wxString("128"), wav,
                                         wxString::Format("%s/hand-%04d.mp3", folder, i)})
            encode.Add(argument);
        RunArgumentsCaptured(encode, out, errors);
    }
    const double handSeconds = Seconds(byHand);

    std::printf("chapters %d, words %ld, finished %s\n", chapters, words, done ? "yes" : "no");
    std::printf("batch encoder %.2f s, programs by hand %.2f s, overhead %.1f %%\n", batchSeconds, handSeconds,
                handSeconds > 0 ? (batchSeconds - handSeconds) * 100.0 / handSeconds : 0.0);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    return done ? 0 : 1;
}
