// The contents and index fields as the OpenDocument writer asks for them: the index declarations
// built from the project's definitions, their section styles and the title's page settings.
#include "project/InMemoryProject.h"

#include "documents/fields/qbRichTextFieldTemplates.h"
#include "framework/tsProjectManager.h"
#include "project/ebEpubError.h"
#include "project/qbQuobeProjectData.h"
#include "formats/wxRichTextODTHandler.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/richtext/richtextstyles.h>

#include <gtest/gtest.h>

using namespace quobe::test;

namespace {

// Puts contents, index and bibliography fields into a rich text buffer and checks the OpenDocument
// text their templates return. AddField builds a field in a paragraph of its own, and Write reads
// it back and asks the registered template for its declaration. The templates take titles, levels
// and styles from the current project, so the tests steer them by changing project data. Section
// styles gather in the writer and messages in the project during a test, so the order of the Write
// calls decides the section numbers. A test that takes away the style sheet or the project puts it
// back before it ends.
class IndexFieldsTest : public InMemoryProjectTest
{
protected:
    IndexFieldsTest()
    {
        RegisterFieldTemplates(m_registry);
        m_manager.AddProject(&m_project);
        // Write hands no project to the template, so the definitions can be found just through the
        // manager's current project.
        m_manager.SetCurrentProject(&m_project);
        // The list is emptied first so that the one definition added below is item 0, which
        // Contents relies on. After Reset it is called "Table of Contents" and has three levels in
        // use, as the expected texts show.
        m_project.GetProjectData().m_tablesOfContents.Clear();
        wxTableOfContents contents;
        contents.GetTOCInfo().Reset();
        m_project.GetProjectData().m_tablesOfContents.Add(contents);

        m_sheet = new wxRichTextStyleSheet;
        // "Heading 1 Custom" is there to be caught by a wildcard. Styles such as "Index Link" are
        // left out on purpose, so the tests can see them being declared.
        for (const char* name : {"Normal", "Heading 1", "Heading 2", "Heading 1 Custom", "TOC Heading"})
            m_sheet->AddParagraphStyle(new wxRichTextParagraphStyleDefinition(name));
        m_buffer.SetStyleSheet(m_sheet);
        m_writer.SetBuffer(&m_buffer);
    }
    // The project stops being the current one before it is removed, and the buffer lets go of the
    // sheet before the sheet is deleted, because the buffer holds a plain pointer and outlives
    // this body.
    ~IndexFieldsTest() override
    {
        m_manager.SetCurrentProject(nullptr);
        m_manager.RemoveProject(&m_project);
        m_buffer.SetStyleSheet(nullptr);
        delete m_sheet;
    }

    // A reference into the project's own list, so a change made through it is what the template
    // finds on the next Write.
    wxTOCInfo& Contents() { return m_project.GetProjectData().m_tablesOfContents.GetItem(0).GetTOCInfo(); }

    // A paragraph of its own holding a field of the kind; the paragraph's attributes and properties
    // are the caller's to set.
    wxRichTextField* AddField(const wxString& kind,
                              std::initializer_list<std::pair<const char*, wxString>> values,
                              wxRichTextParagraph** paragraphOut = nullptr)
    {
        auto* paragraph = new wxRichTextParagraph(wxString(), &m_buffer);
        m_buffer.AppendChild(paragraph);
        // The constructor has put an empty text object into the paragraph. Without it the field is
        // the paragraph's sole child.
        paragraph->DeleteChildren();
        wxRichTextSpecialObject special;
        special.SetTemplateName(kind);
        for (const auto& [name, value] : values)
            special.GetProperties().SetString(name, value);
        auto* field = new wxRichTextField(kind, paragraph);
        // The values go through a special object, so the field stores them in the form in which
        // Write reads them back.
        special.WriteToProperties(field->GetProperties());
        paragraph->AppendChild(field);
        // The paragraph and the field were added without positions, so the ranges of the whole
        // buffer are worked out again.
        m_buffer.UpdateRanges();
        if (paragraphOut)
            *paragraphOut = paragraph;
        return field;
    }

