/*
 * Replaces text in a rich text control as it is typed: straight quotes become typographic ones,
 * and stored targets become their replacements when whitespace follows them. ProcessCharacter
 * reads the paragraph as flat text in which an offset from the paragraph start is also a document
 * position, picks a replacement, and lets MayReplace refuse protected text before ReplaceRange
 * edits the control. ConvertQuotes does the quote part for a whole paragraph at once, writing into
 * its text runs without a control. The items and quote settings are saved as one header block
 * followed by one block per item, and Load depends on that order. The first database made by the
 * default constructor also becomes the shared current one.
 */
#include "richtextutils/wxRichTextAutoReplace.h"

#include "foundation/wxVariantStream.h"
#include "richtextutils/ContainerText.h"

#include <wx/datstrm.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/wfstream.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextAutoReplaceItem, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextAutoReplaceProperties, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextAutoReplaceDatabase, wxObject);

// Set by the default constructor when it is null and cleared by the destructor of the database it
// points to; it does not own that database.
wxRichTextAutoReplaceDatabase* wxRichTextAutoReplaceDatabase::sm_current = nullptr;

namespace {

const wxUniChar kDefaultSingleStart(0x2018);
const wxUniChar kDefaultSingleEnd(0x2019);
const wxUniChar kDefaultDoubleStart(0x201C);
const wxUniChar kDefaultDoubleEnd(0x201D);
const wxUniChar kEmDash(0x2014);
const wxUniChar kStraightDouble(0x22);
// What a non-text child of a paragraph reads as, so that offsets stay positions.
const wxChar kObjectPlaceholder = 1;

// A quote setting is a string, but only its first character is used, so "<<" acts as "<". An empty
// setting gives the fallback.
wxUniChar FirstOr(const wxString& field, wxUniChar fallback)
{
    return field.empty() ? fallback : field[0];
}

// Serves three purposes: the typed character that triggers a replacement, the left edge of a word,
// and the context in which a quote opens. Widening the set changes all three.
bool IsWhitespace(wxUniChar c)
{
    return c == wxS('\t') || c == wxS('\n') || c == wxS(' ');
}

bool IsOpeningBracket(wxUniChar c)
{
    return c == wxS('(') || c == wxS('[') || c == wxS('{');
}

// These are skipped between a word and the typed whitespace, and they also end the backward word
// scan. A target with one of them inside, such as "a.b", is therefore not reached by that scan;
// runs of dots have their own lookup.
bool IsWordEndPunctuation(wxUniChar c)
{
    return c == wxS(',') || c == wxS('.') || c == wxS(';') || c == wxS('!') || c == wxS('?');
}

// Code, verbatim HTML text and links are written as they are typed: a curly quote in a program listing or
// a link's address would break it.
bool IsProtectedStyle(const wxString& name)
{
    // Any part of the name is enough, in any case: "Source Code" and "MyHtml" both match.
    const wxString lower = name.Lower();
    return lower.Contains(wxS("code")) || lower.Contains(wxS("html"));
}

bool IsProtectedRun(const wxRichTextObject* object)
{
    auto* run = wxDynamicCast(object, wxRichTextPlainText);
    if (!run)
        return true; // a field, picture or special object
    // The style tested here is the character style of the run; MayReplace tests the paragraph
    // style.
    const wxRichTextAttr& attributes = run->GetAttributes();
    return attributes.HasURL() || IsProtectedStyle(attributes.GetCharacterStyleName());
}

// Whether every position of [from, to) is ordinary text that replacement may change.
bool MayReplace(wxRichTextParagraph* paragraph, long from, long to)
{
    if (IsProtectedStyle(paragraph->GetAttributes().GetParagraphStyleName()))
        return false;
    // Each position is looked up separately because a range can cross several runs, and one
    // protected run refuses the whole range. A leaf whose parent is not this paragraph belongs to
    // a nested object and is refused too. An empty range passes.
    for (long at = from; at < to; ++at) {
        wxRichTextObject* leaf = paragraph->FindObjectAtPosition(at);
        if (!leaf || leaf->GetParent() != paragraph || IsProtectedRun(leaf))
            return false;
    }
    return true;
}

// Both callers pass a half-open range: position to position + 1 is one character. The insertion
// point is where the caret ends up, counted in the text as it stands after the replacement.
void ReplaceRange(wxRichTextCtrl* control, const wxString& stepName, long from, long to, const wxString& text,
                  long insertionPoint)
{
    // The batch makes the deletion and the insertion a single undo step. The caret has to be moved
    // to the start of the gap first, because WriteText inserts at the caret.
    control->BeginBatchUndo(stepName);
    control->Delete(wxRichTextRange(from, to));
    control->SetInsertionPoint(from);
    control->WriteText(text);
    control->SetInsertionPoint(insertionPoint);
    control->EndBatchUndo();
}

// Sets one character of a paragraph through the text run that holds it.
bool SetParagraphCharacter(wxRichTextCompositeObject* paragraph, long offset, wxUniChar c)
{
    // The offset counts from the paragraph start while run ranges are document positions, hence
    // the conversion. One character replaces one, so the run keeps its length and later offsets
    // stay valid.
    const long position = paragraph->GetRange().GetStart() + offset;
    for (auto node = paragraph->GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* run = wxDynamicCast(node->GetData(), wxRichTextPlainText);
        if (!run || !run->GetRange().Contains(position))
            continue;
        wxString text = run->GetText();
        const size_t index = static_cast<size_t>(position - run->GetRange().GetStart());
        if (index >= text.length())
            return false;
        text[index] = c;
        run->SetText(text);
        return true;
    }
    // No direct text child holds the position, for example because an object stands there; nothing
    // was changed.
    return false;
}

// A false result has two meanings, told apart by the flag: true when an end record closed the
// block, false when reading stopped for another reason. The flag is written only when a read
// fails, so callers start it at false.
bool ReadVariantInto(wxVariantStream& reader, wxVariant& value, bool& sawEnd)
{
    // Cleared first so that the previous record's value is not taken for the outcome of this read.
    value.MakeNull();
    if (reader.ReadVariant(value))
        return true;
    sawEnd = IsVariantRecordEnd(value);
    return false;
}

} // namespace

