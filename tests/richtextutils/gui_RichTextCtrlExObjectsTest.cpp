/*
 * Drives the extended rich text control through real windows, the clipboard, modal dialogs and
 * simulated mouse and key input, then checks the text, the undo history and the attributes that
 * result. Fixtures supply the control, its style sheet and, for the table tests, a 3 by 3 table;
 * most tests clear the command history after preparing the content, so that the command count
 * covers the action under test. A modal dialog blocks its caller, so a ModalDriver with the steps
 * to perform is built before the call that opens the dialog. Callbacks handed to SetServices
 * capture nothing and share data with their test through file-level variables.
 */
#include "ObjectPageFixtures.h"
#include "RichTextCtrlExFixtures.h"
#include "SpecialObjectFixtures.h"
#include "support/ModalDriver.h"

#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "richtextutils/wxRichTextFileDropTarget.h"
#include "richtextutils/wxPropertyEditorCtrl.h"
#include "richtextutils/wxRichTextHoverTip.h"
#include "richtextutils/wxRichTextObjectPropertiesPage.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextmarginspage.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sstream.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using quobe::test::PictureBlock;
using quobe::test::RichTextCtrlExTest;
using quobe::test::TableEditingTest;
using quobe::test::WaitFor;

// The current command is the one the next Undo would take back. After ClearCommands, or once
// everything is undone, there is none and the name comes back empty.
wxString UndoName(wxRichTextCtrl* control)
{
    wxCommandProcessor* processor = control->GetCommandProcessor();
    wxCommand* current = processor->GetCurrentCommand();
    return current ? current->GetName() : wxString();
}

// ---------------------------------------------------------------------------------------------------------
// Inserting pasted or converted content

class InsertBufferTest : public RichTextCtrlExTest
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first because the control has to exist before a handler can be hung
        // on its buffer. The count goes up with each stylesheet-changed event the buffer sends.
        RichTextCtrlExTest::SetUp();
        control->GetBuffer().AddEventHandler(&m_styleEvents);
        m_styleEvents.Bind(wxEVT_RICHTEXT_STYLESHEET_CHANGED, [this](wxRichTextEvent&) { ++m_sheetChanges; });
    }
    void TearDown() override
    {
        // The buffer keeps a bare pointer to m_styleEvents, a member of this fixture, so the
        // handler is withdrawn while the control can still be reached and before the fixture goes.
        control->GetBuffer().RemoveEventHandler(&m_styleEvents);
        RichTextCtrlExTest::TearDown();
    }
    // A body paragraph "one two" in the control, nothing to undo.
    void WriteBody()
    {
        control->WriteText("one two");
        // The style name is written straight into the paragraph's attributes, which records no
        // command. WriteText does record one, hence the ClearCommands that follows: a later count
        // of 1 then means one step by the code under test.
        Paragraph(0)->GetAttributes().SetParagraphStyleName("Body");
        control->GetCommandProcessor()->ClearCommands();
    }

    wxEvtHandler m_styleEvents;
    int m_sheetChanges = 0;
};

// Content of two paragraphs: the first in "Quote", a style only its own sheet has, the second unstyled.
std::unique_ptr<wxRichTextBuffer> QuotedContent(wxRichTextStyleSheet& contentSheet)
{
    auto* quote = new wxRichTextParagraphStyleDefinition("Quote");
    quote->GetStyle().SetLeftIndent(100);
    // The sheet takes ownership of the definition, so nothing here deletes it.
    contentSheet.AddParagraphStyle(quote);
    auto buffer = std::make_unique<wxRichTextBuffer>();
    // The buffer only points at the caller's sheet. The caller must keep the sheet alive as long
    // as the buffer uses it, and the tests detach it with SetStyleSheet(nullptr) before they end.
    buffer->SetStyleSheet(&contentSheet);
    wxRichTextAttr quoted;
    quoted.SetParagraphStyleName("Quote");
    buffer->AddParagraph("quoted", &quoted);
    buffer->AddParagraph("plain");
    // Brings the paragraph ranges up to date before the content is handed over: "quoted" takes
    // positions 0 to 6 and "plain" 7 to 12, each with one position for its paragraph end.
    buffer->UpdateRanges();
    return buffer;
}

TEST_F(InsertBufferTest, ContentBringsItsStylesAndIsOneUndoStep)
{
    WriteBody();
    wxRichTextStyleSheet contentSheet;
    std::unique_ptr<wxRichTextBuffer> content = QuotedContent(contentSheet);
    // Makes sure the control's sheet does not know the style beforehand; otherwise finding it
    // after the insertion would prove nothing.
    ASSERT_FALSE(sheet->FindParagraphStyle("Quote"));

    // At the end of the body paragraph (the caret position before its end).
    ASSERT_TRUE(control->InsertBuffer(content.get(), control->GetLastPosition() - 1));
    // Whole paragraphs were pasted: the text after them starts a paragraph of its own.
    EXPECT_EQ(control->GetValue(), "one twoquoted\nplain\n");
    // Paragraph takes a text position. The 13 characters of "one twoquoted" and the paragraph end
    // fill 0 to 13 and "plain" begins at 14, so position 0 here and 15 below name the first and
    // the second paragraph.
    EXPECT_EQ(Paragraph(0)->GetAttributes().GetParagraphStyleName(), "Body");
    // Adding "Quote" to the control's sheet takes no command of its own: text and styles together
    // leave a single entry.
    EXPECT_EQ(CommandCount(), 1u);
    wxRichTextParagraphStyleDefinition* quote = sheet->FindParagraphStyle("Quote");
    ASSERT_TRUE(quote);
    EXPECT_EQ(quote->GetStyle().GetLeftIndent(), 100);
    // The unstyled paragraph takes the style of the paragraph it went into.
    EXPECT_EQ(Paragraph(15)->GetAttributes().GetParagraphStyleName(), "Body");
    // At least one event is required, not an exact number, so the insertion may announce the sheet
    // more than once.
    EXPECT_GE(m_sheetChanges, 1);
    // The content keeps its own sheet.
    EXPECT_EQ(content->GetStyleSheet(), &contentSheet);

    control->Undo();
    EXPECT_EQ(control->GetValue(), "one two");
    // Lets go of contentSheet while both objects still exist.
    content->SetStyleSheet(nullptr);
}

TEST_F(InsertBufferTest, ContentInsideAStyledParagraphTakesItsStyle)
{
    WriteBody();
    wxRichTextStyleSheet contentSheet;
    std::unique_ptr<wxRichTextBuffer> content = QuotedContent(contentSheet);
    // Caret position 3 lies after "one": the first pasted paragraph joins the body paragraph.
    ASSERT_TRUE(control->InsertBuffer(content.get(), 3));
    // A caret position lies after the character with that index, so 3 is past the space: "one "
    // stays in front, "two" moves behind the pasted text into a paragraph of its own.
    EXPECT_EQ(control->GetValue(), "one quoted\nplain\ntwo");
    // The joined paragraph keeps "Body" although the first pasted paragraph was in "Quote": the
    // receiving paragraph's style wins when content goes into its middle.
    EXPECT_EQ(Paragraph(1)->GetAttributes().GetParagraphStyleName(), "Body");
    content->SetStyleSheet(nullptr);
}