    wxString Write(wxRichTextField* field)
    {
        wxRichTextSpecialObject special;
        special.ReadFromObject(field);
        // The result of FindTemplate is used without a check, so the field's type must be one that
        // RegisterFieldTemplates has registered.
        return m_registry.FindTemplate(field->GetFieldType())
            ->GetODTStart(special, field, 4, &m_buffer, &m_writer);
    }

    wxRichTextSpecialObjectTemplates m_registry;
    tsProjectManager m_manager;
    wxRichTextBuffer m_buffer;
    // Owned by the fixture and deleted in its destructor; the buffer merely points to it.
    wxRichTextStyleSheet* m_sheet = nullptr;
    // Declared after the buffer it points to and therefore destroyed before it.
    wxRichTextODTHandler m_writer;
};

// Counts the places where the part starts. The search moves on by one character after a hit, so
// overlapping hits count too: "aa" is found twice in "aaa".
size_t Count(const wxString& text, const wxString& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST_F(IndexFieldsTest, AContentsFieldWritesTheDeclarationOfItsDefinition)
{
    // The ampersand and the angle brackets must come out escaped in both places that hold the
    // title, the template and the index body.
    Contents().m_title = "Contents & <more>";
    // The bar separates patterns, blanks around a pattern are dropped and the star matches any
    // ending. On this sheet the line yields "Heading 1", "Heading 1 Custom" and "Normal", in that
    // order, as the sources of level 1.
    Contents().GetLevel(0).m_matchStyle = "Heading 1*| Normal ";
    wxRichTextField* field = AddField("table-of-contents", {{"Field-TOC name", "Table of Contents"}});

    // A blank in a style name is written as its hexadecimal code between underscores, so "Heading
    // 1" becomes Heading_20_1. The third level has an empty list of source styles, because no
    // style on the sheet matches it.
    const wxString expected =
        "<text:table-of-content text:style-name=\"Section1\" text:protected=\"true\" "
        "text:name=\"Table of Contents\">\n"
        "  <text:table-of-content-source text:outline-level=\"3\" text:use-outline-level=\"false\" "
        "text:use-index-source-styles=\"true\">\n"
        "    <text:index-title-template text:style-name=\"TOC_20_Heading\">Contents &amp; &lt;more&gt;"
        "</text:index-title-template>\n"
        "    <text:table-of-content-entry-template text:outline-level=\"1\" "
        "text:style-name=\"TOC_20_Entry_20_1\">\n"
        "      <text:index-entry-link-start text:style-name=\"Index_20_Link\"/>\n"
        "      <text:index-entry-chapter/>\n"
        "      <text:index-entry-text/>\n"
        "      <text:index-entry-tab-stop style:type=\"right\" style:leader-char=\".\"/>\n"
        "      <text:index-entry-page-number/>\n"
        "      <text:index-entry-link-end/>\n"
        "    </text:table-of-content-entry-template>\n"
        "    <text:table-of-content-entry-template text:outline-level=\"2\" "
        "text:style-name=\"TOC_20_Entry_20_2\">\n"
        "      <text:index-entry-link-start text:style-name=\"Index_20_Link\"/>\n"
        "      <text:index-entry-chapter/>\n"
        "      <text:index-entry-text/>\n"
        "      <text:index-entry-tab-stop style:type=\"right\" style:leader-char=\".\"/>\n"
        "      <text:index-entry-page-number/>\n"
        "      <text:index-entry-link-end/>\n"
        "    </text:table-of-content-entry-template>\n"
        "    <text:table-of-content-entry-template text:outline-level=\"3\" "
        "text:style-name=\"TOC_20_Entry_20_3\">\n"
        "      <text:index-entry-link-start text:style-name=\"Index_20_Link\"/>\n"
        "      <text:index-entry-chapter/>\n"
        "      <text:index-entry-text/>\n"
        "      <text:index-entry-tab-stop style:type=\"right\" style:leader-char=\".\"/>\n"
        "      <text:index-entry-page-number/>\n"
        "      <text:index-entry-link-end/>\n"
        "    </text:table-of-content-entry-template>\n"
        "    <text:index-source-styles text:outline-level=\"1\">\n"
        "    <text:index-source-style text:style-name=\"Heading_20_1\"/>\n"
        "    <text:index-source-style text:style-name=\"Heading_20_1_20_Custom\"/>\n"
        "    <text:index-source-style text:style-name=\"Normal\"/>\n"
        "    </text:index-source-styles>\n"
        "    <text:index-source-styles text:outline-level=\"2\">\n"
        "    <text:index-source-style text:style-name=\"Heading_20_2\"/>\n"
        "    </text:index-source-styles>\n"
        "    <text:index-source-styles text:outline-level=\"3\">\n"
        "    </text:index-source-styles>\n"
        "  </text:table-of-content-source>\n"
        "  <text:index-body>\n"
        "    <text:index-title text:style-name=\"Section1\" text:name=\"Table of Contents_Head\">\n"
        "      <text:p text:style-name=\"TOC_20_Heading\">Contents &amp; &lt;more&gt;</text:p>\n"
        "    </text:index-title>\n"
        "    <text:p text:style-name=\"Standard\">UPDATE ME</text:p>\n"
        "  </text:index-body>\n"
        "</text:table-of-content>\n"
        "<text:p text:style-name=\"Standard\"></text:p>\n";
    EXPECT_EQ(expected, Write(field));
    // The sheet began without this style, so writing the field must have added it. That is why the
    // check has to come after Write.
    EXPECT_NE(nullptr, m_sheet->FindCharacterStyle("Index Link")) << "the entries' link style is declared";
    // Section styles are collected in the writer, which numbers them in the order of the calls:
    // this field got Section1 and the next one gets Section2.
    ASSERT_EQ(1u, m_writer.GetSectionStyles().size());
    EXPECT_EQ("Section1", m_writer.GetSectionStyles()[0].m_name);
    EXPECT_EQ(1, m_writer.GetSectionStyles()[0].m_columnCount);
    EXPECT_TRUE(m_project.GetAllBuildMessages().IsEmpty());

    // A second field gets a section of its own; without the spacing paragraph the index ends the output.
    m_writer.SetPageBreakParagraph(false);
    // Here the name is given without the "Field-" prefix, and the field must still get its
    // declaration.
    const wxString second = Write(AddField("table-of-contents", {{"TOC name", "Table of Contents"}}));
    EXPECT_NE(wxNOT_FOUND, second.Find("text:style-name=\"Section2\" text:protected")) << second;
    EXPECT_TRUE(second.EndsWith("</text:table-of-content>\n")) << second;
}

TEST_F(IndexFieldsTest, ContentsFieldVariantsFollowTheirDefinition)
{
    // Added behind the default definition, so the writer has to find it by its name and cannot
    // just take the first.
    wxTableOfContents figures;
    figures.GetTOCInfo().Reset();
    figures.GetTOCInfo().m_name = "Figures";
    // The index type changes the element itself: the field is written as a user index instead of a
    // table of contents.
    figures.GetTOCInfo().m_indexType = "illustration-index";
    figures.GetTOCInfo().m_maxLevels = 9;
    figures.GetTOCInfo().m_leaderCharacter = "-";
    m_project.GetProjectData().m_tablesOfContents.Add(figures);

    // The link's bookmark, "figs", becomes the name of the index, while the title below is still
    // named after the definition, "Figures_Head".
    const wxString user =
        Write(AddField("table-of-contents", {{"Field-TOC name", "Figures"}, {"URL", "#;bookmark:figs"}}));
    EXPECT_TRUE(user.StartsWith("<text:user-index text:style-name=\"Section1\" text:protected=\"true\" "
                                "text:name=\"figs\">\n"))
        << user;
    EXPECT_NE(wxNOT_FOUND,
              user.Find("text:use-index-source-styles=\"true\" text:index-name=\"User-Defined\">"));
    EXPECT_NE(wxNOT_FOUND,
              user.Find("text:index-title text:style-name=\"Section1\" text:name=\"Figures_Head\""));
    EXPECT_NE(wxNOT_FOUND, user.Find("style:leader-char=\"-\""));
    // Nine levels asked for, six defined: six are written.
    EXPECT_EQ(6u, Count(user, "<text:user-index-entry-template "));
    // Closing tags begin with "</" and are not counted, and the plural with its blank keeps out
    // the single index-source-style lines inside each group.
    EXPECT_EQ(6u, Count(user, "<text:index-source-styles "));
    EXPECT_NE(wxNOT_FOUND, user.Find("text:outline-level=\"6\""));
    EXPECT_EQ(wxNOT_FOUND, user.Find("text:outline-level=\"7\""));
    EXPECT_NE(wxNOT_FOUND, user.Find("</text:user-index>\n"));
}

TEST_F(IndexFieldsTest, AContentsFieldNamingNoDefinitionWarnsOncePerFieldAndWritesNothing)
{
    const wxString text = "the table of contents \"Lost\" was not found in the table of contents field.";
    // Two fields with the same wrong name give two messages, so equal warnings are not merged.
    EXPECT_EQ(wxString(), Write(AddField("table-of-contents", {{"Field-TOC name", "Lost"}})));
    EXPECT_EQ(wxString(), Write(AddField("table-of-contents", {{"Field-TOC name", "Lost"}})));
    ebEpubErrors& messages = m_project.GetAllBuildMessages();
    ASSERT_EQ(2u, messages.GetCount());
    const ebEpubError& message = messages.Item(0);
    EXPECT_EQ(ebEpubError::Warning, message.GetSeverity());
    EXPECT_EQ(ebEpubError::SourceProgram, message.GetSource());
    EXPECT_EQ(-1, message.GetPosition());
    // The severity and the source form the prefix in front of the plain text.
    EXPECT_EQ("WARNING (Quobe): " + text, message.GetUntranslatedText());
    // A failed lookup must not leave a section style behind, or the next index would start at
    // Section2.
    EXPECT_TRUE(m_writer.GetSectionStyles().empty());

    // Without a style sheet nothing can be named either.
    m_buffer.SetStyleSheet(nullptr);
    // The field names no definition and there is no sheet. It writes nothing, and the message
    // count goes from 2 to 3.
    EXPECT_EQ(wxString(), Write(AddField("table-of-contents", {})));
    EXPECT_EQ(3u, messages.GetCount());
    m_buffer.SetStyleSheet(m_sheet);

    // Without a project there is nothing to look up and nobody to tell.
    m_manager.RemoveProject(&m_project);
    // The count stays at 3 here: with the project out of the manager, neither field type reports
    // to it.
    EXPECT_EQ(wxString(), Write(AddField("table-of-contents", {{"Field-TOC name", "Lost"}})));
    EXPECT_EQ(wxString(), Write(AddField("alphabetical-index", {})));
    EXPECT_EQ(3u, messages.GetCount());
    // The destructor removes the project again, so it has to be back in the manager by then.
    m_manager.AddProject(&m_project);
}

// Each case describes the field's paragraph and the one before it, then checks the spacing
// paragraph, the name and content of the style made for the title, and the declaration that uses
// it.
TEST_F(IndexFieldsTest, AnIndexTitleStartingAPageGetsAnAutomaticStyleCarryingThePageSettings)
{
    const struct
    {
        bool pageBreak;
        const char* master;
        // A negative number means that the paragraph gets no PageStartNumber property.
        long start;
        bool emptyBefore;
        // An empty suffix leaves the ending of the name unchecked.
        const char* suffix;
        // A spacing paragraph is expected for a page break, unless the paragraph before the field
        // is empty, as in the second case. A master page or a start number without a page break
        // brings none.
        bool spacing;
    } cases[] = {
        {true, "", -1, false, "", true},
        {true, "", -1, true, "", false},
        {false, "Chapter Page", -1, false, "Master Page", false},
        {false, "", 5, false, "Start Page Numbering", false},
        {true, "Chapter Page", 3, false, "Master Page", true},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(number++);
        // The paragraph in front of the field decides about the spacing, so nothing from the case
        // before may remain.
        m_buffer.DeleteChildren();
        if (c.emptyBefore)
            m_buffer.AppendChild(new wxRichTextParagraph(wxString(), &m_buffer));
        else
            m_buffer.AppendChild(new wxRichTextParagraph("Some text", &m_buffer));
        wxRichTextParagraph* paragraph = nullptr;
        wxRichTextField* field = AddField("alphabetical-index", {}, &paragraph);
        wxRichTextAttr attributes = paragraph->GetAttributes();
        attributes.SetPageBreak(c.pageBreak);
        paragraph->SetAttributes(attributes);
        if (*c.master)
            paragraph->GetProperties().SetProperty("MasterPageStyle", wxString(c.master));
        if (c.start >= 0)
            paragraph->GetProperties().SetProperty("PageStartNumber", c.start);

        wxString output;
        // Goes in as the title style and comes back as the name of the style to use, while the
        // output receives the spacing paragraph if one is needed.
        wxString style = "Index Heading";
        qbRichTextTOCFieldTemplate::WritePageStyleParagraph(field, &m_writer, m_sheet, output, style);
        EXPECT_EQ(c.spacing ? "<text:p text:style-name=\"Standard\"></text:p>\n" : "", output);
        // The lookups below need the new style, so the test stops here if the name has not
        // changed.
        ASSERT_NE("Index Heading", style);
        EXPECT_TRUE(style.Contains("+")) << style;
        // The last case has both a master page and a start number. Its name must end in "Master
        // Page", so the master page decides the ending.
        if (*c.suffix) {
            EXPECT_TRUE(style.EndsWith(c.suffix)) << style;
        }
        wxRichTextParagraphStyleDefinition* made = m_sheet->FindParagraphStyle(style);
        ASSERT_NE(nullptr, made);
        // The new style is based on the title style by name, so it takes over the look and adds
        // the page settings. The name is kept although the sheet has no "Index Heading".
        EXPECT_EQ("Index Heading", made->GetBaseStyle());
        EXPECT_EQ(c.pageBreak, made->GetStyle().HasPageBreak());
        // GetPropertyString gives an empty string for a missing property, which equals the empty
        // master of the cases without one.
        EXPECT_EQ(c.master, made->GetProperties().GetPropertyString("MasterPageStyle"));
        EXPECT_EQ(c.start >= 0, made->GetProperties().HasProperty("PageStartNumber"));
        // Write makes the title style for the same field a second time, so the name is compared
        // just up to a plus sign. BeforeFirst returns the whole text if the escaped name has none.
        const wxString written = Write(field);
        EXPECT_NE(wxNOT_FOUND,
                  written.Find("<text:p text:style-name=\"" +
                               wxRichTextODTHandler::EscapeStyleName(made->GetName()).BeforeFirst('+')))
            << written;
    }

    // A plain paragraph keeps the title style as it is.
    m_buffer.DeleteChildren();
    // Neither a page break nor a page property is set, so the style name must come back unchanged
    // and the output must stay empty.
    wxRichTextField* plain = AddField("alphabetical-index", {});
    wxString output;
    wxString style = "Index Heading";
    qbRichTextTOCFieldTemplate::WritePageStyleParagraph(plain, &m_writer, m_sheet, output, style);
    EXPECT_EQ("Index Heading", style);
    EXPECT_EQ(wxString(), output);
}

TEST_F(IndexFieldsTest, AnIndexFieldWritesTheDeclarationOfTheProjectsIndexSettings)
{
    // A reference to the project's settings, so later changes through it also reach the fields
    // written afterwards.
    wxRichTextIndexInfo& settings = m_project.GetProjectData().m_indexInfo;
    settings.m_title = "Index & Terms";
    const wxString written = Write(AddField("alphabetical-index", {}));
    // The beginning of the declaration up to the end of the first level. The other levels are
    // counted below, and the end is compared separately.
    const wxString expected =
        "<text:alphabetical-index text:style-name=\"Section1\" text:protected=\"true\" "
        "text:name=\"Alphabetical Index1\">\n"
        "  <text:alphabetical-index-source text:main-entry-style-name=\"Main_20_index_20_entry\" "
        "text:sort-algorithm=\"alphanumeric\" fo:language=\"en\" fo:country=\"GB\">\n"
        "    <text:index-title-template text:style-name=\"Index_20_Heading\">Index &amp; Terms"
        "</text:index-title-template>\n"
        "    <text:alphabetical-index-entry-template text:outline-level=\"separator\" "
        "text:style-name=\"Index_20_Separator\"><text:index-entry-text/></"
        "text:alphabetical-index-entry-template>\n"
        "    <text:alphabetical-index-entry-template text:outline-level=\"1\" "
        "text:style-name=\"Index_20_Entry_20_1\">\n"
        "      <text:index-entry-text/>\n"
        "      <text:index-entry-tab-stop style:type=\"right\" style:leader-char=\".\"/>\n"
        "      <text:index-entry-page-number/>\n"
        "    </text:alphabetical-index-entry-template>\n";
    EXPECT_TRUE(written.StartsWith(expected)) << written;
    // The separator's template matches as well, so one is taken off: five templates in all, four
    // of them for entry levels.
    EXPECT_EQ(4u, Count(written, "<text:alphabetical-index-entry-template text:outline-level=\"") - 1);
    EXPECT_NE(wxNOT_FOUND, written.Find("text:style-name=\"Index_20_Entry_20_4\""));
    EXPECT_TRUE(
        written.EndsWith("  </text:alphabetical-index-source>\n"
                         "  <text:index-body>\n"
                         "    <text:index-title text:style-name=\"Section1\" "
                         "text:name=\"Alphabetical Index1_Head\">\n"
                         "      <text:p text:style-name=\"Index_20_Heading\">Index &amp; Terms</text:p>\n"
                         "    </text:index-title>\n"
                         "    <text:p text:style-name=\"Standard\">UPDATE ME</text:p>\n"
                         "  </text:index-body>\n"
                         "</text:alphabetical-index>\n"
                         "<text:p text:style-name=\"Standard\"></text:p>\n"))
        << written;

    // Two fields share the name unless a link names a bookmark; each has its own section.
    settings.m_entryStyles.Clear();
    // With the list of entry styles emptied there are no level templates left. The section number
    // still goes on to 2, while the name of the index stays the same.
    const wxString second = Write(AddField("alphabetical-index", {}));
    EXPECT_NE(wxNOT_FOUND, second.Find("text:style-name=\"Section2\" text:protected=\"true\" "
                                       "text:name=\"Alphabetical Index1\""));
    EXPECT_EQ(1u, Count(second, "<text:alphabetical-index-entry-template ")) << "the separator alone";
    // The bookmark replaces the name of the index itself, but the title keeps the generated one.
    const wxString named = Write(AddField("alphabetical-index", {{"URL", "#;bookmark:terms"}}));
    EXPECT_NE(wxNOT_FOUND, named.Find("text:name=\"terms\">"));
    EXPECT_NE(wxNOT_FOUND, named.Find("text:name=\"Alphabetical Index1_Head\""));

    m_buffer.SetStyleSheet(nullptr);
    // Without a sheet the index field writes nothing and, unlike the contents field, adds no
    // message, as the last check shows.
    EXPECT_EQ(wxString(), Write(AddField("alphabetical-index", {})));
    m_buffer.SetStyleSheet(m_sheet);
    EXPECT_TRUE(m_project.GetAllBuildMessages().IsEmpty());
}

TEST_F(IndexFieldsTest, ABibliographyFieldDeclaresTheWordProcessorsBibliographyWithTheProjectsSettings)
{
    wxRichTextBibInfo& settings = m_project.GetProjectData().m_bibInfo;
    settings.m_title = "Works & <Sources>";
    settings.m_titleStyle = "Bibliography Heading";
    // Brackets are escaped like blanks. The blank gives _20_, the opening bracket _28_ and the
    // closing one _29_, so two underscores meet in Entry_20__28_plain_29_.
    settings.m_entryStyle = "Entry (plain)";
    const wxString written = Write(AddField("bibliography", {}));

    // Stops right after the word and before the closing quote, because a generated part follows
    // whose value the test cannot know.
    const wxString start = "<text:bibliography text:style-name=\"Section1\" text:protected=\"true\" text:name=\"Bibliography";
    ASSERT_TRUE(written.StartsWith(start)) << written;
    // The twelve characters after the fixed start. They are cut out here so that the end of the
    // text can be checked against the same ones.
    const wxString id = written.Mid(start.length(), 12);
    EXPECT_TRUE(id.find_first_not_of("0123456789ABCDEF") == wxString::npos) << id;
    // The rest has to begin with the closing quote, which proves that the generated part is
    // exactly twelve characters long.
    EXPECT_TRUE(written.Mid(start.length() + 12).StartsWith(
        "\">\n"
        "  <text:bibliography-source>\n"
        "    <text:index-title-template text:style-name=\"Bibliography_20_Heading\">Works &amp; &lt;Sources&gt;"
        "</text:index-title-template>\n"
        "    <text:bibliography-entry-template text:bibliography-type=\"article\" "
        "text:style-name=\"Entry_20__28_plain_29_\">"
        "<text:index-entry-bibliography text:bibliography-data-field=\"identifier\"/>"
        "<text:index-entry-span>: </text:index-entry-span>"
        "<text:index-entry-bibliography text:bibliography-data-field=\"author\"/>"
        "<text:index-entry-span>, </text:index-entry-span>"
        "<text:index-entry-bibliography text:bibliography-data-field=\"title\"/>"
        "<text:index-entry-span>, </text:index-entry-span>"
        "<text:index-entry-bibliography text:bibliography-data-field=\"year\"/>"
        "</text:bibliography-entry-template>\n"
        "    <text:bibliography-entry-template text:bibliography-type=\"book\" "))
        << written;
    // One template for each type of source. The loop below picks out a few of the types by name.
    EXPECT_EQ(22u, Count(written, "<text:bibliography-entry-template "));
    for (const char* type : {"booklet", "custom5", "email", "mastersthesis", "techreport", "www"})
        EXPECT_NE(wxNOT_FOUND, written.Find(wxString("text:bibliography-type=\"") + type + "\"")) << type;
    // The title in the body must carry the same generated part as the index, followed by "_Head".
    EXPECT_TRUE(written.EndsWith(
        "  </text:bibliography-source>\n"
        "  <text:index-body>\n"
        "    <text:index-title text:style-name=\"Section1\" text:name=\"Bibliography" + id + "_Head\">\n"
        "      <text:p text:style-name=\"Bibliography_20_Heading\">Works &amp; &lt;Sources&gt;</text:p>\n"
        "    </text:index-title>\n"
        "    <text:p text:style-name=\"Standard\">UPDATE ME</text:p>\n"
        "  </text:index-body>\n"
        "</text:bibliography>\n"
        "<text:p text:style-name=\"Standard\"></text:p>\n"))
        << written;

    // A second field is another index: its own name and section.
    const wxString second = Write(AddField("bibliography", {}));
    ASSERT_TRUE(second.StartsWith("<text:bibliography text:style-name=\"Section2\" text:protected=\"true\" "
                                  "text:name=\"Bibliography"))
        << second;
    // The same offset fits the second text, since Section1 and Section2 are equally long.
    EXPECT_NE(id, second.Mid(start.length(), 12)) << "two bibliographies of one document share a name";

    // A bookmark as the link names the index; the title keeps the generated name.
    const wxString named = Write(AddField("bibliography", {{"URL", "#;bookmark:refs"}}));
    EXPECT_NE(wxNOT_FOUND, named.Find("text:protected=\"true\" text:name=\"refs\">\n")) << named;
    EXPECT_NE(wxNOT_FOUND, named.Find("text:name=\"Bibliography")) << named;
    EXPECT_NE(wxNOT_FOUND, named.Find("_Head\">")) << named;
    // The bookmark must not reach the name of the title.
    EXPECT_EQ(wxNOT_FOUND, named.Find("refs_Head")) << named;

    // Starting a page, the title takes an automatic style that keeps the page settings.
    wxRichTextParagraph* paragraph = nullptr;
    wxRichTextField* paged = AddField("bibliography", {}, &paragraph);
    wxRichTextAttr attributes = paragraph->GetAttributes();
    attributes.SetPageBreak(true);
    paragraph->SetAttributes(attributes);
    const wxString onNewPage = Write(paged);
    // The paragraph before this one holds a field and is not empty, so the page break calls for
    // the spacing paragraph in front of the index.
    EXPECT_TRUE(onNewPage.StartsWith("<text:p text:style-name=\"Standard\"></text:p>\n<text:bibliography "))
        << onNewPage;
    // The searched text includes the closing quote, so it would match the plain title style alone.
    // Its absence shows that the title in the body uses the automatic style.
    EXPECT_EQ(wxNOT_FOUND, onNewPage.Find("<text:p text:style-name=\"Bibliography_20_Heading\">")) << onNewPage;
    EXPECT_NE(wxNOT_FOUND, onNewPage.Find("<text:index-title-template text:style-name=\"Bibliography_20_Heading\">"))
        << "the template keeps the title style";

    // Without a style sheet or a project there is nothing to declare.
    m_buffer.SetStyleSheet(nullptr);
    EXPECT_EQ(wxString(), Write(AddField("bibliography", {})));
    m_buffer.SetStyleSheet(m_sheet);
    m_manager.RemoveProject(&m_project);
    EXPECT_EQ(wxString(), Write(AddField("bibliography", {})));
    // Put back for the destructor, which removes the project itself.
    m_manager.AddProject(&m_project);
}

// Follows a choice from the project's list through the property editor into the field's stored
// properties and on to the name the writer looks up.
TEST_F(IndexFieldsTest, TheContentsFieldOffersTheProjectsDefinitions)
{
    wxTableOfContents figures;
    figures.GetTOCInfo().Reset();
    figures.GetTOCInfo().m_name = "Figures";
    // Appended after the default definition, so the choices have to come out in the order of the
    // project's list.
    m_project.GetProjectData().m_tablesOfContents.Add(figures);
    auto* contents =
        wxDynamicCast(m_registry.FindTemplate("table-of-contents"), wxRichTextMultiPurposeFieldTemplate);
    tlProperties definitions;
    // There is no field yet, so the offered value is the default one, the project's first
    // definition.
    ASSERT_TRUE(contents->DefineProperties(nullptr, "table-of-contents", definitions, nullptr, 0));
    ASSERT_EQ(1u, definitions.GetCount());
    const tlProperty* name = definitions.GetNth(0);
    EXPECT_EQ("TOC name", name->GetName());
    EXPECT_EQ("Table of Contents", name->GetValueAsString());
    EXPECT_EQ("choice", name->GetEditorKind());
    const wxArrayString choices = name->GetChoices();
    ASSERT_EQ(2u, choices.GetCount());
    EXPECT_EQ("Table of Contents", choices[0]);
    EXPECT_EQ("Figures", choices[1]);

    // The dialog's choice is what the writer looks up.
    tlProperties object;
    // Stands in for the user's choice. The value is set on the definition itself, which
    // PropertiesToObject then reads.
    definitions.GetNth(0)->SetValue(wxVariant(wxString("Figures"), "TOC name"));
    contents->PropertiesToObject(object, definitions);
    // The definition is called "TOC name", and the field stores it with the "Field-" prefix.
    EXPECT_EQ("Figures", object.GetString("Field-TOC name"));
    wxRichTextSpecialObject special;
    special.GetProperties() = object;
    // Reads the name back with the template's own lookup, so the stored key and the one looked up
    // have to agree.
    EXPECT_EQ("Figures", qbRichTextTOCFieldTemplate::GetTOCName(special));
}
