/*
 * Turns the parts of an OpenDocument text package into the styles, paragraphs and objects of a
 * wxRichTextBuffer. ReadPart fetches and parses a part, the style readers fill maps keyed by the
 * names used in the XML, and AddStylesToSheet then gives the named styles to the buffer's sheet
 * while automatic ones stay plain formatting. The import methods append notes, comments, frames,
 * pictures and index marks to a paragraph, and go through ReadIntoBox where an element holds
 * paragraphs of its own. Lookups see only what is stored already, so font faces must be read
 * before the styles naming them, and parent graphic styles before their children.
 */
#include "formats/wxRichTextODTImport.h"

#include "formats/HeadingNumbering.h"
#include "formats/SafeXmlDocument.h"
#include "formats/wxRichTextDOCXHandler.h"
#include "foundation/CheckedZipReader.h"
#include "richtextutils/StyleSheetUtils.h"
#include "richtextutils/templates/wxRichTextDrawingInfo.h"
#include "richtextutils/templates/wxRichTextDrawingObjectTemplate.h"
#include "richtextutils/templates/wxRichTextImageField.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/wxRichTextNoteInfo.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextPageLayoutStyle.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/wxProgressNotifier.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>
#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>

#include <algorithm>
#include <cmath>

wxIMPLEMENT_CLASS(wxRichTextODTImportHandler, wxRichTextFileHandler);

namespace {

// A hostile document may nest lists, frames and notes without end, or claim tables beyond any book.
constexpr size_t kMostCharacters = size_t(16) * 1024 * 1024;
constexpr size_t kMostObjects = 2000000;
// Handed to ReadEntry for each part that ReadPart fetches; ReadDrawingPart has a smaller limit of
// its own.
constexpr size_t kMostPartBytes = size_t(64) * 1024 * 1024;

// "_20_" and the like stand for characters a style name may hold and an XML name may not.
wxString DecodeStyleName(const wxString& name)
{
    wxString decoded;
    for (size_t i = 0; i < name.length(); ++i) {
        // The bound makes sure the closing underscore exists before it is looked at. In
        // "Left_20_Page" the two characters after the first underscore are "20", hexadecimal for a
        // space, so the result is "Left Page".
        if (name[i] == '_' && i + 3 < name.length() && name[i + 3] == '_') {
            unsigned long code = 0;
            // Codes outside printable ASCII are left as written, so decoding cannot put a control
            // character into a name: "_0a_" stays "_0a_".
            if (name.Mid(i + 1, 2).ToULong(&code, 16) && code >= 0x20 && code < 0x7f) {
                decoded += wxUniChar(int(code));
                // Together with the loop's own step this passes over all four characters of the
                // sequence.
                i += 3;
                continue;
            }
        }
        decoded += name[i];
    }
    return decoded.Left(256);
}

// A length as ODF writes it ("2.5cm", "0.5in", "12pt"), in tenths of a millimetre; false when it is none.
bool ToTenthsMM(const wxString& text, int& tenths)
{
    // Trailing letters are split off as the unit and the rest must be a number. "2.5cm" gives 25
    // mm and so 250; "12pt" gives 12 * 25.4 / 72 = 4.23 mm and so 42. A bare "0" has no unit and
    // is refused, and so is "50%", whose last character is no letter.
    double value = 0;
    wxString number = text;
    wxString unit;
    while (!number.empty() && wxIsalpha(number.Last())) {
        unit.Prepend(number.Last());
        number.RemoveLast();
    }
    // The bound is tested before any conversion: even 100000 inches come to 25400000 tenths, which
    // still fits an int, so the rounding below cannot overflow.
    if (!number.ToCDouble(&value) || !std::isfinite(value) || std::fabs(value) > 100000)
        return false;
    double mm = 0;
    if (unit == "cm")
        mm = value * 10;
    else if (unit == "mm")
        mm = value;
    else if (unit == "in")
        mm = value * 25.4;
    else if (unit == "pt")
        mm = value * 25.4 / 72;
    else if (unit == "pc")
        mm = value * 25.4 / 6;
    else if (unit == "px")
        mm = value * 25.4 / 96;
    else
        return false;
    // The result is stored before the last range test, which refuses anything beyond 10 metres
    // either way. Callers must therefore go by the return value and not by what tenths holds.
    tenths = int(std::lround(mm * 10));
    return std::abs(tenths) <= 100000;
}

// Text that is not wholly an integer, such as "" or "12px", gives the fallback as it stands,
// without clamping. A real number outside the range is moved to the nearest bound: "12" with a
// range of 0 to 10 gives 10. Callers that need to tell a missing value apart pass a fallback such
// as -1 or 0.
int ToInteger(const wxString& text, int fallback, int lowest, int highest)
{
    long value = 0;
    if (!text.ToLong(&value))
        return fallback;
    return int(std::clamp(value, long(lowest), long(highest)));
}

// Accepts a null element and answers with an empty string, so the result of FindChild can be
// passed on without a test.
wxString Attribute(const SafeXmlNode* element, const char* name)
{
    return element ? element->GetAttribute(name) : wxString();
}

int BulletStyleForFormat(const wxString& format);

// The numbering of a numbered list or outline level with the decoration its prefix and suffix
// give; none for a level without a number format.
int NumberingOfLevel(const SafeXmlNode* level)
{
    // A format of "1" with prefix "(" and suffix ")" gives Arabic numbers in parentheses; the
    // suffix ")" alone gives a right parenthesis, and "." a period. The parenthesis is tested
    // first, so a suffix of ")." counts as a parenthesis.
    int bullet = BulletStyleForFormat(level->GetAttribute("style:num-format"));
    const wxString suffix = level->GetAttribute("style:num-suffix");
    if (bullet != wxTEXT_ATTR_BULLET_STYLE_NONE) {
        if (suffix.Contains(")"))
            bullet |= level->GetAttribute("style:num-prefix").Contains("(") ? wxTEXT_ATTR_BULLET_STYLE_PARENTHESES
                                                                            : wxTEXT_ATTR_BULLET_STYLE_RIGHT_PARENTHESIS;
        else if (suffix.Contains("."))
            bullet |= wxTEXT_ATTR_BULLET_STYLE_PERIOD;
    }
    return bullet;
}

int BulletStyleForFormat(const wxString& format)
{
    if (format == "a")
        return wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER;
    if (format == "A")
        return wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER;
    if (format == "i")
        return wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER;
    if (format == "I")
        return wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER;
    if (format == "1")
        return wxTEXT_ATTR_BULLET_STYLE_ARABIC;
    // An empty or unknown format ends here, and callers take this value to mean that the level
    // shows no number.
    return wxTEXT_ATTR_BULLET_STYLE_NONE;
}

} // namespace

wxRichTextODTImportHandler::wxRichTextODTImportHandler(const wxString& name, const wxString& extension,
                                                       int type)
    : wxRichTextFileHandler(name, extension, type)
{
}

wxRichTextODTImportHandler::~wxRichTextODTImportHandler() = default;

void wxRichTextODTImportHandler::SetTabReplacementSpaces(int count)
{
    // A count of zero or less empties the replacement, and AddText then leaves tabs as they are.
    // Larger counts stop at 32. The spaces are no-break ones, so a line does not break inside a
    // replaced tab.
    m_tabReplacement = count > 0 ? wxString(wxUniChar(0xA0), size_t(std::min(count, 32))) : wxString();
}

wxString wxRichTextODTImportHandler::Shown() const
{
    // Messages show the file name without its folder, or a general phrase when the document did
    // not come from a named file.
    return m_sourcePath.empty() ? wxString(_("the OpenDocument file"))
                                : wxFileName(m_sourcePath).GetFullName();
}

// Stores the message for the user and returns false, so that a failing step can end with "return
// Refuse(...)". A later call replaces the earlier message, so the last refusal is the one shown.
bool wxRichTextODTImportHandler::Refuse(const wxString& reason)
{
    m_error = wxString::Format(_("Sorry, %s could not be imported: %s."), Shown(), reason);
    return false;
}

void wxRichTextODTImportHandler::AddLogMessage(const wxString& message)
{
    // A message whose text already occurs in the log is not added again, so a picture missing in
    // many places is reported once. Beyond 200 line breaks the log takes no more, which bounds it
    // for a document with endless faults.
    if (m_importLog.Freq('\n') > 200 || m_importLog.Contains(message))
        return;
    if (!m_importLog.empty())
        m_importLog += "\n";
    m_importLog += message;
}

// Cancelling is lasting: once m_cancelled is set, by the user here or by AddText when the text
// grows too long, every further call returns false.
bool wxRichTextODTImportHandler::UpdateProgress(const wxString& message)
{
    if (m_progress && !m_progress->Pulse(message, nullptr))
        m_cancelled = true;
    return !m_cancelled;
}

bool wxRichTextODTImportHandler::ReadPart(const wxString& name, SafeXmlDocument& document, bool required)
{
    const int index = m_package->FindEntry(name);
    // An optional part that is missing gives false without touching m_error, while a required one
    // is refused with a message. A caller asking for an optional part must look at m_error to tell
    // "absent" from "broken".
    if (index < 0)
        return required ? Refuse(wxString::Format(_("it has no part %s"), name)) : false;
    std::vector<unsigned char> bytes;
    // The package reader's own reason is preferred; the general message fills in only when it gave
    // none, so a failed read does not end without an explanation.
    if (!m_package->ReadEntry(size_t(index), bytes, kMostPartBytes)) {
        m_error = m_package->GetError();
        if (m_error.empty())
            Refuse(wxString::Format(_("its part %s cannot be read"), name));
        return false;
    }
    // Must be set before Load. White space between two elements can be text of the document, for
    // instance a single space between two formatted words, and would be lost otherwise.
    document.SetKeepWhitespace(true);
    // The reader's own reason names the file and the part: "Sorry, book.odt (content.xml) ...".
    if (!document.Load(reinterpret_cast<const char*>(bytes.data()), bytes.size(),
                       wxString::Format("%s (%s)", Shown(), name))) {
        m_error = document.GetError();
        return false;
    }
    return document.GetRoot() != nullptr;
}

