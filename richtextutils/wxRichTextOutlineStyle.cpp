/*
 * Numbers headings by matching each paragraph's style name against the patterns of an outline
 * style. The index of the matching item is the level, which selects a counter in a vector owned by
 * the caller. WalkNumbering drives the work: it finds the level, advances the counters, has
 * ApplyNumbering write the bullet text into the attributes, then repeats this for content held
 * inside special objects. NumberParagraphs and LookAtNumbering are the changing and the read-only
 * way into that walk. Counters carry over from one call to the next until ResetLevelCounters
 * clears them.
 */
#include "richtextutils/wxRichTextOutlineStyle.h"

#include "foundation/wxStringMatch.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/templates/TemplateHelpers.h"
#include "richtextutils/wxBulletInfo.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextObjectIterator.h"

namespace {

// Level indexes run from 0 to 9. The default items, the smallest counter vector and the level
// limit in WalkNumbering have to agree on this.
const int kLevelCount = 10;
// Parentheses, period and right parenthesis: only the level's own number keeps them.
const int kDecorations = 0x580;

// The item's m_paragraphStyle is a pattern expression rather than a plain name, so it must go
// through the matcher and not be compared with ==.
bool Matches(const wxRichTextOutlineStyleItem& item, const wxString& name)
{
    return wxStringMatch(item.m_paragraphStyle, wxStringMatch::AllowNegation, "|").Matches(name);
}

} // namespace

bool wxRichTextOutlineStyleItem::operator==(const wxRichTextOutlineStyleItem& other) const
{
    return m_level == other.m_level && m_startAt == other.m_startAt &&
           m_showSublevels == other.m_showSublevels && m_numberingStyle == other.m_numberingStyle &&
           m_separatorBefore == other.m_separatorBefore && m_separatorAfter == other.m_separatorAfter &&
           m_paragraphStyle == other.m_paragraphStyle && m_characterStyle == other.m_characterStyle;
}

// The counts are compared first, so the loop can use one index for both styles. The order of the
// items matters, since an item's position is its level.
bool wxRichTextOutlineStyle::operator==(const wxRichTextOutlineStyle& other) const
{
    if (m_name != other.m_name || GetCount() != other.GetCount())
        return false;
    for (size_t i = 0; i < GetCount(); ++i)
        if (GetItem(i) != other.GetItem(i))
            return false;
    return true;
}

// m_level counts from 1 while the item's index counts from 0: "Heading 3" sits at index 2 with
// m_level 3 and shows three numbers. Items are appended, so existing ones are not replaced.
void wxRichTextOutlineStyle::InitDefaultItems()
{
    for (int n = 1; n <= kLevelCount; ++n) {
        wxRichTextOutlineStyleItem item;
        item.m_paragraphStyle = wxString::Format("Heading %d", n);
        item.m_level = n;
        item.m_showSublevels = n;
        AddItem(item);
    }
}

void wxRichTextOutlineStyle::Copy(const wxRichTextOutlineStyle& other)
{
    // Without this test, copying a style onto itself would clear the items before they are read.
    if (&other == this)
        return;
    m_items.clear();
    for (size_t i = 0; i < other.GetCount(); ++i)
        AddItem(other.GetItem(i));
    m_name = other.m_name;
}

// Stores a copy in its own allocation, so an item's address stays the same when the vector grows.
void wxRichTextOutlineStyle::AddItem(const wxRichTextOutlineStyleItem& item)
{
    m_items.push_back(std::make_unique<wxRichTextOutlineStyleItem>(item));
}

// Keeps the answer for each style name, including -1 for names that match nothing, so a long
// document runs the pattern matching once per name. A changed, added or removed pattern empties
// the whole store, because it can alter the answer for names already seen.
int wxRichTextOutlineStyle::FindLevelForStyle(const wxString& styleName) const
{
    // The items are reachable for changing: the remembered levels hold only while their patterns do.
    bool samePatterns = m_levelPatterns.size() == GetCount();
    for (size_t i = 0; samePatterns && i < GetCount(); ++i)
        samePatterns = m_levelPatterns[i] == GetItem(i).m_paragraphStyle;
    if (!samePatterns) {
        m_levelsByStyle.clear();
        m_levelPatterns.clear();
        for (size_t i = 0; i < GetCount(); ++i)
            m_levelPatterns.push_back(GetItem(i).m_paragraphStyle);
    }
    const auto known = m_levelsByStyle.find(styleName);
    if (known != m_levelsByStyle.end())
        return known->second;
    const int level = MatchLevelForStyle(styleName);
    m_levelsByStyle.emplace(styleName, level);
    return level;
}

