#pragma once

// An application that has the preferences: it records the pages it is asked to open them at.

#include "mainframe/FrameHost.h"

#include <vector>

namespace quobe::test {

struct PreferencesRecordingHost : qbFrameHost
{
    bool ShowPreferences(wxWindow*, const wxString& page) override
    {
        pages.push_back(page);
        return true;
    }
    bool ShowAdvancedPreferences(wxWindow*, const wxString& setting) override
    {
        pages.push_back(wxS("Advanced:") + setting);
        return true;
    }
    std::vector<wxString> pages;
};

} // namespace quobe::test
