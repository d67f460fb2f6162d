/*
 * Tests rich text objects against a search preset and carries out the preset's replacement on a
 * match. ObjectMatchesCriteria combines the tests for styles, attributes, bookmarks, links and
 * object kinds. ReplaceMatch works directly on a container, ReplaceInControl on an editor control
 * with undo; both first exchange the text or content, work out where the replacement ends, and
 * then hand that range to ApplyReplacementStyles. A match ends one past its last position, while
 * the container's own ranges include the last position, so conversions subtract 1.
 */
#include "documents/RichTextReplacement.h"

#include "documents/qbRichTextScrap.h"
#include "foundation/wxStringMatch.h"
#include "richtextutils/AutomaticStyles.h"
#include "richtextutils/MarkupNames.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextAdvancedFindPreset.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>

#include <functional>

namespace {

using Preset = wxRichTextAdvancedFindPreset;

// Written in lower case, so it still compares equal after StyleNameMatches has lowered the
// patterns.
const wxString kNone = wxS("(none)");

// The patterns are separated by "|", trimmed, and may be negated.
bool MatchesList(const wxString& patterns, const wxString& text)
{
    return wxStringMatch(patterns, wxStringMatch::Trim | wxStringMatch::AllowNegation, "|").Matches(text);
}

// A style name test: "(none)" asks for no style at all, anything else for a style matching the list.
bool StyleNameMatches(wxString patterns, bool hasStyle, wxString name, bool matchCase)
{
    // Both arguments are copies, so lowering them leaves the preset and the object unchanged. With
    // case ignored, "(None)" therefore also asks for no style.
    if (!matchCase) {
        patterns.MakeLower();
        name.MakeLower();
    }
    if (patterns == kNone)
        return !hasStyle;
    // An object without a style fails before the list is looked at, so a negated pattern does not
    // match it either.
    return hasStyle && MatchesList(patterns, name);
}

// The object's attributes as the attribute tests compare them: its link and style name left out.
wxRichTextAttr MaskedAttributes(const wxRichTextObject* object)
{
    // Works on a copy, so the object keeps its link and style name. Wanted attributes must not
    // include these two: with their flags cleared here, a test for all wanted attributes could not
    // succeed.
    wxRichTextAttr attr(object->GetAttributes());
    attr.SetFlags(attr.GetFlags() & ~(wxTEXT_ATTR_URL | wxTEXT_ATTR_CHARACTER_STYLE_NAME));
    return attr;
}

// Compares the bookmark an object stands for: its Id property, or, for a link that leads to a
// bookmark, the name of that bookmark, which takes precedence. An object with neither does not
// match, and an empty wanted name accepts any bookmark.
bool BookmarkMatches(wxRichTextObject* object, const Preset& preset)
{
    const wxRichTextProperties& properties = object->GetProperties();
    wxString name = properties.HasProperty(wxS("Id")) ? properties.GetPropertyString(wxS("Id")) : wxString();
    const wxString url = GetObjectURL(object);
    if (!url.empty()) {
        wxRichTextLinkSpec link;
        if (link.Parse(url) && !link.GetBookmark().empty())
            name = link.GetBookmark();
    }
    if (name.empty())
        return false;
    wxString wanted = preset.GetPropertyText(wxS("bookmark-name"));
    if (wanted.empty())
        return true;
    // The safe-name step turns wildcards into underscores: names are compared as the stored ones are.
    MakeXMLSafeName(wanted);
    // Equality is tried first, so a name matches itself even where the list would read some of its
    // characters as pattern syntax.
    return name == wanted || MatchesList(wanted, name);
}

// Objects without a URL do not match. With no wanted name any link will do, and a target equal to
// the wanted text is accepted without the pattern test.
bool LinkMatches(wxRichTextObject* object, const Preset& preset)
{
    const wxString url = GetObjectURL(object);
    if (url.empty())
        return false;
    wxRichTextLinkSpec link;
    link.Parse(url);
    const wxString wanted = preset.GetPropertyText(wxS("url-name"));
    if (!link.GetTarget().empty() && !wanted.empty() && wanted != link.GetTarget())
        return MatchesList(wanted, link.GetTarget());
    return true;
}

bool IsKind(wxRichTextObject* object, const char* templateName)
{
    return IsSpecialObject(object, wxString::FromUTF8(templateName));
}

bool KindMatches(wxRichTextObject* object, const Preset& preset)
{
    // The flags are tested in this order and the first one set decides alone: with image and table
    // both set, only images are found. If none of the listed kinds is set, nothing matches.
    const wxUint32 kinds = preset.GetObjectFlags();
    if (kinds & Preset::ObjectImage)
        return wxDynamicCast(object, wxRichTextImage) || IsImageField(object);
    // The exact class is compared because tables and cells derive from wxRichTextBox and a dynamic
    // cast would accept them as boxes.
    if (kinds & Preset::ObjectBox)
        return object->GetClassInfo() == wxCLASSINFO(wxRichTextBox);
    if (kinds & Preset::ObjectTable)
        return wxDynamicCast(object, wxRichTextTable) != nullptr;
    if (kinds & Preset::ObjectFootnote)
        return IsKind(object, "footnote");
    if (kinds & Preset::ObjectIndexEntry)
        return IsKind(object, "index-entry");
    if (kinds & Preset::ObjectComment) {
        // A comment object counts only when its StartTag property is "yes"; one without the
        // property is passed over.
        if (!IsKind(object, "comment") || !object->GetProperties().HasProperty(wxS("StartTag")) ||
            object->GetProperties().GetPropertyString(wxS("StartTag")) != wxS("yes"))
            return false;
        // Narrowing by the comment's tag needs the comment kind's own test, which is not available here:
        // a narrowed search finds no comment rather than every one.
        return preset.GetPropertyText(wxS("comment-tag")).empty();
    }
    if (kinds & Preset::ObjectMedia)
        return IsKind(object, "media-object");
    if (kinds & Preset::ObjectRule)
        return IsKind(object, "hrule");
    // As with comments, a search narrowed by a condition tag finds nothing.
    if (kinds & Preset::ObjectCondition)
        return IsKind(object, "condition") && preset.GetPropertyText(wxS("condition-tag")).empty();
    return false;
}

} // namespace

