/*
 * Checks how pictures in a project are replaced by edited files of the same name from a folder.
 * The tests work outwards: first the search for one file, then a single text buffer with pictures
 * and drawings, then a whole project with its sections and pages. Pictures start at 4 by 3 pixels
 * and the files in the folder have other sizes, so a size tells which picture is in place. The
 * project and the folders lie in a temporary folder made for each test, and stored content is
 * unloaded before an import so that the import has to load it.
 */
#include "DocumentTestSupport.h"
#include "HTMLReaderFixture.h"
#include "ImportTestFiles.h"

#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbTextSectionScrap.h"
#include "import/UpdatedImages.h"
#include "richtextutils/templates/wxRichTextDrawingInfo.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>

#include <unistd.h>

using namespace quobe::test;

namespace {

// A header that states a picture of 60,000 by 60,000 pixels, never to be decoded.
const std::string kPixelBomb("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\xEA\x60\0\0\xEA\x60\x08\x02\0\0\0\0\0\0\0", 33);

// Decodes the block to learn its size. An empty or unreadable block gives 0 by 0, which the tests
// use to mean no picture.
wxSize BlockSize(wxRichTextImageBlock block)
{
    wxImage picture;
    return block.IsOk() && block.Load(picture) && picture.IsOk() ? picture.GetSize() : wxSize(0, 0);
}

// Needs the image handler for the type, which the fixture's constructor registers. The ASSERT
// leaves this function alone, so the calling test goes on after a failure.
void SavePicture(const wxString& path, const wxSize& size, wxBitmapType type)
{
    wxImage picture(size);
    picture.SetRGB(wxRect(size), 200, 30, 30);
    ASSERT_TRUE(picture.SaveFile(path, type)) << path;
}

// Walks the box in depth and returns the first ordinary picture. Special objects that also pass
// the cast are skipped. The result still belongs to the box, and is null when there is no picture.
wxRichTextImage* FirstImage(wxRichTextParagraphLayoutBox& box)
{
    wxRichTextObjectIterator walk;
    walk.Init(&box, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject())
        if (auto* image = wxDynamicCast(walk.GetObject(), wxRichTextImage))
            if (!IsSpecialObject(image))
                return image;
    return nullptr;
}

class UpdatedImagesTest : public DocumentProjectTest
{
protected:
    UpdatedImagesTest() : m_project(Create(m_folder.File("book.quobe")))
    {
        // The handler list is global to the process and outlives the fixture, so a handler is
        // added just once. wxImage takes ownership of it.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
            wxImage::AddHandler(new wxJPEGHandler);
        wxFileName::Mkdir(m_folder.File("edited"));
        wxFileName::Mkdir(m_folder.File("elsewhere"));
        // Starts the buffer with no paragraphs, so it holds just what a test adds.
        m_buffer.DeleteChildren();
    }

    wxString Edited(const wxString& name) { return m_folder.File("edited/" + name); }

    // A paragraph holding a 4 by 3 picture of that name.
    wxRichTextImage* AddImage(wxRichTextParagraphLayoutBox& box, const wxString& name)
    {
        auto* paragraph = new wxRichTextParagraph("Picture: ", &box);
        box.AppendChild(paragraph);
        wxImage original(4, 3);
        wxRichTextImageBlock block;
        // Encodes the picture as PNG in memory, which is why the handlers have to be there first.
        block.MakeImageBlock(original, wxBITMAP_TYPE_PNG);
        auto* image = new wxRichTextImage(block, paragraph);
        // This property is what the update goes by when it looks for a file. An empty name leaves
        // the picture out of the search.
        image->GetProperties().SetProperty("Name", name);
        paragraph->AppendChild(image);
        box.UpdateRanges();
        return image;
    }

    // Makes a drawing field from its template, with a name and a small SVG that later shows
    // whether the source was replaced. It has no picture of its own until an update gives it one.
    wxRichTextObject* AddDrawing(wxRichTextParagraphLayoutBox& box, const wxString& name)
    {
        wxRichTextSpecialObjectTemplate* drawingTemplate = m_templates.Registry()->FindTemplate("drawing-object");
        EXPECT_NE(nullptr, drawingTemplate);
        auto* paragraph = new wxRichTextParagraph("Figure: ", &box);
        box.AppendChild(paragraph);
        wxRichTextSpecialObject special(drawingTemplate);
        wxRichTextObject* field = drawingTemplate->CreateObject(special, wxRichTextAttr());
        paragraph->AppendChild(field);
        wxRichTextDrawingInfo info;
        // The info is a copy of the field's data: it is read first, two members are changed, and
        // nothing reaches the field until StoreInField.
        info.ReadFromField(field);
        info.m_name = name;
        info.m_svg = "<svg/>";
        info.StoreInField(field);
        box.UpdateRanges();
        return field;
    }

