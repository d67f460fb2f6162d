// Blocks decoded on helper threads give the very buffers a decoding on the calling thread gives
// (stored again, byte for byte), whatever the order they are taken in, damaged ones included; the
// notes' content read with them is what a reader of each note reads.
#include "richtextutils/RichTextParallelDecoding.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

#include <functional>
#include <string>
#include <vector>

namespace {

void AddNote(wxRichTextParagraph* paragraph, const wxString& text)
{
    auto* note = new wxRichTextField(wxS("quobe-test-unregistered"), paragraph);
    paragraph->AppendChild(note);
    wxRichTextSpecialObject special;
    special.SetTemplateName(wxS("footnote"));
    wxRichTextBufferObjectInfo info;
    info.GetContent().AddParagraph(text);
    info.GetContent().UpdateRanges();
    StoreSpecialObjectContent(info, special);
    special.StoreInObject(note, true);
}

// A section of its own for each number: paragraphs with bold runs, a note, a table and a text box
// holding one, so that each block differs from the others.
wxRichTextBinaryStorage Section(int number)
{
    wxRichTextBuffer buffer;
    for (int p = 0; p < 20 + number % 7; ++p)
        buffer.AddParagraph(wxString::Format(wxS("Section %d, paragraph %d: the words of it."), number, p));
    buffer.UpdateRanges();
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    buffer.SetStyle(wxRichTextRange(3, 9 + number % 5), bold);
    auto* paragraph = wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph);
    AddNote(paragraph, wxString::Format(wxS("Note of section %d"), number));
    buffer.AddParagraph(wxEmptyString);
    auto* last = wxDynamicCast(buffer.GetChild(buffer.GetChildCount() - 1), wxRichTextParagraph);
    auto* table = new wxRichTextTable(last);
    table->CreateTable(1, 2);
    table->GetCell(0, 1)->DeleteChildren();
    table->GetCell(0, 1)->AddParagraph(wxString::Format(wxS("cell %d"), number));
    last->AppendChild(table);
    auto* box = new wxRichTextBox(last);
    box->AddParagraph(wxS("box "));
    AddNote(wxDynamicCast(box->GetChild(0), wxRichTextParagraph), wxString::Format(wxS("Boxed note %d"), number));
    last->AppendChild(box);
    buffer.UpdateRanges();
    wxRichTextBinaryStorage storage;
    EXPECT_TRUE(storage.Store(&buffer, false));
    return storage;
}

std::vector<unsigned char> StoredAgain(wxRichTextBuffer& buffer)
{
    wxRichTextBinaryStorage storage;
    storage.Store(&buffer, false);
    return std::vector<unsigned char>(storage.GetData(), storage.GetData() + storage.GetLength());
}

struct Direct
{
    std::vector<unsigned char> bytes;
    bool sound = false;
};

Direct DecodedHere(wxRichTextBinaryStorage block)
{
    wxRichTextBuffer buffer;
    Direct direct;
    direct.sound = block.Restore(&buffer, false);
    buffer.UpdateRanges();
    direct.bytes = StoredAgain(buffer);
    return direct;
}

class ParallelDecodingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 30; ++i)
            m_blocks.push_back(Section(i));
        // Cut short: what was read stays, and the answer tells of the damage.
        const wxRichTextBinaryStorage whole = Section(99);
        m_blocks[17].SetBytes(whole.GetData(), static_cast<size_t>(whole.GetLength() / 2));
        for (const wxRichTextBinaryStorage& block : m_blocks)
            m_direct.push_back(DecodedHere(block));
    }

    std::vector<wxRichTextBinaryStorage> m_blocks;
    std::vector<Direct> m_direct;
};

