#pragma once

// Cover designs: a background plus an ordered list of boxes, pictures and texts, each placed by
// absolute, percentage or centring rules. The project keeps a list of them; a build configuration
// names the one that becomes the book's cover. The numeric values of the enumerations are stored
// in project and template files and must not change.

#include "foundation/wxImageBlock.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/datstrm.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/pen.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

class wxDC;
class wxImage;
class wxKeywordProvider;

enum cdBackgroundStyle
{
    cdBACKGROUND_TRANSPARENT = 0,
    cdBACKGROUND_COLOUR = 1,
    cdBACKGROUND_IMAGE = 2,
    cdBACKGROUND_CENTRED_IMAGE = 3,
    cdBACKGROUND_TILED_IMAGE = 4,
    cdBACKGROUND_STRETCHED_IMAGE = 5
};

enum cdBorderMode
{
    cdBORDER_NONE = 0,
    cdBORDER_SINGLE = 1,
    cdBORDER_DOUBLE = 2,
    cdBORDER_TRIPLE = 3
};

enum cdPositionRule
{
    cdPOSITION_ABSOLUTE = 0,
    cdPOSITION_PERCENTAGE = 1,
    cdPOSITION_CENTRE = 2
};

enum cdShape
{
    cdSHAPE_RECTANGLE = 0,
    cdSHAPE_ROUNDED_RECTANGLE = 1,
    cdSHAPE_ELLIPSE = 2
};

enum cdObjectType
{
    cdOBJECT_GRAPHIC = 0,
    cdOBJECT_TEXT = 1
};

// One border band.
class cdGraphicBorderStyle : public wxObject
{
public:
    cdGraphicBorderStyle() { Init(); }

    void Init();
    void Copy(const cdGraphicBorderStyle& other);
    bool operator==(const cdGraphicBorderStyle& other) const;
    bool operator!=(const cdGraphicBorderStyle& other) const { return !(*this == other); }

    bool Write(wxOutputStream& stream, wxDataOutputStream& data) const;
    // False when the block is cut short or damaged; fields read before the break are kept.
    bool Read(wxInputStream& stream, wxDataInputStream& data);

    wxColour m_colour;
    int m_size;
};

// The look of one object.
class cdGraphicObjectStyle : public wxObject
{
public:
    cdGraphicObjectStyle() { Init(); }

    void Init();
    void Copy(const cdGraphicObjectStyle& other);
    bool operator==(const cdGraphicObjectStyle& other) const;
    bool operator!=(const cdGraphicObjectStyle& other) const { return !(*this == other); }

    // The image changed: it must be decoded and measured again.
    void ResetImageCache();
    void UpdateImageSize();

    bool Write(wxOutputStream& stream, wxDataOutputStream& data) const;
    bool Read(wxInputStream& stream, wxDataInputStream& data);

    int m_backgroundStyle;
    // The image at the size it was last drawn; never stored.
    wxBitmap m_cachedBitmap;
    wxImageBlock m_backgroundImage;
    wxSize m_imageSize;
    wxString m_imageFilename;
    wxColour m_backgroundColour;
    wxColour m_foregroundColour;
    wxFont m_font;
    bool m_capitals;
    int m_borderMode;
    cdGraphicBorderStyle m_border1;
    cdGraphicBorderStyle m_border2;
};

// One object of a design.
class cdGraphicObject : public wxObject
{
public:
    cdGraphicObject() { Init(); }
    cdGraphicObject(const wxString& name, int type)
    {
        Init();
        m_name = name;
        m_type = type;
    }
    cdGraphicObject(const cdGraphicObject& other) : wxObject() { Copy(other); }
    cdGraphicObject& operator=(const cdGraphicObject& other)
    {
        Copy(other);
        return *this;
    }

    void Init();
    void Copy(const cdGraphicObject& other);
    // Every stored field and the last computed rectangle; not the cached bitmap.
    bool operator==(const cdGraphicObject& other) const;
    bool operator!=(const cdGraphicObject& other) const { return !(*this == other); }

    bool Write(wxOutputStream& stream, wxDataOutputStream& data) const;
    bool Read(wxInputStream& stream, wxDataInputStream& data);

    wxString m_name;
    int m_horizPositionRule;
    int m_vertPositionRule;
    int m_horizSizeRule;
    int m_vertSizeRule;
    int m_x;
    int m_y;
    int m_width;
    int m_height;
    wxString m_relativeTo;
    cdGraphicObjectStyle m_style;
    bool m_locked;
    bool m_enabled;
    int m_type;
    int m_shape;
    wxString m_text;
    int m_scale;
    int m_cornerRadius;
    bool m_cornerRadiusIsPercentage;
    // Last rectangle computed by GetObjectRect, in design pixels; never stored.
    wxRect m_rect;
};

// One design.
class cdCoverDesign : public wxObject
{
public:
    cdCoverDesign();
    cdCoverDesign(const cdCoverDesign& other);
    ~cdCoverDesign() override;
    cdCoverDesign& operator=(const cdCoverDesign& other)
    {
        Copy(other);
        return *this;
    }

    void Init();
    // Defaults, no objects, no template and no thumbnail; the name and the custom HTML stay.
    void Clear();
    void Copy(const cdCoverDesign& other);
    bool operator==(const cdCoverDesign& other) const;
    bool operator!=(const cdCoverDesign& other) const { return !(*this == other); }

