// Lexicons as W3C PLS documents. The reader is a streaming expat parser that refuses any
// document that declares entities, never loads anything from outside, and stops at limits of
// size and depth, so that a hostile lexicon can neither reach other files nor exhaust memory.

#include "speech/wxTTSLexicon.h"

#include <wx/txtstrm.h>
#include <wx/wfstream.h>

#include <expat.h>

#include <string>
#include <vector>

namespace {

constexpr size_t MaxDocumentBytes = 64 * 1024 * 1024;
constexpr int MaxDepth = 256;

wxString Escaped(const wxString& text)
{
    wxString result = text;
    EscapeXmlText(result);
    return result;
}

wxString Attribute(const wxString& name, const wxString& value)
{
    return " " + name + "=\"" + value + "\"";
}

struct PLSReader
{
    wxTTSLexicon* lexicon = nullptr;
    XML_Parser parser = nullptr;
    wxTTSLexiconInfo info;
    std::vector<wxTTSLexiconEntry> entries;
    int depth = 0;
    bool refused = false;

    // The element being read inside a lexeme, and the text and comments gathered for it.
    wxString element;
    std::vector<std::pair<wxString, wxString>> elementAttributes;
    wxString text;
    wxString comments;
    bool inLexeme = false;
    wxTTSLexiconEntry entry;

    static wxString Get(const XML_Char** attributes, const char* name)
    {
        for (int i = 0; attributes[i]; i += 2)
            if (strcmp(attributes[i], name) == 0)
                return wxString::FromUTF8(attributes[i + 1]);
        return wxString();
    }

    void Refuse()
    {
        refused = true;
        XML_StopParser(parser, XML_FALSE);
    }

    void Start(const XML_Char* name, const XML_Char** attributes)
    {
        if (++depth > MaxDepth)
            return Refuse();
        const wxString tag = wxString::FromUTF8(name);
        if (depth == 1)
        {
            for (int i = 0; attributes[i]; i += 2)
            {
                const wxString key = wxString::FromUTF8(attributes[i]);
                const wxString value = wxString::FromUTF8(attributes[i + 1]);
                if (key == "version")
                    continue;
                if (key == "alphabet")
                    info.m_alphabet = value;
                else if (key == "xml:lang")
                    info.m_language = value;
                else
                    info.m_namespaces += (info.m_namespaces.empty() ? "" : " ") + key + "=\"" + value + "\"";
            }
            return;
        }
        if (depth == 2)
        {
            if (tag == "meta")
                for (int i = 0; attributes[i]; i += 2)
                    info.m_meta += (info.m_meta.empty() ? "" : " ") + wxString::FromUTF8(attributes[i]) + "=\""
                                   + wxString::FromUTF8(attributes[i + 1]) + "\"";
            else if (tag == "lexeme")
            {
                inLexeme = true;
                entry = wxTTSLexiconEntry();
                const wxString role = Get(attributes, "role");
                const wxString id = Get(attributes, "xml:id");
                if (!role.empty())
                    SetAttribute(entry.m_attributes, "role", role);
                if (!id.empty())
                    SetAttribute(entry.m_attributes, "xml:id", id);
            }
            return;
        }
        if (depth == 3 && inLexeme)
        {
            element = tag;
            text.clear();
            comments.clear();
            elementAttributes.clear();
            for (const char* key : {"alphabet", "prefer"})
                elementAttributes.emplace_back(key, Get(attributes, key));
        }
    }

    wxString ElementAttribute(const char* name) const
    {
        for (const auto& pair : elementAttributes)
            if (pair.first == name)
                return pair.second;
        return wxString();
    }

    void End(const XML_Char*)
    {
        if (depth == 3 && inLexeme && !element.empty())
        {
            wxTTSLexiconEntryData data;
            data.m_text = text.Strip(wxString::both);
            data.m_comments = comments;
            if (element == "grapheme")
                entry.m_spellings.push_back(data);
            else if (element == "alias")
                entry.m_aliases.push_back(data);
            else if (element == "phoneme")
            {
                wxString alphabet = ElementAttribute("alphabet");
                if (alphabet.empty())
                    alphabet = info.m_alphabet;
                if (alphabet.empty())
                    alphabet = "unknown";
                SetAttribute(data.m_attributes, "alphabet", alphabet);
                wxTTSLexiconEntryPhoneme pronunciation;
                pronunciation.m_texts.push_back(data);
                if (ElementAttribute("prefer") == "true")
                    SetAttribute(pronunciation.m_attributes, "prefer", "true");
                entry.m_pronunciations.push_back(pronunciation);
            }
            else if (element == "example")
                entry.m_example += (entry.m_example.empty() ? "" : " ") + data.m_text;
            element.clear();
        }
        else if (depth == 2 && inLexeme)
        {
            entries.push_back(entry);
            inLexeme = false;
        }
        --depth;
    }

    void Text(const XML_Char* data, int length)
    {
        // Only the element's own text, not that of anything nested in it.
        if (depth == 3 && inLexeme && !element.empty())
            text += wxString::FromUTF8(data, size_t(length));
    }

    void Comment(const XML_Char* data)
    {
        wxString comment = wxString::FromUTF8(data);
        comment.Trim().Trim(false);
        if (depth == 3 && inLexeme && !element.empty())
            comments += (comments.empty() ? "" : " ") + comment;
        else if (depth == 2 && inLexeme)
            entry.m_comments += (entry.m_comments.empty() ? "" : " ") + comment;
    }
};

} // namespace

