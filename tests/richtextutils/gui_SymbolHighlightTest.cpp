/*
 * Exercises the symbol highlight list box and its properties dialog against real windows. The list
 * tests fill a manager with three definitions, then read the HTML made for the items and send
 * mouse events to the rows. The dialog tests construct it from a definition, change its controls
 * or press its buttons, and look at the preview and the definition it returns. Where a nested
 * modal dialog opens, a ModalDriver holds steps that find and answer it while the modal loop runs.
 * The help provider is state of the dialog class, so the test that sets it also clears it.
 */
#include "richtextutils/wxRichTextSymbolHighlightListBox.h"
#include "richtextutils/wxRichTextSymbolHighlightManager.h"
#include "richtextutils/wxRichTextSymbolHighlightPropertiesDialog.h"

#include "support/ModalDriver.h"
#include "foundation/DisplayScaling.h"
#include "support/GuiTestSupport.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextsymboldlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using quobe::test::WaitFor;
using Definition = wxRichTextSymbolHighlightDefinition;
using Dialog = wxRichTextSymbolHighlightPropertiesDialog;
using ListBox = wxRichTextSymbolHighlightListBox;

wxRichTextAttr Background(const wxColour& colour)
{
    wxRichTextAttr attributes;
    attributes.SetBackgroundColour(colour);
    return attributes;
}

// OpenFile() returns null when the name is not in the memory file system, and otherwise a file the
// caller must delete, hence the unique_ptr.
bool MemoryFileExists(const wxString& name)
{
    wxFileSystem fileSystem;
    std::unique_ptr<wxFSFile> file(fileSystem.OpenFile(wxT("memory:") + name));
    return file != nullptr;
}

// The tests rely on the order of the definitions: item 0 is enabled with a background colour, item
// 1 is disabled with only a text colour, and item 2 has no attributes at all.
class SymbolHighlightListBoxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("list"), wxDefaultPosition, wxSize(400, 300));
        m_manager.AddDefinition(
            Definition(wxT("Space & <tab>"), wxT(" "), Background(wxColour(0x12, 0xAB, 0xEF))));
        wxRichTextAttr text;
        text.SetTextColour(wxColour(1, 2, 3));
        Definition disabled(wxT("Link"), wxT("link"), text);
        disabled.SetEnabled(false);
        m_manager.AddDefinition(disabled);
        m_manager.AddDefinition(Definition(wxT("Plain"), wxT("p"), wxRichTextAttr()));
        m_list = new ListBox(m_frame, 4711, wxDefaultPosition, wxSize(380, 280));
        // The manager is set before UpdateList(), as the items come from its definitions.
        m_list->SetManager(&m_manager);
        m_list->UpdateList();
        m_frame->Show();
        m_frame->Update();
    }
    void TearDown() override { m_frame->Destroy(); }

    // The HTML the list hands its renderer for an item.
    wxString Item(size_t n);

    // Sends a left button press at the given x and the vertical middle of the item's row, straight
    // to the list's handler, so the real mouse pointer plays no part.
    void ClickAt(int x, int item)
    {
        const wxRect row = m_list->GetItemRect(static_cast<size_t>(item));
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(wxPoint(x, row.GetTop() + row.GetHeight() / 2));
        down.SetEventObject(m_list);
        m_list->GetEventHandler()->ProcessEvent(down);
    }

    wxFrame* m_frame = nullptr;
    wxRichTextSymbolHighlightManager m_manager;
    ListBox* m_list = nullptr;
};

// OnGetItem is protected; this reaches it on the list under test without making another list.
class ItemReader : public ListBox
{
public:
    // Naming the member through ItemReader satisfies the protected access rule, yet the pointer
    // has the type of the base class member and so can be applied to a plain ListBox. The call is
    // still virtual if the method is.
    static wxString Read(ListBox* list, size_t n) { return (list->*(&ItemReader::OnGetItem))(n); }
};

wxString SymbolHighlightListBoxTest::Item(size_t n)
{
    return ItemReader::Read(m_list, n);
}

