/*
 * Finds a picture's size with a small scan of its root element and renders the picture to PNG
 * through wxBitmapBundle. ReadRootAttributes fills a map of raw attribute text; ParseLength splits
 * a length into number and unit, and PixelsPerUnit scales it. GetSVGPixelSize turns to the view
 * box when the declared lengths give no usable size. RenderSVGToPNG checks the file, the root
 * element and the pixel size in that order before it makes a bitmap, and sets error at each
 * failure.
 */
#include "foundation/SVGPictures.h"

#include <wx/bmpbndl.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/intl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace {

// Pictures are read whole; a drawing larger than this is not a drawing a book can carry.
constexpr wxFileOffset kLargestSVGFile = 32 * 1024 * 1024;
// The bitmap is made in memory at four bytes a pixel, twice over while it is encoded.
constexpr int kLargestSide = 16384;
// Two sides of 16384 would make 268435456 pixels, so the area has its own limit of 67108864, which
// is 256 MiB at four bytes a pixel.
constexpr double kLargestArea = 64.0 * 1024 * 1024;

bool IsNameCharacter(wxUniChar c)
{
    return wxIsalnum(c) || c == ':' || c == '-' || c == '_' || c == '.';
}

// Moves past the text that closes a construct; false when it never closes.
bool SkipPast(const wxString& text, size_t& at, const char* closing)
{
    // On failure the position stays where it was; on success it is the first character after the
    // closing text, so the next search cannot match inside the construct.
    const size_t found = text.find(closing, at);
    if (found == wxString::npos)
        return false;
    at = found + strlen(closing);
    return true;
}

// The attributes of the document's root element when that element is "svg" (with or without a
// namespace prefix). Comments, processing instructions and the document type before it are passed
// over, the type's internal subset included.
bool ReadRootAttributes(const wxString& text, std::map<wxString, wxString>& attributes)
{
    size_t at = 0;
    for (;;) {
        at = text.find('<', at);
        if (at == wxString::npos || at + 1 >= text.length())
            return false;
        const wxUniChar next = text[at + 1];
        if (next == '?') {
            if (!SkipPast(text, at, "?>"))
                return false;
        } else if (text.compare(at, 4, "<!--") == 0) {
            if (!SkipPast(text, at, "-->"))
                return false;
        } else if (next == '!') {
            // A '[' before the first '>' opens an internal subset, whose declarations have '>'
            // characters of their own. The scan goes to ']' first and only then to the '>' that
            // ends the document type.
            const size_t close = text.find('>', at);
            const size_t subset = text.find('[', at);
            if (subset != wxString::npos && (close == wxString::npos || subset < close)) {
                if (!SkipPast(text, at, "]"))
                    return false;
            }
            if (!SkipPast(text, at, ">"))
                return false;
        } else {
            break;
        }
    }
    size_t end = at + 1;
    while (end < text.length() && IsNameCharacter(text[end]))
        ++end;
    const wxString name = text.Mid(at + 1, end - at - 1);
    // AfterLast gives the whole name when there is no colon, so "svg" and "a:svg" both pass; the
    // comparison is case sensitive.
    if (name.AfterLast(':') != "svg")
        return false;
    at = end;
    for (;;) {
        while (at < text.length() && wxIsspace(text[at]))
            ++at;
        if (at >= text.length())
            return false;
        // A '/' ends the attributes as '>' does, so "<svg/>" succeeds with an empty map.
        if (text[at] == '>' || text[at] == '/')
            return true;
        size_t nameEnd = at;
        while (nameEnd < text.length() && IsNameCharacter(text[nameEnd]))
            ++nameEnd;
        if (nameEnd == at)
            return false;
        const wxString attribute = text.Mid(at, nameEnd - at);
        at = nameEnd;
        while (at < text.length() && wxIsspace(text[at]))
            ++at;
        if (at >= text.length() || text[at] != '=')
            return false;
        ++at;
        while (at < text.length() && wxIsspace(text[at]))
            ++at;
        if (at >= text.length() || (text[at] != '"' && text[at] != '\''))
            return false;
        const wxUniChar quote = text[at];
        // The value ends at the same kind of quote that opened it, so the other kind may stand
        // inside.
        const size_t valueEnd = text.find(quote, at + 1);
        if (valueEnd == wxString::npos)
            return false;
        attributes[attribute] = text.Mid(at + 1, valueEnd - at - 1);
        at = valueEnd + 1;
    }
}

