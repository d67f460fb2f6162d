// Pasting within the program keeps what was copied: the text and its formatting, in the same text and in
// another one sharing the style sheet. A picture too large to decode is refused with a message before
// it is decoded.
#include "richtextutils/wxRichTextEditorContainerWindow.h"

#include "richtextutils/DefaultStyleSheet.h"
#include "richtextutils/wxRichTextBufferBinaryDataObject.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/cmdproc.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>
#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using quobe::test::WaitFor;
using W = wxRichTextEditorContainerWindow;

// Keeps what would be told to the writer.
struct Messages : wxLog
{
    // Messages of any log level are added here with nothing between them, so a test looks for a
    // phrase with Contains and does not compare the whole text.
    wxString text;
    void DoLogTextAtLevel(wxLogLevel, const wxString& message) override { text += message; }
};

// An all-black grey PNG of the size, made row by row so that even a huge one costs little memory.
std::string GreyPng(unsigned long width, unsigned long height)
{
    // PNG stores lengths, sizes and checksums as four bytes, highest first. A width of 8001 is
    // 0x1F41 and goes out as 00 00 1F 41.
    auto word = [](std::string& out, unsigned long value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((value >> shift) & 0xFF);
    };
    // The length of a chunk counts its data alone, while the checksum covers the four type letters
    // and the data. That is why the two are joined in body before the checksum is taken.
    auto chunk = [&word](std::string& out, const char* type, const std::string& data) {
        word(out, static_cast<unsigned long>(data.size()));
        std::string body = std::string(type, 4) + data;
        out += body;
        word(out, crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    };
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    word(header, width);
    word(header, height);
    // The length 5 has to be given: the bytes after the first are zeros, and a string built from
    // the bare literal would stop at the first of them.
    header += std::string("\x08\x00\x00\x00\x00", 5); // 8-bit grey, no interlace
    chunk(png, "IHDR", header);

    // Zeroing the stream leaves its allocator pointers null, which tells zlib to use its own
    // allocation functions.
    z_stream stream{};
    deflateInit(&stream, 9);
    std::string compressed;
    // Each PNG row starts with a filter byte, 0 for no filter, followed by one byte per pixel at
    // this depth. A width of 20000 gives a row of 20001 bytes, and the same buffer serves every
    // row.
    const std::string row(width + 1, '\0');
    char out[65536];
    for (unsigned long y = 0; y < height; ++y) {
        // deflate moves next_in forward and lowers avail_in as it reads, so both are set again for
        // each row. The cast only satisfies the type of next_in, as zlib does not write through
        // it.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        stream.avail_in = static_cast<uInt>(row.size());
        // Only the last row ends the stream: with a height of 30 that is y = 29. Finishing earlier
        // would close the data before the rows were complete.
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled output buffer may mean that more output is waiting, so deflate is
        // called again until it leaves room. Many rows add nothing here, because zlib holds its
        // output back until it has enough.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof(out);
            deflate(&stream, flush);
            compressed.append(out, sizeof(out) - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    chunk(png, "IDAT", compressed);
    chunk(png, "IEND", std::string());
    return png;
}

// Two editors stand in one frame and share one style sheet, so a style name copied from the first
// means the same in the second. Tests address them by index, 0 for the source and 1 for the other
// text.
class ClipboardPasteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The services are held by the class and not by a control, so default ones are put in
        // place before the first control is made, whatever an earlier test left there.
        wxRichTextCtrlEx::SetServices(wxRichTextCtrlExServices());
        m_sheet = new wxRichTextStyleSheet;
        CreateDefaultStyles(m_sheet, 12);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Editor");
        m_frame->SetClientSize(600, 400);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        for (int i = 0; i < 2; ++i) {
            m_containers[i] = new W(wxT("Format Bar"), nullptr, m_frame);
            m_ctrls[i] = new wxRichTextCtrlEx(m_containers[i], wxID_ANY, wxEmptyString, wxDefaultPosition,
                                              wxSize(100, 100), wxRE_MULTILINE | wxBORDER_NONE);
            m_ctrls[i]->SetStyleSheet(m_sheet);
            m_containers[i]->SetRichTextCtrl(m_ctrls[i]);
            sizer->Add(m_containers[i], 1, wxEXPAND);
        }
        m_frame->SetSizer(sizer);
        m_frame->Show();
        // The second control is the last one added, so the tests start once it is on screen. A
        // failed wait ends the test here, before its body runs.
        ASSERT_TRUE(WaitFor([&] { return m_ctrls[1]->IsShownOnScreen(); }));
    }
    void TearDown() override
    {
        // The fixture deletes the sheet itself, so the controls let go of it first. They live on
        // until the frame is really destroyed and must not reach a sheet that is gone.
        for (wxRichTextCtrlEx* ctrl : m_ctrls)
            ctrl->SetStyleSheet(nullptr);
        // Destroy only schedules the deletion of a top-level window. The wait lets pending events
        // run until the frame has left the list, so the sheet is deleted after the controls and
        // the next test starts without this window.
        m_frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
        delete m_sheet;
    }

    // Sends the command as a menu choice would, with the container as its source. ProcessEvent
    // handles it before returning, so the caller can check the text on the next line.
    void Run(int index, int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_containers[index]);
        m_containers[index]->GetEventHandler()->ProcessEvent(event);
    }

    // What the writer sees at the position: the text's own attributes with its character style's.
    wxRichTextAttr Shown(int index, long position)
    {
        wxRichTextAttr attr;
        m_ctrls[index]->GetStyle(position, attr);
        wxRichTextAttr shown;
        // A look may come from a named character style or from attributes set directly on the
        // text. Resolving the name, base styles included, lets the same check serve both ways; a
        // name the sheet does not know adds nothing.
        if (!attr.GetCharacterStyleName().empty()) {
            if (wxRichTextCharacterStyleDefinition* def =
                    m_sheet->FindCharacterStyle(attr.GetCharacterStyleName()))
                shown = def->GetStyleMergedWithBase(m_sheet);
        }
        wxRichTextAttr own = attr;
        // The text's own attributes are laid over the style and win where both set a value. The
        // style name is emptied first, since the style has been resolved already.
        own.SetCharacterStyleName(wxString());
        wxRichTextApplyStyle(shown, own);
        // Set even when it is empty, so that the result names the style of the paragraph and not
        // one that came with the character style.
        shown.SetParagraphStyleName(attr.GetParagraphStyleName());
        return shown;
    }

    wxRichTextStyleSheet* m_sheet = nullptr;
    wxFrame* m_frame = nullptr;
    W* m_containers[2] = {nullptr, nullptr};
    wxRichTextCtrlEx* m_ctrls[2] = {nullptr, nullptr};
};

