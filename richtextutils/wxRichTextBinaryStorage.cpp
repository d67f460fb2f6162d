/*
 * Keeps a serialised rich-text object, or a set of attributes, as bytes in memory, and converts
 * those bytes to and from hexadecimal text or a stream with the length in front. Whole objects go
 * through wxRichTextBinaryIO, attributes through the record functions directly; each storing
 * method has a restoring partner and clears the old bytes first. The free functions at the end use
 * such text to keep default attributes as a property of a style sheet and to apply them.
 */
#include "richtextutils/wxRichTextBinaryStorage.h"

#include "foundation/BoundedRead.h"
#include "foundation/wxBigBufferedOutputStream.h"
#include "foundation/wxBytesInputStream.h"
#include "foundation/wxVariantStream.h"
#include "richtextutils/AttributeConversions.h"
#include "richtextutils/AttributeRecords.h"
#include "richtextutils/wxRichTextBinaryIO.h"

#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>

#include <atomic>
#include <climits>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextBinaryStorage, wxObject);

namespace {

const wxString kDefaultAttributes(wxT("DefaultAttributes"));
const wxString kDefaultParagraphStyle(wxT("DefaultParagraphStyle"));

std::vector<unsigned char> MemoryBytes(wxMemoryOutputStream& memory)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(memory.GetSize()));
    if (!bytes.empty())
        memory.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// A character that is no hex digit counts as 0, so decoding goes on instead of failing.
int HexDigit(wxUniChar character)
{
    const wxUniChar::value_type code = character.GetValue();
    if (code >= '0' && code <= '9')
        return static_cast<int>(code - '0');
    if (code >= 'A' && code <= 'F')
        return static_cast<int>(code - 'A' + 10);
    if (code >= 'a' && code <= 'f')
        return static_cast<int>(code - 'a' + 10);
    return 0;
}

// The flags do not cover the box attributes, so both have to be looked at.
bool HasAnything(const wxRichTextAttr& attributes)
{
    return attributes.GetFlags() != 0 || !attributes.GetTextBoxAttr().IsDefault();
}

const long kColourFlags = wxTEXT_ATTR_TEXT_COLOUR | wxTEXT_ATTR_BACKGROUND_COLOUR;

// Blocks are decoded on helper threads too.
std::atomic<unsigned long> g_restoreCount{0};

} // namespace

bool wxRichTextBinaryStorage::Store(wxRichTextObject* object, bool withStyleSheet)
{
    Clear();
    if (!object)
        return false;
    wxMemoryOutputStream memory;
    {
        // Many small record writes reach memory through one large buffer.
        wxBigBufferedOutputStream buffered(memory);
        // Strings are encoded as UTF-8 here and in the other storing and restoring methods; both
        // sides must agree.
        wxDataOutputStream dataStream(buffered, wxConvUTF8);
        wxRichTextBinaryIO io(object, withStyleSheet);
        if (!io.WriteToStream(buffered, dataStream))
            return false;
        // Bytes may still wait in the buffer; they must reach memory before MemoryBytes copies it.
        buffered.Sync();
    }
    m_data = MemoryBytes(memory);
    return !m_data.empty();
}

bool wxRichTextBinaryStorage::Restore(wxRichTextBuffer* buffer, bool withStyleSheet)
{
    if (m_data.empty() || !buffer)
        return false;
    ++g_restoreCount;
    wxBytesInputStream memory(m_data.data(), m_data.size());
    wxDataInputStream dataStream(memory, wxConvUTF8);
    wxRichTextBinaryIO io(buffer, withStyleSheet);
    // The result is not used: it is true as soon as reading has started, so the checks on the
    // stream decide instead.
    io.ReadFromStream(memory, dataStream);
    // A sound form is read to its last byte; reading that stopped short or ran past the end met
    // damage, though what it read stays in the buffer.
    return memory.GetLastError() == wxSTREAM_NO_ERROR &&
           memory.TellI() == static_cast<wxFileOffset>(m_data.size());
}

