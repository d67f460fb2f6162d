// The program's bullet renderer and field attribute provider: what each standard bullet draws, where
// an aligned bullet goes, a project picture as a bullet (and when it is not one), the bullet names
// offered, the zigzag decoration, and the look and label of element objects.

#include "../richtextutils/ElementFixtures.h"
#include "DocumentTestSupport.h"
#include "documents/qbRichTextFieldAttributeProvider.h"
#include "documents/qbRichTextRenderer.h"
#include "framework/tsFileDocument.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "richtextutils/wxRichTextHTMLTagDescription.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/ffile.h>
#include <wx/image.h>

#include <functional>
#include <vector>

namespace {

using quobe::test::DocumentProjectTest;

// A white canvas a drawing goes onto; the image of what was drawn.
wxImage Draw(const wxSize& size, const std::function<void(wxDC&)>& draw)
{
    wxBitmap bitmap(size, 24);
    {
        // The DC has a block of its own because a bitmap should not be read while it is still
        // selected into a DC. The closing brace destroys the DC, which releases the bitmap for the
        // conversion below.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

// Ink is strong red. The white canvas fails on green and blue, which are 255 there. A smoothed
// edge pixel counts only when red covers more than about 57 percent of it, since 255 * (1 - 0.57)
// is just under 110, so measured edges can fall slightly inside the true shape.
bool IsInk(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 150 && image.GetGreen(x, y) < 110 && image.GetBlue(x, y) < 110;
}

int InkCount(const wxImage& image)
{
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += IsInk(image, x, y) ? 1 : 0;
    return count;
}

// The first ink pixel replaces the empty rectangle instead of being joined to it, so the canvas
// origin never widens the result. An image without ink gives an empty rectangle.
wxRect InkBounds(const wxImage& image)
{
    wxRect bounds;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (IsInk(image, x, y))
                bounds = bounds.IsEmpty() ? wxRect(x, y, 1, 1) : bounds.Union(wxRect(x, y, 1, 1));
    return bounds;
}

// Red text colour is what makes the bullet visible to IsInk, and the large font makes it big
// enough to probe at separate points. The default alignment of 0 adds no alignment bit, which
// leaves the bullet at the left.
wxRichTextAttr BulletAttributes(const wxString& name, int alignment = 0)
{
    wxRichTextAttr attributes;
    attributes.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_STANDARD | alignment);
    attributes.SetBulletName(name);
    attributes.SetTextColour(*wxRED);
    attributes.SetFontSize(40);
    attributes.SetFontFaceName("DejaVu Sans");
    return attributes;
}

// Each test gets a renderer of its own, so its picture cache starts empty, and one paragraph
// inside a buffer to draw bullets for.
class RichTextRendererTest : public DocumentProjectTest
{
protected:
    RichTextRendererTest()
    {
        // The Add calls ask for documents by the type name "media-document", so this template has
        // to be registered before a test adds a picture.
        m_template.AddDocumentTemplate(new tsFileDocumentTemplate(CLASSINFO(tsMediaObjectDocument), nullptr,
                                                                  "Media", "media-document", "*"));
        // The buffer owns the paragraph once it is appended. The fixture keeps the pointer only to
        // pass it to the renderer and does not delete it.
        m_paragraph = new wxRichTextParagraph("Item", &m_buffer);
        m_buffer.AppendChild(m_paragraph);
    }

    // The bullet as the renderer draws it into a rectangle on a canvas, with the bullet's own size.
    wxImage Bullet(const wxRichTextAttr& attributes, const wxRect& rect, int& size)
    {
        return Draw(wxSize(200, 100), [&](wxDC& dc) {
            EXPECT_TRUE(m_renderer.DrawStandardBullet(m_paragraph, dc, attributes, rect));
            // The size comes from the character height of the font selected in the DC, so it is
            // read after the bullet has been drawn and while the DC still exists.
            size = static_cast<int>(dc.GetCharHeight() * wxRichTextBuffer::GetBulletProportion());
        });
    }

    // A picture file of one colour, added to the project as a media document.
    tsMediaObjectDocument* AddPicture(qbProject& project, const wxString& file, const wxSize& size,
                                      const wxColour& colour)
    {
        // PNG keeps colours exactly, so a picture filled with pure red comes back as ink in every
        // pixel and its area can be counted.
        wxImage image(size);
        image.SetRGB(wxRect(size), colour.Red(), colour.Green(), colour.Blue());
        const wxString path = m_dir.File(file);
        EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
        auto* media = wxDynamicCast(Add(project, project.GetResourcesFolder(), "media-document", file),
                                    tsMediaObjectDocument);
        // The fatal ASSERT macros cannot be used in a function that returns a value. A failed cast
        // is therefore only recorded here, the import is skipped, and the caller receives null.
        EXPECT_NE(nullptr, media);
        if (media)
            EXPECT_TRUE(media->ImportFile(path));
        return media;
    }

    wxRichTextBuffer m_buffer;
    wxRichTextParagraph* m_paragraph;
    qbRichTextRenderer m_renderer;
};

TEST_F(RichTextRendererTest, EachStandardBulletHasItsShape)
{
    // Points of the bullet's square, as fractions of its side: the centre, the top left corner, the
    // top right corner and the middle of the left edge.
    const struct
    {
        // Each flag says whether ink is expected at that point. The last row has a name that is
        // not a standard one and expects the same four answers as the filled circle.
        const char* name;
        bool centre;
        bool topLeft;
        bool topRight;
        bool leftMiddle;
    } rows[] = {
        {"standard/circle", true, false, false, true},
        {"standard/circle-outline", false, false, false, true},
        {"standard/square", true, true, true, true},
        {"standard/diamond", true, false, false, true},
        {"standard/triangle", true, true, false, true},
        {"a name no one knows", true, false, false, true},
    };
    const wxRect rect(10, 10, 100, 60);
    for (const auto& row : rows) {
        int size = 0;
        const wxImage image = Bullet(BulletAttributes(row.name), rect, size);
        // The probes below sit one or two pixels inside the corners, so a very small bullet could
        // not tell the shapes apart.
        ASSERT_GE(size, 10) << row.name;
        const wxRect bounds = InkBounds(image);
        EXPECT_EQ(rect.x, bounds.x) << row.name << ": the bullet starts at the rectangle's left";
        EXPECT_NEAR(size, bounds.width, 2) << row.name;
        // The points are taken from the bounds of the ink and not from the rectangle, so the test
        // does not depend on how the bullet is placed vertically. With a size of 20 they lie at
        // (10, 10), (1, 1), (18, 1) and (0, 10) from the top left of the ink.
        const int x = bounds.x;
        const int y = bounds.y;
        EXPECT_EQ(row.centre, IsInk(image, x + size / 2, y + size / 2)) << row.name;
        EXPECT_EQ(row.topLeft, IsInk(image, x + 1, y + 1)) << row.name;
        EXPECT_EQ(row.topRight, IsInk(image, x + size - 2, y + 1)) << row.name;
        EXPECT_EQ(row.leftMiddle, IsInk(image, x, y + size / 2)) << row.name;
    }
}

TEST_F(RichTextRendererTest, AlignedBulletsGoRightOrToTheMiddle)
{
    const wxRect rect(10, 10, 120, 60);
    int size = 0;
    wxImage image = Bullet(BulletAttributes("standard/square", wxTEXT_ATTR_BULLET_STYLE_ALIGN_RIGHT), rect, size);
    int margin = 0;
    // The margin is 20 tenths of a millimetre turned into pixels, which depends on the resolution
    // of the DC. This small canvas exists only to supply one, and its image is dropped.
    Draw(wxSize(10, 10), [&](wxDC& dc) { margin = m_paragraph->ConvertTenthsMMToPixels(dc, 20); });
    ASSERT_GT(margin, 0);
    // GetRight gives the last column inside a rectangle, so 1 is added on both sides to compare
    // the edges just past it. Here the rectangle ends at 10 + 120 = 130, and a margin of 7 would
    // put the end of the bullet at 123.
    EXPECT_NEAR(rect.GetRight() + 1 - margin, InkBounds(image).GetRight() + 1, 1)
        << "the bullet ends the margin before the rectangle's right edge";

    image = Bullet(BulletAttributes("standard/square", wxTEXT_ATTR_BULLET_STYLE_ALIGN_CENTRE), rect, size);
    // The middle of the rectangle is 10 + 60 = 70, so a bullet of size 20 should start at 60.
    EXPECT_NEAR(rect.x + rect.width / 2 - size / 2, InkBounds(image).x, 1);
}

TEST_F(RichTextRendererTest, AProjectPictureIsTheBulletOfItsName)
{
    const wxString path = m_dir.File("Bullets.quobe");
    std::unique_ptr<qbProject> project = Create(path);
    ASSERT_TRUE(project->EnsureResourcesFolder(true));
    tsMediaObjectDocument* star = AddPicture(*project, "star.png", wxSize(12, 12), *wxRED);
    ASSERT_NE(nullptr, star);
    // Importing star.png gives the document this data file name. The bullet name set below has to
    // match it, folder included, for the picture to be found.
    ASSERT_EQ("media/star.png", star->GetProperties().GetDataFileName());
    tsMediaObjectDocument* tall = AddPicture(*project, "tall.png", wxSize(8, 90), *wxRED);
    ASSERT_NE(nullptr, tall);
    tsProjectManager manager;
    manager.SetBatchMode(true);
    // DrawBitmapBullet is given no project, so the pictures can be found only after the project
    // has been added to the manager.
    manager.AddProject(project.get());

    wxRichTextAttr attributes;
    attributes.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_BITMAP);
    attributes.SetBulletName("media/star.png");
    const wxRect rect(20, 10, 40, 40);
    bool drawn = false;
    wxImage image = Draw(wxSize(100, 100), [&](wxDC& dc) {
        drawn = m_renderer.DrawBitmapBullet(m_paragraph, dc, attributes, rect);
    });
    EXPECT_TRUE(drawn);
    // The line is 40 high and the picture 12, so it starts (40 - 12) / 2 = 14 below the top, at y
    // = 24. Its left edge is the rectangle's left edge.
    EXPECT_EQ(wxRect(20, 10 + (40 - 12) / 2, 12, 12), InkBounds(image)) << "unscaled, centred on the line";

    attributes.SetBulletName("media/tall.png");
    image = Draw(wxSize(100, 100), [&](wxDC& dc) { m_renderer.DrawBitmapBullet(m_paragraph, dc, attributes, rect); });
    // Plain centring would put the 90 pixel picture at 10 + (40 - 90) / 2 = -15, above the line.
    // The start is held at the rectangle's top instead.
    EXPECT_EQ(10, InkBounds(image).y) << "a picture taller than the line starts at its top";

    // What is not a loaded picture of the project gets the toolkit's bitmap bullet, which draws nothing.
    star->SetLoaded(false);
    // The three names cover a document that is still in the project but marked as not loaded, a
    // name that no document has, and no name at all.
    for (const wxString& name : {wxString("media/star.png"), wxString("media/none.png"), wxString()}) {
        attributes.SetBulletName(name);
        image = Draw(wxSize(100, 100), [&](wxDC& dc) { m_renderer.DrawBitmapBullet(m_paragraph, dc, attributes, rect); });
        EXPECT_EQ(0, InkCount(image)) << name;
    }
    // The manager was handed a bare pointer while the unique_ptr keeps the ownership, so the
    // project is taken out of the manager before it is closed.
    manager.RemoveProject(project.get());
    Close(project);
}

// A picture bullet is read and decoded once, not at every repaint, and a picture given other bytes
// is drawn anew.
TEST_F(RichTextRendererTest, APictureBulletIsDecodedOnceForEachStateOfItsBytes)
{
    const wxString path = m_dir.File("Repaints.quobe");
    std::unique_ptr<qbProject> project = Create(path);
    ASSERT_TRUE(project->EnsureResourcesFolder(true));
    tsMediaObjectDocument* star = AddPicture(*project, "star.png", wxSize(12, 12), *wxRED);
    ASSERT_NE(nullptr, star);
    tsProjectManager manager;
    manager.SetBatchMode(true);
    manager.AddProject(project.get());

    wxRichTextAttr attributes;
    attributes.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_BITMAP);
    attributes.SetBulletName("media/star.png");
    const wxRect rect(20, 10, 40, 40);
    // Each call paints on a fresh white canvas, so the ink counted belongs to that one repaint.
    const auto paint = [&] {
        return Draw(wxSize(100, 100), [&](wxDC& dc) { m_renderer.DrawBitmapBullet(m_paragraph, dc, attributes, rect); });
    };
    for (int repaint = 0; repaint < 3; ++repaint)
        EXPECT_EQ(12 * 12, InkCount(paint())) << repaint;
    // Three repaints leave a single cache entry, so the later two were served by the picture
    // decoded for the first.
    EXPECT_EQ(1u, m_renderer.GetBulletPictures().GetCount());

