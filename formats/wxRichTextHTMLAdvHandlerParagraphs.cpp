// The writer's document frame, paragraph sequence, paragraph start and end, and lists.

#include "richtextutils/CharacterClasses.h"
#include "richtextutils/MarkupNames.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/templates/wxRichTextHTMLObjectTemplate.h"
#include "formats/wxAutomaticStylesHelperHTML.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextHTMLTagDescription.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include "foundation/TextConversions.h"
#include "foundation/wxStringMatch.h"

#include <wx/richtext/richtextstyles.h>
#include <wx/strconv.h>
#include <wx/tokenzr.h>

#include <memory>
#include <vector>

namespace {

// Tenths of a millimetre as millimetres, "%.2f" with a full stop in every locale.
wxString Millimetres(int tenths)
{
    // Dividing by 10.0 keeps the fraction that integer division would lose: 125 tenths become
    // "12.50", not "12.00".
    return FormatDecimal(tenths / 10.0, 2);
}

bool MatchesPatternList(const wxString& patterns, const wxString& name, bool wholeListShortcut)
{
    // An empty list matches no name, so an option left unset switches its feature off instead of
    // applying it to every style.
    if (patterns.empty())
        return false;
    if (wholeListShortcut && name == patterns)
        return true;
    return wxStringMatch(patterns, wxS("|"), true).Matches(name);
}

// Either sign is enough, the attribute flag or a non-empty name. BeginParagraph and EndParagraph
// both ask this about the paragraph's own and its combined attributes, and they must agree on the
// answer or the inner tag of a list item would be opened without being closed.
bool HasListStyle(const wxRichTextAttr& attrs)
{
    return attrs.HasListStyleName() || !attrs.GetListStyleName().empty();
}

} // namespace

bool wxRichTextHTMLAdvHandler::CanHandle(const wxString& filename) const
{
    // AfterLast returns the whole string when there is no dot, so a file called plainly "html"
    // would pass for one with that extension. The comparison below catches this, and the second
    // test wants a dot in the last path component itself. "docs/PAGE.HTM" is accepted because the
    // extension is compared in lower case.
    const wxString extension = filename.AfterLast('.').Lower();
    if (extension == filename.Lower() || filename.AfterLast('/').Find('.') == wxNOT_FOUND)
        return false;
    return extension == wxS("html") || extension == wxS("htm");
}

// The caller has to close open lists first, since the separator is a div and would otherwise land
// between list items. With the option at 1 the div holds an invisible character, so it is not
// empty; any other value gives an empty div that carries just the break property.
void wxRichTextHTMLAdvHandler::WritePageBreakSeparator(wxUTF8TextSink& stream) const
{
    if (m_preserveSpacingAfterPageBreak == 1)
        stream << wxS("<!-- Invisible separator to preserve spacing -->\n<div style=\"")
               << m_pageBreakProperty
               << wxS(": always; visibility: hidden; font-size: 0.1em;\">&#8291;</div>\n");
    else
        stream << wxS("<div style=\"") << m_pageBreakProperty << wxS(": always;\"></div>\n");
}

// Called at the start of WriteDocument, so that one handler can save several times. Identifiers
// left from an earlier run would make WriteParagraphs drop anchors as already written, and a stale
// preformatted flag would end the first paragraph as if a pre element were open. A new
// per-document member belongs here too.
void wxRichTextHTMLAdvHandler::ClearState()
{
    m_inPreformattedBlock = 0;
    m_tableCount = 0;
    m_fontTagOpen = false;
    m_writtenIds.Clear();
    m_manifestProperties.Clear();
    m_openElements.Clear();
    m_closingTexts.Clear();
    m_imageFiles.Clear();
    m_droppedCharacters = 0;
    m_fullTextConversion = -1;
    m_skippedImages.Clear();
    m_usedIdentifiers.Clear();
}

void wxRichTextHTMLAdvHandler::AddUsedIdentifier(const wxString& id)
{
    // Order of first appearance is kept, and empty or repeated names are dropped. The search is
    // linear in the number of names collected so far.
    if (!id.empty() && m_usedIdentifiers.Index(id) == wxNOT_FOUND)
        m_usedIdentifiers.Add(id);
}

namespace {

void AddBookmarkOf(wxRichTextHTMLAdvHandler& handler, const wxString& link)
{
    // The name goes through the same clean-up that WriteParagraphs applies before it writes an
    // anchor, so the collected form and the written form can be compared. A bookmark that cannot
    // be made into a valid name is left out.
    wxString bookmark = wxRichTextLinkSpec(link).GetBookmark();
    if (MakeXMLSafeName(bookmark))
        handler.AddUsedIdentifier(bookmark);
}

} // namespace

