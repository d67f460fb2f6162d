// The choices behind the link and bookmark commands: which style a link dialog starts with and which name
// a new bookmark is offered.
#include "documents/RichTextLinks.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextstyles.h>

namespace quobe::test {
namespace {

// The sheet takes ownership of the new definition and deletes it with itself, so the returned
// pointer is only borrowed.
wxRichTextCharacterStyleDefinition* AddStyle(wxRichTextStyleSheet& sheet, const wxString& name,
                                             const wxRichTextAttr& attr)
{
    auto* style = new wxRichTextCharacterStyleDefinition(name);
    style->SetStyle(attr);
    sheet.AddCharacterStyle(style);
    return style;
}

wxRichTextAttr Bold()
{
    wxRichTextAttr attr;
    attr.SetFontWeight(wxFONTWEIGHT_BOLD);
    return attr;
}

TEST(ChooseLinkStyleName, StartsFromTheLinkTheTextItsStyleOrTheDefault)
{
    // Three looks are on offer: underlined blue, italic and bold. Each is set as exactly those
    // attributes, since matching by look compares them with the text's own.
    wxRichTextStyleSheet sheet;
    wxRichTextAttr link;
    link.SetFontUnderlined(true);
    link.SetTextColour(*wxBLUE);
    AddStyle(sheet, "URL", link);
    wxRichTextAttr italic;
    italic.SetFontStyle(wxFONTSTYLE_ITALIC);
    AddStyle(sheet, "Emphasis", italic);
    AddStyle(sheet, "Strong", Bold());
    // A weak candidate: an automatic-looking or "T" + digit name loses to a real style of the same look.
    AddStyle(sheet, "T1", Bold());

    wxRichTextAttr withCharStyle;
    // The style of an existing link travels inside its URL, after ";charstyle:".
    withCharStyle.SetURL("http://example.com;charstyle:Emphasis");
    wxRichTextAttr named;
    named.SetCharacterStyleName("Strong");
    wxRichTextAttr automaticBold = Bold();
    // The sheet has no style of this name, so only the bold look can lead to "Strong".
    automaticBold.SetCharacterStyleName("Normal+3");
    wxRichTextAttr bold = Bold();
    // Matches "Strong" in weight and "Emphasis" in slant but neither completely, so neither may be
    // chosen.
    wxRichTextAttr boldItalic = Bold();
    boldItalic.SetFontStyle(wxFONTSTYLE_ITALIC);
    const wxRichTextAttr plain;

    // Taken together, the rows give the precedence: the link's own style, then the remembered one
    // if it is always to be used, then a style found from the text, then the default if offered,
    // and last "(none)". A remembered style missing from the sheet gives "(none)", not a match by
    // look: bold text with "Gone" does not yield "Strong".
    const struct
    {
        const char* what;
        wxRichTextAttr attributes;
        wxString remembered;
        bool alwaysUse;
        bool offerDefault;
        wxString expected;
    } cases[] = {
        {"the link's own style", withCharStyle, "URL", false, true, "Emphasis"},
        {"a named style on the text", named, "URL", false, true, "Strong"},
        {"an automatic style: its look decides", automaticBold, "URL", false, true, "Strong"},
        {"direct formatting matching a style", bold, "URL", false, true, "Strong"},
        {"formatting no style has exactly", boldItalic, "URL", false, true, "URL"},
        {"plain text, default offered", plain, "URL", false, true, "URL"},
        {"plain text, no default offered", plain, "URL", false, false, "(none)"},
        {"always use the remembered style", bold, "Emphasis", true, true, "Emphasis"},
        {"always use a style that is gone", bold, "Gone", true, true, "(none)"},
        {"always use the pseudo-name", plain, "(existing)", true, true, "(existing)"},
        {"the link's style even when always using", withCharStyle, "Strong", true, true, "Emphasis"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(each.expected, ChooseLinkStyleName(each.attributes, each.remembered, &sheet, each.alwaysUse,
                                                     each.offerDefault));
    }
    // Without a sheet no style can be looked up, so even the offered default "URL" gives way to
    // "(none)".
    EXPECT_EQ("(none)", ChooseLinkStyleName(bold, "URL", nullptr, false, true));
}

TEST(ChooseLinkStyleName, TheDefaultIsTheFirstOfTheLinkStyleNamesThatExists)
{
    wxRichTextStyleSheet sheet;
    wxRichTextAttr underline;
    underline.SetFontUnderlined(true);
    AddStyle(sheet, "Link", underline);
    // The remembered name is empty and the attributes are plain, so the answer can come only from
    // the built-in list of link style names.
    EXPECT_EQ("Link", ChooseLinkStyleName(wxRichTextAttr(), wxString(), &sheet, false, true));
    AddStyle(sheet, "Internet link", underline);
    // The list's order decides, not the sheet's.
    EXPECT_EQ("Internet link", ChooseLinkStyleName(wxRichTextAttr(), wxString(), &sheet, false, true));
}

TEST(BookmarkNames, ANewBookmarkIsOfferedASafeNameFromTheSelectedText)
{
    // Letters are lowered, outer blanks trimmed, and each other unsuitable character becomes one
    // underscore: the blank, ampersand and blank in the fifth row give three. Accents are dropped,
    // a leading digit gets a prefix starting with "a", and empty text stays empty, without a
    // prefix.
    const struct
    {
        const char* selected;
        const char* expected;
    } cases[] = {
        {"Chapter One", "chapter_one"},
        {"  The End  ", "the_end"},
        {"1984", "a__1984"},
        {"7", "a_7"},
        {"Caf\xc3\xa9 & Bar", "cafe___bar"},
        {"", ""},
    };
    for (const auto& each : cases)
        EXPECT_EQ(wxString::FromUTF8(each.expected), SuggestBookmarkName(wxString::FromUTF8(each.selected)))
            << each.selected;
}

TEST(BookmarkNames, OnlyLettersDigitsHyphenAndUnderscoreAreValid)
{
    wxString message;
    EXPECT_TRUE(IsValidBookmarkName("part-2_end", message));
    // An empty name is refused too, but its message is not compared here.
    EXPECT_FALSE(IsValidBookmarkName("", message));
    EXPECT_FALSE(IsValidBookmarkName("two words", message));
    // The message quotes the offending character, so a caller can show it as it is.
    EXPECT_EQ("Sorry, ' ' is not allowed.", message);
    EXPECT_FALSE(IsValidBookmarkName("a.b", message));
    EXPECT_EQ("Sorry, '.' is not allowed.", message);
}

} // namespace
} // namespace quobe::test
