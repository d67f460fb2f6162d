/*
 * Runs a rich-text control in a real frame and drives it with simulated mouse and key input, menu
 * events and direct calls. The base fixture builds a style sheet, attaches it to the control and
 * waits until the window is on the screen; the derived one adds a filled table and helpers for its
 * cells. The fixture owns the sheet and lends it to the control, which therefore has to be gone
 * before the sheet is deleted. Input is handled by the event loop, so helpers that simulate it
 * wait for a visible result or for a fixed time.
 */
#pragma once

#include "AutomaticStylesFixtures.h"
#include "support/GuiTestSupport.h"

#include "richtextutils/wxRichTextCtrlEx.h"

#include <gtest/gtest.h>
#include <wx/cmdproc.h>
#include <wx/frame.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/uiaction.h>

namespace quobe::test {

inline wxRichTextImageBlock PictureBlock(int width, int height)
{
    wxRichTextImageBlock block;
    // The blank image is encoded through wxImage, so the PNG handler must be registered before
    // this is called.
    block.MakeImageBlockDefaultQuality(wxImage(width, height), wxBITMAP_TYPE_PNG);
    return block;
}

class RichTextCtrlExTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The services are shared by all controls of the class. They are reset here and again in
        // TearDown(), so that nothing set by one test reaches the next.
        wxRichTextCtrlEx::SetServices(wxRichTextCtrlExServices());
        sheet = new wxRichTextStyleSheet;
        auto* body = new wxRichTextParagraphStyleDefinition("Body");
        body->GetStyle().SetFontPointSize(12);
        sheet->AddParagraphStyle(body);
        auto* heading = new wxRichTextParagraphStyleDefinition("Heading");
        heading->SetBaseStyle("Body");
        // Heading overrides the 12 points of Body, while Aside sets nothing and takes everything
        // from it.
        heading->GetStyle().SetFontPointSize(20);
        sheet->AddParagraphStyle(heading);
        auto* aside = new wxRichTextParagraphStyleDefinition("Aside");
        aside->SetBaseStyle("Body");
        sheet->AddParagraphStyle(aside);
        auto* emphasis = new wxRichTextCharacterStyleDefinition("Emphasis");
        emphasis->GetStyle().SetFontStyle(wxFONTSTYLE_ITALIC);
        sheet->AddCharacterStyle(emphasis);
        auto* bullets = new wxRichTextListStyleDefinition("Bullets");
        // A wxWidgets list style has ten levels. The left indent grows by 60 tenths of a
        // millimetre with each, from 60 at level 0 to 600 at level 9.
        for (int level = 0; level < 10; ++level)
            bullets->SetAttributes(level, 60 * (level + 1), 60, wxTEXT_ATTR_BULLET_STYLE_STANDARD);
        sheet->AddListStyle(bullets);
        auto* framed = new wxRichTextBoxStyleDefinition("Framed");
        framed->GetStyle().GetTextBoxAttr().GetBorder().SetWidth(2, wxTEXT_ATTR_UNITS_PIXELS);
        sheet->AddBoxStyle(framed);
        MakeControl();
    }
    // Needs the sheet to exist already, so SetUp() calls it last.
    void MakeControl()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Editor", wxDefaultPosition, wxSize(500, 300));
        control = new wxRichTextCtrlEx(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(480, 280));
        control->SetStyleSheet(sheet);
        frame->Show();
        // Simulated clicks go to screen positions, so they can hit the control just when it is
        // really shown.
        ASSERT_TRUE(WaitFor([&] { return control->IsShownOnScreen(); }));
    }
    void TearDown() override
    {
        // The order matters. Destroy() on a frame merely schedules its deletion, so the control
        // first lets go of the sheet, the wait then lets the frame disappear, and after that the
        // sheet can be deleted.
        control->SetStyleSheet(nullptr);
        frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
        delete sheet;
        wxRichTextCtrlEx::SetServices(wxRichTextCtrlExServices());
    }

    // Clicks into the control, so that it has the keyboard, then types.
    void Type(const char* text)
    {
        wxUIActionSimulator sim;
        if (!control->HasFocus()) {
            const wxPoint inside = control->ClientToScreen(wxPoint(200, 200));
            sim.MouseMove(inside);
            // The pointer moves asynchronously; clicking before it arrives would hit another
            // place.
            WaitFor([&] { return wxGetMousePosition() == inside; });
            sim.MouseClick();
            ASSERT_TRUE(WaitFor([&] { return control->HasFocus(); }));
            // The click left the caret where it landed, but the text expected below is the old
            // value followed by the new text. A caller whose control already has the focus must
            // have the caret at the end.
            control->MoveEnd();
        }
        const wxString before = control->GetValue();
        sim.Text(text);
        const wxString expected = before + wxString(text);
        ASSERT_TRUE(WaitFor([&] { return control->GetValue() == expected; })) << control->GetValue();
    }
    void PressKey(int key, int modifiers = wxMOD_NONE)
    {
        wxUIActionSimulator sim;
        sim.Char(key, modifiers);
        // This condition is never met, so the wait runs its full time and lets the key be handled.
        // The helper cannot know what result a given key should have.
        WaitFor([] { return false; }, 150);
    }

    size_t CommandCount() { return control->GetCommandProcessor()->GetCommands().GetCount(); }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(control);
        // ProcessEvent() handles the command before it returns, so callers need no wait.
        control->GetEventHandler()->ProcessEvent(event);
    }
    wxMenu* BuildMenu()
    {
        wxContextMenuEvent event(wxEVT_CONTEXT_MENU, control->GetId(), wxDefaultPosition);
        event.SetEventObject(control);
        // Fills the control's own context menu without showing it. StyleItemId() searches that
        // same menu, so this has to be called first.
        control->CreateContextMenu(event);
        return control->GetContextMenu();
    }
    // The menu id of a style item by its label, in the submenu of that title; -1 when absent.
    int StyleItemId(const wxString& submenuTitle, const wxString& label)
    {
        wxMenu* menu = control->GetContextMenu();
        const int stylesId = menu->FindItem(wxGetTranslation("&Styles"));
        if (stylesId == wxNOT_FOUND)
            return -1;
        wxMenu* styles = menu->FindItem(stylesId)->GetSubMenu();
        const int subId = styles->FindItem(submenuTitle);
        if (subId == wxNOT_FOUND)
            return -1;
        // The label is searched in the one submenu already found, so an equal label in another
        // submenu cannot be taken. An unknown label gives wxNOT_FOUND, for which the outer
        // FindItem() returns null and the helper -1.
        wxMenuItem* item = styles->FindItem(subId)->GetSubMenu()->FindItem(
            styles->FindItem(subId)->GetSubMenu()->FindItem(label));
        return item ? item->GetId() : -1;
    }
    wxRichTextParagraph* Paragraph(long position)
    {
        return control->GetBuffer().GetParagraphAtPosition(position);
    }
    wxString CharacterStyleAt(long position)
    {
        wxRichTextAttr attr;
        // Uncombined means without the attributes of the paragraph mixed in, so the name comes
        // from the run itself.
        control->GetUncombinedStyle(position, attr);
        return attr.GetCharacterStyleName();
    }

    wxFrame* frame = nullptr;
    wxRichTextCtrlEx* control = nullptr;
    wxRichTextStyleSheet* sheet = nullptr;
};

