// Pictures, text boxes and older (VML) drawings of Word documents. Every picture is a part of the
// package: its header is measured before it is decoded, and pictures linked from outside the package
// are reported and never opened. Windows metafiles go through an outside converter to SVG and are
// rendered to PNG; without the converter they stay as a placeholder that says so.

#include "formats/SafeXmlDocument.h"
#include "formats/wxRichTextDOCXHandler.h"
#include "foundation/CheckedZipReader.h"
#include "foundation/OutsidePrograms.h"
#include "foundation/PathUtils.h"
#include "foundation/PictureHeaders.h"
#include "foundation/SVGPictures.h"
#include "foundation/TextFiles.h"
#include "formats/wxSimpleHtmlParser.h"
#include "foundation/wxImageBlock.h"
#include "richtextutils/templates/wxRichTextHRuleInfo.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/colour.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/tokenzr.h>
#include <wx/uri.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One picture part: a photograph of a book page is a few megabytes; the package's own limits keep the
// whole import within its budget.
constexpr size_t kMostPictureBytes = size_t(128) * 1024 * 1024;
// A metafile rendered larger than this gives no sharper page in any reader.
constexpr int kLongestRenderedSide = 4096;
// An inch is 914,400 EMU and 254 tenths of a millimetre, which makes 3,600 EMU to the tenth.
constexpr int kEmuPerTenthMM = 3600;
// All the pictures of one document together: a picture part referred to thousands of times must not
// fill the memory with its copies.
constexpr size_t kMostPictureBytesInAll = size_t(192) * 1024 * 1024;

// Text that is not wholly a number gives 0, as does empty text. Callers here take 0 as "not
// given".
long ToInteger(const wxString& text)
{
    long value = 0;
    return text.ToLong(&value) ? value : 0;
}

// EMU to tenths of a millimetre; absent, empty or absurd values (larger than any page) are none.
wxTextAttrDimension EmuDimension(const wxString& text)
{
    long long emu = 0;
    // The bound is 100,000 tenths of a millimetre, ten metres, either way. It also keeps the
    // quotient below well within an int.
    if (text.empty() || !text.ToLongLong(&emu) || emu < -kEmuPerTenthMM * 100000LL || emu > kEmuPerTenthMM * 100000LL)
        return wxTextAttrDimension();
    // The division drops the remainder: 914400 gives 254, while 3599 gives 0. ReadLine makes up
    // for this where a thin line would vanish.
    return wxTextAttrDimension(int(emu / kEmuPerTenthMM), wxTEXT_ATTR_UNITS_TENTHS_MM);
}

// A CSS length of a VML style ("72pt", "1.5in", "40%"); none when it is no length.
wxTextAttrDimension CSSDimension(wxString text)
{
    text.Trim().Trim(false);
    // The leading characters that can belong to a number are split from the unit: "1.5in" gives
    // three of them and the unit "in". Whether they really form a number is left to the conversion
    // below, which refuses "1-2".
    size_t digits = 0;
    while (digits < text.length() && (wxIsdigit(text[digits]) || text[digits] == '.' || text[digits] == '-'))
        ++digits;
    // ToCDouble reads a point as the decimal sign whatever the locale; the locale's own conversion
    // would fail on "1.5" where a comma is used.
    double value = 0;
    if (digits == 0 || !text.Left(digits).ToCDouble(&value) || std::fabs(value) > 100000)
        return wxTextAttrDimension();
    const wxString unit = text.Mid(digits).Lower();
    if (unit == "%")
        return wxTextAttrDimension(int(value), wxTEXT_ATTR_UNITS_PERCENTAGE);
    // A bare number counts as pixels. VMLLength relies on this to recognise lengths that are
    // really in a group's units.
    if (unit.empty() || unit == "px")
        return wxTextAttrDimension(int(value), wxTEXT_ATTR_UNITS_PIXELS);
    // The units go through the inch of 254 tenths: 72pt, 1in and 6pc all give 254, and 1.5in gives
    // 381. A unit not listed, such as "em", gives no dimension.
    double tenths = 0;
    if (unit == "pt")
        tenths = value * 254.0 / 72.0;
    else if (unit == "in")
        tenths = value * 254.0;
    else if (unit == "cm")
        tenths = value * 100.0;
    else if (unit == "mm")
        tenths = value * 10.0;
    else if (unit == "pc")
        tenths = value * 254.0 / 6.0;
    else
        return wxTextAttrDimension();
    return wxTextAttrDimension(int(std::lround(tenths)), wxTEXT_ATTR_UNITS_TENTHS_MM);
}

// The value of a property of a VML style text ("width:72pt;height:36pt").
wxString GetStyleProperty(const wxString& style, const wxString& name)
{
    // The null escape character turns off wxSplit's handling of backslashes, so they stay in the
    // values. The first item with the name wins, and the comparison respects case.
    for (const wxString& item : wxSplit(style, ';', '\0')) {
        const wxString key = item.BeforeFirst(':').Trim().Trim(false);
        if (key == name)
            return item.AfterFirst(':').Trim().Trim(false);
    }
    return wxString();
}

