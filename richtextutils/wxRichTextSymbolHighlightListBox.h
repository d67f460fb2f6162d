#pragma once

// The highlight definitions of a manager as an HTML list, each with a check picture that switches the
// definition on and off, a swatch of its colour and its name.

#include <wx/htmllbox.h>

class wxRichTextSymbolHighlightDefinition;
class wxRichTextSymbolHighlightManager;

class wxRichTextSymbolHighlightListBox : public wxHtmlListBox
{
public:
    wxRichTextSymbolHighlightListBox(wxWindow* parent, wxWindowID id = wxID_ANY,
                                     const wxPoint& pos = wxDefaultPosition,
                                     const wxSize& size = wxDefaultSize, long style = 0);
    ~wxRichTextSymbolHighlightListBox() override;

    // Not owned.
    void SetManager(wxRichTextSymbolHighlightManager* manager) { m_manager = manager; }
    wxRichTextSymbolHighlightManager* GetManager() const { return m_manager; }
    // Takes the item count from the manager and redraws.
    void UpdateList();
    // Null without a manager or for an index out of range.
    wxRichTextSymbolHighlightDefinition* GetDefinition(int index) const;

    // The clicks left of this many pixels (before scaling) fall on the check picture.
    static const int CheckAreaWidth = 25;
    // The number of list boxes alive, which share the check pictures.
    static int GetLiveCount() { return sm_liveCount; }

protected:
    wxString OnGetItem(size_t n) const override;

private:
    void OnLeftDown(wxMouseEvent& event);

    wxRichTextSymbolHighlightManager* m_manager = nullptr;

    static int sm_liveCount;

    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxRichTextSymbolHighlightListBox);
};