TEST_F(SymbolHighlightListBoxTest, ItemsShowPictureSwatchAndEscapedName)
{
    EXPECT_EQ(3u, m_list->GetItemCount());
    const wxString first = Item(0);
    EXPECT_NE(wxNOT_FOUND, first.Find(wxT("<img src=\"memory:highlightsymbols_checked.png\">"))) << first;
    // The swatch takes the background colour: 0x12, 0xAB, 0xEF is written as #12ABEF. The name's
    // ampersand and angle brackets must be escaped, or the renderer would read <tab> as a tag.
    EXPECT_NE(wxNOT_FOUND, first.Find(wxT("height=16 bgcolor=#12ABEF></td>"))) << first;
    EXPECT_NE(wxNOT_FOUND, first.Find(wxT("<td valign=center>Space &amp; &lt;tab&gt;</td>"))) << first;
    EXPECT_NE(wxNOT_FOUND,
              first.Find(wxString::Format(wxT("width=%d height=%d>"), ScaleForDPI(20), ScaleForDPI(16))));

    const wxString second = Item(1);
    EXPECT_NE(wxNOT_FOUND, second.Find(wxT("memory:highlightsymbols_unchecked.png"))) << second;
    // With no background set, the swatch falls back to the text colour, so 1, 2, 3 gives #010203.
    // Item 2 has neither colour and gets no bgcolor.
    EXPECT_NE(wxNOT_FOUND, second.Find(wxT("bgcolor=#010203"))) << second;
    EXPECT_EQ(wxNOT_FOUND, Item(2).Find(wxT("bgcolor"))) << Item(2);

    EXPECT_TRUE(MemoryFileExists(wxT("highlightsymbols_checked.png")));
    EXPECT_TRUE(MemoryFileExists(wxT("highlightsymbols_unchecked.png")));

    m_list->SetManager(nullptr);
    // Without a manager the list still has to answer for an index, with a plain label that uses
    // the zero-based number, and GetDefinition() gives null.
    EXPECT_EQ(wxT("<b>Item 2</b>"), Item(2));
    EXPECT_EQ(nullptr, m_list->GetDefinition(0));
}

TEST_F(SymbolHighlightListBoxTest, ClickOnThePictureTogglesAndOnTheNameOnlySelects)
{
    int toggledItem = -1;
    // Command events travel up to the parent, so the frame can listen; the id check keeps to the
    // list made in SetUp(). The -1 stays as long as no toggle is reported.
    m_frame->Bind(wxEVT_CHECKLISTBOX, [&](wxCommandEvent& event) {
        if (event.GetId() == 4711)
            toggledItem = event.GetInt();
    });

    // At 150 scaled pixels the click lands on the name: the row is selected, but item 1 stays
    // disabled.
    ClickAt(ScaleForDPI(150), 1);
    EXPECT_FALSE(m_manager.GetDefinition(1)->GetEnabled());
    // The definitions added in SetUp() must not count as a change, so the flag seen after the next
    // click comes from the toggle.
    EXPECT_FALSE(m_manager.IsModified());
    EXPECT_EQ(-1, toggledItem);
    EXPECT_EQ(1, m_list->GetSelection());

    // At 5 scaled pixels the click lands on the picture, which enables item 1, marks the manager
    // as modified and reports index 1.
    ClickAt(ScaleForDPI(5), 1);
    EXPECT_TRUE(m_manager.GetDefinition(1)->GetEnabled());
    EXPECT_TRUE(m_manager.IsModified());
    EXPECT_EQ(1, toggledItem);
    EXPECT_NE(wxNOT_FOUND, Item(1).Find(wxT("highlightsymbols_checked.png")));

    // The toggle works in the other direction too, and a click on the picture also moves the
    // selection.
    ClickAt(ScaleForDPI(5), 0);
    EXPECT_FALSE(m_manager.GetDefinition(0)->GetEnabled());
    EXPECT_EQ(0, m_list->GetSelection());
}

// The two pictures are put in the memory file system for the first list box and removed with the
// last, so the live count must be zero at the start for the checks to mean anything.
TEST(SymbolHighlightListBoxPictures, SharedWhileAnyListBoxLives)
{
    // Frames of earlier tests go at idle time.
    ASSERT_TRUE(WaitFor([] { return ListBox::GetLiveCount() == 0; }));
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxT("two"));
    auto* first = new ListBox(frame);
    auto* second = new ListBox(frame);
    EXPECT_TRUE(MemoryFileExists(wxT("highlightsymbols_checked.png")));
    // Deleting a child window runs its destructor at once, so the next check already sees the
    // lower count.
    delete first;
    EXPECT_TRUE(MemoryFileExists(wxT("highlightsymbols_checked.png")));
    EXPECT_TRUE(MemoryFileExists(wxT("highlightsymbols_unchecked.png")));
    delete second;
    {
        // Keeps the log quiet while the files are expected to be missing.
        wxLogNull quiet;
        EXPECT_FALSE(MemoryFileExists(wxT("highlightsymbols_checked.png")));
        EXPECT_FALSE(MemoryFileExists(wxT("highlightsymbols_unchecked.png")));
    }
    // A new first list box brings them back.
    auto* third = new ListBox(frame);
    EXPECT_TRUE(MemoryFileExists(wxT("highlightsymbols_checked.png")));
    delete third;
    frame->Destroy();
}

