/*
 * Both functions look up SOURCE_DATE_EPOCH on each call, one to replace the clock, the other to
 * shift a time to its UTC fields.
 */
#include "foundation/ReproducibleTime.h"

#include <wx/utils.h>

#include <cstdlib>

wxDateTime ReproducibleNow()
{
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (epoch && *epoch) {
        char* end = nullptr;
        const long long seconds = std::strtoll(epoch, &end, 10);
        // Negative or partly numeric text such as "12x" falls through to the clock.
        if (end && *end == '\0' && seconds >= 0)
            return wxDateTime(static_cast<time_t>(seconds));
    }
    return wxDateTime::Now();
}

wxDateTime ReproducibleZipTime(const wxDateTime& time)
{
    if (!wxGetEnv("SOURCE_DATE_EPOCH", nullptr))
        return time;
    const wxDateTime::Tm utc = time.GetTm(wxDateTime::UTC);
    return wxDateTime(utc.mday, utc.mon, utc.year, utc.hour, utc.min, utc.sec);
}
