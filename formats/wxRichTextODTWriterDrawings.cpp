// Drawings in the package: formulas as embedded formula objects, SVG text as pictures, and the frame
// that holds them with the drawing's bitmap.

#include "formats/wxRichTextODTHandler.h"

#include "formats/SafeXmlDocument.h"
#include "richtextutils/MarkupNames.h"
#include "richtextutils/templates/ElementKindSupport.h"
#include "richtextutils/templates/wxRichTextImageInfo.h"
#include "richtextutils/wxRichTextLinkSpec.h"

#include <wx/ffile.h>
#include <wx/filename.h>

namespace {

const char kMathMLNamespace[] = "http://www.w3.org/1998/Math/MathML";

// A drawing's text comes from the writer's own editing or from an imported document: it goes into the
// package only when it is one well-formed document with the expected root, so that a word processor
// never meets a broken part.
bool IsDocumentWithRoot(const wxString& text, const wxString& root)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    SafeXmlDocument document;
    if (!document.Load(utf8.data(), utf8.length(), "drawing"))
        return false;
    const wxString name = document.GetRoot() ? document.GetRoot()->GetName() : wxString();
    return name == root || name.AfterFirst(':') == root;
}

// Lines declaring the XML or a document type go: the part gets a declaration of its own and no
// document type a reader would fetch.
wxString WithoutDeclarations(const wxString& text)
{
    wxString result;
    for (const wxString& line : wxSplit(text, '\n', 0))
        if (!line.Contains("<?xml") && !line.Contains("<!DOCTYPE"))
            result << line << "\n";
    result.Trim();
    return result;
}

bool WriteUTF8Text(const wxString& path, const wxString& text)
{
    wxFFile file(path, "wb");
    if (!file.IsOpened())
        return false;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return file.Write(utf8.data(), utf8.length()) == utf8.length() && file.Close();
}

// An SVG length ("120", "120px", "3cm", "2in", "36pt", "20mm") in centimetres, at 96 pixels to the
// inch as SVG counts them; 0 for percentages and anything else.
double SVGLengthCm(const wxString& text)
{
    wxString number = text;
    number.Trim().Trim(false);
    double factor = 2.54 / 96;
    const std::pair<const char*, double> units[] = {{"px", 2.54 / 96}, {"pt", 2.54 / 72}, {"pc", 2.54 / 6},
                                                    {"mm", 0.1},       {"cm", 1.0},       {"in", 2.54}};
    for (const auto& [unit, perUnit] : units)
        if (number.EndsWith(unit)) {
            number.RemoveLast(2);
            factor = perUnit;
            break;
        }
    double value = 0;
    if (number.empty() || !number.ToCDouble(&value) || value <= 0 || value > 100000)
        return 0;
    return value * factor;
}

// The size an SVG document gives itself: its width and height, else its view box.
void SVGSizeCm(const wxString& svg, double& widthCm, double& heightCm)
{
    widthCm = heightCm = 0;
    const wxScopedCharBuffer utf8 = svg.utf8_str();
    SafeXmlDocument document;
    if (!document.Load(utf8.data(), utf8.length(), "drawing") || !document.GetRoot())
        return;
    const SafeXmlNode* root = document.GetRoot();
    widthCm = SVGLengthCm(root->GetAttribute("width"));
    heightCm = SVGLengthCm(root->GetAttribute("height"));
    wxArrayString box;
    for (const wxString& part : wxSplit(root->GetAttribute("viewBox").Strip(wxString::both), ' ', 0))
        if (!part.empty())
            box.Add(part);
    double boxWidth = 0, boxHeight = 0;
    if (box.size() == 4 && box[2].ToCDouble(&boxWidth) && box[3].ToCDouble(&boxHeight) && boxWidth > 0 &&
        boxHeight > 0 && boxWidth < 100000 && boxHeight < 100000) {
        if (widthCm <= 0 && heightCm <= 0) {
            widthCm = boxWidth * 2.54 / 96;
            heightCm = boxHeight * 2.54 / 96;
        } else if (widthCm <= 0) {
            widthCm = heightCm * boxWidth / boxHeight;
        } else if (heightCm <= 0) {
            heightCm = widthCm * boxHeight / boxWidth;
        }
    }
    if (widthCm <= 0 || heightCm <= 0)
        widthCm = heightCm = 0;
}

} // namespace

wxString FrameTitleAndDescription(const wxString& title, const wxString& alternative)
{
    wxString out;
    if (!title.empty())
        out << "<svg:title>" << EscapeODTText(title) << "</svg:title>";
    if (!alternative.empty())
        out << "<svg:desc>" << EscapeODTText(alternative) << "</svg:desc>";
    return out;
}

wxString wxRichTextODTHandler::AddMathMLObject(const wxString& mathML)
{
    if (m_workFolder.empty())
        return wxString();
    wxString formula = WithoutDeclarations(mathML);
    if (!IsDocumentWithRoot(formula, "math"))
        return wxString();
    // A formula object's content is the MathML document itself, in the MathML namespace.
    if (!formula.BeforeFirst('>').Contains("xmlns=")) {
        const int open = formula.Find("<math");
        if (open != wxNOT_FOUND)
            formula.insert(size_t(open) + 5, wxString(" xmlns=\"") + kMathMLNamespace + "\"");
    }
    if (!IsDocumentWithRoot(formula, "math"))
        return wxString();
    wxString name;
    for (int n = 1; name.empty(); ++n) {
        name = wxString::Format("Object%d", n);
        if (m_subDocumentNames.Index(name + "/content.xml", true) != wxNOT_FOUND)
            name.clear();
    }
    const wxString folder = m_workFolder + wxFILE_SEP_PATH + name;
    const wxString path = folder + wxFILE_SEP_PATH + "content.xml";
    if ((!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, wxS_DIR_DEFAULT)) ||
        !WriteUTF8Text(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + formula + "\n"))
        return wxString();
    m_subDocumentNames.Add(name + "/content.xml");
    m_subDocumentFiles.Add(path);
    return name;
}

