/*
 * Gives "hrule" objects their editing, their HTML and their OpenDocument picture. The constructor
 * declares the properties with their defaults and registers the field type; EditProperties sends a
 * wxRichTextHRuleInfo record through a replaceable dialog and stores the result in the control. On
 * export GetExportFlags chooses the pass, GetHTMLStart builds the hr element from the properties,
 * and ExpandObject puts an image before the rule for OpenDocument. AppendHRuleObject lets other
 * code add a rule without the editor. The dialog hook is one variable shared by all the templates.
 */
#include "richtextutils/templates/wxRichTextHRuleObjectTemplate.h"

#include "formats/wxRichTextHTMLAdvHandler.h"

#include "richtextutils/wxRichTextHRuleDialog.h"

#include "foundation/TextConversions.h"
#include "richtextutils/templates/TemplateHelpers.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>

wxIMPLEMENT_CLASS(wxRichTextHRuleObjectTemplate, wxRichTextSpecialObjectTemplate);

namespace {

const char* const kRuleTemplate = "hrule";
// The change can be undone, and it goes to the objects in the range without also setting the
// properties on their paragraph.
const int kUndoableCharacterProperties =
    wxRICHTEXT_SETPROPERTIES_WITH_UNDO | wxRICHTEXT_SETPROPERTIES_CHARACTERS_ONLY;

// Null is allowed and makes EditProperties answer false before anything changes.
wxRichTextHRuleObjectTemplate::RuleDialog g_ruleDialog = EditHRuleInDialog;

// An empty colour stays empty, because the callers take that to mean "not set"; "FF0000" becomes
// "#FF0000".
wxString WithHash(const wxString& colour)
{
    return !colour.empty() && !colour.StartsWith("#") ? "#" + colour : colour;
}

// Pixels for the OpenDocument picture of the rule.
int PictureLength(const wxString& text, int percentFactor, int fallback)
{
    // The unit is searched for anywhere in the text and the first match decides: "3px" gives 3,
    // "3cm" gives 150 and "3mm" gives 15. Text with none of the known units takes the fallback,
    // whatever its number.
    const int number = LeadingInteger(text);
    if (text.Contains("px"))
        return number;
    if (text.Contains("cm"))
        return number * 50;
    if (text.Contains("mm"))
        return number * 5;
    // A factor of 0 switches percentages off. The width passes 6, so "100%" becomes 600 pixels;
    // the height passes 0, so a percentage there ends at the fallback.
    if (percentFactor > 0 && text.Contains("%"))
        return number * percentFactor;
    return fallback;
}

} // namespace

// Starts from a fully transparent image and makes only the painted pixels opaque, so the editor's
// background shows round the bar and the badge.
wxBitmap MakeHRuleIcon()
{
    const int width = 400;
    const int height = 16;
    wxImage image(width, height);
    image.InitAlpha();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.SetAlpha(x, y, 0);
    }
    auto paint = [&image](int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        image.SetRGB(x, y, r, g, b);
        image.SetAlpha(x, y, 255);
    };
    for (int x = 0; x < width; ++x) {
        paint(x, 6, 0x00, 0x00, 0x63);
        paint(x, 7, 0x00, 0x00, 0x63);
    }
    // The badge near the left end: an outlined box with cut corners.
    const int left = 4, right = 19, top = 2, bottom = 11;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // Corner pixels are skipped and stay transparent. The bar runs through rows 6 and 7
            // only, so it never shows in the corners at rows 2 and 11.
            const bool corner = (y == top || y == bottom) && (x == left || x == right);
            if (corner)
                continue;
            const bool edge = y == top || y == bottom || x == left || x == right;
            if (edge)
                paint(x, y, 0x00, 0x00, 0x63);
            else
                paint(x, y, 0xBD, 0xBD, 0xFF);
        }
    }
    return wxBitmap(image);
}

