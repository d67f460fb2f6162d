/*
 * Runs the formatting cleanup command on a project with one tidy section, while an expectation
 * class plays the user in its dialog. The choices travel through the global table of cleanup
 * options: the dialog step writes them there, and CleanUpFormatting acts on them once the dialog
 * closes. The tests then compare its result, the project's modified flag, the stored substitution
 * list and the messages caught by Record.
 */
#include "project/InMemoryProject.h"

#include "build/cleanup/CleanupOptions.h"
#include "build/cleanup/FormattingCleanup.h"
#include "build/cleanup/qbAdvancedDocumentCleanupDialog.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"

#include <gtest/gtest.h>
#include <wx/testing.h>

#include <vector>

namespace {

using namespace quobe::test;

std::vector<wxString>& Messages()
{
    static std::vector<wxString> messages;
    return messages;
}

int Record(const wxString& message, const wxString& caption, long, wxWindow*)
{
    Messages().push_back(caption + ": " + message);
    return wxOK;
}

// The user's doing in the dialog: a new character-style list, perhaps an operation ticked, and the
// button that closes it.
class ChooseInDialog : public wxExpectModalBase<qbAdvancedDocumentCleanupDialog>
{
public:
    ChooseInDialog(const wxString& characterStyles, const char* operation, int button)
        : m_characterStyles(characterStyles), m_operation(operation), m_button(button)
    {
    }

protected:
    int OnInvoked(qbAdvancedDocumentCleanupDialog* dialog) const override
    {
        EXPECT_EQ("Formatting Cleanup", dialog->GetTitle()) << "whatever the caller called it";
        EXPECT_EQ(10000, dialog->GetId());
        EXPECT_EQ("T*:(auto)",
                  GetCleanupOptionString(qbCleanup::SubstituteMissingStyles, qbCleanup::CharacterStyles))
            << "the project's list is offered";
        // Writes straight into the option table instead of working the dialog's controls. This
        // happens before the button is returned, so a cancelled dialog leaves a changed list
        // behind too, which the first test relies on.
        SetCleanupOptionString(qbCleanup::SubstituteMissingStyles, qbCleanup::CharacterStyles,
                               m_characterStyles);
        if (m_operation)
            EnableCleanupOperation(m_operation, true);
        return m_button;
    }

private:
    wxString m_characterStyles;
    const char* m_operation;
    int m_button;
};

class FormattingCleanupCommandTest : public InMemoryProjectTest
{
protected:
    FormattingCleanupCommandTest()
    {
        Messages().clear();
        tsProjectManager::SetMessageFunction(&Record);
        // The table is global, so an operation enabled by one test would still be enabled in the
        // next without this.
        CleanupOptionTable().clear();
        m_project.EnsureRootFolders();
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Chapter");
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        // A single paragraph with text gives the removal of empty paragraphs nothing to do, hence
        // the count of 0.
        buffer.AddParagraph("Tidy already.");
        section->StoreFromBuffer(buffer);
        section->SetModified(false);
        // Comes last, so that the setup itself cannot be the reason for a modified project.
        m_project.SetModified(false);
    }
    ~FormattingCleanupCommandTest() override
    {
        tsProjectManager::SetMessageFunction(nullptr);
        CleanupOptionTable().clear();
    }
};

TEST_F(FormattingCleanupCommandTest, ACancelledDialogStillKeepsAChangedList)
{
    // Starts as the opposite of the expected result, so the check cannot pass on the initial
    // value.
    bool ran = true;
    wxTEST_DIALOG(ran = CleanUpFormatting(m_project, nullptr),
                  ChooseInDialog("Old:(none)", qbCleanup::RemoveEmptyParagraphs, wxID_CANCEL));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(m_project.IsModified());
    EXPECT_EQ("Old:(none)", m_project.GetProjectData().m_missingCharacterStyleSubstitutions);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(FormattingCleanupCommandTest, NothingChosenRunsNothingAndAnUnchangedListLeavesTheProjectAlone)
{
    bool ran = true;
    wxTEST_DIALOG(ran = CleanUpFormatting(m_project, nullptr), ChooseInDialog("T*:(auto)", nullptr, wxID_OK));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(m_project.IsModified());
    EXPECT_TRUE(Messages().empty());
}

// With nothing to change the count is 0 and, the log being empty, no second dialog opens (the
// test hook would fail on one it does not expect).
TEST_F(FormattingCleanupCommandTest, OperationsThatChangeNothingReportZero)
{
    bool ran = false;
    wxTEST_DIALOG(ran = CleanUpFormatting(m_project, nullptr),
                  ChooseInDialog("T*:(auto)", qbCleanup::RemoveEmptyParagraphs, wxID_OK));
    EXPECT_TRUE(ran);
    EXPECT_EQ(std::vector<wxString>{"Formatting Cleanup: Number of changes: 0"}, Messages());
}

} // namespace
