/*
 * Works out how text should look and read on screen while highlighting is on, leaving the stored
 * attributes and characters alone. Definitions come from the current symbol highlight manager, and
 * styles, links, object templates and spelling marks decide which of them apply. Text between tags
 * takes two stages: UpdateTagHighlightingForLayout first writes a property on the objects, and the
 * handler's queries read it later, so the pass has to run before they can show it. The Has and
 * count queries answer for the matching Get queries, so a change to one side needs the same change
 * on the other.
 */
#include "richtextutils/wxRichTextEnhancedDrawingHandler.h"

#include "richtextutils/wxRichTextActiveSpellCheck.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "richtextutils/wxRichTextSymbolHighlightManager.h"

#include <wx/dc.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>

// While this is false the queries report nothing, except for tagged text under speech
// highlighting.
bool wxRichTextEnhancedDrawingHandler::sm_showHighlighting = false;
bool wxRichTextEnhancedDrawingHandler::sm_markDirectFormatting = true;
bool wxRichTextEnhancedDrawingHandler::sm_speechTagHighlighting = false;

namespace {

// Register looks the handler up by this name to see whether it was added before.
const wxChar kHandlerName[] = wxS("enhanceddrawing");

// Without a current manager the result is null, the same as for a missing definition, so callers
// test only the result.
wxRichTextSymbolHighlightDefinition* Enabled(const wxString& name)
{
    wxRichTextSymbolHighlightManager* manager = wxRichTextSymbolHighlightManager::GetCurrent();
    return manager ? manager->FindEnabledByName(name) : nullptr;
}

wxRichTextSymbolHighlightDefinition* EnabledSymbol(const wxString& symbol)
{
    wxRichTextSymbolHighlightManager* manager = wxRichTextSymbolHighlightManager::GetCurrent();
    return manager ? manager->FindEnabledBySymbol(symbol) : nullptr;
}

// Runs once for each character examined, inside the loops over an object's text.
wxRichTextSymbolHighlightDefinition* EnabledCharacter(wxUniChar character)
{
    wxRichTextSymbolHighlightManager* manager = wxRichTextSymbolHighlightManager::GetCurrent();
    return manager ? manager->FindEnabledByCharacter(character) : nullptr;
}

// The definition's highlight style when it sets something, else null.
const wxRichTextAttr* StyleOf(wxRichTextSymbolHighlightDefinition* definition)
{
    // The pointer leads into the definition itself, not to a copy, so callers use it at once and
    // copy the attributes before changing them.
    return definition && HighlightStyleIsSet(definition->GetAttributes()) ? &definition->GetAttributes()
                                                                          : nullptr;
}

// A missing property and an empty one both give an empty string, so callers can compare the result
// without checking for presence first.
wxString Property(wxRichTextObject* object, const wxString& name)
{
    return object->GetProperties().HasProperty(name) ? object->GetProperties().GetPropertyString(name)
                                                     : wxString();
}

// The definition for an automatic character style (its name holds "+").
const wxRichTextAttr* DirectFormatting(wxRichTextObject* object, bool markDirect)
{
    const wxRichTextAttr& attr = object->GetAttributes();
    // The switch comes in as an argument because the static behind it is private to the handler
    // class.
    if (!markDirect || !attr.HasCharacterStyleName() || !attr.GetCharacterStyleName().Contains(wxS("+")))
        return nullptr;
    return StyleOf(Enabled(wxS("Direct character formatting")));
}

// The definition for a link, or for a link to a bookmark.
const wxRichTextAttr* LinkStyle(wxRichTextObject* object)
{
    const wxString url = GetObjectURL(object);
    if (url.empty())
        return nullptr;
    // The test finds "bookmark:" at any place in the URL, not just at its start. Bookmarks are
    // looked up by definition name, plain links by symbol.
    return url.Contains(wxS("bookmark:")) ? StyleOf(Enabled(wxS("Bookmark")))
                                          : StyleOf(EnabledSymbol(wxS("link")));
}

// The highlight colours of the object's character style (of its base, for an automatic style).
bool StyleHighlightColours(wxRichTextObject* object, wxString& text, wxString& background)
{
    const wxRichTextAttr& attr = object->GetAttributes();
    if (!attr.HasCharacterStyleName() || attr.GetCharacterStyleName().empty())
        return false;
    wxRichTextBuffer* buffer = object->GetBuffer();
    wxRichTextStyleSheet* sheet = buffer ? buffer->GetStyleSheet() : nullptr;
    if (!sheet)
        return false;
    wxRichTextCharacterStyleDefinition* def = sheet->FindCharacterStyle(attr.GetCharacterStyleName());
    // An automatic style takes its colours from the style it is based on: "Quote+bold" with base
    // "Quote" reads the properties of "Quote". Only one step is taken, and a base that the sheet
    // lacks ends in false.
    if (def && def->GetName().Contains(wxS("+")) && !def->GetBaseStyle().empty())
        def = sheet->FindCharacterStyle(def->GetBaseStyle());
    if (!def)
        return false;
    const wxRichTextProperties& properties = def->GetProperties();
    text = properties.HasProperty(wxS("Text highlight colour"))
               ? properties.GetPropertyString(wxS("Text highlight colour"))
               : wxString();
    background = properties.HasProperty(wxS("Background highlight colour"))
                     ? properties.GetPropertyString(wxS("Background highlight colour"))
                     : wxString();
    // True needs just one of the two colours, so the other may still be empty and callers have to
    // test each before using it.
    return !text.empty() || !background.empty();
}

// The template of a special object, when registered.
wxRichTextSpecialObjectTemplate* TemplateOf(wxRichTextObject* object)
{
    // The "object-name" property is what tells a special object from ordinary text; without it
    // there is no lookup and the result is null.
    const wxString name = Property(object, wxS("object-name"));
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    return name.empty() || !registry ? nullptr : registry->FindTemplate(name);
}

const wxRichTextAttr* SpecialObjectStyle(wxRichTextObject* object)
{
    wxRichTextSpecialObjectTemplate* kind = TemplateOf(object);
    return kind ? StyleOf(Enabled(kind->GetName())) : nullptr;
}

// Text the spell checker found misspelt, shown only while it checks this control.
bool IsMarkedMisspelt(wxRichTextObject* object)
{
    // The mark can stay in the properties after checking ends, so its presence alone does not
    // count; the checker must also be active, here and in the control below.
    if (!wxRichTextActiveSpellCheck::IsActive() ||
        !object->GetProperties().HasProperty(wxRichTextActiveSpellCheck::MarkProperty()))
        return false;
    wxRichTextBuffer* buffer = object->GetBuffer();
    // A buffer without a control, or one in a plain toolkit control, gives null here and its text
    // counts as not misspelt.
    auto* ctrl = buffer ? wxDynamicCast(buffer->GetRichTextCtrl(), wxRichTextCtrlEx) : nullptr;
    return ctrl && ctrl->IsSpellingActive();
}

// What misspelt text looks like while its definition sets no look of its own (the standard one sets
// none): the toolkit has no wavy underline, so red underlined text stands in for it.
wxRichTextAttr MisspeltLook()
{
    wxRichTextAttr look;
    look.SetTextColour(wxColour(204, 0, 0));
    look.SetFontUnderlined(true);
    return look;
}

// Shared by TagPass, which writes or removes the property, and IsWithinTags, which accepts only
// the value "1".
const wxChar kWithinTags[] = wxS("HighlightWithinTags");

bool IsWithinTags(wxRichTextObject* object)
{
    return Property(object, kWithinTags) == wxS("1");
}

// Speech narration highlights tagged text with the master switch off, in a control that has
// highlight attributes.
bool SpeechShowsTags(wxRichTextObject* object)
{
    // The plain flag is tested first, which spares the search for the control in the usual case
    // where narration is off.
    if (!wxRichTextEnhancedDrawingHandler::GetSpeechTagHighlighting())
        return false;
    wxRichTextBuffer* buffer = object->GetBuffer();
    auto* ctrl = buffer ? wxDynamicCast(buffer->GetRichTextCtrl(), wxRichTextCtrlEx) : nullptr;
    return ctrl && HighlightStyleIsSet(ctrl->GetHighlightAttributes());
}

// Walks the children in document order with a running count of open tags: a start tag adds one, an
// end tag takes one away, and other objects are marked while the count is above zero. For start A,
// x, start B, y, end B, z, end A the count is 1 at x, 2 at y and 1 at z, so all three are marked.
// The count is a reference so that it survives the return from one paragraph and goes on in the
// next.
void TagPass(wxRichTextCompositeObject* container, bool markersOnly, int& depth)
{
    for (wxRichTextObjectList::compatibility_iterator node = container->GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        wxRichTextObject* object = node->GetData();
        const wxString name = Property(object, wxS("object-name"));
        if (!name.empty()) {
            // Special objects are tags or nothing; they are never highlighted themselves.
            if (markersOnly && name != wxS("marker"))
                continue;
            // An object that has both properties set counts as a start tag only.
            const bool start = Property(object, wxS("StartTag")) == wxS("yes");
            const bool end = !start && Property(object, wxS("EndTag")) == wxS("yes");
            wxRichTextSpecialObjectTemplate* kind = (start || end) ? TemplateOf(object) : nullptr;
            // Tags of an unregistered kind, or of one that does not highlight its content, leave
            // the count as it is.
            if (kind && kind->HighlightsContent(object))
                depth += start ? 1 : -1;
            continue;
        }
        // A table is also a paragraph layout box in the toolkit's class tree, so it must be tested
        // before the box case below, or its cells would not be visited one by one with the check
        // for hidden ones.
        if (auto* table = wxDynamicCast(object, wxRichTextTable)) {
            for (int row = 0; row < table->GetRowCount(); ++row) {
                for (int column = 0; column < table->GetColumnCount(); ++column) {
                    wxRichTextCell* cell = table->GetCell(row, column);
                    if (cell && cell->IsShown()) {
                        // Each cell starts from zero, so a tag left open in one cell does not run
                        // on into the next, nor into the text after the table.
                        int cellDepth = 0;
                        TagPass(cell, markersOnly, cellDepth);
                    }
                }
            }
            continue;
        }
        if (wxDynamicCast(object, wxRichTextParagraphLayoutBox)) {
            // The same holds for a text box: its tags neither see nor change the count of the text
            // around it.
            int boxDepth = 0;
            TagPass(static_cast<wxRichTextCompositeObject*>(object), markersOnly, boxDepth);
            continue;
        }
        // A paragraph's children go on with the same count: tags may span paragraphs.
        if (auto* paragraph = wxDynamicCast(object, wxRichTextParagraph)) {
            TagPass(paragraph, markersOnly, depth);
            continue;
        }
        // Removing matters as much as setting: the property stays on the object between passes, so
        // text whose tags were deleted would otherwise keep its mark.
        if (depth > 0)
            object->GetProperties().SetProperty(kWithinTags, wxString(wxS("1")));
        else
            object->GetProperties().Remove(kWithinTags);
    }
}

bool IsSmallCapitals(const wxRichTextAttr& attr)
{
    // The flags say which effects the attributes specify and the effects say whether they are on,
    // so a style that explicitly turns small capitals off fails the second test.
    return attr.HasTextEffects() && (attr.GetTextEffectFlags() & wxTEXT_ATTR_EFFECT_SMALL_CAPITALS) &&
           (attr.GetTextEffects() & wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
}

bool HasDropCapital(wxRichTextPlainText* plain, wxRichTextParagraph* paragraph)
{
    // The text must be the paragraph's very first child; a paragraph that opens with an image or a
    // tag object gets no drop capital.
    return !plain->GetText().empty() && paragraph && paragraph->GetChildren().GetFirst() &&
           paragraph->GetChildren().GetFirst()->GetData() == plain &&
           paragraph->GetProperties().HasProperty(wxS("DropCapsEnabled")) &&
           paragraph->GetProperties().GetPropertyBool(wxS("DropCapsEnabled"));
}

bool MarksCharacter(wxRichTextSymbolHighlightDefinition* definition)
{
    // A definition with a style still marks nothing unless it also allows changing virtual
    // attributes.
    return definition && definition->GetCanModifyVirtualAttributes() &&
           HighlightStyleIsSet(definition->GetAttributes());
}

// Whether the sub-object attributes of the text would have at least one position: asked of every
// text object of the buffer whenever it is laid out or tidied (after each key), so it stops at the
// first position found and builds none of them.
bool HasVirtualSubobjects(wxRichTextPlainText* plain)
{
    // Follows the same three sources, in the same order, as GetVirtualSubobjectAttributes; a
    // source added or altered there has to be matched here.
    auto* paragraph = wxDynamicCast(plain->GetParent(), wxRichTextParagraph);
    const bool dropCapital = HasDropCapital(plain, paragraph);
    if (dropCapital)
        return true;
    const wxString& text = plain->GetText();
    for (const wxUniChar c : text) {
        if (MarksCharacter(EnabledCharacter(c)))
            return true;
    }
    if (paragraph && (IsSmallCapitals(plain->GetAttributes()) || IsSmallCapitals(paragraph->GetAttributes()))) {
        for (const wxUniChar c : text) {
            // The exact opposite of the skip test in GetVirtualSubobjectAttributes. The attributes
            // are combined only once such a character turns up, and that single answer settles the
            // result, since the font size is the same for the whole object.
            if (!wxIsalnum(c) || wxIsupper(c))
                return paragraph->GetCombinedAttributes(plain->GetAttributes()).HasFontPointSize();
        }
    }
    return false;
}

} // namespace

void UpdateTagHighlighting(wxRichTextCompositeObject* container, bool markersOnly)
{
    if (!container)
        return;
    int depth = 0;
    TagPass(container, markersOnly, depth);
}

wxRichTextObject* FindStartTag(wxRichTextObject* object, wxRichTextSpecialObjectTemplate** objectTemplate)
{
    // Cleared before the early returns, so a caller never reads a leftover pointer when no tag is
    // found.
    if (objectTemplate)
        *objectTemplate = nullptr;
    // Only direct children of a paragraph can be searched from; for other objects, and for null,
    // the answer is null.
    auto* paragraph = object ? wxDynamicCast(object->GetParent(), wxRichTextParagraph) : nullptr;
    if (!paragraph)
        return nullptr;
    wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().Find(object);
    // The search begins one place before the object, so a start tag is not found as its own.
    if (node)
        node = node->GetPrevious();
    // Each round searches one paragraph backwards and then moves to the one before it, so the
    // nearest fitting start tag wins.
    while (true) {
        for (; node; node = node->GetPrevious()) {
            wxRichTextObject* candidate = node->GetData();
            if (Property(candidate, wxS("StartTag")) != wxS("yes"))
                continue;
            wxRichTextSpecialObjectTemplate* kind = TemplateOf(candidate);
            if (kind && kind->HighlightsContent(candidate)) {
                if (objectTemplate)
                    *objectTemplate = kind;
                return candidate;
            }
        }
        // On to the end of the paragraph before, while there is one.
        auto* box = wxDynamicCast(paragraph->GetParent(), wxRichTextCompositeObject);
        wxRichTextObjectList::compatibility_iterator own;
        if (box)
            own = box->GetChildren().Find(paragraph);
        // Ends the search at the first child of the containing box, or at a neighbour that is not
        // a paragraph, such as a table. It does not climb out of the box, in line with TagPass
        // counting each box separately.
        auto* previous = own && own->GetPrevious()
                             ? wxDynamicCast(own->GetPrevious()->GetData(), wxRichTextParagraph)
                             : nullptr;
        if (!previous)
            return nullptr;
        paragraph = previous;
        // For a paragraph without children this is a null node, and the next round goes straight
        // on to the paragraph before.
        node = paragraph->GetChildren().GetLast();
    }
}

void UpdateTagHighlightingForLayout(wxRichTextCtrl* ctrl)
{
    // A control that is not a wxRichTextCtrlEx gets no tag pass at all.
    auto* extended = wxDynamicCast(ctrl, wxRichTextCtrlEx);
    if (!extended)
        return;
    // The master switch takes precedence over speech. With neither in force no pass runs; marks
    // from an earlier one stay on the objects and the queries ignore them.
    if (wxRichTextEnhancedDrawingHandler::GetShowHighlighting())
        UpdateTagHighlighting(&extended->GetBuffer(), false);
    else if (wxRichTextEnhancedDrawingHandler::GetSpeechTagHighlighting() &&
             HighlightStyleIsSet(extended->GetHighlightAttributes()))
        UpdateTagHighlighting(&extended->GetBuffer(), true);
}

bool HighlightStyleIsSet(const wxRichTextAttr& attributes)
{
    // Borders, margins and other box settings are kept apart from the flags, so a style made only
    // of those would look empty without the second test.
    return attributes.GetFlags() != 0 || !attributes.GetTextBoxAttr().IsDefault();
}

wxRichTextEnhancedDrawingHandler::wxRichTextEnhancedDrawingHandler() : wxRichTextDrawingHandler(kHandlerName)
{
}

void wxRichTextEnhancedDrawingHandler::Register()
{
    // The buffer class keeps the handlers in a list shared by all buffers and deletes them when it
    // cleans up, so the new object is not freed here. The lookup makes repeated calls harmless.
    if (!wxRichTextBuffer::FindDrawingHandler(kHandlerName))
        wxRichTextBuffer::AddDrawingHandler(new wxRichTextEnhancedDrawingHandler);
}

// The yes-or-no side of GetVirtualAttributes: it stops at the first source that applies and
// changes nothing. A source added to that method needs its test here too.
bool wxRichTextEnhancedDrawingHandler::HasVirtualAttributes(wxRichTextObject* obj) const
{
    if (!obj)
        return false;
    // Has to come before the master switch test, as speech highlighting works with that switch
    // off.
    if (IsWithinTags(obj) && SpeechShowsTags(obj))
        return true;
    if (!sm_showHighlighting)
        return false;
    if (DirectFormatting(obj, sm_markDirectFormatting) || LinkStyle(obj))
        return true;
    if (IsWithinTags(obj))
        return true;
    if (auto* plain = wxDynamicCast(obj, wxRichTextPlainText); plain && HasVirtualSubobjects(plain))
        return true;
    wxString text, background;
    if (StyleHighlightColours(obj, text, background))
        return true;
    if (SpecialObjectStyle(obj))
        return true;
    return IsMarkedMisspelt(obj);
}

// Lays the styles over attr one after another, so where two set the same attribute the later one
// wins: the red of misspelt text replaces a link's colour. The order of the steps is therefore the
// order of precedence, lowest first.
bool wxRichTextEnhancedDrawingHandler::GetVirtualAttributes(wxRichTextAttr& attr, wxRichTextObject* obj) const
{
    if (!obj)
        return false;
    // Speech counts only while the master switch is off; when both are on, the full set of marks
    // is used.
    const bool speech = !sm_showHighlighting && IsWithinTags(obj) && SpeechShowsTags(obj);
    if (!sm_showHighlighting && !speech)
        return false;
    bool merged = false;
    auto merge = [&attr, &merged](const wxRichTextAttr& style) {
        attr.Apply(style);
        merged = true;
    };
    if (sm_showHighlighting) {
        if (const wxRichTextAttr* style = DirectFormatting(obj, sm_markDirectFormatting))
            merge(*style);
        if (const wxRichTextAttr* style = LinkStyle(obj))
            merge(*style);
    }
    if (IsWithinTags(obj)) {
        wxRichTextSpecialObjectTemplate* kind = nullptr;
        if (FindStartTag(obj, &kind) && kind) {
            // Turning off the definition named after the tag's kind removes its look, though the
            // text still counts as within tags.
            if (Enabled(kind->GetName())) {
                const wxRichTextAttr tagged = kind->GetContentAttributes(obj);
                if (HighlightStyleIsSet(tagged))
                    attr.Apply(tagged);
            }
            // Set even when attr was left alone, so an object whose start tag was found reports
            // true as in HasVirtualAttributes.
            merged = true;
        }
    }
    // Narration shows the tagged text alone, so the remaining marks are left out.
    if (speech)
        return merged;
    if (auto* text = wxDynamicCast(obj, wxRichTextPlainText)) {
        wxString textColour, background;
        if (StyleHighlightColours(obj, textColour, background)) {
            wxRichTextAttr colours;
            // Each colour is set only when given, because setting one also flags it as specified,
            // and an empty name would then override the text's own colour.
            if (!textColour.empty())
                colours.SetTextColour(wxColour(textColour));
            if (!background.empty())
                colours.SetBackgroundColour(wxColour(background));
            merge(colours);
        }
        wxArrayInt positions;
        wxRichTextAttrArray attributes;
        // Just the first entry is used, and it applies to the whole text object: of entries for
        // positions 0 and 3, the one for 3 has no effect here.
        if (GetVirtualSubobjectAttributes(text, positions, attributes) > 0)
            merge(attributes[0]);
    }
    if (wxRichTextSpecialObjectTemplate* kind = TemplateOf(obj)) {
        if (const wxRichTextAttr* style = StyleOf(Enabled(kind->GetName()))) {
            // Works on a copy, as clearing flags on the original would change the shared
            // definition.
            wxRichTextAttr look = *style;
            // Objects shown as generated text keep the surrounding text's font.
            if (kind->DrawsAsText())
                look.SetFlags(look.GetFlags() & ~(wxTEXT_ATTR_FONT_POINT_SIZE | wxTEXT_ATTR_FONT_PIXEL_SIZE |
                                                  wxTEXT_ATTR_FONT_FACE));
            merge(look);
        }
    }
    if (IsMarkedMisspelt(obj)) {
        // With the definition off no look is merged, but the bit below is still set and the result
        // is still true.
        if (wxRichTextSymbolHighlightDefinition* definition = Enabled(wxS("Automatic spell checking"))) {
            if (const wxRichTextAttr* style = StyleOf(definition))
                merge(*style);
            else
                merge(MisspeltLook());
        }
        // The toolkit draws nothing for this bit: the look above is what shows. The bit tells the
        // misspelt text apart for whatever draws or exports the marks.
        attr.SetFlags(attr.GetFlags() | wxTEXT_ATTR_EFFECTS);
        // The value turns the effect on and the flag declares it as specified; both are needed.
        // Combining with the present bits keeps other effects, such as small capitals.
        attr.SetTextEffects(attr.GetTextEffects() | kMisspeltEffect);
        attr.SetTextEffectFlags(attr.GetTextEffectFlags() | kMisspeltEffect);
        merged = true;
    }
    return merged;
}

int wxRichTextEnhancedDrawingHandler::GetVirtualSubobjectAttributesCount(wxRichTextObject* obj) const
{
    if (!sm_showHighlighting || !wxDynamicCast(obj, wxRichTextPlainText))
        return 0;
    wxArrayInt positions;
    wxRichTextAttrArray attributes;
    // Builds the full list in local arrays and keeps only its length, so the count cannot differ
    // from what the other method returns.
    return GetVirtualSubobjectAttributes(obj, positions, attributes);
}

// Adds to both arrays in step, so positions[i] belongs to attributes[i], and returns how many
// entries this call added, not the arrays' total. Entries come source by source, neither sorted
// nor unique: for "Ab-c" in small capitals with the hyphen marked by a definition, the positions
// are 2, 0, 2 and the result is 3.
int wxRichTextEnhancedDrawingHandler::GetVirtualSubobjectAttributes(wxRichTextObject* obj,
                                                                    wxArrayInt& positions,
                                                                    wxRichTextAttrArray& attributes) const
{
    auto* plain = wxDynamicCast(obj, wxRichTextPlainText);
    if (!sm_showHighlighting || !plain)
        return 0;
    const wxString& text = plain->GetText();
    const size_t before = positions.GetCount();
    auto* paragraph = wxDynamicCast(obj->GetParent(), wxRichTextParagraph);

    // Drop capital: the paragraph's first letter, large and bold.
    bool dropCapital = false;
    if (HasDropCapital(plain, paragraph)) {
        wxRichTextAttr big;
        big.SetFontWeight(wxFONTWEIGHT_BOLD);
        big.SetFontPointSize(22);
        positions.Add(0);
        attributes.Add(big);
        // Makes the next loop start at 1, so a character definition cannot add a second entry for
        // the enlarged letter. The drop capital also stays first in the list, which is the entry
        // GetVirtualAttributes takes.
        dropCapital = true;
    }

    // Special characters marked by their definitions.
    for (size_t i = dropCapital ? 1 : 0; i < text.length(); ++i) {
        wxRichTextSymbolHighlightDefinition* definition = EnabledCharacter(text[i]);
        if (MarksCharacter(definition)) {
            positions.Add(static_cast<int>(i));
            attributes.Add(definition->GetAttributes());
        }
    }

    // Small capitals: capitals and punctuation drawn at a third more than the small letters.
    if (paragraph && (IsSmallCapitals(obj->GetAttributes()) || IsSmallCapitals(paragraph->GetAttributes()))) {
        // The size may come from the paragraph rather than the text itself, so the two are
        // combined before asking; without a point size there is nothing to scale.
        const wxRichTextAttr combined = paragraph->GetCombinedAttributes(obj->GetAttributes());
        if (combined.HasFontPointSize()) {
            // Adding 0.5 makes the cast round to the nearest size: 12 becomes 16.49996 and gives
            // 16, while 11 becomes 15.16663 and gives 15, where plain truncation would give 14.
            const int size = static_cast<int>(combined.GetFontSize() * 1.33333 + 0.5);
            for (size_t i = 0; i < text.length(); ++i) {
                const wxUniChar c = text[i];
                // Small letters and digits keep their size. What remains is capitals and
                // everything not alphanumeric, spaces included.
                if (wxIsalnum(c) && !wxIsupper(c))
                    continue;
                // Starts from the text's own attributes, so the entry differs from them only in
                // size.
                wxRichTextAttr capital = obj->GetAttributes();
                capital.SetFontPointSize(size);
                positions.Add(static_cast<int>(i));
                attributes.Add(capital);
            }
        }
    }
    return static_cast<int>(positions.GetCount() - before);
}

bool wxRichTextEnhancedDrawingHandler::HasVirtualText(const wxRichTextPlainText* obj) const
{
    if (!sm_showHighlighting || !obj)
        return false;
    for (const wxUniChar c : obj->GetText()) {
        wxRichTextSymbolHighlightDefinition* definition = EnabledCharacter(c);
        // Only the replacement symbol matters here: a definition without a style, or one that may
        // not change attributes, can still replace its character.
        if (definition && !definition->GetReplacementSymbol().empty())
            return true;
    }
    return false;
}

bool wxRichTextEnhancedDrawingHandler::GetVirtualText(const wxRichTextPlainText* obj, wxString& text) const
{
    if (!sm_showHighlighting || !obj)
        return false;
    // Text of the right length is taken as already filled in and is worked on as it stands;
    // otherwise it is loaded from the object. Only the lengths are compared.
    if (text.length() != obj->GetText().length())
        text = obj->GetText();
    for (size_t i = 0; i < text.length(); ++i) {
        wxRichTextSymbolHighlightDefinition* definition = EnabledCharacter(text[i]);
        // One character replaces one, and just the first of a longer replacement is used, so the
        // length and the character positions stay those of the stored text.
        if (definition && !definition->GetReplacementSymbol().empty())
            text[i] = definition->GetReplacementSymbol()[0];
    }
    return true;
}

namespace {

void DrawDottedLine(wxDC& dc, const wxColour& colour, int left, int right, int y)
{
    // The pen stays selected in the drawing context afterwards.
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_DOT));
    dc.DrawLine(left, y, right, y);
}

} // namespace

