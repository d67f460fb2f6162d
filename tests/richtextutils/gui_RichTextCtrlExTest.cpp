/*
 * Drives a live wxRichTextCtrlEx with simulated keys, mouse clicks, menu commands and direct
 * calls, then checks the buffer, the typing style and the undo history. The fixtures supply the
 * frame, the control and its style sheet, and one of them also a table of three by three cells
 * whose texts name their row and column. Many tests first put text in place, then clear the
 * command processor, so that the command count afterwards is the number of undo steps the tested
 * action made. A caret position is one less than the character position that follows it, so caret
 * 2 stands between characters 2 and 3. Services, system options, the template registry and the
 * highlight manager are shared by the whole process and are set before the step that depends on
 * them.
 */
#include "richtextutils/wxRichTextCtrlEx.h"

#include "RichTextCtrlExFixtures.h"
#include "SpellCheckFixtures.h"

#include <gtest/gtest.h>
#include <wx/caret.h>
#include <wx/cmdproc.h>
#include <wx/frame.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sysopt.h>
#include <wx/uiaction.h>

#include <typeinfo>
#include <vector>

namespace {

using quobe::test::Bold;
using quobe::test::PictureBlock;
using quobe::test::RichTextCtrlExTest;
using quobe::test::TableEditingTest;
using quobe::test::WaitFor;

// Four different ways of formatting each have to add one command, so the test can undo them one by
// one in reverse and then redo them all. The text puts "hello world" at positions 0 to 10, its
// paragraph end at 11 and "second line" from 12 on.
TEST_F(RichTextCtrlExTest, TypedTextIsFormattedThroughCommandsOneUndoStepEach)
{
    Type("hello world");
    PressKey(WXK_RETURN);
    Type("second line");
    ASSERT_EQ(control->GetValue(), "hello world\nsecond line");
    // Typing has left commands of its own; without this the counts 1 to 4 below would include
    // them.
    control->GetCommandProcessor()->ClearCommands();

    // Paragraph style from the context menu, caret in the first paragraph.
    control->SetCaretPosition(2);
    // The menu has to exist before an item id can be looked up in it; the lookup gives -1 when the
    // style is not listed.
    BuildMenu();
    const int bodyId = StyleItemId(wxGetTranslation("&Paragraph Styles"), "Body");
    ASSERT_NE(bodyId, -1);
    Command(bodyId);
    EXPECT_EQ(CommandCount(), 1u);
    EXPECT_EQ(Paragraph(3)->GetAttributes().GetParagraphStyleName(), "Body");
    // Position 15 lies in the second paragraph, which the command must leave alone because the
    // caret was in the first.
    EXPECT_EQ(Paragraph(15)->GetAttributes().GetParagraphStyleName(), "");

    // Character formatting of a selection.
    control->SetSelection(0, 5);
    ASSERT_TRUE(control->SetStyleEx(control->GetSelectionRange(), Bold(),
                                    wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY));
    EXPECT_EQ(CommandCount(), 2u);
    // SetStyleEx was given plain bold attributes, yet the run ends up with a generated style name
    // containing " + " and the sheet gains a definition of that name. Direct formatting is thus
    // kept as a named style.
    const wxString boldName = CharacterStyleAt(1);
    EXPECT_TRUE(boldName.Contains(" + ")) << boldName;
    EXPECT_TRUE(sheet->FindCharacterStyle(boldName));
    EXPECT_EQ(CharacterStyleAt(7), "");

    // Paragraph formatting of a range.
    wxRichTextAttr centred;
    centred.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    ASSERT_TRUE(control->SetStyleEx(wxRichTextRange(0, 11), centred,
                                    wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY));
    EXPECT_EQ(CommandCount(), 3u);
    // The paragraph already carried "Body", so the generated name starts with it and the new
    // definition is based on it. Changes to "Body" can therefore still reach this paragraph
    // through the base style.
    const wxString centredName = Paragraph(3)->GetAttributes().GetParagraphStyleName();
    EXPECT_TRUE(centredName.StartsWith("Body + ")) << centredName;
    wxRichTextParagraphStyleDefinition* centredDef = sheet->FindParagraphStyle(centredName);
    ASSERT_TRUE(centredDef);
    EXPECT_EQ(centredDef->GetBaseStyle(), "Body");
    EXPECT_EQ(centredDef->GetStyle().GetAlignment(), wxTEXT_ALIGNMENT_CENTRE);

    // A list on the second paragraph through the style command.
    control->SelectNone();
    // Caret 14 is in the second paragraph, so with no selection the list goes to that paragraph
    // and the first stays without one.
    control->SetCaretPosition(14);
    ASSERT_TRUE(control->ApplyStyle(sheet->FindListStyle("Bullets")));
    EXPECT_EQ(CommandCount(), 4u);
    EXPECT_EQ(Paragraph(15)->GetAttributes().GetListStyleName(), "Bullets");
    EXPECT_FALSE(Paragraph(3)->GetAttributes().HasListStyleName());

    // Undo runs from the newest command to the oldest: list, centring, bold, then "Body". After
    // each step only the state that step had changed is checked.
    const wxString text = control->GetValue();
    control->Undo();
    EXPECT_FALSE(Paragraph(15)->GetAttributes().HasListStyleName());
    control->Undo();
    EXPECT_EQ(Paragraph(3)->GetAttributes().GetParagraphStyleName(), "Body");
    control->Undo();
    EXPECT_EQ(CharacterStyleAt(1), "");
    control->Undo();
    EXPECT_EQ(Paragraph(3)->GetAttributes().GetParagraphStyleName(), "");
    EXPECT_EQ(control->GetValue(), text);

    // Redo must bring back the same generated names as before, not new ones, so the names saved
    // above are compared.
    for (int i = 0; i < 4; ++i)
        control->Redo();
    EXPECT_EQ(Paragraph(3)->GetAttributes().GetParagraphStyleName(), centredName);
    EXPECT_EQ(CharacterStyleAt(1), boldName);
    EXPECT_EQ(CharacterStyleAt(7), "");
    EXPECT_EQ(Paragraph(15)->GetAttributes().GetListStyleName(), "Bullets");
    EXPECT_EQ(control->GetValue(), text);
}

TEST_F(RichTextCtrlExTest, StyleDefinitionsWithoutSelectionChangeTheTypingStyle)
{
    // "plain" fills positions 0 to 4, so the text typed after the style change starts at 5:
    // position 2 tests the old text and position 6 the new.
    Type("plain");
    control->GetCommandProcessor()->ClearCommands();

    // A character style changes only what is typed next.
    ASSERT_TRUE(control->ApplyStyle(sheet->FindCharacterStyle("Emphasis")));
    // Only the typing style changed and no text was touched, so there is nothing to undo.
    EXPECT_EQ(CommandCount(), 0u);
    EXPECT_EQ(control->GetDefaultStyleEx().GetCharacterStyleName(), "Emphasis");
    Type("ital");
    EXPECT_EQ(CharacterStyleAt(2), "");
    EXPECT_EQ(CharacterStyleAt(6), "Emphasis");

    // A paragraph style changes the typing style and the caret's paragraph, as one step.
    control->GetCommandProcessor()->ClearCommands();
    ASSERT_TRUE(control->ApplyStyle(sheet->FindParagraphStyle("Heading")));
    EXPECT_EQ(CommandCount(), 1u);
    EXPECT_EQ(Paragraph(2)->GetAttributes().GetParagraphStyleName(), "Heading");
    EXPECT_EQ(control->GetDefaultStyleEx().GetParagraphStyleName(), "Heading");
    // Only its paragraph part reaches the typing style: the character style stays.
    EXPECT_EQ(control->GetDefaultStyleEx().GetCharacterStyleName(), "Emphasis");
    // Undo is checked on the paragraph only, because the typing style is not part of the buffer's
    // content.
    control->Undo();
    EXPECT_EQ(Paragraph(2)->GetAttributes().GetParagraphStyleName(), "");
}

// With no selection, clearing reaches the whole run of equal formatting around the caret. Here
// "two" is at 4 to 6 and the caret at 5, so both ends of the word have to lose their style, in a
// single undoable step.
TEST_F(RichTextCtrlExTest, ClearingFormattingAtTheCaretRemovesTheRunsStyle)
{
    control->WriteText("one two three");
    control->SetSelection(4, 7);
    control->SetStyleEx(control->GetSelectionRange(), Bold(),
                        wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    ASSERT_NE(CharacterStyleAt(5), "");
    control->SelectNone();
    control->SetCaretPosition(5);
    control->GetCommandProcessor()->ClearCommands();

    control->ClearFormatting(true, false);
    EXPECT_EQ(CommandCount(), 1u);
    EXPECT_EQ(CharacterStyleAt(4), "");
    EXPECT_EQ(CharacterStyleAt(6), "");
    control->Undo();
    EXPECT_NE(CharacterStyleAt(5), "");
    // Position 1 is in "one", which was never bold: undo must restore the run's style without
    // spreading it.
    EXPECT_EQ(CharacterStyleAt(1), "");
}

TEST_F(RichTextCtrlExTest, ContextMenuListsSortedStylesAndOnlyOneMenuLives)
{
    // The first pointer is kept only to show that a second build took place; it is never
    // dereferenced, as the control now holds the second menu.
    wxMenu* first = BuildMenu();
    wxMenu* second = BuildMenu();
    ASSERT_TRUE(second);
    EXPECT_EQ(control->GetContextMenu(), second);
    (void)first;

    // The order of the items is part of what is checked, separators included. The list has 18
    // entries and the menu must have 19, so one more item follows the last separator; the loop
    // stops before it.
    const std::vector<int> expectedIds = {
        wxID_UNDO,  wxID_REDO,      wxID_SEPARATOR, wxID_CUT,       wxID_COPY, wxID_PASTE,
        wxID_CLEAR, wxID_SEPARATOR, wxID_SELECTALL, wxID_SEPARATOR, 7008,      7010,
        7036,       wxID_SEPARATOR, 7020,           7018,           7021,      wxID_SEPARATOR};
    const wxMenuItemList& items = second->GetMenuItems();
    ASSERT_EQ(items.GetCount(), expectedIds.size() + 1);
    size_t i = 0;
    for (auto node = items.GetFirst(); i < expectedIds.size(); node = node->GetNext(), ++i)
        EXPECT_EQ(node->GetData()->GetId(), expectedIds[i]) << "item " << i;
    EXPECT_EQ(second->FindItem(wxID_CLEAR)->GetItemLabel(), wxGetTranslation("&Delete"));
    EXPECT_EQ(second->FindItem(7020)->GetHelp(), wxGetTranslation("Inserts a picture"));

    // Sorted names, numbered from the start of each range; box styles only inside a box.
    wxArrayString sorted;
    for (const char* name : {"Aside", "Body", "Heading"})
        sorted.Add(name);
    EXPECT_EQ(control->GetParagraphStyleNames(), sorted);
    // Ids count up in sorted order from the start of each range: "Aside" is 30000, "Body" 30001
    // and "Heading" 30002. Character styles start at 30100, so 30101 is the second of them.
    EXPECT_EQ(StyleItemId(wxGetTranslation("&Paragraph Styles"), "Aside"), 30000);
    EXPECT_EQ(StyleItemId(wxGetTranslation("&Paragraph Styles"), "Heading"), 30002);
    EXPECT_EQ(StyleItemId(wxGetTranslation("&Character Styles"), "Emphasis"), 30101);
    EXPECT_EQ(StyleItemId(wxGetTranslation("&Box Styles"), "Framed"), -1);
    EXPECT_TRUE(control->GetBoxStyleNames().empty());
}

// The menu offers box styles only for the object that has the focus, so the box must be focused
// before the menu is built. "Framed" then gets 30201, the second id of the range from 30200.
TEST_F(RichTextCtrlExTest, BoxStylesAppearAndApplyInsideABox)
{
    control->WriteText("before");
    wxRichTextBox* box = control->WriteTextBox(wxRichTextAttr());
    ASSERT_TRUE(box);
    control->SetFocusObject(box);
    BuildMenu();
    const int framedId = StyleItemId(wxGetTranslation("&Box Styles"), "Framed");
    ASSERT_EQ(framedId, 30201);
    control->GetCommandProcessor()->ClearCommands();
    Command(framedId);
    EXPECT_EQ(CommandCount(), 1u);
    EXPECT_EQ(box->GetAttributes().GetTextBoxAttr().GetBoxStyleName(), "Framed");

    // In the main text a box definition applies nowhere.
    control->SetFocusObject(&control->GetBuffer());
    // With the buffer itself focused there is no box to apply the definition to, and ApplyStyle
    // reports that by returning false.
    EXPECT_FALSE(control->ApplyStyle(sheet->FindBoxStyle("Framed")));
}

// Checks two separate barriers: the menu items are disabled, and the commands do nothing even when
// they are sent directly, past the disabled items.
TEST_F(RichTextCtrlExTest, ReadOnlyControlDisablesAndIgnoresStyleCommands)
{
    control->WriteText("fixed");
    control->SetEditable(false);
    BuildMenu();
    const int bodyId = StyleItemId(wxGetTranslation("&Paragraph Styles"), "Body");
    ASSERT_EQ(bodyId, 30001);
    EXPECT_FALSE(control->GetContextMenu()->IsEnabled(bodyId));
    EXPECT_FALSE(control->GetContextMenu()->IsEnabled(30101));
    control->GetCommandProcessor()->ClearCommands();
    Command(bodyId);
    Command(30101);
    EXPECT_EQ(CommandCount(), 0u);
    EXPECT_EQ(Paragraph(1)->GetAttributes().GetParagraphStyleName(), "");
}

// A command id is only an index into the sorted names, so it can outlive the sheet it was made
// for. The new sheet has one paragraph style and no character style, which leaves 30001 and 30101
// past the end of their lists.
TEST_F(RichTextCtrlExTest, StaleStyleIdsDoNothing)
{
    control->WriteText("text");
    wxRichTextStyleSheet onlyParagraphs;
    // The sheet takes ownership of the definition and deletes it with itself.
    onlyParagraphs.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Only"));
    control->SetStyleSheet(&onlyParagraphs);
    BuildMenu();
    EXPECT_NE(StyleItemId(wxGetTranslation("&Paragraph Styles"), "Only"), -1);
    EXPECT_EQ(StyleItemId(wxGetTranslation("&Character Styles"), "Emphasis"), -1);
    control->GetCommandProcessor()->ClearCommands();
    Command(30001);
    Command(30101);
    EXPECT_EQ(CommandCount(), 0u);
    // The control keeps a plain pointer to its sheet, and onlyParagraphs ends with this function,
    // so the fixture's sheet is put back first.
    control->SetStyleSheet(sheet);
}

// Accelerators come from the user's shortcuts where there are any; Ctrl+Insert and Shift+Insert stay.
wxString UndoShortcutText(int id)
{
    // An empty text stands for a command without a user shortcut.
    return id == wxID_UNDO ? wxString("Ctrl+U") : wxString();
}
// Fills the entry only for undo. For other ids it returns false and leaves the entry untouched,
// which tells the caller that there is no user shortcut.
bool UndoOnCtrlU(int id, wxAcceleratorEntry& entry)
{
    if (id != wxID_UNDO)
        return false;
    entry.Set(wxACCEL_CTRL, 'U', id);
    return true;
}
bool HasShortcuts()
{
    return true;
}

// The fixture's control was built without these services, so it is torn down and a new one made
// after they are set.
TEST_F(RichTextCtrlExTest, UserShortcutReplacesUndoKeyAndInsertKeysStay)
{
    frame->Destroy();
    // A top-level window is not deleted inside Destroy but later from the event loop, so the test
    // waits until none is left before making the next one.
    WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    wxRichTextCtrlExServices services;
    services.hasShortcutTable = HasShortcuts;
    services.shortcutToAccelerator = UndoOnCtrlU;
    services.shortcutText = UndoShortcutText;
    wxRichTextCtrlEx::SetServices(services);
    MakeControl();
    // The tab in front separates an accelerator from the label in wxWidgets menu texts.
    EXPECT_EQ(control->GetCommandProcessor()->GetUndoAccelerator(), "\tCtrl+U");

    Type("abc");
    PressKey('U', wxMOD_CONTROL);
    // The whole run of typing is one step.
    EXPECT_TRUE(WaitFor([&] { return control->GetValue().empty(); })) << control->GetValue();

    control->Clear();
    Type("copy");
    control->SetSelection(0, 4);
    PressKey(WXK_INSERT, wxMOD_CONTROL);
    // The selection is dropped and the caret moved to the end so that the paste adds to the text.
    // Pasting over the selected "copy" would leave "copy" and prove nothing.
    control->SelectNone();
    control->MoveEnd();
    PressKey(WXK_INSERT, wxMOD_SHIFT);
    EXPECT_TRUE(WaitFor([&] { return control->GetValue() == "copycopy"; })) << control->GetValue();
}

// The typing style has a link but no text was typed with it. Return must then drop the link, or
// the next paragraph would begin inside it.
TEST_F(RichTextCtrlExTest, ReturnAfterAnEmptyLinkDropsTheLink)
{
    Type("see");
    wxRichTextAttr link;
    link.SetURL("https://example.org/");
    control->SetDefaultStyle(link);
    PressKey(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return control->GetValue() == "see\n"; }));
    EXPECT_FALSE(control->GetDefaultStyleEx().HasURL());
    Type("after");
    wxRichTextAttr attr;
    // "see" and its paragraph end take positions 0 to 3, so "after" starts at 4 and position 6 is
    // inside it.
    control->GetStyle(6, attr);
    EXPECT_FALSE(attr.HasURL());
}

