#pragma once

// The strip above a view's content: the document's title, which a click turns into an in-place
// editor that renames the document, and a bar with the document's tags.

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <vector>

class tsContainerWindow;
class tsDocument;
class tsHeaderWindow;

// Window ids inside a header.
enum
{
    tsID_VIEW_HEADER = 605,
    tsID_HEADER_TITLE_EDITOR = 608,
    tsID_HEADER_TAG_BAR = 817
};

// Header style bits as the manager gives them.
enum
{
    tsHEADER_EMBOSSED = 1,
    tsHEADER_CENTRED = 2,
    tsHEADER_SUNKEN_FRAME = 8,
    tsHEADER_BOLD = 16,
    tsHEADER_PLAIN = 32
};

class tsTitleTextCtrl : public wxTextCtrl
{
public:
    tsTitleTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                    const wxSize& size, long style);

protected:
    void OnKillFocus(wxFocusEvent& event);
    void OnEnter(wxCommandEvent& event);

private:
    wxDECLARE_CLASS(tsTitleTextCtrl);
    wxDECLARE_EVENT_TABLE();
};

// The tag names of a document, sorted, each drawn on its tag type's colour, and optionally a
// "+" button after them. A click reports the index of the item under the mouse to the header:
// the number of tags is the add button.
class tsHeaderTagBar : public wxWindow
{
public:
    tsHeaderTagBar(tsHeaderWindow* header, wxWindowID id);

    // Colours pair with names by position; a missing or invalid colour draws grey.
    void SetTags(const wxArrayString& names, const std::vector<wxColour>& colours);
    const wxArrayString& GetTagNames() const { return m_names; }
    bool ShowsTag(const wxString& name) const { return m_names.Index(name) != wxNOT_FOUND; }
    void SetShowAddButton(bool show);
    bool GetShowAddButton() const { return m_showAddButton; }
    wxSize GetRequiredSize() const;
    // The item at a point in client coordinates: a tag's index, the tag count for the add
    // button, or -1.
    int HitTest(const wxPoint& point) const;

protected:
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);

private:
    std::vector<wxRect> ItemRects() const;

    tsHeaderWindow* m_header;
    wxArrayString m_names;
    std::vector<wxColour> m_colours;
    bool m_showAddButton = false;

    wxDECLARE_EVENT_TABLE();
};

class tsHeaderWindow : public wxPanel
{
public:
    tsHeaderWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE);

    const wxString& GetTitle() const { return m_title; }
    void SetTitle(const wxString& title) { m_title = title; }

    // The nearest ancestor container; its current view is the view this header belongs to.
    tsContainerWindow* FindHeaderContainer() const;
    void LayoutHeader();
    // The height the view's panel gives the header.
    int GetHeaderHeight() const;

    void BeginTitleEdit();
    // Hides the editor and renames the document to what was entered.
    void EndTitleEdit();
    bool IsTitleEditing() const;
    tsTitleTextCtrl* GetTitleEditor() const { return m_titleEditor; }

    void SetTags(const wxArrayString& names, const std::vector<wxColour>& colours, bool relayout);
    // Shows the header and its tag strip when hidden, with the document's tags in their tag types' colours.
    void ShowDocumentTags(tsDocument* document);
    void ShowTagStrip(bool show);
    bool IsTagStripShown() const;
    tsHeaderTagBar* GetTagStrip() const { return m_tagStrip; }
    void SetShowAddButton(bool show);
    bool GetShowAddButton() const;

    // The control at the right end of the header, if any.
    wxWindow* GetRightWindow() const { return m_rightWindow; }
    const wxSize& GetRightWindowSize() const { return m_rightWindowSize; }

    // A click on the tag bar: removes the tag after asking, or opens the tag menu.
    void OnTagClicked(int index);

    // The strip as the manager's style says, for a client area of that size.
    void DrawHeader(wxDC& dc, const wxSize& client);

protected:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

private:
    // How the strip is drawn ("Windows/HeaderStyle", the tsHEADER_ bits) and its colour
    // ("Windows/HeaderColour"): the project manager's settings, else their defaults.
    static int GetHeaderStyle();
    static wxColour GetHeaderColour();
    // Whether a drag of the header may undock (or dock) the view's document.
    bool CanDragUndock() const;
    wxSize EffectiveRightSize() const;
    int TitleTextHeight() const;
    // The width left to the title once the right-hand control and the tag bar have theirs.
    int TitleAreaWidth() const;
    void PositionTitleEditor();

    wxString m_title;
    tsTitleTextCtrl* m_titleEditor = nullptr;
    tsHeaderTagBar* m_tagStrip = nullptr;
    int m_dragState = 0;
    wxPoint m_downPoint;
    // Where the view's panel (or its undocked frame) was on screen when the button went down.
    wxRect m_dragRect;
    wxWindow* m_rightWindow = nullptr;
    wxSize m_rightWindowSize{-1, -1};

    wxDECLARE_CLASS(tsHeaderWindow);
    wxDECLARE_EVENT_TABLE();
};
