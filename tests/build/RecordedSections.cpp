/*
 * Makes the two parts of a narrated section: an MP3 tone encoded by an outside program, and the
 * serialized bytes of a timing set that names a recording and its labelled clips. The two
 * functions share no state; a caller ties them together by passing the matching file name.
 */
#include "RecordedSections.h"

#include "foundation/OutsidePrograms.h"
#include "project/wxSMILFile.h"
#include "support/TestSupport.h"

#include <wx/datstrm.h>
#include <wx/mstream.h>

namespace quobe::test {

bool MakeToneRecording(const wxString& path, double seconds)
{
    if (FindProgramInPath("lame").empty())
        return false;
    // The path needs an extension: "a/b.mp3" gives "a/b.wav", but without a dot BeforeLast returns
    // an empty string.
    const wxString wave = path.BeforeLast('.') + ".wav";
    if (!WriteToneWav(wave, seconds))
        return false;
    wxArrayString command, output, errors;
    for (const wxString& word : {wxString("lame"), wxString("--quiet"), wave, path})
        command.Add(word);
    // Both are required: a zero exit code and an MP3 at the path.
    return RunArgumentsCaptured(command, output, errors) == 0 && wxFileName::FileExists(path);
}

std::string TimingSetRecords(const wxString& recording,
                             const std::vector<std::tuple<wxString, double, double>>& clips)
{
    wxSMILFile set;
    set.m_mediaFileName = recording;
    for (const auto& [label, start, end] : clips) {
        wxSMILNode clip;
        clip.m_targetId = label;
        clip.m_clipStart = start;
        clip.m_clipEnd = end;
        set.m_root.AddChild(clip);
    }
    wxSMILFileBundle bundle;
    bundle.m_files.Add(set);
    wxMemoryOutputStream stream;
    wxDataOutputStream data(stream, wxConvUTF8);
    bundle.Save(stream, data);
    std::string bytes(stream.GetSize(), '\0');
    if (!bytes.empty())
        stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

} // namespace quobe::test
