/*
 * Multiplies pixel sizes by one process-wide factor.
 */
#include "ui/UiScaling.h"

#include <cmath>

namespace {

double s_scaleFactor = 1.0;

} // namespace

double UiDisplayScaleFactor()
{
    return s_scaleFactor;
}

void SetUiDisplayScaleFactor(double factor)
{
    // Zero, negative and NaN factors all fail the comparison and become 1.0.
    s_scaleFactor = factor > 0.0 ? factor : 1.0;
}

int UiScaleForDPI(int value)
{
    return static_cast<int>(std::lround(value * s_scaleFactor));
}

wxSize UiScaleSizeForDPI(const wxSize& size)
{
    if (size == wxDefaultSize)
        return size;
    return wxSize(UiScaleForDPI(size.x), UiScaleForDPI(size.y));
}
