// The Fixed Layout page of the project properties, the region editor it opens and the Region page
// of the object formatting dialog: which region controls may be used in which state, what the
// region dialog keeps and drops, and the page's values through Cancel, OK, the saved file and undo.
#include "PropertiesPageTestSupport.h"

#include "project/InMemoryProject.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/wxRichTextPageSizeDialog.h"
#include "richtextutils/wxRichTextPageSizeManager.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "tools/qbObjectRegionPropertiesPanel.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbProjectPropertiesKindleRegionsPage.h"
#include "tools/qbRegionPropertiesDialog.h"
#include "tools/qbRegionPropertiesPanel.h"
#include "ui/qbColourSwatch.h"

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/mstream.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using quobe::test::PropertiesAlone;
using Page = qbProjectPropertiesKindleRegionsPage;
using Panel = qbRegionPropertiesPanel;
using Region = qbFixedLayoutRegionProperties;

// Searches below the given window at any depth, so the same ids work on the bare panel, on the
// page that embeds it and on the dialog around it. Null means a missing id or another class; the
// test goes on after the failure, and callers use the pointer at once.
template <typename T> T* Control(wxWindow& window, int id)
{
    T* control = wxDynamicCast(window.FindWindow(id), T);
    EXPECT_NE(nullptr, control) << id;
    return control;
}

// A PNG of a few pixels as an image block.
wxImageBlock SmallPicture(const wxColour& colour)
{
    wxImage image(4, 3);
    // The rectangle covers the whole 4 by 3 image, leaving one plain colour, so the red and the
    // blue picture used below differ in content.
    image.SetRGB(wxRect(0, 0, 4, 3), colour.Red(), colour.Green(), colour.Blue());
    wxImageBlock block;
    EXPECT_TRUE(block.MakeImageBlockFromImage(image, wxBITMAP_TYPE_PNG, 100));
    return block;
}

// The order is part of the tests: digit n of each expected string stands for entry n here.
// Counting from 0, Inherit is digit 0, the background colour digit 5, the border's width, style
// and colour digits 7 to 9 and the corner radius digit 11. A control added or moved here changes
// each expected string.
const int kRegionControls[] = {Panel::ID_INHERIT,          Panel::ID_PRERENDER,     Panel::ID_MAGNIFY,
                               Panel::ID_ZOOM,             Panel::ID_HAS_BACKGROUND, Panel::ID_BACKGROUND_COLOUR,
                               Panel::ID_HAS_BORDER,       Panel::ID_BORDER_WIDTH,  Panel::ID_BORDER_STYLE,
                               Panel::ID_BORDER_COLOUR,    Panel::ID_HAS_CORNER,    Panel::ID_CORNER_RADIUS,
                               Panel::ID_MARGIN,           Panel::ID_PADDING};

// The enabled state of the fourteen controls as a string of 0 and 1 in the order above.
wxString EnabledControls(wxWindow& panel)
{
    // Enabling happens in update handlers that otherwise run in idle time. Without this call the
    // string would show the states from before the latest ticks.
    panel.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxString states;
    for (int id : kRegionControls)
        states << (panel.FindWindow(id)->IsEnabled() ? "1" : "0");
    return states;
}

// Holds the panel in a plain frame, without a dialog or a project, so its enabling rules and its
// transfers are tested alone.
class RegionPanelTest : public ::testing::Test
{
protected:
    // The panel is made in the body because it needs the frame as its parent.
    RegionPanelTest() : m_frame(new wxFrame(nullptr, wxID_ANY, "Region")) { m_panel = new Panel(m_frame); }
    // The panel is a child window and goes with the frame, so it is not deleted separately.
    ~RegionPanelTest() override { m_frame->Destroy(); }
    // SetValue sends no check box event, so the enabling has to follow from the boxes' values when
    // the handlers run, not from a click handler.
    void Tick(int id, bool on) { Control<wxCheckBox>(*m_panel, id)->SetValue(on); }

    wxFrame* m_frame;
    Panel* m_panel;
};

