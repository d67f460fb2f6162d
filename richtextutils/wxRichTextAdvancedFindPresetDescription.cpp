// The criteria of a find record in words, for the descriptions beside the find and replacement
// fields and the preset titles.

#include "richtextutils/wxRichTextAdvancedFindPreset.h"

#include "foundation/StringHelpers.h"

#include <wx/intl.h>

namespace {

// The attributes a set carries, with their values, or only the kinds of attribute it flags.
wxString DescribeAttributes(const wxRichTextAttr& attr, bool kindsOnly)
{
    // Parts are collected in the order of the add calls below, so the wording does not depend on
    // the order in which attributes were set.
    wxArrayString parts;
    // The arguments are worked out before the flag is tested, so a value expression must cope with
    // a set that lacks its attribute. Face Arial, size 12 and bold weight give "Arial + 12pt +
    // Bold", or "Font + Size + Weight" when only kinds are wanted.
    auto add = [&](long flag, const wxString& kind, const wxString& value) {
        if (!attr.HasFlag(flag))
            return;
        // An empty value falls back to the kind, so a flagged attribute still leaves a trace in
        // the text.
        parts.Add(kindsOnly || value.empty() ? kind : value);
    };
    add(wxTEXT_ATTR_FONT_FACE, _("Font"), attr.GetFontFaceName());
    add(wxTEXT_ATTR_FONT_SIZE, _("Size"), wxString::Format("%dpt", attr.GetFontSize()));
    add(wxTEXT_ATTR_FONT_WEIGHT, _("Weight"), attr.GetFontWeight() >= wxFONTWEIGHT_BOLD ? _("Bold") : _("Not bold"));
    // Only the normal style counts as not italic, so a slanted font reads as italic too.
    add(wxTEXT_ATTR_FONT_ITALIC, _("Style"),
        attr.GetFontStyle() == wxFONTSTYLE_NORMAL ? _("Not italic") : _("Italic"));
    add(wxTEXT_ATTR_FONT_UNDERLINE, _("Underline"),
        attr.GetFontUnderlined() ? _("Underlined") : _("Not underlined"));
    add(wxTEXT_ATTR_TEXT_COLOUR, _("Colour"),
        attr.GetTextColour().IsOk() ? attr.GetTextColour().GetAsString(wxC2S_HTML_SYNTAX) : wxString());
    // The value repeats the kind because a bare colour already means the text colour: yellow reads
    // "Background #FFFF00" here but "#FFFF00" above. An invalid colour is not formatted and leaves
    // just the kind.
    add(wxTEXT_ATTR_BACKGROUND_COLOUR, _("Background"),
        attr.GetBackgroundColour().IsOk()
            ? _("Background") + " " + attr.GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX)
            : wxString());
    // From here on no value is passed, so these read the same whether or not kindsOnly is set.
    add(wxTEXT_ATTR_ALIGNMENT, _("Alignment"), wxString());
    add(wxTEXT_ATTR_LEFT_INDENT, _("Indent"), wxString());
    add(wxTEXT_ATTR_RIGHT_INDENT, _("Right indent"), wxString());
    add(wxTEXT_ATTR_PARA_SPACING_BEFORE, _("Spacing before"), wxString());
    add(wxTEXT_ATTR_PARA_SPACING_AFTER, _("Spacing after"), wxString());
    add(wxTEXT_ATTR_LINE_SPACING, _("Line spacing"), wxString());
    add(wxTEXT_ATTR_TABS, _("Tabs"), wxString());
    add(wxTEXT_ATTR_BULLET_STYLE, _("Bullets"), wxString());
    add(wxTEXT_ATTR_PAGE_BREAK, _("Page break"), wxString());
    return JoinStrings(parts, " + ");
}

wxString Named(const wxString& word, const wxString& name)
{
    return name.empty() ? word : word + ": " + name;
}

// The replacement content as one short line.
wxString ClipboardText(const wxRichTextAdvancedFindPreset& preset)
{
    // The buffer is used unchecked, so the caller must have made sure that there is one.
    wxString text = preset.GetReplaceBuffer()->GetText();
    text.Replace(wxString(wxChar(29)), " ");
    text.Replace(wxString(wxChar(1)), "");
    text.Replace("\n", " ");
    // Trimming follows the replacements, because a final newline is a space by now, and precedes
    // the length test, so outer blanks do not use up the limit.
    text.Trim(true).Trim(false);
    // Exactly 30 characters stay whole; 31 become the first 30 plus three dots.
    if (text.length() > 30)
        text = text.Left(30) + "...";
    return text;
}

} // namespace