// The defaults are the string forms of what wxRichTextHRuleInfo::Init sets, "0" for AlignLeft and
// "2" for StyleDefault among them; change both together, or a new object and a new record will
// differ.
wxRichTextHRuleObjectTemplate::wxRichTextHRuleObjectTemplate()
{
    SetBitmap(MakeHRuleIcon());
    AddProperty("Width", "100%", _("The rule width in percentage, cm, in or px."));
    AddProperty("Height", "", _("The rule thickness in cm, in or px."));
    AddProperty("Alignment", "0", _("The alignment - Left, Centre or Right."));
    AddProperty("Style", "2", _("The rule style."));
    AddProperty("BoxHeight", "", _("The rule box height in cm, in or px."));
    AddProperty("Colour", "", _("The rule border colour."));
    AddProperty("BackgroundColour", "", _("The rule background colour."));
    AddProperty("CustomCSS", "", _("Custom CSS."));
    SetName(kRuleTemplate);
    SetDisplayName("Horizontal rule");
    SetDescription(_("A horizontal rule."));
    // Comes after SetBitmap because the field type is given the bitmap that GetBitmap returns.
    RegisterSpecialObjectFieldType(this, kRuleTemplate, _("rule"), GetBitmap());
}

// The dialog edits a record made from the object, and the result is written to a copy, so the
// caller's object is not changed here. A new object is inserted into the control; for an existing
// one, the properties in the range are replaced.
bool wxRichTextHRuleObjectTemplate::EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                                                   const wxRichTextRange& range, wxRichTextObject*)
{
    if (!special.IsValid())
        return false;
    wxRichTextHRuleInfo rule(special);
    wxWindow* parent = control ? wxGetTopLevelParent(control) : nullptr;
    if (!g_ruleDialog || !g_ruleDialog(parent, rule))
        return false;
    // Tested after the dialog, so the settings of a rule in a read-only control can still be
    // looked at; whatever was confirmed is then dropped.
    if (control && !control->IsEditable())
        return false;

    // Copying the whole object first keeps the properties that the record does not carry. The
    // label is updated last so that it is made from the new settings.
    wxRichTextSpecialObject copy(special);
    rule.WriteToObject(copy);
    UpdateLabel(copy);
    if (copy.IsNew())
        return InsertIntoControl(control, range, copy);
    if (!control)
        return false;
    wxRichTextProperties properties;
    copy.WriteToProperties(properties);
    control->SetProperties(range, properties, kUndoableCharacterProperties);
    return true;
}

// The pass constant is added to a base that depends on the formats asked for. A rule that opens
// its paragraph gets ExportFirstPass; one with significant content before it, or a call without an
// object, gets ExportThirdPass.
int wxRichTextHRuleObjectTemplate::GetExportFlags(const wxRichTextSpecialObject&, wxRichTextObject* object,
                                                  int formats) const
{
    const int flags = (formats & (FormatHTML | FormatODT)) ? 25 : 9;
    const bool afterParagraph = !object || GetPreviousSignificantSibling(object);
    return flags + (afterParagraph ? ExportThirdPass : ExportFirstPass);
}

bool wxRichTextHRuleObjectTemplate::CanExportHTML(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return true;
}

bool wxRichTextHRuleObjectTemplate::CanExportODT(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return true;
}

bool wxRichTextHRuleObjectTemplate::CanExportText(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return false;
}

bool wxRichTextHRuleObjectTemplate::CanExportSSML(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return false;
}

