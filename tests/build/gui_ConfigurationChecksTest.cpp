// What a compile says about the configuration and the project: a clean project gives nothing, and
// each fault made in it gives its own message, at its level, and only that message.

#include "BuildTestSupport.h"
#include "build/ConfigurationChecks.h"
#include "project/InMemoryProject.h"

#include "documents/qbTextSectionScrap.h"
#include "framework/tsImageDocument.h"
#include "project/cdCoverDesign.h"
#include "project/qbBookmarkRegistry.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbBuildState.h"
#include "richtextutils/wxStyleSheetDatabase.h"

#include <wx/image.h>

#include <gtest/gtest.h>
#include <wx/richtext/richtextstyles.h>

#include <cctype>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace quobe::test;

// A build host that answers true to each boolean advanced setting except the one named in off.
// Optional warnings are therefore switched on while a project is checked, and a case can silence
// one of them by its name alone. Everything else a build asks of the host is left to
// RecordingHost.
class WarningsOnHost : public RecordingHost
{
public:
    // The null test comes first, so name is not compared with a null pointer while no setting is
    // switched off.
    bool GetAdvancedSettingBool(const wxString& name) const override { return !off || name != off; }
    // Borrowed text, so it must outlive the check; the case that uses it assigns a string literal.
    // Null means that no setting is off.
    const char* off = nullptr;
};

// Adds a style that may lack a font size, a font face or both. The sheet owns the new style from
// AddParagraphStyle on, so callers must not delete the pointer they get back.
wxRichTextParagraphStyleDefinition* ParagraphStyle(wxRichTextStyleSheet& sheet, const wxString& name,
                                                   bool withSize, bool withFace)
{
    auto* style = new wxRichTextParagraphStyleDefinition(name);
    // New attributes have no flags set. What the two conditions skip is therefore absent from the
    // style, and not present with a default value, which is the difference the style check looks
    // for.
    wxRichTextAttr attributes;
    if (withSize)
        attributes.SetFontSize(12);
    if (withFace)
        attributes.SetFontFaceName("Serif");
    style->SetStyle(attributes);
    sheet.AddParagraphStyle(style);
    return style;
}

// A table of contents for the whole book, with its entries as (title, target) pairs.
wxTableOfContents WholeBookContents(std::initializer_list<std::pair<const char*, wxString>> entries,
                                    int contentsPage = -1, bool automatic = false)
{
    wxTableOfContents table;
    // The contents page is given by its document id; callers that have no such page leave it at
    // -1.
    table.GetTOCInfo().m_contentsPageId = contentsPage;
    table.GetTOCInfo().m_autoGenerateTable = automatic;
    // Entries go in as listed, so the first pair becomes the first entry, the one the Kindle
    // bookmark cases turn on.
    for (const auto& [title, target] : entries)
        table.GetNavMap().AddItem(ebNavMapItem(1, title, target));
    return table;
}

// The text is one paragraph of it, and a picture of that width follows when the width is not 0.
void SetSectionContent(qbTextSectionScrap& section, const wxString& text, int pictureWidth)
{
    // The content comes from the buffer below and not from a file, so the section is marked as
    // loaded before anything is stored in it.
    section.SetLoaded(true);
    wxRichTextBuffer buffer;
    buffer.AddParagraph(text);
    // The height is fixed and only the width varies between cases, so a different result for 199
    // and 200 can come from the width alone.
    if (pictureWidth > 0) {
        wxImage picture(pictureWidth, 20);
        buffer.AddImage(picture);
    }
    // Objects added to a buffer have no valid positions until the ranges are recalculated, so this
    // has to come before the buffer is stored.
    buffer.UpdateRanges();
    section.StoreFromBuffer(buffer);
}

// Builds a project so complete that both check passes stay silent, then lets a case change it
// through the helpers and collect the messages with Check(). Because silence is the starting
// point, whatever Check() returns comes from the change a case made. A value altered in the
// constructor can therefore disturb many cases at once, and ACleanProjectGivesNoMessage is the
// first test to look at when that happens.
class ConfigurationChecksTest : public InMemoryProjectTest
{
public:
    // The faults are made from outside.
    using InMemoryProjectTest::Add;
    using InMemoryProjectTest::m_project;

