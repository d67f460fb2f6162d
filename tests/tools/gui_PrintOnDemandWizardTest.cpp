// The print-on-demand wizard's pages on a small book: the introduction's contents warning and the
// settings it loads, the configuration page's choice and new print configuration, the page size
// page's papers, units and template import, the layout choice's guess, the page styles page's
// sections and style commands, and the help topic of each page.
#include "documents/qbTextSectionScrap.h"
#include "formats/ProducerRun.h"
#include "foundation/OutsidePrograms.h"
#include "project/InMemoryProject.h"
#include "project/PageStyleFiles.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/PaperTypes.h"
#include "support/GuiTestSupport.h"
#include "support/MessageBoxSteps.h"
#include "support/TestSupport.h"
#include "tools/printondemand/qbPrintOnDemandWizard.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/ffile.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/htmllbox.h>
#include <wx/listbox.h>
#include <wx/paper.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace {

using quobe::test::AnswerMessage;
using quobe::test::ModalDriver;
using Page = qbPrintOnDemandWizardPageStylesPage;

// Marks a dimension as set and measured in tenths of a millimetre, so 2100 means 210 mm. Without
// the valid flag the number would be there but the dimension would count as unset.
const int kTenthsSet = wxTEXT_ATTR_VALUE_VALID | wxTEXT_ATTR_UNITS_TENTHS_MM;

// Builds a book of three sections, two page styles and three configurations, then a wizard on it
// that is never run. The tests move between pages through Arrive and Leave, which send the events
// a running wizard would send, so any page can be tested without walking to it.
class PrintOnDemandWizardTest : public quobe::test::InMemoryProjectTest
{
protected:
    PrintOnDemandWizardTest()
    {
        AddBookTrimSizes(m_trimSizes);
        // The database is filled first and then made the one in use, before the project or the
        // wizard can look up a paper. The destructor takes it back because it is a member of this
        // fixture.
        SetPaperDatabase(&m_trimSizes);
        m_project.EnsureRootFolders();
        for (const char* title : {"Title", "Chapter One", "Chapter Two"}) {
            auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
            section->SetLoaded(true);
            m_sections.push_back(section);
        }
        // Only the third section starts with a page style. That is enough for the wizard to prefer
        // the existing styles, and it gives the tests one stored layout to compare with two empty
        // ones.
        m_sections[2]->GetProperties().m_pageLayout.m_enabled = true;
        m_sections[2]->GetProperties().m_pageLayout.m_pageStyleName = "Chapter";
        m_sections[2]->GetProperties().m_pageLayout.m_repeatPageStyle = true;
        for (const char* name : {"Title Page", "Chapter"}) {
            wxRichTextMasterPageStyle style;
            style.m_name = name;
            m_project.GetProjectData().m_pageStyles.Add(style);
        }
        qbBuildConfigurations& configurations = m_project.GetProjectData().m_configurations;
        qbBuildConfiguration print("Print", wxString());
        // All formats are switched off before one is switched on, so each configuration has
        // exactly one. Print is then the only one with ODT and the only one the wizard offers.
        print.SetAllFormatsEnabled(false);
        print.SetFormatEnabled("odt", true);
        print.SetString("Paper size", "US Trade, 6 x 9 in");
        configurations.AddConfiguration(print);
        qbBuildConfiguration ebook("Ebook", wxString());
        ebook.SetAllFormatsEnabled(false);
        ebook.SetFormatEnabled("epub", true);
        configurations.AddConfiguration(ebook);
        qbBuildConfiguration draft("Draft ebook", wxString());
        draft.SetAllFormatsEnabled(false);
        draft.SetFormatEnabled("epub", true);
        // This ebook already excludes a tag, unlike the other. A new print configuration must
        // leave this value alone, which the test on new configurations checks.
        draft.SetString("Exclude sections matching tags", "draft");
        configurations.AddConfiguration(draft);

        m_wizard = new qbPrintOnDemandWizard(nullptr, &m_project);
        // No wizard loop is running, so the introduction is reached by hand. Arriving there
        // forward loads the settings from the project, which the other tests rely on; whatever
        // they change in the project later is not in those settings.
        Arrive(m_wizard->m_initialPage, true);
    }
    // Destroy only queues a top-level window for deletion. Waiting until none is left lets the
    // wizard go while the project and the paper database it was given still exist.
    ~PrintOnDemandWizardTest() override
    {
        m_wizard->Destroy();
        quobe::test::WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
        SetPaperDatabase(nullptr);
    }
    qbPrintOnDemandSettings& Settings() { return m_wizard->GetSettings(); }
    template <typename T> T* Control(wxWindow* page, int id) { return wxDynamicCast(page->FindWindow(id), T); }
    // The wizard's events as the toolkit's wizard sends them when a page is reached or left.
    static void Arrive(wxWizardPage* page, bool forward)
    {
        // The controls are filled before the event, so the page's handler finds them showing the
        // settings. The flag is the direction: true for Next, false for Back.
        page->TransferDataToWindow();
        wxWizardEvent changed(wxEVT_WIZARD_PAGE_CHANGED, wxID_ANY, forward, page);
        page->GetEventHandler()->ProcessEvent(changed);
    }
    // Leaving stores the controls first and then asks the page, as handlers judge the stored
    // settings. The result is false when the page vetoed the event. The wizard itself does not
    // move; a test goes on by calling Arrive on another page.
    static bool Leave(wxWizardPage* page, bool forward)
    {
        page->TransferDataFromWindow();
        wxWizardEvent changing(wxEVT_WIZARD_PAGE_CHANGING, wxID_ANY, forward, page);
        page->GetEventHandler()->ProcessEvent(changing);
        return changing.IsAllowed();
    }
    // Selecting from code sends no event, so the list's event is sent by hand. The page reacts to
    // it by storing the section shown so far and showing the new one.
    void ChooseSection(int section)
    {
        Page* page = m_wizard->m_pageStylesPage;
        Control<wxSimpleHtmlListBox>(page, Page::ID_SECTIONS)->SetSelection(section);
        wxCommandEvent chosen(wxEVT_LISTBOX, Page::ID_SECTIONS);
        chosen.SetInt(section);
        page->GetEventHandler()->ProcessEvent(chosen);
    }
    // Sets the control before sending the event, so a handler finds the same selection whether it
    // asks the control or the event.
    static void Choose(wxWindow* page, wxItemContainer* control, int id, wxEventType type, int selection)
    {
        control->SetSelection(selection);
        wxCommandEvent chosen(type, id);
        chosen.SetInt(selection);
        page->GetEventHandler()->ProcessEvent(chosen);
    }