// Has two forms of output. Without FormatHTML in the context, it is a short tag with plain
// attributes; with it, the look goes into a style attribute, and an id and a class may be added. A
// writer at a DTBook level above zero gets nothing.
wxString wxRichTextHRuleObjectTemplate::GetHTMLStart(const wxRichTextSpecialObject& special,
                                                     wxRichTextObject* object, int context,
                                                     wxRichTextParagraphLayoutBox*,
                                                     wxRichTextHTMLAdvHandler* writer)
{
    if (writer && writer->GetDTBookLevel() > 0)
        return wxString();
    const int alignment = special.GetIntProperty("Alignment");
    const int style = special.GetIntProperty("Style");
    const wxString width = special.GetProperty("Width");
    const wxString height = special.GetProperty("Height");
    const wxString boxHeight = special.GetProperty("BoxHeight");
    const wxString colour = WithHash(special.GetProperty("Colour"));
    const wxString background = WithHash(special.GetProperty("BackgroundColour"));
    const wxString url = special.GetProperty("URL");
    const wxString customCSS = HexToString(special.GetProperty("CustomCSS"));
    const wxString cssClass = special.GetProperty("Class");

    wxString html = "<hr";
    if (!(context & FormatHTML)) {
        if (alignment == wxRichTextHRuleInfo::AlignCentre)
            html += " align=center";
        else if (alignment == wxRichTextHRuleInfo::AlignRight)
            html += " align=right";
        else
            html += " align=left";
        if (style != wxRichTextHRuleInfo::StyleShaded && style != wxRichTextHRuleInfo::StyleNoBorder)
            html += " noshade=\"noshade\"";
        // This form writes only a percentage width; one such as "5cm" is left out, and so are
        // thickness, colours and custom CSS.
        if (width.Contains("%"))
            html += " width=" + width;
        html += ">\n";
        return html;
    }

    wxRichTextLinkSpec link(url);
    wxString id = link.GetBookmark();
    // Kindle anchor optimisation drops the identifiers nothing links to by their own element.
    const bool kindleAnchors = writer && (writer->GetFlags() & wxRICHTEXT_HANDLER_HTML_KINDLE_ANCHORS);
    // The tests run from left to right and stop at the first failure, so AddWrittenId is asked
    // only about a usable name that the flags allow. Without a writer there is no such check, and
    // the id is written.
    if (MakeXMLSafeName(id) && !kindleAnchors && (!writer || writer->AddWrittenId(id)))
        html += " id=\"" + id + "\"";

    wxString css = customCSS;
    // Custom CSS replaces the generated style completely: alignment, width, colours and border
    // settings are used only when it is empty.
    if (css.empty()) {
        if (alignment == wxRichTextHRuleInfo::AlignCentre && width.Contains("%")) {
            // A percentage width is centred by sharing the rest between the margins: "50%" gives
            // 25% on each side, and "75%" gives 12% because the division drops the half.
            const int margin = (100 - LeadingInteger(width)) / 2;
            css += wxString::Format(" margin-left:%d%%; margin-right:%d%%;", margin, margin);
        } else if (alignment == wxRichTextHRuleInfo::AlignCentre)
            css += " text-align:center;";
        else if (alignment == wxRichTextHRuleInfo::AlignRight)
            css += " text-align:right;margin-right:0;";
        else
            css += " text-align:left;margin-left:0;";
        if (!width.empty())
            css += " width:" + width + ";";
        if (!boxHeight.empty())
            css += " height:" + boxHeight + ";";
        if (!colour.empty())
            css += " border-color:" + colour + ";";
        if (!background.empty())
            css += " background-color:" + background + ";";
        if (style == wxRichTextHRuleInfo::StyleNoBorder)
            css += " border-width:0;";
        else {
            // Without a box height, the thickness goes to the top border alone, so "2px" becomes
            // "2px 0 0 0" and draws a single line. With a box height, it applies to all four sides
            // of the box.
            if (!height.empty())
                css += " border-width:" + height + (boxHeight.empty() ? " 0 0 0;" : ";");
            const wxString borderStyle = wxRichTextHRuleInfo::GetCSSBorderStyle(style);
            if (!borderStyle.empty())
                css += " border-style:" + borderStyle + ";";
        }
    }
    // The generated parts each begin with a space, which is removed here from the front of the
    // attribute; Trim changes the string in place.
    css.Trim().Trim(false);
    if (!cssClass.empty())
        html += " class=\"" + cssClass + "\"";
    html += " style=\"" + css + "\"";
    if (writer)
        html += writer->GetObjectAttributesHTML(object);
    html += "/>\n";
    return html;
}

