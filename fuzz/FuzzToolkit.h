#pragma once

// The toolkit started once for a fuzz program, its log silenced, and its assertions made faults: a
// toolkit assertion reached from damaged data is one the application would show to the user.

#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>

inline void AbortOnToolkitAssert(const wxString& file, int line, const wxString& function,
                                 const wxString& condition, const wxString& message)
{
    fprintf(stderr, "%s(%d): assert \"%s\" failed in %s(): %s\n", static_cast<const char*>(file.utf8_str()),
            line, static_cast<const char*>(condition.utf8_str()),
            static_cast<const char*>(function.utf8_str()), static_cast<const char*>(message.utf8_str()));
    abort();
}

inline void StartToolkitForFuzzing()
{
    static wxInitializer initializer;
    if (!initializer.IsOk())
        abort();
    wxLog::EnableLogging(false);
    wxSetAssertHandler(AbortOnToolkitAssert);
}