// The first matching item wins. A name with a plus sign is also tried by the part before it:
// "Heading 2 + Centered" gives the base "Heading 2", which is index 1 in the default items. Both
// forms are tested on one item before the next, so an earlier item matching the base beats a later
// one matching the full name.
int wxRichTextOutlineStyle::MatchLevelForStyle(const wxString& styleName) const
{
    const int plus = styleName.Find('+');
    wxString base;
    if (plus != wxNOT_FOUND) {
        base = styleName.Left(static_cast<size_t>(plus));
        base.Trim(true).Trim(false);
    }
    for (size_t i = 0; i < GetCount(); ++i) {
        const wxRichTextOutlineStyleItem& item = GetItem(i);
        if (Matches(item, styleName) || (plus != wxNOT_FOUND && Matches(item, base)))
            return static_cast<int>(i);
    }
    return -1;
}

// Joins the numbers of the shown levels with periods. With plain numbers, counters 2, 3, 1, level
// 2 and m_showSublevels 3, k runs from 0 to 2 and gives "2.3.1"; with m_showSublevels 0 or 1 only
// "1" is left. The level must be a valid item index, which both callers check first.
wxString wxRichTextOutlineStyle::FormatLevels(const std::vector<int>& counters, int level,
                                              bool keepOwnDecorations) const
{
    const wxRichTextOutlineStyleItem& item = GetItem(static_cast<size_t>(level));
    const int shown = std::max(item.m_showSublevels - 1, 0);
    wxString text;
    // The start is held at 0, so an item asking for more levels than lie above it shows those
    // there are.
    for (int k = std::max(level - shown, 0); k <= level; ++k) {
        int style = GetItem(static_cast<size_t>(k)).m_numberingStyle;
        if (k < level || !keepOwnDecorations)
            style &= ~kDecorations;
        // A level without a counter is shown as 0 instead of reading past the end of the vector.
        const int counter = k < static_cast<int>(counters.size()) ? counters[static_cast<size_t>(k)] : 0;
        // The decorations follow the outline's own rule below, not the list's.
        wxString piece = FormatCounterNumber(counter, style & ~kDecorations);
        // One decoration at most is added: parentheses go before a right parenthesis, and that
        // before a period.
        if (style & wxTEXT_ATTR_BULLET_STYLE_PARENTHESES)
            piece = "(" + piece + ")";
        else if (style & wxTEXT_ATTR_BULLET_STYLE_RIGHT_PARENTHESIS)
            piece += ")";
        else if (style & wxTEXT_ATTR_BULLET_STYLE_PERIOD)
            piece += ".";
        text += piece;
        if (k < level)
            text += ".";
    }
    return text;
}

// On false the attributes are untouched; this happens for a level without an item and for an item
// whose numbering style is 0. With counters 2 and 3, two levels shown and the separators "Section
// " and ":", level 1 gets the text "Section 2.3:".
bool wxRichTextOutlineStyle::ApplyNumbering(wxRichTextAttr& attributes, int level,
                                            const std::vector<int>& counters) const
{
    if (level < 0 || level >= static_cast<int>(GetCount()))
        return false;
    const wxRichTextOutlineStyleItem& item = GetItem(static_cast<size_t>(level));
    if (item.m_numberingStyle == 0)
        return false;
    const wxString text =
        item.m_separatorBefore + FormatLevels(counters, level, true) + item.m_separatorAfter;
    attributes.SetBulletText(text);
    attributes.SetBulletNumber(
        level < static_cast<int>(counters.size()) ? counters[static_cast<size_t>(level)] : 0);
    // The bullet text is already complete, so the symbol style is set to have it shown as it
    // stands rather than formatted again from the bullet number.
    attributes.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_SYMBOL);
    attributes.SetOutlineLevel(level);
    return true;
}

