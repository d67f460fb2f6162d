#pragma once

// The project the compile program tests share: its own configuration and a second one, "Second",
// each writing only a text book in one file, named "<file>-plain" and "<file>-second".

#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"

namespace quobe::test::program {

inline void UseTwoTextBookConfigurations(qbProject& project)
{
    qbBuildConfigurations& configurations = project.GetProjectData().m_configurations;
    qbBuildConfiguration second(*configurations.GetItem(0));
    second.SetName("Second");
    configurations.AddConfiguration(second);
    const char* names[] = {"plain", "second"};
    for (int i = 0; i < 2; ++i) {
        qbBuildConfiguration* configuration = configurations.GetItem(i);
        configuration->SetAllFormatsEnabled(false);
        configuration->SetFormatEnabled("txt", true);
        configuration->SetString("Text packaging", "Single file");
        configuration->SetString("Book file name", wxString("%FILENAME%-") + names[i]);
    }
}

} // namespace quobe::test::program