// Records each requested topic and returns true to report the request as handled.
class CountingHelp : public wxUICustomization
{
public:
    bool ShowHelp(int helpId, wxWindow*) override
    {
        m_topics.push_back(helpId);
        return true;
    }
    std::vector<int> m_topics;
};

// Uses EXPECT_TRUE because the fatal ASSERT macros cannot be used in a function that returns a
// value.
wxRichTextAttr StyleAt(Dialog& dialog, long position)
{
    wxRichTextAttr attributes;
    EXPECT_TRUE(dialog.GetPreviewCtrl()->GetStyle(position, attributes));
    return attributes;
}

wxString PreviewText(Dialog& dialog)
{
    return dialog.GetPreviewCtrl()->GetBuffer().GetText();
}

TEST(SymbolHighlightDialog, PreviewsTheSymbolBetweenSampleText)
{
    Definition space(wxT("Space"), wxT(" "), Background(*wxRED));
    Dialog dialog(space, nullptr);
    dialog.TransferDataToWindow();
    // The text is "abcd ", the symbol, then " efgh". The symbol, here a space itself, is therefore
    // at position 5, and the red background must not spill over to 4 or 6.
    EXPECT_EQ(wxT("abcd   efgh"), PreviewText(dialog));
    EXPECT_EQ(*wxRED, StyleAt(dialog, 5).GetBackgroundColour());
    EXPECT_NE(*wxRED, StyleAt(dialog, 4).GetBackgroundColour());
    EXPECT_NE(*wxRED, StyleAt(dialog, 6).GetBackgroundColour());
    EXPECT_EQ(wxTEXT_ALIGNMENT_CENTRE, StyleAt(dialog, 6).GetAlignment());

    // The replacement is shown in the symbol's place, and typing updates the preview.
    dialog.GetReplacementCtrl()->SetValue(wxT("#"));
    EXPECT_EQ(wxT("abcd # efgh"), PreviewText(dialog));
    dialog.GetReplacementCtrl()->SetValue(wxEmptyString);
    dialog.GetSymbolCtrl()->SetValue(wxEmptyString);
    // With neither symbol nor replacement there is nothing to show, so the preview falls back to
    // sample letters, styled from position 0.
    EXPECT_EQ(wxT("ABCdef"), PreviewText(dialog));
    EXPECT_EQ(*wxRED, StyleAt(dialog, 0).GetBackgroundColour());
}

TEST(SymbolHighlightDialog, BoxStylesAndContentStylesShowInThePreview)
{
    wxRichTextAttr boxed = Background(*wxBLUE);
    // A border is a box attribute, which the preview must show as a wxRichTextBox object in the
    // paragraph and not as styled text.
    boxed.GetTextBoxAttr().GetBorder().SetWidth(1, wxTEXT_ATTR_UNITS_PIXELS);
    boxed.GetTextBoxAttr().GetBorder().SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    Definition comment(wxT("Comment"), wxT("comment"), boxed);
    comment.SetContentAttributesEnabled(true);
    wxRichTextAttr content;
    content.SetTextColour(*wxGREEN);
    comment.SetContentAttributes(content);
    Dialog dialog(comment, nullptr);
    dialog.TransferDataToWindow();

    wxRichTextBuffer& buffer = dialog.GetPreviewCtrl()->GetBuffer();
    // One paragraph holds the symbol between its sample text; the other shows the content style,
    // which is enabled above.
    ASSERT_EQ(2u, buffer.GetChildCount());
    auto* first = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    ASSERT_NE(nullptr, first);
    wxRichTextBox* box = nullptr;
    // Keeps the first child that is a box; once one is found, later children no longer matter.
    for (wxRichTextObject* child : first->GetChildren())
        box = box ? box : wxDynamicCast(child, wxRichTextBox);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(wxT("comment"), box->GetText());
    EXPECT_TRUE(box->GetAttributes().GetTextBoxAttr().GetBorder().GetLeft().IsValid());

    auto* second = wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(wxT("Content style"), second->GetTextForRange(second->GetRange()));
    EXPECT_EQ(wxTEXT_ALIGNMENT_CENTRE, second->GetAttributes().GetAlignment());
    // Paragraph spacing is measured in tenths of a millimetre, so 10 is one millimetre.
    EXPECT_EQ(10, second->GetAttributes().GetParagraphSpacingBefore());
    EXPECT_EQ(*wxGREEN, StyleAt(dialog, second->GetRange().GetStart() + 1).GetTextColour());
}

