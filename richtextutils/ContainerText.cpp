/*
 * Turns the objects of a rich-text container into plain text, and counts or splits that text.
 * GetContainerTextWithFields calls itself down the object tree and clips text runs to the range
 * asked for; the word count is built on it. The placeholder functions put in one character per
 * buffer position instead, so that an index into the text can be turned back into a position,
 * which the word and sentence ranges rely on. GetNestedTextWithPlaceholders and
 * FindPositionForTextOffset have to walk and count alike.
 */
#include "richtextutils/ContainerText.h"

#include "foundation/wxStringMatch.h"
#include "richtextutils/CharacterClasses.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextObjectIterator.h"

namespace {

const wxRichTextRange kNoRange(-1, -1);

// Both ends are inclusive, so one shared position is enough: 0 to 4 and 4 to 9 overlap.
bool Overlaps(const wxRichTextRange& objectRange, const wxRichTextRange& range)
{
    return objectRange.GetEnd() >= range.GetStart() && objectRange.GetStart() <= range.GetEnd();
}

// For ranges that do not meet, the result ends before it starts, so callers test for that or check
// the overlap first.
wxRichTextRange LimitTo(const wxRichTextRange& range, const wxRichTextRange& objectRange)
{
    return wxRichTextRange(wxMax(range.GetStart(), objectRange.GetStart()),
                           wxMin(range.GetEnd(), objectRange.GetEnd()));
}

// The run's text inside the range; the toolkit's own extraction goes wrong for ranges starting before the
// run.
wxString TextRunForRange(wxRichTextPlainText* run, const wxRichTextRange& range)
{
    // A run at 10 to 14 holding "hello" and the range 12 to 30 give 12 to 14, so offset 2 and
    // length 3: "llo".
    const wxRichTextRange limited = LimitTo(range, run->GetRange());
    if (limited.GetEnd() < limited.GetStart())
        return wxString();
    const long offset = limited.GetStart() - run->GetRange().GetStart();
    return run->GetText().Mid(size_t(offset), size_t(limited.GetLength()));
}

// The lower bound matters where the count is cast to size_t: a negative length would become a huge
// one.
long PositionCount(const wxRichTextObject* object)
{
    return wxMax(0L, object->GetRange().GetLength());
}

wxString FieldValue(const wxRichTextObject* object)
{
    return object->GetProperties().GetPropertyString("Field-Value");
}

// A paragraph's children for the search text: text runs as they are, other objects one placeholder per
// position.
void AppendWithPlaceholders(wxString& text, wxRichTextCompositeObject* paragraph, wxChar placeholder)
{
    for (auto node = paragraph->GetChildren().GetFirst(); node; node = node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        if (auto* run = wxDynamicCast(child, wxRichTextPlainText))
            text += run->GetText();
        else
            text.append(size_t(PositionCount(child)), placeholder);
    }
}

// The limit's end is excluded here, unlike in Overlaps: 5 to 10 lets 5 to 9 through.
bool IsRangeBoundary(const wxRichTextRange& limit, long position)
{
    return limit != kNoRange && (position < limit.GetStart() || position > limit.GetEnd() - 1);
}

} // namespace

// The order of the type tests decides the result. A footnote is asked for its note before the
// field test could answer with a "Field-Value". The field test precedes the composite one because
// wxRichTextField is itself a paragraph layout box and would be walked as one.
wxString GetContainerTextWithFields(wxRichTextObject* object, const wxRichTextRange& range, bool includeNotes,
                                    bool recurse, int breakRule)
{
    if (!object)
        return wxString();
    if (auto* run = wxDynamicCast(object, wxRichTextPlainText))
        return TextRunForRange(run, range);
    if (includeNotes && object->GetProperties().GetPropertyString("object-name") == "footnote") {
        wxString note;
        // The leading blank keeps the note's first word from running into the word before it. The
        // content has positions of its own, so its own range is passed and not the caller's. When
        // the visit answers false, the tests below decide.
        if (VisitFootnoteNote(object, [&note, includeNotes](wxRichTextParagraphLayoutBox& content) {
                note =
                    " " + GetContainerTextWithFields(&content, content.GetOwnRange(), includeNotes, true, 0);
                return false;
            }))
            return note;
    }
    if (wxDynamicCast(object, wxRichTextField))
        return Overlaps(object->GetRange(), range) ? FieldValue(object) : wxString();
    auto* composite = wxDynamicCast(object, wxRichTextCompositeObject);
    if (!composite || !recurse)
        return wxString();

    const bool layoutBox = wxDynamicCast(object, wxRichTextParagraphLayoutBox) != nullptr;
    wxString text;
    for (auto node = composite->GetChildren().GetFirst(); node; node = node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        if (!Overlaps(child->GetRange(), range))
            continue;
        // A field's whole text is its value, which its range in the parent decides on.
        const bool nested = child->IsTopLevel() && !wxDynamicCast(child, wxRichTextField);
        // A nested box numbers its content on its own, so the parent's range cannot be applied to
        // it and all of it is taken. Other children share the numbering: range 5 to 20 and a
        // paragraph at 0 to 9 give 5 to 9.
        const wxRichTextRange subRange = nested ? child->GetOwnRange() : LimitTo(range, child->GetRange());
        text += GetContainerTextWithFields(child, subRange, includeNotes, recurse, 0);
        // Under a non-zero rule, range 0 to 7 over a paragraph at 0 to 9 adds no "\n", and neither
        // does the last child. The rule is not handed down: deeper levels are read with 0.
        if (layoutBox &&
            (breakRule == 0 || (subRange.GetEnd() >= child->GetRange().GetEnd() && node->GetNext())))
            text += "\n";
    }
    return text;
}

