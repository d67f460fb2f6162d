/*
 * Gives the launcher its console entry point, which creates and runs a LauncherApp.
 */
#include "launcher/LauncherApp.h"

wxIMPLEMENT_APP_CONSOLE(LauncherApp);