// A control holding a table of 3 x 3 cells with the texts "r0c0" ... "r2c2".
class TableEditingTest : public RichTextCtrlExTest
{
protected:
    void SetUp() override
    {
        RichTextCtrlExTest::SetUp();
        control->WriteText("above");
        control->Newline();
        wxRichTextTable* made = control->WriteTable(3, 3);
        ASSERT_TRUE(made);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                // Text goes into whichever container has the focus, so the cell is made the focus
                // object before it is written.
                control->SetFocusObject(made->GetCell(row, column));
                control->WriteText(wxString::Format("r%dc%d", row, column));
            }
        control->SetFocusObject(&control->GetBuffer());
        // Cleared after the last write, so that the undo history of a test starts with the
        // finished table.
        control->GetCommandProcessor()->ClearCommands();
    }
    wxRichTextTable* Table()
    {
        // Looks the table up anew on every call, so no pointer is kept across commands that may
        // replace it. It sees tables that are direct children of the buffer's paragraphs and
        // returns null if there is none; the helpers below use the result unchecked.
        for (auto node = control->GetBuffer().GetChildren().GetFirst(); node; node = node->GetNext())
            for (auto child =
                     static_cast<wxRichTextCompositeObject*>(node->GetData())->GetChildren().GetFirst();
                 child; child = child->GetNext())
                if (auto* table = wxDynamicCast(child->GetData(), wxRichTextTable))
                    return table;
        return nullptr;
    }
    wxString CellText(int row, int column)
    {
        wxRichTextCell* cell = Table()->GetCell(row, column);
        // A cell numbers its content separately, so the text needs the cell's own range;
        // GetRange() is its place in the table, which SelectCells() uses.
        return cell ? cell->GetTextForRange(cell->GetOwnRange()) : wxString("<none>");
    }
    void SelectCells(int firstRow, int lastRow, int firstColumn, int lastColumn)
    {
        wxRichTextTable* table = Table();
        wxRichTextSelection selection;
        // The bounds are inclusive and each cell adds one range in the table's positions: rows 0
        // to 1 with columns 0 to 1 give four ranges.
        selection.SetContainer(table);
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column)
                selection.Add(table->GetCell(row, column)->GetRange());
        control->SetSelection(selection);
    }
    void FocusCell(int row, int column)
    {
        if (!control->HasFocus()) {
            wxUIActionSimulator sim;
            const wxPoint inside = control->ClientToScreen(wxPoint(400, 250));
            sim.MouseMove(inside);
            WaitFor([&] { return wxGetMousePosition() == inside; });
            sim.MouseClick();
            ASSERT_TRUE(WaitFor([&] { return control->HasFocus(); }));
            // Let the button release be handled before the focus object is set.
            WaitFor([] { return false; }, 150);
        }
        control->SetFocusObject(Table()->GetCell(row, column));
    }
};

} // namespace quobe::test
