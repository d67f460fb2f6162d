// The project concordance: style uses gathered from the book's sections and from the page styles'
// headers and footers, automatic styles counted as the style they are made from, base styles of used
// styles counted too, only the kinds asked for, and an open editor's unsaved text in place of the
// stored one.

#include "../project/InMemoryProject.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsDocumentLoadGuard.h"
#include "richtextutils/PageStyleStream.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "richtextutils/wxRichTextConcordance.h"
#include "richtextutils/wxRichTextPageLayoutStyle.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextstyles.h>

namespace {

using quobe::test::InMemoryProjectTest;
using Map = wxRichTextConcordance::UsageMap;

// Style kinds only, without headings and anchors; a build with these flags counts uses but
// collects no entries.
const int kAllStyles = wxRICHTEXT_CONCORDANCE_PARAGRAPH_STYLES | wxRICHTEXT_CONCORDANCE_CHARACTER_STYLES |
                       wxRICHTEXT_CONCORDANCE_LIST_STYLES | wxRICHTEXT_CONCORDANCE_BOX_STYLES;

class ProjectConcordanceTest : public InMemoryProjectTest
{
protected:
    // The base styles form a chain, Quote on Body on Normal, so one paragraph in Quote is also a
    // use of Body and of Normal. Footers and Aside stand alone and count only when used directly.
    // The folders come first because the tests add their documents to them.
    ProjectConcordanceTest()
    {
        m_project.EnsureRootFolders();
        auto paragraphStyle = [this](const wxString& name, const wxString& base) {
            auto* style = new wxRichTextParagraphStyleDefinition(name);
            style->SetBaseStyle(base);
            m_sheet.AddParagraphStyle(style);
        };
        paragraphStyle("Normal", "");
        paragraphStyle("Body", "Normal");
        paragraphStyle("Quote", "Body");
        paragraphStyle("Footers", "");
        paragraphStyle("Aside", "");
        m_sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Strong"));
        m_sheet.AddListStyle(new wxRichTextListStyleDefinition("Bullet List 1"));
    }
    // The setting is static and would otherwise carry over into later tests.
    ~ProjectConcordanceTest() override { tsDocumentLoadGuard::SetKeepDocumentsLoaded(false); }

    // One paragraph of the style, with a span of the character style when one is given.
    void Store(qbRichTextScrap* document, const wxString& paragraphStyle, const wxString& characterStyle = "",
               const wxString& listStyle = "")
    {
        // The text is put in here and not read from storage, so the document is marked as loaded
        // before it is stored to.
        document->SetLoaded(true);
        wxRichTextBuffer buffer;
        wxRichTextAttr attributes;
        attributes.SetParagraphStyleName(paragraphStyle);
        if (!listStyle.empty())
            attributes.SetListStyleName(listStyle);
        buffer.AddParagraph("Some words.", &attributes);
        if (!characterStyle.empty()) {
            wxRichTextAttr span;
            span.SetCharacterStyleName(characterStyle);
            // The range includes both ends: 0 to 3 is the word "Some".
            buffer.SetStyle(wxRichTextRange(0, 3), span);
        }
        ASSERT_TRUE(document->StoreFromBuffer(buffer));
        buffer.SetStyleSheet(nullptr);
    }

    wxRichTextStyleSheet m_sheet;
};

TEST_F(ProjectConcordanceTest, CountsTheBookAndThePageStylesThroughAutomaticAndBaseStyles)
{
    auto* first = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "One");
    // The sheet has no "Quote + Bold"; the name is an automatic style made from Quote, and the
    // table below expects its use under Quote and none under its own name.
    Store(first, "Quote + Bold", "Strong", "Bullet List 1");
    auto* second = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Two");
    Store(second, "Normal");
    // Outside the book: not the concordance's business.
    Store(Add<qbRichTextScrap>(m_project.GetScrapsFolder(), "Idea"), "Aside");
    wxRichTextMasterPageStyle page;
    page.m_name = "Standard";
    wxRichTextAttr footer;
    footer.SetParagraphStyleName("Footers");
    page.m_footerFirstPage.AddParagraph("Page", &footer);
    m_project.GetProjectData().m_pageStyles.Add(page);

