#pragma once

// The book message window keeps its own record of the settings it reads and changes. The
// application fills that record once its settings are loaded, hears every change the window makes,
// and stores the record's keys with its settings.

class qbSettings;
class wxConfigBase;

void ApplyMessageWindowSettings(qbSettings& settings, wxConfigBase& config);
void StoreMessageWindowSettings(qbSettings& settings, wxConfigBase& config);
// The advice for the program's own messages, owned by the application.
class ebEpubHints;
ebEpubHints& GetProgramMessageHints();