bool wxRichTextODTHandler::WriteTextImage(wxString& out, const wxRichTextImageInfo& record,
                                          const wxRichTextAttr& attributes, const wxString& data,
                                          const wxString& extension, wxString& packagePath, bool writeFrame)
{
    packagePath.clear();
    if (m_imageFolder.empty() || m_workFolder.empty())
        return false;
    const wxString text = WithoutDeclarations(data);
    if (extension == "svg" && !IsDocumentWithRoot(text, "svg"))
        return false;
    wxString name;
    while (name.empty()) {
        name = wxString::Format("Image%d", ms_imageCounter++);
        if (m_sourcePictureNames.count(name.Lower()) > 0)
            name.clear();
    }
    m_sourcePictureNames.insert(name.Lower());
    const wxString fileName = name + "." + extension;
    const wxString path = m_imageFolder + wxFILE_SEP_PATH + fileName;
    if (!WriteUTF8Text(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + text + "\n"))
        return false;
    m_imageFiles.Add(path);
    packagePath = "Pictures/" + fileName;
    if (writeFrame) {
        wxRichTextImageInfo frame(record);
        frame.m_svg = packagePath;
        frame.m_embeddedObjectRef.clear();
        wxRichTextImageBlock none;
        WriteDrawingFrame(out, frame, attributes, none);
    }
    return true;
}

void wxRichTextODTHandler::WriteDrawingFrame(wxString& out, const wxRichTextImageInfo& record,
                                             const wxRichTextAttr& attributes, wxRichTextImageBlock& block)
{
    wxString bitmapFile;
    int width = 0, height = 0;
    const bool bitmap = block.IsOk() && SavePicture(block, nullptr, wxString(), bitmapFile, width, height);
    if (!bitmap && record.m_svg.empty() && record.m_embeddedObjectRef.empty())
        return;

    // The bitmap's own size when there is one; else the width the drawing was given, or the size its
    // SVG gives itself; else a formula is left to size itself.
    double widthCm = 0, heightCm = 0;
    if (bitmap && width > 0 && height > 0) {
        PictureFrameSize(width, height, attributes, widthCm, heightCm);
    } else if (!record.m_svg.empty()) {
        const int index = m_imageFiles.Index(m_imageFolder + wxFILE_SEP_PATH + record.m_svg.AfterLast('/'));
        wxString svg;
        if (index != wxNOT_FOUND) {
            wxFFile file(m_imageFiles[size_t(index)], "rb");
            if (file.IsOpened())
                file.ReadAll(&svg, wxConvUTF8);
        }
        double svgWidth = 0, svgHeight = 0;
        SVGSizeCm(svg, svgWidth, svgHeight);
        if (svgWidth > 0) {
            // Pixels of the SVG's own size, so that the text area and a given width apply alike.
            PictureFrameSize(int(svgWidth * GetDotsPerInch() / 2.54 + 0.5),
                             int(svgHeight * GetDotsPerInch() / 2.54 + 0.5), attributes, widthCm, heightCm);
        }
    }

    ++m_drawingCounter;
    out << PictureFrameStart(attributes, wxString::Format("Drawing%d", m_drawingCounter), widthCm, heightCm)
        << " draw:z-index=\"0\">";
    // A reader shows the first of a frame's contents it can: the formula, then the SVG, with the
    // bitmap for readers that have neither (and as the formula's replacement picture).
    const char embed[] = "\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/>";
    if (!record.m_embeddedObjectRef.empty())
        out << "<draw:object xlink:href=\"./" << EscapeXmlAttribute(record.m_embeddedObjectRef) << embed;
    if (!record.m_svg.empty())
        out << "<draw:image xlink:href=\"" << EscapeXmlAttribute(record.m_svg)
            << "\" draw:mime-type=\"image/svg+xml" << embed;
    if (bitmap)
        out << "<draw:image xlink:href=\"Pictures/" << EscapeXmlAttribute(bitmapFile) << embed;
    out << FrameTitleAndDescription(record.m_title, record.m_alt) << "</draw:frame>";
}

namespace {

// The target a drawing's own link goes to, or "" when the run already wrote the object's link or
// the link goes nowhere.
wxString DrawingLinkTarget(wxRichTextObject* object, const wxString& url)
{
    if (url.empty() || (object && !GetObjectURL(object).empty()))
        return wxString();
    wxRichTextLinkSpec link;
    link.Parse(url);
    return link.GetTarget();
}

} // namespace

void wxRichTextODTHandler::WriteObjectLinkStart(wxRichTextObject* object, const wxString& url, wxString& out) const
{
    const wxString target = DrawingLinkTarget(object, url);
    if (!target.empty())
        out << "<text:a xlink:type=\"simple\" xlink:href=\"" << EscapeXmlAttribute(target) << "\">";
}

void wxRichTextODTHandler::WriteObjectLinkEnd(wxRichTextObject* object, const wxString& url, wxString& out) const
{
    if (!DrawingLinkTarget(object, url).empty())
        out << "</text:a>";
}
