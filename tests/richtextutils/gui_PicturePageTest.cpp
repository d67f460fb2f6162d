/*
 * Edits an embedded picture through its Picture page and checks the page's controls, the stored
 * image bytes, the picture's properties and the undo history. The fixture writes a small PNG
 * between two words and installs AnswerDialog in place of the real dialog run. Edit() then leads
 * through the picture template to AnswerDialog, which hands the page to g_onPage and returns
 * g_button, so a test must set both globals before calling Edit(). A few tests skip that path and
 * build a page on its own, bound to a separate image block.
 */
#include "richtextutils/templates/wxRichTextImageObjectTemplate.h"
#include "richtextutils/templates/wxRichTextPicturePage.h"
#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "support/TestSupport.h"

#include "ControlFixture.h"
#include "ObjectPageFixtures.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

namespace {

using quobe::test::FactoryScope;
using quobe::test::RichTextControlTest;
using quobe::test::TempDir;

// What the stand-in user does with the Picture page before pressing a button.
std::function<void(wxRichTextPicturePage&)> g_onPage;
int g_button = wxID_OK;
// Tells a test that its checks inside g_onPage had a page to run on; without it a dialog lacking
// the page would pass unnoticed.
bool g_sawPage = false;

// Called by the template in place of showing the dialog, so nothing waits for input. Because no
// modal run fills the controls, the transfers to and from the window are made here by hand, around
// the test's own action.
int AnswerDialog(wxRichTextFormattingDialog& dialog)
{
    auto* page = FindFormattingDialogPage<wxRichTextPicturePage>(dialog);
    g_sawPage = page != nullptr;
    if (page && g_onPage) {
        page->TransferDataToWindow();
        g_onPage(*page);
        // The toolkit's OK takes the controls back into the page's record.
        if (g_button == wxID_OK)
            page->TransferDataFromWindow();
    }
    return g_button;
}

// Copies the data, so a result kept in a variable still holds the old bytes after the block
// changes. A block without data gives an empty vector.
std::vector<unsigned char> BytesOf(const wxRichTextImageBlock& block)
{
    const unsigned char* data = block.GetData();
    return data ? std::vector<unsigned char>(data, data + block.GetDataSize()) : std::vector<unsigned char>();
}

std::vector<unsigned char> FileBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    // A file that can't be opened gives an empty vector, which can't equal the bytes of a real
    // picture, so the comparisons fail instead of crashing.
    std::vector<unsigned char> bytes(file.IsOpened() ? static_cast<size_t>(file.Length()) : 0);
    if (!bytes.empty())
        file.Read(bytes.data(), bytes.size());
    return bytes;
}

// Decodes the stored data rather than trusting a label. An undecodable block gives 0 x 0, which
// matches none of the sizes expected here.
wxSize DecodedSize(wxRichTextImageBlock& block)
{
    wxImage image;
    return block.Load(image) ? image.GetSize() : wxSize();
}

// Takes its messages instead of showing them.
class QuietPicturePage : public wxRichTextPicturePage
{
public:
    using wxRichTextPicturePage::wxRichTextPicturePage;
    // Overrides the message box, which would otherwise block the run, and keeps the texts in order
    // so tests can check their number and wording.
    void ShowMessage(const wxString& message, int) override { messages.push_back(message); }
    std::vector<wxString> messages;
};

