// Inserting entries of the object list into a control, and finding them by typing in the list.
#include "documents/qbObjectPalette.h"

#include "richtextutils/ElementFixtures.h"
#include "richtextutils/ObjectPageFixtures.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextObjectPropertiesPage.h"
#include "richtextutils/wxRichTextSymbolHighlightManager.h"
#include "richtextutils/wxRichTextTagPropertiesPage.h"
#include "richtextutils/wxRichTextEditorObjectRegistry.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/srchctrl.h>
#include <wx/textctrl.h>

#include <functional>

#include <memory>

namespace {

using quobe::test::ElementRegistries;
using quobe::test::ShowElements;

// The name shown in the list and the HTML tag are separate: "note box" can stand for a span.
wxRichTextEditorObjectRegistryItem TagItem(const wxString& name, const wxString& tag)
{
    wxRichTextEditorObjectRegistryItem item;
    item.SetKind(wxRichTextEditorObjectRegistryItem::KindTag);
    item.SetName(name);
    item.SetTagName(tag);
    return item;
}

// Matches are row numbers held as strings, so rows 1 and 2 read "1,2" in a single comparison.
wxString Joined(const wxArrayString& matches)
{
    return wxJoin(matches, ',');
}

// Gives each test a shown frame with an editor holding "abc def" at positions 0 to 6. Results are
// compared as text through ShowElements, where an inserted element appears in square brackets.
class ObjectPaletteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The template has to be added before the index is built, and both come before any test
        // inserts an element.
        templates.Add(new wxRichTextHTMLElementTemplate);
        templates.BuildIndex();
        frame = new wxFrame(nullptr, wxID_ANY, "Objects");
        control = new wxRichTextCtrl(frame, wxID_ANY);
        frame->Show();
        control->WriteText("abc def");
    }
    // The frame takes its children with it, the editor and the panels tests add, so none of them
    // is deleted separately.
    void TearDown() override { frame->Destroy(); }

    ElementRegistries registries;
    wxRichTextSpecialObjectTemplates templates;
    wxFrame* frame = nullptr;
    wxRichTextCtrl* control = nullptr;
};

TEST_F(ObjectPaletteTest, ATagItemWrapsTheSelectionWithItsNameAndProperties)
{
    wxRichTextEditorObjectRegistryItem item = TagItem("note box", "span");
    item.SetStyleName("Note");
    item.GetProperties().SetProperty("class", wxString("boxed"));
    // The end position is exclusive: 4 to 7 covers "def" at 4, 5 and 6.
    control->SetSelection(4, 7);
    qbObjectPalettePanel::InsertObject(control, item, true, true);
    EXPECT_EQ("abc [span]def[/span]", ShowElements(control->GetBuffer()));
    // The start element pushed "def" along and now sits at position 4 itself.
    const wxRichTextProperties& start = control->GetBuffer().GetLeafObjectAtPosition(4)->GetProperties();
    // "Tag" carries the item's name and "ActualTag" the HTML tag, so a custom item can be told
    // from a plain span. The item's own properties are added beside them.
    EXPECT_EQ("note box", start.GetPropertyString("Tag"));
    EXPECT_EQ("note box", start.GetPropertyString("FieldObjectNameOverride"));
    EXPECT_EQ("span", start.GetPropertyString("ActualTag"));
    EXPECT_EQ("Note", start.GetPropertyString("Style"));
    EXPECT_EQ("boxed", start.GetPropertyString("class"));
    // One step undoes both objects.
    control->Undo();
    EXPECT_EQ("abc def", ShowElements(control->GetBuffer()));
}

TEST_F(ObjectPaletteTest, StartAndEndAreInsertedAsAskedAndAVoidTagGetsItsStartOnly)
{
    // A void tag such as wbr has no end, so asking for both gives just the start and asking for
    // the end alone gives nothing. A tag that isn't known inserts nothing.
    const struct
    {
        const char* tag;
        bool start;
        bool end;
        const char* shown;
    } cases[] = {
        {"span", true, false, "abc [span]def"}, {"span", false, true, "abc [/span]def"},
        {"wbr", true, true, "abc [wbr]def"},    {"wbr", false, true, "abc def"},
        {"no-such-tag", true, true, "abc def"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.start ? " start" : "") + (c.end ? " end" : ""));
        // Each case starts from the same text, with the insertion point just before "def";
        // otherwise the elements would pile up.
        control->Clear();
        control->WriteText("abc def");
        control->SetInsertionPoint(4);
        qbObjectPalettePanel::InsertObject(control, TagItem(c.tag, c.tag), c.start, c.end);
        EXPECT_EQ(c.shown, ShowElements(control->GetBuffer()));
    }
    // Nothing without an editor.
    qbObjectPalettePanel::InsertObject(nullptr, TagItem("span", "span"), true, true);
}

