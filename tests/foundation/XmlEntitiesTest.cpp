#include "foundation/XmlEntities.h"

#include <gtest/gtest.h>

TEST(XmlEntitiesTest, EscapesMarkupAndKeepsReferencesThatAreThere)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"A <b> & \"c\"", "A &lt;b&gt; &amp; &quot;c&quot;"},
        {"a < b", "a &lt; b"},
        {"Tom &lt;b&gt;", "Tom &lt;b&gt;"},
        {"&amp; more", "&amp; more"},
        {"R&D &amp; more", "R&amp;D &amp; more"},
        {"&#160;&#x2014;&#X2F;", "&#160;&#x2014;&#X2F;"},
        // Raw markup beside an entity is escaped all the same.
        {"&lt;<script>", "&lt;&lt;script&gt;"},
        // Not references: no name, no closing semicolon, a bad number, a trailing ampersand.
        {"&;", "&amp;;"},
        {"&amp", "&amp;amp"},
        {"&#;&#x;&#12a;", "&amp;#;&amp;#x;&amp;#12a;"},
        {"fish &", "fish &amp;"},
        {"&1abc;", "&amp;1abc;"},
        {"caf\xc3\xa9 & cr\xc3\xa8me", "caf\xc3\xa9 &amp; cr\xc3\xa8me"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        wxString text = wxString::FromUTF8(c.text);
        EscapeXMLEntities(text);
        EXPECT_EQ(wxString::FromUTF8(c.expected), text);
        EXPECT_EQ(wxString::FromUTF8(c.expected), EscapeXMLEntitiesCopy(wxString::FromUTF8(c.text)));
    }
}

TEST(XmlEntitiesTest, EscapingTwiceChangesNothingMore)
{
    for (const char* text : {"A <b> & \"c\"", "R&D", "x > y && y > z"}) {
        const wxString once = EscapeXMLEntitiesCopy(text);
        EXPECT_EQ(once, EscapeXMLEntitiesCopy(once)) << text;
    }
}

TEST(XmlEntitiesTest, AnOverlongNameIsNoReference)
{
    const wxString name(wxUniChar('a'), 40);
    EXPECT_EQ("&amp;" + name + ";", EscapeXMLEntitiesCopy("&" + name + ";"));
}