TEST(SymbolHighlightDialog, EnablingFollowsTheDefinition)
{
    struct Case
    {
        bool locked, replacementEnabled, contentEnabled;
    };
    // The two cases are opposites in all three flags, so each control is seen both enabled and
    // disabled.
    for (const Case& item : {Case{true, false, false}, Case{false, true, true}}) {
        Definition definition(wxT("Tab"), wxT("\t"), wxRichTextAttr(), wxEmptyString, item.locked);
        definition.SetReplacementSymbolEnabled(item.replacementEnabled);
        definition.SetContentAttributesEnabled(item.contentEnabled);
        // Nothing is transferred to the window here: the enabled states must be right as soon as
        // the dialog is constructed.
        Dialog dialog(definition, nullptr);
        EXPECT_EQ(!item.locked, dialog.GetNameCtrl()->IsEnabled());
        EXPECT_EQ(!item.locked, dialog.GetSymbolCtrl()->IsEnabled());
        EXPECT_EQ(!item.locked, dialog.FindWindow(Dialog::ID_HIGHLIGHT_CHOOSE_SYMBOL)->IsEnabled());
        EXPECT_EQ(item.replacementEnabled, dialog.GetReplacementCtrl()->IsEnabled());
        EXPECT_EQ(item.replacementEnabled,
                  dialog.FindWindow(Dialog::ID_HIGHLIGHT_CHOOSE_REPLACEMENT)->IsEnabled());
        EXPECT_EQ(item.contentEnabled,
                  dialog.FindWindow(Dialog::ID_HIGHLIGHT_SET_CONTENT_STYLE)->IsEnabled());
        EXPECT_EQ(item.contentEnabled,
                  dialog.FindWindow(Dialog::ID_HIGHLIGHT_RESET_CONTENT_STYLE)->IsEnabled());
        // No help provider is set at this point, so the button has nothing to open.
        EXPECT_FALSE(dialog.FindWindow(wxID_HELP)->IsEnabled());
    }
}

TEST(SymbolHighlightDialog, EmptyNameIsRefusedThenOKReturnsTheEditedCopy)
{
    Dialog dialog(Definition(wxEmptyString, wxT("x"), wxRichTextAttr()), nullptr);
    wxString warning;
    // A step returns false while the window it needs is not there yet and true once it has acted.
    // In turn they press OK with an empty name, close the warning, then fill in the fields and
    // press OK again.
    ModalDriver driver({
        [&] {
            if (!dialog.IsModal())
                return false;
            ClickLater(&dialog, wxID_OK);
            return true;
        },
        [&] {
            auto* message = FindModalDialog<wxMessageDialogEx>();
            if (!message)
                return false;
            // Text and title are joined with a bar so that one comparison covers both.
            warning = message->GetMessageControl()->GetLabel() + wxT("|") + message->GetTitle();
            message->EndModal(wxID_OK);
            return true;
        },
        [&] {
            // The warning must be gone and the dialog still modal, which shows that the refused OK
            // did not end it.
            if (FindModalDialog<wxMessageDialogEx>() || !dialog.IsModal())
                return false;
            dialog.GetNameCtrl()->SetValue(wxT("Cross"));
            dialog.GetSymbolCtrl()->SetValue(wxT("+"));
            ClickLater(&dialog, wxID_OK);
            return true;
        },
    });
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(wxT("Please enter a name for this item.|Highlight Properties"), warning);
    // The definition passed in was a temporary, so the edits are read from the dialog's own one.
    EXPECT_EQ(wxT("Cross"), dialog.GetDefinition().GetName());
    EXPECT_EQ(wxT("+"), dialog.GetDefinition().GetSymbol());
}

// Ends the formatting dialog with OK after giving its style a text colour; records its page count.
ModalDriver::Step AcceptFormatting(size_t& pages, const wxColour& colour)
{
    // The page count is written through a reference, so that variable must outlive the step; the
    // colour is captured by copy.
    return [&pages, colour] {
        auto* formatting = FindModalDialog<wxRichTextFormattingDialog>();
        if (!formatting)
            return false;
        pages = formatting->GetBookCtrl()->GetPageCount();
        // The colour is set before EndModal(), so it is already in the attributes when the code
        // that opened the dialog continues.
        formatting->GetAttributes().SetTextColour(colour);
        formatting->EndModal(wxID_OK);
        return true;
    };
}

