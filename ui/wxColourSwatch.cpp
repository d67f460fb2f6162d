/*
 * Draws a small control that shows either a plain colour or a tiled picture and lets the user
 * change it with a click. A click leads to a colour dialog, a file dialog or a popup menu of
 * pictures, depending on the swatch type and window style, and then a change event is sent. Both
 * picture routes end in LoadImage, which updates the bitmap, the file name and, if asked, the
 * stored image block together. The validator copies these values between the control and the
 * caller's variables. The colour dialog's data is shared by all swatches.
 */
#include "ui/wxColourSwatch.h"

#include "foundation/PictureHeaders.h"
#include "foundation/SystemColours.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/settings.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxColourSwatchEvent, wxNotifyEvent);
wxDEFINE_EVENT(wxEVT_COLOUR_SWATCH_CHANGED, wxColourSwatchEvent);
wxIMPLEMENT_CLASS(wxColourSwatch, wxControl);
wxIMPLEMENT_DYNAMIC_CLASS(wxColourSwatchValidator, wxValidator);

namespace {

// Menu entries are numbered upwards from the first id, and the constructor binds OnImageMenu to
// this range, so both uses must stay in step.
const int kFirstImageMenuId = 3000;
const int kLastImageMenuId = 3200;

// Starts with the window itself and climbs until it meets a dialog or frame; null when the chain
// has neither.
wxWindow* ChooserParent(wxWindow* window)
{
    for (wxWindow* parent = window; parent; parent = parent->GetParent())
        if (wxDynamicCast(parent, wxDialog) || wxDynamicCast(parent, wxFrame))
            return parent;
    return nullptr;
}

// A border the caller chose is kept, wxBORDER_NONE included, since that is a non-zero bit within
// the mask.
long WithBorder(long style)
{
    return (style & wxBORDER_MASK) ? style : style | GetDefaultBorderStyle();
}

} // namespace

wxColourSwatch::wxColourSwatch(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                               long style, const wxValidator& validator)
    : m_swatchType(ColourType), m_imageMenu(nullptr)
{
    wxControl::Create(parent, id, pos, size, WithBorder(style), validator, "control");
    SetColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &wxColourSwatch::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &wxColourSwatch::OnMouse, this);
    Bind(wxEVT_MENU, &wxColourSwatch::OnImageMenu, this, kFirstImageMenuId, kLastImageMenuId);
}

wxColourSwatch::~wxColourSwatch()
{
    delete m_imageMenu;
}

// One object for the whole program, created on first use, so custom colours defined through one
// swatch are offered by the next.
wxColourData& wxColourSwatch::GetColourData()
{
    static wxColourData data;
    return data;
}

void wxColourSwatch::SetColour(const wxColour& colour)
{
    m_colour = colour;
    // In colour mode OnPaint draws nothing itself, so the window background is what shows the
    // colour.
    SetBackgroundColour(colour);
    Refresh();
}

// Expects six digits without "#". Longer text is cut, so "FF8000FF" is read as "#FF8000"; text
// that doesn't parse leaves the present colour alone.
void wxColourSwatch::SetColourHex(const wxString& hex)
{
    wxColour colour;
    if (colour.Set("#" + hex.Left(6)))
        SetColour(colour);
}

wxString wxColourSwatch::GetColourHex() const
{
    return wxString::Format("%02X%02X%02X", m_colour.Red(), m_colour.Green(), m_colour.Blue());
}

// Anything other than exactly "Bitmap", including other letter case or empty text, means a colour
// swatch.
int wxColourSwatch::SwatchTypeFromString(const wxString& text)
{
    return text == "Bitmap" ? BitmapType : ColourType;
}

wxString wxColourSwatch::SwatchTypeToString(int type)
{
    return type == BitmapType ? "Bitmap" : "Colour";
}

// Stores both halves without repainting or touching the image block; the caller refreshes.
void wxColourSwatch::SetBitmap(const wxString& filename, const wxBitmap& bitmap)
{
    m_filename = filename;
    m_bitmap = bitmap;
}

