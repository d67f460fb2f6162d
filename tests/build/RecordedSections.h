#pragma once

// Sections read by a narrator: a recording of known length and the timing set that ties its clips
// to the labels of a section's text.

#include <wx/string.h>

#include <string>
#include <tuple>
#include <vector>

namespace quobe::test {

// An MP3 of a tone of that length at the path, made by lame from a WAV beside it (which stays);
// false when lame is missing or fails.
bool MakeToneRecording(const wxString& path, double seconds);

// A section's stored timing records holding one timing set: the recording's file name and its
// clips, each a label with its start and end in seconds.
std::string TimingSetRecords(const wxString& recording,
                             const std::vector<std::tuple<wxString, double, double>>& clips);

} // namespace quobe::test
