#pragma once

// What the compile tells the writer once the book is made: how the text is formatted (blank
// paragraphs, direct formatting, text sizes, line spacing), which embedded fonts the text never
// uses, and page settings that fixed-layout readers will not honour.

class qbBuildConfiguration;
class qbProject;

// Reads the build state the section preparation filled.
void ReportFormattingStatistics(qbProject& project, const qbBuildConfiguration& configuration, bool fixedLayout);
void ReportEmbeddedFonts(qbProject& project, const qbBuildConfiguration& configuration);
// Only for a fixed-layout build.
void ReportFixedLayoutSettings(qbProject& project, const qbBuildConfiguration& configuration);
