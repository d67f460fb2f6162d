// The program's own clipboard form of rich text: what is copied comes back whole, with its styles and
// the copying side's subtype; bytes that are no whole buffer give nothing to paste.
#include "richtextutils/wxRichTextBufferBinaryDataObject.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextstyles.h>

#include <memory>
#include <vector>

namespace {

std::vector<unsigned char> ClipboardBytes(const wxRichTextBufferBinaryDataObject& data)
{
    std::vector<unsigned char> bytes(data.GetDataSize());
    if (!bytes.empty())
        EXPECT_TRUE(data.GetDataHere(bytes.data()));
    return bytes;
}

// Two paragraphs, the first with a field that carries properties the toolkit's XML form knows nothing
// of, and a style sheet with the paragraph style they use.
wxRichTextBuffer* Content()
{
    auto* buffer = new wxRichTextBuffer;
    auto* sheet = new wxRichTextStyleSheet;
    auto* style = new wxRichTextParagraphStyleDefinition("Verse");
    wxRichTextAttr indent;
    indent.SetLeftIndent(120);
    style->SetStyle(indent);
    sheet->AddParagraphStyle(style);
    buffer->SetStyleSheet(sheet);
    wxRichTextAttr verse;
    verse.SetParagraphStyleName("Verse");
    buffer->AddParagraph("First line", &verse);
    buffer->AddParagraph("Second line");
    auto* first = wxDynamicCast(buffer->GetChild(0), wxRichTextParagraph);
    auto* field = new wxRichTextField("bookmark", first);
    field->GetProperties().SetProperty("object-name", wxString("bookmark"));
    field->GetProperties().SetProperty("Id", wxString("opening"));
    first->AppendChild(field);
    buffer->UpdateRanges();
    return buffer;
}

TEST(BufferBinaryDataObject, ContentStylesAndSubtypeComeBackFromTheBytes)
{
    const wxRichTextBufferBinaryDataObject copied(Content(), 7);
    EXPECT_EQ(wxString("com.vantelle.quobe.richtextbinary"), copied.GetPreferredFormat().GetId());
    const std::vector<unsigned char> bytes = ClipboardBytes(copied);
    ASSERT_FALSE(bytes.empty());
    // The subtype is written with the content, not left on the copied buffer.
    EXPECT_FALSE(copied.GetBuffer()->GetProperties().HasProperty("ClipboardSubtype"));

    wxRichTextBufferBinaryDataObject pasted;
    ASSERT_TRUE(pasted.SetData(bytes.size(), bytes.data()));
    EXPECT_EQ(7, pasted.GetSubtype());
    std::unique_ptr<wxRichTextBuffer> buffer(pasted.ReleaseBuffer());
    ASSERT_TRUE(buffer);
    EXPECT_EQ(nullptr, pasted.GetBuffer());
    EXPECT_FALSE(buffer->GetProperties().HasProperty("ClipboardSubtype"));
    buffer->UpdateRanges();
    EXPECT_EQ("First line", buffer->GetChild(0)->GetTextForRange(buffer->GetChild(0)->GetRange()).BeforeFirst('\n').Left(10));
    ASSERT_EQ(2u, buffer->GetChildCount());
    auto* first = wxDynamicCast(buffer->GetChild(0), wxRichTextParagraph);
    ASSERT_TRUE(first);
    EXPECT_EQ("Verse", first->GetAttributes().GetParagraphStyleName());
    wxRichTextField* field = nullptr;
    for (wxRichTextObject* child : first->GetChildren())
        if (auto* found = wxDynamicCast(child, wxRichTextField))
            field = found;
    ASSERT_TRUE(field);
    EXPECT_EQ("opening", field->GetProperties().GetPropertyString("Id"));
    EXPECT_EQ("bookmark", field->GetProperties().GetPropertyString("object-name"));
    // The style sheet came too and is now the caller's.
    std::unique_ptr<wxRichTextStyleSheet> sheet(buffer->GetStyleSheet());
    buffer->SetStyleSheet(nullptr);
    ASSERT_TRUE(sheet);
    wxRichTextParagraphStyleDefinition* verse = sheet->FindParagraphStyle("Verse");
    ASSERT_TRUE(verse);
    EXPECT_EQ(120, verse->GetStyle().GetLeftIndent());
}

TEST(BufferBinaryDataObject, BytesThatAreNoWholeBufferGiveNothingToPaste)
{
    const std::vector<unsigned char> bytes = ClipboardBytes(wxRichTextBufferBinaryDataObject(Content()));
    ASSERT_GT(bytes.size(), 16u);
    const struct
    {
        const char* name;
        std::vector<unsigned char> data;
    } cases[] = {
        {"cut short", std::vector<unsigned char>(bytes.begin(), bytes.begin() + bytes.size() / 2)},
        {"text from another program", {'H', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"a long run of one byte", std::vector<unsigned char>(4096, 0xFF)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxRichTextBufferBinaryDataObject pasted(Content());
        EXPECT_FALSE(pasted.SetData(c.data.size(), c.data.data()));
        EXPECT_EQ(nullptr, pasted.GetBuffer()) << "neither the damaged content nor the old one is kept";
    }
    wxRichTextBufferBinaryDataObject empty;
    EXPECT_EQ(0u, empty.GetDataSize());
    unsigned char byte = 0;
    EXPECT_FALSE(empty.GetDataHere(&byte));
}

} // namespace