TEST(SymbolHighlightDialog, StyleButtonsEditAndResetTheStyles)
{
    Definition definition(wxT("Space"), wxT(" "), Background(*wxRED));
    definition.SetContentAttributesEnabled(true);
    Dialog dialog(definition, nullptr);
    dialog.TransferDataToWindow();

    size_t highlightPages = 0;
    size_t contentPages = 0;
    ModalDriver driver({AcceptFormatting(highlightPages, *wxBLUE)});
    ClickLater(&dialog, Dialog::ID_HIGHLIGHT_SET_STYLE);
    ASSERT_TRUE(WaitFor([&] { return driver.Finished(); }));
    // The highlight style is offered two formatting pages, the content style further down just
    // one.
    EXPECT_EQ(2u, highlightPages);
    EXPECT_EQ(*wxBLUE, dialog.GetDefinition().GetAttributes().GetTextColour());
    // The red background survives next to the new blue text, so the formatting dialog was given
    // the existing style to edit and did not start from an empty one.
    EXPECT_EQ(*wxRED, dialog.GetDefinition().GetAttributes().GetBackgroundColour());
    EXPECT_EQ(*wxBLUE, StyleAt(dialog, 5).GetTextColour());

    ModalDriver contentDriver({AcceptFormatting(contentPages, *wxGREEN)});
    ClickLater(&dialog, Dialog::ID_HIGHLIGHT_SET_CONTENT_STYLE);
    ASSERT_TRUE(WaitFor([&] { return contentDriver.Finished(); }));
    EXPECT_EQ(1u, contentPages);
    EXPECT_EQ(*wxGREEN, dialog.GetDefinition().GetContentAttributes().GetTextColour());

    ClickLater(&dialog, Dialog::ID_HIGHLIGHT_RESET_STYLE);
    ClickLater(&dialog, Dialog::ID_HIGHLIGHT_RESET_CONTENT_STYLE);
    // The wait watches the content style, whose reset button is pressed second; the highlight
    // style is checked after it. Flags of zero mean that no attribute is set any more.
    ASSERT_TRUE(WaitFor([&] { return dialog.GetDefinition().GetContentAttributes().GetFlags() == 0; }));
    EXPECT_EQ(0, dialog.GetDefinition().GetAttributes().GetFlags());
    EXPECT_NE(*wxRED, StyleAt(dialog, 5).GetBackgroundColour());
}

TEST(SymbolHighlightDialog, SymbolPickerFillsTheTextItWasOpenedFor)
{
    Dialog dialog(Definition(wxT("Space"), wxT(" "), wxRichTextAttr()), nullptr);
    dialog.TransferDataToWindow();
    wxString title;
    wxString initial;
    ModalDriver driver({[&] {
        auto* picker = FindModalDialog<wxSymbolPickerDialog>();
        if (!picker)
            return false;
        title = picker->GetTitle();
        initial = picker->GetSymbol();
        // The two bytes are the UTF-8 form of a single character, so the preview grows by one
        // position only in place of the symbol.
        picker->SetSymbol(wxString::FromUTF8("\xC2\xB6"));
        picker->EndModal(wxID_OK);
        return true;
    }});
    ClickLater(&dialog, Dialog::ID_HIGHLIGHT_CHOOSE_REPLACEMENT);
    ASSERT_TRUE(WaitFor([&] { return driver.Finished(); }));
    EXPECT_EQ(wxT("Symbols"), title);
    // The picker starts with the replacement, which is empty, and not with the symbol, which is a
    // space. This tells the two buttons apart.
    EXPECT_EQ(wxEmptyString, initial);
    EXPECT_EQ(wxString::FromUTF8("\xC2\xB6"), dialog.GetReplacementCtrl()->GetValue());
    EXPECT_EQ(wxString::FromUTF8("abcd \xC2\xB6 efgh"), PreviewText(dialog));
}

TEST(SymbolHighlightDialog, HelpGoesToTheClassProviderTopic)
{
    CountingHelp help;
    // Set before the dialog is constructed, because the button's state is checked right
    // afterwards.
    Dialog::SetHelpInfo(&help, 1226);
    {
        Dialog dialog(Definition(wxT("Space"), wxT(" "), wxRichTextAttr()), nullptr);
        EXPECT_TRUE(dialog.FindWindow(wxID_HELP)->IsEnabled());
        ClickLater(&dialog, wxID_HELP);
        ASSERT_TRUE(WaitFor([&] { return !help.m_topics.empty(); }));
        // Comparing the whole vector also proves that help was asked for just once.
        EXPECT_EQ(std::vector<int>{1226}, help.m_topics);
    }
    // The class would otherwise keep a pointer to the local help object, and later dialogs would
    // find their Help button enabled.
    Dialog::SetHelpInfo(nullptr, -1);
}

} // namespace
