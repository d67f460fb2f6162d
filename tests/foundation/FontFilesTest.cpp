/*
 * Checks that a file counts as a font because of its content and not its name. One table supplies
 * names and bytes, made from a real system font, pieces of it, random noise and plain text. Each
 * case is written to a temporary folder and put to both the yes/no check and the refusal message,
 * which must agree.
 */
#include "foundation/FontFiles.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <random>
#include <string>

namespace {

using quobe::test::TempDir;

const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Returns the whole file, or an empty string if it can't be opened. The string is sized from the
// file length first, so the read fills it in one call.
std::string FileBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes(file.IsOpened() ? static_cast<size_t>(file.Length()) : 0, '\0');
    if (!bytes.empty())
        file.Read(bytes.data(), bytes.size());
    return bytes;
}

// Only what the font engine reads as a face is a font; what merely bears a font's name is refused,
// with a message that names it.
TEST(FontFiles, OnlyFilesTheFontEngineReadsAreFonts)
{
    ASSERT_TRUE(wxFileName::FileExists(kSystemFont)) << "fonts-dejavu-core is not installed";
    TempDir dir;
    const std::string font = FileBytes(kSystemFont);
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(20261219);
    std::string noise(20 * 1024, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random() & 0xFF);
    const struct
    {
        const char* file;
        std::string bytes;
        bool font;
    } cases[] = {
        {"DejaVuSans.ttf", font, true},
        {"renamed.otf", font, true},
        {"random.ttf", noise, false},
        {"empty.otf", "", false},
        {"cut.ttf", font.substr(0, 1024), false},
        {"header-only.ttf", font.substr(0, 12), false},
        {"words.woff", "wOFF this is only the signature", false},
    };
    for (const auto& c : cases) {
        const wxString path = dir.File(c.file);
        // The temporary file object is destroyed at the end of this statement, which closes the
        // file and flushes its bytes before the checks below open the path.
        wxFFile(path, "wb").Write(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(c.font, IsReadableFontFile(path)) << c.file;
        const wxString refusal = FontFileRefusal(path);
        EXPECT_EQ(c.font, refusal.empty()) << c.file;
        if (!c.font) {
            EXPECT_TRUE(refusal.StartsWith(wxT("Sorry, ") + path + wxT(" is not a font file"))) << refusal;
        }
    }
    // A missing file and a folder must be refused as well.
    EXPECT_FALSE(IsReadableFontFile(dir.File("absent.ttf")));
    EXPECT_FALSE(IsReadableFontFile(dir.Path()));
}

} // namespace
