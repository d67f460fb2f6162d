// The page layout dialog: a page style travels to the controls and back unchanged, edits reach only
// the dialog's copy, and the paper, page-size and first-page rules behave as the user sees them.
#include "richtextutils/wxRichTextPageLayoutDialog.h"

#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "richtextutils/wxRichTextEditorDialog.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/cmndata.h>
#include <wx/combobox.h>
#include <wx/paper.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/textctrl.h>

namespace {

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using quobe::test::WaitFor;

// Drives a real page layout dialog through its controls and members, with no parent window.
// PrintStyle builds one richly filled style, Open copies it into the dialog's m_pageStyle and
// transfers it to the controls, and the tests then change controls, send the matching events by
// hand or run the dialog modally. Results are read back from m_pageStyle, which takes typed text
// when TransferDataFromWindow runs or OK is pressed. CountingCustomisation serves the last test,
// where counters shared between its copies show how long each one lives.
const int kSet = wxTEXT_ATTR_VALUE_VALID | wxTEXT_ATTR_UNITS_TENTHS_MM;

// Each call builds a new style, so a test can change its own result, or one part such as
// m_pageLayout, without touching another test's data.
wxRichTextMasterPageStyle PrintStyle()
{
    wxRichTextMasterPageStyle style;
    style.m_name = "Chapter";
    style.m_nextStyleName = "Body";
    style.m_specifyPageSize = true;
    wxRichTextPageLayoutStyle& layout = style.m_pageLayout;
    // Zero stands for no standard paper, so the width and height below define the page and the
    // dialog selects "(custom)".
    layout.m_paperSize = 0;
    wxTextBoxAttr& box = layout.m_sizeAttributes.GetTextBoxAttr();
    // Sizes are held in tenths of a millimetre while the dialog shows centimetres: 1524 is 152.4
    // mm and appears as "15.24". The flags mark the value as present and give its unit; a
    // dimension without them counts as unset.
    box.GetWidth().SetValue(1524, kSet);
    box.GetHeight().SetValue(2286, kSet);
    // The four margins all differ, so two sides swapped on the way through the dialog would make
    // the style comparison fail.
    box.GetMargins().GetLeft().SetValue(190, kSet);
    box.GetMargins().GetRight().SetValue(127, kSet);
    box.GetMargins().GetTop().SetValue(200, kSet);
    box.GetMargins().GetBottom().SetValue(150, kSet);
    layout.m_layoutMode = wxRichTextPageLayoutStyle::LayoutMirrored;
    layout.m_numberingStyle = wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER;
    layout.m_specifyStartNumber = true;
    layout.m_startNumber = 7;
    layout.m_registerTrue = true;
    layout.m_registerTrueParagraphStyle = "Body Text";
    layout.m_header.m_enabled = true;
    layout.m_header.m_sameOnLeftAndRight = false;
    layout.m_footer.m_enabled = true;
    layout.m_footer.m_autoFitHeight = false;
    style.m_header.AddParagraph("Running head");
    style.m_headerLeftPage.AddParagraph("Left head");
    style.m_footer.AddParagraph("Folio");
    return style;
}

class PageLayoutDialogTest : public testing::Test
{
protected:
    // Destroy only schedules the deletion of a top-level window. Waiting until the list of such
    // windows is empty keeps this dialog from living on into the next test.
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }
    // The paragraph style names have to be in place before TransferDataToWindow, since no later
    // step here offers them to the reference style list. Call this before Enabled, which uses
    // m_dialog without checking it.
    wxRichTextPageLayoutDialog& Open(const wxRichTextMasterPageStyle& style)
    {
        m_dialog = new wxRichTextPageLayoutDialog(nullptr);
        m_dialog->m_paragraphStyleNames.Add("Body Text");
        m_dialog->m_paragraphStyleNames.Add("Heading 1");
        m_dialog->m_pageStyle = style;
        m_dialog->TransferDataToWindow();
        return *m_dialog;
    }
    // Asks the dialog's own update handlers about a control by sending the event that wxWidgets
    // would send when idle, so no idle time is needed. The event starts as not enabled; an id
    // whose handler never calls Enable therefore reads as false too.
    bool Enabled(int id)
    {
        wxUpdateUIEvent update(id);
        update.SetEventObject(m_dialog->FindWindow(id));
        m_dialog->GetEventHandler()->ProcessEvent(update);
        return update.GetEnabled();
    }

