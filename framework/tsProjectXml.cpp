#include "framework/tsProject.h"
#include "framework/tsRootDocument.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/strconv.h>
#include <wx/xml/xml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <locale>
#include <memory>
#include <sstream>
#include <string>

namespace {

const char* const RootElement = "vantelle-project";
const char* const FileVersion = "1.0.0.0";
const char* const Namespace = "urn:vantelle:project:1.0";

// Deeper nesting than any project tree has; the toolkit's XML classes recurse once per level.
const int MaximumXmlDepth = 2000;
const size_t MaximumXmlSize = size_t(256) * 1024 * 1024;

wxString WithCrLf(const wxString& text)
{
    wxString converted = text;
    converted.Replace(wxT("\r\n"), wxT("\n"));
    converted.Replace(wxT("\n"), wxT("\r\n"));
    return converted;
}

class XmlWriter
{
public:
    XmlWriter(wxOutputStream& stream, const wxString& encoding) : m_stream(stream)
    {
        if (encoding.empty() || encoding.IsSameAs(wxT("UTF-8"), false)) {
            m_encodingName = wxT("UTF-8");
        } else if (encoding == wxT("<System>")) {
            m_encodingName = wxT("UTF-8");
            m_ownConverter = std::make_unique<wxCSConv>(wxT("UTF-8"));
        } else {
            m_encodingName = encoding;
            m_ownConverter = std::make_unique<wxCSConv>(encoding);
        }
    }

    const wxString& GetEncodingName() const { return m_encodingName; }

    // Markup of the file's frame: always UTF-8.
    void WriteFrame(const wxString& text) { WriteBytes(text, wxConvUTF8); }

    // Everything inside the sections goes through the project's encoding.
    void WriteText(const wxString& text)
    {
        WriteBytes(text, m_ownConverter ? static_cast<const wxMBConv&>(*m_ownConverter)
                                        : static_cast<const wxMBConv&>(wxConvUTF8));
    }

    void Indent(int level) { WriteFrame(wxT("\r\n") + wxString(wxT(' '), static_cast<size_t>(2 * level))); }

private:
    void WriteBytes(const wxString& text, const wxMBConv& converter)
    {
        const wxString piece = WithCrLf(text);
        if (piece.empty())
            return;
        size_t length = 0;
        const wxCharBuffer bytes = converter.cWC2MB(piece.wc_str(), piece.length(), &length);
        if (!bytes.data() || length == wxCONV_FAILED) {
            wxLogError(wxT("Problem converting string, please check encoding settings."));
            return;
        }
        m_stream.Write(bytes.data(), length);
    }

    wxOutputStream& m_stream;
    wxString m_encodingName;
    std::unique_ptr<wxCSConv> m_ownConverter;
};

wxString Escape(const wxString& text)
{
    wxString escaped;
    escaped.reserve(text.length());
    for (wxUniChar c : text) {
        switch (c.GetValue()) {
        case '"':
            escaped << wxT("&quot;");
            break;
        case '&':
            escaped << wxT("&amp;");
            break;
        case '<':
            escaped << wxT("&lt;");
            break;
        case '>':
            escaped << wxT("&gt;");
            break;
        default:
            escaped << c;
        }
    }
    return escaped;
}

// The text form of a value; numbers never take the locale's decimal separator.
wxString ValueText(const wxVariant& value)
{
    const wxString type = value.GetType();
    if (type == wxT("bool"))
        return value.GetBool() ? wxT("1") : wxT("0");
    if (type == wxT("long"))
        return wxString::Format(wxT("%ld"), value.GetLong());
    if (type == wxT("double")) {
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text.precision(14);
        text << value.GetDouble();
        return wxString::FromAscii(text.str().c_str());
    }
    return value.MakeString();
}

void WriteValueElement(XmlWriter& writer, const wxVariant& value)
{
    const wxString type = value.GetType();
    wxString element = wxT("<") + type + wxT(" name=\"") + value.GetName() + wxT("\">");
    const wxString text = Escape(ValueText(value));
    element << (type == wxT("string") ? wxT("\"") + text + wxT("\"") : text);
    element << wxT("</") << type << wxT(">");
    writer.WriteText(element);
}

void WriteDocumentElement(XmlWriter& writer, tsDocument* document, int level)
{
    writer.Indent(level);
    writer.WriteText(wxT("<document>"));
    wxVariantArray properties;
    document->SaveProperties(properties);
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        if (properties[i].GetName() == wxT("parent"))
            continue;
        writer.Indent(level + 1);
        WriteValueElement(writer, properties[i]);
    }
    for (tsDocument* child : document->GetChildren())
        WriteDocumentElement(writer, child, level + 1);
    writer.Indent(level);
    writer.WriteText(wxT("</document>"));
}

