/*
 * Checks the stored form of rich-text documents: the exact bytes they write, what they accept when
 * reading, and what survives a trip through a project file. Helpers assemble expected or damaged
 * input from single records, and the tests compare it with what a document writes or feed it to
 * one. The present form starts with a format name, followed by records, the content and a typed
 * style sheet; the older one is XML text with a compact sheet. Further tests cover cloning, output
 * file names and the HTML header. Documents attached to a local project are detached before it
 * ends.
 */
#include "DocumentTestSupport.h"

#include "foundation/wxVariantStream.h"
#include "framework/tsDocumentLoadGuard.h"
#include "richtextutils/StyleSheetRecords.h"

#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/txtstrm.h>

using namespace quobe::test;

namespace {

// Gives the bytes of a style sheet as they stand inside a document. Typed records belong to the
// present form, untyped ones to the older compact form.
Bytes StyleSheetBlock(const wxRichTextStyleSheet& sheet, bool typed)
{
    wxMemoryOutputStream out;
    {
        // The data stream lives in its own block so that it is finished with the memory stream
        // before the length is taken.
        wxDataOutputStream data(out, wxConvUTF8);
        SaveStyleSheetRecords(sheet, out, data, typed);
    }
    Bytes bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The start of an uncompressed document. The file format stays at 2, while the buffer version
// follows the content, for example 1 for a document set to XML of version 1.
Bytes Head(int version)
{
    return Text("ADVANCED") + LongRecord("properties-file-format", 2) +
           LongRecord("properties-buffer-version", version);
}

void SetBinaryContent(qbRichTextScrap& document, const Bytes& raw)
{
    // The content reads a four-byte count before its data, so "xyz" is passed as 03 00 00 00
    // followed by the three letters.
    const Bytes counted = U32(static_cast<wxUint32>(raw.size())) + raw;
    wxMemoryInputStream in(counted.data(), counted.size());
    wxDataInputStream data(in);
    ASSERT_TRUE(document.GetContent().Read(in, data));
}

wxRichTextStyleSheet SheetWithOneStyle()
{
    wxRichTextStyleSheet sheet;
    auto* style = new wxRichTextParagraphStyleDefinition("Body Text");
    wxRichTextAttr attr;
    // The size is checked after reading, so a style that came back with only its name would be
    // noticed.
    attr.SetFontSize(13);
    style->SetStyle(attr);
    sheet.AddParagraphStyle(style);
    return sheet;
}

// The text of the document's content as the editor would show it.
wxString ContentText(qbRichTextScrap& document)
{
    wxRichTextBuffer buffer;
    document.LoadIntoBuffer(buffer, nullptr);
    return buffer.GetText();
}

// Collects log messages as long as it exists. It makes itself the active target and puts the
// previous one back at the end, since the target is shared by the whole program.
class MessageCapture : public wxLog
{
public:
    MessageCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~MessageCapture() override { wxLog::SetActiveTarget(m_previous); }
    wxString m_text;

protected:
    // Texts are joined without separators or levels, so tests search for a part of the result
    // instead of comparing all of it.
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { m_text += text; }

private:
    wxLog* m_previous;
};

} // namespace

TEST(RichTextScrapTest, NewDocumentIsAnEmptyTextDocument)
{
    qbRichTextScrap document;
    EXPECT_EQ("text-document", document.GetTypeName());
    EXPECT_EQ("text", document.GetIconName());
    EXPECT_EQ(2, document.GetContentVersion());
    // A count of -1 stands for "not counted yet", which keeps it apart from a document that really
    // has 0 words.
    EXPECT_EQ(-1, document.GetCachedWordCount());
    EXPECT_EQ(-1, document.GetCachedCharacterCount());
    EXPECT_FALSE(document.IsBookSection());
    EXPECT_FALSE(document.IsFixedLayout());
    EXPECT_EQ(nullptr, document.GetSectionProperties());
    EXPECT_EQ(1, document.GetTextUnitCount());
    ASSERT_NE(nullptr, document.GetStyleSheet());
    // Creating the object by its class name works only while the class is registered with the
    // wxWidgets runtime type information.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("qbRichTextScrap"));
    EXPECT_NE(nullptr, wxDynamicCast(made.get(), qbRichTextScrap));
}

// Covers the three states of the content: none, binary and XML. Any change in the order or names
// of the records fails here.
TEST(RichTextScrapTest, StoredFormIsByteExact)
{
    const wxRichTextStyleSheet empty;
    const Bytes sheet = StyleSheetBlock(empty, true);
    {
        // Neither binary content nor XML: no content record at all.
        qbRichTextScrap document;
        EXPECT_EQ(Head(2) + StringRecord("properties-stylesheet", "") + sheet + kEnd, WrittenBytes(document));
    }
    {
        qbRichTextScrap document;
        // The binary record has an empty string as its value; the count and the raw bytes come
        // directly after it.
        SetBinaryContent(document, "xyz");
        EXPECT_EQ(Head(2) + StringRecord("properties-content-binary", "") + U32(3) + "xyz" +
                      StringRecord("properties-stylesheet", "") + sheet + kEnd,
                  WrittenBytes(document));
    }
    {
        qbRichTextScrap document;
        document.SetText("<?xml?><richtext/>");
        document.SetContentVersion(1);
        EXPECT_EQ(Head(1) + StringRecord("properties-content-xml", "<?xml?><richtext/>") +
                      StringRecord("properties-stylesheet", "") + sheet + kEnd,
                  WrittenBytes(document));
    }
    // The first bytes, spelled out once.
    qbRichTextScrap document;
    const Bytes written = WrittenBytes(document);
    // The length is given because the text contains zero bytes, at which a plain string would end.
    // Each string is a four-byte count and its letters: 4 + 8 for "ADVANCED", 4 + 4 for "long", 4
    // + 22 and 4 + 25 for the names; each value takes 8 bytes, 99 in all.
    const Bytes expected("\x08\0\0\0ADVANCED\x04\0\0\0long\x16\0\0\0properties-file-format"
                         "\x02\0\0\0\0\0\0\0\x04\0\0\0long\x19\0\0\0properties-buffer-version"
                         "\x02\0\0\0\0\0\0\0",
                         12 + 8 + 26 + 8 + 8 + 29 + 8);
    EXPECT_EQ(expected, written.substr(0, expected.size()));
}

TEST(RichTextScrapTest, CompressionFollowsTheProjectUnlessTheContainerIsCompressed)
{
    qbProject project;
    qbRichTextScrap document;
    document.SetProject(&project);
    SetBinaryContent(document, "abc");

    project.GetProjectData().m_compressProject = false;
    const Bytes plain = WrittenBytes(document);
    // The format name takes 12 bytes, a count of 4 and 8 letters; the compressed name takes 23, 4
    // and 19. The name itself is never compressed, so a reader can tell which form follows, and
    // only the rest is inflated for the comparison.
    ASSERT_EQ(Text("ADVANCED"), plain.substr(0, 12));

    project.GetProjectData().m_compressProject = true;
    const Bytes compressed = WrittenBytes(document);
    ASSERT_EQ(Text("ADVANCED_COMPRESSED"), compressed.substr(0, 23));
    EXPECT_EQ(plain.substr(12), Inflate(compressed.substr(23)));

    {
        // The project still asks for compression here, but inside a compressed container the
        // document writes its plain form, so the data is not compressed twice.
        tsDocumentWriteScopeHolder snapshot(tsWRITE_MODE_COMPRESSED_CONTAINER);
        EXPECT_EQ(plain, WrittenBytes(document));
    }

    qbRichTextScrap read;
    // Read before the project is set, which shows that the format name alone tells the reader to
    // inflate the data.
    ASSERT_TRUE(ReadBytes(read, compressed));
    read.SetProject(&project);
    EXPECT_EQ(compressed, WrittenBytes(read));
    read.SetProject(nullptr);
    document.SetProject(nullptr);
}

// Runs once plain and once compressed. The text has two paragraphs and a non-ASCII letter, so
// paragraph breaks and encoding are tested as well.
TEST(RichTextScrapTest, ContentAndStyleSheetSurviveARoundTrip)
{
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress);
        qbProject project;
        project.GetProjectData().m_compressProject = compress;
        qbRichTextScrap document;
        document.SetProject(&project);
        document.GetStyleSheet()->Copy(SheetWithOneStyle());
        wxRichTextBuffer buffer;
        buffer.AddParagraphs("First paragraph\nSecond \xc3\xa9 paragraph");
        ASSERT_TRUE(document.StoreFromBuffer(buffer));
        document.SetLoaded(true);