// A length as a number in the C locale followed by its unit.
bool ParseLength(const wxString& text, double& number, wxString& units)
{
    const wxString trimmed = wxString(text).Trim(true).Trim(false);
    size_t end = 0;
    // An 'e' belongs to the number only when a digit or a minus follows: "1e3px" splits into 1000
    // and "px", while "2em" keeps "em" as its unit.
    while (end < trimmed.length() &&
           (wxIsdigit(trimmed[end]) || trimmed[end] == '.' || trimmed[end] == '-' || trimmed[end] == '+' ||
            ((trimmed[end] == 'e' || trimmed[end] == 'E') && end > 0 && end + 1 < trimmed.length() &&
             (wxIsdigit(trimmed[end + 1]) || trimmed[end + 1] == '-'))))
        ++end;
    // The scan accepts runs such as "1-2" that are no number; ToCDouble must use up the whole run,
    // which rejects them.
    if (end == 0 || !trimmed.Left(end).ToCDouble(&number) || !std::isfinite(number))
        return false;
    // Lower case matches the keys of PixelsPerUnit, so "10 MM" gives "mm".
    units = trimmed.Mid(end).Trim(false).Lower();
    return true;
}

// CSS pixels per unit; 0 for a unit that is not an absolute length.
double PixelsPerUnit(const wxString& units)
{
    // With 96 pixels to the inch, 10 mm is 10 * 96 / 25.4, about 37.8 pixels.
    static const std::map<wxString, double> perUnit = {
        {"", 1.0},          {"px", 1.0},          {"pt", 96.0 / 72.0}, {"pc", 16.0},
        {"in", 96.0},       {"cm", 96.0 / 2.54},  {"mm", 96.0 / 25.4}, {"q", 96.0 / 101.6},
    };
    const auto found = perUnit.find(units);
    return found == perUnit.end() ? 0.0 : found->second;
}

bool ReadWholeFile(const wxString& path, wxString& text)
{
    wxFFile file;
    if (!wxFileName::FileExists(path) || !file.Open(path, "rb"))
        return false;
    const wxFileOffset length = file.Length();
    // A negative length means that it could not be found out. The test comes before ReadAll so
    // that an oversized file is not loaded.
    if (length < 0 || length > kLargestSVGFile)
        return false;
    return file.ReadAll(&text, wxConvUTF8);
}

} // namespace

bool ReadSVGSizeFromText(const wxString& svg, double& width, double& height, wxString& widthUnits,
                         wxString& heightUnits)
{
    std::map<wxString, wxString> attributes;
    if (!ReadRootAttributes(svg, attributes))
        return false;
    const auto w = attributes.find("width");
    const auto h = attributes.find("height");
    // The width may already be stored when the height fails, so the outputs count only when the
    // answer is true.
    return w != attributes.end() && h != attributes.end() && ParseLength(w->second, width, widthUnits) &&
           ParseLength(h->second, height, heightUnits);
}

bool ReadSVGSize(const wxString& file, double& width, double& height, wxString& widthUnits,
                 wxString& heightUnits)
{
    wxString text;
    return ReadWholeFile(file, text) && ReadSVGSizeFromText(text, width, height, widthUnits, heightUnits);
}