// A pass over the whole tree before any output. It gathers the paragraphs' Id values and the
// bookmarks that links and special objects name, and it counts on each box style how many pictures
// use it. WriteDocument runs it before the style sheet is written, so the counts are there by
// then. The sheet may be null, in which case no counting takes place.
void wxRichTextHTMLAdvHandler::CollectUsedIdentifiers(wxRichTextBuffer* buffer)
{
    wxRichTextStyleSheet* sheet = buffer->GetStyleSheet();
    // A walk of its own down the tree: stepping through a long document object by object would look every
    // object up in its parent's list again.
    std::vector<wxRichTextCompositeObject*> pending{buffer};
    // The vector serves as a stack, popped from the back. Children are pushed in reverse: for
    // children A and B, B goes in first, so A and its whole subtree are visited before B.
    while (!pending.empty()) {
        wxRichTextCompositeObject* composite = pending.back();
        pending.pop_back();
        const bool paragraph = wxDynamicCast(composite, wxRichTextParagraph) != nullptr;
        if (paragraph) {
            wxString id = composite->GetProperties().GetPropertyString(wxS("Id"));
            if (MakeXMLSafeName(id))
                AddUsedIdentifier(id);
        }
        std::vector<wxRichTextCompositeObject*> children;
        for (wxRichTextObject* object : composite->GetChildren()) {
            // Composite children are kept whatever the parent is, so boxes, tables and their cells
            // are walked even when they sit inside a paragraph. The tests further down are for
            // direct children of paragraphs.
            if (auto* inner = wxDynamicCast(object, wxRichTextCompositeObject))
                children.push_back(inner);
            if (!paragraph)
                continue;
            const wxRichTextAttr& attributes = object->GetAttributes();
            // The URL attribute takes precedence. A special object's own URL property is read just
            // when the run carries no such attribute.
            if (attributes.HasURL()) {
                AddBookmarkOf(*this, GetSpecialObjectURL(attributes.GetURL()));
            } else if (IsSpecialObject(object)) {
                wxRichTextSpecialObject special;
                special.ReadFromObject(object);
                AddBookmarkOf(*this, special.GetProperty(wxS("URL")));
            }
            const bool picture = wxDynamicCast(object, wxRichTextImage) || IsImageField(object) ||
                                 IsSpecialObject(object, wxS("media-object"));
            const wxString boxStyle = attributes.GetTextBoxAttr().GetBoxStyleName();
            if (picture && sheet && !boxStyle.empty()) {
                if (wxRichTextBoxStyleDefinition* style = sheet->FindBoxStyle(boxStyle)) {
                    // The count lives in the style's own property set, so it travels with the
                    // style sheet rather than with this handler. A missing property counts as 0,
                    // and the first picture makes it 1.
                    wxRichTextProperties& properties = style->GetProperties();
                    const long count = properties.HasProperty(wxS("ImageUseCount"))
                                           ? properties.GetPropertyLong(wxS("ImageUseCount"))
                                           : 0;
                    properties.SetProperty(wxS("ImageUseCount"), count + 1);
                }
            }
        }
        // Document order, so that the walk meets things as a reader does.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

namespace {

// The writer's encoding when it names one other than UTF-8 and the toolkit knows it; null for UTF-8.
std::unique_ptr<wxCSConv> OtherEncoding(const wxString& encoding)
{
    if (encoding.empty() || encoding.Lower() == wxS("utf-8"))
        return nullptr;
    // A name the toolkit does not know ends as null, just as UTF-8 does, so the caller has a
    // single case for writing without a converter.
    auto converter = std::make_unique<wxCSConv>(encoding);
    if (!converter->IsOk())
        converter.reset();
    return converter;
}

} // namespace

template <typename Target>
void wxRichTextHTMLAdvHandler::WriteEncodedDocument(wxRichTextBuffer* buffer, Target& target)
{
    // The converter is declared before the sink because the sink is handed a bare pointer to it.
    // Locals are destroyed in reverse order, so the converter outlives the sink. Swapping the two
    // lines would leave the sink with a dangling pointer during its destruction.
    const std::unique_ptr<wxCSConv> converter = OtherEncoding(GetEncoding());
    wxUTF8TextSink sink(target, converter.get());
    WriteDocument(buffer, sink);
    // Finish must follow the last write, and it must run before the callers look at the stream's
    // state or use the bytes.
    sink.Finish();
}

// The stream is tested twice: before writing, to refuse a stream that is already broken, and
// afterwards, to report errors met on the way. WriteDocument's own result says nothing about the
// stream.
bool wxRichTextHTMLAdvHandler::DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream)
{
    if (!buffer || !stream.IsOk())
        return false;
    WriteEncodedDocument(buffer, stream);
    return stream.IsOk();
}

// Takes the same path as DoSaveFile with a string as the target, so both produce the same
// document. With no stream that could fail, a null buffer is the one case reported as false.
bool wxRichTextHTMLAdvHandler::WriteDocumentBytes(wxRichTextBuffer* buffer, std::string& bytes)
{
    if (!buffer)
        return false;
    WriteEncodedDocument(buffer, bytes);
    return true;
}

// The order of the first steps matters. ClearState empties the identifier list, so it must come
// before CollectUsedIdentifiers fills it. Defragmenting and updating ranges come before the
// writing, because later code judges objects by their range lengths. m_buffer is set for the
// length of the call, since BeginParagraph fetches the style sheet through it.
bool wxRichTextHTMLAdvHandler::WriteDocument(wxRichTextBuffer* buffer, wxUTF8TextSink& stream)
{
    ClearState();
    m_buffer = buffer;
    wxRichTextDrawingContext drawingContext(buffer);
    buffer->Defragment(drawingContext);
    buffer->UpdateRanges();
    CollectUsedIdentifiers(buffer);
    const int flags = GetFlags();
    if (!(flags & wxRICHTEXT_HANDLER_NO_HEADER_FOOTER)) {
        stream << wxS("<html>\n<head>\n");
        if (!GetEncoding().empty())
            stream << wxS("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") << GetEncoding()
                   << wxS("\" />\n");
        if (buffer->GetStyleSheet() && (flags & wxRICHTEXT_HANDLER_HTML_REPORT_PROGRESS)) {
            stream << wxS("<style type=\"text/css\">\n");
            WriteStyleSheet(buffer->GetStyleSheet(), stream);
            stream << wxS("</style>\n");
        }
        stream << wxS("</head>\n<body>\n");
    }
    // Without CSS the buffer's default font becomes one font element around the whole body. The
    // result is remembered so that the end tag is written exactly when a start tag was.
    const bool documentFont =
        !(flags & wxRICHTEXT_HANDLER_USE_CSS) && WriteDocumentFont(buffer->GetAttributes(), stream);
    WriteContainer(buffer, stream);
    if (documentFont)
        stream << wxS("</font>");
    if (!(flags & wxRICHTEXT_HANDLER_NO_HEADER_FOOTER))
        stream << wxS("</body></html>");
    // The buffer belongs to the caller, so the pointer is dropped once the writing is over and
    // cannot outlive it here.
    m_buffer = nullptr;
    return true;
}

bool wxRichTextHTMLAdvHandler::WriteDocumentFont(const wxRichTextAttr& attributes, wxUTF8TextSink& stream)
{
    return WriteFontTag(attributes, stream);
}

// Returns true when a font element was opened, and the caller then owes the end tag. The element
// may come out bare: attributes that set just a weight pass the first test but match none of the
// attribute lines, and true is still returned because the start tag was written.
bool wxRichTextHTMLAdvHandler::WriteFontTag(const wxRichTextAttr& attributes, wxUTF8TextSink& stream)
{
    if (!(attributes.GetFlags() & wxTEXT_ATTR_FONT))
        return false;
    stream << wxS("<font");
    if ((m_characterAttributeMask & wxTEXT_ATTR_FONT_FACE) && attributes.HasFontFaceName())
        stream << wxS(" face=\"") << EscapeHTMLAttribute(attributes.GetFontFaceName()) << wxS("\"");
    // No size element for a font that names no size: the reader's own size stays.
    if (attributes.HasFontPointSize())
        stream << wxString::Format(wxS(" size=\"%d\""), PointsToHTMLFontSize(attributes.GetFontSize()));
    if ((m_characterAttributeMask & wxTEXT_ATTR_TEXT_COLOUR) && attributes.HasTextColour() &&
        attributes.GetTextColour().IsOk())
        stream << wxS(" color=\"") << attributes.GetTextColour().GetAsString(wxC2S_HTML_SYNTAX) << wxS("\"");
    stream << wxS(">");
    return true;
}

bool wxRichTextHTMLAdvHandler::WriteContainer(wxRichTextParagraphLayoutBox* container, wxUTF8TextSink& stream)
{
    // Numbering starts at 1 for this container. WriteParagraphs takes the counter by reference and
    // passes it on to WriteSpecialObject, so content written from there works on the same count.
    int count = 1;
    return WriteParagraphs(container, container, stream, count);
}

// WriteParagraphs asks this about the previous, current and next paragraph. Two neighbours
// therefore share one pre element when both match the list, even if their styles differ.
bool wxRichTextHTMLAdvHandler::IsPreformattedStyle(const wxString& name) const
{
    return MatchesPatternList(m_preformattedParagraphStyles, name, false);
}

// Used in the same way as the preformatted test: the blockquote opens at the first matching
// paragraph of a run and closes after its last.
bool wxRichTextHTMLAdvHandler::IsBlockquoteStyle(const wxString& name) const
{
    return MatchesPatternList(m_blockquoteParagraphStyles, name, false);
}

bool wxRichTextHTMLAdvHandler::IsCodeCharacterStyle(const wxString& name) const
{
    return MatchesPatternList(m_codeCharacterStyles, name, false);
}

// The tests run from general to specific. Without the Kindle flag nothing is compatible. An empty
// list or an "all" entry accepts every kind, and "all" wins if "none" is there as well. Otherwise
// an entry covers the kinds that begin with it: "para" accepts "paragraph" and refuses "list".
bool wxRichTextHTMLAdvHandler::IsKF7Compatible(const wxString& kind) const
{
    if (!(GetFlags() & wxRICHTEXT_HANDLER_HTML_KINDLE))
        return false;
    if (m_kf7CompatibilityElements.IsEmpty() || m_kf7CompatibilityElements.Index(wxS("all")) != wxNOT_FOUND)
        return true;
    if (m_kf7CompatibilityElements.Index(wxS("none")) != wxNOT_FOUND)
        return false;
    for (const wxString& entry : m_kf7CompatibilityElements) {
        if (!entry.empty() && kind.StartsWith(entry))
            return true;
    }
    return false;
}

wxString wxRichTextHTMLAdvHandler::GetAlignmentName(const wxRichTextAttr& attributes)
{
    switch (attributes.GetAlignment()) {
    case wxTEXT_ALIGNMENT_CENTRE:
        return wxS("center");
    case wxTEXT_ALIGNMENT_RIGHT:
        return wxS("right");
    case wxTEXT_ALIGNMENT_JUSTIFIED:
        return wxS("justify");
    // Left stands for the default and for unset alignment too, so callers can compare with "left"
    // to decide whether an align attribute is needed.
    default:
        return wxS("left");
    }
}

// Three sources are tried in turn: the explicit pattern-to-level mapping, a number in the style
// name after a known prefix, and the outline level. The first that fits wins. On false, level is
// left as it was, so callers must test the result before they use it.
bool wxRichTextHTMLAdvHandler::IsHeadingStyle(const wxRichTextAttr& attrs, const wxString& styleName,
                                              int& level) const
{
    // Patterns and levels are parallel arrays, and the walk stops at the end of the shorter one. A
    // mapped level of 0 or less turns its entry off, and the search goes on.
    for (size_t i = 0; i < m_headingMappingPatterns.GetCount() && i < m_headingMappingLevels.GetCount();
         ++i) {
        if (m_headingMappingLevels[i] > 0 &&
            MatchesPatternList(m_headingMappingPatterns[i], styleName, false)) {
            level = m_headingMappingLevels[i];
            return true;
        }
    }
    if (m_headingStylePrefix.empty())
        return false;
    // A name such as "Heading 2 + Bold" is cut at the plus sign and trimmed, so a variation of a
    // heading style still counts as that heading.
    wxString name = styleName;
    if (name.Find('+') != wxNOT_FOUND)
        name = name.BeforeFirst('+').Trim(true).Trim(false);
    wxStringTokenizer prefixes(m_headingStylePrefix, wxS("|"));
    while (prefixes.HasMoreTokens()) {
        wxString prefix = prefixes.GetNextToken().Trim(true).Trim(false);
        if (prefix.empty())
            continue;
        // Prefixes are words followed by a space, except "h", which is joined to its number. So
        // "Heading" reads "Heading 3" as level 3 and "h" reads "h3" the same way, while "Headings
        // 3" does not match "Heading".
        if (prefix != wxS("h"))
            prefix += wxS(" ");
        if (!name.StartsWith(prefix))
            continue;
        wxString rest = name.Mid(prefix.length());
        // Underscores are treated as spaces, so the number may be followed by more text: "Heading
        // 2_Intro" leaves "2_Intro", then "2 Intro", then "2". Numbers above 6 become 6, the
        // deepest heading HTML has, and a rest that is not a positive number moves on to the next
        // prefix.
        rest.Replace(wxS("_"), wxS(" "));
        rest = rest.BeforeFirst(' ');
        long number = 0;
        if (rest.ToLong(&number) && number > 0) {
            level = number > 6 ? 6 : static_cast<int>(number);
            return true;
        }
    }
    // Last resort for a style that matches the prefix list as a pattern but carries no usable
    // number. Outline levels count from 0, so outline level 0 gives heading level 1.
    if (attrs.HasOutlineLevel() && attrs.GetOutlineLevel() >= 0 &&
        MatchesPatternList(m_headingStylePrefix, attrs.GetParagraphStyleName(), false)) {
        level = attrs.GetOutlineLevel() + 1;
        return true;
    }
    return false;
}

// HTML allows no block content inside p or heading elements. WriteParagraphs picks div for a
// paragraph that holds such an object, and a heading style there does not get its heading end tag
// in EndParagraph.
bool wxRichTextHTMLAdvHandler::ContainsTopLevelObject(wxRichTextParagraph* paragraph)
{
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        if (child->IsTopLevel() || wxDynamicCast(child, wxRichTextBox))
            return true;
    }
    return false;
}