TEST_F(ClipboardPasteTest, FormattingSurvivesCopyAndPasteWithinATextAndIntoAnother)
{
    struct Case
    {
        const char* name;
        int command;
        std::function<bool(const wxRichTextAttr&)> has;
    };
    const Case cases[] = {
        {"bold", W::ID_BOLD, [](const wxRichTextAttr& a) { return a.GetFontWeight() == wxFONTWEIGHT_BOLD; }},
        {"italic", W::ID_ITALIC,
         [](const wxRichTextAttr& a) { return a.GetFontStyle() == wxFONTSTYLE_ITALIC; }},
        {"underlined", W::ID_UNDERLINE, [](const wxRichTextAttr& a) { return a.GetFontUnderlined(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both texts start empty in each round, so a format left by the round before cannot make
        // the next one pass.
        for (wxRichTextCtrlEx* ctrl : m_ctrls)
            ctrl->Clear();
        m_ctrls[0]->WriteText("Plain words");
        m_ctrls[1]->WriteText("Other text");
        // The end of the selection is exclusive: 0 to 6 takes positions 0 to 5, which is "Plain "
        // with its blank.
        m_ctrls[0]->SetSelection(0, 6);
        Run(0, c.command);
        // Position 2 lies in "Plain" and 8 in "words". Both are asserted before copying, so a
        // later failure points at the paste and not at the command.
        ASSERT_TRUE(c.has(Shown(0, 2)));
        ASSERT_FALSE(c.has(Shown(0, 8)));
        m_ctrls[0]->Copy();
        // Within the same text, at its end.
        m_ctrls[0]->SetInsertionPoint(11);
        m_ctrls[0]->Paste();
        EXPECT_EQ("Plain wordsPlain ", m_ctrls[0]->GetValue());
        // The pasted copy takes positions 11 to 16, so 13 is its "a". Position 8 is still in the
        // original "words", which must stay as it was.
        EXPECT_TRUE(c.has(Shown(0, 13))) << "pasted within the text";
        EXPECT_FALSE(c.has(Shown(0, 8)));

        // Into the other text, in its middle: the text around keeps its own look.
        m_ctrls[1]->SetInsertionPoint(6);
        m_ctrls[1]->Paste();
        EXPECT_EQ("Other Plain text", m_ctrls[1]->GetValue());
        // "Other " fills 0 to 5, the pasted "Plain " 6 to 11 and "text" 12 to 15. Position 8 is
        // therefore pasted text, while 2 and 13 lie on either side of it.
        EXPECT_TRUE(c.has(Shown(1, 8))) << "pasted into another text";
        EXPECT_FALSE(c.has(Shown(1, 2)));
        EXPECT_FALSE(c.has(Shown(1, 13)));
    }
}

// A copy offers the program's own form beside the toolkit's, and a paste takes it first: a field's
// properties come back as they were.
TEST_F(ClipboardPasteTest, APasteTakesTheProgramsOwnFormWhenTheClipboardOffersIt)
{
    m_ctrls[0]->WriteText("Plain words");
    m_ctrls[0]->SetSelection(0, 6);
    m_ctrls[0]->Copy();
    const wxDataFormat own(wxRichTextBufferBinaryDataObject::GetFormatName());
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->IsSupported(own));
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat("wxRichText")));
    wxTheClipboard->Close();
    // The clipboard has been closed again by now, because Paste opens it for itself.
    m_ctrls[1]->Paste();
    EXPECT_EQ("Plain ", m_ctrls[1]->GetValue());

    // Only the program's own form on the clipboard, holding a field.
    auto* content = new wxRichTextBuffer;
    content->AddParagraph("Marked");
    auto* paragraph = wxDynamicCast(content->GetChild(0), wxRichTextParagraph);
    auto* field = new wxRichTextField("bookmark", paragraph);
    field->GetProperties().SetProperty("Id", wxString("marked-place"));
    paragraph->AppendChild(field);
    // The paragraph and the field were put together by hand, so the positions they cover must be
    // worked out before the buffer is used.
    content->UpdateRanges();
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes over the data object passed to SetData, so the test does not delete it.
    // With no toolkit form beside it, a successful paste can only have come from this one.
    wxTheClipboard->SetData(new wxRichTextBufferBinaryDataObject(content));
    wxTheClipboard->Close();
    m_ctrls[1]->Clear();
    m_ctrls[1]->Paste();
    EXPECT_TRUE(m_ctrls[1]->GetValue().StartsWith("Marked")) << m_ctrls[1]->GetValue();
    wxRichTextField* pasted = nullptr;
    // The buffer's children are paragraphs and the field sits inside one of them, so the search
    // goes two levels down. It keeps the last field it finds, and null means that the paste lost
    // it.
    for (wxRichTextObject* child : m_ctrls[1]->GetBuffer().GetChildren())
        for (wxRichTextObject* inner : static_cast<wxRichTextCompositeObject*>(child)->GetChildren())
            if (auto* found = wxDynamicCast(inner, wxRichTextField))
                pasted = found;
    ASSERT_TRUE(pasted);
    EXPECT_EQ("marked-place", pasted->GetProperties().GetPropertyString("Id"));
    // The paste has to go through the command processor, otherwise the writer could not take it
    // back.
    EXPECT_TRUE(m_ctrls[1]->GetCommandProcessor()->CanUndo());
}