// Each flag set in the preset adds a test and all of them must pass, so a preset without flags
// accepts any object. A null object does not match.
bool ObjectMatchesCriteria(wxRichTextObject* object, const wxRichTextAdvancedFindPreset& preset)
{
    if (!object)
        return false;
    const wxUint32 flags = preset.GetFlags();
    const wxRichTextAttr& attr = object->GetAttributes();
    if (flags & Preset::FindCharacterStyle) {
        // A style name that is set but empty counts as no style, so "(none)" finds such an object.
        const bool has = attr.HasCharacterStyleName() && !attr.GetCharacterStyleName().empty();
        if (!StyleNameMatches(preset.GetSearchCharacterStyle(), has,
                              has ? attr.GetCharacterStyleName() : wxString(), preset.GetMatchCase()))
            return false;
    }
    if (flags & Preset::FindBoxStyle) {
        const wxTextBoxAttr& box = attr.GetTextBoxAttr();
        const bool has = box.HasBoxStyleName();
        if (!StyleNameMatches(preset.GetSearchBoxStyle(), has, has ? box.GetBoxStyleName() : wxString(),
                              preset.GetMatchCase()))
            return false;
    }
    const wxRichTextAttr& wanted = preset.GetSearchCharacterAttributes();
    if (flags & Preset::FindAllCharacterAttributes) {
        wxRichTextAttr own = MaskedAttributes(object);
        // Every wanted attribute must be set on the object before values are compared. If bold and
        // red are wanted, a run that is only bold fails here, while a bold, red and italic run
        // passes and is then reduced to the two wanted attributes.
        if ((own.GetFlags() & wanted.GetFlags()) != wanted.GetFlags())
            return false;
        // The toolkit's comparison of a size fails when the run also has its own weight or face:
        // only the wanted attributes are compared.
        own.SetFlags(own.GetFlags() & wanted.GetFlags());
        if (!own.EqPartial(wanted, false))
            return false;
    }
    // One wanted attribute set on the object is enough; this test looks at which attributes are
    // set, not at their values.
    if ((flags & Preset::FindAnyCharacterAttributes) &&
        (MaskedAttributes(object).GetFlags() & wanted.GetFlags()) == 0)
        return false;
    if ((flags & Preset::FindBookmark) && !BookmarkMatches(object, preset))
        return false;
    if ((flags & Preset::FindURL) && !LinkMatches(object, preset))
        return false;
    if ((flags & Preset::FindObjects) && !KindMatches(object, preset))
        return false;
    return true;
}