// The array holds its own copy of the item on the heap, so the returned pointer survives later
// additions and goes stale only when that item is removed.
wxRichTextAutoReplaceItem* wxRichTextAutoReplaceItemArray::Add(const wxRichTextAutoReplaceItem& item)
{
    m_items.push_back(std::make_unique<wxRichTextAutoReplaceItem>(item));
    return m_items.back().get();
}

wxRichTextAutoReplaceItem* wxRichTextAutoReplaceItemArray::Insert(const wxRichTextAutoReplaceItem& item,
                                                                  size_t index)
{
    // An index past the end is brought down to the count, which makes the insertion an append.
    if (index > m_items.size())
        index = m_items.size();
    auto inserted = m_items.insert(m_items.begin() + static_cast<long>(index),
                                   std::make_unique<wxRichTextAutoReplaceItem>(item));
    return inserted->get();
}

void wxRichTextAutoReplaceItemArray::RemoveAt(size_t index)
{
    if (index < m_items.size())
        m_items.erase(m_items.begin() + static_cast<long>(index));
}

void wxRichTextAutoReplaceProperties::Init()
{
    m_enabled = true;
    m_singleQuoteStart = wxString(kDefaultSingleStart);
    m_singleQuoteEnd = wxString(kDefaultSingleEnd);
    m_doubleQuoteStart = wxString(kDefaultDoubleStart);
    m_doubleQuoteEnd = wxString(kDefaultDoubleEnd);
    m_singleQuoteReplacementEnabled = true;
    m_doubleQuoteReplacementEnabled = true;
}

