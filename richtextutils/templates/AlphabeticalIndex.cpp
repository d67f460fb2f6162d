/*
 * Gathers the index entries scattered through a rich text and writes them out as a sorted
 * alphabetical index. CollectIndexEntries turns entry objects into records, numbered by one
 * counter that its recursion into footnotes shares. BuildAlphabeticalIndex cleans a working copy
 * of such records, may add permuted ones, sorts them and then merges neighbours with the same path
 * into one line through IndexWriter. That merging compares a record just with the next one, so it
 * depends on the sort. The sort hands its settings to the comparison through a file-level pointer,
 * and the reference labels are shared strings read while lines are written.
 */
#include "richtextutils/templates/AlphabeticalIndex.h"

#include "foundation/AccentFolding.h"
#include "foundation/StringHelpers.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/richtext/richtextstyles.h>

#include <vector>

namespace {

const char* const kIndexTemplate = "index-entry";

// The static is built on the first call, whatever the start-up order. Returning a reference lets
// SetSeeLabel assign to it, and the new text then holds for the whole process.
wxString& SeeLabel()
{
    static wxString label = "see";
    return label;
}

wxString& SeeAlsoLabel()
{
    static wxString label = "see also";
    return label;
}

// White space as the C library of a UTF-8 locale classifies it, but the same under every locale: the
// no-break spaces are not white space.
bool IsWideWhiteSpace(wxUniChar c)
{
    // The 0x2000 block is split around 0x2007, the figure space, because that is a no-break space;
    // 0xA0 and 0x202F are absent for the same reason.
    const wxUint32 code = c.GetValue();
    return (code >= 0x09 && code <= 0x0D) || code == 0x20 || code == 0x1680 ||
           (code >= 0x2000 && code <= 0x2006) || (code >= 0x2008 && code <= 0x200A) || code == 0x2028 ||
           code == 0x2029 || code == 0x205F || code == 0x3000;
}

// The settings of the sort in progress; the comparison has no other way to reach them.
const wxRichTextIndexInfo* g_sortSettings = nullptr;

// Joins the non-empty keys and the text with tabs, so key "Fruit" and text "Apple" give "Fruit",
// tab, "Apple". A reference gets a further tab and underscore, which makes the normal entry's key
// a prefix of it and sorts the normal entry first.
wxString SortKey(const wxRichTextIndexEntry& entry)
{
    wxString key;
    for (const wxString* part : {&entry.m_key1, &entry.m_key2, &entry.m_key3}) {
        if (!part->empty())
            key << *part << '\t';
    }
    key << entry.m_text;
    if (entry.m_type != wxRichTextIndexEntry::TypeNormal)
        key << "\t_";
    return key;
}

// A level text as entries are grouped by it.
wxString Normalised(const wxString& text, bool ignoreAccents)
{
    return RemoveSortPunctuation(ignoreAccents ? StripAccents(text) : text);
}

// Case counts here although the sort ignores it, so "Apple" and "apple" end up next to each other
// but on separate lines.
bool SameLevel(const wxRichTextIndexEntry& a, const wxRichTextIndexEntry& b, int level, bool ignoreAccents)
{
    return Normalised(a.GetLevelText(level), ignoreAccents) ==
           Normalised(b.GetLevelText(level), ignoreAccents);
}

// Entries are the same when their depth and their normalised texts agree from level 0 through the
// line's own level. The type is left out on purpose of the test's result: a normal entry and a
// reference with the same path share one line.
bool SameEntry(const wxRichTextIndexEntry& a, const wxRichTextIndexEntry& b, bool ignoreAccents)
{
    const int depth = a.GetLevelCount();
    if (depth != b.GetLevelCount())
        return false;
    for (int level = 0; level <= depth; ++level) {
        if (!SameLevel(a, b, level, ignoreAccents))
            return false;
    }
    return true;
}

// How many levels from the top the two entries share.
int SharedLevels(const wxRichTextIndexEntry& a, const wxRichTextIndexEntry& b, bool ignoreAccents)
{
    // The smaller depth bounds the loop, and that level is included. Fruit/Apple against
    // Fruit/Pear gives 1; two entries with the same path of depth 1 give 2.
    const int last = wxMin(a.GetLevelCount(), b.GetLevelCount());
    int shared = 0;
    while (shared <= last && SameLevel(a, b, shared, ignoreAccents))
        ++shared;
    return shared;
}

wxString TargetOf(const wxRichTextIndexEntry& entry)
{
    switch (entry.m_type) {
    case wxRichTextIndexEntry::TypeSee:
        return "see:" + entry.m_see;
    case wxRichTextIndexEntry::TypeSeeAlso:
        return "see-also:" + entry.m_see;
    default:
        return entry.m_bookmark;
    }
}

// The style of a line (or heading) at a level; lists read from older data may be short.
wxString EntryStyle(const wxRichTextIndexInfo& settings, int level)
{
    const wxArrayString& styles = settings.m_entryStyles;
    if (level >= 0 && static_cast<size_t>(level) < styles.GetCount())
        return styles[level];
    // With three styles in the list, level 5 falls back to the second one; a list shorter than two
    // gives the fixed name.
    if (styles.GetCount() >= 2)
        return styles[1];
    return "Index Entry 1";
}

// A paragraph with one text run appended to the container: the named paragraph style when the
// container's style sheets hold it, else "Normal".
wxRichTextParagraph* AppendIndexParagraph(wxRichTextParagraphLayoutBox* container, const wxString& text,
                                          const wxString& styleName)
{
    wxRichTextAttr attributes;
    if (wxRichTextStyleSheet* sheet = container->GetStyleSheet()) {
        wxString name = styleName;
        wxRichTextParagraphStyleDefinition* style = sheet->FindParagraphStyle(name);
        if (!style) {
            name = "Normal";
            style = sheet->FindParagraphStyle(name);
        }
        if (style)
            attributes = style->GetStyleMergedWithBase(sheet);
        // This also runs when neither style was found; the paragraph then bears the name "Normal"
        // without any formatting from the sheet.
        attributes.SetParagraphStyleName(name);
    } else
        attributes.SetParagraphStyleName(styleName);
    auto* paragraph = new wxRichTextParagraph(text, container, &attributes);
    container->AppendChild(paragraph);
    return paragraph;
}

// The attributes are taken by value because the text object's constructor wants a pointer to a
// modifiable object. The paragraph owns the new run.
void AppendRun(wxRichTextParagraph* paragraph, const wxString& text, wxRichTextAttr attributes = {})
{
    paragraph->AppendChild(new wxRichTextPlainText(text, paragraph, &attributes));
}

// Appends the index paragraphs to the container and remembers the current letter between calls.
// For each record in sorted order the caller opens the group, then writes the headings, and writes
// the line once the record's path is complete. The container and the settings are held by pointer
// and reference, so both must outlive the writer.
class IndexWriter
{
public:
    IndexWriter(wxRichTextParagraphLayoutBox* container, const tlProperties& linkStyles,
                const wxRichTextIndexInfo& settings)
        : m_container(container), m_settings(settings),
          m_indexLinkStyle(linkStyles.GetString("Alphabetical index"))
    {
        // The character style is kept just when the container's style sheet really defines it.
        // Otherwise m_characterStyle stays empty, and LinkAttributes then writes plain links.
        const wxString& style = settings.m_linkStyle;
        wxRichTextStyleSheet* sheet = container->GetStyleSheet();
        if (!style.empty() && style != "(none)" && sheet && sheet->FindCharacterStyle(style))
            m_characterStyle = style;
    }

