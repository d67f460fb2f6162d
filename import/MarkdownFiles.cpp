/*
 * Turns Markdown text into a complete HTML page with cmark-gfm, recognises Markdown files by
 * extension and finds a document's title. One extension list feeds both the file test and the
 * wildcard, so a new extension is added in one place. Rendering lets cmark finish first and then
 * rewrites the markers it left in the HTML, while the title search reads the raw lines without
 * parsing them.
 */
#include "import/MarkdownFiles.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <wx/tokenzr.h>

#include <cstdlib>
#include <mutex>

namespace {

// Wraps text between the markers in an element, outside tags and outside code: the renderer
// leaves these pieces of syntax as they are.
std::string WrapMarkedText(const std::string& html, const std::string& marker, const std::string& element)
{
    std::string out;
    out.reserve(html.size());
    int codeDepth = 0;
    size_t i = 0;
    while (i < html.size()) {
        if (html[i] == '<') {
            const size_t end = html.find('>', i);
            const std::string tag = html.substr(i, end == std::string::npos ? std::string::npos : end - i + 1);
            // A code element inside pre raises the depth to 2, so markers count again only after
            // both have closed.
            if (tag.rfind("<code", 0) == 0 || tag.rfind("<pre", 0) == 0)
                ++codeDepth;
            else if ((tag.rfind("</code", 0) == 0 || tag.rfind("</pre", 0) == 0) && codeDepth > 0)
                --codeDepth;
            out += tag;
            if (end == std::string::npos)
                break;
            i = end + 1;
            continue;
        }
        if (codeDepth == 0 && html.compare(i, marker.size(), marker) == 0) {
            // The closing marker must come before the next tag and enclose some text.
            const size_t close = html.find(marker, i + marker.size());
            const size_t nextTag = html.find('<', i);
            // In "a ==b== c" the marker is at 2 and its partner at 5, so "b" is wrapped and
            // scanning resumes at 7; "====" encloses nothing and stays as text.
            if (close != std::string::npos && close > i + marker.size() &&
                (nextTag == std::string::npos || close < nextTag) && html[i + marker.size()] != ' ') {
                out += "<" + element + ">" + html.substr(i + marker.size(), close - i - marker.size()) + "</" +
                       element + ">";
                i = close + marker.size();
                continue;
            }
        }
        out += html[i++];
    }
    return out;
}

void AttachExtension(cmark_parser* parser, const char* name)
{
    // A name cmark does not know is skipped, leaving that syntax unrendered.
    if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name))
        cmark_parser_attach_syntax_extension(parser, extension);
}

} // namespace

const wxArrayString& GetMarkdownExtensions()
{
    static const wxArrayString extensions = [] {
        wxArrayString list;
        for (const char* extension : {"md", "markdown", "mdown", "mkdn", "text"})
            list.Add(extension);
        return list;
    }();
    return extensions;
}

bool IsMarkdownFile(const wxString& extension)
{
    // Expects the extension without its dot, in either case: "MD" matches, ".md" does not.
    return GetMarkdownExtensions().Index(extension.Lower()) != wxNOT_FOUND;
}

wxString GetMarkdownWildcard()
{
    wxString wildcard;
    for (const wxString& extension : GetMarkdownExtensions()) {
        if (!wildcard.empty())
            wildcard += ";";
        wildcard += "*." + extension;
    }
    return wildcard;
}

wxString MakeFileFilter(const wxString& extensions, const wxString& description)
{
    // No space is added: "Markdown " with "*.md" gives "Markdown (*.md)|*.md".
    return description + "(" + extensions + ")|" + extensions;
}

wxString GetMarkdownTitle(const wxString& markdown)
{
    // The null escape character keeps wxSplit from treating backslashes as escapes.
    wxArrayString lines = wxSplit(markdown, '\n', '\0');
    for (size_t i = 0; i < lines.size(); ++i) {
        wxString line = lines[i];
        line.Trim(true);
        wxString first = line.BeforeFirst(' ');
        wxString rest = line.Contains(" ") ? line.AfterFirst(' ') : wxString();
        first.Trim(true).Trim(false);
        rest.Trim(true).Trim(false);
        if (!rest.empty() && !first.empty() && first.length() <= 6 && first.find_first_not_of('#') == wxString::npos) {
            const wxString last = rest.AfterLast(' ');
            // Drops a closing run: "## Intro ##" leaves "Intro ##", then "Intro". The space test
            // keeps a title that is a single word.
            if (!last.empty() && last.StartsWith("#") && rest.Contains(" ")) {
                rest = rest.BeforeLast(' ');
                rest.Trim(true);
            }
            return rest;
        }
        // An underline needs text on the line before it, so a rule after a blank line or at the
        // very start gives no title.
        if (i > 0 && line.length() > 2 && (line.StartsWith("===") || line.StartsWith("---"))) {
            wxString above = lines[i - 1];
            above.Trim(true);
            if (!above.empty())
                return above;
        }
    }
    return wxString();
}

std::string RenderMarkdownToHTML(const std::string& markdown)
{
    static std::once_flag registered;
    std::call_once(registered, [] { cmark_gfm_core_extensions_ensure_registered(); });
    const int options = CMARK_OPT_FOOTNOTES | CMARK_OPT_UNSAFE | CMARK_OPT_SMART;
    cmark_parser* parser = cmark_parser_new(options);
    for (const char* name : {"table", "strikethrough", "autolink", "tasklist"})
        AttachExtension(parser, name);
    cmark_parser_feed(parser, markdown.data(), markdown.size());
    cmark_node* document = cmark_parser_finish(parser);
    // The extension list belongs to the parser, so the parser is freed only after rendering.
    char* rendered = cmark_render_html(document, options, cmark_parser_get_syntax_extensions(parser));
    std::string body = rendered ? rendered : "";
    std::free(rendered);
    cmark_node_free(document);
    cmark_parser_free(parser);
    // Highlights go first, and their tags then bound the superscript search: "==x^2^==" gets both,
    // "^a==b==^" only the highlight.
    body = WrapMarkedText(body, "==", "mark");
    body = WrapMarkedText(body, "^", "sup");
    return "<html>\n<head>\n<meta charset=\"utf-8\">\n</head>\n<body>\n" + body + "</body>\n</html>\n";
}