void wxRichTextAutoReplaceProperties::Copy(const wxRichTextAutoReplaceProperties& other)
{
    m_enabled = other.m_enabled;
    m_singleQuoteStart = other.m_singleQuoteStart;
    m_singleQuoteEnd = other.m_singleQuoteEnd;
    m_doubleQuoteStart = other.m_doubleQuoteStart;
    m_doubleQuoteEnd = other.m_doubleQuoteEnd;
    m_singleQuoteReplacementEnabled = other.m_singleQuoteReplacementEnabled;
    m_doubleQuoteReplacementEnabled = other.m_doubleQuoteReplacementEnabled;
}

bool wxRichTextAutoReplaceProperties::operator==(const wxRichTextAutoReplaceProperties& other) const
{
    // The stored strings are compared, not the characters in effect: an empty quote field and one
    // holding the default character are unequal, although the getters return the same for both.
    return m_enabled == other.m_enabled && m_singleQuoteStart == other.m_singleQuoteStart &&
           m_singleQuoteEnd == other.m_singleQuoteEnd && m_doubleQuoteStart == other.m_doubleQuoteStart &&
           m_doubleQuoteEnd == other.m_doubleQuoteEnd &&
           m_singleQuoteReplacementEnabled == other.m_singleQuoteReplacementEnabled &&
           m_doubleQuoteReplacementEnabled == other.m_doubleQuoteReplacementEnabled;
}

wxUniChar wxRichTextAutoReplaceProperties::GetSingleQuoteStart() const
{
    return FirstOr(m_singleQuoteStart, kDefaultSingleStart);
}

wxUniChar wxRichTextAutoReplaceProperties::GetSingleQuoteEnd() const
{
    return FirstOr(m_singleQuoteEnd, kDefaultSingleEnd);
}

wxUniChar wxRichTextAutoReplaceProperties::GetDoubleQuoteStart() const
{
    return FirstOr(m_doubleQuoteStart, kDefaultDoubleStart);
}

wxUniChar wxRichTextAutoReplaceProperties::GetDoubleQuoteEnd() const
{
    return FirstOr(m_doubleQuoteEnd, kDefaultDoubleEnd);
}

wxRichTextAutoReplaceDatabase::wxRichTextAutoReplaceDatabase()
{
    // A later database does not displace the current one while that one lives.
    if (!sm_current)
        sm_current = this;
}

wxRichTextAutoReplaceDatabase::wxRichTextAutoReplaceDatabase(const wxRichTextAutoReplaceDatabase& other)
    : wxObject()
{
    // Unlike the default constructor, this one does not touch sm_current, so a temporary copy,
    // such as one made for editing, cannot become the current database.
    Copy(other);
}

wxRichTextAutoReplaceDatabase::~wxRichTextAutoReplaceDatabase()
{
    // No other living database takes over; the pointer stays null until another is
    // default-constructed or it is set elsewhere.
    if (sm_current == this)
        sm_current = nullptr;
}

void wxRichTextAutoReplaceDatabase::Copy(const wxRichTextAutoReplaceDatabase& other)
{
    // Without this test, copying a database onto itself would clear the items before they were
    // read.
    if (&other == this)
        return;
    m_items.Clear();
    for (size_t i = 0; i < other.m_items.GetCount(); ++i)
        m_items.Add(other.m_items[i]);
    m_properties = other.m_properties;
}

bool wxRichTextAutoReplaceDatabase::operator==(const wxRichTextAutoReplaceDatabase& other) const
{
    // Item order counts: the same items in another order make two databases unequal.
    if (m_items.GetCount() != other.m_items.GetCount() || m_properties != other.m_properties)
        return false;
    for (size_t i = 0; i < m_items.GetCount(); ++i)
        if (m_items[i] != other.m_items[i])
            return false;
    return true;
}

wxRichTextAutoReplaceItem* wxRichTextAutoReplaceDatabase::AddItem(const wxRichTextAutoReplaceItem& item)
{
    return m_items.Add(item);
}

