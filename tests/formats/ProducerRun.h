#pragma once

// Real producers (Pandoc, LibreOffice, calibre) run for the reader tests: in the test's folder,
// with that folder as their home, so that no profile of the user's is read or changed.

#include "support/ChildProcess.h"

#include <wx/filename.h>
#include <wx/string.h>

#include <string>
#include <vector>

namespace quobe::test {

// False (with what the producer said) when it did not make its output.
inline bool Produce(const std::string& program, const std::vector<std::string>& arguments, const wxString& folder,
                    const wxString& output, std::string& said)
{
    ChildOptions options;
    options.folder = folder.ToStdString();
    options.output = (folder + "/producer.log").ToStdString();
    options.noInput = true;
    options.environment["HOME"] = folder.ToStdString();
    ChildProcess child(program, arguments, options);
    const bool ended = child.WaitForExit(240);
    said = child.Output();
    return ended && child.Status() == 0 && wxFileName::FileExists(output);
}

} // namespace quobe::test