TEST_F(ClipboardPasteTest, AParagraphStyleSurvivesCopyAndPaste)
{
    m_ctrls[0]->WriteText("Title");
    m_ctrls[0]->Newline();
    m_ctrls[0]->WriteText("Body");
    // The caret is in "Body" with nothing selected, so this call covers applying a style at the
    // caret. The next one covers a selection, where one character of "Title" is enough to style
    // its whole paragraph.
    ASSERT_TRUE(m_ctrls[0]->ApplyStyle(m_sheet->FindParagraphStyle("Heading 1"))) << "at the caret";
    m_ctrls[0]->SetSelection(0, 1);
    ASSERT_TRUE(m_ctrls[0]->ApplyStyle(m_sheet->FindParagraphStyle("Heading 1")));
    // "Title" fills 0 to 4 and its line end is position 5. The selection includes that line end,
    // so a complete paragraph is copied and its style can travel with it.
    m_ctrls[0]->SetSelection(0, 6);
    m_ctrls[0]->Copy();
    m_ctrls[1]->WriteText("Start");
    m_ctrls[1]->Newline();
    m_ctrls[1]->Paste();
    // "Start" and its line end fill 0 to 5, so position 7 is the "i" of the pasted "Title".
    // Position 1 is in "Start", which must not become a heading.
    EXPECT_EQ("Heading 1", Shown(1, 7).GetParagraphStyleName()) << m_ctrls[1]->GetValue();
    EXPECT_NE("Heading 1", Shown(1, 1).GetParagraphStyleName());
}

