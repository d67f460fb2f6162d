/*
 * Keeps bullet names and characters in two parallel arrays with one font name, saves and reloads
 * them as record groups, and turns a paragraph's list attributes into bullet text to show or
 * speak. The text functions do not use the table: they sort the attributes into continuation,
 * numbered or picture bullet, in that order, and then format the number. FormatCounterNumber and
 * FormatBulletNumber reach GetBulletText through made-up attributes, while GetSpokenBulletText
 * applies the same tests with its own wording.
 */
#include "richtextutils/wxBulletInfo.h"

#include "foundation/RecordValues.h"
#include "foundation/TextConversions.h"
#include "foundation/wxVariantStream.h"

#include <wx/datstrm.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxBulletInfo, wxObject);

namespace {

// One of these bits makes the bullet a picture even when a number is set too. IsNumbered and
// IsPictureBullet share the mask, so no attributes satisfy both.
const int kPictureBullets =
    wxTEXT_ATTR_BULLET_STYLE_SYMBOL | wxTEXT_ATTR_BULLET_STYLE_BITMAP | wxTEXT_ATTR_BULLET_STYLE_STANDARD;

bool IsContinuation(const wxRichTextAttr& attributes)
{
    return attributes.HasBulletStyle() && (attributes.GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_CONTINUATION);
}

bool IsNumbered(const wxRichTextAttr& attributes)
{
    return attributes.HasBulletNumber() && !(attributes.GetBulletStyle() & kPictureBullets);
}

bool IsPictureBullet(const wxRichTextAttr& attributes)
{
    return attributes.HasBulletStyle() && (attributes.GetBulletStyle() & kPictureBullets);
}

// "a" for 1 up to "z" for 26, then "aa", "ab" ... "az", "ba" and on: the way the book's readers
// letter a long list (lower-alpha in CSS, "a" in OpenDocument), so that a label written out here
// matches the one the reader drew. An empty label would leave item 27 or footnote 27 unmarked.
wxString Letters(int number)
{
    wxString text;
    // Each pass puts the last letter in front and goes on with the rest. Subtracting 1 is needed
    // because the letters have no zero digit: for 28, 27 % 26 gives 'b' and 27 / 26 leaves 1,
    // which gives 'a', so "ab".
    for (; number > 0; number = (number - 1) / 26)
        text.Prepend(static_cast<wxChar>('a' + (number - 1) % 26));
    return text;
}

wxString NumberInStyle(int number, int style)
{
    // The loop in Letters does not run for zero or below and would leave the item unmarked, so
    // such numbers are written in decimal whatever the style.
    if (number <= 0)
        return wxString::Format("%d", number);
    if (style & wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER)
        return Letters(number).Upper();
    if (style & wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER)
        return Letters(number);
    if (style & wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER)
        return RomanNumeral(number);
    if (style & wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER)
        return RomanNumeral(number).Lower();
    if (style & wxTEXT_ATTR_BULLET_STYLE_ARABIC)
        return wxString::Format("%d", number);
    return wxString();
}

} // namespace

// The copy constructor and the assignment operator both rely on this, so a new field has to be
// copied here as well.
void wxBulletInfo::Copy(const wxBulletInfo& other)
{
    if (&other == this)
        return;
    m_fontName = other.m_fontName;
    m_symbolNames = other.m_symbolNames;
    m_symbolValues = other.m_symbolValues;
}

void wxBulletInfo::AddStandardSymbols()
{
    // On a table that already holds these names this adds second entries, and GetSymbol goes on
    // answering with the earlier ones.
    AddSymbol("standard/circle", wxString(wxUniChar(0x2022)));
    AddSymbol("standard/circle-outline", wxString(wxUniChar(0x2218)));
    AddSymbol("standard/square", wxString(wxUniChar(0x25AA)));
    // Private-use characters: the bullet font supplies their shapes.
    AddSymbol("standard/diamond", wxString(wxUniChar(0xE001)));
    AddSymbol("standard/triangle", wxString(wxUniChar(0xE00E)));
    m_fontName = "Times New Roman";
}

// Names and values belong together by index, so both arrays must grow in step; GetSymbol finds the
// index in one and reads the other with it.
void wxBulletInfo::AddSymbol(const wxString& name, const wxString& value)
{
    m_symbolNames.Add(name);
    m_symbolValues.Add(value);
}

void wxBulletInfo::Clear()
{
    m_symbolNames.Clear();
    m_symbolValues.Clear();
}

wxString wxBulletInfo::GetSymbol(const wxString& name) const
{
    for (size_t i = 0; i < m_symbolNames.GetCount(); ++i) {
        if (m_symbolNames[i] == name)
            return m_symbolValues[i];
    }
    return wxString();
}

bool wxBulletInfo::SetSymbolValue(size_t index, const wxString& value)
{
    if (index >= m_symbolValues.GetCount())
        return false;
    m_symbolValues[index] = value;
    return true;
}