    ConfigurationChecksTest()
    {
        // The host is handed over as a raw pointer to a member, so it stays installed just for the
        // life of this fixture and the destructor has to take it out again.
        qbBuildHost::Set(&m_host);
        // The content folder must exist before sections can be added to it further down.
        m_project.EnsureRootFolders();
        qbQuobeProjectData& data = m_project.GetProjectData();
        // One case gives its first section the title "ROSES" to match this title, so the two have
        // to change together.
        data.m_basicInfo.SetTitle("Roses");
        data.m_basicInfo.SetAuthor("Ann Gardener");
        data.m_basicInfo.SetPublisher("Garden Press");
        data.m_basicInfo.SetIdentifier("urn:roses");
        wxRichTextStyleSheet sheet;
        // The configuration below names the sheet "Book" and the style cases look it up by the
        // same name.
        sheet.SetName("Book");
        ParagraphStyle(sheet, "Normal", true, true);
        data.m_styleSheets.AddSheet(sheet);
        cdCoverDesign cover;
        cover.SetName("Front");
        // One object is enough: a design without any is reported as empty.
        cover.AddObject(cdGraphicObject("Title", 0));
        data.m_coverDesigns.AddDesign(cover);
        // Two sections are the least that keeps the tip about a single book section away. They are
        // also what Section(0) and Section(1) return, so their order matters.
        for (const char* title : {"One", "Two"})
            Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        qbBuildConfiguration configuration("Epub", "");
        // Switching all formats off first makes the result independent of what a new configuration
        // enables. Epub alone is left, since a second format brings a message of its own.
        configuration.SetAllFormatsEnabled(false);
        configuration.SetFormatEnabled("epub", true);
        configuration.SetString("Style sheet", "Book");
        // With version 3 neither the NCX error nor the popup footnotes warning applies; the cases
        // about those set the version to 2.
        configuration.SetString("Epub version", "3");
        configuration.SetString("Cover design", "Front");
        configuration.SetString("Book file name", "%FILENAME%");
        // Without a generated table of contents, and with no section marked as one, the project
        // would draw a warning.
        configuration.SetBool("Generate table of contents", true);
        configuration.SetBool("Popup footnotes", false);
        data.m_configurations.AddConfiguration(configuration);
        // Index 0 is also the item that Configuration() returns, so the current configuration and
        // the one handed to the checks are the same.
        m_project.SetCurrentConfigurationIndex(0);
    }
    // Runs before m_host is destroyed, so the global host pointer does not outlive the object it
    // points to.
    ~ConfigurationChecksTest() override { qbBuildHost::Set(nullptr); }

    // Returns the configuration held by the project, not the local one the constructor filled, so
    // a change made here is seen by Check().
    qbBuildConfiguration& Configuration() { return *m_project.GetProjectData().m_configurations.GetItem(0); }
    // Counts the children of the content folder in their present order: 0 is "One", 1 is "Two" and
    // 2 is the first document a case appends. The index must be below the number of children. A
    // case that moves or removes a section changes what the later indexes mean.
    tsDocument* Section(size_t index) const
    {
        return *std::next(m_project.GetContentFolder()->GetChildren().begin(), static_cast<long>(index));
    }
    // Leaving the bookmark out gives a target that names the document alone, which is what the
    // cases about a missing bookmark need.
    wxString Target(size_t index, const wxString& bookmark = wxString()) const
    {
        return FormatDocumentLinkTarget(Section(index)->GetId(), bookmark);
    }
    // A project starts with one table of contents, without entries; this one takes its place.
    void SetFirstContents(const wxTableOfContents& table)
    {
        // EnsureOne guarantees that item 0 exists before it is overwritten. Tables a case adds
        // afterwards follow it and count as further ones.
        wxTablesOfContent& tables = m_project.GetProjectData().m_tablesOfContents;
        tables.EnsureOne();
        tables.GetItem(0) = table;
    }
    // Replaces Epub by Kindle instead of adding it, because both together give a tip. The units
    // are set to Em to keep the Look Inside warning away, so that only the navigation entries can
    // still give a message.
    void MakeKindleBook()
    {
        Configuration().SetFormatEnabled("epub", false);
        Configuration().SetFormatEnabled("mobi", true);
        Configuration().SetString("Paragraph dimension units", "Em");
    }
    // Appends a third section, reached as Section(2), and makes it the contents page of the first
    // table. The page is created first because the entries need its id. Of the three entries, the
    // one to the page's own "tableofcontents" bookmark and the one to section "One" are accepted;
    // "Stray" names another bookmark inside the page and is the one reported.
    void AddContentsPage()
    {
        auto* page = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Contents");
        SetFirstContents(WholeBookContents(
            {{"Contents", FormatDocumentLinkTarget(page->GetId(), "tableofcontents")},
             {"One", Target(0, "one")},
             {"Stray", FormatDocumentLinkTarget(page->GetId(), "stray")}},
            page->GetId()));
    }