TEST_F(InsertBufferTest, PastedTagPairsGetFreshIdentifiers)
{
    WriteBody();
    wxRichTextBuffer content;
    content.AddParagraph("tagged");
    auto* paragraph = wxDynamicCast(content.GetChild(0), wxRichTextParagraph);
    ASSERT_TRUE(paragraph);
    // Makes one end of a tag pair. Both ends carry the same TagId, and the property named by kind
    // tells the start from the end.
    auto marker = [&](const char* kind) {
        auto* field = new wxRichTextField("element");
        field->GetProperties().SetProperty(kind, wxString("yes"));
        field->GetProperties().SetProperty("TagId", wxString("ABCDEF"));
        return field;
    };
    // Inserted before the text and appended after it, the markers enclose "tagged". The paragraph
    // owns both fields from here on.
    paragraph->InsertChild(marker("StartTag"), paragraph->GetChildren().GetFirst()->GetData());
    paragraph->AppendChild(marker("EndTag"));
    content.UpdateRanges();

    ASSERT_TRUE(control->InsertBuffer(&content, control->GetLastPosition()));
    std::vector<wxString> ids;
    wxRichTextParagraph* target = Paragraph(control->GetLastPosition());
    // The text between the markers has no TagId, so the loop collects the ids of the two fields
    // alone, in the order start, end.
    for (auto node = target->GetChildren().GetFirst(); node; node = node->GetNext())
        if (node->GetData()->GetProperties().HasProperty("TagId"))
            ids.push_back(node->GetData()->GetProperties().GetPropertyString("TagId"));
    ASSERT_EQ(ids.size(), 2u);
    // Two things must hold together: the id is no longer the copied one, so the new pair cannot be
    // mistaken for its source, and both ends received the same new id, so they still match.
    EXPECT_NE(ids[0], "ABCDEF");
    EXPECT_EQ(ids[0], ids[1]);
}

TEST_F(InsertBufferTest, OneParagraphPastedIntoALinkJoinsIt)
{
    wxRichTextAttr link;
    link.SetURL("https://example.org/");
    link.SetCharacterStyleName("Emphasis");
    control->WriteText("see ");
    // The qualified name calls the toolkit's own SetDefaultStyle, past any override in the
    // control's class. It comes after "see " is written, so that those four characters stay
    // outside the link.
    control->wxRichTextCtrl::SetDefaultStyle(link);
    wxRichTextBuffer content;
    content.AddParagraph("here");
    content.UpdateRanges();
    ASSERT_TRUE(control->InsertBuffer(&content, control->GetLastPosition()));
    wxRichTextAttr pasted;
    // "see " fills positions 0 to 3, so position 5 falls inside the pasted word. The content
    // itself had neither URL nor character style; both must come from the place it was put.
    ASSERT_TRUE(control->GetStyle(5, pasted));
    EXPECT_EQ(pasted.GetURL(), "https://example.org/");
    EXPECT_EQ(pasted.GetCharacterStyleName(), "Emphasis");
}

TEST_F(InsertBufferTest, ContentNamingStylesNobodyHasStillGoesIn)
{
    WriteBody();
    wxRichTextBuffer content;
    // The content has no style sheet at all, so neither name can be looked up anywhere. Unknown
    // names must not stop the insertion.
    wxRichTextAttr ghost;
    ghost.SetParagraphStyleName("Nowhere");
    ghost.SetCharacterStyleName("Nothing + Bold");
    content.AddParagraph("ghost", &ghost);
    content.UpdateRanges();
    ASSERT_TRUE(control->InsertBuffer(&content, control->GetLastPosition()));
    // Inserted at the last position itself, not one before it, the content becomes a paragraph of
    // its own instead of joining "one two". A null buffer, tried next, is refused with false.
    EXPECT_EQ(control->GetValue(), "one two\nghost");
    EXPECT_FALSE(control->InsertBuffer(nullptr, 0));
}

TEST_F(InsertBufferTest, HTMLPasteNeedsAnOpenClipboardWithHTML)
{
    WriteBody();
    // Refused twice for different reasons: first the clipboard is not open, then it is open but
    // holds plain text. In both cases the text stays untouched, which the last check on the
    // control confirms.
    EXPECT_FALSE(control->PasteHTMLFromClipboard(0));
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes ownership of the data object, so it is created with new and not deleted
    // here.
    wxTheClipboard->SetData(new wxTextDataObject("just text"));
    EXPECT_FALSE(control->PasteHTMLFromClipboard(0));
    wxTheClipboard->Close();
    EXPECT_EQ(control->GetValue(), "one two");

    wxRichTextBuffer buffer;
    EXPECT_FALSE(wxRichTextCtrlEx::ConvertHTMLDataToBuffer(wxHTMLDataObject(""), buffer, nullptr));
}

// ---------------------------------------------------------------------------------------------------------
// Hover tips

// A kind whose objects have a tip; the colours it was asked for are written into the page.
class TipTemplate : public quobe::test::TestObjectTemplate
{
public:
    explicit TipTemplate(const wxString& name) : TestObjectTemplate(name) {}
    wxRichTextSpecialObjectTemplate* Clone() const override { return new TipTemplate(*this); }
    bool HasTooltip(wxRichTextObject*) const override { return m_hasTip; }
    bool UsesLinkCursor(wxRichTextObject*) const override { return m_linkCursor; }
    // Writes both colours as #RRGGBB into the page, so a test can read from the tip's HTML which
    // background and text colour the control passed in.
    wxString GetTooltipHTML(wxRichTextObject*, const wxColour& background,
                            const wxColour& text) const override
    {
        return wxString::Format("<html><body bgcolor=\"%s\" text=\"%s\">A comment on this word</body></html>",
                                background.GetAsString(wxC2S_HTML_SYNTAX),
                                text.GetAsString(wxC2S_HTML_SYNTAX));
    }
    bool m_hasTip = true;
    bool m_linkCursor = true;
};

// A customization that answers no when asked whether to show tips; installed through
// wxMessageDialogEx::SetUICustomization.
class NoToolTips : public wxUICustomization
{
public:
    bool ShowToolTips() override { return false; }
};

class HoverTipTest : public RichTextCtrlExTest
{
protected:
    void SetUp() override
    {
        RichTextCtrlExTest::SetUp();
        // Registry and customization are reached through static calls and so outlive a single
        // test. The previous ones are remembered here and put back in TearDown.
        m_previousRegistry = wxRichTextSpecialObjectTemplates::GetCurrent();
        m_previousCustomization = wxMessageDialogEx::GetUICustomization();
        m_registry = std::make_unique<wxRichTextSpecialObjectTemplates>();
        m_tip = new TipTemplate("tip-kind");
        m_registry->Add(m_tip);
        // The index is built after the kind is added, so that it covers it, and before the
        // registry becomes the current one.
        m_registry->BuildIndex();
        wxRichTextSpecialObjectTemplates::SetCurrent(m_registry.get());
        // The toolkit keeps field types for the whole run of the program, not per control. The
        // check registers "hover-box" once instead of replacing it in each test.
        if (!wxRichTextBuffer::FindFieldType("hover-box"))
            wxRichTextBuffer::AddFieldType(new wxRichTextFieldTypeStandard(
                "hover-box", "COMMENT", wxRichTextFieldTypeStandard::wxRICHTEXT_FIELD_STYLE_RECTANGLE));
    }
    void TearDown() override
    {
        wxMessageDialogEx::SetUICustomization(m_previousCustomization);
        RichTextCtrlExTest::TearDown();
        // The test's registry stays current until the base TearDown is through. It must be
        // replaced here at the latest, because m_registry is deleted with the fixture and the
        // static pointer would be left dangling.
        wxRichTextSpecialObjectTemplates::SetCurrent(m_previousRegistry);
    }
    // A field of the kind after some text, laid out and painted.
    wxRichTextField* WriteObject(const wxString& kind = "tip-kind")
    {
        control->WriteText("word ");
        wxRichTextProperties properties;
        // "object-name" is what ties the field to a registered template. The field type
        // "hover-box" merely says how it is drawn, so an object of an unknown kind can be written
        // with the same type.
        properties.SetProperty("object-name", kind);
        wxRichTextField* field = control->WriteField("hover-box", properties);
        control->WriteText(" and more text after it");
        // CentreOf reads the object's position and cached size, which exist only after a layout;
        // without this the mouse would be sent to the wrong spot.
        control->LayoutContent();
        control->Refresh();
        // A condition that is never true makes WaitFor use up its whole time, so this is a plain
        // pause. The same form is used below wherever a test has to let time pass.
        WaitFor([] { return false; }, 200);
        return field;
    }
    wxPoint CentreOf(wxRichTextObject* object)
    {
        // The object's position is in document coordinates. GetPhysicalPoint accounts for
        // scrolling and ClientToScreen gives the screen position the mouse simulator needs. An
        // object of 40 by 40 is hit 20 pixels in from its left and top edges.
        const wxRect rect(control->GetPhysicalPoint(object->GetPosition()), object->GetCachedSize());
        return control->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    }
    void MoveMouse(const wxPoint& at)
    {
        wxUIActionSimulator sim;
        // From one pixel off, so that the control sees a movement even when the pointer is there already.
        sim.MouseMove(at + wxPoint(1, 1));
        // Each move is waited for before the next, so that the two do not merge into one. The
        // pause at the end leaves the control time to handle the last movement before the test
        // looks at its state.
        WaitFor([&] { return wxGetMousePosition() == at + wxPoint(1, 1); });
        sim.MouseMove(at);
        WaitFor([&] { return wxGetMousePosition() == at; });
        WaitFor([] { return false; }, 100);
    }
    // The tip window may not exist yet, so a null pointer counts as not shown.
    bool TipShown() { return control->GetToolTipWindow() && control->GetToolTipWindow()->IsShown(); }
    bool HasLinkCursor() { return control->GetCursor().IsSameAs(control->GetURLCursor()); }

