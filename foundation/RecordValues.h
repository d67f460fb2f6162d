#pragma once

// Values of keyed records (project data, styles and settings) read leniently: a record of another type than expected reads as
// that type's zero rather than asserting, so a damaged or foreign file cannot stop a read.

#include "foundation/wxVariantHandler.h"

#include <wx/datstrm.h>
#include <wx/stream.h>
#include <wx/string.h>
#include <wx/variant.h>

class wxVariantStream;

bool RecordBool(const wxVariant& record);
long RecordLong(const wxVariant& record);
// A long beyond the range of int reads as 0.
int RecordInt(const wxVariant& record);
wxString RecordString(const wxVariant& record);

// Reads the typed records of one group up to its end record, handing each to take; false when the
// group is cut short or damaged.
template <typename Take> bool ReadRecordGroup(wxInputStream& stream, wxDataInputStream& data, Take take)
{
    for (;;) {
        wxVariant record;
        bool isEnd = false;
        if (!ReadTypedRecord(record, stream, data, isEnd))
            return false;
        if (isEnd)
            return true;
        take(record);
    }
}

// Copies one group of records, up to its end record, into the copy; false when the group is cut
// short. The owners' own readers take whatever arrives before a break, so a block is checked whole
// before they see it. A record of the count name, when asked for, is handed back too.
bool CopyRecordGroup(wxInputStream& stream, wxDataInputStream& data, wxVariantStream& copy,
                     wxVariant* countRecord = nullptr, const char* countName = nullptr);
