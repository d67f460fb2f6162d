/*
 * Checks ResaveXmlKeepingDoctype on real files in a temporary directory. One table gives the exact
 * bytes expected after a successful resave, the other gives inputs that must be refused and left
 * as they were. Both tests write a case to doc.xml, run the call, read the file back and look for
 * a left-over .tmp file.
 */
#include "foundation/TextFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dir.h>

using quobe::test::Ascii;
using quobe::test::ReadBytes;
using quobe::test::TempDir;
using quobe::test::WriteBytes;

namespace {

// Turns file bytes into a string one for one, with no decoding, so an ISO-8859-1 byte such as E9
// is compared as it stands in the file.
std::string Text(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

const char* const kXhtmlDoctype =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">";

} // namespace

// The result has a one-space indent per level and LF line ends; an XML declaration without an
// encoding gains UTF-8.
TEST(XmlResave, ResavesReindentedKeepingTheDoctypeOnce)
{
    struct Case
    {
        const char* name;
        std::string original;
        std::string resaved;
    };
    const Case cases[] = {
        {"no doctype", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><a x=\"1\">text</a><b/></root>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n <a x=\"1\">text</a>\n <b/>\n</root>\n"},
        {"public doctype",
         std::string("<?xml version=\"1.0\"?>\n") + kXhtmlDoctype + "\n<html><body><p>x</p></body></html>",
         std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + kXhtmlDoctype +
             "\n<html>\n <body>\n  <p>x</p>\n </body>\n</html>\n"},
        {"doctype without identifiers", "<?xml version=\"1.0\"?>\r\n<!DOCTYPE html>\r\n<html/>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n<html/>\n"},
        // A declaration found only in a comment is put back as a declaration,
        // in the document's own encoding.
        {"doctype text in a comment",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- <!DOCTYPE fake> -->\n<root>caf\xE9</root>",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE fake>\r\n<!-- <!DOCTYPE fake> -->\n"
         "<root>caf\xE9</root>\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString file = dir.File("doc.xml");
        ASSERT_TRUE(WriteBytes(file, Ascii(c.original)));
        EXPECT_TRUE(ResaveXmlKeepingDoctype(file));
        EXPECT_EQ(Text(ReadBytes(file)), c.resaved);
        EXPECT_FALSE(wxFileExists(file + ".tmp"));
    }
}

TEST(XmlResave, RefusesWhatItCannotResaveFaithfully)
{
    struct Case
    {
        const char* name;
        std::string original;
    };
    // The last input is well-formed, so a syntax check alone would not turn it away; its entity
    // definition sits in the internal subset.
    const Case cases[] = {
        {"not well-formed", "<?xml version=\"1.0\"?>\n<root><a></root>"},
        {"not xml at all", "\xFF\xFE\x00garbage"},
        {"empty", ""},
        {"internal subset defining an entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE note [<!ENTITY who \"world\">]>\n<note>hello &who;</note>"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString file = dir.File("doc.xml");
        ASSERT_TRUE(WriteBytes(file, Ascii(c.original)));
        // Silences wxWidgets logging until the end of this pass, as failure is expected here.
        wxLogNull quiet;
        EXPECT_FALSE(ResaveXmlKeepingDoctype(file));
        EXPECT_EQ(Text(ReadBytes(file)), c.original);
        EXPECT_FALSE(wxFileExists(file + ".tmp"));
    }
    // The ones in the loop ended with their scopes, so the last call needs its own.
    wxLogNull quiet;
    EXPECT_FALSE(ResaveXmlKeepingDoctype(dir.File("missing.xml")));
}
