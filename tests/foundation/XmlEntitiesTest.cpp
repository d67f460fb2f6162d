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
        // Text that is not escaped already has every ampersand escaped, those of its entities too.
        {"R&D &amp; more", "R&amp;D &amp;amp; more"},
        {"&#160;&#x2014;&#x2F;", "&#160;&#x2014;&#x2F;"},
        {"&#X2F;", "&amp;#X2F;"},
        {"&lt;<script>", "&amp;lt;&lt;script&gt;"},
        // HTML entities are not XML: left alone they make the file unreadable.
        {"Life of &pi; <3", "Life of &amp;pi; &lt;3"},
        {"&nbsp;", "&amp;nbsp;"},
        {"&apos;&quot;", "&apos;&quot;"},
        // Character references to characters XML forbids are no references.
        {"&#1;", "&amp;#1;"},
        // Characters XML forbids are dropped.
        {"a\x01" "b\x1f", "ab"},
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
