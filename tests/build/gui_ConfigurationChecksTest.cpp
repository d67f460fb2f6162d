// What a compile says about the configuration and the project: a clean project gives nothing, and
// each fault made in it gives its own message, at its level, and only that message.

#include "BuildTestSupport.h"
#include "build/ConfigurationChecks.h"
#include "project/InMemoryProject.h"

#include "documents/qbTextSectionScrap.h"
#include "framework/tsImageDocument.h"
#include "project/cdCoverDesign.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbBuildState.h"
#include "richtextutils/wxStyleSheetDatabase.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextstyles.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace quobe::test;

class WarningsOnHost : public RecordingHost
{
public:
    bool GetAdvancedSettingBool(const wxString& name) const override { return !off || name != off; }
    const char* off = nullptr;
};

wxRichTextParagraphStyleDefinition* ParagraphStyle(wxRichTextStyleSheet& sheet, const wxString& name,
                                                   bool withSize, bool withFace)
{
    auto* style = new wxRichTextParagraphStyleDefinition(name);
    wxRichTextAttr attributes;
    if (withSize)
        attributes.SetFontSize(12);
    if (withFace)
        attributes.SetFontFaceName("Serif");
    style->SetStyle(attributes);
    sheet.AddParagraphStyle(style);
    return style;
}

class ConfigurationChecksTest : public InMemoryProjectTest
{
public:
    // The faults are made from outside.
    using InMemoryProjectTest::Add;
    using InMemoryProjectTest::m_project;

    ConfigurationChecksTest()
    {
        qbBuildHost::Set(&m_host);
        m_project.EnsureRootFolders();
        qbQuobeProjectData& data = m_project.GetProjectData();
        data.m_basicInfo.SetTitle("Roses");
        data.m_basicInfo.SetAuthor("Ann Gardener");
        data.m_basicInfo.SetPublisher("Garden Press");
        data.m_basicInfo.SetIdentifier("urn:roses");
        wxRichTextStyleSheet sheet;
        sheet.SetName("Book");
        ParagraphStyle(sheet, "Normal", true, true);
        data.m_styleSheets.AddSheet(sheet);
        cdCoverDesign cover;
        cover.SetName("Front");
        cover.AddObject(cdGraphicObject("Title", 0));
        data.m_coverDesigns.AddDesign(cover);
        for (const char* title : {"One", "Two"})
            Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        qbBuildConfiguration configuration("Epub", "");
        configuration.SetAllFormatsEnabled(false);
        configuration.SetFormatEnabled("epub", true);
        configuration.SetString("Style sheet", "Book");
        configuration.SetString("Epub version", "3");
        configuration.SetString("Cover design", "Front");
        configuration.SetString("Book file name", "%FILENAME%");
        configuration.SetBool("Generate table of contents", true);
        configuration.SetBool("Popup footnotes", false);
        data.m_configurations.AddConfiguration(configuration);
        m_project.SetCurrentConfigurationIndex(0);
    }
    ~ConfigurationChecksTest() override { qbBuildHost::Set(nullptr); }

    qbBuildConfiguration& Configuration() { return *m_project.GetProjectData().m_configurations.GetItem(0); }

    // Every message of both passes, as the message window lists them.
    std::vector<wxString> Check()
    {
        m_project.GetAllBuildMessages().Clear();
        ReportConfigurationChecksBeforeGeneration(m_project, &Configuration());
        ReportConfigurationChecksAfterGeneration(m_project, &Configuration(), false);
        std::vector<wxString> texts;
        const ebEpubErrors& messages = m_project.GetAllBuildMessages();
        for (size_t i = 0; i < messages.GetCount(); ++i)
            texts.push_back(messages.Item(i).GetText());
        return texts;
    }

    WarningsOnHost m_host;
};

} // namespace

TEST_F(ConfigurationChecksTest, ACleanProjectGivesNoMessage)
{
    EXPECT_EQ(std::vector<wxString>{}, Check());
}