// Each phrase is added only if its flag is set, in the order of the calls and not of the bits.
// With bits 2 and 6 set and a style named Title, the find side gives "Paragraph style: Title, Page
// Break".
wxString wxRichTextAdvancedFindPreset::GetCriteriaDescription(bool findSide) const
{
    wxArrayString phrases;
    // Takes a bit number, not a mask: 2 tests the value 4.
    auto when = [&](wxUint32 bit, const wxString& phrase) {
        if (m_flags & (wxUint32(1) << bit))
            phrases.Add(phrase);
    };
    // Kinds left in m_objectFlags count for nothing while FindObjects is off.
    auto object = [&](wxUint32 kind, const wxString& phrase) {
        if ((m_flags & FindObjects) && (m_objectFlags & kind))
            phrases.Add(phrase);
    };
    if (findSide) {
        when(2, _("Paragraph style:") + " " + m_searchParagraphStyle);
        when(4, _("Character style:") + " " + m_searchCharacterStyle);
        when(18, _("List style:") + " " + m_searchListStyle);
        when(28, _("Box style:") + " " + m_searchBoxStyle);
        when(13, Named(_("Bookmark"), GetPropertyText("bookmark-name")));
        when(15, Named(_("URL"), GetPropertyText("url-name")));
        when(6, _("Page Break"));
        when(7, _("No Page Break"));
        when(10, _("Line Break"));
        when(11, _("No Line Break"));
        object(ObjectImage, _("Image"));
        object(ObjectFootnote, _("Footnote"));
        object(ObjectIndexEntry, _("Index Entry"));
        object(ObjectBox, _("Box"));
        object(ObjectTable, _("Table"));
        object(ObjectCondition, Named(_("Condition"), GetPropertyText("condition-tag")));
        object(ObjectComment, Named(_("Comment"), GetPropertyText("comment-tag")));
        object(ObjectMedia, _("Media object"));
        object(ObjectRule, _("Rule"));
        when(21, _("Paragraph:") + " " + DescribeAttributes(m_searchParagraphAttributes, false));
        when(20, _("Character:") + " " + DescribeAttributes(m_searchCharacterAttributes, false));
        // Bits 27 and 26 describe the same attribute sets as 21 and 20, but name only the kinds,
        // since here the values do not matter.
        when(27, Named(_("Paragraph Formatting Present"), DescribeAttributes(m_searchParagraphAttributes, true)));
        when(26, Named(_("Character Formatting Present"), DescribeAttributes(m_searchCharacterAttributes, true)));
    } else {
        when(3, _("Paragraph style:") + " " + m_replaceParagraphStyle);
        when(5, _("Character style:") + " " + m_replaceCharacterStyle);
        when(19, _("List style:") + " " + m_replaceListStyle);
        when(29, _("Box style:") + " " + m_replaceBoxStyle);
        when(14, _("No Bookmark"));
        when(16, _("No URL"));
        when(8, _("Page Break"));
        when(9, _("No Page Break"));
        when(12, _("No Line Break"));
        when(23, _("Paragraph:") + " " + DescribeAttributes(m_replaceParagraphAttributes, false));
        when(22, _("Character:") + " " + DescribeAttributes(m_replaceCharacterAttributes, false));
        when(25, _("Remove Paragraph:") + " " + DescribeAttributes(m_removeParagraphAttributes, false));
        when(24, _("Remove Character:") + " " + DescribeAttributes(m_removeCharacterAttributes, false));
        // This choice sits in m_advancedFlags, not m_flags. The buffer test must stay ahead of
        // ClipboardText, and blank content leaves just the words "Clipboard Contents".
        if ((m_advancedFlags & ReplaceWithContent) && m_replaceBuffer)
            phrases.Add(Named(_("Clipboard Contents"), ClipboardText(*this)));
    }
    return JoinStrings(phrases, ", ");
}
