// The OpenDocument writer: a small document written with a fixed SOURCE_DATE_EPOCH equals the checked-in
// package entry by entry, writes the same bytes twice, names only styles and fonts it declares, and opens
// in LibreOffice.

#include "formats/wxRichTextODTHandler.h"
#include "formats/wxRichTextODTImport.h"
#include "support/ZipFiles.h"

#include "ProducerRun.h"
#include "foundation/PathUtils.h"
#include "richtextutils/BookContentFixtures.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>
#include <wx/quantize.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace quobe::test;

namespace {

using Entry = ZipMember;

// Members come back in the order they lie in the package. Several tests rely on that and pick
// parts by position, content.xml as entry 1 and styles.xml as entry 4, so a change in the writer's
// entry order shows up here first as wrong indexes.
std::vector<Entry> ReadPackage(const wxString& path)
{
    return ReadZipMembers(path);
}

// The style, list style and font names a part declares and those it refers to.
void CollectNames(const wxXmlNode* node, std::set<wxString>& declared, std::set<wxString>& fonts,
                  std::multimap<wxString, wxString>& used)
{
    // Walks the siblings in this loop and goes down one level by recursion, adding to the caller's
    // sets without clearing them. That lets the caller run it over two parts and resolve the names
    // only when both have been read.
    for (; node; node = node->GetNext()) {
        // Text and other non-element nodes carry no style names, and skipping them keeps the
        // attribute checks below to real elements.
        if (node->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString element = node->GetName();
        // Only style:style has a family, and one name may stand in several families, so its key is
        // "family/name"; the other three are kept under the bare name. A paragraph style Normal is
        // stored as "paragraph/Normal", while a list style called Marks is stored as "Marks".
        // FamilyOf has to build its prefixes to match these keys.
        if (element == "style:style" || element == "text:list-style" || element == "style:page-layout" ||
            element == "style:master-page")
            declared.insert(element.AfterFirst(':') == "style" ? node->GetAttribute("style:family") + "/" +
                                                                     node->GetAttribute("style:name")
                                                               : node->GetAttribute("style:name"));
        // Fonts go into a set of their own, so a style that happens to have a font's name can't
        // satisfy a font reference.
        if (element == "style:font-face")
            fonts.insert(node->GetAttribute("style:name"));
        // A font reference is filed under the fixed key "font", whatever element it sits on. The
        // other references are filed under "element@attribute", for example
        // "text:p@text:style-name", because FamilyOf needs the element to know which family is
        // meant. An attribute not listed here takes no part in the check.
        for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext()) {
            const wxString name = a->GetName();
            if (name == "style:font-name")
                used.emplace("font", a->GetValue());
            else if (name == "text:style-name" || name == "draw:style-name" || name == "table:style-name" ||
                     name == "style:parent-style-name" || name == "style:next-style-name" ||
                     name == "style:page-layout-name" || name == "style:master-page-name")
                used.emplace(element + "@" + name, a->GetValue());
        }
        CollectNames(node->GetChildren(), declared, fonts, used);
    }
}

// The family a reference of this element and attribute names.
wxString FamilyOf(const wxString& where, const wxString& parentFamily)
{
    // List styles are declared without a family, so the empty prefix makes the lookup use the bare
    // name.
    if (where.StartsWith("text:list@") || where.StartsWith("text:list-item@"))
        return wxString();
    if (where.StartsWith("text:p@") || where.StartsWith("text:h@"))
        return "paragraph/";
    // Runs, links and the levels of the outline style all refer to character styles, which
    // OpenDocument files under the family "text".
    if (where.StartsWith("text:span@") || where.StartsWith("text:a@") || where.StartsWith("text:outline-level-style@"))
        return "text/";
    if (where.StartsWith("draw:"))
        return "graphic/";
    if (where.StartsWith("table:table@"))
        return "table/";
    if (where.StartsWith("table:table-cell@"))
        return "table-cell/";
    if (where.StartsWith("table:table-column@"))
        return "table-column/";
    // Tested by the end of the key because these attributes sit on different elements: a page
    // layout is named by a master page, a master page by a paragraph style. Both targets are
    // declared without a family.
    if (where.EndsWith("@style:page-layout-name") || where.EndsWith("@style:master-page-name"))
        return wxString();
    // The one caller passes an empty family, so an element not covered above is looked up by its
    // bare name. A new styled element whose styles are declared through style:style, such as a
    // table row, needs its own line here or its references are reported although they are
    // declared.
    return parentFamily;
}

// Every reference in content.xml and styles.xml resolves to a declaration; the message lists those that
// do not.
std::string UndeclaredNames(const std::string& content, const std::string& styles)
{
    // The sets are shared by both parts and the lookup waits until both are read. A name used in
    // content.xml may be declared in styles.xml, so resolving part by part would report good
    // references.
    std::set<wxString> declared, fonts;
    std::multimap<wxString, wxString> used;
    std::string problems;
    for (const std::string* part : {&content, &styles}) {
        // A part that is empty, for instance because a map lookup created it, doesn't load as XML
        // and is reported by the branch below. An absent part therefore can't pass for one without
        // problems.
        wxStringInputStream in(wxString::FromUTF8(part->c_str()));
        wxXmlDocument document;
        if (!document.Load(in)) {
            problems += "a part is not well-formed; ";
            continue;
        }
        CollectNames(document.GetRoot(), declared, fonts, used);
    }
    // A name used at several places stands in the multimap several times and is reported as often.
    // The text is empty exactly when both parts loaded and every collected reference was found,
    // which is why callers compare the result with "".
    for (const auto& [where, name] : used) {
        if (where == "font") {
            if (!fonts.count(name))
                problems += "font " + name.ToStdString() + "; ";
            continue;
        }
        // The key holds only "style:style" and the attribute, not the family of the style that
        // makes the reference. The name therefore counts as declared when one of the four families
        // has it, or when it is declared without a family.
        if (where.EndsWith("@style:parent-style-name") || where.EndsWith("@style:next-style-name")) {
            bool found = false;
            for (const char* family : {"paragraph/", "text/", "graphic/", "table/"})
                found = found || declared.count(family + name);
            if (!found && !declared.count(name))
                problems += where.ToStdString() + " " + name.ToStdString() + "; ";
            continue;
        }
        // Rebuilds the key CollectNames stored. For "text:p@text:style-name" and the value Normal
        // this gives "paragraph/Normal"; for "text:list@text:style-name" and Marks it gives plain
        // "Marks".
        const wxString key = FamilyOf(where, wxString()) + name;
        if (!declared.count(key))
            problems += where.ToStdString() + " " + name.ToStdString() + "; ";
    }
    return problems;
}

// styles.xml of a one-paragraph document in the "Body" style written over the sheet.
std::string WriteStylesOf(wxRichTextStyleSheet& sheet, wxRichTextODTHandler& writer, const wxString& path)
{
    // The sheet stays the caller's. It has to be attached while SaveFile runs, since the writer
    // takes the named styles from it, and it is detached before the local buffer goes away.
    wxRichTextBuffer buffer;
    buffer.SetStyleSheet(&sheet);
    Append(buffer, "Words", "Body");
    buffer.UpdateRanges();
    // The result is kept rather than asserted, because a helper that returns a value can't use
    // ASSERT. After a failed save the loop below picks nothing and the caller gets an empty
    // string.
    const bool saved = writer.SaveFile(&buffer, path);
    buffer.SetStyleSheet(nullptr);
    std::string styles;
    for (const Entry& entry : ReadPackage(path))
        if (saved && entry.name == "styles.xml")
            styles = entry.bytes;
    return styles;
}

// The element of the named style in styles.xml, "" when it is not declared.
std::string NamedStyleElement(const std::string& styles, const std::string& name)
{
    // The closing quote is part of the search text, so "Verse" doesn't find "Verse Allowed". The
    // result starts at the display name and not at the start of the element, so attributes written
    // before it are left out. When two families share a display name, the first one in the file is
    // returned.
    const size_t at = styles.find("style:display-name=\"" + name + "\"");
    return at == std::string::npos ? std::string() : styles.substr(at, styles.find("</style:style>", at) - at);
}

// Every test gets a fresh object, and with it a fresh sheet and sample document. The constructor
// also changes two things that outlive the object, the current template list and the
// SOURCE_DATE_EPOCH variable; the destructor puts both back so that later tests in the process see
// what was there before.
class ODTWriterTest : public testing::Test
{
protected:
    ODTWriterTest()
    {
        m_templates.Add(new wxRichTextFootnoteObjectTemplate);
        m_templates.BuildIndex();
        // The earlier list is remembered before ours replaces it, and ours is current before
        // MakeDocument adds the notes.
        m_previousTemplates = wxRichTextSpecialObjectTemplates::GetCurrent();
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_templates);
        // The value is copied into a string at once. The pointer getenv returns may stop being
        // valid when setenv changes the same variable three lines further down.
        const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
        if (epoch)
            m_previousEpoch = epoch;
        // With a fixed time in the environment the written bytes don't depend on the clock, which
        // the comparison with the checked-in package needs. The last argument replaces a value
        // that is already set.
        setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
        // Styles come first: MakeStyles attaches the sheet to the buffer, and MakeDocument then
        // fills that buffer with paragraphs that refer to the styles by name.
        MakeStyles();
        MakeDocument();
    }
    // The body of a destructor runs before the members are destroyed. The global template pointer
    // is therefore moved off m_templates while m_templates still exists, and the buffer lets go of
    // the sheet while both are alive.
    ~ODTWriterTest() override
    {
        m_buffer.SetStyleSheet(nullptr);
        wxRichTextSpecialObjectTemplates::SetCurrent(m_previousTemplates);
        // An empty string stands for "was not set", so the variable is removed instead of being
        // left behind as an empty one.
        if (m_previousEpoch.empty())
            unsetenv("SOURCE_DATE_EPOCH");
        else
            setenv("SOURCE_DATE_EPOCH", m_previousEpoch.c_str(), 1);
    }

    void MakeStyles()
    {
        // The base is given by name, and "" means none. The sheet owns the definitions added to it
        // and deletes them, so nothing here frees them.
        auto paragraphStyle = [&](const char* name, const char* base, const wxRichTextAttr& attributes) {
            auto* style = new wxRichTextParagraphStyleDefinition(name);
            style->SetBaseStyle(base);
            style->SetStyle(attributes);
            m_sheet.AddParagraphStyle(style);
        };
        wxRichTextAttr normal;
        normal.SetFontFaceName("DejaVu Serif");
        normal.SetFontSize(11);
        // Spacing is counted in tenths of a millimetre, so 20 is 2 mm.
        normal.SetParagraphSpacingAfter(20);
        paragraphStyle("Normal", "", normal);
        wxRichTextAttr heading1;
        heading1.SetFontFaceName("DejaVu Sans");
        heading1.SetFontWeight(wxFONTWEIGHT_BOLD);
        heading1.SetFontSize(18);
        heading1.SetOutlineLevel(1);
        paragraphStyle("Heading 1", "Normal", heading1);
        wxRichTextAttr heading2;
        heading2.SetFontSize(14);
        heading2.SetOutlineLevel(2);
        // Heading 2 rests on Heading 1, which rests on Normal. This chain of two steps gives the
        // tests an escaped parent name to look for, and gives the optimised style sheet bases that
        // must be kept along with the styles in use.
        paragraphStyle("Heading 2", "Heading 1", heading2);
        wxRichTextAttr body;
        body.SetAlignment(wxTEXT_ALIGNMENT_JUSTIFIED);
        // The blanks and brackets are there to be escaped. A blank becomes _20_, "(" becomes _28_
        // and ")" becomes _29_, so the name is written as Body_20_Text_20__28_first_29_.
        paragraphStyle("Body Text (first)", "Normal", body);

        auto* emphasis = new wxRichTextCharacterStyleDefinition("Strong Emphasis");
        wxRichTextAttr strong;
        strong.SetFontWeight(wxFONTWEIGHT_BOLD);
        strong.SetFontStyle(wxFONTSTYLE_ITALIC);
        emphasis->SetStyle(strong);
        m_sheet.AddCharacterStyle(emphasis);

        auto* list = new wxRichTextListStyleDefinition("Bullet List");
        // The ten levels are indented by 60 tenths of a millimetre more each time: 60 for level 0,
        // 120 for level 1, up to 600 for level 9. Only level 1 is numbered, so nesting and a
        // change of list kind are tested together. ListItem repeats the same formula and the same
        // choice of bullet, and the two must be changed together.
        for (int level = 0; level < 10; ++level)
            list->SetAttributes(level, 60 * (level + 1), 60,
                                level == 1 ? wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD
                                           : wxTEXT_ATTR_BULLET_STYLE_STANDARD);
        m_sheet.AddListStyle(list);
        m_buffer.SetStyleSheet(&m_sheet);
    }

