/*
 * Turns a rich text buffer into Markdown text and writes its pictures and drawings to files beside
 * it. WriteDocument hands the buffer to WriteContainer, which walks paragraphs and their objects
 * and is entered again for boxes, table cells and footnotes. A MarkdownListState carries the open
 * list levels of one container, while footnote definitions gather in the writer and follow the
 * body. Picture and footnote numbers and the list of exported files live in one state for the
 * whole process, so they run on from document to document until ResetMarkdownExportState is
 * called.
 */
#include "formats/wxRichTextMarkdownWriter.h"
#include "formats/wxRichTextHTMLAdvHandler.h"

#include "foundation/PathUtils.h"
#include "foundation/wxStringMatch.h"
#include "richtextutils/templates/wxRichTextDrawingInfo.h"
#include "richtextutils/templates/wxRichTextDrawingObjectTemplate.h"
#include "richtextutils/templates/wxRichTextImageField.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/colour.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/tokenzr.h>

namespace {

// A line break inside a run of text. WriteContainer turns it into Markdown's hard break, two
// blanks and a newline, or into one blank in a table, where a newline would end the row.
const wxChar kLineBreak = 0x1D;
// Marks where EscapeMarkdownLineStart wants a backslash. None of its characters is one that
// EscapeMarkdown escapes, so it passes through unharmed and becomes a single backslash at the end;
// a real backslash put in early would be doubled.
const char* const kEscapeMarker = "%%%ESCAPE%%%";

// The two arrays run in parallel: the full path of an exported file, and its name relative to the
// output folder. The paths also tell the writers which files exist already.
struct MarkdownExportState
{
    int m_imageCounter = 1;
    int m_footnoteCounter = 1;
    wxArrayString m_files;
    wxArrayString m_names;
};

MarkdownExportState& ExportState()
{
    // Shared by every writer in the process, so documents exported one after another into the same
    // folder do not reuse generated picture names.
    static MarkdownExportState state;
    return state;
}

bool IsBold(const wxRichTextAttr& attributes)
{
    // 92 is the weight older documents stored for bold.
    return attributes.HasFontWeight() &&
           (attributes.GetFontWeight() >= wxFONTWEIGHT_BOLD || attributes.GetFontWeight() == 92);
}

bool IsItalic(const wxRichTextAttr& attributes)
{
    return attributes.HasFontItalic() && (attributes.GetFontStyle() == wxFONTSTYLE_ITALIC ||
                                          attributes.GetFontStyle() == wxFONTSTYLE_SLANT);
}

// The flags say which effects the attributes define, the effects say whether they are on. Both are
// needed: an effect that is defined but switched off does not count.
bool HasEffect(const wxRichTextAttr& attributes, int effect)
{
    return attributes.HasTextEffects() && (attributes.GetTextEffectFlags() & effect) &&
           (attributes.GetTextEffects() & effect);
}

// Blanks that may stand among the digits before a list number's point, no-break and thin spaces
// included.
bool IsWhiteBeforePoint(wxUniChar c)
{
    const wxUint32 code = c.GetValue();
    return code == '\t' || code == '\n' || code == ' ' || code == 0xA0 || code == 0x2006 || code == 0x2009 ||
           code == 0x202F;
}

// A link destination that holds blanks or brackets goes between angle brackets, where CommonMark
// takes it as it stands.
wxString LinkDestination(const wxString& url)
{
    if (url.find_first_of(" ()<>") == wxString::npos)
        return url;
    // Angle brackets inside would end the bracketed form early, so they are percent-encoded: "a
    // <b>" becomes "<a %3Cb%3E>".
    wxString inside = url;
    inside.Replace("<", "%3C");
    inside.Replace(">", "%3E");
    return "<" + inside + ">";
}

wxString QuoteEscaped(wxString text)
{
    // Backslashes go first; the other way round, the backslash put before a quote would itself be
    // doubled.
    text.Replace("\\", "\\\\");
    text.Replace("\"", "\\\"");
    return text;
}

// One kind of inline formatting: how to recognise it and what to write around it. Its index in
// kMarks is also its index in the open and asHTML arrays of WriteContainer.
struct Mark
{
    bool (*has)(const wxRichTextAttr&);
    const char* open;
    const char* close;
    // The same in HTML, where the Markdown form cannot open or close (see EmphasisCanStand); none
    // for the marks that stand anywhere.
    const char* htmlOpen;
    const char* htmlClose;
};

bool IsStruck(const wxRichTextAttr& a)
{
    return HasEffect(a, wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
}
bool IsSuperscript(const wxRichTextAttr& a)
{
    return HasEffect(a, wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
}
bool IsSubscript(const wxRichTextAttr& a)
{
    return HasEffect(a, wxTEXT_ATTR_EFFECT_SUBSCRIPT);
}

// In the order they open; they close in the opposite order.
const Mark kMarks[] = {{IsStruck, "~~", "~~", "<del>", "</del>"},
                       {IsBold, "**", "**", "<strong>", "</strong>"},
                       {IsItalic, "*", "*", "<em>", "</em>"},
                       {IsSuperscript, "^(", ")", nullptr, nullptr},
                       {IsSubscript, "<sub>", "</sub>", nullptr, nullptr}};

// A zero character means there is no neighbour, as at the start of the output or the end of a
// paragraph. CommonMark treats the edge of a line like a blank, and so does this.
bool IsBlankOrEnd(wxUniChar c)
{
    return c == 0 || wxIsspace(c) || c.GetValue() == 0xA0;
}

// Whatever is neither blank nor a letter or digit counts, so symbols such as "+" are punctuation
// here too.
bool IsPunctuation(wxUniChar c)
{
    return c != 0 && !IsBlankOrEnd(c) && !wxIsalnum(c);
}

// CommonMark takes "*" and "~~" as emphasis only where they touch the text they hold, and not
// between a letter and a punctuation mark ("word**(x)**"): there the writer falls back to HTML.
bool EmphasisCanStand(wxUniChar before, wxUniChar first, wxUniChar last, wxUniChar after)
{
    if (IsBlankOrEnd(first) || IsBlankOrEnd(last))
        return false;
    // An opening marker before punctuation works only after a blank, another punctuation mark or
    // nothing. With "(" first and "d" before it the answer is no; with a blank before it, yes. The
    // next test is the mirror image for the closing marker.
    if (IsPunctuation(first) && !IsBlankOrEnd(before) && !IsPunctuation(before))
        return false;
    if (IsPunctuation(last) && !IsBlankOrEnd(after) && !IsPunctuation(after))
        return false;
    return true;
}

// The first and last characters an object shows in the text; objects that are not text show as
// markup, which starts and ends with punctuation ("![", "[^").
wxUniChar EdgeOf(wxRichTextObject* object, bool first)
{
    // No object gives zero, which IsBlankOrEnd takes as the end of the line; an empty run of text
    // gives the same.
    if (!object)
        return 0;
    auto* text = wxDynamicCast(object, wxRichTextPlainText);
    if (!text)
        return '!';
    wxString shown = text->GetText();
    shown.Replace(wxString(kLineBreak), " ");
    if (shown.empty())
        return 0;
    return first ? shown[0] : shown.Last();
}
const size_t kMarkCount = sizeof(kMarks) / sizeof(kMarks[0]);

} // namespace

// Images.

wxBitmapType wxRichTextImageExportOptions::GetOutputType(const wxRichTextImageBlock& block) const
{
    // The order of the tests decides. A GIF is settled first, so m_convertToJPEG does not touch
    // it, and a JPEG stays a JPEG under any options. The rest, a PNG for instance, becomes JPEG
    // when that is asked for and PNG otherwise.
    const wxBitmapType type = block.GetImageType();
    if (type == wxBITMAP_TYPE_GIF)
        return m_convertGIFToPNG ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_GIF;
    if (type == wxBITMAP_TYPE_JPEG)
        return type;
    if (m_convertToJPEG)
        return wxBITMAP_TYPE_JPEG;
    return wxBITMAP_TYPE_PNG;
}

wxString wxRichTextImageExportOptions::GetOutputFileName(const wxRichTextImageBlock& block,
                                                         const wxString& basePath) const
{
    // An empty name tells WriteImageBlock that there is no picture to write. Otherwise the
    // extension follows the output type, not the stored one, so a converted GIF is not named as a
    // GIF.
    if (!block.IsOk() || block.GetDataSize() == 0)
        return wxString();
    return basePath + "." + PictureFileExtension(GetOutputType(block));
}

bool wxRichTextImageExportOptions::WriteImage(const wxRichTextImageBlock& block, const wxString& path) const
{
    if (!block.IsOk() || block.GetDataSize() == 0)
        return false;
    wxImage picture;
    if (!const_cast<wxRichTextImageBlock&>(block).Load(picture) || !picture.IsOk())
        return false;
    const wxBitmapType type = block.GetImageType();
    const wxBitmapType outputType = GetOutputType(block);

    int width = picture.GetWidth();
    int height = picture.GetHeight();
    // As a percentage, m_maxWidth scales both sides and m_maxHeight plays no part: 50 turns 800 by
    // 600 into 400 by 300. The lower bound of 1 keeps a thin picture from rounding down to
    // nothing.
    if (m_widthInPercent) {
        if (m_maxWidth > 0) {
            width = std::max(1, width * m_maxWidth / 100);
            height = std::max(1, height * m_maxWidth / 100);
        }
    } else {
        // In pixels, the width limit is applied first and the height limit to its result, each
        // keeping the proportions. With limits of 1000 and 600, a picture of 2000 by 1500 becomes
        // 1000 by 750 and then 800 by 600. The other side must be worked out before the limited
        // one is overwritten.
        if (m_maxWidth > 0 && width > m_maxWidth) {
            height = std::max(1, height * m_maxWidth / width);
            width = m_maxWidth;
        }
        if (m_maxHeight > 0 && height > m_maxHeight) {
            width = std::max(1, width * m_maxHeight / height);
            height = m_maxHeight;
        }
    }
    const bool scaled = width != picture.GetWidth() || height != picture.GetHeight();
    const bool transparent = picture.HasAlpha() || picture.HasMask();
    // JPEG has no transparency, so a transparent picture bound for JPEG is flattened even when the
    // option is off.
    const bool flatten = transparent && (outputType == wxBITMAP_TYPE_JPEG || m_flattenImages);

    if (outputType == type && !scaled && !flatten) {
        // Untouched pictures keep their bytes: no re-encoding loses quality or changes the file.
        wxFFile file(path, "wb");
        return file.IsOpened() && file.Write(block.GetData(), block.GetDataSize()) == block.GetDataSize() &&
               file.Close();
    }
    if (scaled) {
        // A small picture about to shrink is doubled first and then reduced to its final size.
        // With a limit of 500, a picture 400 wide that should become 300 goes to 800 and from
        // there to 300.
        if (m_maxOptimizationWidth > 0 && width < picture.GetWidth() &&
            picture.GetWidth() <= m_maxOptimizationWidth)
            picture.Rescale(picture.GetWidth() * 2, picture.GetHeight() * 2, wxIMAGE_QUALITY_NORMAL);
        picture.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
    }
    if (flatten) {
        wxColour background(m_flattenBackground);
        if (!background.IsOk())
            background = *wxWHITE;
        // InitAlpha turns a mask into an alpha channel, so the loop below has only one kind of
        // transparency to deal with.
        if (picture.HasMask())
            picture.InitAlpha();
        const int w = picture.GetWidth();
        const int h = picture.GetHeight();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int alpha = picture.GetAlpha(x, y);
                // Alpha 255 keeps the picture's colour and 0 gives the background. In between they
                // mix: alpha 128 with black over white gives 255 * 127 / 255 = 127.
                auto blend = [alpha](int over, int under) {
                    return (over * alpha + under * (255 - alpha)) / 255;
                };
                picture.SetRGB(x, y, blend(picture.GetRed(x, y), background.Red()),
                               blend(picture.GetGreen(x, y), background.Green()),
                               blend(picture.GetBlue(x, y), background.Blue()));
            }
        // The background is now part of the colours. If the alpha channel stayed, a PNG would be
        // blended a second time when shown.
        picture.ClearAlpha();
    }
    picture.SetOption(wxIMAGE_OPTION_QUALITY, m_imageQuality);
    return picture.SaveFile(path, outputType);
}

// List state.

void MarkdownListState::CloseLevels(int level, wxString& output, bool addBlankLine)
{
    // Remembered before the loop so that the blank line is written only when this call ends a
    // list, not when none was open. The three arrays describe the same levels and shrink together.
    // With levels 0, 1 and 2 open, closing to 1 removes only the last; callers pass -1000 to close
    // them all, the level -1 included.
    const bool hadLevels = !m_levels.IsEmpty();
    while (!m_levels.IsEmpty() && m_levels.Last() > level) {
        m_levels.RemoveAt(m_levels.GetCount() - 1);
        m_indents.RemoveAt(m_indents.GetCount() - 1);
        m_markerWidths.RemoveAt(m_markerWidths.GetCount() - 1);
    }
    if (hadLevels && m_levels.IsEmpty() && addBlankLine)
        output += "\n";
    // With no level open there is no list to carry on, so its style name must not be compared with
    // the next one.
    if (m_levels.IsEmpty())
        m_lastListStyle.clear();
}

// Escaping.

void EscapeMarkdown(wxString& text)
{
    // The backslash has to come first, or the backslashes added for the other characters would be
    // escaped again.
    static const char* const kSpecial[] = {"\\", "`", "[", "]", "{", "}", "#", "<", ">", "~", "*", "_", "^"};
    for (const char* special : kSpecial)
        text.Replace(special, wxString("\\") + special);
    // "&copy;" would be read as the character it names.
    size_t at = text.find('&');
    while (at != wxString::npos) {
        size_t end = at + 1;
        // Looks for the shape of an entity: an ampersand, at least one letter, digit or "#", and a
        // semicolon. "&amp;" gets a backslash in front, while "AT&T" has no semicolon and stays as
        // it is.
        while (end < text.length() && (wxIsalnum(text[end]) || text[end] == '#'))
            ++end;
        size_t next = at + 1;
        if (end > at + 1 && end < text.length() && text[end] == ';') {
            text.insert(at, "\\");
            // The inserted backslash moves the ampersand one place on. Searching from at + 1 would
            // find the same one again, and the loop would never end.
            next = at + 2;
        }
        at = text.find('&', next);
    }
    // Comes last, after backslashes have been doubled, so that each marker ends up as exactly one.
    text.Replace(kEscapeMarker, "\\");
}

// Guards the start of a paragraph against being read as a list, rule or heading underline. It
// writes the marker instead of a backslash and so has to run before EscapeMarkdown, which resolves
// the marker.
void EscapeMarkdownLineStart(wxString& text)
{
    if (text.length() >= 2 && (text.StartsWith("- ") || text.StartsWith("+ ") || text.StartsWith("--"))) {
        // "+ " would start a list and "--" a rule or a heading underline, as "- " would.
        text.Prepend(kEscapeMarker);
    } else {
        // "1." and "1)" both start an ordered list.
        const size_t point = text.find_first_of(".)");
        if (point != wxString::npos && point > 0) {
            // Only digits and blanks may stand before the point, with at least one digit. "12.
            // May" has its point at 2 and ends up as "12\. May"; "1a. May" stops at the letter and
            // is left alone.
            bool digit = false;
            bool onlyNumber = true;
            for (size_t i = 0; i < point && onlyNumber; ++i) {
                const wxUniChar c = text[i];
                if (c >= '0' && c <= '9')
                    digit = true;
                else if (!IsWhiteBeforePoint(c))
                    onlyNumber = false;
            }
            if (digit && onlyNumber)
                text.insert(point, kEscapeMarker);
        }
    }
    // Markdown drops blanks at the start of a line and reads four of them as a code block. A
    // no-break space in the first place prevents both.
    if (!text.empty() && text[0] == ' ')
        text[0] = wxUniChar(0xA0);
}

// Has to run before an export that should count from 1 again. It also forgets which paths were
// written, so a later picture of the same name is written anew and not merely referred to.
void ResetMarkdownExportState()
{
    MarkdownExportState& state = ExportState();
    state.m_imageCounter = 1;
    state.m_footnoteCounter = 1;
    state.m_files.Clear();
    state.m_names.Clear();
}

// Refers to the live list: it grows with further exports and is emptied by the reset, so a caller
// that needs it longer has to copy it.
const wxArrayString& GetMarkdownExportedFiles()
{
    return ExportState().m_files;
}

const wxArrayString& GetMarkdownExportedNames()
{
    return ExportState().m_names;
}

// The writer.

wxRichTextMarkdownWriter::wxRichTextMarkdownWriter()
    : m_preformattedPatterns("*Preformatted*"), m_verbatimParagraphPatterns("*HTML*"),
      m_verbatimCharacterPatterns("*HTML Text*"), m_codePatterns("*Code*"), m_assetFolder("assets")
{
}

bool wxRichTextMarkdownWriter::Matches(const wxString& patterns, const wxString& name)
{
    // An empty list would otherwise match every unstyled paragraph.
    if (patterns.empty())
        return false;
    return wxStringMatch(patterns, wxStringMatch::Trim, "|").Matches(name);
}

// The paragraph style merged with its base styles comes first and the paragraph's own attributes
// go over it, so direct formatting wins. A style name the sheet does not know leaves only the
// paragraph's own attributes.
wxRichTextAttr wxRichTextMarkdownWriter::ParagraphAttributes(wxRichTextParagraph* paragraph) const
{
    wxRichTextAttr attributes;
    const wxRichTextAttr& own = paragraph->GetAttributes();
    if (m_styleSheet && !own.GetParagraphStyleName().empty())
        if (wxRichTextParagraphStyleDefinition* style =
                m_styleSheet->FindParagraphStyle(own.GetParagraphStyleName()))
            attributes = style->GetStyleMergedWithBase(m_styleSheet);
    attributes.Apply(own);
    return attributes;
}

// Builds up from the paragraph's attributes, then the character style, then the object's own.
// Since the paragraph's formatting is included, each run of a bold heading counts as bold;
// WriteContainer has to allow for that.
wxRichTextAttr wxRichTextMarkdownWriter::ObjectAttributes(wxRichTextObject* object,
                                                          const wxRichTextAttr& paragraph) const
{
    wxRichTextAttr attributes = paragraph;
    const wxRichTextAttr& own = object->GetAttributes();
    if (m_styleSheet && !own.GetCharacterStyleName().empty())
        if (wxRichTextCharacterStyleDefinition* style =
                m_styleSheet->FindCharacterStyle(own.GetCharacterStyleName()))
            attributes.Apply(style->GetStyleMergedWithBase(m_styleSheet));
    attributes.Apply(own);
    return attributes;
}

// Needs a buffer with a style sheet and an output folder, and otherwise fails without touching the
// output. The text is appended to what the output holds already.
bool wxRichTextMarkdownWriter::WriteDocument(wxRichTextBuffer* buffer, wxString& output)
{
    if (!buffer)
        return false;
    m_styleSheet = buffer->GetStyleSheet();
    if (!m_styleSheet || m_outputFolder.empty())
        return false;
    MarkdownListState state;
    wxString text;
    WriteContainer(buffer, state, text);
    output += text;
    // Footnote definitions stand after the whole body. The store is then emptied, or the next
    // document written would repeat them.
    output += m_footnoteText;
    m_footnoteText.clear();
    return true;
}

// Tries the number in the style name first and the outline level second. The level is set only
// when the result is true.
bool wxRichTextMarkdownWriter::GetHeadingLevel(const wxRichTextAttr& attributes, int& level) const
{
    wxArrayString prefixes;
    if (m_headingPrefixes.empty()) {
        prefixes.Add("Heading ");
        prefixes.Add("h");
    } else {
        wxStringTokenizer items(m_headingPrefixes, "|", wxTOKEN_RET_EMPTY_ALL);
        while (items.HasMoreTokens()) {
            // Trimming takes the blank off the end of each prefix, so it is put back: "Heading"
            // must be followed by a blank, while in "h2" the number comes directly after the
            // letter.
            wxString prefix = items.GetNextToken().Trim(true).Trim(false);
            if (prefix != "h")
                prefix += " ";
            prefixes.Add(prefix);
        }
    }
    wxString name = attributes.GetParagraphStyleName();
    // Whatever follows a plus sign is a variation on the named style: "Heading 2 + centred" counts
    // as "Heading 2".
    if (name.Contains("+"))
        name = name.BeforeFirst('+').Trim(true).Trim(false);
    for (const wxString& prefix : prefixes) {
        if (prefix.empty() || !name.StartsWith(prefix))
            continue;
        wxString rest = name.Mid(prefix.length());
        // The number is what stands before the next blank or underscore: "Heading 2_wide" leaves
        // "2_wide", then "2". The digit test rejects names that only share the prefix, such as
        // "html" with "h".
        rest.Replace("_", " ");
        rest = rest.BeforeFirst(' ');
        long number = 0;
        if (!rest.empty() && rest.find_first_not_of("0123456789") == wxString::npos && rest.ToLong(&number) &&
            number > 0) {
            // Markdown has six heading levels, so "Heading 9" becomes 6.
            level = static_cast<int>(std::min(number, 6L));
            return true;
        }
    }
    // Styles the user lists as headings but that carry no number take the outline level, which
    // counts from 0 where Markdown counts from 1. Matches refuses an empty list, so this applies
    // only to configured prefixes.
    if (Matches(m_headingPrefixes, name) && attributes.HasOutlineLevel()) {
        level = attributes.GetOutlineLevel() + 1;
        return true;
    }
    return false;
}

// Writes what stands before a paragraph's text, be it list indentation, a list marker or heading
// signs, and brings the open list levels up to date. A paragraph belongs to a list only when it
// has both a left indent and a bullet style; any other ends the lists that are open.
void wxRichTextMarkdownWriter::WriteParagraphPrefix(const wxRichTextAttr& attributes, bool heading,
                                                    int headingLevel, MarkdownListState& state,
                                                    wxString& output)
{
    const bool listParagraph = attributes.HasLeftIndent() && attributes.HasBulletStyle();
    if (!listParagraph) {
        state.CloseLevels(-1000, output, true);
        if (heading)
            output << wxString('#', headingLevel) << " ";
        return;
    }

    // The outline level decides when there is one, with negative values raised to 0. Without it,
    // the list style is asked which of its levels fits the paragraph's indent.
    int level = attributes.GetOutlineLevel();
    if (attributes.HasOutlineLevel()) {
        level = std::max(0, level);
    } else {
        const wxString listStyle = attributes.GetListStyleName();
        if (!listStyle.empty() && m_styleSheet)
            if (wxRichTextListStyleDefinition* list = m_styleSheet->FindListStyle(listStyle, true))
                level = list->FindLevelForIndent(attributes.GetLeftIndent());
    }

    // Another list style at the depth reached so far means that a new list begins, so the old one
    // is closed completely. With one level open, an item of level 0 in a different style starts
    // afresh. In other cases only the deeper levels close.
    if (level == static_cast<int>(state.m_levels.GetCount()) - 1 &&
        attributes.GetListStyleName() != state.m_lastListStyle)
        state.CloseLevels(-1000, output, true);
    else
        state.CloseLevels(level, output, true);
    // Has to follow CloseLevels, which clears the name when the last level goes.
    state.m_lastListStyle = attributes.GetListStyleName();

    const int bulletStyle = attributes.GetBulletStyle();
    bool continuation = (bulletStyle & wxTEXT_ATTR_BULLET_STYLE_CONTINUATION) != 0;
    wxString marker;
    // A numbered paragraph shows its number in digits whatever its style, so number 3 gives "3. ".
    // A style that fits neither case leaves the marker empty.
    if ((bulletStyle & 0x1F) && attributes.HasBulletNumber())
        marker = wxString::Format("%d. ", attributes.GetBulletNumber());
    else if (attributes.HasBulletStyle() && (bulletStyle & 0x260))
        marker = "* ";

    // Level -1 stands for an unknown level. When either side is unknown, the left indents are
    // compared instead.
    const bool byLevel = level != -1 && (state.m_levels.IsEmpty() || state.m_levels.Last() != -1);
    const bool deeper =
        state.m_levels.IsEmpty() ||
        (byLevel ? level > state.m_levels.Last() : attributes.GetLeftIndent() > state.m_indents.Last());
    if (deeper) {
        state.m_indents.Add(attributes.GetLeftIndent());
        state.m_levels.Add(level);
        // The width of the first marker of a level sets how far its children are indented: 2 for
        // "* ", 4 for "10. ". A paragraph without a marker counts as 2.
        state.m_markerWidths.Add(marker.empty() ? 2 : static_cast<int>(marker.length()));
        // The first paragraph of a level has no item before it to continue, so it gets its own
        // marker.
        continuation = false;
    }

    // A nested item stands under the text of its parent item, wherever that begins: two columns
    // after a bullet, three or more after a number.
    int indent = 0;
    // The last width belongs to this paragraph's own level and is left out. Widths of 3, 2 and 2
    // put an item of the third level at column 5.
    for (size_t i = 0; i + 1 < state.m_markerWidths.GetCount(); ++i)
        indent += state.m_markerWidths[i];
    output << wxString(' ', indent);

    // The item's previous paragraph ended with a single newline. One more makes a blank line, and
    // the four blanks that follow keep the text inside the item.
    if (continuation)
        output << "\n    ";
    else
        output << marker;
    if (heading)
        output << wxString('#', headingLevel) << " ";
}

// In a table a newline would end the row, so a blank parts the paragraphs. List items get one
// newline, which keeps the list together, and other paragraphs a blank line unless the output ends
// with one already.
void wxRichTextMarkdownWriter::EndParagraph(MarkdownListState& state, wxString& output)
{
    if (m_tableDepth > 0)
        output << " ";
    else if (!state.m_levels.IsEmpty())
        output << "\n";
    else if (!output.EndsWith("\n\n"))
        output << "\n\n";
}

// For each paragraph it writes the prefix, the anchor, the objects with their marks and the
// paragraph's end; children that are not paragraphs are skipped. A formatting mark opens at the
// first object that has it and closes when the next object lacks it, so neighbouring runs share
// one pair. Lists left open at the end are closed here, so the caller gets its state back empty.
bool wxRichTextMarkdownWriter::WriteContainer(wxRichTextParagraphLayoutBox* container,
                                              MarkdownListState& state, wxString& output)
{
    wxRichTextObjectList& paragraphs = container->GetChildren();
    for (wxRichTextObjectList::compatibility_iterator node = paragraphs.GetFirst(); node;
         node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        const wxRichTextAttr paragraphAttributes = ParagraphAttributes(paragraph);
        int headingLevel = 0;
        const bool heading = GetHeadingLevel(paragraphAttributes, headingLevel);
        const wxString styleName = paragraphAttributes.GetParagraphStyleName();
        const bool preformatted = IsPreformattedStyle(styleName);
        if (preformatted) {
            // A code block cannot stand inside a list that is still open.
            state.CloseLevels(-1000, output, true);
            // Stays set across consecutive preformatted paragraphs, which form one code block.
            // Markdown shows the text of such a block literally, so no escapes, marks, links or
            // anchors are written while it is set.
            state.m_inPreformattedBlock = 1;
            output << "    ";
        } else {
            if (IsBlockquoteStyle(styleName)) {
                state.CloseLevels(-1000, output, true);
                output << "> ";
            }
            WriteParagraphPrefix(paragraphAttributes, heading, headingLevel, state, output);
        }
        const bool inBlock = state.m_inPreformattedBlock != 0;

        // A paragraph that is a bookmark's place: links from elsewhere lead to its start.
        const wxString anchor = paragraph->GetProperties().GetPropertyString("Id");
        if (!anchor.empty() && !inBlock)
            output << "<a name=\"" << QuoteEscaped(anchor) << "\"></a>";

        // Tracks which marks are running, and beside it whether each was opened as HTML, so that
        // the closing form matches the opening one.
        bool open[kMarkCount] = {};
        bool asHTML[kMarkCount] = {};
        bool inCode = false;
        // Only the first run that is not empty stands at the start of a line and needs the
        // line-start escapes.
        bool firstRun = true;
        wxRichTextObjectList& children = paragraph->GetChildren();
        for (wxRichTextObjectList::compatibility_iterator child = children.GetFirst(); child;
             child = child->GetNext()) {
            wxRichTextObject* object = child->GetData();
            wxRichTextObject* next = child->GetNext() ? child->GetNext()->GetData() : nullptr;
            const wxRichTextAttr attributes = ObjectAttributes(object, paragraphAttributes);
            const wxRichTextAttr nextAttributes =
                next ? ObjectAttributes(next, paragraphAttributes) : wxRichTextAttr();
            wxRichTextLinkSpec link;
            link.Parse(GetObjectURL(object));
            auto* text = wxDynamicCast(object, wxRichTextPlainText);

            // Collected first and written later, because blanks at the start of the run have to
            // come before it. After a text run the same variable holds the blanks taken from the
            // run's end.
            wxString opening;
            if (!inBlock) {
                if (!link.GetBookmark().empty())
                    opening << "<a name=\"" << QuoteEscaped(link.GetBookmark()) << "\"></a>";
                if (IsCodeStyle(attributes.GetCharacterStyleName()) && !inCode) {
                    opening << "`";
                    inCode = true;
                }
                // A mark that the heading's own style carries is left out, since the heading signs
                // stand for it already: a bold "Heading 1" gives "# Title" without asterisks. The
                // closing loop repeats the test to match.
                for (size_t m = 0; m < kMarkCount; ++m)
                    if (kMarks[m].has(attributes) && !open[m] &&
                        !(heading && kMarks[m].has(paragraphAttributes))) {
                        // The span runs on over the following objects that carry the mark.
                        wxRichTextObjectList::compatibility_iterator end = child;
                        while (end->GetNext() && kMarks[m].has(ObjectAttributes(end->GetNext()->GetData(),
                                                                                paragraphAttributes)))
                            end = end->GetNext();
                        // The edge characters are taken without their blanks, because those end up
                        // outside the marks. An object that is not text counts as "!".
                        wxString lead = text ? text->GetText() : wxString();
                        lead.Trim(false);
                        wxString tail = wxDynamicCast(end->GetData(), wxRichTextPlainText)
                                            ? wxDynamicCast(end->GetData(), wxRichTextPlainText)->GetText()
                                            : wxString("!");
                        tail.Trim(true);
                        const wxUniChar before = output.empty() ? wxUniChar(0) : output.Last();
                        const wxUniChar first =
                            text ? (lead.empty() ? wxUniChar(0) : lead[0]) : wxUniChar('!');
                        const wxUniChar last = tail.empty() ? wxUniChar(0) : tail.Last();
                        const wxUniChar after =
                            EdgeOf(end->GetNext() ? end->GetNext()->GetData() : nullptr, true);
                        // Bold "(x)" directly after "word" has "d" before it and "(" first, so it
                        // is written with the strong element. Marks without an HTML form always
                        // use their Markdown one.
                        asHTML[m] = kMarks[m].htmlOpen && !EmphasisCanStand(before, first, last, after);
                        opening << (asHTML[m] ? kMarks[m].htmlOpen : kMarks[m].open);
                        open[m] = true;
                    }
            }

            if (text) {
                wxString run = text->GetText();
                run.Replace(wxString(kLineBreak), m_tableDepth > 0 ? " " : "  \n");
                // Capitals are an effect laid over text stored as it was typed. Markdown has
                // nothing like it, so the letters themselves are changed.
                if (HasEffect(attributes, wxTEXT_ATTR_EFFECT_CAPITALS) ||
                    HasEffect(attributes, wxTEXT_ATTR_EFFECT_SMALL_CAPITALS))
                    run.MakeUpper();
                if (!inCode && !inBlock) {
                    // The line-start step leaves markers that EscapeMarkdown below turns into
                    // backslashes. In the opposite order the marker text would show up in the
                    // document.
                    if (firstRun && !run.empty())
                        EscapeMarkdownLineStart(run);
                    EscapeMarkdown(run);
                    // A cell ends at the first bar that is not escaped.
                    if (m_tableDepth > 0)
                        run.Replace("|", "\\|");
                }
                if (!run.empty())
                    firstRun = false;
                // Emphasis next to a blank is not emphasis in CommonMark: the blanks go outside.
                if (!opening.empty() && !inBlock) {
                    // Blanks at the front are written ahead of the marks, so bold " word" becomes
                    // a blank and then "**word". A run of nothing but blanks is left whole.
                    const size_t words = run.find_first_not_of(' ');
                    const size_t lead = words == wxString::npos ? 0 : words;
                    output << run.Left(lead);
                    run = run.Mid(lead);
                }
                output << opening;
                // The bracket opens inside the marks, and the link is finished before they close,
                // so a bold link reads "**[text](target)**".
                if (!link.GetTarget().empty() && !inBlock)
                    output << "[";
                wxString trailing;
                if (!inBlock) {
                    // Blanks at the end are held back until the closing marks are out: bold "word
                    // " becomes "**word** ". A run that is all blanks has nothing to cut and keeps
                    // them.
                    const size_t last = run.find_last_not_of(' ');
                    if (last != wxString::npos && last + 1 < run.length()) {
                        trailing = run.Mid(last + 1);
                        run.Truncate(last + 1);
                    }
                }
                output << run;
                if (!link.GetTarget().empty() && !inBlock) {
                    output << "](" << LinkDestination(link.GetTarget());
                    const wxString title = object->GetProperties().GetPropertyString("Title");
                    if (!title.empty())
                        output << " \"" << QuoteEscaped(title) << "\"";
                    output << ")";
                }
                opening = trailing;
            } else {
                // Objects that are not text have no blanks to move, so the marks go out at once.
                // Clearing the variable keeps them from being written again at the end of the
                // loop, where held-back blanks are expected.
                output << opening;
                opening.clear();
                if (auto* image = wxDynamicCast(object, wxRichTextImage)) {
                    WriteImage(image, output);
                } else if (wxDynamicCast(object, wxRichTextImageField)) {
                    WriteDrawing(object, output);
                } else if (IsSpecialObject(object)) {
                    // A special object's kind supplies its own text, which is escaped like typed
                    // text except inside code. An object that exports no text is tried as a
                    // footnote.
                    wxRichTextSpecialObject special(wxRichTextSpecialObjectTemplates::GetCurrent(), object);
                    wxRichTextSpecialObjectTemplate* kind = special.GetTemplate();
                    if (special.GetTemplateName() == "hrule") {
                        output << "\n-----------\n";
                    } else if (kind && kind->CanExportText(special, object)) {
                        wxString plain;
                        if (!(kind->GetExportFlags(special, object, 2) & 0x40))
                            plain = kind->GetTextStart(special, object, 2);
                        plain += kind->GetTextEnd(special, object, 2);
                        if (!inCode && !inBlock)
                            EscapeMarkdown(plain);
                        output << plain;
                    } else if (!inBlock && IsFootnoteObject(object)) {
                        WriteFootnote(object, output);
                    }
                } else if (auto* table = wxDynamicCast(object, wxRichTextTable)) {
                    WriteTable(table, output);
                } else if (auto* box = wxDynamicCast(object, wxRichTextParagraphLayoutBox)) {
                    // A list state of its own keeps the box's lists from continuing or closing
                    // those around it.
                    MarkdownListState inner;
                    WriteContainer(box, inner, output);
                } else if (auto* field = wxDynamicCast(object, wxRichTextField)) {
                    if (field->GetProperties().HasProperty("Field-Value"))
                        output << field->GetProperties().GetPropertyString("Field-Value");
                }
            }

            if (!inBlock) {
                wxString closing;
                // Runs backwards so that marks nest: bold italic text opens with "**" and then
                // "*", and closes with "*" and then "**". Comparing before decrementing lets the
                // unsigned index reach 0 and stop there.
                for (size_t m = kMarkCount; m-- > 0;)
                    if (open[m] && kMarks[m].has(attributes) &&
                        !(heading && kMarks[m].has(paragraphAttributes)) &&
                        (!next || !kMarks[m].has(nextAttributes))) {
                        closing << (asHTML[m] ? kMarks[m].htmlClose : kMarks[m].close);
                        open[m] = false;
                    }
                if (inCode && (!next || !IsCodeStyle(nextAttributes.GetCharacterStyleName()))) {
                    closing << "`";
                    inCode = false;
                }
                output << closing;
            }
            // The blanks held back from the end of a run follow its closing marks.
            output << opening;
        }
        // Whatever is still open ends with its paragraph.
        if (!inBlock) {
            for (size_t m = kMarkCount; m-- > 0;)
                if (open[m])
                    output << (asHTML[m] ? kMarks[m].htmlClose : kMarks[m].close);
            if (inCode)
                output << "`";
        }

        if (!inBlock) {
            EndParagraph(state, output);
        } else {
            // One newline lets the next preformatted paragraph join the same code block. Only when
            // something else follows does a blank line end the block and the flag drop, so the
            // next paragraph is escaped and marked again.
            output << "\n";
            wxRichTextParagraph* following =
                node->GetNext() ? wxDynamicCast(node->GetNext()->GetData(), wxRichTextParagraph) : nullptr;
            if (!following || !IsPreformattedStyle(ParagraphAttributes(following).GetParagraphStyleName())) {
                output << "\n";
                state.m_inPreformattedBlock = 0;
            }
        }
    }
    state.CloseLevels(-1000, output, true);
    return true;
}

// Writes the reference into the text and stores the definition in m_footnoteText, which
// WriteDocument appends at the end. The note's content goes through WriteContainer with a list
// state of its own.
void wxRichTextMarkdownWriter::WriteFootnote(wxRichTextObject* object, wxString& output)
{
    wxRichTextSpecialObject special;
    special.ReadFromObject(object);
    wxRichTextFootnote note(special);
    MarkdownExportState& shared = ExportState();
    // Taken before the note's content is written, so a note inside this one gets a later number.
    const int number = shared.m_footnoteCounter++;

    wxString body;
    MarkdownListState state;
    WriteContainer(&note.GetContent(), state, body);
    // Newlines at both ends are cut, so the text begins right after the colon and the definition
    // ends with exactly one blank line.
    while (body.EndsWith("\n"))
        body.RemoveLast();
    while (body.StartsWith("\n"))
        body.Remove(0, 1);
    // The note's later lines belong to its definition only when indented.
    body.Replace("\n", "\n    ");
    // Takes the indentation off blank lines again: two paragraphs "a" and "b" end up as "a", an
    // empty line, and "b" behind four blanks.
    body.Replace("\n    \n", "\n\n");
    const wxString reference = wxString::Format("[^%d]", number);
    output << reference;
    m_footnoteText << reference << ": " << body << "\n\n";
}

void wxRichTextMarkdownWriter::WriteTable(wxRichTextTable* table, wxString& output)
{
    // While this is above zero, line breaks and paragraph ends become blanks and bars are escaped.
    // It is a count and not a flag, so the end of a table inside a cell does not switch this off
    // for the outer one. It has to be lowered again on leaving.
    ++m_tableDepth;
    // A row at the start of a line opens the table.
    if (!output.empty() && !output.EndsWith("\n"))
        output << "\n\n";
    bool alignmentDone = false;
    for (int row = 0; row < table->GetRowCount(); ++row) {
        wxArrayString cells;
        wxArrayString alignments;
        for (int column = 0; column < table->GetColumnCount(); ++column) {
            wxRichTextCell* cell = table->GetCell(row, column);
            // Cells that are not shown, such as those covered by a merged neighbour, add neither
            // text nor an alignment.
            if (!cell || !cell->IsShown())
                continue;
            wxString text;
            MarkdownListState state;
            WriteContainer(cell, state, text);
            // Newlines still come from lists and objects inside the cell, and any of them would
            // break the row.
            text.Replace("\n", " ");
            cells.Add(text.Trim(true).Trim(false));
            wxString alignment = " --- ";
            // The alignment of the cell's first paragraph speaks for the cell. Only the first
            // row's alignments are used, as a Markdown table states them once for each column.
            if (wxRichTextParagraph* first =
                    cell->GetChildCount() ? wxDynamicCast(cell->GetChild(0), wxRichTextParagraph) : nullptr) {
                const wxRichTextAttr attributes = ParagraphAttributes(first);
                if (attributes.HasAlignment() && attributes.GetAlignment() == wxTEXT_ALIGNMENT_RIGHT)
                    alignment = "---:";
                else if (attributes.HasAlignment() && attributes.GetAlignment() == wxTEXT_ALIGNMENT_CENTRE)
                    alignment = ":---:";
            }
            alignments.Add(alignment);
        }
        wxString line = "| ";
        for (size_t i = 0; i < cells.GetCount(); ++i)
            line << (i ? " | " : "") << cells[i];
        output << line << " |\n";
        // The rule has to follow the first row directly, since it makes that row the header and
        // the lines a table. Two columns with the second aligned right give "| --- |---:|".
        if (!alignmentDone) {
            alignmentDone = true;
            wxString rule = "|";
            for (size_t i = 0; i < alignments.GetCount(); ++i)
                rule << (i ? "|" : "") << alignments[i];
            output << rule << "|\n";
        }
    }
    output << "\n";
    --m_tableDepth;
}

// Gives "image1", or "ch_image1" with the prefix "ch". Each call uses up a number, even if the
// picture cannot be written afterwards.
wxString wxRichTextMarkdownWriter::NextGeneratedName()
{
    const wxString stem = m_imageNamePrefix.empty() ? wxString("image") : m_imageNamePrefix + "_image";
    return stem + wxString::Format("%d", ExportState().m_imageCounter++);
}

// Writes the picture link, with a path relative to the output folder, and records the file on its
// first use.
void wxRichTextMarkdownWriter::WriteReference(const wxString& path, const wxString& alt,
                                              const wxString& title, wxString& output)
{
    const wxString fileName = wxFileName(path).GetFullName();
    wxString escaped = fileName;
    // The percent sign goes first, or those brought in by the other two replacements would be
    // encoded again: "a#1%.png" becomes "a%231%25.png".
    escaped.Replace("%", "%25");
    escaped.Replace("#", "%23");
    escaped.Replace(":", "%3A");
    const wxString link = m_assetFolder.empty() ? escaped : m_assetFolder + "/" + escaped;
    wxString shownAlt = alt;
    shownAlt.Replace(wxString(kLineBreak), " ");
    EscapeMarkdown(shownAlt);
    output << "![" << shownAlt << "](" << link << " \"" << QuoteEscaped(title) << "\")";
    MarkdownExportState& shared = ExportState();
    // A file used several times is listed once. Both arrays grow together here, and the name is
    // recorded without the link's percent-encoding, as it is on disk.
    if (shared.m_files.Index(path, true) == wxNOT_FOUND) {
        shared.m_files.Add(path);
        shared.m_names.Add(m_assetFolder.empty() ? fileName : m_assetFolder + "/" + fileName);
    }
}

// Writes the picture's file and then its link. When it returns false nothing was added to the
// output, so no link points to a picture that failed.
bool wxRichTextMarkdownWriter::WriteImageBlock(const wxRichTextImageBlock& block, const wxString& name,
                                               const wxString& alt, const wxString& title, wxString& output)
{
    if (!block.IsOk() || block.GetDataSize() == 0)
        return false;
    wxString base;
    // The object's name gives the file name without its folder and extension. If nothing usable is
    // left of it, a generated name takes its place.
    if (m_useObjectNames && !name.empty()) {
        wxString stem = wxFileName(name).GetName();
        base = MakeSafeFilename(stem, false, true, false);
    }
    if (base.empty())
        base = NextGeneratedName();
    wxFileName folder = wxFileName::DirName(m_outputFolder);
    if (!m_assetFolder.empty())
        folder.AppendDir(m_assetFolder);
    const wxString path = m_imageOptions.GetOutputFileName(block, folder.GetPath() + wxFILE_SEP_PATH + base);
    if (path.empty())
        return false;
    // A listed path was written earlier in the export, so only the link is added. The folder is
    // made when the first file needs it.
    if (ExportState().m_files.Index(path, true) == wxNOT_FOUND) {
        if (!folder.DirExists())
            folder.Mkdir(wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        if (!m_imageOptions.WriteImage(block, path))
            return false;
    }
    WriteReference(path, alt, title, output);
    return true;
}

void wxRichTextMarkdownWriter::WriteImage(wxRichTextImage* image, wxString& output)
{
    const wxRichTextProperties& properties = image->GetProperties();
    // A picture marked to keep its format is written as it is stored, as in the HTML output.
    const wxRichTextImageExportOptions options = m_imageOptions;
    if (wxRichTextHTMLAdvHandler::IsPropertyTrue(properties, "PreserveOriginalFormat")) {
        m_imageOptions.m_convertToJPEG = false;
        m_imageOptions.m_convertGIFToPNG = false;
    }
    // The options belong to the writer, so changes made for this picture must not reach the next
    // one. The destructor puts the saved copy back however the function is left.
    struct OptionsBack
    {
        wxRichTextImageExportOptions& m_options;
        const wxRichTextImageExportOptions m_saved;
        ~OptionsBack() { m_options = m_saved; }
    } back{m_imageOptions, options};
    WriteImageBlock(image->GetImageBlock(), properties.GetPropertyString("Name"),
                    properties.GetPropertyString("Alt"), properties.GetPropertyString("Title"), output);
}

// Stores a drawing's text form, MathML or SVG, as a file and links to it like a picture. Names are
// chosen as in WriteImageBlock, but the caller gives the extension.
void wxRichTextMarkdownWriter::WriteDrawingFile(const wxString& text, const wxString& extension,
                                                const wxString& name, const wxString& alt,
                                                const wxString& title, wxString& output)
{
    wxString base;
    if (m_useObjectNames && !name.empty())
        base = MakeSafeFilename(wxFileName(name).GetName(), false, true, false);
    if (base.empty())
        base = NextGeneratedName();
    wxFileName folder = wxFileName::DirName(m_outputFolder);
    if (!m_assetFolder.empty())
        folder.AppendDir(m_assetFolder);
    const wxString path = folder.GetPath() + wxFILE_SEP_PATH + base + "." + extension;
    if (ExportState().m_files.Index(path, true) == wxNOT_FOUND) {
        if (!folder.DirExists())
            folder.Mkdir(wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFFile file(path, "wb");
        // The length written is that of the UTF-8 bytes, which exceeds the number of characters
        // when the text is not plain ASCII.
        const wxScopedCharBuffer bytes = text.utf8_str();
        if (file.IsOpened())
            file.Write(bytes.data(), bytes.length());
    }
    WriteReference(path, alt, title, output);
}

// Writes each form of the drawing that is both wanted and present, so one drawing can give up to
// three files and links. Without the "drawing-object" template nothing is written.
void wxRichTextMarkdownWriter::WriteDrawing(wxRichTextObject* drawing, wxString& output)
{
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    auto* kind =
        registry ? wxDynamicCast(registry->FindTemplate("drawing-object"), wxRichTextDrawingObjectTemplate)
                 : nullptr;
    if (!kind)
        return;
    wxRichTextDrawingInfo info;
    info.ReadFromField(drawing);
    wxString formats = kind->GetOptions().GetString("Formats");
    formats = formats.Lower().Trim(true).Trim(false);
    bool mathML = true;
    bool svg = true;
    bool bitmap = true;
    // An empty setting and "all" both keep the three forms. With any other value but "none", the
    // formats chosen for the drawing's tag decide.
    if (formats == "none") {
        mathML = svg = bitmap = false;
    } else if (!formats.empty() && formats != "all") {
        const wxArrayString chosen = kind->GetFormatsForTags(info.m_tag);
        mathML = chosen.Index("mathml", false) != wxNOT_FOUND;
        svg = chosen.Index("svg", false) != wxNOT_FOUND;
        bitmap = chosen.Index("bitmap", false) != wxNOT_FOUND;
    }
    const bool hasBitmap = info.m_imageBlock.IsOk() && info.m_imageBlock.GetDataSize() > 0;
    mathML = mathML && !info.m_mathML.empty();
    svg = svg && !info.m_svg.empty();
    bitmap = bitmap && hasBitmap;
    // When no wanted form is present, the bitmap steps in if there is one. A setting of "svg" with
    // a drawing that holds only a bitmap therefore still shows a picture, and so does "none".
    if (!mathML && !svg && !bitmap)
        bitmap = hasBitmap;
    // With object names in use, the forms share a name and differ by extension, as in "fig.mathml"
    // and "fig.svg"; otherwise each takes a number of its own.
    if (mathML)
        WriteDrawingFile(info.m_mathML, "mathml", info.m_name, info.m_alt, info.m_title, output);
    if (svg)
        WriteDrawingFile(info.m_svg, "svg", info.m_name, info.m_alt, info.m_title, output);
    if (bitmap)
        WriteImageBlock(info.m_imageBlock, info.m_name, info.m_alt, info.m_title, output);
}
