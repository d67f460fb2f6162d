// Pictures, text boxes and rules of Word documents: hand-written packages for what producers do not
// write on request (older VML drawings, hostile pictures, metafiles) and documents made by Pandoc and
// LibreOffice from sources written here, as rows of (feature, what the buffer must hold).

#include "formats/wxRichTextDOCXHandler.h"

#include "BookXHTMLFixture.h"
#include "HTMLReaderFixture.h"
#include "ProducerRun.h"
#include "foundation/PathUtils.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <wx/base64.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/zipstrm.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace quobe::test;
using testing::HasSubstr;

namespace {

// Gives a PNG filled with (red, 40, 40) except for one pure blue pixel at 0,0. The fill's blue is
// 40 whatever red is, so a blue value of 255 can come from the marker alone. wxImage needs its PNG
// handler registered before this is called.
std::string PngOf(int width, int height, unsigned char red = 200)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), red, 40, 40);
    // A marker in the top left corner shows where a crop cut.
    image.SetRGB(0, 0, 0, 0, 255);
    // The picture is written to memory and copied out, so the bytes can go into a zip entry
    // without a file on disk.
    wxMemoryOutputStream memory;
    image.SaveFile(memory, wxBITMAP_TYPE_PNG);
    std::string bytes(memory.GetSize(), '\0');
    memory.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// Four bytes with the highest first, the order PNG uses for its numbers: 100000 is 0x186A0 and