    size_t GetObjectCount() const { return m_objects.size(); }
    cdGraphicObject* GetObject(size_t index) const { return m_objects[index].get(); }
    cdGraphicObject* AddObject(const cdGraphicObject& object);
    cdGraphicObject* InsertObject(const cdGraphicObject& object, size_t index);
    cdGraphicObject* FindObject(const wxString& name) const;
    int FindObjectIndex(const wxString& name) const;
    // The stored size of the first object named "Background"; 400 by 600 without one.
    wxSize GetDesignSize() const;
    // Makes the design one locked "Background" picture of the file's own size.
    bool CreateFromImageFile(const wxString& path, const wxString& name);
    // The same from a picture's encoded bytes (a picture inside a document, say); false, the design
    // untouched, when they do not decode.
    bool CreateFromImageData(const unsigned char* bytes, size_t size, int type, const wxString& name,
                             const wxString& sourcePath = wxString());

    // Whether drawing the design would put anything on the page: at least one enabled object.
    bool HasVisibleObjects() const;

    // Rendering. A requested width or height of -1 is not given; without fit a design is only
    // ever shrunk. The bitmap is invalid when it could not be made.
    virtual wxBitmap RenderToBitmap(const wxKeywordProvider* keywords, int width, int height, bool fit,
                                    bool highQuality);
    virtual bool DrawObject(cdGraphicObject& object, wxDC& dc, const wxKeywordProvider* keywords,
                            bool highQuality);
    virtual bool GetObjectRect(cdGraphicObject& object, wxDC* dc, const wxKeywordProvider* keywords,
                               std::vector<wxString>& resolving);
    void MakeThumbnail(const wxSize& largest, const wxKeywordProvider* keywords);

    // The design block with its thumbnail, then its objects.
    bool Write(wxOutputStream& stream, wxDataOutputStream& data, bool includeThumbnail = true) const;
    // False when the design or one of its objects is cut short or damaged.
    bool Read(wxInputStream& stream, wxDataInputStream& data);

    // A design template file: one design with its thumbnail behind the template magic. Saving
    // replaces the file; loading replaces this design's content and keeps what the file lacks.
    bool SaveTemplate(const wxString& path, bool makeThumbnail, const wxKeywordProvider* keywords);
    bool LoadTemplate(const wxString& path);

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetTemplateFilename() const { return m_templateFilename; }
    void SetTemplateFilename(const wxString& name) { m_templateFilename = name; }
    const wxString& GetCustomHTML() const { return m_customHTML; }
    void SetCustomHTML(const wxString& html) { m_customHTML = html; }
    const wxColour& GetDefaultBackgroundColour() const { return m_defaultBackgroundColour; }
    void SetDefaultBackgroundColour(const wxColour& colour) { m_defaultBackgroundColour = colour; }
    const wxColour& GetDefaultTextColour() const { return m_defaultTextColour; }
    void SetDefaultTextColour(const wxColour& colour) { m_defaultTextColour = colour; }
    const wxFont& GetDefaultFont() const { return m_defaultFont; }
    void SetDefaultFont(const wxFont& font) { m_defaultFont = font; }
    bool GetShowOutlines() const { return m_showOutlines; }
    void SetShowOutlines(bool show) { m_showOutlines = show; }
    const wxImageBlock& GetThumbnailImage() const { return m_thumbnailImage; }
    void SetThumbnailImage(const wxImageBlock& image) { m_thumbnailImage = image; }
    const wxBitmap& GetThumbnailBitmap() const { return m_thumbnailBitmap; }

private:
    std::vector<std::unique_ptr<cdGraphicObject>> m_objects;
    wxString m_name;
    wxString m_templateFilename;
    wxBitmap m_thumbnailBitmap;
    wxSize m_thumbnailSize;
    wxImageBlock m_thumbnailImage;
    wxColour m_defaultBackgroundColour;
    wxFont m_defaultFont;
    wxColour m_defaultTextColour;
    bool m_showOutlines;
    wxPen m_outlinePen;
    wxString m_customHTML;

    wxDECLARE_DYNAMIC_CLASS(cdCoverDesign);
};

// The project's list of designs.
class cdCoverDesigns : public wxObject
{
public:
    cdCoverDesigns() = default;
    cdCoverDesigns(const cdCoverDesigns& other) : wxObject() { Copy(other); }
    cdCoverDesigns& operator=(const cdCoverDesigns& other)
    {
        Copy(other);
        return *this;
    }

    size_t GetCount() const { return m_designs.size(); }
    cdCoverDesign* GetItem(size_t index) const { return m_designs[index].get(); }
    cdCoverDesign* FindDesign(const wxString& name) const;
    int FindDesignIndex(const wxString& name) const;
    cdCoverDesign* AddDesign(const cdCoverDesign& design);
    bool RemoveDesign(size_t index);
    void Clear();
    // Copies the designs and what was kept of the block they were read from.
    void Copy(const cdCoverDesigns& other);
    // The designs only.
    bool operator==(const cdCoverDesigns& other) const;
    bool operator!=(const cdCoverDesigns& other) const { return !(*this == other); }

    // The design-list block. A list written unchanged since it was read gives back the bytes it
    // was read from, records this version does not know included.
    bool Write(wxOutputStream& stream) const;
    // False, and the list empty, when the block is cut short or damaged.
    bool Read(wxInputStream& stream);

private:
    // The block's form as this version writes it.
    std::string Serialise() const;

    std::vector<std::unique_ptr<cdCoverDesign>> m_designs;
    // The bytes of the block as read, and the form this version gave the designs just read.
    std::string m_readBytes;
    std::string m_readForm;

    wxDECLARE_DYNAMIC_CLASS(cdCoverDesigns);
};
