/*
 * Reads and writes named variants in two layouts. The typed one goes through ReadTypedRecord and
 * WriteTypedRecord and covers whatever types have a handler; the compact one is encoded here, with
 * a number for the type, and knows only string, long, bool and double. In both, a group of records
 * is closed by a string record that has the end marker as name and value. ReadVariantRecord and
 * ReadCompactVariantRecord return false for it, so a reading loop stops there as it does on a
 * failure.
 */
#include "foundation/wxVariantStream.h"

#include "foundation/RecordEncoding.h"
#include "foundation/TextFiles.h"

#include <wx/convauto.h>

namespace {

// Must stay the same as the end name ReadTypedRecord compares with, or written groups would not be
// seen to end.
const wxString kTypedEndName(wxT("*END*"));
const wxString kCompactEndName(wxT("END"));
const wxString kStringType(wxT("string"));

// These numbers are stored in the records, so changing one makes existing data unreadable.
enum CompactCode
{
    kCompactLong = 1,
    kCompactDouble = 2,
    kCompactString = 3,
    kCompactBool = 4
};

// Built once, on the first call, and reused for each group written.
const wxVariant& TypedEndRecord()
{
    static const wxVariant record(kTypedEndName, kTypedEndName);
    return record;
}

const wxVariant& CompactEndRecord()
{
    static const wxVariant record(kCompactEndName, kCompactEndName);
    return record;
}

} // namespace

// A null pointer marks a direction that is not open; WriteVariant and ReadVariant then return
// false without touching a stream.
void wxVariantStream::Init()
{
    m_outputStream = nullptr;
    m_dataOutputStream = nullptr;
    m_inputStream = nullptr;
    m_dataInputStream = nullptr;
}

bool wxVariantStream::WriteVariant(const wxVariant& variant)
{
    if (!m_outputStream || !m_dataOutputStream)
        return false;
    return WriteTypedRecord(variant, *m_outputStream, *m_dataOutputStream);
}

bool wxVariantStream::WriteString(const wxString& value, const wxString& name)
{
    return WriteVariant(wxVariant(value, name));
}

bool wxVariantStream::WriteLong(long value, const wxString& name)
{
    return WriteVariant(wxVariant(value, name));
}

bool wxVariantStream::WriteInt(int value, const wxString& name)
{
    // The standard types include no int, so the value goes out as a "long" record.
    return WriteVariant(wxVariant(static_cast<long>(value), name));
}

bool wxVariantStream::WriteDouble(double value, const wxString& name)
{
    return WriteVariant(wxVariant(value, name));
}

bool wxVariantStream::WriteBool(bool value, const wxString& name)
{
    return WriteVariant(wxVariant(value, name));
}

// The streams are checked first, so that even an empty value reports failure when there is no
// output. A skipped value has no record at all, and the reader has to take its absence as empty.
bool wxVariantStream::WriteStringIfNotEmpty(const wxString& value, const wxString& name)
{
    if (!m_outputStream || !m_dataOutputStream)
        return false;
    return value.empty() || WriteString(value, name);
}

bool wxVariantStream::WriteEnd()
{
    return WriteVariant(TypedEndRecord());
}

// False means no stream, a failed read or the end record.
bool wxVariantStream::ReadVariant(wxVariant& variant)
{
    if (!m_inputStream || !m_dataInputStream)
        return false;
    return ReadVariantRecord(variant, *m_inputStream, *m_dataInputStream);
}

bool WriteVariantRecord(const wxVariant& variant, wxOutputStream& stream, wxDataOutputStream& dataStream)
{
    return WriteTypedRecord(variant, stream, dataStream);
}

bool WriteNamedString(const wxString& value, const wxString& name, wxOutputStream& stream,
                      wxDataOutputStream& dataStream)
{
    return WriteTypedRecord(wxVariant(value, name), stream, dataStream);
}

bool WriteNamedLong(long value, const wxString& name, wxOutputStream& stream, wxDataOutputStream& dataStream)
{
    return WriteTypedRecord(wxVariant(value, name), stream, dataStream);
}

bool WriteNamedInt(int value, const wxString& name, wxOutputStream& stream, wxDataOutputStream& dataStream)
{
    return WriteTypedRecord(wxVariant(static_cast<long>(value), name), stream, dataStream);
}

bool WriteNamedDouble(double value, const wxString& name, wxOutputStream& stream,
                      wxDataOutputStream& dataStream)
{
    return WriteTypedRecord(wxVariant(value, name), stream, dataStream);
}

bool WriteNamedBool(bool value, const wxString& name, wxOutputStream& stream, wxDataOutputStream& dataStream)
{
    return WriteTypedRecord(wxVariant(value, name), stream, dataStream);
}

// The name is compared first, which settles nearly every record without asking for its type. The
// type comes before GetString so that a number named "*END*" is not asked for text.
bool IsVariantRecordEnd(const wxVariant& variant)
{
    return variant.GetName() == kTypedEndName && variant.GetType() == kStringType &&
           variant.GetString() == kTypedEndName;
}

// Returns false at the end record as well as on failure. The end record is still stored in the
// variant, where IsVariantRecordEnd recognises it.
bool ReadVariantRecord(wxVariant& variant, wxInputStream& stream, wxDataInputStream& dataStream)
{
    bool isEnd = false;
    return ReadTypedRecord(variant, stream, dataStream, isEnd) && !isEnd;
}

