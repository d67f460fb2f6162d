// The body of content.xml: paragraphs, headings, lists, runs, links, bookmarks, notes, tables, pictures
// and text boxes, and the automatic styles they call for.

#include "formats/wxRichTextODTHandler.h"
#include "foundation/PathUtils.h"
#include "foundation/wxStringMatch.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "formats/PictureFlattening.h"

#include "formats/TableSpans.h"
#include "richtextutils/MarkupNames.h"
#include "richtextutils/templates/ElementKindSupport.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/templates/wxRichTextMultiPurposeFieldTemplate.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/stream.h>
#include <wx/txtstrm.h>

#include <algorithm>

namespace {

wxString Cm(double value)
{
    return FormatDecimal(value, 3) + "cm";
}

// A, B ... Z, AA, AB ...: the letters spreadsheets and word processors give columns.
wxString ColumnLetters(int index)
{
    // The index counts from 0 and is raised to count from 1, because these letters have no digit
    // for zero. Index 27 becomes 28: 27 % 26 gives "B", then 27 / 26 leaves 1, which gives "A", so
    // the result is "AB". Index 25 gives "Z" and stops.
    wxString letters;
    for (++index; index > 0; index = (index - 1) / 26)
        letters.Prepend(wxUniChar('A' + (index - 1) % 26));
    return letters;
}

// Tenths of a millimetre, as the toolkit keeps indents and spacing.
wxString CmOfTenths(int tenths)
{
    // A centimetre has 100 tenths of a millimetre, so 254 becomes 2.54 cm.
    return Cm(tenths / 100.0);
}

wxString Colour(const wxColour& colour)
{
    return colour.GetAsString(wxC2S_HTML_SYNTAX).Lower();
}

// Whether the text written last in the paragraph ended with a blank: a blank after it would be lost.
bool g_afterBlank = false;

// Goes through the text in stretches: a tab, a line break, a run of blanks, or plain text up to
// the next of these. g_afterBlank carries the state from one run to the next, so blanks split
// between two runs are still counted as one stretch. WriteParagraphRuns sets it when a paragraph
// starts.
void WriteText(const wxString& text, wxString& out)
{
    // Runs of blanks survive only as text:s; tabs and line breaks have elements of their own.
    size_t i = 0;
    const size_t n = text.length();
    while (i < n) {
        const wxUniChar c = text[i];
        if (c == '\t') {
            out << "<text:tab/>";
            ++i;
        } else if (c == wxRichTextLineBreakChar || c == '\n') {
            out << "<text:line-break/>";
            ++i;
        } else if (c == ' ') {
            size_t j = i;
            while (j < n && text[j] == ' ')
                ++j;
            const size_t count = j - i;
            // Only the very start of the text can follow a blank from an earlier run; inside this
            // text a run of blanks is taken whole.
            const bool leading = g_afterBlank && i == 0;
            if (!leading)
                out << " ";
            // One blank can stand as it is, and the rest need text:s. Three blanks between words
            // give a plain blank and text:c="2"; three at the start of a paragraph give no plain
            // blank and text:c="3".
            const size_t spaces = leading ? count : count - 1;
            if (spaces == 1)
                out << "<text:s/>";
            else if (spaces > 1)
                out << "<text:s text:c=\"" << spaces << "\"/>";
            i = j;
            g_afterBlank = true;
            // Skips the reset at the end of the loop, which would forget that the text ended with
            // a blank.
            continue;
        } else {
            // The current character is none of the special ones, so this stretch holds at least
            // one character and the loop moves on.
            size_t j = i;
            while (j < n && text[j] != ' ' && text[j] != '\t' && text[j] != '\n' &&
                   text[j] != wxRichTextLineBreakChar)
                ++j;
            out << EscapeODTText(text.Mid(i, j - i));
            i = j;
        }
        g_afterBlank = false;
    }
}

// Looks at direct children only. A table inside a text box is found when WriteBoxContent works
// through that box.
bool HasTable(wxRichTextParagraph* paragraph)
{
    for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;
         node = node->GetNext())
        if (wxDynamicCast(node->GetData(), wxRichTextTable))
            return true;
    return false;
}

// Anything that is not plain text counts as content, and so does text made of blanks; only empty
// text does not. WriteBoxContent uses this to avoid an empty paragraph before or after a table.
bool HasVisibleContent(wxRichTextParagraph* paragraph)
{
    for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* text = wxDynamicCast(node->GetData(), wxRichTextPlainText);
        if (!text || !text->GetText().empty())
            return true;
    }
    return false;
}

// The list level of a paragraph that belongs to a list, from 0; -1 for other paragraphs.
int ListLevel(const wxRichTextAttr& attributes, wxRichTextStyleSheet* sheet)
{
    if (attributes.GetListStyleName().empty() && !attributes.HasBulletStyle())
        return -1;
    if (!attributes.GetListStyleName().empty() && sheet)
        if (wxRichTextListStyleDefinition* list = sheet->FindListStyle(attributes.GetListStyleName())) {
            // The level comes from the paragraph's indent. One that matches no level counts as the
            // first, and the result stops at 9, so there are ten levels at most.
            const int level = list->FindLevelForIndent(attributes.GetLeftIndent());
            return level < 0 ? 0 : std::min(level, 9);
        }
    // Without a list style in the sheet to ask, a paragraph with a bullet goes on the first level.
    // One whose bullet style is "none" stays out of lists.
    return attributes.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE ? 0 : -1;
}

// The attributes the writer shows as direct formatting: what the run carries beyond its named style.
wxRichTextAttr DirectCharacterAttributes(const wxRichTextAttr& attributes)
{
    // Works on a copy. The style names and the link are cleared because WriteRun writes them by
    // other means: the character style as a span of its own and the link as text:a.
    wxRichTextAttr direct(attributes);
    direct.SetCharacterStyleName(wxString());
    direct.SetParagraphStyleName(wxString());
    direct.SetListStyleName(wxString());
    direct.SetURL(wxString());
    return direct;
}

// The stacking order an object was given ("ZIndex"), else the writer's own for its kind.
long ZIndexOf(wxRichTextObject* object, long fallback)
{
    const wxRichTextProperties& properties = object->GetProperties();
    if (!properties.HasProperty("ZIndex"))
        return fallback;
    // Accepted values run from 0 to 99999. A negative or larger one is ignored in favour of the
    // fallback.
    const long given = properties.GetPropertyLong("ZIndex");
    return given >= 0 && given < 100000 ? given : fallback;
}

// A field whose template keeps its own link writes it (or the reference it makes of it) itself:
// a link of the writer's round it would nest one link in another, or link what was to stay plain.
bool TemplateWritesItsLink(wxRichTextObject* object)
{
    // Objects without a link leave here, before any template is looked up.
    if (!ObjectHasURL(object))
        return false;
    wxRichTextSpecialObject special(wxRichTextSpecialObjectTemplates::GetCurrent(), object);
    wxRichTextSpecialObjectTemplate* kind = special.GetTemplate();
    return kind && kind->CanExportODT(special, object);
}

} // namespace

// Returns the name of a style with exactly these properties, adding one if there is none, so runs
// that look alike share a style. The comparison is on the finished text of the properties, so the
// functions that build it must keep to one order and spelling for sharing to work.
wxString wxRichTextODTHandler::UseAutomaticStyle(const wxString& family, const wxString& prefix,
                                                 const wxString& parent, const wxString& properties,
                                                 const wxString& masterPage)
{
    std::vector<ODTAutomaticStyle>& styles = m_writingStylesPart ? m_stylesPartStyles : m_automaticStyles;
    // A name of styles.xml must not stand for another style of content.xml in a reader's eyes.
    const wxString stem = m_writingStylesPart ? "M" + prefix : prefix;
    for (const ODTAutomaticStyle& style : styles)
        if (style.m_family == family && style.m_parent == parent && style.m_properties == properties &&
            style.m_masterPage == masterPage &&
            style.m_name.StartsWith(stem) && style.m_name.Mid(stem.length()).IsNumber())
            return style.m_name;
    // The new number is one more than the count of names made of this stem and digits: with P1 and
    // P2 present the next is P3. The digit test keeps "Table1" from counting as a name with the
    // prefix "T". The count works because styles are added here and not removed one by one.
    int number = 1;
    for (const ODTAutomaticStyle& style : styles)
        if (style.m_name.StartsWith(stem) && style.m_name.Mid(stem.length()).IsNumber())
            ++number;
    styles.push_back({stem + wxString::Format("%d", number), family, parent, properties, masterPage});
    return styles.back().m_name;
}