TEST_F(ParallelDecodingTest, EveryBlockGivesTheBufferAndAnswerADecodingHereGives)
{
    struct Case
    {
        const char* name;
        unsigned threads;
        bool backwards;
    };
    const Case cases[] = {
        {"the calling thread alone", 1, false},
        {"helpers, taken in order", 4, false},
        {"helpers, the last taken first", 4, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        RichTextParallelDecoder decoder(each.threads);
        for (const wxRichTextBinaryStorage& block : m_blocks)
            EXPECT_EQ(decoder.Add(block), static_cast<size_t>(&block - m_blocks.data()));
        for (size_t n = 0; n < m_blocks.size(); ++n) {
            const size_t i = each.backwards ? m_blocks.size() - 1 - n : n;
            ASSERT_EQ(m_blocks[i].GetLength(), decoder.GetBlock(i).GetLength());
            RichTextDecodedBlock decoded = decoder.Take(i);
            ASSERT_TRUE(decoded.buffer) << i;
            EXPECT_EQ(nullptr, decoded.buffer->GetStyleSheet());
            EXPECT_EQ(m_direct[i].sound, decoded.sound) << i;
            EXPECT_EQ(m_direct[i].bytes, StoredAgain(*decoded.buffer)) << i;
            EXPECT_FALSE(decoded.contents) << "not asked for";
            decoder.Release(i, std::move(decoded));
        }
        EXPECT_FALSE(m_direct[17].sound);
        EXPECT_EQ(0u, decoder.GetWaitingCount());
        EXPECT_FALSE(decoder.Take(3).buffer) << "taken already";
        EXPECT_FALSE(decoder.Take(m_blocks.size()).buffer) << "never queued";
    }
}

TEST_F(ParallelDecodingTest, TheNotesReadWithABlockAreWhatEachNotesReaderReads)
{
    RichTextParallelDecoder decoder(4);
    for (const wxRichTextBinaryStorage& block : m_blocks)
        decoder.Add(block, true);
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        RichTextDecodedBlock decoded = decoder.Take(i);
        ASSERT_TRUE(decoded.buffer && decoded.contents) << i;
        if (i != 17)
            EXPECT_EQ(2u, decoded.contents->GetCount()) << "the note in the text and the one in its box";
        std::vector<wxRichTextObject*> notes;
        std::function<void(wxRichTextCompositeObject*)> walk = [&](wxRichTextCompositeObject* composite) {
            for (wxRichTextObject* child : composite->GetChildren()) {
                if (child->GetProperties().HasProperty(wxS("Content")))
                    notes.push_back(child);
                else if (auto* inner = wxDynamicCast(child, wxRichTextCompositeObject))
                    walk(inner);
            }
        };
        walk(decoded.buffer.get());
        for (wxRichTextObject* note : notes) {
            wxRichTextSpecialObject special;
            special.ReadFromObject(note);
            const wxString alone = wxRichTextBufferObjectInfo(special).GetContent().GetText();
            const size_t kept = decoded.contents->GetCount();
            wxRichTextContentReadScope scope(*decoded.contents);
            EXPECT_EQ(alone, wxRichTextBufferObjectInfo(special).GetContent().GetText());
            EXPECT_EQ(kept, decoded.contents->GetCount()) << "found there, not read again";
            EXPECT_TRUE(alone.StartsWith(wxS("Note of section")) || alone.StartsWith(wxS("Boxed note"))) << alone;
        }
        if (i != 17)
            EXPECT_EQ(2u, notes.size());
        decoder.Release(i, std::move(decoded));
    }
}

// A decoder let go of with blocks neither taken nor decoded yet, or handed back and not let go of
// by their helper yet, ends cleanly.
TEST_F(ParallelDecodingTest, ADecoderEndsWithBlocksStillQueuedOrHandedBack)
{
    for (int round = 0; round < 20; ++round) {
        RichTextParallelDecoder decoder(4);
        for (const wxRichTextBinaryStorage& block : m_blocks)
            decoder.Add(block, true);
        RichTextDecodedBlock first = decoder.Take(0);
        ASSERT_TRUE(first.buffer);
        decoder.Release(0, std::move(first));
        EXPECT_EQ(m_blocks.size() - 1, decoder.GetWaitingCount());
    }
}

} // namespace
