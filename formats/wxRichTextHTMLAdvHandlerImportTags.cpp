// The token loop of the reader: block structure, lists, headings, text and entities, and the inline
// formatting, links and line breaks that change the attributes of the text that follows them.

#include "formats/wxRichTextHTMLAdvHandler.h"

#include "formats/wxRichTextHTMLImport.h"
#include "formats/wxSimpleHtmlStyleSheet.h"
#include "foundation/URLPaths.h"
#include "richtextutils/MarkupNames.h"

#include "foundation/wxImageBlock.h"

#include <wx/intl.h>
#include <wx/tokenzr.h>
#include <wx/richtext/richtextstyles.h>

namespace {

bool IsOpen(const wxSimpleHtmlTag* token)
{
    return token->GetType() == wxSimpleHtmlTag_Open;
}

// This and the helpers below set nothing but their one attribute, so applying the result leaves
// the rest of the current formatting alone.
wxRichTextAttr Italic()
{
    wxRichTextAttr attributes;
    attributes.SetFontStyle(wxFONTSTYLE_ITALIC);
    return attributes;
}

wxRichTextAttr Bold()
{
    wxRichTextAttr attributes;
    attributes.SetFontWeight(wxFONTWEIGHT_BOLD);
    return attributes;
}

wxRichTextAttr Underlined()
{
    wxRichTextAttr attributes;
    attributes.SetFontUnderlined(true);
    return attributes;
}

wxRichTextAttr WithEffect(int effect)
{
    wxRichTextAttr attributes;
    attributes.SetTextEffects(effect);
    // The flags say which effect bits are meant; without them the effect value would not count as
    // set.
    attributes.SetTextEffectFlags(effect);
    return attributes;
}

// The comparison is exact, so callers pass names already in lower case.
bool IsOneOf(const wxString& name, std::initializer_list<const wchar_t*> names)
{
    for (const wchar_t* candidate : names)
        if (name == candidate)
            return true;
    return false;
}

// Links that run code or carry content of their own are not kept: a book made from the document would
// carry them to its readers.
bool IsActiveLink(const wxString& url)
{
    // Leading blanks and capitals must not hide the scheme: "  JavaScript:" has to match as well.
    const wxString lower = url.Lower().Trim(false);
    return lower.StartsWith("javascript:") || lower.StartsWith("vbscript:") || lower.StartsWith("data:");
}

// A box is worth its own container only when its style gives it a frame, a size or a place.
bool IsRealBox(const wxRichTextAttr& attributes)
{
    const wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    const wxTextAttrBorders& border = box.GetBorder();
    const bool hasBorder = border.GetLeft().IsValid() || border.GetRight().IsValid() || border.GetTop().IsValid() ||
                           border.GetBottom().IsValid();
    const bool floats = box.HasFloatMode() && (box.GetFloatMode() == wxTEXT_BOX_ATTR_FLOAT_LEFT ||
                                                box.GetFloatMode() == wxTEXT_BOX_ATTR_FLOAT_RIGHT);
    // One of these is enough, but a position counts only when both its left and right are set.
    return hasBorder || box.GetWidth().IsValid() || box.GetHeight().IsValid() || floats ||
           (box.GetPosition().GetLeft().IsValid() && box.GetPosition().GetRight().IsValid());
}

} // namespace

// Builds the attributes of a paragraph inside the current list: the paragraph style first, then
// the list style of the level over it, then the item number. Outside a list the result is just the
// paragraph style. The caller must have counted the item already, because the number is read as it
// stands.
wxRichTextAttr wxRichTextHTMLAdvHandler::GetListParagraphAttributes(wxRichTextHTMLImportState& state,
                                                                    wxRichTextStyleSheet* sheet,
                                                                    const wxString& paragraphStyle)
{
    wxRichTextAttr attributes;
    wxString styleName = paragraphStyle;
    if (sheet)
        if (wxRichTextParagraphStyleDefinition* def = sheet->FindParagraphStyle(paragraphStyle, true)) {
            wxRichTextAttr merged = def->GetStyleMergedWithBase(sheet);
            // In a list the level sets the indent, so a left indent from the paragraph style is
            // removed. The paragraph then needs a style name whose definition lacks the indent
            // too; if none can be had, the original name stays.
            if (merged.HasLeftIndent()) {
                merged.SetFlags(merged.GetFlags() & ~wxTEXT_ATTR_LEFT_INDENT);
                if (wxRichTextParagraphStyleDefinition* without = FindOrAddParagraphStyle(sheet, merged, paragraphStyle))
                    styleName = without->GetName();
            }
            attributes = merged;
        }
    attributes.SetParagraphStyleName(styleName);
    const int level = state.m_listLevel;
    // The level is -1 outside lists, and the arrays are indexed by it, so this test must come
    // before they are read.
    if (level < 0 || size_t(level) >= state.m_listTags.GetCount())
        return attributes;
    const bool ordered = state.m_listTags[size_t(level)] == "ol";
    wxString listName = state.m_listStyles[size_t(level)];
    // No style came from CSS for this list, so a default name is chosen by the kind of list.
    if (listName.empty())
        listName = ordered ? "Numbered List 1" : "Bullet List 1";
    attributes.SetListStyleName(listName);
    // List styles have ten levels; deeper lists take the last.
    const int styleLevel = std::min(level, 9);
    // Applied after the paragraph style, so the values of the list level win over it.
    if (wxRichTextListStyleDefinition* list = sheet ? sheet->FindListStyle(listName, true) : nullptr)
        attributes.Apply(list->GetCombinedStyleForLevel(styleLevel, sheet));
    else {
        // Without the list style the paragraph still shows as a list item.
        if (ordered)
            attributes.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD);
        else {
            attributes.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_STANDARD);
            attributes.SetBulletName("standard/circle");
        }
        // Indents are in tenths of a millimetre: the first level gets 60, or 6 mm, and the third
        // 180.
        attributes.SetLeftIndent(60 * (styleLevel + 1), 60);
    }
    // The count is taken at the real depth, not at the capped level, so lists deeper than ten
    // levels keep their own numbering.
    attributes.SetBulletNumber(state.m_itemCounts[size_t(level)]);
    attributes.SetOutlineLevel(styleLevel);
    return attributes;
}

