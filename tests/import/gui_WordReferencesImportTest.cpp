// A Word document split into book sections by the import: its references, links and sequence
// fields as the project has them afterwards. The import reads its settings through the program's
// project manager, which needs a display.

#include "DocumentImportFixture.h"
#include "DocumentTestSupport.h"
#include "HTMLReaderFixture.h"
#include "ImportTestFiles.h"
#include "ProducerRun.h"
#include "../foundation/ZipBytes.h"

#include "build/BookSections.h"
#include "documents/fields/qbRichTextFieldTemplates.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/PathUtils.h"
#include "framework/tsProjectManager.h"
#include "import/DocumentImport.h"
#include "project/qbLinkResolutionContext.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/sstream.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace quobe::test;

namespace {

// What the sections an import made hold: their cross-references (link and type), the links of
// their runs by the runs' text, and their bookmarks.
struct SectionReferences
{
    std::vector<wxString> references;
    std::map<wxString, wxString> links;
    wxArrayString bookmarks;
};

class WordReferencesImportTest : public DocumentImportFixture
{
protected:
    WordReferencesImportTest()
    {
        RegisterFieldTemplates(*m_templates.Registry());
        m_templates.Registry()->BuildIndex();
    }

    // Imports the file with cross-references on, as the setting asks, and answers its first two
    // sections.
    std::pair<qbTextSectionScrap*, qbTextSectionScrap*> Import(const wxString& name)
    {
        // The import reads its cross-reference setting through the program's settings.
        std::unique_ptr<tsProjectManager> own;
        if (!tsProjectManager::Get())
            own = std::make_unique<tsProjectManager>();
        tsProjectManager* manager = tsProjectManager::Get();
        wxConfigBase* previous = manager->GetConfig();
        wxStringInputStream seeded("[Misc]\nImportCrossReferences=1\n");
        wxFileConfig settings(seeded);
        manager->SetConfig(&settings, false);
        const size_t before = m_content->GetChildren().size();
        qbTextSectionScrap* first = ImportWordDocument(In(name), m_content, m_data, nullptr, nullptr, false, m_messages);
        manager->SetConfig(previous, false);
        if (!first || m_content->GetChildren().size() != before + 2)
            return {first, nullptr};
        return {first, wxDynamicCast(m_content->GetChildren().back(), qbTextSectionScrap)};
    }