wxSize GetSVGPixelSize(const wxString& svg)
{
    double width = 0, height = 0;
    wxString widthUnits, heightUnits;
    if (ReadSVGSizeFromText(svg, width, height, widthUnits, heightUnits)) {
        const double w = width * PixelsPerUnit(widthUnits);
        const double h = height * PixelsPerUnit(heightUnits);
        // Half a pixel is the least that lround takes up to 1. A unit such as "%" scales to 0 and
        // fails here, which leads on to the view box. The cap of 1e9 keeps the result within int.
        if (w >= 0.5 && h >= 0.5)
            return wxSize(int(std::lround(std::min(w, 1e9))), int(std::lround(std::min(h, 1e9))));
    }
    std::map<wxString, wxString> attributes;
    if (!ReadRootAttributes(svg, attributes))
        return wxDefaultSize;
    const auto viewBox = attributes.find("viewBox");
    if (viewBox == attributes.end())
        return wxDefaultSize;
    wxString box = viewBox->second;
    box.Replace(",", " ");
    // Commas have become spaces, so "0, 0, 200, 100" yields empty parts between the numbers, which
    // the loop skips. The '\0' turns off wxSplit's escape character.
    const wxArrayString parts = wxSplit(box.Trim(true).Trim(false), ' ', '\0');
    std::vector<double> numbers;
    for (const wxString& part : parts) {
        double number = 0;
        if (!part.empty()) {
            if (!part.ToCDouble(&number) || !std::isfinite(number))
                return wxDefaultSize;
            numbers.push_back(number);
        }
    }
    // The order is left, top, width, height, so "0 0 200 100" gives 200 by 100 and the origin
    // plays no part.
    if (numbers.size() != 4 || numbers[2] < 0.5 || numbers[3] < 0.5)
        return wxDefaultSize;
    return wxSize(int(std::lround(std::min(numbers[2], 1e9))), int(std::lround(std::min(numbers[3], 1e9))));
}

bool RenderSVGToPNG(const wxString& svgPath, const wxString& pngPath, const wxSize& size, wxString& error)
{
    wxString text;
    if (!ReadWholeFile(svgPath, text)) {
        error = wxString::Format(_("%s could not be read."), svgPath);
        return false;
    }
    // The map itself is not used here: the scan only tells a file that is no SVG from one without
    // a size, so each gets its own message.
    std::map<wxString, wxString> attributes;
    if (!ReadRootAttributes(text, attributes)) {
        error = wxString::Format(_("%s is not an SVG picture."), svgPath);
        return false;
    }
    // A requested size counts only when both sides are positive; 300 by -1 falls back to the
    // picture's own size for both.
    const wxSize pixels = size.x > 0 && size.y > 0 ? size : GetSVGPixelSize(text);
    if (pixels.x <= 0 || pixels.y <= 0) {
        error = wxString::Format(_("%s gives no size in pixels: set its width and height, or its view box."),
                                 svgPath);
        return false;
    }
    // Checked before any bitmap is made: 10000 by 10000 passes the side limit, but its 100000000
    // pixels exceed the area limit.
    if (pixels.x > kLargestSide || pixels.y > kLargestSide || double(pixels.x) * pixels.y > kLargestArea) {
        error = wxString::Format(_("%s is too large to convert (%d by %d pixels)."), svgPath, pixels.x, pixels.y);
        return false;
    }
    const wxScopedCharBuffer bytes = text.utf8_str();
    const wxBitmapBundle bundle = wxBitmapBundle::FromSVG(bytes.data(), pixels);
    // A bundle that is not usable becomes an empty image, so failed parsing and failed conversion
    // meet in the one check below.
    const wxImage image = bundle.IsOk() ? bundle.GetBitmap(pixels).ConvertToImage() : wxImage();
    if (!image.IsOk()) {
        error = wxString::Format(_("%s could not be rendered."), svgPath);
        return false;
    }
    // SaveFile needs a registered PNG handler. wxImage takes ownership of the one added, so it
    // must not be deleted here.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!image.SaveFile(pngPath, wxBITMAP_TYPE_PNG)) {
        error = wxString::Format(_("Sorry, could not write %s."), pngPath);
        return false;
    }
    return true;
}
