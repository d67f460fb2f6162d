// Feeds arbitrary bytes to the two readers of files users exchange: "*.configs" build
// configurations and the "commands.dat" store. Nothing may crash, hang or allocate far beyond the
// input (run with -malloc_limit_mb); whatever was read must write out again.
//
// The first input byte picks the reader: even for configurations, odd for commands.

#include "project/qbBuildConfiguration.h"
#include "tools/wxEditorCommands.h"

#include <wx/datstrm.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdint>
#include <cstdlib>

namespace {

class QuietCommandManager : public wxEditorCommandManager
{
public:
    bool ShowNoCommandMessage(const wxString&) override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static wxInitializer initializer;
    if (!initializer.IsOk())
        std::abort();
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    wxMemoryInputStream input(data + 1, size - 1);
    wxMemoryOutputStream output;
    if (data[0] % 2 == 0) {
        qbBuildConfigurations configurations;
        configurations.Load(input);
        if (configurations.GetCount() == 0 || !configurations.Save(output))
            std::abort();
    } else {
        QuietCommandManager commands;
        wxDataInputStream in(input);
        commands.Read(input, in);
        wxDataOutputStream out(output);
        if (!commands.Write(output, out))
            std::abort();
    }
    return 0;
}