    wxPrintPaperDatabase m_trimSizes;
    std::vector<qbTextSectionScrap*> m_sections;
    // Released through Destroy in the destructor, as a wx window has to be, and so held by a plain
    // pointer.
    qbPrintOnDemandWizard* m_wizard = nullptr;
};

TEST_F(PrintOnDemandWizardTest, EachPageHasItsOwnHelpTopic)
{
    // The rows double as the expected order of the pages. The null row stands for no page, which
    // has topic 0. The numbers are not consecutive: 1246 belongs to no page here.
    const std::pair<wxWizardPage*, int> topics[] = {
        {m_wizard->m_initialPage, 1241},      {m_wizard->m_configurationPage, 1242},
        {m_wizard->m_pageSizePage, 1243},     {m_wizard->m_layoutChoicePage, 1244},
        {m_wizard->m_pageStylesPage, 1245},   {m_wizard->m_outlinePage, 1247},
        {m_wizard->m_compilePage, 1248},      {nullptr, 0}};
    for (const auto& [page, topic] : topics)
        EXPECT_EQ(topic, m_wizard->GetHelpTopic(page));
    // Every page follows the one before, none skipped.
    wxWizardPage* page = m_wizard->m_initialPage;
    // With eight rows, i runs from 1 to 6, from the configuration page to the compile page. The
    // null row is left out; the check after the loop covers it by asking that the last page has no
    // next one.
    for (size_t i = 1; i + 1 < WXSIZEOF(topics); ++i) {
        page = page->GetNext();
        EXPECT_EQ(topics[i].first, page);
    }
    EXPECT_EQ(nullptr, page->GetNext());
}

TEST_F(PrintOnDemandWizardTest, TheIntroductionWarnsOfAMissingContentsSectionAndLoadsTheBookOnce)
{
    qbPrintOnDemandWizardInitialPage* page = m_wizard->m_initialPage;
    EXPECT_TRUE(page->IsContentsWarningShown()) << "no section has the guide type toc";
    EXPECT_EQ((std::vector<long>{m_sections[0]->GetId(), m_sections[1]->GetId(), m_sections[2]->GetId()}),
              Settings().m_sectionIds);
    // The third section's layout, enabled by the fixture, is what makes this true.
    EXPECT_TRUE(Settings().m_useExistingStyles) << "a section has a page style";
    EXPECT_EQ("Print", Settings().m_configurationName);
    // \"(none)\" comes first, followed by the configurations that produce ODT. The two ebook
    // configurations are left out, so index 1 is Print wherever a test selects it.
    EXPECT_EQ((wxArrayString{2, std::array<wxString, 2>{"(none)", "Print"}.data()}),
              Settings().m_configurationNames);

    // A title alone does not make an advanced table of contents; the guide type does. Coming back
    // neither reloads the settings nor adds "(none)" again.
    m_sections[1]->GetProperties().m_title = "Table of Contents";
    // An edit that exists only in the wizard. A second load from the project would wipe it out, so
    // its survival shows that coming back did not load again.
    Settings().m_currentLayouts[0].m_enabled = true;
    Arrive(page, false);
    EXPECT_TRUE(page->IsContentsWarningShown());
    EXPECT_EQ(2u, Settings().m_configurationNames.size());
    EXPECT_TRUE(Settings().m_currentLayouts[0].m_enabled) << "not reloaded going back";
    m_sections[1]->GetProperties().m_guideType = "toc";
    Arrive(page, false);
    EXPECT_FALSE(page->IsContentsWarningShown());
}

TEST_F(PrintOnDemandWizardTest, TheConfigurationPageRefusesNoneAndTakesThePageSizeOfTheOneChosen)
{
    // Makes Ebook current, so two things can be told apart: the page still preselects Print, and
    // leaving it forward moves the current index from 1 to 0.
    m_project.SetCurrentConfigurationIndex(1);
    qbPrintOnDemandWizardConfigurationPage* page = m_wizard->m_configurationPage;
    Arrive(page, true);
    wxComboBox* combo = Control<wxComboBox>(page, qbPrintOnDemandWizardConfigurationPage::ID_CONFIGURATION);
    ASSERT_EQ(2u, combo->GetCount());
    EXPECT_EQ("Print", combo->GetStringSelection());

    combo->SetSelection(0);
    wxString said;
    // Set up before Leave, because the message box blocks until it is answered. It has only one
    // answer, so the step back that follows must not bring up another message.
    ModalDriver driver({AnswerMessage(said, wxID_OK)});
    EXPECT_FALSE(Leave(page, true)) << "(none) is no configuration";
    EXPECT_EQ("Please select an OpenDocument configuration.", said);
    EXPECT_TRUE(Leave(page, false)) << "going back asks nothing";

    combo->SetSelection(1);
    ASSERT_TRUE(Leave(page, true));
    EXPECT_EQ("Print", Settings().m_configurationName);
    EXPECT_EQ("US Trade, 6 x 9 in", Settings().m_pageSize.m_paperName);
    // Six inches are 152.4 mm and nine are 228.6 mm, so the trade paper is 1524 by 2286 tenths.
    // The size comes from the \"Paper size\" string stored in Print.
    EXPECT_EQ(1524, Settings().m_pageSize.m_width.GetValue());
    EXPECT_EQ(2286, Settings().m_pageSize.m_height.GetValue());
    const wxRichTextPageLayoutStyle& defaults = wxRichTextMasterPageStyle::GetDefaultMasterPageStyle().m_pageLayout;
    // The default master page style is shared, not part of the wizard, so choosing a configuration
    // reaches beyond the settings. The expected id is seven after the first trim size, so the
    // order in which the trim sizes are added matters here.
    EXPECT_EQ(kFirstBookTrimSizeId + 7, defaults.m_paperSize) << "new page styles are shown on the print paper";
    EXPECT_EQ(0, m_project.GetCurrentConfigurationIndex()) << "the chosen configuration becomes the current one";
}