        qbRichTextScrap read;
        read.SetProject(&project);
        ASSERT_TRUE(ReadBytes(read, WrittenBytes(document)));
        read.SetLoaded(true);
        EXPECT_EQ(2, read.GetContentVersion());
        EXPECT_EQ(document.GetContent().GetLength(), read.GetContent().GetLength());
        EXPECT_EQ(ContentText(document), ContentText(read));
        ASSERT_NE(nullptr, read.GetStyleSheet()->FindParagraphStyle("Body Text"));
        EXPECT_EQ(13, read.GetStyleSheet()->FindParagraphStyle("Body Text")->GetStyle().GetFontSize());
        read.SetProject(nullptr);
        document.SetProject(nullptr);
    }
}

TEST(RichTextScrapTest, ReadingKeepsWhatItCanAndRefusesOnlyUnknownFormatNames)
{
    const Bytes sheet = StyleSheetBlock(SheetWithOneStyle(), true);
    // Has no buffer version and contains a record no reader knows. The version must then read as
    // 1, and the unknown record must be skipped without losing those after it.
    const Bytes block = LongRecord("properties-file-format", 2) + LongRecord("some-future-record", 5) +
                        StringRecord("properties-content-xml", "<x/>") +
                        StringRecord("properties-stylesheet", "") + sheet + kEnd;
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool result;
        int version;
        wxString text;
        bool hasStyle;
    };
    // Damaged input still reads as success and keeps whatever came before the damage. Cutting 40
    // bytes from the end leaves "Body Text" readable, while keeping only 30 bytes stops inside the
    // first record's name, after 18 of its 22 letters. In the zlib case the two header bytes are
    // valid and the data after them is not.
    const Case cases[] = {
        {"no buffer version reads as version 1", Text("ADVANCED") + block, true, 1, "<x/>", true},
        {"a compressed block", Text("ADVANCED_COMPRESSED") + Deflate(block), true, 1, "<x/>", true},
        {"any name with COMPRESSED is compressed", Text("OLD_COMPRESSED") + Deflate(block), true, 1, "<x/>",
         true},
        {"truncated in the style sheet", Text("ADVANCED") + block.substr(0, block.size() - 40), true, 1,
         "<x/>", true},
        {"truncated inside a record", Text("ADVANCED") + block.substr(0, 30), true, 1, "", false},
        {"damaged zlib data", Text("ADVANCED_COMPRESSED") + Bytes("\x78\x01garbage", 9), true, 1, "", false},
        {"binary count past the data",
         Text("ADVANCED") + StringRecord("properties-content-binary", "") + U32(0x7fffffff) + "abc", true, 1,
         "", false},
        {"an empty stream is an empty older document", Bytes(), true, 1, "", false},
    };
    // Keeps messages about the damaged input out of the test output.
    wxLogNull quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbRichTextScrap document;
        EXPECT_EQ(c.result, ReadBytes(document, c.bytes));
        EXPECT_EQ(c.version, document.GetContentVersion());
        EXPECT_EQ(c.text, document.GetText());
        EXPECT_TRUE(document.GetContent().IsEmpty());
        EXPECT_EQ(c.hasStyle, document.GetStyleSheet()->FindParagraphStyle("Body Text") != nullptr);
    }
}