// becomes 00 01 86 A0. The metafiles below need the opposite order and have their own helpers.
std::string BigEndian(unsigned long value)
{
    std::string bytes;
    for (int i = 3; i >= 0; --i)
        bytes += char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Only the header of a picture that claims to be 100,000 pixels square: decoding it would need 40 GB.
std::string PixelBomb()
{
    // The 13 is the length of the header's data: four bytes of width, four of height and the five
    // that follow. Those five hold NUL bytes, so the string needs its length spelt out; without it
    // the text would end at the first NUL. No pixel data follows, just zeros, so a reader has to
    // refuse the picture by the size it states.
    return std::string("\x89PNG\r\n\x1A\n", 8) + BigEndian(13) + "IHDR" + BigEndian(100000) + BigEndian(100000) +
           std::string("\x08\x06\0\0\0", 5) + BigEndian(0) + std::string(64, '\0');
}

// A Windows metafile of one rectangle, with the placeable header older writers give it.
std::string Metafile()
{
    // Metafile numbers are stored low byte first. A dword is its low word followed by its high
    // word.
    const auto word = [](int value) { return std::string{char(value & 0xFF), char((value >> 8) & 0xFF)}; };
    const auto dword = [&word](long value) { return word(int(value & 0xFFFF)) + word(int((value >> 16) & 0xFFFF)); };
    // A record starts with its own length in 16-bit words, then its function number, then the
    // parameters. The 3 counts the length (two words) and the function (one word), so a record
    // with two parameters says 5 and takes 10 bytes.
    const auto record = [&](int function, std::vector<int> parameters) {
        std::string bytes = dword(long(3 + parameters.size())) + word(function);
        for (int parameter : parameters)
            bytes += word(parameter);
        return bytes;
    };
    // The four records take 10, 10, 14 and 6 bytes, 40 in all. The same 2000 by 1000 stands here
    // and in the placeable header, which gives the two-to-one shape that the converter test
    // measures.
    const std::string records = record(0x020B, {0, 0}) + record(0x020C, {1000, 2000}) +
                                record(0x041B, {900, 1900, 100, 100}) + record(0x0000, {});
    // This header takes 18 bytes, which is the 9 words it states. The file length is in words as
    // well and leaves out the placeable header: (18 + 40) / 2 = 29. The 7 is the longest record in
    // words, the one with four parameters, and has to grow if a longer record is added.
    const std::string header = word(1) + word(9) + word(0x0300) + dword(long(18 + records.size()) / 2) + word(0) +
                               dword(7) + word(0);
    // Twenty bytes before the checksum, 22 with it.
    // DamagedMetafileIsAPlaceholderWithTheConvertersReason cuts at byte 22 to keep exactly this
    // part, so a change of length here has to be made there too.
    std::string placeable = dword(0x9AC6CDD7L) + word(0) + word(0) + word(0) + word(2000) + word(1000) + word(1440) +
                            dword(0);
    // The checksum is the exclusive or of the ten words before it. The casts to unsigned char
    // matter: where char is signed, a byte such as 0x9A would otherwise turn negative and set all
    // the higher bits.
    int checksum = 0;
    for (size_t i = 0; i < placeable.size(); i += 2)
        checksum ^= (unsigned char)placeable[i] | ((unsigned char)placeable[i + 1] << 8);
    return placeable + word(checksum) + header + records;
}

// An enhanced metafile of one rectangle: its header, the rectangle and the end record.
std::string EnhancedMetafile()
{
    // Low byte first, as in the older metafile, but each value here takes 32 bits. The lambda
    // longs below strings such values together, so a record can be written as a list of numbers.
    const auto dword = [](long value) {
        std::string bytes;
        for (int i = 0; i < 4; ++i)
            bytes += char((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    const auto longs = [&dword](std::vector<long> values) {
        std::string bytes;
        for (long value : values)
            bytes += dword(value);
        return bytes;
    };
    // The second number of a record is its length in bytes: six values make 24 here, five make 20
    // in the end record. The end record repeats its length as its last value.
    const std::string rectangle = longs({43, 24, 10, 10, 190, 90});
    const std::string end = longs({14, 20, 0, 16, 20});
    // The header is 22 values of four bytes, hence 88. With 24 for the rectangle and 20 for the
    // end record the whole file is 132 bytes, and the header has to state that total and the
    // record count of 3 correctly.
    const long total = 88 + long(rectangle.size() + end.size());
    // Bounds, frame (hundredths of a millimetre), signature, version, size, records, handles and
    // reserved word, description and palette, the reference device in pixels and millimetres.
    const std::string header = longs({1, 88, 0, 0, 200, 100, 0, 0, 5292, 2646, 0x464D4520, 0x10000, total, 3, 1,
                                      0, 0, 0, 1024, 768, 270, 203});
    return header + rectangle + end;
}

// Declared once on the root element of every document that WordPackage builds, so the fragments in
// the rows can use the prefixes freely. A row that needs a further prefix has to have it added
// here, or its document is no longer valid XML with namespaces.
const char* const kNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
    "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
    "xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\"";

// The parts of a small Word document that differ from test to test. Bytes() adds the fixed parts
// and zips them all. The strings go into the XML as they stand, without escaping, so a row must
// write its own entities and can also write broken or unusual markup on purpose.
struct WordPackage
{
    // What goes between the body tags: whole paragraphs, not bare runs.
    std::string body;
    std::vector<std::vector<std::string>> relationships;
    // Full entry name in the zip to its bytes. The names start with "word/", whereas the targets
    // above are relative to that folder.
    std::map<std::string, std::string> media;

    // Writes the relationships, collects every part by name in a map, then zips the map. The
    // object is not changed, so one package can be written more than once.
    std::string Bytes() const
    {
        std::string rels = "<?xml version=\"1.0\"?><Relationships "
                           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
        // A missing third item makes the relationship a picture. The fourth is pasted in as an
        // attribute, with the space before it added here.
        for (const auto& relationship : relationships)
            rels += "<Relationship Id=\"" + relationship[0] +
                    "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" +
                    (relationship.size() > 2 ? relationship[2] : "image") + "\" Target=\"" + relationship[1] + "\"" +
                    (relationship.size() > 3 ? " " + relationship[3] : "") + "/>";
        rels += "</Relationships>";
        // The media go in first and the fixed parts after them, so a media entry with the name of
        // a fixed part would be replaced. The map sorts by name, which puts [Content_Types].xml
        // ahead of _rels/.rels and the word/ entries in the zip.
        std::map<std::string, std::string> entries = media;
        entries["[Content_Types].xml"] =
            "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
        // The package's own relationships lead to word/document.xml. That document's relationships
        // stand in the _rels folder beside it, and it is from there that their targets are
        // resolved.
        entries["_rels/.rels"] =
            "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "officeDocument\" Target=\"word/document.xml\"/></Relationships>";
        entries["word/_rels/document.xml.rels"] = rels;
        entries["word/document.xml"] =
            std::string("<?xml version=\"1.0\"?><w:document ") + kNamespaces + "><w:body>" + body + "</w:body></w:document>";
        wxMemoryOutputStream memory;
        {
            // The inner block ends the zip stream before the memory is read. Its destructor writes
            // the directory at the end of the archive, without which the bytes would not be a
            // complete zip file.
            wxZipOutputStream zip(memory);
            for (const auto& [name, bytes] : entries) {
                zip.PutNextEntry(wxString::FromUTF8(name.c_str()));
                zip.Write(bytes.data(), bytes.size());
            }
        }
        std::string bytes(memory.GetSize(), '\0');
        memory.CopyTo(&bytes[0], bytes.size());
        return bytes;
    }
};

// An inline or anchored DrawingML picture of relationship rId9.
std::string Picture(const std::string& frame = "wp:inline", const std::string& frameAttributes = "",
                    const std::string& placement = "", const std::string& fill = "", const std::string& shape = "",
                    const std::string& docPr = "<wp:docPr id=\"1\" name=\"Picture 1\" descr=\"A red square\" title=\"Red\"/>",
                    const std::string& blip = "r:embed=\"rId9\"")
{
    // The arguments are pasted in as they stand: frameAttributes has to begin with a space,
    // placement comes before the extent, fill (a crop, for example) between the blip and its
    // stretch, and shape (fill and outline) after the geometry. The default size is 1828800 by
    // 914400 EMU. With 3600 EMU to a tenth of a millimetre that is 508 by 254, the numbers the
    // checks expect.
    return "<w:r><w:drawing><" + frame + frameAttributes + ">" + placement +
           "<wp:extent cx=\"1828800\" cy=\"914400\"/>" + docPr +
           "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
           "<pic:nvPicPr><pic:cNvPr id=\"0\" name=\"image1.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
           "<pic:blipFill><a:blip " + blip + "/>" + fill + "<a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
           "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1828800\" cy=\"914400\"/></a:xfrm>"
           "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>" + shape + "</pic:spPr></pic:pic></a:graphicData>"
           "</a:graphic></" + frame + "></w:drawing></w:r>";
}

std::string Words(const std::string& text)
{
    // The xml:space attribute keeps spaces at the ends of the text. Without it the "Before " and "
    // after" around a picture could lose theirs, and the checks compare those spaces exactly. The
    // text is not escaped, so it must not hold an ampersand or a less-than sign.
    return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

// Imports a document in its constructor and keeps all that the checks look at: the buffer, the
// style sheet and the handler with its log. The pointers that All() returns belong to the buffer
// and are valid as long as this object lives.
struct ReadWord
{
    ReaderTemplates templates;
    // Declared before the buffer that refers to it, so it is destroyed after it.
    wxRichTextStyleSheet sheet;
    wxRichTextBuffer buffer;
    wxRichTextDOCXHandler handler;
    // The result of the import. Tests assert it before they look at the buffer, and print the
    // handler's error when it is false.
    bool ok = false;

    // Everything is set up before the load: sheet, templates, source path, and last the row's own
    // adjustments, so that these win over the settings made here. The bytes are needed during the
    // constructor alone, which is why callers can pass a temporary.
    explicit ReadWord(const std::string& bytes, const std::function<void(wxRichTextDOCXHandler&)>& adjust = nullptr,
                      const wxString& name = "pictures.docx")
    {
        // Box styles made during the import are looked up in this sheet by Shown(), so it has to
        // be attached before the load.
        buffer.SetStyleSheet(&sheet);
        handler.SetSpecialObjectTemplates(templates.Registry());
        // The document is read from memory, so the folder need not exist. The name at the end is
        // what the import messages are expected to quote, as in "image1.png in pictures.docx".
        handler.SetSourcePath("/nowhere/" + name);
        if (adjust)
            adjust(handler);
        // This stream reads from the caller's bytes without copying them.
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        ok = handler.LoadFile(&buffer, stream);
    }
    // Detaches the sheet while both it and the buffer still exist.
    ~ReadWord() { buffer.SetStyleSheet(nullptr); }

    // Every object of a kind, inside boxes too, in document order.
    template <class T> std::vector<T*> All()
    {
        // Walks the tree with a list of pending objects instead of recursion, so groups or boxes
        // nested very deep do not use up the call stack. The cast also accepts classes derived
        // from T. The buffer itself is left out of the result, though its children are still
        // visited.
        std::vector<T*> found;
        std::vector<wxRichTextObject*> pending{&buffer};
        while (!pending.empty()) {
            wxRichTextObject* object = pending.back();
            pending.pop_back();
            if (auto* match = wxDynamicCast(object, T); match && object != &buffer)
                found.push_back(match);
            // Children are pushed last to first because the list is taken from its end. The first
            // child is thus visited next, with all it holds, before its siblings, and that gives
            // document order.
            if (auto* composite = wxDynamicCast(object, wxRichTextCompositeObject))
                for (size_t i = composite->GetChildCount(); i > 0; --i)
                    pending.push_back(composite->GetChild(i - 1));
        }
        return found;
    }
    // The size in pixels of the stored picture after decoding it, not the size it is shown at,
    // which stands in the box attributes. It is 0 by 0 when there is no such picture or its data
    // cannot be decoded, so a comparison with a real size also proves that the data is sound.
    wxSize PictureSize(size_t index = 0)
    {
        const auto pictures = All<wxRichTextImage>();
        wxImage image;
        if (index >= pictures.size() || !pictures[index]->GetImageBlock().Load(image))
            return wxSize();
        return image.GetSize();
    }
    // The decoded pixels. For a missing or undecodable picture the image is not valid, so check
    // PictureSize() before asking for a pixel.
    wxImage PictureImage(size_t index = 0)
    {
        const auto pictures = All<wxRichTextImage>();
        wxImage image;
        if (index < pictures.size())
            pictures[index]->GetImageBlock().Load(image);
        return image;
    }
    // The words of each paragraph, boxes' paragraphs on their own, "|" after each.
    wxString Text()
    {
        // Takes only text that is a direct child of the paragraph. A picture or box adds nothing,
        // so a picture between "Before " and " after" reads as "Before  after|" with two spaces. A
        // paragraph comes before the paragraphs of a box inside it, because All() lists a parent
        // before its children.
        wxString text;
        for (wxRichTextParagraph* paragraph : All<wxRichTextParagraph>()) {
            for (wxRichTextObject* child : paragraph->GetChildren())
                if (auto* run = wxDynamicCast(child, wxRichTextPlainText))
                    text += run->GetText();
            text += "|";
        }
        return text;
    }
    // A box's attributes with those of the automatic style that its direct formatting became.
    wxRichTextAttr Shown(wxRichTextObject* object)
    {
        // The box may carry its width, fill and border in a named style rather than on itself, so
        // reading its attributes directly could miss them. Without a style name the attributes are
        // returned as they are.
        const wxRichTextAttr& own = object->GetAttributes();
        // The toolkit's merge leaves out some box attributes (the corner radius).
        if (!own.GetTextBoxAttr().HasBoxStyleName())
            return own;
        // The style goes in first and the box's own attributes over it, so the box wins where both
        // set a value. If the sheet has no style of that name, just the box's own attributes
        // remain.
        wxRichTextAttr shown;
        if (own.GetTextBoxAttr().HasBoxStyleName())
            if (auto* style = sheet.FindBoxStyle(own.GetTextBoxAttr().GetBoxStyleName()))
                shown = style->GetStyleMergedWithBase(&sheet);
        shown.Apply(own);
        return shown;
    }
    // Counts places where the words stand, without overlaps: each search goes on after the end of
    // the last match. The words must not be empty, as the search would then not move on. Most
    // callers expect exactly 1, which catches both lost text and text read twice.
    int Count(const wxString& words)
    {
        // Runs of one paragraph are joined without a break, so words split over several runs are
        // still found. Words that go across a paragraph end are not, because of the "|" between
        // them.
        const wxString text = Text();
        int count = 0;
        for (size_t at = text.find(words); at != wxString::npos; at = text.find(words, at + words.length()))
            ++count;
        return count;
    }
};

// One row of the table below. To add a case, add a row: TEST_P builds the package, applies adjust
// if there is one, imports, and runs check.
struct HandWritten
{
    // Also becomes the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    const char* what;
    // A function rather than a finished package, because the table is built while the program
    // starts. Pictures are thus encoded when the test runs, when image handlers can be in place.
    std::function<WordPackage()> package;
    std::function<void(ReadWord&)> check;
    // Changes the handler's settings before the import. Left empty, the settings made by ReadWord
    // stand.
    std::function<void(wxRichTextDOCXHandler&)> adjust = nullptr;
};

// GoogleTest finds this by the type of its argument and prints the row's name instead of a dump of
// the object's bytes.
void PrintTo(const HandWritten& row, std::ostream* out)
{
    *out << row.what;
}

WordPackage WithPicture(const std::string& body, const std::string& picture = PngOf(40, 20),
                        const std::string& file = "media/image1.png")
{
    // One paragraph with words on both sides, so a check can tell that the text around the picture
    // survives and that the picture stands in its place. The file name is used twice: as given for
    // the relationship's target, and with "word/" before it for the zip entry. rId10 is there for
    // rows that need a link.
    return WordPackage{"<w:p>" + Words("Before ") + body + Words(" after") + "</w:p>",
                       {{"rId9", file}, {"rId10", "https://example.org/", "hyperlink", "TargetMode=\"External\""}},
                       {{"word/" + file, picture}}};
}

// Members of drawing groups: a picture of relationship rId9 and a text box, in the group's units.
std::string GroupPicture(const std::string& cx, const std::string& cy)
{
    // The size is in the group's own units. Inside GroupProperties a width of 1828800 is therefore
    // shown as 3657600 EMU.
    return "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"5\" name=\"Grouped\" descr=\"In a group\"/></pic:nvPicPr>"
           "<pic:blipFill><a:blip r:embed=\"rId9\"/></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
           "<a:ext cx=\"" + cx + "\" cy=\"" + cy + "\"/></a:xfrm></pic:spPr></pic:pic>";
}

std::string GroupBox(const std::string& words)
{
    // 720000 by 360000 in the group's units, 20 by 10 mm at scale one. CheckGroupMembers expects a
    // width of 400 tenths in one group and 800 in two nested ones.
    return "<wps:wsp><wps:cNvPr id=\"6\" name=\"Label\" title=\"Group label\"/><wps:spPr><a:xfrm><a:ext "
           "cx=\"720000\" cy=\"360000\"/></a:xfrm></wps:spPr><wps:txbx><w:txbxContent><w:p>" + Words(words) +
           "</w:p></w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp>";
}

// A group whose extent is twice its children's: what it holds shows at twice its own size.
std::string GroupProperties(const char* name)
{
    // The scale is the extent over the child extent, 3657600 / 1828800 = 2 across and 1828800 /
    // 914400 = 2 down. Nested groups multiply: two levels give 4, three give 8. The name is the
    // properties element to write.
    return std::string("<") + name + "><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"3657600\" cy=\"1828800\"/>"
           "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"1828800\" cy=\"914400\"/></a:xfrm></" + name + ">";
}

std::string DrawingGroup(const std::string& members)
{
    // An anchored drawing whose frame has the same size as the group's extent, so the factor of
    // two comes from the group's properties alone. Members are placed side by side after those
    // properties; an inner wpg:grpSp brings its own.
    return "<w:drawing><wp:anchor distT=\"0\"><wp:positionH relativeFrom=\"column\"><wp:align>right</wp:align>"
           "</wp:positionH><wp:extent cx=\"3657600\" cy=\"1828800\"/><wp:docPr id=\"4\" name=\"Group 4\"/>"
           "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\">"
           "<wpg:wgp><wpg:cNvGrpSpPr/>" + GroupProperties("wpg:grpSpPr") + members +
           "</wpg:wgp></a:graphicData></a:graphic></wp:anchor></w:drawing>";
}

// Shared by the row with the bare group and the row that wraps the same group together with an
// older VML form. Both must give the same result, so a change to the group's contents has to be
// made in both rows.
void CheckGroupMembers(ReadWord& read)
{
    const auto pictures = read.All<wxRichTextImage>();
    // An ASSERT in a function leaves just that function. Here it keeps the lines below from
    // reaching for a picture that is not there.
    ASSERT_EQ(pictures.size(), 1u);
    // 1828800 EMU in the group's units, shown at twice that: 101.6 mm.
    EXPECT_EQ(pictures[0]->GetAttributes().GetTextBoxAttr().GetWidth().GetValue(), 1016);
    EXPECT_EQ(pictures[0]->GetProperties().GetPropertyString("Alt"), "In a group");
    const auto boxes = read.All<wxRichTextBox>();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->GetProperties().GetPropertyString("Title"), "Group label");
    // 720000 EMU doubled is 1440000, and 1440000 / 3600 = 400 tenths of a millimetre.
    EXPECT_EQ(read.Shown(boxes[0]).GetTextBoxAttr().GetWidth().GetValue(), 400);
    // The inner group is twice as large again.
    EXPECT_EQ(read.Shown(boxes[1]).GetTextBoxAttr().GetWidth().GetValue(), 800);
    // Checks order and number together: a group member read twice, or the VML form read as well,
    // would add a label here.
    EXPECT_EQ(read.Text(), "Before  after|First label|Inner label|");
    // The group was taken in whole, so the log must hold no message that speaks of a drawing.
    EXPECT_THAT(Utf8(read.handler.GetImportLog()), testing::Not(HasSubstr("drawing")));
}

class DOCXPicturesHandWrittenTest : public testing::TestWithParam<HandWritten>
{
};

TEST_P(DOCXPicturesHandWrittenTest, BecomesWhatTheDocumentShows)
{
    // Package and import are made afresh for each row, so no row depends on another. A failed
    // import stops the row here, before its check can reach into an empty buffer.
    ReadWord read(GetParam().package().Bytes(), GetParam().adjust);
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    GetParam().check(read);
}

// Sizes in the checks are in tenths of a millimetre. DrawingML gives EMU, 3600 to a tenth; VML
// gives points, about 3.53 tenths each, so 72pt is 254.
INSTANTIATE_TEST_SUITE_P(
    Rows, DOCXPicturesHandWrittenTest,
    testing::Values(
        HandWritten{"InlinePictureWithItsSizeNameAndDescription", [] { return WithPicture(Picture()); },
                    [](ReadWord& read) {
                        const auto pictures = read.All<wxRichTextImage>();
                        ASSERT_EQ(pictures.size(), 1u);
                        EXPECT_EQ(read.PictureSize(), wxSize(40, 20));
                        const wxTextBoxAttr& box = pictures[0]->GetAttributes().GetTextBoxAttr();
                        EXPECT_EQ(box.GetWidth().GetValue(), 508);
                        EXPECT_EQ(box.GetHeight().GetValue(), 254);
                        EXPECT_EQ(box.GetWidth().GetUnits(), wxTEXT_ATTR_UNITS_TENTHS_MM);
                        EXPECT_EQ(box.GetFloatMode(), wxTEXT_BOX_ATTR_FLOAT_NONE);
                        // image1 is expected with a prefix, as is image7 in the row with the
                        // embedded object, while logo.png in the VML row keeps its plain name.
                        EXPECT_EQ(pictures[0]->GetProperties().GetPropertyString("Name"), "imported-image1");
                        EXPECT_EQ(pictures[0]->GetProperties().GetPropertyString("Alt"), "A red square");
                        EXPECT_EQ(pictures[0]->GetProperties().GetPropertyString("Title"), "Red");
                        // The picture stands between the words around it.
                        wxRichTextParagraph* paragraph = read.All<wxRichTextParagraph>()[0];
                        // Three children: the words before, the picture, the words after. This
                        // proves the position, which Text() cannot show because it passes over
                        // pictures.
                        ASSERT_EQ(paragraph->GetChildCount(), 3u);
                        EXPECT_EQ(paragraph->GetChild(1), pictures[0]);
                        EXPECT_EQ(read.Text(), "Before  after|");
                    }},
        HandWritten{"SpecifiedSizeLeftOutWhenAsked", [] { return WithPicture(Picture()); },
                    [](ReadWord& read) {
                        ASSERT_EQ(read.All<wxRichTextImage>().size(), 1u);
                        // The picture itself is still imported; what is missing is the width from
                        // the document. IsValid() tells an unset width from one of zero.
                        EXPECT_FALSE(read.All<wxRichTextImage>()[0]->GetAttributes().GetTextBoxAttr().GetWidth().IsValid());
                    },
                    [](wxRichTextDOCXHandler& handler) { handler.SetUseSpecifiedImageSize(false); }},
        HandWritten{"FloatingPictureWrappedOnBothSidesFloatsLeft",
                    [] {
                        // The wrap distances are 36000 and 72000 EMU, which are 1 mm above and 2
                        // mm to the left. The check finds them as padding of 10 and 20 tenths.
                        return WithPicture(Picture("wp:anchor", " distT=\"36000\" distL=\"72000\"",
                                                   "<wp:positionH relativeFrom=\"column\"><wp:posOffset>0</wp:posOffset>"
                                                   "</wp:positionH><wp:wrapSquare wrapText=\"bothSides\"/>"));
                    },
                    [](ReadWord& read) {
                        ASSERT_EQ(read.All<wxRichTextImage>().size(), 1u);
                        const wxTextBoxAttr& box = read.All<wxRichTextImage>()[0]->GetAttributes().GetTextBoxAttr();
                        EXPECT_EQ(box.GetFloatMode(), wxTEXT_BOX_ATTR_FLOAT_LEFT);
                        EXPECT_EQ(box.GetPadding().GetTop().GetValue(), 10);
                        EXPECT_EQ(box.GetPadding().GetLeft().GetValue(), 20);
                    }},
        HandWritten{"PictureAlignedRightFloatsRight",
                    [] {
                        // The alignment puts the picture on the right, and wrapText="left" says
                        // that the words run on its left. Both agree on a float to the right.
                        return WithPicture(Picture("wp:anchor", "",
                                                   "<wp:positionH relativeFrom=\"margin\"><wp:align>right</wp:align>"
                                                   "</wp:positionH><wp:wrapSquare wrapText=\"left\"/>"));
                    },
                    [](ReadWord& read) {
                        ASSERT_EQ(read.All<wxRichTextImage>().size(), 1u);
                        EXPECT_EQ(read.All<wxRichTextImage>()[0]->GetAttributes().GetTextBoxAttr().GetFloatMode(),
                                  wxTEXT_BOX_ATTR_FLOAT_RIGHT);
                    }},
        HandWritten{"CentredPictureEndsItsParagraph",
                    [] {
                        return WithPicture(Picture("wp:anchor", "",
                                                   "<wp:positionH relativeFrom=\"margin\"><wp:align>center</wp:align>"
                                                   "</wp:positionH><wp:wrapTopAndBottom/>"));
                    },
                    [](ReadWord& read) {
                        // The picture closes the first paragraph, which is centred for its sake,
                        // and the words after it go into a second one. That second paragraph must
                        // not inherit the centring.
                        const auto paragraphs = read.All<wxRichTextParagraph>();
                        ASSERT_EQ(paragraphs.size(), 2u);
                        EXPECT_EQ(paragraphs[0]->GetAttributes().GetAlignment(), wxTEXT_ALIGNMENT_CENTRE);
                        EXPECT_FALSE(paragraphs[1]->GetAttributes().HasAlignment());
                        EXPECT_EQ(read.Text(), "Before | after|");
                    }},
        HandWritten{"CropCutsEachSide",
                    [] {
                        // Crop values are thousandths of a percent of the picture's side. 25000
                        // takes a quarter of 40 pixels and leaves 30; 50000 takes half of 20 and
                        // leaves 10. The negative top counts as no crop: taken at its word it
                        // would add a row and give 11.
                        return WithPicture(
                            Picture("wp:inline", "", "", "<a:srcRect l=\"25000\" t=\"-5000\" r=\"0\" b=\"50000\"/>"));
                    },
                    [](ReadWord& read) {
                        EXPECT_EQ(read.PictureSize(), wxSize(30, 10));
                        // The corner marker was on the left, which was cut away.
                        EXPECT_NE(read.PictureImage().GetBlue(0, 0), 255);
                    }},
        HandWritten{"OutlineAndFillBecomeBorderAndBackground",
                    [] {
                        // The first solidFill fills the shape, the one inside a:ln colours the
                        // outline. The two colours differ so that the check notices if they are
                        // mixed up.
                        return WithPicture(Picture("wp:inline", "", "", "",
                                                   "<a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill>"
                                                   "<a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill>"
                                                   "<a:prstDash val=\"dash\"/></a:ln>"));
                    },
                    [](ReadWord& read) {
                        ASSERT_EQ(read.All<wxRichTextImage>().size(), 1u);
                        const wxRichTextAttr& attributes = read.All<wxRichTextImage>()[0]->GetAttributes();
                        EXPECT_EQ(attributes.GetBackgroundColour(), wxColour(0, 255, 0));
                        const wxTextAttrBorder& left = attributes.GetTextBoxAttr().GetBorder().GetLeft();
                        EXPECT_EQ(left.GetStyle(), wxTEXT_BOX_ATTR_BORDER_DASHED);
                        EXPECT_EQ(left.GetColour(), wxColour(0, 0, 255));
                        // 12700 EMU are one point, about 3.5 tenths of a millimetre; the border is
                        // expected with a width of 3.
                        EXPECT_EQ(left.GetWidth().GetValue(), 3);
                        EXPECT_EQ(attributes.GetTextBoxAttr().GetBorder().GetBottom().GetStyle(),
                                  wxTEXT_BOX_ATTR_BORDER_DASHED);
                    }},
        HandWritten{"PictureWithALinkCarriesItAndTheWordsAfterDoNot",
                    [] {
                        // Replaces the default properties with ones that hold a link to rId10, the
                        // external target that WithPicture always adds.
                        return WithPicture(Picture("wp:inline", "", "", "", "",
                                                   "<wp:docPr id=\"1\" name=\"P\"><a:hlinkClick r:id=\"rId10\"/></wp:docPr>"));
                    },
                    [](ReadWord& read) {
                        ASSERT_EQ(read.All<wxRichTextImage>().size(), 1u);
                        EXPECT_EQ(read.All<wxRichTextImage>()[0]->GetAttributes().GetURL(), "https://example.org/");
                        wxRichTextParagraph* paragraph = read.All<wxRichTextParagraph>()[0];
                        // The last child holds the words after the picture. A link left open once
                        // the picture is done would show up here.
                        EXPECT_FALSE(paragraph->GetChild(paragraph->GetChildCount() - 1)->GetAttributes().HasURL());
                    }},
        HandWritten{"SamePictureTwiceGivesTwoPictures",
                    [] { return WithPicture(Picture() + Picture()); },
                    [](ReadWord& read) { EXPECT_EQ(read.All<wxRichTextImage>().size(), 2u); }},
        HandWritten{"WideningLimitReducesThePicture", [] { return WithPicture(Picture()); },
                    [](ReadWord& read) { EXPECT_EQ(read.PictureSize(), wxSize(20, 10)); },
                    [](wxRichTextDOCXHandler& handler) { handler.SetMaxImageSize(20, -1); }},
        HandWritten{"TextBoxHoldsItsParagraphsOnce",
                    [] {
                        // LibreOffice and Word write the box twice: as a shape, and in VML for older readers.
                        const std::string content =
                            "<w:txbxContent><w:p>" + Words("Boxed words") + "</w:p><w:p>" + Words("second") +
                            "</w:p></w:txbxContent>";
                        // The Choice and the Fallback hold the same paragraphs but not quite the
                        // same size: 1800000 EMU are 500 tenths of a millimetre, 141pt about 497.
                        // The width check thus tells which of the two forms was read.
                        return WordPackage{
                            "<w:p>" + Words("Outside ") +
                            "<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor distT=\"0\">"
                            "<wp:positionH relativeFrom=\"column\"><wp:align>right</wp:align></wp:positionH>"
                            "<wp:extent cx=\"1800000\" cy=\"720000\"/><wp:docPr id=\"2\" name=\"Box\" title=\"Aside\"/>"
                            "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/"
                            "wordprocessingShape\"><wps:wsp><wps:spPr><a:xfrm><a:ext cx=\"1800000\" cy=\"720000\"/>"
                            "</a:xfrm><a:prstGeom prst=\"roundRect\"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr "
                            "val=\"FFFF00\"/></a:solidFill><a:ln><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>"
                            "</a:ln></wps:spPr><wps:txbx>" + content + "</wps:txbx><wps:bodyPr lIns=\"36000\" "
                            "tIns=\"36000\" rIns=\"36000\" bIns=\"36000\"/></wps:wsp></a:graphicData></a:graphic>"
                            "</wp:anchor></w:drawing></mc:Choice><mc:Fallback><w:pict><v:rect style=\"width:141pt;"
                            "height:56pt\"><v:textbox>" + content + "</v:textbox></v:rect></w:pict></mc:Fallback>"
                            "</mc:AlternateContent></w:r>" + Words(" text.") + "</w:p>",
                            {}, {}};
                    },
                    [](ReadWord& read) {
                        const auto boxes = read.All<wxRichTextBox>();
                        ASSERT_EQ(boxes.size(), 1u);
                        const wxRichTextAttr attributes = read.Shown(boxes[0]);
                        EXPECT_EQ(attributes.GetTextBoxAttr().GetWidth().GetValue(), 500);
                        EXPECT_EQ(attributes.GetTextBoxAttr().GetHeight().GetValue(), 200);
                        EXPECT_EQ(attributes.GetTextBoxAttr().GetFloatMode(), wxTEXT_BOX_ATTR_FLOAT_RIGHT);
                        // The shape gives no guide for its corners, and the radius expected then
                        // is 20. The next row sets a guide and expects the radius to be worked out
                        // from it.
                        EXPECT_EQ(attributes.GetTextBoxAttr().GetCornerRadius().GetValue(), 20);
                        EXPECT_EQ(attributes.GetTextBoxAttr().GetPadding().GetLeft().GetValue(), 10);
                        EXPECT_EQ(attributes.GetBackgroundColour(), wxColour(255, 255, 0));
                        // The outline names a colour but neither width nor dash, and is still
                        // expected as a solid line.
                        EXPECT_EQ(attributes.GetTextBoxAttr().GetBorder().GetTop().GetStyle(),
                                  wxTEXT_BOX_ATTR_BORDER_SOLID);
                        EXPECT_EQ(boxes[0]->GetProperties().GetPropertyString("Title"), "Aside");
                        EXPECT_EQ(boxes[0]->GetChildCount(), 2u);
                        // The fallback repeats both paragraphs, so reading it too would give 2.
                        EXPECT_EQ(read.Count("Boxed words"), 1);
                        EXPECT_EQ(read.Count("second"), 1);
                        EXPECT_THAT(Utf8(read.Text()), HasSubstr("Outside "));
                        EXPECT_THAT(Utf8(read.Text()), HasSubstr(" text."));
                    }},
        HandWritten{"RoundedTextBoxTakesItsRadiusFromItsGuide",
                    [] {
                        // The guide is in hundred-thousandths of the shorter side. The box is 100
                        // by 50 mm, so the radius is 500 tenths times 0.16667, which is 83.
                        return WordPackage{
                            "<w:p><w:r><w:drawing><wp:inline><wp:docPr id=\"3\" name=\"Round\"/><a:graphic>"
                            "<a:graphicData><wps:wsp><wps:spPr><a:xfrm><a:ext cx=\"3600000\" cy=\"1800000\"/>"
                            "</a:xfrm><a:prstGeom prst=\"roundRect\"><a:avLst><a:gd name=\"adj\" fmla=\"val 16667\"/>"
                            "</a:avLst></a:prstGeom><a:ln w=\"0\"/></wps:spPr><wps:txbx><w:txbxContent><w:p>" +
                                Words("Round words") +
                                "</w:p></w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic>"
                                "</wp:inline></w:drawing></w:r></w:p>",
                            {}, {}};
                    },
                    [](ReadWord& read) {
                        const auto boxes = read.All<wxRichTextBox>();
                        ASSERT_EQ(boxes.size(), 1u);
                        const wxTextBoxAttr box = read.Shown(boxes[0]).GetTextBoxAttr();
                        EXPECT_EQ(box.GetCornerRadius().GetValue(), 83);
                        // No insets in the body properties: no padding; a line of no width draws nothing.
                        EXPECT_FALSE(box.GetPadding().GetLeft().IsValid());
                        EXPECT_FALSE(box.GetBorder().GetLeft().HasStyle());
                        EXPECT_EQ(box.GetFloatMode(), wxTEXT_BOX_ATTR_FLOAT_NONE);
                    }},
        HandWritten{"VMLPictureOfAnOlderWriter",
                    [] {
                        // Here the size comes from the shape's style and the description from the
                        // title on v:imagedata. The file name differs from the default to show how
                        // the picture's name is made.
                        return WithPicture("<w:r><w:pict><v:shape id=\"_x0000_i1025\" type=\"#_x0000_t75\" "
                                           "style=\"width:72pt;height:36pt\"><v:imagedata r:id=\"rId9\" "
                                           "o:title=\"Old picture\"/></v:shape></w:pict></w:r>",
                                           PngOf(30, 15), "media/logo.png");
                    },
                    [](ReadWord& read) {
                        const auto pictures = read.All<wxRichTextImage>();
                        ASSERT_EQ(pictures.size(), 1u);
                        EXPECT_EQ(read.PictureSize(), wxSize(30, 15));
                        EXPECT_EQ(pictures[0]->GetProperties().GetPropertyString("Name"), "logo");
                        EXPECT_EQ(pictures[0]->GetProperties().GetPropertyString("Alt"), "Old picture");
                        // 72pt is one inch, 25.4 mm; 36pt is half of it.
                        EXPECT_EQ(pictures[0]->GetAttributes().GetTextBoxAttr().GetWidth().GetValue(), 254);
                        EXPECT_EQ(pictures[0]->GetAttributes().GetTextBoxAttr().GetHeight().GetValue(), 127);
                    }},
        HandWritten{"EmbeddedObjectShowsItsPreviewPicture",
                    [] {
                        // The object itself points to no data here. What can be shown is the
                        // picture in the shape beside it, and that is what the row asks for.
                        return WithPicture("<w:r><w:object w:dxaOrig=\"1440\" w:dyaOrig=\"720\"><v:shape "
                                           "style=\"width:72pt;height:36pt\" o:ole=\"\"><v:imagedata r:id=\"rId9\"/>"
                                           "</v:shape><o:OLEObject Type=\"Embed\" ProgID=\"Equation.3\"/></w:object></w:r>",
                                           PngOf(12, 6), "media/image7.png");
                    },
                    [](ReadWord& read) {
                        ASSERT_EQ(read.All<wxRichTextImage>().size(), 1u);
                        EXPECT_EQ(read.PictureSize(), wxSize(12, 6));
                        EXPECT_EQ(read.All<wxRichTextImage>()[0]->GetProperties().GetPropertyString("Name"),
                                  "imported-image7");
                    }},
        HandWritten{"PictureInsideATextBox",
                    [] {
                        // WithPicture is called for its relationships and media, and its body is
                        // then replaced. The drawing is kept as bare as can be: no extent, no name
                        // and no shape properties, so the box must come through without them.
                        WordPackage package = WithPicture("");
                        package.body = "<w:p><w:r><w:drawing><wp:inline><a:graphic><a:graphicData><wps:wsp><wps:txbx>"
                                       "<w:txbxContent><w:p>" + Words("Caption ") + Picture() +
                                       "</w:p></w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic>"
                                       "</wp:inline></w:drawing></w:r></w:p>";
                        return package;
                    },
                    [](ReadWord& read) {
                        const auto boxes = read.All<wxRichTextBox>();
                        ASSERT_EQ(boxes.size(), 1u);
                        const auto pictures = read.All<wxRichTextImage>();
                        ASSERT_EQ(pictures.size(), 1u);
                        // The picture's parent is its paragraph, and the parent of that is the
                        // box. A picture put beside the box instead of inside it would fail here.
                        EXPECT_EQ(pictures[0]->GetParent()->GetParent(), boxes[0]);
                    }},
        HandWritten{"VMLTextBoxWithWrapDistancesAndStroke",
                    [] {
                        // The inset lists left, top, right and bottom, so the padding at the top
                        // is 2 mm, or 20. The wrap distance of 9pt is 31.75 tenths and rounds to
                        // 32. It is expected as a margin of the box, while the wrap distances of
                        // an anchored picture above are expected as padding.
                        return WordPackage{
                            "<w:p><w:r><w:pict><v:shape style=\"width:100pt;height:50pt;mso-wrap-distance-left:9pt;"
                            "mso-wrap-distance-right:9pt\" strokecolor=\"red\" strokeweight=\"1pt\"><v:textbox "
                            "inset=\"1mm,2mm,1mm,2mm\"><w:txbxContent><w:p>" + Words("Old box text") +
                            "</w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>",
                            {}, {}};
                    },
                    [](ReadWord& read) {
                        const auto boxes = read.All<wxRichTextBox>();
                        ASSERT_EQ(boxes.size(), 1u);
                        const wxTextBoxAttr box = read.Shown(boxes[0]).GetTextBoxAttr();
                        EXPECT_EQ(box.GetWidth().GetValue(), 353);
                        EXPECT_EQ(box.GetMargins().GetLeft().GetValue(), 32);
                        EXPECT_EQ(box.GetPadding().GetTop().GetValue(), 20);
                        EXPECT_EQ(box.GetBorder().GetLeft().GetColour(), wxColour(255, 0, 0));
                        EXPECT_EQ(box.GetBorder().GetLeft().GetStyle(), wxTEXT_BOX_ATTR_BORDER_SOLID);
                        EXPECT_EQ(read.Count("Old box text"), 1);
                    }},
        HandWritten{"DrawingGroupBringsItsPicturesAndTextBoxesInOrder",
                    [] {
                        // A picture, a box and an inner group with another box, in the order in
                        // which CheckGroupMembers expects them.
                        return WithPicture("<w:r>" + DrawingGroup(GroupPicture("1828800", "914400") + GroupBox("First label") +
                                                                  "<wpg:grpSp>" + GroupProperties("wpg:grpSpPr") +
                                                                  GroupBox("Inner label") + "</wpg:grpSp>") + "</w:r>");
                    },
                    CheckGroupMembers},
        HandWritten{"DrawingGroupReadOnceBeforeItsOlderForm",
                    [] {
                        // The fallback repeats just the first label. If it were read too, the
                        // expected text and the number of boxes would both be wrong.
                        return WithPicture(
                            "<w:r><mc:AlternateContent><mc:Choice Requires=\"wpg\">" +
                            DrawingGroup(GroupPicture("1828800", "914400") + GroupBox("First label") + "<wpg:grpSp>" +
                                         GroupProperties("wpg:grpSpPr") + GroupBox("Inner label") + "</wpg:grpSp>") +
                            "</mc:Choice><mc:Fallback><w:pict><v:group style=\"width:288pt;height:144pt\" "
                            "coordsize=\"2880,1440\"><v:rect style=\"width:1440;height:720\"><v:textbox><w:txbxContent>"
                            "<w:p>" + Words("First label") + "</w:p></w:txbxContent></v:textbox></v:rect></v:group>"
                            "</w:pict></mc:Fallback></mc:AlternateContent></w:r>");
                    },
                    CheckGroupMembers},
        HandWritten{"VMLGroupOfAnOlderWriter",
                    [] {
                        // 200 points over 2000 units: a unit is a tenth of a point, and the inner group
                        // halves it again.
                        return WithPicture(
                            "<w:r><w:pict><v:group style=\"position:absolute;width:200pt;height:100pt\" "
                            "coordsize=\"2000,1000\"><v:shape style=\"position:absolute;width:720;height:360\">"
                            "<v:imagedata r:id=\"rId9\" o:title=\"Old group picture\"/></v:shape><v:group "
                            "style=\"width:1000;height:500\" coordsize=\"2000,1000\"><v:rect style=\"width:1440;"
                            "height:720\"><v:textbox><w:txbxContent><w:p>" + Words("Inner old label") +
                            "</w:p></w:txbxContent></v:textbox></v:rect></v:group></v:group></w:pict></w:r>");
                    },
                    [](ReadWord& read) {
                        const auto pictures = read.All<wxRichTextImage>();
                        ASSERT_EQ(pictures.size(), 1u);
                        EXPECT_EQ(pictures[0]->GetProperties().GetPropertyString("Alt"), "Old group picture");
                        // 720 units at a tenth of a point are 72pt, or 254 tenths of a millimetre.
                        // The units are checked too, because a bare number in the style of a group
                        // member is a count of group units.
                        EXPECT_EQ(pictures[0]->GetAttributes().GetTextBoxAttr().GetWidth().GetValue(), 254);
                        EXPECT_EQ(pictures[0]->GetAttributes().GetTextBoxAttr().GetWidth().GetUnits(),
                                  wxTEXT_ATTR_UNITS_TENTHS_MM);
                        const auto boxes = read.All<wxRichTextBox>();
                        ASSERT_EQ(boxes.size(), 1u);
                        // The inner group is 1000 units wide, 100pt, over 2000 units of its own,
                        // so one of these is 0.05pt. 1440 of them are again 72pt.
                        EXPECT_EQ(read.Shown(boxes[0]).GetTextBoxAttr().GetWidth().GetValue(), 254);
                        EXPECT_EQ(read.Count("Inner old label"), 1);
                    }},
        HandWritten{"GroupsNestedDeepKeepTheirWords",
                    [] {
                        // Starts from the innermost box and wraps it 400 times, once as DrawingML
                        // and once as VML. A reader that gives up on deep nesting would lose the
                        // words, and one that multiplies the scale without a limit would run out
                        // of range.
                        std::string drawing = GroupBox("Deepest words");
                        std::string vml = "<v:rect><v:textbox><w:txbxContent><w:p>" + Words("Deepest old words") +
                                          "</w:p></w:txbxContent></v:textbox></v:rect>";
                        for (int level = 0; level < 400; ++level) {
                            // Each level doubles the scale, and DrawingGroup adds one more level,
                            // so the unlimited width would be 200 tenths times 2 to the power of
                            // 401.
                            drawing = "<wpg:grpSp>" + GroupProperties("wpg:grpSpPr") + drawing + "</wpg:grpSp>";
                            // One point over one unit at each level, so the VML side tests depth
                            // without the growth.
                            vml = "<v:group coordsize=\"1,1\" style=\"width:1pt;height:1pt\">" + vml + "</v:group>";
                        }
                        return WithPicture("<w:r>" + DrawingGroup(drawing) + "</w:r><w:r><w:pict>" + vml +
                                           "</w:pict></w:r>");
                    },
                    [](ReadWord& read) {
                        EXPECT_EQ(read.Count("Deepest words"), 1);
                        EXPECT_EQ(read.Count("Deepest old words"), 1);
                        // Twice as large at every level: held at the largest size a box may have.
                        const auto boxes = read.All<wxRichTextBox>();
                        // The DrawingML box comes first because its run stands first in the
                        // paragraph. The width must also stay above zero, which catches a number
                        // that overflowed.
                        ASSERT_EQ(boxes.size(), 2u);
                        EXPECT_LE(read.Shown(boxes[0]).GetTextBoxAttr().GetWidth().GetValue(), 1000000);
                        EXPECT_GT(read.Shown(boxes[0]).GetTextBoxAttr().GetWidth().GetValue(), 0);
                    }},
        HandWritten{"VMLHorizontalRule",
                    [] {
                        // A rule is written as a rectangle marked with o:hr. Its width of 0 does
                        // not mean that nothing is drawn: the check expects the full 100%.
                        return WordPackage{"<w:p><w:r><w:pict><v:rect style=\"width:0;height:1.5pt\" o:hralign=\"center\" "
                                           "o:hrstd=\"t\" o:hr=\"t\" fillcolor=\"#a0a0a0\" stroked=\"f\"/></w:pict></w:r></w:p>",
                                           {}, {}};
                    },
                    [](ReadWord& read) {
                        // The rule must become the special object made from the "hrule" template,
                        // not a picture or a box. The ASSERT looks at the number of children
                        // first, so that GetChild(0) is not asked of an empty paragraph.
                        wxRichTextParagraph* paragraph = read.All<wxRichTextParagraph>()[0];
                        wxRichTextSpecialObject special;
                        ASSERT_TRUE(paragraph->GetChildCount() > 0 && special.ReadFromObject(paragraph->GetChild(0)));
                        EXPECT_EQ(special.GetTemplateName(), "hrule");
                        EXPECT_EQ(special.GetProperty("Width"), "100%");
                        // The colour was written in lower case and is expected in upper case.
                        EXPECT_EQ(special.GetProperty("Colour"), "#A0A0A0");
                    }}),
    [](const testing::TestParamInfo<HandWritten>& param) { return std::string(param.param.what); });

// The book's writer makes well-formed pages of what the reader made: pictures with their description,
// floating ones floating, text boxes with their words.
TEST(DOCXPicturesTest, ReadPicturesAndBoxesBecomeBookPages)
{
    // Puts an inline picture, one floating right, an older VML one without a description and a
    // text box into one paragraph, so that a single import gives the writer all of them at once.
    // The three pictures share one entry in the package.
    WordPackage package = WithPicture(
        Picture() +
        Picture("wp:anchor", "", "<wp:positionH relativeFrom=\"margin\"><wp:align>right</wp:align></wp:positionH>") +
        "<w:r><w:pict><v:shape style=\"width:72pt;height:36pt\"><v:imagedata r:id=\"rId9\"/></v:shape></w:pict></w:r>"
        "<w:r><w:drawing><wp:inline><a:graphic><a:graphicData><wps:wsp><wps:txbx><w:txbxContent><w:p>" +
        Words("Boxed aside") + "</w:p></w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:inline>"
                               "</w:drawing></w:r>");
    ReadWord read(package.Bytes());
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    ASSERT_EQ(read.All<wxRichTextImage>().size(), 3u);
    // The same buffer is written for both kinds of book, so writing the first must not change what
    // the second is made from.
    for (BookMode mode : {BookMode::Epub2, BookMode::Epub3}) {
        SCOPED_TRACE(ModeName(mode));
        const wxString page = WriteFragment(mode, read.buffer);
        // An empty answer means that the page is well formed; otherwise the comparison prints what
        // is wrong with it.
        EXPECT_EQ(CheckWellFormed(page, mode), "");
        const std::string text = Utf8(page);
        size_t pictures = 0;
        // Counts the image tags one by one, since a search for the tag alone would be content with
        // a single picture.
        for (size_t at = text.find("<img "); at != std::string::npos; at = text.find("<img ", at + 1))
            ++pictures;
        EXPECT_EQ(pictures, 3u) << text;
        EXPECT_THAT(text, HasSubstr("A red square"));
        EXPECT_THAT(text, HasSubstr("float: right"));
        EXPECT_THAT(text, HasSubstr("Boxed aside"));
    }
}

// --- Pictures that must not be opened or decoded -----------------------------------------------------

TEST(DOCXPicturesTest, PixelBombIsRefusedWithOneMessageAndTheWordsStay)
{
    // The picture's data is replaced by the header that claims too many pixels. The import as a
    // whole must still succeed and the words around the picture stay.
    ReadWord read(WithPicture(Picture(), PixelBomb()).Bytes());
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    EXPECT_TRUE(read.All<wxRichTextImage>().empty());
    EXPECT_EQ(read.Text(), "Before  after|");
    const std::string log = Utf8(read.handler.GetImportLog());
    EXPECT_THAT(log, HasSubstr("Sorry, the picture image1.png in pictures.docx is too large"));
    EXPECT_THAT(log, HasSubstr("100000 by 100000"));
    // No line break in the log means a single message: further ones would stand on lines of their
    // own.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 0) << log;
}

TEST(DOCXPicturesTest, OnePictureShownOverAndOverStopsAtTheBudgetOfAllPictures)
{
    // Noise does not compress: six megabytes of picture, shown forty times.
    wxImage noise(2000, 1000);
    // A fixed seed gives the same noise in every run. The unsigned arithmetic wraps around by
    // definition, and the shift takes higher bits because the lowest bits of such a generator
    // repeat quickly, which would let the picture compress.
    unsigned int seed = 7;
    unsigned char* pixels = noise.GetData();
    for (size_t i = 0; i < size_t(2000) * 1000 * 3; ++i)
        pixels[i] = (unsigned char)((seed = seed * 1103515245u + 12345u) >> 16);
    wxMemoryOutputStream memory;
    ASSERT_TRUE(noise.SaveFile(memory, wxBITMAP_TYPE_PNG));
    std::string png(memory.GetSize(), '\0');
    memory.CopyTo(&png[0], png.size());
    std::string pictures;
    for (int i = 0; i < 40; ++i)
        pictures += Picture();
    // The forty pictures use one relationship, so the package holds the data just once and stays
    // small. The cost arises when each place gets its own copy.
    ReadWord read(WithPicture(pictures, png).Bytes());
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    const size_t kept = read.All<wxRichTextImage>().size();
    // The test does not fix the exact number. More than 10 shows that the limit is not too tight;
    // fewer than 40 shows that there is one.
    EXPECT_GT(kept, 10u);
    EXPECT_LT(kept, 40u);
    // Forty copies of at least 6,000,000 bytes would be over 240,000,000, more than the
    // 201,326,592 bytes of 192 MB. At most 33 of them fit.
    EXPECT_LE(kept * png.size(), size_t(192) * 1024 * 1024);
    const std::string log = Utf8(read.handler.GetImportLog());
    EXPECT_THAT(log, testing::StartsWith("Sorry, pictures.docx holds more pictures than one import can take"));
    // Several pictures are dropped, yet the reader must be told once and not once for each of
    // them.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 0) << log;
}

TEST(DOCXPicturesTest, DamagedAndUnknownPicturesAreLeftOutWithAMessage)
{
    // The first case is cut after 40 bytes: a PNG's signature and header take 33, so the size can
    // be read but the pixels are missing. The second has neither a known extension nor known
    // contents.
    for (const auto& [file, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"media/image1.png", PngOf(40, 20).substr(0, 40)}, {"media/image1.xyz", "not a picture at all"}}) {
        ReadWord read(WithPicture(Picture(), bytes, file).Bytes());
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        EXPECT_TRUE(read.All<wxRichTextImage>().empty()) << file;
        // The extension is left open so that one check fits both files.
        EXPECT_THAT(Utf8(read.handler.GetImportLog()), testing::StartsWith("Sorry, the picture image1."));
        EXPECT_THAT(Utf8(read.handler.GetImportLog()), HasSubstr("pictures.docx"));
    }
}

TEST(DOCXPicturesTest, LinkedAndOutsidePicturesAreReportedAndNeverOpened)
{
    TempDir folder;
    // A file beside the document, where the reader must not look for it either.
    {
        // The block closes the file, so its contents are on disk before the import runs. It is a
        // valid picture on purpose: if it were opened by its address it would appear in the buffer
        // and the check for no pictures would fail.
        wxFFile beside(folder.File("beside.png"), "wb");
        const std::string bytes = PngOf(10, 10);
        beside.Write(bytes.data(), bytes.size());
    }
    // Four ways to point outside the package: a web address, a path that climbs out of the
    // archive, the address of a file that exists, and an absolute path. The media are empty, so
    // none of them can be found inside the package either.
    WordPackage package{"<w:p>" + Words("Text ") + Picture("wp:inline", "", "", "", "", "", "r:link=\"rId11\"") +
                            Picture("wp:inline", "", "", "", "", "", "r:embed=\"rId12\"") +
                            Picture("wp:inline", "", "", "", "", "", "r:link=\"rId13\"") +
                            Picture("wp:inline", "", "", "", "", "", "r:embed=\"rId14\"") + "</w:p>",
                        {{"rId11", "http://example.org/picture.png", "image", "TargetMode=\"External\""},
                         {"rId12", "../../beside.png"},
                         {"rId13", "file://" + Utf8(folder.File("beside.png")), "image", "TargetMode=\"External\""},
                         {"rId14", "/etc/passwd"}},
                        {}};
    ReadWord read(package.Bytes(), nullptr, Utf8(folder.File("pictures.docx")));
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    // Not one of the four may become a picture, and the log has to name what was left out.
    EXPECT_TRUE(read.All<wxRichTextImage>().empty());
    const std::string log = Utf8(read.handler.GetImportLog());
    EXPECT_THAT(log, HasSubstr("http://example.org/picture.png"));
    EXPECT_THAT(log, HasSubstr("../../beside.png"));
    EXPECT_THAT(log, HasSubstr("beside.png was not imported"));
    EXPECT_EQ(read.Text(), "Text |");
}

// --- Metafiles ---------------------------------------------------------------------------------------

TEST(DOCXPicturesTest, MetafilesBecomePicturesThroughTheirConverters)
{
    // A missing converter does not end the test at once: the other kind is still tried, and the
    // names are collected for the note at the end.
    std::string missing;
    for (const auto& [kind, converter, bytes] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"wmf", "wmf2svg", Metafile()}, {"emf", "emf2svg-conv", EnhancedMetafile()}}) {
        // The kind also serves as the file's extension, so a failure can be traced to one of the
        // two formats.
        SCOPED_TRACE(kind);
        if (FindFileInPath(converter).empty()) {
            missing += converter + " ";
            continue;
        }
        ReadWord read(WithPicture(Picture(), bytes, "media/image1." + kind).Bytes());
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        ASSERT_EQ(read.All<wxRichTextImage>().size(), 1u) << read.handler.GetImportLog();
        // The buffer holds a PNG whatever went in, so later steps need not know about metafiles.
        EXPECT_EQ(read.All<wxRichTextImage>()[0]->GetImageBlock().GetImageType(), wxBITMAP_TYPE_PNG);
        const wxSize size = read.PictureSize();
        // The converters may choose their own resolution, so just a least width is asked for. Both
        // metafiles are twice as wide as high, and the ratio may be off by a tenth.
        EXPECT_GE(size.x, 200);
        EXPECT_NEAR(double(size.x) / size.y, 2.0, 0.1);
        EXPECT_EQ(read.handler.GetImportLog(), wxString());
    }
    // Reached after the checks of the installed converters. The test is then reported as skipped,
    // not passed, so a run without a tool can be told from a full one.
    if (!missing.empty())
        GTEST_SKIP() << missing << "not installed (scripts/setup-deps.sh installs libwmf-bin and emf2svg)";
}

TEST(DOCXPicturesTest, MetafileWithoutItsConverterIsAPlaceholderNamingToolAndPackage)
{
    // The same bytes are used under both names. The message must name the tool that belongs to the
    // extension, which is how the two turns of the loop differ.
    for (const char* kind : {"wmf", "emf"}) {
        ReadWord read(WithPicture(Picture(), Metafile(), std::string("media/image1.") + kind).Bytes(),
                      [](wxRichTextDOCXHandler& handler) {
                          // A name that is not on the path gives the same result whether or not
                          // the real converters are installed.
                          handler.SetMetafileConverters("no-such-converter-here", "no-such-converter-here");
                      });
        ASSERT_TRUE(read.ok) << read.handler.GetError();
        // The placeholder counts as a picture. This differs from damaged or refused pictures
        // above, which leave none in the buffer.
        EXPECT_EQ(read.All<wxRichTextImage>().size(), 1u) << kind;
        const std::string log = Utf8(read.handler.GetImportLog());
        EXPECT_THAT(log, testing::StartsWith("Sorry, the picture image1."));
        EXPECT_THAT(log, HasSubstr(std::string(kind) == "wmf" ? "wmf2svg (Debian package libwmf-bin)"
                                                                : "emf2svg-conv (Debian package emf2svg)"));
    }
}

TEST(DOCXPicturesTest, DamagedMetafileIsAPlaceholderWithTheConvertersReason)
{
    if (FindFileInPath("wmf2svg").empty())
        GTEST_SKIP() << "wmf2svg is not installed (Debian package libwmf-bin)";
    // Byte 22 is the end of the placeable header, checksum included. The file thus still looks
    // like a metafile at its start, but the inner header and the records are replaced by zeros,
    // and the converter has nothing it can draw.
    ReadWord read(WithPicture(Picture(), Metafile().substr(0, 22) + std::string(200, '\0'), "media/image1.wmf").Bytes());
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    EXPECT_EQ(read.All<wxRichTextImage>().size(), 1u);
    const std::string log = Utf8(read.handler.GetImportLog());
    // The message stops at the open bracket because the text after it comes from the converter and
    // may differ between versions.
    EXPECT_THAT(log, testing::StartsWith("Sorry, the picture image1.wmf in pictures.docx is a Windows metafile that "
                                         "could not be converted ("));
    EXPECT_THAT(log, HasSubstr("placeholder"));
}

TEST(DOCXPicturesTest, ConverterThatHangsIsStoppedAndThePictureKeptAsAPlaceholder)
{
    TempDir folder;
    const wxString script = folder.File("hangs.sh");
    // With exec the shell is replaced by sleep, so the process that the reader starts is the one
    // that hangs, and no child is left behind when it is stopped.
    WriteFileText(script, "#!/bin/sh\nexec sleep 60\n");
    // The script has just been written as plain text and cannot be started as a converter without
    // the right to execute.
    ASSERT_TRUE(wxFileName(script).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE));
    ReadWord read(WithPicture(Picture(), Metafile(), "media/image1.wmf").Bytes(), [&script](wxRichTextDOCXHandler& handler) {
        // The last argument is the time limit in seconds. It keeps the test short and shows up in
        // the message; without a limit the import would wait the full 60.
        handler.SetMetafileConverters(script, script, 1);
    });
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    EXPECT_EQ(read.All<wxRichTextImage>().size(), 1u);
    EXPECT_THAT(Utf8(read.handler.GetImportLog()), HasSubstr("did not finish within 1 seconds and was stopped"));
}