bool wxRichTextAutoReplaceDatabase::DeleteItem(size_t index)
{
    // An index out of range removes nothing, and the result is true either way.
    m_items.RemoveAt(index);
    return true;
}

wxRichTextAutoReplaceItem* wxRichTextAutoReplaceDatabase::FindItem(const wxString& target) const
{
    // The match is exact, case included, and the first of several equal targets wins. Disabled
    // items are found as well, so callers test m_enabled themselves.
    for (size_t i = 0; i < m_items.GetCount(); ++i)
        if (m_items[i].m_target == target)
            return &m_items[i];
    return nullptr;
}

bool wxRichTextAutoReplaceDatabase::AddDefaults()
{
    const struct {
        const wxChar* target;
        wxChar replacement;
    } defaults[] = {{wxS("--"), 0x2013},    {wxS("---"), 0x2014},    {wxS("(c)"), 0x00A9},
                    {wxS("(r)"), 0x00AE},   {wxS("(euro)"), 0x20AC}, {wxS("(tm)"), 0x2122}};
    // The six entries are appended without looking for existing targets, so calling this on a
    // filled database can leave duplicates, of which FindItem returns the first. Load calls it
    // only when there are no items.
    for (const auto& item : defaults)
        AddItem(wxRichTextAutoReplaceItem(item.target, wxString(item.replacement)));
    return true;
}

bool wxRichTextAutoReplaceDatabase::Save(const wxString& fileName)
{
    wxFileOutputStream file(fileName);
    if (!file.IsOk())
        return false;
    // Closing is part of the result, so a failure at that point reaches the caller instead of
    // being lost in the destructor.
    return Save(file) && file.Close();
}

bool wxRichTextAutoReplaceDatabase::Save(wxOutputStream& stream)
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream writer(&stream, &data);
    // The count belongs to the header block because Load needs it before the first item. The names
    // and value types written here must match those Load tests, since it ignores records it does
    // not recognise.
    writer.WriteLong(static_cast<long>(m_items.GetCount()), wxS("item-count"));
    writer.WriteBool(m_properties.m_enabled, wxS("auto-replace-enabled"));
    writer.WriteString(m_properties.m_singleQuoteStart, wxS("single-quote-start"));
    writer.WriteString(m_properties.m_singleQuoteEnd, wxS("single-quote-end"));
    writer.WriteString(m_properties.m_doubleQuoteStart, wxS("double-quote-start"));
    writer.WriteString(m_properties.m_doubleQuoteEnd, wxS("double-quote-end"));
    writer.WriteBool(m_properties.m_singleQuoteReplacementEnabled, wxS("single-quote-replacement-enabled"));
    writer.WriteBool(m_properties.m_doubleQuoteReplacementEnabled, wxS("double-quote-replacement-enabled"));
    writer.WriteEnd();
    for (size_t i = 0; i < m_items.GetCount(); ++i) {
        writer.WriteString(m_items[i].m_target, wxS("text-target"));
        writer.WriteString(m_items[i].m_replacement, wxS("text-replacement"));
        writer.WriteBool(m_items[i].m_enabled, wxS("enabled"));
        writer.WriteEnd();
    }
    return true;
}

bool wxRichTextAutoReplaceDatabase::Load(const wxString& fileName)
{
    // A missing file is a plain false, without the error message that wxWidgets logs for a failed
    // open.
    if (!wxFileExists(fileName))
        return false;
    wxFileInputStream file(fileName);
    if (!file.IsOk())
        return false;
    return Load(file);
}