    // Adds a section holding one picture, or plain words when the picture name is empty. It comes
    // back saved and unloaded.
    qbTextSectionScrap* AddSection(const wxString& title, const wxString& pictureName)
    {
        auto* section = wxDynamicCast(Add(*m_project, m_project->GetContentFolder(), "text-section-document", title),
                                      qbTextSectionScrap);
        EXPECT_NE(nullptr, section);
        if (!section)
            return nullptr;
        // Marked as loaded by hand, since the content comes from the buffer below and not from a
        // load.
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        buffer.DeleteChildren();
        if (!pictureName.empty())
            AddImage(buffer, pictureName);
        else
            buffer.AppendChild(new wxRichTextParagraph("Words alone.", &buffer));
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
        section->SetModified(true);
        section->Save(tsSAVE_NO_PROMPT);
        // Comes after the save, so that the text is stored before it is let go.
        section->UnloadContent();
        return section;
    }

    // Reads the section back through a fresh buffer, so it sees what the section stores. A failed
    // load and a section without a picture both give 0 by 0.
    static wxSize StoredPictureSize(qbTextSectionScrap& section)
    {
        wxRichTextBuffer buffer;
        if (!section.LoadIntoBuffer(buffer, nullptr))
            return wxSize(0, 0);
        wxRichTextImage* image = FirstImage(buffer);
        return image ? BlockSize(image->GetImageBlock()) : wxSize(0, 0);
    }

    ReaderTemplates m_templates;
    // Declared before the project because the project is created inside it. Members are destroyed
    // in reverse order, so the project closes before its folder goes.
    TempDir m_folder;
    std::unique_ptr<qbProject> m_project;
    wxRichTextBuffer m_buffer;
};

} // namespace