    // Starts a new group when the first letter of the entry's top level changes. With accents
    // ignored, "élan" after "east" stays under "E"; with accents kept it opens a group "É". An
    // entry whose top level is nothing but sort punctuation leaves the current group as it is.
    void OpenGroup(const wxRichTextIndexEntry& entry)
    {
        const wxString top = RemoveSortPunctuation(entry.GetLevelText(0));
        if (top.empty())
            return;
        const wxString folded = m_settings.m_ignoreAccents ? StripAccents(top) : top;
        const wxString letter = wxString(folded[0]).Upper();
        if (letter == m_letter)
            return;
        wxString text = m_settings.m_groupText == "(none)" ? wxString() : m_settings.m_groupText;
        text.Replace("%LETTER%", letter);
        // An empty group style means no group headings at all, whereas the group text "(none)"
        // still appends a paragraph, with empty text.
        if (!m_settings.m_groupStyle.empty())
            AppendIndexParagraph(m_container, text, m_settings.m_groupStyle);
        m_letter = letter;
    }

    // Levels below the entry's depth are headings; the level at the depth is the line itself and
    // belongs to WriteLine. When fromLevel reaches the depth, nothing is written.
    void WriteHeadings(const wxRichTextIndexEntry& entry, int fromLevel)
    {
        for (int level = fromLevel; level < entry.GetLevelCount(); ++level)
            AppendIndexParagraph(m_container, entry.GetLevelText(level), EntryStyle(m_settings, level));
    }