// Keeps each name once, in order of first use. The search is linear.
void wxRichTextODTHandler::UseFontName(const wxString& name)
{
    if (!name.empty() && std::find(m_fontNames.begin(), m_fontNames.end(), name) == m_fontNames.end())
        m_fontNames.push_back(name);
}

// Writes what the attributes state and nothing else; with nothing stated the result is empty,
// which callers take as "no style needed". An attribute stated as off is written as "normal" or
// "none", because a run must be able to undo what its style turns on. The result ends in "/>", and
// MakeNamedStyleTextProperties relies on that to insert more.
wxString wxRichTextODTHandler::MakeTextProperties(const wxRichTextAttr& attributes)
{
    wxString properties;
    if (attributes.HasFontFaceName() && !attributes.GetFontFaceName().empty()) {
        UseFontName(attributes.GetFontFaceName());
        properties << " style:font-name=\"" << EscapeXmlAttribute(attributes.GetFontFaceName()) << "\"";
    }
    if (attributes.HasFontPointSize())
        properties << " fo:font-size=\"" << attributes.GetFontSize() + m_fontSizeAdjustment / 10 << "pt\"";
    // Weights at or above bold become bold and lighter ones normal. The asian and complex forms
    // are set as well, since ODF keeps the weight for those scripts apart.
    if (attributes.HasFontWeight())
        properties << (attributes.GetFontWeight() >= wxFONTWEIGHT_BOLD
                           ? " fo:font-weight=\"bold\" style:font-weight-asian=\"bold\" "
                             "style:font-weight-complex=\"bold\""
                           : " fo:font-weight=\"normal\"");
    if (attributes.HasFontItalic())
        properties << (attributes.GetFontStyle() == wxFONTSTYLE_ITALIC
                           ? " fo:font-style=\"italic\" style:font-style-asian=\"italic\" "
                             "style:font-style-complex=\"italic\""
                           : " fo:font-style=\"normal\"");
    if (attributes.HasFontUnderlined())
        properties << (attributes.GetFontUnderlined()
                           ? " style:text-underline-style=\"solid\" style:text-underline-width=\"auto\" "
                             "style:text-underline-color=\"font-color\""
                           : " style:text-underline-style=\"none\"");
    // Colours also pass through m_attributeMask: with its bit cleared, the colour is left out even
    // where the text has one.
    if (attributes.HasTextColour() && attributes.GetTextColour().IsOk() && (m_attributeMask & wxTEXT_ATTR_TEXT_COLOUR))
        properties << " fo:color=\"" << Colour(attributes.GetTextColour()) << "\"";
    if (attributes.HasBackgroundColour() && attributes.GetBackgroundColour().IsOk() &&
        (m_attributeMask & wxTEXT_ATTR_BACKGROUND_COLOUR))
        properties << " fo:background-color=\"" << Colour(attributes.GetBackgroundColour()) << "\"";
    if (attributes.HasTextEffects()) {
        // The flags say which effects are specified and the value says which are on, so an effect
        // counts only with both bits set. Where two exclude each other, superscript wins over
        // subscript and small capitals over capitals.
        const int effects = attributes.GetTextEffects() & attributes.GetTextEffectFlags();
        if (effects & wxTEXT_ATTR_EFFECT_STRIKETHROUGH)
            properties << " style:text-line-through-style=\"solid\"";
        if (effects & wxTEXT_ATTR_EFFECT_SUPERSCRIPT)
            properties << " style:text-position=\"super 58%\"";
        else if (effects & wxTEXT_ATTR_EFFECT_SUBSCRIPT)
            properties << " style:text-position=\"sub 58%\"";
        if (effects & wxTEXT_ATTR_EFFECT_SMALL_CAPITALS)
            properties << " fo:font-variant=\"small-caps\"";
        else if (effects & wxTEXT_ATTR_EFFECT_CAPITALS)
            properties << " fo:text-transform=\"uppercase\"";
    }
    return properties.empty() ? wxString() : "<style:text-properties" + properties + "/>";
}

// Adds hyphenation to the text properties of a named style, unless the style is listed in
// m_noHyphenationStyles or switches the suppressing effect on. In those cases the plain properties
// come back, and they may be empty.
wxString wxRichTextODTHandler::MakeNamedStyleTextProperties(const wxString& styleName,
                                                           const wxRichTextAttr& attributes)
{
    wxString properties = MakeTextProperties(attributes);
    // A style that switches the effect on suppresses hyphenation; one that names the effect switched
    // off does not.
    const bool suppressed = IsNoHyphenationStyle(styleName) ||
                            (attributes.HasTextEffects() &&
                             (attributes.GetTextEffectFlags() & attributes.GetTextEffects() &
                              wxTEXT_ATTR_EFFECT_SUPPRESS_HYPHENATION));
    if (suppressed)
        return properties;
    const wxString hyphenation = " fo:hyphenate=\"true\" fo:hyphenation-remain-char-count=\"2\" "
                                 "fo:hyphenation-push-char-count=\"2\"";
    if (properties.empty())
        return "<style:text-properties" + hyphenation + "/>";
    // Two characters from the end is just before the closing "/>", so the new attributes land
    // inside the element.
    properties.insert(properties.length() - 2, hyphenation);
    return properties;
}

namespace {

// A style name against a list of names or "|"-separated wildcard patterns: a list that is the name
// itself matches, an empty list never.
bool MatchesStylePatterns(const wxString& patterns, const wxString& styleName)
{
    // The plain comparison comes first, so a name that itself holds a "|" still matches a list
    // consisting of just that name.
    return !styleName.empty() && !patterns.empty() &&
           (patterns == styleName || wxStringMatch(patterns, "|", true).Matches(styleName));
}

} // namespace

bool wxRichTextODTHandler::IsNoHyphenationStyle(const wxString& styleName) const
{
    return MatchesStylePatterns(m_noHyphenationStyles, styleName);
}

bool wxRichTextODTHandler::IsKeepWithNextStyle(const wxString& styleName) const
{
    return MatchesStylePatterns(m_keepWithNextStyles, styleName);
}

// Builds the paragraph-properties element, or nothing if no property applies. Like the text
// properties it ends in "/>", and WriteParagraphRuns inserts the page number in front of that.
wxString wxRichTextODTHandler::MakeParagraphProperties(const wxRichTextAttr& attributes, bool withPageBreak,
                                                       const wxString& styleName)
{
    wxString properties;
    if (attributes.HasLeftIndent()) {
        // The toolkit's left indent places the first line and the sub-indent moves the following
        // lines from there; ODF gives the margin of the whole paragraph and shifts the first line.
        // A left indent of 100 with a sub-indent of 50 becomes a margin of 1.5 cm and a text
        // indent of -0.5 cm, so the first line still starts at 1 cm.
        properties << " fo:margin-left=\""
                   << CmOfTenths(attributes.GetLeftIndent() + attributes.GetLeftSubIndent()) << "\"";
        properties << " fo:text-indent=\"" << CmOfTenths(-attributes.GetLeftSubIndent()) << "\"";
    }
    if (attributes.HasRightIndent())
        properties << " fo:margin-right=\"" << CmOfTenths(attributes.GetRightIndent()) << "\"";
    if (attributes.HasParagraphSpacingBefore())
        properties << " fo:margin-top=\"" << CmOfTenths(attributes.GetParagraphSpacingBefore()) << "\"";
    if (attributes.HasParagraphSpacingAfter())
        properties << " fo:margin-bottom=\"" << CmOfTenths(attributes.GetParagraphSpacingAfter()) << "\"";
    if (attributes.HasAlignment()) {
        switch (attributes.GetAlignment()) {
        case wxTEXT_ALIGNMENT_RIGHT: properties << " fo:text-align=\"end\""; break;
        case wxTEXT_ALIGNMENT_CENTRE: properties << " fo:text-align=\"center\""; break;
        case wxTEXT_ALIGNMENT_JUSTIFIED: properties << " fo:text-align=\"justify\""; break;
        default: properties << " fo:text-align=\"start\""; break;
        }
    }
    // Line spacing is kept in tenths of a line: 15 becomes 150%. The value 10 is single spacing
    // and needs no attribute.
    if (attributes.HasLineSpacing() && attributes.GetLineSpacing() > 0 && attributes.GetLineSpacing() != 10 &&
        (m_attributeMask & wxTEXT_ATTR_LINE_SPACING))
        properties << " fo:line-height=\"" << attributes.GetLineSpacing() * 10 << "%\"";
    if (withPageBreak && attributes.HasPageBreak())
        properties << " fo:break-before=\"page\"";
    if (attributes.HasFlag(wxTEXT_ATTR_AVOID_PAGE_BREAK_AFTER) || IsKeepWithNextStyle(styleName))
        properties << " fo:keep-with-next=\"always\"";
    // A negative value means not set. Once either count is set, the result is not empty for any
    // paragraph, so with automatic styles on even paragraphs without direct formatting get an
    // automatic style.
    if (m_orphans >= 0)
        properties << " fo:orphans=\"" << m_orphans << "\"";
    if (m_widows >= 0)
        properties << " fo:widows=\"" << m_widows << "\"";
    return properties.empty() ? wxString() : "<style:paragraph-properties" + properties + "/>";
}