// Only the URL is dropped when it starts with "object:"; the bold weight set with it still becomes
// the typing style. An ordinary web URL is kept.
TEST_F(RichTextCtrlExTest, ObjectReferencesNeverBecomeTheTypingStyle)
{
    wxRichTextAttr reference;
    reference.SetURL("object:footnote");
    reference.SetFontWeight(wxFONTWEIGHT_BOLD);
    control->SetDefaultStyle(reference);
    EXPECT_FALSE(control->GetDefaultStyleEx().HasURL());
    EXPECT_EQ(control->GetDefaultStyleEx().GetFontWeight(), wxFONTWEIGHT_BOLD);

    wxRichTextAttr web;
    web.SetURL("https://example.org/");
    control->SetDefaultStyle(web);
    EXPECT_EQ(control->GetDefaultStyleEx().GetURL(), "https://example.org/");
}

TEST_F(RichTextCtrlExTest, DeleteRemovesTheClickedImageWithoutSelection)
{
    control->WriteText("a");
    const wxRichTextImageBlock block = PictureBlock(8, 8);
    ASSERT_TRUE(block.IsOk());
    wxRichTextImage* inserted = control->WriteImageBlock(block);
    ASSERT_TRUE(inserted);
    control->WriteText("b");
    // "a" is at 0, the picture takes the single position 1, "b" is at 2 and the paragraph end at
    // 3. The same number after the undo shows that the picture is back.
    ASSERT_EQ(control->GetLastPosition(), 3);
    control->SelectNone();
    control->GetCommandProcessor()->ClearCommands();

    EXPECT_FALSE(control->CanDeleteSelectionOrObject());
    EXPECT_FALSE(control->CanCopy());
    // The context object is what a right click would have set. It alone turns deleting, copying
    // and cutting on, although nothing is selected.
    control->SetContextObject(inserted);
    EXPECT_TRUE(control->CanDeleteSelectionOrObject());
    EXPECT_TRUE(control->CanCopy());
    EXPECT_TRUE(control->CanCut());
    Command(wxID_CLEAR);
    // The picture has left the buffer, so the control must not go on treating it as the object
    // under the mouse.
    control->SetContextObject(nullptr);
    EXPECT_EQ(control->GetValue(), "ab");
    EXPECT_EQ(CommandCount(), 1u);
    control->Undo();
    EXPECT_EQ(control->GetLastPosition(), 3);
}