// Reads the attributes of a font tag, with the inline style last so that it wins over size, color
// and face.
bool wxRichTextHTMLAdvHandler::ImportFontAttributes(wxSimpleHtmlTag* token, wxRichTextAttr& attributes)
{
    wxString value;
    if (token->GetAttributeValue("size", value)) {
        long size = 0;
        wxString digits = value;
        digits.Trim(true).Trim(false);
        // A leading plus is dropped and the rest is read as a plain size, so "+2" means the same
        // as "2".
        if (digits.StartsWith("+"))
            digits = digits.Mid(1);
        const wxArrayInt& sizes = GetFontSizeMapping();
        // Sizes count from 1 while the table counts from 0. A word, a negative number or one past
        // the end of the table falls back to 12 points.
        if (digits.ToLong(&size) && size >= 1 && size <= long(sizes.GetCount()))
            attributes.SetFontPointSize(sizes[size_t(size - 1)]);
        else
            attributes.SetFontPointSize(12);
    }
    if (token->GetAttributeValue("color", value)) {
        wxLogNull quiet;
        wxColour colour;
        if (colour.Set(value))
            attributes.SetTextColour(colour);
    }
    // The face is read only when the character mask asks for faces. The first name in the comma
    // list that is installed is taken; when none is, the face stays unset.
    if ((m_characterAttributeMask & wxTEXT_ATTR_FONT_FACE) && token->GetAttributeValue("face", value)) {
        const wxArrayString& installed = InstalledFaceNames();
        wxStringTokenizer faces(value, ",");
        while (faces.HasMoreTokens()) {
            wxString face = faces.GetNextToken();
            face.Trim(true).Trim(false);
            if (installed.Index(face) != wxNOT_FOUND) {
                attributes.SetFontFaceName(face);
                break;
            }
        }
    }
    if (token->GetAttributeValue("style", value)) {
        wxSimpleHtmlStyleRule rule("", value);
        int side = 0;
        wxRichTextProperties properties;
        ApplyCSSDeclarations(rule, attributes, side, properties);
    }
    return true;
}

// Adds one run of text to the pending paragraph, making the paragraph if there is none. Outside
// preformatted text, line ends and runs of blanks collapse; inside it, blanks become no-break
// spaces and each newline begins a new paragraph.
void wxRichTextHTMLAdvHandler::ImportText(const wxString& raw, wxRichTextHTMLImportState& state,
                                          wxRichTextHTMLImportContext& context, wxRichTextParagraphLayoutBox* container,
                                          wxRichTextBuffer* buffer)
{
    if (state.m_ignoreText)
        return;
    const wxString style = m_importPreDepth > 0 ? wxString("Preformatted") : context.m_paragraphStyle;
    wxString text = raw;
    if (m_importPreDepth <= 0) {
        // Inside a block a line end separates words and becomes a blank. Between blocks it is only
        // layout of the source and is removed.
        if (state.m_depth != 0)
            text.Replace(wxS("\n"), wxS(" "));
        else
            text.Replace(wxS("\n"), wxS(""));
        // One pass only halves a run of blanks, so it repeats until no pair is left: four blanks
        // become two, then one.
        while (text.Replace(wxS("  "), wxS(" ")))
            ;
    } else
        text.Replace(wxS(" "), wxString(wxUniChar(0x00A0)));
    wxRichTextStyleSheet* sheet = buffer ? buffer->GetStyleSheet() : nullptr;
    // The text is cut at newlines, which are left only in preformatted text. "a" and "b" with a
    // newline between them give two paragraphs; a newline at the very end leaves an empty
    // paragraph pending for what follows.
    while (!text.empty()) {
        const int newline = text.Find('\n');
        const wxString part = newline == wxNOT_FOUND ? text : text.Left(size_t(newline));
        text = newline == wxNOT_FOUND ? wxString() : text.Mid(size_t(newline) + 1);
        UpdatePartialParagraph(state);
        if (!state.m_pendingParagraph) {
            // Bookmarks met while no paragraph was open have been waiting for one, and are placed
            // before the text goes in.
            NewParagraph(state, container, style, context);
            InsertPendingBookmarks(state);
        }
        // With no inline formatting open the text carries no attributes of its own and takes the
        // look of its paragraph.
        if (state.m_characterAttributes.empty())
            AppendPlainText(state.m_pendingParagraph, part);
        else {
            const wxRichTextAttr attributes = GetCurrentCharacterAttributes(state, sheet);
            AppendPlainText(state.m_pendingParagraph, part, &attributes);
        }
        if (newline != wxNOT_FOUND) {
            FlushParagraph(state, container, false);
            BeginParagraphWithStyle(state, container, style);
        }
    }
}