// The escaped name of a style the sheet really has, or nothing. Callers then fall back to
// "Standard" or a plain paragraph, so the document does not refer to an undeclared style. While no
// buffer is set, the sheet SavePackage was given is used.
wxString wxRichTextODTHandler::DeclaredParagraphStyle(const wxString& name) const
{
    wxRichTextStyleSheet* sheet = m_buffer ? GetBufferStyleSheet() : m_packageSheet;
    if (name.empty() || !sheet || !sheet->FindParagraphStyle(name))
        return wxString();
    return EscapeStyleName(name);
}

// Unlike paragraph styles, character styles are looked up in the buffer's sheet alone.
wxString wxRichTextODTHandler::DeclaredCharacterStyle(const wxString& name) const
{
    wxRichTextStyleSheet* sheet = GetBufferStyleSheet();
    if (name.empty() || !sheet || !sheet->FindCharacterStyle(name))
        return wxString();
    return EscapeStyleName(name);
}

wxString wxRichTextODTHandler::DeclaredListStyle(const wxString& name) const
{
    wxRichTextStyleSheet* sheet = GetBufferStyleSheet();
    if (name.empty() || !sheet || !sheet->FindListStyle(name))
        return wxString();
    return EscapeStyleName(name);
}

// The body of a document with one buffer. For several buffers, BeginBody is called once and
// WriteBufferBody for each of them, so styles, bookmarks and counters run on through the whole
// document.
bool wxRichTextODTHandler::DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream)
{
    if (!buffer)
        return false;
    BeginBody(stream);
    return WriteBufferBody(buffer, stream);
}

// Starts a new body: forgets what the last one gathered and opens the two elements that
// WriteContentEnd closes. The 26 is the length of the literal and must change with it.
void wxRichTextODTHandler::BeginBody(wxOutputStream& stream)
{
    ResetContentState();
    m_writtenFiles.Clear();
    stream.Write("<office:body><office:text>", 26);
}

// Adds one buffer to a body already begun, without resetting anything. Its markup is built as one
// string and sent to the stream in a single write.
bool wxRichTextODTHandler::WriteBufferBody(wxRichTextBuffer* buffer, wxOutputStream& stream)
{
    if (!buffer)
        return false;
    // Marks where this buffer's pictures start in m_imageFiles, so that only the new ones are
    // added to m_writtenFiles below.
    const size_t picturesBefore = m_imageFiles.GetCount();
    SetBuffer(buffer);
    wxString out;
    WriteBoxContent(buffer, out, true);
    // From here the style lookups no longer see this buffer. Paragraphs written between buffers
    // resolve against m_packageSheet again.
    SetBuffer(nullptr);
    for (size_t i = picturesBefore; i < m_imageFiles.GetCount(); ++i)
        m_writtenFiles.Add(m_imageFiles[i]);
    const wxScopedCharBuffer utf8 = out.utf8_str();
    stream.Write(utf8.data(), utf8.length());
    return stream.IsOk();
}

// For paragraphs a caller writes itself, outside a buffer. A style the sheet lacks gives a plain
// text:p rather than a dangling reference. EndParagraph must follow.
void wxRichTextODTHandler::BeginParagraph(wxTextOutputStream& stream, const wxString& styleName)
{
    const wxString style = DeclaredParagraphStyle(styleName);
    stream << (style.empty() ? wxString("<text:p>") : "<text:p text:style-name=\"" + style + "\">");
}

void wxRichTextODTHandler::EndParagraph(wxTextOutputStream& stream)
{
    stream << "</text:p>";
}

// Writes the paragraphs of a container. Text boxes, table cells, notes and nested buffers come
// back here for their content. The open lists are kept in a local stack, so the lists in a cell do
// not mix with those around it. Only paragraphs are handled; other direct children are passed
// over.
void wxRichTextODTHandler::WriteBoxContent(wxRichTextParagraphLayoutBox* box, wxString& out,
                                           bool automaticStyles)
{
    wxRichTextStyleSheet* sheet = GetBufferStyleSheet();
    // The list elements open now, one per level, with the list style each was opened with.
    std::vector<wxString> openLists;
    auto closeListsTo = [&](size_t depth) {
        while (openLists.size() > depth) {
            out << "</text:list-item></text:list>";
            openLists.pop_back();
        }
    };

    for (wxRichTextObjectList::compatibility_iterator node = box->GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        const wxRichTextAttr& attributes = paragraph->GetAttributes();
        // A heading the outline style numbers carries its number as a bullet: the outline style
        // numbers it in the document, and a list would take it out of the headings.
        const bool numberedHeading = attributes.GetListStyleName().empty() && attributes.HasOutlineLevel() &&
                                     (attributes.GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_SYMBOL) &&
                                     OutlineStyleLevel(attributes.GetParagraphStyleName()) >= 0;
        // A level of -1 means "not in a list". Table paragraphs get it because the table has to
        // stand outside the list.
        const int level = HasTable(paragraph) || numberedHeading ? -1 : ListLevel(attributes, sheet);
        const wxString listStyle = DeclaredListStyle(attributes.GetListStyleName());

        // Leaving the list, or meeting one of another style, closes all open levels. The outermost
        // entry is enough to compare, since the levels of one stack share their style.
        if (level < 0 || (!openLists.empty() && openLists.front() != listStyle))
            closeListsTo(0);
        if (level >= 0) {
            const size_t depth = static_cast<size_t>(level) + 1;
            // With the level already open, deeper lists are closed and the current item ends to
            // make room for the next. Levels 0, 1, 0 give an item, a list nested inside it, and
            // then a second item in the outer list.
            if (openLists.size() >= depth) {
                closeListsTo(depth);
                out << "</text:list-item><text:list-item>";
            }
            // A jump of several levels opens one list for each: going from no list to level 2
            // opens three. Only the outermost names the style, and ODF lets the inner lists
            // inherit it.
            while (openLists.size() < depth) {
                if (openLists.empty() && !listStyle.empty())
                    out << "<text:list text:style-name=\"" << listStyle << "\"><text:list-item>";
                else
                    out << "<text:list><text:list-item>";
                openLists.push_back(listStyle);
            }
        }

        if (HasTable(paragraph)) {
            // Tables stand between paragraphs in OpenDocument: whatever surrounds one in the same
            // paragraph becomes a paragraph of its own.
            wxRichTextParagraph before(*paragraph);
            // The copy supplies the paragraph's own attributes and properties; its children are
            // replaced piece by piece. Text, table, text comes out as paragraph, table, paragraph.
            before.DeleteChildren();
            for (wxRichTextObjectList::compatibility_iterator child = paragraph->GetChildren().GetFirst();
                 child; child = child->GetNext()) {
                if (auto* table = wxDynamicCast(child->GetData(), wxRichTextTable)) {
                    if (HasVisibleContent(&before))
                        WriteParagraphRuns(&before, out, automaticStyles);
                    before.DeleteChildren();
                    WriteTable(table, out, automaticStyles);
                } else {
                    // The copy owns its children and deletes them, so it is given clones. The
                    // originals stay with the buffer.
                    before.AppendChild(child->GetData()->Clone());
                }
            }
            if (HasVisibleContent(&before))
                WriteParagraphRuns(&before, out, automaticStyles);
            continue;
        }
        if (attributes.HasPageBreak() && m_pageBreakParagraph && automaticStyles && level < 0)
            out << "<text:p text:style-name=\"Standard\"/>";
        WriteParagraphRuns(paragraph, out, automaticStyles);
    }
    // Closes whatever the last paragraph left open, so the markup is balanced when the box ends in
    // a nested list.
    closeListsTo(0);
}