class PicturePageTest : public RichTextControlTest
{
protected:
    void SetUp() override
    {
        RichTextControlTest::SetUp();
        g_onPage = nullptr;
        g_button = wxID_OK;
        g_sawPage = false;
        // The runner is held outside the fixture, so TearDown has to take it away again.
        wxRichTextImageObjectTemplate::SetDialogRunner(AnswerDialog);
        control->WriteText("Before ");
        wxImage picture(6, 4);
        picture.SetRGB(wxRect(0, 0, 6, 4), 20, 120, 20);
        // The control encodes the picture itself, so the exact bytes aren't known beforehand; they
        // are read back below as the baseline for the undo and cancel checks.
        control->WriteImage(picture, wxBITMAP_TYPE_PNG);
        control->WriteText(" after.");
        ASSERT_NE(nullptr, Picture());
        original = BytesOf(Picture()->GetImageBlock());
        ASSERT_FALSE(original.empty());
        // Writing the text and picture was undoable too. Without this, CanUndo() would be true
        // before any dialog had run.
        control->GetCommandProcessor()->ClearCommands();
    }
    void TearDown() override
    {
        // The callback captures the fixture or locals of the test by reference, so it must not
        // outlive them.
        g_onPage = nullptr;
        wxRichTextImageObjectTemplate::SetDialogRunner(nullptr);
        RichTextControlTest::TearDown();
    }

    wxRichTextImage* Picture() const
    {
        // "Before " fills positions 0 to 6, which puts the picture at 7. It is looked up anew on
        // each call because applying or undoing a change may put another image object there. The
        // cast gives null if something else stands at that position.
        return wxDynamicCast(control->GetBuffer().GetLeafObjectAtPosition(7), wxRichTextImage);
    }
    // Returns what the template reports: true after OK, false after Cancel, as the import test
    // checks for both buttons.
    bool Edit()
    {
        wxRichTextSpecialObject special(&pictures, Picture());
        return pictures.EditProperties(control, special, Picture()->GetRange(), Picture());
    }
    // A picture file of that size in the test's folder.
    wxString WritePicture(const wxString& name, int width, int height, wxBitmapType type)
    {
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), 200, 30, 30);
        const wxString path = folder.File(name);
        EXPECT_TRUE(image.SaveFile(path, type));
        return path;
    }
    wxString Text(wxRichTextPicturePage& page, int id)
    {
        auto* text = wxDynamicCast(page.FindWindow(id), wxTextCtrl);
        // A missing or different control yields a text that no test expects, so the failure names
        // the problem instead of dereferencing null.
        return text ? text->GetValue() : wxString("(none)");
    }

    FactoryScope<wxRichTextEnhancedFormattingDialogFactory> factory;
    wxRichTextImageObjectTemplate pictures;
    TempDir folder;
    std::vector<unsigned char> original;
};

// What the picture holds reaches the page, and what is typed there reaches the picture as one undo step.
TEST_F(PicturePageTest, RecordGoesToThePageAndBackAsOneUndoStep)
{
    // Set straight on the object and not through a command, so these three values add nothing to
    // the undo history.
    Picture()->GetProperties().SetProperty("Name", wxString("leaf.png"));
    Picture()->GetProperties().SetProperty("Alt", wxString("A green leaf"));
    Picture()->GetProperties().SetProperty("SVG", wxString("media/leaf.svg"));
    g_onPage = [this](wxRichTextPicturePage& page) {
        EXPECT_EQ("leaf.png", Text(page, wxRichTextPicturePage::ID_NAME));
        EXPECT_EQ("A green leaf", Text(page, wxRichTextPicturePage::ID_ALT));
        EXPECT_EQ("media/leaf.svg", Text(page, wxRichTextPicturePage::ID_SVG));
        EXPECT_EQ("PNG", page.GetFormatText()->GetLabel());
        // Only the start is compared, since the byte count after the bracket depends on how the
        // PNG was encoded.
        EXPECT_TRUE(page.GetSizeText()->GetLabel().StartsWith("6 x 4 (")) << page.GetSizeText()->GetLabel();
        wxDynamicCast(page.FindWindow(wxRichTextPicturePage::ID_ALT), wxTextCtrl)->SetValue("A red leaf");
        wxDynamicCast(page.FindWindow(wxRichTextPicturePage::ID_PRESERVE_FORMAT), wxCheckBox)->SetValue(true);
    };
    ASSERT_TRUE(Edit());
    ASSERT_TRUE(g_sawPage);
    EXPECT_EQ("A red leaf", Picture()->GetProperties().GetPropertyString("Alt"));
    EXPECT_TRUE(Picture()->GetProperties().GetPropertyBool("PreserveOriginalFormat"));
    EXPECT_EQ("leaf.png", Picture()->GetProperties().GetPropertyString("Name"));
    EXPECT_NE(wxNOT_FOUND, control->GetCommandProcessor()->GetUndoMenuLabel().Find("Change Image Properties"));
    control->Undo();
    EXPECT_EQ("A green leaf", Picture()->GetProperties().GetPropertyString("Alt"));
    // Undo removes the property altogether; it doesn't leave it behind as false.
    EXPECT_EQ(wxNOT_FOUND, Picture()->GetProperties().Find("PreserveOriginalFormat"));
    // Alt text and check box were both changed, yet one Undo has used up the history.
    EXPECT_FALSE(control->CanUndo());
}