// Returns the picture just when the paragraph has exactly one and nothing else that is not empty.
// A picture beside an empty run qualifies; a picture beside the letter "x", or two pictures, gives
// null. Image fields other than drawing objects count neither as pictures nor as other content.
wxRichTextObject* wxRichTextHTMLAdvHandler::GetSoleImage(wxRichTextParagraph* paragraph)
{
    wxRichTextObject* picture = nullptr;
    int pictures = 0;
    int other = 0;
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        if (wxDynamicCast(child, wxRichTextImage)) {
            // A special object drawn as a picture is the template's business, not a picture.
            if (IsSpecialObject(child) &&
                child->GetProperties().GetPropertyString(wxS("object-name")) != wxS("image-properties"))
                continue;
            picture = child;
            ++pictures;
        } else if (IsImageField(child)) {
            if (IsSpecialObject(child, wxS("drawing-object"))) {
                picture = child;
                ++pictures;
            }
        } else if (!child->IsEmpty()) {
            ++other;
        }
    }
    return pictures == 1 && other == 0 ? picture : nullptr;
}

namespace {

int CountBoxWords(wxRichTextParagraphLayoutBox* box)
{
    // CountWords insists on a character count as well, which is of no use here; the word count is
    // its return value.
    long characters = 0;
    return CountWords(box->GetText(), characters);
}

} // namespace

// Decides whether the paragraph's object is written by itself, without a paragraph tag around it.
// That holds when a template replaces the whole paragraph, or when a block object is the
// paragraph's sole content. WriteParagraphs then skips BeginParagraph and EndParagraph alike.
bool wxRichTextHTMLAdvHandler::IsBlockObjectParagraph(wxRichTextParagraph* paragraph) const
{
    // The handler's own template registry goes before the current global one. Both may be null,
    // and then templates have no say.
    wxRichTextSpecialObjectTemplates* registry =
        m_specialObjectTemplates ? m_specialObjectTemplates : wxRichTextSpecialObjectTemplates::GetCurrent();
    bool block = false;
    int replacing = 0;
    int content = 0;
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        // The table test has to come before the box test, because wxRichTextTable derives from
        // wxRichTextBox and would match there as well.
        if (auto* table = wxDynamicCast(child, wxRichTextTable)) {
            block = true;
            const wxRichTextAttr& parent = paragraph->GetAttributes();
            // A small centred table can stay inside its paragraph as an inline block, so that the
            // paragraph's alignment centres it. With a limit of 10, a centred table of 10 rows
            // stays inline and one of 11 is a block. Floating tables and tables 100 percent wide
            // are left as blocks, since centring does nothing for them.
            if (m_maxTableRowsForInlineBlock > 0 && !table->GetAttributes().GetTextBoxAttr().HasFloatMode() &&
                parent.HasAlignment() && parent.GetAlignment() == wxTEXT_ALIGNMENT_CENTRE) {
                const wxTextAttrDimension& width = table->GetAttributes().GetTextBoxAttr().GetWidth();
                if (!(width.IsValid() && width.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE &&
                      width.GetValue() == 100))
                    block = table->GetRowCount() > m_maxTableRowsForInlineBlock;
            }
        } else if (auto* box = wxDynamicCast(child, wxRichTextBox)) {
            block = true;
            // With a limit set, a box counts as a block when it has more words than the limit, so
            // a short box can stay within its paragraph. A limit of 0 keeps every box a block.
            if (m_maxBoxWordsForInlineBlock > 0)
                block = CountBoxWords(box) > m_maxBoxWordsForInlineBlock;
        }
        // Empty text runs do not count as content, so they cannot spoil the test for a sole
        // object. Pictures and boxes count even when their range is empty.
        if (child->GetRange().GetLength() > 0 &&
            !(wxDynamicCast(child, wxRichTextPlainText) &&
              wxDynamicCast(child, wxRichTextPlainText)->GetText().empty()))
            ++content;
        else if (wxDynamicCast(child, wxRichTextImage) || wxDynamicCast(child, wxRichTextBox))
            ++content;
        // A template may write its object as a block of its own, or replace the whole paragraph.
        if (registry && IsSpecialObject(child)) {
            wxRichTextSpecialObject special;
            if (special.ReadFromObject(child) && !special.GetTemplateName().empty()) {
                if (wxRichTextSpecialObjectTemplate* objectTemplate =
                        registry->FindTemplate(special.GetTemplateName())) {
                    special.SetTemplateByName(registry);
                    const int exportFlags =
                        objectTemplate->GetExportFlags(special, child, m_dtbookLevel > 0 ? 17 : 1);
                    if (exportFlags & 0x10)
                        block = true;
                    if (exportFlags & 0x20)
                        ++replacing;
                }
            }
        }
    }
    // Replacing wins whatever else the paragraph holds. A plain block must stand alone: a table
    // with the text "Note" next to it gives a content count of 2, and the paragraph keeps its tag.
    return replacing > 0 || (block && content == 1);
}

// The counterpart of IsBlockObjectParagraph for raw HTML. A special object whose tag is block
// level, at an HTML level that has this tag, is enough by itself. Otherwise the paragraph must
// hold HTML objects and no other content, and none of them may insist on a paragraph tag.
bool wxRichTextHTMLAdvHandler::IsBlockHTMLObjectParagraph(wxRichTextParagraph* paragraph) const
{
    wxRichTextHTMLTagDescriptionRegistry* tags = wxRichTextHTMLTagDescriptionRegistry::GetCurrent();
    int forced = 0;
    int free = 0;
    int other = 0;
    bool blockTag = false;
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        if (IsSpecialObject(child)) {
            if (child->GetProperties().GetPropertyString(wxS("object-name")) == wxS("html-object")) {
                wxRichTextSpecialObject special;
                special.ReadFromObject(child);
                const wxRichTextHTMLInfo info(special);
                // Objects meant for another configuration are counted nowhere. A paragraph that
                // holds just such objects has a free count of 0 and so keeps its ordinary tag.
                if (info.AppliesToCurrentConfiguration())
                    ++(info.m_forceParagraphTag ? forced : free);
                continue;
            }
            const wxString tag = child->GetProperties().GetPropertyString(wxS("ActualTag"));
            const wxRichTextHTMLTagDescription* description =
                tags && !tag.empty() ? tags->FindTag(tag) : nullptr;
            if (description && m_htmlLevel >= description->GetMinHTMLLevel() && description->IsBlockLevel())
                blockTag = true;
            continue;
        }
        if (wxDynamicCast(child, wxRichTextImage)) {
            ++other;
            continue;
        }
        // Anything that is not plain text counts as other content, and so does text with
        // characters in it. Empty runs are passed over.
        auto* text = wxDynamicCast(child, wxRichTextPlainText);
        if (!text || !text->GetText().empty())
            ++other;
    }
    return blockTag || (other == 0 && free > 0 && forced == 0);
}

