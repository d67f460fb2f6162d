/*
 * Checks how the fixed layout settings are stored as a group of keyed records, with an optional
 * background picture just before the end record. Helpers build the expected bytes by hand, write
 * and read settings through memory streams, and set or fetch picture bytes. The tests go from the
 * exact bytes, through reading partial and damaged groups and comparing settings, to the group
 * inside a whole project. A damaged group must leave the settings untouched, and the project
 * around it must still load.
 */
#include "ProjectFileSupport.h"

#include "project/qbFixedLayoutSettings.h"
#include "project/qbProject.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>

#include <cstring>

using namespace quobe::test;

namespace {

Bytes Written(const qbFixedLayoutSettings& settings)
{
    return WrittenBy([&settings](wxOutputStream& out) { return settings.Write(out); });
}

bool Read(qbFixedLayoutSettings& settings, const Bytes& bytes)
{
    return ReadBy(bytes, [&settings](wxInputStream& in) { return settings.Read(in); });
}

// The image block form: type, byte count, bytes.
Bytes ImageBlock(wxInt32 type, const std::string& bytes)
{
    // The count comes from the bytes passed in, so a block made here is consistent; tests that
    // need a false count put the numbers together themselves.
    return U32(static_cast<wxUint32>(type)) + U32(static_cast<wxUint32>(bytes.size())) + bytes;
}

void SetImage(wxImageBlock& block, const std::string& bytes)
{
    block.SetData(bytes.data(), bytes.size());
}

// The length comes from the block, not from a terminator, so picture data may contain zero bytes.
std::string ImageBytes(const wxImageBlock& block)
{
    return std::string(reinterpret_cast<const char*>(block.GetData()), block.GetDataSize());
}

// The bytes Changed() must produce, with the picture's record and block placed after the last flag
// and before the end record. Empty bytes stand for a group without a picture. Page sizes are
// string records, and LandscapeDoublePageSpread is stored as the number 3.
Bytes ChangedGroupWith(const Bytes& image)
{
    return StringRecord("fixed-layout-page-width", "600") + StringRecord("fixed-layout-page-height", "900") +
           StringRecord("fixed-layout-page-margin", "0") + BoolRecord("fixed-layout", true) +
           LongRecord("fixed-layout-page-type", 3) + LongRecord("fixed-layout-initial-page-count", 24) +
           BoolRecord("fixed-layout-use-background-image", true) + image + kEnd;
}

// The picture is marked as in use but none is set, so each test adds its own bytes or relies on
// there being none.
qbFixedLayoutSettings Changed()
{
    qbFixedLayoutSettings settings;
    settings.m_pageWidth = "600";
    settings.m_pageHeight = "900";
    settings.m_pageMargin = "0";
    settings.m_fixedLayout = true;
    settings.m_pageType = qbFixedLayoutSettings::LandscapeDoublePageSpread;
    settings.m_initialPageCount = 24;
    settings.m_useBackgroundImage = true;
    return settings;
}

TEST(FixedLayoutSettingsTest, GroupIsWrittenInFieldOrderWithTheImageOnlyWhenInUse)
{
    EXPECT_EQ(DefaultFixedLayoutGroup(), Written(qbFixedLayoutSettings()));

    qbFixedLayoutSettings withImage = Changed();
    // The type is part of the written block, so it must be set for the byte comparison below,
    // although equality ignores it.
    withImage.m_backgroundImage.SetImageType(wxBITMAP_TYPE_PNG);
    SetImage(withImage.m_backgroundImage, "picture");
    // The picture is not inside its keyed record: the type, count and bytes follow straight after
    // it. A reader that meets this key has to take the block too before it looks for the next
    // record.
    const Bytes imageRecord =
        StringRecord("fixed-layout-background-image", "") + ImageBlock(wxBITMAP_TYPE_PNG, "picture");
    EXPECT_EQ(ChangedGroupWith(imageRecord), Written(withImage));

    // In use but empty: no image record.
    EXPECT_EQ(ChangedGroupWith(Bytes()), Written(Changed()));

    // Held but not in use: no image record either.
    qbFixedLayoutSettings notInUse = withImage;
    notInUse.m_useBackgroundImage = false;
    const Bytes written = Written(notInUse);
    // Key and bytes are searched for separately, because a block left behind without its key would
    // be read as the next record.
    EXPECT_EQ(Bytes::npos, written.find("fixed-layout-background-image"));
    EXPECT_EQ(Bytes::npos, written.find("picture"));
}

TEST(FixedLayoutSettingsTest, ReadingTakesWhatTheGroupHoldsAndKeepsTheRest)
{
    qbFixedLayoutSettings withImage = Changed();
    SetImage(withImage.m_backgroundImage, "picture");
    qbFixedLayoutSettings read;
    ASSERT_TRUE(Read(read, Written(withImage)));
    EXPECT_EQ(withImage, read);
    EXPECT_EQ("picture", ImageBytes(read.m_backgroundImage));
    // Sizes stay text.
    EXPECT_EQ("600", read.m_pageWidth);

    // A group without the image keeps the image held before reading.
    qbFixedLayoutSettings notInUse = withImage;
    notInUse.m_useBackgroundImage = false;
    qbFixedLayoutSettings holder;
    // The holder has a picture beforehand, to show that reading a group without one switches the
    // flag off but does not clear the bytes.
    SetImage(holder.m_backgroundImage, "old picture");
    ASSERT_TRUE(Read(holder, Written(notInUse)));
    EXPECT_FALSE(holder.m_useBackgroundImage);
    EXPECT_EQ("old picture", ImageBytes(holder.m_backgroundImage));

    // Absent and unknown keys.
    qbFixedLayoutSettings partial;
    // A value other than the default, so that a key absent from the group is seen to keep the held
    // value and not to be reset.
    partial.m_pageHeight = "1000";
    // The last key begins with the name of a known one. Keys must match in full, or its 4 would
    // end up as the page width instead of 300.
    ASSERT_TRUE(Read(partial, StringRecord("fixed-layout-page-width", "300") +
                                  StringRecord("later-key", "x") +
                                  LongRecord("fixed-layout-page-width-in-cm", 4) + kEnd));
    EXPECT_EQ("300", partial.m_pageWidth);
    EXPECT_EQ("1000", partial.m_pageHeight);
    EXPECT_EQ(2, partial.m_initialPageCount);
}

TEST(FixedLayoutSettingsTest, DamagedGroupsChangeNothing)
{
    qbFixedLayoutSettings withImage = Changed();
    SetImage(withImage.m_backgroundImage, "picture");
    const Bytes good = Written(withImage);
    const Bytes imageRecord = StringRecord("fixed-layout-background-image", "");
    // The offset of the block's first byte, just behind its keyed record. The block opens with two
    // 32-bit numbers, so a cut at imageAt + 10 leaves the type, the count and two of the seven
    // picture bytes.
    const size_t imageAt = good.find(imageRecord) + imageRecord.size();
    const struct
    {
        const char* name;
        // In the last case the count claims 0xFFFFFFFF bytes while three and an end record follow.
        // It must be refused for what the stream really holds.
        Bytes bytes;
    } cases[] = {
        {"empty", Bytes()},
        {"no end record", good.substr(0, good.size() - kEnd.size())},
        {"cut inside the picture", good.substr(0, imageAt + 10)},
        {"picture longer than the data",
         good.substr(0, imageAt) + ImageBlock(15, "") + U32(0x7FFFFFF0) + "xy"},
        {"picture count beyond the data",
         good.substr(0, imageAt) + U32(15) + U32(0xFFFFFFFFu) + "abc" + kEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qbFixedLayoutSettings settings;
        EXPECT_FALSE(Read(settings, c.bytes));
        // The records before the damage are intact and hold other values, so equality with the
        // defaults shows that nothing is taken over until the whole group has been read.
        EXPECT_EQ(qbFixedLayoutSettings(), settings);
    }
    // Cuts the group at each possible length. Some cuts fall exactly between two records, where
    // everything so far is well formed; they fail as well, because the end record is missing.
    for (size_t length = 0; length < good.size(); ++length) {
        qbFixedLayoutSettings settings;
        EXPECT_FALSE(Read(settings, good.substr(0, length))) << length;
    }
}

TEST(FixedLayoutSettingsTest, EqualityComparesPictureBytesButNotTheirType)
{
    qbFixedLayoutSettings first = Changed();
    first.m_backgroundImage.SetImageType(wxBITMAP_TYPE_PNG);
    SetImage(first.m_backgroundImage, "picture");
    qbFixedLayoutSettings copy;
    copy.Copy(first);
    EXPECT_EQ(first, copy);
    EXPECT_EQ("picture", ImageBytes(copy.m_backgroundImage));

    qbFixedLayoutSettings otherType = first;
    otherType.m_backgroundImage.SetImageType(wxBITMAP_TYPE_JPEG);
    EXPECT_EQ(first, otherType);

    qbFixedLayoutSettings otherBytes = first;
    // Same length as "picture" with only the last byte changed, so comparing sizes would not be
    // enough.
    SetImage(otherBytes.m_backgroundImage, "pictura");
    EXPECT_NE(first, otherBytes);
    qbFixedLayoutSettings noPicture = first;
    noPicture.m_backgroundImage.Clear();
    EXPECT_NE(first, noPicture);
    qbFixedLayoutSettings otherCount = first;
    otherCount.m_initialPageCount = 3;
    EXPECT_NE(first, otherCount);
}

TEST(FixedLayoutSettingsTest, ADamagedFixedLayoutBlockKeepsDefaultsAndTheRestOfTheProject)
{
    qbProject source;
    qbQuobeProjectData& data = source.GetProjectData();
    // Without compression the picture's bytes stand as they are in the output, which the search
    // below depends on.
    data.m_compressProject = false;
    data.m_gridSize = 30;
    data.m_codeFormatterSettings.m_spacesPerTab = 8;
    data.m_fixedLayoutSettings = Changed();
    SetImage(data.m_fixedLayoutSettings.m_backgroundImage, "picture");
    const Bytes good = WrittenBy([&source](wxOutputStream& out) { return source.WriteProperties(out); });
    // The last occurrence is taken, in case the same word also appears earlier in the properties.
    const size_t pictureAt = good.rfind("picture");
    ASSERT_NE(Bytes::npos, pictureAt);

    qbProject project;
    LogCapture log;
    // The data ends after "pic", so nothing behind the picture exists either. Reading still
    // succeeds, with a warning: the fixed layout group goes back to its defaults as a whole, while
    // the grid size of 30 and the 8 spaces per tab, read before the cut, remain.
    ASSERT_TRUE(ReadBy(good.substr(0, pictureAt + 3),
                       [&project](wxInputStream& in) { return project.ReadProperties(in); }));
    EXPECT_FALSE(log.m_warnings.empty());
    EXPECT_EQ(qbFixedLayoutSettings(), project.GetProjectData().m_fixedLayoutSettings);
    EXPECT_EQ(30, project.GetProjectData().m_gridSize);
    EXPECT_EQ(8, project.GetProjectData().m_codeFormatterSettings.m_spacesPerTab);
}

TEST_F(ProjectFileTest, FixedLayoutSettingsComeBackWithTheProjectFile)
{
    qbFixedLayoutSettings settings = Changed();
    // The length is given explicitly because the data holds a zero byte after PNG; built from the
    // literal alone, the string would end there with 4 bytes instead of 7.
    SetImage(settings.m_backgroundImage, std::string("\x89PNG\0\1\2", 7));
    const wxString path = SaveNew([&settings](qbProject& project) {
        // Compression is on here, so the picture also has to survive being packed and unpacked
        // with the project.
        project.GetProjectData().m_compressProject = true;
        project.GetProjectData().m_fixedLayoutSettings = settings;
    });
    int result = 0;
    std::unique_ptr<qbProject> project = Open(path, result);
    ASSERT_TRUE(project) << result;
    EXPECT_EQ(settings, project->GetProjectData().m_fixedLayoutSettings);
    EXPECT_EQ(7u, project->GetProjectData().m_fixedLayoutSettings.m_backgroundImage.GetDataSize());
    Close(project);
}

} // namespace