// The page changes the image in place while the dialog is open; OK keeps the last image (one undo step
// back to the first), Cancel puts the first one back.
TEST_F(PicturePageTest, ImportedImageIsKeptOnOKAndUndoneOrCancelled)
{
    const wxString photo = WritePicture("photo.jpg", 10, 8, wxBITMAP_TYPE_JPEG);
    // Cancel goes first because it must restore the original; the OK round then starts from the
    // same picture and can compare against the same baseline.
    for (const int button : {wxID_CANCEL, wxID_OK}) {
        SCOPED_TRACE(button == wxID_OK ? "OK" : "Cancel");
        g_button = button;
        g_onPage = [&](wxRichTextPicturePage& page) {
            ASSERT_TRUE(page.ImportImage(photo));
            // Equality with the file's bytes shows that the JPEG is stored as it is, without being
            // decoded and encoded again.
            EXPECT_EQ(FileBytes(photo), BytesOf(Picture()->GetImageBlock())) << "shown in the text at once";
            EXPECT_EQ("photo.jpg", Text(page, wxRichTextPicturePage::ID_NAME));
            EXPECT_EQ("JPG", page.GetFormatText()->GetLabel());
            EXPECT_TRUE(page.GetSizeText()->GetLabel().StartsWith("10 x 8")) << page.GetSizeText()->GetLabel();
            EXPECT_TRUE(page.m_changed);
        };
        EXPECT_EQ(button == wxID_OK, Edit());
        if (button == wxID_CANCEL) {
            EXPECT_EQ(original, BytesOf(Picture()->GetImageBlock()));
            // The picture did change while the dialog was open, but a cancelled dialog must leave
            // no trace of that in the history.
            EXPECT_FALSE(control->CanUndo());
            continue;
        }
        EXPECT_EQ(FileBytes(photo), BytesOf(Picture()->GetImageBlock()));
        EXPECT_EQ(wxBITMAP_TYPE_JPEG, Picture()->GetImageBlock().GetImageType());
        EXPECT_EQ("photo.jpg", Picture()->GetProperties().GetPropertyString("Name"));
        control->Undo();
        EXPECT_EQ(original, BytesOf(Picture()->GetImageBlock()));
        // The type has to return along with the bytes, or PNG data would be labelled as JPEG.
        EXPECT_EQ(wxBITMAP_TYPE_PNG, Picture()->GetImageBlock().GetImageType());
        EXPECT_FALSE(control->CanUndo());
    }
}

