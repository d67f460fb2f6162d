#include "richtextutils/templates/wxRichTextNonBreakingHyphenObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

#include <memory>

namespace {

// A hyphen at which lines must not break: found by its name once registered, with a field type of
// its own, and written as U+2011, a hyphen or a space whatever the object.
TEST(NonBreakingHyphenTemplate, IdentityAndWhatEachWriterGets)
{
    wxRichTextSpecialObjectTemplates registry;
    auto* hyphen = new wxRichTextNonBreakingHyphenObjectTemplate;
    registry.Add(hyphen);
    registry.BuildIndex();
    EXPECT_EQ(hyphen, registry.FindTemplate("nonbreakinghyphen"));
    EXPECT_EQ("Non-breaking hyphen object", hyphen->GetDisplayName());
    EXPECT_EQ("A non-breaking hyphen.", hyphen->GetDescription());
    EXPECT_EQ("Non-Breaking Hyphen", hyphen->GetMenuLabel());
    EXPECT_EQ(wxColour(255, 255, 255), hyphen->GetBackgroundColour());
    EXPECT_TRUE(wxRichTextBuffer::FindFieldType("nonbreakinghyphen"));
    EXPECT_EQ(wxSize(11, 13), hyphen->GetBitmap().GetSize());

    wxRichTextSpecialObject special;
    special.SetTemplate(hyphen);
    special.InitFromTemplate(hyphen);
    wxRichTextObject* object = nullptr;
    EXPECT_TRUE(hyphen->CanExportHTML(special, object));
    EXPECT_TRUE(hyphen->CanExportODT(special, object));
    EXPECT_TRUE(hyphen->CanExportText(special, object));
    EXPECT_TRUE(hyphen->CanExportSSML(special, object));
    for (int formats : {0, 1, 2, 0xff})
        EXPECT_EQ(9, hyphen->GetExportFlags(special, object, formats));
    EXPECT_EQ("&#8209;", hyphen->GetHTMLStart(special, object, 0, nullptr, nullptr));
    EXPECT_EQ("", hyphen->GetHTMLEnd(special, object, 0));
    EXPECT_EQ("&#8209;", hyphen->GetODTStart(special, object, 0, nullptr, nullptr));
    EXPECT_EQ("", hyphen->GetODTEnd(special, object, 0));
    EXPECT_EQ(" ", hyphen->GetTextStart(special, object, 0));
    EXPECT_EQ("-", hyphen->GetSSMLStart(special, object, 0, nullptr, nullptr));

    // A copy answers the same; an invalid object has nothing to show.
    std::unique_ptr<wxRichTextSpecialObjectTemplate> copy(hyphen->Clone());
    EXPECT_EQ("nonbreakinghyphen", copy->GetName());
    EXPECT_EQ(" ", copy->GetTextStart(special, nullptr, 0));
    wxRichTextSpecialObject invalid;
    invalid.SetValid(false);
    EXPECT_FALSE(hyphen->EditProperties(nullptr, invalid, wxRichTextRange(0, 0), nullptr));
}

} // namespace
