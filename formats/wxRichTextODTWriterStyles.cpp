// styles.xml: the font declarations, the named paragraph, character and list styles of the style sheet,
// the page layouts and the master pages with their header and footer text.

#include "formats/wxRichTextODTHandler.h"

#include "richtextutils/MarkupNames.h"
#include "richtextutils/templates/wxRichTextMultiPurposeFieldTemplate.h"

#include <wx/ffile.h>
#include <wx/richtext/richtextstyles.h>

#include <algorithm>

namespace {



// Three decimals of a centimetre is a hundredth of a millimetre, finer than the tenths of a
// millimetre in which page sizes and indents arrive here, so those pass without loss.
wxString Cm(double value)
{
    return FormatDecimal(value, 3) + "cm";
}

// A margin of a page layout in centimetres: the style's own when it is set in tenths of a millimetre.
double MarginCm(const wxTextAttrDimension& margin, double fallback)
{
    // A value of 250 tenths of a millimetre gives 2.5 cm. A margin that is unset, or set in
    // another unit such as pixels, takes the fallback and is not converted.
    if (margin.IsValid() && margin.GetUnits() == wxTEXT_ATTR_UNITS_TENTHS_MM)
        return margin.GetValue() / 100.0;
    return fallback;
}

// Levels without a numbering style show a bullet character.
bool IsBulletLevel(int bulletStyle);

// The flags are tested in a fixed order, so a style that carries several numbering flags takes the
// first match: upper-case letters win over Arabic digits. Flags that are not about numbering are
// ignored, so lower-case letters with parentheses still give "a". An empty result means that the
// level has no number, and the callers rely on this to tell bullets from numbers.
wxString NumberFormat(int bulletStyle)
{
    if (bulletStyle & wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER)
        return "A";
    if (bulletStyle & wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER)
        return "a";
    if (bulletStyle & wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER)
        return "I";
    if (bulletStyle & wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER)
        return "i";
    if (bulletStyle & wxTEXT_ATTR_BULLET_STYLE_ARABIC)
        return "1";
    return wxString();
}

// Defined through NumberFormat so that the two cannot disagree: a style with no flags at all also
// counts as a bullet level.
bool IsBulletLevel(int bulletStyle)
{
    return NumberFormat(bulletStyle).empty();
}

// The document's line numbering; nothing while it is off. Counting blank lines and the lines of
// headers and footers are left to the word processor's defaults.
wxString LineNumberingConfiguration(const wxRichTextLineNumberingSettings& settings)
{
    if (!settings.m_enabled)
        return wxString();
    wxString out = "<text:linenumbering-configuration";
    if (!settings.m_characterStyle.empty() && settings.m_characterStyle != "(none)")
        out << " text:style-name=\"" << wxRichTextODTHandler::EscapeStyleName(settings.m_characterStyle) << "\"";
    // An empty format would switch the numbers off, so a numbering style without a numbering flag
    // falls back to "1" where the attribute is written.
    const wxString format = NumberFormat(settings.m_numberingStyle);
    // The distance is kept as text and may have been typed with a decimal comma: "0,5cm" becomes
    // "0.5cm", as the format wants a point whatever the locale.
    wxString offset = settings.m_spacing;
    offset.Replace(",", ".");
    const char* const positions[] = {"left", "right", "inside", "outside"};
    // Keeps the index inside the array above: 1 to 3 pick right, inside and outside, while 0 and
    // anything out of range, such as 7, give left.
    const int position = settings.m_position >= 1 && settings.m_position <= 3 ? settings.m_position : 0;
    out << " style:num-format=\"" << (format.empty() ? wxString("1") : format) << "\"";
    if (!offset.empty())
        out << " text:offset=\"" << EscapeXmlAttribute(offset) << "\"";
    // An interval of 0 or less is raised to 1, which numbers each line, because an increment of
    // zero would have no meaning.
    out << " text:number-position=\"" << positions[position] << "\" text:increment=\""
        << std::max(1, settings.m_interval) << "\" text:count-in-text-boxes=\""
        << (settings.m_countLinesInTextFrames ? "true" : "false") << "\" text:restart-on-page=\""
        << (settings.m_restartEveryPage ? "true" : "false") << "\">";
    if (!settings.m_separator.empty()) {
        wxString separator = EscapeXmlAttribute(settings.m_separator);
        separator.Replace("\n", "<text:line-break/>");
        out << "<text:linenumbering-separator text:increment=\"" << std::max(1, settings.m_separatorInterval)
            << "\">" << separator << "</text:linenumbering-separator>";
    }
    out << "</text:linenumbering-configuration>";
    return out;
}

// Text or any object: a footer that holds only a page number field has content, though no text.
bool HasBoxContent(const wxRichTextBuffer& buffer)
{
    // Looks two levels down: the box's children, then the objects inside those that are composite.
    // A paragraph that holds nothing but an empty text run, as a blank header does, does not
    // count, and one non-empty run or one object that is not plain text ends the search.
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextCompositeObject);
        if (!paragraph)
            continue;
        for (wxRichTextObjectList::compatibility_iterator child = paragraph->GetChildren().GetFirst(); child;
             child = child->GetNext()) {
            const auto* text = wxDynamicCast(child->GetData(), wxRichTextPlainText);
            if (!text || !text->GetText().empty())
                return true;
        }
    }
    return false;
}

} // namespace

