#pragma once

// The program's icons by art id, pushed in front of the toolkit's own provider at start-up. Every
// icon is a drawing of our own, rendered at the size asked for; an id without a drawing answers the
// null bitmap and the toolkit's provider is asked next.

#include <wx/artprov.h>

class qbArtProvider : public wxArtProvider
{
public:
    qbArtProvider() = default;

    // The table look-up at the requested width; the null bitmap for an id without a drawing.
    virtual wxBitmap CreateBitmapForSize(const wxArtID& id, const wxArtClient& client, const wxSize& size);
    // The same in the light or the dark colour scheme (CreateBitmapForSize follows the system's):
    // the few ids with a drawing of their own for dark windows get it.
    wxBitmap CreateBitmapForScheme(const wxArtID& id, const wxArtClient& client, const wxSize& size,
                                   bool dark);

    // Whether the id has a drawing of its own.
    static bool HasArt(const wxArtID& id);
    // Every id with a drawing, in table order.
    static wxArrayString GetArtIds();

protected:
    wxBitmap CreateBitmap(const wxArtID& id, const wxArtClient& client, const wxSize& size) override;
};

// The size a toolbar or dialog icon is drawn at when the caller gives none.
wxSize qbArtDefaultSize(const wxArtClient& client);