// The images run original, first, second. One undo brings back first and m_changed stays true; the
// next brings back the original, clears m_changed and empties the list. m_modified stays true, as
// the image was touched even though it ended where it began.
TEST_F(PicturePageTest, UndoGoesBackOneImageAtATime)
{
    const wxString first = WritePicture("first.png", 3, 3, wxBITMAP_TYPE_PNG);
    const wxString second = WritePicture("second.png", 5, 5, wxBITMAP_TYPE_PNG);
    g_button = wxID_CANCEL;
    g_onPage = [&](wxRichTextPicturePage& page) {
        // With an empty undo list the call returns false and leaves the picture alone.
        EXPECT_FALSE(page.UndoImageChange()) << "nothing to undo yet";
        ASSERT_TRUE(page.ImportImage(first));
        ASSERT_TRUE(page.ImportImage(second));
        EXPECT_TRUE(page.UndoImageChange());
        EXPECT_EQ(FileBytes(first), BytesOf(Picture()->GetImageBlock()));
        EXPECT_TRUE(page.m_changed);
        EXPECT_TRUE(page.UndoImageChange());
        EXPECT_EQ(original, BytesOf(Picture()->GetImageBlock()));
        EXPECT_FALSE(page.m_changed);
        EXPECT_TRUE(page.m_modified);
        EXPECT_TRUE(page.m_undoList.empty());
    };
    Edit();
}

TEST_F(PicturePageTest, ResampledImageHasTheSizeChosen)
{
    g_onPage = [&](wxRichTextPicturePage& page) {
        ASSERT_TRUE(page.ResampleImage(wxSize(3, 2), wxBITMAP_TYPE_PNG, 80));
        // Half of 6 x 4 in both directions. Decoding the block in the text shows that the image
        // itself was resampled, not just the label.
        EXPECT_EQ(wxSize(3, 2), DecodedSize(Picture()->GetImageBlock()));
        EXPECT_TRUE(page.GetSizeText()->GetLabel().StartsWith("3 x 2")) << page.GetSizeText()->GetLabel();
    };
    ASSERT_TRUE(Edit());
    EXPECT_EQ(wxSize(3, 2), DecodedSize(Picture()->GetImageBlock()));
    control->Undo();
    // Going back restores the original bytes, not the small image scaled up again.
    EXPECT_EQ(original, BytesOf(Picture()->GetImageBlock()));
}

// Files that are no picture change nothing; the writer is told why.
TEST_F(PicturePageTest, ImportOfWhatIsNoPictureChangesNothing)
{
    // The name claims a PNG but the content is plain text, so the import can only be refused by
    // looking into the file.
    const wxString text = folder.File("notes.png");
    {
        // The inner scope closes the file, so its content is on disk before the page reads it.
        wxFFile file(text, "wb");
        file.Write(wxString("not a picture"));
    }
    wxDialog dialog(frame, wxID_ANY, "Picture");
    // A child window is deleted by its parent, so the dialog disposes of the page at the end of
    // the test.
    auto* page = new QuietPicturePage(&dialog);
    // A copy of the block: the page works on this one through m_standAloneBlock, and the picture
    // in the text stays out of it.
    wxRichTextImageBlock block = Picture()->GetImageBlock();
    page->m_standAloneBlock = &block;
    EXPECT_FALSE(page->ImportImage(folder.File("missing.png")));
    EXPECT_TRUE(page->messages.empty()) << "a file that is not there says nothing";
    EXPECT_FALSE(page->ImportImage(text));
    // The count is still that of the unreadable file alone, because the missing one before it
    // added no message.
    EXPECT_EQ(1u, page->messages.size());
    EXPECT_TRUE(page->m_undoList.empty());
    EXPECT_FALSE(page->m_modified);
    EXPECT_EQ(original, BytesOf(block));
}

