/*
 * Turns a rich-text document into plain text or Markdown on a stream. WriteTextContent loads the
 * document into a local buffer, applies the output styles, rewrites the project links and hands
 * the buffer to WriteBufferAsText. There the configuration picks the Markdown writer or the plain
 * layout, in which ParagraphText gathers a paragraph's characters and FormatTextParagraph indents,
 * aligns and wraps them. The list of built sections is state shared by the whole process: it has
 * to be set before a build writes its first section, because the link step reads it for each
 * document.
 */
#include "documents/RichTextTextContent.h"

#include "documents/DocumentOutputServices.h"
#include "documents/RichTextHTMLContent.h"
#include "documents/qbRichTextScrap.h"
#include "formats/wxRichTextMarkdownWriter.h"
#include "framework/tsDocumentLoadGuard.h"
#include "project/ProjectBuildServices.h"
#include "project/ebNavMap.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbLinkResolutionContext.h"
#include "project/qbProject.h"
#include "richtextutils/BufferWalkers.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/richtext/richtextstyles.h>
#include <wx/txtstrm.h>

#include <cmath>
#include <memory>

namespace {

const wxChar kLineBreak = 0x1D;

// Returns a reference to the one static pointer, so SetTextBuildSections can assign through it and
// the link step reads the same value. Null until first set.
const wxArrayInt*& BuildSections()
{
    static const wxArrayInt* sections = nullptr;
    return sections;
}

// The flags say which effects the attributes state at all, the effects say whether they are on.
// Both bits are needed, since an effect that is stated but switched off has its flag set and its
// value clear.
bool HasCapitals(const wxRichTextAttr& attributes)
{
    return attributes.HasTextEffects() && (attributes.GetTextEffectFlags() & wxTEXT_ATTR_EFFECT_CAPITALS) &&
           (attributes.GetTextEffects() & wxTEXT_ATTR_EFFECT_CAPITALS);
}

// Rounds down for negative values too, where integer division would round toward zero: -5 gives
// -3, not -2. Centring around a column relies on this when the text is longer than the room.
int FloorHalf(int value)
{
    return static_cast<int>(std::floor(value / 2.0));
}

// The text a plain-text paragraph shows: its runs and what its fields and objects give as text.
wxString ParagraphText(wxRichTextParagraph* paragraph, bool wrap)
{
    wxString text;
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        wxRichTextObject* object = node->GetData();
        // Capitals are tested on each child by itself, so one paragraph can mix capitalised and
        // ordinary runs.
        const bool capitals = HasCapitals(object->GetAttributes());
        if (auto* run = wxDynamicCast(object, wxRichTextPlainText)) {
            wxString part = run->GetText();
            // A line break of the editor ends a line where lines are not laid out again.
            part.Replace(wxString(kLineBreak), wrap ? " " : "\n");
            text << (capitals ? part.Upper() : part);
            continue;
        }
        // Plain runs have been dealt with above; a child that is neither a run nor a special
        // object, such as a picture without a template, adds nothing to the text.
        if (!IsSpecialObject(object))
            continue;
        wxRichTextSpecialObject special(registry, object);
        wxRichTextSpecialObjectTemplate* kind = special.GetTemplate();
        if (special.IsValid() && kind && kind->CanExportText(special, object)) {
            // With bit 0x40 in the export flags the start text is left out and the end text stands
            // alone.
            if (!(kind->GetExportFlags(special, object, 2) & 0x40))
                text << kind->GetTextStart(special, object, 2);
            text << kind->GetTextEnd(special, object, 2);
        } else if (wxDynamicCast(object, wxRichTextField) &&
                   object->GetProperties().HasProperty("Field-Value")) {
            // The fallback for a field that no template can export: the value stored in its own
            // properties is shown.
            const wxString value = object->GetProperties().GetPropertyString("Field-Value");
            text << (capitals ? value.Upper() : value);
        }
    }
    return text;
}

