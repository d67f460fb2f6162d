#pragma once

// The panel a view makes for itself inside a container: the header above, the view's main
// control below.

#include <wx/panel.h>

class tsHeaderWindow;
class tsView;

class tsViewContainerWindow : public wxPanel
{
public:
    tsViewContainerWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxSize(100, 100),
                          long style = wxCLIP_CHILDREN | wxBORDER_NONE);
    ~tsViewContainerWindow() override;

    bool AcceptsFocus() const override { return false; }
    // Makes the header unless there is one; bit 0 of the flags lets the user add tags.
    virtual void CreateHeader(int flags);
    virtual void SetHeaderTitle(const wxString& title);
    virtual void HideHeader();

    tsHeaderWindow* GetHeader() const { return m_header; }
    bool IsHeaderShown() const;
    wxWindow* GetContent() const { return m_content; }
    void SetContent(wxWindow* content) { m_content = content; }
    tsView* GetView() const { return m_view; }
    void SetView(tsView* view) { m_view = view; }

    void LayoutPanel();

protected:
    void OnSize(wxSizeEvent& event);

private:
    tsHeaderWindow* m_header = nullptr;
    wxWindow* m_content = nullptr;
    tsView* m_view = nullptr;

    wxDECLARE_CLASS(tsViewContainerWindow);
    wxDECLARE_EVENT_TABLE();
};
