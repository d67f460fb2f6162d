/*
 * Speaks a section paragraph by paragraph into temporary WAV files, joins their samples behind one
 * header and has the result encoded to MP3 in the book's content folder. PrepareSpokenOverlays
 * comes first: it hands out the shared encoder, with speech profile, LAME path and bit rate set,
 * that SpeakSectionForOverlay needs. The count of sample bytes joined so far serves as the clock,
 * from which each clip's start and end are worked out. WithTimingSet turns the resulting clips
 * into section properties, and ReportSpokenOverlayFailure turns a reason for failure into a build
 * warning.
 */
#include "build/SpokenOverlayAudio.h"

#include "build/MediaOverlayAudio.h"

#include "build/SpokenAudioBook.h"
#include "build/ebEpubGenerator.h"
#include "build/qbBookBuilder.h"
#include "build/qbBookGeneration.h"
#include "foundation/OutsidePrograms.h"
#include "project/qbSpeechProfiles.h"
#include "documents/qbSectionProperties.h"
#include "documents/qbTextSectionScrap.h"
#include "project/ebEpubError.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/BufferWalkers.h"
#include "speech/wxBatchTextToMP3Encoder.h"
#include "speech/wxTTSExternalCommandHandler.h"
#include "speech/wxTTSHandler.h"
#include "speech/wxTextToSpeech.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/richtext/richtextbuffer.h>

#include <cstdint>
#include <cstring>

namespace {

// A paragraph's spoken text: its runs and what its fields show.
wxString SpokenText(wxRichTextParagraph* paragraph)
{
    wxString text;
    for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        // Children that are neither text runs nor fields add nothing to the text. A field holds no
        // run of its own, so it is asked for the text of its range, which must be up to date by
        // then.
        if (auto* run = wxDynamicCast(child, wxRichTextPlainText))
            text << run->GetText();
        else if (wxDynamicCast(child, wxRichTextField))
            text << child->GetTextForRange(child->GetRange());
    }
    // A line break becomes a space so that the words on either side do not run together. Trimming
    // comes last, so a paragraph of nothing but spaces and breaks ends up empty and is left out by
    // CollectSpokenParagraphs.
    text.Replace(wxString(wxRichTextLineBreakChar), " ");
    return text.Trim().Trim(false);
}

// The paragraphs a reader hears, in reading order: those of the container and of its tables'
// cells and its boxes.
void CollectSpokenParagraphs(wxRichTextParagraphLayoutBox& container, std::vector<wxRichTextParagraph*>& found)
{
    for (wxRichTextObjectList::compatibility_iterator node = container.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        // A paragraph around a table or box is not added itself. The recursive calls add what lies
        // inside, at the point where the child stands, and that keeps the reading order.
        bool holdsBlocks = false;
        for (wxRichTextObjectList::compatibility_iterator child = paragraph->GetChildren().GetFirst(); child;
             child = child->GetNext()) {
            if (auto* table = wxDynamicCast(child->GetData(), wxRichTextTable)) {
                holdsBlocks = true;
                // Cells are read row by row. One that is not shown is passed over together with
                // all it contains.
                for (int row = 0; row < table->GetRowCount(); ++row)
                    for (int column = 0; column < table->GetColumnCount(); ++column)
                        if (wxRichTextCell* cell = table->GetCell(row, column))
                            if (cell->IsShown())
                                CollectSpokenParagraphs(*cell, found);
            } else if (auto* box = wxDynamicCast(child->GetData(), wxRichTextBox)) {
                holdsBlocks = true;
                CollectSpokenParagraphs(*box, found);
            }
        }
        // The same function later produces the text for the engine, so no paragraph in the list
        // has nothing to say.
        if (!holdsBlocks && !SpokenText(paragraph).empty())
            found.push_back(paragraph);
    }
}

