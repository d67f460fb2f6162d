#pragma once

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/string.h>

#include <cstdio>

namespace quobe::test {

// A toolkit assertion in a test is a fault of ours: report it as a test failure
// instead of the toolkit's dialog, which would hang a headless run.
inline void FailOnToolkitAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                                const wxString& msg)
{
    // One check of the toolkit's own is no fault of ours: its child-process signal handler writes a
    // byte to its wake-up pipe per signal, and its reader expects to find exactly one. Two child
    // processes of a test ending before the event loop reads (tests fork writers and launch
    // programs) leave two, which is harmless; failing the test then running would fail an
    // innocent one at random.
    if (file.EndsWith(wxS("wakeuppipe.cpp"))) {
        fprintf(stderr, "toolkit check passed over: %s\n", static_cast<const char*>(msg.utf8_str()));
        return;
    }
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "toolkit assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
        << msg.utf8_str().data();
}

} // namespace quobe::test