// A null option means that the system option is not set at all.
struct CaretCase
{
    const char* option;
    int expectedWidth;
};

TEST_F(RichTextCtrlExTest, CaretWidthComesFromTheSystemOption)
{
    // The normal width is measured on the fixture's control instead of being written down, because
    // it depends on the platform.
    const int standard = control->GetCaret()->GetSize().x;
    // The case without the option has to come first, as the loop never unsets it again. "0" and
    // "1" both give the normal width; only the larger value changes the caret.
    const CaretCase cases[] = {{nullptr, standard}, {"1", standard}, {"0", standard}, {"4", 4}};
    for (const CaretCase& c : cases) {
        if (c.option)
            wxSystemOptions::SetOption("rtc.caret.width", c.option);
        // The option is tested on a new control each time, since the caret is checked right after
        // construction.
        auto* other = new wxRichTextCtrlEx(frame, wxID_ANY);
        ASSERT_TRUE(other->GetCaret());
        EXPECT_EQ(other->GetCaret()->GetSize().x, c.expectedWidth) << (c.option ? c.option : "absent");
        // The toolkit control paints through a caret class of its own; a plain caret in its place
        // is written beyond its end.
        EXPECT_NE(typeid(*other->GetCaret()), typeid(wxCaret)) << (c.option ? c.option : "absent");
        other->Destroy();
    }
    // System options last for the whole process, so controls made by later tests would otherwise
    // still see the 4.
    wxSystemOptions::SetOption("rtc.caret.width", "");
}