// Here reading does fail, unlike with damaged data. The name is refused before the content is
// touched, so the earlier text remains.
TEST(RichTextScrapTest, AnUnknownFormatNameFailsWithAMessageAndKeepsTheContent)
{
    qbRichTextScrap document;
    document.SetText("<kept/>");
    MessageCapture log;
    EXPECT_FALSE(ReadBytes(document, Text("ADVANCED_OLD") + kEnd));
    EXPECT_NE(wxNOT_FOUND, log.m_text.Find("Sorry, unrecognised document format ADVANCED_OLD."));
    EXPECT_EQ("<kept/>", document.GetText());
    EXPECT_EQ(1, document.GetContentVersion());
}

TEST(RichTextScrapTest, OlderFormIsXmlTextFollowedByACompactStyleSheet)
{
    // The words "ADVANCED COMPRESSED" inside the text must not be taken for a format name, since
    // only the beginning of the string decides which form it is.
    const wxString xml = "<?xml version=\"1.0\"?><richtext>ADVANCED COMPRESSED</richtext>";
    const Bytes bytes = Text(std::string(xml.utf8_str())) + StyleSheetBlock(SheetWithOneStyle(), false);
    qbRichTextScrap document;
    // Binary content from before must be gone after reading, or the document would hold two
    // contents at once.
    SetBinaryContent(document, "old");
    ASSERT_TRUE(ReadBytes(document, bytes));
    EXPECT_EQ(xml, document.GetText());
    EXPECT_TRUE(document.GetContent().IsEmpty());
    EXPECT_EQ(1, document.GetContentVersion());
    EXPECT_NE(nullptr, document.GetStyleSheet()->FindParagraphStyle("Body Text"));
}

