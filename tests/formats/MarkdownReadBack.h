#pragma once

// Markdown read back as cmark-gfm reads it (tables, strikethrough and footnotes on), written down
// as one line per structure that matters to a reader: headings with their level, list items with
// their depth, emphasis, links, pictures and notes. Tests compare these lines with the source.

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace quobe::test {

struct MarkdownReading
{
    // "h2 The Garden", "item 1 Roses", "em open", "strong wide", "link #roses the roses",
    // "image assets/image1.png", "note It had been locked for years.", "table", "table_cell Bed", "noteref";
    // notes in the order of their references.
    std::vector<std::string> structure;
    // Every text the reader shows, in order, notes where cmark puts them (at the end); the
    // alternative texts of pictures are not shown.
    std::string text;
};

inline std::string MarkdownNodeText(cmark_node* node)
{
    std::string text;
    cmark_iter* iter = cmark_iter_new(node);
    cmark_event_type event;
    while ((event = cmark_iter_next(iter)) != CMARK_EVENT_DONE) {
        cmark_node* current = cmark_iter_get_node(iter);
        if (event != CMARK_EVENT_ENTER)
            continue;
        const cmark_node_type type = cmark_node_get_type(current);
        if (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE) {
            text += cmark_node_get_literal(current);
        } else if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK) {
            text += " ";
        } else if (type == CMARK_NODE_PARAGRAPH && !text.empty()) {
            text += " ";
        }
    }
    cmark_iter_free(iter);
    return text;
}

inline MarkdownReading ReadMarkdown(const std::string& markdown)
{
    static std::once_flag registered;
    std::call_once(registered, [] { cmark_gfm_core_extensions_ensure_registered(); });
    const int options = CMARK_OPT_FOOTNOTES;
    cmark_parser* parser = cmark_parser_new(options);
    for (const char* name : {"table", "strikethrough"})
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(parser, extension);
    cmark_parser_feed(parser, markdown.data(), markdown.size());
    cmark_node* document = cmark_parser_finish(parser);

    MarkdownReading reading;
    cmark_iter* iter = cmark_iter_new(document);
    cmark_event_type event;
    int depth = 0;
    int inPicture = 0;
    while ((event = cmark_iter_next(iter)) != CMARK_EVENT_DONE) {
        cmark_node* node = cmark_iter_get_node(iter);
        const cmark_node_type type = cmark_node_get_type(node);
        if (type == CMARK_NODE_LIST) {
            depth += event == CMARK_EVENT_ENTER ? 1 : -1;
            continue;
        }
        if (type == CMARK_NODE_IMAGE)
            inPicture += event == CMARK_EVENT_ENTER ? 1 : -1;
        if (event == CMARK_EVENT_EXIT)
            continue;
        const char* typeName = cmark_node_get_type_string(node);
        switch (type) {
        case CMARK_NODE_HEADING:
            reading.structure.push_back("h" + std::to_string(cmark_node_get_heading_level(node)) + " " +
                                        MarkdownNodeText(node));
            break;
        case CMARK_NODE_ITEM:
            reading.structure.push_back("item " + std::to_string(depth) + " " + MarkdownNodeText(node));
            break;
        case CMARK_NODE_EMPH:
            reading.structure.push_back("em " + MarkdownNodeText(node));
            break;
        case CMARK_NODE_STRONG:
            reading.structure.push_back("strong " + MarkdownNodeText(node));
            break;
        case CMARK_NODE_LINK:
            reading.structure.push_back(std::string("link ") + cmark_node_get_url(node) + " " +
                                        MarkdownNodeText(node));
            break;
        case CMARK_NODE_IMAGE:
            reading.structure.push_back(std::string("image ") + cmark_node_get_url(node));
            break;
        case CMARK_NODE_FOOTNOTE_REFERENCE:
            reading.structure.push_back("noteref");
            break;
        case CMARK_NODE_FOOTNOTE_DEFINITION:
            reading.structure.push_back("note " + MarkdownNodeText(node));
            break;
        case CMARK_NODE_HTML_INLINE:
            if (const char* literal = cmark_node_get_literal(node))
                reading.structure.push_back(std::string("html ") + literal);
            break;
        case CMARK_NODE_TEXT:
        case CMARK_NODE_CODE:
            if (inPicture)
                break;
            reading.text += cmark_node_get_literal(node);
            reading.text += " ";
            break;
        default:
            if (typeName && std::strcmp(typeName, "table") == 0)
                reading.structure.push_back("table");
            else if (typeName && (std::strcmp(typeName, "table_cell") == 0 ||
                                  std::strcmp(typeName, "strikethrough") == 0))
                reading.structure.push_back(std::string(typeName) + " " + MarkdownNodeText(node));
            break;
        }
    }
    cmark_iter_free(iter);
    cmark_node_free(document);
    cmark_parser_free(parser);
    return reading;
}

} // namespace quobe::test