bool wxRichTextOutlineStyle::ClearNumbering(wxRichTextAttr& attributes) const
{
    attributes.SetBulletText(wxString());
    attributes.SetBulletStyle(0);
    attributes.SetBulletNumber(0);
    // The setters above turn their flags on, so the flags have to be removed last; otherwise the
    // attributes would still specify an empty bullet.
    attributes.RemoveFlag(wxTEXT_ATTR_BULLET_TEXT | wxTEXT_ATTR_BULLET_NUMBER | wxTEXT_ATTR_BULLET_STYLE);
    return true;
}

// Gives the bare number without separators or the level's own decorations: a heading shown as
// "2.3." yields "2.3". An item with numbering style 0 still yields its counter as a plain number,
// and a level outside the items or the counters yields an empty string.
wxString wxRichTextOutlineStyle::GetNumberingText(const std::vector<int>& counters, int level) const
{
    if (level < 0 || level >= static_cast<int>(GetCount()) || level >= static_cast<int>(counters.size()))
        return wxString();
    if (GetItem(static_cast<size_t>(level)).m_numberingStyle == 0)
        return wxString::Format("%d", counters[static_cast<size_t>(level)]);
    return FormatLevels(counters, level, false);
}

int wxRichTextOutlineStyle::NumberParagraphs(wxRichTextParagraphLayoutBox* container,
                                             std::vector<int>& counters, bool numbering,
                                             wxRichTextSequenceDefinitionList* sequences) const
{
    return WalkNumbering(container, counters, numbering, sequences, true, nullptr);
}

// Runs the same walk on copies of the attributes, so paragraphs stay as they are, but the caller's
// counters do advance. The callback receives the attributes that numbering would give.
int wxRichTextOutlineStyle::LookAtNumbering(
    wxRichTextParagraphLayoutBox* container, std::vector<int>& counters, bool numbering,
    const std::function<void(wxRichTextParagraph*, const wxRichTextAttr&)>& heading) const
{
    return WalkNumbering(container, counters, numbering, nullptr, false, &heading);
}

// Returns how many paragraphs differ from before, nested content included. The counters are passed
// on by reference, so headings inside special objects continue the numbering after all of the
// container's own paragraphs, wherever the object stands in the text.
int wxRichTextOutlineStyle::WalkNumbering(
    wxRichTextParagraphLayoutBox* container, std::vector<int>& counters, bool numbering,
    wxRichTextSequenceDefinitionList* sequences, bool change,
    const std::function<void(wxRichTextParagraph*, const wxRichTextAttr&)>* heading) const
{
    if (!container)
        return 0;
    // Guarantees a counter for each level from 0 to 9, which the indexing below depends on.
    // Existing values are kept and a longer vector is not cut.
    if (counters.size() < static_cast<size_t>(kLevelCount))
        counters.resize(static_cast<size_t>(kLevelCount), 0);
    int changed = 0;
    wxRichTextObjectIterator walk;
    walk.Init(container, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstParagraph(); on; on = walk.NextParagraph()) {
        wxRichTextParagraph* paragraph = walk.GetParagraph();
        const int level = FindLevelForStyle(paragraph->GetAttributes().GetParagraphStyleName());
        // -1 means the paragraph is no heading; levels above 9 have no guaranteed counter.
        if (level < 0 || level > 9)
            continue;
        // Copied before anything is written, because when changing, the reference below refers to
        // the paragraph's own attributes and the old state would be lost for the comparison.
        const wxRichTextAttr before = paragraph->GetAttributes();
        wxRichTextAttr numbered;
        wxRichTextAttr& attributes = change ? paragraph->GetAttributes() : numbered;
        if (!change)
            numbered = before;
        if (numbering) {
            const size_t at = static_cast<size_t>(level);
            // The counter goes up before the text is formatted, and also for levels that show no
            // number. A numbered heading then restarts the levels below it: counters 1, 2, 4
            // become 1, 3, 0 at level 1.
            ++counters[at];
            const wxRichTextOutlineStyleItem* item = at < GetCount() ? &GetItem(at) : nullptr;
            if (item && item->m_numberingStyle != 0 && !item->m_paragraphStyle.empty())
                for (size_t k = at + 1; k < counters.size(); ++k)
                    counters[k] = 0;
            if (ApplyNumbering(attributes, level, counters) && sequences)
                for (size_t i = 0; i < sequences->GetCount(); ++i) {
                    wxRichTextSequenceDefinition& sequence = sequences->Item(i);
                    // A sequence restarts at a numbered heading of its own restart level or a
                    // higher one: with m_restartAtLevel 1, levels 0 and 1 reset it and level 2
                    // does not. -1 turns restarting off.
                    if (sequence.m_restartAtLevel != -1 && level <= sequence.m_restartAtLevel)
                        sequence.m_runningCounter = 0;
                }
        } else {
            ClearNumbering(attributes);
        }
        // Only real differences count, so numbering again from the same starting counters reports
        // 0.
        if (!(attributes == before))
            ++changed;
        if (heading)
            (*heading)(paragraph, attributes);
    }

    // The holders are collected before any is visited, so the iterator is finished by the time
    // their content may be changed.
    std::vector<wxRichTextObject*> holders;
    walk.Init(container, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject())
        if (SpecialObjectHasContent(walk.GetObject()))
            holders.push_back(walk.GetObject());
    for (wxRichTextObject* holder : holders)
        VisitSpecialObjectContent(holder, [&](wxRichTextParagraphLayoutBox& content) {
            // The heading callback is not passed on, so it hears only of the container's own
            // paragraphs, while the count includes the nested ones.
            const int inside = WalkNumbering(&content, counters, numbering, sequences, change, nullptr);
            changed += inside;
            // Looking stores nothing back.
            return change && inside > 0;
        });
    return changed;
}