wxString GetTextWithFields(wxRichTextParagraphLayoutBox* container, const wxRichTextRange& range,
                           bool includeNotes)
{
    if (!container)
        return wxString();
    return GetContainerTextWithFields(container, range == kNoRange ? container->GetOwnRange() : range,
                                      includeNotes, true, 0);
}

wxString GetCompositeText(wxRichTextCompositeObject* composite, wxChar placeholder)
{
    wxString text;
    if (composite)
        AppendWithPlaceholders(text, composite, placeholder);
    return text;
}

wxString GetObjectText(wxRichTextObject* object)
{
    if (!object)
        return wxString();
    if (auto* run = wxDynamicCast(object, wxRichTextPlainText))
        return run->GetText();
    return FieldValue(object);
}

wxString GetFieldsText(wxRichTextCompositeObject* composite)
{
    wxString text;
    if (!composite)
        return text;
    for (auto node = composite->GetChildren().GetFirst(); node; node = node->GetNext())
        text += GetObjectText(node->GetData());
    return text;
}

wxString GetTextBeforeObject(wxRichTextParagraph* paragraph, wxRichTextObject* object, bool inclusive)
{
    wxString text;
    if (!paragraph)
        return text;
    for (auto node = paragraph->GetChildren().GetFirst(); node; node = node->GetNext()) {
        if (node->GetData() == object) {
            if (inclusive)
                text += GetObjectText(object);
            break;
        }
        text += GetObjectText(node->GetData());
    }
    return text;
}

wxString GetTextAfterObject(wxRichTextParagraph* paragraph, wxRichTextObject* object, bool inclusive)
{
    wxString text;
    if (!paragraph)
        return text;
    auto node = paragraph->GetChildren().GetFirst();
    while (node && node->GetData() != object)
        node = node->GetNext();
    if (!node)
        return text;
    if (inclusive)
        text += GetObjectText(object);
    for (node = node->GetNext(); node; node = node->GetNext())
        text += GetObjectText(node->GetData());
    return text;
}

// Goes up two levels from the first object, to its paragraph and then the container, and walks
// from the container's first paragraph. Meeting "to" before "from" ends the walk with an empty
// text. The same object given for both counts as the start, so text is collected to the
// container's end. Only direct children of the paragraphs are compared, so an object inside a
// nested box is not met.
wxString GetTextBetweenObjects(wxRichTextObject* from, wxRichTextObject* to)
{
    wxString text;
    wxRichTextObject* parent = from ? from->GetParent() : nullptr;
    auto* container = parent ? wxDynamicCast(parent->GetParent(), wxRichTextCompositeObject) : nullptr;
    if (!container)
        return text;
    bool collecting = false;
    for (auto paragraphNode = container->GetChildren().GetFirst(); paragraphNode;
         paragraphNode = paragraphNode->GetNext()) {
        auto* paragraph = wxDynamicCast(paragraphNode->GetData(), wxRichTextCompositeObject);
        if (!paragraph)
            continue;
        for (auto node = paragraph->GetChildren().GetFirst(); node; node = node->GetNext()) {
            wxRichTextObject* child = node->GetData();
            if (child == from)
                collecting = true;
            else if (child == to)
                return text;
            else if (collecting)
                text += GetObjectText(child);
        }
    }
    return text;
}