bool wxRichTextBinaryStorage::SetBytes(const void* data, size_t length)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Copies the data. With a null pointer both ends of the range are null, whatever the length
    // says, and the storage ends up empty.
    m_data.assign(bytes, bytes ? bytes + length : bytes);
    return !m_data.empty();
}

unsigned long wxRichTextBinaryStorage::GetRestoreCount()
{
    return g_restoreCount.load();
}

bool wxRichTextBinaryStorage::Write(wxOutputStream& stream, wxDataOutputStream& dataStream) const
{
    // The length goes through the data stream and the bytes through the stream itself, so both
    // must stand at the same position. An empty storage still writes length 0, which Read answers
    // with false.
    dataStream.Write32(static_cast<wxUint32>(m_data.size()));
    if (m_data.empty())
        return false;
    stream.Write(m_data.data(), m_data.size());
    return stream.IsOk();
}

bool wxRichTextBinaryStorage::Read(wxInputStream& stream, wxDataInputStream& dataStream)
{
    Clear();
    wxUint32 length = 0;
    if (!ReadCheckedUint32(dataStream, length) || length == 0 || length > static_cast<wxUint32>(INT_MAX))
        return false;
    // A failed read must not leave part of the data behind.
    if (!ReadBoundedBytes(stream, length, m_data))
        m_data.clear();
    return !m_data.empty();
}

