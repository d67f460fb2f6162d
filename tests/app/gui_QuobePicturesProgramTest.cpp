// Pictures and fonts that are not what they claim to be, as a writer is sent them, chosen in the real
// program: each is refused with one message that names the file, and nothing of it reaches the project.
#include "QuobeProgramDriver.h"

#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>

using namespace quobe::test::program;

namespace {

std::string BigEndian(unsigned long value, int count)
{
    std::string bytes;
    for (int i = count - 1; i >= 0; --i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

void WriteFile(const wxString& path, const std::string& bytes)
{
    std::ofstream(Utf8(path), std::ios::binary) << bytes;
}

// A real PNG of the size, as the toolkit writes it.
std::string PngOf(int width, int height)
{
    wxImage picture(width, height);
    picture.SetRGB(wxRect(0, 0, width, height), 30, 120, 60);
    wxMemoryOutputStream out;
    picture.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The pictures in the buffer's paragraphs.
int PicturesIn(wxRichTextBuffer& buffer)
{
    int pictures = 0;
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        for (wxRichTextObjectList::compatibility_iterator child =
                 paragraph ? paragraph->GetChildren().GetFirst() : nullptr;
             child; child = child->GetNext())
            pictures += wxDynamicCast(child->GetData(), wxRichTextImage) ? 1 : 0;
    }
    return pictures;
}

class QuobePictures : public QuobeUserPath
{
protected:
    // Chooses the file through Insert > Picture; answers the messages it brings, answered.
    std::string InsertPicture(ChildProcess& program, const wxString& path, int wait = 10)
    {
        EXPECT_TRUE(WaitForActiveMainWindow(program));
        EXPECT_TRUE(ProbeRequest(program, "command", "7020"));
        ChooseFile(program, "Insert Picture", Utf8(path));
        return MessagesAbout(program, path, wait);
    }

    // Chooses the file through Document > New > Font (Ctrl+Alt+E); answers the messages it brings.
    std::string AddFont(ChildProcess& program, const wxString& path, int wait = 10)
    {
        EXPECT_TRUE(WaitForActiveMainWindow(program));
        Xdo({"key", "--clearmodifiers", "ctrl+alt+e"});
        ChooseFile(program, "Choose an existing font file", Utf8(path));
        return MessagesAbout(program, path, wait);
    }

    // The messages the program shows about the file, one line each, answered: the first within the
    // wait, for a person to look at too; a second one would follow at once.
    std::string MessagesAbout(ChildProcess& program, const wxString& path, int wait)
    {
        if (Contains(WaitForTreeLine(program, "message title=", wait), "message title="))
            Screenshot("refused-" + Utf8(wxFileName(path).GetFullName()) + ".png");
        std::string messages;
        for (int looks = 0; looks < 2; ++looks) {
            const std::string message = WaitForMessage(program, messages.empty() ? wait : 1);
            if (message.empty())
                looks += messages.empty() ? 1 : 0;
            else
                messages += message + "\n";
        }
        return messages;
    }
};

} // namespace

// A poster of 20,000 by 20,000 pixels, a GIF and a JPEG that state sides of more than 32,768 pixels
// and a PNG cut short are refused, each with one message naming it; a picture of a usable size is
// inserted, so that the refusals are the pictures' own.
TEST_F(QuobePictures, PicturesTooLargeOrCutShortAreRefusedByNameAndTheRestAreInserted)
{
    const wxString path = folder.File("work/Pictures.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);

    const std::string png = PngOf(40, 30);
    const std::string ihdr = std::string("\x89PNG\r\n\x1A\n", 8) + BigEndian(13, 4) + "IHDR";
    const struct
    {
        const char* file;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"poster.png",
         ihdr + BigEndian(20000, 4) + BigEndian(20000, 4) + std::string("\x08\x06\0\0\0", 5) + png.substr(33),
         "is too large to use"},
        {"wide.gif",
         std::string("GIF89a\xFF\xFF\x01\0\0\0\0\x2C\0\0\0\0\xFF\xFF\x01\0\0\x02\x02\x44\x01\0\x3B", 27),
         "is too large to use"},
        {"tall.jpg",
         std::string("\xFF\xD8\xFF\xC0\0\x11\x08\xFF\xDC\0\x10\x03\x01\x11\0\x02\x11\0\x03\x11\0\xFF\xD9",
                     23),
         "is too large to use"},
        {"cut.png", png.substr(0, png.size() / 2), "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const wxString file = folder.File(wxString::Format("work/%s", c.file));
        WriteFile(file, c.bytes);
        const std::string messages = InsertPicture(*program, file);
        EXPECT_EQ(1, std::count(messages.begin(), messages.end(), '\n')) << messages;
        EXPECT_TRUE(Contains(messages, "Sorry, the picture " + Utf8(file) + " " + c.says)) << messages;
    }
    const wxString fine = folder.File("work/fine.png");
    WriteFile(fine, png);
    EXPECT_EQ("", InsertPicture(*program, fine, 3));

    ASSERT_TRUE(WaitForActiveMainWindow(*program));
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    int pictures = -1;
    for (int i = 0; i < 40 && pictures != 1; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        WithStoredSection(path, wxT("Chapter One"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
            pictures = PicturesIn(buffer);
        });
    }
    EXPECT_EQ(1, pictures);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// A random 20 KB ".ttf" and an empty ".otf" chosen through Document > New > Font are refused, each with
// one message naming it, and no font document is made of them; a real font is taken.
TEST_F(QuobePictures, FilesThatAreNoFontsAreRefusedByNameAndMakeNoFontDocument)
{
    const char* const systemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(wxFileName::FileExists(systemFont)) << "fonts-dejavu-core is not installed";
    const wxString path = folder.File("work/Fonts.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);

    std::string noise(20 * 1024, '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    const struct
    {
        const char* file;
        std::string bytes;
    } cases[] = {{"Random.ttf", noise}, {"Empty.otf", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const wxString file = folder.File(wxString::Format("work/%s", c.file));
        WriteFile(file, c.bytes);
        const std::string messages = AddFont(*program, file);
        EXPECT_EQ(1, std::count(messages.begin(), messages.end(), '\n')) << messages;
        EXPECT_TRUE(Contains(messages, "Sorry, " + Utf8(file) + " is not a font file")) << messages;
        const std::string tree = WindowTree(*program);
        EXPECT_FALSE(Contains(tree, "item \"" + Utf8(wxFileName(file).GetName()) + "\"")) << tree;
    }
    const wxString font = folder.File("work/DejaVuSans.ttf");
    ASSERT_TRUE(wxCopyFile(systemFont, font));
    EXPECT_EQ("", AddFont(*program, font, 3));
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, "item \"DejaVuSans\""), "item \"DejaVuSans\""));
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