// The manifest lists the parts; one that points outside the package marks the file as hostile.
bool wxRichTextODTImportHandler::CheckManifest()
{
    // A package without a manifest is accepted; the check applies to what a manifest says, not to
    // its presence.
    if (m_package->FindEntry("META-INF/manifest.xml") < 0)
        return true;
    SafeXmlDocument manifest;
    // A false result is a failure only if a message was left behind, so this relies on m_error
    // being empty when the check begins.
    if (!ReadPart("META-INF/manifest.xml", manifest, false))
        return m_error.empty();
    for (const SafeXmlNode* entry : manifest.GetRoot()->FindChildren("manifest:file-entry")) {
        const wxString path = entry->GetAttribute("manifest:full-path");
        wxString normalised;
        // "/" stands for the package as a whole and names no part, so there is nothing to check.
        if (path == "/" || path.empty())
            continue;
        // A colon would make the path an address or a drive, and a path that cannot be normalised
        // has no place among the entries. One such entry refuses the whole document, not just that
        // part.
        if (path.Contains(":") || !CheckedZipReader::NormaliseEntryName(path, normalised))
            return Refuse(_("its manifest names a part outside the document"));
    }
    return true;
}

void wxRichTextODTImportHandler::ReadMetadata(const SafeXmlNode* root)
{
    const SafeXmlNode* meta = root ? root->FindChild("office:meta") : nullptr;
    if (!meta)
        return;
    // Each field is cut to 4096 characters and then trimmed at both ends. An element that is
    // missing gives an empty string, which overwrites what the field held before.
    const auto text = [meta](const char* name) {
        const SafeXmlNode* node = meta->FindChild(name);
        return node ? wxString(node->GetContent().Left(4096)).Trim().Trim(false) : wxString();
    };
    m_metadata.m_subject = text("dc:subject");
    m_metadata.m_title = text("dc:title");
    m_metadata.m_description = text("dc:description");
    m_metadata.m_language = text("dc:language");
    m_metadata.m_creationDate = text("meta:creation-date");
    m_metadata.m_modificationDate = text("dc:date");
    m_metadata.m_revision = text("meta:editing-cycles");
    m_metadata.m_keywords = text("dc:keywords");
    // A ready list in dc:keywords wins. Otherwise up to 200 separate keyword elements are joined,
    // so "a" and "b" become "a,b". The '\0' turns escaping off in wxJoin: a comma inside a keyword
    // stays a plain comma.
    if (m_metadata.m_keywords.empty()) {
        wxArrayString keywords;
        for (const SafeXmlNode* keyword : meta->FindChildren("meta:keyword"))
            if (keywords.size() < 200)
                keywords.Add(wxString(keyword->GetContent().Left(256)).Trim().Trim(false));
        m_metadata.m_keywords = wxJoin(keywords, ',', '\0');
    }
    // The creator is whoever changed the document last; a document that names only one person
    // names them for both.
    const wxString initial = text("meta:initial-creator");
    const wxString last = text("dc:creator");
    // When neither person is named both fields keep their values. With only a last editor "A",
    // both become "A"; with both elements present each field gets its own.
    if (!initial.empty() || !last.empty()) {
        m_metadata.m_initialCreator = initial.empty() ? last : initial;
        m_metadata.m_creator = last.empty() ? initial : last;
    }
    // Every element is kept as a named property as well, for whoever wants more than the fields.
    for (const SafeXmlNode* child = meta->GetFirstChild(); child; child = child->GetNext())
        RecordDetailedProperty(m_metadata.m_detailedProperties, child);
    m_metadata.ReadOdtUserDefined(meta);
}

// Maps the names that style:font-name uses to real font families. ReadTextProperties looks faces
// up while it reads a style, so this has to run first; a face declared later would not be found.
void wxRichTextODTImportHandler::ReadFontFaces(const SafeXmlNode* declarations)
{
    if (!declarations)
        return;
    for (const SafeXmlNode* face : declarations->FindChildren("style:font-face")) {
        wxString family = face->GetAttribute("svg:font-family").Left(256);
        // A family name with spaces is quoted, as in "'Times New Roman'"; the quotes belong to the
        // notation and would keep the font from being found. The length test keeps a lone quote
        // from being taken as a pair.
        if (family.length() >= 2 && family.StartsWith("'") && family.EndsWith("'"))
            family = family.Mid(1, family.length() - 2);
        m_fontFaces[face->GetAttribute("style:name").Left(256)] = family;
    }
}

// Sets just what the element states and leaves the rest of the attributes unset. This lets a style
// be laid over its base, or over the document defaults, without wiping out what it does not
// mention.
void wxRichTextODTImportHandler::ReadTextProperties(const SafeXmlNode* properties,
                                                    wxRichTextAttr& attributes) const
{
    if (!properties)
        return;
    const wxString weight = Attribute(properties, "fo:font-weight");
    // Numbers from 600 up are bold and those from 1 to 599 normal, so "700" is bold and "400" is
    // not. A word other than the two known ones turns into 0 and leaves the weight unset, to be
    // inherited.
    if (weight == "bold" || ToInteger(weight, 0, 0, 1000) >= 600)
        attributes.SetFontWeight(wxFONTWEIGHT_BOLD);
    else if (weight == "normal" || (!weight.empty() && ToInteger(weight, 0, 0, 1000) > 0))
        attributes.SetFontWeight(wxFONTWEIGHT_NORMAL);
    const wxString style = Attribute(properties, "fo:font-style");
    if (style == "italic" || style == "oblique")
        attributes.SetFontStyle(wxFONTSTYLE_ITALIC);
    else if (style == "normal")
        attributes.SetFontStyle(wxFONTSTYLE_NORMAL);
    const wxString underline = Attribute(properties, "style:text-underline-style");
    if (!underline.empty())
        attributes.SetFontUnderlined(underline != "none");
    const wxString size = Attribute(properties, "fo:font-size");
    // Sizes count only in points; a percentage such as "80%" would need the parent's size and is
    // passed over. Points are rounded to whole numbers, 10.5 to 11, and values outside 1 to 1000
    // are ignored.
    if (size.EndsWith("pt")) {
        double points = 0;
        if (size.Left(size.length() - 2).ToCDouble(&points) && points >= 1 && points <= 1000)
            attributes.SetFontPointSize(int(std::lround(points)));
    }
    // The name normally refers to a declared face. One that was not declared is taken as the
    // family itself, and fo:font-family is consulted when no name is given at all.
    wxString face = Attribute(properties, "style:font-name");
    if (!face.empty()) {
        const auto found = m_fontFaces.find(face);
        face = found != m_fontFaces.end() ? found->second : face;
    } else {
        face = Attribute(properties, "fo:font-family");
        face.Replace("'", "");
    }
    if (!face.empty())
        attributes.SetFontFaceName(face.Left(256));
    const wxString colour = Attribute(properties, "fo:color");
    // The "#" test keeps words out: wxColour also understands colour names, and "transparent" must
    // not become a colour here.
    if (colour.StartsWith("#") && wxColour(colour).IsOk())
        attributes.SetTextColour(wxColour(colour));
    const wxString background = Attribute(properties, "fo:background-color");
    if (background.StartsWith("#") && wxColour(background).IsOk())
        attributes.SetBackgroundColour(wxColour(background));
    // Two masks are built: effectFlags marks the effects the element speaks about, effects those
    // it turns on. A line-through style of "none" sets the flag alone, which switches off a
    // strikethrough coming from the base style instead of leaving it inherited.
    int effects = 0;
    int effectFlags = 0;
    const wxString through = Attribute(properties, "style:text-line-through-style");
    if (!through.empty()) {
        effectFlags |= wxTEXT_ATTR_EFFECT_STRIKETHROUGH;
        if (through != "none")
            effects |= wxTEXT_ATTR_EFFECT_STRIKETHROUGH;
    }
    const wxString position = Attribute(properties, "style:text-position");
    if (!position.empty()) {
        effectFlags |= wxTEXT_ATTR_EFFECT_SUPERSCRIPT | wxTEXT_ATTR_EFFECT_SUBSCRIPT;
        // The position may be a word or a raise in percent. "super 58%" and "33% 58%" are
        // superscript, "sub 58%" and "-33% 58%" subscript. "0% 100%" is neither, but since both
        // flags are set it brings raised text back to the line.
        if (position.StartsWith("super") || (!position.StartsWith("0") && !position.StartsWith("-") &&
                                             !position.StartsWith("sub") && wxIsdigit(position[0])))
            effects |= wxTEXT_ATTR_EFFECT_SUPERSCRIPT;
        else if (position.StartsWith("sub") || position.StartsWith("-"))
            effects |= wxTEXT_ATTR_EFFECT_SUBSCRIPT;
    }
    const wxString variant = Attribute(properties, "fo:font-variant");
    if (!variant.empty()) {
        effectFlags |= wxTEXT_ATTR_EFFECT_SMALL_CAPITALS;
        if (variant == "small-caps")
            effects |= wxTEXT_ATTR_EFFECT_SMALL_CAPITALS;
    }
    if (Attribute(properties, "fo:text-transform") == "uppercase") {
        effectFlags |= wxTEXT_ATTR_EFFECT_CAPITALS;
        effects |= wxTEXT_ATTR_EFFECT_CAPITALS;
    }
    if (effectFlags) {
        // Flags gathered earlier are kept, and only the effects this element speaks about are
        // replaced; the others keep their earlier state.
        attributes.SetTextEffectFlags(attributes.GetTextEffectFlags() | effectFlags);
        attributes.SetTextEffects((attributes.GetTextEffects() & ~effectFlags) | effects);
    }
}

