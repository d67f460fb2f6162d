// Inserting entries of the object list into a control, and finding them by typing in the list.
#include "documents/qbObjectPalette.h"

#include "richtextutils/ElementFixtures.h"
#include "richtextutils/wxRichTextEditorObjectRegistry.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/srchctrl.h>

#include <memory>

namespace {

using quobe::test::ElementRegistries;
using quobe::test::ShowElements;

wxRichTextEditorObjectRegistryItem TagItem(const wxString& name, const wxString& tag)
{
    wxRichTextEditorObjectRegistryItem item;
    item.SetKind(wxRichTextEditorObjectRegistryItem::KindTag);
    item.SetName(name);
    item.SetTagName(tag);
    return item;
}

wxString Joined(const wxArrayString& matches)
{
    return wxJoin(matches, ',');
}

class ObjectPaletteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        templates.Add(new wxRichTextHTMLElementTemplate);
        templates.BuildIndex();
        frame = new wxFrame(nullptr, wxID_ANY, "Objects");
        control = new wxRichTextCtrl(frame, wxID_ANY);
        frame->Show();
        control->WriteText("abc def");
    }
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
    control->SetSelection(4, 7);
    qbObjectPalettePanel::InsertObject(control, item, true, true);
    EXPECT_EQ("abc [span]def[/span]", ShowElements(control->GetBuffer()));
    const wxRichTextProperties& start = control->GetBuffer().GetLeafObjectAtPosition(4)->GetProperties();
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
    EXPECT_EQ(control, sender);
    EXPECT_EQ("abc def", ShowElements(control->GetBuffer()));
}

TEST_F(ObjectPaletteTest, TypingFindsByNameStartThenByDescriptionAndEnterStepsThroughMatches)
{
    wxRichTextEditorObjectRegistry registry;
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
    panel->GetList()->RefreshList();
    EXPECT_EQ(4, panel->GetList()->GetRowCount());
    qbObjectPaletteSearchHelper& search = panel->GetListSearch();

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
    EXPECT_EQ("3", Joined(search.GetMatches()));
    EXPECT_EQ(3, panel->GetList()->GetSelection());

    search.FindMatches(panel->GetList(), "zzz");
    EXPECT_TRUE(search.GetMatches().IsEmpty());
    EXPECT_EQ(-1, search.GetCurrent());

    // Enter with one match inserts it into the panel's editor.
    panel->SetEditor(control);
    control->SetInsertionPoint(3);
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
    item.SetDescription(wxString('x', 1200));
    const wxString html = qbObjectPaletteListBox::MakeItemHTML(item, false);
    EXPECT_TRUE(html.Contains("a&lt;b&gt;&amp;c"));
    EXPECT_TRUE(html.Contains(wxString('x', 1000) + "..."));
    EXPECT_FALSE(html.Contains(wxString('x', 1001)));
    EXPECT_TRUE(html.Contains("#606060"));
    EXPECT_TRUE(qbObjectPaletteListBox::MakeItemHTML(item, true).Contains("#A0A0A0"));
}

TEST_F(ObjectPaletteTest, TheSelectionDialogOffersTheRegistryAndRemembersTheLastChoice)
{
    wxRichTextEditorObjectRegistry registry;
    registry.AddItem(TagItem("alpha", "span"));
    registry.AddItem(TagItem("beta", "span"));
    qbRichTextObjectSelectionDialog::LastChosenName().clear();
    {
        qbRichTextObjectSelectionDialog dialog(frame);
        dialog.SetRegistry(&registry);
        dialog.TransferDataToWindow();
        ASSERT_TRUE(dialog.GetSelection());
        EXPECT_EQ("alpha", dialog.GetSelection()->GetName());
        dialog.GetPanel()->GetList()->SetSelection(1);
        dialog.TransferDataFromWindow();
    }
    EXPECT_EQ("beta", qbRichTextObjectSelectionDialog::LastChosenName());
    qbRichTextObjectSelectionDialog dialog(frame);
    dialog.SetRegistry(&registry);
    dialog.TransferDataToWindow();
    EXPECT_EQ("beta", dialog.GetSelection()->GetName());
    qbRichTextObjectSelectionDialog::LastChosenName().clear();
}

} // namespace