// The name has to survive Clear, which empties the buffer: afterwards the buffer's own default
// style must carry it again.
TEST_F(RichTextCtrlExTest, DefaultParagraphStyleNameStylesNewText)
{
    control->SetDefaultParagraphStyleName("Body");
    EXPECT_EQ(control->GetDefaultStyleEx().GetParagraphStyleName(), "Body");
    control->Clear();
    EXPECT_EQ(control->GetBuffer().GetDefaultStyle().GetParagraphStyleName(), "Body");
}

TEST_F(RichTextCtrlExTest, TextEffectQueries)
{
    control->WriteText("abcd");
    wxRichTextAttr effects;
    // The flags say which effects the attributes speak about and the effects give their values.
    // Both are needed, since an effect without its flag counts as not specified.
    effects.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SUPERSCRIPT | wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
    effects.SetTextEffects(wxTEXT_ATTR_EFFECT_SUPERSCRIPT | wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
    control->SetStyleEx(wxRichTextRange(0, 3), effects,
                        wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    control->SetSelection(0, 3);
    EXPECT_TRUE(control->IsSelectionSuperscript());
    EXPECT_TRUE(control->IsSelectionStrikethrough());
    EXPECT_FALSE(control->IsSelectionSubscript());
    EXPECT_FALSE(control->IsSelectionCapitals());
    EXPECT_FALSE(control->IsSelectionSmallCapitals());

    // Partly superscript is not superscript.
    control->SetSelection(2, 4);
    EXPECT_FALSE(control->IsSelectionSuperscript());
    control->SelectNone();
    // Without a selection the query looks at the text around the caret, here between two
    // superscript characters.
    control->SetCaretPosition(1);
    EXPECT_TRUE(control->IsSelectionSuperscript());
}

} // namespace

namespace {

// Tab from the last cell of a row goes to the first cell of the next. From the last cell of the
// table it adds a row first, which makes one undoable "Add Rows" step. The cell texts show that no
// tab character was typed.
TEST_F(TableEditingTest, TabWalksTheCellsAndAppendsARowAfterTheLast)
{
    FocusCell(0, 2);
    PressKey(WXK_TAB);
    ASSERT_TRUE(WaitFor([&] { return control->GetFocusObject() == Table()->GetCell(1, 0); }));
    EXPECT_EQ(CellText(1, 0), "r1c0");

    FocusCell(2, 2);
    PressKey(WXK_TAB);
    ASSERT_TRUE(WaitFor([&] { return Table()->GetRowCount() == 4; }));
    EXPECT_EQ(control->GetFocusObject(), Table()->GetCell(3, 0));
    EXPECT_EQ(CellText(2, 2), "r2c2");
    EXPECT_EQ(CommandCount(), 1u);
    // The undo label ends with a tab and the accelerator, which may vary, so only the part before
    // the tab is compared.
    EXPECT_EQ(control->GetCommandProcessor()->GetUndoMenuLabel().BeforeFirst('\t'),
              wxString(_("&Undo ")) + _("Add Rows"));
    // The caret is in the row that the undo takes away, so the focus goes back to the buffer
    // before that cell disappears.
    control->SetFocusObject(&control->GetBuffer());
    control->Undo();
    EXPECT_EQ(Table()->GetRowCount(), 3);
    EXPECT_EQ(CellText(2, 2), "r2c2");
}

// There is no cell before the first one, so the key is used up without moving or typing. From the
// start of the second row it goes back to the end of the first, cell (0, 2).
TEST_F(TableEditingTest, ShiftTabInTheFirstCellStaysAndTypesNothing)
{
    FocusCell(0, 0);
    PressKey(WXK_TAB, wxMOD_SHIFT);
    EXPECT_EQ(control->GetFocusObject(), Table()->GetCell(0, 0));
    EXPECT_EQ(CellText(0, 0), "r0c0");
    FocusCell(1, 0);
    PressKey(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(WaitFor([&] { return control->GetFocusObject() == Table()->GetCell(0, 2); }));
    EXPECT_EQ(CellText(1, 0), "r1c0");
}

TEST_F(TableEditingTest, TabSkipsCellsHiddenByMerging)
{
    // Merging is imitated by hand: the cell spans two columns and the one it covers is hidden but
    // still in the table. Moving from column 0 must therefore land on column 2, and back again on
    // 0.
    Table()->GetCell(1, 0)->GetProperties().SetProperty(wxT("colspan"), 2L);
    Table()->GetCell(1, 1)->Show(false);
    // The argument is false for moving forward and true for moving back. With the focus outside
    // the table the call returns false and changes nothing.
    EXPECT_TRUE(control->NavigateTableCells(false) == false); // not in a cell
    control->SetFocusObject(Table()->GetCell(1, 0));
    EXPECT_TRUE(control->NavigateTableCells(false));
    EXPECT_EQ(control->GetFocusObject(), Table()->GetCell(1, 2));
    EXPECT_TRUE(control->NavigateTableCells(true));
    EXPECT_EQ(control->GetFocusObject(), Table()->GetCell(1, 0));
}

// The first and last rows and columns are both inclusive. undoName is the untranslated text and is
// translated where it is compared.
struct DeletionCase
{
    const char* what;
    int firstRow, lastRow, firstColumn, lastColumn;
    int rowsAfter, columnsAfter;
    const char* undoName;
};

// The shape decides what is deleted. Row 1 with columns 0 to 2 spans the full width, so the row
// goes and 2 by 3 cells remain; column 1 over rows 0 to 2 leaves 3 by 2. A 2 by 2 block spans
// neither direction, so only the texts go and the table stays 3 by 3.
TEST_F(TableEditingTest, DeletingACellSelectionByItsShape)
{
    const DeletionCase cases[] = {
        {"a whole row", 1, 1, 0, 2, 2, 3, "Delete Rows"},
        {"a whole column", 0, 2, 1, 1, 3, 2, "Delete Columns"},
        {"a block inside", 0, 1, 0, 1, 3, 3, "Delete Text"},
    };
    for (const DeletionCase& c : cases) {
        SCOPED_TRACE(c.what);
        SelectCells(c.firstRow, c.lastRow, c.firstColumn, c.lastColumn);
        ASSERT_TRUE(control->DeleteSelectedContent());
        // The table is looked up again after each change instead of being held in a variable,
        // because a deletion or an undo may put another object in its place.
        ASSERT_TRUE(Table());
        EXPECT_EQ(Table()->GetRowCount(), c.rowsAfter);
        EXPECT_EQ(Table()->GetColumnCount(), c.columnsAfter);
        EXPECT_EQ(CommandCount(), 1u);
        EXPECT_EQ(control->GetCommandProcessor()->GetUndoMenuLabel().BeforeFirst('\t'),
                  wxString(_("&Undo ")) + wxGetTranslation(c.undoName));
        control->Undo();
        EXPECT_EQ(Table()->GetRowCount(), 3);
        EXPECT_EQ(Table()->GetColumnCount(), 3);
        EXPECT_EQ(CellText(1, 1), "r1c1");
        // Each case starts with an empty history; otherwise the count of 1 would fail from the
        // second case on.
        control->GetCommandProcessor()->ClearCommands();
    }
}

TEST_F(TableEditingTest, EmptiedCellsKeepTheirParagraphFormatting)
{
    wxRichTextCell* cell = Table()->GetCell(0, 0);
    wxRichTextAttr centred;
    centred.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    // This replaces all attributes of the cell's paragraph. No style name is set here, so the
    // "Normal" found at the end was given to it when the cell was emptied.
    static_cast<wxRichTextParagraph*>(cell->GetChildren().GetFirst()->GetData())->SetAttributes(centred);
    SelectCells(0, 0, 0, 1);
    ASSERT_TRUE(control->DeleteSelectedContent());
    EXPECT_EQ(CellText(0, 0), "");
    EXPECT_EQ(CellText(0, 1), "");
    EXPECT_EQ(CellText(0, 2), "r0c2");
    const wxRichTextAttr& kept = Table()->GetCell(0, 0)->GetChildren().GetFirst()->GetData()->GetAttributes();
    EXPECT_EQ(kept.GetAlignment(), wxTEXT_ALIGNMENT_CENTRE);
    EXPECT_EQ(kept.GetParagraphStyleName(), "Normal");
}

// Selecting all nine cells means the table itself, so Backspace removes it instead of emptying the
// cells. The focused cell goes with it, and the focus has to return to the buffer.
TEST_F(TableEditingTest, BackspaceOverTheWholeTableRemovesIt)
{
    FocusCell(0, 0);
    SelectCells(0, 2, 0, 2);
    PressKey(WXK_BACK);
    EXPECT_TRUE(WaitFor([&] { return Table() == nullptr; }));
    EXPECT_EQ(control->GetFocusObject(), &control->GetBuffer());
    control->Undo();
    ASSERT_TRUE(Table());
    EXPECT_EQ(CellText(2, 2), "r2c2");
}

// The caret's cell (2, 1) disappears with its row. The focus moves to the same column of the row
// that is now last, (1, 1), so the control never keeps a deleted cell as its focus object.
TEST_F(TableEditingTest, DeletingTheRowOfTheCaretMovesItToTheNewLastRow)
{
    control->SetFocusObject(Table()->GetCell(2, 1));
    SelectCells(2, 2, 0, 2);
    // -5 is no possible position, so the final comparison fails if the call does not fill in
    // newPos.
    long newPos = -5;
    int adjust = 0;
    ASSERT_TRUE(control->DeleteSelectedTableContent(&newPos, adjust));
    EXPECT_EQ(adjust, 2);
    EXPECT_EQ(control->GetFocusObject(), Table()->GetCell(1, 1));
    // newPos is a character position, hence one more than the caret position.
    EXPECT_EQ(newPos, control->GetCaretPosition() + 1);
}

// Only one object is highlighted at a time: moving on to the second must take the colour off the
// first. An unknown name returns false but is still remembered as the highlighted name.
TEST_F(RichTextCtrlExTest, HighlightingObjectsByName)
{
    control->WriteText("one ");
    // The change to bold splits the paragraph into two text objects, which gives two things to
    // name.
    control->BeginBold();
    control->WriteText("two");
    control->EndBold();
    auto* paragraph =
        static_cast<wxRichTextParagraph*>(control->GetBuffer().GetChildren().GetFirst()->GetData());
    ASSERT_EQ(paragraph->GetChildren().GetCount(), 2u);
    wxRichTextObject* first = paragraph->GetChildren().GetFirst()->GetData();
    wxRichTextObject* second = paragraph->GetChildren().GetLast()->GetData();
    first->SetName("w1");
    second->SetName("w2");
    wxRichTextAttr highlight;
    highlight.SetBackgroundColour(*wxYELLOW);
    control->SetHighlightAttributes(highlight);

    EXPECT_TRUE(control->HighlightObjectByName("w1"));
    EXPECT_EQ(first->GetAttributes().GetBackgroundColour(), *wxYELLOW);
    EXPECT_TRUE(control->HighlightObjectByName("w2"));
    EXPECT_FALSE(first->GetAttributes().HasBackgroundColour());
    EXPECT_EQ(second->GetAttributes().GetBackgroundColour(), *wxYELLOW);
    EXPECT_FALSE(control->HighlightObjectByName("absent"));
    EXPECT_EQ(control->GetHighlightedObjectName(), "absent");
}

} // namespace

namespace {

// The callback has no argument for user data, so its record lives outside the test and is cleared
// at the start of the test that uses it.
std::vector<std::pair<long, wxChar>> g_replaced;

void RecordReplacement(wxRichTextCtrl*, long position, wxChar character)
{
    g_replaced.emplace_back(position, character);
}

// Counts the calls in three stages. Replacement sees a, b and the new line, 3 in all, then c and
// another new line, 5 in all; spelling sees only the last two, as it is off at first. While typing
// is suppressed neither count grows.
TEST_F(RichTextCtrlExTest, TypedCharactersAndNewLinesReachAutoReplaceAndSpelling)
{
    g_replaced.clear();
    RecordingSpellCheck checker;
    wxRichTextCtrlExServices services;
    services.autoReplace = RecordReplacement;
    wxRichTextCtrlEx::SetServices(services);

    Type("ab");
    PressKey(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return control->GetValue() == "ab\n"; }));
    ASSERT_EQ(g_replaced.size(), 3u);
    EXPECT_EQ(g_replaced[0].second, 'a');
    EXPECT_EQ(g_replaced[1].second, 'b');
    EXPECT_EQ(g_replaced[2].second, '\n');
    // Spelling follows only where the owner switched it on.
    EXPECT_TRUE(checker.typed.empty());

    control->SetSpellingActive(true);
    Type("c");
    PressKey(WXK_RETURN);
    // The new line is reported to spelling as character 10.
    EXPECT_EQ(checker.typed, (std::vector<int>{'c', 10}));

    // Programmatic changes bracketed by the owner are left alone.
    control->SuppressTypingProcessing(true);
    Type("d");
    PressKey(WXK_RETURN);
    // Each call with true is matched by one with false, or later typing would stay unprocessed.
    control->SuppressTypingProcessing(false);
    EXPECT_EQ(g_replaced.size(), 5u);
    EXPECT_EQ(checker.typed.size(), 2u);
}

} // namespace