    wxRichTextPageLayoutDialog* m_dialog = nullptr;
};

TEST_F(PageLayoutDialogTest, AStyleTravelsToTheControlsAndBackEqual)
{
    const wxRichTextMasterPageStyle style = PrintStyle();
    wxRichTextPageLayoutDialog& dialog = Open(style);
    EXPECT_EQ("Page Style Properties", dialog.GetTitle());
    EXPECT_EQ("Chapter", dialog.m_nameCtrl->GetValue());
    EXPECT_EQ("Body", dialog.m_nextStyleCtrl->GetValue());
    EXPECT_EQ("(custom)", dialog.m_paperSizeCtrl->GetStringSelection());
    EXPECT_EQ("15.24", dialog.m_widthCtrl->GetValue());
    EXPECT_EQ("22.86", dialog.m_heightCtrl->GetValue());
    EXPECT_EQ("1.90", dialog.m_leftMarginCtrl->GetValue());
    EXPECT_EQ("1.27", dialog.m_rightMarginCtrl->GetValue());
    EXPECT_EQ("Mirrored", dialog.m_layoutCtrl->GetStringSelection());
    EXPECT_EQ("i,ii,iii", dialog.m_numberingCtrl->GetStringSelection());
    EXPECT_EQ("7", dialog.m_startNumberCtrl->GetValue());
    EXPECT_EQ("Body Text", dialog.m_referenceStyleCtrl->GetValue());
    EXPECT_EQ(2u, dialog.m_referenceStyleCtrl->GetCount());
    EXPECT_TRUE(dialog.m_headerCheck->GetValue());
    EXPECT_FALSE(dialog.m_headerSameLeftRightCheck->GetValue());
    EXPECT_FALSE(dialog.m_footerAutoFitCheck->GetValue());
    EXPECT_EQ("Running head", dialog.m_headerPreview->GetValue());
    EXPECT_EQ("Folio", dialog.m_footerPreview->GetValue());

    // No control was touched since Open, so the style must come back equal as a whole, including
    // the parts that have no check of their own above, such as the left-page header.
    dialog.TransferDataFromWindow();
    EXPECT_EQ(style, dialog.m_pageStyle);
}

TEST_F(PageLayoutDialogTest, FieldsConvertCentimetresBothWays)
{
    wxRichTextPageLayoutDialog& dialog = Open(PrintStyle());
    // Typed centimetres times 100 give the stored tenths of a millimetre: "1,5" becomes 150, with
    // a comma accepted as the decimal sign. Empty text unsets the margin, flags and all, whereas
    // text that is no number gives a zero that still counts as set.
    const struct
    {
        const char* typed;
        int tenths;
        int flags;
    } cases[] = {{"2", 200, kSet}, {"1,5", 150, kSet}, {"0.25", 25, kSet}, {"", 0, 0}, {"abc", 0, kSet}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.typed);
        dialog.m_leftMarginCtrl->ChangeValue(test.typed);
        dialog.TransferDataFromWindow();
        const wxTextAttrDimension& left =
            dialog.m_pageStyle.m_pageLayout.m_sizeAttributes.GetTextBoxAttr().GetMargins().GetLeft();
        EXPECT_EQ(test.tenths, left.GetValue());
        EXPECT_EQ(test.flags, left.GetFlags());
    }
    // An unset margin leaves its field's text alone on the way in.
    dialog.m_leftMarginCtrl->ChangeValue("");
    // This transfer makes the margin unset. The text typed afterwards can then survive
    // TransferDataToWindow only if that call skips unset values.
    dialog.TransferDataFromWindow();
    dialog.m_leftMarginCtrl->ChangeValue("kept");
    dialog.TransferDataToWindow();
    EXPECT_EQ("kept", dialog.m_leftMarginCtrl->GetValue());
}

