#pragma once

// Installs what a book build asks of the application: its settings, the log window and the
// user's attention. Called once at start-up.
void InstallBuildHost();