    static SectionReferences ReferencesIn(qbTextSectionScrap* section)
    {
        SectionReferences found;
        wxRichTextBuffer content;
        section->LoadIntoBuffer(content, nullptr);
        wxRichTextObjectIterator it;
        if (!it.Init(&content, wxRichTextObjectIterator::Descend))
            return found;
        for (it.FirstObject(); it.IsInlineObject(); it.NextObject()) {
            wxRichTextObject* object = it.GetObject();
            if (IsSpecialObject(object, "cross-ref"))
                found.references.push_back(object->GetProperties().GetPropertyString("Field-Link") + " " +
                                           object->GetProperties().GetPropertyString("Field-Type"));
            if (IsSpecialObject(object, "bookmark"))
                found.bookmarks.Add(GetObjectIdOrBookmark(object));
            if (auto* text = wxDynamicCast(object, wxRichTextPlainText); text && text->GetAttributes().HasURL())
                found.links[text->GetText()] = text->GetAttributes().GetURL();
        }
        return found;
    }
};

// A Word document written here: two sections, the first referring in every way Word has to a
// bookmark of the second, one of them with a name no link could carry as it stands.
std::string TwoSectionReferences()
{
    const auto run = [](const std::string& text) {
        return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
    };
    const auto field = [&run](const std::string& instruction, const std::string& result) {
        return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> " +
               instruction + " </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" +
               run(result) + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    };
    const std::string body =
        "<w:p>" + run("Opening words.") + "</w:p><w:p>" + run("See ") + field("REF target \\h", "Target words") +
        run(" on page ") + field("PAGEREF target \\h", "2") + run(", ") +
        "<w:hyperlink w:anchor=\"target\">" + run("the jump") + "</w:hyperlink>" + run(", ") +
        field("HYPERLINK \\l \"target\"", "the field jump") + run(" and ") +
        "<w:hyperlink w:anchor=\"odd name;x\">" + run("the odd jump") + "</w:hyperlink>" + run(".") +
        "<w:pPr><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:pPr></w:p>" +
        "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"target\"/>" + run("Target words") +
        "<w:bookmarkEnd w:id=\"1\"/></w:p><w:p><w:bookmarkStart w:id=\"2\" w:name=\"odd name;x\"/>" +
        run("Figure ") + field("SEQ Figure \\* roman", "i") + field("SEQ Tally", "1") +
        "<w:bookmarkEnd w:id=\"2\"/></w:p><w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\"/></w:sectPr>";
    return MinimalWordPackage(
        "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>" +
        body + "</w:body></w:document>");
}

TEST_F(WordReferencesImportTest, ReferencesToABookmarkOfAnotherSectionLeadToThatSection)
{
    WriteText(In("refs.docx"), TwoSectionReferences());
    const auto [first, second] = Import("refs.docx");
    ASSERT_NE(nullptr, first) << m_messages;
    ASSERT_NE(nullptr, second) << m_messages;
    const wxString there = wxString() << second->GetId() << ",";

    const SectionReferences opening = ReferencesIn(first);
    // The reference and the page reference name the bookmark in the section that holds it now.
    EXPECT_EQ((std::vector<wxString>{there + "target Bookmark", there + "target Bookmark"}), opening.references);
    EXPECT_EQ("doc:" + there + "target", opening.links.at("the jump"));
    EXPECT_EQ("doc:" + there + "target", opening.links.at("the field jump"));
    EXPECT_EQ("doc:" + there + "odd_name_x", opening.links.at("the odd jump"));
    EXPECT_EQ("target,odd_name_x", wxJoin(ReferencesIn(second).bookmarks, ','));

    // The sequence fields' categories are the project's now, Figure numbered as the document asked.
    const wxRichTextSequenceDefinitionList& sequences = m_project->GetProjectData().m_sequenceDefinitions;
    EXPECT_EQ("Illustration,Figure,Table,Tally", wxJoin(GetSequenceNames(sequences), ','));
    EXPECT_EQ(wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER, sequences.Item(1).m_numberingStyle);
}

// LibreOffice writes its references to a heading and to a caption's number as REF and PAGEREF
// fields to bookmarks, and a page style of its own as a section of the Word document.
TEST_F(WordReferencesImportTest, LibreOfficeReferencesIntoALaterPageStyleLeadToItsSection)
{
    if (FindFileInPath("soffice").empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    WriteText(In("parts.fodt"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
              "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
              "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
              "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
              "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.3\" "
              "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:styles>"
              "<style:style style:name=\"H1\" style:display-name=\"Heading 1\" style:family=\"paragraph\" "
              "style:default-outline-level=\"1\"/></office:styles><office:automatic-styles>"
              "<style:style style:name=\"PL\" style:family=\"paragraph\" style:parent-style-name=\"H1\" "
              "style:master-page-name=\"Wide\"/><style:page-layout style:name=\"pm2\"><style:page-layout-properties "
              "fo:page-width=\"29.7cm\" fo:page-height=\"21cm\"/></style:page-layout></office:automatic-styles>"
              "<office:master-styles><style:master-page style:name=\"Standard\"/><style:master-page "
              "style:name=\"Wide\" style:page-layout-name=\"pm2\"/></office:master-styles><office:body><office:text>"
              "<text:sequence-decls><text:sequence-decl text:display-outline-level=\"0\" text:name=\"Figure\"/>"
              "</text:sequence-decls><text:h text:outline-level=\"1\" text:style-name=\"H1\">Opening</text:h>"
              "<text:p>See <text:bookmark-ref text:reference-format=\"text\" text:ref-name=\"wide\">Second "
              "Part</text:bookmark-ref> on page <text:bookmark-ref text:reference-format=\"page\" "
              "text:ref-name=\"wide\">5</text:bookmark-ref> and figure <text:sequence-ref "
              "text:reference-format=\"value\" text:ref-name=\"refFigure0\">1</text:sequence-ref>.</text:p>"
              "<text:h text:outline-level=\"1\" text:style-name=\"PL\"><text:bookmark-start text:name=\"wide\"/>"
              "Second Part<text:bookmark-end text:name=\"wide\"/></text:h><text:p>Figure <text:sequence "
              "text:ref-name=\"refFigure0\" text:name=\"Figure\" text:formula=\"ooow:Figure+1\" "
              "style:num-format=\"1\">1</text:sequence>: a caption.</text:p></office:text></office:body>"
              "</office:document>");
    std::string said;
    ASSERT_TRUE(ConvertToWord("parts", said)) << said;
    const auto [first, second] = Import("parts.docx");
    ASSERT_NE(nullptr, first) << m_messages;
    ASSERT_NE(nullptr, second) << m_messages;
    const wxString there = wxString() << second->GetId() << ",";
    const SectionReferences opening = ReferencesIn(first);
    ASSERT_EQ(3u, opening.references.size());
    EXPECT_EQ(there + "wide Bookmark", opening.references[0]);
    EXPECT_EQ(there + "wide Bookmark", opening.references[1]);
    // The caption's number is a bookmark of its own around the sequence field.
    EXPECT_TRUE(opening.references[2].StartsWith(there)) << opening.references[2];
    const wxString captionMark = opening.references[2].AfterFirst(',').BeforeFirst(' ');
    EXPECT_NE(wxNOT_FOUND, ReferencesIn(second).bookmarks.Index(captionMark)) << captionMark;
    EXPECT_NE(wxNOT_FOUND, GetSequenceNames(m_project->GetProjectData().m_sequenceDefinitions).Index("Figure"));
}

} // namespace
