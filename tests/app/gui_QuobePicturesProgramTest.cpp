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
        for (wxRichTextObjectList::compatibility_iterator child = paragraph ? paragraph->GetChildren().GetFirst()
                                                                            : nullptr;
             child; child = child->GetNext())
            pictures += wxDynamicCast(child->GetData(), wxRichTextImage) ? 1 : 0;
    }
    return pictures;
}

class QuobePictures : public QuobeUserPath
{
protected:
    // Chooses the file through Insert > Picture and answers the messages it brings; answers them.
    std::string InsertPicture(ChildProcess& program, const wxString& path, int wait = 10)
    {
        EXPECT_TRUE(WaitForActiveMainWindow(program));
        EXPECT_TRUE(ProbeRequest(program, "command", "7020"));
        ChooseFile(program, "Insert Picture", Utf8(path));
        // The first message within a few seconds, for a person to look at too; a second one would
        // follow at once.
        if (Contains(WaitForTreeLine(program, "message title=", wait), "message title="))
            Screenshot("picture-refused-" + Utf8(wxFileName(path).GetFullName()) + ".png");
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
        {"poster.png", ihdr + BigEndian(20000, 4) + BigEndian(20000, 4) + std::string("\x08\x06\0\0\0", 5) + png.substr(33),
         "is too large to use"},
        {"wide.gif",
         std::string("GIF89a\xFF\xFF\x01\0\0\0\0\x2C\0\0\0\0\xFF\xFF\x01\0\0\x02\x02\x44\x01\0\x3B", 27),
         "is too large to use"},
        {"tall.jpg",
         std::string("\xFF\xD8\xFF\xC0\0\x11\x08\xFF\xDC\0\x10\x03\x01\x11\0\x02\x11\0\x03\x11\0\xFF\xD9", 23),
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
        WithStoredSection(path, wxT("Chapter One"),
                          [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) { pictures = PicturesIn(buffer); });
    }
    EXPECT_EQ(1, pictures);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
