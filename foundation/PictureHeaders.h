#pragma once

// Picture files from outside are measured before they are decoded: the toolkit decodes whatever
// size a header states, and four bytes a pixel of a 20,000 by 20,000 picture are more than a gigabyte.
// The size is read from the header alone (PNG, GIF, JPEG, BMP, TIFF, PCX, PNM, TGA and XPM); kinds
// whose format keeps them small (icons and cursors) need no reading.

#include <wx/gdicmn.h>
#include <wx/stream.h>
#include <wx/string.h>

class wxImage;
class wxImageBlock;

// The largest picture decoded: 100 megapixels, and no side over 32,768 pixels.
constexpr long long kMostPicturePixels = 100LL * 1000 * 1000;
constexpr int kLongestPictureSide = 32768;

// The size the stream's header states for a picture of the toolkit's bitmap type (wxBITMAP_TYPE_ANY:
// known by its signature); false when the header cannot be read or the kind is not one read here.
// The stream is read from where it stands, a few kilobytes at most for any file.
bool ReadPictureHeaderSize(wxInputStream& stream, int type, wxSize& size);

// Empty when the file's picture may be decoded; otherwise the message to show, beginning "Sorry,"
// and naming the file: its header cannot be read, or it states a picture too large. Kinds not read
// here (icons, drawings) are not refused.
wxString PictureFileRefusal(const wxString& path, int type);
// The message for a picture file that the toolkit could not decode after all (cut short, damaged).
wxString UnreadablePictureMessage(const wxString& path);

// Decodes a picture kept in a block, after measuring it from its header: false for one too large
// to decode, damaged or no picture.
bool DecodeMeasuredBlock(const wxImageBlock& block, wxImage& picture);
