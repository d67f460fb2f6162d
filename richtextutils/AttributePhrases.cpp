/*
 * Turns the attributes set on formatted text into short translated phrases for characters,
 * paragraphs and boxes. The two phrase functions test the attributes one by one, add the phrases
 * to an array in a fixed order and leave the joining to the caller; the box function joins names
 * only, without their values. An attribute that is set to its plain value can still count: a font
 * weight set to normal gives "Not bold", where an unset weight gives nothing. The functions share
 * no state, so they can be called in any order.
 */
#include "richtextutils/AttributePhrases.h"

#include "richtextutils/RichTextAttributeRecord.h"

#include <wx/intl.h>

namespace {

// Two digits per channel, padded with a zero, so red 255, green 128, blue 0 gives "#FF8000". Alpha
// is left out.
wxString HexColour(const wxColour& colour)
{
    return wxString::Format(wxS("#%02X%02X%02X"), colour.Red(), colour.Green(), colour.Blue());
}

// Tenths of a millimetre as millimetres, with a point whatever the locale: "2.5mm", "10mm".
wxString Millimetres(int tenths)
{
    // 25 splits into 2 and 5 and gives "2.5mm"; 100 leaves no rest and gives "10mm". Whole-number
    // formatting is what keeps the locale's decimal comma out.
    const int whole = tenths / 10;
    // The remainder of a negative number is negative in C++, so without abs -25 would print a
    // second minus sign after the point.
    const int rest = std::abs(tenths % 10);
    if (rest == 0)
        return wxString::Format(wxS("%dmm"), whole);
    // -5 has a whole part of 0, which prints no sign of its own, so the minus is added here:
    // "-0.5mm". For -25 the whole part -2 already brings it.
    return wxString::Format(wxS("%s%d.%dmm"), tenths < 0 && whole == 0 ? wxS("-") : wxS(""), whole, rest);
}

} // namespace

// Phrases come in the order of the tests below, the font first and the style name last. Names that
// are set but empty and colours that are not valid are passed over, as they would leave a phrase
// with nothing in it.
wxArrayString GetCharacterAttributePhrases(const wxRichTextAttr& a)
{
    wxArrayString phrases;
    if (a.HasFontFaceName() && !a.GetFontFaceName().empty())
        phrases.Add(a.GetFontFaceName());
    // The size is one number whose unit depends on which flag is set, so at most one of the two
    // phrases is added.
    if (a.HasFontPointSize())
        phrases.Add(wxString::Format(wxS("%dpt"), a.GetFontSize()));
    else if (a.HasFontPixelSize())
        phrases.Add(wxString::Format(wxS("%dpx"), a.GetFontSize()));
    if (a.HasFontWeight()) {
        const int weight = a.GetFontWeight();
        // Weights are grouped by threshold, not matched exactly: semibold and anything heavier is
        // "Bold", light and anything thinner is "Light", and those between, such as normal and
        // medium, are "Not bold".
        if (weight >= wxFONTWEIGHT_SEMIBOLD)
            phrases.Add(_("Bold"));
        else if (weight <= wxFONTWEIGHT_LIGHT)
            phrases.Add(_("Light"));
        else
            phrases.Add(_("Not bold"));
    }
    // Any style but normal counts as italic, so slanted text does too.
    if (a.HasFontItalic())
        phrases.Add(a.GetFontStyle() == wxFONTSTYLE_NORMAL ? _("Not italic") : _("Italic"));
    if (a.HasFontUnderlined())
        phrases.Add(a.GetFontUnderlined() ? _("Underlined") : _("Not underlined"));
    if (a.HasTextEffects()) {
        const int flags = a.GetTextEffectFlags();
        const int effects = a.GetTextEffects();
        // The names stay untranslated in the table and are looked up when a phrase is added. A
        // further effect needs only a row here, and the rows' order is the order of the phrases.
        const struct
        {
            int bit;
            const char* name;
        } kEffects[] = {{wxTEXT_ATTR_EFFECT_STRIKETHROUGH, "Strikethrough"},
                        {wxTEXT_ATTR_EFFECT_DOUBLE_STRIKETHROUGH, "Double strikethrough"},
                        {wxTEXT_ATTR_EFFECT_CAPITALS, "Capitals"},
                        {wxTEXT_ATTR_EFFECT_SMALL_CAPITALS, "Small capitals"},
                        {wxTEXT_ATTR_EFFECT_SUPERSCRIPT, "Superscript"},
                        {wxTEXT_ATTR_EFFECT_SUBSCRIPT, "Subscript"},
                        {wxTEXT_ATTR_EFFECT_SHADOW, "Shadow"},
                        {wxTEXT_ATTR_EFFECT_EMBOSS, "Emboss"},
                        {wxTEXT_ATTR_EFFECT_ENGRAVE, "Engrave"},
                        {wxTEXT_ATTR_EFFECT_OUTLINE, "Outline"}};
        for (const auto& effect : kEffects) {
            // The flags tell which effects are specified, the effects word which of those are on.
            // With capitals and shadow in the flags but only capitals in the effects, "Capitals"
            // alone is added; an effect specified as off gives no phrase.
            if ((flags & effect.bit) && (effects & effect.bit))
                phrases.Add(wxGetTranslation(effect.name));
        }
    }
    if (a.HasTextColour() && a.GetTextColour().IsOk())
        phrases.Add(wxString::Format(_("Text colour %s"), HexColour(a.GetTextColour())));
    if (a.HasBackgroundColour() && a.GetBackgroundColour().IsOk())
        phrases.Add(wxString::Format(_("Background colour %s"), HexColour(a.GetBackgroundColour())));
    if (a.HasCharacterStyleName() && !a.GetCharacterStyleName().empty())
        phrases.Add(wxString::Format(_("Character style %s"), a.GetCharacterStyleName()));
    return phrases;
}