void wxColourSwatch::OnMouse(wxMouseEvent&)
{
    if (!IsEnabled())
        return;
    wxWindow* parent = ChooserParent(this);
    if (m_swatchType == ColourType) {
        // Works on a copy, so cancelling leaves the shared data as it was and returns before the
        // event is sent.
        wxColourData data = GetColourData();
        data.SetChooseFull(true);
        data.SetColour(m_colour);
        wxColourDialog dialog(parent, &data);
        dialog.SetTitle(_("Colour"));
        if (dialog.ShowModal() != wxID_OK)
            return;
        GetColourData() = dialog.GetColourData();
        SetColour(dialog.GetColourData().GetColour());
    } else if (HasFlag(wxCOLOURSWATCH_IMAGE_MENU)) {
        ShowImageMenu();
    } else {
        const wxString chosen = ChooseImageFile(parent);
        if (!chosen.empty())
            LoadImage(chosen);
    }
    wxColourSwatchEvent event(wxEVT_COLOUR_SWATCH_CHANGED, GetId());
    GetEventHandler()->ProcessEvent(event);
}

wxString wxColourSwatch::ChooseImageFile(wxWindow* parent)
{
    // Opens in the current picture's folder, or in the last remembered folder when the file name
    // has no path.
    wxFileName current(m_filename);
    const wxString folder = current.GetPath().empty() ? m_imageFolder : current.GetPath();
    wxFileDialog dialog(parent, _("Please choose an image."), folder, current.GetFullName(),
                        "JPEG files (*.jpg)|*.jp*|PNG files (*.png)|*.png|GIF files (*.gif)|*.gif|"
                        "BMP files (*.bmp)|*.bmp|All files (*.*)|*.*",
                        wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    // ShowImageMenu lists this folder, so a choice here also decides what the menu offers later.
    m_imageFolder = wxFileName(dialog.GetPath()).GetPath();
    return dialog.GetPath();
}

bool wxColourSwatch::LoadImage(const wxString& filename)
{
    const int type = GetImageTypeFromExtension(filename);
    if (filename.empty() || !wxFileName::FileExists(filename) || type == -1)
        return false;
    // The picture comes from outside: its header is read before anything is decoded.
    const wxString refusal = PictureFileRefusal(filename, type);
    wxImage image;
    bool loaded = false;
    if (refusal.empty()) {
        // Silences the toolkit's own log messages while decoding, so a failure gives just the
        // message box below.
        wxLogNull quiet;
        loaded = image.LoadFile(filename, static_cast<wxBitmapType>(type)) && image.IsOk();
    }
    if (!loaded) {
        wxMessageBoxEx(refusal.empty() ? wxString::Format(_("Sorry, could not load background image %s."), filename)
                                     : refusal,
                     _("Message"), wxOK | wxCENTRE, this);
        return false;
    }
    // The block is built before any member changes, so a failure here keeps the previous picture,
    // name and block.
    if (HasFlag(wxCOLOURSWATCH_KEEP_IMAGE_DATA)) {
        wxImageBlock block;
        if (!block.MakeImageBlock(filename, type, image, false))
            return false;
        m_imageBlock = block;
    }
    m_bitmap = wxBitmap(image);
    m_filename = filename;
    Refresh();
    return true;
}

// Rebuilds only the bitmap from the kept block; the file name stays as it is. False when the style
// doesn't keep data, the block is empty or decoding fails.
bool wxColourSwatch::RestoreImageFromBlock()
{
    if (!HasFlag(wxCOLOURSWATCH_KEEP_IMAGE_DATA) || m_imageBlock.GetDataSize() == 0)
        return false;
    wxImage image;
    if (!DecodeMeasuredBlock(m_imageBlock, image))
        return false;
    m_bitmap = wxBitmap(image);
    Refresh();
    return true;
}

void wxColourSwatch::ShowImageMenu()
{
    if (m_imageFolder.empty() || !wxDirExists(m_imageFolder))
        return;
    wxArrayString names;
    wxDir folder(m_imageFolder);
    wxString name;
    for (bool more = folder.GetFirst(&name, "*.*", wxDIR_FILES); more; more = folder.GetNext(&name)) {
        const wxString extension = wxFileName(name).GetExt().Lower();
        if (extension == "jpg" || extension == "tif" || extension == "tiff" || extension == "png" ||
            extension == "pcx" || extension == "gif" || extension == "xpm")
            names.Add(name);
    }
    if (names.empty())
        return;
    names.Sort();
    // The old menu is freed here and not after the popup, because OnImageMenu looks up the chosen
    // item in it.
    delete m_imageMenu;
    m_imageMenu = new wxMenu;
    // Ids follow the sorted order: the third name gets 3000 + 2 = 3002.
    for (size_t i = 0; i < names.size(); ++i)
        m_imageMenu->Append(kFirstImageMenuId + static_cast<int>(i), names[i]);
    PopupMenu(m_imageMenu, GetClientSize().x / 2, GetClientSize().y / 2);
}

void wxColourSwatch::OnImageMenu(wxCommandEvent& event)
{
    if (!m_imageMenu || !HasFlag(wxCOLOURSWATCH_IMAGE_MENU))
        return;
    wxMenuItem* item = m_imageMenu->FindItem(event.GetId());
    if (item)
        LoadImage(wxFileName(m_imageFolder, item->GetItemLabelText()).GetFullPath());
}

void wxColourSwatch::OnPaint(wxPaintEvent&)
{
    // A paint handler must create this object even when it draws nothing, or the system may keep
    // asking for a repaint.
    wxPaintDC dc(this);
    if (m_swatchType != BitmapType)
        return;
    const wxSize area = GetClientSize();
    dc.SetPen(wxPen(GetBackgroundColour(), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(0, 0, area.x, area.y);
    // A zero width or height would make the tiling loops below step by 0 and never end.
    if (!m_bitmap.IsOk() || m_bitmap.GetWidth() <= 0 || m_bitmap.GetHeight() <= 0)
        return;
    // Tiles from the top left: a 40-pixel-wide bitmap in a 100-pixel area is drawn at x = 0, 40
    // and 80, the last one clipped.
    for (int y = 0; y < area.y; y += m_bitmap.GetHeight())
        for (int x = 0; x < area.x; x += m_bitmap.GetWidth())
            dc.DrawBitmap(m_bitmap, x, y, true);
}

wxColourSwatch* wxColourSwatchValidator::GetSwatch() const
{
    return wxDynamicCast(GetWindow(), wxColourSwatch);
}

// Checks only that a swatch is attached and a variable is bound, not the value itself.
bool wxColourSwatchValidator::Validate(wxWindow*)
{
    return GetSwatch() && HasVariable();
}

// Order matters when several variables are bound: a block replaces the bitmap set before it, and a
// non-empty hex colour that parses replaces the colour. The bitmap and file name steps each pass
// the other's current value, so neither wipes the other.
bool wxColourSwatchValidator::TransferToWindow()
{
    wxColourSwatch* swatch = GetSwatch();
    if (!swatch || !HasVariable())
        return false;
    if (m_colour && m_colour->IsOk())
        swatch->SetColour(*m_colour);
    if (m_bitmap && m_bitmap->IsOk())
        swatch->SetBitmap(swatch->GetFilename(), *m_bitmap);
    if (m_filename)
        swatch->SetBitmap(*m_filename, swatch->GetBitmap());
    if (m_imageBlock) {
        swatch->GetImageBlock().Copy(*m_imageBlock);
        wxImage image;
        // The block comes from the stored project: measured before it is decoded.
        swatch->SetBitmap(swatch->GetFilename(),
                          DecodeMeasuredBlock(*m_imageBlock, image) ? wxBitmap(image) : wxNullBitmap);
    }
    if (m_hexColour && !m_hexColour->empty())
        swatch->SetColourHex(*m_hexColour);
    // SetBitmap doesn't repaint, so the new picture would otherwise not appear at once.
    swatch->Refresh();
    return true;
}

// Fills each bound variable independently, so the same swatch can supply, say, both a colour and
// its hex text.
bool wxColourSwatchValidator::TransferFromWindow()
{
    wxColourSwatch* swatch = GetSwatch();
    if (!swatch || !HasVariable())
        return false;
    if (m_colour)
        *m_colour = swatch->GetColour();
    if (m_bitmap)
        *m_bitmap = swatch->GetBitmap();
    if (m_filename)
        *m_filename = swatch->GetFilename();
    if (m_imageBlock)
        m_imageBlock->Copy(swatch->GetImageBlock());
    if (m_hexColour)
        *m_hexColour = swatch->GetColourHex();
    return true;
}
