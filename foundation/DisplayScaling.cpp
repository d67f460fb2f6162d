/*
 * Keeps the process's scaling settings in one static struct and derives pixel sizes and bitmap
 * choices from it. Scaling functions multiply by a factor worked out anew on each call, so a
 * changed setting takes effect at the next call, while sizes already computed stay as they were.
 * Bitmap snapping finds the neighbours of a wanted size, measures their distance in percent and
 * lets the mode, threshold and preference pick one. The loader writes through the same setters as
 * other callers, so it should run before sizes are asked for.
 */
#include "foundation/DisplayScaling.h"

#include "foundation/TextConversions.h"

#include <wx/confbase.h>
#include <wx/dcscreen.h>

#include <cstdlib>

namespace {

// Plain process-wide values, read and written on the user-interface thread only.
struct DisplayScalingState
{
    bool scalingEnabled = true;
    double userScaleFactor = 1.0;
    // Divisor of the scale factor, so it must never be 0; it has no setter here.
    int baseDpi = 96;
    int bitmapSizeMode = BITMAP_SIZE_PREFERENCE;
    // In percent of the wanted size, not in pixels.
    int snapThreshold = 25;
    bool preferSmaller = false;
    bool artBitmapSetsEnabled = false;
    bool processDPIAware = false;
};

DisplayScalingState& State()
{
    // Built on the first call, so the defaults are in place however early a caller asks.
    static DisplayScalingState state;
    return state;
}

} // namespace

bool IsDisplayScalingEnabled()
{
    return State().scalingEnabled;
}

void SetDisplayScalingEnabled(bool enable)
{
    State().scalingEnabled = enable;
}

double GetUserScaleFactor()
{
    return State().userScaleFactor;
}

void SetUserScaleFactor(double factor)
{
    State().userScaleFactor = factor;
}

int GetBaseDpi()
{
    return State().baseDpi;
}

int GetBitmapSizeMode()
{
    return State().bitmapSizeMode;
}

void SetBitmapSizeMode(int mode)
{
    State().bitmapSizeMode = mode;
}

int GetBitmapSnapThreshold()
{
    return State().snapThreshold;
}

bool GetPreferSmallerBitmaps()
{
    return State().preferSmaller;
}

void SetPreferSmallerBitmaps(bool preferSmaller)
{
    State().preferSmaller = preferSmaller;
}

bool GetArtBitmapSetsEnabled()
{
    return State().artBitmapSetsEnabled;
}

void SetArtBitmapSetsEnabled(bool enable)
{
    State().artBitmapSetsEnabled = enable;
}

bool IsProcessDPIAware()
{
    return State().processDPIAware;
}

double GetDisplayScaleFactor()
{
    const DisplayScalingState& state = State();
    if (!state.scalingEnabled)
        return 1.0;
    wxScreenDC dc;
    const double pixelsPerInch = dc.GetPPI().y;
    // At 144 pixels per inch, a user factor of 1.0 and a base of 96 this gives 1.5; a user factor
    // of 2.0 makes it 3.0.
    return pixelsPerInch * state.userScaleFactor / state.baseDpi;
}

double GetDisplayScaleFactor(const wxWindow*)
{
    return GetDisplayScaleFactor();
}

int ScaleForDPI(int value)
{
    // With a factor of 1.5, a value of 5 becomes 7.5 and is rounded to 8. Each call opens a screen
    // device context through the factor.
    return RoundToInt(value * GetDisplayScaleFactor());
}

int ScaleForDPI(int value, const wxWindow*)
{
    return ScaleForDPI(value);
}

wxSize ScaleSizeForDPI(const wxSize& size)
{
    // (-1, -1) means "no size given"; scaled by 2 it would become (-2, -2), which no longer
    // compares equal to the default.
    if (size == wxDefaultSize)
        return size;
    // Asked once for both components, which saves a second look at the screen.
    const double factor = GetDisplayScaleFactor();
    return wxSize(RoundToInt(size.x * factor), RoundToInt(size.y * factor));
}

double GetContentScaleFactor()
{
    return 1.0;
}

double GetContentScaleFactor(const wxWindow*)
{
    return 1.0;
}

bool HasHighResolutionDisplay(const wxWindow*, double* factor)
{
    if (factor)
        *factor = 1.0;
    return false;
}

bool SupportsHighResolutionDisplays()
{
    return false;
}

void SetDPIAware(bool enable)
{
    State().processDPIAware = enable ? MakeProcessDPIAware() : false;
}

bool MakeProcessDPIAware()
{
    return true;
}