// Turns one entity into text, through the numeric reader, then the toolkit's parser, then the
// handler's own name table. An entity that none of them knows adds nothing.
void wxRichTextHTMLAdvHandler::ImportEntity(wxSimpleHtmlTag* token, wxRichTextHTMLImportState& state,
                                            wxRichTextHTMLImportContext& context, wxRichTextParagraphLayoutBox* container,
                                            wxRichTextBuffer* buffer)
{
    if (state.m_ignoreText)
        return;
    const wxString& name = token->GetName();
    // Zero stands for not resolved yet, and each later step runs only while it lasts.
    int character = 0;
    if (name.StartsWith("#"))
        character = ParseNumericCharacterReference(name);
    if (character == 0 && !name.empty()) {
        const wxChar parsed = context.m_entityParser.GetEntityChar(name);
        // The toolkit's parser reads numbers without checking them either.
        if (parsed > 0 && !(parsed >= 0xD800 && parsed <= 0xDFFF) && wxUint32(parsed) <= 0x10FFFF)
            character = int(parsed);
    }
    // This name comes from XML and is not among the HTML 4 entities, so it gets its own case.
    if (character == 0 && name == wxS("apos"))
        character = '\'';
    wxString text;
    // The name table is asked last but wins: its text replaces whatever character was found above,
    // and it may be longer than one character.
    const int known = context.m_entityNames.Index(name);
    if (known != wxNOT_FOUND)
        text = context.m_entityValues[size_t(known)];
    else if (character != 0)
        text = wxString(wxUniChar(wxUint32(character)));
    else
        return;
    const wxString style = m_importPreDepth > 0 ? wxString("Preformatted") : context.m_paragraphStyle;
    UpdatePartialParagraph(state);
    if (!state.m_pendingParagraph) {
        NewParagraph(state, container, style, context);
        InsertPendingBookmarks(state);
    }
    if (state.m_characterAttributes.empty())
        AppendPlainText(state.m_pendingParagraph, text);
    else {
        const wxRichTextAttr attributes = GetCurrentCharacterAttributes(state, buffer ? buffer->GetStyleSheet() : nullptr);
        AppendPlainText(state.m_pendingParagraph, text, &attributes);
    }
}

// Handles both ends of a heading. The opening tag begins a paragraph in the heading style, and the
// closing tag ends it with a new paragraph in the surrounding style. The depth goes up and down
// with them, which decides how ImportText treats line ends.
void wxRichTextHTMLAdvHandler::ImportHeading(wxSimpleHtmlTag* token, wxRichTextHTMLImportState& state,
                                             wxRichTextHTMLImportContext& context,
                                             wxRichTextParagraphLayoutBox* container, wxRichTextBuffer* buffer)
{
    token->TrimFollowingWhitespace();
    // The digit of the tag goes into the style name: "h2" gives "Heading 2".
    wxString style = "Heading " + token->GetName().Mid(1);
    if (!IsOpen(token)) {
        --state.m_depth;
        NewParagraph(state, container, context.m_paragraphStyle, context);
        return;
    }
    ++state.m_depth;
    const wxString anchor = GetAnchorName(token);
    const wxString epubType = token->GetAttributeValue("epub:type");
    wxRichTextStyleSheet* sheet = buffer ? buffer->GetStyleSheet() : nullptr;
    if ((GetFlags() & wxRICHTEXT_HANDLER_HTML_PARSE_CSS) && sheet) {
        wxString resolved;
        wxRichTextProperties properties;
        // The plain heading name is passed as the starting point and stays in use when the CSS
        // yields no style.
        if (ResolveElementStyle(token->GetName().Lower(), token, StyleKindParagraph, style, resolved, sheet, context,
                                state.m_elementStack, properties))
            style = resolved;
    } else if ((GetFlags() & wxRICHTEXT_HANDLER_HTML_CLASSES_AS_STYLES) && sheet) {
        const wxString className = token->GetAttributeValue("class");
        if (!className.empty()) {
            // The class joins the heading name, so h2 with class "intro" uses "Heading 2 intro"
            // and does not clash with a paragraph style called "intro".
            style += " " + className;
            // Names handled once are remembered, which saves the search in the sheet for later
            // headings. The sheet takes over the new definition.
            if (m_classParagraphStyles.Index(style) == wxNOT_FOUND) {
                if (!sheet->FindParagraphStyle(style, true)) {
                    auto* def = new wxRichTextParagraphStyleDefinition(style);
                    def->SetBaseStyle("Normal");
                    sheet->AddParagraphStyle(def);
                }
                m_classParagraphStyles.Add(style);
            }
        }
    }
    // Leaves a pending paragraph behind, which the property lines below rely on.
    BeginParagraphWithStyle(state, container, style);
    if (!anchor.empty())
        state.m_pendingParagraph->GetProperties().SetProperty("Id", anchor);
    if (!epubType.empty())
        state.m_pendingParagraph->GetProperties().SetProperty("Epub type", epubType);
    InsertPendingBookmarks(state);
}

