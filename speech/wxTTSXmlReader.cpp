/*
 * Turns a whole XML stream into calls of a reader's OnStart, OnEnd, OnText and OnComment by way of
 * expat. Parse first gathers the bytes, then hands them to the parser in one call, and the
 * callbacks find their reader through the user data pointer. Breaking the depth limit or declaring
 * an entity sets m_refused and stops the parser, so Parse answers false; events delivered before
 * that are not taken back.
 */
#include "speech/wxTTSXmlReader.h"

#include <expat.h>

#include <string>

namespace {

constexpr size_t MaxDocumentBytes = 64 * 1024 * 1024;
// 256 nested elements are accepted; the start tag of a 257th refuses the document.
constexpr int MaxDepth = 256;

} // namespace

struct wxTTSXmlReaderEvents
{
    // XML_FALSE makes the stop final: XML_Parse then reports an error and cannot be resumed.
    static void Refuse(wxTTSXmlReader* reader)
    {
        reader->m_refused = true;
        XML_StopParser(static_cast<XML_Parser>(reader->m_parser), XML_FALSE);
    }

    static void Start(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        auto* reader = static_cast<wxTTSXmlReader*>(data);
        // Counted up before OnStart and down after OnEnd, so both see the same depth for one
        // element: a root with one child gives 1, 2, 2, 1.
        if (++reader->m_depth > MaxDepth)
            return Refuse(reader);
        wxTTSXmlReader::Attributes list;
        // Names and values alternate in the array, and a null name ends it.
        for (int i = 0; attributes[i]; i += 2)
            list.emplace_back(wxString::FromUTF8(attributes[i]), wxString::FromUTF8(attributes[i + 1]));
        reader->OnStart(wxString::FromUTF8(name), list);
    }

    static void End(void* data, const XML_Char* name)
    {
        auto* reader = static_cast<wxTTSXmlReader*>(data);
        reader->OnEnd(wxString::FromUTF8(name));
        --reader->m_depth;
    }

    // The text is not null-terminated, so the length is needed, and expat may split one run of
    // text over several calls.
    static void Text(void* data, const XML_Char* text, int length)
    {
        static_cast<wxTTSXmlReader*>(data)->OnText(wxString::FromUTF8(text, size_t(length)));
    }

    static void Comment(void* data, const XML_Char* text)
    {
        static_cast<wxTTSXmlReader*>(data)->OnComment(wxString::FromUTF8(text));
    }

    static void Entity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                       const XML_Char*, const XML_Char*)
    {
        Refuse(static_cast<wxTTSXmlReader*>(data));
    }
};

// An absent attribute and an empty one give the same result.
wxString wxTTSXmlReader::Find(const Attributes& attributes, const char* name)
{
    for (const auto& pair : attributes)
        if (pair.first == name)
            return pair.second;
    return wxString();
}

bool wxTTSXmlReader::Parse(wxInputStream& stream)
{
    std::string bytes;
    char buffer[65536];
    while (stream.IsOk() && !stream.Eof())
    {
        stream.Read(buffer, sizeof buffer);
        const size_t got = stream.LastRead();
        if (got == 0)
            break;
        bytes.append(buffer, got);
        // Staying within 67,108,864 bytes also keeps the size inside the int that XML_Parse takes.
        if (bytes.size() > MaxDocumentBytes)
            return false;
    }
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser)
        return false;
    m_parser = parser;
    m_depth = 0;
    m_refused = false;
    XML_SetUserData(parser, this);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetElementHandler(parser, wxTTSXmlReaderEvents::Start, wxTTSXmlReaderEvents::End);
    XML_SetCharacterDataHandler(parser, wxTTSXmlReaderEvents::Text);
    XML_SetCommentHandler(parser, wxTTSXmlReaderEvents::Comment);
    // Speech files need no entities of their own; declaring any is how documents reach outside
    // files or multiply themselves.
    XML_SetEntityDeclHandler(parser, wxTTSXmlReaderEvents::Entity);
    const bool parsed = XML_Parse(parser, bytes.data(), int(bytes.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    m_parser = nullptr;
    return parsed && !m_refused && m_depth == 0;
}
