/*
 * Draws list bullets and a zigzag text decoration, and lists the names a bullet can have. Standard
 * bullets are shapes computed from the font height; a picture bullet is looked up by file name
 * among the project's media documents and drawn through m_bulletPictures, which is given a key and
 * a function that reads the image. When a step of that lookup fails, the toolkit's own drawing
 * takes over. The cache lasts across repaints until qbBulletPictureModule clears it on project
 * close. FindBufferProject, also used outside the renderer, finds a buffer's project through its
 * parent windows.
 */
#include "documents/qbRichTextRenderer.h"

#include "documents/qbRichTextEditorContainerWindow.h"
#include "foundation/wxImageBlock.h"
#include "framework/tsFileDocument.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "project/qbProject.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(qbRichTextRenderer, wxRichTextStdRenderer);

// The pictures the installed renderer keeps belong to the project they were read from: they go when
// a project closes, made by name at start-up with the program's other modules.
class qbBulletPictureModule : public tsModule
{
public:
    bool OnInit() override { return true; }
    void OnExit() override {}
    bool OnAfterCloseProject(tsProject*) override
    {
        // The installed renderer is looked up at each close; if it is of another class, the cast
        // gives null and there is nothing to clear.
        if (auto* renderer = wxDynamicCast(wxRichTextBuffer::GetRenderer(), qbRichTextRenderer))
            renderer->ClearBulletPictures();
        return true;
    }

private:
    wxDECLARE_DYNAMIC_CLASS(qbBulletPictureModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(qbBulletPictureModule, tsModule);

namespace {

// The toolkit's space between a right-aligned bullet and the text, in tenths of a millimetre.
const int kBulletRightMargin = 20;

wxWindow* BufferWindow(wxRichTextBuffer* buffer)
{
    return buffer ? buffer->GetRichTextCtrl() : nullptr;
}

// The project of the first editor container above the buffer's control, else the current project.
qbProject* BitmapBulletProject(wxRichTextBuffer* buffer)
{
    qbProject* project = nullptr;
    if (wxWindow* window = BufferWindow(buffer)) {
        for (wxWindow* parent = window->GetParent(); parent; parent = parent->GetParent()) {
            if (auto* container = wxDynamicCast(parent, qbRichTextEditorContainerWindow)) {
                project = wxDynamicCast(container->GetProject(), qbProject);
                // The nearest container ends the walk even if its project is not a qbProject; the
                // null left by the cast then leads to the current project below.
                break;
            }
        }
    }
    // FindBufferProject has no such fallback. Here it lets a buffer without a control or an editor
    // container still find its pictures.
    if (!project) {
        tsProjectManager* manager = tsProjectManager::Get();
        project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
    }
    return project;
}

void CollectMediaDocuments(tsDocument* document, std::vector<tsMediaObjectDocument*>& found)
{
    if (!document)
        return;
    if (auto* media = wxDynamicCast(document, tsMediaObjectDocument))
        found.push_back(media);
    for (tsDocument* child : document->GetChildren())
        CollectMediaDocuments(child, found);
}

std::vector<tsMediaObjectDocument*> MediaDocuments(qbProject* project)
{
    std::vector<tsMediaObjectDocument*> found;
    if (project)
        CollectMediaDocuments(project->GetProjectRoot(), found);
    return found;
}

tsMediaObjectDocument* FindMediaDocument(qbProject* project, const wxString& fileName)
{
    // When two documents store the same file name, the first in document order wins. The
    // comparison is exact, including case.
    for (tsMediaObjectDocument* media : MediaDocuments(project))
        if (media->GetProperties().GetDataFileName() == fileName)
            return media;
    return nullptr;
}

bool IsBulletImageName(const wxString& fileName)
{
    const wxString extension = wxFileName(fileName).GetExt().Lower();
    // SVG is accepted by its extension before the image type is asked for; lower-casing lets
    // LOGO.SVG pass too.
    return extension == "svg" || GetImageTypeFromExtension(fileName) != -1;
}

// The stored picture of the document; false when it cannot be read as one.
bool ReadStoredImage(tsMediaObjectDocument& media, qbProject& project, wxImage& image)
{
    wxMemoryOutputStream bytes;
    // An export that succeeds with no bytes counts as a failure, so the decoder is not handed an
    // empty stream.
    if (!media.ExportToStream(bytes, &project) || bytes.GetLength() == 0)
        return false;
    wxMemoryInputStream in(bytes);
    // A damaged picture is drawn as the standard bullet, without a message per repaint.
    wxLogNull quiet;
    const int type = GetImageTypeFromExtension(media.GetProperties().GetDataFileName());
    // With no type known from the name, wxBITMAP_TYPE_ANY lets wxImage detect the format from the
    // data, which is how an oddly named picture can still load.
    return image.LoadFile(in, type == -1 ? wxBITMAP_TYPE_ANY : static_cast<wxBitmapType>(type)) && image.IsOk();
}

} // namespace

qbProject* FindBufferProject(wxRichTextBuffer* buffer)
{
    wxWindow* window = BufferWindow(buffer);
    if (!window)
        return nullptr;
    // The first document container decides: if its project is of another class the result is null,
    // and containers further up are not tried.
    for (wxWindow* parent = window->GetParent(); parent; parent = parent->GetParent())
        if (auto* container = wxDynamicCast(parent, tsRichTextDocumentContainerWindow))
            return wxDynamicCast(container->GetProject(), qbProject);
    return nullptr;
}

bool qbRichTextRenderer::DrawStandardBullet(wxRichTextParagraph* paragraph, wxDC& dc,
                                            const wxRichTextAttr& attributes, const wxRect& rect)
{
    const wxColour colour = attributes.GetTextColour().IsOk() ? attributes.GetTextColour()
                                                              : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    wxRichTextBuffer* buffer = paragraph ? paragraph->GetBuffer() : nullptr;
    // The font has to be chosen before GetCharHeight below, because the bullet's size and position
    // derive from its height. Without a buffer or a font in the attributes, the normal font stands
    // in.
    wxFont font = buffer && attributes.HasFont() ? buffer->GetFontTable().FindFont(attributes) : *wxNORMAL_FONT;
    if (font.IsOk())
        dc.SetFont(font);

    const int height = dc.GetCharHeight();
    const int width = static_cast<int>(height * wxRichTextBuffer::GetBulletProportion());
    int x = rect.x;
    // Puts the middle of the shape at the middle of a text line resting on the bottom of the
    // rectangle. With rect.y 100, rect.height 20, a character height of 16 and a proportion of
    // 0.3, width is 4 and y is 100 + 4 + 8 - 2 = 110, so the shape spans 110 to 114 around 112.
    const int y = rect.y + (rect.height - height) + (height + 1) / 2 - (width + 1) / 2;
    // The margin is 2 mm, about 7.5 pixels at 96 per inch; without a paragraph the conversion uses
    // the device's own resolution.
    const int margin = paragraph ? paragraph->ConvertTenthsMMToPixels(dc, kBulletRightMargin)
                                 : wxRichTextObject::ConvertTenthsMMToPixels(dc.GetPPI().x, kBulletRightMargin);
    // With rect.x 10, rect.width 40, margin 7 and width 4, right alignment gives x = 39 and
    // centring gives 28; otherwise x stays at the left edge.
    if (attributes.GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_ALIGN_RIGHT)
        x = rect.x + rect.width - margin - width;
    else if (attributes.GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_ALIGN_CENTRE)
        x = rect.x + rect.width / 2 - width / 2;

    const wxString& name = attributes.GetBulletName();
    if (name == "standard/square") {
        dc.DrawRectangle(x, y, width, width);
    } else if (name == "standard/diamond") {
        const wxPoint points[] = {{x, y + width / 2}, {x + width / 2, y}, {x + width, y + width / 2},
                                  {x + width / 2, y + width}};
        dc.DrawPolygon(4, points, 0, 0, wxODDEVEN_RULE);
    } else if (name == "standard/triangle") {
        const wxPoint points[] = {{x, y}, {x + width, y + width / 2}, {x, y + width}};
        dc.DrawPolygon(3, points, 0, 0, wxODDEVEN_RULE);
    } else if (name == "standard/circle-outline") {
        // The fill set above has to be switched off here, or the outline would look like the plain
        // circle.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawEllipse(x, y, width, width);
    } else {
        // A filled circle is also what an empty or unknown name gets.
        dc.DrawEllipse(x, y, width, width);
    }
    return true;
}

bool qbRichTextRenderer::DrawBitmapBullet(wxRichTextParagraph* paragraph, wxDC& dc,
                                          const wxRichTextAttr& attributes, const wxRect& rect)
{
    if (!attributes.HasBulletName() || attributes.GetBulletName().empty())
        return wxRichTextStdRenderer::DrawBitmapBullet(paragraph, dc, attributes, rect);
    qbProject* project = BitmapBulletProject(paragraph ? paragraph->GetBuffer() : nullptr);
    tsMediaObjectDocument* media = project ? FindMediaDocument(project, attributes.GetBulletName()) : nullptr;
    // Only a picture already read is drawn: loading one on every repaint would stall the editor.
    if (!media || !media->IsLoaded())
        return wxRichTextStdRenderer::DrawBitmapBullet(paragraph, dc, attributes, rect);
    const tsFileDocumentProperties& data = media->GetProperties();
    // The key describes the state of the stored bytes, so a changed revision, id or size asks for
    // another picture. The reading function captures media and project by reference and must not
    // be kept beyond this call.
    const wxBitmap& bitmap =
        m_bulletPictures.Get({media->GetDataRevision(), data.GetDataId(), data.GetDataSize()},
                             [&](wxImage& image) { return ReadStoredImage(*media, *project, image); });
    // An unreadable picture ends here as an invalid bitmap, which must not reach DrawBitmap.
    if (!bitmap.IsOk())
        return wxRichTextStdRenderer::DrawBitmapBullet(paragraph, dc, attributes, rect);
    // A bitmap 12 high in a rectangle 20 high moves down by 4. One 30 high would give -5, which
    // becomes 0, so it starts at the top and runs over the bottom.
    const int offset = std::max(0, (rect.height - bitmap.GetHeight()) / 2);
    dc.DrawBitmap(bitmap, rect.x, rect.y + offset, true);
    return true;
}

wxArrayString qbRichTextRenderer::GetProjectBulletImageNames(qbProject* project)
{
    wxArrayString names;
    // A null project gives an empty list of documents, and so no names.
    for (tsMediaObjectDocument* media : MediaDocuments(project)) {
        const wxString& name = media->GetProperties().GetDataFileName();
        if (!name.empty() && IsBulletImageName(name) && names.Index(name) == wxNOT_FOUND)
            names.Add(name);
    }
    return names;
}

bool qbRichTextRenderer::EnumerateStandardBulletNames(wxArrayString& names)
{
    wxRichTextStdRenderer::EnumerateStandardBulletNames(names);
    tsProjectManager* manager = tsProjectManager::Get();
    auto* project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
    // Names already in the array, from the toolkit or the caller, are not repeated.
    for (const wxString& name : GetProjectBulletImageNames(project))
        if (names.Index(name) == wxNOT_FOUND)
            names.Add(name);
    return true;
}

bool qbRichTextRenderer::DrawTextDecorations(wxRichTextObject*, wxDC& dc, const wxRichTextAttr& attributes,
                                             const wxRect& rect)
{
    if (!(attributes.GetTextEffects() & kZigzagEffect))
        return true;
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), 2));
    // The step grows with the display scale: 2 at a scale of 1, 3 at 1.5. The lower limit of 1
    // keeps the loop below advancing, since a step of 0 would never reach the end.
    const int step = std::max(1, static_cast<int>(std::lround(2 * dc.GetContentScaleFactor())));
    const int baseline = rect.y + rect.height - 2;
    const int end = rect.x + rect.width - 1;
    // Each round draws a rising stroke, then a falling one if it would finish before the end. With
    // rect.x 0, width 11 and step 2, end is 10: rounds at 0 and 4 draw both strokes, and the round
    // at 8 draws just the rise to 10.
    for (int x = rect.x; x < end; x += 2 * step) {
        dc.DrawLine(x, baseline, x + step, baseline - step);
        if (x + 2 * step < end)
            dc.DrawLine(x + step, baseline - step, x + 2 * step, baseline);
    }
    return true;
}
