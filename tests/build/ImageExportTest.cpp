// Export > Images on a project made in memory: the pictures of every book section, in book
// order, named from the document or numbered, whatever the names hold.

#include "project/InMemoryProject.h"

#include "build/ImageExport.h"
#include "documents/qbTextSectionScrap.h"
#include "richtextutils/templates/wxRichTextImageInfo.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include <vector>

namespace {

using namespace quobe::test;

// Builds a project in memory whose sections hold small generated pictures, exports them to a
// temporary folder and compares the files found there. AddSection makes a section from a list of
// pictures, and Written reads the folder back as names and widths. The pictures of a test differ
// in width, so the width tells which one ended up under which name. Format matters too, as it
// decides the extension of a numbered file.
struct Picture
{
    wxString name;
    wxBitmapType type;
    int width;
};

class ImageExportTest : public InMemoryProjectTest
{
protected:
    ImageExportTest()
    {
        // Handlers are registered for the whole process, so this happens once; a missing JPEG
        // handler stands for none having been added yet.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
            wxInitAllImageHandlers();
        // AddSection needs the content folder, which has to exist first.
        m_project.EnsureRootFolders();
    }

    void AddSection(const wxString& title, const std::vector<Picture>& pictures)
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        wxRichTextBuffer buffer;
        buffer.AddParagraph(title);
        for (const Picture& made : pictures) {
            wxImage picture(made.width, 4);
            picture.SetRGB(wxRect(0, 0, made.width, 4), 200, 0, 0);
            wxRichTextImageBlock block;
            block.MakeImageBlock(picture, made.type);
            auto* paragraph = new wxRichTextParagraph(&buffer);
            auto* image = new wxRichTextImage(block, paragraph);
            // An unnamed picture gets no image information at all, rather than an empty name.
            if (!made.name.empty()) {
                wxRichTextImageInfo info;
                info.m_name = made.name;
                info.ApplyToObject(image);
            }
            paragraph->AppendChild(image);
            buffer.AppendChild(paragraph);
        }
        section->StoreFromBuffer(buffer);
        // The content was stored directly and not read from a file, so the section is marked as
        // loaded by hand.
        section->SetLoaded(true);
    }

    // Each file written and the width of its picture.
    std::vector<std::pair<wxString, int>> Written() const
    {
        wxArrayString files;
        // With wxDIR_DIRS the search enters subfolders, so a file written to "pictures/map.png"
        // would be listed under that path.
        wxDir::GetAllFiles(m_dir.Path(), &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS);
        files.Sort();
        std::vector<std::pair<wxString, int>> written;
        for (const wxString& file : files) {
            wxImage picture(file);
            // The extra 1 skips the separator after the folder. A file that is no readable picture
            // gets the width -1.
            written.emplace_back(file.Mid(m_dir.Path().length() + 1), picture.IsOk() ? picture.GetWidth() : -1);
        }
        return written;
    }

    TempDir m_dir;
};

// The count runs over both sections: the unnamed pictures are number 0, 2 and 6, and the four
// named ones use up 1, 3, 4 and 5.
TEST_F(ImageExportTest, PicturesAreNamedFromTheDocumentOrNumberedAcrossTheWholeBook)
{
    AddSection("One", {{"", wxBITMAP_TYPE_PNG, 1}, {"Garden plan.png", wxBITMAP_TYPE_PNG, 2},
                       {"", wxBITMAP_TYPE_JPEG, 3}});
    AddSection("Two", {{"pictures/map.png", wxBITMAP_TYPE_PNG, 4}, {"map", wxBITMAP_TYPE_PNG, 5},
                       {"../../escape", wxBITMAP_TYPE_PNG, 6}, {"", wxBITMAP_TYPE_BMP, 7}});
    AddSection("Empty", {});

    std::vector<wxString> told;
    // The result counts pictures, not files: seven are exported, but six files remain because two
    // share a name.
    EXPECT_EQ(7, ExportBookImages(m_project, m_dir.Path(), [&](const wxString& title, int index) {
                  told.push_back(wxString::Format("%d %s", index, title));
                  return true;
              }));
    EXPECT_EQ((std::vector<wxString>{"0 One", "1 Two", "2 Empty"}), told);
    // The second picture named map replaces the first; the number counts named pictures too.
    EXPECT_EQ((std::vector<std::pair<wxString, int>>{{"Garden plan.png", 2},
                                                       {"escape.png", 6},
                                                       {"image000.png", 1},
                                                       {"image002.jpg", 3},
                                                       {"image006.bmp", 7},
                                                       {"map.png", 5}}),
              Written());
}

TEST_F(ImageExportTest, StoppingBeforeASectionWritesNothingMoreAndSaysSo)
{
    AddSection("One", {{"", wxBITMAP_TYPE_PNG, 1}});
    AddSection("Two", {{"", wxBITMAP_TYPE_PNG, 2}});
    // The callback is asked before each section. It agrees to index 0 and refuses 1, so the first
    // section's file stays and the result is -1 instead of a count.
    EXPECT_EQ(-1, ExportBookImages(m_project, m_dir.Path(), [](const wxString&, int index) { return index < 1; }));
    EXPECT_EQ((std::vector<std::pair<wxString, int>>{{"image000.png", 1}}), Written());
}

} // namespace
