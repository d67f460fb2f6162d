/*
 * Assembles the opening text of a page, from the XML declaration to the closing head tag.
 * BuildHTMLHead joins the prolog, the start tag and the head content, and the head content in turn
 * pulls in the link style CSS and the lexicon links. Each piece is a fresh string derived from the
 * project, the section properties and the build configuration, so no state passes between calls.
 * The branches turn mainly on whether the page is "Simple", whether the Epub version is 3 or
 * higher and whether XHTML is in use.
 */
#include "build/XHTMLPageHead.h"

#include "build/HTMLHandlerConfiguration.h"
#include "build/qbBookGeneration.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "project/wxRichTextLinkStyles.h"

#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextConversions.h"
#include "foundation/XmlEntities.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"

#include <wx/filename.h>

namespace {

// Names and addresses taken from the project go into attributes; a quote or "<" in one must not
// end the attribute or open an element.
wxString Attribute(const wxString& value)
{
    return EscapeXMLEntitiesCopy(value);
}

// A "Simple" page goes without prolog, style sheets, descriptive metadata, inline styles and
// scripts. BuildHTMLHead and BuildHTMLHeadContent both ask here, so they agree on which pages
// those are.
bool IsSimplePage(const qbBuildConfiguration& configuration)
{
    return configuration.GetEffectiveHTMLVersion() == "Simple";
}

// "(none)" is a stored choice that means the same as an empty value; link style and MathJax
// settings are both tested this way.
bool IsSet(const wxString& value)
{
    return !value.empty() && value != "(none)";
}

// A missing property and an empty one both come back as an empty string, so callers cannot tell
// them apart.
wxString AdvancedProperty(const qbSectionProperties& properties, const wxString& name)
{
    const int index = properties.m_advancedProperties.Find(name);
    return index == wxNOT_FOUND ? wxString() : properties.m_advancedProperties[index].GetString();
}

// "/x", "\x" and "C:x" are absolute wherever the project was made.
bool IsAbsoluteLexiconPath(const wxString& path)
{
    if (path.empty())
        return false;
    if (path[0] == '/' || path[0] == '\\')
        return true;
    // "C:" alone also counts as absolute; BuildLexiconLinks then reduces it to an empty name and
    // writes no link.
    return path.length() >= 2 && path[1] == ':' &&
           ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

wxString LexiconLink(const wxString& fileName, const wxString& language)
{
    wxString link = "<link rel=\"pronunciation\" type=\"application/pls+xml\"";
    if (!language.empty())
        link << " hreflang=\"" << Attribute(language) << "\"";
    link << " href=\"" << Attribute(fileName) << "\"/>\n";
    return link;
}

// The CSS of the section's default link style for every link of the page, written as the build's
// writer writes it; empty when the project has no enabled link style of that name.
wxString DefaultLinkStyleCSS(qbProject& project, const qbBuildConfiguration& configuration,
                             const wxString& name)
{
    const wxRichTextLinkStyles& styles = project.GetProjectData().m_linkStyles;
    const int index = styles.FindEnabledLinkStyle(name);
    if (index == -1)
        return wxString();
    wxRichTextHTMLAdvHandler handler("HTML", "html", wxRICHTEXT_TYPE_HTML);
    // The handler must be configured before it is handed to GetLinkStyleCSS, since its settings,
    // the font size mapping among them, shape the CSS.
    ConfigureHTMLHandler(&project, &configuration, handler,
                         qbBuildHost::Get().GetAdvancedSettingString("Font size mapping"));
    return GetLinkStyleCSS(styles.GetLinkStyle(index), handler, true);
}

wxString GatherLexiconLinks(qbProject* project)
{
    if (!project)
        return wxString();
    // The speech profile's lexicon documents and the PLS files among the media and code documents
    // join the links once the project can hold those kinds of document; until then it has none.
    const std::vector<qbLexiconLink> profileLexicons;
    std::vector<qbLexiconLink> epubLexicons;
    const qbEpubLexiconArray& lexicons = project->GetProjectData().m_accessibilitySettings.m_lexicons;
    // The file name is looked up by position and the language read from the entry at that same
    // position, so the index must stay in step with the array.
    for (size_t i = 0; i < lexicons.size(); ++i)
        epubLexicons.push_back(
            {project->GetEpubLexiconFileName(static_cast<int>(i)), lexicons[i]->m_language});
    const wxArrayString plsFileNames;
    return BuildLexiconLinks(profileLexicons, epubLexicons, plsFileNames);
}

} // namespace

wxString BuildHTMLProlog(const qbBuildConfiguration* configuration, const wxString& encoding)
{
    wxString text;
    // A null configuration falls through both tests to the fullest form: the XML declaration
    // followed by the XHTML 1.1 document type.
    if (!configuration || configuration->GetEffectiveUseXHTML() == "yes")
        text << "<?xml version=\"1.0\" encoding=\"" << encoding << "\" ?>\n";
    if (configuration && configuration->GetEpubVersionNumber() >= 3)
        text << "<!DOCTYPE html>\n";
    else
        text << "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
                "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n";
    return text;
}

wxString BuildHTMLStartTag(qbProject* project, const qbBuildConfiguration* configuration)
{
    wxString language;
    // The book language may hold string table keys, so it is expanded first. With no project, no
    // table in force or an empty result the page declares "en".
    if (project && project->GetStringTableInForce())
        language = qbProject::ExpandStringTableKeys(project->GetStringTableInForce(),
                                                    project->GetBookLanguage(), false);
    if (language.empty())
        language = "en";

    wxString text = "<html ";
    if (configuration) {
        // Namespaces are left out in one case only: HTML version "5" with XHTML not in use.
        // Version "5" with XHTML set to "yes" still gets them.
        if (configuration->GetEffectiveUseXHTML() == "yes" || configuration->GetEffectiveHTMLVersion() != "5")
            text << configuration->GetEffectiveNamespaces();
    } else {
        text << qbXHTML_NAMESPACE_DECLARATION;
    }
    text << " xml:lang=\"" << Attribute(language) << "\"";
    if (configuration && configuration->GetRTLDirection())
        text << " dir=\"rtl\"";
    text << ">\n";
    return text;
}

wxString BuildHTMLHeadContent(qbRichTextScrap* document, qbProject* project,
                              const qbSectionProperties& properties,
                              const qbBuildConfiguration& configuration, const wxString& encoding,
                              const wxString& viewport, const wxString& styleSheetHref)
{
    const bool simple = IsSimplePage(configuration);
    const bool epub3 = configuration.GetEpubVersionNumber() >= 3;
    wxString text;

    // The title is only tested in stripped form, so one with surrounding spaces keeps them. A
    // title of blanks is replaced by the file name without folder and extension: "chapter1.xhtml"
    // gives "chapter1".
    wxString title = document ? document->GetTitle() : wxString();
    // An empty title element is not valid XHTML: an untitled section is named by its file.
    if (title.Strip(wxString::both).empty() && document)
        title = wxFileName(document->GetSafeFileName()).GetName();
    // Escaping comes after the fallback so that an "&" in a file name is covered as well.
    EscapeXMLEntities(title);

    // "Simple" is tested before the Epub version and so wins when both hold. Its line ends without
    // the XML slash because such a page is served as plain HTML.
    if (simple)
        text << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" << encoding << "\">\n";
    else if (epub3)
        text << "<meta charset=\"" << encoding << "\" />\n";
    else
        text << "<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=" << encoding
             << "\" />\n";

    if (configuration.GetGenerateHTML() && !simple) {
        // Each pair holds the name of the advanced property to read and the name of the meta
        // element to write; properties without a value produce no element.
        static const char* const kMetadata[][2] = {
            {"Description", "description"}, {"Author", "author"}, {"Keywords", "keywords"}};
        for (const auto& entry : kMetadata) {
            wxString value = AdvancedProperty(properties, entry[0]);
            if (value.empty())
                continue;
            EscapeXml(value);
            // Inside the attribute a quote would end the value early.
            value.Replace("\"", "&quot;");
            text << "<meta name=\"" << entry[1] << "\" content=\"" << value << "\" />\n";
        }
    }

    // The first source with a value wins: the caller's viewport, then the configuration's if
    // enabled and not empty, then the page size of a fixed-layout document. A width of 600 and a
    // height of 800 give "width=600, height=800". With none of them no viewport is written.
    wxString viewportContent = viewport;
    if (viewportContent.empty()) {
        if (configuration.GetEnableViewport() && !configuration.GetViewportContent().empty())
            viewportContent = configuration.GetViewportContent();
        else if (document && document->IsFixedLayout())
            viewportContent = wxString::Format("width=%s, height=%s", configuration.GetPageWidth(),
                                               configuration.GetPageHeight());
    }
    if (!viewportContent.empty())
        text << "<meta name=\"viewport\" content=\"" << Attribute(viewportContent) << "\" />\n";

    // The section's own sheet follows the shared one, so by the CSS cascade its rules win over
    // shared rules of equal specificity. Swapping the two would let the shared sheet override the
    // section.
    if (!simple) {
        if (!styleSheetHref.empty())
            text << "<link rel=\"stylesheet\" type=\"text/css\" href=\"" << Attribute(styleSheetHref)
                 << "\" />\n";
        if (!properties.m_sectionCSSFileName.empty())
            text << "<link rel=\"stylesheet\" type=\"text/css\" href=\""
                 << Attribute(properties.m_sectionCSSFileName) << "\" />\n";
    }

    if (epub3)
        text << GatherLexiconLinks(project);

    text << "<title>";
    if (configuration.GetGenerateTitleTag())
        text << title;
    text << "</title>\n";

    wxString linkStyleCSS;
    if (project && IsSet(properties.m_defaultLinkStyle))
        linkStyleCSS = DefaultLinkStyleCSS(*project, configuration, properties.m_defaultLinkStyle);

    // The title is the last thing a "Simple" page gets; everything below is for the other pages.
    if (simple)
        return text;

    if (!properties.m_sectionStyles.empty() || !linkStyleCSS.empty()) {
        wxString styles = properties.m_sectionStyles;
        // Keys are expanded before the link style CSS is appended, so only the section's own
        // styles pass through the string table.
        if (configuration.GetReplaceStringsInContent() && project && project->GetStringTableInForce())
            styles = qbProject::ExpandStringTableKeys(project->GetStringTableInForce(), styles, false);
        styles << linkStyleCSS;
        text << "<style type=\"text/css\">\n" << styles;
        // Keeps the closing tag on its own line without adding a blank line when the CSS already
        // ends in a newline.
        if (!styles.empty() && !styles.EndsWith("\n"))
            text << "\n";
        text << "</style>\n";
    }

    if (!properties.m_javaScriptFileName.empty()) {
        // "a.js|b.js" gives two script elements in that order, which is also the order in which
        // the browser runs them. The explicit end tag matters: an HTML parser ignores a
        // self-closing slash on a script element and would swallow the markup after it.
        for (const wxString& item : TokenizeTrimmed(properties.m_javaScriptFileName, "|"))
            text << "<script type=\"text/javascript\" src=\"" << Attribute(item) << "\">"
                 << "</script>\n";
    }

    // The script goes in as it stands, after the linked files, so it can use what they define. A
    // section that wants its script at the bottom gets nothing here.
    if (!properties.m_sectionJavaScript.empty() && !properties.m_javaScriptAtBottom)
        text << "<script type=\"text/javascript\">\n" << properties.m_sectionJavaScript << "\n</script>\n";

    const wxString mathJax = configuration.GetMathJaxScript();
    if (IsSet(mathJax))
        text << "<script type=\"text/javascript\" src=\"" << Attribute(mathJax) << "\">"
             << "</script>\n";
    return text;
}

wxString BuildHTMLHead(qbRichTextScrap* document, qbProject* project, const qbSectionProperties& properties,
                       const qbBuildConfiguration& configuration, const wxString& styleSheetHref,
                       const wxString& encoding, const wxString& viewport)
{
    wxString text;
    // For MP3 generation and "Simple" pages the text begins directly with the html start tag.
    if (!configuration.GetGenerateMP3() && !IsSimplePage(configuration))
        text << BuildHTMLProlog(&configuration, encoding);
    text << BuildHTMLStartTag(project, &configuration);
    text << "<head>\n";
    // The style sheet address comes last here but before the encoding in this function's own
    // parameters. All three are strings, so the compiler would not notice a mix-up.
    text << BuildHTMLHeadContent(document, project, properties, configuration, encoding, viewport,
                                 styleSheetHref);
    text << "</head>\n";
    return text;
}

wxString BuildLexiconLinks(const std::vector<qbLexiconLink>& profileLexicons,
                           const std::vector<qbLexiconLink>& epubLexicons, const wxArrayString& plsFileNames)
{
    wxString text;
    for (const qbLexiconLink& lexicon : profileLexicons) {
        wxString fileName = lexicon.m_fileName;
        // "C:\lex\en.pls" and "/lex/en.pls" both become "en.pls"; "C:en.pls" has no separator, so
        // the two drive characters are cut instead. A relative "lex/en.pls" is kept whole, and a
        // path ending in a separator leaves no name and is skipped.
        if (IsAbsoluteLexiconPath(fileName)) {
            const size_t separator = fileName.find_last_of(wxS("/\\"));
            fileName = separator == wxString::npos ? fileName.Mid(2) : fileName.Mid(separator + 1);
        }
        if (!fileName.empty())
            text << LexiconLink(fileName, lexicon.m_language);
    }
    // Collects the Epub group only: a PLS file that merely matches a speech profile lexicon is
    // still linked.
    wxArrayString written;
    for (const qbLexiconLink& lexicon : epubLexicons) {
        if (lexicon.m_fileName.empty())
            continue;
        text << LexiconLink(lexicon.m_fileName, lexicon.m_language);
        written.Add(lexicon.m_fileName);
    }
    for (const wxString& name : plsFileNames) {
        // The comparison is case-sensitive, so "En.pls" and "en.pls" count as different files. A
        // PLS link carries no language.
        if (written.Index(name, true) == wxNOT_FOUND)
            text << LexiconLink(name, wxString());
    }
    return text;
}
