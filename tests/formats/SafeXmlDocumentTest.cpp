/*
 * Loads XML from memory into SafeXmlDocument and checks what it reads and what it refuses. Loaded
 * does the setup and the load in one step for nearly all tests; the limits test drives a document
 * itself. Accepted input is then followed through the node tree from the root, while refused input
 * is judged by the false result and the error text. The refusals share one parameterised body, so
 * a further bad document needs just another row in its table.
 */
#include "formats/SafeXmlDocument.h"

#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <wx/ffile.h>

#include <string>

using namespace quobe::test;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// Loads during construction and keeps the document beside the result, so the nodes a test points
// to live as long as this object.
struct Loaded
{
    SafeXmlDocument document;
    bool ok;
    explicit Loaded(const std::string& xml, bool keepWhitespace = false)
    {
        // Has to come before Load, because it decides which text nodes the parse keeps.
        document.SetKeepWhitespace(keepWhitespace);
        // The name given here is the one the refusal tests expect at the start of the message,
        // "Sorry, content.opf".
        ok = document.Load(xml.data(), xml.size(), "content.opf");
    }
};

TEST(SafeXmlDocumentTest, ReadsAPackageDocumentWithNamesAsWritten)
{
    Loaded loaded(R"(<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="id">
  <metadata xmlns:dc="http://purl.org/dc/elements/1.1/">
    <dc:title>A <![CDATA[Tale & ]]>Two</dc:title>
    <meta property="dcterms:modified">2024-01-01</meta>
  </metadata>
  <manifest><item id="c1" href="c1.xhtml"/><item id="c2" href="c2.xhtml"/></manifest>
</package>)");
    ASSERT_TRUE(loaded.ok) << loaded.document.GetError();
    SafeXmlNode* root = loaded.document.GetRoot();
    EXPECT_EQ(root->GetName(), "package");
    EXPECT_EQ(root->GetAttribute("version"), "3.0");
    EXPECT_EQ(root->GetAttribute("missing", "none"), "none");
    SafeXmlNode* metadata = root->FindChild("metadata");
    ASSERT_TRUE(metadata);
    // Elements are found by the name as written, prefix included; the namespace address plays no
    // part in the lookup.
    ASSERT_TRUE(metadata->FindChild("dc:title"));
    // Text, CDATA and text again are joined into one string, with the ampersand from the CDATA
    // part kept literally.
    EXPECT_EQ(metadata->FindChild("dc:title")->GetContent(), "A Tale & Two");
    EXPECT_EQ(root->FindChildren("manifest").size(), 1u);
    EXPECT_EQ(root->FindChild("manifest")->FindChildren("item").size(), 2u);
    EXPECT_EQ(root->FindChild("manifest")->FindChildren("item")[1]->GetAttribute("href"), "c2.xhtml");
    // White space between elements is dropped unless kept.
    EXPECT_TRUE(root->GetFirstChild()->IsElement());
    Loaded kept("<a> <b/> </a>", true);
    ASSERT_TRUE(kept.ok);
    EXPECT_TRUE(kept.document.GetRoot()->GetFirstChild()->IsText());
}

TEST(SafeXmlDocumentTest, AcceptsADoctypeWithoutEntitiesAndLeavesUnknownEntitiesAsWritten)
{
    Loaded loaded(R"(<?xml version="1.0"?>
<!DOCTYPE ncx PUBLIC "-//NISO//DTD ncx 2005-1//EN" "http://www.daisy.org/z3986/2005/ncx-2005-1.dtd">
<ncx><docTitle><text>Caf&eacute;&#233;</text></docTitle></ncx>)");
    ASSERT_TRUE(loaded.ok) << loaded.document.GetError();
    // The numeric reference is decoded to é, while &eacute; stays as text. The doctype makes the
    // difference: the "Undeclared" row below has none, and its unknown entity is an error.
    EXPECT_EQ(loaded.document.GetRoot()->GetContent(), wxString::FromUTF8("Caf&eacute;\xC3\xA9"));
}

struct Hostile
{
    // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* what;
    std::string xml;
    const char* phrase;
};

// A depth of 2 gives <a><a></a></a>; the tests use it on both sides of the limit of 1000 levels.
std::string Nested(int depth)
{
    std::string xml;
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    return xml;
}

// Would expand to only 10 times 10 copies of "lol", 300 characters; the refusal expected is for
// declaring entities, whatever their size.
const char* const kBillionLaughs = R"(<?xml version="1.0"?>
<!DOCTYPE lolz [
 <!ENTITY lol "lol">
 <!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
 <!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">
]>
<lolz>&lol3;</lolz>)";