    void ListItem(const char* text, int level)
    {
        wxRichTextAttr item;
        item.SetParagraphStyleName("Normal");
        item.SetListStyleName("Bullet List");
        item.SetBulletStyle(level == 1 ? wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD
                                       : wxTEXT_ATTR_BULLET_STYLE_STANDARD);
        // Outline finds the level again by dividing the left indent by 60, so level 0 reads as
        // "list1" and level 1 as "list2". Another step width here would need the same change there
        // and in MakeStyles.
        item.SetLeftIndent(60 * (level + 1), 60);
        m_buffer.AddParagraph(text, &item);
    }

    // The text built here is the source of the checked-in package, so any change to it changes the
    // expected entries as well. Other tests look for its words, styles and structure literally.
    void MakeDocument()
    {
        m_buffer.DeleteChildren();
        wxRichTextParagraph* title = Append(m_buffer, "Chapter One", "Heading 1");
        // The writer turns this property into a bookmark, which is the target of the
        // "#chapter-one" link in the last paragraph.
        title->GetProperties().SetProperty("Id", wxString("chapter-one"));
        Append(m_buffer, "A first section", "Heading 2");
        // The two blanks at the end of the first run are deliberate. XML readers of OpenDocument
        // fold a row of blanks into one, so the second must be written as a text:s element to
        // survive.
        wxRichTextParagraph* runs = AppendRuns(
            m_buffer, {{RunStyle::plain, "Plain words,  "}, {RunStyle::bold, "bold words"},
                       {RunStyle::plain, " and "}, {RunStyle::italic, "slanted words"}, {RunStyle::plain, "."}});
        // Copies the paragraph's attributes and changes only the style name in the copy. Setting a
        // fresh attribute object would drop whatever AppendRuns had put on the paragraph.
        wxRichTextAttr styled(runs->GetAttributes());
        styled.SetParagraphStyleName("Body Text (first)");
        runs->SetAttributes(styled);
        AppendNote(runs, "The first note.");
        wxRichTextAttr strong;
        strong.SetCharacterStyleName("Strong Emphasis");
        // The run carries only a character style name, and its text holds the three characters
        // that XML needs escaped. The new object belongs to the paragraph once it is appended.
        runs->AppendChild(new wxRichTextPlainText(" Named emphasis <&>", runs, &strong));

        ListItem("Apples", 0);
        ListItem("Green ones", 1);
        ListItem("Red ones", 1);
        ListItem("Pears", 0);

        // The texts fill the grid row by row. The empty ones lie at (0,1) and (2,2), exactly the
        // places the two spans below cover: the first cell reaches over two columns, and "Tall" at
        // (1,2) reaches down into the last row. Covered places stay in the grid and are written as
        // covered cells.
        wxRichTextTable* table = AppendTable(m_buffer, 3, 3, {"Wide head", "", "Right", "a", "b", "Tall", "c", "d", ""});
        table->GetCell(0, 0)->SetColSpan(2);
        table->GetCell(1, 2)->SetRowSpan(2);

        wxRichTextParagraph* noted = Append(m_buffer, "A second note follows", "Normal");
        AppendNote(noted, "The second note.");
        AppendPicture(noted, "A green picture");

        wxRichTextParagraph* framed = Append(m_buffer, "Before the box.", "Normal");
        auto* box = new wxRichTextBox(framed);
        box->DeleteChildren();
        box->AddParagraph("Text inside a frame.");
        // 500 tenths of a millimetre, a frame 5 cm wide.
        box->GetAttributes().GetTextBoxAttr().GetWidth().SetValue(500, wxTEXT_ATTR_UNITS_TENTHS_MM);
        framed->AppendChild(box);

        wxRichTextParagraph* broken = Append(m_buffer, "Chapter Two", "Heading 1");
        wxRichTextAttr pageBreak(broken->GetAttributes());
        // The page break is set on a copy of the attributes, which keeps the heading style. The
        // two properties that follow go with it: the writer puts the master page, the break and
        // the starting page number into one automatic paragraph style.
        pageBreak.SetPageBreak(true);
        broken->SetAttributes(pageBreak);
        // Must be the name of a master page given to the writer; ConfigureWriter adds one called
        // "Chapter".
        broken->GetProperties().SetProperty("MasterPageStyle", wxString("Chapter"));
        broken->GetProperties().SetProperty("PageStartNumber", 1L);
        wxRichTextParagraph* linked = Append(m_buffer, "Go back to ", "Normal");
        wxRichTextAttr link;
        link.SetURL("#chapter-one");
        linked->AppendChild(new wxRichTextPlainText("the first chapter", linked, &link));
        // Objects were appended to the tree directly, which doesn't renumber positions. The ranges
        // are brought up to date once at the end, and the layout is marked as out of date with
        // them.
        m_buffer.UpdateRanges();
        m_buffer.Invalidate(wxRICHTEXT_ALL);
    }

    // Called for each new writer, since these settings belong to the writer and not to the buffer.
    // Tests that want another outline style call SetOutlineStyles again after this, which replaces
    // the plain one set here.
    void ConfigureWriter(wxRichTextODTHandler& writer)
    {
        writer.SetFlags(wxRichTextODTHandler::UseOutlineLevels);
        // A book always has an outline style: the plain one unless the project numbers its headings.
        wxRichTextOutlineStyleList outlines;
        AddDefaultOutlineStyle(outlines);
        writer.SetOutlineStyles(outlines);
        wxRichTextDocumentMetadata& metadata = writer.GetMetadata();
        metadata.m_title = "A Small Book";
        metadata.m_initialCreator = "Ann Author";
        metadata.m_keywords = "test; odt";
        metadata.m_generator = "Quobe";
        wxRichTextMasterPageStyle page;
        page.m_name = "Standard";
        page.m_pageLayoutName = "Standard";
        // Header and footer are emptied first, so each holds exactly the one paragraph added next.
        // The checked styles.xml expects that paragraph to be the first thing in the element.
        page.m_header.DeleteChildren();
        page.m_header.AddParagraph("A Small Book");
        page.m_footer.DeleteChildren();
        page.m_footer.AddParagraph("Ann Author");
        writer.AddMasterPageStyle(page);
        wxRichTextMasterPageStyle chapter;
        chapter.m_name = "Chapter";
        // Both master pages share one page layout and differ only in their contents. This one gets
        // no footer, so a page style with a header alone is covered too.
        chapter.m_pageLayoutName = "Standard";
        chapter.m_header.DeleteChildren();
        chapter.m_header.AddParagraph("Chapter pages");
        writer.AddMasterPageStyle(chapter);
    }

    // Uses a new writer for each package, so the second of two writes can't profit from state left
    // in the first. The path is returned even after a failed save: the check is an EXPECT because
    // ASSERT can't leave a function that returns a value.
    wxString Write(const TempDir& folder, const wxString& name)
    {
        wxRichTextODTHandler writer;
        ConfigureWriter(writer);
        const wxString path = folder.File(name);
        EXPECT_TRUE(writer.SaveFile(&m_buffer, path));
        return path;
    }

    // Members are destroyed in reverse order, so the buffer goes before the sheet it used. Keep
    // m_sheet declared ahead of m_buffer.
    wxRichTextSpecialObjectTemplates m_templates;
    wxRichTextSpecialObjectTemplates* m_previousTemplates = nullptr;
    std::string m_previousEpoch;
    wxRichTextStyleSheet m_sheet;
    wxRichTextBuffer m_buffer;
};

// The order is part of the check. OpenDocument wants mimetype first so that the file type can be
// read at a fixed place. The picture comes last and exists only because the sample holds one; a
// document without pictures has the first six entries.
const char* const kEntries[] = {"mimetype",     "content.xml",           "meta.xml",         "settings.xml",
                                "styles.xml",   "META-INF/manifest.xml", "Pictures/Image1.png"};