void wxRichTextODTImportHandler::ReadParagraphProperties(const SafeXmlNode* properties,
                                                         wxRichTextAttr& attributes) const
{
    if (!properties)
        return;
    const wxString align = Attribute(properties, "fo:text-align");
    if (align == "center")
        attributes.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    else if (align == "end" || align == "right")
        attributes.SetAlignment(wxTEXT_ALIGNMENT_RIGHT);
    else if (align == "justify")
        attributes.SetAlignment(wxTEXT_ALIGNMENT_JUSTIFIED);
    else if (align == "start" || align == "left")
        attributes.SetAlignment(wxTEXT_ALIGNMENT_LEFT);
    int left = 0;
    int first = 0;
    const bool hasLeft = ToTenthsMM(Attribute(properties, "fo:margin-left"), left);
    const bool hasFirst = ToTenthsMM(Attribute(properties, "fo:text-indent"), first);
    // OpenDocument gives the margin of all lines and the first line's offset from it; wxRichText
    // wants the first line's indent and the offset of the lines after it. A margin of 1 cm with an
    // indent of -0.5 cm gives 100 - 50 = 50 and 50, a hanging indent.
    if (hasLeft || hasFirst)
        attributes.SetLeftIndent(left + first, -first);
    int value = 0;
    if (ToTenthsMM(Attribute(properties, "fo:margin-right"), value))
        attributes.SetRightIndent(value);
    // Spacing cannot be negative here, so a negative margin above or below counts as none.
    if (ToTenthsMM(Attribute(properties, "fo:margin-top"), value))
        attributes.SetParagraphSpacingBefore(std::max(0, value));
    if (ToTenthsMM(Attribute(properties, "fo:margin-bottom"), value))
        attributes.SetParagraphSpacingAfter(std::max(0, value));
    const wxString height = Attribute(properties, "fo:line-height");
    if (height.EndsWith("%")) {
        // Line spacing is held in tenths of a line: 150% gives 15, and 115% gives 11 because the
        // division drops the remainder. The percentage is kept between 50 and 500, and one that is
        // not a whole number counts as 100.
        const int percent = ToInteger(height.Left(height.length() - 1), 100, 50, 500);
        attributes.SetLineSpacing(percent / 10);
    }
    if (Attribute(properties, "fo:break-before") == "page")
        attributes.SetPageBreak(true);
    wxString background = Attribute(properties, "fo:background-color");
    if (background.StartsWith("#") && wxColour(background).IsOk())
        attributes.SetBackgroundColour(wxColour(background));
}

// Serves table cells and, through ReadGraphicsStyle, frames as well. Only the shorthand forms of
// padding and border are read, so one value applies to all four sides.
void wxRichTextODTImportHandler::ReadCellProperties(const SafeXmlNode* properties,
                                                    wxRichTextAttr& attributes) const
{
    if (!properties)
        return;
    const wxString background = Attribute(properties, "fo:background-color");
    if (background.StartsWith("#") && wxColour(background).IsOk())
        attributes.SetBackgroundColour(wxColour(background));
    int padding = 0;
    if (ToTenthsMM(Attribute(properties, "fo:padding"), padding) && padding >= 0) {
        wxTextAttrDimensions& spacing = attributes.GetTextBoxAttr().GetPadding();
        for (wxTextAttrDimension* side :
             {&spacing.GetLeft(), &spacing.GetRight(), &spacing.GetTop(), &spacing.GetBottom()})
            side->SetValue(padding, wxTEXT_ATTR_UNITS_TENTHS_MM);
    }
    const wxString border = Attribute(properties, "fo:border");
    if (!border.empty() && border != "none") {
        // A border such as "0.5pt solid #ff0000" splits into width, line kind and colour. The kind
        // is not consulted and the border is drawn solid; a missing or unreadable colour becomes
        // black. A width given as a word, such as "thin", is no length and leaves the border
        // unset.
        wxArrayString parts = wxSplit(border, ' ', '\0');
        int width = 0;
        if (!parts.empty() && ToTenthsMM(parts[0], width)) {
            wxColour colour = parts.size() > 2 && wxColour(parts[2]).IsOk() ? wxColour(parts[2]) : *wxBLACK;
            // A hairline of 0.05pt is 0.018 mm and rounds to 0 tenths; raising it to 1 keeps the
            // border from vanishing.
            attributes.GetTextBoxAttr().GetBorder().SetWidth(
                wxTextAttrDimension(std::max(1, width), wxTEXT_ATTR_UNITS_TENTHS_MM));
            attributes.GetTextBoxAttr().GetBorder().SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
            attributes.GetTextBoxAttr().GetBorder().SetColour(colour);
        }
    }
}

// Walks one group of styles in document order and passes each to its reader. That order matters,
// because graphic styles copy their parent and outline levels look up character styles among those
// read so far.
void wxRichTextODTImportHandler::ReadStyles(const SafeXmlNode* group, bool automatic, bool fromContent)
{
    if (!group)
        return;
    for (const SafeXmlNode* child = group->GetFirstChild(); child; child = child->GetNext()) {
        if (!child->IsElement())
            continue;
        const wxString& name = child->GetName();
        if (name == "style:style")
            ReadStyle(child, automatic, fromContent);
        else if (name == "text:list-style")
            ReadListStyle(child, child->GetAttribute("style:name").Left(256));
        else if (name == "text:outline-style")
            ReadOutlineStyle(child);
        else if (name == "style:page-layout")
            ReadPageLayout(child);
        else if (name == "style:default-style" && child->GetAttribute("style:family") == "paragraph") {
            Style style;
            style.m_family = "paragraph";
            ReadParagraphProperties(child->FindChild("style:paragraph-properties"), style.m_attributes);
            ReadTextProperties(child->FindChild("style:text-properties"), style.m_attributes);
            // A page break in the defaults would reach every style the defaults are folded into,
            // so it is taken out.
            style.m_attributes.SetFlags(style.m_attributes.GetFlags() & ~wxTEXT_ATTR_PAGE_BREAK);
            // The defaults have no name of their own. The key starts with a space, which a valid
            // style name in the XML cannot hold, so it does not collide with a real style;
            // AddStylesToSheet looks for the same key.
            m_paragraphStyles[" default"] = style;
        }
    }
}

void wxRichTextODTImportHandler::ReadStyle(const SafeXmlNode* element, bool automatic, bool fromContent)
{
    Style style;
    const wxString name = element->GetAttribute("style:name").Left(256);
    // Nothing could refer to a style without a name, so it is not kept.
    if (name.empty())
        return;
    style.m_family = element->GetAttribute("style:family");
    style.m_automatic = automatic;
    // The display name is the one the writer sees. Without it the encoded name is decoded, so
    // "Text_20_body" becomes "Text body".
    style.m_displayName = element->HasAttribute("style:display-name")
                              ? element->GetAttribute("style:display-name").Left(256)
                              : DecodeStyleName(name);
    style.m_parent = element->GetAttribute("style:parent-style-name").Left(256);
    style.m_listStyle = element->GetAttribute("style:list-style-name").Left(256);
    // An attribute that is present but empty takes a style out of a list, while an absent one
    // leaves the parent's list in force. m_listStyle is empty in both cases, so the difference is
    // kept here.
    style.m_listStyleGiven = element->HasAttribute("style:list-style-name");
    style.m_masterPage = DecodeStyleName(element->GetAttribute("style:master-page-name"));
    style.m_outlineLevel = ToInteger(element->GetAttribute("style:default-outline-level"), -1, -1, 10);
    if (style.m_family == "paragraph" || style.m_family == "text") {
        if (style.m_family == "paragraph") {
            const SafeXmlNode* properties = element->FindChild("style:paragraph-properties");
            ReadParagraphProperties(properties, style.m_attributes);
            // "auto" is no number and gives -1, the same as no page number at all.
            style.m_pageNumber = ToInteger(Attribute(properties, "style:page-number"), -1, -1, 1000000);
        }
        ReadTextProperties(element->FindChild("style:text-properties"), style.m_attributes);
        // Automatic styles of styles.xml serve headers and footers only; content's are the body's.
        auto& styles = style.m_family == "paragraph" ? m_paragraphStyles : m_textStyles;
        // When styles.xml and content.xml both have an automatic "P1", the one from content.xml
        // stays in whichever order the two are read: it overwrites, while the other goes in only
        // where the name is free. Named styles replace what is there.
        if (!automatic || fromContent || !styles.count(name))
            styles[name] = style;
    } else if (style.m_family == "table-cell" || style.m_family == "table") {
        ReadCellProperties(element->FindChild("style:table-cell-properties"), style.m_attributes);
        // Table, cell and column styles share one map, so a later one of the same name takes the
        // place of an earlier one.
        m_tableStyles[name] = style;
    } else if (style.m_family == "table-column") {
        // The column's width goes to its cells: a rich-text table keeps widths there.
        int width = 0;
        const SafeXmlNode* properties = element->FindChild("style:table-column-properties");
        if (properties && ToTenthsMM(properties->GetAttribute("style:column-width"), width) && width > 0 &&
            width <= 100000)
            style.m_attributes.GetTextBoxAttr().GetWidth().SetValue(width, wxTEXT_ATTR_UNITS_TENTHS_MM);
        m_tableStyles[name] = style;
    } else if (style.m_family == "graphic") {
        ReadGraphicsStyle(element, name, style.m_parent, automatic, fromContent);
    }
}

namespace {

// A frame size: a length, or a percentage when the frame follows the text area's width.
bool ReadFrameDimension(const wxString& text, wxTextAttrDimension& dimension)
{
    int value = 0;
    // Percentages are handled first, since ToTenthsMM refuses them. The comparison is written as
    // !(percent > 0) so that a value that is not a number is refused too.
    if (text.EndsWith("%")) {
        double percent = 0;
        if (!text.Left(text.length() - 1).ToCDouble(&percent) || !(percent > 0) || percent > 1000)
            return false;
        dimension.SetValue(int(std::lround(percent)), wxTEXT_ATTR_UNITS_PERCENTAGE);
        return true;
    }
    // On failure the dimension is left as it was. ImportFrame depends on this when it tries the
    // relative size first and the absolute one after it, with the style's size remaining if both
    // fail.
    if (!ToTenthsMM(text, value) || value <= 0)
        return false;
    dimension.SetValue(value, wxTEXT_ATTR_UNITS_TENTHS_MM);
    return true;
}

// An object that is not plain text counts as visible, so a picture is enough. Empty runs do not
// count, and a paragraph holding nothing else is treated as still free for a frame.
bool HasVisibleChildren(wxRichTextParagraph* paragraph)
{
    for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* text = wxDynamicCast(node->GetData(), wxRichTextPlainText);
        if (!text || !text->GetText().empty())
            return true;
    }
    return false;
}

} // namespace

