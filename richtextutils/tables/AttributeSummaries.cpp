/*
 * Turns a rich text formatting into a short comma-separated list of the attributes it sets, with
 * one function for characters and paragraphs and one for boxes. Both test the attributes in a
 * fixed order, pass a word for each one found to a local Items object, which does the joining, and
 * return its text. What counts is that an attribute is present, not that it is switched on:
 * underlining set to off is listed as "No Underline", while an attribute that is not set adds
 * nothing.
 */
#include "richtextutils/tables/AttributeSummaries.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/intl.h>

namespace {

// Each word is stored with a separator before it, so adding needs no test for the first one: Bold
// and Italic are held as ", Bold, Italic", and Text cuts off the two leading characters.
class Items
{
public:
    void Add(const wxString& word) { m_text << wxS(", ") << word; }
    void AddIf(bool present, const char* word)
    {
        if (present)
            Add(wxString::FromUTF8(word));
    }
    // One word for all four sides when all are there, otherwise one per side present.
    void Sides(const bool present[4], const char* all, const char* const each[4])
    {
        // The flags and the words must be in the same order. With left, right and top present but
        // not bottom, three single words are added.
        if (present[0] && present[1] && present[2] && present[3]) {
            Add(wxString::FromUTF8(all));
            return;
        }
        for (int side = 0; side < 4; ++side)
            AddIf(present[side], each[side]);
    }
    wxString Text() const { return m_text.StartsWith(wxS(", ")) ? m_text.Mid(2) : m_text; }

private:
    wxString m_text;
};

// Lowers the whole name and raises its first letter only: "LIGHT BLUE" becomes "Light blue". The
// empty test protects the access to the first character.
wxString Capitalised(wxString name)
{
    name.MakeLower();
    if (!name.empty())
        name[0] = wxToupper(name[0]);
    return name;
}

wxString ColourName(const wxColour& colour)
{
    // Outside a running application the toolkit's own database is not made yet.
    static wxColourDatabase own;
    // FindName gives an empty name for a colour the database does not hold; such a colour is
    // listed as "Coloured", or the translation of that.
    const wxString name = (wxTheColourDatabase ? wxTheColourDatabase : &own)->FindName(colour);
    return Capitalised(name.empty() ? wxString(_("coloured")) : name);
}

// A width alone does not count as a border here: a style or a colour must be set.
bool BorderPresent(const wxTextAttrBorder& border)
{
    return border.HasStyle() || border.HasColour();
}

} // namespace

