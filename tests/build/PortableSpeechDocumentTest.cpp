// Portable speech documents: the stream byte for byte against a checked-in file, read back with its
// styles and options, every cut of it refused, a block of no bytes refused, and the conversion into
// each engine's input format beside the document.
#include "build/PortableSpeechDocument.h"
#include "build/qbSpeechArchive.h"
#include "foundation/wxVariantStream.h"
#include "speech/wxTTSEspeakHandler.h"
#include "speech/wxTextToSpeech.h"
#include "support/StreamFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/datstrm.h>
#include <wx/filename.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/wfstream.h>

#include <string>

using namespace quobe::test;

namespace {

// Builds the string from the byte range, not from a C string, so a zero byte would not cut it
// short.
std::string Text(const wxString& path)
{
    const std::vector<unsigned char> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Moves on by one character after each match, so overlapping matches count too: "*END*END*" holds
// "*END*" twice, at 0 and at 4.
size_t Occurrences(const std::vector<unsigned char>& bytes, const std::string& text)
{
    const std::string all(bytes.begin(), bytes.end());
    size_t count = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
        ++count;
    return count;
}

class PortableSpeechDocumentTest : public ::testing::Test
{
protected:
    // The sheet belongs to the fixture and the buffer only borrows it, so the link is cut before
    // the members are destroyed.
    ~PortableSpeechDocumentTest() override
    {
        m_buffer.SetStyleSheet(nullptr);
    }

    // A heading in its own style and a paragraph whose text needs escaping in every markup.
    void FillBuffer()
    {
        // The sheet takes ownership of the definition, so it is made with new and not deleted
        // here. The heading paragraph refers to it by name only, which is why a reader needs the
        // sheet as well as the text.
        auto* style = new wxRichTextParagraphStyleDefinition("Heading 1");
        wxRichTextAttr bold;
        bold.SetFontWeight(wxFONTWEIGHT_BOLD);
        style->SetStyle(bold);
        m_sheet.AddParagraphStyle(style);
        m_buffer.SetStyleSheet(&m_sheet);
        wxRichTextAttr heading;
        heading.SetParagraphStyleName("Heading 1");
        m_buffer.AddParagraph("The Garden", &heading);
        m_buffer.AddParagraph("Roses <and> lilies & more.");
        // Recalculates the text positions once both paragraphs are in, before a test writes the
        // buffer.
        m_buffer.UpdateRanges();
    }

    // Gives one option of each kind used here: string, long and bool. The types must stay
    // explicit: in a Unicode build a bare literal would choose the bool overload of SetProperty
    // over the wxString one, and a plain int would be ambiguous between long, double and bool.
    wxRichTextProperties Options() const
    {
        wxRichTextProperties options;
        options.SetProperty("Unordered list item prefix", wxString("Bullet."));
        options.SetProperty("Paragraph pause duration", 400L);
        options.SetProperty("Use image alt text", true);
        return options;
    }

    wxString File(const wxString& name) const { return m_folder + "/" + name; }

    // Members are initialised in the order declared, so this must stay above m_folder, which asks
    // it for the path. The buffer likewise comes after the sheet it points to.
    TempDir m_tempFolder;
    const wxString m_folder = m_tempFolder.Path();
    wxRichTextStyleSheet m_sheet;
    wxRichTextBuffer m_buffer;
};

} // namespace

TEST_F(PortableSpeechDocumentTest, TheStreamMatchesItsFixtureAndReadsBackWithStylesAndOptions)
{
    FillBuffer();
    const wxString path = File("garden.qdoc");
    ASSERT_TRUE(WritePortableSpeechDocument(path, m_buffer, Options()));
    const std::vector<unsigned char> bytes = ReadBytes(path);
    ExpectMatchesStreamFixture(bytes, "portable-speech-document.qdoc");

    wxRichTextBuffer read;
    wxRichTextProperties options;
    // One option clashes with the document and one is absent from it. The document's three are
    // merged in: 50 becomes 400, the row prefix stays, and the count ends at 3 + 1 = 4.
    options.SetProperty("Paragraph pause duration", 50L);
    options.SetProperty("Table row prefix", wxString("Row"));
    // Reads the checked-in file, not the one just written, so the reader is tested against fixed
    // bytes whatever the writer does.
    ASSERT_TRUE(ReadPortableSpeechDocument(DataPath("streams/portable-speech-document.qdoc"), read, options));
    EXPECT_EQ("The Garden\nRoses <and> lilies & more.", read.GetText());
    // The document carries its own styles.
    ASSERT_TRUE(read.GetStyleSheet());
    EXPECT_TRUE(read.GetStyleSheet()->FindParagraphStyle("Heading 1"));
    // Options read replace those of the same name; others stay.
    EXPECT_EQ(400, options.GetPropertyLong("Paragraph pause duration"));
    EXPECT_EQ("Bullet.", options.GetPropertyString("Unordered list item prefix"));
    EXPECT_TRUE(options.GetPropertyBool("Use image alt text"));
    EXPECT_EQ("Row", options.GetPropertyString("Table row prefix"));
    EXPECT_EQ(4u, options.GetCount());

    // Written again from what was read, the same bytes.
    const wxString again = File("again.qdoc");
    // Passes a fresh Options() because the merged set also holds the row prefix, which would
    // change the bytes.
    ASSERT_TRUE(WritePortableSpeechDocument(again, read, Options()));
    EXPECT_EQ(bytes, ReadBytes(again));
    // The sheet came from the read and the buffer does not delete it, so the test does, then
    // clears the pointer so that none is left dangling.
    delete read.GetStyleSheet();
    read.SetStyleSheet(nullptr);
}

TEST_F(PortableSpeechDocumentTest, WithoutOptionsOneEndRecordAndTheOptionsStayAsTheyWere)
{
    FillBuffer();
    const wxString path = File("plain.qdoc");
    ASSERT_TRUE(WritePortableSpeechDocument(path, m_buffer, wxRichTextProperties()));
    // The end record's name and value are both "*END*"; the buffer's own records have their own.
    const std::vector<unsigned char> withOptions = [&] {
        const wxString other = File("options.qdoc");
        WritePortableSpeechDocument(other, m_buffer, Options());
        return ReadBytes(other);
    }();
    // With options the stream has one more end record, and that record holds the mark twice, so a
    // plain file with n marks goes with n + 2 in the other. Marks from the buffer's own content
    // are equal in both and cancel out.
    EXPECT_EQ(Occurrences(withOptions, "*END*") - 2, Occurrences(ReadBytes(path), "*END*"));

    wxRichTextBuffer read;
    wxRichTextProperties options = Options();
    ASSERT_TRUE(ReadPortableSpeechDocument(path, read, options));
    // Reading a document without options must neither clear nor add to what the caller passed in,
    // so the three set above remain.
    EXPECT_EQ(3u, options.GetCount());
    EXPECT_EQ(400, options.GetPropertyLong("Paragraph pause duration"));
    delete read.GetStyleSheet();
    read.SetStyleSheet(nullptr);
}

TEST_F(PortableSpeechDocumentTest, EveryCutOfTheStreamFailsItsRead)
{
    const std::vector<unsigned char> bytes = ReadBytes(DataPath("streams/portable-speech-document.qdoc"));
    ASSERT_FALSE(bytes.empty());
    const wxString path = File("cut.qdoc");
    // Runs from an empty file up to one byte short of the whole. The full length is left out
    // because that read succeeds.
    for (size_t length = 0; length < bytes.size(); ++length) {
        ASSERT_TRUE(WriteBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.begin() + length)));
        wxRichTextBuffer read;
        wxRichTextProperties options;
        EXPECT_FALSE(ReadPortableSpeechDocument(path, read, options)) << "cut at " << length;
        // A failed read may or may not have set a sheet by the time it stops. Deleting a null
        // pointer does nothing, so both outcomes are handled alike.
        delete read.GetStyleSheet();
        read.SetStyleSheet(nullptr);
    }
    wxRichTextBuffer read;
    wxRichTextProperties options;
    EXPECT_FALSE(ReadPortableSpeechDocument(File("missing.qdoc"), read, options));
}