TEST_F(RegionPanelTest, ControlsFollowTheCheckBoxesAsTheUserClicksThem)
{
    // The last column can be read against kRegionControls: "11111011111111" has its only 0 at
    // digit 5, so with the background box unticked just the background colour is greyed. In
    // "11111110001111" digits 7 to 9 are 0, the three border values.
    const struct
    {
        bool readOnly, inherit, prerender, magnify, background, border, corner;
        const char* enabled; // in the order of kRegionControls
    } cases[] = {
        // Inheriting: only Inherit itself.
        {false, true, false, true, true, true, true, "10000000000000"},
        // Unticked: Pre-render and Magnify at once, and what Magnify opens.
        {false, false, false, true, true, true, true, "11111111111111"},
        {false, false, false, true, false, true, true, "11111011111111"},
        {false, false, false, true, true, false, true, "11111110001111"},
        {false, false, false, true, true, true, false, "11111111111011"},
        // Not magnified: the pop-up's controls rest.
        {false, false, false, false, true, true, true, "11100000000000"},
        // Pre-rendered: Magnify and all below, whatever Magnify says.
        {false, false, true, true, true, true, true, "11000000000000"},
        // Read-only: nothing.
        {true, false, false, true, true, true, true, "00000000000000"},
    };
    // One panel serves all the rows. Each round sets the read-only flag and the six boxes afresh,
    // so nothing carries over from the row before.
    for (const auto& c : cases) {
        m_panel->SetReadOnly(c.readOnly);
        Tick(Panel::ID_INHERIT, c.inherit);
        Tick(Panel::ID_PRERENDER, c.prerender);
        Tick(Panel::ID_MAGNIFY, c.magnify);
        Tick(Panel::ID_HAS_BACKGROUND, c.background);
        Tick(Panel::ID_HAS_BORDER, c.border);
        Tick(Panel::ID_HAS_CORNER, c.corner);
        EXPECT_EQ(c.enabled, EnabledControls(*m_panel))
            << c.readOnly << c.inherit << c.prerender << c.magnify << c.background << c.border << c.corner;
    }
}

TEST_F(RegionPanelTest, ValuesMoveOnlyThroughTheTransfersAndAnotherRecordReplacesTheBinding)
{
    Region first;
    // A new record inherits, as the second record below shows, so this is switched off by hand.
    first.m_inherit = false;
    first.SetPictureDefaults();
    // Hands over a pointer and shows nothing yet; the controls are filled by TransferDataToWindow.
    // The record has to live as long as it is bound.
    m_panel->SetRegionProperties(&first);
    ASSERT_TRUE(m_panel->TransferDataToWindow());
    EXPECT_EQ("none", Control<wxChoice>(*m_panel, Panel::ID_BORDER_STYLE)->GetStringSelection());
    EXPECT_EQ(0, Control<wxSpinCtrl>(*m_panel, Panel::ID_BORDER_WIDTH)->GetValue());
    // The 200 comes from the picture defaults; a plain new record has 150, as the dialog test
    // below checks.
    EXPECT_EQ(200, Control<wxSpinCtrl>(*m_panel, Panel::ID_ZOOM)->GetValue());

    // Unmagnified, the greyed values are written back as they stand.
    Tick(Panel::ID_MAGNIFY, false);
    Control<wxSpinCtrl>(*m_panel, Panel::ID_PADDING)->SetValue(33);
    // The name has to be one of the choice's rows; otherwise the selection stays as it was and the
    // check on "ridge" fails.
    Control<wxChoice>(*m_panel, Panel::ID_BORDER_STYLE)->SetStringSelection("ridge");
    Control<qbColourSwatch>(*m_panel, Panel::ID_BORDER_COLOUR)->SetColour(wxColour(1, 2, 3));
    EXPECT_EQ(Region::kLowestZoom, 1);
    ASSERT_TRUE(m_panel->TransferDataFromWindow());
    // The Magnify box is stored as m_showPopup.
    EXPECT_FALSE(first.m_showPopup);
    EXPECT_EQ(33, first.m_paddingWidth);
    EXPECT_EQ("ridge", first.m_borderStyle);
    EXPECT_EQ(wxColour(1, 2, 3), first.m_borderColour);
    // The zoom was not touched, and unticking Magnify must not reset it.
    EXPECT_EQ(200, first.m_zoomFactor);

    Region second;
    // From here on the transfers work on the second record. The first keeps the values written
    // above.
    m_panel->SetRegionProperties(&second);
    ASSERT_TRUE(m_panel->TransferDataToWindow());
    EXPECT_TRUE(Control<wxCheckBox>(*m_panel, Panel::ID_INHERIT)->GetValue());
    ASSERT_TRUE(m_panel->TransferDataFromWindow());
    // A default record comes back equal after going to the controls and back, so the transfers
    // lose or round nothing for it.
    EXPECT_EQ(Region(), second);
    EXPECT_EQ(33, first.m_paddingWidth) << "the first record is no longer bound";
}