TEST_F(PageLayoutDialogTest, EditsStayInTheDialogsCopyUntilTheOpenerTakesThem)
{
    wxRichTextMasterPageStyle opener = PrintStyle();
    const wxRichTextMasterPageStyle before = opener;
    wxRichTextPageLayoutDialog& dialog = Open(opener);
    dialog.m_nameCtrl->ChangeValue("Renamed");
    dialog.m_footerCheck->SetValue(false);
    dialog.m_pageStyle.m_footer.AddParagraph("More");
    dialog.TransferDataFromWindow();
    // ShowModal blocks, so the step that ends the dialog has to be registered first. It returns
    // false as long as the dialog is not modal yet, and true once its work is done.
    ModalDriver driver({[&] {
        if (!dialog.IsModal())
            return false;
        dialog.EndModal(wxID_CANCEL);
        return true;
    }});
    EXPECT_EQ(wxID_CANCEL, dialog.ShowModal());
    // The edits were already transferred into m_pageStyle before the cancel. The opener's style
    // stays equal because the dialog worked on a copy, not because the edits were undone, as the
    // next check shows.
    EXPECT_EQ(before, opener);
    EXPECT_NE(before, dialog.m_pageStyle);
}

TEST_F(PageLayoutDialogTest, OkWithAValidStyleEndsTheDialogWithTheEdits)
{
    wxRichTextPageLayoutDialog& dialog = Open(PrintStyle());
    ModalDriver driver({[&] {
        if (!dialog.IsModal())
            return false;
        dialog.m_topMarginCtrl->ChangeValue("2.5");
        // The click goes through the OK button instead of EndModal, so the dialog's own OK
        // handling runs. The test makes no transfer itself: the margin can change from 200 to 250
        // only if that handling reads the field.
        quobe::test::ClickLater(&dialog, wxID_OK);
        return true;
    }});
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    EXPECT_EQ(250, dialog.m_pageStyle.m_pageLayout.m_sizeAttributes.GetTextBoxAttr().GetMargins().GetTop().GetValue());
}

TEST_F(PageLayoutDialogTest, PaperChoicesFillOrClearTheCustomSize)
{
    wxRichTextMasterPageStyle style = PrintStyle();
    // The name is set while the paper id stays 0, so the dialog has nothing but the name to find
    // the paper by.
    style.m_pageLayout.m_paperSizeName = "Pocket trim";
    wxRichTextPageLayoutDialog& dialog = Open(style);
    // An unknown paper name gains an entry of its own, selected, and is kept on the way out.
    EXPECT_EQ("Pocket trim", dialog.m_paperSizeCtrl->GetStringSelection());
    dialog.TransferDataFromWindow();
    EXPECT_EQ("Pocket trim", dialog.m_pageStyle.m_pageLayout.m_paperSizeName);
    EXPECT_EQ(0, dialog.m_pageStyle.m_pageLayout.m_paperSize);
    // A named paper fixes the size, even one the dialog does not know, so the custom width cannot
    // be edited until "(custom)" is chosen below.
    EXPECT_FALSE(Enabled(wxRichTextPageLayoutDialog::ID_CUSTOM_WIDTH));

    dialog.m_paperSizeCtrl->SetSelection(0);
    // SetSelection changes the choice without sending an event, so the event a user's click would
    // cause is sent by hand, with the index of the first entry.
    wxCommandEvent custom(wxEVT_CHOICE, wxRichTextPageLayoutDialog::ID_PAPER_SIZE);
    custom.SetInt(0);
    dialog.GetEventHandler()->ProcessEvent(custom);
    // Choosing custom does not bring back the 15.24 by 22.86 that the style came with; both fields
    // start again from zero.
    EXPECT_EQ("0.00", dialog.m_widthCtrl->GetValue());
    EXPECT_EQ("0.00", dialog.m_heightCtrl->GetValue());
    EXPECT_TRUE(Enabled(wxRichTextPageLayoutDialog::ID_CUSTOM_WIDTH));
}

TEST_F(PageLayoutDialogTest, TickingPageSizeStartsFromTheDefaultPaperAndKeepsMargins)
{
    wxRichTextMasterPageStyle style = PrintStyle();
    // The style still carries its size, margins and mirrored layout, but with the page size
    // unspecified the page fields are disabled.
    style.m_specifyPageSize = false;
    wxRichTextPageLayoutDialog& dialog = Open(style);
    EXPECT_FALSE(Enabled(wxRichTextPageLayoutDialog::ID_LEFT_MARGIN));
    dialog.m_pageSizeCheck->SetValue(true);
    // SetValue sends no event for a check box, so the handler that fills in the defaults runs only
    // through this one.
    wxCommandEvent tick(wxEVT_CHECKBOX, wxRichTextPageLayoutDialog::ID_PAGE_SIZE_CHECK);
    tick.SetInt(1);
    dialog.GetEventHandler()->ProcessEvent(tick);
    // The handler replaces the mirrored layout and the 15.24 by 22.86 size with defaults, here A4
    // at 21.00 by 29.70. The left margin keeps the 1.90 from PrintStyle.
    EXPECT_EQ("Right and left", dialog.m_layoutCtrl->GetStringSelection());
    EXPECT_EQ(wxPAPER_A4, dialog.m_pageStyle.m_pageLayout.m_paperSize);
    EXPECT_EQ("21.00", dialog.m_widthCtrl->GetValue());
    EXPECT_EQ("29.70", dialog.m_heightCtrl->GetValue());
    EXPECT_EQ("1.90", dialog.m_leftMarginCtrl->GetValue());
    EXPECT_TRUE(Enabled(wxRichTextPageLayoutDialog::ID_LEFT_MARGIN));
}

