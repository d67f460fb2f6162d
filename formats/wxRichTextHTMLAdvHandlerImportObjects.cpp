// Elements the reader keeps as objects of the rich text: element markers around semantic sections and
// spans, word-break places, page numbers, pictures and drawings, rules and the document's metadata.

#include "formats/wxRichTextHTMLAdvHandler.h"

#include "formats/wxRichTextHTMLImport.h"
#include "foundation/PathUtils.h"
#include "foundation/URLPaths.h"
#include "foundation/wxImageBlock.h"
#include "foundation/wxStringMatch.h"
#include "richtextutils/MarkupNames.h"
#include "richtextutils/templates/wxRichTextDrawingInfo.h"
#include "richtextutils/templates/wxRichTextHRuleInfo.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "foundation/PictureHeaders.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/wxProgressNotifier.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>


#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using PropertyList = std::vector<std::pair<wxString, wxString>>;

// A null registry gives the same null as a template that was not found, so callers need a single
// test.
wxRichTextSpecialObjectTemplate* FindTemplate(wxRichTextSpecialObjectTemplates* registry, const wxString& name)
{
    return registry ? registry->FindTemplate(name) : nullptr;
}

// A special object of the template with the properties, appended to the paragraph; null without the
// template.
wxRichTextObject* AppendTemplateObject(wxRichTextSpecialObjectTemplates* registry, const wxString& templateName,
                                       const PropertyList& properties, wxRichTextParagraph* paragraph,
                                       const wxRichTextAttr& attributes = wxRichTextAttr())
{
    wxRichTextSpecialObjectTemplate* objectTemplate = FindTemplate(registry, templateName);
    if (!objectTemplate || !paragraph)
        return nullptr;
    wxRichTextSpecialObject special;
    special.SetTemplate(objectTemplate);
    special.InitFromTemplate(objectTemplate);
    // Empty values are passed over, so callers can list every property an element might have: a
    // span without a title simply stays without a "Title" property.
    for (const auto& property : properties)
        if (!property.second.empty())
            special.SetProperty(property.first, property.second);
    // The object filled in above is a local. The one to change afterwards is the one returned
    // here, as ImportPicture does when it stores a drawing.
    return objectTemplate->AppendObject(paragraph, special, attributes);
}


// Counts markers, not elements: an opening and a closing tag add one each, so the limit stands for
// about 10000 marked elements. It is tested at opening tags, so elements already open still get
// their closing markers beyond it.
constexpr size_t kMostElementMarkers = 20000;
// Bounds two forward searches: for the closing tag of a page number in ImportSpan, and for the
// picture data inside a v:shape in ImportPicture.
constexpr int kMostLabelTokens = 64;
// Compared with the depth of m_elementTagIds, on which both ImportElementMarker and ImportSpan
// push.
constexpr size_t kMostOpenElements = 1000;

// Pictures this small for their size in pixels are decoded to be fitted; doubling one first must not
// make it a picture larger than the budget of a load allows.
constexpr long long kMostDoubledPixels = 25LL * 1000 * 1000;

} // namespace