    wxRichTextSpecialObjectTemplates* m_previousRegistry = nullptr;
    wxUICustomization* m_previousCustomization = nullptr;
    // This registry belongs to the fixture; the two previous pointers above are borrowed and must
    // not be deleted.
    std::unique_ptr<wxRichTextSpecialObjectTemplates> m_registry;
    TipTemplate* m_tip = nullptr;
};

TEST_F(HoverTipTest, RestingOnAnObjectShowsItsTipAfterTheDelay)
{
    wxRichTextField* field = WriteObject();
    ASSERT_TRUE(field);
    // Right after the move the object is merely pending: the link cursor is already set and the
    // timer runs, but no tip is up. These checks have to come before the delay runs out.
    MoveMouse(CentreOf(field));
    EXPECT_TRUE(HasLinkCursor());
    EXPECT_EQ(control->GetPendingToolTipObject(), field);
    EXPECT_TRUE(control->GetToolTipTimer().IsRunning());
    EXPECT_FALSE(TipShown());

    // The limit of 3000 is an upper bound, not the delay: WaitFor returns as soon as the tip is
    // up. By then the object has changed from pending to shown, so the pending pointer must be
    // null again.
    ASSERT_TRUE(WaitFor([&] { return TipShown(); }, 3000));
    wxRichTextHoverTip* tip = control->GetToolTipWindow();
    EXPECT_EQ(control->GetToolTipObject(), field);
    EXPECT_EQ(control->GetPendingToolTipObject(), nullptr);
    // The control chose these colours and handed them to the template, which wrote them into its
    // page; finding them here shows that they travelled all the way.
    EXPECT_TRUE(tip->GetHTML().Contains("bgcolor=\"#FEFFBB\"")) << tip->GetHTML();
    EXPECT_TRUE(tip->GetHTML().Contains("text=\"#000000\"")) << tip->GetHTML();
    EXPECT_EQ(tip->GetDisplayTime(), 6000);
    EXPECT_EQ(tip->GetMaxWidth(), 400);
    EXPECT_LE(tip->GetSize().x, 400);
    // The object sits on the first line, too near the top for the tip to go above it.
    EXPECT_EQ(tip->GetPosition().y, control->ClientToScreen(wxPoint(0, 0)).y);

    // A click puts the tip away; moving on alone does not.
    MoveMouse(control->ClientToScreen(wxPoint(300, 200)));
    EXPECT_TRUE(TipShown());
    wxUIActionSimulator sim;
    sim.MouseClick();
    EXPECT_TRUE(WaitFor([&] { return !TipShown(); }));
}

TEST_F(HoverTipTest, MovingOffTheObjectBeforeTheDelayCancelsTheTip)
{
    wxRichTextField* field = WriteObject();
    MoveMouse(CentreOf(field));
    ASSERT_TRUE(control->GetToolTipTimer().IsRunning());
    // Onto the text after the object.
    MoveMouse(CentreOf(field) + wxPoint(field->GetCachedSize().x / 2 + 40, 0));
    // The pointer now stands over the following text, 40 pixels past the object's right edge: half
    // the width leads from the centre to the edge, and 40 are added. Leaving must stop the timer
    // and forget the pending object as well.
    EXPECT_FALSE(control->GetToolTipTimer().IsRunning());
    EXPECT_EQ(control->GetPendingToolTipObject(), nullptr);
    // Gives a timer that was left running after all the time to fire before the absence of a tip
    // is checked.
    WaitFor([] { return false; }, 1300);
    EXPECT_FALSE(TipShown());
}

TEST_F(HoverTipTest, WithTipsSwitchedOffObjectsOnlyGetTheLinkCursor)
{
    NoToolTips off;
    wxMessageDialogEx::SetUICustomization(&off);
    wxRichTextField* field = WriteObject();
    MoveMouse(CentreOf(field));
    EXPECT_TRUE(HasLinkCursor());
    EXPECT_FALSE(control->GetToolTipTimer().IsRunning());
    WaitFor([] { return false; }, 1300);
    EXPECT_FALSE(TipShown());
    // The customization lives on this function's stack, and TearDown runs only after it is gone,
    // so it has to be withdrawn here. An early return from an ASSERT would skip this line, which
    // is why the checks above are EXPECTs.
    wxMessageDialogEx::SetUICustomization(m_previousCustomization);
}