TEST_F(PageLayoutDialogTest, HeaderContentListChoosesWhatThePreviewShows)
{
    wxRichTextPageLayoutDialog& dialog = Open(PrintStyle());
    // Entry 1 shows the first-page header, entry 2 the left-page header and entry 0 the ordinary
    // one. Selecting an entry in code sends no event, so each selection is followed by a direct
    // call to UpdateHeaderPreview.
    dialog.m_headerContentCtrl->SetSelection(1);
    dialog.UpdateHeaderPreview();
    EXPECT_EQ("", dialog.m_headerPreview->GetValue()) << "no first-page header";
    dialog.m_headerContentCtrl->SetSelection(2);
    dialog.UpdateHeaderPreview();
    EXPECT_EQ("Left head", dialog.m_headerPreview->GetValue());
    // Going back to entry 0 shows that the preview follows the list both ways, and that the empty
    // first-page text did not replace the stored header.
    dialog.m_headerContentCtrl->SetSelection(0);
    dialog.UpdateHeaderPreview();
    EXPECT_EQ("Running head", dialog.m_headerPreview->GetValue());
}

TEST_F(PageLayoutDialogTest, ReadOnlyDisablesEditingAndFirstPageFlagsMustAgree)
{
    wxRichTextPageLayoutDialog& dialog = Open(PrintStyle());
    EXPECT_TRUE(Enabled(wxRichTextPageLayoutDialog::ID_EDIT_HEADER));
    dialog.m_readOnly = true;
    // One id each for a text field, a check box, an edit button and a page dimension. Read only is
    // asked for on every update event, so setting the member is enough and no transfer is needed.
    for (int id : {wxRichTextPageLayoutDialog::ID_NAME, wxRichTextPageLayoutDialog::ID_HEADER_CHECK,
                   wxRichTextPageLayoutDialog::ID_EDIT_FOOTER, wxRichTextPageLayoutDialog::ID_LEFT_MARGIN})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(wxRichTextPageLayoutDialog::ID_REFERENCE_STYLE));
    EXPECT_FALSE(Enabled(wxID_HELP));

    wxRichTextPageLayoutStyle layout = PrintStyle().m_pageLayout;
    // An empty result means the flags agree. PrintStyle enables both header and footer and leaves
    // their first-page flags at the defaults, which match.
    EXPECT_TRUE(CheckHeaderFooterFirstPage(layout).empty());
    layout.m_header.m_sameOnFirstPage = false;
    EXPECT_FALSE(CheckHeaderFooterFirstPage(layout).empty());
    // The flags still differ, but with the footer off there is only one of them left to obey, so
    // there is no conflict to report.
    layout.m_footer.m_enabled = false;
    EXPECT_TRUE(CheckHeaderFooterFirstPage(layout).empty());
}

