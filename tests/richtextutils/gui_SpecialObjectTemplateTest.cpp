/*
 * Checks how a special object is written into a rich-text control and how missing colours are
 * filled in. The first test works on a live control: it writes an object as a field, looks for
 * that field among the children of the paragraph, and takes it out again with one undo. The second
 * passes pairs of colours through AdjustColours(), which changes both arguments in place, and
 * compares them with values worked out from the window colours of the running system.
 */
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"

#include "ControlFixture.h"
#include "SpecialObjectFixtures.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/settings.h>

namespace {

using quobe::test::TestObjectTemplate;

using SpecialObjectControlTest = quobe::test::RichTextControlTest;

TEST_F(SpecialObjectControlTest, WritingIntoTheControlIsOneUndoableInsertion)
{
    TestObjectTemplate kind;
    control->WriteText("0123456789");
    control->SetSelection(1, 3);
    wxRichTextSpecialObject special(&kind);
    special.SetProperty("Entry", "cat");

    // A range of -1 is no position. The call must refuse it before touching anything, so both the
    // text and the selection made above are still there.
    EXPECT_FALSE(kind.WriteToControl(control, wxRichTextRange(-1, -1), special, wxRichTextAttr()));
    EXPECT_EQ("0123456789", control->GetValue());
    EXPECT_TRUE(control->HasSelection());

    EXPECT_TRUE(kind.WriteToControl(control, wxRichTextRange(5, 5), special, wxRichTextAttr()));
    EXPECT_FALSE(control->HasSelection());
    auto* paragraph = wxDynamicCast(control->GetBuffer().GetChild(0), wxRichTextParagraph);
    wxRichTextField* field = nullptr;
    // Inserting at 5 splits the run of digits, so the field is one of several children and has to
    // be searched for by class.
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        if (auto* candidate = wxDynamicCast(child, wxRichTextField))
            field = candidate;
    }
    ASSERT_NE(nullptr, field);
    EXPECT_EQ(5, field->GetRange().GetStart());
    EXPECT_EQ("test-kind", field->GetFieldType());
    EXPECT_EQ("cat", field->GetProperties().GetPropertyString("Entry"));

    ASSERT_TRUE(control->CanUndo());
    // One step must take back the whole insertion; ten digits without a field are left.
    control->Undo();
    EXPECT_EQ("0123456789", control->GetValue());

    wxRichTextSpecialObject invalid(special);
    invalid.SetValid(false);
    EXPECT_FALSE(kind.InsertIntoControl(control, wxRichTextRange(2, 2), invalid));
    // The same position was refused for the invalid copy, so the refusal came from the object and
    // not from the range.
    EXPECT_TRUE(kind.InsertIntoControl(control, wxRichTextRange(2, 2), special));
    // The label was brought up to date before writing.
    EXPECT_EQ("cat", special.GetProperty("FieldValueLabel"));
}

TEST(SpecialObjectColourTest, AdjustingColours)
{
    TestObjectTemplate kind;
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxColour none;
    const wxColour grey(128, 128, 128);
    struct Case
    {
        const char* what;
        wxColour background, text, expectedBackground, expectedText;
    };
    // A colour given alone is kept and the other is chosen to go with it: the system's partner if
    // it is the system colour itself, otherwise black or white. Black text gets a white
    // background, and grey 128 counts as light, so it gets black. The conditions cover desktops
    // whose own colours happen to be black or grey.
    const Case cases[] = {
        {"both valid", grey, grey, grey, grey},
        {"both invalid", none, none, window, windowText},
        {"system text", none, windowText, window, windowText},
        {"black text", none, *wxBLACK, windowText == *wxBLACK ? window : *wxWHITE, *wxBLACK},
        {"grey text", none, grey, windowText == grey ? window : *wxBLACK, grey},
        {"system background", window, none, window, windowText},
        {"black background", *wxBLACK, none, *wxBLACK, window == *wxBLACK ? windowText : *wxWHITE},
        {"grey background", grey, none, grey, window == grey ? windowText : *wxBLACK},
    };
    for (const Case& c : cases) {
        // Copies, because AdjustColours() writes to its arguments and the table is constant.
        wxColour background = c.background;
        wxColour text = c.text;
        EXPECT_TRUE(kind.AdjustColours(background, text)) << c.what;
        EXPECT_EQ(c.expectedBackground, background) << c.what;
        EXPECT_EQ(c.expectedText, text) << c.what;
    }
}

} // namespace
