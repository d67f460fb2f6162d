#pragma once

// The moment written into files that a build or an export makes: SOURCE_DATE_EPOCH when the
// environment sets it (so that two runs give the same bytes), else now.

#include <wx/datetime.h>

wxDateTime ReproducibleNow();
// The zip format keeps local time; with SOURCE_DATE_EPOCH set the time goes in as the UTC
// wall-clock reading, so that the same bytes come out in every time zone.
wxDateTime ReproducibleZipTime(const wxDateTime& time);
