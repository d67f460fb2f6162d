#pragma once

// Values of keyed project records read leniently: a record of another type than expected reads as
// that type's zero rather than asserting, so a damaged or foreign file cannot stop a read.

#include <wx/string.h>
#include <wx/variant.h>

bool RecordBool(const wxVariant& record);
long RecordLong(const wxVariant& record);
// A long beyond the range of int reads as 0.
int RecordInt(const wxVariant& record);
wxString RecordString(const wxVariant& record);