// --- Producers -----------------------------------------------------------------------------------------

struct Row
{
    // Printed with the producer's name when the check fails.
    const char* feature;
    std::function<void(ReadWord&)> check;
};

// Imports the file once and runs every row on the same result, since making the document is the
// slow part. Rows must therefore not change the buffer.
void CheckRows(const wxString& path, const char* producer, const std::vector<Row>& rows)
{
    wxFFile file(path, "rb");
    std::string bytes(size_t(file.Length()), '\0');
    file.Read(&bytes[0], bytes.size());
    ReadWord read(bytes, nullptr, "made.docx");
    // Leaves this function when the import failed, so that no row is run on an empty buffer.
    ASSERT_TRUE(read.ok) << read.handler.GetError();
    for (const Row& row : rows) {
        // An ASSERT inside a row's check ends that row alone; the ones after it still run. This
        // note tells which row a failure belongs to.
        SCOPED_TRACE(std::string(producer) + " / " + row.feature);
        row.check(read);
    }
}

TEST(DOCXPicturesFidelityTest, PandocInlinePicture)
{
    if (FindFileInPath("pandoc").empty())
        GTEST_SKIP() << "pandoc is not installed (scripts/setup-deps.sh installs it)";
    TempDir folder;
    // The sources are written into the folder that is handed to Produce, and both the Markdown
    // text and the command name them without a path.
    WriteFileText(folder.File("red.png"), PngOf(64, 32));
    WriteFileText(folder.File("pictures.md"), "Words before the picture.\n\n![A red square](red.png){width=2in}\n\n"
                                      "Words after the picture.\n");
    std::string said;
    ASSERT_TRUE(Produce(Utf8(FindFileInPath("pandoc")), {"pictures.md", "-o", "pictures.docx"},
                        folder.Path(), folder.File("pictures.docx"), said))
        << said;
    CheckRows(folder.File("pictures.docx"), "Pandoc",
              {{"inline picture with its pixels and description",
                [](ReadWord& read) {
                    ASSERT_EQ(read.All<wxRichTextImage>().size(), 1u) << read.handler.GetImportLog();
                    EXPECT_EQ(read.PictureSize(), wxSize(64, 32));
                    // The 2in comes from the Markdown source, not from the picture: two inches are
                    // 50.8 mm, while the picture itself is 64 by 32 pixels.
                    EXPECT_EQ(read.All<wxRichTextImage>()[0]->GetAttributes().GetTextBoxAttr().GetWidth().GetValue(), 508);
                    // Looks for the description inside the text instead of comparing the whole,
                    // which leaves room for what Pandoc may add.
                    EXPECT_THAT(Utf8(read.All<wxRichTextImage>()[0]->GetProperties().GetPropertyString("Alt")),
                                HasSubstr("A red square"));
                }},
               {"words around it once", [](ReadWord& read) {
                    EXPECT_EQ(read.Count("Words before the picture."), 1);
                    EXPECT_EQ(read.Count("Words after the picture."), 1);
                }}});
}