namespace {

// The prepared replacement with "$N" placeholders filled from the last expression match, lowest first.
wxString ReplacementText(const Preset& preset)
{
    wxString text = preset.GetProcessedReplaceText();
    // Captures belong to an expression search; in a plain search "$1" stays in the text as typed.
    // With the captures "ab", "a" and "b", "$2-$1" becomes "b-a".
    if (preset.GetMatchRegEx()) {
        const wxArrayString& captures = preset.GetCaptures();
        for (size_t n = 0; n < captures.size(); ++n)
            text.Replace(wxString::Format("$%d", static_cast<int>(n)), captures[n]);
    }
    return text;
}

// Positions the container's text holds, for measuring what an insertion added.
long Length(wxRichTextParagraphLayoutBox* container)
{
    // The ranges are renewed first, because after an edit the old ones would give the length from
    // before it.
    container->UpdateRanges();
    return container->GetOwnRange().GetLength();
}

void DeleteMatch(wxRichTextParagraphLayoutBox* container, const wxRichTextRange& match)
{
    // A match from 10 to 15 deletes positions 10 to 14. An empty match deletes nothing; its range
    // would otherwise end before it starts. The ranges are renewed so that the following insertion
    // finds its position.
    if (match.GetEnd() > match.GetStart()) {
        container->DeleteRange(wxRichTextRange(match.GetStart(), match.GetEnd() - 1));
        container->UpdateRanges();
    }
}

// The style operations of one replacement, in their order, on the replaced text (characters) and its
// paragraphs. An empty replacement gets only the paragraph ones, on the paragraph at the position.
// Ranges are the buffer's own (last position included). Each operation is announced first.
int ApplyReplacementStyles(wxAutomaticStylesHelper& helper, const Preset& preset, long start, long newEnd,
                           wxRichTextStyleSheet* styleSheet, int undo, const std::function<void()>& announce)
{
    const wxUint32 flags = preset.GetFlags();
    int count = 0;
    // With start 10 and newEnd 14 the characters are 10 to 13. With newEnd 10 the character range
    // would be 10 to 9, so it is not used: the paragraph range becomes 10 to 10, and the character
    // operations are skipped below.
    const bool hasCharacters = newEnd > start;
    const wxRichTextRange characters(start, newEnd - 1);
    const wxRichTextRange paragraphs = hasCharacters ? characters : wxRichTextRange(start, start);
    // The announcement comes before the change because ReplaceInControl opens its undo batch in
    // it; a change made earlier would fall outside the batch.
    auto apply = [&](const wxRichTextRange& range, const wxRichTextAttr& attr, int styleFlags) {
        announce();
        helper.ApplyStyleToRange(range, attr, styleFlags | undo);
        ++count;
    };
    const int paragraphsOnly = wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY;
    const int charactersOnly = wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY;
    // The named style comes first because RESET clears existing formatting: after the attribute
    // steps it would wipe out what they had set.
    if (flags & Preset::ReplaceParagraphStyle) {
        wxRichTextAttr attr;
        attr.SetParagraphStyleName(preset.GetReplaceParagraphStyle());
        apply(paragraphs, attr, paragraphsOnly | wxRICHTEXT_SETSTYLE_RESET);
    }
    if (flags & Preset::ReplaceListStyle) {
        announce();
        // An empty name or "(none)" removes the list style. A name that the sheet does not have,
        // or a missing sheet, leaves the list formatting as it is.
        const wxString& name = preset.GetReplaceListStyle();
        if (name.empty() || name == kNone)
            helper.ClearListStyle(paragraphs, undo);
        else if (wxRichTextListStyleDefinition* def = styleSheet ? styleSheet->FindListStyle(name) : nullptr)
            helper.SetListStyle(paragraphs, def, undo, 1, -1);
        ++count;
    }
    // Default attributes are skipped, so they neither count nor open an undo step. Removal
    // precedes setting, so an attribute named in both ends up set.
    if ((flags & Preset::RemoveParagraphAttributes) && !preset.GetRemoveParagraphAttributes().IsDefault())
        apply(paragraphs, preset.GetRemoveParagraphAttributes(), paragraphsOnly | wxRICHTEXT_SETSTYLE_REMOVE);
    if ((flags & Preset::ReplaceParagraphAttributes) && !preset.GetReplaceParagraphAttributes().IsDefault())
        apply(paragraphs, preset.GetReplaceParagraphAttributes(), paragraphsOnly);
    // One attribute object serves both steps: with REMOVE it names what to take away. If both
    // flags are set, the break is added and then removed.
    wxRichTextAttr pageBreak;
    pageBreak.SetPageBreak();
    if (flags & Preset::AddPageBreak)
        apply(paragraphs, pageBreak, paragraphsOnly);
    if (flags & Preset::RemovePageBreak)
        apply(paragraphs, pageBreak, paragraphsOnly | wxRICHTEXT_SETSTYLE_REMOVE);
    // With no replaced text left there are no characters to style, and just the paragraph steps
    // count.
    if (!hasCharacters)
        return count;
    if (flags & Preset::ReplaceCharacterStyle) {
        wxRichTextAttr attr;
        // "(none)" becomes an empty style name, and RESET also clears the direct character
        // formatting. As with paragraphs, the attribute steps follow later so that they survive
        // it.
        const wxString& name = preset.GetReplaceCharacterStyle();
        attr.SetCharacterStyleName(name == kNone ? wxString() : name);
        apply(characters, attr, charactersOnly | wxRICHTEXT_SETSTYLE_RESET);
    }
    if (flags & Preset::ReplaceBoxStyle) {
        announce();
        const wxString& name = preset.GetReplaceBoxStyle();
        // A null definition stands for no box style; a name missing from the sheet changes
        // nothing.
        if (name.empty() || name == kNone)
            helper.SetBoxStyle(characters, nullptr, undo);
        else if (wxRichTextBoxStyleDefinition* def = styleSheet ? styleSheet->FindBoxStyle(name) : nullptr)
            helper.SetBoxStyle(characters, def, undo);
        ++count;
    }
    if ((flags & Preset::RemoveCharacterAttributes) && !preset.GetRemoveCharacterAttributes().IsDefault())
        apply(characters, preset.GetRemoveCharacterAttributes(), charactersOnly | wxRICHTEXT_SETSTYLE_REMOVE);
    if ((flags & Preset::ReplaceCharacterAttributes) && !preset.GetReplaceCharacterAttributes().IsDefault())
        apply(characters, preset.GetReplaceCharacterAttributes(), charactersOnly);
    return count;
}

} // namespace