TEST_F(PrintOnDemandWizardTest, ANewPrintConfigurationKeepsPrintMaterialOutOfTheEbooks)
{
    qbPrintOnDemandWizardConfigurationPage* page = m_wizard->m_configurationPage;
    Arrive(page, true);
    ASSERT_TRUE(page->AddConfiguration("Paperback"));
    const qbBuildConfigurations& configurations = m_project.GetProjectData().m_configurations;
    const qbBuildConfiguration* paperback = configurations.FindConfiguration("Paperback");
    ASSERT_TRUE(paperback);
    EXPECT_TRUE(paperback->GetGenerateODT());
    EXPECT_FALSE(paperback->GetGenerateEpub());
    EXPECT_EQ("%FILENAME%_Print", paperback->GetString("Book file name"));
    EXPECT_EQ("no-print", paperback->GetString("Exclude sections matching tags"));
    EXPECT_EQ("no-print", paperback->GetString("Exclude content matching tags"));
    // The print configuration gets no tag. Ebook gets \"print\" for both sections and content.
    // Draft ebook keeps \"draft\" for sections because that was already filled in, and gets
    // \"print\" only for content, which was empty.
    const struct
    {
        const char* name;
        const char* sections;
        const char* content;
    } others[] = {{"Print", "", ""}, {"Ebook", "print", "print"}, {"Draft ebook", "draft", "print"}};
    for (const auto& other : others) {
        SCOPED_TRACE(other.name);
        EXPECT_EQ(other.sections, configurations.FindConfiguration(other.name)->GetString("Exclude sections matching tags"));
        EXPECT_EQ(other.content, configurations.FindConfiguration(other.name)->GetString("Exclude content matching tags"));
    }
    EXPECT_EQ("Paperback", Settings().m_configurationName);
    EXPECT_EQ("Paperback", Control<wxComboBox>(page, qbPrintOnDemandWizardConfigurationPage::ID_CONFIGURATION)
                               ->GetStringSelection());
    for (int id : {qbPrintOnDemandWizardConfigurationPage::ID_INCLUDE_COVER,
                   qbPrintOnDemandWizardConfigurationPage::ID_USE_WORD,
                   qbPrintOnDemandWizardConfigurationPage::ID_GENERATE_URLS})
        EXPECT_FALSE(Control<wxCheckBox>(page, id)->GetValue()) << id;

    // The refusal comes in a message box, so the answer has to be waiting before the name is tried
    // again. The last name needs no second answer: names are compared with letter case, so it
    // counts as new.
    wxString said;
    ModalDriver driver({AnswerMessage(said, wxID_OK)});
    EXPECT_FALSE(page->AddConfiguration("Paperback"));
    EXPECT_EQ("Sorry, this name has already been used.", said);
    EXPECT_TRUE(page->AddConfiguration("paperback")) << "names differ in letter case";
}

TEST_F(PrintOnDemandWizardTest, ThePageSizePageShowsPapersAndConvertsUnits)
{
    qbPrintOnDemandWizardPageSizePage* page = m_wizard->m_pageSizePage;
    qbPageSizeSettings& size = Settings().m_pageSize;
    // Written into the settings before the page is reached, since Arrive is what copies them into
    // the controls. The custom entry is the first in the list, hence selection 0.
    size.m_paperName = "(custom)";
    size.m_width.SetValue(2100, kTenthsSet);
    size.m_height.SetValue(2970, kTenthsSet);
    size.m_leftMargin.SetValue(190, kTenthsSet);
    Arrive(page, true);
    EXPECT_EQ(0, page->m_paperCtrl->GetSelection());
    EXPECT_EQ(wxNOT_FOUND, page->m_paperNames.Index("DL Envelope, 110 x 220 mm")) << "envelopes are not offered";
    page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(page->m_widthCtrl->IsEnabled()) << "a custom size is typed";

    // 210 mm is 8.2677 in, shown as 8.27. Reading that back gives 210.058 mm, stored as 2101
    // tenths, so going back to centimetres shows 21.01 and not 21.00. The rounding happens once
    // and then stays; the margin of 190 tenths is 1.90 in both steps.
    const struct
    {
        int units;
        const char* width;
        const char* margin;
        int storedWidth;
    } steps[] = {{1, "8.27", "1.90", 2101}, {0, "21.01", "1.90", 2101}};
    for (const auto& step : steps) {
        Choose(page, page->m_unitsCtrl, qbPrintOnDemandWizardPageSizePage::ID_UNITS, wxEVT_CHOICE, step.units);
        EXPECT_EQ(step.width, page->m_widthCtrl->GetValue());
        EXPECT_EQ(step.margin, page->m_leftCtrl->GetValue()) << "margins stay in centimetres";
        // Stores the text as displayed, with its two decimals, which is how the rounding of the
        // shown value gets into the record.
        page->TransferDataFromWindow();
        EXPECT_EQ(step.storedWidth, size.m_width.GetValue());
    }
    // An empty field has to survive the change of units as empty. Turning it into a number would
    // give the page a height of zero that nobody typed.
    page->m_heightCtrl->Clear();
    Choose(page, page->m_unitsCtrl, qbPrintOnDemandWizardPageSizePage::ID_UNITS, wxEVT_CHOICE, 1);
    EXPECT_EQ("", page->m_heightCtrl->GetValue()) << "an empty field is an unset height";
    // Back to centimetres, as the widths and heights checked below are written in them.
    Choose(page, page->m_unitsCtrl, qbPrintOnDemandWizardPageSizePage::ID_UNITS, wxEVT_CHOICE, 0);

    // The position in m_paperNames is used as the selection of the paper control, so the names and
    // the control's entries have to keep the same order.
    const int trade = page->m_paperNames.Index("US Trade, 6 x 9 in");
    ASSERT_NE(wxNOT_FOUND, trade);
    Choose(page, page->m_paperCtrl, qbPrintOnDemandWizardPageSizePage::ID_PAPER, wxEVT_CHOICE, trade);
    EXPECT_EQ("15.24", page->m_widthCtrl->GetValue());
    EXPECT_EQ("22.86", page->m_heightCtrl->GetValue());
    // The size fields are locked for a named paper and open for the custom one. The update is run
    // by hand, as there is no idle time between these lines.
    page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(page->m_widthCtrl->IsEnabled());
    page->TransferDataFromWindow();
    EXPECT_EQ("US Trade, 6 x 9 in", size.m_paperName);
    EXPECT_EQ(1524, size.m_width.GetValue());

    // A standard paper the list leaves out is added to it when the record names it.
    size.m_paperName = "DL Envelope, 110 x 220 mm";
    // Showing the record does more than fill controls: the width in the settings becomes 1100
    // tenths, the 110 mm of the named envelope, replacing the trade paper's 1524.
    page->TransferDataToWindow();
    EXPECT_EQ("DL Envelope, 110 x 220 mm", page->m_paperCtrl->GetStringSelection());
    EXPECT_EQ(1100, size.m_width.GetValue());
}

