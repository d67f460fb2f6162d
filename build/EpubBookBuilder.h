#pragma once

// The Epub and Kindle format of a compile: registered with the format dispatcher at start-up.

// Registers the Epub/Kindle generator under "epub"; RemoveEpubBookGenerator takes it away again.
void InstallEpubBookGenerator();
void RemoveEpubBookGenerator();