// Opens a p, div or blockquote, either as a paragraph or, for a div whose style has a visible
// frame, size or place, as a box with its own content. For a box the whole content is read here
// and the token moves forward; otherwise it stays and the caller reads the content.
void wxRichTextHTMLAdvHandler::ImportBlockStart(wxSimpleHtmlTag*& token, wxRichTextHTMLImportState& state,
                                                wxRichTextHTMLImportContext& context,
                                                wxRichTextStyleSheet* earlierStyles,
                                                wxRichTextParagraphLayoutBox* container, wxRichTextBuffer* buffer)
{
    token->TrimFollowingWhitespace();
    const wxString tag = token->GetName().Lower();
    wxString anchor = GetAnchorName(token);
    const wxString epubType = token->GetAttributeValue("epub:type");
    wxString className = token->GetAttributeValue("class");
    bool firstInItem = false;
    if (tag == "p") {
        // Looks back past empty text for an li just before this p. That li has already begun a
        // paragraph, which is then reused; a second one would show an empty list item first. A p
        // without a class takes the class of the li.
        wxSimpleHtmlTag* previous = token->GetPrevious();
        while (previous && previous->GetType() == wxSimpleHtmlTag_Text && previous->GetText().empty())
            previous = previous->GetPrevious();
        if (previous && IsOpen(previous) && previous->NameIs("li")) {
            firstInItem = true;
            if (className.empty())
                className = previous->GetAttributeValue("class");
        }
    }
    CombineClassNames(className);
    // Exactly one entry is added for a div or blockquote, even an empty one, because the closing
    // tag removes one. A p adds none.
    if (tag == "div" || tag == "blockquote")
        state.m_elementStack.Add(className.empty() && tag == "blockquote" ? wxString("blockquote") : className);
    wxString paragraphStyle = context.m_paragraphStyle;
    ++state.m_depth;
    wxString boxStyle;
    bool centre = false;
    wxRichTextStyleSheet* sheet = buffer ? buffer->GetStyleSheet() : nullptr;
    if ((GetFlags() & wxRICHTEXT_HANDLER_HTML_PARSE_CSS) && sheet) {
        wxString resolved;
        wxRichTextProperties properties;
        // With no style resolved, the block keeps the paragraph style of its surroundings.
        if (ResolveElementStyle(tag, token, StyleKindParagraph, wxString(), resolved, sheet, context,
                                state.m_elementStack, properties))
            paragraphStyle = resolved;
        // A div is looked up twice, once for the style of its paragraphs and once for the box
        // itself. Whether the box style is used is decided below.
        if (tag == "div") {
            wxRichTextProperties boxProperties;
            if (ResolveElementStyle(tag, token, StyleKindBox, wxString(), resolved, sheet, context,
                                    state.m_elementStack, boxProperties))
                boxStyle = resolved;
            if (boxProperties.Find("CentreElement") != wxNOT_FOUND && boxProperties.GetProperty("CentreElement").GetBool())
                centre = true;
        }
        if (properties.Find("CentreElement") != wxNOT_FOUND && properties.GetProperty("CentreElement").GetBool())
            centre = true;
    } else if ((GetFlags() & wxRICHTEXT_HANDLER_HTML_CLASSES_AS_STYLES) && sheet && !className.empty()) {
        // In this mode the class name itself is the style name. A missing style is added once,
        // based on "Normal", and later blocks of the class find it in the list.
        if (m_classParagraphStyles.Index(className) == wxNOT_FOUND) {
            if (!sheet->FindParagraphStyle(className, true)) {
                auto* def = new wxRichTextParagraphStyleDefinition(className);
                def->SetBaseStyle("Normal");
                sheet->AddParagraphStyle(def);
            }
            m_classParagraphStyles.Add(className);
        }
        paragraphStyle = className;
    }

    wxRichTextParagraphStyleDefinition* paragraphDef =
        sheet && !paragraphStyle.empty() ? sheet->FindParagraphStyle(paragraphStyle, true) : nullptr;
    wxRichTextBoxStyleDefinition* boxDef = sheet && !boxStyle.empty() ? sheet->FindBoxStyle(boxStyle, true) : nullptr;
    // Both styles must exist and the depth limit must not be reached; otherwise the block is read
    // as plain paragraphs. Having a box style also means there is a sheet, and so a buffer, which
    // the lines below use without a test.
    if (paragraphDef && boxDef && IsRealBox(boxDef->GetStyleMergedWithBase(sheet)) &&
        context.m_containerDepth < kMaxNestedContainers) {
        const wxRichTextAttr boxAttributes = boxDef->GetStyleMergedWithBase(sheet);
        auto* box = new wxRichTextBox;
        wxRichTextAttr attributes = buffer->GetBasicStyle();
        // Only the box part and the background of the style go to the box. Its text formatting
        // comes from the buffer's basic style and the paragraphs inside.
        attributes.GetTextBoxAttr() = boxAttributes.GetTextBoxAttr();
        if (boxAttributes.HasBackgroundColour() && boxAttributes.GetBackgroundColour().IsOk())
            attributes.SetBackgroundColour(boxAttributes.GetBackgroundColour());
        if (!epubType.empty())
            box->GetProperties().SetProperty("Epub type", epubType);
        if (centre)
            attributes.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
        SetDefaultPadding(attributes);
        // The anchor travels as a pending bookmark so that it lands in a paragraph. It is cleared
        // here because the box has no Id property to take it.
        if (!anchor.empty()) {
            state.m_pendingBookmarks.Add(anchor);
            anchor.clear();
        }
        UpdatePartialParagraph(state);
        if (!state.m_pendingParagraph) {
            NewParagraph(state, container, context.m_paragraphStyle, context);
            InsertPendingBookmarks(state);
        }
        // A box is an object inside a paragraph, so the pending paragraph becomes its holder and
        // gets a plain style.
        wxRichTextAttr holder = state.m_pendingParagraph->GetAttributes();
        holder.SetParagraphStyleName("p");
        state.m_pendingParagraph->SetAttributes(holder);
        ApplyPendingCentring(attributes, state.m_pendingParagraph, context);
        box->SetAttributes(attributes);
        box->SetParent(state.m_pendingParagraph);
        state.m_pendingParagraph->AppendChild(box);
        FlushParagraph(state, container, true);

        // The box has its own lists, formatting and pending paragraph. Bookmarks still waiting
        // move in with it and are placed in its first paragraph.
        wxRichTextHTMLImportState inner;
        inner.m_pendingBookmarks = state.m_pendingBookmarks;
        state.m_pendingBookmarks.Clear();
        bool created = false;
        wxString firstStyle = paragraphStyle;
        // The first paragraph uses an automatic style made from the merged definition, and the
        // original name when none could be made.
        if (wxRichTextParagraphStyleDefinition* automatic = context.m_automaticStyles.FindOrCreateParagraphStyle(
                sheet, paragraphDef->GetStyleMergedWithBase(sheet), wxString(), created))
            firstStyle = automatic->GetName();
        BeginParagraphWithStyle(inner, box, firstStyle);
        InsertPendingBookmarks(inner);
        // ImportTags moves this to the closing tag of the block, or to null at the end of the
        // document. For an empty div the token before the closing tag is the opening one itself;
        // the caller steps on from it, so it is not read twice.
        wxSimpleHtmlTag* inside = token->GetNext();
        ++context.m_containerDepth;
        ImportTags(inside, tag, token->GetLevel(), inner, context, earlierStyles, box, buffer);
        --context.m_containerDepth;
        FlushParagraph(inner, box, true);
        delete inner.m_pendingParagraph;
        // The closing tag, where the nested walk stopped, is the next for this loop: its element
        // stack entry and depth are undone there. The token before it stands in for the walk.
        token = inside ? inside->GetPrevious() : nullptr;
        return;
    }

    if (state.m_listLevel < 0) {
        BeginParagraphWithStyle(state, container, paragraphStyle);
    } else {
        const size_t level = size_t(state.m_listLevel);
        // Counts the paragraphs of the current item. The li sets it to 0, so the first p gives 1
        // and shows the bullet, and the second gives 2 and is marked as a continuation of the
        // item.
        ++state.m_paragraphCounts[level];
        wxRichTextAttr attributes = GetListParagraphAttributes(state, sheet, paragraphStyle);
        if (state.m_paragraphCounts[level] > 1 && attributes.HasBulletStyle())
            attributes.SetBulletStyle(attributes.GetBulletStyle() | wxTEXT_ATTR_BULLET_STYLE_CONTINUATION);
        // The paragraph begun by the li takes the attributes of the p instead of being followed by
        // a new one.
        if (firstInItem && state.m_pendingParagraph)
            state.m_pendingParagraph->SetAttributes(attributes);
        else
            BeginParagraphWithAttributes(state, container, attributes);
    }
    if (!anchor.empty())
        state.m_pendingParagraph->GetProperties().SetProperty("Id", anchor);
    if (!epubType.empty())
        state.m_pendingParagraph->GetProperties().SetProperty("Epub type", epubType);
    InsertPendingBookmarks(state);
}