    // Every message of both passes, as the message window lists them.
    std::vector<wxString> Check()
    {
        // Messages gather in the project, so they are cleared first and the result holds those of
        // this run alone.
        m_project.GetAllBuildMessages().Clear();
        // The two passes run in this order, and the expected lists are compared in order, so
        // swapping them could fail a case with several messages.
        ReportConfigurationChecksBeforeGeneration(m_project, &Configuration());
        ReportConfigurationChecksAfterGeneration(m_project, &Configuration(), false);
        std::vector<wxString> texts;
        const ebEpubErrors& messages = m_project.GetAllBuildMessages();
        for (size_t i = 0; i < messages.GetCount(); ++i)
            texts.push_back(messages.Item(i).GetText());
        return texts;
    }

    // Belongs to the derived fixture, so it is destroyed before the project in the base class. The
    // destructor body has already uninstalled it by then.
    WarningsOnHost m_host;
};

} // namespace

// Secures the starting point of the fault cases. If this fails, unexpected messages in the other
// tests probably come from the fixture and not from the fault under test.
TEST_F(ConfigurationChecksTest, ACleanProjectGivesNoMessage)
{
    EXPECT_EQ(std::vector<wxString>{}, Check());
}

namespace {

// One row of the fault table: a change to the clean project and the complete list of messages it
// must cause.
struct FaultCase
{
    // Becomes the test's name once other characters are turned into underscores, so two rows must
    // still differ after that replacement.
    const char* name;
    // Receives the fixture as an argument because the table is built before any fixture exists.
    std::function<void(ConfigurationChecksTest&)> make;
    // Full texts with their level, in the order they are reported. An empty list means that the
    // change must pass without a message.
    std::vector<wxString> expected;
};

// The case's name stands for it in the test's name and its messages.
void PrintTo(const FaultCase& fault, std::ostream* out)
{
    *out << fault.name;
}

// A new fixture is constructed for each row, so a change made by one case is not visible to the
// next.
class EachFault : public ConfigurationChecksTest, public ::testing::WithParamInterface<FaultCase>
{
};

// Many faults are followed by a near twin with an empty list. The pair marks where a check begins
// to apply, so a change to one row should be weighed against its neighbours.
const FaultCase kFaults[] = {
        {"a style without size or face",
         [](ConfigurationChecksTest& t) {
             // The sheet is looked up in the project, so the new styles land where the checks read
             // them. "Body" lacks both values and still gives a single message that names both.
             wxRichTextStyleSheet* sheet = t.m_project.GetProjectData().m_styleSheets.FindSheet("Book");
             ParagraphStyle(*sheet, "Body", false, false);
             // Exempt by its name.
             ParagraphStyle(*sheet, "HTML Code", false, true);
         },
         {"WARNING (Quobe): missing font size, missing font face name in style Body, style sheet Book."}},
        {"styles that meet in CSS",
         [](ConfigurationChecksTest& t) {
             // The added style has a size and a face, so the clash of names is all there is to
             // report.
             wxRichTextStyleSheet* sheet = t.m_project.GetProjectData().m_styleSheets.FindSheet("Book");
             ParagraphStyle(*sheet, "P_Normal", true, true);
         },
         {"WARNING (Quobe): style names 'P_Normal' and 'Normal' will be written to CSS with the same name."}},
        {"styles that meet in CSS, when names are abbreviated",
         [](ConfigurationChecksTest& t) {
             // The same clash as in the case before, but with abbreviated style names the warning
             // is not given.
             ParagraphStyle(*t.m_project.GetProjectData().m_styleSheets.FindSheet("Book"), "P_Normal", true, true);
             t.Configuration().SetBool("Abbreviate style names", true);
         },
         {}},
        {"styles that meet in CSS, beside an accented name",
         [](ConfigurationChecksTest& t) {
             // The same two names clash again. Here a further style whose name goes beyond ASCII
             // is enough for the warning not to appear.
             wxRichTextStyleSheet* sheet = t.m_project.GetProjectData().m_styleSheets.FindSheet("Book");
             ParagraphStyle(*sheet, "P_Normal", true, true);
             ParagraphStyle(*sheet, wxString::FromUTF8("Citación"), true, true);
         },
         {}},
        {"popup footnotes in Epub 2",
         [](ConfigurationChecksTest& t) {
             t.Configuration().SetBool("Popup footnotes", true);
             t.Configuration().SetString("Epub version", "2");
             // Epub 2 without an NCX is an error of its own, so the NCX is switched on to leave
             // the footnotes warning alone.
             t.Configuration().SetBool("Generate NCX", true);
         },
         {"WARNING (Quobe): popup footnotes mode needs the Epub version to be 3."}},
        {"popup endnotes for Apple Books",
         [](ConfigurationChecksTest& t) {
             // The warning needs popup footnotes, the iBooks option and endnotes mode together.
             // The version stays at 3, which keeps the version warning out.
             t.Configuration().SetBool("Popup footnotes", true);
             t.Configuration().SetBool("Optimize for iBooks", true);
             t.m_project.GetProjectData().m_footnotesInfo.m_endnotesMode = true;
         },
         {"WARNING (Quobe): popup footnotes do not work on Apple Books if endnotes mode is chosen."}},
        {"no format", [](ConfigurationChecksTest& t) { t.Configuration().SetAllFormatsEnabled(false); },
         {"ERROR (Quobe): no format was checked in configuration Epub."}},
        {"a picture document in the book",
         [](ConfigurationChecksTest& t) { t.Add<tsImageDocument>(t.m_project.GetContentFolder(), "Rose.png"); },
         {"WARNING (Quobe): image documents were found under Content."}},
        {"a plain text document in the book",
         [](ConfigurationChecksTest& t) { t.Add<qbRichTextScrap>(t.m_project.GetContentFolder(), "Notes"); },
         {"WARNING (Quobe): text documents were found under Content."}},
        {"no contents at all",
         [](ConfigurationChecksTest& t) { t.Configuration().SetBool("Generate table of contents", false); },
         {"WARNING (Quobe): no table of contents will be generated and no 'toc' guide type was found."}},
        {"Epub 2 without NCX",
         [](ConfigurationChecksTest& t) {
             // The reverse of the popup footnotes case for Epub 2, where the NCX is on and this
             // error does not appear.
             t.Configuration().SetString("Epub version", "2");
             t.Configuration().SetBool("Generate NCX", false);
         },
         {"ERROR (Quobe): you must check 'Generate NCX' for Epub 2."}},
        {"custom metadata",
         [](ConfigurationChecksTest& t) {
             t.m_project.GetProjectData().m_basicInfo.m_customMetaData.Add(ebMetaDataElement("x-shelf", "Shelf"));
         },
         {"WARNING (Quobe): you have custom metadata, which may cause book rejection."}},
        {"no title",
         [](ConfigurationChecksTest& t) { t.m_project.GetProjectData().m_basicInfo.SetTitle(""); },
         {"WARNING (Quobe): important metadata fields were not filled in: title",
          "WARNING (Quobe): a missing title will cause EpubCheck and Kindle file creation to fail."}},
        {"a tab in the identifier",
         [](ConfigurationChecksTest& t) { t.m_project.GetProjectData().m_basicInfo.SetIdentifier("urn:\troses"); },
         {"WARNING (Quobe): the book identifier contains tabs or newlines."}},
        {"a carriage return in the title",
         [](ConfigurationChecksTest& t) { t.m_project.GetProjectData().m_basicInfo.SetTitle("A\rB"); },
         {"ERROR (Quobe): the invalid character 13 (hex 0xD) was found in the metadata Title."}},
        {"a colon in the book file name",
         [](ConfigurationChecksTest& t) { t.Configuration().SetString("Book file name", "Roses: a life"); },
         {"WARNING (Quobe): the configuration option 'Book file name' contains invalid characters."}},
        {"one section",
         [](ConfigurationChecksTest& t) {
             // The section is taken out of the folder before it is deleted, so the folder does not
             // keep a pointer to a dead document.
             tsDocument* second = t.m_project.GetContentFolder()->GetChildren().back();
             t.m_project.GetContentFolder()->RemoveChild(second);
             delete second;
         },
         {"TIP (Quobe): the project only has one book section."}},
        {"an empty cover design",
         [](ConfigurationChecksTest& t) {
             // This design exists but holds no object, and the configuration has to select it by
             // name. In the next case the selected name finds no design at all.
             cdCoverDesign empty;
             empty.SetName("Blank");
             t.m_project.GetProjectData().m_coverDesigns.AddDesign(empty);
             t.Configuration().SetString("Cover design", "Blank");
         },
         {"WARNING (Quobe): the cover design 'Blank' is empty."}},
        {"a cover design that is gone",
         [](ConfigurationChecksTest& t) { t.Configuration().SetString("Cover design", "Back"); },
         {"WARNING (Quobe): the cover design Back specified in your configuration does not exist."}},
        {"no cover", [](ConfigurationChecksTest& t) { t.Configuration().SetString("Cover design", "(none)"); },
         {"WARNING (Quobe): no cover design was specified in your configuration."}},
        {"Epub and ODT together",
         [](ConfigurationChecksTest& t) { t.Configuration().SetFormatEnabled("odt", true); },
         {"WARNING (Quobe): multiple formats are enabled in configuration Epub."}},
        {"Epub and Kindle together",
         [](ConfigurationChecksTest& t) { t.Configuration().SetFormatEnabled("mobi", true); },
         {"TIP (Quobe): the Epub file for the configuration Epub should be used for Kindle only."}},
        {"Epub and Kindle together, the warning switched off",
         [](ConfigurationChecksTest& t) {
             t.Configuration().SetFormatEnabled("mobi", true);
             // The formats are the same as in the case before. The host now answers false for this
             // one setting, which is enough to suppress the tip.
             t.m_host.off = "Multiple formats warning";
         },
         {}},
        {"lists in a Kindle book",
         [](ConfigurationChecksTest& t) {
             t.Configuration().SetFormatEnabled("epub", false);
             t.Configuration().SetFormatEnabled("mobi", true);
             t.Configuration().SetString("Paragraph dimension units", "Em");
             // No section holds a list; the check goes by the count in the build state. The units
             // are already Em, so the Look Inside warning does not join this one.
             t.m_project.GetBuildState().m_listParagraphs = 2;
         },
         {"WARNING (Quobe): there are lists in your project, and the configuration option 'Use default list "
          "indentation' is not enabled. Enable for better Kindle compatibility."}},
        {"a Kindle book measured in points",
         [](ConfigurationChecksTest& t) {
             // The list count is left alone here, so the units are the only thing to report about
             // this Kindle book.
             t.Configuration().SetFormatEnabled("epub", false);
             t.Configuration().SetFormatEnabled("mobi", true);
             t.Configuration().SetString("Paragraph dimension units", "Points");
         },
         {"WARNING (Quobe): the configuration option 'Paragraph dimension units' is not set to Em. Set to Em for "
          "Amazon Look Inside compatibility."}},
        {"an entry inside the contents page", [](ConfigurationChecksTest& t) { t.AddContentsPage(); },
         {"WARNING (Quobe): the navmap points to \"Stray\" inside the table of contents which may be "
          "overwritten."}},
        {"an entry inside the contents page, which is not generated",
         [](ConfigurationChecksTest& t) {
             // The stray entry is the same as in the case before, but a contents page that is not
             // generated overwrites nothing, so it is accepted.
             t.AddContentsPage();
             t.Configuration().SetBool("Generate table of contents", false);
             // A contents page of guide type "toc" keeps the missing-contents warning away.
             wxDynamicCast(t.Section(2), qbTextSectionScrap)->GetSectionProperties()->m_guideType = "toc";
         },
         {}},
        {"a Kindle book whose first entry has no bookmark",
         [](ConfigurationChecksTest& t) {
             t.MakeKindleBook();
             // The second entry has a bookmark and the first has none, so the message must name
             // "One".
             t.SetFirstContents(
                 WholeBookContents({{"One", t.Target(0)}, {"Two", t.Target(1, "two")}}));
         },
         {"WARNING (Quobe): the first navmap entry, for \"One\", has no bookmark. This can cause incorrect "
          "navigation in Kindle ereaders."}},
        {"a Kindle book whose first entry names an anchor of a file",
         [](ConfigurationChecksTest& t) {
             t.MakeKindleBook();
             // The file name ties "one.xhtml#start" to the first section. The part after the hash
             // then counts as the bookmark, and the entry is accepted.
             wxDynamicCast(t.Section(0), qbRichTextScrap)->SetOutputFileName("one.xhtml");
             t.SetFirstContents(WholeBookContents({{"One", "one.xhtml#start"}}));
         },
         {}},
        {"an Epub whose first entry has no bookmark",
         [](ConfigurationChecksTest& t) {
             // The first entry lacks a bookmark just as in the Kindle case, but the format is
             // Epub, so nothing is reported.
             t.SetFirstContents(WholeBookContents({{"One", t.Target(0)}}));
         },
         {}},
        {"two contents for the whole book",
         [](ConfigurationChecksTest& t) {
             // The first table gets a sound entry. The second one has neither a page nor a range,
             // so both stand for the whole book.
             t.SetFirstContents(WholeBookContents({{"One", t.Target(0, "one")}}));
             wxTablesOfContent& tables = t.m_project.GetProjectData().m_tablesOfContents;
             tables.Add(WholeBookContents({}));
         },
         {"ERROR (Quobe): you have several tables of content defined for the overall book."}},
        {"a second whole-book contents with its own page, built by hand",
         [](ConfigurationChecksTest& t) {
             // The second table also covers the whole book, but it has its own page and is not
             // generated automatically, and that combination is allowed.
             t.SetFirstContents(WholeBookContents({{"One", t.Target(0, "one")}}));
             wxTablesOfContent& tables = t.m_project.GetProjectData().m_tablesOfContents;
             tables.Add(WholeBookContents({}, static_cast<int>(t.Section(1)->GetId()), false));
         },
         {}},
        {"a second whole-book contents with its own page, built automatically",
         [](ConfigurationChecksTest& t) {
             // Differs from the case before only in the last argument: once the second table is
             // generated automatically, it counts as a duplicate despite its own page.
             t.SetFirstContents(WholeBookContents({{"One", t.Target(0, "one")}}));
             wxTablesOfContent& tables = t.m_project.GetProjectData().m_tablesOfContents;
             tables.Add(WholeBookContents({}, static_cast<int>(t.Section(1)->GetId()), true));
         },
         {"ERROR (Quobe): you have several tables of content defined for the overall book."}},
        {"a contents for part of the book beside the whole book's",
         [](ConfigurationChecksTest& t) {
             t.SetFirstContents(WholeBookContents({{"One", t.Target(0, "one")}}));
             wxTablesOfContent& tables = t.m_project.GetProjectData().m_tablesOfContents;
             // The reference is to the table held by the project, so setting the range start after
             // Add still takes effect. The range is what makes this a contents for part of the
             // book.
             wxTableOfContents& part = tables.Add(WholeBookContents({}));
             part.GetTOCInfo().m_rangeStartId = static_cast<int>(t.Section(1)->GetId());
         },
         {}},
        {"a cover picture as the first section",
         [](ConfigurationChecksTest& t) {
             auto* cover = t.Add<qbTextSectionScrap>(t.m_project.GetContentFolder(), "Front Cover");
             t.m_project.GetContentFolder()->RemoveChild(cover);
             // A new section is appended at the end, so it is taken out and put back before "One",
             // the first child at this moment. The text of two spaces counts as no text, and a
             // width of 200 is enough for the tip.
             t.m_project.GetContentFolder()->AddChild(cover, t.Section(0));
             SetSectionContent(*cover, "  ", 200);
         },
         {"TIP (Quobe): the cover image in document 'Front Cover' may duplicate the cover that Quobe generates."}},
        {"a picture named like the book as the first section",
         [](ConfigurationChecksTest& t) {
             // The title has no "Cover" in it but equals the book's title "Roses" apart from case,
             // which is enough for the tip.
             t.Section(0)->SetTitle("ROSES");
             SetSectionContent(*wxDynamicCast(t.Section(0), qbTextSectionScrap), "", 640);
         },
         {"TIP (Quobe): the cover image in document 'ROSES' may duplicate the cover that Quobe generates."}},
        {"a small cover picture as the first section",
         [](ConfigurationChecksTest& t) {
             t.Section(0)->SetTitle("Cover");
             // One pixel narrower than the picture in the "Front Cover" case, so this pair fixes
             // the smallest width that counts as a cover.
             SetSectionContent(*wxDynamicCast(t.Section(0), qbTextSectionScrap), "", 199);
         },
         {}},
        {"a cover picture with a caption as the first section",
         [](ConfigurationChecksTest& t) {
             t.Section(0)->SetTitle("Cover");
             // The picture is wide enough and the title fits, but the paragraph has real text, so
             // the section is not taken for a bare cover.
             SetSectionContent(*wxDynamicCast(t.Section(0), qbTextSectionScrap), "Photograph by Ann", 400);
         },
         {}},
        {"a cover picture in the second section",
         [](ConfigurationChecksTest& t) {
             t.Section(1)->SetTitle("Cover");
             // Title and picture would earn the tip in the first section; in the second they do
             // not.
             SetSectionContent(*wxDynamicCast(t.Section(1), qbTextSectionScrap), "", 400);
         },
         {}},
        {"another configuration writing the same Epub",
         [](ConfigurationChecksTest& t) {
             // The copy keeps the format and the "%FILENAME%" pattern, so both configurations lead
             // to the same Epub name. It needs its own name because the message gives it; the
             // configuration being checked is still item 0.
             qbBuildConfiguration twin(t.Configuration());
             twin.SetName("Twin");
             t.m_project.GetProjectData().m_configurations.AddConfiguration(twin);
         },
         {"WARNING (Quobe): the Epub file in another configuration (Twin) has the same file name as this one."}},
};

} // namespace