    // Writes the line for a finished path, with one target for each record merged into it. With
    // empty separators, the default label and the default link format, "Apple" with two places and
    // a reference to "Pear" reads "Apple [1] [2]; see Pear".
    void WriteLine(const wxRichTextIndexEntry& entry, const wxArrayString& targets)
    {
        wxRichTextParagraph* line =
            AppendIndexParagraph(m_container, wxString(), EntryStyle(m_settings, entry.GetLevelCount()));
        // A single place needs no number, so the entry text itself becomes the link, unless the
        // settings ask for linked numbers only.
        if (targets.GetCount() == 1 && !m_settings.m_linkedNumbersOnly &&
            entry.m_type == wxRichTextIndexEntry::TypeNormal) {
            AppendRun(line, entry.m_text, LinkAttributes(targets[0]));
            return;
        }
        AppendRun(line, entry.m_text + m_settings.m_entryLinkSeparator);
        for (size_t j = 0; j < targets.GetCount(); ++j) {
            const wxString& target = targets[j];
            const wxString lead = j == 0 ? ": " : "; ";
            // These prefixes are the ones TargetOf puts on. The two tests can't be confused, since
            // "see-also:" has a hyphen where "see:" has its colon, and AfterFirst keeps any
            // further colons in the reference text.
            if (target.StartsWith("see:"))
                AppendRun(line, lead + GetSeeLabel() + " " + target.AfterFirst(':'));
            else if (target.StartsWith("see-also:"))
                AppendRun(line, lead + GetSeeAlsoLabel() + " " + target.AfterFirst(':'));
            else {
                AppendRun(line, " ");
                // The number is the target's position in the whole list, counted from 1, so
                // references take up positions too.
                AppendRun(line, LinkText(static_cast<int>(j) + 1), LinkAttributes(target));
            }
            if (j + 1 < targets.GetCount() && !m_settings.m_linkSeparator.empty())
                AppendRun(line, m_settings.m_linkSeparator);
        }
    }

private:
    // A format without the placeholder is ignored, as all links would then look alike. "(%LINK%)"
    // with 3 gives "(3)"; an empty format gives "[3]".
    wxString LinkText(int number) const
    {
        const wxString digits = wxString::Format("%d", number);
        if (!m_settings.m_linkFormat.Contains("%LINK%"))
            return "[" + digits + "]";
        wxString text = m_settings.m_linkFormat;
        text.Replace("%LINK%", digits);
        return text;
    }

    // Without a usable character style the URL is the bare target. With one, the URL is a
    // formatted link specification that carries the style names as well, and the run itself gets
    // the character style.
    wxRichTextAttr LinkAttributes(const wxString& target) const
    {
        wxRichTextAttr attributes;
        if (m_characterStyle.empty()) {
            attributes.SetURL(target);
            return attributes;
        }
        wxRichTextLinkSpec link(target);
        link.SetCharacterStyle(m_characterStyle);
        if (!m_indexLinkStyle.empty())
            link.SetLinkStyle(m_indexLinkStyle);
        attributes.SetURL(link.Format());
        attributes.SetCharacterStyleName(m_characterStyle);
        return attributes;
    }

