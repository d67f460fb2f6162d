// The generic field dialog's "Show all properties" check box: offered only where the kind asks for
// it, and choosing between the kind's important properties and all of them, keeping what was typed.
#include "richtextutils/templates/wxRichTextMultiPurposeFieldTemplate.h"

#include "richtextutils/tlProperties.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>

#include <vector>

namespace {

// "Title" is important; "Note" is shown only with all properties.
class TwoLevelField : public wxRichTextMultiPurposeFieldTemplate
{
public:
    explicit TwoLevelField(bool offers) : m_offers(offers) { SetName("two-level"); }
    wxRichTextSpecialObjectTemplate* Clone() const override { return new TwoLevelField(*this); }
    bool UsesShowAllProperties() const override { return m_offers; }
    bool DefineProperties(tlProperties* objectProperties, const wxString& typeName, tlProperties& properties,
                          tlProperties*, int level) override
    {
        levels.push_back(level);
        properties.SetProperty(new tlProperty("Title", wxString()));
        if (level == DefineAll)
            properties.SetProperty(new tlProperty("Note", wxString()));
        if (objectProperties)
            ObjectToProperties(*objectProperties, typeName, properties);
        return true;
    }
    std::vector<int> levels;

private:
    bool m_offers;
};

TEST(MultiPurposeFieldDialog, ShowAllPropertiesIsOfferedWhereTheKindAsksForIt)
{
    for (const bool offers : {false, true}) {
        SCOPED_TRACE(offers ? "offered" : "not offered");
        TwoLevelField field(offers);
        tlProperties properties;
        wxRichTextMultiPurposeFieldDialog dialog(nullptr, "Field Properties", &field, properties, false,
                                                 field.UsesShowAllProperties(), false);
        wxCheckBox* box = dialog.GetShowAllCheckBox();
        EXPECT_EQ(offers, box != nullptr);
        // Unticked, only the important properties; without the box, all of them.
        ASSERT_FALSE(field.levels.empty());
        EXPECT_EQ(offers ? wxRichTextMultiPurposeFieldTemplate::DefineImportant
                         : wxRichTextMultiPurposeFieldTemplate::DefineAll,
                  field.levels.back());
        EXPECT_TRUE(dialog.SetShownValue("Title", "Typed before"));
        EXPECT_EQ(!offers, dialog.SetShownValue("Note", "x"));
        if (!box)
            continue;
        EXPECT_EQ("&Show all properties", box->GetLabel());
        box->SetValue(true);
        wxCommandEvent ticked(wxEVT_CHECKBOX, box->GetId());
        ticked.SetEventObject(box);
        ticked.SetInt(1);
        box->GetEventHandler()->ProcessEvent(ticked);
        EXPECT_EQ(wxRichTextMultiPurposeFieldTemplate::DefineAll, field.levels.back());
        EXPECT_TRUE(dialog.GetShowAllProperties());
        EXPECT_EQ("Typed before", dialog.GetShownValue("Title")) << "the values typed so far are kept";
        EXPECT_TRUE(dialog.SetShownValue("Note", "A note"));
    }
}

} // namespace