// Links to places in the project ("doc:" with a document id and a bookmark) lead to the file the
// target section is written to, or to the place itself when that file is this one (one file for
// the whole book leaves every section without a name of its own). A link to a document that has
// no place in the output keeps its text and loses its target.
void ResolveTextDocumentLinks(qbProject& project, wxRichTextBuffer& buffer, qbRichTextScrap& document)
{
    VisitDocumentLinks(&buffer, [&](wxRichTextObject* object, wxRichTextLinkSpec& link, const wxString&,
                                    bool parsed, long id, wxString& bookmark) {
        // Stays empty when the link could not be parsed or its document was not found, and an
        // empty target is what removes the link.
        wxString target;
        if (parsed) {
            auto* section = wxDynamicCast(project.FindDocumentById(static_cast<int>(id)), qbRichTextScrap);
            // Without a list any section of the project counts as built. With one, a section
            // outside it is treated like a document that was not found.
            if (section && BuildSections() && BuildSections()->Index(section->GetId()) == wxNOT_FOUND)
                section = nullptr;
            const wxString file = section ? section->GetSafeFileName() : wxString();
            const wxString own = document.GetSafeFileName();
            // Three cases count as "this file": no file name, the same file name, or the document
            // itself. With bookmark "intro" the target is then "#intro"; for a section written to
            // "b.txt" it is "b.txt#intro". Without a bookmark a link into this file ends up with
            // no target.
            if (section && (file.empty() || file == own || section == &document))
                target = bookmark.empty() ? wxString() : "#" + bookmark;
            else if (section)
                target = file + (bookmark.empty() ? wxString() : "#" + bookmark);
        }
        link.SetTarget(target);
        SetObjectURL(object, link.Format());
    });
}

} // namespace

void SetTextBuildSections(const wxArrayInt* sections)
{
    // Keeps the pointer, not a copy: the array must outlive the build, and the caller passes null
    // before it goes.
    BuildSections() = sections;
}

bool FormatTextParagraph(wxString& result, const wxString& paragraphText, const wxRichTextAttr& attributes,
                         bool wrap, int charactersPerLine, double characterWidth, int extraLeftIndent,
                         int extraRightIndent, bool addBlankLines, bool unwrapped)
{
    wxString text = paragraphText;
    // Covers capitals set on the paragraph as a whole; ParagraphText has already handled those set
    // on single runs.
    if (HasCapitals(attributes))
        text.MakeUpper();
    const bool centred = attributes.HasAlignment() && attributes.GetAlignment() == wxTEXT_ALIGNMENT_CENTRE;
    const bool right = attributes.HasAlignment() && attributes.GetAlignment() == wxTEXT_ALIGNMENT_RIGHT;

    int left = 0;
    int rightIndent = 0;
    int extraLeft = 0;
    int extraRight = 0;
    // A width of zero means no indents at all, and the test also keeps the divisions below from
    // dividing by zero.
    if (characterWidth != 0) {
        // Indents are in tenths of a millimetre and the width in millimetres, hence the factor of
        // ten. With a width of 2.6 the unit is 26, so a left indent of 100 gives 3 characters
        // (3.8, cut down).
        const double unit = 10 * characterWidth;
        // The left indent and the sub-indent are added before clamping, so a negative sub-indent
        // can cancel the left indent but never pull the text past the margin.
        const int leftTenths =
            attributes.HasLeftIndent()
                ? std::max(0, static_cast<int>(attributes.GetLeftIndent() + attributes.GetLeftSubIndent()))
                : 0;
        const int rightTenths =
            attributes.HasRightIndent() ? std::max(0, static_cast<int>(attributes.GetRightIndent())) : 0;
        left = static_cast<int>(leftTenths / unit);
        rightIndent = static_cast<int>(rightTenths / unit);
        extraLeft = static_cast<int>(extraLeftIndent / unit);
        extraRight = static_cast<int>(extraRightIndent / unit);
    }

    // The order of the tests matters: a continuation paragraph gets three blanks, the width of "1.
    // ", even when it also carries a number, and a number wins over a bullet sign.
    wxString prefix;
    const int bulletStyle = attributes.HasBulletStyle() ? attributes.GetBulletStyle() : 0;
    if (bulletStyle & wxTEXT_ATTR_BULLET_STYLE_CONTINUATION)
        prefix = "   ";
    else if (attributes.HasBulletNumber())
        prefix = wxString::Format("%d. ", attributes.GetBulletNumber());
    else if (bulletStyle & 0x260)
        prefix = "* ";

    // The characters left for text on a line: 80 per line with a left indent of 3 and no others
    // leaves 77. Clamped to zero when the indents use up the line, which sends the text to the
    // unwrapped layout below.
    const int usable = std::max(0, charactersPerLine - extraRight - extraLeft - rightIndent - left);
    wxString formatted;
    // Leaves before any padding, alignment or blank line is worked out.
    if (unwrapped) {
        result << prefix << text << "\n";
        return true;
    }
    // The clamp matters because a negative count turned into size_t would ask for an enormous
    // string.
    auto pad = [](int blanks) { return wxString(' ', static_cast<size_t>(std::max(0, blanks))); };
    if (wrap && usable > 0) {
        wxString remaining = text;
        bool first = true;
        // An empty text never enters the loop, so a wrapped empty paragraph adds no line of its
        // own, only the blank line after it when one is due.
        while (!remaining.empty()) {
            wxString line = remaining.Left(static_cast<size_t>(usable));
            remaining = remaining.Mid(line.length());
            // Steps back to the last blank only when the cut falls inside a word. With 8 usable
            // characters "alpha beta" is cut into "alpha be" and "ta"; the blank at 5 makes the
            // line "alpha" and puts "beta" back in front of the rest.
            if (!remaining.empty() && remaining[0] != ' ' && !line.EndsWith(" ")) {
                const size_t blank = line.rfind(' ');
                // A blank at index 0 is no place to break, as it would leave an empty line. A word
                // longer than the line is therefore cut at the line length.
                if (blank != wxString::npos && blank > 0) {
                    remaining = line.Mid(blank + 1) + remaining;
                    line.Truncate(blank);
                }
            }
            // Drops the blank a break may leave at the start of the next line, which would
            // otherwise shift it against its neighbours.
            const size_t start = line.find_first_not_of(' ');
            line = start == wxString::npos ? wxString() : line.Mid(start);
            if (first) {
                line = prefix + line;
                first = false;
            }
            // Measured after the prefix is added, so the first line is aligned together with its
            // bullet or number. For 77 usable characters, a length of 20 and a left indent of 3,
            // centring pads 28 + 3 = 31 blanks and right alignment 57 + 3 = 60.
            const int length = static_cast<int>(line.length());
            if (centred)
                formatted << pad(FloorHalf(usable - length) + left + extraLeft);
            else if (right)
                formatted << pad(usable - length + left + extraLeft);
            else
                formatted << pad(left + extraLeft);
            formatted << line << "\n";
        }
    } else {
        // With no line length to align within, the left indent serves as the reference column:
        // centred text is laid around it and right-aligned text ends at it. A text of 7 characters
        // centred at column 10 starts after 6 blanks.
        const int length = static_cast<int>(text.length());
        if (centred)
            formatted << pad(FloorHalf(0 - length) + left + extraLeft);
        else if (right)
            formatted << pad(left + extraLeft - length);
        else
            formatted << pad(left + extraLeft);
        formatted << prefix << text << "\n";
    }
    if (addBlankLines || (attributes.HasParagraphSpacingAfter() && attributes.GetParagraphSpacingAfter() > 0))
        formatted << "\n";
    result << formatted;
    return true;
}

