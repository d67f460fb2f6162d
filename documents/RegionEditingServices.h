#pragma once

// The region dialog a fixed-layout page's properties open, which belongs to the properties pages
// above this library; they install it at start-up. Until then (and in tests that install nothing)
// no region can be edited from here.

#include "foundation/InstalledServices.h"

#include <wx/string.h>

class qbFixedLayoutRegionProperties;
class wxWindow;

class qbRegionEditingServices : public qbInstalledServices<qbRegionEditingServices>
{
public:
    virtual ~qbRegionEditingServices() = default;

    // Shows the region in the region dialog with the title; true on OK, with the region as the
    // dialog left it. A read-only dialog changes nothing.
    virtual bool EditRegionProperties(qbFixedLayoutRegionProperties&, const wxString&, bool, wxWindow*)
    {
        return false;
    }
};