    wxRichTextConcordance concordance;
    ASSERT_TRUE(m_project.BuildProjectConcordance(concordance, &m_sheet, kAllStyles));
    // Normal has two uses: one at the end of the chain from the first section, Quote to Body to
    // Normal, and one directly from the second. Aside stays at 0 because its document lies in the
    // scraps folder.
    const struct
    {
        Map map;
        const char* name;
        int uses;
    } rows[] = {
        {wxRichTextConcordance::ParagraphStyles, "Quote", 1},
        {wxRichTextConcordance::ParagraphStyles, "Quote + Bold", 0},
        {wxRichTextConcordance::ParagraphStyles, "Body", 1},
        {wxRichTextConcordance::ParagraphStyles, "Normal", 2},
        {wxRichTextConcordance::ParagraphStyles, "Footers", 1},
        {wxRichTextConcordance::ParagraphStyles, "Aside", 0},
        {wxRichTextConcordance::CharacterStyles, "Strong", 1},
        {wxRichTextConcordance::ListStyles, "Bullet List 1", 1},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.uses, concordance.GetUsageCount(row.map, row.name)) << row.name;
    EXPECT_EQ(0u, concordance.GetCount()) << "style counts alone collect no entries";
    const std::vector<int> order{static_cast<int>(first->GetId()), static_cast<int>(second->GetId())};
    EXPECT_EQ(order, concordance.GetSectionOrder()) << "each section once per unit, headers and footers not";

    // Asked for one kind, the concordance counts that kind alone.
    ASSERT_TRUE(m_project.BuildProjectConcordance(concordance, &m_sheet, wxRICHTEXT_CONCORDANCE_CHARACTER_STYLES));
    EXPECT_TRUE(concordance.GetUsedNames(wxRichTextConcordance::ParagraphStyles).IsEmpty());
    EXPECT_EQ(1, concordance.GetUsageCount(wxRichTextConcordance::CharacterStyles, "Strong"));
}

// A rich-text editor without windows, holding edits not yet stored.
class UnsavedEditorView : public tsRichTextDocumentView
{
public:
    bool CreateWindow(wxWindow*) override { return true; }
    wxRichTextBuffer* GetEditorBuffer() const override { return &editor; }

    // Mutable because GetEditorBuffer is const yet has to hand out a buffer that can be changed.
    mutable wxRichTextBuffer editor;
};

TEST_F(ProjectConcordanceTest, AnOpenEditorsUnsavedTextIsWhatCounts)
{
    auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "One");
    Store(section, "Aside");
    UnsavedEditorView view;
    wxRichTextAttr quote;
    quote.SetParagraphStyleName("Quote");
    view.editor.AddParagraph("Typed since.", &quote);
    // The section now points to a local view. The stored text says Aside and the editor says
    // Quote, and the counts of 1 for Quote and 0 for Aside below show that the editor's text takes
    // the place of the stored one and is not added to it.
    section->SetView(&view);

    wxRichTextConcordance concordance;
    ASSERT_TRUE(m_project.BuildProjectConcordance(concordance, &m_sheet, kAllStyles));
    EXPECT_EQ(1, concordance.GetUsageCount(wxRichTextConcordance::ParagraphStyles, "Quote"));
    EXPECT_EQ(0, concordance.GetUsageCount(wxRichTextConcordance::ParagraphStyles, "Aside"));
    // The section belongs to the project and outlives the view, so the pointer has to go before
    // the view does.
    section->SetView(nullptr);
}

TEST_F(ProjectConcordanceTest, FindsHeadingsAndBookmarksWhenAskedForThem)
{
    auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "One");
    section->SetLoaded(true);
    wxRichTextBuffer buffer;
    wxRichTextAttr heading;
    heading.SetParagraphStyleName("Heading 1");
    buffer.AddParagraph("Start", &heading);
    // Has to be set before the buffer is stored, since the concordance reads the stored text.
    // Wrapped in wxString because a plain char pointer would pick the overload that takes bool.
    buffer.GetChild(0)->GetProperties().SetProperty("Id", wxString("start"));
    buffer.AddParagraph("Text.");
    ASSERT_TRUE(section->StoreFromBuffer(buffer));
    buffer.SetStyleSheet(nullptr);

    wxRichTextConcordance concordance;
    ASSERT_TRUE(m_project.BuildProjectConcordance(concordance, &m_sheet,
                                                  wxRICHTEXT_CONCORDANCE_HEADINGS | wxRICHTEXT_CONCORDANCE_ANCHORS));
    const int found = concordance.FindItem("start");
    ASSERT_NE(-1, found);
    // The paragraph has both a heading style and an Id; the Id is the name it is found by, and its
    // kind is heading, not anchor.
    EXPECT_EQ(wxRICHTEXT_CONCORDANCE_HEADING, concordance.GetItem(found).m_kind);
    EXPECT_EQ(static_cast<int>(section->GetId()), concordance.GetItem(found).m_section);
    EXPECT_EQ(nullptr, concordance.GetItem(found).m_object) << "the stored text it was read from is gone";
}

} // namespace