// Works as the character phrases do. Drop capitals come from the separate record, since the
// toolkit's attributes are not where they are looked up.
wxArrayString GetParagraphAttributePhrases(const wxRichTextAttr& a, const RichTextAttributeRecord& dropCaps)
{
    wxArrayString phrases;
    if (a.HasAlignment()) {
        switch (a.GetAlignment()) {
        case wxTEXT_ALIGNMENT_CENTRE:
            phrases.Add(_("Centred"));
            break;
        case wxTEXT_ALIGNMENT_RIGHT:
            phrases.Add(_("Right aligned"));
            break;
        case wxTEXT_ALIGNMENT_JUSTIFIED:
            phrases.Add(_("Justified"));
            break;
        // Catches the default alignment as well as an explicit left one.
        default:
            phrases.Add(_("Left aligned"));
            break;
        }
    }
    if (a.HasLeftIndent()) {
        phrases.Add(wxString::Format(_("Left indent %s"), Millimetres(a.GetLeftIndent())));
        // The toolkit keeps the sub-indent as the offset of the later lines from the first, so the
        // sign is turned to describe the first line against the others: a sub-indent of 50 gives
        // "First line -5mm", a hanging indent.
        if (a.GetLeftSubIndent() != 0)
            phrases.Add(wxString::Format(_("First line %s"), Millimetres(-a.GetLeftSubIndent())));
    }
    if (a.HasRightIndent())
        phrases.Add(wxString::Format(_("Right indent %s"), Millimetres(a.GetRightIndent())));
    if (a.HasParagraphSpacingBefore())
        phrases.Add(wxString::Format(_("Space before %s"), Millimetres(a.GetParagraphSpacingBefore())));
    if (a.HasParagraphSpacingAfter())
        phrases.Add(wxString::Format(_("Space after %s"), Millimetres(a.GetParagraphSpacingAfter())));
    if (a.HasLineSpacing() && a.GetLineSpacing() > 0) {
        const int spacing = a.GetLineSpacing();
        // Line spacing is in tenths of a line: 15 gives "1.5" and 10 gives "1.0". The test above
        // keeps out 0 and negative values.
        phrases.Add(wxString::Format(_("Line spacing %d.%d"), spacing / 10, spacing % 10));
    }
    if (a.HasPageBreak())
        phrases.Add(_("Page break before"));
    if (a.HasOutlineLevel())
        phrases.Add(wxString::Format(_("Outline level %d"), a.GetOutlineLevel()));
    if (a.HasTabs() && !a.GetTabs().IsEmpty())
        phrases.Add(_("Tabs"));
    if (a.HasBulletName() && !a.GetBulletName().empty())
        phrases.Add(wxString::Format(_("Bullet %s"), a.GetBulletName()));
    if (a.HasBulletNumber())
        phrases.Add(wxString::Format(_("Number %d"), a.GetBulletNumber()));
    if (a.HasBulletText() && !a.GetBulletText().empty())
        phrases.Add(wxString::Format(_("Bullet text %s"), a.GetBulletText()));
    if (a.HasBulletStyle() && a.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE)
        phrases.Add(_("Bulleted"));
    if (a.HasParagraphStyleName() && !a.GetParagraphStyleName().empty())
        phrases.Add(wxString::Format(_("Paragraph style %s"), a.GetParagraphStyleName()));
    if (a.HasListStyleName() && !a.GetListStyleName().empty())
        phrases.Add(wxString::Format(_("List style %s"), a.GetListStyleName()));
    if (dropCaps.HasDropCaps() && dropCaps.m_dropCapsEnabled)
        phrases.Add(_("Drop capitals"));
    return phrases;
}