wxRichTextOutlineStyleList& wxRichTextOutlineStyleList::operator=(const wxRichTextOutlineStyleList& other)
{
    if (&other != this)
        CopyOutlineStyleList(*this, other);
    return *this;
}

bool wxRichTextOutlineStyleList::operator==(const wxRichTextOutlineStyleList& other) const
{
    if (GetCount() != other.GetCount() || m_openDocument != other.m_openDocument ||
        m_autoNumbering != other.m_autoNumbering || m_autoUpdate != other.m_autoUpdate)
        return false;
    for (size_t i = 0; i < GetCount(); ++i)
        if (GetItem(i) != other.GetItem(i))
            return false;
    return true;
}

// Compares the exact name, case included; of several styles with the same name the first is found.
int wxRichTextOutlineStyleList::FindOutlineStyle(const wxString& name) const
{
    for (size_t i = 0; i < GetCount(); ++i)
        if (GetItem(i).m_name == name)
            return static_cast<int>(i);
    return -1;
}

// The list keeps its own copy, so later changes to the passed style do not reach it. Names are not
// checked for duplicates.
int wxRichTextOutlineStyleList::AddOutlineStyle(const wxRichTextOutlineStyle& style)
{
    m_styles.push_back(std::make_unique<wxRichTextOutlineStyle>(style));
    return static_cast<int>(m_styles.size()) - 1;
}

// The first style that knows the name decides. The level is an index within that style, and the
// result does not tell which style it was.
int wxRichTextOutlineStyleList::FindLevelForStyle(const wxString& styleName) const
{
    for (size_t i = 0; i < GetCount(); ++i) {
        const int level = GetItem(i).FindLevelForStyle(styleName);
        if (level != -1)
            return level;
    }
    return -1;
}

// Clearing the target would also empty the source if they were the same list, hence the test. An
// option added to the list must be copied here and compared in operator== as well.
void CopyOutlineStyleList(wxRichTextOutlineStyleList& target, const wxRichTextOutlineStyleList& source)
{
    if (&target == &source)
        return;
    target.Clear();
    for (size_t i = 0; i < source.GetCount(); ++i)
        target.AddOutlineStyle(source.GetItem(i));
    target.m_openDocument = source.m_openDocument;
    target.m_autoNumbering = source.m_autoNumbering;
    target.m_autoUpdate = source.m_autoUpdate;
}

// Only an empty list gets the default style; the result tells whether it was added. The name is
// set first because the list stores a copy.
bool AddDefaultOutlineStyle(wxRichTextOutlineStyleList& list)
{
    if (list.GetCount() > 0)
        return false;
    wxRichTextOutlineStyle style;
    style.m_name = "Outline";
    list.AddOutlineStyle(style);
    return true;
}

// Leaves exactly ten zeros whatever the vector held before. Call it before numbering a document
// from its start, since the walk goes on from the values it is given.
void ResetLevelCounters(std::vector<int>& counters)
{
    counters.assign(static_cast<size_t>(kLevelCount), 0);
}