wxString wxRichTextBinaryStorage::ToHexString() const
{
    static const char kDigits[] = "0123456789ABCDEF";
    wxString text;
    text.reserve(m_data.size() * 2);
    for (unsigned char byte : m_data) {
        // The upper four bits come first: 0x3A gives 3 and then A.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

bool wxRichTextBinaryStorage::FromHexString(const wxString& text)
{
    Clear();
    // Two characters make a byte, so an odd last one is ignored: 3A7 gives one byte.
    const size_t length = text.length() / 2;
    m_data.resize(length);
    wxString::const_iterator it = text.begin();
    for (size_t i = 0; i < length; ++i) {
        // Two statements, as each moves the iterator and the high digit must be taken first: 3A
        // gives 3 * 16 + 10 = 58.
        const int high = HexDigit(*it++);
        const int low = HexDigit(*it++);
        m_data[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return true;
}

bool wxRichTextBinaryStorage::StoreAttributes(const wxRichTextAttr& attributes)
{
    Clear();
    wxMemoryOutputStream memory;
    wxDataOutputStream dataStream(memory, wxConvUTF8);
    // Both kinds of records form one group, closed by a single end record as in the object form.
    WriteAttributeRecords(attributes, memory, dataStream, true);
    WriteBoxAttributeRecords(attributes, memory, dataStream, true);
    WriteVariantRecordEnd(memory, dataStream);
    m_data = MemoryBytes(memory);
    return !m_data.empty();
}

bool wxRichTextBinaryStorage::RestoreAttributes(wxRichTextAttr& attributes) const
{
    if (m_data.empty())
        return false;
    wxBytesInputStream memory(m_data.data(), m_data.size());
    wxDataInputStream dataStream(memory, wxConvUTF8);
    ReadAttributeRecords(attributes, memory, dataStream, true, true, nullptr);
    return true;
}

bool wxRichTextBinaryStorage::StoreAdvancedAttributes(const RichTextAttributeRecord& record)
{
    Clear();
    wxRichTextProperties properties;
    // The record is first spread over named properties, which are then written one by one;
    // RestoreAdvancedAttributes gathers them again before converting back.
    WriteAdvancedAttributes(record, properties);
    wxMemoryOutputStream memory;
    wxDataOutputStream dataStream(memory, wxConvUTF8);
    for (size_t i = 0; i < properties.GetCount(); ++i)
        WriteVariantRecord(properties[i], memory, dataStream);
    WriteVariantRecordEnd(memory, dataStream);
    m_data = MemoryBytes(memory);
    return !m_data.empty();
}

bool wxRichTextBinaryStorage::RestoreAdvancedAttributes(RichTextAttributeRecord& record) const
{
    if (m_data.empty())
        return false;
    wxBytesInputStream memory(m_data.data(), m_data.size());
    wxDataInputStream dataStream(memory, wxConvUTF8);
    wxRichTextProperties properties;
    wxVariant variant;
    while (ReadVariantRecord(variant, memory, dataStream))
        SetRecordProperty(properties, variant);
    ReadAdvancedAttributes(record, properties);
    return true;
}

wxString AttributesToBinaryString(const wxRichTextAttr& attributes)
{
    // Nothing set gives an empty string, which AttributesFromBinaryString turns back into default
    // attributes without decoding.
    if (!HasAnything(attributes))
        return wxString();
    wxRichTextBinaryStorage storage;
    if (!storage.StoreAttributes(attributes))
        return wxString();
    return storage.ToHexString();
}

wxRichTextAttr AttributesFromBinaryString(const wxString& text)
{
    wxRichTextAttr attributes;
    if (!text.empty()) {
        wxRichTextBinaryStorage storage;
        storage.FromHexString(text);
        storage.RestoreAttributes(attributes);
    }
    return attributes;
}

wxString AdvancedAttributesToBinaryString(const RichTextAttributeRecord& record)
{
    if (record.m_flags == 0)
        return wxString();
    wxRichTextBinaryStorage storage;
    if (!storage.StoreAdvancedAttributes(record))
        return wxString();
    return storage.ToHexString();
}

RichTextAttributeRecord AdvancedAttributesFromBinaryString(const wxString& text)
{
    RichTextAttributeRecord record;
    if (!text.empty()) {
        wxRichTextBinaryStorage storage;
        storage.FromHexString(text);
        storage.RestoreAdvancedAttributes(record);
    }
    return record;
}

void SetDefaultAttributesOnSheet(wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes)
{
    if (!sheet)
        return;
    // With nothing set the property is stored empty, replacing an earlier value instead of leaving
    // it in force.
    sheet->GetProperties().SetProperty(
        kDefaultAttributes, HasAnything(attributes) ? AttributesToBinaryString(attributes) : wxString());
}

namespace {

// A missing sheet and a missing property both give an empty string, so callers need not tell them
// apart.
wxString SheetProperty(const wxRichTextStyleSheet* sheet, const wxString& name)
{
    if (!sheet)
        return wxString();
    const int index = sheet->GetProperties().Find(name);
    return index == wxNOT_FOUND ? wxString() : RecordValueToString(sheet->GetProperties()[index]);
}

} // namespace

wxRichTextAttr GetDefaultAttributesFromSheet(const wxRichTextStyleSheet* sheet)
{
    return AttributesFromBinaryString(SheetProperty(sheet, kDefaultAttributes));
}

wxString GetDefaultParagraphStyleName(const wxRichTextStyleSheet* sheet)
{
    return SheetProperty(sheet, kDefaultParagraphStyle);
}

// The default paragraph style goes in first and the sheet's own default attributes after it, so
// where both set a value the latter wins. Colours are taken from neither.
bool ApplySheetDefaultAttributes(const wxRichTextStyleSheet* sheet, wxRichTextAttr& attributes)
{
    if (!sheet)
        return false;
    int applied = 0;
    const wxString styleName = GetDefaultParagraphStyleName(sheet);
    if (!styleName.empty()) {
        if (wxRichTextParagraphStyleDefinition* definition = sheet->FindParagraphStyle(styleName, true)) {
            // A merged copy, so clearing flags does not alter the definition in the sheet.
            wxRichTextAttr style = definition->GetStyleMergedWithBase(sheet);
            // Clearing a flag is enough to have Apply skip the value. The style name goes too, so
            // the attributes do not claim to belong to that paragraph style.
            style.SetFlags(style.GetFlags() & ~(kColourFlags | wxTEXT_ATTR_PARAGRAPH_STYLE_NAME));
            if (HasAnything(style)) {
                attributes.Apply(style);
                ++applied;
            }
        }
    }
    wxRichTextAttr defaults = GetDefaultAttributesFromSheet(sheet);
    defaults.SetFlags(defaults.GetFlags() & ~kColourFlags);
    if (HasAnything(defaults)) {
        attributes.Apply(defaults);
        ++applied;
    }
    return applied > 0;
}
