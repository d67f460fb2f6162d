#include "richtextutils/ImageObjectPasses.h"

#include "ControlFixture.h"

#include <wx/image.h>

namespace {

using SelectionBlockTest = quobe::test::RichTextControlTest;

TEST_F(SelectionBlockTest, OnlyImagesAndBoxesOfTheFocusContainerCount)
{
    control->WriteText("abc");
    control->WriteImage(wxImage(8, 8));
    control->WriteText("def");
    control->Newline();
    control->WriteTable(2, 2);
    control->LayoutContent();
    // Positions: "abc" 0-2, the image 3, "def" 4-6, the paragraph end 7, then the table.

    EXPECT_FALSE(SelectionHasEmbeddedBlockObject(control));
    const struct
    {
        long from, to;
        bool expected;
    } cases[] = {
        {0, 3, false},                                             // text only, ending before the image
        {1, 4, true},  {3, 4, true}, {4, 7, false}, {8, 9, false}, // the table is no embedded block
    };
    for (const auto& c : cases) {
        control->SetSelection(c.from, c.to);
        ASSERT_TRUE(control->HasSelection());
        EXPECT_EQ(c.expected, SelectionHasEmbeddedBlockObject(control)) << c.from << "-" << c.to;
    }
    control->SelectNone();
    EXPECT_FALSE(SelectionHasEmbeddedBlockObject(control));
}

} // namespace