// With "hello" at 0 to 4, its paragraph end at 5 and the range 3 to 12, the text begins "lo\n":
// index 2 is position 5, and index 3 is position 6, where the next paragraph starts.
wxString GetPositionAlignedText(wxRichTextParagraphLayoutBox* container, const wxRichTextRange& range)
{
    wxString text;
    if (!container)
        return text;
    for (auto paragraphNode = container->GetChildren().GetFirst(); paragraphNode;
         paragraphNode = paragraphNode->GetNext()) {
        wxRichTextObject* paragraphObject = paragraphNode->GetData();
        const wxRichTextRange& paragraphRange = paragraphObject->GetRange();
        auto* paragraph = wxDynamicCast(paragraphObject, wxRichTextCompositeObject);
        if (paragraph && Overlaps(paragraphRange, range)) {
            for (auto node = paragraph->GetChildren().GetFirst(); node; node = node->GetNext()) {
                wxRichTextObject* child = node->GetData();
                if (!Overlaps(child->GetRange(), range))
                    continue;
                if (auto* run = wxDynamicCast(child, wxRichTextPlainText))
                    text += TextRunForRange(run, range);
                else
                    text.append(size_t(PositionCount(child)), kLineBreakPlaceholderChar);
            }
            // The "\n" fills the paragraph's end position; without it, later indexes would fall
            // one short for each paragraph passed.
            if (range.GetEnd() >= paragraphRange.GetEnd())
                text += "\n";
        }
        // Paragraphs lie in ascending order, so those after this one start behind the range.
        if (paragraphRange.GetEnd() >= range.GetEnd())
            break;
    }
    return text;
}

wxString GetTextWithPlaceholders(wxRichTextParagraphLayoutBox* container)
{
    wxString text;
    if (!container)
        return text;
    for (auto node = container->GetChildren().GetFirst(); node; node = node->GetNext()) {
        if (auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextCompositeObject)) {
            AppendWithPlaceholders(text, paragraph, kObjectPlaceholderChar);
            text += "\n";
        }
    }
    return text;
}

wxString GetNestedTextWithPlaceholders(wxRichTextParagraphLayoutBox* container)
{
    wxString text;
    wxRichTextObjectIterator it;
    if (!it.Init(container, wxRichTextObjectIterator::Descend))
        return text;
    for (it.FirstParagraph(); it.IsParagraph(); it.NextParagraph()) {
        AppendWithPlaceholders(text, it.GetParagraph(), kObjectPlaceholderChar);
        // With U+0001 here too, a search for ordinary text cannot match across a paragraph end.
        // FindPositionForTextOffset counts exactly one character for this mark.
        text += kObjectPlaceholderChar;
    }
    return text;
}

// Adds up paragraph lengths until the offset falls inside one. With paragraphs of 5 and 3
// characters, offset 5 is the first one's mark and maps to its end position; offset 7 leaves 7 - 6
// = 1, the second character of the other. The position counts within the paragraph's parent, so it
// means something only together with foundContainer. An offset past the text answers false and
// leaves both results as they were.
bool FindPositionForTextOffset(wxRichTextParagraphLayoutBox* container, long offset,
                               wxRichTextParagraphLayoutBox*& foundContainer, long& position)
{
    wxRichTextObjectIterator it;
    if (offset < 0 || !it.Init(container, wxRichTextObjectIterator::Descend))
        return false;
    long counted = 0;
    for (it.FirstParagraph(); it.IsParagraph(); it.NextParagraph()) {
        wxRichTextParagraph* paragraph = it.GetParagraph();
        // What the paragraph adds to the search text: its children's positions and the mark after it.
        long length = 1;
        for (auto node = paragraph->GetChildren().GetFirst(); node; node = node->GetNext()) {
            wxRichTextObject* child = node->GetData();
            auto* run = wxDynamicCast(child, wxRichTextPlainText);
            length += run ? long(run->GetText().length()) : PositionCount(child);
        }
        if (counted + length > offset) {
            foundContainer = wxDynamicCast(paragraph->GetParent(), wxRichTextParagraphLayoutBox);
            position = paragraph->GetRange().GetStart() + offset - counted;
            return foundContainer != nullptr;
        }
        counted += length;
    }
    return false;
}

// A paragraph without children is blank, while a single child that is no text run, even a field
// with an empty value, makes it count as filled. Null answers false.
bool IsBlankParagraph(wxRichTextParagraph* paragraph)
{
    if (!paragraph)
        return false;
    for (auto node = paragraph->GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* run = wxDynamicCast(node->GetData(), wxRichTextPlainText);
        if (!run)
            return false;
        wxString text = run->GetText();
        if (!text.Trim(true).Trim(false).empty())
            return false;
    }
    return true;
}