TEST_F(ObjectPaletteTest, ACommandItemRunsItsCommandAsTheMenuWould)
{
    int received = 0;
    wxObject* sender = nullptr;
    // Bound on the frame although the command concerns the editor: command events travel up to the
    // parent window.
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& event) {
        received = event.GetId();
        sender = event.GetEventObject();
    });
    wxRichTextEditorObjectRegistryItem item;
    item.SetKind(wxRichTextEditorObjectRegistryItem::KindCommand);
    item.SetName("footnote");
    item.SetCommandId(7026);
    qbObjectPalettePanel::InsertObject(control, item, true, true);
    EXPECT_EQ(7026, received);
    // The sender must be the editor, so a handler can tell which control the command is meant for.
    EXPECT_EQ(control, sender);
    // A command item inserts nothing itself, even with both start and end asked for.
    EXPECT_EQ("abc def", ShowElements(control->GetBuffer()));
}

TEST_F(ObjectPaletteTest, TypingFindsByNameStartThenByDescriptionAndEnterStepsThroughMatches)
{
    wxRichTextEditorObjectRegistry registry;
    // The order fixes the row numbers used below: image 0, page break 1, page link 2, wbr 3.
    for (const auto& [name, description] :
         std::vector<std::pair<const char*, const char*>>{{"image", "Inserts a picture"},
                                                          {"page break", "Inserts a page break"},
                                                          {"page link", "Inserts a link to a book page"},
                                                          {"wbr", "A word break opportunity"}}) {
        wxRichTextEditorObjectRegistryItem item = TagItem(name, name);
        item.SetDescription(description);
        registry.AddItem(item);
    }
    auto* panel = new qbObjectPalettePanel(frame);
    panel->GetList()->SetRegistry(&registry);
    // The list is rebuilt after its registry is set, so that the rows exist before the search
    // looks at them.
    panel->GetList()->RefreshList();
    EXPECT_EQ(4, panel->GetList()->GetRowCount());
    qbObjectPaletteSearchHelper& search = panel->GetListSearch();

    // Letter case is ignored, and names are tried first: rows 1 and 2 begin with "page". The first
    // match is selected straight away.
    search.FindMatches(panel->GetList(), "PAGE");
    EXPECT_EQ("1,2", Joined(search.GetMatches()));
    EXPECT_EQ(1, panel->GetList()->GetSelection());
    // Enter with several matches goes on to the next, and from the last back to the first.
    panel->SearchEnter();
    EXPECT_EQ(2, panel->GetList()->GetSelection());
    panel->SearchEnter();
    EXPECT_EQ(1, panel->GetList()->GetSelection());

    // No name begins with it: the descriptions are searched.
    search.FindMatches(panel->GetList(), "word break");
    // The words stand in the middle of "A word break opportunity", so a description may match
    // anywhere while a name has to match at its start.
    EXPECT_EQ("3", Joined(search.GetMatches()));
    EXPECT_EQ(3, panel->GetList()->GetSelection());

    search.FindMatches(panel->GetList(), "zzz");
    EXPECT_TRUE(search.GetMatches().IsEmpty());
    // With no match there is no current one either, which is -1 and not the place left by the
    // search before.
    EXPECT_EQ(-1, search.GetCurrent());

    // Enter with one match inserts it into the panel's editor.
    panel->SetEditor(control);
    control->SetInsertionPoint(3);
    // Only "wbr" begins with "w". A single match makes Enter insert the item, where several would
    // make it step on.
    search.FindMatches(panel->GetList(), "w");
    panel->SearchEnter();
    EXPECT_EQ("abc[wbr] def", ShowElements(control->GetBuffer()));

    // Without a registry the list is empty.
    panel->GetList()->SetRegistry(nullptr);
    panel->GetList()->RefreshList();
    EXPECT_EQ(0u, panel->GetList()->GetItemCount());
}

TEST_F(ObjectPaletteTest, TheItemPageEscapesItsTextAndCutsLongDescriptions)
{
    wxRichTextEditorObjectRegistryItem item = TagItem("a<b>&c", "span");
    // Longer than the limit by 200, so the text has to end after 1000 characters with "..." added.
    item.SetDescription(wxString('x', 1200));
    const wxString html = qbObjectPaletteListBox::MakeItemHTML(item, false);
    EXPECT_TRUE(html.Contains("a&lt;b&gt;&amp;c"));
    EXPECT_TRUE(html.Contains(wxString('x', 1000) + "..."));
    // Rules out a cut that comes one character late, which the check above would let through.
    EXPECT_FALSE(html.Contains(wxString('x', 1001)));
    EXPECT_TRUE(html.Contains("#606060"));
    // The second argument changes the grey used in the page and is checked with the same item.
    EXPECT_TRUE(qbObjectPaletteListBox::MakeItemHTML(item, true).Contains("#A0A0A0"));
}

