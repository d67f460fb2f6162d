#pragma once

// Process-wide display scaling: logical sizes to pixels on high-resolution
// screens, and the snapping of a wanted bitmap size to one that is available.
// The application fills the state from its advanced settings before any window
// exists; everything runs on the user-interface thread.

#include <wx/gdicmn.h>

#include <vector>

class wxWindow;

enum
{
    BITMAP_SIZE_EXACT = 0,      // never snap
    BITMAP_SIZE_PREFERENCE = 1, // always take the preferred neighbour
    BITMAP_SIZE_AUTO = 2        // take the nearer neighbour
};

bool IsDisplayScalingEnabled();
void SetDisplayScalingEnabled(bool enable);
double GetUserScaleFactor();
void SetUserScaleFactor(double factor);
int GetBaseDpi();
int GetBitmapSizeMode();
void SetBitmapSizeMode(int mode);
// Percent: the largest relative distance at which a listed size is still taken.
int GetBitmapSnapThreshold();
bool GetPreferSmallerBitmaps();
void SetPreferSmallerBitmaps(bool preferSmaller);
bool GetArtBitmapSetsEnabled();
void SetArtBitmapSetsEnabled(bool enable);
bool IsProcessDPIAware();

// The screen's vertical pixels per inch times the user factor over the base
// resolution; 1.0 with scaling off. The screen is asked on every call: callers
// scaling many values should ask once. The window is not consulted.
double GetDisplayScaleFactor();
double GetDisplayScaleFactor(const wxWindow* window);
// Rounded half away from zero.
int ScaleForDPI(int value);
int ScaleForDPI(int value, const wxWindow* window);
// The default size (-1, -1) passes unchanged; any other size is scaled in both components.
wxSize ScaleSizeForDPI(const wxSize& size);

// Bitmaps are drawn at the display's own resolution on this platform: always 1.0.
double GetContentScaleFactor();
double GetContentScaleFactor(const wxWindow* window);
// Always false here; factor (when given) becomes 1.0 and callers draw at that.
bool HasHighResolutionDisplay(const wxWindow* window, double* factor);
bool SupportsHighResolutionDisplays();

// Remembers the process's declared awareness; enabling asks MakeProcessDPIAware.
void SetDPIAware(bool enable);
// GTK applications draw in logical pixels that the toolkit scales for the
// display: the process is aware by nature and there is nothing to declare.
bool MakeProcessDPIAware();

// The standard icon sizes in their order: 16, 24, 32, 48, 64, 128.
const std::vector<int>& GetStandardIconSizes();

// The size a record of a bitmap list is listed under; further record types
// add an overload of their own.
inline int NearestSizeKey(int size)
{
    return size;
}
inline int NearestSizeKey(const wxSize& size)
{
    return size.x;
}

namespace NearestSizeDetail {

int Distance(int size, int value);
// -1 none, 0 the lower candidate, 1 the upper one, under the global mode,
// threshold and preference.
int Choose(int lower, int lowerDistance, int upper, int upperDistance);

// Lower: the first of the largest sizes <= value; upper: the first of the
// smallest >= value. Distances in percent of value, rounded. -1 for a missing one.
template <class Record>
bool FindIndices(const std::vector<Record>& records, int value, int& lower, int& lowerDistance, int& upper,
                 int& upperDistance)
{
    lower = upper = -1;
    lowerDistance = upperDistance = 0;
    if (value == 0 || records.empty())
        return false;
    for (size_t i = 0; i < records.size(); ++i) {
        const int size = NearestSizeKey(records[i]);
        if (size <= value && (lower == -1 || size > NearestSizeKey(records[lower])))
            lower = static_cast<int>(i);
        if (size >= value && (upper == -1 || size < NearestSizeKey(records[upper])))
            upper = static_cast<int>(i);
    }
    if (lower != -1)
        lowerDistance = Distance(NearestSizeKey(records[lower]), value);
    if (upper != -1)
        upperDistance = Distance(NearestSizeKey(records[upper]), value);
    return true;
}

} // namespace NearestSizeDetail

// Sizes form: lower and upper are the neighbouring sizes themselves. False
// (outputs -1 and 0) for a value of 0 or an empty list.
bool FindNearestSizes(const std::vector<int>& sizes, int value, int& lower, int& lowerDistance, int& upper,
                      int& upperDistance);
// Records form: lower and upper are indices into the list.
template <class Record>
bool FindNearestSizes(const std::vector<Record>& records, int value, int& lower, int& lowerDistance,
                      int& upper, int& upperDistance)
{
    return NearestSizeDetail::FindIndices(records, value, lower, lowerDistance, upper, upperDistance);
}

// The index of the entry the requested size snaps to under the global bitmap
// settings, or -1 for no snap (mode exact, a request of 0 or less, an empty list).
template <class Record> int NearestSizeIndex(const std::vector<Record>& records, const wxSize& size)
{
    if (GetBitmapSizeMode() == BITMAP_SIZE_EXACT || size.x <= 0)
        return -1;
    int lower, lowerDistance, upper, upperDistance;
    if (!NearestSizeDetail::FindIndices(records, size.x, lower, lowerDistance, upper, upperDistance))
        return -1;
    switch (NearestSizeDetail::Choose(lower, lowerDistance, upper, upperDistance)) {
    case 0:
        return lower;
    case 1:
        return upper;
    default:
        return -1;
    }
}

// The snapped size as a square, or the requested size when nothing is taken.
wxSize NearestStandardSize(const wxSize& size, const std::vector<int>& sizes);
wxSize GetNearestIconSize(const wxSize& size);

class wxConfigBase;

// Fills the state from the advanced settings, before any window exists:
// "AdvancedSettings/Display scaling" (default on), "AdvancedSettings/Custom
// display scale" (a number written with "." or ",", or "(auto)"), and
// "AdvancedSettings/Scale bitmaps" ("Exact", "Smaller", "Larger", "Auto").
// Missing or unknown values leave the state as it is.
void LoadDisplayScalingSettings(wxConfigBase& config);