    // The same file name, other bytes: the new picture, in place of the old one.
    wxImage bigger(20, 20);
    bigger.SetRGB(wxRect(0, 0, 20, 20), 255, 0, 0);
    ASSERT_TRUE(bigger.SaveFile(m_dir.File("bigger.png"), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(star->ImportFileData(m_dir.File("bigger.png")));
    EXPECT_EQ(20 * 20, InkCount(paint()));

    // A damaged picture draws the toolkit's bullet, and is not read again at the next repaint.
    wxFFile broken(m_dir.File("broken.png"), "wb");
    // The file is closed by hand because buffered bytes might otherwise not be on disk when the
    // import reads it.
    ASSERT_TRUE(broken.Write("not a picture") && broken.Close());
    ASSERT_TRUE(star->ImportFileData(m_dir.File("broken.png")));
    EXPECT_EQ(0, InkCount(paint()));
    EXPECT_EQ(0, InkCount(paint()));
    // The entries are the 12 by 12 picture, the 20 by 20 one and the remembered failure. New bytes
    // make a new entry and do not remove the old one, and the second repaint of the damaged
    // picture adds none.
    EXPECT_EQ(3u, m_renderer.GetBulletPictures().GetCount());
    manager.RemoveProject(project.get());
    Close(project);
}

// A picture that could not be read is read again once its document's bytes change: one whose bytes
// were not stored yet, and one stored damaged and then replaced.
TEST_F(RichTextRendererTest, APictureBulletThatFailedIsReadAgainWhenItsBytesChange)
{
    const wxString path = m_dir.File("Late.quobe");
    std::unique_ptr<qbProject> project = Create(path);
    ASSERT_TRUE(project->EnsureResourcesFolder(true));
    tsProjectManager manager;
    manager.SetBatchMode(true);
    // The project is registered while it still has no pictures. The documents added in the loop
    // are found all the same, because the lookup happens when a bullet is drawn.
    manager.AddProject(project.get());
    wxImage good(10, 10);
    good.SetRGB(wxRect(0, 0, 10, 10), 255, 0, 0);
    ASSERT_TRUE(good.SaveFile(m_dir.File("good.png"), wxBITMAP_TYPE_PNG));
    wxFFile broken(m_dir.File("broken.png"), "wb");
    ASSERT_TRUE(broken.Write("not a picture") && broken.Close());

    const struct
    {
        const char* what;
        const char* name;
        // A null file means that nothing is stored before the first paint.
        const char* firstFile;
    } cases[] = {
        {"bytes not there yet", "late.png", nullptr},
        {"damaged, then replaced", "mended.png", "broken.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* media = wxDynamicCast(Add(*project, project->GetResourcesFolder(), "media-document", c.name),
                                    tsMediaObjectDocument);
        ASSERT_NE(nullptr, media);
        // The name is set by hand because these documents receive their bytes through
        // ImportFileData and not through ImportFile, as AddPicture does it.
        media->GetProperties().SetDataFileName(wxString("media/") + c.name);
        if (c.firstFile) {
            media->GetProperties().SetDataId(media->NewDataId());
            ASSERT_TRUE(media->ImportFileData(m_dir.File(c.firstFile)));
        }
        // A document that is not loaded would also draw no ink. This check makes sure that the
        // zeros below come from the absent or damaged bytes.
        ASSERT_TRUE(media->IsLoaded());
        wxRichTextAttr attributes;
        attributes.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_BITMAP);
        attributes.SetBulletName(media->GetProperties().GetDataFileName());
        const auto paint = [&] {
            return InkCount(Draw(wxSize(60, 60), [&](wxDC& dc) {
                m_renderer.DrawBitmapBullet(m_paragraph, dc, attributes, wxRect(10, 10, 30, 30));
            }));
        };
        // The second paint meets a failure that is already known. Both must draw nothing, and
        // neither may stop the good bytes from being picked up later.
        EXPECT_EQ(0, paint());
        EXPECT_EQ(0, paint());
        // The case that began without bytes has no data id yet and gets one just before its first
        // import. The other case keeps the id it was given above and has its bytes replaced under
        // it.
        if (!c.firstFile)
            media->GetProperties().SetDataId(media->NewDataId());
        ASSERT_TRUE(media->ImportFileData(m_dir.File("good.png")));
        EXPECT_EQ(10 * 10, paint());
    }
    manager.RemoveProject(project.get());
    Close(project);
}

// Closing a project empties the installed renderer's pictures: none of them can be drawn again.
TEST_F(RichTextRendererTest, ClosingAProjectEmptiesTheInstalledRenderersPictures)
{
    auto* installed = new qbRichTextRenderer;
    // The buffer class takes ownership of the renderer and deletes the one it had. The pointer
    // kept here is valid only until Restore installs the standard renderer again.
    wxRichTextBuffer::SetRenderer(installed);
    struct Restore
    {
        ~Restore() { wxRichTextBuffer::SetRenderer(new wxRichTextStdRenderer); }
    } restore;
    // The program makes every module at start-up; a test makes the one that listens for closing.
    wxClassInfo* kind = wxClassInfo::FindClass("qbBulletPictureModule");
    ASSERT_NE(nullptr, kind) << "the renderer brings a module that hears of closing projects";
    // A listener that is already registered would clear the pictures by itself, and the test would
    // then not show that the module made here does so.
    ASSERT_EQ(nullptr, tsModule::FindModule(kind));
    auto* listener = wxDynamicCast(kind->CreateObject(), tsModule);
    ASSERT_NE(nullptr, listener);
    tsModule::AddModule(listener);
    // Locals are destroyed in reverse order, so the module is unregistered and deleted before
    // Restore replaces the renderer. This also holds when an ASSERT leaves the test early. Removal
    // has to come before the delete, or the module list would keep a dangling pointer.
    struct Removal
    {
        tsModule* module;
        ~Removal()
        {
            tsModule::RemoveModule(module);
            delete module;
        }
    } removal{listener};

    const wxString path = m_dir.File("Closing.quobe");
    std::unique_ptr<qbProject> project = Create(path);
    ASSERT_TRUE(project->EnsureResourcesFolder(true));
    ASSERT_NE(nullptr, AddPicture(*project, "star.png", wxSize(6, 6), *wxRED));
    tsProjectManager manager;
    manager.SetBatchMode(true);
    manager.AddProject(project.get());
    wxRichTextAttr attributes;
    attributes.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_BITMAP);
    attributes.SetBulletName("media/star.png");
    EXPECT_EQ(36, InkCount(Draw(wxSize(40, 40), [&](wxDC& dc) {
                  installed->DrawBitmapBullet(m_paragraph, dc, attributes, wxRect(5, 5, 20, 20));
              })));
    ASSERT_EQ(1u, installed->GetBulletPictures().GetCount());
    // The unique_ptr gives the project up first, so it will not delete it after Close. Unlike in
    // the other tests, the project is still in the manager when it closes.
    ASSERT_TRUE(project.release()->Close(true));
    // The pixel total has to return to zero along with the count, since the cache limits itself by
    // both.
    EXPECT_EQ(0u, installed->GetBulletPictures().GetCount());
    EXPECT_EQ(0u, installed->GetBulletPictures().GetPixelCount());
}

