/*
 * Finds children of an XML node by name and gathers the text beneath them. The text getters are
 * layered: GetXmlChildrenTexts uses GetXmlChildTextUnescaped, which decodes the result of
 * GetXmlChildText, which in turn joins FindXmlChildElement to GetXmlNodeText. The tree is only
 * read, and returned nodes still belong to it. The finders need a non-null node.
 */
#include "ui/XmlNodeText.h"

#include <wx/xml/xml.h>

#include <vector>

namespace {

wxString DecodeBackslashEscapes(const wxString& text)
{
    wxString result;
    result.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        if (c != wxT('\\')) {
            result += c;
            continue;
        }
        wxString::const_iterator next = it + 1;
        if (next == text.end()) {
            // A lone backslash at the very end has nothing to pair with and is kept.
            result += c;
            break;
        }
        const wxUniChar escaped = *next;
        if (escaped == wxT('n'))
            result += wxT('\n');
        else if (escaped == wxT('r'))
            result += wxT('\r');
        else if (escaped == wxT('t'))
            result += wxT('\t');
        else {
            // Both characters are consumed together, so in two backslashes followed by n the
            // second backslash does not start an escape and the text stays as it was.
            result += c;
            result += escaped;
        }
        it = next;
    }
    return result;
}

} // namespace

wxXmlNode* FindXmlChildElement(wxXmlNode* node, const wxString& name)
{
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name)
            return child;
    return nullptr;
}

wxXmlNode* FindXmlChild(const wxString& name, wxXmlNode* node)
{
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        if (child->GetName() == name)
            return child;
    return nullptr;
}

bool HasXmlChildElement(wxXmlNode* node, const wxString& name)
{
    return FindXmlChildElement(node, name) != nullptr;
}

wxString GetXmlNodeText(wxXmlNode* node)
{
    wxString text;
    if (!node)
        return text;
    // Depth first without recursion, so that a hostile nesting depth cannot
    // exhaust the stack: each entry is the sibling to resume with.
    std::vector<wxXmlNode*> resume;
    wxXmlNode* current = node->GetChildren();
    while (current || !resume.empty()) {
        if (!current) {
            current = resume.back();
            resume.pop_back();
            continue;
        }
        switch (current->GetType()) {
        case wxXML_ELEMENT_NODE:
            // The sibling may be null; popping it later just moves on to the next entry. For
            // <a>x<b>y</b>z</a>, z is pushed at b, y is read, then z is resumed, giving "xyz".
            resume.push_back(current->GetNext());
            current = current->GetChildren();
            continue;
        case wxXML_TEXT_NODE:
        case wxXML_CDATA_SECTION_NODE:
            text += current->GetContent();
            break;
        default:
            break;
        }
        current = current->GetNext();
    }
    return text;
}

wxString GetXmlChildText(wxXmlNode* node, const wxString& name)
{
    if (name.empty())
        return GetXmlNodeText(node);
    // A missing child arrives as null and so reads as empty text.
    return GetXmlNodeText(FindXmlChildElement(node, name));
}

wxString GetXmlChildTextUnescaped(wxXmlNode* node, const wxString& name)
{
    return DecodeBackslashEscapes(GetXmlChildText(node, name));
}

wxArrayString GetXmlChildrenTexts(wxXmlNode* node, const wxString& name)
{
    wxArrayString texts;
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetName() != name)
            continue;
        // The empty name selects the child's own text.
        const wxString text = GetXmlChildTextUnescaped(child, wxString());
        if (!text.empty())
            texts.Add(text);
    }
    return texts;
}
