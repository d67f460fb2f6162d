#pragma once

// What the book section properties dialog needs from this library: another project file opened
// read-only, from a private copy, for choosing the section a section includes.
void InstallSectionPropertiesSupport();
void RemoveSectionPropertiesSupport();