// What the cache holds: each key decoded once, failures remembered, the least recently drawn
// leaving first when there are too many pictures or too many pixels.
TEST(BulletPictureCacheTest, EachKeyIsDecodedOnceWithinItsBounds)
{
    // The limits are three entries and 1000 pixels in total, small enough for both to be reached
    // below.
    qbBulletPictureCache cache(3, 1000);
    std::vector<wxString> decoded;
    const auto get = [&](wxUint64 revision, const wxString& id, int side) -> const wxBitmap& {
        // The decoder runs only when the cache lacks the key, so the decoded list records each
        // miss in order. A side of 0 plays a picture that cannot be read.
        return cache.Get({revision, id, 10}, [&, id, side](wxImage& image) {
            decoded.push_back(id);
            if (side == 0)
                return false;
            image.Create(side, side);
            return true;
        });
    };
    EXPECT_EQ(4, get(1, "a", 4).GetWidth());
    EXPECT_EQ(4, get(1, "a", 4).GetWidth());
    EXPECT_FALSE(get(2, "bad", 0).IsOk());
    EXPECT_FALSE(get(2, "bad", 0).IsOk());
    EXPECT_EQ(std::vector<wxString>({"a", "bad"}), decoded) << "one decode each";
    // The id is the same as in the first call but the revision differs, so this is a separate
    // entry. The cache now holds revisions 1, 2 and 3 and is full.
    EXPECT_EQ(6, get(3, "a", 6).GetWidth()) << "a new revision is a new picture";
    EXPECT_EQ(3u, cache.GetCount());

    decoded.clear();
    get(1, "a", 4); // the oldest drawn again, so the failure is the one to go
    get(4, "c", 5);
    // Drawing revision 1 again made the failure the least recently used entry, so adding "c"
    // pushed the failure out.
    EXPECT_EQ(3u, cache.GetCount());
    get(1, "a", 4);
    get(3, "a", 6);
    // Both pictures named "a" were still held, so only "c" was decoded since the list was cleared.
    EXPECT_EQ(std::vector<wxString>({"c"}), decoded);
    get(2, "bad", 0);
    // The failure had left, so it is decoded once more. It takes the place of "c", which was by
    // then the least recently drawn.
    EXPECT_EQ(std::vector<wxString>({"c", "bad"}), decoded);

    // 30 by 30 is 900 pixels: with the three there, one too many; room for the 6 by 6 and the failure.
    get(5, "large", 30);
    EXPECT_EQ(3u, cache.GetCount());
    // The 4 by 4 picture was the oldest and left. The 6 by 6 one counts 36 pixels, the failure
    // none and the large one 900, which makes 936 and stays within 1000.
    EXPECT_EQ(900u + 36u, cache.GetPixelCount());
    get(6, "over", 40);
    EXPECT_EQ(1u, cache.GetCount()) << "a picture over the limit is still held while it is drawn";
    // 40 by 40 is 1600 pixels, over the limit even alone. Everything else leaves, but the newest
    // entry stays because the caller holds a reference to its bitmap.
    EXPECT_EQ(1600u, cache.GetPixelCount());
}