wxString wxRichTextDescribeTextAttributes(const wxRichTextAttr& attributes)
{
    Items items;
    if (attributes.HasTextColour())
        items.Add(ColourName(attributes.GetTextColour()) + wxS(" Text"));
    if (attributes.HasBackgroundColour())
        items.Add(ColourName(attributes.GetBackgroundColour()) + wxS(" Background"));
    if (attributes.HasFontFaceName())
        items.Add(attributes.GetFontFaceName().empty() ? wxString(_("Face")) : attributes.GetFontFaceName());
    // At most one size is listed, and points win. GetFontSize serves both units, so the flag
    // decides the suffix: 12 becomes "12pt" or "12px".
    if (attributes.HasFontPointSize())
        items.Add(wxString::Format(wxS("%dpt"), attributes.GetFontSize()));
    else if (attributes.HasFontPixelSize())
        items.Add(wxString::Format(wxS("%dpx"), attributes.GetFontSize()));
    // A normal weight that is set explicitly is worth a word, because it can override bold from
    // elsewhere; it reads "No Bold". The italic branch below works the same way.
    if (attributes.HasFontWeight())
        items.Add(attributes.GetFontWeight() == wxFONTWEIGHT_BOLD    ? wxS("Bold")
                  : attributes.GetFontWeight() == wxFONTWEIGHT_LIGHT ? wxS("Light")
                                                                     : wxS("No Bold"));
    if (attributes.HasFontItalic())
        items.Add(attributes.GetFontStyle() == wxFONTSTYLE_ITALIC  ? wxS("Italic")
                  : attributes.GetFontStyle() == wxFONTSTYLE_SLANT ? wxS("Slant")
                                                                   : wxS("No Italic"));
    if (attributes.HasFontUnderlined())
        items.Add(attributes.GetFontUnderlined() ? wxS("Underline") : wxS("No Underline"));
    // The effects are bits in one number, so several can be listed, in the order of this table:
    // shadow and capitals together give "Capitals, Shadow".
    if (attributes.HasTextEffects()) {
        const struct
        {
            int effect;
            const char* word;
        } effects[] = {{wxTEXT_ATTR_EFFECT_CAPITALS, "Capitals"},
                       {wxTEXT_ATTR_EFFECT_SMALL_CAPITALS, "Small Capitals"},
                       {wxTEXT_ATTR_EFFECT_STRIKETHROUGH, "Strikethrough"},
                       {wxTEXT_ATTR_EFFECT_DOUBLE_STRIKETHROUGH, "Double Strikethrough"},
                       {wxTEXT_ATTR_EFFECT_SHADOW, "Shadow"},
                       {wxTEXT_ATTR_EFFECT_EMBOSS, "Emboss"},
                       {wxTEXT_ATTR_EFFECT_OUTLINE, "Outline"},
                       {wxTEXT_ATTR_EFFECT_ENGRAVE, "Engrave"},
                       {wxTEXT_ATTR_EFFECT_SUPERSCRIPT, "Superscript"},
                       {wxTEXT_ATTR_EFFECT_SUBSCRIPT, "Subscript"},
                       {wxTEXT_ATTR_EFFECT_RTL, "RTL"},
                       {wxTEXT_ATTR_EFFECT_SUPPRESS_HYPHENATION, "No Hyphenation"}};
        bool any = false;
        for (const auto& e : effects)
            if (attributes.GetTextEffects() & e.effect) {
                items.Add(wxString::FromUTF8(e.word));
                any = true;
            }
        // The attribute can be set with none of the listed bits on; the general word keeps it from
        // vanishing from the list.
        if (!any)
            items.Add(wxS("Effects"));
    }
    if (attributes.HasAlignment()) {
        switch (attributes.GetAlignment()) {
        case wxTEXT_ALIGNMENT_LEFT:
            items.Add(wxS("Left Alignment"));
            break;
        case wxTEXT_ALIGNMENT_CENTRE:
            items.Add(wxS("Centre Alignment"));
            break;
        case wxTEXT_ALIGNMENT_RIGHT:
            items.Add(wxS("Right Alignment"));
            break;
        case wxTEXT_ALIGNMENT_JUSTIFIED:
            items.Add(wxS("Justification"));
            break;
        // An alignment that is set to some other value, such as the default one, adds nothing.
        default:
            break;
        }
    }
    // From here on only the presence of an attribute is told, not its value: a left indent of 0
    // that is set is listed too.
    items.AddIf(attributes.HasLeftIndent(), "Left Indent");
    items.AddIf(attributes.HasRightIndent(), "Right Indent");
    items.AddIf(attributes.HasParagraphSpacingAfter(), "Spacing After");
    items.AddIf(attributes.HasParagraphSpacingBefore(), "Spacing Before");
    items.AddIf(attributes.HasLineSpacing(), "Line Spacing");
    items.AddIf(attributes.HasBulletStyle(), "Bullet Style");
    items.AddIf(attributes.HasBulletNumber(), "Bullet Number");
    items.AddIf(attributes.HasBulletText(), "Bullet Text");
    items.AddIf(attributes.HasBulletName(), "Bullet Name");
    items.AddIf(attributes.HasTabs(), "Tabs");
    items.AddIf(attributes.HasPageBreak(), "Page Break");
    items.AddIf(attributes.HasFlag(wxTEXT_ATTR_AVOID_PAGE_BREAK_AFTER), "Avoid Page Break After");
    items.AddIf(attributes.HasFlag(wxTEXT_ATTR_AVOID_PAGE_BREAK_BEFORE), "Avoid Page Break Before");
    items.AddIf(attributes.HasOutlineLevel(), "Outline Level");
    items.AddIf(attributes.HasListStyleName(), "List Style");
    items.AddIf(attributes.HasURL(), "URL");
    return items.Text();
}