// Writes one paragraph or heading. Its style is the named one if the sheet has it, then an
// automatic style built on that one if there is direct formatting, and "Standard" if neither
// applies.
void wxRichTextODTHandler::WriteParagraphRuns(wxRichTextParagraph* paragraph, wxString& out,
                                              bool automaticStyles)
{
    const wxRichTextAttr& attributes = paragraph->GetAttributes();
    wxString style = DeclaredParagraphStyle(attributes.GetParagraphStyleName());
    // Zero means an ordinary paragraph. With UseOutlineLevels set, the style's level comes first
    // and a level on the paragraph itself replaces it; a style named by the outline style
    // overrides both.
    int outlineLevel = 0;
    if ((GetFlags() & UseOutlineLevels) && GetBufferStyleSheet()) {
        if (wxRichTextParagraphStyleDefinition* definition =
                GetBufferStyleSheet()->FindParagraphStyle(attributes.GetParagraphStyleName()))
            outlineLevel = definition->GetStyle().GetOutlineLevel();
        if (attributes.HasOutlineLevel())
            outlineLevel = attributes.GetOutlineLevel();
    }
    // The styles the outline style names are headings of its levels, as styles.xml declares them.
    const int outlineStyleLevel = OutlineStyleLevel(attributes.GetParagraphStyleName());
    // OutlineStyleLevel counts from 0 and ODF heading levels from 1, so level 0 is written as
    // outline level 1.
    if (outlineStyleLevel >= 0)
        outlineLevel = outlineStyleLevel + 1;
    if (automaticStyles) {
        // Direct paragraph formatting: what the paragraph sets beyond its style.
        wxRichTextAttr direct(attributes);
        if (GetBufferStyleSheet())
            if (wxRichTextParagraphStyleDefinition* definition =
                    GetBufferStyleSheet()->FindParagraphStyle(attributes.GetParagraphStyleName()))
                direct.RemoveStyle(definition->GetStyle());
        // A list item's indent belongs to its list level.
        if (!attributes.GetListStyleName().empty() || attributes.HasBulletStyle()) {
            direct.RemoveFlag(wxTEXT_ATTR_LEFT_INDENT);
            direct.SetLeftIndent(0, 0);
            // SetLeftIndent turns the flag back on, so it has to be removed a second time.
            // Otherwise MakeParagraphProperties would write a zero margin over the indent of the
            // list level.
            direct.RemoveFlag(wxTEXT_ATTR_LEFT_INDENT);
        }
        wxString properties = MakeParagraphProperties(direct, true);
        // A section's first paragraph may start a page style of its own, and the page numbering anew.
        wxString masterPage = paragraph->GetProperties().GetPropertyString("MasterPageStyle");
        // A page style that is not among m_masterPages is dropped, so the paragraph does not name
        // a page that is not declared. "Standard" is let through without that check.
        if (!masterPage.empty() && masterPage != "Standard" &&
            std::none_of(m_masterPages.begin(), m_masterPages.end(),
                         [&](const wxRichTextMasterPageStyle& page) { return page.m_name == masterPage; }))
            masterPage.clear();
        if (paragraph->GetProperties().HasProperty("PageStartNumber")) {
            const long start = paragraph->GetProperties().GetPropertyLong("PageStartNumber");
            const wxString number = wxString::Format(" style:page-number=\"%ld\"", start);
            // The page number belongs inside the paragraph-properties element. With no other
            // property the element is made for it; otherwise it goes in before the closing "/>".
            if (properties.empty())
                properties = "<style:paragraph-properties" + number + "/>";
            else
                properties.insert(properties.length() - 2, number);
        }
        // A page style alone is reason enough for an automatic style, even with no properties,
        // because the master page is named on the style and not on the paragraph. The named style
        // becomes the parent, so its looks still apply.
        if (!properties.empty() || !masterPage.empty())
            style = UseAutomaticStyle("paragraph", "P", style.empty() ? wxString("Standard") : style, properties,
                                      masterPage.empty() ? wxString() : EscapeStyleName(masterPage));
    }
    if (style.empty())
        style = "Standard";

    const wxString element = outlineLevel > 0 ? "text:h" : "text:p";
    // Blanks that open a paragraph are dropped by readers unless written as text:s.
    g_afterBlank = true;
    out << "<" << element << " text:style-name=\"" << style << "\"";
    if (outlineLevel > 0)
        out << " text:outline-level=\"" << outlineLevel << "\"";
    out << ">";
    WritePlaceBookmark(paragraph->GetProperties().GetPropertyString("Id"), out);
    for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;
         node = node->GetNext())
        WriteRun(node->GetData(), attributes, out, automaticStyles);
    out << "</" << element << ">";
}

// Writes nothing for an empty name or one AddBookmarkName refuses, so callers can pass whatever
// the paragraph or the link holds.
void wxRichTextODTHandler::WritePlaceBookmark(const wxString& name, wxString& out)
{
    if (name.empty() || !AddBookmarkName(name))
        return;
    out << "<text:bookmark text:name=\"" << EscapeXmlAttribute(name) << "\"/>";
}

// Writes one object of a paragraph from the outside in: a bookmark, the link, a span for the named
// character style, a span for direct formatting, then the content. The closing tags follow in
// reverse, with the link closed last.
void wxRichTextODTHandler::WriteRun(wxRichTextObject* object, const wxRichTextAttr& paragraphAttributes,
                                    wxString& out, bool automaticStyles)
{
    wxRichTextLinkSpec link;
    link.Parse(GetObjectURL(object));
    WritePlaceBookmark(link.GetBookmark(), out);
    // The link needs a target of its own: one that is only a bookmark has been dealt with by the
    // line above and gets no text:a.
    const bool linked = !link.GetTarget().empty() && !TemplateWritesItsLink(object);
    if (linked)
        out << "<text:a xlink:type=\"simple\" xlink:href=\"" << EscapeXmlAttribute(link.GetTarget()) << "\">";

    // Collects one closing tag for each span opened, so the end of the method need not know which
    // of them were written.
    wxString spans;
    const wxRichTextAttr& attributes = object->GetAttributes();
    const wxString characterStyle = DeclaredCharacterStyle(attributes.GetCharacterStyleName());
    if (!characterStyle.empty()) {
        out << "<text:span text:style-name=\"" << characterStyle << "\">";
        spans << "</text:span>";
    }
    if (automaticStyles) {
        wxRichTextAttr direct = DirectCharacterAttributes(attributes);
        // What the paragraph already says is not repeated on the run.
        wxRichTextAttr paragraphCharacters(paragraphAttributes);
        if (GetBufferStyleSheet())
            if (wxRichTextCharacterStyleDefinition* definition =
                    GetBufferStyleSheet()->FindCharacterStyle(attributes.GetCharacterStyleName()))
                direct.RemoveStyle(definition->GetStyle());
        direct.RemoveStyle(paragraphCharacters);
        const wxString properties = MakeTextProperties(direct);
        if (!properties.empty()) {
            // This style has no parent: the named character style sits on the outer span, and the
            // inner one only adds to it.
            out << "<text:span text:style-name=\"" << UseAutomaticStyle("text", "T", wxString(), properties)
                << "\">";
            spans.Prepend("</text:span>");
        }
    }

    // Chooses the writer by the kind of object. A kind not listed here writes no content, though a
    // link or spans round it are still opened and closed.
    if (auto* text = wxDynamicCast(object, wxRichTextPlainText))
        WriteText(text->GetText(), out);
    else if (auto* image = wxDynamicCast(object, wxRichTextImage))
        WriteImage(image, out);
    else if (auto* box = wxDynamicCast(object, wxRichTextBox))
        WriteTextBox(box, out, automaticStyles);
    else if (wxDynamicCast(object, wxRichTextField))
        WriteSpecialObject(object, out, automaticStyles);
    // Text boxes and notes write paragraphs of their own, which leave g_afterBlank as their last
    // paragraph had it. Clearing it here lets the outer paragraph go on with its own state: a
    // blank after a picture or a note is an ordinary blank.
    if (!wxDynamicCast(object, wxRichTextPlainText))
        g_afterBlank = false;

    out << spans;
    if (linked)
        out << "</text:a>";
}