// Draws a filled rectangle in the rule's colour and inserts it before the rule object in the same
// paragraph. Other formats are answered with false and no change. Without a parent paragraph no
// picture is placed, though the answer is still true.
bool wxRichTextHRuleObjectTemplate::ExpandObject(wxRichTextSpecialObject& special, wxRichTextObject* object,
                                                 int formats)
{
    if (!(formats & FormatODT))
        return false;
    const wxString width = special.GetProperty("Width");
    const wxString height = special.GetProperty("Height");
    wxColour colour(WithHash(special.GetProperty("Colour")));
    // An empty or unreadable colour gives a black rule.
    if (!colour.IsOk())
        colour = *wxBLACK;

    // Lengths come from the document: keep the picture within sensible bounds.
    const int pictureWidth = wxMax(1, wxMin(PictureLength(width, 6, 400), 10000));
    // The lower bound of 1 matters as well, since an image needs at least one pixel each way:
    // "0px" still gives a line one pixel high. An empty height gives 2.
    const int pictureHeight = wxMax(1, wxMin(PictureLength(height, 0, 2), 1000));
    wxImage picture(pictureWidth, pictureHeight);
    picture.SetRGB(wxRect(0, 0, pictureWidth, pictureHeight), colour.Red(), colour.Green(), colour.Blue());

    auto* paragraph = object ? wxDynamicCast(object->GetParent(), wxRichTextParagraph) : nullptr;
    if (!paragraph)
        return true;
    // The paragraph takes ownership of the image once it is inserted below, so it is not deleted
    // here.
    auto* image = new wxRichTextImage(picture, paragraph);
    // A percentage width is also set on the image's attributes, so its size follows the page and
    // not the 6 pixels per percent used for drawing. Other widths keep the pixel size of the
    // picture.
    if (width.Contains("%")) {
        wxRichTextAttr attributes(image->GetAttributes());
        attributes.GetTextBoxAttr().GetWidth().SetValue(LeadingInteger(width), wxTEXT_ATTR_UNITS_PERCENTAGE);
        const wxTextAttrDimension dimension = ParseDimension(height);
        if (!height.empty() && dimension.IsValid())
            attributes.GetTextBoxAttr().GetHeight() = dimension;
        image->SetAttributes(attributes);
    }
    // Both inserts go directly before the rule, so the separator character lands between the
    // earlier content and the picture. A rule alone in its paragraph needs none.
    if (!HoldsOnlyObject(paragraph, object))
        paragraph->InsertChild(new wxRichTextPlainText(wxString(wxChar(29)), paragraph), object);
    paragraph->InsertChild(image, object);
    return true;
}

// Reads the same "URL" that GetHTMLStart takes its id from; with no bookmark in it, the array is
// left as it was.
bool wxRichTextHRuleObjectTemplate::GetBookmarks(const wxRichTextSpecialObject& special,
                                                 wxArrayString& bookmarks) const
{
    const wxRichTextLinkSpec link(special.GetProperty("URL"));
    if (link.GetBookmark().empty())
        return false;
    bookmarks.Add(link.GetBookmark());
    return true;
}

wxString wxRichTextHRuleObjectTemplate::GetMenuLabel() const
{
    return _("Rule");
}

wxColour wxRichTextHRuleObjectTemplate::GetBackgroundColour() const
{
    return wxColour(255, 211, 168);
}

// Takes effect for every rule template at the next EditProperties call and stays until it is set
// again.
void wxRichTextHRuleObjectTemplate::SetRuleDialog(RuleDialog dialog)
{
    g_ruleDialog = dialog;
}

// The object gets the template's defaults first and the record's settings after them; the other
// way round, the defaults would overwrite the settings. Each early return leaves the container
// unchanged.
bool AppendHRuleObject(wxRichTextSpecialObjectTemplates* registry, wxRichTextCompositeObject* container,
                       const wxRichTextHRuleInfo& rule)
{
    wxRichTextSpecialObjectTemplate* kind = registry ? registry->FindTemplate(kRuleTemplate) : nullptr;
    if (!kind || !container)
        return false;
    wxRichTextSpecialObject special;
    special.Init();
    special.InitFromTemplate(kind);
    if (!special.IsValid())
        return false;
    rule.WriteToObject(special);
    return kind->AppendObject(container, special, wxRichTextAttr()) != nullptr;
}