// Must run before WriteFontFaceDecls, which declares what m_fontNames holds by then. Styles are
// walked whether or not they end up declared, so an optimised style sheet can still bring in fonts
// of styles that are left out.
void wxRichTextODTHandler::CollectStyleSheetFonts(wxRichTextStyleSheet* styleSheet)
{
    if (!styleSheet)
        return;
    for (size_t i = 0; i < styleSheet->GetParagraphStyleCount(); ++i) {
        const wxRichTextAttr& style = styleSheet->GetParagraphStyle(i)->GetStyle();
        if (style.HasFontFaceName())
            UseFontName(style.GetFontFaceName());
    }
    for (size_t i = 0; i < styleSheet->GetCharacterStyleCount(); ++i) {
        const wxRichTextAttr& style = styleSheet->GetCharacterStyle(i)->GetStyle();
        if (style.HasFontFaceName())
            UseFontName(style.GetFontFaceName());
    }
    // A list level's own bullet font is named by its bullet's text properties.
    for (size_t i = 0; i < styleSheet->GetListStyleCount(); ++i) {
        wxRichTextListStyleDefinition* definition = styleSheet->GetListStyle(i);
        for (int level = 0; level < 10; ++level) {
            const wxRichTextAttr* attributes = definition->GetLevelAttributes(level);
            // Numbered levels are passed over because WriteNamedStyles names a bullet font just
            // for levels without a number format. The two tests have to stay alike, or a level
            // could name a font that has no declaration.
            if (attributes && IsBulletLevel(attributes->GetBulletStyle()))
                UseFontName(attributes->GetBulletFont());
        }
    }
}

// Picks the bullet in three steps: the level's own symbol text, else the named standard bullet,
// else an asterisk. The symbol flag is tested first, so it wins when both flags are set. The
// result is one character and never empty, which the bullet element needs.
wxString wxRichTextODTHandler::GetLevelBulletChar(const wxRichTextAttr& attributes) const
{
    const int style = attributes.GetBulletStyle();
    wxString bullet;
    if (style & wxTEXT_ATTR_BULLET_STYLE_SYMBOL) {
        bullet = attributes.GetBulletText().Left(1);
    } else if (style & wxTEXT_ATTR_BULLET_STYLE_STANDARD) {
        bullet = m_bulletInfo.GetSymbol(attributes.GetBulletName());
        // A bullet name the table does not know falls back to the standard circle. If that is
        // missing too, the check at the end supplies U+2022.
        if (bullet.empty())
            bullet = m_bulletInfo.GetSymbol("standard/circle");
    } else {
        bullet = "*";
    }
    // The bullet attribute takes a single character, and a table entry may be longer than that.
    bullet = bullet.Left(1);
    // Characters below 32 are control characters: most are not allowed in XML and none would show
    // as a bullet. A symbol level whose text is empty also ends up here and gets U+2022.
    if (bullet.empty() || bullet[0] < 32)
        bullet = wxString(wxUniChar(0x2022));
    return bullet;
}

void wxRichTextODTHandler::WriteFontFaceDecls(wxString& out) const
{
    out << "<office:font-face-decls>";
    // The bullet font comes first, marked as a symbol font so that word processors keep its private-use
    // characters; a declaration without a name would not be valid, so an empty one is left out.
    const wxString& symbolFont = m_bulletInfo.GetFontName();
    if (!symbolFont.empty())
        out << "<style:font-face style:name=\"" << EscapeXmlAttribute(symbolFont) << "\" svg:font-family=\"'"
            << EscapeXmlAttribute(symbolFont) << "'\" style:font-charset=\"x-symbol\"/>";
    // A sorted copy makes the declarations come out in the same order whatever order the fonts
    // were met in, and leaves the member untouched, as this method is const.
    std::vector<wxString> names(m_fontNames);
    std::sort(names.begin(), names.end());
    for (const wxString& name : names) {
        // The symbol font was declared above with its charset; a second declaration under the same
        // name would clash with it.
        if (name == symbolFont)
            continue;
        out << "<style:font-face style:name=\"" << EscapeXmlAttribute(name) << "\" svg:font-family=\"'"
            << EscapeXmlAttribute(name) << "'\"/>";
    }
    out << "</office:font-face-decls>";
}