bool wxBulletInfo::Write(wxOutputStream& stream) const
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    // The count goes out in the first group because Read needs it to know how many entry groups to
    // take from the stream.
    records.WriteLong(static_cast<long>(m_symbolNames.GetCount()), "symbol-count");
    records.WriteString(m_fontName, "bullet-font");
    records.WriteEnd();
    for (size_t i = 0; i < m_symbolNames.GetCount(); ++i) {
        records.WriteString(m_symbolNames[i], "symbol-name");
        records.WriteString(m_symbolValues[i], "symbol-value");
        records.WriteEnd();
    }
    return true;
}

bool wxBulletInfo::Read(wxInputStream& stream)
{
    // Clear keeps the font, so a block without a "bullet-font" record leaves the previous font in
    // place.
    Clear();
    wxDataInputStream data(stream, wxConvUTF8);
    long count = 0;
    ReadRecordGroup(stream, data, [&](const wxVariant& record) {
        if (record.GetName() == wxS("symbol-count"))
            count = RecordLong(record);
        else if (record.GetName() == wxS("bullet-font"))
            m_fontName = RecordString(record);
    });
    // A missing, zero or negative count gives an empty table, because the loop below then does not
    // run.
    count = std::min(count, kMaxSymbols);
    for (long i = 0; i < count; ++i) {
        wxString name;
        wxString value;
        ReadRecordGroup(stream, data, [&](const wxVariant& record) {
            if (record.GetName() == wxS("symbol-name"))
                name = RecordString(record);
            else if (record.GetName() == wxS("symbol-value"))
                value = RecordString(record);
        });
        AddSymbol(name, value);
    }
    return true;
}

bool wxBulletInfo::operator==(const wxBulletInfo& other) const
{
    return m_fontName == other.m_fontName && m_symbolValues == other.m_symbolValues;
}

wxString GetBulletText(const wxRichTextAttr& attributes)
{
    wxString text;
    // The continuation test comes first because such a paragraph may also carry a bullet number,
    // which must not be shown.
    if (IsContinuation(attributes))
        text.clear();
    else if (IsNumbered(attributes))
        text = NumberInStyle(attributes.GetBulletNumber(), attributes.GetBulletStyle());
    else if (IsPictureBullet(attributes))
        text = "*";
    if (!attributes.HasBulletStyle())
        return text;
    const int style = attributes.GetBulletStyle();
    // Both parentheses win over a lone right one, and the period follows either: number 3 in
    // Arabic style with parentheses and period gives "(3).".
    if (style & wxTEXT_ATTR_BULLET_STYLE_PARENTHESES)
        text = "(" + text + ")";
    else if (style & wxTEXT_ATTR_BULLET_STYLE_RIGHT_PARENTHESIS)
        text += ")";
    if (style & wxTEXT_ATTR_BULLET_STYLE_PERIOD)
        text += ".";
    return text;
}

wxString FormatBulletNumber(int number, int bulletStyle)
{
    wxRichTextAttr attributes;
    attributes.SetFlags(wxTEXT_ATTR_BULLET_STYLE | wxTEXT_ATTR_BULLET_NUMBER);
    attributes.SetBulletStyle(bulletStyle);
    attributes.SetBulletNumber(number);
    return GetBulletText(attributes);
}

wxString FormatCounterNumber(int number, int numberingStyle)
{
    const int numbering = wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER |
                          wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER | wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER |
                          wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER;
    // The decimal bit is added to the style instead of replacing it, so the punctuation stays: 7
    // with only the period bit gives "7.".
    return FormatBulletNumber(number, (numberingStyle & numbering) ? numberingStyle
                                                                  : numberingStyle | wxTEXT_ATTR_BULLET_STYLE_ARABIC);
}

wxString GetSpokenBulletText(const wxRichTextAttr& attributes, const wxString& numberWord,
                             const wxString& symbolWord)
{
    wxString text;
    if (IsContinuation(attributes))
        return text;
    if (IsNumbered(attributes)) {
        const int number = attributes.GetBulletNumber();
        const int style = attributes.GetBulletStyle();
        wxString spoken;
        if (number <= 0)
            spoken = wxString::Format("%d", number);
        else if (style & (wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER | wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER))
            spoken = Letters(number).Upper();
        else if (style & (wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER | wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER |
                          wxTEXT_ATTR_BULLET_STYLE_ARABIC))
            spoken = wxString::Format("%d", number);
        // The number word is spoken only when a number follows it, so a numbered item whose style
        // has no numbering bit stays silent if its number is above zero.
        if (!spoken.empty())
            text = (numberWord.empty() ? wxString() : numberWord + " ") + spoken;
    } else if (IsPictureBullet(attributes)) {
        text = symbolWord;
    }
    if (!text.empty())
        text += ". ";
    return text;
}
