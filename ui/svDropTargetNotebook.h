#pragma once

// A tabbed notebook that takes tabs dragged out of another notebook only for an agreed set of
// windows, so that tool pages can be moved between the frame's notebooks while documents and
// panels that depend on their place stay where they are.

#include <wx/aui/auibook.h>

#include <unordered_set>
#include <vector>

class svDropTargetNotebook : public wxAuiNotebook
{
public:
    svDropTargetNotebook() = default;
    svDropTargetNotebook(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxAUI_NB_DEFAULT_STYLE)
    {
        Create(parent, id, pos, size, style);
    }

    // The notebook's inner docking manager floats and hints as the frame's own does.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxAUI_NB_DEFAULT_STYLE);

    // Replaces the ids of the windows this notebook accepts from other notebooks.
    void SetAcceptedIds(const std::vector<int>& ids);
    bool IsAcceptedId(int id) const { return m_acceptedIds.count(id) != 0; }

    // Whether a page dragged out of the source notebook may be dropped here: never the only page
    // of its notebook (that would leave an empty notebook behind), and only an accepted window.
    bool AllowsDrop(const wxAuiNotebook* source, int pageIndex) const;

    // Allow floating, transparent hint, hint fade, no venetian-blinds fade, live resize.
    static constexpr unsigned int InnerManagerFlags = 457;

private:
    void OnAllowDrop(wxAuiNotebookEvent& event);

    std::unordered_set<int> m_acceptedIds;

    wxDECLARE_DYNAMIC_CLASS(svDropTargetNotebook);
    wxDECLARE_EVENT_TABLE();
};