void wxRichTextODTImportHandler::ReadGraphicsStyle(const SafeXmlNode* element, const wxString& name,
                                                   const wxString& parent, bool automatic, bool fromContent)
{
    // Automatic styles of styles.xml serve headers and footers only; content's are the body's.
    if (automatic && !fromContent && m_graphicsStyles.count(name))
        return;
    wxODTGraphicsStyle style;
    // The style begins as a copy of its parent, and its own properties are laid over that. A
    // parent not read yet, or an empty parent name, leaves a plain style to start from.
    FindGraphicsStyle(style, parent);
    style.SetName(name);
    style.SetParentName(parent);
    const SafeXmlNode* properties = element->FindChild("style:graphic-properties");
    if (properties) {
        // The properties are read into fresh attributes and then applied, so that what the element
        // leaves out keeps the value copied from the parent.
        wxRichTextAttr box;
        ReadCellProperties(properties, box);
        style.m_attributes.GetTextBoxAttr().Apply(box.GetTextBoxAttr());
        if (box.HasBackgroundColour())
            style.m_background = box.GetBackgroundColour();
        wxTextAttrDimensions& margins = style.m_attributes.GetTextBoxAttr().GetMargins();
        const struct
        {
            const char* attribute;
            wxTextAttrDimension& side;
        } sides[] = {{"fo:margin-left", margins.GetLeft()},
                     {"fo:margin-right", margins.GetRight()},
                     {"fo:margin-top", margins.GetTop()},
                     {"fo:margin-bottom", margins.GetBottom()}};
        int margin = 0;
        // fo:margin fills the sides that have no usable margin of their own. With fo:margin
        // "0.2cm" and fo:margin-left "0.5cm" the left side gets 50 and the others 20 tenths of a
        // millimetre. Negative values are passed over.
        const bool all = ToTenthsMM(properties->GetAttribute("fo:margin"), margin) && margin >= 0;
        for (const auto& side : sides) {
            int value = 0;
            if (ToTenthsMM(properties->GetAttribute(side.attribute), value) && value >= 0)
                side.side.SetValue(value, wxTEXT_ATTR_UNITS_TENTHS_MM);
            else if (all)
                side.side.SetValue(margin, wxTEXT_ATTR_UNITS_TENTHS_MM);
        }
        // A least size, however small, makes a text box grow with its text from there.
        wxTextAttrSize& least = style.m_attributes.GetTextBoxAttr().GetMinSize();
        int leastHeight = 0, leastWidth = 0;
        // ReadFrameDimension refuses "0cm", but such a least height still says that the box grows.
        // The second test catches it and stores 1 tenth of a millimetre, which marks the size as
        // given. The width below goes the same way.
        if (!ReadFrameDimension(properties->GetAttribute("fo:min-height"), least.GetHeight()) &&
            ToTenthsMM(properties->GetAttribute("fo:min-height"), leastHeight) && leastHeight >= 0)
            least.GetHeight().SetValue(1, wxTEXT_ATTR_UNITS_TENTHS_MM);
        if (!ReadFrameDimension(properties->GetAttribute("fo:min-width"), least.GetWidth()) &&
            ToTenthsMM(properties->GetAttribute("fo:min-width"), leastWidth) && leastWidth >= 0)
            least.GetWidth().SetValue(1, wxTEXT_ATTR_UNITS_TENTHS_MM);
        // Inside and outside are taken as on a right-hand page: inside is left, outside is right.
        // A value missing from the table keeps the position copied from the parent.
        static const struct
        {
            const char* value;
            wxODTGraphicsStyle::HorizontalPosition position;
        } positions[] = {{"left", wxODTGraphicsStyle::PositionLeft},
                         {"center", wxODTGraphicsStyle::PositionCentre},
                         {"right", wxODTGraphicsStyle::PositionRight},
                         {"from-left", wxODTGraphicsStyle::PositionFromLeft},
                         {"from-inside", wxODTGraphicsStyle::PositionFromLeft},
                         {"outside", wxODTGraphicsStyle::PositionRight},
                         {"inside", wxODTGraphicsStyle::PositionLeft}};
        const wxString horizontal = properties->GetAttribute("style:horizontal-pos");
        for (const auto& known : positions)
            if (horizontal == known.value)
                style.m_horizontalPosition = known.position;
        // Text flows beside a frame on one side of the line only when the frame keeps to the other.
        const wxString wrap = properties->GetAttribute("style:wrap");
        // With neither attribute given, the float mode copied from the parent stays. As soon as
        // one is present the mode is decided afresh, and a position without a wrap counts as no
        // wrap.
        if (!wrap.empty() || !horizontal.empty()) {
            const wxString flow = wrap.empty() ? wxString("none") : wrap;
            const bool besides = flow == "parallel" || flow == "dynamic" || flow == "biggest";
            wxTextBoxAttrFloatStyle floating = wxTEXT_BOX_ATTR_FLOAT_NONE;
            // A frame at the left with wrap "right" or "parallel" floats left, and one at the
            // right with "left" floats right. A frame at the left with wrap "left" does not float,
            // nor does one in the centre or at a free offset.
            if (style.m_horizontalPosition == wxODTGraphicsStyle::PositionLeft && (besides || flow == "right"))
                floating = wxTEXT_BOX_ATTR_FLOAT_LEFT;
            else if (style.m_horizontalPosition == wxODTGraphicsStyle::PositionRight && (besides || flow == "left"))
                floating = wxTEXT_BOX_ATTR_FLOAT_RIGHT;
            style.m_attributes.GetTextBoxAttr().SetFloatMode(floating);
        }
    }
    m_graphicsStyles[name] = style;
}

// On a miss the caller's style is left untouched, so callers pass in a plain one and may ignore
// the result. An empty name is a miss without a search.
bool wxRichTextODTImportHandler::FindGraphicsStyle(wxODTGraphicsStyle& style, const wxString& name) const
{
    const auto found = name.empty() ? m_graphicsStyles.end() : m_graphicsStyles.find(name);
    if (found == m_graphicsStyles.end())
        return false;
    style = found->second;
    return true;
}

bool wxRichTextODTImportHandler::AdjustFrameSizes(wxRichTextAttr& attributes, bool picture) const
{
    wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    if (!picture) {
        // The word processor grows a text box with its text from its least size.
        if (box.GetMinSize().GetHeight().IsValid() && box.GetHeight().IsValid() &&
            box.GetHeight().GetUnits() != wxTEXT_ATTR_UNITS_PERCENTAGE) {
            // The larger of the two heights becomes the least height and the fixed one is dropped,
            // so the box can grow. A height of 300 with a least height of 100 ends as a least
            // height of 300; a height of 80 leaves the 100 in place.
            if (box.GetHeight().GetValue() > box.GetMinSize().GetHeight().GetValue())
                box.GetMinSize().GetHeight() = box.GetHeight();
            box.GetHeight().Reset();
        }
        return true;
    }
    // Anything unset or in another unit counts as 0: a percentage cannot be subtracted from a
    // length in tenths of a millimetre.
    const auto tenths = [](const wxTextAttrDimension& dimension) {
        return dimension.IsValid() && dimension.GetUnits() == wxTEXT_ATTR_UNITS_TENTHS_MM ? dimension.GetValue() : 0;
    };
    const wxTextAttrDimensions& padding = box.GetPadding();
    const wxTextAttrBorders& border = box.GetBorder();
    // The frame's size is treated as including padding and border, the picture's as what lies
    // inside them. A frame 500 wide with 10 of padding and 5 of border on each side leaves 500 -
    // 30 = 470 for the picture.
    const int across = tenths(padding.GetLeft()) + tenths(padding.GetRight()) +
                       (border.GetLeft().IsValid() ? tenths(border.GetLeft().GetWidth()) : 0) +
                       (border.GetRight().IsValid() ? tenths(border.GetRight().GetWidth()) : 0);
    const int down = tenths(padding.GetTop()) + tenths(padding.GetBottom()) +
                     (border.GetTop().IsValid() ? tenths(border.GetTop().GetWidth()) : 0) +
                     (border.GetBottom().IsValid() ? tenths(border.GetBottom().GetWidth()) : 0);
    const auto shrink = [](wxTextAttrDimension& size, int by) {
        // Sizes in percent stay as they are. Padding wider than the frame leaves a size of 1
        // instead of zero or less.
        if (by > 0 && size.IsValid() && size.GetUnits() == wxTEXT_ATTR_UNITS_TENTHS_MM)
            size.SetValue(std::max(1, size.GetValue() - by), wxTEXT_ATTR_UNITS_TENTHS_MM);
    };
    for (wxTextAttrSize* size : {&box.GetSize(), &box.GetMinSize(), &box.GetMaxSize()}) {
        shrink(size->GetWidth(), across);
        shrink(size->GetHeight(), down);
    }
    return true;
}

// False means that the paragraph already stood as wanted and was not changed. The indents are
// cleared along with the alignment, because they would shift the object away from the edge or the
// centre it is aligned to.
bool wxRichTextODTImportHandler::AlignObjectParagraph(wxRichTextParagraph* paragraph, wxTextAttrAlignment alignment)
{
    wxRichTextAttr& attributes = paragraph->GetAttributes();
    if (attributes.HasAlignment() && attributes.GetAlignment() == alignment &&
        (!attributes.HasLeftIndent() || attributes.GetLeftIndent() == 0) &&
        (!attributes.HasRightIndent() || attributes.GetRightIndent() == 0))
        return false;
    attributes.SetAlignment(alignment);
    attributes.SetLeftIndent(0, 0);
    attributes.SetRightIndent(0);
    return true;
}

