/*
 * Turns the book's metadata elements into the XML lines of the package document, in the form the
 * Epub version asks for. WriteMetaDataElement writes one element per instance; up to Epub 2 the
 * instance's properties become attributes, while in Epub 3 they follow as meta elements that
 * refine it by id. ConvertIdentifiersForEpub3 rewrites the identifier instances in place, so it
 * has to run before they are written for its result to show. Keywords are expanded only when a
 * book information object is given.
 */
#include "build/EpubText.h"

#include "foundation/XmlEntities.h"
#include "project/ebBasicInfo.h"
#include "project/ebEpubOptions.h"

namespace {

// A letter at the start or after a blank, "-" or "/" upper case, every other letter lower case.
wxString ToTitleCase(const wxString& text)
{
    wxString result;
    bool start = true;
    for (wxUniChar c : text) {
        result += start ? wxString(c).Upper() : wxString(c).Lower();
        // Sets the state for the next character: "sound-RECORDING" becomes "Sound-Recording".
        start = c == ' ' || c == '-' || c == '/';
    }
    return result;
}

// Without an info object the text is only trimmed, so a value of blanks alone counts as empty for
// the callers.
wxString Expanded(const wxString& text, const ebBasicInfo* info)
{
    wxString result = info ? info->ExpandKeywords(text) : text;
    result.Trim(true).Trim(false);
    return result;
}

// Epub 3 refinements name these two properties without the prefix; other names pass unchanged.
wxString Epub3AttributeName(const wxString& name)
{
    if (name == "opf:role")
        return "role";
    if (name == "opf:file-as")
        return "file-as";
    return name;
}

} // namespace

// Returns an empty string for an element without a name or without any text to write. The fallback
// replaces an empty Value in each instance. Null options mean Epub 2 and no DAISY book.
wxString WriteMetaDataElement(const ebMetaDataElement& element, const wxString& indent,
                              const wxString& fallback, const ebBasicInfo* info, const ebEpubOptions* options)
{
    const int version = options ? options->GetEpubVersionNumber() : 2;
    const bool daisy = options && options->IsDtb();
    if (element.m_elementName.empty())
        return wxString();

    const wxString& elementName = element.m_elementName;
    const bool hasPrefix = elementName.Contains(":");
    const wxString idBase = hasPrefix ? elementName.AfterFirst(':') : elementName;
    // DAISY capitalizes the part after the prefix: "dc:title" is written as "dc:Title". The ids
    // keep the spelling of idBase.
    const wxString writtenName =
        daisy && hasPrefix ? elementName.BeforeFirst(':') + ":" + ToTitleCase(idBase) : elementName;
    // A meta element is itself the refining kind: in Epub 3 its property, name and content belong on
    // it, and refinements of it would leave it without the property a package document requires.
    const bool attributesOnElement = version <= 2 || elementName == "meta";

    wxString out;
    for (size_t n = 0; n < element.m_instances.GetCount(); ++n) {
        const EpProperties& instance = element.m_instances[n];
        wxString id = instance.GetString("id");
        // The refinements need an id to point to, so one is made from name and position: the
        // second "dc:creator" gets "creator2". The position counts skipped instances too, so the
        // numbers may have gaps.
        if (id.empty())
            id = wxString::Format("%s%d", idBase, static_cast<int>(n + 1));
        wxString language = instance.GetString("xml:lang");
        if (language.empty())
            language = instance.GetString("lang");
        wxString text =
            info ? info->ExpandKeywords(instance.GetString("Value")) : instance.GetString("Value");
        if (text.empty())
            text = fallback;
        text.Trim(true).Trim(false);
        // A meta element can carry all its information in attributes, so it is written even
        // without text.
        if (text.empty() && elementName != "meta")
            continue;
        EscapeXMLEntities(text);

        out << indent << "<" << writtenName;
        if (attributesOnElement) {
            for (size_t i = 0; i < instance.GetCount(); ++i) {
                const EpProperty* attribute = instance.GetNth(static_cast<long>(i));
                const wxString value = Expanded(attribute->GetText(), info);
                // Value has already become the element's text and must not appear again as an
                // attribute.
                if (value.empty() || attribute->GetName() == "Value")
                    continue;
                out << " " << attribute->GetName() << "=\"" << EscapeXMLEntitiesCopy(value) << "\"";
            }
        } else {
            out << " id=\"" << EscapeXMLEntitiesCopy(id) << "\"";
            if (!language.empty())
                out << " xml:lang=\"" << EscapeXMLEntitiesCopy(language) << "\"";
        }
        out << ">" << text << "</" << writtenName << ">\n";

        if (!attributesOnElement) {
            for (size_t i = 0; i < instance.GetCount(); ++i) {
                const EpProperty* attribute = instance.GetNth(static_cast<long>(i));
                const wxString name = Epub3AttributeName(attribute->GetName());
                // The id and the language are already on the element itself, and Value is its
                // text; what is left becomes refinements.
                if (name == "id" || name == "xml:lang" || name == "lang" || name == "Value")
                    continue;
                wxString value = Expanded(attribute->GetText(), info);
                if (value.empty())
                    continue;
                EscapeXMLEntities(value);
                wxString scheme;
                // The value may carry its scheme after a bar: "15|onix:codelist5" gives scheme
                // "onix:codelist5" and text "15". Escaping came before the split, so both halves
                // go out as they are.
                if (value.Contains("|")) {
                    scheme = value.AfterFirst('|');
                    value = value.BeforeFirst('|');
                }
                out << indent << "<meta refines=\"#" << EscapeXMLEntitiesCopy(id) << "\" property=\""
                    << EscapeXMLEntitiesCopy(name) << "\"";
                if (!scheme.empty())
                    out << " scheme=\"" << scheme << "\"";
                out << ">" << value << "</meta>\n";
            }
        }
    }
    return out;
}

// Replaces the Epub 2 "opf:scheme" property by a urn prefix on the value and an "identifier-type"
// property. Instances without a scheme are left alone, so a second run changes nothing.
bool ConvertIdentifiersForEpub3(ebMetaDataElement& identifier)
{
    for (size_t i = 0; i < identifier.m_instances.GetCount(); ++i) {
        EpProperties& instance = identifier.m_instances[i];
        wxString value = instance.GetString("Value");
        value.Trim(true).Trim(false);
        if (!instance.FindProperty("opf:scheme"))
            continue;
        // The scheme has to be read before its property is removed. An unknown scheme is dropped
        // as well, but the value then stays as it was.
        const wxString scheme = instance.GetString("opf:scheme").Lower();
        instance.RemoveProperty(wxString("opf:scheme"));
        const char* prefix = nullptr;
        const char* type = nullptr;
        if (scheme.Contains("isbn")) {
            prefix = "urn:isbn:";
            type = "15|onix:codelist5";
        } else if (scheme.Contains("ean")) {
            prefix = "urn:ean:";
            type = "15|onix:codelist5";
        } else if (scheme.Contains("uuid")) {
            prefix = "urn:uuid:";
            type = "uuid|xsd:string";
        }
        if (!prefix)
            continue;
        // "12345" with scheme "ISBN" becomes "urn:isbn:12345"; a value that already holds "urn:"
        // does not get a second prefix.
        if (!value.Contains("urn:"))
            instance.SetValue("Value", prefix + value);
        // A type that is already set wins over the one derived from the scheme.
        if (!instance.FindProperty("identifier-type"))
            instance.SetValue("identifier-type", type);
    }
    return true;
}