TEST_F(PrintOnDemandWizardTest, APageStyleFileGivesTheImportedStylesAndItsPageSize)
{
    quobe::test::TempDir folder;
    qbPrintOnDemandWizardPageSizePage* page = m_wizard->m_pageSizePage;
    Arrive(page, true);
    wxRichTextMasterPageStyleList styles;
    wxRichTextMasterPageStyle opening;
    opening.m_name = "Opening";
    styles.Add(opening);
    qbPageSizeSettings size;
    // Marks the size as one to be written. The default-constructed record used for the second file
    // is not enabled, and that file is then read as having no page size.
    size.m_enabled = true;
    size.m_paperName = "(custom)";
    size.m_width.SetValue(1397, kTenthsSet);
    size.m_height.SetValue(2159, kTenthsSet);
    size.m_leftMargin.SetValue(250, kTenthsSet);
    size.m_mirrorMargins = true;
    ASSERT_TRUE(WritePageStylesFile(styles, size, folder.File("with-size.quobepagestyles")));
    qbPageSizeSettings none;
    // Renamed so that the second import can be told from the first. The file's ending is in
    // capitals to check that the type is recognised in any letter case.
    styles[0]->m_name = "Plain";
    ASSERT_TRUE(WritePageStylesFile(styles, none, folder.File("styles-only.QUOBEPAGESTYLES")));

    ASSERT_TRUE(page->ImportFromTemplate(folder.File("with-size.quobepagestyles")));
    ASSERT_EQ(1u, Settings().m_importedPageStyles.size());
    EXPECT_EQ("Opening", Settings().m_importedPageStyles[0]->m_name);
    EXPECT_EQ(1u, page->m_importedCtrl->GetCount());
    EXPECT_TRUE(page->m_importedCtrl->IsShown());
    EXPECT_EQ(1397, Settings().m_pageSize.m_width.GetValue());
    EXPECT_EQ("13.97", page->m_widthCtrl->GetValue());
    EXPECT_EQ("2.50", page->m_leftCtrl->GetValue());
    EXPECT_TRUE(page->m_mirrorCtrl->GetValue());
    // An import fills a list of its own. The working styles change only when the layout choice
    // page applies that list.
    EXPECT_TRUE(Settings().m_pageStyles.Find("Title Page")) << "the working styles are not touched";

    ASSERT_TRUE(page->ImportFromTemplate(folder.File("styles-only.QUOBEPAGESTYLES")));
    EXPECT_EQ("Plain", Settings().m_importedPageStyles[0]->m_name);
    EXPECT_EQ(1397, Settings().m_pageSize.m_width.GetValue()) << "no page size in the file: kept";

    // Three ways to fail: a styles file that is not there, a file of a type that is not accepted,
    // and a document that is not there. Each has its own message.
    const struct
    {
        const char* file;
        const char* message;
    } refused[] = {{"missing.quobepagestyles", "Failed to load the page styles file."},
                   {"notes.txt", "Please select a DOCX, ODT or QUOBEPAGESTYLES file."},
                   {"missing.docx", "Sorry, could not read this file."}};
    for (const auto& test : refused) {
        SCOPED_TRACE(test.file);
        wxString said;
        ModalDriver driver({AnswerMessage(said, wxID_OK)});
        EXPECT_FALSE(page->ImportFromTemplate(folder.File(test.file)));
        EXPECT_EQ(test.message, said);
        // A refused file must not cost the writer the last good import, so the style from the
        // second file is still there after each refusal.
        EXPECT_EQ("Plain", Settings().m_importedPageStyles[0]->m_name);
    }
}