// Tries four ways in turn: an ordinary field writes its "Field-Value"; a special object goes
// through its template if that can export to ODT; a footnote without such a template is written
// directly; anything else shows its "Field-Value" if it has one.
void wxRichTextODTHandler::WriteSpecialObject(wxRichTextObject* object, wxString& out, bool automaticStyles)
{
    if (!IsSpecialObject(object)) {
        if (object->GetProperties().HasProperty("Field-Value"))
            WriteText(object->GetProperties().GetPropertyString("Field-Value"), out);
        return;
    }
    wxRichTextSpecialObject special(wxRichTextSpecialObjectTemplates::GetCurrent(), object);
    wxRichTextSpecialObjectTemplate* kind = special.GetTemplate();
    if (kind && kind->CanExportODT(special, object)) {
        wxRichTextBuffer nested;
        // Emptied first, so that children found after GetODTStart are ones the template put there.
        nested.DeleteChildren();
        wxString start = kind->GetODTStart(special, object, 0, &nested, this);
        // A note needs an id of its own for readers to keep it apart from the others.
        if (start.StartsWith("<text:note text:id=\"\"")) {
            // Both ways of writing a note draw on this counter, so their ids ftn1, ftn2 and so on
            // do not collide.
            ++m_noteCounter;
            start.Replace("<text:note text:id=\"\"", wxString::Format("<text:note text:id=\"ftn%d\"", m_noteCounter),
                          false);
        }
        out << start;
        if (!nested.GetChildren().IsEmpty()) {
            // The style sheet is lent for the writing and taken back before the nested buffer goes
            // out of scope.
            nested.SetStyleSheet(GetBufferStyleSheet());
            WriteBoxContent(&nested, out, automaticStyles);
            nested.SetStyleSheet(nullptr);
        }
        out << kind->GetODTEnd(special, object, 0);
        return;
    }
    if (IsFootnoteObject(object)) {
        // Without the templates a note is still a note.
        wxRichTextFootnote note(special);
        // A note in mode 2 is an endnote; in mode 0 it follows m_endnotesMode; any other mode
        // makes a footnote. The counter serves as both the id and the visible citation.
        ++m_noteCounter;
        out << "<text:note text:id=\"ftn" << m_noteCounter << "\" text:note-class=\""
            << (note.m_noteMode == 2 || (note.m_noteMode == 0 && m_endnotesMode) ? "endnote" : "footnote")
            << "\"><text:note-citation>" << m_noteCounter << "</text:note-citation><text:note-body>";
        WriteBoxContent(&note.GetContent(), out, automaticStyles);
        out << "</text:note-body></text:note>";
        return;
    }
    const wxString value = special.GetProperty("Field-Value");
    if (!value.empty())
        WriteText(value, out);
}

// The name to save a picture under, without extension, or empty when names are not to be kept or
// nothing usable is left. SavePicture then numbers the picture instead.
wxString wxRichTextODTHandler::SourcePictureName(wxRichTextImage* image)
{
    if (!m_useSourceFileNames)
        return wxString();
    // The name came with the picture from anywhere: it is made a plain file name, and two pictures
    // of one name must not share a file, or the second would replace the first in the package.
    wxString base = MakeSafeFilename(wxFileName(image->GetProperties().GetPropertyString("Name")).GetName());
    if (base.empty())
        return wxString();
    wxString name = base;
    // Names are compared in lower case, since "Photo" and "photo" are one file on some systems.
    // Two pictures called photo become "photo" and "photo1".
    for (int n = 1; m_sourcePictureNames.count(name.Lower()) > 0; ++n)
        name = wxString::Format("%s%d", base, n);
    m_sourcePictureNames.insert(name.Lower());
    return name;
}

// The picture is saved before any markup is written, so one that cannot be saved leaves nothing
// behind in the text. PictureFrameStart leaves its tag open, which is why the z-index can still be
// added here.
void wxRichTextODTHandler::WriteImage(wxRichTextImage* image, wxString& out)
{
    wxRichTextImageBlock& block = image->GetImageBlock();
    if (!block.IsOk() || m_imageFolder.empty())
        return;
    wxString fileName;
    int width = 0, height = 0;
    if (!SavePicture(block, image, SourcePictureName(image), fileName, width, height))
        return;
    double widthCm = 0, heightCm = 0;
    PictureFrameSize(width, height, image->GetAttributes(), widthCm, heightCm);
    out << PictureFrameStart(image->GetAttributes(), wxFileName(fileName).GetName(), widthCm, heightCm)
        << " draw:z-index=\"" << ZIndexOf(image, 0) << "\"><draw:image xlink:href=\"Pictures/" << fileName
        << "\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/>";
    out << FrameTitleAndDescription(image->GetProperties().GetPropertyString("Title"),
                                    image->GetProperties().GetPropertyString("Alt"))
        << "</draw:frame>";
}


// A percentage stays a percentage; other units are turned into centimetres. WidthInTenths gives 0
// for a unit it does not convert, so callers test for that before asking for a length.
wxString wxRichTextODTHandler::BoxLength(const wxTextAttrDimension& size) const
{
    if (size.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE)
        return wxString::Format("%d%%", size.GetValue());
    return CmOfTenths(WidthInTenths(size));
}

wxString wxRichTextODTHandler::FrameOffset(const wxTextAttrDimension& position) const
{
    if (position.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE)
        return wxString::Format("%d%%", position.GetValue());
    // An offset may be zero or negative, so it is converted here rather than by WidthInTenths,
    // which treats such values as missing. A position of 72 points gives 72 * 254 / 72 = 254
    // tenths, written as 25.4 mm. A unit not listed counts as 0.
    double tenths = 0;
    switch (position.GetUnits()) {
    case wxTEXT_ATTR_UNITS_TENTHS_MM: tenths = position.GetValue(); break;
    case wxTEXT_ATTR_UNITS_PIXELS: tenths = PixelsToCm(position.GetValue()) * 100; break;
    case wxTEXT_ATTR_UNITS_POINTS: tenths = position.GetValue() * 254.0 / 72; break;
    case wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT: tenths = position.GetValue() * 254.0 / 7200; break;
    default: break;
    }
    return FormatDecimal(tenths / 10, 2) + "mm";
}

// Has two results: attributes for the graphic style are appended to properties, while those for
// the frame itself are returned. The caller must therefore call it before it registers the style.
wxString wxRichTextODTHandler::FramePlacement(const wxTextBoxAttr& box, bool textBox, wxString& properties) const
{
    const wxTextAttrDimension& left = box.GetPosition().GetLeft();
    const wxTextAttrDimension& top = box.GetPosition().GetTop();
    const auto relative = [](const wxTextAttrDimension& position) {
        return position.IsValid() && position.GetPosition() == wxTEXT_BOX_ATTR_POSITION_RELATIVE;
    };
    const int floating = box.HasFloatMode() ? box.GetFloatMode() : wxTEXT_BOX_ATTR_FLOAT_NONE;
    const bool floats = floating == wxTEXT_BOX_ATTR_FLOAT_LEFT || floating == wxTEXT_BOX_ATTR_FLOAT_RIGHT;
    const bool placed = relative(left) || relative(top);
    // A picture that neither floats nor has a relative position stays in the line of text like a
    // letter. Text boxes skip this case and are anchored to the paragraph.
    if (!textBox && !floats && !placed) {
        properties << " style:vertical-pos=\"top\" style:vertical-rel=\"baseline\"";
        return " text:anchor-type=\"as-char\"";
    }
    // Offsets count only where the word processor is told to count them from the paragraph's edges.
    const bool useLeft = m_framePositions && (textBox ? relative(left) : left.IsValid()) && !floats;
    const bool useTop = m_framePositions && (textBox ? relative(top) : top.IsValid());
    // ODF's wrap names the side where the text runs, not the side of the frame: a frame floating
    // right has its text on the left.
    if (floating == wxTEXT_BOX_ATTR_FLOAT_RIGHT)
        properties << " style:wrap=\"left\" style:horizontal-pos=\"right\" style:horizontal-rel=\"paragraph\"";
    else if (floating == wxTEXT_BOX_ATTR_FLOAT_LEFT)
        properties << " style:wrap=\"right\" style:horizontal-pos=\"left\" style:horizontal-rel=\"paragraph\"";
    else
        properties << " style:wrap=\"none\" style:horizontal-pos=\"" << (useLeft ? "from-left" : "center")
                   << "\" style:horizontal-rel=\"paragraph\"";
    // A text box without an offset from the top gets no vertical position here, which leaves that
    // to its parent style "Frame".
    if (useTop)
        properties << " style:vertical-pos=\"from-top\" style:vertical-rel=\"paragraph\"";
    else if (!textBox)
        properties << " style:vertical-pos=\"top\" style:vertical-rel=\"paragraph\"";
    wxString attributes;
    if (useLeft)
        attributes << " svg:x=\"" << FrameOffset(left) << "\"";
    if (useTop)
        attributes << " svg:y=\"" << FrameOffset(top) << "\"";
    return attributes + " text:anchor-type=\"paragraph\"";
}