// Works out the attributes for the text of an a element, which may be a link, a bookmark or both,
// and pushes them. The closing tag pops them again.
void wxRichTextHTMLAdvHandler::ImportLink(wxSimpleHtmlTag* token, wxRichTextHTMLImportState& state,
                                          wxRichTextHTMLImportContext& context, wxRichTextParagraphLayoutBox* container,
                                          wxRichTextStyleSheet* earlierStyles, wxRichTextBuffer* buffer)
{
    wxRichTextAttr attributes;
    wxRichTextStyleSheet* sheet = buffer ? buffer->GetStyleSheet() : nullptr;
    wxString href;
    // A refused address counts as no address: the text stays, without a link.
    const bool hasHref = token->GetAttributeValue("href", href) && !IsActiveLink(href);
    if (hasHref) {
        const wxString epubType = token->GetAttributeValue("epub:type");
        wxString url = href;
        if (sheet) {
            // The look of links: the sheet's link style, else the one the buffer had before.
            for (wxRichTextStyleSheet* source : {sheet, earlierStyles}) {
                wxRichTextCharacterStyleDefinition* look = nullptr;
                if (source)
                    look = source->FindCharacterStyle("URL", true);
                if (source && !look)
                    look = source->FindCharacterStyle("Internet link", true);
                if (look) {
                    wxRichTextAttr lookAttributes = look->GetStyleMergedWithBase(source);
                    // The style name is dropped so that the look becomes direct formatting. It may
                    // come from the earlier sheet, and the text should not refer to a style by
                    // that name.
                    lookAttributes.SetFlags(lookAttributes.GetFlags() & ~wxTEXT_ATTR_CHARACTER_STYLE_NAME);
                    attributes.Apply(lookAttributes);
                    break;
                }
            }
        }
        const wxString lower = url.Lower();
        // An address that contains none of these schemes is taken as a path to a file. Bare
        // fragments count as relative too.
        const bool relative = !lower.Contains("http://") && !lower.Contains("https://") && !lower.Contains("ftp://") &&
                              !lower.Contains("mailto:");
        wxString file;
        wxString anchor;
        // File and fragment are converted separately, because the file part is treated as a path
        // and the fragment as a name. They are joined again afterwards.
        if (SplitAnchor(url, file, anchor)) {
            if (relative)
                file = FileURLToPath(file);
            // Fragments are URL text: "#sec%201" names the element whose id is "sec 1".
            anchor = DecodeURLEscapes(anchor);
            MakeXMLSafeName(anchor);
            url = file + "#" + anchor;
        } else if (relative)
            url = FileURLToPath(url);
        // The type has no place of its own in the attributes, so it rides at the end of the
        // address.
        if (!epubType.empty())
            url += ";epubtype:" + epubType;
        attributes.SetURL(url);
        if (relative)
            ++m_relativeLinkCount;
    }
    if ((token->HasAttribute("name") || token->HasAttribute("id")) && (GetFlags() & wxRICHTEXT_HANDLER_HTML_IMPORT_ANCHORS)) {
        const wxString anchor = GetAnchorName(token);
        wxSimpleHtmlTag* next = token->GetNext();
        // An anchor directly followed by its closing tag has no text that could carry it.
        const bool empty = anchor.empty() || (next && next->GetType() == wxSimpleHtmlTag_Close && next->NameIs("a"));
        if (!anchor.empty()) {
            // There are three ways to keep an anchor. Text without a link carries it as a
            // "bookmark:" address. An empty anchor between blocks waits for the next paragraph. An
            // anchor that also has a link, or an empty one inside a block, becomes a bookmark
            // object at this place, since the address is taken or there is no text.
            if (!hasHref && state.m_depth != 0 && !empty)
                attributes.SetURL("bookmark:" + anchor);
            else if (!hasHref && state.m_depth == 0) {
                if (empty)
                    state.m_pendingBookmarks.Add(anchor);
                else
                    attributes.SetURL("bookmark:" + anchor);
            } else {
                UpdatePartialParagraph(state);
                if (!state.m_pendingParagraph)
                    NewParagraph(state, container, context.m_paragraphStyle, context);
                InsertBookmark(state.m_pendingParagraph, anchor);
            }
        }
    }
    // Applies only when CSS is not parsed. The class becomes a character style, added to the sheet
    // empty if it is missing.
    if ((GetFlags() & wxRICHTEXT_HANDLER_HTML_CLASSES_AS_STYLES) && !(GetFlags() & wxRICHTEXT_HANDLER_HTML_PARSE_CSS) &&
        sheet) {
        const wxString className = token->GetAttributeValue("class");
        if (!className.empty()) {
            if (m_classCharacterStyles.Index(className) == wxNOT_FOUND) {
                m_classCharacterStyles.Add(className);
                if (!sheet->FindCharacterStyle(className, true))
                    sheet->AddCharacterStyle(new wxRichTextCharacterStyleDefinition(className));
            }
            attributes.SetCharacterStyleName(className);
        }
    }
    // Pushed even when no attribute was set, so that the pop at the closing tag finds its own
    // entry and not that of an outer element.
    PushCharacterStyle(state, attributes, sheet, context);
}