// The region dialog driven by the calling order: look at it, change what the step changes, press
// the button.
bool EditInDialog(Region& record, bool readOnly, const std::function<void(qbRegionPropertiesDialog&)>& change,
                  int button)
{
    // Tells whether the step really met the dialog; without it, a dialog that was not found could
    // pass as one without changes.
    bool looked = false;
    // The driver has to exist before the modal call below, which returns only after the dialog has
    // closed. The step runs during that call, so capturing the locals by reference is sound.
    ModalDriver driver({[&] {
        auto* dialog = FindModalDialog<qbRegionPropertiesDialog>();
        if (!dialog)
            return false;
        // Brings the enabled states up to date first, because the change step may look at them.
        dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        change(*dialog);
        looked = true;
        ClickLater(dialog, button);
        return true;
    }});
    const bool changed = qbEditRegionProperties(nullptr, record, "Text Region Properties", readOnly);
    // Both are needed: the step has run to its end and the driver has no step left.
    EXPECT_TRUE(looked && driver.Finished());
    return changed;
}

TEST(RegionDialogTest, TheRecordChangesOnlyOnOkInAWritableProjectWhenSomethingChanged)
{
    const auto untick = [](qbRegionPropertiesDialog& dialog) {
        // The step runs for the read-only case as well. Code can set greyed controls, so there the
        // record is protected by how OK is handled and not just by the greying.
        const bool readOnly = dialog.GetPanel()->IsReadOnly();
        EXPECT_EQ(readOnly ? "00000000000000" : "10000000000000", EnabledControls(*dialog.GetPanel()))
            << "a new record inherits";
        EXPECT_EQ("Text Region Properties", dialog.GetTitle());
        Control<wxCheckBox>(dialog, Panel::ID_INHERIT)->SetValue(false);
        Control<wxSpinCtrl>(dialog, Panel::ID_ZOOM)->SetValue(400);
    };
    const struct
    {
        bool readOnly;
        int button;
        bool changes;
    } cases[] = {{false, wxID_OK, true}, {false, wxID_CANCEL, false}, {true, wxID_OK, false}};
    for (const auto& c : cases) {
        Region record;
        EXPECT_EQ(c.changes, EditInDialog(record, c.readOnly, untick, c.button)) << c.readOnly << c.button;
        // 150 is the zoom of a new record. Only the writable case ended with OK takes the 400 set
        // in the step.
        EXPECT_EQ(c.changes ? 400 : 150, record.m_zoomFactor);
        EXPECT_EQ(!c.changes, record.m_inherit);
    }
    Region record;
    EXPECT_FALSE(EditInDialog(record, false, [](qbRegionPropertiesDialog&) {}, wxID_OK))
        << "OK without a change leaves the record alone";
    // Compared with a fresh record, so the check covers all that the record's equality compares,
    // not just the zoom.
    EXPECT_EQ(Region(), record);
}