TEST_F(ODTWriterTest, EveryEntryEqualsTheFixtureAndTwoWritesAreIdentical)
{
    TempDir folder;
    const wxString first = Write(folder, "book.odt");
    const wxString second = Write(folder, "again.odt");
    // Compares the packages as raw bytes, so times and other header fields in the zip count as
    // well as the contents. The entry checks below would not notice a difference there.
    EXPECT_EQ(ReadFileText(first), ReadFileText(second));
    wxArrayString left;
    // Hidden files are listed too, so a staging file with a leading dot would be counted. The two
    // expected files are the packages just written.
    wxDir::GetAllFiles(folder.Path(), &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(2u, left.size()) << "no staging file stays behind";

    const std::vector<Entry> entries = ReadPackage(first);
    // Stops the test on a wrong count, because the loop below uses the same index for the entries
    // and for kEntries.
    ASSERT_EQ(std::size(kEntries), entries.size());
    EXPECT_EQ(wxZIP_METHOD_STORE, entries[0].method);
    // With this variable set, the expected files are rewritten from the current output before they
    // are compared, so the content comparison then holds by itself. Names, order and compression
    // methods are still checked in that mode. Look at the changed files before keeping them.
    const bool update = std::getenv("QUOBE_UPDATE_ODT_FIXTURES") != nullptr;
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(wxString(kEntries[i]), entries[i].name);
        const wxString fixture = DataPath("odt/small-book/" + entries[i].name);
        if (update) {
            // Entry names such as META-INF/manifest.xml contain folders, so the path is made in
            // full before the file is written.
            wxFileName::Mkdir(wxFileName(fixture).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            WriteBytes(fixture, std::vector<unsigned char>(entries[i].bytes.begin(), entries[i].bytes.end()));
        }
        // Everything after mimetype is compressed, the picture included. The mimetype entry is
        // stored plain, which keeps its text readable at the start of the file.
        if (i > 0)
            EXPECT_EQ(wxZIP_METHOD_DEFLATE, entries[i].method) << entries[i].name;
        EXPECT_EQ(ReadFileText(fixture), entries[i].bytes) << entries[i].name;
    }
}

TEST_F(ODTWriterTest, EveryStyleListStyleAndFontNamedIsDeclared)
{
    TempDir folder;
    const std::vector<Entry> entries = ReadPackage(Write(folder, "book.odt"));
    std::map<wxString, std::string> parts;
    for (const Entry& entry : entries)
        parts[entry.name] = entry.bytes;
    EXPECT_EQ("", UndeclaredNames(parts["content.xml"], parts["styles.xml"]));
    // These parts name no styles, so it is enough that they load as XML.
    for (const char* part : {"meta.xml", "settings.xml", "META-INF/manifest.xml"}) {
        wxStringInputStream in(wxString::FromUTF8(parts[part].c_str()));
        wxXmlDocument document;
        EXPECT_TRUE(document.Load(in)) << part << " is well-formed";
    }
    // The check itself notices a name nobody declares.
    std::string broken = parts["content.xml"];
    // The position is asserted before it is used, because replace throws when given npos. The
    // searched text is 24 characters long, the count passed to replace, so exactly the one
    // attribute is exchanged and the XML stays well-formed. What is then reported can only be the
    // undeclared name.
    const size_t at = broken.find("text:style-name=\"Normal\"");
    ASSERT_NE(std::string::npos, at);
    broken.replace(at, 24, "text:style-name=\"Nowhere\"");
    EXPECT_NE("", UndeclaredNames(broken, parts["styles.xml"]));
}

// Bookmarks: OpenDocument wants each name once in the whole content, whether the writer marked
// the place itself (the bookmark object's link, the paragraph's own name) or the document repeats
// a bookmark at another place.
TEST(ODTBookmarkTest, EachBookmarkNameIsWrittenOnce)
{
    // This test doesn't use the class above, so it installs a template list of its own, with the
    // bookmark template in it, and puts the earlier list back at the end.
    wxRichTextSpecialObjectTemplates templates;
    templates.Add(new wxRichTextBookmarkObjectTemplate);
    templates.BuildIndex();
    wxRichTextSpecialObjectTemplates* previous = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextSpecialObjectTemplates::SetCurrent(&templates);
    struct Case
    {
        const char* name;
        std::function<void(wxRichTextBuffer&)> fill;
        size_t marks;
    };
    // Returns the paragraph so that a case can go on working with it, as the second one does by
    // adding an Id. EXPECT_NE only records a failure; the lambda still returns.
    const auto marked = [&templates](wxRichTextBuffer& buffer, const wxString& text, const wxString& name) {
        wxRichTextParagraph* paragraph = Append(buffer, text, "Normal");
        EXPECT_NE(nullptr, InsertBookmarkObject(&templates, paragraph, name, paragraph->GetChild(0)));
        return paragraph;
    };
    const Case cases[] = {
        {"a bookmark object", [&](wxRichTextBuffer& buffer) { marked(buffer, "Gate", "gate"); }, 1},
        {"the paragraph's own name too",
         [&](wxRichTextBuffer& buffer) {
             // Gives the same name from two sources, the bookmark object and the paragraph's Id.
             // The writer makes a bookmark from either, as the sample document's Id shows, so it
             // must notice that the name is already taken.
             marked(buffer, "Gate", "gate")->GetProperties().SetProperty("Id", wxString("gate"));
         },
         1},
        {"the same bookmark in two paragraphs",
         [&](wxRichTextBuffer& buffer) {
             marked(buffer, "Gate", "gate");
             marked(buffer, "Gate again", "gate");
         },
         1},
    };
    for (const Case& c : cases) {
        TempDir folder;
        wxRichTextBuffer buffer;
        buffer.DeleteChildren();
        // The fill functions run here and not where the table is built, so each case fills an
        // empty buffer of its own.
        c.fill(buffer);
        buffer.UpdateRanges();
        wxRichTextODTHandler writer;
        ASSERT_TRUE(writer.SaveFile(&buffer, folder.File("marks.odt"))) << c.name;
        std::string content;
        for (const Entry& entry : ReadPackage(folder.File("marks.odt")))
            if (entry.name == "content.xml")
                content = entry.bytes;
        // Counts by searching again from one past the last hit. The whole element is searched for,
        // so a link to "#gate" or a bookmark with a longer name isn't counted.
        size_t marks = 0;
        for (size_t at = content.find("<text:bookmark text:name=\"gate\"/>"); at != std::string::npos;
             at = content.find("<text:bookmark text:name=\"gate\"/>", at + 1))
            ++marks;
        EXPECT_EQ(c.marks, marks) << c.name << "\n" << content;
    }
    wxRichTextSpecialObjectTemplates::SetCurrent(previous);
}

// The fragment is searched for literally in content.xml, so the order of attributes and the lack
// of blanks between elements matter. The feature name is what a failure prints.
struct ContentCase
{
    const char* feature;
    const char* fragment;
};

TEST_F(ODTWriterTest, TheContentHoldsEachFeature)
{
    TempDir folder;
    const std::vector<Entry> entries = ReadPackage(Write(folder, "book.odt"));
    // The indexes follow kEntries: 1 is content.xml and 4 is styles.xml. The references stay valid
    // because the vector lives to the end of the test.
    const std::string& content = entries[1].bytes;
    const std::string& styles = entries[4].bytes;
    const ContentCase cases[] = {
        {"heading", "<text:h text:style-name=\"Heading_20_1\" text:outline-level=\"1\">"},
        {"bookmark", "<text:bookmark text:name=\"chapter-one\"/>"},
        {"link to it", "<text:a xlink:type=\"simple\" xlink:href=\"#chapter-one\">the first chapter</text:a>"},
        {"escaped name", "text:style-name=\"Body_20_Text_20__28_first_29_\""},
        {"escaped text", "Named emphasis &lt;&amp;&gt;"},
        {"kept blanks", "Plain words, <text:s/>"},
        {"nested list", "Apples</text:p><text:list><text:list-item><text:p text:style-name=\"Normal\">Green ones"},
        {"merged across", "table:number-columns-spanned=\"2\""},
        {"merged down", "table:number-rows-spanned=\"2\""},
        {"covered", "<table:covered-table-cell/>"},
        {"note", "<text:note "},
        {"picture", "xlink:href=\"Pictures/Image1.png\""},
        {"frame", "<draw:text-box fo:min-height=\"0.5cm\"><text:p text:style-name=\"Standard\">Text inside a frame."},
        {"page break", "fo:break-before=\"page\""},
        {"page style", "style:master-page-name=\"Chapter\"><style:paragraph-properties fo:break-before=\"page\" "
                       "style:page-number=\"1\"/>"},
    };
    for (const ContentCase& c : cases)
        EXPECT_NE(std::string::npos, content.find(c.fragment)) << c.feature;
    // The blank after "note" in the search text matters: without it the elements inside a note,
    // such as text:note-body, would be counted too. The sample holds two notes.
    EXPECT_EQ(2u, [&] {
        size_t count = 0;
        for (size_t at = content.find("<text:note "); at != std::string::npos; at = content.find("<text:note ", at + 1))
            ++count;
        return count;
    }());
    EXPECT_NE(std::string::npos, styles.find("style:parent-style-name=\"Heading_20_1\"")) << "based on";
    EXPECT_NE(std::string::npos, styles.find("<style:header><text:p text:style-name=\"Standard\">A Small Book"));
    EXPECT_NE(std::string::npos, styles.find("<style:footer><text:p text:style-name=\"Standard\">Ann Author"));
}

// Nothing is configured and the buffer has no style sheet, so this shows what the writer supplies
// by itself: the generator's name, and a declared style "Standard" for a paragraph that names
// none. Without a picture the package has only the first six names of kEntries.
TEST_F(ODTWriterTest, APlainDocumentHasSixEntriesAndTheDefaultGenerator)
{
    TempDir folder;
    wxRichTextBuffer plain;
    plain.AddParagraph("Only words.");
    wxRichTextODTHandler writer;
    ASSERT_TRUE(writer.SaveFile(&plain, folder.File("plain.odt")));
    const std::vector<Entry> entries = ReadPackage(folder.File("plain.odt"));
    ASSERT_EQ(6u, entries.size());
    EXPECT_EQ("mimetype", entries[0].name);
    EXPECT_EQ(wxZIP_METHOD_STORE, entries[0].method);
    EXPECT_EQ("application/vnd.oasis.opendocument.text", entries[0].bytes);
    EXPECT_NE(std::string::npos, entries[2].bytes.find("<meta:generator>wxWidgets</meta:generator>"));
    EXPECT_NE(std::string::npos, entries[1].bytes.find("<text:p text:style-name=\"Standard\">Only words.</text:p>"));
    EXPECT_EQ("", UndeclaredNames(entries[1].bytes, entries[4].bytes));
}

// Line numbers: nothing while they are off; when on, the configuration the project sets, which
// LibreOffice takes as its own.
TEST_F(ODTWriterTest, LineNumberingIsWrittenAsTheProjectSetsIt)
{
    TempDir folder;
    wxRichTextBuffer plain;
    plain.AddParagraph("Only words.");
    // One object serves all cases. InitLineNumberingSettings resets it in each round, so choices
    // made by one case don't reach the next.
    wxRichTextLineNumberingSettings settings;
    const struct
    {
        const char* what;
        std::function<void(wxRichTextLineNumberingSettings&)> set;
        const char* expected;
    } cases[] = {
        {"off", [](wxRichTextLineNumberingSettings&) {}, ""},
        {"on, as it starts",
         [](wxRichTextLineNumberingSettings& s) { s.m_enabled = true; },
         "<text:linenumbering-configuration style:num-format=\"1\" text:offset=\"0.5cm\" "
         "text:number-position=\"left\" text:increment=\"5\" text:count-in-text-boxes=\"false\" "
         "text:restart-on-page=\"false\"></text:linenumbering-configuration>"},
        {"every choice",
         [](wxRichTextLineNumberingSettings& s) {
             // The expected text shows how the values are translated: the decimal comma of "0,8cm"
             // becomes a point, position 3 becomes "outside", lower-case Roman becomes "i", the
             // style name is escaped as Line_20_Numbers and the "&" of the separator as an entity.
             // The separator has its own interval, 4, beside the 2 of the numbers.
             s.m_enabled = true;
             s.m_characterStyle = "Line Numbers";
             s.m_numberingStyle = wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER;
             s.m_position = 3;
             s.m_spacing = "0,8cm";
             s.m_interval = 2;
             s.m_separator = "- & -";
             s.m_separatorInterval = 4;
             s.m_countLinesInTextFrames = true;
             s.m_restartEveryPage = true;
         },
         "<text:linenumbering-configuration text:style-name=\"Line_20_Numbers\" style:num-format=\"i\" "
         "text:offset=\"0.8cm\" text:number-position=\"outside\" text:increment=\"2\" "
         "text:count-in-text-boxes=\"true\" text:restart-on-page=\"true\"><text:linenumbering-separator "
         "text:increment=\"4\">- &amp; -</text:linenumbering-separator></text:linenumbering-configuration>"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        InitLineNumberingSettings(settings);
        test.set(settings);
        wxRichTextODTHandler writer;
        writer.SetLineNumbering(settings);
        // Every case overwrites the same file. The conversion after the loop reads what the last
        // one left, so the case with every choice set must stay last.
        ASSERT_TRUE(writer.SaveFile(&plain, folder.File("numbered.odt")));
        const std::string styles = ReadPackage(folder.File("numbered.odt"))[4].bytes;
        // An empty expectation means that the word "linenumbering" must not occur in styles.xml at
        // all, not even in an element that switches the numbering off.
        if (!*test.expected)
            EXPECT_EQ(std::string::npos, styles.find("linenumbering")) << styles;
        else
            EXPECT_NE(std::string::npos, styles.find(test.expected)) << styles;
    }

    const wxString soffice = FindFileInPath("soffice");
    // The checks above have already run when the test is skipped here, and a failure among them
    // still counts. Only the part that needs LibreOffice is left out.
    if (soffice.empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    // Gives LibreOffice a profile inside the temporary folder. It then neither reads the user's
    // settings nor collides with an instance that is already running on them.
    const std::string profile = "-env:UserInstallation=file://" + folder.File("profile").ToStdString();
    std::string said;
    ASSERT_TRUE(Produce(soffice.ToStdString(),
                        {profile, "--headless", "--norestore", "--convert-to", "fodt", "--outdir", "flat",
                         "numbered.odt"},
                        folder.Path(), folder.File("flat/numbered.fodt"), said))
        << said;
    const std::string flat = ReadFileText(folder.File("flat/numbered.fodt"));
    const size_t configuration = flat.find("<text:linenumbering-configuration");
    ASSERT_NE(std::string::npos, configuration) << flat;
    // Cuts out the start tag only, so the attributes looked for below can't be found in some other
    // element of the file.
    const std::string element = flat.substr(configuration, flat.find('>', configuration) - configuration);
    // Numbering on is the default LibreOffice leaves unsaid; off it says.
    EXPECT_EQ(std::string::npos, element.find("text:number-lines=\"false\"")) << element;
    for (const char* attribute : {"style:num-format=\"i\"", "text:increment=\"2\"",
                                  "text:number-position=\"outside\"", "text:count-in-text-boxes=\"true\"",
                                  "text:restart-on-page=\"true\""})
        EXPECT_NE(std::string::npos, element.find(attribute)) << attribute << "\n" << element;
}

// The defaults describe a plain level: no higher levels shown, no character style, counting from
// 1. In the tables below only the levels that differ name these values.
wxRichTextOutlineStyleItem OutlineItem(const char* pattern, int numbering, const char* before, const char* after,
                                       int showSublevels = 0, const char* characterStyle = "", int startAt = 1)
{
    wxRichTextOutlineStyleItem item;
    item.m_paragraphStyle = pattern;
    item.m_numberingStyle = numbering;
    item.m_separatorBefore = before;
    item.m_separatorAfter = after;
    item.m_showSublevels = showSublevels;
    item.m_characterStyle = characterStyle;
    item.m_startAt = startAt;
    return item;
}

// The heading numbering: the first outline style becomes the document's outline style, and the heading
// styles take the levels it gives them; LibreOffice numbers the headings with it.
TEST_F(ODTWriterTest, TheOutlineStyleNumbersTheHeadings)
{
    TempDir folder;
    // A new outline style already comes with items, so they are removed before the given ones are
    // added. Otherwise the first given item would not be level 1.
    const auto styleOf = [](const char* name, std::vector<wxRichTextOutlineStyleItem> items) {
        wxRichTextOutlineStyle outline;
        outline.m_name = name;
        outline.ClearItems();
        for (const wxRichTextOutlineStyleItem& item : items)
            outline.AddItem(item);
        wxRichTextOutlineStyleList list;
        list.AddOutlineStyle(outline);
        return list;
    };
    const int arabic = wxTEXT_ATTR_BULLET_STYLE_ARABIC;
    // Twelve items in all, two more than the ten levels OpenDocument allows, so the last two must
    // be dropped. The first asks for 40 shown levels, which is cut down to 1 because level 1 has
    // nothing above it, and names a character style the sheet lacks, which must not be written.
    // Its prefix needs XML escaping.
    std::vector<wxRichTextOutlineStyleItem> tooMany;
    tooMany.push_back(OutlineItem("Heading 2", arabic, "\"<&", "", 40, "Missing"));
    for (int i = 0; i < 11; ++i)
        tooMany.push_back(OutlineItem("Nothing", 0, "", ""));
    wxRichTextOutlineStyleList plain;
    AddDefaultOutlineStyle(plain);
    // Expected fragments are searched for in the whole of styles.xml, absent ones only in the
    // outline style. The last number is how many level elements must be written: none without an
    // outline style, ten for the plain one, and otherwise one for each given item up to ten.
    const struct
    {
        const char* what;
        wxRichTextOutlineStyleList outlines;
        std::vector<std::string> expected;
        std::vector<std::string> absent;
        int levels;
    } cases[] = {
        {"none: the styles keep their own levels",
         wxRichTextOutlineStyleList(),
         {"style:display-name=\"Heading 1\" style:family=\"paragraph\" style:parent-style-name=\"Normal\" "
          "style:default-outline-level=\"1\"",
          "style:default-outline-level=\"2\""},
         {"text:outline-style"},
         0},
        {"the plain one",
         plain,
         {"<text:outline-style style:name=\"Outline\"><text:outline-level-style text:level=\"1\" "
          "style:num-format=\"\"><style:list-level-properties "
          "text:list-level-position-and-space-mode=\"label-alignment\"><style:list-level-label-alignment "
          "text:label-followed-by=\"space\"/></style:list-level-properties></text:outline-level-style>",
          "<text:outline-level-style text:level=\"10\" style:num-format=\"\">",
          "style:default-outline-level=\"1\"", "style:default-outline-level=\"2\""},
         {"num-prefix", "num-suffix", "text:display-levels"},
         10},
        {"numbered chapters",
         styleOf("Chapters (print)",
                 {OutlineItem("Heading 1", arabic, "", ".", 1, "Strong Emphasis"),
                  OutlineItem("Heading 2", arabic, "", "", 2),
                  OutlineItem("Heading 3", wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER, "(", ")", 0, "", 3)}),
         {"<text:outline-style style:name=\"Chapters_20__28_print_29_\">",
          "<text:outline-level-style text:level=\"1\" text:style-name=\"Strong_20_Emphasis\" "
          "style:num-suffix=\".\" style:num-format=\"1\">",
          "<text:outline-level-style text:level=\"2\" style:num-format=\"1\" text:display-levels=\"2\">",
          "<text:outline-level-style text:level=\"3\" style:num-prefix=\"(\" style:num-suffix=\")\" "
          "style:num-format=\"I\" text:start-value=\"3\">"},
         {},
         3},
        {"from a hostile document",
         styleOf("x\"/><evil", tooMany),
         {"style:name=\"x&quot;/&gt;&lt;evil\"",
          "<text:outline-level-style text:level=\"1\" style:num-prefix=\"&quot;&lt;&amp;\" style:num-format=\"1\" "
          "text:display-levels=\"1\">",
          // The first level's pattern names the second heading style.
          "style:display-name=\"Heading 2\" style:family=\"paragraph\" style:parent-style-name=\"Heading_20_1\" "
          "style:default-outline-level=\"1\""},
         {"Missing", "text:level=\"11\""},
         10},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        wxRichTextODTHandler writer;
        ConfigureWriter(writer);
        // Comes after ConfigureWriter, which has set the plain outline style; the later call
        // replaces it. In the first case the empty list takes the outline style away again.
        writer.SetOutlineStyles(test.outlines);
        ASSERT_TRUE(writer.SaveFile(&m_buffer, folder.File("outline.odt")));
        const std::vector<Entry> entries = ReadPackage(folder.File("outline.odt"));
        const std::string& content = entries[1].bytes;
        const std::string& styles = entries[4].bytes;
        for (const std::string& fragment : test.expected)
            EXPECT_NE(std::string::npos, styles.find(fragment)) << fragment << "\n" << styles;
        // What the outline style must not hold is looked for in it alone: list styles have separators too.
        const size_t outlineAt = styles.find("<text:outline-style");
        // Without an outline style the whole of styles.xml is searched instead. The first case
        // needs this: it asks that "text:outline-style" occurs nowhere.
        const std::string outline =
            outlineAt == std::string::npos
                ? styles
                : styles.substr(outlineAt, styles.find("</text:outline-style>", outlineAt) - outlineAt);
        for (const std::string& fragment : test.absent)
            EXPECT_EQ(std::string::npos, outline.find(fragment)) << fragment;
        size_t levels = 0;
        for (size_t at = styles.find("<text:outline-level-style"); at != std::string::npos;
             at = styles.find("<text:outline-level-style", at + 1))
            ++levels;
        EXPECT_EQ(static_cast<size_t>(test.levels), levels);
        EXPECT_EQ("", UndeclaredNames(content, styles));
    }

    const wxString soffice = FindFileInPath("soffice");
    if (soffice.empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    wxRichTextODTHandler writer;
    ConfigureWriter(writer);
    // Index 2 is the case "numbered chapters"; a case inserted before it would change what
    // LibreOffice is asked to number.
    writer.SetOutlineStyles(cases[2].outlines);
    ASSERT_TRUE(writer.SaveFile(&m_buffer, folder.File("numbered.odt")));
    const std::string profile = "-env:UserInstallation=file://" + folder.File("profile").ToStdString();
    std::string said;
    ASSERT_TRUE(Produce(soffice.ToStdString(),
                        {profile, "--headless", "--norestore", "--convert-to", "txt:Text", "--outdir", "out",
                         "numbered.odt"},
                        folder.Path(), folder.File("out/numbered.txt"), said))
        << said;
    const std::string text = ReadFileText(folder.File("out/numbered.txt"));
    // Level 1 has "." as its suffix, which gives "1. Chapter One". Level 2 shows two levels and
    // has no suffix, which gives "1.1 A first section". The second chapter counts on to "2.", so
    // the numbering runs through the document.
    for (const char* heading : {"1. Chapter One", "1.1 A first section", "2. Chapter Two"})
        EXPECT_NE(std::string::npos, text.find(heading)) << heading << "\n" << text;
}

// The outline style read back from the written document is the one written, level by level.
TEST_F(ODTWriterTest, AWrittenOutlineStyleIsReadBackAsTheOutlineStyle)
{
    TempDir folder;
    wxRichTextOutlineStyle outline;
    outline.m_name = "Chapters (print)";
    outline.ClearItems();
    const int arabic = wxTEXT_ATTR_BULLET_STYLE_ARABIC;
    // The three levels differ in format, separators, shown levels, character style and start
    // value, so a field that is lost or mixed up between levels shows in the comparison. The array
    // is kept as the reference the read levels are compared with.
    const wxRichTextOutlineStyleItem written[] = {
        OutlineItem("Heading 1", arabic, "", ".", 1, "Strong Emphasis"), OutlineItem("Heading 2", arabic, "", "", 2),
        OutlineItem("Heading 3", wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER, "(", ")", 0, "", 3)};
    for (const wxRichTextOutlineStyleItem& item : written)
        outline.AddItem(item);
    wxRichTextOutlineStyleList outlines;
    outlines.AddOutlineStyle(outline);
    wxRichTextODTHandler writer;
    ConfigureWriter(writer);
    writer.SetOutlineStyles(outlines);
    ASSERT_TRUE(writer.SaveFile(&m_buffer, folder.File("outline.odt")));

    wxRichTextODTImportHandler reader;
    wxRichTextStyleSheet readSheet;
    wxRichTextBuffer read;
    read.SetStyleSheet(&readSheet);
    ASSERT_TRUE(reader.LoadFile(&read, folder.File("outline.odt")));
    read.SetStyleSheet(nullptr);
    // Exactly one outline style with three levels must come back. The reader must not fill it up
    // to ten levels.
    ASSERT_EQ(1u, reader.GetOutlineStyles().GetCount());
    const wxRichTextOutlineStyle& again = reader.GetOutlineStyles().GetItem(0);
    EXPECT_EQ("Chapters (print)", again.m_name);
    EXPECT_TRUE(reader.GetOutlineStyles().m_autoNumbering);
    ASSERT_EQ(3u, again.GetCount());
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const wxRichTextOutlineStyleItem& item = again.GetItem(i);
        // Levels count from 1 and the index from 0.
        EXPECT_EQ(int(i) + 1, item.m_level);
        EXPECT_EQ(written[i].m_paragraphStyle, item.m_paragraphStyle);
        EXPECT_EQ(written[i].m_numberingStyle, item.m_numberingStyle);
        EXPECT_EQ(written[i].m_separatorBefore, item.m_separatorBefore);
        EXPECT_EQ(written[i].m_separatorAfter, item.m_separatorAfter);
        EXPECT_EQ(written[i].m_startAt, item.m_startAt);
        EXPECT_EQ(written[i].m_characterStyle, item.m_characterStyle);
        // Showing one level is showing the level alone.
        EXPECT_EQ(std::max(1, written[i].m_showSublevels), std::max(1, item.m_showSublevels));
    }
    // OpenDocument's outline style looks much like a list style, so this makes sure it wasn't
    // added to the sheet as one as well.
    for (size_t i = 0; i < readSheet.GetListStyleCount(); ++i)
        EXPECT_NE("Chapters (print)", readSheet.GetListStyle(i)->GetName()) << "the outline is no list";
}

// Pictures keep their size on the page (96 pixels an inch) unless they would run off it: then they
// fit the text area, keeping their shape.
TEST_F(ODTWriterTest, PicturesTakeTheirGivenWidthAndFitTheTextArea)
{
    TempDir folder;
    const struct
    {
        // The sizes follow from 96 pixels to 2.54 cm and a default text area of 17 by 25.7 cm.
        // 2000 by 1000 pixels would be 52.9 cm wide, so it is reduced to 17 by 8.5. 500 by 5000
        // would be 132.3 cm high, so the height decides: 25.7, and a tenth of it, 2.57, for the
        // width.
        const char* what;
        int width;
        int height;
        bool marginsGiven;
        const char* expected;
        // The width the editor gave, and in which unit; none when 0.
        int givenWidth = 0;
        // The last two members have defaults, so the cases without a width from the editor leave
        // them out. A given width decides the height by the picture's shape: 500 tenths of a
        // millimetre is 5 cm, half of that is the height; 192 pixels is 5.08 cm; 50 per cent of
        // the 17 cm text width is 8.5 cm.
        int units = 0;
    } cases[] = {
        {"small", 96, 48, false, "svg:width=\"2.540cm\" svg:height=\"1.270cm\""},
        {"wide, default margins", 2000, 1000, false, "svg:width=\"17.000cm\" svg:height=\"8.500cm\""},
        {"tall, default margins", 500, 5000, false, "svg:width=\"2.570cm\" svg:height=\"25.700cm\""},
        {"wide, the book's margins", 2000, 500, true, "svg:width=\"19.000cm\" svg:height=\"4.750cm\""},
        {"given in tenths of a millimetre", 96, 48, false, "svg:width=\"5.000cm\" svg:height=\"2.500cm\"", 500,
         wxTEXT_ATTR_UNITS_TENTHS_MM},
        {"given in pixels", 96, 48, false, "svg:width=\"5.080cm\" svg:height=\"2.540cm\"", 192,
         wxTEXT_ATTR_UNITS_PIXELS},
        {"half the text width", 96, 48, false, "svg:width=\"8.500cm\" svg:height=\"4.250cm\"", 50,
         wxTEXT_ATTR_UNITS_PERCENTAGE},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        wxRichTextBuffer buffer;
        buffer.AddParagraph("A picture:");
        auto* paragraph = wxDynamicCast(buffer.GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
        // Only the size matters here, so the picture keeps the contents a new wxImage has.
        wxImage picture(test.width, test.height);
        wxRichTextImageBlock block;
        ASSERT_TRUE(block.MakeImageBlock(picture, wxBITMAP_TYPE_PNG, 80));
        auto* image = new wxRichTextImage(block, paragraph);
        if (test.givenWidth > 0)
            image->GetAttributes().GetTextBoxAttr().GetWidth().SetValue(test.givenWidth,
                                                                       static_cast<wxTextAttrUnits>(test.units));
        image->GetProperties().SetProperty("Title", wxString("Plan & section"));
        image->GetProperties().SetProperty("Alt", wxString("The garden from above"));
        paragraph->AppendChild(image);
        buffer.UpdateRanges();
        wxRichTextODTHandler writer;
        // The margins are in millimetres and count only together with the flag. Ten on either side
        // leave 19 cm for the text instead of 17, so the picture of 2000 by 500 becomes 19 by 4.75
        // cm.
        if (test.marginsGiven) {
            writer.GetMetadata().m_marginsGiven = true;
            writer.GetMetadata().m_leftMargin = 10;
            writer.GetMetadata().m_rightMargin = 10;
        }
        ASSERT_TRUE(writer.SaveFile(&buffer, folder.File("picture.odt")));
        const std::string content = ReadPackage(folder.File("picture.odt"))[1].bytes;
        EXPECT_NE(std::string::npos, content.find(test.expected)) << content;
        // The title is kept beside the alternative text.
        EXPECT_NE(std::string::npos, content.find("<svg:title>Plan &amp; section</svg:title><svg:desc>The garden "
                                                  "from above</svg:desc></draw:frame>"))
            << content;
    }
}

// A text box keeps its title and description written and read again; the frame's own name is not
// taken for its title.
TEST_F(ODTWriterTest, ATextBoxKeepsItsTitleAndDescription)
{
    TempDir folder;
    wxRichTextBuffer buffer;
    buffer.AddParagraph("Aside:");
    auto* paragraph = wxDynamicCast(buffer.GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
    // One box serves both cases; the properties are set anew in each round, so the second case
    // replaces the texts of the first with empty ones.
    auto* box = new wxRichTextBox(paragraph);
    box->AddParagraph("Inside the box.");
    paragraph->AppendChild(box);
    buffer.UpdateRanges();
    const struct
    {
        const char* title;
        const char* description;
        const char* written;
    } cases[] = {
        {"Sidebar", "A note < beside", "</draw:text-box><svg:title>Sidebar</svg:title><svg:desc>A note &lt; beside</svg:desc>"},
        {"", "", "</draw:text-box></draw:frame>"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.title);
        box->GetProperties().SetProperty("Title", wxString(test.title));
        box->GetProperties().SetProperty("Description", wxString(test.description));
        wxRichTextODTHandler writer;
        ASSERT_TRUE(writer.SaveFile(&buffer, folder.File("box.odt")));
        const std::string content = ReadPackage(folder.File("box.odt"))[1].bytes;
        EXPECT_NE(std::string::npos, content.find(test.written)) << content;

        wxRichTextODTImportHandler reader;
        wxRichTextStyleSheet sheet;
        wxRichTextBuffer read;
        read.SetStyleSheet(&sheet);
        ASSERT_TRUE(reader.LoadFile(&read, folder.File("box.odt"))) << reader.GetError();
        read.SetStyleSheet(nullptr);
        // The box isn't a direct child of the buffer but sits in a paragraph, so the search goes
        // two levels down and keeps the first box found.
        wxRichTextBox* again = nullptr;
        for (wxRichTextObject* child : read.GetChildren())
            for (wxRichTextObject* object : static_cast<wxRichTextCompositeObject*>(child)->GetChildren())
                if (!again)
                    again = wxDynamicCast(object, wxRichTextBox);
        ASSERT_NE(nullptr, again);
        EXPECT_EQ(test.title, again->GetProperties().GetPropertyString("Title"));
        EXPECT_EQ(test.description, again->GetProperties().GetPropertyString("Description"));
        // Reading may leave white space at the end of the box's text, so it is trimmed before the
        // comparison.
        EXPECT_EQ("Inside the box.", again->GetText().Trim());
    }
}

// Column widths the editor gave a table's cells become the columns' widths; columns without one share
// what is left of the text area (17 cm with the default margins), and a table whose every column is
// given is as wide as they are. Read again, the cells keep them.
TEST_F(ODTWriterTest, TableColumnsKeepTheirWidths)
{
    TempDir folder;
    // Zero marks a column without a width, which keeps the rows of the table below readable.
    const int none = 0;
    const struct
    {
        const char* what;
        std::vector<int> widths; // tenths of a millimetre; negative for a percentage
        // With 400 and 600 tenths of a millimetre given, the open column gets 17 - 4 - 6 = 7 cm.
        // With every column given the table is 4 + 6 + 5 = 15 cm wide and set to the left.
        // Percentages are taken of the 17 cm: 25 gives 4.25 cm and 75 gives 12.75 cm, read back as
        // 425 and 1275 tenths of a millimetre.
        std::vector<const char*> expected;
        std::vector<int> readBack;
    } cases[] = {
        {"no widths: the columns share the table", {none, none, none},
         {"<table:table-column table:number-columns-repeated=\"3\"/>", "style:width=\"16cm\""},
         {}},
        {"one column open", {400, 600, none},
         {"style:width=\"17.000cm\" table:align=\"margins\"", "style:column-width=\"4.000cm\"",
          "style:column-width=\"6.000cm\"", "style:column-width=\"7.000cm\" style:rel-column-width=\"700*\"",
          "<table:table-column table:style-name=\"Table1.C\"/>"},
         {400, 600, 700}},
        {"every column given", {400, 600, 500},
         {"style:width=\"15.000cm\" table:align=\"left\""},
         {400, 600, 500}},
        {"percentages of the table", {-25, -75},
         {"style:column-width=\"4.250cm\"", "style:column-width=\"12.750cm\""},
         {425, 1275}},
        {"equal widths share a style", {500, 500},
         {"<table:table-column table:style-name=\"Table1.A\"/><table:table-column table:style-name=\"Table1.A\"/>"},
         {500, 500}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        wxRichTextBuffer buffer;
        const int columns = int(test.widths.size());
        wxRichTextTable* table = AppendTable(buffer, 2, columns, {"a", "b", "c", "d", "e", "f"});
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < columns; ++c) {
                const int width = test.widths[c];
                // Only cells of the first row get a width; the second row stays open. The reading
                // check below looks at both rows, so it also shows that a width given in one cell
                // holds for the whole column.
                if (width == none || r == 1)
                    continue;
                // The sign only chooses the unit: -25 becomes 25 per cent, 400 becomes 40 mm.
                table->GetCell(r, c)->GetAttributes().GetTextBoxAttr().GetWidth().SetValue(
                    std::abs(width), width < 0 ? wxTEXT_ATTR_UNITS_PERCENTAGE : wxTEXT_ATTR_UNITS_TENTHS_MM);
            }
        buffer.UpdateRanges();
        wxRichTextODTHandler writer;
        const wxString path = folder.File("table.odt");
        ASSERT_TRUE(writer.SaveFile(&buffer, path));
        std::map<wxString, std::string> parts;
        for (const Entry& entry : ReadPackage(path))
            parts[entry.name] = entry.bytes;
        const std::string& content = parts["content.xml"];
        for (const char* text : test.expected)
            EXPECT_NE(std::string::npos, content.find(text)) << text << "\n" << content;
        EXPECT_EQ("", UndeclaredNames(content, parts["styles.xml"]));

        wxRichTextStyleSheet readSheet;
        wxRichTextBuffer read;
        read.SetStyleSheet(&readSheet);
        // The handler that wrote the file reads it as well, so one object must manage both
        // directions one after the other.
        ASSERT_TRUE(writer.LoadFile(&read, path));
        read.SetStyleSheet(nullptr);
        wxRichTextTable* readTable = nullptr;
        for (wxRichTextObject* child : read.GetChildren())
            for (wxRichTextObject* inner : wxDynamicCast(child, wxRichTextCompositeObject)->GetChildren())
                if (!readTable)
                    readTable = wxDynamicCast(inner, wxRichTextTable);
        ASSERT_NE(nullptr, readTable);
        // An empty list, as in the first case, means that nothing is asked of the widths read
        // back. Percentages come back as lengths, so the unit is the same for all columns checked.
        for (size_t c = 0; c < test.readBack.size(); ++c)
            for (int r = 0; r < 2; ++r) {
                const wxTextAttrDimension& width = readTable->GetCell(r, int(c))->GetAttributes().GetTextBoxAttr().GetWidth();
                EXPECT_EQ(test.readBack[c], width.GetValue()) << "column " << c << " row " << r;
                EXPECT_EQ(wxTEXT_ATTR_UNITS_TENTHS_MM, width.GetUnits());
            }
        // LibreOffice lays the columns out at those widths.
        const wxString soffice = FindFileInPath("soffice");
        // Goes on with the next case instead of skipping the test: without LibreOffice the
        // remaining cases must still be written and read. One case is enough for the slow
        // conversion.
        if (soffice.empty() || std::string(test.what) != "one column open")
            continue;
        const std::string profile = "-env:UserInstallation=file://" + folder.File("profile").ToStdString();
        std::string said;
        ASSERT_TRUE(Produce(soffice.ToStdString(),
                            {profile, "--headless", "--norestore", "--convert-to", "fodt", "--outdir", "flat",
                             "table.odt"},
                            folder.Path(), folder.File("flat/table.fodt"), said))
            << said;
        const std::string flat = ReadFileText(folder.File("flat/table.fodt"));
        // LibreOffice writes inches; the column styles in their order.
        std::vector<double> centimetres;
        const std::string key = "<style:table-column-properties style:column-width=\"";
        // Reading the number stops at the unit behind it, so "1.5748in" gives 1.5748, which is 4.0
        // cm. The file rounds the inches, hence the small tolerance below.
        for (size_t at = flat.find(key); at != std::string::npos; at = flat.find(key, at + 1))
            centimetres.push_back(std::stod(flat.substr(at + key.size())) * 2.54);
        ASSERT_EQ(3u, centimetres.size()) << flat;
        EXPECT_NEAR(4.0, centimetres[0], 0.01);
        EXPECT_NEAR(6.0, centimetres[1], 0.01);
        EXPECT_NEAR(7.0, centimetres[2], 0.01);
    }
}

// The build's formatting choices reach the writer as options: each one changes what is written and
// nothing else.
TEST_F(ODTWriterTest, FormattingOptionsChangeWhatIsWritten)
{
    TempDir folder;
    // Each case sets its option on a new writer and saves the same content: one red paragraph of
    // 12 points with line spacing, and a table of one row and two columns. A fragment listed as
    // absent in one case is usually present in the defaults, which shows that the option made the
    // difference.
    const struct
    {
        const char* what;
        std::function<void(wxRichTextODTHandler&)> set;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } cases[] = {
        {"defaults", [](wxRichTextODTHandler&) {},
         {"fo:font-size=\"12pt\"", "fo:color=\"#aa0000\"", "fo:line-height=\"150%\"",
          "<table:table-column table:number-columns-repeated=\"2\"/>"},
         {"fo:widows", "fo:orphans", "may-break-between-rows"}},
        {"a larger print", [](wxRichTextODTHandler& w) { w.SetFontSizeAdjustment(25); },
         {"fo:font-size=\"14pt\""}, {"fo:font-size=\"12pt\""}},
        {"a smaller adjustment truncates", [](wxRichTextODTHandler& w) { w.SetFontSizeAdjustment(-5); },
         {"fo:font-size=\"12pt\""}, {}},
        {"widows and orphans", [](wxRichTextODTHandler& w) { w.SetWidows(2); w.SetOrphans(3); },
         {"fo:widows=\"2\"", "fo:orphans=\"3\""}, {}},
        {"no colour", [](wxRichTextODTHandler& w) {
             // Takes bits out of the writer's current mask and leaves the others, so attributes
             // that aren't part of the case are still written. Line height is expected here as
             // proof of that.
             w.SetAttributeMask(w.GetAttributeMask() & ~(wxTEXT_ATTR_TEXT_COLOUR | wxTEXT_ATTR_BACKGROUND_COLOUR));
         },
         {"fo:line-height=\"150%\""}, {"fo:color="}},
        {"no line spacing", [](wxRichTextODTHandler& w) { w.SetAttributeMask(w.GetAttributeMask() & ~wxTEXT_ATTR_LINE_SPACING); },
         {"fo:color=\"#aa0000\""}, {"fo:line-height"}},
        {"tables kept together", [](wxRichTextODTHandler& w) { w.SetKeepTablesTogether(true); },
         {"style:may-break-between-rows=\"false\""}, {}},
        {"estimated column widths", [](wxRichTextODTHandler& w) { w.SetColumnWidthsAsProperties(true); },
         {"style:column-width=\"8.500cm\"", "<table:table-column table:style-name=\"Table1.A\"/>"},
         {"table:number-columns-repeated"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        wxRichTextBuffer buffer;
        wxRichTextParagraph* paragraph = Append(buffer, "Red words", "");
        wxRichTextAttr spacing;
        // Line spacing is counted in tenths of a line, so 15 is written as 150%.
        spacing.SetLineSpacing(15);
        paragraph->SetAttributes(spacing);
        wxRichTextAttr look;
        look.SetFontPointSize(12);
        look.SetTextColour(wxColour(0xAA, 0, 0));
        for (wxRichTextObject* child : paragraph->GetChildren())
            child->SetAttributes(look);
        AppendTable(buffer, 1, 2, {"left", "right"});
        buffer.UpdateRanges();
        wxRichTextODTHandler writer;
        test.set(writer);
        const wxString path = folder.File("options.odt");
        ASSERT_TRUE(writer.SaveFile(&buffer, path));
        // Content and styles are joined because an option may show in either part. An absent
        // fragment must therefore be missing from both.
        std::string written;
        for (const Entry& entry : ReadPackage(path))
            if (entry.name == "content.xml" || entry.name == "styles.xml")
                written += entry.bytes;
        for (const char* text : test.present)
            EXPECT_NE(std::string::npos, written.find(text)) << text << "\n" << written;
        for (const char* text : test.absent)
            EXPECT_EQ(std::string::npos, written.find(text)) << text;
    }
}

// With the style sheet optimised the styles document declares the styles the content names and those
// they are based on, and nothing the book does not use; every name is still declared.
TEST_F(ODTWriterTest, AnOptimisedStyleSheetDeclaresOnlyWhatTheBookUses)
{
    // Nothing in the sample document refers to these two styles. The paragraph style has a base
    // that is in use, which must not make the style itself count as used.
    auto* unusedParagraph = new wxRichTextParagraphStyleDefinition("Unused Paragraph");
    unusedParagraph->SetBaseStyle("Normal");
    m_sheet.AddParagraphStyle(unusedParagraph);
    m_sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Unused Character"));
    TempDir folder;
    std::map<wxString, std::string> all, optimised;
    for (const Entry& entry : ReadPackage(Write(folder, "all.odt")))
        all[entry.name] = entry.bytes;
    // Tracking is a static setting of the handler and not part of a writer. It has to be on before
    // the package is written, and it must be off again afterwards, or later tests in the process
    // would write reduced style sheets.
    wxRichTextODTHandler::SetStyleTracking(2);
    const wxString path = Write(folder, "optimised.odt");
    // Asked before tracking is switched off, since without tracking the answer is true for every
    // name.
    EXPECT_FALSE(wxRichTextODTHandler::IsStyleUsed("Unused Paragraph"));
    EXPECT_TRUE(wxRichTextODTHandler::IsStyleUsed("Heading 1"));
    wxRichTextODTHandler::SetStyleTracking(0);
    EXPECT_TRUE(wxRichTextODTHandler::IsStyleUsed("Unused Paragraph")) << "without tracking every style counts";
    for (const Entry& entry : ReadPackage(path))
        optimised[entry.name] = entry.bytes;

    for (const char* name : {"Unused_20_Paragraph", "Unused_20_Character"}) {
        EXPECT_NE(std::string::npos, all["styles.xml"].find(name)) << name;
        EXPECT_EQ(std::string::npos, optimised["styles.xml"].find(name)) << name;
    }
    for (const char* name : {"style:name=\"Heading_20_1\"", "style:name=\"Normal\"", "style:name=\"Standard\""})
        EXPECT_NE(std::string::npos, optimised["styles.xml"].find(name)) << name << ": used, or a base of one";
    // Leaving out unused styles touches styles.xml only; the content must stay the same byte for
    // byte.
    EXPECT_EQ(all["content.xml"], optimised["content.xml"]);
    EXPECT_EQ("", UndeclaredNames(optimised["content.xml"], optimised["styles.xml"]));

    // The character style of the heading numbers is used by the outline style alone, and declared.
    m_sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Chapter Number"));
    wxRichTextOutlineStyle numbered;
    // A new outline style comes with levels already in it, so the first can be changed in place
    // without adding one.
    numbered.GetItem(0).m_numberingStyle = wxTEXT_ATTR_BULLET_STYLE_ARABIC;
    numbered.GetItem(0).m_characterStyle = "Chapter Number";
    wxRichTextOutlineStyleList outlines;
    outlines.AddOutlineStyle(numbered);
    wxRichTextODTHandler::SetStyleTracking(2);
    wxRichTextODTHandler writer;
    ConfigureWriter(writer);
    writer.SetOutlineStyles(outlines);
    // The result is kept, and tracking is switched off before it is asserted. A failing ASSERT
    // leaves the test at once and would otherwise leave tracking on for the tests that follow.
    const bool saved = writer.SaveFile(&m_buffer, folder.File("numbered.odt"));
    wxRichTextODTHandler::SetStyleTracking(0);
    ASSERT_TRUE(saved);
    const std::vector<Entry> entries = ReadPackage(folder.File("numbered.odt"));
    EXPECT_NE(std::string::npos, entries[4].bytes.find("style:name=\"Chapter_20_Number\""));
    EXPECT_NE(std::string::npos, entries[4].bytes.find("text:style-name=\"Chapter_20_Number\""));
    EXPECT_EQ(std::string::npos, entries[4].bytes.find("Unused_20_Character"));
    EXPECT_EQ("", UndeclaredNames(entries[1].bytes, entries[4].bytes));
}

// The base chain of a recorded style is followed to its end, and a loop of bases ends too.
TEST(ODTStyleTrackingTest, BaseStylesOfRecordedStylesAreRecorded)
{
    wxRichTextStyleSheet sheet;
    // Three shapes of chain: Quote to Body to Root, which ends at a style without a base; two
    // styles based on each other, which never ends by itself; and Alone, which nothing refers to.
    for (const auto& [name, base] : std::vector<std::pair<const char*, const char*>>{
             {"Quote", "Body"}, {"Body", "Root"}, {"Root", ""}, {"Loop A", "Loop B"}, {"Loop B", "Loop A"}, {"Alone", ""}}) {
        auto* style = new wxRichTextParagraphStyleDefinition(name);
        style->SetBaseStyle(base);
        sheet.AddParagraphStyle(style);
    }
    wxRichTextODTHandler::SetStyleTracking(2);
    EXPECT_FALSE(wxRichTextODTHandler::IsStyleUsed("Quote")) << "nothing recorded yet";
    // Escaping a name also records it while tracking is on; that side effect is how the writer
    // learns which styles the content names. "Quote" holds nothing to escape and comes back
    // unchanged.
    EXPECT_EQ("Quote", wxRichTextODTHandler::EscapeStyleName("Quote"));
    wxRichTextODTHandler::EscapeStyleName("Loop A");
    wxRichTextODTHandler::EscapeStyleName("P1+automatic");
    // Only Quote and Loop A were recorded by name. Following the bases adds Body, Root and Loop B,
    // and must stop when the loop comes round to Loop A again.
    wxRichTextODTHandler::AddBaseStylesToUsedSet(&sheet);
    for (const char* name : {"Quote", "Body", "Root", "Loop A", "Loop B"})
        EXPECT_TRUE(wxRichTextODTHandler::IsStyleUsed(name)) << name;
    EXPECT_FALSE(wxRichTextODTHandler::IsStyleUsed("Alone"));
    EXPECT_FALSE(wxRichTextODTHandler::IsStyleUsed("P1+automatic")) << "automatic styles are not recorded";
    wxRichTextODTHandler::SetStyleTracking(0);
}

// Headings kept with the paragraph after them: by the build's list of styles, or by the style's own
// wish; other styles are left to flow.
TEST_F(ODTWriterTest, KeepWithNextStylesStayWithTheParagraphAfterThem)
{
    TempDir folder;
    wxRichTextStyleSheet sheet;
    for (const char* name : {"Heading 1", "Heading 2", "Caption", "Body"}) {
        auto* style = new wxRichTextParagraphStyleDefinition(name);
        wxRichTextAttr attributes;
        attributes.SetFontPointSize(12);
        // Adds the flag to those already set for the font size; setting it alone would drop the
        // size.
        if (wxString(name) == "Caption")
            attributes.SetFlags(attributes.GetFlags() | wxTEXT_ATTR_AVOID_PAGE_BREAK_AFTER);
        style->SetStyle(attributes);
        sheet.AddParagraphStyle(style);
    }
    wxRichTextODTHandler writer;
    // The list is split at "|" and "*" stands for any ending, so "Heading*" covers both heading
    // styles. No style matches "Title", which does no harm. Caption is not in the list and is kept
    // only through its own flag.
    writer.SetKeepWithNextStyles("Heading*|Title");
    const std::string styles = WriteStylesOf(sheet, writer, folder.File("keep.odt"));
    const auto keeps = [&styles](const std::string& name) {
        return NamedStyleElement(styles, name).find("fo:keep-with-next=\"always\"") != std::string::npos;
    };
    EXPECT_TRUE(keeps("Heading 1"));
    EXPECT_TRUE(keeps("Heading 2"));
    EXPECT_TRUE(keeps("Caption"));
    EXPECT_FALSE(keeps("Body"));
}

// The build's picture choices: converted to JPEG (never a picture with transparency), GIF to PNG,
// scaled to the largest size allowed or by a percentage; the package holds what the frame names.
TEST_F(ODTWriterTest, PicturesAreConvertedAndScaledAsTheBuildAsks)
{
    // The cases write and read PNG, JPEG and GIF, and wxImage can do that only for formats whose
    // handlers are registered.
    wxInitAllImageHandlers();
    TempDir folder;
    const struct
    {
        const char* what;
        wxBitmapType source;
        bool alpha;
        std::function<void(wxRichTextODTHandler&)> set;
        const char* entryExtension;
        int width;
        // The size in pixels of the picture stored in the package, not its size on the page. From
        // 200 by 100, a largest width of 50 gives 50 by 25, and 150 per cent gives 300 by 150. -1
        // sets no limit for the height.
        int height;
        // The colour the clear corner pixel is written in; none when not looked at.
        wxColour corner = wxNullColour;
    } cases[] = {
        {"as it is", wxBITMAP_TYPE_PNG, false, [](wxRichTextODTHandler&) {}, "png", 200, 100},
        {"to JPEG", wxBITMAP_TYPE_PNG, false,
         [](wxRichTextODTHandler& w) { w.SetFlags(w.GetFlags() | wxRichTextODTHandler::ConvertImagesToJPEG); }, "jpg",
         200, 100},
        {"transparent pictures stay PNG", wxBITMAP_TYPE_PNG, true,
         [](wxRichTextODTHandler& w) { w.SetFlags(w.GetFlags() | wxRichTextODTHandler::ConvertImagesToJPEG); }, "png",
         200, 100},
        {"a flattened picture may become JPEG", wxBITMAP_TYPE_PNG, true, [](wxRichTextODTHandler& w) {
             // Transparency alone keeps a picture from becoming a JPEG, as the case before shows.
             // Flattening removes it first, so with both options the conversion goes ahead.
             w.SetFlags(w.GetFlags() | wxRichTextODTHandler::ConvertImagesToJPEG);
             w.SetFlattenImages(true, "Black");
         },
         "jpg", 200, 100, *wxBLACK},
        {"flattened onto a colour of its own, kept PNG", wxBITMAP_TYPE_PNG, true,
         [](wxRichTextODTHandler& w) { w.SetFlattenImages(true, "#FF0000"); }, "png", 200, 100, *wxRED},
        {"flattened onto the paragraph's background", wxBITMAP_TYPE_PNG, true,
         [](wxRichTextODTHandler& w) { w.SetFlattenImages(true, "Parent"); }, "png", 200, 100, *wxBLUE},
        {"an unknown flattening colour is white", wxBITMAP_TYPE_PNG, true,
         [](wxRichTextODTHandler& w) { w.SetFlattenImages(true, "mauve"); }, "png", 200, 100, *wxWHITE},
        {"GIF to PNG", wxBITMAP_TYPE_GIF, false, [](wxRichTextODTHandler& w) {
             // Both conversions are asked for, and the GIF must end as PNG: the rule for GIF goes
             // before the one for JPEG.
             w.SetFlags(w.GetFlags() | wxRichTextODTHandler::ConvertImagesToJPEG);
             w.SetGIFToPNG(true);
         },
         "png", 200, 100},
        {"fitted to the largest width", wxBITMAP_TYPE_PNG, false, [](wxRichTextODTHandler& w) { w.SetMaxImageSize(50, -1); },
         "png", 50, 25},
        {"scaled by a percentage", wxBITMAP_TYPE_PNG, false,
         [](wxRichTextODTHandler& w) { w.SetMaxImageSize(150, -1, true); }, "png", 300, 150},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        wxRichTextBuffer buffer;
        buffer.AddParagraph("A picture:");
        auto* paragraph = wxDynamicCast(buffer.GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
        wxRichTextAttr blue;
        // The background is there in every case but matters only for the one that flattens onto
        // "Parent", where the clear corner must come out blue.
        blue.SetBackgroundColour(*wxBLUE);
        paragraph->SetAttributes(blue);
        wxImage picture(200, 100);
        picture.SetRGB(wxRect(0, 0, 200, 100), 0x20, 0x80, 0x20);
        if (test.alpha) {
            // A clear corner large enough to keep its colour through JPEG's blocks.
            picture.InitAlpha();
            // Clears a square of 16 by 16 pixels at the top left. The pixel at (0,0), read at the
            // end, lies in it, and the one at (100,50) lies well outside and stays opaque.
            for (int x = 0; x < 16; ++x)
                for (int y = 0; y < 16; ++y)
                    picture.SetAlpha(x, y, 0);
        }
        if (test.source == wxBITMAP_TYPE_GIF) {
            // A GIF is written from a picture with a palette.
            wxImage quantized;
            ASSERT_TRUE(wxQuantize::Quantize(picture, quantized, 256, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE));
            picture = quantized;
        }
        wxRichTextImageBlock block;
        ASSERT_TRUE(block.MakeImageBlock(picture, test.source, 80));
        paragraph->AppendChild(new wxRichTextImage(block, paragraph));
        buffer.UpdateRanges();
        wxRichTextODTHandler writer;
        test.set(writer);
        const wxString path = folder.File("picture.odt");
        ASSERT_TRUE(writer.SaveFile(&buffer, path));
        std::string content, manifest;
        const Entry* pictureEntry = nullptr;
        // Kept in a variable of its own because pictureEntry points into it. A loop straight over
        // the returned vector would leave that pointer dangling.
        const std::vector<Entry> entries = ReadPackage(path);
        for (const Entry& entry : entries) {
            if (entry.name == "content.xml")
                content = entry.bytes;
            if (entry.name == "META-INF/manifest.xml")
                manifest = entry.bytes;
            if (entry.name.StartsWith("Pictures/"))
                pictureEntry = &entry;
        }
        ASSERT_NE(nullptr, pictureEntry);
        EXPECT_TRUE(pictureEntry->name.EndsWith(wxString(".") + test.entryExtension)) << pictureEntry->name;
        // The extension may have changed in the conversion, so the frame in the content and the
        // manifest must both use the name the entry really has.
        EXPECT_NE(std::string::npos, content.find("xlink:href=\"" + pictureEntry->name.ToStdString() + "\""));
        EXPECT_NE(std::string::npos, manifest.find(pictureEntry->name.ToStdString()));
        // Decodes the stored bytes instead of trusting the name; the stream reads directly from
        // the entry, which outlives it.
        wxMemoryInputStream bytes(pictureEntry->bytes.data(), pictureEntry->bytes.size());
        wxImage read(bytes);
        ASSERT_TRUE(read.IsOk());
        EXPECT_EQ(test.width, read.GetWidth());
        EXPECT_EQ(test.height, read.GetHeight());
        // wxNullColour isn't a valid colour, so cases that set no corner skip these checks. After
        // flattening, no alpha channel may be left.
        if (test.corner.IsOk()) {
            EXPECT_FALSE(read.HasAlpha());
            // JPEG moves colours a little.
            EXPECT_NEAR(test.corner.Red(), read.GetRed(0, 0), 24);
            EXPECT_NEAR(test.corner.Green(), read.GetGreen(0, 0), 24);
            EXPECT_NEAR(test.corner.Blue(), read.GetBlue(0, 0), 24);
            EXPECT_NEAR(0x80, read.GetGreen(100, 50), 24) << "the opaque pixels keep their colour";
        }
    }
}

// With the build's "use specified image file names" a picture's file is named after it, made a plain
// file name, and never shared by two pictures of one name (the second would replace the first).
TEST_F(ODTWriterTest, PicturesNamedByTheWriterKeepTheirNamesAndNeverShareAFile)
{
    wxInitAllImageHandlers();
    TempDir folder;
    const struct
    {
        const char* what;
        bool useNames;
        std::vector<const char*> names;
        // "Cover.png" differs from "cover.png" only in case, and the two would be one file on some
        // systems, so it becomes Cover1.png. Of a path only the last part is kept:
        // "../../etc/passwd" gives passwd.png with the extension added, "a/b c.png" gives b_c.png.
        // A picture without a name gets the next number not taken, so after Image1.png it is
        // Image2.png.
        std::vector<const char*> entries;
    } cases[] = {
        {"numbered without the option", false, {"cover.png", "map.png"}, {"Pictures/Image1.png", "Pictures/Image2.png"}},
        {"named after the picture", true, {"cover.png", "map.png"}, {"Pictures/cover.png", "Pictures/map.png"}},
        {"one name twice, in any case", true, {"cover.png", "Cover.png"}, {"Pictures/cover.png", "Pictures/Cover1.png"}},
        {"a path cannot leave the pictures folder", true, {"../../etc/passwd", "a/b c.png"},
         {"Pictures/passwd.png", "Pictures/b_c.png"}},
        {"a nameless picture is numbered", true, {"", "map.png"}, {"Pictures/Image1.png", "Pictures/map.png"}},
        {"a number a picture's own name took is passed over", true, {"Image1.png", ""},
         {"Pictures/Image1.png", "Pictures/Image2.png"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // Each case is a book export of its own. The expected names count on that: "map.png"
        // occurs in several cases and must not be taken by an earlier one, and numbers start at 1
        // again.
        wxRichTextODTHandler::BeginBookExport();
        wxRichTextBuffer buffer;
        buffer.AddParagraph("Pictures:");
        auto* paragraph = wxDynamicCast(buffer.GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
        for (const char* name : test.names) {
            wxImage picture(20, 10);
            wxRichTextImageBlock block;
            ASSERT_TRUE(block.MakeImageBlock(picture, wxBITMAP_TYPE_PNG, 80));
            auto* image = new wxRichTextImage(block, paragraph);
            // An empty name stands for a picture without the property, not for one whose name is
            // empty.
            if (*name)
                image->GetProperties().SetProperty("Name", wxString(name));
            paragraph->AppendChild(image);
        }
        buffer.UpdateRanges();
        wxRichTextODTHandler writer;
        writer.SetUseSourceFileNames(test.useNames);
        const wxString path = folder.File("named.odt");
        ASSERT_TRUE(writer.SaveFile(&buffer, path));
        wxRichTextODTHandler::EndBookExport();
        std::vector<wxString> pictures;
        std::string content;
        for (const Entry& entry : ReadPackage(path)) {
            if (entry.name.StartsWith("Pictures/"))
                pictures.push_back(entry.name);
            if (entry.name == "content.xml")
                content = entry.bytes;
        }
        std::vector<wxString> expected(test.entries.begin(), test.entries.end());
        // Both lists are sorted in the same way, so only the set of names is compared and not the
        // order of the entries in the package.
        std::sort(pictures.begin(), pictures.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, pictures);
        for (const wxString& entry : expected)
            EXPECT_NE(std::string::npos, content.find("xlink:href=\"" + entry.ToStdString() + "\""));
    }
}

// Every named style lets the word processor hyphenate, unless the build names it among the styles
// that suppress hyphenation or its own effects suppress it; the default style carries the language.
TEST_F(ODTWriterTest, NamedStylesHyphenateUnlessTheBuildOrTheStyleSuppressesIt)
{
    TempDir folder;
    wxRichTextStyleSheet sheet;
    // The flags say which effects an attribute object speaks about, the effects say whether they
    // are on. With false the result says outright that hyphenation isn't suppressed, which is
    // different from saying nothing; "Verse Allowed" checks that this still hyphenates.
    const auto effects = [](bool on) {
        wxRichTextAttr attributes;
        attributes.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SUPPRESS_HYPHENATION);
        attributes.SetTextEffects(on ? wxTEXT_ATTR_EFFECT_SUPPRESS_HYPHENATION : 0);
        return attributes;
    };
    const struct
    {
        // Heading 1 matches "Heading*" and Code is named outright, so the writer's list suppresses
        // them. Verse and Quoted are suppressed by their own effects. The remaining three keep
        // hyphenation, and both paragraph and character styles occur in either group.
        const char* name;
        bool character;
        wxRichTextAttr attributes;
        bool hyphenates;
    } cases[] = {
        {"Body", false, wxRichTextAttr(), true},
        {"Heading 1", false, wxRichTextAttr(), false},
        {"Verse", false, effects(true), false},
        {"Verse Allowed", false, effects(false), true},
        {"Code", true, wxRichTextAttr(), false},
        {"Emphasis", true, wxRichTextAttr(), true},
        {"Quoted", true, effects(true), false},
    };
    for (const auto& test : cases) {
        if (test.character) {
            auto* style = new wxRichTextCharacterStyleDefinition(test.name);
            style->SetStyle(test.attributes);
            sheet.AddCharacterStyle(style);
        } else {
            auto* style = new wxRichTextParagraphStyleDefinition(test.name);
            style->SetStyle(test.attributes);
            sheet.AddParagraphStyle(style);
        }
    }
    wxRichTextODTHandler writer;
    // The language is split at the hyphen into fo:language "en" and fo:country "GB". It is written
    // in the default style alone, and the named styles must not repeat it.
    writer.GetMetadata().m_language = "en-GB";
    writer.SetNoHyphenationStyles("Heading*|Code");
    const std::string styles = WriteStylesOf(sheet, writer, folder.File("hyphens.odt"));
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string element = NamedStyleElement(styles, test.name);
        // An undeclared style gives an empty element, which would look just like one that doesn't
        // hyphenate, so that is ruled out first.
        ASSERT_FALSE(element.empty());
        EXPECT_EQ(test.hyphenates, element.find("fo:hyphenate=\"true\" fo:hyphenation-remain-char-count=\"2\" "
                                                "fo:hyphenation-push-char-count=\"2\"") != std::string::npos);
        EXPECT_EQ(std::string::npos, element.find("fo:language"));
    }
    const size_t defaults = styles.find("<style:default-style");
    const std::string defaultStyle = styles.substr(defaults, styles.find("</style:default-style>") - defaults);
    EXPECT_NE(std::string::npos, defaultStyle.find("fo:language=\"en\" fo:country=\"GB\""));
    EXPECT_EQ(std::string::npos, defaultStyle.find("fo:hyphenate"));
}

// The list level of the list style in styles.xml, up to its end tag.
std::string ListLevelElement(const std::string& styles, int level)
{
    // The closing quote keeps level 1 from matching level 10. The text begins at the attribute,
    // not at the start of the element, and callers rely on that by expecting the level at position
    // 0.
    const std::string start = "text:level=\"" + std::to_string(level) + "\"";
    const size_t at = styles.find(start);
    if (at == std::string::npos)
        return std::string();
    // The tag name is left open at the end on purpose: bullet and number levels close with
    // different endings, and the shared beginning finds both.
    const size_t end = styles.find("</text:list-level-style", at);
    return styles.substr(at, end - at);
}

TEST_F(ODTWriterTest, BulletLevelsTakeTheirCharactersAndFontFromTheBulletTable)
{
    TempDir folder;
    wxRichTextStyleSheet sheet;
    sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Body"));
    auto* list = new wxRichTextListStyleDefinition("Marks");
    // Levels count from 0 here and from 1 in the file, so what is set for level 0 is checked as
    // level 1 in the table below.
    const auto standard = [list](int level, const char* name) {
        list->SetAttributes(level, 60, 60, wxTEXT_ATTR_BULLET_STYLE_STANDARD, name);
    };
    // SetAttributes comes first because it fills in the level's attributes; the font is then added
    // to them. The default is an empty font name, which leaves the choice to the writer's bullet
    // table.
    const auto symbol = [list](int level, const wxString& text, const char* font = "") {
        list->SetAttributes(level, 60, 60, wxTEXT_ATTR_BULLET_STYLE_SYMBOL, text);
        list->GetLevelAttributes(level)->SetBulletFont(font);
    };
    standard(0, "standard/square");
    standard(1, "standard/diamond");
    standard(2, "own/unknown");
    symbol(3, "&lt");
    // A control character that XML doesn't allow. The level must show the same substitute bullet
    // as level 5, whose symbol is empty; level 5 also keeps the font set for it.
    symbol(4, wxString(wxUniChar(7)));
    symbol(5, "", "Wingdings");
    list->SetAttributes(6, 60, 60, wxTEXT_ATTR_BULLET_STYLE_BITMAP);
    list->SetAttributes(7, 60, 60, wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER | wxTEXT_ATTR_BULLET_STYLE_PERIOD);
    standard(8, "standard/circle");
    standard(9, "standard/triangle");
    sheet.AddListStyle(list);

    wxRichTextODTHandler writer;
    // Works on a copy of the table: the changes reach the writer only through SetBulletInfo.
    wxBulletInfo bullets = writer.GetBulletInfo();
    ASSERT_EQ("Times New Roman", bullets.GetFontName()) << "the writer starts with the standard table";
    bullets.SetFontName("OpenSymbol");
    // Entry 0 is the circle. Changing it to "o" shows in two levels, the one that asks for the
    // circle and the one whose name the table doesn't know.
    bullets.SetSymbolValue(0, "o");
    writer.SetBulletInfo(bullets);
    const std::string styles = WriteStylesOf(sheet, writer, folder.File("bullets.odt"));
    ASSERT_FALSE(styles.empty());

    const struct
    {
        int level;
        const char* character;
        const char* font;
    } cases[] = {
        {1, "\xE2\x96\xAA", "OpenSymbol"},
        {2, "\xEE\x80\x81", "OpenSymbol"},
        // A name the table lacks shows the table's circle.
        {3, "o", "OpenSymbol"},
        // Only the first character of a symbol bullet, escaped.
        {4, "&amp;", "OpenSymbol"},
        {5, "\xE2\x80\xA2", "OpenSymbol"},
        {6, "\xE2\x80\xA2", "Wingdings"},
        {7, "*", "OpenSymbol"},
        {9, "o", "OpenSymbol"},
        {10, "\xEE\x80\x8E", "OpenSymbol"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const std::string element = ListLevelElement(styles, c.level);
        // The match must be at position 0, which fixes the order of the attributes and shows that
        // the bullet character is the last of them.
        ASSERT_EQ(0u, element.find(std::string("text:level=\"") + std::to_string(c.level) + "\" text:bullet-char=\"" +
                                   c.character + "\">"))
            << element;
        EXPECT_NE(std::string::npos,
                  element.find(std::string("</style:list-level-properties><style:text-properties style:font-name=\"") +
                               c.font + "\"/>"))
            << element;
    }
    const std::string numbered = ListLevelElement(styles, 8);
    EXPECT_EQ(std::string::npos, numbered.find("style:text-properties")) << "numbers keep the text's font";
    EXPECT_EQ(std::string::npos, numbered.find("bullet-char"));

    // The bullet font is declared first, as a symbol font, and once; a level's own font is declared too.
    const size_t decls = styles.find("<office:font-face-decls>");
    ASSERT_NE(std::string::npos, decls);
    const std::string declared = styles.substr(decls, styles.find("</office:font-face-decls>") - decls);
    EXPECT_EQ(std::string("<office:font-face-decls><style:font-face style:name=\"OpenSymbol\" "
                          "svg:font-family=\"'OpenSymbol'\" style:font-charset=\"x-symbol\"/>"
                          "<style:font-face style:name=\"Wingdings\" svg:font-family=\"'Wingdings'\"/>"),
              declared);
    // The content isn't at hand here, so styles.xml is passed for both parts. The names it
    // declares are simply collected twice.
    EXPECT_EQ("", UndeclaredNames(styles, styles));

    // Without a font name nothing names or declares a font for the bullets.
    TempDir other;
    wxRichTextODTHandler nameless;
    // The same changed table with only the font name cleared, so any difference in the output
    // comes from the name. No font may be written for the table's bullets, and no symbol font may
    // be declared.
    bullets.SetFontName("");
    nameless.SetBulletInfo(bullets);
    const std::string plain = WriteStylesOf(sheet, nameless, other.File("nameless.odt"));
    EXPECT_EQ(std::string::npos, ListLevelElement(plain, 1).find("style:text-properties"));
    EXPECT_EQ(std::string::npos, plain.find("x-symbol"));
}

TEST_F(ODTWriterTest, AnUnwritableTargetFailsAndLeavesNoStagingFile)
{
    TempDir folder;
    wxRichTextODTHandler writer;
    // The folder "missing" doesn't exist, so the package can't be created there at all. The second
    // attempt below gets further and fails only when the finished file should take its place.
    EXPECT_FALSE(writer.SaveFile(&m_buffer, folder.File("missing/book.odt")));
    // A folder in the package's place cannot be renamed over: the staging file goes again.
    ASSERT_TRUE(wxFileName::Mkdir(folder.File("taken.odt")));
    EXPECT_FALSE(writer.SaveFile(&m_buffer, folder.File("taken.odt")));
    wxArrayString left;
    // Lists files only, hidden ones included, so the folder taken.odt itself isn't in the result
    // and anything found is a leftover.
    wxDir::GetAllFiles(folder.Path(), &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    // The message is built only when the check fails, so left[0] isn't touched while the list is
    // empty.
    EXPECT_TRUE(left.IsEmpty()) << left[0];
    // The extension is compared without regard to case, and it must be the last one in the name.
    EXPECT_TRUE(writer.CanHandle("Book.ODT"));
    EXPECT_FALSE(writer.CanHandle("book.odt.bak"));
    EXPECT_TRUE(writer.CanLoad());
}

// Every paragraph's words, its style and its list level, what a cell, a note and a picture hold: what a
// document written as OpenDocument and read again through the same handler must keep.
std::vector<std::string> Outline(wxRichTextParagraphLayoutBox& box)
{
    // Makes one line for each paragraph, such as "Heading 1:Chapter One", "Normal list1:Apples" or
    // "Normal list2:Green ones". Runs are joined without a mark between them, so two documents
    // that split the same words differently give the same lines; the look of single runs isn't
    // compared.
    std::vector<std::string> lines;
    for (wxRichTextObjectList::compatibility_iterator node = box.GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        std::string line = paragraph->GetAttributes().GetParagraphStyleName().utf8_string();
        if (paragraph->GetAttributes().HasListStyleName())
            line += wxString::Format(" list%d", static_cast<int>(paragraph->GetAttributes().GetLeftIndent() / 60)).utf8_string();
        line += ":";
        for (wxRichTextObjectList::compatibility_iterator child = paragraph->GetChildren().GetFirst(); child;
             child = child->GetNext()) {
            wxRichTextObject* object = child->GetData();
            if (auto* text = wxDynamicCast(object, wxRichTextPlainText)) {
                wxString words = text->GetText();
                // Double blanks are made single on both sides, so this comparison doesn't depend
                // on how blanks are kept; the check for text:s covers that.
                words.Replace("  ", " ");
                // The order of these tests matters: wxRichTextTable derives from wxRichTextBox, so
                // a table must be recognised before the test for boxes or it would be listed as
                // one.
                line += words.utf8_string();
            } else if (auto* table = wxDynamicCast(object, wxRichTextTable)) {
                line += wxString::Format("[table %dx%d", table->GetRowCount(), table->GetColumnCount()).utf8_string();
                // Cells are listed row by row, each after a blank. Empty and covered cells add
                // just the blank, so the position of a text in the line shows whether it stayed in
                // its cell.
                for (int row = 0; row < table->GetRowCount(); ++row)
                    for (int column = 0; column < table->GetColumnCount(); ++column)
                        line += " " + table->GetCell(row, column)->GetText().Trim().utf8_string();
                line += "]";
            } else if (wxDynamicCast(object, wxRichTextImage)) {
                line += "[picture]";
            } else if (auto* box = wxDynamicCast(object, wxRichTextBox)) {
                line += "[box " + box->GetText().Trim().utf8_string() + "]";
            } else if (object->GetProperties().HasProperty("Text") || wxDynamicCast(object, wxRichTextField)) {
                // Notes and other special objects are known by their "Text" property or by being a
                // field. Only their presence is recorded here, not their words.
                line += "[object]";
            }
        }
        lines.push_back(line);
    }
    return lines;
}

TEST_F(ODTWriterTest, AWrittenDocumentReadAgainKeepsItsWordsStylesListsCellsNotesAndPictures)
{
    TempDir folder;
    const wxString path = Write(folder, "book.odt");
    wxRichTextODTHandler handler;
    ASSERT_TRUE(handler.CanLoad());
    wxRichTextStyleSheet readSheet;
    wxRichTextBuffer read;
    read.SetStyleSheet(&readSheet);
    ASSERT_TRUE(handler.LoadFile(&read, path));
    const std::vector<std::string> written = Outline(m_buffer);
    std::vector<std::string> again = Outline(read);
    // The writer puts an empty paragraph before a page break, as the word processor wants them apart.
    again.erase(std::remove(again.begin(), again.end(), std::string("Standard:")), again.end());
    EXPECT_EQ(written, again);
    // The file holds these names in escaped form, for example Body_20_Text_20__28_first_29_;
    // finding the plain names shows that the reader brings them back.
    for (const char* name : {"Heading 1", "Heading 2", "Body Text (first)"})
        EXPECT_NE(nullptr, readSheet.FindParagraphStyle(name)) << name;
    EXPECT_NE(nullptr, readSheet.FindCharacterStyle("Strong Emphasis"));
    read.SetStyleSheet(nullptr);
}

TEST_F(ODTWriterTest, LibreOfficeOpensTheWrittenDocument)
{
    const wxString soffice = FindFileInPath("soffice");
    if (soffice.empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    TempDir folder;
    Write(folder, "book.odt");
    // Both conversions below use this one profile in the temporary folder, away from the user's
    // own.
    const std::string profile = "-env:UserInstallation=file://" + folder.File("profile").ToStdString();
    std::string said;
    ASSERT_TRUE(Produce(soffice.ToStdString(),
                        {profile, "--headless", "--norestore", "--convert-to", "pdf", "--outdir", "out", "book.odt"},
                        folder.Path(), folder.File("out/book.pdf"), said))
        << said;
    // A rough limit that only tells a real page from an empty or broken file. The words are
    // checked in the second conversion, since text in a PDF is usually compressed and can't be
    // searched.
    EXPECT_GT(ReadBytes(folder.File("out/book.pdf")).size(), 1000u);
    ASSERT_TRUE(Produce(soffice.ToStdString(),
                        {profile, "--headless", "--norestore", "--convert-to", "fodt", "--outdir", "flat", "book.odt"},
                        folder.Path(), folder.File("flat/book.fodt"), said))
        << said;
    // The flat format is one plain XML file, so body, notes, frames and page headers can be
    // searched together. "A Small Book" is also the document's title, while "Chapter pages" comes
    // only from the header of the second master page.
    const std::string flat = ReadFileText(folder.File("flat/book.fodt"));
    for (const char* words : {"Chapter One", "Green ones", "The second note.", "Text inside a frame.", "Tall",
                              "the first chapter", "A Small Book", "Chapter pages"})
        EXPECT_NE(std::string::npos, flat.find(words)) << words;
    EXPECT_NE(std::string::npos, flat.find("Heading_20_1")) << "the heading keeps its style";
}

} // namespace
