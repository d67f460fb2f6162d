#include "documents/PresetApplication.h"

#include "documents/RichTextReplacement.h"
#include "foundation/AccentFolding.h"
#include "foundation/wxStringMatch.h"
#include "project/qbAdvancedFindPresetCollectionSource.h"
#include "project/qbProject.h"
#include "richtextutils/RichTextAttributeRecord.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"

#include <unordered_set>
#include <vector>

namespace {

using Preset = wxRichTextAdvancedFindPreset;

// Objects that are not plain text stand for one character each of their range, so that offsets in the
// text are offsets in the paragraph.
const wxUniChar kObjectCharacter(0xFFFC);

} // namespace

wxString ParagraphText(wxRichTextParagraph* paragraph)
{
    wxString text;
    for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        if (auto* plain = wxDynamicCast(child, wxRichTextPlainText))
            text += plain->GetText();
        else
            text +=
                wxString(kObjectCharacter, static_cast<size_t>(std::max(1L, child->GetRange().GetLength())));
    }
    return text;
}

bool ReplacementWouldRemoveObjects(const wxString& matchedText, const wxRichTextAdvancedFindPreset& preset)
{
    const bool replacesText = (preset.GetFlags() & wxRichTextAdvancedFindPreset::ReplaceText) ||
                              (preset.GetAdvancedFlags() & wxRichTextAdvancedFindPreset::ReplaceWithContent);
    return replacesText && preset.GetObjectFlags() == 0 && matchedText.find(kObjectCharacter) != wxString::npos;
}