// Returns the bookmarks the paragraph can carry as anchors, without repeats and in document order.
// It also sets two things for later steps: flags.m_holdsBlockObject, which decides about the
// iBooks span, and m_firstLinkBookmarkOnFirstChild, which WriteParagraphs reads right after the
// call. The latter is reset for each paragraph.
wxArrayString wxRichTextHTMLAdvHandler::ScanParagraphBookmarks(wxRichTextParagraph* paragraph,
                                                               wxRichTextHTMLParagraphFlags& flags)
{
    wxRichTextSpecialObjectTemplates* registry =
        m_specialObjectTemplates ? m_specialObjectTemplates : wxRichTextSpecialObjectTemplates::GetCurrent();
    wxArrayString names;
    const auto addName = [&names](const wxString& name) {
        if (!name.empty() && names.Index(name) == wxNOT_FOUND)
            names.Add(name);
    };
    m_firstLinkBookmarkOnFirstChild = false;
    bool linkBookmarkSeen = false;
    bool firstChild = true;
    for (wxRichTextObject* child : paragraph->GetChildren()) {
        // The flag is taken and cleared at the top because the loop leaves early in several
        // places. Clearing it further down would let a later child pass for the first.
        const bool isFirst = firstChild;
        firstChild = false;
        // Class infos are compared exactly, so classes derived from box or table do not count
        // here, unlike in a wxDynamicCast test.
        if (child->GetClassInfo() == wxCLASSINFO(wxRichTextBox) ||
            child->GetClassInfo() == wxCLASSINFO(wxRichTextTable))
            flags.m_holdsBlockObject = true;
        if (auto* field = wxDynamicCast(child, wxRichTextField)) {
            const wxString tag = field->GetProperties().GetPropertyString(wxS("ActualTag"));
            wxRichTextHTMLTagDescriptionRegistry* tags = wxRichTextHTMLTagDescriptionRegistry::GetCurrent();
            const wxRichTextHTMLTagDescription* description =
                tags && !tag.empty() ? tags->FindTag(tag) : nullptr;
            if (description && description->IsBlockLevel())
                flags.m_holdsBlockObject = true;
        }
        const bool special = IsSpecialObject(child);
        const wxRichTextAttr& attributes = child->GetAttributes();
        if ((!special && !attributes.HasURL()) || child->GetRange().GetLength() <= 0)
            continue;
        wxString linkText;
        // The URL attribute can also hold the field type of a special object. That is no link, so
        // it is not parsed as one.
        if (attributes.HasURL() && !IsSpecialObjectFieldType(attributes.GetURL()))
            linkText = attributes.GetURL();
        const bool locked = IsPropertyTrue(child->GetProperties(), wxS("LockBookmark"));
        if (special) {
            wxRichTextSpecialObject object;
            if (object.ReadFromObject(child)) {
                // The object's own URL property replaces the link found in the attributes.
                if (!object.GetProperty(wxS("URL")).empty())
                    linkText = object.GetProperty(wxS("URL"));
                wxRichTextSpecialObjectTemplate* objectTemplate =
                    registry && !object.GetTemplateName().empty()
                        ? registry->FindTemplate(object.GetTemplateName())
                        : nullptr;
                wxArrayString objectBookmarks;
                if (objectTemplate && !locked) {
                    object.SetTemplateByName(registry);
                    // Names that a template supplies go in before the bookmark of the object's own
                    // link, so they come first in the result. A locked object contributes neither.
                    if (objectTemplate->GetBookmarks(object, objectBookmarks))
                        for (const wxString& name : objectBookmarks)
                            addName(name);
                }
            }
        }
        if (linkText.empty())
            continue;
        const wxRichTextLinkSpec link(linkText);
        // What remains is an unlocked link that names a bookmark and has no target. The bookmark
        // of a link with a target is not handed to the paragraph.
        if (link.GetBookmark().empty() || !link.GetTarget().empty() || locked)
            continue;
        if (!linkBookmarkSeen) {
            linkBookmarkSeen = true;
            m_firstLinkBookmarkOnFirstChild = isFirst;
        }
        addName(link.GetBookmark());
    }
    return names;
}

// Joins the children's text as it is, with no escaping or markup. WriteParagraphs uses it for
// verbatim styles, whose text goes straight into the output.
wxString wxRichTextHTMLAdvHandler::GetParagraphPlainText(wxRichTextParagraph* paragraph)
{
    wxString text;
    for (wxRichTextObject* child : paragraph->GetChildren())
        text += child->GetTextForRange(child->GetRange());
    return text;
}

// Returns 0 for an ordered and 1 for an unordered list. BeginParagraph stores this in m_listKinds,
// and CloseLists picks the matching end tag from it. In plain HTML the tag text includes its type
// attribute, as in ol type="1", so a comparison with "ol" holds just for strict or CSS output.
int wxRichTextHTMLAdvHandler::GetListTag(const wxRichTextHTMLParagraphContext& context,
                                         const wxRichTextAttr& attrs, wxString& tag, wxString& listCSS) const
{
    const bool markup = (GetFlags() & (wxRICHTEXT_HANDLER_HTML_STRICT | wxRICHTEXT_HANDLER_USE_CSS)) != 0;
    const int style = attrs.GetBulletStyle();
    static const struct
    {
        int bit;
        const wchar_t* type;
        const wchar_t* css;
    } kOrdered[] = {{wxTEXT_ATTR_BULLET_STYLE_ARABIC, wxS("1"), wxS("decimal")},
                    {wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER, wxS("A"), wxS("upper-alpha")},
                    {wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER, wxS("a"), wxS("lower-alpha")},
                    {wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER, wxS("I"), wxS("upper-roman")},
                    {wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER, wxS("i"), wxS("lower-roman")}};
    // Bullet styles are bit masks that may also carry bits such as parentheses or a full stop, so
    // single bits are tested. If several numbering bits are set, the first row that fits decides.
    for (const auto& ordered : kOrdered) {
        if (style & ordered.bit) {
            if (markup) {
                tag = wxS("ol");
                listCSS = wxString(wxS("list-style-type: ")) + ordered.css + wxS(";");
            } else {
                tag = wxString(wxS("ol type=\"")) + ordered.type + wxS("\"");
            }
            return 0;
        }
    }
    tag = wxS("ul");
    if (markup) {
        if (style & wxTEXT_ATTR_BULLET_STYLE_STANDARD) {
            const wxString& name = attrs.GetBulletName();
            if (name == wxS("standard/circle-outline"))
                listCSS = wxS("list-style-type: circle;");
            else if (name == wxS("standard/circle"))
                listCSS = wxS("list-style-type: disc;");
            else if (name == wxS("standard/square"))
                listCSS = wxS("list-style-type: square;");
        } else if ((style & wxTEXT_ATTR_BULLET_STYLE_SYMBOL) && attrs.GetBulletText().empty()) {
            listCSS = wxS("list-style-type: none;");
        }
        // Browsers' default style sheets give a bullet list inside another list a circle. A list
        // directly inside a numbered one asks for a disc explicitly, unless its style has already
        // picked a marker.
        if (listCSS.empty() && !context.m_listKinds.IsEmpty() && context.m_listKinds.Last() == 0)
            listCSS = wxS("list-style-type: disc;");
    }
    return 1;
}

// Closes from the innermost list outwards until it meets one at or above the given level. With
// lists open at levels 0, 1 and 2 and a level of 1, the list at level 2 goes and the other two
// stay. Levels are stored as 0 or more, so the -1000 that callers pass closes everything. With
// write off, the bookkeeping changes and no tags come out.
void wxRichTextHTMLAdvHandler::CloseLists(wxRichTextHTMLParagraphContext& context, int level,
                                          wxUTF8TextSink& stream, bool continuation, bool write)
{
    const bool strict = (GetFlags() & wxRICHTEXT_HANDLER_HTML_STRICT) != 0;
    for (int i = static_cast<int>(context.GetOpenListCount()) - 1; i >= 0; --i) {
        const wxString indent(' ', 2 * i);
        if (level >= context.m_levels[i]) {
            // In strict output an item stays open until its successor arrives, because nested
            // lists and continuation paragraphs belong inside it. A new item at the same level
            // therefore ends the previous one here, while a continuation leaves it open.
            if (level == context.m_levels[i] && write && !continuation && strict)
                stream << indent << wxS("</li>\n");
            break;
        }
        if (write) {
            if (strict)
                stream << indent << wxS("</li>\n");
            if (m_dtbookLevel <= 0)
                stream << indent << (context.m_listKinds[i] == 1 ? wxS("</ul>\n") : wxS("</ol>\n"));
            else
                stream << wxS("</list>\n");
        }
        // The five arrays describe the same lists by index and must shrink together, as they grow
        // together in BeginParagraph.
        context.m_indents.RemoveAt(i);
        context.m_levels.RemoveAt(i);
        context.m_itemNumbers.RemoveAt(i);
        context.m_fontScales.RemoveAt(i);
        context.m_listKinds.RemoveAt(i);
    }
    // With no list left, the name must not linger, as BeginParagraph compares it with the next
    // item's list style.
    if (context.GetOpenListCount() == 0)
        context.m_listStyleName.clear();
}