#include "SpecialObjectFixtures.h"

#include <memory>

namespace {

TEST_F(RichTextCtrlExTest, SpecialObjectsAreEditedByTheirTemplate)
{
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    std::unique_ptr<wxRichTextSpecialObjectTemplates> own;
    if (!registry) {
        own = std::make_unique<wxRichTextSpecialObjectTemplates>();
        wxRichTextSpecialObjectTemplates::SetCurrent(own.get());
        registry = own.get();
    }
    auto* kind = new quobe::test::TestObjectTemplate("control-test-kind");
    registry->Add(kind);
    // The index is built after the template has been added, so that a lookup by name can find it.
    registry->BuildIndex();

    const wxRichTextImageBlock block = PictureBlock(8, 8);
    ASSERT_TRUE(block.IsOk());
    control->WriteText("text ");
    wxRichTextImage* marked = control->WriteImageBlock(block);
    ASSERT_TRUE(marked);
    // This property alone makes the picture a special object: it names the template in charge. The
    // second picture has no such property and keeps its own menu label.
    marked->GetProperties().SetProperty("object-name", wxString("control-test-kind"));
    wxRichTextImage* picture = control->WriteImageBlock(block);
    ASSERT_TRUE(picture);

    EXPECT_EQ(control->GetPropertiesMenuLabel(marked), "&Test");
    EXPECT_EQ(control->GetPropertiesMenuLabel(picture), picture->GetPropertiesMenuLabel());
    EXPECT_TRUE(control->EditProperties(marked, control));
    EXPECT_EQ(kind->m_editCount, 1);
    EXPECT_EQ(kind->m_editedObject, marked);
    // The template gets the object together with its range in the text, so it knows where to make
    // its change.
    EXPECT_EQ(kind->m_editedRange, marked->GetRange());

    // Pictures go to the picture template, which is not registered here.
    EXPECT_FALSE(control->EditImageProperties(picture, control));
    EXPECT_EQ(kind->m_editCount, 1);
}

} // namespace

