// Clean-up passes over style names: missing styles substituted or re-created, character formatting
// moved out of paragraph styles, formatting that the paragraph already gives dropped, and a character
// style put on the first words after a heading.

#include "build/cleanup/CleanupPasses.h"
#include "build/cleanup/CleanupOptions.h"
#include "foundation/wxStringMatch.h"
#include "richtextutils/ContainerText.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextObjectIterator.h"

#include <wx/intl.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <algorithm>

namespace qbCleanupPasses {

namespace {

// Paragraph pointers are gathered before anything is changed, so a pass can restyle as it goes and
// look ahead in the list, as StyleFirstWords does. The paragraphs still belong to the container.
std::vector<wxRichTextParagraph*> DeepParagraphs(wxRichTextParagraphLayoutBox* container)
{
    std::vector<wxRichTextParagraph*> paragraphs;
    wxRichTextObjectIterator walk;
    walk.Init(container, wxRichTextObjectIterator::Descend);
    for (walk.FirstParagraph(); walk.IsParagraph(); walk.NextParagraph())
        paragraphs.push_back(walk.GetParagraph());
    return paragraphs;
}

void AddLine(wxString& report, const wxString& line)
{
    report << line << "\n";
}

// The object's character formatting alone: no style name, no link, and none of the frame a picture,
// box or cell carries (its size and borders are not formatting of the text).
wxRichTextAttr CharacterFormatting(const wxRichTextAttr& attributes)
{
    wxRichTextAttr formatting(attributes);
    formatting.SetCharacterStyleName(wxString());
    formatting.RemoveFlag(wxTEXT_ATTR_CHARACTER_STYLE_NAME | wxTEXT_ATTR_URL);
    formatting.SetURL(wxString());
    // SetURL raises the link flag even for an empty address, so the flag has to come off again
    // here. Left on, it would make IsDefault false for a run with no formatting, and callers would
    // make styles for nothing.
    formatting.RemoveFlag(wxTEXT_ATTR_URL);
    // IsDefault looks at the frame as well, so without this reset a plain picture or cell with a
    // border would seem to have text formatting.
    formatting.GetTextBoxAttr().Reset();
    return formatting;
}

// Attributes as the editor stores a styled run: the style's attributes merged with its bases, its
// name, and what the object had besides formatting (its link and frame).
wxRichTextAttr StyledAttributes(wxRichTextCharacterStyleDefinition* style, wxRichTextStyleSheet* sheet,
                                const wxRichTextAttr& previous)
{
    // The result is a fresh object, so a caller may pass an object's own attributes as previous
    // and assign the result back to them. Direct formatting in previous that the style lacks is
    // dropped.
    wxRichTextAttr attributes = style->GetStyleMergedWithBase(sheet);
    attributes.SetCharacterStyleName(style->GetName());
    attributes.GetTextBoxAttr() = previous.GetTextBoxAttr();
    if (previous.HasURL())
        attributes.SetURL(previous.GetURL());
    return attributes;
}

// Unlike the character version, this carries nothing over from the paragraph: whatever should
// survive must already be in the style.
wxRichTextAttr StyledAttributes(wxRichTextParagraphStyleDefinition* style, wxRichTextStyleSheet* sheet)
{
    wxRichTextAttr attributes = style->GetStyleMergedWithBase(sheet);
    attributes.SetParagraphStyleName(style->GetName());
    return attributes;
}

bool HasCharacterStyleName(const wxRichTextAttr& attributes)
{
    // Setting an empty name still raises the flag, so the flag alone does not prove that there is
    // a style; the "(auto)" substitution can leave an object in just that state.
    return attributes.HasCharacterStyleName() && !attributes.GetCharacterStyleName().empty();
}

// The part of an automatic style's name before its first "+", trimmed.
wxString BaseOfAutomaticName(const wxString& name)
{
    // A name without "+" comes back whole. "Body + Bold" gives "Body".
    wxString base = name.BeforeFirst('+');
    base.Trim(true).Trim(false);
    return base;
}

// The attributes of `attributes` whose values differ from (or are missing in) `reference`.
wxRichTextAttr Differences(const wxRichTextAttr& attributes, const wxRichTextAttr& reference)
{
    wxRichTextAttr differences;
    // With a second argument, Apply skips each attribute that the reference holds with the same
    // value. Bold 12 point against bold 10 point leaves the size alone. The comparison goes one
    // way: what only the reference sets does not show up.
    differences.Apply(attributes, &reference);
    return differences;
}

} // namespace

// "Foo* : Body; Bar | :x" gives two entries, "Foo*" with "Body" and "Bar" with an empty
// replacement; the last part has no pattern and is dropped. Only the first ":" divides an entry,
// so a replacement may contain more of them.
std::vector<StyleSubstitution> ParseStyleSubstitutions(const wxString& list)
{
    std::vector<StyleSubstitution> entries;
    wxString entry;
    const auto flush = [&]() {
        wxString pattern = entry.BeforeFirst(':');
        wxString replacement = entry.Find(':') == wxNOT_FOUND ? wxString() : entry.AfterFirst(':');
        pattern.Trim(true).Trim(false);
        replacement.Trim(true).Trim(false);
        if (!pattern.empty())
            entries.push_back({pattern, replacement});
        entry.clear();
    };
    for (wxUniChar c : list) {
        if (c == ';' || c == ',' || c == '|')
            flush();
        else
            entry += c;
    }
    // The last entry has no separator after it, so it is stored here.
    flush();
    return entries;
}

// Order decides, and an empty answer can mean either no match or a matching entry without a
// replacement. Both callers then leave the style alone, so "Keep*; *:(none)" spares the names
// beginning with "Keep" and strips the other missing ones.
wxString FindStyleSubstitution(const std::vector<StyleSubstitution>& list, const wxString& name)
{
    for (const StyleSubstitution& entry : list)
        if (MatchesWildcard(entry.pattern, name))
            return entry.replacement;
    return wxString();
}

// The sheet decides what is missing, and the list decides what becomes of it: "(none)" clears the
// formatting, "(auto)" turns it into an automatic style, and another name just replaces the old
// one. Without a sheet or a usable entry nothing is touched.
int SubstituteMissingCharacterStyles(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet,
                                     const wxString& list, wxString& report)
{
    const std::vector<StyleSubstitution> substitutions = ParseStyleSubstitutions(list);
    if (!sheet || substitutions.empty())
        return 0;
    int changes = 0;
    for (wxRichTextObject* object : DeepObjects(container)) {
        wxRichTextAttr& attributes = object->GetAttributes();
        if (!HasCharacterStyleName(attributes))
            continue;
        // This has to be a copy, because the attributes are overwritten before the name goes into
        // the report.
        const wxString missing = attributes.GetCharacterStyleName();
        if (sheet->FindCharacterStyle(missing))
            continue;
        const wxString replacement = FindStyleSubstitution(substitutions, missing);
        if (replacement.empty())
            continue;
        // The link is saved first because the branches below may replace the attributes as a
        // whole; it is put back afterwards.
        const bool hasLink = attributes.HasURL();
        const wxString link = attributes.GetURL();
        if (replacement == "(none)") {
            wxRichTextAttr plain;
            // All character formatting goes together with the name; the frame and the link are the
            // parts carried over.
            plain.GetTextBoxAttr() = attributes.GetTextBoxAttr();
            if (hasLink)
                plain.SetURL(link);
            attributes = plain;
            AddLine(report, wxString::Format(_("Removed character style %s."), missing));
        } else if (replacement == "(auto)") {
            wxRichTextAttr formatting = CharacterFormatting(attributes);
            // The size stays out of the automatic style. An object whose only formatting is its
            // size therefore counts as having none and gets no style.
            formatting.RemoveFlag(wxTEXT_ATTR_FONT_SIZE);
            wxRichTextCharacterStyleDefinition* style = nullptr;
            if (!formatting.IsDefault()) {
                bool created = false;
                wxAutomaticStylesHelper helper(object->GetBuffer());
                style = helper.FindOrCreateCharacterStyle(sheet, formatting, wxString(), created);
            }
            if (style) {
                attributes = StyledAttributes(style, sheet, attributes);
                AddLine(report, wxString::Format(_("Replaced character style %s with %s."), missing,
                                                 attributes.GetCharacterStyleName()));
            } else {
                // With no style to give, just the name is emptied; direct formatting, the size
                // included, stays on the object.
                attributes.SetCharacterStyleName(wxString());
                AddLine(report, wxString::Format(_("Removed character style %s."), missing));
            }
            if (hasLink)
                attributes.SetURL(link);
        } else {
            // The new name is not looked up in the sheet, and the object's formatting stays as it
            // was.
            attributes.SetCharacterStyleName(replacement);
            AddLine(report, wxString::Format(_("Replaced character style %s with %s."), missing, replacement));
        }
        ++changes;
    }
    if (changes)
        container->UpdateRanges();
    return changes;
}

int SubstituteMissingParagraphStyles(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet,
                                     const wxString& list, wxString& report)
{
    const std::vector<StyleSubstitution> substitutions = ParseStyleSubstitutions(list);
    if (!sheet || substitutions.empty())
        return 0;
    int changes = 0;
    for (wxRichTextParagraph* paragraph : DeepParagraphs(container)) {
        wxRichTextAttr& attributes = paragraph->GetAttributes();
        // A paragraph without a style name lacks one too: the pattern "*" catches it.
        const wxString missing = attributes.GetParagraphStyleName();
        // FindParagraphStyle also searches sheets linked to this one, so a style found there is
        // not missing.
        if (!missing.empty() && sheet->FindParagraphStyle(missing))
            continue;
        const wxString replacement = FindStyleSubstitution(substitutions, missing);
        if (replacement.empty())
            continue;
        if (replacement == "(none)") {
            // The refusal is reported but not counted, and the paragraph keeps its missing style
            // name.
            AddLine(report,
                    wxString::Format(_("Cannot reset paragraph style %s - (none) is only for character styles."),
                                     missing));
        } else if (replacement == "(auto)") {
            wxRichTextAttr formatting(attributes);
            formatting.SetParagraphStyleName(wxString());
            formatting.RemoveFlag(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME | wxTEXT_ATTR_FONT_SIZE);
            wxRichTextParagraphStyleDefinition* style = nullptr;
            if (!formatting.IsDefault()) {
                bool created = false;
                wxAutomaticStylesHelper helper(paragraph->GetBuffer());
                style = helper.FindOrCreateParagraphStyle(sheet, formatting, wxString(), created);
            }
            if (style) {
                // The paragraph now holds the style's attributes and nothing else, so a font size
                // set on it directly, left out of the style above, is gone.
                attributes = StyledAttributes(style, sheet);
                AddLine(report,
                        wxString::Format(_("Replaced paragraph style %s with %s."), missing, style->GetName()));
                ++changes;
            } else {
                // The paragraph stays as it is and does not count as a change.
                AddLine(report,
                        wxString::Format(_("Cannot make automatic style for %s - there are no interesting attributes."),
                                         missing));
            }
        } else {
            // Only the name changes here; the paragraph's own formatting is kept, and the sheet is
            // not asked whether it has the new style.
            attributes.SetParagraphStyleName(replacement);
            AddLine(report, wxString::Format(_("Replaced paragraph style %s with %s."), missing, replacement));
            ++changes;
        }
    }
    return changes;
}

// Brings names and formatting back into step. A missing name without formatting is removed, a
// missing automatic name is replaced by a style made from the formatting, another missing name is
// created again under that name, and unnamed formatting gets an automatic style. Names the sheet
// knows are left alone.
int RepairCharacterStyleNames(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet,
                              wxRichTextStyleSheet* documentSheet)
{
    if (!sheet)
        return 0;
    wxAutomaticStylesHelper helper(static_cast<wxRichTextBuffer*>(nullptr));
    int changes = 0;
    for (wxRichTextObject* object : DeepObjects(container)) {
        wxRichTextAttr& attributes = object->GetAttributes();
        const wxRichTextAttr formatting = CharacterFormatting(attributes);
        wxRichTextCharacterStyleDefinition* style = nullptr;
        if (HasCharacterStyleName(attributes)) {
            const wxString missing = attributes.GetCharacterStyleName();
            if (sheet->FindCharacterStyle(missing))
                continue;
            if (formatting.IsDefault()) {
                // Nothing but the name: the name goes.
                attributes.SetCharacterStyleName(wxString());
                // SetCharacterStyleName raises the flag even for an empty name, so it is cleared
                // separately.
                attributes.RemoveFlag(wxTEXT_ATTR_CHARACTER_STYLE_NAME);
                ++changes;
                continue;
            }
            if (IsAutomaticStyleName(missing)) {
                bool created = false;
                // The old automatic name is not revived: a style is found or made from the
                // formatting the object really has, with no base.
                style = helper.FindOrCreateCharacterStyle(sheet, formatting, wxString(), created);
            } else {
                // The first object with the missing name defines the style. Later objects of that
                // name find it in the sheet and are passed over, even if their own formatting
                // differs.
                style = new wxRichTextCharacterStyleDefinition(missing);
                style->SetStyle(formatting);
                sheet->AddCharacterStyle(style);
                // A sheet owns the definitions added to it, so the document sheet needs its own
                // copy; sharing one pointer would delete it twice. The false limits the search to
                // the document sheet itself, without the sheets linked to it.
                if (documentSheet && documentSheet != sheet && !documentSheet->FindCharacterStyle(missing, false))
                    documentSheet->AddCharacterStyle(new wxRichTextCharacterStyleDefinition(*style));
            }
        } else {
            if (formatting.IsDefault())
                continue;
            // A cell or box whose only formatting is its background keeps it as it is.
            if (!IsImageField(object) && formatting.GetFlags() == wxTEXT_ATTR_BACKGROUND_COLOUR)
                continue;
            bool created = false;
            style = helper.FindOrCreateCharacterStyle(sheet, formatting, wxString(), created);
        }
        if (!style)
            continue;
        // The object keeps its own formatting rather than taking the style's merged attributes;
        // only the name is new, and frame and link are copied back before the attributes are
        // overwritten.
        wxRichTextAttr repaired(formatting);
        repaired.SetCharacterStyleName(style->GetName());
        repaired.GetTextBoxAttr() = attributes.GetTextBoxAttr();
        if (attributes.HasURL())
            repaired.SetURL(attributes.GetURL());
        attributes = repaired;
        ++changes;
    }
    return changes;
}

// Gives each paragraph without a style name "Normal", even when there is no sheet, and then deals
// with names the sheet lacks. An automatic name is rebuilt on its base style; another name is
// created again from the paragraph's formatting.
int RepairParagraphStyleNames(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet,
                              wxRichTextStyleSheet* documentSheet)
{
    wxAutomaticStylesHelper helper(static_cast<wxRichTextBuffer*>(nullptr));
    int changes = 0;
    for (wxRichTextParagraph* paragraph : DeepParagraphs(container)) {
        wxRichTextAttr& attributes = paragraph->GetAttributes();
        if (!attributes.HasParagraphStyleName()) {
            attributes.SetParagraphStyleName("Normal");
            ++changes;
            continue;
        }
        const wxString missing = attributes.GetParagraphStyleName();
        // A name that is set but empty is not the same as no name and is left as it is. Past this
        // line the sheet is known to exist.
        if (missing.empty() || !sheet || sheet->FindParagraphStyle(missing))
            continue;
        if (IsAutomaticStyleName(missing)) {
            const wxString baseName = BaseOfAutomaticName(missing);
            wxRichTextParagraphStyleDefinition* base = sheet->FindParagraphStyle(baseName);
            // Without its base, an automatic name such as "Body + Bold" cannot be worked out
            // again, so the paragraph keeps it.
            if (!base)
                continue;
            wxRichTextAttr differences = Differences(attributes, base->GetStyleMergedWithBase(sheet));
            // The missing name itself differs from the base and would count as a difference, so it
            // is taken off before the test below.
            differences.SetParagraphStyleName(wxString());
            differences.RemoveFlag(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
            if (differences.IsDefault()) {
                // The paragraph sets nothing beyond the base, so it takes the base's name directly
                // instead of an automatic style that adds nothing.
                attributes.SetParagraphStyleName(baseName);
                ++changes;
                continue;
            }
            bool created = false;
            if (wxRichTextParagraphStyleDefinition* style =
                    helper.FindOrCreateParagraphStyle(sheet, differences, baseName, created)) {
                // Only the name changes: the differences were measured on this paragraph, so its
                // attributes already agree with the style.
                attributes.SetParagraphStyleName(style->GetName());
                ++changes;
            }
            continue;
        }
        // A named style that went missing comes back from the paragraph's own formatting.
        wxRichTextAttr formatting(attributes);
        formatting.SetParagraphStyleName(wxString());
        formatting.RemoveFlag(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
        // The first paragraph with the name defines the style, without a base; later ones then
        // find it in the sheet. The sheet takes ownership, hence the separate copy for the
        // document sheet below.
        auto* style = new wxRichTextParagraphStyleDefinition(missing);
        style->SetStyle(formatting);
        sheet->AddParagraphStyle(style);
        if (documentSheet && documentSheet != sheet && !documentSheet->FindParagraphStyle(missing, false))
            documentSheet->AddParagraphStyle(new wxRichTextParagraphStyleDefinition(*style));
        ++changes;
    }
    return changes;
}

// Takes an automatic paragraph style such as "Normal" plus bold and centred apart: the runs
// receive the bold through character styles, and the paragraph gets an automatic style that only
// centres, or plain "Normal" if nothing else is left. The old style stays unchanged in the sheet
// for other paragraphs.
int MoveCharacterFormattingOutOfParagraphStyles(wxRichTextParagraphLayoutBox* container,
                                                wxRichTextStyleSheet* sheet)
{
    if (!sheet)
        return 0;
    // The character part of a paragraph's style: what a run shows of its font, colours and effects.
    const long characterFlags = wxTEXT_ATTR_CHARACTER & ~wxTEXT_ATTR_CHARACTER_STYLE_NAME & ~wxTEXT_ATTR_URL;
    int changes = 0;
    wxAutomaticStylesHelper paragraphs(static_cast<wxRichTextBuffer*>(nullptr));
    for (wxRichTextParagraph* paragraph : DeepParagraphs(container)) {
        wxRichTextAttr& attributes = paragraph->GetAttributes();
        const wxString name = attributes.GetParagraphStyleName();
        if (!IsAutomaticStyleName(name))
            continue;
        wxRichTextParagraphStyleDefinition* style = sheet->FindParagraphStyle(name);
        // The paragraph is to end up on a named style, so an automatic style with no base, or with
        // another automatic one as base, is left alone.
        if (!style || style->GetBaseStyle().empty() || IsAutomaticStyleName(style->GetBaseStyle()))
            continue;
        wxRichTextParagraphStyleDefinition* base = sheet->FindParagraphStyle(style->GetBaseStyle());
        if (!base)
            continue;
        // Character formatting the automatic style adds on top of its named base.
        wxRichTextAttr moved = Differences(style->GetStyle(), base->GetStyleMergedWithBase(sheet));
        // Paragraph settings such as alignment are masked out here. They stay in the kept part
        // below, which is masked the other way round.
        moved.SetFlags(moved.GetFlags() & characterFlags);
        if (moved.IsDefault())
            continue;

        wxRichTextAttr kept(style->GetStyle());
        kept.SetFlags(kept.GetFlags() & ~characterFlags);
        kept.SetParagraphStyleName(wxString());
        kept.RemoveFlag(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
        // The base is the fallback, used when the kept part adds nothing to it or no style can be
        // made for that part.
        wxString paragraphStyle = base->GetName();
        if (!Differences(kept, base->GetStyleMergedWithBase(sheet)).IsDefault()) {
            bool created = false;
            if (wxRichTextParagraphStyleDefinition* remaining =
                    paragraphs.FindOrCreateParagraphStyle(sheet, kept, base->GetName(), created))
                paragraphStyle = remaining->GetName();
        }

        // Each run takes the moved formatting under what it sets itself, as an automatic style on its
        // own character style (or on none).
        for (wxRichTextObject* child : paragraph->GetChildren()) {
            wxRichTextAttr& run = child->GetAttributes();
            wxRichTextAttr formatting(moved);
            // The run's own formatting goes on last and wins: red bold moved onto a blue run gives
            // blue bold.
            formatting.Apply(CharacterFormatting(run));
            const wxString own = HasCharacterStyleName(run) ? run.GetCharacterStyleName() : wxString();
            wxString baseName = own;
            // An automatic style is not stacked on another: the new one goes on the named base of
            // the old, whose formatting should already be among the run's attributes. If the old
            // style is not in the sheet, its name serves as the base.
            if (IsAutomaticStyleName(own))
                if (wxRichTextCharacterStyleDefinition* ownStyle = sheet->FindCharacterStyle(own))
                    baseName = ownStyle->GetBaseStyle();
            bool created = false;
            if (wxRichTextCharacterStyleDefinition* runStyle =
                    paragraphs.FindOrCreateCharacterStyle(sheet, formatting, baseName, created))
                run = StyledAttributes(runStyle, sheet, run);
        }
        wxRichTextParagraphStyleDefinition* target = sheet->FindParagraphStyle(paragraphStyle);
        // The runs are done by now, so the paragraph can drop the character formatting along with
        // the rest of its old attributes.
        attributes = target ? StyledAttributes(target, sheet) : attributes;
        attributes.SetParagraphStyleName(paragraphStyle);
        ++changes;
    }
    return changes;
}

int RemoveRedundantCharacterFormatting(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet)
{
    if (!sheet)
        return 0;
    wxAutomaticStylesHelper helper(static_cast<wxRichTextBuffer*>(nullptr));
    int changes = 0;
    for (wxRichTextObject* object : DeepObjects(container)) {
        // Only direct children of a paragraph qualify. Paragraphs and table cells, which have
        // other parents, are passed over.
        auto* paragraph = wxDynamicCast(object->GetParent(), wxRichTextParagraph);
        wxRichTextAttr& attributes = object->GetAttributes();
        if (!paragraph || !HasCharacterStyleName(attributes) ||
            !IsAutomaticStyleName(attributes.GetCharacterStyleName()))
            continue;
        wxRichTextParagraphStyleDefinition* paragraphStyle =
            sheet->FindParagraphStyle(paragraph->GetAttributes().GetParagraphStyleName());
        wxRichTextCharacterStyleDefinition* style = sheet->FindCharacterStyle(attributes.GetCharacterStyleName());
        if (!paragraphStyle || !style)
            continue;

        // What the text shows without the style: plain text, then the container's, then the
        // paragraph style's formatting.
        wxRichTextAttr effective;
        // These defaults let a style that merely says "not bold" or "black text" count as
        // redundant. Font face and size have no default here, so they are redundant only when the
        // container or the paragraph style gives the same value.
        effective.SetFontWeight(wxFONTWEIGHT_NORMAL);
        effective.SetFontStyle(wxFONTSTYLE_NORMAL);
        effective.SetFontUnderlined(false);
        effective.SetTextEffects(0);
        effective.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
        effective.SetTextColour(*wxBLACK);
        effective.SetBackgroundColour(*wxWHITE);
        if (auto* box = wxDynamicCast(paragraph->GetParent(), wxRichTextParagraphLayoutBox))
            effective.Apply(box->GetBasicStyle());
        // Applied last, so the paragraph style overrides the container. Formatting set directly on
        // the paragraph takes no part in the comparison.
        effective.Apply(paragraphStyle->GetStyleMergedWithBase(sheet));

        // Only what the automatic style itself sets is compared, without its base, since the base
        // is kept as a style in its own right.
        const wxRichTextAttr own = CharacterFormatting(style->GetStyle());
        const wxRichTextAttr differences = Differences(own, effective);
        const wxString baseName = style->GetBaseStyle();
        wxRichTextAttr result;
        // Everything the style adds is already there, so the run falls back to the base style. A
        // base missing from the sheet is kept by name, and with no base the run ends up without a
        // character style.
        if (differences.IsDefault()) {
            if (wxRichTextCharacterStyleDefinition* base = baseName.empty() ? nullptr
                                                                             : sheet->FindCharacterStyle(baseName))
                result = StyledAttributes(base, sheet, attributes);
            else if (!baseName.empty())
                result.SetCharacterStyleName(baseName);
        } else if (!(differences == own)) {
            // Part of the style is redundant. Bold and red in a bold paragraph leaves red, and the
            // run gets an automatic style for that on the same base. When nothing is redundant the
            // run is skipped.
            bool created = false;
            wxRichTextCharacterStyleDefinition* smaller =
                helper.FindOrCreateCharacterStyle(sheet, differences, baseName, created);
            if (!smaller)
                continue;
            result = StyledAttributes(smaller, sheet, attributes);
        } else {
            continue;
        }
        // Not every branch above goes through StyledAttributes, so frame and link are restored
        // here for all of them.
        result.GetTextBoxAttr() = attributes.GetTextBoxAttr();
        if (attributes.HasURL())
            result.SetURL(attributes.GetURL());
        attributes = result;
        ++changes;
    }
    return changes;
}

int StyleFirstWords(wxRichTextParagraphLayoutBox* container)
{
    const char* operation = qbCleanup::ApplyCharacterStyle;
    const wxString characterStyle = GetCleanupOptionString(operation, "Character style");
    const wxString afterHeading = GetCleanupOptionString(operation, "After heading");
    if (characterStyle.empty() || afterHeading.empty())
        return 0;
    const long first = GetCleanupOptionLong(operation, "First");
    // Any value other than "words" means letters.
    const bool words = GetCleanupOptionString(operation, "Words or letters") == "words";
    const bool exceptCapitals = GetCleanupOptionBool(operation, "Except capitals");
    const bool withPunctuation = GetCleanupOptionBool(operation, "Apply to punctuation");
    // A count below one would style nothing before the first word: such paragraphs are passed over.
    if (first < 1)
        return 0;

    // The code below works with text positions, which must be current before they are read.
    container->UpdateRanges();
    wxAutomaticStylesHelper helper(container);
    wxRichTextAttr style;
    style.SetCharacterStyleName(characterStyle);
    // Both ends are inclusive. The style holds nothing but the name.
    const auto apply = [&](long start, long end) {
        helper.ApplyStyleToRange(wxRichTextRange(start, end), style, wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    };

    int changes = 0;
    const std::vector<wxRichTextParagraph*> paragraphs = DeepParagraphs(container);
    // The last paragraph has none after it to style. Writing the test as i + 1 also keeps it right
    // for an empty list, where size() - 1 would wrap round.
    for (size_t i = 0; i + 1 < paragraphs.size(); ++i) {
        if (!MatchesWildcard(afterHeading, paragraphs[i]->GetAttributes().GetParagraphStyleName()))
            continue;
        // The walk goes on with the styled paragraph itself, which may be a heading too.
        wxRichTextParagraph* next = paragraphs[i + 1];
        wxArrayString found;
        std::vector<wxRichTextRange> ranges;
        if (GetParagraphWords(next, found, ranges) == 0 || ranges.empty())
            continue;
        const long start = next->GetRange().GetStart();
        // Objects that are not text appear as a placeholder character, because the code below
        // takes the index in this text as the position minus the paragraph's start.
        const wxString text = GetCompositeText(next, kObjectPlaceholderChar);
        if (words) {
            // Asking for five words of a three-word paragraph styles all three. The count is at
            // least 1 here, so the index below stays in range.
            const size_t k = std::min(static_cast<size_t>(first), ranges.size());
            const long end = ranges[k - 1].GetEnd();
            if (exceptCapitals) {
                // The run starts at the paragraph's start, not at its first word, so leading
                // punctuation is styled too. For two words of "The Cat" at positions 100 to 106,
                // the capitals at 100 and 104 are left out and 101 to 103 and 105 to 106 are
                // styled.
                long runStart = start;
                for (long position = start; position <= end; ++position) {
                    const size_t at = static_cast<size_t>(position - start);
                    if (at < text.length() && wxIsupper(static_cast<wxChar>(text[at].GetValue()))) {
                        if (position > runStart)
                            apply(runStart, position - 1);
                        runStart = position + 1;
                    }
                }
                // When the last character is a capital, the next run would start past the end, and
                // nothing is left to style.
                if (end >= runStart)
                    apply(runStart, end);
            } else {
                apply(start, end);
            }
        } else {
            const wxString leading = wxString("\t\n\r !\",.:;?'") + wxUniChar(0x3002) + wxUniChar(0xFF1A);
            size_t skipped = 0;
            while (skipped < text.length()) {
                const wxUniChar c = text[skipped];
                // This range is the Unicode General Punctuation block, which holds curly quotes
                // and dashes.
                const bool general = c.GetValue() >= 0x2000 && c.GetValue() <= 0x206F;
                if (!general && leading.Find(c) == wxNOT_FOUND)
                    break;
                ++skipped;
            }
            const long from = withPunctuation ? start : start + static_cast<long>(skipped);
            // Skipped punctuation does not use up the count, but punctuation after the first
            // letter does. One letter of "Hello" behind an opening quote at position 50 ends at 50
            // + 1 + 1 - 1 = 51; styling starts at 51, or at 50 when punctuation is included.
            const long to = start + static_cast<long>(skipped) + first - 1;
            // A paragraph's range ends with one position for its line end, which is not text, so
            // the last character lies one before it.
            const long last = next->GetRange().GetEnd() - 1;
            apply(from, std::min(to, last));
        }
        // One change is counted for each paragraph, however many pieces were styled in it.
        ++changes;
    }
    // Styling part of a run can split it into several objects, so the ranges are worked out again
    // for whatever pass comes next.
    if (changes)
        container->UpdateRanges();
    return changes;
}

} // namespace qbCleanupPasses