TEST(RegionDialogTest, TheObjectRegionPageBindsItsEmbeddedPanelThroughTheFormattingDialogsTransfers)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Formatting");
    auto* page = new qbObjectRegionPropertiesPanel(frame);
    // ASSERT ends the test here, since the lines below use the embedded panel without checking it.
    ASSERT_NE(nullptr, page->GetRegionPanel());
    EXPECT_EQ(qbObjectRegionPropertiesPanel::ID_REGION_PANEL, page->GetRegionPanel()->GetId());
    EXPECT_EQ(-1, page->GetHelpId());
    EXPECT_FALSE(page->ShowHelp(page)) << "no help until someone sets it";

    Region record;
    // The record is bound to the embedded panel, while the transfers below are called on the page
    // around it.
    page->GetRegionPanel()->SetRegionProperties(&record);
    ASSERT_TRUE(page->TransferDataToWindow()) << "recursive: the transfer reaches the embedded panel";
    EXPECT_EQ("10000000000000", EnabledControls(*page->GetRegionPanel()));
    // Looked up from the page, not the panel: the search goes down into the embedded panel.
    Control<wxCheckBox>(*page, Panel::ID_INHERIT)->SetValue(false);
    Control<wxSpinCtrl>(*page, Panel::ID_MARGIN)->SetValue(9);
    ASSERT_TRUE(page->TransferDataFromWindow());
    EXPECT_FALSE(record.m_inherit);
    EXPECT_EQ(9, record.m_marginWidth);

    // Comes after the transfer back, so it affects only the enabled states checked next.
    page->GetRegionPanel()->SetReadOnly(true);
    EXPECT_EQ("00000000000000", EnabledControls(*page->GetRegionPanel()));
    frame->Destroy();
}

// Adds to the dialog's services a page size list and a count of how often it was saved, so a test
// can see whether the page asked for saving.
class PageSizeServices : public quobe::test::PropertiesDialogServices
{
public:
    // Gives out a pointer to its own member; the list stays owned by the services and lasts as
    // long as the fixture.
    wxRichTextPageSizeManager* GetPageSizeManager() override { return &m_sizes; }
    bool SavePageSizes() override
    {
        ++m_saves;
        // Saving clears the modified flag, which the page size test checks after each round.
        m_sizes.SetModified(false);
        return true;
    }
    wxRichTextPageSizeManager m_sizes;
    int m_saves = 0;
};

// Installs the services with the page size list for the length of each test. Data() is the live
// project, so states to compare with are copied before a dialog opens.
class FixedLayoutPageTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override { qbProjectAppServices::Install(&m_services); }
    // Withdraws the pointer while m_services still exists.
    void TearDown() override { qbProjectAppServices::Install(nullptr); }
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }

    bool Open(const std::function<void(Page&)>& look, std::vector<ModalDriver::Step> then, int button)
    {
        // Passes no configuration, as these tests set none up. The steps arrive by value, so a
        // caller can use its own list for another opening.
        return quobe::test::OpenPropertiesPage<Page>(m_project, "Fixed Layout", look, std::move(then), button);
    }
    bool Open(const std::function<void(Page&)>& look, int button = wxID_OK) { return Open(look, {}, button); }

    // Presses a region button; the next step changes the zoom of the dialog it opens and presses OK.
    static std::vector<ModalDriver::Step> EditRegion(int button, int zoom, bool untick = true)
    {
        // Both steps capture by value, because they run long after this function has returned.
        return {[button] {
                    // Null means the properties are not ready for the press yet, and the step
                    // reports false. That matters when two edits are chained and the second press
                    // has to wait for the first region dialog to close.
                    qbProjectPropertiesDialog* dialog = PropertiesAlone();
                    if (!dialog)
                        return false;
                    ClickLater(dialog->GetBookCtrl()->GetCurrentPage(), button);
                    return true;
                },
                [zoom, untick] {
                    auto* region = FindModalDialog<qbRegionPropertiesDialog>();
                    if (!region)
                        return false;
                    region->UpdateWindowUI(wxUPDATE_UI_RECURSE);
                    // Left out for the read-only test, which changes the zoom alone.
                    if (untick)
                        Control<wxCheckBox>(*region, Panel::ID_INHERIT)->SetValue(false);
                    Control<wxSpinCtrl>(*region, Panel::ID_ZOOM)->SetValue(zoom);
                    // Ends only the region dialog; whether the edit reaches the project depends on
                    // the button that ends the properties.
                    ClickLater(region, wxID_OK);
                    return true;
                }};
    }

    PageSizeServices m_services;
};