wxString wxRichTextDescribeBoxAttributes(const wxRichTextAttr& attributes)
{
    const wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    Items items;
    // Both lambdas fill the flags as left, right, top, bottom. The word tables below keep that
    // order, and Sides pairs them by index.
    auto borders = [](const wxTextAttrBorders& b, bool present[4]) {
        present[0] = BorderPresent(b.GetLeft());
        present[1] = BorderPresent(b.GetRight());
        present[2] = BorderPresent(b.GetTop());
        present[3] = BorderPresent(b.GetBottom());
    };
    auto dimensions = [](const wxTextAttrDimensions& d, bool present[4]) {
        present[0] = d.GetLeft().IsValid();
        present[1] = d.GetRight().IsValid();
        present[2] = d.GetTop().IsValid();
        present[3] = d.GetBottom().IsValid();
    };
    // One array serves the four groups in turn; each fill overwrites all its entries, so nothing
    // carries over from the group before.
    bool present[4];
    static const char* const kBorders[4] = {"Left Border", "Right Border", "Top Border", "Bottom Border"};
    static const char* const kOutlines[4] = {"Left Outline", "Right Outline", "Top Outline",
                                             "Bottom Outline"};
    static const char* const kPadding[4] = {"Left Padding", "Right Padding", "Top Padding", "Bottom Padding"};
    static const char* const kMargins[4] = {"Left Margin", "Right Margin", "Top Margin", "Bottom Margin"};
    // Left and top borders alone give "Left Border, Top Border"; all four give "All Borders".
    borders(box.GetBorder(), present);
    items.Sides(present, "All Borders", kBorders);
    borders(box.GetOutline(), present);
    items.Sides(present, "Outline", kOutlines);
    items.AddIf(box.HasCornerRadius(), "Corner Radius");
    dimensions(box.GetPadding(), present);
    items.Sides(present, "All Padding", kPadding);
    dimensions(box.GetMargins(), present);
    items.Sides(present, "All Margins", kMargins);
    // The colour must be valid as well as set, a test that the text summary does not make.
    items.AddIf(attributes.HasBackgroundColour() && attributes.GetBackgroundColour().IsOk(),
                "Background Colour");
    items.AddIf(box.HasVerticalAlignment(), "Vertical Alignment");
    items.AddIf(box.HasFloatMode(), "Float Mode");
    items.AddIf(box.HasCollapseBorders(), "Collapse Borders");
    items.AddIf(box.HasClearMode(), "Clear Mode");
    items.AddIf(box.HasWhitespaceMode(), "Text Wrap Mode");
    // Both dimensions are needed: a cell with only a width set shows no "Size". The maximum and
    // minimum sizes follow the same rule.
    items.AddIf(box.GetWidth().IsValid() && box.GetHeight().IsValid(), "Size");
    items.AddIf(box.GetMaxSize().GetWidth().IsValid() && box.GetMaxSize().GetHeight().IsValid(), "Max Size");
    items.AddIf(box.GetMinSize().GetWidth().IsValid() && box.GetMinSize().GetHeight().IsValid(), "Min Size");
    const wxTextAttrDimensions& position = box.GetPosition();
    // Listed only when all four sides are set; a left and top position without the other two adds
    // nothing.
    items.AddIf(position.GetLeft().IsValid() && position.GetTop().IsValid() &&
                    position.GetRight().IsValid() && position.GetBottom().IsValid(),
                "Position");
    return items.Text();
}
