/*
 * Moves a drawing between its image field and a plain value that can be copied, compared and
 * edited. Reading takes the settings from the special object's properties, and the picture, the
 * SVG and MathML texts and the field's own property list from the image field; storing goes the
 * other way in a fixed order. The preview functions build an XHTML page from one of the two
 * sources, write it to the temporary folder and start a browser or the configured command on it.
 */
#include "richtextutils/templates/wxRichTextDrawingInfo.h"

#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/templates/wxRichTextImageField.h"
#include "richtextutils/templates/wxRichTextImageInfo.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "richtextutils/templates/wxRichTextDrawingObjectTemplate.h"
#include "foundation/SafeSave.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstring>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextImageFieldInfo, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextDrawingInfo, wxRichTextImageFieldInfo);

namespace {

const char* const kDrawingTemplate = "drawing-object";

bool SameBlock(const wxRichTextImageBlock& a, const wxRichTextImageBlock& b)
{
    // A block counts as a picture only when it is valid and has data. Two blocks without one are
    // therefore equal, whatever type they carry.
    const bool aHas = a.IsOk() && a.GetDataSize() > 0;
    const bool bHas = b.IsOk() && b.GetDataSize() > 0;
    if (aHas != bHas)
        return false;
    if (!aHas)
        return true;
    // The sizes are compared before the bytes, which keeps memcmp inside both buffers.
    return a.GetImageType() == b.GetImageType() && a.GetDataSize() == b.GetDataSize() &&
           std::memcmp(a.GetData(), b.GetData(), a.GetDataSize()) == 0;
}

} // namespace

wxRichTextDrawingInfo::wxRichTextDrawingInfo(const wxRichTextSpecialObject& special, wxRichTextObject* field)
{
    // The reset has to come first: ReadFromObject leaves the two source texts alone when the field
    // has no entry for them.
    Init();
    ReadFromObject(special, field);
}

void wxRichTextDrawingInfo::Init()
{
    // The base version is not virtual and is hidden by this one, so it has to be called by its
    // full name.
    wxRichTextImageFieldInfo::Init();
    m_svg.clear();
    m_mathML.clear();
    m_bitmapTime.clear();
    m_svgTime.clear();
    m_mathMLTime.clear();
    m_svgMode = 0;
    m_preserveOriginalFormat = false;
}

// Copies member by member, and both the copy constructor and the assignment rely on it. A new
// member has to be added here and in operator==, or copies lose it and changes to it go unnoticed;
// if it is stored as a property, ReadFromObject and WriteToObject need it as well.
void wxRichTextDrawingInfo::Copy(const wxRichTextDrawingInfo& other)
{
    m_showImage = other.m_showImage;
    m_attributes = other.m_attributes;
    m_objectProperties = other.m_objectProperties;
    m_alt = other.m_alt;
    m_title = other.m_title;
    m_url = other.m_url;
    m_name = other.m_name;
    m_svg = other.m_svg;
    m_svgResource = other.m_svgResource;
    m_mathML = other.m_mathML;
    m_mathMLResource = other.m_mathMLResource;
    m_tag = other.m_tag;
    m_bitmapTime = other.m_bitmapTime;
    m_svgTime = other.m_svgTime;
    m_mathMLTime = other.m_mathMLTime;
    m_svgMode = other.m_svgMode;
    m_preserveOriginalFormat = other.m_preserveOriginalFormat;
    m_imageBlock = other.m_imageBlock;
}

bool wxRichTextDrawingInfo::operator==(const wxRichTextDrawingInfo& other) const
{
    return m_alt == other.m_alt && m_title == other.m_title && m_url == other.m_url && m_name == other.m_name &&
           m_svg == other.m_svg && m_svgResource == other.m_svgResource && m_mathML == other.m_mathML &&
           m_mathMLResource == other.m_mathMLResource && m_tag == other.m_tag &&
           m_bitmapTime == other.m_bitmapTime && m_svgTime == other.m_svgTime &&
           m_mathMLTime == other.m_mathMLTime && m_attributes == other.m_attributes &&
           m_objectProperties == other.m_objectProperties && m_showImage == other.m_showImage &&
           m_preserveOriginalFormat == other.m_preserveOriginalFormat && m_svgMode == other.m_svgMode &&
           SameBlock(m_imageBlock, other.m_imageBlock);
}