// The colour is left as it was when the text is refused, so a caller starting with an invalid
// colour can test IsOk afterwards. "4472C4" becomes red 0x44, green 0x72 and blue 0xC4.
bool ParseHex(const wxString& text, wxColour& colour)
{
    unsigned long value = 0;
    if (text.length() != 6 || !text.ToULong(&value, 16))
        return false;
    colour.Set((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    return true;
}

// A VML colour: "#RRGGBB", "#RGB" or a colour name, with Word's "[index]" suffix left out.
wxColour VMLColour(wxString text)
{
    // Cutting at the first space turns "#4f81bd [3204]" into "#4f81bd".
    text = text.BeforeFirst(' ').Trim().Trim(false);
    wxColour colour;
    if (text.StartsWith("#")) {
        wxString hex = text.Mid(1);
        // The short form doubles its digits: "f80" becomes "ff8800".
        if (hex.length() == 3)
            hex = wxString() + hex[0] + hex[0] + hex[1] + hex[1] + hex[2] + hex[2];
        ParseHex(hex, colour);
    } else if (!text.empty() && text.length() < 64) {
        // VML's own names, which are HTML's sixteen; the toolkit's database exists only with a window
        // system, and an import may run without one.
        static const std::pair<const char*, unsigned long> kNames[] = {
            {"black", 0x000000}, {"silver", 0xC0C0C0}, {"gray", 0x808080},    {"grey", 0x808080},
            {"white", 0xFFFFFF}, {"maroon", 0x800000}, {"red", 0xFF0000},     {"purple", 0x800080},
            {"fuchsia", 0xFF00FF}, {"green", 0x008000}, {"lime", 0x00FF00},   {"olive", 0x808000},
            {"yellow", 0xFFFF00}, {"navy", 0x000080},  {"blue", 0x0000FF},    {"teal", 0x008080},
            {"aqua", 0x00FFFF},  {"orange", 0xFFA500}};
        const wxString lower = text.Lower();
        for (const auto& [known, value] : kNames)
            if (lower == known)
                colour.Set((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
        // The toolkit's database is asked only for a name the table lacks, and may be absent
        // altogether. An unknown name leaves the colour invalid, which callers take as no colour.
        if (!colour.IsOk() && wxTheColourDatabase) {
            wxLogNull quiet;
            colour = wxTheColourDatabase->Find(text);
        }
    }
    return colour;
}

// "image1.png" is named "imported-image1": Word's numbered names say nothing to the writer and would
// clash with the project's own.
wxString PictureName(const wxString& target)
{
    wxString name = target.AfterLast('/');
    RemoveFileExtension(name);
    if (name.StartsWith("image"))
        name = "imported-" + name;
    return name.Left(256);
}

// The new paragraph goes to the end of the parent, so it follows the given one as long as that is
// the parent's last child. It starts with an empty text object. A paragraph without a composite
// parent is returned itself, and the text then goes on in it.
wxRichTextParagraph* ContinueAfter(wxRichTextParagraph* paragraph, const wxRichTextAttr& attributes)
{
    auto* parent = wxDynamicCast(paragraph->GetParent(), wxRichTextCompositeObject);
    if (!parent)
        return paragraph;
    wxRichTextAttr kept(attributes);
    auto* next = new wxRichTextParagraph(parent, &kept);
    parent->AppendChild(next);
    next->AppendChild(new wxRichTextPlainText(wxString(), next));
    return next;
}

// A folder of the system's temporary folder that only this import uses, removed with what it holds.
struct ScratchFolder
{
    // Empty when the folder could not be made; ConvertMetafileToSVG tests this before it writes
    // anything.
    wxString path;
    ScratchFolder()
    {
        wxString pattern = wxFileName::GetTempDir() + "/quobe-docx-XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the real
        // path is read back from that buffer.
        wxCharBuffer buffer = pattern.fn_str();
        if (mkdtemp(buffer.data()))
            path = wxString(buffer.data(), wxConvFile);
    }
    ~ScratchFolder()
    {
        // With no folder made there is nothing to remove, and an empty path must not reach the
        // deletion.
        if (!path.empty())
            DeleteDirectoryTree(path);
    }
};

bool WriteBytes(const wxString& path, const std::vector<unsigned char>& bytes)
{
    wxFFile file(path, "wb");
    // Close is part of the test because buffered bytes may first fail to reach the disk there.
    return file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size() && file.Close();
}

// The path with every link followed; "" when it does not exist.
wxString RealPathOf(const wxString& path)
{
    // Given a null buffer, realpath allocates the result with malloc, so it is released with free.
    // Bytes that are not valid UTF-8 convert to an empty string, which the caller treats like a
    // missing file.
    char* real = ::realpath(path.fn_str(), nullptr);
    if (!real)
        return wxString();
    const wxString resolved = wxString::FromUTF8(real);
    std::free(real);
    return resolved;
}

// A file that is empty or longer than the given limit is refused whole, not cut short. In those
// cases the vector is left untouched, which ConvertMetafileToSVG uses when it looks for an error
// text.
bool ReadBytes(const wxString& path, std::vector<unsigned char>& bytes, size_t most)
{
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return false;
    const wxFileOffset length = file.Length();
    if (length <= 0 || size_t(length) > most)
        return false;
    bytes.resize(size_t(length));
    return file.Read(bytes.data(), bytes.size()) == bytes.size();
}

void SetBlock(wxRichTextImageBlock& block, const std::vector<unsigned char>& bytes, int type)
{
    // The block receives the encoded bytes of the picture file, not decoded pixels. It takes over
    // the array, hence a fresh copy instead of the vector's own memory.
    block.Clear();
    auto* data = new unsigned char[bytes.size()];
    std::memcpy(data, bytes.data(), bytes.size());
    block.SetData(data);
    block.SetDataSize(bytes.size());
    block.SetImageType(wxBitmapType(type));
}

// A grey panel with a cross, where a picture could not be converted: the writer sees where it was.
bool MakePlaceholder(wxRichTextImageBlock& block)
{
    wxImage image(160, 120);
    image.SetRGB(wxRect(0, 0, 160, 120), 0xE0, 0xE0, 0xE0);
    // Both diagonals are drawn in one sweep. At x = 80 the points are y = 60 and y = 59; at the
    // last column, 159, they are 119 and 0, so they stay inside the 120 rows.
    for (int x = 0; x < 160; ++x) {
        const int y = x * 120 / 160;
        image.SetRGB(x, y, 0x80, 0x80, 0x80);
        image.SetRGB(x, 119 - y, 0x80, 0x80, 0x80);
    }
    return block.MakeImageBlock(image, wxBITMAP_TYPE_PNG, 80);
}

// The frame of a drawing ("wp:inline", else "wp:anchor") and the graphic data inside it.
const SafeXmlNode* GraphicData(const SafeXmlNode* drawing, const SafeXmlNode*& anchor, const SafeXmlNode*& frame)
{
    // The two out parameters serve different ends: the frame carries the drawing's properties,
    // while the anchor is there for a floating drawing and tells ReadAnchor where it stands. An
    // inline frame is preferred when both are present.
    anchor = wxRichTextDOCXHandler::FindChild("wp:anchor", drawing);
    frame = wxRichTextDOCXHandler::FindChild("wp:inline", drawing);
    if (!frame)
        frame = anchor;
    return wxRichTextDOCXHandler::FindChild("a:graphicData", wxRichTextDOCXHandler::FindChild("a:graphic", frame));
}

// The size a drawing's shape properties give it, as its box size.
// Inside a group the extent is in the group's own units, which the scales turn into the page's.
void ReadExtent(const SafeXmlNode* shapeProperties, wxRichTextAttr& attributes, double scaleX = 1, double scaleY = 1)
{
    const SafeXmlNode* extent =
        wxRichTextDOCXHandler::FindChild("a:ext", wxRichTextDOCXHandler::FindChild("a:xfrm", shapeProperties));
    if (!extent)
        return;
    // An invalid dimension passes through unscaled. The product is capped before the cast, since a
    // large extent times a large group scale could exceed an int. An extent of 914400 EMU is 254
    // tenths, and at scale 0.5 gives 127.
    const auto scaled = [](wxTextAttrDimension dimension, double scale) {
        if (dimension.IsValid())
            dimension.SetValue(int(std::lround(std::min(1000000.0, dimension.GetValue() * scale))));
        return dimension;
    };
    const wxTextAttrDimension width = scaled(EmuDimension(extent->GetAttribute("cx")), scaleX);
    const wxTextAttrDimension height = scaled(EmuDimension(extent->GetAttribute("cy")), scaleY);
    // A zero or negative extent leaves the attribute unset, so the object keeps its natural size
    // instead of shrinking to nothing.
    if (width.IsValid() && width.GetValue() > 0)
        attributes.GetTextBoxAttr().GetWidth() = width;
    if (height.IsValid() && height.GetValue() > 0)
        attributes.GetTextBoxAttr().GetHeight() = height;
}

// How a group's own units relate to those of what holds it: its extent over its children's extent.
void GroupScales(const SafeXmlNode* groupProperties, double& scaleX, double& scaleY)
{
    // The ratios are multiplied into the scales passed in, so nested groups accumulate. A group
    // 914400 wide whose children span 1828800 has the ratio 0.5; inside another group at 0.5 its
    // members are scaled by 0.25.
    const SafeXmlNode* transform = wxRichTextDOCXHandler::FindChild("a:xfrm", groupProperties);
    const SafeXmlNode* extent = wxRichTextDOCXHandler::FindChild("a:ext", transform);
    const SafeXmlNode* children = wxRichTextDOCXHandler::FindChild("a:chExt", transform);
    if (!extent || !children)
        return;
    // A missing, unreadable or non-positive extent gives 1, leaving the outer scale as it is, and
    // avoids dividing by zero. The clamp keeps one absurd group from blowing up or erasing its
    // members.
    const auto ratio = [](const wxString& outer, const wxString& inner) {
        double a = 0;
        double b = 0;
        if (!outer.ToCDouble(&a) || !inner.ToCDouble(&b) || a <= 0 || b <= 0)
            return 1.0;
        return std::clamp(a / b, 0.001, 1000.0);
    };
    scaleX *= ratio(extent->GetAttribute("cx"), children->GetAttribute("cx"));
    scaleY *= ratio(extent->GetAttribute("cy"), children->GetAttribute("cy"));
}

// Runs a converter on files of the scratch folder with nothing of the document on its command line
// but those paths: no input, its output discarded, its errors into a file, what it may write capped,
// and stopped when it runs past its time. The exit status; -1 when it could not start or was stopped.
int RunConverter(const wxArrayString& arguments, const wxString& errorFile, int seconds, bool& stopped)
{
    stopped = false;
    // The argument list is built before the fork, because the child of a program with several
    // threads must not allocate memory. The pointers in argv refer to these strings, so the vector
    // must not change until the child has been started.
    std::vector<std::string> texts;
    for (const wxString& argument : arguments)
        texts.push_back(std::string(argument.fn_str()));
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(&text[0]);
    argv.push_back(nullptr);
    const std::string errors(errorFile.fn_str());
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        // Only calls that are safe between fork and exec.
        const int none = open("/dev/null", O_RDWR);
        const int log = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (none >= 0) {
            dup2(none, 0);
            dup2(none, 1);
        }
        if (log >= 0)
            dup2(log, 2);
        // The limit of 256 MiB holds for any single file the converter writes. It is set in the
        // child and survives execv, so this process is not affected.
        const rlimit written{rlim_t(256) * 1024 * 1024, rlim_t(256) * 1024 * 1024};
        setrlimit(RLIMIT_FSIZE, &written);
        // execv does not search the PATH, so the first argument has to be a usable path already;
        // ConvertMetafileToSVG resolves it beforehand. If it fails, _exit leaves without running
        // the parent's exit handlers or flushing its copied buffers, and 127 is the shell's usual
        // status for a command not run.
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The child is polled every 20 milliseconds instead of being waited for outright, which is
    // what makes a time limit possible. The time is counted in steps, so a limit of 30 seconds is
    // reached after 1,500 of them; the real time may be somewhat longer.
    for (long waited = 0;; waited += 20) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // A converter ended by a signal, for instance for exceeding the file size limit, has no
        // exit status and counts as failed.
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0 && errno == EINTR)
            continue;
        // Reaped by someone else: the files it left say how it went.
        if (done < 0)
            return 0;
        if (waited >= long(seconds) * 1000) {
            // SIGKILL cannot be caught, so the waitpid that follows ends soon; it is needed to
            // collect the child, which would otherwise remain as a zombie.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            stopped = true;
            return -1;
        }
        usleep(20000);
    }
}

} // namespace

// Takes the text directly inside the element, without descending into child elements, and joins it
// when it comes in several pieces. A null element gives an empty string.
wxString wxRichTextDOCXHandler::GetElementText(const SafeXmlNode* element)
{
    wxString text;
    if (element)
        for (const SafeXmlNode* child = element->GetFirstChild(); child; child = child->GetNext())
            if (child->IsText())
                text += child->GetText();
    return text;
}

// A DrawingML colour choice: an RGB value, a theme slot or a preset name; invalid when none is given.
static wxColour ReadDrawingColourOf(const SafeXmlNode* parent, const std::function<wxColour(const wxString&)>& theme)
{
    // The first kind of colour present decides, even if its value turns out unreadable; the later
    // kinds are then not tried. The theme lookup is passed in as a function because this one
    // stands outside the class. A system colour is taken from lastClr, the RGB value stored with
    // it.
    wxColour colour;
    if (const SafeXmlNode* rgb = wxRichTextDOCXHandler::FindChild("a:srgbClr", parent))
        ParseHex(rgb->GetAttribute("val"), colour);
    else if (const SafeXmlNode* scheme = wxRichTextDOCXHandler::FindChild("a:schemeClr", parent))
        colour = theme(scheme->GetAttribute("val"));
    else if (const SafeXmlNode* system = wxRichTextDOCXHandler::FindChild("a:sysClr", parent))
        ParseHex(system->GetAttribute("lastClr"), colour);
    else if (const SafeXmlNode* preset = wxRichTextDOCXHandler::FindChild("a:prstClr", parent))
        colour = VMLColour(preset->GetAttribute("val"));
    return colour;
}

// The texts are stored under the names the object builders ask for: "title" becomes "Title" and
// "descr" becomes "Description". Empty ones are not stored, so a caller can test for them. The
// link is changed only when there is a target.
bool wxRichTextDOCXHandler::ReadDrawingProperties(const SafeXmlNode* docPr, wxRichTextProperties& properties,
                                                  wxString& link)
{
    if (!docPr)
        return true;
    if (const SafeXmlNode* click = FindChild("a:hlinkClick", docPr)) {
        wxString target;
        if (!click->GetAttribute("r:id").empty())
            target = GetRelationshipTarget(click->GetAttribute("r:id"));
        if (!docPr->GetAttribute("w:anchor").empty())
            target += "#" + MakeSafeName(docPr->GetAttribute("w:anchor"));
        if (!target.empty())
            link = target.Left(4096);
    }
    for (const char* name : {"name", "title", "descr"}) {
        const wxString value = docPr->GetAttribute(name).Left(4096);
        if (!value.empty())
            properties.SetProperty(wxString(name) == "descr" ? wxString("Description") : wxString(name).Capitalize(),
                                   value);
    }
    return true;
}

// There are three outcomes: an alignment to a side makes the object float, centring gives it a
// centred paragraph, and otherwise the text wrapping picks the side. The container is not replaced
// here; newParagraph tells the caller to append its object first and then call ContinueAfter.
bool wxRichTextDOCXHandler::ReadAnchor(const SafeXmlNode* anchor, wxRichTextAttr& attributes,
                                       wxRichTextCompositeObject*& container, bool& newParagraph)
{
    newParagraph = false;
    if (!anchor)
        return true;
    wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    // The table pairs an attribute with the accessor of the padding side it sets, so that one loop
    // serves the four distances. A distance that is missing or out of range leaves its side
    // untouched.
    const std::pair<const char*, wxTextAttrDimension& (wxTextAttrDimensions::*)()> distances[] = {
        {"distT", &wxTextAttrDimensions::GetTop},
        {"distB", &wxTextAttrDimensions::GetBottom},
        {"distL", &wxTextAttrDimensions::GetLeft},
        {"distR", &wxTextAttrDimensions::GetRight}};
    for (const auto& [name, side] : distances) {
        const wxTextAttrDimension distance = EmuDimension(anchor->GetAttribute(name));
        if (distance.IsValid())
            (box.GetPadding().*side)() = distance;
    }
    bool floating = false;
    bool centred = false;
    const wxString align =
        GetElementText(FindChild("wp:align", FindChild("wp:positionH", anchor))).Lower().Trim().Trim(false);
    if (align == "right" || align == "left") {
        box.SetFloatMode(align == "right" ? wxTEXT_BOX_ATTR_FLOAT_RIGHT : wxTEXT_BOX_ATTR_FLOAT_LEFT);
        floating = true;
    } else if (align == "center") {
        centred = true;
    }
    auto* paragraph = wxDynamicCast(container, wxRichTextParagraph);
    if (centred && paragraph) {
        // The picture stands centred in a paragraph of its own: what follows it continues in another.
        wxRichTextAttr shown;
        // What the paragraph really shows is its style, merged with the base styles, under its own
        // attributes. Judging by its own attributes alone would miss centring or indents that come
        // from the style.
        wxRichTextStyleSheet* sheet = m_buffer ? m_buffer->GetStyleSheet() : nullptr;
        const wxRichTextAttr& own = paragraph->GetAttributes();
        if (sheet && own.HasParagraphStyleName())
            if (auto* style = sheet->FindParagraphStyle(own.GetParagraphStyleName()))
                shown = style->GetStyleMergedWithBase(sheet);
        shown.Apply(own);
        // A paragraph that already shows centred and without indents can hold the picture as it
        // is. Splitting it would add a needless paragraph after the picture.
        const bool alreadyCentred = shown.HasAlignment() && shown.GetAlignment() == wxTEXT_ALIGNMENT_CENTRE &&
                                    (!shown.HasLeftIndent() || (shown.GetLeftIndent() == 0 && shown.GetLeftSubIndent() == 0)) &&
                                    (!shown.HasRightIndent() || shown.GetRightIndent() == 0);
        if (!alreadyCentred) {
            // Starting from the paragraph's own attributes keeps its style name. The indents are
            // set to zero explicitly where any are shown, because one inherited from the style
            // would otherwise still push the picture off centre.
            wxRichTextAttr centre(own);
            centre.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
            if (shown.HasLeftIndent())
                centre.SetLeftIndent(0, 0);
            if (shown.HasRightIndent())
                centre.SetRightIndent(0);
            paragraph->SetAttributes(centre);
            newParagraph = true;
        }
    }
    if (!floating && !centred) {
        const SafeXmlNode* wrap = FindChild("wp:wrapSquare", anchor);
        if (!wrap)
            wrap = FindChild("wp:wrapTight", anchor);
        const wxString side = wrap ? wrap->GetAttribute("wrapText") : wxString();
        // wrapText names the side where the text runs, so the picture floats to the opposite one:
        // text on the left puts it on the right. With text on both sides, or on the larger one, it
        // floats left.
        if (side == "left") {
            box.SetFloatMode(wxTEXT_BOX_ATTR_FLOAT_RIGHT);
        } else if (side == "right" || side == "bothSides" || side == "largest") {
            box.SetFloatMode(wxTEXT_BOX_ATTR_FLOAT_LEFT);
        }
    }
    return true;
}

// Must run after ReadExtent, because the spread is worked out from the box width already in the
// attributes.
bool wxRichTextDOCXHandler::ReadShadow(const SafeXmlNode* effects, wxRichTextAttr& attributes)
{
    const SafeXmlNode* shadow = FindChild("a:outerShdw", effects);
    if (!shadow)
        return true;
    wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    wxTextAttrShadow& target = box.GetShadow();
    const wxTextAttrDimension blur = EmuDimension(shadow->GetAttribute("blurRad"));
    const wxTextAttrDimension distance = EmuDimension(shadow->GetAttribute("dist"));
    // The direction is in 60,000ths of a degree, so a full turn is 21,600,000 and 2700000 is 45
    // degrees. The remainder brings larger values back into one turn before the change to radians.
    const double angle = double(ToInteger(shadow->GetAttribute("dir")) % 21600000) * 2.0 * M_PI / 21600000.0;
    const int dist = distance.IsValid() ? distance.GetValue() : 0;
    target.SetOffsetX(wxTextAttrDimension(int(std::cos(angle) * dist + 0.5), wxTEXT_ATTR_UNITS_TENTHS_MM));
    target.SetOffsetY(wxTextAttrDimension(int(std::sin(angle) * dist + 0.5), wxTEXT_ATTR_UNITS_TENTHS_MM));
    if (blur.IsValid())
        target.SetBlurDistance(blur);
    // The scale is in thousandths of a percent, and the spread is what goes beyond 100 percent of
    // the width: 150000 on a width of 200 gives 100. A missing scale reads as 0 and sets no
    // spread, and a width in percent has no length to take a share of.
    const long scale = ToInteger(shadow->GetAttribute("sx"));
    if (scale != 0 && box.GetWidth().IsValid() && box.GetWidth().GetUnits() != wxTEXT_ATTR_UNITS_PERCENTAGE &&
        std::labs(scale) <= 10000000)
        target.SetSpread(wxTextAttrDimension(
            int(float(box.GetWidth().GetValue()) * float((scale / 1000.0 - 100.0) / 100.0)), box.GetWidth().GetUnits()));
    target.SetValid(true);
    for (const char* kind : {"a:srgbClr", "a:prstClr"}) {
        const SafeXmlNode* colourNode = FindChild(kind, shadow);
        if (!colourNode)
            continue;
        // The hex value gets a "#" so that VMLColour can read both kinds, the RGB value and the
        // preset name.
        const wxColour colour = wxString(kind) == "a:srgbClr" ? VMLColour("#" + colourNode->GetAttribute("val"))
                                                               : VMLColour(colourNode->GetAttribute("val"));
        if (colour.IsOk())
            target.SetColour(colour);
        // Alpha is in thousandths of a percent as well: 40000 becomes an opacity of 40 percent,
        // and the result is held between 0 and 100. Without the element the opacity stays unset.
        const wxString alpha = GetChildAttribute("a:alpha", "val", colourNode);
        if (!alpha.empty())
            target.SetOpacity(wxTextAttrDimension(int(std::min(100L, std::max(0L, ToInteger(alpha) / 1000))),
                                                  wxTEXT_ATTR_UNITS_PERCENTAGE));
    }
    return true;
}

bool wxRichTextDOCXHandler::ReadLine(const SafeXmlNode* line, wxRichTextAttr& attributes)
{
    // No line element, or one that says it has no fill, leaves the borders unset.
    if (!line || FindChild("a:noFill", line))
        return true;
    // Without a stated width the line is about one point wide. The integer division makes 254 / 72
    // three tenths of a millimetre.
    wxTextAttrDimension width = line->GetAttribute("w").empty()
                                    ? wxTextAttrDimension(int(254 / 72), wxTEXT_ATTR_UNITS_TENTHS_MM)
                                    : EmuDimension(line->GetAttribute("w"));
    // A hairline still shows: under a tenth of a millimetre it is drawn at a tenth.
    if (!line->GetAttribute("w").empty() && width.IsValid() && width.GetValue() == 0 &&
        ToInteger(line->GetAttribute("w")) > 0)
        width.SetValue(1);
    wxTextAttrBorder border;
    // A width of zero gives the border neither style nor width, though a colour may still be set
    // below.
    if (width.IsValid() && width.GetValue() > 0) {
        const wxString dash = GetChildAttribute("a:prstDash", "val", line);
        int style = wxTEXT_BOX_ATTR_BORDER_SOLID;
        // The dotted kinds are tested first; the second test then catches names such as "sysDash"
        // and also mixed ones such as "lgDashDot", which are shown dashed.
        if (dash == "dot" || dash == "sysDot")
            style = wxTEXT_BOX_ATTR_BORDER_DOTTED;
        else if (dash.Contains("Dash") || dash == "dash")
            style = wxTEXT_BOX_ATTR_BORDER_DASHED;
        border.SetStyle(style);
        border.SetWidth(width);
    }
    const wxColour colour = ReadDrawingColourOf(FindChild("a:solidFill", line),
                                                [this](const wxString& slot) { return GetThemeColour(slot); });
    if (colour.IsOk())
        border.SetColour(colour);
    // A drawing has one line for its whole outline, so the same border goes to the four sides.
    // When nothing was found the box's borders are not touched.
    if (border.HasStyle() || border.HasColour()) {
        wxTextAttrBorders& borders = attributes.GetTextBoxAttr().GetBorder();
        borders.GetLeft() = borders.GetTop() = borders.GetRight() = borders.GetBottom() = border;
    }
    return true;
}

// Pictures asked for at their stored size are remembered by part name, and a request for a
// particular size is decoded anew. Failures are remembered too, as an empty block. The result is
// true when a picture is in the block and still fits the document's budget.
bool wxRichTextDOCXHandler::LoadImageFile(const wxString& name, wxRichTextImageBlock& block, wxString& svgPath,
                                          int width, int height)
{
    svgPath.clear();
    if (!m_package || m_package->FindEntry(name) < 0)
        return false;
    const wxString document = m_sourcePath.empty() ? _("the Word document") : wxFileName(m_sourcePath).GetFullName();
    const wxString shown = name.AfterLast('/').Left(256);
    // A picture shown again is not read and decoded again; one that failed was reported once.
    const bool asStored = width <= 0 && height <= 0;
    const auto loaded = m_loadedPictures.find(name);
    bool made = false;
    if (loaded != m_loadedPictures.end() && asStored) {
        block = loaded->second;
        made = block.IsOk();
    } else {
        made = ReadImageFile(name, block, width, height);
        if (asStored)
            m_loadedPictures[name] = made ? block : wxRichTextImageBlock();
    }
    // A remembered picture is charged again at each use, because the objects in the text hold
    // copies of their own; counting it once would let a much repeated picture slip past the limit.
    return made && TakePictureBudget(shown, block);
}

// The size of the encoded data is what counts, and a picture that reaches the limit exactly still
// fits. A refused one is not charged, its block is emptied so that the caller cannot use it, and
// the message is logged a single time.
bool wxRichTextDOCXHandler::TakePictureBudget(const wxString& shown, wxRichTextImageBlock& block)
{
    if (m_pictureBytes + block.GetDataSize() > kMostPictureBytesInAll) {
        const wxString document =
            m_sourcePath.empty() ? _("the Word document") : wxFileName(m_sourcePath).GetFullName();
        if (!m_pictureBudgetReported)
            AddLogMessage(wxString::Format(
                _("Sorry, %s holds more pictures than one import can take: %s and the pictures after it are left out."),
                document, shown));
        m_pictureBudgetReported = true;
        block.Clear();
        return false;
    }
    m_pictureBytes += block.GetDataSize();
    return true;
}

// Looks for a page beside the document with the same name and the extension html, and collects the
// name and source of its img tags. A page that is missing, too large or unreadable is no error,
// since most documents have none; the lists then simply stay without entries.
bool wxRichTextDOCXHandler::ReadHTMLCompanionImages(const wxString& path)
{
    if (path.empty())
        return false;
    wxFileName companion(path);
    companion.SetExt("html");
    // A page of pictures' names is small: anything far larger is not a companion.
    const wxULongLong kMostCompanionBytes = 64 * 1024 * 1024;
    if (!companion.FileExists() || companion.GetSize() == wxInvalidSize ||
        companion.GetSize() > kMostCompanionBytes)
        return true;
    m_htmlImageNames.clear();
    m_htmlImageSources.clear();
    wxSimpleHtmlParser parser;
    if (!parser.ParseFile(companion.GetFullPath(), DetectTextFileEncoding(companion.GetFullPath())))
        return true;
    // The tags are walked with a list of pending ones instead of recursion. Children are pushed
    // from last to first, so they are taken off in page order, which matters because the first of
    // two images with the same name is kept.
    std::vector<const wxSimpleHtmlTag*> pending;
    if (parser.GetTopLevelTag())
        pending.push_back(parser.GetTopLevelTag());
    while (!pending.empty()) {
        const wxSimpleHtmlTag* tag = pending.back();
        pending.pop_back();
        for (const wxSimpleHtmlTag* child = tag->GetLastChild(); child; child = child->GetPrevious())
            pending.push_back(child);
        if (tag->GetType() != wxSimpleHtmlTag_Open || !tag->NameIs("img"))
            continue;
        const wxString name = tag->GetAttributeValue("name");
        if (!name.empty() && m_htmlImageNames.Index(name) == wxNOT_FOUND && m_htmlImageNames.size() < 100000) {
            // The two arrays run in parallel: a name and its source share one index, so entries
            // must be added to both together.
            m_htmlImageNames.Add(name);
            m_htmlImageSources.Add(tag->GetAttributeValue("src"));
        }
    }
    return true;
}

// This builds a path and checks nothing about it; LoadHTMLCompanionImage does the checking before
// it opens a file. The source is unescaped first, so "my%20map.png" looks for "my map.png".
// Without a known document path the source is returned as it stands.
wxString wxRichTextDOCXHandler::FindHTMLCompanionImage(const wxString& key) const
{
    const int index = key.empty() ? wxNOT_FOUND : m_htmlImageNames.Index(key);
    if (index == wxNOT_FOUND)
        return wxString();
    const wxString source = wxURI::Unescape(m_htmlImageSources[size_t(index)]);
    if (m_sourcePath.empty())
        return source;
    return wxFileName(m_sourcePath).GetPath() + wxFILE_SEP_PATH + source;
}

bool wxRichTextDOCXHandler::LoadHTMLCompanionImage(const wxString& key, wxRichTextImageBlock& block)
{
    if (m_sourcePath.empty() || key.empty())
        return false;
    // The flag is set before the page is read, so a missing or unreadable page is looked for once
    // and not again for each further picture.
    if (!m_htmlImagesRead) {
        m_htmlImagesRead = true;
        ReadHTMLCompanionImages(m_sourcePath);
    }
    const int index = m_htmlImageNames.Index(key);
    if (index == wxNOT_FOUND)
        return false;
    // The page is outside input too: its picture must be a file of the document's own folder (or
    // below it), named by a relative path, not an address, nor reached through a link out of it.
    const wxString source = wxURI::Unescape(m_htmlImageSources[size_t(index)]);
    // The tests run on the unescaped source, so an escaped slash or colon counts like a plain one.
    // The colon rules out addresses such as those starting with "http:".
    if (source.empty() || source.Contains(":") || source.StartsWith("/") || source.Contains("\\"))
        return false;
    // Whole steps of the path are compared, so "../map.png" is refused while a file called
    // "map..png" is not.
    for (const wxString& step : wxSplit(source, '/', '\0'))
        if (step == "..")
            return false;
    const wxString folder = wxFileName(m_sourcePath).GetPath();
    const wxString path = FindHTMLCompanionImage(key);
    // Both paths are resolved before they are compared, or a document folder that is itself
    // reached through a link would not match its own pictures. The slash added to the folder in
    // the test below keeps "/books/one" from matching "/books/one-more".
    const wxString realFolder = RealPathOf(folder), realPicture = RealPathOf(path);
    if (realFolder.empty() || realPicture.empty() || !realPicture.StartsWith(realFolder + "/") ||
        !wxFileName::FileExists(realPicture))
        return false;
    std::vector<unsigned char> bytes;
    if (!ReadBytes(realPicture, bytes, kMostPictureBytes) || bytes.empty())
        return false;
    const wxString shown = wxFileName(realPicture).GetFullName().Left(256);
    // Minus one for both sizes asks for the picture at its own size. These pictures count towards
    // the same budget as those of the package.
    return DecodeImageBytes(shown, bytes, block, -1, -1) && TakePictureBudget(shown, block);
}

bool wxRichTextDOCXHandler::ReadImageFile(const wxString& name, wxRichTextImageBlock& block, int width, int height)
{
    const wxString document = m_sourcePath.empty() ? _("the Word document") : wxFileName(m_sourcePath).GetFullName();
    const wxString shown = name.AfterLast('/').Left(256);
    // Progress is reported before the part is unpacked, so that an import being stopped does not
    // first read a large picture.
    if (!UpdateProgress(wxString::Format(_("Loading image %s"), shown)))
        return false;
    std::vector<unsigned char> bytes;
    if (!m_package->ReadEntry(name, bytes, kMostPictureBytes) || bytes.empty()) {
        AddLogMessage(wxString::Format(_("Sorry, the picture %s in %s could not be read, and is left out."), shown,
                                       document));
        return false;
    }
    return DecodeImageBytes(name, bytes, block, width, height);
}

// The checks go from cheap to costly: the kind is found from a few bytes, the size from the
// header, and only then is the picture decoded. The block keeps the original encoded bytes unless
// the picture has to be resized. A metafile takes its own way and ends as a PNG or as a
// placeholder.
bool wxRichTextDOCXHandler::DecodeImageBytes(const wxString& name, std::vector<unsigned char>& bytes,
                                             wxRichTextImageBlock& block, int width, int height)
{
    const wxString document = m_sourcePath.empty() ? _("the Word document") : wxFileName(m_sourcePath).GetFullName();
    const wxString shown = name.AfterLast('/').Left(256);
    const wxString extension = GetFileExtension(name).Lower();
    if (extension == "wmf" || extension == "emf")
        return ConvertMetafileToSVG(name, bytes, block) || MakePlaceholder(block);

    // The extension is just the first guess. When the content is recognised it decides, so a JPEG
    // stored under the name of a PNG is read as a JPEG.
    int type = GetImageTypeFromExtension(name);
    {
        wxMemoryInputStream probe(bytes.data(), bytes.size());
        const int found = DetectImageType(probe, 50);
        if (found > 0)
            type = found;
    }
    if (type <= 0) {
        AddLogMessage(wxString::Format(_("Sorry, the picture %s in %s is of a kind that cannot be read, and is left out."),
                                       shown, document));
        return false;
    }
    // The header first: a few bytes may claim a picture far beyond any memory.
    static const int kMeasured[] = {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_GIF, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_BMP,
                                    wxBITMAP_TYPE_TIFF, wxBITMAP_TYPE_PCX, wxBITMAP_TYPE_TGA, wxBITMAP_TYPE_PNM,
                                    wxBITMAP_TYPE_XPM};
    // These are the kinds whose header is measured; a picture of another kind goes straight to
    // decoding.
    if (std::find(std::begin(kMeasured), std::end(kMeasured), type) != std::end(kMeasured)) {
        wxMemoryInputStream header(bytes.data(), bytes.size());
        wxSize size;
        bool read = false;
        {
            wxLogNull quiet;
            read = ReadPictureHeaderSize(header, type, size);
        }
        if (!read || size.x <= 0 || size.y <= 0) {
            AddLogMessage(wxString::Format(_("Sorry, the picture %s in %s is damaged, and is left out."), shown,
                                           document));
            return false;
        }
        // The sides and the area are limited separately: 20,000 by 10,000 pixels passes the limit
        // on the sides but is 200 million pixels in all. The product is formed in 64 bits.
        if (size.x > kLongestPictureSide || size.y > kLongestPictureSide ||
            static_cast<long long>(size.x) * size.y > kMostPicturePixels) {
            AddLogMessage(wxString::Format(
                _("Sorry, the picture %s in %s is too large to use: it is %d by %d pixels, and at most 100 million "
                  "pixels, with no side over 32,768 pixels, can be used."),
                shown, document, size.x, size.y));
            return false;
        }
    }
    // Decoding proves that the whole picture is readable, beyond its header, and gives the size
    // needed below. The toolkit's own messages are silenced because one naming the picture and the
    // document is logged instead.
    wxImage image;
    {
        wxLogNull quiet;
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        image.LoadFile(stream, wxBitmapType(type));
    }
    if (!image.IsOk()) {
        AddLogMessage(wxString::Format(_("Sorry, the picture %s in %s is damaged, and is left out."), shown,
                                       document));
        return false;
    }
    // Storing the bytes as they came avoids compressing a JPEG a second time when no resizing is
    // needed.
    SetBlock(block, bytes, type);
    int w = image.GetWidth();
    int h = image.GetHeight();
    if (width > 0 && m_useSpecifiedImageSize)
        w = width;
    if (height > 0 && m_useSpecifiedImageSize)
        h = height;
    // The cap comes after the requested size, so it limits that as well. With a maximum of 1000, a
    // picture of 3000 by 2000 becomes 1000 by 666; the height is held at one pixel or more for
    // very flat pictures.
    if (m_maxImageWidth > 0 && m_maxImageWidth < w) {
        h = std::max(1, int(double(m_maxImageWidth) * h / w));
        w = m_maxImageWidth;
    }
    if (w != image.GetWidth()) {
        image.Rescale(w, h, wxIMAGE_QUALITY_HIGH);
        wxRichTextImageBlock resized;
        // A resized TIFF is stored as PNG, other kinds stay what they were. If the new block
        // cannot be made, the original bytes set above remain in use.
        if (image.IsOk() &&
            resized.MakeImageBlock(image, type == wxBITMAP_TYPE_TIFF ? wxBITMAP_TYPE_PNG : wxBitmapType(type), 80))
            block = resized;
    }
    return true;
}

// The converter's SVG rendered to PNG in a scratch folder of this call alone; svgPath is only set
// while the call runs, since nothing of the folder outlives it.
bool wxRichTextDOCXHandler::ConvertMetafileToSVG(const wxString& name, const std::vector<unsigned char>& bytes,
                                                 wxRichTextImageBlock& block)
{
    const wxString document = m_sourcePath.empty() ? _("the Word document") : wxFileName(m_sourcePath).GetFullName();
    const wxString shown = name.AfterLast('/').Left(256);
    const bool enhanced = GetFileExtension(name).Lower() == "emf";
    const wxString converter = enhanced ? m_emfConverter : m_wmfConverter;
    // A converter given with a slash is a path and must be executable; a bare name is looked up in
    // the PATH. Either way the result is empty when there is none, and otherwise a path that
    // RunConverter can start directly.
    const wxString program = converter.empty() ? wxString()
                             : converter.Contains("/") ? (wxFileName::IsFileExecutable(converter) ? converter : wxString())
                                                       : FindProgramInPath(converter);
    if (program.empty()) {
        AddLogMessage(wxString::Format(
            _("Sorry, the picture %s in %s is a Windows metafile and is kept as a placeholder: converting it needs %s "
              "(Debian package %s)."),
            shown, document, enhanced ? "emf2svg-conv" : "wmf2svg", enhanced ? "emf2svg" : "libwmf-bin"));
        return false;
    }
    // The destructor removes the folder on whichever return is taken, so the finished PNG has to
    // be copied into the block before this method ends.
    ScratchFolder scratch;
    const wxString source = scratch.path + (enhanced ? "/picture.emf" : "/picture.wmf");
    const wxString svg = scratch.path + "/picture.svg";
    const wxString png = scratch.path + "/picture.png";
    wxArrayString arguments;
    arguments.Add(program);
    // The two converters take their files differently: the one for EMF wants the input after -i,
    // the one for WMF wants it as the last argument, after the output.
    if (enhanced) {
        arguments.Add("-i");
        arguments.Add(source);
    }
    arguments.Add("-o");
    arguments.Add(svg);
    if (!enhanced)
        arguments.Add(source);
    // Logs the reason and returns false, so that a failing step can end the method in one
    // statement. DecodeImageBytes answers the false with a placeholder.
    const auto failed = [&](const wxString& why) {
        AddLogMessage(wxString::Format(
            _("Sorry, the picture %s in %s is a Windows metafile that could not be converted (%s), and is kept as a "
              "placeholder."),
            shown, document, why.Left(256)));
        return false;
    };
    if (scratch.path.empty() || !WriteBytes(source, bytes))
        return failed(_("no temporary file could be written"));
    bool stopped = false;
    const int status = RunConverter(arguments, scratch.path + "/errors.txt", m_converterSeconds, stopped);
    if (stopped)
        return failed(wxString::Format(_("%s did not finish within %d seconds and was stopped"), program, m_converterSeconds));
    // A status of 0 is not enough: the drawing must also be there, since a converter may end
    // normally without writing one.
    if (status != 0 || !wxFileName::FileExists(svg)) {
        std::vector<unsigned char> said;
        // The first line of what the converter printed explains the failure best. When it printed
        // nothing, or more than 4,096 bytes, the vector stays empty and the message gives the exit
        // status instead.
        ReadBytes(scratch.path + "/errors.txt", said, 4096);
        const wxString first = wxString::FromUTF8(reinterpret_cast<const char*>(said.data()), said.size()).BeforeFirst('\n');
        return failed(first.empty() ? wxString::Format(_("%s ended with status %d"), program, status) : first);
    }
    std::vector<unsigned char> svgBytes;
    if (!ReadBytes(svg, svgBytes, kMostPictureBytes))
        return failed(_("its drawing was empty"));
    wxSize size = GetSVGPixelSize(wxString::FromUTF8(reinterpret_cast<const char*>(svgBytes.data()), svgBytes.size()));
    // A drawing that states no usable size is rendered at 400 by 300.
    if (size.x <= 0 || size.y <= 0)
        size = wxSize(400, 300);
    // The picture as the page shows it, within the limits of this import and of any reader's screen.
    int most = kLongestRenderedSide;
    if (m_maxImageWidth > 0)
        most = std::min(most, m_maxImageWidth);
    // Width first, then height, with the other side following in proportion: 8000 by 2000 becomes
    // 4096 by 1024. The second step can only shrink further, so the width limit still holds after
    // it. Smaller drawings are not enlarged.
    if (size.x > most) {
        size.y = std::max(1, int(double(size.y) * most / size.x));
        size.x = most;
    }
    const int tallest = m_maxImageHeight > 0 ? std::min(kLongestRenderedSide, m_maxImageHeight) : kLongestRenderedSide;
    if (size.y > tallest) {
        size.x = std::max(1, int(double(size.x) * tallest / size.y));
        size.y = tallest;
    }
    wxString error;
    std::vector<unsigned char> pngBytes;
    // The renderer writes to a file, so its result is read back while the scratch folder still
    // exists.
    if (!RenderSVGToPNG(svg, png, size, error) || !ReadBytes(png, pngBytes, kMostPictureBytes))
        return failed(error.empty() ? _("its drawing could not be rendered") : error);
    SetBlock(block, pngBytes, wxBITMAP_TYPE_PNG);
    return true;
}

// The picture is loaded at its stored size, which lets repeated ones come from memory; the size on
// the page travels in the attributes. When it cannot be loaded nothing is added to the paragraph.
void wxRichTextDOCXHandler::AppendPicture(wxRichTextParagraph* paragraph, const wxString& name,
                                          const wxRichTextAttr& attributes, const wxRichTextProperties& drawing,
                                          const SafeXmlNode* crop)
{
    wxRichTextImageBlock block;
    wxString svgPath;
    if (!LoadImageFile(name, block, svgPath, -1, -1) || !block.IsOk())
        return;
    if (crop) {
        const long left = ToInteger(crop->GetAttribute("l"));
        const long top = ToInteger(crop->GetAttribute("t"));
        const long right = ToInteger(crop->GetAttribute("r"));
        const long bottom = ToInteger(crop->GetAttribute("b"));
        wxImage image;
        // Decoding is worth its cost only when something is really cut. Negative values, which
        // would add a margin around the picture, count as no cut.
        if ((left > 0 || top > 0 || right > 0 || bottom > 0) && block.Load(image) && image.IsOk()) {
            const int w = image.GetWidth();
            const int h = image.GetHeight();
            // The parts are in thousandths of a percent of a side. With a width of 800, a left
            // part of 25000 cuts 200 pixels and a right part of 10000 cuts 80, which leaves 520. A
            // part above 100000 counts as the whole side.
            const auto cut = [](long part, int side) { return part > 0 ? int(side * std::min(part, 100000L) / 100000.0) : 0; };
            const wxRect kept(cut(left, w), cut(top, h), w - cut(right, w) - cut(left, w), h - cut(bottom, h) - cut(top, h));
            // Cuts that meet or overlap leave nothing to show, and the whole picture is then kept.
            // The same happens when the cropped one cannot be encoded.
            if (kept.width > 0 && kept.height > 0) {
                wxImage cropped = image.GetSubImage(kept);
                const int type = block.GetImageType() == wxBITMAP_TYPE_TIFF ? wxBITMAP_TYPE_PNG : block.GetImageType();
                // Only the local block is replaced. The remembered picture stays whole, so another
                // reference to the same part can crop it differently.
                wxRichTextImageBlock made;
                if (cropped.IsOk() && made.MakeImageBlock(cropped, wxBitmapType(type), 80))
                    block = made;
            }
        }
    }
    auto* picture = new wxRichTextImage(block, paragraph);
    picture->SetAttributes(attributes);
    wxRichTextProperties& properties = picture->GetProperties();
    properties.SetProperty("Name", PictureName(name));
    // The texts were gathered by ReadDrawingProperties, or set by ImportVMLElement for older
    // drawings. The description is stored under another name here, "Alt".
    if (!drawing.GetPropertyString("Title").empty())
        properties.SetProperty("Title", drawing.GetPropertyString("Title"));
    if (!drawing.GetPropertyString("Description").empty())
        properties.SetProperty("Alt", drawing.GetPropertyString("Description"));
    paragraph->AppendChild(picture);
}

bool wxRichTextDOCXHandler::ImportPicture(SafeXmlNode* drawing, wxRichTextCompositeObject*& container)
{
    const SafeXmlNode* anchor = nullptr;
    const SafeXmlNode* frame = nullptr;
    const SafeXmlNode* picture = FindChild("pic:pic", GraphicData(drawing, anchor, frame));
    return ImportPictureElement(picture, frame, anchor, container);
}

// Serves single drawings and members of groups; a member has neither frame nor anchor, so it is
// not positioned. False means that this is no picture to import here, or that progress was
// stopped. A picture that could not be loaded still counts as handled, so the caller does not
// report it as an unknown element.
bool wxRichTextDOCXHandler::ImportPictureElement(const SafeXmlNode* picture, const SafeXmlNode* frame,
                                                 const SafeXmlNode* anchor, wxRichTextCompositeObject*& container)
{
    auto* paragraph = wxDynamicCast(container, wxRichTextParagraph);
    if (!m_importImages || !paragraph)
        return false;
    const SafeXmlNode* fill = FindChild("pic:blipFill", picture);
    const SafeXmlNode* blip = FindChild("a:blip", fill);
    if (!blip)
        return false;

    wxRichTextProperties drawingProperties;
    wxString link;
    // A member of a group names and describes itself.
    ReadDrawingProperties(frame ? FindChild("wp:docPr", frame) : FindChild("pic:cNvPr", FindChild("pic:nvPicPr", picture)),
                          drawingProperties, link);
    wxRichTextAttr attributes;
    // Copied before ReadAnchor, which may centre the paragraph and clear its indents. The text
    // after the picture gets these former attributes back through ContinueAfter.
    const wxRichTextAttr former = paragraph->GetAttributes();
    bool newParagraph = false;
    ReadAnchor(anchor, attributes, container, newParagraph);
    const SafeXmlNode* shape = FindChild("pic:spPr", picture);
    // The extent comes before the shadow, which needs the width. With specified sizes switched off
    // no width is set here, and the shadow then gets no spread.
    if (m_useSpecifiedImageSize)
        ReadExtent(shape, attributes, m_groupScaleX, m_groupScaleY);
    if (const SafeXmlNode* effects = FindChild("a:effectLst", shape))
        ReadShadow(effects, attributes);
    const wxColour background = ReadDrawingColourOf(FindChild("a:solidFill", shape),
                                                    [this](const wxString& slot) { return GetThemeColour(slot); });
    if (background.IsOk())
        attributes.SetBackgroundColour(background);
    ReadLine(FindChild("a:ln", shape), attributes);
    if (!link.empty())
        attributes.SetURL(link);

    const wxString embedded = blip->GetAttribute("r:embed");
    // The embedded part is preferred; the link is used when there is no embedded picture.
    const wxString id = embedded.empty() ? blip->GetAttribute("r:link") : embedded;
    const wxString target = id.empty() ? wxString() : GetRelationshipTarget(id);
    // A linked picture outside the package was named in the log when the relationships were read.
    if (!target.empty()) {
        if (!UpdateProgress(wxString::Format(_("Processing image %s"), target.AfterLast('/').Left(256))))
            return false;
        AppendPicture(paragraph, target, attributes, drawingProperties, FindChild("a:srcRect", fill));
    }
    // The new paragraph is opened after the picture was appended, so that the picture stays in the
    // centred one. The caller sees the change through the container, and m_continuation records
    // the same paragraph.
    if (newParagraph) {
        container = ContinueAfter(paragraph, former);
        m_continuation = wxDynamicCast(container, wxRichTextParagraph);
    }
    return true;
}

bool wxRichTextDOCXHandler::ImportShape(SafeXmlNode* drawing, wxRichTextCompositeObject*& container)
{
    const SafeXmlNode* anchor = nullptr;
    const SafeXmlNode* frame = nullptr;
    const SafeXmlNode* shape = FindChild("wps:wsp", GraphicData(drawing, anchor, frame));
    return ImportShapeElement(shape, frame, anchor, container);
}

// Handles shapes that hold text; for any other it returns false before a box is made, which lets
// ImportRunObject try the drawing as a picture or a group.
bool wxRichTextDOCXHandler::ImportShapeElement(const SafeXmlNode* shape, const SafeXmlNode* frame,
                                               const SafeXmlNode* anchor, wxRichTextCompositeObject*& container)
{
    auto* paragraph = wxDynamicCast(container, wxRichTextParagraph);
    if (!paragraph)
        return false;
    SafeXmlNode* content = FindChild("w:txbxContent", FindChild("wps:txbx", shape));
    if (!content)
        return false;

    auto* box = new wxRichTextBox();
    wxRichTextProperties drawingProperties;
    wxString link;
    ReadDrawingProperties(frame ? FindChild("wp:docPr", frame) : FindChild("wps:cNvPr", shape), drawingProperties, link);
    for (const char* name : {"Title", "Description"})
        if (!drawingProperties.GetPropertyString(name).empty())
            box->GetProperties().SetProperty(name, drawingProperties.GetPropertyString(name));
    wxRichTextAttr attributes;
    const wxRichTextAttr former = paragraph->GetAttributes();
    bool newParagraph = false;
    ReadAnchor(anchor, attributes, container, newParagraph);
    if (const SafeXmlNode* properties = FindChild("wps:spPr", shape)) {
        // The extent is read first because both the corner radius and the shadow below depend on
        // it.
        ReadExtent(properties, attributes, m_groupScaleX, m_groupScaleY);
        const SafeXmlNode* geometry = FindChild("a:prstGeom", properties);
        if (geometry && geometry->GetAttribute("prst") == "roundRect") {
            // Two millimetres, unless the shape's adjustment guide says how round its corners are.
            int radius = 20;
            const wxTextAttrDimension& width = attributes.GetTextBoxAttr().GetWidth();
            const wxTextAttrDimension& height = attributes.GetTextBoxAttr().GetHeight();
            const SafeXmlNode* guides = FindChild("a:avLst", geometry);
            for (const SafeXmlNode* guide = guides ? guides->GetFirstChild() : nullptr; guide; guide = guide->GetNext()) {
                if (guide->GetAttribute("name") != "adj")
                    continue;
                const wxString formula = guide->GetAttribute("fmla");
                // A guide has the form "val 16667". Any other formula reads as 0 and leaves the
                // default radius.
                const long value = formula.StartsWith("val ") ? ToInteger(formula.AfterFirst(' ')) : 0;
                if (value > 0 && value <= 50000 && width.IsValid() && height.IsValid() &&
                    width.GetUnits() == height.GetUnits() && width.GetUnits() != wxTEXT_ATTR_UNITS_PERCENTAGE) {
                    // The value is a share of the shorter side, with 50000 standing for half of
                    // it, which rounds the ends completely. For a box of 500 by 300 tenths, 16667
                    // gives 300 * 0.5 * 16667 / 50000, or 50 tenths. Sides in different units, or
                    // in percent, cannot be compared, so they keep the default.
                    const int adjusted = int(std::min(width.GetValue(), height.GetValue()) * 0.5 * value / 50000.0);
                    if (adjusted > 0)
                        radius = adjusted;
                }
                break;
            }
            attributes.GetTextBoxAttr().GetCornerRadius() = wxTextAttrDimension(radius, wxTEXT_ATTR_UNITS_TENTHS_MM);
        }
        const wxColour background = ReadDrawingColourOf(FindChild("a:solidFill", properties),
                                                        [this](const wxString& slot) { return GetThemeColour(slot); });
        if (background.IsOk())
            attributes.SetBackgroundColour(background);
        ReadLine(FindChild("a:ln", properties), attributes);
        if (const SafeXmlNode* effects = FindChild("a:effectLst", properties))
            ReadShadow(effects, attributes);
    }
    if (const SafeXmlNode* body = FindChild("wps:bodyPr", shape)) {
        // The insets of the text replace the padding that ReadAnchor took from the anchor's
        // distances. The four sides are assigned together, so an inset that is not given leaves
        // its side without a dimension.
        wxTextAttrDimensions& padding = attributes.GetTextBoxAttr().GetPadding();
        padding.GetLeft() = EmuDimension(body->GetAttribute("lIns"));
        padding.GetTop() = EmuDimension(body->GetAttribute("tIns"));
        padding.GetRight() = EmuDimension(body->GetAttribute("rIns"));
        padding.GetBottom() = EmuDimension(body->GetAttribute("bIns"));
    }
    if (!link.empty())
        attributes.SetURL(link);
    box->SetAttributes(attributes);
    // The box joins the paragraph before its content is read, so whatever is imported into it
    // already has its place in the document. From here on the paragraph owns it.
    box->SetParent(paragraph);
    paragraph->AppendChild(box);
    wxRichTextCompositeObject* inside = box;
    // A cancel inside the box is seen at the next progress report outside it.
    ImportElements(content, inside, 2, nullptr);
    // A box whose content gave nothing still gets one empty paragraph.
    if (box->GetChildCount() == 0)
        box->AddParagraph(wxString());
    if (newParagraph) {
        container = ContinueAfter(paragraph, former);
        m_continuation = wxDynamicCast(container, wxRichTextParagraph);
    }
    return true;
}

// Word draws a group as one picture; here its pictures and text boxes follow one another in the
// text, in the group's order, sized as the group shows them. Groups in groups are walked without
// recursion, however deep a hostile file nests them.
bool wxRichTextDOCXHandler::ImportDrawingGroup(const SafeXmlNode* group, wxRichTextCompositeObject*& container)
{
    struct Pending
    {
        const SafeXmlNode* node;
        double scaleX;
        double scaleY;
    };
    // The pending list works as a stack, and each entry carries the scales of the group it stands
    // in. A member can thus be sized by itself, without a way back to its group.
    std::vector<Pending> pending{{group, 1.0, 1.0}};
    // Kept because a text box in a group may contain a group of its own, which brings control back
    // into this method. Putting the values back at the end lets the outer walk go on undisturbed.
    const double outerX = m_groupScaleX;
    const double outerY = m_groupScaleY;
    bool made = false;
    while (!pending.empty()) {
        const Pending item = pending.back();
        pending.pop_back();
        const wxString& name = item.node->GetName();
        if (name == "wpg:wgp" || name == "wpg:grpSp") {
            double scaleX = item.scaleX;
            double scaleY = item.scaleY;
            // The scales are copied from the entry and multiplied by this group's own ratio, so
            // its members get the product of the ratios of the groups around them.
            GroupScales(FindChild("wpg:grpSpPr", item.node), scaleX, scaleY);
            std::vector<Pending> members;
            for (const SafeXmlNode* child = item.node->GetFirstChild(); child; child = child->GetNext())
                if (child->IsElement())
                    members.push_back({child, scaleX, scaleY});
            // Added in reverse, because the entry added last is taken off first: members A, B, C
            // are pushed as C, B, A and imported as A, B, C. A nested group's members likewise
            // come before the siblings that follow that group.
            pending.insert(pending.end(), members.rbegin(), members.rend());
            continue;
        }
        m_groupScaleX = item.scaleX;
        m_groupScaleY = item.scaleY;
        // The import stands to the left of the "or", so it runs even after an earlier member has
        // succeeded. The other way round, the walk would stop importing after the first one.
        if (name == "pic:pic")
            made = ImportPictureElement(item.node, nullptr, nullptr, container) || made;
        else if (name == "wps:wsp")
            made = ImportShapeElement(item.node, nullptr, nullptr, container) || made;
    }
    m_groupScaleX = outerX;
    m_groupScaleY = outerY;
    return made;
}

// Inside a group a length without a unit is in the group's units; scale 0 means outside any.
static wxTextAttrDimension VMLLength(const wxString& text, double scale)
{
    // CSSDimension gives pixels both for "120" and for "120px", so the text is looked at again to
    // tell them apart. At scale 0.5 "120" becomes 60 tenths of a millimetre, "120px" stays in
    // pixels and "72pt" is 254 tenths at any scale.
    const wxTextAttrDimension dimension = CSSDimension(text);
    if (scale <= 0 || !dimension.IsValid() || dimension.GetUnits() != wxTEXT_ATTR_UNITS_PIXELS ||
        text.Lower().Contains("px"))
        return dimension;
    return wxTextAttrDimension(int(std::lround(std::min(1000000.0, dimension.GetValue() * scale))),
                               wxTEXT_ATTR_UNITS_TENTHS_MM);
}

// A shape or rectangle standing directly in the element is imported alone; a group is looked for
// when there is neither. An element with none of them is passed over and counts as success, since
// false tells the caller to stop.
bool wxRichTextDOCXHandler::ImportVML(SafeXmlNode* pict, wxRichTextCompositeObject*& container)
{
    const SafeXmlNode* shape = FindChild("v:shape", pict);
    const SafeXmlNode* element = shape ? shape : FindChild("v:rect", pict);
    if (element)
        return ImportVMLElement(element, container);
    const SafeXmlNode* group = FindChild("v:group", pict);
    if (!group)
        return true;
    // As for drawing groups: the members one after another, sized in the page's units, walked
    // without recursion.
    struct Pending
    {
        const SafeXmlNode* node;
        double scaleX;
        double scaleY;
    };
    // The scale 0 marks the outermost group, whose size must be given with real units.
    std::vector<Pending> pending{{group, 0.0, 0.0}};
    bool ok = true;
    while (!pending.empty() && ok) {
        const Pending item = pending.back();
        pending.pop_back();
        const wxString& name = item.node->GetName();
        if (name != "v:group") {
            // Set anew for each member just before it is imported, because importing a text box
            // may lead to another drawing that changes them.
            m_vmlScaleX = item.scaleX;
            m_vmlScaleY = item.scaleY;
            if (name == "v:shape" || name == "v:rect")
                ok = ImportVMLElement(item.node, container);
            continue;
        }
        // A group's size is in the units of what holds it, its coordinate size in its members' units.
        const wxString style = item.node->GetAttribute("style");
        const wxArrayString coordinates = wxSplit(item.node->GetAttribute("coordsize"), ',', '\0');
        // With a width of 72pt, 254 tenths, and a coordinate width of 2540 the scale is 0.1, so a
        // member 1270 wide becomes 127 tenths. When the size or the coordinates are missing or
        // unusable the scale is 0, and the members' bare numbers are read as pixels.
        const auto scale = [&](const char* property, size_t index, double outer) {
            const wxTextAttrDimension size = VMLLength(GetStyleProperty(style, property), outer);
            double units = 0;
            if (!size.IsValid() || size.GetUnits() != wxTEXT_ATTR_UNITS_TENTHS_MM || index >= coordinates.size() ||
                !coordinates[index].ToCDouble(&units) || units <= 0)
                return 0.0;
            return std::clamp(size.GetValue() / units, 0.0001, 1000.0);
        };
        const double scaleX = scale("width", 0, item.scaleX);
        const double scaleY = scale("height", 1, item.scaleY);
        std::vector<Pending> members;
        for (const SafeXmlNode* child = item.node->GetFirstChild(); child; child = child->GetNext())
            if (child->IsElement())
                members.push_back({child, scaleX, scaleY});
        pending.insert(pending.end(), members.rbegin(), members.rend());
    }
    // Back to 0, meaning outside any group, because ImportVMLElement reads these for a single
    // shape too.
    m_vmlScaleX = m_vmlScaleY = 0;
    return ok;
}

// Three uses are told apart in order: a shape with image data is a picture, an element with a text
// box becomes a box, and one with rule attributes becomes a horizontal rule. Anything else is
// passed over. False comes from a stopped progress report or from the content of a text box.
bool wxRichTextDOCXHandler::ImportVMLElement(const SafeXmlNode* element, wxRichTextCompositeObject*& container)
{
    auto* paragraph = wxDynamicCast(container, wxRichTextParagraph);
    const bool shape = element->GetName() == "v:shape";
    const SafeXmlNode* data = FindChild("v:imagedata", element);
    const SafeXmlNode* textBox = FindChild("v:textbox", element);
    const wxString style = element->GetAttribute("style");
    wxRichTextAttr attributes;
    wxTextBoxAttr& box = attributes.GetTextBoxAttr();

    if (shape && data) {
        if (!m_importImages || !paragraph)
            return true;
        if (!style.empty() && m_useSpecifiedImageSize) {
            if (!GetStyleProperty(style, "width").empty())
                box.GetWidth() = VMLLength(GetStyleProperty(style, "width"), m_vmlScaleX);
            if (!GetStyleProperty(style, "height").empty())
                box.GetHeight() = VMLLength(GetStyleProperty(style, "height"), m_vmlScaleY);
        }
        // The shape floats just when it is placed absolutely and aligned to the left or right;
        // otherwise the picture stays in the line of text.
        const wxString float_ = GetStyleProperty(style, "mso-position-horizontal");
        if (GetStyleProperty(style, "position") == "absolute" && (float_ == "left" || float_ == "right"))
            box.SetFloatMode(float_ == "right" ? wxTEXT_BOX_ATTR_FLOAT_RIGHT : wxTEXT_BOX_ATTR_FLOAT_LEFT);
        // The relationship id may be in either of two attributes; the second is used when the
        // first is empty.
        wxString id = data->GetAttribute("r:id");
        if (id.empty())
            id = data->GetAttribute("o:relid");
        const wxString target = id.empty() ? wxString() : GetRelationshipTarget(id);
        if (target.empty())
            return true;
        if (!UpdateProgress(wxString::Format(_("Processing image %s"), target.AfterLast('/').Left(256))))
            return false;
        wxRichTextProperties drawing;
        // Both texts go to the same property, so the alternative text, set second, wins over the
        // title when both are given.
        if (!data->GetAttribute("o:title").empty())
            drawing.SetProperty("Description", data->GetAttribute("o:title").Left(4096));
        if (!element->GetAttribute("alt").empty())
            drawing.SetProperty("Description", element->GetAttribute("alt").Left(4096));
        AppendPicture(paragraph, target, attributes, drawing, nullptr);
        return true;
    }

    if (textBox) {
        if (!paragraph)
            return true;
        const std::pair<const char*, wxTextAttrDimension& (wxTextAttrDimensions::*)()> distances[] = {
            {"mso-wrap-distance-left", &wxTextAttrDimensions::GetLeft},
            {"mso-wrap-distance-right", &wxTextAttrDimensions::GetRight},
            {"mso-wrap-distance-top", &wxTextAttrDimensions::GetTop},
            {"mso-wrap-distance-bottom", &wxTextAttrDimensions::GetBottom}};
        if (!GetStyleProperty(style, "width").empty())
            box.GetWidth() = VMLLength(GetStyleProperty(style, "width"), m_vmlScaleX);
        if (!GetStyleProperty(style, "height").empty())
            box.GetHeight() = VMLLength(GetStyleProperty(style, "height"), m_vmlScaleY);
        for (const auto& [name, side] : distances) {
            const wxString value = GetStyleProperty(style, name);
            if (!value.empty())
                (box.GetMargins().*side)() = CSSDimension(value);
        }
        const wxColour stroke = VMLColour(element->GetAttribute("strokecolor"));
        const wxTextAttrDimension weight = CSSDimension(element->GetAttribute("strokeweight"));
        // Either attribute is enough to set a border, but a solid style comes with the weight
        // alone. A colour by itself leaves the style and width unset.
        if (stroke.IsOk() || weight.IsValid()) {
            wxTextAttrBorder border;
            if (stroke.IsOk())
                border.SetColour(stroke);
            if (weight.IsValid()) {
                border.SetWidth(weight);
                border.SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
            }
            box.GetBorder().GetLeft() = box.GetBorder().GetTop() = box.GetBorder().GetRight() =
                box.GetBorder().GetBottom() = border;
        }
        // The order is left, top, right, bottom: "7.2pt,3.6pt,7.2pt,3.6pt" gives 25, 13, 25 and 13
        // tenths of a millimetre. A list of any other length is ignored as a whole.
        const wxArrayString insets = wxSplit(textBox->GetAttribute("inset"), ',', '\0');
        if (insets.size() == 4) {
            box.GetPadding().GetLeft() = CSSDimension(insets[0]);
            box.GetPadding().GetTop() = CSSDimension(insets[1]);
            box.GetPadding().GetRight() = CSSDimension(insets[2]);
            box.GetPadding().GetBottom() = CSSDimension(insets[3]);
        }
        auto* object = new wxRichTextBox();
        object->SetAttributes(attributes);
        object->SetParent(paragraph);
        paragraph->AppendChild(object);
        SafeXmlNode* content = FindChild("w:txbxContent", textBox);
        wxRichTextCompositeObject* inside = object;
        // Some text boxes hold their content directly, without the w:txbxContent element, and are
        // then read themselves. The cast is needed because ImportElements takes a node that is not
        // const.
        const bool ok = ImportElements(content ? content : const_cast<SafeXmlNode*>(textBox), inside, 2, nullptr);
        if (object->GetChildCount() == 0)
            object->AddParagraph(wxString());
        return ok;
    }

    // Older writers draw a horizontal rule as a shape with the rule attributes.
    if (element->GetAttribute("o:hralign").empty() && element->GetAttribute("o:hr").empty() &&
        element->GetAttribute("o:hrpct").empty())
        return true;
    wxRichTextSpecialObjectTemplate* rule = m_templates ? m_templates->FindTemplate("hrule") : nullptr;
    if (!paragraph || !rule)
        return true;
    wxRichTextHRuleInfo info;
    info.m_style = wxRichTextHRuleInfo::StyleDefault;
    // The colour is written in the "#RRGGBB" form with capital letters; an unreadable one leaves
    // the rule's default.
    const wxColour fill = VMLColour(element->GetAttribute("fillcolor"));
    if (fill.IsOk())
        info.m_colour = info.m_backgroundColour = fill.GetAsString(wxC2S_HTML_SYNTAX).Upper();
    const wxString width = GetStyleProperty(style, "width");
    // A width of 0 in the style is no usable length, so it is not taken over.
    if (!width.empty() && width != "0")
        info.m_width = width.Left(64);
    // The attribute counts in tenths of a percent: 500 gives 50%, and values above 1000 are held
    // at 100%. Without it the rule spans the full width, whatever the style says. A value below
    // 10, such as 0, leaves the width from the style in place.
    const wxString percent = element->GetAttribute("o:hrpct");
    if (percent.empty())
        info.m_width = "100%";
    else if (ToInteger(percent) / 10 >= 1)
        info.m_width = wxString::Format("%ld%%", std::min(100L, ToInteger(percent) / 10));
    const wxString height = GetStyleProperty(style, "height");
    if (!height.empty() && height != "0")
        info.m_height = height.Left(64);
    const wxString align = element->GetAttribute("o:hralign");
    if (align == "center")
        info.m_alignment = wxRichTextHRuleInfo::AlignCentre;
    else if (align == "left")
        info.m_alignment = wxRichTextHRuleInfo::AlignLeft;
    else if (align == "right")
        info.m_alignment = wxRichTextHRuleInfo::AlignRight;
    wxRichTextSpecialObject special;
    special.SetTemplate(rule);
    // The template's defaults are filled in first and the values found here written over them; the
    // other order would lose what was read.
    special.InitFromTemplate(rule);
    info.WriteToObject(special);
    rule->AppendObject(paragraph, special, wxRichTextAttr());
    return true;
}

// Brings one drawing, older picture or embedded object into the paragraph. The paragraph is passed
// by reference: after a centred object it is the newly opened one, and the caller must put the
// rest of the run there. False tells the caller to stop.
bool wxRichTextDOCXHandler::ImportRunObject(SafeXmlNode* element, wxRichTextParagraph*& paragraph,
                                            const wxRichTextAttr& attributes)
{
    const wxString& name = element->GetName();
    if (name == "mc:AlternateContent") {
        // The drawing when it is one read here; otherwise the older form written for older readers.
        // Only one of them: both hold the same text.
        for (SafeXmlNode* choice = element->GetFirstChild(); choice; choice = choice->GetNext())
            if (choice->GetName() == "mc:Choice")
                if (SafeXmlNode* drawing = FindChild("w:drawing", choice)) {
                    const SafeXmlNode* anchor = nullptr;
                    const SafeXmlNode* frame = nullptr;
                    const SafeXmlNode* data = GraphicData(drawing, anchor, frame);
                    // A choice is taken only when its drawing holds a picture, a group or a shape
                    // with text. The drawing then goes through this same method, so links and
                    // continuation are handled in one place.
                    if (FindChild("pic:pic", data) || FindChild("wpg:wgp", data) ||
                        FindChild("w:txbxContent", FindChild("wps:txbx", FindChild("wps:wsp", data))))
                        return ImportRunObject(drawing, paragraph, attributes);
                }
        // The children of the fallback are imported one after another, and a paragraph opened by
        // one of them is where the next one goes.
        if (SafeXmlNode* fallback = FindChild("mc:Fallback", element))
            for (SafeXmlNode* child = fallback->GetFirstChild(); child; child = child->GetNext())
                if (child->IsElement() && !ImportRunObject(child, paragraph, attributes))
                    return false;
        return true;
    }
    wxRichTextCompositeObject* slot = paragraph;
    // The count marks where the new objects begin, so pictures already in the paragraph do not get
    // this run's link.
    const size_t before = paragraph->GetChildCount();
    if (name == "w:drawing") {
        const SafeXmlNode* anchor = nullptr;
        const SafeXmlNode* frame = nullptr;
        const SafeXmlNode* group = FindChild("wpg:wgp", GraphicData(element, anchor, frame));
        // The importers are tried in turn and the first that succeeds ends the search: a shape
        // with text, then a picture, then a group. A drawing none of them took is reported, unless
        // pictures were not wanted in the first place.
        if (!ImportShape(element, slot) && !ImportPicture(element, slot) && !(group && ImportDrawingGroup(group, slot)) &&
            m_importImages)
            ReportElement("w:drawing");
    } else if (name == "w:pict" || name == "w:object") {
        if (!ImportVML(element, slot))
            return false;
    } else {
        ReportElement(name);
    }
    // A picture inside a link goes where the link goes.
    if (attributes.HasURL())
        for (size_t i = before; i < paragraph->GetChildCount(); ++i) {
            // The loop looks at the paragraph the objects were put into, not at the one opened
            // after a centred picture. A picture with a link of its own keeps it.
            wxRichTextObject* object = paragraph->GetChild(i);
            if (object->IsKindOf(wxCLASSINFO(wxRichTextImage)) && !object->GetAttributes().HasURL())
                object->GetAttributes().SetURL(attributes.GetURL());
        }
    // The importers may have moved the slot to a new paragraph; handing it back makes the
    // following text continue after the picture.
    if (auto* next = wxDynamicCast(slot, wxRichTextParagraph))
        paragraph = next;
    return true;
}
