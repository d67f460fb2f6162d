// A document's content saved as rich-text XML and loaded back: the text and its formatting come
// back, loading is one undo step that Undo takes back, and a file that is damaged or hostile is
// refused with one message while the editor keeps what it had.
#include "documents/RichTextXmlFile.h"

#include "richtextutils/wxRichTextCtrlEx.h"
#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"

#include <wx/cmdproc.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using quobe::test::TempDir;
using quobe::test::WaitFor;

// A PNG header stating a picture of that size, with no pixels behind it.
std::string PngHeader(unsigned width, unsigned height)
{
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    // PNG stores numbers with the highest byte first, so 40000, which is 0x9C40, becomes the bytes
    // 00 00 9C 40.
    const auto be32 = [&](unsigned value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((value >> shift) & 0xff);
    };
    // The header chunk states the length of its data: four bytes of width, four of height and the
    // five bytes added below make 13.
    be32(13);
    bytes += "IHDR";
    be32(width);
    be32(height);
    // The length is passed explicitly because the literal contains zero bytes, and the string
    // would otherwise end at the first of them.
    bytes += std::string("\x08\x06\x00\x00\x00", 5);
    be32(0);
    return bytes;
}

std::string Hex(const std::string& bytes)
{
    static const char* const digits = "0123456789ABCDEF";
    std::string text;
    // The bytes are read as unsigned so that values above 127 do not give a negative index. The
    // byte 0x89 becomes "89".
    for (unsigned char c : bytes) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

class RichTextXmlFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The services are static, so they are reset to the defaults before each test and nothing
        // set by an earlier one carries over.
        wxRichTextCtrlEx::SetServices(wxRichTextCtrlExServices());
        m_frame = new wxFrame(nullptr, wxID_ANY, "Editor");
        m_frame->SetClientSize(600, 400);
        m_ctrl = new wxRichTextCtrlEx(m_frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(500, 300),
                                      wxRE_MULTILINE | wxBORDER_NONE);
        m_frame->Show();
        ASSERT_TRUE(WaitFor([&] { return m_ctrl->IsShownOnScreen(); }));
    }
    void TearDown() override
    {
        m_frame->Destroy();
        // Destroying a top-level window is put off until idle time, so one idle pass lets the
        // frame and the editor inside it go before the next test.
        wxTheApp->ProcessIdle();
    }

    // Two paragraphs: a bold word, then characters that XML and UTF-8 must carry.
    void WriteSample()
    {
        m_ctrl->BeginBold();
        m_ctrl->WriteText("Chapter");
        m_ctrl->EndBold();
        m_ctrl->WriteText(" one");
        m_ctrl->Newline();
        // The line holds an accented letter, the characters that XML must escape, and two
        // characters beyond Latin. The first of those is U+65E5, which is 26085 in decimal, the
        // number looked for in the saved file.
        m_ctrl->WriteText(wxString::FromUTF8("Caf\xc3\xa9 & <b> \"\xe6\x97\xa5\xe6\x9c\xac\""));
    }
    void ShowOldText()
    {
        m_ctrl->Clear();
        m_ctrl->WriteText("Old text");
        // Clearing and writing leave undo steps behind. They are dropped so that later counts of
        // the history cover the load alone.
        m_ctrl->GetCommandProcessor()->ClearCommands();
    }
    bool Load(const wxString& path, wxString& error)
    {
        // The file is read into a separate buffer, and the editor is touched only after the whole
        // read has succeeded. A refused file must leave that buffer empty too.
        wxRichTextBuffer content;
        if (!ReadRichTextXmlFile(path, content, error)) {
            EXPECT_TRUE(content.GetText().empty());
            return false;
        }
        return ReplaceRichTextContentWithUndo(*m_ctrl, content, "Load XML");
    }

    wxFrame* m_frame = nullptr;
    // The editor is a child of the frame and is destroyed with it.
    wxRichTextCtrlEx* m_ctrl = nullptr;
    TempDir m_dir;
};

