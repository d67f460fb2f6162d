// A Word document split into book sections by the import: its references, links and sequence
// fields as the project has them afterwards. The import reads its settings through the program's
// project manager, which needs a display.

#include "DocumentImportFixture.h"
#include "DocumentTestSupport.h"
#include "HTMLReaderFixture.h"
#include "ImportTestFiles.h"
#include "../foundation/ZipBytes.h"

#include "build/BookSections.h"
#include "documents/fields/qbRichTextFieldTemplates.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "import/DocumentImport.h"
#include "project/qbLinkResolutionContext.h"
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
#include <vector>

using namespace quobe::test;

namespace {

using WordReferencesImportTest = DocumentImportFixture;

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
    return ZipBytes(
        {{"[Content_Types].xml",
          "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
         {"_rels/.rels",
          "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
          "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
         {"word/document.xml",
          "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>" +
              body + "</w:body></w:document>"}});
}

TEST_F(WordReferencesImportTest, ReferencesToABookmarkOfAnotherSectionLeadToThatSection)
{
    RegisterFieldTemplates(*m_templates.Registry());
    m_templates.Registry()->BuildIndex();
    // The import reads its cross-reference setting through the program's settings.
    std::unique_ptr<tsProjectManager> own;
    if (!tsProjectManager::Get())
        own = std::make_unique<tsProjectManager>();
    tsProjectManager* manager = tsProjectManager::Get();
    wxConfigBase* previous = manager->GetConfig();
    wxStringInputStream seeded("[Misc]\nImportCrossReferences=1\n");
    wxFileConfig settings(seeded);
    manager->SetConfig(&settings, false);
    WriteText(In("refs.docx"), TwoSectionReferences());
    qbTextSectionScrap* first = ImportWordDocument(In("refs.docx"), m_content, m_data, nullptr, nullptr, false, m_messages);
    manager->SetConfig(previous, false);
    ASSERT_NE(nullptr, first) << m_messages;
    auto* second = wxDynamicCast(m_content->GetChildren().back(), qbTextSectionScrap);
    ASSERT_NE(nullptr, second);
    ASSERT_NE(first, second);
    const wxString there = wxString() << second->GetId() << ",";

    wxRichTextBuffer opening;
    first->LoadIntoBuffer(opening, nullptr);
    std::vector<wxString> references;
    std::map<wxString, wxString> links;
    wxRichTextObjectIterator it;
    ASSERT_TRUE(it.Init(&opening, wxRichTextObjectIterator::Descend));
    for (it.FirstObject(); it.IsInlineObject(); it.NextObject()) {
        wxRichTextObject* object = it.GetObject();
        if (IsSpecialObject(object, "cross-ref"))
            references.push_back(object->GetProperties().GetPropertyString("Field-Link") + " " +
                                 object->GetProperties().GetPropertyString("Field-Type"));
        if (auto* text = wxDynamicCast(object, wxRichTextPlainText); text && text->GetAttributes().HasURL())
            links[text->GetText()] = text->GetAttributes().GetURL();
    }
    // The reference and the page reference name the bookmark in the section that holds it now.
    EXPECT_EQ((std::vector<wxString>{there + "target Bookmark", there + "target Bookmark"}), references);
    EXPECT_EQ("doc:" + there + "target", links["the jump"]);
    EXPECT_EQ("doc:" + there + "target", links["the field jump"]);
    EXPECT_EQ("doc:" + there + "odd_name_x", links["the odd jump"]);

    wxRichTextBuffer later;
    second->LoadIntoBuffer(later, nullptr);
    wxArrayString bookmarks;
    ASSERT_TRUE(it.Init(&later, wxRichTextObjectIterator::Descend));
    for (it.FirstObject(); it.IsInlineObject(); it.NextObject())
        if (IsSpecialObject(it.GetObject(), "bookmark"))
            bookmarks.Add(GetObjectBookmarkName(it.GetObject()));
    EXPECT_EQ("target,odd_name_x", wxJoin(bookmarks, ','));

    // The sequence fields' categories are the project's now, Figure numbered as the document asked.
    const wxRichTextSequenceDefinitionList& sequences = m_project->GetProjectData().m_sequenceDefinitions;
    EXPECT_EQ("Illustration,Figure,Table,Tally", wxJoin(GetSequenceNames(sequences), ','));
    EXPECT_EQ(wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER, sequences.Item(1).m_numberingStyle);
}

} // namespace