// Writes one marker for an opening tag and another for its closing tag, tied together by a random
// TagId. The ids wait on the stack m_elementTagIds, which ImportSpan shares, so a closing tag
// takes the id pushed last. An opening tag that pushes must therefore be matched by one closing
// tag that pops.
void wxRichTextHTMLAdvHandler::ImportElementMarker(wxSimpleHtmlTag* token, wxRichTextHTMLImportState& state,
                                                   wxRichTextHTMLImportContext& context,
                                                   wxRichTextParagraphLayoutBox* container)
{
    // The test stands before the split into opening and closing tags: without the template neither
    // pushes nor pops, and the stack stays balanced.
    if (!FindTemplate(GetSpecialObjectTemplates(), "element"))
        return;
    // A marker is a field, kilobytes each: sections nested or repeated past any book's need are read
    // without them. The opening tag decides for both.
    if (token->GetType() == wxSimpleHtmlTag_Open &&
        (context.m_elementMarkers >= kMostElementMarkers || m_elementTagIds.GetCount() >= kMostOpenElements)) {
        // The closing tag is remembered by its token because it must be skipped as well. It would
        // otherwise pop the id of an element further out and end the wrong section.
        context.m_unmarkedElements.insert(context.ClosingTag(token));
        return;
    }
    if (token->GetType() != wxSimpleHtmlTag_Open && context.m_unmarkedElements.count(token))
        return;
    ++context.m_elementMarkers;
    UpdatePartialParagraph(state);
    // AppendTemplateObject appends nothing to a null paragraph, so one is started when none is
    // pending.
    if (!state.m_pendingParagraph)
        NewParagraph(state, container, context.m_paragraphStyle, context);
    const wxString tag = token->GetName().Lower();
    PropertyList properties{{"Tag", tag}, {"ActualTag", tag}};
    if (token->GetType() == wxSimpleHtmlTag_Open) {
        const wxString id = MakeRandomId();
        // Names and ids are parallel stacks: whatever pushes or pops one has to do the same to the
        // other.
        m_elementTagNames.Add(tag);
        m_elementTagIds.Add(id);
        properties.emplace_back("StartTag", "yes");
        properties.emplace_back("Id", GetAnchorName(token));
        properties.emplace_back("Epub type", token->GetAttributeValue("epub:type"));
        properties.emplace_back("Title", token->GetAttributeValue("title"));
        wxString hidden;
        // This attribute counts by being present. An empty value would be dropped by
        // AppendTemplateObject, so a bare hidden is written as "hidden", while
        // hidden="until-found" keeps its own value.
        if (token->GetAttributeValue("hidden", hidden))
            properties.emplace_back("Hidden", hidden.empty() ? wxString("hidden") : hidden);
        properties.emplace_back("TagId", id);
    } else {
        // A closing tag that finds the stack empty still gets a marker, with EndTag but without a
        // TagId.
        if (!m_elementTagIds.IsEmpty()) {
            properties.emplace_back("TagId", m_elementTagIds.Last());
            m_elementTagIds.RemoveAt(m_elementTagIds.GetCount() - 1);
            m_elementTagNames.RemoveAt(m_elementTagNames.GetCount() - 1);
        }
        properties.emplace_back("EndTag", "yes");
    }
    AppendTemplateObject(GetSpecialObjectTemplates(), "element", properties, state.m_pendingParagraph);
}

// A wbr element has no content and no closing tag, so it becomes a single start marker without a
// TagId, and the element stack is left alone.
void wxRichTextHTMLAdvHandler::ImportWordBreak(wxRichTextHTMLImportState& state, wxRichTextHTMLImportContext& context,
                                               wxRichTextParagraphLayoutBox* container)
{
    if (!FindTemplate(GetSpecialObjectTemplates(), "element"))
        return;
    UpdatePartialParagraph(state);
    if (!state.m_pendingParagraph)
        NewParagraph(state, container, context.m_paragraphStyle, context);
    AppendTemplateObject(GetSpecialObjectTemplates(), "element", {{"StartTag", "yes"}, {"Tag", "wbr"}, {"ActualTag", "wbr"}},
                         state.m_pendingParagraph);
}