// The result counts from zero, and a negative one means that the style has no outline level. That
// is the answer when outline levels are switched off, no outline style exists, the name is empty
// or the level found is past the tenth. WriteNamedStyles adds one, so -1 becomes 0, "no level",
// and 0 becomes level 1.
int wxRichTextODTHandler::OutlineStyleLevel(const wxString& styleName) const
{
    if (!(GetFlags() & UseOutlineLevels) || m_outlineStyles.GetCount() == 0 || styleName.empty())
        return -1;
    const int level = m_outlineStyles.GetItem(0).FindLevelForStyle(styleName);
    return level < 10 ? level : -1;
}

// Returns the element as text and does not write it, since WriteStylesFile may need it built
// before it fixes which named styles are declared. Without outline styles the result is empty and
// can be inserted as it is.
wxString wxRichTextODTHandler::WriteOutlineStyle()
{
    // One outline style is all a document holds: the first, which the project numbers with.
    if (m_outlineStyles.GetCount() == 0)
        return wxString();
    const wxRichTextOutlineStyle& outline = m_outlineStyles.GetItem(0);
    wxString out;
    out << "<text:outline-style style:name=\""
        << EscapeStyleName(outline.m_name.empty() ? wxString("Outline") : outline.m_name) << "\">";
    // Levels are numbered by position: a stored level out of 1 to 10, or one given twice, would
    // make the element invalid.
    for (size_t i = 0; i < outline.GetCount() && i < 10; ++i) {
        const wxRichTextOutlineStyleItem& item = outline.GetItem(i);
        const int level = static_cast<int>(i) + 1;
        // The numbering flags lie in the low byte, so the mask keeps them and drops the higher
        // flags. An empty format is still written below as num-format="", which makes a level
        // without a number; prefix, suffix, start value and sublevels are left out for it.
        const wxString format = NumberFormat(item.m_numberingStyle & 0xFF);
        out << "<text:outline-level-style text:level=\"" << level << "\"";
        const wxString characterStyle = DeclaredCharacterStyle(item.m_characterStyle);
        if (!characterStyle.empty())
            out << " text:style-name=\"" << characterStyle << "\"";
        // Separators may come from an imported document: escaped like any other text.
        if (!format.empty() && !item.m_separatorBefore.empty())
            out << " style:num-prefix=\"" << EscapeXmlAttribute(item.m_separatorBefore) << "\"";
        if (!format.empty() && !item.m_separatorAfter.empty())
            out << " style:num-suffix=\"" << EscapeXmlAttribute(item.m_separatorAfter) << "\"";
        out << " style:num-format=\"" << format << "\"";
        // Numbering starts at 1 by default, so a start of 1, or a smaller stored value, needs no
        // attribute.
        if (!format.empty() && item.m_startAt > 1)
            out << " text:start-value=\"" << item.m_startAt << "\"";
        // A level cannot show more numbers than there are levels down to it: 5 stored on level 2
        // is written as 2, and 3 stored on level 1 as 1.
        if (!format.empty() && item.m_showSublevels > 1)
            out << " text:display-levels=\"" << std::min(item.m_showSublevels, level) << "\"";
        out << "><style:list-level-properties text:list-level-position-and-space-mode=\"label-alignment\">"
               "<style:list-level-label-alignment text:label-followed-by=\"space\"/>"
               "</style:list-level-properties></text:outline-level-style>";
    }
    out << "</text:outline-style>";
    return out;
}