void wxRichTextODTImportHandler::ReadListStyle(const SafeXmlNode* element, const wxString& name)
{
    if (name.empty())
        return;
    wxString sheetName = element->HasAttribute("style:display-name")
                             ? element->GetAttribute("style:display-name").Left(256)
                             : DecodeStyleName(name);
    wxRichTextStyleSheet* sheet = m_buffer->GetStyleSheet();
    // Automatic list styles of different documents share names ("L1"): they must not take the
    // project's list of that name.
    for (int number = 2; sheet->FindListStyle(sheetName, false) && number < 10000; ++number)
        sheetName = wxString::Format("%s %d", DecodeStyleName(name), number);
    auto* definition = new wxRichTextListStyleDefinition(sheetName);
    for (const SafeXmlNode* level = element->GetFirstChild(); level; level = level->GetNext()) {
        if (!level->IsElement())
            continue;
        // Levels count from 1 in the document and from 0 in the sheet. A level without a usable
        // number ends up at -1 and is skipped; a number above 10 is read as 10.
        const int index = ToInteger(level->GetAttribute("text:level"), 0, 0, 10) - 1;
        if (index < 0 || index > 9)
            continue;
        wxRichTextAttr attributes;
        int bullet = wxTEXT_ATTR_BULLET_STYLE_NONE;
        if (level->GetName() == "text:list-level-style-bullet") {
            bullet = wxTEXT_ATTR_BULLET_STYLE_SYMBOL;
            // A bullet is a single character, so longer text is cut to its first; an empty one
            // becomes the ordinary round bullet.
            wxString symbol = level->GetAttribute("text:bullet-char").Left(1);
            attributes.SetBulletText(symbol.empty() ? wxString(wxUniChar(0x2022)) : symbol);
        } else if (level->GetName() == "text:list-level-style-number" ||
                   level->GetName() == "text:outline-level-style") {
            bullet = NumberingOfLevel(level);
            const int start = ToInteger(level->GetAttribute("text:start-value"), 1, 0, 1000000);
            // A start of 1 is the ordinary case and is left unset; another start, 0 included, is
            // recorded with the level.
            if (start != 1)
                attributes.SetBulletNumber(start);
        } else {
            continue;
        }
        attributes.SetBulletStyle(bullet);
        // Where the document gives no position, each level moves in by another 63 tenths of a
        // millimetre. The third level gets an indent of 189, so its number stands at 126 and its
        // text 63 further in.
        int indent = 63 * (index + 1);
        int hanging = 63;
        if (const SafeXmlNode* properties = level->FindChild("style:list-level-properties")) {
            if (const SafeXmlNode* alignment = properties->FindChild("style:list-level-label-alignment")) {
                int margin = 0;
                int first = 0;
                if (ToTenthsMM(alignment->GetAttribute("fo:margin-left"), margin))
                    indent = margin;
                // The indent of the first line is negative for a hanging number, hence the change
                // of sign. With a margin of 1 cm and an indent of -0.5 cm the number stands at 50
                // and the text at 50 + 50 = 100.
                if (ToTenthsMM(alignment->GetAttribute("fo:text-indent"), first))
                    hanging = -first;
            }
        }
        attributes.SetLeftIndent(indent - hanging, hanging);
        definition->SetLevelAttributes(index, attributes);
    }
    // Paragraphs name the list as the XML does, and the sheet may know it under a numbered name,
    // so the link between the two is kept.
    m_listStyleNames[name] = sheetName;
    // The sheet owns the definition from here on and deletes it.
    sheet->AddListStyle(definition);
}

void wxRichTextODTImportHandler::ReadOutlineStyle(const SafeXmlNode* element)
{
    auto outline = std::make_unique<wxRichTextOutlineStyle>();
    outline->m_name = DecodeStyleName(element->GetAttribute("style:name").Left(256));
    // Items stand by position for levels 1 to 10: a level the document leaves out stays plain.
    std::vector<wxRichTextOutlineStyleItem> items(10);
    // Becomes the highest level the document describes, and later items are dropped. A document
    // with levels 1 and 3 gives three items, the second one plain.
    size_t count = 0;
    for (size_t index = 0; index < items.size(); ++index) {
        items[index].m_level = int(index) + 1;
        items[index].m_paragraphStyle = wxString::Format("Heading %d", int(index) + 1);
    }
    for (const SafeXmlNode* level = element->GetFirstChild(); level; level = level->GetNext()) {
        if (!level->IsElement() || level->GetName() != "text:outline-level-style")
            continue;
        // The range reaches to 1000 so that a level 11 arrives as 11 and is skipped below.
        // Clamping at 10 would let it overwrite the real tenth level.
        const int number = ToInteger(level->GetAttribute("text:level"), 0, 0, 1000);
        if (number < 1 || size_t(number) > items.size())
            continue;
        wxRichTextOutlineStyleItem& item = items[size_t(number) - 1];
        // The prefix and suffix are the separators; as decorations of the number as well they
        // would be shown twice ("1..").
        item.m_numberingStyle = BulletStyleForFormat(level->GetAttribute("style:num-format"));
        item.m_startAt = ToInteger(level->GetAttribute("text:start-value"), 1, 1, 1000000);
        const int shown = ToInteger(level->GetAttribute("text:display-levels"), 0, 0, 10);
        // A level cannot show more numbers than there are levels down to it: a value of 3 at level
        // 2 becomes 2. Without the attribute the item holds 0.
        item.m_showSublevels = shown >= 1 ? std::min(shown, number) : 0;
        item.m_separatorBefore = level->GetAttribute("style:num-prefix").Left(64);
        item.m_separatorAfter = level->GetAttribute("style:num-suffix").Left(64);
        // ODF names the level's character style with text:style-name; style:style-name is read too.
        wxString characterStyle = level->GetAttribute("text:style-name");
        if (characterStyle.empty())
            characterStyle = level->GetAttribute("style:style-name");
        // The sheet knows character styles by their display names, which are found only if those
        // styles were read before the outline. Otherwise the decoded name is the best available.
        const auto mapped = m_textStyles.find(characterStyle.Left(256));
        item.m_characterStyle = characterStyle.empty() ? wxString()
                                : mapped != m_textStyles.end() ? mapped->second.m_displayName
                                                               : DecodeStyleName(characterStyle.Left(256));
        count = std::max(count, size_t(number));
    }
    if (count == 0)
        return;
    outline->ClearItems();
    for (size_t index = 0; index < count; ++index)
        outline->AddItem(items[index]);
    // Replaces an outline read earlier. An outline without a usable level returns before this
    // point and leaves the earlier one standing.
    m_documentOutline = std::move(outline);
}

void wxRichTextODTImportHandler::ReadPageLayout(const SafeXmlNode* element)
{
    const wxString name = element->GetAttribute("style:name").Left(256);
    const SafeXmlNode* properties = element->FindChild("style:page-layout-properties");
    // The first layout of a name is kept. Its name is not decoded, because master pages refer to
    // it exactly as it is written.
    if (name.empty() || !properties || m_extraStyles.FindPageLayoutStyle(name))
        return;
    wxRichTextPageLayoutStyle layout;
    layout.m_name = name;
    layout.m_paperSize = 0;
    int value = 0;
    wxTextAttrSize& size = layout.m_sizeAttributes.GetTextBoxAttr().GetSize();
    // A missing, unreadable or zero size leaves the dimension unset instead of making a page
    // without extent.
    if (ToTenthsMM(properties->GetAttribute("fo:page-width"), value) && value > 0)
        size.SetWidth(value, wxTEXT_ATTR_UNITS_TENTHS_MM);
    if (ToTenthsMM(properties->GetAttribute("fo:page-height"), value) && value > 0)
        size.SetHeight(value, wxTEXT_ATTR_UNITS_TENTHS_MM);
    wxTextAttrDimensions& margins = layout.m_sizeAttributes.GetTextBoxAttr().GetMargins();
    const std::pair<const char*, wxTextAttrDimension*> sides[] = {{"fo:margin-left", &margins.GetLeft()},
                                                                  {"fo:margin-right", &margins.GetRight()},
                                                                  {"fo:margin-top", &margins.GetTop()},
                                                                  {"fo:margin-bottom", &margins.GetBottom()}};
    for (const auto& [attribute, side] : sides)
        if (ToTenthsMM(properties->GetAttribute(attribute), value) && value >= 0)
            side->SetValue(value, wxTEXT_ATTR_UNITS_TENTHS_MM);
    if (element->GetAttribute("style:page-usage") == "mirrored")
        layout.m_layoutMode = wxRichTextPageLayoutStyle::LayoutMirrored;
    const int format = BulletStyleForFormat(properties->GetAttribute("style:num-format"));
    // The layout's own default numbering stays when the document gives no format or an unknown
    // one.
    if (format != wxTEXT_ATTR_BULLET_STYLE_NONE)
        layout.m_numberingStyle = format;
    m_extraStyles.AddPageLayoutStyle(layout);
}

void wxRichTextODTImportHandler::ReadMasterPage(const SafeXmlNode* element)
{
    // Named as the writer sees them, "Left Page" for "Left_20_Page": they become the project's.
    const wxString name = DecodeStyleName(element->GetAttribute("style:name"));
    // The first master page of a name wins, as with page layouts.
    if (name.empty() || m_extraStyles.FindMasterPageStyle(name))
        return;
    wxRichTextMasterPageStyle master;
    master.m_name = name;
    // Cut but not decoded, to match the key under which ReadPageLayout stored the layout; the name
    // of the next master page is decoded, like the names of the master pages themselves.
    master.m_pageLayoutName = element->GetAttribute("style:page-layout-name").Left(256);
    master.m_nextStyleName = DecodeStyleName(element->GetAttribute("style:next-style-name"));
    // Each of the six parts may be absent, and its buffer then stays as it was constructed.
    const std::pair<const char*, wxRichTextBuffer*> parts[] = {
        {"style:header", &master.m_header},
        {"style:header-first", &master.m_headerFirstPage},
        {"style:header-left", &master.m_headerLeftPage},
        {"style:footer", &master.m_footer},
        {"style:footer-first", &master.m_footerFirstPage},
        {"style:footer-left", &master.m_footerLeftPage}};
    for (const auto& [partName, content] : parts)
        if (const SafeXmlNode* part = element->FindChild(partName)) {
            // The buffer's sheet is lent to the header or footer while its content is read, so
            // that styles can be found by name. It is taken back before the master page is stored,
            // so the stored one keeps no pointer to a sheet that m_buffer may outlive or replace.
            content->SetStyleSheet(m_buffer->GetStyleSheet());
            ReadIntoBox(part, *content, 1);
            content->SetStyleSheet(nullptr);
        }
    m_extraStyles.AddMasterPageStyle(master);
}

// The pointer leads into the map, so it stays good while the entry exists, even if other entries
// are added.
const wxRichTextODTImportHandler::Style*
wxRichTextODTImportHandler::FindStyle(const wxString& name, const std::map<wxString, Style>& styles) const
{
    const auto found = styles.find(name);
    return found == styles.end() ? nullptr : &found->second;
}

wxString wxRichTextODTImportHandler::SheetStyleName(const wxString& name,
                                                    const std::map<wxString, Style>& styles) const
{
    const Style* style = FindStyle(name, styles);
    // Climbs from an automatic style to the nearest named one: an automatic "P3" whose parent is
    // "Text_20_body" gives "Text body". The guard ends the climb when parents refer to each other
    // in a circle; the result is then empty, as it is for an unknown parent.
    for (int guard = 0; style && style->m_automatic && guard < 100; ++guard)
        style = FindStyle(style->m_parent, styles);
    return style && !style->m_automatic ? style->m_displayName : wxString();
}