TEST_F(PicturePageTest, ExportWritesTheStoredBytesOrConverts)
{
    g_button = wxID_CANCEL;
    // The second argument of ExportImage chooses the file type: in this test 1 goes with PNG, 0
    // with JPEG and 2 with GIF.
    g_onPage = [&](wxRichTextPicturePage& page) {
        // No extension: the PNG filter's is added, and the bytes are the stored ones.
        ASSERT_TRUE(page.ExportImage(folder.File("copy"), 1));
        EXPECT_EQ(original, FileBytes(folder.File("copy.png")));
        ASSERT_TRUE(page.ExportImage(folder.File("copy.jpg"), 0));
        wxImage jpeg;
        // The stored picture is a PNG, so this export has to convert. JPEG loses detail, which is
        // why only decoding and size are checked and not the bytes.
        EXPECT_TRUE(jpeg.LoadFile(folder.File("copy.jpg"), wxBITMAP_TYPE_JPEG));
        EXPECT_EQ(wxSize(6, 4), jpeg.GetSize());
    };
    Edit();

    // GIF only from a GIF picture.
    wxDialog dialog(frame, wxID_ANY, "Picture");
    auto* page = new QuietPicturePage(&dialog);
    wxRichTextImageBlock block = Picture()->GetImageBlock();
    page->m_standAloneBlock = &block;
    EXPECT_FALSE(page->ExportImage(folder.File("copy.gif"), 2));
    ASSERT_EQ(1u, page->messages.size());
    EXPECT_EQ("Sorry, could not convert the image to GIF.", page->messages[0]);
    // A refused conversion must not leave an empty or partial file behind.
    EXPECT_FALSE(wxFileExists(folder.File("copy.gif")));
}

// A text that may not be changed shows the picture's values without letting them or the image change.
TEST_F(PicturePageTest, ReadOnlyTextLeavesOnlyExportEnabled)
{
    control->SetEditable(false);
    const wxString photo = WritePicture("photo.png", 4, 4, wxBITMAP_TYPE_PNG);
    g_button = wxID_CANCEL;
    g_onPage = [&](wxRichTextPicturePage& page) {
        // The enabled states come from update events, which normally arrive in idle time. No event
        // loop runs here, so they are sent by hand, down to the child controls.
        page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (int id : {wxRichTextPicturePage::ID_NAME, wxRichTextPicturePage::ID_ALT, wxRichTextPicturePage::ID_SVG,
                       wxRichTextPicturePage::ID_PRESERVE_FORMAT, wxRichTextPicturePage::ID_BOX_STYLE,
                       wxRichTextPicturePage::ID_IMPORT, wxRichTextPicturePage::ID_PASTE,
                       wxRichTextPicturePage::ID_EDIT, wxRichTextPicturePage::ID_RESAMPLE,
                       wxRichTextPicturePage::ID_UNDO})
            EXPECT_FALSE(page.FindWindow(id)->IsEnabled()) << id;
        EXPECT_TRUE(page.FindWindow(wxRichTextPicturePage::ID_EXPORT)->IsEnabled());
        // Disabled buttons aren't the only barrier: the methods themselves refuse when called
        // directly on a read-only text.
        EXPECT_FALSE(page.ImportImage(photo));
        EXPECT_FALSE(page.ResampleImage(wxSize(2, 2), wxBITMAP_TYPE_PNG, 80));
    };
    Edit();
    EXPECT_EQ(original, BytesOf(Picture()->GetImageBlock()));
}