TEST_F(HoverTipTest, PlainPicturesAndUnknownKindsGetNoTip)
{
    struct Case
    {
        const char* what;
        bool picture;
        const char* kind;
        bool linkCursor;
    };
    // A picture without a special kind gets the link cursor but no tip; a field whose kind is
    // missing from the registry gets neither. The last column holds the expected cursor.
    const Case cases[] = {
        {"plain picture", true, "", true},
        {"object of an unregistered kind", false, "no-such-kind", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        control->Clear();
        // Wipes out the link cursor the previous round may have left, so that HasLinkCursor speaks
        // for this round alone.
        control->SetCursor(wxNullCursor);
        wxRichTextObject* object = nullptr;
        if (c.picture) {
            control->WriteText("x");
            object = control->WriteImageBlock(PictureBlock(40, 40));
            control->LayoutContent();
            WaitFor([] { return false; }, 200);
        } else
            object = WriteObject(c.kind);
        ASSERT_TRUE(object);
        MoveMouse(CentreOf(object));
        EXPECT_EQ(HasLinkCursor(), c.linkCursor);
        EXPECT_FALSE(control->GetToolTipTimer().IsRunning());
        EXPECT_EQ(control->GetPendingToolTipObject(), nullptr);
    }
}

TEST_F(HoverTipTest, TipIsNeverWiderThanANarrowControl)
{
    // At 300 wide the client area is below the 400 that a tip may otherwise take, so the client
    // width becomes the limit. The size is set before the object is written and laid out.
    control->SetSize(300, 280);
    wxRichTextField* field = WriteObject();
    MoveMouse(CentreOf(field));
    ASSERT_TRUE(WaitFor([&] { return TipShown(); }, 3000));
    const int clientWidth = control->GetClientSize().x;
    EXPECT_EQ(control->GetToolTipWindow()->GetMaxWidth(), clientWidth);
    EXPECT_LE(control->GetToolTipWindow()->GetSize().x, clientWidth);
}

// ---------------------------------------------------------------------------------------------------------
// Box and cell properties

// Installs the program's formatting dialog factory for a test and the toolkit's afterwards.
struct EnhancedFactory
{
    EnhancedFactory()
    {
        wxRichTextFormattingDialog::SetFormattingDialogFactory(new wxRichTextEnhancedFormattingDialogFactory);
    }
    ~EnhancedFactory()
    {
        // The toolkit deletes the factory it holds when it is given another. The old pointer
        // therefore cannot be kept and restored; a new standard factory is put in its place.
        wxRichTextFormattingDialog::SetFormattingDialogFactory(new wxRichTextFormattingDialogFactory);
    }
};

// A step that waits for the formatting dialog of that title, lets `change` work on it and ends it.
ModalDriver::Step InFormattingDialog(const wxString& title,
                                     std::function<void(wxRichTextFormattingDialog*)> change, int endWith,
                                     wxString* seenTitle = nullptr)
{
    // The step copies its arguments and so can run after this function has returned. What
    // seenTitle points at belongs to the caller and has to live until the dialog is done.
    // Returning false means that no dialog is up yet and the step is not finished.
    return [=] {
        auto* dialog = FindModalDialog<wxRichTextFormattingDialog>();
        if (!dialog)
            return false;
        if (seenTitle)
            *seenTitle = dialog->GetTitle();
        if (change)
            change(dialog);
        // OK is clicked on the real button, so that the dialog takes over what its pages hold, and
        // clicked later, so that this step can return first. Other results end the dialog
        // directly.
        if (endWith == wxID_OK)
            quobe::test::ClickLater(dialog, wxID_OK);
        else
            dialog->EndModal(endWith);
        (void)title;
        return true;
    };
}

// Sets the left margin on the dialog's margins page, or clears it.
void SetLeftMargin(wxRichTextFormattingDialog* dialog, const wxString& value)
{
    auto* checkbox = wxDynamicCast(
        dialog->FindWindow(wxRichTextMarginsPage::ID_RICHTEXT_LEFT_MARGIN_CHECKBOX), wxCheckBox);
    auto* text =
        wxDynamicCast(dialog->FindWindow(wxRichTextMarginsPage::ID_RICHTEXT_LEFT_MARGIN), wxTextCtrl);
    ASSERT_TRUE(checkbox && text);
    // The checkbox decides whether the margin is set at all. An empty value unticks it and leaves
    // the number alone; "7" ticks it and fills in 7.
    checkbox->SetValue(!value.empty());
    if (!value.empty())
        text->ChangeValue(value);
}

bool HasLeftMargin(wxRichTextObject* object, int value)
{
    // Validity is checked beside the value, since an unset margin also holds a number and could
    // not be told from a real one otherwise.
    const wxTextAttrDimension& margin = object->GetAttributes().GetTextBoxAttr().GetMargins().GetLeft();
    return margin.IsValid() && margin.GetValue() == value;
}

class BoxPropertiesTest : public RichTextCtrlExTest
{
protected:
    wxRichTextBox* WriteBox()
    {
        control->WriteText("before ");
        wxRichTextBox* box = control->WriteTextBox(wxRichTextAttr());
        // Puts the caret in the main text, so that the box is edited from outside, and then
        // forgets the commands that created it.
        control->SetFocusObject(&control->GetBuffer());
        control->GetCommandProcessor()->ClearCommands();
        return box;
    }
    // Looks the box up afresh each time. A change, an undo or a redo can put another object in its
    // place, so a pointer taken earlier must not be used after one of them.
    wxRichTextBox* FirstBox()
    {
        for (auto node = Paragraph(0)->GetChildren().GetFirst(); node; node = node->GetNext())
            if (auto* box = wxDynamicCast(node->GetData(), wxRichTextBox))
                return box;
        return nullptr;
    }
    EnhancedFactory m_factory;
};

TEST_F(BoxPropertiesTest, EditingABoxIsOneUndoStep)
{
    wxRichTextBox* box = WriteBox();
    ASSERT_TRUE(box);
    wxString title;
    // The driver has to exist before EditProperties, which does not return until the dialog is
    // closed. Finished then tells that the step really ran.
    ModalDriver driver({InFormattingDialog(
        "", [](wxRichTextFormattingDialog* d) { SetLeftMargin(d, "7"); }, wxID_OK, &title)});
    EXPECT_TRUE(control->EditProperties(box, control));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(title, wxGetTranslation("Box Properties"));
    // The edit must close any undo batch it opened; otherwise later commands would be swallowed by
    // it instead of becoming steps of their own.
    EXPECT_FALSE(control->GetBuffer().BatchingUndo());
    EXPECT_EQ(CommandCount(), 1u);
    EXPECT_EQ(UndoName(control), wxGetTranslation("Change Box Properties"));
    ASSERT_TRUE(FirstBox());
    EXPECT_TRUE(HasLeftMargin(FirstBox(), 7));

    control->Undo();
    ASSERT_TRUE(FirstBox());
    EXPECT_FALSE(FirstBox()->GetAttributes().GetTextBoxAttr().GetMargins().GetLeft().IsValid());
    control->Redo();
    EXPECT_TRUE(HasLeftMargin(FirstBox(), 7));
}

TEST_F(BoxPropertiesTest, CancellingChangesNothingAndLeavesNoBatchOpen)
{
    wxRichTextBox* box = WriteBox();
    ModalDriver driver({InFormattingDialog(
        "", [](wxRichTextFormattingDialog* d) { SetLeftMargin(d, "7"); }, wxID_CANCEL)});
    EXPECT_FALSE(control->EditBoxProperties(box, control));
    EXPECT_FALSE(control->GetBuffer().BatchingUndo());
    EXPECT_EQ(CommandCount(), 0u);
    // The margin was typed and then cancelled. The very same object must still be in the text, not
    // merely an equal one, without a margin and without a command.
    EXPECT_EQ(FirstBox(), box);
    EXPECT_FALSE(box->GetAttributes().GetTextBoxAttr().GetMargins().GetLeft().IsValid());
}

TEST_F(BoxPropertiesTest, ANewBoxComesFromTheGivenAttributes)
{
    wxRichTextAttr attributes;
    attributes.GetTextBoxAttr().GetMargins().GetLeft().SetValue(3, wxTEXT_ATTR_UNITS_PIXELS);
    ModalDriver driver({InFormattingDialog("", nullptr, wxID_OK)});
    // With a null box the dialog makes a new one from the attributes. It is not put into the text,
    // so the caller owns it and nothing is recorded; after Cancel there is no box and the result
    // is null.
    std::unique_ptr<wxRichTextBox> made(control->ShowBoxPropertiesDialog(nullptr, attributes, control));
    ASSERT_TRUE(made);
    EXPECT_TRUE(HasLeftMargin(made.get(), 3));
    EXPECT_EQ(CommandCount(), 0u);

    ModalDriver cancelled({InFormattingDialog("", nullptr, wxID_CANCEL)});
    EXPECT_EQ(control->ShowBoxPropertiesDialog(nullptr, attributes, control), nullptr);
}

class CellPropertiesTest : public TableEditingTest
{
protected:
    EnhancedFactory m_factory;
};

TEST_F(CellPropertiesTest, SelectedCellsChangeTogetherInOneUndoStep)
{
    // The arguments are first row, last row, first column, last column: row 1 with all of its
    // three columns.
    SelectCells(1, 1, 0, 2);
    wxString title;
    ModalDriver driver({InFormattingDialog(
        "", [](wxRichTextFormattingDialog* d) { SetLeftMargin(d, "9"); }, wxID_OK, &title)});
    EXPECT_TRUE(control->EditProperties(Table()->GetCell(1, 1), control));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(title, wxGetTranslation("Multiple Cell Properties"));
    EXPECT_EQ(CommandCount(), 1u);
    EXPECT_EQ(UndoName(control), wxGetTranslation("Change Cell Properties"));
    // Each cell of row 1 must have the margin, the cell above it in row 0 must not. Cells are
    // fetched through Table() because the edit may have replaced the table.
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_TRUE(HasLeftMargin(Table()->GetCell(1, column), 9));
        EXPECT_FALSE(
            Table()->GetCell(0, column)->GetAttributes().GetTextBoxAttr().GetMargins().GetLeft().IsValid());
    }
    EXPECT_EQ(CellText(1, 1), "r1c1");

    control->Undo();
    for (int column = 0; column < 3; ++column)
        EXPECT_FALSE(
            Table()->GetCell(1, column)->GetAttributes().GetTextBoxAttr().GetMargins().GetLeft().IsValid());
}

