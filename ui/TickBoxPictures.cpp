/*
 * Supplies a matching pair of check-box pictures, from the theme or drawn pixel by pixel, and
 * looks after the in-memory files they can be served from.
 */
#include "ui/TickBoxPictures.h"

#include "foundation/ArtBitmapSet.h"
#include "foundation/DisplayScaling.h"

#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/log.h>

namespace {

// A bevelled 16 x 16 box, ticked or not, for themes without check-box pictures.
wxBitmap DrawTickBox(bool ticked)
{
    wxImage image(16, 16);
    // All pixels start transparent and put makes them opaque, so the outermost ring, which nothing
    // draws on, stays clear.
    image.InitAlpha();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.SetAlpha(x, y, 0);
    auto put = [&image](int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        image.SetRGB(x, y, r, g, b);
        image.SetAlpha(x, y, 255);
    };
    // Grey on the top and left against lighter grey on the bottom and right gives the sunken look.
    for (int i = 1; i < 15; ++i) {
        put(i, 1, 0x80, 0x80, 0x80);
        put(1, i, 0x80, 0x80, 0x80);
        put(i, 14, 0xc0, 0xc0, 0xc0);
        put(14, i, 0xc0, 0xc0, 0xc0);
    }
    for (int i = 2; i < 14; ++i) {
        put(i, 2, 0, 0, 0);
        put(2, i, 0, 0, 0);
    }
    for (int y = 3; y < 14; ++y)
        for (int x = 3; x < 14; ++x)
            put(x, y, 0xff, 0xff, 0xff);
    if (ticked) {
        // A short stroke down to the right, then a long one up.
        const int stroke[][2] = {{4, 7}, {5, 8}, {6, 9}, {7, 8}, {8, 7}, {9, 6}, {10, 5}, {11, 4}};
        // Each point is doubled by the pixel below it, which makes the stroke two pixels high.
        for (const auto& p : stroke) {
            put(p[0], p[1], 0, 0, 0);
            put(p[0], p[1] + 1, 0, 0, 0);
        }
    }
    return wxBitmap(image);
}

wxBitmap TickBitmap(const wxChar* artId)
{
    ArtBitmapSet set(artId, ArtBitmapEntry::KindArtProvider, 16, 24, 32, 48, 64, 128);
    return set.GetBitmap(ScaleSizeForDPI(wxSize(16, 16)));
}

} // namespace

void GetTickBoxPictures(wxBitmap& checked, wxBitmap& unchecked)
{
    checked = TickBitmap(wxT("wxART_CHECKBOX_CHECKED"));
    unchecked = TickBitmap(wxT("wxART_CHECKBOX_UNCHECKED"));
    // Both are replaced even if just one is missing, so that the pair looks alike. The drawn ones
    // stay at 16 by 16, without scaling.
    if (!checked.IsOk() || !unchecked.IsOk()) {
        checked = DrawTickBox(true);
        unchecked = DrawTickBox(false);
    }
}

void EnsureMemoryFileSystem()
{
    // The file need not exist: the test is whether a handler accepts such a path. This makes
    // repeated calls harmless. The file system takes ownership of the handler.
    if (!wxFileSystem::HasHandlerForPath(wxT("memory:x.png")))
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
}

void RemoveMemoryFileQuietly(const wxString& name)
{
    // Holds back log messages until the function returns, as removing an unknown name would log an
    // error.
    wxLogNull quiet;
    wxMemoryFSHandler::RemoveFile(name);
}