// A flat OpenDocument text with an inline picture, a floating one and a text box, for LibreOffice to
// write as a Word document.
std::string FlatText(const std::string& picture)
{
    // The picture has to come in as base64 text. It is embedded twice, so the source needs no file
    // beside it. The styles decide the floats: fr2 keeps a picture in the line, fr1 puts one on
    // the left, fr3 puts the box on the right. The checks in LibreOfficePicturesAndTextBox depend
    // on the order, sizes and words used here.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:xlink="http://www.w3.org/1999/xlink"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles>
 <style:style style:name="fr1" style:family="graphic"><style:graphic-properties style:wrap="parallel"
   style:horizontal-pos="left" style:horizontal-rel="paragraph"/></style:style>
 <style:style style:name="fr2" style:family="graphic"><style:graphic-properties style:wrap="none"
   style:vertical-pos="top" style:vertical-rel="baseline"/></style:style>
 <style:style style:name="fr3" style:family="graphic"><style:graphic-properties style:wrap="parallel"
   style:horizontal-pos="right" style:horizontal-rel="paragraph" fo:background-color="#ffff00"
   fo:border="0.5pt solid #000000"/></style:style>
</office:automatic-styles>
<office:body><office:text>
<text:p>Inline <draw:frame draw:style-name="fr2" draw:name="Inline one" text:anchor-type="as-char" svg:width="2in" svg:height="1in"><draw:image><office:binary-data>)" +
           picture + R"(</office:binary-data></draw:image><svg:desc>An inline square</svg:desc></draw:frame> picture here.</text:p>