// Builds the whole office:styles element: the defaults and built-in styles, then the paragraph,
// character and list styles of the sheet, then the outline style handed in and the document-wide
// settings. A null style sheet is allowed and leaves out just the sheet's part. m_declaredStyles
// must be set beforehand if the output is to be limited to styles in use.
wxString wxRichTextODTHandler::WriteNamedStyles(wxRichTextStyleSheet* styleSheet, const wxString& outlineStyle)
{
    wxString out("<office:styles>");
    // The size adjustment counts in tenths of a point and is added to a base of 12: an adjustment
    // of 20 gives 14pt. The addition binds tighter than the stream operator, so the sum is what
    // gets written.
    out << "<style:default-style style:family=\"paragraph\"><style:paragraph-properties "
           "style:writing-mode=\"page\"/><style:text-properties fo:font-size=\""
        << 12 + m_fontSizeAdjustment / 10 << "pt\"";
    // A language without a country ("en") names none: an empty country is not a country code.
    const wxString language = m_metadata.m_language.BeforeFirst('-');
    const wxString country = m_metadata.m_language.AfterFirst('-');
    if (!language.empty())
        out << " fo:language=\"" << EscapeXmlAttribute(language) << "\"";
    if (!language.empty() && !country.empty())
        out << " fo:country=\"" << EscapeXmlAttribute(country) << "\"";
    out << "/></style:default-style>";
    // Standard has to exist because paragraph styles without a usable base name it as their
    // parent. If the sheet defines it, the loop below writes it, and a plain one here would
    // declare the name twice.
    const bool sheetHasStandard = styleSheet && styleSheet->FindParagraphStyle("Standard");
    if (!sheetHasStandard)
        out << "<style:style style:name=\"Standard\" style:family=\"paragraph\" style:class=\"text\"/>";
    out << "<style:style style:name=\"Graphics\" style:family=\"graphic\"><style:graphic-properties "
           "text:anchor-type=\"as-char\" style:vertical-pos=\"top\" style:vertical-rel=\"baseline\"/>"
           "</style:style>"
           "<style:style style:name=\"Frame\" style:family=\"graphic\"><style:graphic-properties "
           "text:anchor-type=\"paragraph\" style:wrap=\"parallel\"/></style:style>";

    // With the style sheet optimised only what the content refers to is declared.
    const auto declared = [this](const wxString& name) {
        // A null set means that no selection is in force and everything is declared. Standard
        // passes in either case, as other styles and master pages count on it.
        return !m_declaredStyles || name == "Standard" || m_declaredStyles->count(name) > 0;
    };
    if (styleSheet) {
        for (size_t i = 0; i < styleSheet->GetParagraphStyleCount(); ++i) {
            wxRichTextParagraphStyleDefinition* definition = styleSheet->GetParagraphStyle(i);
            const wxString name = definition->GetName();
            if (!declared(name))
                continue;
            out << "<style:style style:name=\"" << EscapeStyleName(name) << "\" style:display-name=\""
                << EscapeXmlAttribute(name) << "\" style:family=\"paragraph\"";
            // A base that is empty, names the style itself or is not in the sheet is replaced by
            // Standard, so that the parent exists and a style is not its own parent. Standard
            // without a base gets no parent at all. The base is not tested against the declared
            // set here; WriteStylesFile calls AddBaseStylesToUsedSet before it copies that set.
            const wxString base = definition->GetBaseStyle();
            if (!base.empty() && base != name && styleSheet->FindParagraphStyle(base))
                out << " style:parent-style-name=\"" << EscapeStyleName(base) << "\"";
            else if (name != "Standard")
                out << " style:parent-style-name=\"Standard\"";
            // Unlike the base, the following style may have been dropped by the selection, so it
            // is named only when it is both in the sheet and declared; otherwise the reference
            // would lead nowhere.
            const wxString next = definition->GetNextStyle();
            if (!next.empty() && styleSheet->FindParagraphStyle(next) && declared(next))
                out << " style:next-style-name=\"" << EscapeStyleName(next) << "\"";
            const wxRichTextAttr& style = definition->GetStyle();
            // A heading style takes the level its outline style gives it, else its own.
            int outlineLevel = OutlineStyleLevel(name) + 1;
            // The style's own level already counts from one and is taken as it is. It applies just
            // when the outline style gave none and outline levels are switched on.
            if (outlineLevel <= 0 && (GetFlags() & UseOutlineLevels) && style.HasOutlineLevel())
                outlineLevel = style.GetOutlineLevel();
            if (outlineLevel > 0)
                out << " style:default-outline-level=\"" << std::min(outlineLevel, 10) << "\"";
            out << ">" << MakeParagraphProperties(style, true, name) << MakeNamedStyleTextProperties(name, style)
                << "</style:style>";
        }
        for (size_t i = 0; i < styleSheet->GetCharacterStyleCount(); ++i) {
            wxRichTextCharacterStyleDefinition* definition = styleSheet->GetCharacterStyle(i);
            const wxString name = definition->GetName();
            if (!declared(name))
                continue;
            out << "<style:style style:name=\"" << EscapeStyleName(name) << "\" style:display-name=\""
                << EscapeXmlAttribute(name) << "\" style:family=\"text\"";
            // There is no common parent for character styles as Standard is for paragraphs, so one
            // without a usable base is written with no parent.
            const wxString base = definition->GetBaseStyle();
            if (!base.empty() && base != name && styleSheet->FindCharacterStyle(base))
                out << " style:parent-style-name=\"" << EscapeStyleName(base) << "\"";
            out << ">" << MakeNamedStyleTextProperties(name, definition->GetStyle()) << "</style:style>";
        }
        for (size_t i = 0; i < styleSheet->GetListStyleCount(); ++i) {
            wxRichTextListStyleDefinition* definition = styleSheet->GetListStyle(i);
            const wxString name = definition->GetName();
            if (!declared(name))
                continue;
            out << "<text:list-style style:name=\"" << EscapeStyleName(name) << "\" style:display-name=\""
                << EscapeXmlAttribute(name) << "\">";
            // Ten levels are written for each list style, even where the definition has no
            // attributes for a level, so that deeper items still find a level of their own.
            for (int level = 0; level < 10; ++level) {
                const wxRichTextAttr* attributes = definition->GetLevelAttributes(level);
                // A level without attributes counts as a standard bullet, which gives an empty
                // number format and so leads to the bullet branch below.
                const int bullet = attributes ? attributes->GetBulletStyle() : wxTEXT_ATTR_BULLET_STYLE_STANDARD;
                const wxString format = NumberFormat(bullet);
                // Indents are in tenths of a millimetre, and the text starts after both of them: a
                // left indent of 100 and a sub-indent of 60 give 1.6 cm. Without attributes the
                // levels step by 0.635 cm, so the third one starts at 1.905 cm.
                const double indent =
                    attributes ? (attributes->GetLeftIndent() + attributes->GetLeftSubIndent()) / 100.0
                               : 0.635 * (level + 1);
                const double hang = attributes ? attributes->GetLeftSubIndent() / 100.0 : 0.635;
                if (!format.empty()) {
                    // Numbers are followed by a full stop unless the parentheses flag is set; the
                    // other punctuation flags are not looked at.
                    wxString suffix = ".";
                    if (bullet & wxTEXT_ATTR_BULLET_STYLE_PARENTHESES)
                        suffix = ")";
                    out << "<text:list-level-style-number text:level=\"" << level + 1
                        << "\" style:num-suffix=\"" << suffix << "\" style:num-format=\"" << format << "\">";
                } else {
                    // A level without attributes shows the standard circle.
                    wxRichTextAttr standard;
                    standard.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_STANDARD);
                    standard.SetBulletName("standard/circle");
                    out << "<text:list-level-style-bullet text:level=\"" << level + 1 << "\" text:bullet-char=\""
                        << EscapeXmlAttribute(GetLevelBulletChar(attributes ? *attributes : standard)) << "\">";
                }
                // The tab stop and the left margin are both at the text's indent, and the negative
                // text indent pulls the label back by the hang. With an indent of 1.6 cm and a
                // hang of 0.6 cm the label starts at 1.0 cm and the text at 1.6 cm, so wrapped
                // lines align with the first.
                out << "<style:list-level-properties text:list-level-position-and-space-mode=\"label-alignment\">"
                       "<style:list-level-label-alignment text:label-followed-by=\"listtab\" "
                       "text:list-tab-stop-position=\""
                    << Cm(indent) << "\" fo:text-indent=\"" << Cm(-hang) << "\" fo:margin-left=\"" << Cm(indent)
                    << "\"/></style:list-level-properties>";
                if (format.empty()) {
                    // The level's own bullet font comes first, else the font of the bullet table,
                    // from which the standard characters are taken. With neither, no font is named
                    // and the bullet uses the text's font.
                    const wxString levelFont = attributes ? attributes->GetBulletFont() : wxString();
                    const wxString font = levelFont.empty() ? m_bulletInfo.GetFontName() : levelFont;
                    if (!font.empty())
                        out << "<style:text-properties style:font-name=\"" << EscapeXmlAttribute(font) << "\"/>";
                }
                // The closing tag depends on the same test as the opening one above; the two must
                // change together or the XML is no longer well-formed.
                out << (format.empty() ? "</text:list-level-style-bullet>" : "</text:list-level-style-number>");
            }
            out << "</text:list-style>";
        }
    }
    out << outlineStyle;
    out << "<text:notes-configuration text:note-class=\"footnote\" style:num-format=\"1\" "
           "text:start-value=\"0\" text:footnotes-position=\"page\" text:start-numbering-at=\"document\"/>"
           "<text:notes-configuration text:note-class=\"endnote\" style:num-format=\"i\" text:start-value=\"0\"/>";
    out << LineNumberingConfiguration(m_lineNumbering);
    out << "</office:styles>";
    return out;
}

