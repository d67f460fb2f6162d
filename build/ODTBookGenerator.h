#pragma once

// The OpenDocument generator: the book's sections, or a choice of scraps, as one .odt file.

// Registers the generator under "odt"; RemoveODTBookGenerator takes it away again.
void InstallODTBookGenerator();
void RemoveODTBookGenerator();
