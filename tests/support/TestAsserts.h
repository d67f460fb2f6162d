#pragma once

#include <gtest/gtest.h>
#include <wx/debug.h>

namespace quobe::test {

// A toolkit assertion in a test is a fault of ours: report it as a test failure
// instead of the toolkit's dialog, which would hang a headless run.
inline void FailOnToolkitAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                                const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "toolkit assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
        << msg.utf8_str().data();
}

} // namespace quobe::test
