// The Region page of the object formatting dialog: where the program's factory places it, and the
// opener's way with it (find it by its class, bind its panel to a copy of the object's region,
// show, compare), so that an untouched dialog changes nothing and OK brings the edits.
#include "app/qbRichTextFormattingDialogFactory.h"
#include "project/qbFixedLayoutRegionProperties.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "tools/qbObjectRegionPropertiesPanel.h"
#include "tools/qbRegionPropertiesPanel.h"

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/spinctrl.h>

#include <functional>

namespace {

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using Region = qbFixedLayoutRegionProperties;

// These two are combined with the wxRICHTEXT_FORMAT flags, so each must be a bit that those do not
// use and must agree with the one the program's factory looks for.
const long kRegionPage = 0x2000;
const long kStyleAdvancedPage = 0x8000;

// Installs the program's page factory for the length of each test. The factory is global to
// wxWidgets and used whenever a formatting dialog is built, so it must be set before the dialog
// and put back afterwards.
class ObjectRegionPageTest : public ::testing::Test
{
protected:
    ObjectRegionPageTest()
    {
        // wxWidgets takes ownership and deletes the factory set before, so a new object is passed
        // each time and none is deleted here.
        wxRichTextFormattingDialog::SetFormattingDialogFactory(new qbRichTextFormattingDialogFactory);
    }
    ~ObjectRegionPageTest() override
    {
        wxRichTextFormattingDialog::SetFormattingDialogFactory(new wxRichTextFormattingDialogFactory);
    }

    // The opener's steps with the object's record; answers whether the record changed.
    bool EditObject(Region& record, bool readOnly, const std::function<void(wxRichTextFormattingDialog&)>& change,
                    int button)
    {
        wxRichTextFormattingDialog dialog(wxRICHTEXT_FORMAT_MARGINS | kRegionPage, nullptr, "Object Properties");
        // The page edits this copy, so Cancel needs no undoing: the record is simply not
        // overwritten.
        Region copy(record);
        qbObjectRegionPropertiesPanel* page = nullptr;
        wxBookCtrlBase* book = dialog.GetBookCtrl();
        for (size_t i = 0; i < book->GetPageCount() && !page; ++i)
            page = wxDynamicCast(book->GetPage(i), qbObjectRegionPropertiesPanel);
        // Only an EXPECT, because ASSERT cannot be used in a function that returns a value; the
        // test for null below guards the calls instead.
        EXPECT_NE(nullptr, page);
        if (page) {
            // The panel is given the address of the copy and writes the edits there, so this must
            // happen before the dialog is shown.
            page->GetRegionPanel()->SetRegionProperties(&copy);
            page->GetRegionPanel()->SetReadOnly(readOnly);
        }
        ModalDriver driver({[&] {
            auto* shown = FindModalDialog<wxRichTextFormattingDialog>();
            if (!shown)
                return false;
            // Runs the update handlers now, so that the change step sees the enabled states that
            // belong to the bound region and not those from construction.
            shown->UpdateWindowUI(wxUPDATE_UI_RECURSE);
            change(*shown);
            ClickLater(shown, button);
            return true;
        }});
        const int result = dialog.ShowModal();
        EXPECT_TRUE(driver.Finished());
        // Read-only wins even when the copy was changed and OK pressed. An OK without a difference
        // also answers false, so the opener need not mark anything as modified.
        if (result != wxID_OK || readOnly || copy == record)
            return false;
        record = copy;
        return true;
    }
};

TEST_F(ObjectRegionPageTest, TheRegionPageStandsBeforeTheAdvancedPages)
{
    // The flags ask for the first, the middle and the last page together, so the position of
    // Region between the stock pages can be checked by index.
    wxRichTextFormattingDialog dialog(wxRICHTEXT_FORMAT_FONT | kRegionPage | kStyleAdvancedPage, nullptr, "Formatting");
    wxBookCtrlBase* book = dialog.GetBookCtrl();
    ASSERT_EQ(3u, book->GetPageCount());
    EXPECT_EQ("Font", book->GetPageText(0));
    EXPECT_EQ("Region", book->GetPageText(1));
    EXPECT_NE(nullptr, wxDynamicCast(book->GetPage(1), qbObjectRegionPropertiesPanel));
    EXPECT_EQ("Advanced", book->GetPageText(2));
}

TEST_F(ObjectRegionPageTest, AnInheritingObjectShowsOnlyInheritAndOkBringsTheEditsOnlyWhenWritable)
{
    Region record;
    // A default record inherits, so the controls for its own values are disabled while the inherit
    // box stays usable.
    EXPECT_FALSE(EditObject(
        record, false,
        [](wxRichTextFormattingDialog& dialog) {
            EXPECT_TRUE(dialog.FindWindow(qbRegionPropertiesPanel::ID_INHERIT)->IsEnabled());
            for (int id : {qbRegionPropertiesPanel::ID_PRERENDER, qbRegionPropertiesPanel::ID_MAGNIFY,
                           qbRegionPropertiesPanel::ID_ZOOM, qbRegionPropertiesPanel::ID_PADDING})
                EXPECT_FALSE(dialog.FindWindow(id)->IsEnabled()) << id;
        },
        wxID_OK))
        << "no change on any page: the object stays as it was";
    EXPECT_EQ(Region(), record);

    // One edit used for all three ways out: of Cancel, OK on a read-only page and OK on a writable
    // one, only the last may bring it into the record.
    const auto edit = [](wxRichTextFormattingDialog& dialog) {
        wxDynamicCast(dialog.FindWindow(qbRegionPropertiesPanel::ID_INHERIT), wxCheckBox)->SetValue(false);
        wxDynamicCast(dialog.FindWindow(qbRegionPropertiesPanel::ID_ZOOM), wxSpinCtrl)->SetValue(250);
    };
    EXPECT_FALSE(EditObject(record, false, edit, wxID_CANCEL));
    EXPECT_FALSE(EditObject(record, true, edit, wxID_OK)) << "read-only";
    // Compared with a fresh default region, so a change in any field that the comparison covers
    // would show, not just in the two that were edited.
    EXPECT_EQ(Region(), record);
    EXPECT_TRUE(EditObject(record, false, edit, wxID_OK));
    EXPECT_FALSE(record.m_inherit);
    EXPECT_EQ(250, record.m_zoomFactor);
}

} // namespace