TEST_F(RichTextRendererTest, TheBulletNamesOfferTheProjectsPicturesOnce)
{
    wxArrayString names;
    ASSERT_TRUE(m_renderer.EnumerateStandardBulletNames(names));
    EXPECT_EQ("standard/circle,standard/circle-outline,standard/square,standard/diamond,standard/triangle",
              wxJoin(names, ','))
        << "no project, the standard names alone";

    const wxString path = m_dir.File("Names.quobe");
    std::unique_ptr<qbProject> project = Create(path);
    ASSERT_TRUE(project->EnsureResourcesFolder(true));
    AddPicture(*project, "star.png", wxSize(4, 4), *wxRED);
    // Two documents share one file name, so the name may be offered only once whatever their
    // contents are.
    AddPicture(*project, "star.png", wxSize(4, 4), *wxBLUE);
    auto* unnamed = wxDynamicCast(Add(*project, project->GetResourcesFolder(), "media-document", "Empty"),
                                  tsMediaObjectDocument);
    ASSERT_NE(nullptr, unnamed);
    auto* drawing = wxDynamicCast(Add(*project, project->GetResourcesFolder(), "media-document", "Drawing"),
                                  tsMediaObjectDocument);
    // No bytes are stored for this document or the next, so the ending of the file name decides.
    // Upper case is accepted for the drawing, and the sound is left out.
    drawing->GetProperties().SetDataFileName("media/Arrow.SVG");
    auto* sound = wxDynamicCast(Add(*project, project->GetResourcesFolder(), "media-document", "Sound"),
                                tsMediaObjectDocument);
    sound->GetProperties().SetDataFileName("media/bell.mp3");
    EXPECT_EQ("media/star.png,media/Arrow.SVG", wxJoin(qbRichTextRenderer::GetProjectBulletImageNames(project.get()), ','));

    tsProjectManager manager;
    manager.SetBatchMode(true);
    manager.AddProject(project.get());
    names.clear();
    ASSERT_TRUE(m_renderer.EnumerateStandardBulletNames(names));
    // The five standard names come first and the two from the project follow, so index 5 is the
    // first picture.
    ASSERT_EQ(7u, names.GetCount());
    EXPECT_EQ("media/star.png", names[5]);
    manager.RemoveProject(project.get());
    Close(project);
}

