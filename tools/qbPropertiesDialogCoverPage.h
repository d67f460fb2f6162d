#pragma once

// The "Cover" page of the project properties: which cover design the book uses. The designs
// themselves (their list, preview and designer) come with the cover design model; until then the
// page shows the design that the current configuration's "Cover design" option names.

#include <wx/panel.h>

class wxChoice;

class qbPropertiesDialogCoverPage : public wxPanel
{
public:
    enum
    {
        ID_COVER_PAGE = 26704,
        ID_DESIGN_LIST = 26706
    };

    qbPropertiesDialogCoverPage() = default;
    qbPropertiesDialogCoverPage(wxWindow* parent, wxWindowID id = ID_COVER_PAGE,
                                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                long style = wxTAB_TRAVERSAL)
    {
        Create(parent, id, pos, size, style);
    }
    bool Create(wxWindow* parent, wxWindowID id = ID_COVER_PAGE, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Refills the list from the open dialog's working copy, keeping the selection where it can.
    void UpdateDesignList();
    // The name of the design chosen in the list; empty when none.
    wxString GetSelectedDesignName() const;
    wxChoice* GetDesignList() const { return m_designList; }

    bool TransferDataToWindow() override;

private:
    void CreateControls();

    wxChoice* m_designList = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbPropertiesDialogCoverPage);
};