// Returns the start of a draw:frame without its closing ">", so callers can add attributes of
// their own. The style is shared with other pictures placed in the same way.
wxString wxRichTextODTHandler::PictureFrameStart(const wxRichTextAttr& attributes, const wxString& name,
                                                 double widthCm, double heightCm)
{
    wxString properties;
    const wxString placement = FramePlacement(attributes.GetTextBoxAttr(), false, properties);
    const wxString style =
        UseAutomaticStyle("graphic", "fr", "Graphics", "<style:graphic-properties" + properties + "/>");
    wxString out;
    out << "<draw:frame draw:style-name=\"" << style << "\" draw:name=\"" << EscapeXmlAttribute(name) << "\""
        << placement;
    // A picture that could not be decoded has a size of 0, and the frame then carries no size
    // rather than an empty one.
    if (widthCm > 0 && heightCm > 0)
        out << " svg:width=\"" << Cm(widthCm) << "\" svg:height=\"" << Cm(heightCm) << "\"";
    // A width in per cent of the text area follows the area when the word processor's page changes.
    const wxTextAttrDimension& width = attributes.GetTextBoxAttr().GetWidth();
    const wxTextAttrDimension& height = attributes.GetTextBoxAttr().GetHeight();
    const auto percent = [](const wxTextAttrDimension& size) {
        return size.IsValid() && size.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE && size.GetValue() > 0
                   ? size.GetValue()
                   : 0;
    };
    // A width in per cent wins over a height in per cent. The other side is set to "scale", so the
    // picture keeps its shape.
    if (percent(width) > 0)
        out << " style:rel-width=\"" << percent(width) << "%\" style:rel-height=\"scale\"";
    else if (percent(height) > 0)
        out << " style:rel-height=\"" << percent(height) << "%\" style:rel-width=\"scale\"";
    return out;
}

// Puts the picture into m_imageFolder, converted or scaled as the settings ask, and hands back the
// file name and the size in pixels. It returns false if there is no picture or folder, or if the
// file cannot be written. A picture that cannot be decoded may still be written as it came, with a
// size of 0.
bool wxRichTextODTHandler::SavePicture(wxRichTextImageBlock& block, wxRichTextObject* context,
                                       const wxString& sourceName, wxString& fileName, int& width, int& height)
{
    width = height = 0;
    if (!block.IsOk() || m_imageFolder.empty())
        return false;
    wxBitmapType type = block.GetImageType();
    wxImage picture;
    const bool decoded = block.Load(picture) && picture.IsOk();
    // JPEG has no transparency: a picture that has some keeps its format rather than turning black
    // where it was clear.
    bool transparent = decoded && (picture.HasAlpha() || picture.HasMask());
    // Drawn onto its background, it has no transparency left to lose and may become JPEG.
    bool flattened = false;
    if (transparent && m_flattenImages && type != wxBITMAP_TYPE_GIF) {
        FlattenPicture(picture, FlattenColour(m_flattenBackground, context));
        transparent = false;
        flattened = true;
    }
    bool convert = false;
    // A GIF that is to become PNG is settled here and not considered for JPEG. JPEG is used only
    // for decoded pictures without transparency, and one that is already JPEG is encoded again
    // only if m_reencodeJPEG asks for it.
    if (type == wxBITMAP_TYPE_GIF && m_gifToPNG) {
        type = wxBITMAP_TYPE_PNG;
        convert = true;
    } else if ((GetFlags() & ConvertImagesToJPEG) && (type != wxBITMAP_TYPE_JPEG || m_reencodeJPEG) &&
               !transparent && decoded) {
        type = wxBITMAP_TYPE_JPEG;
        convert = true;
    }
    width = decoded ? picture.GetWidth() : 0;
    height = decoded ? picture.GetHeight() : 0;
    bool scaled = false;
    // The type tested is the one to be written: a GIF that stays a GIF keeps its size, while one
    // converted to PNG may be scaled.
    if (decoded && (m_maxImageWidth > 0 || m_maxImageHeight > 0) && type != wxBITMAP_TYPE_GIF) {
        int newWidth = width, newHeight = height;
        if (m_percentageScaling) {
            if (m_maxImageWidth > 0) {
                // In this mode m_maxImageWidth is a percentage for both sides, and the maximum
                // height plays no part. At 50, a picture of 301 by 200 becomes 151 by 100. A side
                // does not fall below one pixel.
                newWidth = std::max(1, int(width * m_maxImageWidth / 100.0 + 0.5));
                newHeight = std::max(1, int(height * m_maxImageWidth / 100.0 + 0.5));
                scaled = newWidth != width || newHeight != height;
            }
        } else {
            scaled = wxRichTextHTMLAdvHandler::FitImageSize(m_maxImageWidth, m_maxImageHeight, newWidth, newHeight);
        }
        if (scaled) {
            // A small picture made smaller keeps more of its detail when it is first made larger.
            if (newWidth < width && width <= std::max(m_shrinkThreshold, 1))
                picture.Rescale(width * 2, height * 2, wxIMAGE_QUALITY_NORMAL);
            picture.Rescale(newWidth, newHeight, wxIMAGE_QUALITY_HIGH);
            // The caller works out the frame from these numbers, so they must be those of the
            // picture in the file.
            width = newWidth;
            height = newHeight;
        }
    }
    const auto extensionOf = [](wxBitmapType kind) {
        switch (kind) {
        case wxBITMAP_TYPE_JPEG: return wxString("jpg");
        case wxBITMAP_TYPE_GIF: return wxString("gif");
        case wxBITMAP_TYPE_BMP: return wxString("bmp");
        default: return wxString("png");
        }
    };
    wxString extension = extensionOf(type);
    // A numbered name never takes one a picture of that name already has, nor the other way round.
    wxString name = sourceName;
    // Runs only if no name was given, and draws numbers until one is free. If a source picture is
    // already called "image3", the number 3 is passed over and the next is Image4.
    while (name.empty()) {
        name = wxString::Format("Image%d", ms_imageCounter++);
        if (m_sourcePictureNames.count(name.Lower()) > 0)
            name.clear();
    }
    m_sourcePictureNames.insert(name.Lower());
    wxString path = m_imageFolder + wxFILE_SEP_PATH + name + "." + extension;
    bool written = false;
    // Only a changed picture is encoded anew. An untouched one is written further down from the
    // bytes the block holds, without loss.
    if (convert || scaled || flattened) {
        picture.SetOption(wxIMAGE_OPTION_QUALITY, m_jpegQuality);
        written = picture.SaveFile(path, type);
        if (!written) {
            // Without an encoder for the new format the picture goes as it came.
            wxRemoveFile(path);
            // The file now gets the picture's own format, so the extension must follow it. The
            // size is read again from the block, because the copy in memory may have been scaled
            // already.
            extension = extensionOf(block.GetImageType());
            path = m_imageFolder + wxFILE_SEP_PATH + name + "." + extension;
            if (decoded) {
                wxImage original;
                block.Load(original);
                width = original.GetWidth();
                height = original.GetHeight();
            }
        }
    }
    if (!written && !block.Write(path))
        return false;
    // Recorded only once the file exists, under its final name. The manifest and the archive both
    // take their pictures from this list.
    m_imageFiles.Add(path);
    fileName = name + "." + extension;
    return true;
}

// Starts from the size in pixels, replaces it by a size given in the editor, and at the end
// shrinks the result to the text area. A picture of 800 by 600 pixels with a width of 50% in an
// area 17 cm wide becomes 8.5 cm by 6.375 cm.
void wxRichTextODTHandler::PictureFrameSize(int width, int height, const wxRichTextAttr& attributes,
                                            double& widthCm, double& heightCm) const
{
    widthCm = PixelsToCm(width);
    heightCm = PixelsToCm(height);
    double areaWidth = 0, areaHeight = 0;
    GetTextArea(areaWidth, areaHeight);
    // A width the editor gave, in any of its units, keeps the picture's shape.
    const wxTextAttrDimension& given = attributes.GetTextBoxAttr().GetWidth();
    // A usable width decides alone; the height is looked at only when no width was given. A width
    // in a unit not handled here leaves the size that came from the pixels.
    if (given.IsValid() && given.GetValue() > 0 && width > 0) {
        double givenCm = 0;
        if (given.GetUnits() == wxTEXT_ATTR_UNITS_TENTHS_MM)
            givenCm = given.GetValue() / 100.0;
        else if (given.GetUnits() == wxTEXT_ATTR_UNITS_PIXELS)
            givenCm = PixelsToCm(given.GetValue());
        else if (given.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE && areaWidth > 0)
            givenCm = areaWidth * given.GetValue() / 100.0;
        if (givenCm > 0) {
            widthCm = givenCm;
            heightCm = widthCm * height / width;
        }
    } else {
        const wxTextAttrDimension& givenHeight = attributes.GetTextBoxAttr().GetHeight();
        if (givenHeight.IsValid() && givenHeight.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE &&
            givenHeight.GetValue() > 0 && height > 0 && areaHeight > 0) {
            heightCm = areaHeight * givenHeight.GetValue() / 100.0;
            widthCm = heightCm * width / height;
        }
    }
    // A large photograph would run off the page: it is made to fit the text area, keeping its shape.
    if (areaWidth > 0 && widthCm > areaWidth) {
        // The height must be scaled before the width is overwritten, since the factor is taken
        // from the old width. A frame of 34 by 20 cm in an area 17 cm wide becomes 17 by 10 cm.
        heightCm *= areaWidth / widthCm;
        widthCm = areaWidth;
    }
    // Comes after the width test and only makes the frame smaller, so the width still fits
    // afterwards.
    if (areaHeight > 0 && heightCm > areaHeight) {
        widthCm *= areaHeight / heightCm;
        heightCm = areaHeight;
    }
}