// Reads the whole stream, refusing more than a project file can sensibly hold.
bool ReadAll(wxInputStream& stream, std::string& bytes)
{
    char buffer[65536];
    while (true) {
        stream.Read(buffer, sizeof(buffer));
        const size_t got = stream.LastRead();
        if (got == 0)
            break;
        if (bytes.size() + got > MaximumXmlSize)
            return false;
        bytes.append(buffer, got);
    }
    return stream.GetLastError() == wxSTREAM_NO_ERROR || stream.GetLastError() == wxSTREAM_EOF;
}

bool IsNameStart(unsigned char c)
{
    return c == '_' || c == ':' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

// The deepest element nesting of the document, counted before any parser sees it. Up to the
// first error the parser's nesting matches this count; past it the parser stops anyway.
bool NestingWithin(const std::string& xml, int maximum)
{
    int depth = 0;
    const size_t size = xml.size();
    size_t i = 0;
    auto skipPast = [&](const char* end) {
        const size_t found = xml.find(end, i);
        i = found == std::string::npos ? size : found + std::char_traits<char>::length(end);
    };
    while (i < size) {
        if (xml[i] != '<') {
            ++i;
            continue;
        }
        if (xml.compare(i, 4, "<!--") == 0) {
            i += 4;
            skipPast("-->");
        } else if (xml.compare(i, 9, "<![CDATA[") == 0) {
            i += 9;
            skipPast("]]>");
        } else if (xml.compare(i, 2, "<?") == 0) {
            i += 2;
            skipPast("?>");
        } else if (xml.compare(i, 2, "<!") == 0) {
            i += 2;
            skipPast(">");
        } else if (xml.compare(i, 2, "</") == 0) {
            --depth;
            i += 2;
            skipPast(">");
        } else if (i + 1 < size && IsNameStart(static_cast<unsigned char>(xml[i + 1]))) {
            ++i;
            char quote = 0;
            bool closed = false;
            for (; i < size; ++i) {
                const char c = xml[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    closed = xml[i - 1] == '/';
                    ++i;
                    break;
                }
            }
            if (!closed && ++depth > maximum)
                return false;
        } else {
            ++i;
        }
    }
    return true;
}

const wxXmlNode* FirstChildElement(const wxXmlNode* node)
{
    for (const wxXmlNode* child = node ? node->GetChildren() : nullptr; child; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE)
            return child;
    }
    return nullptr;
}

wxString ValueElementText(const wxXmlNode* element)
{
    wxString text;
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_TEXT_NODE && child->GetType() != wxXML_CDATA_SECTION_NODE)
            continue;
        wxString piece = child->GetContent();
        if (piece.EndsWith(wxT("\n")))
            piece.RemoveLast();
        if (piece.StartsWith(wxT("\"")))
            piece.erase(0, 1);
        if (piece.EndsWith(wxT("\"")))
            piece.RemoveLast();
        text << piece;
    }
    return text;
}

long CLong(const wxString& text)
{
    const std::string bytes = text.ToStdString(wxConvUTF8);
    errno = 0;
    const long long value = std::strtoll(bytes.c_str(), nullptr, 10);
    // The file format's integers are 32 bits wide: larger values saturate.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<long>(value);
}

double CDouble(const wxString& text)
{
    std::istringstream stream(text.ToStdString(wxConvUTF8));
    stream.imbue(std::locale::classic());
    double value = 0;
    stream >> value;
    return stream.fail() ? 0.0 : value;
}

// One named value; false for a type the file format does not carry.
bool ReadValueElement(const wxXmlNode* element, wxVariant& value)
{
    const wxString type = element->GetName();
    const wxString name = element->GetAttribute(wxT("name"), wxString());
    const wxString text = ValueElementText(element);
    if (type == wxT("string"))
        value = wxVariant(text, name);
    else if (type == wxT("bool"))
        value = wxVariant(CLong(text) != 0, name);
    else if (type == wxT("double"))
        value = wxVariant(CDouble(text), name);
    else if (type == wxT("long"))
        value = wxVariant(CLong(text), name);
    else
        return false;
    return true;
}

} // namespace

