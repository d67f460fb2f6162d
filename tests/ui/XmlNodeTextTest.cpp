/*
 * Checks the helpers that find child elements of a wxXmlNode and collect their text, with and
 * without decoding backslash escapes. Most tests parse a short document, call a helper on its root
 * and compare the text; the escape and nesting tests build their nodes by hand. Null nodes and
 * missing children are expected to give empty text, not an error.
 */
#include "ui/XmlNodeText.h"

#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <memory>

namespace {

// Whitespace nodes are kept because the parser would otherwise drop text made of blanks only, such
// as the two before the CDATA section in a test below. The caller must hold the document for as
// long as it uses the nodes.
std::unique_ptr<wxXmlDocument> Parse(const wxString& xml)
{
    wxStringInputStream stream(xml);
    auto document = std::make_unique<wxXmlDocument>();
    EXPECT_TRUE(document->Load(stream, wxT("UTF-8"), wxXMLDOC_KEEP_WHITESPACE_NODES)) << xml;
    return document;
}

std::vector<wxString> AsVector(const wxArrayString& array)
{
    return std::vector<wxString>(array.begin(), array.end());
}

TEST(XmlNodeText, TextOfMixedContentSkipsCommentsAndIsCaseSensitive)
{
    auto doc = Parse(wxT("<a>x<b>y</b><!-- note -->z</a>"));
    wxXmlNode* a = doc->GetRoot();
    EXPECT_EQ(wxT("xyz"), GetXmlNodeText(a));
    EXPECT_EQ(wxT("y"), GetXmlChildText(a, wxT("b")));
    EXPECT_EQ(wxT(""), GetXmlChildText(a, wxT("B")));
    // An empty child name stands for the node itself, so this equals GetXmlNodeText(a).
    EXPECT_EQ(wxT("xyz"), GetXmlChildText(a, wxT("")));
    EXPECT_TRUE(HasXmlChildElement(a, wxT("b")));
    EXPECT_FALSE(HasXmlChildElement(a, wxT("c")));
    EXPECT_EQ(wxT(""), GetXmlNodeText(nullptr));
    EXPECT_EQ(wxT(""), GetXmlChildText(nullptr, wxT("")));
    EXPECT_EQ(wxT(""), GetXmlChildTextUnescaped(nullptr, wxT("")));
    // A text node has no children, so no text of its own.
    EXPECT_EQ(wxT(""), GetXmlNodeText(a->GetChildren()));
}

TEST(XmlNodeText, CdataAndWhitespaceComeThroughUnchanged)
{
    auto doc = Parse(wxT("<r><c>  <![CDATA[<b>&amp; raw</b>]]> tail </c></r>"));
    // The leading blanks, the CDATA section and the tail are separate nodes joined in order.
    // Inside CDATA "&amp;" is plain text and stays undecoded.
    EXPECT_EQ(wxT("  <b>&amp; raw</b> tail "), GetXmlChildText(doc->GetRoot(), wxT("c")));
}

TEST(XmlNodeText, OnlyFirstOfSameNameAndOnlyDirectChildren)
{
    auto doc = Parse(wxT("<r><d><t>deep</t></d><t>one</t><t>two</t></r>"));
    // The "t" inside "d" comes first in the document but is a grandchild, so it is passed over.
    EXPECT_EQ(wxT("one"), GetXmlChildText(doc->GetRoot(), wxT("t")));
    EXPECT_EQ(nullptr, FindXmlChildElement(doc->GetRoot()->GetChildren(), wxT("x")));
}

TEST(XmlNodeText, PrefixedNamesMatchAsWholeStrings)
{
    auto doc = Parse(wxT("<b:Sources xmlns:b='urn:x'><b:Source>s</b:Source></b:Sources>"));
    // The prefix is compared as part of the name; no namespace is resolved.
    EXPECT_EQ(wxT("s"), GetXmlChildText(doc->GetRoot(), wxT("b:Source")));
    EXPECT_EQ(wxT(""), GetXmlChildText(doc->GetRoot(), wxT("Source")));
}

TEST(XmlNodeText, ElementFinderSkipsTextNodesThatShareTheName)
{
    auto doc = Parse(wxT("<r>loose<text>element</text></r>"));
    wxXmlNode* r = doc->GetRoot();
    // The name is taken from the parsed text node itself, so the test holds whatever name the
    // parser gives such nodes.
    wxXmlNode* anyKind = FindXmlChild(r->GetChildren()->GetName(), r);
    ASSERT_TRUE(anyKind);
    EXPECT_EQ(wxXML_TEXT_NODE, anyKind->GetType());
    wxXmlNode* element = FindXmlChildElement(r, r->GetChildren()->GetName());
    ASSERT_TRUE(element);
    EXPECT_EQ(wxXML_ELEMENT_NODE, element->GetType());
    EXPECT_EQ(wxT("element"), GetXmlNodeText(element));
}

TEST(XmlNodeText, BackslashEscapesDecodeOnlyNewlineReturnAndTab)
{
    struct Case
    {
        const wxChar* stored;
        const wxChar* decoded;
    };
    const Case cases[] = {
        {wxT("a\\tb"), wxT("a\tb")},  {wxT("l1\\nl2\\r"), wxT("l1\nl2\r")},
        {wxT("\\x"), wxT("\\x")},     {wxT("two\\\\n"), wxT("two\\\\n")},
        {wxT("end\\"), wxT("end\\")}, {wxT("plain"), wxT("plain")},
    };
    for (const Case& c : cases) {
        wxXmlNode root(wxXML_ELEMENT_NODE, wxT("r"));
        auto* v = new wxXmlNode(&root, wxXML_ELEMENT_NODE, wxT("v"));
        // The constructor attaches the node to its parent, so the root deletes the whole tree at
        // the end of each pass.
        new wxXmlNode(v, wxXML_TEXT_NODE, wxT("text"), c.stored);
        EXPECT_EQ(wxString(c.decoded), GetXmlChildTextUnescaped(&root, wxT("v"))) << c.stored;
    }
}

TEST(XmlNodeText, ChildrenTextsDropEmptyEntriesAndKeepOrder)
{
    auto doc = Parse(wxT("<r><i>one</i><i/><j>no</j><i>t\\two</i><i><!-- x --></i></r>"));
    // The stored "t\two" contains a backslash and a "t", which decode to a tab. Of the four "i"
    // elements, the empty one and the one holding just a comment are left out.
    EXPECT_EQ((std::vector<wxString>{wxT("one"), wxT("t\two")}),
              AsVector(GetXmlChildrenTexts(doc->GetRoot(), wxT("i"))));
    auto escaped = Parse(wxT("<r><i>a\\tb</i></r>"));
    EXPECT_EQ((std::vector<wxString>{wxT("a\tb")}),
              AsVector(GetXmlChildrenTexts(escaped->GetRoot(), wxT("i"))));
    EXPECT_TRUE(GetXmlChildrenTexts(doc->GetRoot(), wxT("none")).empty());
}

TEST(XmlNodeText, DeepNestingDoesNotExhaustTheStack)
{
    wxXmlNode root(wxXML_ELEMENT_NODE, wxT("r"));
    wxXmlNode* parent = &root;
    // With 200000 levels, one nested call per level could run out of stack, so the text has to be
    // collected without recursion.
    for (int i = 0; i < 200000; ++i)
        parent = new wxXmlNode(parent, wxXML_ELEMENT_NODE, wxT("e"));
    new wxXmlNode(parent, wxXML_TEXT_NODE, wxT("text"), wxT("bottom"));
    EXPECT_EQ(wxT("bottom"), GetXmlNodeText(&root));
    // The tree's own destructor recurses; take it apart from the bottom up.
    std::vector<wxXmlNode*> chain;
    for (wxXmlNode* node = &root; node; node = node->GetChildren())
        chain.push_back(node);
    // Each node is detached before it is deleted, so no destructor finds children to descend into.
    // The loop stops before index 0, because the root lives on the stack.
    for (size_t i = chain.size() - 1; i > 0; --i) {
        chain[i - 1]->RemoveChild(chain[i]);
        delete chain[i];
    }
}

} // namespace