    wxRichTextParagraphLayoutBox* m_container;
    const wxRichTextIndexInfo& m_settings;
    const wxString m_indexLinkStyle;
    wxString m_characterStyle;
    wxString m_letter;
};

} // namespace

wxString GetSeeLabel()
{
    return SeeLabel();
}

void SetSeeLabel(const wxString& label)
{
    SeeLabel() = label;
}

wxString GetSeeAlsoLabel()
{
    return SeeAlsoLabel();
}

void SetSeeAlsoLabel(const wxString& label)
{
    SeeAlsoLabel() = label;
}

// The counter belongs to the caller and is not reset here, so passing the same one for several
// containers keeps their bookmarks and order numbers distinct.
int CollectIndexEntries(int& counter, wxRichTextParagraphLayoutBox* container,
                        wxRichTextIndexEntries& entries, int docId, wxObject* context, bool assignBookmarks)
{
    if (!container)
        return 0;
    int rewritten = 0;
    wxRichTextObjectIterator it;
    it.Init(container, wxRichTextObjectIterator::Descend);
    for (it.FirstObject(); it.IsInlineObject(); it.NextObject()) {
        wxRichTextObject* object = it.GetObject();
        if (!IsSpecialObject(object))
            continue;
        // The recursion always assigns bookmarks, whatever the caller asked for, and uses the same
        // counter and entries, which keeps footnote entries in document order. The callback
        // answers whether anything in the note was rewritten.
        const bool inFootnote = VisitFootnoteNote(object, [&](wxRichTextParagraphLayoutBox& note) {
            const int nested = CollectIndexEntries(counter, &note, entries, docId, context, true);
            rewritten += nested;
            return nested > 0;
        });
        if (inFootnote)
            continue;

        wxRichTextSpecialObject special;
        special.ReadFromObject(object);
        if (special.GetTemplateName() != kIndexTemplate)
            continue;
        const wxString oldBookmark = special.GetProperty("Bookmark");
        const wxString oldURL = special.GetProperty("URL");
        // Counter 7 gives "ref_indexbookmark7" and the URL "bookmark:ref_indexbookmark7". A
        // repeated pass over unchanged text with the same starting counter therefore finds equal
        // values and rewrites nothing.
        const wxString bookmark =
            assignBookmarks ? wxString::Format("ref_indexbookmark%d", counter) : oldBookmark;
        const wxString url = "bookmark:" + bookmark;
        if (assignBookmarks && (bookmark != oldBookmark || url != oldURL)) {
            special.SetProperty("Bookmark", bookmark);
            special.SetProperty("URL", url);
            special.StoreInObject(object, true);
            ++rewritten;
        }

        wxRichTextIndexEntry entry;
        entry.m_text = special.GetProperty("Entry");
        entry.m_key1 = special.GetProperty("Key1");
        entry.m_key2 = special.GetProperty("Key2");
        entry.m_key3 = special.GetProperty("Key3");
        entry.m_see = special.GetProperty("See");
        entry.m_type = special.GetIntProperty("Type");
        entry.m_bookmark = bookmark;
        // The order is recorded even when bookmarks are not assigned; it is the last tie-breaker
        // of the sort.
        entry.m_order = counter;
        entries.GetEntries().Add(entry);
        ++counter;
    }
    return rewritten;
}

// Compares in three steps: normalised keys, then the raw keys, which separate texts that differ
// just in what normalising removed, then document order. Outside a running sort g_sortSettings is
// null and accents are not folded.
int CompareIndexEntries(const wxRichTextIndexEntry& a, const wxRichTextIndexEntry& b)
{
    const wxString keyA = SortKey(a);
    const wxString keyB = SortKey(b);
    const bool fold = g_sortSettings && g_sortSettings->m_ignoreAccents;
    const int folded = Normalised(keyA, fold).CmpNoCase(Normalised(keyB, fold));
    if (folded != 0)
        return folded;
    if (keyA != keyB) {
        const int raw = keyA.CmpNoCase(keyB);
        if (raw != 0)
            return raw;
    }
    return a.m_order < b.m_order ? -1 : (a.m_order > b.m_order ? 1 : 0);
}