class SafeXmlDocumentRefusesTest : public testing::TestWithParam<Hostile>
{
};

TEST_P(SafeXmlDocumentRefusesTest, WithOneMessageNamingTheFile)
{
    Loaded loaded(GetParam().xml);
    EXPECT_FALSE(loaded.ok);
    // A refused load must leave no partly built tree behind.
    EXPECT_EQ(loaded.document.GetRoot(), nullptr);
    EXPECT_THAT(loaded.document.GetError().ToStdString(), StartsWith("Sorry, content.opf"));
    EXPECT_THAT(loaded.document.GetError().ToStdString(), HasSubstr(GetParam().phrase));
}

// GoogleTest finds this by the type of its argument, so it has to stay in the same namespace as
// Hostile.
void PrintTo(const Hostile& hostile, std::ostream* out)
{
    *out << hostile.what;
}

// "Deep" goes one level past the limit. In "InvalidUTF8" the byte C3 opens a two-byte character,
// but 28 cannot continue it.
INSTANTIATE_TEST_SUITE_P(
    Package, SafeXmlDocumentRefusesTest,
    testing::Values(
        Hostile{"BillionLaughs", kBillionLaughs, "declares entities"},
        Hostile{"ExternalEntity",
                "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>", "declares entities"},
        Hostile{"ParameterEntity",
                "<!DOCTYPE a [<!ENTITY % p SYSTEM \"http://example.com/evil.dtd\"> %p;]><a/>",
                "declares entities"},
        Hostile{"Deep", Nested(1001), "more than 1000 levels"},
        Hostile{"Undeclared", "<a>&nbsp;</a>", "not well-formed"},
        Hostile{"Broken", "<a><b></a>", "not well-formed XML (line 1"},
        Hostile{"Truncated", "<package><metadata>", "not well-formed"},
        Hostile{"InvalidUTF8", "<a>\xC3\x28</a>", "not well-formed"},
        Hostile{"Empty", "", "not well-formed"}),
    [](const testing::TestParamInfo<Hostile>& param) { return std::string(param.param.what); });

TEST(SafeXmlDocumentTest, ExternalDTDsAreNeverOpened)
{
    TempDir folder;
    // The temporary file object closes at the end of this statement, so the DTD is complete on
    // disk before the load. Had it been read, "leaked" would appear in the content.
    wxFFile(folder.File("evil.dtd"), "w").Write("<!ENTITY secret \"leaked\">");
    const std::string xml = "<!DOCTYPE a SYSTEM \"" + folder.File("evil.dtd").ToStdString() + "\"><a>&secret;</a>";
    Loaded loaded(xml);
    ASSERT_TRUE(loaded.ok) << loaded.document.GetError();
    EXPECT_EQ(loaded.document.GetRoot()->GetContent(), "&secret;");
}

TEST(SafeXmlDocumentTest, DeepButAllowedNestingReadsAndGoesWithoutRecursion)
{
    Loaded loaded(Nested(1000));
    ASSERT_TRUE(loaded.ok) << loaded.document.GetError();
    SafeXmlNode* node = loaded.document.GetRoot();
    // Starts at 1 to count the root, so the walk down the first children ends at exactly 1000.
    int depth = 1;
    while (node->GetFirstChild()) {
        node = node->GetFirstChild();
        ++depth;
    }
    EXPECT_EQ(depth, 1000);
    EXPECT_EQ(loaded.document.GetRoot()->GetContent(), "");
}

TEST(SafeXmlDocumentTest, RefusesMoreNodesOrBytesThanItsLimits)
{
    SafeXmlDocument document;
    // Low limits keep the inputs small. The first has 21 elements but only 87 bytes, so the limit
    // of 10 elements stops it; the second has one element and 2007 bytes, above 1024.
    document.SetLimits(1000, 1024, 10);
    std::string many = "<a>";
    for (int i = 0; i < 20; ++i)
        many += "<b/>";
    many += "</a>";
    EXPECT_FALSE(document.Load(many.data(), many.size(), "nav.xhtml"));
    EXPECT_THAT(document.GetError().ToStdString(), HasSubstr("more than 10 elements"));
    const std::string large = "<a>" + std::string(2000, 'x') + "</a>";
    EXPECT_FALSE(document.Load(large.data(), large.size(), "nav.xhtml"));
    EXPECT_THAT(document.GetError().ToStdString(), HasSubstr("larger than"));
}

} // namespace
