/*
 * Checks the template for objects that hold raw HTML: how the code is stored as text, read back
 * and written out. A wxRichTextHTMLInfo decodes the properties of an object according to their
 * version, and saving it uses version 1. The HTML and speech output is that decoded code, provided
 * the object applies to the current configuration. That configuration is static, so the fixture
 * clears it after each test.
 */
#include "richtextutils/templates/TemplateHelpers.h"
#include "richtextutils/templates/wxRichTextHTMLObjectTemplate.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class HTMLObjectTemplate : public testing::Test
{
protected:
    void SetUp() override
    {
        // The registry gets the template, and the raw pointer is kept just for direct calls. The
        // fixture never deletes it.
        html = new wxRichTextHTMLObjectTemplate;
        registry.Add(html);
        registry.BuildIndex();
    }
    // The configuration would otherwise stay set and silence objects in later tests.
    void TearDown() override { wxRichTextHTMLObjectTemplate::SetCurrentConfiguration(wxString()); }

    // Builds an object as if read from a document, with the code given in its stored form. Leaving
    // out the configurations makes it apply to all of them.
    wxRichTextSpecialObject Stored(const wxString& version, const wxString& code,
                                   const wxString& configurations = wxString())
    {
        wxRichTextSpecialObject special(html);
        special.SetProperty("Version", version);
        special.SetProperty("Code", code);
        special.SetProperty("Configurations", configurations);
        return special;
    }

    wxRichTextSpecialObjectTemplates registry;
    wxRichTextHTMLObjectTemplate* html = nullptr;
};

TEST_F(HTMLObjectTemplate, IdentityAndAnswers)
{
    EXPECT_EQ(html, registry.FindTemplate("html-object"));
    EXPECT_EQ("HTML object", html->GetDisplayName());
    EXPECT_EQ("An HTML source code object.", html->GetDescription());
    EXPECT_EQ("HTML Object", html->GetMenuLabel());
    EXPECT_EQ(wxColour(213, 213, 255), html->GetBackgroundColour());
    EXPECT_EQ(wxSize(18, 17), html->GetBitmap().GetSize());
    auto* fieldType =
        wxDynamicCast(wxRichTextBuffer::FindFieldType("html-object"), wxRichTextFieldTypeSpecialObject);
    ASSERT_NE(nullptr, fieldType);
    EXPECT_EQ("html", fieldType->GetLabel());
    EXPECT_FALSE(html->UsesLinkCursor(nullptr));

    // A new object starts at version 0 with empty code.
    wxRichTextSpecialObject fresh(html);
    EXPECT_EQ("0", fresh.GetProperty("Version"));
    EXPECT_EQ("no", fresh.GetProperty("ForceParagraphTag"));
    EXPECT_EQ("", fresh.GetProperty("Code"));
    EXPECT_TRUE(html->CanExportHTML(fresh, nullptr));
    EXPECT_TRUE(html->CanExportODT(fresh, nullptr));
    EXPECT_FALSE(html->CanExportText(fresh, nullptr));
    EXPECT_TRUE(html->CanExportSSML(fresh, nullptr));
    // The flags do not depend on the format asked for.
    for (int formats : {0, 1, 2, 4, 8})
        EXPECT_EQ(0x09, html->GetExportFlags(fresh, nullptr, formats));

    std::unique_ptr<wxRichTextSpecialObjectTemplate> copy(html->Clone());
    EXPECT_EQ(html->GetClassInfo(), copy->GetClassInfo());
    EXPECT_EQ(4u, copy->GetDefaultProperties().GetCount());
}