namespace {

// Follows clicks itself while `handles` is set, as derived editors do for cross-references.
class ClickHandlingControl : public wxRichTextCtrlEx
{
public:
    using wxRichTextCtrlEx::wxRichTextCtrlEx;
    // Returning true means that the click has been dealt with, and the control then does not open
    // the properties.
    bool HandleObjectClick(wxRichTextObject* object, wxRichTextEvent&) override
    {
        clicked = object;
        return handles;
    }
    // Only records the object, so the test runs without a dialog waiting for input.
    bool EditProperties(wxRichTextObject* object, wxWindow*) override
    {
        edited = object;
        return true;
    }
    wxRichTextObject* clicked = nullptr;
    wxRichTextObject* edited = nullptr;
    bool handles = true;
};

TEST_F(RichTextCtrlExTest, AClickOnAPictureOpensItsPropertiesUnlessTheControlHandlesIt)
{
    auto* clicking =
        new ClickHandlingControl(frame, wxID_ANY, wxEmptyString, wxPoint(0, 0), wxSize(480, 280));
    // The fixture's control shares the frame and could lie over the new one and receive the click.
    control->Hide();
    clicking->WriteText("x");
    const wxRichTextImageBlock block = PictureBlock(40, 40);
    ASSERT_TRUE(block.IsOk());
    wxRichTextImage* picture = clicking->WriteImageBlock(block);
    ASSERT_TRUE(picture);
    // The picture's position and cached size are used below to aim the mouse, and they are only
    // valid after layout.
    clicking->LayoutContent();
    clicking->Refresh();
    // The condition is never true, so this simply lets the full time pass for the window to be
    // drawn.
    WaitFor([] { return false; }, 200);

    auto clickPicture = [&] {
        // The picture's position is relative to the whole text. It is converted first to the
        // window, which takes scrolling into account, and then to the screen, which is what the
        // simulator expects.
        const wxRect rect(clicking->GetPhysicalPoint(picture->GetPosition()), picture->GetCachedSize());
        wxUIActionSimulator sim;
        const wxPoint at =
            clicking->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
        sim.MouseMove(at);
        // The pointer may arrive late, and a click before that would hit something else.
        WaitFor([&] { return wxGetMousePosition() == at; });
        sim.MouseClick();
    };
    clickPicture();
    ASSERT_TRUE(WaitFor([&] { return clicking->clicked == picture; }));
    // The handler returned true, so the properties were not opened.
    EXPECT_EQ(clicking->edited, nullptr);

    // Cleared so that the second click has to be reported anew. This time the handler is still
    // asked first, but returns false and the properties follow.
    clicking->clicked = nullptr;
    clicking->handles = false;
    // Far enough apart not to make a double click.
    WaitFor([] { return false; }, 800);
    clickPicture();
    EXPECT_TRUE(WaitFor([&] { return clicking->edited == picture; }));
    EXPECT_EQ(clicking->clicked, picture);
}

} // namespace