void wxRichTextDrawingInfo::ReadFromObject(const wxRichTextSpecialObject& special, wxRichTextObject* field)
{
    m_alt = special.GetProperty("Alt");
    m_title = special.GetProperty("Title");
    m_url = special.GetProperty("URL");
    m_name = special.GetProperty("Name");
    m_tag = special.GetProperty("Tag");
    // Just the exact text "true" switches a flag on; a missing property or another spelling reads
    // as off. WriteToObject writes the matching "true" and "false".
    m_preserveOriginalFormat = special.GetProperty("PreserveOriginalFormat") == "true";
    m_showImage = special.GetProperty("ShowImage") == "true";
    m_svgResource = special.GetProperty("SVGResource");
    m_svgMode = special.GetIntProperty("SVGMode");
    m_mathMLResource = special.GetProperty("MathMLResource");
    const wxString attributes = special.GetProperty("Attributes");
    // An empty property means that no attributes were stored, so the decoder is skipped and plain
    // attributes are used.
    m_attributes = attributes.empty() ? wxRichTextAttr() : AttributesFromBinaryString(attributes);
    m_bitmapTime = special.GetProperty("BitmapTime");
    m_svgTime = special.GetProperty("SVGTime");
    m_mathMLTime = special.GetProperty("MathMLTime");

    auto* imageField = wxDynamicCast(field, wxRichTextImageField);
    // The cast also gives null for a null field. The property values above are then already taken,
    // while picture, object properties and source texts keep what the record held.
    if (!imageField)
        return;
    m_imageBlock = imageField->GetImageBlock();
    m_objectProperties = imageField->GetProperties();
    for (const auto& entry : imageField->GetDataEntries()) {
        if (entry.first == "svg")
            m_svg = entry.second;
        else if (entry.first == "mathml")
            m_mathML = entry.second;
    }
}

void wxRichTextDrawingInfo::ReadFromField(wxRichTextObject* field)
{
    wxRichTextSpecialObject special;
    special.ReadFromObject(field);
    ReadFromObject(special, field);
}

void wxRichTextDrawingInfo::WriteToObject(wxRichTextSpecialObject& special) const
{
    tlProperties& properties = special.GetProperties();
    properties.SetString("Alt", m_alt);
    properties.SetString("Title", m_title);
    properties.SetString("URL", m_url);
    properties.SetString("Tag", m_tag);
    properties.SetString("PreserveOriginalFormat", m_preserveOriginalFormat ? "true" : "false");
    properties.SetString("ShowImage", m_showImage ? "true" : "false");
    properties.SetString("Name", m_name);
    properties.SetString("SVGResource", m_svgResource);
    properties.SetString("MathMLResource", m_mathMLResource);
    properties.SetString("Attributes", AttributesToBinaryString(m_attributes));
    properties.SetString("SVGMode", wxString::Format("%d", m_svgMode));
    properties.SetString("BitmapTime", m_bitmapTime);
    properties.SetString("SVGTime", m_svgTime);
    properties.SetString("MathMLTime", m_mathMLTime);
}

void wxRichTextDrawingInfo::StoreInField(wxRichTextObject* field) const
{
    if (!field)
        return;
    // The list is replaced before anything else, so the special object is read from the record's
    // version of it and what StoreInObject writes later is not wiped by this assignment.
    field->GetProperties() = m_objectProperties;
    wxRichTextSpecialObject special;
    special.SetTemplateName(kDrawingTemplate);
    special.ReadFromObject(field);
    // Reading can leave the name empty, as for a field that has none stored; the drawing name then
    // fills in, while a name that was read is kept.
    if (special.GetTemplateName().empty())
        special.SetTemplateName(kDrawingTemplate);
    WriteToObject(special);
    special.StoreInObject(field, true);

    auto* imageField = wxDynamicCast(field, wxRichTextImageField);
    if (!imageField)
        return;
    imageField->GetImageBlock() = m_imageBlock;
    imageField->ResetImageCache();
    // Both texts are handed over even when empty, so clearing a source in the record is passed on
    // to the field.
    imageField->SetData(m_svg, "svg");
    imageField->SetData(m_mathML, "mathml");
}

void wxRichTextDrawingInfo::ToImageInfo(wxRichTextImageInfo& image) const
{
    image.m_name = m_name;
    image.m_url = m_url;
    // Id and class have no members in this record; they are looked up in the copy of the field's
    // own property list.
    image.m_id = m_objectProperties.GetPropertyString("Id");
    image.m_class = m_objectProperties.GetPropertyString("Class");
    image.m_alt = m_alt;
    image.m_title = m_title;
    image.m_preserveOriginalFormat = m_preserveOriginalFormat;
}

wxString MakeFreeTemporaryPath(const wxString& pattern)
{
    const wxString folder = wxFileName::GetTempDir() + wxFILE_SEP_PATH;
    // With preview1.svg and preview2.svg present, "preview%d.svg" gives preview3.svg. The file is
    // not created here, so a caller has to write it before asking for another path with the same
    // pattern.
    for (int n = 1;; ++n) {
        const wxString path = folder + wxString::Format(pattern, n);
        if (!wxFileExists(path))
            return path;
    }
}