// Writes what stands before a paragraph's content and leaves its decisions to the caller. The tag
// may change to div, wrapper tells of an extra div to close, flags records an open font element or
// indent table, and context holds the open lists. EndParagraph repeats several of the tests made
// here, so a condition changed in one must be changed in the other.
void wxRichTextHTMLAdvHandler::BeginParagraph(wxRichTextParagraph* paragraph, wxString& tag,
                                              const wxString& anchor, const wxRichTextAttr& attrs,
                                              wxAutomaticStylesHelperHTML& helper, bool& wrapper,
                                              wxRichTextHTMLParagraphFlags& flags,
                                              wxRichTextHTMLParagraphContext& context, wxUTF8TextSink& stream)
{
    const int handlerFlags = GetFlags();
    const bool css = (handlerFlags & wxRICHTEXT_HANDLER_USE_CSS) != 0;
    const bool strict = (handlerFlags & wxRICHTEXT_HANDLER_HTML_STRICT) != 0;
    const bool listKF7 = (handlerFlags & wxRICHTEXT_HANDLER_HTML_KF7_ALL) || IsKF7Compatible(wxS("list"));
    const bool paraKF7 =
        (handlerFlags & wxRICHTEXT_HANDLER_HTML_KF7_ALL) || IsKF7Compatible(wxS("paragraph"));
    const wxRichTextAttr& own = paragraph->GetAttributes();
    const wxRichTextProperties& properties = paragraph->GetProperties();
    wxRichTextStyleSheet* sheet = m_buffer ? m_buffer->GetStyleSheet() : nullptr;
    wrapper = false;

    // The div may span several paragraphs: it is opened by div-start here and closed in
    // EndParagraph by whichever paragraph carries div-end. The same pairing holds for aside.
    if (properties.Find(wxS("div-start")) != -1) {
        stream << wxS("<div");
        const wxString extra = properties.GetPropertyString(wxS("div-attributes"));
        if (!extra.empty())
            stream << wxS(" ") << extra;
        stream << wxS(">\n");
    } else if (properties.Find(wxS("aside-start")) != -1) {
        // An aside is HTML5: an Epub 2 page gets a div in its place.
        const bool html5 = m_htmlLevel >= 5 && !(m_epubVersion > 0 && m_epubVersion < 300);
        stream << (html5 ? wxS("<aside") : wxS("<div"));
        const wxString extra = properties.GetPropertyString(wxS("aside-attributes"));
        if (!extra.empty())
            stream << wxS(" ") << extra;
        stream << wxS(">");
    }

    wxString attrText;
    if (!anchor.empty())
        attrText << (strict ? wxS(" id=\"") : wxS(" name=\"")) << anchor << wxS("\"");
    attrText += GetObjectAttributesHTML(paragraph);
    // A talking-book reader resumes the audio at the overlay node that speaks this paragraph.
    if (m_dtbookLevel > 0) {
        wxString smilRef = properties.GetPropertyString("SMILRef");
        if (!smilRef.empty()) {
            // The general escaping goes first. Replacing the quotes before it would put ampersands
            // into the text that EscapeXml would then escape again.
            EscapeXml(smilRef);
            smilRef.Replace("\"", "&quot;");
            attrText << " smilref=\"" << smilRef << "\"";
        }
    }
    // The style attribute is put at the very end of attrText, because withStyle looks for it there
    // when it adds further declarations.
    const wxString customCSS = GetObjectPropertiesCSS(paragraph);
    if (!customCSS.empty())
        attrText << wxS(" style=\"") << customCSS << wxS("\"");

    wxString tagCSS;
    // A picture alone in its paragraph, for iBooks: the paragraph becomes a div of the picture's size
    // (which the picture then fills), centred or right-aligned inside a full-width wrapper.
    context.m_soleImage = nullptr;
    wxString wrapperCSS;
    wxString pictureCSS;
    if ((handlerFlags & wxRICHTEXT_HANDLER_HTML_OPTIMIZE_FOR_IBOOKS) && (css || strict)) {
        wxRichTextObject* picture = GetSoleImage(paragraph);
        // Walks up to the root to see whether the paragraph lies in a box or table. There the
        // sole-picture treatment is skipped, since a full-width wrapper would take its width from
        // that block.
        bool inBlock = false;
        for (wxRichTextObject* parent = paragraph->GetParent(); parent && !inBlock;
             parent = parent->GetParent())
            inBlock = parent->GetClassInfo() == wxCLASSINFO(wxRichTextBox) ||
                      parent->GetClassInfo() == wxCLASSINFO(wxRichTextTable);
        const wxTextBoxAttr* pictureBox = picture ? &picture->GetAttributes().GetTextBoxAttr() : nullptr;
        // The picture must have a width of its own, or there would be no size to give the div, and
        // it must not float, as a floating picture leaves the flow of the paragraph.
        if (pictureBox && !inBlock && pictureBox->GetWidth().IsValid() &&
            (!pictureBox->HasFloatMode() || pictureBox->GetFloatMode() == wxTEXT_BOX_ATTR_FLOAT_NONE)) {
            tag = wxS("div");
            context.m_soleImage = picture;
            if (attrs.HasAlignment() && attrs.GetAlignment() == wxTEXT_ALIGNMENT_CENTRE)
                wrapperCSS = wxS("text-align:center; width:100%;");
            else if (attrs.HasAlignment() && attrs.GetAlignment() == wxTEXT_ALIGNMENT_RIGHT)
                wrapperCSS = wxS("text-align:right; width:100%;");
            // A fresh attribute set receives the four sizes alone, so the picture's borders,
            // margins and other box settings do not turn up a second time on the paragraph. A
            // missing maximum width becomes 100 percent, which keeps a large picture within the
            // page.
            wxRichTextAttr sizes;
            wxTextBoxAttr& box = sizes.GetTextBoxAttr();
            box.GetWidth() = pictureBox->GetWidth();
            box.GetHeight() = pictureBox->GetHeight();
            box.GetMinSize() = pictureBox->GetMinSize();
            box.GetMaxSize() = pictureBox->GetMaxSize();
            if (!box.GetMaxSize().GetWidth().IsValid())
                box.GetMaxSize().GetWidth().SetValue(100, wxTEXT_ATTR_UNITS_PERCENTAGE);
            pictureCSS = GetBoxCSS(sizes, wxS(" ")).Trim(false);
            // The wrapper's text-align moves inline content and not blocks, so the div inside has
            // to be an inline block to be centred or right-aligned.
            if (!wrapperCSS.empty())
                pictureCSS += wxS(" display:inline-block;");
            tagCSS = pictureCSS;
        }
    }
    // One style attribute per tag: further declarations join the paragraph's own when the attribute
    // text ends with them, else they make an attribute of their own (`trailing`).
    const auto withStyle = [&](const wxString& extra, wxString& trailing) {
        trailing.clear();
        if (extra.empty())
            return attrText;
        const wxString ownStyle = wxS(" style=\"") + customCSS + wxS("\"");
        // The closing quote is cut off and put back after the addition: style="color:red;" and
        // "text-align:left;" become style="color:red; text-align:left;". Two style attributes on
        // one tag would not be well-formed XHTML.
        if (!customCSS.empty() && attrText.EndsWith(ownStyle))
            return attrText.Left(attrText.length() - 1) + wxS(" ") + extra + wxS("\"");
        trailing = wxS(" style=\"") + extra + wxS("\"");
        return attrText;
    };
    // Kept as a step of its own because the wrapper may open just after CloseLists has run. Opened
    // earlier, the end tags of the lists would fall inside it.
    const auto openWrapper = [&] {
        if (wrapperCSS.empty())
            return;
        wrapper = true;
        stream << wxS("<div style=\"") << wrapperCSS << wxS("\">\n");
    };
    // Left without its closing bracket, so that attributes and the class can still follow.
    wxString opener = wxS("<") + tag;
    if (m_htmlLevel < 5 && m_epubVersion < 2 && attrs.HasTextEffects() &&
        (attrs.GetTextEffectFlags() & wxTEXT_ATTR_EFFECT_RTL))
        opener << ((attrs.GetTextEffects() & wxTEXT_ATTR_EFFECT_RTL) ? wxS(" dir=\"rtl\"")
                                                                     : wxS(" dir=\"ltr\""));

    if (attrs.HasPageBreak() && m_dtbookLevel <= 0) {
        // Lists are ended first, so the separator stands between blocks. An item after the break
        // then finds no open list and starts a new one.
        CloseLists(context, -1000, stream, false);
        WritePageBreakSeparator(stream);
    }
    if (!strict && attrs.HasAlignment() && attrs.GetAlignment() == wxTEXT_ALIGNMENT_CENTRE)
        stream << wxS("<center>\n");

    // CSS alignment is inherited, so a paragraph that sets none would take on the centring of the
    // cell or box around it. Up to two ancestors are examined, such as a cell and its table, and
    // the first that is neither left nor default makes the paragraph state its own alignment.
    if ((!attrs.HasAlignment() || attrs.GetAlignment() == wxTEXT_ALIGNMENT_DEFAULT) &&
        (m_paragraphAttributeMask & wxTEXT_ATTR_ALIGNMENT)) {
        wxRichTextObject* container = paragraph->GetParent();
        for (int step = 0; step < 2 && container; ++step, container = container->GetParent()) {
            const wxRichTextAttr& containerAttrs = container->GetAttributes();
            if (containerAttrs.HasAlignment() && containerAttrs.GetAlignment() != wxTEXT_ALIGNMENT_LEFT &&
                containerAttrs.GetAlignment() != wxTEXT_ALIGNMENT_DEFAULT) {
                if (!tagCSS.empty())
                    tagCSS += wxS(" ");
                tagCSS += (handlerFlags & wxRICHTEXT_HANDLER_HTML_KINDLE) ? wxS("text-align:justify;")
                                                                          : wxS("text-align:left;");
                break;
            }
        }
    }

    // Taken from the paragraph's own attributes and not the combined ones, so an inherited name
    // does not count as this paragraph's style.
    const wxString styleName = own.HasParagraphStyleName() ? own.GetParagraphStyleName() : wxString();

    if (attrs.HasLeftIndent() && attrs.HasBulletStyle() &&
        attrs.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE) {
        const int indent = attrs.GetLeftIndent();
        const bool continuation = (attrs.GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_CONTINUATION) != 0;
        wxRichTextParagraphStyleDefinition* paraDef =
            sheet && !own.GetParagraphStyleName().empty()
                ? sheet->FindParagraphStyle(own.GetParagraphStyleName())
                : nullptr;
        wxRichTextListStyleDefinition* listDef = sheet && !attrs.GetListStyleName().empty()
                                                     ? sheet->FindListStyle(attrs.GetListStyleName())
                                                     : nullptr;
        const bool hasList = HasListStyle(own) || HasListStyle(attrs);
        // The paragraph's own outline level decides when it is set. Otherwise the list style finds
        // the level that suits the indent, and with no list style to ask the level is 0.
        int level = 0;
        if (hasList && listDef && !own.HasOutlineLevel())
            level = listDef->FindLevelForIndent(indent);
        else
            level = own.HasOutlineLevel() ? own.GetOutlineLevel() : 0;
        // Stored levels must not be negative: CloseLists compares with them and relies on -1000
        // lying below them all.
        if (level < 0)
            level = 0;

        // At the same depth, an item of another list style starts a separate list, so everything
        // is closed. With one list open for style "A", a level 0 item of style "B" meets 1 == 0 +
        // 1 and closes it. The same item at level 1 does not, and opens a nested list instead.
        if (static_cast<int>(context.GetOpenListCount()) == level + 1 &&
            context.m_listStyleName != attrs.GetListStyleName())
            CloseLists(context, -1000, stream, false);
        else
            CloseLists(context, level, stream, continuation);
        context.m_listStyleName = attrs.GetListStyleName();
        openWrapper();

        wxString listTag;
        wxString listCSS;
        const int kind = GetListTag(context, attrs, listTag, listCSS);
        const bool usableLevels = context.GetOpenListCount() == 0 || context.m_levels.Last() != -1;
        bool newList = context.GetOpenListCount() == 0;
        if (!newList)
            newList = usableLevels ? level > context.m_levels.Last() : indent > context.m_indents.Last();
        bool openItem = true;
        // One list is opened per step down, however large the step: going from level 0 to level 2
        // adds a single list that is recorded as level 2. The new entry goes into the arrays
        // first, so the indentation of the output is already that of the new depth.
        if (newList) {
            context.m_indents.Add(indent);
            context.m_levels.Add(level);
            context.m_itemNumbers.Add(0);
            context.m_fontScales.Add(0);
            context.m_listKinds.Add(kind);
            stream << wxString(' ', 2 * context.GetOpenListCount() - 2);
            if (m_dtbookLevel > 0)
                stream << wxS("<list type=\"") << listTag << wxS("\"");
            else
                stream << wxS("<") << listTag << wxS(" style=\"") << listCSS
                       << wxS("margin-top:0;margin-bottom:0;\"");
            // A continuation adds to the item that is already open, so it gets no li of its own.
            // One that had to open a list falls in the branch above and does get an item, as a
            // list cannot hold bare text.
            stream << wxS(">\n");
        } else if (continuation) {
            openItem = false;
        }
        if (openItem) {
            if (listTag == wxS("ol"))
                context.m_itemNumbers.Last() += 1;
            stream << wxString(' ', 2 * context.GetOpenListCount() - 2) << wxS("<li");
            if (m_epubVersion >= 300 && !properties.GetPropertyString(wxS("ListItemEpubType")).empty())
                stream << wxS(" epub:type=\"") << properties.GetPropertyString(wxS("ListItemEpubType"))
                       << wxS("\"");
        }
        // Classes need CSS, a list style and a paragraph style of the paragraph's own. The item
        // carries a class when a new one opens, and the paragraph inside it exists unless KF7
        // lists are asked for. EndParagraph tests the same conditions to decide whether there is
        // an inner paragraph to close.
        const bool styled = css && hasList && !styleName.empty();
        const bool itemClass = styled && openItem;
        const bool innerParagraph = styled && !listKF7;
        wxRichTextAttr listAttrs(attrs);
        double styleFontScale = 0;
        if (itemClass || innerParagraph) {
            // Styles are laid over the paragraph's attributes in order: paragraph style, list
            // style, then the style of this level. Where two of them set the same attribute, the
            // later one wins.
            if (paraDef)
                listAttrs.Apply(paraDef->GetStyleMergedWithBase(sheet));
            if (hasList && listDef) {
                listAttrs.Apply(listDef->GetStyle());
                listAttrs.Apply(listDef->GetCombinedStyleForLevel(level, sheet));
            }
            if (listDef)
                listAttrs.SetListStyleName(listDef->GetName());
            listAttrs.SetOutlineLevel(level);
            // Setting even an empty name sets its flag, so the flag is cleared by hand afterwards.
            // The left indent becomes zero because the nesting of the lists already provides it.
            listAttrs.SetParagraphStyleName(wxString());
            listAttrs.SetFlags(listAttrs.GetFlags() & ~wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
            listAttrs.SetLeftIndent(0, 0);
            // Em sizes are relative to the enclosing element, so an item's style divides out the scale of
            // the list around it; a continuation sits inside the innermost item.
            const size_t lists = context.m_fontScales.GetCount();
            int parentScale = 1000;
            if (continuation && lists > 0)
                parentScale = context.m_fontScales.Last();
            else if (!continuation && lists > 1)
                parentScale = context.m_fontScales[lists - 2];
            // A list whose items set no size (unstyled ones) leaves the text at the body's size.
            if (parentScale <= 0)
                parentScale = 1000;
            if (m_fontSizeUnits == 1) {
                const int size =
                    listAttrs.HasFontPointSize() ? listAttrs.GetFontSize() : static_cast<int>(m_pointsPerEm);
                // Scales are kept in thousandths of an em. With 12 points to the em, an 18 point
                // item stores 1500 for its list. An item one list deeper then finds 1500 as its
                // parent scale and gets a factor of 1 / 1.5, about 0.67, which cancels the
                // enlargement it inherits.
                if (size > 0) {
                    if (!continuation && lists > 0)
                        context.m_fontScales.Last() = static_cast<int>(size / m_pointsPerEm * 1000);
                    styleFontScale = 1 / (parentScale / 1000.0);
                }
            }
        }
        bool itemClassWritten = false;
        if (openItem) {
            // Without an inner paragraph the item itself takes the anchor and the other
            // attributes. The text is then cleared, so the branches below cannot write the same
            // identifier twice.
            if (!continuation && !innerParagraph) {
                stream << attrText;
                attrText.clear();
            }
            if (itemClass && sheet) {
                wxRichTextAttr itemAttrs(listAttrs);
                // The spacing belongs to the paragraph inside the item, and on both it would add
                // up. Top-level items in KF7 lists have no inner paragraph, so they keep theirs.
                if (!(listKF7 && itemAttrs.GetOutlineLevel() == 0)) {
                    itemAttrs.SetParagraphSpacingBefore(0);
                    itemAttrs.SetParagraphSpacingAfter(0);
                }
                bool created = false;
                wxRichTextParagraphStyleDefinition* itemStyle = helper.FindOrCreateParagraphStyle(
                    sheet, itemAttrs, wxRichTextStyleApplyInfo(), wxS("ListItem"), created, wxString(), false,
                    styleFontScale);
                if (itemStyle) {
                    if (m_dtbookLevel <= 0) {
                        stream << wxS(" class=\"") << MakeCSSClassName(itemStyle->GetName(), wxS("P_"))
                               << wxS("\"");
                        itemClassWritten = true;
                    }
                    if (m_markSelectorUse)
                        itemStyle->GetProperties().SetProperty(wxS("UseListSelector"), true);
                }
            }
            // XHTML 1.1, the markup of Epub 2 pages, has no value attribute on items.
            const bool valuesAllowed = !(m_epubVersion > 0 && m_epubVersion < 300);
            // A value is written when the document's number differs from the count a browser would
            // reach. If the first item has bullet number 5, the counter stands at 1, so value 5 is
            // written and the counter set to 5. The next item counts to 6, and a bullet number of
            // 6 then needs no value.
            if (!continuation && listTag == wxS("ol") && attrs.HasBulletNumber() &&
                attrs.GetBulletNumber() != 0 && attrs.GetBulletNumber() != context.m_itemNumbers.Last() &&
                m_writeListItemValues && valuesAllowed) {
                stream << wxString::Format(wxS(" value=\"%d\""), attrs.GetBulletNumber());
                context.m_itemNumbers.Last() = attrs.GetBulletNumber();
            }
            stream << wxS(">");
        }
        if (innerParagraph && sheet) {
            wxRichTextAttr innerAttrs(listAttrs);
            // The item's class carries the font; the paragraph inherits it, and a relative size given
            // twice would apply twice.
            if (itemClassWritten)
                innerAttrs.SetFlags(innerAttrs.GetFlags() & ~wxTEXT_ATTR_FONT);
            // The list style belongs to the item. Removed here, it plays no part in finding or
            // creating the style of the inner paragraph.
            innerAttrs.SetListStyleName(wxString());
            innerAttrs.SetFlags(innerAttrs.GetFlags() & ~wxTEXT_ATTR_LIST_STYLE_NAME);
            bool created = false;
            wxRichTextParagraphStyleDefinition* innerStyle = helper.FindOrCreateParagraphStyle(
                sheet, innerAttrs, wxRichTextStyleApplyInfo(), wxS("ListParagraph"), created, wxString(),
                false, styleFontScale);
            const wxString cssClass =
                innerStyle ? MakeCSSClassName(innerStyle->GetName(), wxS("P_")) : wxString();
            const wxString classAttr = !cssClass.empty() && m_dtbookLevel <= 0
                                           ? wxS(" class=\"") + cssClass + wxS("\"")
                                           : wxString();
            int headingLevel = 0;
            wxString trailing;
            const wxString attributes = withStyle(tagCSS, trailing);
            const bool heading = IsHeadingStyle(attrs, attrs.GetParagraphStyleName(), headingLevel);
            if (heading)
                stream << wxString::Format(wxS("<h%d"), headingLevel) << attributes << classAttr;
            else
                stream << opener << attributes << classAttr;
            stream << trailing << wxS(">");
            // The style sheet writes the class's rule for the elements that use it.
            if (m_markSelectorUse && innerStyle)
                innerStyle->GetProperties().SetProperty(heading           ? wxS("UseHeadingSelector")
                                                        : tag != wxS("p") ? wxS("UseDivSelector")
                                                                          : wxS("UseParagraphSelector"),
                                                        true);
        } else if (continuation && listKF7) {
            // KF7 lists have no inner paragraph, so a continuation becomes a line break within the
            // open item. Its anchor then needs an empty element of its own.
            stream << wxS("<br/>\n");
            if (!attrText.empty())
                stream << wxS("<a") << attrText << wxS("></a>");
        }
    } else {
        // Must be read before the lists are closed, because the p written further down separates
        // the text from a list that has just ended.
        const bool listsWereOpen = context.GetOpenListCount() > 0;
        CloseLists(context, -1000, stream, false);
        openWrapper();
        int headingLevel = 0;
        const bool heading = IsHeadingStyle(own, styleName, headingLevel);
        // With CSS and a named style, a class is enough, as the formatting comes from the style
        // sheet. An explicit Class property replaces the name derived from the style and is
        // escaped, since it goes into the attribute as given.
        if (own.HasParagraphStyleName() && !styleName.empty() && css) {
            wxString cssClass = MakeCSSClassName(styleName, wxS("P_"));
            const wxString explicitClass = properties.GetPropertyString(wxS("Class"));
            if (!explicitClass.empty())
                cssClass = EscapeHTMLAttribute(explicitClass);
            const wxString classAttr =
                m_dtbookLevel <= 0 ? wxS(" class=\"") + cssClass + wxS("\"") : wxString();
            wxRichTextParagraphStyleDefinition* definition =
                sheet ? sheet->FindParagraphStyle(styleName) : nullptr;
            wxString trailing;
            const wxString attributes = withStyle(tagCSS, trailing);
            if (heading && !ContainsTopLevelObject(paragraph)) {
                stream << wxString::Format(wxS("<h%d"), headingLevel) << attributes << classAttr;
                if (m_markSelectorUse && definition)
                    definition->GetProperties().SetProperty(wxS("UseHeadingSelector"), true);
            } else {
                stream << opener << attributes << classAttr;
                if (m_markSelectorUse && definition)
                    definition->GetProperties().SetProperty(
                        tag != wxS("p") ? wxS("UseDivSelector") : wxS("UseParagraphSelector"), true);
            }
            stream << trailing << wxS(">");
        } else {
            if (listsWereOpen && !css)
                stream << wxS("<p>");
            if (heading)
                opener = wxString::Format(wxS("<h%d"), headingLevel);
            const wxString align = GetAlignmentName(attrs);
            bool tagOpen = true;
            if (!paraKF7 && !css && !strict) {
                if (!attrText.empty())
                    stream << wxS("<a") << attrText << wxS("></a>");
                // In plain HTML, p works as a separator that EndParagraph writes after the text,
                // so no p is opened here. A div or heading does open and takes the align
                // attribute.
                if (opener.StartsWith(wxS("<p")))
                    tagOpen = false;
                else
                    stream << opener << wxS(" align=\"") << align << wxS("\"");
            }
            // A picture's wrapper needs the picture's sizes here too, or the picture would fill the page.
            wxString margins = pictureCSS.empty() ? wxString() : pictureCSS + wxS(" ");
            if (css) {
                if (attrs.HasParagraphSpacingBefore())
                    margins << wxS("margin-top: ") << Millimetres(attrs.GetParagraphSpacingBefore())
                            << wxS("mm; ");
                if (attrs.HasParagraphSpacingAfter())
                    margins << wxS("margin-bottom: ") << Millimetres(attrs.GetParagraphSpacingAfter())
                            << wxS("mm; ");
                // The first line starts at the left indent and the following lines at left plus
                // sub-indent. In CSS this becomes a margin for the block and a text-indent for the
                // first line. An indent of 100 with a sub-indent of -50 gives a 5.00mm margin and
                // a 5.00mm text-indent, so the first line starts at 10 mm.
                if (attrs.HasLeftIndent()) {
                    const int left = attrs.GetLeftIndent() + attrs.GetLeftSubIndent();
                    if (left > 0)
                        margins << wxS("margin-left: ") << Millimetres(left) << wxS("mm; ");
                    if (-attrs.GetLeftSubIndent() > 0)
                        margins << wxS("text-indent: ") << Millimetres(-attrs.GetLeftSubIndent())
                                << wxS("mm; ");
                }
                if (attrs.HasRightIndent() && attrs.GetRightIndent() > 0)
                    margins << wxS("margin-right: ") << Millimetres(attrs.GetRightIndent()) << wxS("mm; ");
            }
            // Each declaration ends with a space so that the next can follow, and the last space
            // is dropped here. If nothing was set the string is empty, and withStyle adds no style
            // attribute.
            margins.Trim(true);
            wxString trailing;
            if (paraKF7 || css || strict) {
                stream << opener << ((css || strict) ? withStyle(margins, trailing) : attrText);
                if (paraKF7 && align != wxS("left"))
                    stream << wxS(" align=\"") << align << wxS("\"");
            }
            if (css || strict) {
                stream << trailing << wxS(">");
            } else {
                if (tagOpen)
                    stream << wxS(">");
                // Plain HTML has no margins, so the block indent becomes an empty table cell and
                // the first line's extra indent a run of no-break spaces. With an indent of 100
                // and a sub-indent of -50 the cell is 12 wide, and (50 + 19) / 20 gives 3 spaces.
                const int width = static_cast<int>((attrs.GetLeftIndent() + attrs.GetLeftSubIndent()) * 0.25);
                if (width > 0) {
                    stream << wxString::Format(
                        wxS("<table border=0 cellpadding=0 cellspacing=0><tr><td width=\"%d\"></td><td>"),
                        width);
                    flags.m_indentTableOpen = true;
                }
                for (int n = 0; attrs.GetLeftSubIndent() < 0 && n < (-attrs.GetLeftSubIndent() + 19) / 20;
                     ++n)
                    stream << wxS("&nbsp;");
            }
        }
    }
    // Without CSS the paragraph's font is an element of its own: its runs name only what differs
    // from it, so a face the paragraph alone carries would otherwise be lost.
    flags.m_fontElementOpen = !css && WriteFontTag(attrs, stream);
    // EndParagraph closes this span under the same test. Neither attrs nor m_holdsBlockObject may
    // change in between, or the tags would not match. A span cannot enclose a block, so paragraphs
    // that hold one go without.
    if ((handlerFlags & wxRICHTEXT_HANDLER_HTML_OPTIMIZE_FOR_IBOOKS) && attrs.HasAlignment() &&
        attrs.GetAlignment() == wxTEXT_ALIGNMENT_CENTRE && !flags.m_holdsBlockObject)
        stream << wxS("<span>");
}

// Undoes BeginParagraph from the inside out: span, font, indent table, the paragraph's tag,
// centring, then a div or aside that ends here. Open lists are left alone, because CloseLists ends
// them once the next paragraph shows whether the list goes on.
void wxRichTextHTMLAdvHandler::EndParagraph(wxRichTextParagraph* paragraph, const wxString& tag,
                                            const wxRichTextAttr& attrs, wxRichTextHTMLParagraphFlags& flags,
                                            wxRichTextHTMLParagraphContext&, wxUTF8TextSink& stream)
{
    const int handlerFlags = GetFlags();
    const bool css = (handlerFlags & wxRICHTEXT_HANDLER_USE_CSS) != 0;
    const bool strict = (handlerFlags & wxRICHTEXT_HANDLER_HTML_STRICT) != 0;
    const bool listKF7 = (handlerFlags & wxRICHTEXT_HANDLER_HTML_KF7_ALL) || IsKF7Compatible(wxS("list"));
    const wxString endTag = wxS("</") + tag + wxS(">");
    if ((handlerFlags & wxRICHTEXT_HANDLER_HTML_OPTIMIZE_FOR_IBOOKS) && attrs.HasAlignment() &&
        attrs.GetAlignment() == wxTEXT_ALIGNMENT_CENTRE && !flags.m_holdsBlockObject)
        stream << wxS("</span>");
    if (flags.m_fontElementOpen) {
        stream << wxS("</font>");
        flags.m_fontElementOpen = false;
    }
    bool done = false;
    // This table exists in plain HTML alone. Its end already includes the paragraph's end tag or
    // separator, so done keeps the steps below from writing another.
    if (flags.m_indentTableOpen) {
        stream << wxS("</td></tr></table>") << (!css && tag != wxS("div") ? wxString(wxS("<p>")) : endTag)
               << wxS("\n");
        flags.m_indentTableOpen = false;
        done = true;
    }
    if (!done && attrs.HasLeftIndent() && attrs.HasBulletStyle() &&
        attrs.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE) {
        const wxRichTextAttr& own = paragraph->GetAttributes();
        const bool hasList = HasListStyle(own) || HasListStyle(attrs);
        // The reverse of the test for an inner paragraph in BeginParagraph. If any part fails, the
        // text stood directly in the item and there is no paragraph tag to close.
        if (!css || !hasList || !own.HasParagraphStyleName() || own.GetParagraphStyleName().empty() ||
            listKF7)
            done = true;
    }
    if (!done) {
        int level = 0;
        // Headings come first because their element replaced the ordinary tag. CSS and strict
        // output close what was opened. In plain HTML a p separates this paragraph from the next,
        // so the last paragraph of a container gets none.
        if (IsHeadingStyle(attrs, attrs.GetParagraphStyleName(), level) && !ContainsTopLevelObject(paragraph))
            stream << wxString::Format(wxS("</h%d>"), level);
        else if (css || strict)
            stream << endTag;
        else if (!flags.m_lastParagraph)
            stream << wxS("<p>");
    }
    if (!strict && attrs.HasAlignment() && attrs.GetAlignment() == wxTEXT_ALIGNMENT_CENTRE)
        stream << wxS("</center>\n");
    const wxRichTextProperties& properties = paragraph->GetProperties();
    if (properties.Find(wxS("div-end")) != -1)
        stream << wxS("</div>\n");
    else if (properties.Find(wxS("aside-end")) != -1) {
        // Must give the same answer as the test in BeginParagraph, or an aside would be closed as
        // a div.
        const bool html5 = m_htmlLevel >= 5 && !(m_epubVersion > 0 && m_epubVersion < 300);
        stream << (html5 ? wxS("</aside>\n") : wxS("</div>\n"));
    }
}

// Writes the paragraphs of one container in order. Each goes through the same stages: blockquote,
// anchors, closing of lists, opening tag, content, end tag. The list state is local, so a
// container written from within another starts with no lists open and cannot close those around
// it. Objects that are not paragraphs are skipped.
bool wxRichTextHTMLAdvHandler::WriteParagraphs(wxRichTextParagraphLayoutBox* buffer,
                                               wxRichTextParagraphLayoutBox* container,
                                               wxUTF8TextSink& stream, int& paragraphCount)
{
    wxRichTextHTMLParagraphContext context;
    wxAutomaticStylesHelperHTML helper(this, buffer);
    const int handlerFlags = GetFlags();
    const bool css = (handlerFlags & wxRICHTEXT_HANDLER_USE_CSS) != 0;
    const bool strict = (handlerFlags & wxRICHTEXT_HANDLER_HTML_STRICT) != 0;
    wxString previousStyle;
    wxRichTextObjectList& children = container->GetChildren();
    for (wxRichTextObjectList::compatibility_iterator node = children.GetFirst(); node;
         node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph) {
            // Something other than a paragraph ends a run of blockquote or preformatted
            // paragraphs. The paragraph before it saw an empty nextStyle and closed its block, so
            // the one after it must open a new one.
            previousStyle.clear();
            continue;
        }
        const bool lastChild = node->GetNext() == nullptr;
        wxString tag = (ContainsTopLevelObject(paragraph) || m_useDivTag) ? wxS("div") : wxS("p");
        wxRichTextHTMLParagraphFlags flags;
        if (!css && !strict)
            flags.m_lastParagraph = lastChild;
        const wxRichTextAttr& own = paragraph->GetAttributes();
        const wxString styleName = own.GetParagraphStyleName();
        wxString nextStyle;
        if (node->GetNext()) {
            if (auto* next = wxDynamicCast(node->GetNext()->GetData(), wxRichTextParagraph))
                nextStyle = next->GetAttributes().GetParagraphStyleName();
        }
        if (!styleName.empty() && IsBlockquoteStyle(styleName) && !IsBlockquoteStyle(previousStyle))
            stream << wxS("<blockquote style=\"margin: 0;\">\n");

        wxString anchor = paragraph->GetProperties().GetPropertyString(wxS("Id"));
        MakeXMLSafeName(anchor);
        const bool standalone = IsBlockObjectParagraph(paragraph) || IsBlockHTMLObjectParagraph(paragraph);

        const wxArrayString bookmarks = ScanParagraphBookmarks(paragraph, flags);
        if (handlerFlags & wxRICHTEXT_HANDLER_HTML_KINDLE_ANCHORS) {
            // Links leave their unlocked bookmarks to the paragraph, which holds one anchor at most.
            for (wxString name : bookmarks) {
                MakeXMLSafeName(name);
                if (name.empty() || HasWrittenId(name))
                    continue;
                // The first free bookmark becomes the paragraph's own anchor, and further ones get
                // empty elements in front of it. With no Id and the bookmarks "a" and "b", "a"
                // goes on the paragraph and "b" stands before it. A standalone object has no
                // paragraph tag, so there all of them are separate.
                if (!anchor.empty() || standalone)
                    stream << (strict ? wxS("<a id=\"") : wxS("<a name=\"")) << name << wxS("\"></a>");
                else
                    anchor = name;
                AddWrittenId(name);
            }
        } else if (strict && anchor.empty() && !standalone && m_firstLinkBookmarkOnFirstChild &&
                   !bookmarks.IsEmpty()) {
            // Here a bookmark moves to the paragraph just when its link is the first child, so
            // that the target is still the start of the text. The name is used if AddWrittenId
            // accepts it, which keeps identifiers unique.
            wxString name = bookmarks[0];
            MakeXMLSafeName(name);
            if (AddWrittenId(name))
                anchor = name;
        }

        // Verbatim text goes out as it stands and ends the round early. No hooks run, no lists are
        // closed, no tags are written and the paragraph is not counted.
        if (!styleName.empty() && MatchesPatternList(m_verbatimParagraphStyles, styleName, false)) {
            stream << GetParagraphPlainText(paragraph) << wxS("\n");
            previousStyle = styleName;
            continue;
        }

        // Two sets of attributes are in use: own has what was set on the paragraph itself, attrs
        // also has what applies through its surroundings. Questions about the paragraph's style go
        // to own, questions of layout mostly to attrs.
        const wxRichTextAttr attrs = paragraph->GetCombinedAttributes(false);
        // A standalone object writes no list item, so a list still open would enclose it. One with
        // a list style of its own is taken as part of the list and leaves it open.
        if (standalone && !HasListStyle(own))
            CloseLists(context, -1000, stream, false);
        if (HookClosesLists(paragraph, true))
            CloseLists(context, -1000, stream, false);
        BeforeParagraph(paragraph, stream);
        // The children are visited three times: stage 1 before the opening tag, stage 2 for the
        // content within it, stage 3 after the end tag. An object can thus write parts outside the
        // paragraph that holds it.
        for (wxRichTextObject* child : paragraph->GetChildren())
            WriteSpecialObject(1, child, buffer, container, stream, paragraphCount, context);

        bool wrapper = false;
        if (!styleName.empty() && IsPreformattedStyle(styleName)) {
            // Set for each preformatted paragraph, while the pre element opens at the first of a
            // run. The element takes its class from that first paragraph's style.
            m_inPreformattedBlock = 1;
            if (!IsPreformattedStyle(previousStyle)) {
                CloseLists(context, -1000, stream, false);
                stream << wxS("<pre");
                if (!anchor.empty())
                    stream << (strict ? wxS(" id=\"") : wxS(" name=\"")) << anchor << wxS("\"");
                if (m_dtbookLevel <= 0)
                    stream << wxS(" class=\"") << MakeCSSClassName(styleName, wxS("P_")) << wxS("\"");
                stream << wxS(">\n");
            }
        } else if (!standalone) {
            BeginParagraph(paragraph, tag, anchor, attrs, helper, wrapper, flags, context, stream);
        }
        ++paragraphCount;
        for (wxRichTextObject* child : paragraph->GetChildren())
            WriteSpecialObject(2, child, buffer, container, stream, paragraphCount, context);

        if (m_inPreformattedBlock >= 1) {
            stream << wxS("\n");
            // The element stays open while the next paragraph is preformatted too, with a line
            // break between them. The flag must fall together with the end tag, since the next
            // paragraph tests it to choose its ending.
            if (!IsPreformattedStyle(nextStyle) || lastChild) {
                m_inPreformattedBlock = 0;
                stream << wxS("</pre>\n");
            }
        } else if (!standalone) {
            // A paragraph's range includes one position for its end, so a length of 1 means that
            // it has no text. Browsers collapse an empty paragraph, and the no-break space keeps
            // its line. The sole run of a table cell's paragraph is left empty.
            const bool empty = paragraph->GetRange().GetLength() <= 1;
            const bool loneCellParagraph =
                wxDynamicCast(paragraph->GetParent(), wxRichTextCell) && paragraph->GetChildCount() == 1;
            if (empty && !(handlerFlags & wxRICHTEXT_HANDLER_HTML_SPEECH) && m_fillEmptyParagraphs &&
                !loneCellParagraph)
                stream << wxS("&#160;");
            EndParagraph(paragraph, tag, attrs, flags, context, stream);
            // Closes the div that openWrapper started around a sole picture. It comes after
            // EndParagraph because it encloses the paragraph's own tag.
            if (wrapper)
                stream << wxS("\n</div>");
            stream << wxS("\n");
        }
        for (wxRichTextObject* child : paragraph->GetChildren())
            WriteSpecialObject(3, child, buffer, container, stream, paragraphCount, context);
        if (HookClosesLists(paragraph, false))
            CloseLists(context, -1000, stream, false);
        AfterParagraph(paragraph, stream);

        previousStyle = styleName;
        if (!styleName.empty() && IsBlockquoteStyle(styleName) &&
            (!IsBlockquoteStyle(nextStyle) || lastChild))
            stream << wxS("</blockquote>\n");
    }
    // Lists close when a later paragraph calls for it, so those still open after the last
    // paragraph have to be ended here.
    CloseLists(context, -1000, stream, false);
    return true;
}