// Text index plus paragraph start gives the buffer position. "ab中 c" in a paragraph at 10 appends
// "ab" (10 to 11), "中" (12) and "c" (14), but answers 2. U+0001 is no separator, so an object
// between letters stays inside their word. A lone "-" is a word here and a non-breaking hyphen
// splits one, so the number can differ from that of CountWords.
int GetParagraphWords(wxRichTextParagraph* paragraph, wxArrayString& words,
                      std::vector<wxRichTextRange>& ranges)
{
    if (!paragraph)
        return 0;
    const wxString text = GetCompositeText(paragraph, kObjectPlaceholderChar);
    const long start = paragraph->GetRange().GetStart();
    const size_t length = text.length();
    int count = 0;
    size_t i = 0;
    while (i < length) {
        const wxChar c = text[i];
        if (IsWordSeparator(c)) {
            ++i;
            continue;
        }
        ++count;
        if (IsIdeographicChar(c)) {
            words.Add(wxString(c));
            ranges.emplace_back(start + long(i), start + long(i));
            ++i;
            continue;
        }
        const size_t first = i;
        while (i < length && !IsWordSeparator(text[i]) && !IsIdeographicChar(text[i]))
            ++i;
        words.Add(text.Mid(first, i - first));
        ranges.emplace_back(start + long(first), start + long(i) - 1);
        if (i < length && IsIdeographicChar(text[i])) {
            words.Add(wxString(text[i]));
            ranges.emplace_back(start + long(i), start + long(i));
            ++i;
        }
    }
    return count;
}

// Makes one pass in which "open" is the index where the current word or sentence began, or -1. As
// sentences, "Hi. Yes" at 20 gives 20 to 22 and 24 to 26: the full stop closes the first, the
// blank is skipped, and the end of the text closes the second.
bool GetParagraphTextRanges(std::vector<wxRichTextRange>& ranges, wxRichTextParagraph* paragraph, bool words,
                            const wxRichTextRange& limit)
{
    if (!paragraph)
        return true;
    const wxString text = GetCompositeText(paragraph, kObjectPlaceholderChar);
    const long p = paragraph->GetRange().GetStart();
    const long length = long(text.length());
    const auto inside = [&](long i) { return !IsRangeBoundary(limit, p + i); };
    // Gives the index of the last blank, not the one after it, because the loop's own ++i follows.
    const auto skipBlanks = [&](long i) {
        while (i + 1 < length && IsSpaceChar(text[i + 1]))
            ++i;
        return i;
    };
    long open = -1;
    for (long i = 0; i < length; ++i) {
        const wxChar c = text[i];
        // Leaving the limit closes what is open, so a word or sentence cut by it is kept as a
        // shorter range.
        if (!inside(i)) {
            if (open >= 0)
                ranges.emplace_back(p + open, p + i - 1);
            open = -1;
            continue;
        }
        if (words) {
            if (IsWordChar(c)) {
                if (open < 0)
                    open = i;
            } else if (open >= 0) {
                ranges.emplace_back(p + open, p + i - 1);
                open = -1;
            }
            continue;
        }
        if (open < 0) {
            // A break right after a sentence would otherwise open an empty one.
            if (c == kObjectPlaceholderChar || c == kLineBreakPlaceholderChar)
                continue;
            open = i;
        }
        if (c == kLineBreakPlaceholderChar) {
            ranges.emplace_back(p + open, p + i - 1);
            open = -1;
            i = skipBlanks(i);
        } else if (IsSentenceEndChar(c)) {
            // Runs such as "?!" close one sentence together; taken singly, the second character
            // would open a sentence of its own.
            long last = i;
            while (last + 1 < length && IsSentenceEndChar(text[last + 1]) && inside(last + 1))
                ++last;
            ranges.emplace_back(p + open, p + last);
            open = -1;
            i = skipBlanks(last);
        }
    }
    if (open >= 0)
        ranges.emplace_back(p + open, p + length - 1);
    return true;
}

// Each paragraph is extracted with the full range, so one outside it gives an empty text and adds
// nothing. The iterator is not told to descend because the extraction already goes into nested
// boxes; doing both would count their text twice.
int CountContainerWords(wxRichTextParagraphLayoutBox* container, const wxString& excludedStylePatterns,
                        long& characterCount, const wxRichTextRange& range, bool includeNotes)
{
    // CountWords adds to the total it is given, so it has to start at 0.
    characterCount = 0;
    if (!container)
        return 0;
    const wxStringMatch excluded(excludedStylePatterns, wxStringMatch::Trim, "|,");
    const wxRichTextRange counted = range == kNoRange ? container->GetOwnRange() : range;
    int words = 0;
    wxRichTextObjectIterator it;
    if (!it.Init(container, 0))
        return 0;
    for (it.FirstParagraph(); it.IsParagraph(); it.NextParagraph()) {
        wxRichTextParagraph* paragraph = it.GetParagraph();
        if (!excludedStylePatterns.empty() &&
            excluded.Matches(paragraph->GetAttributes().GetParagraphStyleName()))
            continue;
        // A paragraph is no layout box, so its own end adds no character, but notes and nested
        // boxes bring theirs: a note "abc" comes as " abc\n", 5 characters.
        words +=
            CountWords(GetContainerTextWithFields(paragraph, counted, includeNotes, true, 0), characterCount);
    }
    return words;
}
