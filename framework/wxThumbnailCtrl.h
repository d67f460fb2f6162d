#pragma once

// A scrolled grid of small pictures with optional labels below them. Each item fetches its own
// picture when the control asks it to; the control lays items out, draws and selects them and
// tells its parent when one is activated.

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/scrolwin.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxDC;
class wxThumbnailCtrl;

// Style of wxThumbnailCtrl: labels under the pictures.
enum
{
    wxTH_TEXT_LABEL = 0x20
};

// Colours of wxThumbnailCtrl.
enum
{
    wxTHUMBNAIL_COLOUR_BACKGROUND = 0,
    wxTHUMBNAIL_COLOUR_SELECTED_BACKGROUND = 1,
    wxTHUMBNAIL_COLOUR_FOCUSSED_BACKGROUND = 2,
    wxTHUMBNAIL_COLOUR_UNUSED = 3,
    wxTHUMBNAIL_COLOUR_SELECTED_TEXT = 4,
    wxTHUMBNAIL_COLOUR_TEXT = 5,
    wxTHUMBNAIL_COLOUR_FLAT_BORDER = 6,
    wxTHUMBNAIL_COLOUR_SELECTED_BORDER = 7,
    wxTHUMBNAIL_COLOUR_GRID_BACKGROUND = 8,
    wxTHUMBNAIL_COLOUR_COUNT = 9
};

class wxThumbnailItem : public wxObject
{
public:
    explicit wxThumbnailItem(const wxString& filename = wxString()) : m_filename(filename) {}

    const wxString& GetFilename() const { return m_filename; }
    void SetFilename(const wxString& filename) { m_filename = filename; }
    int GetFlags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags; }

    // Fetches the picture; force asks for it again when it was fetched before.
    virtual bool Load(wxThumbnailCtrl* control, bool force);
    // Draws the picture centred in the rectangle; the base has none.
    virtual void DrawPicture(wxDC& dc, const wxRect& rect);
    // The text under the picture; the file name as given by default.
    virtual wxString GetLabel() const { return m_filename; }

private:
    wxString m_filename;
    int m_flags = 0;
};

// An item whose picture is a bitmap; the base loads it from the image file it names, scaled down
// to the control's picture size.
class wxImageThumbnailItem : public wxThumbnailItem
{
public:
    explicit wxImageThumbnailItem(const wxString& filename = wxString()) : wxThumbnailItem(filename) {}

    bool Load(wxThumbnailCtrl* control, bool force) override;
    void DrawPicture(wxDC& dc, const wxRect& rect) override;

    const wxBitmap& GetBitmap() const { return m_bitmap; }
    void SetBitmap(const wxBitmap& bitmap) { m_bitmap = bitmap; }

private:
    wxBitmap m_bitmap;
};

class wxThumbnailEvent : public wxNotifyEvent
{
public:
    wxThumbnailEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxNotifyEvent(type, id) {}

    wxEvent* Clone() const override { return new wxThumbnailEvent(*this); }
    // The item concerned; -1 for none (the Return key names no item).
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }

private:
    int m_index = -1;
};

wxDECLARE_EVENT(wxEVT_THUMBNAIL_LEFT_DCLICK, wxThumbnailEvent);
wxDECLARE_EVENT(wxEVT_THUMBNAIL_RETURN, wxThumbnailEvent);
wxDECLARE_EVENT(wxEVT_THUMBNAIL_SEL_CHANGED, wxThumbnailEvent);

class wxThumbnailCtrl : public wxScrolledCanvas
{
public:
    wxThumbnailCtrl() = default;
    wxThumbnailCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxTH_TEXT_LABEL);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTH_TEXT_LABEL);

    // Takes the item; with loadNow asks it for its picture at once.
    void Append(wxThumbnailItem* item, bool loadNow);
    void Insert(wxThumbnailItem* item, int position, bool loadNow);
    void Delete(int index);
    void Clear();
    // Asks the item for its picture again and repaints it.
    void RefreshItem(int index);

    int GetCount() const { return static_cast<int>(m_items.size()); }
    // Null when the index is out of range.
    wxThumbnailItem* GetItem(int index) const;
    // The first selected index, or -1.
    int GetSelection() const;
    void Select(int index, bool select = true);
    bool IsSelected(int index) const;
    // The item under the point (client coordinates), or -1.
    int HitTest(const wxPoint& point) const;
    wxRect GetItemRect(int index) const;

    void SetThumbnailImageSize(const wxSize& size);
    const wxSize& GetThumbnailImageSize() const { return m_imageSize; }
    void SetFlatBorders(bool flat) { m_flatBorders = flat; }
    bool GetFlatBorders() const { return m_flatBorders; }
    void SetColour(int which, const wxColour& colour);
    wxColour GetColour(int which) const;

private:
    wxSize GetItemSize() const;
    int GetColumns() const;
    void RecalculateLayout();
    void SendEvent(wxEventType type, int index);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);

    std::vector<std::unique_ptr<wxThumbnailItem>> m_items;
    std::vector<int> m_selections;
    wxSize m_imageSize{80, 80};
    int m_spacing = 3;
    bool m_flatBorders = false;
    wxColour m_colours[wxTHUMBNAIL_COLOUR_COUNT];

    wxDECLARE_DYNAMIC_CLASS(wxThumbnailCtrl);
    wxDECLARE_EVENT_TABLE();
};
