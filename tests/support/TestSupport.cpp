/*
 * Helpers for tests: they find fixtures in the source tree, move whole files between disk and
 * memory, make a small sound file and provide temporary folders. The text and WAV writers build
 * their bytes in memory and finish through WriteBytes, so its success rule is theirs too. File
 * errors come back as an empty result or false, while a temporary folder that cannot be made fails
 * the running test. The folder counter is the one piece of state that outlives a call.
 */
#include "support/TestSupport.h"

#include <wx/dir.h>
#include <wx/ffile.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <unistd.h>

namespace quobe::test {

wxString SourceDir()
{
    return wxString::FromUTF8(QUOBE_SOURCE_DIR);
}

wxString DataPath(const wxString& relative)
{
    wxFileName name(SourceDir() + wxT("/tests/data/") + relative);
    name.Normalize(wxPATH_NORM_DOTS);
    return name.GetFullPath();
}

std::vector<unsigned char> ReadBytes(const wxString& path)
{
    std::vector<unsigned char> bytes;
    wxFFile file(path, wxT("rb"));
    if (!file.IsOpened())
        return bytes;
    wxFileOffset length = file.Length();
    if (length > 0) {
        bytes.resize(static_cast<size_t>(length));
        // A short read gives an empty result rather than part of the file.
        if (file.Read(bytes.data(), bytes.size()) != bytes.size())
            bytes.clear();
    }
    return bytes;
}

bool WriteBytes(const wxString& path, const std::vector<unsigned char>& bytes)
{
    wxFFile file(path, wxT("wb"));
    if (!file.IsOpened())
        return false;
    // Opening with "wb" has already emptied the file, so empty input counts as success without a
    // write.
    return bytes.empty() || file.Write(bytes.data(), bytes.size()) == bytes.size();
}

std::string ReadFileText(const wxString& path)
{
    // Read to its end rather than by its length: the files under /proc report none.
    std::string text;
    wxFFile file(path, wxT("rb"));
    if (!file.IsOpened())
        return text;
    char buffer[4096];
    size_t got;
    while ((got = file.Read(buffer, sizeof buffer)) > 0)
        text.append(buffer, got);
    return text;
}

bool WriteFileText(const wxString& path, const std::string& bytes)
{
    return WriteBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

bool WriteToneWav(const wxString& path, double seconds)
{
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    std::vector<unsigned char> bytes;
    auto put32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto put16 = [&bytes](uint16_t v) {
        bytes.push_back(static_cast<unsigned char>(v));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    };
    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    // The size of all that follows this field: 36 header bytes and the samples. Half a second is
    // 11025 samples, so 22050 + 36 = 22086.
    put32(36 + samples * 2);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    put32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        put16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / rate))));
    return WriteBytes(path, bytes);
}

std::vector<unsigned char> Ascii(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// The vector type belongs to namespace std, so code outside quobe::test needs a using declaration
// to find this operator.
std::vector<unsigned char> operator+(std::vector<unsigned char> a, const std::vector<unsigned char>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TempDir::TempDir()
{
    static std::atomic<int> counter{0};
    wxString base = wxFileName::GetTempDir();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        wxString candidate = wxString::Format(wxT("%s/quobe-test-%ld-%d"), base, static_cast<long>(getpid()),
                                              counter++);
        // Mkdir settles who owns the name: if another process takes it after the check, Mkdir
        // fails and the next number is tried.
        if (!wxFileName::DirExists(candidate) && wxFileName::Mkdir(candidate, 0700)) {
            m_path = candidate;
            return;
        }
    }
    ADD_FAILURE() << "could not create a temporary folder";
}

TempDir::~TempDir()
{
    if (!m_path.empty())
        wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
}

wxString TempDir::File(const wxString& name) const
{
    return m_path + wxT("/") + name;
}

} // namespace quobe::test
