#pragma once

// Keyed property records: named values written one after another and ended by
// an end record. The typed form carries a type name and any value a variant
// handler knows; the compact form carries a numeric code and only longs,
// doubles, strings and bools.
//
// Reading loop of every owner: null the variant, read until false, take the
// names you know, ignore the rest.

#include "foundation/wxVariantHandler.h"

#include <wx/datstrm.h>
#include <wx/stream.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <type_traits>

// Points at the caller's streams for one save or load; owns none of them.
class wxVariantStream
{
public:
    wxVariantStream() { Init(); }
    wxVariantStream(wxOutputStream* stream, wxDataOutputStream* dataStream)
    {
        Init();
        SetOutputStream(stream, dataStream);
    }
    wxVariantStream(wxInputStream* stream, wxDataInputStream* dataStream)
    {
        Init();
        SetInputStream(stream, dataStream);
    }

    void Init();

    void SetOutputStream(wxOutputStream* stream, wxDataOutputStream* dataStream)
    {
        m_outputStream = stream;
        m_dataOutputStream = dataStream;
    }
    void SetInputStream(wxInputStream* stream, wxDataInputStream* dataStream)
    {
        m_inputStream = stream;
        m_dataInputStream = dataStream;
    }
    wxOutputStream* GetOutputStream() const { return m_outputStream; }
    wxDataOutputStream* GetDataOutputStream() const { return m_dataOutputStream; }
    wxInputStream* GetInputStream() const { return m_inputStream; }
    wxDataInputStream* GetDataInputStream() const { return m_dataInputStream; }

    bool WriteVariant(const wxVariant& variant);
    bool WriteString(const wxString& value, const wxString& name);
    bool WriteLong(long value, const wxString& name);
    bool WriteInt(int value, const wxString& name);
    bool WriteDouble(double value, const wxString& name);
    bool WriteBool(bool value, const wxString& name);
    bool WriteStringIfNotEmpty(const wxString& value, const wxString& name);
    bool WriteEnd();

    // False at the end record, on a record that cannot be read and without streams.
    bool ReadVariant(wxVariant& variant);

private:
    wxOutputStream* m_outputStream;
    wxDataOutputStream* m_dataOutputStream;
    wxInputStream* m_inputStream;
    wxDataInputStream* m_dataInputStream;
};

bool WriteVariantRecord(const wxVariant& variant, wxOutputStream& stream, wxDataOutputStream& dataStream);
bool WriteNamedString(const wxString& value, const wxString& name, wxOutputStream& stream,
                      wxDataOutputStream& dataStream);
bool WriteNamedLong(long value, const wxString& name, wxOutputStream& stream, wxDataOutputStream& dataStream);
bool WriteNamedInt(int value, const wxString& name, wxOutputStream& stream, wxDataOutputStream& dataStream);
bool WriteNamedDouble(double value, const wxString& name, wxOutputStream& stream,
                      wxDataOutputStream& dataStream);
bool WriteNamedBool(bool value, const wxString& name, wxOutputStream& stream, wxDataOutputStream& dataStream);
bool ReadVariantRecord(wxVariant& variant, wxInputStream& stream, wxDataInputStream& dataStream);
bool WriteVariantRecordEnd(wxOutputStream& stream, wxDataOutputStream& dataStream);

// Whether a record just read is the typed end record ("string", "*END*", "*END*").
bool IsVariantRecordEnd(const wxVariant& variant);

bool WriteCompactVariantRecord(const wxVariant& variant, wxDataOutputStream& dataStream);
bool WriteCompactString(const wxString& value, const wxString& name, wxDataOutputStream& dataStream);
bool WriteCompactLong(long value, const wxString& name, wxDataOutputStream& dataStream);
bool WriteCompactInt(int value, const wxString& name, wxDataOutputStream& dataStream);
bool WriteCompactDouble(double value, const wxString& name, wxDataOutputStream& dataStream);
bool WriteCompactBool(bool value, const wxString& name, wxDataOutputStream& dataStream);
bool WriteCompactVariantRecordEnd(wxDataOutputStream& dataStream);
// With stringsAreUtf8 false, string values are the legacy ISO 8859-1 form.
bool ReadCompactVariantRecord(wxVariant& variant, wxDataInputStream& dataStream, bool stringsAreUtf8 = true);

// One typed record on a plain stream. A template so that only a real wxVariant
// matches: the variant's converting constructors would otherwise turn every
// "stream << value" in the program into a record.
template <typename Variant, typename = std::enable_if_t<std::is_same<Variant, wxVariant>::value>>
wxOutputStream& operator<<(wxOutputStream& stream, const Variant& variant)
{
    wxDataOutputStream dataStream(stream, wxConvUTF8);
    WriteTypedRecord(variant, stream, dataStream);
    return stream;
}

// A record that cannot be read leaves the variant null.
wxInputStream& operator>>(wxInputStream& stream, wxVariant& variant);