void ConfigureMarkdownWriter(wxRichTextMarkdownWriter& writer, const qbBuildConfiguration& configuration,
                             const wxString& outputFolder)
{
    writer.m_outputFolder = outputFolder;
    writer.m_headingPrefixes = configuration.GetString("Heading style prefix");
    writer.m_verbatimParagraphPatterns = configuration.GetString("Verbatim paragraph styles");
    writer.m_verbatimCharacterPatterns = configuration.GetString("Verbatim character styles");
    writer.m_preformattedPatterns = configuration.GetString("Preformatted paragraph styles");
    writer.m_blockquotePatterns = configuration.GetString("Blockquote paragraph styles");
    writer.m_codePatterns = configuration.GetString("Code character styles");
    wxRichTextImageExportOptions& images = writer.m_imageOptions;
    // Empty and "(none)" both switch flattening off; any other value switches it on and is itself
    // passed on as the background.
    const wxString flatten = configuration.GetString("Flatten images");
    images.m_flattenImages = !(flatten.empty() || flatten == "(none)");
    images.m_flattenBackground = images.m_flattenImages ? flatten : wxString();
    images.m_imageQuality = static_cast<int>(configuration.GetLong("Image quality"));
    // "None" leaves the option as it was. "All, converting GIF to PNG" sets both this option and
    // the GIF one below.
    const wxString convert = configuration.GetString("Convert images to JPEG");
    if (convert != "None")
        images.m_convertToJPEG = true;
    images.m_widthInPercent = configuration.GetString("Maximum image width units") == "Percentage";
    images.m_convertGIFToPNG = convert == "All, converting GIF to PNG";
    images.m_maxWidth = static_cast<int>(configuration.GetLong("Maximum image width"));
    images.m_maxHeight = static_cast<int>(configuration.GetLong("Maximum image height"));
    images.m_maxOptimizationWidth =
        static_cast<int>(configuration.GetLong("Maximum image optimization width"));
    images.m_useSVGImages = configuration.GetBool("Use SVG images");
}