// Works out the width, height and placement of the frame, writes draw:frame with a draw:text-box
// inside it, and lets WriteBoxContent fill that box. The box may hold lists, tables and further
// boxes.
void wxRichTextODTHandler::WriteTextBox(wxRichTextBox* box, wxString& out, bool automaticStyles)
{
    ++m_frameCounter;
    const wxTextBoxAttr& geometry = box->GetAttributes().GetTextBoxAttr();
    double areaWidth = 0, areaHeight = 0;
    GetTextArea(areaWidth, areaHeight);
    // Used when the box has no width, or one in a unit not converted below.
    double widthCm = 6.0;
    int widthPercent = 0;
    const wxTextAttrDimension& width = geometry.GetWidth();
    if (width.IsValid() && width.GetValue() > 0) {
        if (width.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE) {
            widthPercent = width.GetValue();
            // For readers that do not follow the text area, the width it has on this page.
            if (areaWidth > 0)
                widthCm = areaWidth * widthPercent / 100.0;
        } else if (width.GetUnits() == wxTEXT_ATTR_UNITS_TENTHS_MM) {
            widthCm = width.GetValue() / 100.0;
        } else if (width.GetUnits() == wxTEXT_ATTR_UNITS_PIXELS) {
            widthCm = PixelsToCm(width.GetValue());
        }
    }
    // The height a fixed page gave the box is where its text starts; more text makes it taller.
    const int heightTenths = WidthInTenths(geometry.GetHeight());
    wxString properties = "<style:graphic-properties fo:border=\"0.06pt solid #000000\" fo:padding=\"0.15cm\"";
    // Adds its part to the properties, so the style element is closed and registered only after
    // this call.
    const wxString placement = FramePlacement(geometry, true, properties);
    properties << "/>";
    const wxString style = UseAutomaticStyle("graphic", "fr", "Frame", properties);
    out << "<draw:frame draw:style-name=\"" << style << "\" draw:name=\"Frame" << m_frameCounter << "\""
        << placement << " svg:width=\"" << Cm(widthCm) << "\"";
    if (heightTenths > 0)
        out << " svg:height=\"" << CmOfTenths(heightTenths) << "\"";
    if (widthPercent > 0)
        out << " style:rel-width=\"" << widthPercent << "%\"";
    // The fallback of 1 places a box in front of pictures, whose fallback is 0.
    out << " draw:z-index=\"" << ZIndexOf(box, 1) << "\"><draw:text-box fo:min-height=\"";
    // The least height the box was given, else the height it had on its page.
    const wxTextAttrDimension& leastHeight = geometry.GetMinSize().GetHeight();
    // A box with a height uses it as its least height. Without one, the minimum size applies, and
    // failing that 0.5 cm. Percentages are tested apart because WidthInTenths gives 0 for them.
    if (heightTenths == 0 && leastHeight.IsValid() && leastHeight.GetValue() > 0 &&
        (leastHeight.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE || WidthInTenths(leastHeight) > 0))
        out << BoxLength(leastHeight);
    else
        out << (heightTenths > 0 ? CmOfTenths(heightTenths) : wxString("0.5cm"));
    out << "\"";
    // Limits that are missing, not positive or in a unit that cannot be converted are left out, so
    // the box is free in that direction.
    const std::pair<const char*, const wxTextAttrDimension*> limits[] = {
        {"fo:min-width", &geometry.GetMinSize().GetWidth()},
        {"fo:max-width", &geometry.GetMaxSize().GetWidth()},
        {"fo:max-height", &geometry.GetMaxSize().GetHeight()}};
    for (const auto& [name, limit] : limits)
        if (limit->IsValid() && limit->GetValue() > 0 &&
            (limit->GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE || WidthInTenths(*limit) > 0))
            out << " " << name << "=\"" << BoxLength(*limit) << "\"";
    out << ">";
    WriteBoxContent(box, out, automaticStyles);
    out << "</draw:text-box>"
        << FrameTitleAndDescription(box->GetProperties().GetPropertyString("Title"),
                                    box->GetProperties().GetPropertyString("Description"))
        << "</draw:frame>";
}

// The page less its margins, in centimetres. Margins are kept in millimetres: a page 21 cm wide
// with 25 and 20 mm gives 16.5 cm. Without given margins, 4 cm are taken off for both sides
// together. Margins larger than the page would give a negative result, so picture and box sizing
// test for more than 0.
void wxRichTextODTHandler::GetTextArea(double& width, double& height) const
{
    m_metadata.GetPageSize(width, height);
    width -= m_metadata.m_marginsGiven ? (m_metadata.m_leftMargin + m_metadata.m_rightMargin) / 10.0 : 4.0;
    height -= m_metadata.m_marginsGiven ? (m_metadata.m_topMargin + m_metadata.m_bottomMargin) / 10.0 : 4.0;
}

// Serves heights as well as widths. Zero stands for "no usable length": unset, not positive, a
// percentage or a unit not converted here. Callers that accept percentages must test the unit
// themselves.
int wxRichTextODTHandler::WidthInTenths(const wxTextAttrDimension& width) const
{
    if (!width.IsValid() || width.GetValue() <= 0)
        return 0;
    switch (width.GetUnits()) {
    case wxTEXT_ATTR_UNITS_TENTHS_MM:
        return width.GetValue();
    case wxTEXT_ATTR_UNITS_PIXELS:
        return int(PixelsToCm(width.GetValue()) * 100);
    case wxTEXT_ATTR_UNITS_POINTS:
        return int(width.GetValue() * 254 / 720);
    default:
        return 0;
    }
}