// The named styles become the sheet's, under the names the writer sees; automatic ones stay the
// formatting of the paragraphs and runs that name them.
void wxRichTextODTImportHandler::AddStylesToSheet()
{
    wxRichTextStyleSheet* sheet = m_buffer->GetStyleSheet();
    const Style* defaults = FindStyle(" default", m_paragraphStyles);
    for (const auto& [name, style] : m_paragraphStyles) {
        if (style.m_automatic || name == " default")
            continue;
        wxRichTextAttr attributes = style.m_attributes;
        const wxString base = SheetStyleName(style.m_parent, m_paragraphStyles);
        // The document defaults are folded only into styles without a base in the sheet. The
        // others receive them through that base, and a second copy in them would override what the
        // base itself sets.
        if (base.empty() && defaults) {
            attributes = defaults->m_attributes;
            attributes.Apply(style.m_attributes);
        }
        // Level 0 and the -1 of a missing attribute both mean that the style is no heading.
        if (style.m_outlineLevel > 0)
            attributes.SetOutlineLevel(style.m_outlineLevel);
        if (wxRichTextParagraphStyleDefinition* existing = sheet->FindParagraphStyle(style.m_displayName)) {
            // The project's style of that name stays the project's.
            (void)existing;
            continue;
        }
        auto* definition = new wxRichTextParagraphStyleDefinition(style.m_displayName);
        // The base is given by name alone, so it need not be in the sheet yet and the alphabetical
        // order of the map does no harm.
        definition->SetBaseStyle(base);
        definition->SetStyle(attributes);
        sheet->AddParagraphStyle(definition);
    }
    for (const auto& [name, style] : m_textStyles) {
        // As with paragraph styles, a character style the sheet already has is left alone.
        if (style.m_automatic || sheet->FindCharacterStyle(style.m_displayName))
            continue;
        auto* definition = new wxRichTextCharacterStyleDefinition(style.m_displayName);
        definition->SetBaseStyle(SheetStyleName(style.m_parent, m_textStyles));
        definition->SetStyle(style.m_attributes);
        sheet->AddCharacterStyle(definition);
    }
}

void wxRichTextODTImportHandler::AddText(wxRichTextCompositeObject* container, const wxString& text,
                                         const wxRichTextAttr& attributes)
{
    // Text outside a paragraph has nowhere to go and is dropped. The budget is counted last, so
    // only text that could be added uses it up; beyond the limit further text is left out.
    auto* paragraph = wxDynamicCast(container, wxRichTextParagraph);
    if (!paragraph || text.empty() || ++m_objectBudget > kMostObjects)
        return;
    wxString shown = text;
    // Done before the length is added up, so that a tab replaced by 32 spaces counts as 32
    // characters.
    if (!m_tabReplacement.empty())
        shown.Replace("\t", m_tabReplacement);
    // Runs of spaces are written as a count: a small file may ask for more text than memory holds.
    m_textLength += shown.length();
    if (m_textLength > kMostCharacters) {
        // The refusal is written only once. If the user has cancelled already, that stands and no
        // message about the length takes its place.
        if (!m_cancelled)
            Refuse(_("it holds more text than any book can"));
        m_cancelled = true;
        return;
    }
    // Text with the same formatting joins the run before it, so a paragraph written in many small
    // pieces does not become as many objects. Joining stops once the run has 4096 characters,
    // because each addition copies the whole run again.
    if (wxRichTextObject* last =
            paragraph->GetChildren().empty() ? nullptr : paragraph->GetChildren().GetLast()->GetData())
        if (auto* run = wxDynamicCast(last, wxRichTextPlainText);
            run && run->GetText().length() < 4096 && run->GetAttributes() == attributes) {
            run->SetText(run->GetText() + shown);
            return;
        }
    wxRichTextAttr own = attributes;
    auto* run = new wxRichTextPlainText(shown, paragraph, &own);
    paragraph->AppendChild(run);
}

void wxRichTextODTImportHandler::ImportBookmark(const wxString& raw, wxRichTextCompositeObject* container)
{
    const wxString name = wxRichTextDOCXHandler::MakeSafeName(raw);
    // The insert comes last in the test, so a name is marked as placed only when the bookmark is
    // really accepted. A second bookmark of the same name is ignored, including one whose first
    // still waits in m_pendingBookmarks.
    if (!m_templates || name.empty() || m_placedBookmarks.size() >= kMostImportBookmarks ||
        !m_placedBookmarks.insert(name).second)
        return;
    // A bookmark object has to stand inside a paragraph. Between paragraphs the name is set aside
    // instead.
    if (wxDynamicCast(container, wxRichTextParagraph))
        InsertBookmarkObject(m_templates, container, name, nullptr);
    else
        m_pendingBookmarks.Add(name);
}

void wxRichTextODTImportHandler::ReadIntoBox(const SafeXmlNode* element, wxRichTextParagraphLayoutBox& box,
                                             int depth)
{
    // The content starts with an empty list context, so a note or a text box inside a list item
    // does not take up that list's level.
    ListContext none;
    ImportElements(element, &box, nullptr, none, depth + 1);
    // An element without content still gives the box one empty paragraph, so that it is not left
    // with nothing to hold text.
    if (box.GetChildCount() == 0)
        box.AddParagraph(wxString());
    // Appending objects does not work out their positions; this does so for the whole box once it
    // is filled.
    box.UpdateRanges();
}

void wxRichTextODTImportHandler::ImportNote(const SafeXmlNode* element, wxRichTextCompositeObject* container,
                                            int depth)
{
    auto* paragraph = wxDynamicCast(container, wxRichTextParagraph);
    wxRichTextSpecialObjectTemplate* footnoteTemplate =
        m_templates ? m_templates->FindTemplate("footnote") : nullptr;
    const SafeXmlNode* body = element->FindChild("text:note-body");
    // A note within a note is left out with its content. m_noteDepth is raised only around the
    // reading of a note's body, so notes that follow one another are not affected.
    if (!paragraph || !footnoteTemplate || !body || m_noteDepth > 0)
        return;
    ++m_noteDepth;
    wxRichTextBuffer note;
    // The sheet is borrowed for the reading and for the copy made by CopyFrom, and let go before
    // the local buffer is destroyed, since it belongs to m_buffer.
    note.SetStyleSheet(m_buffer->GetStyleSheet());
    ReadIntoBox(body, note, depth);
    --m_noteDepth;
    wxRichTextFootnote record;
    record.m_bookmark1 = "Footnote" + wxRichTextDOCXHandler::MakeSafeName(element->GetAttribute("text:id"));
    // Only the class "endnote" gives 2; a footnote, or a note without a class, gives 1.
    record.m_noteMode = element->GetAttribute("text:note-class") == "endnote" ? 2 : 1;
    record.CopyFrom(&note);
    note.SetStyleSheet(nullptr);
    wxRichTextSpecialObject special;
    special.SetTemplateName("footnote");
    record.WriteToObject(special);
    if (wxRichTextObject* object = footnoteTemplate->CreateObject(special, wxRichTextAttr())) {
        object->SetParent(paragraph);
        paragraph->AppendChild(object);
    }
}

void wxRichTextODTImportHandler::ImportComment(const SafeXmlNode* element,
                                               wxRichTextCompositeObject* container)
{
    auto* paragraph = wxDynamicCast(container, wxRichTextParagraph);
    if (!m_templates || !paragraph || !m_templates->FindTemplate("comment"))
        return;
    // Both the start and the end of a commented range arrive here. The end carries no text, author
    // or date, just the name that ties it to its start.
    const bool end = element->GetName() == "office:annotation-end";
    wxRichTextNoteInfo note;
    wxArrayString lines;
    if (!end) {
        // Each paragraph of the comment becomes one line of the note, so "a" and "b" are joined as
        // two lines. No more than 1000 paragraphs and 100000 characters are taken.
        for (const SafeXmlNode* child = element->GetFirstChild(); child; child = child->GetNext())
            if (child->GetName() == "text:p" && lines.size() < 1000)
                lines.Add(child->GetContent());
        note.text = wxJoin(lines, '\n', '\0').Left(100000);
        const SafeXmlNode* creator = element->FindChild("dc:creator");
        note.author = creator ? creator->GetContent().Left(256) : wxString();
        const SafeXmlNode* date = element->FindChild("dc:date");
        note.date = date ? date->GetContent().Left(64) : wxString();
    }
    // The same value goes into TagId of the opening and the closing field, which is how the two
    // are matched.
    const wxString id = element->GetAttribute("office:name").Left(64);
    auto* field = new wxRichTextField(wxString(), paragraph);
    wxRichTextProperties& properties = field->GetProperties();
    const auto set = [&properties](const char* name, const wxString& value) {
        properties.SetProperty(name, value);
    };
    set("FieldType", "comment");
    set("object-name", "comment");
    set(end ? "EndTag" : "StartTag", "yes");
    set("ActualTag", "comment");
    set("Tag", "comment");
    set("TagId", id);
    set("FieldObjectNameOverride", "!");
    if (!end)
        note.WriteToProperties(properties);
    paragraph->AppendChild(field);
    // A comment on a point, not a range, ends where it starts.
    if (!end && id.empty()) {
        auto* closing = new wxRichTextField(wxString(), paragraph);
        // The closing field starts as a copy, so it has the same TagId and tag names as the
        // opening one, and then trades StartTag for EndTag. A field holding both would be a start
        // and an end at once.
        closing->GetProperties() = properties;
        closing->GetProperties().Remove("StartTag");
        closing->GetProperties().SetProperty("EndTag", wxString("yes"));
        paragraph->AppendChild(closing);
    }
}

