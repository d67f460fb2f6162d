#pragma once

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/string.h>

#include <string>
#include <vector>

namespace quobe::test {

// The source tree's root, for fixtures under tests/data.
wxString SourceDir();
// A fixture file: tests/data/<relative>.
wxString DataPath(const wxString& relative);

// Reads a whole file as bytes; empty when it cannot be read.
std::vector<unsigned char> ReadBytes(const wxString& path);
bool WriteBytes(const wxString& path, const std::vector<unsigned char>& bytes);
// The same with the bytes in a string, as text files are compared; read to the file's end, so a
// file that reports no length (under /proc) is read too.
std::string ReadFileText(const wxString& path);
bool WriteFileText(const wxString& path, const std::string& bytes);

// A 440 Hz tone as a WAV file, 16-bit mono at 22050 Hz, of that length.
bool WriteToneWav(const wxString& path, double seconds);

// Builds bytes from a readable mix: Bytes({0x06, 0, 0, 0}) + Ascii("string").
std::vector<unsigned char> Ascii(const std::string& text);
std::vector<unsigned char> operator+(std::vector<unsigned char> a, const std::vector<unsigned char>& b);

// A fresh folder under the system's temporary folder, deleted with everything
// in it when the object goes.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const wxString& Path() const { return m_path; }
    wxString File(const wxString& name) const;

private:
    wxString m_path;
};

} // namespace quobe::test