// Handles both tags of an inline element. An opening tag pushes one entry on the element stack and
// asks for one character level, and the closing tag takes one of each back, whether or not a
// marker was written. A page number is the exception: it is read whole at its opening tag, which
// is why token is a reference that can be moved on.
void wxRichTextHTMLAdvHandler::ImportSpan(wxSimpleHtmlTag*& token, wxRichTextHTMLImportState& state,
                                          wxRichTextHTMLImportContext& context, wxRichTextParagraphLayoutBox* container,
                                          wxRichTextBuffer* buffer)
{
    wxRichTextStyleSheet* sheet = buffer ? buffer->GetStyleSheet() : nullptr;
    const bool parseCSS = (GetFlags() & wxRICHTEXT_HANDLER_HTML_PARSE_CSS) != 0;
    const bool haveElements = FindTemplate(GetSpecialObjectTemplates(), "element") != nullptr;
    const wxString name = token->GetName().Lower();
    if (token->GetType() != wxSimpleHtmlTag_Open) {
        PopCharacterStyle(state);
        if (!m_elementTagIds.IsEmpty()) {
            // An empty id says that the opening tag wrote no marker, so none is written here. In
            // <span id="a"><span>x</span></span> the stack holds a random id and then an empty
            // one: the first closing tag finds the empty id and only pops, the second finds the
            // random id and writes the end marker for it.
            const wxString id = m_elementTagIds.Last();
            if (parseCSS && haveElements && !id.empty()) {
                UpdatePartialParagraph(state);
                if (!state.m_pendingParagraph)
                    NewParagraph(state, container, context.m_paragraphStyle, context);
                AppendTemplateObject(GetSpecialObjectTemplates(), "element",
                                     {{"Tag", name}, {"ActualTag", name}, {"EndTag", "yes"}, {"TagId", id}},
                                     state.m_pendingParagraph);
            }
            // The pop stands outside the marker test because the opening tag pushed its entry with
            // or without a marker.
            m_elementTagIds.RemoveAt(m_elementTagIds.GetCount() - 1);
            m_elementTagNames.RemoveAt(m_elementTagNames.GetCount() - 1);
        }
        return;
    }
    wxRichTextAttr attributes;
    if (name == "sub") {
        attributes.SetTextEffects(wxTEXT_ATTR_EFFECT_SUBSCRIPT);
        // Text effects are a value and a mask: a bit missing from the mask counts as not
        // specified, so it is set in both.
        attributes.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SUBSCRIPT);
    }
    wxString className = token->GetAttributeValue("class");
    const wxString epubType = token->GetAttributeValue("epub:type");
    const wxString title = token->GetAttributeValue("title");
    const wxString id = token->GetAttributeValue("id");
    const wxString phoneme = token->GetAttributeValue("ssml:ph");
    const wxString alphabet = token->GetAttributeValue("ssml:alphabet");
    // Has to come before ResolveElementStyle: for a class such as "note big" it makes the joined
    // rule "note_big", which the style resolution then looks up.
    CombineClassNames(className);

    // A page number's label is a few characters: one whose end is not near is no page number.
    wxSimpleHtmlTag* labelEnd = token->GetNext();
    // The search ends at the closing tag, at the end of the tokens or after 64 steps. In the last
    // case labelEnd rests on the 65th token after the opening tag, which the test below still
    // accepts if it is the closing tag and otherwise turns into null.
    for (int steps = 0; labelEnd && steps < kMostLabelTokens &&
                        !(labelEnd->GetType() == wxSimpleHtmlTag_Close && labelEnd->NameIs(name));
         ++steps)
        labelEnd = labelEnd->GetNext();
    if (labelEnd && !(labelEnd->GetType() == wxSimpleHtmlTag_Close && labelEnd->NameIs(name)))
        labelEnd = nullptr;
    if (parseCSS && epubType == "pagebreak" && labelEnd && FindTemplate(GetSpecialObjectTemplates(), "page")) {
        wxString text;
        wxSimpleHtmlTag::CollectTextUntilClose(token->GetNext(), text, name);
        text.Trim(true).Trim(false);
        UpdatePartialParagraph(state);
        if (!state.m_pendingParagraph)
            NewParagraph(state, container, context.m_paragraphStyle, context);
        InsertPendingBookmarks(state);
        // The title wins over the text inside the element: title="12" around no text gives the
        // label "12" and the object name "page 12".
        const wxString label = title.empty() ? text : title;
        AppendTemplateObject(GetSpecialObjectTemplates(), "page",
                             {{"Field-Name", id},
                              {"Field-Page number", label},
                              {"Field-Section start", "0"},
                              {"FieldObjectNameOverride", "page " + label}},
                             state.m_pendingParagraph);
        // Moves the caller's token to the closing tag, past the label's text. Nothing was pushed
        // on the element or character stacks for this span, so its closing tag must not be handed
        // to this method.
        token = labelEnd;
        return;
    }
    bool kept = false;
    wxString tagId;
    if (parseCSS) {
        // An id such as "footnote-3-backlink" with no type or pronunciation beside it needs no
        // pair of markers; it becomes a bookmark further down.
        const bool onlyBacklink = epubType.empty() && phoneme.empty() && alphabet.empty() &&
                                  wxStringMatch("footnote-*-backlink*").Matches(id);
        // A class, style or title alone does not earn a marker. At either limit the span is still
        // read, with its style but without markers.
        if (!onlyBacklink && (!epubType.empty() || !id.empty() || !phoneme.empty() || !alphabet.empty()) &&
            context.m_elementMarkers < kMostElementMarkers && m_elementTagIds.GetCount() < kMostOpenElements) {
            kept = true;
            tagId = MakeRandomId();
            // Both markers are counted in advance, the closing one included, whereas
            // ImportElementMarker counts one at each tag.
            context.m_elementMarkers += 2;
        }
    }
    // Pushed even when tagId is empty, so that the closing tag finds an entry of its own and not
    // that of an outer element.
    m_elementTagNames.Add(name);
    m_elementTagIds.Add(tagId);
    // An id that no marker will carry is kept as a bookmark at this place in the text.
    if (!kept && !id.empty()) {
        UpdatePartialParagraph(state);
        if (!state.m_pendingParagraph)
            NewParagraph(state, container, context.m_paragraphStyle, context);
        InsertPendingBookmarks(state);
        InsertBookmark(state.m_pendingParagraph, id);
    }
    if (parseCSS && sheet) {
        // The properties found are not needed here: for a character style, ResolveElementStyle has
        // already stored them in the style definition.
        wxString style;
        wxRichTextProperties properties;
        if (ResolveElementStyle(name, token, StyleKindCharacter, wxString(), style, sheet, context, state.m_elementStack,
                                properties))
            attributes.SetCharacterStyleName(style);
    } else if ((GetFlags() & wxRICHTEXT_HANDLER_HTML_CLASSES_AS_STYLES) && sheet && !className.empty()) {
        if (className == "italic")
            attributes.SetFontStyle(wxFONTSTYLE_ITALIC);
        else if (className == "bold")
            attributes.SetFontWeight(wxFONTWEIGHT_BOLD);
        // Names already dealt with are remembered, so the sheet is searched once for each class
        // and not at every span. The sheet owns the definitions added to it.
        if (m_classCharacterStyles.Index(className) == wxNOT_FOUND) {
            m_classCharacterStyles.Add(className);
            if (!sheet->FindCharacterStyle(className, true))
                sheet->AddCharacterStyle(new wxRichTextCharacterStyleDefinition(className));
        }
        attributes.SetCharacterStyleName(className);
    }
    if (kept && haveElements) {
        UpdatePartialParagraph(state);
        if (!state.m_pendingParagraph)
            NewParagraph(state, container, context.m_paragraphStyle, context);
        // Written after the style has been resolved, because the marker records its name under
        // "Style".
        AppendTemplateObject(GetSpecialObjectTemplates(), "element",
                             {{"Tag", name},
                              {"ActualTag", name},
                              {"StartTag", "yes"},
                              {"Id", id},
                              {"Style", attributes.GetCharacterStyleName()},
                              {"Epub type", epubType},
                              {"Title", title},
                              {"Phoneme", phoneme},
                              {"Alphabet", alphabet},
                              {"TagId", tagId}},
                             state.m_pendingParagraph);
    }
    // Pushed even when the attributes are empty, since the closing tag pops a level without
    // knowing what was in it.
    PushCharacterStyle(state, attributes, sheet, context);
}