// Settles the column widths first, then registers the styles for the table, its cells and its
// columns, and writes the columns and rows last. Cell content goes back through WriteBoxContent,
// so a table inside a cell comes through here again.
void wxRichTextODTHandler::WriteTable(wxRichTextTable* table, wxString& out, bool automaticStyles)
{
    const int rows = table->GetRowCount();
    const int columns = table->GetColumnCount();
    const std::vector<char> covered = CoveredTableCells(table);
    ++m_tableCounter;
    // Kept in a local string, because a table nested in a cell raises the counter while this one
    // is still being written. Style names are built from it too.
    const wxString name = wxString::Format("Table%d", m_tableCounter);

    // The widths the editor gave the columns: the widest absolute width a shown cell of the
    // column has, else its widest percentage of the table. Columns given none share what is left.
    double areaWidth = 0, areaHeight = 0;
    GetTextArea(areaWidth, areaHeight);
    const wxTextAttrDimension& givenTableWidth = table->GetAttributes().GetTextBoxAttr().GetWidth();
    int tableWidth = int(areaWidth * 100);
    // Widths are in tenths of a millimetre from here on. The factor 100 from centimetres and the
    // division by 100 for per cent cancel out: 50 per cent of 17 cm is 17 * 50 = 850 tenths.
    if (givenTableWidth.IsValid() && givenTableWidth.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE &&
        givenTableWidth.GetValue() > 0)
        tableWidth = int(areaWidth * std::min(givenTableWidth.GetValue(), 100));
    else if (WidthInTenths(givenTableWidth) > 0)
        tableWidth = WidthInTenths(givenTableWidth);
    std::vector<int> percentages(std::max(columns, 0), 0), absolute(std::max(columns, 0), 0);
    std::vector<int> resolved(std::max(columns, 0), 0);
    bool anyWidth = false, allAbsolute = rows > 0 && columns > 0;
    int absoluteSum = 0;
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            wxRichTextCell* cell = covered[r * columns + c] ? nullptr : table->GetCell(r, c);
            const int span = cell ? std::max(1, cell->GetColSpan()) : 1;
            // A covered or spanning cell says nothing about the width of a single column, so it is
            // left out.
            if (!cell || span > 1)
                continue;
            const wxTextAttrDimension& width = cell->GetAttributes().GetTextBoxAttr().GetWidth();
            if (width.IsValid() && width.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE)
                percentages[c] = std::max(percentages[c], std::min(width.GetValue(), 100));
            else
                absolute[c] = std::max(absolute[c], WidthInTenths(width));
        }
        // An absolute width wins over a percentage. In a table of 1700 tenths, a column with only
        // 25% gets 425.
        if (absolute[c] > 0) {
            resolved[c] = absolute[c];
            absoluteSum += absolute[c];
        } else {
            allAbsolute = false;
            if (percentages[c] > 0)
                resolved[c] = tableWidth * percentages[c] / 100;
        }
        anyWidth = anyWidth || resolved[c] > 0;
    }
    anyWidth = anyWidth || (m_columnWidthsAsProperties && columns > 0);
    // When every column has an absolute width and the table has none of its own, the columns
    // decide and the table is as wide as their sum.
    if (allAbsolute && absoluteSum > 0 && !givenTableWidth.IsValid())
        tableWidth = absoluteSum;
    // Counts the columns still without a width and sums up the widths already given. With 1700
    // tenths and columns of 500, 0 and 0, the two open ones get 1200 / 2 = 600 each. If nothing is
    // left over, a column gets 50, or 5 mm, so that it does not vanish.
    int open = 0, taken = 0;
    for (int width : resolved) {
        open += width == 0;
        taken += width;
    }
    for (int& width : resolved)
        if (width == 0) {
            width = std::max(tableWidth - taken, 0) / std::max(open, 1);
            if (width < 1)
                width = 50;
        }

    wxString tableStyle;
    if (automaticStyles) {
        tableStyle = name;
        // A table of given widths keeps them; one without any spreads over the text area.
        const wxString together = m_keepTablesTogether ? " style:may-break-between-rows=\"false\"" : "";
        const wxString properties =
            anyWidth ? "<style:table-properties style:width=\"" + CmOfTenths(tableWidth) + "\" table:align=\"" +
                           (allAbsolute ? "left" : "margins") + "\"" + together + "/>"
                     : "<style:table-properties style:width=\"16cm\" table:align=\"margins\"" + together + "/>";
        // These styles go into the list directly, not through UseAutomaticStyle: their names must
        // follow the name of the table, and other tables do not share them.
        m_automaticStyles.push_back({name, "table", wxString(), properties, wxString()});
        // The editor draws every cell in a thin frame: so does the word processor.
        m_automaticStyles.push_back({name + ".A1", "table-cell", wxString(),
                                     "<style:table-cell-properties fo:padding=\"0.1cm\" "
                                     "fo:border=\"0.5pt solid #000000\"/>",
                                     wxString()});
    }
    out << "<table:table table:name=\"" << name << "\"";
    if (!tableStyle.empty())
        out << " table:style-name=\"" << tableStyle << "\"";
    out << ">";
    // Without widths to state, or without automatic styles to state them in, one element stands
    // for all columns.
    if (!anyWidth || !automaticStyles) {
        out << "<table:table-column table:number-columns-repeated=\"" << std::max(columns, 1) << "\"/>";
    } else {
        // One style for each width, shared by the columns of that width, named as the word processor
        // names its own (Table1.A, Table1.B ...).
        std::vector<int> styleWidths;
        // Columns of 600, 400 and 600 tenths give two styles, Table1.A for 600 and Table1.B for
        // 400, and the columns name A, B and A.
        for (int c = 0; c < columns; ++c) {
            size_t index =
                std::find(styleWidths.begin(), styleWidths.end(), resolved[c]) - styleWidths.begin();
            if (index == styleWidths.size()) {
                styleWidths.push_back(resolved[c]);
                m_automaticStyles.push_back({name + "." + ColumnLetters(int(index)), "table-column", wxString(),
                                             wxString::Format("<style:table-column-properties style:column-width=\"%s\" "
                                                              "style:rel-column-width=\"%d*\"/>",
                                                              CmOfTenths(resolved[c]), resolved[c]),
                                             wxString()});
            }
            out << "<table:table-column table:style-name=\"" << name << "." << ColumnLetters(int(index)) << "\"/>";
        }
    }

    for (int r = 0; r < rows; ++r) {
        out << "<table:table-row>";
        for (int c = 0; c < columns; ++c) {
            // ODF wants an element for each place in the grid, so a place hidden under a span is
            // written as a covered cell. Leaving it out would shift the cells after it to the
            // left.
            if (covered[r * columns + c]) {
                out << "<table:covered-table-cell/>";
                continue;
            }
            wxRichTextCell* cell = table->GetCell(r, c);
            out << "<table:table-cell";
            if (!tableStyle.empty())
                out << " table:style-name=\"" << tableStyle << ".A1\"";
            out << " office:value-type=\"string\"";
            if (cell) {
                // A span is cut at the edge of the table: in the last row a row span of 3 becomes
                // 1. A span below 1 counts as 1.
                const int rowSpan = std::min(std::max(1, cell->GetRowSpan()), rows - r);
                const int colSpan = std::min(std::max(1, cell->GetColSpan()), columns - c);
                if (colSpan > 1)
                    out << " table:number-columns-spanned=\"" << colSpan << "\"";
                if (rowSpan > 1)
                    out << " table:number-rows-spanned=\"" << rowSpan << "\"";
            }
            out << ">";
            // A missing cell or one without children still gets an empty paragraph.
            if (cell && !cell->GetChildren().IsEmpty())
                WriteBoxContent(cell, out, automaticStyles);
            else
                out << "<text:p text:style-name=\"Standard\"/>";
            out << "</table:table-cell>";
        }
        out << "</table:table-row>";
    }
    out << "</table:table>";
}

// Returns the name of the data style for this format and adds one at the first request. The number
// comes from the length of the whole list, whatever the kind of the entries, so names do not
// repeat.
wxString wxRichTextODTHandler::UseDateDataStyle(const wxString& format)
{
    for (const wxRichTextDataStyle& data : m_dataStyles)
        if (data.m_kind == "date-style" && data.m_format == format)
            return data.m_name;
    wxRichTextDataStyle data;
    data.m_name = wxString::Format("N%d", static_cast<int>(m_dataStyles.size()) + 1);
    data.m_kind = "date-style";
    data.m_format = format;
    m_dataStyles.push_back(data);
    return data.m_name;
}

// Writes everything in content.xml that stands before the body. It has to run after the body,
// which fills the lists of fonts, automatic styles and data styles. It leaves
// office:document-content open for WriteContentEnd to close.
void wxRichTextODTHandler::WriteNumberStyles(wxOutputStream& stream, wxRichTextStyleSheet* styleSheet,
                                             const wxString& encoding)
{
    wxString out;
    out << "<?xml version=\"1.0\" encoding=\"" << encoding << "\"?>\n<office:document-content"
        << ODTNamespaces(false) << " office:version=\"1.2\">";
    // The fonts of the style sheet join those the body used before the declarations are written.
    CollectStyleSheetFonts(styleSheet);
    WriteFontFaceDecls(out);
    out << "<office:automatic-styles>";
    for (const ODTAutomaticStyle& style : m_automaticStyles) {
        // Names, parents and properties are written as they stand, so they must already be fit for
        // XML when they enter the list. DeclaredParagraphStyle and MakeTextProperties see to the
        // escaping for what they supply.
        out << "<style:style style:name=\"" << style.m_name << "\" style:family=\"" << style.m_family << "\"";
        if (!style.m_parent.empty())
            out << " style:parent-style-name=\"" << style.m_parent << "\"";
        if (!style.m_masterPage.empty())
            out << " style:master-page-name=\"" << style.m_masterPage << "\"";
        out << ">" << style.m_properties << "</style:style>";
    }
    for (const wxRichTextDataStyle& data : m_dataStyles)
        if (data.m_kind == "date-style" || data.m_kind == "time-style")
            out << FormatDataStyle(data.m_format, data.m_kind, data.m_name);
    out << "</office:automatic-styles>";
    const wxScopedCharBuffer utf8 = out.utf8_str();
    stream.Write(utf8.data(), utf8.length());
}