// Returns the object that what follows in the text must be added to. Usually that is the container
// passed in; when the frame was given a paragraph to itself it is a new paragraph after it, and
// text added to the old container would end up beside the frame.
wxRichTextCompositeObject* wxRichTextODTImportHandler::ImportFrame(const SafeXmlNode* element,
                                                                   wxRichTextCompositeObject* container,
                                                                   const wxRichTextAttr& attributes, int depth)
{
    auto* paragraph = wxDynamicCast(container, wxRichTextParagraph);
    // A frame anchored to the page stands in the text itself: it is given a paragraph.
    if (!paragraph && container == m_buffer) {
        wxRichTextAttr plain;
        wxRichTextStyleSheet* sheet = m_buffer->GetStyleSheet();
        // "Normal" is tried before "Standard". The test for an empty name makes the first one
        // found win, and with neither in the sheet the paragraph stays without a style.
        for (const char* name : {"Normal", "Standard"})
            if (plain.GetParagraphStyleName().empty() && sheet && sheet->FindParagraphStyle(name))
                plain.SetParagraphStyleName(name);
        paragraph = new wxRichTextParagraph(m_buffer, &plain);
        m_buffer->AppendChild(paragraph);
    }
    // Any other container without a paragraph, such as a text box, passes the frame over.
    if (!paragraph)
        return container;
    wxODTGraphicsStyle style;
    FindGraphicsStyle(style, element->GetAttribute("draw:style-name"));
    const wxString anchor = element->GetAttribute("text:anchor-type");
    // The frame's box: its style's, then its own size.
    wxRichTextAttr frame = attributes;
    frame.GetTextBoxAttr().Apply(style.m_attributes.GetTextBoxAttr());
    if (style.m_background.IsOk())
        frame.SetBackgroundColour(style.m_background);
    wxTextBoxAttr& box = frame.GetTextBoxAttr();
    // A relative width is preferred because it follows the text area. A word such as "scale" is no
    // size and leads on to the absolute width.
    if (!ReadFrameDimension(element->GetAttribute("style:rel-width"), box.GetWidth()))
        ReadFrameDimension(element->GetAttribute("svg:width"), box.GetWidth());
    if (!ReadFrameDimension(element->GetAttribute("style:rel-height"), box.GetHeight()))
        ReadFrameDimension(element->GetAttribute("svg:height"), box.GetHeight());
    // A frame without an anchor type is treated as a character in the line. Such a frame cannot
    // float, so a float mode coming from its style is taken back.
    const bool inLine = anchor == "as-char" || anchor.empty();
    if (inLine && box.HasFloatMode())
        box.SetFloatMode(wxTEXT_BOX_ATTR_FLOAT_NONE);
    const bool floats = box.HasFloatMode() && box.GetFloatMode() != wxTEXT_BOX_ATTR_FLOAT_NONE;
    // A frame on its own across the text is shown in a paragraph of its own, aligned as it stands.
    wxTextAttrAlignment alignment = wxTEXT_ALIGNMENT_DEFAULT;
    if (!inLine && !floats && anchor != "page" && anchor != "frame") {
        if (style.m_horizontalPosition == wxODTGraphicsStyle::PositionLeft)
            alignment = wxTEXT_ALIGNMENT_LEFT;
        else if (style.m_horizontalPosition == wxODTGraphicsStyle::PositionCentre)
            alignment = wxTEXT_ALIGNMENT_CENTRE;
        else if (style.m_horizontalPosition == wxODTGraphicsStyle::PositionRight)
            alignment = wxTEXT_ALIGNMENT_RIGHT;
    }
    // The new paragraph goes to the end of the parent, which is right behind the given one as long
    // as that is the last, as it is while text is being imported. Without a layout box as parent
    // the given paragraph comes back, and the caller takes that as "no new paragraph".
    const auto paragraphAfter = [](wxRichTextParagraph* before) {
        auto* parent = wxDynamicCast(before->GetParent(), wxRichTextParagraphLayoutBox);
        if (!parent)
            return before;
        wxRichTextAttr copied = before->GetAttributes();
        auto* next = new wxRichTextParagraph(parent, &copied);
        parent->AppendChild(next);
        return next;
    };
    // After text of its own the frame stays where it is: aligning the paragraph would move that text.
    if (HasVisibleChildren(paragraph))
        alignment = wxTEXT_ALIGNMENT_DEFAULT;
    // Taken before the paragraph is aligned for the frame, so that the text after the frame gets
    // the original alignment and indents back.
    const wxRichTextAttr paragraphAttributes = paragraph->GetAttributes();
    wxRichTextCompositeObject* next = container;
    const size_t before = paragraph->GetChildCount();
    ImportFrameContent(element, paragraph, frame, depth);
    // The count tells whether the frame brought anything in. A picture that was left out must not
    // realign the paragraph or add another one.
    if (alignment != wxTEXT_ALIGNMENT_DEFAULT && paragraph->GetChildCount() > before) {
        AlignObjectParagraph(paragraph, alignment);
        wxRichTextParagraph* rest = paragraphAfter(paragraph);
        if (rest != paragraph) {
            rest->SetAttributes(paragraphAttributes);
            // Remembers the paragraph that continues the text after the frame, the same one that
            // is returned.
            m_frameContinuation = rest;
            next = rest;
        }
    }
    return next;
}

void wxRichTextODTImportHandler::ImportFrameContent(const SafeXmlNode* element, wxRichTextParagraph* paragraph,
                                                    wxRichTextAttr& frame, int depth)
{
    // A drawn shape holds its words itself: it comes in as a text box of them, and as nothing
    // when it has none.
    const bool shape = element->GetName() == "draw:custom-shape";
    // The shape is skipped as a whole, its name and description included.
    if (shape && !element->FindChild("text:p"))
        return;
    if (const SafeXmlNode* textBox = shape ? element : element->FindChild("draw:text-box")) {
        wxTextBoxAttr& geometry = frame.GetTextBoxAttr();
        // Least sizes on the text box itself override those of the style. They have to be in place
        // before AdjustFrameSizes, which compares them with the frame's height.
        ReadFrameDimension(textBox->GetAttribute("fo:min-height"), geometry.GetMinSize().GetHeight());
        ReadFrameDimension(textBox->GetAttribute("fo:min-width"), geometry.GetMinSize().GetWidth());
        AdjustFrameSizes(frame, false);
        auto* box = new wxRichTextBox(paragraph);
        box->GetAttributes().GetTextBoxAttr().Apply(geometry);
        if (frame.HasBackgroundColour())
            box->GetAttributes().SetBackgroundColour(frame.GetBackgroundColour());
        // The frame's name is the writer's ("Frame1"); its title and description are the author's.
        const wxString name = element->GetAttribute("draw:name").Left(256);
        if (!name.empty())
            box->GetProperties().SetProperty("Name", name);
        wxString title, description;
        if (const SafeXmlNode* found = element->FindChild("svg:title"))
            title = found->GetContent().Left(1024);
        if (const SafeXmlNode* found = element->FindChild("svg:desc"))
            description = found->GetContent().Left(4096);
        if (!title.empty())
            box->GetProperties().SetProperty("Title", title);
        if (!description.empty())
            box->GetProperties().SetProperty("Description", description);
        // The box joins the paragraph before it is filled, so its content is read into an object
        // that already has its place in the document.
        paragraph->AppendChild(box);
        ReadIntoBox(textBox, *box, depth);
        return;
    }
    AdjustFrameSizes(frame, true);
    // Text boxes have returned by now, so switching pictures off drops drawings and pictures but
    // keeps their words. A drawing is tried first because its frame may also hold a plain picture,
    // which would otherwise be taken in its place.
    if (!m_importImages || ImportDrawingFrame(element, paragraph, frame))
        return;
    // The first picture of the frame that can be read: a frame may offer one for readers that
    // cannot show the others.
    const SafeXmlNode* image = element->FindChild("draw:image");
    // Vector pictures are passed over in favour of the first other one. If the frame has nothing
    // else, image still points at its first picture and that one is tried.
    for (const SafeXmlNode* child = image; child; child = child->GetNext())
        if (child->IsElement() && child->GetName() == "draw:image" &&
            !child->GetAttribute("xlink:href").Lower().EndsWith(".svg")) {
            image = child;
            break;
        }
    if (!image)
        return;
    const wxString href = image->GetAttribute("xlink:href");
    wxString part;
    // Only parts of the package: no file, no address, nothing outside.
    if (href.empty() || href.Contains(":") || href.StartsWith("/") ||
        !CheckedZipReader::NormaliseEntryName(href.StartsWith("./") ? href.Mid(2) : href, part) ||
        m_package->FindEntry(part) < 0) {
        AddLogMessage(wxString::Format(_("The picture %s in %s is not inside the document and was left out."),
                                       href.Left(256), Shown()));
        return;
    }
    wxRichTextImageBlock block;
    wxString svgPath;
    const wxString frameName = element->GetAttribute("draw:name").Left(256);
    const wxString extension = wxFileName(part).GetExt().Lower();
    bool loaded = false;
    if (extension == "svm") {
        // The word processor's own metafiles cannot be drawn here: the picture saved for the same
        // frame in the document's HTML copy, when there is one, stands in for it.
        loaded = m_pictures->LoadHTMLCompanionImage(frameName, block);
        if (!loaded)
            AddLogMessage(wxString::Format(_("Sorry, the picture %s in %s is a StarView metafile, which "
                                             "cannot be converted, and is left out."),
                                           part.AfterLast('/').Left(256), Shown()));
    } else {
        loaded = m_pictures->LoadImageFile(part, block, svgPath, -1, -1);
    }
    // A picture that cannot be loaded leaves nothing in the paragraph, which ImportFrame notices
    // by the unchanged number of children.
    if (!loaded || !block.IsOk())
        return;
    auto* picture = new wxRichTextImage(block, paragraph);
    // The size set here is already less padding and border, since AdjustFrameSizes ran first.
    picture->SetAttributes(frame);
    // The name is the file's own, without its folder: "Pictures/a.png" gives "a.png".
    picture->GetProperties().SetProperty("Name", part.AfterLast('/').Left(256));
    if (const SafeXmlNode* title = element->FindChild("svg:title"))
        picture->GetProperties().SetProperty("Title", title->GetContent().Left(1024));
    if (const SafeXmlNode* description = element->FindChild("svg:desc"))
        picture->GetProperties().SetProperty("Alt", description->GetContent().Left(4096));
    paragraph->AppendChild(picture);
}