TEST_F(RichTextXmlFileTest, SavedContentLoadsBackAsOneUndoStep)
{
    WriteSample();
    const wxString saved = m_ctrl->GetValue();
    const wxString path = m_dir.File("chapter.xml");
    wxString error;
    ASSERT_TRUE(SaveRichTextXmlFile(m_ctrl->GetBuffer(), path, error)) << error;
    EXPECT_TRUE(error.empty());

    ShowOldText();
    ASSERT_TRUE(Load(path, error)) << error;
    EXPECT_EQ(saved, m_ctrl->GetValue());
    EXPECT_EQ(2u, m_ctrl->GetBuffer().GetChildCount()) << "no paragraph is left over from the old text";
    wxRichTextAttr first;
    // "Chapter" fills positions 0 to 6, so position 1 is inside the bold word, and position 9
    // falls in " one", which is not bold.
    ASSERT_TRUE(m_ctrl->GetStyle(1, first));
    EXPECT_EQ(wxFONTWEIGHT_BOLD, first.GetFontWeight());
    wxRichTextAttr plain;
    ASSERT_TRUE(m_ctrl->GetStyle(9, plain));
    EXPECT_NE(wxFONTWEIGHT_BOLD, plain.GetFontWeight());

    wxCommandProcessor* commands = m_ctrl->GetCommandProcessor();
    // The old text is removed and the new content inserted in a single command, so one Undo brings
    // the old text back.
    ASSERT_EQ(1u, commands->GetCommands().GetCount());
    // The menu label holds the word for undo, the command name and, after a tab, the shortcut.
    // Cutting at the tab and then after the first space leaves the name.
    EXPECT_EQ("Load XML", commands->GetUndoMenuLabel().BeforeFirst('\t').AfterFirst(' '));
    commands->Undo();
    EXPECT_EQ("Old text", m_ctrl->GetValue());
    commands->Redo();
    EXPECT_EQ(saved, m_ctrl->GetValue());
}

TEST_F(RichTextXmlFileTest, TheFileIsUtf8XmlAndReplacesAnOlderOne)
{
    WriteSample();
    const wxString path = m_dir.File("chapter.xml");
    // The older file is far longer than the sample, so any part of it that survived the save would
    // show up as a run of x.
    quobe::test::WriteFileText(path, std::string(200000, 'x'));
    wxString error;
    ASSERT_TRUE(SaveRichTextXmlFile(m_ctrl->GetBuffer(), path, error)) << error;
    const std::string bytes = quobe::test::ReadFileText(path);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the file begins with the declaration.
    EXPECT_EQ(0u, bytes.rfind("<?xml", 0));
    EXPECT_NE(std::string::npos, bytes.find("encoding=\"UTF-8\""));
    // The toolkit's writer gives characters beyond ASCII as references.
    EXPECT_NE(std::string::npos, bytes.find("&#26085;&#26412;"));
    EXPECT_NE(std::string::npos, bytes.find("&amp; &lt;b&gt;"));
    EXPECT_EQ(std::string::npos, bytes.find("xxxx")) << "the older file is replaced, not overwritten in part";
    EXPECT_EQ(std::string::npos, bytes.find('\r'));
}

TEST_F(RichTextXmlFileTest, AFileThatCannotBeWrittenIsReported)
{
    WriteSample();
    wxString error;
    // The folder named in the path has not been created, so the file cannot be opened for writing.
    EXPECT_FALSE(SaveRichTextXmlFile(m_ctrl->GetBuffer(), m_dir.File("missing/chapter.xml"), error));
    EXPECT_TRUE(error.StartsWith("Sorry,")) << error;
    EXPECT_TRUE(error.Contains("chapter.xml")) << error;
}