TEST_F(CellPropertiesTest, OneCellLosesWhatTheUserCleared)
{
    wxRichTextCell* cell = Table()->GetCell(2, 2);
    // The margin is set on a copy of the attributes and written back directly, without a command.
    // The single command counted later is therefore the dialog's, and its undo must bring back
    // exactly these 4 pixels.
    wxRichTextAttr margined = cell->GetAttributes();
    margined.GetTextBoxAttr().GetMargins().GetLeft().SetValue(4, wxTEXT_ATTR_UNITS_PIXELS);
    cell->SetAttributes(margined);

    wxString title;
    ModalDriver driver({InFormattingDialog(
        "", [](wxRichTextFormattingDialog* d) { SetLeftMargin(d, ""); }, wxID_OK, &title)});
    EXPECT_TRUE(control->EditCellProperties(cell, control));
    EXPECT_EQ(title, wxGetTranslation("Cell Properties"));
    EXPECT_FALSE(Table()->GetCell(2, 2)->GetAttributes().GetTextBoxAttr().GetMargins().GetLeft().IsValid());
    EXPECT_EQ(CommandCount(), 1u);
    control->Undo();
    EXPECT_TRUE(HasLeftMargin(Table()->GetCell(2, 2), 4));
}

TEST_F(CellPropertiesTest, UnchangedOrCancelledDialogsRecordNothing)
{
    // OK without a change still returns true, since the user confirmed, but leaves the history
    // empty, just like Cancel with its false.
    for (int end : {wxID_OK, wxID_CANCEL}) {
        SCOPED_TRACE(end);
        ModalDriver driver({InFormattingDialog("", nullptr, end)});
        EXPECT_EQ(control->EditCellProperties(Table()->GetCell(0, 0), control), end == wxID_OK);
        EXPECT_EQ(CommandCount(), 0u);
        EXPECT_FALSE(control->GetBuffer().BatchingUndo());
    }
    // A cell outside any table has no properties to edit here.
    wxRichTextCell loose;
    EXPECT_FALSE(control->EditCellProperties(&loose, control));
    EXPECT_FALSE(control->EditCellProperties(nullptr, control));
}

// ---------------------------------------------------------------------------------------------------------
// The Advanced page of HTML attributes in the box and cell dialogs

wxRichTextObjectPropertiesPage* AdvancedPage(wxRichTextFormattingDialog* dialog)
{
    // Null when the dialog has no such page, which the test with several selected cells relies on.
    return FindFormattingDialogPage<wxRichTextObjectPropertiesPage>(*dialog);
}

using quobe::test::SetAdvancedValue;

class BoxAttributesTest : public BoxPropertiesTest
{
protected:
    // Both are built after the base's m_factory and destroyed before it, in reverse order: the
    // property registry is there before the page factory and outlives it.
    quobe::test::SmallPropertyRegistry m_registry;
    quobe::test::FactoryScope<quobe::test::ObjectPagesFactory> m_pages;
};

TEST_F(BoxAttributesTest, AnAttributeSetOnThePageIsOneUndoStep)
{
    wxRichTextBox* box = WriteBox();
    ModalDriver driver({InFormattingDialog(
        "", [](wxRichTextFormattingDialog* d) { SetAdvancedValue(d, "Class", "sidebar"); }, wxID_OK)});
    EXPECT_TRUE(control->EditProperties(box, control));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(CommandCount(), 1u);
    EXPECT_EQ(UndoName(control), wxGetTranslation("Change Box Properties"));
    ASSERT_TRUE(FirstBox());
    EXPECT_EQ(FirstBox()->GetProperties().GetPropertyString("Class"), "sidebar");

    control->Undo();
    EXPECT_EQ(FirstBox()->GetProperties().Find("Class"), wxNOT_FOUND);
    control->Redo();
    EXPECT_EQ(FirstBox()->GetProperties().GetPropertyString("Class"), "sidebar");

    // Cleared on the page, the attribute leaves the box.
    ModalDriver clearing({InFormattingDialog(
        "", [](wxRichTextFormattingDialog* d) { SetAdvancedValue(d, "Class", ""); }, wxID_OK)});
    // The box is fetched again because undo and redo have run since it was written. An empty value
    // must remove the property, not store an empty one.
    EXPECT_TRUE(control->EditProperties(FirstBox(), control));
    EXPECT_EQ(FirstBox()->GetProperties().Find("Class"), wxNOT_FOUND);
}

TEST_F(BoxAttributesTest, ThePageShowsTheBoxAndIsReadOnlyWhenTheTextIs)
{
    wxRichTextBox* box = WriteBox();
    box->GetProperties().SetProperty("Id", wxString("first"));
    for (bool editable : {true, false}) {
        SCOPED_TRACE(editable);
        control->SetEditable(editable);
        wxString shownId;
        // Starts as the opposite of what is expected, so the test fails if the step never gets to
        // read the page. The lambda captures by reference and sets it while the dialog is open.
        bool readOnly = !editable;
        ModalDriver driver({InFormattingDialog(
            "",
            [&](wxRichTextFormattingDialog* d) {
                wxRichTextObjectPropertiesPage* page = AdvancedPage(d);
                ASSERT_TRUE(page);
                shownId = page->GetPropertyData().GetProperties().GetString("Id");
                readOnly = page->GetPropertyEditor()->IsReadOnly();
            },
            wxID_CANCEL)});
        control->EditBoxProperties(box, control);
        EXPECT_EQ(shownId, "first");
        EXPECT_EQ(readOnly, !editable);
    }
    control->SetEditable(true);
}

TEST_F(BoxAttributesTest, ANewBoxTakesTheAttributesSetOnThePage)
{
    ModalDriver driver({InFormattingDialog(
        "", [](wxRichTextFormattingDialog* d) { SetAdvancedValue(d, "Id", "new-box"); }, wxID_OK)});
    // The attribute goes into the new box itself, which the caller owns. The text is not touched,
    // hence no command.
    std::unique_ptr<wxRichTextBox> made(control->ShowBoxPropertiesDialog(nullptr, wxRichTextAttr(), control));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetProperties().GetPropertyString("Id"), "new-box");
    EXPECT_EQ(CommandCount(), 0u);
}

class CellAttributesTest : public TableEditingTest
{
protected:
    quobe::test::SmallPropertyRegistry m_registry;
    quobe::test::FactoryScope<quobe::test::ObjectPagesFactory> m_pages;
};

TEST_F(CellAttributesTest, OnlyAnAttributeChangedIsOneUndoStepOnThatCell)
{
    // The caret is put into the cell before the edit, so that the test can see whether it follows
    // when the table is replaced.
    control->SetFocusObject(Table()->GetCell(1, 2));
    control->SetInsertionPoint(0);
    ModalDriver driver({InFormattingDialog(
        "", [](wxRichTextFormattingDialog* d) { SetAdvancedValue(d, "Title", "Total"); }, wxID_OK)});
    EXPECT_TRUE(control->EditCellProperties(Table()->GetCell(1, 2), control));
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(control->GetBuffer().BatchingUndo());
    EXPECT_EQ(CommandCount(), 1u);
    EXPECT_EQ(UndoName(control), wxGetTranslation("Change Cell Properties"));
    EXPECT_EQ(Table()->GetCell(1, 2)->GetProperties().GetPropertyString("Title"), "Total");
    EXPECT_EQ(Table()->GetCell(1, 1)->GetProperties().Find("Title"), wxNOT_FOUND);
    EXPECT_EQ(CellText(1, 2), "r1c2");
    // The caret went with its cell into the changed table.
    EXPECT_EQ(control->GetFocusObject(), Table()->GetCell(1, 2));

    // Undo and redo leave the caret in the table the text shows, so typing lands there.
    auto caretInShownText = [this] {
        // Accepts the buffer itself or a cell whose parent is the table now in the text. A focus
        // object left in a table that undo or redo took out would have another parent and fail.
        wxRichTextParagraphLayoutBox* focus = control->GetFocusObject();
        return focus == &control->GetBuffer() || (focus && focus->GetParent() == Table());
    };
    control->Undo();
    EXPECT_EQ(Table()->GetCell(1, 2)->GetProperties().Find("Title"), wxNOT_FOUND);
    EXPECT_TRUE(caretInShownText());
    control->Redo();
    EXPECT_EQ(Table()->GetCell(1, 2)->GetProperties().GetPropertyString("Title"), "Total");
    EXPECT_TRUE(caretInShownText());
}