TEST_F(ClipboardPasteTest, PlainTextFromElsewhereTakesTheStyleOfWhereItGoes)
{
    m_ctrls[0]->WriteText("Title");
    m_ctrls[0]->SetSelection(0, 1);
    ASSERT_TRUE(m_ctrls[0]->ApplyStyle(m_sheet->FindParagraphStyle("Heading 1")));
    // Moving the caret to the end also drops the selection; otherwise the paste would replace the
    // "T". The pasted " more" then fills 5 to 9, and position 7 checked below is its "o".
    m_ctrls[0]->SetInsertionPoint(5);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxT(" more")));
    wxTheClipboard->Close();
    m_ctrls[0]->Paste();
    EXPECT_EQ("Title more", m_ctrls[0]->GetValue());
    EXPECT_EQ("Heading 1", Shown(0, 7).GetParagraphStyleName());
}

TEST_F(ClipboardPasteTest, AHugePictureIsRefusedBeforeItIsDecodedAndASmallOneIsPasted)
{
    struct Case
    {
        const char* name;
        unsigned long width, height;
        bool pasted;
    };
    // The second size has 64,008,000 pixels, just 8,000 more than 8000 x 8000, so it tests the
    // edge. The first has 400,000,000 and is far beyond it.
    const Case cases[] = {{"20000 x 20000", 20000, 20000, false},
                          {"just over the limit", 8001, 8000, false},
                          {"small", 40, 30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ctrls[0]->Clear();
        m_ctrls[0]->WriteText("Kept");
        // With the history emptied after "Kept" is written, the Undo at the end of a round can
        // take back the picture but not the word.
        m_ctrls[0]->GetCommandProcessor()->ClearCommands();
        const std::string png = GreyPng(c.width, c.height);
        // The same bytes are offered under two format names, since programs differ in the name
        // they use for a PNG on the clipboard.
        for (const char* format : {"image/png", "PNG"}) {
            SCOPED_TRACE(format);
            ASSERT_TRUE(wxTheClipboard->Open());
            auto* data = new wxCustomDataObject(wxDataFormat(format));
            data->SetData(png.size(), png.data());
            wxTheClipboard->SetData(data);
            wxTheClipboard->Close();
            auto* messages = new Messages;
            // SetActiveTarget returns the target in use until now. It is put back before the
            // catcher is deleted, because wxLog would otherwise keep a pointer to a deleted
            // object, and the text is copied out before that.
            wxLog* previous = wxLog::SetActiveTarget(messages);
            m_ctrls[0]->SetInsertionPoint(4);
            m_ctrls[0]->Paste();
            const wxString said = messages->text;
            wxLog::SetActiveTarget(previous);
            delete messages;
            // "Kept" alone has 4 characters and 4 as its last position. A picture takes a position
            // of its own but may add no character to the text, so growth in either one counts.
            const bool hasImage =
                m_ctrls[0]->GetBuffer().GetText().length() > 4 || m_ctrls[0]->GetLastPosition() > 4;
            EXPECT_EQ(c.pasted, hasImage);
            EXPECT_TRUE(m_ctrls[0]->GetValue().StartsWith("Kept"));
            if (!c.pasted)
                EXPECT_TRUE(said.Contains("too large to paste")) << said;
            else
                EXPECT_FALSE(said.Contains("too large")) << said;
            // The picture is removed again, so the second format name also starts from "Kept"
            // alone.
            if (hasImage)
                m_ctrls[0]->Undo();
        }
    }
}

} // namespace
