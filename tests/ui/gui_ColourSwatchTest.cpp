// The colour swatch and its validator: colours as hexadecimal text, the swatch kinds by name, the
// picture a kept image block gives (and the one it must not decode), and pictures loaded from files
// of a kind no reader has or that state a size too large.
#include "support/GuiTestSupport.h"
#include "support/MessageBoxSteps.h"
#include "support/ModalDriver.h"
#include "support/TestSupport.h"
#include "ui/qbColourSwatch.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/frame.h>

namespace {

using quobe::test::ModalDriver;

// Gives the lowest count bytes of the value, highest first. For 40000, which is 0x9C40, and a
// count of 4 the shifts 24, 16, 8 and 0 yield 00, 00, 9C and 40.
std::string BigEndian(unsigned long value, int count)
{
    std::string bytes;
    for (int i = count - 1; i >= 0; --i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A PNG that is only its header, stating a picture of that size.
std::string PngHeader(unsigned long width, unsigned long height)
{
    // The lengths 8 and 5 are given because the last piece holds zero bytes, at which a plain
    // literal would be cut off. The 13 is the length of the header's data: 4 for the width, 4 for
    // the height and those 5.
    return std::string("\x89PNG\r\n\x1A\n", 8) + BigEndian(13, 4) + "IHDR" + BigEndian(width, 4) +
           BigEndian(height, 4) + std::string("\x08\x06\0\0\0", 5);
}

// The swatch is a child of the frame and is deleted along with it, so the fixture destroys only
// the frame. The style flag makes the swatch keep the image data that the block checks below read.
class ColourSwatchTest : public ::testing::Test
{
protected:
    ColourSwatchTest() : m_frame(new wxFrame(nullptr, wxID_ANY, "Swatch"))
    {
        m_swatch = new qbColourSwatch(m_frame, wxID_ANY, wxNullColour, wxDefaultPosition, wxSize(40, 20),
                                      wxCOLOURSWATCH_KEEP_IMAGE_DATA);
    }
    ~ColourSwatchTest() override { m_frame->Destroy(); }

    wxFrame* m_frame;
    qbColourSwatch* m_swatch;
};

TEST_F(ColourSwatchTest, ColoursAsHexadecimalTextBothWays)
{
    m_swatch->SetColour(wxColour(255, 0, 128));
    // Two digits for each part, in capitals and without a hash sign: 255 is FF, 0 is 00 and 128 is
    // 80.
    EXPECT_EQ("FF0080", m_swatch->GetColourHex());
    wxString hex = "00ff7f";
    // The window keeps a clone of the validator, but the clone still points to the same variable,
    // which must therefore outlive the transfers.
    m_swatch->SetValidator(wxColourSwatchValidator(&hex));
    ASSERT_TRUE(m_swatch->GetValidator()->TransferToWindow());
    EXPECT_EQ(wxColour(0, 255, 127), m_swatch->GetColour());
    EXPECT_EQ(wxColour(0, 255, 127), m_swatch->GetBackgroundColour());
    ASSERT_TRUE(m_swatch->GetValidator()->TransferFromWindow());
    // The small letters that went in come back as capitals, so the text is written from the colour
    // and not handed back as it was.
    EXPECT_EQ("00FF7F", hex);

    wxColour colour(*wxRED);
    m_swatch->SetValidator(wxColourSwatchValidator(&colour));
    ASSERT_TRUE(m_swatch->GetValidator()->TransferToWindow());
    // Changes the colour behind the validator's back, so the transfer has to fetch blue from the
    // swatch and cannot pass by leaving the variable red.
    m_swatch->SetColour(*wxBLUE);
    ASSERT_TRUE(m_swatch->GetValidator()->TransferFromWindow());
    EXPECT_EQ(*wxBLUE, colour);

    // Without a variable the validator fails, so a dialog cannot close on it.
    m_swatch->SetValidator(wxColourSwatchValidator());
    EXPECT_FALSE(m_swatch->GetValidator()->Validate(m_frame));
    EXPECT_FALSE(m_swatch->GetValidator()->TransferToWindow());
}

TEST_F(ColourSwatchTest, SwatchKindsByName)
{
    const struct
    {
        const char* text;
        int type;
    } cases[] = {{"Colour", wxColourSwatch::ColourType},
                 {"Color", wxColourSwatch::ColourType},
                 {"Bitmap", wxColourSwatch::BitmapType},
                 {"bitmap", wxColourSwatch::ColourType},
                 {"", wxColourSwatch::ColourType}};
    // Only the exact text "Bitmap" gives the bitmap kind. Everything else, small letters and the
    // empty text included, falls back to the colour kind, as does the unknown number 7 the other
    // way round.
    for (const auto& c : cases)
        EXPECT_EQ(c.type, wxColourSwatch::SwatchTypeFromString(c.text)) << c.text;
    EXPECT_EQ("Bitmap", wxColourSwatch::SwatchTypeToString(wxColourSwatch::BitmapType));
    EXPECT_EQ("Colour", wxColourSwatch::SwatchTypeToString(7));
}

TEST_F(ColourSwatchTest, AKeptImageBlockShowsItsPictureAndOneStatingAHugeSizeIsNotDecoded)
{
    wxImage image(5, 4);
    wxImageBlock png;
    ASSERT_TRUE(png.MakeImageBlockFromImage(image, wxBITMAP_TYPE_PNG, 100));
    // The variable is a copy, so the later changes to it leave png as the untouched block to
    // compare with.
    wxImageBlock variable(png);
    m_swatch->SetSwatchType(wxColourSwatch::BitmapType);
    // Binds the block alone; the null first pointer leaves the validator's other variable unset.
    m_swatch->SetValidator(wxColourSwatchValidator(nullptr, &variable));
    ASSERT_TRUE(m_swatch->GetValidator()->TransferToWindow());
    ASSERT_TRUE(m_swatch->GetBitmap().IsOk()) << "no file loaded, the block alone gives the picture";
    EXPECT_EQ(5, m_swatch->GetBitmap().GetWidth());
    EXPECT_EQ(png, m_swatch->GetImageBlock());

    // Only 29 bytes long, yet it states 1.6 billion pixels, which at three bytes each would take
    // 4.8 GB once decoded. The size has to be judged from the header.
    const std::string bomb = PngHeader(40000, 40000);
    variable.SetData(bomb.data(), bomb.size());
    // Succeeds although no picture can be shown: the transfer hands over the block, and the
    // picture of the earlier one must be dropped.
    ASSERT_TRUE(m_swatch->GetValidator()->TransferToWindow());
    EXPECT_FALSE(m_swatch->GetBitmap().IsOk());
    EXPECT_FALSE(m_swatch->RestoreImageFromBlock());
    ASSERT_TRUE(m_swatch->GetValidator()->TransferFromWindow());
    // The data goes back unchanged, so opening and confirming a dialog does not lose a block
    // merely because it cannot be displayed.
    EXPECT_EQ(bomb.size(), variable.GetDataSize()) << "the block itself is kept as it was";

    variable.Clear();
    ASSERT_TRUE(m_swatch->GetValidator()->TransferToWindow());
    EXPECT_FALSE(m_swatch->GetBitmap().IsOk()) << "an empty block shows no picture";
}

TEST_F(ColourSwatchTest, PictureFilesNoReaderHasOrStatingATooLargeSizeAreRefused)
{
    quobe::test::TempDir folder;
    // No driver runs yet, so this refusal and the one for the text file are expected to return
    // without a message box waiting for an answer.
    EXPECT_FALSE(m_swatch->LoadImage(folder.File("missing.png")));
    const wxString unknown = folder.File("notes.txt");
    wxFFile(unknown, "wb").Write(wxString("text"));
    EXPECT_FALSE(m_swatch->LoadImage(unknown));

    const wxString huge = folder.File("huge.png");
    const std::string bytes = PngHeader(40000, 40000);
    // The temporary file object is closed at the end of the statement, so the bytes are on disk
    // before the swatch reads them.
    wxFFile(huge, "wb").Write(bytes.data(), bytes.size());
    wxString message;
    // Has to be in place before LoadImage, which does not return until its message has been
    // answered.
    ModalDriver driver({quobe::test::AnswerMessage(message, wxID_OK)});
    EXPECT_FALSE(m_swatch->LoadImage(huge));
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(message.StartsWith("Sorry,")) << message;
    EXPECT_TRUE(message.Contains("huge.png")) << message;
    // A refused file leaves neither a picture nor kept data, and as the good file below shows, the
    // swatch can still load another.
    EXPECT_FALSE(m_swatch->GetBitmap().IsOk());
    EXPECT_EQ(0u, m_swatch->GetImageBlock().GetDataSize());

    const wxString good = folder.File("good.png");
    wxImage picture(3, 2);
    ASSERT_TRUE(picture.SaveFile(good, wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(m_swatch->LoadImage(good));
    EXPECT_EQ(good, m_swatch->GetFilename());
    EXPECT_EQ(3, m_swatch->GetBitmap().GetWidth());
    EXPECT_GT(m_swatch->GetImageBlock().GetDataSize(), 0u) << "the file's own bytes are kept";
}

} // namespace