TEST_F(FixedLayoutPageTest, ANewProjectShowsItsDefaultsAndAnUntouchedPageChangesNothing)
{
    const qbQuobeProjectData before = Data();
    const size_t steps = m_project.GetCommandProcessor()->GetCommands().GetCount();
    EXPECT_TRUE(Open([](Page& page) {
        EXPECT_EQ("Portrait and landscape", page.GetBookStyleCtrl()->GetStringSelection());
        // The sizes are text fields, compared as strings and stored as strings too.
        EXPECT_EQ("512", page.GetWidthCtrl()->GetValue());
        EXPECT_EQ("800", page.GetHeightCtrl()->GetValue());
        EXPECT_EQ("20", page.GetMarginCtrl()->GetValue());
        EXPECT_FALSE(page.GetBackgroundCheck()->GetValue());
        // The swatch can be used only while the background box is ticked.
        EXPECT_FALSE(page.GetBackgroundSwatch()->IsEnabled());
        EXPECT_EQ(1140, qbProjectPropertiesDialog::GetCurrentDialog()->GetSelectedPageHelpTopic());
    }));
    EXPECT_TRUE(Data() == before);
    EXPECT_EQ(steps, m_project.GetCommandProcessor()->GetCommands().GetCount()) << "no undo step for nothing";
}

TEST_F(FixedLayoutPageTest, AStoredBookStyleNoRowStandsForShowsTheFirst)
{
    // The rows are 0 to 3, so these are a value just below, one just above and one far beyond
    // them.
    for (const int stored : {-1, 4, 1000}) {
        SCOPED_TRACE(stored);
        Data().m_fixedLayoutSettings.m_pageType = stored;
        EXPECT_TRUE(Open([](Page& page) {
            EXPECT_EQ("Portrait and landscape", page.GetBookStyleCtrl()->GetStringSelection());
        }));
        // OK stores the row shown, so an unknown value becomes 0 even though nothing was touched.
        EXPECT_EQ(0, Data().m_fixedLayoutSettings.m_pageType);
    }
}