// Items are replaced, but a setting absent from the stream keeps the value it had before the call.
// Truncated data does not make the result false; it is reported through m_lastLoadTruncated.
bool wxRichTextAutoReplaceDatabase::Load(wxInputStream& stream)
{
    m_items.Clear();
    m_lastLoadTruncated = false;
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariantStream reader(&stream, &data);
    long count = 0;
    wxVariant value;
    bool sawEnd = false;
    while (ReadVariantInto(reader, value, sawEnd)) {
        const wxString name = value.GetName();
        const wxString type = value.GetType();
        // Name and type are tested together before the value is read, so a known name with an
        // unexpected type is passed over.
        if (name == wxS("item-count") && type == wxS("long"))
            count = value.GetLong();
        else if (type == wxS("bool") && name == wxS("auto-replace-enabled"))
            m_properties.m_enabled = value.GetBool();
        else if (type == wxS("bool") && name == wxS("single-quote-replacement-enabled"))
            m_properties.m_singleQuoteReplacementEnabled = value.GetBool();
        else if (type == wxS("bool") && name == wxS("double-quote-replacement-enabled"))
            m_properties.m_doubleQuoteReplacementEnabled = value.GetBool();
        else if (type == wxS("string") && name == wxS("single-quote-start"))
            m_properties.m_singleQuoteStart = value.GetString();
        else if (type == wxS("string") && name == wxS("single-quote-end"))
            m_properties.m_singleQuoteEnd = value.GetString();
        else if (type == wxS("string") && name == wxS("double-quote-start"))
            m_properties.m_doubleQuoteStart = value.GetString();
        else if (type == wxS("string") && name == wxS("double-quote-end"))
            m_properties.m_doubleQuoteEnd = value.GetString();
    }
    // The header never reached its end record. The item loop below then does not run, and the
    // defaults fill the list.
    if (!sawEnd)
        m_lastLoadTruncated = true;
    // The stated count is not trusted for memory: items are made only as their records are read, and the
    // reading stops at the end of the data.
    for (long i = 0; i < count && sawEnd; ++i) {
        wxRichTextAutoReplaceItem item;
        bool itemEnded = false;
        bool anyRecord = false;
        while (ReadVariantInto(reader, value, itemEnded)) {
            anyRecord = true;
            const wxString name = value.GetName();
            const wxString type = value.GetType();
            if (type == wxS("string") && name == wxS("text-target"))
                item.m_target = value.GetString();
            else if (type == wxS("string") && name == wxS("text-replacement"))
                item.m_replacement = value.GetString();
            else if (type == wxS("bool") && name == wxS("enabled"))
                item.m_enabled = value.GetBool();
        }
        if (!itemEnded) {
            m_lastLoadTruncated = true;
            // A block cut short still gives what it held; nothing at all means the data ran out.
            if (anyRecord)
                m_items.Add(item);
            break;
        }
        // A properly ended block counts as an item even if it held no known record.
        m_items.Add(item);
    }
    // A stream without items, including one saved from an empty database, loads as the default
    // list.
    if (m_items.IsEmpty())
        AddDefaults();
    return true;
}

