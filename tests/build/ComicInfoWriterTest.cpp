// The ComicInfo record of comic-book archives, written from a book's file list.

#include "build/ebEpubGenerator.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quobe::test;

namespace {

std::string Text(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST(ComicInfoWriterTest, OnlyPicturesArePagesAndEmptyValuesAreLeftOut)
{
    TempDir dir;
    const struct
    {
        const char* name;
        // Each file is given as name, guide type and title, which the loop below reads as items 0,
        // 1 and 2.
        std::vector<std::vector<const char*>> files;
        const char* expected;
    } cases[] = {
        {"no pictures", {}, "  <PageCount>0</PageCount>\n  <Pages>\n  </Pages>\n"},
        {"a text file among pictures",
         {{"cover.JPG", "cover", ""},
          {"notes.txt", "", "Notes"},
          {"a.png", "", "Fish & chips"},
          {"b.gif", "", ""}},
         "  <PageCount>3</PageCount>\n  <Pages>\n"
         "    <Page Image=\"0\" Type=\"FrontCover\"/>\n"
         "    <Page Image=\"1\" Bookmark=\"Fish &amp; chips\"/>\n"
         "    <Page Image=\"2\"/>\n  </Pages>\n"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // A new generator for each case, since files added for one case would be counted in the
        // next.
        ebEpubGenerator generator;
        for (const auto& file : each.files) {
            ebHtmlFile record(file[0]);
            record.m_guideType = file[1];
            record.m_title = file[2];
            generator.GetFileLocations().AddHtmlFile(record);
        }
        const wxString path = dir.Path() + "/ComicInfo.xml";
        ASSERT_TRUE(generator.WriteComicInfo(path));
        // The whole file is compared, so indentation, attribute order and the final newline are
        // fixed as well.
        EXPECT_EQ(std::string("<?xml version=\"1.0\"?>\n"
                              "<ComicInfo xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n") +
                      each.expected + "</ComicInfo>\n",
                  Text(ReadBytes(path)));
    }
    ebEpubGenerator generator;
    // Nothing creates the folder "missing", so the file cannot be opened and the writer has to
    // return false.
    EXPECT_FALSE(generator.WriteComicInfo(dir.Path() + "/missing/ComicInfo.xml"));
}