namespace {

// As MakeLower, letter for letter. Below 128 only the capitals have a lower case in any locale (a
// Turkish locale lowers "I" otherwise), so only they and the characters above ask the library.
void FoldCase(wxString& text)
{
    for (wxString::iterator it = text.begin(), end = text.end(); it != end; ++it) {
        const wxUniChar::value_type code = (*it).GetValue();
        if (code >= 0x80 || (code >= 'A' && code <= 'Z'))
            *it = static_cast<wxChar>(wxTolower(static_cast<wxChar>(code)));
    }
}

bool IsWordCharacter(const wxString& text, long index)
{
    if (index < 0 || index >= static_cast<long>(text.length()))
        return false;
    return wxIsalnum(text[static_cast<size_t>(index)]);
}

// The pattern list of a style criterion, "!" allowed; case aside unless the preset minds it.
bool StyleMatches(const wxString& patterns, const wxString& name, bool matchCase)
{
    const wxStringMatch match(matchCase ? patterns : patterns.Lower(),
                              wxStringMatch::Trim | wxStringMatch::AllowNegation, "|");
    return match.Matches(matchCase ? name : name.Lower());
}

// Step one: the text criterion. False when the paragraph holds no match from the offset.
bool MatchText(qbParagraphMatchText& prepared, long offset, Preset& preset, long& found, long& length)
{
    const wxString& paragraphText = prepared.text;
    const wxString& find = preset.GetProcessedSearchText();
    if (preset.GetMatchRegEx()) {
        if ((find.StartsWith(wxS("^")) || find.StartsWith(wxS("(^"))) && offset > 0)
            return false;
        // An expression sees the text from the offset as its whole subject: its anchors and word
        // boundaries start there. The toolkit matches only a whole string, so the rest of the
        // paragraph is put in room kept from offset to offset. Accents are stripped letter for
        // letter, so the paragraph stripped once serves every offset.
        const wxString* source = &paragraphText;
        if (!preset.GetMatchAccents()) {
            if (!prepared.hasStripped) {
                prepared.stripped = StripAccents(paragraphText, true);
                prepared.hasStripped = true;
            }
            source = &prepared.stripped;
        }
        wxString& text = prepared.subject;
        if (static_cast<size_t>(offset) < source->length())
            text.assign(*source, static_cast<size_t>(offset), wxString::npos);
        else
            text.clear();
        wxRegEx* expression = preset.GetRegEx();
        if (!expression || !expression->IsValid() || !expression->Matches(text))
            return false;
        size_t start = 0;
        size_t size = 0;
        if (!expression->GetMatch(&start, &size, 0))
            return false;
        // Each sub-match is put in the place the last one left, so a search of many matches makes
        // its strings anew only where the caller took them.
        wxArrayString& captures = preset.GetCaptures();
        const size_t count = expression->GetMatchCount();
        // Room for just these: the toolkit's own first room would be sixteen strings made per match.
        if (captures.size() != count) {
            if (captures.empty())
                captures.reserve(count);
            captures.resize(count);
        }
        for (size_t i = 0; i < count; ++i) {
            size_t groupStart = 0;
            size_t groupSize = 0;
            if (expression->GetMatch(&groupStart, &groupSize, i) && groupStart <= text.length())
                captures[i].assign(text, groupStart, groupSize);
            else
                captures[i].clear();
        }
        found = offset + static_cast<long>(start);
        length = static_cast<long>(size);
        return true;
    }
    if (find.empty())
        return false;
    // Accents are stripped one letter for one letter and case is folded letter by letter, so the
    // whole paragraph folded once serves every offset: its positions are the paragraph's.
    const bool matchCase = preset.GetMatchCase();
    const bool matchAccents = preset.GetMatchAccents();
    if (!prepared.hasFolded || prepared.foldedCase != matchCase || prepared.foldedAccents != matchAccents) {
        prepared.folded = matchAccents ? paragraphText : StripAccents(paragraphText, true);
        if (!matchCase)
            FoldCase(prepared.folded);
        prepared.hasFolded = true;
        prepared.foldedCase = matchCase;
        prepared.foldedAccents = matchAccents;
    }
    const wxString& text = prepared.folded;
    wxString term = find;
    if (!matchCase)
        FoldCase(term);
    size_t from = static_cast<size_t>(offset);
    for (;;) {
        const size_t at = text.find(term, from);
        if (at == wxString::npos)
            return false;
        const long absolute = static_cast<long>(at);
        if (preset.GetMatchWholeWord() &&
            (IsWordCharacter(paragraphText, absolute - 1) ||
             IsWordCharacter(paragraphText, absolute + static_cast<long>(term.length())))) {
            from = at + 1;
            continue;
        }
        found = absolute;
        length = static_cast<long>(term.length());
        return true;
    }
}

bool HasAllParagraphAttributes(wxRichTextParagraph* paragraph, const Preset& preset)
{
    wxRichTextAttr wanted = preset.GetSearchParagraphAttributes();
    wanted.RemoveFlag(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
    wxRichTextAttr has = paragraph->GetAttributes();
    has.RemoveFlag(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
    if ((has.GetFlags() & wanted.GetFlags()) != wanted.GetFlags())
        return false;
    const RichTextAttributeRecord& wantedAdvanced = preset.GetSearchParagraphAdvancedAttributes();
    RichTextAttributeRecord hasAdvanced;
    ReadAdvancedAttributes(hasAdvanced, paragraph->GetProperties());
    if ((hasAdvanced.m_flags & wantedAdvanced.m_flags) != wantedAdvanced.m_flags)
        return false;
    return has.EqPartial(wanted, false) && hasAdvanced.EqPartial(wantedAdvanced, false);
}

bool HasAnyParagraphAttribute(wxRichTextParagraph* paragraph, const Preset& preset)
{
    wxRichTextAttr wanted = preset.GetSearchParagraphAttributes();
    wanted.RemoveFlag(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
    if ((paragraph->GetAttributes().GetFlags() & wanted.GetFlags()) != 0)
        return true;
    RichTextAttributeRecord hasAdvanced;
    ReadAdvancedAttributes(hasAdvanced, paragraph->GetProperties());
    return (hasAdvanced.m_flags & preset.GetSearchParagraphAdvancedAttributes().m_flags) != 0;
}

// Step six: the first run of children passing the object test, clipped to the reference range when
// there is one and then equal to it. Offsets are from the paragraph's start; false when none fits.
bool FindObjectRun(wxRichTextParagraph* paragraph, long offset, const Preset& preset, bool hasReference,
                   long referenceStart, long referenceEnd, long& runStart, long& runEnd)
{
    const long paragraphStart = paragraph->GetRange().GetStart();
    const long finalOffset = paragraph->GetRange().GetEnd() - paragraphStart;
    wxRichTextObjectList& children = paragraph->GetChildren();
    wxRichTextObjectList::compatibility_iterator node = children.GetFirst();
    while (node) {
        wxRichTextObject* child = node->GetData();
        const long start = child->GetRange().GetStart() - paragraphStart;
        const long end = child->GetRange().GetEnd() - paragraphStart;
        if (end < offset || (hasReference && end < referenceStart) || !ObjectMatchesCriteria(child, preset)) {
            if (hasReference && start > referenceEnd)
                return false;
            node = node->GetNext();
            continue;
        }
        if (hasReference && start > referenceEnd)
            return false;
        // A run: an object that is not plain text stands alone; text runs on over passing text.
        long first = start;
        long last = end;
        wxRichTextObjectList::compatibility_iterator next = node->GetNext();
        if (wxDynamicCast(child, wxRichTextPlainText)) {
            while (next && wxDynamicCast(next->GetData(), wxRichTextPlainText) &&
                   ObjectMatchesCriteria(next->GetData(), preset)) {
                last = next->GetData()->GetRange().GetEnd() - paragraphStart;
                next = next->GetNext();
            }
        }
        first = std::max(first, offset);
        if (!hasReference) {
            runStart = first;
            runEnd = last;
            return true;
        }
        // A run reaching the paragraph's last child covers its end too, as a whole-paragraph range does.
        if (!next && referenceEnd == finalOffset)
            last = finalOffset;
        const long clippedStart = std::max(first, referenceStart);
        const long clippedEnd = std::min(last, referenceEnd);
        if (clippedStart == referenceStart && clippedEnd == referenceEnd) {
            runStart = clippedStart;
            runEnd = clippedEnd;
            return true;
        }
        node = next;
    }
    return false;
}

} // namespace

qbParagraphMatchText::qbParagraphMatchText(wxRichTextParagraph* paragraph)
    : text(paragraph ? ParagraphText(paragraph) : wxString())
{
}

long MatchInParagraph(wxRichTextParagraph* paragraph, long offset, wxRichTextAdvancedFindPreset& preset,
                      long& length)
{
    length = 0;
    if (!paragraph)
        return -1;
    qbParagraphMatchText prepared((preset.GetFlags() & Preset::FindText) ? paragraph : nullptr);
    return MatchInParagraph(paragraph, offset, preset, length, prepared);
}

long MatchInParagraph(wxRichTextParagraph* paragraph, long offset, wxRichTextAdvancedFindPreset& preset,
                      long& length, qbParagraphMatchText& prepared)
{
    length = 0;
    if (!paragraph)
        return -1;
    const wxUint32 flags = preset.GetFlags();
    const long paragraphLength = paragraph->GetRange().GetEnd() - paragraph->GetRange().GetStart();
    const long wholeLength = paragraphLength + 1;
    const bool objectLevel = (flags & Preset::RunLevelCriteriaMask) != 0;
    for (; offset >= 0 && offset <= paragraphLength; ++offset) {
        long matchOffset = -1;
        long matchLength = 0;
        bool hasReference = false;
        if (flags & Preset::FindText) {
            if (!MatchText(prepared, offset, preset, matchOffset, matchLength))
                return -1;
            hasReference = true;
        }
        if (flags & Preset::FindAllParagraphAttributes) {
            if (!HasAllParagraphAttributes(paragraph, preset))
                return -1;
            if (matchOffset == -1) {
                matchOffset = 0;
                matchLength = wholeLength;
                hasReference = true;
            }
        }
        if (flags & Preset::FindAnyParagraphAttributes) {
            if (!HasAnyParagraphAttribute(paragraph, preset))
                return -1;
            if (matchOffset == -1) {
                matchOffset = 0;
                matchLength = wholeLength;
                hasReference = true;
            }
        }
        const wxRichTextAttr& attr = paragraph->GetAttributes();
        if (flags & Preset::FindParagraphStyle) {
            if (!StyleMatches(preset.GetSearchParagraphStyle(), attr.GetParagraphStyleName(),
                              preset.GetMatchCase()))
                return -1;
            if (matchOffset == -1) {
                matchOffset = 0;
                matchLength = wholeLength;
            }
        }
        if ((flags & Preset::FindListStyle) &&
            (attr.HasFlag(wxTEXT_ATTR_LIST_STYLE_NAME) || !attr.GetListStyleName().empty())) {
            if (!StyleMatches(preset.GetSearchListStyle(), attr.GetListStyleName(), preset.GetMatchCase()))
                return -1;
            if (matchOffset == -1) {
                matchOffset = 0;
                matchLength = wholeLength;
            }
        }
        if (!objectLevel) {
            if (matchOffset == -1)
                return -1;
            length = matchLength;
            return matchOffset;
        }
        long runStart = 0;
        long runEnd = 0;
        if (FindObjectRun(paragraph, offset, preset, hasReference, matchOffset, matchOffset + matchLength - 1,
                          runStart, runEnd)) {
            length = runEnd - runStart + 1;
            return runStart;
        }
    }
    return -1;
}

long FindInContainer(wxRichTextParagraphLayoutBox* container, long start,
                     wxRichTextAdvancedFindPreset& preset, long& length)
{
    length = 0;
    if (!container || start > container->GetOwnRange().GetEnd())
        return -1;
    for (wxRichTextObjectList::compatibility_iterator node = container->GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        const wxRichTextRange range = paragraph->GetRange();
        if (start > range.GetEnd())
            continue;
        const long from = std::max(0L, start - range.GetStart());
        const long found = MatchInParagraph(paragraph, from, preset, length);
        if (found != -1)
            return range.GetStart() + found;
        start = range.GetEnd() + 1;
    }
    return -1;
}

namespace {

// One selected library's presets, copied and prepared for matching.
struct PreparedLibrary
{
    std::vector<std::unique_ptr<Preset>> presets;
};

struct PresetRun
{
    const wxRichTextAdvancedFindPresetCollectionSource& source;
    wxString selection;
    std::vector<PreparedLibrary> libraries;
    std::unordered_set<std::wstring> exceptionNames;
    wxRichTextStyleSheet* targetStyleSheet;
    wxRichTextStyleSheet* styleSheet;
};

// One preset over one paragraph; answers the replacements made.
int ApplyPresetToParagraph(PresetRun& run, wxRichTextParagraph* paragraph, Preset& preset,
                           bool checkExceptions)
{
    auto* parent = wxDynamicCast(paragraph->GetParent(), wxRichTextParagraphLayoutBox);
    if (!parent)
        return 0;
    int total = 0;
    long offset = 0;
    long furthest = 0;
    for (;;) {
        const long paragraphStart = paragraph->GetRange().GetStart();
        const long paragraphLength = paragraph->GetRange().GetEnd() - paragraphStart;
        if (offset > paragraphLength)
            break;
        long length = 0;
        const long found = MatchInParagraph(paragraph, offset, preset, length);
        if (found == -1)
            break;
        long start = paragraphStart + found;
        long end = start + length - 1;
        // The paragraph's own end stays where it is.
        if (end == paragraph->GetRange().GetEnd())
            --end;
        bool shrank = false;
        const wxString text = ParagraphText(paragraph);
        if (ReplacementWouldRemoveObjects(text.Mid(static_cast<size_t>(found), static_cast<size_t>(std::max(0L, length))),
                                          preset) ||
            (checkExceptions && IsFindException(text,
                                                text.Mid(static_cast<size_t>(found),
                                                         static_cast<size_t>(end - start + 1)),
                                                run.source, run.selection, preset))) {
            // Left as it is; the search goes on after it, so that later matches still count.
            offset = found + std::max(1L, length);
        } else {
            long newEnd = end + 1;
            const int count = ReplaceMatch(parent, wxRichTextRange(start, end + 1), preset, newEnd,
                                           run.targetStyleSheet, run.styleSheet);
            total += count;
            if (count > 0)
                parent->UpdateRanges();
            offset = newEnd - paragraph->GetRange().GetStart();
            shrank = paragraph->GetRange().GetEnd() - paragraph->GetRange().GetStart() < paragraphLength;
        }
        // A removal may leave the offset where it was; the shrinking paragraph still ends the loop.
        if (offset <= furthest && !shrank)
            break;
        furthest = std::max(furthest, offset);
        if (!(preset.GetFlags() & Preset::FindText)) {
            const long last = found + length - 1;
            offset = offset == last ? last + 1 : last;
            if (shrank && offset <= found)
                offset = found + 1;
        }
    }
    return total;
}

int ApplyToBox(PresetRun& run, wxRichTextParagraphLayoutBox* box);

int ApplyToParagraph(PresetRun& run, wxRichTextParagraph* paragraph)
{
    int total = 0;
    for (PreparedLibrary& library : run.libraries) {
        for (auto& preset : library.presets) {
            if (!preset->GetEnabled())
                continue;
            total +=
                ApplyPresetToParagraph(run, paragraph, *preset, preset->HasExceptions(run.exceptionNames));
        }
    }
    // Text boxes and tables in the paragraph, then the content of notes and the like.
    for (size_t i = 0; i < paragraph->GetChildCount(); ++i) {
        wxRichTextObject* child = paragraph->GetChild(i);
        // A table is a box whose children are its cells.
        if (auto* table = wxDynamicCast(child, wxRichTextTable)) {
            for (size_t c = 0; c < table->GetChildCount(); ++c) {
                if (auto* cell = wxDynamicCast(table->GetChild(c), wxRichTextParagraphLayoutBox))
                    total += ApplyToBox(run, cell);
            }
        } else if (SpecialObjectHasContent(child)) {
            // Before the boxes: a note is a field, and a field is a box of its own with no text.
            VisitSpecialObjectContent(child, [&](wxRichTextParagraphLayoutBox& content) {
                content.UpdateRanges();
                const int inside = ApplyToBox(run, &content);
                total += inside;
                return inside > 0;
            });
        } else if (auto* box = wxDynamicCast(child, wxRichTextParagraphLayoutBox)) {
            total += ApplyToBox(run, box);
        }
    }
    return total;
}

int ApplyToBox(PresetRun& run, wxRichTextParagraphLayoutBox* box)
{
    int total = 0;
    // By index: a replacement holding a line end adds paragraphs.
    for (size_t i = 0; i < box->GetChildCount(); ++i) {
        if (auto* paragraph = wxDynamicCast(box->GetChild(i), wxRichTextParagraph))
            total += ApplyToParagraph(run, paragraph);
    }
    return total;
}

} // namespace

int ApplyPresetsToContainer(const wxRichTextAdvancedFindPresetCollectionSource& source,
                            wxRichTextParagraphLayoutBox* container, const wxString& selection,
                            wxRichTextStyleSheet* targetStyleSheet, wxRichTextStyleSheet* styleSheet)
{
    if (!container || selection.empty() || selection == wxS("(none)"))
        return 0;
    // Libraries are chosen whatever the case of the pattern; the exceptions are then looked up by the
    // exact paths chosen, so that a library's exceptions always come with its presets.
    wxString chosenPaths;
    for (const wxString& path : source.GetMatchingLibraryPaths(selection)) {
        wxString literal = path;
        literal.Replace("*", "\\*");
        literal.Replace("?", "\\?");
        chosenPaths += (chosenPaths.empty() ? "" : "|") + literal;
    }
    if (chosenPaths.empty())
        return 0;
    PresetRun run{source, chosenPaths, {}, {}, targetStyleSheet, styleSheet};
    const wxStringMatch selected(selection.Lower(), "|");
    source.GetExceptionPresetNames(chosenPaths, run.exceptionNames);
    const int collections = source.GetCollectionCount();
    for (int c = 0; c < collections; ++c) {
        const AdvancedFindPresetLibraryArray* libraries = source.GetCollection(c);
        if (!libraries)
            continue;
        const wxString collectionName = source.GetCollectionName(c);
        for (const auto& library : *libraries) {
            if (!selected.Matches((collectionName + "/" + library->GetName()).Lower()))
                continue;
            PreparedLibrary prepared;
            for (const auto& preset : library->GetPresets())
                prepared.presets.push_back(std::make_unique<Preset>(*preset));
            UpdatePresetFlagsQuietly(prepared.presets, true);
            run.libraries.push_back(std::move(prepared));
        }
    }
    if (run.libraries.empty())
        return 0;
    container->UpdateRanges();
    return ApplyToBox(run, container);
}

int ApplyPresetsToContainer(qbProject* project, wxRichTextParagraphLayoutBox* container,
                            const wxString& selection, wxRichTextStyleSheet* targetStyleSheet,
                            wxRichTextStyleSheet* styleSheet)
{
    const qbAdvancedFindPresetCollectionSource source(project ? &project->GetProjectData() : nullptr);
    return ApplyPresetsToContainer(source, container, selection, targetStyleSheet, styleSheet);
}
