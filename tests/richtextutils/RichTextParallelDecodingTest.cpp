// Blocks decoded on helper threads give the very buffers a decoding on the calling thread gives
// (stored again, byte for byte), whatever the order they are taken in, damaged ones included; the
// notes' content read with them is what a reader of each note reads.
#include "richtextutils/AttributeConversions.h"
#include "richtextutils/RichTextParallelDecoding.h"
#include "richtextutils/SpecialObjectFixtures.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <gtest/gtest.h>
#include <iostream>
#include <wx/richtext/richtextbuffer.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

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
    quobe::test::AppendStoredNote(paragraph, wxString::Format(wxS("Note of section %d"), number));
    buffer.AddParagraph(wxEmptyString);
    auto* last = wxDynamicCast(buffer.GetChild(buffer.GetChildCount() - 1), wxRichTextParagraph);
    auto* table = new wxRichTextTable(last);
    table->CreateTable(1, 2);
    table->GetCell(0, 1)->DeleteChildren();
    table->GetCell(0, 1)->AddParagraph(wxString::Format(wxS("cell %d"), number));
    last->AppendChild(table);
    auto* box = new wxRichTextBox(last);
    box->AddParagraph(wxS("box "));
    quobe::test::AppendStoredNote(wxDynamicCast(box->GetChild(0), wxRichTextParagraph), wxString::Format(wxS("Boxed note %d"), number));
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