TEST_F(ObjectPaletteTest, TheSelectionDialogOffersTheRegistryAndRemembersTheLastChoice)
{
    wxRichTextEditorObjectRegistry registry;
    registry.AddItem(TagItem("alpha", "span"));
    registry.AddItem(TagItem("beta", "span"));
    // The last choice is shared by all dialogs of this class and outlives them. It is cleared here
    // and again at the end, so that neither this test nor a later one depends on what ran before.
    qbRichTextObjectSelectionDialog::LastChosenName().clear();
    {
        qbRichTextObjectSelectionDialog dialog(frame);
        dialog.SetRegistry(&registry);
        dialog.TransferDataToWindow();
        // With nothing remembered the first item is selected, so a dialog just opened already has
        // a choice.
        ASSERT_TRUE(dialog.GetSelection());
        EXPECT_EQ("alpha", dialog.GetSelection()->GetName());
        dialog.GetPanel()->GetList()->SetSelection(1);
        // This is where the choice is remembered; moving the selection alone isn't taken as one
        // here.
        dialog.TransferDataFromWindow();
    }
    EXPECT_EQ("beta", qbRichTextObjectSelectionDialog::LastChosenName());
    qbRichTextObjectSelectionDialog dialog(frame);
    dialog.SetRegistry(&registry);
    dialog.TransferDataToWindow();
    // A second dialog on the same registry starts at "beta" and not at the first row, so the name
    // carried over.
    EXPECT_EQ("beta", dialog.GetSelection()->GetName());
    qbRichTextObjectSelectionDialog::LastChosenName().clear();
}

// ---------------------------------------------------------------------------------------------------
// The Object Properties dialog of an item

template <class Page> Page* DialogPage(wxRichTextFormattingDialog* dialog)
{
    // Null when the dialog was built without that page, which is how the tests tell the pages an
    // item gets.
    return FindFormattingDialogPage<Page>(*dialog);
}

class ObjectPropertiesDialogTest : public ObjectPaletteTest
{
protected:
    void SetUp() override
    {
        // The base must run first: the panel is a child of the frame it makes and edits the
        // control it makes.
        ObjectPaletteTest::SetUp();
        panel = new qbObjectPalettePanel(frame);
        panel->SetEditor(control);
    }

    // Opens the dialog on the item; `change` works on it before it is confirmed.
    bool ShowAndConfirm(wxRichTextEditorObjectRegistryItem& item,
                        std::function<void(wxRichTextFormattingDialog*)> change)
    {
        // ShowObjectProperties doesn't return until the dialog closes, so the work on the dialog
        // has to be handed over beforehand and runs inside its modal loop. The step returns false
        // as long as no such dialog is found.
        quobe::test::ModalDriver driver({[&] {
            auto* dialog = quobe::test::FindModalDialog<wxRichTextFormattingDialog>();
            if (!dialog)
                return false;
            // Kept in the fixture because the dialog is gone by the time a test can check it.
            title = dialog->GetTitle();
            change(dialog);
            quobe::test::ClickLater(dialog, wxID_OK);
            return true;
        }});
        const bool confirmed = panel->ShowObjectProperties(item);
        // Tells a step that never ran from a dialog that was cancelled; the returned value alone
        // couldn't.
        EXPECT_TRUE(driver.Finished());
        return confirmed;
    }

    // A member, so it lives through the whole test and the pages are available whenever a dialog
    // is opened.
    quobe::test::FactoryScope<quobe::test::ObjectPagesFactory> pages;
    qbObjectPalettePanel* panel = nullptr;
    wxString title;
};