#include "richtextutils/wxRichTextSymbolHighlightManager.h"

namespace {

// enabled has no effect when hasDefinition is false; hidden is the expected result.
struct GuidelineCase
{
    const char* what;
    bool hasDefinition;
    bool enabled;
    bool show;
    bool hidden;
};

// The guidelines show only if they are asked for and no definition forbids it. A missing
// definition counts as permission, a disabled one hides them even when shown is requested.
TEST_F(RichTextCtrlExTest, GuidelinesFollowTheHighlightDefinition)
{
    const GuidelineCase cases[] = {
        {"no definition, shown", false, false, true, false},
        {"enabled definition, shown", true, true, true, false},
        {"disabled definition, shown", true, false, true, true},
        {"enabled definition, hidden", true, true, false, true},
    };
    wxRichTextSymbolHighlightManager* previous = wxRichTextSymbolHighlightManager::GetCurrent();
    for (const GuidelineCase& c : cases) {
        SCOPED_TRACE(c.what);
        wxRichTextSymbolHighlightManager manager;
        if (c.hasDefinition) {
            wxRichTextSymbolHighlightDefinition guidelines("Guidelines", "guidelines", wxRichTextAttr());
            guidelines.SetEnabled(c.enabled);
            manager.AddDefinition(guidelines);
        }
        // The manager must be the current one before the next call, which works out the result.
        manager.SetAsCurrent();
        control->SetShowGuidelines(c.show);
        // The style bit has the opposite sense: when it is set, the guidelines are hidden.
        EXPECT_EQ((control->GetExtraStyle() & wxRICHTEXT_EX_NO_GUIDELINES) != 0, c.hidden);
        if (previous)
            previous->SetAsCurrent();
    }
}

// A box keeps its style name only while its attributes equal those of the definition. Once they
// differ the name is dropped, so a box never claims a style it no longer looks like.
TEST_F(RichTextCtrlExTest, EditedBoxAttributesKeepTheStyleNameOnlyWhileTheyMatchIt)
{
    control->WriteText("before");
    wxRichTextBox* box = control->WriteTextBox(wxRichTextAttr());
    ASSERT_TRUE(box);
    // Merging with the base gives the complete set of attributes, so the comparison with the
    // definition finds no difference. The name is set separately to tie them to it.
    wxRichTextAttr framed = sheet->FindBoxStyle("Framed")->GetStyleMergedWithBase(sheet);
    framed.GetTextBoxAttr().SetBoxStyleName("Framed");
    control->ApplyBoxAttributes(box, framed);
    ASSERT_EQ(box->GetAttributes().GetTextBoxAttr().GetBoxStyleName(), "Framed");

    // The same attributes again keep the name; a changed border loses it.
    control->ApplyBoxAttributes(box, framed);
    EXPECT_EQ(box->GetAttributes().GetTextBoxAttr().GetBoxStyleName(), "Framed");
    wxRichTextAttr wider = framed;
    // Only the border width changes, while the attributes still carry the name "Framed"; the
    // control itself has to notice the mismatch.
    wider.GetTextBoxAttr().GetBorder().SetWidth(5, wxTEXT_ATTR_UNITS_PIXELS);
    control->GetCommandProcessor()->ClearCommands();
    control->ApplyBoxAttributes(box, wider);
    EXPECT_EQ(box->GetAttributes().GetTextBoxAttr().GetBoxStyleName(), "");
    EXPECT_EQ(box->GetAttributes().GetTextBoxAttr().GetBorder().GetLeft().GetWidth().GetValue(), 5);
    EXPECT_EQ(CommandCount(), 1u);
    // The name and the border were changed in one command, so a single undo brings the name back.
    control->Undo();
    EXPECT_EQ(box->GetAttributes().GetTextBoxAttr().GetBoxStyleName(), "Framed");
}

} // namespace
