/*
 * Gets plain values out of variant records by testing the type name first, so that a mismatch ends
 * in a zero value, and copies a whole group record by record.
 */
#include "foundation/RecordValues.h"

#include "foundation/wxVariantStream.h"

#include <climits>

bool RecordBool(const wxVariant& record)
{
    return record.GetType() == "bool" ? record.GetBool()
                                      : record.GetType() == "long" && record.GetLong() != 0;
}

long RecordLong(const wxVariant& record)
{
    if (record.GetType() == "long")
        return record.GetLong();
    if (record.GetType() == "bool")
        return record.GetBool() ? 1 : 0;
    return 0;
}

int RecordInt(const wxVariant& record)
{
    const long value = RecordLong(record);
    // Where long has 64 bits, 4294967297 gives 0 here, while a bare cast would give 1.
    return value < INT_MIN || value > INT_MAX ? 0 : static_cast<int>(value);
}

wxString RecordString(const wxVariant& record)
{
    return record.GetType() == "string" ? record.GetString() : wxString();
}

bool CopyRecordGroup(wxInputStream& stream, wxDataInputStream& data, wxVariantStream& copy,
                     wxVariant* countRecord, const char* countName)
{
    const bool complete = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
        // When the name occurs twice, the later record replaces the earlier one.
        if (countRecord && record.GetName() == countName)
            *countRecord = record;
        copy.WriteVariant(record);
    });
    // Runs after a failed read too, so only the result tells a cut group from a whole one.
    copy.WriteEnd();
    return complete;
}