// Returns the automatic styles, followed by the master pages if they are wanted. The text is not
// built in the order it is output: the headers and footers are written first, into a string of
// their own, because writing them can add styles that belong in the element before them.
wxString wxRichTextODTHandler::WritePageStyles(const wxRichTextDocumentMetadata& metadata, bool withMasterPages)
{
    // Without page layouts of its own the document gets one from its metadata's page set-up.
    std::vector<wxRichTextPageLayoutStyle> layouts(m_pageLayouts);
    // Both lists are copies, so the layout and master page added below for this output do not
    // become part of the handler's own.
    std::vector<wxRichTextMasterPageStyle> masters(m_masterPages);
    if (layouts.empty()) {
        wxRichTextPageLayoutStyle layout;
        layout.m_name = "Standard";
        layout.m_paperSize = metadata.m_paperSize;
        // These are the values that stand if the metadata leaves the size alone: 21.0 by 29.7 cm,
        // which is A4 upright.
        double width = 21.0, height = 29.7;
        metadata.GetPageSize(width, height);
        // Centimetres become whole tenths of a millimetre: 21.59 cm gives 2159. The added half
        // rounds to the nearest, as the conversion to int would otherwise cut off a product that
        // falls just below a whole number.
        layout.m_sizeAttributes.GetTextBoxAttr().GetWidth().SetValue(static_cast<int>(width * 100 + 0.5),
                                                                     wxTEXT_ATTR_UNITS_TENTHS_MM);
        layout.m_sizeAttributes.GetTextBoxAttr().GetHeight().SetValue(static_cast<int>(height * 100 + 0.5),
                                                                      wxTEXT_ATTR_UNITS_TENTHS_MM);
        // The metadata's margins are in millimetres and are multiplied by ten below: 20 becomes
        // 200, which MarginCm turns back into 2.0 cm. Margins that were not given get those same
        // 20 mm.
        const int margins[4] = {metadata.m_marginsGiven ? metadata.m_leftMargin : 20,
                                metadata.m_marginsGiven ? metadata.m_rightMargin : 20,
                                metadata.m_marginsGiven ? metadata.m_topMargin : 20,
                                metadata.m_marginsGiven ? metadata.m_bottomMargin : 20};
        wxTextAttrDimensions& box = layout.m_sizeAttributes.GetTextBoxAttr().GetMargins();
        box.GetLeft().SetValue(margins[0] * 10, wxTEXT_ATTR_UNITS_TENTHS_MM);
        box.GetRight().SetValue(margins[1] * 10, wxTEXT_ATTR_UNITS_TENTHS_MM);
        box.GetTop().SetValue(margins[2] * 10, wxTEXT_ATTR_UNITS_TENTHS_MM);
        box.GetBottom().SetValue(margins[3] * 10, wxTEXT_ATTR_UNITS_TENTHS_MM);
        layout.m_layoutMode = metadata.m_mirrorMargins ? wxRichTextPageLayoutStyle::LayoutMirrored
                                                       : wxRichTextPageLayoutStyle::LayoutAllPages;
        layout.m_header.m_enabled = metadata.m_hasHeader;
        layout.m_footer.m_enabled = metadata.m_hasFooter;
        layouts.push_back(layout);
    }
    if (masters.empty() || std::none_of(masters.begin(), masters.end(), [](const wxRichTextMasterPageStyle& m) {
            return m.m_name == "Standard";
        })) {
        // The list of layouts cannot be empty at this point, because the block above fills it, so
        // front() is valid. The added page has its header and footer emptied: it must not make
        // HasBoxContent ask for an area on a layout that other pages share.
        wxRichTextMasterPageStyle standard;
        standard.m_name = "Standard";
        standard.m_pageLayoutName = layouts.front().m_name;
        standard.m_header.DeleteChildren();
        standard.m_footer.DeleteChildren();
        masters.insert(masters.begin(), standard);
    }

    // An unknown layout name leads to the first layout, so a master page always refers to one that
    // is written. If two layouts share a name, the earlier one is used.
    auto layoutIndex = [&](const wxString& name) {
        for (size_t i = 0; i < layouts.size(); ++i)
            if (layouts[i].m_name == name)
                return i;
        // The type is spelled out because both returns of the lambda must have the same type; a
        // plain 0 would be an int and would not compile.
        return size_t(0);
    };
    // A header or footer area is written when the layout asks for it or a master page using it has text.
    std::vector<bool> header(layouts.size()), footer(layouts.size());
    for (size_t i = 0; i < layouts.size(); ++i) {
        header[i] = layouts[i].m_header.m_enabled;
        footer[i] = layouts[i].m_footer.m_enabled;
    }
    for (const wxRichTextMasterPageStyle& master : masters) {
        // Several master pages may share a layout, so the answers are combined: one page with text
        // is enough to give the layout its area, and an enabled area is not switched off by an
        // empty page.
        const size_t i = layoutIndex(master.m_pageLayoutName);
        header[i] = header[i] || HasBoxContent(master.m_header);
        footer[i] = footer[i] || HasBoxContent(master.m_footer);
    }

    wxString out("<office:automatic-styles>");
    for (size_t i = 0; i < layouts.size(); ++i) {
        const wxRichTextPageLayoutStyle& layout = layouts[i];
        float width = 21.0f, height = 29.7f;
        layout.GetPageSize(width, height);
        const wxTextAttrDimensions& margins =
            const_cast<wxRichTextPageLayoutStyle&>(layout).m_sizeAttributes.GetTextBoxAttr().GetMargins();
        // Layouts are named by position, pm1, pm2 and so on, and not by their own names. The
        // master pages below use layoutIndex plus one for the same numbers, so the list must not
        // be reordered between the two loops.
        out << "<style:page-layout style:name=\"pm" << i + 1 << "\"";
        // A chapter's opening page style that prints on right pages only makes the chapter start there.
        if (layout.m_layoutMode == wxRichTextPageLayoutStyle::LayoutMirrored)
            out << " style:page-usage=\"mirrored\"";
        else if (layout.m_layoutMode == wxRichTextPageLayoutStyle::LayoutRightPagesOnly)
            out << " style:page-usage=\"right\"";
        else if (layout.m_layoutMode == wxRichTextPageLayoutStyle::LayoutLeftPagesOnly)
            out << " style:page-usage=\"left\"";
        // The orientation follows from the size alone; a square page counts as portrait. Margins
        // not set in tenths of a millimetre are written as 2 cm.
        out << "><style:page-layout-properties fo:page-width=\"" << Cm(width) << "\" fo:page-height=\""
            << Cm(height) << "\" style:print-orientation=\"" << (width > height ? "landscape" : "portrait")
            << "\" fo:margin-top=\"" << Cm(MarginCm(margins.GetTop(), 2.0)) << "\" fo:margin-bottom=\""
            << Cm(MarginCm(margins.GetBottom(), 2.0)) << "\" fo:margin-left=\""
            << Cm(MarginCm(margins.GetLeft(), 2.0)) << "\" fo:margin-right=\""
            << Cm(MarginCm(margins.GetRight(), 2.0)) << "\"";
        if (layout.m_specifyStartNumber)
            out << " style:first-page-number=\"" << layout.m_startNumber << "\"";
        out << "/>";
        // A minimum height of zero lets the area be as high as its text, and the half centimetre
        // keeps it apart from the body.
        if (header[i])
            out << "<style:header-style><style:header-footer-properties fo:min-height=\"0cm\" "
                   "fo:margin-bottom=\"0.5cm\"/></style:header-style>";
        else
            out << "<style:header-style/>";
        if (footer[i])
            out << "<style:footer-style><style:header-footer-properties fo:min-height=\"0cm\" "
                   "fo:margin-top=\"0.5cm\"/></style:footer-style>";
        else
            out << "<style:footer-style/>";
        out << "</style:page-layout>";
    }
    if (!withMasterPages)
        return out + "</office:automatic-styles>";
    // The master pages first: a date in a header names a data style that must be declared here too,
    // apart from those of content.xml.
    wxString masterStyles = "<office:master-styles>";
    // Drops what an earlier run left behind, so that the loop over these styles further down
    // writes just those of this run.
    m_stylesPartStyles.clear();
    // Switches the handler's flag on for the rest of this method and off again on leaving it,
    // whichever way that happens. It holds a reference, so it is the member itself that changes
    // and not a copy.
    struct StylesPart
    {
        bool& m_on;
        explicit StylesPart(bool& on) : m_on(on) { m_on = true; }
        ~StylesPart() { m_on = false; }
    } stylesPart(m_writingStylesPart);
    for (wxRichTextMasterPageStyle& master : masters) {
        masterStyles << "<style:master-page style:name=\"" << EscapeStyleName(master.m_name) << "\"";
        // EscapeStyleName may alter a name to make it fit the attribute, so the name as the user
        // knows it is kept beside it.
        if (master.m_name != "Standard")
            masterStyles << " style:display-name=\"" << EscapeXmlAttribute(master.m_name) << "\"";
        masterStyles << " style:page-layout-name=\"pm" << layoutIndex(master.m_pageLayoutName) + 1 << "\"";
        // The following page is named only if it is among the pages written here, which includes
        // an added Standard page.
        if (!master.m_nextStyleName.empty() &&
            std::any_of(masters.begin(), masters.end(),
                        [&](const wxRichTextMasterPageStyle& m) { return m.m_name == master.m_nextStyleName; }))
            masterStyles << " style:next-style-name=\"" << EscapeStyleName(master.m_nextStyleName) << "\"";
        masterStyles << ">";
        // Header and footer text lives in styles.xml, where the automatic styles of content.xml are not
        // in reach: it keeps its named styles only.
        if (HasBoxContent(master.m_header)) {
            masterStyles << "<style:header>";
            WriteBoxContent(&master.m_header, masterStyles, false);
            masterStyles << "</style:header>";
        }
        // The footer has to come after the header, as the format fixes their order inside a master
        // page.
        if (HasBoxContent(master.m_footer)) {
            masterStyles << "<style:footer>";
            WriteBoxContent(&master.m_footer, masterStyles, false);
            masterStyles << "</style:footer>";
        }
        masterStyles << "</style:master-page>";
    }
    masterStyles << "</office:master-styles>";
    // These lists are read after the master pages have been built, as WriteBoxContent may add to
    // them while it writes a header or footer.
    for (const ODTAutomaticStyle& style : m_stylesPartStyles)
        out << "<style:style style:name=\"" << style.m_name << "\" style:family=\"" << style.m_family
            << "\" style:parent-style-name=\"" << style.m_parent << "\">" << style.m_properties << "</style:style>";
    for (const wxRichTextDataStyle& data : m_dataStyles)
        out << FormatDataStyle(data.m_format, data.m_kind, data.m_name);
    out << "</office:automatic-styles>" << masterStyles;
    return out;
}