namespace {

struct FaultCase
{
    const char* name;
    std::function<void(ConfigurationChecksTest&)> make;
    std::vector<wxString> expected;
};

// The case's name stands for it in the test's name and its messages.
void PrintTo(const FaultCase& fault, std::ostream* out)
{
    *out << fault.name;
}

class EachFault : public ConfigurationChecksTest, public ::testing::WithParamInterface<FaultCase>
{
};

const FaultCase kFaults[] = {
        {"a style without size or face",
         [](ConfigurationChecksTest& t) {
             wxRichTextStyleSheet* sheet = t.m_project.GetProjectData().m_styleSheets.FindSheet("Book");
             ParagraphStyle(*sheet, "Body", false, false);
             // Exempt by its name.
             ParagraphStyle(*sheet, "HTML Code", false, true);
         },
         {"WARNING (Quobe): missing font size, missing font face name in style Body, style sheet Book."}},
        {"styles that meet in CSS",
         [](ConfigurationChecksTest& t) {
             wxRichTextStyleSheet* sheet = t.m_project.GetProjectData().m_styleSheets.FindSheet("Book");
             ParagraphStyle(*sheet, "P_Normal", true, true);
         },
         {"WARNING (Quobe): style names 'P_Normal' and 'Normal' will be written to CSS with the same name."}},
        {"styles that meet in CSS, when names are abbreviated",
         [](ConfigurationChecksTest& t) {
             ParagraphStyle(*t.m_project.GetProjectData().m_styleSheets.FindSheet("Book"), "P_Normal", true, true);
             t.Configuration().SetBool("Abbreviate style names", true);
         },
         {}},
        {"styles that meet in CSS, beside an accented name",
         [](ConfigurationChecksTest& t) {
             wxRichTextStyleSheet* sheet = t.m_project.GetProjectData().m_styleSheets.FindSheet("Book");
             ParagraphStyle(*sheet, "P_Normal", true, true);
             ParagraphStyle(*sheet, wxString::FromUTF8("Citación"), true, true);
         },
         {}},
        {"popup footnotes in Epub 2",
         [](ConfigurationChecksTest& t) {
             t.Configuration().SetBool("Popup footnotes", true);
             t.Configuration().SetString("Epub version", "2");
             t.Configuration().SetBool("Generate NCX", true);
         },
         {"WARNING (Quobe): popup footnotes mode needs the Epub version to be 3."}},
        {"popup endnotes for Apple Books",
         [](ConfigurationChecksTest& t) {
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
             tsDocument* second = t.m_project.GetContentFolder()->GetChildren().back();
             t.m_project.GetContentFolder()->RemoveChild(second);
             delete second;
         },
         {"TIP (Quobe): the project only has one book section."}},
        {"an empty cover design",
         [](ConfigurationChecksTest& t) {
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
             t.m_host.off = "Multiple formats warning";
         },
         {}},
        {"lists in a Kindle book",
         [](ConfigurationChecksTest& t) {
             t.Configuration().SetFormatEnabled("epub", false);
             t.Configuration().SetFormatEnabled("mobi", true);
             t.Configuration().SetString("Paragraph dimension units", "Em");
             t.m_project.GetBuildState().m_listParagraphs = 2;
         },
         {"WARNING (Quobe): there are lists in your project, and the configuration option 'Use default list "
          "indentation' is not enabled. Enable for better Kindle compatibility."}},
        {"a Kindle book measured in points",
         [](ConfigurationChecksTest& t) {
             t.Configuration().SetFormatEnabled("epub", false);
             t.Configuration().SetFormatEnabled("mobi", true);
             t.Configuration().SetString("Paragraph dimension units", "Points");
         },
         {"WARNING (Quobe): the configuration option 'Paragraph dimension units' is not set to Em. Set to Em for "
          "Amazon Look Inside compatibility."}},
        {"another configuration writing the same Epub",
         [](ConfigurationChecksTest& t) {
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
    GetParam().make(*this);
    EXPECT_EQ(GetParam().expected, Check());
}

INSTANTIATE_TEST_SUITE_P(ConfigurationChecks, EachFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });
