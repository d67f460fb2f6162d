// The Epub import options: the books' names in the heading, each box showing its stored setting,
// OK writing all five and Cancel none.

#include "import/qbImportEpubOptionsDialog.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>
#include <wx/stattext.h>

#include <map>
#include <memory>

using namespace quobe::test;

namespace {

// The order matters: it matches the order of the check boxes in the dialog, and the expected lists
// of five values below rely on it.
const char* const kKeys[] = {qbImportEpubOptionsDialog::kImportCover, qbImportEpubOptionsDialog::kMakeCoverDefault,
                             qbImportEpubOptionsDialog::kCopyToDefaultMetadata, qbImportEpubOptionsDialog::kNoteMetadata,
                             qbImportEpubOptionsDialog::kCreateParentDocument};

// Swaps the global configuration for one held in memory, so the tests neither read nor change the
// user's settings.
class EpubImportOptionsDialogTest : public ::testing::Test
{
protected:
    EpubImportOptionsDialogTest()
    {
        // Two of the five keys are seeded. The other three are absent, so they also show that a
        // missing key counts as off.
        wxStringInputStream seeded("[EpubImport]\nEpubImportCover=1\nEpubImportNoteMetadata=1\n");
        m_config = new wxFileConfig(seeded);
        m_previous = wxConfigBase::Set(m_config);
    }
    ~EpubImportOptionsDialogTest() override
    {
        // The earlier configuration is put back before the delete, so the global pointer does not
        // point at a freed object.
        wxConfigBase::Set(m_previous);
        delete m_config;
    }

    // Collects the dialog's direct children in their order, which has to agree with kKeys.
    std::vector<wxCheckBox*> Boxes(wxWindow& dialog)
    {
        std::vector<wxCheckBox*> boxes;
        for (wxWindow* child : dialog.GetChildren())
            if (auto* box = wxDynamicCast(child, wxCheckBox))
                boxes.push_back(box);
        return boxes;
    }

    std::vector<bool> Stored()
    {
        std::vector<bool> values;
        for (const char* key : kKeys)
            values.push_back(m_config->ReadBool(key, false));
        return values;
    }

    wxFileConfig* m_config = nullptr;
    wxConfigBase* m_previous = nullptr;
};

} // namespace

TEST_F(EpubImportOptionsDialogTest, TheBoxesShowTheSettingsAndOnlyOKStoresThem)
{
    // Cancel and OK do the same clicks, so the stored values differ by the answer alone.
    for (const int answer : {wxID_CANCEL, wxID_OK}) {
        SCOPED_TRACE(answer == wxID_OK ? "OK" : "Cancel");
        qbImportEpubOptionsDialog dialog("one.epub, two.epub", nullptr);
        EXPECT_EQ("Epub Import Options", dialog.GetTitle());
        bool headed = false;
        for (wxWindow* child : dialog.GetChildren())
            if (auto* text = wxDynamicCast(child, wxStaticText))
                headed = headed || text->GetLabel() == "Importing one.epub, two.epub";
        EXPECT_TRUE(headed);
        std::vector<bool> shown;
        // Runs while ShowModal is waiting, so it is set up beforehand. It returns false as long as
        // the dialog is not up.
        ModalDriver driver({[&] {
            auto* shownDialog = FindModalDialog<qbImportEpubOptionsDialog>();
            if (!shownDialog)
                return false;
            // The values are noted before the boxes are turned over, so they are the ones the
            // dialog opened with.
            for (wxCheckBox* box : Boxes(*shownDialog))
                shown.push_back(box->GetValue());
            // Every box turned over, then the answer.
            for (wxCheckBox* box : Boxes(*shownDialog))
                box->SetValue(!box->GetValue());
            ClickLater(shownDialog, answer);
            return true;
        }});
        EXPECT_EQ(answer, dialog.ShowModal());
        EXPECT_EQ((std::vector<bool>{true, false, false, true, false}), shown);
        // Cancel leaves the seeded values; OK stores the opposite of all five.
        if (answer == wxID_CANCEL)
            EXPECT_EQ((std::vector<bool>{true, false, false, true, false}), Stored());
        else
            EXPECT_EQ((std::vector<bool>{false, true, true, false, true}), Stored());
        // Put back for the next round.
        m_config->Write(kKeys[0], true);
        m_config->Write(kKeys[1], false);
        m_config->Write(kKeys[2], false);
        m_config->Write(kKeys[3], true);
        m_config->Write(kKeys[4], false);
    }
}

// The extension is matched whatever its case, the folder is dropped, the name keeps its own
// letters, and the order is that of the input, not alphabetical.
TEST(EpubFileNamesTest, OnlyEpubBooksAreNamedInTheirOrder)
{
    wxArrayString paths;
    for (const char* path : {"/in/a.html", "/in/Two.EPUB", "/in/notes.md", "/in/one.epub", "/in/comic.cbz"})
        paths.Add(path);
    const wxArrayString names = EpubFileNamesOf(paths);
    ASSERT_EQ(2u, names.size());
    EXPECT_EQ("Two.EPUB", names[0]);
    EXPECT_EQ("one.epub", names[1]);
}