bool WriteVariantRecordEnd(wxOutputStream& stream, wxDataOutputStream& dataStream)
{
    return WriteTypedRecord(TypedEndRecord(), stream, dataStream);
}

// Writes the name, a 32-bit type code and the value. The type is checked before the first byte
// goes out, so an unsupported variant returns false with nothing written.
bool WriteCompactVariantRecord(const wxVariant& variant, wxDataOutputStream& dataStream)
{
    const wxString type = variant.GetType();
    if (type == wxT("string")) {
        if (!WriteRecordString(dataStream, variant.GetName(), wxConvUTF8))
            return false;
        dataStream.Write32(kCompactString);
        // The value is written in UTF-8 like the name; on reading, the caller chooses the encoding
        // of values with stringsAreUtf8.
        return WriteRecordString(dataStream, variant.GetString(), wxConvUTF8);
    }
    if (type == wxT("long")) {
        if (!WriteRecordString(dataStream, variant.GetName(), wxConvUTF8))
            return false;
        dataStream.Write32(kCompactLong);
        // Longs take 32 bits here, not the 64 of the typed layout: -1 goes out as 0xFFFFFFFF and
        // is read back as a signed -1.
        dataStream.Write32(static_cast<wxUint32>(variant.GetLong()));
        return true;
    }
    if (type == wxT("bool")) {
        if (!WriteRecordString(dataStream, variant.GetName(), wxConvUTF8))
            return false;
        dataStream.Write32(kCompactBool);
        // A bool fills 32 bits too, and ReadCompactVariantRecord expects that width.
        dataStream.Write32(variant.GetBool() ? 1 : 0);
        return true;
    }
    if (type == wxT("double")) {
        if (!WriteRecordString(dataStream, variant.GetName(), wxConvUTF8))
            return false;
        dataStream.Write32(kCompactDouble);
        WriteRecordDouble(dataStream, variant.GetDouble());
        return true;
    }
    return false;
}

bool WriteCompactString(const wxString& value, const wxString& name, wxDataOutputStream& dataStream)
{
    return WriteCompactVariantRecord(wxVariant(value, name), dataStream);
}

bool WriteCompactLong(long value, const wxString& name, wxDataOutputStream& dataStream)
{
    return WriteCompactVariantRecord(wxVariant(value, name), dataStream);
}

bool WriteCompactInt(int value, const wxString& name, wxDataOutputStream& dataStream)
{
    return WriteCompactVariantRecord(wxVariant(static_cast<long>(value), name), dataStream);
}

bool WriteCompactDouble(double value, const wxString& name, wxDataOutputStream& dataStream)
{
    return WriteCompactVariantRecord(wxVariant(value, name), dataStream);
}

bool WriteCompactBool(bool value, const wxString& name, wxDataOutputStream& dataStream)
{
    return WriteCompactVariantRecord(wxVariant(value, name), dataStream);
}

// The compact marker is "END", without the asterisks of the typed one, so the two kinds of group
// cannot close each other.
bool WriteCompactVariantRecordEnd(wxDataOutputStream& dataStream)
{
    return WriteCompactVariantRecord(CompactEndRecord(), dataStream);
}

// Reads name, code and value. The name is read as UTF-8 whatever stringsAreUtf8 says, as the flag
// applies to string values only.
bool ReadCompactVariantRecord(wxVariant& variant, wxDataInputStream& dataStream, bool stringsAreUtf8)
{
    wxString name;
    wxInt32 code = 0;
    if (!ReadRecordString(dataStream, name, wxConvUTF8) || !ReadRecordInt32(dataStream, code))
        return false;
    // The value is gathered here first, so a failed read leaves the caller's variant as it was.
    wxVariant value;
    switch (code) {
    case kCompactLong: {
        wxInt32 number = 0;
        if (!ReadRecordInt32(dataStream, number))
            return false;
        value = static_cast<long>(number);
        break;
    }
    case kCompactDouble: {
        double number = 0;
        if (!ReadRecordDouble(dataStream, number))
            return false;
        value = number;
        break;
    }
    case kCompactString: {
        wxString text;
        if (!ReadDataString(dataStream, stringsAreUtf8, text))
            return false;
        value = text;
        break;
    }
    case kCompactBool: {
        wxInt32 flag = 0;
        if (!ReadRecordInt32(dataStream, flag))
            return false;
        // Any non-zero number reads as true.
        value = flag != 0;
        break;
    }
    // Without a known code the length of the value is unknown, so the record cannot be skipped and
    // reading has to stop.
    default:
        return false;
    }
    // Named before the assignment, which copies name and value together.
    value.SetName(name);
    variant = value;
    // The name alone decides here; the variant has been filled even when this returns false for
    // the end record.
    return name != kCompactEndName;
}

// Reads one typed record and reports failure by making the variant null. An end record arrives as
// an ordinary string, because this overload of ReadTypedRecord does not tell it apart.
wxInputStream& operator>>(wxInputStream& stream, wxVariant& variant)
{
    wxDataInputStream dataStream(stream, wxConvAuto());
    if (!ReadTypedRecord(variant, stream, dataStream))
        variant.MakeNull();
    return stream;
}