TEST(RichTextScrapTest, CloneCopiesContentAndTakesTheProjectsNextId)
{
    qbProject project;
    qbRichTextScrap document("Notes");
    document.SetProject(&project);
    document.SetLoaded(true);
    document.SetId(7);
    SetBinaryContent(document, "abc");
    document.SetCachedCounts(12, 60);
    document.SetContentVersion(1);
    document.GetStyleSheet()->Copy(SheetWithOneStyle());

    std::unique_ptr<tsDocument> copy(document.Clone(&project));
    auto* scrap = wxDynamicCast(copy.get(), qbRichTextScrap);
    ASSERT_NE(nullptr, scrap);
    EXPECT_EQ("Notes", scrap->GetTitle());
    EXPECT_EQ(&project, scrap->GetProject());
    // The copy lives in the same project, so sharing the number 7 would make the two documents
    // indistinguishable by id.
    EXPECT_NE(7, scrap->GetId());
    EXPECT_TRUE(scrap->IsModified());
    EXPECT_EQ(12, scrap->GetCachedWordCount());
    EXPECT_EQ(60, scrap->GetCachedCharacterCount());
    EXPECT_EQ(1, scrap->GetContentVersion());
    // Different addresses with the same styles: the copy has a sheet of its own, so changing one
    // does not change the other.
    EXPECT_NE(document.GetStyleSheet(), scrap->GetStyleSheet());
    EXPECT_NE(nullptr, scrap->GetStyleSheet()->FindParagraphStyle("Body Text"));
    scrap->SetProject(nullptr);
    document.SetProject(nullptr);
    // Both say the same, apart from who they are.
    EXPECT_EQ(WrittenBytes(document), WrittenBytes(*scrap));
}

TEST(RichTextScrapTest, FileNamesForOutput)
{
    qbRichTextScrap document;
    document.SetOutputFileName(wxString::FromUTF8("Chapter one: caf\xc3\xa9.xhtml"));
    // The space and the colon each become an underscore, which gives two in a row after "one"; the
    // accented letter stays.
    EXPECT_EQ(wxString::FromUTF8("Chapter_one__caf\xc3\xa9.xhtml"), document.GetSafeFileName());

    struct Case
    {
        const char* name;
        bool alternate;
        const char* expected;
    };
    // The suffix replaces the extension. In "dir.v2/page" the dot belongs to the directory, so
    // nothing is cut off and the suffix goes after "page".
    const Case cases[] = {
        {"chapter1.xhtml", false, "chapter1_overlay.smil"},
        {"chapter1.xhtml", true, "chapter1_b_overlay.smil"},
        {"no-extension", false, "no-extension_overlay.smil"},
        {"dir.v2/page", false, "dir.v2/page_overlay.smil"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, qbRichTextScrap::GetMediaOverlayFileName(c.name, c.alternate)) << c.name;
}

TEST(RichTextScrapTest, SimpleHtmlHeaderEscapesTheTitle)
{
    qbRichTextScrap document("Fish & <Chips>");
    wxStringOutputStream out;
    {
        // The text stream ends with this block, so everything has reached the string before it is
        // compared.
        wxTextOutputStream text(out);
        EXPECT_TRUE(document.WriteHtmlHeader(text));
    }
    EXPECT_EQ("<html><head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
              "<title>Fish &amp; &lt;Chips&gt;</title></head>\n<body>\n"
              "<font face=\"Arial, Lucida Sans, Helvetica\">\n",
              out.GetString());
}

TEST_F(DocumentProjectTest, RichTextDocumentsAreStoredInTheProjectFile)
{
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress);
        const wxString path = m_dir.File(compress ? "Compressed.quobe" : "Plain.quobe");
        std::unique_ptr<qbProject> project = Create(path);
        project->GetProjectData().m_compressProject = compress;
        auto* note = wxDynamicCast(Add(*project, project->GetScrapsFolder(), "text-document", "Note"),
                                   qbRichTextScrap);
        ASSERT_NE(nullptr, note);
        wxRichTextBuffer buffer;
        buffer.AddParagraphs("Remember the milk");
        note->StoreFromBuffer(buffer);
        note->GetStyleSheet()->Copy(SheetWithOneStyle());
        // Document and project are both marked as changed before saving, because the calls above
        // altered the content and sheet directly.
        note->SetModified(true);
        project->SetModified(true);
        ASSERT_TRUE(project->Save(0));
        // Closed before opening it again, so what is checked below comes from the file and not
        // from objects still in memory.
        Close(project);

        std::unique_ptr<qbProject> reopened = Open(path);
        auto* read = wxDynamicCast(Find(reopened->GetProjectRoot(), "Note"), qbRichTextScrap);
        ASSERT_NE(nullptr, read);
        // Finding the document in the tree is not enough; its content is loaded by this call
        // before the text and styles are read.
        ASSERT_TRUE(read->LoadContent());
        EXPECT_EQ("Remember the milk", ContentText(*read));
        EXPECT_NE(nullptr, read->GetStyleSheet()->FindParagraphStyle("Body Text"));
        Close(reopened);
    }
}