bool wxTTSLexicon::WritePLS(wxOutputStream& stream, const wxString& alphabetSelection) const
{
    wxTextOutputStream out(stream, wxEOL_NATIVE, wxConvUTF8);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << "\n";
    out << "<lexicon" << Attribute("version", "1.0");
    if (!m_info.m_namespaces.empty())
        out << " " << m_info.m_namespaces;
    else
        out << Attribute("xmlns", "http://www.w3.org/2005/01/pronunciation-lexicon")
            << Attribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance")
            << Attribute("xsi:schemaLocation", "http://www.w3.org/2005/01/pronunciation-lexicon "
                                               "http://www.w3.org/TR/2007/CR-pronunciation-lexicon-20071212/pls.xsd");
    const bool single = !alphabetSelection.empty() && alphabetSelection.find_first_of("*?,") == wxString::npos;
    const wxString rootAlphabet = single ? alphabetSelection : m_info.m_alphabet;
    if (!rootAlphabet.empty())
        out << Attribute("alphabet", rootAlphabet);
    if (!m_info.m_language.empty())
        out << Attribute("xml:lang", m_info.m_language);
    out << ">" << "\n";
    if (!m_info.m_meta.empty())
    {
        out << m_info.m_meta << "\n";
        if (!m_info.m_metadata.empty())
            out << m_info.m_metadata << "\n";
    }
    for (const wxTTSLexiconEntry& entry : m_entries)
    {
        if (entry.m_aliases.empty() && !entry.HasPronunciationFor(alphabetSelection))
            continue;
        out << "  <lexeme";
        const wxString role = GetAttribute(entry.m_attributes, "role");
        const wxString id = GetAttribute(entry.m_attributes, "xml:id");
        if (!role.empty())
            out << Attribute("role", role);
        if (!id.empty())
            out << Attribute("xml:id", id);
        out << ">" << "\n";
        for (const auto& spelling : entry.m_spellings)
            out << "    <grapheme>" << Escaped(spelling.m_text) << "</grapheme>" << "\n";
        for (const auto& pronunciation : entry.m_pronunciations)
            for (const auto& text : pronunciation.m_texts)
            {
                if (!wxTTSLexiconEntryPhoneme::TextMatchesAlphabets(alphabetSelection, text))
                    continue;
                out << "    <phoneme";
                const wxString alphabet = GetAttribute(text.m_attributes, "alphabet");
                if (!alphabet.empty() && alphabet != rootAlphabet)
                    out << Attribute("alphabet", alphabet);
                if (GetAttribute(pronunciation.m_attributes, "prefer") == "true")
                    out << Attribute("prefer", "true");
                out << ">" << Escaped(text.m_text) << "</phoneme>" << "\n";
            }
        for (const auto& alias : entry.m_aliases)
            out << "    <alias>" << Escaped(alias.m_text) << "</alias>" << "\n";
        if (!entry.m_comments.empty())
        {
            // Two hyphens would end the comment early.
            wxString comments = Escaped(entry.m_comments);
            while (comments.Replace("--", "- -"))
            {
            }
            out << "    <!-- " << comments << " -->" << "\n";
        }
        if (!entry.m_example.empty())
            out << "    <example>" << Escaped(entry.m_example) << "</example>" << "\n";
        out << "  </lexeme>" << "\n";
    }
    out << "</lexicon>" << "\n";
    out.Flush();
    return true;
}

bool wxTTSLexicon::SavePLSFile(const wxString& path, const wxString& alphabetSelection) const
{
    wxFFileOutputStream file(path);
    if (!file.IsOk())
        return false;
    return WritePLS(file, alphabetSelection) && file.Close();
}

bool wxTTSLexicon::ReadPLS(wxInputStream& stream, bool clearEntries)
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
        if (bytes.size() > MaxDocumentBytes)
            return false;
    }

    PLSReader reader;
    reader.info = m_info;
    reader.info.m_namespaces.clear();
    reader.info.m_meta.clear();
    reader.info.m_metadata.clear();
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser)
        return false;
    reader.parser = parser;
    XML_SetUserData(parser, &reader);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            static_cast<PLSReader*>(data)->Start(name, attributes);
        },
        [](void* data, const XML_Char* name) { static_cast<PLSReader*>(data)->End(name); });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
        static_cast<PLSReader*>(data)->Text(text, length);
    });
    XML_SetCommentHandler(parser, [](void* data, const XML_Char* text) { static_cast<PLSReader*>(data)->Comment(text); });
    // A lexicon needs no entities of its own; declaring any is how documents reach outside files or
    // multiply themselves.
    XML_SetEntityDeclHandler(parser, [](void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                        const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<PLSReader*>(data)->Refuse();
    });
    const bool parsed = XML_Parse(parser, bytes.data(), int(bytes.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    if (!parsed || reader.refused || reader.depth != 0)
        return false;

    if (clearEntries)
        m_entries.clear();
    m_info = reader.info;
    for (auto& entry : reader.entries)
        m_entries.push_back(std::move(entry));
    m_index.clear();
    return true;
}

bool wxTTSLexicon::LoadPLSFile(const wxString& path, bool clearEntries)
{
    wxFFileInputStream file(path);
    if (!file.IsOk())
        return false;
    return ReadPLS(file, clearEntries);
}
