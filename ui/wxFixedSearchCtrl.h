#pragma once

// The toolkit's search field with a best height that can be pinned (to line up with its neighbours),
// with Tab in its text field moving on to the next control instead of being swallowed, and never
// narrower than its icons: GTK warns when it has to draw the field's search icon in less room than
// the icon takes, which a pane laid out while still collapsed asks of it.

#include <wx/srchctrl.h>

class wxFixedSearchCtrl : public wxSearchCtrl
{
public:
    wxFixedSearchCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = 0, const wxValidator& validator = wxDefaultValidator,
                      const wxString& name = wxASCII_STR(wxSearchCtrlNameStr));
    ~wxFixedSearchCtrl() override;

    int GetFixedHeight() const { return m_fixedHeight; }

protected:
    wxSize DoGetBestSize() const override;
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    void OnTextKeyDown(wxKeyEvent& event);

    int NarrowestWidth() const;

    int m_fixedHeight = -1;
    wxTextCtrl* m_text = nullptr;
};

// The first direct child of the window that is a text control; none without one.
wxTextCtrl* FindChildTextCtrl(wxWindow* window);
