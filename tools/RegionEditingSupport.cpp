/*
 * Lets the documents library open the region properties dialog without depending on it, through a
 * service object that is installed at start and removed at the end.
 */
#include "tools/RegionEditingSupport.h"

#include "documents/RegionEditingServices.h"
#include "project/qbFixedLayoutRegionProperties.h"
#include "tools/qbRegionPropertiesDialog.h"

namespace {

class RegionEditingSupport : public qbRegionEditingServices
{
public:
    bool EditRegionProperties(qbFixedLayoutRegionProperties& region, const wxString& title, bool readOnly,
                              wxWindow* parent) override
    {
        // Dialog units scale with the parent's font, so without a parent the default size is used.
        qbRegionPropertiesDialog dialog(&region, parent, wxID_ANY, title, wxDefaultPosition,
                                        parent ? parent->ConvertDialogToPixels(wxSize(267, 185)) : wxDefaultSize);
        dialog.SetReadOnly(readOnly);
        return dialog.ShowModal() == wxID_OK;
    }
};

// Static, so the installed pointer stays valid until it is removed.
RegionEditingSupport g_support;

} // namespace

void InstallRegionEditingSupport()
{
    qbRegionEditingServices::Install(&g_support);
}

void RemoveRegionEditingSupport()
{
    qbRegionEditingServices::Install(nullptr);
}