// Waits (for long enough on a loaded machine) until the decoder's helpers have dealt with that
// many blocks, decoded or given back.
bool HelpersDealtWith(const RichTextParallelDecoder& decoder, size_t blocks)
{
    for (int wait = 0; wait < 3000; ++wait) {
        if (decoder.GetHelperDecodedCount() + decoder.GetHandedBackCount() >= blocks)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool HasHelpers()
{
    return std::thread::hardware_concurrency() > 1;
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
        if (each.threads > 1 && !HasHelpers()) {
            std::cout << "one core: no helper to compare with\n";
            continue;
        }
        RichTextParallelDecoder decoder(each.threads);
        for (const wxRichTextBinaryStorage& block : m_blocks)
            EXPECT_EQ(decoder.Add(block), static_cast<size_t>(&block - m_blocks.data()));
        if (each.threads > 1) {
            EXPECT_GT(decoder.GetHelperCount(), 0u);
            EXPECT_TRUE(HelpersDealtWith(decoder, 1)) << "no helper decoded a block";
        } else {
            EXPECT_EQ(0u, decoder.GetHelperCount());
        }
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
        EXPECT_EQ(0u, decoder.GetHandedBackCount()) << "every colour given by number";
        if (each.threads == 1) {
            EXPECT_EQ(0u, decoder.GetHelperDecodedCount());
        }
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
    if (!HasHelpers())
        GTEST_SKIP() << "one core: no helper";
    for (int round = 0; round < 20; ++round) {
        RichTextParallelDecoder decoder(4);
        for (const wxRichTextBinaryStorage& block : m_blocks)
            decoder.Add(block, true);
        // A block a helper decoded, handed back for that helper to let go of.
        ASSERT_TRUE(HelpersDealtWith(decoder, 2));
        const size_t byHelpers = decoder.GetHelperDecodedCount();
        RichTextDecodedBlock first = decoder.Take(1);
        ASSERT_TRUE(first.buffer);
        EXPECT_EQ(m_direct[1].bytes, StoredAgain(*first.buffer));
        decoder.Release(1, std::move(first));
        EXPECT_EQ(m_blocks.size() - 1, decoder.GetWaitingCount());
        EXPECT_GE(decoder.GetHelperDecodedCount(), byHelpers) << "helpers go on while the caller works";
        EXPECT_LE(decoder.GetHelperDecodedCount(), m_blocks.size());
    }
    // The decoders one after another were served by the same few threads, not new ones each.
    EXPECT_GE(RichTextParallelDecoder::GetHelperThreadCount(), 1u);
    EXPECT_LE(RichTextParallelDecoder::GetHelperThreadCount(), 3u);
}

// Two decoders alive at once share the process's helpers: what the second cannot borrow it
// decodes on the calling thread, and both give what decoding in place gives.
TEST_F(ParallelDecodingTest, DecodersAliveTogetherShareTheHelpers)
{
    RichTextParallelDecoder first(4);
    RichTextParallelDecoder second(4);
    for (const wxRichTextBinaryStorage& block : m_blocks) {
        first.Add(block);
        second.Add(block);
    }
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        for (RichTextParallelDecoder* decoder : {&second, &first}) {
            RichTextDecodedBlock decoded = decoder->Take(i);
            ASSERT_TRUE(decoded.buffer) << i;
            EXPECT_EQ(m_direct[i].bytes, StoredAgain(*decoded.buffer)) << i;
            decoder->Release(i, std::move(decoded));
        }
    }
    EXPECT_LE(first.GetHelperCount() + second.GetHelperCount(), 3u);
    EXPECT_LE(RichTextParallelDecoder::GetHelperThreadCount(), 3u);
}

// Stored bytes with every occurrence of one text replaced by another of the same length, as a
// file written elsewhere (or damaged) would hold it; false when the text is not there.
bool ReplaceStored(wxRichTextBinaryStorage& block, const std::string& from, const std::string& to)
{
    std::string bytes(reinterpret_cast<const char*>(block.GetData()), static_cast<size_t>(block.GetLength()));
    bool replaced = false;
    // As UTF-8, and as UTF-16 either way round.
    for (int form = 0; form < 3; ++form) {
        std::string a, b;
        for (size_t i = 0; i < from.size(); ++i) {
            if (form == 2) {
                a += '\0';
                b += '\0';
            }
            a += from[i];
            b += to[i];
            if (form == 1) {
                a += '\0';
                b += '\0';
            }
        }
        for (size_t at = bytes.find(a); at != std::string::npos; at = bytes.find(a, at + b.size())) {
            bytes.replace(at, a.size(), b);
            replaced = true;
        }
        if (replaced)
            break;
    }
    block.SetBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return replaced;
}

wxString HexOfText(const wxString& text, bool upper)
{
    wxString hex;
    for (wxUniChar c : text)
        hex += wxString::Format(upper ? wxS("%04X") : wxS("%04x"), static_cast<unsigned>(c.GetValue()));
    return hex;
}

// A section whose first words are in a colour the records give by name, or whose note's content
// gives its colour by name, or both.
wxRichTextBinaryStorage SectionNamingColours(bool inRecords, bool inNote, const std::string& name)
{
    wxRichTextBuffer buffer;
    buffer.AddParagraph(wxS("Coloured words and a note."));
    buffer.UpdateRanges();
    wxRichTextAttr coloured;
    coloured.SetTextColour(wxColour(255, 0, 255));
    buffer.SetStyle(wxRichTextRange(0, 8), coloured);
    auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    auto* note = new wxRichTextField(wxS("quobe-test-unregistered"), paragraph);
    paragraph->AppendChild(note);
    wxRichTextSpecialObject special;
    special.SetTemplateName(wxS("footnote"));
    wxRichTextBufferObjectInfo info;
    wxRichTextBuffer content;
    content.AddParagraph(wxS("A note in colour"));
    content.UpdateRanges();
    content.SetStyle(wxRichTextRange(0, 5), coloured);
    info.CopyFrom(&content);
    StoreSpecialObjectContent(info, special);
    if (inNote) {
        wxString stored = special.GetProperty(wxS("Content"));
        const wxString from = wxS("textcolor=\"#FF00FF\"");
        const wxString to = wxS("textcolor=\"") + wxString::FromUTF8(name) + wxS("\"");
        const bool upper = stored.find_first_of(wxS("abcdef")) == wxString::npos;
        EXPECT_NE(0u, stored.Replace(HexOfText(from, upper), HexOfText(to, upper))) << "the note's colour";
        special.SetProperty(wxS("Content"), stored);
    }
    special.StoreInObject(note, true);
    buffer.UpdateRanges();
    wxRichTextBinaryStorage storage;
    EXPECT_TRUE(storage.Store(&buffer, false));
    if (inRecords) {
        EXPECT_TRUE(ReplaceStored(storage, "#FF00FF", name)) << "the words' colour";
    }
    return storage;
}

wxRichTextObject* FirstNote(wxRichTextBuffer& buffer)
{
    auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    for (wxRichTextObject* child : paragraph->GetChildren())
        if (child->GetProperties().HasProperty(wxS("Content")))
            return child;
    return nullptr;
}

wxColour NoteColour(wxRichTextObject* note)
{
    wxRichTextSpecialObject special;
    special.ReadFromObject(note);
    wxRichTextAttr attributes;
    wxRichTextBufferObjectInfo(special).GetContent().GetStyle(1, attributes);
    return attributes.GetTextColour();
}

// Helpers never look a colour name up (the toolkit's colour table shares its colours across
// threads without atomic counts): such a block is given back and decoded by the calling thread,
// with what decoding it in place gives.
TEST_F(ParallelDecodingTest, ABlockOrNoteGivingAColourByNameIsDecodedByTheCallerAsInPlace)
{
    if (!HasHelpers())
        GTEST_SKIP() << "one core: no helper";
    struct Case
    {
        const char* name;
        bool inRecords;
        bool inNote;
        std::string colour;
    };
    const Case cases[] = {
        {"the words' colour", true, false, "magenta"},
        {"the note's colour", false, true, "MAGENTA"},
        {"both", true, true, "Magenta"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const wxRichTextBinaryStorage named = SectionNamingColours(each.inRecords, each.inNote, each.colour);
        const Direct direct = DecodedHere(named);
        RichTextParallelDecoder decoder(4);
        // Named ones first, so that a helper begins them while the calling thread takes nothing.
        decoder.Add(named, true);
        decoder.Add(named, true);
        decoder.Add(m_blocks[0], true);
        ASSERT_TRUE(HelpersDealtWith(decoder, 3));
        EXPECT_EQ(2u, decoder.GetHandedBackCount());
        EXPECT_EQ(1u, decoder.GetHelperDecodedCount());
        for (size_t i = 0; i < 2; ++i) {
            RichTextDecodedBlock decoded = decoder.Take(i);
            ASSERT_TRUE(decoded.buffer && decoded.contents);
            EXPECT_EQ(direct.sound, decoded.sound);
            EXPECT_EQ(direct.bytes, StoredAgain(*decoded.buffer));
            wxRichTextAttr words;
            decoded.buffer->GetStyle(1, words);
            EXPECT_EQ(wxColour(255, 0, 255), words.GetTextColour()) << "read by its name";
            wxRichTextObject* note = FirstNote(*decoded.buffer);
            ASSERT_TRUE(note);
            const wxColour alone = NoteColour(note);
            EXPECT_EQ(wxColour(255, 0, 255), alone);
            EXPECT_EQ(1u, decoded.contents->GetCount()) << "the note's content read with its block";
            wxRichTextContentReadScope scope(*decoded.contents);
            EXPECT_EQ(alone, NoteColour(note));
            decoder.Release(i, std::move(decoded));
        }
        RichTextDecodedBlock plain = decoder.Take(2);
        ASSERT_TRUE(plain.buffer);
        EXPECT_EQ(m_direct[0].bytes, StoredAgain(*plain.buffer));
        decoder.Release(2, std::move(plain));
    }
}

// The forms of a colour read without the colour table, as the toolkit reads them; a name, only
// where no reading on a helper is going on.
TEST(ColourTextTest, NumbersReadAsTheToolkitReadsThemAndNamesOnlyOffHelpers)
{
    const char* const texts[] = {"#FF00FF", "#ff8000", "#0a0B0c", "#12345z", "#zzzzzz", "# 12345", "#0x1234",
                                 "#-00001", "#FFF", "rgb(1, 2, 3)", "RGB(300,-4,5)", "rgba(1,2,3,0.5)",
                                 "rgb(x)", "red", "BLUE", "Light Grey", "no such colour", ""};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        wxColour expected;
        const bool known = wxString(text).empty() ? false : expected.Set(wxString(text)) && expected.IsOk();
        wxColour read;
        EXPECT_EQ(known, ReadColourText(wxString(text), read));
        if (known) {
            EXPECT_EQ(expected.GetRGBA(), read.GetRGBA());
        }
        wxColour deferred;
        ColourNamesDeferredScope scope;
        const bool numeric = IsNumericColourText(wxString(text));
        EXPECT_EQ(numeric && known, ReadColourText(wxString(text), deferred));
        EXPECT_EQ(!numeric && !wxString(text).empty(), scope.WasNameMet());
    }
}

} // namespace
