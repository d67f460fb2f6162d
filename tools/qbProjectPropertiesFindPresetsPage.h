/*
 * Declares a panel that owns a preset source and points to the child panel displaying it. The
 * default constructor makes no window, so Create has to follow it; the other constructor calls
 * Create itself.
 */
#pragma once

// The project properties page that edits the project's own find-and-replace presets, in the
// dialog's working copy: the preset library manager showing only the "Project" collection.

#include "project/qbAdvancedFindPresetCollectionSource.h"

#include <wx/panel.h>

#include <memory>

class wxRichTextAdvancedFindPresetManagerPanel;

class qbProjectPropertiesFindPresetsPage : public wxPanel
{
public:
    enum
    {
        ID_PRESET_MANAGER = 2161
    };

    qbProjectPropertiesFindPresetsPage() = default;
    qbProjectPropertiesFindPresetsPage(wxWindow* parent, wxWindowID id = wxID_ANY,
                                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                       long style = wxTAB_TRAVERSAL)
    {
        Create(parent, id, pos, size, style);
    }
    ~qbProjectPropertiesFindPresetsPage() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    wxRichTextAdvancedFindPresetManagerPanel* GetPresetPanel() const { return m_panel; }

private:
    // Owned by the window tree as a child of this page. Null until CreateControls has run, so
    // GetPresetPanel can return null.
    wxRichTextAdvancedFindPresetManagerPanel* m_panel = nullptr;
    // Lent to m_panel as a raw pointer, so detach it there before resetting or destroying it.
    std::unique_ptr<qbAdvancedFindPresetCollectionSource> m_source;

    wxDECLARE_DYNAMIC_CLASS(qbProjectPropertiesFindPresetsPage);
    wxDECLARE_NO_COPY_CLASS(qbProjectPropertiesFindPresetsPage);
};
