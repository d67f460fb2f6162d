/*
 * Checks how image resources are found in an archive and as loose files, and what is logged on the
 * way. Each test gets a temporary folder holding a zip with one 16 by 16 picture and, beside it,
 * an unpacked 20 by 10 one, so a bitmap's size tells which source it came from. The fixture points
 * the resource object at that folder, and the loads then run while a counting log target is
 * active. The scaling test also changes the user scale factor, which outlives the test and is
 * therefore put back on teardown.
 */
#include "foundation/DisplayScaling.h"
#include "ui/wxAppResources.h"

#include "ResourceZip.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dcscreen.h>
#include <wx/log.h>

namespace {

using quobe::test::TempDir;

// A user factor that gives the wanted display factor on this screen.
void SetDisplayFactor(double factor)
{
    // Undoes the screen's own share of the scale: with a base of 96 and a screen of 192 dots per
    // inch, a wanted factor of 2.0 becomes a user factor of 2.0 * 96 / 192 = 1.0.
    SetUserScaleFactor(factor * GetBaseDpi() / wxScreenDC().GetPPI().y);
}

// Counts error messages while it is the active log target. Every test here
// logs through one, so that no message reaches the toolkit's message box.
class ErrorCounter : public wxLog
{
public:
    // SetActiveTarget returns the target it replaces, which the destructor puts back, so counters
    // must be destroyed in the reverse order of their making.
    ErrorCounter() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~ErrorCounter() override { wxLog::SetActiveTarget(m_previous); }
    int errors = 0;
    wxString last;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        // Other levels are dropped here, neither counted nor passed on to the previous target.
        if (level == wxLOG_Error) {
            ++errors;
            last = msg;
        }
    }

private:
    wxLog* m_previous;
};

class AppResourcesBitmaps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(quobe::test::WriteZip(m_dir.File(wxT("quobe.bin")),
                                          {{wxT("img/small.png"), quobe::test::PngBytes(16, 16)}}));
        ASSERT_TRUE(wxFileName::Mkdir(m_dir.File(wxT("img"))));
        const std::string loose = quobe::test::PngBytes(20, 10);
        ASSERT_TRUE(quobe::test::WriteBytes(m_dir.File(wxT("img/loose.png")),
                                            std::vector<unsigned char>(loose.begin(), loose.end())));
        // Comes after the archive and the loose file are written, so both exist when the resources
        // are first told of the folder.
        m_resources.Init(m_dir.Path(), wxT("quobe.bin"));
    }
    void TearDown() override { SetUserScaleFactor(1.0); }

    // Declared first so that it is built before the resources and destroyed after them, and
    // catches what they log at both ends.
    ErrorCounter m_log;
    TempDir m_dir;
    wxAppResources m_resources;
};

TEST_F(AppResourcesBitmaps, ArchiveBitmapLoadsWithoutLogging)
{
    wxBitmap bitmap;
    EXPECT_TRUE(m_resources.LoadBitmap(bitmap, wxT("img/small.png"), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(wxSize(16, 16), bitmap.GetSize());
    EXPECT_EQ(0, m_log.errors);
}

TEST_F(AppResourcesBitmaps, LooseBitmapIsUsedButArchiveMissIsLogged)
{
    wxBitmap bitmap;
    EXPECT_TRUE(m_resources.LoadBitmap(bitmap, wxT("img/loose.png"), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(wxSize(20, 10), bitmap.GetSize());
    // The one error is for the archive, which is tried first; the loose file is found only after
    // that miss.
    EXPECT_EQ(1, m_log.errors);
    EXPECT_TRUE(m_log.last.StartsWith(wxT("Failed to load bitmap from resources: file:")));
    EXPECT_TRUE(m_log.last.EndsWith(wxT("#zip:img/loose.png")));

    wxBitmap missing;
    EXPECT_FALSE(m_resources.LoadBitmap(missing, wxT("img/none.png"), wxBITMAP_TYPE_PNG));
    EXPECT_FALSE(missing.IsOk());
}

TEST_F(AppResourcesBitmaps, ScaledBitmapFollowsDisplayFactorAboveThreshold)
{
    struct Case
    {
        double factor;
        double threshold;
        int expected;
    };
    // The size is 16 times the factor only if the factor is above the threshold: 16 * 1.5 = 24,
    // but 1.5 against a threshold of 1.5 is not above it and stays at 16.
    const Case cases[] = {{1.5, 1.0, 24}, {1.0, 1.0, 16}, {1.5, 1.5, 16}, {2.0, 1.0, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        SetDisplayFactor(c.factor);
        wxBitmap bitmap;
        ASSERT_TRUE(
            m_resources.LoadScaledBitmap(bitmap, wxT("img/small.png"), wxBITMAP_TYPE_PNG, c.threshold));
        EXPECT_EQ(wxSize(c.expected, c.expected), bitmap.GetSize());
    }
    // The loose file is not scaled.
    SetDisplayFactor(2.0);
    wxBitmap loose;
    ASSERT_TRUE(m_resources.LoadScaledBitmap(loose, wxT("img/loose.png"), wxBITMAP_TYPE_PNG, 1.0));
    EXPECT_EQ(wxSize(20, 10), loose.GetSize());
}

TEST_F(AppResourcesBitmaps, ScaledBitmapAlreadyValidIsKeptWithoutReading)
{
    // The path named below exists nowhere, so success without an error shows that a valid bitmap
    // returns before any lookup.
    wxBitmap bitmap(5, 7);
    EXPECT_TRUE(m_resources.LoadScaledBitmap(bitmap, wxT("img/none.png"), wxBITMAP_TYPE_PNG, 1.0));
    EXPECT_EQ(wxSize(5, 7), bitmap.GetSize());
    EXPECT_EQ(0, m_log.errors);
}

TEST_F(AppResourcesBitmaps, IconFromArchiveOrLooseFileWithoutLogging)
{
    wxIcon icon;
    EXPECT_TRUE(m_resources.LoadIcon(icon, wxT("img/small.png"), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(16, icon.GetWidth());
    wxIcon loose;
    EXPECT_TRUE(m_resources.LoadIcon(loose, wxT("img/loose.png"), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(20, loose.GetWidth());
    wxIcon missing;
    EXPECT_FALSE(m_resources.LoadIcon(missing, wxT("img/none.png"), wxBITMAP_TYPE_PNG));
    // Covers all three loads: unlike LoadBitmap, LoadIcon logs nothing for an archive miss, even
    // when no file is found at all.
    EXPECT_EQ(0, m_log.errors);
}

} // namespace