TEST_F(FixedLayoutPageTest, EachValueReachesTheProjectAndItsSavedFileThroughOkAndUndoGivesItBack)
{
    // The sizes are not checked as numbers: "abc", an empty height and "-5" have to be stored as
    // typed. The rows cover an edit of the text region alone, of the image region alone and of
    // both.
    const struct
    {
        int bookStyle;
        const char *width, *height, *margin;
        bool background;
        int textZoom, imageZoom; // 0: left alone
    } cases[] = {
        {3, "1024", "768", "0", true, 300, 0},
        {1, "abc", "", "-5", false, 0, 250},
        {2, "600", "800", "10", true, 120, 400},
    };
    for (const auto& c : cases) {
        // Each round starts from the state the previous one left after its Redo, so the copy is
        // taken inside the loop.
        const qbQuobeProjectData before = Data();
        const wxImageBlock picture = SmallPicture(*wxRED);
        const auto edit = [&c, &picture](Page& page) {
            page.GetBookStyleCtrl()->SetSelection(c.bookStyle);
            page.GetWidthCtrl()->ChangeValue(c.width);
            page.GetHeightCtrl()->ChangeValue(c.height);
            page.GetMarginCtrl()->ChangeValue(c.margin);
            page.GetBackgroundCheck()->SetValue(c.background);
            // Puts the picture straight into the swatch, also in the row with the background off;
            // there the stored picture is not checked.
            page.GetBackgroundSwatch()->GetImageBlock().Copy(picture);
        };
        std::vector<ModalDriver::Step> regions;
        if (c.textZoom)
            regions = EditRegion(Page::ID_EDIT_TEXT_REGION, c.textZoom);
        if (c.imageZoom) {
            // Each edit brings two steps, so the last row has four: press, edit, press, edit. The
            // image steps go at the end because the text region's dialog has to be finished before
            // the next press.
            auto more = EditRegion(Page::ID_EDIT_IMAGE_REGION, c.imageZoom);
            regions.insert(regions.end(), more.begin(), more.end());
        }
        // The step list is copied into the call, so the same list serves again for the OK below.
        EXPECT_FALSE(Open(edit, regions, wxID_CANCEL));
        EXPECT_TRUE(Data() == before) << "Cancel drops the page's values and its region edits: " << c.width;

        const size_t steps = m_project.GetCommandProcessor()->GetCommands().GetCount();
        EXPECT_TRUE(Open(edit, regions, wxID_OK));
        // The page's values and up to two region edits have to end up in one command, so a single
        // Undo can take them back together.
        EXPECT_EQ(steps + 1, m_project.GetCommandProcessor()->GetCommands().GetCount()) << "one undo step";
        const auto check = [&](const qbQuobeProjectData& data) {
            const qbFixedLayoutSettings& settings = data.m_fixedLayoutSettings;
            EXPECT_EQ(c.bookStyle, settings.m_pageType);
            EXPECT_EQ(c.width, settings.m_pageWidth) << "stored as typed";
            EXPECT_EQ(c.height, settings.m_pageHeight);
            EXPECT_EQ(c.margin, settings.m_pageMargin);
            EXPECT_EQ(c.background, settings.m_useBackgroundImage);
            // The picture is compared only when the background is in use.
            if (c.background)
                EXPECT_EQ(picture, settings.m_backgroundImage);
            const qbFixedLayoutRegionOverallProperties& regionSettings = data.m_regionSettings;
            if (c.textZoom) {
                EXPECT_EQ(c.textZoom, regionSettings.GetTextRegion().m_zoomFactor);
                EXPECT_FALSE(regionSettings.GetTextRegion().m_inherit);
            }
            if (c.imageZoom)
                EXPECT_EQ(c.imageZoom, regionSettings.GetImageRegion().m_zoomFactor);
        };
        check(Data());
        auto reopened = quobe::test::ReopenedProject(m_project, *m_template);
        check(reopened->GetProjectData());

        Open(
            [&c](Page& page) {
                EXPECT_EQ(c.bookStyle, page.GetBookStyleCtrl()->GetSelection());
                EXPECT_EQ(c.width, page.GetWidthCtrl()->GetValue());
                EXPECT_EQ(c.background, page.GetBackgroundCheck()->GetValue());
                // When stored values are shown, the swatch follows the box just as it does for a
                // new project.
                EXPECT_EQ(c.background, page.GetBackgroundSwatch()->IsEnabled());
                if (c.background)
                    EXPECT_TRUE(page.GetBackgroundSwatch()->GetBitmap().IsOk()) << "the stored picture is shown";
            },
            wxID_CANCEL);

        // The opening just before ended with Cancel and must not have added a step, so this Undo
        // meets the one made by OK. Fixed layout and region settings are compared separately,
        // since OK writes both.
        m_project.GetCommandProcessor()->Undo();
        EXPECT_TRUE(Data().m_fixedLayoutSettings == before.m_fixedLayoutSettings) << c.width;
        EXPECT_TRUE(Data().m_regionSettings == before.m_regionSettings) << c.width;
        m_project.GetCommandProcessor()->Redo();
        check(Data());
    }
}

TEST_F(FixedLayoutPageTest, AReadOnlyProjectGreysThePageAndDropsRegionEdits)
{
    m_project.SetReadOnly(true);
    const qbQuobeProjectData before = Data();
    // The region's zoom is set to 500 by code although its control is greyed, and both dialogs end
    // with OK. The data must still equal the copy.
    Open(
        [](Page& page) {
            for (int id : {Page::ID_BOOK_STYLE, Page::ID_WIDTH, Page::ID_PAGE_TEMPLATES, Page::ID_HEIGHT,
                           Page::ID_MARGIN, Page::ID_USE_BACKGROUND, Page::ID_BACKGROUND})
                EXPECT_FALSE(page.FindWindow(id)->IsEnabled()) << id;
            // The region buttons stay usable, so the regions can be looked at in a read-only
            // project.
            EXPECT_TRUE(page.FindWindow(Page::ID_EDIT_TEXT_REGION)->IsEnabled());
            EXPECT_TRUE(page.FindWindow(Page::ID_EDIT_IMAGE_REGION)->IsEnabled());
        },
        EditRegion(Page::ID_EDIT_TEXT_REGION, 500, false), wxID_OK);
    EXPECT_TRUE(Data() == before);
    m_project.SetReadOnly(false);
}