uint32_t Little32(const unsigned char* bytes)
{
    // Each byte is widened before the shift: left as a promoted int, a top byte of 0x80 or more
    // would be shifted into the sign bit. The bytes 44 AC 00 00 give 0xAC44, which is 44100.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

unsigned Little16(const unsigned char* bytes) { return unsigned(bytes[0]) | unsigned(bytes[1]) << 8; }

void PutLittle32(unsigned char* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

// A PCM WAV header for that many bytes of samples.
void MakeWavHeader(unsigned char header[44], const qbWavLayout& layout, uint32_t dataLength)
{
    // Copied by count because the literal holds four zero bytes where the length goes; a string
    // copy would stop at the first of them.
    std::memcpy(header, "RIFF\0\0\0\0WAVEfmt ", 16);
    // The RIFF length leaves out its own eight bytes: 44 - 8 = 36 bytes of header, then the
    // samples. For 1000 bytes of samples it is 1036.
    PutLittle32(header + 4, 36 + dataLength);
    PutLittle32(header + 16, 16);
    header[20] = 1;
    header[21] = 0;
    header[22] = static_cast<unsigned char>(layout.channels);
    header[23] = 0;
    PutLittle32(header + 24, layout.sampleRate);
    // Bytes per second: 44100 frames of 4 bytes give 176400.
    PutLittle32(header + 28, layout.sampleRate * layout.blockAlign);
    header[32] = static_cast<unsigned char>(layout.blockAlign);
    header[33] = 0;
    header[34] = static_cast<unsigned char>(layout.bitsPerSample);
    header[35] = 0;
    std::memcpy(header + 36, "data", 4);
    PutLittle32(header + 40, dataLength);
}

// Temporary files of one section's speaking, removed however it ends.
struct ScratchFiles
{
    // A path may be listed before its file exists or after it is gone, since the destructor looks
    // for each file before removing it.
    std::vector<wxString> paths;
    ~ScratchFiles()
    {
        for (const wxString& path : paths)
            if (wxFileName::FileExists(path))
                wxRemoveFile(path);
    }
    wxString Make(const wxString& prefix)
    {
        // wxWidgets creates an empty file along with the name, which reserves it, so the path is
        // listed at once for removal.
        const wxString path = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/" + prefix);
        paths.push_back(path);
        return path;
    }
};

// Appends the samples of the WAV file to the joined recording; false when the file is no PCM WAV or
// its layout differs from the recording's.
bool AppendSamples(const wxString& wavPath, wxFFile& joined, qbWavLayout& joinedLayout, uint64_t& written)
{
    qbWavLayout layout;
    if (!ReadWavLayout(wavPath, layout))
        return false;
    // A sample rate of zero marks a recording without a layout. The first WAV file sets it and
    // later ones must match, because one header has to describe all the samples. ReadWavLayout
    // does not succeed with a rate of zero, so the mark cannot be mistaken.
    if (joinedLayout.sampleRate == 0)
        joinedLayout = layout;
    else if (layout.channels != joinedLayout.channels || layout.sampleRate != joinedLayout.sampleRate ||
             layout.bitsPerSample != joinedLayout.bitsPerSample)
        return false;
    wxFFile in(wavPath, "rb");
    if (!in.IsOpened() || !in.Seek(static_cast<wxFileOffset>(layout.dataOffset)))
        return false;
    // Whole sample frames only, so that every clip starts on a sample.
    uint64_t left = layout.dataLength - layout.dataLength % layout.blockAlign;
    // With 1003 bytes of data and frames of 4 bytes, 1000 bytes are copied and the last 3 dropped.
    // The division is sound because ReadWavLayout refuses a block size of zero.
    char block[65536];
    while (left > 0) {
        const size_t want = left < sizeof block ? static_cast<size_t>(left) : sizeof block;
        const size_t got = in.Read(block, want);
        // Nothing read while bytes are still due means that the file broke off. The recording may
        // already hold part of the clip by then, so the caller has to give up the whole recording.
        if (got == 0)
            return false;
        if (joined.Write(block, got) != got)
            return false;
        left -= got;
        written += got;
    }
    return true;
}

} // namespace

double qbWavLayout::Seconds() const
{
    // A default or failed layout lasts no time instead of dividing by zero.
    if (sampleRate == 0 || blockAlign == 0)
        return 0.0;
    // The first division is in whole numbers and drops a broken last frame: 176403 bytes in frames
    // of 4 are 44100 frames, one second at 44100 Hz.
    return double(dataLength / blockAlign) / double(sampleRate);
}

bool ReadWavLayout(const wxString& path, qbWavLayout& layout)
{
    // Cleared first so that no value of an earlier file shows through. The layout counts only when
    // the result is true, as the format fields are filled before the samples are found.
    layout = qbWavLayout();
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return false;
    const wxFileOffset size = file.Length();
    unsigned char head[12];
    // A length that cannot be determined is negative, so the size test catches that case too.
    if (size < 12 || file.Read(head, 12) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    uint64_t at = 12;
    // Chunks are walked, never trusted: a length past the end of the file is cut to what is there
    // (a writer killed half-way leaves its placeholder lengths).
    while (at + 8 <= uint64_t(size)) {
        unsigned char chunk[8];
        if (!file.Seek(static_cast<wxFileOffset>(at)) || file.Read(chunk, 8) != 8)
            return false;
        const uint64_t length = Little32(chunk + 4);
        const uint64_t body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The first 16 bytes hold all that is needed; the rest of a longer format chunk is
            // skipped by the next seek. A format tag other than 1, which stands for plain PCM, is
            // refused, and so is a chunk that is too short.
            unsigned char format[16];
            if (length < 16 || file.Read(format, 16) != 16)
                return false;
            if (Little16(format) != 1)
                return false;
            layout.channels = Little16(format + 2);
            layout.sampleRate = Little32(format + 4);
            layout.blockAlign = Little16(format + 12);
            layout.bitsPerSample = Little16(format + 14);
            haveFormat = layout.channels > 0 && layout.sampleRate > 0 && layout.blockAlign > 0;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Samples are of use only once their format is known. The flag also stays false when
            // channels, rate or block size is zero, which protects the divisions made with this
            // layout elsewhere.
            if (!haveFormat)
                return false;
            layout.dataOffset = body;
            // If the samples start at byte 44 of a file of 1044 bytes, a stated length of
            // 0xFFFFFFFF is cut to 1000.
            const uint64_t available = uint64_t(size) - body;
            layout.dataLength = length > available ? available : length;
            return true;
        }
        // Chunks start at even distances, so an odd length is followed by a padding byte: a body
        // at 20 with length 5 leads to 26. The sum is made in 64 bits, so a huge length ends the
        // loop instead of wrapping back into the file.
        at = body + length + (length & 1);
    }
    return false;
}

bool WantsSpokenOverlays(const qbProject& project, const qbBuildConfiguration& configuration)
{
    return configuration.GetEpubVersionNumber() >= 3 && configuration.GetGenerateMP3() &&
           project.GetProjectData().m_accessibilitySettings.m_generateSmilForTts;
}

wxString SpokenOverlayAudioName(const wxString& pageFile)
{
    // The dot counts only after the last slash: "Text/ch1.xhtml" gives "Text/ch1_speech.mp3",
    // while "a.b/page" keeps its folder name whole and gives "a.b/page_speech.mp3". Without a
    // slash the position is -1, so a dot anywhere passes.
    const int slash = pageFile.Find('/', true);
    const int dot = pageFile.Find('.', true);
    const wxString stem = dot != wxNOT_FOUND && dot > slash ? pageFile.Left(dot) : pageFile;
    return stem + "_speech.mp3";
}

wxBatchTextToMP3Encoder* PrepareSpokenOverlays(qbProject& project, const qbBuildConfiguration& configuration,
                                               wxString& error)
{
    qbBuildHost& host = qbBuildHost::Get();
    wxBatchTextToMP3Encoder* encoder = host.GetSpeechEncoder();
    if (!host.GetAdvancedSettingBool("Text to speech") || !encoder) {
        error = _("speech output is off or not set up.");
        return nullptr;
    }
    // The batch encoder's engine is speaking another book: that run is left alone.
    if (encoder->IsBusy()) {
        error = _("an audio file generation is in progress.");
        return nullptr;
    }
    // The shared encoder is changed only from here on, so the refusals above leave it untouched.
    // The handler is fetched after the profile is applied, so that the engine tested is the one
    // that will speak.
    ApplySpeechProfile(project, &configuration, *encoder);
    wxTTSHandler* engine = encoder->GetSpeechFacade().GetCurrentHandler();
    if (!engine || (engine->HasCapability(wxTTS_CAP_PROGRAM_LOCATION) &&
                    (engine->GetProgramLocation().empty() ||
                     !CanStartProgram(wxArrayString(1, engine->GetProgramLocation()))))) {
        error = _("Please install the selected speech engine and set the executable path in Speech preferences.");
        return nullptr;
    }
    // The search path is tried only when the host has no LAME path set. A path that is set but
    // cannot be started is an error, not a reason to search.
    const wxString lame = host.GetLamePath().empty() ? FindProgramInPath("lame") : host.GetLamePath();
    if (lame.empty() || !CanStartProgram(wxArrayString(1, lame))) {
        error = _("To generate MP3, please install LAME and set the executable path in MP3 preferences.");
        return nullptr;
    }
    wxMP3EncoderSettings& settings = encoder->GetEncoder().GetSettings();
    settings.m_lamePath = lame;
    const wxProfileDocument* profile = configuration.FindSpeechProfile(project);
    // With no profile, or a profile rate that is not above zero, the host's bit rate is used.
    const int bitRate = profile ? project.GetProjectData().m_speechProfiles.GetMP3BitRate(*profile) : -1;
    settings.m_bitRate = bitRate > 0 ? bitRate : host.GetMP3BitRate();
    return encoder;
}

// Works synchronously: it returns when both engine and encoder are done. The buffer is changed on
// the way, since paragraphs without an "Id" receive one, and they keep it even if a later step
// fails.
bool SpeakSectionForOverlay(wxBatchTextToMP3Encoder& encoder, wxRichTextBuffer& buffer,
                            ebEpubGenerator& generator, const wxString& audioName, wxSMILFile& timingSet,
                            wxString& error)
{
    // SpokenText reads fields through their ranges, so these are brought up to date before the
    // first paragraph is looked at.
    buffer.UpdateRanges();
    std::vector<wxRichTextParagraph*> paragraphs;
    CollectSpokenParagraphs(buffer, paragraphs);
    if (paragraphs.empty()) {
        error = _("The section has no text to speak.");
        return false;
    }
    wxArrayString names;
    wxArrayString texts;
    CollectBufferObjects(&buffer, names, texts, false);
    // The names found in the buffer, each once, are handed to MakeUniqueId below as the ones
    // already taken.
    wxSortedArrayString anchors;
    for (const wxString& name : names)
        if (!name.empty() && anchors.Index(name) == wxNOT_FOUND)
            anchors.Add(name);

    // Declared before the joined file so that it is destroyed after it: the file is closed by the
    // time its path is removed.
    ScratchFiles scratch;
    const wxString joinedPath = scratch.Make("quobe-overlay");
    wxFFile joined(joinedPath, "wb");
    // Zeros hold the header's place, since the lengths are known only after the last paragraph.
    // The real header is written over them at the end.
    unsigned char header[44] = {};
    if (!joined.IsOpened() || joined.Write(header, sizeof header) != sizeof header) {
        error = wxString::Format(_("Cannot write the file %s."), joinedPath);
        return false;
    }

    wxTextToSpeech& engine = encoder.GetSpeechFacade();
    // Each paragraph goes to the engine as plain text, which the engine wraps in escaped markup,
    // whatever form the spoken book hands it.
    struct InputFormat
    {
        wxTextToSpeech& engine;
        const wxString before;
        ~InputFormat()
        {
            if (engine.HasProperty("Input format"))
                engine.SetProperty("Input format", before);
        }
    } format{engine, engine.GetPropertyString("Input format")};
    // The old value was saved when the guard above was built, so this line must stay below it.
    // From there each way out of the function puts it back.
    if (engine.HasProperty("Input format"))
        engine.SetProperty("Input format", wxString("Text"));
    qbWavLayout layout;
    // Counts sample bytes without the header. The layout above stays empty until AppendSamples
    // fills it from the first clip.
    uint64_t written = 0;
    unsigned counter = 1;
    timingSet = wxSMILFile();
    // The overlay lies beside its page and the audio beside both.
    timingSet.m_mediaFileName = wxFileName(audioName).GetFullName();
    for (wxRichTextParagraph* paragraph : paragraphs) {
        // The clip finds its paragraph by this label, so an "Id" already there is kept and a new
        // one is stored in the paragraph as well as in the clip.
        wxString label = paragraph->GetProperties().GetPropertyString("Id");
        if (label.empty()) {
            label = qbBookBuilder::MakeUniqueId("smil_id_%ld", counter, anchors);
            paragraph->GetProperties().SetProperty("Id", label);
        }
        // The text goes to the engine as a file of plain text, which the engine's own writer
        // escapes; nothing of it reaches the engine's command.
        // The engine tells plain text from markup by the file's extension.
        const wxString stem = scratch.Make("quobe-paragraph");
        const wxString textPath = stem + ".txt";
        const wxString wavPath = stem + ".wav";
        // Both names are listed before either file is written, so an early return removes them
        // too.
        scratch.paths.push_back(textPath);
        scratch.paths.push_back(wavPath);
        wxFFile text(textPath, "wb");
        const wxString spoken = SpokenText(paragraph) + "\n";
        const wxScopedCharBuffer utf8 = spoken.utf8_str();
        // Closing is part of the test: buffered text may fail to reach the disk only then, and the
        // engine must find the file complete.
        if (!text.IsOpened() || text.Write(utf8.data(), utf8.length()) != utf8.length() || !text.Close()) {
            error = wxString::Format(_("Cannot write the file %s."), textPath);
            return false;
        }
        // Cleared for each paragraph, so that the lines gathered after a failure belong to this
        // one.
        engine.m_output.Clear();
        if (!engine.SpeakFile(textPath, wxTTS_FLAG_SYNC, wavPath) || !wxFileName::FileExists(wavPath)) {
            error = _("The speech engine could not speak the section.");
            // Lines marked with three asterisks are added to the reason without their mark: "***
            // no voice" adds "no voice".
            for (const wxString& line : engine.m_output)
                if (line.StartsWith("***"))
                    error << " " << line.Mid(3).Trim(false);
            return false;
        }
        // The layout is empty before the first clip, which therefore starts at 0. With 2-byte
        // frames at 22050 Hz, 88200 bytes written so far put the next start at 2.0 seconds.
        const double start = layout.sampleRate ? double(written / layout.blockAlign) / layout.sampleRate : 0.0;
        if (!AppendSamples(wavPath, joined, layout, written)) {
            error = _("The speech engine wrote audio that cannot be joined.");
            return false;
        }
        // Removed now rather than at the end, so that a long section does not lie on the disk
        // twice.
        wxRemoveFile(wavPath);
        // Worked out from the running total, not by adding up durations, so clips meet exactly and
        // rounding errors do not pile up.
        const double end = double(written / layout.blockAlign) / layout.sampleRate;
        wxSMILNode clip;
        clip.m_targetId = label;
        clip.m_clipStart = start;
        clip.m_clipEnd = end;
        timingSet.m_root.AddChild(clip);
    }
    if (written > 0xFFFFFFF0u) {
        error = _("The section is too long to be spoken into one audio file.");
        return false;
    }
    MakeWavHeader(header, layout, static_cast<uint32_t>(written));
    // Back to the start, over the zeros. The file must be closed before the encoder opens it by
    // name, or the last samples could still be in the buffer.
    if (!joined.Seek(0) || joined.Write(header, sizeof header) != sizeof header || !joined.Close()) {
        error = wxString::Format(_("Cannot write the file %s."), joinedPath);
        return false;
    }

    const wxString target = ebEpubGenerator::JoinPath(generator.GetContentFolder(), audioName);
    wxMP3Encoder& mp3 = encoder.GetEncoder();
    if (!mp3.Encode(joinedPath, target, wxMP3_ENCODE_QUIET) || !mp3.Wait() || !wxFileName::FileExists(target)) {
        error = _("The MP3 encoder could not encode the section's speech.");
        for (const wxString& line : mp3.GetOutputLines())
            if (line.StartsWith("***"))
                error << " " << line.Mid(3).Trim(false);
        // An unfinished file of the encoder lies under a name of its own and would otherwise stay
        // in the content folder.
        wxRemoveFile(wxTTSExternalCommandHandler::PartialAudioName(target));
        return false;
    }
    timingSet.m_duration = double(written / layout.blockAlign) / layout.sampleRate;

    // Listed only once the MP3 file exists, so a failure leaves no entry behind. It is a resource
    // of a page and not a page, hence its absence from the contents, the navigation and the spine.
    ebHtmlFile file(audioName);
    file.m_mediaType = "audio/mpeg";
    file.m_showInToc = false;
    file.m_showInNavMap = false;
    file.m_includeInSpine = false;
    generator.GetFileLocations().AddHtmlFile(file);
    return true;
}

qbSectionProperties WithTimingSet(const qbSectionProperties& properties, const wxSMILFile& timingSet)
{
    wxSMILFileBundle bundle;
    bundle.m_files.Add(timingSet);
    return WithTimings(properties, bundle);
}

void ReportSpokenOverlayFailure(qbProject& project, qbTextSectionScrap& section, const wxString& reason)
{
    // Only marked for the translation catalogue here, so that the message can carry both the
    // translated and the original wording.
    const char* pattern = wxTRANSLATE("the media overlay of document %s has no audio: %s");
    ebEpubError message(ebEpubError::Warning, wxString());
    message.SetText(wxString::Format(wxGetTranslation(pattern), section.GetTitle(), reason),
                    wxString::Format(pattern, section.GetTitle(), reason));
    message.SetSource(ebEpubError::SourceProgram);
    message.FormatPrefix("Quobe");
    message.SetDocumentId(section.GetId());
    project.AddBuildMessage(message);
}