TEST_F(RichTextXmlFileTest, ADocumentWithAPictureComesBack)
{
    // The sides differ, so a swapped width and height would be noticed. One pixel is coloured, and
    // PNG keeps its value of 200 exactly.
    wxImage picture(3, 2);
    picture.SetRGB(0, 0, 200, 10, 10);
    ASSERT_TRUE(m_ctrl->WriteImage(picture, wxBITMAP_TYPE_PNG));
    m_ctrl->WriteText("caption");
    const wxString path = m_dir.File("picture.xml");
    wxString error;
    ASSERT_TRUE(SaveRichTextXmlFile(m_ctrl->GetBuffer(), path, error)) << error;
    ShowOldText();
    ASSERT_TRUE(Load(path, error)) << error;
    // The picture was written before the caption, so it is the first child of the first paragraph.
    auto* paragraph = wxDynamicCast(m_ctrl->GetBuffer().GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
    ASSERT_NE(nullptr, paragraph);
    auto* image = wxDynamicCast(paragraph->GetChildren().GetFirst()->GetData(), wxRichTextImage);
    ASSERT_NE(nullptr, image);
    wxImage loaded;
    // The image block holds the encoded bytes, so loading from it proves that the picture data
    // survived the file and not just its element.
    ASSERT_TRUE(image->GetImageBlock().Load(loaded));
    EXPECT_EQ(wxSize(3, 2), loaded.GetSize());
    EXPECT_EQ(200, loaded.GetRed(0, 0));
}

// Each of these is refused before anything reaches the editor.
TEST_F(RichTextXmlFileTest, DamagedAndHostileFilesAreRefusedAndTheTextKept)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string simple =
        head + "<richtext version=\"1.0.0.0\" xmlns=\"http://www.wxwidgets.org\"><paragraphlayout><paragraph>"
               "<text>Loaded</text></paragraph></paragraphlayout></richtext>";
    // The 5000 nested elements are never closed. The expected message is about nesting, so the
    // depth has to be noticed before the missing end tags are.
    std::string deep = head + "<richtext><paragraphlayout>";
    for (int i = 0; i < 5000; ++i)
        deep += "<textbox><paragraphlayout>";
    // Entity a is ten characters long and each later one repeats the one before it ten times, so j
    // would expand to 10 to the power of 10 characters from a file of a few hundred bytes.
    std::string laughs = head + "<!DOCTYPE richtext [<!ENTITY a \"aaaaaaaaaa\">";
    for (char name = 'b'; name <= 'j'; ++name) {
        laughs += std::string("<!ENTITY ") + name + " \"";
        for (int i = 0; i < 10; ++i)
            laughs += std::string("&") + static_cast<char>(name - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><richtext><paragraphlayout><paragraph><text>&j;</text></paragraph></paragraphlayout></richtext>";
    const std::string external = head +
                                 "<!DOCTYPE richtext [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>"
                                 "<richtext><paragraphlayout><paragraph><text>&secret;</text></paragraph>"
                                 "</paragraphlayout></richtext>";
    // The header states 40000 by 40000, which is 1.6 billion pixels or 4.8 GB at three bytes each,
    // while the file holds only the header. The size must be checked before any memory is taken
    // for pixels.
    const std::string bomb = head + "<richtext><paragraphlayout><paragraph><image imagetype=\"15\"><data>" +
                             Hex(PngHeader(40000, 40000)) +
                             "</data></image></paragraph></paragraphlayout></richtext>";

    struct Case
    {
        const char* what;
        std::string bytes;
        // The reason is searched for in the message after it has been put in lower case, so it has
        // to be lower case itself. A stem such as "entit" matches both the singular and the
        // plural.
        const char* reason;
    };
    const Case cases[] = {
        {"cut short", simple.substr(0, simple.size() / 2), "well-formed"},
        {"not XML", "Chapter one\n", "well-formed"},
        {"another kind of XML", head + "<html><body><p>Loaded</p></body></html>", "not a document saved as xml"},
        {"nested too deep", deep, "nest"},
        {"entities declared", laughs, "entit"},
        {"an outside entity", external, "entit"},
        {"a picture too large to decode", bomb, "too large"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        // The editor is reset for each case, so an unchanged text and an empty history speak for
        // that file alone.
        ShowOldText();
        const wxString path = m_dir.File("hostile.xml");
        quobe::test::WriteFileText(path, item.bytes);
        wxString error;
        EXPECT_FALSE(Load(path, error));
        EXPECT_TRUE(error.StartsWith("Sorry,")) << error;
        EXPECT_TRUE(error.Contains("hostile.xml")) << error;
        EXPECT_TRUE(error.Lower().Contains(item.reason)) << error;
        EXPECT_EQ("Old text", m_ctrl->GetValue());
        EXPECT_EQ(0u, m_ctrl->GetCommandProcessor()->GetCommands().GetCount());
    }

    // The same well-formed document loads, so the cases above fail for their own fault.
    ShowOldText();
    quobe::test::WriteFileText(m_dir.File("simple.xml"), simple);
    wxString error;
    EXPECT_TRUE(Load(m_dir.File("simple.xml"), error)) << error;
    EXPECT_EQ("Loaded", m_ctrl->GetValue());
}

TEST_F(RichTextXmlFileTest, MissingAndOversizedFilesAreRefused)
{
    wxString error;
    wxRichTextBuffer content;
    EXPECT_FALSE(ReadRichTextXmlFile(m_dir.File("absent.xml"), content, error));
    EXPECT_TRUE(error.StartsWith("Sorry,") && error.Contains("absent.xml")) << error;

    // A sparse file: its size is stated without the disk holding it.
    const wxString large = m_dir.File("large.xml");
    {
        wxFFile file(large, "wb");
        // Seeking to the limit and writing one byte there makes the file exactly one byte larger
        // than the limit. The block closes the file before it is read.
        ASSERT_TRUE(file.Seek(static_cast<wxFileOffset>(kLargestRichTextXmlFile)));
        ASSERT_EQ(1u, file.Write("<", 1));
    }
    EXPECT_FALSE(ReadRichTextXmlFile(large, content, error));
    EXPECT_TRUE(error.StartsWith("Sorry,") && error.Contains("large.xml") && error.Contains("too large")) << error;
}

TEST_F(RichTextXmlFileTest, AReadOnlyEditorIsLeftAlone)
{
    ShowOldText();
    m_ctrl->SetEditable(false);
    wxRichTextBuffer content;
    // The content is built in memory, so the refusal can only come from the replacing step and not
    // from reading a file.
    content.AddParagraph("Loaded");
    EXPECT_FALSE(ReplaceRichTextContentWithUndo(*m_ctrl, content, "Load XML"));
    EXPECT_EQ("Old text", m_ctrl->GetValue());
}

} // namespace
