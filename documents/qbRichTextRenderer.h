#pragma once

// The program's renderer of list bullets and text decorations for every rich-text buffer: standard
// bullets keep their shapes at the size the toolkit gives them, a bullet named after a picture of the
// project shows that picture, and the names offered for bullets include the project's pictures.
// Installed once at start-up; the toolkit's buffer owns it.

#include "documents/qbBulletPictureCache.h"

#include <wx/richtext/richtextbuffer.h>

class qbProject;

class qbRichTextRenderer : public wxRichTextStdRenderer
{
public:
    qbRichTextRenderer() = default;

    bool DrawStandardBullet(wxRichTextParagraph* paragraph, wxDC& dc, const wxRichTextAttr& attributes,
                            const wxRect& rect) override;
    // A picture stored in the project under the bullet name, unscaled, centred on the line (never
    // above its top); the toolkit's drawing when there is no such picture or it cannot be read.
    // Each state of a picture's bytes is read and decoded once, not at every repaint.
    bool DrawBitmapBullet(wxRichTextParagraph* paragraph, wxDC& dc, const wxRichTextAttr& attributes,
                          const wxRect& rect) override;
    // The standard names, then each picture file name of the current project once.
    bool EnumerateStandardBulletNames(wxArrayString& names) override;

    // The toolkit of this version has no hook for extra decorations, so nothing calls this yet: text
    // whose effects carry kZigzagEffect gets a zigzag line along the bottom of the rectangle. True.
    bool DrawTextDecorations(wxRichTextObject* object, wxDC& dc, const wxRichTextAttr& attributes,
                             const wxRect& rect);

    static constexpr int kZigzagEffect = 0x2000;

    // The file names of the project's media documents that can be bullets (pictures and SVG files),
    // each once, in document order; empty names are left out.
    static wxArrayString GetProjectBulletImageNames(qbProject* project);

    const qbBulletPictureCache& GetBulletPictures() const { return m_bulletPictures; }
    // Done for the installed renderer whenever a project closes.
    void ClearBulletPictures() { m_bulletPictures.Clear(); }

private:
    qbBulletPictureCache m_bulletPictures;

    wxDECLARE_DYNAMIC_CLASS(qbRichTextRenderer);
};

// The project a buffer belongs to: from the buffer's control up through its parent windows (the
// control itself excluded) to the first document container window, whose project it is when that is
// the program's project. None when there is no such window; the walk goes no further.
qbProject* FindBufferProject(wxRichTextBuffer* buffer);
