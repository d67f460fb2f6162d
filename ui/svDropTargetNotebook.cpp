/*
 * Decides whether a tab dragged from another notebook may land here. The toolkit's query reaches
 * OnAllowDrop, which asks AllowsDrop to match the dragged page's window id against m_acceptedIds.
 * That set starts empty, so no such drop is allowed until SetAcceptedIds is called.
 */
#include "ui/svDropTargetNotebook.h"

wxIMPLEMENT_DYNAMIC_CLASS(svDropTargetNotebook, wxAuiNotebook);

wxBEGIN_EVENT_TABLE(svDropTargetNotebook, wxAuiNotebook)
    EVT_AUINOTEBOOK_ALLOW_DND(wxID_ANY, svDropTargetNotebook::OnAllowDrop) wxEND_EVENT_TABLE()

        bool svDropTargetNotebook::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                          const wxSize& size, long style)
{
    if (!wxAuiNotebook::Create(parent, id, pos, size, style))
        return false;
    // Comes after the base Create so that these flags are the ones that remain.
    m_mgr.SetFlags(InnerManagerFlags);
    return true;
}

void svDropTargetNotebook::SetAcceptedIds(const std::vector<int>& ids)
{
    m_acceptedIds = std::unordered_set<int>(ids.begin(), ids.end());
}

bool svDropTargetNotebook::AllowsDrop(const wxAuiNotebook* source, int pageIndex) const
{
    if (!source || source->GetPageCount() == 1)
        return false;
    // Also covers a source without pages, where no index is in range.
    if (pageIndex < 0 || static_cast<size_t>(pageIndex) >= source->GetPageCount())
        return false;
    const wxWindow* page = source->GetPage(static_cast<size_t>(pageIndex));
    return page && IsAcceptedId(page->GetId());
}

void svDropTargetNotebook::OnAllowDrop(wxAuiNotebookEvent& event)
{
    // The toolkit vetoes the drop before asking; only a positive answer changes that.
    auto* source = wxDynamicCast(event.GetEventObject(), wxAuiNotebook);
    // If the event's object is not a notebook, source is null and the veto stands.
    if (AllowsDrop(source, event.GetOldSelection()))
        event.Allow();
}