// A word processor's template made by LibreOffice from a flat OpenDocument text of a 6 x 9 in page
// with mirrored margins: its first page style gives the paper, size and margins.
TEST_F(PrintOnDemandWizardTest, AWordOrOpenDocumentTemplateGivesItsPageSizeAndStyles)
{
    // The templates are made by the real program, so the test is skipped, not failed, on a machine
    // without it.
    const wxString soffice = FindProgramInPath("soffice");
    if (soffice.empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    quobe::test::TempDir folder;
    // The file object is a temporary and closes at the end of this statement, so the text is fully
    // on disk before the converter reads it. The page is 15.24 by 22.86 cm, the size of US Trade.
    wxFFile(folder.File("template.fodt"), "w").Write(wxString(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles>
<style:page-layout style:name="pm1" style:page-usage="mirrored"><style:page-layout-properties
 fo:page-width="15.24cm" fo:page-height="22.86cm" fo:margin-top="2cm" fo:margin-bottom="1.8cm"
 fo:margin-left="2.5cm" fo:margin-right="1.5cm"/></style:page-layout>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1"/></office:master-styles>
<office:body><office:text><text:p>Words.</text:p></office:text></office:body></office:document>
)"));
    // A profile inside the temporary folder keeps the conversion apart from the user's own
    // settings and from a copy of the program that is already running.
    const std::string profile = "-env:UserInstallation=file://" + folder.File("profile").ToStdString();
    qbPrintOnDemandWizardPageSizePage* page = m_wizard->m_pageSizePage;
    Arrive(page, true);
    for (const char* format : {"odt", "docx"}) {
        SCOPED_TRACE(format);
        std::string said;
        const wxString made = folder.File(wxString("out/template.") + format);
        ASSERT_TRUE(quobe::test::Produce(soffice.ToStdString(),
                                         {profile, "--headless", "--norestore", "--convert-to", format, "--outdir",
                                          "out", "template.fodt"},
                                         folder.Path(), made, said))
            << said;
        // Both formats describe the same page, so without this reset the values left by the ODT
        // round could make the DOCX round pass without reading anything.
        Settings().m_pageSize = qbPageSizeSettings();
        Settings().m_importedPageStyles.clear();
        ASSERT_TRUE(page->ImportFromTemplate(made));
        const qbPageSizeSettings& size = Settings().m_pageSize;
        EXPECT_EQ("US Trade, 6 x 9 in", size.m_paperName) << "the paper of exactly that size";
        EXPECT_EQ(1524, size.m_width.GetValue());
        EXPECT_EQ(2286, size.m_height.GetValue());
        // One tenth of a millimetre is allowed because the formats measure differently. DOCX
        // counts in twentieths of a point: 25 mm becomes 1417 of them, which is 249.9 tenths and
        // not 250.
        EXPECT_NEAR(250, size.m_leftMargin.GetValue(), 1);
        EXPECT_NEAR(150, size.m_rightMargin.GetValue(), 1);
        EXPECT_NEAR(200, size.m_topMargin.GetValue(), 1);
        EXPECT_NEAR(180, size.m_bottomMargin.GetValue(), 1);
        if (wxString(format) == "odt")
            EXPECT_TRUE(size.m_mirrorMargins);
        EXPECT_FALSE(Settings().m_importedPageStyles.empty());
        EXPECT_TRUE(page->m_importedCtrl->IsShown());
        EXPECT_EQ("US Trade, 6 x 9 in", page->m_paperCtrl->GetStringSelection());
    }
}

TEST_F(PrintOnDemandWizardTest, GuessingStylesAsksWhetherToDeleteTheExistingOnes)
{
    qbPrintOnDemandWizardPageLayoutChoice* page = m_wizard->m_layoutChoicePage;
    const wxString defaults[] = {"Title Page", "Front Matter", "Back Matter", "Table of Contents",
                                 "Chapter First Page", "Chapter"};
    // Cancel blocks the page and leaves the two styles as they were. No keeps them and adds the
    // four defaults whose names are not there yet, so no name appears twice. Yes leaves just the
    // six defaults, in their own order.
    const struct
    {
        int answer;
        bool allowed;
        std::vector<wxString> names;
    } cases[] = {
        {wxID_CANCEL, false, {"Title Page", "Chapter"}},
        {wxID_NO, true, {"Title Page", "Chapter", "Front Matter", "Back Matter", "Table of Contents", "Chapter First Page"}},
        {wxID_YES, true, std::vector<wxString>(std::begin(defaults), std::end(defaults))},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.answer);
        // Loads afresh, so each answer starts from the project's two styles and not from the
        // result of the case before.
        Settings().LoadFromProject(m_project);
        // With the existing styles not chosen, the page comes up with guessing selected, which is
        // the choice this test needs.
        Settings().m_useExistingStyles = false;
        Arrive(page, true);
        EXPECT_TRUE(page->m_guessCtrl->GetValue());
        wxString said;
        ModalDriver driver({AnswerMessage(said, test.answer)});
        EXPECT_EQ(test.allowed, Leave(page, true));
        EXPECT_EQ("Delete existing page styles?", said);
        std::vector<wxString> names;
        for (const auto& style : Settings().m_pageStyles)
            names.push_back(style->m_name);
        EXPECT_EQ(test.names, names);
        EXPECT_EQ(test.allowed, Settings().m_useExistingStyles) << "after a guess the list holds the styles to use";
    }
    // The title page is guessed; no chapter qualifies without a guide type.
    EXPECT_EQ("Title Page", Settings().m_currentLayouts[0].m_pageStyleName);
    // The fixture had enabled this section with Chapter, so a false here shows that the guess
    // replaces the stored layouts and does not merely fill in empty ones.
    EXPECT_FALSE(Settings().m_currentLayouts[2].m_enabled);

    page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(page->m_importedCtrl->IsEnabled()) << "nothing imported yet";
    wxRichTextMasterPageStyle imported;
    imported.m_name = "Imported";
    Settings().m_importedPageStyles.Add(imported);
    // The two flags decide which choice the page shows, so the first is cleared when the second is
    // set.
    Settings().m_useExistingStyles = false;
    Settings().m_useImportedStyles = true;
    Arrive(page, true);
    EXPECT_TRUE(page->m_importedCtrl->GetValue());
    wxString said;
    ModalDriver driver({AnswerMessage(said, wxID_NO)});
    EXPECT_TRUE(Leave(page, false)) << "going back applies the choice too";
    // The imported list takes the place of the working one: a single style is left where the last
    // guess had put six.
    ASSERT_EQ(1u, Settings().m_pageStyles.size());
    EXPECT_EQ("Imported", Settings().m_pageStyles[0]->m_name);
}

TEST_F(PrintOnDemandWizardTest, GuessedSectionsFollowTheFirstNumberedSectionTheTextAndTheTitle)
{
    // The guess gives sections styles by name, so the default styles are added to the list first.
    Settings().AddDefaultPageStyles(true);
    // One guide type for each section, the index of the section where numbering starts or -1 for
    // none, and a title for the second section. The first section gets Title Page in every row. In
    // the fifth row the numbering start puts the first chapter at index 1, although the text type
    // is at index 2.
    const struct
    {
        const char* what;
        std::vector<const char*> guideTypes;
        int numberingStart;
        const char* contentsTitle;
        std::vector<const char*> expected;
    } cases[] = {
        {"nothing to go by", {"", "", ""}, -1, "", {"Title Page", "", ""}},
        {"the main text", {"", "", "text"}, -1, "", {"Title Page", "", "Chapter First Page"}},
        {"after the title page", {"title", "", ""}, -1, "", {"Title Page", "Chapter First Page", ""}},
        {"after the contents", {"", "toc", ""}, -1, "", {"Title Page", "Table of Contents", "Chapter First Page"}},
        {"numbering start wins", {"", "", "text"}, 1, "", {"Title Page", "Chapter First Page", ""}},
        {"contents by title", {"", "", ""}, -1, "Table of Contents", {"Title Page", "Table of Contents", ""}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        for (size_t i = 0; i < m_sections.size(); ++i) {
            m_sections[i]->GetProperties().m_guideType = test.guideTypes[i];
            // Only the second section can be given a contents title. The others get plain titles
            // such as \"Section 0\", so that nothing but the row's own data can lead the guess.
            m_sections[i]->SetTitle(i == 1 && *test.contentsTitle ? wxString(test.contentsTitle)
                                                                 : wxString::Format("Section %zu", i));
        }
        // The project stores the id of the section, not its position, so the index from the table
        // is translated here; -1 stays -1.
        m_project.GetProjectData().m_pageLayoutSettings.m_numberingStartId =
            test.numberingStart < 0 ? -1 : m_sections[static_cast<size_t>(test.numberingStart)]->GetId();
        Settings().GuessSectionPageStyles(m_project);
        for (size_t i = 0; i < m_sections.size(); ++i) {
            const qbSectionPageLayout& layout = Settings().m_currentLayouts[i];
            EXPECT_EQ(test.expected[i], layout.m_pageStyleName) << i;
            // A section without a guessed style must also be switched off, or a layout from the
            // row before would remain in force with no name.
            EXPECT_EQ(*test.expected[i] != 0, layout.m_enabled) << i;
        }
    }
    const qbSectionPageLayout& chapter = Settings().m_currentLayouts[1];
    EXPECT_TRUE(chapter.m_usePageStartNumber);
    EXPECT_EQ(1, chapter.m_pageStartNumber);
}

// One set of controls serves all sections. What is on screen belongs to the current section until
// another is chosen or the page is stored, so the test moves from section 0 to 2 and back to see
// that nothing is lost or mixed up.
TEST_F(PrintOnDemandWizardTest, EachSectionShowsAndKeepsItsOwnPageStyle)
{
    Page* page = m_wizard->m_pageStylesPage;
    Arrive(page, true);
    auto* sections = Control<wxSimpleHtmlListBox>(page, Page::ID_SECTIONS);
    ASSERT_EQ(3u, sections->GetCount());
    EXPECT_EQ("<b>Chapter One</b>", sections->GetString(1));
    EXPECT_EQ("<b>Chapter Two</b><br>&nbsp;&nbsp;&nbsp;&nbsp;Page style: Chapter. Repeat this style.",
              sections->GetString(2));
    EXPECT_EQ(0, page->GetCurrentSection()) << "the first section is shown";
    EXPECT_FALSE(Control<wxCheckBox>(page, Page::ID_SECTION_ENABLED)->GetValue());
    // Run by hand before asking which controls are enabled; the same is needed again further down
    // after the boxes are ticked.
    page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(page->FindWindow(Page::ID_SECTION_ENABLED)->IsEnabled());
    EXPECT_FALSE(page->FindWindow(Page::ID_FIRST_PAGE)->IsEnabled()) << "off until the section has a style";

    // The title page gets its style, a restart at 5; the second chapter is shown as stored.
    Control<wxCheckBox>(page, Page::ID_SECTION_ENABLED)->SetValue(true);
    wxChoice* first = Control<wxChoice>(page, Page::ID_FIRST_PAGE);
    ASSERT_EQ(2u, first->GetCount());
    // The second argument asks for an exact match of letter case. The style is found by name, so
    // the test does not depend on the order of the list.
    first->SetSelection(first->FindString("Title Page", true));
    Control<wxCheckBox>(page, Page::ID_START_NUMBER_CHECK)->SetValue(true);
    Control<wxSpinCtrl>(page, Page::ID_START_NUMBER)->SetValue(5);
    page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(page->FindWindow(Page::ID_START_NUMBER)->IsEnabled());
    // Choosing another section is what stores the first one. Its entry then reads \"Page style:
    // Title Page. Start number: 5.\", while the controls turn to the third section with Chapter,
    // repeat on and no restart.
    ChooseSection(2);
    EXPECT_EQ("<b>Title</b><br>&nbsp;&nbsp;&nbsp;&nbsp;Page style: Title Page. Start number: 5.",
              sections->GetString(0))
        << "stored when another section was chosen";
    EXPECT_TRUE(Control<wxCheckBox>(page, Page::ID_SECTION_ENABLED)->GetValue());
    EXPECT_EQ("Chapter", first->GetStringSelection());
    EXPECT_TRUE(Control<wxCheckBox>(page, Page::ID_REPEAT)->GetValue());
    EXPECT_FALSE(Control<wxCheckBox>(page, Page::ID_START_NUMBER_CHECK)->GetValue());
    ChooseSection(0);
    EXPECT_EQ("Title Page", first->GetStringSelection()) << "kept while another section was shown";
    EXPECT_EQ(5, Control<wxSpinCtrl>(page, Page::ID_START_NUMBER)->GetValue());

    // Leaving the page writes the sections' choices into the project, for sections to choose their styles.
    page->TransferDataFromWindow();
    // The controls are stored in the settings first, as this call writes the settings to the
    // project. No answer is waiting, so with false it has to finish without a question.
    ASSERT_TRUE(page->ApplyToProject(false));
    const qbSectionPageLayout& title = m_sections[0]->GetProperties().m_pageLayout;
    EXPECT_TRUE(title.m_enabled);
    EXPECT_EQ("Title Page", title.m_pageStyleName);
    EXPECT_TRUE(title.m_usePageStartNumber);
    EXPECT_EQ(5, title.m_pageStartNumber);
    EXPECT_FALSE(m_sections[1]->GetProperties().m_pageLayout.m_enabled) << "untouched";
    EXPECT_EQ("Chapter", m_sections[2]->GetProperties().m_pageLayout.m_pageStyleName);
    EXPECT_EQ(1, m_project.GetProjectData().m_pageLayoutSettings.m_layoutMode);
    // After applying, the wizard's layouts and the project's agree, which is the state in which
    // leaving the page has nothing to ask.
    EXPECT_FALSE(Settings().SectionLayoutsChanged());
}

// The pointer crossing the page wakes no idle time in the program: a change still reaches the list
// of sections a second later with no further input.
TEST_F(PrintOnDemandWizardTest, AChangeReachesTheSectionListASecondLaterWithNoFurtherInput)
{
    Page* page = m_wizard->m_pageStylesPage;
    Arrive(page, true);
    auto* sections = Control<wxSimpleHtmlListBox>(page, Page::ID_SECTIONS);
    auto* enabled = Control<wxCheckBox>(page, Page::ID_SECTION_ENABLED);
    const wxString before = sections->GetString(0);
    enabled->SetValue(true);
    // SetValue sends no event, so the click is sent by hand. It is the event, not the changed box,
    // that makes the page note a change and start its timer.
    wxCommandEvent clicked(wxEVT_CHECKBOX, Page::ID_SECTION_ENABLED);
    clicked.SetEventObject(enabled);
    enabled->GetEventHandler()->ProcessEvent(clicked);
    wxChoice* first = Control<wxChoice>(page, Page::ID_FIRST_PAGE);
    first->SetSelection(first->FindString("Title Page", true));
    wxCommandEvent chosen(wxEVT_CHOICE, Page::ID_FIRST_PAGE);
    chosen.SetEventObject(first);
    first->GetEventHandler()->ProcessEvent(chosen);
    // The list is not updated straight away. If it were, the wait below would end at once and
    // would say nothing about the timer.
    EXPECT_EQ(before, sections->GetString(0)) << "stored at once";

    // No idle event reaches the page: only the change's own timer can store it.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    // Ends as soon as the entry changes and gives up after 3000 ms, which leaves room around the
    // one-second delay.
    quobe::test::WaitFor([&] { return sections->GetString(0) != before; }, 3000);
    // The mode is one setting for the whole program, so it is put back before anything else runs.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_ALL);
    EXPECT_EQ("<b>Title</b><br>&nbsp;&nbsp;&nbsp;&nbsp;Page style: Title Page.", sections->GetString(0));
}

TEST_F(PrintOnDemandWizardTest, TheNextPagesStyleAndDeletingTheShownStyle)
{
    // Title Page now names a next style and Chapter does not, so the field for the next pages must
    // change with the first page's style: empty for Chapter, \"Chapter\" for Title Page.
    Settings().m_pageStyles.Find("Title Page")->m_nextStyleName = "Chapter";
    Page* page = m_wizard->m_pageStylesPage;
    Arrive(page, true);
    ChooseSection(2);
    EXPECT_EQ("", page->m_nextPagesCtrl->GetValue()) << "Chapter names no next style";
    wxChoice* first = Control<wxChoice>(page, Page::ID_FIRST_PAGE);
    Choose(page, first, Page::ID_FIRST_PAGE, wxEVT_CHOICE, first->FindString("Title Page", true));
    EXPECT_EQ("Chapter", page->m_nextPagesCtrl->GetValue());
    // Chooses Chapter again, because the style shown for the section is the one that DeleteStyle
    // removes.
    Choose(page, first, Page::ID_FIRST_PAGE, wxEVT_CHOICE, first->FindString("Chapter", true));

    // The section's own style goes: it takes the first that is left.
    ASSERT_TRUE(page->DeleteStyle(false));
    EXPECT_FALSE(Settings().m_pageStyles.Find("Chapter"));
    // The section had used the deleted style. Leaving the old name would point to a style that is
    // gone, so it moves to the one remaining.
    EXPECT_EQ("Title Page", Settings().m_currentLayouts[2].m_pageStyleName);
    EXPECT_EQ(1u, first->GetCount());

    // Nothing differs from the project after storing this back: leaving asks nothing.
    Settings().ApplyPageStyles(m_project);
    Settings().ApplySectionLayouts(m_project);
    EXPECT_TRUE(Leave(page, true));
    EXPECT_EQ(1, m_project.GetProjectData().m_pageLayoutSettings.m_layoutMode);
}

TEST_F(PrintOnDemandWizardTest, AnsweringNoToApplyingKeepsTheWriterOnThePage)
{
    Page* page = m_wizard->m_pageStylesPage;
    Arrive(page, true);
    // Only the box is changed. Leave stores it in the settings before the page asks, so the edit
    // is already in the wizard when the answer No arrives and is still there afterwards.
    Control<wxCheckBox>(page, Page::ID_SECTION_ENABLED)->SetValue(true);
    wxString said;
    ModalDriver driver({AnswerMessage(said, wxID_NO)});
    EXPECT_FALSE(Leave(page, true));
    EXPECT_EQ("Apply style changes to your project?", said);
    EXPECT_FALSE(m_sections[0]->GetProperties().m_pageLayout.m_enabled);
    EXPECT_TRUE(Settings().m_currentLayouts[0].m_enabled) << "the edit stays in the wizard";
    // Going back needs no second answer, although the unapplied edit is still in the settings.
    EXPECT_TRUE(Leave(page, false)) << "going back asks nothing";
}

// The wizard walked forward from the configuration page to the outline page: what is chosen on
// each page, and what the project's configuration, page styles and sections then hold.
TEST_F(PrintOnDemandWizardTest, TheChoicesOnEachPageBecomeTheConfigurationAndPageStyles)
{
    // A named paper stores no custom size, so its two numbers are 0. For the custom one, 5.5 in is
    // 1397 tenths and 8.25 in is 2095.5, stored as 2096.
    const struct
    {
        const char* what;
        const char* paper;
        const char* width;
        const char* height;
        bool inches;
        bool mirror;
        bool guess;
        bool word;
        const char* storedPaper;
        int widthTenths;
        int heightTenths;
        size_t styles;
        const char* chapterOneStyle;
    } cases[] = {
        {"a trim size, mirrored, guessed styles", "US Trade, 6 x 9 in", "", "", false, true, true, false,
         "US Trade, 6 x 9 in", 0, 0, 6, "Chapter First Page"},
        // The second walk comes back to the project the first one left.
        {"then a custom size in inches, keeping the styles", "(custom)", "5.5", "8.25", true, false, false, true,
         "(custom)", 1397, 2096, 6, "Chapter First Page"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // With the first section marked as the title, the guess takes the next one as the first
        // chapter. That is where \"Chapter First Page\" for the second section comes from.
        m_sections[0]->GetProperties().m_guideType = "title";
        qbPrintOnDemandWizardConfigurationPage* configuration = m_wizard->m_configurationPage;
        Arrive(configuration, true);
        configuration->m_configurationCtrl->SetSelection(1);
        configuration->m_wordCtrl->SetValue(test.word);
        configuration->m_urlsCtrl->SetValue(false);
        ASSERT_TRUE(Leave(configuration, true));

        qbPrintOnDemandWizardPageSizePage* size = m_wizard->m_pageSizePage;
        Arrive(size, true);
        // The page remembers its units from one walk to the next, so they are changed only when
        // they differ. This comes before anything is typed, since a change of units converts the
        // fields.
        if (size->m_inches != test.inches)
            Choose(size, size->m_unitsCtrl, qbPrintOnDemandWizardPageSizePage::ID_UNITS, wxEVT_CHOICE,
                   test.inches ? 1 : 0);
        Choose(size, size->m_paperCtrl, qbPrintOnDemandWizardPageSizePage::ID_PAPER, wxEVT_CHOICE,
               size->m_paperCtrl->FindString(test.paper, true));
        // An empty width in the table means that the size filled in by the chosen paper is kept.
        // The custom row types its own, in inches.
        if (*test.width) {
            size->m_widthCtrl->ChangeValue(test.width);
            size->m_heightCtrl->ChangeValue(test.height);
        }
        // Margins are in centimetres even when the size is in inches, so 2.2 is 22 mm in both
        // walks and reaches the configuration as \"22.00\".
        size->m_leftCtrl->ChangeValue("2.2");
        size->m_mirrorCtrl->SetValue(test.mirror);
        ASSERT_TRUE(Leave(size, true));

        qbPrintOnDemandWizardPageLayoutChoice* choice = m_wizard->m_layoutChoicePage;
        Arrive(choice, true);
        (test.guess ? choice->m_guessCtrl : choice->m_existingCtrl)->SetValue(true);
        {
            wxString said;
            // The answer is ready in case the page asks; the text is not checked. The block ends
            // the driver before the next page sets up its own.
            ModalDriver driver({AnswerMessage(said, wxID_YES)});
            ASSERT_TRUE(Leave(choice, true));
        }

        Page* styles = m_wizard->m_pageStylesPage;
        Arrive(styles, true);
        {
            wxString said;
            // Yes lets the page write its styles and section layouts to the project, where the
            // checks below read them.
            ModalDriver driver({AnswerMessage(said, wxID_YES)});
            ASSERT_TRUE(Leave(styles, true));
        }

        // Looked up again in each walk, from the project and not from the wizard, because the
        // purpose is to see what the choices became there.
        const qbBuildConfiguration* print = m_project.GetProjectData().m_configurations.FindConfiguration("Print");
        EXPECT_EQ(test.storedPaper, print->GetString("Paper size"));
        EXPECT_EQ(test.widthTenths, print->GetCustomPaperWidthTenths());
        EXPECT_EQ(test.heightTenths, print->GetCustomPaperHeightTenths());
        EXPECT_EQ(test.mirror, print->GetBool("Mirror margins"));
        EXPECT_EQ("22.00", print->GetString("Left margin"));
        EXPECT_EQ(test.word, print->GetBool("Add blank paragraphs for Word"));
        EXPECT_FALSE(print->GetBool("Generate URLs"));
        // Six in both walks: the first answers Yes and replaces the two old styles with the six
        // defaults, and the second keeps those.
        EXPECT_EQ(test.styles, m_project.GetProjectData().m_pageStyles.size());
        EXPECT_EQ(test.chapterOneStyle, m_sections[1]->GetProperties().m_pageLayout.m_pageStyleName);
        EXPECT_EQ(1, m_project.GetProjectData().m_pageLayoutSettings.m_layoutMode);
    }
}

// Needs neither wizard nor project, since MakeSummary works from a layout alone. A disabled layout
// gives an empty text whatever else it holds. Otherwise each part that applies is added as its own
// sentence, with a space between two.
TEST(PrintOnDemandSummary, TellsTheSectionsPageStyleStartNumberAndRepeat)
{
    const struct
    {
        bool enabled;
        const char* name;
        bool restart;
        // Counts only when restart is set: the third row has a start of 1 and no mention of it,
        // while the fifth has the same 1 and shows \"Start number: 1.\"
        int start;
        bool repeat;
        const char* summary;
    } cases[] = {
        {false, "Chapter", true, 3, true, ""},
        {true, "", false, 1, false, ""},
        {true, "Chapter", false, 1, false, "Page style: Chapter."},
        {true, "Chapter", true, 12, false, "Page style: Chapter. Start number: 12."},
        {true, "", true, 1, true, "Start number: 1. Repeat this style."},
        {true, "Opening", true, 7, true, "Page style: Opening. Start number: 7. Repeat this style."},
    };
    for (const auto& test : cases) {
        qbSectionPageLayout layout;
        layout.m_enabled = test.enabled;
        layout.m_pageStyleName = test.name;
        layout.m_usePageStartNumber = test.restart;
        layout.m_pageStartNumber = test.start;
        layout.m_repeatPageStyle = test.repeat;
        EXPECT_EQ(test.summary, qbPrintOnDemandWizardPageStylesPage::MakeSummary(layout)) << test.summary;
    }
}

} // namespace