TEST_F(UpdatedImagesTest, TheFolderIsSearchedInTheExtensionOrderForTheNameAlone)
{
    SavePicture(Edited("photo.png"), wxSize(7, 5), wxBITMAP_TYPE_PNG);
    SavePicture(Edited("photo.jpg"), wxSize(9, 9), wxBITMAP_TYPE_JPEG);
    SavePicture(Edited("plate.jpeg"), wxSize(6, 6), wxBITMAP_TYPE_JPEG);
    // The same picture lies in a sibling folder and in the parent. If the "../" of a name were
    // followed, the parent's copy would turn up as 3 by 3.
    SavePicture(m_folder.File("elsewhere/secret.png"), wxSize(3, 3), wxBITMAP_TYPE_PNG);
    SavePicture(m_folder.File("secret.png"), wxSize(3, 3), wxBITMAP_TYPE_PNG);
    // The link's target is a good picture, so a miss for "linked.jpg" comes from the link and not
    // from the file.
    ASSERT_EQ(0, symlink(m_folder.File("elsewhere/secret.png").fn_str(), Edited("linked.png").fn_str()));

    struct Case
    {
        const char* name;
        wxSize found; // 0 by 0: none
    };
    // A picture extension in the name is dropped and the known ones are tried in turn, so
    // "photo.jpg" finds photo.png, 7 by 5, and not the 9 by 9 JPEG. Folders in the name are
    // dropped too, with backslashes counted as separators.
    const Case cases[] = {
        {"photo.jpg", wxSize(7, 5)},         // png before jpg
        {"photo", wxSize(7, 5)},             // no extension to drop
        {"C:\\Pictures\\photo.gif", wxSize(7, 5)},
        {"plate.png", wxSize(6, 6)},         // the last extension tried
        {"photo.txt", wxSize(0, 0)},         // not a picture extension: "photo.txt.png" is looked for
        {"../secret.jpg", wxSize(0, 0)},     // only the folder's own files
        {"linked.jpg", wxSize(0, 0)},        // a link leading out of the folder
        {"missing.png", wxSize(0, 0)},
        {"..", wxSize(0, 0)},
        {"", wxSize(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxRichTextImageBlock block;
        wxString why;
        const bool found = FindUpdatedImageFile(c.name, m_folder.File("edited"), block, &why);
        // A miss is silent; messages are for files that were found and refused.
        EXPECT_EQ("", why.utf8_string());
        EXPECT_EQ(c.found != wxSize(0, 0), found);
        EXPECT_EQ(c.found, BlockSize(block));
    }
    wxRichTextImageBlock block;
    ASSERT_TRUE(FindUpdatedImageFile("photo.jpg", m_folder.File("edited"), block));
    // The type is that of the file found, not of the name asked for.
    EXPECT_EQ(wxBITMAP_TYPE_PNG, block.GetImageType());
    wxFFile file(Edited("photo.png"), "rb");
    EXPECT_EQ(size_t(file.Length()), block.GetDataSize()) << "the file's own bytes, not a new encoding";
}

TEST_F(UpdatedImagesTest, ARefusedFileIsNamedAndTheNextExtensionIsTried)
{
    // At wxImage's three bytes a pixel, 60,000 by 60,000 would take about 10.8 GB, so this file
    // has to be refused without decoding it.
    WriteText(Edited("bomb.png"), kPixelBomb);
    WriteText(Edited("broken.png"), "not a picture at all");
    SavePicture(Edited("broken.jpg"), wxSize(5, 2), wxBITMAP_TYPE_JPEG);

    wxString refusals;
    wxRichTextImageBlock block;
    EXPECT_FALSE(FindUpdatedImageFile("bomb.png", m_folder.File("edited"), block, &refusals));
    EXPECT_FALSE(block.IsOk());
    EXPECT_TRUE(refusals.StartsWith("Sorry,")) << refusals;
    EXPECT_TRUE(refusals.Contains("bomb.png")) << refusals;

    refusals.clear();
    // Success and a refusal can come together: broken.jpg is used, and broken.png is still
    // reported.
    EXPECT_TRUE(FindUpdatedImageFile("broken.png", m_folder.File("edited"), block, &refusals));
    EXPECT_EQ(wxSize(5, 2), BlockSize(block));
    EXPECT_TRUE(refusals.Contains("broken.png")) << refusals;

    // In a text, the refused picture stays what it was.
    wxRichTextImage* image = AddImage(m_buffer, "bomb.gif");
    refusals.clear();
    // "bomb.gif" leads to bomb.png by its base name. With no other extension to fall back on,
    // nothing is counted as updated.
    EXPECT_EQ(0, UpdateImagesInBuffer(m_buffer, m_folder.File("edited"), &refusals));
    EXPECT_EQ(wxSize(4, 3), BlockSize(image->GetImageBlock()));
    EXPECT_TRUE(refusals.Contains("bomb.png")) << refusals;
}

TEST_F(UpdatedImagesTest, PicturesAndDrawingsOfATextTakeWhatTheFolderHolds)
{
    SavePicture(Edited("photo.png"), wxSize(7, 5), wxBITMAP_TYPE_PNG);
    SavePicture(Edited("diagram.png"), wxSize(8, 2), wxBITMAP_TYPE_PNG);
    WriteText(Edited("diagram.svg"), "<svg id=\"new\"/>");
    WriteText(Edited("diagram.mathml"), "<math><mi>x</mi></math>");

    wxRichTextImage* photo = AddImage(m_buffer, "photo.jpg");
    wxRichTextImage* unnamed = AddImage(m_buffer, "");
    wxRichTextImage* other = AddImage(m_buffer, "other.png");
    wxRichTextObject* drawing = AddDrawing(m_buffer, "diagram.png");
    // One for the photo and three for the drawing: its picture, its SVG and its MathML. The
    // unnamed picture and "other.png", which has no file, add nothing.
    EXPECT_EQ(4, UpdateImagesInBuffer(m_buffer, m_folder.File("edited")));

    EXPECT_EQ(wxSize(7, 5), BlockSize(photo->GetImageBlock()));
    // A size kept from the old picture would have the new one treated as 4 by 3.
    EXPECT_EQ(wxSize(-1, -1), photo->GetOriginalImageSize()) << "the cached size is reset";
    EXPECT_EQ(wxSize(4, 3), BlockSize(unnamed->GetImageBlock()));
    EXPECT_EQ(wxSize(4, 3), BlockSize(other->GetImageBlock()));
    wxRichTextDrawingInfo info;
    // Read again from the field, because the info object holds a copy.
    info.ReadFromField(drawing);
    EXPECT_EQ(wxSize(8, 2), BlockSize(info.m_imageBlock));
    EXPECT_EQ("<svg id=\"new\"/>", info.m_svg);
    EXPECT_EQ("<math><mi>x</mi></math>", info.m_mathML);
    EXPECT_EQ("diagram.png", info.m_name);

    // A folder that does not exist changes nothing.
    EXPECT_EQ(0, UpdateImagesInBuffer(m_buffer, m_folder.File("gone")));
}

TEST_F(UpdatedImagesTest, ADrawingSourceThatIsNotTextIsRefused)
{
    // The bytes FF and FE cannot occur in UTF-8, so the file cannot be read as text and the
    // drawing keeps its old SVG.
    WriteText(Edited("figure.svg"), std::string("<svg>\xff\xfe</svg>"));
    wxRichTextObject* drawing = AddDrawing(m_buffer, "figure.svg");
    wxString refusals;
    EXPECT_EQ(0, UpdateImagesInBuffer(m_buffer, m_folder.File("edited"), &refusals));
    wxRichTextDrawingInfo info;
    info.ReadFromField(drawing);
    EXPECT_EQ("<svg/>", info.m_svg);
    EXPECT_TRUE(refusals.StartsWith("Sorry,")) << refusals;
    EXPECT_TRUE(refusals.Contains("figure.svg")) << refusals;
}

TEST_F(UpdatedImagesTest, TheBookSectionsAndPagesOfTheProjectAreStoredWithTheNewPictures)
{
    SavePicture(Edited("photo.png"), wxSize(7, 5), wxBITMAP_TYPE_PNG);
    SavePicture(Edited("plate.jpeg"), wxSize(2, 9), wxBITMAP_TYPE_JPEG);
    qbTextSectionScrap* first = AddSection("One", "photo.jpg");
    qbTextSectionScrap* second = AddSection("Two", "");
    auto* page = wxDynamicCast(Add(*m_project, m_project->GetContentFolder(), "fixed-layout-section-document", "Page"),
                               qbFixedLayoutDocument);
    ASSERT_TRUE(first && second && page);
    page->SetLoaded(true);
    qbFixedLayoutRichTextShape* box = page->AddTextShape("box", wxRect(0, 0, 100, 100));
    box->m_buffer.DeleteChildren();
    AddImage(box->m_buffer, "plate.jpg");
    page->Save(tsSAVE_NO_PROMPT);
    // Unloaded so that the import has to load the page, change the picture inside the shape's own
    // buffer and store it.
    page->UnloadContent();

    // One picture in section "One" and one on the page; section "Two" has only words.
    EXPECT_EQ(2, ImportUpdatedImages(*m_project, m_folder.File("edited")));
    EXPECT_EQ(wxSize(7, 5), StoredPictureSize(*first));
    EXPECT_FALSE(first->IsModified()) << "stored";
    EXPECT_FALSE(page->IsLoaded()) << "a page loaded only for this is let go again";
    page->LoadContent();
    ASSERT_EQ(1u, page->GetShapeCount());
    wxRichTextImage* plate = FirstImage(page->GetTextShape(0)->m_buffer);
    ASSERT_NE(nullptr, plate);
    EXPECT_EQ(wxSize(2, 9), BlockSize(plate->GetImageBlock()));

    // Reopened, the project holds the new picture.
    ASSERT_TRUE(m_project->Save(0));
    // Copied before the project is closed. The section and page pointers go with the old project,
    // so "One" is looked up again by title.
    const wxString path = m_project->GetFilename();
    m_project.reset();
    m_project = Open(path);
    ASSERT_NE(nullptr, m_project);
    auto* reopened = wxDynamicCast(Find(m_project->GetProjectRoot(), "One"), qbTextSectionScrap);
    ASSERT_NE(nullptr, reopened);
    EXPECT_EQ(wxSize(7, 5), StoredPictureSize(*reopened));
}

// The result -1 means that the import did not run, while 0 means that it ran and found nothing to
// replace.
TEST_F(UpdatedImagesTest, NothingHappensForAReadOnlyProjectOrAMissingFolder)
{
    SavePicture(Edited("photo.png"), wxSize(7, 5), wxBITMAP_TYPE_PNG);
    qbTextSectionScrap* section = AddSection("One", "photo.jpg");
    ASSERT_NE(nullptr, section);
    EXPECT_EQ(-1, ImportUpdatedImages(*m_project, m_folder.File("gone")));
    // The folder and a matching picture are both there, so being read-only is the one reason left
    // to refuse.
    m_project->SetReadOnly(true);
    EXPECT_EQ(-1, ImportUpdatedImages(*m_project, m_folder.File("edited")));
    EXPECT_EQ(wxSize(4, 3), StoredPictureSize(*section));
    m_project->SetReadOnly(false);
    AddSection("Two", "");
    // Removing and remaking the folder takes photo.png away, so the folder exists but is empty.
    wxFileName::Rmdir(m_folder.File("edited"), wxPATH_RMDIR_RECURSIVE);
    wxFileName::Mkdir(m_folder.File("edited"));
    EXPECT_EQ(0, ImportUpdatedImages(*m_project, m_folder.File("edited"))) << "a book without a matching picture";
}