TEST_F(RichTextRendererTest, TheZigzagDecorationRunsAlongTheBottom)
{
    wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxRect rect(5, 5, 60, 20);
    wxRichTextAttr attributes;
    // The attributes are captured by reference, so the effect switched on further down is seen by
    // the next call.
    auto drawn = [&] {
        return Draw(wxSize(80, 40), [&](wxDC& dc) {
            EXPECT_TRUE(m_renderer.DrawTextDecorations(m_paragraph, dc, attributes, rect));
        });
    };
    // This counts every pixel that is not pure white between the two rows, both included, so it
    // does not depend on the colour of the decoration.
    auto changed = [](const wxImage& image, int top, int bottom) {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                count += image.GetRed(x, y) != 255 || image.GetGreen(x, y) != 255 || image.GetBlue(x, y) != 255;
        return count;
    };
    wxImage plain = drawn();
    EXPECT_EQ(0, changed(plain, 0, plain.GetHeight() - 1)) << "no effect, nothing drawn";
    attributes.SetTextEffects(qbRichTextRenderer::kZigzagEffect);
    // The flags say which effects are specified and the effects say which of those are on, so both
    // need the bit.
    attributes.SetTextEffectFlags(qbRichTextRenderer::kZigzagEffect);
    const wxImage zigzag = drawn();
    // The bottom row of the rectangle is 5 + 20 - 1 = 24, so ink is expected in rows 19 to 25 and
    // none in rows 0 to 17. Row 18 is left open for smoothing.
    EXPECT_GT(changed(zigzag, rect.GetBottom() - 5, rect.GetBottom() + 1), 40);
    EXPECT_EQ(0, changed(zigzag, 0, rect.GetBottom() - 7)) << "only the bottom of the rectangle";
}