TEST_F(ObjectPropertiesDialogTest, ACustomTagTakesBackItsAttributesAndDescription)
{
    wxRichTextEditorObjectRegistryItem item = TagItem("note box", "span");
    item.SetCustomTag(true);
    item.GetProperties().SetProperty("Title", wxString("old"));
    item.GetProperties().SetProperty("Role", wxString("note"));
    int flags = 0;
    bool bothPages = false;
    EXPECT_TRUE(ShowAndConfirm(item, [&](wxRichTextFormattingDialog* dialog) {
        auto* advanced = DialogPage<wxRichTextObjectPropertiesPage>(dialog);
        auto* object = DialogPage<wxRichTextTagPropertiesPage>(dialog);
        // Noted here and checked after the dialog has closed. Returning early from the lambda
        // still lets OK be clicked, so a missing page fails the test without leaving the dialog
        // open.
        bothPages = advanced && object;
        if (!bothPages)
            return;
        flags = object->GetPageFlags();
        EXPECT_EQ(advanced->GetPropertyData().GetProperties().GetString("Title"), "old");
        advanced->GetPropertyData().GetProperties().SetString("Title", "new");
        // An emptied attribute is removed from the item altogether: afterwards "Role" can't be
        // found, instead of being there with an empty value.
        advanced->GetPropertyData().GetProperties().SetString("Role", "");
        static_cast<wxTextCtrl*>(object->FindWindow(wxRichTextTagPropertiesPage::ID_DESCRIPTION))
            ->ChangeValue("A boxed note.");
    }));
    EXPECT_EQ(title, _("Object Properties"));
    EXPECT_TRUE(bothPages);
    EXPECT_EQ(flags, 58);
    EXPECT_EQ(item.GetProperties().GetPropertyString("Title"), "new");
    EXPECT_EQ(item.GetProperties().Find("Role"), wxNOT_FOUND);
    EXPECT_EQ(item.GetDescription(), "A boxed note.");
}

TEST_F(ObjectPropertiesDialogTest, AStandardTagChangesItsTagDescriptionsDisplayMode)
{
    wxRichTextEditorObjectRegistryItem item = TagItem("span", "span");
    wxRichTextHTMLTagDescriptionRegistry* tags = wxRichTextHTMLTagDescriptionRegistry::GetCurrent();
    ASSERT_TRUE(tags && tags->FindTag("span"));
    // Cleared first, so that a set flag at the end can only come from this dialog.
    tags->SetModified(false);
    // Starts as true, the opposite of what is expected, so the check can't pass if the lambda
    // never ran.
    bool hadAdvanced = true;
    EXPECT_TRUE(ShowAndConfirm(item, [&](wxRichTextFormattingDialog* dialog) {
        hadAdvanced = DialogPage<wxRichTextObjectPropertiesPage>(dialog) != nullptr;
        auto* object = DialogPage<wxRichTextTagPropertiesPage>(dialog);
        // A failing ASSERT leaves only this lambda; ShowAndConfirm goes on and closes the dialog.
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetPageFlags(), 52);
        static_cast<wxChoice*>(object->FindWindow(wxRichTextTagPropertiesPage::ID_DISPLAY_MODE))->SetSelection(1);
    }));
    EXPECT_FALSE(hadAdvanced);
    // The second entry of the choice ends up in the shared description of the span tag, so it
    // counts for the tag and not just for this item.
    EXPECT_EQ(tags->FindTag("span")->GetDisplayMode(), wxRichTextTagPropertiesPage::DisplayTagNameOnly);
    EXPECT_TRUE(tags->IsModified());
    // The item itself is not a custom one: it keeps what it had.
    EXPECT_EQ(item.GetDisplayMode(), 4);
}

TEST_F(ObjectPropertiesDialogTest, ACommandItemChangesTheLookOfItsHighlightingEntry)
{
    wxRichTextSymbolHighlightManager highlights;
    // The entry has the same name as the item below, which is what ties a command item to its
    // look. It starts with empty attributes.
    highlights.AddDefinition(wxRichTextSymbolHighlightDefinition("footnote", "", wxRichTextAttr()));
    // The entry is added and indexed before the manager becomes the current one, so it can be
    // found by name when the dialog asks.
    highlights.RebuildIndexes();
    highlights.SetAsCurrent();
    wxRichTextEditorObjectRegistryItem item;
    item.SetKind(wxRichTextEditorObjectRegistryItem::KindCommand);
    item.SetName("footnote");
    int flags = 0;
    EXPECT_TRUE(ShowAndConfirm(item, [&](wxRichTextFormattingDialog* dialog) {
        auto* object = DialogPage<wxRichTextTagPropertiesPage>(dialog);
        ASSERT_TRUE(object);
        flags = object->GetPageFlags();
        // Stands in for a click on the reset button, sent straight to the page's handler.
        wxCommandEvent reset(wxEVT_BUTTON, wxRichTextTagPropertiesPage::ID_RESET_ATTRIBUTES);
        object->GetEventHandler()->ProcessEvent(reset);
    }));
    EXPECT_EQ(flags, 20);
    wxRichTextAttr defaults;
    MakeDefaultTagDisplayAttributes(defaults);
    // The reset changes only the page; the entry gets the default look when the dialog is
    // confirmed and the page is read back.
    EXPECT_TRUE(highlights.GetDefinition(0)->GetAttributes() == defaults);
    // Written to the highlighting file when the program ends.
    EXPECT_TRUE(highlights.IsModified());
}

} // namespace