TEST_F(FixedLayoutPageTest, AChosenPageSizeFillsTheControlsButNotTheBookStyle)
{
    wxRichTextPageSizeDefinition withPicture("Wide", "1200", "600", "", false);
    withPicture.m_margin = "12";
    withPicture.m_useBackgroundImage = true;
    withPicture.m_backgroundImage = SmallPicture(*wxBLUE);
    wxRichTextPageSizeDefinition plain("Plain", "300", "400", "", false);
    plain.m_margin = "1";
    // The project starts with a red picture in use, so a picture left behind after the plain size
    // was chosen would show in the stored settings.
    Data().m_fixedLayoutSettings.m_useBackgroundImage = true;
    Data().m_fixedLayoutSettings.m_backgroundImage = SmallPicture(*wxRED);

    EXPECT_TRUE(Open([&](Page& page) {
        // A row other than the first, so a reset by ShowPageSize would be noticed.
        page.GetBookStyleCtrl()->SetSelection(2);
        // Called directly, without the page size dialog. The blue picture has to replace the red
        // one in the swatch.
        page.ShowPageSize(withPicture);
        EXPECT_EQ("1200", page.GetWidthCtrl()->GetValue());
        EXPECT_EQ("12", page.GetMarginCtrl()->GetValue());
        EXPECT_TRUE(page.GetBackgroundSwatch()->GetBitmap().IsOk());
        EXPECT_EQ(withPicture.m_backgroundImage, page.GetBackgroundSwatch()->GetImageBlock());
        // A size without a picture clears the one set before.
        page.ShowPageSize(plain);
        EXPECT_FALSE(page.GetBackgroundCheck()->GetValue());
        EXPECT_FALSE(page.GetBackgroundSwatch()->GetBitmap().IsOk());
        EXPECT_EQ(2, page.GetBookStyleCtrl()->GetSelection());
    }));
    // Read after OK: the stored values are those of the plain size, the last one shown, together
    // with the book style set by hand.
    const qbFixedLayoutSettings& stored = Data().m_fixedLayoutSettings;
    EXPECT_EQ("300", stored.m_pageWidth);
    EXPECT_EQ("400", stored.m_pageHeight);
    EXPECT_EQ("1", stored.m_pageMargin);
    EXPECT_EQ(2, stored.m_pageType);
    EXPECT_FALSE(stored.m_useBackgroundImage);
    EXPECT_EQ(0u, stored.m_backgroundImage.GetDataSize()) << "an empty picture with the flag off";
}

TEST_F(FixedLayoutPageTest, ThePageSizeListIsSavedWheneverTheSizesDialogChangedIt)
{
    m_services.m_sizes.AddStandardDefinitions();
    // Both buttons must lead to saving, because what counts is the list's modified flag and not
    // how the dialog ended.
    for (int button : {wxID_OK, wxID_CANCEL}) {
        // Read in each round, since the counter runs on: the rounds go from 0 to 1 and from 1 to
        // 2.
        const int saves = m_services.m_saves;
        Open([](Page&) {},
             {[] {
                  qbProjectPropertiesDialog* dialog = PropertiesAlone();
                  if (!dialog)
                      return false;
                  ClickLater(dialog->GetBookCtrl()->GetCurrentPage(), Page::ID_PAGE_TEMPLATES);
                  return true;
              },
              [this, button] {
                  auto* sizes = FindModalDialog<wxRichTextPageSizeDialog>();
                  if (!sizes)
                      return false;
                  // Marking the list as modified takes the place of a real edit in the dialog.
                  m_services.m_sizes.SetModified(true);
                  ClickLater(sizes, button);
                  return true;
              }},
             wxID_CANCEL);
        // The properties themselves ended with Cancel, so the list is saved independently of the
        // project's changes, and just once per round.
        EXPECT_EQ(saves + 1, m_services.m_saves) << button;
        EXPECT_FALSE(m_services.m_sizes.IsModified());
    }
}

} // namespace