// A customisation that counts its copies alive and makes the editing area itself, as the program's
// does, on a sheet of its own.
class CountingCustomisation : public wxRichTextEditorDialogCustomisation
{
public:
    // The counters are taken by reference so that all copies count into the same two variables.
    // Those variables, and the sheet, must outlive every copy.
    CountingCustomisation(int& alive, int& windowsMade, wxRichTextStyleSheet* sheet)
        : m_alive(alive), m_windowsMade(windowsMade), m_sheet(sheet)
    {
        ++m_alive;
    }
    ~CountingCustomisation() override { --m_alive; }
    wxRichTextEditorDialogCustomisation* Clone() const override
    {
        // Goes through the counting constructor. The implicit copy constructor would not raise
        // m_alive, while the destructor would still lower it, and the count would drift below the
        // truth.
        return new CountingCustomisation(m_alive, m_windowsMade, m_sheet);
    }
    wxRichTextStyleSheet* GetPreviewStyleSheet() const override { return m_sheet; }
    wxRichTextEditorContainerWindow* CreateEditorWindow(wxRichTextEditorDialog*, wxWindow* parent) override
    {
        ++m_windowsMade;
        auto* window = new wxRichTextEditorContainerWindow(nullptr, parent, wxID_ANY);
        auto* ctrl = new wxRichTextCtrlEx(window, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(150, 90),
                                          wxRE_MULTILINE);
        // The control starts with an empty sheet that is not m_sheet. Finding the "Headers" style
        // in the control later therefore proves that the editor put the preview sheet in its
        // place.
        ctrl->SetStyleSheet(&m_controlSheet);
        window->SetRichTextCtrl(ctrl);
        return window;
    }
    wxRichTextCtrlEx* CreateTextCtrl(wxRichTextEditorDialog*, wxWindow*) override { return nullptr; }

private:
    int& m_alive;
    int& m_windowsMade;
    // Not owned: every copy points to the sheet that the test keeps on its stack.
    wxRichTextStyleSheet* m_sheet;
    // Each copy has its own. The control keeps just a pointer to it, so the copy must not go
    // before the control has stopped using the sheet.
    wxRichTextStyleSheet m_controlSheet;
};

// Each header editor is made by a copy of the dialog's customisation, which the editor owns and lets
// go; the text shows with the customisation's sheet; read only, the editor takes no typing and the
// content stays as it was.
TEST_F(PageLayoutDialogTest, TheContentEditorIsMadeByACopyOfTheCustomisationAndFollowsReadOnly)
{
    wxRichTextStyleSheet sheet;
    sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Headers"));
    int alive = 0, windowsMade = 0;
    wxRichTextPageLayoutDialog& dialog = Open(PrintStyle());
    // The dialog takes ownership of this object. It is the one copy still alive after each editor
    // closes, and it goes when the dialog does.
    dialog.SetCustomisation(new CountingCustomisation(alive, windowsMade, &sheet));
    EXPECT_EQ(&sheet, dialog.GetPreviewStyleSheet());

    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly);
        dialog.m_readOnly = readOnly;
        // The first pass leaves "Changed" in the header, so both passes are given the same
        // starting text.
        dialog.m_pageStyle.m_header.Clear();
        dialog.m_pageStyle.m_header.AddParagraph("Running head");
        bool editable = !readOnly;
        bool sheetShown = false;
        ModalDriver driver({[&] {
            auto* editor = FindModalDialog<wxRichTextEditorDialog>();
            if (!editor)
                return false;
            EXPECT_EQ(2, alive) << "the dialog's and the editor's copy";
            editable = editor->GetEditorCtrl()->IsEditable() && editor->GetEditorWindow()->IsEditingEnabled();
            sheetShown = editor->GetEditorCtrl()->GetStyleSheet()->FindParagraphStyle("Headers") != nullptr;
            // Setting the value in code works in a read-only control as well. In the second pass
            // the text is therefore changed and confirmed with OK, and EditContent itself has to
            // discard it and return false.
            editor->GetEditorCtrl()->SetValue("Changed");
            ClickLater(editor, wxID_OK);
            return true;
        }});
        const bool changed = dialog.EditContent(dialog.m_pageStyle.m_header, "Edit Header", true);
        // The flags set inside the step mean something only if it ran; otherwise they would still
        // hold their starting values.
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(!readOnly, changed);
        EXPECT_EQ(!readOnly, editable);
        EXPECT_TRUE(sheetShown) << "the editor takes the sheet it is given";
        EXPECT_EQ(1, alive) << "the editor's copy went with it";
        EXPECT_EQ(readOnly ? "Running head" : "Changed", dialog.m_pageStyle.m_header.GetText());
    }
    EXPECT_EQ(2, windowsMade);
    // TearDown would be too late here, because the sheet and the counters are locals that the
    // customisation refers to, and they are gone once the test body ends. Clearing m_dialog keeps
    // TearDown from destroying the dialog a second time.
    m_dialog->Destroy();
    m_dialog = nullptr;
    WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    EXPECT_EQ(0, alive) << "the dialog's own copy goes with the dialog";
}

} // namespace
