#pragma once

// A small clickable control showing a colour or a tiled picture. In colour mode a click opens the
// colour chooser; in bitmap mode it asks for a picture file. With the keep-image-data style the
// picture's own file bytes are kept as an image block, so that the caller can store them as they
// are. Each click is reported by wxEVT_COLOUR_SWATCH_CHANGED; a validator moves a colour, a picture,
// its file name, its image block or a hexadecimal colour between variables and the swatch.

#include "foundation/wxImageBlock.h"

#include <wx/bitmap.h>
#include <wx/colourdata.h>
#include <wx/colour.h>
#include <wx/control.h>
#include <wx/event.h>
#include <wx/validate.h>

class wxMenu;

#define wxCOLOURSWATCH_IMAGE_MENU 0x100
#define wxCOLOURSWATCH_KEEP_IMAGE_DATA 0x1000

class wxColourSwatchEvent : public wxNotifyEvent
{
public:
    wxColourSwatchEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxNotifyEvent(type, id) {}
    wxEvent* Clone() const override { return new wxColourSwatchEvent(*this); }

private:
    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(wxColourSwatchEvent);
};

wxDECLARE_EVENT(wxEVT_COLOUR_SWATCH_CHANGED, wxColourSwatchEvent);

class wxColourSwatch : public wxControl
{
public:
    enum
    {
        ColourType = 1,
        BitmapType = 2
    };

    wxColourSwatch(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0,
                   const wxValidator& validator = wxDefaultValidator);
    ~wxColourSwatch() override;

    void SetColour(const wxColour& colour);
    const wxColour& GetColour() const { return m_colour; }
    // Six hexadecimal digits, RRGGBB; upper case when read.
    void SetColourHex(const wxString& hex);
    wxString GetColourHex() const;

    void SetSwatchType(int type) { m_swatchType = type; }
    int GetSwatchType() const { return m_swatchType; }
    // "Colour" and "Color" are colour mode, "Bitmap" bitmap mode, anything else colour mode.
    static int SwatchTypeFromString(const wxString& text);
    static wxString SwatchTypeToString(int type);

    // Stores both; loads nothing.
    void SetBitmap(const wxString& filename, const wxBitmap& bitmap);
    const wxBitmap& GetBitmap() const { return m_bitmap; }
    const wxString& GetFilename() const { return m_filename; }
    void SetImageFolder(const wxString& folder) { m_imageFolder = folder; }
    const wxString& GetImageFolder() const { return m_imageFolder; }

    // The kept bytes of the last picture (keep-image-data style only).
    wxImageBlock& GetImageBlock() { return m_imageBlock; }
    const wxImageBlock& GetImageBlock() const { return m_imageBlock; }

    // A menu of the pictures in the image folder; choosing one loads it.
    virtual void ShowImageMenu();
    // Loads a picture file: false, and nothing changed, for no file, an unknown kind, a picture
    // too large to decode or one that does not decode (these two with a message).
    virtual bool LoadImage(const wxString& filename);
    // With the keep-image-data style, the bitmap rebuilt from the image block; false without data
    // or when the block holds no picture that may be decoded.
    virtual bool RestoreImageFromBlock();
    // The picture file to load, or empty when the user cancels.
    virtual wxString ChooseImageFile(wxWindow* parent);

    // Custom colours of one chooser carry over to the next.
    static wxColourData& GetColourData();

protected:
    wxSize DoGetBestSize() const override { return GetSize(); }

    void OnMouse(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnImageMenu(wxCommandEvent& event);

    int m_swatchType;
    wxBitmap m_bitmap;
    wxString m_filename;
    wxColour m_colour;
    wxString m_imageFolder;
    wxMenu* m_imageMenu;
    wxImageBlock m_imageBlock;

    wxDECLARE_CLASS(wxColourSwatch);
};

class wxColourSwatchValidator : public wxValidator
{
public:
    wxColourSwatchValidator() = default;
    explicit wxColourSwatchValidator(wxColour* colour, wxBitmap* bitmap = nullptr, wxString* filename = nullptr)
        : m_colour(colour), m_bitmap(bitmap), m_filename(filename)
    {
    }
    wxColourSwatchValidator(wxColour* colour, wxImageBlock* imageBlock) : m_colour(colour), m_imageBlock(imageBlock)
    {
    }
    explicit wxColourSwatchValidator(wxString* hexColour) : m_hexColour(hexColour) {}
    wxColourSwatchValidator(const wxColourSwatchValidator& other) = default;

    wxObject* Clone() const override { return new wxColourSwatchValidator(*this); }

    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

private:
    wxColourSwatch* GetSwatch() const;
    bool HasVariable() const { return m_colour || m_bitmap || m_filename || m_imageBlock || m_hexColour; }

    wxColour* m_colour = nullptr;
    wxBitmap* m_bitmap = nullptr;
    wxString* m_filename = nullptr;
    wxImageBlock* m_imageBlock = nullptr;
    wxString* m_hexColour = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxColourSwatchValidator);
};
