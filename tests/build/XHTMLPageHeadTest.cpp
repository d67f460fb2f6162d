/*
 * Checks the text written at the top of a generated page: the prolog, the html start tag, the head
 * content and the pronunciation lexicon links. The tests start from a default build configuration
 * adjusted for one output variant, add a project, a document and section properties where needed,
 * and compare the result with literal markup or a fixture. BuildHTMLHead is tested as the whole,
 * while BuildHTMLProlog, BuildHTMLStartTag, BuildHTMLHeadContent and BuildLexiconLinks are also
 * called directly to pin down the parts. Book language and string keys are resolved through a
 * string table that must be put in force on the project before the page is built.
 */
#include "documents/DocumentTestSupport.h"
#include "project/wxRichTextLinkStyles.h"

#include "documents/DocumentOutputServices.h"
#include "build/XHTMLPageHead.h"
#include "documents/qbSectionProperties.h"
#include "project/qbBuildConfiguration.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

using namespace quobe::test;

namespace {

// The attributes expected on an EPUB 3 start tag when the configuration stores no namespaces. The
// text has no space at either end, so a test that joins it must supply the spaces around it; the
// spaces inside the literals keep neighbouring attributes apart.
const char* const kEpub3Namespaces =
    "xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" "
    "epub:prefix=\"z3998: http://www.daisy.org/z3998/2012/vocab/structure/#\" "
    "xmlns:ssml=\"http://www.w3.org/2001/10/synthesis\"";
// Ends in a newline, so it can be compared directly or placed straight after the XML declaration.
const char* const kXhtml11Doctype =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n";

// A document that reports a fixed layout, which makes the head take its viewport from the
// configured page size. The inherited constructors let it be created with a title like its base.
class FixedLayoutPage : public qbRichTextScrap
{
public:
    using qbRichTextScrap::qbRichTextScrap;
    bool IsFixedLayout() const override { return true; }
};

// The variants a build distinguishes, made from a default configuration.
enum class Variant
{
    Epub2,
    Epub3,
    Kindle,
    Html,
    Html5NoXhtml,
    Htb,
    Mp3
};

// Returns a fresh configuration by value, so a test may change it without affecting another. Epub2
// alters nothing and therefore stands for the defaults; the Kindle, HTML and HTB cases switch epub
// off before enabling their own format.
qbBuildConfiguration MakeConfiguration(Variant variant)
{
    qbBuildConfiguration configuration("Test", "");
    switch (variant) {
    case Variant::Epub2:
        break;
    case Variant::Epub3:
        configuration.SetString("Epub version", "3");
        break;
    case Variant::Kindle:
        configuration.SetFormatEnabled("epub", false);
        configuration.SetFormatEnabled("mobi", true);
        break;
    case Variant::Html:
        configuration.SetFormatEnabled("epub", false);
        configuration.SetFormatEnabled("html", true);
        break;
    case Variant::Html5NoXhtml:
        configuration.SetFormatEnabled("epub", false);
        configuration.SetFormatEnabled("html", true);
        // These two settings are what separate this variant from Html: the tests expect it to lose
        // the XML declaration and the namespace, yet keep the XHTML 1.1 doctype.
        configuration.SetString("Use XHTML", "no");
        configuration.SetString("HTML version", "5");
        break;
    case Variant::Htb:
        configuration.SetFormatEnabled("epub", false);
        configuration.SetFormatEnabled("htb", true);
        break;
    case Variant::Mp3:
        // Epub stays enabled here, unlike in the other non-EPUB variants. The missing XML
        // declaration expected for MP3 is therefore caused by the mp3 format itself, even with
        // epub on beside it.
        configuration.SetFormatEnabled("mp3", true);
        break;
    }
    return configuration;
}

// Reads the fixture as raw bytes and decodes them as UTF-8 with an explicit length, so no
// terminator is needed and line endings take part in the comparison exactly as stored.
wxString FixtureText(const wxString& name)
{
    const std::vector<unsigned char> bytes = quobe::test::ReadBytes(DataPath("documents/" + name));
    return wxString::FromUTF8(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A project whose build has a string table in force that gives the book language.
struct BuildingProject
{
    // The book language is the key %LANG%, so a page shows the given language only if the key is
    // looked up in the table. With the default argument the start tag should carry xml:lang="fr".
    BuildingProject(const wxString& language = "fr")
    {
        table.SetString("LANG", language);
        project.SetBookLanguage("%LANG%");
        project.SetStringTableInForce(&table);
    }
    // The destructor body runs before the members are destroyed, so the table is taken out of
    // force while both it and the project still exist.
    ~BuildingProject() { project.SetStringTableInForce(nullptr); }

    // Declared before the project, so it is constructed first and destroyed last. The project is
    // handed its address and must not outlive it.
    wxStringTable table;
    qbProject project;
};

} // namespace

// Compares complete heads, including line breaks and attribute order, so an intended change to the
// output also requires new fixtures. The ampersand in the title makes escaping part of the
// comparison.
TEST(XHTMLPageHeadTest, WorkedExamplesMatchTheFixturesByteForByte)
{
    struct Case
    {
        const char* fixture;
        Variant variant;
    };
    for (const Case& c : {Case{"page-head-epub3.xhtml", Variant::Epub3}, Case{"page-head-epub2.xhtml", Variant::Epub2}}) {
        SCOPED_TRACE(c.fixture);
        BuildingProject building;
        qbRichTextScrap document("Tom & Jerry");
        qbSectionProperties properties;
        const qbBuildConfiguration configuration = MakeConfiguration(c.variant);
        const wxString head =
            BuildHTMLHead(&document, &building.project, properties, configuration, "css/main.css", "UTF-8", "");
        EXPECT_EQ(FixtureText(c.fixture), head);
    }
}

TEST(XHTMLPageHeadTest, PrologAndStartTagAcrossTheVariants)
{
    struct Case
    {
        const char* name;
        Variant variant;
        // A shorthand rather than the literal text: an "xml+" prefix asks for the XML declaration,
        // and the rest selects the doctype.
        const char* prolog;
        // Also a shorthand: "epub3" stands for the long namespace list, "bare" for no namespace,
        // and "xhtml" for the plain XHTML one.
        const char* startTag;
    };
    const wxString xmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
    const wxString xhtml = "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">\n";
    const Case cases[] = {
        {"Epub 2", Variant::Epub2, "xml+xhtml11", "xhtml"},
        {"Epub 3", Variant::Epub3, "xml+html5", "epub3"},
        {"Kindle", Variant::Kindle, "xml+xhtml11", "xhtml"},
        {"HTML", Variant::Html, "xml+xhtml11", "xhtml"},
        {"HTML 5 without XHTML", Variant::Html5NoXhtml, "xhtml11", "bare"},
        {"HTB", Variant::Htb, "xhtml11", "xhtml"},
        {"MP3", Variant::Mp3, "xhtml11", "xhtml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qbBuildConfiguration configuration = MakeConfiguration(c.variant);
        wxString prolog;
        const wxString kind = c.prolog;
        // For example, "xml+html5" passes this test and also ends in "html5", giving the
        // declaration followed by the short doctype. "xhtml11" does neither, giving the XHTML 1.1
        // doctype alone.
        if (kind.StartsWith("xml+"))
            prolog = xmlDeclaration;
        prolog += kind.EndsWith("html5") ? wxString("<!DOCTYPE html>\n") : wxString(kXhtml11Doctype);
        EXPECT_EQ(prolog, BuildHTMLProlog(&configuration, "UTF-8"));

        qbProject project;
        wxString startTag;
        // The "bare" form has two spaces after "<html" because nothing stands between them where
        // the namespaces would go. The comparison is exact, so both spaces matter.
        if (wxString(c.startTag) == "epub3")
            startTag = wxString("<html ") + kEpub3Namespaces + " xml:lang=\"en\">\n";
        else if (wxString(c.startTag) == "bare")
            startTag = "<html  xml:lang=\"en\">\n";
        else
            startTag = xhtml;
        EXPECT_EQ(startTag, BuildHTMLStartTag(&project, &configuration));
    }
}

// A null configuration is accepted and gives the same form as EPUB 2. The encoding argument is
// copied into the XML declaration, and a null project falls back to the language "en".
TEST(XHTMLPageHeadTest, WithoutAConfigurationTheXhtml11FormIsWritten)
{
    qbProject project;
    EXPECT_EQ(wxString("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n") + kXhtml11Doctype,
              BuildHTMLProlog(nullptr, "ISO-8859-1"));
    EXPECT_EQ("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">\n", BuildHTMLStartTag(&project, nullptr));
    EXPECT_EQ("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">\n", BuildHTMLStartTag(nullptr, nullptr));
}

// The language is taken from the project only while a string table is in force; otherwise "en" is
// written. The blocks share one configuration, so a setting made in one carries over to the next.
TEST(XHTMLPageHeadTest, LanguageComesFromTheBuildsStringTableOnly)
{
    qbBuildConfiguration configuration = MakeConfiguration(Variant::Epub2);
    {
        // Outside a build the book language is not looked at.
        qbProject project;
        project.SetBookLanguage("de");
        EXPECT_EQ("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">\n",
                  BuildHTMLStartTag(&project, &configuration));
    }
    {
        BuildingProject building("");
        building.project.SetBookLanguage("");
        EXPECT_EQ("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">\n",
                  BuildHTMLStartTag(&building.project, &configuration));
    }
    {
        BuildingProject building("pt-BR");
        // Right-to-left output adds a dir attribute after xml:lang and does not depend on which
        // language is set.
        configuration.SetBool("RTL direction", true);
        EXPECT_EQ("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"pt-BR\" dir=\"rtl\">\n",
                  BuildHTMLStartTag(&building.project, &configuration));
    }
    {
        // A language with a quote in it cannot end the attribute.
        BuildingProject building("en\" onload=\"x");
        // Undoes the setting of the previous block; otherwise dir="rtl" would follow the language
        // and the expected text would not match.
        configuration.SetBool("RTL direction", false);
        EXPECT_EQ("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en&quot; onload=&quot;x\">\n",
                  BuildHTMLStartTag(&building.project, &configuration));
    }
}

// A stored "Namespaces" value replaces the built-in EPUB 3 list, so the z3998 prefix and the ssml
// namespace do not appear in either result.
TEST(XHTMLPageHeadTest, StoredNamespacesAreUsedAndTheBareXhtmlOneIsWidenedForEpub3)
{
    qbProject project;
    qbBuildConfiguration configuration = MakeConfiguration(Variant::Epub3);
    // Exactly the plain XHTML namespace is the special case: the epub namespace is appended to it,
    // as epub:type attributes would otherwise have an undeclared prefix.
    configuration.SetString("Namespaces", "xmlns=\"http://www.w3.org/1999/xhtml\"");
    EXPECT_EQ("<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" "
              "xml:lang=\"en\">\n",
              BuildHTMLStartTag(&project, &configuration));
    // A different stored value is used unchanged. Neither the XHTML nor the epub namespace is
    // added, so whoever stores such a value is responsible for its completeness.
    configuration.SetString("Namespaces", "xmlns:m=\"urn:x\"");
    EXPECT_EQ("<html xmlns:m=\"urn:x\" xml:lang=\"en\">\n", BuildHTMLStartTag(&project, &configuration));
}

// BuildHTMLProlog does return a doctype for these two variants, as the variant table shows. It is
// BuildHTMLHead that leaves it out, so its output starts directly with the html tag.
TEST(XHTMLPageHeadTest, HeadSkipsThePrologForMp3AndSimplePages)
{
    qbProject project;
    qbRichTextScrap document("T");
    qbSectionProperties properties;
    for (Variant variant : {Variant::Mp3, Variant::Htb}) {
        const qbBuildConfiguration configuration = MakeConfiguration(variant);
        const wxString head = BuildHTMLHead(&document, &project, properties, configuration, "", "UTF-8", "");
        EXPECT_TRUE(head.StartsWith("<html ")) << head;
        EXPECT_TRUE(head.EndsWith("</head>\n")) << head;
    }
}

// Fills in styles, a style sheet, scripts, a description and MathJax as well as a main style
// sheet, then expects none of them in the output. What a simple page drops is thus shown with real
// values present.
TEST(XHTMLPageHeadTest, SimplePagesKeepOnlyCharsetViewportLexiconsAndTitle)
{
    qbProject project;
    qbRichTextScrap document("Help");
    qbSectionProperties properties;
    properties.m_sectionStyles = "p { margin: 0 }";
    properties.m_sectionCSSFileName = "extra.css";
    properties.m_javaScriptFileName = "a.js";
    properties.m_sectionJavaScript = "var x;";
    properties.m_advancedProperties.SetProperty("Description", wxString("About"));
    qbBuildConfiguration configuration = MakeConfiguration(Variant::Htb);
    // Metadata is written only when HTML is generated. Enabling it here ensures that the missing
    // description results from the page being simple and not from the format being off.
    configuration.SetFormatEnabled("html", true);
    configuration.SetString("MathJax script", "mathjax.js");
    EXPECT_EQ("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
              "<meta name=\"viewport\" content=\"width=320\" />\n"
              "<title>Help</title>\n",
              BuildHTMLHeadContent(&document, &project, properties, configuration, "UTF-8", "width=320", "main.css"));
}

// Fixes the order of the full head: charset, metadata, style sheets, title, inline styles, script
// files, the section's script and finally MathJax. The main style sheet comes before the
// section's, so the section's rules win at equal specificity.
TEST(XHTMLPageHeadTest, FullHeadContentInOutputOrder)
{
    qbProject project;
    qbRichTextScrap document("Chapter");
    qbSectionProperties properties;
    properties.m_advancedProperties.SetProperty("Description", wxString("A <b> & \"c\""));
    properties.m_advancedProperties.SetProperty("Keywords", wxString("k1, k2"));
    properties.m_sectionCSSFileName = "section.css";
    properties.m_sectionStyles = "h1 { color: red }";
    // The field holds several names separated by a bar, with spaces around a name trimmed. This
    // value gives two script elements, for one.js and two.js, in that order.
    properties.m_javaScriptFileName = " one.js | two.js ";
    properties.m_sectionJavaScript = "start();";
    qbBuildConfiguration configuration = MakeConfiguration(Variant::Html);
    configuration.SetString("MathJax script", "https://cdn.example/MathJax.js");
    EXPECT_EQ("<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=UTF-8\" />\n"
              "<meta name=\"description\" content=\"A &lt;b&gt; &amp; &quot;c&quot;\" />\n"
              "<meta name=\"keywords\" content=\"k1, k2\" />\n"
              "<link rel=\"stylesheet\" type=\"text/css\" href=\"main.css\" />\n"
              "<link rel=\"stylesheet\" type=\"text/css\" href=\"section.css\" />\n"
              "<title>Chapter</title>\n"
              "<style type=\"text/css\">\nh1 { color: red }\n</style>\n"
              "<script type=\"text/javascript\" src=\"one.js\"></script>\n"
              "<script type=\"text/javascript\" src=\"two.js\"></script>\n"
              "<script type=\"text/javascript\">\nstart();\n</script>\n"
              "<script type=\"text/javascript\" src=\"https://cdn.example/MathJax.js\"></script>\n",
              BuildHTMLHeadContent(&document, &project, properties, configuration, "UTF-8", "", "main.css"));
}

// Each case changes one aspect of an EPUB 2 build and gives the text expected after the charset
// line, which all the cases share.
TEST(XHTMLPageHeadTest, OptionsThatLeaveLinesOutOrChangeThem)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; they work
        // through the two references alone.
        void (*setUp)(qbBuildConfiguration&, qbSectionProperties&);
        const char* expected;
    };
    const Case cases[] = {
        {"metadata only when HTML is generated",
         [](qbBuildConfiguration&, qbSectionProperties& p) {
             // The default build does not have HTML enabled, so this author is set but produces no
             // meta element.
             p.m_advancedProperties.SetProperty("Author", wxString("Ann"));
         },
         "<title>T</title>\n"},
        {"title tag off keeps the element",
         [](qbBuildConfiguration& c, qbSectionProperties&) { c.SetBool("Generate title tag", false); },
         "<title></title>\n"},
        {"styles already ending in a newline get none added",
         [](qbBuildConfiguration&, qbSectionProperties& p) { p.m_sectionStyles = "p {}\n"; },
         "<title>T</title>\n<style type=\"text/css\">\np {}\n</style>\n"},
        {"script at the bottom is left to the page builder",
         [](qbBuildConfiguration&, qbSectionProperties& p) {
             p.m_sectionJavaScript = "go();";
             // With this flag set, the section's script must be absent from the head. Writing it
             // here as well would run it twice once the page builder adds it.
             p.m_javaScriptAtBottom = true;
         },
         "<title>T</title>\n"},
        {"link style (none) adds no CSS",
         [](qbBuildConfiguration&, qbSectionProperties& p) { p.m_defaultLinkStyle = "(none)"; },
         "<title>T</title>\n"},
        {"unknown link style adds no CSS",
         [](qbBuildConfiguration&, qbSectionProperties& p) { p.m_defaultLinkStyle = "Fancy"; },
         "<title>T</title>\n"},
        {"empty MathJax script",
         [](qbBuildConfiguration& c, qbSectionProperties&) { c.SetString("MathJax script", ""); },
         "<title>T</title>\n"},
        {"enabled viewport",
         [](qbBuildConfiguration& c, qbSectionProperties&) {
             c.SetBool("Enable viewport", true);
             c.SetString("Viewport content", "width=device-width");
         },
         "<meta name=\"viewport\" content=\"width=device-width\" />\n<title>T</title>\n"},
        {"enabled viewport without content",
         [](qbBuildConfiguration& c, qbSectionProperties&) {
             c.SetBool("Enable viewport", true);
             c.SetString("Viewport content", "");
         },
         "<title>T</title>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbProject project;
        qbRichTextScrap document("T");
        qbSectionProperties properties;
        // Created anew for each case along with the project, document and properties, so that an
        // option set by one case cannot leak into the next.
        qbBuildConfiguration configuration = MakeConfiguration(Variant::Epub2);
        c.setUp(configuration, properties);
        const wxString expected =
            wxString("<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=UTF-8\" />\n") +
            c.expected;
        EXPECT_EQ(expected, BuildHTMLHeadContent(&document, &project, properties, configuration, "UTF-8", "", ""));
    }
}

// The viewport has three possible sources: the caller's argument, the configured content and, for
// a fixed-layout page, the page size.
TEST(XHTMLPageHeadTest, ViewportOfAFixedLayoutPageComesFromThePageSize)
{
    qbProject project;
    FixedLayoutPage page("P1");
    qbSectionProperties properties;
    qbBuildConfiguration configuration = MakeConfiguration(Variant::Epub3);
    // Page sizes are stored as strings and appear as plain numbers in the viewport: "1200" and
    // "1600" become "width=1200, height=1600".
    configuration.SetString("Page width", "1200");
    configuration.SetString("Page height", "1600");
    const wxString content = BuildHTMLHeadContent(&page, &project, properties, configuration, "UTF-8", "", "");
    EXPECT_EQ("<meta charset=\"UTF-8\" />\n<meta name=\"viewport\" content=\"width=1200, height=1600\" />\n"
              "<title>P1</title>\n",
              content);
    // The caller's choice wins over both.
    configuration.SetBool("Enable viewport", true);
    EXPECT_NE(wxString::npos, BuildHTMLHeadContent(&page, &project, properties, configuration, "UTF-8", "width=9", "")
                                  .find("content=\"width=9\""));
}

// Titles and file names come from users, so a quote or angle bracket in them must not be able to
// close an attribute or open an element.
TEST(XHTMLPageHeadTest, TitlesAndFileNamesWithMarkupNeverComeOutRaw)
{
    qbProject project;
    qbRichTextScrap document("A <b> & \"c\"");
    qbSectionProperties properties;
    properties.m_sectionCSSFileName = "x\"><script>.css";
    const qbBuildConfiguration configuration = MakeConfiguration(Variant::Epub3);
    const wxString content = BuildHTMLHeadContent(&document, &project, properties, configuration, "UTF-8", "", "");
    EXPECT_NE(wxString::npos, content.find("<title>A &lt;b&gt; &amp; &quot;c&quot;</title>\n"));
    EXPECT_NE(wxString::npos, content.find("href=\"x&quot;&gt;&lt;script&gt;.css\""));
    EXPECT_EQ(wxString::npos, content.find("<b>"));
    // No JavaScript is set up in this test, so a raw script tag could come only from the style
    // sheet's file name.
    EXPECT_EQ(wxString::npos, content.find("<script>"));

    // An escaped title stays as it is; a title with raw markup is escaped whole, its entities too.
    document.SetTitle("Tom &lt;b&gt;");
    EXPECT_NE(wxString::npos, BuildHTMLHeadContent(&document, &project, properties, configuration, "UTF-8", "", "")
                                  .find("<title>Tom &lt;b&gt;</title>"));
    // The raw "<" makes the whole title count as plain text. The ampersand of the existing "&lt;"
    // is therefore escaped again, giving "&amp;lt;", and a reader sees the title just as it was
    // typed.
    document.SetTitle("&lt;<i>");
    EXPECT_NE(wxString::npos, BuildHTMLHeadContent(&document, &project, properties, configuration, "UTF-8", "", "")
                                  .find("<title>&amp;lt;&lt;i&gt;</title>"));
}

TEST(XHTMLPageHeadTest, StringTableKeysInSectionStylesFollowTheReplaceOption)
{
    BuildingProject building;
    // The table is already in force at this point. The project refers to it by address, so an
    // entry added later is still found when the page is built.
    building.table.SetString("COLOUR", "blue");
    qbRichTextScrap document("T");
    qbSectionProperties properties;
    properties.m_sectionStyles = "p { color: %COLOUR% }";
    qbBuildConfiguration configuration = MakeConfiguration(Variant::Epub3);
    // With the option on, %COLOUR% becomes blue; with it off, the key passes through unchanged
    // even though the table could resolve it.
    for (bool replace : {true, false}) {
        configuration.SetBool("Replace strings in content", replace);
        const wxString content =
            BuildHTMLHeadContent(&document, &building.project, properties, configuration, "UTF-8", "", "");
        EXPECT_NE(wxString::npos, content.find(replace ? "p { color: blue }\n" : "p { color: %COLOUR% }\n"))
            << content;
    }
}

// The links come out in a fixed order: the profile's lexicons, then those of the Epub settings,
// then the loose PLS files.
TEST(XHTMLPageHeadTest, LexiconLinksInTheirThreeGroups)
{
    struct Case
    {
        const char* name;
        // Absolute paths are cut down to the file name, whether they start with a slash, a drive
        // letter or a double backslash: "C:\lex\b.pls" becomes "b.pls". A relative path such as
        // "rel/d.pls" keeps its folder, and "/lexicons/" leaves no name and so gives no link.
        std::vector<qbLexiconLink> profile;
        std::vector<qbLexiconLink> epub;
        // A name already linked from the Epub group is skipped, but one linked only from the
        // profile would not be. The comparison is case-sensitive: after "same.pls" is linked,
        // "same.pls" is dropped here while "Same.pls" still gets a link.
        std::vector<const char*> pls;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing", {}, {}, {}, ""},
        {"absolute profile paths lose their folders",
         {{"/home/a/names.pls", "en"}, {"C:\\lex\\b.pls", ""}, {"\\\\server\\c.pls", "fr"}, {"rel/d.pls", ""}},
         {},
         {},
         "<link rel=\"pronunciation\" type=\"application/pls+xml\" hreflang=\"en\" href=\"names.pls\"/>\n"
         "<link rel=\"pronunciation\" type=\"application/pls+xml\" href=\"b.pls\"/>\n"
         "<link rel=\"pronunciation\" type=\"application/pls+xml\" hreflang=\"fr\" href=\"c.pls\"/>\n"
         "<link rel=\"pronunciation\" type=\"application/pls+xml\" href=\"rel/d.pls\"/>\n"},
        {"a PLS file the Epub lexicons linked is linked once; the profile is not checked",
         {{"same.pls", ""}},
         {{"same.pls", "de"}, {"", "it"}},
         {"other.pls", "same.pls", "Same.pls"},
         "<link rel=\"pronunciation\" type=\"application/pls+xml\" href=\"same.pls\"/>\n"
         "<link rel=\"pronunciation\" type=\"application/pls+xml\" hreflang=\"de\" href=\"same.pls\"/>\n"
         "<link rel=\"pronunciation\" type=\"application/pls+xml\" href=\"other.pls\"/>\n"
         "<link rel=\"pronunciation\" type=\"application/pls+xml\" href=\"Same.pls\"/>\n"},
        {"a folder path reduced to nothing is left out", {{"/lexicons/", "en"}}, {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxArrayString pls;
        for (const char* name : c.pls)
            pls.Add(name);
        EXPECT_EQ(c.expected, BuildLexiconLinks(c.profile, c.epub, pls));
    }
}

TEST(XHTMLPageHeadTest, Epub3PagesLinkTheProjectsLexiconsAndOtherPagesDoNot)
{
    qbProject project;
    auto generated = std::make_unique<qbEpubLexicon>();
    generated->m_type = 1;
    // This entry is given no file name; its expected link uses a name that contains the language,
    // "lexicon1-en-GB.pls", and repeats the language in hreflang.
    generated->m_language = "en-GB";
    // The list takes ownership and the local pointer is null afterwards, so the fields have to be
    // set before this call.
    project.GetProjectData().m_accessibilitySettings.m_lexicons.push_back(std::move(generated));
    auto file = std::make_unique<qbEpubLexicon>();
    file->m_fileName = "names.pls";
    project.GetProjectData().m_accessibilitySettings.m_lexicons.push_back(std::move(file));

    qbRichTextScrap document("T");
    qbSectionProperties properties;
    const wxString epub3 = BuildHTMLHeadContent(&document, &project, properties, MakeConfiguration(Variant::Epub3),
                                                "UTF-8", "", "");
    // Uses the same project and document as the EPUB 3 call, so the difference in the output can
    // come only from the configuration.
    const wxString epub2 = BuildHTMLHeadContent(&document, &project, properties, MakeConfiguration(Variant::Epub2),
                                                "UTF-8", "", "");

    EXPECT_EQ("<meta charset=\"UTF-8\" />\n"
              "<link rel=\"pronunciation\" type=\"application/pls+xml\" hreflang=\"en-GB\" "
              "href=\"lexicon1-en-GB.pls\"/>\n"
              "<link rel=\"pronunciation\" type=\"application/pls+xml\" href=\"names.pls\"/>\n"
              "<title>T</title>\n",
              epub3);
    EXPECT_EQ(wxString::npos, epub2.find("pronunciation"));
}

// A section's default link style is looked up by name among the project's link styles, and its
// rules are appended to the section's own styles inside one style element.
TEST(XHTMLPageHeadTest, TheSectionsDefaultLinkStyleJoinsTheSectionStyles)
{
    qbProject project;
    wxRichTextLinkStyle blue;
    blue.m_name = "Blue";
    // Selectors map by index to a:link, a:visited, a:hover and a:active. Index 0 therefore gives
    // "text-decoration: none" on a:link, index 2 gives the underline on a:hover, and the two left
    // alone still produce empty rules.
    blue.GetSelector(0).m_underliningMode = wxRichTextLinkStyleSelector::ModeNone;
    blue.GetSelector(2).m_underliningMode = wxRichTextLinkStyleSelector::ModeSpecified;
    blue.GetSelector(2).ApplyToAttributes();
    project.GetProjectData().m_linkStyles.AddLinkStyle(blue);
    // A copy with the same selectors, so it would add the same rules if it were enabled. Its
    // absence from the output is then due to the enabled flag alone.
    wxRichTextLinkStyle off = blue;
    off.m_name = "Off";
    off.m_enabled = false;
    project.GetProjectData().m_linkStyles.AddLinkStyle(off);
    qbRichTextScrap document("T");
    qbSectionProperties properties;
    // Ends in a newline so that the link rules, or the closing style tag, follow on their own line
    // without another one being added.
    properties.m_sectionStyles = "p {}\n";

    properties.m_defaultLinkStyle = "Blue";
    const wxString content = BuildHTMLHeadContent(&document, &project, properties, MakeConfiguration(Variant::Epub3),
                                                  "UTF-8", "", "");
    EXPECT_NE(wxString::npos, content.find("<style type=\"text/css\">\np {}\n"
                                           "a:link { text-decoration: none; }\n"
                                           "a:visited { }\n"
                                           "a:hover { text-decoration: underline; }\n"
                                           "a:active { }\n</style>\n"))
        << content;

    // A disabled or unknown style, or none, adds nothing to the section's own styles.
    for (const char* name : {"Off", "Missing", "(none)", ""}) {
        properties.m_defaultLinkStyle = name;
        EXPECT_NE(wxString::npos,
                  BuildHTMLHeadContent(&document, &project, properties, MakeConfiguration(Variant::Epub3),
                                       "UTF-8", "", "")
                      .find("<style type=\"text/css\">\np {}\n</style>\n"))
            << name;
    }
}

// Both pointers may be null: a missing document leaves the title element empty rather than
// dropping it, and a missing project gives the language "en".
TEST(XHTMLPageHeadTest, MissingDocumentAndProjectStillGiveAWellFormedHead)
{
    qbSectionProperties properties;
    const wxString head =
        BuildHTMLHead(nullptr, nullptr, properties, MakeConfiguration(Variant::Epub3), "", "UTF-8", "");
    EXPECT_EQ(wxString("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<!DOCTYPE html>\n<html ") + kEpub3Namespaces +
                  " xml:lang=\"en\">\n<head>\n<meta charset=\"UTF-8\" />\n<title></title>\n</head>\n",
              head);
}

// Goes beyond comparing text: an XML parser loads the page, so an unescaped character anywhere in
// the head fails the test, and the values read back must equal those put in.
TEST(XHTMLPageHeadTest, HostileTitlesAndMetadataStillGiveWellFormedPagesThatReadBack)
{
    // Mixes raw markup, a closing title tag, an existing entity and a non-ASCII letter given as
    // two UTF-8 bytes, which is why the literal goes through FromUTF8.
    const wxString title = wxString::FromUTF8("A <b> & \"c\" </title><script>x</script> &amp; caf\xc3\xa9");
    const wxString author = "Ann \"<i>\" & co";
    BuildingProject building("en\"<x>");
    qbRichTextScrap document(title);
    qbSectionProperties properties;
    properties.m_advancedProperties.SetProperty("Author", author);
    properties.m_sectionCSSFileName = "a&b\"<c>.css";
    properties.m_javaScriptFileName = "x\"y.js|<z>.js";
    for (Variant variant : {Variant::Epub2, Variant::Epub3, Variant::Html}) {
        qbBuildConfiguration configuration = MakeConfiguration(variant);
        // Enables metadata for the EPUB variants too, so the author's quotes and brackets may
        // reach the output there. Its value is read back for the Html variant only.
        configuration.SetFormatEnabled("html", true);
        // BuildHTMLHead stops after the closing head tag and leaves the html element open, so a
        // body and the end tag are added to give the parser a complete document.
        const wxString page =
            BuildHTMLHead(&document, &building.project, properties, configuration, "main.css", "UTF-8", "") +
            "<body></body>\n</html>\n";
        // The memory stream reads from this buffer without copying it, so the buffer has to stay
        // alive until loading is done. The bytes are UTF-8 to agree with the encoding named in the
        // declaration.
        const wxScopedCharBuffer utf8 = page.utf8_str();
        wxMemoryInputStream in(utf8.data(), utf8.length());
        wxXmlDocument xml;
        {
            // Keeps the parser's messages out of the log within this block. The assertion ends the
            // test on failure, because the code below needs a root node.
            wxLogNull quiet;
            ASSERT_TRUE(xml.Load(in)) << page;
        }
        // The newline between the html and head tags is no obstacle, since wxXmlDocument drops
        // whitespace-only text by default and the first child is the head element.
        wxXmlNode* head = xml.GetRoot()->GetChildren();
        ASSERT_NE(nullptr, head);
        EXPECT_EQ("head", head->GetName());
        wxString readTitle;
        wxString readAuthor;
        int scripts = 0;
        for (wxXmlNode* node = head->GetChildren(); node; node = node->GetNext()) {
            if (node->GetName() == "title")
                readTitle = node->GetNodeContent();
            if (node->GetName() == "meta" && node->GetAttribute("name") == "author")
                readAuthor = node->GetAttribute("content");
            if (node->GetName() == "script")
                ++scripts;
        }
        // The title is not escaped text, so its "&amp;" is escaped too and reads back as written.
        EXPECT_EQ(title, readTitle);
        // One element for each of the two names in the JavaScript field. If the title's text had
        // broken out of its element, the script tag inside it would raise the count.
        EXPECT_EQ(2, scripts);
        if (variant == Variant::Html) {
            EXPECT_EQ(author, readAuthor);
        }
    }
}

// Setting the HTML version to "Simple" overrides the EPUB 3 head: the charset line takes the
// text/html form, and styles and style sheets are dropped. Lexicon links still appear because they
// depend on the build being EPUB 3.
TEST(XHTMLPageHeadTest, AnExplicitlySimpleEpub3PageStillLinksItsLexicons)
{
    qbProject project;
    auto file = std::make_unique<qbEpubLexicon>();
    file->m_fileName = "names.pls";
    project.GetProjectData().m_accessibilitySettings.m_lexicons.push_back(std::move(file));
    qbRichTextScrap document("T");
    qbSectionProperties properties;
    properties.m_sectionStyles = "p {}";
    qbBuildConfiguration configuration = MakeConfiguration(Variant::Epub3);
    configuration.SetString("HTML version", "Simple");
    EXPECT_EQ("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
              "<link rel=\"pronunciation\" type=\"application/pls+xml\" href=\"names.pls\"/>\n"
              "<title>T</title>\n",
              BuildHTMLHeadContent(&document, &project, properties, configuration, "UTF-8", "", "main.css"));
    // The explicit setting also removes the prolog, just as for a format whose pages are simple to
    // begin with.
    const wxString head = BuildHTMLHead(&document, &project, properties, configuration, "main.css", "UTF-8", "");
    EXPECT_TRUE(head.StartsWith("<html ")) << head;
}