<text:p><draw:frame draw:style-name="fr1" draw:name="Floating one" text:anchor-type="paragraph" svg:width="1in" svg:height="0.5in"><draw:image><office:binary-data>)" +
           picture + R"(</office:binary-data></draw:image></draw:frame>Floating picture words.</text:p>
<text:p><draw:frame draw:style-name="fr3" draw:name="Box" text:anchor-type="paragraph" svg:width="2in" svg:height="1in"><draw:text-box><text:p>Words inside the box.</text:p></draw:text-box></draw:frame>Words beside the box.</text:p>
<text:p>Before the group.<draw:g text:anchor-type="paragraph"><draw:custom-shape svg:x="0cm" svg:y="0cm" svg:width="4cm" svg:height="2cm"><text:p>Left label</text:p><draw:enhanced-geometry draw:type="rectangle"/></draw:custom-shape><draw:custom-shape svg:x="5cm" svg:y="0cm" svg:width="4cm" svg:height="2cm"><text:p>Right label</text:p><draw:enhanced-geometry draw:type="rectangle"/></draw:custom-shape></draw:g></text:p>
</office:text></office:body></office:document>
)";
}

TEST(DOCXPicturesFidelityTest, LibreOfficePicturesAndTextBox)
{
    if (FindFileInPath("soffice").empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    TempDir folder;
    const std::string png = PngOf(64, 32);
    WriteFileText(folder.File("made.fodt"), FlatText(Utf8(wxBase64Encode(png.data(), png.size()))));
    std::string said;
    // Gives LibreOffice a profile of its own in the temporary folder. With the usual profile, a
    // LibreOffice already running could take over the request, and the user's settings could
    // change the result.
    const std::string profile = "-env:UserInstallation=file://" + Utf8(folder.File("profile"));
    // The target names the extension and the export filter together. The result goes into a folder
    // of its own, under the name of the source with the new extension.
    ASSERT_TRUE(Produce(Utf8(FindFileInPath("soffice")),
                        {profile, "--headless", "--norestore", "--convert-to", "docx:MS Word 2007 XML", "--outdir", "out",
                         "made.fodt"},
                        folder.Path(), folder.File("out/made.docx"), said))
        << said;
    CheckRows(folder.File("out/made.docx"), "LibreOffice",
              {{"inline and floating pictures",
                [](ReadWord& read) {
                    const auto pictures = read.All<wxRichTextImage>();
                    // The inline picture comes first in the source and the floating one second.
                    // The index matters, as just the second may float.
                    ASSERT_EQ(pictures.size(), 2u) << read.handler.GetImportLog();
                    EXPECT_EQ(read.PictureSize(0), wxSize(64, 32));
                    EXPECT_EQ(pictures[0]->GetAttributes().GetTextBoxAttr().GetWidth().GetValue(), 508);
                    EXPECT_EQ(pictures[0]->GetAttributes().GetTextBoxAttr().GetFloatMode(), wxTEXT_BOX_ATTR_FLOAT_NONE);
                    EXPECT_EQ(pictures[1]->GetAttributes().GetTextBoxAttr().GetFloatMode(), wxTEXT_BOX_ATTR_FLOAT_LEFT);
                    EXPECT_EQ(pictures[1]->GetAttributes().GetTextBoxAttr().GetWidth().GetValue(), 254);
                }},
               {"a text box with its words, once",
                [](ReadWord& read) {
                    const auto boxes = read.All<wxRichTextBox>();
                    // The box, then the two shapes of the group.
                    ASSERT_EQ(boxes.size(), 3u) << read.handler.GetImportLog();
                    // The frame is 2in wide in the source, which is 508 tenths of a millimetre.
                    EXPECT_EQ(read.Shown(boxes[0]).GetTextBoxAttr().GetWidth().GetValue(), 508);
                    // The side is left open here, since the check is about the box not ending up
                    // in the line of text.
                    EXPECT_NE(read.Shown(boxes[0]).GetTextBoxAttr().GetFloatMode(), wxTEXT_BOX_ATTR_FLOAT_NONE);
                    // LibreOffice gives its frames its own blue fill.
                    EXPECT_EQ(read.Shown(boxes[0]).GetBackgroundColour(), wxColour(0x72, 0x9F, 0xCF));
                    EXPECT_EQ(read.Count("Words inside the box."), 1);
                }},
               {"a group of two labelled shapes, each once",
                [](ReadWord& read) {
                    const auto boxes = read.All<wxRichTextBox>();
                    ASSERT_EQ(boxes.size(), 3u);
                    // LibreOffice fits each shape to its words: no wider than drawn.
                    for (size_t i : {1u, 2u}) {
                        // The shapes are drawn 4cm wide, hence the upper limit of 400. The units
                        // are checked first, because a number in other units could pass the limits
                        // by chance.
                        const wxTextAttrDimension width = read.Shown(boxes[i]).GetTextBoxAttr().GetWidth();
                        EXPECT_EQ(width.GetUnits(), wxTEXT_ATTR_UNITS_TENTHS_MM) << i;
                        EXPECT_GT(width.GetValue(), 0) << i;
                        EXPECT_LE(width.GetValue(), 400) << i;
                    }
                    EXPECT_EQ(read.Count("Left label"), 1);
                    EXPECT_EQ(read.Count("Right label"), 1);
                    // Both shapes were taken in, so there must be no message about a drawing left
                    // out.
                    EXPECT_THAT(Utf8(read.handler.GetImportLog()), testing::Not(HasSubstr("drawing")));
                }},
               {"words around them once", [](ReadWord& read) {
                    // The spaces at the ends of "Inline " and " picture here." are part of the
                    // search: the picture stands between them, and they must not be lost around
                    // it.
                    for (const char* words :
                         {"Inline ", " picture here.", "Floating picture words.", "Words beside the box.", "Before the group."})
                        EXPECT_EQ(read.Count(words), 1) << words;
                }}});
}

} // namespace