void PaintEditorBreakLines(wxRichTextCtrl* ctrl, wxDC& dc)
{
    // The drawing context is in the buffer's (unscrolled) coordinates, as the paragraphs are; its
    // clipping box is the part being repainted, the whole view when it has none.
    wxCoord clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
    dc.GetClippingBox(&clipX, &clipY, &clipWidth, &clipHeight);
    wxRect area(clipX, clipY, clipWidth, clipHeight);
    // An empty clipping box is replaced by the visible part of the buffer, moved into the same
    // unscrolled coordinates as the paragraphs.
    if (area.IsEmpty())
        area = wxRect(ctrl->CalcUnscrolledPosition(wxPoint(0, 0)), ctrl->GetClientSize());
    // The lines span the visible width, not the paragraph's, so both ends move with horizontal
    // scrolling.
    const int left = ctrl->CalcUnscrolledPosition(wxPoint(0, 0)).x;
    const int right = left + ctrl->GetClientSize().x;
    // Stays invalid unless highlighting is on and the definition has a background colour; the loop
    // reads that as drawing no paragraph-end lines.
    wxColour paragraphEnd;
    if (wxRichTextEnhancedDrawingHandler::GetShowHighlighting()) {
        wxRichTextSymbolHighlightDefinition* definition = Enabled(wxS("Paragraph break"));
        if (definition && definition->GetAttributes().HasBackgroundColour())
            paragraphEnd = definition->GetAttributes().GetBackgroundColour();
    }
    // Only the buffer's direct children are visited, so paragraphs inside table cells and text
    // boxes get no lines.
    for (auto node = ctrl->GetBuffer().GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        const wxRect rect = paragraph->GetRect();
        // Paragraphs lie from top to bottom, so the first one starting below the area ends the
        // loop; those wholly above it are merely skipped.
        if (rect.y > area.GetBottom())
            break;
        if (rect.GetBottom() < area.y)
            continue;
        // Does not depend on the highlighting switch. For a paragraph starting at y 100 the line
        // is drawn at 98.
        if (paragraph->GetAttributes().HasPageBreak())
            DrawDottedLine(dc, *wxLIGHT_GREY, left, right, rect.y - 2);
        if (paragraphEnd.IsOk())
            DrawDottedLine(dc, paragraphEnd, left, right, rect.GetBottom());
    }
}
