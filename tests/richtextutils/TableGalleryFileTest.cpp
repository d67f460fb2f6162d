// Table gallery files: the exact bytes written, what reads back from them, the sample text lists, and
// files that are not galleries or are damaged.
#include "richtextutils/tables/wxRichTextTableTemplate.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <string>
#include <vector>

namespace {

using quobe::test::TempDir;

// The string is sized from the stream before the copy, since CopyTo fills memory that is already
// there. A failed save is reported without stopping the test, because a function returning a value
// cannot use ASSERT_TRUE.
std::string Saved(wxRichTextTableTemplates& templates)
{
    wxMemoryOutputStream stream;
    EXPECT_TRUE(templates.Save(stream));
    std::string bytes(stream.GetSize(), '\0');
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The stream reads the string's memory in place, so the string must last until Load returns. The
// result goes back unchecked because some tests expect false.
bool Loaded(wxRichTextTableTemplates& templates, const std::string& bytes)
{
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    return templates.Load(stream);
}

// Ends without a line break, since each template begins with its own. An empty gallery is then
// this followed directly by kTail, whose leading break puts the closing tag on a line of its own.
const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<richtexttabletemplates version=\"1.0.0.0\" xmlns=\"http://www.wxwidgets.org\">";
const char kTail[] = "\n</richtexttabletemplates>\n";

// Returned by value, so the list lives on after the local manager is gone, and each call gives a
// separate list that a test may change.
wxRichTextTableTemplates Standard()
{
    wxRichTextTableTemplateManager manager;
    manager.CreateStandardTemplates();
    return manager.GetTemplates();
}

TEST(TableGalleryFileTest, AnEmptyGalleryIsTheDeclarationAndTheRoot)
{
    wxRichTextTableTemplates none;
    EXPECT_EQ(std::string(kHead) + kTail, Saved(none));
}

// Texts escaped for attributes, characters past ASCII as numeric references, the sample text joined
// with "|", and each formatting element in the toolkit's attribute form.
TEST(TableGalleryFileTest, OneTemplateIsWrittenByteForByte)
{
    wxRichTextTableTemplate tableTemplate;
    tableTemplate.m_name = "Q \"quoted\" <&>";
    tableTemplate.m_description = wxString::FromUTF8("Caf\xC3\xA9 tables");
    tableTemplate.m_sampleRows = 3;
    tableTemplate.m_sampleColumns = 1;
    // The first item is empty, which puts a "|" at the start of the attribute: "|A|B". Read back
    // it must still be three items, or the samples would move by one cell.
    for (const char* text : {"", "A", "B"})
        tableTemplate.m_sampleText.Add(text);
    wxRichTextTableTemplateCommand command;
    command.m_name = "Header";
    command.m_firstColumn = "1";
    command.m_lastColumn = "$LASTCOL$";
    command.m_firstRow = "1";
    command.m_lastRow = "1";
    command.m_cellSelection = wxRICHTEXT_TABLE_TEMPLATE_CELLS_EVEN_COLUMNS;
    command.m_borderMode = wxRICHTEXT_TABLE_TEMPLATE_BORDER_INDIVIDUAL_CELLS;
    command.m_paragraphStyleName = "Table & Head";
    command.m_cellFormatting.SetBackgroundColour(wxColour(0, 0, 255));
    command.m_paragraphFormatting.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    tableTemplate.AddCommand(command);
    wxRichTextTableTemplates templates;
    templates.Add(tableTemplate);
    // Settings are written as numbers: even columns as 2, individual cells as 1, centred as 2. The
    // two spaces after "cellformatting" and the one before ">" in "tableformatting" are part of
    // the format, because the attribute text brings a space of its own; tidying them here would
    // break the comparison.
    EXPECT_EQ(
        std::string(kHead) +
            "\n  <template name=\"Q &quot;quoted&quot; &lt;&amp;&gt;\" description=\"Caf&#233; tables\" "
            "samplerowcount=\"3\" samplecolcount=\"1\" sampletext=\"|A|B\">"
            "\n    <tableformatting >"
            "\n    </tableformatting>"
            "\n    <commands>"
            "\n      <command name=\"Header\" cmdtype=\"0\" celltype=\"2\" bordermode=\"1\" "
            "parastyle=\"Table &amp; Head\" colfrom=\"1\" colto=\"$LASTCOL$\" rowfrom=\"1\" rowto=\"1\">"
            "\n        <cellformatting  bgcolor=\"#0000FF\">"
            "\n        </cellformatting>"
            "\n        <paragraphformatting  alignment=\"2\">"
            "\n        </paragraphformatting>"
            "\n      </command>"
            "\n    </commands>"
            "\n  </template>" +
            kTail,
        Saved(templates));

    // The escapes have to be undone on the way in: the quotes, "<", "&" and the accented letter
    // come back as they were set, and the numbers come back as the same settings.
    wxRichTextTableTemplates back;
    ASSERT_TRUE(Loaded(back, Saved(templates)));
    ASSERT_EQ(1u, back.GetCount());
    const wxRichTextTableTemplate& read = *back.GetItem(0);
    EXPECT_EQ(tableTemplate.m_name, read.m_name);
    EXPECT_EQ(tableTemplate.m_description, read.m_description);
    EXPECT_EQ(3, read.m_sampleRows);
    EXPECT_EQ(1, read.m_sampleColumns);
    EXPECT_EQ(tableTemplate.m_sampleText, read.m_sampleText);
    ASSERT_EQ(1u, read.GetCommandCount());
    const wxRichTextTableTemplateCommand& got = read.GetCommand(0);
    EXPECT_EQ("Table & Head", got.m_paragraphStyleName);
    EXPECT_EQ("$LASTCOL$", got.m_lastColumn);
    EXPECT_EQ(2, got.m_cellSelection);
    EXPECT_EQ(1, got.m_borderMode);
    EXPECT_EQ(wxColour(0, 0, 255), got.m_cellFormatting.GetBackgroundColour());
    EXPECT_EQ(wxTEXT_ALIGNMENT_CENTRE, got.m_paragraphFormatting.GetAlignment());
}

// The six standard templates, with their borders, padding, colours and sizes, read back equal (the
// blank corner of the calendar sample as an empty item: items are trimmed), and a gallery read from a
// file is saved again byte for byte.
TEST(TableGalleryFileTest, TheStandardGalleryRoundTripsByteForByte)
{
    wxRichTextTableTemplates standard = Standard();
    wxRichTextTableTemplates back;
    ASSERT_TRUE(Loaded(back, Saved(standard)));
    // Must stop the test on a mismatch, since the loop takes items from both lists by the same
    // position. The command counts below are asserted for the same reason.
    ASSERT_EQ(standard.GetCount(), back.GetCount());
    for (size_t i = 0; i < standard.GetCount(); ++i) {
        const wxRichTextTableTemplate& a = *standard.GetItem(i);
        const wxRichTextTableTemplate& b = *back.GetItem(i);
        SCOPED_TRACE(a.m_name.utf8_string());
        EXPECT_EQ(a.m_name, b.m_name);
        EXPECT_EQ(a.m_description, b.m_description);
        EXPECT_EQ(a.m_sampleRows, b.m_sampleRows);
        EXPECT_EQ(a.m_sampleColumns, b.m_sampleColumns);
        // Trims a copy of the expected items, because the loader trims what it reads. The standard
        // templates themselves are left as they are.
        wxArrayString trimmed = a.m_sampleText;
        for (wxString& item : trimmed)
            item.Trim(true).Trim(false);
        EXPECT_EQ(trimmed, b.m_sampleText);
        EXPECT_TRUE(a.m_tableFormatting == b.m_tableFormatting);
        ASSERT_EQ(a.GetCommandCount(), b.GetCommandCount());
        for (size_t c = 0; c < a.GetCommandCount(); ++c) {
            const wxRichTextTableTemplateCommand& x = a.GetCommand(c);
            const wxRichTextTableTemplateCommand& y = b.GetCommand(c);
            EXPECT_EQ(x.m_name, y.m_name);
            EXPECT_EQ(x.m_firstColumn + x.m_lastColumn + x.m_firstRow + x.m_lastRow,
                      y.m_firstColumn + y.m_lastColumn + y.m_firstRow + y.m_lastRow);
            EXPECT_EQ(x.m_cellSelection, y.m_cellSelection);
            EXPECT_EQ(x.m_borderMode, y.m_borderMode);
            EXPECT_TRUE(x.m_cellFormatting == y.m_cellFormatting) << c;
            EXPECT_TRUE(x.m_paragraphFormatting == y.m_paragraphFormatting) << c;
        }
    }
    // The bytes compared come from the gallery that was read, not from the standard one. The first
    // save still holds the blank calendar item with its spaces, and the load trims them, so the
    // form is stable from the second save on.
    const std::string read = Saved(back);
    wxRichTextTableTemplates again;
    ASSERT_TRUE(Loaded(again, read));
    EXPECT_EQ(read, Saved(again));
}

// A sample text list as it is written and as it reads back: items trimmed, empty items at the end
// lost, an item holding "|" split.
TEST(TableGalleryFileTest, SampleTextListsAsWrittenAndReadBack)
{
    // An empty list and a list of one empty item are both written as "" and read as no items. Of
    // "||" one empty item is left, while "x||" gives just "x". A last item of two spaces is not
    // dropped: it is read as an empty item, so "padded" is followed by "". There is no escape for
    // the bar, so "a|b" comes back as two items.
    const struct
    {
        std::vector<const char*> written;
        const char* attribute;
        std::vector<const char*> read;
    } cases[] = {
        {{}, "", {}},
        {{""}, "", {}},
        {{"One", "Two"}, "One|Two", {"One", "Two"}},
        {{"", "x"}, "|x", {"", "x"}},
        {{"x", "", ""}, "x||", {"x"}},
        {{"", ""}, "|", {""}},
        {{"", "", ""}, "||", {""}},
        {{"a", "", "b"}, "a||b", {"a", "", "b"}},
        {{" padded ", "  "}, " padded |  ", {"padded", ""}},
        {{"a|b"}, "a|b", {"a", "b"}},
    };
    for (const auto& c : cases) {
        wxRichTextTableTemplate tableTemplate;
        tableTemplate.m_name = "T";
        for (const char* item : c.written)
            tableTemplate.m_sampleText.Add(item);
        wxRichTextTableTemplates templates;
        templates.Add(tableTemplate);
        const std::string bytes = Saved(templates);
        SCOPED_TRACE(c.attribute);
        // The search includes both quotes, so the attribute has to match in full. Without the
        // closing one, the empty case would be found in front of any text.
        EXPECT_NE(std::string::npos, bytes.find(std::string("sampletext=\"") + c.attribute + "\""));
        wxRichTextTableTemplates back;
        ASSERT_TRUE(Loaded(back, bytes));
        wxArrayString expected;
        for (const char* item : c.read)
            expected.Add(item);
        EXPECT_EQ(expected, back.GetItem(0)->m_sampleText);
    }
}

// The XML is written by hand, as Saved would put in the attributes whose absence is being tested.
// It also has no line breaks between elements, and an unknown element between the templates, which
// is passed over.
TEST(TableGalleryFileTest, MissingAttributesReadAsEmptyAndZeroAndTemplatesAreSortedByName)
{
    const std::string file = std::string(kHead) +
                             "<template name=\"beta\"><commands><command name=\"c\"/></commands></template>"
                             "<other/><template name=\"Alpha\" samplerowcount=\"x7\" samplecolcount=\" 3 "
                             "cols\"/>" +
                             kTail;
    wxRichTextTableTemplates templates;
    ASSERT_TRUE(Loaded(templates, file));
    // "beta" comes first in the file and second in the list, so the order seen here is made by
    // loading.
    ASSERT_EQ(2u, templates.GetCount());
    const wxRichTextTableTemplate& alpha = *templates.GetItem(0);
    const wxRichTextTableTemplate& beta = *templates.GetItem(1);
    EXPECT_EQ("Alpha", alpha.m_name);
    // Counts are read as the number the text starts with, after any spaces: "x7" starts with none
    // and gives 0, " 3 cols" gives 3.
    EXPECT_EQ(0, alpha.m_sampleRows);
    EXPECT_EQ(3, alpha.m_sampleColumns);
    EXPECT_EQ("beta", beta.m_name);
    EXPECT_EQ(0, beta.m_sampleRows) << "not the default 2";
    EXPECT_EQ(0, beta.m_sampleColumns);
    EXPECT_TRUE(beta.m_description.empty());
    ASSERT_EQ(1u, beta.GetCommandCount());
    // The command has no formatting elements at all, and reads as default formatting and empty
    // cell ranges instead of failing the load.
    EXPECT_TRUE(beta.GetCommand(0).m_paragraphFormatting.IsDefault());
    EXPECT_TRUE(beta.GetCommand(0).m_lastRow.empty());
}

// Table and cell formatting are read without paragraph attributes; paragraph formatting with them.
TEST(TableGalleryFileTest, ParagraphAttributesSurviveOnlyInParagraphFormatting)
{
    // The same alignment is set in all three places, so what differs after loading is due to where
    // it stood. The text colour shows that cell formatting as such is read and that just its
    // paragraph part is left out.
    wxRichTextTableTemplate tableTemplate;
    tableTemplate.m_name = "T";
    tableTemplate.m_tableFormatting.SetAlignment(wxTEXT_ALIGNMENT_RIGHT);
    wxRichTextTableTemplateCommand command;
    command.m_cellFormatting.SetAlignment(wxTEXT_ALIGNMENT_RIGHT);
    command.m_cellFormatting.SetTextColour(wxColour(255, 0, 0));
    command.m_paragraphFormatting.SetAlignment(wxTEXT_ALIGNMENT_RIGHT);
    tableTemplate.AddCommand(command);
    wxRichTextTableTemplates templates;
    templates.Add(tableTemplate);
    wxRichTextTableTemplates back;
    ASSERT_TRUE(Loaded(back, Saved(templates)));
    const wxRichTextTableTemplate& read = *back.GetItem(0);
    EXPECT_FALSE(read.m_tableFormatting.HasAlignment());
    EXPECT_FALSE(read.GetCommand(0).m_cellFormatting.HasAlignment());
    EXPECT_EQ(wxColour(255, 0, 0), read.GetCommand(0).m_cellFormatting.GetTextColour());
    EXPECT_EQ(wxTEXT_ALIGNMENT_RIGHT, read.GetCommand(0).m_paragraphFormatting.GetAlignment());
}

// What is not a gallery: text that is not XML (or is cut short) keeps the templates there were; XML
// of another kind leaves none.
TEST(TableGalleryFileTest, DamagedOrForeignFilesAreRefused)
{
    // Load gives false in all these cases, so the number of templates left is what tells them
    // apart: 6 is the whole standard gallery untouched, 0 means the old list was cleared before
    // the root element was refused. A caller that wants to keep its list over a foreign file has
    // to load into another one.
    wxRichTextTableTemplates standard = Standard();
    const std::string whole = Saved(standard);
    const struct
    {
        const char* name;
        std::string bytes;
        size_t left;
    } cases[] = {
        {"NotXML", "this is not a gallery", 6},
        {"Empty", "", 6},
        {"CutShort", whole.substr(0, whole.size() / 2), 6},
        {"Binary", std::string("\x00\xff\xfe<", 4), 6},
        {"AnotherRoot", "<?xml version=\"1.0\"?><richtext/>", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, as a load that fails may still have emptied the list.
        wxRichTextTableTemplates templates = Standard();
        EXPECT_FALSE(Loaded(templates, c.bytes));
        EXPECT_EQ(c.left, templates.GetCount());
    }
}

// Runs the file calls in the order a user's session would: save, load, save over, load elsewhere,
// then the failures. The last checks depend on what the earlier ones left in the two managers.
TEST(TableGalleryFileTest, TheManagersFileIsReplacedWholeAndReadBack)
{
    TempDir folder;
    const wxString path = folder.File("Default Gallery.tablegallery");
    wxRichTextTableTemplateManager manager;
    manager.CreateStandardTemplates();
    ASSERT_TRUE(manager.SaveFile(path));
    wxRichTextTableTemplates fromFile;
    ASSERT_TRUE(fromFile.LoadFile(path));
    EXPECT_EQ(manager.GetTemplates().GetNames(), fromFile.GetNames());

    // Saved over with fewer templates, then loaded into a manager holding others.
    manager.GetTemplates().RemoveTemplate(0);
    // Five templates are written over a file of six. Bytes left from the longer file would follow
    // the closing root tag and spoil the XML, so the load below also shows that the old content is
    // gone.
    ASSERT_TRUE(manager.SaveFile(path));
    wxRichTextTableTemplateManager other;
    // Gives this manager six templates while the file has five. Equal names after the load mean
    // the list was replaced, not added to.
    other.CreateStandardTemplates();
    ASSERT_TRUE(other.LoadFile(path));
    EXPECT_EQ(manager.GetTemplates().GetNames(), other.GetTemplates().GetNames());
    EXPECT_FALSE(other.IsModified()) << "loading leaves the flag alone";

    // A file that is not there or cannot be made, and a damaged one: false, the templates unchanged.
    EXPECT_FALSE(other.LoadFile(folder.File("absent.tablegallery")));
    EXPECT_FALSE(other.SaveFile(folder.File("no such folder/x.tablegallery")));
    // The root element is the right one but is never closed, so this fails as damaged XML, which
    // keeps the list, and not as a foreign file, which would clear it. The file is closed before
    // loading so that its bytes are on disk.
    wxFFile damaged(folder.File("damaged.tablegallery"), "wb");
    damaged.Write(wxString("<richtexttabletemplates><template name=\"x\">"));
    damaged.Close();
    EXPECT_FALSE(other.LoadFile(folder.File("damaged.tablegallery")));
    // Still the five names from the last good load, after two failed loads and a failed save.
    EXPECT_EQ(manager.GetTemplates().GetNames(), other.GetTemplates().GetNames());
}

} // namespace