TEST_F(CellAttributesTest, SeveralCellsHaveNoAdvancedPage)
{
    SelectCells(1, 1, 0, 2);
    // Starts as true, so that a step that never ran cannot pass for a missing page.
    bool hadPage = true;
    ModalDriver driver({InFormattingDialog(
        "", [&](wxRichTextFormattingDialog* d) { hadPage = AdvancedPage(d) != nullptr; }, wxID_CANCEL)});
    control->EditProperties(Table()->GetCell(1, 1), control);
    EXPECT_FALSE(hadPage);
}

} // namespace

namespace {

// ---------------------------------------------------------------------------------------------------------
// Unformatted paste and content from strings

// A plain container window around the control: the test installs the container calls it wants to watch.
class ContainerStandIn : public wxRichTextEditorContainerWindow
{
public:
    explicit ContainerStandIn(wxWindow* parent) : wxRichTextEditorContainerWindow(nullptr, parent) {}
};

void PutText(const wxString& text)
{
    // A failed ASSERT leaves just this helper, not the test that called it. The clipboard is
    // closed again because CanPasteRichText answers false while it is held open.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

class UnformattedPasteTest : public RichTextCtrlExTest
{
protected:
    // A control inside a container window, in place of the fixture's bare one.
    wxRichTextCtrlEx* Contained()
    {
        control->Hide();
        // The container is a child of the frame and the new control a child of the container, so
        // the window hierarchy deletes them. The control uses the fixture's sheet and is
        // remembered, so that TearDown can detach that sheet.
        auto* container = new ContainerStandIn(frame);
        container->SetSize(0, 0, 480, 280);
        auto* contained =
            new wxRichTextCtrlEx(container, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(480, 280));
        contained->SetStyleSheet(sheet);
        m_contained = contained;
        return contained;
    }
    void TearDown() override
    {
        // The sheet is the fixture's, so the second control lets go of it before the base TearDown
        // runs.
        if (m_contained)
            m_contained->SetStyleSheet(nullptr);
        RichTextCtrlExTest::TearDown();
    }
    wxRichTextCtrlEx* m_contained = nullptr;
};

TEST_F(UnformattedPasteTest, TextGoesInTheStyleAtTheCaretAsOneStep)
{
    wxRichTextCtrlEx* editor = Contained();
    EXPECT_EQ(editor->FindContainerWindow(), editor->GetParent());
    EXPECT_EQ(control->FindContainerWindow(), nullptr);
    editor->WriteText("start end");
    editor->GetCommandProcessor()->ClearCommands();
    PutText("one\r\ntwo");
    EXPECT_TRUE(editor->CanPasteRichText());

    // Replaces the selected "end".
    editor->SetSelection(6, 9);
    // Sent as the menu command, so the event table is tested along with the paste. The selection 6
    // to 9 is "end" in "start end"; CR LF in the pasted text must arrive as a single line break.
    wxCommandEvent command(wxEVT_MENU, wxRichTextCtrlEx::ID_PASTE_UNFORMATTED);
    command.SetEventObject(editor);
    editor->GetEventHandler()->ProcessEvent(command);
    EXPECT_EQ(editor->GetValue(), "start one\ntwo");
    EXPECT_FALSE(editor->GetBuffer().BatchingUndo());
    // Deleting the selection and inserting the text are two changes in one batch, so a single Undo
    // gives back "start end".
    EXPECT_EQ(editor->GetCommandProcessor()->GetCommands().GetCount(), 1u);
    EXPECT_EQ(UndoName(editor), wxGetTranslation("Paste Unformatted"));
    editor->Undo();
    EXPECT_EQ(editor->GetValue(), "start end");
}

TEST_F(UnformattedPasteTest, WithoutAContainerOnlyTheSelectionGoes)
{
    control->WriteText("keep drop");
    control->GetCommandProcessor()->ClearCommands();
    PutText("pasted");
    // Positions 5 to 9 are "drop". With no container window the selection is still deleted,
    // nothing is inserted and the result is false, yet the batch is closed and can be undone.
    control->SetSelection(5, 9);
    EXPECT_FALSE(control->PasteUnformatted());
    EXPECT_EQ(control->GetValue(), "keep ");
    EXPECT_FALSE(control->GetBuffer().BatchingUndo());
    control->Undo();
    EXPECT_EQ(control->GetValue(), "keep drop");
}

TEST_F(UnformattedPasteTest, PasteUnformattedNeedsTextAndAnEditableControl)
{
    PutText("x");
    EXPECT_TRUE(control->CanPasteRichText());
    // Asks the way a menu would: the event starts out disabled, so GetEnabled is true only if the
    // control's handler enabled it.
    wxUpdateUIEvent update(wxRichTextCtrlEx::ID_PASTE_UNFORMATTED);
    update.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(update.GetEnabled());

    // A clipboard held open elsewhere is not touched.
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_FALSE(control->CanPasteRichText());
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    EXPECT_FALSE(control->CanPasteRichText());

    PutText("x");
    control->SetEditable(false);
    EXPECT_FALSE(control->CanPasteRichText());
}

// A text to set, the value the control should show afterwards and whether its second character
// should be bold.
struct ValueCase
{
    const char* what;
    wxString text;
    wxString value;
    bool bold;
};

TEST_F(RichTextCtrlExTest, ValueFromStringTakesRichTextXMLOrPlainText)
{
    // Rich text saved by the toolkit's XML handler.
    wxRichTextBuffer saved;
    saved.AddParagraph("rich");
    saved.SetStyle(wxRichTextRange(0, 4), quobe::test::Bold());
    wxString xml;
    {
        wxRichTextXMLHandler handler;
        wxStringOutputStream stream(&xml);
        ASSERT_TRUE(handler.SaveFile(&saved, stream));
    }
    // The cases below depend on this start: the last one cuts the same XML in half, so it still
    // begins like XML but cannot be loaded.
    ASSERT_TRUE(xml.StartsWith("<?xml")) << xml;

    // Text that looks like XML but does not load as rich text is shown literally, so nothing the
    // caller passed gets lost.
    const ValueCase cases[] = {
        {"plain text", "just words", "just words", false},
        {"rich-text XML", xml, "rich", true},
        {"not rich-text XML", "<?xml version=\"1.0\"?><other/>", "<?xml version=\"1.0\"?><other/>", false},
        {"truncated XML", xml.Left(xml.length() / 2), xml.Left(xml.length() / 2), false},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(control->SetValueFromString(c.text));
        EXPECT_EQ(control->GetValue(), c.value);
        wxRichTextAttr at;
        ASSERT_TRUE(control->GetStyle(1, at));
        EXPECT_EQ(at.HasFontWeight() && at.GetFontWeight() == wxFONTWEIGHT_BOLD, c.bold);
        // Loading replaces the whole content, so the focus has to be on the buffer and not on an
        // object that went with the old text.
        EXPECT_EQ(control->GetFocusObject(), &control->GetBuffer());
    }
}

} // namespace

namespace {

// What the container hooks saw during one test.
struct ContainerCalls
{
    wxRichTextStyleSheet* documentSheet = nullptr;
    int beforeInsert = 0;
    int resetSheet = 0;
    wxString textBeforeInsert;
};
// At file level because the callbacks below capture nothing; it is reset at the start of the test
// that uses it.
ContainerCalls g_calls;

TEST_F(UnformattedPasteTest, InsertedContentGoesThroughTheContainer)
{
    wxRichTextCtrlEx* editor = Contained();
    editor->WriteText("text");
    g_calls = ContainerCalls();
    // The document's sheet knows "Note", which neither the content nor the control has.
    wxRichTextStyleSheet documentSheet;
    auto* note = new wxRichTextParagraphStyleDefinition("Note");
    note->GetStyle().SetRightIndent(50);
    documentSheet.AddParagraphStyle(note);
    g_calls.documentSheet = &documentSheet;

    wxRichTextCtrlExServices services;
    services.containerStyleSheet = [](wxWindow*) { return g_calls.documentSheet; };
    services.containerBeforeInsert = [](wxWindow*, wxRichTextCtrl* target) {
        ++g_calls.beforeInsert;
        g_calls.textBeforeInsert = target->GetValue();
    };
    services.containerResetStyleSheet = [](wxWindow*, wxRichTextStyleSheet*) { ++g_calls.resetSheet; };
    wxRichTextCtrlEx::SetServices(services);

    wxRichTextBuffer content;
    wxRichTextAttr noted;
    noted.SetParagraphStyleName("Note");
    content.AddParagraph("noted", &noted);
    content.UpdateRanges();
    ASSERT_TRUE(editor->InsertBuffer(&content, editor->GetLastPosition() - 1));
    EXPECT_EQ(g_calls.beforeInsert, 1);
    // The hook must run before the content goes in: it still saw the bare "text".
    EXPECT_EQ(g_calls.textBeforeInsert, "text");
    ASSERT_TRUE(sheet->FindParagraphStyle("Note"));
    // The whole definition reached the control's sheet, not just the name: the right indent of 50
    // came along. As that sheet grew, the container was told once to refresh its lists.
    EXPECT_EQ(sheet->FindParagraphStyle("Note")->GetStyle().GetRightIndent(), 50);
    EXPECT_EQ(g_calls.resetSheet, 1);

    // Nothing new: the style lists need no refresh.
    wxRichTextBuffer plain;
    plain.AddParagraph("more");
    plain.UpdateRanges();
    ASSERT_TRUE(editor->InsertBuffer(&plain, editor->GetLastPosition() - 1));
    EXPECT_EQ(g_calls.beforeInsert, 2);
    EXPECT_EQ(g_calls.resetSheet, 1);
}

} // namespace

namespace {

// ---------------------------------------------------------------------------------------------------------
// Pasting from the clipboard

using PasteTest = UnformattedPasteTest;

void PutData(wxDataObject* data)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(data);
    wxTheClipboard->Close();
}

// Rich text in the toolkit's XML form: "Strong" in bold, with the "Body" style, beside its plain text.
wxDataObjectComposite* RichTextAndText(const char* text)
{
    auto* buffer = new wxRichTextBuffer;
    wxRichTextAttr body;
    // The plain text beside the rich form is deliberately different, so the pasted result shows
    // which of the two was taken.
    body.SetParagraphStyleName("Body");
    buffer->AddParagraph(text, &body);
    buffer->SetStyle(wxRichTextRange(0, long(strlen(text))), quobe::test::Bold());
    auto* composite = new wxDataObjectComposite;
    // The data object takes over the buffer and the composite takes over both data objects. The
    // rich form is marked as preferred.
    composite->Add(new wxRichTextBufferDataObject(buffer), true);
    composite->Add(new wxTextDataObject("plain form"));
    return composite;
}

wxSize g_allowedImageSize;

TEST_F(PasteTest, TheRichestFormatThatWorksIsPasted)
{
    // The toolkit's XML data object writes through the registered XML handler, as the program has it.
    if (!wxRichTextBuffer::FindHandler(wxRICHTEXT_TYPE_XML))
        wxRichTextBuffer::AddHandler(new wxRichTextXMLHandler);
    wxRichTextCtrlEx* editor = Contained();
    editor->WriteText("start ");
    editor->GetCommandProcessor()->ClearCommands();

    PutData(RichTextAndText("Strong"));
    ASSERT_TRUE(editor->CanPaste());
    editor->Paste();
    // A whole paragraph was copied, so what follows it starts a new one.
    EXPECT_EQ(editor->GetValue(), "start Strong\n");
    wxRichTextAttr pasted;
    // "start " fills 0 to 5 and "Strong" 6 to 11, so position 8 is inside the pasted word.
    ASSERT_TRUE(editor->GetStyle(8, pasted));
    EXPECT_EQ(pasted.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(editor->GetCommandProcessor()->GetCommands().GetCount(), 1u);
    EXPECT_EQ(UndoName(editor), wxGetTranslation("Paste"));

    // HTML that gives no text (only a head) falls through to its text form, with CR LF made LF.
    auto* html = new wxDataObjectComposite;
    html->Add(new wxHTMLDataObject("<html><head><title>web page</title></head></html>"), true);
    html->Add(new wxTextDataObject("web\r\npage"));
    PutData(html);
    editor->Paste();
    // After the first paste the caret stays behind "Strong", before the paragraph end. The new
    // text therefore joins that paragraph, and "page" gets the line break that followed it.
    EXPECT_EQ(editor->GetValue(), "start Strongweb\npage\n");

    // Damaged picture bytes fall through too.
    auto* damaged = new wxDataObjectComposite;
    auto* png = new wxCustomDataObject(wxDataFormat("PNG"));
    png->SetData(5, "\x89PNG!");
    damaged->Add(png, true);
    damaged->Add(new wxTextDataObject("!"));
    PutData(damaged);
    editor->Paste();
    EXPECT_EQ(editor->GetValue(), "start Strongweb\npage!\n");

    // Each paste was one step of its own, so two undos take away "!" and then "web" with "page",
    // and the first paste remains.
    editor->Undo();
    editor->Undo();
    EXPECT_EQ(editor->GetValue(), "start Strong\n");
}

TEST_F(PasteTest, ABitmapIsScaledToTheWidthTheContainerAllows)
{
    wxRichTextCtrlEx* editor = Contained();
    wxRichTextCtrlExServices services;
    services.containerImageInsertionSize = [](wxWindow*, const wxImage&) { return g_allowedImageSize; };
    wxRichTextCtrlEx::SetServices(services);

    struct Case
    {
        const char* what;
        wxSize bitmap;
        wxSize allowed;
        wxSize stored;
    };
    // 800 by 200 with 400 allowed is halved to 400 by 100. A picture of 100 by 60 keeps its size
    // although 400 by 240 would be allowed: pictures are scaled down, not up.
    const Case cases[] = {
        {"wider than allowed", {800, 200}, {400, 100}, {400, 100}},
        {"narrower than allowed", {100, 60}, {400, 240}, {100, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor->Clear();
        g_allowedImageSize = c.allowed;
        PutData(new wxBitmapDataObject(wxBitmap(wxImage(c.bitmap))));
        editor->Paste();
        auto* picture = wxDynamicCast(editor->GetBuffer().GetLeafObjectAtPosition(0), wxRichTextImage);
        ASSERT_TRUE(picture);
        wxImage stored;
        // Loads the picture's stored data, so the size checked is that of the saved pixels and not
        // just of the display.
        ASSERT_TRUE(picture->GetImageBlock().Load(stored));
        EXPECT_EQ(stored.GetSize(), c.stored);
    }
}

TEST_F(PasteTest, KeyboardPasteWithoutAContainerUsesTheToolkitPaste)
{
    Type("abc");
    PutText("pasted");
    PressKey('V', wxMOD_CONTROL);
    // The key press arrives through the event loop, so the result is waited for rather than read
    // at once.
    EXPECT_TRUE(WaitFor([&] { return control->GetValue() == "abcpasted"; })) << control->GetValue();
    control->SetEditable(false);
    EXPECT_FALSE(control->CanPaste());
}

} // namespace

namespace {

// ---------------------------------------------------------------------------------------------------------
// Copying and cutting

bool g_copyPNG = true;

wxRichTextImageBlock HalfTransparentBlock()
{
    wxImage image(4, 4);
    image.SetRGB(wxRect(0, 0, 4, 4), 0, 0, 0);
    image.InitAlpha();
    // One alpha byte per pixel, 4 times 4 makes 16. All become transparent, then the corner at (0,
    // 0) is made opaque: one visible black pixel among fifteen hidden ones. PNG is used because it
    // keeps the alpha.
    memset(image.GetAlpha(), 0, 16);
    image.SetAlpha(0, 0, 255);
    wxRichTextImageBlock block;
    block.MakeImageBlockDefaultQuality(image, wxBITMAP_TYPE_PNG);
    return block;
}

TEST_F(RichTextCtrlExTest, CopyingAPictureOffersItsFormats)
{
    control->WriteText("x");
    // With neither a clicked object nor a selection there is nothing to copy, and the result is
    // false.
    EXPECT_FALSE(control->CopyObjectOrSelection());

    wxRichTextImage* picture = control->WriteImageBlock(HalfTransparentBlock());
    ASSERT_TRUE(picture);
    wxRichTextCtrlExServices services;
    // Answers yes to each setting except "Copy PNG images", which follows g_copyPNG, so one loop
    // can test both.
    services.clipboardSetting = [](const wxString& name) { return name != "Copy PNG images" || g_copyPNG; };
    wxRichTextCtrlEx::SetServices(services);

    for (bool copyPNG : {true, false}) {
        SCOPED_TRACE(copyPNG);
        g_copyPNG = copyPNG;
        // Stands for the picture the user clicked. It is cleared after the copy, so that no later
        // call acts on it.
        control->SetContextObject(picture);
        ASSERT_TRUE(control->CopyObjectOrSelection());
        control->SetContextObject(nullptr);

        ASSERT_TRUE(wxTheClipboard->Open());
        // The PNG form depends on the setting, the bitmap is offered either way. The bitmap shows
        // white where the picture was transparent, although the hidden pixels are black.
        EXPECT_EQ(wxTheClipboard->IsSupported(wxDataFormat("PNG")), copyPNG);
        wxBitmapDataObject bitmap;
        ASSERT_TRUE(wxTheClipboard->GetData(bitmap));
        wxTheClipboard->Close();
        const wxImage copied = bitmap.GetBitmap().ConvertToImage();
        // The opaque black corner stays; what was transparent is white.
        EXPECT_EQ(copied.GetRed(0, 0), 0);
        EXPECT_EQ(copied.GetRed(3, 3), 255);
        EXPECT_EQ(copied.GetBlue(3, 3), 255);
    }
}

TEST_F(RichTextCtrlExTest, CuttingTheClickedPictureRemovesIt)
{
    control->WriteText("ab");
    // Caret position 0 lies after "a", so the picture lands between the letters, at position 1.
    // That is where the undo at the end must bring it back.
    control->SetCaretPosition(0);
    wxRichTextImage* picture = control->WriteImageBlock(PictureBlock(8, 8));
    ASSERT_TRUE(picture);
    control->GetCommandProcessor()->ClearCommands();
    control->SetContextObject(picture);
    control->Cut();
    control->SetContextObject(nullptr);
    EXPECT_EQ(control->GetValue(), "ab");
    EXPECT_EQ(CommandCount(), 1u);
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
    wxTheClipboard->Close();
    control->Undo();
    EXPECT_TRUE(wxDynamicCast(control->GetBuffer().GetLeafObjectAtPosition(1), wxRichTextImage));
}

// The block to cut and what should be left: the table's size, the text now at (1, 1), and whether
// the undo step is to be named as a cut of cells.
struct CutCase
{
    const char* what;
    int firstRow, lastRow, firstColumn, lastColumn;
    int rows, columns;
    // The text of cell (1, 1) afterwards, "<none>" when the table is gone.
    const char* middle;
    bool cutCells;
};

TEST_F(TableEditingTest, CuttingACellBlockByItsShape)
{
    // Whole rows or columns disappear and the rest moves up or left: without row 1, cell (1, 1)
    // reads "r2c1"; without column 1 it reads "r1c2". A block that spans neither is emptied and
    // the table stays 3 by 3. With all cells selected the table itself goes.
    const CutCase cases[] = {
        {"one whole row", 1, 1, 0, 2, 2, 3, "r2c1", true},
        {"one whole column", 0, 2, 1, 1, 3, 2, "r1c2", true},
        {"block below the first row", 1, 2, 0, 1, 3, 3, "", true},
        {"block from the first row", 0, 1, 0, 1, 3, 3, "", true},
        {"the whole table", 0, 2, 0, 2, 0, 0, "<none>", false},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.what);
        control->GetCommandProcessor()->ClearCommands();
        FocusCell(c.firstRow, c.firstColumn);
        SelectCells(c.firstRow, c.lastRow, c.firstColumn, c.lastColumn);
        control->Cut();
        EXPECT_EQ(CommandCount(), 1u);
        if (c.cutCells) {
            EXPECT_EQ(UndoName(control), wxGetTranslation("Cut Cells"));
        }
        wxRichTextTable* table = Table();
        if (!table) {
            EXPECT_EQ(c.rows, 0);
        } else {
            EXPECT_EQ(table->GetRowCount(), c.rows);
            EXPECT_EQ(table->GetColumnCount(), c.columns);
            EXPECT_EQ(CellText(1, 1), c.middle);
            // Cell (0, 0) is emptied only when the block starts there. Cutting column 1 also
            // begins in row 0 but leaves "r0c0" in place.
            EXPECT_EQ(CellText(0, 0), c.firstRow == 0 && c.firstColumn == 0 ? "" : "r0c0");
        }
        // Besides checking the undo, this restores the full table that the next round starts from.
        control->Undo();
        ASSERT_TRUE(Table());
        EXPECT_EQ(CellText(1, 1), "r1c1");
        EXPECT_EQ(Table()->GetRowCount(), 3);
        EXPECT_EQ(Table()->GetColumnCount(), 3);
    }
}

} // namespace

namespace {

wxArrayString g_insertedFiles;

TEST_F(UnformattedPasteTest, DroppedPictureFilesGoInThroughTheContainer)
{
    wxRichTextCtrlExServices services;
    services.containerInsertImageFile = [](wxWindow*, const wxString& path) {
        g_insertedFiles.Add(path);
        return true;
    };
    wxRichTextCtrlEx::SetServices(services);
    g_insertedFiles.Clear();
    auto drop = [](wxRichTextCtrlEx* target) {
        // The event owns the names.
        auto* files =
            new wxString[4]{"/tmp/notes.txt", "/tmp/photo.PNG", "/tmp/scan.tiff", "/tmp/noextension"};
        wxDropFilesEvent event(wxEVT_DROP_FILES, 4, files);
        event.SetEventObject(target);
        target->GetEventHandler()->ProcessEvent(event);
    };
    // Without a container window the files have nowhere to go.
    drop(control);
    EXPECT_TRUE(g_insertedFiles.empty());
    drop(Contained());
    // The extension decides and its case does not matter: ".PNG" and ".tiff" go in, while ".txt"
    // and the name without an extension are left out. The order of the dropped files is kept.
    ASSERT_EQ(g_insertedFiles.size(), 2u);
    EXPECT_EQ(g_insertedFiles[0], "/tmp/photo.PNG");
    EXPECT_EQ(g_insertedFiles[1], "/tmp/scan.tiff");

    // The drop target the container installs does the same.
    g_insertedFiles.Clear();
    wxRichTextFileDropTarget target(m_contained->GetParent());
    // An empty drop is refused with false. A drop that holds names but no picture, tried last,
    // returns true and inserts nothing, so the count stays at 1.
    EXPECT_FALSE(target.OnDropFiles(0, 0, wxArrayString()));
    wxArrayString names;
    names.Add("/tmp/a.txt");
    names.Add("/tmp/b.jpeg");
    EXPECT_TRUE(target.OnDropFiles(0, 0, names));
    ASSERT_EQ(g_insertedFiles.size(), 1u);
    EXPECT_EQ(g_insertedFiles[0], "/tmp/b.jpeg");
    names.RemoveAt(1);
    EXPECT_TRUE(target.OnDropFiles(0, 0, names));
    EXPECT_EQ(g_insertedFiles.size(), 1u);
}

} // namespace