// Collects the names with a separator before each and cuts the first separator off at the end, so
// that no step needs to know whether it is the first.
wxString GetBoxAttributeSummary(const wxRichTextAttr& attributes)
{
    const wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    wxString summary;
    auto add = [&summary](const wxString& name) { summary << wxS(", ") << name; };
    // Four valid sides give the one collective name; otherwise the valid sides are named singly.
    // With only left and top set, the result is "Left border, Top border".
    auto sides = [&add](const wxTextAttrBorders& borders, const wxString& all, const char* const names[4]) {
        if (borders.GetLeft().IsValid() && borders.GetRight().IsValid() && borders.GetTop().IsValid() &&
            borders.GetBottom().IsValid()) {
            add(all);
            return;
        }
        // The order left, right, top, bottom must match the name tables passed in, as both are
        // read with the same index.
        const wxTextAttrBorder* each[] = {&borders.GetLeft(), &borders.GetRight(), &borders.GetTop(),
                                          &borders.GetBottom()};
        for (int i = 0; i < 4; ++i) {
            if (each[i]->IsValid())
                add(wxGetTranslation(names[i]));
        }
    };
    static const char* const kBorders[4] = {"Left border", "Right border", "Top border", "Bottom border"};
    static const char* const kOutlines[4] = {"Left outline", "Right outline", "Top outline",
                                             "Bottom outline"};
    sides(box.GetBorder(), _("Borders"), kBorders);
    sides(box.GetOutline(), _("Outline"), kOutlines);
    if (box.HasCornerRadius())
        add(_("Corner radius"));
    // The same rule as for borders, for the type that holds plain dimensions.
    auto dimensions = [&add](const wxTextAttrDimensions& d, const wxString& all, const char* const names[4]) {
        if (d.GetLeft().IsValid() && d.GetRight().IsValid() && d.GetTop().IsValid() &&
            d.GetBottom().IsValid()) {
            add(all);
            return;
        }
        const wxTextAttrDimension* each[] = {&d.GetLeft(), &d.GetRight(), &d.GetTop(), &d.GetBottom()};
        for (int i = 0; i < 4; ++i) {
            if (each[i]->IsValid())
                add(wxGetTranslation(names[i]));
        }
    };
    static const char* const kPadding[4] = {"Left padding", "Right padding", "Top padding", "Bottom padding"};
    static const char* const kMargins[4] = {"Left margin", "Right margin", "Top margin", "Bottom margin"};
    dimensions(box.GetPadding(), _("Padding"), kPadding);
    dimensions(box.GetMargins(), _("Margins"), kMargins);
    // The background colour belongs to the general attributes, not to the box part.
    if (attributes.HasBackgroundColour())
        add(_("Background colour"));
    if (box.HasVerticalAlignment())
        add(_("Vertical alignment"));
    if (box.HasFloatMode())
        add(_("Float"));
    if (box.HasCollapseBorders())
        add(_("Collapse borders"));
    if (box.HasClearMode())
        add(_("Clear"));
    if (box.HasWhitespaceMode())
        add(_("Text wrap"));
    if (box.GetSize().IsValid())
        add(_("Size"));
    if (box.GetMaxSize().IsValid())
        add(_("Maximum size"));
    if (box.GetMinSize().IsValid())
        add(_("Minimum size"));
    if (box.GetPosition().IsValid())
        add(_("Position"));
    // Drops the leading ", " of two characters. An empty summary is returned as it is.
    return summary.empty() ? summary : summary.Mid(2);
}