bool WriteBufferAsText(wxRichTextBuffer& buffer, wxTextOutputStream& stream, wxRichTextStyleSheet* styleSheet,
                       const qbBuildConfiguration* configuration, const wxString& outputFolder)
{
    // Without a configuration the output is plain text.
    const bool markdown = configuration && configuration->GetString("Text syntax") == "Markdown";
    if (markdown) {
        wxRichTextMarkdownWriter writer;
        ConfigureMarkdownWriter(writer, *configuration, outputFolder);
        // The writer works with the caller's sheet, so the buffer's own is put aside and put back
        // whether or not the writing succeeded.
        wxRichTextStyleSheet* own = buffer.GetStyleSheet();
        buffer.SetStyleSheet(styleSheet);
        wxString text;
        const bool written = writer.WriteDocument(&buffer, text);
        buffer.SetStyleSheet(own);
        stream << text;
        return written;
    }

    // Without a configuration, paragraphs are wrapped at 80 characters with no blank lines added.
    const bool wrap = configuration ? configuration->GetBool("Wrap paragraphs") : true;
    const int perLine = configuration ? static_cast<int>(configuration->GetLong("Characters per line")) : 80;
    const bool blankLines = configuration && configuration->GetBool("Add blank lines");
    wxRichTextObjectIterator paragraphs;
    paragraphs.Init(&buffer, wxRichTextObjectIterator::Descend);
    for (bool more = paragraphs.FirstParagraph(); more && paragraphs.IsParagraph();
         more = paragraphs.NextParagraph()) {
        wxRichTextParagraph* paragraph = paragraphs.GetParagraph();
        wxRichTextAttr attributes = paragraph->GetAttributes();
        // Fresh for each paragraph, because FormatTextParagraph appends to what it is given.
        wxString formatted;
        // Not wrapping also asks for the unwrapped form, so indents, alignment and added blank
        // lines apply to wrapped output only.
        FormatTextParagraph(formatted, ParagraphText(paragraph, wrap), attributes, wrap, perLine,
                            wrap ? 2.6 : 0.0, 0, 0, blankLines, !wrap);
        stream << formatted;
    }
    return true;
}

// A missing project, a document without content and a failed load all count as success with
// nothing written.
bool qbRichTextScrap::WriteTextContent(wxTextOutputStream& stream, wxRichTextStyleSheet& styleSheet,
                                       const wxString& outputFolder)
{
    auto* project = wxDynamicCast(GetProject(), qbProject);
    if (!project)
        return true;
    tsDocumentLoadGuard loadGuard(this);
    if (!HasContent())
        return true;

    wxRichTextStyleSheet* ownSheet = GetOwnStyleSheet();
    // Text output needs no font: the basic style of the HTML output would ask the display for one,
    // and a build from the command line may have none.
    wxRichTextBuffer buffer;
    buffer.SetStyleSheet(ownSheet);
    // The buffer never owns a sheet here: the document's, the copy below or the caller's.
    struct SheetRelease
    {
        wxRichTextBuffer& m_buffer;
        // Declared after the buffer and so destroyed before it, which lets go of the sheet on each
        // return below.
        ~SheetRelease() { m_buffer.SetStyleSheet(nullptr); }
    } release{buffer};
    if (!LoadIntoBuffer(buffer, nullptr))
        return true;

    // The build's own configuration while a book is made, else the project's current one.
    qbBuildConfiguration* configuration = project->GetBuildConfiguration();
    if (!configuration)
        configuration = project->GetCurrentConfiguration();
    std::unique_ptr<wxRichTextStyleSheet> renamedSheet;
    // May point to the copy held by renamedSheet. The styles are therefore merged and the buffer
    // moved to the caller's sheet before that copy is freed.
    wxRichTextStyleSheet* sourceSheet =
        ApplyOutputStyleSubstitutions(configuration, ownSheet, buffer, renamedSheet);
    MergeStyleSheetStyles(&buffer, sourceSheet, &styleSheet);
    buffer.SetStyleSheet(&styleSheet);
    renamedSheet.reset();

    if (configuration)
        qbDocumentOutputServices::Get().PrepareBufferForFormat(project, *configuration, buffer, styleSheet,
                                                               this, "txt");
    // Only this local buffer is changed; the document keeps its "doc:" links.
    ResolveTextDocumentLinks(*project, buffer, *this);
    WriteBufferAsText(buffer, stream, &styleSheet, configuration, outputFolder);
    return true;
}