TEST_F(HTMLObjectTemplate, StoredCodeForms)
{
    struct Case
    {
        const char* version;
        wxString stored;
        wxString code;
    };
    // Version 0 stores two hex digits per character and version 1 four, so 3C70 is either a
    // less-than sign and p, or the single character U+3C70. Text that is not hex is taken as the
    // code itself. Incomplete groups are dropped: 003C0062003 holds two full groups, and its last
    // three digits are lost.
    const Case cases[] = {
        {"0", "3C70", "<p"},
        {"1", "3C70", wxString(wxUniChar(0x3C70))},
        {"7", "<b>x</b>", "<b>x</b>"},
        {"0", "<i>", "<i>"},
        {"1", "003c0062003E", "<b>"}, // either case of the digits
        {"1", "003C0062003", "<b"},   // left-over digits are ignored
        {"0", "4", ""},
        {"x", "41", "A"}, // a version that is no number reads as 0
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const wxRichTextHTMLInfo info(Stored(c.version, c.stored));
        EXPECT_EQ(c.code, info.m_code) << c.version << " " << c.stored;
    }

    // Writing always stores the current form, surrogate pairs included.
    wxRichTextHTMLInfo info;
    // The first character takes one unit, 00E9. U+1F600 lies beyond 16 bits and becomes the
    // surrogates D83D and DE00, so two characters give twelve digits.
    info.m_code = wxString(wxUniChar(0xE9)) + wxString(wxUniChar(0x1F600));
    info.m_configurations = "Epub, Kindle";
    info.m_forceParagraphTag = true;
    wxRichTextSpecialObject special(html);
    info.WriteToObject(special);
    EXPECT_EQ("1", special.GetProperty("Version"));
    EXPECT_EQ("00E9D83DDE00", special.GetProperty("Code"));
    EXPECT_EQ("yes", special.GetProperty("ForceParagraphTag"));
    const wxRichTextHTMLInfo back(special);
    EXPECT_EQ(info.m_code, back.m_code);
    EXPECT_EQ(info.m_configurations, back.m_configurations);
    EXPECT_TRUE(back.m_forceParagraphTag);
    EXPECT_EQ(1, back.m_version);
    EXPECT_EQ("003C0062003E", TextToHex16("<b>"));

    // The value is compared exactly, and a capital letter already makes it false.
    special.SetProperty("ForceParagraphTag", "Yes");
    EXPECT_FALSE(wxRichTextHTMLInfo(special).m_forceParagraphTag);
}

TEST_F(HTMLObjectTemplate, WrittenOnlyForItsConfigurations)
{
    struct Case
    {
        const char* configurations;
        const char* current;
        bool applies;
    };
    // Names in the list are separated by commas, trimmed, and compared whole and by case, so "Epub
    // 3" does not match "Epub". An empty list applies everywhere, and so does any list while no
    // configuration is current. A lone comma is not an empty list: it contains no name that could
    // match.
    const Case cases[] = {
        {"Epub, Kindle", "Kindle", true},
        {"Epub, Kindle", "kindle", false},
        {"Epub, Kindle", "Epub 3", false},
        {"Epub, Kindle", "", true},
        {"", "Anything", true},
        {",", "Anything", false},
        {",", "", true},
    };
    for (const Case& c : cases) {
        wxRichTextHTMLObjectTemplate::SetCurrentConfiguration(c.current);
        wxRichTextSpecialObject special = Stored("1", TextToHex16("<hr/>"), c.configurations);
        EXPECT_EQ(c.applies, wxRichTextHTMLInfo(special).AppliesToCurrentConfiguration())
            << c.configurations << " / " << c.current;
        // The start text carries the whole code, so the end is empty in both cases. OpenDocument
        // output gets nothing even when the object applies.
        const wxString expected = c.applies ? "<hr/>" : "";
        EXPECT_EQ(expected, html->GetHTMLStart(special, nullptr, 0, nullptr, nullptr));
        EXPECT_EQ(expected, html->GetSSMLStart(special, nullptr, 0, nullptr, nullptr));
        EXPECT_EQ("", html->GetHTMLEnd(special, nullptr, 0));
        EXPECT_EQ("", html->GetODTStart(special, nullptr, 0, nullptr, nullptr));
        EXPECT_EQ("", html->GetODTEnd(special, nullptr, 0));
    }
}

} // namespace