namespace {

// Text for an XHTML attribute value.
wxString AttributeText(const wxString& text)
{
    wxString escaped = text;
    // Ampersands go first; done later, this step would escape the ampersands that the other
    // replacements bring in. Single quotes can stay because the attributes built here stand in
    // double quotes.
    escaped.Replace("&", "&amp;");
    escaped.Replace("\"", "&quot;");
    escaped.Replace("<", "&lt;");
    return escaped;
}

// The source without the XML declaration, which cannot stand inside a page.
wxString WithoutDeclaration(const wxString& source)
{
    wxString text = source;
    // Leading white space has to go before the test, which looks at the very start of the text.
    // With "?>" found at index 19 the text resumes at 21; without a closing mark it stays whole.
    text.Trim(false);
    if (text.StartsWith("<?xml")) {
        const int end = text.Find("?>");
        if (end != wxNOT_FOUND)
            text = text.Mid(static_cast<size_t>(end) + 2);
    }
    return text;
}

} // namespace

wxString wxRichTextDrawingInfo::MakePreviewPage(const wxString& kind, const wxString& svgFileName,
                                                const wxString& mathJaxScript) const
{
    // Every kind other than "svg" is handled as MathML.
    const bool isSVG = kind == "svg";
    const wxString& source = isSVG ? m_svg : m_mathML;
    if (source.empty())
        return wxString();
    wxString page = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
                    "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<meta charset=\"UTF-8\" />\n"
                    "<title>Preview</title>\n";
    if (!isSVG && !mathJaxScript.empty())
        page += "<script type=\"text/javascript\" src=\"" + AttributeText(mathJaxScript) + "\"></script>\n";
    page += "</head>\n<body>\n";
    const wxString file = AttributeText(svgFileName);
    // MathML is placed inline whatever the mode. For SVG, modes up to SVGMethodInline are inline,
    // and a higher value that is neither the img nor the object method ends in the embed branch.
    if (!isSVG || m_svgMode <= wxRichTextDrawingObjectTemplate::SVGMethodInline)
        page += WithoutDeclaration(source);
    else if (m_svgMode == wxRichTextDrawingObjectTemplate::SVGMethodImg)
        page += "<img src=\"" + file + "\" alt=\"" + AttributeText(m_alt) + "\" />";
    else if (m_svgMode == wxRichTextDrawingObjectTemplate::SVGMethodObject)
        page += "<object data=\"" + file + "\" type=\"image/svg+xml\"></object>";
    else
        page += "<embed src=\"" + file + "\" type=\"image/svg+xml\" />";
    page += "\n</body>\n</html>\n";
    return page;
}

bool wxRichTextDrawingInfo::PreviewInBrowser(const wxString& kind, wxWindow* parent) const
{
    wxUnusedVar(parent);
    wxRichTextSpecialObjectTemplates* settings = wxRichTextSpecialObjectTemplates::GetCurrent();
    const wxString script = settings ? settings->GetStringSetting("MathJaxScript") : wxString();
    wxString svgPath;
    // Writes the SVG to its own file just when the page will refer to one; the mode test has to
    // stay in step with the inline test in MakePreviewPage.
    if (kind == "svg" && m_svgMode > wxRichTextDrawingObjectTemplate::SVGMethodInline && !m_svg.empty()) {
        svgPath = MakeFreeTemporaryPath("preview%d.svg");
        if (!SaveTextFile(svgPath, m_svg, "UTF-8"))
            return false;
    }
    // The bare file name is enough because the page is saved in the same folder: preview1.xhtml
    // finds preview1.svg beside it.
    const wxString page = MakePreviewPage(kind, wxFileName(svgPath).GetFullName(), script);
    // An empty source also skipped the SVG file above, so this return leaves no file behind.
    if (page.empty())
        return false;
    const wxString pagePath = MakeFreeTemporaryPath("preview%d.xhtml");
    if (!SaveTextFile(pagePath, page, "UTF-8"))
        return false;
    const wxString command = settings ? settings->GetStringSetting("HTMLPreviewCommand") : wxString();
    // Silences the toolkit's log messages until the function returns; a failed launch shows in the
    // return value alone.
    wxLogNull quiet;
    if (command.empty() || command.StartsWith("viewer:"))
        return wxLaunchDefaultBrowser(wxFileName::FileNameToURL(wxFileName(pagePath)));
    // The command and the page as separate arguments: no shell reads either.
    const wxCharBuffer program = command.utf8_str();
    // The converted texts are kept in named buffers because the argument array holds bare pointers
    // into them, which must last until wxExecute has returned.
    const wxCharBuffer file = pagePath.utf8_str();
    const char* arguments[] = {program.data(), file.data(), nullptr};
    // An asynchronous start gives the process id, or 0 on failure, so true means that the program
    // was started, not that it showed the page.
    return wxExecute(arguments, wxEXEC_ASYNC) > 0;
}