const std::vector<int>& GetStandardIconSizes()
{
    static const std::vector<int> sizes = {16, 24, 32, 48, 64, 128};
    return sizes;
}

int NearestSizeDetail::Distance(int size, int value)
{
    // Wanting 20, both 16 and 24 are 4 away, 4 * 100 / 20 = 20 percent. The value must not be 0,
    // which FindIndices rules out beforehand. Subtracting as doubles avoids integer overflow.
    return RoundToInt(std::abs(static_cast<double>(size) - value) * 100.0 / value);
}

int NearestSizeDetail::Choose(int lower, int lowerDistance, int upper, int upperDistance)
{
    const int mode = GetBitmapSizeMode();
    const int threshold = GetBitmapSnapThreshold();
    const bool preferSmaller = GetPreferSmallerBitmaps();
    if (lower == -1 && upper == -1)
        return -1;
    // With one neighbour the preference for smaller or larger has no say. Outside the preference
    // mode the threshold still holds: wanting 200 with 128 as the largest size is 36 percent off,
    // beyond 25, so nothing is taken.
    if (lower == -1 || upper == -1) {
        const int distance = lower != -1 ? lowerDistance : upperDistance;
        if (mode == BITMAP_SIZE_PREFERENCE || distance <= threshold)
            return lower != -1 ? 0 : 1;
        return -1;
    }
    // An exact match lands here too: both candidates are then the same entry at distance 0, so
    // either answer gives the same size.
    if (lowerDistance == upperDistance) {
        if (mode != BITMAP_SIZE_PREFERENCE && lowerDistance > threshold)
            return -1;
        return preferSmaller ? 0 : 1;
    }
    if (mode == BITMAP_SIZE_PREFERENCE)
        return preferSmaller ? 0 : 1;
    // Wanting 30 from 24 (20 percent) and 32 (7 percent), the automatic mode takes 32.
    const int nearer = lowerDistance < upperDistance ? 0 : 1;
    const int distance = nearer == 0 ? lowerDistance : upperDistance;
    if (mode == BITMAP_SIZE_AUTO || distance <= threshold)
        return nearer;
    return -1;
}

bool FindNearestSizes(const std::vector<int>& sizes, int value, int& lower, int& lowerDistance, int& upper,
                      int& upperDistance)
{
    if (!NearestSizeDetail::FindIndices(sizes, value, lower, lowerDistance, upper, upperDistance))
        return false;
    // Turns the indices into the sizes they stand for; -1 must be kept out of the subscript.
    lower = lower != -1 ? sizes[lower] : -1;
    upper = upper != -1 ? sizes[upper] : -1;
    return true;
}

wxSize NearestStandardSize(const wxSize& size, const std::vector<int>& sizes)
{
    const int index = NearestSizeIndex(sizes, size);
    // Only the width is looked up, so under the starting settings a request of 20 x 40 ties
    // between 16 and 24 and comes back as 24 x 24.
    return index == -1 ? size : wxSize(sizes[index], sizes[index]);
}

wxSize GetNearestIconSize(const wxSize& size)
{
    return NearestStandardSize(size, GetStandardIconSizes());
}

void LoadDisplayScalingSettings(wxConfigBase& config)
{
    bool enabled = true;
    config.Read(wxS("AdvancedSettings/Display scaling"), &enabled, true);
    SetDisplayScalingEnabled(enabled);

    wxString scale;
    // "(auto)" and a missing entry both leave the current user factor alone.
    if (config.Read(wxS("AdvancedSettings/Custom display scale"), &scale) && scale != wxS("(auto)")) {
        const double factor = StringToDouble(scale);
        // A factor of 0 would shrink every window to nothing: only positive ones are taken.
        if (factor != 1.0 && factor > 0.0 && factor <= 10.0)
            SetUserScaleFactor(factor);
    }

    const wxString bitmaps = config.Read(wxS("AdvancedSettings/Scale bitmaps"), wxString());
    if (bitmaps == wxS("Exact")) {
        SetBitmapSizeMode(BITMAP_SIZE_EXACT);
        SetPreferSmallerBitmaps(true);
    } else if (bitmaps == wxS("Smaller")) {
        SetBitmapSizeMode(BITMAP_SIZE_PREFERENCE);
        SetPreferSmallerBitmaps(true);
    } else if (bitmaps == wxS("Larger")) {
        SetBitmapSizeMode(BITMAP_SIZE_PREFERENCE);
        SetPreferSmallerBitmaps(false);
    } else if (bitmaps == wxS("Auto")) {
        SetBitmapSizeMode(BITMAP_SIZE_AUTO);
        SetPreferSmallerBitmaps(false);
    }
}
