#pragma once

// The recordings a book's media overlays play: a section's timing sets name them wherever the
// project keeps them, but a book can only play what it carries beside the overlay.

#include "documents/qbSectionProperties.h"

#include <wx/string.h>

class ebEpubGenerator;
class wxSMILFileBundle;
class wxSMILNode;

// Sections keep their timing records even when they hold no timing set; only a set to follow makes an
// overlay with audio (an overlay without one is an empty file the validator rejects).
bool HasTimingSets(const qbSectionProperties& properties);

// A copy of the properties whose timing sets name each recording by its bare file name, the name
// it has in the build's content folder; each recording is listed once in the build's file list to
// be copied there. A relative name is taken from the project folder. Recordings that are not there
// keep their names (the overlay builder reports what it cannot match).
qbSectionProperties WithBookRecordings(const qbSectionProperties& properties, const wxString& projectFolder,
                                       ebEpubGenerator& generator);

// A copy of the properties with the bundle as their timings.
qbSectionProperties WithTimings(const qbSectionProperties& properties, const wxSMILFileBundle& bundle);

// The spoken length of an overlay: the sum of the lengths of its clips.
double OverlayDuration(const wxSMILNode& node);