// Finds the picture's source by the kind of element, turns it into a local file, and then keeps an
// SVG as a drawing object or any other picture as an image block, fitted to the size limits. Each
// failure returns before a paragraph is started, so a picture that is left out leaves no empty
// paragraph behind.
void wxRichTextHTMLAdvHandler::ImportPicture(wxSimpleHtmlTag* token, wxRichTextHTMLImportState& state,
                                             wxRichTextHTMLImportContext& context,
                                             wxRichTextParagraphLayoutBox* container, wxRichTextBuffer* buffer)
{
    if (!m_importImages)
        return;
    UpdatePartialParagraph(state);
    const wxString name = token->GetName().Lower();
    wxString source;
    wxString alt;
    if (name == "v:shape") {
        // Its picture is an element inside it, a few tokens on.
        wxSimpleHtmlTag* data = token->GetNext();
        for (int steps = 0; data && steps < kMostLabelTokens && !data->NameIs("v:imagedata"); ++steps)
            data = data->GetNext();
        // The name is tested again because the search may also have stopped at its step limit, on
        // some other token.
        if (data && data->NameIs("v:imagedata"))
            source = data->GetAttributeValue("src");
    } else if (name == "object")
        source = token->GetAttributeValue("data");
    else if (name == "image")
        source = token->GetAttributeValue("xlink:href");
    else {
        source = token->GetAttributeValue("src");
        alt = token->GetAttributeValue("alt");
    }
    wxString className = token->GetAttributeValue("class");
    CombineClassNames(className);
    wxString id = token->GetAttributeValue("id");
    if (!id.empty())
        MakeXMLSafeName(id);

    wxRichTextStyleSheet* sheet = buffer ? buffer->GetStyleSheet() : nullptr;
    wxRichTextAttr imageAttributes;
    if ((GetFlags() & wxRICHTEXT_HANDLER_HTML_PARSE_CSS) && sheet) {
        wxString boxStyle;
        wxRichTextProperties properties;
        // The empty element stack keeps the classes of the surrounding divisions out of the
        // picture's own box. Just the box part of the style found is taken over, with what it
        // inherits from its base styles.
        if (ResolveElementStyle(name, token, StyleKindBox, wxString(), boxStyle, sheet, context, wxArrayString(),
                                properties))
            if (wxRichTextBoxStyleDefinition* def = sheet->FindBoxStyle(boxStyle, true))
                imageAttributes.GetTextBoxAttr() = def->GetStyleMergedWithBase(sheet).GetTextBoxAttr();
    }
    source.Replace("\\\\", "\\");
    source = FileURLToPath(source);
    if (source.empty())
        return;
    if (m_progressNotifier)
        m_progressNotifier->Pulse(wxString::Format(_("Processing image %s"), QuoteOutsideText(source)), nullptr);
    const wxString path = FindReferencedFile(source, _("Sorry, could not find image file %s."));
    if (path.empty())
        return;

    const wxRichTextAttr character = GetCurrentCharacterAttributes(state, sheet);
    wxRichTextAttr attributes(imageAttributes);
    attributes.Apply(character);
    // The front level is the innermost one, and PushCharacterStyle merges the outer levels into
    // it, so a link further out reaches the picture too.
    if (!state.m_characterAttributes.empty() && state.m_characterAttributes.front().HasURL())
        attributes.SetURL(state.m_characterAttributes.front().GetURL());
    const wxString fileName = wxFileName(path).GetFullName();

    if (GetFileExtension(path).Lower() == "svg") {
        wxRichTextSpecialObjectTemplate* drawing = FindTemplate(GetSpecialObjectTemplates(), "drawing-object");
        if (!drawing)
            return;
        if (!state.m_pendingParagraph)
            NewParagraph(state, container, context.m_paragraphStyle, context);
        wxRichTextDrawingInfo info;
        info.m_attributes = attributes;
        // The drawing is kept as its source text and is not decoded, so the type check and the
        // size limits below do not apply to it.
        info.m_svg = ReadTextFile(path);
        info.m_alt = alt;
        info.m_name = fileName;
        info.m_objectProperties.SetProperty("Id", id);
        info.m_objectProperties.SetProperty("Class", className);
        wxRichTextObject* field = AppendTemplateObject(GetSpecialObjectTemplates(), "drawing-object", {}, state.m_pendingParagraph, attributes);
        // The information has to go into the object that now sits in the paragraph, so it is
        // stored after the append.
        if (field)
            info.StoreInField(field);
        return;
    }

    const int type = CheckImageFileType(path, wxBITMAP_TYPE_ANY);
    if (type <= 0) {
        AddMessage(wxString::Format(_("Sorry, %s is not a picture that can be read, and is left out."),
                                    QuoteOutsideText(source)));
        return;
    }
    // Asked before anything is decoded; a non-empty answer is the message shown to the user.
    const wxString refusal = PictureFileRefusal(path, type);
    if (!refusal.empty()) {
        AddMessage(refusal);
        return;
    }
    wxRichTextImageBlock block;
    wxImage image;
    {
        wxLogNull quiet;
        // The false turns off conversion to JPEG, so the block holds the file's own data. The
        // image may come back unloaded; it is loaded below when a size limit calls for it.
        if (!block.MakeImageBlock(path, wxBitmapType(type), image, false) || !block.IsOk()) {
            AddMessage(wxString::Format(_("Sorry, %s is not a picture that can be read, and is left out."),
                                        QuoteOutsideText(source)));
            return;
        }
    }
    const int maxWidth = GetMaxImageWidth();
    const int maxHeight = GetMaxImageHeight();
    if ((maxWidth > 0 || maxHeight > 0) && type != wxBITMAP_TYPE_GIF && !image.IsOk()) {
        wxLogNull quiet;
        image.LoadFile(path, wxBitmapType(type));
    }
    // A limit of zero or less means no limit. A GIF keeps its data as it is: a wxImage holds a
    // single frame, so fitting one would lose an animation.
    if ((maxWidth > 0 || maxHeight > 0) && type != wxBITMAP_TYPE_GIF && image.IsOk()) {
        int width = image.GetWidth();
        int height = image.GetHeight();
        if (FitImageSize(maxWidth, maxHeight, width, height)) {
            // The 4LL makes the product 64 bits wide. A picture of 2500 by 2500 pixels doubles to
            // exactly 25 million and is allowed; one of 2501 by 2500 would pass the budget and is
            // scaled straight to its final size.
            if (m_imageDoublingWidth > 0 && m_imageDoublingWidth >= image.GetWidth() &&
                4LL * image.GetWidth() * image.GetHeight() <= kMostDoubledPixels)
                image.Rescale(image.GetWidth() * 2, image.GetHeight() * 2, wxIMAGE_QUALITY_NORMAL);
            image.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
            const wxBitmapType storeAs = type == wxBITMAP_TYPE_TIFF ? wxBITMAP_TYPE_PNG : wxBitmapType(type);
            wxRichTextImageBlock fitted;
            // If the fitted picture cannot be encoded, the block with the file's own data stays,
            // and the picture is kept at its full size.
            if (fitted.MakeImageBlock(image, storeAs, 80))
                block = fitted;
        }
    }
    if (!block.IsOk())
        return;
    if (!state.m_pendingParagraph)
        NewParagraph(state, container, context.m_paragraphStyle, context);
    wxRichTextImage* picture = AppendImage(state.m_pendingParagraph, block);
    picture->SetAttributes(attributes);
    wxRichTextProperties& properties = picture->GetProperties();
    // Unlike AppendTemplateObject, this sets the properties even when their values are empty.
    properties.SetProperty("Name", fileName);
    properties.SetProperty("Alt", alt);
    properties.SetProperty("Id", id);
    properties.SetProperty("Class", className);
}