// The character must already be in the text at the given position, as its own range is what gets
// replaced. Quotes are handled first and do not depend on m_enabled, which governs only the target
// replacements. The result is true on every path, so it does not tell whether anything changed.
bool wxRichTextAutoReplaceDatabase::ProcessCharacter(wxRichTextCtrl* control, long position, wxChar ch)
{
    if (!control)
        return true;
    // Positions count within the focused container, which may be a text box or table cell rather
    // than the whole buffer, so the paragraph has to be looked up there.
    wxRichTextParagraphLayoutBox* container = control->GetFocusObject();
    wxRichTextParagraph* paragraph = container ? container->GetParagraphAtPosition(position, false) : nullptr;
    if (!paragraph)
        return true;
    const long start = paragraph->GetRange().GetStart();
    const wxRichTextAutoReplaceProperties& properties = m_properties;
    const wxUniChar singleStart = properties.GetSingleQuoteStart();
    const wxUniChar singleEnd = properties.GetSingleQuoteEnd();
    const wxUniChar doubleStart = properties.GetDoubleQuoteStart();
    const wxUniChar doubleEnd = properties.GetDoubleQuoteEnd();

    if ((ch == wxS('\'') && properties.m_singleQuoteReplacementEnabled) ||
        (ch == wxS('"') && properties.m_doubleQuoteReplacementEnabled)) {
        if (!MayReplace(paragraph, position, position + 1))
            return true;
        // Only the text before the typed quote is examined, so the quote itself is not counted
        // below.
        const wxString text = GetCompositeText(paragraph, kObjectPlaceholder).Left(
            static_cast<size_t>(std::max(0L, position - start)));
        const bool hasLast = !text.empty();
        const wxUniChar last = hasLast ? text.Last() : wxUniChar(0);
        const bool openingContext = IsWhitespace(last) || last == kEmDash || IsOpeningBracket(last) ||
                                    last == kStraightDouble;
        wxUniChar replacement(0);
        if (ch == wxS('\'')) {
            // Counts opening minus closing quotes. An apostrophe is stored as a closing quote and
            // can push this below zero, hence the test for less than 1: after "don’t " the depth
            // is -1 and a new quote still opens.
            int depth = 0;
            for (wxUniChar c : text) {
                if (c == singleStart)
                    ++depth;
                else if (c == singleEnd)
                    --depth;
            }
            // The default double opener is accepted beside the configured one, so a nested quote
            // also opens after a default opener left in the text.
            const bool opening = openingContext || last == kDefaultDoubleStart || last == doubleStart;
            // At the paragraph start there is no last character, so control passes to the depth
            // test, where a depth of 0 gives an opening quote.
            if (hasLast && !opening)
                replacement = singleEnd;
            else
                replacement = depth < 1 ? singleStart : singleEnd;
        } else {
            // Tracks curly quotes by depth and straight ones by parity. In text beginning with an
            // unconverted straight quote, as in "one two, the parity is 1, so the typed quote
            // stays straight to match its partner.
            int open = 0;
            int straight = 0;
            for (wxUniChar c : text) {
                if (c == doubleStart)
                    ++open;
                else if (c == doubleEnd)
                    --open;
                else if (c == kStraightDouble)
                    straight = straight < 1 ? 1 : 0;
            }
            const bool opening = openingContext || last == kDefaultSingleStart || last == singleStart;
            if (hasLast && !opening)
                replacement = straight == 0 ? doubleEnd : kStraightDouble;
            else if (straight == 1)
                replacement = kStraightDouble;
            else
                replacement = open < 1 ? doubleStart : doubleEnd;
        }
        if (replacement != 0)
            ReplaceRange(control, _("Quote Replacement"), position, position + 1, wxString(replacement),
                         position + 1);
        return true;
    }

    if (!properties.m_enabled || !IsWhitespace(ch))
        return true;
    const wxString text = GetCompositeText(paragraph, kObjectPlaceholder);
    // Offsets into the paragraph; a read before its start ends the scan.
    auto at = [&](long p) -> wxUniChar {
        const long offset = p - start;
        if (p < 0 || offset < 0 || offset >= static_cast<long>(text.length()))
            return wxUniChar(0);
        return text[static_cast<size_t>(offset)];
    };
    const long p = position - 1;
    long candidateStart = -1;
    wxString candidate;

    // Runs of two or more dots are looked up as a whole, because the word scan below skips dots as
    // punctuation. After "Wait..." the count is 3, and the target is three dots if such an item
    // exists; otherwise the word scan takes over.
    long dots = p;
    while (dots >= start && at(dots) == wxS('.'))
        --dots;
    const long dotCount = p - dots;
    if (dotCount >= 2 && FindItem(wxString(wxS('.'), static_cast<size_t>(dotCount)))) {
        candidate = wxString(wxS('.'), static_cast<size_t>(dotCount));
        candidateStart = dots + 1;
    } else {
        long q = p;
        while (q >= start && IsWordEndPunctuation(at(q)))
            --q;
        wxString word;
        // The word grows leftwards and each match overwrites the previous one, so the longest
        // wins: for "a---" the scan meets "--", then "---", and keeps "---". Items that replace a
        // target with itself are passed over here, which leaves a shorter match in place.
        for (; q >= start; --q) {
            const wxUniChar c = at(q);
            if (IsWhitespace(c) || IsWordEndPunctuation(c) || c == 0 || c == kObjectPlaceholder)
                break;
            word.insert(0, 1, c);
            const wxRichTextAutoReplaceItem* item = FindItem(word);
            if (item && item->m_replacement != item->m_target) {
                candidate = word;
                candidateStart = q;
            }
        }
    }
    if (candidateStart < 0)
        return true;
    const wxRichTextAutoReplaceItem* item = FindItem(candidate);
    // Enabled is tested only now, after the longest match is chosen, so a disabled longer target
    // ends the search without falling back to a shorter one.
    if (!item || !item->m_enabled || item->m_replacement == item->m_target)
        return true;
    const long length = static_cast<long>(item->m_target.length());
    if (!MayReplace(paragraph, candidateStart, candidateStart + length))
        return true;
    // The caret goes behind the typed whitespace, shifted by the change in length. With "(c)" at 0
    // to 2 and a space at 3, one character replaces three: 3 + 1 + 1 - 3 = 2, just after the new
    // character and the space.
    ReplaceRange(control, _("Auto Replace"), candidateStart, candidateStart + length, item->m_replacement,
                 position + 1 + static_cast<long>(item->m_replacement.length()) - length);
    return true;
}

