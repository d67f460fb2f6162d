/*
 * Keeps drop caps formatting in a record and carries it to and from the named properties of rich
 * text objects and style definitions. Reading turns loosely typed property values into fixed
 * fields, and writing puts them back or removes the keys. A flag word says whether the drop caps
 * fields count, and the fields are compared, copied and removed as one group. On top of this, one
 * function resolves a style through its base styles, and another finds what the paragraphs and
 * objects in a range have in common.
 */
#include "richtextutils/RichTextAttributeRecord.h"

#include "richtextutils/AttributeConversions.h"

#include <wx/richtext/richtextstyles.h>

#include <cmath>
#include <vector>

namespace {

const wxString kAdvancedAttributes(wxT("AdvancedAttributes"));
const wxString kDropCapsEnabled(wxT("DropCapsEnabled"));
const wxString kDropCapsMode(wxT("DropCapsMode"));
const wxString kDropCapsWordCount(wxT("DropCapsWordCount"));
const wxString kDropCapsLineCount(wxT("DropCapsLineCount"));
const wxString kDropCapsCharCount(wxT("DropCapsCharCount"));
const wxString kDropCapsSpaceToText(wxT("DropCapsSpaceToText"));
const wxString kDropCapsCharStyle(wxT("DropCapsCharStyle"));
const wxString kDropCapsCustomCSS(wxT("DropCapsCustomCSS"));

// Both the removal of stale keys and IsAdvancedAttributeKey go through this list, so a new drop
// caps key must be added here too. The key for the flags is not in it, as it is handled
// separately.
const wxString* const kDropCapsKeys[] = {&kDropCapsEnabled,   &kDropCapsMode,      &kDropCapsWordCount,
                                         &kDropCapsLineCount, &kDropCapsCharCount, &kDropCapsSpaceToText,
                                         &kDropCapsCharStyle, &kDropCapsCustomCSS};

// Properties come from files: a value of an unexpected type reads as 0 rather
// than tripping the toolkit's conversion assertions.
long PropertyLong(const wxRichTextProperties& properties, const wxString& name)
{
    const int index = properties.Find(name);
    return index == wxNOT_FOUND ? 0 : RecordValueToLong(properties[index]);
}

// Accepts numbers, booleans and numeric strings. Any other type, a string that is not wholly a
// number such as "3pt", and an infinite or NaN value all give 0.
double PropertyDouble(const wxRichTextProperties& properties, const wxString& name)
{
    const int index = properties.Find(name);
    if (index == wxNOT_FOUND)
        return 0;
    const wxVariant& value = properties[index];
    double number = 0;
    if (value.GetType() == wxT("string")) {
        // ToCDouble reads a point as the decimal separator whatever the user's locale, so "2.5" in
        // a file means the same everywhere.
        if (!value.GetString().ToCDouble(&number))
            return 0;
    } else if (value.GetType() == wxT("long") || value.GetType() == wxT("double") ||
               value.GetType() == wxT("bool")) {
        value.Convert(&number);
    }
    return std::isfinite(number) ? number : 0;
}

bool PropertyBool(const wxRichTextProperties& properties, const wxString& name)
{
    const int index = properties.Find(name);
    return index != wxNOT_FOUND && RecordValueToBool(properties[index]);
}

wxString PropertyString(const wxRichTextProperties& properties, const wxString& name)
{
    const int index = properties.Find(name);
    return index == wxNOT_FOUND ? wxString() : RecordValueToString(properties[index]);
}

// Drops the fraction towards zero: 3.9 gives 3 and -3.9 gives -3. Values outside the int range are
// pinned to its ends, so 3000000000.0 gives 2147483647; casting them directly would be undefined
// behaviour.
int TruncateToInt(double value)
{
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

} // namespace

void RichTextAttributeRecord::Init()
{
    m_flags = 0;
    m_dropCapsEnabled = false;
    m_dropCapsMode = 0;
    m_dropCapsWordCount = 0;
    m_dropCapsLineCount = 0;
    m_dropCapsCharCount = 0;
    m_dropCapsSpaceToText.clear();
    m_dropCapsCharStyle.clear();
    m_dropCapsCustomCSS.clear();
}

// Compares the values only. The flags are not looked at, so callers check HasDropCaps first where
// it matters.
bool RichTextAttributeRecord::DropCapsEqual(const RichTextAttributeRecord& other) const
{
    return m_dropCapsEnabled == other.m_dropCapsEnabled && m_dropCapsMode == other.m_dropCapsMode &&
           m_dropCapsWordCount == other.m_dropCapsWordCount &&
           m_dropCapsLineCount == other.m_dropCapsLineCount &&
           m_dropCapsCharCount == other.m_dropCapsCharCount &&
           m_dropCapsSpaceToText == other.m_dropCapsSpaceToText &&
           m_dropCapsCharStyle == other.m_dropCapsCharStyle &&
           m_dropCapsCustomCSS == other.m_dropCapsCustomCSS;
}

bool RichTextAttributeRecord::operator==(const RichTextAttributeRecord& other) const
{
    return m_flags == other.m_flags && DropCapsEqual(other);
}

// Leaves the flags alone; callers set the drop caps flag themselves.
void RichTextAttributeRecord::CopyDropCaps(const RichTextAttributeRecord& source)
{
    m_dropCapsEnabled = source.m_dropCapsEnabled;
    m_dropCapsMode = source.m_dropCapsMode;
    m_dropCapsWordCount = source.m_dropCapsWordCount;
    m_dropCapsLineCount = source.m_dropCapsLineCount;
    m_dropCapsCharCount = source.m_dropCapsCharCount;
    m_dropCapsSpaceToText = source.m_dropCapsSpaceToText;
    m_dropCapsCharStyle = source.m_dropCapsCharStyle;
    m_dropCapsCustomCSS = source.m_dropCapsCustomCSS;
}

// What the other record holds is not compared: if it has drop caps at all, this record loses its
// own, whatever their values.
bool RichTextAttributeRecord::RemoveStyle(const RichTextAttributeRecord& other)
{
    if (other.HasDropCaps()) {
        // Init clears the flags too, so the remaining ones are saved first and put back.
        const int flags = m_flags & ~kDropCaps;
        Init();
        m_flags = flags;
    }
    return true;
}

// Tests only what both records specify. The strict test also fails when the other record has drop
// caps and this one has none; the reverse case passes in both modes.
bool RichTextAttributeRecord::EqPartial(const RichTextAttributeRecord& other, bool weakTest) const
{
    if (!weakTest && !HasDropCaps() && other.HasDropCaps())
        return false;
    if (!HasDropCaps() || !other.HasDropCaps())
        return true;
    return DropCapsEqual(other);
}

// Source values replace all drop caps fields together; a source without drop caps changes nothing.
bool RichTextAttributeRecord::Apply(const RichTextAttributeRecord& source,
                                    const RichTextAttributeRecord* compareWith)
{
    if (!source.HasDropCaps())
        return true;
    // Values that the comparison record already provides are not copied, so this record does not
    // repeat them.
    if (compareWith && compareWith->HasDropCaps() && compareWith->DropCapsEqual(source))
        return true;
    m_flags |= kDropCaps;
    CopyDropCaps(source);
    return true;
}

// Called once for each item, with this record holding what is common so far and the other two
// remembering why drop caps were ruled out. The same two records must be passed for the whole run.
// For line counts 3, 3, 2, 3 the first is adopted, the second agrees, the third clashes and clears
// the flag, and the fourth is ignored.
void RichTextAttributeRecord::CollectCommonAttributes(const RichTextAttributeRecord& next,
                                                      RichTextAttributeRecord& clashing,
                                                      RichTextAttributeRecord& absent)
{
    if (next.HasDropCaps()) {
        // Without this check, an item after a clash or a gap would be adopted as if it were the
        // first.
        if (clashing.HasDropCaps() || absent.HasDropCaps())
            return;
        if (!HasDropCaps()) {
            CopyDropCaps(next);
            m_flags |= kDropCaps;
            return;
        }
        if (DropCapsEqual(next))
            return;
        clashing.m_flags |= kDropCaps;
        m_flags &= ~kDropCaps;
        // Only the flag and this field are reset; the other fields keep earlier values, so check
        // HasDropCaps before using them.
        m_dropCapsEnabled = false;
        return;
    }
    // An item without drop caps rules them out for good, whether it comes before or after items
    // that have them.
    absent.m_flags |= kDropCaps;
    m_flags &= ~kDropCaps;
    m_dropCapsEnabled = false;
}

void ReadAdvancedAttributes(RichTextAttributeRecord& record, const wxRichTextProperties& properties)
{
    // Clears values left from an earlier use, since a return on zero flags fills in nothing more.
    record.Init();
    // The flag word is taken over unmasked, so bits other than the drop caps one survive reading
    // and writing back.
    record.m_flags = static_cast<int>(PropertyLong(properties, kAdvancedAttributes));
    if (record.m_flags == 0)
        return;
    record.m_dropCapsEnabled = PropertyBool(properties, kDropCapsEnabled);
    // The mode is read as a yes or no value and so is either 0 or 1 here.
    record.m_dropCapsMode = PropertyBool(properties, kDropCapsMode) ? 1 : 0;
    record.m_dropCapsWordCount = static_cast<int>(PropertyLong(properties, kDropCapsWordCount));
    record.m_dropCapsLineCount = static_cast<int>(PropertyLong(properties, kDropCapsLineCount));
    // Read as a floating-point number and cut to a whole one, so a stored "2.7" becomes 2.
    record.m_dropCapsCharCount = TruncateToInt(PropertyDouble(properties, kDropCapsCharCount));
    record.m_dropCapsSpaceToText = PropertyString(properties, kDropCapsSpaceToText);
    record.m_dropCapsCharStyle = PropertyString(properties, kDropCapsCharStyle);
    record.m_dropCapsCustomCSS = PropertyString(properties, kDropCapsCustomCSS);
}

void WriteAdvancedAttributes(const RichTextAttributeRecord& record, wxRichTextProperties& properties)
{
    if (record.m_flags != 0) {
        // The casts to long choose among the SetProperty overloads; a plain int would be ambiguous
        // between long, double and bool.
        properties.SetProperty(kAdvancedAttributes, static_cast<long>(record.m_flags));
    } else {
        // With no flags to write and no flag key present, the properties are left entirely as they
        // are.
        if (!properties.HasProperty(kAdvancedAttributes))
            return;
        properties.Remove(kAdvancedAttributes);
    }
    if (record.HasDropCaps()) {
        properties.SetProperty(kDropCapsEnabled, record.m_dropCapsEnabled);
        properties.SetProperty(kDropCapsMode, static_cast<long>(record.m_dropCapsMode));
        properties.SetProperty(kDropCapsWordCount, static_cast<long>(record.m_dropCapsWordCount));
        properties.SetProperty(kDropCapsLineCount, static_cast<long>(record.m_dropCapsLineCount));
        properties.SetProperty(kDropCapsCharCount, static_cast<long>(record.m_dropCapsCharCount));
        properties.SetProperty(kDropCapsSpaceToText, record.m_dropCapsSpaceToText);
        properties.SetProperty(kDropCapsCharStyle, record.m_dropCapsCharStyle);
        properties.SetProperty(kDropCapsCustomCSS, record.m_dropCapsCustomCSS);
    } else {
        // Drop caps values from an earlier write must not outlive the flag, whether the flag word
        // is now zero or holds other bits only.
        for (const wxString* key : kDropCapsKeys)
            properties.Remove(*key);
    }
}

// A null object gives a default-constructed record, the same answer as for an absent style
// definition below.
RichTextAttributeRecord ReadObjectAdvancedAttributes(const wxRichTextObject* object)
{
    RichTextAttributeRecord record;
    if (object)
        ReadAdvancedAttributes(record, object->GetProperties());
    return record;
}

void WriteObjectAdvancedAttributes(wxRichTextObject* object, const RichTextAttributeRecord& record)
{
    if (object)
        WriteAdvancedAttributes(record, object->GetProperties());
}

RichTextAttributeRecord ReadStyleAdvancedAttributes(const wxRichTextStyleDefinition* definition)
{
    RichTextAttributeRecord record;
    if (definition)
        ReadAdvancedAttributes(record, definition->GetProperties());
    return record;
}

void WriteStyleAdvancedAttributes(wxRichTextStyleDefinition* definition,
                                  const RichTextAttributeRecord& record)
{
    if (definition)
        WriteAdvancedAttributes(record, definition->GetProperties());
}

// The comparison is exact, including letter case.
bool IsAdvancedAttributeKey(const wxString& name)
{
    if (name == kAdvancedAttributes)
        return true;
    for (const wxString* key : kDropCapsKeys) {
        if (name == *key)
            return true;
    }
    return false;
}

namespace {

const wxRichTextStyleDefinition* FindStyleOfSameKind(const wxRichTextStyleSheet* sheet,
                                                     const wxRichTextStyleDefinition* definition,
                                                     const wxString& name)
{
    // List styles must be tested first: their class derives from the paragraph style class, so the
    // next test would catch them as well.
    if (wxDynamicCast(definition, wxRichTextListStyleDefinition))
        return sheet->FindListStyle(name);
    if (wxDynamicCast(definition, wxRichTextParagraphStyleDefinition))
        return sheet->FindParagraphStyle(name);
    if (wxDynamicCast(definition, wxRichTextCharacterStyleDefinition))
        return sheet->FindCharacterStyle(name);
    if (wxDynamicCast(definition, wxRichTextBoxStyleDefinition))
        return sheet->FindBoxStyle(name);
    return nullptr;
}

// Both ends belong to a range: 0 to 4 overlaps 4 to 9, but not 5 to 9.
bool RangesOverlap(const wxRichTextRange& a, const wxRichTextRange& b)
{
    return !(a.GetEnd() < b.GetStart()) && !(a.GetStart() > b.GetEnd());
}

} // namespace

// The chain is gathered from the style up to its root and then applied downwards, so the style
// nearest to the definition wins. If the base has 3 lines and the style itself 2, the result has
// 2, and none of the base's other drop caps values remain, because Apply replaces the group whole.
RichTextAttributeRecord GetStyleAdvancedAttributes(const wxRichTextStyleSheet* sheet,
                                                   const wxRichTextStyleDefinition* definition)
{
    RichTextAttributeRecord result;
    if (!sheet || !definition)
        return result;
    // Root base style first; each name is followed once so that loops end.
    std::vector<const wxRichTextStyleDefinition*> chain;
    wxArrayString seen;
    for (const wxRichTextStyleDefinition* current = definition; current;) {
        // Inserting at the front puts the root first without a separate reversal.
        chain.insert(chain.begin(), current);
        seen.Add(current->GetName());
        const wxString& baseName = current->GetBaseStyle();
        if (baseName.empty() || seen.Index(baseName) != wxNOT_FOUND)
            break;
        // A base name the sheet does not define gives null and ends the loop, leaving the levels
        // found so far.
        current = FindStyleOfSameKind(sheet, definition, baseName);
    }
    for (const wxRichTextStyleDefinition* level : chain) {
        const RichTextAttributeRecord record = ReadStyleAdvancedAttributes(level);
        if (record.m_flags != 0 && record.HasDropCaps())
            result.Apply(record);
    }
    return result;
}

// Fills the record with the drop caps shared by what the range touches. The answer is true in
// every case, also for a null container, so callers must look at the record itself.
bool GetAdvancedAttributesForRange(const wxRichTextCompositeObject* container, const wxRichTextRange& range,
                                   RichTextAttributeRecord& record)
{
    record.Init();
    if (!container)
        return true;
    // Paragraphs and the objects inside them are tracked in separate pairs but feed the same
    // record, so a paragraph without drop caps does not by itself shut out those of the objects.
    RichTextAttributeRecord paragraphClashing;
    RichTextAttributeRecord paragraphAbsent;
    RichTextAttributeRecord objectClashing;
    RichTextAttributeRecord objectAbsent;
    for (wxRichTextObjectList::compatibility_iterator node = container->GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const wxRichTextParagraph* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        // Children of the container that are not paragraphs are skipped, as are paragraphs that
        // only lie next to the range.
        if (!paragraph || !RangesOverlap(paragraph->GetRange(), range))
            continue;
        // Every paragraph touched is counted, so a single one without drop caps marks them as
        // absent among the paragraphs.
        record.CollectCommonAttributes(ReadObjectAdvancedAttributes(paragraph), paragraphClashing,
                                       paragraphAbsent);
        for (wxRichTextObjectList::compatibility_iterator child = paragraph->GetChildren().GetFirst(); child;
             child = child->GetNext()) {
            const wxRichTextObject* object = child->GetData();
            if (!RangesOverlap(object->GetRange(), range))
                continue;
            const RichTextAttributeRecord objectRecord = ReadObjectAdvancedAttributes(object);
            // Objects without any advanced flags are left out, unlike paragraphs; otherwise
            // ordinary text would mark drop caps as absent at once.
            if (objectRecord.m_flags != 0)
                record.CollectCommonAttributes(objectRecord, objectClashing, objectAbsent);
        }
    }
    return true;
}
