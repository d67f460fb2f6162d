#pragma once

// The application's shortcut manager: the plain manager, with no accelerators of its own beyond
// the shortcut list's.

#include "tools/wxShortcutManager.h"

class qbShortcutManager : public wxShortcutManager
{
public:
    qbShortcutManager() = default;
    ~qbShortcutManager() override = default;

    std::vector<wxAcceleratorEntry> GetExtraAccelerators() override { return {}; }
};