class FieldAttributeProviderTest : public ::testing::Test
{
protected:
    FieldAttributeProviderTest()
    {
        // Only "span" is given this unusual background, so finding the colour in the result shows
        // that it came from that tag's description.
        m_registries.m_tags.FindTag("span")->GetAttributes().SetBackgroundColour(wxColour(1, 2, 3));
    }
    // The display mode is static and outlives the test, so it is put back to 2 for the tests that
    // follow.
    ~FieldAttributeProviderTest() override { wxRichTextFieldTypeSpecialObject::SetFieldDisplayMode(2); }

    static wxRichTextProperties Element(const wxString& tag, const wxString& actualTag)
    {
        wxRichTextProperties properties;
        properties.SetProperty("FieldType", wxString("element"));
        properties.SetProperty("Tag", tag);
        properties.SetProperty("ActualTag", actualTag);
        return properties;
    }

    quobe::test::ElementRegistries m_registries;
    qbRichTextFieldAttributeProvider m_provider;
};

TEST_F(FieldAttributeProviderTest, ElementsLookAsTheirTagDescriptionSays)
{
    wxRichTextProperties notElement = Element("span", "span");
    notElement.SetProperty("FieldType", wxString("bookmark"));
    const struct
    {
        const char* what;
        wxRichTextProperties properties;
        // The tag is looked up first and the actual tag helps when the first has no description,
        // as with "Note" and "span". An element with no tag stays plain even though its actual tag
        // is described.
        bool described;
    } rows[] = {
        {"a described tag", Element("span", "div"), true},
        {"an author's tag of a described element", Element("Note", "span"), true},
        {"neither described", Element("Note", "blink"), false},
        {"no tag", Element("", "span"), false},
        {"not an element", notElement, false},
    };
    for (const auto& row : rows) {
        wxRichTextAttr attributes;
        // A colour is set beforehand so that zero flags in the undescribed cases prove that the
        // provider cleared the attributes and did not just leave them alone.
        attributes.SetTextColour(*wxGREEN);
        EXPECT_TRUE(m_provider.GetFieldAttributes(attributes, nullptr, row.properties, nullptr)) << row.what;
        if (row.described)
            EXPECT_EQ(wxColour(1, 2, 3), attributes.GetBackgroundColour()) << row.what;
        else
            EXPECT_EQ(0, attributes.GetFlags()) << row.what << ": no special look";
    }
}

TEST_F(FieldAttributeProviderTest, ElementLabelsFollowTheDisplayMode)
{
    wxRichTextProperties properties = Element("span", "span");
    properties.SetProperty("Epub type", wxString("noteref"));
    const struct
    {
        int mode;
        // Mode 1 joins the tag and the properties, mode 3 gives the properties alone, and modes 2
        // and 0 give the tag alone. The property name appears in lower case in the label.
        const char* label;
    } rows[] = {{1, "span | epub type=noteref"}, {3, "epub type=noteref"}, {2, "span"}, {0, "span"}};
    for (const auto& row : rows) {
        wxRichTextFieldTypeSpecialObject::SetFieldDisplayMode(row.mode);
        EXPECT_EQ(row.label, m_provider.GetFieldDisplayText(nullptr, properties)) << row.mode;
    }
    properties.SetProperty("FieldType", wxString("index"));
    EXPECT_EQ("", m_provider.GetFieldDisplayText(nullptr, properties)) << "other objects keep their own label";
}

} // namespace
