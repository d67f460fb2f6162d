/*
 * Keeps a list of the living palettes, which enter it in their constructor and leave it in their
 * destructor, so that a closing view can be detached from each one that shows it. The editor
 * palette is a separate, unowned pointer.
 */
#include "documents/ViewPalette.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<qbViewPalette*>& Palettes()
{
    static std::vector<qbViewPalette*> palettes;
    return palettes;
}

qbViewPalette* g_editorPalette = nullptr;

} // namespace

qbViewPalette::qbViewPalette()
{
    Palettes().push_back(this);
}

qbViewPalette::~qbViewPalette()
{
    auto& palettes = Palettes();
    palettes.erase(std::remove(palettes.begin(), palettes.end(), this), palettes.end());
    if (g_editorPalette == this)
        g_editorPalette = nullptr;
}

qbViewPalette* qbViewPalette::GetEditorPalette()
{
    return g_editorPalette;
}

void qbViewPalette::SetEditorPalette(qbViewPalette* palette)
{
    g_editorPalette = palette;
}

void qbViewPalette::ViewClosing(tsView* view)
{
    // A palette with no view may report null, so a null argument would otherwise match it.
    if (!view)
        return;
    // A palette may go away while another detaches: walk a copy.
    const std::vector<qbViewPalette*> palettes = Palettes();
    for (qbViewPalette* palette : palettes) {
        if (palette->GetView() == view)
            palette->DetachView(view);
    }
}