bool tsProject::WriteXml(wxOutputStream& stream)
{
    XmlWriter writer(stream, GetEncoding());
    writer.WriteFrame(wxString::Format(wxT("<?xml version=\"%s\" encoding=\"%s\"?>%s"), wxT("1.0"),
                                       writer.GetEncodingName(), wxT("\n")));
    writer.WriteFrame(
        wxString::Format(wxT("<%s version=\"%s\" xmlns=\"%s\">"), RootElement, FileVersion, Namespace));

    writer.Indent(1);
    writer.WriteText(wxT("<header>"));
    wxVariantArray properties;
    GetProperties(properties);
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        if (properties[i].GetName() == wxT("doc_count")) {
            properties.RemoveAt(i);
            break;
        }
    }
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        writer.Indent(2);
        WriteValueElement(writer, properties[i]);
    }
    writer.Indent(1);
    writer.WriteText(wxT("</header>"));

    writer.Indent(1);
    writer.WriteText(wxT("<data>"));
    if (m_dataRoot)
        WriteDocumentElement(writer, m_dataRoot, 2);
    writer.Indent(1);
    writer.WriteText(wxT("</data>"));
    writer.WriteFrame(wxT("\n"));

    writer.Indent(1);
    writer.WriteText(wxT("<documents>"));
    if (m_projectRoot)
        WriteDocumentElement(writer, m_projectRoot, 2);
    writer.Indent(1);
    writer.WriteText(wxT("</documents>"));
    writer.WriteFrame(wxT("\n\n"));
    writer.WriteFrame(wxString::Format(wxT("</%s>\n"), RootElement));
    return true;
}

bool tsProject::ReadXml(wxInputStream& stream)
{
    if (!m_projectRoot || !m_dataRoot)
        return false;
    std::string bytes;
    if (!ReadAll(stream, bytes) || !NestingWithin(bytes, MaximumXmlDepth))
        return false;
    wxXmlDocument document;
    {
        wxLogNull quiet;
        wxMemoryInputStream memory(bytes.data(), bytes.size());
        if (!document.Load(memory, wxT("UTF-8"), wxXMLDOC_NONE) || !document.IsOk())
            return false;
    }
    const wxXmlNode* root = document.GetRoot();
    if (!root || root->GetType() != wxXML_ELEMENT_NODE || root->GetName() != RootElement)
        return false;

    for (const wxXmlNode* section = root->GetChildren(); section; section = section->GetNext()) {
        if (section->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString name = section->GetName();
        if (name == wxT("header")) {
            for (const wxXmlNode* child = section->GetChildren(); child; child = child->GetNext()) {
                wxVariant value;
                if (child->GetType() == wxXML_ELEMENT_NODE && ReadValueElement(child, value))
                    SetProperty(value);
            }
        } else if (name == wxT("data") || name == wxT("documents")) {
            if (const wxXmlNode* top = FirstChildElement(section))
                ReadXmlDocument(top, nullptr, name == wxT("data"));
        }
    }
    return true;
}

void tsProject::ReadXmlDocument(const wxXmlNode* element, tsDocument* parent, bool dataTree)
{
    wxVariantArray values;
    wxString title;
    wxString type;
    bool hasTitle = false;
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() == wxT("document"))
            continue;
        wxVariant value;
        if (!ReadValueElement(child, value))
            continue;
        if (value.GetName() == wxT("title")) {
            title = value.GetString();
            hasTitle = true;
        } else if (value.GetName() == wxT("type") && value.GetType() == wxT("string")) {
            if (value.GetString() == wxT("folder-document"))
                value = wxVariant(wxString(wxT("text-folder-document")), value.GetName());
            type = value.GetString();
        }
        values.Add(value);
    }
    if (type.empty())
        return;

    tsDocument* document = nullptr;
    if (parent) {
        document = CreateDocumentOfType(type);
        if (!document)
            return;
        document->SetProject(this);
        for (size_t i = 0; i < values.GetCount(); ++i)
            document->LoadProperty(values[i]);
        parent->AddChild(document, nullptr);
    } else {
        document = dataTree ? static_cast<tsDocument*>(m_dataRoot) : static_cast<tsDocument*>(m_projectRoot);
        if (hasTitle && document->GetTitle() != title)
            document->SetTitle(title);
    }
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == wxT("document"))
            ReadXmlDocument(child, document, dataTree);
    }
}