// The pointer is set for the length of the sort and cleared afterwards, so that no later
// comparison reads settings that may be gone. Because it is shared, two sorts must not overlap.
void SortIndexEntries(wxRichTextIndexEntries& entries, const wxRichTextIndexInfo& settings)
{
    g_sortSettings = &settings;
    entries.GetEntries().Sort([](const wxRichTextIndexEntry& a, const wxRichTextIndexEntry& b) {
        return CompareIndexEntries(a, b) < 0;
    });
    g_sortSettings = nullptr;
}

void CleanIndexText(wxString& text)
{
    // Trimming first exposes the comma: "Apples , " becomes "Apples ,", then "Apples ", then
    // "Apples". Just one comma goes, so "a,," becomes "a,".
    text.Trim(true).Trim(false);
    if (text.EndsWith(",")) {
        text.RemoveLast();
        text.Trim(true);
    }
    // Trim can leave a wide space such as U+3000 in place; a text made of that one character
    // counts as empty.
    if (text.length() == 1 && IsWideWhiteSpace(text[0]))
        text.clear();
}

bool BuildAlphabeticalIndex(wxRichTextParagraphLayoutBox* container, const tlProperties& linkStyles,
                            const wxRichTextIndexEntries& entries, const wxRichTextIndexInfo& settings)
{
    if (!container)
        return true;
    wxRichTextIndexEntries working(entries);
    wxRichTextIndexEntryArray& list = working.GetEntries();
    for (size_t i = 0; i < list.GetCount(); ++i) {
        for (wxString* text : {&list[i].m_text, &list[i].m_key1, &list[i].m_key2, &list[i].m_key3})
            CleanIndexText(*text);
    }
    if (settings.m_showAllPermutations) {
        // The count is fixed before anything is added, so the added records are not permuted
        // again.
        const size_t inputCount = list.GetCount();
        for (size_t i = 0; i < inputCount; ++i) {
            const wxRichTextIndexEntry cleaned(list[i]);
            if (cleaned.m_key1.empty())
                continue;
            wxRichTextIndexEntry permuted(cleaned);
            // Keys A, B, C with text T add C, B, A with T; keys A, B add B, A with T. Each record
            // with a first key also adds T alone at the top level.
            if (!cleaned.m_key2.empty() && !cleaned.m_key3.empty()) {
                permuted.m_key1 = cleaned.m_key3;
                permuted.m_key3 = cleaned.m_key1;
                list.Add(permuted);
            } else if (!cleaned.m_key2.empty()) {
                permuted.m_key1 = cleaned.m_key2;
                permuted.m_key2 = cleaned.m_key1;
                list.Add(permuted);
            }
            wxRichTextIndexEntry topLevel(cleaned);
            topLevel.m_key1.clear();
            topLevel.m_key2.clear();
            topLevel.m_key3.clear();
            list.Add(topLevel);
        }
    }
    SortIndexEntries(working, settings);

    IndexWriter writer(container, linkStyles, settings);
    const bool fold = settings.m_ignoreAccents;
    wxArrayString targets;
    // Minus one makes the first entry write its headings from level 0.
    int lastShared = -1;
    for (size_t i = 0; i < list.GetCount(); ++i) {
        const wxRichTextIndexEntry& entry = list[i];
        const wxRichTextIndexEntry* next = i + 1 < list.GetCount() ? &list[i + 1] : nullptr;
        writer.OpenGroup(entry);
        writer.WriteHeadings(entry, lastShared + 1);
        targets.Add(TargetOf(entry));
        // Targets pile up while the next record has the same path. The line is written from the
        // last record of the run, so where spellings differ, that record's text is the one shown.
        if (!next || !SameEntry(entry, *next, fold)) {
            writer.WriteLine(entry, targets);
            targets.Clear();
        }
        // Moving from Fruit/Apple to Fruit/Pear shares one level, so this is 0 and the next
        // headings start at level 1: "Fruit" is not repeated.
        if (next)
            lastShared = SharedLevels(entry, *next, fold) - 1;
    }
    return true;
}