namespace {

// Drops from a drawing what would run or reach outside the book once it is shown or published:
// scripts, embedded HTML, event handlers and references that are not to the drawing itself or to
// a picture inside it. True when anything was dropped.
bool DropActiveDrawingParts(wxXmlNode* node, int depth)
{
    bool dropped = false;
    for (wxXmlNode* child = node->GetChildren(); child;) {
        // Kept before the child may be deleted, because its link to the next one goes with it.
        wxXmlNode* next = child->GetNext();
        if (child->GetType() == wxXML_ELEMENT_NODE) {
            // The namespace prefix is cut off and case ignored, so "svg:script" and "Script" are
            // both recognised.
            const wxString local = child->GetName().AfterLast(':').Lower();
            // Anything nested more than 1000 levels deep is removed as well, which puts an end to
            // the recursion.
            if (local == "script" || local == "foreignobject" || depth > 1000) {
                node->RemoveChild(child);
                // RemoveChild only unlinks the node; its memory remains the caller's to free.
                delete child;
                dropped = true;
            } else if (DropActiveDrawingParts(child, depth + 1)) {
                dropped = true;
            }
        }
        child = next;
    }
    // The names are gathered first and deleted afterwards, because deleting an attribute during
    // the walk would break the list being walked.
    std::vector<wxString> unwanted;
    for (wxXmlAttribute* attribute = node->GetAttributes(); attribute; attribute = attribute->GetNext()) {
        const wxString name = attribute->GetName().Lower();
        // Trimmed and in lower case, so that the comparisons below do not depend on spaces or
        // capitals.
        const wxString value = attribute->GetValue().Strip(wxString::both).Lower();
        const bool reference = name == "href" || name.EndsWith(":href") || name == "src";
        // A reference stays if it points into the drawing, as "#shape1" does, or carries a PNG,
        // JPEG or GIF inside itself. A nested SVG picture is not on that list, since it could
        // bring scripts along.
        if (name.StartsWith("on") ||
            (reference && !value.StartsWith("#") && !value.StartsWith("data:image/png") &&
             !value.StartsWith("data:image/jpeg") && !value.StartsWith("data:image/gif")))
            unwanted.push_back(attribute->GetName());
    }
    for (const wxString& name : unwanted)
        node->DeleteAttribute(name);
    return dropped || !unwanted.empty();
}

// The drawing text without its active parts; false when something was dropped.
bool MakeDrawingInert(wxString& text)
{
    // No drawing counts as unchanged, so a frame with only a formula is not reported because of
    // its missing picture.
    if (text.empty())
        return true;
    const wxScopedCharBuffer bytes = text.utf8_str();
    wxMemoryInputStream input(bytes.data(), bytes.length());
    wxXmlDocument document;
    {
        // Keeps the parser's complaints from reaching the user, and only until the end of this
        // block.
        wxLogNull quiet;
        // Text that cannot be parsed cannot be examined either, so it is discarded and reported
        // like a dropped part.
        if (!document.Load(input, "UTF-8") || !document.GetRoot()) {
            text.clear();
            return false;
        }
    }
    // Nothing was dropped, so the text is kept exactly as it came and is not written out anew.
    if (!DropActiveDrawingParts(document.GetRoot(), 0))
        return true;
    wxStringOutputStream output;
    // Indentation would add white space between elements, which could show up in the drawing's
    // text.
    document.Save(output, wxXML_NO_INDENTATION);
    text = output.GetString();
    return false;
}

} // namespace

wxString wxRichTextODTImportHandler::ReadDrawingPart(const wxString& reference, const wxString& rootName)
{
    // A formula or drawing larger than this is no formula or drawing a book holds.
    const size_t kMostDrawingBytes = 8 * 1024 * 1024;
    wxString part;
    // The same rule as for pictures: the reference has to lead to an entry of the package. An
    // empty result stands for every kind of failure here, and the caller treats it as "no such
    // form of the drawing".
    if (reference.empty() || reference.Contains(":") || reference.StartsWith("/") ||
        !CheckedZipReader::NormaliseEntryName(reference, part) || m_package->FindEntry(part) < 0)
        return wxString();
    std::vector<unsigned char> bytes;
    if (!m_package->ReadEntry(part, bytes, kMostDrawingBytes) || bytes.empty())
        return wxString();
    SafeXmlDocument document;
    // The parse is a test only: it shows that the part is well formed and of the kind wanted.
    // Contains is used because the root may have a prefix, "math:math" as well as "math".
    if (!document.Load(reinterpret_cast<const char*>(bytes.data()), bytes.size(), Shown()) || !document.GetRoot() ||
        !document.GetRoot()->GetName().Contains(rootName))
        return wxString();
    // The original bytes are returned, not the parsed tree. Bytes that are not valid UTF-8 give an
    // empty string and so count as no drawing.
    return wxString::FromUTF8(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool wxRichTextODTImportHandler::ImportDrawingFrame(const SafeXmlNode* element, wxRichTextParagraph* paragraph,
                                                    const wxRichTextAttr& attributes)
{
    auto* kind = m_templates ? wxDynamicCast(m_templates->FindTemplate("drawing-object"),
                                             wxRichTextDrawingObjectTemplate)
                             : nullptr;
    // False tells ImportFrameContent to go on and try the frame as an ordinary picture. Nothing
    // has been added to the paragraph in that case.
    if (!kind)
        return false;
    wxString mathML, svg;
    const SafeXmlNode* bitmap = nullptr;
    for (const SafeXmlNode* child = element->GetFirstChild(); child; child = child->GetNext()) {
        if (!child->IsElement())
            continue;
        wxString reference = child->GetAttribute("xlink:href");
        if (reference.StartsWith("./"))
            reference = reference.Mid(2);
        // The search goes on while mathML is empty, so an object that is no formula does not keep
        // a later one from being found.
        if (child->GetName() == "draw:object" && mathML.empty()) {
            // A formula is a folder of the package: "./Object 1/" is reduced to "Object 1", and
            // its markup is read from "Object 1/content.xml".
            if (reference.EndsWith("/"))
                reference.RemoveLast();
            mathML = ReadDrawingPart(reference + "/content.xml", "math");
        } else if (child->GetName() == "draw:image") {
            if (reference.Lower().EndsWith(".svg")) {
                if (svg.empty())
                    svg = ReadDrawingPart(reference, "svg");
            } else if (!bitmap) {
                bitmap = child;
            }
        }
    }
    // A frame with just a bitmap is no drawing and is left to the picture import.
    if (mathML.empty() && svg.empty())
        return false;
    const wxString frameName = element->GetAttribute("draw:name").BeforeFirst('#').Left(256);
    // Two separate statements, so that both texts are cleaned. Joined in one condition, a change
    // in the formula would keep the picture from being looked at.
    const bool formulaInert = MakeDrawingInert(mathML);
    const bool pictureInert = MakeDrawingInert(svg);
    if (!formulaInert || !pictureInert)
        AddLogMessage(wxString::Format(_("The drawing %s in %s held scripts or references outside it, which "
                                         "were left out."),
                                       frameName, Shown()));

    wxRichTextSpecialObject special(kind);
    auto* field = wxDynamicCast(kind->CreateObject(special, wxRichTextAttr()), wxRichTextImageField);
    if (!field)
        return false;
    wxRichTextDrawingInfo drawing;
    drawing.ReadFromField(field);
    // The bitmap is an addition for display. If it is missing or cannot be loaded, the drawing
    // still comes in with its formula or SVG text.
    if (bitmap) {
        wxString part, svgPath;
        if (CheckedZipReader::NormaliseEntryName(bitmap->GetAttribute("xlink:href").Mid(
                                                     bitmap->GetAttribute("xlink:href").StartsWith("./") ? 2 : 0),
                                                 part) &&
            m_package->FindEntry(part) >= 0)
            m_pictures->LoadImageFile(part, drawing.m_imageBlock, svgPath, -1, -1);
    }
    drawing.m_attributes = attributes;
    drawing.m_mathML = mathML;
    drawing.m_svg = svg;
    if (const SafeXmlNode* title = element->FindChild("svg:title"))
        drawing.m_title = title->GetContent().Left(1024);
    if (const SafeXmlNode* description = element->FindChild("svg:desc"))
        drawing.m_alt = description->GetContent().Left(4096);
    // A frame with a title alone gives it as the alternative text.
    if (drawing.m_alt.empty()) {
        drawing.m_alt = drawing.m_title;
        drawing.m_title.clear();
    }
    drawing.m_name = frameName;
    // The record is written into the field before UpdateAttributes runs, so that the update sees
    // the drawing's data.
    drawing.StoreInField(field);
    field->UpdateAttributes();
    field->SetParent(paragraph);
    paragraph->AppendChild(field);
    return true;
}

void wxRichTextODTImportHandler::ImportIndexMark(const SafeXmlNode* element,
                                                 wxRichTextCompositeObject* container)
{
    auto* paragraph = wxDynamicCast(container, wxRichTextParagraph);
    wxRichTextSpecialObjectTemplate* indexTemplate =
        m_templates ? m_templates->FindTemplate("index-entry") : nullptr;
    if (!paragraph || !indexTemplate)
        return;
    const wxString& name = element->GetName();
    const wxString id = element->GetAttribute("text:id").Left(64);
    wxString entry = element->GetAttribute("text:string-value");
    // A mark at a single point carries its entry and keys itself; the start and end forms are told
    // apart below by the ending of the element's name.
    const SafeXmlNode* keys = element;
    if (name.EndsWith("-start")) {
        // Bounds the starts that are waiting for their end in a document that leaves them open.
        if (m_openIndexMarks.size() >= 10000)
            return;
        // Remembers how much plain text the paragraph holds so far. If the marked word is "red" in
        // "The red fox", the start is noted at 4; at the end mark the paragraph reads "The red",
        // and Mid(4) gives "red". Both places must count the same kind of runs, or the offset
        // would be wrong.
        size_t before = 0;
        for (wxRichTextObject* child : paragraph->GetChildren())
            if (auto* run = wxDynamicCast(child, wxRichTextPlainText))
                before += run->GetText().length();
        m_openIndexMarks[id] = {paragraph, before};
        return;
    }
    if (name.EndsWith("-end")) {
        const auto open = m_openIndexMarks.find(id);
        // A range over paragraphs takes no entry from its text: the writer gave none of its own.
        if (open == m_openIndexMarks.end() || open->second.first != paragraph) {
            if (open != m_openIndexMarks.end())
                m_openIndexMarks.erase(open);
            return;
        }
        wxString text;
        for (wxRichTextObject* child : paragraph->GetChildren())
            if (auto* run = wxDynamicCast(child, wxRichTextPlainText))
                text += run->GetText();
        entry = text.Mid(open->second.second);
        // The id is released, so a later mark may use it again.
        m_openIndexMarks.erase(open);
        keys = nullptr;
    }
    // Blank space around the entry would make a separate index entry of the same word, so it is
    // trimmed. A mark over nothing but blanks gives no entry.
    entry = wxString(entry).Trim().Trim(false).Left(1024);
    if (entry.empty())
        return;
    wxRichTextSpecialObject placed(indexTemplate);
    placed.SetTemplateName("index-entry");
    placed.SetProperty("Entry", entry);
    // After an end mark keys is null, and Attribute answers with empty strings.
    placed.SetProperty("Key1", Attribute(keys, "text:key1").Left(1024));
    placed.SetProperty("Key2", Attribute(keys, "text:key2").Left(1024));
    placed.SetProperty("Key3", wxString());
    if (wxRichTextObject* object = indexTemplate->CreateObject(placed, wxRichTextAttr())) {
        object->SetParent(paragraph);
        paragraph->AppendChild(object);
    }
}