// Walks the tokens and hands each to its importer. It runs until a tag with the given name and
// level closes the element, and leaves the token on that tag without consuming it. With an empty
// end name, or when no such tag comes, it runs to the end and sets the token to null. Cells,
// captions and boxes call it again with a state and container of their own.
bool wxRichTextHTMLAdvHandler::ImportTags(wxSimpleHtmlTag*& token, const wxString& endName, int endLevel,
                                          wxRichTextHTMLImportState& state, wxRichTextHTMLImportContext& context,
                                          wxRichTextStyleSheet* earlierStyles, wxRichTextParagraphLayoutBox* container,
                                          wxRichTextBuffer* buffer)
{
    wxRichTextStyleSheet* sheet = buffer ? buffer->GetStyleSheet() : nullptr;
    const bool parseCSS = (GetFlags() & wxRICHTEXT_HANDLER_HTML_PARSE_CSS) && sheet;
    // Block, table and style handling may move the token forward or set it to null, hence the test
    // before stepping.
    for (wxSimpleHtmlTag* t = token; t; t = t ? t->GetNext() : nullptr) {
        const auto skip = context.m_skipRanges.find(t);
        if (skip != context.m_skipRanges.end()) {
            // The map gives the last token of a range to leave out, and the loop then steps past
            // it.
            t = skip->second;
            continue;
        }
        const int type = t->GetType();
        // The level keeps an inner element of the same name from ending the walk: a div inside a
        // div closes at a deeper level.
        if (!endName.empty() && type != wxSimpleHtmlTag_Open && t->NameIs(endName) && t->GetLevel() == endLevel) {
            FlushParagraph(state, container, true);
            token = t;
            return true;
        }
        if (type == wxSimpleHtmlTag_Text) {
            ImportText(t->GetText(), state, context, container, buffer);
            continue;
        }
        if (type == wxSimpleHtmlTag_Entity) {
            ImportEntity(t, state, context, container, buffer);
            continue;
        }
        if (type != wxSimpleHtmlTag_Open && type != wxSimpleHtmlTag_Close)
            continue;
        const bool open = type == wxSimpleHtmlTag_Open;
        const wxString name = t->GetName().Lower();
        if (name == wxS("body")) {
            if (open && buffer)
                buffer->SetPartialParagraph(false);
            t->TrimFollowingWhitespace();
        } else if (name == wxS("head") || name == wxS("html")) {
            t->TrimFollowingWhitespace();
        } else if (name == wxS("meta")) {
            if (open)
                ImportMeta(t);
        } else if (name == wxS("pre")) {
            if (open) {
                // In HTML a newline right after the opening tag is not part of the preformatted
                // text.
                t->RemoveFollowingNewline();
                BeginParagraphWithStyle(state, container, "Preformatted");
                ImportAnchor(t, state);
                // A counter, not a switch, so nested elements work. While it is above zero, text
                // and entities go into "Preformatted" paragraphs.
                ++m_importPreDepth;
            } else {
                t->TrimFollowingWhitespace();
                --m_importPreDepth;
                FlushParagraph(state, container, false);
            }
        } else if (name == wxS("dl")) {
            t->TrimFollowingWhitespace();
            if (open)
                ImportAnchor(t, state);
        } else if ((name == wxS("ol") || name == wxS("ul")) && open) {
            t->TrimFollowingWhitespace();
            ImportAnchor(t, state);
            wxString listStyle;
            if (parseCSS) {
                wxRichTextProperties properties;
                ResolveElementStyle(name, t, StyleKindList, wxString(), listStyle, sheet, context, state.m_elementStack,
                                    properties);
            }
            ++state.m_listLevel;
            const size_t level = size_t(state.m_listLevel);
            // Four parallel arrays hold one entry per level. They are not shortened when a list
            // closes, so a second list at the same level finds the old entry and must reset it;
            // otherwise its numbers would go on from the first list.
            if (level < state.m_listTags.GetCount()) {
                state.m_itemCounts[level] = 0;
                state.m_paragraphCounts[level] = 0;
                state.m_listTags[level] = name;
                state.m_listStyles[level] = listStyle;
            } else {
                state.m_itemCounts.Add(0);
                state.m_paragraphCounts.Add(0);
                state.m_listTags.Add(name);
                state.m_listStyles.Add(listStyle);
            }
        } else if (name == wxS("ol") || name == wxS("ul")) {
            t->TrimFollowingWhitespace();
            // Stops at -1, so a stray closing tag does no harm to the level.
            if (state.m_listLevel > -1)
                --state.m_listLevel;
        } else if (name == wxS("li")) {
            if (GetFlags() & wxRICHTEXT_HANDLER_HTML_STRICT)
                state.m_depth += open ? 1 : -1;
            t->TrimFollowingWhitespace();
            // Text that follows an item must not join it, so an ordinary paragraph begins here.
            if (!open)
                BeginParagraphWithStyle(state, container, context.m_paragraphStyle);
            else if (state.m_listLevel >= 0) {
                const wxString anchor = GetAnchorName(t);
                if (!anchor.empty())
                    state.m_pendingBookmarks.Add(anchor);
                const size_t level = size_t(state.m_listLevel);
                // Counted before the attributes are built, because they take the number from here:
                // the first item gets 1.
                ++state.m_itemCounts[level];
                state.m_paragraphCounts[level] = 0;
                BeginParagraphWithAttributes(state, container,
                                             GetListParagraphAttributes(state, sheet, context.m_paragraphStyle));
                InsertPendingBookmarks(state);
            }
        } else if (name == wxS("dd") || name == wxS("dt") || name == wxS("figure")) {
            if (open) {
                ++state.m_depth;
                ImportAnchor(t, state);
                t->TrimFollowingWhitespace();
                BeginParagraphWithStyle(state, container, context.m_paragraphStyle);
                InsertPendingBookmarks(state);
            } else {
                --state.m_depth;
                BeginParagraphWithStyle(state, container, context.m_paragraphStyle);
            }
        } else if (name == wxS("center")) {
            t->TrimFollowingWhitespace();
            if (open) {
                // The entry tells later style lookups about the centring. The closing tag removes
                // the last entry, if there is one.
                state.m_elementStack.Add("center");
                NewParagraph(state, container, context.m_paragraphStyle, context);
            } else if (!state.m_elementStack.IsEmpty())
                state.m_elementStack.RemoveAt(state.m_elementStack.GetCount() - 1);
        } else if (name == wxS("p") || name == wxS("div") || name == wxS("blockquote")) {
            if (open)
                ImportBlockStart(t, state, context, earlierStyles, container, buffer);
            else {
                t->TrimFollowingWhitespace();
                if (name != "p") {
                    // The depth drops only together with an entry, so an unmatched closing tag
                    // leaves both alone.
                    if (!state.m_elementStack.IsEmpty()) {
                        state.m_elementStack.RemoveAt(state.m_elementStack.GetCount() - 1);
                        if (state.m_depth > 0)
                            --state.m_depth;
                    }
                } else if (state.m_depth > 0)
                    --state.m_depth;
                NewParagraph(state, container, context.m_paragraphStyle, context);
            }
        } else if (name == wxS("br")) {
            if (!open)
                continue;
            t->TrimFollowingWhitespace();
            // A br whose inline style asks for a page break is not a line break: its paragraph is
            // recorded in the list of page-break paragraphs instead.
            bool pageBreak = false;
            if (parseCSS && t->HasAttribute("style")) {
                wxSimpleHtmlStyleRule rule("", t->GetAttributeValue("style"));
                wxRichTextAttr attributes;
                int side = 0;
                wxRichTextProperties properties;
                ApplyCSSDeclarations(rule, attributes, side, properties);
                pageBreak = attributes.HasPageBreak();
            }
            UpdatePartialParagraph(state);
            if (pageBreak) {
                if (!state.m_pendingParagraph) {
                    NewParagraph(state, container, context.m_paragraphStyle, context);
                    InsertPendingBookmarks(state);
                    AppendPlainText(state.m_pendingParagraph, wxString());
                }
                m_pageBreakParagraphs.push_back(state.m_pendingParagraph);
            } else {
                if (!state.m_pendingParagraph) {
                    NewParagraph(state, container, context.m_paragraphStyle, context);
                    InsertPendingBookmarks(state);
                }
                // The line break is a character within the paragraph, with the same formatting as
                // the text around it.
                if (state.m_characterAttributes.empty())
                    AppendPlainText(state.m_pendingParagraph, wxString(wxRichTextLineBreakChar));
                else {
                    const wxRichTextAttr attributes = GetCurrentCharacterAttributes(state, sheet);
                    AppendPlainText(state.m_pendingParagraph, wxString(wxRichTextLineBreakChar), &attributes);
                }
            }
        } else if (name == wxS("title") || name == wxS("script")) {
            // While set, both text and entities are dropped, until the closing tag clears it.
            state.m_ignoreText = open;
        } else if (IsHeadingTag(name)) {
            ImportHeading(t, state, context, container, buffer);
        } else if (IsOneOf(name, {L"em", L"i", L"b", L"strong", L"u", L"sup", L"tt", L"code"})) {
            // Each opening tag of this group pushes one entry and each closing tag pops one.
            if (!open) {
                PopCharacterStyle(state);
                continue;
            }
            ImportAnchor(t, state);
            wxRichTextAttr attributes;
            if (name == wxS("em") || name == wxS("i"))
                attributes = Italic();
            else if (name == wxS("b") || name == wxS("strong"))
                attributes = Bold();
            else if (name == wxS("u"))
                attributes = Underlined();
            else if (name == wxS("sup"))
                attributes = WithEffect(wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
            else {
                // For tt and code the sheet's own style is preferred; code looks under its tag
                // name first and then under "Code". If there is none, a 10 point Courier New style
                // is made and added, so the next such tag finds it.
                wxString styleName = name;
                wxRichTextCharacterStyleDefinition* def = sheet ? sheet->FindCharacterStyle(styleName, true) : nullptr;
                if (!def && name == wxS("code") && sheet) {
                    styleName = "Code";
                    def = sheet->FindCharacterStyle(styleName, true);
                }
                if (name == wxS("code"))
                    styleName = "Code";
                if (def)
                    attributes = def->GetStyle();
                else {
                    attributes.SetFontFamily(wxFONTFAMILY_TELETYPE);
                    attributes.SetFontFaceName("Courier New");
                    attributes.SetFontPointSize(10);
                    attributes.SetCharacterStyleName(styleName);
                    if (sheet) {
                        auto* added = new wxRichTextCharacterStyleDefinition(styleName);
                        added->SetStyle(attributes);
                        sheet->AddCharacterStyle(added);
                    }
                }
            }
            PushCharacterStyle(state, attributes, sheet, context);
        } else if (name == wxS("q")) {
            UpdatePartialParagraph(state);
            if (!state.m_pendingParagraph)
                NewParagraph(state, container, context.m_paragraphStyle, context);
            // The same straight quotation mark serves for the opening and the closing tag.
            AppendPlainText(state.m_pendingParagraph, "\"");
        } else if (name == wxS("section") || name == wxS("nav") || name == wxS("aside")) {
            ImportElementMarker(t, state, context, container);
        } else if (name == wxS("wbr")) {
            if (open)
                ImportWordBreak(state, context, container);
        } else if (name == wxS("font")) {
            if (!open) {
                PopCharacterStyle(state);
                continue;
            }
            ImportAnchor(t, state);
            wxRichTextAttr attributes;
            ImportFontAttributes(t, attributes);
            PushCharacterStyle(state, attributes, sheet, context);
        } else if (name == wxS("a")) {
            if (!open)
                PopCharacterStyle(state);
            else if (!ImportNoteReference(t, state, context, container, buffer))
                ImportLink(t, state, context, container, earlierStyles, buffer);
        } else if (name == wxS("span") || name == wxS("sub")) {
            ImportSpan(t, state, context, container, buffer);
        } else if (name == wxS("style")) {
            if (open) {
                // Its text is CSS, read by the style-sheet step: the walk resumes after its end.
                wxSimpleHtmlTag* end = t->GetNext();
                // With no closing tag the search runs to the end and the walk stops there.
                while (end && !end->NameIs("style"))
                    end = end->GetNext();
                t = end;
            }
        } else if (name == wxS("img") || name == wxS("image") || name == wxS("v:shape") ||
                   (name == wxS("object") && GetImageTypeFromExtension(t->GetAttributeValue("data")) >= 0)) {
            if (open)
                ImportPicture(t, state, context, container, buffer);
        } else if (name == wxS("hr")) {
            ImportRule(t, state, context, container);
        } else if (IsOneOf(name, {L"table", L"tr", L"td", L"th", L"caption", L"colgroup", L"thead", L"tfoot", L"tbody"})) {
            t->TrimFollowingWhitespace();
            // ImportTable consumes the tags of a table it makes. Row and cell tags that still
            // arrive here belong to a table that was too large or too deeply nested, so they are
            // ignored and their content flows on as paragraphs.
            if (m_importTables) {
                if (open && name == wxS("table") && context.m_containerDepth < kMaxNestedContainers) {
                    if (!state.m_pendingParagraph)
                        NewParagraph(state, container, context.m_paragraphStyle, context);
                    // Moves the token to the closing tag of the table or to null. If no table was
                    // made it stays, and the loop walks into the content.
                    ImportTable(t, state, context, earlierStyles, container, buffer);
                }
            } else {
                // With table import off, each tag is kept as visible text in a paragraph of style
                // "HTML", attributes included, while the content between the tags is read as
                // usual.
                BeginParagraphWithStyle(state, container, "HTML");
                wxString markup = open ? "<" + t->GetName() : "</" + t->GetName() + ">";
                if (open) {
                    for (wxSimpleHtmlAttribute* attribute = t->GetFirstAttribute(); attribute;
                         attribute = attribute->GetNext())
                        markup += " " + attribute->GetName() + "=\"" + attribute->GetValue() + "\"";
                    markup += ">";
                }
                AppendPlainText(state.m_pendingParagraph, markup);
                FlushParagraph(state, container, false);
            }
        }
    }
    // The tokens ran out before a matching closing tag. The last paragraph is still delivered, and
    // the null token tells callers that nothing follows.
    FlushParagraph(state, container, true);
    token = nullptr;
    return true;
}