TEST_F(PortableSpeechDocumentTest, AContentBlockOfNoBytesIsRefused)
{
    const wxString path = File("empty-block.qdoc");
    {
        // The records are written by hand to get a length of 0 with no content after it. The count
        // and end records still follow, so the stream does not simply break off at the block. The
        // inner scope closes the file before it is read.
        wxFileOutputStream file(path);
        wxDataOutputStream data(file, wxConvUTF8);
        wxVariantStream records(&file, &data);
        records.WriteLong(1, "file-format");
        records.WriteLong(1, "buffer-version");
        records.WriteString(wxString(), "binary-content");
        data.Write32(0);
        records.WriteLong(0, "speech-enhancement-count");
        records.WriteEnd();
    }
    wxRichTextBuffer read;
    wxRichTextProperties options;
    EXPECT_FALSE(ReadPortableSpeechDocument(path, read, options));
}

TEST_F(PortableSpeechDocumentTest, ConvertedBesideTheDocumentInTheEnginesInputFormat)
{
    FillBuffer();
    struct Case
    {
        const char* format;
        const char* language;
        const char* extension;
        // What the converted file starts with, and a piece it holds.
        const char* start;
        const char* holds;
    };
    // The first two rows differ only in language and show that an empty one comes out as "en". The
    // others follow the same sentence: escaped in SSML and HTML, unchanged in plain text.
    const Case cases[] = {
        {"SSML", "", "xml", "<?xml", "xml:lang=\"en\""},
        {"SSML", "de", "xml", "<?xml", "xml:lang=\"de\""},
        {"SSML", "", "xml", "<?xml", "Roses &lt;and&gt; lilies &amp; more."},
        {"Text", "", "txt", "The Garden", "Roses <and> lilies & more."},
        {"HTML", "", "xhtml", "<", "Roses &lt;and&gt; lilies &amp; more."},
    };
    wxTextToSpeech facade;
    facade.AddHandler(new wxTTSEspeakHandler);
    facade.SetEngine("eSpeak");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.language);
        const wxString document = File("garden.qdoc");
        ASSERT_TRUE(WritePortableSpeechDocument(document, m_buffer, Options()));
        qbSpeechArchive archive;
        archive.GetMetadata().SetLanguage(c.language);
        facade.SetProperty("Input format", c.format);
        wxString converted;
        EXPECT_TRUE(ConvertPortableSpeechDocument(facade, &archive, document, converted));
        EXPECT_EQ(File(wxString("garden.") + c.extension), converted);
        const std::string text = Text(converted);
        // A find result of 0 means the file begins with this text, not merely that it contains it.
        EXPECT_EQ(0u, text.find(c.start)) << text;
        EXPECT_NE(std::string::npos, text.find(c.holds)) << text;
        // The three SSML rows all produce garden.xml, so each result is removed; otherwise a later
        // row could pass on the file left by an earlier one.
        wxRemoveFile(converted);
    }
}

TEST_F(PortableSpeechDocumentTest, ADocumentThatCannotBeReadLeavesThePathAsGiven)
{
    const wxString damaged = File("damaged.qdoc");
    ASSERT_TRUE(WriteBytes(damaged, {1, 2, 3}));
    wxTextToSpeech facade;
    facade.AddHandler(new wxTTSEspeakHandler);
    facade.SetEngine("eSpeak");
    facade.SetProperty("Input format", "SSML");
    // Tries an empty and a filled path, since either must come back untouched. The call returns
    // true even though the document cannot be read, so the result alone does not tell a caller
    // that a file was made.
    for (const wxString& given : {wxString(), damaged}) {
        wxString converted = given;
        EXPECT_TRUE(ConvertPortableSpeechDocument(facade, nullptr, damaged, converted));
        EXPECT_EQ(given, converted);
    }
    EXPECT_FALSE(wxFileName::FileExists(File("damaged.xml")));
}