TEST_F(PicturePageTest, BoxStyleListOffersTheSheetsStylesAndThePicturesOwn)
{
    wxRichTextStyleSheet sheet;
    auto* framed = new wxRichTextBoxStyleDefinition("Framed");
    // The width serves as a marker that shows later whether choosing the style brought its
    // formatting along.
    framed->GetStyle().GetTextBoxAttr().GetWidth().SetValue(50, wxTEXT_ATTR_UNITS_PIXELS);
    sheet.AddBoxStyle(framed);
    sheet.AddBoxStyle(new wxRichTextBoxStyleDefinition("Shaded"));
    // The buffer keeps only a pointer to this local sheet, so it is detached at the end, before
    // the sheet goes out of scope.
    control->GetBuffer().SetStyleSheet(&sheet);
    struct Case
    {
        const char* pictureStyle;
        std::vector<wxString> entries;
        int chosen;
    };
    // An empty name selects "(none)" at 0. "shaded" finds "Shaded" at 2, so case doesn't matter.
    // "Lost" isn't in the sheet and is added at the end as entry 3, which keeps the picture's own
    // style from vanishing from the list.
    const Case cases[] = {
        {"", {"(none)", "Framed", "Shaded"}, 0},
        {"shaded", {"(none)", "Framed", "Shaded"}, 2},
        {"Lost", {"(none)", "Framed", "Shaded", "Lost"}, 3},
    };
    g_button = wxID_CANCEL;
    for (const Case& item : cases) {
        SCOPED_TRACE(item.pictureStyle);
        Picture()->GetAttributes().GetTextBoxAttr().SetBoxStyleName(item.pictureStyle);
        g_onPage = [&](wxRichTextPicturePage& page) {
            wxComboBox* list = page.GetBoxStyleCtrl();
            ASSERT_EQ(item.entries.size(), list->GetCount());
            for (size_t i = 0; i < item.entries.size(); ++i)
                EXPECT_EQ(item.entries[i], list->GetString(static_cast<unsigned int>(i)));
            EXPECT_EQ(item.chosen, list->GetSelection());
            auto* dialog = wxRichTextFormattingDialog::GetDialog(&page);
            // A sheet style brings its formatting; "(none)" takes only the name away.
            list->SetSelection(1);
            // SetSelection raises no event, so the user's choice is imitated by sending one. It
            // carries no index, and the same event serves both choices, so the handler has to ask
            // the list what is selected.
            wxCommandEvent chosen(wxEVT_COMBOBOX, wxRichTextPicturePage::ID_BOX_STYLE);
            chosen.SetEventObject(list);
            list->GetEventHandler()->ProcessEvent(chosen);
            EXPECT_EQ("Framed", dialog->GetAttributes().GetTextBoxAttr().GetBoxStyleName());
            EXPECT_EQ(wxTextAttrDimension(50, wxTEXT_ATTR_UNITS_PIXELS),
                      dialog->GetAttributes().GetTextBoxAttr().GetWidth());
            list->SetSelection(0);
            list->GetEventHandler()->ProcessEvent(chosen);
            EXPECT_FALSE(dialog->GetAttributes().GetTextBoxAttr().HasBoxStyleName());
            // The width of 50 that came with "Framed" survives the choice of "(none)".
            EXPECT_TRUE(dialog->GetAttributes().GetTextBoxAttr().GetWidth().IsValid());
        };
        Edit();
    }
    control->GetBuffer().SetStyleSheet(nullptr);
}

TEST_F(PicturePageTest, StandAloneBlockDescribesWhatTheOpenerGave)
{
    wxDialog dialog(frame, wxID_ANY, "Picture");
    auto* page = new QuietPicturePage(&dialog);
    // The block holds a type but no data, so size and byte count can only come from the page's
    // m_stored fields. A size of -1 x -1 reads as "Unknown", and the 2048 in the label is
    // m_storedByteCount, not the block's own count of 0.
    wxRichTextImageBlock block;
    block.SetImageType(wxBITMAP_TYPE_JPEG);
    page->m_standAloneBlock = &block;
    page->m_storedSize = wxSize(-1, -1);
    page->m_storedByteCount = 2048;
    page->HideBoxStyleControls();
    page->TransferDataToWindow();
    EXPECT_EQ("Unknown (2048 bytes)", page->GetSizeText()->GetLabel());
    EXPECT_EQ("JPG", page->GetFormatText()->GetLabel());
    EXPECT_FALSE(page->GetBoxStyleCtrl()->IsShown());
    // Nothing to decode: resampling fails and says so, the block stays as it was.
    EXPECT_FALSE(page->ResampleImage(wxSize(2, 2), wxBITMAP_TYPE_PNG, 80));
    // Also shows that filling the controls for the empty block raised no message of its own.
    ASSERT_EQ(1u, page->messages.size());
    EXPECT_EQ("Sorry, image resampling failed.", page->messages[0]);
    EXPECT_EQ(0u, block.GetDataSize());
}

} // namespace