// Collects the fonts, builds the styles and pages as text, and opens the file only when all of
// that is ready. The result is false if the file cannot be opened, written in full or closed. The
// buffer and the set of declared styles are exchanged for the time of the work and put back before
// the file is written.
bool wxRichTextODTHandler::WriteStylesFile(const wxString& path, wxRichTextStyleSheet* styleSheet,
                                           const wxRichTextDocumentMetadata& metadata, bool withMasterPages)
{
    wxRichTextBuffer* previous = m_buffer;
    wxRichTextBuffer sheetHolder;
    // Methods called from here may look up styles through m_buffer, so it has to carry the sheet
    // being written. If there is no buffer, or it has another sheet, a temporary one stands in.
    if (!m_buffer || m_buffer->GetStyleSheet() != styleSheet) {
        sheetHolder.SetStyleSheet(styleSheet);
        m_buffer = &sheetHolder;
    }
    // Pages and styles first: they name fonts that the declarations at the head must hold.
    CollectStyleSheetFonts(styleSheet);
    wxString styles, pages;
    if (ms_styleTracking & 2) {
        // Headers and footers name styles too: they are recorded before the styles are chosen.
        pages = WritePageStyles(metadata, withMasterPages);
        // The outline style is built before the set of used names is completed and copied, so that
        // a name recorded on the way is still counted.
        const wxString outline = WriteOutlineStyle();
        AddBaseStylesToUsedSet(styleSheet);
        // Without a set of used names the copy is empty, and then Standard is the only style of
        // the sheet that gets declared.
        const std::set<wxString> declared = ms_usedStyleNames ? *ms_usedStyleNames : std::set<wxString>();
        // This points at a local variable and must be cleared before the block ends. A null
        // pointer also restores the rule that all styles are declared.
        m_declaredStyles = &declared;
        styles = WriteNamedStyles(styleSheet, outline);
        m_declaredStyles = nullptr;
    } else {
        styles = WriteNamedStyles(styleSheet, WriteOutlineStyle());
        pages = WritePageStyles(metadata, withMasterPages);
    }
    // The holder is a local object, so m_buffer must not point at it after this method returns.
    // The holder also lets go of the sheet, which belongs to the caller.
    m_buffer = previous;
    sheetHolder.SetStyleSheet(nullptr);

    wxString out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles" << ODTNamespaces(false) << " office:version=\"1.2\">";
    WriteFontFaceDecls(out);
    // The named styles must come before the automatic styles and master pages that open and close
    // the second string, whichever of the two was built first.
    out << styles << pages << "</office:document-styles>\n";
    wxFFile file(path, "wb");
    if (!file.IsOpened())
        return false;
    const wxScopedCharBuffer utf8 = out.utf8_str();
    // Closing is part of the check because buffered data may reach the disk only then, so a full
    // disk can show up as late as this.
    return file.Write(utf8.data(), utf8.length()) == utf8.length() && file.Close();
}
