#pragma once

// What a compile says about the configuration and the project themselves, rather than about the
// text: settings that make the book fail validation, be refused by a store or look wrong on a
// device. None of them stops the build.

class qbBuildConfiguration;
class qbProject;

// Before the book is made: style fonts, popup footnotes, a configuration without a format, and
// documents under Content that will never reach the book. True when some format is enabled.
bool ReportConfigurationChecksBeforeGeneration(qbProject& project, const qbBuildConfiguration* configuration);

// Once the book is made: contents, metadata, the book file name, sections, the cover and format
// combinations. fixedLayoutBuild: the build made fixed-layout pages.
void ReportConfigurationChecksAfterGeneration(qbProject& project, const qbBuildConfiguration* configuration,
                                              bool fixedLayoutBuild);