// Replaces one match without recording undo and returns the number of operations. newEnd receives
// the position just after the replacement. Text replacement takes precedence over content; with
// neither, the match stays and only styles are applied.
int ReplaceMatch(wxRichTextParagraphLayoutBox* container, const wxRichTextRange& match,
                 const wxRichTextAdvancedFindPreset& preset, long& newEnd,
                 wxRichTextStyleSheet* targetStyleSheet, wxRichTextStyleSheet* styleSheet)
{
    // Set before the first return, so the caller has a valid end even without a container or when
    // nothing is exchanged.
    newEnd = match.GetEnd();
    if (!container)
        return 0;
    const wxUint32 flags = preset.GetFlags();
    const long start = match.GetStart();
    int count = 0;
    if (flags & Preset::ReplaceText) {
        // The character style has to be read before the deletion, as it goes away with the text.
        // For an empty match it stays default and nothing is put back.
        wxRichTextAttr saved;
        if (match.GetEnd() > start)
            GetCharacterStyleForRange(container, wxRichTextRange(start, match.GetEnd() - 1), saved);
        const wxString text = ReplacementText(preset);
        DeleteMatch(container, match);
        if (!text.empty()) {
            wxRichTextParagraphLayoutBox fragment;
            fragment.AddParagraphs(text);
            // Text without a final line break joins the paragraph it is inserted into; text that
            // ends with one brings a complete last paragraph.
            fragment.SetPartialParagraph(!text.EndsWith(wxS("\n")));
            container->InsertFragment(start, fragment);
            container->UpdateRanges();
        }
        newEnd = start + static_cast<long>(text.length());
        // Inserting "abc" at 10 gives a newEnd of 13, and the saved style goes back on positions
        // 10 to 12. An empty replacement has no range to style.
        if (!saved.IsDefault() && newEnd > start)
            container->SetStyle(wxRichTextRange(start, newEnd - 1), saved,
                                wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
        ++count;
    } else if ((preset.GetAdvancedFlags() & Preset::ReplaceWithContent) && preset.GetReplaceBuffer() &&
               !preset.GetReplaceBuffer()->IsEmpty()) {
        // A local copy, so the preset's sheet is not the one handed to the style transfer; it
        // stays empty when the preset has none. It is declared before the content that points to
        // it and so outlives it.
        wxRichTextStyleSheet contentSheet;
        if (preset.GetReplaceStyleSheet())
            contentSheet = *preset.GetReplaceStyleSheet();
        wxRichTextBuffer content;
        content.SetStyleSheet(&contentSheet);
        content.Copy(*preset.GetReplaceBuffer());
        // Set again because Copy also takes over the other buffer's sheet pointer.
        content.SetStyleSheet(&contentSheet);
        // Comes before the insertion because the content itself is passed along and must be in its
        // final state when it is inserted.
        if (targetStyleSheet)
            CopyStyleSheetWithAutomaticStyles(&contentSheet, &content, targetStyleSheet,
                                              styleSheet ? styleSheet : targetStyleSheet);
        DeleteMatch(container, match);
        // Measured after the deletion, so the difference is just what the insertion added. If 100
        // positions shrink to 95 and then grow to 107, the replacement is 12 long.
        const long before = Length(container);
        // A single paragraph merges into the surrounding one, while several are inserted as whole
        // paragraphs.
        content.SetPartialParagraph(content.GetChildCount() == 1);
        container->InsertFragment(start, content);
        newEnd = start + (Length(container) - before);
        content.SetStyleSheet(nullptr);
        ++count;
    }
    // Done for style-only replacements as well: the style steps address positions and need current
    // ranges, and the container has to be laid out anew.
    container->UpdateRanges();
    container->Invalidate(wxRICHTEXT_ALL);

    wxAutomaticStylesHelper helper(container);
    // No undo flag and an announcement that does nothing, since there is no control here whose
    // history could record the change.
    return count + ApplyReplacementStyles(helper, preset, start, newEnd, styleSheet, 0, [] {});
}

// Does the same as ReplaceMatch through the control, so that the user can undo it. If the control
// is missing or its parent is not an editor container window, it returns -1 as unsigned, the
// largest value, and leaves newPosition unset; callers must test for that before using the count.
unsigned ReplaceInControl(qbRichTextScrap* document, wxRichTextCtrl* ctrl,
                          const wxRichTextAdvancedFindPreset& preset, long& newPosition)
{
    auto* window = ctrl ? wxDynamicCast(ctrl->GetParent(), wxRichTextEditorContainerWindow) : nullptr;
    if (!window)
        return static_cast<unsigned>(-1);
    // Without a selection the match is empty and lies at the insertion point, so a replacement is
    // a plain insertion there.
    const wxRichTextRange match = ctrl->HasSelection()
                                      ? ctrl->GetSelectionRange()
                                      : wxRichTextRange(ctrl->GetInsertionPoint(), ctrl->GetInsertionPoint());
    const long start = match.GetStart();
    long end = match.GetEnd();
    const wxUint32 flags = preset.GetFlags();
    // One undo step for the whole replacement, named after its first operation.
    bool batch = false;
    // Only the first call opens a batch, and later names are ignored. A style-only replacement is
    // thus called "Change Style", while one that begins with text keeps "Insert Text".
    auto open = [&](const wxString& name) {
        if (!batch)
            ctrl->BeginBatchUndo(name);
        batch = true;
    };
    int count = 0;
    if (flags & Preset::ReplaceText) {
        open(_("Insert Text"));
        wxRichTextAttr saved;
        // Positions refer to the object that has the focus, which may be a cell or box within the
        // buffer. Its range includes the last position, hence the 1 subtracted.
        if (end > start)
            GetCharacterStyleForRange(ctrl->GetFocusObject(), wxRichTextRange(start, end - 1), saved);
        const wxString text = ReplacementText(preset);
        ctrl->Replace(start, end, text);
        end = start + static_cast<long>(text.length());
        // The control takes a range that ends one past the last position and converts it itself,
        // so nothing is subtracted here, unlike in ReplaceMatch.
        if (!saved.IsDefault() && end > start)
            ctrl->SetStyleEx(wxRichTextRange(start, end), saved,
                             wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
        ++count;
    } else if ((preset.GetAdvancedFlags() & Preset::ReplaceWithContent) && preset.GetReplaceBuffer() &&
               !preset.GetReplaceBuffer()->IsEmpty()) {
        open(_("Insert Content"));
        wxRichTextStyleSheet contentSheet;
        if (preset.GetReplaceStyleSheet())
            contentSheet = *preset.GetReplaceStyleSheet();
        wxRichTextBuffer content;
        content.Copy(*preset.GetReplaceBuffer());
        // Set after Copy, which would otherwise leave the other buffer's sheet attached.
        content.SetStyleSheet(&contentSheet);
        wxRichTextStyleSheet* target = window->GetStyleSheet();
        // Remembers whether the window's sheet was changed; the window is told further down, once
        // the content that uses the styles is in place.
        const bool newStyles =
            target && CopyStyleSheetWithAutomaticStyles(&contentSheet, &content, target,
                                                        document ? document->GetStyleSheet() : target);
        if (end > start)
            ctrl->Delete(wxRichTextRange(start, end));
        // Taken after the deletion, so the growth of the last position is the length of the
        // inserted content alone.
        const long before = ctrl->GetLastPosition();
        content.SetPartialParagraph(content.GetChildCount() == 1);
        ctrl->GetFocusObject()->InsertParagraphsWithUndo(&ctrl->GetBuffer(), start, content, ctrl, 0);
        end = start + (ctrl->GetLastPosition() - before);
        // Detached because the sheet is a local object of this block.
        content.SetStyleSheet(nullptr);
        if (newStyles)
            window->OnStyleSheetChanged(target);
        ++count;
    }
    wxAutomaticStylesHelper helper(ctrl);
    count += ApplyReplacementStyles(helper, preset, start, end, ctrl->GetBuffer().GetStyleSheet(),
                                    wxRICHTEXT_SETSTYLE_WITH_UNDO, [&] { open(_("Change Style")); });
    // Closes the batch only if one was opened; a preset that changes nothing leaves no entry in
    // the undo history.
    if (batch)
        ctrl->EndBatchUndo();
    // The end of the replacement, from which a search can go on without finding the inserted text
    // again.
    newPosition = end;
    if (count > 0 && document)
        document->SetModified(true);
    return static_cast<unsigned>(count);
}