// Puts the rule in a paragraph of its own: one is started for it and another after it, so the text
// that follows does not share its line. The whitespace after the tag is trimmed first, even when
// no rule is written.
void wxRichTextHTMLAdvHandler::ImportRule(wxSimpleHtmlTag* token, wxRichTextHTMLImportState& state,
                                          wxRichTextHTMLImportContext& context, wxRichTextParagraphLayoutBox* container)
{
    token->TrimFollowingWhitespace();
    wxRichTextSpecialObjectTemplate* rule = FindTemplate(GetSpecialObjectTemplates(), "hrule");
    if (token->GetType() != wxSimpleHtmlTag_Open || !rule)
        return;
    NewParagraph(state, container, context.m_paragraphStyle, context);
    wxRichTextSpecialObject special;
    special.SetTemplate(rule);
    special.InitFromTemplate(rule);
    wxRichTextHRuleInfo().WriteToObject(special);
    rule->AppendObject(state.m_pendingParagraph, special, wxRichTextAttr());
    NewParagraph(state, container, context.m_paragraphStyle, context);
}

void wxRichTextHTMLAdvHandler::ImportMeta(wxSimpleHtmlTag* token)
{
    wxRichTextProperties properties;
    // One entry is made for each tag that has attributes: <meta name="language" content="en">
    // gives the two properties name=language and content=en.
    for (wxSimpleHtmlAttribute* attribute = token->GetFirstAttribute(); attribute; attribute = attribute->GetNext())
        properties.SetProperty(attribute->GetName(), attribute->GetValue());
    if (properties.GetCount() > 0)
        m_loadedMetadata.push_back(properties);
}