// Each case starts from the clean project and makes one fault.
TEST_P(EachFault, GivesItsOwnMessageAtItsLevelAndNoOther)
{
    // The fixture's constructor has already built the clean project, so the fault goes in on top
    // of it and before the checks run.
    GetParam().make(*this);
    // The whole list is compared, so a missing message, an extra one or a different order fails
    // the case.
    EXPECT_EQ(GetParam().expected, Check());
}

INSTANTIATE_TEST_SUITE_P(ConfigurationChecks, EachFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique. "Epub 2 without NCX" becomes
                             // "Epub_2_without_NCX". The cast to unsigned char is needed because
                             // isalnum is undefined for negative values.
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The entries of the first contents are checked against the book's bookmarks with the links: each
// one the build includes is handed on, as the navigation map's, with its title.
TEST_F(ConfigurationChecksTest, ContentsEntriesAreHandedOnForTheBookmarkCheck)
{
    // The section exists but its tag is excluded by the configuration, so the "Draft" entry that
    // points to it must not be handed on.
    auto* hidden = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Draft");
    hidden->GetSectionProperties()->m_sectionTags = "draft";
    Configuration().SetString("Exclude sections matching tags", "draft");
    // Gives the second section a file name, so that "two.xhtml#two" can be traced back to its id.
    // No section is called "three.xhtml".
    wxDynamicCast(Section(1), qbRichTextScrap)->SetOutputFileName("two.xhtml");
    // Three of the six entries are handed on: "One", "Lost" and "Two". "Lost" is kept although the
    // project has no document 999, so its target is left for the bookmark check to judge. The
    // excluded section, the web address and the unknown file are dropped.
    SetFirstContents(
        WholeBookContents({{"One", Target(0, "one")},
                           {"Draft", FormatDocumentLinkTarget(hidden->GetId(), "notes")},
                           {"Lost", "999,gone"},
                           {"Two", "two.xhtml#two"},
                           {"Elsewhere", "https://example.org/#top"},
                           {"Unknown file", "three.xhtml#three"}}));
    // Cleared so that the references read below are those registered by this one run.
    m_project.GetBookmarkRegistry().Clear();
    // The returned messages are ignored; the call is made for the references it leaves in the
    // registry.
    Check();

    std::vector<std::string> handedOn;
    // Each reference is flattened to "source target bookmark text", so that a failed comparison
    // prints something readable.
    for (const qbBookmarkReference& reference : m_project.GetBookmarkRegistry().GetReferences())
        handedOn.push_back(wxString::Format("%d %d %s %s", reference.sourceId, reference.targetId,
                                            reference.bookmark, reference.text)
                               .ToStdString());
    // The source -1 stands for the navigation map, which is not a section. The order is that of
    // the entries in the table.
    EXPECT_EQ((std::vector<std::string>{wxString::Format("-1 %d one One", int(Section(0)->GetId())).ToStdString(),
                                        "-1 999 gone Lost",
                                        wxString::Format("-1 %d two Two", int(Section(1)->GetId())).ToStdString()}),
              handedOn);
}