// Converts straight quotes throughout the paragraph and returns how many characters were really
// changed. Curly quotes already present are left alone but counted, so that new ones pair with
// them.
int wxRichTextAutoReplaceDatabase::ConvertQuotes(wxRichTextCompositeObject* paragraph)
{
    if (!paragraph)
        return 0;
    const wxUniChar singleStart = m_properties.GetSingleQuoteStart();
    const wxUniChar singleEnd = m_properties.GetSingleQuoteEnd();
    const wxUniChar doubleStart = m_properties.GetDoubleQuoteStart();
    const wxUniChar doubleEnd = m_properties.GetDoubleQuoteEnd();
    // This snapshot is not updated by the loop. Offsets still hold because each change is one
    // character for one, and the previous character is seen as it was before conversion.
    const wxString text = GetCompositeText(paragraph, kObjectPlaceholder);
    int single = 0;
    int dbl = 0;
    int changed = 0;
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        const wxUniChar before = i > 0 ? text[i - 1] : wxUniChar(0);
        const bool openingContext = i == 0 || IsWhitespace(before) || before == kEmDash ||
                                    IsOpeningBracket(before);
        wxUniChar replacement(0);
        if (c == singleStart) {
            ++single;
        } else if (c == singleEnd) {
            // The counts stop at zero here, so a stray apostrophe cannot cancel a quote opened
            // later.
            if (single > 0)
                --single;
        } else if (c == doubleStart) {
            ++dbl;
        } else if (c == doubleEnd) {
            if (dbl > 0)
                --dbl;
        } else if (c == wxS('\'')) {
            // The straight double quote is tested because the snapshot still shows it after
            // conversion. In "'Hi'" with both kinds of quote, the single one at offset 1 follows a
            // double and opens; the one at 4 follows a letter and closes.
            if (!openingContext && before != kStraightDouble && before != kDefaultDoubleStart) {
                replacement = singleEnd;
                if (single > 0)
                    --single;
            } else if (single < 1) {
                replacement = singleStart;
                ++single;
            } else {
                replacement = singleEnd;
                --single;
            }
        } else if (c == kStraightDouble) {
            // A quote after a letter or punctuation closes even when none is open. After
            // whitespace, a dash or an opening bracket, the count decides between opening and
            // closing.
            if (!openingContext) {
                replacement = doubleEnd;
                if (dbl > 0)
                    --dbl;
            } else if (dbl < 1) {
                replacement = doubleStart;
                ++dbl;
            } else {
                replacement = doubleEnd;
                --dbl;
            }
        }
        // A quote that could not be written to a run is not counted.
        if (replacement != 0 && SetParagraphCharacter(paragraph, static_cast<long>(i), replacement))
            ++changed;
    }
    return changed;
}
